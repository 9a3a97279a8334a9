// Projected areas and the narrow-member depth h_ef' of members with an edge that runs neither along x
// nor along y: the areas are clipped by the member outline and every edge counts at its distance
// square to it. Every expected value is worked out by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/tests/adhesive_bench.h"
#include "calc_aci318/tests/tension_shear_fixture.h"
#include "core/calc/calc_result.h"

namespace calc_aci318::test {
namespace {

using core::TCalcParameterACI318_08;
using core::TCalcParameterACI318_11;
using core::TCalcParameterACI318_14;

struct TCorner {
  double x = 0;
  double y = 0;
  bool infiniteEdge = false;  // the edge from this corner to the next one
};

// Replaces the member outline by the corners in order (the last edge closes the loop).
void SetOutline(core::TCalcParameterMember& aMember, std::initializer_list<TCorner> aCorners) {
  aMember.FPoints.Clear();
  aMember.FEdges.Clear();
  const auto n = static_cast<std::int32_t>(aCorners.size());
  std::int32_t i = 0;
  for (const TCorner& corner : aCorners) {
    aMember.FPoints.NewPoint(corner.x, corner.y);
    aMember.FEdges.New(i, (i + 1) % n, corner.infiniteEdge);
    ++i;
  }
}

// A member whose only finite edge is the line x + y = 100·√2, 100 mm from the origin at 45°; the two
// other sides are infinite.
constexpr double cChamfer = 141.42135623730951;  // 100·√2
void ChamferedMember(core::TCalcParameterMember& aMember) {
  SetOutline(aMember,
             {{-10000, -10000, true}, {10000 + cChamfer, -10000, false}, {-10000, 10000 + cChamfer, true}});
}

// A member between x = −100 and x = 120, open upwards, closed below by the oblique edge
// 0.6·x − 0.8·y = 130 (130 mm square to it from the origin; its ends on the two sides are
// (−100, −237.5) and (120, −72.5)). An anchor at the origin lies 100, 120 and 130 mm from the three
// finite edges.
void NarrowObliqueMember(core::TCalcParameterMember& aMember) {
  SetOutline(aMember, {{-100, -237.5, false}, {120, -72.5, false}, {120, 10000, true}, {-100, 10000, false}});
}

TEST(ObliqueEdgeAreas, SquaresAreClippedByTheOutline) {
  auto parameter = MakeParameter(TMemberSides{});
  ChamferedMember(parameter->FGeometry.FMember);
  core::TDuebelResult result;
  TCustomCalcBeton calc;
  calc.Calc(*parameter, result);
  // One anchor at the origin, a = 300: the square [−150, 150]² loses the corner beyond x + y = 141.42,
  // a right triangle with legs 150 + 150 − 141.4214 = 158.5786: A_Nc = 90,000 − 158.5786²/2
  // = 90,000 − 12,573.593 = 77,426.407 mm².
  auto single = MakeSet({{0, 0}});
  EXPECT_NEAR(calc.Calc_A_Nc(*single, 300), 77426.407, 1e-3);
  EXPECT_NEAR(calc.Calc_A_Nc_Anchor(*(*single)[0], *single, 300), 77426.407, 1e-3);
  // Anchors at (0, 0) and (100, 0): the union [−150, 250] × [−150, 150] loses the triangle with legs
  // 400 − 141.4214 = 258.5786: A_Nc = 120,000 − 33,431.458 = 86,568.542 mm².
  // The share of the first anchor (x ≤ 50): 200·300 minus the triangle with legs 50 + 150 − 141.4214
  // = 58.5786: 60,000 − 1,715.729 = 58,284.271 mm². The second (x ≥ 50): 60,000 minus the part above the
  // line, ∫ from 50 to 250 of (x + 150 − 141.4214) dx = 1,715.729 + 30,000, so 28,284.271 mm².
  auto pair = MakeSet({{0, 0}, {100, 0}});
  EXPECT_NEAR(calc.Calc_A_Nc(*pair, 300), 86568.542, 1e-3);
  EXPECT_NEAR(calc.Calc_A_Nc_Anchor(*(*pair)[0], *pair, 300), 58284.271, 1e-3);
  EXPECT_NEAR(calc.Calc_A_Nc_Anchor(*(*pair)[1], *pair, 300), 28284.271, 1e-3);
}

TEST(ObliqueEdgeAreas, AnOutlineThatDoesNotCloseIsAnError) {
  auto parameter = MakeParameter(TMemberSides{});
  core::TCalcParameterMember& member = parameter->FGeometry.FMember;
  ChamferedMember(member);
  member.FEdges[2]->FP2 = 1;  // the last edge ends where the oblique edge starts, not at the first corner
  core::TDuebelResult result;
  TCustomCalcBeton calc;
  calc.Calc(*parameter, result);
  auto single = MakeSet({{0, 0}});
  EXPECT_THROW(calc.Calc_A_Nc(*single, 300), EACI318CalcError);
}

// Tension breakout of one anchor at the origin of the narrow oblique member, h_ef = 100 mm:
// three finite edges lie within 1.5·h_ef = 150 mm (100, 120 and the oblique one at 130), so
// h_ef' = max(c_a,max/1.5, s/3) = 130/1.5 = 86.667 mm and a = 3·h_ef' = 260 mm.
// A_Nc: the square [−130, 130]² within −100 ≤ x ≤ 120 is 220·260 = 57,200 mm², less the part below the
// oblique edge y = 0.75·x − 162.5, which meets y = −130 at x = 43.333 and x = 120 at y = −72.5: a
// triangle of 76.667·57.5/2 = 2,204.167 mm². A_Nc = 54,995.833 mm², A_Nc0 = 9·86.667² = 67,600 mm².
// c_a,min = 100 mm (the left edge).
template <class Calculator, class Parameter, class Proof>
void CheckMechanicalBreakout() {
  TCalcBench<Calculator, Parameter> bench;
  NarrowObliqueMember(bench.FParameter->FGeometry.FMember);
  bench.FAnchor.Seth_ef(100);
  bench.FAnchor.Setk_cr(7);
  auto set = Loaded({{0, 0, 10}});
  auto& calc = bench.Calc();
  double c_a_max = 0;
  EXPECT_EQ(calc.GetAnzahlRaender(*set, 150, c_a_max), 3);
  EXPECT_NEAR(c_a_max, 130, 1e-9);
  calc.CalcConcreteBreakout(*set);
  auto* proof = bench.template Only<Proof>();
  ASSERT_NE(proof, nullptr);
  EXPECT_NEAR(proof->Fh_ef_, 86.66667, 1e-5);
  EXPECT_NEAR(proof->FA_Nc, 54995.833, 1e-3);
  EXPECT_NEAR(proof->FA_Nc0, 67600, 1e-6);
  EXPECT_NEAR(proof->Fcamin, 100, 1e-9);
}

TEST(ObliqueEdgeAreas, MechanicalBreakoutCountsTheObliqueEdgeAndClipsItsAreaInEachEdition) {
  CheckMechanicalBreakout<TCalcACI318_Mechanical_08, TCalcParameterACI318_08,
                          TConcreteBreakoutTension_ACI318_08>();
  CheckMechanicalBreakout<TCalcACI318_Mechanical_11, TCalcParameterACI318_11,
                          TConcreteBreakoutTension_ACI318_11>();
  CheckMechanicalBreakout<TCalcACI318_Mechanical_14, TCalcParameterACI318_14,
                          TConcreteBreakoutTension_ACI318_14>();
}

// Bond of one adhesive anchor at the origin of the narrow oblique member through a whole calculator call:
// d_a = 12 mm, h_ef = 100 mm (h_ef,min 100, h_ef,max 101), τ_uncr = 15 N/mm², κ = 1, no sustained load,
// N = 1 kN. The bond area is the square of side s_Na within the member:
//   2011/2014: s_Na = 20·12·√(15/7.6) = 337.1709 mm, half 168.5854: 220·337.1709 = 74,177.596 mm², less
//     the part below y = 0.75·x − 162.5 from x = (162.5 − 168.5854)/0.75 = −8.1139 to 120, a triangle of
//     128.1139·(168.5854 − 72.5)/2 = 6,154.942 mm²: A_Na = 68,022.654 mm².
//   2008: s_Na = min(240·√(15/9.997398), 300) = 293.9770 mm, half 146.9885: 220·293.9770 = 64,674.944,
//     less the triangle from x = 20.6820 to 120: 99.3180·74.4885/2 = 3,699.025: A_Na = 60,975.918 mm².
// The breakout part takes h_ef' = 86.667 mm and A_Nc = 54,995.833 mm² as for the mechanical anchor.
template <class Calculator, class Parameter, class BondProof, class BreakoutProof>
void CheckAdhesiveAreas(double aA_Na) {
  TAdhesiveBench<Calculator, Parameter> bench(false);
  NarrowObliqueMember(bench.FParameter.FGeometry.FMember);
  bench.FAnchor.Fh_ef_max = 101.0;
  AddAnchors(*bench.FForces, {{0, 0, 1.0}});
  core::TNachweisList& proofs = bench.Run();
  auto* bond = proofs.GetNachweisByClass<BondProof>();
  ASSERT_NE(bond, nullptr);
  EXPECT_NEAR(bond->FA_Na, aA_Na, 1e-3);
  auto* breakout = proofs.GetNachweisByClass<BreakoutProof>();
  ASSERT_NE(breakout, nullptr);
  EXPECT_NEAR(breakout->Fh_ef_, 86.66667, 1e-5);
  EXPECT_NEAR(breakout->FA_Nc, 54995.833, 1e-3);
}

TEST(ObliqueEdgeAreas, AdhesiveBondAreaIsClippedByTheObliqueEdgeInEachEdition) {
  CheckAdhesiveAreas<TCalcACI318_Adhesive_08, TCalcParameterACI318_08, TBondStrengthFailure_ACI318_08,
                     TConcreteBreakoutTension_ACI318_08>(60975.918);
  CheckAdhesiveAreas<TCalcACI318_Adhesive_11, TCalcParameterACI318_11, TBondStrengthFailure_ACI318_11,
                     TConcreteBreakoutTension_ACI318_11>(68022.654);
  CheckAdhesiveAreas<TCalcACI318_Adhesive_14, TCalcParameterACI318_14, TBondStrengthFailure_ACI318_14,
                     TConcreteBreakoutTension_ACI318_14>(68022.654);
}

}  // namespace
}  // namespace calc_aci318::test
