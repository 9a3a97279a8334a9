/*
 * Answers the typed questions callers put to catalogue lists: selections, single lookups,
 * orderings and collections gathered from member lists. A selection hands a condition to Filter,
 * an ordering hands a comparison to Sorted, and a lookup takes the first match or nullptr. The
 * conditions differ in how they treat numbers, some comparing exactly and some with a tolerance,
 * and in what an absent argument or a zero in the data means. The two intersection tests also
 * serve as building blocks for matching anchors elsewhere.
 */
#include "catalogue/product_lists.h"

#include <cmath>
#include <limits>

#include "catalogue/ankerstange.h"
#include "catalogue/artikel.h"
#include "catalogue/bild.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/db_profil.h"
#include "catalogue/duebel.h"
#include "catalogue/duebel_db_utils.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/land.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/produktpalette.h"
#include "catalogue/schrauben_familie.h"
#include "foundation/tolerance.h"

namespace catalogue {
namespace {

using foundation::CompareValue;
using foundation::IsZero;
using foundation::SameValue;

bool HasPalette(const std::shared_ptr<IProduktpaletteList>& paletten, const TProduktpalette* palette) {
  // A product without a range list belongs to no range and is left out by the GetByProduktpalette
  // filters.
  return paletten && paletten->Contains(palette);
}

// a is not greater than b, tolerantly.
bool NotGreater(double a, double b) {
  // The second test admits values that rounding has pushed slightly above b, so a thickness
  // exactly on a limit is not lost.
  return a < b || SameValue(a, b);
}

// Sort-position comparison of two items with per-range positions: 0 when either has none.
template <class Object>
int CompareSortOrder(const Object* a, const Object* b, const TProduktpalette* palette, bool ascending) {
  const auto left = a->Sortorder().Get(palette);
  const auto right = b->Sortorder().Get(palette);
  if (!left || !right) return 0;
  // Widened to 64 bits before subtracting: positions 2000000000 and -2000000000 differ by
  // 4000000000, which 32 bits cannot hold. Descending order swaps the operands rather than
  // negating the result.
  const std::int64_t difference = ascending ? std::int64_t{*left} - *right : std::int64_t{*right} - *left;
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

}  // namespace

// --- articles -------------------------------------------------------------------------------

std::shared_ptr<IArtikelList> TArtikelList::GetByProduktpalette(
    const TProduktpalette* aProduktpalette) const {
  return Filter<TArtikelList>(
      [&](const TArtikel* a) { return HasPalette(a->Produktpaletten(), aProduktpalette); });
}

// --- pictures -------------------------------------------------------------------------------

std::shared_ptr<IBildList> TBildList::GetByTyp(const TBildTypeSet& aBildTypes) const {
  return Filter<TBildList>([&](const TBild* bild) { return aBildTypes.Contains(bild->BildTyp()); });
}

std::shared_ptr<IBildList> TBildList::GetByTyp(TBildType aBildType) const {
  // Wraps the type in a set of one, so both overloads share the same condition.
  return GetByTyp(TBildTypeSet{aBildType});
}

TBild* TBildList::GetBildByMaterial(TMaterialType aMaterial) const {
  return FirstOrDefault([&](const TBild* bild) { return bild->Material() == aMaterial; });
}

// --- anchor articles ------------------------------------------------------------------------

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::GetByKopfform(
    const TDuebelKopfform* aKopfform) const {
  // No head form means no restriction. When the list itself is returned, the caller shares it, and
  // changes made through the result change this list. The cast is needed because the method is
  // const while the result type is not.
  if (aKopfform == nullptr) {
    // The list itself; a list that is not held by a shared_ptr can only hand out a copy.
    if (auto self = std::const_pointer_cast<TDuebelartikelList>(weak_from_this().lock())) return self;
    return Filter<TDuebelartikelList>([](const TDuebelArtikel*) { return true; });
  }
  // Compares addresses, so a different head form object with the same name or ID does not match.
  return Filter<TDuebelartikelList>([&](const TDuebelArtikel* a) { return a->Kopfform() == aKopfform; });
}

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::GetByKopfform(
    const IDuebelKopfformList* aKopfformen) const {
  return Filter<TDuebelartikelList>([&](const TDuebelArtikel* a) {
    // A missing list selects nothing here, whereas a missing single head form in the overload
    // above selects everything. Articles without a head form are left out as well.
    return aKopfformen != nullptr && a->Kopfform() != nullptr && aKopfformen->Contains(a->Kopfform());
  });
}

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::GetByTfix(TKlemmdicke aTfix, TVerankerungstiefe aHef,
                                                                  TScheibendicke aWasher) const {
  return Filter<TDuebelartikelList>([&](const TDuebelArtikel* a) {
    // Articles with this head version skip the thickness check and are kept for whatever thickness
    // is asked.
    if (a->Kopfform() != nullptr && a->Kopfform()->Typ() == THeadVersions::hv_I) return true;
    // Both limits count as inside. With a range from 5 to 20, a thickness of 20 is kept and 25 is
    // dropped. The upper limit depends on the anchorage depth and the washer, so it is worked out
    // per call.
    return NotGreater(a->tfix_min(), aTfix.Value) &&
           NotGreater(aTfix.Value, a->GetTfixmax_WithWasher(aHef, aWasher));
  });
}

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::GetByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Filter<TDuebelartikelList>(
      [&](const TDuebelArtikel* a) { return HasPalette(a->Produktpaletten(), aPalette); });
}

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::GetByErdbeben(bool aIsErdbeben) const {
  // Without the earthquake flag the whole content passes. With it, a length of 200.0 stays and
  // 200.1 is dropped.
  return Filter<TDuebelartikelList>([&](const TDuebelArtikel* a) { return !aIsErdbeben || a->l() <= 200.0; });
}

TDuebelArtikel* TDuebelartikelList::GetBestArtikelByTFix(TKlemmdicke aTfix, TVerankerungstiefe aHef,
                                                         TScheibendicke aWasher) const {
  TDuebelArtikel* best = nullptr;
  // Infinity lets the first fitting article with a finite upper limit win the comparison below. It
  // also stays in place when a fallback is taken, so the fallback sets no bar for later articles.
  double bestMax = std::numeric_limits<double>::infinity();
  for (TDuebelArtikel* artikel : Items()) {
    const double m = artikel->GetTfixmax_WithWasher(aHef, aWasher);
    if (IsZero(m) && best == nullptr) {
      best = artikel;  // a fallback without clamping data; any qualifying article replaces it
      continue;
    }
    // Looks for the article with the smallest upper limit that still covers the thickness. For a
    // thickness of 15, lower limits of 0 and upper limits of 0, 30, 20 and 50 in list order, the
    // choice goes from the fallback to 30 and then to 20, and 50 is refused. Upper limits that are
    // equal within the tolerance keep the earlier article.
    if (NotGreater(aTfix.Value, m) && NotGreater(artikel->tfix_min(), aTfix.Value) && m < bestMax &&
        !SameValue(m, bestMax)) {
      best = artikel;
      bestMax = m;
    }
  }
  return best;
}

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::SortByName() const {
  return Sorted<TDuebelartikelList>([](const TDuebelArtikel* a, const TDuebelArtikel* b) {
    return TDuebelDBUtils::CompareNatural(a->Name(), b->Name()) < 0;
  });
}

std::shared_ptr<IDuebelArtikelList> TDuebelartikelList::SortByTfixLaenge(double aHef) const {
  return Sorted<TDuebelartikelList>([aHef](const TDuebelArtikel* a, const TDuebelArtikel* b) {
    const int byTfix = CompareValue(a->GetTfixmax(aHef), b->GetTfixmax(aHef));
    // The length decides when the clamping thicknesses at this depth are equal within the
    // tolerance.
    if (byTfix != 0) return byTfix < 0;
    return CompareValue(a->l(), b->l()) < 0;
  });
}

// --- head forms -----------------------------------------------------------------------------

TDuebelKopfform* TDuebelKopfformList::GetDuebelKopfformByID(std::int32_t aID) const {
  return GetByID(aID);
}

TDuebelKopfform* TDuebelKopfformList::GetByName(std::string_view aName) const {
  // An exact comparison, including upper and lower case.
  return FirstOrDefault([&](const TDuebelKopfform* k) { return k->Name() == aName; });
}

bool TDuebelKopfformList::IntersectionOrEmpty(const IDuebelKopfformList* aList) const {
  // A missing list is treated like an empty one.
  if (aList == nullptr) return IsEmpty();
  if (IsEmpty() && aList->IsEmpty()) return true;
  // Reached when at least one list has entries. If the other is empty, nothing matches and the
  // answer is false, so an anchor without head forms does not fit one that has them.
  return Any([&](const TDuebelKopfform* k) { return aList->Contains(k); });
}

std::shared_ptr<IDuebelKopfformList> TDuebelKopfformList::SortByName() const {
  return Sorted<TDuebelKopfformList>([](const TDuebelKopfform* a, const TDuebelKopfform* b) {
    return TDuebelDBUtils::CompareNatural(a->Name(), b->Name()) < 0;
  });
}

std::shared_ptr<IDuebelKopfformList> TDuebelKopfformList::SortBySortOrder(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  return Sorted<TDuebelKopfformList>([&](const TDuebelKopfform* a, const TDuebelKopfform* b) {
    // The positions belong to the given range, so the same head forms can come out in a different
    // order for another range.
    return CompareSortOrder(a, b, aProduktpalette, aAscending) < 0;
  });
}

// --- families and groups --------------------------------------------------------------------

std::shared_ptr<IFamilieList> TFamilieList::SortByName() const {
  return Sorted<TFamilieList>([](const TFamilie* a, const TFamilie* b) {
    return TDuebelDBUtils::CompareNatural(a->Name(), b->Name()) < 0;
  });
}

std::shared_ptr<IFamilieList> TFamilieList::SortByNameTranslated() const {
  return Sorted<TFamilieList>([](const TFamilie* a, const TFamilie* b) {
    // Sorts by the translated text, so the order can differ from that of SortByName.
    return TDuebelDBUtils::CompareNatural(a->NameTranslated(), b->NameTranslated()) < 0;
  });
}

std::shared_ptr<IDuebelKopfformList> TGruppeList::GetDuebelKopfformList() const {
  auto result = NewResult<TDuebelKopfformList>();
  // Walks the groups in list order, so head forms of earlier groups are offered to the result
  // first.
  for (const TGruppe* gruppe : Items()) result->AddAllNew(gruppe->DuebelKopfformen().get());
  return result;
}

std::shared_ptr<ISchraubenfamilieList> TGruppeList::GetSchraubenfamilien() const {
  auto result = NewResult<TSchraubenfamilieList>();
  for (const TGruppe* gruppe : Items()) result->AddAllNew(gruppe->SchraubenFamilien().get());
  return result;
}

std::shared_ptr<IGruppeList> TGruppeList::SortByName() const {
  return Sorted<TGruppeList>([](const TGruppe* a, const TGruppe* b) {
    return TDuebelDBUtils::CompareNatural(a->Name(), b->Name()) < 0;
  });
}

std::shared_ptr<IGruppeList> TGruppeList::SortByNameTranslated() const {
  return Sorted<TGruppeList>([](const TGruppe* a, const TGruppe* b) {
    return TDuebelDBUtils::CompareNatural(a->NameTranslated(), b->NameTranslated()) < 0;
  });
}

std::shared_ptr<IGruppeList> TGruppeList::SortByDisplayName() const {
  return Sorted<TGruppeList>([](const TGruppe* a, const TGruppe* b) {
    return TDuebelDBUtils::CompareNatural(a->DisplayName(), b->DisplayName()) < 0;
  });
}

// --- mortar ---------------------------------------------------------------------------------

std::shared_ptr<IMoertelArtikelList> TMoertelartikelList::GetByDurchmesser(double aDurchmesser) const {
  return Filter<TMoertelartikelList>([&](const TMoertelArtikel* a) {
    // A stored diameter of zero means the article suits any diameter. Asking for 12 keeps articles
    // with 0 and 12 and drops one with 10.
    return IsZero(a->Durchmesser()) || SameValue(a->Durchmesser(), aDurchmesser);
  });
}

TMoertelArtikel* TMoertelartikelList::GetByName(std::string_view aName) const {
  return FirstOrDefault([&](const TMoertelArtikel* a) { return a->Name() == aName; });
}

std::shared_ptr<IMoertelArtikelList> TMoertelartikelList::GetByVolumen(double aVolumen) const {
  return Filter<TMoertelartikelList>(
      [&](const TMoertelArtikel* a) { return SameValue(a->Volumen(), aVolumen); });
}

std::shared_ptr<IMoertelArtikelList> TMoertelartikelList::GetByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Filter<TMoertelartikelList>(
      [&](const TMoertelArtikel* a) { return HasPalette(a->Produktpaletten(), aPalette); });
}

