// A calculator of one edition set up for the proof routines: parameters, a mechanical anchor, the two
// proof lists of one load combination, and anchor sets placed by hand, so a test calls one proof
// operation and reads the proofs it wrote.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/tests/grouping_test_fixture.h"
#include "core/calc/calc_result.h"

namespace calc_aci318::test {

// One anchor of a set: position, tension, shear components (Vy along x, Vz along y), and its
// distances and shears relative to an edge (used by edge sets).
struct TLoadedAnchor {
  double x = 0;
  double y = 0;
  double N = 0;
  double Vy = 0;
  double Vz = 0;
  double c = 0;         // AbstandRand
  double u = 0;         // AbstandP1
  double Vsenk = 0;     // VsenkRand
  double Vpar = 0;      // VparRand
  bool bearing = true;  // VollTragfaehig
};

inline void AddAnchors(core::TSchnittkraefte& aSet, std::initializer_list<TLoadedAnchor> aAnchors) {
  std::int32_t index = static_cast<std::int32_t>(aSet.Count()) + 1;
  for (const TLoadedAnchor& at : aAnchors) {
    auto* anchor = aSet.Emplace<core::TSchnittkraft>();
    anchor->Fx = at.x;
    anchor->Fy = at.y;
    anchor->FN = at.N;
    anchor->FVyiVy = at.Vy;
    anchor->FVziVz = at.Vz;
    anchor->FAbstandRand = at.c;
    anchor->FAbstandP1 = at.u;
    anchor->FVsenkRand = at.Vsenk;
    anchor->FVparRand = at.Vpar;
    anchor->FVollTragfaehig = at.bearing;
    anchor->FDuebelIndex = index++;
  }
}

inline std::unique_ptr<core::TSchnittkraefte> Loaded(std::initializer_list<TLoadedAnchor> aAnchors) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  AddAnchors(*set, aAnchors);
  return set;
}

// A force list of one default set and one edge set of the edge aEdgeIndex, both with aAnchors.
inline std::unique_ptr<core::TSchnittkraftList> EdgeForces(std::int32_t aEdgeIndex,
                                                           std::initializer_list<TLoadedAnchor> aAnchors) {
  auto list = std::make_unique<core::TSchnittkraftList>();
  auto* defaults = list->Emplace<core::TSchnittkraefte>();
  defaults->SKType().SetEdgeIndex(-1);
  AddAnchors(*defaults, aAnchors);
  auto* edge = list->Emplace<core::TSchnittkraefte>();
  edge->SKType().SetSKNachweisType(core::TSKNachweisType::skEdge);
  edge->SKType().SetEdgeIndex(aEdgeIndex);
  AddAnchors(*edge, aAnchors);
  return list;
}

// A calculator with its documents. Metric values unless the parameters say otherwise.
template <class Calculator, class Parameter>
struct TCalcBench {
  std::unique_ptr<Parameter> FParameter;
  core::TCalcDuebelACI318_Mechanic FAnchor;
  core::TDuebelResult FResult;
  core::TNachweisList FProofs;
  core::TNachweisList FEdgeProofs;
  Calculator FCalc;

  explicit TCalcBench(const TMemberSides& aSides = {}, double aThickness = 1000,
                      catalogue::TUnitSystem aUnitSystem = catalogue::TUnitSystem::usMetric)
      : FParameter(MakeParameter<Parameter>(aSides, aThickness, aUnitSystem)) {
    FParameter->FMaterial.FCompressiveStrength = {25.0, foundation::TStressUnit::su_N_mm2};
    FAnchor.SetIsPostInstalledAnchor(true);
  }

  // Hands the documents to the calculator (after the test set them up) with h_ef of the anchor.
  Calculator& Calc() {
    FCalc.TCustomCalcACI318::Calc(*FParameter, FAnchor, FResult);
    FCalc.FEinschraubtiefe = FAnchor.h_ef();
    FCalc.FCurNachweisList = &FProofs;
    FCalc.FCurrentBetonkantenList = &FEdgeProofs;
    return FCalc;
  }

  // The front-row edge proofs, in the order they were formed. After every edge's front rows the
  // calculator proves each row behind with the rows in front of it and each sheared anchor alone (of an
  // edge with more than one); aLater counts those proofs. Empty when the edge list holds fewer proofs.
  std::vector<const TCustomConcreteEdgeFailure_ACI318*> RowEdgeProofs(std::size_t aLater) const {
    return aLater < FEdgeProofs.Count() ? FrontEdgeProofs(FEdgeProofs.Count() - aLater)
                                        : std::vector<const TCustomConcreteEdgeFailure_ACI318*>{};
  }

  // The first aCount edge proofs: the front rows', formed first (empty where one is of another class).
  std::vector<const TCustomConcreteEdgeFailure_ACI318*> FrontEdgeProofs(std::size_t aCount) const {
    std::vector<const TCustomConcreteEdgeFailure_ACI318*> front;
    for (std::size_t i = 0; i < aCount && i < FEdgeProofs.Count(); ++i) {
      const auto* proof = dynamic_cast<const TCustomConcreteEdgeFailure_ACI318*>(FEdgeProofs[i]);
      if (proof == nullptr) return {};
      front.push_back(proof);
    }
    return front;
  }

  // The only proof of class C in the proof list; fails the test (null) when there is not exactly one.
  template <class C>
  C* Only() const {
    C* found = nullptr;
    for (const auto& proof : FProofs) {
      if (auto* p = dynamic_cast<C*>(proof.get())) {
        if (found != nullptr) return nullptr;
        found = p;
      }
    }
    return found;
  }
};

}  // namespace calc_aci318::test
