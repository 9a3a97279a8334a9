// A displacement proof for the tests: the system itself has no concrete one.
#pragma once

#include "core/calc/custom_calc_nachweise.h"

namespace core::test {

class TTestVerschiebung : public TCustomNachweisVerschiebungen {
 public:
  TPeriodType FPeriod = TPeriodType::ptShort;
  DV_CLASS(TTestVerschiebung, TCustomNachweisVerschiebungen, "NachweisTest")
  static void DvDescribe(persistence::TClassBuilder<TTestVerschiebung>& c) { c.Field(DV_FIELD(FPeriod)); }
  void Assign(const TCustomNachweis& aSource) override {
    TCustomNachweisVerschiebungen::Assign(aSource);
    if (const auto* source = dynamic_cast<const TTestVerschiebung*>(&aSource)) FPeriod = source->FPeriod;
  }

 protected:
  TPeriodType GetPeriodType() const override { return FPeriod; }
};

}  // namespace core::test
