#include "core/app/checks/local_plausibility_tr029.h"

#include <gtest/gtest.h>

#include "catalogue/artikel.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/product_lists.h"
#include "catalogue/temperaturbereich.h"
#include "core/calc/calc_nachweise_ec.h"

namespace core {
namespace {

using catalogue::TBetonType;
using catalogue::TBohrlochType;
using catalogue::TFeuerwiderstand;
using catalogue::TFeuerwiderstandsklasseType;
using catalogue::TNutzungsdauer;
using P = TDuebelPlausibilityType;

// A bonded anchor without base material (so not approved for cracked concrete), cmin 60, smin 80,
// hef 100 to hefmax 200, fire class R30 only, working life 50 years, hammer drilling, temperature ranges
// 40/24 °C and 80/50 °C (short/long term); one side of the member at x = 0. No calculation anchor:
// every check reads the catalogue anchor.
class LocalPlausibilityTR029 : public ::testing::Test {
 protected:
  void SetUp() override {
    FDuebel.Setcmin(60);
    FDuebel.Setsmin(80);
    FDuebel.Sethef(100);
    FDuebel.Sethefmax(200);
    FDuebel.SetFeuerwiderstaende({TFeuerwiderstand::feuR30});
    FDuebel.SetBohrverfahrenTypeSet({catalogue::TBohrverfahrenType::bvtHammerbohren});
    FRanges[0].SetKurzzeitTemperatur(40);
    FRanges[0].SetLangzeitTemperatur(24);
    FRanges[1].SetKurzzeitTemperatur(80);
    FRanges[1].SetLangzeitTemperatur(50);
    for (auto& range : FRanges) FDuebel.Temperaturbereiche().Add(&range);
    FParameter.FConcrete.FTyp = TBetonType::btUngerissen;
    FParameter.FGeometry.FAnchorPlate.FIsVisible = false;
    auto& member = FParameter.FGeometry.FMember;
    member.FThickness = 300;
    member.FPoints.NewPoint(0, -1000);
    member.FPoints.NewPoint(1000, -1000);
    member.FPoints.NewPoint(1000, 1000);
    member.FPoints.NewPoint(0, 1000);
    member.FEdges.New(0, 1, true);
    member.FEdges.New(1, 2, true);
    member.FEdges.New(2, 3, true);
    member.FEdges.New(3, 0, false);
    Anchors({{200, 0}, {200, 200}});
    FResult.SetCustomDuebel(catalogue::TDuebelHandle::Of(&FDuebel));
  }
  void Anchors(std::initializer_list<std::pair<double, double>> aPoints) {
    FParameter.FGeometry.FAnchorGroup.FPoints.Clear();
    for (auto [x, y] : aPoints) FParameter.FGeometry.FAnchorGroup.FPoints.NewPoint(x, y);
  }
  std::vector<P> Before() {
    FResult.FPlausibilityList.Clear();
    TTR029LocalPlausibilities(FParameter, FTexts).CheckBeforCalc(FResult);
    return Types();
  }
  std::vector<P> After() {
    FResult.FPlausibilityList.Clear();
    TTR029LocalPlausibilities(FParameter, FTexts).CheckAfterCalc(FResult);
    return Types();
  }
  std::vector<P> Types() const {
    std::vector<P> types;
    for (const auto& item : FResult.FPlausibilityList) types.push_back(item->FType);
    return types;
  }

