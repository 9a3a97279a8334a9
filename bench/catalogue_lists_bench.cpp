// The anchor-list queries run on every change of a position (filter chain) and the partner pairing
// runs over a whole loaded list; both must stay fast for catalogues of a few thousand anchors.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/duebel_america_list.h"
#include "catalogue/duebel_eu_list.h"
#include "test_support/anchor_builders.h"

namespace {

using namespace catalogue;

// Joins the prefix and the decimal number, so Name('G', 12) gives "G12".
std::string Name(char prefix, int number) {
  std::string name(1, prefix);
  name += std::to_string(number);
  return name;
}

// count ACI 318 anchors in groups of ten: mechanical and adhesive families, cracked/uncracked twins.
struct TAciCatalogue {
  // Groups alternate between the two families: anchors 0-9 go to G0 under Wedge, 10-19 to G1 under
  // Bonded, 20-29 to G2 under Wedge again.
  explicit TAciCatalogue(int count) {
    auto* wedge = cat.Familie("Wedge", false);
    auto* bonded = cat.Familie("Bonded", true);
    TGruppe* gruppe = nullptr;
    for (int i = 0; i < count; ++i) {
      // Index 0 already meets this condition, so gruppe is set before the first anchor uses it.
      if (i % 10 == 0) gruppe = cat.Gruppe(Name('G', i / 10), (i / 10) % 2 ? bonded : wedge, i / 10);
      TCustomDuebel_ACI318* d = nullptr;
      // The same parity test as for the group's family keeps the anchor class in step with it. The
      // name uses i / 2, so neighbours become twins with one name: 10 and 11 are both A5.
      if ((i / 10) % 2)
        d = cat.Aci<TDuebel_ACI318_Adhesive>(Name('A', i / 2), gruppe, i);
      else
        d = cat.Aci<TDuebel_ACI318_Mechanical>(Name('M', i / 2), gruppe, i);
      // Each twin gets exactly one of the two flags: the even index is cracked, the odd one
      // uncracked.
      d->SetAllowedInCrackedConcrete(i % 2 == 0);
      d->SetAllowedInUncrackedConcrete(i % 2 == 1);
      // Every third anchor is metric, so the fractional filter below has something to drop.
      d->SetDiameterType(i % 3 ? TAnchorDiameterType::adFractional : TAnchorDiameterType::adMetric);
      // Dividing by two first gives both twins the same material: 14 and 15 both yield 7 and take
      // A 615.
      d->SetMaterial((i / 2) % 7 ? TMaterialType::matCarbonSteel_ASTM_F_1554
                                 : TMaterialType::matCarbonSteel_ASTM_A_615);
      d->Metric()->Setd(8 + i % 5);
      list->Add(d);
    }
  }
  // Declared before the list, so it is destroyed after it and outlives the anchor pointers the
  // list was given.
  test_support::TAnchorCatalogue cat;
  std::shared_ptr<TDuebelAmericaList<TCustomDuebelAmerica>> list =
      std::make_shared<TDuebelAmericaList<TCustomDuebelAmerica>>();
};

void BM_AciFilterChain(benchmark::State& state) {
  TAciCatalogue catalogue(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The catalogue is built before the loop; only the queries, each working on the result of the
    // one before, are timed.
    auto list = catalogue.list->GetByNotSupervisorOnly()->GetDuebelByNotSupervisor()->GetByDiameterType(
        TAnchorDiameterType::adFractional);
    TDuebelAmericaList<TCustomDuebelAmerica> current;
    current.AddRange(list->GetByIsMechanical(true)->Items());
    auto adhesive = list->GetByIsAdhesive(true);
    current.AddRange(adhesive->GetByIsRebar(true)->Items());
    current.AddRange(adhesive->GetByIsThreadedRod(true)->Items());
    benchmark::DoNotOptimize(current.Count());
  }
  // Counts the anchors of the whole catalogue, not those left after filtering.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AciFilterChain)->Arg(1000)->Arg(5000);

void BM_AciUpdatePartnerDuebel(benchmark::State& state) {
  TAciCatalogue catalogue(static_cast<int>(state.range(0)));
  // The same list is paired again on each iteration, so later rounds start from anchors that have
  // already been through the pairing.
  for (auto _ : state) catalogue.list->UpdatePartnerDuebel();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AciUpdatePartnerDuebel)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
