// The paper spaces of a CAD document (in the manner of DXF paper-space blocks): a named sheet with
// its own entity list and sheet matrix, tied to a layout by the layout's object handle, and the
// document's list of them, which viewports search for their clipping boundary.
// The list owns its paper spaces and a paper space owns its entity list; the document is observed.
// Every change of a held paper space reaches the list's OnChange with the paper space as sender; a
// change of the list itself passes the list. Names are looked up ignoring (ASCII) case, handles
// exactly; the first match wins. Bad indexes never throw: Get gives nullptr, Put and Delete do
// nothing. Lengths in drawing units; interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_layouts.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace cad {

class TCAD_Entity;
class TCAD_EntityList;

class TCAD_PaperSpace : public ICADPaperSpace {
 public:
  // An empty standard entity list bound to aDocument (which may be null) and the sheet matrix
  // diag(1, -1, -1, 1), which turns the sheet's y and z over.
  explicit TCAD_PaperSpace(TCAD_Document* aDocument);
  ~TCAD_PaperSpace() override;
  TCAD_PaperSpace(const TCAD_PaperSpace&) = delete;
  TCAD_PaperSpace& operator=(const TCAD_PaperSpace&) = delete;

  // Copies the names, handles, flag, paths, base point and the entities (not the matrix), then
  // reports a change.
  void assign(const TCAD_PaperSpace& Source);
  // nullptr when no entity of the own list has the handle.
  TCAD_Entity* GetEntityByHandle(const std::string& Handle) const;
  // Widens emax and emin by the entities' extents; false when no entity had extents.
  bool max_min_extents(foundation::TPoint3D& emax, foundation::TPoint3D& emin) const;

  // ICADPaperSpace
  std::string LayoutHandle() const override { return FLayoutObjHandle; }
  bool Extents(foundation::TPoint3D& emax, foundation::TPoint3D& emin) const override {
    return max_min_extents(emax, emin);
  }
  foundation::Matrix OCS() const override { return FMatrix; }
  void SetOCS(const foundation::Matrix& aValue) { FMatrix = aValue; }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue);
  TCAD_EntityList& EntityList() const { return *FEntityList; }
  // Copies the entities of aValue into the own list (nothing for null); reports nothing.
  void SetEntityList(const TCAD_EntityList* aValue);
  const std::string& PaperSpaceHandle() const { return FHandle; }
  void SetPaperSpaceHandle(const std::string& aValue);
  std::uint8_t Flag() const { return FFlag; }
  void SetFlag(std::uint8_t aValue);
  // Writing it reports nothing.
  const std::string& XRefPath() const { return FXRefPath; }
  void SetXRefPath(const std::string& aValue) { FXRefPath = aValue; }
  const foundation::TPoint3D& BasePoint() const { return FBasePoint; }
  void SetBasePoint(const foundation::TPoint3D& aValue);
  // Stored (and reported) only when it differs ignoring case.
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& aValue);
  // Every write reports a change.
  const std::string& LayoutObjHandle() const { return FLayoutObjHandle; }
  void SetLayoutObjHandle(const std::string& aValue);

  TCAD_NotifyEvent OnChange;
  // Kept for the object store's streams; nothing here fires them.
  TCAD_NotifyEvent OnAfterSaveToStream, OnAfterLoadFromStream, OnBeforeSaveToStream, OnBeforeLoadFromStream;

 private:
  void Changed() const;

  std::string FName;
  std::unique_ptr<TCAD_EntityList> FEntityList;
  std::string FHandle;
  std::uint8_t FFlag = 0;
  std::string FXRefPath;
  foundation::TPoint3D FBasePoint{};
  std::string FDescription;
  std::string FLayoutObjHandle;
  foundation::Matrix FMatrix;
};

class TCAD_PaperSpaceList : public TCAD_TableStatus {
 public:
  explicit TCAD_PaperSpaceList(TCAD_Document* aDocument = nullptr) : FDocument(aDocument) {}
  ~TCAD_PaperSpaceList();
  TCAD_PaperSpaceList(const TCAD_PaperSpaceList&) = delete;
  TCAD_PaperSpaceList& operator=(const TCAD_PaperSpaceList&) = delete;

  TCAD_Document* Document() const { return FDocument; }
  int Count() const { return static_cast<int>(FList.size()); }
  int GetCount() const { return Count(); }

  // -1 for null; otherwise binds and appends it, reports the list's change and gives its index.
  int Add(std::unique_ptr<TCAD_PaperSpace> PaperSpace);
  // A new paper space of the list's document with this name, bound and appended silently.
  TCAD_PaperSpace* NewPaperSpace(const std::string& PaperSpaceName);
  // The index of the paper space with this name (any case), made and added when there is none.
  int Create_Or_Find_PaperSpace(const std::string& PaperSpaceName);
  // Copies every paper space in order, then the document, the store fields and the status bits.
  void Assign(const TCAD_PaperSpaceList& PaperSpaceList);
  // Frees every paper space and reports the list's change.
  void Clear();
  // Frees the paper space at a valid index; silent, and false in every case.
  bool Delete(int Index);
  // The index the name had (-1 when none, nothing changed).
  int Remove(const std::string& PaperSpaceName);
  TCAD_PaperSpace* Get(int Index) const;
  // At a valid index frees the paper space it replaces, binds Value and reports the list's change;
  // a null Value or a bad index is refused.
  void Put(int Index, std::unique_ptr<TCAD_PaperSpace> Value);
  int IndexOfName(const std::string& PaperSpaceName) const;
  int IndexOfHandle(const std::string& PaperSpaceHandle) const;
  TCAD_PaperSpace* GetPaperSpace(const std::string& PaperSpaceName) const {
    return Get(IndexOfName(PaperSpaceName));
  }
  TCAD_PaperSpace* GetPaperSpace_ByHandle(const std::string& PaperSpaceHandle) const {
    return Get(IndexOfHandle(PaperSpaceHandle));
  }
  // The first entity with this handle in the paper spaces in order, nullptr when none.
  TCAD_Entity* GetEntityByHandle(const std::string& Handle) const;

  // The object store's bookkeeping.
  std::int32_t UniObjectID() const { return FUniObjectID; }
  void SetUniObjectID(std::int32_t aValue) { FUniObjectID = aValue; }
  std::int32_t SecurityValue() const { return FSecurityValue; }
  void SetSecurityValue(std::int32_t aValue) { FSecurityValue = aValue; }
  std::int32_t SortOrder() const { return FSortorder; }
  void SetSortOrder(std::int32_t aValue) { FSortorder = aValue; }
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }
  // Days since 1899-12-30, as the object store keeps it.
  double LastUpdate() const { return FLastUpdate; }
  void SetLastUpdate(double aValue) { FLastUpdate = aValue; }
  std::uint8_t Serverinfo() const { return FServerinfo; }
  void SetServerinfo(std::uint8_t aValue) { FServerinfo = aValue; }

  TCAD_NotifyEvent OnChange;
  TCAD_NotifyEvent OnAfterSaveToStream, OnAfterLoadFromStream, OnBeforeSaveToStream, OnBeforeLoadFromStream;

 private:
  void Bind(TCAD_PaperSpace& Item);
  void Changed(const void* Sender) const;

  std::vector<std::unique_ptr<TCAD_PaperSpace>> FList;
  std::int32_t FUniObjectID = -6;
  std::int32_t FSecurityValue = 2147483647;
  std::int32_t FSortorder = 0;
  std::int16_t FUpdateNr = 0;
  double FLastUpdate = 0.0;
  std::uint8_t FServerinfo = 0;
  TCAD_Document* FDocument;
};

}  // namespace cad