  catalogue::TTemperaturbereichTR029 FRanges[2];
  catalogue::TDuebel_TR029 FDuebel;
  TCalcParameterTR029 FParameter;
  TPlausibilityTexts FTexts;
  TDuebelResult FResult;
};

TEST_F(LocalPlausibilityTR029, AFittingPositionHasNoEntry) {
  EXPECT_EQ(Before(), std::vector<P>{});
}

TEST_F(LocalPlausibilityTR029, FireClassesOneEntryEach) {
  struct TCase {
    TFeuerwiderstandsklasseType FClass;
    std::vector<P> FExpected;
  };
  // The anchor has R30 only.
  const TCase table[] = {
      {TFeuerwiderstandsklasseType::fwtR30, {}},
      {TFeuerwiderstandsklasseType::fwtR60, {P::ptAnchorFireR60}},
      {TFeuerwiderstandsklasseType::fwtR90, {P::ptAnchorFireR90}},
      {TFeuerwiderstandsklasseType::fwtR120, {P::ptAnchorFireR120}},
  };
  FParameter.FBelastung.FFire.FIsFire = true;
  for (const TCase& c : table) {
    SCOPED_TRACE(static_cast<int>(c.FClass));
    FParameter.FBelastung.FFire.FFeuerwiderstandsklasse = c.FClass;
    EXPECT_EQ(Before(), c.FExpected);
  }
  // Without fire exposure the class is not looked at.
  FParameter.FBelastung.FFire.FIsFire = false;
  EXPECT_EQ(Before(), std::vector<P>{});
}

TEST_F(LocalPlausibilityTR029, WorkingLifeConcreteAndDrillHole) {
  FParameter.FNutzungsdauer = TNutzungsdauer::nd100Jahre;
  EXPECT_EQ(Before(), std::vector<P>{P::ptWorkingLife});
  FDuebel.SetNutzungsdauer(TNutzungsdauer::nd100Jahre);
  EXPECT_EQ(Before(), std::vector<P>{});

  FParameter.FConcrete.FTyp = TBetonType::btGerissen;  // the anchor has no cracked-concrete approval
  EXPECT_EQ(Before(), std::vector<P>{P::ptConcreteCondition});
  FParameter.FConcrete.FTyp = TBetonType::btUngerissen;

  struct TCase {
    TBohrlochType FHole;
    bool FWaterFilledApproved;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {TBohrlochType::bltTrocken, false, {}},
      {TBohrlochType::bltWassergefuellt, false, {P::ptDrillHoleCondition}},
      {TBohrlochType::bltWassergefuellt, true, {}},
      {TBohrlochType::bltUnterWasser, true, {P::ptDrillHoleCondition}},  // always, without calc anchor
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(static_cast<int>(c.FHole));
    FParameter.FInst.FBohrlochType = c.FHole;
    FDuebel.SetWassergefuelltesBohrloch(c.FWaterFilledApproved);
    EXPECT_EQ(Before(), c.FExpected);
  }
}

TEST_F(LocalPlausibilityTR029, CalculationAnchorDecidesTheDrillHole) {
  TCalcAnchorEN_Concrete calcAnchor;
  calcAnchor.FNutzungskategorien = {TBohrlochType::bltTrocken};
  calcAnchor.FBohrverfahren = {catalogue::TBohrverfahrenType::bvtHammerbohren};
  FResult.SetCalcAnchor(&calcAnchor);
  FParameter.FInst.FBohrlochType = TBohrlochType::bltFeucht;
  EXPECT_EQ(Before(), std::vector<P>{P::ptDrillHoleCondition});  // one entry, the check ends there
  FParameter.FInst.FBohrlochType = TBohrlochType::bltTrocken;
  EXPECT_EQ(Before(), std::vector<P>{});
  FResult.SetCalcAnchor(nullptr);
}

// cmin 60, smin 80: two anchors on a line parallel to the edge at x = 0.
TEST_F(LocalPlausibilityTR029, EdgeDistanceAndSpacingWithMessages) {
  Anchors({{55, 0}, {55, 70}});
  EXPECT_EQ(Before(), (std::vector<P>{P::ptAnchorCmin, P::ptAnchorSmin}));
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorCmin,
                                    std::vector<std::string>{"55 mm", "60 mm"}));
  EXPECT_EQ(FResult.FPlausibilityList[1]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorSmin,
                                    std::vector<std::string>{"70 mm", "80 mm"}));
  Anchors({{60, 0}, {60, 80}});  // exactly at the limits
  EXPECT_EQ(Before(), std::vector<P>{});
}

