/*
 * Keeps a screw family's name and its list of articles, which Assign refills so that two families
 * refer to the same articles through separate lists.
 */
#include "catalogue/schrauben_familie.h"

#include "catalogue/artikel.h"

namespace catalogue {

TSchraubenFamilie::TSchraubenFamilie() : FSchraubenArtikel(std::make_shared<TSchraubenartikelList>()) {}
TSchraubenFamilie::~TSchraubenFamilie() = default;

void TSchraubenFamilie::Assign(const TDBObject& source) {
  TPicturedDBObject::Assign(source);
  const auto* familie = dynamic_cast<const TSchraubenFamilie*>(&source);
  // A family assigned to itself must leave here, or Clear would empty the list AddRange reads.
  if (familie == nullptr || familie == this) return;
  FName = familie->FName;
  FSchraubenArtikel->Clear();
  FSchraubenArtikel->AddRange(familie->FSchraubenArtikel->Items());
}

void TSchraubenFamilie::AddSchraubenArtikel(TSchraubenArtikel* artikel) {
  // Null is dropped here, so this method never puts an empty entry in the list.
  if (artikel != nullptr) FSchraubenArtikel->Add(artikel);
}

void TSchraubenFamilie::RemoveSchraubenArtikel(const TSchraubenArtikel* artikel) {
  FSchraubenArtikel->Remove(artikel);
}

}  // namespace catalogue
