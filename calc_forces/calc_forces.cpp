#include "calc_forces/calc_forces.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/calc/calc_document_domain.h"
#include "foundation/format_text.h"
#include "foundation/tolerance.h"

namespace calc_forces {

namespace {

using TType = catalogue::TDuebelPlausibilityType;

// A NaN is left to the calculation, which reports the forces it cannot compute from it.
bool InRange(double aValue) {
  return !(std::abs(aValue) > core::cMaxLoadMagnitude);
}

// Each value as the window's check takes it: what the engineer typed arrives here as it stands, except
// the member corners, which the program places an edge distance beyond the outermost anchor. The limit
// is met with a margin of rounding, since an inch input comes back from millimetres and goes there again.
struct TLengthOutOfRange {
  std::string Key;
  double ValueMM = 0;
  double LimitMM = 0;
};

std::optional<TLengthOutOfRange> LengthOutOfRange(const core::TCalcParameterForces& aParameter,
                                                  double aToMM) {
  const core::TCalcParameterGeometry& geo = aParameter.FGeometry;
  std::optional<TLengthOutOfRange> found;
  const auto check = [&](double aValue, double aLimitMM, const auto& aKey) {
    const double mm = aValue * aToMM;
    // Written so that a NaN is left to the calculation (it reports the forces it cannot compute).
    if (found || !(std::abs(mm) > aLimitMM * (1 + 1e-12))) return;
    found = TLengthOutOfRange{std::string(aKey), mm, aLimitMM};
  };
  const auto checkPoints = [&](const auto& aPoints, double aLimitMM, const std::string& aKey) {
    for (std::size_t i = 0; i < aPoints.Count(); ++i) {
      const std::string key = aKey + "[" + std::to_string(i) + "]";
      check(aPoints[i]->Fx, aLimitMM, key + ".Fx");
      check(aPoints[i]->Fy, aLimitMM, key + ".Fy");
    }
  };
  check(geo.FMember.FThickness, core::cMaxLengthMagnitude, "FGeometry.FMember.FThickness");
  check(geo.FAnchorPlate.FThickness, core::cMaxLengthMagnitude, "FGeometry.FAnchorPlate.FThickness");
  check(geo.FAnchorPlate.FLastangriffspunkt.Fx, core::cMaxLengthMagnitude,
        "FGeometry.FAnchorPlate.FLastangriffspunkt.Fx");
  check(geo.FAnchorPlate.FLastangriffspunkt.Fy, core::cMaxLengthMagnitude,
        "FGeometry.FAnchorPlate.FLastangriffspunkt.Fy");
  checkPoints(geo.FAnchorGroup.FPoints, core::cMaxLengthMagnitude, "FGeometry.FAnchorGroup.FPoints");
  checkPoints(geo.FAnchorPlate.FPoints, core::cMaxLengthMagnitude, "FGeometry.FAnchorPlate.FPoints");
  checkPoints(geo.FMember.FPoints, 2 * core::cMaxLengthMagnitude, "FGeometry.FMember.FPoints");
  return found;
}

bool LoadsInRange(const core::TLastKombination& aKombi, double aToKN, double aToKNM) {
  using L = core::TLastfallItemType;
  for (const L type : {L::litN, L::litN_sus, L::litVy, L::litVz})
    if (!InRange(aKombi.CalcLoad(type) * aToKN)) return false;
  for (const L type : {L::litMx, L::litMy, L::litMy_sus, L::litMz, L::litMz_sus})
    if (!InRange(aKombi.CalcLoad(type) * aToKNM)) return false;
  return true;
}

bool AllLoadsZero(const core::TLastKombination& aKombi) {
  using L = core::TLastfallItemType;
  for (const L type : {L::litN, L::litVy, L::litVz, L::litMx, L::litMy, L::litMz})
    if (!foundation::IsZero(aKombi.CalcLoad(type))) return false;
  return true;
}

core::TValueArray CombinationValues(const std::vector<std::int32_t>& aNumbers) {
  core::TValueArray values;
  for (std::int32_t n : aNumbers) values.push_back(core::TPlausibilityValue::Number(n));
  return values;
}

}  // namespace

std::string LoadOutOfRangeText() {
  const std::string limit = core::DocumentNumberText(core::cMaxLoadMagnitude);
  return "A load of a combination lies beyond " + limit + " kN (" + limit + " kNm for a moment).";
}

std::string LengthOutOfRangeText(std::string_view aKey, double aValueMM, double aLimitMM) {
  return std::string(cTextLengthOutOfRange) + " " + core::DocumentNumberText(aLimitMM) +
         " mm: " + std::string(aKey) + " is " + core::DocumentNumberText(aValueMM) + " mm.";
}

bool TCalcForces::Calc(const core::TCalcParameterForces& aCalcParameter,
                       const core::TCalcDuebelForces& aCalcDuebel, core::TDuebelResult& aDuebelResult) {
  FFreieDuebelCalc.InitPosition(aCalcParameter, aCalcDuebel.CoreDiameter());
  core::TDuebelPlausibilityList& list = aDuebelResult.FPlausibilityList;
  // The window refuses such inputs before a calculation; a document gets the same refusal here.
  std::vector<std::int32_t> outOfRange;
  for (const auto& kombi : aDuebelResult.FLastkombinationen) {
    if (!LoadsInRange(*kombi, FFreieDuebelCalc.ScaleToKN(), FFreieDuebelCalc.ScaleToKNM()))
      outOfRange.push_back(kombi->FLastkombinationsnummer);
  }
  const std::optional<TLengthOutOfRange> length =
      LengthOutOfRange(aCalcParameter, FFreieDuebelCalc.ScaleToMM());
  if (!outOfRange.empty())
    list.AddItem(core::TSeverityType::Error, LoadOutOfRangeText(), TType::ptNone,
                 CombinationValues(outOfRange));
  if (length)
    list.AddItem(core::TSeverityType::Error,
                 LengthOutOfRangeText(length->Key, length->ValueMM, length->LimitMM), TType::ptNone);
  if (!outOfRange.empty() || length) return false;
  for (const auto& kombi : aDuebelResult.FLastkombinationen) FFreieDuebelCalc.CalcSchnittkraefte(*kombi);
  // A combination without a load case sums to no load at all: every proof would pass at 0 %.
  std::vector<std::int32_t> empty;
  // Nor may load cases whose factored loads are all zero design: the window says "No loads have been
  // entered" of such a position and calculates nothing, and a document gets the same entry.
  std::vector<std::int32_t> zero;
  for (const auto& kombi : aDuebelResult.FLastkombinationen) {
    if (kombi->FLastfallItemList.IsEmpty())
      empty.push_back(kombi->FLastkombinationsnummer);
    else if (AllLoadsZero(*kombi))
      zero.push_back(kombi->FLastkombinationsnummer);
  }
  if (!empty.empty())
    list.AddItem(core::TSeverityType::Error, cTextNoLoadCase, TType::ptNone, CombinationValues(empty));
  if (!zero.empty())
    core::AddPlausibilityMessage(list, core::TPlausibilityMessage::pmAllLoadsZero, {},
                                 CombinationValues(zero));
  if (!FFreieDuebelCalc.HasPlausibilities()) return empty.empty() && zero.empty();
  // A problem worded below gets no second, empty entry of its type in front of it.
  const auto hasWordedEntry = [this](TType aType) {
    return (aType == TType::ptCalcSchnittkraftZug && FFreieDuebelCalc.ModuliInvalid()) ||
           (aType == TType::ptCalcSchnittkraftQuer && FFreieDuebelCalc.SchraubAnkerLimitReached());
  };
  for (const TType type :
       {TType::ptCalcSchnittkraftZug, TType::ptCalcSchnittkraftQuer, TType::ptAnchorKerndurchmesser}) {
    if (!FFreieDuebelCalc.HasPlausibilities(type) || hasWordedEntry(type)) continue;
    list.AddItem(core::TSeverityType::Error, "", type,
                 CombinationValues(FFreieDuebelCalc.FailedCombinations(type)));
  }
  for (const bool alongY : {true, false}) {
    const std::vector<std::int32_t>& refused = FFreieDuebelCalc.SlotRefusals(alongY);
    if (refused.empty()) continue;
    const std::string axis = alongY ? "y" : "z";
    // The axis closes the values, after the combination numbers, for the program's own wording.
    core::TValueArray values = CombinationValues(refused);
    values.push_back(core::TPlausibilityValue::Text(axis));
    list.AddItem(core::TSeverityType::Error, foundation::Format(cTextSlottedShear, {axis, axis}),
                 TType::ptCalcSchnittkraftQuer, values);
  }
  // The slotted anchors and the torsion's cause close the values, after the combination numbers: "x" for
  // the torsion M_x, "e" for the eccentricity of the shear.
  const auto addTorsionRefusal = [&](const std::vector<std::int32_t>& aRefused, const char* aCause,
                                     std::string_view aTextOne, std::string_view aTextMany) {
    if (aRefused.empty()) return;
    std::string anchors;
    for (const int number : FFreieDuebelCalc.SlottedAnchors())
      anchors += (anchors.empty() ? "#" : ", #") + std::to_string(number);
    core::TValueArray values = CombinationValues(aRefused);
    values.push_back(core::TPlausibilityValue::Text(anchors));
    values.push_back(core::TPlausibilityValue::Text(aCause));
    const bool several = FFreieDuebelCalc.SlottedAnchors().size() > 1;
    list.AddItem(core::TSeverityType::Error, foundation::Format(several ? aTextMany : aTextOne, {anchors}),
                 TType::ptCalcSchnittkraftQuer, values);
  };
  addTorsionRefusal(FFreieDuebelCalc.TorsionSlotRefusals(), "x", cTextSlottedTorsionOne, cTextSlottedTorsion);
  addTorsionRefusal(FFreieDuebelCalc.EccentricitySlotRefusals(), "e", cTextSlottedEccentricityOne,
                    cTextSlottedEccentricity);
  if (FFreieDuebelCalc.HasPlausibilities(TType::ptCalcSchnittkraftZug_Sus)) {
    list.AddItem(core::TSeverityType::Error, cTextZugSus, TType::ptCalcSchnittkraftZug_Sus,
                 CombinationValues(FFreieDuebelCalc.FailedCombinations(TType::ptCalcSchnittkraftZug_Sus)));
  }
  if (FFreieDuebelCalc.ModuliInvalid())
    list.AddItem(core::TSeverityType::Error, cTextModuli, TType::ptCalcSchnittkraftZug);
  if (FFreieDuebelCalc.SchraubAnkerLimitReached()) {
    list.AddItem(core::TSeverityType::Error, cTextSchraubAnkerLimit, TType::ptCalcSchnittkraftQuer,
                 CombinationValues(FFreieDuebelCalc.FailedCombinations(TType::ptCalcSchnittkraftQuer)));
  }
  return false;
}

}  // namespace calc_forces
