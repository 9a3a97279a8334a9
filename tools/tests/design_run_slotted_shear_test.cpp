// Anchors in slotted holes under a shear with two components, designed end to end over the real
// libraries and the sample catalogue: an anchor takes no shear along its slot, and the concrete proofs
// in shear are formed from the anchors that carry the shear each of them checks.
//
// ACI 318-14 R17.5.2.1 and the commentary on slotted holes: the anchors in slots take no shear in the
// slot's direction, so the edge breakout towards an edge is checked from the row that does take the
// shear towards it, with the whole of it; a small shear across the slots, which the slotted anchors do
// take, adds its own small check and leaves that one as it was. Pry-out (17.5.3) likewise resists the
// shear of the anchors that carry it, with their cones only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/position_parts.h"
#include "core/app/session/design_session.h"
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

// One position of a test project, set up from the mechanical sample's first position.
struct TCase {
  core::TAnchorArrangement Arrangement = core::TAnchorArrangement::da4_0;
  double Sy = 6, Sz = 6;                     // spacings, in
  double PlateWidth = 10, PlateLength = 10;  // in
  double Thickness = 12;                     // member, in
  double Edge = 0;      // in from the outer anchors to the left edge (bottom edge when turned); 0: none
  bool Turned = false;  // the layout turned by 90°
  catalogue::TACI_ConcreteCompressiveStrength Strength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
  core::TDesignMethodACI318Type Edition = core::TDesignMethodACI318Type::dmACI318_14;
  bool Adhesive = false;
  double Vy = 0, Vz = 0;  // lbf
  // Slots set by hand after the layout's own (anchor index from 0, slot).
  std::vector<std::pair<std::size_t, core::TLangloch>> Slots;
  // Anchors placed by hand (y, z in in, the plate's frame) with their slots, in place of the layout's;
  // the load point then sits at their centroid moved by (LoadY, LoadZ).
  std::vector<std::pair<foundation::TPoint2D, core::TLangloch>> Points;
  double LoadY = 0, LoadZ = 0;   // in
  double EdgeBottom = 0;         // in from the lowest anchors to the bottom edge; 0: none (or Edge's)
  double PlateThickness = 0;     // in; 0: the sample's
  double N = 0, Mx = 0, Mz = 0;  // lbf, lbf·in
  bool Seismic = false;          // seismic design category D
};

class TSlottedShearTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FFolder;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  TDesignRun FRun{FSession};

  fs::path Write(const TCase& aCase) {
    const fs::path file = FFolder.File("slotted.json");
    FRun.Open(cProjects / "mechanical_edge.json");
    core::TAnchorPosition& position = *FRun.DataModule().Project()->Positions()[0];
    position.SetDesignMethodACI318(aCase.Edition);
    core::TAnchorGroup& group = position.Geometry().AnchorGroup();
    group.SetArrangement(aCase.Arrangement);
    if (aCase.Turned) group.SetRotationAngle(270);
    for (foundation::TLengthValue* s : {&group.Achsabstand_Sy1(), &group.Achsabstand_Sy2()})
      s->SetValueAndUnit(aCase.Sy, TLengthUnit::lu_in, false);
    for (foundation::TLengthValue* s : {&group.Achsabstand_Sz1(), &group.Achsabstand_Sz2()})
      s->SetValueAndUnit(aCase.Sz, TLengthUnit::lu_in, false);
    for (const auto& [index, slot] : aCase.Slots) group.Positions()[index]->SetLangloch(slot);
    if (!aCase.Points.empty()) {
      EXPECT_EQ(static_cast<std::size_t>(group.Count()), aCase.Points.size());
      foundation::TPoint2D centroid(0, 0);
      for (std::size_t i = 0; i < aCase.Points.size() && i < group.Positions().Count(); ++i) {
        const auto& [point, slot] = aCase.Points[i];
        group.Positions()[i]->FPositionY.SetValueAndUnit(point.x, TLengthUnit::lu_in, true);
        group.Positions()[i]->FPositionZ.SetValueAndUnit(point.y, TLengthUnit::lu_in, true);
        group.Positions()[i]->SetLangloch(slot);
        centroid.x += point.x / static_cast<double>(aCase.Points.size());
        centroid.y += point.y / static_cast<double>(aCase.Points.size());
      }
      position.Profile().FPositionY.SetValueAndUnit(centroid.x + aCase.LoadY, TLengthUnit::lu_in, true);
      position.Profile().FPositionZ.SetValueAndUnit(centroid.y + aCase.LoadZ, TLengthUnit::lu_in, true);
    }
    core::TAnchorPlate& plate = position.Geometry().AnchorPlate();
    plate.FWidth.SetValueAndUnit(aCase.PlateWidth, TLengthUnit::lu_in, true);
    plate.FLength.SetValueAndUnit(aCase.PlateLength, TLengthUnit::lu_in, true);
    core::TConcrete& concrete = position.Geometry().Concrete();
    concrete.FThickness.SetValueAndUnit(aCase.Thickness, TLengthUnit::lu_in, true);
    concrete.FEdgeLeft = aCase.Edge > 0 && !aCase.Turned;
    concrete.FEdgeBottom = (aCase.Edge > 0 && aCase.Turned) || aCase.EdgeBottom > 0;
    if (aCase.Edge > 0)
      (aCase.Turned ? concrete.FEdgeDistanceBottom : concrete.FEdgeDistanceLeft)
          .SetValueAndUnit(aCase.Edge, TLengthUnit::lu_in, true);
    if (aCase.EdgeBottom > 0)
      concrete.FEdgeDistanceBottom.SetValueAndUnit(aCase.EdgeBottom, TLengthUnit::lu_in, true);
    if (aCase.PlateThickness > 0)
      plate.FThickness.SetValueAndUnit(aCase.PlateThickness, TLengthUnit::lu_in, true);
    position.Seismic().FCategoryACI =
        aCase.Seismic ? catalogue::TACI_SeismicCategory::scD : catalogue::TACI_SeismicCategory::scA;
    position.Material().FACI_CompressiveStrength = aCase.Strength;
    position.Filter().FIsAdhesive = aCase.Adhesive;
    position.Filter().FIsMechanical = !aCase.Adhesive;
    position.Filter().FIsThreadedRod = aCase.Adhesive;
    core::TLoads& loads = position.Loads();
    loads.FN_u.SetValueAndUnit(aCase.N, TForceUnit::fu_lbf, true);
    loads.FV_uy.SetValueAndUnit(aCase.Vy, TForceUnit::fu_lbf, true);
    loads.FV_uz.SetValueAndUnit(aCase.Vz, TForceUnit::fu_lbf, true);
    loads.FM_ux.SetValueAndUnit(aCase.Mx, foundation::TMomentUnit::mu_lbf_in, true);
    loads.FM_uy.SetValueAndUnit(0, foundation::TMomentUnit::mu_lbf_in, true);
    loads.FM_uz.SetValueAndUnit(aCase.Mz, foundation::TMomentUnit::mu_lbf_in, true);
    FRun.DataModule().Project()->SaveToFile(file);
    return file;
  }

  TAnchorOutcome Design(const TCase& aCase, const std::string& aAnchor) {
    return DesignFirstPosition(FRun, Write(aCase), aAnchor);
  }
};

