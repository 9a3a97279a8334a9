// The result page's left half over a fake session: the filter group and its binder, the candidate
// list with its column filters deciding what the next calculation designs, the selected anchor's
// documents, and the focus between candidate and result rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <fstream>

#include "core/app/texts/language_resources.h"
#include "gui/logic/change_items.h"
#include "gui/widgets/tests/widget_test_app.h"
#include "gui/window/pages.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::App;

// Two mechanical anchors and two adhesive ones (ids 30 and 40, the last two); the position filter
// offers the adhesive ones only while FIsAdhesive is set, the metric diameters only the metric anchor.
// Queued items are delivered at once to the page, in order; item 15 counts as a calculation.
class TCandidateSession : public IWindowSession {
 public:
  TCandidateSession() : FTexts(DOVETTA_LANGUAGE_DIR, "Language.en_US.so") {}

  bool IsChanged() const override { return false; }
  std::filesystem::path FilePath() const override { return {}; }
  bool SaveTo(const std::filesystem::path&) override { return false; }
  void NewProject() override {}
  bool LoadFrom(const std::filesystem::path&) override { return false; }
  std::string Text(std::int32_t aId) const override { return FTexts.GetRes(aId); }
  std::string DesignMethodText(int, int) const override { return "ACI 318-11"; }
  std::vector<TSessionLanguage> Languages() const override { return {}; }
  int CurrentLanguage() const override { return 0; }
  void SetLanguage(int) override {}
  int DesignMethod() const override { return FDesignMethod; }
  int Edition() const override { return 2; }
  int UnitSystem() const override { return 0; }
  void SetDesignMethod(int, int) override {}
  void SetUnitSystem(int) override {}
  void CheckGlobalPlausibility() override {}
  std::vector<TSessionPlausibility> GlobalPlausibility() const override { return {}; }
  std::vector<std::string> CurrentAnchorPlausibility() const override { return {}; }
  void StartCalculation(std::uint64_t, TCalcCallbacks) override {}
  void ResetResult() override {}
  void TakeResult(std::uint64_t) override {}
  std::vector<TResultRow> ResultRows() const override { return FRows; }
  bool HasCurrentAnchorResult() const override { return FCurrentAnchor != 0; }
  std::int32_t CurrentAnchorId() const override { return FCurrentAnchor; }
  void SelectAnchorResult(std::int32_t aAnchorId) override { FCurrentAnchor = aAnchorId; }
  void SetChangeListener(std::function<void(std::int32_t)>) override {}
  void QueueChange(std::int32_t aItem) override {
    FQueued.push_back(aItem);
    if (aItem == ciCalculate) ++FCalculations;
    if (FPage) FPage->NotifyChange(aItem);
  }
  std::optional<std::filesystem::path> HelpDocument() const override { return std::nullopt; }
  std::filesystem::path DocumentsFolder() const override { return FDocuments; }

  std::vector<TCandidateAnchor> CandidateAnchors() override {
    std::vector<TCandidateAnchor> offered;
    for (const TCandidateAnchor& anchor : FCatalogue) {
      const bool adhesive = anchor.FAnchorId >= 30;
      const bool metric = anchor.FDiameter.starts_with("M");
      if ((adhesive ? FFilter.FIsAdhesive : FFilter.FIsMechanical) && metric == (FFilter.FDiameterType == 1))
        offered.push_back(anchor);
    }
    return offered;
  }
  void SetCalculatedAnchors(const std::vector<std::int32_t>& aAnchorIds) override {
    FCalculated = aAnchorIds;
  }
  TAnchorFilterState AnchorFilter() const override { return FFilter; }
  void SetAnchorFilter(const TAnchorFilterState& aState, std::int32_t aInputId) override {
    FFilter = aState;
    FModified = true;
    QueueChange(aInputId);
  }
  bool CatalogueHasMechanicalAnchors() const override { return true; }
  TAnchorDetails AnchorDetails(std::int32_t aAnchorId) const override {
    TAnchorDetails details;
    details.FCaption = "Selected " + std::to_string(aAnchorId);
    if (aAnchorId == 30) {
      details.FPicture = FPicture;
    } else if (aAnchorId == 10) {
      details.FMenus.FApprovals = {{"Approval FER-3101", "https://example.org/fer-3101.pdf"}};
    } else if (aAnchorId == 20) {
      details.FMenus.FApprovals = {{"Approval FER-3102", "sub/x.pdf"}};
      details.FMenus.FDocuments = {
          {"Data sheet", "../x"}, {"Installation", "file:///etc/passwd"}, {"Script", "javascript:alert(1)"}};
    }
    return details;
  }

