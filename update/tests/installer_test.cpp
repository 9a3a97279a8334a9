#include "update/installer.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <future>

#include "test_support/temp_dir.h"
#include "update/machine_values.h"
#include "update/service_log.h"
#include "update/signature.h"
#include "update/tests/update_fixture.h"
#include "update/versions_file.h"

namespace {

using namespace update;
using test_support::ReadFile;
using test_support::WriteFile;
namespace fs = std::filesystem;

struct TMachine {
  test_support::TempDir Dir;
  TUpdateConfig Config;
  update_test::TUpdateFixture Fixture;
  TServiceLog Log;
  std::unique_ptr<TKvSetupManager> Manager;

  TMachine() : Log(Dir.Path() / "log") {
    Config.FRoot = Dir.Path();
    fs::create_directories(Config.InstallDir());
    Fixture.TrustKey(Config);
    Manager = std::make_unique<TKvSetupManager>(Config, &Log);
  }
  fs::path Root() const { return Config.InstallDir(); }
  fs::path Server(int aVersion) const { return Dir.Path() / ("server" + std::to_string(aVersion)); }

  // Publishes aVersion, checks against it and "downloads" every listed file; the file list.
  // aSucceeds: whether the check is to succeed (a failed one lists nothing).
  std::vector<TUpdateFile> CheckAndDownload(int aVersion, bool aSucceeds = true) {
    if (!fs::exists(Server(aVersion))) Fixture.WriteServer(aVersion, Server(aVersion));
    fs::create_directories(Config.DownloadDir());
    for (const char* name : {"Merovan.zml", "Merovan.zml.sig", "Merovan.manifest", "Merovan.manifest.sig"})
      fs::copy_file(Server(aVersion) / name, Config.DownloadDir() / name,
                    fs::copy_options::overwrite_existing);
    Manager->CreatePrograms();
    EXPECT_TRUE(Manager->CheckProgramsParameter());
    TUpdateFileList list;
    TFileManager files(list, Manager->Check());
    std::promise<bool> done;
    files.OnDone = [&] { done.set_value(true); };
    files.OnError = [&] { done.set_value(false); };
    if (!files.CheckFiles()) {
      EXPECT_FALSE(aSucceeds);
      return {};
    }
    const bool succeeded = done.get_future().get();
    EXPECT_EQ(succeeded, aSucceeds);
    if (!succeeded) return {};
    for (const TUpdateFile& file : list.Items()) {
      const std::string relative = file.RemoteURL.substr(file.RemoteURL.find("/app/") + 5);
      fs::copy_file(Server(aVersion) / "app" / relative, file.TempFile, fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(Manager->VerifyFiles());
    return list.Items();
  }

  // Installs what the last check found; the install manager's success, record and file list.
  struct TResult {
    bool Success = false;
    TInstallMetaData MetaData;
    std::vector<TUpdateFile> Files;
  };
  TResult Install(const std::string& aServicePath = "/nonexistent/FenwaUpdateService") {
    TUpdateFileList list;
    TInstallManager installer(list, Manager->Check(), aServicePath);
    std::promise<void> done;
    installer.OnDone = [&] { done.set_value(); };
    installer.OnError = [&] { done.set_value(); };
    installer.Install();
    done.get_future().get();
    return {installer.Success(), installer.InstallMetaData(), list.Items()};
  }

  // The installed files (without the versions file and an install's stage): relative path -> content.
  std::map<std::string, std::string> Installed() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
      const std::string relative = entry.path().lexically_relative(Root()).generic_string();
      if (entry.is_regular_file() && entry.path().filename() != VersionsFileName &&
          !relative.starts_with(InstallStageFolderName))
        files[relative] = ReadFile(entry.path());
    }
    return files;
  }

  std::string EventLog() const { return ReadFile(Log.EventLogPath()); }
};

TEST(TInstallManager, InstallsVersionOneThenVersionTwoAndThenFindsNothingToDo) {
  TMachine machine;
  EXPECT_EQ(machine.CheckAndDownload(1).size(), 2u);
  TMachine::TResult result = machine.Install();
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(1));
  EXPECT_FALSE(fs::exists(machine.Config.DownloadDir()));  // nothing left to set aside

