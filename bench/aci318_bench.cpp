// One candidate anchor checked as the calculation thread checks it: the built Dovetta.ACI318.so loaded
// with dlopen, the parameter, anchor and result documents handed to a C entry as text and the new result
// document read back. Two positions, 3 ultimate-limit-state combinations each (metric, 318-11, cracked
// f'c = 25 N/mm², member 400 mm thick with one edge 100 mm below the group):
//   - 4 mechanical anchors on a 150 mm square: tension, shear towards the edge, both;
//   - 4 adhesive anchors on the same square with the embedment depth searched in 1 mm steps from 60 mm;
//   - the adhesive anchors in a member 10.1 m thick under a tension their steel never holds, so that the
//     search takes all its 10,000 steps (60 to 10060 mm), with the catalogue's k_cp and with it padded by
//     terms of 0 to the longest text a document may hold (1000 bytes): each text is compiled once, so the
//     long one costs about what the short one does (parsed at every depth, 8 KB took 49 s).
// The documents are written once, outside the loop; each iteration calls the entry and reads the answer.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "calc_aci318/library/aci318_entries.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_result.h"

namespace {

using TFreeText = void (*)(char*);

class TLoadedLibrary {
 public:
  TLoadedLibrary() : FHandle(dlopen(DOVETTA_ACI318_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~TLoadedLibrary() {
    if (FHandle != nullptr) dlclose(FHandle);
  }
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;
  template <class Function>
  Function Find(const char* aName) const {
    return FHandle == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(FHandle, aName));
  }

 private:
  void* FHandle;
};

struct TDocuments {
  std::string Parameters;
  std::string Anchor;
  std::string Result;
};

constexpr int cAnchors = 4;
const double cAt[cAnchors][2] = {{0, 0}, {150, 0}, {150, 150}, {0, 150}};

std::string ParameterDocument(double aThickness = 400) {
  core::TCalcParameterACI318_11 parameters;
  parameters.FUnitSystem = catalogue::TUnitSystem::usMetric;
  core::TCalcParameterMember& member = parameters.FGeometry.FMember;
  member.FThickness = aThickness;
  member.FPoints.NewPoint(-2000, -100);
  member.FPoints.NewPoint(2000, -100);
  member.FPoints.NewPoint(2000, 2000);
  member.FPoints.NewPoint(-2000, 2000);
  member.FEdges.New(0, 1, false);  // the edge 100 mm below the group
  member.FEdges.New(1, 2, true);
  member.FEdges.New(2, 3, true);
  member.FEdges.New(3, 0, true);
  for (const auto& at : cAt) parameters.FGeometry.FAnchorGroup.FPoints.NewPoint(at[0], at[1]);
  parameters.FMaterial.FCracked = true;
  parameters.FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
  parameters.FLoads.FSustainedLoad = true;
  return parameters.ToJson();
}

void FillAnchorData(core::TCustomCalcDuebelACI318& aAnchor) {
  aAnchor.Fd = 12;
  aAnchor.Fd_bit = 14;
  aAnchor.Fk_cr = 7;
  aAnchor.Fk_ucr = 10;
  aAnchor.FN_sa = 60;
  aAnchor.FV_sa = 35;
  aAnchor.Fk_cp = "if(hef<63,5;1;2)";
  aAnchor.Fh_min = "hef+30";
  aAnchor.FIsPostInstalledAnchor = true;
}

std::string MechanicalAnchorDocument() {
  core::TCalcDuebelACI318_Mechanic anchor;
  FillAnchorData(anchor);
  anchor.Fh_ef = 100;
  anchor.FN_p_cr = 20;
  anchor.FN_p_uncr = 30;
  anchor.Fn_cr = 0.5;
  anchor.Fn_uncr = 0.5;
  anchor.Fccr = 200;
  return core::CalcDocumentToJson(anchor);
}

std::string AdhesiveAnchorDocument(double aHefMax = 240, const std::string& aKcpPadding = "") {
  core::TCalcDuebelACI318_Adhesive anchor;
  FillAnchorData(anchor);
  anchor.Fk_cp += aKcpPadding;
  anchor.Fh_ef_min = 60;
  anchor.Fh_ef_max = aHefMax;
  anchor.FTau_cr = 7;
  anchor.FTau_uncr = 12;
  anchor.Fk_phi_bondstrength = 1;
  anchor.Fk_sust = 1;
  anchor.FConditionPhi = 0.65;
  return core::CalcDocumentToJson(anchor);
}

// One anchor's forces: tension N (of which half sustained) and shear V towards the edge.
void AddAnchors(core::TSchnittkraefte& aSet, double aN, double aV) {
  for (int i = 0; i < cAnchors; ++i) {
    auto* anchor = aSet.Emplace<core::TSchnittkraft>();
    anchor->Fx = cAt[i][0];
    anchor->Fy = cAt[i][1];
    anchor->FN = aN;
    anchor->FN_sus = aN / 2;
    anchor->FVziVz = -aV;
    anchor->FVsenkRand = aV;
    anchor->FAbstandRand = 100 + cAt[i][1];
    anchor->FAbstandP1 = 2000 + cAt[i][0];
    anchor->FVollTragfaehig = true;
    anchor->FDuebelIndex = i + 1;
  }
}

// Three combinations of kN per anchor: tension only, shear only, tension with shear.
std::string ResultDocument(std::initializer_list<std::pair<double, double>> aLoads = {
                               {8.0, 0.0}, {0.0, 3.0}, {6.0, 2.0}}) {
  core::TDuebelResult result;
  for (const auto& [n, v] : aLoads) {
    core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
    combination->FGrenzZustand = catalogue::TGrenzZustandType::gzTragfaehigkeit;
    core::TSchnittkraftList& list = combination->LastfallResultList()[0]->SchnittkraftList();
    auto* defaults = list.Emplace<core::TSchnittkraefte>();
    defaults->SKType().SetEdgeIndex(-1);
    AddAnchors(*defaults, n, v);
    auto* edge = list.Emplace<core::TSchnittkraefte>();
    edge->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
    edge->SKType().SetEdgeIndex(0);
    AddAnchors(*edge, n, v);
  }
  return result.ToJson();
}

void RunEntry(benchmark::State& aState, const char* aEntry, const TDocuments& aDocuments) {
  static const TLoadedLibrary library;
  const auto entry = library.Find<TCalcACI318Entry>(aEntry);
  const auto freeText = library.Find<TFreeText>("CalcACI318_FreeText");
  if (entry == nullptr || freeText == nullptr) {
    aState.SkipWithError("the library or its entry was not found");
    return;
  }
  double governingEta = 0;
  double hef = 0;
  for (auto _ : aState) {
    char* newResult = nullptr;
    char* message = nullptr;
    int hasError = 0;
    const int answer = entry(aDocuments.Parameters.c_str(), aDocuments.Anchor.c_str(),
                             aDocuments.Result.c_str(), &newResult, &hasError, &message);
    core::TDuebelResult back;
    const bool read = answer == 0 && newResult != nullptr && back.FromJson(newResult);
    freeText(newResult);
    freeText(message);
    if (!read) {
      aState.SkipWithError("the entry did not calculate");
      return;
    }
    const core::TLastKombination* governing = back.LastKombinationMax();
    governingEta = governing == nullptr ? -1 : governing->LastfallResult()->Nachweise().MaxEta();
    hef = back.HefOptimiert().FValue;
    benchmark::DoNotOptimize(governingEta);
  }
  // Seconds per anchor of the position: the figure the calculation thread multiplies by its candidates.
  aState.counters["per_anchor"] = benchmark::Counter(
      cAnchors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  aState.SetLabel("h_ef " + std::to_string(hef) + " mm, governing eta " + std::to_string(governingEta) +
                  " %");
}

void BM_MechanicalFourAnchors(benchmark::State& aState) {
  const TDocuments documents{ParameterDocument(), MechanicalAnchorDocument(), ResultDocument()};
  RunEntry(aState, "CalcACI318_11_Mech", documents);
}
BENCHMARK(BM_MechanicalFourAnchors)->Unit(benchmark::kMicrosecond);

void BM_AdhesiveFourAnchorsWithDepthSearch(benchmark::State& aState) {
  const TDocuments documents{ParameterDocument(), AdhesiveAnchorDocument(), ResultDocument()};
  RunEntry(aState, "CalcACI318_11_Chem", documents);
}
BENCHMARK(BM_AdhesiveFourAnchorsWithDepthSearch)->Unit(benchmark::kMillisecond);

// Terms of 0 in brackets of 100 (the parser's tree stays shallow), up to aBytes more text.
std::string ZeroTerms(std::size_t aBytes) {
  std::string group = "+(0";
  for (int i = 0; i < 100; ++i) group += "+0*hef";
  group += ")";
  std::string terms;
  while (terms.size() + group.size() <= aBytes) terms += group;
  return terms;
}

// 80 kN per anchor on N_sa = 60 kN and a shear of 2 kN (the pry-out asks k_cp): fails at every depth.
void BM_AdhesiveFailingSearchOfTenThousandSteps(benchmark::State& aState) {
  const std::string padding =
      aState.range(0) == 0 ? "" : ZeroTerms(1000 - std::string("if(hef<63,5;1;2)").size());
  const TDocuments documents{ParameterDocument(10100), AdhesiveAnchorDocument(10060, padding),
                             ResultDocument({{80.0, 2.0}})};
  RunEntry(aState, "CalcACI318_11_Chem", documents);
}
BENCHMARK(BM_AdhesiveFailingSearchOfTenThousandSteps)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
