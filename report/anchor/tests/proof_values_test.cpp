// The proof blocks of each sample project's report read back from what the report handed the report
// library (the pipelines tree as its readable dump) and held against the result document of the anchor:
// every performed proof has its block, in order, and every value a block's tables print stands under a
// symbol whose value in the proof's document is the same number within the printed rounding. A value
// whose symbol names nothing in the document fails the test, so a new column cannot slip past it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "calc_aci318/proofs/edge_proofs.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_run.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_result.h"
#include "report/anchor/anchor_report_output.h"
#include "report/content/proofs/proof_report.h"
#include "test_support/unit_state_guard.h"

namespace report {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

// One column of a block's value table: its heading's symbol and unit and the text printed under it.
struct TPrintedValue {
  std::string FSymbol;  // the heading before its unit, as the formula language writes it
  std::string FUnit;    // "" for a plain number
  std::string FText;
};

struct TPrintedBlock {
  std::string FHeading;
  std::vector<TPrintedValue> FValues;
};

std::string Unquoted(const std::string& aLine) {
  const std::size_t first = aLine.find('"');
  const std::size_t last = aLine.rfind('"');
  return first == std::string::npos || last <= first ? std::string()
                                                     : aLine.substr(first + 1, last - first - 1);
}

std::size_t Indent(const std::string& aLine) {
  return aLine.find_first_not_of(' ');
}

// "N_{ua} \quad [\Text{lbf}]" → symbol "N_{ua}", unit "lbf"; "\Phi N_{sa} \quad \Text{[lbf]}" → "\Phi
// N_{sa}", "lbf"; "Φ" → "Φ", "".
TPrintedValue Column(const std::string& aHeading, const std::string& aText) {
  TPrintedValue value{aHeading, "", aText};
  // The formula language reads its commands in either case ("\\quad", "\\Quad").
  std::string lower = aHeading;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t quad = lower.find("\\quad");
  if (quad == std::string::npos) return value;
  value.FSymbol = aHeading.substr(0, quad);
  while (!value.FSymbol.empty() && value.FSymbol.back() == ' ') value.FSymbol.pop_back();
  std::string unit = aHeading.substr(quad + 5);
  for (const std::string cut : {"\\Text{", "\\", "}", "[", "]", " "})
    for (std::size_t at; (at = unit.find(cut)) != std::string::npos;) unit.erase(at, cut.size());
  value.FUnit = unit;
  return value;
}

// The proof blocks of a pipelines dump: every container after the heading of the verifications, each
// with the values of its tables (heading of column n with the text of record 0 of field n).
std::vector<TPrintedBlock> ProofBlocks(const std::string& aDump, const std::string& aVerifications) {
  std::vector<TPrintedBlock> blocks;
  std::istringstream in(aDump);
  std::string line;
  bool inProofs = false, inTable = false, inHeads = false, inKeys = false, inH2 = false;
  std::map<int, std::string> cells, keys, heads;
  std::optional<int> field;
  auto closeTable = [&] {
    if (!inTable || blocks.empty()) return;
    for (const auto& [index, key] : keys) {
      static const std::regex number(R"(NachweisTabelle_HeadFormelzeichen([0-9]+))");
      std::smatch m;
      if (!std::regex_match(key, m, number)) continue;
      const int column = std::stoi(m[1]);
      if (heads.count(index) && cells.count(column))
        blocks.back().FValues.push_back(Column(heads[index], cells[column]));
    }
    inTable = inHeads = inKeys = false;
    cells.clear(), keys.clear(), heads.clear(), field.reset();
  };
  while (std::getline(in, line)) {
    const std::size_t indent = Indent(line);
    if (indent == std::string::npos) continue;
    const std::string item = line.substr(indent);
    if (indent == 0) {
      closeTable();
      continue;
    }
    if (!inProofs) {
      if (item.rfind("0: text ", 0) == 0 && Unquoted(item) == aVerifications) inProofs = true;
      continue;
    }
    if (indent == 2) {
      closeTable();
      if (item.rfind("SubReport_Container", 0) == 0) blocks.emplace_back();
      // The verdict after the proofs ends them.
      if (item.rfind("SubReport_Nachweis", 0) == 0 && item.rfind("SubReport_NachweisTabelle", 0) != 0) break;
      continue;
    }
    if (item.rfind("SubReport_", 0) == 0) {
      closeTable();
      inH2 = item.rfind("SubReport_H2 ", 0) == 0;
      inTable = item.rfind("SubReport_NachweisTabelle ", 0) == 0;
      continue;
    }
    if (inH2 && item.rfind("0: text ", 0) == 0 && !blocks.empty() && blocks.back().FHeading.empty() &&
        Unquoted(item) != "H2_Text") {
      blocks.back().FHeading = Unquoted(item);
      continue;
    }
    if (!inTable) continue;
    static const std::regex fieldLine(R"(NachweisTabelle_Wert([0-9]+) #[0-9]+)");
    std::smatch m;
    if (std::regex_match(item, m, fieldLine)) {
      field = std::stoi(m[1]), inKeys = inHeads = false;
    } else if (item.rfind("StaticKeys", 0) == 0) {
      field.reset(), inKeys = true, inHeads = false;
    } else if (item.rfind("StaticValues", 0) == 0) {
      field.reset(), inKeys = false, inHeads = true;
    } else if (static const std::regex entry(R"((-?[0-9]+): (text|formula) .*)");
               std::regex_match(item, m, entry)) {
      const int index = std::stoi(m[1]);
      if (field && index == 0) cells[*field] = Unquoted(item);
      if (inKeys) keys[index] = Unquoted(item);
      if (inHeads) heads[index] = Unquoted(item);
    }
  }
  closeTable();
  return blocks;
}

// A symbol or document key reduced to its letters: Greek written out, the formula language's commands,
// braces, scripts, primes and separators dropped, lower case ("\Phi N_{sa}" → "phinsa", "FN_sa" → "nsa").
std::string Reduced(std::string aText) {
  static const std::pair<const char*, const char*> cGreek[] = {
      {"\\Phi", "phi"},   {"\\phi", "phi"},     {"Φ", "phi"},   {"ϕ", "phi"},
      {"φ", "phi"},       {"\\psi", "psi"},     {"ψ", "psi"},   {"\\lambda", "lambda"},
      {"λ", "lambda"},    {"\\alpha", "alpha"}, {"α", "alpha"}, {"\\tau", "tau"},
      {"τ", "tau"},       {"\\kappa", "kappa"}, {"κ", "kappa"}, {"β", "beta"},
      {"\\beta", "beta"}, {"\\´", ""},          {"´", ""},      {"\\!", ""},
      {"\\ℓ", "l"},       {"ℓ", "l"},           {"\\,", ""}};
  for (const auto& [from, to] : cGreek)
    for (std::size_t at; (at = aText.find(from)) != std::string::npos;)
      aText.replace(at, std::strlen(from), to);
  std::string out;
  for (const char c : aText)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The number keys of a proof's document by their reduced names (the F of every field dropped).
std::map<std::string, double> DocumentNumbers(const core::TCustomNachweis& aProof) {
  std::map<std::string, double> numbers;
  rapidjson::Document document;
  document.Parse(core::CalcDocumentToJson(aProof).c_str());
  if (!document.IsObject()) return numbers;
  for (const auto& member : document.GetObject()) {
    if (!member.value.IsNumber()) continue;
    std::string key = member.name.GetString();
    if (key.size() > 1 && key[0] == 'F') key.erase(0, 1);
    numbers[Reduced(key)] = member.value.GetDouble();
  }
  // The edge proofs' anchor count and the sum of their shares towards the edge.
  if (const auto* edge = dynamic_cast<const calc_aci318::TCustomConcreteEdgeFailure_ACI318*>(&aProof)) {
    double sum = 0;
    for (const auto& anchor : edge->FDuebelAnteile) sum += anchor->FVsenkRand;
    numbers["n"] = static_cast<double>(edge->FDuebelAnteile.Count());
    numbers["sumvperpi"] = sum;
  }
  // The anchors a pry-out proof takes: y_n, z_n, V_y,n, V_z,n and V_n of anchor n, from the lists.
  const auto list = [&](const char* aName) -> const rapidjson::Value* {
    const auto found = document.FindMember(aName);
    return found != document.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
  };
  const rapidjson::Value* numbersOf = list("FDuebelNr");
  const rapidjson::Value* y = list("FDuebelY");
  const rapidjson::Value* z = list("FDuebelZ");
  const rapidjson::Value* vy = list("FDuebelVy");
  const rapidjson::Value* vz = list("FDuebelVz");
  if (numbersOf == nullptr || y == nullptr || z == nullptr || vy == nullptr || vz == nullptr) return numbers;
  for (rapidjson::SizeType i = 0;
       i < numbersOf->Size() && i < y->Size() && i < z->Size() && i < vy->Size() && i < vz->Size(); ++i) {
    const std::string n = std::to_string((*numbersOf)[i].GetInt());
    numbers["y" + n] = (*y)[i].GetDouble();
    numbers["z" + n] = (*z)[i].GetDouble();
    numbers["vy" + n] = (*vy)[i].GetDouble();
    numbers["vz" + n] = (*vz)[i].GetDouble();
    numbers["v" + n] = std::hypot((*vy)[i].GetDouble(), (*vz)[i].GetDouble());
  }
  return numbers;
}

// The values an edge proof's anchor rows may print under aSymbol (reduced): those of every anchor either
// term takes; empty for another symbol or proof.
std::vector<double> AnchorRowValues(const core::TCustomNachweis& aProof, const std::string& aSymbol) {
  std::vector<double> values;
  const auto* edge = dynamic_cast<const calc_aci318::TCustomConcreteEdgeFailure_ACI318*>(&aProof);
  if (edge == nullptr) return values;
  for (const core::TSchnittkraefte* set : {&edge->FDuebelAnteile, &edge->FDuebelAnteilePar}) {
    for (const auto& anchor : *set) {
      if (aSymbol == "i") values.push_back(anchor->FDuebelIndex);
      if (aSymbol == "y") values.push_back(anchor->Fx);  // the plate's y and z as the input names them
      if (aSymbol == "z") values.push_back(anchor->Fy);
      if (aSymbol == "u") values.push_back(anchor->FAbstandP1);
      if (aSymbol == "c") values.push_back(anchor->FAbstandRand);
      if (aSymbol == "vperpi") values.push_back(anchor->FVsenkRand);
      if (aSymbol == "vpari") values.push_back(anchor->FVparRand);
    }
  }
  return values;
}

// The printed text as a number and half a unit of its last printed digit.
bool ReadPrinted(const std::string& aText, double& aValue, double& aHalfStep) {
  static const std::regex number(R"((-?[0-9]+)(?:[.,]([0-9]+))?)");
  std::smatch m;
  if (!std::regex_match(aText, m, number)) return false;
  const std::string decimals = m[2].matched ? m[2].str() : std::string();
  aValue = std::stod(m[1].str() + (decimals.empty() ? "" : "." + decimals));
  aHalfStep = 0.5 * std::pow(10.0, -static_cast<double>(decimals.size()));
  return true;
}

// How many printed units one unit of the proof's unit system makes (kN, mm, N/mm² metric; lbf, in, psi
// imperial); nullopt for a unit this table does not know.
std::optional<double> PrintedPerDocumentUnit(const std::string& aUnit) {
  static const std::map<std::string, double> cFactors = {
      {"", 1},    {"%", 1},      {"lbf", 1},   {"in", 1},  {"in²", 1},  {"in2", 1},
      {"psi", 1}, {"kN", 1},     {"N", 1000},  {"mm", 1},  {"cm", 0.1}, {"m", 0.001},
      {"mm²", 1}, {"cm²", 0.01}, {"N/mm²", 1}, {"MPa", 1}, {"°", 1}};
  const auto found = cFactors.find(aUnit);
  return found == cFactors.end() ? std::nullopt : std::optional<double>(found->second);
}

std::optional<double> Key(const std::map<std::string, double>& aNumbers, const std::string& aKey) {
  const auto found = aNumbers.find(aKey);
  return found == aNumbers.end() ? std::nullopt : std::optional<double>(found->second);
}

// The document's value for a printed symbol: the key of the same reduced name, or of the name the
// document spells the symbol with; a product "[c *] Φ X" is c · ϕ · X (c a printed factor such as the
// sustained-load 0.55), or the proof's capacity where X is no key; a utilisation β under "%" without a
// key of its own is eta; an angle in degrees is the document's radians.
std::optional<double> DocumentValue(const TPrintedValue& aValue,
                                    const std::map<std::string, double>& aNumbers) {
  const std::string symbol = Reduced(aValue.FSymbol);
  if (aValue.FUnit == "°")
    if (const auto radians = Key(aNumbers, symbol + "v")) return *radians * 180 / std::acos(-1.0);
  if (const auto value = Key(aNumbers, symbol)) return value;
  // Symbols the document spells otherwise: λ_a of breakout is lambda or lambda_c, the bond stress of the
  // concrete's state is tau, a group's V_cbg is V_cb, the largest β of the interaction its β, the edge
  // proof's load-bearing length ℓ_e its h_ef.
  static const std::multimap<std::string, std::string> cOtherKeys = {
      {"lambdaa", "lambda"}, {"lambdaa", "lambdac"}, {"lambda", "lambdac"},
      {"taukcr", "tau"},     {"taukuncr", "tau"},    {"vcbg", "vcb"},
      {"betanmax", "betan"}, {"betavmax", "betav"},  {"le", "hef"}};
  for (auto [at, end] = cOtherKeys.equal_range(symbol); at != end; ++at)
    if (const auto value = Key(aNumbers, at->second)) return value;
  // A number times a value, as the 8 d that bounds ℓ_e.
  static const std::regex multiple(R"(^([0-9]+) *\* *([A-Za-z_{}]+)$)");
  std::smatch n;
  if (std::regex_match(aValue.FSymbol, n, multiple))
    if (const auto value = Key(aNumbers, Reduced(n[2].str()))) return std::stod(n[1].str()) * *value;
  static const std::regex product(R"(^(?:([0-9]+(?:[.,][0-9]+)?) *\* *)?(?:\\Phi|Φ|ϕ) *(.+)$)");
  std::smatch m;
  if (std::regex_match(aValue.FSymbol, m, product)) {
    std::string factorText = m[1].str();
    std::replace(factorText.begin(), factorText.end(), ',', '.');
    const double factor = factorText.empty() ? 1.0 : std::stod(factorText);
    const auto phi = Key(aNumbers, "phi");
    std::string rest = Reduced(m[2].str());
    if (rest == "vcbg" && !aNumbers.count(rest)) rest = "vcb";
    if (const auto strength = Key(aNumbers, rest); strength && phi) return factor * *phi * *strength;
    return Key(aNumbers, "capacity");
  }
  if (aValue.FUnit == "%" && symbol.rfind("beta", 0) == 0) return Key(aNumbers, "eta");
  return std::nullopt;
}

struct TSampleProject {
  const char* FFile;
  int FPosition;
};

void PrintTo(const TSampleProject& aSample, std::ostream* aOut) {
  *aOut << aSample.FFile << " position " << aSample.FPosition;
}

class TProofValuesTest : public ::testing::TestWithParam<TSampleProject> {
 protected:
  test_support::UnitStateGuard FUnits;
  core::TDesignSession FSession{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  core::TDesignRun FRun{FSession};
};

TEST_P(TProofValuesTest, PrintsEveryPerformedProofWithTheResultDocumentsValues) {
  const TSampleProject& sample = GetParam();
  FRun.SetKeepResults(true);
  FRun.Open(cProjects / sample.FFile);
  ASSERT_TRUE(FRun.DesignPosition(sample.FPosition, std::nullopt).Designed());
  TAnchorReportRequest request;
  request.FLibraryFolder = FSession.Paths().LibraryFolder();
  request.FDataFolder = FSession.Paths().DataFolder();
  request.FPdf = false;
  request.FTreeDumps = true;
  const TAnchorReportOutput made = MakeAnchorReport(FSession, request);
  ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
  const std::string& pipelines = made.FTreeDumps.at("CreatePipelines");

  // The heading the verifications start under, as the pipelines hold it.
  static const std::regex verifications(R"re(0: text "(Verifications [^"]*)")re");
  std::smatch heading;
  ASSERT_TRUE(std::regex_search(pipelines, heading, verifications));
  const std::vector<TPrintedBlock> blocks = ProofBlocks(pipelines, heading[1]);

  const core::TDuebelResult& result = *FSession.DataModule().CurrentAnchorResult();
  const core::TLastfallResult* loadCase = result.LastKombinationMax()->LastfallResult();
  ASSERT_NE(loadCase, nullptr);
  std::vector<const core::TCustomNachweis*> performed;
  for (std::size_t i = 0; i < loadCase->Nachweise().Count(); ++i)
    if (loadCase->Nachweise()[i]->NachweisGefuehrt()) performed.push_back(loadCase->Nachweise()[i]);
  ASSERT_FALSE(performed.empty());
  ASSERT_EQ(blocks.size(), performed.size()) << "a performed proof without its block, or a block too many";

  int compared = 0;
  for (std::size_t i = 0; i < performed.size(); ++i) {
    const core::TCustomNachweis& proof = *performed[i];
    SCOPED_TRACE(blocks[i].FHeading);
    EXPECT_NE(FindProofBlockWriter(proof.NachweisKind()), nullptr);
    EXPECT_FALSE(blocks[i].FValues.empty()) << "a block without values";
    const std::map<std::string, double> numbers = DocumentNumbers(proof);
    for (const TPrintedValue& value : blocks[i].FValues) {
      SCOPED_TRACE(value.FSymbol + " [" + value.FUnit + "] = " + value.FText);
      double printed = 0, halfStep = 0;
      const std::optional<double> factor = PrintedPerDocumentUnit(value.FUnit);
      EXPECT_TRUE(ReadPrinted(value.FText, printed, halfStep)) << "no number";
      EXPECT_TRUE(factor) << "a unit the test does not know";
      if (!factor) continue;
      std::optional<double> expected = DocumentValue(value, numbers);
      // An anchor row of an edge proof: the value of one of the anchors its terms take.
      for (const double candidate : AnchorRowValues(proof, Reduced(value.FSymbol)))
        if (!expected || std::abs(printed - candidate * *factor) < std::abs(printed - *expected * *factor))
          expected = candidate;
      EXPECT_TRUE(expected) << "a printed value whose symbol names no value of the result document: "
                            << ::testing::PrintToString(numbers);
      if (!expected) continue;
      EXPECT_LE(std::abs(printed - *expected * *factor), halfStep * (1 + 1e-9) + 1e-9 * std::abs(printed))
          << "the document holds " << *expected;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

// Each sample project's positions: the wedge group near an edge under tension and shear (2) and with
// bending (3), the adhesive anchor under sustained load, the seismic one and the metric single anchor.
const TSampleProject cSampleProjects[] = {{"mechanical_edge.json", 1}, {"mechanical_edge.json", 2},
                                          {"mechanical_edge.json", 3}, {"adhesive_sustained.json", 1},
                                          {"seismic_sdc_d.json", 1},   {"metric_single.json", 1}};

INSTANTIATE_TEST_SUITE_P(SampleProjects, TProofValuesTest, ::testing::ValuesIn(cSampleProjects),
                         [](const ::testing::TestParamInfo<TSampleProject>& aInfo) {
                           std::string name = aInfo.param.FFile;
                           name = name.substr(0, name.find('.'));
                           return name + "_" + std::to_string(aInfo.param.FPosition);
                         });

}  // namespace
}  // namespace report
