#include "core/app/checks/local_plausibility_aci318.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "catalogue/anchor_data_aci318.h"
#include "core/app/checks/seismic_condition.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_duebel_aci318.h"

namespace core {
namespace {

// Stands for the library's steel proof: the check knows it by its class name.
class TSteelFailureTension_ACI318 : public TCustomNachweis {
 public:
  DV_CLASS(TSteelFailureTension_ACI318, TCustomNachweis, "LocalPlausibilityACI318Test")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailureTension_ACI318>&) {}
};

// The same for the steel shear proof.
class TSteelFailureShear_ACI318 : public TCustomNachweis {
 public:
  DV_CLASS(TSteelFailureShear_ACI318, TCustomNachweis, "LocalPlausibilityACI318Test")
  static void DvDescribe(persistence::TClassBuilder<TSteelFailureShear_ACI318>&) {}
};

using catalogue::TDuebelBiegungType;
using P = TDuebelPlausibilityType;

// A metric mechanical anchor for cracked concrete and categories A and B: d = 12 mm, h_ef = 80 mm, h_min = 3
// · hef / 2, the diagram corners (s 60, c 100) and (s 150, c 50) given in the opposite order to show that the
// larger edge distance goes with the smaller spacing; f'c from 17 to 55 N/mm².
class LocalPlausibilityACI318 : public ::testing::Test {
 protected:
  void SetUp() override {
    FDuebel.CreateAnchorData();
    FDuebel.SetUnitSystem(catalogue::TUnitSystem::usMetric);
    catalogue::TAnchorData_ACI318_Mechanical& data = *FDuebel.Current();
    data.Setd(12);
    data.Seth_ef(80);
    data.Setc_min("50");
    data.Sets_min("150");
    data.Setc_min2("100");
    data.Sets_min2("60");
    data.Seth_min("3*hef/2");
    data.Setf_c_min(17);
    data.Setf_c_max(55);
    FParameter.FUnitSystem = catalogue::TUnitSystem::usMetric;
    FParameter.FMaterial.FCompressiveStrength.SetValueAndUnit(30, foundation::TStressUnit::su_N_mm2, true);
    FParameter.FGeometry.FAnchorPlate.FIsVisible = false;
    auto& member = FParameter.FGeometry.FMember;
    member.FThickness = 200;
    // left edge at x = 0, the other sides far away and open
    member.FPoints.NewPoint(0, -1000);
    member.FPoints.NewPoint(1000, -1000);
    member.FPoints.NewPoint(1000, 1000);
    member.FPoints.NewPoint(0, 1000);
    member.FEdges.New(0, 1, true);
    member.FEdges.New(1, 2, true);
    member.FEdges.New(2, 3, true);
    member.FEdges.New(3, 0, false);
    FDuebel.SetAllowedSeismicCategories(
        {catalogue::TACI_SeismicCategory::scA, catalogue::TACI_SeismicCategory::scB});
    FDuebel.SetAllowedInCrackedConcrete(true);
    FResult.SetCustomDuebel(catalogue::TDuebelHandle::Of(&FDuebel));
  }
  void Anchors(std::initializer_list<std::pair<double, double>> aPoints) {
    FParameter.FGeometry.FAnchorGroup.FPoints.Clear();
    for (auto [x, y] : aPoints) FParameter.FGeometry.FAnchorGroup.FPoints.NewPoint(x, y);
  }
  std::vector<P> Before() {
    FResult.FPlausibilityList.Clear();
    TLocalPlausibilityACI318_14::CheckBeforCalc(FParameter, FTexts, FResult);
    return Types();
  }
  std::vector<P> After() {
    FResult.FPlausibilityList.Clear();
    TLocalPlausibilityACI318_14::CheckAfterCalc(FParameter, FTexts, FResult);
    return Types();
  }
  // The errors' types: the warnings of a seismic design have tests of their own.
  std::vector<P> Types() const {
    std::vector<P> types;
    for (const auto& item : FResult.FPlausibilityList)
      if (item->FSeverity != TSeverityType::Warning) types.push_back(item->FType);
    return types;
  }

  catalogue::TDuebel_ACI318_Mechanical FDuebel;
  TCalcParameterACI318_14 FParameter;
  TPlausibilityTexts FTexts;
  TDuebelResult FResult;
};

TEST_F(LocalPlausibilityACI318, CornersOfTheDiagram) {
  const TMinValues v = CalcCminSmin(*FDuebel.Current(), 80);
  EXPECT_EQ(v.c1, 100);
  EXPECT_EQ(v.s1, 60);
  EXPECT_EQ(v.c2, 50);
  EXPECT_EQ(v.s2, 150);
  EXPECT_EQ(v.Minc(), 50);
  EXPECT_EQ(v.Mins(), 60);
  EXPECT_EQ(ApprovedHef(FDuebel), 80);
}

// Line through (s 60, c 100) and (s 150, c 50): c = 133.33 − 0.5556 · s. Two anchors at the spacing s
// and the edge distance c (both anchors on a line parallel to the edge).
TEST_F(LocalPlausibilityACI318, EdgeDistanceAndSpacingAgainstTheDiagram) {
  struct TCase {
    double FC, FS;
    std::vector<P> FExpected;
  };
  // at s = 100 the line gives 133.33 − 55.56 = 77.78: c = 80 passes, c = 75 fails
  const TCase table[] = {
      {200, 200, {}}, {45, 200, {P::ptAnchorCmin}},     {200, 55, {P::ptAnchorSmin}},
      {80, 100, {}},  {75, 100, {P::ptAnchorCminSmin}}, {50, 150, {}},  // the corner itself
      {100, 60, {}},                                                    // the other corner
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(testing::Message() << "c " << c.FC << " s " << c.FS);
    Anchors({{c.FC, 0}, {c.FC, c.FS}});
    EXPECT_EQ(Before(), c.FExpected);
  }
}

TEST_F(LocalPlausibilityACI318, MessagesNameActualAndRequiredValues) {
  Anchors({{45, 0}});
  FParameter.FGeometry.FMember.FThickness = 110;  // h_min = 1.5 · 80 = 120
  EXPECT_EQ(Before(), (std::vector<P>{P::ptAnchorCmin, P::ptAnchorHmin}));
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorCmin,
                                    std::vector<std::string>{"45 mm", "50 mm"}));
  EXPECT_EQ(FResult.FPlausibilityList[1]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorHmin,
                                    std::vector<std::string>{"110 mm", "120 mm"}));
  // a user embedment depth of 60 mm needs 90 mm only
  FParameter.FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  FParameter.FGeometry.FAnchorGroup.FHefNutzerdefiniert = 60;
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorCmin});
}

