// The anchor design report of the sample projects, designed end to end over the real calculation
// libraries, the sample catalogue and our report library: the three trees against golden dumps (read
// and checked by hand, see tests/golden/README.md), the PDF against the result (pdftotext, pdfinfo), and
// the build gate.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/anchor_types_to_str.h"
#include "core/app/model/project_info.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_result.h"
#include "foundation/number_format.h"
#include "foundation/quantity_values.h"
#include "report/anchor/anchor_report_output.h"
#include "report/content/proofs/proof_value_texts.h"
#include "test_support/command_output.h"
#include "test_support/pdf_foot_text.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace report {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
const std::filesystem::path cGolden = DOVETTA_REPORT_GOLDEN_DIR;
const std::filesystem::path cOutput = DOVETTA_REPORT_OUTPUT_DIR;

std::string FileText(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TAnchorReportTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  core::TDesignRun FRun{FSession};

  // Designs one position of a sample and keeps its result; the report prints a fixed date.
  void Design(const char* aFile, int aPosition) {
    FRun.SetKeepResults(true);
    FRun.Open(cProjects / aFile);
    const core::TPositionOutcome outcome = FRun.DesignPosition(aPosition, std::nullopt);
    ASSERT_TRUE(outcome.Designed());
    ASSERT_NE(FSession.DataModule().CurrentAnchorResult(), nullptr);
    core::TReport& settings = FSession.Project().Report();
    settings.FDateType = core::TDateType::dtSelected;
    settings.FCurrentDate.Value = 45000;  // 2023-03-15
  }

  TAnchorReportOutput Make(bool aPdf = true) {
    TAnchorReportRequest request;
    request.FLibraryFolder = FSession.Paths().LibraryFolder();
    request.FDataFolder = FSession.Paths().DataFolder();
    request.FPdf = aPdf;
    request.FTreeDumps = true;
    return MakeAnchorReport(FSession, request);
  }
};

// The version of the running program is the test's, which may carry none: the golden dumps hold none.
std::string WithoutVersion(const std::string& aDump) {
  static const std::regex version(R"re((Header_Version #[0-9]+\n    1: text ")[^"]*")re");
  return std::regex_replace(aDump, version, "$1\"");
}

struct TSample {
  const char* FName;  // the golden file's stem
  const char* FProject;
  int FPosition;
};

void PrintTo(const TSample& aSample, std::ostream* aOut) {
  *aOut << aSample.FName;
}

// mechanical: the wedge group near an edge under tension and shear (combination 2); imperial: the same
// group under tension, shear and bending (combination 3); adhesive, seismic and metric: one anchor each.
const TSample cSamples[] = {{"mechanical", "mechanical_edge.json", 2},
                            {"imperial", "mechanical_edge.json", 3},
                            {"adhesive", "adhesive_sustained.json", 1},
                            {"seismic", "seismic_sdc_d.json", 1},
                            {"metric", "metric_single.json", 1}};

class TSampleReportTest : public TAnchorReportTest, public ::testing::WithParamInterface<TSample> {};

TEST_P(TSampleReportTest, HandsTheLibraryTheTreesOfTheGoldenDump) {
  const TSample& sample = GetParam();
  Design(sample.FProject, sample.FPosition);
  const TAnchorReportOutput made = Make(false);
  ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
  std::string dump;
  for (const char* entry : {"SetOptions", "AssignStaticValues", "CreatePipelines"})
    dump += std::string("== ") + entry + "\n" + WithoutVersion(made.FTreeDumps.at(entry));
  std::filesystem::create_directories(cOutput);
  // What the report handed over is left beside the golden's name in the build folder, to compare.
  std::ofstream(cOutput / (std::string(sample.FName) + ".trees.txt"), std::ios::binary) << dump;
  EXPECT_EQ(dump, FileText(cGolden / (std::string(sample.FName) + ".txt")));
}

