// The command line of dovetta-calc: what it refuses with which status and message, and hand-written
// documents handed to the real libraries.
#include "tools/design_run.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/file/save_parameter_v1.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/calc_library_binding.h"
#include "core/app/session/dm_anchor.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using core::DescribeResult;
using core::ProofName;
using core::ProofsOf;
using core::ReadStoredPositions;
using core::TAnchorOutcome;
using core::TDesignRun;
using core::TDesignRunOptions;
using core::TPositionOutcome;
using core::TProofOutcome;

// ctest runs every test in a process of its own, several at once: the files a test writes go to a
// folder of its process alone, or one test would read what another is rewriting.
const fs::path& ScratchFolder() {
  static const test_support::TempDir folder;
  return folder.Path();
}

const fs::path cProgram = DOVETTA_PROGRAM_DIR;
const fs::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

fs::path WriteFile(const fs::path& aFile, const std::string& aText) {
  fs::create_directories(aFile.parent_path());
  std::ofstream(aFile, std::ios::binary) << aText;
  return aFile;
}

// An install folder whose lib/ and data/ are the build's own or empty.
fs::path Install(const std::string& aName, bool aLibraries, bool aCatalogue) {
  const fs::path folder = ScratchFolder() / ("design_run_" + aName);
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
// aBent: the anchor bends under shear (steel plate without grout).
// aChange alters the parameters before they are written.
std::string ParameterDocument(bool aBent = false,
                              const std::function<void(core::TCalcParameterACI318_14&)>& aChange = {}) {
  core::TCalcParameterACI318_14 parameters;
  if (aBent)
    parameters.FGeometry.FAnchorGroup.FDuebelBiegung = catalogue::TDuebelBiegungType::dbtOhneUnterfuetterung;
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
  // One document serves both libraries: the keys of the forces parameters (the moduli 4700 √25 and
  // 200 000 N/mm², the profile, …) join the ACI 318 keys; each library reads the keys of its own class.
  core::TCalcParameterForces forces;
  forces.FEcm = 23500;
  forces.FEs = 200000;
  const std::string own = core::CalcDocumentToJson(forces);
  if (aChange) aChange(parameters);
  return "{" + own.substr(1, own.find(",\"FGeometry\":")) + core::CalcDocumentToJson(parameters).substr(1);
}

// A post-installed category 1 anchor with ductile steel: h_ef = 100 mm, k_cr = 7, N_sa = 60 kN; its
// pull-out strength is set far above the rest so that it never governs.
std::string AnchorDocument(double aN_sa = 60) {
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fd = 12;
  anchor.Fd_bit = 12;
  anchor.Fk_cr = 7;
  anchor.Fk_ucr = 10;
  anchor.FN_sa = aN_sa;
  anchor.FV_sa = 35;
  anchor.Fk_cp = "if(hef<63,5;1;2)";
  anchor.Fh_min = "hef+100";
  anchor.FIsPostInstalledAnchor = true;
  anchor.Fh_ef = 100;
  anchor.FN_p_cr = 500;
  anchor.FN_p_uncr = 500;
  anchor.Fccr = 250;
  // The core diameter the forces library reads beside the ACI 318 keys.
  return "{\"FCoreDiameter\":10," + core::CalcDocumentToJson(anchor).substr(1);
}

// One combination: N kN tension, V kN shear in y.
std::string ResultDocument(double aN = 10, double aV = 0) {
  core::TDuebelResult result;
  core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
  combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
  combination->SetLastkombinationsnummer(1);
  combination->Init(aN, aV, 0, 0, 0, 0, catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal, 1, 1.0,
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

// The text of a language id in the English library the command speaks.
std::string Heading(int aID) {
  const core::TLanguageResources language(cProgram / "lib", core::cDefaultLanguageLibrary);
  return core::GetLanguageText(aID);
}

class TDesignCommandTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  const fs::path FFolder = ScratchFolder() / "design_run_documents";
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
      {"missing file", cProgram, {(FFolder / "none.json").string()}, 1, "none.json\" does not exist"},
      {"missing catalogue",
       Install("no_catalogue", true, false),
       {(cProjects / "seismic_sdc_d.json").string()},
       1,
       "anchor catalogue"},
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

// The program's lib/ folder with the named libraries of the real one, and the real catalogue.
fs::path InstallWithLibraries(const std::string& aName, const std::vector<std::string>& aLibraries) {
  const fs::path folder = Install(aName, false, true);
  for (const std::string& library : aLibraries)
    fs::create_symlink(cProgram / "lib" / library, folder / "lib" / library);
  return folder;
}

// A missing calculation library stops nothing: it is named on stderr as the window names it, every anchor
// it would have calculated is "not calculated" (never passed), and as not one anchor could be calculated
// the status is 1. Without the ACI 318 library the forces are still there, but no proof.
TEST_F(TDesignCommandTest, GoesOnWithoutAMissingLibraryAndCalculatesNoAnchor) {
  const struct {
    const char* Name;
    std::vector<std::string> Libraries;
    std::vector<std::string> Missing;
  } cases[] = {
      {"no forces library", {"Dovetta.ACI318.so", "Language.en_US.so"}, {"Dovetta.ResultingForces.so"}},
      {"no ACI 318 library", {"Dovetta.ResultingForces.so", "Language.en_US.so"}, {"Dovetta.ACI318.so"}},
      {"no library", {}, {"Dovetta.ResultingForces.so", "Dovetta.ACI318.so"}},
  };
  const std::string project = (cProjects / "seismic_sdc_d.json").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path install = InstallWithLibraries(std::string("missing_") + c.Name, c.Libraries);
    const TRun lines = Command(install, {project});
    EXPECT_EQ(lines.Status, 1);
    for (const std::string& missing : c.Missing)
      EXPECT_NE(lines.Err.find("dovetta-calc: " + missing + " not found!\n"), std::string::npos) << lines.Err;
    EXPECT_NE(lines.Err.find("no anchor could be calculated"), std::string::npos) << lines.Err;
    ASSERT_EQ(lines.Out.rfind("Position 1 (ACI 318-14)\n  ", 0), 0u) << lines.Out;
    EXPECT_EQ(lines.Out.find("| calculated |"), std::string::npos) << lines.Out;
    EXPECT_EQ(lines.Out.find("| passed |"), std::string::npos) << lines.Out;
    EXPECT_NE(lines.Out.find("| not calculated | failed | \u2013 |"), std::string::npos) << lines.Out;
    // Each anchor says which library did not run, and nothing of checks that need the library's work.
    EXPECT_NE(lines.Out.find(" not bound\n"), std::string::npos) << lines.Out;
    EXPECT_EQ(lines.Out.find("embedment depth"), std::string::npos) << lines.Out;

    const TRun json = Command(install, {project, "--json"});
    EXPECT_EQ(json.Status, 1);
    const std::size_t start = json.Out.find(",\"Result\":");
    ASSERT_NE(start, std::string::npos) << json.Out.substr(0, 300);
    // The first anchor's document runs to the end of its line, without the "}" (and ",", or "]}") after it.
    std::string document = json.Out.substr(start + 10, json.Out.find('\n', start) - start - 10);
    if (document.ends_with(",")) document.pop_back();
    if (document.ends_with("]}")) document.resize(document.size() - 2);
    document.pop_back();
    core::TDuebelResult result;
    ASSERT_TRUE(result.FromJson(document)) << document.substr(0, 200);
    EXPECT_FALSE(result.IsCalculated());
    EXPECT_FALSE(result.IsAcceptable());
    EXPECT_TRUE(ProofsOf(result).empty());
    const bool forces = c.Missing == std::vector<std::string>{"Dovetta.ACI318.so"};
    const auto& combinations = result.LastKombinationen();
    ASSERT_EQ(combinations.Count(), 1u);
    const core::TLastfallResult* loadCase = combinations[0]->LastfallResult();
    EXPECT_EQ(loadCase != nullptr && loadCase->SchnittkraftList().Count() > 0, forces);

    // Nor is a report written of an anchor that was not calculated.
    const TRun report = Command(install, {project, "--report", (FFolder / "missing.pdf").string()});
    EXPECT_EQ(report.Status, 1);
    EXPECT_FALSE(fs::exists(FFolder / "missing.pdf"));
  }
}

// One line per anchor: name, calculated, passed, utilisation, governing proof.
TEST_F(TDesignCommandTest, PrintsOneLinePerAnchorOrTheResultDocuments) {
  const std::string project = (cProjects / "seismic_sdc_d.json").string();
  const TRun lines = Command(cProgram, {project, "--anchor", "FWA 1/2\" x 3-1/4\" carbon steel"});
  EXPECT_EQ(lines.Status, 0) << lines.Err;
  EXPECT_EQ(
      lines.Out.rfind(
          "Position 1 (ACI 318-14)\n  FWA 1/2\" x 3-1/4\" carbon steel | h_ef 3 1/4\u2033 | calculated | ",
          0),
      0u)
      << lines.Out;
  EXPECT_NE(lines.Out.find(" % | " + Heading(20000080) + " | "), std::string::npos) << lines.Out;

  // Each result document keeps its place, with the anchor's id and name beside it.
  const TRun json = Command(cProgram, {project, "--json", "--anchor", "FWA 1/2\" x 3-1/4\" carbon steel"});
  EXPECT_EQ(json.Status, 0) << json.Err;
  const std::string head = "\"Results\":[\n{\"AnchorID\":";
  const std::size_t id = json.Out.find(head) + head.size();
  const std::string named = ",\"Name\":\"FWA 1/2\\\" x 3-1/4\\\" carbon steel\",\"Result\":";
  const std::size_t start = json.Out.find(named, id);
  ASSERT_LT(start, json.Out.size()) << json.Out.substr(0, 300);
  const std::size_t end = json.Out.find("}]}\n]", start);
  ASSERT_LT(end, json.Out.size());
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(json.Out.substr(start + named.size(), end - start - named.size())));
  EXPECT_FALSE(ProofsOf(result).empty());
  const TRun list = Command(cProgram, {project, "--list-anchors"});
  EXPECT_NE(
      list.Out.find("  FWA 1/2\" x 3-1/4\" carbon steel (id " + json.Out.substr(id, start - id) + ")\n"),
      std::string::npos)
      << json.Out.substr(id, start - id);
}

// A single anchor cannot take the torsion M_ux: the position is refused as for an impossible shear,
// naming the load, instead of designing the anchors without it and passing them with status 0.
TEST_F(TDesignCommandTest, RefusesATorsionTheAnchorsCannotTake) {
  const fs::path project = FFolder / "torsion.json";
  {
    core::TDesignSession session{platform::TProgramPaths(cProgram)};
    TDesignRun run{session};
    run.Open(cProjects / "seismic_sdc_d.json");
    core::TAnchorPosition& position = *run.DataModule().Project()->Positions()[0];
    position.Loads().FM_ux.SetValueAndUnit(500, foundation::TMomentUnit::mu_lbf_in, true);
    run.DataModule().Project()->SaveToFile(project);
  }
  const TRun run = Command(cProgram, {project.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "Position 1 (ACI 318-14): not designed: The anchor arrangement cannot take M_ux; set it to 0.\n");
  EXPECT_NE(run.Err.find("position 1 not designed: The anchor arrangement cannot take M_ux"),
            std::string::npos)
      << run.Err;
}

// The same torsion in hand-written documents is refused in the same words, not as a shear the forces
// library finds no way to take: a single anchor, N = 10 kN and M_ux = 0.5 kNm.
TEST_F(TDesignCommandTest, RefusesATorsionOnASingleAnchorOfDocumentsNamingTheMoment) {
  core::TDuebelResult withTorsion;
  core::TLastKombination* combination = withTorsion.LastKombinationen().NewLastkombination();
  combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
  combination->SetLastkombinationsnummer(1);
  combination->Init(10, 0, 0, 0.5, 0, 0, catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal, 1, 1.0,
                    false, 1.0, false, 1.0, false, 1.0, false);
  const fs::path result = WriteFile(FFolder / "torsion_result.json", withTorsion.ToJson());
  const TRun run =
      Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(), result.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("The forces on the anchors could not be determined: The anchor arrangement cannot "
                         "take M_ux; set it to 0."),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(run.Err.find("shear"), std::string::npos) << run.Err;
}

// A shear the anchors cannot take from the load point is refused as the window refuses it: a single
// anchor 2 in beside the line of a shear along y would have to resist the twist V_uy × 2 in, which
// it cannot. With the load point on the anchor the same shear is designed.
TEST_F(TDesignCommandTest, RefusesAShearTheAnchorsCannotTakeFromTheLoadPoint) {
  for (const double offset : {2.0, 0.0}) {
    SCOPED_TRACE(offset);
    const fs::path project = FFolder / "eccentric_shear.json";
    {
      core::TDesignSession session{platform::TProgramPaths(cProgram)};
      TDesignRun run{session};
      run.Open(cProjects / "seismic_sdc_d.json");
      core::TAnchorPosition& position = *run.DataModule().Project()->Positions()[0];
      position.Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da1_0);
      position.Profile().FPositionY.SetValueAndUnit(0, foundation::TLengthUnit::lu_in, true);
      position.Profile().FPositionZ.SetValueAndUnit(offset, foundation::TLengthUnit::lu_in, true);
      position.Loads().FV_uy.SetValueAndUnit(500, foundation::TForceUnit::fu_lbf, true);
      run.DataModule().Project()->SaveToFile(project);
    }
    const TRun run = Command(cProgram, {project.string()});
    const std::string refused =
        "Position 1 (ACI 318-14): not designed: The anchor arrangement cannot take V_uy "
        "at this load point; set it to 0.";
    if (offset != 0) {
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Out.rfind(refused, 0), 0u) << run.Out;
    } else {
      EXPECT_EQ(run.Status, 0) << run.Err;
      EXPECT_EQ(run.Out.find("V_uy"), std::string::npos) << run.Out;
      EXPECT_EQ(run.Out.rfind("Position 1 (ACI 318-14)\n  ", 0), 0u) << run.Out;
    }
  }
}

