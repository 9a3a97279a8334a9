/*
 * Turns the records the update programs share into JSON and back, and holds the folder, process
 * and address helpers they use. A loader first puts its record back to the defaults, parses into a
 * separate copy and takes that copy over only when all its checks pass, so the caller gets either
 * the whole record or the defaults. Loading from and saving to the data folder go through the same
 * text forms. Action times are kept as day numbers, on which the expiry and end-of-installation
 * tests work. Folders are made by walking down open handles, and programs are found by walking
 * /proc.
 */
#include "update/update_types.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "foundation/file_descriptor.h"
#include "update/date_time.h"
#include "update/json_support.h"
#include "update/service_log.h"
#include "update/update_settings.h"

namespace update {

namespace {

// The trailing separator lets callers append a file name by plain string joining.
std::string Folder(const std::filesystem::path& aPath) {
  std::string text = aPath.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 names stay as they are.
std::string Lower(std::string_view aText) {
  std::string text(aText);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

// Passing the allocator makes the value copy the text, so it stays valid after aText is gone. The
// explicit length keeps embedded zero bytes.
rapidjson::Value Text(std::string_view aText, rapidjson::Document& aDocument) {
  return rapidjson::Value(aText.data(), static_cast<rapidjson::SizeType>(aText.size()),
                          aDocument.GetAllocator());
}

// A missing member is no failure and leaves the item reset, so a state text without that action
// still loads. A member that is no object returns false, which makes TUpdateState::LoadFromJson
// drop the whole text.
bool ReadItem(const rapidjson::Value& aObject, const char* aName, TUpdateStateItem& aItem) {
  aItem.Reset();
  const auto member = aObject.FindMember(aName);
  if (member == aObject.MemberEnd()) return true;
  if (!member->value.IsObject()) return false;
  return json::ReadDouble(member->value, "StartTime", aItem.StartTime) &&
         json::ReadDouble(member->value, "EndTime", aItem.EndTime) &&
         json::ReadBool(member->value, "Error", aItem.Error);
}

rapidjson::Value ItemValue(const TUpdateStateItem& aItem, rapidjson::Document& aDocument) {
  rapidjson::Value item(rapidjson::kObjectType);
  item.AddMember("StartTime", aItem.StartTime, aDocument.GetAllocator());
  item.AddMember("EndTime", aItem.EndTime, aDocument.GetAllocator());
  item.AddMember("Error", aItem.Error, aDocument.GetAllocator());
  return item;
}

// The file name of the executable of process aPid, or empty.
std::string ExecutableName(const std::string& aPid) {
  std::error_code ec;
  const auto target = std::filesystem::read_symlink("/proc/" + aPid + "/exe", ec);
  if (!ec) return target.filename().string();
  // The exe link can't be read for every process, for instance those of other users. The command
  // line then stands in: its arguments are separated by zero bytes, so the first piece is the
  // program as it was called. If that is empty too, so is the name.
  std::ifstream cmdline("/proc/" + aPid + "/cmdline", std::ios::binary);
  std::string first;
  std::getline(cmdline, first, '\0');
  return std::filesystem::path(first).filename().string();
}

}  // namespace

void TUpdatePaths::Init(const TUpdateConfig& aConfig, std::string_view aIPAddress) {
  fIPAddress = std::string(aIPAddress);
  ProgramFilesCustomerDir = Folder(aConfig.InstallDir());
  ProgramFilesUpdateDir = ProgramFilesCustomerDir;
  TempDownloadDir = Folder(aConfig.DownloadDir());
  LogDir = Folder(aConfig.LogDir());
  CommonAppDataUpdateDir = Folder(aConfig.DataDir());
  MachineDir = Folder(aConfig.MachineDir());
  RuntimeDir = Folder(aConfig.RuntimeDir());
}

std::string TUpdatePaths::ServerPath(std::string_view aFileName) const {
  return "http://" + fIPAddress + "/" + std::string(aFileName);
}

void TUpdateJob::Reset(const TUpdateConfig& aConfig) {
  IPAddress = aConfig.FServerAddress;
  Programs = std::string(DefaultPrograms);
}

bool IsUpdateJobJson(std::string_view aJson) {
  const auto document = json::ParseObject(aJson);
  if (!document) return false;
  for (const char* name : {"IPAddress", "Programs"}) {
    const auto member = document->FindMember(name);
    if (member != document->MemberEnd() && !member->value.IsString()) return false;
  }
  return true;
}

// The copy starts from the defaults just set, so a member missing from the text keeps its default
// while the others are taken. One member of the wrong type discards both.
void TUpdateJob::LoadFromJson(std::string_view aJson, const TUpdateConfig& aConfig) {
  Reset(aConfig);
  const auto document = json::ParseObject(aJson);
  TUpdateJob read = *this;
  auto take = [&](const char* aName, std::string& aValue) {
    const auto member = document->FindMember(aName);
    if (member == document->MemberEnd()) return true;
    if (!member->value.IsString()) return false;
    aValue.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
  };
  // The test of document must stay first, because take dereferences it.
  if (document && take("IPAddress", read.IPAddress) && take("Programs", read.Programs)) *this = read;
}

std::string TUpdateJob::SaveToJson(bool aIndent) const {
  rapidjson::Document document(rapidjson::kObjectType);
  document.AddMember("IPAddress", Text(IPAddress, document), document.GetAllocator());
  document.AddMember("Programs", Text(Programs, document), document.GetAllocator());
  return json::Render(document, aIndent);
}

TUpdateJob LoadUpdateJob(const TUpdateConfig& aConfig) {
  TUpdateJob job;
  job.Reset(aConfig);
  if (const auto text = json::ReadText(aConfig.DataDir() / UpdateJobFileName))
    job.LoadFromJson(*text, aConfig);
  return job;
}

bool SaveUpdateJob(const TUpdateConfig& aConfig, const TUpdateJob& aJob) {
  // SaveFile takes a document rather than text, hence the way through the compact form. Mode 0644
  // lets other users' programs read the file but not write it.
  const auto document = json::ParseObject(aJob.SaveToJson(false));
  return document && json::SaveFile(aConfig.DataDir() / UpdateJobFileName, *document, 0644);
}

// Clearing the end time and error flag first keeps a previous run's result from counting as the
// result of this one.
void TUpdateStateItem::Start(TTimePoint aNow) {
  Reset();
  StartTime = ToDateTime(aNow);
}

// StartTime stays, so IsStarted remains true after the end and IsExpired goes on counting from the
// start.
void TUpdateStateItem::Finish(bool aSuccess, TTimePoint aNow) {
  EndTime = ToDateTime(aNow);
  Error = !aSuccess;
}

// An action started Monday 10:00 and finished at 11:00 expires after Tuesday 22:00, counted from
// the start. An item without a start time whose end was an error never expires.
bool TUpdateStateItem::IsExpired(TTimePoint aNow) const {
  if (IsStarted()) return IsOlderThan36Hours(StartTime, aNow);
  if (IsFinished()) return IsOlderThan36Hours(EndTime, aNow);
  return false;
}

void TUpdateState::LoadFromJson(std::string_view aJson) {
  Reset();
  const auto document = json::ParseObject(aJson);
  TUpdateState read;
  if (document && ReadItem(*document, "fFileCheck", read.fFileCheck) &&
      ReadItem(*document, "fDownload", read.fDownload) && ReadItem(*document, "fInstall", read.fInstall) &&
      ReadItem(*document, "fServiceReplacement", read.fServiceReplacement) &&
      json::ReadBool(*document, "fCanDownload", read.fCanDownload) &&
      json::ReadBool(*document, "fCanInstall", read.fCanInstall))
    *this = read;
}

std::string TUpdateState::SaveToJson(bool aIndent) const {
  rapidjson::Document document(rapidjson::kObjectType);
  auto& allocator = document.GetAllocator();
  document.AddMember("fFileCheck", ItemValue(fFileCheck, document), allocator);
  document.AddMember("fDownload", ItemValue(fDownload, document), allocator);
  document.AddMember("fInstall", ItemValue(fInstall, document), allocator);
  document.AddMember("fServiceReplacement", ItemValue(fServiceReplacement, document), allocator);
  document.AddMember("fCanDownload", fCanDownload, allocator);
  document.AddMember("fCanInstall", fCanInstall, allocator);
  return json::Render(document, aIndent);
}

// The copy must be taken before Reset, which clears every member. The two permission flags go back
// to false as well.
void TUpdateState::ResetActions() {
  const TUpdateStateItem replacement = fServiceReplacement;
  Reset();
  fServiceReplacement = replacement;
}

std::optional<bool> InstallEndedSince(const TUpdateState& aState, TTimePoint aAsked) {
  // Date-time numbers are days; the service stamps its times after the request arrived, on the same
  // clock. A second's allowance covers the rounding of the stored number.
  const double since = ToDateTime(aAsked) - 1.0 / 86400;
  // The installation's own record is looked at first, so its flag wins when both ends qualify. For
  // a request at 12:00:00, an end stamped 11:59:59.5 counts and one stamped 11:59:58 does not. An
  // end time of 0 means there was none.
  for (const TUpdateStateItem* item : {&aState.fInstall, &aState.fServiceReplacement})
    if (item->EndTime > 0 && item->EndTime >= since) return item->Error;
  return std::nullopt;
}

void TUpdateState::LoadFromFile(const TUpdateConfig& aConfig) {
  Reset();
  if (const auto text = json::ReadText(aConfig.DataDir() / StateFileName)) LoadFromJson(*text);
}

bool TUpdateState::SaveToFile(const TUpdateConfig& aConfig) const {
  const auto document = json::ParseObject(SaveToJson(false));
  return document && json::SaveFile(aConfig.DataDir() / StateFileName, *document, 0644);
}

void TUpdateProgress::LoadFromJson(std::string_view aJson) {
  Reset();
  const auto document = json::ParseObject(aJson);
  if (!document) return;
  TUpdateProgress read;
  int action = 0;
  // The range 0 to 5 is that of TUpdateStatus, usIdle to usErrorTransient, and guards the cast
  // below. A status added to the enumeration needs the upper limit raised, or records carrying it
  // load as the defaults.
  if (!json::ReadInt(*document, "CurrentAction", action) || action < 0 || action > 5 ||
      !json::ReadInt(*document, "FilesDone", read.FilesDone) ||
      !json::ReadInt(*document, "FilesTotal", read.FilesTotal))
    return;
  const auto done = document->FindMember("BytesDone");
  const auto total = document->FindMember("BytesTotal");
  auto int64 = [&](auto aMember, std::int64_t& aValue) {
    if (aMember == document->MemberEnd()) return true;
    // The comma makes the result true whatever was assigned; a byte count of 0 would otherwise
    // read as a failure. Fractions and numbers beyond 64 bits are refused.
    if (aMember->value.IsInt64()) return aValue = aMember->value.GetInt64(), true;
    return false;
  };
  if (!int64(done, read.BytesDone) || !int64(total, read.BytesTotal)) return;
  read.CurrentAction = static_cast<TUpdateStatus>(action);
  *this = read;
}

std::string TUpdateProgress::SaveToJson() const {
  rapidjson::Document document(rapidjson::kObjectType);
  auto& allocator = document.GetAllocator();
  document.AddMember("CurrentAction", static_cast<int>(CurrentAction), allocator);
  document.AddMember("FilesDone", FilesDone, allocator);
  document.AddMember("FilesTotal", FilesTotal, allocator);
  document.AddMember("BytesDone", BytesDone, allocator);
  document.AddMember("BytesTotal", BytesTotal, allocator);
  return json::Render(document, false);
}

// The overloads taking an error code keep this from throwing. A failure goes unreported, so part
// of the folder may remain.
void DeleteDirectory(const std::filesystem::path& aFolder) {
  std::error_code ignored;
  if (std::filesystem::is_directory(aFolder, ignored)) std::filesystem::remove_all(aFolder, ignored);
}

void DeleteTempDownloadDir(const TUpdatePaths& aPaths) {
  DeleteDirectory(aPaths.TempDownloadDir);
}

// One hook for the whole process, handed out by reference so that a test can assign it. It is
// empty until then, which is why MakeFolders checks it before calling.
std::function<void(const std::filesystem::path&)>& AfterFolderMade() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

// Holds a handle to the folder reached so far and opens or makes the next name relative to it. An
// empty path returns false with aError left clear.
bool MakeFolders(const std::filesystem::path& aFolder, mode_t aMode, std::error_code& aError) {
  aError.clear();
  if (aFolder.empty()) return false;
  const auto fail = [&aError](int aErrno) {
    aError = std::error_code(aErrno, std::generic_category());
    return false;
  };
  constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  foundation::TFileDescriptor current(::open(aFolder.is_absolute() ? "/" : ".", folderFlags));
  if (!current.Valid()) return fail(errno);
  std::filesystem::path reached = aFolder.is_absolute() ? aFolder.root_path() : std::filesystem::path();
  std::vector<std::string> names;
  // A trailing slash yields an empty last part. Dropping it and "." keeps the last entry the real
  // leaf, the one that gets aMode: "/a/b/" gives "a" and "b".
  for (const auto& part : aFolder.relative_path())
    if (const std::string name = part.string(); !name.empty() && name != ".") names.push_back(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    reached /= name;
    // A missing parent is a way through for everyone (0755), whatever the leaf keeps to itself: a
    // private leaf mode on a parent such as var/ would close its other folders to the tray clients.
    const mode_t mode = i + 1 == names.size() ? aMode : 0755;
    int next = ::openat(current.Get(), name.c_str(), folderFlags);
    if (next < 0 && errno == ENOENT) {
      const bool made = ::mkdirat(current.Get(), name.c_str(), mode) == 0;
      // EEXIST means someone else made the folder after the open above failed. It is then used as
      // it is: made is false, so neither the hook runs nor its mode changes.
      if (!made && errno != EEXIST) return fail(errno);
      if (made && AfterFolderMade()) AfterFolderMade()(reached);
      next = ::openat(current.Get(), name.c_str(), folderFlags | O_NOFOLLOW);
      // mkdirat applies the umask; the folder gets the mode asked for, no more and no less, set on
      // the folder just made and still the service's own.
      struct stat info {};
      if (next >= 0 && made && ::fstat(next, &info) == 0 && info.st_uid == ::geteuid()) ::fchmod(next, mode);
    }
    // errno still belongs to the last openat here, since fstat and fchmod run only when that
    // succeeded. ELOOP, a link that was refused or links in a circle, is reported as "not a
    // directory".
    if (next < 0) return fail(errno == ELOOP ? ENOTDIR : errno);
    current = foundation::TFileDescriptor(next);
  }
  return true;
}

bool ForceDir(const std::filesystem::path& aFolder, TServiceLog* aLog) {
  std::error_code ec;
  if (std::filesystem::is_directory(aFolder, ec)) return true;
  // This clears the error left by the check above. Its result is not used, because the folder is
  // looked for again afterwards and counts as present whoever made it.
  MakeFolders(aFolder, 0755, ec);
  const bool exists = std::filesystem::is_directory(aFolder);
  if (ec && aLog != nullptr) {
    if (!exists) aLog->LogLine("\tDirectory doesn't exist and couldn't be created: " + aFolder.string());
    aLog->LogError(ec.message());
  }
  return exists;
}

bool IsOlderThan36Hours(double aDateTime, TTimePoint aNow) {
  const auto time = FromDateTime(aDateTime);
  // A time that is no date at all counts as long ago.
  return !time || aNow - *time > std::chrono::seconds(129600);
}

std::string LongPathName(const std::string& aPath) {
  std::error_code ec;
  const auto full = std::filesystem::weakly_canonical(aPath, ec);
  return ec ? aPath : full.string();
}

pid_t FindProcessIdByExeName(std::string_view aExeName) {
  const std::string wanted = Lower(aExeName);
  pid_t found = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Process folders in /proc have purely numeric names; the check passes over entries such as
    // "self" and keeps stol from meeting text.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (Lower(ExecutableName(name)) == wanted) found = static_cast<pid_t>(std::stol(name));
  }
  return found;
}

bool ProcessExists(pid_t aProcessId) {
  // Signal 0 sends nothing and only tests whether the process can be signalled. EPERM means that
  // it exists but belongs to another user. The test for above 0 matters because kill takes 0 and
  // negative numbers as process groups, and 0 is also how FindProcessIdByExeName says "none".
  return aProcessId > 0 && (::kill(aProcessId, 0) == 0 || errno == EPERM);
}

bool IsProgramRunning(const std::string& aPath) {
  // Links are resolved first because /proc also names the real executable rather than the link.
  // Only file names are compared, so a program of the same name in another folder counts as
  // running.
  const std::string name = std::filesystem::path(LongPathName(aPath)).filename().string();
  return ProcessExists(FindProcessIdByExeName(name));
}

std::string GetClientExePath(const TUpdateConfig& aConfig) {
  return ClientExePath(aConfig).string();
}

std::string GetUpdaterExePath(const TUpdateConfig& aConfig) {
  return (aConfig.InstallDir() / "bin" / "FenwaUpdateUpdater").string();
}

// An empty address stays empty even when a slash is asked for. Removal takes one slash only, so
// "a//" becomes "a/".
std::string UrlPathDelimiter(std::string_view aUrl, bool aAdd) {
  std::string url(aUrl);
  if (url.empty()) return url;
  if (aAdd && url.back() != '/') url += '/';
  if (!aAdd && url.back() == '/') url.pop_back();
  return url;
}

bool IsFullUrl(std::string_view aUrl) {
  const auto scheme = aUrl.find("://");
  return scheme != std::string_view::npos && scheme >= 1 && scheme < aUrl.find('/');
}

bool StartsWithSlash(std::string_view aText) {
  return !aText.empty() && aText.front() == '/';
}

std::string FileStatusToString(TUpdateFileStatus aStatus) {
  if (aStatus == TUpdateFileStatus::fsInstall_ErrorUncompress) return {};
  return std::string(UpdateFileStatusName(aStatus));
}

std::string UpdateErrorToString(TUpdateError aError) {
  switch (aError) {
    case TUpdateError::ueNone:
      return "No Error";
    case TUpdateError::ueUnknown:
      return "Unknown Error";
    case TUpdateError::ueNoInternetConnection:
      return "No Internet Connection";
    case TUpdateError::ueBITSUnavailabe:
      return "BITS Unavailabe";
    case TUpdateError::ueBITSVersion:
      return "Wrong BITS Version";
    case TUpdateError::ueProxyAuthRequired:
      return "Proxy Auth Required";
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return {};
}

}  // namespace update
