// A row of anchors across an edge under torsion, designed end to end over the real libraries and the
// sample catalogue: a small shear along the edge must not turn the torsion couple into an eccentricity.
//
// edge_torsion_row.json: layout da3_0, anchors at y = −11, 0, 3.5 in, z = 0 (FSA 1/2" × 3-1/4", h_ef 3.25
// in), left edge 3.5 in from the first anchor, bottom edge 16 in from the row, h = 13.5 in, cracked 4500 psi,
// N_u = 2000 lbf, V_uy = 2500 lbf, M_ux = 18,440 lbf·in. The torsion puts shares of about 1370 lbf along the
// left edge on the first anchor and the opposite way on the two behind it; the first anchor, alone nearest
// the left edge, takes the net of them, which is V_uz.
//
// ACI 318-14 17.5.2.5 (318-11 and -08 D.6.2.5): e'_V is formed only from the anchors loaded in shear in the
// same direction, and a single anchor has none (ψ_ec,V = 1). With V_uz = 12.5 lbf the left-edge proof of the
// first anchor is, at α = 90° (along the edge, ψ_ed,V = 1, 318-14 17.5.2.1(c)):
//   V_b = 7 (l_e / d_a)^0.2 √d_a λ √f'c c_a1^1.5 = 7 × 6.5^0.2 × √0.5 × √4500 × 3.5^1.5
//       = 7.19744 × 67.0820 × 6.54787 = 3161.4 lbf (below 9 λ √f'c c_a1^1.5 of 318-11/-14);
//   A_Vc = A_Vc0 = 4.5 c_a1², ψ_c,V = ψ_h,V = 1 (1.5 c_a1 = 5.25 in < h), V_cb = 3161.4 lbf;
//   ϕ V_cb at 90° = 2 × 0.70 × 3161.4 = 4426 lbf; η = 12.5 / 4426 = 0.28 %.
// The design stays that of V_uz = 0 (steel shear in the interaction), to within the share the added
// 12.5 lbf moves. Taking the whole couple (18,440 lbf·in) over the net 12.5 lbf as e'_V = 1475 in would
// give ψ_ec,V = 0.0035 and η ≈ 80 % for that proof alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/position_parts.h"
#include "core/app/session/dm_anchor.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"
#include "tools/design_run.h"

namespace tools {
namespace {

using core::TAnchorOutcome;
using core::TDesignRun;
using foundation::TForceUnit;
namespace fs = std::filesystem;

const fs::path cTestData = DOVETTA_TOOLS_TEST_DATA_DIR;
const char* const cScrew12 = "FSA 1/2\" x 3-1/4\" hardened carbon steel";

class TEdgeTorsionTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FFolder;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  TDesignRun FRun{FSession};

  TAnchorOutcome Design(core::TDesignMethodACI318Type aEdition, double aVz) {
    const fs::path file = FFolder.File("row.json");
    FRun.Open(cTestData / "edge_torsion_row.json");
    core::TAnchorPosition& position = *FRun.DataModule().Project()->Positions()[0];
    position.SetDesignMethodACI318(aEdition);
    position.Loads().FV_uz.SetValueAndUnit(aVz, TForceUnit::fu_lbf, true);
    FRun.DataModule().Project()->SaveToFile(file);
    const auto outcomes = FRun.DesignProject({file, 1, cScrew12, false});
    EXPECT_EQ(outcomes.size(), 1u);
    if (outcomes.empty() || outcomes[0].Anchors.empty()) return {};
    EXPECT_TRUE(outcomes[0].GlobalErrors.empty());
    return outcomes[0].Anchors[0];
  }
};

TEST_F(TEdgeTorsionTest, ASmallShearAlongTheEdgeLeavesTheDesignOfTheTorsionAsItWasInEachEdition) {
  for (const auto edition :
       {core::TDesignMethodACI318Type::dmACI318_08, core::TDesignMethodACI318Type::dmACI318_11,
        core::TDesignMethodACI318Type::dmACI318_14}) {
    SCOPED_TRACE(testing::Message() << "edition " << static_cast<int>(edition));
    const TAnchorOutcome without = Design(edition, 0);
    ASSERT_TRUE(without.Calculated);
    ASSERT_GT(without.MaxEta, 0);
    for (const double vz : {12.5, -12.5, 25.0}) {
      SCOPED_TRACE(testing::Message() << "V_uz " << vz);
      const TAnchorOutcome with = Design(edition, vz);
      ASSERT_TRUE(with.Calculated);
      EXPECT_NEAR(with.MaxEta, without.MaxEta, 0.03 * without.MaxEta);
      EXPECT_EQ(with.Governing, without.Governing);
      EXPECT_EQ(with.Passed, without.Passed);
    }
  }
}

}  // namespace
}  // namespace tools
