// The eccentricity factors of the shear proofs, worked by hand from the elastic distribution of a shear V
// applied at an offset: each anchor takes V/n plus its torsion share T·r/J perpendicular to its radius r
// from the centroid (J = Σr²), i.e. Vy_i = −T·(y_i − ȳ)/J and Vz_i = T·(x_i − x̄)/J (Vy acts along x, Vz
// along y, T = Σ(x·Vz − y·Vy)). Pry-out takes ψ_ec,N = 1/(1 + 2·e'_N/(3·h_ef)) (ACI 318-08/-11 D.5.2.4,
// 318-14 17.4.2.4) from where the anchors' shears resolve; the edge breakout ψ_ec,V from the shares
// towards the edge (D.6.2.5, 17.5.2.5).
//
// Common data: h_ef = 100 mm, so 3·h_ef = 300 mm; the 2×2 group stands on (0, 0), (200, 0), (0, 200),
// (200, 200) with its centroid at (100, 100) and J = 4·(100² + 100²) = 80,000 mm².
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/tests/adhesive_bench.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using core::TCalcParameterACI318_08;
using core::TCalcParameterACI318_11;
using core::TCalcParameterACI318_14;

// 20 kN along x applied at y = 160 (60 mm above the centroid): T = −60·20 = −1200 kN·mm.
// Direct share 5 kN along x each; torsion shares Vy = 1200·(y − 100)/80,000 = ±1.5 and
// Vz = −1200·(x − 100)/80,000 = ∓1.5, so both components carry torsion and ΣVz = 0 although the Vz
// shares form a couple of 2·1.5·200 = 600 kN·mm.
std::vector<TLoadedAnchor> OffsetShearOnSquare() {
  return {{0, 0, 0, 3.5, 1.5}, {200, 0, 0, 3.5, -1.5}, {0, 200, 0, 6.5, 1.5}, {200, 200, 0, 6.5, -1.5}};
}

std::unique_ptr<core::TSchnittkraefte> SetOf(const std::vector<TLoadedAnchor>& aAnchors) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  for (const TLoadedAnchor& anchor : aAnchors) AddAnchors(*set, {anchor});
  return set;
}

// Mechanical group pry-out of the 2×2 group under the offset shear, far from every edge, f'c = 25 N/mm²,
// k_c = 7, k_cp = 2. Each anchor pries with the shear it carries, torsion shares included:
//   |V| = √(3.5² + 1.5²) = 3.807887 kN in the row y = 0, √(6.5² + 1.5²) = 6.670832 kN in the row y = 200;
//   V_ua = 2 · (3.807887 + 6.670832) = 20.957437 kN (the torsion shares are not netted);
//   they resolve at x = 100, y = 2 · 6.670832 · 200 / 20.957437 = 127.321523: e'_N = (0, 27.321523);
//   ψ_ec,N = 1/(1 + 2 · 27.321523/300) = 0.845921.
//   V_ua / ψ = 24.7747 kN.
// The resultant of the shears on its line of action, the load itself: 20 kN along x, 60 mm above the
//   centroid, e'_N = (0, 60), ψ_ec,N = 1/(1 + 2 · 60/300) = 0.714286, V_ua / ψ = 28.0 kN: this reading
//   gives the larger utilisation and governs.
// N_b = 7·√25·100^1.5·0.001 = 35 kN; A_Nc = (300 + 200)² = 250,000 mm², A_Nc0 = 90,000 mm²;
// ψ_ed,N = ψ_c,N = ψ_cp,N = 1: N_cbg = 250,000/90,000 · 0.714286 · 35 = 69.4444 kN; V_cpg = 138.8889 kN.
template <class Bench, class Proof>
void CheckMechanicalPryout() {
  Bench bench;
  bench.FAnchor.Seth_ef(100);
  bench.FAnchor.Setk_cr(7);
  bench.FAnchor.Setk_cp("2");
  auto set = SetOf(OffsetShearOnSquare());
  bench.Calc().CalcPryoutGroup(*set);
  auto* proof = bench.template Only<Proof>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->FV_ua, 20.0, 1e-6);
  EXPECT_NEAR(proof->FPsi_ecN, 0.714286, 1e-6);
  EXPECT_NEAR(proof->FN_cbg, 69.4444, 1e-4);
  EXPECT_NEAR(proof->FV_cpg, 138.8889, 1e-4);
}

