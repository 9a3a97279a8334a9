#include "update/service_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/file_descriptor.h"
#include "update/update_types.h"

namespace update {

namespace {

std::vector<std::string> SplitLines(std::string_view aText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = aText.find('\n', start);
    std::string_view line =
        aText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

std::string TwoDigits(int aValue) {
  return std::string(1, static_cast<char>('0' + aValue / 10 % 10)) + static_cast<char>('0' + aValue % 10);
}

}  // namespace

TServiceLog::TServiceLog(std::filesystem::path aLogDir, TClock aClock)
    : FLogDir(std::move(aLogDir)),
      FClock(aClock ? std::move(aClock) : [] { return std::chrono::system_clock::now(); }) {}

void TServiceLog::InitLogs() {
  std::error_code ignored;
  MakeFolders(FLogDir, 0755, ignored);
}

std::string TServiceLog::Now() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(FClock());
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900) + "-" + TwoDigits(local.tm_mon + 1) + "-" +
         TwoDigits(local.tm_mday) + " " + TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min) + ":" +
         TwoDigits(local.tm_sec);
}

void TServiceLog::LogLine(std::string_view aText) {
  const long threadId = ::syscall(SYS_gettid);
  // The time is taken under the lock, so the lines of the file stay in the order of their times.
  std::lock_guard lock(FLock);
  AddEntryLocked(EventLogPath(), Now() + ":\t(" + std::to_string(threadId) + ")\t" + std::string(aText));
}

void TServiceLog::LogError(std::string_view aText) {
  AddEntry(EventLogPath(), "--\n" + std::string(aText));
}

void TServiceLog::AddFileLogEntry(std::string_view aText) {
  AddEntry(FileListLogPath(), aText);
}

void TServiceLog::WriteFileListLog(const TUpdateFileList& aList, std::string_view aCaption) {
  std::lock_guard lock(FLock);
  const std::string rule(50, '-');
  std::string block = rule + "\n" + Now() + "\t(" + std::to_string(aList.Items().size()) + ")\t" +
                      std::string(aCaption) + "\n" + rule + "\n";
  for (const TUpdateFile& file : aList.Items()) block += "\t" + file.ToString() + "\n";
  AddEntryLocked(FileListLogPath(), block);
}

void TServiceLog::AddSecret(std::string aSecret) {
  std::lock_guard lock(FLock);
  if (!aSecret.empty()) FSecrets.push_back(std::move(aSecret));
}

TLogLine TServiceLog::AsLogLine() {
  return [this](const std::string& aLine) { LogLine(aLine); };
}

void TServiceLog::AddEntry(const std::filesystem::path& aFile, std::string_view aEntry) {
  std::lock_guard lock(FLock);
  AddEntryLocked(aFile, aEntry);
}

void TServiceLog::AddEntryLocked(const std::filesystem::path& aFile, std::string_view aEntry) {
  std::string entry(aEntry);
  for (const std::string& secret : FSecrets)
    for (auto at = entry.find(secret); at != std::string::npos; at = entry.find(secret, at + 3))
      entry.replace(at, secret.size(), "***");
  std::string text;
  for (const std::string& line : SplitLines(entry)) text += line + "\n";
  // A log that cannot be written must not stop the service: every failure below is skipped.
  struct stat info {};
  if (::lstat(aFile.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::size_t>(info.st_size) + text.size() > FMaxBytes) {
    std::filesystem::path older = aFile;
    older += ".1";
    ::rename(aFile.c_str(), older.c_str());
  }
  constexpr int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
  platform::TFileDescriptor file(::open(aFile.c_str(), flags, 0644));
  if (!file.Valid() && errno == ENOENT) {
    std::error_code ignored;
    std::filesystem::create_directories(aFile.parent_path(), ignored);
    file.Reset(::open(aFile.c_str(), flags, 0644));
  }
  if (!file.Valid()) return;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = ::write(file.Get(), text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace update
