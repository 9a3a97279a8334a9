/*
 * Sets up a sieve sleeve with three empty lists, copies sleeves and finds the picture to show for
 * one.
 */
#include "catalogue/siebhuelse.h"

#include "catalogue/artikel.h"
#include "catalogue/produktpalette.h"

namespace catalogue {

TSiebhuelse::TSiebhuelse()
    : FArtikel(std::make_shared<TArtikelList>()),
      FBilder(std::make_shared<TBildList>()),
      FProduktpaletten(std::make_shared<TProduktPaletteList>()) {}

TSiebhuelse::~TSiebhuelse() = default;

void TSiebhuelse::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* huelse = dynamic_cast<const TSiebhuelse*>(&source);
  // There is no test for self-assignment here, unlike in TProduktpalette.
  if (huelse == nullptr) return;
  FName = huelse->FName;
  FAussendurchmesser = huelse->FAussendurchmesser;
  FLaenge = huelse->FLaenge;
  // AddRange copes with a list appended to itself.
  FArtikel->AddRange(huelse->FArtikel->Items());
  // Appending adds up: a sleeve with 2 pictures, assigned from one with 3, ends with 5.
  FBilder->AddRange(huelse->FBilder->Items());
  FProduktpaletten->AddRange(huelse->FProduktpaletten->Items());
}

TBild* TSiebhuelse::Bild() const {
  return FirstBildOfTyp(FBilder.get(), TBildType::btDuebel);
}

}  // namespace catalogue