const char* const cWedge58 = "FWA 5/8\" x 5\" carbon steel";
const char* const cWedge34 = "FWA 3/4\" x 4-3/4\" carbon steel";
const char* const cScrew38 = "FSA 3/8\" x 1-5/8\" stainless steel";
const char* const cAdhesive58 = "FIA 500 FIA-R 5/8\" carbon steel";
const char* const cAdhesive38 = "FIA 500 FIA-R 3/8\" carbon steel";

// The 2 × 3 plate of layout da6_2: anchors at y = −6, 0, 6 in and z = ±3 in on a 16 × 10 in plate, the
// left edge 7 in from the column at y = −6 (anchors 1 and 4, which the layout slots along y), h = 18 in,
// cracked 4000 psi. aTurned: the same group turned by 90°, the slotted row along z nearest the bottom
// edge, so that the shear towards the edge is V_uz.
TCase EdgeRepro(core::TAnchorArrangement aArrangement, bool aTurned) {
  TCase c;
  c.Arrangement = aArrangement;
  c.PlateWidth = aTurned ? 10 : 16;
  c.PlateLength = aTurned ? 16 : 10;
  c.Thickness = 18;
  c.Edge = 7;
  c.Turned = aTurned;
  return c;
}

// ACI 318-14 17.5.2 (318-11 D.6.2, 318-08 D.6.2 alike) from the column at y = 0, c_a1 = 13 in, which takes
// the whole of V_uy = −20 kip towards the edge (R17.5.2.1: the slotted column slides along its slots and
// takes none of it; the column behind passes its share to the one in front):
//   FWA 5/8" × 5": d_a = 0.625 in, h_ef = 5 in, l_e = min(h_ef, 8 d_a) = 5 in;
//   V_b = min(7 (l_e / d_a)^0.2 √d_a, 9) λ √f'c c_a1^1.5 = min(7 × 8^0.2 × 0.790569, 9) × 63.2456 × 13^1.5
//       = 8.38777 × 63.2456 × 46.8722 = 24865.7 lbf (318-08 has no bound of 9; 8.39 lies below it);
//   A_Vc = (1.5 c_a1 + 6 + 1.5 c_a1) × min(1.5 c_a1, h) = (19.5 + 6 + 19.5) × 18 = 810 in² (the anchors at
//       z = ±3, the edge endless); A_Vco = 4.5 c_a1² = 760.5 in²;
//   ψ_ec,V = 1 (no eccentricity), ψ_ed,V = 1 (c_a2 endless), ψ_c,V = 1.0 (cracked, no edge bars),
//   ψ_h,V = √(1.5 c_a1 / h) = √(19.5 / 18) = 1.040833;
//   V_cbg = 810 / 760.5 × 1.040833 × 24865.7 = 27565.6 lbf; φ = 0.70 (Condition B);
//   η = 20000 / (0.70 × 27565.6) = 103.65 %: fails.
// With V_uz = ±100 lbf across the slots every anchor takes 100 / 6 = 16.7 lbf of it: the front column
// (anchors 1, 4 at 7 in) carries only 33 lbf along the edge, against 2 V_cb at 7 in (17.5.2.1(c)); the
// column at 13 in carries the whole V_uy and 67 lbf along the edge: α = atan(67 / 20000) = 0.19°, and
// η stays 103.65 % (to 0.0001 %).
//
// Layout da3_1 (a row of three at y = −6, 0, 6 in, the first slotted along the row), V_uy = −9 kip,
// FWA 3/4" × 4-3/4": d_a = 0.75 in, h_ef = l_e = 4.75 in; from anchor 2 at c_a1 = 13 in with all of it:
//   V_b = min(7 × (4.75 / 0.75)^0.2 × √0.75, 9) × 63.2456 × 46.8722 = 8.76910 × 2964.45 = 25995.6 lbf;
//   A_Vc = 3 × 13 × 18 = 702 in², A_Vco = 760.5 in², ψ_h,V = 1.040833, the other ψ 1;
//   V_cb = 702 / 760.5 × 1.040833 × 25995.6 = 24975.8 lbf; η = 9000 / (0.70 × 24975.8) = 51.48 %.
TEST_F(TSlottedShearTest, ChecksTheEdgeFromTheRowThatTakesTheShearWhateverSmallShearCrossesTheSlots) {
  const struct {
    core::TAnchorArrangement Arrangement;
    const char* Anchor;
    double Shear;  // lbf, towards the edge
    double Eta;    // %
  } cases[] = {{core::TAnchorArrangement::da6_2, cWedge58, -20000, 103.65},
               {core::TAnchorArrangement::da3_1, cWedge34, -9000, 51.48}};
  for (const auto& k : cases) {
    for (const bool turned : {false, true}) {
      for (const auto edition : cEditions) {
        for (const double across : {0.0, 100.0, -100.0}) {
          SCOPED_TRACE(testing::Message()
                       << static_cast<int>(k.Arrangement) << (turned ? " turned" : "") << " edition "
                       << static_cast<int>(edition) << " across " << across);
          TCase c = EdgeRepro(k.Arrangement, turned);
          c.Edition = edition;
          (turned ? c.Vz : c.Vy) = k.Shear;
          (turned ? c.Vy : c.Vz) = across;
          const TAnchorOutcome anchor = Design(c, k.Anchor);
          ASSERT_TRUE(anchor.Calculated);
          const std::string kind = EditionKind("nkConcreteEdgeFailure_ACI318", edition);
          const std::optional<double> eta = EtaOf(anchor, kind);
          ASSERT_TRUE(eta.has_value());
          EXPECT_NEAR(*eta, k.Eta, 0.005 * k.Eta);
          EXPECT_EQ(anchor.Passed, k.Eta < 100);
        }
      }
    }
  }
}