TEST_F(LocalPlausibilityACI318, StrengthBreakoutProofAndStandOff) {
  Anchors({{500, 0}});
  struct TCase {
    double FFc;
    bool FNoBreakout;
    TDuebelBiegungType FBending;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {16.95, false, TDuebelBiegungType::dbtNone, {}},  // 0.05 below f_c_min
      {16.8, false, TDuebelBiegungType::dbtNone, {P::ptConcreteCompressiveStrength_ACI}},
      {55.05, false, TDuebelBiegungType::dbtNone, {}},
      {55.2, false, TDuebelBiegungType::dbtNone, {P::ptConcreteCompressiveStrength_ACI}},
      {30, true, TDuebelBiegungType::dbtNone, {P::ptMechanical_NoBreakoutTension}},
      {30, false, TDuebelBiegungType::dbtAbstandMitKlemmung, {P::ptAnchorKlemmungNichtGeeignet}},
      {30, false, TDuebelBiegungType::dbtAbstandOhneKlemmung, {P::ptAnchorAbstandsmontageNichtGeeignet}},
  };
  FDuebel.SetMontagearten({catalogue::TMontageArt::maVorsteck});
  for (const TCase& c : table) {
    SCOPED_TRACE(c.FFc);
    FParameter.FMaterial.FCompressiveStrength.SetValueAndUnit(c.FFc, foundation::TStressUnit::su_N_mm2, true);
    FParameter.FProofs.FDoNotEvaluateConcreteTension = c.FNoBreakout;
    FParameter.FGeometry.FAnchorGroup.FDuebelBiegung = c.FBending;
    EXPECT_EQ(Before(), c.FExpected);
  }
}

TEST_F(LocalPlausibilityACI318, AfterTheCalculationAtTheChosenDepth) {
  Anchors({{500, 0}});
  FParameter.FGeometry.FMember.FThickness = 110;
  FResult.FHefOptimiert.SetValueAndUnit(80, foundation::lu_mm, true);
  FResult.fHefNutzerdefiniert.SetValueAndUnit(80, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{P::ptAnchorHmin});                // 110 < 120
  FResult.FHefOptimiert.SetValueAndUnit(2, foundation::lu_in, true);  // 50.8 mm: h_min 76.2
  EXPECT_EQ(After(), std::vector<P>{});
  // a mechanical anchor has one depth: 79 and 81 mm are outside, 80.000001 inside the tolerance
  FResult.fHefNutzerdefiniert.SetValueAndUnit(79, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{P::ptHefKleinerZulassung});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FValues,
            (TValueArray{TPlausibilityValue::Length(79, foundation::lu_mm),
                         TPlausibilityValue::Length(80, foundation::lu_mm)}));
  FResult.fHefNutzerdefiniert.SetValueAndUnit(81, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{P::ptHefGroesserZulassung});
  FResult.fHefNutzerdefiniert.SetValueAndUnit(80.000001, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{});
}

TEST_F(LocalPlausibilityACI318, ApprovalOfTheMechanicalAnchor) {
  using catalogue::TACI_SeismicCategory;
  using catalogue::TAnchorInstallDirection;
  Anchors({{500, 0}});
  struct TCase {
    TACI_SeismicCategory FCategory;
    TAnchorInstallDirection FDirection;
    bool FCracked;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {TACI_SeismicCategory::scB, TAnchorInstallDirection::aid_Down, true, {}},
      {TACI_SeismicCategory::scD, TAnchorInstallDirection::aid_Down, true, {P::ptSeismicCategory}},
      {TACI_SeismicCategory::scA,
       TAnchorInstallDirection::aid_Horizontal,
       true,
       {P::ptAnchorInstallDirection}},
      {TACI_SeismicCategory::scA, TAnchorInstallDirection::aid_Overhead, true, {P::ptAnchorInstallDirection}},
      {TACI_SeismicCategory::scA, TAnchorInstallDirection::aid_Down, false, {P::ptConcreteCondition}},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(static_cast<int>(c.FCategory));
    FParameter.FLoads.FACI_SeismicCategory = c.FCategory;
    FParameter.FMaterial.FInstallDirection = c.FDirection;
    FParameter.FMaterial.FCracked = c.FCracked;
    EXPECT_EQ(Before(), c.FExpected);
  }
  // an anchor for C to F only refuses category B; in wall once its flag is set
  FDuebel.SetAllowedSeismicCategories({TACI_SeismicCategory::scC, TACI_SeismicCategory::scF});
  FDuebel.SetAllowedInWall(true);
  FParameter.FLoads.FACI_SeismicCategory = TACI_SeismicCategory::scB;
  FParameter.FMaterial.FInstallDirection = TAnchorInstallDirection::aid_Horizontal;
  FParameter.FMaterial.FCracked = true;
  EXPECT_EQ(Before(), std::vector<P>{P::ptSeismicCategory});
}

