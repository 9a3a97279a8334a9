// The structured kinds: tables (a long definition whose columns are long properties, and a short
// value whose rows are short-property lists, one cell per column), choices (row IDs picked from a
// table), graphic links (a drawing and its construction IDs) and multi-lists (a universal list and
// the five number lists). Value payloads as the stream format
// gives them; the row sorting and the alignment of rows to a changed definition are still to come.
//
// Ownership: a table owns its columns, its number lists and its rows; each row owns its cells. Not
// thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "uniobject/property_list.h"

namespace uniobject {

class TPr_Table : public TPropertyObject {
 public:
  TPr_Table(std::int32_t aID, const std::string& aName, TUniversalObject* aParentObject);

  // The column definitions, in display order.
  TPropertyList& HeaderRow() { return FColValue; }
  const TPropertyList& HeaderRow() const { return FColValue; }
  int ColCount() const { return FColValue.Count(); }
  // The stored width, DefaultColWidth beyond the stored ones.
  std::int32_t GetColWidth(int aColIndex) const;
  // Nothing for a position at or beyond ColCount; pads the width and sort-key lists first.
  void SetColWidth(int aColIndex, std::int32_t aWidth);
  std::int32_t GetColSortIndex(int aColIndex) const;
  void SetColSortIndex(int aColIndex, std::int32_t aValue);
  std::int32_t FormatDef() const { return FFormatDef; }
  std::int32_t HeaderRowHeight() const { return FHeaderRowHeight; }
  std::int32_t DefaultColWidth() const { return FDefaultColWidth; }
  std::int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  std::int16_t ViewHeight() const { return FViewHeight; }
  void Assign(const TPropertyObject& aSource) override;
  std::size_t SaveSize() const override;

 protected:
  std::string ValueText() const override { return "Tabelle"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override;
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override;

 private:
  void UpdateColWidthMemory();
  TPropertyList FColValue;
  TIntegerList FColWidths;
  TIntegerList FColSortIndexes;
  std::int32_t FHeaderRowHeight = 24;
  std::int32_t FFormatDef = 30;  // vertical and horizontal grid lines, row and column sizing
  std::int32_t FDefaultColWidth = 64;
  std::int32_t FDefaultRowHeight = 24;
  std::int16_t FViewHeight = -1;
};

class TPr_Table_Short;

// One row of a short table: its cells, with a row ID, height, sort key and a status of its own.
class TRowPropertyList_Short : public TPropertyList_Short {
 public:
  TRowPropertyList_Short(TUniversalObject* aParentObject, TPr_Table_Short* aOwnerTable);

  std::int32_t RowID() const { return FRowID; }
  void SetRowID(std::int32_t aValue) { FRowID = aValue, SetStatus_Changed(true); }
  std::int32_t RowHeight() const { return FRowHeight; }
  void SetRowHeight(std::int32_t aValue) { FRowHeight = aValue, SetStatus_Changed(true); }
  std::int16_t PropSortOrder() const { return FPropSortOrder; }
  // Marks the row changed, and the owner table too when the value differs.
  void SetPropSortOrder(std::int16_t aValue);
  TServerInfo PropServerInfo() const { return FPropServerInfo; }
  std::uint8_t StatusDef() const { return FStatusDef; }
  bool Status_Changed() const { return GetByteBit(FStatusDef, psbStatus_Changed); }
  void SetStatus_Changed(bool aValue) { SetByteBit(FStatusDef, psbStatus_Changed, aValue); }
  bool Status_New() const { return GetByteBit(FStatusDef, psbStatus_New); }
  TPr_Table_Short* OwnerTableShort() const { return FOwnerTable; }
  // Copies the row fields and the cells.
  void AssignRow(const TRowPropertyList_Short& aSource, bool aDoResetStatus);

  void WriteRow(TUniStreamWriter& aStream, int aVersion) const;
  // Reads after the row's leading byte.
  void ReadRow(TUniStreamReader& aStream, int aVersion);

