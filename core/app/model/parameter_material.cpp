/*
 * Turns the strength class stored in a material into stiffness and strength figures. The European
 * figures come from tables searched by class, the ACI modulus from a square-root formula on the
 * ACI strength. The argument-less GetEcm and GetEs look up the current position's settings and
 * hand them to their overloads, which take them as arguments instead. Results are plain doubles
 * without a unit, so a caller has to know from design method and unit system whether it holds
 * N/mm² or psi.
 */
#include "core/app/model/parameter_material.h"

#include <cmath>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_utils.h"

namespace core {

namespace {

using catalogue::TMemberStrengthClassType;
using foundation::TStressUnit;

struct TStrengthRow {
  TMemberStrengthClassType Class;
  double Fck;      // N/mm²
  double FckCube;  // N/mm²
};

// One row per class: FindStrength returns the first match, so a second row for the same class
// would never be read.
constexpr TStrengthRow kStrengths[] = {
    {TMemberStrengthClassType::C12_15, 12, 15},  {TMemberStrengthClassType::C16_20, 16, 20},
    {TMemberStrengthClassType::C20_25, 20, 25},  {TMemberStrengthClassType::C25_30, 25, 30},
    {TMemberStrengthClassType::C30_37, 30, 37},  {TMemberStrengthClassType::C35_45, 35, 45},
    {TMemberStrengthClassType::C40_50, 40, 50},  {TMemberStrengthClassType::C45_55, 45, 55},
    {TMemberStrengthClassType::C50_60, 50, 60},  {TMemberStrengthClassType::C55_67, 55, 67},
    {TMemberStrengthClassType::C60_75, 60, 75},  {TMemberStrengthClassType::C70_85, 70, 85},
    {TMemberStrengthClassType::C80_95, 80, 95},  {TMemberStrengthClassType::C90_105, 90, 105},
    {TMemberStrengthClassType::LC12_13, 12, 13}, {TMemberStrengthClassType::LC16_18, 16, 18},
    {TMemberStrengthClassType::LC20_22, 20, 22}, {TMemberStrengthClassType::LC25_28, 25, 28},
    {TMemberStrengthClassType::LC30_33, 30, 33}, {TMemberStrengthClassType::LC35_38, 35, 38},
    {TMemberStrengthClassType::LC40_44, 40, 44}, {TMemberStrengthClassType::LC45_50, 45, 50},
    {TMemberStrengthClassType::LC50_55, 50, 55}, {TMemberStrengthClassType::LC55_60, 55, 60},
    {TMemberStrengthClassType::LC60_66, 60, 66}, {TMemberStrengthClassType::LC70_77, 70, 77},
    {TMemberStrengthClassType::LC80_88, 80, 88},
};

struct TModulusRow {
  TMemberStrengthClassType Class;
  double Ecm;  // N/mm²
};

// C30_37 is left out: the value of every class not listed, 33000, is its own.
constexpr TModulusRow kModuli[] = {
    {TMemberStrengthClassType::C12_15, 27000},  {TMemberStrengthClassType::C16_20, 29000},
    {TMemberStrengthClassType::C20_25, 30000},  {TMemberStrengthClassType::C25_30, 31000},
    {TMemberStrengthClassType::C35_45, 34000},  {TMemberStrengthClassType::C40_50, 35000},
    {TMemberStrengthClassType::C45_55, 36000},  {TMemberStrengthClassType::C50_60, 37000},
    {TMemberStrengthClassType::C55_67, 38000},  {TMemberStrengthClassType::C60_75, 39000},
    {TMemberStrengthClassType::C70_85, 41000},  {TMemberStrengthClassType::C80_95, 42000},
    {TMemberStrengthClassType::C90_105, 44000},
};
constexpr double kOtherEcm = 33000;  // N/mm²
constexpr double kEs = 210000;       // N/mm²

// Returns a pointer into the static table, valid for the whole run, or null for a class without a
// row; Getfck and Getfck_cube both test for null.
const TStrengthRow* FindStrength(TMemberStrengthClassType aClass) {
  for (const TStrengthRow& row : kStrengths)
    if (row.Class == aClass) return &row;
  return nullptr;
}

double PsiToNmm2(double aValue) {
  return foundation::TStressValue::ConvertValue(aValue, TStressUnit::su_psi, TStressUnit::su_N_mm2);
}

// Without a position the answer is false, which sends GetEcm to the European table.
bool IsACI318(const TAnchorPosition* aPosition) {
  return aPosition && aPosition->FDesignMethod == catalogue::TVerfahrenSelect::veACI318;
}

}  // namespace

void TMaterial::Init() {
  using foundation::TTemperatureUnit;
  // Both strength classes get a value because GetEcm reads one or the other depending on the
  // design method.
  FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs2500;
  FEC_CompressiveStrength = TMemberStrengthClassType::C20_25;
  FIsCracked = false;
  FIsReinforcementTension = false;
  FIsReinforcementShear = false;
  FIsReinforcementShearStirrups = false;
  FIsReinforcementSplitting = false;
  // The temperatures start in degrees Celsius whatever the unit system.
  FMaxShortTermTemperature.SetValueAndUnit(43, TTemperatureUnit::tu_GradCelsius, true);
  FMaxLongTermTermparature.SetValueAndUnit(20, TTemperatureUnit::tu_GradCelsius, true);
  FACI_Inspection = catalogue::TACI_Inspection::inPeriodic;
  FACI_ConcreteCondition = catalogue::TACI_ConcreteCondition::ccDry;
  FInstallDirection = catalogue::TAnchorInstallDirection::aid_Down;
  FConcreteReinforcement = catalogue::TFlaechenbewehrungType::fbtNormal;
  FEdgeReinforcement = catalogue::TRandbewehrungType::rbtNone;
  FDoNotEvaluateConcreteTension = false;
  FDoNotEvaluateConcreteShear = false;
}

double TMaterial::GetEcm() const {
  // veAll merely stands for any method other than ACI 318; the overload tests for veACI318 alone.
  return GetEcm(IsACI318(FollowedPosition(*this)) ? catalogue::TVerfahrenSelect::veACI318
                                                  : catalogue::TVerfahrenSelect::veAll,
                GetUnitSystem());
}

double TMaterial::GetEs() const {
  return GetEs(GetUnitSystem());
}

double TMaterial::GetEcm(catalogue::TVerfahrenSelect aDesignMethod,
                         catalogue::TUnitSystem aUnitSystem) const {
  // aUnitSystem has no effect on this branch: C20_25 yields 30000 N/mm² for an imperial position
  // too.
  if (aDesignMethod != catalogue::TVerfahrenSelect::veACI318) {
    for (const TModulusRow& row : kModuli)
      if (row.Class == FEC_CompressiveStrength) return row.Ecm;
    return kOtherEcm;
  }
  const double fc = TAnchorUtils::GetCompressiveStrengthPsiValue(FACI_CompressiveStrength);  // psi
  // The coefficient holds for psi in and psi out, so the conversion to N/mm² must come after the
  // root. An fc of 2500 psi gives 57000 × 50 = 2,850,000 psi, or about 19,650 N/mm².
  const double ec = 57000.0 * std::sqrt(fc);                                                 // psi
  return aUnitSystem == catalogue::TUnitSystem::usMetric ? PsiToNmm2(ec) : ec;
}

double TMaterial::GetEs(catalogue::TUnitSystem aUnitSystem) const {
  if (aUnitSystem == catalogue::TUnitSystem::usMetric) return kEs;
  // 210000 N/mm² becomes about 30.46 million psi.
  return foundation::TStressValue::ConvertValue(kEs, TStressUnit::su_N_mm2, TStressUnit::su_psi);
}

double TMaterial::Getfck() const {
  const TStrengthRow* row = FindStrength(FEC_CompressiveStrength);
  // The fallback equals the C20_25 row, the class Init sets, and pairs with the 25 in Getfck_cube.
  return row ? row->Fck : 20;
}

double TMaterial::Getfck_cube() const {
  const TStrengthRow* row = FindStrength(FEC_CompressiveStrength);
  return row ? row->FckCube : 25;
}

}  // namespace core