// An adhesive anchor without bond factors and without temperature ranges: no condition, no range, so
// no direction but down; in uncracked concrete under category D also the seismic concrete entry.
TEST_F(LocalPlausibilityACI318, ApprovalOfAnAdhesiveAnchorWithoutData) {
  catalogue::TDuebel_ACI318_Adhesive adhesive;
  adhesive.CreateAnchorData();
  adhesive.SetUnitSystem(catalogue::TUnitSystem::usMetric);
  adhesive.Current()->Seth_ef_min(60);
  adhesive.Current()->Seth_ef_max(240);
  adhesive.Current()->Setf_c_max(100);
  adhesive.SetAllowedSeismicCategories(
      {catalogue::TACI_SeismicCategory::scA, catalogue::TACI_SeismicCategory::scD});
  adhesive.SetAllowedInCrackedConcrete(true);
  adhesive.SetAllowedInUncrackedConcrete(true);
  FResult.SetCustomDuebel(catalogue::TDuebelHandle::Of(&adhesive));
  Anchors({{500, 0}});
  EXPECT_EQ(Before(), (std::vector<P>{P::ptAnchorCondition, P::ptAnchorTemperature}));
  FParameter.FMaterial.FInstallDirection = catalogue::TAnchorInstallDirection::aid_Overhead;
  FParameter.FMaterial.FCracked = false;
  FParameter.FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
  EXPECT_EQ(Before(), (std::vector<P>{P::ptAnchorCondition, P::ptAnchorTemperature,
                                      P::ptAnchorInstallDirection, P::ptSeismicConcreteCondition}));
  // stand-off with clamping suits an adhesive anchor; its depth range is 60 to 240 mm
  FParameter.FMaterial.FInstallDirection = catalogue::TAnchorInstallDirection::aid_Down;
  FParameter.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandMitKlemmung;
  FResult.FHefOptimiert.SetValueAndUnit(100, foundation::lu_mm, true);
  FResult.fHefNutzerdefiniert.SetValueAndUnit(240, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{});
  FResult.fHefNutzerdefiniert.SetValueAndUnit(241, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{P::ptHefGroesserZulassung});
  FResult.SetCustomDuebel(catalogue::TDuebelHandle::Of(&FDuebel));
}

// Seismic tension option A needs steel failure to govern the tension of the governing combination.
TEST_F(LocalPlausibilityACI318, SeismicTensionOptionAWantsGoverningSteelFailure) {
  Anchors({{500, 0}});
  FResult.FHefOptimiert.SetValueAndUnit(80, foundation::lu_mm, true);
  FResult.fHefNutzerdefiniert.SetValueAndUnit(80, foundation::lu_mm, true);
  FParameter.FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
  FParameter.FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::sta;
  EXPECT_EQ(After(), std::vector<P>{});  // no combination: nothing to judge
  TNachweisList& proofs = FResult.FLastkombinationen.NewLastkombination()->FLastfallResultList[0]->FNachweise;
  const auto add = [&](TCustomNachweis* aProof, double aEta) {
    aProof->FEta = aEta;
    aProof->FNachweisGefuehrt = true;
    aProof->FNachweisType = TNachweisType::nwtTension;
  };
  add(proofs.AddNew<TSteelFailureTension_ACI318>(), 40);
  add(proofs.AddNew<TCustomNachweis>(), 60);  // pull-out or breakout governs
  EXPECT_EQ(After(), std::vector<P>{P::ptSeismicTensionTypeA});
  FParameter.FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::stb;
  EXPECT_EQ(After(), std::vector<P>{});
  FParameter.FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::sta;
  proofs[1]->FEta = 30;  // now steel governs
  EXPECT_EQ(After(), std::vector<P>{});
}

// The texts of the warnings a check of edition aEdition writes after the calculation.
template <int Edition>
std::vector<std::string> SeismicWarningsIn(catalogue::TACI_SeismicCategory aCategory, TDuebelResult& aResult,
                                           const TPlausibilityTexts& aTexts) {
  std::conditional_t<Edition == 8, TCalcParameterACI318_08,
                     std::conditional_t<Edition == 11, TCalcParameterACI318_11, TCalcParameterACI318_14>>
      parameter;
  parameter.FUnitSystem = catalogue::TUnitSystem::usMetric;
  parameter.FLoads.FACI_SeismicCategory = aCategory;
  aResult.FPlausibilityList.Clear();
  TLocalPlausibilityACI318<Edition>::CheckAfterCalc(parameter, aTexts, aResult);
  std::vector<std::string> texts;
  for (const auto& item : aResult.FPlausibilityList)
    if (item->FSeverity == TSeverityType::Warning) texts.push_back(item->FText);
  return texts;
}

template <int Edition>
std::vector<std::string> SeismicWarnings(catalogue::TACI_SeismicCategory aCategory, TDuebelResult& aResult) {
  return SeismicWarningsIn<Edition>(aCategory, aResult, TPlausibilityTexts());
}