 private:
  friend class TPr_Table_Short;
  std::int32_t FRowID = 0;
  std::int32_t FRowHeight = -1;
  TPr_Table_Short* FOwnerTable;
  std::int16_t FPropSortOrder = 0;
  TServerInfo FPropServerInfo = TServerInfo::siNone;
  std::uint8_t FStatusDef = 0x09;  // new and changed
  double FLastUpdate = cUniDefaultLastUpdate;
  std::int16_t FUpdateNr = 0;
};

class TPr_Table_Short : public TPropertyObject_Short {
 public:
  TPr_Table_Short(TCustomPropertyObject* aSource, TUniversalObject* aParentObject);

  int RowCount() const { return static_cast<int>(FRows.size()); }
  TRowPropertyList_Short* GetRow(int aRowIndex) const;
  // A new row at the end; with aWithNextFreeRowID its ID is the next free one searched down from
  // min(aStartIDSearch, -1); its sort key is one above the largest.
  TRowPropertyList_Short* NewRow(bool aWithNextFreeRowID, std::int32_t aStartIDSearch);
  // NewRow with one cell per column of the definition; nullptr without a table definition.
  TRowPropertyList_Short* NewRow_WithDefaultValues(std::int32_t aStartIDSearch);
  bool DeleteRow(int aRowIndex);
  int IndexOfRowID(std::int32_t aRowID) const;
  std::int32_t FindNextFreeRowID(std::int32_t aStartIDSearch) const;
  std::int16_t ViewHeight() const { return FViewHeight; }
  void Assign(const TPropertyObject_Short& aSource) override;
  std::size_t SaveSize() const override;

 protected:
  std::string ValueText() const override { return "Tabelle"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override;
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override;

 private:
  std::vector<std::unique_ptr<TRowPropertyList_Short>> FRows;
  std::int16_t FViewHeight = -1;
};

class TPr_Choose : public TPropertyObject {
 public:
  TPr_Choose(std::int32_t aID, const std::string& aName, TUniversalObject* aParentObject)
      : TPropertyObject(aID, aName, aParentObject, TPropertyKind::pkChoose) {}
  std::int32_t ChooseObjectID() const { return FChooseObjectID; }
  void SetChooseObjectID(std::int32_t aValue) { FChooseObjectID = aValue, SetStatus_Changed(true); }
  const TIntegerList& DefaultValueIDList() const { return FDefaultValueIDList; }
  void SetDefaultValueIDList(TIntegerList aValue) {
    FDefaultValueIDList = std::move(aValue), SetStatus_Changed(true);
  }
  void Assign(const TPropertyObject& aSource) override;

 protected:
  std::string ValueText() const override { return "Auswahleigenschaft"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override;
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override;

 private:
  std::int32_t FChooseObjectID = 0;
  TIntegerList FDefaultValueIDList;
};

class TPr_Choose_Short : public TPropertyObject_Short {
 public:
  TPr_Choose_Short(TCustomPropertyObject* aSource, TUniversalObject* aParentObject)
      : TPropertyObject_Short(aSource, aParentObject, TPropertyKind::pkChoose) {}
  const TIntegerList& ValueIDList() const { return FValueIDList; }
  void SetValueIDList(TIntegerList aValue) { FValueIDList = std::move(aValue), SetStatus_Changed(true); }
  void Assign(const TPropertyObject_Short& aSource) override;

 protected:
  std::string ValueText() const override { return "Auswahleigenschaft"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override;
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override;

 private:
  TIntegerList FValueIDList;
};

struct TGraphicLinkValue {
  std::int32_t FZeichnungsID = 0;
  std::int32_t FLinkPropertyPageID = 0;
  std::uint8_t FPriority = 0;
  std::uint8_t FGraphicTyp = 0;
  std::uint8_t FZeichnungsPriority = 0;
  std::int32_t FPrefValue1 = 0;
  std::uint8_t FGraphicStatus = 0;
  TIntegerList FConstructionIDs;
  friend bool operator==(const TGraphicLinkValue&, const TGraphicLinkValue&) = default;
};

class TPr_GraphicLink : public TPropertyObject {
 public:
  TPr_GraphicLink(std::int32_t aID, TUniversalObject* aParentObject)
      : TPropertyObject(aID, "", aParentObject, TPropertyKind::pkGraphicLink) {}
  const TGraphicLinkValue& Link() const { return FLink; }
  void SetLink(TGraphicLinkValue aValue) { FLink = std::move(aValue), SetStatus_Changed(true); }
  void Assign(const TPropertyObject& aSource) override;