TEST_P(TSampleReportTest, WritesAPdfThatHoldsEveryProofAndTheVerdictOnTheArchivesPages) {
  const TSample& sample = GetParam();
  Design(sample.FProject, sample.FPosition);
  const TAnchorReportOutput made = Make();
  ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
  ASSERT_FALSE(made.FPdf.empty());
  std::filesystem::create_directories(cOutput);
  const std::filesystem::path pdf = cOutput / (std::string(sample.FName) + ".pdf");
  SaveReportPdf(pdf, made.FPdf);

  const std::string info = test_support::CommandOutput("pdfinfo " + test_support::Quoted(pdf));
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+([0-9]+))"))) << info;
  EXPECT_EQ(std::stoi(pages[1]), made.FPageCount);
  EXPECT_GE(made.FPageCount, 2);
  // Letter for the unit system of inches, A4 for the metric one.
  const bool metric = std::string(sample.FName) == "metric";
  EXPECT_NE(info.find(metric ? "595 x 842 pts (A4)" : "612 x 792 pts (letter)"), std::string::npos) << info;
  // The wedge anchors' product picture, a JPEG of 200 × 320 pixels in the catalogue, is on the first
  // content page, the page after the title page.
  const bool wedge = std::string(sample.FName) != "adhesive";
  const std::string images =
      test_support::CommandOutput("pdfimages -list -f 2 -l 2 " + test_support::Quoted(pdf));
  EXPECT_EQ(std::regex_search(images, std::regex(R"(\s200\s+320\s)")), wedge) << images;

  const std::string text =
      test_support::CommandOutput("pdftotext -layout " + test_support::Quoted(pdf) + " -");
  const core::TDuebelResult& result = *FSession.DataModule().CurrentAnchorResult();
  // Every performed proof: its block with the utilisation the result holds, or, for a proof without a
  // block, its heading and the note that says so.
  const core::TLastfallResult* loadCase = result.LastKombinationMax()->LastfallResult();
  ASSERT_NE(loadCase, nullptr);
  for (std::size_t i = 0; i < loadCase->Nachweise().Count(); ++i) {
    const core::TCustomNachweis& proof = *loadCase->Nachweise()[i];
    if (!proof.NachweisGefuehrt()) continue;
    SCOPED_TRACE(core::ProofName(proof.NachweisKind()));
    if (FindProofBlockWriter(proof.NachweisKind()) != nullptr) {
      EXPECT_NE(text.find(UtilisationText(proof.eta())), std::string::npos) << UtilisationText(proof.eta());
    } else {
      EXPECT_NE(text.find(core::ProofName(proof.NachweisKind())), std::string::npos);
      EXPECT_NE(text.find(core::GetLanguageText(cTextProofBlockNotAvailable)), std::string::npos);
    }
  }
  // The seismic sample (318-14, SDC D, breakout governs the tension) passes only under its condition.
  const bool seismic = std::string(sample.FName) == "seismic";
  const std::string verdict = !result.IsAcceptable() ? "The selected anchor is not suitable"
                              : seismic              ? "Anchor verified only if option (b), (c) or (d)"
                                                     : "The selected anchor is suitable";
  EXPECT_NE(text.find(verdict), std::string::npos) << text;
  EXPECT_EQ(text.find("The selected anchor is suitable") != std::string::npos,
            !seismic && result.IsAcceptable());
  EXPECT_NE(text.find(core::TToStr().AnchorNameForReportProductInfo(*result.CustomDuebel())),
            std::string::npos);
  EXPECT_NE(text.find("Fenwa Anchoring Systems"), std::string::npos);
  // The page numbers "n / m" of the footer (pdftotext closes up the blanks) count the content pages: the
  // title page before them has none.
  const std::string last = std::to_string(made.FPageCount - 1);
  EXPECT_TRUE(std::regex_search(text, std::regex("1 ?/ ?" + last + "\\b")));
  EXPECT_TRUE(std::regex_search(text, std::regex(last + " ?/ ?" + last + "\\b")));

  // The pages as pictures in the build folder, to look at.
  const std::filesystem::path pictures = cOutput / (std::string(sample.FName) + "-page");
  EXPECT_EQ(
      std::system(("pdftoppm -r 60 -png " + test_support::Quoted(pdf) + " " + test_support::Quoted(pictures))
                      .c_str()),
      0);
}