  core::TLanguageResources FTexts;
  int FDesignMethod = 14;
  TAnchorFilterState FFilter;
  bool FModified = false;
  std::vector<TCandidateAnchor> FCatalogue = {
      {20, "FWA wedge 1/2 x 4", "Carbon steel", "1/2\u2033", "2\u2033", 0.5},
      {10, "FWA wedge 3/8 x 3", "Stainless steel", "3/8\u2033", "1 1/2\u2033", 0.375},
      {40, "FIA 500 rod 5/8", "Carbon steel", "5/8\u2033", "2 3/4\u2033 - 12 1/2\u2033", 0.625},
      {30, "FIA 500 rod 1", "Stainless steel", "1\u2033", "4\u2033 - 20\u2033", 1.0},
      {50, "FWA wedge M12", "Carbon steel", "M12", "70 mm", 12.0}};
  std::vector<std::int32_t> FCalculated;
  std::vector<std::int32_t> FQueued;
  int FCalculations = 0;
  std::vector<TResultRow> FRows;
  std::int32_t FCurrentAnchor = 0;
  std::filesystem::path FDocuments = "/nonexistent";
  std::vector<std::uint8_t> FPicture;  // anchor 30's family picture
  TfrmResult* FPage = nullptr;
};

class TRecordingDialogs : public IWindowDialogs {
 public:
  TAskResult AskYesNoCancel(const std::string&) override { return TAskResult::arCancel; }
  void ShowError(const std::string& aText) override { FErrors.push_back(aText); }
  void ShowWarning(const std::string& aText) override { FWarnings.push_back(aText); }
  void ShowInformation(const std::string& aText) override { FInformation.push_back(aText); }
  std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec&) override { return {}; }
  std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec&) override { return {}; }
  bool AskPrint(QPrinter&) override { return false; }
  std::vector<std::string> FErrors;
  std::vector<std::string> FWarnings;
  std::vector<std::string> FInformation;
};

class ResultPage : public ::testing::Test {
 protected:
  void SetUp() override {
    FPage = std::make_unique<TfrmResult>(FSession, nullptr, &FDialogs);
    FSession.FPage = FPage.get();
    FPage->Init();
    FPage->LoadResStrings();
    FPage->SetDocumentOpener([this](const QUrl& aUrl) {
      FOpened.push_back(aUrl);
      return true;
    });
    FPage->resize(1200, 700);
    FPage->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FPage.get()));
    FSession.FQueued.clear();
    FSession.FCalculations = 0;
  }
  void TearDown() override { FSession.FPage = nullptr; }

  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    const auto* proxy = FPage->AnchorList()->Proxy();
    for (int row = 0; row < proxy->rowCount(); ++row)
      names.push_back(proxy->index(row, ccName).data().toString().toStdString());
    return names;
  }
  // The rows the fake calculation gives: one per calculated anchor.
  void Calculate() {
    FSession.FRows.clear();
    for (const std::int32_t id : FSession.FCalculated)
      FSession.FRows.push_back({"Result " + std::to_string(id), "", "", "", 50.0 + id, 20000054, id, ""});
    FSession.FCurrentAnchor = FSession.FCalculated.empty() ? 0 : FSession.FCalculated.front();
    FPage->UpdateResult();
  }

  QApplication& FApp = App();
  TCandidateSession FSession;
  TRecordingDialogs FDialogs;
  std::unique_ptr<TfrmResult> FPage;
  std::vector<QUrl> FOpened;
};

TEST_F(ResultPage, SplitsAtTheInitialWidthAndKeepsTheMinimum) {
  EXPECT_EQ(FPage->MainSplitter()->sizes().front(), 330);
  EXPECT_EQ(FPage->MainSplitter()->widget(0)->minimumWidth(), 250);
}

