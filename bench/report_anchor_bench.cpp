// The design report of the wedge group of the sample project (data/projects/mechanical_edge.json,
// position 3: tension, shear and bending) from its anchor result to the PDF file: the trees, the layout
// and typesetting in the report library, the archive, the PDF and its atomic save. Each performed proof
// writes a block of the size of the longest ones: a heading and, six times, twelve formula lines and a
// table of three rows, so that the report comes to about 20 pages (the counter "pages" says how many). Run
// from the build: bin/bench_report_anchor (it finds lib/ and data/ beside itself); target: under 1 s per
// report.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/app/design_run.h"
#include "core/calc/custom_calc_nachweise.h"
#include "platform/program_paths.h"
#include "report/anchor/anchor_report_output.h"

namespace {

core::TDesignSession& Session() {
  static core::TDesignSession session(platform::TProgramPaths::Current());
  static core::TDesignRun run(session);
  static const bool designed = [] {
    run.SetKeepResults(true);
    run.Open(platform::TProgramPaths::Current().DataFolder() / "projects" / "mechanical_edge.json");
    return run.DesignPosition(3, std::nullopt).Designed();
  }();
  if (!designed) throw std::runtime_error("the sample position was not designed");
  return session;
}

// A proof block of the size the proof blocks write: formulas with values and units, and a check table.
void WriteBlock(core::TCustomNachweis& aProof, report::TCustomAnchorReport& aReport) {
  report::TPipeDataContainer& data = aReport.PipeData();
  aReport.Add_H2(core::ProofName(aProof.NachweisKind()));
  data.AddToContainer();
  const char* formulas[] = {
      "{N}_{b} = {k}_{c} \\cdot {\\lambda}_{a} \\cdot \\sqrt{{f'}_{c}} \\cdot {{h}_{ef}}^{1.5} = 6299.5 lbf",
      "{A}_{Nc} = (c_{a1} + s + 1.5 h_{ef}) \\cdot (3 h_{ef} + s) = 234.28 in^{2}",
      "{A}_{Nco} = 9 \\cdot {{h}_{ef}}^{2} = 95.06 in^{2}",
      "{\\psi}_{ed,N} = 0.7 + 0.3 \\cdot \\frac{{c}_{a,min}}{1.5 {h}_{ef}} = 0.946",
      "{\\psi}_{ec,N} = \\frac{1}{1 + \\frac{2 {e'}_{N}}{3 {h}_{ef}}} = 0.765",
      "{N}_{cbg} = \\frac{{A}_{Nc}}{{A}_{Nco}} \\cdot {\\psi}_{ec,N} \\cdot {\\psi}_{ed,N} \\cdot {N}_{b} = "
      "11233 lbf",
      "{\\phi} \\cdot {N}_{cbg} = 0.65 \\cdot 11233 = 7301.5 lbf",
      "{N}_{pn} = {N}_{p,cr} \\cdot \\sqrt{\\frac{{f'}_{c}}{2500}} = 5354.4 lbf",
      "{\\phi} \\cdot {N}_{sa} = 0.75 \\cdot 11878 = 8908.5 lbf",
      "{V}_{b} = 7 \\cdot (\\frac{{l}_{e}}{{d}_{a}})^{0.2} \\cdot \\sqrt{{d}_{a}} \\cdot \\sqrt{{f'}_{c}} "
      "\\cdot {{c}_{a1}}^{1.5}",
      "{\\eta} = \\frac{{N}_{ua}}{{\\phi} {N}_{n}} = 54.78 %",
      "{\\eta}_{NV} = \\frac{{\\eta}_{N} + {\\eta}_{V}}{1.2} = 58.88 %"};
  for (int part = 0; part < 6; ++part) {
    for (const char* formula : formulas) {
      aReport.Add_Formel(formula);
      data.AddToContainer();
    }
    aReport.Add_NachweisTabelle();
    for (int i = 1; i <= 6; ++i)
      data.SetFormel("NachweisTabelle_HeadFormelzeichen" + std::to_string(i),
                     "{N}_{" + std::to_string(i) + "}");
    for (int row = 0; row < 3; ++row)
      data.AddValues({"1", "1500 lbf", "0.65", "14689 lbf", "9548 lbf", "15.7 %"});
    data.AddToContainer();
  }
}

void BM_AnchorReportToPdf(benchmark::State& aState) {
  core::TDesignSession& session = Session();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "dovetta_bench_report.pdf";
  report::TAnchorReportRequest request;
  request.FLibraryFolder = session.Paths().LibraryFolder();
  request.FDataFolder = session.Paths().DataFolder();
  request.FProofBlockFiller = WriteBlock;
  int pages = 0;
  for (auto _ : aState) {
    const report::TAnchorReportOutput made = report::MakeAnchorReport(session, request);
    if (!made.Built() || made.FPdf.empty()) {
      aState.SkipWithError("the report was not built");
      break;
    }
    report::SaveReportPdf(file, made.FPdf);
    pages = made.FPageCount;
  }
  aState.counters["pages"] = pages;
  std::filesystem::remove(file);
}
BENCHMARK(BM_AnchorReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
