// Writing and reading a calculation-document-sized object tree (about 20 KB of compact JSON: object
// lists with "@Type" items, nested objects, numbers) through the calculation-document persistence,
// and the same text through RapidJSON's Writer (from its DOM) and DOM reader for comparison.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "persistence/generic_lists.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"

namespace bench_model {

namespace xPers = persistence::xPers;

DV_ENUM(TBenchUnitSystem, "BenchTypes", usImperial, usMetric)
DV_ENUM(TBenchEdge, "BenchTypes", beFinite, beInfinite)

class TBenchPoint {
 public:
  // A list of TBenchPoint also holds TBenchSlottedPoint items, so deleting one through the base
  // type must reach the derived destructor.
  virtual ~TBenchPoint() = default;
  double FX = 0;
  double FY = 0;
  std::int32_t FIndex = 0;
  DV_CLASS(TBenchPoint, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TBenchPoint>& c) {
    // A member enters the class description only through its line here; a new member needs both a
    // declaration and a Field call.
    c.Field(DV_FIELD(FX));
    c.Field(DV_FIELD(FY));
    c.Field(DV_FIELD(FIndex));
  }
};

class TBenchSlottedPoint : public TBenchPoint {
 public:
  double FSlotLength = 0;
  bool FHorizontal = false;
  DV_CLASS(TBenchSlottedPoint, TBenchPoint, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TBenchSlottedPoint>& c) {
    // Only the added members are listed; the coordinates and the index are described by
    // TBenchPoint, which DV_CLASS names as the base.
    c.Field(DV_FIELD(FSlotLength));
    c.Field(DV_FIELD(FHorizontal));
  }
};

class TBenchEdgeItem {
 public:
  virtual ~TBenchEdgeItem() = default;
  double FStartX = 0, FStartY = 0, FEndX = 0, FEndY = 0, FDistance = 0;
  TBenchEdge FKind = TBenchEdge::beFinite;
  DV_CLASS(TBenchEdgeItem, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TBenchEdgeItem>& c) {
    c.Field(DV_FIELD(FStartX));
    c.Field(DV_FIELD(FStartY));
    c.Field(DV_FIELD(FEndX));
    c.Field(DV_FIELD(FEndY));
    c.Field(DV_FIELD(FDistance));
    c.Field(DV_FIELD(FKind));
  }
};

class TBenchLoad {
 public:
  virtual ~TBenchLoad() = default;
  std::string FName;
  double FN = 0, FVy = 0, FVz = 0, FMx = 0, FMy = 0, FMz = 0;
  // Fill puts twelve values in here per load, which makes these arrays the largest block of
  // numbers in the document.
  std::vector<double> FAnchorForces;
  DV_CLASS(TBenchLoad, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TBenchLoad>& c) {
    c.Field(DV_FIELD(FName));
    c.Field(DV_FIELD(FN));
    c.Field(DV_FIELD(FVy));
    c.Field(DV_FIELD(FVz));
    c.Field(DV_FIELD(FMx));
    c.Field(DV_FIELD(FMy));
    c.Field(DV_FIELD(FMz));
    c.Field(DV_FIELD(FAnchorForces));
  }
};

// Has no virtual destructor, unlike the list items: the document holds it through a pointer to
// exactly this type. Deriving from it would change that.
class TBenchPlate {
 public:
  double FThickness = 0, FWidth = 0, FHeight = 0, FYield = 0;
  std::string FMaterial;
  DV_CLASS(TBenchPlate, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TBenchPlate>& c) {
    c.Field(DV_FIELD(FThickness));
    c.Field(DV_FIELD(FWidth));
    c.Field(DV_FIELD(FHeight));
    c.Field(DV_FIELD(FYield));
    c.Field(DV_FIELD(FMaterial));
  }
};

class TBenchDocument {
 public:
  TBenchUnitSystem FUnitSystem = TBenchUnitSystem::usMetric;
  std::int32_t FVersion = 1;
  std::string FAnchorName;
  // Created with the document, so Fill can write through the pointer without a null check.
  std::unique_ptr<TBenchPlate> FPlate = std::make_unique<TBenchPlate>();
  persistence::TObjectList<TBenchPoint> FPoints;
  persistence::TObjectList<TBenchEdgeItem> FEdges;
  persistence::TObjectList<TBenchLoad> FLoads;
  DV_CLASS(TBenchDocument, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TBenchDocument>& c) {
    c.Field(DV_FIELD(FUnitSystem));
    c.Field(DV_FIELD(FVersion));
    c.Field(DV_FIELD(FAnchorName));
    c.Field(DV_FIELD(FPlate));
    c.Field(DV_FIELD(FPoints));
    c.Field(DV_FIELD(FEdges));
    c.Field(DV_FIELD(FLoads));
  }
};

// Expects a fresh document, because the lists are appended to: a second call would leave 160
// points instead of 80. All values come from the loop counters, so every run works on the same
// content.
void Fill(TBenchDocument& d) {
  d.FAnchorName = "Sample anchor M12 hef=110";
  d.FPlate->FThickness = 15;
  d.FPlate->FWidth = 300.5;
  d.FPlate->FHeight = 250.25;
  d.FPlate->FYield = 235;
  d.FPlate->FMaterial = "S235";
  for (int i = 0; i < 80; ++i) {
    // Indices 0, 3, ... 78 give 27 slotted points, the other 53 are plain, so the list mixes two
    // item types.
    if (i % 3 == 0) {
      auto* p = d.FPoints.Emplace<TBenchSlottedPoint>();
      p->FSlotLength = 2.5 + i;
      p->FHorizontal = i % 2 == 0;
      // Sevenths mostly give long decimals (i = 3 gives 4.2857...), while the multiples of 3.25
      // below stay short (-9.75), so both kinds of number text occur.
      p->FX = 10.0 * i / 7.0;
      p->FY = -3.25 * i;
      p->FIndex = i;
    } else {
      auto* p = d.FPoints.Emplace<TBenchPoint>();
      p->FX = 10.0 * i / 7.0;
      // Square roots vary the length too: i = 2 gives 1.4142..., i = 4 gives exactly 2.
      p->FY = std::sqrt(static_cast<double>(i));
      p->FIndex = i;
    }
  }
  for (int i = 0; i < 8; ++i) {
    auto* e = d.FEdges.Emplace<TBenchEdgeItem>();
    e->FStartX = i * 100.0;
    // The minus applies to the integer, so i = 0 gives 0.0 and not a negative zero.
    e->FStartY = -i * 50.0;
    e->FEndX = i * 100.0 + 33.3;
    e->FEndY = 12.125;
    // Distance and kind follow the same parity and must agree: edge 3 is infinite in both, edge 2
    // has 175 and beFinite. JSON has no number for infinity, so this is the one value in the tree
    // outside its plain numbers.
    e->FDistance = i % 2 ? INFINITY : 175.0;
    e->FKind = i % 2 ? TBenchEdge::beInfinite : TBenchEdge::beFinite;
  }
  for (int i = 0; i < 32; ++i) {
    auto* l = d.FLoads.Emplace<TBenchLoad>();
    l->FName = "LC" + std::to_string(i + 1);
    l->FN = 12.5 * i;
    // The offset keeps the divisor at 1 or more, as i + 3 does for FMx.
    l->FVy = -3.0 / (i + 1);
    l->FVz = 0.5 * i;
    l->FMx = 1.0e3 / (i + 3);
    l->FMy = 0;
    l->FMz = -7.75;
    // Adds 384 numbers over the 32 loads. Thirteenths rarely come out even: the first load starts
    // with 0.0769..., and only loads 13 and 26 get whole numbers.
    for (int k = 0; k < 12; ++k) l->FAnchorForces.push_back((i + 1) * (k + 1) / 13.0);
  }
}

}  // namespace bench_model

