// The value texts every proof block writes, in one place: quantities in the current display unit (with or
// without suffix), factors with their fixed decimals, degrees from radians, the utilisation, the
// governing-anchor suffix of a heading, the bond stress symbol, decimal numbers inside formulas and the
// tolerance of "equal to 1". Numbers go through the program's format settings (foundation::FormatSettings),
// so the decimal separator is the user's. Threads: the interface thread (the unit tables are not locked).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue/duebel_types.h"
#include "foundation/format_text.h"

namespace report {

// Quantities of one proof: each double is in the unit of the proof's unit system (usMetric: kN, mm, mm²,
// N/mm², kNm; usImperial: lbf, in, in², psi, lbf·in) and is shown converted into the current display unit
// of its quantity, with that unit's decimals. Table cells are without unit (the unit stands in the column
// heading); the loads and capacities in a formula line's "\Text{%s}" slots are with unit.
class TProofQuantities {
 public:
  explicit TProofQuantities(catalogue::TUnitSystem aUnitSystem) : FUnitSystem(aUnitSystem) {}

  std::string Force(double aValue, bool aWithUnit = false) const;
  std::string Length(double aValue) const;
  std::string Area(double aValue) const;
  // aShortest: the shortest form (the bond stress τ, f'c inside a formula).
  std::string Stress(double aValue, bool aShortest = false) const;
  std::string Moment(double aValue) const;

 private:
  catalogue::TUnitSystem FUnitSystem;
};

// The suffix of the current display unit of each quantity ("kN", "mm", "mm²", "N/mm²", "kNm", …).
std::string ForceSuffix();
std::string LengthSuffix();
std::string AreaSuffix();
std::string StressSuffix();
std::string MomentSuffix();

// A block's format text filled in order (foundation::Format with the program's format settings).
std::string ProofFormat(std::string_view aFormat, std::initializer_list<foundation::TFormatArg> aArgs);

// Factors (ϕ, ϕ_seismic, λ, λ_a, κ, α_n, k_sust, grout, sustained-load and seismic factors): "%.2f".
std::string FactorText(double aValue);
// ψ factors of the area blocks: "%.3f".
std::string PsiText(double aValue);
// k_c and k_cp: "%.0f".
std::string WholeFactorText(double aValue);
// An angle given in radians, in degrees with two decimals, without the degree sign.
std::string DegreesText(double aRadians);
// The utilisation eta in percent with two decimals; "∞" for ±infinity and for NaN (an infinite eta comes
// back from the result document as NaN).
std::string UtilisationText(double aEta);

// " (Anclaje de control: 3)" for one governing anchor, " (Anclajes de control: 1, 2)" for several (the
// numbers joined by ", "), empty for none.
std::string GoverningAnchorSuffix(const std::string& aMassgebendeDuebel);
// "τ_{k,cr}" in cracked, "τ_{k,uncr}" in uncracked concrete.
std::string BondStressSymbol(bool aIsCracked);
// aWhole, the decimal separator of the format settings, aFraction: "1" and "5" give "1.5" or "1,5".
std::string DecimalText(std::string_view aWhole, std::string_view aFraction);
// |aValue − 1| ≤ 1E-12 (κ and the grout factor).
bool IsOne(double aValue);

}  // namespace report
