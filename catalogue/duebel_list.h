// The anchor list TDuebelList<Item> (Item: TCustomDuebel, TCustomDuebelEU or TCustomDuebelAmerica)
// with the queries every anchor list answers. IDuebelList<Item> names the list as it is handed
// around (std::shared_ptr<IDuebelList<Item>>, const when a reader publishes it). A query never
// changes the asked list: it returns a new list of references to the same anchors in source order,
// each anchor at most once; lists of related objects hold each object once in order of first
// appearance. "Contains" compares identity. Anchors belong to their load (load_generation.h); every
// list a query returns, of anchors or of related objects, keeps the asked list's load alive, so a
// chain of queries stays valid after its source is dropped and the catalogue reloaded (see
// extended_list.h; HandleAt/HandleOf give single anchors that do the same). No query throws. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "catalogue/duebel.h"
#include "catalogue/extended_list.h"
#include "catalogue/product_lists.h"

namespace catalogue {

template <class Item>
class TDuebelList : public TExtendedList<Item> {
 public:
  using TExtendedList<Item>::TExtendedList;

  // The anchors for which aPredicate (callable with const Item*) holds; called once per anchor.
  template <class Predicate>
  std::shared_ptr<TDuebelList> Where(Predicate&& aPredicate) const {
    auto result = this->template NewResult<TDuebelList>();
    for (Item* duebel : this->Items())
      if (aPredicate(static_cast<const Item*>(duebel))) result->Add(duebel);
    return result;
  }

  // Distinct groups, families, mortar families and sieve sleeves of the anchors (missing ones skipped).
  std::shared_ptr<IGruppeList> GetGruppen() const;
  // Union of the anchors' head-form lists.
  std::shared_ptr<IDuebelKopfformList> GetDuebelkopfformen() const;
  // The distinct head forms whose IsStandard equals aStandardKopfform.
  std::shared_ptr<IDuebelKopfformList> GetDuebelkopfformen(bool aStandardKopfform) const;
  std::shared_ptr<IFamilieList> GetFamilien() const;
  std::shared_ptr<IMoertelFamilieList> GetMoertelfamilien() const;
  // Union of the anchors' screw-family lists.
  std::shared_ptr<ISchraubenfamilieList> GetSchraubenFamilien() const;
  std::shared_ptr<ISiebhuelseList> GetSiebhuelsen() const;
  // The first anchor with that ID; nullptr when none.
  Item* GetDuebelByID(std::int32_t aID) const { return this->GetByID(aID); }
  std::shared_ptr<TDuebelList> GetDuebelByDuebelkopfform(const TDuebelKopfform* aDuebelkopfform) const;
  std::shared_ptr<TDuebelList> GetDuebelByNotSupervisorOnly() const;
  // Anchors whose group and mortar family are not reserved for supervisors.
  std::shared_ptr<TDuebelList> GetDuebelByNotSupervisor() const;
  // Anchors whose programme list holds that programme name (exact text).
  std::shared_ptr<TDuebelList> GetDuebelByProgrammeignung(std::string_view aProgrammeignung) const;
  std::shared_ptr<TDuebelList> GetVisible() const;
};

template <class Item>
using IDuebelList = TDuebelList<Item>;

// Shared rules of the anchor lists, also used by the ACI 318 and EU lists.
namespace duebel_rules {
// The group is not reserved and neither is the mortar family (an anchor without group counts as
// unreserved by its group).
bool IsNotSupervisor(const TCustomDuebel& aDuebel);
bool HasProgrammeignung(const TCustomDuebel& aDuebel, std::string_view aProgrammeignung);
// Family (and mortar family, when there is one) of the anchor contain the range / use it in the
// automatic calculation.
bool IsInProduktpalette(const TCustomDuebel& aDuebel, const TProduktpalette* aPalette);
bool IsUsedForAutoCalculation(const TCustomDuebel& aDuebel, const TProduktpalette* aProduktpalette);
// mtVerbund for bonded families, mtMechanisch for the others; an anchor without family matches neither.
bool MatchesMontagetyp(const TCustomDuebel& aDuebel, const TMontageTypeSet& aMontageTypen);
bool HasDuebelkopfform(const TCustomDuebel& aDuebel, const TDuebelKopfform* aDuebelkopfform);
// The family's sort position for a range; false without family or position.
bool FamilySortOrder(const TCustomDuebel& aDuebel, const TProduktpalette* aPalette, std::int32_t& aSortOrder);
bool MoertelFamilySortOrder(const TCustomDuebel& aDuebel, const TProduktpalette* aPalette,
                            std::int32_t& aSortOrder);
}  // namespace duebel_rules

extern template class TDuebelList<TCustomDuebel>;
extern template class TDuebelList<TCustomDuebelEU>;
extern template class TDuebelList<TCustomDuebelAmerica>;

}  // namespace catalogue
