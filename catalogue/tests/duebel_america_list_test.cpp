#include "catalogue/duebel_america_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/ankerstange.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/siebhuelse.h"
#include "catalogue/temperaturbereich.h"
#include "test_support/anchor_builders.h"

namespace catalogue {
namespace {

using test_support::TAnchorCatalogue;
using TAmericaList = TDuebelAmericaList<TCustomDuebelAmerica>;
using TAmericaListPtr = std::shared_ptr<TAmericaList>;

std::vector<std::string> Names(const IExtendedList<TCustomDuebelAmerica>& list) {
  std::vector<std::string> names;
  for (const TCustomDuebelAmerica* d : list) names.push_back(d->Bezeichnung());
  return names;
}

// A small ACI 318 catalogue: two mechanical and four adhesive anchors in three groups.
class AmericaCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    mechanicalFamily = cat.Familie("Wedge", false);
    bondedFamily = cat.Familie("Bonded", true);
    wedges = cat.Gruppe("Wedge anchors", mechanicalFamily, 1);
    rods = cat.Gruppe("Threaded rods", bondedFamily, 2);
    reserved = cat.Gruppe("Reserved", bondedFamily, 3);
    reserved->SetIsSupervisor(true);

    w1 = Mechanical("W 3/8", wedges, TAnchorDiameterType::adFractional, "3/8", 2.5);
    w2 = Mechanical("W M10", wedges, TAnchorDiameterType::adMetric, "M10", 60);
    r1 = Adhesive("R 1/2", rods, TAnchorDiameterType::adFractional, "1/2",
                  TMaterialType::matCarbonSteel_ASTM_F_1554);
    b1 = Adhesive("B #4", rods, TAnchorDiameterType::adFractional, "#4",
                  TMaterialType::matCarbonSteel_ASTM_A_615);
    r2 = Adhesive("R M12", rods, TAnchorDiameterType::adMetric, "M12",
                  TMaterialType::matCarbonSteel_ASTM_A_193);
    s1 = Adhesive("S 5/8", reserved, TAnchorDiameterType::adFractional, "5/8",
                  TMaterialType::matCarbonSteel_ASTM_F_1554);
    w2->SetSupervisorOnly(true);

    source = std::make_shared<TAmericaList>(std::vector<TCustomDuebelAmerica*>{w1, r1, w2, b1, s1, r2});
  }

  TDuebel_ACI318_Mechanical* Mechanical(const std::string& name, TGruppe* gruppe, TAnchorDiameterType type,
                                        const std::string& diameter, double hef) {
    auto* d = cat.Aci<TDuebel_ACI318_Mechanical>(name, gruppe, ++lastId);
    d->SetDiameterType(type);
    d->SetVisible(true);
    d->Current()->SetDiameterName(diameter);
    d->Current()->Seth_ef(hef);
    return d;
  }

  TDuebel_ACI318_Adhesive* Adhesive(const std::string& name, TGruppe* gruppe, TAnchorDiameterType type,
                                    const std::string& diameter, TMaterialType material) {
    auto* d = cat.Aci<TDuebel_ACI318_Adhesive>(name, gruppe, ++lastId);
    d->SetDiameterType(type);
    d->SetMaterial(material);
    d->SetVisible(true);
    d->Current()->SetDiameterName(diameter);
    return d;
  }

  TAnchorCatalogue cat;
  std::int32_t lastId = 0;
  TFamilie* mechanicalFamily = nullptr;
  TFamilie* bondedFamily = nullptr;
  TGruppe* wedges = nullptr;
  TGruppe* rods = nullptr;
  TGruppe* reserved = nullptr;
  TDuebel_ACI318_Mechanical* w1 = nullptr;
  TDuebel_ACI318_Mechanical* w2 = nullptr;
  TDuebel_ACI318_Adhesive* r1 = nullptr;
  TDuebel_ACI318_Adhesive* b1 = nullptr;
  TDuebel_ACI318_Adhesive* r2 = nullptr;
  TDuebel_ACI318_Adhesive* s1 = nullptr;
  TAmericaListPtr source;
};

