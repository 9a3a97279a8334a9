// Small builders for the anchor-result tests: proofs of a given utilisation, combinations holding them
// and calculated anchor results.
#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>

#include "core/calc/calc_result.h"

namespace calc_result_test {

using namespace core;

constexpr double cNaN = NAN;

// A displacement proof of a fixed period, as the libraries could write one.
class TTestVerschiebung : public TCustomNachweisVerschiebungen {
 public:
  TPeriodType FPeriod = TPeriodType::ptShort;
  DV_CLASS(TTestVerschiebung, TCustomNachweisVerschiebungen, "CalcResultTest")
  static void DvDescribe(persistence::TClassBuilder<TTestVerschiebung>& c) { c.Field(DV_FIELD(FPeriod)); }

 protected:
  TPeriodType GetPeriodType() const override { return FPeriod; }
};

// A proof of that eta (performed unless told otherwise), appended to aList.
inline TCustomNachweis* AddProof(TNachweisList& aList, double aEta, bool aPerformed = true,
                                 TNachweisType aType = TNachweisType::nwtTension) {
  TCustomNachweis* proof = aList.AddNew<TCustomNachweis>();
  proof->FEta = aEta;
  proof->FNachweisGefuehrt = aPerformed;
  proof->FNachweisType = aType;
  return proof;
}

// A new combination whose one load-case result holds performed proofs of these etas.
inline TLastKombination* AddKombination(TLastKombinationList& aList, std::initializer_list<double> aEtas,
                                        catalogue::TLoadType aLoadType = catalogue::TLoadType::ltNormal) {
  TLastKombination* kombination = aList.NewLastkombination();
  kombination->FLoadType = aLoadType;
  for (double eta : aEtas) AddProof(kombination->FLastfallResultList[0]->FNachweise, eta);
  return kombination;
}

// An anchor result with one combination of these proof etas, calculated unless told otherwise.
inline TDuebelResult* AddAnchor(TDuebelResultList& aList, std::initializer_list<double> aEtas,
                                TDuebelCalcState aState = TDuebelCalcState::dcsCalculated) {
  TDuebelResult* result = aList.Emplace();
  AddKombination(result->FLastkombinationen, aEtas);
  result->FCalcState = aState;
  return result;
}

}  // namespace calc_result_test
