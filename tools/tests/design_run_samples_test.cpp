// The sample projects of data/projects/ designed end to end over the real libraries and the sample
// catalogue, checked against ACI 318-14 by hand for one anchor each.
//
// Tolerance: 0.5 % of the hand value. The hand values use the catalogue's written values (whole lbf,
// in to 4 places) and no rounding of their own; what is left is the catalogue's rounding of values it
// derived (N_p,cr 4233 of 4233.1, the concrete factors), which stays below 0.1 %.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_position.h"
#include "core/app/session/anchor_result_converter.h"
#include "core/app/session/calc_library_binding.h"
#include "core/app/session/dm_anchor.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "test_support/unit_state_guard.h"
#include "tools/design_run.h"
#include "tools/tests/design_outcome.h"

namespace tools {
namespace {

using core::TAnchorOutcome;
using core::TDesignRun;
using core::TPositionOutcome;

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

class TSampleProjectsTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  TDesignRun FRun{FSession};

  TAnchorOutcome Design(const char* aFile, int aPosition, const std::string& aAnchor) {
    const auto outcomes = FRun.DesignProject({cProjects / aFile, aPosition, aAnchor, false});
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes.at(0).GlobalErrors.empty());
    EXPECT_EQ(outcomes.at(0).Anchors.size(), 1u);
    return outcomes.at(0).Anchors.at(0);
  }
};

struct THandValue {
  const char* Kind;
  double Eta;  // percent
};

void ExpectHandValues(const TAnchorOutcome& aAnchor, const char* aGoverning,
                      std::initializer_list<THandValue> aValues) {
  EXPECT_TRUE(aAnchor.Calculated);
  EXPECT_EQ(aAnchor.Governing, aGoverning);
  for (const THandValue& value : aValues) {
    SCOPED_TRACE(value.Kind);
    const std::optional<double> eta = EtaOf(aAnchor, value.Kind);
    ASSERT_TRUE(eta.has_value());
    EXPECT_NEAR(*eta, value.Eta, 0.005 * value.Eta);
  }
  EXPECT_NEAR(aAnchor.MaxEta, aValues.begin()->Eta, 0.005 * aValues.begin()->Eta);
}

