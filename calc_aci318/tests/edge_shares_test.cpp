// The concrete edge breakout of rigid plates under torsion, eccentric and inclined shear, worked by hand:
// the anchors' shears from the elastic distribution of a rigid plate (each anchor takes V/n plus T·r/J
// perpendicular to its radius from the centroid, J = Σr²), projected on the edge (towards it positive,
// along it), then ACI 318-14 17.5.2.1 with 17.5.2.5 (318-08/11 D.6.2.1, D.6.2.5): only the anchors loaded
// towards the edge form A_Vc, V_ua and e'_V of the check across it, only those loaded along it the check
// along it (twice the strength, ψ_ed,V = 1, 17.5.2.1(c)); an inclined shear combines both by the elliptic
// rule β = √(β⊥² + β∥²).
// Imperial, cracked concrete without edge reinforcement (ψ_c,V = 1), Condition B (ϕ = 0.70), f'c =
// 4000 psi, λ_a = 1: V_b = 7·(l_e/d_a)^0.2·√d_a·√f'c·c_a1^1.5, in 2011/2014 at most 9·√f'c·c_a1^1.5 (the
// cap lies above every V_b here, so all editions agree).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_li.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TACI_SeismicCategory;
using catalogue::TUnitSystem;
using core::TCalcParameterACI318_08;
using core::TCalcParameterACI318_11;
using core::TCalcParameterACI318_14;

// A rigid plate: anchors at (x, y), a shear (Vx along x, Vy along y) applied at (px, py) and a torsion M
// (lbf·in, counter-clockwise), all about the anchors' centroid.
struct TPlate {
  std::vector<std::pair<double, double>> Anchors;
  double Vx = 0, Vy = 0, px = 0, py = 0, M = 0;
};

// The edge breakout's sets of a plate at one edge: bottom (edge 0, y = aEdge, normal (0, −1)) or left
// (edge 3, x = aEdge, normal (−1, 0)); u along the edge from its first point, the member's bottom-left
// corner (x − aLeft) for the bottom edge, its top-left one (aTop − y) for the left one.
std::unique_ptr<core::TSchnittkraftList> PlateAtEdge(const TPlate& aPlate, bool aBottom, double aEdge,
                                                     double aLeft = -1000, double aTop = 1000) {
  const double n = static_cast<double>(aPlate.Anchors.size());
  double cx = 0, cy = 0;
  for (const auto& [x, y] : aPlate.Anchors) {
    cx += x / n;
    cy += y / n;
  }
  double j = 0;
  for (const auto& [x, y] : aPlate.Anchors) j += (x - cx) * (x - cx) + (y - cy) * (y - cy);
  const double t = (aPlate.px - cx) * aPlate.Vy - (aPlate.py - cy) * aPlate.Vx + aPlate.M;
  auto list = std::make_unique<core::TSchnittkraftList>();
  auto* defaults = list->Emplace<core::TSchnittkraefte>();
  defaults->SKType().SetEdgeIndex(-1);
  auto* edge = list->Emplace<core::TSchnittkraefte>();
  edge->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  edge->SKType().SetEdgeIndex(aBottom ? 0 : 3);
  for (const auto& [x, y] : aPlate.Anchors) {
    const double vx = aPlate.Vx / n - t * (y - cy) / j;
    const double vy = aPlate.Vy / n + t * (x - cx) / j;
    AddAnchors(*defaults, {{x, y, 0, vx, vy}});
    AddAnchors(*edge, {{x, y, 0, vx, vy, aBottom ? y - aEdge : x - aEdge, aBottom ? x - aLeft : aTop - y}});
    (*edge)[edge->Count() - 1]->SetEdgeShares(aBottom ? foundation::TPoint2D{0, -1}
                                                      : foundation::TPoint2D{-1, 0});
  }
  return list;
}

// A member with the one finite edge (bottom or left at aEdge), thickness aThickness, the others 1000 in away.
TMemberSides OneEdge(bool aBottom, double aEdge) {
  TMemberSides sides{-1000, -1000, 1000, 1000, false, false, false, false};
  if (aBottom) {
    sides.Bottom = aEdge;
    sides.BottomFinite = true;
  } else {
    sides.Left = aEdge;
    sides.LeftFinite = true;
  }
  return sides;
}