namespace {

using namespace persistence::xPers;
using bench_model::TBenchDocument;

// Built on the first call and shared by all later ones. It is never deleted, so the reference
// stays valid until the process ends.
const TBenchDocument& SourceDocument() {
  static const TBenchDocument* document = [] {
    auto* d = new TBenchDocument();
    bench_model::Fill(*d);
    return d;
  }();
  return *document;
}

// Serialized once and then reused as the common input of both readers and as the size for the
// throughput figures.
const std::string& DocumentText() {
  static const std::string text = _TPersist_Json_Abstract::Object_SaveToJsonString(SourceDocument());
  return text;
}

void BM_Persist_Write(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = _TPersist_Json_Abstract::Object_SaveToJsonString(SourceDocument());
    benchmark::DoNotOptimize(text);
  }
  // Runs after the loop, so a first serialization triggered here is not timed. Its size matches
  // the texts written above because the source does not change.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DocumentText().size()));
}

void BM_Persist_Read(benchmark::State& state) {
  // Fetched before the loop so that producing the text does not count as reading time.
  const std::string& text = DocumentText();
  for (auto _ : state) {
    // A new target for each iteration keeps the lists from carrying over items; its construction
    // and destruction are part of the measured time.
    TBenchDocument document;
    benchmark::DoNotOptimize(TPersist_Json_Jdo::Object_LoadFromJsonString(text, document));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Persist_WriteAndRead(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = _TPersist_Json_Abstract::Object_SaveToJsonString(SourceDocument());
    TBenchDocument document;
    benchmark::DoNotOptimize(TPersist_Json_Jdo::Object_LoadFromJsonString(text, document));
  }
  // Reports the length of the text instead of a throughput, since each iteration handles it twice,
  // once out and once in.
  state.counters["json_bytes"] = static_cast<double>(DocumentText().size());
}

const rapidjson::Document& RapidDom() {
  static const rapidjson::Document* dom = [] {
    auto* d = new rapidjson::Document();
    // Parsing the persistence's own text gives RapidJSON the same content to write.
    d->Parse(DocumentText().c_str());
    return d;
  }();
  return *dom;
}

void BM_RapidJson_Write(benchmark::State& state) {
  const rapidjson::Document& dom = RapidDom();
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    // The writer keeps a reference to the buffer, so the buffer has to be declared first and
    // outlive it.
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    dom.Accept(writer);
    // Copies the result into a std::string so that both writers end with the same kind of object.
    std::string text(buffer.GetString(), buffer.GetSize());
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DocumentText().size()));
}