TEST_F(ResultPage, ListsTheCandidatesByNameAndSortsTheDiameterByItsNumber) {
  // "rod 1" before "rod 5/8" (digit runs 1 < 5), "wedge 1/2" before "wedge 3/8"; the metric anchor is
  // not offered with fractional diameters.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"FIA 500 rod 1", "FIA 500 rod 5/8", "FWA wedge 1/2 x 4",
                                                    "FWA wedge 3/8 x 3"}));
  EXPECT_EQ(FSession.FCalculated, (std::vector<std::int32_t>{30, 40, 20, 10}));
  FPage->AnchorList()->sortByColumn(ccDiameter, Qt::AscendingOrder);
  // 3/8 = 0.375 < 1/2 = 0.5 < 5/8 = 0.625 < 1 in.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"FWA wedge 3/8 x 3", "FWA wedge 1/2 x 4",
                                                    "FIA 500 rod 5/8", "FIA 500 rod 1"}));
}

TEST_F(ResultPage, AColumnFilterDecidesWhatTheNextCalculationDesigns) {
  EXPECT_FALSE(FPage->ResetFilterButton()->isVisible());
  auto* proxy = FPage->AnchorList()->Proxy();
  proxy->SetValueFilter(ccSteel, {"Stainless steel"});
  EXPECT_EQ(FSession.FCalculated, (std::vector<std::int32_t>{30, 10}));
  EXPECT_EQ(FSession.FCalculations, 1);
  EXPECT_TRUE(FPage->ResetFilterButton()->isVisible());
  Calculate();
  EXPECT_EQ(FPage->ResultModel()->Rows().size(), 2u);

  // A filter that hides every candidate: nothing to design, the list says so, the result has no row.
  proxy->SetValueFilter(ccDiameter, {"M12"});
  EXPECT_TRUE(FSession.FCalculated.empty());
  EXPECT_EQ(FPage->AnchorList()->Proxy()->rowCount(), 0);
  EXPECT_EQ(FPage->AnchorList()->EmptyText().toStdString(), "No suitable anchors found");
  Calculate();
  EXPECT_EQ(FPage->ResultModel()->rowCount(), 0);
}

TEST_F(ResultPage, UntickingAKindStoresTheFilterAndRecalculatesWithoutThoseAnchors) {
  QCheckBox* adhesive = FPage->FilterCheckBox(cInputFilterAdhesive);
  ASSERT_TRUE(adhesive->isVisible());
  ASSERT_TRUE(adhesive->isChecked());
  QTest::mouseClick(adhesive, Qt::LeftButton, {}, QPoint(6, adhesive->height() / 2));
  EXPECT_FALSE(FSession.FFilter.FIsAdhesive);
  EXPECT_TRUE(FSession.FModified);
  // The id itself (marked changed), then the calculation.
  EXPECT_EQ(FSession.FQueued, (std::vector<std::int32_t>{cInputFilterAdhesive, ciCalculate}));
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"FWA wedge 1/2 x 4", "FWA wedge 3/8 x 3"}));
  EXPECT_EQ(FSession.FCalculated, (std::vector<std::int32_t>{20, 10}));
  EXPECT_TRUE(FPage->ResetFilterButton()->isVisible());
}

TEST_F(ResultPage, ANewDiameterUnitClearsTheColumnFiltersAndRecalculates) {
  FPage->AnchorList()->Proxy()->SetValueFilter(ccSteel, {"Stainless steel"});
  FSession.FQueued.clear();
  FPage->DiameterUnitBox()->setCurrentIndex(1);
  EXPECT_EQ(FSession.FFilter.FDiameterType, 1);
  EXPECT_EQ(FSession.FQueued,
            (std::vector<std::int32_t>{cInputFilterDiameterUnit, ciClearColumnFilters, ciCalculate}));
  EXPECT_FALSE(FPage->AnchorList()->Proxy()->ValueFilter().IsActive());
  EXPECT_EQ(ShownNames(), std::vector<std::string>{"FWA wedge M12"});
  EXPECT_EQ(FSession.FCalculated, std::vector<std::int32_t>{50});
}

TEST_F(ResultPage, ResetRestoresTheDefaultsRemovesEveryColumnFilterAndRecalculates) {
  FSession.FFilter = {true, false, true, true, 0};
  FPage->InitEditors();
  FPage->AnchorList()->Proxy()->SetValueFilter(ccSteel, {"Carbon steel"});
  FPage->AnchorList()->Proxy()->SetValueFilter(ccHef, {"2\u2033"});
  EXPECT_FALSE(FPage->FilterCheckBox(cInputFilterAdhesive)->isChecked());
  FSession.FQueued.clear();
  FSession.FCalculations = 0;
  QTest::mouseClick(FPage->ResetFilterButton(), Qt::LeftButton);
  EXPECT_EQ(FSession.FFilter, TAnchorFilterState{});
  EXPECT_TRUE(FPage->FilterCheckBox(cInputFilterAdhesive)->isChecked());
  EXPECT_FALSE(FPage->AnchorList()->Proxy()->ValueFilter().IsActive());
  EXPECT_EQ(FSession.FCalculated, (std::vector<std::int32_t>{30, 40, 20, 10}));
  EXPECT_EQ(FSession.FCalculations, 1);
  EXPECT_FALSE(FPage->ResetFilterButton()->isVisible());
}