TEST(ShearEccentricity, MechanicalGroupPryoutTakesEachAnchorsShearWhereItActsInEachEdition) {
  CheckMechanicalPryout<TCalcBench<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>,
                        TPryoutFailure_Group_Mechanical_ACI318_08>();
  CheckMechanicalPryout<TCalcBench<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>,
                        TPryoutFailure_Group_Mechanical_ACI318_11>();
  CheckMechanicalPryout<TCalcBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>,
                        TPryoutFailure_Group_Mechanical_ACI318_14>();
}

// Adhesive group pry-out of the same group through a whole calculator call: d_a = 12 mm, h_ef = 100 mm
// (h_ef,min 100, h_ef,max 101), τ_uncr = 15 N/mm² (no strength adjustment), κ = 1, no sustained load.
//   breakout: ψ_ec,N = 1/(1 + 2·27.321523/300) = 0.845921 (e'_N as above)
//   bond, 2011/2014: s_Na = 20·d_a·√(τ_uncr/7.6) = 240·√(15/7.6) = 337.1709 mm,
//     ψ_ec,Na = 1/(1 + 2·27.321523/337.1709) = 0.860538
//   bond, 2008: s_Na = min(20·d_a·√(τ_uncr/1450 psi), 3·h_ef), 1450 psi = 9.997398 N/mm²:
//     240·√(15/9.997398) = 293.9770 mm, ψ_ec,Na = 1/(1 + 54.643045/293.9770) = 0.843259
// On the line of action (20 kN, e'_N = 60 mm): ψ_ec,N = 0.714286; ψ_ec,Na = 1/(1 + 120/337.1709) =
//   0.737517 (2011/2014), 1/(1 + 120/293.9770) = 0.710129 (2008). Both factors fall by more than the
//   demand (20 against 20.957437 kN), so this reading governs.
template <class Calculator, class Parameter, class Proof>
void CheckAdhesivePryout(double aPsi_ecNa) {
  TAdhesiveBench<Calculator, Parameter> bench(false);
  bench.FAnchor.Fh_ef_max = 101.0;
  for (const TLoadedAnchor& at : OffsetShearOnSquare()) AddAnchors(*bench.FForces, {at});
  auto* proof = bench.Run().template GetNachweisByClass<Proof>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->Fh_ef, 100, 1e-12);
  EXPECT_NEAR(proof->FV_ua, 20.0, 1e-6);
  EXPECT_NEAR(proof->FPsi_ecN, 0.714286, 1e-6);
  EXPECT_NEAR(proof->Fpsi_ecNa, aPsi_ecNa, 1e-6);
}

TEST(ShearEccentricity, AdhesiveGroupPryoutTakesEachAnchorsShearWhereItActsInEachEdition) {
  CheckAdhesivePryout<TCalcACI318_Adhesive_08, TCalcParameterACI318_08,
                      TPryoutFailure_Group_Adhesive_ACI318_08>(0.710129);
  CheckAdhesivePryout<TCalcACI318_Adhesive_11, TCalcParameterACI318_11,
                      TPryoutFailure_Group_Adhesive_ACI318_11>(0.737517);
  CheckAdhesivePryout<TCalcACI318_Adhesive_14, TCalcParameterACI318_14,
                      TPryoutFailure_Group_Adhesive_ACI318_14>(0.737517);
}