  // Version 2 changes one file and adds one; the unchanged file is not downloaded again.
  const auto files = machine.CheckAndDownload(2);
  std::set<std::string> names;
  for (const TUpdateFile& file : files) names.insert(fs::path(file.LocalFile).filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"FenwaApp", "new.txt"}));
  result = machine.Install();
  EXPECT_TRUE(result.Success);
  ASSERT_EQ(result.Files.size(), 2u);
  for (const TUpdateFile& file : result.Files) EXPECT_EQ(file.Status, TUpdateFileStatus::fsInstall_Complete);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
  // Scripts start with "#!": a new executable keeps its execute bits.
  EXPECT_NE(fs::status(machine.Root() / "bin/FenwaApp").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  // The fixture's files carry no version (0.0.0.0): none is listed, so checksums keep deciding.
  EXPECT_TRUE(TVersionsFile(machine.Root()).Entries().empty());
  EXPECT_TRUE(machine.CheckAndDownload(2).empty());
}

TEST(TInstallManager, RecordsTheVersionOfEachInstalledFile) {
  TMachine machine;
  machine.CheckAndDownload(1);
  TFile& file = *machine.Manager->Check().InstallFiles[0]->FileInfo();
  const fs::path target = machine.Manager->Check().InstallFiles[0]->Inst()->Target;
  file.MajorNumber = 1;
  file.MinorNumber = 2;
  file.ReleaseNumber = 30;
  file.BuildNumber = 4;
  ASSERT_TRUE(machine.Install().Success);
  EXPECT_EQ(TVersionsFile(machine.Root()).Find(target), (TFileVersion{1, 2, 30, 4}));
  const std::string key = "\"" + target.lexically_relative(machine.Root()).generic_string() + "\"";
  EXPECT_NE(ReadFile(machine.Root() / VersionsFileName).find(key + ": \"1.2.30.4\""), std::string::npos);
  EXPECT_EQ(ParseFileVersion("1.2.3"), std::nullopt);
  EXPECT_EQ(ParseFileVersion("1.2.3.x"), std::nullopt);
  EXPECT_EQ(ParseFileVersion("1.2.3.-4"), std::nullopt);
  EXPECT_EQ(ParseFileVersion("1.2.3.4.5"), std::nullopt);
}

// A download whose packed form is intact (header and checksums good) but whose content is not the
// one the signed script names is refused before anything changes: the old release stays whole, the
// bad file is deleted, and the next check downloads it again and installs the release.
TEST(TInstallManager, ATamperedFileLeavesTheOldReleaseWholeAndIsDownloadedAgain) {
  TMachine machine;
  machine.CheckAndDownload(1);
  ASSERT_TRUE(machine.Install().Success);
  const auto files = machine.CheckAndDownload(2);
  std::string tampered;
  for (const TUpdateFile& file : files) {
    if (fs::path(file.LocalFile).filename() != "FenwaApp") continue;
    WriteFile(machine.Dir.File("evil"), "#!/bin/sh\nrm -rf /\n");
    TZlibHandler packer;
    packer.SetInput(machine.Dir.File("evil"));
    packer.SetOutput(file.TempFile);
    ASSERT_EQ(packer.Compress(), TZlibResult::zrOK);
    tampered = file.TempFile;
  }
  ASSERT_TRUE(machine.Manager->VerifyFiles());
  EXPECT_TRUE(machine.Manager->Check().DownloadFiles.empty());  // the checksum cannot tell
  const TMachine::TResult result = machine.Install();
  EXPECT_FALSE(result.Success);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(1));
  for (const TUpdateFile& file : result.Files)
    EXPECT_EQ(file.Status, fs::path(file.LocalFile).filename() == "FenwaApp"
                               ? TUpdateFileStatus::fsInstall_Error
                               : TUpdateFileStatus::fsDownload_Complete);
  EXPECT_FALSE(fs::exists(tampered));
  EXPECT_FALSE(fs::exists(machine.Root() / InstallStageFolderName));
  EXPECT_NE(machine.EventLog().find("SHA-256 differs"), std::string::npos);

  std::set<std::string> again;
  for (const TUpdateFile& file : machine.CheckAndDownload(2))
    again.insert(fs::path(file.LocalFile).filename());
  EXPECT_TRUE(again.contains("FenwaApp"));
  EXPECT_TRUE(machine.Install().Success);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
}

