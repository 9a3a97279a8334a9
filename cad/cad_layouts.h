// The layouts (in the manner of DXF LAYOUT objects) and the model spaces (the model-space block
// record) of a CAD document. Both lists own their entries and forward every change of an entry to
// their own OnChange with the entry as sender; their own changes pass the list. Names are looked up
// ignoring (ASCII) case, handles exactly; the first match wins. A drawing has exactly one model
// space: the list makes "Modellbereich" on creation and on every Clear, and NewItem hands back the
// entry it holds. Bad indexes never throw: Get gives nullptr, Put and Delete do nothing. Interface
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/point.h"

namespace cad {

// Sender is the object that changed (an entry or a list).
using TCAD_NotifyEvent = std::function<void(const void* Sender)>;

// What a layout reads of its document: the layout handles its paper spaces name. The document
// implements it; null means no document.
class ICADLayoutsDocument {
 public:
  virtual ~ICADLayoutsDocument() = default;
  virtual std::vector<std::string> PaperSpaceLayoutHandles() const = 0;
};

inline constexpr const char* cStandardModelSpaceName = "Modellbereich";

class TCAD_ModelSpace {
 public:
  // The document is not kept.
  explicit TCAD_ModelSpace(ICADLayoutsDocument* /*ADocument*/ = nullptr) {}
  TCAD_ModelSpace(const TCAD_ModelSpace&) = delete;
  TCAD_ModelSpace& operator=(const TCAD_ModelSpace&) = delete;

  // Copies everything but the base point (and OnChange), then reports a change.
  void assign(const TCAD_ModelSpace& Source);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue);
  const std::string& ModelSpaceHandle() const { return FHandle; }
  void SetModelSpaceHandle(const std::string& aValue);
  // Set without a change report (the list names its standard entry's handle this way).
  void SetHandleSilently(const std::string& aValue) { FHandle = aValue; }
  std::uint8_t Flag() const { return FFlag; }
  void SetFlag(std::uint8_t aValue);
  // Path of an external reference; writing it reports nothing.
  const std::string& XRefPath() const { return FXRefPath; }
  void SetXRefPath(const std::string& aValue) { FXRefPath = aValue; }
  const foundation::TPoint3D& BasePoint() const { return FBasePoint; }
  void SetBasePoint(const foundation::TPoint3D& aValue);
  // Stored (and reported) only when it differs ignoring case.
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& aValue);
  // Handle of the space's layout; every write reports a change.
  const std::string& LayoutObjHandle() const { return FLayoutObjHandle; }
  void SetLayoutObjHandle(const std::string& aValue);

  TCAD_NotifyEvent OnChange;

 private:
  void Changed() const;

  std::string FName;
  std::string FHandle;
  std::uint8_t FFlag = 0;
  std::string FXRefPath;
  foundation::TPoint3D FBasePoint{};
  std::string FDescription;
  std::string FLayoutObjHandle;
};

// Status bits shared by both lists.
class TCAD_TableStatus {
 public:
  bool Status_Changed() const { return (FStatusDef & 8U) != 0; }
  void SetStatus_Changed(bool aValue) { SetBit(8U, aValue); }
  bool Status_Deleted() const { return (FStatusDef & 16U) != 0; }
  void SetStatus_Deleted(bool aValue) { SetBit(16U, aValue); }

 protected:
  void SetBit(unsigned aBit, bool aValue) {
    FStatusDef = static_cast<std::uint8_t>(aValue ? (FStatusDef | aBit) : (FStatusDef & ~aBit));
  }
  std::uint8_t FStatusDef = 0;
};

class TCAD_ModelSpaceList : public TCAD_TableStatus {
 public:
  explicit TCAD_ModelSpaceList(ICADLayoutsDocument* aDocument = nullptr);
  TCAD_ModelSpaceList(const TCAD_ModelSpaceList&) = delete;
  TCAD_ModelSpaceList& operator=(const TCAD_ModelSpaceList&) = delete;

  ICADLayoutsDocument* Document() const { return FDocument; }
  std::int32_t UniObjectID() const { return FUniObjectID; }
  void SetUniObjectID(std::int32_t aValue) { FUniObjectID = aValue; }
  int Count() const { return static_cast<int>(FList.size()); }

