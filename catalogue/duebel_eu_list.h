// The European anchor list TDuebelEUList<Item> (Item: TCustomDuebelEU) with the filters and sorts
// of a design to European rules: base material, concrete state, drilling and cleaning, fixture
// hole, fire, seismic, installation. IDuebelEUList<Item> names the list as it is handed around.
// Rules of TDuebelList hold: new lists in source order that keep the load of their anchors alive,
// shared anchors, identity for "contains", exact text comparison, tolerant doubles. Lengths and
// diameters in mm, temperatures in °C (European data). Anchors without base material match no base-material
// rule. Only SortByFamilySortorderAndDurchmesser (a family without position for the range) and
// UpdatePartnerDuebel (a cracked anchor without twin) throw ECatalogueError. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/duebel_list.h"

namespace catalogue {

class TDBBaseMaterial;
class TDBBaseMaterialStrength;
class IDBBaseMaterialList;

template <class Item>
class TDuebelEUList : public TDuebelList<Item> {
 public:
  using TDuebelList<Item>::TDuebelList;
  using TList = TDuebelEUList;
  using TListPtr = std::shared_ptr<TDuebelEUList>;

  template <class Predicate>
  TListPtr Where(Predicate&& aPredicate) const {
    auto result = this->template NewResult<TDuebelEUList>();
    for (Item* duebel : this->Items())
      if (aPredicate(static_cast<const Item*>(duebel))) result->Add(duebel);
    return result;
  }

