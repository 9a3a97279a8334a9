#include "core/app/checks/local_plausibility.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue/duebel.h"
#include "core/calc/calc_duebel.h"

namespace core {

using catalogue::TDuebelBiegungType;
using catalogue::TMontageArt;
using catalogue::TMontageArten;

namespace {

constexpr double cZero = 1e-12;

TMontageArten OfferedInstallation(const TDuebelResult& aResult) {
  if (aResult.CalcAnchor()) return aResult.CalcAnchor()->Montagearten();
  if (aResult.CustomDuebel()) return aResult.CustomDuebel()->Montagearten();
  return {};
}

}  // namespace

void TCustomLocalPlausibilities::Take(TDuebelResult& aDuebelResult) {
  FDuebelResult = &aDuebelResult;
  FList = &aDuebelResult.FPlausibilityList;
}

void TCustomLocalPlausibilities::CheckBeforCalc(TDuebelResult& aDuebelResult) {
  Take(aDuebelResult);
  CheckInstallationType();
  CheckStandOffInstallation();
  CheckPlateEdgeDistances();
}

void TCustomLocalPlausibilities::CheckAfterCalc(TDuebelResult& aDuebelResult) {
  Take(aDuebelResult);
}

void TCustomLocalPlausibilities::CheckInstallationType() {
  const TMontageArten offered = OfferedInstallation(*FDuebelResult);
  const TMontageArt wanted = FCalcParameter->FInstallationType;
  const bool either = offered.Contains(TMontageArt::maAuto);
  if (wanted == TMontageArt::maDurchsteck && !offered.Contains(TMontageArt::maDurchsteck) && !either)
    FTexts->Add(*FList, TPlausibilityMessage::pmAnchorMontageartDurchsteck);
  if (wanted == TMontageArt::maVorsteck && !offered.Contains(TMontageArt::maVorsteck) && !either)
    FTexts->Add(*FList, TPlausibilityMessage::pmAnchorMontageartVorsteck);
}

void TCustomLocalPlausibilities::CheckStandOffInstallation() {
  const TDuebelBiegungType bending = FCalcParameter->FGeometry.FAnchorGroup.FDuebelBiegung;
  if (bending != TDuebelBiegungType::dbtAbstandOhneKlemmung &&
      bending != TDuebelBiegungType::dbtAbstandMitKlemmung)
    return;
  const TCustomCalcAnchor* calcAnchor = FDuebelResult->CalcAnchor();
  const catalogue::TCustomDuebel* duebel = FDuebelResult->CustomDuebel();
  const bool calcPrePositioned = !calcAnchor || calcAnchor->Montagearten().Contains(TMontageArt::maVorsteck);
  const bool cataloguePrePositioned = !duebel || duebel->Montagearten().Contains(TMontageArt::maVorsteck);
  const bool throughFixing = FCalcParameter->FInstallationType == TMontageArt::maDurchsteck;
  if (!throughFixing && calcPrePositioned && cataloguePrePositioned) return;
  // The text names which of its two causes apply, so the engineer knows whether to change the
  // installation, the anchor or both.
  std::string causes;
  if (throughFixing) causes = FTexts->MessageText(TPlausibilityMessage::pmStandOffReasonThroughFixing);
  if (!calcPrePositioned || !cataloguePrePositioned) {
    if (!causes.empty()) causes += "; ";
    causes += FTexts->MessageText(TPlausibilityMessage::pmStandOffReasonNotPrePositioned);
  }
  const std::vector<std::string> args{causes};
  FTexts->Add(*FList, TPlausibilityMessage::pmAnchorAbstandsmontageMontagearten, args);
}

namespace {

// The relative round-off below which a plate edge distance counts as the required one.
constexpr double cAtTheLimit = 1e-9;

}  // namespace

void TCustomLocalPlausibilities::CheckPlateEdgeDistances() {
  const TCalcParameterGeometry& geometry = FCalcParameter->FGeometry;
  if (!geometry.FAnchorPlate.FIsVisible) return;
  const double plateDf = geometry.FAnchorPlate.Fdf;
  const double df =
      std::abs(plateDf) > cZero ? plateDf : FDuebelResult->GetDf(FCalcParameter->FInstallationType);
  const double d = GetAnchorDiameter();
  const bool metric = FCalcParameter->FUnitSystem == catalogue::TUnitSystem::usMetric;
  const foundation::TLengthUnit unit = metric ? foundation::lu_mm : foundation::lu_in;

  const auto pass = [&](bool aSlotted, double aFactor, TPlausibilityMessage aMessage) {
    const double required = df * aFactor;
    std::string anchors;
    int number = 0;
    for (const auto& anchor : geometry.FAnchorGroup.FPoints) {
      ++number;
      if (anchor->FIsSlottedHole != aSlotted) continue;
      // The hole diameter first, then the nominal diameter: the slot length of the usual sizes is a
      // multiple of the hole, of the short and large slots one of the anchor.
      const double sr = geometry.GetMinsr(*anchor, df, d, FCalcParameter->FUnitSystem);
      // A distance typed at the minimum meets it, whatever the unit conversion's round-off leaves.
      if (!(sr < required - cAtTheLimit * std::max(1.0, std::fabs(required)))) continue;
      if (!anchors.empty()) anchors += ", ";
      anchors += "#" + std::to_string(number);
    }
    if (anchors.empty()) return;
    const std::vector<std::string> args{FTexts->LengthText(required, unit, true, 1), anchors};
    FTexts->Add(*FList, aMessage, args,
                {TPlausibilityValue::Length(required, unit), TPlausibilityValue::Text(anchors)});
  };
  pass(false, geometry.FAnchorGroup.FFaktorRandabstandRundloch, TPlausibilityMessage::pmAnchorSr);
  pass(true, geometry.FAnchorGroup.FFaktorRandabstandLangloch, TPlausibilityMessage::pmAnchorSrSlottedHole);
}

void TCustomLocalPlausibilities::DoCheckAfterCalcForces(TDuebelPlausibilityList& aList,
                                                        const TPlausibilityTexts& aTexts) {
  for (const auto& item : aList) {
    TPlausibilityMessage message;
    switch (item->FType) {
      case TDuebelPlausibilityType::ptAnchorKerndurchmesser:
        message = TPlausibilityMessage::pmAnchorKerndurchmesser;
        break;
      case TDuebelPlausibilityType::ptCalcSchnittkraftZug:
        message = TPlausibilityMessage::pmCalcSchnittkraftZug;
        break;
      case TDuebelPlausibilityType::ptCalcSchnittkraftQuer:
        message = TPlausibilityMessage::pmCalcSchnittkraftQuer;
        break;
      case TDuebelPlausibilityType::ptAllLoadsZero:  // a document whose factored loads are all zero
        message = TPlausibilityMessage::pmAllLoadsZero;
        break;
      default:
        continue;
    }
    // The forces library closes the values of a torsion that slotted holes leave without a lever arm with
    // the slotted anchors ("#1, #2") and the torsion's cause: "x" for the torsion M_x, "e" for the
    // eccentricity of the shear.
    const std::size_t count = item->FValues.size();
    const std::string cause = count >= 2 && item->FValues[count - 1].FKind == TPlausibilityValueKind::pvkText
                                  ? item->FValues[count - 1].FText
                                  : std::string();
    if (message == TPlausibilityMessage::pmCalcSchnittkraftQuer && (cause == "x" || cause == "e") &&
        item->FValues[count - 2].FKind == TPlausibilityValueKind::pvkText) {
      using M = TPlausibilityMessage;
      const std::string anchors = item->FValues[count - 2].FText;
      const bool several = anchors.find(',') != std::string::npos;
      const M worded =
          cause == "x"
              ? (several ? M::pmCalcSchnittkraftTorsionSlottedMany : M::pmCalcSchnittkraftTorsionSlotted)
              : (several ? M::pmCalcSchnittkraftEccentricSlottedMany : M::pmCalcSchnittkraftEccentricSlotted);
      item->FText = aTexts.MessageText(worded, std::vector<std::string>{anchors});
      continue;
    }
    // The forces library closes the values of a shear that slotted holes leave to no anchor with the
    // direction ("y" or "z") after the combination numbers.
    if (message == TPlausibilityMessage::pmCalcSchnittkraftQuer && !item->FValues.empty() &&
        item->FValues.back().FKind == TPlausibilityValueKind::pvkText) {
      const std::string axis = item->FValues.back().FText;
      item->FText = aTexts.MessageText(TPlausibilityMessage::pmCalcSchnittkraftQuerSlotted,
                                       std::vector<std::string>{axis, axis});
      continue;
    }
    item->FText = aTexts.MessageText(message);
  }
}

}  // namespace core
