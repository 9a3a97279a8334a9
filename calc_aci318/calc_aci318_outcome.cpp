// Finishing a proof: utilisation, failure without a design strength, the governing copy.
#include "calc_aci318/calc_aci318_outcome.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calc_aci318 {

std::string MissingCapacityMessage(const std::string& aShortName) {
  return "The design strength of " + aShortName +
         " is zero or undefined (a value of the anchor data is missing): the proof fails.";
}

TProofOutcome FinishProof(core::TCustomNachweis& aProof, double aDemand, double aCapacity,
                          std::vector<std::string>* aMessages) {
  const TProofOutcome outcome = Utilisation(aDemand, aCapacity, cDemandTolerance);
  aProof.SetCapacity(aCapacity);
  aProof.Seteta(outcome.FEta);
  aProof.SetNachweisGefuehrt(outcome.FPerformed);
  if (outcome.FMissingCapacity && aMessages) aMessages->push_back(MissingCapacityMessage(aProof.ShortName()));
  if (outcome.FUndefined && aMessages) aMessages->push_back(UndefinedUtilisationMessage(aProof.ShortName()));
  return outcome;
}

std::string UndefinedUtilisationMessage(const std::string& aShortName) {
  return "The utilisation of " + aShortName +
         " is too large or undefined to be a number (a demand or a value of the documents out of range): "
         "the proof fails.";
}

void AddMissingCapacityMessages(const core::TNachweisList& aProofs,
                                core::TDuebelPlausibilityList& aMessages) {
  for (const auto& proof : aProofs) {
    // A utilisation that is not a number compares with nothing; as +infinity it governs and fails.
    if (std::isnan(proof->eta())) {
      proof->Seteta(std::numeric_limits<double>::infinity());
      proof->SetNachweisGefuehrt(true);
    }
    // An interaction has no strength of its own: it is unbounded only through the proofs it combines,
    // which say so themselves.
    if (dynamic_cast<const core::TCustomNachweisInteraktion*>(proof.get()) != nullptr) continue;
    if (!proof->NachweisGefuehrt() || !std::isinf(proof->eta())) continue;
    const std::string message = proof->Capacity() > 0 ? UndefinedUtilisationMessage(proof->ShortName())
                                                      : MissingCapacityMessage(proof->ShortName());
    aMessages.AddWarning(message, core::TDuebelPlausibilityType::ptNone);
  }
}

void AppendGoverningCopy(const std::vector<core::TCustomNachweis*>& aProofs, core::TNachweisList& aTarget) {
  if (aProofs.empty()) return;
  std::vector<core::TCustomNachweis*> sorted = aProofs;
  const core::TNachweisComparer comparer;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const core::TCustomNachweis* a, const core::TCustomNachweis* b) {
                     return comparer.Compare(a, b) < 0;
                   });
  aTarget.Add(sorted.back()->Clone());
}

}  // namespace calc_aci318