// Layout da4_0 with anchors at y = ±6 in, z = ±1.75 in on a 15 × 6.5 × 3/8 in plate, the pair at
// z = −1.75 in slotted along z, no edges, h = 5 in, cracked 4500 psi, V_uz = 4050 lbf along the slots:
// the pair at z = +1.75 takes it, 2025 lbf each. The anchors 12 in apart have cones of their own
// (12 > 3 h_ef).
//   FSA 3/8" × 1-5/8": h_ef = 1.625 in, k_c = 17 (cracked), k_cp = 1 (h_ef < 2.5 in);
//   N_b = 17 × √4500 × 1.625^1.5 = 17 × 67.0820 × 2.07148 = 2362.30 lbf; A_Nc = A_Nco = (3 h_ef)² =
//   23.77 in² (the cone of the one anchor, the slotted anchor beside it taking none of this shear);
//   ψ_ec,N = ψ_ed,N = ψ_c,N = ψ_cp,N = 1; V_cp = k_cp N_cb = 2362.30 lbf; φ = 0.70;
//   η = 2025 / (0.70 × 2362.30) = 122.46 %: fails, in every edition (D.6.3 of 318-08 and 318-11 alike).
// With V_uy = ±20 lbf every anchor takes 5 lbf of it. The slotted anchors' 5 lbf lie below a quarter of
// the mean shear (0.25 × 1015.0 = 253.8 lbf), so each joins the cone of the anchor beside it by its share,
// w = (5 / 253.8)² = 0.000388: A_Nc = 23.7656 + 0.000388 × (40.828 − 23.7656) = 23.7722 in², the centroid
// 3.5 × 0.000388 = 0.00136 in towards the slotted anchor. By magnitude 2025.006 + 5 = 2030.0 lbf
// resolve 5 × 3.5 / 2030 = 0.00862 in off the loaded anchor, e'_N = 0.00726 in, ψ_ec,N = 0.99703,
// V / ψ = 2036.05 lbf (on the line of action 2032.2 lbf):
//   η = 2036.05 / (0.70 × 2362.30 × 23.7722 / 23.7656) = 123.09 %.
// (Counted whole, the slotted anchor's cone gave 122.53 %: its 5 lbf added 70 % of a cone at once.)
TEST_F(TSlottedShearTest, PryOutResistsOnlyTheShearOfTheAnchorsThatCarryIt) {
  for (const auto edition : cEditions) {
    for (const double across : {0.0, 20.0, -20.0}) {
      SCOPED_TRACE(testing::Message() << "edition " << static_cast<int>(edition) << " across " << across);
      TCase c;
      c.Arrangement = core::TAnchorArrangement::da4_0;
      c.Sy = 12;
      c.Sz = 3.5;
      c.PlateWidth = 15;
      c.PlateLength = 6.5;
      c.Thickness = 5;
      c.Strength = catalogue::TACI_ConcreteCompressiveStrength::ccs4500;
      c.Edition = edition;
      c.Vz = 4050;
      c.Vy = across;
      c.Slots = {{0, core::TLangloch::llVertical}, {1, core::TLangloch::llVertical}};
      const TAnchorOutcome anchor = Design(c, cScrew38);
      ASSERT_TRUE(anchor.Calculated);
      const std::optional<double> eta =
          EtaOf(anchor, EditionKind("nkPryoutGroup_Mechanical_ACI318", edition));
      ASSERT_TRUE(eta.has_value());
      const double expected = across == 0 ? 122.46 : 123.09;
      EXPECT_NEAR(*eta, expected, 0.005 * expected);
      EXPECT_FALSE(anchor.Passed);
    }
  }
}

// The neighbourhood of the cases above: for slotted layouts near an edge and away from edges, mechanical
// and adhesive, every edition, the main shear along or across the slots and a second component of 0.5 %
// of it of either sign, no proof's utilisation moves by more than about that share (1 % of it, or
// 0.05 percentage points; the pry-out group may step up, MovesWithinItsBand below).
// A proof the second component adds must stay as small.
// How far a proof of kind aKind may move under that share: within 0.05 percentage points plus 1 % of
// it. The group pry-out may also rise by a step of up to 25 %, never fall by more than that band: a
// slotted anchor's first share brings it whole into the group the code forms of the anchors that carry
// shear (17.5.3.1(b), 17.4.2.4), whose eccentricity and edge factors may govern at once (the suite's
// shear reference check holds that group to the code).
bool MovesWithinItsBand(const std::string& aKind, double aBefore, double aAfter) {
  const double band = 0.05 + 0.01 * aBefore;
  if (aKind.find("nkPryoutGroup") == std::string::npos) return std::fabs(aAfter - aBefore) <= band;
  return aAfter >= aBefore - band && aAfter <= aBefore + band + 0.25 * aBefore;
}

