// The input pages inside the main window: a position typed into the docked pages of the window over a
// session of the sample catalogue is saved with the window's save command and comes back as typed when
// the project is opened in a new window.
#include <QTest>
#include <filesystem>

#include "core/app/session/dm_anchor.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/input_pages.h"
#include "gui/pages/tests/page_fixture.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

// The window's view of a data module: project file, change queue and texts; no calculation.
class TDataModuleSession : public IWindowSession {
 public:
  // Keeps references only, so the data module and the texts must outlive the session.
  explicit TDataModuleSession(core::TdmAnchor& aDataModule, const core::TLanguageResources& aTexts)
      : FDataModule(aDataModule), FTexts(aTexts) {}
  // Const but returns a modifiable project, so the const queries and the changing calls can share
  // it.
  core::TAnchorProject& Project() const { return *FDataModule.Project(); }

  bool IsChanged() const override { return Project().Changed(); }
  std::filesystem::path FilePath() const override { return FPath; }
  // The path is taken over and the changed flag cleared only after SaveToFile has returned; if it
  // throws, both keep their former state.
  bool SaveTo(const std::filesystem::path& aPath) override {
    Project().SaveToFile(aPath);
    FPath = aPath;
    Project().SetChanged(false);
    return true;
  }
  void NewProject() override {}
  // A failed load returns before the path, the changed flag or the queue is touched. On success
  // the flag is cleared before the reload is queued, so an editor that wrote back while re-binding
  // would leave the project marked as changed.
  bool LoadFrom(const std::filesystem::path& aPath) override {
    if (Project().LoadFromFile(aPath) != core::TLoadProjectStatus::lpSuccess) return false;
    FPath = aPath;
    Project().SetChanged(false);
    QueueChange(ciReloadEditors);
    return true;
  }
  std::string Text(std::int32_t aId) const override { return FTexts.GetRes(aId); }
  std::string DesignMethodText(int, int) const override { return "ACI 318-11"; }
  std::vector<TSessionLanguage> Languages() const override { return {{"English", 1033}}; }
  int CurrentLanguage() const override { return 0; }
  void SetLanguage(int) override {}
  int DesignMethod() const override { return static_cast<int>(Project().CurrentPosition()->DesignMethod()); }
  int Edition() const override { return static_cast<int>(Project().CurrentPosition()->DesignMethodACI318()); }
  int UnitSystem() const override { return static_cast<int>(Project().CurrentPosition()->GetUnitSystem()); }
  // Does nothing: TProgram sets method, edition and unit system directly on the position before
  // the window exists.
  void SetDesignMethod(int, int) override {}
  void SetUnitSystem(int) override {}
  void CheckGlobalPlausibility() override {}
  std::vector<TSessionPlausibility> GlobalPlausibility() const override { return {}; }
  std::vector<std::string> CurrentAnchorPlausibility() const override { return {}; }
  // Drops the callbacks uncalled, so a calculation started from the window never reports back.
  void StartCalculation(std::uint64_t, TCalcCallbacks) override {}
  void ResetResult() override {}
  void TakeResult(std::uint64_t) override {}
  std::vector<TResultRow> ResultRows() const override { return {}; }
  bool HasCurrentAnchorResult() const override { return false; }
  std::int32_t CurrentAnchorId() const override { return 0; }
  void SelectAnchorResult(std::int32_t) override {}
  // Keeps at most one listener: the former one is removed before the new one is added, and an
  // empty function just removes it. An FListener of 0 stands for none registered.
  void SetChangeListener(std::function<void(std::int32_t)> aListener) override {
    if (FListener != 0) Project().NotifyChangeManager().RemoveListener(FListener);
    FListener = 0;
    if (aListener)
      FListener = Project().NotifyChangeManager().AddListener(
          [listener = std::move(aListener)](std::int32_t aItem, bool) { listener(aItem); });
  }
  void QueueChange(std::int32_t aItem) override { Project().QueueNotifyChange(aItem); }
  std::optional<std::filesystem::path> HelpDocument() const override { return std::nullopt; }
  std::filesystem::path DocumentsFolder() const override { return "/nonexistent"; }

