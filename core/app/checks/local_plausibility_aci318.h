// The checks of a candidate anchor against its ACI 318 approval data: before the calculation the
// position against the catalogue anchor's current data set, after it the geometry again at the
// embedment depth the library chose and that depth against the approved range, each an error; and for a
// seismic design, the warnings of what it assumes.
// The catalogue anchor must be set to the unit system of the position: parameter and anchor values are
// compared as they stand.
#pragma once

#include "catalogue/duebel_aci318.h"
#include "core/app/checks/local_plausibility.h"
#include "core/calc/calc_parameter_aci318.h"

namespace core {

class TCustomCalcDuebelACI318;

// Two corners of the approval's minimum spacing and edge distance diagram.
struct TMinValues {
  double c1 = 0;  // with the small spacing s1: the large edge distance
  double c2 = 0;
  double s1 = 0;
  double s2 = 0;
  double Minc() const { return c1 < c2 ? c1 : c2; }
  double Mins() const { return s1 < s2 ? s1 : s2; }
};

// The corners at the embedment depth aHef (the anchor's unit).
TMinValues CalcCminSmin(const catalogue::TCustomAnchorData_ACI318& aData, double aHef);
// The approved embedment depth: h_ef of a mechanical anchor, h_ef_min of an adhesive one, else 0; of a
// catalogue anchor or of a calculation anchor (a document).
double ApprovedHef(const catalogue::TCustomDuebel_ACI318& aDuebel);
double ApprovedHef(const TCustomCalcDuebelACI318& aAnchor);

class TCustomLocalPlausibilityACI318 : public TCustomLocalPlausibilities {
 public:
  TCustomLocalPlausibilityACI318(const TCustomCalcParameterACI318& aCalcParameter,
                                 const TPlausibilityTexts& aTexts)
      : TCustomLocalPlausibilities(aCalcParameter, aTexts), FParameter(aCalcParameter) {}

  // Without a catalogue anchor, the anchor result's calculation anchor (a document's) is checked as far
  // as it carries the data: the minimum member thickness of its formula, and the base checks.
  void CheckBeforCalc(TDuebelResult& aDuebelResult) override;
  void CheckAfterCalc(TDuebelResult& aDuebelResult) override;
  // d of the current data set of a mechanical or adhesive anchor, else d of the calculation anchor of an
  // ACI 318 document, else 0.
  double GetAnchorDiameter() const override;

 private:
  const catalogue::TCustomDuebel_ACI318* Duebel() const;
  void CheckEdgeAndSpacing(const TMinValues& aMin);
  void CheckThickness(double aHMin);
  void CheckCalcAnchorBeforCalc(const TCustomCalcDuebelACI318& aAnchor);
  void CheckInterpolation(const TMinValues& aMin);
  // Bond, temperature, seismic category, direction, concrete condition and inspection.
  void CheckApproval(const catalogue::TCustomDuebel_ACI318& aDuebel);
  void CheckEmbedmentRange(const catalogue::TCustomDuebel_ACI318& aDuebel);
  // Warnings of what a design in seismic category C to F assumes, and for this anchor that the steel of
  // a ductile element does not govern where its proofs show it.
  void CheckSeismicAssumptions(const TDuebelResult& aDuebelResult);
  std::string SeismicFactorClause(const std::string& aFactor) const;
  std::string Length(double aValue) const;
  foundation::TLengthUnit AnchorUnit() const;

  const TCustomCalcParameterACI318& FParameter;
};

// The three editions check alike; each class runs one check with a fresh instance.
template <int Edition>
class TLocalPlausibilityACI318 : public TCustomLocalPlausibilityACI318 {
 public:
  using TCustomLocalPlausibilityACI318::TCustomLocalPlausibilityACI318;
  static void CheckBeforCalc(const TCustomCalcParameterACI318& aParameter, const TPlausibilityTexts& aTexts,
                             TDuebelResult& aDuebelResult) {
    TLocalPlausibilityACI318 checks(aParameter, aTexts);
    checks.TCustomLocalPlausibilityACI318::CheckBeforCalc(aDuebelResult);
  }
  static void CheckAfterCalc(const TCustomCalcParameterACI318& aParameter, const TPlausibilityTexts& aTexts,
                             TDuebelResult& aDuebelResult) {
    TLocalPlausibilityACI318 checks(aParameter, aTexts);
    checks.TCustomLocalPlausibilityACI318::CheckAfterCalc(aDuebelResult);
  }
};
using TLocalPlausibilityACI318_08 = TLocalPlausibilityACI318<8>;
using TLocalPlausibilityACI318_11 = TLocalPlausibilityACI318<11>;
using TLocalPlausibilityACI318_14 = TLocalPlausibilityACI318<14>;

}  // namespace core
