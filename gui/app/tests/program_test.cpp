#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/app/model/anchor_project.h"
#include "core/app/model/project_info.h"
#include "core/app/model/report_options.h"
#include "core/app/session/registry_utils.h"
#include "gui/app/library_messages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/app/window_settings.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/page_switching.h"
#include "gui/logic/result_order.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

const std::filesystem::path cSample = std::filesystem::path(DOVETTA_SAMPLE_PROJECTS) / "mechanical_edge.json";

QApplication& App() {
  return testing_support::ProgramApplication();
}

using testing_support::TFreshSettings;

// The real session, remembering which runs' results the window took.
class TRecordingSession : public TDesignWindowSession {
 public:
  TRecordingSession()
      : TDesignWindowSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}) {}
  void TakeResult(std::uint64_t aRun) override {
    FTaken.push_back(aRun);
    TDesignWindowSession::TakeResult(aRun);
  }
  std::vector<std::uint64_t> FTaken;
};

class DesignWindowSession : public ::testing::Test {
 protected:
  DesignWindowSession() { App(); }
  // Waits on the event loop until the runs have ended and their ends were handled.
  bool AwaitRuns(TfrmFenwaAnchorMain& aWindow) {
    return QTest::qWaitFor(
        [&] { return FSession->RunningCount() == 0 && !aWindow.ProgressWindow()->isVisible(); }, 60000);
  }
  int LanguageIndex(int aLCID) const {
    const auto languages = FSession->Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (languages[i].FLCID == aLCID) return static_cast<int>(i);
    return -1;
  }

  TFreshSettings FSettings;
  std::unique_ptr<TRecordingSession> FSession = std::make_unique<TRecordingSession>();
  TRecordingDialogs FDialogs;
};

TEST_F(DesignWindowSession, FirstStartInTheUnitedStatesChoosesAci318_11InImperialUnits) {
  // No stored country, language 1033 of the United States: ACI 318-11 (edition 2), imperial (0).
  EXPECT_EQ(FSession->DesignMethod(), cDesignMethodACI318);
  EXPECT_EQ(FSession->Edition(), 2);
  EXPECT_EQ(FSession->UnitSystem(), cUnitSystemImperial);
  const auto countries = FSession->Countries();
  ASSERT_GE(FSession->CurrentCountry(), 0);
  EXPECT_EQ(countries[static_cast<std::size_t>(FSession->CurrentCountry())].FIsoNumber, 840);
  // The choice is written back at once.
  std::ifstream stored(FSettings.Folder().Path() / "fenwa" / "settings.ini");
  const std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("CountryID=int:840"), std::string::npos) << text;
  EXPECT_NE(text.find("LanguageID=int:1033"), std::string::npos) << text;
}

TEST_F(DesignWindowSession, CalculatingTwiceQuicklyShowsOnlyTheLastRunsResult) {
  TfrmFenwaAnchorMain window(*FSession, FDialogs);
  ASSERT_TRUE(window.LoadProject(cSample));
  window.ActButtonExecute(ctCalculate);
  window.ActButtonExecute(ctCalculate);
  ASSERT_TRUE(AwaitRuns(window));
  ASSERT_EQ(FSession->FTaken.size(), 1u);
  const auto rows = FSession->ResultRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(window.ResultPage()->ResultModel()->rowCount(), static_cast<int>(rows.size()));
  // The list reads in utilisation order: each neighbour pair compares "not after".
  const QAbstractItemModel* shown = window.ResultPage()->ResultList()->model();
  for (int row = 1; row < shown->rowCount(); ++row) {
    const double before = shown->index(row - 1, TResultListModel::rcUtilisation).data().toDouble();
    const double after = shown->index(row, TResultListModel::rcUtilisation).data().toDouble();
    EXPECT_LE(CompareUtilisation(before, after), 0) << before << " before " << after;
  }
}