TEST_F(ResultPage, FocusFollowsBetweenCandidateAndResultRows) {
  Calculate();
  auto* results = FPage->ResultList();
  auto* candidates = FPage->AnchorList();
  // The current result (the first calculated anchor, 30) is focused in both lists.
  EXPECT_EQ(results->FocusedAnchorId(), 30);
  EXPECT_EQ(candidates->FocusedAnchorId(), 30);
  EXPECT_EQ(FPage->AnchorGroup()->title().toStdString(), "Selected 30");

  FSession.FQueued.clear();
  ASSERT_TRUE(candidates->FocusAnchor(10));
  EXPECT_EQ(results->FocusedAnchorId(), 10);
  EXPECT_EQ(FSession.FCurrentAnchor, 10);
  EXPECT_EQ(FPage->AnchorGroup()->title().toStdString(), "Selected 10");

  FSession.FQueued.clear();
  ASSERT_TRUE(results->FocusAnchor(20));
  EXPECT_EQ(candidates->FocusedAnchorId(), 20);
  EXPECT_EQ(FSession.FCurrentAnchor, 20);
  EXPECT_EQ(std::count(FSession.FQueued.begin(), FSession.FQueued.end(), ciResultRowSelected), 1);
}

TEST_F(ResultPage, ShowsTheDocumentButtonsOfTheSelectedAnchor) {
  EXPECT_FALSE(FPage->AnchorGroup()->isVisible()) << "no candidate focused yet";
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(10));
  EXPECT_TRUE(FPage->AnchorGroup()->isVisible());
  // Approvals only: the approval button shows, the document button does not.
  EXPECT_TRUE(FPage->ApprovalButton()->isVisible());
  EXPECT_FALSE(FPage->DocumentButton()->isVisible());
  ASSERT_EQ(FPage->ApprovalButton()->menu()->actions().size(), 1);
  QAction* approval = FPage->ApprovalButton()->menu()->actions().front();
  EXPECT_EQ(approval->text().toStdString(), "Approval FER-3101");
  EXPECT_EQ(approval->toolTip().toStdString(), "https://example.org/fer-3101.pdf");
  approval->trigger();
  ASSERT_EQ(FOpened.size(), 1u);
  EXPECT_EQ(FOpened[0], QUrl("https://example.org/fer-3101.pdf"));

  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(30));
  EXPECT_FALSE(FPage->ApprovalButton()->isVisible());
  EXPECT_FALSE(FPage->DocumentButton()->isVisible());
}

TEST_F(ResultPage, OpensOnlyWebAddressesAndFilesInsideTheDocumentsFolder) {
  const test_support::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "doc" / "sub");
  std::ofstream(folder.Path() / "doc" / "sub" / "x.pdf") << "%PDF-1.4\n";
  std::ofstream(folder.Path() / "x") << "outside\n";
  FSession.FDocuments = folder.Path() / "doc";
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(20));
  ASSERT_TRUE(FPage->DocumentButton()->isVisible());
  FPage->ApprovalButton()->menu()->actions().front()->trigger();
  ASSERT_EQ(FOpened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(FOpened[0].toLocalFile().toStdString()),
            std::filesystem::canonical(folder.Path() / "doc" / "sub" / "x.pdf"));
  // "../x" leaves the folder, the other two are schemes: none reaches the desktop, each says why.
  for (QAction* refused : FPage->DocumentButton()->menu()->actions()) refused->trigger();
  EXPECT_EQ(FOpened.size(), 1u);
  const std::string refused =
      "\" is not opened: only web addresses and files inside the documents folder are.";
  EXPECT_EQ(FDialogs.FErrors,
            (std::vector<std::string>{"Data sheet\nThe link \"../x" + refused,
                                      "Installation\nThe link \"file:///etc/passwd" + refused,
                                      "Script\nThe link \"javascript:alert(1)" + refused}));
}

