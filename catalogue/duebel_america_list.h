// The ACI 318 anchor list TDuebelAmericaList<Item> (Item: TCustomDuebelAmerica) with the filters
// and sorts by which the application core narrows the catalogue to what fits a position.
// IDuebelAmericaList<Item> names the list as it is handed around. Rules of TDuebelList hold: new
// lists in source order that keep the load of their anchors alive, shared anchors, identity for
// "contains". Lengths (GetDuebelByHef) and temperatures (GetDuebelByMaxShortTimeTemperature) are in
// the unit system of each anchor's Current record (in and °F imperial, mm and °C metric). Rules
// that name ACI 318 data match only TCustomDuebel_ACI318 anchors; an anchor whose Current record is
// missing counts as having no data (depth and diameter 0, no designation). No query throws, except
// UpdatePartnerDuebel (ECatalogueError "Partnerduebel for %s not assigned"). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/db_base_types.h"
#include "catalogue/duebel_list.h"

namespace catalogue {

template <class Item>
class TDuebelAmericaList : public TDuebelList<Item> {
 public:
  using TDuebelList<Item>::TDuebelList;

  template <class Predicate>
  std::shared_ptr<TDuebelAmericaList> Where(Predicate&& aPredicate) const {
    auto result = this->template NewResult<TDuebelAmericaList>();
    for (Item* duebel : this->Items())
      if (aPredicate(static_cast<const Item*>(duebel))) result->Add(duebel);
    return result;
  }

  std::shared_ptr<TDuebelAmericaList> GetDuebelByVerfahren(const TVerfahrenSet& aVerfahrenSet) const;
  std::shared_ptr<TDuebelAmericaList> GetByIsMechanical(bool aIsMechanical) const;
  std::shared_ptr<TDuebelAmericaList> GetByIsAdhesive(bool aIsAdhesive) const;
  std::shared_ptr<TDuebelAmericaList> GetByIsRebar(bool aIsRebar) const;
  std::shared_ptr<TDuebelAmericaList> GetByIsThreadedRod(bool aIsThreadedRod) const;
  // Each DiameterName of the Current records once, in natural order.
  IDurchmesserList GetDurchmesser() const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByBetonType(TBetonType aBetonType) const;
  std::shared_ptr<TDuebelAmericaList> GetByDiameterType(TAnchorDiameterType aDiameterType) const;
  std::shared_ptr<TDuebelAmericaList> GetByNotSupervisorOnly() const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByNotSupervisor() const;
  std::shared_ptr<TDuebelAmericaList> GetVisible() const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByMaterial(const TMaterialTypeSet& aMaterialtypen) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByMontagetyp(const TMontageTypeSet& aMontageTypen) const;
  // vtBewehrung: rebar materials; vtNone and vtGewinde: every other material.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByVerbindungType(TVerbindungType aVerbindungType) const;
  // Adhesive anchors with a temperature range for that short-term temperature, and every other anchor.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByMaxShortTimeTemperature(std::int32_t aMaxTemperature) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByFamilie(const TFamilie* aFamilie) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByMoertelfamilie(const TMoertelFamilie* aMoertelfamilie) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByUseForAutoCalculation(
      const TProduktpalette* aProduktpalette) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByProduktpalette(const TProduktpalette* aPalette) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByBohrverfahren(TBohrverfahrenType aBohrverfahren) const;
  // "0" in the list stands for any diameter. Without a unit type the Current record's designation
  // decides; et4 compares the imperial record's, et1 to et3 the metric record's.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByDurchmesserList(
      const std::vector<std::string>& aDurchmesserList) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByDurchmesserList(
      const std::vector<std::string>& aDurchmesserList, TEinheitenType aUnitType) const;
  // Strength class in the set, or fktNone.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByFestigkeitsklasse(
      const TFestigkeitsklasseTypeSet& aFestigkeitsklassen) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByGruppe(const TGruppe* aGruppe) const;
  // Anchors without rods, or whose first rod has no range list or one that holds the range.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByAnkerstangenProduktpalette(
      const TProduktpalette* aPalette) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByDemontierbar(bool aIsDemontierbar) const;
  // Adhesive anchors: φ and κ of the first requested hole condition are approved (an empty set
  // asks for nothing and keeps them). Others: water-filled holes only when approved for them.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByBohrlochType(const TBohrlochTypeSet& aBohrlochTypen,
                                                              TACI_Inspection aInspection) const;
  // h_ef (mechanical) or h_ef_min (adhesive) of Current equals aHef; 0 for other anchors.
  std::shared_ptr<TDuebelAmericaList> GetDuebelByHef(double aHef) const;
  std::shared_ptr<TDuebelAmericaList> GetDuebelByConcreteType(TACI_ConcreteType aConcreteType) const;
  // By the families' sort positions for the range (equal when either has none).
  std::shared_ptr<TDuebelAmericaList> SortByFamilySortorder(const TProduktpalette* aProduktpalette,
                                                            bool aAscending) const;
  // By nominal diameter, family and mortar family positions, material text, strength class.
  std::shared_ptr<TDuebelAmericaList> SortByWVorgabe(const TProduktpalette* aProduktpalette,
                                                     bool aAscending) const;
  // Links cracked/uncracked twins (PartnerDuebel) and the other depths of each anchor.
  void UpdatePartnerDuebel() const;
};

template <class Item>
using IDuebelAmericaList = TDuebelAmericaList<Item>;

extern template class TDuebelAmericaList<TCustomDuebelAmerica>;

}  // namespace catalogue