// A key the program does not know is passed over, and the engineer is told which one.
TEST_F(TDesignCommandTest, WarnsOfKeysItPassedOver) {
  std::ifstream in(cProjects / "mechanical_edge.json", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t brace = text.find('{');
  ASSERT_NE(brace, std::string::npos);
  text.insert(brace + 1, R"("FSiteNotes":"from the old office",)");
  const fs::path project = WriteFile(FFolder / "unknown_key.json", text);
  const TRun run = Command(cProgram, {project.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("dovetta-calc: warning: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("\"FSiteNotes\""), std::string::npos) << run.Err;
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

// The documents of a seismic design (category D) get the notes the program writes after the calculation:
// what the design assumes, and, since breakout governs the tension (43.96 % against 22.22 % for steel, by
// hand above), that the ductile-steel option is not met. They stand in the result document and are said on
// stderr; category A says neither.
TEST_F(TDesignCommandTest, SaysTheSeismicNotesOfHandWrittenDocuments) {
  const std::string document = ParameterDocument();
  const std::string from = "\"FACI_SeismicCategory\":\"scA\"";
  const std::size_t at = document.find(from);
  ASSERT_NE(at, std::string::npos) << document;
  for (const bool seismic : {false, true}) {
    SCOPED_TRACE(seismic);
    std::string text = document;
    if (seismic) text.replace(at, from.size(), "\"FACI_SeismicCategory\":\"scD\"");
    const fs::path parameters = WriteFile(FFolder / "seismic_parameters.json", text);
    const TRun run =
        Command(cProgram, {"--documents", parameters.string(), FAnchor.string(), FResult.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string assumption = "Seismic Design Category D, ACI 318-14 17.2.3:";
    const std::string struck = "does not govern (a concrete or bond failure governs the tension)";
    EXPECT_EQ(run.Err.find("dovetta-calc: warning: " + assumption) != std::string::npos, seismic) << run.Err;
    EXPECT_EQ(run.Err.find(struck) != std::string::npos, seismic) << run.Err;
    core::TDuebelResult result;
    ASSERT_TRUE(result.FromJson(run.Out));
    std::string notes;
    for (const auto& item : result.PlausibilityList()) notes += item->FText + "\n";
    EXPECT_EQ(notes.find(assumption) != std::string::npos, seismic) << notes;
    EXPECT_EQ(notes.find(struck) != std::string::npos, seismic) << notes;
  }
}

// A result document an earlier run wrote, fed back, is designed as if its notes were not there: an Error
// entry of that run does not end this one, a warning that a proof failed is neither said nor kept, and the
// notes this run finds again (the seismic ones of category D) are said and kept once, as the first run
// said and kept them.
TEST_F(TDesignCommandTest, AResultDocumentFedBackBringsNoNotesOfTheRunThatWroteIt) {
  std::string text = ParameterDocument();
  const std::string from = "\"FACI_SeismicCategory\":\"scA\"";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"FACI_SeismicCategory\":\"scD\"");
  const fs::path parameters = WriteFile(FFolder / "fed_back_parameters.json", text);
  const TRun first =
      Command(cProgram, {"--documents", parameters.string(), FAnchor.string(), FResult.string()});
  ASSERT_EQ(first.Status, 0) << first.Err;
  core::TDuebelResult written;
  ASSERT_TRUE(written.FromJson(first.Out));
  const auto notes = [](const core::TDuebelResult& aResult) {
    std::vector<std::string> texts;
    for (const auto& item : aResult.PlausibilityList()) texts.push_back(item->FText);
    return texts;
  };
  const std::vector<std::string> firstNotes = notes(written);
  ASSERT_FALSE(firstNotes.empty());
  const std::string stale = "The design strength of β_N,p is zero for the seismic design: the proof fails.";
  written.PlausibilityList().AddItem(core::TSeverityType::Warning, stale);
  written.PlausibilityList().AddItem(core::TSeverityType::Error, "An error of the run that wrote it.");
  const fs::path fedBack = WriteFile(FFolder / "fed_back_result.json", written.ToJson());

  const TRun again =
      Command(cProgram, {"--documents", parameters.string(), FAnchor.string(), fedBack.string()});
  EXPECT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(again.Err.find("the run that wrote it"), std::string::npos) << again.Err;
  EXPECT_EQ(again.Err.find(stale), std::string::npos) << again.Err;
  EXPECT_NE(again.Err.find("dovetta-calc: warning: Seismic Design Category D"), std::string::npos)
      << again.Err;
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(again.Out));
  EXPECT_EQ(notes(result), firstNotes);
}

// The documents meet the checks the program makes for an anchor before it calculates: a mechanical
// anchor with h_ef = 40 in in a member of 10 in (h_min = 1.5 h_ef = 60 in) is not calculated, the
// result says why and the status is 1; in a member of 70 in the same anchor is designed.
TEST_F(TDesignCommandTest, ChecksTheMemberThicknessOfADocumentsAnchorBeforeItCalculates) {
  const auto replaced = [](std::string aText, const std::string& aFrom, const std::string& aTo) {
    const std::size_t at = aText.find(aFrom);
    EXPECT_NE(at, std::string::npos) << aFrom;
    return at == std::string::npos ? aText : aText.replace(at, aFrom.size(), aTo);
  };
  // In inches, lbf and psi throughout: the moduli 29000 ksi and 3408 ksi (23500 N/mm²), a core of 0.4 in.
  std::string imperial =
      replaced(ParameterDocument(), "\"FUnitSystem\":\"usMetric\"", "\"FUnitSystem\":\"usImperial\"");
  imperial = replaced(replaced(imperial, "\"FEcm\":23500", "\"FEcm\":3408000"), "\"FEs\":200000",
                      "\"FEs\":29000000");
  std::string anchor = replaced(AnchorDocument(), "\"Fh_ef\":100,", "\"Fh_ef\":40,");
  anchor = replaced(anchor, "\"Fk_cp\":\"if(hef<63,5;1;2)\"", "\"Fk_cp\":\"if(hef<2,5;1;2)\"");
  anchor = replaced(anchor, "\"FCoreDiameter\":10,", "\"FCoreDiameter\":0.4,");
  anchor = replaced(anchor, "\"Fh_min\":\"hef+100\"", "\"Fh_min\":\"max(1,5*hef;4)\"");
  const fs::path anchorFile = WriteFile(FFolder / "deep_anchor.json", anchor);
  for (const auto& [thickness, designed] : {std::pair{"10", false}, {"70", true}}) {
    SCOPED_TRACE(thickness);
    const fs::path parameters = WriteFile(
        FFolder / (std::string("member_") + thickness + ".json"),
        replaced(imperial, "\"FThickness\":300,", std::string("\"FThickness\":") + thickness + ","));
    const TRun run =
        Command(cProgram, {"--documents", parameters.string(), anchorFile.string(), FResult.string()});
    core::TDuebelResult result;
    ASSERT_TRUE(result.FromJson(run.Out)) << run.Err;
    if (designed) {
      EXPECT_EQ(run.Err.find("The member thickness"), std::string::npos) << run.Err;
      EXPECT_FALSE(ProofsOf(result).empty());
      continue;
    }
    EXPECT_EQ(run.Status, 1);
    // In the document's units, as the window gives them for an inch position: h_min = 1.5 × 40 = 60 in.
    EXPECT_NE(run.Err.find("dovetta-calc: error: The member thickness h = 10 in is smaller than the required "
                           "minimum member thickness h,min = 60 in."),
              std::string::npos)
        << run.Err;
    EXPECT_TRUE(ProofsOf(result).empty());
    ASSERT_EQ(result.PlausibilityList().Count(), 1u);
    EXPECT_EQ(result.PlausibilityList()[0]->FType, catalogue::TDuebelPlausibilityType::ptAnchorHmin);
  }
  // The same anchor in a millimetre document (with the metric k_cp and core): h_min = 1.5 × 40 mm = 60 mm,
  // given in millimetres.
  const fs::path metric =
      WriteFile(FFolder / "member_10_mm.json",
                replaced(ParameterDocument(), "\"FThickness\":300,", "\"FThickness\":10,"));
  const fs::path metricAnchor = WriteFile(
      FFolder / "deep_anchor_mm.json", replaced(replaced(AnchorDocument(), "\"Fh_ef\":100,", "\"Fh_ef\":40,"),
                                                "\"Fh_min\":\"hef+100\"", "\"Fh_min\":\"max(1,5*hef;4)\""));
  const TRun run =
      Command(cProgram, {"--documents", metric.string(), metricAnchor.string(), FResult.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("dovetta-calc: error: The member thickness h = 10 mm is smaller than the required "
                         "minimum member thickness h,min = 60 mm."),
            std::string::npos)
      << run.Err;
}

// A service temperature that no row of the approval covers is refused with the rows the anchor has, in
// the unit system's unit of the approval (the sample adhesive: 130 / 110 °F and 176 / 122 °F in its
// imperial record, 54.4 / 43.3 °C and 80 / 50 °C in its metric one).
TEST_F(TDesignCommandTest, NamesTheApprovalsTemperatureRowsWhenNoneCoversTheServiceTemperature) {
  const std::string sample = test_support::ReadFile(cProjects / "adhesive_sustained.json");
  const std::string stored =
      R"("FMaxShortTermTemperature":{"FValue":43,"FUnit":"tu_GradCelsius"},"FMaxLongTermTermparature":{"FValue":20,"FUnit":"tu_GradCelsius"})";
  ASSERT_NE(sample.find(stored), std::string::npos);
  const struct {
    const char* System;
    const char* Temperatures;
    const char* Rows;
  } cases[] = {
      {"usImperial",
       R"("FMaxShortTermTemperature":{"FValue":200,"FUnit":"tu_GradFahrenheit"},"FMaxLongTermTermparature":{"FValue":100,"FUnit":"tu_GradFahrenheit"})",
       " (130 / 110 °F, 176 / 122 °F)"},
      {"usMetric",
       R"("FMaxShortTermTemperature":{"FValue":90,"FUnit":"tu_GradCelsius"},"FMaxLongTermTermparature":{"FValue":40,"FUnit":"tu_GradCelsius"})",
       " (54.4 / 43.3 °C, 80 / 50 °C)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.System);
    std::string text = sample;
    text.replace(text.find(stored), stored.size(), c.Temperatures);
    const std::string imperial = "\"FUnitSystem\":\"usImperial\"";
    text.replace(text.find(imperial), imperial.size(), std::string("\"FUnitSystem\":\"") + c.System + "\"");
    const fs::path project = WriteFile(FFolder / (std::string("hot_") + c.System + ".json"), text);
    const TRun run = Command(cProgram, {project.string()});
    EXPECT_NE(
        run.Out.find(std::string("The anchor is not available for the selected temperature range.") + c.Rows),
        std::string::npos)
        << run.Out;
  }
}

// A NUL inside a formula text is no end of it: k_cp = "2\u0000 garbage" or "2\u0000" is refused as the
// text it is, named whole with the NUL written as \0, never designed as the "2" before it.
TEST_F(TDesignCommandTest, RefusesAFormulaTextWithANulNamingItWhole) {
  const std::string from = "\"Fk_cp\":\"if(hef<63,5;1;2)\"";
  for (const auto& [stored, named] :
       {std::pair{"2\\u0000 garbage", "\"2\\0 garbage\""}, {"2\\u0000", "\"2\\0\""}}) {
    SCOPED_TRACE(named);
    std::string anchor = AnchorDocument();
    ASSERT_NE(anchor.find(from), std::string::npos) << anchor;
    anchor.replace(anchor.find(from), from.size(), std::string("\"Fk_cp\":\"") + stored + "\"");
    const fs::path file = WriteFile(FFolder / "nul_k_cp.json", anchor);
    const TRun run =
        Command(cProgram, {"--documents", FParameters.string(), file.string(), FResult.string()});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(
        run.Err.find(std::string("the key \"Fk_cp\" holds ") + named + ", which does not read as a formula"),
        std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Out.find("\"FNachweisKind\""), std::string::npos) << run.Out.substr(0, 300);
  }
}

// Documents no design can have, each designed silently before (exit 0, no warning): four corners without
// an edge (every edge proof gone), the corners listed clockwise, a straight side split by a corner on it,
// an edge list that runs round twice, an anchor 20 m outside the member (whose sides stand at ±10 m),
// and k_cp texts that are no function of the depth, not the code's rule or longer than any formula. Each
// is refused with exit 1, naming its key and what a design can have, and nothing is designed; never "a
// value of the anchor data is missing".
TEST_F(TDesignCommandTest, RefusesMemberOutlinesAndFormulasNoDesignCanHaveNamingTheKey) {
  using TParameters = core::TCalcParameterACI318_14;
  const auto member = [](const std::vector<std::pair<double, double>>& aCorners, int aRounds) {
    return [aCorners, aRounds](TParameters& aParameters) {
      core::TCalcParameterMember& m = aParameters.FGeometry.FMember;
      m.FPoints.Clear(), m.FEdges.Clear();
      for (const auto& [x, y] : aCorners) m.FPoints.NewPoint(x, y);
      const auto n = static_cast<int>(aCorners.size());
      for (int i = 0; i < n * aRounds; ++i) m.FEdges.New(i % n, (i + 1) % n, true);
    };
  };
  const std::vector<std::pair<double, double>> counterClockwise = {
      {-10000, -10000}, {10000, -10000}, {10000, 10000}, {-10000, 10000}};
  const struct {
    const char* Name;
    std::function<void(TParameters&)> Parameters;
    const char* Kcp;  // null: the catalogue's
    const char* Message;
  } cases[] = {
      {"corners without edges", member(counterClockwise, 0), nullptr,
       "the key \"FGeometry.FMember.FEdges\" holds 0 edges, which is not one edge per corner of the "
       "outline's 4"},
      {"an edge list that runs round twice", member(counterClockwise, 2), nullptr,
       "the key \"FGeometry.FMember.FEdges\" holds 8 edges, which is not one edge per corner of the "
       "outline's 4"},
      // 20000 × 20000 mm listed clockwise: a signed area of -4·10^8 mm².
      {"the corners clockwise",
       member({{-10000, -10000}, {-10000, 10000}, {10000, 10000}, {10000, -10000}}, 1), nullptr,
       "the key \"FGeometry.FMember.FPoints\" holds corners that run clockwise (signed area -400000000 mm²), "
       "which run the other way round than an outline"},
      {"a corner on the bottom side",
       member({{-10000, -10000}, {0, -10000}, {10000, -10000}, {10000, 10000}, {-10000, 10000}}, 1), nullptr,
       "the key \"FGeometry.FMember.FPoints[1]\" holds (0, -10000), which lies on the straight line through "
       "corners 0 and 2"},
      {"an anchor 20 m outside",
       [](TParameters& aParameters) { aParameters.FGeometry.FAnchorGroup.FPoints[0]->Fx = 30000; }, nullptr,
       "the key \"FGeometry.FAnchorGroup.FPoints[0]\" holds (30000, 0), which lies 20000 mm outside the "
       "member's outline (anchor 1 of 1)"},
      {"k_cp by a random number",
       {},
       "if(random<0,5;1;2)",
       "the key \"Fk_cp\" holds \"if(random<0,5;1;2)\", which uses \"random\": a formula of an anchor "
       "document "
       "is a function of hef alone"},
      {"k_cp by an assignment", {}, "hef:=2", "the key \"Fk_cp\" holds \"hef:=2\", which uses \":=\""},
      // h_ef = 100 mm, but the pry-out of a narrow member takes k_cp at its reduced depth, below 63.5 mm.
      {"k_cp 2 everywhere",
       {},
       "2",
       "the key \"Fk_cp\" holds \"2\", which gives 2 at hef = 63.49999999999999, which is not the code's "
       "k_cp "
       "there, 1: k_cp is 1 below h_ef = 2.5 in (63.5 mm) and 2 from there"},
      {"k_cp inverted",
       {},
       "if(hef<63,5;2;1)",
       "the key \"Fk_cp\" holds \"if(hef<63,5;2;1)\", which gives 1 at hef = 100, which is not the code's "
       "k_cp "
       "there, 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path parameters =
        WriteFile(FFolder / "refused_parameters.json", ParameterDocument(false, c.Parameters));
    std::string anchorText = AnchorDocument();
    if (c.Kcp != nullptr) {
      const std::string from = "\"Fk_cp\":\"if(hef<63,5;1;2)\"";
      ASSERT_NE(anchorText.find(from), std::string::npos);
      anchorText.replace(anchorText.find(from), from.size(), std::string("\"Fk_cp\":\"") + c.Kcp + "\"");
    }
    const fs::path anchor = WriteFile(FFolder / "refused_anchor.json", anchorText);
    const TRun run = Command(
        cProgram, {"--documents", parameters.string(), anchor.string(), FResult.string(), "--edition", "14"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("anchor data is missing"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("\"FNachweisKind\""), std::string::npos) << run.Out.substr(0, 300);
  }
  // The same documents as the program writes them design.
  const TRun sound = Command(
      cProgram, {"--documents", FParameters.string(), FAnchor.string(), FResult.string(), "--edition", "14"});
  EXPECT_EQ(sound.Status, 0) << sound.Err;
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
      // Its member is 0 thick: the check before the calculation finds it thinner than h_min.
      {"parameters without geometry",
       {"--documents", noGeometry.string(), FAnchor.string(), FResult.string()},
       "The member thickness h = 0 mm is smaller than the required minimum member thickness h,min = 200 mm"},
      {"anchor not an object",
       {"--documents", FParameters.string(), notAnObject.string(), FResult.string()},
       "anchor document"},
      {"result not an object",
       {"--documents", FParameters.string(), FAnchor.string(), notAnObject.string()},
       "Dovetta.ResultingForces.so: The result document is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Command(cProgram, c.Arguments);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("answered"), std::string::npos) << run.Err;
  }
}

// The documents are read as they stand: a key that is absent keeps the class's default, which the run
// lists as a warning; a value of the wrong kind is the library's error, naming the key.
TEST_F(TDesignCommandTest, ListsAbsentKeysAndRefusesValuesOfTheWrongKind) {
  const fs::path noProofs = WriteFile(FFolder / "no_proofs.json", WithoutKey(ParameterDocument(), "FProofs"));
  const TRun lean = Command(cProgram, {"--documents", noProofs.string(), FAnchor.string(), FResult.string()});
  EXPECT_EQ(lean.Status, 0) << lean.Err;
  EXPECT_NE(lean.Err.find("warning: The parameter document lacks the key \"FProofs\""), std::string::npos)
      << lean.Err;
  const TRun full =
      Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(), FResult.string()});
  EXPECT_EQ(full.Err.find("lacks the key \"FProofs\""), std::string::npos) << full.Err;

  std::string text = ParameterDocument();
  text.replace(text.find("\"FEs\":200000"), 12, "\"FEs\":\"200000\"");
  const fs::path textual = WriteFile(FFolder / "textual.json", text);
  const TRun refused =
      Command(cProgram, {"--documents", textual.string(), FAnchor.string(), FResult.string()});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("The parameter document cannot be read: the key \"FEs\" holds \"200000\""),
            std::string::npos)
      << refused.Err;
}

// A sample project with one stored value replaced, the n-th occurrence (from 0) or every one (-1).
fs::path SampleWith(const std::string& aSample, const std::string& aFrom, const std::string& aTo,
                    int aOccurrence = -1) {
  std::ifstream in(cProjects / aSample, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t at = 0;
  for (int seen = 0; (at = text.find(aFrom, at)) != std::string::npos; ++seen) {
    const bool replace = aOccurrence < 0 || seen == aOccurrence;
    if (replace) text.replace(at, aFrom.size(), aTo);
    at += replace ? aTo.size() : aFrom.size();
  }
  static int count = 0;
  return WriteFile(ScratchFolder() / "design_run_stored" / (std::to_string(count++) + ".json"), text);
}

// A position whose method, edition or country the program cannot design for is not designed with some
// other one in its place: its line says why, nothing else is printed for it, and the status is 1.
TEST_F(TDesignCommandTest, SaysWhyAPositionIsNotDesignedAndExitsWithOne) {
  const std::string method = "\"FDesignMethod\":\"veACI318\"";
  const std::string edition = "\"FDesignMethodACI318\":\"dmACI318_14\"";
  const std::string country = "\"FCountryID\":840";
  const struct {
    const char* Name;
    std::string From;
    std::string To;
    const char* Reason;
    const char* Heading;  // the edition beside the number, where the position has one
  } cases[] = {
      {"no edition", edition, "\"FDesignMethodACI318\":\"dmACI318_None\"",
       "its ACI 318 edition \"dmACI318_None\" is not calculated", ""},
      {"TR029", method, "\"FDesignMethod\":\"veTR029\"", "its design method is EOTA TR 029", ""},
      {"country 999", country, "\"FCountryID\":999", "its country 999 is not in the anchor catalogue",
       " (ACI 318-14)"},
      {"country 0", country, "\"FCountryID\":0", "its country 0 is not in the anchor catalogue",
       " (ACI 318-14)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Command(cProgram, {SampleWith("seismic_sdc_d.json", c.From, c.To).string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out.rfind(std::string("Position 1") + c.Heading + ": not designed: " + c.Reason, 0), 0u)
        << run.Out;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << run.Out;
    EXPECT_NE(run.Err.find("position 1 not designed"), std::string::npos) << run.Err;
  }
  // A value that is no value of its key at all refuses the whole file, naming the key and the text found.
  const struct {
    const char* Name;
    std::string From;
    std::string To;
    const char* Found;
  } unreadable[] = {
      {"edition 19", edition, "\"FDesignMethodACI318\":\"dmACI318_19\"",
       "\"FPositions[0].FDesignMethodACI318\" holds \"dmACI318_19\""},
      {"unknown method", method, "\"FDesignMethod\":\"veFoo\"",
       "\"FPositions[0].FDesignMethod\" holds \"veFoo\""},
      {"country US", country, "\"FCountryID\":\"US\"", "\"FPositions[0].FCountryID\" holds \"US\""},
  };
  for (const auto& c : unreadable) {
    SCOPED_TRACE(c.Name);
    const TRun run = Command(cProgram, {SampleWith("seismic_sdc_d.json", c.From, c.To).string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out.find("Position 1"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find(c.Found), std::string::npos) << run.Err;
  }
  // One refused position leaves the others designed.
  const TRun mixed =
      Command(cProgram, {SampleWith("mechanical_edge.json", country, "\"FCountryID\":999", 1).string()});
  EXPECT_EQ(mixed.Status, 1);
  EXPECT_NE(mixed.Out.find("\nPosition 2 (ACI 318-14): not designed: its country 999"), std::string::npos)
      << mixed.Out;
  for (const char* designed : {"Position 1 (ACI 318-14)\n  ", "\nPosition 3 (ACI 318-14)\n  "})
    EXPECT_NE(mixed.Out.find(designed), std::string::npos) << designed;
}

// --list-anchors names what --anchor takes: the anchors the position offers, in the order they are
// designed; --help says how to use the command.
TEST_F(TDesignCommandTest, ListsTheAnchorsAPositionOffersAndExplainsItself) {
  const fs::path project = cProjects / "seismic_sdc_d.json";
  const TRun list = Command(cProgram, {project.string(), "--list-anchors"});
  EXPECT_EQ(list.Status, 0) << list.Err;
  std::string expected = "Position 1 (ACI 318-14)\n";
  {
    core::TDesignSession session{platform::TProgramPaths(cProgram)};
    TDesignRun run{session};
    const auto outcomes = run.DesignProject({project, 1, std::nullopt, false});
    for (const TAnchorOutcome& anchor : outcomes.at(0).Anchors)
      expected += "  " + anchor.Name + " (id " + std::to_string(anchor.AnchorID) + ")\n";
  }
  EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 2);
  EXPECT_EQ(list.Out, expected);

  const TRun help = Command(cProgram, {"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_TRUE(help.Err.empty()) << help.Err;
  for (const char* option : {"usage:", "--position", "--anchor", "--list-anchors", "--json", "--documents",
                             "--edition", "Exit status"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  const TRun unknown = Command(cProgram, {project.string(), "--anchor", "FXX"});
  EXPECT_NE(unknown.Err.find("--list-anchors"), std::string::npos) << unknown.Err;
}

double Number(const std::string& aText) {
  return std::stod(aText);
}

// The line of one anchor: name | h_ef | calculated | passed | eta % | governing proof | values.
const std::regex cDesignedLine(
    R"(  (.+) \| h_ef (.+) \| calculated \| passed(?: under a condition: [^|]+)? \| ([0-9.]+) % \| ([^|]+) \| (.+)\n)");

// Hand values of the samples (tools/tests/design_run_samples_test.cpp, projects (a) and (c)), anchor
// "FWA 1/2" x 3-1/4" carbon steel", h_ef = 3.25 in:
//   (c) seismic pull-out governs: N_ua = 1500 lbf against 0.75 × 0.65 × 3810 × 1.26491 = 2349.7 lbf,
//       η = 63.84 %.
//   (a) position 2, the interaction governs (58.88 %): tension breakout 3000 lbf against
//       0.65 × 14689.1 = 9547.9 lbf, edge breakout in shear 1500 lbf against 0.70 × 5462.3 = 3823.6 lbf.
// The proof names are the language library's headings (20000080 pull-out, 20000087 interaction,
// 20000028 concrete breakout, 20000029 concrete edge failure).
TEST_F(TDesignCommandTest, ShowsTheGoverningProofByNameWithDemandStrengthAndDepth) {
  std::map<int, std::string> heading;
  for (int id : {20000080, 20000087, 20000028, 20000029}) heading[id] = Heading(id);
  const std::string anchor = "FWA 1/2\" x 3-1/4\" carbon steel";
  std::smatch line;

  const TRun seismic = Command(cProgram, {(cProjects / "seismic_sdc_d.json").string(), "--anchor", anchor});
  ASSERT_EQ(seismic.Status, 0) << seismic.Err;
  ASSERT_TRUE(std::regex_search(seismic.Out, line, cDesignedLine)) << seismic.Out;
  EXPECT_EQ(line[1], anchor);
  EXPECT_EQ(line[2], "3 1/4\u2033");
  EXPECT_NEAR(Number(line[3]), 63.84, 0.05);
  EXPECT_EQ(line[4], heading[20000080]);
  const std::regex values(R"(demand ([0-9.]+) lbf, design strength ([0-9.]+) lbf)");
  std::smatch numbers;
  const std::string seismicValues = line[5];
  ASSERT_TRUE(std::regex_match(seismicValues, numbers, values)) << seismicValues;
  EXPECT_NEAR(Number(numbers[1]), 1500, 0.5);
  EXPECT_NEAR(Number(numbers[2]), 2349.7, 0.005 * 2349.7);

  const TRun edge = Command(
      cProgram, {(cProjects / "mechanical_edge.json").string(), "--position", "2", "--anchor", anchor});
  ASSERT_EQ(edge.Status, 0) << edge.Err;
  ASSERT_TRUE(std::regex_search(edge.Out, line, cDesignedLine)) << edge.Out;
  EXPECT_NEAR(Number(line[3]), 58.88, 0.05);
  EXPECT_EQ(line[4], heading[20000087]);
  const std::string both = line[5];
  const std::regex pair(R"(tension \((.+)\): demand ([0-9.]+) lbf, design strength ([0-9.]+) lbf; )"
                        R"(shear \((.+)\): demand ([0-9.]+) lbf, design strength ([0-9.]+) lbf)");
  ASSERT_TRUE(std::regex_match(both, numbers, pair)) << both;
  EXPECT_EQ(numbers[1], heading[20000028]);
  EXPECT_NEAR(Number(numbers[2]), 3000, 0.5);
  EXPECT_NEAR(Number(numbers[3]), 9547.9, 0.005 * 9547.9);
  EXPECT_EQ(numbers[4], heading[20000029]);
  EXPECT_NEAR(Number(numbers[5]), 1500, 0.5);
  EXPECT_NEAR(Number(numbers[6]), 3823.6, 0.005 * 3823.6);
}

// An anchor the position's checks stopped (edge distance 4 in below c_min of the 3/4" anchor) has no
// utilisation and no governing proof: dashes, never "0.0 %".
TEST_F(TDesignCommandTest, ShowsADashForAnAnchorThatWasNotCalculated) {
  const TRun run = Command(cProgram, {(cProjects / "mechanical_edge.json").string(), "--position", "1",
                                      "--anchor", "FUA 3/4\" x 7\" carbon steel"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind(
                "Position 1 (ACI 318-14)\n  FUA 3/4\" x 7\" carbon steel | h_ef 7\u2033 | not calculated | "
                "failed | "
                "\u2013 | \u2013 | ",
                0),
            0u)
      << run.Out;
  EXPECT_EQ(run.Out.find("0.0 %"), std::string::npos) << run.Out;
}

// Without --edition the documents go to the 2014 entries, and the command says so; what the library
// flags without stopping is said too. The flag: a bent anchor (steel plate without grout) whose steel
// has no tension strength, under shear, leaves the lever-arm proof no tension capacity to reduce M_s
// with.
TEST_F(TDesignCommandTest, WarnsOfTheAssumedEditionAndOfWhatTheLibraryFlagged) {
  const TRun assumed =
      Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(), FResult.string()});
  EXPECT_EQ(assumed.Status, 0) << assumed.Err;
  EXPECT_NE(assumed.Err.find("no --edition given: the documents are designed to ACI 318-14"),
            std::string::npos)
      << assumed.Err;
  const TRun chosen = Command(
      cProgram, {"--documents", FParameters.string(), FAnchor.string(), FResult.string(), "--edition", "14"});
  EXPECT_EQ(chosen.Status, 0) << chosen.Err;
  EXPECT_TRUE(chosen.Err.empty()) << chosen.Err;

  const fs::path bent = WriteFile(FFolder / "bent.json", ParameterDocument(true));
  const fs::path noSteel = WriteFile(FFolder / "no_steel.json", AnchorDocument(0));
  const fs::path shear = WriteFile(FFolder / "shear.json", ResultDocument(10, 5));
  const TRun flagged =
      Command(cProgram, {"--documents", bent.string(), noSteel.string(), shear.string(), "--edition", "14"});
  EXPECT_EQ(flagged.Status, 0) << flagged.Err;
  EXPECT_NE(flagged.Err.find(std::string("warning: ") + core::cACI318FlaggedMessage), std::string::npos)
      << flagged.Err;
}

// A document whose text is not JSON is named, with the offset where its text goes wrong: here the end of
// the 11 bytes of {"FEcm": 1, where a member name should follow.
TEST_F(TDesignCommandTest, NamesTheDocumentThatIsNotJsonAndWhere) {
  const fs::path broken = WriteFile(FFolder / "broken_document.json", "{\"FEcm\": 1,");
  const struct {
    const char* Name;
    std::vector<std::string> Files;
  } cases[] = {
      {"parameter", {broken.string(), FAnchor.string(), FResult.string()}},
      {"anchor", {FParameters.string(), broken.string(), FResult.string()}},
      {"result", {FParameters.string(), FAnchor.string(), broken.string()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> arguments{"--documents"};
    arguments.insert(arguments.end(), c.Files.begin(), c.Files.end());
    const TRun run = Command(cProgram, arguments);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(std::string("The ") + c.Name + " document is not JSON: "), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("at offset 11"), std::string::npos) << run.Err;
  }
}
// The program's binding words what a library's answer means instead of passing its code on: the ACI 318
// library answers 1 for an anchor result without a load combination.
TEST_F(TDesignCommandTest, TheBindingWordsALibrarysAnswerInsteadOfItsCode) {
  core::TDesignSession session{platform::TProgramPaths(cProgram)};
  TDesignRun run{session};
  TDesignRunOptions options;
  options.ProjectFile = cProjects / "seismic_sdc_d.json";
  options.ListAnchors = true;
  ASSERT_FALSE(run.DesignProject(options).at(0).Anchors.empty());
  core::TDuebelResult result;
  result.SetCustomDuebel(run.DataModule().CurrentAnchorList_ACI()->HandleAt(0));
  const core::TCalcLibraries libraries(cProgram / "lib");
  // The parameters in the unit system of the sample's anchors (inches), as a run writes them.
  core::TCalcParameterACI318_14 parameters;
  parameters.FUnitSystem = catalogue::TUnitSystem::usImperial;
  const core::TCalcCall call = libraries.CalcACI318(parameters, result);
  EXPECT_EQ(call.FCode, 1);
  EXPECT_EQ(call.FMessage, core::cNoLoadCombinationMessage);
}

// The report of the governing anchor of one position, or of the anchor named, as a PDF file that
// replaces an older one whole; a position that is not designed writes nothing.
TEST_F(TDesignCommandTest, WritesTheReportOfTheGoverningOrNamedAnchorAsAPdf) {
  const std::string project = (cProjects / "mechanical_edge.json").string();
  const fs::path pdf = WriteFile(FFolder / "report.pdf", "an older report");
  TRun run = Command(cProgram, {project, "--position", "2", "--report", pdf.string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("Position 2 | ", 0), 0u) << run.Out;
  EXPECT_NE(run.Out.find(" pages | " + pdf.string()), std::string::npos) << run.Out;
  std::ifstream written(pdf, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");

  const std::string named = "FWA 1/2\" x 2\" carbon steel";
  run = Command(cProgram, {project, "--position", "1", "--anchor", named, "--report", pdf.string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find(" | " + named + " | "), std::string::npos) << run.Out;

  const fs::path none = FFolder / "none.pdf";
  run = Command(cProgram, {project, "--position", "4", "--report", none.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("no position 4"), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(none));

  // A folder that is not there is refused, never made (as root the whole chain would have been).
  const fs::path missing = FFolder / "no such folder" / "below" / "report.pdf";
  run = Command(cProgram, {project, "--position", "2", "--report", missing.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("Cannot create file \"" + missing.string() + "\". No such file or directory"),
            std::string::npos)
      << run.Err;
  EXPECT_FALSE(fs::exists(FFolder / "no such folder"));

  const struct {
    std::vector<std::string> Arguments;
    const char* Message;
  } usage[] = {{{project, "--report"}, "--report needs a value"},
               {{project, "--report", none.string(), "--json"}, "--report takes no"},
               {{project, "--report", none.string(), "--list-anchors"}, "--report takes no"}};
  for (const auto& c : usage) {
    SCOPED_TRACE(c.Message);
    run = Command(cProgram, c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
}

// The utilisation of a line is one decimal, and a bounded text beyond a million percent: 1e30 % has 31
// digits before the point, more than the text holds, and was printed from uninitialised bytes.
TEST(UtilisationText, PrintsOneDecimalOrABoundedText) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{29.74, "29.7"},       {0, "0.0"},        {999999.94, "999999.9"},
               {1e6, "1000000.0"},    {1e30, "> 10^6"},  {inf, "> 10^6"},
               {-1e30, "< -10^6"},    {-inf, "< -10^6"}, {1e300, "> 10^6"},
               {1000000.01, "> 10^6"}};
  for (const auto& c : cases) EXPECT_EQ(UtilisationText(c.Value), c.Text) << c.Value;
  EXPECT_EQ(UtilisationText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// A proof whose utilisation is no number failed for want of a strength: it governs, not the largest of
// the others (29.7 % here, which the comparison with NaN kept); the anchor's warnings and notes go with
// its outcome, each with its severity.
TEST(DescribeResult, TheProofWithoutANumberGovernsAndTheWarningsGoWithTheAnchor) {
  test_support::UnitStateGuard units;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::vector<double> Etas;
    const char* Governing;
  } cases[] = {
      {{29.7, nan, 10}, "nkConcreteBreakout_ACI318_14"},
      {{29.7, 10, nan}, "nkPullout_ACI318_14"},
      {{29.7, inf, 10}, "nkConcreteBreakout_ACI318_14"},
      {{29.7, 10, 5}, "nkStahlversagen_ACI318_14"},
  };
  const core::TNachweisKind kinds[] = {core::TNachweisKind::nkStahlversagen_ACI318_14,
                                       core::TNachweisKind::nkConcreteBreakout_ACI318_14,
                                       core::TNachweisKind::nkPullout_ACI318_14};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Governing);
    core::TDuebelResult result;
    result.SetCalcState(core::TDuebelCalcState::dcsCalculated);
    core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
    combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
    core::TNachweisList& proofs = combination->FLastfallResultList[0]->Nachweise();
    for (std::size_t i = 0; i < c.Etas.size(); ++i) {
      auto* proof = proofs.AddNew<core::TCustomNachweis>();
      proof->FEta = c.Etas[i];
      proof->FNachweisGefuehrt = true;
      proof->FNachweisKind = kinds[i];
    }
    result.PlausibilityList().AddWarning("No depth found", core::TDuebelPlausibilityType::ptNone);
    result.PlausibilityList().AddNote("Overstrength used", core::TDuebelPlausibilityType::ptNone);
    const TAnchorOutcome outcome = DescribeResult(result, false);
    EXPECT_EQ(outcome.Governing, c.Governing);
    EXPECT_EQ(outcome.Warnings,
              (std::vector<std::string>{"warning: No depth found", "note: Overstrength used"}));
  }
}

// The project is read once: the model and the stored texts of its positions (what the file says of its
// country and edition) come from the same bytes, so a file replaced meanwhile cannot mix two versions.
// inotify counts the opens of the file while the run opens it.
TEST_F(TDesignCommandTest, ReadsTheProjectFileOnce) {
  const fs::path project = SampleWith("mechanical_edge.json", "\"FVersion\"", "\"FVersion\"");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, project.c_str(), IN_OPEN), 0);
  {
    core::TDesignSession session{platform::TProgramPaths(cProgram)};
    TDesignRun run{session};
    run.Open(project);
    EXPECT_EQ(run.PositionCount(), 3);
  }
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + n;
         at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
      opens += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) != 0;
  close(watch);
  EXPECT_EQ(opens, 1);
}

// --documents reads only regular files, within the bound of a project file, and names the file in what
// it says: a folder, a FIFO (which blocked the read for ever) and a device are refused as such.
TEST_F(TDesignCommandTest, ChecksTheDocumentsItReadsAndNamesThem) {
  const fs::path folder = FFolder / "a_folder.json";
  fs::create_directories(folder);
  const fs::path fifo = FFolder / "a_fifo.json";
  fs::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = FFolder / "huge.json";
  std::ofstream(huge).put('{');
  fs::resize_file(huge, 300u * 1024 * 1024);  // sparse: no disk space taken
  const struct {
    fs::path File;
    const char* Says;
  } cases[] = {
      {folder, "is a folder, not a file"},       {fifo, "is a FIFO (named pipe), not a file"},
      {"/dev/zero", "is a device, not a file"},  {huge, "is larger than 268435456 bytes"},
      {FFolder / "none.json", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    for (int place = 0; place < 3; ++place) {
      std::vector<std::string> arguments{"--documents", FParameters.string(), FAnchor.string(),
                                         FResult.string()};
      arguments[1 + place] = c.File.string();
      const TRun run = Command(cProgram, arguments);
      EXPECT_EQ(run.Status, 1);
      static const char* const cNames[] = {"parameter", "anchor", "result"};
      EXPECT_NE(run.Err.find(std::string("The ") + cNames[place] + " document \"" + c.File.string() + "\" " +
                             c.Says),
                std::string::npos)
          << run.Err;
    }
  }
  fs::remove(huge);
  // A library's message about a document names its file.
  const fs::path notAnObject = WriteFile(FFolder / "array.json", "[1, 2]");
  const TRun library =
      Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(), notAnObject.string()});
  EXPECT_EQ(library.Status, 1);
  EXPECT_NE(library.Err.find("result document \"" + notAnObject.string() + "\""), std::string::npos)
      << library.Err;
}

// Every key of the filter decides which anchors a position lists and designs: a file without one is
// refused like one without any other deciding key, naming it, and lists no anchor of a guessed filter
// (without its diameter unit a metric filter would list another unit's anchors, without "FIsRebar" an
// adhesive filter no rebar).
TEST_F(TDesignCommandTest, RefusesAFileThatLacksAKeyOfAFilter) {
  const std::string sample = "metric_single.json";
  const TRun full = Command(cProgram, {(cProjects / sample).string()});
  ASSERT_EQ(full.Status, 0) << full.Err;
  EXPECT_EQ(full.Out.rfind("Position 1 (ACI 318-08)\n  ", 0), 0u) << full.Out;
  const std::vector<std::string> keys = {"\"FIsMechanical\":true", "\"FIsAdhesive\":false",
                                         "\"FIsRebar\":false", "\"FIsThreadedRod\":false",
                                         "\"FDiameterType\":\"adMetric\""};
  const auto filterWithout = [&](std::size_t aLeftOut) {
    std::string filter;
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (k != aLeftOut) filter += (filter.empty() ? "" : ",") + keys[k];
    return "\"FFilter\":{" + filter + "}";
  };
  for (std::size_t k = 0; k < keys.size(); ++k) {
    SCOPED_TRACE(keys[k]);
    const std::string key = keys[k].substr(1, keys[k].find(':') - 2);
    const fs::path without = SampleWith(sample, filterWithout(keys.size()), filterWithout(k));
    for (const auto& arguments : {std::vector<std::string>{without.string()},
                                  std::vector<std::string>{without.string(), "--list-anchors"}}) {
      const TRun run = Command(cProgram, arguments);
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Out, "");
      EXPECT_NE(run.Err.find("\"FPositions[0].FFilter." + key + "\" is missing"), std::string::npos)
          << run.Err;
    }
  }
}

// Without its language library, or with a damaged one, every heading of the lines changes (German
// texts, internal proof names): the command warns of it instead of switching silently.
TEST_F(TDesignCommandTest, WarnsOfAMissingOrDamagedLanguageLibrary) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    const fs::path install = ScratchFolder() / (damaged ? "damaged_language" : "no_language");
    fs::remove_all(install);
    fs::create_directories(install / "lib");
    fs::create_directory_symlink(cProgram / "data", install / "data");
    for (const auto& entry : fs::directory_iterator(cProgram / "lib"))
      if (!entry.path().filename().string().starts_with("Language."))
        fs::create_symlink(entry.path(), install / "lib" / entry.path().filename());
    if (damaged) WriteFile(install / "lib" / "Language.en_US.so", std::string(5000, '\x7f'));
    const TRun run = Command(install, {(cProjects / "seismic_sdc_d.json").string(), "--list-anchors"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find(std::string("warning: the language library ") +
                           (install / "lib" / "Language.en_US.so").string() +
                           (damaged ? " does not load" : " is missing")),
              std::string::npos)
        << run.Err;
  }
  EXPECT_EQ(
      Command(cProgram, {(cProjects / "seismic_sdc_d.json").string(), "--list-anchors"}).Err.find("language"),
      std::string::npos);
}

// What the parts beneath the libraries say (the JSON reader ending a parse, the polygon clipper refusing
// its paths) never reaches the engineer raw.
TEST_F(TDesignCommandTest, NeverShowsTheRawTextsOfTheReaderOrTheClipper) {
  EXPECT_EQ(
      core::WordedLibraryMessage("Dovetta.ACI318.so: Clipper: Invalid Paths"),
      "Dovetta.ACI318.so: the concrete areas of the proofs cannot be computed: a coordinate of the member, "
      "the anchor plate or the anchors lies beyond the range the calculation can handle");
  // A document nested deeper than the reader takes.
  const fs::path deep =
      WriteFile(FFolder / "deep.json", "{\"FEcm\":" + std::string(2000, '[') + std::string(2000, ']') + "}");
  for (int place = 0; place < 3; ++place) {
    std::vector<std::string> arguments{"--documents", FParameters.string(), FAnchor.string(),
                                       FResult.string()};
    arguments[1 + place] = deep.string();
    const TRun run = Command(cProgram, arguments);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.find("Terminate parsing"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(deep.string()), std::string::npos) << run.Err;
  }
}

// A header that cannot be read says which key and which file: a malformed GUID, and a version that is
// text, a fraction or too large (it read as version 0, "no FVersion").
TEST_F(TDesignCommandTest, NamesTheFileAndTheKeyOfAnUnreadableHeader) {
  const std::string guid = "\"FSoftwareGUID\":\"{";
  // The version the samples are written with, the program's own.
  const std::string version = "\"FVersion\":" + std::to_string(core::cProjectFileVersion);
  const struct {
    std::string From;
    std::string To;
    const char* Says;
  } cases[] = {
      {guid, "\"FSoftwareGUID\":\"{nonsense", "\"FSoftwareGUID\" holds '{nonsense"},
      // An embedded NUL is shown, not the end of the message, and the message is one sentence.
      {guid, "\"FSoftwareGUID\":\"{ab\\u0000cd", "\"FSoftwareGUID\" holds '{ab\\u0000cd"},
      {guid, "\"FSoftwareGUID\":\"{nonsense", "}', which is not a valid GUID value"},
      {version, "\"FVersion\":\"1\"", "\"FVersion\" is no number"},
      {version, "\"FVersion\":1e20", "\"FVersion\" holds 1e20, which is no version number"},
      {version, "\"FVersion\":-1", "\"FVersion\" holds -1, which is no version number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.To);
    const fs::path file = SampleWith("seismic_sdc_d.json", c.From, c.To, 0);
    const TRun run = Command(cProgram, {file.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("The project file " + file.string() + " cannot be opened: "), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("version 0"), std::string::npos) << run.Err;
  }
}

// The hand-written documents above with k_cr = 5e-324: the breakout strength 0.65 × 5e-324 / 7 × 35 kN
// is below every double, so 10 kN against it cannot be a number. The proof fails (+infinity, written
// null) and the result says which, so that the anchor never reads as passing. A shear of 1e308 kN,
// whose steel ratio would overflow, goes no further than the forces library: it lies beyond the
// window's 1000000 kN.
TEST_F(TDesignCommandTest, AUtilisationThatIsNoNumberFailsItsProofAndSaysSo) {
  std::string tinyKcr = AnchorDocument();
  tinyKcr = std::regex_replace(tinyKcr, std::regex("\"Fk_cr\":7"), "\"Fk_cr\":5e-324");
  const fs::path tiny = WriteFile(FFolder / "tiny_kcr.json", tinyKcr);
  const TRun run = Command(cProgram, {"--documents", FParameters.string(), tiny.string(), FResult.string()});
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(run.Out)) << run.Err;
  bool said = false;
  for (const auto& item : result.PlausibilityList())
    said = said || item->FText.find("The utilisation of β_N,c is too large or undefined") == 0;
  EXPECT_TRUE(said) << run.Out;
  EXPECT_FALSE(core::DescribeResult(result, false, catalogue::TUnitSystem::usMetric).Passed);
  EXPECT_NE(run.Err.find("dovetta-calc: warning: The utilisation of β_N,c is too large"), std::string::npos)
      << run.Err;

  const TRun huge =
      Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(),
                         WriteFile(FFolder / "huge_shear.json", ResultDocument(10, 1e308)).string()});
  EXPECT_EQ(huge.Status, 1);
  EXPECT_NE(huge.Err.find("A load of a combination lies beyond 1000000 kN"), std::string::npos) << huge.Err;
}

// The anchor document of a bonded anchor of h_ef,min = 100 mm, h_ef,max = 200 mm and h_min = h_ef + 30 mm
// (metric, d = 12 mm, with a core diameter of 10 mm for the forces library).
std::string BondedAnchorDocument() {
  core::TCalcDuebelACI318_Adhesive bonded;
  bonded.SetIsBonded(true);
  bonded.Fd = 12;
  bonded.Fd_bit = 14;
  bonded.Fh_ef_min = 100;
  bonded.Fh_ef_max = 200;
  bonded.Fh_min = "hef+30";
  bonded.FTau_cr = 10;
  bonded.FTau_uncr = 15;
  bonded.Fk_phi_bondstrength = 1;
  bonded.Fk_sust = 1;
  bonded.FConditionPhi = 0.65;
  bonded.Fk_cr = 7;
  bonded.Fk_ucr = 10;
  bonded.FN_sa = 50;
  bonded.FV_sa = 30;
  bonded.Fk_cp = "if(hef<63,5;1;2)";
  bonded.FIsPostInstalledAnchor = true;
  return "{\"FCoreDiameter\":10," + core::CalcDocumentToJson(bonded).substr(1);
}

// A bonded anchor of h_ef,min = 100 mm and h_min = h_ef + 30 mm in the 300 mm member of the documents
// above, thinned to 120 mm: h_min = 130 mm > 120 mm. The check the program makes before it calculates
// says so with its Error entry (as the library would after it, in its built-in words); the command
// words it in the program's language, in the document it prints as on stderr, and exits 1; a proof
// that fails for want of a number is a warning on stderr (AUtilisationThatIsNoNumberFailsItsProofAndSaysSo).
TEST_F(TDesignCommandTest, SaysOnStderrWhatTheLibrariesFlaggedAndExitsOneOnAnError) {
  const fs::path anchor = WriteFile(FFolder / "bonded.json", BondedAnchorDocument());
  const fs::path thin = WriteFile(
      FFolder / "thin.json",
      std::regex_replace(ParameterDocument(), std::regex("\"FThickness\":300"), "\"FThickness\":120"));
  const TRun run = Command(cProgram, {"--documents", thin.string(), anchor.string(), FResult.string()});
  EXPECT_EQ(run.Status, 1) << run.Err;
  const std::string english =
      "The member thickness h = 120 mm is smaller than the required minimum member thickness h,min = 130 mm";
  EXPECT_NE(run.Err.find("dovetta-calc: error: " + english), std::string::npos) << run.Err;
  EXPECT_NE(run.Out.find(english), std::string::npos);
  EXPECT_EQ(run.Out.find("Bauteildicke"), std::string::npos);
}

// A user's depth outside the approval's 100 to 200 mm is refused in the program's English, naming the
// depth entered and the bound it passes (the text of the row above h_ef,max was German in the English
// program, the one below h_ef,min named no depth).
TEST_F(TDesignCommandTest, RefusesAUsersDepthOutsideTheApprovalInEnglishNamingBothDepths) {
  const fs::path anchor = WriteFile(FFolder / "bonded_user_depth.json", BondedAnchorDocument());
  const struct {
    const char* Depth;
    const char* Message;
  } cases[] = {
      {"250",
       "The embedment depth entered, h_ef = 250 mm, is greater than the largest embedment depth of the "
       "approval, h_ef,max = 200 mm."},
      {"80",
       "The embedment depth entered, h_ef = 80 mm, is smaller than the smallest embedment depth of the "
       "approval, h_ef,min = 100 mm."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Depth);
    std::string text = std::regex_replace(ParameterDocument(), std::regex("\"FIsUserEinbindetiefe\":false"),
                                          "\"FIsUserEinbindetiefe\":true");
    text = std::regex_replace(text, std::regex("\"FHefNutzerdefiniert\":0"),
                              std::string("\"FHefNutzerdefiniert\":") + c.Depth);
    const fs::path parameters = WriteFile(FFolder / "user_depth.json", text);
    const TRun run =
        Command(cProgram, {"--documents", parameters.string(), anchor.string(), FResult.string()});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("Verankerungstiefe"), std::string::npos) << run.Err;
  }
}

// The checks before the calculation take what the libraries' domain admits: an h_min text that does not
// read as a formula ("1.5": the decimal separator is a comma) and a depth of 2^31 in are refused by the
// library naming their key, not worded by the member-thickness check as an infinite h_min.
TEST_F(TDesignCommandTest, ChecksBeforeTheCalculationOnlyWhatTheDomainAdmits) {
  const auto replaced = [](std::string aText, const std::string& aFrom, const std::string& aTo) {
    const std::size_t at = aText.find(aFrom);
    EXPECT_NE(at, std::string::npos) << aFrom;
    return at == std::string::npos ? aText : aText.replace(at, aFrom.size(), aTo);
  };
  std::string text =
      replaced(ParameterDocument(), "\"FUnitSystem\":\"usMetric\"", "\"FUnitSystem\":\"usImperial\"");
  text = replaced(replaced(text, "\"FEcm\":23500", "\"FEcm\":3408000"), "\"FEs\":200000", "\"FEs\":29000000");
  const fs::path imperial = WriteFile(FFolder / "imperial.json", text);
  const struct {
    const char* From;
    const char* To;
    const char* Message;
  } cases[] = {
      {"\"Fh_min\":\"hef+100\"", "\"Fh_min\":\"1.5\"", "the key \"Fh_min\" holds \"1.5\""},
      {"\"Fh_ef\":100,", "\"Fh_ef\":2147483648,", "the key \"Fh_ef\" holds 2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.To);
    const std::string inches =
        replaced(AnchorDocument(), "\"Fk_cp\":\"if(hef<63,5;1;2)\"", "\"Fk_cp\":\"if(hef<2,5;1;2)\"");
    const fs::path anchor = WriteFile(
        FFolder / "anchor_out_of_domain.json",
        replaced(replaced(inches, c.From, c.To), "\"FCoreDiameter\":10,", "\"FCoreDiameter\":0.4,"));
    const TRun run = Command(cProgram, {"--documents", imperial.string(), anchor.string(), FResult.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(std::string("The anchor document cannot be read: ") + c.Message),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Err.find("h,min"), std::string::npos) << run.Err;
  }
}

// A depth the engineer gives is held to the approval's h_ef,min to h_ef,max on the documents' path as
// the program's own check holds it: outside, the bonded anchor (100 to 200 mm) is refused with the
// program's error and its lengths, not designed at that depth; inside, it is designed at it.
TEST_F(TDesignCommandTest, HoldsAUsersDepthToTheApproval) {
  const fs::path anchor = WriteFile(FFolder / "bonded.json", BondedAnchorDocument());
  const struct {
    const char* Depth;
    catalogue::TDuebelPlausibilityType Type;  // ptNone: designed at the depth
    double Bound;
  } cases[] = {{"90", catalogue::TDuebelPlausibilityType::ptHefKleinerZulassung, 100},
               {"250", catalogue::TDuebelPlausibilityType::ptHefGroesserZulassung, 200},
               {"100", catalogue::TDuebelPlausibilityType::ptNone, 0},
               {"200", catalogue::TDuebelPlausibilityType::ptNone, 0},
               {"150", catalogue::TDuebelPlausibilityType::ptNone, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Depth);
    std::string text = ParameterDocument();
    text = std::regex_replace(text, std::regex("\"FIsUserEinbindetiefe\":false"),
                              "\"FIsUserEinbindetiefe\":true");
    text = std::regex_replace(text, std::regex("\"FHefNutzerdefiniert\":0"),
                              std::string("\"FHefNutzerdefiniert\":") + c.Depth);
    const fs::path parameters = WriteFile(FFolder / "user_depth.json", text);
    const TRun run =
        Command(cProgram, {"--documents", parameters.string(), anchor.string(), FResult.string()});
    core::TDuebelResult result;
    ASSERT_TRUE(result.FromJson(run.Out)) << run.Err;
    if (c.Type == catalogue::TDuebelPlausibilityType::ptNone) {
      EXPECT_FALSE(ProofsOf(result).empty()) << run.Err;
      EXPECT_NEAR(result.fHefNutzerdefiniert.GetValueIn(foundation::lu_mm), std::stod(c.Depth), 1e-9);
      continue;
    }
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(ProofsOf(result).empty());
    ASSERT_EQ(result.PlausibilityList().Count(), 1u) << run.Err;
    const auto& entry = *result.PlausibilityList()[0];
    EXPECT_EQ(entry.FType, c.Type);
    EXPECT_EQ(entry.FSeverity, core::TSeverityType::Error);
    ASSERT_EQ(entry.FValues.size(), 2u);
    EXPECT_EQ(entry.FValues[0].FValue, std::stod(c.Depth));
    EXPECT_EQ(entry.FValues[1].FValue, c.Bound);
  }
}

// A result file that is given is read as it stands: an empty one is no JSON, as one of blanks is, and
// both are refused with the same words; only a result that is not given starts a new anchor result.
TEST_F(TDesignCommandTest, AnEmptyResultDocumentIsRefusedAsOneOfBlanksIs) {
  const TRun empty = Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(),
                                        WriteFile(FFolder / "empty.json", "").string()});
  const TRun blanks = Command(cProgram, {"--documents", FParameters.string(), FAnchor.string(),
                                         WriteFile(FFolder / "blanks.json", " \n\t ").string()});
  EXPECT_EQ(empty.Status, 1);
  EXPECT_EQ(blanks.Status, 1);
  EXPECT_EQ(empty.Out, "");
  EXPECT_NE(empty.Err.find("The result document is not JSON"), std::string::npos) << empty.Err;
  EXPECT_NE(blanks.Err.find("The result document is not JSON"), std::string::npos) << blanks.Err;
  EXPECT_EQ(Command(cProgram, {"--documents", FParameters.string(), FAnchor.string()}).Status, 0);
}

}  // namespace
}  // namespace tools