// The rebuild of the current ACI 318 list as the application core runs it: supervisor filters
// (skipped when supervisor anchors are shown), the diameter type, then mechanical anchors, adhesive
// rebars and adhesive threaded rods, appended in this order to the emptied current list.
struct ChainCase {
  const char* what;
  bool showSupervisor;
  TAnchorDiameterType diameterType;
  bool mechanical;
  bool rebar;
  bool threadedRod;
  std::vector<std::string> expected;
};

TEST_F(AmericaCatalogue, TheCoreFilterChainKeepsWhatThePositionAsksForInItsOrder) {
  const std::vector<ChainCase> cases = {
      {"fractional, all kinds",
       false,
       TAnchorDiameterType::adFractional,
       true,
       true,
       true,
       {"W 3/8", "B #4", "R 1/2"}},
      {"fractional, supervisor view",
       true,
       TAnchorDiameterType::adFractional,
       true,
       true,
       true,
       {"W 3/8", "B #4", "R 1/2", "S 5/8"}},
      {"metric, all kinds", false, TAnchorDiameterType::adMetric, true, true, true, {"R M12"}},
      {"metric, supervisor view", true, TAnchorDiameterType::adMetric, true, true, true, {"W M10", "R M12"}},
      {"fractional, mechanical only",
       false,
       TAnchorDiameterType::adFractional,
       true,
       false,
       false,
       {"W 3/8"}},
      {"fractional, rebars only", false, TAnchorDiameterType::adFractional, false, true, false, {"B #4"}},
      {"fractional, threaded rods only",
       true,
       TAnchorDiameterType::adFractional,
       false,
       false,
       true,
       {"R 1/2", "S 5/8"}},
      {"nothing asked for", false, TAnchorDiameterType::adFractional, false, false, false, {}},
  };
  const std::vector<std::string> sourceBefore = Names(*source);
  TAmericaList current;
  current.Add(w1);  // left over from the previous position
  for (const auto& c : cases) {
    TAmericaListPtr list = source;
    if (!c.showSupervisor) list = list->GetByNotSupervisorOnly()->GetDuebelByNotSupervisor();
    list = list->GetByDiameterType(c.diameterType);
    current.Clear();
    if (c.mechanical) current.AddRange(list->GetByIsMechanical(true)->Items());
    const TAmericaListPtr adhesive = list->GetByIsAdhesive(true);
    if (c.rebar) current.AddRange(adhesive->GetByIsRebar(true)->Items());
    if (c.threadedRod) current.AddRange(adhesive->GetByIsThreadedRod(true)->Items());
    EXPECT_EQ(Names(current), c.expected) << c.what;
  }
  EXPECT_EQ(Names(*source), sourceBefore) << "a query changed the list it was asked";
}

TEST_F(AmericaCatalogue, QueriesReturnNewListsInSourceOrderAndLeaveTheSourceAlone) {
  const std::vector<std::string> before = Names(*source);
  const auto visible = source->GetVisible();
  EXPECT_NE(visible.get(), source.get());
  EXPECT_EQ(Names(*visible), before);
  visible->Clear();
  EXPECT_EQ(Names(*source), before);

  const auto adhesive = source->GetByIsAdhesive(true);
  EXPECT_EQ(Names(*adhesive), (std::vector<std::string>{"R 1/2", "B #4", "S 5/8", "R M12"}));
  const auto sorted = source->SortByWVorgabe(nullptr, false);
  EXPECT_EQ(sorted->Count(), source->Count());
  EXPECT_EQ(Names(*source), before);

  TAmericaList empty;
  EXPECT_TRUE(empty.GetByIsMechanical(true)->IsEmpty());
  EXPECT_TRUE(empty.GetDurchmesser()->IsEmpty());
  EXPECT_TRUE(empty.GetGruppen()->IsEmpty());
  EXPECT_EQ(empty.GetDuebelByID(1), nullptr);
}