void BM_RapidJson_Read(benchmark::State& state) {
  const std::string& text = DocumentText();
  for (auto _ : state) {
    rapidjson::Document dom;
    // Passing the length spares the parser from relying on the terminating zero.
    dom.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(dom.IsObject());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_WriteAndRead(benchmark::State& state) {
  const rapidjson::Document& source = RapidDom();
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    source.Accept(writer);
    std::string text(buffer.GetString(), buffer.GetSize());
    // Separate from the source DOM, which stays unchanged for the next iteration.
    rapidjson::Document dom;
    dom.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(dom.IsObject());
  }
  state.counters["json_bytes"] = static_cast<double>(DocumentText().size());
}

// On a shared machine the fastest of several repetitions is the steadiest figure:
// bench_persistence --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
double Fastest(const std::vector<double>& values) {
  // Needs at least one value, as the iterator is dereferenced unchecked; 5.1, 4.8 and 5.0 give
  // 4.8.
  return *std::min_element(values.begin(), values.end());
}

// Adds a "min" row beside the library's usual aggregates when a benchmark is repeated.
BENCHMARK(BM_Persist_Write)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Persist_Read)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Persist_WriteAndRead)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RapidJson_Write)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RapidJson_Read)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RapidJson_WriteAndRead)->ComputeStatistics("min", Fastest);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