std::shared_ptr<IMoertelArtikelList> TMoertelartikelList::GetByHef(double aHef) const {
  // A stored depth of zero sets no limit; otherwise the article must reach the wanted depth.
  // Asking for 100 keeps 0, 100 and 120 and drops 80.
  return Filter<TMoertelartikelList>(
      [&](const TMoertelArtikel* a) { return IsZero(a->hef()) || a->hef() >= aHef; });
}

std::shared_ptr<IMoertelArtikelList> TMoertelartikelList::SortByVolumen(bool aAscending) const {
  return Sorted<TMoertelartikelList>([aAscending](const TMoertelArtikel* a, const TMoertelArtikel* b) {
    const int order = CompareValue(a->Volumen(), b->Volumen());
    // Descending order tests for greater instead of negating the ascending test, so equal volumes
    // still count as neither before nor after each other.
    return aAscending ? order < 0 : order > 0;
  });
}

TMoertelFamilie* TMoertelFamilieList::GetMoertelFamilieByID(std::int32_t aID) const {
  return GetByID(aID);
}

std::shared_ptr<IMoertelFamilieList> TMoertelFamilieList::GetMoertelFamilieByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Filter<TMoertelFamilieList>(
      [&](const TMoertelFamilie* f) { return HasPalette(f->Produktpaletten(), aPalette); });
}

