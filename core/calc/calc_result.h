// The result of a calculation: per candidate anchor one TDuebelResult with its load combinations, their
// load-case results (anchor forces and proofs) and the anchor's plausibility list, and the queries that
// decide which combination governs, whether an anchor passes and which anchor is shown first.
// One TDuebelResult is the result document exchanged with the calculation libraries (ToJson/FromJson).
//
// Units: utilisations (eta) in percent, 100 = fully used; loads and forces in kN and kNm (metric
// position) or lbf and lbf·in (imperial), lengths in mm or in, as the calculation thread writes them.
// A utilisation that is not a number (an infinite eta travels as null and comes back NaN) counts as
// +infinity everywhere here: such an anchor is never acceptable.
// Ownership: every list owns its items; query results of several items are std::vector<T*> observing
// the list's own objects. Nothing here throws except FromJson for a document that cannot be read.
// Threads: an object is used by one thread at a time; nothing here locks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_handle.h"
#include "catalogue/duebel_types.h"
#include "core/calc/baustellen_test_result.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/duebel_plausibility.h"
#include "core/calc/lastfall_item.h"
#include "core/calc/schnittkraft.h"
#include "foundation/custom_value.h"
#include "persistence/generic_lists.h"
#include "persistence/quantity_descriptions.h"
#include "persistence/type_info.h"

namespace catalogue {
class TCustomDuebel;
class TDuebelArtikel;
}  // namespace catalogue

namespace core {

class TCustomCalcAnchor;

// What the program knows of the library calls for one anchor result. Not part of the result document:
// a library never sees it. The calculation thread sets it after the calls for the anchor: dcsCalculated
// when the forces and the proof library both answered 0 and their documents were read back, dcsFailed
// when a library is missing (answer -1), answered anything else or raised; an anchor skipped for a
// plausibility error stays dcsNotCalculated. Only a calculated anchor can pass or be chosen.
enum class TDuebelCalcState : std::uint8_t { dcsNotCalculated, dcsCalculated, dcsFailed };

// The result of one load case: the anchor force sets and the proofs.
class TLastfallResult {
 public:
  TLastfallResult() = default;
  TLastfallResult(const TLastfallResult&) = delete;
  TLastfallResult& operator=(const TLastfallResult&) = delete;
  virtual ~TLastfallResult() = default;

  TSchnittkraftList FSchnittkraftList;  // one default set and any edge sets
  TNachweisList FNachweise;
  TNachweisList FBetonkantenNachweise;  // concrete edge proofs, ascending eta once sorted
  std::int32_t FKombinationsindex = 0;

  // Deep copies of the force sets and both proof lists (each proof keeps its class), then the index.
  void Assign(const TLastfallResult& aSource);

  TSchnittkraftList& SchnittkraftList() { return FSchnittkraftList; }
  const TSchnittkraftList& SchnittkraftList() const { return FSchnittkraftList; }
  TNachweisList& Nachweise() { return FNachweise; }
  const TNachweisList& Nachweise() const { return FNachweise; }
  TNachweisList& BetonkantenNachweise() { return FBetonkantenNachweise; }
  const TNachweisList& BetonkantenNachweise() const { return FBetonkantenNachweise; }
  std::int32_t KombinationsIndex() const { return FKombinationsindex; }
  void SetKombinationsIndex(std::int32_t aValue) { FKombinationsindex = aValue; }

  // Orders the concrete edge proofs by ascending eta (the governing one last); a stable sort.
  void SortBetonkantenNachweise();

  // The default force set; null when there is none.
  TSchnittkraefte* SchnittkraefteDefault() const;

  // Each clears aList, then adds the proofs of FNachweise of one proof type, in order, not copied.
  void GetNachweiseTension(std::vector<TCustomNachweis*>& aList) const;
  void GetNachweiseShear(std::vector<TCustomNachweis*>& aList) const;
  void GetNachweiseInteraktion(std::vector<TCustomNachweis*>& aList) const;
  void GetNachweiseVerschiebung(std::vector<TCustomNachweis*>& aList) const;
  void GetNachweiseSchraegzug(std::vector<TCustomNachweis*>& aList) const;
  void GetNachweiseMehrfachbefestigung(std::vector<TCustomNachweis*>& aList) const;
  void GetNachweiseSandwich(std::vector<TCustomNachweis*>& aList) const;

