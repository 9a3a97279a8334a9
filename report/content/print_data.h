// The three trees the report is handed to the print library in: the option list, the static values
// (modules of named components, each one text or picture) and the pipelines (modules holding one
// sub-report each, with fields of one value per record and static key/value pairs; containers that
// keep sub-reports together on a page). The trees are universal-object lists written as a version-17
// stream by the print client (print_dll.h).
//
// Formula values travel as their formula text in a picture of kind rpkFormulaSource: the library,
// which paints, typesets them, so the builder stays free of any display library. Ownership: each
// container owns its tree; the client owns the containers. Not thread-safe: one report build at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uniobject/picture_stream_kinds.h"
#include "uniobject/universal_list.h"

namespace report {

class TPrintDLL;

enum class TFieldDataType : std::uint8_t { dtText, dtPicture, dtFormula };

struct TFieldDefinition {
  std::string FieldName;
  TFieldDataType DataType = TFieldDataType::dtText;
  uniobject::TUniversalObject* UniObject = nullptr;  // the field's object in the current sub-report
};

// A picture of kind rpkFormulaSource holding aFormula.
uniobject::TUniPicture FormulaPicture(const std::string& aFormula);

class TOptionList {
 public:
  TOptionList();
  uniobject::TUniversalList& UniList() { return FUniList; }

  void ShowPageNumbers(bool aValue);
  void PrintProjectInfo(bool aValue);
  void SetDate(double aDateTime);                // days since 1899-12-30
  void SetHeadlineBGColor(std::int32_t aColor);  // 0x00BBGGRR
  void SetStartPageNumber(std::int32_t aValue);
  void SetPrintOnLastPage(bool aValue);
  void SetDisplayTitelblatt(bool aValue);
  void SetPaperSize(std::int32_t aPaperSize);  // TReportPaperSize

 private:
  uniobject::TUniversalList FUniList;
  uniobject::TUniversalObject* FUniObject = nullptr;
};

class TReportDataContainer {
 public:
  // aPrintDLL: the client that owns the container (may be null: then formula fields get no values).
  explicit TReportDataContainer(TPrintDLL* aPrintDLL) : FPrintDLL(aPrintDLL) {}
  virtual ~TReportDataContainer() = default;

  uniobject::TUniversalList& UniList() { return FUniList; }
  const std::string& CurrentModuleName() const { return FCurrentModuleName; }

  // Appends a module object of that name and makes it current.
  uniobject::TUniversalObject* AddModule(const std::string& aModuleName);
  // Appends a container object with its "SubReport_Container" child and opens that child.
  void AddContainer(const std::string& aContainerName);

 protected:
  uniobject::TUniversalList FUniList;
  TPrintDLL* FPrintDLL = nullptr;
  uniobject::TUniversalObject* FCurrentModuleObject = nullptr;
  uniobject::TUniversalObject* FCurrentContainer = nullptr;
  std::string FCurrentModuleName;
};

class TStaticDataContainer : public TReportDataContainer {
 public:
  using TReportDataContainer::TReportDataContainer;
  // A component of the current module with its value under short property 1; nothing without one.
  void AddText(const std::string& aComponentName, const std::string& aValue);
  void AddPicture(const std::string& aComponentName, const uniobject::TUniPicture& aPicture);
};

class TPipeDataContainer : public TReportDataContainer {
 public:
  using TReportDataContainer::TReportDataContainer;

  // AddModule, then the sub-report in it.
  uniobject::TUniversalObject* AddSubReport(const std::string& aModuleName,
                                            const std::string& aSubReportName);
  // A sub-report of the current module made current (its records, fields and static values start
  // empty); nullptr without a current module.
  uniobject::TUniversalObject* AddSubReport(const std::string& aSubReportName);
  const std::string& CurrentSubReportName() const { return FCurrentSubReportName; }

  void OpenContainer(const std::string& aContainerName) { AddContainer(aContainerName); }
  void CloseContainer() { FCurrentContainer = nullptr; }
  // Moves the current module into the open container: 0 moved, -1 refused, -2 no container open.
  int AddToContainer();

  void AddField(const std::string& aName, TFieldDataType aDataType);
  // One record: value i to field i while both exist; an empty array adds no record.
  void AddValues(const std::vector<std::string>& aValues);
  // Picture i of aPictures as record i of the picture field aFieldName (letter case ignored; an empty
  // picture for an empty entry); nothing for a field of another type or no such field.
  void AddPictures(const std::string& aFieldName,
                   const std::vector<std::optional<uniobject::TUniPicture>>& aPictures);
  // Static values of the current sub-report, kept in order under "StaticKeys"/"StaticValues".
  void SetStaticText(const std::string& aComponentName, const std::string& aValue);
  void SetStaticPicture(const std::string& aComponentName, const uniobject::TUniPicture& aPicture);
  // The formula as a static picture of kind rpkFormulaSource.
  void SetFormel(const std::string& aComponentName, const std::string& aFormel);

 private:
  void PrepareStaticObjects();
  void StoreFormulaValue(std::size_t aField, const std::string& aFormula);

  uniobject::TUniversalObject* FCurrentSubReportObject = nullptr;
  uniobject::TUniversalObject* FStaticKeyObject = nullptr;
  uniobject::TUniversalObject* FStaticValueObject = nullptr;
  std::vector<TFieldDefinition> FCurrentFields;
  std::int32_t FRecordNumber = 0;
  std::int32_t FCurrentStaticCount = 0;
  std::string FCurrentSubReportName;
};

}  // namespace report