// Edge breakout of the same kind of load near an edge: the edge (edge 0) runs along y = −100, so the row
// at y = 0 stands at c = 100 mm and the row at y = 200 at c = 300 mm; u = x + 10,000 along the edge.
// 20 kN towards the edge applied at x = 40 (60 mm beside the centroid): T = 1200 kN·mm, J = 80,000 mm².
// Perpendicular shares 5 + 0.015·(100 − x): 6.5 at x = 0, 3.5 at x = 200; parallel (torsion) shares
// −0.015·(c − 200): +1.5 in the front row, −1.5 in the row behind.
// The front row forms the edge group and takes the shares of the anchors behind: towards the edge
// 6.5 + 6.5 = 13 at u = 10,000 and 3.5 + 3.5 = 7 at u = 10,200, 20 kN; along it each sign on its own
// (EachSignAlongTheEdge): the front row's own +1.5 + 1.5 = 3 kN, or none: the row behind stands 200 mm
// behind it, farther than the front row's c_a1 = 100 mm, so its −1.5 − 1.5 = −3 kN stay with its own
// body's proof under the shares of both rows (R17.5.2.1). No share along the edge cancels another.
// e'_V of the term towards the edge (17.5.2.5, D.6.2.5): the shares towards the edge act at u = 10,000
// (13) and 10,200 (7), their resultant at 10,070, 30 mm from their anchors' centre 10,100:
// ψ_ec,V = 1/(1 + 2·30/300) = 0.833333. The rest of the load's 60 mm offset is the torsion the shares
// along the edge resist, which load the breakout along it and are no eccentricity of the shares
// towards it (taken as one couple over 20 kN it made e'_V = 60 mm, ψ_ec,V = 0.714286).
// The term along the edge: 3 kN of one sign on the front row, each of its anchors with an equal share
// (1.5 kN of its own and 1.5 kN of the anchor behind it): their resultant stands at the anchors'
// centroid, e'_V = 0 along the edge.
std::unique_ptr<core::TSchnittkraftList> OffsetShearTowardsTheEdge() {
  return EdgeForces(0, {{0, 0, 0, 1.5, -6.5, 100, 10000, 6.5, 1.5},
                        {200, 0, 0, 1.5, -3.5, 100, 10200, 3.5, 1.5},
                        {0, 200, 0, -1.5, -6.5, 300, 10000, 6.5, -1.5},
                        {200, 200, 0, -1.5, -3.5, 300, 10200, 3.5, -1.5}});
}

TMemberSides EdgeBelow() {
  TMemberSides sides;
  sides.Bottom = -100;
  sides.BottomFinite = true;
  return sides;
}

constexpr double cEdgeEccentricity = 30.0;

template <class Calculator, class Parameter>
void CheckMechanicalEdge() {
  TCalcBench<Calculator, Parameter> bench(EdgeBelow());
  bench.FAnchor.Setd(12);
  bench.FAnchor.Seth_ef(100);
  auto forces = OffsetShearTowardsTheEdge();
  bench.Calc().CalcConcreteEdge(*forces);
  // One front-row proof per sign of the shares along the edge; after them both rows together for each
  // sign and each of the four anchors alone.
  const auto rows = bench.RowEdgeProofs(2 + 4);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto* proof : rows) {
    EXPECT_EQ(proof->FMassgebendeDuebel, "1, 2");
    EXPECT_NEAR(proof->Fc_a1, 100, 1e-12);
    EXPECT_NEAR(proof->FV_ua * std::cos(proof->FAlpha_V), 20.0, 1e-9);
    EXPECT_NEAR(proof->FV_ua * std::sin(proof->FAlpha_V), proof == rows.front() ? 3.0 : 0.0, 1e-9);
    EXPECT_NEAR(proof->FeV, cEdgeEccentricity, 1e-9);
    EXPECT_NEAR(proof->FPsi_ecV, 1.0 / 1.2, 1e-9);
    EXPECT_EQ(proof->FeVPar, 0.0);
  }
}

template <class Calculator, class Parameter>
void CheckAdhesiveEdge() {
  auto parameter = MakeParameter<Parameter>(EdgeBelow());
  parameter->FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
  core::TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 12.0;
  anchor.FIsPostInstalledAnchor = true;
  core::TDuebelResult result;
  core::TNachweisList proofs;
  core::TNachweisList edgeProofs;
  Calculator calc;
  calc.TCustomCalcACI318::Calc(*parameter, anchor, result);
  calc.FEinschraubtiefe = 100;
  calc.FCurNachweisList = &proofs;
  calc.FCurrentBetonkantenList = &edgeProofs;
  auto forces = OffsetShearTowardsTheEdge();
  calc.CalcConcreteEdge(*forces);
  ASSERT_EQ(edgeProofs.Count(), 2u + 2u + 4u);  // the front row and both rows per sign, each anchor alone
  auto* proof = dynamic_cast<TCustomConcreteEdgeFailure_ACI318*>(&*edgeProofs[0]);
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->FeV, cEdgeEccentricity, 1e-9);
  EXPECT_NEAR(proof->FPsi_ecV, 1.0 / 1.2, 1e-9);
}

