/*
 * Lists the fields through which the calculation anchors are written and read, and derives a few
 * answers from them. Each class describes its own fields, while ToJson and FromJson in the base
 * pass the object on to the shared document functions. A length may sit in its field as NaN after
 * reading, so calculations go through the getters, which turn it back into infinity. The
 * temperature ranges are searched with tolerant comparisons.
 */
#include "core/calc/calc_duebel.h"

#include <cmath>

#include "core/calc/calc_document.h"
#include "foundation/tolerance.h"

namespace core {
namespace {

// A length the document carried as null (it was unlimited when written) is unlimited again.
double UnlimitedWhenNaN(double aLength) {
  // NaN compares unequal even to itself, so isnan is needed here; an ordinary comparison would let
  // it through into the calculation.
  return std::isnan(aLength) ? std::numeric_limits<double>::infinity() : aLength;
}

// "Not below" with the tolerance of the calculation model; false when either is NaN.
bool NotBelow(double aValue, double aLimit) {
  return aValue > aLimit || foundation::SameValue(aValue, aLimit);
}

}  // namespace

// The two lengths that may be unlimited are described as raw fields, so a NaN that was read stays
// in them.
void TCustomCalcAnchor::DvDescribe(persistence::TClassBuilder<TCustomCalcAnchor>& c) {
  c.Field(DV_FIELD(Fdf));
  c.Field(DV_FIELD(FMontagearten));
  c.Field(DV_FIELD(FLaenge));
  c.Field(DV_FIELD(FLaenge_Unbenutzbar));
  c.Field(DV_FIELD(FLaenge_Befestigung));
  c.Field(DV_FIELD(FIsBonded));
  c.Field(DV_FIELD(FKrafteinleitung));
  c.Field(DV_FIELD(FNutzungsdauern));
}

std::string TCustomCalcAnchor::ToJson() const {
  return CalcDocumentToJson(*this);
}

bool TCustomCalcAnchor::FromJson(std::string_view aValue) {
  return CalcAnchorDocumentFromJson(aValue, *this);
}

double TCustomCalcAnchor::Laenge() const {
  return UnlimitedWhenNaN(FLaenge);
}

double TCustomCalcAnchor::Laenge_Befestigung() const {
  return UnlimitedWhenNaN(FLaenge_Befestigung);
}

double TCustomCalcAnchor::GetTfixmax(double ahef) const {
  // Goes through the getters, so a fixture length read as null counts as unlimited, not as NaN.
  // With a fixture length of 0, an anchor length of 120, an unusable length of 10 and ahef 70, the
  // result is 120 - 10 - 70 = 40.
  if (!foundation::IsZero(Laenge_Befestigung())) return Laenge_Befestigung();
  return Laenge() - Laenge_Unbenutzbar() - ahef;
}

void TTemperatureRange::DvDescribe(persistence::TClassBuilder<TTemperatureRange>& c) {
  c.Field(DV_FIELD(FLongTermTemperature));
  c.Field(DV_FIELD(FShortTermTemperature));
}

// The list adds no fields of its own to the description.
void TTemperatureRangeList::DvDescribe(persistence::TClassBuilder<TTemperatureRangeList>& /*c*/) {}

TTemperatureRange* TTemperatureRangeList::GetByTemperature(double aLongTermTemperature,
                                                           double aShortTermTemperature) const {
  TTemperatureRange* best = nullptr;
  for (const auto& range : Storage()) {
    // Empty entries are skipped, and both temperatures must suffice. For 40 long-term and 60
    // short-term, a 24/40 range drops out while 50/80 and 72/120 remain.
    if (!range || !NotBelow(range->FLongTermTemperature, aLongTermTemperature) ||
        !NotBelow(range->FShortTermTemperature, aShortTermTemperature))
      continue;
    // Of 50/80 and 72/120 the first is kept, since 120 is not below 80. The SameValue test keeps
    // the earlier range when two short-term limits differ by no more than the tolerance.
    if (best == nullptr ||
        (range->FShortTermTemperature < best->FShortTermTemperature &&
         !foundation::SameValue(range->FShortTermTemperature, best->FShortTermTemperature)))
      best = range.get();
  }
  return best;
}

bool TCalcAnchorEN::ISEdelstahl() const {
  using catalogue::TMaterialType;
  // Any other material, including the default matOther, answers false.
  return FMaterial == TMaterialType::matR || FMaterial == TMaterialType::matHCR ||
         FMaterial == TMaterialType::matStainlessSteel_F593 || FMaterial == TMaterialType::matA2;
}

void TCalcAnchorEN::DvDescribe(persistence::TClassBuilder<TCalcAnchorEN>& c) {
  c.Field(DV_FIELD(Fhef));
  c.Field(DV_FIELD(FNrks));
  c.Field(DV_FIELD(FGammaMsN));
  c.Field(DV_FIELD(FGammaMsV));
  c.Field(DV_FIELD(Fcmin_N));
  c.Field(DV_FIELD(Fcmin_V));
  c.Field(DV_FIELD(Fcmin_smin));
  c.Field(DV_FIELD(Fsmin));
  c.Field(DV_FIELD(Fsmin_cmin));
  c.Field(DV_FIELD(FAspmin));
  c.Field(DV_FIELD(FVrks));
  c.Field(DV_FIELD(FDurchmesserAsFloat));
  c.Field(DV_FIELD(FNenndurchmesser));
  c.Field(DV_FIELD(FMaterial));
  c.Field(DV_FIELD(FSpannungsquerschnitt));
  c.Field(DV_FIELD(FKerndurchmesser));
  c.Field(DV_FIELD(FBohrernenndurchmesser));
  c.Field(DV_FIELD(FBohrverfahren));
  c.Field(DV_FIELD(FNutzungskategorien));
  c.Field(DV_FIELD(FFeuerklassen));
  c.Field(DV_FIELD(FErdbebenkategorien));
  c.Field(DV_FIELD(FTemperaturbereiche));
  c.Field(DV_FIELD(FFuerAbstandsmontage));
  c.Field(DV_FIELD(FFuerAbstandsmontageKlemmung));
}

void TCalcAnchorEN_Concrete::DvDescribe(persistence::TClassBuilder<TCalcAnchorEN_Concrete>& c) {
  c.Field(DV_FIELD(FBetonzustaende));
  c.Field(DV_FIELD(FFactorConcrete));
  c.Field(DV_FIELD(FFactorDuctility));
  c.Field(DV_FIELD(FFactorPryout));
  c.Field(DV_FIELD(FGammaMcN));
  c.Field(DV_FIELD(FGammaMspN));
  c.Field(DV_FIELD(FGammaMcpV));
  c.Field(DV_FIELD(FGammaMpN));
  c.Field(DV_FIELD(FGammaMcV));
  c.Field(DV_FIELD(FForceFactorDuctility));
}

}  // namespace core
