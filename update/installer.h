// Installation after a check and a download: unpacks and checks every downloaded or cached packed
// file, switches the whole release in, removes the obsolete files and folders of the setup scripts
// last, sets aside the service's and the tray client's executables for the service updater, and
// prepares the post-install actions.
// Safety:
// - every file is checked before anything changes: its unpacked content must have the SHA-256 its
//   signed script gives. One bad file installs nothing; the old release stays whole, and a packed
//   file that failed is deleted so the next check downloads it again;
// - the checked files are staged in "<install root>/.update-stage/" (0700) and switched in with
//   rename, each relative to a folder handle opened below the root one component at a time without
//   following symbolic links (O_NOFOLLOW), so a link planted after the check leads nowhere; a
//   folder another user owns or that others or a group other than root's may write (the root
//   included) is refused, and new folders are made 0755;
// - no downloaded code runs inside the service: library (un)registration ("RegCOMServer") does not
//   exist here and is logged as skipped; the set-aside executables are checked against their
//   digest before the updater may run them.
// The install journal: once every file is staged, "<stage>/journal" is written (to "journal.tmp",
// fsync, rename) and names what the switch does; from then on the release is committed. A service
// killed during the switch finishes it when it starts again (RecoverInterruptedInstall); killed
// before the journal exists, the stage is thrown away and the old release stays. The switch is
// idempotent: a staged file still present is renamed over its target, a delete of something already
// gone is skipped. A stage or journal that is not the service's own (another owner, writable by
// group or others) is thrown away unused, and so is a journal other than the one the service
// committed: before the journal, the service writes its SHA-256 into "install-journal.sha256" of its
// data folder (which only its account writes), and a journal is carried out only when it is the one
// that record names (never on the strength of its own lines: whoever could once write the install
// root could write a journal naming its own file with its own digest); a staged file goes in only
// with the SHA-256 the journal took from the accepted signed script; a journal that cannot be finished is
// thrown away after that one attempt (logged as an error), so it cannot block the next release. Once
// a journal is carried out the switch is recorded ("install-switched" of the data folder) before the
// journal goes, and the record is dropped only when the stage is gone: a stage left behind after a
// switch (its removal failed, or the service stopped first) is removed at the next start as one
// that switched, never carried out again nor taken for one that never switched. Format, one
// entry a line, fields separated by one space, the path last:
//   dovetta-install-journal 2
//   file <major.minor.release.build> <sha-256 hex> <staged name> <path relative to the root>
//   delete-file <path relative to the root>
//   delete-dir <path relative to the root>
//   end
// A journal without its "end" line is not trusted (the stage is thrown away). Names holding a line
// break are refused when the journal is written.
// The versions file (versions_file.h) is written once after the switch.
// Threads: Install runs a thread of its own; OnDone/OnError run through the synchronizer (or on
// that thread when none is given); a handler must not destroy its manager.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "update/file_check.h"
#include "update/setup_manager.h"
#include "update/zlib_handler.h"

