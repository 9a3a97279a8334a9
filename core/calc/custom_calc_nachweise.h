// The proof model shared by the program and both calculation libraries: the base of every proof (load,
// capacity, utilisation eta in percent), the bases of interaction and displacement proofs, the comparer
// that orders proofs by utilisation, the owning proof list with its governing-proof queries, and the
// registration that re-creates each proof with its own class when a result document is read.
//
// Utilisation: eta in percent (100 = fully used); a proof not carried out keeps eta 0 and its performed
// flag false; eta −1 marks a proof that could not be carried out. An eta of NaN (an infinite eta travels
// as null and comes back NaN) counts as +infinity in every query and comparison, so an infinitely
// overloaded anchor never comes back acceptable. Values follow the proof's unit system: mm, mm², kN,
// kNm, N/mm² for usMetric; in, in², lbf, lbf·in, psi for usImperial.
//
// Threads: a proof and a list are used by one thread at a time; the registration below is filled at
// start-up and may be read from any thread.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/duebel_types.h"
#include "core/calc/nachweis_types.h"
#include "core/calc/proof_report_result.h"
#include "foundation/format_text.h"
#include "foundation/units.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"

namespace core {

class TCustomNachweisBetonkantenbruch;

// The base of every proof. Every class derived from it is described with DV_CLASS (Clone, IsClass and
// the result document rely on the description) and registered with RegisterNachweisClass below.
class TCustomNachweis {
 public:
  TCustomNachweis() = default;
  TCustomNachweis(const TCustomNachweis&) = delete;
  TCustomNachweis& operator=(const TCustomNachweis&) = delete;
  virtual ~TCustomNachweis();

  double FEta = 0;  // percent; −1 when the proof could not be carried out
  bool FNachweisGefuehrt = false;
  TNachweisType FNachweisType = TNachweisType::nwtNone;
  TNachweisKind FNachweisKind = TNachweisKind::nkNone;
  std::unique_ptr<TProofReportResult> FReportResult;  // owned; null until the first UpdateReport
  double FLoad = 0;                                   // acting load, in the proof's unit system
  double FCapacity = 0;                               // design resistance, in the proof's unit system
  TFailureKind FFailureKind = TFailureKind::fkNone;
  catalogue::TLoadType FLoadType = catalogue::TLoadType::ltNormal;
  catalogue::TUnitSystem FUnitSystem = catalogue::TUnitSystem::usMetric;

  double eta() const { return FEta; }
  void Seteta(double aValue) { FEta = aValue; }
  bool NachweisGefuehrt() const { return FNachweisGefuehrt; }
  void SetNachweisGefuehrt(bool aValue) { FNachweisGefuehrt = aValue; }
  TNachweisType NachweisType() const { return FNachweisType; }
  void SetNachweisType(TNachweisType aValue) { FNachweisType = aValue; }
  TNachweisKind NachweisKind() const { return FNachweisKind; }
  void SetNachweisKind(TNachweisKind aValue) { FNachweisKind = aValue; }
  TProofReportResult* ReportResult() const { return FReportResult.get(); }
  double Load() const { return FLoad; }
  void SetLoad(double aValue) { FLoad = aValue; }
  double Capacity() const { return FCapacity; }
  void SetCapacity(double aValue) { FCapacity = aValue; }
  TFailureKind FailureKind() const { return FFailureKind; }
  void SetFailureKind(TFailureKind aValue) { FFailureKind = aValue; }
  catalogue::TLoadType LoadType() const { return FLoadType; }
  void SetLoadType(catalogue::TLoadType aValue) { FLoadType = aValue; }
  catalogue::TUnitSystem UnitSystem() const { return FUnitSystem; }
  void SetUnitSystem(catalogue::TUnitSystem aValue) { FUnitSystem = aValue; }

  // The proof's symbol for the report; empty here.
  virtual std::string ShortName() const;
  // Copies eta, performed flag, type, kind, failure kind, load, capacity, load type and unit system;
  // never the report lines. Overrides copy their own fields when aSource is of their class.
  virtual void Assign(const TCustomNachweis& aSource);
  // Creates the report lines on first use and clears them; overrides call it first, then add their lines.
  virtual void UpdateReport(TReportFormat aReportFormat);

  // A new proof of this proof's described class (made by its parameterless constructor), then Assign.
  // Raises foundation::EDovettaError when the proof's own class lacks its description.
  std::unique_ptr<TCustomNachweis> Clone() const;

  bool HasCapacity() const;  // capacity greater than 0 within tolerance
  bool IsDynamic() const { return FLoadType == catalogue::TLoadType::ltDynamic; }
  bool IsFire() const { return FLoadType == catalogue::TLoadType::ltFire; }
  bool IsSeismic() const { return FLoadType == catalogue::TLoadType::ltSeismic; }
  // True when aClass's qualified name equals (case-sensitively) that of this proof's class or an ancestor.
  bool IsClass(const persistence::TClassInfo& aClass) const;
  template <class C>
  bool IsClass() const {
    return IsClass(C::ClassInfo());
  }