  // The short-term (long-term) displacement proof with the largest displacement, the first of equal
  // ones; null when there is none.
  TCustomNachweisVerschiebungen* GetNachweisMaxVerschiebungKurz() const;
  TCustomNachweisVerschiebungen* GetNachweisMaxVerschiebungLang() const;

  DV_CLASS(TLastfallResult, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TLastfallResult>& c) {
    c.Field(DV_FIELD(FSchnittkraftList));
    c.Field(DV_FIELD(FNachweise));
    c.Field(DV_FIELD(FBetonkantenNachweise));
    c.Field(DV_FIELD(FKombinationsindex));
  }
};

class TLastfallResultList : public persistence::TObjectList<TLastfallResult> {
 public:
  // Clears the list, then appends a copy of every source result.
  void Assign(const TLastfallResultList& aSource);
  // The governing load-case result: the largest MaxEta of its proofs, the earlier of results equal
  // within tolerance; null for an empty list.
  TLastfallResult* GetLastfallResultMaxEta() const;
  // Some result has force sets with an anchor shear in y (z) that is not zero within tolerance.
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;

  DV_CLASS(TLastfallResultList, persistence::TObjectList<TLastfallResult>, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TLastfallResultList>&) {}
};

// One load combination: its load cases and, per load case, a result.
class TLastKombination {
 public:
  // Load type ltNormal, limit state gzNone, number 0, and one empty load-case result.
  TLastKombination();
  TLastKombination(const TLastKombination&) = delete;
  TLastKombination& operator=(const TLastKombination&) = delete;
  virtual ~TLastKombination() = default;

  TLastfallResultList FLastfallResultList;
  TLastfallItemList FLastfallItemList;
  catalogue::TLoadType FLoadType = catalogue::TLoadType::ltNormal;
  catalogue::TGrenzZustandType FGrenzZustand = catalogue::TGrenzZustandType::gzNone;
  std::int32_t FLastkombinationsnummer = 0;
  bool FLastanteilKleiner20Prozent = false;

  // Deep copies of both lists, then load type, limit state, number and flag.
  void Assign(const TLastKombination& aSource);

  // Appends one load case with these values; its sustained parts equal the full ones.
  void Init(double aN, double aVy, double aVz, double aMx, double aMy, double aMz,
            catalogue::TLoadKind aLoadKind, catalogue::TLoadType aLoadType, std::int32_t aLF, double agamma,
            bool aHasGamma, double aPsi0, bool aHasPsi0, double aPsi1, bool aHasPsi1, double aPsi2,
            bool aHasPsi2);

  // The sum of the load cases' design values of one component; 0 without load cases.
  double CalcLoad(TLastfallItemType atype) const;
  // The governing load-case result; null when the list is empty.
  TLastfallResult* LastfallResult() const { return FLastfallResultList.GetLastfallResultMaxEta(); }
  // ltNormal, ltStaendig or ltVeraenderlich.
  bool IsLoadTypeNormal() const;

  // The combination as the formula text "E_d = …", plain or RTF.
  std::string AsFormulaString(bool aAsRTFString) const;
  std::string AsFormulaStringDefault(bool aAsRTFString) const;
  std::string AsValueString(bool aAsRTFString) const;
  std::string AsValueStringDefault(bool aAsRTFString) const;

  TLastfallResultList& LastfallResultList() { return FLastfallResultList; }
  const TLastfallResultList& LastfallResultList() const { return FLastfallResultList; }
  TLastfallItemList& LastfallItemList() { return FLastfallItemList; }
  const TLastfallItemList& LastfallItemList() const { return FLastfallItemList; }
  catalogue::TLoadType LoadType() const { return FLoadType; }
  void SetLoadType(catalogue::TLoadType aValue) { FLoadType = aValue; }
  catalogue::TGrenzZustandType Grenzzustand() const { return FGrenzZustand; }
  void SetGrenzzustand(catalogue::TGrenzZustandType aValue) { FGrenzZustand = aValue; }
  std::int32_t Lastkombinationsnummer() const { return FLastkombinationsnummer; }
  void SetLastkombinationsnummer(std::int32_t aValue) { FLastkombinationsnummer = aValue; }
  bool LastanteilKleiner20Prozent() const { return FLastanteilKleiner20Prozent; }
  void SetLastanteilKleiner20Prozent(bool aValue) { FLastanteilKleiner20Prozent = aValue; }

