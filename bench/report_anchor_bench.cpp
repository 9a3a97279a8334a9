// The design report of the wedge group of the sample project (data/projects/mechanical_edge.json,
// position 3: tension, shear and bending) from its anchor result to the PDF file: the trees with every
// proof block, the layout and typesetting in the report library, the archive, the PDF and its atomic
// save. One report of the position is three pages; the benchmark's report writes its pipelines eight
// times over, so that one build comes to about 20 pages of the report's own content (the counter
// "pages" says how many), and a single report is measured beside it. Run from the build:
// bin/bench_report_anchor (it finds lib/ and data/ beside itself); target: the 20 pages under 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/app/design_run.h"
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

// The report of the position with its pipelines written aTimes over.
class TRepeatedReport : public report::TAnchorReportACI318_14 {
 public:
  TRepeatedReport(core::TDesignSession& aSession, int aTimes)
      : TAnchorReportACI318_14(aSession,
                               std::make_unique<report::TPrintDLL>(aSession.Paths().LibraryFolder()),
                               report::TReportMakerData::Fenwa(aSession.Paths().DataFolder())),
        FTimes(aTimes) {}

 protected:
  void BuildPipelines() override {
    for (int i = 0; i < FTimes; ++i) TAnchorReportACI318_14::BuildPipelines();
  }

 private:
  int FTimes;
};

void BM_AnchorReportToPdf(benchmark::State& aState) {
  core::TDesignSession& session = Session();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "dovetta_bench_report.pdf";
  int pages = 0;
  for (auto _ : aState) {
    TRepeatedReport made(session, static_cast<int>(aState.range(0)));
    made.PrintDLL().SetMasterReportID(0);
    made.Init();
    std::vector<std::uint8_t> pdf;
    if (!made.Build() || made.PrintDLL().ArchiveToPdf(made.Stream(), "Benchmark", pdf) != 0) {
      aState.SkipWithError("the report was not built");
      break;
    }
    report::SaveReportPdf(file, pdf);
    pages = report::ArchivePageCount(made.Stream());
  }
  aState.counters["pages"] = pages;
  std::filesystem::remove(file);
}
BENCHMARK(BM_AnchorReportToPdf)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
