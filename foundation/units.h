// Unit enumerations of the quantity classes and the unit tags of plain numbers (TFormatUnit).
// The ordinal of a unit selects its entry in the quantity's tables (suffix, SI factor, decimals);
// the ordinals are stored in project files and calculation documents, so the order is a contract.
#pragma once

#include <cstdint>

namespace foundation {

enum TLengthUnit : std::uint8_t { lu_mm, lu_cm, lu_m, lu_in, lu_ft, lu_km, lu_mi };
// The same seven units; the large-length quantity keeps its own tables all the same.
using TLengthUnit_Large = TLengthUnit;
enum TSurfaceUnit : std::uint8_t { su_mm2, su_cm2, su_m2, su_in2, su_ft2 };
enum TSectionModulusUnit : std::uint8_t { smu_mm3, smu_cm3, smu_m3, smu_in3 };
enum TAreaMomentOfInertiaUnit : std::uint8_t { amu_mm4, amu_cm4, amu_m4, amu_in4 };
enum TForceUnit : std::uint8_t { fu_N, fu_daN, fu_kN, fu_lbf, fu_kipf, fu_kgf };
enum TWeightUnit : std::uint8_t { wu_g, wu_kg, wu_lb };
enum TMomentUnit : std::uint8_t {
  mu_kNm, mu_Nm, mu_kgfm, mu_kgfcm, mu_lbf_in, mu_lbf_ft, mu_daNm, mu_Nmm, mu_kipfft
};
enum TLineLoadUnit : std::uint8_t {
  llu_kN_m, llu_kg_m, llu_lbf_m, llu_lbf_ft, llu_lbf_in, llu_kN_ft, llu_kN_in,
  llu_kg_ft, llu_kg_in, llu_daN_m, llu_N_m, llu_kipf_m, llu_kipf_ft, llu_N_mm
};
enum TLineMomentUnit : std::uint8_t { lmu_kNm_m };
enum TStressUnit : std::uint8_t {
  su_kN_m2, su_N_mm2, su_psi, su_ksi, su_mpa, su_kg_mm2, su_psf, su_kg_m2, su_Pa, su_kPa
};
enum TDensityUnit : std::uint8_t { du_kg_m3, du_kg_dm3 };
enum TSpecificWeightUnit : std::uint8_t { swu_kN_m3 };
enum TTemperatureUnit : std::uint8_t { tu_GradCelsius, tu_GradFahrenheit };
enum TSpeedUnit : std::uint8_t { su_m_s, su_mi_h, su_km_h };

// The unit in which a bare number is given (TUnitHelper::ConvertedValueAsString).
enum TFormatUnit : std::uint8_t {
  fu_None, fu_Percent,
  flu_mm, flu_cm, flu_m, flu_in, flu_ft,
  fsu_mm2, fsu_cm2, fsu_m2, fsu_in2, fsu_ft2,
  ffu_N, ffu_daN, ffu_kN, ffu_lbf, ffu_kipf, ffu_kgf,
  fmu_kNm, fmu_Nm, fmu_kgfm, fmu_kgfcm, fmu_lbf_in, fmu_lbf_ft,
  fmu_Nmm,
  fsu_kN_m2, fsu_N_mm2, fsu_psi, fsu_ksi, fsu_mpa, fsu_kg_mm2, fsu_psf,
  fdu_kg_m3,
  fsu_Pa, fsu_kPa
};

// Number of values of each enumeration (the size of the quantity's tables).
template <typename TUnit>
struct TUnitCount;
template <> struct TUnitCount<TLengthUnit> { static constexpr int Value = 7; };
template <> struct TUnitCount<TSurfaceUnit> { static constexpr int Value = 5; };
template <> struct TUnitCount<TSectionModulusUnit> { static constexpr int Value = 4; };
template <> struct TUnitCount<TAreaMomentOfInertiaUnit> { static constexpr int Value = 4; };
template <> struct TUnitCount<TForceUnit> { static constexpr int Value = 6; };
template <> struct TUnitCount<TWeightUnit> { static constexpr int Value = 3; };
template <> struct TUnitCount<TMomentUnit> { static constexpr int Value = 9; };
template <> struct TUnitCount<TLineLoadUnit> { static constexpr int Value = 14; };
template <> struct TUnitCount<TLineMomentUnit> { static constexpr int Value = 1; };
template <> struct TUnitCount<TStressUnit> { static constexpr int Value = 10; };
template <> struct TUnitCount<TDensityUnit> { static constexpr int Value = 2; };
template <> struct TUnitCount<TSpecificWeightUnit> { static constexpr int Value = 1; };
template <> struct TUnitCount<TTemperatureUnit> { static constexpr int Value = 2; };
template <> struct TUnitCount<TSpeedUnit> { static constexpr int Value = 3; };
template <> struct TUnitCount<TFormatUnit> { static constexpr int Value = 35; };

}  // namespace foundation