// Project (a): 4 anchors at s = 6 in, c_a1 = 4 in from the left edge, h_a = 12 in, cracked
// f'c = 4000 psi. Anchor "FWA 1/2" x 3-1/4" carbon steel" (catalogue anchor 4, imperial record):
// h_ef = 3.25 in, k_cr = 17, N_p,cr = 4233 lbf, n_cr = 0.5, N_sa = 11878 lbf (ductile A449), category 1.
//   Breakout (17.4.2) of the group without eccentricity: 1.5 h_ef = 4.875 in; A_Nco = 9 h_ef² = 95.0625 in²;
//     A_Nc = (c_a1 + s + 1.5 h_ef)(1.5 h_ef + s + 1.5 h_ef) = 14.875 × 15.75 = 234.281 in²;
//     ψ_ed,N = 0.7 + 0.3 × 4 / 4.875 = 0.946154; ψ_c,N = ψ_cp,N = 1 (cracked);
//     N_b = 17 √4000 × 3.25^1.5 = 17 × 63.2456 × 5.85902 = 6299.47 lbf;
//     N_cbg = 234.281 / 95.0625 × 0.946154 × 6299.47 = 14689.1 lbf; φ = 0.65 (condition B, category 1).
//   Pull-out (17.4.3): N_pn = N_p,cr (4000 / 2500)^0.5 = 4233 × 1.26491 = 5354.4 lbf; φ = 0.65.
//   Steel (17.4.1): φ N_sa = 0.75 × 11878 = 8908.5 lbf.
// Combination 1, N_u = 6000 lbf: each anchor N_ua = 1500 lbf.
//     Breakout η = 6000 / (0.65 × 14689.1) = 62.84 %; pull-out η = 1500 / (0.65 × 5354.4) = 43.10 %;
//     steel η = 1500 / 8908.5 = 16.84 %.
// Combination 2, N_u = 3000 lbf and V_uy = 1500 lbf towards the edge, 750 and 375 lbf per anchor:
//     tension breakout η = 3000 / 9547.9 = 31.42 %;
//   Edge breakout in shear (17.5.2) of the front row, c_a1 = 4 in, with the whole shear: l_e = h_ef =
//     3.25 in, d_a = 0.5 in; V_b = min(7 (l_e / d_a)^0.2 √d_a, 9) √f'c c_a1^1.5 = min(7 × 1.45406 ×
//     0.70711, 9) × 63.2456 × 8 = 7.19724 × 505.965 = 3641.5 lbf; A_Vc = (1.5 c_a1 + s + 1.5 c_a1) ×
//     1.5 c_a1 = 18 × 6 = 108 in² (h_a = 12 in ≥ 1.5 c_a1), A_Vco = 4.5 c_a1² = 72 in²; ψ_ec,V = ψ_ed,V =
//     ψ_c,V = ψ_h,V = 1; V_cbg = 1.5 × 3641.5 = 5462.3 lbf; φ = 0.70: η = 1500 / 3823.6 = 39.23 %.
//     (The back row with c_a1 = 10 in and the whole shear gives V_cbg = 432 / 450 × 1.118 × 14394 lbf,
//     far more, so the front row governs.)
//   Interaction (17.6.3), both ratios above 0.2: (31.42 + 39.23) / 1.2 = 58.88 %.
// Combination 3, N_u = 4000 lbf, M_uy = 6000 lbf·in, V_uz = 1200 lbf along the edge: the rigid plate
//   keeps all four anchors in tension, N_ua = 4000 / 4 ± 6000 × 3 / (4 × 3²) = 1000 ± 500 lbf;
//   e'_N = 6000 / 4000 = 1.5 in, ψ_ec,N = 1 / (1 + 2 × 1.5 / (3 × 3.25)) = 0.764706.
//     Breakout η = 4000 / (0.65 × 0.764706 × 14689.1) = 54.78 %; pull-out and steel as above with the
//     most loaded anchor's 1500 lbf: 43.10 % and 16.84 %.
TEST_F(TSampleProjectsTest, DesignsTheWedgeAnchorGroupNearAnEdge) {
  const struct {
    int Position;
    const char* Governing;
    std::initializer_list<THandValue> Values;
  } cases[] = {
      {1,
       "nkConcreteBreakout_ACI318_14",
       {{"nkConcreteBreakout_ACI318_14", 62.84},
        {"nkPullout_ACI318_14", 43.10},
        {"nkStahlversagen_ACI318_14", 16.84}}},
      {2,
       "nkInteraktion_ACI318",
       {{"nkInteraktion_ACI318", 58.88},
        {"nkConcreteEdgeFailure_ACI318_14", 39.23},
        {"nkConcreteBreakout_ACI318_14", 31.42}}},
      {3,
       "nkConcreteBreakout_ACI318_14",
       {{"nkConcreteBreakout_ACI318_14", 54.78},
        {"nkPullout_ACI318_14", 43.10},
        {"nkStahlversagen_ACI318_14", 16.84}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Position);
    const TAnchorOutcome anchor =
        Design("mechanical_edge.json", c.Position, "FWA 1/2\" x 3-1/4\" carbon steel");
    ExpectHandValues(anchor, c.Governing, c.Values);
    EXPECT_TRUE(anchor.Passed);
  }
}

// Project (b): one anchor "FIA 500 FIA-R 1/2" carbon steel" (catalogue anchor 88, imperial record:
// h_ef,min = 2.75 in, N_sa = 17738 lbf), N_u = 1000 lbf sustained, cracked f'c = 2500 psi, no edge,
// h_a = 12 in, dry hole under continuous inspection: τ_cr = 1050 psi, κ = 1.0, φ_bond = 0.65 (category 1),
// k_sust = 1.0 (range A: the default 109.4 °F / 68 °F lie within 130 °F / 110 °F), (f'c / 2500)^n = 1.
// The depth search starts at h_ef,min, where every proof stays below 100 %, so h_ef = 2.75 in.
//   Bond (17.4.5): single anchor without edge, A_Na / A_Nao = 1, ψ_ed,Na = ψ_cp,Na = 1;
//     N_ba = λ_a τ_cr π d_a h_ef = 1050 × π × 0.5 × 2.75 = 4535.7 lbf; η = 1000 / (0.65 × 4535.7) = 33.92 %.
//   Sustained tension (17.3.1.2): 0.55 φ_bond N_ba = 0.55 × 0.65 × 4535.7 = 1621.5 lbf;
//     η = 1000 / 1621.5 = 61.67 %.
//   Breakout (17.4.2): N_b = 17 √2500 × 2.75^1.5 = 17 × 50 × 4.56036 = 3876.3 lbf, A_Nc / A_Nco = 1;
//     η = 1000 / (0.65 × 3876.3) = 39.69 %.
//   Steel: η = 1000 / (0.75 × 17738) = 7.52 %.
TEST_F(TSampleProjectsTest, DesignsTheBondedAnchorUnderSustainedTension) {
  const TAnchorOutcome anchor = Design("adhesive_sustained.json", 1, "FIA 500 FIA-R 1/2\" carbon steel");
  ExpectHandValues(anchor, "nkBondStrengthSustained_ACI318_14",
                   {{"nkBondStrengthSustained_ACI318_14", 61.67},
                    {"nkBondStrength_ACI318_14", 33.92},
                    {"nkConcreteBreakout_ACI318_14", 39.69},
                    {"nkStahlversagen_ACI318_14", 7.52}});
}

// Project (c): seismic design category D, one anchor "FWA 1/2" x 3-1/4" carbon steel" without edge,
// N_u = 1500 lbf, cracked f'c = 4000 psi. The strengths of the concrete failure modes are reduced by
// 0.75 (17.2.3.4.4); the seismic pull-out strength is N_eq = 3810 lbf (catalogue), scaled like N_p.
//   Pull-out: 0.75 × 0.65 × 3810 × 1.26491 = 2349.7 lbf; η = 1500 / 2349.7 = 63.84 %.
//   Breakout: N_cb = N_b = 6299.47 lbf (A_Nc = A_Nco); 0.75 × 0.65 × 6299.47 = 3071.0 lbf;
//     η = 1500 / 3071.0 = 48.84 %.
//   Steel, no reduction: η = 1500 / (0.75 × 11878) = 16.84 %.
TEST_F(TSampleProjectsTest, DesignsTheWedgeAnchorForSeismicTension) {
  const TAnchorOutcome anchor = Design("seismic_sdc_d.json", 1, "FWA 1/2\" x 3-1/4\" carbon steel");
  ExpectHandValues(anchor, "nkPullout_Seismic_ACI318_14",
                   {{"nkPullout_Seismic_ACI318_14", 63.84},
                    {"nkConcreteBreakout_Seismic_ACI318_14", 48.84},
                    {"nkStahlversagen_Seismic_ACI318_14", 16.84}});
}

// Every position of every sample designs the whole list its filter offers: each anchor is either
// calculated or says why not, and at least one passes.
TEST_F(TSampleProjectsTest, DesignsEveryOfferedAnchorOfEverySample) {
  for (const char* file :
       {"mechanical_edge.json", "adhesive_sustained.json", "seismic_sdc_d.json", "metric_single.json"}) {
    SCOPED_TRACE(file);
    const auto outcomes = FRun.DesignProject({cProjects / file, std::nullopt, std::nullopt, false});
    ASSERT_FALSE(outcomes.empty());
    for (const TPositionOutcome& position : outcomes) {
      SCOPED_TRACE(position.Number);
      EXPECT_TRUE(position.GlobalErrors.empty());
      ASSERT_GT(position.Anchors.size(), 1u);
      for (const TAnchorOutcome& anchor : position.Anchors)
        EXPECT_TRUE(anchor.Calculated || !anchor.Errors.empty()) << anchor.Name;
      EXPECT_TRUE(std::any_of(position.Anchors.begin(), position.Anchors.end(),
                              [](const TAnchorOutcome& aAnchor) { return aAnchor.Passed; }));
    }
  }
  EXPECT_EQ(
      FRun.DesignProject({cProjects / "mechanical_edge.json", std::nullopt, std::nullopt, false}).size(), 3u);
}

// The libraries hold every number of the documents to what the code and an anchor can be: every
// document the program writes for the samples, in both unit systems and all three editions, with every
// anchor the catalogue offers there, is one they read. An anchor may still be refused by a check of its
// own (its approval's limits), never because a library could not read what the program wrote.
TEST_F(TSampleProjectsTest, TheLibrariesReadEveryDocumentTheProgramWritesForTheSamples) {
  using catalogue::TUnitSystem;
  using core::TDesignMethodACI318Type;
  std::size_t calculated = 0;
  for (const char* file :
       {"mechanical_edge.json", "adhesive_sustained.json", "seismic_sdc_d.json", "metric_single.json"}) {
    FRun.Open(cProjects / file);
    for (int number = 1; number <= FRun.PositionCount(); ++number) {
      core::TAnchorPosition& position =
          *FRun.DataModule().Project()->Positions()[static_cast<std::size_t>(number - 1)];
      for (const TUnitSystem units : {TUnitSystem::usImperial, TUnitSystem::usMetric}) {
        for (const TDesignMethodACI318Type edition :
             {TDesignMethodACI318Type::dmACI318_08, TDesignMethodACI318Type::dmACI318_11,
              TDesignMethodACI318Type::dmACI318_14}) {
          SCOPED_TRACE(testing::Message()
                       << file << " position " << number << " units " << static_cast<int>(units)
                       << " edition " << static_cast<int>(edition));
          position.SetUnitSystem(units, true);
          position.SetDesignMethodACI318(edition);
          const TPositionOutcome outcome = FRun.DesignPosition(number, std::nullopt);
          ASSERT_TRUE(outcome.GlobalErrors.empty());
          for (const TAnchorOutcome& anchor : outcome.Anchors) {
            calculated += anchor.Calculated ? 1 : 0;
            for (const std::string& error : anchor.Errors)
              EXPECT_EQ(error.find("cannot be read"), std::string::npos) << anchor.Name << ": " << error;
          }
        }
      }
    }
  }
  // 4 samples, 6 positions, 6 unit systems and editions each: several hundred anchors are designed.
  EXPECT_GT(calculated, 500u);
}

// The calculation thread sends the forces library's answer on to the ACI 318 library as the result
// document instead of writing the result it was read into once more: that answer, for every anchor of
// every sample position, is exactly what the result writes.
TEST_F(TSampleProjectsTest, AForcesAnswerIsTheDocumentOfTheResultItWasReadInto) {
  using foundation::TForceUnit;
  using foundation::TMomentUnit;
  const core::TCalcLibraries& libraries = *FSession.Libraries();
  for (const char* file :
       {"mechanical_edge.json", "adhesive_sustained.json", "seismic_sdc_d.json", "metric_single.json"}) {
    SCOPED_TRACE(file);
    FRun.Open(cProjects / file);
    for (int number = 1; number <= FRun.PositionCount(); ++number) {
      SCOPED_TRACE(number);
      ASSERT_TRUE(FRun.ListAnchors(number).GlobalErrors.empty());
      const core::TAnchorPosition& position = *FRun.DataModule().CurrentPosition();
      core::TCalcParameterForces forces;
      core::TAnchorResultConverter(position).Convert_Forces(&forces);
      const core::TParameterDocument<core::TCalcParameterForces> document(forces);
      const core::TLoads& loads = position.Loads();
      const auto& list = *FRun.DataModule().CurrentAnchorList_ACI();
      ASSERT_GT(list.Count(), 0u);
      for (std::size_t i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(list.GetItem(i)->Bezeichnung());
        core::TDuebelResult result;
        result.SetCustomDuebel(list.HandleAt(i));
        core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
        combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
        combination->SetLastkombinationsnummer(1);
        combination->Init(
            loads.FN_u.GetValueIn(TForceUnit::fu_lbf), loads.FV_uy.GetValueIn(TForceUnit::fu_lbf),
            loads.FV_uz.GetValueIn(TForceUnit::fu_lbf), loads.FM_ux.GetValueIn(TMomentUnit::mu_lbf_in),
            loads.FM_uy.GetValueIn(TMomentUnit::mu_lbf_in), loads.FM_uz.GetValueIn(TMomentUnit::mu_lbf_in),
            catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal, 1, 1.0, false, 1.0, false, 1.0,
            false, 1.0, false);
        std::string answer;
        ASSERT_TRUE(libraries.CalcForces(document, result, &answer).Succeeded());
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer, result.ToJson());
      }
    }
  }
}