bool Holds(const std::string& aText, std::initializer_list<const char*> aParts) {
  for (const char* part : aParts)
    if (aText.find(part) == std::string::npos) return false;
  return true;
}

// A design in seismic category C to F says, in each edition, what the program assumed (the factor 0.75
// and nothing else) and what the engineer must still show, with the edition's clauses; A and B say
// nothing. Where breakout or pull-out governs the tension (in 318-08 also where concrete governs the
// shear), or the steel is brittle, the anchor is told that the ductile-steel option is not met.
TEST_F(LocalPlausibilityACI318, ASeismicDesignSaysWhatItAssumesInEachEdition) {
  using C = catalogue::TACI_SeismicCategory;
  TNachweisList& proofs = FResult.FLastkombinationen.NewLastkombination()->FLastfallResultList[0]->FNachweise;
  const auto add = [&](TCustomNachweis* aProof, double aEta, TNachweisType aType) {
    aProof->FEta = aEta;
    aProof->FNachweisGefuehrt = true;
    aProof->FNachweisType = aType;
    return aProof;
  };
  add(proofs.AddNew<TSteelFailureTension_ACI318>(), 40, TNachweisType::nwtTension);
  TCustomNachweis* breakout = add(proofs.AddNew<TCustomNachweis>(), 30, TNachweisType::nwtTension);
  add(proofs.AddNew<TSteelFailureShear_ACI318>(), 20, TNachweisType::nwtShear);
  TCustomNachweis* pryout = add(proofs.AddNew<TCustomNachweis>(), 10, TNachweisType::nwtShear);
  struct TEdition {
    std::vector<std::string> (*Warnings)(C, TDuebelResult&);
    std::initializer_list<const char*> Assumption;
    std::initializer_list<const char*> NoDuctile;
    bool ShearCounts;
  };
  const TEdition editions[] = {
      {SeismicWarnings<8>,
       {"ACI 318-08", "of the concrete failure modes carry the factor 0.75", "the steel strengths carry none",
        "D.3.3.4", "D.3.3.5", "0.4 times", "D.3.3.6"},
       {"does not govern", "D.3.3.5", "D.3.3.6"},
       true},
      {SeismicWarnings<11>,
       {"ACI 318-11", "0.75", "D.3.3.4.3 (a) to (d)", "Ω0"},
       {"does not govern", "option (a) of D.3.3.4.3"},
       false},
      {SeismicWarnings<14>,
       {"ACI 318-14", "0.75", "17.2.3.4.3 (a) to (d)", "Ω0"},
       {"does not govern", "option (a) of 17.2.3.4.3"},
       false},
  };
  for (const TEdition& e : editions) {
    SCOPED_TRACE(*e.Assumption.begin());
    for (const C category : {C::scA, C::scB}) EXPECT_TRUE(e.Warnings(category, FResult).empty());
    for (const C category : {C::scC, C::scD, C::scE, C::scF}) {
      // The window's box writes C for "C, D, E or F": the note names that choice, never "Category C".
      const std::string letter = category == C::scC
                                     ? std::string("Category C, D, E or F,")
                                     : std::string("Category ") + "ABCDEF"[static_cast<int>(category)] + ",";
      // Steel governs tension and shear, the steel is ductile: the assumption alone.
      breakout->FEta = 30;
      pryout->FEta = 10;
      std::vector<std::string> texts = e.Warnings(category, FResult);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_TRUE(Holds(texts[0], e.Assumption)) << texts[0];
      EXPECT_TRUE(Holds(texts[0], {letter.c_str()})) << texts[0];
      // Breakout governs the tension: the anchor is told.
      breakout->FEta = 60;
      texts = e.Warnings(category, FResult);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_TRUE(Holds(texts[1], e.NoDuctile)) << texts[1];
      EXPECT_TRUE(Holds(texts[1], {"a concrete or bond failure governs the tension"})) << texts[1];
      // Pry-out governs the shear: only 318-08 asks it of the shear.
      breakout->FEta = 30;
      pryout->FEta = 25;
      texts = e.Warnings(category, FResult);
      ASSERT_EQ(texts.size(), e.ShearCounts ? 2u : 1u);
      if (e.ShearCounts) {
        EXPECT_TRUE(Holds(texts[1], {"a concrete failure governs the shear"})) << texts[1];
      }
      // Brittle steel, steel governing.
      pryout->FEta = 10;
      FDuebel.SetSteelDuctility(catalogue::TSteelDuctility::sdBrittle);
      texts = e.Warnings(category, FResult);
      FDuebel.SetSteelDuctility(catalogue::TSteelDuctility::sdDuctile);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_TRUE(Holds(texts[1], {"the steel of the anchor is brittle"})) << texts[1];
    }
  }
}

