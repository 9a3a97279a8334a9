#include "report/content/print_dll.h"

#include <algorithm>
#include <cstring>

#include "platform/program_paths.h"

namespace report {

struct TPrintDLL::TEntries {
  TPrintSetMasterReportID FSetMasterReportID = nullptr;
  TPrintTreeEntry FSetOptions = nullptr;
  TPrintTreeEntry FAssignStaticValues = nullptr;
  TPrintTreeEntry FCreatePipelines = nullptr;
  TPrintGetPictureDimensions FGetPictureDimensions = nullptr;
  TPrintGetReport FGetReport = nullptr;
  TPrintArchiveToPdf FArchiveToPdf = nullptr;
  TPrintCreateConstFile FCreateConstFile = nullptr;
  TPrintGetModuleList FGetModuleList = nullptr;
  TPrintGetLastErrorText FGetLastErrorText = nullptr;
  TPrintFreeMemory FFreeMemory = nullptr;
};

namespace {

// How the messages name this library.
constexpr const char* cWhat = "The report library";

}  // namespace

TPrintDLL::TPrintDLL(const std::filesystem::path& aLibraryFolder) : FEntries(std::make_unique<TEntries>()) {
  const auto path = platform::LibraryInFolder(aLibraryFolder, cLibraryName);
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) {
    FErrorCode = TErrorCode::ecFileNotFound;
    AddMessage("The report library " + (aLibraryFolder / cLibraryName).string() + " is missing");
    return;
  }
  try {
    FLibrary.emplace(*path);
  } catch (const platform::EDynamicLibraryError& e) {
    FErrorCode = TErrorCode::ecBadDLL;
    AddMessage(std::string("The report library does not load: ") + e.what());
    return;
  }
  const std::size_t before = FMessages.size();
  platform::BindEntry(*FLibrary, "AssignStaticValues", FEntries->FAssignStaticValues, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "CreatePipelines", FEntries->FCreatePipelines, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "GetReport", FEntries->FGetReport, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "SetOptions", FEntries->FSetOptions, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "GetPictureDimensions", FEntries->FGetPictureDimensions, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "CreateConstFile", FEntries->FCreateConstFile, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "GetModuleList", FEntries->FGetModuleList, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "SetMasterReportID", FEntries->FSetMasterReportID, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "ArchiveToPdf", FEntries->FArchiveToPdf, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "PrintGetLastErrorText", FEntries->FGetLastErrorText, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "PrintFreeMemory", FEntries->FFreeMemory, FMessages, cWhat);
  FReady = FMessages.size() == before;
  if (!FReady) FErrorCode = TErrorCode::ecBadDLL;
}

std::unique_ptr<TPrintDLL> TPrintDLL::ForProgram() {
  return std::make_unique<TPrintDLL>(platform::TProgramPaths::Current().LibraryFolder());
}

TPrintDLL::~TPrintDLL() = default;

TStaticDataContainer& TPrintDLL::StaticData() {
  if (!FStaticData) FStaticData = std::make_unique<TStaticDataContainer>(this);
  return *FStaticData;
}

TPipeDataContainer& TPrintDLL::PipeData() {
  if (!FPipeData) FPipeData = std::make_unique<TPipeDataContainer>(this);
  return *FPipeData;
}

TOptionList& TPrintDLL::Options() {
  if (!FOptionList) FOptionList = std::make_unique<TOptionList>();
  return *FOptionList;
}

std::string TPrintDLL::TakeText(char* aText) const {
  platform::TLibraryMemory<TPrintFreeMemory> owner{FEntries->FFreeMemory, aText};
  return aText != nullptr ? std::string(aText) : std::string();
}

int TPrintDLL::Checked(const char* aEntry, int aResult) {
  if (aResult == prOk) return aResult;
  char* text = nullptr;
  std::string reason = FEntries->FGetLastErrorText(&text) == prOk ? TakeText(text) : std::string();
  if (reason.empty()) reason = "result " + std::to_string(aResult);
  AddMessage(std::string("The report library failed in ") + aEntry + ": " + reason);
  return aResult;
}

