// The eccentricity of shear on an anchor group and the single-anchor pry-out under torsion, designed end
// to end over the real libraries and the sample catalogue. Imperial, cracked 4000 psi, Condition B,
// rigid plate, no edges unless named; y across, z up.
//
// ACI 318-14 17.5.2.5 (318-11 and -08 D.6.2.5): where only some anchors are loaded in shear towards the
// edge, only those count for e'_V and for V_cbg. Their shares act at the anchors that carry them, and
// e'_V is the distance between their resultant and those anchors' centroid: a torsion couple over the
// small net shear it leaves is no eccentricity of that shear.
//
// Edge repro: da4_0 at (y, z) = (±3, ±6) in on a 10 × 16 × 1/2 in plate, the bottom edge 5 in below the
// lower row, h = 12 in, M_ux = 8333 lb·ft = 99,996 lb·in, FWA 5/8" × 4" (d_a = 0.625 in, h_ef = 4 in).
// Torsion shares (J = 4 × (3² + 6²) = 180 in²): along the edge ±T·6/180 = ±3333.2 lbf (lower row one
// way, upper row the other), across it ±T·3/180 = ±1666.6 lbf, towards the edge on the column at one
// side, away from it on the other. The lower row is the edge group and takes the shares of the anchors
// behind it (R17.5.2.1, the front row takes the whole shear), the shares towards the edge only where they
// are towards it, and each sign of the shares along the edge is proved on its own (torsion turns the two
// rows opposite ways along the edge; neither cancels the other). Across the edge only the anchor whose
// column pushes towards it is loaded: 1666.6 + 1666.6 = 3333.2 lbf; the other front anchor and its column
// push away from the edge and belong to no breakout towards it. Along the edge, for the sign of the
// lower row, both front anchors carry their own 3333.2 lbf (the anchors behind hold the other sign);
// for the other sign the upper row's 3333.2 lbf each move forward to the front anchors: 6666.4 lbf
// either way, with the 3333.2 lbf across.
//   V_b = 7 (l_e / d_a)^0.2 √d_a λ √f'c c_a1^1.5 = 7 × 6.4^0.2 × 0.790569 × 63.2456 × 5^1.5
//       = 7 × 1.449561 × 0.790569 × 63.2456 × 11.18034 = 5672.3 lbf (below 9 λ √f'c c_a1^1.5 = 6364.0);
//   across (17.5.2.1(a)), the one anchor loaded towards the edge: A_Vc = 15 × 7.5 = 112.5 in² = A_Vc0;
//   its share acts at the anchor that carries it, e'_V = 0, ψ_ec,V = 1; ψ_ed,V = 1 (no edge beside),
//   ψ_c,V = 1.0, ψ_h,V = max(1, √(7.5 / 12)) = 1; ϕ V_cb = 0.70 × 5672.3 = 3970.6 lbf,
//   β⊥ = 3333.2 / 3970.6 = 0.83947;
//   along (17.5.2.1(c)), the two front anchors: A_Vc = (7.5 + 6 + 7.5) × 7.5 = 157.5 in², A_Vc0 =
//   112.5 in², both at c = 5 in (e'_V = 0), ψ_ed,V = 1: 2 ϕ V_cbg = 2 × 0.70 × 1.4 × 5672.3 =
//   11,117.7 lbf, β∥ = 6666.4 / 11,117.7 = 0.59962;
//   η = √(0.83947² + 0.59962²) = 103.16 %: fails. (Netting the upper row's share along the edge against
//   the lower row's at the front anchor left it 0 along and 83.95 %.)
// Taking the torsion couple over the net shear instead (the couple of the shares along the edge,
// T × 144/180 = 79,997 lb·in, with the 10,000 lb·in of the shares across it) gives e'_V = 27 in,
// ψ_ec,V = 0.217 and 275.8 % across the edge alone.
//
// Pry-out repro: da3_0 at y = −3, 0, 3 in (z = 0), M_ux = 500 lb·ft = 6000 lb·in, FSA 3/8" × 1-5/8"
// (h_ef = 1.625 in, k_c = 17, k_cp = 1), no edges. The end anchors carry ±6000 × 3 / 18 = ±1000 lbf
// along z, the middle one none of the torsion; a small shear of 5 lbf adds 5/3 lbf to each.
//   N_b = 17 × √4000 × 1.625^1.5 = 17 × 63.2456 × 2.071477 = 2227.2 lbf; 3 h_ef = 4.875 in.
//   Single anchor (17.5.3.1a): an end anchor with its own shear against its own whole cone, whatever its
//   neighbours carry: A_Nc = A_Nc0, N_cb = 2227.2 lbf, ϕ V_cp = 0.70 × 2227.2 = 1559.0 lbf;
//   η = 1000 / 1559.0 = 64.14 %; with 5 lbf across the row 1001.67 / 1559.0 = 64.25 %, along it
//   √(1000² + 1.67²) = 1000.001 lbf, 64.14 %.
//   Group (17.5.3.1b): the anchors that carry shear. Under the torsion alone the middle anchor carries
//   none and joins no group, and the end anchors' cones stand apart (6 in ≥ 4.875 in): each is a group of
//   one, 64.14 %. With 5 lbf along or across the row each anchor takes 5/3 lbf more; the middle one's
//   1.667 lbf lie below a quarter of the mean shear (0.25 × 667.2 = 166.8 lbf), so its cone joins each
//   end anchor's at w = (1.667 / 166.8)² = 0.0000999: A_Nc = 23.7656 + 0.0000999 × (38.3906 − 23.7656) =
//   23.7671 in², the centroid 0.0003 in towards the middle.
//   Along the row: by magnitude 1000.0014 + 1.667 = 1001.67 lbf, 0.0047 in off the centroid; on the line
//   of action R = 1000.006 lbf, M = 0.30 lb·in about the centroid: the magnitude governs, V / ψ =
//   1001.67 × (1 + 2 × 0.0047 / 4.875) = 1003.6 lbf, η = 1003.6 / (0.70 × 2227.2 × 23.7671 / 23.7656) =
//   64.37 %.
//   Across the row (the end anchor with 1001.67 lbf): both readings 1003.33 lbf at 0.0047 in, V / ψ =
//   1005.3 lbf, η = 64.48 %; that anchor alone 1001.67 / 1559.0 = 64.25 %.
//   (Over the three cones with the unloaded middle one, as before, the group gave 57.51 %: two anchors
//   whose cones stand apart, held up by a third that pushes nothing.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/position_parts.h"
#include "core/app/session/dm_anchor.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"
#include "tools/design_run.h"
#include "tools/tests/design_outcome.h"