struct TRepro {
  std::string Name;
  TPlate Plate;
  double Edge = 0;      // y of the bottom edge
  double h = 0;         // member thickness, in
  double d = 0;         // d_a, in
  double h_ef = 0;      // in
  double Across = 0;    // β⊥ by hand (the check across the edge alone)
  double Combined = 0;  // √(β⊥² + β∥²) by hand, the governing edge proof
};

// The faults each repro mends, with the hand calculation.
const std::vector<TRepro>& Repros() {
  static const std::vector<TRepro> repros = {
      // Two anchors at (−3, −1) and (3, 1), the bottom edge 5 in below the lower one, h = 12 in, pure
      // torsion 2,500 lb·ft = 30,000 lbf·in, FWA 5/8" × 4". J = 2·(9 + 1) = 20 in²: the lower anchor takes
      // 30,000·3/20 = 4,500 lbf towards the edge and 30,000·1/20 = 1,500 along it, the upper one 4,500 away
      // from it and 1,500 the other way along it. The upper anchor stands behind none of the lower: netted
      // against it, the shear towards the edge was 0 ("passed, 76.5 %, steel").
      // The lower anchor alone: c_a1 = 5 in, l_e = 4 in, V_b = 7·6.4^0.2·√0.625·√4000·5^1.5 = 5,672.3 lbf,
      // A_Vc = A_Vc0 = 112.5 in², ψ_h,V = 1 (7.5 < 12): β⊥ = 4,500/(0.7·5,672.3) = 113.3 %. Along the edge
      // each sign on its own, 1,500 lbf on the lower anchor (the upper one's moved to it): β∥ =
      // 1,500/(2·0.7·5,672.3) = 18.9 %; β = √(1.1333² + 0.1889²) = 114.9 %, fails.
      {"two anchors under torsion",
       {{{-3, -1}, {3, 1}}, 0, 0, 0, 0, 30000},
       -6,
       12,
       0.625,
       4,
       1.133328,
       1.148960},
      // Two anchors at x = ±6, the bottom edge 4 in away, h = 8 in, 3,730 lbf at 46° towards the edge applied
      // at x = +6, FWA 1/2" × 3-1/4": V⊥ = 2,591.1, V∥ = 2,683.1 lbf; T = −6·2,591.1, J = 72: the anchor at
      // +6 takes 1,295.5 + 1,295.5 = 2,591.1 towards the edge, the one at −6 nothing (its direct share
      // cancels
      // its torsion share). One anchor: e'_V = 0 (the resultant's 6·cos 46° = 4.17 in took ψ_ec,V 0.59):
      // V_b = 7·6.5^0.2·√0.5·√4000·4^1.5 = 3,641.5 lbf, A_Vc = A_Vc0 = 72 in², β⊥ = 2,591.1/(0.7·3,641.5) =
      // 101.6 %, fails. Along the edge both anchors, 1,341.6 lbf each, their cones touching (s = 12 = 3·c):
      // A_Vc = 24·6 = 144 in², V_cb = 2·3,641.5; β∥ = 2,683.1/(2·0.7·7,283.1) = 26.3 %; β = 105.0 %.
      {"inclined eccentric shear",
       {{{-6, 0}, {6, 0}},
        3730 * std::sin(46 * std::numbers::pi / 180),
        -3730 * std::cos(46 * std::numbers::pi / 180),
        6,
        0,
        0},
       -4,
       8,
       0.5,
       3.25,
       1.016474,
       1.049984},
      // A 2 × 3 plate, anchors at x = −6, 0, 6 and y = ±3, the bottom edge 6 in below the lower row, h = 12
      // in,
      // 6,000 lbf towards the edge applied at x = +6, FWA 5/8" × 5". T = −36,000 lbf·in, J = 198 in²: towards
      // the
      // edge 1,000 + 181.8·x: 2,090.9, 1,000 and −90.9 lbf in each row; along it ∓545.5 (−545.5 in the front
      // row). The front row takes the shares towards the edge of the anchors behind: 4,181.8 at x = 6, 2,000
      // at x = 0; the corner anchors at x = −6 are loaded away from the edge and take no part. A_Vc of the
      // two
      // anchors: (6 + 2·9)·9 = 216 in², A_Vc0 = 162 in²; their shares' resultant at x = 6·4,181.8/6,181.8 =
      // 4.059, 1.059 in from their centroid x = 3: ψ_ec,V = 1/(1 + 2·1.059/18) = 0.8947 (the couple of the
      // parallel shares added, e'_V was 5.647 in, with the corner's cone 270 in²: "failed, 110.6 %");
      // V_b = 7·8^0.2·√0.625·√4000·6^1.5 = 7,796.7 lbf, V_cbg = 216/162·0.8947·7,796.7 = 9,301.4 lbf;
      // β⊥ = 6,181.8/(0.7·9,301.4) = 94.9 %. Along the edge each sign: 3·545.5 = 1,636.4 lbf on the three
      // front anchors, A_Vc = 30·9 = 270 in², e'_V = 0 (each sign's anchors stand in one row): β∥ =
      // 1,636.4/(2·0.7·270/162·7,796.7) = 9.0 %; β = 95.4 %, passes.
      {"2 x 3 plate, eccentric shear towards the edge",
       {{{-6, -3}, {0, -3}, {6, -3}, {-6, 3}, {0, 3}, {6, 3}}, 0, -6000, 6, 0, 0},
       -9,
       12,
       0.625,
       5,
       0.949448,
       0.953699},
  };
  return repros;
}

