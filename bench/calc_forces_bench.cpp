// The forces of one load combination on a rigid plate with biaxial bending (N = 20 kN, My = 6 kNm,
// Mz = 4 kNm, Vy = 5 kN, Vz = 3 kN, Mx = 1 kNm): a 2 × 2 group and a 4 × 4 group on a 400 mm plate,
// the cracked section iterated and the shear shared; set-up of the position once, outside the loop.
#include <benchmark/benchmark.h>

#include "calc_forces/freie_duebel_calc.h"

namespace {

using namespace core;

void FillParameters(TCalcParameterForces& aParameters, int aPerSide) {
  TCalcParameterGeometry& g = aParameters.FGeometry;
  for (const auto& [x, y] : {std::pair{-200.0, -200.0}, {200.0, -200.0}, {200.0, 200.0}, {-200.0, 200.0}}) {
    g.FAnchorPlate.FPoints.NewPoint(x, y);
  }
  const double step = 300.0 / (aPerSide - 1);
  for (int i = 0; i < aPerSide; ++i) {
    for (int j = 0; j < aPerSide; ++j) g.FAnchorGroup.FPoints.NewPoint(-150 + i * step, -150 + j * step);
  }
  aParameters.FEs = 210000;
  aParameters.FEcm = 30000;
}

void BM_ForcesPerCombination(benchmark::State& state) {
  TCalcParameterForces parameters;
  FillParameters(parameters, static_cast<int>(state.range(0)));
  TDuebelResult result;
  TLastKombination* kombination = result.FLastkombinationen.NewLastkombination();
  kombination->Init(20, 5, 3, 1, 6, 4, catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal, 1, 1,
                    false, 1, false, 1, false, 1, false);
  calc_forces::TFreieDuebelCalc calc;
  calc.InitPosition(parameters, 16);
  for (auto _ : state) {
    calc.CalcSchnittkraefte(*kombination);
    benchmark::DoNotOptimize(kombination->FLastfallResultList.Count());
  }
  if (calc.HasPlausibilities()) state.SkipWithError("the forces did not solve");
  state.SetLabel(std::to_string(state.range(0) * state.range(0)) + " anchors");
}
BENCHMARK(BM_ForcesPerCombination)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