 private:
  core::TdmAnchor& FDataModule;
  const core::TLanguageResources& FTexts;
  std::filesystem::path FPath;
  std::uint64_t FListener = 0;
};

// Answers at once instead of opening a modal dialog, which would block the test waiting for a
// user. Messages are recorded so that a test can check them.
class TSilentDialogs : public IWindowDialogs {
 public:
  TAskResult AskYesNoCancel(const std::string&) override { return TAskResult::arNo; }
  void ShowError(const std::string& aText) override { FErrors.push_back(aText); }
  void ShowWarning(const std::string& aText) override { FWarnings.push_back(aText); }
  void ShowInformation(const std::string& aText) override { FInformation.push_back(aText); }
  std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec&) override { return FFile; }
  std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec&) override { return FFile; }
  bool AskPrint(QPrinter&) override { return false; }
  // The answer to both the open and the save dialog; it has no value until the test sets a path,
  // which must happen before the command is executed.
  std::optional<std::filesystem::path> FFile;
  std::vector<std::string> FErrors;
  std::vector<std::string> FWarnings;
  std::vector<std::string> FInformation;
};

// One running program: the data module of the sample catalogue, its page context, session and window.
struct TProgram {
  // The position is set up before the window is created, so the pages are first bound to a metric
  // ACI 318-11 position.
  explicit TProgram(const core::TLanguageResources& aTexts) : FSession(FDataModule, aTexts) {
    core::TAnchorPosition& position = *FDataModule.Project()->CurrentPosition();
    position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
    position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_11);
    position.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
    position.Init();
    FDataModule.Project()->ProjectInfo().Init();
    FWindow = std::make_unique<TfrmFenwaAnchorMain>(FSession, FDialogs, InputPageFactories(FContext));
    FWindow->resize(1100, 800);
    FWindow->show();
  }
  // The window was given the session, the dialogs and the page context, so it is destroyed before
  // any of them.
  ~TProgram() { FWindow.reset(); }
  // Returns the first match in page order, or nullptr when no page has a control with this id.
  QWidget* Control(std::int32_t aId) const {
    for (TfrmCustom* page : FWindow->InputPages())
      for (QWidget* child : page->findChildren<QWidget*>())
        if (TAnchorEditors::InputId(child) == aId) return child;
    return nullptr;
  }
  // The lambda is called on the spot, because the options must be complete when the data module is
  // constructed. Members are built in declaration order, so the session and the context below can
  // refer to it.
  core::TdmAnchor FDataModule{[] {
    core::TdmAnchorOptions options;
    options.DataDirectory = DOVETTA_SAMPLE_CATALOGUE_DIR;
    options.CountryID = 840;
    return options;
  }()};
  TDataModuleSession FSession;
  // The callback captures this. That holds because the struct can be neither copied nor moved: the
  // unique_ptr member rules out copying and the declared destructor suppresses the implicit move.
  TDataModulePageContext FContext{FDataModule, [this](std::int32_t aId) { return FSession.Text(aId); }};
  TSilentDialogs FDialogs;
  std::unique_ptr<TfrmFenwaAnchorMain> FWindow;
};

// Accepts number edits only. A failed ASSERT_NE leaves just this helper, so the calling test
// carries on with its next entry.
void Type(QWidget* aControl, const char* aText) {
  auto* edit = qobject_cast<TNumberEdit*>(aControl);
  ASSERT_NE(edit, nullptr);
  edit->setText(QString::fromUtf8(aText));
  edit->Commit();
  emit edit->Left();
}

class WindowPages : public ::testing::Test {
 protected:
  WindowPages() { TestApplication(); }
  test_support::UnitStateGuard FUnits;
  // Shared by both programs of the test and outlives them, as their sessions keep a reference to
  // it.
  core::TLanguageResources FTexts{DOVETTA_LANGUAGE_DIR, "Language.en_US.so"};
  test_support::TempDir FDir;
};