template <class Calculator, class Parameter>
struct TImperialBench : TCalcBench<Calculator, Parameter> {
  TImperialBench(const TMemberSides& aSides, double aThickness, double d, double h_ef)
      : TCalcBench<Calculator, Parameter>(aSides, aThickness, TUnitSystem::usImperial) {
    this->FParameter->FMaterial.FCompressiveStrength = {4000.0, foundation::TStressUnit::su_psi};
    this->FAnchor.Setd(d);
    this->FAnchor.Seth_ef(h_ef);
  }
};

// The governing edge proof of the repro, by mirror image (x → −x, torsion and shear mirrored alike) too.
template <class Calculator, class Parameter>
void CheckRepros(bool aSeismic) {
  for (const TRepro& r : Repros()) {
    for (const bool mirrored : {false, true}) {
      TPlate plate = r.Plate;
      if (mirrored) {
        for (auto& anchor : plate.Anchors) anchor.first = -anchor.first;
        plate.Vx = -plate.Vx;
        plate.px = -plate.px;
        plate.M = -plate.M;
      }
      TImperialBench<Calculator, Parameter> bench(OneEdge(true, r.Edge), r.h, r.d, r.h_ef);
      if (aSeismic) bench.FParameter->FLoads.SetACI_SeismicCategory(TACI_SeismicCategory::scD);
      auto forces = PlateAtEdge(plate, true, r.Edge);
      if (aSeismic)
        bench.Calc().CalcConcreteEdge_Seismic(*forces);
      else
        bench.Calc().CalcConcreteEdge(*forces);
      ASSERT_EQ(bench.FProofs.Count(), 1u) << r.Name;
      const auto& proof = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318&>(*bench.FProofs[0]);
      const double factor = aSeismic ? EdgeSeismicFactor(proof).value_or(0) : 1.0;
      ASSERT_GT(factor, 0) << r.Name;
      const std::string where = r.Name + (mirrored ? ", mirrored" : "");
      EXPECT_NEAR(proof.eta(), 100 * r.Combined / factor, 1e-3) << where;
      // The check across the edge alone, from the proof's own values.
      const double across = proof.FV_ua * std::cos(proof.FAlpha_V) / (factor * proof.FPhi * proof.FV_cb);
      EXPECT_NEAR(across, r.Across / factor, 1e-5) << where;
    }
  }
}

TEST(EdgeShares, RigidPlateReprosGiveTheVerdictOfTheCodeInEveryEdition) {
  CheckRepros<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>(false);
  CheckRepros<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>(false);
  CheckRepros<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>(false);
}

