#include "gui/logic/candidate_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/dokument.h"
#include "catalogue/sprache.h"
#include "core/app/model/position_parts.h"
#include "gui/logic/anchor_documents.h"
#include "gui/logic/command_rules.h"

namespace gui {
namespace {

std::vector<std::int32_t> Ids(const std::vector<TCandidateAnchor>& aAnchors) {
  std::vector<std::int32_t> ids;
  for (const auto& anchor : aAnchors) ids.push_back(anchor.FAnchorId);
  return ids;
}

// Four wedge anchors as the list shows them. The diameter texts sort "1/2″" < "1″" < "3/8″" < "5/8″" as
// text; by their nominal diameters (3/8 = 0.375, 1/2 = 0.5, 5/8 = 0.625, 1 in) they sort 3, 1, 2, 4.
std::vector<TCandidateAnchor> Wedges() {
  return {{1, "FWA wedge M10", "Carbon steel", "1/2\u2033", "2\u2033", 0.5},
          {2, "fwa wedge M8", "Stainless steel", "5/8\u2033", "3 1/4\u2033", 0.625},
          {3, "FWA wedge M12", "Carbon steel", "3/8\u2033", "1 1/2\u2033", 0.375},
          {4, "FWA wedge M9", "Stainless steel", "1\u2033", "5\u2033", 1.0}};
}

TEST(TCandidateList, SortsNamesNaturallyAndDiametersByTheirNumber) {
  struct TCase {
    int FColumn;
    std::vector<std::int32_t> FIds;
  };
  const TCase cases[] = {
      // M8 < M9 < M10 < M12 by the value of the digit run, whatever the case of "fwa".
      {ccName, {2, 4, 1, 3}},
      {ccDiameter, {3, 1, 2, 4}},
      // Equal steels keep the order they came in (a stable sort).
      {ccSteel, {1, 3, 2, 4}},
      // 1 1/2″ < 2″ < 3 1/4″ < 5″: the first digit runs 1, 2, 3, 5.
      {ccHef, {3, 1, 2, 4}},
  };
  for (const auto& c : cases) {
    auto anchors = Wedges();
    SortCandidates(anchors, c.FColumn);
    EXPECT_EQ(Ids(anchors), c.FIds) << "column " << c.FColumn;
  }
}

TEST(TCandidateList, CalculatesTheAnchorsTheColumnFiltersPassInTheirOrder) {
  auto anchors = Wedges();
  SortCandidates(anchors, ccName);
  TColumnValueFilter filter;
  EXPECT_EQ(AnchorsToCalculate(anchors, filter), (std::vector<std::int32_t>{2, 4, 1, 3}));
  filter.SetFilter(ccSteel, {"Stainless steel"});
  EXPECT_EQ(AnchorsToCalculate(anchors, filter), (std::vector<std::int32_t>{2, 4}));
  filter.SetFilter(ccDiameter, {"5/8\u2033", "1/2\u2033"});
  EXPECT_EQ(AnchorsToCalculate(anchors, filter), (std::vector<std::int32_t>{2}));
  // A filter that passes no candidate leaves nothing to calculate.
  filter.SetFilter(ccHef, {"7\u2033"});
  EXPECT_TRUE(AnchorsToCalculate(anchors, filter).empty());
}

TEST(TAnchorFilterState, FollowsThePositionFilterAndItsDefaults) {
  core::TFilter filter;
  filter.Init();
  EXPECT_EQ(FilterStateOf(filter), TAnchorFilterState{});
  EXPECT_FALSE(IsFiltered(FilterStateOf(filter)));
  const TAnchorFilterState changed{true, false, true, false, 1};
  ApplyFilterState(filter, changed);
  EXPECT_FALSE(filter.FIsAdhesive);
  EXPECT_FALSE(filter.FIsThreadedRod);
  EXPECT_EQ(filter.FDiameterType, catalogue::TAnchorDiameterType::adMetric);
  EXPECT_EQ(FilterStateOf(filter), changed);

  const std::pair<TAnchorFilterState, bool> filtered[] = {
      {{false, true, true, true, 0}, true}, {{true, false, true, true, 0}, true},
      {{true, true, false, true, 0}, true}, {{true, true, true, false, 0}, true},
      {{true, true, true, true, 1}, true},  {{true, true, true, true, 0}, false}};
  for (const auto& [state, expected] : filtered) EXPECT_EQ(IsFiltered(state), expected);
}

TEST(TAnchorFilterState, ChecksAndWritesTheFlagOfEachInputId) {
  struct TCase {
    std::int32_t FId;
    bool TAnchorFilterState::*FFlag;
  };
  const TCase cases[] = {{7001, &TAnchorFilterState::FIsMechanical},
                         {7002, &TAnchorFilterState::FIsAdhesive},
                         {7005, &TAnchorFilterState::FIsRebar},
                         {7006, &TAnchorFilterState::FIsThreadedRod}};
  for (const auto& c : cases) {
    TAnchorFilterState state;
    EXPECT_EQ(FilterFlag(state, c.FId), true) << c.FId;
    EXPECT_FALSE(WriteFilterFlag(state, c.FId, true)) << "the same state is no change";
    EXPECT_TRUE(WriteFilterFlag(state, c.FId, false));
    EXPECT_FALSE(state.*c.FFlag);
    EXPECT_EQ(FilterFlag(state, c.FId), false);
    // Only that flag moved.
    EXPECT_EQ(
        static_cast<int>(state.FIsMechanical) + state.FIsAdhesive + state.FIsRebar + state.FIsThreadedRod, 3);
  }
  TAnchorFilterState state;
  for (const std::int32_t other : {7003, 7004, 1002}) {
    EXPECT_EQ(FilterFlag(state, other), std::nullopt);
    EXPECT_FALSE(WriteFilterFlag(state, other, false));
  }
  EXPECT_EQ(state, TAnchorFilterState{});
}

TEST(TAnchorFilterState, OffersTwoDiameterUnitsAndQueuesTheirItems) {
  const auto items = DiameterUnitItems([](std::int32_t aId) { return std::to_string(aId); });
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].FValue, 0);
  EXPECT_EQ(items[0].FText, "20000175");
  EXPECT_EQ(items[1].FValue, 1);
  EXPECT_EQ(items[1].FText, "20000176");
  TAnchorFilterState state;
  EXPECT_FALSE(WriteDiameterType(state, 0));
  EXPECT_FALSE(WriteDiameterType(state, 2));
  EXPECT_TRUE(WriteDiameterType(state, 1));
  EXPECT_EQ(state.FDiameterType, 1);
  // A check box recalculates; a new diameter unit first clears the candidate list's column filters.
  for (const std::int32_t id : {7001, 7002, 7005, 7006})
    EXPECT_EQ(FilterEditItems(id), std::vector<std::int32_t>{15});
  EXPECT_EQ(FilterEditItems(7003), (std::vector<std::int32_t>{23, 15}));
}

