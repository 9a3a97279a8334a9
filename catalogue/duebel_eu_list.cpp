/*
 * Narrows and orders the list of European anchors. The filters hand a predicate to Where, or fill
 * a list from NewResult themselves, and return a new list, so calls can be chained and the source
 * list stays as it is. The sorts build a three-way comparison and pass it through SortedCopy,
 * which handles the direction. Conditions that need more than one property of an anchor are partly
 * delegated to duebel_rules. The filters differ in how they treat an anchor without the requested
 * data and an empty or null argument, so check this for each one before combining or replacing
 * them.
 */
#include "catalogue/duebel_eu_list.h"

// pcre2.h requires this before its inclusion: it maps the generic pcre2_ names to the functions
// for 8-bit code units, which suits UTF-8 texts.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "catalogue/ankerstange.h"
#include "catalogue/artikel.h"
#include "catalogue/base_material.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/catalogue_error.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/schrauben_familie.h"
#include "catalogue/temperaturbereich.h"
#include "catalogue/text_compare.h"
#include "foundation/tolerance.h"

namespace catalogue {
namespace {

// Takes 64 bits so that callers can pass the difference of two 32-bit positions without overflow:
// -2000000000 - 2000000000 does not fit into 32 bits.
int Sign(std::int64_t value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Byte order without folding, reduced to -1, 0 or 1: capitals come before small letters, so "Z"
// precedes "a".
int CompareTextExact(const std::string& a, const std::string& b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// An empty list contains nothing, so a filter that relies on this alone keeps no anchor when no
// names are given.
bool ContainsText(const std::vector<std::string>& list, std::string_view text, bool caseSensitive) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& item) {
    return caseSensitive ? item == text : SameText(item, text);
  });
}

// Sorts a copy of the anchors with a three-way comparison (negated when descending). Anchors that
// compare equal keep their source order, which the callers may not rely on.
template <class Item, class Compare>
std::vector<Item*> SortedCopy(const std::vector<Item*>& items, bool ascending, Compare&& compare) {
  // Only the pointers are copied and moved. The source list keeps its order even if the comparison
  // throws halfway.
  std::vector<Item*> sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Item* a, const Item* b) {
    const int order = compare(*a, *b);
    // Descending flips the test instead of reversing the result, so ties stay in source order in
    // both directions. The result is therefore not simply the ascending list read backwards.
    return ascending ? order < 0 : order > 0;
  });
  return sorted;
}

// Both positions of the families (or mortar families) for the range, or none.
bool FamilyPositions(const TCustomDuebel& a, const TCustomDuebel& b, const TProduktpalette* palette,
                     std::int32_t& left, std::int32_t& right) {
  // The && stops at the first anchor without a position and leaves right untouched, so both
  // outputs may be used only when the result is true.
  return duebel_rules::FamilySortOrder(a, palette, left) && duebel_rules::FamilySortOrder(b, palette, right);
}

bool MoertelPositions(const TCustomDuebel& a, const TCustomDuebel& b, const TProduktpalette* palette,
                      std::int32_t& left, std::int32_t& right) {
  return duebel_rules::MoertelFamilySortOrder(a, palette, left) &&
         duebel_rules::MoertelFamilySortOrder(b, palette, right);
}

// A family's position for the range; a family without one raises as the position map does.
std::int32_t RequiredFamilyPosition(const TCustomDuebel& duebel, const TProduktpalette* palette) {
  // SortByFamilySortorderAndDurchmesser uses this because it needs a position for each anchor it
  // compares.
  std::int32_t position = 0;
  if (!duebel_rules::FamilySortOrder(duebel, palette, position)) throw ECatalogueError("Item not found");
  return position;
}

bool StartsWithLetterA(const std::string& text) {
  return !text.empty() && (text[0] == 'A' || text[0] == 'a');
}

// A compiled Perl-compatible pattern (UTF-8, case-sensitive) with its match data.
class TRegex {
 public:
  // A pattern that does not compile raises nothing here: FCode stays null, no match data is
  // created and IsValid reports false. PCRE2_MATCH_INVALID_UTF lets a text with broken UTF-8 be
  // searched in its valid stretches instead of failing as a whole.
  explicit TRegex(std::string_view pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
    if (FCode != nullptr) FMatchData = pcre2_match_data_create_from_pattern(FCode, nullptr);
  }
  // Both PCRE2 free functions accept null, so an object whose pattern failed to compile is
  // destroyed the same way.
  ~TRegex() {
    pcre2_match_data_free(FMatchData);
    pcre2_code_free(FCode);
  }
  // The object owns both PCRE2 handles; a copy would free them a second time.
  TRegex(const TRegex&) = delete;
  TRegex& operator=(const TRegex&) = delete;

