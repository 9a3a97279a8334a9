// The command line of dovetta-calc: what it refuses with which status and message, and hand-written
// documents handed to the real libraries.
#include "tools/design_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/anchor_position.h"
#include "core/app/anchor_project.h"
#include "core/app/dm_anchor.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_result.h"
#include "test_support/unit_state_guard.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

const fs::path cProgram = DOVETTA_PROGRAM_DIR;
const fs::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

fs::path WriteFile(const fs::path& aFile, const std::string& aText) {
  fs::create_directories(aFile.parent_path());
  std::ofstream(aFile, std::ios::binary) << aText;
  return aFile;
}

// An install folder whose lib/ and data/ are the build's own or empty.
fs::path Install(const std::string& aName, bool aLibraries, bool aCatalogue) {
  const fs::path folder = fs::path(testing::TempDir()) / ("design_run_" + aName);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto place = [&](const char* aSub, bool aReal) {
    if (aReal)
      fs::create_directory_symlink(cProgram / aSub, folder / aSub);
    else
      fs::create_directories(folder / aSub);
  };
  place("lib", aLibraries);
  place("data", aCatalogue);
  return folder;
}

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

TRun Command(const fs::path& aInstall, std::vector<std::string> aArguments) {
  std::ostringstream out, err;
  const int status = RunDesignCommand(aArguments, platform::TProgramPaths(aInstall), out, err);
  return {status, out.str(), err.str()};
}

// A single anchor, metric, far from every edge of a 300 mm member, cracked f'c = 25 N/mm², N = 10 kN.
std::string ParameterDocument() {
  core::TCalcParameterACI318_14 parameters;
  parameters.FUnitSystem = catalogue::TUnitSystem::usMetric;
  core::TCalcParameterMember& member = parameters.FGeometry.FMember;
  member.FThickness = 300;
  member.FPoints.NewPoint(-10000, -10000);
  member.FPoints.NewPoint(10000, -10000);
  member.FPoints.NewPoint(10000, 10000);
  member.FPoints.NewPoint(-10000, 10000);
  for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, true);
  parameters.FGeometry.FAnchorGroup.FPoints.NewPoint(0, 0);
  auto& plate = parameters.FGeometry.FAnchorPlate;
  plate.FThickness = 20;
  plate.FPoints.NewPoint(-100, -100);
  plate.FPoints.NewPoint(100, -100);
  plate.FPoints.NewPoint(100, 100);
  plate.FPoints.NewPoint(-100, 100);
  parameters.FMaterial.FCracked = true;
  parameters.FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
  // One document serves both libraries: the moduli the forces library reads (4700 √25 and 200 000
  // N/mm²) join the ACI 318 keys, which it ignores, as the ACI 318 library ignores them.
  return "{\"FEcm\":23500,\"FEs\":200000," + core::CalcDocumentToJson(parameters).substr(1);
}

// A post-installed category 1 anchor with ductile steel: h_ef = 100 mm, k_cr = 7, N_sa = 60 kN; its
// pull-out strength is set far above the rest so that it never governs.
std::string AnchorDocument() {
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fd = 12;
  anchor.Fd_bit = 12;
  anchor.Fk_cr = 7;
  anchor.Fk_ucr = 10;
  anchor.FN_sa = 60;
  anchor.FV_sa = 35;
  anchor.Fk_cp = "2";
  anchor.Fh_min = "hef+100";
  anchor.FIsPostInstalledAnchor = true;
  anchor.Fh_ef = 100;
  anchor.FN_p_cr = 500;
  anchor.FN_p_uncr = 500;
  anchor.Fccr = 250;
  // The core diameter the forces library reads beside the ACI 318 keys.
  return "{\"FCoreDiameter\":10," + core::CalcDocumentToJson(anchor).substr(1);
}