  // Frees every entry and makes the standard entry again.
  void Clear();
  void CreateStandardModelSpace();
  // The entry the list holds, or a new one with Name when it is empty.
  TCAD_ModelSpace* NewItem(const std::string& Name);
  void Assign(const TCAD_ModelSpaceList& ModelSpaceList);
  TCAD_ModelSpace* Get(int Index) const;
  // Frees the entry it replaces; the new one reports to the list. A null Value is refused.
  void Put(int Index, std::unique_ptr<TCAD_ModelSpace> Value);
  int IndexOfName(const std::string& ModelSpaceName) const;
  int IndexOfHandle(const std::string& ModelSpaceHandle) const;
  TCAD_ModelSpace* GetModelSpace(const std::string& ModelSpaceName) const {
    return Get(IndexOfName(ModelSpaceName));
  }
  TCAD_ModelSpace* GetModelSpace_ByHandle(const std::string& ModelSpaceHandle) const {
    return Get(IndexOfHandle(ModelSpaceHandle));
  }
  void Changed(const void* Sender) const;

  TCAD_NotifyEvent OnChange;

 private:
  void Bind(TCAD_ModelSpace& Item);

  std::vector<std::unique_ptr<TCAD_ModelSpace>> FList;
  std::int32_t FUniObjectID = -8;
  ICADLayoutsDocument* FDocument;
};

class TCAD_Layout {
 public:
  explicit TCAD_Layout(ICADLayoutsDocument* aDocument = nullptr) : FDocument(aDocument) {}
  TCAD_Layout(const TCAD_Layout&) = delete;
  TCAD_Layout& operator=(const TCAD_Layout&) = delete;

  // Copies every field but OnChange and the document, then reports a change.
  void assign(const TCAD_Layout& Source);
  // 190 plus the character counts of the name and the five handles.
  int GetSaveSize() const;
  // True when a paper space of the document names this layout's handle (ignoring case).
  bool IsLayoutUsed() const;
  ICADLayoutsDocument* Document() const { return FDocument; }