TEST(ShearEccentricity, EdgeGroupTakesTheEccentricityOfItsSharesTowardsTheEdgeInEachEdition) {
  CheckMechanicalEdge<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>();
  CheckMechanicalEdge<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>();
  CheckMechanicalEdge<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>();
  CheckAdhesiveEdge<TCalcACI318_Adhesive_08, TCalcParameterACI318_08>();
  CheckAdhesiveEdge<TCalcACI318_Adhesive_11, TCalcParameterACI318_11>();
  CheckAdhesiveEdge<TCalcACI318_Adhesive_14, TCalcParameterACI318_14>();
}

// Torsion at an edge (ACI 318-14 17.5.2.5, 318-11 and -08 D.6.2.5: only the anchors loaded towards the
// edge count, for V_ua, A_Vc and e'_V). The 2×2 group at x = 0, 200 and y = 0, 600 (c = 100 and 700,
// u = x + 10,000) under a torsion of 4000 kN·mm about its centroid (100, 300), J = 4·(100² + 300²) =
// 400,000 mm²: Vy = −4000·(y − 300)/J = ±3 (+3 in the front row), Vz = 4000·(x − 100)/J = ∓1 (towards the
// edge, VsenkRand +1, at x = 0; away at x = 200). Towards the edge: the anchor at u = 10,000 with its own
// 1 and the 1 of the anchor behind it, 2 kN; the anchor at u = 10,200 and the one behind it are loaded
// away from the edge and take no part. One anchor: e'_V = 0, A_Vc = A_Vc0 = 300·150 = 45,000 mm² (the
// strength of the one anchor that carries the shear). Along the edge, each sign on its own: +3 + 3 = 6 kN
// of the front row, or none: the row behind, 600 mm behind (more than c_a1 = 100 mm), keeps its −6 kN
// for its own body's proof; the anchors of either sign stand at one edge distance, e'_V = 0 along it.
// A single front anchor with a couple behind it (a column at x = 0 across the edge, c = 100, 300, 500:
// 5 kN away from the edge on each, torsion shares −10, +4, +6.5 kN along it): nothing towards the
// edge; the rows stand 200 mm apart, more than the front row's c_a1 = 100 mm, so the front anchor is
// proved under its own −10 kN alone (the positive sign leaves it nothing), and the rows behind on their
// own bodies (+4 and +4 + 6.5 kN). 17.5.2.1(c) takes the shear along the edge as though it pointed
// towards it, so its e'_V lies along the edge, where the whole column stands at u = 10,000: e'_V = 0.
// (The couple the shares form across the rows, −(4·(−100) + 6.5·100) = −250 kN·mm, was taken as e'_V =
// 250/10.5 = 23.81 mm.)
struct TTorsionEdgeProof {
  double Towards = 0;  // by hand, kN
  double Along = 0;    // by hand, kN
  double e = 0;        // e'_V of the plain term, mm
  double ePar = 0;     // e'_V of the term along the edge of an inclined shear, mm
};

struct TTorsionEdgeCase {
  std::string Name;
  std::vector<TLoadedAnchor> Anchors;
  std::vector<TTorsionEdgeProof> Proofs;  // positive sign along the edge first
};

const std::vector<TTorsionEdgeCase>& TorsionEdgeCases() {
  static const std::vector<TTorsionEdgeCase> cases = {
      {"2x2 under torsion",
       {{0, 0, 0, 3, -1, 100, 10000, 1, 3},
        {200, 0, 0, 3, 1, 100, 10200, -1, 3},
        {0, 600, 0, -3, -1, 700, 10000, 1, -3},
        {200, 600, 0, -3, 1, 700, 10200, -1, -3}},
       {{2, 6, 0, 0}, {2, 0, 0, 0}}},
      {"one front anchor, a couple behind it",
       {{0, 0, 0, -10, 5, 100, 10000, -5, -10},
        {0, 200, 0, 4, 5, 300, 10000, -5, 4},
        {0, 400, 0, 6.5, 5, 500, 10000, -5, 6.5}},
       {{0, 10, 0, 0}}},
  };
  return cases;
}