// The run's texts word the lengths: with centimetres as display unit the message says 5.5 cm, not 55 mm.
TEST_F(LocalPlausibilityTR029, LengthsInTheRunsDisplayUnit) {
  FTexts.SetLengthUnit(foundation::lu_cm);
  Anchors({{55, 0}});
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorCmin});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorCmin,
                                    std::vector<std::string>{FTexts.LengthText(5.5, foundation::lu_cm),
                                                             FTexts.LengthText(6, foundation::lu_cm)}));
  EXPECT_NE(FResult.FPlausibilityList[0]->FText.find("cm"), std::string::npos);
}

TEST_F(LocalPlausibilityTR029, SeismicCategoriesAndOptionB) {
  using catalogue::TErdbebenLastermittlungsArtType;
  using catalogue::TErdbebenLeistungskategorieType;
  catalogue::TSeismicTR029 record;
  record.GeeignetFuerSeismicC1 = true;  // C1 only
  FDuebel.SetSeismic(&record);
  FDuebel.SetGeeignetFuerSeismic(true);
  auto& seismic = FParameter.FBelastung.FSeismic;
  seismic.FIsSeismic = true;
  struct TCase {
    TErdbebenLeistungskategorieType FCategory;
    TErdbebenLastermittlungsArtType FMethod;
    bool FSmallShare;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {TErdbebenLeistungskategorieType::elktC1, TErdbebenLastermittlungsArtType::elatA1, false, {}},
      {TErdbebenLeistungskategorieType::elktC2,
       TErdbebenLastermittlungsArtType::elatA1,
       false,
       {P::ptAnchorSeismicC2}},
      {TErdbebenLeistungskategorieType::elktC1,
       TErdbebenLastermittlungsArtType::elatB,
       false,
       {P::ptSeismicDesignOptionB}},
      {TErdbebenLeistungskategorieType::elktC1, TErdbebenLastermittlungsArtType::elatB, true, {}},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(static_cast<int>(c.FCategory) * 10 + static_cast<int>(c.FMethod));
    seismic.FLeistungskategorie = c.FCategory;
    seismic.FLastermittlungsart = c.FMethod;
    seismic.FLastanteilKleiner20Prozent = c.FSmallShare;
    EXPECT_EQ(Before(), c.FExpected);
  }
  // An anchor not suited to seismic actions at all fails C1 although its record says C1.
  FDuebel.SetGeeignetFuerSeismic(false);
  seismic.FLeistungskategorie = TErdbebenLeistungskategorieType::elktC1;
  seismic.FLastermittlungsart = TErdbebenLastermittlungsArtType::elatA1;
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorSeismicC1});
  FDuebel.SetSeismic(nullptr);
}

TEST_F(LocalPlausibilityTR029, StandOffNeedsTheAnchorsSuitability) {
  using catalogue::TDuebelBiegungType;
  FParameter.FInstallationType = catalogue::TMontageArt::maVorsteck;
  FDuebel.SetMontagearten({catalogue::TMontageArt::maVorsteck});
  auto& bending = FParameter.FGeometry.FAnchorGroup.FDuebelBiegung;
  bending = TDuebelBiegungType::dbtAbstandMitKlemmung;
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorKlemmungNichtGeeignet});
  FDuebel.SetIsKlemmung(true);
  EXPECT_EQ(Before(), std::vector<P>{});
  bending = TDuebelBiegungType::dbtAbstandOhneKlemmung;  // clamping does not make it fit without
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorAbstandsmontageNichtGeeignet});
  FDuebel.SetGeeignetFuerAbstandsMontage(true);
  EXPECT_EQ(Before(), std::vector<P>{});
  // A calculation anchor present is asked as well.
  TCalcAnchorEN_Concrete calcAnchor;
  calcAnchor.FNutzungskategorien = {TBohrlochType::bltTrocken};
  calcAnchor.FBohrverfahren = {catalogue::TBohrverfahrenType::bvtHammerbohren};
  calcAnchor.FMontagearten = {catalogue::TMontageArt::maVorsteck};
  FResult.SetCalcAnchor(&calcAnchor);
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorAbstandsmontageNichtGeeignet});
  calcAnchor.FFuerAbstandsmontage = true;
  EXPECT_EQ(Before(), std::vector<P>{});
  FResult.SetCalcAnchor(nullptr);
}