// The code's factors in the notes (0.75, and 0.4 of 318-08 D.3.3.6) are written with the decimal separator
// of the program's number format, as the report's tables write their numbers, not as the text has them.
TEST_F(LocalPlausibilityACI318, TheNotesWriteTheirFactorsInTheProgramsNumberFormat) {
  using C = catalogue::TACI_SeismicCategory;
  TNachweisList& proofs = FResult.FLastkombinationen.NewLastkombination()->FLastfallResultList[0]->FNachweise;
  TCustomNachweis* breakout = proofs.AddNew<TCustomNachweis>();
  breakout->FEta = 60;
  breakout->FNachweisGefuehrt = true;
  breakout->FNachweisType = TNachweisType::nwtTension;
  for (const char32_t separator : {U'.', U','}) {
    TPlausibilityTexts texts;
    foundation::TFormatSettings format = foundation::TFormatSettings::Invariant();
    format.DecimalSeparator = separator;
    texts.SetFormatSettings(format);
    const std::string point = separator == U',' ? "," : ".";
    const std::string other = separator == U',' ? "." : ",";
    const std::vector<std::string> at08 = SeismicWarningsIn<8>(C::scD, FResult, texts);
    ASSERT_EQ(at08.size(), 2u);
    EXPECT_TRUE(Holds(at08[0], {("factor 0" + point + "75").c_str(), ("with 0" + point + "4 times").c_str()}))
        << at08[0];
    EXPECT_TRUE(Holds(at08[1], {("with 0" + point + "4 times").c_str()})) << at08[1];
    EXPECT_FALSE(Holds(at08[0], {("0" + other + "75").c_str()})) << at08[0];
    for (const std::string& note : {SeismicWarningsIn<11>(C::scD, FResult, texts).at(0),
                                    SeismicWarningsIn<14>(C::scD, FResult, texts).at(0)})
      EXPECT_TRUE(Holds(note, {("factor 0" + point + "75").c_str()})) << note;
  }
}

// The shear options of 318-11 and 318-14 (D.3.3.5.3, 17.2.3.5.3) are said only for a design with shear;
// 318-08 asks ductile steel of the whole anchorage in one paragraph and has none of its own.
TEST_F(LocalPlausibilityACI318, TheShearOptionsAreSaidOnlyForADesignWithShear) {
  using C = catalogue::TACI_SeismicCategory;
  TLastKombination* combination = FResult.FLastkombinationen.NewLastkombination();
  const auto load = [&](double aVy) {
    combination->FLastfallItemList.Clear();
    combination->Init(1000, aVy, 0, 0, 0, 0, catalogue::TLoadKind::lkEigengewicht,
                      catalogue::TLoadType::ltSeismic, 1, 1, true, 1, true, 1, true, 1, true);
  };
  for (const double shear : {0.0, 500.0}) {
    SCOPED_TRACE(shear);
    load(shear);
    const std::string at08 = SeismicWarnings<8>(C::scD, FResult).at(0);
    const std::string at11 = SeismicWarnings<11>(C::scD, FResult).at(0);
    const std::string at14 = SeismicWarnings<14>(C::scD, FResult).at(0);
    EXPECT_EQ(at11.find("D.3.3.5.3 (a) to (c)") != std::string::npos, shear > 0) << at11;
    EXPECT_EQ(at14.find("17.2.3.5.3 (a) to (c)") != std::string::npos, shear > 0) << at14;
    EXPECT_EQ(at08.find("For shear"), std::string::npos) << at08;
    EXPECT_TRUE(Holds(at14, {"increased by Ω0."})) << at14;
  }
}

// The verdict of a seismic design that ductile steel does not govern names its condition. In 318-08 the
// utilisation at 0.4 times every design strength (D.3.3.6) stands beside it, by hand from the proofs of
// the seismic combination (percent): tension steel 30, breakout 36, shear steel 5, pry-out 2:
//   at 0.4: 75, 90, 12.5, 5; β_V = 12.5 ≤ 20 needs no interaction: 90 % ≤ 100, verified at 0.4 ×.
// Shear steel 10: β_N = 90, β_V = 25 > 20: (90 + 25) / 1.2 = 95.83 % (the interaction the full strengths
// did not need, 36 + 10 with β_V = 10 ≤ 20, is formed again). Breakout 60: 150 %, and the design holds
// only with a yielding attachment (D.3.3.5). 318-11 and 318-14 have no 0.4 option: their verdict names
// options (b) to (d). Ductile steel governing, or category B: the plain verdict.
TEST_F(LocalPlausibilityACI318, ASeismicVerdictSaysTheConditionItHoldsUnder) {
  using C = catalogue::TACI_SeismicCategory;
  const TLanguageResources english(std::filesystem::path(DOVETTA_LANGUAGE_EN_US).parent_path(),
                                   "Language.en_US.so");
  TLastKombination* combination = FResult.FLastkombinationen.NewLastkombination();
  combination->SetLoadType(catalogue::TLoadType::ltSeismic);
  TNachweisList& proofs = combination->FLastfallResultList[0]->FNachweise;
  const auto add = [&](TCustomNachweis* aProof, double aEta, TNachweisType aType) {
    aProof->FEta = aEta;
    aProof->FNachweisGefuehrt = true;
    aProof->FNachweisType = aType;
    return aProof;
  };
  TCustomNachweis* steel = add(proofs.AddNew<TSteelFailureTension_ACI318>(), 30, TNachweisType::nwtTension);
  TCustomNachweis* breakout = add(proofs.AddNew<TCustomNachweis>(), 36, TNachweisType::nwtTension);
  TCustomNachweis* steelShear = add(proofs.AddNew<TSteelFailureShear_ACI318>(), 5, TNachweisType::nwtShear);
  add(proofs.AddNew<TCustomNachweis>(), 2, TNachweisType::nwtShear);
  struct TCase {
    int Edition;
    double Breakout, SteelShear;
    double Reduced;  // NaN: no 0.4 option
    const char* Verdict;
  };
  const double none = std::nan("");
  const TCase cases[] = {
      {0, 36, 5, 90.0, "Anchor verified with 0.4 times the design strengths (ACI 318-08 D.3.3.6): 90.00 %"},
      {0, 36, 10, 95.8333333,
       "Anchor verified with 0.4 times the design strengths (ACI 318-08 D.3.3.6): 95.83 %"},
      {0, 60, 5, 150.0,
       "Anchor verified only if the attachment yields (ACI 318-08 D.3.3.5); with 0.4 times the design "
       "strengths "
       "(D.3.3.6): 150.00 %"},
      {1, 36, 5, none,
       "Anchor verified only if option (b), (c) or (d) of ACI 318-11 D.3.3.4.3 is shown for the tension"},
      {2, 36, 5, none,
       "Anchor verified only if option (b), (c) or (d) of ACI 318-14 17.2.3.4.3 is shown for the tension"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Verdict);
    breakout->FEta = c.Breakout;
    steelShear->FEta = c.SteelShear;
    for (const C category : {C::scC, C::scD, C::scF}) {
      const TSeismicCondition condition = SeismicConditionOf(c.Edition, category, FResult);
      EXPECT_TRUE(condition.NoDuctileSteel());
      if (std::isnan(c.Reduced)) {
        EXPECT_TRUE(std::isnan(condition.FUtilisationAtReducedStrength));
      } else {
        EXPECT_NEAR(condition.FUtilisationAtReducedStrength, c.Reduced, 1e-6);
      }
      EXPECT_EQ(SeismicVerdictText(condition), c.Verdict);
    }
    EXPECT_EQ(SeismicVerdictText(SeismicConditionOf(c.Edition, C::scB, FResult)), "");
  }
  // Ductile steel governs the tension (and in 318-08 the shear): nothing to add to the verdict.
  breakout->FEta = 20;
  for (const int edition : {0, 1, 2})
    EXPECT_EQ(SeismicVerdictText(SeismicConditionOf(edition, C::scD, FResult)), "");
  // A proof without a design strength leaves no utilisation at 0.4 times: infinitely utilised.
  breakout->FEta = 60;
  steel->FEta = -1;
  EXPECT_TRUE(std::isnan(SeismicConditionOf(0, C::scD, FResult).FUtilisationAtReducedStrength));
  EXPECT_NE(SeismicVerdictText(SeismicConditionOf(0, C::scD, FResult)).find("yields"), std::string::npos);
}

