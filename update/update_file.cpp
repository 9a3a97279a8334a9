/*
 * Names file statuses for the log, counts the list's files by status and unpacks downloaded files.
 * The statuses drive the unpacking: it takes up files by status and leaves a final one on each, so
 * a second call passes over them and GetCount can tally the outcome.
 */
#include "update/update_file.h"

#include <algorithm>
#include <filesystem>

#include "update/zlib_handler.h"

namespace update {

std::string_view UpdateFileStatusName(TUpdateFileStatus aStatus) {
  // Indexed by the enum's numeric value, so the order must match TUpdateFileStatus:
  // fsDownload_Complete is 6 and finds "Download_Complete".
  static constexpr std::string_view names[] = {"NA",
                                               "Check_Active",
                                               "Check_UpToDate",
                                               "Check_NeedsUpdate",
                                               "Check_Error",
                                               "Download_Active",
                                               "Download_Complete",
                                               "Download_Error",
                                               "Install_Active",
                                               "Install_Complete",
                                               "Install_Error",
                                               "Install_ErrorUncompress"};
  const auto index = static_cast<std::size_t>(aStatus);
  // A value past the table, 12 or more, gives an empty name instead of a read out of bounds.
  return index < std::size(names) ? names[index] : std::string_view{};
}

std::string TUpdateFile::ToString() const {
  return std::string(UpdateFileStatusName(Status)) + "\t\t\t" + LocalFile;
}

int TUpdateFileList::GetCount(TUpdateFileStatus aStatus) const {
  // The braces pick the list overload; without them this would call itself endlessly.
  return GetCount({aStatus});
}

int TUpdateFileList::GetCount(std::initializer_list<TUpdateFileStatus> aStatuses) const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [&](const TUpdateFile& aFile) {
    // A status listed twice still counts a file once; an empty list gives 0.
    return std::find(aStatuses.begin(), aStatuses.end(), aFile.Status) != aStatuses.end();
  }));
}

bool TUpdateFileList::UnCompress(TZlibHandler& aPacker, const TLogLine& aLog) {
  bool allDone = true;
  for (TUpdateFile& file : FItems) {
    if (file.Status != TUpdateFileStatus::fsDownload_Complete &&
        file.Status != TUpdateFileStatus::fsInstall_Active)
      continue;
    // Equal paths mean nothing to unpack, and the removal below would delete the file itself.
    if (file.LocalFile == file.TempFile) continue;
    aPacker.SetInput(file.TempFile);
    aPacker.SetOutput(file.LocalFile);
    std::filesystem::path written;
    const TZlibResult result = aPacker.UnCompress(written);
    if (result == TZlibResult::zrOK) {
      file.Status = TUpdateFileStatus::fsInstall_Complete;
    } else {
      file.Status = TUpdateFileStatus::fsInstall_ErrorUncompress;
      if (aLog) aLog("\tUnCompress failed: " + std::string(ZlibResultText(result)) + ", " + file.LocalFile);
      // One failure does not stop the loop; the remaining files are still unpacked.
      allDone = false;
    }
    std::error_code ignored;
    std::filesystem::remove(file.TempFile, ignored);
  }
  return allDone;
}

}  // namespace update