// cmin 60 → 100 and smin 80 → 160 between hef 100 and hefmax 200: at hef 150 the anchor needs
// c 60 + 40 · 0.5 = 80 and s 80 + 80 · 0.5 = 120; above hefmax the values at hefmax hold.
TEST_F(LocalPlausibilityTR029, EdgeDistanceAndSpacingGrowWithTheEmbedmentDepth) {
  FDuebel.Setcmin_hefmax(100);
  FDuebel.Setsmin_hefmax(160);
  struct TCase {
    double FHef, FC, FS;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {100, 60, 80, {}},
      {150, 80, 120, {}},
      {150, 75, 120, {P::ptAnchorCmin}},
      {150, 80, 110, {P::ptAnchorSmin}},
      {250, 99, 160, {P::ptAnchorCmin, P::ptHefGroesserZulassung}},
      {250, 100, 160, {P::ptHefGroesserZulassung}},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(testing::Message() << "hef " << c.FHef << " c " << c.FC << " s " << c.FS);
    Anchors({{c.FC, 0}, {c.FC, c.FS}});
    FResult.FHefOptimiert.SetValueAndUnit(c.FHef, foundation::lu_mm, true);
    EXPECT_EQ(After(), c.FExpected);
  }
  Anchors({{75, 0}});
  FResult.FHefOptimiert.SetValueAndUnit(150, foundation::lu_mm, true);
  After();
  ASSERT_EQ(FResult.FPlausibilityList.Count(), 1);
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorCmin,
                                    std::vector<std::string>{"75 mm", "80 mm"}));
}

// hef from 100 to 200 mm: the user's depth counts when set, else the optimised one.
TEST_F(LocalPlausibilityTR029, EmbedmentDepthWithinTheApprovedRange) {
  struct TCase {
    double FHef;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {90, {P::ptHefKleinerZulassung}}, {100, {}}, {200, {}}, {210, {P::ptHefGroesserZulassung}}};
  for (const TCase& c : table) {
    SCOPED_TRACE(c.FHef);
    FResult.FHefOptimiert.SetValueAndUnit(c.FHef, foundation::lu_mm, true);
    EXPECT_EQ(After(), c.FExpected);
  }
  FParameter.FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  FResult.fHefNutzerdefiniert.SetValueAndUnit(9, foundation::lu_cm, true);  // 90 mm
  FResult.FHefOptimiert.SetValueAndUnit(150, foundation::lu_mm, true);
  EXPECT_EQ(After(), std::vector<P>{P::ptHefKleinerZulassung});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmHefKleinerZulassung,
                                    std::vector<std::string>{"90 mm", "100 mm"}));
}

// The anchor allows hammer drilling by its list; a cleaning combination for diamond drilling allows that
// too; a calculation anchor present must list the method itself.
TEST_F(LocalPlausibilityTR029, DrillingMethodByListOrCleaningCombination) {
  using catalogue::TBohrverfahrenType;
  auto& drilling = FParameter.FInst.FDrillingKind;
  drilling = TBohrverfahrenType::bvtDiamantbohren;
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorBohrverfahrenNichtGeeignet});
  catalogue::TBohrverfahren_Reinigungstyp diamond;
  diamond.SetBohrverfahrenTyp(TBohrverfahrenType::bvtDiamantbohren);
  auto combinations = std::make_shared<catalogue::TBohrverfahren_ReinigungstypList>();
  combinations->Add(&diamond);
  FDuebel.SetBohrverfahren_Reinigungstyp(combinations);
  EXPECT_EQ(Before(), std::vector<P>{});
  TCalcAnchorEN_Concrete calcAnchor;
  calcAnchor.FNutzungskategorien = {TBohrlochType::bltTrocken};
  calcAnchor.FBohrverfahren = {TBohrverfahrenType::bvtHammerbohren};
  FResult.SetCalcAnchor(&calcAnchor);
  EXPECT_EQ(Before(), std::vector<P>{P::ptAnchorBohrverfahrenNichtGeeignet});
  drilling = TBohrverfahrenType::bvtHammerbohren;
  EXPECT_EQ(Before(), std::vector<P>{});
  FResult.SetCalcAnchor(nullptr);
}