TEST_F(DesignWindowSession, TheCurrentAnchorsLargestProofUtilisationIsItsRowsUtilisation) {
  TfrmFenwaAnchorMain window(*FSession, FDialogs);
  ASSERT_TRUE(window.LoadProject(cSample));
  window.ActButtonExecute(ctCalculate);
  ASSERT_TRUE(AwaitRuns(window));
  ASSERT_TRUE(FSession->HasCurrentAnchorResult());
  const auto proofs = FSession->CurrentProofs();
  ASSERT_FALSE(proofs.empty());
  double governing = 0;
  for (const auto& proof : proofs) governing = std::max(governing, proof.FUtilisation);
  for (const auto& row : FSession->ResultRows()) {
    if (row.FAnchorId == FSession->CurrentAnchorId()) {
      EXPECT_NEAR(row.FUtilisation, governing, 1e-9);
    }
  }
  // A group of four anchors: one force row per anchor, numbered from 1.
  const auto forces = FSession->CurrentForces();
  ASSERT_EQ(forces.size(), 4u);
  for (std::size_t i = 0; i < forces.size(); ++i) EXPECT_EQ(forces[i].FAnchorIndex, static_cast<int>(i) + 1);
  EXPECT_EQ(window.ResultPage()->ProofModel()->rowCount(), static_cast<int>(proofs.size()));
}

TEST_F(DesignWindowSession, SpanishRetitlesTheRibbonAndIsStored) {
  TfrmFenwaAnchorMain window(*FSession, FDialogs);
  const int spanish = LanguageIndex(3082);
  ASSERT_GE(spanish, 0);
  const QString english = window.Ribbon()->TabCaption(rtResultOverview);
  window.LanguageClick(spanish);
  EXPECT_NE(window.Ribbon()->TabCaption(rtResultOverview), english);
  EXPECT_EQ(window.Ribbon()->TabCaption(rtResultOverview), QString::fromUtf8("Resumen general"));
  EXPECT_EQ(core::TAnchorRegistryUtils().LanguageID(), 3082);
}

TEST_F(DesignWindowSession, SavesAndReopensAProjectAndRefusesAFileThatIsNone) {
  ASSERT_TRUE(FSession->LoadFrom(cSample));
  const auto saved = FSettings.Folder().File("edge.qorvat");
  ASSERT_TRUE(FSession->SaveTo(saved));
  EXPECT_FALSE(FSession->IsChanged());
  EXPECT_EQ(FSession->FilePath(), saved);
  const auto broken = FSettings.Folder().File("broken.qorvat");
  test_support::WriteFile(broken, "{ not a project");
  EXPECT_FALSE(FSession->LoadFrom(broken));
  EXPECT_EQ(FSession->FilePath(), saved);
  ASSERT_TRUE(FSession->LoadFrom(saved));
  // A file cannot be a folder: false, and the file name stays.
  EXPECT_FALSE(FSession->SaveTo(saved / "inner.qorvat"));
  EXPECT_EQ(FSession->FilePath(), saved);
}

// The program's folder with every library of its lib/ but aMissing, as an installation that lost one.
std::filesystem::path ProgramWithout(const test_support::TempDir& aFolder, const std::string& aMissing) {
  const std::filesystem::path program = DOVETTA_PROGRAM_FOLDER;
  for (const auto& entry : std::filesystem::directory_iterator(program))
    if (entry.path().filename() != "lib")
      std::filesystem::create_symlink(entry.path(), aFolder.Path() / entry.path().filename());
  std::filesystem::create_directory(aFolder.Path() / "lib");
  for (const auto& entry : std::filesystem::directory_iterator(program / "lib"))
    if (entry.path().filename() != aMissing)
      std::filesystem::create_symlink(entry.path(), aFolder.Path() / "lib" / entry.path().filename());
  return aFolder.Path();
}