// 318-11 and 318-14 ask one of their shear options ((a) attachment yields, (b) non-yielding attachment,
// (c) Ω0; D.3.3.5.3, 17.2.3.5.3) of every seismic design with shear, whichever proof governs: the
// verdict names the shear beside the tension's condition, or alone where ductile steel governs the
// tension. 318-08 asks ductile steel of the whole anchorage: steel governing tension and shear leaves
// its verdict plain, with shear or without.
TEST_F(LocalPlausibilityACI318, AShearIsAConditionOfA318_11Or318_14SeismicVerdict) {
  using C = catalogue::TACI_SeismicCategory;
  const TLanguageResources english(std::filesystem::path(DOVETTA_LANGUAGE_EN_US).parent_path(),
                                   "Language.en_US.so");
  TLastKombination* combination = FResult.FLastkombinationen.NewLastkombination();
  const auto load = [&](double aVy) {
    combination->FLastfallItemList.Clear();
    combination->Init(1000, aVy, 0, 0, 0, 0, catalogue::TLoadKind::lkEigengewicht,
                      catalogue::TLoadType::ltSeismic, 1, 1, true, 1, true, 1, true, 1, true);
  };
  TNachweisList& proofs = combination->FLastfallResultList[0]->FNachweise;
  const auto add = [&](TCustomNachweis* aProof, double aEta, TNachweisType aType) {
    aProof->FEta = aEta;
    aProof->FNachweisGefuehrt = true;
    aProof->FNachweisType = aType;
    return aProof;
  };
  add(proofs.AddNew<TSteelFailureTension_ACI318>(), 30, TNachweisType::nwtTension);
  TCustomNachweis* breakout = add(proofs.AddNew<TCustomNachweis>(), 20, TNachweisType::nwtTension);
  add(proofs.AddNew<TSteelFailureShear_ACI318>(), 5, TNachweisType::nwtShear);
  struct TCase {
    int Edition;
    double Shear, Breakout;
    const char* Verdict;
  };
  const TCase cases[] = {
      {1, 500, 20,
       "Anchor verified only if one of options (a) to (c) of ACI 318-11 D.3.3.5.3 is shown for the shear"},
      {2, 500, 20,
       "Anchor verified only if one of options (a) to (c) of ACI 318-14 17.2.3.5.3 is shown for the shear"},
      {1, 500, 36,
       "Anchor verified only if option (b), (c) or (d) of ACI 318-11 D.3.3.4.3 is shown for the tension and "
       "one "
       "of options (a) to (c) of D.3.3.5.3 for the shear"},
      {2, 500, 36,
       "Anchor verified only if option (b), (c) or (d) of ACI 318-14 17.2.3.4.3 is shown for the tension and "
       "one of options (a) to (c) of 17.2.3.5.3 for the shear"},
      {2, 0, 36,
       "Anchor verified only if option (b), (c) or (d) of ACI 318-14 17.2.3.4.3 is shown for the tension"},
      {1, 0, 20, ""},
      {2, 0, 20, ""},
      {0, 500, 20, ""},
      {0, 0, 20, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Edition) + " " + std::to_string(c.Shear) + " " +
                 std::to_string(c.Breakout));
    load(c.Shear);
    breakout->FEta = c.Breakout;
    for (const C category : {C::scC, C::scD, C::scF}) {
      const TSeismicCondition condition = SeismicConditionOf(c.Edition, category, FResult);
      EXPECT_EQ(condition.IsConditional(), *c.Verdict != '\0');
      EXPECT_EQ(SeismicVerdictText(condition), c.Verdict);
    }
    EXPECT_EQ(SeismicVerdictText(SeismicConditionOf(c.Edition, C::scB, FResult)), "");
  }
}