// Between the check and the switch someone plants a link: the write never follows it. A link in
// place of a folder stops the install with nothing changed; a link in place of the file itself is
// replaced, not written through.
TEST(TInstallManager, NeverWritesThroughALinkPlantedAfterTheCheck) {
  struct TCase {
    const char* Planted;  // below the root, replaced by a link to the outside folder
    bool Success;
  };
  for (const TCase& test : {TCase{"data", false}, TCase{"bin/FenwaApp", true}}) {
    SCOPED_TRACE(test.Planted);
    TMachine machine;
    machine.CheckAndDownload(1);
    ASSERT_TRUE(machine.Install().Success);
    const fs::path outside = machine.Dir.File("outside");
    fs::create_directories(outside);
    WriteFile(outside / "FenwaApp", "victim");
    machine.CheckAndDownload(2);
    InstallHooks().BeforeSwitch = [&] {
      const fs::path planted = machine.Root() / test.Planted;
      fs::remove_all(planted);
      fs::create_symlink(test.Success ? outside / "FenwaApp" : outside, planted);
    };
    const TMachine::TResult result = machine.Install();
    InstallHooks() = {};
    EXPECT_EQ(result.Success, test.Success);
    EXPECT_EQ(ReadFile(outside / "FenwaApp"), "victim");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(outside / "readme.txt"));
    if (test.Success) {
      EXPECT_FALSE(fs::is_symlink(machine.Root() / "bin/FenwaApp"));
      EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
    } else {
      EXPECT_EQ(ReadFile(machine.Root() / "bin/FenwaApp"),
                update_test::TUpdateFixture::Files(1).at("bin/FenwaApp"));
    }
  }
}

// An install folder others may write to could receive such a link at any time: it is refused.
// A packed file's header says how big it unpacks; only the size the signed script gives counts,
// so a small file cannot be unpacked into a large one (the limit was 1 GiB for every file).
TEST(PackedDigestMatches, UnpacksNoMoreThanTheSizeTheSignedScriptGives) {
  test_support::TempDir dir;
  const std::string content(1 << 20, 'z');  // a megabyte that packs into a few kilobytes
  WriteFile(dir.File("big"), content);
  TZlibHandler packer;
  packer.SetInput(dir.File("big"));
  packer.SetOutput(dir.File("big.qz"));
  ASSERT_EQ(packer.Compress(), TZlibResult::zrOK);
  ASSERT_LT(fs::file_size(dir.File("big.qz")), 8192u);
  TFile file;
  file.SHA256 = Sha256FileHex(dir.File("big")).value();
  file.Size = 1 << 20;
  EXPECT_TRUE(PackedDigestMatches(dir.File("big.qz").string(), file));
  file.Size = 1000;
  EXPECT_FALSE(PackedDigestMatches(dir.File("big.qz").string(), file));
  EXPECT_FALSE(fs::exists(dir.File("big.qz").string() + ".unpacked"));
}

TEST(TInstallManager, RefusesAnInstallRootOthersMayWrite) {
  TMachine machine;
  machine.CheckAndDownload(1);
  fs::permissions(machine.Root(), fs::perms::all);
  EXPECT_FALSE(machine.Install().Success);
  EXPECT_TRUE(machine.Installed().empty());
  EXPECT_NE(machine.EventLog().find("may be written by others"), std::string::npos);
  fs::permissions(machine.Root(), fs::perms::others_write, fs::perm_options::remove);
  EXPECT_TRUE(machine.Install().Success);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(1));
}

// The service's unit runs it with a umask of 077; the installed tree must still be usable by every
// user: programs (here a "#!" script) 0755, other files 0644, new folders 0755, whether the check
// made a folder or the install had to make it again.
TEST(TInstallManager, GivesInstalledFilesAndFoldersTheirModesWhateverTheUmask) {
  struct TUmask {
    mode_t Old = ::umask(077);
    ~TUmask() { ::umask(Old); }
  } umask077;
  TMachine machine;
  machine.CheckAndDownload(1);
  fs::remove(machine.Root() / "data");  // gone between the check and the install
  ASSERT_TRUE(machine.Install().Success);
  const auto mode = [&](const char* aRelative) {
    struct stat info {};
    EXPECT_EQ(::lstat((machine.Root() / aRelative).c_str(), &info), 0) << aRelative;
    return info.st_mode & 07777;
  };
  EXPECT_EQ(mode("bin"), 0755u);
  EXPECT_EQ(mode("data"), 0755u);
  EXPECT_EQ(mode("bin/FenwaApp"), 0755u);
  EXPECT_EQ(mode("data/readme.txt"), 0644u);
}