namespace tools {
namespace {

using core::TAnchorOutcome;
using core::TDesignRun;
using foundation::TForceUnit;
using foundation::TLengthUnit;
namespace fs = std::filesystem;

const fs::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
const char* const cWedge58x4 = "FWA 5/8\" x 4\" carbon steel";
const char* const cScrew38 = "FSA 3/8\" x 1-5/8\" stainless steel";

enum class TEdge { None, Bottom, Top, Left };

struct TCase {
  core::TAnchorArrangement Arrangement = core::TAnchorArrangement::da4_0;
  double Sy = 6, Sz = 12;                    // spacings, in
  double Rotation = 0;                       // of the group, degrees
  double PlateWidth = 10, PlateLength = 16;  // in
  TEdge Edge = TEdge::None;                  // 5 in from the nearest anchors
  core::TDesignMethodACI318Type Edition = core::TDesignMethodACI318Type::dmACI318_14;
  double Mx = 0;          // lbf·ft
  double Vy = 0, Vz = 0;  // lbf
};

// The edge repro, or with aTurned the same group turned by 90° (columns along z, the edge on the left).
TCase EdgeCase(bool aTurned, TEdge aEdge, double aMx) {
  TCase c;
  c.Sy = aTurned ? 12 : 6;
  c.Sz = aTurned ? 6 : 12;
  c.PlateWidth = aTurned ? 16 : 10;
  c.PlateLength = aTurned ? 10 : 16;
  c.Edge = aTurned ? TEdge::Left : aEdge;
  c.Mx = aMx;
  return c;
}

// The pry-out repro, or with aTurned the row along z.
TCase RowCase(bool aTurned, double aMx) {
  TCase c;
  c.Arrangement = core::TAnchorArrangement::da3_0;
  c.Sy = 3;
  c.Sz = aTurned ? 3 : 0;
  c.Rotation = aTurned ? 90 : 0;
  c.PlateWidth = aTurned ? 3 : 9;
  c.PlateLength = aTurned ? 9 : 3;
  c.Mx = aMx;
  return c;
}

class TShearEccentricityTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FFolder;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  TDesignRun FRun{FSession};