TEST(TResultPageVisibility, ShowsEachPartByItsRule) {
  using V = TResultPageVisibility;
  struct TCase {
    TResultPageState FState;
    V FVisible;
  };
  constexpr int aci = cDesignMethodACI318;
  constexpr int eu = cDesignMethodTR029;
  const TCase cases[] = {
      // Nothing filtered, nothing focused: the kind boxes and the diameter unit only.
      {{aci, true, false, false, false, 0, 0}, {true, true, false, false, false, false}},
      // A catalogue without mechanical anchors hides the two kind boxes.
      {{aci, false, false, false, false, 0, 0}, {false, true, false, false, false, false}},
      // Another design method hides the kind boxes and the diameter unit.
      {{eu, true, false, false, false, 0, 0}, {false, false, false, false, false, false}},
      // The reset button for a filtered position filter or an active column filter.
      {{aci, true, true, false, false, 0, 0}, {true, true, true, false, false, false}},
      {{aci, true, false, true, false, 0, 0}, {true, true, true, false, false, false}},
      // A focused candidate with approvals only: the approval button, not the document button.
      {{aci, true, false, false, true, 2, 0}, {true, true, false, true, true, false}},
      {{aci, true, false, false, true, 0, 1}, {true, true, false, true, false, true}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ResultPageVisibilities(cases[i].FState), cases[i].FVisible) << "case " << i;
}

// An English and a Spanish family; the approval's standard language is English, the data sheet has
// files in both languages, the help document is one of the other types too.
class TDocumentMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    english.SetSprachfamilie(&englishFamily);
    spanish.SetSprachfamilie(&spanishFamily);
    german.SetSprachfamilie(&germanFamily);
    approval.SetName("FER-3101");
    approval.SetDokumentTyp(catalogue::TDokumentType::dtZulassung);
    approval.SetStandardSprache(&english);
    sheet.SetName("FDS-12");
    sheet.SetDokumentTyp(catalogue::TDokumentType::dtSteckbrief);
    Add(approvalEn, approval, english, "docs/en/FER-3101.pdf");
    Add(approvalEs, approval, spanish, "docs/es/FER-3101.pdf");
    Add(sheetEs, sheet, spanish, "https://example.org/fds-12-es.pdf");
    Add(sheetDe, sheet, german, "docs/de/FDS-12.pdf");
  }
  static void Add(catalogue::TDokumentDatei& aFile, catalogue::TDokumentNummer& aNumber,
                  catalogue::TSprache& aLanguage, const std::string& aPath) {
    aFile.SetSprache(&aLanguage);
    aFile.SetPfad(aPath);
    aFile.SetDokumentNummer(&aNumber);
  }
  static std::string Caption(const catalogue::TDokumentNummer& aNumber) { return "No. " + aNumber.Name(); }

  catalogue::TSprachFamilie englishFamily, spanishFamily, germanFamily;
  catalogue::TSprache english, spanish, german;
  catalogue::TDokumentNummer approval, sheet;
  catalogue::TDokumentDatei approvalEn, approvalEs, sheetEs, sheetDe;
};

