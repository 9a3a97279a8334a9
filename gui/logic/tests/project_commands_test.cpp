#include "gui/logic/project_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <vector>

#include "test_support/temp_dir.h"

namespace gui {
namespace {

class TFakeDocument : public IProjectDocument {
 public:
  bool FChanged = false;
  std::filesystem::path FPath;
  bool FSaveWorks = true;
  bool FLoadWorks = true;
  std::string FReason;  // why a save or load fails
  std::vector<std::string> FCalls;

  bool IsChanged() const override { return FChanged; }
  std::filesystem::path FilePath() const override { return FPath; }
  bool SaveTo(const std::filesystem::path& aPath) override {
    FCalls.push_back("save " + aPath.filename().string());
    if (!FSaveWorks) return false;
    FPath = aPath;
    FChanged = false;
    return true;
  }
  void NewProject() override {
    FCalls.push_back("new");
    FPath.clear();
    FChanged = false;
  }
  bool LoadFrom(const std::filesystem::path& aPath) override {
    FCalls.push_back("load " + aPath.filename().string());
    if (!FLoadWorks) return false;
    FPath = aPath;
    FChanged = false;
    return true;
  }
  std::string LastFileError() const override { return FReason; }
  std::vector<std::string> LastLoadWarnings() const override { return FWarnings; }
  std::vector<std::string> FWarnings;  // what a load that works could not read
};

class TFakeDialogs : public IDialogs {
 public:
  std::deque<TAskResult> FAnswers;
  std::optional<std::filesystem::path> FSaveChoice;
  std::optional<std::filesystem::path> FOpenChoice;
  std::vector<std::string> FShown;

  TAskResult AskYesNoCancel(const std::string& aText) override {
    FShown.push_back("ask: " + aText);
    if (FAnswers.empty()) return TAskResult::arCancel;
    const auto answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
  }
  void ShowError(const std::string& aText) override { FShown.push_back("error: " + aText); }
  void ShowWarning(const std::string& aText) override { FShown.push_back("warning: " + aText); }
  void ShowInformation(const std::string& aText) override { FShown.push_back("information: " + aText); }
  std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec&) override {
    FShown.push_back("open dialog");
    return FOpenChoice;
  }
  std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec&) override {
    FShown.push_back("save dialog");
    return FSaveChoice;
  }
};

std::string Texts(std::int32_t aId) {
  switch (aId) {
    case cTextAskSaveChanges:
      return "Save the changes to %s?";
    case cTextNewProject:
      return "New project";
    case cTextProjectLoadError:
      return "The project did not load.";
    case cTextProjectSaveError:
      return "The project was not saved.";
    case cTextNoSuchFile:
      return "No such file.";
    case cTextIsAFolder:
      return "A folder.";
    case cTextNoOrdinaryFile:
      return "No ordinary file.";
    case cTextPartNotRead:
      return "Not read:";
    default:
      return "?";
  }
}

class ProjectCommands : public ::testing::Test {
 protected:
  TFakeDocument FDocument;
  TFakeDialogs FDialogs;
  TProjectCommands FCommands{FDocument, FDialogs, Texts, "Dovetta"};
  test_support::TempDir FDir;

  std::filesystem::path MakeFile(const std::string& aName) {
    const auto path = FDir.Path() / aName;
    std::ofstream(path) << "x";
    return path;
  }
};

TEST_F(ProjectCommands, UnsavedEditsAreNeverReplacedOrClosedWithoutAsking) {
  FDocument.FChanged = true;
  FDocument.FPath = "/projects/bridge.qorvat";
  FDialogs.FAnswers = {TAskResult::arCancel, TAskResult::arCancel, TAskResult::arCancel};
  FDialogs.FOpenChoice = MakeFile("other.qorvat");
  EXPECT_FALSE(FCommands.NewProject());
  EXPECT_FALSE(FCommands.OpenProject());
  EXPECT_FALSE(FCommands.CanClose());
  EXPECT_TRUE(FDocument.FCalls.empty()) << "Cancel leaves the project as it was";
  ASSERT_EQ(FDialogs.FShown.size(), 3u);
  EXPECT_EQ(FDialogs.FShown[0], "ask: Save the changes to bridge.qorvat?");
  EXPECT_EQ(FCommands.Caption(), "Dovetta - bridge.qorvat*");
}

TEST_F(ProjectCommands, YesSavesThroughTheDialogFirstAndAFailedOrCancelledSaveStops) {
  FDocument.FChanged = true;
  FDialogs.FAnswers = {TAskResult::arYes};
  FDialogs.FSaveChoice = FDir.Path() / "first.qorvat";
  EXPECT_TRUE(FCommands.NewProject());
  EXPECT_EQ(FDocument.FCalls, (std::vector<std::string>{"save first.qorvat", "new"}));
  EXPECT_EQ(FCommands.SaveDialog().FFileName, "first");
  EXPECT_EQ(FCommands.SaveDialog().FInitialFolder, FDir.Path());

  FDocument.FCalls.clear();
  FDocument.FChanged = true;
  FDocument.FPath = FDir.Path() / "first.qorvat";
  FDocument.FSaveWorks = false;
  FDialogs.FAnswers = {TAskResult::arYes};
  EXPECT_FALSE(FCommands.NewProject()) << "a project that could not be saved is not replaced";
  EXPECT_EQ(FDocument.FCalls, (std::vector<std::string>{"save first.qorvat"}));

  FDocument.FCalls.clear();
  FDocument.FPath.clear();
  FDialogs.FSaveChoice.reset();
  FDialogs.FAnswers = {TAskResult::arYes};
  EXPECT_FALSE(FCommands.CanClose()) << "cancelling the save dialog keeps the window open";
  EXPECT_TRUE(FDocument.FCalls.empty());
}