std::string FileText(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The project writer fills a new project's deadline with the day and its contractor's contact with the
// user who runs it; the samples hold the day and user they were written by.
std::string WithoutDayAndUser(const std::string& aText) {
  static const std::regex deadline(R"("FDeadline":"[0-9-]*")");
  static const std::regex contact(R"re(("FInfoTyp":"itFirma","FName":"[^"]*","FContact":)"[^"]*")re");
  const std::string text = std::regex_replace(aText, deadline, R"("FDeadline":"")");
  return std::regex_replace(text, contact, R"($1"")");
}

// The writer answers --help with its usage and takes no option for a folder: run in an empty folder,
// neither "--help" nor a mistyped option leaves a folder of that name with four projects in it.
TEST(TSampleProjects, TheWriterAnswersHelpAndTakesNoOptionForAFolder) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "design_run_samples_help";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const struct {
    const char* Argument;
    int Status;
  } cases[] = {{"--help", 0}, {"-h", 0}, {"--folder", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Argument);
    const std::string command = "cd \"" + folder.string() + "\" && \"" + DOVETTA_SAMPLES_WRITER + "\" " +
                                c.Argument + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.Status);
    EXPECT_NE(FileText(folder / "out.txt").find("usage: design-run-samples FOLDER"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / c.Argument));
  }
}

