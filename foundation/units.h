// Unit enumerations of the quantity classes and the unit tags of plain numbers (TFormatUnit).
// The ordinal of a unit selects its entry in the quantity's tables (suffix, SI factor, decimals);
// the ordinals are stored in project files and calculation documents, so the order is a contract.
#pragma once

#include <cstdint>
#include <string_view>

namespace foundation {

// Declares an unscoped unit enumeration (ordinals from 0 in the order given) together with the
// description the persistence layer finds by argument-dependent lookup: its value names, its type
// name and its unit name ("CustomUnits"); files store the value names ("lu_mm", "fu_kN").
#define FOUNDATION_UNIT_ENUM(EnumType, ...)           \
  enum EnumType : std::uint8_t { __VA_ARGS__ };       \
  constexpr std::string_view EnumNameList(EnumType) { \
    return #__VA_ARGS__;                              \
  }                                                   \
  constexpr std::string_view EnumTypeName(EnumType) { \
    return #EnumType;                                 \
  }                                                   \
  constexpr std::string_view EnumUnitName(EnumType) { \
    return "CustomUnits";                             \
  }

FOUNDATION_UNIT_ENUM(TLengthUnit, lu_mm, lu_cm, lu_m, lu_in, lu_ft, lu_km, lu_mi)
// The same seven units; the large-length quantity keeps its own tables all the same.
using TLengthUnit_Large = TLengthUnit;
FOUNDATION_UNIT_ENUM(TSurfaceUnit, su_mm2, su_cm2, su_m2, su_in2, su_ft2)
FOUNDATION_UNIT_ENUM(TSectionModulusUnit, smu_mm3, smu_cm3, smu_m3, smu_in3)
FOUNDATION_UNIT_ENUM(TAreaMomentOfInertiaUnit, amu_mm4, amu_cm4, amu_m4, amu_in4)
FOUNDATION_UNIT_ENUM(TForceUnit, fu_N, fu_daN, fu_kN, fu_lbf, fu_kipf, fu_kgf)
FOUNDATION_UNIT_ENUM(TWeightUnit, wu_g, wu_kg, wu_lb)
FOUNDATION_UNIT_ENUM(TMomentUnit, mu_kNm, mu_Nm, mu_kgfm, mu_kgfcm, mu_lbf_in, mu_lbf_ft, mu_daNm, mu_Nmm,
                     mu_kipfft)
FOUNDATION_UNIT_ENUM(TLineLoadUnit, llu_kN_m, llu_kg_m, llu_lbf_m, llu_lbf_ft, llu_lbf_in, llu_kN_ft,
                     llu_kN_in, llu_kg_ft, llu_kg_in, llu_daN_m, llu_N_m, llu_kipf_m, llu_kipf_ft, llu_N_mm)
FOUNDATION_UNIT_ENUM(TLineMomentUnit, lmu_kNm_m)
FOUNDATION_UNIT_ENUM(TStressUnit, su_kN_m2, su_N_mm2, su_psi, su_ksi, su_mpa, su_kg_mm2, su_psf, su_kg_m2,
                     su_Pa, su_kPa)
FOUNDATION_UNIT_ENUM(TDensityUnit, du_kg_m3, du_kg_dm3)
FOUNDATION_UNIT_ENUM(TSpecificWeightUnit, swu_kN_m3)
FOUNDATION_UNIT_ENUM(TTemperatureUnit, tu_GradCelsius, tu_GradFahrenheit)
FOUNDATION_UNIT_ENUM(TSpeedUnit, su_m_s, su_mi_h, su_km_h)

// The unit in which a bare number is given (TUnitHelper::ConvertedValueAsString).
FOUNDATION_UNIT_ENUM(TFormatUnit, fu_None, fu_Percent, flu_mm, flu_cm, flu_m, flu_in, flu_ft, fsu_mm2,
                     fsu_cm2, fsu_m2, fsu_in2, fsu_ft2, ffu_N, ffu_daN, ffu_kN, ffu_lbf, ffu_kipf, ffu_kgf,
                     fmu_kNm, fmu_Nm, fmu_kgfm, fmu_kgfcm, fmu_lbf_in, fmu_lbf_ft, fmu_Nmm, fsu_kN_m2,
                     fsu_N_mm2, fsu_psi, fsu_ksi, fsu_mpa, fsu_kg_mm2, fsu_psf, fdu_kg_m3, fsu_Pa, fsu_kPa)

#undef FOUNDATION_UNIT_ENUM

// Number of values of a unit enumeration (the size of the quantity's tables).
template <typename TUnit>
struct TUnitCount {
  static constexpr int Value = [] {
    int count = 1;
    for (const char c : EnumNameList(TUnit{})) count += c == ',' ? 1 : 0;
    return count;
  }();
};

// The value name of a unit ("lu_mm"); "" for an ordinal outside the enumeration.
template <typename TUnit>
constexpr std::string_view UnitName(TUnit aUnit) {
  std::string_view names = EnumNameList(aUnit);
  int ordinal = static_cast<int>(aUnit);
  while (true) {
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
    if (ordinal == 0) return name;
    if (comma == std::string_view::npos) return {};
    names.remove_prefix(comma + 1);
    --ordinal;
  }
}

}  // namespace foundation
