// Speed of the quantity reads and texts that the input forms and the reports call for every value shown.
#include <benchmark/benchmark.h>

#include "foundation/format_text.h"
#include "foundation/number_format.h"
#include "foundation/quantity_values.h"

using namespace foundation;

namespace {

// Value converts from the stored unit into the global unit on every read.
void BM_LengthValueRead(benchmark::State& state) {
  const TLengthValue length(2.0, lu_in);
  for (auto _ : state) benchmark::DoNotOptimize(length.Value());
}
BENCHMARK(BM_LengthValueRead);

void BM_FormatValueFixed(benchmark::State& state) {
  const TCustomUnitFormatSettings options(true, false, false, false);
  double value = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TLengthValue::FormatValue(value, lu_mm, options, 1));
    value += 0.001;
  }
}
BENCHMARK(BM_FormatValueFixed);

void BM_FormatValueShortestGrouped(benchmark::State& state) {
  const TCustomUnitFormatSettings options(true, true, false, true);
  double value = -1234567.25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TStressValue::FormatValue(value, su_N_mm2, options, 2));
    value += 0.001;
  }
}
BENCHMARK(BM_FormatValueShortestGrouped);

void BM_FloatToStr(benchmark::State& state) {
  double value = 1.0 / 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FloatToStr(value));
    value += 1e-3;
  }
}
BENCHMARK(BM_FloatToStr);

void BM_FormatReportLine(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format("N_sa = %.2f %s, %g", {12.3456, "kN", 0.75}));
  }
}
BENCHMARK(BM_FormatReportLine);

}  // namespace

BENCHMARK_MAIN();
