// The anchor design report of a design session made in one call, without a display: the report built
// through the program's report library, its page count, its PDF, and the readable dumps of the three
// trees it handed over. The command line and the tests use it; the preview builds through the same
// report class. Errors: none thrown by MakeAnchorReport (what failed is in Messages); SaveReportPdf
// throws foundation::EAtomicSaveError when the file cannot be written (an old file then stays whole).
// Threads: the session's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "report/anchor/anchor_report.h"

namespace report {

struct TAnchorReportOutput {
  std::vector<std::uint8_t> FArchive;  // empty when the report was not built
  std::vector<std::uint8_t> FPdf;      // empty unless asked for and the archive came back
  int FPageCount = 0;
  std::map<std::string, std::string> FTreeDumps;  // by entry: "SetOptions", "AssignStaticValues", …
  std::vector<std::string> FMessages;             // why there is no report; empty when there is one
  std::vector<std::string> FNotices;              // what the user should know of a report that was built
  bool Built() const { return !FArchive.empty() && FMessages.empty(); }
};

struct TAnchorReportRequest {
  std::filesystem::path FLibraryFolder;  // where Print.so is (the program's lib/)
  std::filesystem::path FDataFolder;     // the program's data/ (the maker's logos and disclaimer)
  bool FPdf = true;
  bool FTreeDumps = false;
  TReportPictureDrawer FPictureDrawer;  // may be empty
};

TAnchorReportOutput MakeAnchorReport(core::TDesignSession& aSession, const TAnchorReportRequest& aRequest);

// The number of pages a report archive holds as its header gives it; 0 for bytes that are no archive.
int ArchivePageCount(std::span<const std::uint8_t> aArchive);

// Writes aPdf to aFile through a temporary file beside it; a folder of aFile that does not exist is
// refused (foundation::EAtomicSaveError "... No such file or directory"), never created.
void SaveReportPdf(const std::filesystem::path& aFile, std::span<const std::uint8_t> aPdf);

}  // namespace report