  // Every write stores and reports a change.
  double Elev() const { return FElev; }
  void SetElev(double aValue) { Store(FElev, aValue); }
  std::int16_t Flag() const { return FFlag; }
  void SetFlag(std::int16_t aValue) { Store(FFlag, aValue); }
  std::int16_t UCSOrthoViewType() const { return FUCSOrthoViewType; }
  void SetUCSOrthoViewType(std::int16_t aValue) { Store(FUCSOrthoViewType, aValue); }
  std::int16_t TabOrder() const { return FTabOrder; }
  void SetTabOrder(std::int16_t aValue) { Store(FTabOrder, aValue); }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue) { Store(FName, aValue); }
  const foundation::TPoint2D& LimMin() const { return FLimMin; }
  void SetLimMin(const foundation::TPoint2D& aValue) { Store(FLimMin, aValue); }
  const foundation::TPoint2D& LimMax() const { return FLimMax; }
  void SetLimMax(const foundation::TPoint2D& aValue) { Store(FLimMax, aValue); }
  const foundation::TPoint3D& ExtMin() const { return FExtMin; }
  void SetExtMin(const foundation::TPoint3D& aValue) { Store(FExtMin, aValue); }
  const foundation::TPoint3D& InsPt() const { return FInsPt; }
  void SetInsPt(const foundation::TPoint3D& aValue) { Store(FInsPt, aValue); }
  const foundation::TPoint3D& ExtMax() const { return FExtMax; }
  void SetExtMax(const foundation::TPoint3D& aValue) { Store(FExtMax, aValue); }
  const foundation::TPoint3D& UCSOrg() const { return FUCSOrg; }
  void SetUCSOrg(const foundation::TPoint3D& aValue) { Store(FUCSOrg, aValue); }
  const foundation::TPoint3D& UCSXDir() const { return FUCSXDir; }
  void SetUCSXDir(const foundation::TPoint3D& aValue) { Store(FUCSXDir, aValue); }
  const foundation::TPoint3D& UCSYDir() const { return FUCSYDir; }
  void SetUCSYDir(const foundation::TPoint3D& aValue) { Store(FUCSYDir, aValue); }
  const std::string& UCSObjHandle() const { return FUCSObjHandle; }
  void SetUCSObjHandle(const std::string& aValue) { Store(FUCSObjHandle, aValue); }
  const std::string& PaperSpaceBlockHandle() const { return FPaperSpaceBlockHandle; }
  void SetPaperSpaceBlockHandle(const std::string& aValue) { Store(FPaperSpaceBlockHandle, aValue); }
  const std::string& BaseUCSObjHandle() const { return FBaseUCSObjHandle; }
  void SetBaseUCSObjHandle(const std::string& aValue) { Store(FBaseUCSObjHandle, aValue); }
  const std::string& LastActiveVPort() const { return FLastActiveVPort; }
  void SetLastActiveVPort(const std::string& aValue) { Store(FLastActiveVPort, aValue); }
  const std::string& LayoutHandle() const { return FHandle; }
  void SetLayoutHandle(const std::string& aValue) { Store(FHandle, aValue); }

  TCAD_NotifyEvent OnChange;

 private:
  template <typename T>
  void Store(T& Field, const T& aValue) {
    Field = aValue;
    Changed();
  }
  void Changed() const;

  double FElev = 0.0;
  std::int16_t FFlag = 0;
  std::int16_t FUCSOrthoViewType = 0;
  std::int16_t FTabOrder = 0;
  std::string FName;
  foundation::TPoint2D FLimMin{};
  foundation::TPoint2D FLimMax{};
  foundation::TPoint3D FExtMin{};
  foundation::TPoint3D FInsPt{};
  foundation::TPoint3D FExtMax{};
  foundation::TPoint3D FUCSOrg{};
  foundation::TPoint3D FUCSXDir{};
  foundation::TPoint3D FUCSYDir{};
  std::string FUCSObjHandle;
  std::string FPaperSpaceBlockHandle;
  std::string FBaseUCSObjHandle;
  std::string FLastActiveVPort;
  std::string FHandle;
  ICADLayoutsDocument* FDocument;
};

class TCAD_LayoutList : public TCAD_TableStatus {
 public:
  explicit TCAD_LayoutList(ICADLayoutsDocument* aDocument = nullptr) : FDocument(aDocument) {}
  TCAD_LayoutList(const TCAD_LayoutList&) = delete;
  TCAD_LayoutList& operator=(const TCAD_LayoutList&) = delete;

  ICADLayoutsDocument* Document() const { return FDocument; }
  std::int32_t UniObjectID() const { return FUniObjectID; }
  void SetUniObjectID(std::int32_t aValue) { FUniObjectID = aValue; }
  int Count() const { return static_cast<int>(FList.size()); }

  void Clear();
  // Null gives -1; otherwise the new index. Reports nothing.
  int Add(std::unique_ptr<TCAD_Layout> Layout);
  // Reports nothing.
  TCAD_Layout* NewItem(const std::string& LayoutName);
  int Create_Or_Find_Layout(const std::string& LayoutName);
  void Assign(const TCAD_LayoutList& LayoutList);
  bool Delete(int Index);
  // The index the name had (-1 when none).
  int Remove(const std::string& LayoutName);
  TCAD_Layout* Get(int Index) const;
  // Frees the layout it replaces; the new one is not bound to the list. A null Value is refused.
  void Put(int Index, std::unique_ptr<TCAD_Layout> Value);
  int IndexOfName(const std::string& LayoutName) const;
  int IndexOfHandle(const std::string& LayoutHandle) const;
  TCAD_Layout* GetLayout(const std::string& LayoutName) const { return Get(IndexOfName(LayoutName)); }
  TCAD_Layout* GetLayout_ByHandle(const std::string& LayoutHandle) const {
    return Get(IndexOfHandle(LayoutHandle));
  }
  void Changed(const void* Sender) const;

  TCAD_NotifyEvent OnChange;

 private:
  std::vector<std::unique_ptr<TCAD_Layout>> FList;
  std::int32_t FUniObjectID = -7;
  ICADLayoutsDocument* FDocument;
};

}  // namespace cad
