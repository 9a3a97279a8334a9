/*
 * Implements the proof objects, the owning list that finds the governing one among them, and the
 * registry that maps class names to proof classes. Start-up registration fills the registry under
 * a mutex; CreateNachweis and the name check look classes up there, and NewNachweisOf builds the
 * objects for CreateNachweis, Clone and the list's AddNew. Clone pairs a fresh object with the
 * virtual Assign, so a derived proof keeps its own fields as long as its class overrides Assign.
 * The comparer and the utilisation queries read eta through EffectiveEta, while
 * NachweisNichtMoeglich tests the stored value. Registration has to be finished before documents
 * are read.
 */
#include "core/calc/custom_calc_nachweise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <typeinfo>

#include "core/calc/calc_nachweise_ec.h"
#include "foundation/tolerance.h"
#include "foundation/unit_helper.h"
#include "persistence/xpers.h"

namespace core {

namespace {

// Serves both as the effective eta of an overloaded proof and as the starting value of the minimum
// search in MinEta.
constexpr double cInfinity = std::numeric_limits<double>::infinity();

// An eta that travelled as null comes back NaN: it was infinite.
double EffectiveEta(const TCustomNachweis& aNachweis) {
  return std::isnan(aNachweis.FEta) ? cInfinity : aNachweis.FEta;
}

// The utilisation MaxAuslastung scores: a proof that could not be carried out is infinitely utilised.
double Auslastung(const TCustomNachweis& aNachweis) {
  // Stored NaN and −1 both end as +infinity, while 85 stays 85. The comparer and MaxEta use
  // EffectiveEta instead, where −1 remains an ordinary negative number.
  const double eta = EffectiveEta(aNachweis);
  return foundation::SameValue(eta, -1.0) ? cInfinity : eta;
}

// Start-up registration of the classes of this module (see the header: the list code references this
// file, so the linker keeps it wherever a proof is used).
struct TBuiltInNachweisClasses {
  TBuiltInNachweisClasses() {
    RegisterNachweisClass<TCustomNachweis>();
    RegisterNachweisClass<TCustomNachweisInteraktion>();
    RegisterNachweisClass<TCustomNachweisVerschiebungen>();
    RegisterNachweisClass<TCustomNachweisStahlVersagen>();
    RegisterNachweisClass<TCustomNachweisBetonkantenbruch>();
  }
};

// Holds the classes in order of registration. The pointers observe the class descriptions and do
// not own them; Lock guards the vector, so code outside this struct must take it before touching
// Classes.
struct TNachweisRegistry {
  std::mutex Lock;
  std::vector<const persistence::TClassInfo*> Classes;
};

// The function-local static is built on the first call, so a registration object in another source
// file may register before the start-up objects of this file have been constructed.
TNachweisRegistry& Registry() {
  static TNachweisRegistry registry;
  return registry;
}

const TBuiltInNachweisClasses cBuiltInNachweisClasses;

// The nearest class from aClass upwards that a document reader can create.
const persistence::TClassInfo* CreatableAncestor(const persistence::TClassInfo& aClass) {
  // For the abstract TCustomNachweisVerschiebungen the walk goes one step up and ends at
  // TCustomNachweis. The result is null when neither the class nor an ancestor can be created.
  const persistence::TClassInfo* c = &aClass;
  while (c && !c->CanCreate()) c = c->Parent();
  return c;
}

}  // namespace

// ---- TCustomNachweis ------------------------------------------------------------------------------

TCustomNachweis::~TCustomNachweis() = default;

// These fields make up the stored form of a proof. The report lines are among them although Assign
// leaves them out, so they travel with a document but not with a clone.
void TCustomNachweis::DvDescribe(persistence::TClassBuilder<TCustomNachweis>& c) {
  c.Field(DV_FIELD(FEta));
  c.Field(DV_FIELD(FNachweisGefuehrt));
  c.Field(DV_FIELD(FNachweisType));
  c.Field(DV_FIELD(FNachweisKind));
  c.Field(DV_FIELD(FReportResult));
  c.Field(DV_FIELD(FLoad));
  c.Field(DV_FIELD(FCapacity));
  c.Field(DV_FIELD(FFailureKind));
  c.Field(DV_FIELD(FLoadType));
  c.Field(DV_FIELD(FUnitSystem));
}

std::string TCustomNachweis::ShortName() const {
  return {};
}

// A value field added to the class has to be added here as well as in DvDescribe; otherwise Clone,
// and with it the list's Assign, silently resets it to its default.
void TCustomNachweis::Assign(const TCustomNachweis& aSource) {
  FEta = aSource.FEta;
  FNachweisGefuehrt = aSource.FNachweisGefuehrt;
  FNachweisType = aSource.FNachweisType;
  FNachweisKind = aSource.FNachweisKind;
  FFailureKind = aSource.FFailureKind;
  FLoad = aSource.FLoad;
  FCapacity = aSource.FCapacity;
  FLoadType = aSource.FLoadType;
  FUnitSystem = aSource.FUnitSystem;
}

void TCustomNachweis::UpdateReport(TReportFormat aReportFormat) {
  (void)aReportFormat;
  // The report object is created once and then reused, so a pointer obtained from ReportResult
  // stays valid across later updates; only its content is dropped.
  if (!FReportResult) FReportResult = std::make_unique<TProofReportResult>();
  FReportResult->Clear();
}

namespace {

// A new object of a described proof class, or null when the class cannot be created.
std::unique_ptr<TCustomNachweis> NewNachweisOf(const persistence::TClassInfo& aClass) {
  // This test has to come before the creation: the cast below is valid only for an object that
  // really contains a TCustomNachweis.
  if (!aClass.InheritsFrom(TCustomNachweis::ClassInfo())) return nullptr;
  const persistence::TInstance created = aClass.Create();
  if (!created) return nullptr;
  // Upcast moves the pointer from the created class to its TCustomNachweis part before the cast
  // gives it a type. From here the unique_ptr owns the object and deletes it through the virtual
  // destructor.
  return std::unique_ptr<TCustomNachweis>(
      static_cast<TCustomNachweis*>(created.Class->Upcast(created.Self, TCustomNachweis::ClassInfo())));
}

}  // namespace

std::unique_ptr<TCustomNachweis> TCustomNachweis::Clone() const {
  const persistence::TClassInfo& c = *persistence::InstanceOf(*this).Class;
  // The dynamic class is concrete; it is not creatable only when a derived class lacks its description.
  std::unique_ptr<TCustomNachweis> result = NewNachweisOf(c);
  // The null test comes first because typeid on a dereferenced null pointer throws
  // std::bad_typeid. Differing types mean that the description found belongs to an ancestor, and a
  // copy of that class would lose the derived fields.
  if (!result || typeid(*result) != typeid(*this))
    throw foundation::EDovettaError("Proof class without its own description: " + c.QualifiedName());
  // The call is virtual and both objects have the same dynamic type, so the override of the
  // derived class runs and finds a source of its own class.
  result->Assign(*this);
  return result;
}

bool TCustomNachweis::HasCapacity() const {
  // A tiny positive remainder from rounding counts as no capacity. A NaN capacity fails the first
  // comparison and counts as none too.
  return FCapacity > 0 && !foundation::SameValue(FCapacity, 0.0);
}

// Walks from the dynamic class up to the root. Names are compared instead of addresses, so two
// separate descriptions with the same qualified name count as the same class.
bool TCustomNachweis::IsClass(const persistence::TClassInfo& aClass) const {
  for (const persistence::TClassInfo* c = persistence::InstanceOf(*this).Class; c; c = c->Parent())
    if (c->QualifiedName() == aClass.QualifiedName()) return true;
  return false;
}

namespace {

// The position of the next "%v" or "%V" from aFrom; npos when none. "%%" is a percent sign, so the "v"
// of "100 %%v" is plain text.
std::size_t FindPlaceholder(std::string_view aText, std::size_t aFrom) {
  // In "100 %%v" the percent sign at 4 is followed by another; i moves to 5, the search resumes at
  // 6 and finds nothing. Without that extra step the second sign and the "v" would pass for a
  // placeholder. Other specifiers such as "%.2f" are skipped, and a lone "%" at the end of the
  // text stops the search.
  for (std::size_t i = aText.find('%', aFrom); i != std::string_view::npos; i = aText.find('%', i + 1)) {
    if (i + 1 >= aText.size()) break;
    if (aText[i + 1] == '%')
      ++i;
    else if (aText[i + 1] == 'v' || aText[i + 1] == 'V')
      return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string TCustomNachweis::ValueStr(std::string_view aFormatStr,
                                      std::initializer_list<foundation::TFormatArg> aValues) {
  std::string format(aFormatStr);
  // The replacement is four characters long, so the search resumes right behind it: "%v x %v"
  // becomes "%.2f x %v" and the next search starts at 4.
  for (std::size_t i = FindPlaceholder(format, 0); i != std::string::npos; i = FindPlaceholder(format, i + 4))
    format.replace(i, 2, "%.2f");
  return foundation::Format(format, aValues);
}

std::string TCustomNachweis::ValueStr(std::string_view aFormatStr, const std::vector<double>& aValues,
                                      const std::vector<foundation::TFormatUnit>& aUnits,
                                      const std::vector<int>& aAdditionalDecimalPlaces,
                                      const std::vector<bool>& aShortest) {
  // Checked before the loop because aUnits is indexed by k without a further test. Surplus units
  // are ignored.
  if (aUnits.size() < aValues.size())
    throw foundation::EFormatError("ValueStr: " + std::to_string(aValues.size()) + " values but " +
                                   std::to_string(aUnits.size()) + " units");
  std::string result(aFormatStr);
  std::size_t from = 0;
  for (std::size_t k = 0; k < aValues.size(); ++k) {
    const std::size_t at = FindPlaceholder(result, from);
    if (at == std::string::npos) break;
    const int places = k < aAdditionalDecimalPlaces.size() ? aAdditionalDecimalPlaces[k] : 0;
    const bool shortest = k < aShortest.size() && aShortest[k];
    const std::string text =
        foundation::TUnitHelper::ConvertedValueAsString(aValues[k], aUnits[k], true, shortest, places);
    result.replace(at, 2, text);
    // With "a=%v b=%v" and a first text of "12 mm", the placeholder at 2 is replaced and the next
    // search starts at 7.
    from = at + text.size();  // a value's own text is never searched for placeholders
  }
  return result;
}

namespace {

// Any unit system other than usImperial is treated as metric.
foundation::TFormatUnit UnitOf(catalogue::TUnitSystem aUnitSystem, foundation::TFormatUnit aMetric,
                               foundation::TFormatUnit aImperial) {
  return aUnitSystem == catalogue::TUnitSystem::usImperial ? aImperial : aMetric;
}

}  // namespace

std::string TCustomNachweis::ValueStrLength(std::string_view aFormatStr, double aValue) const {
  using foundation::TFormatUnit;
  // The third argument selects the vector overload of ValueStr. The unit states what aValue is
  // given in; the display unit is chosen during the conversion. The four functions below work the
  // same way.
  return ValueStr(aFormatStr, {aValue}, {UnitOf(FUnitSystem, TFormatUnit::flu_mm, TFormatUnit::flu_in)});
}

std::string TCustomNachweis::ValueStrArea(std::string_view aFormatStr, double aValue) const {
  using foundation::TFormatUnit;
  return ValueStr(aFormatStr, {aValue}, {UnitOf(FUnitSystem, TFormatUnit::fsu_mm2, TFormatUnit::fsu_in2)});
}

std::string TCustomNachweis::ValueStrForce(std::string_view aFormatStr, double aValue) const {
  using foundation::TFormatUnit;
  return ValueStr(aFormatStr, {aValue}, {UnitOf(FUnitSystem, TFormatUnit::ffu_kN, TFormatUnit::ffu_lbf)});
}

std::string TCustomNachweis::ValueStrMoment(std::string_view aFormatStr, double aValue) const {
  using foundation::TFormatUnit;
  return ValueStr(aFormatStr, {aValue}, {UnitOf(FUnitSystem, TFormatUnit::fmu_kNm, TFormatUnit::fmu_lbf_in)});
}

std::string TCustomNachweis::ValueStrStress(std::string_view aFormatStr, double aValue) const {
  using foundation::TFormatUnit;
  return ValueStr(aFormatStr, {aValue}, {UnitOf(FUnitSystem, TFormatUnit::fsu_N_mm2, TFormatUnit::fsu_psi)});
}

// ---- TCustomNachweisInteraktion ---------------------------------------------------------------------

TCustomNachweisInteraktion::TCustomNachweisInteraktion() {
  FFailureKind = TFailureKind::fkNone;
  FNachweisType = TNachweisType::nwtInteraktion;
}

void TCustomNachweisInteraktion::DvDescribe(persistence::TClassBuilder<TCustomNachweisInteraktion>& c) {
  c.Field(DV_FIELD(FBetaV));
  c.Field(DV_FIELD(FBetaN));
  c.Field(DV_FIELD(FAlpha));
  c.Field(DV_FIELD(FInteraktion120Prozent));
}

std::string TCustomNachweisInteraktion::ShortName() const {
  return "β_NV";
}

void TCustomNachweisInteraktion::Assign(const TCustomNachweis& aSource) {
  TCustomNachweis::Assign(aSource);
  // The pointer form of dynamic_cast gives null for a source of another class; then just the
  // common values are taken over and the interaction values of this object stay as they were.
  if (const auto* source = dynamic_cast<const TCustomNachweisInteraktion*>(&aSource)) {
    FBetaV = source->FBetaV;
    FBetaN = source->FBetaN;
    FAlpha = source->FAlpha;
    FInteraktion120Prozent = source->FInteraktion120Prozent;
  }
}

// ---- TCustomNachweisVerschiebungen ------------------------------------------------------------------

void TCustomNachweisVerschiebungen::DvDescribe(persistence::TClassBuilder<TCustomNachweisVerschiebungen>& c) {
  c.Field(DV_FIELD(FVerschiebungNV));
}

void TCustomNachweisVerschiebungen::Assign(const TCustomNachweis& aSource) {
  TCustomNachweis::Assign(aSource);
  if (const auto* source = dynamic_cast<const TCustomNachweisVerschiebungen*>(&aSource))
    FVerschiebungNV = source->FVerschiebungNV;
}

// ---- TNachweisComparer ------------------------------------------------------------------------------

int TNachweisComparer::Compare(const TCustomNachweis* aLeft, const TCustomNachweis* aRight) const {
  // NaN as +infinity keeps the order a strict weak ordering: NaN compared unequal to everything before.
  const double left = EffectiveEta(*aLeft);
  const double right = EffectiveEta(*aRight);
  // Settled before the tolerant comparison because infinity minus infinity is NaN, which no
  // tolerance can judge. Two overloaded proofs therefore count as equal.
  if (left == cInfinity && right == cInfinity) return 0;
  return foundation::CompareValue(left, right);
}

// ---- TNachweisList ----------------------------------------------------------------------------------

TCustomNachweis* TNachweisList::AddNew(const persistence::TClassInfo& aCustomNachweisClass) {
  // Null covers both a class that is no proof and one that cannot be created. Unlike
  // CreateNachweis, this function does not fall back to an ancestor.
  std::unique_ptr<TCustomNachweis> nachweis = NewNachweisOf(aCustomNachweisClass);
  if (!nachweis)
    throw foundation::EDovettaError("Not a creatable proof class: " + aCustomNachweisClass.QualifiedName());
  return Add(std::move(nachweis));
}

void TNachweisList::Assign(const TNachweisList& aSource) {
  // Clearing first would empty the source as well.
  if (&aSource == this) return;
  // Destroys the proofs held so far, so pointers that earlier queries returned from this list must
  // not be used afterwards.
  Clear();
  for (const auto& nachweis : aSource) Add(nachweis->Clone());
}

void TNachweisList::UpdateReport(TReportFormat aReportFormat) {
  for (const auto& nachweis : *this) nachweis->UpdateReport(aReportFormat);
}

void TNachweisList::Sort() {
  // Stable: proofs equal within tolerance keep their order (the tolerant comparison is not transitive,
  // which the merge sort tolerates where an introsort may run past the ends).
  const TNachweisComparer comparer;
  // Only the owning pointers change places, not the proofs, so pointers to proofs stay valid. Etas
  // 80, NaN, −1, 40 end up as −1, 40, 80, NaN.
  std::stable_sort(Storage().begin(), Storage().end(),
                   [&](const auto& a, const auto& b) { return comparer(a.get(), b.get()); });
}

TCustomNachweis* TNachweisList::GetNachweis(TNachweisKind aNachweisKind) const {
  for (const auto& nachweis : *this)
    if (nachweis->FNachweisKind == aNachweisKind) return nachweis.get();
  return nullptr;
}

TCustomNachweis* TNachweisList::GetNachweis(TNachweisType aNachweisType) const {
  for (const auto& nachweis : *this)
    if (nachweis->FNachweisType == aNachweisType) return nachweis.get();
  return nullptr;
}

// Since IsClass also accepts ancestors, a proof of a derived class matches its base; asking for
// TCustomNachweis returns the first proof of the list.
TCustomNachweis* TNachweisList::GetNachweisByClass(const persistence::TClassInfo& aNachweisClass) const {
  for (const auto& nachweis : *this)
    if (nachweis->IsClass(aNachweisClass)) return nachweis.get();
  return nullptr;
}

std::vector<TCustomNachweisBetonkantenbruch*> TNachweisList::GetNachweiseBetonkantenbruch() const {
  std::vector<TCustomNachweisBetonkantenbruch*> result;
  for (const auto& nachweis : *this)
    if (auto* edge = dynamic_cast<TCustomNachweisBetonkantenbruch*>(nachweis.get())) result.push_back(edge);
  return result;
}

void TNachweisList::GetNachweiseBetonkantenbruch(std::vector<TCustomNachweis*>& aList) const {
  aList.clear();
  for (TCustomNachweisBetonkantenbruch* edge : GetNachweiseBetonkantenbruch()) aList.push_back(edge);
}

namespace {

// The largest eta (exact, strictly greater replaces) of the performed proofs of one type, from 0.
double GoverningBeta(const TNachweisList& aList, TNachweisType aType, TCustomNachweis*& aNachweis) {
  double beta = 0;
  aNachweis = nullptr;
  for (const auto& nachweis : aList) {
    if (!nachweis->FNachweisGefuehrt || nachweis->FNachweisType != aType) continue;
    const double eta = EffectiveEta(*nachweis);
    if (eta > beta) {
      beta = eta;
      aNachweis = nachweis.get();
    }
  }
  return beta;
}

}  // namespace

double TNachweisList::betaN(TCustomNachweis*& aNachweis) const {
  return GoverningBeta(*this, TNachweisType::nwtTension, aNachweis);
}

double TNachweisList::betaN() const {
  TCustomNachweis* nachweis = nullptr;
  return betaN(nachweis);
}

double TNachweisList::betaV(TCustomNachweis*& aNachweis) const {
  return GoverningBeta(*this, TNachweisType::nwtShear, aNachweis);
}

double TNachweisList::betaV() const {
  TCustomNachweis* nachweis = nullptr;
  return betaV(nachweis);
}

double TNachweisList::betaTensionShear(TCustomNachweis*& aNachweis) const {
  return GoverningBeta(*this, TNachweisType::nwtTensionShear, aNachweis);
}

double TNachweisList::betaMultipleFastening(TCustomNachweis*& aNachweis) const {
  return GoverningBeta(*this, TNachweisType::nwtMultipleFastenings, aNachweis);
}

double TNachweisList::betaNV() const {
  TCustomNachweis* nachweis = nullptr;
  return GoverningBeta(*this, TNachweisType::nwtInteraktion, nachweis);
}

double TNachweisList::MaxEta() const {
  // EffectiveEta matters here: std::max(result, NaN) returns result, so a raw NaN would drop out
  // and hide an infinitely overloaded proof.
  double result = 0;
  for (const auto& nachweis : *this)
    if (nachweis->FNachweisGefuehrt) result = std::max(result, EffectiveEta(*nachweis));
  return result;
}

double TNachweisList::MaxAuslastung() const {
  // Performed proofs with etas 60 and −1 give +infinity here, whereas MaxEta gives 60.
  double result = 0;
  for (const auto& nachweis : *this)
    if (nachweis->FNachweisGefuehrt) result = std::max(result, Auslastung(*nachweis));
  return result;
}

double TNachweisList::MinEta() const {
  double result = cInfinity;
  for (const auto& nachweis : *this) {
    if (!nachweis->FNachweisGefuehrt) continue;
    result = std::min(result, EffectiveEta(*nachweis));
    // A negative eta is raised to 0 and the scan ends: 60 and −1 give 0, not −1.
    if (result <= 0) return 0;
  }
  return result;
}

double TNachweisList::MaxVerschiebung() const {
  double result = 0;
  for (const auto& nachweis : *this) {
    if (!nachweis->FNachweisGefuehrt || nachweis->FNachweisType != TNachweisType::nwtVerschiebung) continue;
    // A proof of this type read under an unknown class has no displacement to offer.
    const auto* verschiebung = dynamic_cast<const TCustomNachweisVerschiebungen*>(nachweis.get());
    if (!verschiebung) continue;
    // Displacements are compared as stored, without conversion, so the maximum has a meaning only
    // if the proofs of the list share one unit system.
    const double value = verschiebung->FVerschiebungNV;
    result = std::max(result, std::isnan(value) ? cInfinity : value);
  }
  return result;
}

TCustomNachweis* TNachweisList::GetNachweisMaxEta(TNachweisType aNachweisType,
                                                  TFailureKindSet aFailureKindSet) const {
  TCustomNachweis* result = nullptr;
  for (const auto& nachweis : *this) {
    if (!nachweis->FNachweisGefuehrt || nachweis->FNachweisType != aNachweisType ||
        !aFailureKindSet.Contains(nachweis->FFailureKind))
      continue;
    // The search starts from no proof, not from 0 as in GoverningBeta, so a sole matching proof
    // with eta 0 or −1 is still returned.
    if (!result || EffectiveEta(*nachweis) > EffectiveEta(*result)) result = nachweis.get();
  }
  return result;
}

TCustomNachweis* TNachweisList::GetNachweisByFailureKind(TNachweisType aNachweisType,
                                                         TFailureKind aFailureKind,
                                                         bool aCheckNachweisGefuehrt) const {
  TCustomNachweis* result = nullptr;
  for (const auto& nachweis : *this) {
    if (nachweis->FNachweisType != aNachweisType || nachweis->FFailureKind != aFailureKind) continue;
    if (aCheckNachweisGefuehrt && !nachweis->FNachweisGefuehrt) continue;
    if (!result) {
      result = nachweis.get();
      continue;
    }
    const double eta = EffectiveEta(*nachweis);
    const double best = EffectiveEta(*result);
    // Ties are judged against the proof currently held, so a later one within tolerance does not
    // displace it. Two infinite etas already fail the first comparison.
    if (eta > best && !foundation::SameValue(eta, best)) result = nachweis.get();
  }
  return result;
}

int TNachweisList::GetNachweisGefuehrtCount() const {
  int count = 0;
  // Proofs with eta −1 or NaN are counted, as neither is zero.
  for (const auto& nachweis : *this)
    if (nachweis->FNachweisGefuehrt && !foundation::IsZero(EffectiveEta(*nachweis))) ++count;
  return count;
}

bool TNachweisList::NachweisNichtMoeglich() const {
  // NaN is not less than 0, so an infinitely overloaded proof does not count as impossible.
  return std::any_of(begin(), end(), [](const auto& nachweis) { return nachweis->FEta < 0; });
}

// ---- Creation by name -------------------------------------------------------------------------------

void RegisterNachweisClassInfo(const persistence::TClassInfo& aClass) {
  // Besides rejecting foreign classes, this guarantees that the walk in CreatableAncestor reaches
  // TCustomNachweis at the latest, which the dereference further down relies on.
  if (!aClass.InheritsFrom(TCustomNachweis::ClassInfo()))
    throw foundation::EDovettaError("Not a proof class: " + aClass.QualifiedName());
  TNachweisRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  if (std::find(registry.Classes.begin(), registry.Classes.end(), &aClass) != registry.Classes.end()) return;
  registry.Classes.push_back(&aClass);
  // For example, the name of TCustomNachweisVerschiebungen is mapped to that of TCustomNachweis. A
  // creatable class needs no mapping.
  if (!aClass.CanCreate())
    persistence::xPers::TPersist::Register_Global_TypeMapping(aClass.QualifiedName(),
                                                              CreatableAncestor(aClass)->QualifiedName());
}

std::vector<const persistence::TClassInfo*> GetNachweisClasses() {
  TNachweisRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  // The caller gets a copy made while the lock is still held, so it can iterate without locking
  // and does not see later registrations.
  return registry.Classes;
}

// The result remains usable after the lock is released because it points to the class description,
// not into the vector.
const persistence::TClassInfo* FindNachweisClass(std::string_view aQualifiedName) {
  TNachweisRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  for (const persistence::TClassInfo* c : registry.Classes)
    if (c->QualifiedName() == aQualifiedName) return c;
  return nullptr;
}

std::unique_ptr<TCustomNachweis> CreateNachweis(std::string_view aQualifiedName) {
  const persistence::TClassInfo* found = FindNachweisClass(aQualifiedName);
  // There are two fallbacks: a registered abstract class yields its nearest creatable ancestor,
  // and an unregistered name yields a plain TCustomNachweis. The result is therefore not null, but
  // its class may differ from the name asked for.
  const persistence::TClassInfo* c = found ? CreatableAncestor(*found) : nullptr;
  std::unique_ptr<TCustomNachweis> result = c ? NewNachweisOf(*c) : nullptr;
  return result ? std::move(result) : std::make_unique<TCustomNachweis>();
}

std::vector<std::string> FindUnknownNachweisClassNames(const std::vector<std::string>& aNames) {
  std::vector<std::string> unknown;
  for (const std::string& name : aNames) {
    // This lookup respects case, so a name that differs only in case is reported. An abstract
    // class is reported as well, although its name is mapped, because its items are read as the
    // ancestor.
    const persistence::TClassInfo* registered = FindNachweisClass(name);
    // The reader looks names up in the persistence registry, without regard to case: it must find the
    // same class there, or another class of a similar name would take the item.
    const bool readable = registered && registered->CanCreate() && persistence::FindClass(name) == registered;
    if (!readable) unknown.push_back(name);
  }
  return unknown;
}

}  // namespace core
