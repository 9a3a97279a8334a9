#include "core/app/checks/seismic_condition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_position.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_result.h"
#include "foundation/format_text.h"
#include "foundation/number_format.h"

namespace core {

namespace {

constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

constexpr std::int32_t cTextVerifiedReduced08 = 20012442;
constexpr std::int32_t cTextVerifiedIfYielding08 = 20012443;
constexpr std::int32_t cTextVerifiedIfOption11 = 20012444;
constexpr std::int32_t cTextVerifiedIfOption14 = 20012445;
constexpr std::int32_t cTextVerifiedIfShearOption11 = 20012564;
constexpr std::int32_t cTextVerifiedIfShearOption14 = 20012565;
constexpr std::int32_t cTextVerifiedIfBothOptions11 = 20012566;
constexpr std::int32_t cTextVerifiedIfBothOptions14 = 20012567;

// The proof classes live in the calculation library; the result document names them.
bool IsProofOfClass(const TCustomNachweis& aProof, std::initializer_list<std::string_view> aClasses) {
  for (const persistence::TClassInfo* c = persistence::InstanceOf(aProof).Class; c; c = c->Parent())
    for (const std::string_view name : aClasses)
      if (c->Name() == name) return true;
  return false;
}

bool IsSteelFailureShear(const TCustomNachweis& aProof) {
  return IsProofOfClass(aProof, {"TSteelFailureShear_ACI318", "TSteelFailureLeverArmShear_ACI318"});
}

// The utilisation of one combination's proofs with every design strength 0.4 times: each proof's
// utilisation grows by 1/0.4, and the interaction of D.7 is formed again from the grown β_N and β_V
// (the 20 % thresholds apply to the reduced strengths). NaN where a proof has no design strength.
double ReducedUtilisation(const TNachweisList& aProofs) {
  double result = 0;
  for (const auto& proof : aProofs) {
    if (!proof->FNachweisGefuehrt || proof->FNachweisType == TNachweisType::nwtInteraktion) continue;
    if (!(proof->FEta >= 0) || std::isinf(proof->FEta)) return cNaN;
    result = std::max(result, proof->FEta / cReducedStrengthFactor);
  }
  const double betaN = aProofs.betaN() / cReducedStrengthFactor;
  const double betaV = aProofs.betaV() / cReducedStrengthFactor;
  if (betaN > 20 && betaV > 20) result = std::max(result, (betaN + betaV) / 1.2);
  return result;
}

double ReducedUtilisation(const TDuebelResult& aResult) {
  double result = cNaN;
  for (const auto& combination : aResult.LastKombinationen()) {
    const TLastfallResult* loadCase = combination->LastfallResult();
    if (!loadCase || combination->LoadType() != catalogue::TLoadType::ltSeismic) continue;
    const double utilisation = ReducedUtilisation(loadCase->Nachweise());
    if (std::isnan(utilisation)) return cNaN;
    result = std::isnan(result) ? utilisation : std::max(result, utilisation);
  }
  return result;
}

// The catalogue anchor's, else (a result designed from documents) the calculation anchor's.
catalogue::TSteelDuctility SteelDuctilityOf(const TDuebelResult& aResult) {
  const auto* duebel = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(aResult.CustomDuebel());
  if (duebel && duebel->Current()) return duebel->SteelDuctility();
  const auto* calcAnchor = dynamic_cast<const TCustomCalcDuebelACI318*>(aResult.CalcAnchor());
  return calcAnchor && !duebel ? calcAnchor->SteelDuctility() : catalogue::TSteelDuctility::sdDuctile;
}

std::string PercentText(double aPercent) {
  return foundation::FormatNumber(aPercent, 2) + " %";
}

}  // namespace

bool IsSteelFailureTension(const TCustomNachweis& aProof) {
  return IsProofOfClass(aProof, {"TSteelFailureTension_ACI318"});
}

// ACI 318-08 asks ductile steel of the whole anchorage (D.3.3.4); 318-11 and 318-14 of the tension
// (their shear options all ask for the attachment or for Ω0, which the general warning names).
TSeismicCondition SeismicConditionOf(int aEdition, catalogue::TACI_SeismicCategory aCategory,
                                     const TDuebelResult& aResult) {
  TSeismicCondition condition;
  if (!catalogue::IsSeismicDesignCategory(aCategory) || aEdition < 0 || aEdition > 2) return condition;
  condition.FEdition = aEdition;
  const bool shearCounts = aEdition == 0;
  bool loaded = false;
  for (const auto& combination : aResult.LastKombinationen()) {
    const TLastfallResult* loadCase = combination->LastfallResult();
    if (!loadCase) continue;
    TCustomNachweis* tension = nullptr;
    TCustomNachweis* shear = nullptr;
    loadCase->Nachweise().betaN(tension);
    loadCase->Nachweise().betaV(shear);
    loaded = loaded || tension || (shearCounts && shear);
    condition.FConcreteTension = condition.FConcreteTension || (tension && !IsSteelFailureTension(*tension));
    condition.FConcreteShear =
        condition.FConcreteShear || (shearCounts && shear && !IsSteelFailureShear(*shear));
  }
  condition.FBrittleSteel = loaded && SteelDuctilityOf(aResult) == catalogue::TSteelDuctility::sdBrittle;
  // 318-11 and 318-14 ask one of their shear options of every design with shear whoever governs it (the
  // earthquake share that could waive them is not known apart from the load).
  condition.FShear = aEdition > 0 && aResult.LastKombinationen().HasShear();
  condition.FUtilisationAtReducedStrength = aEdition == 0 ? ReducedUtilisation(aResult) : cNaN;
  return condition;
}

TSeismicCondition SeismicConditionOf(const TAnchorPosition& aPosition, const TDuebelResult& aResult) {
  int edition = -1;
  if (aPosition.DesignMethod() == catalogue::TVerfahrenSelect::veACI318) {
    switch (aPosition.DesignMethodACI318()) {
      case TDesignMethodACI318Type::dmACI318_08:
        edition = 0;
        break;
      case TDesignMethodACI318Type::dmACI318_11:
        edition = 1;
        break;
      case TDesignMethodACI318Type::dmACI318_14:
        edition = 2;
        break;
      case TDesignMethodACI318Type::dmACI318_None:
        break;
    }
  }
  return SeismicConditionOf(edition, aPosition.Seismic().FCategoryACI, aResult);
}

std::string SeismicVerdictText(const TSeismicCondition& aCondition) {
  if (!aCondition.IsConditional()) return {};
  if (aCondition.FEdition == 1 || aCondition.FEdition == 2) {
    const bool edition11 = aCondition.FEdition == 1;
    const bool tension = aCondition.NoDuctileSteel();
    if (tension && aCondition.FShear)
      return GetLanguageText(edition11 ? cTextVerifiedIfBothOptions11 : cTextVerifiedIfBothOptions14);
    if (tension) return GetLanguageText(edition11 ? cTextVerifiedIfOption11 : cTextVerifiedIfOption14);
    return GetLanguageText(edition11 ? cTextVerifiedIfShearOption11 : cTextVerifiedIfShearOption14);
  }
  const double reduced = aCondition.FUtilisationAtReducedStrength;
  const std::string utilisation = std::isnan(reduced) ? std::string("\u221E") : PercentText(reduced);
  const bool holds = reduced >= 0 && reduced <= 100;
  return foundation::FormatOrAppend(
      GetLanguageText(holds ? cTextVerifiedReduced08 : cTextVerifiedIfYielding08),
      {foundation::FormatNumber(cReducedStrengthFactor, 1), utilisation});
}

}  // namespace core