TEST_F(ProjectCommands, NoDiscardsTheEditsAndAnUnchangedProjectAsksNothing) {
  FDocument.FChanged = true;
  FDialogs.FAnswers = {TAskResult::arNo};
  EXPECT_TRUE(FCommands.NewProject());
  EXPECT_EQ(FDocument.FCalls, (std::vector<std::string>{"new"}));
  FDialogs.FShown.clear();
  EXPECT_TRUE(FCommands.CanClose());
  EXPECT_TRUE(FDialogs.FShown.empty());
  EXPECT_EQ(FCommands.Caption(), "Dovetta - New project");
}

// A refused file costs nothing: the open project keeps its edits and its file, and the message names
// the file and the reason.
TEST_F(ProjectCommands, AFileThatDoesNotLoadKeepsTheOpenProjectAndSaysWhy) {
  FDocument.FPath = "/projects/old.qorvat";
  FDocument.FChanged = true;
  FDocument.FLoadWorks = false;
  FDocument.FReason = "compressed data is damaged or cut short";
  const auto broken = MakeFile("broken.qorvat");
  EXPECT_FALSE(FCommands.LoadProject(broken));
  EXPECT_EQ(FDocument.FCalls, (std::vector<std::string>{"load broken.qorvat"}));
  EXPECT_EQ(FDialogs.FShown,
            (std::vector<std::string>{"error: The project did not load.\n" + broken.string() +
                                      "\ncompressed data is damaged or cut short"}));
  EXPECT_EQ(FCommands.Caption(), "Dovetta - old.qorvat*");

  FDocument.FCalls.clear();
  EXPECT_FALSE(FCommands.LoadProject(FDir.Path() / "missing.qorvat"));
  EXPECT_TRUE(FDocument.FCalls.empty()) << "a missing file changes nothing";
}

// A path that names no project file (moved away, or a folder a file manager passed) says so and leaves
// the open project as it was, before anything of it is dropped.
TEST_F(ProjectCommands, APathThatNamesNoFileSaysSoAndChangesNothing) {
  FDocument.FPath = "/projects/old.qorvat";
  FCommands.SetOnReplacing([this] { FDocument.FCalls.push_back("replacing"); });
  const struct {
    std::filesystem::path FPath;
    const char* FReason;
  } cCases[] = {{FDir.Path() / "does-not-exist.qorvat", "No such file."},
                {FDir.Path(), "A folder."},
                {"/dev/null", "No ordinary file."}};
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FPath.string());
    FDialogs.FShown.clear();
    EXPECT_FALSE(FCommands.LoadProject(c.FPath));
    EXPECT_TRUE(FDocument.FCalls.empty());
    ASSERT_EQ(FDialogs.FShown.size(), 1u);
    const std::string& shown = FDialogs.FShown.front();
    EXPECT_EQ(shown.rfind("error: The project did not load.\n" + c.FPath.string() + "\n", 0), 0u) << shown;
    // The reason is the language's text, on its own line after the path.
    EXPECT_EQ(shown, "error: The project did not load.\n" + c.FPath.string() + "\n" + c.FReason);
    EXPECT_EQ(FDocument.FPath, "/projects/old.qorvat");
  }
}

// A file that loads but held what this version cannot read says so once, after the load, naming each
// thing the document reports; through Open and through a path given to the program alike. A file that
// gave everything opens without a word.
TEST_F(ProjectCommands, AFileThatCouldNotGiveEverythingSaysWhatOnceAfterItOpened) {
  const auto file = MakeFile("bridge.qorvat");
  FDocument.FWarnings = {"key \"FFuture\" not known", "\"FProjectInfo.FDeadline\" unreadable"};
  FDialogs.FOpenChoice = file;
  EXPECT_TRUE(FCommands.OpenProject());
  const std::string told = "warning: Not read:\n" + file.string() +
                           "\nkey \"FFuture\" not known\n\"FProjectInfo.FDeadline\" unreadable";
  EXPECT_EQ(FDialogs.FShown, (std::vector<std::string>{"open dialog", told}));
  FDialogs.FShown.clear();
  EXPECT_TRUE(FCommands.LoadProject(file));
  EXPECT_EQ(FDialogs.FShown, (std::vector<std::string>{told}));
  FDialogs.FShown.clear();
  FDocument.FWarnings.clear();
  EXPECT_TRUE(FCommands.LoadProject(file));
  EXPECT_TRUE(FDialogs.FShown.empty());
}