// SDC D: the seismic edge proof is formed alike, its design strength with the seismic factor on it
// (0.75 in 318-08 D.3.3.3).
TEST(EdgeShares, RigidPlateReprosGiveTheVerdictOfTheCodeInSeismicDesignCategoryD) {
  CheckRepros<TCalcACI318_Mechanical_08, TCalcParameterACI318_08>(true);
  CheckRepros<TCalcACI318_Mechanical_11, TCalcParameterACI318_11>(true);
  CheckRepros<TCalcACI318_Mechanical_14, TCalcParameterACI318_14>(true);
}

// The 2 × 3 repro turned by 90° (the plate at the left edge, the shear towards it applied 6 in off its
// centre) and with the eccentricity on the other side gives the same proof; so does the two-anchor
// torsion with the other sign on the mirrored layout (both covered above) at the left edge.
TEST(EdgeShares, ATurnedPlateAtTheLeftEdgeIsProvedAlike) {
  for (const TRepro& r : Repros()) {
    for (const double side : {1.0, -1.0}) {
      TPlate plate;
      for (const auto& [x, y] : r.Plate.Anchors) plate.Anchors.push_back({y, side * x});
      plate.Vx = r.Plate.Vy;
      plate.Vy = side * r.Plate.Vx;
      plate.px = r.Plate.py;
      plate.py = side * r.Plate.px;
      plate.M = -side * r.Plate.M;
      TImperialBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14> bench(OneEdge(false, r.Edge), r.h,
                                                                               r.d, r.h_ef);
      auto forces = PlateAtEdge(plate, false, r.Edge);
      bench.Calc().CalcConcreteEdge(*forces);
      ASSERT_EQ(bench.FProofs.Count(), 1u) << r.Name;
      EXPECT_NEAR(bench.FProofs[0]->eta(), 100 * r.Combined, 1e-3) << r.Name << " side " << side;
    }
  }
}

// The alternative edge method forms its groups by edge distance (the lower anchor alone at c = 5 in, then
// both up to c = 7 in) and moves no shares; each group too takes only its anchors loaded towards the
// edge: the upper anchor's share away from the edge is none, its share along it (against the sign of the
// group's sum, 1,500 − 1,500 = 0 counting as positive) is cleared. Both groups prove the lower anchor
// alone, 4,500 lbf across and 1,500 lbf along the edge at c_a1 = 5 in: 114.9 % as above.
TEST(EdgeShares, TheAlternativeEdgeMethodTakesOnlyTheAnchorsLoadedTowardsTheEdgeToo) {
  const TRepro& r = Repros().front();
  TImperialBench<TCalcACI318_Li_Mechanical_14, TCalcParameterACI318_14> bench(OneEdge(true, r.Edge), r.h, r.d,
                                                                              r.h_ef);
  auto forces = PlateAtEdge(r.Plate, true, r.Edge);
  bench.Calc().CalcConcreteEdge(*forces);
  ASSERT_EQ(bench.FEdgeProofs.Count(), 2u);
  for (const auto& proof : bench.FEdgeProofs) {
    const auto& edge = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318&>(*proof);
    EXPECT_EQ(edge.FMassgebendeDuebel, "1");
    EXPECT_DOUBLE_EQ(edge.Fc_a1, 5);
    EXPECT_NEAR(edge.eta(), 100 * r.Combined, 1e-3);
  }
}