int TPrintDLL::HandOver(const char* aEntry, TPrintTreeEntry aFunction, uniobject::TUniversalList* aTree) {
  if (aTree == nullptr) return prWrongOrder;
  if (!FReady) return prInternal;
  uniobject::TUniStreamBytes stream;
  if (!aTree->SaveTo_ExternMemoryStream(stream, false, "", 17)) {
    AddMessage(std::string("The report's data for ") + aEntry + " could not be written");
    return prInternal;
  }
  if (OnTree) OnTree(aEntry, stream);
  return Checked(aEntry, aFunction(stream.data(), stream.size()));
}

void TPrintDLL::SetMasterReportID(std::int32_t aMasterReportID) {
  if (FReady) FEntries->FSetMasterReportID(aMasterReportID);
}

int TPrintDLL::SetOptions() {
  std::unique_ptr<TOptionList> options = std::move(FOptionList);
  return HandOver("SetOptions", FEntries->FSetOptions, options ? &options->UniList() : nullptr);
}

int TPrintDLL::AssignStaticValues() {
  std::unique_ptr<TStaticDataContainer> data = std::move(FStaticData);
  return HandOver("AssignStaticValues", FEntries->FAssignStaticValues, data ? &data->UniList() : nullptr);
}

int TPrintDLL::CreatePipelines() {
  std::unique_ptr<TPipeDataContainer> data = std::move(FPipeData);
  return HandOver("CreatePipelines", FEntries->FCreatePipelines, data ? &data->UniList() : nullptr);
}

int TPrintDLL::GetReport(std::vector<std::uint8_t>& aStream) {
  aStream.clear();
  if (!FReady) return prInternal;
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  const int result = Checked("GetReport", FEntries->FGetReport(&data, &size));
  platform::TLibraryMemory<TPrintFreeMemory> owner{FEntries->FFreeMemory, data};
  if (result != prOk) return result;
  if (data == nullptr || size == 0) {
    AddMessage("The report library returned an empty report");
    return prInternal;
  }
  aStream.assign(data, data + size);
  return prOk;
}

int TPrintDLL::ArchiveToPdf(const std::vector<std::uint8_t>& aArchive, const std::string& aTitle,
                            std::vector<std::uint8_t>& aPdf) {
  aPdf.clear();
  if (!FReady) return prInternal;
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  const int result = Checked("ArchiveToPdf", FEntries->FArchiveToPdf(aArchive.data(), aArchive.size(),
                                                                     aTitle.c_str(), &data, &size));
  platform::TLibraryMemory<TPrintFreeMemory> owner{FEntries->FFreeMemory, data};
  if (result != prOk) return result;
  if (data == nullptr || size == 0) {
    AddMessage("The report library returned an empty PDF");
    return prInternal;
  }
  aPdf.assign(data, data + size);
  return prOk;
}

int TPrintDLL::GetPictureDimensions(const std::string& aModuleName, const std::string& aPictureName,
                                    std::int32_t& aHeight, std::int32_t& aWidth) {
  if (!FReady) return prInternal;
  std::int32_t height = 0;
  std::int32_t width = 0;
  const int result =
      FEntries->FGetPictureDimensions(aModuleName.c_str(), aPictureName.c_str(), &height, &width);
  if (result == prUnknownPicture) return result;  // an answer, not a failure
  if (Checked("GetPictureDimensions", result) != prOk) return result;
  aHeight = height;
  aWidth = width;
  return prOk;
}

int TPrintDLL::CreateConstFile(const std::string& aModuleName, const std::string& aFilePath) {
  if (!FReady) return prInternal;
  return Checked("CreateConstFile", FEntries->FCreateConstFile(aModuleName.c_str(), aFilePath.c_str()));
}

int TPrintDLL::GetModuleList(std::vector<std::string>& aModuleList) {
  if (!FReady) return prInternal;
  char* text = nullptr;
  const int result = Checked("GetModuleList", FEntries->FGetModuleList(&text));
  const std::string list = TakeText(text);
  if (result != prOk) return result;
  aModuleList.clear();
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t end = std::min(list.find('\n', start), list.size());
    if (end > start) aModuleList.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return prOk;
}

}  // namespace report
