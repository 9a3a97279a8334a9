// The client of the report library bin/lib/Print.so: loads it only from the program's lib/ folder,
// binds its entries by name and hands it the three trees of a report (print_data.h) in the calling
// order of print_library_abi.h, then takes back the report archive.
//
// Every entry's result is checked: a missing library or entry, a tree that cannot be written, a
// failed entry (with the library's own text) and an empty report archive each leave a readable line in
// Messages(), so the preview says why it has no pages instead of showing an empty or stale one. A
// client whose library is not ready calls nothing (the trees are still dropped after each step).
// Ownership: the client owns its containers from first use until the entry that consumes them.
// Threads: one report build at a time, on one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"
#include "report/content/print_data.h"
#include "report/content/print_library_abi.h"

namespace report {

enum class TErrorCode : std::uint8_t { ecFileNotFound, ecBadDLL, ecUnknown, ecNone };

class TPrintDLL {
 public:
  static constexpr const char* cLibraryName = "Print.so";

  // Loads aLibraryFolder/Print.so and binds every entry; IsReady() says whether all were found.
  explicit TPrintDLL(const std::filesystem::path& aLibraryFolder);
  // The same in the running program's lib/ folder.
  static std::unique_ptr<TPrintDLL> ForProgram();
  ~TPrintDLL();
  TPrintDLL(const TPrintDLL&) = delete;
  TPrintDLL& operator=(const TPrintDLL&) = delete;

  bool IsReady() const { return FReady; }
  TErrorCode ErrorCode() const { return FErrorCode; }
  // Every failure so far, in order; empty when the report went through.
  const std::vector<std::string>& Messages() const { return FMessages; }
  void AddMessage(std::string aMessage) { FMessages.push_back(std::move(aMessage)); }

  // Created on first use, dropped by the entry that consumes them.
  TStaticDataContainer& StaticData();
  TPipeDataContainer& PipeData();
  TOptionList& Options();

  void SetMasterReportID(std::int32_t aMasterReportID);
  // Each writes its tree, hands it over and drops it; the entry's result, or prWrongOrder when there
  // was no tree, prInternal when it could not be written or the library is not ready.
  int SetOptions();
  int AssignStaticValues();
  int CreatePipelines();
  // The report archive into aStream (emptied first); an empty archive is a failure.
  int GetReport(std::vector<std::uint8_t>& aStream);
  // 0 with both sizes (points) when module aModuleName has a picture component aPictureName.
  int GetPictureDimensions(const std::string& aModuleName, const std::string& aPictureName,
                           std::int32_t& aHeight, std::int32_t& aWidth);
  // The PDF of an archive GetReport gave (fonts embedded, pages vector); aTitle is the document's title.
  int ArchiveToPdf(const std::vector<std::uint8_t>& aArchive, const std::string& aTitle,
                   std::vector<std::uint8_t>& aPdf);
  int CreateConstFile(const std::string& aModuleName, const std::string& aFilePath);
  int GetModuleList(std::vector<std::string>& aModuleList);

  // Told each tree's stream before it is handed over (the readable dumps and the tests use it).
  std::function<void(const std::string& aEntry, const std::vector<std::uint8_t>& aStream)> OnTree;

 private:
  struct TEntries;
  int HandOver(const char* aEntry, TPrintTreeEntry aFunction, uniobject::TUniversalList* aTree);
  int Checked(const char* aEntry, int aResult);
  std::string TakeText(char* aText) const;

  TErrorCode FErrorCode = TErrorCode::ecNone;
  bool FReady = false;
  std::optional<platform::TDynamicLibrary> FLibrary;
  std::unique_ptr<TEntries> FEntries;
  std::unique_ptr<TStaticDataContainer> FStaticData;
  std::unique_ptr<TPipeDataContainer> FPipeData;
  std::unique_ptr<TOptionList> FOptionList;
  std::vector<std::string> FMessages;
};

}  // namespace report