TEST_F(TSlottedShearTest, AShareOfHalfAPercentAcrossTheSlotsMovesNoProofByMoreThanThat) {
  struct TPosition {
    TCase Base;
    const char* Anchor;
  };
  std::vector<TPosition> positions;
  for (const bool turned : {false, true}) {
    for (const auto arrangement : {core::TAnchorArrangement::da6_2, core::TAnchorArrangement::da3_1,
                                   core::TAnchorArrangement::da4_2}) {
      for (const char* anchor : {cWedge58, cAdhesive58}) {
        TCase c = EdgeRepro(arrangement, turned);
        c.Adhesive = anchor == cAdhesive58;
        positions.push_back({c, anchor});
        c.Edge = 0;  // the same without an edge: pry-out and steel alone
        positions.push_back({c, anchor});
      }
    }
  }
  int compared = 0;
  for (const TPosition& position : positions) {
    for (const auto edition : cEditions) {
      for (const bool alongSlots : {true, false}) {
        // The main shear towards the edge side (along the slots of a layout that is not turned) or
        // across it; the small one at right angles.
        const double main = -8000;
        TCase c = position.Base;
        c.Edition = edition;
        const bool mainIsVy = alongSlots != c.Turned;
        (mainIsVy ? c.Vy : c.Vz) = main;
        const TAnchorOutcome reference = Design(c, position.Anchor);
        if (!reference.Calculated) continue;
        for (const double sign : {1.0, -1.0}) {
          SCOPED_TRACE(testing::Message() << position.Anchor << " layout " << static_cast<int>(c.Arrangement)
                                          << (c.Turned ? " turned" : "") << " edge " << c.Edge << " edition "
                                          << static_cast<int>(edition) << (alongSlots ? " along" : " across")
                                          << " sign " << sign);
          TCase nudged = c;
          (mainIsVy ? nudged.Vz : nudged.Vy) = sign * 0.005 * std::fabs(main);
          const TAnchorOutcome moved = Design(nudged, position.Anchor);
          ASSERT_TRUE(moved.Calculated);
          for (const auto& proof : moved.Proofs) {
            SCOPED_TRACE(proof.Kind);
            const std::optional<double> before = EtaOf(reference, proof.Kind);
            EXPECT_TRUE(MovesWithinItsBand(proof.Kind, before.value_or(0.0), proof.Eta))
                << before.value_or(0.0) << " % becomes " << proof.Eta << " %";
          }
          for (const auto& proof : reference.Proofs) {
            SCOPED_TRACE(proof.Kind);
            EXPECT_TRUE(EtaOf(moved, proof.Kind).has_value());
          }
          EXPECT_TRUE(MovesWithinItsBand(moved.Governing, reference.MaxEta, moved.MaxEta))
              << reference.MaxEta << " % becomes " << moved.MaxEta << " %";
          ++compared;
        }
      }
    }
  }
  EXPECT_GE(compared, 100);
}

// The proof kind of an edition, seismic or not: ("nkPryoutGroup_Mechanical", 14, true) →
// "nkPryoutGroup_Mechanical_Seismic_ACI318_14".
std::string ProofKind(const std::string& aStem, core::TDesignMethodACI318Type aEdition, bool aSeismic) {
  return EditionKind(aStem + (aSeismic ? "_Seismic" : "") + "_ACI318", aEdition);
}

// In seismic design category D the concrete shear proofs of these anchors take ϕ_seis = 0.75 of their
// design strengths (318-08 D.3.3.3, and the seismic shear type of the sample anchors in 318-11 and 318-14).
double SeismicShareOfStrength(bool aSeismic) {
  return aSeismic ? 0.75 : 1.0;
}

using TPlaced = std::pair<foundation::TPoint2D, core::TLangloch>;
constexpr core::TLangloch cAlongY = core::TLangloch::llHorizontal;
constexpr core::TLangloch cAlongZ = core::TLangloch::llVertical;
constexpr core::TLangloch cRound = core::TLangloch::llNone;

// The same position turned by 90° clockwise in the plate's frame, (y, z) → (z, −y): the bottom edge
// becomes the left one, the shear (V_uy, V_uz) becomes (V_uz, −V_uy), a slot along z one along y; the
// torsion keeps its sign.
TCase TurnedClockwise(const TCase& aCase) {
  TCase c = aCase;
  for (auto& [point, slot] : c.Points) {
    point = foundation::TPoint2D(point.y, -point.x);
    if (slot != cRound) slot = slot == cAlongY ? cAlongZ : cAlongY;
  }
  std::swap(c.PlateWidth, c.PlateLength);
  c.Edge = aCase.EdgeBottom;
  c.EdgeBottom = 0;
  c.Vy = aCase.Vz;
  c.Vz = -aCase.Vy;
  c.LoadY = aCase.LoadZ;
  c.LoadZ = -aCase.LoadY;
  return c;
}

const char* const cWedge58x4 = "FWA 5/8\" x 4\" carbon steel";

// Four anchors at (y, z) = (±3, ±6) in on a 10 × 16 × 1/2 in plate, the bottom edge 5 in below the lower
// row, whose holes are slotted towards it (along z), h = 12 in, cracked 2500 psi, pure torsion
// M_ux = 10,833.3 lb·ft = 130,000 lb·in, FWA 5/8" × 4".
// Forces: V_uy is taken by all four anchors (I_y = 4 × 6² = 144 in²), V_uz by the upper pair only, the
// lower one sliding in its slots (I_z = 2 × 3² = 18 in²): I_p = 162 in², and each lower anchor carries
// 130,000 × 6 / 162 = 4,814.8 lbf along the edge and nothing towards it.
// ACI 318-14 17.5.2.1(c) for the front pair, c_a1 = 5 in (318-11 D.6.2.1(c), 318-08 D.6.2.1 alike):
//   l_e = min(h_ef, 8 d_a) = 4 in; V_b = min(7 (4 / 0.625)^0.2 √0.625, 9) × 1 × √2500 × 5^1.5
//       = 8.02184 × 50 × 11.1803 = 4,484.4 lbf (8.02 lies below the bound of 9 that 318-08 lacks);
//   A_Vc = (7.5 + 6 + 7.5) × min(7.5, 12) = 157.5 in², A_Vc0 = 4.5 × 5² = 112.5 in²;
//   ψ_ec,V = 1 (both anchors carry the same share), ψ_ed,V = 1 (shear along the edge), ψ_c,V = 1,
//   ψ_h,V = 1 (1.5 c_a1 < h); V_cbg = 157.5 / 112.5 × 4,484.4 = 6,278.2 lbf;
//   along the edge 2 φ V_cbg = 2 × 0.70 × 6,278.2 = 8,789.5 lbf against 2 × 4,814.8 = 9,629.6 lbf:
//   η = 109.56 %, fails (seismic: / 0.75 = 146.08 %).
// The upper row's opposite torsion shares along the edge do not relieve the front pair: the front row
// takes the shares of the anchors behind it, and shares of opposite sign are checked one sign at a time.
// Both rows together, each anchor under its own shares, take towards the edge the upper anchor that the
// torsion pushes there, 130,000 × 3 / 162 = 2,407.4 lbf at c_a1 = 17 in: V_b = 8.02184 × 50 × 17^1.5 =
// 28,113 lbf, A_Vc = 51 × min(25.5, 12) = 612 in², A_Vc0 = 4.5 × 17² = 1,300.5 in², ψ_h,V = √(1.5 × 17 /
// 12) = 1.4577, V_cb = 612 / 1,300.5 × 1.4577 × 28,113 = 19,285 lbf, β⊥ = 2,407.4 / (0.70 × 19,285) =
// 17.83 %, combined only with that anchor's own share along the edge: the front pair's shares along it
// break out on the front pair's cones, not on the rear body's (combined with them it was √(109.56² +
// 17.83²) = 111.00 %). The front pair governs: 109.56 % (seismic 146.08 %).
// The group turned by 90° (the left edge, the slots along y) gives the same.
TEST_F(TSlottedShearTest, TorsionAlongTheEdgeOfARowSlottedTowardsItReachesItsEdgeProof) {
  TCase base;
  base.Arrangement = core::TAnchorArrangement::da4_0;
  base.Points = {{{-3, -6}, cAlongZ}, {{3, -6}, cAlongZ}, {{-3, 6}, cRound}, {{3, 6}, cRound}};
  base.PlateWidth = 10;
  base.PlateLength = 16;
  base.PlateThickness = 0.5;
  base.EdgeBottom = 5;
  base.Thickness = 12;
  base.Strength = catalogue::TACI_ConcreteCompressiveStrength::ccs2500;
  base.Mx = 130000;
  for (const bool turned : {false, true}) {
    for (const auto edition : cEditions) {
      for (const bool seismic : {false, true}) {
        SCOPED_TRACE(testing::Message() << (turned ? "turned " : "") << "edition "
                                        << static_cast<int>(edition) << (seismic ? " seismic" : ""));
        TCase c = turned ? TurnedClockwise(base) : base;
        c.Edition = edition;
        c.Seismic = seismic;
        const TAnchorOutcome anchor = Design(c, cWedge58x4);
        ASSERT_TRUE(anchor.Calculated);
        const double expected = 109.56 / SeismicShareOfStrength(seismic);
        const std::optional<double> eta = EtaOf(anchor, ProofKind("nkConcreteEdgeFailure", edition, seismic));
        ASSERT_TRUE(eta.has_value());
        EXPECT_NEAR(*eta, expected, 0.005 * expected);
        EXPECT_FALSE(anchor.Passed);
      }
    }
  }
}

