// The line-type table of a CAD document (in the manner of the DXF LTYPE table) and the expansion of
// an entity's outline into the small entities its pattern is drawn with: solid lines for dashes,
// points for dots and texts for the text elements of complex line types. A pattern element is a
// length in drawing units: positive a dash, negative a gap of its absolute length, 0 a dot.
// Lookups scan the whole table, the last exact match wins; "Continuous" and the document's current
// line type are never deleted. The table owns its line types and observes its document (may be
// null). Index access outside 0..Count-1 throws foundation::EListError. Interface thread only; one
// line type expands one entity at a time (its pattern cursor is its own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/point.h"

namespace cad {

class ICADLTypeEntity;
class ICADLTypeEntityList;
class ICADTablesDocument;
class TCAD_LTypeList;

// The embedded element of one pattern element; the numbers are the DXF group codes.
struct TComplexLineType {
  // Bit value 1: Flag50 is absolute (else relative to the line); 2: the element is a text.
  std::uint8_t Flag74 = 0;
  double Flag46 = 0.0;  // scale
  double Flag45 = 0.0;  // y offset
  double Flag44 = 0.0;  // x offset
  double Flag50 = 0.0;  // rotation in degrees
  std::int32_t Flag75 = 0;
  std::string Flag340;  // handle of the text style
  std::string Flag9;    // the text

  void Assign(const TComplexLineType& Source) { *this = Source; }
  void Clear() { *this = TComplexLineType{}; }
};

struct TComplexLineTypeComparer {
  // By the length of the offset vector (Flag44, Flag45); lengths equal within the relative
  // floating-point tolerance compare 0.
  static int Compare(const TComplexLineType& Left, const TComplexLineType& Right);
};

class TComplexLineTypeList {
 public:
  TComplexLineTypeList() = default;
  TComplexLineTypeList(const TComplexLineTypeList& aSource) { Assign(aSource); }
  TComplexLineTypeList& operator=(const TComplexLineTypeList& aSource) {
    if (this != &aSource) Assign(aSource);
    return *this;
  }

  void Assign(const TComplexLineTypeList& Source);
  int Add(std::unique_ptr<TComplexLineType> ComplexLineType);
  TComplexLineType* NewItem();
  void Clear() { FList.clear(); }
  int Count() const { return static_cast<int>(FList.size()); }
  void Delete(int Index);
  // Removes the first element equal by the comparer (same offset length).
  void Remove(const TComplexLineType& Value);
  int IndexOf(const TComplexLineType& ComplexLineType) const;
  TComplexLineType* GetItem(int Index) const;
  void SetItem(int Index, std::unique_ptr<TComplexLineType> Value);

 private:
  void CheckIndex(int Index) const;
  std::vector<std::unique_ptr<TComplexLineType>> FList;
};

// The pattern of one line type.
struct TLinestyle {
  TComplexLineTypeList complexelement;
  // Number of pattern elements; the cursor wraps here, not at the end of dashlength.
  std::uint8_t Flag73 = 0;
  double GlobalScale = 0.0;
  // Sum of the absolute element lengths (drawing units).
  double PatternLength = 0.0;
  std::int32_t Color = 0;
  std::vector<double> dashlength;

  void Assign(const TLinestyle& Source) { *this = Source; }
};

class TCAD_LType {
 public:
  TCAD_LType(const std::string& LTypeName, TCAD_LTypeList* Parent_)
      : FParentlist(Parent_), FName(LTypeName) {}

