// Writing and reading the three calculation documents of one anchor of a
// 4-anchor position with 3 load combinations and 60 proofs (20 per
// combination), as one library call exchanges them: the program writes all
// three, the library reads all three and writes the result, the program reads
// it back. The target for one write and one read of all three is 200 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_result.h"

namespace {

using namespace core;

// A square group of 4 anchors at ±75 mm (metric).
void FillParameters(TCalcParameterACI318_14& aParameters) {
  const double positions[4][2] = {{-75, -75}, {75, -75}, {75, 75}, {-75, 75}};
  for (const auto& p : positions)
    aParameters.FGeometry.FAnchorGroup.FPoints.Emplace<TCalcParameterAnchorPoint2D>(p[0], p[1]);
}

void FillAnchor(TCalcDuebelACI318_Mechanic& aAnchor) {
  aAnchor.Seth_ef(100);
  aAnchor.Setc_cr(150);
  aAnchor.SetN_p_cr(20);
  aAnchor.SetN_p_uncr(28);
  aAnchor.Setdf(14);
}

// Three combinations, each with one load case, one default force set of the 4
// anchors and 20 proofs.
void FillResult(TDuebelResult& aResult) {
  for (int k = 0; k < 3; ++k) {
    TLastKombination* kombination = aResult.FLastkombinationen.NewLastkombination();
    kombination->Init(10 + k, 1, 2, 0.5, 3, 1, catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal,
                      1, 1, false, 1, false, 1, false, 1, false);
    kombination->FGrenzZustand = catalogue::TGrenzZustandType::gzTragfaehigkeit;
    kombination->FLastkombinationsnummer = k + 1;
    TLastfallResult* result = kombination->FLastfallResultList[0];
    TSchnittkraefte* set = result->FSchnittkraftList.Emplace();
    set->FSKType.FEdgeIndex = -1;
    for (int a = 0; a < 4; ++a) {
      TSchnittkraft* anchor = set->Emplace();
      anchor->FN = 2.5 + 0.25 * a + k;
      anchor->FN_sus = anchor->FN;
      anchor->FVyiVy = 0.25;
      anchor->FVziVz = 0.5;
      anchor->FDuebelIndex = a + 1;
      anchor->Fx = a % 2 == 0 ? -75 : 75;
      anchor->Fy = a < 2 ? -75 : 75;
    }
    for (int p = 0; p < 20; ++p) {
      TCustomNachweis* proof = p % 5 == 4 ? result->FNachweise.AddNew<TCustomNachweisInteraktion>()
                                          : result->FNachweise.AddNew<TCustomNachweis>();
      proof->FEta = 3.125 * (p + 1) + k;
      proof->FNachweisGefuehrt = true;
      proof->FNachweisType = p % 2 == 0 ? TNachweisType::nwtTension : TNachweisType::nwtShear;
      proof->FNachweisKind = TNachweisKind::nkPullout_ACI318_14;
      proof->FLoad = 2.5 + p;
      proof->FCapacity = 40.125;
    }
  }
  aResult.FHefOptimiert.SetValueAndUnit(100, foundation::lu_mm, true);
}

struct TDocuments {
  std::string FParameters, FAnchor, FResult;
};

TDocuments WriteAll(const TCalcParameterACI318_14& aParameters, const TCalcDuebelACI318_Mechanic& aAnchor,
                    const TDuebelResult& aResult) {
  return {aParameters.ToJson(), aAnchor.ToJson(), aResult.ToJson()};
}

void ReadAll(const TDocuments& aDocuments) {
  TCalcParameterACI318_14 parameters;
  TCalcDuebelACI318_Mechanic anchor;
  TDuebelResult result;
  parameters.FromJson(aDocuments.FParameters);
  anchor.FromJson(aDocuments.FAnchor);
  result.FromJson(aDocuments.FResult);
  benchmark::DoNotOptimize(result);
}

struct TPosition {
  TCalcParameterACI318_14 FParameters;
  TCalcDuebelACI318_Mechanic FAnchor;
  TDuebelResult FResult;
  TPosition() {
    FillParameters(FParameters);
    FillAnchor(FAnchor);
    FillResult(FResult);
  }
};

void BM_WriteThreeDocuments(benchmark::State& state) {
  const TPosition position;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TDocuments documents = WriteAll(position.FParameters, position.FAnchor, position.FResult);
    bytes = documents.FParameters.size() + documents.FAnchor.size() + documents.FResult.size();
    benchmark::DoNotOptimize(documents);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteThreeDocuments)->Unit(benchmark::kMicrosecond);

void BM_ReadThreeDocuments(benchmark::State& state) {
  const TPosition position;
  const TDocuments documents = WriteAll(position.FParameters, position.FAnchor, position.FResult);
  for (auto _ : state) ReadAll(documents);
}
BENCHMARK(BM_ReadThreeDocuments)->Unit(benchmark::kMicrosecond);

// One write and one read of all three: the figure the 200 µs target is about.
void BM_WriteAndReadThreeDocuments(benchmark::State& state) {
  const TPosition position;
  for (auto _ : state) ReadAll(WriteAll(position.FParameters, position.FAnchor, position.FResult));
}
BENCHMARK(BM_WriteAndReadThreeDocuments)->Unit(benchmark::kMicrosecond);

// The result document alone, written and read back into the same anchor result.
void BM_ResultDocumentRoundTrip(benchmark::State& state) {
  TPosition position;
  for (auto _ : state) position.FResult.FromJson(position.FResult.ToJson());
}
BENCHMARK(BM_ResultDocumentRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
