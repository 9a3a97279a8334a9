#include "core/app/checks/local_plausibility_aci318.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/temperaturbereich.h"
#include "core/app/checks/seismic_condition.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/minimum_length.h"

namespace core {

using catalogue::TCustomDuebel_ACI318;
using catalogue::TDuebel_ACI318_Adhesive;
using catalogue::TDuebel_ACI318_Mechanical;
using catalogue::TDuebelBiegungType;

namespace {

bool IsMechanical(const TCustomDuebel_ACI318& aDuebel) {
  return dynamic_cast<const TDuebel_ACI318_Mechanical*>(&aDuebel) != nullptr;
}
bool IsAdhesive(const TCustomDuebel_ACI318& aDuebel) {
  return dynamic_cast<const TDuebel_ACI318_Adhesive*>(&aDuebel) != nullptr;
}

}  // namespace

TMinValues CalcCminSmin(const catalogue::TCustomAnchorData_ACI318& aData, double aHef) {
  TMinValues v;
  v.s1 = aData.Get_s_min(aHef);
  v.c1 = aData.Get_c_min(aHef);
  v.s2 = aData.Get_s_min2(aHef);
  v.c2 = aData.Get_c_min2(aHef);
  return v;
}

double ApprovedHef(const TCustomCalcDuebelACI318& aAnchor) {
  if (const auto* mechanical = dynamic_cast<const TCalcDuebelACI318_Mechanic*>(&aAnchor))
    return mechanical->h_ef();
  if (const auto* adhesive = dynamic_cast<const TCalcDuebelACI318_Adhesive*>(&aAnchor))
    return adhesive->h_ef_min();
  return 0;
}

double ApprovedHef(const TCustomDuebel_ACI318& aDuebel) {
  if (const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(&aDuebel))
    return mechanical->Current() ? mechanical->Current()->h_ef() : 0;
  if (const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(&aDuebel))
    return adhesive->Current() ? adhesive->Current()->h_ef_min() : 0;
  return 0;
}

const TCustomDuebel_ACI318* TCustomLocalPlausibilityACI318::Duebel() const {
  const auto* duebel = dynamic_cast<const TCustomDuebel_ACI318*>(DuebelResult()->CustomDuebel());
  return duebel && duebel->Current() ? duebel : nullptr;
}

double TCustomLocalPlausibilityACI318::GetAnchorDiameter() const {
  const TCustomDuebel_ACI318* duebel = DuebelResult() ? Duebel() : nullptr;
  if (!duebel && DuebelResult())
    if (const auto* calcAnchor = dynamic_cast<const TCustomCalcDuebelACI318*>(DuebelResult()->CalcAnchor()))
      return calcAnchor->d();
  if (!duebel || !(IsMechanical(*duebel) || IsAdhesive(*duebel))) return 0;
  return duebel->Current()->d();
}

foundation::TLengthUnit TCustomLocalPlausibilityACI318::AnchorUnit() const {
  return FParameter.FUnitSystem == catalogue::TUnitSystem::usMetric ? foundation::lu_mm : foundation::lu_in;
}

std::string TCustomLocalPlausibilityACI318::Length(double aValue) const {
  return Texts().LengthText(aValue, AnchorUnit(), true);
}

void TCustomLocalPlausibilityACI318::CheckEdgeAndSpacing(const TMinValues& aMin) {
  const TCalcParameterGeometry& geometry = FParameter.FGeometry;
  const double c = geometry.GetMinC();
  if (IsBelowMinimumLength(c, aMin.Minc(), FParameter.FUnitSystem)) {
    const std::vector<std::string> args{Length(c), Length(aMin.Minc())};
    Texts().Add(*List(), TPlausibilityMessage::pmAnchorCmin, args);
  }
  const double s = geometry.FAnchorGroup.GetMinS();
  if (IsBelowMinimumLength(s, aMin.Mins(), FParameter.FUnitSystem)) {
    const std::vector<std::string> args{Length(s), Length(aMin.Mins())};
    Texts().Add(*List(), TPlausibilityMessage::pmAnchorSmin, args);
  }
}

void TCustomLocalPlausibilityACI318::CheckThickness(double aHMin) {
  const double h = FParameter.FGeometry.FMember.FThickness;
  if (IsBelowMinimumLength(h, aHMin, FParameter.FUnitSystem)) {
    const std::vector<std::string> args{Length(h), Length(aHMin)};
    Texts().Add(*List(), TPlausibilityMessage::pmAnchorHmin, args);
  }
}

void TCustomLocalPlausibilityACI318::CheckInterpolation(const TMinValues& aMin) {
  // Between the two corners of the diagram the smallest edge distance falls on a straight line.
  const double ds = aMin.s1 - aMin.s2;
  const double k = std::abs(ds) <= 1e-16 ? 0.0 : (aMin.c1 - aMin.c2) / ds;
  const double b = aMin.c1 - k * aMin.s1;
  const TCalcParameterGeometry& geometry = FParameter.FGeometry;
  for (const auto& anchor : geometry.FAnchorGroup.FPoints) {
    const double s = geometry.FAnchorGroup.GetMinS(anchor.get());
    if (!std::isfinite(s)) continue;
    for (const auto& edge : geometry.FMember.FEdges) {
      if (IsBelowMinimumLength(geometry.GetMinC(*anchor, *edge), k * s + b, FParameter.FUnitSystem)) {
        Texts().Add(*List(), TPlausibilityMessage::pmAnchorCminSmin);
        return;
      }
    }
  }
}

void TCustomLocalPlausibilityACI318::CheckCalcAnchorBeforCalc(const TCustomCalcDuebelACI318& aAnchor) {
  // The document carries the formula of the minimum member thickness, not the catalogue's diagram of
  // minimum spacings and edge distances: those checks need the catalogue anchor.
  const TCalcParameterAnchorGroup& group = FParameter.FGeometry.FAnchorGroup;
  CheckThickness(
      aAnchor.Get_h_min(group.FIsUserEinbindetiefe ? group.FHefNutzerdefiniert : ApprovedHef(aAnchor)));
}

void TCustomLocalPlausibilityACI318::CheckBeforCalc(TDuebelResult& aDuebelResult) {
  TCustomLocalPlausibilities::CheckBeforCalc(aDuebelResult);
  const TCustomDuebel_ACI318* duebel = Duebel();
  if (!duebel) {
    if (const auto* calcAnchor = dynamic_cast<const TCustomCalcDuebelACI318*>(aDuebelResult.CalcAnchor()))
      CheckCalcAnchorBeforCalc(*calcAnchor);
    return;
  }
  const catalogue::TCustomAnchorData_ACI318& data = *duebel->Current();
  const TMinValues v = CalcCminSmin(data, ApprovedHef(*duebel));
  CheckEdgeAndSpacing(v);
  const TCalcParameterAnchorGroup& group = FParameter.FGeometry.FAnchorGroup;
  CheckThickness(
      data.Get_h_min(group.FIsUserEinbindetiefe ? group.FHefNutzerdefiniert : ApprovedHef(*duebel)));

  // Concrete strength within the tested range, in the anchor's stress unit.
  const bool metric = FParameter.FUnitSystem == catalogue::TUnitSystem::usMetric;
  const double fc = FParameter.FMaterial.FCompressiveStrength.GetValueIn(
      metric ? foundation::TStressUnit::su_N_mm2 : foundation::TStressUnit::su_psi);
  if (fc < data.f_c_min() - 0.1 || fc > data.f_c_max() + 0.1)
    Texts().Add(*List(), TPlausibilityMessage::pmConcreteCompressiveStrength_ACI);

  CheckApproval(*duebel);

  if (IsMechanical(*duebel) && FParameter.FProofs.FDoNotEvaluateConcreteTension)
    Texts().Add(*List(), TPlausibilityMessage::pmMechanical_NoBreakoutTension);
  CheckInterpolation(v);
  if (group.FDuebelBiegung == TDuebelBiegungType::dbtAbstandMitKlemmung && !IsAdhesive(*duebel))
    Texts().Add(*List(), TPlausibilityMessage::pmAnchorKlemmungNichtGeeignet);
  if (group.FDuebelBiegung == TDuebelBiegungType::dbtAbstandOhneKlemmung && !IsAdhesive(*duebel))
    Texts().Add(*List(), TPlausibilityMessage::pmAnchorAbstandsmontageNichtGeeignet);
}

void TCustomLocalPlausibilityACI318::CheckApproval(const TCustomDuebel_ACI318& aDuebel) {
  using catalogue::TACI_SeismicCategory;
  using catalogue::TAnchorInstallDirection;
  const TCalcParameterMaterial& material = FParameter.FMaterial;
  const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(&aDuebel);
  const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(&aDuebel);
  const catalogue::TTemperaturbereichACI318* range = nullptr;
  if (adhesive) {
    if (adhesive->GetConditionPhi(material.FInspection, material.FConcreteCondition) == 0 ||
        adhesive->GetConditionKappa(material.FInspection, material.FConcreteCondition) == 0)
      Texts().Add(*List(), TPlausibilityMessage::pmAnchorCondition);
    range = adhesive->Current()->Temperaturbereiche().GetTemperaturbereich(
        catalogue::TKurzzeitTemperatur(FParameter.FShortTimeTemperature),
        catalogue::TLangzeitTemperatur(FParameter.FLongTimeTemperature));
    if (range) {
      const double tau = material.FCracked
                             ? range->GetTau_Rk_cr(material.FInspection, material.FConcreteCondition)
                             : range->GetTau_Rk_ucr(material.FInspection, material.FConcreteCondition);
      if (tau == 0) Texts().Add(*List(), TPlausibilityMessage::pmAnchorCondition);
    } else {
      // The approval's rows beside the refusal, in the record's unit the temperatures were asked in.
      const bool metric = FParameter.FUnitSystem == catalogue::TUnitSystem::usMetric;
      const std::vector<std::string> args{
          Texts().TemperatureRangesText(adhesive->Current()->Temperaturbereiche(), metric ? "°C" : "°F")};
      Texts().Add(*List(), TPlausibilityMessage::pmAnchorTemperature, args);
    }
  }

  const TACI_SeismicCategory category = FParameter.FLoads.FACI_SeismicCategory;
  const catalogue::TACI_SeismicCategories& allowed = aDuebel.AllowedSeismicCategories();
  const bool allowsSeismic = catalogue::HoldsCategoryOfSeismicDesign(allowed, true);
  const bool allowsLow = catalogue::HoldsCategoryOfSeismicDesign(allowed, false);
  if (catalogue::IsSeismicDesignCategory(category) ? !allowsSeismic : !allowsLow)
    Texts().Add(*List(), TPlausibilityMessage::pmSeismicCategory);

  bool directionAllowed = false;
  switch (material.FInstallDirection) {
    case TAnchorInstallDirection::aid_Down:
      directionAllowed = true;
      break;
    case TAnchorInstallDirection::aid_Horizontal:
      directionAllowed = mechanical ? mechanical->AllowedInWall() : (range && range->AllowedInWall());
      break;
    case TAnchorInstallDirection::aid_Overhead:
      directionAllowed = mechanical ? mechanical->AllowedOverhead() : (range && range->AllowedOverhead());
      break;
    default:
      break;
  }
  if (!directionAllowed) Texts().Add(*List(), TPlausibilityMessage::pmAnchorInstallDirection);

  if (catalogue::IsSeismicDesignCategory(category) && adhesive && !material.FCracked)
    Texts().Add(*List(), TPlausibilityMessage::pmSeismicConcreteCondition);
  if (catalogue::IsSeismicDesignCategory(category) && allowsSeismic && mechanical &&
      mechanical->Current()->V_eq() == 0 && DuebelResult()->LastKombinationen().HasShear())
    Texts().Add(*List(), TPlausibilityMessage::pmSeismicNoShear);
  if (material.FCracked ? !aDuebel.AllowedInCrackedConcrete() : !aDuebel.AllowedInUncrackedConcrete())
    Texts().Add(*List(), TPlausibilityMessage::pmConcreteCondition);
  if (range && material.FInspection == catalogue::TACI_Inspection::inPeriodic &&
      ((material.FInstallDirection == TAnchorInstallDirection::aid_Horizontal &&
        range->ContinousInspectionRequiredForInWallInstallation()) ||
       (material.FInstallDirection == TAnchorInstallDirection::aid_Overhead &&
        range->ContinousInspectionRequiredForOverheadInstallation())))
    Texts().Add(*List(), TPlausibilityMessage::pmContinousInspectionRequired_ACI);
}

void TCustomLocalPlausibilityACI318::CheckEmbedmentRange(const TCustomDuebel_ACI318& aDuebel) {
  const foundation::TLengthUnit unit = AnchorUnit();
  const double hef = DuebelResult()->fHefNutzerdefiniert.GetValueIn(unit);
  double lower = 0;
  double upper = 0;
  if (const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(&aDuebel)) {
    lower = upper = mechanical->Current()->h_ef();
  } else if (const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(&aDuebel)) {
    lower = adhesive->Current()->h_ef_min();
    upper = adhesive->Current()->h_ef_max();
  } else {
    return;
  }
  if (IsBelowMinimumLength(hef, lower, FParameter.FUnitSystem)) {
    const std::vector<std::string> args{Length(hef), Length(lower)};
    Texts().Add(*List(), TPlausibilityMessage::pmHefKleinerZulassung, args,
                {TPlausibilityValue::Length(hef, unit), TPlausibilityValue::Length(lower, unit)});
  }
  if (IsBelowMinimumLength(upper, hef, FParameter.FUnitSystem)) {
    const std::vector<std::string> args{Length(hef), Length(upper)};
    Texts().Add(*List(), TPlausibilityMessage::pmHefGroesserZulassung, args,
                {TPlausibilityValue::Length(hef, unit), TPlausibilityValue::Length(upper, unit)});
  }
}

// The program applies the seismic factor 0.75 and nothing else of the code's seismic provisions: what
// the engineer must still show is said for every design in category C to F (the shear options of 318-11
// and 318-14 only where the design has shear), and where the proofs show that the steel of a ductile
// element does not govern, that option is struck for the anchor (SeismicConditionOf).
// Which strengths of a 318-11 or 318-14 design carry the seismic factor, as the calculation library
// takes them from the parameters' options: the concrete failure modes in tension unless no seismic
// tension option applies, those in shear under the shear design of the earlier editions (the one the
// program's own positions ask for). 318-08 takes both whatever the parameters hold, and says so itself.
std::string TCustomLocalPlausibilityACI318::SeismicFactorClause(const std::string& aFactor) const {
  using M = TPlausibilityMessage;
  const bool tension = FParameter.FLoads.SeismicTensionType() != catalogue::TACI_SeismicTensionType::stNone;
  const bool shear = FParameter.FLoads.SeismicShearType() == catalogue::TACI_SeismicShearType::ssLegacy;
  const M clause = tension && shear ? M::pmSeismicFactorConcrete
                   : tension        ? M::pmSeismicFactorConcreteTension
                   : shear          ? M::pmSeismicFactorConcreteShear
                                    : M::pmSeismicFactorNone;
  return Texts().MessageText(clause, std::vector<std::string>{aFactor});
}

void TCustomLocalPlausibilityACI318::CheckSeismicAssumptions(const TDuebelResult& aDuebelResult) {
  const catalogue::TACI_SeismicCategory category = FParameter.FLoads.FACI_SeismicCategory;
  if (!catalogue::IsSeismicDesignCategory(category)) return;
  const int edition = EditionIndex(FParameter);
  if (edition < 0) return;
  using M = TPlausibilityMessage;
  static constexpr M cAssumption[] = {M::pmSeismicAssumption_ACI318_08, M::pmSeismicAssumption_ACI318_11,
                                      M::pmSeismicAssumption_ACI318_14};
  static constexpr M cShear[] = {M::pmSeismicAssumption_ACI318_08, M::pmSeismicAssumptionShear_ACI318_11,
                                 M::pmSeismicAssumptionShear_ACI318_14};
  static constexpr M cNoDuctileSteel[] = {M::pmSeismicNoDuctileSteel_ACI318_08,
                                          M::pmSeismicNoDuctileSteel_ACI318_11,
                                          M::pmSeismicNoDuctileSteel_ACI318_14};
  const auto index = static_cast<std::size_t>(edition);
  const bool shearParagraph = edition > 0 && aDuebelResult.LastKombinationen().HasShear();
  // The window's box writes C for its choice "C, D, E or F": the note names what the engineer chose.
  const std::string letter =
      category == catalogue::TACI_SeismicCategory::scC
          ? Texts().MessageText(M::pmSeismicCategoryCDEF)
          : std::string(1, "ABCDEF"[static_cast<std::size_t>(catalogue::Ordinal(category))]);
  // The code's factors go through the program's number format, so that a note writes them with the
  // decimal separator the report's tables use.
  const std::string seismicFactor = Texts().NumberText(cSeismicFactor, 2);
  const std::string reducedFactor = Texts().NumberText(cReducedStrengthFactor, 1);
  const std::string shear = shearParagraph ? " " + Texts().MessageText(cShear[index]) : std::string();
  const std::vector<std::string> args =
      edition == 0 ? std::vector<std::string>{letter, seismicFactor, reducedFactor, shear}
                   : std::vector<std::string>{letter, SeismicFactorClause(seismicFactor), shear};
  Texts().Add(*List(), cAssumption[index], args);

  const TSeismicCondition condition = SeismicConditionOf(edition, category, aDuebelResult);
  std::string reasons;
  const auto add = [&](M aReason) {
    reasons += (reasons.empty() ? "" : "; ") + Texts().MessageText(aReason);
  };
  if (condition.FConcreteTension) add(M::pmSeismicReasonConcreteTension);
  if (condition.FConcreteShear) add(M::pmSeismicReasonConcreteShear);
  if (condition.FBrittleSteel) add(M::pmSeismicReasonBrittleSteel);
  if (reasons.empty()) return;
  const std::string reasonArgs[] = {reasons, reducedFactor};
  Texts().Add(*List(), cNoDuctileSteel[index], reasonArgs);
}

void TCustomLocalPlausibilityACI318::CheckAfterCalc(TDuebelResult& aDuebelResult) {
  TCustomLocalPlausibilities::CheckAfterCalc(aDuebelResult);
  CheckSeismicAssumptions(aDuebelResult);
  const TCustomDuebel_ACI318* duebel = Duebel();
  if (!duebel) return;
  const catalogue::TCustomAnchorData_ACI318& data = *duebel->Current();
  const double hef = aDuebelResult.FHefOptimiert.GetValueIn(AnchorUnit());
  CheckThickness(data.Get_h_min(hef));
  const TMinValues v = CalcCminSmin(data, hef);
  CheckEdgeAndSpacing(v);
  CheckInterpolation(v);
  CheckEmbedmentRange(*duebel);

  // Design option A for seismic tension holds only where steel failure governs the tension.
  if (catalogue::IsSeismicDesignCategory(FParameter.FLoads.FACI_SeismicCategory) &&
      FParameter.FLoads.FSeismicTensionType == catalogue::TACI_SeismicTensionType::sta) {
    if (const TLastKombination* governing = aDuebelResult.LastKombinationMax()) {
      const TLastfallResult* loadCase = governing->LastfallResult();
      TCustomNachweis* proof = nullptr;
      if (loadCase) loadCase->Nachweise().betaN(proof);
      if (!proof || !IsSteelFailureTension(*proof))
        Texts().Add(*List(), TPlausibilityMessage::pmSeismicTensionTypeA);
    }
  }
}

}  // namespace core
