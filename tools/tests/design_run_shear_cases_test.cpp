// The concrete shear proofs by the code's cases, designed end to end over the real libraries and the
// sample catalogue, in every edition and in seismic design category D. Imperial, cracked 4000 psi,
// Condition B, rigid plate; y along the edge, z away from it.
//
// A row behind on its own breakout body (R17.5.2.1, the second case): four FWA 1/2" × 3-1/4" in a front
// row 4 in from the edge, 12 in apart (y = ±6, ±18), one behind at y = 0, 8.5 in from the edge (4.5 in
// behind, more than the front row's c_a1 = 4 in), h = 12 in, V_uz = 5,000 lbf towards the edge at the
// centroid: 1,000 lbf each. The anchor behind takes the whole shear on its own body:
//   d_a = 0.5 in, l_e = h_ef = 3.25 in; V_b = 7 (l_e / d_a)^0.2 √d_a λ √f'c c_a1^1.5 = 7 × 6.5^0.2 ×
//   0.707107 × 63.2456 × 8.5^1.5 = 7 × 1.454080 × 0.707107 × 63.2456 × 24.7815 = 11,281 lbf (below
//   9 λ √f'c c_a1^1.5 = 14,106 lbf of 318-11/14);
//   A_Vc = 3 × 8.5 × min(1.5 × 8.5, 12) = 25.5 × 12 = 306 in², A_Vc0 = 4.5 × 8.5² = 325.125 in²;
//   e'_V = 0 (the resultant at y = 0, the body's centroid), ψ_ed,V = 1, ψ_c,V = 1.0,
//   ψ_h,V = √(1.5 × 8.5 / 12) = 1.030776; V_cb = 306 / 325.125 × 1.030776 × 11,281 = 10,943.6 lbf;
//   η = 5,000 / (0.70 × 10,943.6) = 65.27 %. (Over every anchor's cone at c = 8.5 in, its centroid that
//   of the whole set, it was 58.8 %.) SDC D: the factor 0.75 on the strength, 87.03 %.
//
// The pry-out group of the anchors that push (17.5.3.1(b), 17.4.2.4): FWA 1/2" × 2", 2 × 2 at ±1.5 in,
// no edges, h = 12 in, the anchors of one diagonal slotted along z, V_uz = 4,000 lbf at the centroid: the
// slotted pair carries none of it, and the group is the other two, 2,000 lbf each:
//   N_b = 17 × √4000 × 2^1.5 = 3041.05 lbf; A_Nc = 2 × 36 − 9 = 63 in² (their cones overlap by 3 × 3),
//   A_Nc0 = 36 in²; e'_N = 0; N_cbg = 63 / 36 × 3041.05 = 5321.8 lbf; k_cp = 1 (h_ef < 2.5 in);
//   η = 4,000 / (0.70 × 5321.8) = 107.37 %: fails (over all four cones, 81 in², it passed at 94.0 %).
//   SDC D: 143.17 %.
//
// The pry-out on the load's line of action: the same group in round holes, V_uz = 3,000 lbf at y = +2 in.
// The anchors' shears (750 lbf each along z, the torsion 6,000 lb·in over J = 18 in², 500 lbf along each
// axis) sum to 2 × 1346.3 + 2 × 559.0 = 3810.6 lbf at 0.62 in from the centroid, ψ_ec,N = 0.829,
// V / ψ = 4595 lbf; their resultant is the load itself, 3,000 lbf on its line 2 in from the centroid:
// ψ_ec,N = 1 / (1 + 2 × 2 / 6) = 0.6, V / ψ = 5,000 lbf, which governs:
//   A_Nc = 9 × 9 = 81 in²; N_cbg = 81 / 36 × 0.6 × 3041.05 = 4105.4 lbf; η = 3,000 / (0.70 × 4105.4) =
//   104.39 %: fails (by the magnitudes alone it passed at 96.0 %). SDC D: 139.19 %.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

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
namespace fs = std::filesystem;

const fs::path cCases = DOVETTA_TOOLS_TESTS_DIR;

class TShearCasesTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FFolder;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  TDesignRun FRun{FSession};

  // The first position of aFile in aEdition, in SDC D where aSeismic; aChange edits it further.
  template <class Change>
  TAnchorOutcome Design(const char* aFile, core::TDesignMethodACI318Type aEdition, bool aSeismic,
                        const char* aAnchor, Change aChange) {
    FRun.Open(cCases / aFile);
    core::TAnchorPosition& position = *FRun.DataModule().Project()->Positions()[0];
    position.SetDesignMethodACI318(aEdition);
    position.Seismic().FCategoryACI =
        aSeismic ? catalogue::TACI_SeismicCategory::scD : catalogue::TACI_SeismicCategory::scA;
    aChange(position);
    const fs::path file = FFolder.File("case.json");
    FRun.DataModule().Project()->SaveToFile(file);
    return DesignFirstPosition(FRun, file, aAnchor);
  }
};

std::string Kind(const char* aStem, core::TDesignMethodACI318Type aEdition, bool aSeismic) {
  return EditionKind(std::string(aStem) + (aSeismic ? "_Seismic" : "") + "_ACI318", aEdition);
}

TEST_F(TShearCasesTest, ARowBehindIsProvedOnItsOwnBodyUnderTheWholeShearInEveryEdition) {
  for (const auto edition : cEditions)
    for (const bool seismic : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "edition " << static_cast<int>(edition) << (seismic ? " SDC D" : ""));
      const TAnchorOutcome anchor = Design("shear_row_behind_own_body.json", edition, seismic,
                                           "FWA 1/2\" x 3-1/4\" carbon steel", [](core::TAnchorPosition&) {});
      ASSERT_TRUE(anchor.Calculated);
      const std::optional<double> eta = EtaOf(anchor, Kind("nkConcreteEdgeFailure", edition, seismic));
      ASSERT_TRUE(eta.has_value());
      const double expected = seismic ? 87.03 : 65.27;
      EXPECT_NEAR(*eta, expected, 0.002 * expected);
    }
}

TEST_F(TShearCasesTest, ThePryoutGroupIsTheAnchorsThatPushInEveryEdition) {
  for (const auto edition : cEditions)
    for (const bool seismic : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "edition " << static_cast<int>(edition) << (seismic ? " SDC D" : ""));
      const TAnchorOutcome anchor = Design("pryout_group_of_the_anchors_that_push.json", edition, seismic,
                                           "FWA 1/2\" x 2\" carbon steel", [](core::TAnchorPosition&) {});
      ASSERT_TRUE(anchor.Calculated);
      const std::optional<double> eta = EtaOf(anchor, Kind("nkPryoutGroup_Mechanical", edition, seismic));
      ASSERT_TRUE(eta.has_value());
      const double expected = seismic ? 143.17 : 107.37;
      EXPECT_NEAR(*eta, expected, 0.002 * expected);
      EXPECT_FALSE(anchor.Passed);
    }
}

TEST_F(TShearCasesTest, ThePryoutGroupTakesTheLoadOnItsLineOfActionWhereItGovernsInEveryEdition) {
  const auto roundHolesLoadBeside = [](core::TAnchorPosition& aPosition) {
    core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
    for (std::size_t i = 0; i < group.Positions().Count(); ++i)
      group.Positions()[i]->SetLangloch(core::TLangloch::llNone);
    aPosition.Profile().FPositionY.SetValueAndUnit(2, foundation::TLengthUnit::lu_in, true);
    aPosition.Loads().FV_uz.SetValueAndUnit(3000, foundation::TForceUnit::fu_lbf, true);
  };
  for (const auto edition : cEditions)
    for (const bool seismic : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "edition " << static_cast<int>(edition) << (seismic ? " SDC D" : ""));
      const TAnchorOutcome anchor = Design("pryout_group_of_the_anchors_that_push.json", edition, seismic,
                                           "FWA 1/2\" x 2\" carbon steel", roundHolesLoadBeside);
      ASSERT_TRUE(anchor.Calculated);
      const std::optional<double> eta = EtaOf(anchor, Kind("nkPryoutGroup_Mechanical", edition, seismic));
      ASSERT_TRUE(eta.has_value());
      const double expected = seismic ? 139.19 : 104.39;
      EXPECT_NEAR(*eta, expected, 0.002 * expected);
      EXPECT_FALSE(anchor.Passed);
    }
}

}  // namespace
}  // namespace tools
