/*
 * Copies, searches and ranks the results of an anchor calculation. A TResult holds anchor results,
 * these hold load combinations, and each combination holds load-case results with their proofs.
 * The anchor searches go down that tree through GetSelectionEta, which takes the governing
 * combination from SelectGoverning and reads the proofs of its governing load case. An eta of 100
 * is the limit between passing and overloaded, and an eta that is not a number ranks as infinite
 * in that choice. Searches hand out plain pointers into the lists, so these last no longer than
 * the entries they point to.
 */
#include "core/calc/calc_result.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "catalogue/artikel.h"
#include "catalogue/duebel.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_duebel.h"
#include "foundation/tolerance.h"

namespace core {

namespace {

// Serves both as the utilisation of an anchor that cannot be rated and as the start value of the
// searches for a minimum.
constexpr double cInfinity = std::numeric_limits<double>::infinity();

// Greater and not equal within the 1e-12 rule.
bool GreaterWithinTolerance(double a, double b) {
  // Values that differ only by rounding count as tied, so a ranking falls back on its next
  // criterion or on list order instead of on the last bits. Infinity is not greater than infinity
  // and ties as well.
  return a > b && !foundation::SameValue(a, b);
}

// A utilisation that is not a number came back from a null: an infinitely used anchor.
double AsUtilisation(double aEta) {
  return std::isnan(aEta) ? cInfinity : aEta;
}

// Some performed proof has an eta that is not a number (an infinite eta read back from null).
bool HasNaNEta(const TNachweisList& aList) {
  // Proofs that were not performed are skipped, so their eta cannot make the whole list infinite.
  for (const auto& proof : aList)
    if (proof && proof->NachweisGefuehrt() && std::isnan(proof->eta())) return true;
  return false;
}

// MaxEta and MaxAuslastung of a proof list with a NaN eta counted as +infinity.
double SafeMaxEta(const TNachweisList& aList) {
  // The list is scanned first because ordered comparisons with NaN are false, so a NaN eta could
  // drop out of a maximum unnoticed. Etas of 40, NaN and 70 give infinity here, not 70.
  return HasNaNEta(aList) ? cInfinity : AsUtilisation(aList.MaxEta());
}

double SafeMaxAuslastung(const TNachweisList& aList) {
  return HasNaNEta(aList) ? cInfinity : AsUtilisation(aList.MaxAuslastung());
}

// The proofs of the governing load-case result of a combination; null when it has none.
const TNachweisList* GoverningProofs(const TLastKombination& aKombination) {
  // The pointer leads into the combination itself, so it is valid only while that load-case result
  // exists.
  const TLastfallResult* result = aKombination.LastfallResult();
  return result ? &result->FNachweise : nullptr;
}

// Empties the caller's vector first, so one vector can be reused for several types without mixing
// them. The pointers do not own the proofs, and they keep the order of the source list.
void CollectByType(const TNachweisList& aSource, TNachweisType aType, std::vector<TCustomNachweis*>& aList) {
  aList.clear();
  for (const auto& proof : aSource)
    if (proof && proof->NachweisType() == aType) aList.push_back(proof.get());
}

// The first proof of the wanted period becomes the best whatever its value, so null means that
// there is none of that period. On equal displacements the earlier proof stays.
TCustomNachweisVerschiebungen* MaxVerschiebung(const TNachweisList& aSource, TPeriodType aPeriod) {
  TCustomNachweisVerschiebungen* best = nullptr;
  for (const auto& proof : aSource) {
    // The cast yields null both for an empty entry and for a proof of another class, so one test
    // covers the two cases.
    auto* displacement = dynamic_cast<TCustomNachweisVerschiebungen*>(proof.get());
    if (displacement == nullptr || displacement->PeriodType() != aPeriod) continue;
    if (best == nullptr || displacement->VerschiebungNV() > best->VerschiebungNV()) best = displacement;
  }
  return best;
}

}  // namespace

// ---- TLastfallResult ---------------------------------------------------------------------------

void TLastfallResult::Assign(const TLastfallResult& aSource) {
  if (&aSource == this) return;
  FSchnittkraftList.Assign(aSource.FSchnittkraftList);
  FNachweise.Assign(aSource.FNachweise);
  FBetonkantenNachweise.Assign(aSource.FBetonkantenNachweise);
  FKombinationsindex = aSource.FKombinationsindex;
}

void TLastfallResult::SortBetonkantenNachweise() {
  auto& items = FBetonkantenNachweise.Storage();
  const TNachweisComparer comparer;
  // The stable sort keeps proofs that the comparer ranks as equal in their previous order, so
  // sorting again changes nothing.
  std::stable_sort(items.begin(), items.end(),
                   [&](const auto& a, const auto& b) { return comparer.Compare(a.get(), b.get()) < 0; });
}

TSchnittkraefte* TLastfallResult::SchnittkraefteDefault() const {
  return FSchnittkraftList.GetDefaultSchnittkraft();
}

void TLastfallResult::GetNachweiseTension(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtTension, aList);
}
void TLastfallResult::GetNachweiseShear(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtShear, aList);
}
void TLastfallResult::GetNachweiseInteraktion(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtInteraktion, aList);
}
void TLastfallResult::GetNachweiseVerschiebung(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtVerschiebung, aList);
}
void TLastfallResult::GetNachweiseSchraegzug(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtTensionShear, aList);
}
void TLastfallResult::GetNachweiseMehrfachbefestigung(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtMultipleFastenings, aList);
}
void TLastfallResult::GetNachweiseSandwich(std::vector<TCustomNachweis*>& aList) const {
  CollectByType(FNachweise, TNachweisType::nwtSandwich, aList);
}