// The committed samples are what the program's project writer makes of them today.
TEST(TSampleProjects, AreWhatTheProjectWriterWritesToday) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "design_run_samples";
  std::filesystem::remove_all(folder);
  ASSERT_EQ(
      std::system((std::string("\"") + DOVETTA_SAMPLES_WRITER + "\" \"" + folder.string() + "\"").c_str()),
      0);
  for (const char* file : {"mechanical_edge.json", "adhesive_sustained.json", "seismic_sdc_d.json"}) {
    SCOPED_TRACE(file);
    const std::string written = FileText(folder / file);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(WithoutDayAndUser(written), WithoutDayAndUser(FileText(cProjects / file)));
  }
}

// Project (a), combination 2, on the standard layout with the left column in slots along x (layout
// da4_2: anchors 1 and 3, the front row 4 in from the left edge): the shear V_uy = 1500 lbf acts along
// the slots, so the front row slides and the back row (anchors 2 and 4, c_a1 = 10 in) takes it all,
// 750 lbf each (375 lbf each without slots).
//   Steel (17.5.1): V_sa = 0.5 N_sa = 5939 lbf (catalogue), φ = 0.65: η = 750 / 3860.35 = 19.43 %.
//   Edge breakout (17.5.2) from the back row: V_b = 7.19724 × 63.2456 × 10^1.5 = 14394.6 lbf; A_Vc =
//     (15 + 6 + 15) × min(1.5 × 10, 12) = 432 in², A_Vco = 4.5 × 10² = 450 in²; ψ_h,V = √(15 / 12) =
//     1.11803, the other factors 1; V_cbg = 0.96 × 1.11803 × 14394.6 = 15449.8 lbf; φ = 0.70:
//     η = 1500 / 10814.8 = 13.87 %.
//   Pry-out (17.5.3): the front row carries no shear, so it pushes no concrete out and its cones join no
//     group (17.5.3.1(b) builds the pry-out from N_cbg of the anchors that act, 17.4.2.4): the group is
//     the back row, 750 + 750 = 1500 lbf at its centroid, e'_N = 0. A_Nc = 9.75 × (4.875 + 6 + 4.875) =
//     153.5625 in² (10 in from the edge, beyond 1.5 h_ef = 4.875 in), A_Nc0 = 9 × 3.25² = 95.0625 in²;
//     ψ_ed,N = ψ_ec,N = 1; N_cbg = 1.615385 × 6299.47 = 10176.1 lbf; k_cp = 2, φ = 0.70:
//     η = 1500 / (0.70 × 2 × 10176.1) = 10.53 %. (Over all four cones, the slotted front row included,
//     it was 11.78 %.)
//     Each back anchor alone (c = 10 in ≥ 1.5 h_ef, its whole cone, ψ_ed,N = 1): 750 / (0.70 × 2 ×
//     6299.47) = 8.50 %.
//   The largest shear ratio, 19.43 %, stays below 20 % (17.6.2): tension alone governs, the breakout
//   31.42 % of combination 2 unchanged.
TEST_F(TSampleProjectsTest, AFrontRowInSlotsAlongTheShearLeavesItToTheBackRow) {
  std::string text = FileText(cProjects / "mechanical_edge.json");
  text = std::regex_replace(text, std::regex(R"("FArrangement":"da4_0")"), R"("FArrangement":"da4_2")");
  text = std::regex_replace(
      text,
      std::regex(R"re(("FID":[02],"FPositionY":\{[^}]*\},"FPositionZ":\{[^}]*\},"FLangloch":)"llNone")re"),
      R"($1"llHorizontal")");
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "slotted_edge.json";
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  const auto outcomes = FRun.DesignProject({file, 2, "FWA 1/2\" x 3-1/4\" carbon steel", false});
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes.at(0).Anchors.size(), 1u);
  const TAnchorOutcome& anchor = outcomes.at(0).Anchors.at(0);
  ExpectHandValues(anchor, "nkConcreteBreakout_ACI318_14",
                   {{"nkConcreteBreakout_ACI318_14", 31.42},
                    {"nkStahlversagenShear_ACI318_14", 19.43},
                    {"nkConcreteEdgeFailure_ACI318_14", 13.87},
                    {"nkPryoutGroup_Mechanical_ACI318_14", 10.53},
                    {"nkPryoutAnchor_Mechanical_ACI318_14", 8.50}});
  EXPECT_TRUE(anchor.Passed);
}

}  // namespace
}  // namespace tools