std::unique_ptr<core::TSchnittkraftList> EdgeForcesOf(const std::vector<TLoadedAnchor>& aAnchors) {
  auto list = std::make_unique<core::TSchnittkraftList>();
  auto* defaults = list->Emplace<core::TSchnittkraefte>();
  defaults->SKType().SetEdgeIndex(-1);
  auto* edge = list->Emplace<core::TSchnittkraefte>();
  edge->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  edge->SKType().SetEdgeIndex(0);
  for (const TLoadedAnchor& anchor : aAnchors) {
    AddAnchors(*defaults, {anchor});
    AddAnchors(*edge, {anchor});
  }
  return list;
}

template <class Calculator, class Parameter>
void CheckTorsionAtTheEdge() {
  for (const TTorsionEdgeCase& c : TorsionEdgeCases()) {
    TCalcBench<Calculator, Parameter> bench(EdgeBelow());
    bench.FAnchor.Setd(12);
    bench.FAnchor.Seth_ef(100);
    auto forces = EdgeForcesOf(c.Anchors);
    bench.Calc().CalcConcreteEdge(*forces);
    // The front rows come first, one per sign along the edge; the rows behind with those in front and
    // each anchor alone follow.
    const auto rows = bench.FrontEdgeProofs(c.Proofs.size());
    ASSERT_EQ(rows.size(), c.Proofs.size()) << c.Name;
    for (std::size_t i = 0; i < c.Proofs.size(); ++i) {
      const auto* proof = rows[i];
      const TTorsionEdgeProof& hand = c.Proofs[i];
      EXPECT_NEAR(proof->FV_ua * std::cos(proof->FAlpha_V), hand.Towards, 1e-9) << c.Name << i;
      EXPECT_NEAR(proof->FV_ua * std::sin(proof->FAlpha_V), hand.Along, 1e-9) << c.Name << i;
      EXPECT_NEAR(proof->FeV, hand.e, 1e-9) << c.Name << i;
      EXPECT_NEAR(proof->FPsi_ecV, 1.0 / (1.0 + 2.0 * hand.e / 300.0), 1e-9) << c.Name << i;
      EXPECT_NEAR(proof->FeVPar, hand.ePar, 1e-9) << c.Name << i;
    }
  }
}

TEST(ShearEccentricity, TorsionAtAnEdgeIsNoEccentricityBeyondTheAnchorsThatCarryTheShareInEachEdition) {
  CheckTorsionAtTheEdge<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>();
  CheckTorsionAtTheEdge<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>();
  CheckTorsionAtTheEdge<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>();
}

// The edge breakout moves with the load: the 2×2 group under torsion with a shear towards the edge
// added, a quarter q on each anchor, from 0 up to 200 kN. For q ≤ 1 only the anchor at u = 10,000 is
// loaded towards the edge (2·(1 + q), e'_V = 0, one cone of 45,000 mm²); beyond, the anchor at 10,200
// joins with 2·(q − 1): resultant at 10,000 + 200·(2q − 2)/(4q), e'_V = 100/q from the centre 10,100, and
// A_Vc = 75,000 mm². Where it joins, A_Vc/A_Vc0·ψ_ec,V = 75/45 · 1/(1 + 2·100/300) = 1, as before it: V_cb
// has no step anywhere, and at q = 50 e'_V = 2 mm.
TEST(ShearEccentricity, EdgeBreakoutOfATorsionMovesContinuouslyWithAShearTowardsTheEdge) {
  TCalcBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14> bench(EdgeBelow());
  bench.FAnchor.Setd(12);
  bench.FAnchor.Seth_ef(100);
  double previous = -1;
  double e = -1;
  for (double added = 0; added <= 200.0 + 1e-9; added += 0.05) {
    // Each anchor takes added/4 more towards the edge (Vz −added/4, VsenkRand +added/4).
    const double q = added / 4;
    auto forces = EdgeForcesOf({{0, 0, 0, 3, -1 - q, 100, 10000, 1 + q, 3},
                                {200, 0, 0, 3, 1 - q, 100, 10200, -1 + q, 3},
                                {0, 600, 0, -3, -1 - q, 700, 10000, 1 + q, -3},
                                {200, 600, 0, -3, 1 - q, 700, 10200, -1 + q, -3}});
    bench.FEdgeProofs.Clear();
    bench.FProofs.Clear();
    bench.Calc().CalcConcreteEdge(*forces);
    const auto rows = bench.FrontEdgeProofs(2);  // the front row of each sign along the edge
    ASSERT_EQ(rows.size(), 2u);
    const auto* proof = rows[0];
    if (previous >= 0) {
      EXPECT_NEAR(proof->FV_cb, previous, 0.01 * previous) << "added " << added;  // a step is a third
    }
    previous = proof->FV_cb;
    e = proof->FeV;
  }
  EXPECT_NEAR(e, 2, 1e-6);
}