  bool IsValid() const { return FCode != nullptr && FMatchData != nullptr; }
  // True when the pattern matches anywhere in text; a matching error counts as no match.
  bool Matches(std::string_view text) const {
    // PCRE2 returns a non-negative number for a match and negative codes for "no match" and for
    // errors. The call writes into FMatchData although the method is const, so one TRegex must not
    // be used by two threads at once.
    return pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, FMatchData,
                       nullptr) >= 0;
  }

 private:
  pcre2_code* FCode = nullptr;
  pcre2_match_data* FMatchData = nullptr;
};

}  // namespace

// Collects each base material once, in the order in which the anchors first mention it. Anchors
// without a base material add nothing.
template <class Item>
std::shared_ptr<IDBBaseMaterialList> TDuebelEUList<Item>::GetBaseMaterials() const {
  auto result = this->template NewResult<TDBBaseMaterialList>();
  for (const Item* d : this->Items())
    if (TDBBaseMaterial* material = d->BaseMaterial(); material != nullptr && !result->Contains(material))
      result->Add(material);
  return result;
}

// Duplicates are recognised by exact text before sorting, so "M8" and "m8" would both appear, side
// by side after the natural sort.
template <class Item>
IDurchmesserList TDuebelEUList<Item>::GetDurchmesser() const {
  auto result = std::make_shared<TDurchmesserList>();
  for (const Item* d : this->Items())
    if (!result->Contains(d->Durchmesser())) result->Add(d->Durchmesser());
  result->Sort();
  return result;
}

// Compares with ==, without the tolerance of GetDuebelByDurchmesser, so a value must be exactly
// the anchor's number. The result follows the order of the anchors, not that of the array; an
// empty array gives an empty list.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::IncludeByDurchmesser(
    const std::vector<double>& aDurchmesserArray) const {
  auto result = this->template NewResult<TDuebelEUList>();
  for (Item* d : this->Items())
    for (double value : aDurchmesserArray)
      if (d->DurchmesserAsFloat() == value) result->Add(d);
  return result;
}

// The pattern is searched anywhere in Bezeichnung, so one meant for the beginning needs a leading
// ^. A pattern that does not compile excludes nothing and returns all anchors.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::ExcludeByName(
    std::string_view aRegexString) const {
  const TRegex regex(aRegexString);
  if (!regex.IsValid()) return Where([](const Item*) { return true; });
  return Where([&](const Item* d) { return !regex.Matches(d->Bezeichnung()); });
}

// Tests the hole diameter against two separate windows, one per TMontageArt. For maVorsteck it
// must lie between the anchor diameter and dfVorsteck, for maDurchsteck between
// Bohrernenndurchmesser and dfDurchsteck. With diameter 12 and dfVorsteck 14, holes from 12 to 14
// pass and 15 passes only with aVerfuellt. The two tests are independent, so an anchor that meets
// both reaches Add twice.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByAnbauteilLochDurchmesser(
    double aAnbauteilLochDurchmesser, const TMontageArten& aMontageArten, bool aVerfuellt) const {
  const double d = aAnbauteilLochDurchmesser;
  // An empty set and maAuto both mean no restriction, so either opens both windows.
  const auto allows = [&](TMontageArt art) {
    return aMontageArten.IsEmpty() || aMontageArten.Contains(art) ||
           aMontageArten.Contains(TMontageArt::maAuto);
  };
  auto result = this->template NewResult<TDuebelEUList>();
  for (Item* duebel : this->Items()) {
    // A clearance of zero means the anchor has no value for this TMontageArt and is not considered
    // for it. The negated comparisons include the limits, so a hole exactly as wide as the anchor
    // or the clearance passes. aVerfuellt lifts only the upper limit.
    const double vorsteck = duebel->dfVorsteck();
    if (!foundation::IsZero(vorsteck) && allows(TMontageArt::maVorsteck) &&
        !(duebel->DurchmesserAsFloat() > d) && (aVerfuellt || !(d > vorsteck)))
      result->Add(duebel);
    const double durchsteck = duebel->dfDurchsteck();
    if (!foundation::IsZero(durchsteck) && allows(TMontageArt::maDurchsteck) &&
        !(duebel->Bohrernenndurchmesser() > d) && (aVerfuellt || !(d > durchsteck)))
      result->Add(duebel);
  }
  return result;
}