TCustomNachweisVerschiebungen* TLastfallResult::GetNachweisMaxVerschiebungKurz() const {
  return MaxVerschiebung(FNachweise, TPeriodType::ptShort);
}
TCustomNachweisVerschiebungen* TLastfallResult::GetNachweisMaxVerschiebungLang() const {
  return MaxVerschiebung(FNachweise, TPeriodType::ptLong);
}

// ---- TLastfallResultList -----------------------------------------------------------------------

void TLastfallResultList::Assign(const TLastfallResultList& aSource) {
  // Without this return, Clear would empty the source before it is copied.
  if (&aSource == this) return;
  Clear();
  for (const auto& source : aSource) Emplace()->Assign(*source);
}

// Ties within the tolerance keep the earlier result, and an empty list gives null. The start value
// lies below ordinary etas, so a result whose largest eta is 0 or negative can still be chosen.
TLastfallResult* TLastfallResultList::GetLastfallResultMaxEta() const {
  TLastfallResult* best = nullptr;
  double bestEta = -DBL_MAX;
  for (const auto& result : *this) {
    const double eta = SafeMaxEta(result->FNachweise);
    if (GreaterWithinTolerance(eta, bestEta)) {
      best = result.get();
      bestEta = eta;
    }
  }
  return best;
}

// A load-case result without internal forces is passed over and counts as having no horizontal
// shear.
bool TLastfallResultList::HasShearHorizontal() const {
  return std::any_of(begin(), end(), [](const auto& r) {
    return !r->FSchnittkraftList.IsEmpty() && r->FSchnittkraftList.HasShearHorizontal();
  });
}

bool TLastfallResultList::HasShearVertikal() const {
  return std::any_of(begin(), end(), [](const auto& r) {
    return !r->FSchnittkraftList.IsEmpty() && r->FSchnittkraftList.HasShearVertikal();
  });
}

// ---- TLastKombination --------------------------------------------------------------------------

TLastKombination::TLastKombination() {
  // A new combination starts with one load-case result. Assign does not add to it, because the
  // list's own Assign clears the entries before copying.
  FLastfallResultList.Emplace();
}

void TLastKombination::Assign(const TLastKombination& aSource) {
  if (&aSource == this) return;
  FLastfallResultList.Assign(aSource.FLastfallResultList);
  FLastfallItemList.Assign(aSource.FLastfallItemList);
  FLoadType = aSource.FLoadType;
  FGrenzZustand = aSource.FGrenzZustand;
  FLastkombinationsnummer = aSource.FLastkombinationsnummer;
  FLastanteilKleiner20Prozent = aSource.FLastanteilKleiner20Prozent;
}

