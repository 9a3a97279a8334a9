// The design report read as a plan checker reads it: the words of the PDF (pdftotext -bbox), the value
// tables of every proof block found by their place on the page, and each block's utilisation computed
// again from nothing but what the block prints. A factor the library applies but the block does not show,
// or a symbol that stands for two quantities in one report, makes the sheet wrong even when every number
// on it is right, so the test holds:
//   - utilisation = load / printed design strength (edge blocks: the interaction of the load's parts
//     across and along the edge, 1 / √((cos α / φV)² + (sin α / 2φV)²));
//   - printed design strength = product of the printed factors and the printed nominal strength;
//   - the basic bond strength = λ_a · k_sust · τ · κ · α_n · π · d · h_ef of the printed values;
//   - ℓ_e = min(h_ef; 8 d) where an edge block prints it;
//   - τ, h_ef, d, f'c and the bond factors λ_a, k_sust, κ and α_n have one value wherever a report prints
//     them under the same symbol (a pry-out block that printed τ already reduced by α_N,seis gave the
//     same N_ba as the bond block with another τ).
// Each holds within the rounding of what is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app/model/anchor_project.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "core/calc/calc_result.h"
#include "report/anchor/anchor_report_output.h"
#include "report/content/proofs/proof_report.h"
#include "report/print/page_metrics.h"
#include "test_support/command_output.h"
#include "test_support/pdf_words.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace report {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
const std::filesystem::path cOutput = DOVETTA_REPORT_OUTPUT_DIR;

// The report library lays out proof tables of six equal columns across the page's body, whose texts
// stand flush right 4 pt inside their column.
using print::cMarginLeft;
using TWord = test_support::TPdfWord;

// One value table of a proof block: the column headings' symbols (without their units) and the values.
struct TTable {
  int FPage;
  std::map<std::string, double> FValues;
  std::vector<std::string> FSymbols;  // in column order
};

std::optional<double> Number(const std::string& aText) {
  static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  if (aText == "\u221E") return INFINITY;
  if (!std::regex_match(aText, number)) return std::nullopt;
  return std::stod(aText);
}

// A column heading's symbol: its words joined, without the unit in brackets, without blanks.
std::string Symbol(const std::string& aHeading) {
  std::string symbol = std::regex_replace(aHeading, std::regex(R"(\[[^\]]*\])"), "");
  symbol.erase(std::remove(symbol.begin(), symbol.end(), ' '), symbol.end());
  return symbol;
}