// Without its ACI 318 library the program says so at start and goes on; a calculation then shows every
// anchor as not calculated (not applicable, no utilisation), never as verified.
TEST(MissingCalculationLibrary, TheStartNamesItAndNoAnchorIsShownVerified) {
  App();
  TFreshSettings settings;
  test_support::TempDir folder;
  TDesignWindowSession session(platform::TProgramPaths(ProgramWithout(folder, "Dovetta.ACI318.so")),
                               std::vector<std::string>{});
  TRecordingDialogs dialogs;
  ShowLibraryMessages(session.Session(), dialogs);
  EXPECT_EQ(dialogs.FErrors, std::vector<std::string>{"Dovetta.ACI318.so not found!"});
  TfrmFenwaAnchorMain window(session, dialogs);
  ASSERT_TRUE(window.LoadProject(cSample));
  window.ActButtonExecute(ctCalculate);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return session.RunningCount() == 0 && !window.ProgressWindow()->isVisible(); }, 60000));
  const auto rows = session.ResultRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(window.ResultPage()->ResultModel()->rowCount(), static_cast<int>(rows.size()));
  for (const auto& row : rows) {
    EXPECT_EQ(row.FVerdictTextId, cTextAnchorNotApplicable) << row.FName;
    EXPECT_EQ(row.FHef, "-") << row.FName;
  }
  EXPECT_TRUE(session.CurrentProofs().empty());
  EXPECT_EQ(dialogs.FErrors.size(), 1u);
  // The result overview as the engineer sees it, in the build folder.
  window.resize(1024, 768);
  window.Ribbon()->SetCurrentTab(rtResultOverview);
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(testing_support::PicturePath("missing_library_result.png")));
}

TEST(WindowPlacement, FollowsTheStoredSizeAndTheWorkArea) {
  struct TCase {
    int FWidth, FHeight;
    bool FMaximized;
    int FAreaWidth, FAreaHeight;
    TWindowPlacement FExpected;
  };
  const TCase cases[] = {
      // Fits: the stored size, minimum 1024 x 768.
      {1200, 900, false, 1920, 1080, {1200, 900, 1024, 768, false}},
      {1200, 900, true, 1920, 1080, {1200, 900, 1024, 768, true}},
      // A work area of 800 x 600 lowers the minimum; too low: its height and maximised.
      {1024, 768, false, 800, 600, {1024, 600, 800, 600, true}},
      // High enough but too narrow: its width and maximised.
      {1600, 700, false, 1280, 1024, {1280, 700, 1024, 768, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaceWindow(c.FWidth, c.FHeight, c.FMaximized, c.FAreaWidth, c.FAreaHeight), c.FExpected)
        << c.FWidth << "x" << c.FHeight << " on " << c.FAreaWidth << "x" << c.FAreaHeight;
}

// The real program under a display: designs the sample project and pictures every page.
TEST(DovettaProgram, DesignsTheSampleProjectAndPicturesEveryPage) {
  App();
  TFreshSettings settings;
  const QString folder = testing_support::PicturePath("screenshots");
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString(settings.Folder().Path().string()));
  environment.remove("QT_QPA_PLATFORM");
  program.setProcessEnvironment(environment);
  program.start(DOVETTA_PROGRAM, {QString::fromStdString(cSample.string()), "--screenshots", folder});
  ASSERT_TRUE(program.waitForFinished(120000)) << program.readAllStandardError().toStdString();
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  for (const char* page : {"main_window", "page_material", "page_geometry", "page_anchor_plate", "page_loads",
                           "page_report", "page_result", "page_report_result", "main_window_3082"}) {
    QImage picture(folder + "/" + page + ".png");
    EXPECT_GE(picture.width(), 1024) << page;
  }
  QFile list(folder + "/result_list.txt");
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(list.readAll()).split('\n');
  ASSERT_GT(lines.size(), 2);
  EXPECT_FALSE(lines.front().startsWith("---")) << "no anchor in the result list";
  // The list as shown is in utilisation order, and the first (the current) anchor's governing proof,
  // its largest utilisation, is the anchor's utilisation.
  std::vector<double> utilisations;
  double governing = -1;
  bool proofs = false;
  for (const QString& line : lines) {
    if (line.startsWith("---")) {
      proofs = true;
      continue;
    }
    const QStringList cells = line.split('\t');
    if (proofs && cells.size() == 2) governing = std::max(governing, cells[1].toDouble());
    if (!proofs && cells.size() == 3) utilisations.push_back(cells[1].toDouble());
  }
  ASSERT_FALSE(utilisations.empty());
  for (std::size_t i = 1; i < utilisations.size(); ++i)
    EXPECT_LE(CompareUtilisation(utilisations[i - 1], utilisations[i]), 0) << i;
  EXPECT_NEAR(governing, utilisations.front(), 1e-6);
  QFile english(folder + "/texts_1033.txt");
  QFile spanish(folder + "/texts_3082.txt");
  ASSERT_TRUE(english.open(QIODevice::ReadOnly) && spanish.open(QIODevice::ReadOnly));
  const QStringList before = QString::fromUtf8(english.readAll()).split('\n', Qt::SkipEmptyParts);
  const QStringList after = QString::fromUtf8(spanish.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(before.size(), after.size());
  for (int i = 0; i < before.size(); ++i) EXPECT_NE(before[i], after[i]);
}

// With adhesive anchors among the candidates the walk also pictures the material page with its
// temperature-range table open.
TEST(DovettaProgram, PicturesTheTemperatureRangesOfAnAdhesiveProject) {
  App();
  TFreshSettings settings;
  const QString folder = testing_support::PicturePath("screenshots_adhesive");
  QDir(folder).removeRecursively();
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString(settings.Folder().Path().string()));
  environment.remove("QT_QPA_PLATFORM");
  program.setProcessEnvironment(environment);
  const std::filesystem::path adhesive =
      std::filesystem::path(DOVETTA_SAMPLE_PROJECTS) / "adhesive_sustained.json";
  program.start(DOVETTA_PROGRAM, {QString::fromStdString(adhesive.string()), "--screenshots", folder});
  ASSERT_TRUE(program.waitForFinished(120000)) << program.readAllStandardError().toStdString();
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QImage picture(folder + "/page_material_temperatures.png");
  EXPECT_GE(picture.width(), 1024);
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

// The dialog's edits go straight into the project; Cancel puts the information back, Apply keeps it.
TEST_F(DesignWindowSession, ProjectInformationDialogRestoresTheInformationOnCancel) {
  TfrmFenwaAnchorMain window(*FSession, FDialogs);
  auto& info = FSession->Session().Project().ProjectInfo();
  for (const bool apply : {false, true}) {
    info.FName = "Parking deck";
    QTimer::singleShot(0, [&info, apply] {
      info.FName = "Edited in the dialog";
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      apply ? dialog->accept() : dialog->reject();
    });
    window.ActButtonExecute(ctProjectInfo);
    EXPECT_EQ(info.FName, apply ? "Edited in the dialog" : "Parking deck") << apply;
  }
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

// A superseded run reports nothing; the last one reports its end once.
TEST_F(DesignWindowSession, ASupersededRunNeverReportsItsEnd) {
  ASSERT_TRUE(FSession->LoadFrom(cSample));
  std::vector<std::uint64_t> finished;
  std::vector<std::uint64_t> progress;
  for (std::uint64_t run : {1u, 2u}) {
    TCalcCallbacks callbacks;
    callbacks.FProgressUpdate = [&progress, run](int) { progress.push_back(run); };
    callbacks.FFinished = [&finished](std::uint64_t aRun, bool) { finished.push_back(aRun); };
    FSession->StartCalculation(run, std::move(callbacks));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return FSession->RunningCount() == 0; }, 60000));
  EXPECT_EQ(finished, std::vector<std::uint64_t>{2});
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 1u), 0);
}