// h_min from the anchor's formula over hef and the drill bit d0 = 14 mm (decimal commas read as points):
// "hef+2,0*d0" at the approval's hef 100 is 100 + 28 = 128 mm, at the user's hef 150 it is 178 mm; the
// other names of the same values ("h1", "do", "d") count alike. A formula that does not read never lets a
// member pass.
TEST_F(LocalPlausibilityTR029, MemberThicknessFromTheAnchorsFormula) {
  FDuebel.SetBohrernenndurchmesser(14);
  auto& group = FParameter.FGeometry.FAnchorGroup;
  group.FHefNutzerdefiniert = 150;
  struct TCase {
    const char* FFormula;
    bool FUserHef;
    double FThickness;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {"hef+2,0*d0", false, 128, {}},
      {"hef+2,0*d0", false, 127, {P::ptAnchorHmin}},
      {"hef+2,0*d0", true, 178, {}},
      {"hef+2,0*d0", true, 177, {P::ptAnchorHmin}},
      {"h1+do+d", false, 128, {}},                // 100 + 14 + 14
      {"h1+do+d", true, 177, {P::ptAnchorHmin}},  // 150 + 14 + 14 = 178
      {"", false, 10, {}},                        // no formula, no requirement
      {"hef+*", false, 10000, {P::ptAnchorHmin}},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(testing::Message() << c.FFormula << " user " << c.FUserHef << " h " << c.FThickness);
    FDuebel.Setmind(c.FFormula);
    group.FIsUserEinbindetiefe = c.FUserHef;
    FParameter.FGeometry.FMember.FThickness = c.FThickness;
    EXPECT_EQ(Before(), c.FExpected);
  }
  FDuebel.Setmind("hef+2,0*d0");
  group.FIsUserEinbindetiefe = false;
  FParameter.FGeometry.FMember.FThickness = 120;
  ASSERT_EQ(Before(), std::vector<P>{P::ptAnchorHmin});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorHmin,
                                    std::vector<std::string>{"120 mm", "128 mm"}));
}

// Ranges 40/24 and 80/50 °C: a short-term 60 and long-term 40 fit the second, a short-term 90 or a
// long-term 55 fit none.
TEST_F(LocalPlausibilityTR029, TemperaturesWithinARangeOfTheAnchor) {
  struct TCase {
    double FShort, FLong;
    std::vector<P> FExpected;
  };
  const TCase table[] = {{40, 24, {}},
                         {60, 40, {}},
                         {80, 50, {}},
                         {90, 40, {P::ptAnchorTemperature}},
                         {70, 55, {P::ptAnchorTemperature}}};
  for (const TCase& c : table) {
    SCOPED_TRACE(testing::Message() << c.FShort << "/" << c.FLong);
    FParameter.FShortTimeTemperature = c.FShort;
    FParameter.FLongTimeTemperature = c.FLong;
    EXPECT_EQ(Before(), c.FExpected);
  }
}