TEST_F(WindowPages, APositionTypedIntoTheWindowIsSavedAndOpenedAgainAsTyped) {
  const std::filesystem::path file = FDir.Path() / "window.qorvat";
  {
    TProgram program(FTexts);
    // Checked first because the next line takes page 1 by its index.
    ASSERT_EQ(program.FWindow->InputPages().size(), 4u);
    auto* geometry = dynamic_cast<TfrmGeometry*>(program.FWindow->InputPages()[1]);
    ASSERT_NE(geometry, nullptr);
    // No listener is added by the test here; the window itself has to pass the change on to its
    // pages.
    geometry->ChooseArrangement(static_cast<int>(core::TAnchorArrangement::da4_0));
    // The window's delivery re-binds and updates the pages: the new spacings show at once.
    EXPECT_EQ(qobject_cast<TNumberEdit*>(program.Control(iiSpacingZ1))->text().toStdString(), "150.0 mm");
    Type(program.Control(iiConcreteThickness), "320");
    qobject_cast<QCheckBox*>(program.Control(iiEdgeTop))->click();
    Type(program.Control(iiEdgeDistanceTop), "140");
    Type(program.Control(iiSpacingY1), "180");
    Type(program.Control(iiPlateThickness), "20");
    Type(program.Control(iiNu), "25");
    Type(program.Control(iiVuz), "-7.5");
    Type(program.Control(iiMux), "2.25");
    qobject_cast<QCheckBox*>(program.Control(iiSeismicCategoryCDEF))->click();
    // Makes the later check meaningful: the flag is set now, so finding it cleared afterwards is
    // the work of the save.
    EXPECT_TRUE(program.FSession.IsChanged());
    program.FWindow->ShowPage(pnMaterial);
    auto* navigation = program.FWindow->findChild<TNavigationBar*>();
    ASSERT_NE(navigation, nullptr);
    for (int page = 0; page < 4; ++page) {
      navigation->ShowItem(page);  // the page scrolled into view
      // Lets pending layout and paint events run, so the picture shows the page just scrolled to.
      QApplication::processEvents();
      // Pages count from 0 and pictures from 1: page 0 gives window_input_page_1.png, page 3 gives
      // window_input_page_4.png.
      const std::string name = "window_input_page_" + std::to_string(page + 1) + ".png";
      // Checks only that the picture could be written, not what it shows.
      EXPECT_TRUE(program.FWindow->grab().save(
          QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / name).string())));
    }
    program.FDialogs.FFile = file;
    program.FWindow->ActButtonExecute(ctSaveProjectAs);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(program.FSession.IsChanged());
  }
  // The first program ended with the block above, so this one starts from a new data module and
  // can know the typed values only from the file.
  TProgram program(FTexts);
  program.FDialogs.FFile = file;
  program.FWindow->ActButtonExecute(ctOpenProject);
  EXPECT_TRUE(program.FDialogs.FErrors.empty());
  // Also shows that re-binding the pages to the loaded position wrote nothing back, since the
  // session clears the flag before it queues the reload.
  EXPECT_FALSE(program.FSession.IsChanged());
  // The edits show the value with fixed decimals and unit: "320" typed comes back as "320.0 mm",
  // "25" as "25.00 kN". The 150.0 mm of iiSpacingZ1 was never typed; it came with the arrangement
  // and must survive the file too.
  const struct {
    std::int32_t Id;
    const char* Shown;
  } expected[] = {{iiConcreteThickness, "320.0 mm"},
                  {iiEdgeDistanceTop, "140.0 mm"},
                  {iiSpacingY1, "180.0 mm"},
                  {iiSpacingZ1, "150.0 mm"},
                  {iiPlateThickness, "20.0 mm"},
                  {iiNu, "25.00 kN"},
                  {iiVuz, "-7.50 kN"},
                  {iiMux, "2.25 kNm"}};
  for (const auto& e : expected)
    EXPECT_EQ(qobject_cast<TNumberEdit*>(program.Control(e.Id))->text().toStdString(), e.Shown) << e.Id;
  EXPECT_TRUE(qobject_cast<QCheckBox*>(program.Control(iiEdgeTop))->isChecked());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(program.Control(iiSeismicCategoryCDEF))->isChecked());
  // The arrangement has no entry in the list above, so its four anchors are read from the model.
  EXPECT_EQ(program.FDataModule.Project()->CurrentPosition()->Geometry().AnchorGroup().Count(), 4);
}

}  // namespace
}  // namespace gui