  // Every "%v" (any case) becomes "%.2f", then aValues are formatted into the text with the program's
  // format settings. Surplus values are ignored; too few raise foundation::EFormatError.
  static std::string ValueStr(std::string_view aFormatStr,
                              std::initializer_list<foundation::TFormatArg> aValues);
  // For each value in turn the first remaining "%v" (any case) becomes the value converted from the unit
  // at the same position of aUnits into the display unit of its quantity, with that unit's decimals plus
  // aAdditionalDecimalPlaces[i] (0 beyond its end), shortest when aShortest[i] (false beyond its end),
  // followed by the unit suffix. Values without a remaining "%v" are ignored. Fewer units than values is
  // a caller error: foundation::EFormatError.
  static std::string ValueStr(std::string_view aFormatStr, const std::vector<double>& aValues,
                              const std::vector<foundation::TFormatUnit>& aUnits,
                              const std::vector<int>& aAdditionalDecimalPlaces = {},
                              const std::vector<bool>& aShortest = {});
  // "%v" with one value in the unit of the proof's unit system (mm/in, mm²/in², kN/lbf, kNm/lbf·in,
  // N/mm²/psi).
  std::string ValueStrLength(std::string_view aFormatStr, double aValue) const;
  std::string ValueStrArea(std::string_view aFormatStr, double aValue) const;
  std::string ValueStrForce(std::string_view aFormatStr, double aValue) const;
  std::string ValueStrMoment(std::string_view aFormatStr, double aValue) const;
  std::string ValueStrStress(std::string_view aFormatStr, double aValue) const;

  DV_CLASS(TCustomNachweis, void, "CustomCalcNachweise")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweis>& c);
};

// Base of the tension-shear interaction proofs.
class TCustomNachweisInteraktion : public TCustomNachweis {
 public:
  TCustomNachweisInteraktion();

  double FBetaV = 0;
  double FBetaN = 0;
  double FAlpha = 0;
  bool FInteraktion120Prozent = false;

  double betaV() const { return FBetaV; }
  void SetbetaV(double aValue) { FBetaV = aValue; }
  double betaN() const { return FBetaN; }
  void SetbetaN(double aValue) { FBetaN = aValue; }
  double Alpha() const { return FAlpha; }
  void SetAlpha(double aValue) { FAlpha = aValue; }
  bool Interaktion120Prozent() const { return FInteraktion120Prozent; }
  void SetInteraktion120Prozent(bool aValue) { FInteraktion120Prozent = aValue; }

  std::string ShortName() const override;  // "β_NV"
  void Assign(const TCustomNachweis& aSource) override;

  DV_CLASS(TCustomNachweisInteraktion, TCustomNachweis, "CustomCalcNachweise")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweisInteraktion>& c);
};

// Base of the displacement proofs (no concrete class in this system). Abstract: a document naming this
// class reads as a plain TCustomNachweis with the common values.
class TCustomNachweisVerschiebungen : public TCustomNachweis {
 public:
  double FVerschiebungNV = 0;  // displacement, mm or in

  double VerschiebungNV() const { return FVerschiebungNV; }
  void SetVerschiebungNV(double aValue) { FVerschiebungNV = aValue; }
  TPeriodType PeriodType() const { return GetPeriodType(); }

  void Assign(const TCustomNachweis& aSource) override;

  DV_CLASS(TCustomNachweisVerschiebungen, TCustomNachweis, "CustomCalcNachweise")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweisVerschiebungen>& c);

 protected:
  virtual TPeriodType GetPeriodType() const = 0;
};

// Orders proofs by ascending utilisation, so the governing proof comes last. NaN counts as +infinity.
class TNachweisComparer {
 public:
  // 0 when both etas are +infinity, else the tolerant comparison of the etas (−1, 0, 1).
  int Compare(const TCustomNachweis* aLeft, const TCustomNachweis* aRight) const;
  bool operator()(const TCustomNachweis* aLeft, const TCustomNachweis* aRight) const {
    return Compare(aLeft, aRight) < 0;
  }
};

// Owning list of proofs in the order they were added. Queries never fail on an empty list. All scans
// run in list order; "performed" means NachweisGefuehrt.
class TNachweisList : public persistence::TObjectList<TCustomNachweis> {
 public:
  // A new proof of class C (or of the described class aClass), appended and returned; an aClass that is
  // no creatable proof class raises foundation::EDovettaError and leaves the list as it was.
  template <class C>
  C* AddNew() {
    return Emplace<C>();
  }
  TCustomNachweis* AddNew(const persistence::TClassInfo& aCustomNachweisClass);
  // Clears itself, then appends a clone of every source proof; assigning a list to itself does nothing.
  void Assign(const TNachweisList& aSource);
  void UpdateReport(TReportFormat aReportFormat);
  // Orders the proofs by TNachweisComparer, keeping the order of proofs equal within tolerance.
  void Sort();