// A water-filled hole: with hammer drilling the standard cleaning has its four factors for water-filled
// holes, the premium one lacks gamma_Mc; an anchor with a single combination is not asked.
TEST_F(LocalPlausibilityTR029, WaterFilledHoleNeedsACleaningApprovedForIt) {
  using catalogue::TReinigungsType;
  FDuebel.SetWassergefuelltesBohrloch(true);
  FParameter.FInst.FBohrlochType = TBohrlochType::bltWassergefuellt;
  catalogue::TBohrverfahren_Reinigungstyp standard, premium;
  for (auto* combination : {&standard, &premium}) {
    combination->SetGamma_instNWaterfilled(1.2);
    combination->SetGamma_McWaterfilled(1.8);
    combination->SetGamma_MpWaterfilled(1.8);
    combination->SetGamma_MspWaterfilled(1.8);
  }
  premium.SetReinigungsTyp(TReinigungsType::rtPremium);
  premium.SetGamma_McWaterfilled(0);
  auto combinations = std::make_shared<catalogue::TBohrverfahren_ReinigungstypList>();
  combinations->Add(&premium);
  FDuebel.SetBohrverfahren_Reinigungstyp(combinations);
  FParameter.FInst.FReinigungsType = TReinigungsType::rtPremium;
  EXPECT_EQ(Before(), std::vector<P>{});
  combinations->Add(&standard);
  ASSERT_EQ(Before(), std::vector<P>{P::ptNone});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmWaterFilledDrillHole));
  FParameter.FInst.FReinigungsType = TReinigungsType::rtStandard;
  EXPECT_EQ(Before(), std::vector<P>{});
  FParameter.FInst.FBohrlochType = TBohrlochType::bltTrocken;
  FParameter.FInst.FReinigungsType = TReinigungsType::rtPremium;
  EXPECT_EQ(Before(), std::vector<P>{});
}

// Under seismic loads a grout layer may be at most d / 2 thick: M12 allows 6 mm, a calculation anchor of
// nominal diameter 16 allows 8 mm.
TEST_F(LocalPlausibilityTR029, GroutLayerUnderSeismicLoadsAtMostHalfTheDiameter) {
  catalogue::TSeismicTR029 record;
  record.GeeignetFuerSeismicC1 = true;
  FDuebel.SetSeismic(&record);
  FDuebel.SetGeeignetFuerSeismic(true);
  FDuebel.SetDurchmesser("M12");
  FParameter.FBelastung.FSeismic.FIsSeismic = true;
  FParameter.FBelastung.FSeismic.FLeistungskategorie = catalogue::TErdbebenLeistungskategorieType::elktC1;
  auto& group = FParameter.FGeometry.FAnchorGroup;
  group.FDuebelBiegung = catalogue::TDuebelBiegungType::dbtUnterfuetterung;
  group.FMountingDistance = 6;
  EXPECT_EQ(Before(), std::vector<P>{});
  group.FMountingDistance = 6.01;
  EXPECT_EQ(Before(), std::vector<P>{P::ptSeismicUnterfuetterung});
  group.FMountingDistance = 7;
  ASSERT_EQ(Before(), std::vector<P>{P::ptSeismicUnterfuetterung});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmSeismicUnterfuetterung,
                                    std::vector<std::string>{"7 mm", "6 mm"}));
  TCalcAnchorEN_Concrete calcAnchor;
  calcAnchor.FNutzungskategorien = {TBohrlochType::bltTrocken};
  calcAnchor.FBohrverfahren = {catalogue::TBohrverfahrenType::bvtHammerbohren};
  calcAnchor.FNenndurchmesser = 16;
  FResult.SetCalcAnchor(&calcAnchor);
  EXPECT_EQ(Before(), std::vector<P>{});
  FResult.SetCalcAnchor(nullptr);
  FParameter.FBelastung.FSeismic.FIsSeismic = false;
  EXPECT_EQ(Before(), std::vector<P>{});
  FDuebel.SetSeismic(nullptr);
}