// Fills a new load item and leaves the existing ones alone, so further calls build up a
// combination of several loads. The load type goes to the item; the combination's own FLoadType is
// not touched.
void TLastKombination::Init(double aN, double aVy, double aVz, double aMx, double aMy, double aMz,
                            catalogue::TLoadKind aLoadKind, catalogue::TLoadType aLoadType, std::int32_t aLF,
                            double agamma, bool aHasGamma, double aPsi0, bool aHasPsi0, double aPsi1,
                            bool aHasPsi1, double aPsi2, bool aHasPsi2) {
  TLastfallItem* item = FLastfallItemList.NewItem();
  item->FN = aN;
  item->FVy = aVy;
  item->FVz = aVz;
  item->FMx = aMx;
  item->FMy = aMy;
  item->FMz = aMz;
  // The sustained parts of N, My and Mz start out as the full load: an aN of 10 sets both FN and
  // FN_sus to 10. A smaller sustained share has to be set on the item afterwards.
  item->FN_sus = aN;
  item->FMy_sus = aMy;
  item->FMz_sus = aMz;
  item->FLoadKind = aLoadKind;
  item->FLoadType = aLoadType;
  item->FLF = aLF;
  item->FGamma = agamma;
  // The flag is stored beside the factor so that a factor not given can be told from one whose
  // value happens to be 0. The psi factors work the same way.
  item->FHasGamma = aHasGamma;
  item->FPsi0 = aPsi0;
  item->FHasPsi0 = aHasPsi0;
  item->FPsi1 = aPsi1;
  item->FHasPsi1 = aHasPsi1;
  item->FPsi2 = aPsi2;
  item->FHasPsi2 = aHasPsi2;
}

double TLastKombination::CalcLoad(TLastfallItemType atype) const {
  return FLastfallItemList.CalcLoad(atype);
}

bool TLastKombination::IsLoadTypeNormal() const {
  using catalogue::TLoadType;
  return FLoadType == TLoadType::ltNormal || FLoadType == TLoadType::ltStaendig ||
         FLoadType == TLoadType::ltVeraenderlich;
}

// The item list does not know the type of the combination, so this and the three methods below
// pass FLoadType along.
std::string TLastKombination::AsFormulaString(bool aAsRTFString) const {
  return FLastfallItemList.AsFormulaString(FLoadType, aAsRTFString);
}
std::string TLastKombination::AsFormulaStringDefault(bool aAsRTFString) const {
  return FLastfallItemList.AsFormulaStringDefault(FLoadType, aAsRTFString);
}
std::string TLastKombination::AsValueString(bool aAsRTFString) const {
  return FLastfallItemList.AsValueString(FLoadType, aAsRTFString);
}
std::string TLastKombination::AsValueStringDefault(bool aAsRTFString) const {
  return FLastfallItemList.AsValueStringDefault(FLoadType, aAsRTFString);
}

// ---- TLastKombinationList ----------------------------------------------------------------------

TLastKombination* TLastKombinationList::NewLastkombination() {
  return Emplace();
}

void TLastKombinationList::Assign(const TLastKombinationList& aSource) {
  if (&aSource == this) return;
  Clear();
  for (const auto& source : aSource) Emplace()->Assign(*source);
}

// Returns pointers in list order; the combinations stay in this list, and Minimize or Assign can
// make the pointers invalid.
std::vector<TLastKombination*> TLastKombinationList::GetByGrenzzustand(
    const catalogue::TGrenzZustandTypeSet& aGrenzzustaende) const {
  std::vector<TLastKombination*> result;
  for (const auto& kombination : *this)
    if (aGrenzzustaende.Contains(kombination->FGrenzZustand)) result.push_back(kombination.get());
  return result;
}