  fs::path Write(const TCase& aCase) {
    const fs::path file = FFolder.File("eccentric.json");
    FRun.Open(cProjects / "mechanical_edge.json");
    core::TAnchorPosition& position = *FRun.DataModule().Project()->Positions()[0];
    position.SetDesignMethodACI318(aCase.Edition);
    core::TAnchorGroup& group = position.Geometry().AnchorGroup();
    group.SetArrangement(aCase.Arrangement);
    group.SetRotationAngle(aCase.Rotation);
    for (foundation::TLengthValue* s : {&group.Achsabstand_Sy1(), &group.Achsabstand_Sy2()})
      s->SetValueAndUnit(aCase.Sy, TLengthUnit::lu_in, false);
    for (foundation::TLengthValue* s : {&group.Achsabstand_Sz1(), &group.Achsabstand_Sz2()})
      s->SetValueAndUnit(aCase.Sz, TLengthUnit::lu_in, false);
    core::TAnchorPlate& plate = position.Geometry().AnchorPlate();
    plate.FWidth.SetValueAndUnit(aCase.PlateWidth, TLengthUnit::lu_in, true);
    plate.FLength.SetValueAndUnit(aCase.PlateLength, TLengthUnit::lu_in, true);
    plate.FThickness.SetValueAndUnit(0.5, TLengthUnit::lu_in, true);
    core::TConcrete& concrete = position.Geometry().Concrete();
    concrete.FThickness.SetValueAndUnit(12, TLengthUnit::lu_in, true);
    concrete.FEdgeLeft = aCase.Edge == TEdge::Left;
    concrete.FEdgeRight = false;
    concrete.FEdgeBottom = aCase.Edge == TEdge::Bottom;
    concrete.FEdgeTop = aCase.Edge == TEdge::Top;
    for (foundation::TLengthValue* d :
         {&concrete.FEdgeDistanceLeft, &concrete.FEdgeDistanceBottom, &concrete.FEdgeDistanceTop})
      d->SetValueAndUnit(5, TLengthUnit::lu_in, true);
    position.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
    core::TLoads& loads = position.Loads();
    loads.FN_u.SetValueAndUnit(0, TForceUnit::fu_lbf, true);
    loads.FV_uy.SetValueAndUnit(aCase.Vy, TForceUnit::fu_lbf, true);
    loads.FV_uz.SetValueAndUnit(aCase.Vz, TForceUnit::fu_lbf, true);
    loads.FM_ux.SetValueAndUnit(aCase.Mx, foundation::TMomentUnit::mu_lbf_ft, true);
    loads.FM_uy.SetValueAndUnit(0, foundation::TMomentUnit::mu_lbf_in, true);
    loads.FM_uz.SetValueAndUnit(0, foundation::TMomentUnit::mu_lbf_in, true);
    FRun.DataModule().Project()->SaveToFile(file);
    return file;
  }