std::shared_ptr<IExtendedList<TMoertelFamilie>> TMoertelFamilieList::SortBySortOrder(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  // The result is a general list of families, not a TMoertelFamilieList, so the family lookups by
  // name, ID or range are not offered on it.
  return Sorted<TExtendedList<TMoertelFamilie>>([&](const TMoertelFamilie* a, const TMoertelFamilie* b) {
    return CompareSortOrder(a, b, aProduktpalette, aAscending) < 0;
  });
}

TMoertelFamilie* TMoertelFamilieList::GetMoertelFamilieByName(std::string_view aName) const {
  return FirstOrDefault([&](const TMoertelFamilie* f) { return f->Name() == aName; });
}

// --- product ranges and profiles ------------------------------------------------------------

std::shared_ptr<IProduktpaletteList> TProduktPaletteList::GetByLand(const TLand* aLand) const {
  // A range without a country list matches no country; it is not taken as valid everywhere.
  return Filter<TProduktPaletteList>(
      [&](const TProduktpalette* p) { return p->Laender() && p->Laender()->Contains(aLand); });
}

TProduktpalette* TProduktPaletteList::GetStandardPalette() const {
  // With several ranges flagged as standard, the first in list order wins; with none the result is
  // nullptr.
  return FirstOrDefault([](const TProduktpalette* p) { return p->IsStandard(); });
}

