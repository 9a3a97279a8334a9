// The files of one update as they pass through check, download and install: where each comes from,
// where its packed download lies and where it belongs, and how far it got. The list unpacks the
// downloaded packed files into their final places.
// Thread safety: TUpdateFileList is not synchronised itself; whoever hands it between threads holds
// Monitor() while using it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace update {

class TZlibHandler;

enum class TUpdateFileStatus : std::uint8_t {
  fsNA,
  fsCheck_Active,
  fsCheck_UpToDate,
  fsCheck_NeedsUpdate,
  fsCheck_Error,
  fsDownload_Active,
  fsDownload_Complete,
  fsDownload_Error,
  fsInstall_Active,
  fsInstall_Complete,
  fsInstall_Error,
  fsInstall_ErrorUncompress,
};

// The status name without its "fs" prefix ("Download_Complete").
std::string_view UpdateFileStatusName(TUpdateFileStatus aStatus);

struct TUpdateFile {
  std::string RemoteURL;
  std::string LocalFile;  // the final path
  std::string TempFile;   // the packed file in the download folder
  TUpdateFileStatus Status = TUpdateFileStatus::fsNA;
  // The most bytes the download may have (the size the signed script gives, or the fixed limit of a
  // script or signature); negative: no limit.
  std::int64_t MaxBytes = -1;

  // The status name, three tabs and LocalFile: one line of the file-list log.
  std::string ToString() const;
};

// Receives the lines an operation logs (without line end).
using TLogLine = std::function<void(const std::string& aLine)>;

class TUpdateFileList {
 public:
  std::vector<TUpdateFile>& Items() { return FItems; }
  const std::vector<TUpdateFile>& Items() const { return FItems; }
  std::mutex& Monitor() { return FMonitor; }

  int GetCount(TUpdateFileStatus aStatus) const;
  int GetCount(std::initializer_list<TUpdateFileStatus> aStatuses) const;

  // Unpacks every downloaded packed file (status fsDownload_Complete or fsInstall_Active, LocalFile
  // other than TempFile) straight into its LocalFile, deleting TempFile in every case. The status
  // becomes fsInstall_Complete, or fsInstall_ErrorUncompress with a log line. True when no unpack
  // failed. The packer's Input and Output are changed.
  bool UnCompress(TZlibHandler& aPacker, const TLogLine& aLog = {});

 private:
  std::vector<TUpdateFile> FItems;
  std::mutex FMonitor;
};

}  // namespace update