// A desktop without a program for the document says so, naming the document and where it is (the file
// in full, or the address), so that the user can open it another way.
TEST_F(ResultPage, SaysSoWhenNoProgramOpensTheDocument) {
  const test_support::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "doc" / "sub");
  std::ofstream(folder.Path() / "doc" / "sub" / "x.pdf") << "%PDF-1.4\n";
  FSession.FDocuments = folder.Path() / "doc";
  FPage->SetDocumentOpener([](const QUrl&) { return false; });
  const std::string told =
      "\nNo program on this computer opened the document. It is here, to open it another way:\n";
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(20));
  FPage->ApprovalButton()->menu()->actions().front()->trigger();
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(10));
  FPage->ApprovalButton()->menu()->actions().front()->trigger();
  EXPECT_EQ(FDialogs.FErrors,
            (std::vector<std::string>{
                "Approval FER-3102" + told +
                    std::filesystem::canonical(folder.Path() / "doc" / "sub" / "x.pdf").string(),
                "Approval FER-3101" + told + "https://example.org/fer-3101.pdf"}));
}

// A document the catalogue names but the installation lacks is named, with the full path looked for.
TEST_F(ResultPage, SaysWhichDocumentIsMissingAndWhereItWasLookedFor) {
  const test_support::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "doc");
  FSession.FDocuments = folder.Path() / "doc";
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(20));
  FPage->ApprovalButton()->menu()->actions().front()->trigger();
  EXPECT_TRUE(FOpened.empty());
  const std::filesystem::path looked = std::filesystem::canonical(folder.Path() / "doc") / "sub" / "x.pdf";
  EXPECT_EQ(FDialogs.FErrors,
            (std::vector<std::string>{"Approval FER-3102\nFile not found: " + looked.string()}));
}

TEST_F(ResultPage, ShowsTheFamilysPictureAndNoneWhenItHasNone) {
  // A 40 × 20 PNG made here; a damaged one counts as none.
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkGray);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  FSession.FPicture.assign(png.begin(), png.end());
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(30));
  EXPECT_EQ(FPage->AnchorGroup()->title().toStdString(), "Selected 30");
  EXPECT_TRUE(FPage->AnchorPicture()->isVisible());
  EXPECT_EQ(FPage->AnchorPicture()->pixmap().size(), QSize(40, 20));
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(40));
  EXPECT_FALSE(FPage->AnchorPicture()->isVisible());
  EXPECT_TRUE(FPage->AnchorPicture()->pixmap().isNull());
  FSession.FPicture = {0x89, 'P', 'N', 'G', 0, 1, 2};
  ASSERT_TRUE(FPage->AnchorList()->FocusAnchor(30));
  EXPECT_FALSE(FPage->AnchorPicture()->isVisible());
}

TEST_F(ResultPage, HidesTheKindBoxesAndTheDiameterUnitOutsideACI318) {
  EXPECT_TRUE(FPage->DiameterUnitGroup()->isVisible());
  FSession.FDesignMethod = 8;
  FPage->UpdateVisibilities();
  EXPECT_FALSE(FPage->FilterCheckBox(cInputFilterMechanical)->isVisible());
  EXPECT_FALSE(FPage->FilterCheckBox(cInputFilterAdhesive)->isVisible());
  EXPECT_TRUE(FPage->FilterCheckBox(cInputFilterRebar)->isVisible());
  EXPECT_FALSE(FPage->DiameterUnitGroup()->isVisible());
}

TEST_F(ResultPage, RetitlesTheLeftHalfInSpanish) {
  FSession.FTexts.Initialize("Language.es_ES.so");
  FPage->LoadResStrings();
  EXPECT_EQ(FPage->FilterGroup()->title().toStdString(), "Filtro");
  EXPECT_EQ(FPage->FilterCheckBox(cInputFilterAdhesive)->text().toStdString(), "Anclajes químicos");
  EXPECT_EQ(FPage->AnchorList()->EmptyText().toStdString(), "No se encuentran anclajes adecuados");
  EXPECT_EQ(FPage->DocumentButton()->text().toStdString(), "Documentos");
  EXPECT_EQ(
      FPage->AnchorModel()->headerData(ccName, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
      FSession.Text(20000094));
  EXPECT_EQ(FPage->DiameterUnitBox()->count(), 2);
  EXPECT_EQ(FPage->DiameterUnitBox()->itemText(1).toStdString(), FSession.Text(20000176));
}

}  // namespace
}  // namespace gui