// The title page of an English imperial and a Spanish metric report: the report's heading, the project
// data and the maker's company on the first page of the PDF, in the report's language, and no page
// number on it; the first content page is number 1.
TEST(TAnchorReportTitlePage, OpensTheReportWithTheProjectAndTheAnchorInTheReportsLanguage) {
  const struct {
    const char* FName;
    const char* FLanguage;
    const char* FProject;
    const char* FHeading;       // the start of the anchor description, in the language's words
    const char* FProjectLabel;  // text 20000102
    const char* FNumberLabel;   // text 20000211
  } cases[] = {{"imperial-en", "Language.en_US.so", "mechanical_edge.json", "Anchor calculation", "Project",
                "Project no."},
               {"metric-es", "Language.es_ES.so", "metric_single.json", "C\u00e1lculo de anclaje", "Proyecto",
                "N\u00b0 de proyecto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FName);
    test_support::UnitStateGuard units;
    core::TdmAnchorOptions options;
    options.LanguageDll = c.FLanguage;
    core::TDesignSession session{platform::TProgramPaths(DOVETTA_PROGRAM_DIR), options};
    core::TDesignRun run{session};
    run.SetKeepResults(true);
    run.Open(cProjects / c.FProject);
    ASSERT_TRUE(run.DesignPosition(1, std::nullopt).Designed());
    core::TProjectInfo& info = session.Project().ProjectInfo();
    info.FName = "Riverside Parking Deck";
    info.FNummer = "P-2023-117";
    core::TReport& settings = session.Project().Report();
    settings.FDateType = core::TDateType::dtSelected;
    settings.FCurrentDate.Value = 45000;  // 2023-03-15
    TAnchorReportRequest request;
    request.FLibraryFolder = session.Paths().LibraryFolder();
    request.FDataFolder = session.Paths().DataFolder();
    const TAnchorReportOutput made = MakeAnchorReport(session, request);
    ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
    std::filesystem::create_directories(cOutput);
    const std::filesystem::path pdf = cOutput / (std::string("title-") + c.FName + ".pdf");
    SaveReportPdf(pdf, made.FPdf);
    auto page = [&](int aPage) {
      return test_support::CommandOutput("pdftotext -layout -f " + std::to_string(aPage) + " -l " +
                                         std::to_string(aPage) + " " + test_support::Quoted(pdf) + " -");
    };
    const std::string cover = page(1);
    for (const char* expected : {c.FHeading, c.FProjectLabel, c.FNumberLabel, "Riverside Parking Deck",
                                 "P-2023-117", "root", "Fenwa Anchoring Systems"})
      EXPECT_NE(cover.find(expected), std::string::npos) << expected << "\n" << cover;
    // The foot of a content page has its number; the heading's "1/2″" higher up is not one.
    EXPECT_FALSE(std::regex_search(test_support::PdfFootText(pdf, 1), test_support::PageNumberPattern()))
        << test_support::PdfFootText(pdf, 1);
    EXPECT_TRUE(std::regex_search(test_support::PdfFootText(pdf, 2), test_support::PageNumberPattern()))
        << test_support::PdfFootText(pdf, 2);
    const std::string contents = std::to_string(made.FPageCount - 1);
    EXPECT_TRUE(std::regex_search(page(2), std::regex("\\b1 ?/ ?" + contents + "\\b"))) << page(2);
    // The cover as it looks, in the build folder.
    const std::filesystem::path picture = cOutput / (std::string("title-") + c.FName);
    EXPECT_EQ(std::system(("pdftoppm -r 80 -png -f 1 -l 1 -singlefile " + test_support::Quoted(pdf) + " " +
                           test_support::Quoted(picture))
                              .c_str()),
              0);
  }
}

// The report closes with the maker's disclaimer in the report's language: English for the English
// library, Spanish for the Spanish one; a language the maker gives none in gets the English one, and the
// user is told so. The Spanish report's pages are left as pictures to look at.
TEST(TAnchorReportDisclaimer, ClosesTheReportWithTheDisclaimerInTheReportsLanguage) {
  const test_support::TempDir temp;
  // A maker's data folder with the English disclaimer alone.
  std::filesystem::create_directories(temp.File("data") / "report");
  std::filesystem::copy_file(
      std::filesystem::path(DOVETTA_PROGRAM_DIR) / "data" / "report" / "disclaimer.rtf",
      temp.File("data") / "report" / "disclaimer.rtf");
  const struct {
    const char* FName;
    const char* FLanguage;
    std::filesystem::path FDataFolder;  // empty: the program's own
    const char* FHeading;               // the disclaimer's first line
    const char* FSentence;              // words of its text
    bool FNotice;
  } cases[] = {{"en", "Language.en_US.so", {}, "Disclaimer", "does not replace the judgement", false},
               {"es", "Language.es_ES.so", {}, "Exenci\u00f3n de responsabilidad", "No sustituye", false},
               {"es-without", "Language.es_ES.so", temp.File("data"), "Disclaimer",
                "does not replace the judgement", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FName);
    test_support::UnitStateGuard units;
    core::TdmAnchorOptions options;
    options.LanguageDll = c.FLanguage;
    core::TDesignSession session{platform::TProgramPaths(DOVETTA_PROGRAM_DIR), options};
    core::TDesignRun run{session};
    run.SetKeepResults(true);
    run.Open(cProjects / "metric_single.json");
    ASSERT_TRUE(run.DesignPosition(1, std::nullopt).Designed());
    TAnchorReportRequest request;
    request.FLibraryFolder = session.Paths().LibraryFolder();
    request.FDataFolder = c.FDataFolder.empty() ? session.Paths().DataFolder() : c.FDataFolder;
    const TAnchorReportOutput made = MakeAnchorReport(session, request);
    ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
    std::filesystem::create_directories(cOutput);
    const std::filesystem::path pdf = cOutput / (std::string("disclaimer-") + c.FName + ".pdf");
    SaveReportPdf(pdf, made.FPdf);
    // The report's end, from its notes on (the disclaimer may run over onto the last page).
    const std::string text = test_support::CommandOutput("pdftotext " + test_support::Quoted(pdf) + " -");
    const std::size_t notes =
        text.rfind(std::string(c.FLanguage) == "Language.en_US.so" ? "Notes" : "Sugerencias");
    ASSERT_NE(notes, std::string::npos) << text;
    const std::string last = text.substr(notes);
    const auto heading = last.find(c.FHeading);
    ASSERT_NE(heading, std::string::npos) << last;
    EXPECT_NE(last.find(c.FSentence, heading), std::string::npos) << last;
    // Nothing of the other language's disclaimer.
    EXPECT_EQ(last.find(c.FHeading == std::string("Disclaimer") ? "Exenci\u00f3n" : "Disclaimer"),
              std::string::npos)
        << last;
    EXPECT_EQ(made.FNotices.size(), c.FNotice ? 1u : 0u) << ::testing::PrintToString(made.FNotices);
    if (c.FNotice) {
      EXPECT_NE(made.FNotices.front().find("English disclaimer"), std::string::npos);
    }
    EXPECT_EQ(std::system(("pdftoppm -r 70 -png " + test_support::Quoted(pdf) + " " +
                           test_support::Quoted(cOutput / (std::string("disclaimer-") + c.FName + "-page")))
                              .c_str()),
              0);
  }
}

INSTANTIATE_TEST_SUITE_P(SampleProjects, TSampleReportTest, ::testing::ValuesIn(cSamples),
                         [](const ::testing::TestParamInfo<TSample>& aInfo) { return aInfo.param.FName; });

// Combination 2 of the wedge group: N_u = 3000 lbf and V_uy = 1500 lbf at the centre of a rigid plate
// over four anchors in a square, so each anchor takes N = 3000 / 4 = 750 lbf and V = 1500 / 4 = 375 lbf.
// The table must show N under tension and V under shear.
TEST_F(TAnchorReportTest, WritesEachAnchorsTensionAndShearInTheirOwnColumns) {
  Design("mechanical_edge.json", 2);
  const TAnchorReportOutput made = Make(false);
  ASSERT_TRUE(made.Built());
  const std::string& pipelines = made.FTreeDumps.at("CreatePipelines");
  const auto table = pipelines.find("SubReport_Schnittkraefte");
  ASSERT_NE(table, std::string::npos);
  const auto tension = pipelines.find("Schnittkraefte_Normalkraft #1", table);
  const auto shear = pipelines.find("Schnittkraefte_Querkraft #2", table);
  const auto end = pipelines.find("SubReport_Bild", table);
  ASSERT_TRUE(tension < shear && shear < end);
  const std::string tensionColumn = pipelines.substr(tension, shear - tension);
  const std::string shearColumn = pipelines.substr(shear, end - shear);
  auto count = [](const std::string& aText, const std::string& aValue) {
    std::size_t n = 0;
    for (auto at = aText.find(aValue); at != std::string::npos; at = aText.find(aValue, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(tensionColumn, "text \"750 lbf\""), 4u) << tensionColumn;
  EXPECT_EQ(count(tensionColumn, "375"), 0u);
  EXPECT_EQ(count(shearColumn, "text \"375 lbf\""), 4u) << shearColumn;
  EXPECT_EQ(count(shearColumn, "750"), 0u);
}

std::size_t Occurrences(const std::string& aText, const std::string& aPart) {
  std::size_t n = 0;
  for (auto at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++n;
  return n;
}

// The same combination on layout da4_2, anchors 1 and 3 (the column at y = −3 in) in holes slotted
// along x, the direction of V_uy: they slide, and anchors 2 and 4 take 1500 / 2 = 750 lbf each. The
// table shows 0 lbf for the slotted pair, and the note under it names them, so that the zeros do not
// read as a rounding. With V_uz = 7.5 lbf (0.5 % of the shear) across the slots every anchor takes
// 7.5 / 4 = 1.9 lbf of it: the slotted pair still takes none of V_uy, and the note still names it, now
// saying that it takes none of the shear along the slots. With anchor 1 alone slotted, the note speaks
// of one anchor.
TEST_F(TAnchorReportTest, NamesTheAnchorsThatTheirSlotsLeaveWithoutShear) {
  const struct {
    const char* Vz;
    const char* SlottedIds;  // the FIDs of the slotted anchors
    const char* Slotted;     // the slotted anchors' shear in the table
    std::size_t SlottedCount;
    const char* Note;
  } cases[] = {
      {"0", "[02]", "0 lbf", 2, "Anchors #1, #3 sit in holes slotted along the shear and take none of it; "},
      {"7.5", "[02]", "2 lbf", 2,
       "Anchors #1, #3 sit in holes slotted along the shear and take none of it along their slots; "},
      // Alone in its slot, anchor 1 leaves the other three off the centre: the torsion of the shear about
      // them gives it a share across its slot, so the note says it takes none along it.
      {"0", "0", nullptr, 0,
       "Anchor #1 sits in a hole slotted along the shear and takes none of it along its slot; "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Vz) + " " + c.SlottedIds);
    std::ifstream in(cProjects / "mechanical_edge.json", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    text = std::regex_replace(text, std::regex(R"("FArrangement":"da4_0")"), R"("FArrangement":"da4_2")");
    text = std::regex_replace(
        text,
        std::regex(std::string(R"re(("FID":)re") + c.SlottedIds +
                   R"re(,"FPositionY":\{[^}]*\},"FPositionZ":\{[^}]*\},"FLangloch":)"llNone")re"),
        R"($1"llHorizontal")");
    const std::string loads = R"("FVuy":{"FValue":-1500,"FUnit":"fu_lbf"},"FVuz":{"FValue":0,)";
    const auto at = text.find(loads);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + loads.size() - 2, 1, c.Vz);
    const test_support::TempDir folder;
    const std::filesystem::path file = folder.File("slotted.json");
    test_support::WriteFile(file, text);
    Design(file.c_str(), 2);
    const TAnchorReportOutput made = Make(false);
    ASSERT_TRUE(made.Built());
    const std::string& pipelines = made.FTreeDumps.at("CreatePipelines");
    const auto table = pipelines.find("SubReport_Schnittkraefte");
    const auto shear = pipelines.find("Schnittkraefte_Querkraft #2", table);
    const auto note = pipelines.find("SubReport_Hinweise", shear);
    ASSERT_NE(note, std::string::npos);
    ASSERT_LT(note, pipelines.find("SubReport_Bild", table));
    const std::string shearColumn = pipelines.substr(shear, note - shear);
    if (c.SlottedCount == 2) {
      EXPECT_EQ(Occurrences(shearColumn, "text \"750 lbf\""), 2u) << shearColumn;
    }
    if (c.Slotted) {
      EXPECT_EQ(Occurrences(shearColumn, std::string("text \"") + c.Slotted + "\""), c.SlottedCount)
          << shearColumn;
    }
    EXPECT_NE(pipelines.find(c.Note, note), std::string::npos);
  }
}

// The input rows of one sub-report "Eingabewerte" whose heading is aHeading (its labels' texts).
std::string RowsUnder(const std::string& aPipelines, const std::string& aHeading) {
  const auto heading = aPipelines.find("text \"" + aHeading + "\"");
  const auto rows = aPipelines.find("SubReport_Eingabewerte", heading);
  return aPipelines.substr(rows, aPipelines.find("SubReport_Container", rows) - rows);
}

// The report's verdict of a seismic design that ductile steel does not govern says its condition, twice
// as the plain one stands. seismic_sdc_d.json (N_u = 1500 lbf only; breakout or pull-out governs the
// tension of every anchor) in 318-08: the utilisation at 0.4 times the design strengths (D.3.3.6) is the
// governing η / 0.4 (no shear, no interaction), beside the condition that the attachment yields where it
// exceeds 100 %; 318-14 names options (b) to (d) of 17.2.3.4.3; category B: "The selected anchor is
// suitable".
TEST_F(TAnchorReportTest, SaysTheConditionASeismicVerdictHoldsUnder) {
  const struct {
    const char* Edition;
    const char* Category;
  } cases[] = {{"dmACI318_08", "scD"}, {"dmACI318_14", "scD"}, {"dmACI318_14", "scB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Edition) + " " + c.Category);
    std::string text = FileText(cProjects / "seismic_sdc_d.json");
    text = std::regex_replace(text, std::regex(R"("FDesignMethodACI318":"dmACI318_14")"),
                              std::string("\"FDesignMethodACI318\":\"") + c.Edition + "\"");
    text = std::regex_replace(text, std::regex(R"("FCategoryACI":"scD")"),
                              std::string("\"FCategoryACI\":\"") + c.Category + "\"");
    const test_support::TempDir folder;
    const std::filesystem::path file = folder.File("seismic.json");
    test_support::WriteFile(file, text);
    Design(file.c_str(), 1);
    const core::TDuebelResult& result = *FSession.DataModule().CurrentAnchorResult();
    ASSERT_TRUE(result.IsAcceptable());
    const double eta = result.MaxAuslastung();
    std::string verdict = "The selected anchor is suitable";
    if (std::string(c.Category) == "scD" && std::string(c.Edition) == "dmACI318_14") {
      verdict =
          "Anchor verified only if option (b), (c) or (d) of ACI 318-14 17.2.3.4.3 is shown for the tension";
    } else if (std::string(c.Category) == "scD") {
      const std::string reduced = foundation::FormatNumber(eta / 0.4, 2) + " %";
      verdict = eta / 0.4 <= 100
                    ? "Anchor verified with 0.4 times the design strengths (ACI 318-08 D.3.3.6): " + reduced
                    : "Anchor verified only if the attachment yields (ACI 318-08 D.3.3.5); with 0.4 "
                      "times the design strengths (D.3.3.6): " +
                          reduced;
    }
    const TAnchorReportOutput made = Make(false);
    ASSERT_TRUE(made.Built());
    const std::string& trees = made.FTreeDumps.at("CreatePipelines");
    EXPECT_NE(trees.find("text \"" + verdict + "\""), std::string::npos) << verdict << "\n" << trees;
    EXPECT_EQ(trees.find("text \"The selected anchor is suitable\"") != std::string::npos,
              std::string(c.Category) == "scB")
        << trees;
  }
}

TEST_F(TAnchorReportTest, WritesTheVerdictTwiceAndNoVerificationsForAResultWithoutProofs) {
  Design("seismic_sdc_d.json", 1);
  core::TDuebelResult& result = *FSession.DataModule().CurrentAnchorResult();
  result.LastKombinationMax()->LastfallResult()->Nachweise().Clear();
  const TAnchorReportOutput made = Make(false);
  ASSERT_TRUE(made.Built());
  const std::string& pipelines = made.FTreeDumps.at("CreatePipelines");
  EXPECT_EQ(Occurrences(pipelines, "SubReport_NachweisOk #") +
                Occurrences(pipelines, "SubReport_NachweisNichtOk #"),
            2u);
  EXPECT_EQ(pipelines.find("Verifications"), std::string::npos);
  EXPECT_EQ(pipelines.find("SubReport_H2"), std::string::npos);
}

TEST_F(TAnchorReportTest, LeavesOutThePlateRowsOfASingleAnchorWithoutPlate) {
  Design("seismic_sdc_d.json", 1);
  FSession.Project().CurrentPosition()->Geometry().AnchorPlate().FVisible = false;
  const TAnchorReportOutput made = Make(false);
  ASSERT_TRUE(made.Built());
  const std::string& pipelines = made.FTreeDumps.at("CreatePipelines");
  const std::string geometry = RowsUnder(pipelines, "Geometry");
  for (const char* label : {"Rotation", "Offsets", "Anchor spacing", "Anchor plate shape",
                            "Anchor plate width", "Anchor plate thickness"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(geometry.find(std::string("text \"") + label + "\""), std::string::npos);
  }
  // No edge is set: no edge distance, but the member thickness always.
  EXPECT_EQ(geometry.find("Distance to the"), std::string::npos);
  EXPECT_NE(geometry.find("text \"Member thickness\""), std::string::npos);
  const std::string loads = RowsUnder(pipelines, "Load");
  EXPECT_NE(loads.find("formula \"{N}_{u}\""), std::string::npos);
  EXPECT_EQ(loads.find("{M}_{ux}"), std::string::npos);
  EXPECT_EQ(loads.find("{M}_{uy}"), std::string::npos);
  EXPECT_EQ(loads.find("{M}_{uz}"), std::string::npos);
}

// A project file whose layout names another group than its anchors: mechanical_edge.json with the fourth
// anchor of position 1 deleted, its arrangement still the group of four. The sheet names the group that
// was designed, three anchors, not the layout's four; the sample as it stands keeps its layout's name.
TEST_F(TAnchorReportTest, NamesTheGroupThatWasDesignedWhereTheAnchorsAreNotTheLayouts) {
  std::ifstream in(cProjects / "mechanical_edge.json", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::regex fourth(
      R"re(,\{"@Type":"SaveParameter_V1.TAnchorPositionItem_IOV1","FID":3,[^}]*\},[^}]*\},"FLangloch":"llNone"\})re");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(text, match, fourth));
  text.erase(static_cast<std::size_t>(match.position(0)), static_cast<std::size_t>(match.length(0)));
  const test_support::TempDir folder;
  const std::filesystem::path file = folder.File("three_of_four.json");
  test_support::WriteFile(file, text);
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted);
    Design(deleted ? file.c_str() : (cProjects / "mechanical_edge.json").c_str(), 1);
    ASSERT_EQ(FSession.Project().CurrentPosition()->Geometry().AnchorGroup().Count(), deleted ? 3 : 4);
    const TAnchorReportOutput made = Make(false);
    ASSERT_TRUE(made.Built());
    const std::string geometry = RowsUnder(made.FTreeDumps.at("CreatePipelines"), "Geometry");
    EXPECT_EQ(geometry.find("text \"Group of 3 anchors\"") != std::string::npos, deleted) << geometry;
    EXPECT_EQ(geometry.find("text \"Group of four") != std::string::npos, !deleted) << geometry;
  }
}

TEST_F(TAnchorReportTest, RefusesAnImperialPositionWhoseLengthsAreShownInMillimetres) {
  Design("mechanical_edge.json", 1);
  foundation::TLengthValue::Class().SetGlobalUnit(foundation::TLengthUnit::lu_mm);
  const TAnchorReportOutput made = Make();
  EXPECT_FALSE(made.Built());
  EXPECT_TRUE(made.FArchive.empty());
  EXPECT_TRUE(made.FPdf.empty());
  ASSERT_EQ(made.FMessages.size(), 1u);
  EXPECT_NE(made.FMessages[0].find("unit"), std::string::npos) << made.FMessages[0];
  // Nothing was handed to the library: no tree of this report can be shown.
  EXPECT_TRUE(made.FTreeDumps.empty());
}

TEST_F(TAnchorReportTest, HandsOnAJpegLogoAndLeavesOutAFileThatIsNoPicture) {
  Design("seismic_sdc_d.json", 1);
  // A data folder whose top logo holds a JPEG's bytes and whose bottom logo holds text.
  test_support::TempDir data;
  std::filesystem::create_directories(data.Path() / "report");
  std::filesystem::copy_file(DOVETTA_SAMPLE_PICTURE, data.Path() / "report" / "logo_top.png");
  std::ofstream(data.Path() / "report" / "logo_bottom.png") << "no picture";
  TAnchorReportRequest request;
  request.FLibraryFolder = FSession.Paths().LibraryFolder();
  request.FDataFolder = data.Path();
  request.FPdf = false;
  request.FTreeDumps = true;
  const TAnchorReportOutput made = MakeAnchorReport(FSession, request);
  ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
  const std::string& statics = made.FTreeDumps.at("AssignStaticValues");
  const auto size = std::to_string(std::filesystem::file_size(DOVETTA_SAMPLE_PICTURE));
  EXPECT_NE(statics.find("Header_Logo #"), std::string::npos) << statics;
  EXPECT_NE(statics.find("1: image file " + size + " bytes"), std::string::npos) << statics;
  EXPECT_EQ(statics.find("Footer_Logo #"), std::string::npos) << statics;
}

TEST_F(TAnchorReportTest, RefusesASessionWithoutAnAnchorResult) {
  core::TAnchorPosition& position = *FSession.Project().CurrentPosition();
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_14);
  const TAnchorReportOutput made = Make();
  EXPECT_FALSE(made.Built());
  ASSERT_EQ(made.FMessages.size(), 1u);
  EXPECT_NE(made.FMessages[0].find("no anchor result"), std::string::npos) << made.FMessages[0];
}

TEST_F(TAnchorReportTest, SaysWhyWhenTheReportLibraryIsMissing) {
  Design("seismic_sdc_d.json", 1);
  test_support::TempDir empty;
  TAnchorReportRequest request;
  request.FLibraryFolder = empty.Path();
  request.FDataFolder = FSession.Paths().DataFolder();
  const TAnchorReportOutput made = MakeAnchorReport(FSession, request);
  EXPECT_FALSE(made.Built());
  EXPECT_TRUE(made.FArchive.empty());
  ASSERT_FALSE(made.FMessages.empty());
  EXPECT_NE(made.FMessages[0].find("Print.so"), std::string::npos) << made.FMessages[0];
}

TEST(TArchivePageCount, ReadsTheCountOfTheArchiveHeaderAndRefusesOtherBytes) {
  // "DVRA", version 1, 595.28 × 841.89 as two doubles (their bytes do not matter here), 3 pages.
  std::vector<std::uint8_t> header = {'D', 'V', 'R', 'A', 0, 0, 0, 1};
  header.resize(24, 0x40);
  header.insert(header.end(), {0, 0, 0, 3});
  EXPECT_EQ(ArchivePageCount(header), 3);
  // Version 2 says how the footers number the pages after the count; the count stands where it stood.
  header[7] = 2;
  EXPECT_EQ(ArchivePageCount(header), 3);
  header[7] = 3;
  EXPECT_EQ(ArchivePageCount(header), 0);
  header[7] = 1;
  EXPECT_EQ(ArchivePageCount(std::span(header).first(20)), 0);
  header[3] = 'X';
  EXPECT_EQ(ArchivePageCount(header), 0);
  EXPECT_EQ(ArchivePageCount({}), 0);
}

}  // namespace
}  // namespace report