// The country's anchors are read again while a run still designs the old country's: the run keeps
// its own anchors and its result is whole.
TEST_F(DesignWindowSession, ACountrySwitchDuringARunLeavesTheRunItsAnchors) {
  ASSERT_TRUE(FSession->LoadFrom(cSample));
  const auto countries = FSession->Countries();
  const auto canada = std::find_if(countries.begin(), countries.end(), [](const TSessionCountry& aCountry) {
    return aCountry.FIsoNumber == 124;
  });
  ASSERT_NE(canada, countries.end());
  bool hasResult = false;
  TCalcCallbacks callbacks;
  callbacks.FFinished = [this, &hasResult](std::uint64_t aRun, bool aHasResult) {
    hasResult = aHasResult;
    FSession->TakeResult(aRun);
  };
  FSession->StartCalculation(1, std::move(callbacks));
  FSession->SetCountry(static_cast<int>(canada - countries.begin()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return FSession->RunningCount() == 0; }, 60000));
  EXPECT_TRUE(hasResult);
  const auto rows = FSession->ResultRows();
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) EXPECT_FALSE(row.FName.empty());
  EXPECT_EQ(countries[static_cast<std::size_t>(FSession->CurrentCountry())].FIsoNumber, 124);
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

// What one session leaves in the settings file, the next one starts with.
TEST_F(DesignWindowSession, TheNextStartFindsTheWindowAndPrintSettingsOfTheLast) {
  {
    TfrmFenwaAnchorMain window(*FSession, FDialogs);
    window.resize(1100, 800);
    core::TReport& report = FSession->Session().Project().Report();
    report.FDateType = core::TDateType::dtSelected;
    report.FCurrentDate = persistence::TDate{46000.5};
    report.FPrintProjectInfo = true;
    window.ProjectCommands().OpenDialog().FInitialFolder = FSettings.Folder().Path() / "projects";
    SaveWindowSettings(window, *FSession);
  }
  const core::TAnchorRegistryUtils stored;
  EXPECT_EQ(stored.WindowWidth(), 1100);
  EXPECT_EQ(stored.WindowHeight(), 800);
  EXPECT_FALSE(stored.WindowMaximized());
  EXPECT_EQ(stored.OpenProjectPath(), (FSettings.Folder().Path() / "projects").string());

  FSession.reset();
  FSession = std::make_unique<TRecordingSession>();
  const core::TReport& report = FSession->Session().Project().Report();
  EXPECT_EQ(report.FDateType, core::TDateType::dtSelected);
  EXPECT_EQ(report.FCurrentDate.Value, 46000.5);
  EXPECT_TRUE(report.FPrintProjectInfo);
  TfrmFenwaAnchorMain window(*FSession, FDialogs);
  RestoreWindowSize(window);
  EXPECT_EQ(window.ProjectCommands().OpenDialog().FInitialFolder, FSettings.Folder().Path() / "projects");
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

// A result reset while a run goes (another page, another project) ends the run without a result: the
// window hears of its end, but nothing of the old inputs reaches the result list.
TEST_F(DesignWindowSession, ARunGoingWhenTheResultIsResetEndsWithoutAResult) {
  ASSERT_TRUE(FSession->LoadFrom(cSample));
  std::vector<std::pair<std::uint64_t, bool>> finished;
  TCalcCallbacks callbacks;
  callbacks.FFinished = [this, &finished](std::uint64_t aRun, bool aHasResult) {
    finished.emplace_back(aRun, aHasResult);
    FSession->TakeResult(aRun);
  };
  FSession->StartCalculation(7, std::move(callbacks));
  ASSERT_TRUE(FSession->LoadFrom(cSample));
  ASSERT_TRUE(QTest::qWaitFor([&] { return FSession->RunningCount() == 0; }, 60000));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished.front(), std::make_pair(std::uint64_t{7}, false));
  EXPECT_TRUE(FSession->ResultRows().empty());
  EXPECT_FALSE(FSession->HasCurrentAnchorResult());
}