class LocalPlausibilityTR029After : public LocalPlausibilityTR029 {
 protected:
  // One combination with one load-case result, governing by a proof used to 50 %: tension aN on each of
  // the two anchors, and edge proofs with the given c1 (dnom 12, hef 100 each).
  TLastfallResult& Calculated(double aN, std::initializer_list<double> aEdgeC1 = {}) {
    FResult.LastKombinationen().Clear();
    TLastKombination* combination = FResult.LastKombinationen().NewLastkombination();
    TLastfallResult* loadCase = combination->LastfallResultList().Emplace<TLastfallResult>();
    TSchnittkraefte* forces = loadCase->SchnittkraftList().Emplace<TSchnittkraefte>();
    for (int i = 0; i < 2; ++i) forces->Emplace<TSchnittkraft>()->FN = aN;
    auto* governing = loadCase->Nachweise().Emplace<TEdgeProof>();
    governing->FEta = 50;
    governing->FNachweisGefuehrt = true;
    for (double c1 : aEdgeC1) {
      auto* proof = loadCase->BetonkantenNachweise().Emplace<TEdgeProof>();
      proof->Fc1 = c1;
      proof->Fdnom = 12;
      proof->Fhef = 100;
    }
    return *loadCase;
  }
  struct TEdgeProof : TCustomNachweisBetonkantenbruch {};
};

// Hanger reinforcement: group tension 2 · 35 = 70 kN is 50 after the division by 1.4, never above 60;
// 2 · 50 = 100 kN is 71.4, and needs it while hef is below 0.8 · 300 = 240 mm.
TEST_F(LocalPlausibilityTR029After, HangerReinforcementAboveSixtyKilonewtonsForShallowAnchors) {
  struct TCase {
    double FN, FHef;
    std::vector<P> FExpected;
  };
  const TCase table[] = {{35, 100, {}}, {50, 200, {P::ptHangerReinforcementRequired_TR029}}, {50, 240, {}}};
  for (const TCase& c : table) {
    SCOPED_TRACE(testing::Message() << "N " << c.FN << " hef " << c.FHef);
    Calculated(c.FN);
    FResult.fHefNutzerdefiniert.SetValueAndUnit(c.FHef, foundation::lu_mm, true);
    FResult.FHefOptimiert.SetValueAndUnit(150, foundation::lu_mm, true);
    EXPECT_EQ(After(), c.FExpected);
  }
}

// Edge proofs with dnom 12 and hef 100: the strict reading keeps anchors max(60 · 12, 10 · 100) = 1000 mm
// away from an edge unless the group has a standard layout (three anchors in an L have none).
TEST_F(LocalPlausibilityTR029After, StrictEdgeConditionWithinTheLargerOfSixtyDiametersAndTenDepths) {
  FResult.FHefOptimiert.SetValueAndUnit(150, foundation::lu_mm, true);
  Anchors({{200, 0}, {200, 200}, {300, 0}});
  Calculated(0, {1200, 1000});
  EXPECT_EQ(After(), std::vector<P>{P::ptStrictEdgeCondition});
  Calculated(0, {1200, 1001});
  EXPECT_EQ(After(), std::vector<P>{});
  Calculated(0);  // no edge proof: nothing to say
  EXPECT_EQ(After(), std::vector<P>{});
  Calculated(0, {500});
  FParameter.FGeometry.FAnchorGroup.FLayout = catalogue::TAnchorGroupLayout::agl_2;
  EXPECT_EQ(After(), std::vector<P>{});
}

