/*
 * Checks two separate decisions: which document links may be opened, and when the update client is
 * started and told that the program has ended. The link tests resolve texts and paths against a
 * real folder tree in a temporary directory. The client tests replace the process start with a
 * recorder, so no process runs and the recorded list shows what would have been launched, in
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/logic/safe_link.h"
#include "gui/logic/tray_starter.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using TKind = TDocumentLink::TKind;

class DocumentLinks : public ::testing::Test {
 protected:
  test_support::TempDir FDir;
  // Built from FDir, which must therefore stay declared above it.
  std::filesystem::path FDocs = FDir.Path() / "doc";

  void SetUp() override {
    std::filesystem::create_directories(FDocs / "approvals");
    test_support::WriteFile(FDocs / "approvals" / "ESR-1234.pdf", "%PDF");
    test_support::WriteFile(FDir.Path() / "outside.sh", "#!/bin/sh");
    // The link itself lies inside the folder and only its target lies outside, so a comparison of
    // the unresolved path would let it through.
    std::filesystem::create_symlink(FDir.Path() / "outside.sh", FDocs / "link.pdf");
  }
};

TEST_F(DocumentLinks, OpenOnlyWebAddressesAndFilesInsideTheDocumentsFolder) {
  struct TCase {
    const char* FLink;
    TKind FKind;
  };
  // A text without a web scheme is taken as a path below the documents folder, with either slash.
  // lkMissing is kept for paths that stay inside but name nothing. "approvals/../../outside.sh"
  // begins inside and still climbs out, so it is refused although the file exists.
  const TCase cases[] = {
      {"https://example.org/approval.pdf", TKind::lkUrl},
      {"HTTP://example.org/a.pdf", TKind::lkUrl},
      {"approvals/ESR-1234.pdf", TKind::lkFile},
      {"approvals\\ESR-1234.pdf", TKind::lkFile},
      {"approvals/missing.pdf", TKind::lkMissing},
      {"../outside.sh", TKind::lkRefused},
      {"approvals/../../outside.sh", TKind::lkRefused},
      {"link.pdf", TKind::lkRefused},  // a symbolic link out of the folder
      {"/bin/sh", TKind::lkRefused},
      {"file:///bin/sh", TKind::lkRefused},
      {"javascript:alert(1)", TKind::lkRefused},
      {"httpfoo.pdf", TKind::lkMissing},  // a file name, not an address
      {"http://", TKind::lkRefused},
      {"https://example.org/a b.pdf", TKind::lkRefused},
      {"", TKind::lkRefused},
      {"approvals", TKind::lkRefused},  // a folder is no document
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveDocumentLink(c.FLink, FDocs).FKind, c.FKind) << c.FLink;
  const auto file = ResolveDocumentLink("approvals/ESR-1234.pdf", FDocs);
  // Compared with the canonical path, because the temporary directory may itself be reached
  // through a symbolic link.
  EXPECT_EQ(file.FFile, std::filesystem::canonical(FDocs / "approvals" / "ESR-1234.pdf"));
}

// This call takes a complete path where the other takes a link text, but the folder limit is the
// same.
TEST_F(DocumentLinks, AHelpDocumentOutsideTheFolderIsRefused) {
  EXPECT_EQ(ResolveDocumentFile(FDocs / "approvals" / "ESR-1234.pdf", FDocs).FKind, TKind::lkFile);
  EXPECT_EQ(ResolveDocumentFile(FDir.Path() / "outside.sh", FDocs).FKind, TKind::lkRefused);
}

// The baseline in which nothing asks for the client. Tests switch on one setting at a time from
// here, so a positive answer can come only from that setting.
update::TUpdateSettings OnRequestOnly() {
  update::TUpdateSettings settings;
  settings.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acOnRequest;
  settings.AllowDownload = update::TSettings_AllowDownload::adOnRequest;
  settings.AskInstall = {};
  settings.ClientAutoStart = false;
  return settings;
}

class TrayStart : public ::testing::Test {
 protected:
  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
  std::vector<TProcessStart> FStarts;
  bool FStartSucceeds = true;

  void SetUp() override {
    FConfig.FRoot = FDir.Path();
    FConfig.FInstallDir = "opt/dovetta";
    // The client must exist as a file, since a missing one is not started.
    std::filesystem::create_directories(FConfig.InstallDir() / "bin");
    test_support::WriteFile(update::ClientExePath(FConfig), "client");
  }
  // The recorder notes the start before it returns the result, so a failed attempt is counted too.
  // It captures the fixture, so a starter must not outlive the test.
  TTrayClientStarter Starter() {
    return TTrayClientStarter(FConfig, "/opt/my programs/dovetta", [this](const TProcessStart& aStart) {
      FStarts.push_back(aStart);
      return FStartSucceeds;
    });
  }
};

TEST_F(TrayStart, SettingsOnRequestStartNothingAndALogonEntryStartsAndClosesTheClient) {
  // The same starter serves both rounds: the first end sends nothing because nothing was started,
  // and the second sends "-closed" because "-started" went out.
  auto starter = Starter();
  starter.AtProgramStart(OnRequestOnly());
  starter.AtProgramEnd();
  EXPECT_TRUE(FStarts.empty());

  auto withLogon = OnRequestOnly();
  withLogon.ClientAutoStart = true;
  starter.AtProgramStart(withLogon);
  starter.AtProgramEnd();
  const auto client = update::ClientExePath(FConfig);
  // The program's path goes as one argument, blanks and all.
  EXPECT_EQ(FStarts, (std::vector<TProcessStart>{{client, {"-started", "/opt/my programs/dovetta"}},
                                                 {client, {"-closed", "/opt/my programs/dovetta"}}}));
}

TEST_F(TrayStart, DefaultSettingsWantTheClientAndEachReasonAloneDoesToo) {
  EXPECT_TRUE(TrayClientWanted(update::TUpdateSettings{}));
  auto programStart = OnRequestOnly();
  programStart.AllowCheckForUpdates = update::TSettings_AllowCheckForUpdates::acAutoOnProgramStart;
  EXPECT_TRUE(TrayClientWanted(programStart));
  auto onEnd = OnRequestOnly();
  onEnd.AskInstall = {update::TSettings_AskInstallOption::aiOnProgramEnd};
  EXPECT_TRUE(TrayClientWanted(onEnd));
  EXPECT_FALSE(TrayClientWanted(OnRequestOnly()));
}

TEST_F(TrayStart, TheClientIsNeverTakenFromTheWorkingFolder) {
  // A relative root makes the installation folder relative: it would resolve against the working
  // folder, which holds a client of that name here.
  const auto working = std::filesystem::current_path();
  // The working folder belongs to the whole process. The checks up to its restoration use EXPECT,
  // so a failed one does not skip the line that puts it back.
  std::filesystem::current_path(FDir.Path());
  update::TUpdateConfig relative = FConfig;
  relative.FRoot = ".";
  // Shows that the client can be found through the relative path, so the refusal on the next line
  // comes from the path being relative and not from a missing file.
  EXPECT_TRUE(std::filesystem::exists(update::ClientExePath(relative)));
  EXPECT_FALSE(TrayClientStart(relative, "-started", "/opt/dovetta/bin/dovetta"));
  std::filesystem::current_path(working);

  // Back to the absolute configuration, now without the client that SetUp wrote.
  std::filesystem::remove(update::ClientExePath(FConfig));
  auto starter = Starter();
  starter.AtProgramStart(update::TUpdateSettings{});
  EXPECT_TRUE(FStarts.empty()) << "a missing client starts nothing";
  starter.AtProgramEnd();
  EXPECT_TRUE(FStarts.empty()) << "a client that never heard \"-started\" hears no \"-closed\"";
}

TEST_F(TrayStart, AClientThatDidNotStartHearsNoClosed) {
  FStartSucceeds = false;
  auto starter = Starter();
  starter.AtProgramStart(update::TUpdateSettings{});
  EXPECT_FALSE(starter.Started());
  starter.AtProgramEnd();
  // One entry is the failed attempt itself; a second would be a "-closed" to a client that is not
  // running.
  EXPECT_EQ(FStarts.size(), 1u) << "only the failed \"-started\"";
}

}  // namespace
}  // namespace gui