// The window on the real session: loading a project while a calculation runs closes the progress
// window once the run ends and shows no result of the project before.
TEST_F(DesignWindowSession, LoadingAProjectDuringACalculationShowsNoStaleResult) {
  TfrmFenwaAnchorMain window(*FSession, FDialogs);
  ASSERT_TRUE(window.LoadProject(cSample));
  window.ActButtonExecute(ctCalculate);
  ASSERT_TRUE(window.LoadProject(cSample));
  ASSERT_TRUE(AwaitRuns(window));
  EXPECT_EQ(window.ResultPage()->ResultModel()->rowCount(), 0);
  EXPECT_TRUE(FSession->FTaken.empty());
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

// The display units are the process's: a run still going ends (without a result) before they switch.
TEST_F(DesignWindowSession, SwitchingTheUnitSystemWaitsForTheRunStillGoing) {
  ASSERT_TRUE(FSession->LoadFrom(cSample));
  std::vector<std::pair<std::uint64_t, bool>> finished;
  TCalcCallbacks callbacks;
  callbacks.FFinished = [&finished](std::uint64_t aRun, bool aHasResult) {
    finished.emplace_back(aRun, aHasResult);
  };
  FSession->StartCalculation(3, std::move(callbacks));
  FSession->SetUnitSystem(cUnitSystemMetric);
  EXPECT_EQ(FSession->UnitSystem(), cUnitSystemMetric);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FSession->RunningCount() == 0; }, 60000));
  EXPECT_EQ(finished, (std::vector<std::pair<std::uint64_t, bool>>{{3, false}}));
}

}  // namespace
}  // namespace gui