TEST_F(AmericaCatalogue, RelatedObjectsComeOnceInOrderOfFirstAppearance) {
  const auto gruppen = source->GetGruppen();
  ASSERT_EQ(gruppen->Count(), 3U);
  EXPECT_EQ(gruppen->GetItem(0), wedges);
  EXPECT_EQ(gruppen->GetItem(1), rods);
  EXPECT_EQ(gruppen->GetItem(2), reserved);
  const auto familien = source->GetFamilien();
  ASSERT_EQ(familien->Count(), 2U);
  EXPECT_EQ(familien->GetItem(0), mechanicalFamily);

  auto* standard = cat.Make<TDuebelKopfform>();
  standard->SetIsStandard(true);
  auto* special = cat.Make<TDuebelKopfform>();
  auto forms1 = std::make_shared<TDuebelKopfformList>();
  forms1->Add(special);
  forms1->Add(standard);
  auto forms2 = std::make_shared<TDuebelKopfformList>();
  forms2->Add(standard);
  w1->SetDuebelKopfformen(forms1);
  r1->SetDuebelKopfformen(forms2);
  EXPECT_EQ(source->GetDuebelkopfformen()->Items(), (std::vector<TDuebelKopfform*>{special, standard}));
  EXPECT_EQ(source->GetDuebelkopfformen(true)->Items(), (std::vector<TDuebelKopfform*>{standard}));
  EXPECT_EQ(Names(*source->GetDuebelByDuebelkopfform(standard)),
            (std::vector<std::string>{"W 3/8", "R 1/2"}));

  auto* moertel = cat.Make<TMoertelFamilie>();
  auto* huelse = cat.Make<TSiebhuelse>();
  r1->SetMoertelFamilie(moertel);
  b1->SetMoertelFamilie(moertel);
  b1->SetSiebhuelse(huelse);
  EXPECT_EQ(source->GetMoertelfamilien()->Items(), (std::vector<TMoertelFamilie*>{moertel}));
  EXPECT_EQ(source->GetSiebhuelsen()->Items(), (std::vector<TSiebhuelse*>{huelse}));
  EXPECT_EQ(Names(*source->GetDuebelByMoertelfamilie(moertel)), (std::vector<std::string>{"R 1/2", "B #4"}));
  EXPECT_TRUE(source->GetDuebelByMoertelfamilie(nullptr)->IsEmpty());

  EXPECT_EQ(source->GetDuebelByID(r1->ID()), r1);
  EXPECT_EQ(source->GetDuebelByID(999), nullptr);
}