// Every proof table of a PDF in reading order.
std::vector<TTable> ProofTables(const std::filesystem::path& aPdf) {
  std::vector<TTable> tables;
  for (const test_support::TPdfPage& page : test_support::PdfPages(aPdf)) {
    const std::vector<TWord>& words = page.FWords;
    const double column = print::BodyWidth(page.FWidth) / 6;
    auto columnOfRightEdge = [&](double aXMax) -> int {
      const double c = (aXMax + 4 - cMarginLeft) / column - 1;
      const double nearest = std::round(c);
      return std::fabs(c - nearest) * column < 1.0 && nearest >= 0 && nearest < 6 ? static_cast<int>(nearest)
                                                                                  : -1;
    };
    // Rows of words on one line, top to bottom.
    std::map<long, std::vector<const TWord*>> rows;
    for (const TWord& word : words) rows[std::lround(word.FYMin * 2)].push_back(&word);
    for (const auto& [key, row] : rows) {
      std::map<int, double> values;
      bool valueRow = !row.empty();
      for (const TWord* word : row) {
        const std::optional<double> value = Number(word->FText);
        const int c = columnOfRightEdge(word->FXMax);
        if (!value || c < 0 || values.count(c) > 0) {
          valueRow = false;
          break;
        }
        values[c] = *value;
      }
      if (!valueRow) continue;
      // The headings stand in the band just above the values: main line, sub- and superscripts.
      const double top = row.front()->FYMin;
      std::map<int, std::vector<const TWord*>> headings;
      for (const TWord& word : words) {
        if (word.FYMax > top + 0.5 || word.FYMax < top - 13.0) continue;
        const int c = static_cast<int>(std::floor(((word.FXMin + word.FXMax) / 2 - cMarginLeft) / column));
        if (c >= 0 && c < 6) headings[c].push_back(&word);
      }
      TTable table{page.FNumber, {}, {}};
      for (auto& [c, cell] : headings) {
        std::sort(cell.begin(), cell.end(),
                  [](const TWord* a, const TWord* b) { return a->FXMin < b->FXMin; });
        std::string heading;
        for (const TWord* word : cell) heading += word->FText;
        // A heading too wide for its column has its unit on a line of its own, the last of the band:
        // its symbol, with its sub- and superscripts, stands on the lines above.
        const auto onLastLine = [&](const TWord* aWord) { return aWord->FYMax >= top - 4.0; };
        const auto isUnit = [](const TWord* aWord) {
          return aWord->FText.size() > 1 && aWord->FText.front() == '[' && aWord->FText.back() == ']';
        };
        bool unitLine = false;
        for (const TWord* word : cell)
          if (onLastLine(word)) {
            unitLine = isUnit(word);
            if (!unitLine) break;
          }
        if (unitLine) {
          std::vector<const TWord*> above;
          for (const TWord& word : words)
            if (!onLastLine(&word) && word.FYMax >= top - 27.0 &&
                !(Number(word.FText) && columnOfRightEdge(word.FXMax) == c) &&
                static_cast<int>(std::floor(((word.FXMin + word.FXMax) / 2 - cMarginLeft) / column)) == c)
              above.push_back(&word);
          std::sort(above.begin(), above.end(),
                    [](const TWord* a, const TWord* b) { return a->FXMin < b->FXMin; });
          heading.clear();
          for (const TWord* word : above) heading += word->FText;
          for (const TWord* word : cell)
            if (onLastLine(word)) heading += word->FText;
        }
        const std::string symbol = Symbol(heading);
        table.FSymbols.push_back(symbol);
        if (values.count(c) > 0) table.FValues[symbol] = values[c];
      }
      tables.push_back(std::move(table));
    }
  }
  return tables;
}

// The blocks of a report: runs of tables, each ending with the table of its utilisation.
std::vector<std::map<std::string, double>> ProofBlocks(const std::vector<TTable>& aTables) {
  std::vector<std::map<std::string, double>> blocks;
  std::map<std::string, double> block;
  for (const TTable& table : aTables) {
    bool utilisation = false;
    for (const auto& [symbol, value] : table.FValues) {
      block[symbol] = value;
      utilisation = utilisation || symbol.rfind("\u03B2", 0) == 0;
    }
    if (utilisation) {
      blocks.push_back(block);
      block.clear();
    }
  }
  return blocks;
}

// Within the rounding of printed values: factors to two decimals, forces to whole units.
bool Near(double aPrinted, double aComputed, double aRelative = 0.006, double aAbsolute = 0.6) {
  return std::fabs(aPrinted - aComputed) <= std::max(aAbsolute, aRelative * std::fabs(aComputed));
}

std::string Describe(const std::map<std::string, double>& aBlock) {
  std::string text;
  for (const auto& [symbol, value] : aBlock) text += symbol + " = " + std::to_string(value) + "; ";
  return text;
}

// The value of the first of aSymbols the block prints.
std::optional<double> Value(const std::map<std::string, double>& aBlock,
                            std::initializer_list<const char*> aSymbols) {
  for (const char* symbol : aSymbols)
    if (const auto it = aBlock.find(symbol); it != aBlock.end()) return it->second;
  return std::nullopt;
}