  DV_CLASS(TLastKombination, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TLastKombination>& c) {
    c.Field(DV_FIELD(FLastfallResultList));
    c.Field(DV_FIELD(FLastfallItemList));
    c.Field(DV_FIELD(FLoadType));
    c.Field(DV_FIELD(FGrenzZustand));
    c.Field(DV_FIELD(FLastkombinationsnummer));
    c.Field(DV_FIELD(FLastanteilKleiner20Prozent));
  }
};

class TLastKombinationList : public persistence::TObjectList<TLastKombination> {
 public:
  // A new combination (with its one empty load-case result), appended.
  TLastKombination* NewLastkombination();
  // Clears the list and appends a copy of every source combination; nothing when aSource is this list.
  void Assign(const TLastKombinationList& aSource);
  // The combinations whose limit state is in the set, in list order.
  std::vector<TLastKombination*> GetByGrenzzustand(
      const catalogue::TGrenzZustandTypeSet& aGrenzzustaende) const;

  // The governing combination: the largest MaxAuslastung of its governing load-case result (a proof
  // that could not be performed counts as infinitely used); between scores equal within tolerance the
  // one with more performed non-zero proofs, then the earlier. Null for an empty list.
  TLastKombination* GetLastKombinationMaxEta() const;
  TLastKombination* GetLastKombinationMaxAuslastung() const;
  // The same among the combinations of the given load types, scored by MaxEta (MaxAuslastung),
  // starting from no combination with score 0 and no counted proof: null when none qualifies.
  TLastKombination* GetLastKombinationMaxEta(const catalogue::TLoadTypeSet& aLoadTypeSet) const;
  TLastKombination* GetLastKombinationMaxAuslastung(const catalogue::TLoadTypeSet& aLoadTypeSet) const;
  // Of the combinations with that limit state, the largest positive MaxVerschiebung; the first wins.
  TLastKombination* GetLastkombinationMaxVerschiebung(catalogue::TGrenzZustandType aGrenzzustandType) const;
  // The smallest MinEta; the first wins; null when no combination has a performed proof.
  TLastKombination* GetLastKombinationMinEta() const;

  // The largest Nsdh (Nsdg) of the default force sets of the governing load-case results, from 0.
  double GetMaxNsdh() const;
  double GetMaxNsdg() const;

  bool HasTension() const;
  bool HasShear() const;
  bool HasCompression() const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;
  bool HasDynamic() const;

  // Keeps only the combinations a selection names (max eta, min eta, max utilisation, max displacement
  // short- and long-term), in their order; the others are destroyed.
  void Minimize();

  DV_CLASS(TLastKombinationList, persistence::TObjectList<TLastKombination>, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TLastKombinationList>&) {}

 private:
  TLastKombination* SelectGoverning(bool aAuslastung, const catalogue::TLoadTypeSet* aLoadTypeSet) const;
};

// The result of one candidate anchor; the result document.
class TDuebelResult {
 public:
  // Ids 0, both embedment depths 0 in the current display length unit, no combination, no anchors
  // attached, an empty plausibility list, no site-test result, not calculated.
  TDuebelResult();
  TDuebelResult(const TDuebelResult&) = delete;
  TDuebelResult& operator=(const TDuebelResult&) = delete;
  virtual ~TDuebelResult();