std::string ResultDocument() {
  core::TDuebelResult result;
  core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
  combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
  combination->SetLastkombinationsnummer(1);
  combination->Init(10, 0, 0, 0, 0, 0, catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal, 1, 1.0,
                    false, 1.0, false, 1.0, false, 1.0, false);
  return result.ToJson();
}

// The document without the member "aKey" of its top level (compact JSON without braces in texts).
std::string WithoutKey(const std::string& aDocument, const std::string& aKey) {
  const std::size_t start = aDocument.find("\"" + aKey + "\":");
  std::size_t end = aDocument.find('{', start);
  for (int depth = 0; end < aDocument.size(); ++end) {
    depth += aDocument[end] == '{' ? 1 : aDocument[end] == '}' ? -1 : 0;
    if (depth == 0) break;
  }
  const bool comma = aDocument[end + 1] == ',';
  return aDocument.substr(0, start) + aDocument.substr(end + 1 + (comma ? 1 : 0));
}

class TDesignCommandTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  const fs::path FFolder = fs::path(testing::TempDir()) / "design_run_documents";
  const fs::path FParameters = WriteFile(FFolder / "params.json", ParameterDocument());
  const fs::path FAnchor = WriteFile(FFolder / "anchor.json", AnchorDocument());
  const fs::path FResult = WriteFile(FFolder / "result.json", ResultDocument());
};

// A bad project file, a missing catalogue and a missing library each stop the run with status 1 and a
// message that names what is wrong; a bad command line is status 2 with the usage.
TEST_F(TDesignCommandTest, RefusesWhatItCannotRunWithAClearMessage) {
  const fs::path notJson = WriteFile(FFolder / "broken.json", "{\"FVersion\": ");
  const struct {
    const char* Name;
    fs::path Install;
    std::vector<std::string> Arguments;
    int Status;
    const char* Message;
  } cases[] = {
      {"bad file", cProgram, {notJson.string()}, 1, "cannot be opened"},
      {"missing file", cProgram, {(FFolder / "none.json").string()}, 1, "cannot be opened"},
      {"missing catalogue",
       Install("no_catalogue", true, false),
       {(cProjects / "seismic_sdc_d.json").string()},
       1,
       "anchor catalogue"},
      {"missing library",
       Install("no_library", false, true),
       {(cProjects / "seismic_sdc_d.json").string()},
       1,
       "Dovetta.ResultingForces.so not found!"},
      {"documents, missing library",
       Install("no_library_documents", false, true),
       {"--documents", FParameters.string(), FAnchor.string()},
       1,
       "Dovetta.ResultingForces.so not found"},
      {"no position 4",
       cProgram,
       {(cProjects / "seismic_sdc_d.json").string(), "--position", "4"},
       1,
       "no position 4"},
      {"unknown anchor",
       cProgram,
       {(cProjects / "seismic_sdc_d.json").string(), "--anchor", "FXX"},
       1,
       "no anchor named \"FXX\""},
      {"no file", cProgram, {}, 2, "usage:"},
      {"bad edition",
       cProgram,
       {"--documents", FParameters.string(), FAnchor.string(), "--edition", "19"},
       2,
       "--edition takes 08, 11 or 14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Command(c.Install, c.Arguments);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty()) << run.Out;
  }
}

// One line per anchor: name, calculated, passed, utilisation, governing proof.
TEST_F(TDesignCommandTest, PrintsOneLinePerAnchorOrTheResultDocuments) {
  const std::string project = (cProjects / "seismic_sdc_d.json").string();
  const TRun lines = Command(cProgram, {project, "--anchor", "FWA 1/2\" x 3-1/4\" carbon steel"});
  EXPECT_EQ(lines.Status, 0) << lines.Err;
  EXPECT_EQ(lines.Out.rfind("Position 1\n  FWA 1/2\" x 3-1/4\" carbon steel | calculated | ", 0), 0u)
      << lines.Out;
  EXPECT_NE(lines.Out.find(" % | nkPullout_Seismic_ACI318_14"), std::string::npos) << lines.Out;

  const TRun json = Command(cProgram, {project, "--json", "--anchor", "FWA 1/2\" x 3-1/4\" carbon steel"});
  EXPECT_EQ(json.Status, 0) << json.Err;
  const std::size_t start = json.Out.find("\"Results\":[\n") + 12;
  const std::size_t end = json.Out.find("]}\n]", start);
  ASSERT_LT(end, json.Out.size());
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(json.Out.substr(start, end - start)));
  EXPECT_FALSE(ProofsOf(result).empty());
}