// A row of three anchors at y = −6, 0, 6 in (z = 0) on a 16 × 10 in plate, the left edge 7 in from the
// first anchor, which is slotted along z (along the edge), h = 18 in, cracked 4000 psi, FWA 5/8" × 5",
// V_uz = −8000 lbf along the edge: anchors 2 and 3 take 4000 lbf each, the slotted one none. ACI 318-14
// 17.5.2.1(c) (318-11, 318-08 D.6.2 alike) from anchor 2, c_a1 = 13 in, with the share of anchor 3 behind
// it: V_b = 24,865.7 lbf (as above), A_Vc = 3 × 13 × 18 = 702 in², A_Vc0 = 760.5 in², ψ_h,V = 1.040833,
// ψ_ed,V = 1 along the edge, e'_V = 0 (equal shares along the edge about their mean edge distance):
//   V_cb = 702 / 760.5 × 1.040833 × 24,865.7 = 23,890.2 lbf; η = 8000 / (2 × 0.70 × 23,890.2) = 23.92 %.
// A V_uy of 0.5 % (±40 lbf) gives the slotted anchor 13.3 lbf across its slot, and it slides along the
// edge all the same: the shear along it stays with anchor 2, 23.92 %, not with the slotted anchor at
// 7 in. The 2 × 3 plate with its front row slotted along the bottom edge under V_uz towards it likewise
// keeps its edge proof when V_uy of 0.5 % adds shares along the edge: the slotted anchors stay in the
// group for the shear towards the edge.
// The same row with the bottom edge 5 in below it and its first anchor slotted along z (towards the
// edge), V_uz = −6000 lbf towards it at the middle anchor: the slotted anchor takes none of it, and of
// anchors 2 and 3 in one straight row with the load over anchor 2 (no share across the row makes a
// couple), anchor 2 takes all of it. It slides towards the edge, so the breakout is anchor 2's, c_a1 =
// 5 in: V_b = 8.38777 × 63.2456 × 5^1.5 = 5,931.1 lbf, A_Vc = A_Vc0 = 112.5 in², ψ 1:
//   η = 6000 / (0.70 × 5,931.1) = 144.52 % (as anchors 2 and 3 with e'_V = 3 in: 157.5 / 112.5 ×
//   0.714286 = 1), also when V_uy of 0.5 % (±30 lbf) gives the slotted anchor 10 lbf along the edge:
//   its cone joins no check of the shear towards the edge.
TEST_F(TSlottedShearTest, AFirstShareAcrossOrAlongTheSlotsMovesNoAnchorOutOfOrIntoTheEdgeGroup) {
  struct TPosition {
    TCase Base;
    std::optional<double> Eta;  // %, by hand
  };
  std::vector<TPosition> positions;
  {
    TCase c;
    c.Arrangement = core::TAnchorArrangement::da3_1;
    c.Points = {{{-6, 0}, cAlongZ}, {{0, 0}, cRound}, {{6, 0}, cRound}};
    c.PlateWidth = 16;
    c.Thickness = 18;
    c.Edge = 7;
    c.Vz = -8000;
    positions.push_back({c, 23.92});
  }
  {
    TCase c = EdgeRepro(core::TAnchorArrangement::da6_2, true);
    c.Vz = -8000;
    positions.push_back({c, std::nullopt});
  }
  {
    TCase c;
    c.Arrangement = core::TAnchorArrangement::da3_1;
    c.Points = {{{-6, 0}, cAlongZ}, {{0, 0}, cRound}, {{6, 0}, cRound}};
    c.PlateWidth = 16;
    c.Thickness = 18;
    c.EdgeBottom = 5;
    c.Vz = -6000;
    positions.push_back({c, 144.52});
  }
  for (const TPosition& position : positions) {
    for (const auto edition : cEditions) {
      TCase c = position.Base;
      c.Edition = edition;
      const TAnchorOutcome reference = Design(c, cWedge58);
      ASSERT_TRUE(reference.Calculated);
      const std::string kind = ProofKind("nkConcreteEdgeFailure", edition, false);
      const std::optional<double> before = EtaOf(reference, kind);
      ASSERT_TRUE(before.has_value());
      if (position.Eta) {
        EXPECT_NEAR(*before, *position.Eta, 0.005 * *position.Eta);
      }
      for (const double small : {40.0, -40.0}) {
        SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(c.Arrangement) << " edition "
                                        << static_cast<int>(edition) << " V_uy " << small);
        TCase nudged = c;
        nudged.Vy = small;
        const TAnchorOutcome moved = Design(nudged, cWedge58);
        ASSERT_TRUE(moved.Calculated);
        const std::optional<double> after = EtaOf(moved, kind);
        ASSERT_TRUE(after.has_value());
        EXPECT_NEAR(*after, *before, 0.05 + 0.01 * *before);
      }
    }
  }
}