std::shared_ptr<IProfilList> TProfilList::GetBySize(double aBreite, double aHoehe, double aDicke) const {
  return Filter<TProfilList>([&](const TDBProfil* p) {
    // The three dimensions are each allowed to be off by up to 0.5, limits included. For a wanted
    // width of 100, a profile of 100.5 passes and one of 100.6 does not. Several profiles can
    // match, hence a list.
    return std::fabs(p->Breite() - aBreite) <= 0.5 && std::fabs(p->Hoehe() - aHoehe) <= 0.5 &&
           std::fabs(p->Dicke() - aDicke) <= 0.5;
  });
}

std::shared_ptr<IProfilList> TProfilList::GetByTyp(const TProfilTypes& aTypes) const {
  return Filter<TProfilList>([&](const TDBProfil* p) { return aTypes.Contains(p->Typ()); });
}

std::shared_ptr<IProfilList> TProfilList::GetByTyp(TProfilType aTyp) const {
  return GetByTyp(TProfilTypes{aTyp});
}

std::shared_ptr<IProfilList> TProfilList::SortByName(bool aAscending) const {
  return Sorted<TProfilList>([aAscending](const TDBProfil* a, const TDBProfil* b) {
    const int order = TDuebelDBUtils::CompareNatural(a->Name(), b->Name());
    // The sign of the comparison selects the direction, and equal names stay equal in both.
    return aAscending ? order < 0 : order > 0;
  });
}

