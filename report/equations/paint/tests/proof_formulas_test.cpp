// Every text the ACI 318 proof classes write into their report lines (symbol, formula, result) lays out
// with the design report's settings, in metric and imperial units, without a refusal, with every script
// braced where it holds more than one letter and every fraction bounded to what it divides; a page of them is
// drawn to proof_formulas.png in the test's build folder for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <exception>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "calc_aci318/proofs/tests/report_lines_check.h"
#include "core/calc/custom_calc_nachweise.h"
#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"
#include "report/equations/paint/tests/gui_application.h"

namespace equations {
namespace {

// The proof classes of the editions that write report lines (318-08 proofs write none).
const char* const cReportingClasses[] = {"TBondStrengthFailure_ACI318_11",
                                         "TBondStrengthFailure_ACI318_14",
                                         "TBondStrengthFailure_Seismic_ACI318_11",
                                         "TBondStrengthFailure_Seismic_ACI318_14",
                                         "TBondStrengthSustainedFailure_ACI318_11",
                                         "TBondStrengthSustainedFailure_ACI318_14",
                                         "TBondStrengthSustainedFailure_Seismic_ACI318_11",
                                         "TBondStrengthSustainedFailure_Seismic_ACI318_14",
                                         "TConcreteBreakoutSeismicTension_ACI318_11",
                                         "TConcreteBreakoutSeismicTension_ACI318_14",
                                         "TConcreteBreakoutTension_ACI318_11",
                                         "TConcreteBreakoutTension_ACI318_14",
                                         "TConcreteEdgeFailure_ACI318_11",
                                         "TConcreteEdgeFailure_ACI318_14",
                                         "TConcreteEdgeFailure_Seismic_ACI318_11",
                                         "TConcreteEdgeFailure_Seismic_ACI318_14",
                                         "TPryoutFailure_Anchor_Adhesive_ACI318_11",
                                         "TPryoutFailure_Anchor_Adhesive_ACI318_14",
                                         "TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11",
                                         "TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14",
                                         "TPryoutFailure_Anchor_Mechanical_ACI318_11",
                                         "TPryoutFailure_Anchor_Mechanical_ACI318_14",
                                         "TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11",
                                         "TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14",
                                         "TPryoutFailure_Group_Adhesive_ACI318_11",
                                         "TPryoutFailure_Group_Adhesive_ACI318_14",
                                         "TPryoutFailure_Group_Adhesive_Seismic_ACI318_11",
                                         "TPryoutFailure_Group_Adhesive_Seismic_ACI318_14",
                                         "TPryoutFailure_Group_Mechanical_ACI318_11",
                                         "TPryoutFailure_Group_Mechanical_ACI318_14",
                                         "TPryoutFailure_Group_Mechanical_Seismic_ACI318_11",
                                         "TPryoutFailure_Group_Mechanical_Seismic_ACI318_14",
                                         "TPulloutFailureTension_ACI318_11",
                                         "TPulloutFailureTension_ACI318_14",
                                         "TPulloutFailure_Seismic_ACI318_11",
                                         "TPulloutFailure_Seismic_ACI318_14",
                                         "TSteelFailureLeverArmShear_ACI318_11",
                                         "TSteelFailureLeverArmShear_ACI318_14",
                                         "TSteelFailureSeismicTension_ACI318_11",
                                         "TSteelFailureSeismicTension_ACI318_14",
                                         "TSteelFailureShear_ACI318_11",
                                         "TSteelFailureShear_ACI318_14",
                                         "TSteelFailureTension_ACI318_11",
                                         "TSteelFailureTension_ACI318_14",
                                         "TSteelFailure_Adhesive_SeismicShear_ACI318_11",
                                         "TSteelFailure_Adhesive_SeismicShear_ACI318_14",
                                         "TSteelFailure_Mechanic_SeismicShear_ACI318_11",
                                         "TSteelFailure_Mechanic_SeismicShear_ACI318_14"};

// The texts of every report line of every reporting class, in the proofs' default state, in both unit
// systems and display units.
std::vector<std::string> ProofTexts() {
  std::set<std::string> seen;
  std::vector<std::string> texts;
  const auto collect = [&](catalogue::TUnitSystem aUnitSystem) {
    for (const char* name : cReportingClasses) {
      const std::unique_ptr<core::TCustomNachweis> proof =
          core::CreateNachweis(calc_aci318::test::Qualified(name));
      EXPECT_NE(proof, nullptr) << name;
      if (proof == nullptr) continue;
      proof->SetUnitSystem(aUnitSystem);
      proof->UpdateReport(core::TReportFormat::rfDefault);
      ASSERT_NE(proof->ReportResult(), nullptr) << name;
      EXPECT_GT(proof->ReportResult()->Count(), 0U) << name;
      for (const auto& line : *proof->ReportResult()) {
        for (const std::string* text : {&line->FZeichen, &line->FFormel, &line->FErgebnis}) {
          if (!text->empty() && seen.insert(*text).second) texts.push_back(*text);
        }
      }
    }
  };
  {
    calc_aci318::test::MetricDisplayUnits units;
    collect(catalogue::TUnitSystem::usMetric);
  }
  {
    calc_aci318::test::ImperialDisplayUnits units;
    collect(catalogue::TUnitSystem::usImperial);
  }
  return texts;
}

// A script without braces lowers one letter or one run of digits; a symbol such as N_ua,g or c_a1^1.5
// written that way would print N_u with "a,g" on the line. Returns the first script whose text goes on
// after what the script takes, or an empty text when every script is braced where it must be.
std::string UnbracedScript(const std::string& aText) {
  static const std::regex cLowered(R"([_^]([A-Za-z]|[0-9]+)([A-Za-z0-9]|[.,][A-Za-z0-9]))");
  std::smatch match;
  return std::regex_search(aText, match, cLowered) ? match.str(0) : std::string();
}

TEST(ProofFormulas, FindsAScriptThatLowersLessThanItsSymbol) {
  const struct {
    const char* Text;
    const char* Found;
  } cases[] = {{"N_ua,g", "_ua"},   {"ψ_ec,N", "_ec"},
               {"c_a1^1.5", "_a1"}, {"h_{ef}^1.5", "^1.5"},
               {"β_V,cb", "_V,c"},  {"N_{ua,g} / (ϕ * N_a)", ""},
               {"f_c'", ""},        {"c_{a1}^{1.5}; 9 * V_b", ""},
               {"x^2 + d_a", ""}};
  for (const auto& c : cases) EXPECT_EQ(UnbracedScript(c.Text), c.Found) << c.Text;
}

// A "/" outside any bracket makes everything before it in the formula the numerator and everything after
// it the denominator, so "A_Na / A_Na0 * ψ_ed,Na" would print ψ_ed,Na under the bar. Returns the text from
// the first such "/" that has a product or an equation after it on the same level, or an empty text.
std::string FractionOverReach(const std::string& aText) {
  int depth = 0;
  std::size_t slash = std::string::npos;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (aText.compare(i, 6, "\\text{") == 0 || aText.compare(i, 6, "\\Text{") == 0) {
      i = aText.find('}', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (depth != 0) continue;
    if (c == '/' && slash == std::string::npos) slash = i;
    if ((c == '*' || c == '=') && slash != std::string::npos) return aText.substr(slash);
  }
  return "";
}

TEST(ProofFormulas, FindsAFractionWhoseDenominatorTakesMoreThanItsSymbol) {
  const struct {
    const char* Text;
    const char* Found;
  } cases[] = {{"A_{Na} / A_{Na0} * ψ", "/ A_{Na0} * ψ"},
               {"0.75 * 10.00 N/mm² = 7.50 N/mm²", "/mm² = 7.50 N/mm²"},
               {"{A_{Na} / A_{Na0}} * ψ", ""},
               {"0.75 * {10.00 N/mm²} = {7.50 N/mm²}", ""},
               {"N_{ua} / (ϕ * N_{sa})", ""},
               {"α_M * M_s / l", ""},
               {"\\text{a/b} * c", ""}};
  for (const auto& c : cases) EXPECT_EQ(FractionOverReach(c.Text), c.Found) << c.Text;
}

TEST(ProofFormulas, EveryTextOfTheAci318ReportLinesLaysOutAndAPageOfThemIsDrawn) {
  test::EnsureGuiApplication();
  const std::vector<std::string> texts = ProofTexts();
  ASSERT_GT(texts.size(), 100U);
  std::vector<QImage> images;
  for (const std::string& text : texts) {
    TEquationSettings settings;
    EXPECT_EQ(UnbracedScript(text), "") << text;
    EXPECT_EQ(FractionOverReach(text), "") << text;
    try {
      MakeReportFormulaSettings(settings, text);
      const TFormulaLayout layout(settings);
      EXPECT_GT(layout.Size().width(), 0) << text;
      EXPECT_GT(layout.Size().height(), 0) << text;
      EXPECT_GE(layout.Baseline(), 0) << text;
      EXPECT_LE(layout.Baseline(), layout.Size().height()) << text;
      if (images.size() < 56 && text.size() > 12) images.push_back(CreateFormulaImage(settings, 144));
    } catch (const std::exception& e) {
      ADD_FAILURE() << text << ": " << e.what();
    }
  }
  // Two columns of typical proof formulas at 144 dpi on white.
  QImage page(1400, 1900, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  int x = 20;
  int y = 20;
  for (const QImage& image : images) {
    if (y + image.height() > page.height() - 20) {
      x += page.width() / 2;
      y = 20;
    }
    painter.drawImage(x, y, image);
    y += image.height() + 14;
  }
  painter.end();
  EXPECT_TRUE(page.save(QString::fromStdString(
      (std::filesystem::path(DOVETTA_TEST_PICTURES) / "proof_formulas.png").string())));
}

}  // namespace
}  // namespace equations
