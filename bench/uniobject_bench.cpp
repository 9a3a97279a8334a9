// Building, writing (version 17) and reading the universal-object tree of a 20-page design report:
// 20 pages, 10 headings each, 9 formula lines under every heading (text, number, integer and Boolean
// values; every third line with a 2 KB picture) — 2,020 objects in all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "uniobject/property_kinds.h"
#include "uniobject/universal_list.h"

using namespace uniobject;

namespace {

void FillReportTree(TUniversalList& aList) {
  const TUniPicture formula{std::vector<std::uint8_t>(2048, 0x5A), 3};
  for (int page = 0; page < 20; ++page) {
    // The id is asked of the very list that receives the item, before the item is made; headings
    // and lines do the same with their own lists.
    TUniversalObject* pageObject =
        aList.NewItem(aList.FindNextFreeID_OnlyID1(), 0, 1, "Seite " + std::to_string(page + 1));
    TUniversalList& headings = pageObject->PrepareChildList();
    for (int heading = 0; heading < 10; ++heading) {
      TUniversalObject* headingObject = headings.NewItem(headings.FindNextFreeID_OnlyID1(), 0, 2,
                                                         "Nachweis " + std::to_string(heading + 1));
      headingObject->SetShortText(1, "Betonausbruch unter Zuglast");
      TUniversalList& lines = headingObject->PrepareChildList();
      for (int line = 0; line < 9; ++line) {
        TUniversalObject* lineObject = lines.NewItem(lines.FindNextFreeID_OnlyID1(), 0, 3, "Zeile");
        lineObject->SetShortText(1, "N_cb = A_Nc / A_Nco · ψ_ed,N · ψ_c,N · N_b");
        // Runs from 12.345 on the first line to 111.105 on the ninth, so the values differ within
        // a heading but repeat under the next.
        lineObject->SetShortDouble(2, 12.345 * (line + 1));
        lineObject->SetShortLongInt(3, line);
        lineObject->SetShortBoolean(4, line % 2 == 0);
        if (line % 3 == 0) lineObject->SetShortImage(5, &formula);
      }
    }
  }
}

void BM_BuildReportTree(benchmark::State& state) {
  for (auto _ : state) {
    // Declared inside the timed loop, so each pass starts empty and freeing the whole tree counts
    // towards the build time.
    TUniversalList list;
    FillReportTree(list);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_BuildReportTree)->Unit(benchmark::kMillisecond);

void BM_WriteReportTree(benchmark::State& state) {
  TUniversalList list;
  FillReportTree(list);
  // Kept outside the loop, so one buffer serves all passes and its size is still there for the
  // counters afterwards.
  TUniStreamBytes bytes;
  for (auto _ : state) {
    list.SaveTo_ExternMemoryStream(bytes, false, "", 17);
    benchmark::DoNotOptimize(bytes.data());
  }
  // Multiplies the size left by the last pass by the number of passes, which holds as long as
  // every pass writes the same tree and leaves the same size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["objects"] = list.CountOfAllObjects();
  state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteReportTree)->Unit(benchmark::kMillisecond);

void BM_ReadReportTree(benchmark::State& state) {
  TUniversalList list;
  FillReportTree(list);
  TUniStreamBytes bytes;
  // Written once before timing starts; the loop then reads the same bytes each time.
  list.SaveTo_ExternMemoryStream(bytes, false, "", 17);
  for (auto _ : state) {
    // A new list for each pass, so no pass reads into a filled one; its destruction is timed along
    // with the reading.
    TUniversalList again;
    benchmark::DoNotOptimize(again.LoadFrom_ExternMemoryStream(bytes, ""));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadReportTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