// --- screws ---------------------------------------------------------------------------------

std::shared_ptr<ISchraubenArtikelList> TSchraubenartikelList::GetByDurchmesser(double aDurchmesser) const {
  // Uses plain equality, unlike the mortar filter, and a stored zero has no special meaning here.
  return Filter<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return a->Durchmesser() == aDurchmesser; });
}

std::shared_ptr<ISchraubenArtikelList> TSchraubenartikelList::GetByMontageart(
    const TMontageArten& aMontageArten) const {
  // The requested kinds stand on the left of the comparison. The accessory filter of the same name
  // has its operands the other way round, so the two conditions cannot be exchanged.
  return Filter<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return aMontageArten <= a->MontageArten(); });
}

std::shared_ptr<ISchraubenArtikelList> TSchraubenartikelList::GetBySelectedSchraubenfamilie(
    const TSchraubenFamilie* aSchraubenfamilie) const {
  // Without a family there is no restriction. As with GetByKopfform, the list itself is returned
  // when a shared_ptr holds it, and a full copy otherwise.
  if (aSchraubenfamilie == nullptr) {
    if (auto self = std::const_pointer_cast<TSchraubenartikelList>(weak_from_this().lock())) return self;
    return Filter<TSchraubenartikelList>([](const TSchraubenArtikel*) { return true; });
  }
  return Filter<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return a->SchraubenFamilie() == aSchraubenfamilie; });
}

std::shared_ptr<ISchraubenArtikelList> TSchraubenartikelList::GetByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Filter<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return HasPalette(a->Produktpaletten(), aPalette); });
}

TSchraubenFamilie* TSchraubenfamilieList::GetSchraubenfamilieByID(std::int32_t aID) const {
  return GetByID(aID);
}

std::shared_ptr<ISchraubenArtikelList> TSchraubenfamilieList::SchraubenArtikel() const {
  auto result = NewResult<TSchraubenartikelList>();
  for (const TSchraubenFamilie* familie : Items())
    if (familie->SchraubenArtikel()) result->AddAllNew(familie->SchraubenArtikel().get());
  return result;
}

// --- accessories ----------------------------------------------------------------------------

std::shared_ptr<IZubehoerArtikelList> TZubehoerartikelList::GetByDurchmesser(double aDurchmesser) const {
  return Filter<TZubehoerartikelList>([&](const TZubehoerArtikel* a) {
    // Both ends of the range count. An accessory for 10 to 14 is found for 10 and for 14 but not
    // for 14.1, as no tolerance applies.
    return a->DurchmesserMin() <= aDurchmesser && aDurchmesser <= a->DurchmesserMax();
  });
}

std::shared_ptr<IZubehoerArtikelList> TZubehoerartikelList::GetByDurchmesserPrefix(
    std::string_view aDurchmesserPrefix) const {
  return Filter<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return a->DurchmesserPrefix() == aDurchmesserPrefix; });
}

std::shared_ptr<IZubehoerArtikelList> TZubehoerartikelList::GetByMontageart(
    const TMontageArten& aMontageArten) const {
  // The article's own kinds stand on the left here, the reverse of the screw filter.
  return Filter<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return a->MontageArten() <= aMontageArten; });
}

std::shared_ptr<IZubehoerArtikelList> TZubehoerartikelList::GetByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Filter<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return HasPalette(a->Produktpaletten(), aPalette); });
}

std::shared_ptr<IZubehoerArtikelList> TZubehoerartikelList::GetByZubehoerTyp(
    TZubehoerartikelType aTyp) const {
  return Filter<TZubehoerartikelList>([&](const TZubehoerArtikel* a) { return a->ZubehoerTyp() == aTyp; });
}