// The 318-11 and 318-14 notes say which strengths carry the 0.75, as the calculation library takes them
// from the parameters: concrete in tension under every seismic tension option but none, concrete in shear
// under the shear design of 318-08 (the one the program's positions ask for); the steel never.
TEST_F(LocalPlausibilityACI318, The318_11And318_14NotesSayWhichStrengthsCarryTheSeismicFactor) {
  using T = catalogue::TACI_SeismicTensionType;
  using S = catalogue::TACI_SeismicShearType;
  FResult.FLastkombinationen.NewLastkombination();
  struct TCase {
    T Tension;
    S Shear;
    const char* Clause;
  };
  const TCase cases[] = {
      {T::stLegacy, S::ssLegacy,
       "D.3.3: the design strengths of the concrete failure modes carry the factor 0.75 (the steel strengths "
       "carry none), and no further"},
      {T::stb, S::ssb,
       "D.3.3: the design strengths of the concrete failure modes in tension carry the factor 0.75 (the "
       "steel "
       "strengths and the strengths in shear carry none), and no further"},
      {T::stNone, S::ssLegacy,
       "D.3.3: the design strengths of the concrete failure modes in shear carry the factor 0.75 (the steel "
       "strengths and the strengths in tension carry none), and no further"},
      {T::stNone, S::ssa, "D.3.3: no design strength carries a seismic factor, and no further"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Clause);
    TCalcParameterACI318_11 parameter;
    parameter.FUnitSystem = catalogue::TUnitSystem::usMetric;
    parameter.FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
    parameter.FLoads.FSeismicTensionType = c.Tension;
    parameter.FLoads.FSeismicShearType = c.Shear;
    FResult.FPlausibilityList.Clear();
    TLocalPlausibilityACI318<11>::CheckAfterCalc(parameter, TPlausibilityTexts(), FResult);
    ASSERT_FALSE(FResult.FPlausibilityList.IsEmpty());
    EXPECT_TRUE(Holds(FResult.FPlausibilityList[0]->FText, {c.Clause}))
        << FResult.FPlausibilityList[0]->FText;
  }
}

TEST_F(LocalPlausibilityACI318, PlateEdgeUsesTheAnchorDiameter) {
  FParameter.FGeometry.FAnchorPlate.FIsVisible = true;
  EXPECT_EQ(TCustomLocalPlausibilityACI318(FParameter, FTexts).GetAnchorDiameter(), 0);  // no result yet
  TCustomLocalPlausibilityACI318 checks(FParameter, FTexts);
  checks.CheckAfterCalc(FResult);
  EXPECT_EQ(checks.GetAnchorDiameter(), 12);
}

