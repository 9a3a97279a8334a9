#include "update/service_log.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "foundation/atomic_save.h"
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

std::vector<std::string> ReadLines(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  if (bytes.empty()) return {};
  if (bytes.back() == '\n') bytes.pop_back();
  return SplitLines(bytes);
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
  std::vector<std::string> lines = ReadLines(aFile);
  if (lines.size() > FMaxLines) lines.resize(FMaxLines);
  std::string text;
  for (const std::string& line : SplitLines(entry)) text += line + "\n";
  for (const std::string& line : lines) text += line + "\n";
  try {
    foundation::AtomicSaveFile(aFile, text, {.FNewFileMode = 0644});
  } catch (const std::exception&) {
    // A log that cannot be written must not stop the service.
  }
}

}  // namespace update
