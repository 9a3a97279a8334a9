#include "calc_forces/calc_forces.h"

namespace calc_forces {

namespace {

using TType = catalogue::TDuebelPlausibilityType;

core::TValueArray CombinationValues(const std::vector<std::int32_t>& aNumbers) {
  core::TValueArray values;
  for (std::int32_t n : aNumbers) values.push_back(core::TPlausibilityValue::Number(n));
  return values;
}

}  // namespace

bool TCalcForces::Calc(const core::TCalcParameterForces& aCalcParameter,
                       const core::TCalcDuebelForces& aCalcDuebel, core::TDuebelResult& aDuebelResult) {
  FFreieDuebelCalc.InitPosition(aCalcParameter, aCalcDuebel.CoreDiameter());
  for (const auto& kombi : aDuebelResult.FLastkombinationen) FFreieDuebelCalc.CalcSchnittkraefte(*kombi);
  core::TDuebelPlausibilityList& list = aDuebelResult.FPlausibilityList;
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
