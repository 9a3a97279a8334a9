/*
 * Builds, copies and changes a mortar family: its texts, its mortar and accessory articles and its
 * product ranges. A range is kept in three places at once, the range list, the sort positions and
 * the automatic-calculation flags, and adding, removing and clearing change the three together so
 * that they stay in step. Callers receive the lists through shared pointers, so a change made here
 * also shows in a list they already hold.
 */
#include "catalogue/moertel_familie.h"

#include "catalogue/artikel.h"
#include "catalogue/produktpalette.h"

namespace catalogue {

TMoertelFamilie::TMoertelFamilie()
    : FMoertelartikel(std::make_shared<TMoertelartikelList>()),
      FProduktpaletten(std::make_shared<TProduktPaletteList>()),
      FZubehoerartikel(std::make_shared<TZubehoerartikelList>()) {}

TMoertelFamilie::~TMoertelFamilie() = default;

void TMoertelFamilie::Assign(const TDBObject& source) {
  TPicturedDBObject::Assign(source);
  const auto* familie = dynamic_cast<const TMoertelFamilie*>(&source);
  // The base fields are copied before this test, so a source of another type still passes those
  // on. The self test keeps the Clear calls below from emptying the very lists they are about to
  // read.
  if (familie == nullptr || familie == this) return;
  FName = familie->FName;
  FNameInDB = familie->FNameInDB;
  FDisplayName = familie->FDisplayName;
  // Refills the family's own list instead of sharing the source's, so later additions to one
  // family do not show in the other.
  FMoertelartikel->Clear();
  FMoertelartikel->AddRange(familie->FMoertelartikel->Items());
  FProduktpaletten->Clear();
  FProduktpaletten->AddRange(familie->FProduktpaletten->Items());
  FSortOrder = familie->FSortOrder;
  FAutoCalculationDictionary = familie->FAutoCalculationDictionary;
  FZubehoerartikel->Clear();
  FZubehoerartikel->AddRange(familie->FZubehoerartikel->Items());
  FIsSupervisor = familie->FIsSupervisor;
}

void TMoertelFamilie::AddProduktpalette(TProduktpalette* produktpalette, std::int32_t sortOrder,
                                        bool useForAutoCalculation) {
  if (produktpalette == nullptr) return;
  // Tested before the first change, so a refused range leaves the list and both maps as they were.
  if (FSortOrder.Contains(produktpalette) || FAutoCalculationDictionary.Contains(produktpalette))
    throw ECatalogueError("Duplicates not allowed");
  FSortOrder.Add(produktpalette, sortOrder);
  FAutoCalculationDictionary.Add(produktpalette, useForAutoCalculation);
  FProduktpaletten->Add(produktpalette);
}

void TMoertelFamilie::RemoveProduktpalette(const TProduktpalette* produktpalette) {
  if (produktpalette == nullptr) return;
  FProduktpaletten->Remove(produktpalette);
  FSortOrder.Remove(produktpalette);
  FAutoCalculationDictionary.Remove(produktpalette);
}

void TMoertelFamilie::ClearProduktpaletten() {
  FProduktpaletten->Clear();
  FSortOrder.Clear();
  FAutoCalculationDictionary.Clear();
}

bool TMoertelFamilie::GetUseForAutoCalculation(const TProduktpalette* produktpalette) const {
  return FAutoCalculationDictionary.Get(produktpalette).value_or(false);
}

void TMoertelFamilie::AddMoertelArtikel(TMoertelArtikel* artikel) {
  // Unlike AddProduktpalette, this makes no duplicate test of its own.
  if (artikel != nullptr) FMoertelartikel->Add(artikel);
}

void TMoertelFamilie::RemoveMoertelArtikel(const TMoertelArtikel* artikel) {
  FMoertelartikel->Remove(artikel);
}

void TMoertelFamilie::AddZubehoerArtikel(TZubehoerArtikel* artikel) {
  if (artikel != nullptr) FZubehoerartikel->Add(artikel);
}

void TMoertelFamilie::RemoveZubehoerArtikel(const TZubehoerArtikel* artikel) {
  FZubehoerartikel->Remove(artikel);
}

}  // namespace catalogue