  TAnchorOutcome Design(const TCase& aCase, const std::string& aAnchor) {
    return DesignFirstPosition(FRun, Write(aCase), aAnchor);
  }
};

TEST_F(TShearEccentricityTest, TorsionAtAnEdgeTakesTheShareTowardsTheEdgeAtTheAnchorThatCarriesIt) {
  for (const auto edition : cEditions) {
    for (const bool turned : {false, true}) {
      for (const TEdge edge : {TEdge::Bottom, TEdge::Top}) {
        if (turned && edge == TEdge::Top) continue;
        for (const double mx : {8333.0, -8333.0}) {
          SCOPED_TRACE(testing::Message()
                       << "edition " << static_cast<int>(edition) << (turned ? " turned" : "") << " edge "
                       << static_cast<int>(edge) << " M_ux " << mx);
          TCase c = EdgeCase(turned, edge, mx);
          c.Edition = edition;
          const TAnchorOutcome anchor = Design(c, cWedge58x4);
          ASSERT_TRUE(anchor.Calculated);
          const std::optional<double> eta =
              EtaOf(anchor, EditionKind("nkConcreteEdgeFailure_ACI318", edition));
          ASSERT_TRUE(eta.has_value());
          EXPECT_NEAR(*eta, 103.16, 0.05);
          EXPECT_FALSE(anchor.Passed);
        }
      }
    }
  }
}

TEST_F(TShearEccentricityTest, ASingleAnchorsPryoutTakesItsOwnConeAndTheGroupTheSumOfTheShears) {
  struct TSmall {
    double Along, Across;  // lbf
    double Single, Group;  // percent
  };
  // The small shear along the row and across it, of either sign, and none.
  const TSmall cases[] = {{0, 0, 64.14, 64.14},
                          {5, 0, 64.14, 64.37},
                          {-5, 0, 64.14, 64.37},
                          {0, 5, 64.25, 64.48},
                          {0, -5, 64.25, 64.48}};
  for (const auto edition : cEditions) {
    for (const bool turned : {false, true}) {
      for (const TSmall& small : cases) {
        SCOPED_TRACE(testing::Message()
                     << "edition " << static_cast<int>(edition) << (turned ? " turned" : "") << " along "
                     << small.Along << " across " << small.Across);
        TCase c = RowCase(turned, 500);
        c.Edition = edition;
        (turned ? c.Vz : c.Vy) = small.Along;
        (turned ? c.Vy : c.Vz) = small.Across;
        const TAnchorOutcome anchor = Design(c, cScrew38);
        ASSERT_TRUE(anchor.Calculated)
            << (anchor.Errors.empty() ? "" : anchor.Errors.front())
            << (anchor.Warnings.empty() ? "" : anchor.Warnings.front()) << anchor.Name;
        // An anchor alone that is a group of one is the group's proof, listed once.
        const std::optional<double> single =
            EtaOf(anchor, EditionKind("nkPryoutAnchor_Mechanical_ACI318", edition));
        if (single.has_value()) {
          EXPECT_NEAR(*single, small.Single, 0.005 * small.Single);
        }
        const std::optional<double> group =
            EtaOf(anchor, EditionKind("nkPryoutGroup_Mechanical_ACI318", edition));
        ASSERT_TRUE(group.has_value());
        EXPECT_NEAR(*group, small.Group, 0.0005 * small.Group);
      }
    }
  }
}

// The neighbourhood of both repros: a shear of 0.5 % of the largest anchor shear added in any of four
// directions, or in those directions turned by 1°, and taken away again, moves no proof by more than about
// its share (1 % of it, or 0.1 percentage points), and a proof it adds or removes stays below 1 %; in every
// edition, for either sense of the torsion and with the group turned by 90°.
// In the row the middle anchor carries none of the torsion and joins no pry-out group; its first lbf
// brings its cone in by its share of the mean shear, so the small shear moves the group's proof by about
// what it adds, as it does every other proof.
TEST_F(TShearEccentricityTest, ASmallShearAddedToTorsionMovesNoProofByMoreThanItsShare) {
  struct TBase {
    TCase Case;
    const char* Anchor;
    double Small;  // lbf, 0.5 % of the largest anchor shear
  };
  std::vector<TBase> bases;
  for (const bool turned : {false, true}) {
    for (const double sense : {1.0, -1.0}) {
      // Largest anchor shear: √(3333.2² + 1666.6²) = 3726.6 lbf, and 1000 lbf in the row.
      bases.push_back({EdgeCase(turned, TEdge::Bottom, sense * 8333), cWedge58x4, 18.6});
      bases.push_back({RowCase(turned, sense * 500), cScrew38, 5.0});
    }
  }
  int compared = 0;
  for (const TBase& base : bases) {
    for (const auto edition : cEditions) {
      TCase c = base.Case;
      c.Edition = edition;
      const TAnchorOutcome reference = Design(c, base.Anchor);
      ASSERT_TRUE(reference.Calculated);
      for (const double degrees : {0.0, 90.0, 180.0, 270.0, 1.0, 91.0, 181.0, 271.0}) {
        SCOPED_TRACE(testing::Message()
                     << base.Anchor << " M_ux " << c.Mx << " spacing " << c.Sy << " × " << c.Sz << " edition "
                     << static_cast<int>(edition) << " at " << degrees << "°");
        TCase nudged = c;
        const double angle = degrees * std::numbers::pi / 180;
        nudged.Vy = base.Small * std::cos(angle);
        nudged.Vz = base.Small * std::sin(angle);
        const TAnchorOutcome moved = Design(nudged, base.Anchor);
        ASSERT_TRUE(moved.Calculated);
        // Both ways: from the torsion alone to the nudged load, and back.
        for (const auto& [from, to] : {std::pair{&reference, &moved}, {&moved, &reference}}) {
          for (const auto& proof : to->Proofs) {
            SCOPED_TRACE(proof.Kind);
            std::optional<double> before = EtaOf(*from, proof.Kind);
            // An anchor alone that is a group of one is listed once, as the group's proof.
            const std::size_t single = proof.Kind.find("nkPryoutAnchor");
            if (!before.has_value() && single != std::string::npos)
              before = EtaOf(*from, std::string(proof.Kind).replace(single, 14, "nkPryoutGroup"));
            if (before.has_value()) {
              EXPECT_NEAR(proof.Eta, *before, 0.1 + 0.01 * *before);
            } else {
              EXPECT_LT(proof.Eta, 1.0);
            }
          }
          EXPECT_NEAR(to->MaxEta, from->MaxEta, 0.1 + 0.01 * from->MaxEta);
        }
        EXPECT_EQ(moved.Passed, reference.Passed);
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 8 * 3 * 8);
}

}  // namespace
}  // namespace tools
