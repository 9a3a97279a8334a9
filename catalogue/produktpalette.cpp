/*
 * Gives each product range a country list of its own, and copies a range by refilling that list.
 */
#include "catalogue/produktpalette.h"

namespace catalogue {

TProduktpalette::TProduktpalette() : FLaender(std::make_shared<TLandList>()) {}

void TProduktpalette::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* palette = dynamic_cast<const TProduktpalette*>(&source);
  // Self-assignment stops here, because Clear would also empty the source's list.
  if (palette == nullptr || palette == this) return;
  FName = palette->FName;
  FResID = palette->FResID;
  FLaender->Clear();
  FLaender->AddRange(palette->FLaender->Items());
  FIsStandard = palette->FIsStandard;
}

}  // namespace catalogue
