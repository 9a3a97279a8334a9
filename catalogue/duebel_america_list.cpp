/*
 * Filters and sorts lists of American anchors. A filter passes a predicate to Where and returns
 * the resulting list, so filters can be chained; the sorts reorder a copy of the item pointers and
 * wrap it in a new result. Predicates that need ACI 318 data cast the item first and mostly drop
 * items of other classes. Several read the anchor's Current record, so the unit system has to be
 * set on the anchors before they give useful results. Rules about palettes, families and mounting
 * are left to duebel_rules.
 */
#include "catalogue/duebel_america_list.h"

#include <algorithm>

#include "catalogue/ankerstange.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/temperaturbereich.h"
#include "foundation/tolerance.h"

namespace catalogue {
namespace {

// Null for a null pointer as well as for an anchor of another class, so callers need a single
// check.
const TCustomDuebel_ACI318* AsACI318(const TCustomDuebel* duebel) {
  return dynamic_cast<const TCustomDuebel_ACI318*>(duebel);
}

// Judges by the material alone, so it also works for anchors that are not ACI 318 anchors.
bool IsRebarMaterial(TMaterialType material) {
  switch (material) {
    case TMaterialType::matBSt:
    case TMaterialType::matCarbonSteel_ASTM_A_615:
    case TMaterialType::matASTM_A767:
    case TMaterialType::matASTM_A996:
    case TMaterialType::matASTM_A706:
      return true;
    default:
      return false;
  }
}

bool ContainsText(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Designation of a record; a missing record has none.
const std::string* DiameterNameOf(const TCustomAnchorData_ACI318* data) {
  // Points into the record instead of copying the text; do not keep it longer than the record.
  return data != nullptr ? &data->DiameterName() : nullptr;
}

// Mechanical anchors give h_ef, adhesive ones the lower limit h_ef_min. The value is in the
// current record's unit, and 0 stands for "no depth known".
double DepthOf(const TCustomDuebel* duebel) {
  if (const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(duebel))
    return mechanical->Current() != nullptr ? mechanical->Current()->h_ef() : 0.0;
  if (const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(duebel))
    return adhesive->Current() != nullptr ? adhesive->Current()->h_ef_min() : 0.0;
  return 0.0;
}

double NominalDiameterOf(const TCustomDuebel* duebel) {
  const TCustomDuebel_ACI318* aci = AsACI318(duebel);
  // An anchor without a current record counts as diameter 0 and so sorts ahead of any positive
  // diameter in ascending order.
  return aci != nullptr && aci->Current() != nullptr ? aci->Current()->d() : 0.0;
}

int Sign(std::int64_t value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Both positions exist: their difference's sign; otherwise std::nullopt-like "no decision" (2).
constexpr int cNoDecision = 2;

// Sign yields only -1, 0 or 1, so cNoDecision cannot be mistaken for a comparison result; callers
// have to test for it before using the sign.
int CompareFamilyPositions(const TCustomDuebel& a, const TCustomDuebel& b, const TProduktpalette* palette) {
  std::int32_t left = 0, right = 0;
  if (!duebel_rules::FamilySortOrder(a, palette, left) || !duebel_rules::FamilySortOrder(b, palette, right))
    return cNoDecision;
  // Widened to 64 bits because the difference of two 32-bit positions can overflow: 2147483647 -
  // (-1) is 2147483648, which still gives 1 here.
  return Sign(std::int64_t{left} - right);
}

int CompareMoertelPositions(const TCustomDuebel& a, const TCustomDuebel& b, const TProduktpalette* palette) {
  std::int32_t left = 0, right = 0;
  if (!duebel_rules::MoertelFamilySortOrder(a, palette, left) ||
      !duebel_rules::MoertelFamilySortOrder(b, palette, right))
    return cNoDecision;
  return Sign(std::int64_t{left} - right);
}

}  // namespace

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByVerfahren(
    const TVerfahrenSet& aVerfahrenSet) const {
  return Where([&](const Item* d) { return aVerfahrenSet.Contains(d->Verfahren()); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetByIsMechanical(
    bool aIsMechanical) const {
  return Where([&](const Item* d) { return d->IsMechanicalAnchor() == aIsMechanical; });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetByIsAdhesive(bool aIsAdhesive) const {
  return Where([&](const Item* d) { return d->IsAdhesiveAnchor() == aIsAdhesive; });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetByIsRebar(bool aIsRebar) const {
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    // Anchors of other classes drop out for true and for false alike, so the two results need not
    // add up to the whole list.
    return aci != nullptr && aci->IsRebar() == aIsRebar;
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetByIsThreadedRod(
    bool aIsThreadedRod) const {
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    // Asking for false keeps mechanical anchors and rebar, since IsThreadedRod means adhesive and
    // not rebar.
    return aci != nullptr && aci->IsThreadedRod() == aIsThreadedRod;
  });
}

template <class Item>
IDurchmesserList TDuebelAmericaList<Item>::GetDurchmesser() const {
  auto result = std::make_shared<TDurchmesserList>();
  for (const Item* d : this->Items()) {
    const auto* aci = AsACI318(d);
    // Without a current record there is no designation to list.
    if (aci == nullptr || aci->Current() == nullptr) continue;
    // Several anchors can share a diameter; each designation is entered once.
    if (!result->Contains(aci->Current()->DiameterName())) result->Add(aci->Current()->DiameterName());
  }
  result->Sort();
  return result;
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByBetonType(
    TBetonType aBetonType) const {
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    if (aci == nullptr) return false;
    // Only btGerissen asks for the cracked-concrete approval; every other value tests the
    // uncracked one.
    return aBetonType == TBetonType::btGerissen ? aci->AllowedInCrackedConcrete()
                                                : aci->AllowedInUncrackedConcrete();
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetByDiameterType(
    TAnchorDiameterType aDiameterType) const {
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    return aci != nullptr && aci->DiameterType() == aDiameterType;
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetByNotSupervisorOnly() const {
  // Tests the anchor's own flag only, whereas GetDuebelByNotSupervisor leaves the decision to
  // duebel_rules.
  return Where([](const Item* d) { return !d->SupervisorOnly(); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByNotSupervisor() const {
  return Where([](const Item* d) { return duebel_rules::IsNotSupervisor(*d); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetVisible() const {
  return Where([](const Item* d) { return d->Visible(); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByMaterial(
    const TMaterialTypeSet& aMaterialtypen) const {
  return Where([&](const Item* d) { return aMaterialtypen.Contains(d->Material()); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByMontagetyp(
    const TMontageTypeSet& aMontageTypen) const {
  return Where([&](const Item* d) { return duebel_rules::MatchesMontagetyp(*d, aMontageTypen); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByVerbindungType(
    TVerbindungType aVerbindungType) const {
  const bool rebar = aVerbindungType == TVerbindungType::vtBewehrung;
  // Comparing the two booleans serves both directions: vtBewehrung keeps the rebar materials, any
  // other connection type keeps all the rest.
  return Where([&](const Item* d) { return IsRebarMaterial(d->Material()) == rebar; });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByMaxShortTimeTemperature(
    std::int32_t aMaxTemperature) const {
  return Where([&](const Item* d) {
    const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(d);
    // Anchors that are not adhesive have no temperature ranges here and always pass. An adhesive
    // anchor needs a range covering the value, which is read in the unit of its Current record (°F
    // or °C); without a current record it drops out.
    return adhesive == nullptr ||
           adhesive->GetTemperaturbereich(static_cast<double>(aMaxTemperature)) != nullptr;
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByFamilie(
    const TFamilie* aFamilie) const {
  // Compares pointers, so the same family object is needed, not an equal one. A null aFamilie
  // keeps the anchors without a family.
  return Where([&](const Item* d) { return d->Familie() == aFamilie; });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByMoertelfamilie(
    const TMoertelFamilie* aMoertelfamilie) const {
  return Where([&](const Item* d) {
    // Unlike GetDuebelByFamilie, a null argument matches nothing, because anchors without a mortar
    // family are excluded first.
    return d->MoertelFamilie() != nullptr && d->MoertelFamilie() == aMoertelfamilie;
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByUseForAutoCalculation(
    const TProduktpalette* aProduktpalette) const {
  return Where([&](const Item* d) { return duebel_rules::IsUsedForAutoCalculation(*d, aProduktpalette); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Where([&](const Item* d) { return duebel_rules::IsInProduktpalette(*d, aPalette); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByBohrverfahren(
    TBohrverfahrenType aBohrverfahren) const {
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    return aci != nullptr && aci->BohrverfahrenTypeSet().Contains(aBohrverfahren);
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByDurchmesserList(
    const std::vector<std::string>& aDurchmesserList) const {
  // The entry "0" stands for every diameter: {"0", "1/2"} filters by class only, while an empty
  // list keeps nothing.
  const bool any = ContainsText(aDurchmesserList, "0");
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    if (aci == nullptr) return false;
    // Tested before the record is looked up, so with "0" even an ACI 318 anchor without a current
    // record stays.
    if (any) return true;
    const std::string* name = DiameterNameOf(aci->Current());
    // Designations are compared as exact text, not as numbers.
    return name != nullptr && ContainsText(aDurchmesserList, *name);
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByDurchmesserList(
    const std::vector<std::string>& aDurchmesserList, TEinheitenType aUnitType) const {
  const bool any = ContainsText(aDurchmesserList, "0");
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    if (aci == nullptr) return false;
    if (any) return true;
    // Picks the record by aUnitType instead of Current, so the result does not depend on the unit
    // system set on the anchor; et4 selects the imperial record, any other value the metric one.
    const std::string* name =
        DiameterNameOf(aUnitType == TEinheitenType::et4 ? aci->Imperial() : aci->Metric());
    return name != nullptr && ContainsText(aDurchmesserList, *name);
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByFestigkeitsklasse(
    const TFestigkeitsklasseTypeSet& aFestigkeitsklassen) const {
  return Where([&](const Item* d) {
    // An anchor without a strength class passes whatever set is given, even an empty one.
    return d->Festigkeitsklasse() == TFestigkeitsklasseType::fktNone ||
           aFestigkeitsklassen.Contains(d->Festigkeitsklasse());
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByGruppe(
    const TGruppe* aGruppe) const {
  return Where([&](const Item* d) { return d->Gruppe() == aGruppe; });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByAnkerstangenProduktpalette(
    const TProduktpalette* aPalette) const {
  return Where([&](const Item* d) {
    const auto& stangen = d->Ankerstangen();
    // Anchors without rods are not restricted by a rod palette. This check also has to precede
    // First().
    if (!stangen || stangen->IsEmpty()) return true;
    const auto& paletten = stangen->First()->Produktpaletten();
    // The first rod decides for the anchor; if it has no palette list, the anchor passes.
    return !paletten || paletten->Contains(aPalette);
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByDemontierbar(
    bool aIsDemontierbar) const {
  return Where([&](const Item* d) { return d->IsDemontierbar() == aIsDemontierbar; });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByBohrlochType(
    const TBohrlochTypeSet& aBohrlochTypen, TACI_Inspection aInspection) const {
  return Where([&](const Item* d) {
    if (d->IsAdhesiveAnchor()) {
      TACI_ConcreteCondition condition;
      // Only the first match in this order is tested: a set with bltTrocken and bltWassergefuellt
      // checks the dry factors alone.
      if (aBohrlochTypen.Contains(TBohrlochType::bltTrocken))
        condition = TACI_ConcreteCondition::ccDry;
      else if (aBohrlochTypen.Contains(TBohrlochType::bltFeucht))
        condition = TACI_ConcreteCondition::ccWaterSaturated;
      else if (aBohrlochTypen.Contains(TBohrlochType::bltWassergefuellt))
        condition = TACI_ConcreteCondition::ccWaterFilledHoles;
      else if (aBohrlochTypen.Contains(TBohrlochType::bltUnterWasser))
        condition = TACI_ConcreteCondition::ccSubmerged;
      else
        return true;  // no hole condition asked for
      const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(d);
      // Both factors must be non-zero. They default to 0, so a combination never filled in
      // excludes the anchor: φ 0.65 with κ 0 is dropped. An inspection that is neither continuous
      // nor periodic also yields 0 and drops every adhesive anchor.
      return adhesive != nullptr && !foundation::IsZero(adhesive->GetConditionPhi(aInspection, condition)) &&
             !foundation::IsZero(adhesive->GetConditionKappa(aInspection, condition));
    }
    // For the remaining anchors only a water-filled hole matters; aInspection plays no part.
    if (!aBohrlochTypen.Contains(TBohrlochType::bltWassergefuellt)) return true;
    const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(d);
    return mechanical != nullptr && mechanical->WassergefuelltesBohrloch();
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByHef(double aHef) const {
  // Compares with a tolerance. aHef must be in the unit of the current records; 0 also matches
  // anchors for which DepthOf finds no depth.
  return Where([&](const Item* d) { return foundation::SameValue(DepthOf(d), aHef); });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::GetDuebelByConcreteType(
    TACI_ConcreteType aConcreteType) const {
  return Where([&](const Item* d) {
    const auto* aci = AsACI318(d);
    if (aci == nullptr) return false;
    // Normal concrete accepts approval for either state, cracked or uncracked; every other
    // concrete type is judged by the sand-lightweight flag.
    if (aConcreteType == TACI_ConcreteType::Normalbeton)
      return aci->AllowedInUncrackedConcrete() || aci->AllowedInCrackedConcrete();
    return aci->AllowedInSandLightweightConcrete();
  });
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::SortByFamilySortorder(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  // Sorts a copy, leaving the order of this list untouched.
  std::vector<Item*> items = this->Items();
  std::stable_sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
    const int order = CompareFamilyPositions(*a, *b, aProduktpalette);
    if (order == cNoDecision) return false;
    // Descending order flips the test instead of reversing the result, so equal positions keep
    // their original order in both directions.
    return aAscending ? order < 0 : order > 0;
  });
  return this->template NewResult<TDuebelAmericaList>(std::move(items));
}

template <class Item>
std::shared_ptr<TDuebelAmericaList<Item>> TDuebelAmericaList<Item>::SortByWVorgabe(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  // Keys in falling priority: diameter, family position, mortar position, material, strength
  // class. A later key counts only when the earlier ones are equal or give no decision; two
  // anchors of diameters 12 and 16 are settled by the first key whatever their families.
  const auto compare = [&](const Item* a, const Item* b) {
    if (const int byDiameter = foundation::CompareValue(NominalDiameterOf(a), NominalDiameterOf(b));
        byDiameter != 0)
      return byDiameter;
    if (const int byFamily = CompareFamilyPositions(*a, *b, aProduktpalette);
        byFamily != cNoDecision && byFamily != 0)
      return byFamily;
    if (const int byMortar = CompareMoertelPositions(*a, *b, aProduktpalette);
        byMortar != cNoDecision && byMortar != 0)
      return byMortar;
    // Material is compared by its text through TMaterialComparer, not by enum value.
    if (const int byMaterial = TMaterialComparer::CompareResult(a->MaterialToString(), b->MaterialToString());
        byMaterial != 0)
      return byMaterial;
    // The last key follows the declaration values of the enum, so renumbering
    // TFestigkeitsklasseType changes this order.
    return Sign(std::int64_t{static_cast<int>(a->Festigkeitsklasse())} -
                static_cast<int>(b->Festigkeitsklasse()));
  };
  std::vector<Item*> items = this->Items();
  std::stable_sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
    const int order = compare(a, b);
    return aAscending ? order < 0 : order > 0;
  });
  return this->template NewResult<TDuebelAmericaList>(std::move(items));
}

// The member templates are defined in this source file, so other sources can link only against
// instantiations made explicitly; a list of another item type needs its own line here.
template class TDuebelAmericaList<TCustomDuebelAmerica>;

}  // namespace catalogue