// The design strength a heading such as "Φ·Φseismic·Ncb", "0.55·ΦNba", "αV,seisΦVsa" or
// "Φ·Φseismic·(f´c/2500)0.5·Np" names, from the factors and the nominal strength the block prints.
std::optional<double> Product(const std::map<std::string, double>& aBlock, std::string aSymbol) {
  double product = 1.0;
  // The regular expressions match bytes: the UTF-8 letters stand in them as they are.
  static const std::regex number("^([0-9]+\\.[0-9]+)(\u00B7)?");
  static const std::regex concrete("^\\(f\u00B4c/([0-9.]+)\\)([0-9.]+)(\u00B7)?");
  const std::string dot = "\u00B7";
  while (!aSymbol.empty()) {
    std::smatch match;
    if (aSymbol.rfind(dot, 0) == 0) {
      aSymbol.erase(0, dot.size());
    } else if (std::regex_search(aSymbol, match, number)) {
      product *= std::stod(match[1]);
      aSymbol.erase(0, match.length(0));
    } else if (std::regex_search(aSymbol, match, concrete)) {
      const auto f_c = Value(aBlock, {"f\u00B4c"});
      if (!f_c) return std::nullopt;
      product *= std::pow(*f_c / std::stod(match[1]), std::stod(match[2]));
      aSymbol.erase(0, match.length(0));
    } else {
      bool factor = false;
      for (const char* symbol : {"\u03A6seismic", "\u03B1V,seis", "\u03A6"}) {
        if (aSymbol.rfind(symbol, 0) != 0) continue;
        const auto value = Value(aBlock, {symbol});
        if (!value) return std::nullopt;
        product *= *value;
        aSymbol.erase(0, std::string(symbol).size());
        factor = true;
        break;
      }
      if (factor) continue;
      const auto strength = Value(aBlock, {aSymbol.c_str()});
      if (!strength) return std::nullopt;
      return product * *strength;
    }
  }
  return std::nullopt;
}

// Checks one block; returns what does not follow from its printed values.
std::vector<std::string> Recompute(const std::map<std::string, double>& aBlock) {
  std::vector<std::string> faults;
  const std::string block = Describe(aBlock);
  // Interaction: the sum of the governing utilisations, over 1.2 where the combined limit applies.
  if (const auto betaN = Value(aBlock, {"\u03B2N,max"})) {
    const double sum = *betaN + Value(aBlock, {"\u03B2V,max"}).value_or(NAN);
    const double beta = Value(aBlock, {"\u03B2"}).value_or(NAN);
    if (!Near(beta, sum / 1.2, 0, 0.02) && !Near(beta, sum, 0, 0.02))
      faults.push_back("interaction does not follow: " + block);
    return faults;
  }
  const auto load = Value(aBlock, {"Nua", "Vua"});
  const auto beta = Value(aBlock, {"\u03B2N", "\u03B2V"});
  std::vector<std::string> strengths;
  for (const auto& [symbol, value] : aBlock)
    if (symbol.find("\u03A6") != std::string::npos && symbol != "\u03A6" && symbol != "\u03A6seismic")
      strengths.push_back(symbol);
  if (!load || !beta || strengths.size() != 1) {
    faults.push_back("no load, utilisation and one design strength: " + block);
    return faults;
  }
  const double strength = aBlock.at(strengths.front());
  const auto product = Product(aBlock, strengths.front());
  if (!product || !Near(strength, *product))
    faults.push_back(strengths.front() + " is not the product of the printed values: " + block);
  double demand = *load;
  if (const auto angle = Value(aBlock, {"\u03B1"})) {
    const double alpha = *angle * std::numbers::pi / 180;
    demand = *load * std::hypot(std::cos(alpha), std::sin(alpha) / 2);
  }
  if (!Near(*beta, 100 * demand / strength, 0.003, 0.02))
    faults.push_back("the utilisation does not follow from the printed values: " + block);
  // The basic bond strength, where the block prints it.
  if (const auto N_ba = Value(aBlock, {"Nba", "Na0"})) {
    if (const auto tau = Value(aBlock, {"\u03C4k,cr", "\u03C4k,uncr"})) {
      const double computed = Value(aBlock, {"\u03BBa"}).value_or(1) * Value(aBlock, {"ksust"}).value_or(1) *
                              *tau * Value(aBlock, {"\u03BA"}).value_or(1) *
                              Value(aBlock, {"\u03B1n"}).value_or(1) * std::numbers::pi *
                              Value(aBlock, {"d"}).value_or(NAN) * Value(aBlock, {"hef"}).value_or(NAN);
      if (!Near(*N_ba, computed, 0.01)) faults.push_back("the basic bond strength does not follow: " + block);
    }
  }
  // The load-bearing length of the edge breakout.
  if (const auto l_e = Value(aBlock, {"\u2113e"})) {
    const double limited =
        std::min(Value(aBlock, {"hef"}).value_or(NAN), 8 * Value(aBlock, {"d"}).value_or(NAN));
    if (!Near(*l_e, limited, 0, 0.001)) faults.push_back("l_e is not min(h_ef; 8 d): " + block);
  }
  return faults;
}