TZubehoerArtikel* TZubehoerartikelList::GetFirstByZubehoerTyp(TZubehoerartikelType aTyp) const {
  // Applies the same condition as GetByZubehoerTyp but stops at the first match, without building
  // a list.
  return FirstOrDefault([&](const TZubehoerArtikel* a) { return a->ZubehoerTyp() == aTyp; });
}

TZubehoerArtikel* TZubehoerartikelList::GetByArtikelID(std::int32_t aArtikelID) const {
  // Searches by the article's ArtikelID, which is a separate value from the ID that GetByID uses
  // elsewhere.
  return FirstOrDefault([&](const TZubehoerArtikel* a) { return a->ArtikelID() == aArtikelID; });
}

// --- rods -----------------------------------------------------------------------------------

TAnkerstangeDurchmesser* TAnkerstangeDurchmesserList::GetItemByDiameter(double aDiameter) const {
  return FirstOrDefault([&](const TAnkerstangeDurchmesser* d) {
    // The margin is absolute: asking for 12 finds a rod of 12.0005 but not one of 12.01.
    return std::fabs(d->DurchmesserAsFloat() - aDiameter) <= 0.001;
  });
}

// --- drilling and cleaning ------------------------------------------------------------------

bool TBohrverfahren_ReinigungstypList::IntersectionOrEmpty(
    const IBohrverfahren_ReinigungstypList* aList) const {
  // Follows the same rules for missing and empty lists as the head form test.
  if (aList == nullptr) return IsEmpty();
  if (IsEmpty() && aList->IsEmpty()) return true;
  return Any([&](const TBohrverfahren_Reinigungstyp* item) {
    // Matches by drilling method and cleaning type, not by object, so equal combinations from
    // different lists meet. An item of this list with rtAuto matches on the drilling method alone.
    // The reverse does not hold: an rtAuto entry in aList is met by an item that is itself rtAuto,
    // so swapping the two lists can change the answer.
    return aList->GetItemByBohrverfahrenReinigungstyp(item->BohrverfahrenTyp(), item->ReinigungsTyp()) !=
           nullptr;
  });
}

std::shared_ptr<IBohrverfahren_ReinigungstypList>
TBohrverfahren_ReinigungstypList::GetItemListByBohrverfahren(TBohrverfahrenType aBohrverfahren) const {
  return Filter<TBohrverfahren_ReinigungstypList>(
      [&](const TBohrverfahren_Reinigungstyp* item) { return item->BohrverfahrenTyp() == aBohrverfahren; });
}

std::shared_ptr<IBohrverfahren_ReinigungstypList>
TBohrverfahren_ReinigungstypList::GetItemListByReinigungstyp(TReinigungsType aReinigungstyp) const {
  // Here rtAuto is an ordinary value and selects the items stored with it, unlike in the pair
  // lookup below.
  return Filter<TBohrverfahren_ReinigungstypList>(
      [&](const TBohrverfahren_Reinigungstyp* item) { return item->ReinigungsTyp() == aReinigungstyp; });
}

TBohrverfahren_Reinigungstyp* TBohrverfahren_ReinigungstypList::GetItemByBohrverfahrenReinigungstyp(
    TBohrverfahrenType aBohrverfahren, TReinigungsType aReinigungstyp) const {
  return FirstOrDefault([&](const TBohrverfahren_Reinigungstyp* item) {
    // A requested rtAuto accepts whatever cleaning type the item has, so the first item with the
    // drilling method is returned. For other values both parts must agree.
    return item->BohrverfahrenTyp() == aBohrverfahren &&
           (aReinigungstyp == TReinigungsType::rtAuto || item->ReinigungsTyp() == aReinigungstyp);
  });
}

TBohrverfahrenTypeSet TBohrverfahren_ReinigungstypList::GetBohrverfahrenTypeSet() const {
  TBohrverfahrenTypeSet result;
  // A method that occurs with several cleaning types enters the set once. An empty list yields an
  // empty set, which is why BohrverfahrenOf tests for emptiness before it relies on this result.
  for (const TBohrverfahren_Reinigungstyp* item : Items()) result.Include(item->BohrverfahrenTyp());
  return result;
}

}  // namespace catalogue