// An anchor with a mortar family needs articles in the range on both sides, its own and the
// mortar's. Without a mortar family its own articles decide.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByArtikelVerfuegbarkeit(
    const TProduktpalette* aPalette) const {
  return Where([&](const Item* d) {
    const auto& artikel = d->DuebelArtikel();
    if (!artikel || artikel->GetByProduktpalette(aPalette)->IsEmpty()) return false;
    const TMoertelFamilie* moertel = d->MoertelFamilie();
    if (moertel == nullptr) return true;
    // A mortar family without articles has nothing available in any range.
    const auto& moertelArtikel = moertel->MoertelArtikel();
    return moertelArtikel && !moertelArtikel->GetByProduktpalette(aPalette)->IsEmpty();
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBaseMaterialCategories(
    const TMemberCategoryTypeSet& aBaseMaterialCategories) const {
  return Where([&](const Item* d) {
    return d->BaseMaterial() != nullptr && aBaseMaterialCategories.Contains(d->BaseMaterial()->GetCategory());
  });
}

// Compares pointers: another object with the same content does not match, and a null argument
// selects the anchors without a base material.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBaseMaterial(
    const TDBBaseMaterial* aBaseMaterial) const {
  return Where([&](const Item* d) { return d->BaseMaterial() == aBaseMaterial; });
}

// Anchors without a strength list are dropped, not taken as suitable for any strength.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBaseMaterialStrength(
    const TDBBaseMaterialStrength* aBaseMaterialStrength) const {
  return Where([&](const Item* d) {
    return d->BaseMaterialStrengths() && d->BaseMaterialStrengths()->Contains(aBaseMaterialStrength);
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBaseMaterialFormat(
    TVerankerungsgrundFormatType aVerankerungsgrundFormat) const {
  return Where([&](const Item* d) {
    return d->BaseMaterial() != nullptr &&
           d->BaseMaterial()->VerankerungsgrundFormat() == aVerankerungsgrundFormat;
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBaseMaterialMaterial(
    TVerankerungsgrundMaterialType aVerankerungsgrundMaterial) const {
  return Where([&](const Item* d) {
    return d->BaseMaterial() != nullptr &&
           d->BaseMaterial()->VerankerungsgrundMaterial() == aVerankerungsgrundMaterial;
  });
}

// The flag for cracked concrete wins: an anchor with both flags is found under btGerissen only.
// One with neither flag is not found at all.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBetonType(
    TBetonType aBetonType) const {
  return Where([&](const Item* d) {
    if (d->IsBetonGerissen()) return aBetonType == TBetonType::btGerissen;
    return d->IsBetonUngerissen() && aBetonType == TBetonType::btUngerissen;
  });
}

// Only bltWassergefuellt restricts the result. Other hole types in the set, or an empty set, keep
// all anchors.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBohrlochType(
    const TBohrlochTypeSet& aBohrlochTypen) const {
  const bool wassergefuellt = aBohrlochTypen.Contains(TBohrlochType::bltWassergefuellt);
  return Where([&](const Item* d) { return d->WassergefuelltesBohrloch() || !wassergefuellt; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBohrverfahren(
    TBohrverfahrenType aBohrverfahren) const {
  return Where([&](const Item* d) {
    const auto& kombinationen = d->Bohrverfahren_Reinigungstyp();
    // A filled list of combinations takes precedence over BohrverfahrenTypeSet, which counts only
    // when the list is missing or empty. The set is therefore not consulted when the combinations
    // lack the requested method.
    if (kombinationen && !kombinationen->IsEmpty())
      return !kombinationen->GetItemListByBohrverfahren(aBohrverfahren)->IsEmpty();
    return d->BohrverfahrenTypeSet().Contains(aBohrverfahren);
  });
}

// The first three types ask nothing of the anchor. dbtAbstandMitKlemmung needs IsKlemmung, and the
// remaining types need GeeignetFuerAbstandsMontage; a value newly added to the enumeration would
// fall into that last group too.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDuebelbiegungType(
    TDuebelBiegungType aDuebelbiegungtype) const {
  return Where([&](const Item* d) {
    switch (aDuebelbiegungtype) {
      case TDuebelBiegungType::dbtNone:
      case TDuebelBiegungType::dbtUnterfuetterung:
      case TDuebelBiegungType::dbtOhneUnterfuetterung:
        return true;
      case TDuebelBiegungType::dbtAbstandMitKlemmung:
        return d->IsKlemmung();
      default:
        return d->GeeignetFuerAbstandsMontage();
    }
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDuebelkopfform(
    const TDuebelKopfform* aDuebelkopfform) const {
  return Where([&](const Item* d) { return duebel_rules::HasDuebelkopfform(*d, aDuebelkopfform); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDurchmesser(
    double aDurchmesser) const {
  return Where([&](const Item* d) { return foundation::SameValue(d->DurchmesserAsFloat(), aDurchmesser); });
}

// Matches the designation exactly, so "m8" does not find "M8"; the overload for numbers compares
// the diameter value through SameValue instead.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDurchmesser(
    std::string_view aDurchmesser) const {
  return Where([&](const Item* d) { return d->Durchmesser() == aDurchmesser; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDurchmesserList(
    const std::vector<std::string>& aDurchmesserList) const {
  // Worked out once because "0" lifts the restriction for the whole list: {"0", "M8"} keeps all
  // anchors, {"M8"} only those named so, and an empty list none.
  const bool any = ContainsText(aDurchmesserList, "0", true);
  return Where([&](const Item* d) { return any || ContainsText(aDurchmesserList, d->Durchmesser(), true); });
}

// A null argument selects the anchors without a family, since the pointers are compared directly.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByFamilie(
    const TFamilie* aFamilie) const {
  return Where([&](const Item* d) { return d->Familie() == aFamilie; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByFamilie(
    std::int32_t aFamilieId) const {
  return Where([&](const Item* d) { return d->Familie() != nullptr && d->Familie()->ID() == aFamilieId; });
}

// Anchors without a family are dropped, whereas GetDuebelByMoertelfamilieName keeps those without
// a mortar family.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByFamilienName(
    const std::vector<std::string>& aFamilien, bool aCaseSensitive) const {
  return Where([&](const Item* d) {
    return d->Familie() != nullptr && ContainsText(aFamilien, d->Familie()->Name(), aCaseSensitive);
  });
}

// Looks for exactly this class. Unlike the overload for sets, it drops anchors with fktNone unless
// fktNone itself is requested.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByFestigkeitsklasse(
    TFestigkeitsklasseType aFestigkeitsklasse) const {
  return Where([&](const Item* d) { return d->Festigkeitsklasse() == aFestigkeitsklasse; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByFestigkeitsklasse(
    const TFestigkeitsklasseTypeSet& aFestigkeitsklassen) const {
  return Where([&](const Item* d) {
    // An anchor without a strength class cannot contradict the selection, so it passes even when
    // the set is empty.
    return d->Festigkeitsklasse() == TFestigkeitsklasseType::fktNone ||
           aFestigkeitsklassen.Contains(d->Festigkeitsklasse());
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByFeuerwiderstand(
    TFeuerwiderstand aFeuerwiderstand) const {
  return Where([&](const Item* d) { return d->Feuerwiderstaende().Contains(aFeuerwiderstand); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByGruppe(const TGruppe* aGruppe) const {
  return Where([&](const Item* d) { return d->Gruppe() == aGruppe; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByHef(double aHef) const {
  return Where([&](const Item* d) { return foundation::SameValue(d->hef(), aHef); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByHnom(double aHnom) const {
  return Where([&](const Item* d) { return foundation::SameValue(d->hnom(), aHnom); });
}

// matOther works as a wildcard here and keeps all anchors. In the overload for sets it has no such
// role and matches only anchors whose material is matOther.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMaterial(
    TMaterialType aMaterialtyp) const {
  return Where([&](const Item* d) {
    return aMaterialtyp == TMaterialType::matOther || d->Material() == aMaterialtyp;
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMaterial(
    const TMaterialTypeSet& aMaterialtypen) const {
  return Where([&](const Item* d) { return aMaterialtypen.Contains(d->Material()); });
}

// Makes no exception for any kind of anchor: where GetTemperaturbereich returns null, the anchor
// is dropped.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMaxShortTimeTemperature(
    std::int32_t aMaxTemperature) const {
  return Where([&](const Item* d) {
    return d->GetTemperaturbereich(static_cast<double>(aMaxTemperature)) != nullptr;
  });
}

// The test for null makes a null argument return an empty list, whereas GetDuebelByFamilie with
// null returns the anchors without a family.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMoertelfamilie(
    const TMoertelFamilie* aMoertelfamilie) const {
  return Where([&](const Item* d) {
    return d->MoertelFamilie() != nullptr && d->MoertelFamilie() == aMoertelfamilie;
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMoertelfamilieName(
    const std::vector<std::string>& aFamilien, bool aCaseSensitive) const {
  return Where([&](const Item* d) {
    // Names of mortar families can restrict only anchors that have one, so the others stay in the
    // result, even with an empty list of names.
    return d->MoertelFamilie() == nullptr ||
           ContainsText(aFamilien, d->MoertelFamilie()->Name(), aCaseSensitive);
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMontageArt(
    TMontageArt aMontageArt) const {
  return GetDuebelByMontageArten(TMontageArten{aMontageArt});
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMontageArten(
    const TMontageArten& aMontageArten) const {
  // The * forms the intersection, so one shared TMontageArt is enough. An empty set shares nothing
  // and returns an empty list, and maAuto is no wildcard here, unlike in
  // GetDuebelByAnbauteilLochDurchmesser.
  return Where([&](const Item* d) { return !(d->Montagearten() * aMontageArten).IsEmpty(); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMontagetyp(
    const TMontageTypeSet& aMontageTypen) const {
  return Where([&](const Item* d) { return duebel_rules::MatchesMontagetyp(*d, aMontageTypen); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByName(std::string_view aName) const {
  return Where([&](const Item* d) { return d->Bezeichnung() == aName; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByNotSupervisorOnly() const {
  return Where([](const Item* d) { return !d->SupervisorOnly(); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByNotSupervisor() const {
  return Where([](const Item* d) { return duebel_rules::IsNotSupervisor(*d); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Where([&](const Item* d) { return duebel_rules::IsInProduktpalette(*d, aPalette); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByAnkerstangenProduktpalette(
    const TProduktpalette* aPalette) const {
  return Where([&](const Item* d) {
    const auto& stangen = d->Ankerstangen();
    // Must come before First(), which needs a rod to return. An anchor without rods has nothing
    // the range could rule out.
    if (!stangen || stangen->IsEmpty()) return true;
    const auto& paletten = stangen->First()->Produktpaletten();
    // Only the first rod is looked at, and a missing or empty range list counts as no restriction.
    return !paletten || paletten->IsEmpty() || paletten->Contains(aPalette);
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByProgrammeignung(
    std::string_view aProgrammeignung) const {
  return Where([&](const Item* d) { return duebel_rules::HasProgrammeignung(*d, aProgrammeignung); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByReinigungsTyp(
    TReinigungsType aReinigungsTyp) const {
  return Where([&](const Item* d) { return d->ReinigungsTyp() == aReinigungsTyp; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelBySchraubenfamilie(
    const TSchraubenFamilie* aSchraubenFamilie) const {
  return Where([&](const Item* d) {
    return d->SchraubenFamilien() && d->SchraubenFamilien()->Contains(aSchraubenFamilie);
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDynamic() const {
  return Where([](const Item* d) { return d->GeeignetFuerDynamic(); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelBySeismic() const {
  return Where([](const Item* d) { return d->GeeignetFuerSeismic(); });
}

// Needs both the general suitability and the one for the category, so an anchor with category data
// but without the general flag is dropped.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelBySeismicKategorie(
    TErdbebenLeistungskategorieType aErdbebentyp) const {
  return Where([&](const Item* d) {
    return d->GeeignetFuerSeismic() && d->GetIsGeeignetFuerSeismicKategorie(aErdbebentyp);
  });
}

// Checks only the seismic drilling methods and not GeeignetFuerSeismic; chain it with
// GetDuebelBySeismic where both matter.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelBySeismicBohrverfahren(
    TBohrverfahrenType aBohrverfahren) const {
  return Where([&](const Item* d) { return d->GetSeismicBohrverfahren().Contains(aBohrverfahren); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByUseForAutoCalculation(
    const TProduktpalette* aProduktpalette) const {
  return Where([&](const Item* d) { return duebel_rules::IsUsedForAutoCalculation(*d, aProduktpalette); });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByVerfahren(
    const TVerfahrenSet& aVerfahrenSet) const {
  return Where([&](const Item* d) { return aVerfahrenSet.Contains(d->Verfahren()); });
}

// A null argument returns an empty list and not the anchors without a Siebhuelse.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelBySiebhuelse(
    const TSiebhuelse* aSiebhuelse) const {
  return Where([&](const Item* d) { return d->Siebhuelse() != nullptr && d->Siebhuelse() == aSiebhuelse; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByMehrfachbefestigung(
    bool aIsMehrfachbefestigung) const {
  return Where([&](const Item* d) {
    // Anchors under veETAG020 count as IsMehrfachbefestigung whatever their own flag says: a
    // request for true keeps them, one for false drops them.
    if (d->Verfahren() == TVerfahrenSelect::veETAG020) return aIsMehrfachbefestigung;
    return d->IsMehrfachbefestigung() == aIsMehrfachbefestigung;
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetVisible() const {
  return Where([](const Item* d) { return d->Visible(); });
}

// The drilling method and the cleaning type must occur in the same combination. With combinations
// (A, x) and (B, y) a request for A with y finds nothing, although both values occur, which is why
// the second filter runs on the result of the first. Calling GetDuebelByBohrverfahren and
// GetDuebelByReinigungsTyp in turn is no substitute.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByBohrverfahrenReinigungstyp(
    TBohrverfahrenType aBohrverfahren, TReinigungsType aReinigungsTyp) const {
  return Where([&](const Item* d) {
    const auto& kombinationen = d->Bohrverfahren_Reinigungstyp();
    if (kombinationen && !kombinationen->IsEmpty()) {
      const auto byBohrverfahren = kombinationen->GetItemListByBohrverfahren(aBohrverfahren);
      return !byBohrverfahren->IsEmpty() &&
             !byBohrverfahren->GetItemListByReinigungstyp(aReinigungsTyp)->IsEmpty();
    }
    // Without combinations the anchor has a single cleaning type, which is taken to hold for each
    // drilling method in its set.
    return d->BohrverfahrenTypeSet().Contains(aBohrverfahren) && d->ReinigungsTyp() == aReinigungsTyp;
  });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByDemontierbar(
    bool aIsDemontierbar) const {
  return Where([&](const Item* d) { return d->IsDemontierbar() == aIsDemontierbar; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelByNutzungsdauer(
    TNutzungsdauer aNutzungsdauer) const {
  return Where([&](const Item* d) { return d->Nutzungsdauer() == aNutzungsdauer; });
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::GetDuebelBySandwich(bool aIsSandwich) const {
  return Where([&](const Item* d) { return d->IsSandwich() == aIsSandwich; });
}

// Orders by the text of the designation, so "M8" comes before "M10" and "M8x50" after "M8".
// SortByWVorgabe uses the numeric diameter instead.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByDurchmesser(bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [](const Item& a, const Item& b) {
        return TDurchmesserComparer::CompareResult(a.Durchmesser(), b.Durchmesser());
      }));
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByFamilySortorder(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [&](const Item& a, const Item& b) {
        std::int32_t left = 0, right = 0;
        // The difference is formed in 64 bits, as two 32-bit positions may lie further apart than
        // 32 bits can hold.
        return FamilyPositions(a, b, aProduktpalette, left, right) ? Sign(std::int64_t{left} - right) : 0;
      }));
}

// Family position first, designation second. An anchor whose family has no position for the range
// makes the call throw ECatalogueError, so narrow the list to anchors with a position beforehand.
// The exception comes out of the comparison, so a list with fewer than two anchors does not raise
// it.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByFamilySortorderAndDurchmesser(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [&](const Item& a, const Item& b) {
        const std::int32_t left = RequiredFamilyPosition(a, aProduktpalette);
        const std::int32_t right = RequiredFamilyPosition(b, aProduktpalette);
        if (left != right) return Sign(std::int64_t{left} - right);
        return TDurchmesserComparer::CompareResult(a.Durchmesser(), b.Durchmesser());
      }));
}

// Follows the fixed ranking of material texts, not the alphabet: "./S" comes before "./A4". Texts
// missing from that ranking share the lowest rank and keep their source order.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByMaterial(bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [](const Item& a, const Item& b) {
        return TMaterialComparer::CompareResult(a.MaterialToString(), b.MaterialToString());
      }));
}

template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByMaterialAndFestigkeitsklasse(
    bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [](const Item& a, const Item& b) {
        if (const int byMaterial =
                TMaterialComparer::CompareResult(a.MaterialToString(), b.MaterialToString());
            byMaterial != 0)
          return byMaterial;
        // The strength class is compared as text, character by character, so a text "10.9" would
        // come before "8.8". SortByWVorgabe compares the enumeration values instead, and the two
        // orders can differ.
        return CompareTextExact(a.FestigkeitsklasseToString(), b.FestigkeitsklasseToString());
      }));
}

// Compares through foundation::CompareValue, the counterpart of the SameValue used by
// GetDuebelByHef.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByHef(bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending,
                 [](const Item& a, const Item& b) { return foundation::CompareValue(a.hef(), b.hef()); }));
}

// Compares key by key and lets the first difference decide: diameter, family position, mortar
// family position, material, strength class, then hef. Descending negates the final outcome, so it
// turns all keys round together and not just the diameter.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByWVorgabe(
    const TProduktpalette* aProduktpalette, bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [&](const Item& a, const Item& b) {
        if (const int byDiameter = foundation::CompareValue(a.DurchmesserAsFloat(), b.DurchmesserAsFloat());
            byDiameter != 0)
          return byDiameter;
        std::int32_t left = 0, right = 0;
        // The call must stand left of the comparison, because it fills left and right. The mortar
        // step below uses the same two variables and is evaluated only after its own call has
        // filled them again.
        if (FamilyPositions(a, b, aProduktpalette, left, right) && left != right)
          return Sign(std::int64_t{left} - right);
        if (MoertelPositions(a, b, aProduktpalette, left, right) && left != right)
          return Sign(std::int64_t{left} - right);
        if (const int byMaterial =
                TMaterialComparer::CompareResult(a.MaterialToString(), b.MaterialToString());
            byMaterial != 0)
          return byMaterial;
        if (a.Festigkeitsklasse() != b.Festigkeitsklasse())
          return a.Festigkeitsklasse() < b.Festigkeitsklasse() ? -1 : 1;
        // The last key separates anchors that differ only in depth; what is still equal here keeps
        // its source order.
        return foundation::CompareValue(a.hef(), b.hef());
      }));
}

// Ascending order puts names beginning with "A" or "a" behind all others: "Bolt", "Zeta", "Anker".
// Descending order therefore starts with them.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::SortByWAlphabet(bool aAscending) const {
  return this->template NewResult<TDuebelEUList>(
      SortedCopy(this->Items(), aAscending, [](const Item& a, const Item& b) {
        const bool lateA = StartsWithLetterA(a.Bezeichnung());
        const bool lateB = StartsWithLetterA(b.Bezeichnung());
        // Decided before the names themselves are compared, otherwise "Anker" would come ahead of
        // "Bolt". An empty name does not count as beginning with A and comes first when ascending.
        if (lateA != lateB) return lateA ? 1 : -1;
        return CompareTextExact(a.Bezeichnung(), b.Bezeichnung());
      }));
}

// Drops names that begin with a capital A followed by a second capital from A to Z: "AB 12" goes,
// while "Anker" and "A4" stay. The match is case-sensitive, so "ab 12" stays too.
template <class Item>
typename TDuebelEUList<Item>::TListPtr TDuebelEUList<Item>::ExcludeBrastelDuebel() const {
  return ExcludeByName("^A[A-Z]");
}

// The member bodies stand in this source file and not in a header, so other files can link only
// against the item types instantiated here. A list for a further item type needs its own line.
template class TDuebelEUList<TCustomDuebelEU>;

}  // namespace catalogue
