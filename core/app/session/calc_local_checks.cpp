/*
 * Adapts the static and per-instance plausibility checks of the design methods to the one
 * interface a calculation run calls. A factory picks the adapter by edition or design method and
 * moves the wording texts into it. The run then calls it before the forces, after them and after
 * the proofs, and the findings go into the anchor result or list passed in. The adapters hold
 * nothing but those constant texts, so one instance serves all anchors of a run.
 */
#include "core/app/session/calc_local_checks.h"

#include <utility>

#include "core/app/checks/local_plausibility_aci318.h"
#include "core/app/checks/local_plausibility_tr029.h"
#include "core/app/model/anchor_position.h"

namespace core {
namespace {

// Checks is used only through static calls, so an edition fits here if it offers the same three
// functions; no instance of it is made.
template <class Checks>
class TCalcLocalChecksACI318 : public ICalcLocalChecks {
 public:
  explicit TCalcLocalChecksACI318(TPlausibilityTexts aTexts) : FTexts(std::move(aTexts)) {}
  void CheckBeforCalc(const TCustomCalcParameterACI318& aParameter, TDuebelResult& aResult) const override {
    Checks::CheckBeforCalc(aParameter, FTexts, aResult);
  }
  // Called even when the forces library refused, since TCalcThread then looks for an error entry
  // in this list. A changed severity, type or text makes an ACI 318 run write the result document
  // again.
  void DoCheckAfterCalcForces(TDuebelPlausibilityList& aList) const override {
    Checks::DoCheckAfterCalcForces(aList, FTexts);
  }
  void CheckAfterCalc(const TCustomCalcParameterACI318& aParameter, TDuebelResult& aResult) const override {
    Checks::CheckAfterCalc(aParameter, FTexts, aResult);
  }

 private:
  const TPlausibilityTexts FTexts;
};

// The checks of the European method: one instance per check, as they keep the anchor result they look
// at. The ACI 318 calls find nothing to check.
class TCalcLocalChecksTR029 : public ICalcLocalChecks {
 public:
  explicit TCalcLocalChecksTR029(TPlausibilityTexts aTexts) : FTexts(std::move(aTexts)) {}
  void CheckBeforCalc(const TCustomCalcParameterACI318&, TDuebelResult&) const override {}
  void DoCheckAfterCalcForces(TDuebelPlausibilityList& aList) const override {
    TTR029LocalPlausibilities::DoCheckAfterCalcForces(aList, FTexts);
  }
  void CheckAfterCalc(const TCustomCalcParameterACI318&, TDuebelResult&) const override {}
  void CheckBeforCalcTR029(const TCalcParameterTR029& aParameter, TDuebelResult& aResult) const override {
    // A fresh instance per call matters: the run changes the drilling kind in aParameter between
    // anchors.
    TTR029LocalPlausibilities(aParameter, FTexts).CheckBeforCalc(aResult);
  }
  void CheckAfterCalcTR029(const TCalcParameterTR029& aParameter, TDuebelResult& aResult) const override {
    TTR029LocalPlausibilities(aParameter, FTexts).CheckAfterCalc(aResult);
  }

 private:
  const TPlausibilityTexts FTexts;
};

}  // namespace

std::shared_ptr<const ICalcLocalChecks> MakeCalcLocalChecks(TDesignMethodACI318Type aEdition,
                                                            TPlausibilityTexts aTexts) {
  switch (aEdition) {
    case TDesignMethodACI318Type::dmACI318_08:
      return std::make_shared<const TCalcLocalChecksACI318<TLocalPlausibilityACI318_08>>(std::move(aTexts));
    case TDesignMethodACI318Type::dmACI318_11:
      return std::make_shared<const TCalcLocalChecksACI318<TLocalPlausibilityACI318_11>>(std::move(aTexts));
    case TDesignMethodACI318Type::dmACI318_14:
      return std::make_shared<const TCalcLocalChecksACI318<TLocalPlausibilityACI318_14>>(std::move(aTexts));
    // With null, TCalcThread skips the checks.
    default:
      return nullptr;
  }
}

std::shared_ptr<const ICalcLocalChecks> CaptureCalcLocalChecks(TDesignMethodACI318Type aEdition) {
  return MakeCalcLocalChecks(aEdition, TPlausibilityTexts::Capture());
}

std::shared_ptr<const ICalcLocalChecks> MakeCalcLocalChecksTR029(TPlausibilityTexts aTexts) {
  return std::make_shared<const TCalcLocalChecksTR029>(std::move(aTexts));
}

std::shared_ptr<const ICalcLocalChecks> CaptureCalcLocalChecks(const TAnchorPosition& aPosition) {
  switch (aPosition.DesignMethod()) {
    case catalogue::TVerfahrenSelect::veACI318:
      // Can still be null: veACI318 with dmACI318_11 gives the 11 checks, with dmACI318_None
      // nothing.
      return CaptureCalcLocalChecks(aPosition.DesignMethodACI318());
    case catalogue::TVerfahrenSelect::veTR029:
      return MakeCalcLocalChecksTR029(TPlausibilityTexts::Capture());
    default:
      return nullptr;
  }
}

}  // namespace core