// A 2 × 2 plate at a corner (anchors at x, y = 0 and 6, both edges 4 in away, h = 12 in, FWA 1/2" ×
// 3-1/4"), 6,400 lbf at its centroid along the bottom edge. The row behind stands 6 in behind the front
// row, farther than the front row's c_a1 = 4 in, so the front row is proved under its own shares
// (R17.5.2.1; the row behind on its own body under all of them). The bottom edge's check along it:
// A_Vc = (−4 … 12)·6 = 96 in² (the corner cuts the cone), A_Vc0 = 72 in², V_b = 3,641.5 lbf, ψ_ed,V = 1:
// β∥ = 3,200/(2·0.7·96/72·3,641.5) = 3,200/6,797.5 = 47.076 %. Turned by 0.01° towards the bottom edge
// (1.1 lbf across it) or by 1°, the part along the edge stays that check and the part across it
// (ψ_ed,V = 0.7 + 0.3·4/6 = 0.9; the anchors behind pass their shares towards the edge to the front
// anchors directly in front of them) adds its square: at 0.01° nothing visible; at 1° V⊥ = 111.7 lbf,
// β⊥ = 111.7/(0.7·96/72·0.9·3,641.5) = 3.65 %, the part along it 3,199.5/6,797.5 = 47.068 %,
// β = √(0.47068² + 0.0365²) = 47.21 %. With ψ_ed,V 0.9 on the whole check the slightest inclination gave
// 47.08/0.9 = 52.3 %.
TEST(EdgeShares, AShearAlongTheEdgeKeepsItsCheckAtTheSlightestInclination) {
  struct TCase {
    double Degrees;
    double Eta;
  };
  for (const TCase& c : {TCase{0, 47.076}, TCase{0.01, 47.076}, TCase{-0.01, 47.076}, TCase{1, 47.21}}) {
    const double a = c.Degrees * std::numbers::pi / 180;
    TPlate plate{{{0, 0}, {6, 0}, {0, 6}, {6, 6}}, 6400 * std::cos(a), -6400 * std::sin(a), 3, 3, 0};
    TMemberSides sides{-4, -4, 1000, 1000, true, true, false, false};
    TImperialBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14> bench(sides, 12, 0.5, 3.25);
    auto forces = PlateAtEdge(plate, true, -4, -4);
    bench.Calc().CalcConcreteEdge(*forces);
    // After it the rows at c = 4 and 10 in together and each of the four anchors alone.
    const auto rows = bench.RowEdgeProofs(1 + 4);
    ASSERT_EQ(rows.size(), 1u) << c.Degrees;
    EXPECT_NEAR(rows[0]->eta(), c.Eta, 0.01) << c.Degrees;
  }
}

// Continuity: a neighbour in the row whose share towards the edge goes from 0 to a few lbf moves the proof
// by about what it adds. Two anchors at x = 0 and 6, the bottom edge 6 in away (cones of 18 in overlapping
// by 12), FWA 5/8" × 5": 4,000 lbf towards the edge on the first, q on the second. With q = 0 the first
// alone: A_Vc = A_Vc0 = 162 in², V_cb = V_b = 7,796.7 lbf, β = 4,000/(0.7·7,796.7) = 73.29 %. With q > 0
// both: A_Vc = 24·9 = 216 in², the resultant at 6·q/(4,000 + q), e'_V = 3·(4,000 − q)/(4,000 + q) from the
// pair's centre, at q → 0 A_Vc/A_Vc0·ψ_ec,V = 216/162 · 1/(1 + 2·3/18) = 1: the joining cone adds as much
// as the eccentricity takes away, and β = (4,000 + q)/(0.7·7,796.7) less a little as e'_V shrinks.
TEST(EdgeShares, ANeighboursFirstLbfTowardsTheEdgeMovesTheProofByWhatItAdds) {
  const double phiV_b = 0.7 * 7796.74;
  for (const double q : {0.0, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0}) {
    TImperialBench<TCalcACI318_Mechanical_14, TCalcParameterACI318_14> bench(OneEdge(true, -6), 12, 0.625, 5);
    auto forces = EdgeForces(0, {{0, 0, 0, 0, -4000, 6, 1000, 4000, 0}, {6, 0, 0, 0, -q, 6, 1006, q, 0}});
    bench.Calc().CalcConcreteEdge(*forces);
    ASSERT_EQ(bench.FProofs.Count(), 1u);
    const double eta = bench.FProofs[0]->eta();
    EXPECT_NEAR(eta, 100 * 4000 / phiV_b, 100 * q / phiV_b + 1e-3) << q;
    EXPECT_LE(eta, 100 * (4000 + q) / phiV_b + 1e-3) << q;
  }
}

}  // namespace
}  // namespace calc_aci318::test
