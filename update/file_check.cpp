#include "update/file_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "update/installer.h"
#include "update/service_lock.h"
#include "update/service_log.h"
#include "update/update_error.h"
#include "update/versions_file.h"

namespace update {

namespace {

// Signed, so that it adds to the signed size totals without mixing in an unsigned operand. It is
// added to PSize wherever packed bytes are totalled.
constexpr std::int64_t HeaderBytes = static_cast<std::int64_t>(TZPackedFileInfo::HeaderSize);

// Folds only A to Z, whatever the locale, and compares bytes as unsigned so that bytes above 127
// sort after ASCII. When one text begins the other, the shorter sorts first: "Readme" against
// "README2" is equal over six characters and gives -1. The merged tree is ordered by this
// function, so changing it changes where entries are found and inserted.
int CompareText(std::string_view aLeft, std::string_view aRight) {
  auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  const std::size_t common = std::min(aLeft.size(), aRight.size());
  for (std::size_t i = 0; i < common; ++i)
    if (lower(aLeft[i]) != lower(aRight[i])) return lower(aLeft[i]) < lower(aRight[i]) ? -1 : 1;
  return aLeft.size() == aRight.size() ? 0 : aLeft.size() < aRight.size() ? -1 : 1;
}

// An empty path becomes "/", the top of the file system, which is why ReduceMainItem turns away an
// empty install root before calling this.
std::string WithSlash(std::string aPath) {
  if (aPath.empty() || aPath.back() != '/') aPath += '/';
  return aPath;
}

// Local smaller: 1, local greater: -1 (first difference decides).
int CompareNumbers(const TFileVersion& aLocal, const TFileVersion& aOther) {
  for (std::size_t i = 0; i < aLocal.size(); ++i)
    if (aLocal[i] != aOther[i]) return aLocal[i] < aOther[i] ? 1 : -1;
  return 0;
}

// The most significant number must come first, because CompareNumbers stops at the first
// difference.
TFileVersion VersionOf(const TFile& aFile) {
  return {aFile.MajorNumber, aFile.MinorNumber, aFile.ReleaseNumber, aFile.BuildNumber};
}

// The attributes belong to the tree entry, not to the file record, so they are reached through
// FParent. A record without a parent counts as writable.
bool ReadOnlyBit(const TFile& aFile) {
  return aFile.FParent != nullptr && (aFile.FParent->Attr & 0x01) != 0;
}

// Lets MergeItem add an action shared by several scripts once. Order has to match too, so the same
// command at two places in the sequence stays two actions.
bool SameAction(const TExecModuleItem& aLeft, const TExecModuleItem& aRight) {
  if (CompareText(aLeft.Name, aRight.Name) != 0 || aLeft.Order != aRight.Order ||
      CompareText(aLeft.Path, aRight.Path) != 0)
    return false;
  for (std::size_t i = 0; i < aLeft.Param.size(); ++i)
    if (CompareText(aLeft.Param[i], aRight.Param[i]) != 0) return false;
  return true;
}

bool HasAction(const TStructInfoItem& aEntry, std::string_view aName) {
  if (aEntry.ExecModule() == nullptr) return false;
  return std::any_of(aEntry.ExecModule()->Items.begin(), aEntry.ExecModule()->Items.end(),
                     [&](const TExecModuleItem& aAction) { return CompareText(aAction.Name, aName) == 0; });
}

// An entry with actions stays in the tree even when its file needs no fetching; ReduceFile and
// CollectFolder both ask this before deleting an entry.
bool HasActions(const TStructInfoItem& aEntry) {
  return aEntry.ExecModule() != nullptr && !aEntry.ExecModule()->Items.empty();
}

// Keeps a TInst that is already there, so running Reduce again overwrites its paths rather than
// replacing the object.
void EnsureInst(TStructInfoItem& aEntry) {
  if (aEntry.Inst() == nullptr) aEntry.SetInst(std::make_unique<TInst>());
}

// A child URL: empty -> parent + name; absolute -> itself; "/..." -> parent + URL; else root + URL.
std::string ChildUrl(const std::string& aUrl, const std::string& aName, const std::string& aRootUrl,
                     const std::string& aParentUrl) {
  if (aUrl.empty()) return aParentUrl + aName;
  if (IsFullUrl(aUrl)) return aUrl;
  if (StartsWithSlash(aUrl)) return aParentUrl + aUrl;
  return aRootUrl + aUrl;
}

}  // namespace

// S_OK and E_FAIL have no case of their own, so the E_FAIL that VerifyDownload returns after an
// exception reads "UNKNOWN".
std::string HResultName(HResult aResult) {
  switch (aResult) {
    case E_POINTER:
      return "E_POINTER";
    case E_INVALID_INDEX:
      return "E_INVALID_INDEX";
    case STG_E_INVALIDPOINTER:
      return "STG_E_INVALIDPOINTER";
    case STG_E_INVALIDPARAMETER:
      return "STG_E_INVALIDPARAMETER";
    case STG_E_FILENOTFOUND:
      return "STG_E_FILENOTFOUND";
    case STG_E_ACCESSDENIED:
      return "STG_E_ACCESSDENIED";
    case STG_E_INVALIDHEADER:
      return "STG_E_INVALIDHEADER";
    case STG_E_SEEKERROR:
      return "STG_E_SEEKERROR";
    case STG_E_READFAULT:
      return "STG_E_READFAULT";
    case STG_E_INVALIDFUNCTION:
      return "STG_E_INVALIDFUNCTION";
    case STG_E_INCOMPLETE:
      return "STG_E_INCOMPLETE";
    case TRUST_E_BAD_DIGEST:
      return "TRUST_E_BAD_DIGEST";
    default:
      return "UNKNOWN";
  }
}

bool CheckOSDep(const TOSDep& aDep, const TOSVersion& aSystem) {
  // A dependency that names neither platform family fits any system; the versions and compare
  // modes are then ignored.
  if (!aDep.Win9x && !aDep.WinNT) return true;
  const bool nine = aSystem.PlatformId == 1 && aDep.Win9x;
  const bool nt = aSystem.PlatformId == 2 && aDep.WinNT;
  // From here on exactly one of the two is true, because PlatformId cannot be 1 and 2 at once.
  // That lets nine alone choose between the two sets of version fields below.
  if (!nine && !nt) return false;
  const std::uint32_t required[] = {nine ? aDep.Win9xMajorVersion : aDep.WinNTMajorVersion,
                                    nine ? aDep.Win9xMinorVersion : aDep.WinNTMinorVersion,
                                    nine ? aDep.Win9xBuildVersion : aDep.WinNTBuildVersion};
  const std::uint32_t system[] = {aSystem.Major, aSystem.Minor, aSystem.Build};
  int order = 0;  // system older 1, newer -1
  for (int i = 0; i < 3 && order == 0; ++i)
    if (system[i] != required[i]) order = system[i] < required[i] ? 1 : -1;
  const std::int32_t mode = nine ? aDep.Win9xCompareMode : aDep.WinNTCompareMode;
  // The mode says how the system must stand to the required version: 2 or more older, 1 older or
  // equal, 0 equal, -1 newer or equal, below that newer. For a required 5.1 and a system 6.0,
  // order is -1, so modes -1 and -2 pass while 0, 1 and 2 fail.
  if (mode >= 2) return order == 1;
  if (mode == 1) return order >= 0;
  if (mode == 0) return order == 0;
  if (mode == -1) return order <= 0;
  return order == -1;
}

// Compares the paths after links are resolved, so a link inside the root that leads elsewhere
// counts as outside. The target need not exist yet: weakly_canonical resolves the part that does
// and appends the rest. A path that cannot be resolved counts as outside.
bool IsBeneathRoot(const std::filesystem::path& aRoot, const std::filesystem::path& aTarget) {
  std::error_code error;
  const auto linkStatus = std::filesystem::symlink_status(aTarget, error);
  // weakly_canonical would leave the name of a dangling link unresolved, and the target would seem
  // to lie in the root although a write through the link lands wherever it points.
  if (std::filesystem::is_symlink(linkStatus) && !std::filesystem::exists(aTarget, error)) return false;
  const auto root = std::filesystem::weakly_canonical(aRoot, error);
  if (error) return false;
  const auto target = std::filesystem::weakly_canonical(aTarget, error);
  if (error) return false;
  auto r = root.begin();
  auto t = target.begin();
  // Compared part by part, because a plain text prefix would accept "/opt/app2/x" for the root
  // "/opt/app". The empty part that a closing slash leaves on the root ends the loop. The root
  // itself passes as a target.
  for (; r != root.end() && !r->empty(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return true;
}

// Works on the text of the paths and does not look at the disk, so callers pair it with
// IsBeneathRoot, which follows links.
bool IsReservedInstallPath(const std::filesystem::path& aRoot, const std::filesystem::path& aTarget) {
  const std::filesystem::path relative =
      aTarget.lexically_normal().lexically_relative(aRoot.lexically_normal());
  bool first = true;
  for (const auto& part : relative) {
    // The stage and lock folder names are refused at any depth, while the versions file name is
    // refused only directly under the root. A release may therefore ship a file of that name in a
    // subfolder.
    if (part == InstallStageFolderName || part == ServiceLockFolderName) return true;
    if (first && part == VersionsFileName) return true;
    if (!part.empty()) first = false;
  }
  return false;
}

// Makes the folder if needed and returns true only when it belongs to the effective user and is
// closed to group and others. The result of MakeFolders is not read, since the lstat that follows
// decides.
bool ForcePrivateDir(const std::filesystem::path& aFolder) {
  std::error_code error;
  if (!std::filesystem::is_directory(aFolder, error)) {
    MakeFolders(aFolder, 0700, error);
  }
  struct stat info {};
  if (::lstat(aFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (info.st_uid != ::geteuid()) return false;
  // A folder that is too open is tightened rather than refused: 0755 & 0077 leaves 0055, so it is
  // set to 0700. It fails only if chmod does.
  if ((info.st_mode & 0077) != 0) return ::chmod(aFolder.c_str(), 0700) == 0;
  return true;
}

// aA stands in the local place: the result is 1 when aB has the higher version and -1 when aA has.
int CompareVersion(const TFile& aA, const TFile& aB) {
  return CompareNumbers(VersionOf(aA), VersionOf(aB));
}

// A positive result favours aB and a negative one aA. MergeItem keeps the stored record only on a
// negative result, so on a tie the later script wins.
int CompareFileRecords(const TFile& aA, const TFile& aB, TFileCompareMode aMode) {
  // A difference in attributes has no older or newer side, so this gives 0 or 1 and can never make
  // MergeItem keep the stored record.
  auto attributes = [&] {
    if (aA.FParent == nullptr || aB.FParent == nullptr) return 0;
    return ReadOnlyBit(aA) != ReadOnlyBit(aB) || aA.ExcludeAttr != aB.ExcludeAttr ? 1 : 0;
  };
  switch (aMode) {
    case TFileCompareMode::fcmDefault: {
      // Equal checksums settle it as the same content, even if the version numbers differ.
      if (aA.CRC == aB.CRC) return 0;
      const int version = CompareVersion(aA, aB);
      return version != 0 ? version : attributes();
    }
    case TFileCompareMode::fcmCheckSum:
      return aA.CRC != aB.CRC ? 1 : 0;
    case TFileCompareMode::fcmVersion:
      return CompareVersion(aA, aB);
    case TFileCompareMode::fcmDate: {
      // Compared as unsigned so that a value with its top bit set counts as the later one; as
      // signed numbers, 0x80000000 would come before 0x7FFFFFFF.
      const auto a = static_cast<std::uint32_t>(aA.Time), b = static_cast<std::uint32_t>(aB.Time);
      return a == b ? 0 : a < b ? 1 : -1;
    }
    case TFileCompareMode::fcmAttrib:
      return attributes();
    default:
      // fcmNone has no case here and ends up with 1, so the incoming record replaces the stored
      // one. In CompareLocalFile the same mode gives 0 and leaves the local file alone.
      return 1;
  }
}

TFileCheck::TFileCheck(TKvProgramCollection& aPrograms, TFileCheckEnv aEnv)
    : FPrograms(aPrograms), FEnv(std::move(aEnv)) {}

void TFileCheck::Log(const std::string& aLine) const {
  if (FEnv.Log != nullptr) FEnv.Log->LogLine(aLine);
}

// ---- merge ----

int TFileCheck::Merge() {
  // Starts from an empty tree, so nothing of an earlier merge remains. OptionalFiles points into
  // that tree and the totals describe it, so they are cleared with it.
  FPrograms.MergedItems.Clear();
  OptionalFiles.clear();
  MaxUnpackedSize = MaxPackedSize = MinPackedSize = MinUnpackedSize = 0;
  int merged = 0;
  try {
    for (std::size_t i = 0; i < FPrograms.Count(); ++i) {
      // Set before the work, so after an exception it still names the program whose script failed.
      CurrentIndex = static_cast<int>(i);
      TKvProgramItem& program = FPrograms.GetItem(i);
      // Overwritten on each pass: the last program reached decides the address that ReduceMainItem
      // builds its URLs from, even if its MainURL is empty.
      FPrograms.MergedItems.MainURL = program.Items.MainURL;
      MergeEntries(FPrograms.MergedItems, program.Items, i);
      // An exception ends the loop, so a result below FPrograms.Count() is how a caller sees a
      // failure. If the third of four scripts throws, the result is 2, and what was merged until
      // then stays in the tree.
      ++merged;
    }
  } catch (const std::exception& error) {
    if (FEnv.Log != nullptr) FEnv.Log->LogError(error.what());
  }
  return merged;
}

// Finds the place of each incoming entry in aMerged, inserts one if there is none, and leaves the
// fields to MergeItem, which calls back here for subfolders.
void TFileCheck::MergeEntries(TStructInfoCollection& aMerged, const TStructInfoCollection& aIncoming,
                              std::size_t aProgram) {
  // Within one script, two entries of a folder whose names differ only in case (or are the same)
  // would merge into one, and the last would win unseen: the script is refused.
  if (!aIncoming.IsMain()) {
    // Files and folders are checked together, so a file "Data" beside a folder "data" is refused
    // as well. The names are sorted in a copy because only neighbours are compared; the script's
    // own order is untouched. Main entries are left out, as they are matched by SpecialDir and not
    // by name.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < aIncoming.Count(); ++i) names.push_back(aIncoming.GetItem(i).Name);
    std::sort(names.begin(), names.end(),
              [](const std::string& aA, const std::string& aB) { return CompareText(aA, aB) < 0; });
    const auto twice = std::adjacent_find(
        names.begin(), names.end(),
        [](const std::string& aA, const std::string& aB) { return CompareText(aA, aB) == 0; });
    if (twice != names.end())
      throw EUpdateError(
          "A name listed twice in one folder of a script (or differing only in case), refused: " + *twice);
  }
  for (std::size_t i = 0; i < aIncoming.Count(); ++i) {
    const TStructInfoItem& incoming = aIncoming.GetItem(i);
    std::pair<std::size_t, bool> found;
    if (aMerged.IsMain())
      found = aMerged.Find([&](const TStructInfoItem& aEntry) {
        return CompareText(static_cast<const TMainStructInfoItem&>(aEntry).SpecialDir,
                           static_cast<const TMainStructInfoItem&>(incoming).SpecialDir);
      });
    else if (incoming.IsDirectory())
      found = aMerged.Find([&](const TStructInfoItem& aEntry) {
        // This function and the one for files describe a single order: folders first, then files,
        // each by CompareText. Here a stored file counts as greater than the folder sought; below,
        // a stored folder counts as less than the file sought. The two must agree, or Find would
        // give wrong places for Insert.
        return aEntry.IsDirectory() ? CompareText(aEntry.Name, incoming.Name) : 1;
      });
    else
      found = aMerged.Find([&](const TStructInfoItem& aEntry) {
        return aEntry.IsDirectory() ? -1 : CompareText(aEntry.Name, incoming.Name);
      });
    // Without a match, found.first is the place where the new entry keeps the collection in order.
    TStructInfoItem& merged = found.second ? aMerged.GetItem(found.first) : aMerged.Insert(found.first);
    MergeItem(merged, incoming, !found.second, aProgram);
  }
}

// The fields that describe the content move as one block or not at all, so that sizes, checksums,
// digest and version keep belonging to the same packed file. The flags below are combined in
// either case.
void MergeFile(TFile& aMerged, const TFile& aIncoming, bool aKeepOld, bool aNew) {
  if (!aKeepOld) {
    aMerged.PName = aIncoming.PName;
    aMerged.ExcludeAttr = aIncoming.ExcludeAttr;
    aMerged.Size = aIncoming.Size;
    aMerged.PSize = aIncoming.PSize;
    aMerged.Time = aIncoming.Time;
    aMerged.MajorNumber = aIncoming.MajorNumber;
    aMerged.MinorNumber = aIncoming.MinorNumber;
    aMerged.ReleaseNumber = aIncoming.ReleaseNumber;
    aMerged.BuildNumber = aIncoming.BuildNumber;
    aMerged.CRC = aIncoming.CRC;
    aMerged.PCRC = aIncoming.PCRC;
    aMerged.SHA256 = aIncoming.SHA256;  // the digest belongs to the content the other fields describe
    aMerged.Params = aIncoming.Params;
    aMerged.CompareMode = aIncoming.CompareMode;
    // An incoming record without an OSDep leaves the stored one in place.
    if (aIncoming.OSDep) aMerged.OSDep = std::make_unique<TOSDep>(*aIncoming.OSDep);
  }
  if (aNew) {
    aMerged.Optional = aIncoming.Optional;
    aMerged.IsModule = aIncoming.IsModule;
    aMerged.HoldLocal = aIncoming.HoldLocal;
    aMerged.MustHoldLocal = false;
  } else {
    // A file is optional only if each script that lists it says so, while one script is enough for
    // IsModule or HoldLocal. Optional in the first script and required in the second gives false.
    aMerged.Optional = aMerged.Optional && aIncoming.Optional;
    aMerged.IsModule = aMerged.IsModule || aIncoming.IsModule;
    aMerged.HoldLocal = aMerged.HoldLocal || aIncoming.HoldLocal;
  }
}

void TFileCheck::MergeItem(TStructInfoItem& aMerged, const TStructInfoItem& aIncoming, bool aNew,
                           std::size_t aProgram) {
  const bool incomingFile = !aIncoming.IsDirectory();
  bool keepOld = false;
  if (!aNew && incomingFile && aMerged.FileInfo() != nullptr && aIncoming.FileInfo() != nullptr)
    keepOld =
        CompareFileRecords(*aMerged.FileInfo(), *aIncoming.FileInfo(), aIncoming.FileInfo()->CompareMode) < 0;
  if (!keepOld) {
    // For an entry that was matched by name this can change only the case of letters, so the
    // collection stays in order.
    aMerged.Name = aIncoming.Name;
    aMerged.Attr = aIncoming.Attr;
    aMerged.URL = aIncoming.URL;
    aMerged.DeleteMe = aIncoming.DeleteMe;
    if (aMerged.IsMain() && aIncoming.IsMain())
      static_cast<TMainStructInfoItem&>(aMerged).SpecialDir =
          static_cast<const TMainStructInfoItem&>(aIncoming).SpecialDir;
  }
  if (incomingFile) {
    if (aMerged.FileInfo() == nullptr) aMerged.SetFileInfo(std::make_unique<TFile>());
    if (aIncoming.FileInfo() != nullptr) MergeFile(*aMerged.FileInfo(), *aIncoming.FileInfo(), keepOld, aNew);
    aMerged.SetDir(nullptr);
  } else {
    aMerged.SetFileInfo(nullptr);
  }
  // Actions are gathered even when the stored file is kept, so a program with an older copy of a
  // shared file still gets its actions.
  if (HasActions(aIncoming)) {
    if (aMerged.ExecModule() == nullptr) aMerged.SetExecModule(std::make_unique<TExecModule>());
    auto& stored = aMerged.ExecModule()->Items;
    for (const TExecModuleItem& action : aIncoming.ExecModule()->Items) {
      // The incoming action is compared before its placeholders are filled. One that contains
      // %PROGRAMINDEX% therefore does not match the filled copy of an earlier program, and each
      // program gets its own.
      if (std::any_of(stored.begin(), stored.end(),
                      [&](const auto& aStored) { return SameAction(aStored, action); }))
        continue;
      TExecModuleItem copy = action;
      ReplacePlaceholder(copy, "%PROGRAMINDEX%", std::to_string(aProgram));
      ReplacePlaceholder(copy, "%PROGRAM%", FPrograms.GetItem(aProgram).DisplayName());
      stored.push_back(std::move(copy));
    }
  }
  if (!incomingFile && aIncoming.Dir() != nullptr) {
    if (aMerged.Dir() == nullptr) aMerged.SetDir(std::make_unique<TDir>());
    MergeEntries(aMerged.Dir()->Items, aIncoming.Dir()->Items, aProgram);
  }
}

// Counts the tree as it stands. Reduce and CollectFiles delete entries, so a count taken after
// them can be smaller.
int TFileCheck::CountReduce() const {
  int count = 0;
  const auto& merged = FPrograms.MergedItems;
  for (std::size_t i = 0; i < merged.Count(); ++i) {
    const TStructInfoItem& entry = merged.GetItem(i);
    count += entry.Dir() != nullptr ? entry.Dir()->Items.CountOfAllObjects() : 1;
  }
  return count;
}

// ---- reduction ----

bool TFileCheck::Reduce() {
  // Cleared on entry, so only a cancel set while Reduce runs has an effect. It is looked at
  // between entries and ends the run with false, leaving the tree partly reduced.
  CancelReduce = false;
  OptionalFiles.clear();
  MaxUnpackedSize = MaxPackedSize = MinPackedSize = MinUnpackedSize = 0;
  Log("\tTKvProgramCollection.Reduce: Try ReduceMainItem");
  auto& merged = FPrograms.MergedItems;
  for (std::size_t i = merged.Count(); i-- > 0;) {
    if (CancelReduce) return false;
    if (!ReduceMainItem(merged.GetItem(i))) return false;
  }
  Log("\tTKvProgramCollection.Reduce: ReduceMainItem finished");
  return true;
}

bool TFileCheck::ReduceMainItem(TStructInfoItem& aEntry) {
  Log("+TKvProgramCollection.ReduceMainItem");
  // The destructor writes the closing log line on each way out of the method, early returns
  // included.
  struct TExit {
    const TFileCheck& Check;
    ~TExit() { Check.Log("-TKvProgramCollection.ReduceMainItem"); }
  } exitLine{*this};
  // An entry without content is a success, and its SpecialDir is not even examined.
  if (aEntry.Dir() == nullptr || aEntry.Dir()->Items.Count() == 0) return true;
  EnsureInst(aEntry);
  const std::string& token = static_cast<const TMainStructInfoItem&>(aEntry).SpecialDir;
  if (token.empty()) {
    Log("\tSpecialDir is empty");
    return false;
  }
  if (CompareText(token, "[FenwaDir]") != 0) {
    // The system's own folders are never an update's business.
    Log((IsSpecialDirToken(token) ? "\tRefused Specialdir: " : "\tInvalid Specialdir: ") + token);
    return false;
  }
  const std::string folder = InstallRoot();
  std::error_code error;
  // The install root must already exist; it is not made here.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
  // A root others may change is refused before the check makes a folder in it.
  if (!InstallRootSafe(folder, FEnv.Log)) {
    Log("\tInstall root refused (others may write it): " + folder);
    return false;
  }
  aEntry.Inst()->Target = WithSlash(folder);
  const std::string& base =
      FPrograms.MergedItems.MainURL.empty() ? FPrograms.IPAddress : FPrograms.MergedItems.MainURL;
  const std::string root = (IsFullUrl(base) ? "" : "http://") + UrlPathDelimiter(base, true);
  const std::string url = root + aEntry.Name + "/";
  Log("\tMainURL: " + url);
  // The download folder repeats the folder structure of the tree, so files of the same name from
  // different folders do not overwrite each other.
  const std::string download = WithSlash(FEnv.Paths.TempDownloadDir) + aEntry.Name + "/";
  Log("\tParentDir: " + download);
  if (!ForcePrivateDir(download)) {
    Log("\tParentDir dosn't exist and couldn't be created");
    return false;
  }
  // The same URL serves as root and as parent at this level. They part further down, where the
  // parent follows the folders and the root stays.
  if (!ReduceDir(aEntry.Dir()->Items, aEntry.Inst()->Target, url, download, url)) {
    Log("\tReduceDir failed: " + aEntry.Name);
    return false;
  }
  return true;
}

bool TFileCheck::ReduceDir(TStructInfoCollection& aItems, const std::string& aTarget,
                           const std::string& aRootUrl, const std::string& aDownload,
                           const std::string& aUrl) {
  // Runs backwards because the calls below may delete entry i. Deleting entry 3 of 0 to 4 moves
  // entry 4 down, which is already done, while 0 to 2 keep their places.
  for (std::size_t i = aItems.Count(); i-- > 0;) {
    if (CancelReduce) return false;
    const bool ok = aItems.GetItem(i).IsDirectory()
                        ? ReduceSubDir(aItems, i, aTarget, aRootUrl, aDownload, aUrl)
                        : ReduceFile(aItems, i, aTarget, aRootUrl, aDownload, aUrl);
    if (!ok) return false;
  }
  return true;
}

bool TFileCheck::ReduceSubDir(TStructInfoCollection& aItems, std::size_t aIndex, const std::string& aTarget,
                              const std::string& aRootUrl, const std::string& aDownload,
                              const std::string& aUrl) {
  TStructInfoItem& entry = aItems.GetItem(aIndex);
  if (!IsSafeEntryName(entry.Name)) return false;
  EnsureInst(entry);
  entry.Inst()->Target = aTarget + entry.Name + "/";
  // The entry leaves the tree in either case, but it reaches DeleteList only if its target lies in
  // the root and is not reserved. The contents of the folder are not visited.
  if (entry.DeleteMe) {
    if (IsBeneathRoot(InstallRoot(), entry.Inst()->Target) &&
        !IsReservedInstallPath(InstallRoot(), entry.Inst()->Target))
      FPrograms.DeleteList.NewItem(entry.Inst()->Target, TKvDeleteMeItemType::dmDirectory);
    aItems.Delete(aIndex);
    return true;
  }
  const std::string download = aDownload + entry.Name + "/";
  if (!IsBeneathRoot(InstallRoot(), entry.Inst()->Target)) {
    Log("\tOutside the install root: " + entry.Inst()->Target);
    return false;
  }
  if (IsReservedInstallPath(InstallRoot(), entry.Inst()->Target)) {
    Log("\tA name the install keeps for itself, refused: " + entry.Inst()->Target);
    return false;
  }
  // With the closing slash, lstat would fail on a plain file and look through a link, so neither
  // would be noticed as standing in the folder's place.
  std::string bare = entry.Inst()->Target;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  struct stat standing {};
  if (::lstat(bare.c_str(), &standing) == 0 && !S_ISDIR(standing.st_mode)) {
    Log("\tA file stands where the release has a folder: " + bare);
    return false;
  }
  // The folder is made in the install root now, before anything is fetched. The root test is
  // repeated afterwards because the path exists by then and resolves completely.
  if (!ForceDir(entry.Inst()->Target, FEnv.Log) || !IsBeneathRoot(InstallRoot(), entry.Inst()->Target) ||
      !ForcePrivateDir(download)) {
    Log("\tThe folder cannot be made: " + entry.Inst()->Target);
    return false;
  }
  // Stored with a closing slash, since ChildUrl appends the names of the children to it directly.
  entry.URL = UrlPathDelimiter(ChildUrl(entry.URL, entry.Name, aRootUrl, aUrl), true);
  if (entry.Dir() != nullptr && entry.Dir()->Items.Count() > 0)
    return ReduceDir(entry.Dir()->Items, entry.Inst()->Target, aRootUrl, download, entry.URL);
  return true;
}

bool TFileCheck::ReduceFile(TStructInfoCollection& aItems, std::size_t aIndex, const std::string& aTarget,
                            const std::string& aRootUrl, const std::string& aDownload,
                            const std::string& aUrl) {
  TStructInfoItem& entry = aItems.GetItem(aIndex);
  TFile* file = entry.FileInfo();
  if (file == nullptr || !IsSafeEntryName(entry.Name)) {
    FPrograms.KvCount.IncFilesDone();
    return false;
  }
  // Both flags are decided afresh on each run, so a result from an earlier Reduce cannot survive.
  file->ToDownload = false;
  file->FromCache = false;
  EnsureInst(entry);
  TInst& inst = *entry.Inst();
  inst.Target = aTarget + entry.Name;
  // The packed file is stored under PName while the target uses Name, so both names are checked
  // before use.
  inst.SourceFile = aDownload + file->PName;
  if (entry.DeleteMe) {
    // As for folders, a target outside the root or with a reserved name is not listed for
    // deletion, yet the entry is still dropped and the run goes on.
    if (IsBeneathRoot(InstallRoot(), inst.Target) && !IsReservedInstallPath(InstallRoot(), inst.Target))
      FPrograms.DeleteList.NewItem(inst.Target, HasAction(entry, "RegCOMServer")
                                                    ? TKvDeleteMeItemType::dmSelfRegFile
                                                    : TKvDeleteMeItemType::dmFile);
    aItems.Delete(aIndex);
    return true;
  }
  bool ok = IsSafeEntryName(file->PName) && IsBeneathRoot(InstallRoot(), inst.Target);
  if (!ok) Log("\tOutside the install root: " + inst.Target);
  if (ok && IsReservedInstallPath(InstallRoot(), inst.Target)) {
    Log("\tA name the install keeps for itself, refused: " + inst.Target);
    ok = false;
  }
  std::error_code error;
  if (ok && std::filesystem::exists(std::filesystem::symlink_status(inst.Target, error))) {
    // Only a positive result asks for a download; a local file that is newer (-1) is kept. The
    // call also writes ok, so a file that cannot be read ends the whole reduction instead of
    // counting as up to date.
    if (CompareLocalFile(inst.Target, *file, file->CompareMode, ok) > 0) file->ToDownload = true;
  } else if (ok) {
    file->ToDownload = true;
  }
  if (!ok) {
    FPrograms.KvCount.IncFilesDone();
    return false;
  }
  // HoldLocal without MustHoldLocal overrides the comparison above, even when there is no local
  // file.
  if (file->HoldLocal && !file->MustHoldLocal) file->ToDownload = false;
  if (file->ToDownload && file->OSDep && !CheckOSDep(*file->OSDep, SystemVersion)) {
    file->ToDownload = false;
    // A module, or an entry with actions, stays in the tree although its file does not suit this
    // system; others are deleted here.
    if (!file->IsModule && !HasActions(entry)) {
      aItems.Delete(aIndex);
      return true;
    }
  }
  bool exists = false, current = false;
  // The cache is examined only for a file that would otherwise be fetched. If the check itself
  // fails, the file is simply downloaded.
  if (file->ToDownload && CheckCache(entry, exists, current) && current) {
    file->ToDownload = false;
    file->FromCache = true;
  }
  if (file->ToDownload) {
    entry.URL = ChildUrl(entry.URL, file->PName, aRootUrl, aUrl);
    // The Max totals take in optional files, the Min totals only required ones. A required file of
    // 100 bytes (packed 40) and an optional one of 50 (packed 20) give 150 and 100 unpacked, and
    // 60 and 40 packed, plus one header per file. Files taken from the cache add nothing.
    MaxUnpackedSize += file->Size;
    MaxPackedSize += file->PSize + HeaderBytes;
    if (file->Optional) {
      OptionalFiles.push_back(&entry);
    } else {
      MinUnpackedSize += file->Size;
      MinPackedSize += file->PSize + HeaderBytes;
    }
  }
  FPrograms.KvCount.IncFilesDone();
  return true;
}

// The version comes from the versions file in the install root, not from the file itself. An empty
// result means that no version is recorded for the path.
std::optional<TFileVersion> TFileCheck::LocalVersion(const std::filesystem::path& aPath) const {
  return TVersionsFile(InstallRoot()).Find(aPath);
}

// Returns 1 when the script's file should replace the local one, 0 when they match and -1 when the
// local one is newer. When aOk comes back false the file could not be read, and the 0 returned
// with it does not mean a match.
int TFileCheck::CompareLocalFile(const std::filesystem::path& aPath, const TFile& aFile,
                                 TFileCompareMode aMode, bool& aOk) {
  aOk = true;
  auto checksum = [&]() -> std::optional<std::uint32_t> {
    std::ifstream in(aPath, std::ios::binary);
    FCRC.SetBinStream(&in);
    FCRC.Reset();
    const bool done = in && FCRC.CalculateFromBeginning();
    const std::uint32_t crc = FCRC.CRC();
    // The stream is local to this lambda, so FCRC must let go of it before the return, on failure
    // too; otherwise it would keep a dangling pointer.
    FCRC.SetBinStream(nullptr);
    if (!done) return std::nullopt;
    return crc;
  };
  auto attributes = [&]() -> int {
    struct stat info {};
    if (::stat(aPath.c_str(), &info) != 0) {
      aOk = false;
      return 0;
    }
    if (aFile.FParent == nullptr) return 0;
    // A file counts as read-only when its owner may not write it: mode 0444 matches a script entry
    // with the read-only bit, and 0644 does not.
    const bool readOnly = (info.st_mode & S_IWUSR) == 0;
    return readOnly != ReadOnlyBit(aFile) || aFile.ExcludeAttr != FolderAttribute ? 1 : 0;
  };
  auto version = [&]() {
    return CompareNumbers(LocalVersion(aPath).value_or(TFileVersion{}), VersionOf(aFile));
  };
  switch (aMode) {
    case TFileCompareMode::fcmDefault: {
      const auto crc = checksum();
      if (!crc) {
        aOk = false;
        return 0;
      }
      if (*crc == static_cast<std::uint32_t>(aFile.CRC)) return 0;
      // The content differs and there is no recorded version to order the two by, so the script's
      // file wins.
      if (!LocalVersion(aPath)) return 1;
      const int order = version();
      return order != 0 ? order : attributes();
    }
    case TFileCompareMode::fcmNone:
      return 0;
    case TFileCompareMode::fcmCheckSum: {
      const auto crc = checksum();
      if (!crc) aOk = false;
      return crc && *crc != static_cast<std::uint32_t>(aFile.CRC) ? 1 : 0;
    }
    case TFileCompareMode::fcmVersion:
      // Reads only the recorded version and never opens the file, so aOk stays true.
      return version();
    case TFileCompareMode::fcmDate: {
      struct stat info {};
      if (::stat(aPath.c_str(), &info) != 0) {
        aOk = false;
        return 0;
      }
      // The modification time is first converted to the form of the script's Time, and both are
      // compared as unsigned, as in CompareFileRecords.
      const auto local = static_cast<std::uint32_t>(DateTimeToFileDate(info.st_mtime));
      const auto script = static_cast<std::uint32_t>(aFile.Time);
      return local == script ? 0 : local < script ? 1 : -1;
    }
    case TFileCompareMode::fcmAttrib:
      return attributes();
    default:
      return 1;
  }
}

// Checks the packed file in steps, from its presence through its header to the checksum of its
// data, and returns a separate code for most failures so that the caller can tell where it
// stopped.
HResult TFileCheck::GetPackedInfo(const TStructInfoItem* aEntry, TZPackedFileInfo& aHeader) {
  if (aEntry == nullptr) return STG_E_INVALIDPOINTER;
  if (aEntry->Inst() == nullptr || aEntry->FileInfo() == nullptr) return STG_E_INVALIDPARAMETER;
  const std::filesystem::path source = aEntry->Inst()->SourceFile;
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return STG_E_FILENOTFOUND;
  std::ifstream in(source, std::ios::binary);
  if (!in) return STG_E_ACCESSDENIED;
  const auto size = std::filesystem::file_size(source, error);
  if (error || size < TZPackedFileInfo::HeaderSize) return STG_E_INVALIDHEADER;
  std::string bytes(TZPackedFileInfo::HeaderSize, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return STG_E_READFAULT;
  const auto header = TZPackedFileInfo::Decode(bytes);
  if (!header) return STG_E_INVALIDHEADER;
  // The ident may be padded with spaces or zero bytes, which have to go before the comparison, as
  // CompareText counts length.
  std::string ident = header->ID;
  while (!ident.empty() && (ident.back() == ' ' || ident.back() == '\0')) ident.pop_back();
  if (CompareText(ident, PackedFileIdent) != 0) return STG_E_INVALIDHEADER;
  FCRC.SetBinStream(&in);
  FCRC.Reset();
  // The header has just been read, so the stream stands at the packed data. CalculateFromBeginning
  // would take in the header as well.
  const bool computed = FCRC.Calculate();
  const std::uint32_t crc = FCRC.CRC();
  FCRC.SetBinStream(nullptr);
  if (!computed) return STG_E_INVALIDFUNCTION;
  // Filled in before the checksum is judged, so the caller has the header with STG_E_INCOMPLETE
  // too, but not with the earlier errors.
  aHeader = *header;
  return crc == header->PackedCRC ? S_OK : STG_E_INCOMPLETE;
}

// The return value says whether the check could be made, not whether the file can be used; that is
// aCurrent. A missing file gives true with both flags false. aExists stays true after an
// unsuitable file has been deleted.
bool TFileCheck::CheckCache(const TStructInfoItem& aEntry, bool& aExists, bool& aCurrent) {
  aExists = aCurrent = false;
  if (aEntry.FileInfo() == nullptr || aEntry.Inst() == nullptr) return false;
  try {
    std::error_code error;
    aExists = std::filesystem::is_regular_file(aEntry.Inst()->SourceFile, error);
    if (!aExists) return true;
    // The packed file's own header is whatever its maker wrote: only the content the signed script
    // names may be reused. Anything else is deleted, so it cannot stand in the way of the download.
    TZPackedFileInfo header;
    // The digest is compared only once the header and checksum have passed, so a damaged file is
    // dismissed without it.
    aCurrent = GetPackedInfo(&aEntry, header) == S_OK &&
               PackedDigestMatches(aEntry.Inst()->SourceFile, *aEntry.FileInfo());
    if (!aCurrent) {
      Log("\tCached file not the one the setup script names, deleted: " + aEntry.Inst()->SourceFile);
      std::filesystem::remove(aEntry.Inst()->SourceFile, error);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The index counts InstallFiles, which also holds cached files, so a position in DownloadFiles may
// name a different file. Exceptions become E_FAIL and do not reach the caller.
HResult TFileCheck::VerifyDownload(std::size_t aIndex) {
  if (aIndex >= InstallFiles.size()) return E_INVALID_INDEX;
  try {
    TZPackedFileInfo header;
    return GetPackedInfo(InstallFiles[aIndex], header);
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

// ---- collection ----

bool TFileCheck::CollectFiles() {
  // The lists and sums are rebuilt from the flags that Reduce left, so a second call does not add
  // entries twice.
  DownloadFiles.clear();
  InstallFiles.clear();
  InstUnpackedSize = InstPackedSize = 0;
  auto& merged = FPrograms.MergedItems;
  for (std::size_t i = merged.Count(); i-- > 0;) {
    TStructInfoItem& entry = merged.GetItem(i);
    if (entry.Dir() != nullptr && !CollectFolder(entry.Dir()->Items)) return false;
  }
  return true;
}

// Goes backwards because entries are deleted on the way. As folders are ordered before files, the
// files of a folder are listed ahead of those in its subfolders.
bool TFileCheck::CollectFolder(TStructInfoCollection& aItems) {
  for (std::size_t i = aItems.Count(); i-- > 0;) {
    TStructInfoItem& entry = aItems.GetItem(i);
    if (entry.IsDirectory()) {
      if (entry.Dir() != nullptr && !CollectFolder(entry.Dir()->Items)) return false;
      continue;
    }
    TFile* file = entry.FileInfo();
    if (file == nullptr) {
      // An entry that is neither a folder nor has a file record is removed and ends the collection
      // with false, leaving the lists incomplete.
      aItems.Delete(i);
      return false;
    }
    if (file->ToDownload) {
      // A required file is always needed, while an optional one keeps the choice already stored in
      // Needed. Both are listed and counted, so whoever reads the lists must look at Needed.
      file->Needed = !file->Optional || file->Needed;
      DownloadFiles.push_back(&entry);
      InstallFiles.push_back(&entry);
      InstUnpackedSize += file->Size;
      InstPackedSize += file->PSize + HeaderBytes;
    } else if (file->FromCache) {
      // A cached file still has to be installed but not fetched, so it is missing from
      // DownloadFiles and from both sums.
      InstallFiles.push_back(&entry);
    } else if (!HasActions(entry)) {
      // Nothing is left to do for this file, so it leaves the tree. One that has actions stays,
      // though in neither list.
      aItems.Delete(i);
    }
  }
  return true;
}

}  // namespace update