  // Distinct base materials (anchors without one skipped).
  std::shared_ptr<IDBBaseMaterialList> GetBaseMaterials() const;
  // Distinct Durchmesser texts (the empty text counts), in natural order.
  IDurchmesserList GetDurchmesser() const;
  // An anchor once per array value that equals its DurchmesserAsFloat exactly.
  TListPtr IncludeByDurchmesser(const std::vector<double>& aDurchmesserArray) const;
  // The anchors whose Bezeichnung does not match the regular expression (Perl syntax,
  // case-sensitive, unanchored). A pattern that does not compile excludes nothing.
  TListPtr ExcludeByName(std::string_view aRegexString) const;
  // Anchors that fit a fixture hole of diameter d; an anchor fit for both installations comes twice.
  TListPtr GetDuebelByAnbauteilLochDurchmesser(double aAnbauteilLochDurchmesser,
                                               const TMontageArten& aMontageArten, bool aVerfuellt) const;
  TListPtr GetDuebelByArtikelVerfuegbarkeit(const TProduktpalette* aPalette) const;
  TListPtr GetDuebelByBaseMaterialCategories(const TMemberCategoryTypeSet& aBaseMaterialCategories) const;
  TListPtr GetDuebelByBaseMaterial(const TDBBaseMaterial* aBaseMaterial) const;
  TListPtr GetDuebelByBaseMaterialStrength(const TDBBaseMaterialStrength* aBaseMaterialStrength) const;
  TListPtr GetDuebelByBaseMaterialFormat(TVerankerungsgrundFormatType aVerankerungsgrundFormat) const;
  TListPtr GetDuebelByBaseMaterialMaterial(TVerankerungsgrundMaterialType aVerankerungsgrundMaterial) const;
  TListPtr GetDuebelByBetonType(TBetonType aBetonType) const;
  TListPtr GetDuebelByBohrlochType(const TBohrlochTypeSet& aBohrlochTypen) const;
  TListPtr GetDuebelByBohrverfahren(TBohrverfahrenType aBohrverfahren) const;
  TListPtr GetDuebelByDuebelbiegungType(TDuebelBiegungType aDuebelbiegungtype) const;
  TListPtr GetDuebelByDuebelkopfform(const TDuebelKopfform* aDuebelkopfform) const;
  TListPtr GetDuebelByDurchmesser(double aDurchmesser) const;
  TListPtr GetDuebelByDurchmesser(std::string_view aDurchmesser) const;
  // "0" in the list stands for any diameter.
  TListPtr GetDuebelByDurchmesserList(const std::vector<std::string>& aDurchmesserList) const;
  TListPtr GetDuebelByFamilie(const TFamilie* aFamilie) const;
  TListPtr GetDuebelByFamilie(std::int32_t aFamilieId) const;
  // Family name found in the list; letter case is ignored unless aCaseSensitive.
  TListPtr GetDuebelByFamilienName(const std::vector<std::string>& aFamilien,
                                   bool aCaseSensitive = false) const;
  TListPtr GetDuebelByFestigkeitsklasse(TFestigkeitsklasseType aFestigkeitsklasse) const;
  // Strength class in the set, or fktNone.
  TListPtr GetDuebelByFestigkeitsklasse(const TFestigkeitsklasseTypeSet& aFestigkeitsklassen) const;
  TListPtr GetDuebelByFeuerwiderstand(TFeuerwiderstand aFeuerwiderstand) const;
  TListPtr GetDuebelByGruppe(const TGruppe* aGruppe) const;
  TListPtr GetDuebelByHef(double aHef) const;
  TListPtr GetDuebelByHnom(double aHnom) const;
  // matOther matches every anchor.
  TListPtr GetDuebelByMaterial(TMaterialType aMaterialtyp) const;
  TListPtr GetDuebelByMaterial(const TMaterialTypeSet& aMaterialtypen) const;
  TListPtr GetDuebelByMaxShortTimeTemperature(std::int32_t aMaxTemperature) const;
  TListPtr GetDuebelByMoertelfamilie(const TMoertelFamilie* aMoertelfamilie) const;
  // Anchors without mortar family, and those whose mortar family's name is in the list (case ignored
  // unless aCaseSensitive).
  TListPtr GetDuebelByMoertelfamilieName(const std::vector<std::string>& aFamilien,
                                         bool aCaseSensitive = false) const;
  TListPtr GetDuebelByMontageArt(TMontageArt aMontageArt) const;
  // Mounting types share at least one member with the argument.
  TListPtr GetDuebelByMontageArten(const TMontageArten& aMontageArten) const;
  TListPtr GetDuebelByMontagetyp(const TMontageTypeSet& aMontageTypen) const;
  TListPtr GetDuebelByName(std::string_view aName) const;
  TListPtr GetDuebelByNotSupervisorOnly() const;
  TListPtr GetDuebelByNotSupervisor() const;
  TListPtr GetDuebelByProduktpalette(const TProduktpalette* aPalette) const;
  // Anchors without rods, or whose first rod has no or an empty range list or one holding the range.
  TListPtr GetDuebelByAnkerstangenProduktpalette(const TProduktpalette* aPalette) const;
  TListPtr GetDuebelByProgrammeignung(std::string_view aProgrammeignung) const;
  TListPtr GetDuebelByReinigungsTyp(TReinigungsType aReinigungsTyp) const;
  TListPtr GetDuebelBySchraubenfamilie(const TSchraubenFamilie* aSchraubenFamilie) const;
  TListPtr GetDuebelByDynamic() const;
  TListPtr GetDuebelBySeismic() const;
  TListPtr GetDuebelBySeismicKategorie(TErdbebenLeistungskategorieType aErdbebentyp) const;
  TListPtr GetDuebelBySeismicBohrverfahren(TBohrverfahrenType aBohrverfahren) const;
  TListPtr GetDuebelByUseForAutoCalculation(const TProduktpalette* aProduktpalette) const;
  TListPtr GetDuebelByVerfahren(const TVerfahrenSet& aVerfahrenSet) const;
  TListPtr GetDuebelBySiebhuelse(const TSiebhuelse* aSiebhuelse) const;
  TListPtr GetDuebelByMehrfachbefestigung(bool aIsMehrfachbefestigung) const;
  TListPtr GetVisible() const;
  TListPtr GetDuebelByBohrverfahrenReinigungstyp(TBohrverfahrenType aBohrverfahren,
                                                 TReinigungsType aReinigungsTyp) const;
  TListPtr GetDuebelByDemontierbar(bool aIsDemontierbar) const;
  TListPtr GetDuebelByNutzungsdauer(TNutzungsdauer aNutzungsdauer) const;
  TListPtr GetDuebelBySandwich(bool aIsSandwich) const;

  TListPtr SortByDurchmesser(bool aAscending) const;
  TListPtr SortByFamilySortorder(const TProduktpalette* aProduktpalette, bool aAscending) const;
  // Raises ECatalogueError when a family has no sort position for the range.
  TListPtr SortByFamilySortorderAndDurchmesser(const TProduktpalette* aProduktpalette, bool aAscending) const;
  TListPtr SortByMaterial(bool aAscending) const;
  TListPtr SortByMaterialAndFestigkeitsklasse(bool aAscending) const;
  TListPtr SortByHef(bool aAscending) const;
  TListPtr SortByWVorgabe(const TProduktpalette* aProduktpalette, bool aAscending) const;
  // Designations starting with "A"/"a" after all others, each part in text order; an empty
  // designation counts as not starting with A.
  TListPtr SortByWAlphabet(bool aAscending) const;
  // ExcludeByName("^A[A-Z]").
  TListPtr ExcludeBrastelDuebel() const;
  // Links cracked/uncracked twins (PartnerDuebel) and the other depths of each anchor.
  void UpdatePartnerDuebel() const;
};

template <class Item>
using IDuebelEUList = TDuebelEUList<Item>;

extern template class TDuebelEUList<TCustomDuebelEU>;

}  // namespace catalogue