  // The first proof of that kind (or type), performed or not; null if none.
  TCustomNachweis* GetNachweis(TNachweisKind aNachweisKind) const;
  TCustomNachweis* GetNachweis(TNachweisType aNachweisType) const;
  // The first proof for which IsClass(aNachweisClass) is true; null if none.
  TCustomNachweis* GetNachweisByClass(const persistence::TClassInfo& aNachweisClass) const;
  template <class C>
  C* GetNachweisByClass() const {
    return dynamic_cast<C*>(GetNachweisByClass(C::ClassInfo()));
  }
  // The concrete edge proofs (European base class), in list order; the overload clears aList first and
  // adds them without copying (aList observes, it does not own).
  std::vector<TCustomNachweisBetonkantenbruch*> GetNachweiseBetonkantenbruch() const;
  void GetNachweiseBetonkantenbruch(std::vector<TCustomNachweis*>& aList) const;

  // The largest eta of the performed proofs of type nwtTension (nwtShear, nwtTensionShear,
  // nwtMultipleFastenings), from 0; aNachweis is the first proof holding it, null when no such proof has
  // eta > 0.
  double betaN(TCustomNachweis*& aNachweis) const;
  double betaN() const;
  double betaV(TCustomNachweis*& aNachweis) const;
  double betaV() const;
  double betaTensionShear(TCustomNachweis*& aNachweis) const;
  double betaMultipleFastening(TCustomNachweis*& aNachweis) const;
  double betaNV() const;  // the same for nwtInteraktion
  // The largest eta of the performed proofs, from 0 (negative etas never lower it).
  double MaxEta() const;
  // As MaxEta, but eta −1 (within tolerance) counts as +infinity.
  double MaxAuslastung() const;
  // The smallest eta of the performed proofs; 0 once any is ≤ 0; +infinity with no performed proof.
  double MinEta() const;
  // The largest displacement of the performed displacement proofs (type nwtVerschiebung and class
  // TCustomNachweisVerschiebungen), from 0; NaN counts as +infinity.
  double MaxVerschiebung() const;
  // Of the performed proofs of that type whose failure kind is in the set, the one with the largest eta
  // (the first of equal ones); null if none.
  TCustomNachweis* GetNachweisMaxEta(TNachweisType aNachweisType, TFailureKindSet aFailureKindSet) const;
  // Of the proofs of that type and failure kind (performed ones only unless aCheckNachweisGefuehrt is
  // false), the one with the largest eta; a later proof wins only when greater within tolerance.
  TCustomNachweis* GetNachweisByFailureKind(TNachweisType aNachweisType, TFailureKind aFailureKind,
                                            bool aCheckNachweisGefuehrt) const;
  // The number of performed proofs whose eta is not zero within tolerance.
  int GetNachweisGefuehrtCount() const;
  // True when any proof, performed or not, has eta < 0.
  bool NachweisNichtMoeglich() const;

  DV_CLASS(TNachweisList, persistence::TObjectList<TCustomNachweis>, "CustomCalcNachweise")
  static void DvDescribe(persistence::TClassBuilder<TNachweisList>&) {}
};

// ---- Creation by name -------------------------------------------------------------------------------
// Reading a proof list looks up each item's "@Type" by its qualified name ("CustomCalcNachweise.
// TCustomNachweis"); a name not found yields a plain TCustomNachweis with the common values, silently
// dropping the class's own values and report lines. So every proof class a library can write must be
// registered in the program, and the tests check the program's registration against the names.
//
// The classes of this module (TCustomNachweis, TCustomNachweisInteraktion, TCustomNachweisVerschiebungen,
// TCustomNachweisStahlVersagen, TCustomNachweisBetonkantenbruch) register themselves from this module's
// list code, which every user of a proof links. A later module (the ACI 318 proof classes) registers its
// classes with RegisterNachweisClass<C>() from one function that the program's and each library's start-up
// call before the first document is read; static registration objects in files of a static library are
// lost when the linker drops a file nothing else references, so do not rely on them alone.
// RegisterNachweisClass on an abstract class maps its name to the nearest creatable ancestor, so a
// document naming it keeps that ancestor's values instead of losing the item.

// Registers a described class derived from TCustomNachweis; registering twice is harmless; any other
// class raises foundation::EDovettaError. Call at start-up, before documents are read on other threads.
void RegisterNachweisClassInfo(const persistence::TClassInfo& aClass);
template <class C>
void RegisterNachweisClass() {
  static_assert(std::is_base_of_v<TCustomNachweis, C>, "not a proof class");
  RegisterNachweisClassInfo(C::ClassInfo());
}
// Every registered proof class, in order of registration.
std::vector<const persistence::TClassInfo*> GetNachweisClasses();
// The registered proof class of exactly that qualified name (case-sensitive), or null.
const persistence::TClassInfo* FindNachweisClass(std::string_view aQualifiedName);
// A new proof of the registered class of that name, created by its own constructor; a plain
// TCustomNachweis for a name that is not registered or not creatable.
std::unique_ptr<TCustomNachweis> CreateNachweis(std::string_view aQualifiedName);
// The names of aNames that a document reader would not turn into their own class: not registered as
// proof classes, registered under another spelling, or not creatable. Empty when all are known.
std::vector<std::string> FindUnknownNachweisClassNames(const std::vector<std::string>& aNames);

}  // namespace core