struct TReportCase {
  const char* FName;
  const char* FProject;
  int FPosition;
  bool FSeismic;  // the project in seismic design category D
  std::optional<std::string> FAnchor;
  // Texts of the project file replaced before it is designed (another edition, adhesive anchors).
  std::vector<std::pair<std::string, std::string>> FReplacements = {};
  bool FSeismicAdhesivePryout = false;  // the report holds a seismic adhesive pry-out block
};

// The project's anchors made adhesive (threaded rods), in the edition given.
std::vector<std::pair<std::string, std::string>> Adhesive(const char* aEdition) {
  return {{R"("FIsMechanical":true)", R"("FIsMechanical":false)"},
          {R"("FIsAdhesive":false)", R"("FIsAdhesive":true)"},
          {R"("FIsThreadedRod":false)", R"("FIsThreadedRod":true)"},
          {R"("FDesignMethodACI318":"dmACI318_14")",
           std::string(R"("FDesignMethodACI318":")") + aEdition + "\""}};
}

void PrintTo(const TReportCase& aCase, std::ostream* aOut) {
  *aOut << aCase.FName;
}

class TReportRecomputeTest : public ::testing::TestWithParam<TReportCase> {
 protected:
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FTemp;

  std::size_t FBlockCount = 0;  // the performed proofs that have a block