TEST_F(TDocumentMenusTest, ListsTheFilesOfTheCurrentAndTheStandardLanguage) {
  const catalogue::TDokumentNummerList numbers(std::vector<catalogue::TDokumentNummer*>{&approval, &sheet});
  // Spanish: both approval files (Spanish, and English as its standard language); the sheet's Spanish file.
  const TDocumentMenus spanishMenus = DocumentMenus(&numbers, &spanish, Caption);
  EXPECT_EQ(spanishMenus.FApprovals, (std::vector<TDocumentEntry>{{"No. FER-3101", "docs/en/FER-3101.pdf"},
                                                                  {"No. FER-3101", "docs/es/FER-3101.pdf"}}));
  EXPECT_EQ(spanishMenus.FDocuments,
            (std::vector<TDocumentEntry>{{"No. FDS-12", "https://example.org/fds-12-es.pdf"}}));
  // English: the sheet has neither an English file nor a standard language.
  const TDocumentMenus englishMenus = DocumentMenus(&numbers, &english, Caption);
  EXPECT_EQ(englishMenus.FApprovals, (std::vector<TDocumentEntry>{{"No. FER-3101", "docs/en/FER-3101.pdf"}}));
  EXPECT_TRUE(englishMenus.FDocuments.empty());
}

TEST_F(TDocumentMenusTest, LeavesBothMenusEmptyWithoutDocumentsOrLanguage) {
  const catalogue::TDokumentNummerList numbers(std::vector<catalogue::TDokumentNummer*>{&approval, &sheet});
  const TDocumentMenus noLanguage = DocumentMenus(&numbers, nullptr, Caption);
  EXPECT_TRUE(noLanguage.FApprovals.empty());
  EXPECT_TRUE(noLanguage.FDocuments.empty());
  const TDocumentMenus noList = DocumentMenus(nullptr, &spanish, Caption);
  EXPECT_TRUE(noList.FApprovals.empty());
  EXPECT_TRUE(noList.FDocuments.empty());
}

}  // namespace
}  // namespace gui