// Without a load-type set the first combination is the initial best (variant 1); with one, only the
// combinations of those types take part and the initial best is none with score 0 and count 0.
TLastKombination* TLastKombinationList::SelectGoverning(bool aAuslastung,
                                                        const catalogue::TLoadTypeSet* aLoadTypeSet) const {
  // Ranks by score and, where scores tie, by the number of performed proofs. Scores of 80, 80 and
  // 75 with 3, 5 and 9 proofs select the second combination: the tie goes to the larger count, and
  // the 9 proofs do not make up for the lower score. If score and count both tie, the earlier
  // combination stays.
  TLastKombination* best = nullptr;
  double bestScore = 0;
  int bestCount = 0;
  for (const auto& kombination : *this) {
    if (aLoadTypeSet && !aLoadTypeSet->Contains(kombination->FLoadType)) continue;
    const TNachweisList* proofs = GoverningProofs(*kombination);
    // A combination without a load-case result scores 0 with no proofs. It can then be returned
    // only as the first entry of a search without a load-type set.
    const double score = !proofs ? 0 : aAuslastung ? SafeMaxAuslastung(*proofs) : SafeMaxEta(*proofs);
    const int count = proofs ? proofs->GetNachweisGefuehrtCount() : 0;
    const bool first = best == nullptr && aLoadTypeSet == nullptr;
    if (first || GreaterWithinTolerance(score, bestScore) ||
        (foundation::SameValue(score, bestScore) && count > bestCount)) {
      best = kombination.get();
      bestScore = score;
      bestCount = count;
    }
  }
  return best;
}

TLastKombination* TLastKombinationList::GetLastKombinationMaxEta() const {
  return SelectGoverning(true, nullptr);
}
TLastKombination* TLastKombinationList::GetLastKombinationMaxAuslastung() const {
  return SelectGoverning(true, nullptr);
}
TLastKombination* TLastKombinationList::GetLastKombinationMaxEta(
    const catalogue::TLoadTypeSet& aLoadTypeSet) const {
  return SelectGoverning(false, &aLoadTypeSet);
}
TLastKombination* TLastKombinationList::GetLastKombinationMaxAuslastung(
    const catalogue::TLoadTypeSet& aLoadTypeSet) const {
  return SelectGoverning(true, &aLoadTypeSet);
}

// Looks only at combinations of the given limit state. The search starts at 0 and needs a strictly
// larger displacement, so it returns null when no combination has a positive one.
TLastKombination* TLastKombinationList::GetLastkombinationMaxVerschiebung(
    catalogue::TGrenzZustandType aGrenzzustandType) const {
  TLastKombination* best = nullptr;
  double bestValue = 0;
  for (const auto& kombination : *this) {
    if (kombination->FGrenzZustand != aGrenzzustandType) continue;
    const TNachweisList* proofs = GoverningProofs(*kombination);
    const double value = proofs ? proofs->MaxVerschiebung() : 0;
    if (value > bestValue) {
      best = kombination.get();
      bestValue = value;
    }
  }
  return best;
}

// Combinations without proofs count as infinite and can never win, so null is returned if no
// combination has a finite smallest eta. A NaN fails the comparison and is passed over.
TLastKombination* TLastKombinationList::GetLastKombinationMinEta() const {
  TLastKombination* best = nullptr;
  double bestValue = cInfinity;
  for (const auto& kombination : *this) {
    const TNachweisList* proofs = GoverningProofs(*kombination);
    const double value = proofs ? proofs->MinEta() : cInfinity;
    if (value < bestValue) {
      best = kombination.get();
      bestValue = value;
    }
  }
  return best;
}

namespace {

// Takes the largest value over the default internal forces of each combination's governing load
// case. Combinations without such a set are skipped, and since the search starts at 0, negative
// values are never reported: -5 and -2 give 0.
template <class Value>
double MaxOverDefaultSets(const TLastKombinationList& aList, Value aValue) {
  double result = 0;
  for (const auto& kombination : aList) {
    const TLastfallResult* governing = kombination->LastfallResult();
    const TSchnittkraefte* set = governing ? governing->SchnittkraefteDefault() : nullptr;
    if (set) result = std::max(result, aValue(*set));
  }
  return result;
}

}  // namespace