// Layout da4_2's square: anchors at (±3, ±3) in on a 10 × 10 × 3/4 in plate, the left and the bottom
// edge each 6 in from the group, the column at the left edge slotted along y, h = 18 in, cracked
// 4000 psi, FWA 5/8" × 5", V = 9000 lbf towards the corner at 30° from the slots: V_uy = −7,794.2,
// V_uz = −4,500 lbf.
// Forces: V_uy is taken by the right column only (3,897.1 lbf each), V_uz towards the bottom edge by the
// bottom row (2,250 lbf each), the slotted anchor there one like any other for it.
// ACI 318-14 17.5.2.1 and R17.5.2.1 at the bottom edge (318-11, 318-08 D.6.2 alike), the perpendicular
// and parallel parts combined by the elliptic rule, each formed from the anchors loaded that way. The
// bottom row with its own shares, c_a1 = 6 in, c_a2 = 6 in (the left edge):
//   l_e = 5 in; V_b = min(7 × 8^0.2 × √0.625, 9) × √4000 × 6^1.5 = 8.38777 × 63.2456 × 14.6969 = 7,796.7 lbf;
//   across (17.5.2.1(a)), both anchors of the row loaded towards the edge, 2250 lbf each (e'_V = 0):
//   A_Vc = (6 + 6 + 9) × min(9, 18) = 189 in², A_Vc0 = 4.5 × 36 = 162 in²; ψ_ed,V = 0.7 + 0.3 × 6 / 9 =
//   0.9; ψ_c,V = ψ_h,V = 1; V_cbg = 189 / 162 × 0.9 × 7,796.7 = 8,186.5 lbf; φ V_cbg = 5,730.6 lbf,
//   β⊥ = 4500 / 5730.6 = 0.78526. For the 4500 lbf towards the edge the slotted anchor of that row is an
//   anchor like any other, its cone included.
//   along (17.5.2.1(c)), ψ_ed,V = 1: the slotted anchor slides along the edge and carries none of it; the
//   row behind stands 6 in behind, not closer than the front row's c_a1 = 6 in, so the front row keeps
//   its own shares (R17.5.2.1) and (3, −3) its 3,897.1 lbf: A_Vc = 18 × 9 = 162 in² = A_Vc0, 2 φ V_cb =
//   2 × 0.70 × 7,796.7 = 10,915.4 lbf, β∥ = 3,897.1 / 10,915.4 = 0.35703;
//   η = √(0.78526² + 0.35703²) = 86.26 %. The row behind on its own body at c_a1 = 12 in under the whole
//   shear: V_b = 8.38777 × 63.2456 × 12^1.5 = 22,052 lbf, A_Vc = (6 + 6 + 18) × 18 = 540 in², A_Vc0 =
//   648 in², ψ_ed,V = 0.7 + 0.3 × 6 / 18 = 0.8: β⊥ = 4,500 / (0.70 × 0.83333 × 0.8 × 22,052) = 0.437,
//   β∥ = 7,794.2 / (2 × 0.70 × 0.83333 × 22,052) = 0.303, 53.2 %. Passes. (With the row behind's share
//   along the edge moved onto the front anchor, which the code asks only of a row closer than c_a1, it
//   was √(0.78526² + 0.71405²) = 106.14 %.)
// The left edge, where the slotted column slides towards it: the right column with V_uy at c_a1 = 12 in,
// 76.2 %, and the shares along it at the slotted column, 35.3 %.
// Without slots every anchor carries 1,948.55 lbf of V_uy and 1125 lbf of V_uz. At the left edge the left
// column takes V_uy towards it with the shares of the anchors directly behind it, 7794.2 lbf, and its own
// 2 × 1125 = 2250 lbf along it (the right column, 6 in behind, keeps its own):
//   η = √((7794.2 / 5730.6)² + (2250 / 12,734.6)²) = √(1.84985 + 0.03122) = 137.15 %: fails.
//   (With the right column's 2250 lbf along the edge moved forward it was 140.53 %.)
// The mirrored square (the bottom row slotted along z, V_uy and V_uz exchanged) gives the same.
TEST_F(TSlottedShearTest, InclinedShearOnASlottedGroupAtACornerCombinesEveryShareItsAnchorsCarry) {
  for (const bool mirrored : {false, true}) {
    for (const bool slotted : {true, false}) {
      for (const auto edition : cEditions) {
        SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored " : "") << (slotted ? "slotted " : "round ")
                                        << "edition " << static_cast<int>(edition));
        TCase c;
        c.Arrangement = core::TAnchorArrangement::da4_0;
        const core::TLangloch slot = !slotted ? cRound : mirrored ? cAlongZ : cAlongY;
        c.Points = {{{-3, -3}, slot},
                    {{-3, 3}, mirrored ? cRound : slot},
                    {{3, -3}, mirrored ? slot : cRound},
                    {{3, 3}, cRound}};
        c.PlateThickness = 0.75;
        c.Edge = 6;
        c.EdgeBottom = 6;
        c.Thickness = 18;
        c.Edition = edition;
        const double along = -9000 * std::cos(30 * M_PI / 180), across = -4500;
        c.Vy = mirrored ? across : along;
        c.Vz = mirrored ? along : across;
        const TAnchorOutcome anchor = Design(c, cWedge58);
        ASSERT_TRUE(anchor.Calculated);
        const std::optional<double> eta = EtaOf(anchor, ProofKind("nkConcreteEdgeFailure", edition, false));
        ASSERT_TRUE(eta.has_value());
        const double expected = slotted ? 86.26 : 137.15;
        EXPECT_NEAR(*eta, expected, 0.005 * expected);
        EXPECT_EQ(anchor.Passed, slotted);
      }
    }
  }
}