// The splitting area of the anchor nearest to the edge x = 0 in a member h = 300 at hef = 100:
// anchors (100, 0) and (100, 150) give c = 100 and s = 150, so A = (3 · 100 + min(300, 150)) ·
// (min(150, 200) + min(150, 100)) = 450 · 250 = 112500 mm².
// Against 130000 mm²: c grows in steps of 5 until (3c + 150)(min(1.5c, 200) + 100) reaches it:
// c = 115 gives 495 · 272.5 = 134887.5 (110 gave 127200); s until (300 + min(300, s)) · 250 does:
// s = 220 (520 · 250 = 130000); hef in steps of 1 until 450 · (150 + hef) does: 138.9, so 139. 3 + 14 + 39
// = 56 steps. Against 150000 mm² no depth gets there (450 · (150 + hef) peaks at hef 150 with 135000), the
// budget of 1000 steps runs out and only the short message remains. A single anchor has s = 3c = 300:
// A = 600 · 250 = 150000.
TEST_F(LocalPlausibilityTR029After, SplittingAreaWithTheDistancesThatWouldGiveIt) {
  FResult.fHefNutzerdefiniert.SetValueAndUnit(100, foundation::lu_mm, true);
  FResult.FHefOptimiert.SetValueAndUnit(100, foundation::lu_mm, true);
  Calculated(0);
  struct TCase {
    std::vector<std::pair<double, double>> FAnchors;
    double FRequired;
    std::vector<P> FExpected;
  };
  const TCase table[] = {
      {{{100, 0}, {100, 150}}, 0, {}},
      {{{100, 0}, {100, 150}}, 100000, {}},
      {{{100, 0}, {100, 150}}, 130000, {P::ptAnchorCminSminDetail}},
      {{{100, 0}, {100, 150}}, 150000, {P::ptAnchorCminSmin}},
      {{{100, 0}}, 140000, {}},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(testing::Message() << c.FAnchors.size() << " anchors, A_min " << c.FRequired);
    FParameter.FGeometry.FAnchorGroup.FPoints.Clear();
    for (auto [x, y] : c.FAnchors) FParameter.FGeometry.FAnchorGroup.FPoints.NewPoint(x, y);
    FDuebel.SetApr_req(c.FRequired);
    EXPECT_EQ(After(), c.FExpected);
  }
  Anchors({{100, 0}, {100, 150}});
  FDuebel.SetApr_req(150000);  // the calculation anchor's value, in 1000 mm², comes first
  TCalcAnchorEN_Concrete calcAnchor;
  calcAnchor.FAspmin = 130;
  FResult.SetCalcAnchor(&calcAnchor);
  ASSERT_EQ(After(), std::vector<P>{P::ptAnchorCminSminDetail});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmAnchorCminSminDetail,
                                    std::vector<std::string>{"115 mm", "220 mm", "139 mm"}));
  FResult.SetCalcAnchor(nullptr);
}

// The chosen article of length 180 mm with a 10 mm unusable end at hef 150 leaves 180 - 150 - 10 = 20 mm,
// less a 2 mm washer 18 mm; a 15 mm plate on a 4 mm stand-off needs 19 mm.
TEST_F(LocalPlausibilityTR029After, FixtureThicknessOfTheChosenArticle) {
  catalogue::TDuebelArtikel article;
  article.SetID(5);
  article.Setl(180);
  article.SetMSU(10);
  auto articles = std::make_shared<catalogue::TDuebelartikelList>();
  articles->Add(&article);
  FDuebel.SetDuebelArtikel(articles);
  FResult.SetSelectedAnchorArticleID(5);
  FResult.FHefOptimiert.SetValueAndUnit(150, foundation::lu_mm, true);
  auto& geometry = FParameter.FGeometry;
  geometry.FAnchorPlate.FIsVisible = true;
  geometry.FAnchorPlate.FThickness = 15;
  geometry.FAnchorPlate.FPoints.NewPoint(-50, -50);
  geometry.FAnchorPlate.FPoints.NewPoint(350, -50);
  geometry.FAnchorPlate.FPoints.NewPoint(350, 350);
  geometry.FAnchorPlate.FPoints.NewPoint(-50, 350);
  geometry.FAnchorGroup.FDuebelBiegung = catalogue::TDuebelBiegungType::dbtBiegung;
  geometry.FAnchorGroup.FWasherThickness = 2;
  geometry.FAnchorGroup.FMountingDistance = 4;
  ASSERT_EQ(After(), std::vector<P>{P::ptArticle_tfixmax});
  EXPECT_EQ(FResult.FPlausibilityList[0]->FText,
            PlausibilityMessageText(TPlausibilityMessage::pmArticle_tfixmax,
                                    std::vector<std::string>{"19 mm", "18 mm"}));
  geometry.FAnchorGroup.FMountingDistance = 3;
  EXPECT_EQ(After(), std::vector<P>{});
  FResult.SetSelectedAnchorArticleID(6);  // no such article: nothing to check
  geometry.FAnchorGroup.FMountingDistance = 30;
  EXPECT_EQ(After(), std::vector<P>{});
}

}  // namespace
}  // namespace core
