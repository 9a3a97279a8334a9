/*
 * Keeps a head form's ranges in two containers, an ordered list and a map of sort positions, which
 * adding, removing, clearing and assigning change together. A range in one but not the other would
 * be listed without a position or hold a position without being listed.
 */
#include "catalogue/duebel_kopfform.h"

#include "catalogue/produktpalette.h"

namespace catalogue {

TDuebelKopfform::TDuebelKopfform() : FProduktpaletten(std::make_shared<TProduktPaletteList>()) {}
TDuebelKopfform::~TDuebelKopfform() = default;

void TDuebelKopfform::Assign(const TDBObject& source) {
  TPicturedDBObject::Assign(source);
  const auto* kopfform = dynamic_cast<const TDuebelKopfform*>(&source);
  // A source of another type leaves the members below untouched. On self-assignment the return
  // keeps Clear() from emptying the very list that AddRange reads.
  if (kopfform == nullptr || kopfform == this) return;
  FName = kopfform->FName;
  FWasherUsage = kopfform->FWasherUsage;
  FTyp = kopfform->FTyp;
  // Refills this object's own list instead of sharing the source's pointer, so later changes to
  // one head form's ranges do not reach the other.
  FProduktpaletten->Clear();
  FProduktpaletten->AddRange(kopfform->FProduktpaletten->Items());
  FSortOrder = kopfform->FSortOrder;
  FIsStandard = kopfform->FIsStandard;
}

TBild* TDuebelKopfform::BildKopf() const {
  return FirstBildOfTyp(FBilder.get(), TBildType::btAuswahl);
}

void TDuebelKopfform::AddProduktpalette(TProduktpalette* produktpalette, std::int32_t sortOrder) {
  if (produktpalette == nullptr) return;
  FSortOrder.Add(produktpalette, sortOrder);  // raises before the list changes
  FProduktpaletten->Add(produktpalette);
}

void TDuebelKopfform::RemoveProduktpalette(const TProduktpalette* produktpalette) {
  if (produktpalette == nullptr) return;
  FProduktpaletten->Remove(produktpalette);
  FSortOrder.Remove(produktpalette);
}

void TDuebelKopfform::ClearProduktpaletten() {
  FProduktpaletten->Clear();
  FSortOrder.Clear();
}

}  // namespace catalogue