 protected:
  std::string ValueText() const override { return "Grafikverknüpfung"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override;
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override;

 private:
  TGraphicLinkValue FLink;
};

class TPr_GraphicLink_Short : public TPropertyObject_Short {
 public:
  TPr_GraphicLink_Short(TCustomPropertyObject* aSource, TUniversalObject* aParentObject)
      : TPropertyObject_Short(aSource, aParentObject, TPropertyKind::pkGraphicLink) {}
  const TGraphicLinkValue& Link() const { return FLink; }
  void SetLink(TGraphicLinkValue aValue) { FLink = std::move(aValue), SetStatus_Changed(true); }
  void Assign(const TPropertyObject_Short& aSource) override;

 protected:
  std::string ValueText() const override { return "Grafikverknüpfung"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override;
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override;

 private:
  TGraphicLinkValue FLink;
};

class TUniversalList;

// The lists of a multi-list value; each exists once it is used.
struct TMultiListValue {
  TMultiListValue();
  ~TMultiListValue();
  TMultiListValue(const TMultiListValue&) = delete;
  TMultiListValue& operator=(const TMultiListValue&) = delete;
  void Assign(const TMultiListValue& aSource);
  // Each existing list with its leading byte, in the fixed order 1, 21, 22, 24, 25, 23, then u8 26.
  void Write(TUniStreamWriter& aStream, int aVersion) const;
  void Read(TUniStreamReader& aStream, int aVersion);

  std::unique_ptr<TUniversalList> FUniList;
  std::unique_ptr<TIntegerList> FIntegerList;
  std::unique_ptr<TIntegerList2D> FIntegerList2D;
  std::unique_ptr<TDoubleList> FDoubleList;
  std::unique_ptr<TDoubleList2D> FDoubleList2D;
  std::unique_ptr<TIntegerDoubleList> FIntegerDoubleList;
};

class TPr_MultiList : public TPropertyObject {
 public:
  TPr_MultiList(std::int32_t aID, const std::string& aName, TUniversalObject* aParentObject)
      : TPropertyObject(aID, aName, aParentObject, TPropertyKind::pkMultilist) {}
  TMultiListValue& Value() { return FValue; }
  const TMultiListValue& Value() const { return FValue; }
  void Assign(const TPropertyObject& aSource) override;

 protected:
  std::string ValueText() const override { return "Multiliste"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override {
    FValue.Write(aStream, aVersion);
  }
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override { FValue.Read(aStream, aVersion); }

 private:
  TMultiListValue FValue;
};

class TPr_MultiList_Short : public TPropertyObject_Short {
 public:
  TPr_MultiList_Short(TCustomPropertyObject* aSource, TUniversalObject* aParentObject)
      : TPropertyObject_Short(aSource, aParentObject, TPropertyKind::pkMultilist) {}
  TMultiListValue& Value() { return FValue; }
  const TMultiListValue& Value() const { return FValue; }
  void Assign(const TPropertyObject_Short& aSource) override;

 protected:
  std::string ValueText() const override { return "Multiliste"; }
  void WritePayload(TUniStreamWriter& aStream, int aVersion) const override {
    FValue.Write(aStream, aVersion);
  }
  void ReadPayload(TUniStreamReader& aStream, int aVersion) override { FValue.Read(aStream, aVersion); }

 private:
  TMultiListValue FValue;
};

}  // namespace uniobject
