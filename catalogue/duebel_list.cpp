/*
 * Answers the anchor list queries in two ways. Queries for related objects walk the anchors and
 * collect what they refer to into a list from NewResult, skipping null references and repeats.
 * Queries for anchors hand a predicate to Where, mostly one built on the free functions in
 * duebel_rules, which judge a single anchor and hold no state. The template bodies stand here, so
 * the explicit instantiations at the end supply the code that the header declares extern.
 */
#include "catalogue/duebel_list.h"

#include "catalogue/artikel.h"
#include "catalogue/base_material.h"
#include "catalogue/bild.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/produktpalette.h"
#include "catalogue/schrauben_familie.h"
#include "catalogue/siebhuelse.h"

namespace catalogue {

namespace duebel_rules {

bool IsNotSupervisor(const TCustomDuebel& aDuebel) {
  if (aDuebel.Gruppe() != nullptr && aDuebel.Gruppe()->IsSupervisor()) return false;
  // Either owner alone can reserve the anchor. A missing mortar family reserves nothing, so an
  // anchor with neither group nor mortar family passes.
  return aDuebel.MoertelFamilie() == nullptr || !aDuebel.MoertelFamilie()->IsSupervisor();
}

bool HasProgrammeignung(const TCustomDuebel& aDuebel, std::string_view aProgrammeignung) {
  // An anchor without a programme list suits no programme; it is not treated as unrestricted.
  return aDuebel.Programmeignungen() && aDuebel.Programmeignungen()->Contains(aProgrammeignung);
}

bool IsInProduktpalette(const TCustomDuebel& aDuebel, const TProduktpalette* aPalette) {
  const auto paletten = aDuebel.Produktpaletten();
  // The anchor's own list must hold the range first; a mortar family that holds it cannot make up
  // for that.
  if (!paletten || !paletten->Contains(aPalette)) return false;
  const TMoertelFamilie* moertel = aDuebel.MoertelFamilie();
  // Without a mortar family the anchor's list decides alone. A mortar family that has no range
  // list rejects the anchor.
  return moertel == nullptr || (moertel->Produktpaletten() && moertel->Produktpaletten()->Contains(aPalette));
}

bool IsUsedForAutoCalculation(const TCustomDuebel& aDuebel, const TProduktpalette* aProduktpalette) {
  const TFamilie* familie = aDuebel.Familie();
  // The family is mandatory here, while a missing mortar family below is no obstacle.
  if (familie == nullptr || !familie->GetUseForAutoCalculation(aProduktpalette)) return false;
  const TMoertelFamilie* moertel = aDuebel.MoertelFamilie();
  return moertel == nullptr || moertel->GetUseForAutoCalculation(aProduktpalette);
}

bool MatchesMontagetyp(const TCustomDuebel& aDuebel, const TMontageTypeSet& aMontageTypen) {
  const TFamilie* familie = aDuebel.Familie();
  if (familie == nullptr) return false;
  // With both types in the set, each anchor that has a family matches; with an empty set none
  // does.
  return (aMontageTypen.Contains(TMontageType::mtVerbund) && familie->IsVerbund()) ||
         (aMontageTypen.Contains(TMontageType::mtMechanisch) && !familie->IsVerbund());
}

bool HasDuebelkopfform(const TCustomDuebel& aDuebel, const TDuebelKopfform* aDuebelkopfform) {
  return aDuebel.DuebelKopfformen() && aDuebel.DuebelKopfformen()->Contains(aDuebelkopfform);
}

// aSortOrder is written only when the result is true, so a caller's preset value survives a failed
// lookup.
bool FamilySortOrder(const TCustomDuebel& aDuebel, const TProduktpalette* aPalette,
                     std::int32_t& aSortOrder) {
  const TFamilie* familie = aDuebel.Familie();
  if (familie == nullptr) return false;
  // The check below asks whether a position exists, not what it is, so a stored position of 0
  // counts as found.
  const auto position = familie->Sortorder().Get(aPalette);
  if (!position) return false;
  aSortOrder = *position;
  return true;
}

bool MoertelFamilySortOrder(const TCustomDuebel& aDuebel, const TProduktpalette* aPalette,
                            std::int32_t& aSortOrder) {
  const TMoertelFamilie* moertel = aDuebel.MoertelFamilie();
  if (moertel == nullptr) return false;
  // The mortar family keeps its own positions, looked up independently of the family's, so one
  // lookup can succeed where the other fails.
  const auto position = moertel->Sortorder().Get(aPalette);
  if (!position) return false;
  aSortOrder = *position;
  return true;
}

}  // namespace duebel_rules

template <class Item>
std::shared_ptr<IGruppeList> TDuebelList<Item>::GetGruppen() const {
  // Anchors with groups A, none, B, A give the list A, B.
  auto result = this->template NewResult<TGruppeList>();
  for (const Item* duebel : this->Items())
    if (TGruppe* gruppe = duebel->Gruppe(); gruppe != nullptr && !result->Contains(gruppe))
      result->Add(gruppe);
  return result;
}

template <class Item>
std::shared_ptr<IDuebelKopfformList> TDuebelList<Item>::GetDuebelkopfformen() const {
  // Anchors with the head forms {S, P} and {P, L} give S, P, L: AddAllNew leaves out what the
  // result already holds.
  auto result = this->template NewResult<TDuebelKopfformList>();
  for (const Item* duebel : this->Items())
    if (duebel->DuebelKopfformen()) result->AddAllNew(duebel->DuebelKopfformen().get());
  return result;
}

template <class Item>
std::shared_ptr<IDuebelKopfformList> TDuebelList<Item>::GetDuebelkopfformen(bool aStandardKopfform) const {
  auto result = this->template NewResult<TDuebelKopfformList>();
  for (const Item* duebel : this->Items()) {
    if (!duebel->DuebelKopfformen()) continue;
    // The flag is tested for each head form, so one anchor can contribute to the result for true
    // and to the one for false.
    for (TDuebelKopfform* kopfform : duebel->DuebelKopfformen()->Items())
      if (kopfform->IsStandard() == aStandardKopfform && !result->Contains(kopfform)) result->Add(kopfform);
  }
  return result;
}

template <class Item>
std::shared_ptr<IFamilieList> TDuebelList<Item>::GetFamilien() const {
  auto result = this->template NewResult<TFamilieList>();
  for (const Item* duebel : this->Items())
    if (TFamilie* familie = duebel->Familie(); familie != nullptr && !result->Contains(familie))
      result->Add(familie);
  return result;
}

template <class Item>
std::shared_ptr<IMoertelFamilieList> TDuebelList<Item>::GetMoertelfamilien() const {
  auto result = this->template NewResult<TMoertelFamilieList>();
  for (const Item* duebel : this->Items())
    if (TMoertelFamilie* moertel = duebel->MoertelFamilie(); moertel != nullptr && !result->Contains(moertel))
      result->Add(moertel);
  return result;
}

template <class Item>
std::shared_ptr<ISchraubenfamilieList> TDuebelList<Item>::GetSchraubenFamilien() const {
  auto result = this->template NewResult<TSchraubenfamilieList>();
  for (const Item* duebel : this->Items())
    if (duebel->SchraubenFamilien()) result->AddAllNew(duebel->SchraubenFamilien().get());
  return result;
}

template <class Item>
std::shared_ptr<ISiebhuelseList> TDuebelList<Item>::GetSiebhuelsen() const {
  auto result = this->template NewResult<TSiebhuelseList>();
  for (const Item* duebel : this->Items())
    if (TSiebhuelse* huelse = duebel->Siebhuelse(); huelse != nullptr && !result->Contains(huelse))
      result->Add(huelse);
  return result;
}

template <class Item>
std::shared_ptr<TDuebelList<Item>> TDuebelList<Item>::GetDuebelByDuebelkopfform(
    const TDuebelKopfform* aDuebelkopfform) const {
  // Capturing by reference is sound because Where runs the predicate to the end before it returns
  // and does not keep it.
  return Where([&](const Item* d) { return duebel_rules::HasDuebelkopfform(*d, aDuebelkopfform); });
}

template <class Item>
std::shared_ptr<TDuebelList<Item>> TDuebelList<Item>::GetDuebelByNotSupervisorOnly() const {
  // Reads the anchor's own flag, whereas GetDuebelByNotSupervisor asks its group and mortar
  // family. An anchor can pass one query and fail the other.
  return Where([](const Item* d) { return !d->SupervisorOnly(); });
}

template <class Item>
std::shared_ptr<TDuebelList<Item>> TDuebelList<Item>::GetDuebelByNotSupervisor() const {
  return Where([](const Item* d) { return duebel_rules::IsNotSupervisor(*d); });
}

template <class Item>
std::shared_ptr<TDuebelList<Item>> TDuebelList<Item>::GetDuebelByProgrammeignung(
    std::string_view aProgrammeignung) const {
  // The text behind aProgrammeignung need only live until this call returns.
  return Where([&](const Item* d) { return duebel_rules::HasProgrammeignung(*d, aProgrammeignung); });
}

template <class Item>
std::shared_ptr<TDuebelList<Item>> TDuebelList<Item>::GetVisible() const {
  return Where([](const Item* d) { return d->Visible(); });
}

// Using the queries defined above with another Item type fails to link until that type gets a line
// here and an extern declaration in the header.
template class TDuebelList<TCustomDuebel>;
template class TDuebelList<TCustomDuebelEU>;
template class TDuebelList<TCustomDuebelAmerica>;

}  // namespace catalogue