  TLastKombinationList FLastkombinationen;
  catalogue::TDuebelHandle FCustomDuebel;    // the catalogue anchor; keeps its load alive
  TCustomCalcAnchor* FCalcAnchor = nullptr;  // observed, owned by the caller
  std::int32_t FSelectedAnchorID = 0;
  std::int32_t FSelectedAnchorArticleID = 0;
  std::int32_t FSelectedSrewArticleID = 0;
  std::int32_t FSelectedKopfformID = 0;
  TDuebelPlausibilityList FPlausibilityList;
  foundation::TLengthValueRecord FHefOptimiert;        // mm or in, written by the proof library
  foundation::TLengthValueRecord fHefNutzerdefiniert;  // the same
  std::unique_ptr<TCustomBaustellenTestResult> FBaustellenTestResult;  // may be null
  TDuebelCalcState FCalcState = TDuebelCalcState::dcsNotCalculated;

  // Shares the catalogue and calculation anchors, copies both depths, SelectedAnchorID as the source
  // reads it, the other ids and the calculated state; creates a site-test result of the source's class
  // only when this result has none (one already present is kept unchanged); then copies the
  // plausibility list and deep-copies the combinations.
  void Assign(const TDuebelResult& aSource);

  // The result document (compact JSON).
  std::string ToJson() const;
  // Reads a result document into this object; the anchors attached and the calculated state stay.
  // Raises EJsonParserError for text that is not JSON, EDocumentContentError for content that cannot be read.
  bool FromJson(std::string_view aValue);

  // The governing combination (null without combinations) and the MaxAuslastung of its governing
  // load-case result (0 without combinations).
  TLastKombination* LastKombinationMax() const { return FLastkombinationen.GetLastKombinationMaxEta(); }
  double MaxAuslastung() const;

  // Clearance-hole diameter d_f (mm or in, the anchor's unit): the calculation anchor's df; else from the
  // catalogue anchor by installation type; 0 without either anchor.
  double GetDf(catalogue::TMontageArt aInstallationType) const;

  // Calculated, no plausibility error, a governing combination whose governing MaxEta is above 0.
  bool HasResult() const;
  // Calculated, no plausibility error, a governing combination whose governing MaxEta is not above 100
  // within tolerance.
  bool IsAcceptable() const;

  // The catalogue anchor's id when one is attached, else the stored id.
  std::int32_t SelectedAnchorID() const;
  void SetSelectedAnchorID(std::int32_t aValue) { FSelectedAnchorID = aValue; }
  std::int32_t SelectedAnchorArticleID() const { return FSelectedAnchorArticleID; }
  void SetSelectedAnchorArticleID(std::int32_t aValue) { FSelectedAnchorArticleID = aValue; }
  std::int32_t SelectedSrewArticleID() const { return FSelectedSrewArticleID; }
  void SetSelectedSrewArticleID(std::int32_t aValue) { FSelectedSrewArticleID = aValue; }
  std::int32_t SelectedKopfformID() const { return FSelectedKopfformID; }
  void SetSelectedKopfformID(std::int32_t aValue) { FSelectedKopfformID = aValue; }

  TLastKombinationList& LastKombinationen() { return FLastkombinationen; }
  const TLastKombinationList& LastKombinationen() const { return FLastkombinationen; }
  catalogue::TCustomDuebel* CustomDuebel() const { return FCustomDuebel.Get(); }
  void SetCustomDuebel(catalogue::TDuebelHandle aValue) { FCustomDuebel = std::move(aValue); }
  TCustomCalcAnchor* CalcAnchor() const { return FCalcAnchor; }
  void SetCalcAnchor(TCustomCalcAnchor* aValue) { FCalcAnchor = aValue; }
  TDuebelPlausibilityList& PlausibilityList() { return FPlausibilityList; }
  const TDuebelPlausibilityList& PlausibilityList() const { return FPlausibilityList; }
  const foundation::TLengthValueRecord& HefOptimiert() const { return FHefOptimiert; }
  void SetHefOptimiert(const foundation::TLengthValueRecord& aValue) { FHefOptimiert = aValue; }
  const foundation::TLengthValueRecord& HefNutzerdefiniert() const { return fHefNutzerdefiniert; }
  void SetHefNutzerdefiniert(const foundation::TLengthValueRecord& aValue) { fHefNutzerdefiniert = aValue; }
  TCustomBaustellenTestResult* BaustellenTestResult() const { return FBaustellenTestResult.get(); }
  void SetBaustellenTestResult(std::unique_ptr<TCustomBaustellenTestResult> aValue) {
    FBaustellenTestResult = std::move(aValue);
  }
  TDuebelCalcState CalcState() const { return FCalcState; }
  void SetCalcState(TDuebelCalcState aValue) { FCalcState = aValue; }
  bool IsCalculated() const { return FCalcState == TDuebelCalcState::dcsCalculated; }