// Four anchors at (±3, −3) and (±3, 3) in, 5 in and 11 in above the bottom edge, the lower row slotted
// along z (towards the edge), h = 12 in, cracked 4000 psi, FWA 5/8" × 4" (h_ef = 4 in, k_cp = 2),
// V = 3000 lbf at the centroid, V_uz : V_uy = 1 : 1 or 1 : 2 (V_uz towards the edge): every anchor carries
// shear, the lower ones V_uy only. The slots free the lower anchors in z alone, so all four resist shear
// and form one group (spacing 6 in < 3 h_ef = 12 in); each pries with the shear it carries, however it
// points, and the group's shear is their sum (318-14 17.5.3, 318-11 and 318-08 D.6.3):
//   the lower anchors a = V_uy / 4 each, the upper ones (a, V_uz / 2) each;
//   N_b = 17 × √4000 × 4^1.5 = 8,601.4 lbf; A_Nc = (6 + 6 + 6) × (5 + 6 + 6) = 306 in², A_Nc0 = 144 in²;
//   ψ_ed,N = 0.7 + 0.3 × 5 / 6 = 0.95; ψ_c,N = ψ_cp,N = 1 (cracked);
//   the shears resolve at z = 3 (2 |V_upper| − 2 a) / Σ|V| from the centroid (y = 0 by symmetry).
//   1 : 1: V_uy = 2,121.32 lbf, a = 530.33 lbf, |V_upper| = √5 a = 1,185.85 lbf; Σ|V| = 2 (1 + √5) a =
//     3,432.37 lbf; e'_N = 3 (√5 − 1) / (√5 + 1) = 1.1459 in, ψ_ec,N = 1 / (1 + 2 × 1.1459 / 12) = 0.83964;
//     N_cbg = 2.125 × 0.95 × 0.83964 × 8,601.4 = 14,579.6 lbf; φ V_cpg = 0.70 × 2 × 14,579.6 = 20,411.5 lbf;
//     η = 3,432.37 / 20,411.5 = 16.82 %.
//   1 : 2: V_uy = 2,683.28 lbf, a = 670.82 lbf, |V_upper| = √2 a = 948.68 lbf; Σ|V| = 2 (1 + √2) a =
//     3,239.00 lbf; e'_N = 3 (√2 − 1)² = 0.51472 in, ψ_ec,N = 1 / (1 + 2 × 0.51472 / 12) = 0.92099;
//     φ V_cpg = 0.70 × 2 × 2.125 × 0.95 × 0.92099 × 8,601.4 = 22,389.0 lbf; η = 3,239.00 / 22,389.0 = 14.47
//     %.
//   (Seismic: / 0.75 = 22.42 % and 19.29 %.) Each anchor alone stays below: the upper one 1,185.85 /
//   (0.70 × 2 × 8,601.4) = 9.85 %. (The 4 in of the report lie below this anchor's c_min of 5 in.)
TEST_F(TSlottedShearTest, PryOutChecksTheWholeGroupUnderTheShearItCarries) {
  for (const double ratio : {1.0, 0.5}) {
    for (const auto edition : cEditions) {
      for (const bool seismic : {false, true}) {
        SCOPED_TRACE(testing::Message() << "Vz/Vy " << ratio << " edition " << static_cast<int>(edition)
                                        << (seismic ? " seismic" : ""));
        TCase c;
        c.Arrangement = core::TAnchorArrangement::da4_0;
        c.Points = {{{-3, -3}, cAlongZ}, {{3, -3}, cAlongZ}, {{-3, 3}, cRound}, {{3, 3}, cRound}};
        c.PlateThickness = 0.5;
        c.EdgeBottom = 5;
        c.Thickness = 12;
        c.Edition = edition;
        c.Seismic = seismic;
        c.Vy = 3000 / std::hypot(1.0, ratio);
        c.Vz = -ratio * c.Vy;
        const TAnchorOutcome anchor = Design(c, cWedge58x4);
        ASSERT_TRUE(anchor.Calculated);
        const double expected = (ratio == 1.0 ? 16.82 : 14.47) / SeismicShareOfStrength(seismic);
        const std::optional<double> eta =
            EtaOf(anchor, ProofKind("nkPryoutGroup_Mechanical", edition, seismic));
        ASSERT_TRUE(eta.has_value());
        EXPECT_NEAR(*eta, expected, 0.005 * expected);
      }
    }
  }
}

// Turning the load by 1° changes each verdict by a few per cent at most, on slotted groups at an edge:
// the corner square above at 29° and 31° against 30°, the torsion case with a shear of 96 lbf (1° of the
// front pair's 2 × 4,814.8 lbf) added along or across either way, and a 3 × 2 adhesive group
// (y = −5.5, 0.5, 5.5 in, z = ±5 in, anchors 1 and 6 slotted along y, anchor 4 along z) 2.5 in above the
// bottom edge under N = 8050 lbf, V_uy = 4000 lbf along the edge and M_uz = 720 lb·in, turned by 1°
// (V_uz = ±70 lbf). There anchor 1, slotted along the edge, takes a share towards it once the shear
// turns: its cone must not then join the check of the shear along the edge, which it cannot take, and
// anchor 4's 1000 lbf along the edge, behind no anchor of the front row, reaches the front row's proof
// at either angle (V_ua = 4000 lbf on the cones of anchors 2 and 3).
TEST_F(TSlottedShearTest, AOneDegreeTurnOfTheShearMovesNoVerdictByMoreThanAFewPerCent) {
  struct TTurn {
    TCase Base;
    const char* Anchor;
    double Vy, Vz;  // the turned shear
  };
  std::vector<TTurn> turns;
  TCase corner;
  corner.Arrangement = core::TAnchorArrangement::da4_0;
  corner.Points = {{{-3, -3}, cAlongY}, {{-3, 3}, cAlongY}, {{3, -3}, cRound}, {{3, 3}, cRound}};
  corner.PlateThickness = 0.75;
  corner.Edge = 6;
  corner.EdgeBottom = 6;
  corner.Thickness = 18;
  corner.Vy = -9000 * std::cos(30 * M_PI / 180);
  corner.Vz = -4500;
  for (const double degrees : {29.0, 31.0})
    turns.push_back(
        {corner, cWedge58, -9000 * std::cos(degrees * M_PI / 180), -9000 * std::sin(degrees * M_PI / 180)});
  TCase torsion;
  torsion.Arrangement = core::TAnchorArrangement::da4_0;
  torsion.Points = {{{-3, -6}, cAlongZ}, {{3, -6}, cAlongZ}, {{-3, 6}, cRound}, {{3, 6}, cRound}};
  torsion.PlateWidth = 10;
  torsion.PlateLength = 16;
  torsion.PlateThickness = 0.5;
  torsion.EdgeBottom = 5;
  torsion.Strength = catalogue::TACI_ConcreteCompressiveStrength::ccs2500;
  torsion.Mx = 130000;
  for (const double sign : {1.0, -1.0}) {
    turns.push_back({torsion, cWedge58x4, sign * 96, 0});
    turns.push_back({torsion, cWedge58x4, 0, sign * 96});
  }
  TCase adhesive;
  adhesive.Arrangement = core::TAnchorArrangement::da6_0;
  adhesive.Adhesive = true;
  adhesive.Points = {{{-5.5, -5}, cAlongY}, {{0.5, -5}, cRound}, {{5.5, -5}, cRound},
                     {{-5.5, 5}, cAlongZ},  {{0.5, 5}, cRound},  {{5.5, 5}, cAlongY}};
  adhesive.PlateWidth = 14;
  adhesive.PlateLength = 13;
  adhesive.EdgeBottom = 2.5;
  adhesive.N = 8050;
  adhesive.Vy = 4000;
  adhesive.Mz = 720;
  for (const double sign : {1.0, -1.0}) turns.push_back({adhesive, cAdhesive38, 4000, sign * 70});
  int compared = 0;
  for (const TTurn& turn : turns) {
    for (const auto edition : cEditions) {
      TCase c = turn.Base;
      c.Edition = edition;
      const TAnchorOutcome reference = Design(c, turn.Anchor);
      if (!reference.Calculated) continue;
      TCase turned = c;
      turned.Vy = turn.Vy;
      turned.Vz = turn.Vz;
      SCOPED_TRACE(testing::Message() << turn.Anchor << " edition " << static_cast<int>(edition) << " Vy "
                                      << turn.Vy << " Vz " << turn.Vz);
      const TAnchorOutcome moved = Design(turned, turn.Anchor);
      ASSERT_TRUE(moved.Calculated);
      EXPECT_NEAR(moved.MaxEta, reference.MaxEta, 0.04 * reference.MaxEta)
          << reference.Governing << " → " << moved.Governing;
      ++compared;
    }
  }
  EXPECT_GE(compared, 24);
}

