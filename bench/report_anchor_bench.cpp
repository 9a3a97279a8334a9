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

void BM_AnchorReportToPdf(benchmark::State& aState) {
  core::TDesignSession& session = Session();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "dovetta_bench_report.pdf";
  report::TAnchorReportRequest request;
  request.FLibraryFolder = session.Paths().LibraryFolder();
  request.FDataFolder = session.Paths().DataFolder();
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