double TLastKombinationList::GetMaxNsdh() const {
  return MaxOverDefaultSets(*this, [](const TSchnittkraefte& s) { return s.Nsdh(); });
}
double TLastKombinationList::GetMaxNsdg() const {
  return MaxOverDefaultSets(*this, [](const TSchnittkraefte& s) { return s.Nsdg(); });
}

bool TLastKombinationList::HasTension() const {
  return std::any_of(begin(), end(), [](const auto& k) { return k->FLastfallItemList.HasTension(); });
}
bool TLastKombinationList::HasShear() const {
  return std::any_of(begin(), end(), [](const auto& k) { return k->FLastfallItemList.HasShear(); });
}
bool TLastKombinationList::HasCompression() const {
  return std::any_of(begin(), end(), [](const auto& k) { return k->FLastfallItemList.HasCompression(); });
}
// Reads the calculated internal forces, unlike HasTension, HasShear and HasCompression, which read
// the load items. The answer therefore depends on the load-case results being filled.
bool TLastKombinationList::HasShearHorizontal() const {
  return std::any_of(begin(), end(),
                     [](const auto& k) { return k->FLastfallResultList.HasShearHorizontal(); });
}
bool TLastKombinationList::HasShearVertikal() const {
  return std::any_of(begin(), end(), [](const auto& k) { return k->FLastfallResultList.HasShearVertikal(); });
}
bool TLastKombinationList::HasDynamic() const {
  return std::any_of(begin(), end(),
                     [](const auto& k) { return k->FLoadType == catalogue::TLoadType::ltDynamic; });
}

// Keeps only the combinations that one of five searches selects, at most five and fewer when
// searches agree. One that only a search by load type would select is dropped, so such searches
// can answer differently afterwards.
void TLastKombinationList::Minimize() {
  using catalogue::TGrenzZustandType;
  // All searches must finish before anything is erased, since each ranks the complete list. A
  // search that finds nothing adds a null, which matches no entry.
  const std::vector<const TLastKombination*> named = {
      GetLastKombinationMaxEta(), GetLastKombinationMinEta(), GetLastKombinationMaxAuslastung(),
      GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzGebrauchKurz),
      GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzGebrauchLang)};
  std::erase_if(Storage(),
                [&](const auto& k) { return std::find(named.begin(), named.end(), k.get()) == named.end(); });
}

// ---- TDuebelResult -----------------------------------------------------------------------------

TDuebelResult::TDuebelResult()
    : FHefOptimiert(foundation::TLengthValueRecord::Empty()),
      fHefNutzerdefiniert(foundation::TLengthValueRecord::Empty()) {}

TDuebelResult::~TDuebelResult() = default;

void TDuebelResult::Assign(const TDuebelResult& aSource) {
  if (&aSource == this) return;
  FCustomDuebel = aSource.FCustomDuebel;
  FCalcAnchor = aSource.FCalcAnchor;
  FHefOptimiert.SetValueAndUnit(aSource.FHefOptimiert.FValue, aSource.FHefOptimiert.FUnit, true);
  fHefNutzerdefiniert.SetValueAndUnit(aSource.fHefNutzerdefiniert.FValue, aSource.fHefNutzerdefiniert.FUnit,
                                      true);
  // Takes the source's effective ID instead of its stored field. If the source has an anchor with
  // ID 42 but a stored ID of 0, the copy stores 42 and can still be found by ID without the anchor
  // object.
  FSelectedAnchorID = aSource.SelectedAnchorID();
  FSelectedAnchorArticleID = aSource.FSelectedAnchorArticleID;
  FSelectedSrewArticleID = aSource.FSelectedSrewArticleID;
  FSelectedKopfformID = aSource.FSelectedKopfformID;
  FCalcState = aSource.FCalcState;
  if (!FBaustellenTestResult && aSource.FBaustellenTestResult)
    FBaustellenTestResult = CloneBaustellenTestResult(aSource.FBaustellenTestResult.get());
  FPlausibilityList.Assign(aSource.FPlausibilityList);
  FLastkombinationen.Assign(aSource.FLastkombinationen);
}

std::string TDuebelResult::ToJson() const {
  return CalcDocumentToJson(*this);
}

