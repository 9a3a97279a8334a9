// 300 report formulas (about 15 per page of a 20-page design report) parsed, laid out and painted into
// QPictures with the report's settings, on one thread. Target: under 100 ms for the 300.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <string>
#include <vector>

#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"

namespace {

// Proof formulas as the ACI 318 library writes them, each with changing numbers.
std::vector<std::string> ReportFormulas() {
  // Only the four shapes holding a % change from round to round; the other eleven recur word for
  // word in each of the 20 rounds that make up the 300.
  const char* const shapes[] = {"N_ua,g / (ϕ * N_cbg)",
                                "A_Nc / A_Nc0 * ψ_ec,N * ψ_ed,N * ψ_c,N * ψ_cp,N * N_b",
                                "k_c * λ_a * √(f_c^') * h_ef^1.5",
                                "min(N_cb,g; N_a)",
                                "ϕ * ϕ_seis * V_cp,g",
                                "√((cos(α) / (ϕ * V_cb,g))^2 + (sin(α) / (2 * ϕ * V_cb,g))^2)",
                                "κ * τ * λ_b * π * d_a * h_ef",
                                "M_s^0 * (1 - N_ua / (ϕ * N_sa))",
                                "N_p * (f_c' / %)^n",
                                "% * % = % kN",
                                "V_ua / (ϕ * V_sa)",
                                "% psi",
                                "c_a1 = % mm",
                                "\\frac{N_{ua}}{\\phi N_n} + \\frac{V_{ua}}{\\phi V_n} \\le 1.2",
                                "\\sqrt{f'_c} \\Quad \\Text{[N/mm²]}"};
  std::vector<std::string> formulas;
  // The size of the result ends the loop, not i, which picks the shape and feeds the numbers; each
  // pass adds one formula.
  for (int i = 0; formulas.size() < 300; ++i) {
    std::string formula = shapes[i % std::size(shapes)];
    // Searching again from the start ends because the inserted number holds no %. Every % of one
    // formula gets the same number: for i = 9 it is 10 + 63 and ".9", so the shape becomes "73.9 *
    // 73.9 = 73.9 kN".
    for (std::size_t at = formula.find('%'); at != std::string::npos; at = formula.find('%')) {
      formula.replace(at, 1, std::to_string(10 + i * 7 % 900) + "." + std::to_string(i % 100));
    }
    formulas.push_back(formula);
  }
  return formulas;
}

void BM_LayOutAndPaint300ReportFormulas(benchmark::State& aState) {
  // Built before the timed loop, so the string work above is not measured.
  const std::vector<std::string> formulas = ReportFormulas();
  for (auto _ : aState) {
    for (const std::string& formula : formulas) {
      // New settings for each formula, so nothing set for one carries over to the next and the
      // cost of making them is measured too.
      equations::TEquationSettings settings;
      equations::MakeReportFormulaSettings(settings, formula);
      QPicture picture = equations::CreateFormulaPicture(settings);
      benchmark::DoNotOptimize(picture.size());
    }
  }
}
BENCHMARK(BM_LayOutAndPaint300ReportFormulas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QGuiApplication, which picks its platform plugin while it is constructed.
  // A value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