// A single anchor cannot take the torsion M_ux: the project-wide check sets it to zero, and the run
// says so above the anchors instead of designing without it unseen.
TEST_F(TDesignCommandTest, TellsWhichLoadsTheCalculationLeavesOut) {
  const fs::path project = FFolder / "torsion.json";
  {
    TDesignRun run{platform::TProgramPaths(cProgram)};
    run.Open(cProjects / "seismic_sdc_d.json");
    core::TAnchorPosition& position = *run.DataModule().Project()->Positions()[0];
    position.Loads().FM_ux.SetValueAndUnit(500, foundation::TMomentUnit::mu_lbf_in, true);
    run.DataModule().Project()->SaveToFile(project);
  }
  const TRun run = Command(cProgram, {project.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("Position 1\n  warning: The anchor arrangement cannot take M_ux; the calculation "
                          "uses 0 for it.\n  ",
                          0),
            0u)
      << run.Out;
}

// Hand check of the documents above (ACI 318-14, SI): N_b = k_c λ √f'c h_ef^1.5 = 7 × 1 × 5 × 1000 =
// 35 000 N = 35 kN, single anchor without edge (A_Nc = A_Nco, every ψ 1 in cracked concrete); φ = 0.65
// (condition B, category 1): η = 10 / (0.65 × 35) = 43.96 %. Steel: η = 10 / (0.75 × 60) = 22.22 %.
TEST_F(TDesignCommandTest, DesignsHandWrittenDocumentsWithTheLibraries) {
  const TRun run =
      Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(), FResult.string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(run.Out));
  const auto proofs = ProofsOf(result);
  const auto eta = [&](const std::string& aKind) {
    for (const TProofOutcome& proof : proofs)
      if (proof.Kind == aKind) return proof.Eta;
    return -1.0;
  };
  EXPECT_NEAR(eta("nkConcreteBreakout_ACI318_14"), 43.96, 0.005 * 43.96);
  EXPECT_NEAR(eta("nkStahlversagen_ACI318_14"), 22.22, 0.005 * 22.22);
  // The 2011 entry's steel proof with the same keys.
  const TRun edition11 = Command(
      cProgram, {"--documents", FParameters.string(), FAnchor.string(), FResult.string(), "--edition", "11"});
  ASSERT_EQ(edition11.Status, 0) << edition11.Err;
  EXPECT_NE(edition11.Out.find("nkStahlversagen_ACI318_11"), std::string::npos);
}

// A document that lacks what a library needs: the library's own error, status 1, no crash.
TEST_F(TDesignCommandTest, GivesTheLibrarysErrorForADocumentMissingAKey) {
  const fs::path noGeometry =
      WriteFile(FFolder / "no_geometry.json", WithoutKey(ParameterDocument(), "FGeometry"));
  const fs::path notAnObject = WriteFile(FFolder / "array.json", "[1, 2]");
  const struct {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Message;
  } cases[] = {
      {"parameters without geometry",
       {"--documents", noGeometry.string(), FAnchor.string(), FResult.string()},
       "Dovetta."},
      {"anchor not an object",
       {"--documents", FParameters.string(), notAnObject.string(), FResult.string()},
       "anchor document"},
      {"result not an object",
       {"--documents", FParameters.string(), FAnchor.string(), notAnObject.string()},
       "Dovetta.ResultingForces.so answered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Command(cProgram, c.Arguments);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
}

}  // namespace
}  // namespace tools
