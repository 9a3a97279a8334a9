// The whole sample catalogue designed for the 4-anchor sample project (data/projects/mechanical_edge.json,
// three positions for its three load combinations), on the calling thread:
//   - EndToEnd: as dovetta-calc does it per position: the offered anchor list, the project-wide check,
//     the snapshot, the parameters, the before-checks, the documents through both loaded libraries and
//     the results read back;
//   - Direct: the same anchors (those the end-to-end run calculated) through the forces and the ACI 318
//     calculator classes, with the same parameter objects and no documents.
// Run from the build: bin/bench_design_run (it finds lib/ and data/ beside itself).
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "calc_forces/calc_forces.h"
#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/anchor_result_converter.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "core/calc/calc_duebel_converter.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "platform/program_paths.h"

namespace {

using foundation::TForceUnit;
using foundation::TMomentUnit;

core::TDesignRun& Run() {
  static core::TDesignSession session(platform::TProgramPaths::Current());
  static core::TDesignRun run(session);
  static const bool opened = [] {
    run.Open(platform::TProgramPaths::Current().DataFolder() / "projects" / "mechanical_edge.json");
    return true;
  }();
  (void)opened;
  return run;
}

// One position with its parameters and the anchors the end-to-end run calculated.
struct TDirectCase {
  const core::TAnchorPosition* Position = nullptr;
  core::TCalcParameterForces Forces;
  core::TCalcParameterACI318_14 ACI318;
  std::vector<catalogue::TDuebelHandle> Anchors;
};

std::vector<std::unique_ptr<TDirectCase>> DirectCases() {
  std::vector<std::unique_ptr<TDirectCase>> cases;
  core::TDesignRun& run = Run();
  for (int number = 1; number <= run.PositionCount(); ++number) {
    std::set<std::int32_t> calculated;
    for (const core::TAnchorOutcome& anchor : run.DesignPosition(number, std::nullopt).Anchors)
      if (anchor.Calculated) calculated.insert(anchor.AnchorID);
    auto c = std::make_unique<TDirectCase>();
    c->Position = run.DataModule().CurrentPosition();
    const core::TAnchorResultConverter converter(*c->Position);
    converter.Convert_Forces(&c->Forces);
    converter.Convert_ACI318(&c->ACI318);
    const auto& list = *run.DataModule().CurrentAnchorList_ACI();
    for (std::size_t i = 0; i < list.Count(); ++i)
      if (calculated.contains(list.GetItem(i)->ID())) c->Anchors.push_back(list.HandleAt(i));
    cases.push_back(std::move(c));
  }
  return cases;
}

void EndToEnd(benchmark::State& aState) {
  core::TDesignRun& run = Run();
  std::size_t anchors = 0;
  for (auto _ : aState) {
    anchors = 0;
    for (int number = 1; number <= run.PositionCount(); ++number)
      anchors += run.DesignPosition(number, std::nullopt).Anchors.size();
  }
  aState.counters["anchors"] = static_cast<double>(anchors);
}
BENCHMARK(EndToEnd)->Unit(benchmark::kMillisecond);

double DesignDirectly(const TDirectCase& aCase, const catalogue::TDuebelHandle& aAnchor) {
  const core::TLoads& loads = aCase.Position->Loads();
  core::TDuebelResult result;
  core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
  combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
  combination->SetLastkombinationsnummer(1);
  combination->Init(loads.FN_u.GetValueIn(TForceUnit::fu_lbf), loads.FV_uy.GetValueIn(TForceUnit::fu_lbf),
                    loads.FV_uz.GetValueIn(TForceUnit::fu_lbf),
                    loads.FM_ux.GetValueIn(TMomentUnit::mu_lbf_in),
                    loads.FM_uy.GetValueIn(TMomentUnit::mu_lbf_in),
                    loads.FM_uz.GetValueIn(TMomentUnit::mu_lbf_in), catalogue::TLoadKind::lkNone,
                    catalogue::TLoadType::ltNormal, 1, 1.0, false, 1.0, false, 1.0, false, 1.0, false);
  core::TCalcDuebelForces forcesAnchor;
  core::FillCalcAnchorForces(forcesAnchor, aAnchor.Get());
  if (!calc_forces::TCalcForces().Calc(aCase.Forces, forcesAnchor, result)) return -1;
  core::TCalcDuebelACI318_Mechanic anchor;
  core::FillCalcAnchorACI318Mechanic(anchor,
                                     static_cast<const catalogue::TDuebel_ACI318_Mechanical*>(aAnchor.Get()));
  calc_aci318::TCalcACI318_Mechanical_14().Calc(aCase.ACI318, anchor, result);
  return result.MaxAuslastung();
}

void Direct(benchmark::State& aState) {
  const auto cases = DirectCases();
  std::size_t anchors = 0;
  for (const auto& c : cases) anchors += c->Anchors.size();
  for (auto _ : aState)
    for (const auto& c : cases)
      for (const catalogue::TDuebelHandle& anchor : c->Anchors)
        benchmark::DoNotOptimize(DesignDirectly(*c, anchor));
  aState.counters["anchors"] = static_cast<double>(anchors);
}
BENCHMARK(Direct)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
