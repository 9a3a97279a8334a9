// The pry-out of a group and of each anchor alone by one rule: the group is every anchor that resists
// shear within overlapping cones, under the sum of the shears its anchors carry, with the eccentricity
// of those shears about the anchors' centroid; each anchor alone takes its own shear and its own cone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_pryout.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/tests/tension_shear_fixture.h"

namespace calc_aci318::test {
namespace {

using catalogue::TLoadType;
using catalogue::TUnitSystem;

struct TShare {
  double x = 0;   // in
  double y = 0;   // in
  double Vy = 0;  // lbf, along x
  double Vz = 0;  // lbf, along y
};

// The anchors of the plate as the forces library hands them over: every anchor in the default set, the
// ones under shear in the shear set.
struct TForces {
  core::TSchnittkraftList List;
  core::TSchnittkraefte Shear;
  explicit TForces(const std::vector<TShare>& aShares) {
    auto* all = List.Emplace<core::TSchnittkraefte>();
    all->SKType().SetEdgeIndex(-1);
    std::int32_t index = 1;
    for (const TShare& share : aShares) {
      auto* anchor = all->Emplace<core::TSchnittkraft>();
      anchor->Fx = share.x;
      anchor->Fy = share.y;
      anchor->FVyiVy = share.Vy;
      anchor->FVziVz = share.Vz;
      anchor->FVollTragfaehig = true;
      anchor->FDuebelIndex = index++;
      if (anchor->V() > cNoLoadForce) Shear.Emplace<core::TSchnittkraft>(*anchor);
    }
  }
};

// A mechanical anchor of h_ef = 2 in, k_cr = 17, k_cp = 1 (h_ef below 2.5 in), cracked concrete of
// f'c = 4000 psi, Condition B (φ = 0.70), imperial, member 12 in thick.
template <class Bench>
void SetUp(Bench& aBench) {
  aBench.FParameter->FMaterial.FCracked = true;
  aBench.FParameter->FMaterial.FCompressiveStrength = {4000.0, foundation::TStressUnit::su_psi};
  aBench.FParameter->FLoads.SetSeismicShearType(catalogue::TACI_SeismicShearType::ssLegacy);
  aBench.FParameter->FLoads.SetACI_SeismicCategory(catalogue::TACI_SeismicCategory::scD);
  aBench.FAnchor.Seth_ef(2.0);
  aBench.FAnchor.Setk_cr(17.0);
  aBench.FAnchor.Setk_cp("1");
}

// The governing pry-out utilisation (percent) of the shear proofs of one combination.
template <class Calculator, class Parameter>
double GoverningPryout(const std::vector<TShare>& aShares, const TMemberSides& aSides, TLoadType aLoadType) {
  TCalcBench<Calculator, Parameter> bench(aSides, 12.0, TUnitSystem::usImperial);
  SetUp(bench);
  TForces forces(aShares);
  bench.Calc().CalcShearAndInteraction(forces.List, forces.Shear, aLoadType);
  double eta = 0;
  for (const auto& proof : bench.FProofs)
    if (proof->NachweisGefuehrt() && dynamic_cast<const TCustomPryoutFailure_ACI318*>(proof.get()) != nullptr)
      eta = std::max(eta, proof->FEta);
  return eta;
}

// Two anchors at x = ±1.5 in, the left edge 4 in from the first (x = −5.5 in), V_uz with the torsion
// that takes the first anchor's share to V/2 − 1000 lbf and the second's to V/2 + 1000 lbf.
//   N_b = 17 · √4000 · 2^1.5 = 3041.0524 lbf; one whole cone (c = 4 in ≥ 1.5 h_ef: ψ_ed,N = 1):
//   φ V_cp = 0.70 · 1 · 3041.0524 = 2128.7367 lbf.
// V = 2000 lbf, shares 0 and 2000: the second anchor alone, 2000 / 2128.7367 = 93.9524 %; the group of
//   both (A_Nc = 9 · 6 = 54 in², e'_N = 1.5 in, ψ_ec,N = 1 / (1 + 3/6) = 2/3, 54/36 · 2/3 = 1) the same.
// V = 1990 lbf, shares −5 and 1995: the first anchor carries 5 lbf, below a quarter of the mean share
//   (1000 lbf), so its cone joins the second's by its share, w = (5 / 250)² = 0.0004: A_Nc = 36 + 0.0004 ·
//   (54 − 36) = 36.0072 in², the centroid x = (1.5 − 0.0004 · 1.5) / 1.0004 = 1.498800 in.
//   By magnitude: 5 + 1995 = 2000 lbf at x = (−7.5 + 2992.5) / 2000 = 1.4925 in, e'_N = 0.006300 in,
//   ψ_ec,N = 1 / (1 + 2 · 0.006300 / 6) = 0.997904, V / ψ = 2004.20 lbf;
//   on the line of action: R = 1990 lbf, M = (−2.998800)(−5) + (0.001200)(1995) = 17.386 lb·in about the
//   centroid, e'_N = 0.008737 in, V / ψ = 1995.80 lbf: the first reading governs.
//   N_cbg = 36.0072/36 · 0.997904 · 3041.0524 = 3035.28 lbf, φ V_cpg = 2124.70 lbf: 2000 / 2124.70 =
//   94.1309 %; the second anchor alone 1995 / 2128.7367 = 93.7176 %. (With the first anchor's whole cone,
//   as when every anchor of the plate joined the group, 93.7958 %.)
// The single-anchor proof cut at the mid-line by the first anchor's 5 lbf (A_Nc = 27 in²) gave 125.0 %.
// Seismic (SDC D, ϕ_seis = 0.75): 125.2699 % and 125.5079 %.
template <class Calculator, class Parameter>
void ExpectRepro() {
  TMemberSides sides;
  sides.Left = -5.5;
  sides.LeftFinite = true;
  const auto shares = [](double aV) {
    return std::vector<TShare>{{-1.5, 0, 0, aV / 2 - 1000}, {1.5, 0, 0, aV / 2 + 1000}};
  };
  for (const TLoadType type : {TLoadType::ltNormal, TLoadType::ltSeismic}) {
    SCOPED_TRACE(type == TLoadType::ltNormal ? "ordinary" : "seismic, SDC D");
    const double factor = type == TLoadType::ltNormal ? 1.0 : 1.0 / 0.75;
    const double atZero = GoverningPryout<Calculator, Parameter>(shares(2000), sides, type);
    const double atFive = GoverningPryout<Calculator, Parameter>(shares(1990), sides, type);
    EXPECT_NEAR(atZero, 93.9524 * factor, 1e-3);
    EXPECT_NEAR(atFive, 94.1309 * factor, 1e-3);
  }
}

TEST(PryoutRule, ANeighboursFirstLbfMovesThePryoutByAboutWhatItAddsInEveryEdition) {
  {
    SCOPED_TRACE("ACI 318-08");
    ExpectRepro<TCalcACI318_Mechanical_08, core::TCalcParameterACI318_08>();
  }
  {
    SCOPED_TRACE("ACI 318-11");
    ExpectRepro<TCalcACI318_Mechanical_11, core::TCalcParameterACI318_11>();
  }
  {
    SCOPED_TRACE("ACI 318-14");
    ExpectRepro<TCalcACI318_Mechanical_14, core::TCalcParameterACI318_14>();
  }
}

// The eccentricity of the group's shear is where its anchors' shears resolve, whatever the load's
// angle: anchors at x = ±1.5 in, the second with (Vy, Vz) = (1341.6, 2591.1) lbf, the first with
// (1341.6, 0). |V_2| = 2917.8228 lbf, |V_1| = 1341.6 lbf, V_ua = 4259.4228 lbf;
// x_V = 1.5 · (2917.8228 − 1341.6) / 4259.4228 = 0.555083 in, y_V = 0: e'_N = (0.555083, 0). (The
// line of action of the net shear lies 1.5 · 2591.1 / 3730.0 = 1.042 in off: it shrinks with the angle.)
// Pure torsion on a 2 × 2 square of side 3 in (equal shares, opposite signs): V_ua = 4 · 500 lbf, e'_N = 0.
TEST(PryoutRule, TheEccentricityIsWhereTheAnchorsShearsResolve) {
  TForces inclined({{-1.5, 0, 1341.6, 0}, {1.5, 0, 1341.6, 2591.1}});
  const TPryoutShear shear = PryoutShearOf(*inclined.List.GetDefaultSchnittkraft());
  EXPECT_NEAR(shear.V_ua, 4259.4228, 1e-4);
  EXPECT_NEAR(shear.e_x, 0.555083, 1e-6);
  EXPECT_NEAR(shear.e_y, 0.0, 1e-12);
  EXPECT_NEAR(PryoutPsiEc(shear, 6.0), 1.0 / (1.0 + 2.0 * 0.555083 / 6.0), 1e-6);
  TForces torsion({{0, 0, 500, -500}, {3, 0, 500, 500}, {3, 3, -500, 500}, {0, 3, -500, -500}});
  const TPryoutShear couple = PryoutShearOf(*torsion.List.GetDefaultSchnittkraft());
  EXPECT_NEAR(couple.V_ua, 4 * 500 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(couple.e_x, 0.0, 1e-12);
  EXPECT_NEAR(couple.e_y, 0.0, 1e-12);
}

// A layout, mirrored (x → −x) or turned by 90° ((x, y) → (−y, x), shares turned alike), with its edges.
enum class TPose { Plain, Mirrored, Turned };

TShare Posed(TShare aShare, TPose aPose) {
  if (aPose == TPose::Mirrored) return {-aShare.x, aShare.y, -aShare.Vy, aShare.Vz};
  if (aPose == TPose::Turned) return {-aShare.y, aShare.x, -aShare.Vz, aShare.Vy};
  return aShare;
}

TMemberSides PosedSides(double aLeft, TPose aPose) {
  TMemberSides sides;
  if (aPose == TPose::Mirrored) {
    sides.Right = -aLeft;
    sides.RightFinite = true;
  } else if (aPose == TPose::Turned) {
    sides.Bottom = aLeft;
    sides.BottomFinite = true;
  } else {
    sides.Left = aLeft;
    sides.LeftFinite = true;
  }
  return sides;
}

struct TLayout {
  const char* Name;
  std::vector<TShare> Shares;  // the neighbour (the last anchor) carries nothing
};

// A neighbour's share going from 0 to 3 lbf, either sign, along x or along y: the engine's group takes
// the neighbour's cone by the square of its part of a quarter of the mean shear, so that group moves by
// about what the share adds to the load (within 4 · 3 lbf over the shear of the plate, relative); the
// group the code forms takes the neighbour whole from its first lbf (17.5.3.1(b), 17.4.2.4), and where
// that group's eccentricity outweighs its larger area it governs at once. So the governing pry-out never
// falls at a stroke, and where it rises by more than that band it rises by a step: a tenth of the share
// gives the same utilisation to 1 %. Mirrored and turned layouts give the same utilisation. The edge lies
// 2 in to the left of the leftmost anchor, inside 1.5 h_ef.
TEST(PryoutRule, ANeighboursFirstSharesMoveThePryoutByWhatTheyAddOrByTheCodesOwnStepMirroredAndTurned) {
  const std::vector<TLayout> layouts = {
      {"pair", {{0, 0, 0, 1800}, {3, 0, 0, 0}}},
      {"row of three, the end joins", {{0, 0, 600, 900}, {2, 0, 600, 900}, {4, 0, 0, 0}}},
      {"row of three, the middle joins", {{0, 0, 0, 1200}, {4, 0, 0, 1200}, {2, 0, 0, 0}}},
      {"square, a corner joins", {{0, 0, 700, 0}, {3, 0, 700, 0}, {0, 3, 700, 0}, {3, 3, 0, 0}}},
      {"L, under torsion", {{0, 0, -400, 400}, {3, 0, 400, 400}, {0, 3, 0, 0}}},
      {"triangle", {{0, 0, 1000, 500}, {4, 0, 1000, -500}, {2, 3, 0, 0}}},
  };
  for (const TLayout& layout : layouts) {
    double total = 0;
    for (const TShare& share : layout.Shares) total += std::hypot(share.Vy, share.Vz);
    double plain = -1;
    for (const TPose pose : {TPose::Plain, TPose::Mirrored, TPose::Turned}) {
      SCOPED_TRACE(::testing::Message() << layout.Name << ", pose " << static_cast<int>(pose));
      const auto eta = [&](double aVy, double aVz) {
        std::vector<TShare> shares = layout.Shares;
        shares.back().Vy = aVy;
        shares.back().Vz = aVz;
        for (TShare& share : shares) share = Posed(share, pose);
        return GoverningPryout<TCalcACI318_Mechanical_14, core::TCalcParameterACI318_14>(
            shares, PosedSides(-2.0, pose), TLoadType::ltNormal);
      };
      const double none = eta(0, 0);
      ASSERT_GT(none, 0);
      if (plain < 0) plain = none;
      EXPECT_NEAR(none, plain, 1e-9 * plain);
      for (const auto& [vy, vz] : std::vector<std::pair<double, double>>{{3, 0}, {-3, 0}, {0, 3}, {0, -3}}) {
        SCOPED_TRACE(::testing::Message() << "neighbour (" << vy << ", " << vz << ") lbf");
        const double band = 4.0 * 3.0 / total * none;
        const double moved = eta(vy, vz), tenth = eta(vy / 10, vz / 10);
        EXPECT_GE(moved, none - band);
        EXPECT_GE(tenth, none - band);
        if (moved - none > band) {
          EXPECT_NEAR(tenth, moved, 0.01 * moved);
        } else {
          EXPECT_LE(std::fabs(tenth - none), 0.15 * std::fabs(moved - none) + 1e-9 * none);
        }
      }
    }
  }
}

}  // namespace
}  // namespace calc_aci318::test