TEST_F(AmericaCatalogue, SupervisorFiltersReadTheAnchorTheGroupAndTheMortarFamily) {
  auto* moertel = cat.Make<TMoertelFamilie>();
  moertel->SetIsSupervisor(true);
  r2->SetMoertelFamilie(moertel);
  EXPECT_EQ(Names(*source->GetByNotSupervisorOnly()),
            (std::vector<std::string>{"W 3/8", "R 1/2", "B #4", "S 5/8", "R M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByNotSupervisor()),
            (std::vector<std::string>{"W 3/8", "R 1/2", "W M10", "B #4"}));

  auto programmes = std::make_shared<TProgramList>(TProgramList{"Fenwa Dovetta"});
  w1->SetProgrammeignungen(programmes);
  EXPECT_EQ(Names(*source->GetDuebelByProgrammeignung("Fenwa Dovetta")), (std::vector<std::string>{"W 3/8"}));
  EXPECT_TRUE(source->GetDuebelByProgrammeignung("fenwa dovetta")->IsEmpty());  // exact text
}

TEST_F(AmericaCatalogue, DiameterListsReadTheCurrentOrTheAskedRecord) {
  // Natural order of the designations: digits compare as numbers, "#" (0x23) before "1".
  EXPECT_EQ(source->GetDurchmesser()->Items(),
            (std::vector<std::string>{"#4", "1/2", "3/8", "5/8", "M10", "M12"}));
  r2->Current()->SetDiameterName("M10");
  EXPECT_EQ(source->GetDurchmesser()->Count(), 5) << "each designation once";

  EXPECT_EQ(Names(*source->GetDuebelByDurchmesserList({"3/8", "#4"})),
            (std::vector<std::string>{"W 3/8", "B #4"}));
  EXPECT_EQ(source->GetDuebelByDurchmesserList({"nothing", "0"})->Count(), source->Count());
  EXPECT_TRUE(source->GetDuebelByDurchmesserList({})->IsEmpty());

  w1->Imperial()->SetDiameterName("3/8\"");
  w1->Metric()->SetDiameterName("M10 metric");
  EXPECT_EQ(Names(*source->GetDuebelByDurchmesserList({"3/8\""}, TEinheitenType::et4)),
            (std::vector<std::string>{"W 3/8"}));
  for (auto unit : {TEinheitenType::et1, TEinheitenType::et2, TEinheitenType::et3})
    EXPECT_EQ(Names(*source->GetDuebelByDurchmesserList({"M10 metric"}, unit)),
              (std::vector<std::string>{"W 3/8"}));
  EXPECT_TRUE(source->GetDuebelByDurchmesserList({"3/8\""}, TEinheitenType::et1)->IsEmpty());
}

TEST_F(AmericaCatalogue, MaterialStrengthAndConnectionFilters) {
  b1->SetFestigkeitsklasse(TFestigkeitsklasseType::fktGrade60);
  r1->SetFestigkeitsklasse(TFestigkeitsklasseType::fktGradeB7);
  // fktNone passes every strength-class filter, even an empty one.
  EXPECT_EQ(Names(*source->GetDuebelByFestigkeitsklasse({})),
            (std::vector<std::string>{"W 3/8", "W M10", "S 5/8", "R M12"}));
  EXPECT_EQ(source->GetDuebelByFestigkeitsklasse({TFestigkeitsklasseType::fktGrade60})->Count(), 5U);

  EXPECT_EQ(Names(*source->GetDuebelByVerbindungType(TVerbindungType::vtBewehrung)),
            (std::vector<std::string>{"B #4"}));
  EXPECT_EQ(Names(*source->GetDuebelByVerbindungType(TVerbindungType::vtGewinde)),
            Names(*source->GetDuebelByVerbindungType(TVerbindungType::vtNone)));
  EXPECT_EQ(source->GetDuebelByVerbindungType(TVerbindungType::vtNone)->Count(), 5U);

  EXPECT_EQ(Names(*source->GetDuebelByMaterial({TMaterialType::matCarbonSteel_ASTM_F_1554})),
            (std::vector<std::string>{"R 1/2", "S 5/8"}));
  EXPECT_EQ(Names(*source->GetDuebelByMontagetyp({TMontageType::mtMechanisch})),
            (std::vector<std::string>{"W 3/8", "W M10"}));
  EXPECT_EQ(source->GetDuebelByMontagetyp({TMontageType::mtMechanisch, TMontageType::mtVerbund})->Count(),
            6U);
  EXPECT_EQ(source->GetDuebelByVerfahren({TVerfahrenSelect::veACI318})->Count(), 6U);
  EXPECT_TRUE(source->GetDuebelByVerfahren({TVerfahrenSelect::veTR029})->IsEmpty());
}

TEST_F(AmericaCatalogue, ConcreteStateAndTypeFollowTheApprovals) {
  w1->SetAllowedInCrackedConcrete(true);
  r1->SetAllowedInUncrackedConcrete(true);
  b1->SetAllowedInSandLightweightConcrete(true);
  EXPECT_EQ(Names(*source->GetDuebelByBetonType(TBetonType::btGerissen)),
            (std::vector<std::string>{"W 3/8"}));
  EXPECT_EQ(Names(*source->GetDuebelByBetonType(TBetonType::btUngerissen)),
            (std::vector<std::string>{"R 1/2"}));
  EXPECT_EQ(Names(*source->GetDuebelByConcreteType(TACI_ConcreteType::Normalbeton)),
            (std::vector<std::string>{"W 3/8", "R 1/2"}));
  EXPECT_EQ(Names(*source->GetDuebelByConcreteType(TACI_ConcreteType::All_lightweightConcrete)),
            (std::vector<std::string>{"B #4"}));
}

TEST_F(AmericaCatalogue, TemperatureFilterKeepsMechanicalAnchorsAndCoveredAdhesiveOnes) {
  TTemperaturbereichACI318 range;
  range.SetKurzzeitTemperatur(80);
  range.SetLangzeitTemperatur(50);
  r1->Current()->Temperaturbereiche().Add(&range);
  // 80 °C is covered by r1's range; no other adhesive anchor has a range; wedges always pass.
  EXPECT_EQ(Names(*source->GetDuebelByMaxShortTimeTemperature(80)),
            (std::vector<std::string>{"W 3/8", "R 1/2", "W M10"}));
  EXPECT_EQ(Names(*source->GetDuebelByMaxShortTimeTemperature(81)),
            (std::vector<std::string>{"W 3/8", "W M10"}));
}

TEST_F(AmericaCatalogue, DrillHoleConditionChecksPhiAndKappaOrWaterFilledApproval) {
  r1->SetPhi_dry_ci(0.65);
  r1->Setkappa_dry_ci(1.0);
  b1->SetPhi_wf_pi(0.45);
  b1->Setkappa_wf_pi(0.0);  // φ without κ is no approval
  r2->SetPhi_wf_pi(0.45);
  r2->Setkappa_wf_pi(0.8);
  w2->SetWassergefuelltesBohrloch(true);

  EXPECT_EQ(
      Names(*source->GetDuebelByBohrlochType({TBohrlochType::bltTrocken}, TACI_Inspection::inContinuous)),
      (std::vector<std::string>{"W 3/8", "R 1/2", "W M10"}));
  // Water-filled holes: mechanical anchors need the approval, adhesive ones φ and κ of the condition.
  EXPECT_EQ(Names(*source->GetDuebelByBohrlochType({TBohrlochType::bltWassergefuellt},
                                                   TACI_Inspection::inPeriodic)),
            (std::vector<std::string>{"W M10", "R M12"}));
  // The first hole condition in declaration order decides for adhesive anchors.
  EXPECT_EQ(
      Names(*source->GetDuebelByBohrlochType({TBohrlochType::bltWassergefuellt, TBohrlochType::bltTrocken},
                                             TACI_Inspection::inContinuous)),
      (std::vector<std::string>{"R 1/2", "W M10"}));
}

TEST_F(AmericaCatalogue, DepthFilterReadsHefOfMechanicalAndHefMinOfAdhesiveAnchors) {
  r1->Current()->Seth_ef_min(2.5);
  EXPECT_EQ(Names(*source->GetDuebelByHef(2.5)), (std::vector<std::string>{"W 3/8", "R 1/2"}));
  EXPECT_EQ(Names(*source->GetDuebelByHef(2.5 * (1 + 1e-13))), (std::vector<std::string>{"W 3/8", "R 1/2"}));
  EXPECT_EQ(Names(*source->GetDuebelByHef(0)), (std::vector<std::string>{"B #4", "S 5/8", "R M12"}));
}

TEST_F(AmericaCatalogue, ProductRangeFiltersReadFamilyMortarAndFirstRod) {
  auto* us = cat.Palette("US");
  auto* ca = cat.Palette("CA");
  mechanicalFamily->AddProduktpalette(us, 2, true);
  bondedFamily->AddProduktpalette(us, 1, false);
  bondedFamily->AddProduktpalette(ca, 1, true);
  auto* moertel = cat.Make<TMoertelFamilie>();
  moertel->AddProduktpalette(ca, 1, true);
  r1->SetMoertelFamilie(moertel);

  EXPECT_EQ(Names(*source->GetDuebelByProduktpalette(us)),
            (std::vector<std::string>{"W 3/8", "W M10", "B #4", "S 5/8", "R M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByProduktpalette(ca)),
            (std::vector<std::string>{"R 1/2", "B #4", "S 5/8", "R M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByUseForAutoCalculation(us)),
            (std::vector<std::string>{"W 3/8", "W M10"}));
  EXPECT_EQ(source->GetDuebelByUseForAutoCalculation(ca)->Count(), 4U);

  // Rods: only the first rod decides; an empty range list does not match here.
  auto* withRange = cat.Make<TAnkerstange>();
  withRange->Produktpaletten()->Add(us);
  auto* emptyRange = cat.Make<TAnkerstange>();
  auto rodsOfR1 = std::make_shared<TAnkerstangeList>();
  rodsOfR1->Add(withRange);
  rodsOfR1->Add(emptyRange);
  auto rodsOfB1 = std::make_shared<TAnkerstangeList>();
  rodsOfB1->Add(emptyRange);
  rodsOfB1->Add(withRange);
  r1->SetAnkerstangen(rodsOfR1);
  b1->SetAnkerstangen(rodsOfB1);
  r2->SetAnkerstangen(std::make_shared<TAnkerstangeList>());
  EXPECT_EQ(Names(*source->GetDuebelByAnkerstangenProduktpalette(us)),
            (std::vector<std::string>{"W 3/8", "R 1/2", "W M10", "S 5/8", "R M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByAnkerstangenProduktpalette(ca)),
            (std::vector<std::string>{"W 3/8", "W M10", "S 5/8", "R M12"}));
}

TEST_F(AmericaCatalogue, SortByFamilySortorderOrdersByPositionAndLeavesUnknownRangesAlone) {
  auto* us = cat.Palette("US");
  mechanicalFamily->AddProduktpalette(us, 2, true);
  bondedFamily->AddProduktpalette(us, 1, true);
  const auto ascending = source->SortByFamilySortorder(us, true);
  EXPECT_EQ(Names(*ascending),
            (std::vector<std::string>{"R 1/2", "B #4", "S 5/8", "R M12", "W 3/8", "W M10"}));
  const auto descending = source->SortByFamilySortorder(us, false);
  EXPECT_EQ(Names(*descending),
            (std::vector<std::string>{"W 3/8", "W M10", "R 1/2", "B #4", "S 5/8", "R M12"}));
  // No family has a position for this range: every pair compares equal, the anchors all stay.
  auto* other = cat.Palette("other");
  EXPECT_EQ(source->SortByFamilySortorder(other, true)->Count(), source->Count());
}

TEST_F(AmericaCatalogue, SortByWVorgabeComparesDiameterFamilyMortarMaterialAndStrength) {
  auto* us = cat.Palette("US");
  bondedFamily->AddProduktpalette(us, 1, true);
  mechanicalFamily->AddProduktpalette(us, 1, true);
  // Keys: d first; on equal d the family positions (equal here), then the material text
  // (all ASTM materials are outside the ranking, so equal), then the strength-class ordinal.
  w1->Current()->Setd(0.375);
  r1->Current()->Setd(0.5);
  b1->Current()->Setd(0.5);
  s1->Current()->Setd(0.625);
  w2->Current()->Setd(10);
  r2->Current()->Setd(12);
  r1->SetFestigkeitsklasse(TFestigkeitsklasseType::fktGradeB7);  // ordinal 20
  b1->SetFestigkeitsklasse(TFestigkeitsklasseType::fktGrade60);  // ordinal 23
  TAmericaList list(std::vector<TCustomDuebelAmerica*>{r2, b1, s1, w2, r1, w1});
  EXPECT_EQ(Names(*list.SortByWVorgabe(us, true)),
            (std::vector<std::string>{"W 3/8", "R 1/2", "B #4", "S 5/8", "W M10", "R M12"}));
  EXPECT_EQ(Names(*list.SortByWVorgabe(us, false)),
            (std::vector<std::string>{"R M12", "W M10", "S 5/8", "B #4", "R 1/2", "W 3/8"}));
}

}  // namespace
}  // namespace catalogue
