#include "calc_forces/calc_forces.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/format_text.h"

namespace calc_forces {

namespace {

using TType = catalogue::TDuebelPlausibilityType;

constexpr double cMaxMagnitude = 1e6;  // kN, kNm, mm

// A NaN is left to the calculation, which reports the forces it cannot compute from it.
bool InRange(double aValue) {
  return !(std::abs(aValue) > cMaxMagnitude);
}

bool LengthsInRange(const core::TCalcParameterForces& aParameter, double aToMM) {
  const core::TCalcParameterGeometry& geo = aParameter.FGeometry;
  bool ok = InRange(geo.FMember.FThickness * aToMM) && InRange(geo.FAnchorPlate.FThickness * aToMM) &&
            InRange(geo.FAnchorPlate.FLastangriffspunkt.Fx * aToMM) &&
            InRange(geo.FAnchorPlate.FLastangriffspunkt.Fy * aToMM);
  for (const auto& p : geo.FMember.FPoints) ok = ok && InRange(p->Fx * aToMM) && InRange(p->Fy * aToMM);
  for (const auto& p : geo.FAnchorPlate.FPoints) ok = ok && InRange(p->Fx * aToMM) && InRange(p->Fy * aToMM);
  for (const auto& p : geo.FAnchorGroup.FPoints) ok = ok && InRange(p->Fx * aToMM) && InRange(p->Fy * aToMM);
  return ok;
}

bool LoadsInRange(const core::TLastKombination& aKombi, double aToKN, double aToKNM) {
  using L = core::TLastfallItemType;
  for (const L type : {L::litN, L::litN_sus, L::litVy, L::litVz})
    if (!InRange(aKombi.CalcLoad(type) * aToKN)) return false;
  for (const L type : {L::litMx, L::litMy, L::litMy_sus, L::litMz, L::litMz_sus})
    if (!InRange(aKombi.CalcLoad(type) * aToKNM)) return false;
  return true;
}

core::TValueArray CombinationValues(const std::vector<std::int32_t>& aNumbers) {
  core::TValueArray values;
  for (std::int32_t n : aNumbers) values.push_back(core::TPlausibilityValue::Number(n));
  return values;
}

}  // namespace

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
  const bool lengthsInRange = LengthsInRange(aCalcParameter, FFreieDuebelCalc.ScaleToMM());
  if (!outOfRange.empty())
    list.AddItem(core::TSeverityType::Error, cTextLoadOutOfRange, TType::ptNone,
                 CombinationValues(outOfRange));
  if (!lengthsInRange) list.AddItem(core::TSeverityType::Error, cTextLengthOutOfRange, TType::ptNone);
  if (!outOfRange.empty() || !lengthsInRange) return false;
  for (const auto& kombi : aDuebelResult.FLastkombinationen) FFreieDuebelCalc.CalcSchnittkraefte(*kombi);
  // A combination without a load case sums to no load at all: every proof would pass at 0 %.
  std::vector<std::int32_t> empty;
  for (const auto& kombi : aDuebelResult.FLastkombinationen)
    if (kombi->FLastfallItemList.IsEmpty()) empty.push_back(kombi->FLastkombinationsnummer);
  if (!empty.empty())
    list.AddItem(core::TSeverityType::Error, cTextNoLoadCase, TType::ptNone, CombinationValues(empty));
  if (!FFreieDuebelCalc.HasPlausibilities()) return empty.empty();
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