// Two anchors both in holes slotted along y under V_uy: no anchor can take it, and the anchor is refused
// with the reason and the direction in the program's own wording; V_uz across the slots is designed.
TEST_F(TSlottedShearTest, RefusesAShearEverySlotLetsSlideNamingItsDirection) {
  for (const bool alongSlots : {true, false}) {
    SCOPED_TRACE(alongSlots);
    TCase c;
    c.Arrangement = core::TAnchorArrangement::da2_0;
    (alongSlots ? c.Vy : c.Vz) = 1000;
    c.Slots = {{0, core::TLangloch::llHorizontal}, {1, core::TLangloch::llHorizontal}};
    const TAnchorOutcome anchor = Design(c, cWedge58);
    EXPECT_EQ(anchor.Calculated, !alongSlots);
    const bool named = std::any_of(anchor.Errors.begin(), anchor.Errors.end(), [](const std::string& e) {
      return e ==
             "The internal anchor forces cannot be calculated for the shear load: every anchor sits in a "
             "hole "
             "slotted along y, so no anchor can take the shear along y.";
    });
    EXPECT_EQ(named, alongSlots);
  }
}

// Two anchors 6 in apart on one line, both slotted across it, under a torsion M_ux of 10000 lbf·in: the
// couple the torsion needs acts along the slots, the anchors that can take shear sit on one line through
// the torsion centre, and the anchor is refused naming the slots and the moment in the program's own
// wording. Slotted along the line, the same anchors take the couple (10000 / 6 = 1667 lbf each) and are
// designed.
TEST_F(TSlottedShearTest, RefusesATorsionTheSlotsLeaveWithoutALeverArmNamingTheSlots) {
  for (const bool across : {true, false}) {
    SCOPED_TRACE(across);
    TCase c;
    c.Arrangement = core::TAnchorArrangement::da2_0;
    const core::TLangloch slot = across ? core::TLangloch::llHorizontal : core::TLangloch::llVertical;
    c.Points = {{foundation::TPoint2D(0, -3), slot}, {foundation::TPoint2D(0, 3), slot}};
    c.Mx = 10000;
    c.N = 500;
    const TAnchorOutcome anchor = Design(c, cWedge58);
    EXPECT_EQ(anchor.Calculated, !across);
    const bool named = std::any_of(anchor.Errors.begin(), anchor.Errors.end(), [](const std::string& e) {
      return e ==
             "The internal anchor forces cannot be calculated for the torsion moment M_ux: the slotted holes "
             "of "
             "anchors #1, #2 leave the anchors that can take shear without a lever arm about the torsion "
             "centre.";
    });
    EXPECT_EQ(named, across);
    // The refusal says why on its own: no general line of the forces library beside it.
    if (across) {
      EXPECT_EQ(anchor.Errors.size(), 1u) << core::JoinedMessages(anchor.Errors);
    }
  }
}

// The same two anchors (y = 0, z = -3 and 3 in) slotted along y: each takes only the shear along z, and
// both stand on one line through the torsion centre. A V_uz of 500 lbf through that centre is shared
// (250 lbf each) and designed; moved 2 in along y, its torsion 500 · 2 = 1000 lbf·in finds no lever arm,
// and the anchor is refused naming the slots, where without them the pair would take it.
TEST_F(TSlottedShearTest, RefusesAnEccentricShearTheSlotsLeaveWithoutALeverArmNamingTheSlots) {
  for (const double offset : {0.0, 2.0}) {
    SCOPED_TRACE(offset);
    TCase c;
    c.Arrangement = core::TAnchorArrangement::da2_0;
    c.Points = {{foundation::TPoint2D(0, -3), core::TLangloch::llHorizontal},
                {foundation::TPoint2D(0, 3), core::TLangloch::llHorizontal}};
    c.Vz = 500;
    c.N = 500;
    c.LoadY = offset;
    const TAnchorOutcome anchor = Design(c, cWedge58);
    EXPECT_EQ(anchor.Calculated, offset == 0);
    if (offset == 0) continue;
    EXPECT_EQ(anchor.Errors,
              std::vector<std::string>{
                  "The internal anchor forces cannot be calculated for the eccentric shear load: the slotted "
                  "holes of anchors #1, #2 leave the anchors that can take shear without a lever arm about "
                  "the torsion centre."});
  }
}

}  // namespace
}  // namespace tools
