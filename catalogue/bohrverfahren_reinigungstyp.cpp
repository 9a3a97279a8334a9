/*
 * Copies an entry of safety factors: the base part from any source, the two types and eight
 * factors only from another such entry. With any other source these ten fields keep their values.
 */
#include "catalogue/bohrverfahren_reinigungstyp.h"

namespace catalogue {

void TBohrverfahren_Reinigungstyp::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* entry = dynamic_cast<const TBohrverfahren_Reinigungstyp*>(&source)) {
    FBohrverfahrenTyp = entry->FBohrverfahrenTyp;
    FReinigungsTyp = entry->FReinigungsTyp;
    FGamma_instN = entry->FGamma_instN;
    FGamma_Mc = entry->FGamma_Mc;
    FGamma_Mp = entry->FGamma_Mp;
    FGamma_Msp = entry->FGamma_Msp;
    FGamma_instNWaterfilled = entry->FGamma_instNWaterfilled;
    FGamma_McWaterfilled = entry->FGamma_McWaterfilled;
    FGamma_MpWaterfilled = entry->FGamma_MpWaterfilled;
    FGamma_MspWaterfilled = entry->FGamma_MspWaterfilled;
  }
}

}  // namespace catalogue