// A result with only a calculation anchor (a document's) is held to the minimum member thickness of its
// own formula: h_ef = 80 mm, h_min = 3 · 80 / 2 = 120 mm against the 200 mm member passes, against a 100 mm
// member it is refused; an adhesive anchor is checked at its h_ef,min (100 mm: h_min 150 mm). The anchor
// document has no diagram of spacings and edge distances: an anchor 10 mm from the edge gives no entry.
TEST_F(LocalPlausibilityACI318, ADocumentsAnchorIsHeldToItsMinimumMemberThickness) {
  TDuebelResult result;
  TCalcDuebelACI318_Mechanic mechanic;
  mechanic.Fd = 12;
  mechanic.Fh_ef = 80;
  mechanic.Fh_min = "3*hef/2";
  TCalcDuebelACI318_Adhesive adhesive;
  adhesive.Fh_ef_min = 100;
  adhesive.Fh_min = "3*hef/2";
  Anchors({{10, 0}});
  const auto before = [&](TCustomCalcDuebelACI318& aAnchor, double aThickness) {
    FParameter.FGeometry.FMember.FThickness = aThickness;
    result.FPlausibilityList.Clear();
    result.SetCalcAnchor(&aAnchor);
    TLocalPlausibilityACI318_14::CheckBeforCalc(FParameter, FTexts, result);
    std::vector<P> types;
    for (const auto& item : result.FPlausibilityList) types.push_back(item->FType);
    return types;
  };
  EXPECT_EQ(before(mechanic, 200), std::vector<P>{});
  EXPECT_EQ(before(mechanic, 120), std::vector<P>{});
  EXPECT_EQ(before(mechanic, 100), std::vector<P>{P::ptAnchorHmin});
  EXPECT_EQ(before(adhesive, 140), std::vector<P>{P::ptAnchorHmin});
  EXPECT_EQ(before(adhesive, 150), std::vector<P>{});
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// One anchor catalogued in both unit systems as a catalogue prints it: h_ef = 3 in (76.2 mm), s_min = 3 in
// (762/10 mm), c_min = 5 in (127 mm), h_min = 3·h_ef/2 = 4.5 in (114.3 mm). The position is entered in
// inches; a metric design takes it through the program's own inch-to-millimetre conversion, which leaves
// 3 in = 76.19999999999999 mm, a left edge at x = 0.1 in and anchors at x = 5.1 in 126.99999999999999 mm
// apart, and h_min = 3 · 76.2/2 = 114.30000000000001 mm against h = 114.3 mm: each "below" its minimum
// by a rounding only.
// Two anchors aSpacing apart, both aEdge from the left edge, in a member aThickness thick (inches).
class MinimumChecksInBothUnits : public ::testing::TestWithParam<catalogue::TUnitSystem> {
 protected:
  bool Metric() const { return GetParam() == catalogue::TUnitSystem::usMetric; }
  double Length(double aInches) const {
    return Metric() ? foundation::TLengthValue::ConvertValue(aInches, foundation::lu_in, foundation::lu_mm)
                    : aInches;
  }
  void SetUp() override {
    FDuebel.CreateAnchorData();
    FDuebel.SetUnitSystem(GetParam());
    catalogue::TAnchorData_ACI318_Mechanical& data = *FDuebel.Current();
    data.Setd(Metric() ? 12.7 : 0.5);
    data.Seth_ef(Metric() ? 76.2 : 3);
    data.Sets_min(Metric() ? "762/10" : "3");
    data.Sets_min2(Metric() ? "762/10" : "3");
    data.Setc_min(Metric() ? "127" : "5");
    data.Setc_min2(Metric() ? "127" : "5");
    data.Seth_min("3*hef/2");
    data.Setf_c_min(Metric() ? 17 : 2500);
    data.Setf_c_max(Metric() ? 55 : 8000);
    FDuebel.SetAllowedSeismicCategories(
        {catalogue::TACI_SeismicCategory::scA, catalogue::TACI_SeismicCategory::scB});
    FDuebel.SetAllowedInCrackedConcrete(true);
    FResult.SetCustomDuebel(catalogue::TDuebelHandle::Of(&FDuebel));
    FParameter.FUnitSystem = GetParam();
    if (Metric())
      FParameter.FMaterial.FCompressiveStrength.SetValueAndUnit(27.58, foundation::TStressUnit::su_N_mm2,
                                                                true);
    else
      FParameter.FMaterial.FCompressiveStrength.SetValueAndUnit(4000, foundation::TStressUnit::su_psi, true);
    FParameter.FGeometry.FAnchorPlate.FIsVisible = false;
    auto& member = FParameter.FGeometry.FMember;
    // left edge at x = 0.1 in, the other sides open
    member.FPoints.NewPoint(Length(0.1), Length(-1000));
    member.FPoints.NewPoint(Length(1000), Length(-1000));
    member.FPoints.NewPoint(Length(1000), Length(1000));
    member.FPoints.NewPoint(Length(0.1), Length(1000));
    member.FEdges.New(0, 1, true);
    member.FEdges.New(1, 2, true);
    member.FEdges.New(2, 3, true);
    member.FEdges.New(3, 0, false);
  }
  void Place(double aEdge, double aSpacing, double aThickness) {
    FParameter.FGeometry.FMember.FThickness = Length(aThickness);
    auto& points = FParameter.FGeometry.FAnchorGroup.FPoints;
    points.Clear();
    points.NewPoint(Length(0.1 + aEdge), Length(0));
    points.NewPoint(Length(0.1 + aEdge), Length(aSpacing));
  }
  std::vector<TDuebelPlausibilityType> Before() {
    FResult.FPlausibilityList.Clear();
    TLocalPlausibilityACI318_14::CheckBeforCalc(FParameter, FTexts, FResult);
    return Types();
  }
  std::vector<TDuebelPlausibilityType> After() {
    FResult.FPlausibilityList.Clear();
    FResult.FHefOptimiert.SetValueAndUnit(3, foundation::lu_in, true);
    FResult.fHefNutzerdefiniert.SetValueAndUnit(3, foundation::lu_in, true);
    TLocalPlausibilityACI318_14::CheckAfterCalc(FParameter, FTexts, FResult);
    return Types();
  }
  std::vector<TDuebelPlausibilityType> Types() const {
    std::vector<TDuebelPlausibilityType> types;
    for (const auto& item : FResult.FPlausibilityList) types.push_back(item->FType);
    return types;
  }

  catalogue::TDuebel_ACI318_Mechanical FDuebel;
  TCalcParameterACI318_14 FParameter;
  TPlausibilityTexts FTexts;
  TDuebelResult FResult;
};

TEST_P(MinimumChecksInBothUnits, AnAnchorExactlyAtEachMinimumPasses) {
  Place(5, 3, 4.5);
  EXPECT_EQ(Before(), std::vector<TDuebelPlausibilityType>{});
  EXPECT_EQ(After(), std::vector<TDuebelPlausibilityType>{});
}

TEST_P(MinimumChecksInBothUnits, AHundredthOfAnInchBelowEachMinimumIsRefused) {
  using P = TDuebelPlausibilityType;
  // 0.01 in = 0.254 mm below: far beyond the tolerance of 0.001 mm.
  Place(4.99, 3, 4.5);
  EXPECT_EQ(Before(), (std::vector<P>{P::ptAnchorCmin, P::ptAnchorCminSmin}));
  Place(5, 2.99, 4.5);
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorSmin});
  Place(5, 3, 4.49);
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorHmin});
  EXPECT_EQ(After(), std::vector<P>{P::ptAnchorHmin});
}

INSTANTIATE_TEST_SUITE_P(ImperialAndMetric, MinimumChecksInBothUnits,
                         ::testing::Values(catalogue::TUnitSystem::usImperial,
                                           catalogue::TUnitSystem::usMetric),
                         [](const auto& aInfo) {
                           return aInfo.param == catalogue::TUnitSystem::usMetric ? "Metric" : "Imperial";
                         });

}  // namespace
}  // namespace core