  std::filesystem::path MakePdf(const TReportCase& aCase) {
    std::string project = test_support::ReadFile(cProjects / aCase.FProject);
    if (aCase.FSeismic)
      project = std::regex_replace(project, std::regex(R"("FCategoryACI":"scA")"), R"("FCategoryACI":"scD")");
    for (const auto& [from, to] : aCase.FReplacements) {
      EXPECT_NE(project.find(from), std::string::npos) << from;
      for (auto at = project.find(from); at != std::string::npos; at = project.find(from, at + to.size()))
        project.replace(at, from.size(), to);
    }
    const std::filesystem::path file = FTemp.File(aCase.FProject);
    test_support::WriteFile(file, project);
    core::TDesignSession session{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
    core::TDesignRun run{session};
    run.SetKeepResults(true);
    run.Open(file);
    EXPECT_TRUE(run.DesignPosition(aCase.FPosition, aCase.FAnchor).Designed());
    const core::TDuebelResult* result = session.DataModule().CurrentAnchorResult();
    EXPECT_NE(result, nullptr);
    if (result != nullptr && result->LastKombinationMax() != nullptr &&
        result->LastKombinationMax()->LastfallResult() != nullptr) {
      const core::TNachweisList& proofs = result->LastKombinationMax()->LastfallResult()->Nachweise();
      for (std::size_t i = 0; i < proofs.Count(); ++i)
        if (proofs[i]->NachweisGefuehrt() && FindProofBlockWriter(proofs[i]->NachweisKind()) != nullptr)
          ++FBlockCount;
    }
    TAnchorReportRequest request;
    request.FLibraryFolder = session.Paths().LibraryFolder();
    request.FDataFolder = session.Paths().DataFolder();
    const TAnchorReportOutput made = MakeAnchorReport(session, request);
    EXPECT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
    std::filesystem::create_directories(cOutput);
    const std::filesystem::path pdf = cOutput / (std::string("recompute-") + aCase.FName + ".pdf");
    SaveReportPdf(pdf, made.FPdf);
    // The pages to look at, beside the PDF.
    EXPECT_EQ(
        std::system(("pdftoppm -r 70 -png " + test_support::Quoted(pdf) + " " +
                     test_support::Quoted(cOutput / (std::string("recompute-") + aCase.FName + "-page")))
                        .c_str()),
        0);
    return pdf;
  }
};

TEST_P(TReportRecomputeTest, EveryBlocksUtilisationFollowsFromTheValuesItPrints) {
  const TReportCase& reportCase = GetParam();
  const std::filesystem::path pdf = MakePdf(reportCase);
  const std::vector<TTable> tables = ProofTables(pdf);
  const auto blocks = ProofBlocks(tables);
  // Every block is found, each by the table of its utilisation.
  ASSERT_EQ(blocks.size(), FBlockCount) << "proof blocks found in " << pdf;
  for (const auto& block : blocks)
    for (const std::string& fault : Recompute(block)) ADD_FAILURE() << fault;
  // One symbol, one quantity: the material's and the anchor's values are the same in every block.
  std::map<std::string, double> seen;
  for (const TTable& table : tables)
    for (const auto& [symbol, value] : table.FValues) {
      static const std::set<std::string> cOneValue = {
          "\u03C4k,cr", "\u03C4k,uncr", "hef", "d", "f\u00B4c", "\u03BBa", "ksust", "\u03BA", "\u03B1n"};
      if (cOneValue.count(symbol) == 0) continue;
      const auto [it, inserted] = seen.emplace(symbol, value);
      EXPECT_TRUE(inserted || Near(it->second, value, 0, 0.001))
          << symbol << " is printed as " << it->second << " and as " << value << " (page " << table.FPage
          << ")";
    }
  // The case reaches what it is there for: a seismic adhesive pry-out block, with α_n beside τ.
  if (reportCase.FSeismicAdhesivePryout) {
    const bool found = std::any_of(blocks.begin(), blocks.end(), [](const auto& aBlock) {
      return (aBlock.count("Vcp") > 0 || aBlock.count("Vcpg") > 0) && aBlock.count("\u03B1n") > 0 &&
             (aBlock.count("\u03C4k,cr") > 0 || aBlock.count("\u03C4k,uncr") > 0);
    });
    EXPECT_TRUE(found) << "no seismic adhesive pry-out block with \u03B1n in " << pdf;
  }
}

// A seismic mechanical group near an edge (steel, breakout, pull-out, edge and pry-out blocks, all
// seismic); the single seismic wedge anchor; an adhesive anchor under sustained load, seismic and not;
// the undercut anchor of 7 in whose ℓ_e is limited to 8 d = 5 in; the group near an edge with adhesive
// anchors in seismic design category D, in each edition, whose pry-out block and bond block both print τ.
const TReportCase cCases[] = {
    {"seismic-mechanical-edge", "mechanical_edge.json", 2, true, std::nullopt},
    {"seismic-mechanical", "seismic_sdc_d.json", 1, false, std::nullopt},
    {"seismic-adhesive-sustained", "adhesive_sustained.json", 1, true, std::nullopt},
    {"adhesive-sustained", "adhesive_sustained.json", 1, false, std::nullopt},
    {"undercut-edge", "mechanical_edge.json", 2, false, std::string("FUA 5/8\" x 7\" carbon steel")},
    {"seismic-adhesive-single-14",
     "adhesive_sustained.json",
     1,
     true,
     std::nullopt,
     {{R"("FVuy":{"FValue":0,)", R"("FVuy":{"FValue":1500,)"}},
     true},
    {"seismic-adhesive-group-14", "mechanical_edge.json", 2, true, std::nullopt, Adhesive("dmACI318_14"),
     true},
    {"seismic-adhesive-group-11", "mechanical_edge.json", 2, true, std::nullopt, Adhesive("dmACI318_11"),
     true},
    {"seismic-adhesive-group-08", "mechanical_edge.json", 2, true, std::nullopt, Adhesive("dmACI318_08"),
     true},
};

INSTANTIATE_TEST_SUITE_P(Reports, TReportRecomputeTest, ::testing::ValuesIn(cCases),
                         [](const ::testing::TestParamInfo<TReportCase>& aInfo) {
                           std::string name = aInfo.param.FName;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace report