  // The governing utilisation the anchor-list selections compare (MaxEta of the governing load-case
  // result of the governing combination, NaN as +infinity); false when the anchor takes no part in them
  // (not calculated, a plausibility error, no combination).
  bool GetSelectionEta(double& aEta) const;

  DV_CLASS(TDuebelResult, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TDuebelResult>& c) {
    c.Field(DV_FIELD(FLastkombinationen));
    c.Omit(DV_FIELD(FCustomDuebel));
    c.Omit(DV_FIELD(FCalcAnchor));
    c.Field(DV_FIELD(FSelectedAnchorID));
    c.Field(DV_FIELD(FSelectedAnchorArticleID));
    c.Field(DV_FIELD(FSelectedSrewArticleID));
    c.Field(DV_FIELD(FSelectedKopfformID));
    c.Field(DV_FIELD(FPlausibilityList));
    c.Field(DV_FIELD(FHefOptimiert));
    c.Field(DV_FIELD(fHefNutzerdefiniert));
    c.Field(DV_FIELD(FBaustellenTestResult));
    c.Omit(DV_FIELD(FCalcState));
  }
};

// The anchor results of one calculation, in the order the calculation created them. Program only.
class TDuebelResultList : public persistence::TObjectList<TDuebelResult> {
 public:
  // Clears the list and appends a copy (TDuebelResult::Assign) of every source result.
  void Assign(const TDuebelResultList& aSource);

  // Among the anchors that take part (GetSelectionEta): the largest utilisation not above 100, the
  // first of equal ones; the smallest above 100, the last of equal ones; the first not above 100.
  TDuebelResult* GetBestPossibleResult() const;
  TDuebelResult* GetBestOverloadResult() const;
  TDuebelResult* GetFirstPossibleResult() const;
  // Every anchor that takes part with a utilisation not above 100, in list order.
  std::vector<TDuebelResult*> GetAllPossibleResults() const;

  // The first result whose SelectedAnchorID is the id; null when none.
  TDuebelResult* GetByAnchorId(std::int32_t aAnchorId) const;
  TDuebelResult* GetResultForDuebel(std::int32_t aID) const { return GetByAnchorId(aID); }
  // By the catalogue anchor's id (and the article's id); null for a null argument or no match.
  TDuebelResult* GetResultForDuebel(const catalogue::TCustomDuebel* aCustomDuebel) const;
  TDuebelResult* GetResultForDuebel(const catalogue::TCustomDuebel* aCustomDuebel,
                                    const catalogue::TDuebelArtikel* aDuebelArtikel) const;
  bool IsResult() const { return !IsEmpty(); }
};

// The result of a project's calculation: the anchor results and the project-wide plausibility list.
class TResult {
 public:
  TResult() = default;
  TResult(const TResult&) = delete;
  TResult& operator=(const TResult&) = delete;
  virtual ~TResult() = default;

  TDuebelResultList FDuebelResultList;
  TDuebelPlausibilityList FPlausibilityList;

  // A new anchor result, appended.
  TDuebelResult* NewDuebelResult();
  // Deep copy of the anchor results and a copy of the project-wide list.
  void Assign(const TResult& aSource);
  // The best passing anchor, else the best overloaded one, else the first; null for an empty list.
  TDuebelResult* GetCurrentDuebelResult() const;

  TDuebelResultList& DuebelResultList() { return FDuebelResultList; }
  const TDuebelResultList& DuebelResultList() const { return FDuebelResultList; }
  TDuebelPlausibilityList& PlausibilityGlobalList() { return FPlausibilityList; }
  const TDuebelPlausibilityList& PlausibilityGlobalList() const { return FPlausibilityList; }
};

}  // namespace core