bool TDuebelResult::FromJson(std::string_view aValue) {
  return CalcDocumentFromJson(aValue, *this);
}

// Gives 0 when there is no governing combination or it has no proofs, so 0 alone does not show
// that a calculation took place.
double TDuebelResult::MaxAuslastung() const {
  const TLastKombination* governing = LastKombinationMax();
  const TNachweisList* proofs = governing ? GoverningProofs(*governing) : nullptr;
  return proofs ? SafeMaxAuslastung(*proofs) : 0;
}

// The calculation anchor's own diameter takes precedence over the catalogue, and without either
// anchor the result is 0. With dfDurchsteck 14 and dfVorsteck 12, maAuto gives 14 if both types
// are allowed, because maDurchsteck is tested first, and 12 if only maVorsteck is allowed.
double TDuebelResult::GetDf(catalogue::TMontageArt aInstallationType) const {
  using catalogue::TMontageArt;
  if (FCalcAnchor) return FCalcAnchor->df();
  const catalogue::TCustomDuebel* duebel = FCustomDuebel.Get();
  if (!duebel) return 0;
  const auto& arten = duebel->Montagearten();
  const bool automatic = aInstallationType == TMontageArt::maAuto;
  if (arten.Contains(TMontageArt::maDurchsteck) &&
      (aInstallationType == TMontageArt::maDurchsteck || automatic))
    return duebel->dfDurchsteck();
  if (arten.Contains(TMontageArt::maVorsteck) && (aInstallationType == TMontageArt::maVorsteck || automatic))
    return duebel->dfVorsteck();
  // Reached when the requested installation type is not among those the anchor allows; the larger
  // of the two diameters is then used.
  return std::max(duebel->dfDurchsteck(), duebel->dfVorsteck());
}

// Needs a finished calculation without plausibility errors and a governing eta above 0. Overloaded
// anchors count too, since no upper limit is applied; IsAcceptable makes that test.
bool TDuebelResult::HasResult() const {
  if (!IsCalculated() || FPlausibilityList.HasError()) return false;
  const TLastKombination* governing = FLastkombinationen.GetLastKombinationMaxAuslastung();
  const TNachweisList* proofs = governing ? GoverningProofs(*governing) : nullptr;
  return governing && (proofs ? SafeMaxEta(*proofs) : 0) > 0;
}

// An eta of exactly 100 passes, as does one above it by no more than the tolerance. Anchors
// without a selection eta are not acceptable.
bool TDuebelResult::IsAcceptable() const {
  double eta = 0;
  return GetSelectionEta(eta) && !GreaterWithinTolerance(eta, 100);
}

// On false the caller's aEta is left unchanged, so it must not be read then. This is the common
// filter of the anchor searches: uncalculated anchors and those with plausibility errors drop out
// here.
bool TDuebelResult::GetSelectionEta(double& aEta) const {
  if (!IsCalculated() || FPlausibilityList.HasError()) return false;
  // The search without a load-type set accepts the first combination whatever its score, so null
  // means that there are no combinations.
  const TLastKombination* governing = FLastkombinationen.GetLastKombinationMaxEta();
  if (!governing) return false;
  const TNachweisList* proofs = GoverningProofs(*governing);
  // A performed proof that could not be carried out (eta -1) leaves MaxEta untouched, yet it means the
  // anchor is not verified: it counts as infinitely used, so the anchor never passes.
  aEta = proofs ? std::max(SafeMaxEta(*proofs), SafeMaxAuslastung(*proofs)) : 0;
  return true;
}

// A referenced anchor decides the ID; the stored field serves only while the reference is empty.
std::int32_t TDuebelResult::SelectedAnchorID() const {
  return FCustomDuebel ? FCustomDuebel->ID() : FSelectedAnchorID;
}

// ---- TDuebelResultList -------------------------------------------------------------------------

void TDuebelResultList::Assign(const TDuebelResultList& aSource) {
  if (&aSource == this) return;
  Clear();
  for (const auto& source : aSource) Emplace()->Assign(*source);
}