  // Copies name, number, flags, description, handle and pattern; not the table nor the cursor.
  void Assign(const TCAD_LType& source);
  // True for an entry without handle numbered below 5, else when an entity of the object tree
  // carries this number (blocks are not searched).
  bool IsLTypeUsed() const;
  // Empties Entitylist and fills it with the pieces of Entity's outline (nothing for a null
  // list). The document's current colour, entity handle, line type and layer are as before
  // afterwards, also when this throws. A layer number the layer table does not know, or an empty
  // line-type table, throws foundation::EListError before the list is emptied.
  void GetLTypePoints(const ICADLTypeEntity& Entity, ICADLTypeEntityList* Entitylist);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue) { FName = aValue; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue) { FID = aValue; }
  std::uint8_t Flag70() const { return FFlag70; }
  void SetFlag70(std::uint8_t aValue) { FFlag70 = aValue; }
  std::uint8_t Flag72() const { return FFlag72; }
  void SetFlag72(std::uint8_t aValue) { FFlag72 = aValue; }
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& aValue) { FDescription = aValue; }
  TLinestyle& Linestyle() { return FLinestyle; }
  const TLinestyle& Linestyle() const { return FLinestyle; }
  const std::string& Handle() const { return FHandle; }
  void SetHandle(const std::string& aValue) { FHandle = aValue; }

 private:
  friend class TLTypeExpansion;
  // Advances the cursor, wrapping at Flag73, and gives the element length there (0 when the dash
  // list is shorter).
  double NextDash();
  double DashAt(std::int32_t aIndex) const;

  TCAD_LTypeList* FParentlist;
  std::string FName;
  std::int32_t FID = 0;
  std::uint8_t FFlag70 = 0;
  std::uint8_t FFlag72 = 0;
  std::string FDescription;
  TLinestyle FLinestyle;
  std::string FHandle;
  std::int32_t FCurDashIndex = 0;
};

// The line-type comparer keeps the layer comparer's name in this table's unit.
struct TCAD_LTypeComparer {
  static int Compare(const TCAD_LType& Left, const TCAD_LType& Right);
};

class TCAD_LTypeList {
 public:
  explicit TCAD_LTypeList(ICADTablesDocument* Document) : FDocument(Document) {}
  TCAD_LTypeList(const TCAD_LTypeList&) = delete;
  TCAD_LTypeList& operator=(const TCAD_LTypeList&) = delete;

  ICADTablesDocument* Document() const { return FDocument; }
  std::int32_t UniObjectID() const { return FUniObjectID; }
  int Count() const { return static_cast<int>(FLTypes.size()); }

  // Frees every line type; with CreateStandard the five standard types are made (each with a new
  // handle of the document's seed) and "Continuous" becomes current, otherwise the document is
  // left without a current line type.
  void Clear(bool CreateStandard);
  int Add(std::unique_ptr<TCAD_LType> LType);
  // A new type with the next free ID, no handle and an empty pattern: it draws solid until its
  // Linestyle is filled as Clear fills the standard types (PatternLength, Flag73 = the number of
  // elements, dashlength and one complexelement per element), and it needs a handle of the
  // document's seed (SetHandle(Globals().IncHandseed())) before it is saved or looked up by handle.
  TCAD_LType* NewLType(const std::string& LType_Name);
  // False (with the warning "Can not delete LType") for "Continuous" or the current line type.
  bool Delete(int Index);
  int IndexOfName(const std::string& LTypeName) const;
  int IndexOfHandle(const std::string& LTypeHandle) const;
  int IndexOfID(std::int32_t LTypeID) const;
  TCAD_LType* GetLType_ByName(const std::string& Name) const { return At(IndexOfName(Name)); }
  TCAD_LType* GetLType_ByHandle(const std::string& LType_Handle_) const {
    return At(IndexOfHandle(LType_Handle_));
  }
  TCAD_LType* GetLType_ByID(std::int32_t LType_ID_) const { return At(IndexOfID(LType_ID_)); }
  std::int32_t GetLocalFree_LTypeID() const;
  TCAD_LType* GetItem(int Index) const;
  // Frees the line type it replaces.
  void SetItem(int Index, std::unique_ptr<TCAD_LType> Value);

 private:
  TCAD_LType* At(int Index) const {
    return Index < 0 ? nullptr : FLTypes[static_cast<std::size_t>(Index)].get();
  }
  void CheckIndex(int Index) const;
  void CreateStandardLTypes();

  std::vector<std::unique_ptr<TCAD_LType>> FLTypes;
  ICADTablesDocument* FDocument;
  std::int32_t FUniObjectID = -3;
};

}  // namespace cad