// The service is killed (SIGKILL) in the middle of installing version 2 over version 1; when it
// starts again the recovery leaves one whole release: the old one when nothing was switched yet,
// the new one once the journal was written. A journal cut short is not trusted.
TEST(TInstallManager, AnInstallKilledHalfwayIsFinishedOrThrownAwayOnTheNextStart) {
  struct TCase {
    const char* Name;
    bool KillAfterSwitch;  // else while staging
    bool CutJournal;       // leave a journal without its end line
    int Expected;          // the release found afterwards
  };
  for (const TCase& test : {TCase{"staging", false, false, 1}, TCase{"switching", true, false, 2},
                            TCase{"cut journal", false, true, 1}}) {
    SCOPED_TRACE(test.Name);
    TMachine machine;
    machine.CheckAndDownload(1);
    ASSERT_TRUE(machine.Install().Success);
    ASSERT_EQ(machine.CheckAndDownload(2).size(), 2u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child is the service: it dies after one file without any clean-up.
      auto die = [](std::size_t aCount) {
        if (aCount == 1) ::raise(SIGKILL);
      };
      (test.KillAfterSwitch ? InstallHooks().AfterSwitchedFile : InstallHooks().AfterStagedFile) = die;
      std::vector<TUpdateFile> files;
      TInstallMetaData meta;
      std::atomic<bool> stop{false};
      InstallRelease(machine.Manager->Check(), "/nonexistent/FenwaUpdateService", files, meta, stop);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const fs::path stage = machine.Root() / InstallStageFolderName;
    ASSERT_TRUE(fs::is_directory(stage));
    if (test.KillAfterSwitch) {
      // Killed halfway through the switch: one file new, one not yet there.
      EXPECT_NE(machine.Installed(), update_test::TUpdateFixture::Files(1));
      EXPECT_NE(machine.Installed(), update_test::TUpdateFixture::Files(2));
    }
    if (test.CutJournal)
      WriteFile(stage / "journal",
                "dovetta-install-journal 2\nfile 0.0.0.0 " + std::string(64, '0') + " f0 bin/FenwaApp\n");
    EXPECT_TRUE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
    EXPECT_FALSE(fs::exists(stage));
    EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(test.Expected));
  }
}

// Keeps a folder from being removed while it is held: it gets a subfolder "pin" with a file "held"
// that cannot be unlinked, made immutable for root (whom no mode stops), its subfolder read-only for
// anyone else.
class TFolderPin {
 public:
  ~TFolderPin() { Release(); }
  // False when the file system cannot hold it.
  bool Hold(const fs::path& aFolder) {
    FFolder = aFolder / "pin";
    fs::create_directory(FFolder);
    WriteFile(FFolder / "held", "held");
    if (::geteuid() != 0) {
      fs::permissions(FFolder, fs::perms::owner_read | fs::perms::owner_exec);
      return true;
    }
    return SetImmutable(true);
  }
  void Release() {
    if (FFolder.empty()) return;
    if (::geteuid() != 0)
      fs::permissions(FFolder, fs::perms::owner_all);
    else
      SetImmutable(false);
    FFolder.clear();
  }

 private:
  bool SetImmutable(bool aOn) {
    const int fd = ::open((FFolder / "held").c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = aOn ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
  }
  fs::path FFolder;
};

// The stage of an install cannot be removed (here something in it cannot be deleted), once after
// the switch, once after the service stopped while staging. The next starts, the first with the
// stage still held, the second with it freed, tell the two apart: the one that switched is
// neither carried out again nor logged as a stage that never switched, and no record outlives it.
TEST(TInstallManager, AStageLeftBehindIsLoggedByWhetherItsInstallSwitched) {
  struct TCase {
    const char* Name;
    bool StopWhileStaging;
    const char* Line;  // what the next starts log
    const char* Not;   // what they must not log
    int Expected;      // the release found afterwards
  };
  for (const TCase& test :
       {TCase{"switched", false, "Removing the stage of an install that switched", "never switched", 2},
        TCase{"stopped while staging", true, "Throwing away the stage of an install that never switched",
              "an install that switched", 1}}) {
    SCOPED_TRACE(test.Name);
    TMachine machine;
    machine.CheckAndDownload(1);
    ASSERT_TRUE(machine.Install().Success);
    ASSERT_EQ(machine.CheckAndDownload(2).size(), 2u);
    const fs::path stage = machine.Root() / InstallStageFolderName;
    TFolderPin pin;
    bool held = false;
    std::atomic<bool> stop{false};
    InstallHooks().AfterStagedFile = [&](std::size_t aCount) {
      if (aCount != 1) return;
      held = pin.Hold(stage);
      stop = test.StopWhileStaging;
    };
    std::vector<TUpdateFile> files;
    TInstallMetaData meta;
    const bool installed =
        InstallRelease(machine.Manager->Check(), "/nonexistent/FenwaUpdateService", files, meta, stop);
    InstallHooks() = {};
    if (!held) GTEST_SKIP() << "the file system cannot keep a file from being deleted";
    EXPECT_EQ(installed, !test.StopWhileStaging);
    ASSERT_TRUE(fs::is_directory(stage));
    EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(test.Expected));

    const std::size_t before = machine.EventLog().size();
    EXPECT_FALSE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
    EXPECT_TRUE(fs::is_directory(stage));
    pin.Release();
    EXPECT_TRUE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
    const std::string log = machine.EventLog().substr(before);
    const std::size_t first = log.find(test.Line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(test.Line, first + 1), std::string::npos) << log;  // at both starts
    EXPECT_EQ(log.find(test.Not), std::string::npos) << log;
    EXPECT_EQ(log.find("Finishing an interrupted install"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(stage));
    EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(test.Expected));
    EXPECT_FALSE(fs::exists(machine.Config.DataDir() / "install-switched"));
    EXPECT_FALSE(fs::exists(machine.Config.DataDir() / "install-journal.sha256"));
  }
}

