#include "update/installer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"
#include "update/json_support.h"
#include "update/machine_values.h"
#include "update/service_log.h"
#include "update/signature.h"

namespace update {

namespace {

class TWriteLock {
 public:
  explicit TWriteLock(TKvProgramCollection& aPrograms) : FPrograms(aPrograms) { FPrograms.BeginWrite(); }
  ~TWriteLock() { FPrograms.EndWrite(); }
  TWriteLock(const TWriteLock&) = delete;
  TWriteLock& operator=(const TWriteLock&) = delete;

 private:
  TKvProgramCollection& FPrograms;
};

// The canonical form without a trailing separator, for comparing two paths.
std::filesystem::path Canonical(const std::filesystem::path& aPath) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::weakly_canonical(aPath, error).lexically_normal();
  if (error) return aPath.lexically_normal();
  if (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
  return path;
}

// Executables (ELF or script) keep their execute bits when new; other files do not get them.
mode_t NewFileMode(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  char magic[4] = {};
  in.read(magic, sizeof magic);
  const std::string_view head(magic, static_cast<std::size_t>(in.gcount()));
  return head.starts_with(
             "\x7F"
             "ELF") ||
                 head.starts_with("#!")
             ? 0755
             : 0644;
}

// ---- folder handles below the install root ----

using TFd = foundation::TFileDescriptor;

std::string ErrnoText() {
  return std::strerror(errno);
}

// A folder someone besides the service may change could receive a planted link, program, stage or
// journal: one owned by another user, or writable by others or by a group other than root's.
bool WritableByOthers(const struct stat& aInfo) {
  return (aInfo.st_mode & S_IWOTH) != 0 || ((aInfo.st_mode & S_IWGRP) != 0 && aInfo.st_gid != 0) ||
         (aInfo.st_uid != ::geteuid() && aInfo.st_uid != 0);
}

// An access ACL's entry that lets a named user or group write (the mode bits show only the mask,
// and a group root owns passes them): such a folder counts as one others may write.
bool AclLetsOthersWrite(int aFd) {
  std::uint8_t acl[4096];
  const ssize_t size = ::fgetxattr(aFd, "system.posix_acl_access", acl, sizeof acl);
  if (size < 0) return errno == ERANGE;  // no ACL (ENODATA, ENOTSUP), or one too large to judge
  constexpr std::size_t header = 4, entry = 8;
  constexpr std::uint16_t aclUser = 0x02, aclGroup = 0x08, aclWrite = 0x02;
  for (std::size_t at = header; at + entry <= static_cast<std::size_t>(size); at += entry) {
    const std::uint16_t tag = static_cast<std::uint16_t>(acl[at] | acl[at + 1] << 8);
    const std::uint16_t perm = static_cast<std::uint16_t>(acl[at + 2] | acl[at + 3] << 8);
    if ((tag == aclUser || tag == aclGroup) && (perm & aclWrite) != 0) return true;
  }
  return false;
}

bool WritableByOthers(int aFolder) {
  struct stat info {};
  return ::fstat(aFolder, &info) != 0 || WritableByOthers(info) || AclLetsOthersWrite(aFolder);
}

// The stage and its journal are the service's alone: its own, and nobody else may write them.
bool IsServiceOwn(int aFd, bool aFolder) {
  struct stat info {};
  return ::fstat(aFd, &info) == 0 && (aFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && !AclLetsOthersWrite(aFd);
}

// The install root itself; invalid (with a log line) when it cannot be opened or others may write it.
TFd OpenRoot(const std::filesystem::path& aRoot, TServiceLog* aLog) {
  TFd root(::open(aRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.Valid()) {
    if (aLog != nullptr)
      aLog->LogLine("\tInstall root cannot be opened: " + aRoot.string() + ", " + ErrnoText());
    return {};
  }
  if (WritableByOthers(root.Get())) {
    if (aLog != nullptr)
      aLog->LogError("Install root may be written by others (another user, a group or everyone), refused: " +
                     aRoot.string());
    return {};
  }
  return root;
}

// aTarget relative to aRoot, every component a plain name; nullopt when it leaves the root or is the
// root itself.
std::optional<std::vector<std::string>> RelativeParts(const std::filesystem::path& aRoot,
                                                      const std::filesystem::path& aTarget) {
  std::filesystem::path target = aTarget.lexically_normal();
  if (target.has_relative_path() && target.filename().empty()) target = target.parent_path();
  std::filesystem::path root = aRoot.lexically_normal();
  if (root.has_relative_path() && root.filename().empty()) root = root.parent_path();
  const std::filesystem::path relative = target.is_absolute() ? target.lexically_relative(root) : target;
  std::vector<std::string> parts;
  for (const auto& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
      return std::nullopt;
    parts.push_back(name);
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

std::string JoinParts(const std::vector<std::string>& aParts) {
  std::string joined;
  for (const std::string& part : aParts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

// Opens the folder holding aParts' last component, one component at a time from aRoot without
// following links; missing folders are made 0755 when aCreate. Invalid when a component is a link,
// not a folder, or may be written by others.
TFd OpenParent(int aRoot, const std::vector<std::string>& aParts, bool aCreate) {
  TFd current(::fcntl(aRoot, F_DUPFD_CLOEXEC, 0));
  for (std::size_t i = 0; current.Valid() && i + 1 < aParts.size(); ++i) {
    const char* name = aParts[i].c_str();
    int next = ::openat(current.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && aCreate) {
      const bool made = ::mkdirat(current.Get(), name, 0755) == 0;
      if (!made && errno != EEXIST) return {};
      next = ::openat(current.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // mkdirat applies the umask (the unit's is 077): every user must reach the installed files.
      if (made && next >= 0) ::fchmod(next, 0755);
    }
    current = TFd(next);
    if (current.Valid() && WritableByOthers(current.Get())) return {};
  }
  return current;
}

// Copies aSource into a new file aName of aFolder (never through a link), with aMode, synced.
bool CopyInto(const std::filesystem::path& aSource, int aFolder, const std::string& aName, mode_t aMode) {
  TFd in(::open(aSource.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!in.Valid()) return false;
  ::unlinkat(aFolder, aName.c_str(), 0);
  TFd out(::openat(aFolder, aName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, aMode));
  if (!out.Valid()) return false;
  std::string buffer(1 << 16, '\0');
  for (;;) {
    const ssize_t got =
        foundation::RetryOnSignal([&] { return ::read(in.Get(), buffer.data(), buffer.size()); });
    if (got < 0) return false;
    if (got == 0) break;
    if (foundation::WriteAll(out.Get(), std::string_view(buffer.data(), static_cast<std::size_t>(got))) != 0)
      return false;
  }
  // The mode is set explicitly: the file must not depend on the process's umask.
  return ::fchmod(out.Get(), aMode) == 0 && ::fsync(out.Get()) == 0;
}

// Removes aName of aFolder with everything below it, never following a link (a link is removed
// itself). True when it is gone.
bool RemoveTreeAt(int aFolder, const std::string& aName) {
  TFd folder(::openat(aFolder, aName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.Valid()) {
    if (errno == ENOENT) return true;
    if (errno == ENOTDIR || errno == ELOOP) return ::unlinkat(aFolder, aName.c_str(), 0) == 0;
    return false;
  }
  std::vector<std::pair<std::string, bool>> children;
  if (DIR* listing = ::fdopendir(::fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0)); listing != nullptr) {
    while (const dirent* child = ::readdir(listing)) {
      const std::string name = child->d_name;
      if (name == "." || name == "..") continue;
      struct stat info {};
      const bool isFolder =
          ::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
      children.emplace_back(name, isFolder);
    }
    ::closedir(listing);
  }
  for (const auto& [name, isFolder] : children)
    if (isFolder)
      RemoveTreeAt(folder.Get(), name);
    else
      ::unlinkat(folder.Get(), name.c_str(), 0);
  return ::unlinkat(aFolder, aName.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Deletes a file (aFolder false) or a folder with its content below the root; a path through a
// link or outside the root is left alone. True when it is gone.
bool DeleteBelow(int aRoot, const std::vector<std::string>& aParts, bool aFolder) {
  const TFd parent = OpenParent(aRoot, aParts, false);
  if (!parent.Valid()) return errno == ENOENT;
  const std::string& name = aParts.back();
  if (aFolder) return RemoveTreeAt(parent.Get(), name);
  struct stat info {};
  if (::fstatat(parent.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode)) return false;
  return ::unlinkat(parent.Get(), name.c_str(), 0) == 0;
}

// ---- the journal ----

struct TJournal {
  struct TFileEntry {
    TFileVersion Version;
    std::string Sha256;  // of the file, as the accepted signed script gives it
    std::string Staged;
    std::vector<std::string> Target;
  };
  struct TDeleteEntry {
    bool Folder = false;
    std::vector<std::string> Target;
  };
  std::vector<TFileEntry> Files;
  std::vector<TDeleteEntry> Deletes;
};

constexpr const char* JournalHeader = "dovetta-install-journal 2";
constexpr std::size_t MaxJournalSize = 16u << 20;
constexpr const char* JournalName = "journal";
constexpr const char* JournalTemporary = "journal.tmp";

std::string JournalText(const TJournal& aJournal) {
  std::string text = std::string(JournalHeader) + "\n";
  for (const auto& file : aJournal.Files)
    text += "file " + FileVersionToString(file.Version) + " " + file.Sha256 + " " + file.Staged + " " +
            JoinParts(file.Target) + "\n";
  for (const auto& entry : aJournal.Deletes)
    text += std::string(entry.Folder ? "delete-dir " : "delete-file ") + JoinParts(entry.Target) + "\n";
  return text + "end\n";
}

std::optional<TJournal> ParseJournal(const std::string& aText) {
  TJournal journal;
  std::istringstream in(aText);
  std::string line;
  if (!std::getline(in, line) || line != JournalHeader) return std::nullopt;
  auto parts = [](const std::string& aPath) -> std::optional<std::vector<std::string>> {
    return RelativeParts("/", std::filesystem::path(aPath));
  };
  while (std::getline(in, line)) {
    if (line == "end") return journal;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string kind = line.substr(0, space);
    std::string rest = line.substr(space + 1);
    if (kind == "file") {
      std::string fields[3];
      for (std::string& field : fields) {
        const std::size_t next = rest.find(' ');
        if (next == std::string::npos) return std::nullopt;
        field = rest.substr(0, next);
        rest.erase(0, next + 1);
      }
      const auto version = ParseFileVersion(fields[0]);
      const std::string& digest = fields[1];
      const std::string& staged = fields[2];
      const auto target = parts(rest);
      const bool hex =
          digest.size() == 64 && digest.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
      if (!version || !hex || staged.empty() || staged.find('/') != std::string::npos || !target)
        return std::nullopt;
      journal.Files.push_back({*version, digest, staged, *target});
    } else if (kind == "delete-file" || kind == "delete-dir") {
      const auto target = parts(rest);
      if (!target) return std::nullopt;
      journal.Deletes.push_back({kind == "delete-dir", *target});
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no "end": written only in part
}

bool WriteJournal(int aStage, const TJournal& aJournal) {
  const std::string text = JournalText(aJournal);
  ::unlinkat(aStage, JournalTemporary, 0);
  {
    TFd out(::openat(aStage, JournalTemporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.Valid()) return false;
    if (foundation::WriteAll(out.Get(), text) != 0 || ::fsync(out.Get()) != 0) return false;
  }
  return ::renameat(aStage, JournalTemporary, aStage, JournalName) == 0 && ::fsync(aStage) == 0;
}

std::optional<std::string> ReadJournal(int aStage) {
  TFd in(::openat(aStage, JournalName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in.Valid() || !IsServiceOwn(in.Get(), false)) return std::nullopt;
  std::string text;
  // A failed read ends the text where it stopped: a journal without its end is not carried out.
  if (foundation::ReadToEnd(in.Get(), text, MaxJournalSize).FTooLarge) return std::nullopt;
  return text;
}

void LogTo(TServiceLog* aLog, const std::string& aLine) {
  if (aLog != nullptr) aLog->LogLine(aLine);
}

// What the service committed: the SHA-256 of the journal it wrote, kept in its data folder, which
// only the service's account may write. Whoever else could write the install root (the account an
// earlier version ran the service as owned it) may leave a stage and a journal naming its own files
// with their own digests; a journal is carried out only when it is the one this record names.
constexpr const char* JournalRecordName = "install-journal.sha256";

bool WriteJournalRecord(const std::filesystem::path& aFolder, const std::string& aJournalText) {
  std::error_code error;
  MakeFolders(aFolder, 0755, error);
  return json::SaveRegularFile(aFolder, JournalRecordName, Sha256Hex(aJournalText) + "\n", 0600);
}

// True when aJournalText is the journal the record names, the record a file of the service's own
// that nobody else may write and that has no second name.
bool JournalRecorded(const std::filesystem::path& aFolder, const std::string& aJournalText) {
  struct stat info {};
  const auto record = json::ReadRegularFile(aFolder / JournalRecordName, 128, &info);
  if (!record || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
      info.st_nlink != 1)
    return false;
  std::string digest = *record;
  while (!digest.empty() && (digest.back() == '\n' || digest.back() == '\r')) digest.pop_back();
  return SameSha256(digest, Sha256Hex(aJournalText));
}

void DropJournalRecord(const std::filesystem::path& aFolder) {
  std::error_code error;
  std::filesystem::remove(aFolder / JournalRecordName, error);
}

// That a committed install has switched. Its journal goes before its stage does, so a stage whose
// removal failed (or a service stopped in between) is left without a journal, like one whose
// install never switched; this record, written before the journal goes and dropped only once the
// stage is gone, tells the two apart at the next start, and keeps that start from carrying out
// the journal a second time.
constexpr const char* SwitchRecordName = "install-switched";

bool WriteSwitchRecord(const std::filesystem::path& aFolder) {
  std::error_code error;
  MakeFolders(aFolder, 0755, error);
  return json::SaveRegularFile(aFolder, SwitchRecordName, "switched\n", 0600);
}

// True when the record is there, a file of the service's own that nobody else may write.
bool SwitchRecorded(const std::filesystem::path& aFolder) {
  struct stat info {};
  return json::ReadRegularFile(aFolder / SwitchRecordName, 128, &info) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_nlink == 1;
}

// True when the record is gone: one left behind would speak for the next install's stage.
bool DropSwitchRecord(const std::filesystem::path& aFolder) {
  std::error_code error;
  std::filesystem::remove(aFolder / SwitchRecordName, error);
  return !error;
}

// Carries out a committed journal (see the header comment); true when every step is done.
bool ApplyJournal(const std::filesystem::path& aRootPath, int aRoot, int aStage, const TJournal& aJournal,
                  TServiceLog* aLog) {
  bool complete = true;
  std::size_t switched = 0;
  for (const auto& file : aJournal.Files) {
    struct stat info {};
    if (::fstatat(aStage, file.Staged.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      // Only the content the accepted script names goes in, whoever may have touched the stage.
      const auto digest = S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                              ? Sha256FileHex(aRootPath / InstallStageFolderName / file.Staged)
                              : std::nullopt;
      if (!digest || !SameSha256(*digest, file.Sha256)) {
        LogTo(aLog,
              "\tStaged file differs from the setup script, not put in place: " + JoinParts(file.Target));
        complete = false;
        continue;
      }
      const TFd parent = OpenParent(aRoot, file.Target, true);
      if (!parent.Valid() ||
          ::renameat(aStage, file.Staged.c_str(), parent.Get(), file.Target.back().c_str()) != 0) {
        LogTo(aLog,
              "\tCannot put in place (a link or a folder others may write?): " + JoinParts(file.Target));
        complete = false;
        continue;
      }
      ::fsync(parent.Get());
    }
    if (InstallHooks().AfterSwitchedFile) InstallHooks().AfterSwitchedFile(++switched);
  }
  // A file without a version (0.0.0.0) stays unlisted, so the default compare mode keeps comparing
  // its checksum instead of finding two equal zero versions.
  TVersionsFile versions(aRootPath);
  for (const auto& file : aJournal.Files) {
    const std::filesystem::path relative = JoinParts(file.Target);
    if (file.Version == TFileVersion{})
      versions.Remove(relative);
    else
      versions.Set(relative, file.Version);
  }
  for (const auto& entry : aJournal.Deletes) {
    if (!entry.Folder) versions.Remove(JoinParts(entry.Target));
    if (!DeleteBelow(aRoot, entry.Target, entry.Folder))
      LogTo(aLog, "\tNot deleted: " + JoinParts(entry.Target));
  }
  if (!versions.Save()) complete = false;
  return complete;
}

// Removes the stage (aStage, below aRoot) of an install that has switched, in full or in part: the
// switch recorded first, then the journal and the stage, the records last. True when it is gone.
// When the switch cannot be recorded the journal stays with the stage, so that the next start
// still knows the install switched (carrying it out again changes nothing it has not changed).
bool DropSwitchedStage(int aRoot, TFd& aStage, const std::filesystem::path& aRecordFolder,
                       TServiceLog* aLog) {
  if (!WriteSwitchRecord(aRecordFolder)) {
    LogTo(aLog, "\tCannot record the switch, the stage stays with its journal: " + ErrnoText());
    return false;
  }
  ::unlinkat(aStage.Get(), JournalName, 0);
  aStage.Reset();
  if (!RemoveTreeAt(aRoot, InstallStageFolderName)) {
    LogTo(aLog, "\tCannot remove the stage of an install that switched: " + ErrnoText());
    return false;
  }
  DropJournalRecord(aRecordFolder);
  return DropSwitchRecord(aRecordFolder);
}

// Finishes (journal) or throws away (no journal) the stage below aRoot; true when it is gone.
// aRecordFolder holds the record of the journal the service committed and of its switch.
bool SettleStage(const std::filesystem::path& aRootPath, int aRoot,
                 const std::filesystem::path& aRecordFolder, TServiceLog* aLog) {
  TFd stage(::openat(aRoot, InstallStageFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!stage.Valid()) {
    const bool gone = errno == ENOENT || RemoveTreeAt(aRoot, InstallStageFolderName);
    DropJournalRecord(aRecordFolder);
    return DropSwitchRecord(aRecordFolder) && gone;
  }
  bool complete = true;
  bool switched = false;
  if (!IsServiceOwn(stage.Get(), true)) {
    if (aLog != nullptr)
      aLog->LogError("Install stage not the service's own, thrown away unused: " + aRootPath.string());
  } else if (SwitchRecorded(aRecordFolder)) {
    LogTo(aLog, "\tRemoving the stage of an install that switched");
    switched = true;
  } else if (const auto text = ReadJournal(stage.Get())) {
    if (!JournalRecorded(aRecordFolder, *text)) {
      if (aLog != nullptr)
        aLog->LogError(
            "Install journal not the one this service committed, the stage is thrown away unused: " +
            aRootPath.string());
    } else if (const auto journal = ParseJournal(*text)) {
      LogTo(aLog, "\tFinishing an interrupted install");
      complete = ApplyJournal(aRootPath, aRoot, stage.Get(), *journal, aLog);
      switched = true;
    } else {
      LogTo(aLog, "\tInstall journal unreadable, the stage is thrown away");
    }
  } else {
    LogTo(aLog, "\tThrowing away the stage of an install that never switched");
  }
  // A journal that cannot be carried out in full is not tried again: it would refuse every later
  // release. What it switched stays; the next check compares the files and fetches the rest.
  if (!complete && aLog != nullptr)
    aLog->LogError("An interrupted install could not be finished; its stage is thrown away: " +
                   aRootPath.string());
  if (switched) return DropSwitchedStage(aRoot, stage, aRecordFolder, aLog) && complete;
  ::unlinkat(stage.Get(), JournalName, 0);
  stage.Reset();
  DropJournalRecord(aRecordFolder);
  return DropSwitchRecord(aRecordFolder) && RemoveTreeAt(aRoot, InstallStageFolderName);
}

// Unpacks aPacked to a private temporary beside it and answers its path (empty on failure).
// aSize: the size the signed script gives the unpacked file; a header that claims more is refused
// before a byte is unpacked, and no more than that is ever written.
std::filesystem::path UnpackBeside(TZlibHandler& aPacker, const std::string& aPacked, std::int64_t aSize,
                                   TZlibResult& aResult) {
  const std::filesystem::path temporary = aPacked + ".unpacked";
  std::error_code error;
  std::filesystem::remove(temporary, error);
  aPacker.SetMaxUnpackedSize(aSize >= 0 ? aSize : TZlibHandler::DefaultMaxUnpackedSize);
  aPacker.SetInput(aPacked);
  aPacker.SetOutput(temporary);
  std::filesystem::path written;
  aResult = aPacker.UnCompress(written);
  if (aResult == TZlibResult::zrOK) return temporary;
  std::filesystem::remove(temporary, error);
  return {};
}

void AddModules(TFileCheck& aCheck, TStructInfoItem& aEntry, std::vector<TExecModuleItem*>& aModules) {
  if (aEntry.ExecModule() == nullptr) return;
  const TKvProgramCollection& programs = aCheck.Programs();
  const TFile* file = aEntry.FileInfo();
  for (TExecModuleItem& action : aEntry.ExecModule()->Items) {
    ReplacePlaceholder(action, "%PROGRAMS%", programs.Programs);
    ReplacePlaceholder(action, "%IPADDRESS%", programs.IPAddress);
    ReplacePlaceholder(action, "%MAINURL%", programs.MergedItems.MainURL);
    ReplacePlaceholder(action, "%URL%", aEntry.URL);
    ReplacePlaceholder(action, "%DOWNLOADED%", file != nullptr && file->ToDownload ? "1" : "0");
    ReplacePlaceholder(action, "%ISFILE%", file != nullptr ? "1" : "0");
    if (aEntry.Inst() != nullptr) {
      const std::filesystem::path target = aEntry.Inst()->Target;
      if (file != nullptr) {
        action.FilePath = target.parent_path().string() + "/";
        action.FileName = target.filename().string();
      } else {
        action.FilePath = UrlPathDelimiter(aEntry.Inst()->Target, true);
        action.FileName.clear();
      }
    }
    aModules.push_back(&action);
  }
}

void AddFolderModules(TFileCheck& aCheck, TStructInfoCollection& aItems,
                      std::vector<TExecModuleItem*>& aModules) {
  for (std::size_t i = aItems.Count(); i-- > 0;) {
    TStructInfoItem& entry = aItems.GetItem(i);
    AddModules(aCheck, entry, aModules);
    if (entry.IsDirectory() && entry.Dir() != nullptr) AddFolderModules(aCheck, entry.Dir()->Items, aModules);
  }
}

}  // namespace

bool PackedDigestMatches(const std::string& aPacked, const TFile& aFile) {
  TZlibHandler packer;
  TZlibResult result = TZlibResult::zrOK;
  const std::filesystem::path unpacked = UnpackBeside(packer, aPacked, aFile.Size, result);
  if (unpacked.empty()) return false;
  const auto digest = Sha256FileHex(unpacked);
  std::error_code error;
  std::filesystem::remove(unpacked, error);
  return digest && SameSha256(*digest, aFile.SHA256);
}

namespace {

// The delete list as journal entries, each logged; entries outside the root are left out.
std::vector<TJournal::TDeleteEntry> ObsoleteEntries(TFileCheck& aCheck) {
  std::vector<TJournal::TDeleteEntry> entries;
  const std::filesystem::path root = Canonical(aCheck.InstallRoot());
  for (const auto& item : aCheck.Programs().DeleteList.Items()) {
    const auto parts = RelativeParts(aCheck.InstallRoot(), item->Path);
    if (!parts || !IsBeneathRoot(root, item->Path) || Canonical(item->Path) == root) {
      aCheck.Log("\tOutside the install root, not deleted: " + item->Path);
      continue;
    }
    switch (item->Typ) {
      case TKvDeleteMeItemType::dmSelfRegFile:
        aCheck.Log("\tUnregister and delete file " + item->Path);
        aCheck.Log("\tUnregistration skipped: no library code runs inside the service");
        entries.push_back({false, *parts});
        break;
      case TKvDeleteMeItemType::dmFile:
        aCheck.Log("\tDelete file " + item->Path);
        entries.push_back({false, *parts});
        break;
      case TKvDeleteMeItemType::dmDirectory:
        aCheck.Log("\tDelete directory " + item->Path);
        entries.push_back({true, *parts});
        break;
    }
  }
  return entries;
}

}  // namespace

std::filesystem::path HandOverPath(const std::filesystem::path& aTarget) {
  return aTarget.parent_path() / ("." + aTarget.filename().string() + ".new");
}

std::filesystem::path PlaceHandOver(const std::filesystem::path& aInstallRoot,
                                    const std::filesystem::path& aSource,
                                    const std::filesystem::path& aTarget, TServiceLog* aLog) {
  const auto parts = RelativeParts(aInstallRoot, aTarget);
  if (!parts || !IsBeneathRoot(aInstallRoot, aTarget)) {
    LogTo(aLog, "\tOutside the install root: " + aTarget.string());
    return {};
  }
  const TFd root = OpenRoot(aInstallRoot, aLog);
  const TFd parent = root.Valid() ? OpenParent(root.Get(), *parts, false) : TFd();
  const std::string name = HandOverPath(parts->back()).string();
  // Written whole under another name and renamed to its own: whoever waits for the hand-over (the
  // updater's path unit) never takes half a file.
  const std::string partial = name + ".part";
  if (!parent.Valid() || !CopyInto(aSource, parent.Get(), partial, 0755) ||
      ::renameat(parent.Get(), partial.c_str(), parent.Get(), name.c_str()) != 0) {
    if (parent.Valid()) ::unlinkat(parent.Get(), partial.c_str(), 0);
    LogTo(aLog, "\tCannot hand over (a link or a folder others may write?): " + aTarget.string());
    return {};
  }
  ::fsync(parent.Get());
  return HandOverPath(aTarget);
}

bool SwitchHandOver(const std::filesystem::path& aInstallRoot, const std::filesystem::path& aTarget) {
  const auto parts = RelativeParts(aInstallRoot, aTarget);
  if (!parts) return false;
  const TFd root = OpenRoot(aInstallRoot, nullptr);
  const TFd parent = root.Valid() ? OpenParent(root.Get(), *parts, false) : TFd();
  if (!parent.Valid()) return false;
  const std::string name = HandOverPath(parts->back()).string();
  if (::renameat(parent.Get(), name.c_str(), parent.Get(), parts->back().c_str()) == 0) {
    ::fsync(parent.Get());
    return true;
  }
  const int failure = errno;
  ::unlinkat(parent.Get(), name.c_str(), 0);  // nobody waits for a hand-over that cannot be put in place
  errno = failure;
  return false;
}

TInstallHooks& InstallHooks() {
  static TInstallHooks hooks;
  return hooks;
}

bool InstallRootSafe(const std::filesystem::path& aInstallRoot, TServiceLog* aLog) {
  return OpenRoot(aInstallRoot, aLog).Valid();
}

bool RecoverInterruptedInstall(const std::filesystem::path& aInstallRoot,
                               const std::filesystem::path& aRecordFolder, TServiceLog* aLog) {
  const TFd root = OpenRoot(aInstallRoot, aLog);
  return root.Valid() && SettleStage(aInstallRoot, root.Get(), aRecordFolder, aLog);
}

namespace {

// One install: its root, the stage beside the release and the journal of what the stage holds.
struct TInstallRun {
  TFileCheck& Check;
  std::vector<TUpdateFile>& Files;
  std::filesystem::path RootPath;
  std::filesystem::path RecordFolder;  // the record of the committed journal
  TFd Root;
  TFd Stage;
  TJournal Journal;

  // Throws the stage away with everything in it.
  void DropStage() {
    Stage.Reset();
    RemoveTreeAt(Root.Get(), InstallStageFolderName);
  }
};

// Opens the root and makes an empty stage in it.
bool OpenStage(TInstallRun& aRun) {
  TServiceLog* const log = aRun.Check.Env().Log;
  aRun.Root = OpenRoot(aRun.RootPath, log);
  if (!aRun.Root.Valid()) return false;
  // An install an earlier run left behind is finished (or thrown away) before anything else.
  if (!SettleStage(aRun.RootPath, aRun.Root.Get(), aRun.RecordFolder, log)) {
    aRun.Check.Log("\tAn interrupted install cannot be finished; nothing installed");
    return false;
  }
  if (::mkdirat(aRun.Root.Get(), InstallStageFolderName, 0700) != 0) {
    aRun.Check.Log("\tCannot make the install stage: " + ErrnoText());
    return false;
  }
  aRun.Stage.Reset(
      ::openat(aRun.Root.Get(), InstallStageFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (aRun.Stage.Valid()) return true;
  aRun.DropStage();
  return false;
}

// The service's or the tray client's executable is put in place by the updater later: here it is
// only checked and noted in aMetaData. False when it is not the file the signed script names.
bool NoteForUpdater(TInstallRun& aRun, const TStructInfoItem& aEntry, const std::string& aTarget,
                    bool aService, TInstallMetaData& aMetaData) {
  const std::string& packed = aEntry.Inst()->SourceFile;
  // The updater runs this file later: it must already be the one the signed script names.
  if (!PackedDigestMatches(packed, *aEntry.FileInfo())) {
    aRun.Check.Log("\tSHA-256 differs from the setup script: " + aTarget);
    std::error_code error;
    std::filesystem::remove(packed, error);
    aRun.Files.push_back({aEntry.URL, aTarget, packed, TUpdateFileStatus::fsInstall_Error});
    return false;
  }
  (aService ? aMetaData.ServiceNeedsUpdate : aMetaData.ClientNeedsUpdate) = true;
  (aService ? aMetaData.ServiceTempPathPacked : aMetaData.ClientTempPathPacked) = packed;
  (aService ? aMetaData.ServiceDestPath : aMetaData.ClientDestPath) = aTarget;
  aRun.Check.Log(aService ? "\tServiceNeedsUpdate" : "\tClientNeedsUpdate");
  return true;
}

// Unpacks one file, checks it against the signed script and copies it into the stage as the
// journal's next file. False when it is refused; its record in aRun.Files says so.
bool StageFile(TInstallRun& aRun, TZlibHandler& aPacker, const TStructInfoItem& aEntry,
               const std::string& aTarget) {
  const std::string& packed = aEntry.Inst()->SourceFile;
  TUpdateFile record{aEntry.URL, aEntry.Inst()->Target, packed, TUpdateFileStatus::fsInstall_Error};
  const auto refuse = [&](const std::string& aLine, TUpdateFileStatus aStatus) {
    aRun.Check.Log(aLine);
    record.Status = aStatus;
    aRun.Files.push_back(record);
    return false;
  };
  std::error_code error;
  const auto parts = RelativeParts(aRun.RootPath, aTarget);
  if (!parts || !IsBeneathRoot(aRun.RootPath, aTarget) || aTarget.find('\n') != std::string::npos)
    return refuse("\tOutside the install root: " + aTarget, TUpdateFileStatus::fsInstall_Error);
  if (!std::filesystem::is_regular_file(packed, error))
    return refuse("\tInstallDownload Error: STG_E_FILENOTFOUND, " + aTarget,
                  TUpdateFileStatus::fsInstall_Error);
  TZlibResult unpackResult = TZlibResult::zrOK;
  const std::filesystem::path unpacked = UnpackBeside(aPacker, packed, aEntry.FileInfo()->Size, unpackResult);
  if (unpacked.empty()) {
    std::filesystem::remove(packed, error);  // damaged: the next check downloads it again
    return refuse("\tTKvProgramCollection.InstallDownload: Uncompress failed, " + packed,
                  TUpdateFileStatus::fsInstall_ErrorUncompress);
  }
  const auto digest = Sha256FileHex(unpacked);
  if (!digest || !SameSha256(*digest, aEntry.FileInfo()->SHA256)) {
    std::filesystem::remove(unpacked, error);
    std::filesystem::remove(packed, error);  // not what the script names: never used again
    return refuse("\tSHA-256 differs from the setup script: " + aTarget, TUpdateFileStatus::fsInstall_Error);
  }
  const std::string staged = "f" + std::to_string(aRun.Journal.Files.size());
  const bool copied = CopyInto(unpacked, aRun.Stage.Get(), staged, NewFileMode(unpacked));
  std::filesystem::remove(unpacked, error);
  if (!copied)
    return refuse("\tCannot stage " + aTarget + ": " + ErrnoText(), TUpdateFileStatus::fsInstall_Error);
  const TFile& file = *aEntry.FileInfo();
  aRun.Journal.Files.push_back({{file.MajorNumber, file.MinorNumber, file.ReleaseNumber, file.BuildNumber},
                                file.SHA256,
                                staged,
                                *parts});
  record.Status = TUpdateFileStatus::fsDownload_Complete;  // checked; in place after the switch
  aRun.Files.push_back(record);
  aRun.Check.Programs().KvCount.IncFilesDone();
  if (InstallHooks().AfterStagedFile) InstallHooks().AfterStagedFile(aRun.Journal.Files.size());
  return true;
}

// 1. Checks every file and stages it; nothing in the release changes yet. False when a file was
// refused.
bool StageRelease(TInstallRun& aRun, const std::string& aServicePath, const std::string& aClientPath,
                  TInstallMetaData& aMetaData, const std::atomic<bool>& aStop) {
  TZlibHandler packer;
  bool verified = true;
  const auto& files = aRun.Check.InstallFiles;
  for (std::size_t i = 0; i < files.size() && !aStop; ++i) {
    aRun.Check.CurrentIndex = static_cast<int>(i);
    const TStructInfoItem& entry = *files[i];
    const std::string target = LongPathName(entry.Inst()->Target);
    const bool service = target == aServicePath, client = target == aClientPath;
    const bool taken = service || client ? NoteForUpdater(aRun, entry, target, service, aMetaData)
                                         : StageFile(aRun, packer, entry, target);
    verified = verified && taken;
  }
  return verified;
}

// 2. Every target folder must be reachable without a link before the journal commits the release.
bool CommitJournal(TInstallRun& aRun) {
  for (const auto& file : aRun.Journal.Files) {
    if (OpenParent(aRun.Root.Get(), file.Target, true).Valid()) continue;
    aRun.Check.Log("\tRefused (a link or a folder others may write): " + JoinParts(file.Target));
    for (TUpdateFile& record : aRun.Files) record.Status = TUpdateFileStatus::fsInstall_Error;
    aRun.DropStage();
    aRun.Check.Log("\tNothing installed: the old release stays");
    return false;
  }
  // The record first: a journal without it is never carried out, a record without a journal is
  // dropped with the stage.
  if (!WriteJournalRecord(aRun.RecordFolder, JournalText(aRun.Journal)) ||
      !WriteJournal(aRun.Stage.Get(), aRun.Journal)) {
    aRun.Check.Log("\tCannot write the install journal: " + ErrnoText());
    aRun.DropStage();
    DropJournalRecord(aRun.RecordFolder);
    return false;
  }
  return true;
}

// 3. Committed: switches the staged files in, writes the versions, deletes the obsolete entries and
// drops the stage with its journal. True when all of it is done (a stage that cannot be removed
// stays for the next start, which finds the switch recorded).
bool SwitchRelease(TInstallRun& aRun) {
  const bool complete =
      ApplyJournal(aRun.RootPath, aRun.Root.Get(), aRun.Stage.Get(), aRun.Journal, aRun.Check.Env().Log);
  if (complete) DropSwitchedStage(aRun.Root.Get(), aRun.Stage, aRun.RecordFolder, aRun.Check.Env().Log);
  std::error_code error;
  for (TUpdateFile& record : aRun.Files) {
    if (record.Status != TUpdateFileStatus::fsDownload_Complete) continue;
    record.Status = complete ? TUpdateFileStatus::fsInstall_Complete : TUpdateFileStatus::fsInstall_Error;
    if (complete) std::filesystem::remove(record.TempFile, error);
  }
  return complete;
}

}  // namespace

bool InstallRelease(TFileCheck& aCheck, const std::string& aServicePath, std::vector<TUpdateFile>& aFiles,
                    TInstallMetaData& aMetaData, const std::atomic<bool>& aStop) {
  const std::string servicePath = LongPathName(aServicePath);
  const std::string clientPath = LongPathName(GetClientExePath(aCheck.Env().Config));
  aCheck.Log("\tUpdateServicePath = " + servicePath);
  aCheck.Log("\tUpdateClientPath = " + clientPath);
  TWriteLock lock(aCheck.Programs());
  TInstallRun run{aCheck, aFiles, aCheck.InstallRoot(), aCheck.Env().Config.DataDir(), {}, {}, {}};
  if (!OpenStage(run)) return false;
  const bool verified = StageRelease(run, servicePath, clientPath, aMetaData, aStop);
  if (aStop || !verified) {
    run.DropStage();
    aCheck.Log("\tNothing installed: the old release stays");
    return false;
  }
  aCheck.Log("+TKvProgramCollection.DeleteAllObsoleteFiles");
  run.Journal.Deletes = ObsoleteEntries(aCheck);
  aCheck.Log("-TKvProgramCollection.DeleteAllObsoleteFiles");
  if (InstallHooks().BeforeSwitch) InstallHooks().BeforeSwitch();
  if (!CommitJournal(run)) return false;
  const bool complete = SwitchRelease(run);
  aCheck.Programs().Clear();
  return complete;
}

bool PrepareModules(TFileCheck& aCheck, std::vector<TExecModuleItem*>& aModules) {
  aModules.clear();
  auto& merged = aCheck.Programs().MergedItems;
  for (std::size_t i = merged.Count(); i-- > 0;) {
    TStructInfoItem& entry = merged.GetItem(i);
    AddModules(aCheck, entry, aModules);
    if (entry.Dir() != nullptr) AddFolderModules(aCheck, entry.Dir()->Items, aModules);
  }
  std::stable_sort(aModules.begin(), aModules.end(),
                   [](const TExecModuleItem* aLeft, const TExecModuleItem* aRight) {
                     return aLeft->Order < aRight->Order;
                   });
  return true;
}

void GetModuleParam(const TExecModuleItem& aAction, std::string& aText, int& aPosition) {
  aPosition = 0;
  if (aText.empty()) return;
  auto lower = [](std::string aValue) {
    for (char& c : aValue)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aValue;
  };
  const std::string wanted = lower(aText);
  for (const std::string& param : aAction.Param) {
    const std::size_t at = lower(param).find(wanted);
    if (at == std::string::npos) continue;
    aText = param;
    aPosition = static_cast<int>(at) + 1;
    return;
  }
}

// ---- TInstallManager ----

struct TInstallManager::TRun {
  std::vector<TUpdateFile> Files;
  TInstallMetaData MetaData;
};

TInstallManager::TInstallManager(TUpdateFileList& aFiles, TFileCheck& aCheck, std::string aServicePath,
                                 TSynchronize aSynchronize)
    : FFiles(aFiles),
      FCheck(aCheck),
      FServicePath(std::move(aServicePath)),
      FSynchronize(std::move(aSynchronize)) {}

TInstallManager::~TInstallManager() {
  ++*FGeneration;
  FreeThread();
}

int TInstallManager::FilesDone() const {
  return FBusy ? FCheck.Programs().KvCount.FilesDone() : 0;
}

int TInstallManager::FilesTotal() const {
  return FBusy ? FCheck.Programs().KvCount.FilesTotal() : 0;
}

void TInstallManager::Install() {
  if (FBusy) return;
  FCheck.Log("\tInstall " + std::string(50, '-'));
  FBusy = true;
  FreeThread();
  FCheck.Programs().BeginRead();
  FCheck.Programs().KvCount.SetFilesDone(0);
  FCheck.Programs().KvCount.SetFilesTotal(static_cast<int>(FCheck.InstallFiles.size()));
  FCheck.Programs().EndRead();
  FStop = false;
  FThread = std::thread(CarryRequester([this] { Execute(); }));
}

void TInstallManager::Cancel() {
  if (!FBusy) return;
  FBusy = false;
  FSuccess = false;
  ++*FGeneration;
  FreeThread();
}

void TInstallManager::FreeThread() {
  if (!FThread.joinable()) return;
  if (FThread.get_id() == std::this_thread::get_id()) {
    FThread.detach();
    return;
  }
  FStop = true;
  FThread.join();
}

void TInstallManager::Execute() {
  auto run = std::make_shared<TRun>();
  bool success = false;
  bool failed = false;
  std::string message;
  try {
    if (!KvCSInstall(*run)) {
      FCheck.Log("\tKvCSInstall: Failure");
    } else {
      FCheck.Log("\tKvCSInstall: Success");
      if (!ExecuteModules()) {
        FCheck.Log("\tExecuteModules: Failure");
      } else {
        FCheck.Log("\tExecuteModules: Success");
        if (!run->MetaData.ClientNeedsUpdate && !run->MetaData.ServiceNeedsUpdate)
          DeleteTempDownloadDir(FCheck.Env().Paths);
        success = true;
      }
    }
  } catch (const std::exception& error) {
    failed = true;
    message = error.what();
  }
  if (FStop) return;
  auto finish = [this, run, success, failed, message, token = FGeneration, generation = FGeneration->load()] {
    if (generation != *token) return;
    FBusy = false;
    if (failed) {
      FCheck.Log("\tThread terminated: Error");
      if (FCheck.Env().Log != nullptr) FCheck.Env().Log->LogError(message);
      if (OnError) OnError();
      return;
    }
    FCheck.Log("\tThread terminated: No Errors");
    FMetaData = run->MetaData;
    FSuccess = success;
    {
      std::lock_guard lock(FFiles.Monitor());
      FFiles.Items() = std::move(run->Files);
    }
    if (OnDone) OnDone();
  };
  if (FSynchronize)
    FSynchronize(finish);
  else
    finish();
}

bool TInstallManager::KvCSInstall(TRun& aRun) {
  return InstallRelease(FCheck, FServicePath, aRun.Files, aRun.MetaData, FStop) && !FStop;
}

bool TInstallManager::ExecuteModules() {
  FCheck.Log("+TInstallManager.TInstallThread.ExecuteModules");
  struct TExit {
    const TFileCheck& Check;
    ~TExit() { Check.Log("-TInstallManager.TInstallThread.ExecuteModules"); }
  } exitLine{FCheck};
  if (!ModulesEnabled(FCheck.Env().Config)) {
    FCheck.Log("\tNoModules Override");
    return true;
  }
  TWriteLock lock(FCheck.Programs());
  std::vector<TExecModuleItem*> modules;
  if (!PrepareModules(FCheck, modules)) {
    FCheck.Log("\tPrepareModules failed");
    return false;
  }
  bool result = true;
  const int last = static_cast<int>(modules.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const TExecModuleItem& action = *modules[static_cast<std::size_t>(i)];
    const std::string what = std::to_string(i) + "/" + std::to_string(last) + " ";
    const std::string where = " (" + action.FilePath + action.FileName + ")";
    if (action.Name == "RegCOMServer") {
      // Registering a library would run downloaded code inside the service: there is no such step.
      FCheck.Log("\t" + what + "Skipped: " + action.Name + where);
    } else {
      FCheck.Log("\tExecuteModule " + what + "Error: " + action.Name + where + ", 0 unknown action");
      result = false;
    }
  }
  return result;
}

}  // namespace update
