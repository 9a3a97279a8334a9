#include "update/setup_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <future>

#include "test_support/temp_dir.h"
#include "update/installer.h"
#include "update/machine_values.h"
#include "update/release_manifest.h"
#include "update/tests/update_fixture.h"

namespace {

using namespace update;
using test_support::ReadFile;
using test_support::WriteFile;
namespace fs = std::filesystem;

// A machine under a temporary root that trusts the fixture's key, and a server folder.
struct TMachine {
  test_support::TempDir Dir;
  TUpdateConfig Config;
  update_test::TUpdateFixture Fixture;

  TMachine() {
    Config.FRoot = Dir.Path();
    fs::create_directories(Config.InstallDir());
    Fixture.TrustKey(Config);
  }
  fs::path Server(int aVersion) const { return Dir.Path() / ("server" + std::to_string(aVersion)); }
  // What the update manager leaves in the download folder: the packed script, its manifest and
  // their signatures.
  void FetchScript(int aVersion) const {
    fs::create_directories(Config.DownloadDir());
    for (const char* name : {"Merovan.zml", "Merovan.zml.sig", "Merovan.manifest", "Merovan.manifest.sig"})
      if (fs::exists(Server(aVersion) / name))
        fs::copy_file(Server(aVersion) / name, Config.DownloadDir() / name,
                      fs::copy_options::overwrite_existing);
  }
};

// Runs one check; the file list on success, nullopt when the check failed or did not start.
std::optional<std::vector<TUpdateFile>> RunCheck(TKvSetupManager& aManager) {
  aManager.CreatePrograms();
  if (!aManager.CheckProgramsParameter()) return std::nullopt;
  TUpdateFileList list;
  TFileManager files(list, aManager.Check());
  std::promise<bool> done;
  files.OnDone = [&] { done.set_value(true); };
  files.OnError = [&] { done.set_value(false); };
  if (!files.CheckFiles()) return std::nullopt;
  if (!done.get_future().get()) return std::nullopt;
  return list.Items();
}

TEST(TKvSetupManager, MakesOneProgramItemPerDistinctKey) {
  TMachine machine;
  TKvSetupManager manager(machine.Config, nullptr);
  manager.SetPrograms("Merovan,,Extra,merovan,Extra");
  ASSERT_TRUE(manager.CheckProgramsParameter());
  ASSERT_EQ(manager.ProgramSet().Count(), 2u);
  EXPECT_EQ(manager.ProgramSet().GetItem(0).Name, "Merovan");
  EXPECT_EQ(manager.ProgramSet().GetItem(1).Name, "Extra");
  EXPECT_EQ(manager.ProgramSet().GetItem(1).FileName, manager.Paths().TempDownloadDir + "Extra.xml");
  manager.SetPrograms("");
  EXPECT_FALSE(manager.CheckProgramsParameter());
}

TEST(TKvSetupManager, RecordsTheReminderDateAndTheCheckAndInstallTimes) {
  TMachine machine;
  TKvSetupManager manager(machine.Config, nullptr);
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
  manager.SetLastUpdateRemind();
  manager.SetLastUpdateCheck();
  manager.SetLastUpdateInstalled();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char expected[40];
  std::snprintf(expected, sizeof expected, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900);
  std::string remind;
  ASSERT_TRUE(RegTryReadString(machine.Config, FenwaKey, "LastRemind", remind));
  EXPECT_EQ(remind, expected);
  for (const auto& read : {ReadLastUpdateCheck(machine.Config), ReadLastUpdateInstalled(machine.Config)}) {
    ASSERT_TRUE(read);
    EXPECT_GE(*read, before);
    EXPECT_LE(*read, std::chrono::system_clock::now() + std::chrono::seconds(1));
  }
  // The job is written back when the manager is made and when it goes.
  EXPECT_TRUE(fs::exists(machine.Config.DataDir() / UpdateJobFileName));
}

TEST(TFileManager, ListsEveryFileOfAFreshInstallationWithItsUrl) {
  TMachine machine;
  machine.Fixture.WriteServer(1, machine.Server(1));
  machine.FetchScript(1);
  TKvSetupManager manager(machine.Config, nullptr);
  const auto files = RunCheck(manager);
  ASSERT_TRUE(files);
  std::map<std::string, std::string> urls;
  for (const TUpdateFile& file : *files) {
    EXPECT_EQ(file.Status, TUpdateFileStatus::fsCheck_NeedsUpdate);
    urls[file.LocalFile] = file.RemoteURL;
  }
  // The job's address is the configuration's server; each file is <main>/<folder>/<name>.qz.
  const std::string root = machine.Config.InstallDir().string() + "/";
  const std::string server = "http://" + machine.Config.FServerAddress + "/app/";
  EXPECT_EQ(urls,
            (std::map<std::string, std::string>{{root + "bin/FenwaApp", server + "bin/FenwaApp.qz"},
                                                {root + "data/readme.txt", server + "data/readme.txt.qz"}}));
}

// A script is trusted only with a good signature of the configured key; every other case fails the
// check (it never reads as "up to date") and nothing is parsed or unpacked.
TEST(TFileManager, RefusesEveryScriptWithoutAGoodSignature) {
  enum class TFault {
    None,
    NoSignature,
    OtherKey,
    TamperedScript,
    NoKey,
    MalformedKey,
    KeyInMachineValues,
    KeyWritableByOthers,
    KeyIsALink,
    SharedFolder
  };
  for (TFault fault : {TFault::None, TFault::NoSignature, TFault::OtherKey, TFault::TamperedScript,
                       TFault::NoKey, TFault::MalformedKey, TFault::KeyInMachineValues,
                       TFault::KeyWritableByOthers, TFault::KeyIsALink, TFault::SharedFolder}) {
    if (fault == TFault::SharedFolder && ::geteuid() != 0) continue;  // needs root to give it away
    TMachine machine;
    machine.Fixture.WriteServer(1, machine.Server(1));
    machine.FetchScript(1);
    const fs::path script = machine.Config.DownloadDir() / "Merovan.zml";
    if (fault == TFault::NoSignature) fs::remove(fs::path(script.string() + ".sig"));
    if (fault == TFault::OtherKey) update_test::TUpdateFixture().Sign(script);
    if (fault == TFault::TamperedScript) {
      std::string bytes = ReadFile(script);
      bytes[400] = static_cast<char>(bytes[400] ^ 1);
      WriteFile(script, bytes);
    }
    const fs::path keyFile = machine.Config.MachineDir() / PublicKeyFileName;
    if (fault == TFault::NoKey) fs::remove(keyFile);
    if (fault == TFault::MalformedKey) WriteFile(keyFile, "abcd\n");
    // The machine values are rewritten by the service on every check: a key there is no anchor.
    if (fault == TFault::KeyInMachineValues) {
      fs::remove(keyFile);
      RegWriteString(machine.Config, UpdateKey, "UpdatePublicKey", machine.Fixture.PublicKeyHex());
    }
    if (fault == TFault::KeyWritableByOthers) ::chmod(keyFile.c_str(), 0666);
    if (fault == TFault::KeyIsALink) {
      fs::rename(keyFile, machine.Dir.File("elsewhere"));
      fs::create_symlink(machine.Dir.File("elsewhere"), keyFile);
    }
    if (fault == TFault::SharedFolder) {  // another user's download folder
      ASSERT_EQ(::chown(machine.Config.DownloadDir().c_str(), 65534, 65534), 0);
    }
    TKvSetupManager manager(machine.Config, nullptr);
    const auto files = RunCheck(manager);
    EXPECT_EQ(files.has_value(), fault == TFault::None) << static_cast<int>(fault);
    EXPECT_EQ(fs::exists(machine.Config.DownloadDir() / "Merovan.xml"), fault == TFault::None)
        << static_cast<int>(fault);
  }
}

// A script with a good signature is taken only with a signed manifest that names it, its program
// key, a future expiry and a release not below the highest accepted before; an accepted manifest
// raises that release. A refused one changes neither the floor nor the unpacked script.
TEST(TFileManager, TakesAScriptOnlyWithAManifestOfThisProgramNotExpiredAndNotOlder) {
  enum class TFault {
    None,
    NoManifest,
    UnsignedManifest,
    OtherKey,
    OtherProgram,
    OtherScript,
    Expired,
    Older,
    DamagedFloor
  };
  const std::int64_t yesterday = std::time(nullptr) - 86400;
  for (TFault fault :
       {TFault::None, TFault::NoManifest, TFault::UnsignedManifest, TFault::OtherKey, TFault::OtherProgram,
        TFault::OtherScript, TFault::Expired, TFault::Older, TFault::DamagedFloor}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TMachine machine;
    const fs::path server = machine.Server(3);
    machine.Fixture.WriteServerFiles(update_test::TUpdateFixture::Files(1), server, "Merovan", 3);
    // Release 2 was accepted before on this machine.
    ASSERT_TRUE(RaiseAcceptedRelease(machine.Config, "Merovan", 2));
    const fs::path manifest = server / "Merovan.manifest";
    if (fault == TFault::NoManifest) fs::remove(manifest);
    if (fault == TFault::UnsignedManifest) fs::remove(fs::path(manifest.string() + ".sig"));
    if (fault == TFault::OtherKey) update_test::TUpdateFixture().Sign(manifest);
    if (fault == TFault::OtherProgram) {
      machine.Fixture.WriteServerFiles(update_test::TUpdateFixture::Files(1), machine.Server(4), "Extra", 3);
      fs::copy_file(machine.Server(4) / "Extra.zml", server / "Merovan.zml",
                    fs::copy_options::overwrite_existing);
      fs::copy_file(machine.Server(4) / "Extra.zml.sig", server / "Merovan.zml.sig",
                    fs::copy_options::overwrite_existing);
      machine.Fixture.WriteManifest(server, "Merovan", 3, update_test::TUpdateFixture::NextYear());
      WriteFile(manifest, [&] {
        std::string text = ReadFile(manifest);
        text.replace(text.find("Program=Merovan"), 15, "Program=Extra");
        return text;
      }());
      machine.Fixture.Sign(manifest);
    }
    if (fault == TFault::OtherScript) {  // release 3's manifest beside release 1's script
      machine.Fixture.WriteServerFiles(update_test::TUpdateFixture::Files(2), machine.Server(1), "Merovan",
                                       1);
      for (const char* name : {"Merovan.zml", "Merovan.zml.sig"})
        fs::copy_file(machine.Server(1) / name, server / name, fs::copy_options::overwrite_existing);
    }
    if (fault == TFault::Expired) machine.Fixture.WriteManifest(server, "Merovan", 3, yesterday);
    if (fault == TFault::Older)
      machine.Fixture.WriteManifest(server, "Merovan", 1, update_test::TUpdateFixture::NextYear());
    if (fault == TFault::DamagedFloor)
      WriteFile(machine.Config.DataDir() / AcceptedReleasesFileName, "Merovan=x\n");
    machine.FetchScript(3);
    TKvSetupManager manager(machine.Config, nullptr);
    const auto files = RunCheck(manager);
    EXPECT_EQ(files.has_value(), fault == TFault::None);
    EXPECT_EQ(fs::exists(machine.Config.DownloadDir() / "Merovan.xml"), fault == TFault::None);
    if (fault != TFault::DamagedFloor) {
      // The check alone accepts nothing; its release is accepted once installed.
      EXPECT_EQ(ReadAcceptedRelease(machine.Config, "Merovan"), 2u);
      EXPECT_TRUE(manager.AcceptCheckedReleases());
      EXPECT_EQ(ReadAcceptedRelease(machine.Config, "Merovan"), fault == TFault::None ? 3u : 2u);
    }
  }
}

// A release number stands for one content: once release 3 was accepted, a release 3 whose
// manifest names another script (signed by the publisher all the same) is refused, and the floor
// keeps the first script's digest. A floor written before digests were kept takes the release once
// and learns its digest.
TEST(TFileManager, RefusesTheAcceptedReleaseAgainWithAnotherScript) {
  TMachine machine;
  const fs::path server = machine.Server(3);
  machine.Fixture.WriteServerFiles(update_test::TUpdateFixture::Files(1), server, "Merovan", 3);
  machine.FetchScript(3);
  {
    TKvSetupManager manager(machine.Config, nullptr);
    ASSERT_TRUE(RunCheck(manager).has_value());
    ASSERT_TRUE(manager.AcceptCheckedReleases());
  }
  const std::string accepted = ReadAcceptedScript(machine.Config, "Merovan");
  EXPECT_EQ(accepted.size(), 64u);
  machine.Fixture.RewriteScript(server, [](std::string& aXml) { aXml += "\n"; });
  machine.FetchScript(3);
  {
    TKvSetupManager manager(machine.Config, nullptr);
    EXPECT_FALSE(RunCheck(manager).has_value());
  }
  EXPECT_EQ(ReadAcceptedRelease(machine.Config, "Merovan"), 3u);
  EXPECT_EQ(ReadAcceptedScript(machine.Config, "Merovan"), accepted);
  // An older floor line without a digest: the release is taken and its digest kept from then on.
  WriteFile(machine.Config.DataDir() / AcceptedReleasesFileName, "Merovan=3\n");
  {
    TKvSetupManager manager(machine.Config, nullptr);
    EXPECT_TRUE(RunCheck(manager).has_value());
    EXPECT_TRUE(manager.AcceptCheckedReleases());
  }
  EXPECT_EQ(ReadAcceptedScript(machine.Config, "Merovan").size(), 64u);
  EXPECT_NE(ReadAcceptedScript(machine.Config, "Merovan"), accepted);
}

// A signed release that the check refuses (here a file stands where the release has a folder) is
// not accepted: the publisher's mended release under the same number, with another script, is
// taken, and only its installation makes it the accepted one.
TEST(TFileManager, ARefusedReleaseIsNotAcceptedSoItsMendedScriptIsTakenUnderTheSameNumber) {
  TMachine machine;
  const fs::path server = machine.Server(3);
  machine.Fixture.WriteServerFiles(update_test::TUpdateFixture::Files(1), server, "Merovan", 3);
  ASSERT_TRUE(RaiseAcceptedRelease(machine.Config, "Merovan", 2));
  WriteFile(machine.Config.InstallDir() / "data", "a file where the release has a folder");
  machine.FetchScript(3);
  {
    TKvSetupManager manager(machine.Config, nullptr);
    EXPECT_FALSE(RunCheck(manager).has_value());
    EXPECT_TRUE(manager.AcceptCheckedReleases());
  }
  EXPECT_EQ(ReadAcceptedRelease(machine.Config, "Merovan"), 2u);
  EXPECT_EQ(ReadAcceptedScript(machine.Config, "Merovan"), "");
  fs::remove(machine.Config.InstallDir() / "data");
  machine.Fixture.RewriteScript(server, [](std::string& aXml) { aXml += "\n"; });
  machine.FetchScript(3);
  TKvSetupManager manager(machine.Config, nullptr);
  ASSERT_TRUE(RunCheck(manager).has_value());
  EXPECT_EQ(ReadAcceptedRelease(machine.Config, "Merovan"), 2u);
  ASSERT_TRUE(manager.AcceptCheckedReleases());
  EXPECT_EQ(ReadAcceptedRelease(machine.Config, "Merovan"), 3u);
  EXPECT_EQ(ReadAcceptedScript(machine.Config, "Merovan").size(), 64u);
}

// The end handlers run on the owner's loop (here: a queue run by hand); a check cancelled before
// its handler runs reports nothing and hands no list over.
TEST(TFileManager, ACancelledCheckReportsNothing) {
  TMachine machine;
  machine.Fixture.WriteServer(1, machine.Server(1));
  machine.FetchScript(1);
  TKvSetupManager manager(machine.Config, nullptr);
  ASSERT_TRUE(manager.CheckProgramsParameter());
  TUpdateFileList list;
  std::mutex queueLock;
  std::vector<std::function<void()>> queue;
  bool reported = false;
  TFileManager files(list, manager.Check(), [&](std::function<void()> aHandler) {
    std::lock_guard lock(queueLock);
    queue.push_back(std::move(aHandler));
  });
  files.OnDone = [&] { reported = true; };
  files.OnError = [&] { reported = true; };
  ASSERT_TRUE(files.CheckFiles());
  EXPECT_TRUE(files.Busy());
  files.Cancel();
  EXPECT_FALSE(files.Busy());
  for (auto& handler : queue) handler();
  EXPECT_FALSE(reported);
  EXPECT_TRUE(list.Items().empty());

  // A handler still queued when its manager is gone does nothing.
  queue.clear();
  {
    manager.CreatePrograms();
    ASSERT_TRUE(manager.CheckProgramsParameter());
    TFileManager gone(list, manager.Check(), [&](std::function<void()> aHandler) {
      std::lock_guard lock(queueLock);
      queue.push_back(std::move(aHandler));
    });
    gone.OnDone = [&] { reported = true; };
    ASSERT_TRUE(gone.CheckFiles());
    while (true) {
      std::lock_guard lock(queueLock);
      if (!queue.empty()) break;
    }
  }
  for (auto& handler : queue) handler();
  EXPECT_FALSE(reported);
}

TEST(TKvSetupManager, VerifyFilesSendsOnlyDamagedDownloadsBack) {
  TMachine machine;
  machine.Fixture.WriteServer(1, machine.Server(1));
  machine.FetchScript(1);
  TKvSetupManager manager(machine.Config, nullptr);
  const auto files = RunCheck(manager);
  ASSERT_TRUE(files);
  for (const TUpdateFile& file : *files) {
    const std::string relative = file.RemoteURL.substr(file.RemoteURL.find("/app/") + 5);
    fs::copy_file(machine.Server(1) / "app" / relative, file.TempFile);
  }
  std::string bytes = ReadFile((*files)[0].TempFile);
  bytes.back() = static_cast<char>(bytes.back() ^ 1);
  WriteFile((*files)[0].TempFile, bytes);
  ASSERT_TRUE(manager.VerifyFiles());
  ASSERT_EQ(manager.Check().DownloadFiles.size(), 1u);
  EXPECT_EQ(manager.Check().DownloadFiles[0]->Inst()->SourceFile, (*files)[0].TempFile);
  // The damaged file is gone, so nothing takes it for a download that was already made; the good
  // one stays.
  EXPECT_FALSE(fs::exists((*files)[0].TempFile));
  EXPECT_TRUE(fs::exists((*files)[1].TempFile));
}

}  // namespace