namespace update {

struct TInstallMetaData {
  bool ClientNeedsUpdate = false;
  bool ServiceNeedsUpdate = false;
  std::string ClientTempPathPacked, ClientDestPath;
  std::string ServiceTempPathPacked, ServiceDestPath;
  void Init() { *this = TInstallMetaData{}; }
};

// Points where a test stops or changes the install; each runs on the installing thread when set.
struct TInstallHooks {
  std::function<void(std::size_t aStaged)> AfterStagedFile;      // aStaged files are in the stage
  std::function<void()> BeforeSwitch;                            // all checked, nothing switched
  std::function<void(std::size_t aSwitched)> AfterSwitchedFile;  // aSwitched files are in place
};
TInstallHooks& InstallHooks();

// Whether the install root can be opened and nobody but the service (and root) may change it: no
// other owner, no write for everyone or for a group other than root's, no ACL entry that lets a
// named user or group write. A root that fails is refused by everything: the check, the install,
// the start's recovery and the start's version lines (with a log line when aLog is set).
bool InstallRootSafe(const std::filesystem::path& aInstallRoot, TServiceLog* aLog);

// Finishes an install a killed service left committed, or throws away a stage it left before the
// commit; true when the root holds one release afterwards (also when there was nothing to do).
// aRecordFolder: the service's data folder, where the install keeps the record of its journal.
bool RecoverInterruptedInstall(const std::filesystem::path& aInstallRoot,
                               const std::filesystem::path& aRecordFolder, TServiceLog* aLog);

// The install itself, on the calling thread: checks and stages every file, switches the release in
// and deletes the obsolete entries (see the header comment). aFiles receives one record per
// installed file; true when everything was installed.
bool InstallRelease(TFileCheck& aCheck, const std::string& aServicePath, std::vector<TUpdateFile>& aFiles,
                    TInstallMetaData& aMetaData, const std::atomic<bool>& aStop);

// The tray client cannot replace its own running executable, and it and the updater run as the
// user, who cannot reach the service's private download folder. So the new client is handed over
// beside its target: "<target's folder>/.<name>.new", 0755, written like an install (folder handles,
// no link, no folder others may write), readable by every user, writable by the service only.
// PlaceHandOver copies aSource there (written whole as "<hand-over>.part" and renamed, so the name
// never holds half a file) and answers its path (empty when refused, logged);
// SwitchHandOver renames it over aTarget (or removes it when it cannot); true when it is in place,
// otherwise errno says why.
std::filesystem::path HandOverPath(const std::filesystem::path& aTarget);
std::filesystem::path PlaceHandOver(const std::filesystem::path& aInstallRoot,
                                    const std::filesystem::path& aSource,
                                    const std::filesystem::path& aTarget, TServiceLog* aLog);
bool SwitchHandOver(const std::filesystem::path& aInstallRoot, const std::filesystem::path& aTarget);

// True when the packed file unpacks to content with aFile's digest, unpacking no more than aFile's
// size (nothing is installed).
bool PackedDigestMatches(const std::string& aPacked, const TFile& aFile);
// Replaces the placeholders of every action of the merged tree, sets FilePath and FileName and
// answers the actions sorted by Order.
bool PrepareModules(TFileCheck& aCheck, std::vector<TExecModuleItem*>& aModules);
// The first parameter holding aText (ignoring case) replaces aText by its whole value; aPosition is
// where it was found (from 1), 0 when no parameter holds it.
void GetModuleParam(const TExecModuleItem& aAction, std::string& aText, int& aPosition);

class TInstallManager {
 public:
  // aServicePath: the service's own executable (set aside instead of installed).
  TInstallManager(TUpdateFileList& aFiles, TFileCheck& aCheck, std::string aServicePath,
                  TSynchronize aSynchronize = {});
  ~TInstallManager();
  TInstallManager(const TInstallManager&) = delete;
  TInstallManager& operator=(const TInstallManager&) = delete;

  void Install();
  void Cancel();
  bool Busy() const { return FBusy; }
  int FilesDone() const;
  int FilesTotal() const;
  const TInstallMetaData& InstallMetaData() const { return FMetaData; }
  bool Success() const { return FSuccess; }

  TNotifyEvent OnDone;
  TNotifyEvent OnError;

 private:
  struct TRun;
  void Execute();
  bool KvCSInstall(TRun& aRun);
  bool ExecuteModules();
  void FreeThread();

  TUpdateFileList& FFiles;
  TFileCheck& FCheck;
  std::string FServicePath;
  TSynchronize FSynchronize;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FBusy{false};
  // A queued end handler of an older run, or of a manager already gone, is ignored.
  std::shared_ptr<std::atomic<int>> FGeneration = std::make_shared<std::atomic<int>>(0);
  TInstallMetaData FMetaData;
  bool FSuccess = false;
};

}  // namespace update
