#include "report/content/print_data.h"

#include <algorithm>
#include <cctype>

#include "report/content/print_dll.h"
#include "report/content/print_library_abi.h"
#include "uniobject/picture_stream_kinds.h"

namespace report {
namespace {

using uniobject::TUniPicture;
using uniobject::TUniversalList;
using uniobject::TUniversalObject;

constexpr const char* cContainerChildName = "SubReport_Container";
constexpr std::int32_t cStaticKeysID = -1;
constexpr std::int32_t cStaticValuesID = -2;
constexpr std::int32_t cTypeMarkerID = -1;

// The next identity of one level: one above the largest there, at least 1. Only the fields (0, 1, …)
// and the static keys and values (-1, -2) have fixed identities; the library finds everything else by
// name and order, so a plain count keeps the trees easy to read.
TUniversalObject* NewItem(TUniversalList& aList, const std::string& aName) {
  std::int32_t id = 1;
  for (int i = 0; i < aList.Count(); ++i) id = std::max(id, aList.Get(i)->ID() + 1);
  return aList.NewItem(id, 0, 0, aName);
}

TUniversalObject* NewChild(TUniversalObject& aParent, const std::string& aName) {
  return NewItem(aParent.PrepareChildList(), aName);
}

}  // namespace

TUniPicture FormulaPicture(const std::string& aFormula) {
  return TUniPicture{std::vector<std::uint8_t>(aFormula.begin(), aFormula.end()), rpkFormulaSource};
}

// --- options ---

TOptionList::TOptionList() : FUniObject(FUniList.NewItem(1, 0, 0, "OptionsData")) {}

void TOptionList::ShowPageNumbers(bool aValue) {
  FUniObject->SetShortBoolean(cOptionShowPageNumbers, aValue);
}
void TOptionList::PrintProjectInfo(bool aValue) {
  FUniObject->SetShortBoolean(cOptionPrintProjectInfo, aValue);
}
void TOptionList::SetDate(double aDateTime) {
  FUniObject->SetShortDouble(cOptionDate, aDateTime);
}
void TOptionList::SetHeadlineBGColor(std::int32_t aColor) {
  FUniObject->SetShortLongInt(cOptionHeadlineColor, aColor);
}
void TOptionList::SetStartPageNumber(std::int32_t aValue) {
  FUniObject->SetShortLongInt(cOptionStartPageNumber, aValue);
}
void TOptionList::SetPrintOnLastPage(bool aValue) {
  FUniObject->SetShortBoolean(cOptionPrintOnLastPage, aValue);
}
void TOptionList::SetDisplayTitelblatt(bool aValue) {
  FUniObject->SetShortBoolean(cOptionDisplayTitelblatt, aValue);
}
void TOptionList::SetPaperSize(std::int32_t aPaperSize) {
  FUniObject->SetShortLongInt(cOptionPaperSize, aPaperSize);
}

// --- modules and containers ---

TUniversalObject* TReportDataContainer::AddModule(const std::string& aModuleName) {
  FCurrentModuleObject = NewItem(FUniList, aModuleName);
  FCurrentModuleName = aModuleName;
  return FCurrentModuleObject;
}

void TReportDataContainer::AddContainer(const std::string& aContainerName) {
  TUniversalObject* container = NewItem(FUniList, aContainerName);
  FCurrentContainer = NewChild(*container, cContainerChildName);
}

void TStaticDataContainer::AddText(const std::string& aComponentName, const std::string& aValue) {
  if (FCurrentModuleObject == nullptr) return;
  NewChild(*FCurrentModuleObject, aComponentName)->SetShortText(1, aValue);
}

void TStaticDataContainer::AddPicture(const std::string& aComponentName, const TUniPicture& aPicture) {
  if (FCurrentModuleObject == nullptr) return;
  NewChild(*FCurrentModuleObject, aComponentName)->SetShortImage(1, &aPicture);
}

// --- pipelines ---

TUniversalObject* TPipeDataContainer::AddSubReport(const std::string& aModuleName,
                                                   const std::string& aSubReportName) {
  AddModule(aModuleName);
  return AddSubReport(aSubReportName);
}

TUniversalObject* TPipeDataContainer::AddSubReport(const std::string& aSubReportName) {
  if (FCurrentModuleObject == nullptr) return nullptr;
  FCurrentSubReportObject = NewChild(*FCurrentModuleObject, aSubReportName);
  FCurrentSubReportName = aSubReportName;
  FRecordNumber = 0;
  FCurrentFields.clear();
  FStaticKeyObject = nullptr;
  FStaticValueObject = nullptr;
  FCurrentStaticCount = 0;
  return FCurrentSubReportObject;
}

int TPipeDataContainer::AddToContainer() {
  if (FCurrentContainer == nullptr) return -2;
  if (FCurrentModuleObject == nullptr) return -1;
  return FUniList.MoveObjectIntoOtherChildList(FCurrentModuleObject, &FCurrentContainer->PrepareChildList())
             ? 0
             : -1;
}

void TPipeDataContainer::AddField(const std::string& aName, TFieldDataType aDataType) {
  if (FCurrentSubReportObject == nullptr) return;
  TUniversalList& children = FCurrentSubReportObject->PrepareChildList();
  TUniversalObject* field = children.NewItem(static_cast<std::int32_t>(FCurrentFields.size()), 0, 0, aName);
  if (aDataType == TFieldDataType::dtText)
    field->SetShortText(cTypeMarkerID, "");
  else
    field->SetShortImage(cTypeMarkerID, nullptr);
  FCurrentFields.push_back(TFieldDefinition{aName, aDataType, field});
}

void TPipeDataContainer::StoreFormulaValue(std::size_t aField, const std::string& aFormula) {
  if (FPrintDLL == nullptr || aFormula.empty()) return;  // an empty formula is no picture
  std::int32_t height = 0;
  std::int32_t width = 0;
  if (FPrintDLL->GetPictureDimensions(FCurrentModuleName, FCurrentFields[aField].FieldName, height, width) !=
      0)
    return;
  const TUniPicture picture = FormulaPicture(aFormula);
  FCurrentFields[aField].UniObject->SetShortImage(FRecordNumber, &picture);
}

void TPipeDataContainer::AddValues(const std::vector<std::string>& aValues) {
  if (FCurrentSubReportObject == nullptr || aValues.empty()) return;
  for (std::size_t i = 0; i < aValues.size() && i < FCurrentFields.size(); ++i) {
    switch (FCurrentFields[i].DataType) {
      case TFieldDataType::dtText:
        FCurrentFields[i].UniObject->SetShortText(FRecordNumber, aValues[i]);
        break;
      case TFieldDataType::dtFormula:
        StoreFormulaValue(i, aValues[i]);
        break;
      case TFieldDataType::dtPicture:
        break;  // pictures do not come as texts
    }
  }
  ++FRecordNumber;
}

void TPipeDataContainer::AddPictures(const std::string& aFieldName,
                                     const std::vector<std::optional<TUniPicture>>& aPictures) {
  const auto lower = [](std::string aText) {
    for (char& c : aText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return aText;
  };
  const std::string wanted = lower(aFieldName);
  for (const TFieldDefinition& field : FCurrentFields) {
    if (lower(field.FieldName) != wanted) continue;
    if (field.DataType != TFieldDataType::dtPicture) return;
    for (std::size_t i = 0; i < aPictures.size(); ++i) {
      const TUniPicture empty{{}, rpkPng};
      field.UniObject->SetShortImage(static_cast<std::int32_t>(i), aPictures[i] ? &*aPictures[i] : &empty);
    }
    return;
  }
}

void TPipeDataContainer::PrepareStaticObjects() {
  if (FStaticKeyObject != nullptr || FStaticValueObject != nullptr) return;
  TUniversalList& children = FCurrentSubReportObject->PrepareChildList();
  FStaticKeyObject = children.NewItem(cStaticKeysID, 0, 0, "StaticKeys");
  FStaticValueObject = children.NewItem(cStaticValuesID, 0, 0, "StaticValues");
}

void TPipeDataContainer::SetStaticText(const std::string& aComponentName, const std::string& aValue) {
  if (FCurrentSubReportObject == nullptr) return;
  PrepareStaticObjects();
  FStaticKeyObject->SetShortText(FCurrentStaticCount, aComponentName);
  FStaticValueObject->SetShortText(FCurrentStaticCount, aValue);
  ++FCurrentStaticCount;
}

void TPipeDataContainer::SetStaticPicture(const std::string& aComponentName, const TUniPicture& aPicture) {
  if (FCurrentSubReportObject == nullptr) return;
  PrepareStaticObjects();
  FStaticKeyObject->SetShortText(FCurrentStaticCount, aComponentName);
  FStaticValueObject->SetShortImage(FCurrentStaticCount, &aPicture);
  ++FCurrentStaticCount;
}

void TPipeDataContainer::SetFormel(const std::string& aComponentName, const std::string& aFormel) {
  if (FCurrentSubReportObject == nullptr || FPrintDLL == nullptr) return;
  SetStaticPicture(aComponentName, FormulaPicture(aFormel));
}

}  // namespace report