// A parallel shear common to both rows (5 kN along the edge on each anchor, through the centroid) forms
// no couple: e'_V = 0 and ψ_ec,V = 1, as before the anchors behind passed anything but their
// perpendicular shares.
TEST(ShearEccentricity, EdgeGroupUnderAParallelShearThroughTheCentroidHasNoEccentricity) {
  TCalcBench<TCalcACI318_Mechanical_11, TCalcParameterACI318_11> bench(EdgeBelow());
  bench.FAnchor.Setd(12);
  bench.FAnchor.Seth_ef(100);
  auto forces = EdgeForces(0, {{0, 0, 0, 5, 0, 100, 10000, 0, 5},
                               {200, 0, 0, 5, 0, 100, 10200, 0, 5},
                               {0, 200, 0, 5, 0, 300, 10000, 0, 5},
                               {200, 200, 0, 5, 0, 300, 10200, 0, 5}});
  bench.Calc().CalcConcreteEdge(*forces);
  const auto rows = bench.RowEdgeProofs(1 + 4);  // both rows together, each of the four alone
  ASSERT_EQ(rows.size(), 1u);
  const auto* proof = rows[0];
  EXPECT_EQ(proof->FeV, 0);
  EXPECT_EQ(proof->FPsi_ecV, 1.0);
}

// Unequal shares along the edge of one row, 5 kN and 1 kN on anchors 200 mm apart, 100 mm from the
// edge (d_a = 12, h_ef = 100, f'c = 25 N/mm², V_b = 15.7518 kN as in the single-anchor edge test). The
// parallel check takes them as though they acted towards the edge (17.5.2.1(c)), so 17.5.2.5 places
// their resultant (5 · 0 + 1 · 200) / 6 = 33.33 mm from the first anchor, e'_V = 100 − 33.33 = 66.67 mm
// from the centroid, ψ_ec,V = 1 / (1 + 66.67 / 150) = 0.692308. A_Vc = (300 + 200) · 150 = 75,000 mm²
// (/ 45,000 = 1.6667); V_cbg = 1.6667 · 0.692308 · 15.7518 = 18.1752 kN; along the edge 2 · 0.7 · 18.1752
// = 25.4453 kN, eta = 6 / 25.4453 = 23.58 % (the first anchor alone: 5 / (2 · 0.7 · 15.7518) = 22.67 %).
// Without the factor the row gave 16.3 %. The mirror image (the larger share on the second anchor) and
// the opposite sign along the edge give the same.
TEST(ShearEccentricity, UnequalSharesAlongTheEdgeTakeTheirOwnEccentricityInEveryEdition) {
  const auto check = [](auto& aBench, double aFirst, double aSecond) {
    aBench.FAnchor.Setd(12);
    aBench.FAnchor.Seth_ef(100);
    auto forces = EdgeForces(
        0, {{0, 0, 0, aFirst, 0, 100, 10000, 0, aFirst}, {200, 0, 0, aSecond, 0, 100, 10200, 0, aSecond}});
    aBench.Calc().CalcConcreteEdge(*forces);
    const auto rows = aBench.RowEdgeProofs(2);  // the row, then each anchor alone
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0]->FeV, 66.6667, 1e-4);
    EXPECT_NEAR(rows[0]->FPsi_ecV, 0.692308, 1e-6);
    EXPECT_NEAR(rows[0]->eta(), 23.580, 0.005);
  };
  for (const auto& [first, second] : {std::pair{5.0, 1.0}, {1.0, 5.0}, {-5.0, -1.0}}) {
    SCOPED_TRACE(first);
    TCalcBench<TCalcACI318_Mechanical_08, TCalcParameterACI318_08> b08(EdgeBelow());
    check(b08, first, second);
    TCalcBench<TCalcACI318_Mechanical_11, TCalcParameterACI318_11> b11(EdgeBelow());
    check(b11, first, second);
    TCalcBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14> b14(EdgeBelow());
    check(b14, first, second);
  }
}

}  // namespace
}  // namespace calc_aci318::test
