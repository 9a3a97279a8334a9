#include "calc_forces/freie_duebel_calc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc_forces/calc_forces.h"
#include "calc_forces/tests/forces_fixture.h"
#include "calc_forces/tests/plate_equilibrium.h"

namespace calc_forces {
namespace {

using core::TSchnittkraefte;
using TType = catalogue::TDuebelPlausibilityType;
using test::AddKombi;
using test::MakeParameter2x2;

constexpr double cKern = 16.0;  // mm

const TSchnittkraefte& DefaultSet(const core::TLastKombination& k) {
  return *k.FLastfallResultList[0]->FSchnittkraftList[0];
}

// Runs the forces of one position over the combinations of r and checks the plate's equilibrium.
bool RunForces(const core::TCalcParameterForces& p, core::TDuebelResult& r, double aKern = cKern) {
  core::TCalcDuebelForces anchor;
  anchor.FCoreDiameter = aKern;
  TCalcForces forces;
  return forces.Calc(p, anchor, r);
}

TEST(TFreieDuebelCalc, SharesACentricTensionAsNOverN) {
  // N = 40 kN at the group's centre: 40 / 4 = 10 kN per anchor, no compression zone.
  auto p = MakeParameter2x2();
  core::TDuebelResult r;
  AddKombi(r, 1, 40, 0, 0, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const TSchnittkraefte& set = DefaultSet(*r.FLastkombinationen[0]);
  ASSERT_EQ(set.Count(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(set[i]->FN, 10.0, 1e-9);
    EXPECT_NEAR(set[i]->FN_sus, 10.0, 1e-9);
    EXPECT_EQ(set[i]->FDuebelIndex, static_cast<int>(i) + 1);
  }
  EXPECT_FALSE(set.FHasSchwerpunktDruck);
  EXPECT_TRUE(set.FHasSchwerpunktZug);
  EXPECT_EQ(set.FSKType.FEdgeIndex, -1);
  EXPECT_TRUE(std::isinf(set.FNulllinienPunkt1.x));  // the whole plate in tension
}

TEST(TFreieDuebelCalc, KeepsEquilibriumOnEverySolvedCombination) {
  const double loads[][6] = {
      {10, 0, 0, 0, 2, -1.5}, {-20, 0, 0, 0, 3, 2.5}, {0, 0, 0, 0, 1, 1}, {30, 0, 0, 0, -0.5, 0.8}};
  for (const auto& l : loads) {
    auto p = MakeParameter2x2();
    core::TDuebelResult r;
    AddKombi(r, 1, l[0], l[1], l[2], l[3], l[4], l[5]);
    TFreieDuebelCalc calc;
    calc.InitPosition(*p, cKern);
    calc.CalcSchnittkraefte(*r.FLastkombinationen[0]);
    ASSERT_FALSE(calc.HasPlausibilities());
    test::ExpectEquilibrium(calc.AP());  // the sustained solve, equal to the design one here
    // The concrete force written is N less the anchor forces, in kN.
    const TSchnittkraefte& set = DefaultSet(*r.FLastkombinationen[0]);
    double anchors = 0;
    for (const auto& s : set) anchors += s->FN;
    EXPECT_NEAR(set.FBetonKraft, l[0] - anchors, 1e-9);
  }
}

TEST(TFreieDuebelCalc, WritesImperialResultsInTheDocumentsUnits) {
  // The same position in inches and lbf: forces in lbf, coordinates in in, the concrete stress in psi
  // and the concrete force in lbf (1 N/mm² = 145.0377 psi, 1 kN = 224.8089 lbf).
  const double lbfPerKN = 1.0 / 0.0044482216152605;
  auto metric = MakeParameter2x2();
  auto imperial = MakeParameter2x2(1.0 / 25.4);
  imperial->FUnitSystem = catalogue::TUnitSystem::usImperial;
  core::TDuebelResult rm, ri;
  AddKombi(rm, 1, -100, 0, 0, 0, 1.0, 0);
  AddKombi(ri, 1, -100 * lbfPerKN, 0, 0, 0, 1.0 * lbfPerKN * 1000 / 25.4, 0);
  ASSERT_TRUE(RunForces(*metric, rm));
  ASSERT_TRUE(RunForces(*imperial, ri, cKern / 25.4));
  const TSchnittkraefte& m = DefaultSet(*rm.FLastkombinationen[0]);
  const TSchnittkraefte& i = DefaultSet(*ri.FLastkombinationen[0]);
  EXPECT_LT(m.FSigmaB, 0.0);
  EXPECT_NEAR(i.FSigmaB, m.FSigmaB * 145.0377, 1e-4 * std::fabs(i.FSigmaB));
  EXPECT_NEAR(i.FBetonKraft, m.FBetonKraft * lbfPerKN, 1e-6 * std::fabs(i.FBetonKraft));
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(i[k]->FN, m[k]->FN * lbfPerKN, 1e-6 * std::fabs(i[k]->FN) + 1e-9);
    EXPECT_NEAR(i[k]->Fx, m[k]->Fx / 25.4, 1e-9);
  }
  EXPECT_NEAR(i.FSchwerpunktDruck.y, m.FSchwerpunktDruck.y / 25.4, 1e-6);
}

TEST(TFreieDuebelCalc, ProfileTurnedBy90DegreesSwapsTheMoments) {
  // My' = cos·My − sin·Mz, Mz' = sin·My + cos·Mz: at 90° a moment My acts as Mz and Mz as −My.
  struct TCase {
    double My, Mz, MyRef, MzRef;
  };
  for (const TCase c : {TCase{2.0, 0.0, 0.0, 2.0}, TCase{0.0, 2.0, -2.0, 0.0}}) {
    auto turned = MakeParameter2x2();
    turned->FProfile.FAngle = 90;
    auto plain = MakeParameter2x2();
    core::TDuebelResult rt, rp;
    AddKombi(rt, 1, 5, 0, 0, 0, c.My, c.Mz);
    AddKombi(rp, 1, 5, 0, 0, 0, c.MyRef, c.MzRef);
    ASSERT_TRUE(RunForces(*turned, rt));
    ASSERT_TRUE(RunForces(*plain, rp));
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(DefaultSet(*rt.FLastkombinationen[0])[k]->FN, DefaultSet(*rp.FLastkombinationen[0])[k]->FN,
                  1e-9);
    }
  }
}

TEST(TFreieDuebelCalc, SharesTorsionByTheDistanceToTheTorsionCentre) {
  // 2 × 2 at (±75, ±75) mm, Mx = 1 kNm: polar moment Σr² = 4·(75² + 75²) = 45000 mm², every anchor at
  // r = 106.066 mm takes 1000·106.066 / 45000 = 2.357 kN = M / (4r), at right angles to its radius:
  // Vy = −t·y, Vz = t·x with t = 1000 / 45000 = 0.02222 kN/mm.
  auto p = MakeParameter2x2();
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, 0, 1.0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const double t = 1000.0 / 45000.0;
  for (const auto& s : DefaultSet(*r.FLastkombinationen[0])) {
    EXPECT_NEAR(s->FVyiMx, -t * s->Fy, 1e-12);
    EXPECT_NEAR(s->FVziMx, t * s->Fx, 1e-12);
    EXPECT_NEAR(s->V(), 1000.0 / (4.0 * std::hypot(75.0, 75.0)), 1e-9);
  }
}

TEST(TFreieDuebelCalc, SharesAnEccentricShearEquallyPlusItsTorsion) {
  // Vz = 10 kN at x = 50 mm: 10/4 = 2.5 kN each plus the torsion 10·50 = 500 kN·mm shared as
  // 500·x / 45000 = ±0.8333 kN: 3.3333 kN on the right, 1.6667 kN on the left; Vy = 12 kN: 3 kN each,
  // and its torsion share in y is 0 since the load point lies on the centre's y.
  auto p = MakeParameter2x2();
  p->FGeometry.FAnchorPlate.FLastangriffspunkt = core::TCalcParameterPoint2D(50, 0);
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 12, 10, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  for (const auto& s : DefaultSet(*r.FLastkombinationen[0])) {
    EXPECT_NEAR(s->Vz(), s->Fx > 0 ? 3.0 + 1.0 / 3.0 : 1.0 + 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(s->FVyiVy, 3.0, 1e-12);
    EXPECT_NEAR(s->FVyiEx, -500.0 / 45000.0 * s->Fy, 1e-12);
  }
}

TEST(TFreieDuebelCalc, SlottedHoleReleasesItsDirectionOnlyWithTheAnnularGap) {
  // Anchor 1 in a hole slotted along x: with the annular gap considered it takes no shear along x, the
  // other three share Vy = 12 kN as 4 kN each; without it every anchor takes 3 kN.
  for (const bool ringspalt : {true, false}) {
    auto p = MakeParameter2x2();
    p->FGeometry.FAnchorGroup.FPoints[0]->FIsSlottedHole = true;
    p->FGeometry.FAnchorGroup.FPoints[0]->FHoleAngle = 0;
    p->FGeometry.FAnchorGroup.FRingspalt = ringspalt;
    p->FBemessungsmethode = catalogue::TBemessungsmethodeType::Li;
    core::TDuebelResult r;
    AddKombi(r, 1, 0, 12, 0, 0, 0, 0);
    ASSERT_TRUE(RunForces(*p, r));
    const TSchnittkraefte& set = DefaultSet(*r.FLastkombinationen[0]);
    EXPECT_NEAR(set[0]->FVyiVy, ringspalt ? 0.0 : 3.0, 1e-12);
    for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(set[k]->FVyiVy, ringspalt ? 4.0 : 3.0, 1e-12);
    double sumVy = 0;  // the torsion of the shifted centre still sums to zero
    for (const auto& s : set) sumVy += s->Vy();
    EXPECT_NEAR(sumVy, 12.0, 1e-9);
  }
}

// The program's own parameters: the default design method and the annular gap considered.
void AsTheProgramWritesIt(core::TCalcParameterForces& p) {
  p.FBemessungsmethode = catalogue::TBemessungsmethodeType::Default;
  p.FGeometry.FAnchorGroup.FRingspalt = true;
}

void Slot(core::TCalcParameterForces& p, std::size_t aAnchor, double aAngle) {
  p.FGeometry.FAnchorGroup.FPoints[aAnchor]->FIsSlottedHole = true;
  p.FGeometry.FAnchorGroup.FPoints[aAnchor]->FHoleAngle = aAngle;
}

TEST(TFreieDuebelCalc, APairSharesTheShearOnlyOverTheAnchorsItsSlotsLetBear) {
  // Two anchors at x = ±75 mm, y = 0, the shear at the centre; anchor 1 in a hole slotted along x.
  //   Vy = 10 kN along the slot: anchor 1 slides, anchor 2 takes all 10 kN (not 10 / 2 = 5). Its torsion
  //     centre is (mean x of the Vz anchors, mean y of the Vy anchors) = (0, 0), the load point itself,
  //     so no eccentricity torsion arises.
  //   Vz = 10 kN across the slot: both anchors bear, 10 / 2 = 5 kN each, as without the slot.
  const struct {
    double Vy, Vz;
    double Anchor1, Anchor2;  // kN
  } cases[] = {{10, 0, 0.0, 10.0}, {0, 10, 5.0, 5.0}, {-10, 0, 0.0, -10.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Vy);
    core::TCalcParameterForces p;
    p.FGeometry.FAnchorGroup.FPoints.NewPoint(-75, 0);
    p.FGeometry.FAnchorGroup.FPoints.NewPoint(75, 0);
    for (const auto& [x, y] : {std::pair{-150.0, -50.0}, {150.0, -50.0}, {150.0, 50.0}, {-150.0, 50.0}})
      p.FGeometry.FAnchorPlate.FPoints.NewPoint(x, y);
    p.FEs = 210000.0;
    p.FEcm = 30000.0;
    AsTheProgramWritesIt(p);
    Slot(p, 0, 0);
    core::TDuebelResult r;
    AddKombi(r, 1, 0, c.Vy, c.Vz, 0, 0, 0);
    ASSERT_TRUE(RunForces(p, r));
    const TSchnittkraefte& set = DefaultSet(*r.FLastkombinationen[0]);
    EXPECT_NEAR(c.Vy != 0 ? set[0]->Vy() : set[0]->Vz(), c.Anchor1, 1e-12);
    EXPECT_NEAR(c.Vy != 0 ? set[1]->Vy() : set[1]->Vz(), c.Anchor2, 1e-12);
    EXPECT_NEAR(set[0]->Vy() + set[0]->Vz() + set[1]->Vy() + set[1]->Vz(), c.Vy + c.Vz, 1e-12);
  }
}

TEST(TFreieDuebelCalc, TheBackRowTakesTheShearWhenTheFrontPairIsSlottedTowardsTheEdge) {
  // 2 × 2 at (±75, ±75) mm, edge along x at y = −200 mm (outward normal (0, −1)), Vz = −12 kN towards
  // it. The front pair (anchors 1 and 2, y = −75, 125 mm from the edge) sits in holes slotted along y:
  // they take no Vz. The back pair (anchors 3 and 4, y = +75, 275 mm away) takes 12 / 2 = 6 kN each (not
  // 12 / 4 = 3 kN); torsion centre (0, 0) = the load point, so no torsion. Towards the edge
  // VsenkRand = n·V = (−1)·(−6) = 6 kN for the back pair, 0 for the front pair, which bears nothing.
  auto p = MakeParameter2x2();
  test::AddBottomEdge(*p, -200);
  AsTheProgramWritesIt(*p);
  Slot(*p, 0, 90);
  Slot(*p, 1, 90);
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, -12, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const auto& sets = r.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList;
  ASSERT_EQ(sets.Count(), 2u);
  const TSchnittkraefte& def = *sets[0];
  const TSchnittkraefte& edge = *sets[1];
  EXPECT_EQ(edge.FSKType.FSKNachweisType, core::TSKNachweisType::skEdge);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const bool front = k < 2;
    EXPECT_NEAR(def[k]->Vz(), front ? 0.0 : -6.0, 1e-12);
    EXPECT_NEAR(def[k]->Vy(), 0.0, 1e-12);
    EXPECT_NEAR(edge[k]->FVsenkRand, front ? 0.0 : 6.0, 1e-12);
    EXPECT_EQ(edge[k]->FVollTragfaehig, !front);
    EXPECT_EQ(edge[k]->FIsSlottedHoleVertical, front);
    EXPECT_NEAR(edge[k]->FAbstandRand, front ? 125.0 : 275.0, 1e-9);
  }
}

TEST(TFreieDuebelCalc, AShearNoAnchorCanTakeIsRefusedNamingTheSlotsAndTheDirection) {
  // Every anchor of the 2 × 2 group slotted along x (angle 0, the direction of Vy) or along y (90, the
  // direction of Vz): nothing takes the shear along the slots, so combination 1 cannot be distributed,
  // and the entry says that the slots are why and which direction no anchor can take ("y" for Vy, "z"
  // for Vz, the window's axes); the shear across the slots (combination 2) is shared, 8 / 4 = 2 kN
  // each. The screw-anchor distribution refuses it alike, without trying its subsets in vain.
  const struct {
    double Angle;
    bool SchraubAnker;
    const char* Axis;
  } cases[] = {{0, false, "y"}, {90, false, "z"}, {0, true, "y"}, {90, true, "z"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Axis + std::string(c.SchraubAnker ? " screw anchor" : ""));
    auto p = MakeParameter2x2();
    AsTheProgramWritesIt(*p);
    p->FAbweichungQuerkraftUnguenstigsteDuebel = c.SchraubAnker;
    for (std::size_t k = 0; k < 4; ++k) Slot(*p, k, c.Angle);
    const bool alongY = c.Angle == 0;
    core::TDuebelResult r;
    AddKombi(r, 1, 0, alongY ? 8 : 0, alongY ? 0 : 8, 0, 0, 0);
    AddKombi(r, 2, 0, alongY ? 0 : 8, alongY ? 8 : 0, 0, 0, 0);
    EXPECT_FALSE(RunForces(*p, r));
    ASSERT_EQ(r.FPlausibilityList.Count(), 1u);
    const core::TDuebelPlausibilityItem& item = *r.FPlausibilityList[0];
    EXPECT_EQ(item.FType, TType::ptCalcSchnittkraftQuer);
    EXPECT_EQ(item.FSeverity, core::TSeverityType::Error);
    EXPECT_EQ(item.FText,
              std::string("The internal anchor forces cannot be calculated for the shear load: every "
                          "anchor sits in a hole slotted along ") +
                  c.Axis + ", so no anchor can take the shear along " + c.Axis + ".");
    ASSERT_EQ(item.FValues.size(), 2u);
    EXPECT_EQ(item.FValues[0].FValue, 1.0);  // combination 1 only
    EXPECT_EQ(item.FValues[1], core::TPlausibilityValue::Text(c.Axis));
    for (const auto& s : DefaultSet(*r.FLastkombinationen[0])) EXPECT_EQ(s->V(), 0.0);
    if (c.SchraubAnker) continue;  // which anchors take combination 2 is the subsets' matter
    for (const auto& s : DefaultSet(*r.FLastkombinationen[1])) EXPECT_NEAR(s->V(), 2.0, 1e-12);
  }
}

TEST(TFreieDuebelCalc, FrontRowTakesTheShearTowardsAnEdge) {
  // Edge along x at y = −200 mm (outward normal (0, −1)); with the annular gap the two anchors at
  // y = −75 (125 mm away) form the front row and take Vz = −10 kN alone: 5 kN each towards the edge.
  auto p = MakeParameter2x2();
  test::AddBottomEdge(*p, -200);
  p->FGeometry.FAnchorGroup.FRingspalt = true;
  p->FBemessungsmethode = catalogue::TBemessungsmethodeType::Li;
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, -10, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const auto& sets = r.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList;
  ASSERT_EQ(sets.Count(), 2u);
  const TSchnittkraefte& edge = *sets[1];
  EXPECT_EQ(edge.FSKType.FSKNachweisType, core::TSKNachweisType::skEdge);
  EXPECT_EQ(edge.FSKType.FEdgeIndex, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    const bool front = k < 2;
    EXPECT_EQ(edge[k]->FVollTragfaehig, front) << k;
    EXPECT_NEAR(edge[k]->FVsenkRand, front ? 5.0 : 0.0, 1e-12) << k;
    EXPECT_NEAR(edge[k]->FAbstandRand, front ? 125.0 : 275.0, 1e-9);
    EXPECT_NEAR(edge[k]->FAbstandP1, edge[k]->Fx + 1000.0, 1e-9);
  }
}

TEST(TFreieDuebelCalc, ScrewAnchorModeStoresEveryFittingPair) {
  // Shear off the centre, no torsion: no single anchor carries it (no polar moment against the
  // eccentricity), every one of the 4·3/2 = 6 pairs does.
  auto p = MakeParameter2x2();
  p->FAbweichungQuerkraftUnguenstigsteDuebel = true;
  p->FGeometry.FAnchorPlate.FLastangriffspunkt = core::TCalcParameterPoint2D(10, 13);
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 5, 3, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const auto& results = r.FLastkombinationen[0]->FLastfallResultList;
  ASSERT_EQ(results.Count(), 6u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(results[k]->FKombinationsindex, static_cast<int>(k) + 1);
}

TEST(TFreieDuebelCalc, ScrewAnchorModeStopsAtTheSubsetLimit) {
  // Sixteen anchors in a row along x, in holes slotted along y (Vz = 0, so the slots release nothing),
  // the load point 13 mm off the row: no subset can take the torsion of Vy about its centre (their
  // polar moment is 0), so without a bound all 2^16 subsets would be tried; the search stops after the
  // limit and says so. (A row all slotted along the shear is refused before any search: the slots are
  // the reason.)
  auto p = MakeParameter2x2();
  p->FAbweichungQuerkraftUnguenstigsteDuebel = true;
  p->FGeometry.FAnchorGroup.FPoints.Clear();
  for (int i = 0; i < 16; ++i) p->FGeometry.FAnchorGroup.FPoints.NewPoint(-75 + 10 * i, 0, true, 90);
  p->FGeometry.FAnchorPlate.FLastangriffspunkt = core::TCalcParameterPoint2D(0, 13);
  core::TDuebelResult r;
  AddKombi(r, 3, 0, 5, 0, 0, 0, 0);
  TFreieDuebelCalc calc;
  calc.InitPosition(*p, cKern);
  calc.CalcSchnittkraefte(*r.FLastkombinationen[0]);
  EXPECT_TRUE(calc.SchraubAnkerLimitReached());
  EXPECT_TRUE(calc.HasPlausibilities(TType::ptCalcSchnittkraftQuer));
  EXPECT_EQ(calc.FailedCombinations(TType::ptCalcSchnittkraftQuer), std::vector<std::int32_t>{3});
  EXPECT_EQ(r.FLastkombinationen[0]->FLastfallResultList.Count(), 1u);  // the default set alone
}

TEST(TFreieDuebelCalc, StandOffAnchorsCarryTheWholeMoment) {
  // No bearing plate: My = 1 kNm = 100 kN·cm over the lever 15 cm between the rows, two anchors per
  // row: ±100 / (2·15) = ±3.333 kN.
  auto p = MakeParameter2x2();
  p->FGeometry.FAnchorGroup.FDuebelBiegung = catalogue::TDuebelBiegungType::dbtAbstandMitKlemmung;
  p->FDuebelCanDruck = true;
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, 0, 0, 1.0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  for (const auto& s : DefaultSet(*r.FLastkombinationen[0]))
    EXPECT_NEAR(s->FN, s->Fy > 0 ? 10.0 / 3 : -10.0 / 3, 1e-9);
}

TEST(TFreieDuebelCalc, ShearLeverArmBendsThePlate) {
  // Plate height 100 mm: lever arm 0.05 m; Vz = 10 kN alone gives My' = −0.05·10 = −0.5 kNm, tension in
  // the lower row and nothing in the upper one.
  auto p = MakeParameter2x2();
  p->FGeometry.FAnchorPlate.FHeight = 100;
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, 10, 0, 0, 0);
  TFreieDuebelCalc calc;
  calc.InitPosition(*p, cKern);
  calc.CalcSchnittkraefte(*r.FLastkombinationen[0]);
  ASSERT_FALSE(calc.HasPlausibilities());
  EXPECT_NEAR(calc.AP().My(), -0.5, 1e-12);
  test::ExpectEquilibrium(calc.AP());
  for (const auto& s : DefaultSet(*r.FLastkombinationen[0])) {
    if (s->Fy < 0) {
      EXPECT_GT(s->FN, 0.0);
    } else {
      EXPECT_EQ(s->FN, 0.0);
    }
  }
}

TEST(TFreieDuebelCalc, ObliqueEdgeKeepsTheDefaultDistribution) {
  auto p = MakeParameter2x2();
  core::TCalcParameterMember& m = p->FGeometry.FMember;
  for (const auto& [x, y] : {std::pair{-1000.0, -1000.0}, {1000.0, -800.0}, {0.0, 1000.0}})
    m.FPoints.NewPoint(x, y);
  m.FEdges.New(0, 1, false);
  m.FEdges.New(1, 2, true);
  m.FEdges.New(2, 0, true);
  p->FGeometry.FAnchorGroup.FRingspalt = true;
  p->FBemessungsmethode = catalogue::TBemessungsmethodeType::Li;
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, -8, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const auto& sets = r.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList;
  ASSERT_EQ(sets.Count(), 2u);
  for (const auto& s : *sets[1]) {
    EXPECT_TRUE(s->FVollTragfaehig);
    EXPECT_FALSE(s->FIsSlottedHoleVertical);
    EXPECT_FALSE(s->FIsSlottedHoleParallel);
    EXPECT_NEAR(s->FVziVz, -2.0, 1e-12);  // −8 / 4, as in the default set
  }
}

TEST(TFreieDuebelCalc, ScrewAnchorModeWithoutShearKeepsTheDefaultSetOnly) {
  auto p = MakeParameter2x2();
  p->FAbweichungQuerkraftUnguenstigsteDuebel = true;
  test::AddBottomEdge(*p, -200);
  core::TDuebelResult r;
  AddKombi(r, 1, 10, 0, 0, 0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  ASSERT_EQ(r.FLastkombinationen[0]->FLastfallResultList.Count(), 1u);
  EXPECT_EQ(r.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList.Count(), 1u);
}

TEST(TFreieDuebelCalc, NearEdgeTorsionIsCarriedByTheFrontPairAsACouple) {
  // Mx = 1 kNm, edge along x at y = −200, the front pair at x = ±75: the share towards the edge is
  // x = Mx·FIPz/FIP = 0.5 kNm, carried as a couple over 150 mm: ±500 / 150 = ±3.333 kN perpendicular to
  // the edge (the default torsion share towards the edge taken out first).
  auto p = MakeParameter2x2();
  test::AddBottomEdge(*p, -200);
  p->FGeometry.FAnchorGroup.FRingspalt = true;
  p->FBemessungsmethode = catalogue::TBemessungsmethodeType::Buhler;
  core::TDuebelResult r;
  AddKombi(r, 1, 0, 0, 0, 1.0, 0, 0);
  ASSERT_TRUE(RunForces(*p, r));
  const core::TSchnittkraefte* randnah = nullptr;
  for (const auto& set : r.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList) {
    if (set->FSKType.FForRandnahOnly) randnah = set.get();
  }
  ASSERT_NE(randnah, nullptr);
  EXPECT_NEAR((*randnah)[0]->FVsenkRand, 10.0 / 3.0, 1e-9);   // x = −75
  EXPECT_NEAR((*randnah)[1]->FVsenkRand, -10.0 / 3.0, 1e-9);  // x = +75
}

}  // namespace
}  // namespace calc_forces