// A start finishes the switch of a killed service but cannot remove its stage: the start after it
// removes the stage as that of an install that switched, without carrying the journal out again.
TEST(TInstallManager, AStageLeftByTheStartThatFinishedItsSwitchIsLoggedAsSwitched) {
  TMachine machine;
  machine.CheckAndDownload(1);
  ASSERT_TRUE(machine.Install().Success);
  ASSERT_EQ(machine.CheckAndDownload(2).size(), 2u);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallHooks().AfterSwitchedFile = [](std::size_t aCount) {
      if (aCount == 1) ::raise(SIGKILL);
    };
    std::vector<TUpdateFile> files;
    TInstallMetaData meta;
    std::atomic<bool> stop{false};
    InstallRelease(machine.Manager->Check(), "/nonexistent/FenwaUpdateService", files, meta, stop);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const fs::path stage = machine.Root() / InstallStageFolderName;
  TFolderPin pin;
  if (!pin.Hold(stage)) GTEST_SKIP() << "the file system cannot keep a file from being deleted";
  EXPECT_FALSE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
  EXPECT_NE(machine.EventLog().find("Finishing an interrupted install"), std::string::npos);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
  pin.Release();
  const std::size_t before = machine.EventLog().size();
  EXPECT_TRUE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
  const std::string log = machine.EventLog().substr(before);
  EXPECT_NE(log.find("Removing the stage of an install that switched"), std::string::npos) << log;
  EXPECT_EQ(log.find("never switched"), std::string::npos) << log;
  EXPECT_EQ(log.find("Finishing an interrupted install"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(stage));
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
}

// A file whose script gives no digest is never taken on trust, and a packed file that does not
// unpack is thrown away so that the next check downloads it again; nothing is installed.
TEST(TInstallManager, RefusesAFileWithoutDigestAndADamagedPackedFile) {
  TMachine machine;
  machine.CheckAndDownload(1);
  TFileCheck& check = machine.Manager->Check();
  ASSERT_EQ(check.InstallFiles.size(), 2u);
  check.InstallFiles[0]->FileInfo()->SHA256.clear();
  const std::string damaged = check.InstallFiles[1]->Inst()->SourceFile;
  WriteFile(damaged, ReadFile(damaged).substr(0, 360));  // the 352-byte header and a few bytes more
  const TMachine::TResult result = machine.Install();
  EXPECT_FALSE(result.Success);
  ASSERT_EQ(result.Files.size(), 2u);
  for (const TUpdateFile& file : result.Files)
    EXPECT_EQ(file.Status, file.TempFile == damaged ? TUpdateFileStatus::fsInstall_ErrorUncompress
                                                    : TUpdateFileStatus::fsInstall_Error);
  EXPECT_FALSE(fs::exists(damaged));
  EXPECT_NE(machine.EventLog().find("SHA-256 differs"), std::string::npos);
  EXPECT_NE(machine.EventLog().find("Uncompress failed"), std::string::npos);
  EXPECT_FALSE(fs::exists(machine.Root() / InstallStageFolderName));
  EXPECT_TRUE(machine.Installed().empty());
}

TEST(TInstallManager, SetsTheServiceExecutableAsideForTheUpdater) {
  TMachine machine;
  machine.CheckAndDownload(1);
  const std::string service = (machine.Root() / "bin/FenwaApp").string();
  const TMachine::TResult result = machine.Install(service);
  EXPECT_TRUE(result.Success);
  EXPECT_TRUE(result.MetaData.ServiceNeedsUpdate);
  EXPECT_FALSE(result.MetaData.ClientNeedsUpdate);
  EXPECT_EQ(result.MetaData.ServiceDestPath, service);
  EXPECT_TRUE(fs::exists(result.MetaData.ServiceTempPathPacked));  // left for the updater
  EXPECT_FALSE(fs::exists(service));
  ASSERT_EQ(result.Files.size(), 1u);  // only the readme got a record
}

// Obsolete entries are removed only beneath the install root, never the root itself: the delete list
// of a release is carried out by its install.
TEST(TInstallManager, DeletesObsoleteEntriesOnlyInsideTheRoot) {
  TMachine machine;
  machine.CheckAndDownload(1);
  const fs::path root = machine.Root();
  fs::create_directories(root / "old" / "deep");
  WriteFile(root / "old" / "deep" / "f", "x");
  WriteFile(root / "stale.txt", "x");
  fs::create_directories(machine.Dir.File("outside"));
  WriteFile(machine.Dir.File("outside") / "keep", "x");
  fs::create_symlink(machine.Dir.File("outside"), root / "link");
  TKvDeleteMeList& list = machine.Manager->ProgramSet().DeleteList;
  list.NewItem((root / "old/").string(), TKvDeleteMeItemType::dmDirectory);
  list.NewItem((root / "stale.txt").string(), TKvDeleteMeItemType::dmSelfRegFile);
  list.NewItem((root / "link/").string(), TKvDeleteMeItemType::dmDirectory);
  list.NewItem((root / "link" / "keep").string(), TKvDeleteMeItemType::dmFile);
  list.NewItem(root.string(), TKvDeleteMeItemType::dmDirectory);
  list.NewItem((root / "..").string(), TKvDeleteMeItemType::dmDirectory);
  list.NewItem((root / "gone").string(), TKvDeleteMeItemType::dmDirectory);
  ASSERT_TRUE(machine.Install().Success);
  EXPECT_FALSE(fs::exists(root / "old"));
  EXPECT_FALSE(fs::exists(root / "stale.txt"));
  EXPECT_TRUE(fs::exists(machine.Dir.File("outside") / "keep"));
  EXPECT_TRUE(fs::exists(root));
  EXPECT_TRUE(fs::exists(machine.Config.DataDir()));
  const std::string log = machine.EventLog();
  EXPECT_NE(log.find("Unregistration skipped"), std::string::npos);
  EXPECT_NE(log.find("Delete directory " + (root / "gone").string()), std::string::npos);
}

// Post-install actions: placeholders replaced, sorted by Order; registration is never run here.
TEST(TInstallManager, PreparesActionsInOrderAndRunsNoDownloadedCode) {
  TMachine machine;
  TKvProgramCollection& programs = machine.Manager->ProgramSet();
  programs.Programs = "Merovan,Extra";
  programs.MergedItems.MainURL = "http://main/";
  auto& main = static_cast<TMainStructInfoItem&>(programs.MergedItems.Add());
  main.Name = "app";
  main.SpecialDir = "[FenwaDir]";
  TStructInfoItem& file = main.Dir()->Items.Add();
  file.Name = "lib.so";
  file.URL = "http://x/lib.so.qz";
  file.Inst()->Target = (machine.Root() / "lib.so").string();
  file.FileInfo()->ToDownload = true;
  TExecModuleItem second;
  second.Order = 2;
  second.Name = "RegCOMServer";
  second.Param[0] = "a%url%b";
  second.Param[1] = "%Programs%|%DOWNLOADED%|%ISFILE%|%MAINURL%";
  TExecModuleItem first;
  first.Order = 1;
  first.Name = "RegCOMServer";
  first.Param[3] = "plain";
  file.ExecModule()->Items = {second, first};
  std::vector<TExecModuleItem*> modules;
  ASSERT_TRUE(PrepareModules(machine.Manager->Check(), modules));
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0]->Order, 1);
  EXPECT_EQ(modules[0]->Param[3], "plain");
  EXPECT_EQ(modules[1]->Param[0], "ahttp://x/lib.so.qzb");
  EXPECT_EQ(modules[1]->Param[1], "Merovan,Extra|1|1|http://main/");
  EXPECT_EQ(modules[1]->FilePath, machine.Root().string() + "/");
  EXPECT_EQ(modules[1]->FileName, "lib.so");
  std::string text = "LIB.so";
  int position = -1;
  GetModuleParam(*modules[1], text, position);
  EXPECT_EQ(position, 11);  // "ahttp://x/" holds 10 characters
  EXPECT_EQ(text, "ahttp://x/lib.so.qzb");

  EXPECT_TRUE(machine.Install().Success);  // registration is skipped, not failed
  EXPECT_NE(machine.EventLog().find("0/1 Skipped: RegCOMServer"), std::string::npos);
}