// The window hears just before a file is read over the project or a new one replaces it, also when the
// file is then refused; a save, a cancelled open or a refused question replace nothing.
TEST_F(ProjectCommands, ReplacingTheProjectIsAnnouncedFirst) {
  FCommands.SetOnReplacing([this] { FDocument.FCalls.push_back("replacing"); });
  const auto file = MakeFile("bridge.qorvat");
  EXPECT_TRUE(FCommands.LoadProject(file));
  FDocument.FLoadWorks = false;
  EXPECT_FALSE(FCommands.LoadProject(file));
  EXPECT_TRUE(FCommands.NewProject());
  FDialogs.FSaveChoice = FDir.Path() / "saved.qorvat";
  EXPECT_TRUE(FCommands.SaveProject(true));
  EXPECT_FALSE(FCommands.OpenProject());  // the open dialog is cancelled
  FDocument.FChanged = true;
  FDialogs.FAnswers = {TAskResult::arCancel};
  EXPECT_FALSE(FCommands.NewProject());
  EXPECT_EQ(FDocument.FCalls,
            (std::vector<std::string>{"replacing", "load bridge.qorvat", "replacing", "load bridge.qorvat",
                                      "replacing", "new", "save saved.qorvat"}));
}

// The first parameter is the project even when it names nothing there, so that the window can say so.
TEST(CommandLineProject, IsTheFirstParameterWhateverItNames) {
  using TArgs = std::vector<std::string>;
  const auto missing = CommandLineProject(TArgs{"does-not-exist.qorvat", "-L"});
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(missing->is_absolute());
  EXPECT_EQ(missing->filename(), "does-not-exist.qorvat");
  EXPECT_EQ(CommandLineProject(TArgs{"/tmp"}), std::filesystem::path("/tmp"));
  EXPECT_FALSE(CommandLineProject(TArgs{}).has_value());
  EXPECT_FALSE(CommandLineProject(TArgs{"-L", "x.qorvat"}).has_value()) << "the alias switch is no project";
  EXPECT_FALSE(CommandLineProject(TArgs{""}).has_value());
}

TEST_F(ProjectCommands, AFailedSaveSaysWhichFileAndWhy) {
  FDocument.FChanged = true;
  FDocument.FSaveWorks = false;
  FDocument.FReason = "Permission denied";
  FDocument.FPath = "/projects/old.qorvat";
  EXPECT_FALSE(FCommands.SaveProject(false));
  FDialogs.FSaveChoice = FDir.Path() / "new.qorvat";
  EXPECT_FALSE(FCommands.SaveProject(true));
  EXPECT_EQ(FDialogs.FShown,
            (std::vector<std::string>{
                "error: The project was not saved.\n/projects/old.qorvat\nPermission denied", "save dialog",
                "error: The project was not saved.\n" + (FDir.Path() / "new.qorvat").string() +
                    "\nPermission denied"}));
  // A cancelled dialog is no failure: nothing is shown.
  FDialogs.FShown.clear();
  FDialogs.FSaveChoice.reset();
  EXPECT_FALSE(FCommands.SaveProject(true));
  EXPECT_EQ(FDialogs.FShown, (std::vector<std::string>{"save dialog"}));
  EXPECT_TRUE(FDocument.FChanged);
}

TEST_F(ProjectCommands, OpeningRemembersTheFolderAndProposesTheNameForSaving) {
  FDialogs.FOpenChoice = MakeFile("bridge.qorvat");
  EXPECT_TRUE(FCommands.OpenProject());
  EXPECT_EQ(FCommands.OpenDialog().FInitialFolder, FDir.Path());
  EXPECT_EQ(FCommands.SaveDialog().FFileName, "bridge");
  EXPECT_EQ(FCommands.SaveDialog().FInitialFolder, FDir.Path());
  EXPECT_EQ(FCommands.OpenDialog().FDefaultSuffix, "qorvat");
  EXPECT_EQ(FCommands.Caption(), "Dovetta - bridge.qorvat");
  // A project named on the command line is saved as from its own folder too, not from the home folder.
  test_support::TempDir other;
  const auto named = other.Path() / "culvert.qorvat";
  std::ofstream(named) << "x";
  EXPECT_TRUE(FCommands.LoadProject(named));
  EXPECT_EQ(FCommands.SaveDialog().FInitialFolder, other.Path());
  EXPECT_EQ(FCommands.SaveDialog().FFileName, "culvert");
  // ... and the next Open starts in that folder, not in the one the dialog saw last.
  EXPECT_EQ(FCommands.OpenDialog().FInitialFolder, other.Path());
}

// Open shows the plain JSON projects beside the compressed ones; Save proposes the program's extension.
TEST_F(ProjectCommands, OpenOffersTheProjectsSavedAsJson) {
  const std::string open = FCommands.OpenDialog().FFilter;
  EXPECT_EQ(open.substr(0, open.find(";;")), "Dovetta (*.qorvat *.json)");
  const std::string save = FCommands.SaveDialog().FFilter;
  EXPECT_EQ(save.substr(0, save.find(";;")), "Dovetta (*.qorvat)");
}

}  // namespace
}  // namespace gui