// Picks the anchor that is used most without exceeding 100: etas of 60, 95 and 120 select the 95.
// The start value of -1 lets an eta of 0 take part, and ties keep the earlier anchor.
TDuebelResult* TDuebelResultList::GetBestPossibleResult() const {
  TDuebelResult* best = nullptr;
  double bestEta = -1;
  for (const auto& result : *this) {
    double eta = 0;
    if (result->GetSelectionEta(eta) && eta <= 100 && eta > bestEta) {
      best = result.get();
      bestEta = eta;
    }
  }
  return best;
}

// Picks the overloaded anchor closest to the limit, so 130 and 110 select the 110. The comparison
// includes equality so that an anchor with infinite eta can still be returned if there is no
// better one; as a result, ties go to the later anchor.
TDuebelResult* TDuebelResultList::GetBestOverloadResult() const {
  TDuebelResult* best = nullptr;
  double bestEta = cInfinity;
  for (const auto& result : *this) {
    double eta = 0;
    if (result->GetSelectionEta(eta) && eta > 100 && eta <= bestEta) {
      best = result.get();
      bestEta = eta;
    }
  }
  return best;
}

// Goes by list order without ranking: with etas of 60 and 95 in that order it returns the 60,
// where GetBestPossibleResult returns the 95.
TDuebelResult* TDuebelResultList::GetFirstPossibleResult() const {
  for (const auto& result : *this) {
    double eta = 0;
    if (result->GetSelectionEta(eta) && eta <= 100) return result.get();
  }
  return nullptr;
}

std::vector<TDuebelResult*> TDuebelResultList::GetAllPossibleResults() const {
  std::vector<TDuebelResult*> passing;
  for (const auto& result : *this) {
    double eta = 0;
    if (result->GetSelectionEta(eta) && eta <= 100) passing.push_back(result.get());
  }
  return passing;
}

// Returns the first match if several results share the anchor ID, for example with different
// articles. The overload of GetResultForDuebel that takes an article tells those apart.
TDuebelResult* TDuebelResultList::GetByAnchorId(std::int32_t aAnchorId) const {
  for (const auto& result : *this)
    if (result->SelectedAnchorID() == aAnchorId) return result.get();
  return nullptr;
}

// Compares IDs, not addresses, so a different object for the same catalogue anchor also finds its
// result.
TDuebelResult* TDuebelResultList::GetResultForDuebel(const catalogue::TCustomDuebel* aCustomDuebel) const {
  return aCustomDuebel ? GetByAnchorId(aCustomDuebel->ID()) : nullptr;
}

TDuebelResult* TDuebelResultList::GetResultForDuebel(const catalogue::TCustomDuebel* aCustomDuebel,
                                                     const catalogue::TDuebelArtikel* aDuebelArtikel) const {
  if (!aCustomDuebel || !aDuebelArtikel) return nullptr;
  for (const auto& result : *this)
    if (result->SelectedAnchorID() == aCustomDuebel->ID() &&
        result->SelectedAnchorArticleID() == aDuebelArtikel->ID())
      return result.get();
  return nullptr;
}

// ---- TResult -----------------------------------------------------------------------------------

TDuebelResult* TResult::NewDuebelResult() {
  return FDuebelResultList.Emplace();
}

void TResult::Assign(const TResult& aSource) {
  if (&aSource == this) return;
  FDuebelResultList.Assign(aSource.FDuebelResultList);
  FPlausibilityList.Assign(aSource.FPlausibilityList);
}

// The order of the steps sets the preference: any passing anchor comes before every overloaded
// one, even if the passing one is hardly used.
TDuebelResult* TResult::GetCurrentDuebelResult() const {
  if (FDuebelResultList.IsEmpty()) return nullptr;
  if (TDuebelResult* best = FDuebelResultList.GetBestPossibleResult()) return best;
  if (TDuebelResult* overload = FDuebelResultList.GetBestOverloadResult()) return overload;
  // Reached, for example, when no anchor has been calculated or all have plausibility errors. The
  // caller still gets an entry, so a non-null pointer does not mean that the result is usable.
  return FDuebelResultList[0];
}

}  // namespace core