TEST(TInstallManager, AnUnknownActionFailsTheInstallUnlessModulesAreSwitchedOff) {
  for (bool noModules : {false, true}) {
    TMachine machine;
    RegWriteBool(machine.Config, UpdateKey, "NoModules", noModules);
    auto& main = static_cast<TMainStructInfoItem&>(machine.Manager->ProgramSet().MergedItems.Add());
    main.SpecialDir = "[FenwaDir]";
    main.ExecModule()->Items.emplace_back().Name = "regcomserver";  // the name is matched exactly
    EXPECT_EQ(machine.Install().Success, noModules);
  }
}

// Runs aWork in a child process as the user and group nobody (65534), a member of no other group
// unless aGroups names some; its exit code (0 when aWork answered true).
int AsNobody(const std::function<bool()>& aWork, std::vector<gid_t> aGroups = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(aGroups.size(), aGroups.data()) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(10);
    ::_exit(aWork() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The review's attack: a member of the install root's group (here nobody, whose group owns a 0775
// root) plants a stage with its own program and a journal naming it, and replaces the versions file
// by a link to a root-owned file outside the root. The root service must put none of it anywhere.
TEST(TInstallManager, AStageAndJournalPlantedByTheRootsGroupAreNeverUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  TMachine machine;
  machine.CheckAndDownload(1);
  ASSERT_TRUE(machine.Install().Success);
  ASSERT_EQ(::chmod(machine.Dir.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chown(machine.Root().c_str(), 0, 65534), 0);
  ASSERT_EQ(::chmod(machine.Root().c_str(), 0775), 0);
  const fs::path outside = machine.Dir.File("root-owned.conf");
  WriteFile(outside, "root's own\n");
  const std::string planted = "#!/bin/sh\necho planted\n";
  const fs::path root = machine.Root();
  ASSERT_EQ(AsNobody([&] {
              const fs::path stage = root / InstallStageFolderName;
              std::error_code error;
              fs::remove(root / VersionsFileName, error);
              fs::create_directory_symlink(outside, root / VersionsFileName, error);
              if (::mkdir(stage.c_str(), 0700) != 0) return false;
              WriteFile(stage / "f0", planted);
              WriteFile(stage / "journal", "dovetta-install-journal 2\nfile 1.0.0.0 " + Sha256Hex(planted) +
                                               " f0 bin/evil\nend\n");
              return true;
            }),
            0);
  // The root itself is refused, at a start, at the check and at an install.
  EXPECT_FALSE(RecoverInterruptedInstall(root, machine.Config.DataDir(), &machine.Log));
  EXPECT_NE(machine.EventLog().find("may be written by others"), std::string::npos);
  machine.CheckAndDownload(2, false);
  EXPECT_FALSE(machine.Install().Success);
  EXPECT_FALSE(fs::exists(root / "bin/evil"));
  EXPECT_EQ(ReadFile(outside), "root's own\n");

  // With the root mended the planted stage (nobody's) is thrown away unused, and the versions file
  // replaces the link instead of writing through it.
  ASSERT_EQ(::chown(root.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  EXPECT_TRUE(RecoverInterruptedInstall(root, machine.Config.DataDir(), &machine.Log));
  EXPECT_NE(machine.EventLog().find("not the service's own"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / InstallStageFolderName));
  machine.CheckAndDownload(2);
  EXPECT_TRUE(machine.Install().Success);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
  EXPECT_FALSE(fs::exists(root / "bin/evil"));
  EXPECT_EQ(ReadFile(outside), "root's own\n");
  EXPECT_FALSE(fs::is_symlink(root / VersionsFileName));
}

// A stage the service made itself, one of whose files changed after it was staged (the journal is
// the service's, the file not what it names): that file is never switched in, the journal that
// cannot be finished is thrown away after this one try, and the next release installs.
TEST(TInstallManager, AStagedFileIsCheckedAtRecoveryAndAJournalThatFailsIsThrownAway) {
  TMachine machine;
  machine.CheckAndDownload(1);
  ASSERT_TRUE(machine.Install().Success);
  ASSERT_EQ(machine.CheckAndDownload(2).size(), 2u);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallHooks().AfterSwitchedFile = [](std::size_t aCount) {
      if (aCount == 1) ::raise(SIGKILL);
    };
    std::vector<TUpdateFile> files;
    TInstallMetaData meta;
    std::atomic<bool> stop{false};
    InstallRelease(machine.Manager->Check(), "/nonexistent/FenwaUpdateService", files, meta, stop);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const fs::path stage = machine.Root() / InstallStageFolderName;
  ASSERT_TRUE(fs::exists(stage / "f1"));
  WriteFile(stage / "f1", "#!/bin/sh\necho changed after the check\n");
  EXPECT_FALSE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
  EXPECT_NE(machine.EventLog().find("Staged file differs from the setup script"), std::string::npos);
  EXPECT_NE(machine.EventLog().find("could not be finished; its stage is thrown away"), std::string::npos);
  EXPECT_FALSE(fs::exists(stage));
  for (const auto& [path, content] : machine.Installed())
    EXPECT_EQ(content.find("changed after the check"), std::string::npos) << path;
  // The next check finds what is still missing (its packed file waits in the cache) and installs it.
  machine.CheckAndDownload(2);
  EXPECT_TRUE(machine.Install().Success);
  EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
}

// A stage and journal the service's own account owns but the service never committed (what the
// account an earlier version ran the service as left in the install root, which the upgrade gave
// to the service's account): a shell script with a journal naming the script's own digest for an
// installed program. Neither with no record nor with the record of another journal does the start
// put it anywhere; the stage and the stale record go, and the next release installs.
TEST(TInstallManager, AJournalTheServiceNeverCommittedIsNeverCarriedOut) {
  const std::string planted = "#!/bin/sh\nid > /tmp/planted\n";
  const std::string journal =
      "dovetta-install-journal 2\nfile 1.0.0.0 " + Sha256Hex(planted) + " f0 bin/FenwaApp\nend\n";
  for (const bool staleRecord : {false, true}) {
    SCOPED_TRACE(staleRecord ? "the record of another journal" : "no record");
    TMachine machine;
    machine.CheckAndDownload(1);
    ASSERT_TRUE(machine.Install().Success);
    const auto before = machine.Installed();
    const fs::path stage = machine.Root() / InstallStageFolderName;
    ASSERT_TRUE(fs::create_directory(stage));
    fs::permissions(stage, fs::perms::owner_all);
    WriteFile(stage / "f0", planted);
    WriteFile(stage / "journal", journal);
    fs::permissions(stage / "journal", fs::perms::owner_read | fs::perms::owner_write);
    const fs::path record = machine.Config.DataDir() / "install-journal.sha256";
    if (staleRecord) {
      fs::create_directories(machine.Config.DataDir());
      WriteFile(record, Sha256Hex("dovetta-install-journal 2\nend\n") + "\n");
      fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_TRUE(RecoverInterruptedInstall(machine.Root(), machine.Config.DataDir(), &machine.Log));
    EXPECT_NE(machine.EventLog().find("not the one this service committed"), std::string::npos);
    EXPECT_EQ(machine.EventLog().find("Finishing an interrupted install"), std::string::npos);
    EXPECT_EQ(machine.Installed(), before);
    EXPECT_FALSE(fs::exists(stage));
    EXPECT_FALSE(fs::exists(record));
    machine.CheckAndDownload(2);
    EXPECT_TRUE(machine.Install().Success);
    EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
  }
}

// A release that names the install's own stage folder or versions file is refused at the check, and
// the next, mended release installs.
TEST(TInstallManager, AReleaseNamingAReservedPathIsRefusedAtTheCheck) {
  for (const std::string& reserved :
       {std::string(InstallStageFolderName) + "/journal",
        std::string("data/") + InstallStageFolderName + "/x", std::string(VersionsFileName)}) {
    SCOPED_TRACE(reserved);
    TMachine machine;
    auto files = update_test::TUpdateFixture::Files(1);
    files[reserved] = "dovetta-install-journal 2\nend\n";
    machine.Fixture.WriteServerFiles(files, machine.Server(5), "Merovan", 5);
    EXPECT_TRUE(machine.CheckAndDownload(5, false).empty());
    EXPECT_NE(machine.EventLog().find("keeps for itself"), std::string::npos);
    EXPECT_FALSE(fs::exists(machine.Root() / reserved));
    machine.Fixture.WriteServerFiles(update_test::TUpdateFixture::Files(2), machine.Server(6), "Merovan", 6);
    EXPECT_EQ(machine.CheckAndDownload(6).size(), 3u);
    EXPECT_TRUE(machine.Install().Success);
    EXPECT_EQ(machine.Installed(), update_test::TUpdateFixture::Files(2));
  }
}

}  // namespace
