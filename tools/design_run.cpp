#include "tools/design_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <sstream>

#include "catalogue/duebel.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/land.h"
#include "core/app/anchor_position.h"
#include "core/app/anchor_project.h"
#include "core/app/anchor_types_to_str.h"
#include "core/app/calc_library_binding.h"
#include "core/app/calc_local_checks.h"
#include "core/app/calc_thread.h"
#include "core/app/dm_anchor.h"
#include "core/app/global_plausibility.h"
#include "core/app/language_resources.h"
#include "core/app/local_plausibility.h"
#include "core/app/plausibility_texts.h"
#include "core/calc/calc_result.h"
#include "core/calc/custom_calc_nachweise.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpersistence_container.h"
#include "persistence/xpersistence_utils.h"
#include "platform/dynamic_library.h"

namespace tools {

namespace {

using core::TCalcLibraries;

std::string Joined(const std::vector<std::string>& aLines) {
  std::string text;
  for (const std::string& line : aLines) text += (text.empty() ? "" : "; ") + line;
  return text;
}

// The entry's text; an entry the program words from its type alone is named by that type.
std::string EntryText(const core::TDuebelPlausibilityItem& aItem) {
  if (!aItem.Text().empty()) return aItem.Text();
  return persistence::EnumInfoOf<core::TDuebelPlausibilityType>().NameOf(
      static_cast<std::int64_t>(aItem.Typ()));
}

std::vector<std::string> TextsOf(const core::TDuebelPlausibilityList& aList, bool aErrors) {
  std::vector<std::string> texts;
  for (const auto& item : aList)
    if ((item->Severity() == core::TSeverityType::Error) == aErrors) texts.push_back(EntryText(*item));
  return texts;
}

std::vector<std::string> ErrorTexts(const core::TDuebelPlausibilityList& aList) {
  return TextsOf(aList, true);
}

std::string KindName(core::TNachweisKind aKind) {
  return persistence::EnumInfoOf<core::TNachweisKind>().NameOf(static_cast<std::int64_t>(aKind));
}

std::string ReadTextFile(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) throw EDesignRunError("Cannot read " + aFile.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FormatPercent(double aValue) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, std::round(aValue * 10) / 10, std::chars_format::fixed, 1);
  return std::string(text, end.ptr);
}

}  // namespace

// ---- TDesignRun ---------------------------------------------------------------------------------

TDesignRun::TDesignRun(const platform::TProgramPaths& aPaths)
    : FLibraries(std::make_shared<const TCalcLibraries>(aPaths.LibraryFolder())) {
  if (!FLibraries->EssentialEntriesBound())
    throw EDesignRunError("The calculation libraries in " + aPaths.LibraryFolder().string() +
                          " cannot be used: " + Joined(FLibraries->Messages()));
  core::TdmAnchorOptions options;
  options.DataDirectory = aPaths.DataFolder();
  // Messages in English; without the language library the program's built-in texts stand.
  options.LanguageDll = core::cDefaultLanguageLibrary;
  options.LibraryFolder = aPaths.LibraryFolder();
  FDataModule = std::make_unique<core::TdmAnchor>(options);
  if (FDataModule->Terminated())
    throw EDesignRunError("The anchor catalogue in " + aPaths.DataFolder().string() +
                          " cannot be loaded: " + FDataModule->LoadError());
}

TDesignRun::~TDesignRun() = default;

std::vector<TPositionOutcome> TDesignRun::DesignProject(const TDesignRunOptions& aOptions) {
  Open(aOptions.ProjectFile);
  const int count = PositionCount();
  if (aOptions.Position && (*aOptions.Position < 1 || *aOptions.Position > count))
    throw EDesignRunError("The project has no position " + std::to_string(*aOptions.Position) + " (it has " +
                          std::to_string(count) + ")");
  std::vector<TPositionOutcome> outcomes;
  for (int number = 1; number <= count; ++number)
    if (!aOptions.Position || *aOptions.Position == number)
      outcomes.push_back(aOptions.ListAnchors
                             ? ListAnchors(number)
                             : DesignPosition(number, aOptions.Anchor, aOptions.ResultDocuments));
  return outcomes;
}

void TDesignRun::Open(const std::filesystem::path& aProjectFile) {
  core::TAnchorProject& project = *FDataModule->Project();
  if (project.LoadFromFile(aProjectFile) != core::TLoadProjectStatus::lpSuccess)
    throw EDesignRunError("The project file " + aProjectFile.string() +
                          " cannot be opened: " + project.LastLoadError());
  FStored = ReadStoredPositions(aProjectFile);
}

int TDesignRun::PositionCount() const {
  return static_cast<int>(FDataModule->Project()->Positions().Count());
}

namespace {

const char* const cCalculatedEditions = "the program designs to ACI 318-08, ACI 318-11 and ACI 318-14";

// The stored text where the file gave one, else the enumeration name of what the project made of it.
template <class Enum>
std::string StoredOr(const std::string& aStored, Enum aValue) {
  if (!aStored.empty()) return aStored;
  return persistence::EnumInfoOf<Enum>().NameOf(static_cast<std::int64_t>(aValue));
}

// Why the position's design method or edition cannot be designed; empty when it can.
std::string MethodProblem(const core::TAnchorPosition& aPosition, const TStoredPosition& aStored) {
  using catalogue::TVerfahrenSelect;
  const TVerfahrenSelect method = aPosition.DesignMethod();
  if (method == TVerfahrenSelect::veTR029)
    return "its design method is EOTA TR 029, which no calculation library of the program calculates; " +
           std::string(cCalculatedEditions);
  if (method != TVerfahrenSelect::veACI318)
    return "its design method \"" + StoredOr(aStored.DesignMethod, method) + "\" is not ACI 318; " +
           cCalculatedEditions;
  using core::TDesignMethodACI318Type;
  const TDesignMethodACI318Type edition = aPosition.DesignMethodACI318();
  if (edition == TDesignMethodACI318Type::dmACI318_08 || edition == TDesignMethodACI318Type::dmACI318_11 ||
      edition == TDesignMethodACI318Type::dmACI318_14)
    return {};
  return "its ACI 318 edition \"" + StoredOr(aStored.Edition, edition) + "\" is not calculated; " +
         cCalculatedEditions;
}

// The countries of the catalogue as "840 (United States)", joined.
std::string CountryList(const catalogue::ILandList* aCountries) {
  std::string text;
  for (std::size_t i = 0; aCountries && i < aCountries->Count(); ++i) {
    const catalogue::TLand* country = aCountries->GetItem(i);
    text += (text.empty() ? "" : ", ") + std::to_string(country->ISONumber()) + " (" + country->Name() + ")";
  }
  return text;
}

// Why the stored country cannot be designed for: the project model would put another in its place, and
// the anchors, their approvals and units would be that country's.
std::string CountryProblem(const core::TdmAnchor& aDataModule, const TStoredPosition& aStored) {
  const catalogue::ILandList* countries = aDataModule.Laender();
  if (aStored.CountryID && *aStored.CountryID > 0 && countries &&
      countries->GetByISONumber(*aStored.CountryID))
    return {};
  const std::string stored = aStored.Country.empty() ? std::string("none") : aStored.Country;
  return "its country " + stored + " is not in the anchor catalogue, which holds " + CountryList(countries);
}

}  // namespace

std::vector<std::string> TDesignRun::Prepare(int aNumber) {
  core::TAnchorPosition& position =
      *FDataModule->Project()->Positions()[static_cast<std::size_t>(aNumber - 1)];
  const auto index = static_cast<std::size_t>(aNumber - 1);
  const TStoredPosition stored = index < FStored.size() ? FStored[index] : TStoredPosition{};
  std::vector<std::string> problems;
  for (const std::string& problem : {MethodProblem(position, stored), CountryProblem(*FDataModule, stored)})
    if (!problem.empty()) problems.push_back(problem);
  if (!problems.empty()) return problems;
  FDataModule->SetCurrentPosition(&position);
  position.SetUnitSystem(position.GetUnitSystem(), false);
  OfferAnchorsOf(position);
  const auto& list = FDataModule->CurrentAnchorList_ACI();
  if (!list || list->Count() == 0)
    problems.push_back("the catalogue offers no anchor for its filter (anchor kinds and diameters)");
  return problems;
}

// As the interface does when a position becomes current and a calculation is asked for: its units, the
// anchors of its country, the project-wide check, then the calculation thread's run on this thread.
TPositionOutcome TDesignRun::DesignPosition(int aNumber, const std::optional<std::string>& aAnchor,
                                            bool aResultDocuments) {
  TPositionOutcome outcome;
  outcome.Number = aNumber;
  outcome.GlobalErrors = Prepare(aNumber);
  if (!outcome.Designed()) return outcome;
  core::TAnchorPosition& position = *FDataModule->CurrentPosition();
  core::TDuebelPlausibilityList global;
  core::TGlobalPlausibility(core::TPlausibilityTexts::Capture()).Check(position, global);
  outcome.GlobalErrors = ErrorTexts(global);
  outcome.GlobalWarnings = TextsOf(global, false);
  if (!outcome.Designed()) return outcome;
  if (aAnchor) SelectAnchor(*aAnchor);
  const core::TCalcType type = aAnchor ? core::TCalcType::ctSingle : core::TCalcType::ctAll;
  core::TCalcThread run(type, core::TakeCalcSnapshot(*FDataModule, type), FLibraries,
                        core::CaptureCalcLocalChecks(position));
  run.Execute();
  for (const auto& result : run.CalcResult().DuebelResultList())
    outcome.Anchors.push_back(DescribeResult(*result, aResultDocuments, position.GetUnitSystem()));
  return outcome;
}

TPositionOutcome TDesignRun::ListAnchors(int aNumber) {
  TPositionOutcome outcome;
  outcome.Number = aNumber;
  outcome.GlobalErrors = Prepare(aNumber);
  if (!outcome.Designed()) return outcome;
  const auto& list = FDataModule->CurrentAnchorList_ACI();
  for (std::size_t i = 0; i < list->Count(); ++i) {
    const catalogue::TCustomDuebel* anchor = list->GetItem(i);
    TAnchorOutcome item;
    item.Name = anchor->Bezeichnung();
    item.AnchorID = anchor->ID();
    outcome.Anchors.push_back(std::move(item));
  }
  return outcome;
}

// The anchor tables are read again only for another country; the lists follow every position's filter.
void TDesignRun::OfferAnchorsOf(core::TAnchorPosition& aPosition) {
  const std::int32_t country = aPosition.Country() ? aPosition.Country()->ISONumber() : 0;
  if (country == FLoadedCountry) return FDataModule->UpdateCurrentAnchorLists();
  if (!FDataModule->ReLoadDuebelDB())
    throw EDesignRunError("The anchor catalogue has no anchors for the country " + std::to_string(country));
  FLoadedCountry = country;
}

void TDesignRun::SelectAnchor(const std::string& aName) {
  const auto& list = FDataModule->CurrentAnchorList_ACI();
  for (std::size_t i = 0; list && i < list->Count(); ++i)
    if (list->GetItem(i)->Bezeichnung() == aName) return FDataModule->SetCurrentAnchor(list->HandleAt(i));
  throw EDesignRunError("The position offers no anchor named \"" + aName +
                        "\" (dovetta-calc --list-anchors shows the names it offers)");
}

std::vector<TStoredPosition> ReadStoredPositions(const std::filesystem::path& aProjectFile) {
  namespace xp = persistence::xPersistence;
  std::vector<TStoredPosition> positions;
  const auto root = xp::ParseJsonValue(xp::TPersistUtils::_LoadJsonString(aProjectFile));
  const auto* project = dynamic_cast<const xp::TJSONObject*>(root.get());
  const auto* list =
      project ? dynamic_cast<const xp::TJSONObject*>(project->GetValue("FPositions")) : nullptr;
  const auto* items = list ? dynamic_cast<const xp::TJSONArray*>(list->GetValue("@Items")) : nullptr;
  if (!items) return positions;
  const auto text = [](const xp::TJSONObject& aItem, const char* aKey) -> std::string {
    const auto* value = aItem.GetValue(aKey);
    if (const auto* string = dynamic_cast<const xp::TJSONString*>(value)) return string->Value();
    if (const auto* number = dynamic_cast<const xp::TJSONNumber*>(value)) return number->Text();
    return {};
  };
  for (const auto& value : *items) {
    TStoredPosition stored;
    if (const auto* item = dynamic_cast<const xp::TJSONObject*>(value.get())) {
      stored.DesignMethod = text(*item, "FDesignMethod");
      stored.Edition = text(*item, "FDesignMethodACI318");
      stored.Country = text(*item, "FCountryID");
      const auto* number = dynamic_cast<const xp::TJSONNumber*>(item->GetValue("FCountryID"));
      const std::optional<std::int64_t> id = number ? number->AsInt64() : std::nullopt;
      if (id && number->AsDouble() == static_cast<double>(*id) && *id > 0 && *id < 1000)
        stored.CountryID = static_cast<int>(*id);
      else if (dynamic_cast<const xp::TJSONString*>(item->GetValue("FCountryID")))
        stored.Country = "\"" + stored.Country + "\"";
    }
    positions.push_back(std::move(stored));
  }
  return positions;
}

namespace {

// The heading of a proof kind; the steel-with-lever-arm kinds of ACI 318 share the heading of the
// European lever-arm proof, the closest the language tables hold.
std::int32_t FallbackHeading(core::TNachweisKind aKind) {
  using core::TNachweisKind;
  if (aKind == TNachweisKind::nkStahlversagenLeverArmShear_ACI318_11 ||
      aKind == TNachweisKind::nkStahlversagenLeverArmShear_ACI318_14)
    return 20000651;
  return 0;
}

// Demand and design strength of a proof with a strength of its own (eta = 100 |demand| / strength, so the
// demand follows from the two the result document keeps); nothing for a proof without one.
void SetValues(TProofOutcome& aOutcome, const core::TCustomNachweis& aProof) {
  const double capacity = aProof.Capacity();
  if (dynamic_cast<const core::TCustomNachweisInteraktion*>(&aProof) || !std::isfinite(aProof.eta()) ||
      !(capacity > 0) || !std::isfinite(capacity))
    return;
  aOutcome.Demand = aProof.ValueStrForce("%v", aProof.eta() * capacity / 100);
  aOutcome.Strength = aProof.ValueStrForce("%v", capacity);
}

std::string ValuesText(const TProofOutcome& aProof) {
  if (aProof.Demand.empty()) return {};
  return "demand " + aProof.Demand + ", design strength " + aProof.Strength;
}

TProofOutcome OutcomeOf(const core::TCustomNachweis& aProof) {
  TProofOutcome outcome{
      KindName(aProof.NachweisKind()), aProof.eta(), ProofName(aProof.NachweisKind()), {}, {}};
  SetValues(outcome, aProof);
  return outcome;
}

// For an interaction: the governing tension and shear proofs, each with its values.
std::string InteractionValues(const core::TNachweisList& aProofs) {
  core::TCustomNachweis* tension = nullptr;
  core::TCustomNachweis* shear = nullptr;
  aProofs.betaN(tension);
  aProofs.betaV(shear);
  std::string text;
  for (const auto& [label, proof] : {std::pair{"tension", tension}, std::pair{"shear", shear}}) {
    if (!proof) continue;
    const TProofOutcome outcome = OutcomeOf(*proof);
    if (outcome.Demand.empty()) continue;
    text +=
        (text.empty() ? "" : "; ") + std::string(label) + " (" + outcome.Name + "): " + ValuesText(outcome);
  }
  return text;
}

const core::TNachweisList* GoverningList(const core::TDuebelResult& aResult) {
  const core::TLastKombination* combination = aResult.LastKombinationMax();
  const core::TLastfallResult* loadCase = combination ? combination->LastfallResult() : nullptr;
  return loadCase ? &loadCase->Nachweise() : nullptr;
}

// The embedment depth the library used; before a calculation the catalogue's, as the input pages show it.
std::string HefText(const core::TDuebelResult& aResult, catalogue::TUnitSystem aUnitSystem) {
  const bool imperial = aUnitSystem == catalogue::TUnitSystem::usImperial;
  const auto& used = aResult.HefNutzerdefiniert();
  if (aResult.IsCalculated() && used.FValue > 0) {
    const auto unit = imperial ? foundation::TLengthUnit::lu_in : foundation::TLengthUnit::lu_mm;
    return core::TToStr::Hef(foundation::TLengthValue::ConvertValue(used.FValue, used.FUnit, unit),
                             aUnitSystem);
  }
  const auto* anchor = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(aResult.CustomDuebel());
  return anchor ? core::TToStr::Hef(*anchor, aUnitSystem) : std::string("-");
}

}  // namespace

std::string ProofName(core::TNachweisKind aKind) {
  std::string name = core::TToStr::NachweisKind(aKind);
  if (name == "?" && FallbackHeading(aKind) != 0) name = core::GetLanguageText(FallbackHeading(aKind));
  return name == "?" ? KindName(aKind) : name;
}

std::vector<TProofOutcome> ProofsOf(const core::TDuebelResult& aResult) {
  std::vector<TProofOutcome> proofs;
  const core::TNachweisList* list = GoverningList(aResult);
  if (!list) return proofs;
  for (const auto& proof : *list)
    if (proof->NachweisGefuehrt()) proofs.push_back(OutcomeOf(*proof));
  return proofs;
}

TAnchorOutcome DescribeResult(const core::TDuebelResult& aResult, bool aResultDocument,
                              catalogue::TUnitSystem aUnitSystem) {
  TAnchorOutcome outcome;
  const catalogue::TCustomDuebel* anchor = aResult.CustomDuebel();
  outcome.Name = anchor ? anchor->Bezeichnung() : std::string("?");
  outcome.AnchorID = aResult.SelectedAnchorID();
  outcome.Calculated = aResult.IsCalculated();
  outcome.Passed = aResult.IsAcceptable();
  outcome.MaxEta = outcome.Calculated ? aResult.MaxAuslastung() : 0;
  outcome.Hef = HefText(aResult, aUnitSystem);
  if (outcome.Calculated) outcome.Proofs = ProofsOf(aResult);
  // The first of the largest utilisations governs.
  const auto governing = std::max_element(outcome.Proofs.begin(), outcome.Proofs.end(),
                                          [](const auto& a, const auto& b) { return a.Eta < b.Eta; });
  if (governing != outcome.Proofs.end()) {
    outcome.Governing = governing->Kind;
    outcome.GoverningName = governing->Name;
    outcome.GoverningValues =
        governing->Demand.empty() ? InteractionValues(*GoverningList(aResult)) : ValuesText(*governing);
  }
  outcome.Errors = ErrorTexts(aResult.PlausibilityList());
  if (aResultDocument) outcome.ResultDocument = aResult.ToJson();
  return outcome;
}

// ---- Documents ----------------------------------------------------------------------------------

namespace {

using TForcesEntry = int (*)(const char*, const char*, const char*, char**, char**);
using TACI318Entry = int (*)(const char*, const char*, const char*, char**, int*, char**);
using TFreeText = void (*)(char*);

// A library of the folder, or EDesignRunError naming it.
platform::TDynamicLibrary OpenLibrary(const std::filesystem::path& aFolder, const char* aName) {
  const std::filesystem::path file = aFolder / aName;
  if (!std::filesystem::exists(file))
    throw EDesignRunError(std::string(aName) + " not found in " + aFolder.string());
  try {
    return platform::TDynamicLibrary(file);
  } catch (const platform::EDynamicLibraryError& e) {
    throw EDesignRunError(e.what());
  }
}

template <class Function>
Function EntryOf(const platform::TDynamicLibrary& aLibrary, const std::string& aName) {
  const auto entry = aLibrary.Entry<Function>(aName);
  if (entry == nullptr) throw EDesignRunError(aLibrary.Path().filename().string() + " has no entry " + aName);
  return entry;
}

// What an entry handed out, given back to the library when it goes.
class TLibraryText {
 public:
  explicit TLibraryText(TFreeText aFree) : FFree(aFree) {}
  ~TLibraryText() { FFree(FText); }
  TLibraryText(const TLibraryText&) = delete;
  TLibraryText& operator=(const TLibraryText&) = delete;
  char** Out() { return &FText; }
  bool Empty() const { return FText == nullptr; }
  std::string Text() const { return FText ? std::string(FText) : std::string(); }

 private:
  TFreeText FFree;
  char* FText = nullptr;
};

// The anchor document describes an adhesive anchor when it says it is bonded; a document that is no
// object is left to the libraries to refuse.
bool IsBondedAnchor(const std::string& aAnchorDocument) {
  const auto value = persistence::xPersistence::ParseJsonValue(aAnchorDocument);
  const auto* object = dynamic_cast<const persistence::xPersistence::TJSONObject*>(value.get());
  if (!object) return false;
  const auto* bonded = object->GetValue("FIsBonded");
  return bonded && bonded->Kind() == persistence::xPersistence::TJSONKind::True;
}

std::string ACI318EntryName(TDocumentEdition aEdition, bool aBonded) {
  const char* edition = aEdition == TDocumentEdition::de08   ? "08"
                        : aEdition == TDocumentEdition::de11 ? "11"
                                                             : "14";
  return std::string("CalcACI318_") + edition + (aBonded ? "_Chem" : "_Mech");
}

// The document a call gave back, or the library's reason why it gave none (its code stays with it: the
// message says what went wrong).
std::string Answer(const char* aLibrary, const TLibraryText& aResult, const TLibraryText& aError) {
  if (!aResult.Empty()) return aResult.Text();
  throw EDesignRunError(
      std::string(aLibrary) + ": " +
      (aError.Empty() ? std::string("the calculation gave no result document") : aError.Text()));
}

// A forces answer other than 0 stops the run as it stops the program's; the result lists why, worded as
// the program words it after the forces.
std::string ForcesProblems(const std::string& aResultDocument) {
  core::TDuebelResult result;
  std::string problems;
  if (result.FromJson(aResultDocument)) {
    core::TCustomLocalPlausibilities::DoCheckAfterCalcForces(result.PlausibilityList(),
                                                             core::TPlausibilityTexts::Capture());
    for (const auto& item : result.PlausibilityList())
      problems += (problems.empty() ? "" : "; ") + EntryText(*item);
  }
  return "The forces on the anchors could not be determined: " +
         (problems.empty() ? std::string("the anchor result lists no reason") : problems);
}

}  // namespace

TDocumentsOutcome DesignDocuments(const std::filesystem::path& aLibraryFolder,
                                  const std::string& aParameterDocument, const std::string& aAnchorDocument,
                                  const std::string& aResultDocument, TDocumentEdition aEdition) {
  const bool bonded = IsBondedAnchor(aAnchorDocument);
  const platform::TDynamicLibrary forces = OpenLibrary(aLibraryFolder, TCalcLibraries::cForcesLibrary);
  const platform::TDynamicLibrary aci318 = OpenLibrary(aLibraryFolder, TCalcLibraries::cACI318Library);
  const auto calcForces = EntryOf<TForcesEntry>(forces, "CalcJson");
  const auto freeForces = EntryOf<TFreeText>(forces, "CalcFreeText");
  const auto calcACI318 = EntryOf<TACI318Entry>(aci318, ACI318EntryName(aEdition, bonded));
  const auto freeACI318 = EntryOf<TFreeText>(aci318, "CalcACI318_FreeText");
  const std::string result = aResultDocument.empty() ? core::TDuebelResult().ToJson() : aResultDocument;

  const std::lock_guard lock(core::CalcLibraryLock());
  TLibraryText forcesResult(freeForces), forcesError(freeForces);
  const int forcesCode = calcForces(aParameterDocument.c_str(), aAnchorDocument.c_str(), result.c_str(),
                                    forcesResult.Out(), forcesError.Out());
  const std::string withForces = Answer(TCalcLibraries::cForcesLibrary, forcesResult, forcesError);
  if (forcesCode != 0) throw EDesignRunError(ForcesProblems(withForces));
  TLibraryText aciResult(freeACI318), aciError(freeACI318);
  int hasError = 0;
  const int aciCode = calcACI318(aParameterDocument.c_str(), aAnchorDocument.c_str(), withForces.c_str(),
                                 aciResult.Out(), &hasError, aciError.Out());
  TDocumentsOutcome outcome{Answer(TCalcLibraries::cACI318Library, aciResult, aciError), {}};
  if (aciCode == 1) outcome.Warnings.push_back(core::cNoLoadCombinationMessage);
  if (hasError != 0) outcome.Warnings.push_back(core::cACI318FlaggedMessage);
  return outcome;
}

// ---- Command line -------------------------------------------------------------------------------

namespace {

const char* const cUsage =
    "usage: dovetta-calc PROJECT [--position N] [--anchor NAME] [--json]\n"
    "       dovetta-calc PROJECT [--position N] --list-anchors\n"
    "       dovetta-calc --documents PARAMS.json ANCHOR.json [RESULT.json] [--edition 08|11|14]\n"
    "       dovetta-calc --help\n";

const char* const cHelp =
    "Designs the anchors of a project file to ACI 318 with the program's calculation libraries.\n"
    "\n"
    "  PROJECT              a project file (compressed or plain JSON)\n"
    "  --position N         only position N (from 1); default every position\n"
    "  --anchor NAME        only the anchor of that catalogue name (see --list-anchors)\n"
    "  --list-anchors       list the names and ids of the anchors each position offers; design nothing\n"
    "  --json               print each anchor's result document with its anchor id and name\n"
    "  --documents          hand hand-written calculation documents to the libraries and print the\n"
    "                       result document; --edition chooses the ACI 318 edition (default 14)\n"
    "  --help               this text\n"
    "\n"
    "One line per anchor: name | embedment depth h_ef | calculated | passed or failed | utilisation of\n"
    "the governing proof | its name | its demand and design strength (for an interaction those of the\n"
    "governing tension and shear proofs) | what stopped the calculation.\n"
    "\n"
    "Exit status: 0 every position was designed (its anchors may still fail); 1 a position was not\n"
    "designed (the line says why) or the run failed; 2 a bad command line.\n";

struct TCommand {
  bool Help = false;
  bool Documents = false;
  bool Json = false;
  std::vector<std::string> Files;
  TDesignRunOptions Options;
  std::optional<TDocumentEdition> Edition;
};

class EUsage : public EDesignRunError {
 public:
  using EDesignRunError::EDesignRunError;
};

int PositionNumber(const std::string& aText) {
  int value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size()) throw EUsage("--position takes a number");
  return value;
}

TDocumentEdition EditionOf(const std::string& aText) {
  if (aText == "08") return TDocumentEdition::de08;
  if (aText == "11") return TDocumentEdition::de11;
  if (aText == "14") return TDocumentEdition::de14;
  throw EUsage("--edition takes 08, 11 or 14");
}

// Sets the switch an argument names; false when it names none.
bool SetSwitch(const std::string& aArgument, TCommand& aCommand) {
  if (aArgument == "--help" || aArgument == "-h") return aCommand.Help = true;
  if (aArgument == "--documents") return aCommand.Documents = true;
  if (aArgument == "--json") return aCommand.Json = true;
  if (aArgument == "--list-anchors") return aCommand.Options.ListAnchors = true;
  return false;
}

void CheckCombination(TCommand& aCommand) {
  const std::size_t files = aCommand.Files.size();
  if (aCommand.Documents ? files < 2 || files > 3 : files != 1) throw EUsage("wrong number of files");
  if (aCommand.Documents &&
      (aCommand.Json || aCommand.Options.ListAnchors || aCommand.Options.Position || aCommand.Options.Anchor))
    throw EUsage("--documents takes no --json, --list-anchors, --position or --anchor");
  if (!aCommand.Documents && aCommand.Edition) throw EUsage("--edition goes with --documents");
  if (aCommand.Options.ListAnchors && (aCommand.Json || aCommand.Options.Anchor))
    throw EUsage("--list-anchors takes no --json or --anchor");
  if (!aCommand.Documents) aCommand.Options.ProjectFile = aCommand.Files[0];
  aCommand.Options.ResultDocuments = aCommand.Json;
}

TCommand ParseCommand(std::span<const std::string> aArguments) {
  TCommand command;
  for (std::size_t i = 0; i < aArguments.size(); ++i) {
    const std::string& arg = aArguments[i];
    const bool hasValue = i + 1 < aArguments.size();
    if (SetSwitch(arg, command)) {
      continue;
    } else if ((arg == "--position" || arg == "--anchor" || arg == "--edition") && !hasValue) {
      throw EUsage(arg + " needs a value");
    } else if (arg == "--position") {
      command.Options.Position = PositionNumber(aArguments[++i]);
    } else if (arg == "--anchor") {
      command.Options.Anchor = aArguments[++i];
    } else if (arg == "--edition") {
      command.Edition = EditionOf(aArguments[++i]);
    } else if (arg.starts_with("--")) {
      throw EUsage("unknown option " + arg);
    } else {
      command.Files.push_back(arg);
    }
  }
  if (!command.Help) CheckCombination(command);
  return command;
}

std::string PositionHeading(const TPositionOutcome& aPosition) {
  std::string text = "Position " + std::to_string(aPosition.Number);
  if (!aPosition.Designed()) text += ": not designed: " + Joined(aPosition.GlobalErrors);
  return text;
}

void PrintAnchorLine(const TAnchorOutcome& aAnchor, std::ostream& aOut) {
  // An anchor that was not calculated has no utilisation: a dash, never 0 %.
  const std::string dash = "\u2013";
  aOut << "  " << aAnchor.Name << " | h_ef " << aAnchor.Hef << " | "
       << (aAnchor.Calculated ? "calculated" : "not calculated") << " | "
       << (aAnchor.Passed ? "passed" : "failed") << " | "
       << (aAnchor.Calculated ? FormatPercent(aAnchor.MaxEta) + " %" : dash) << " | "
       << (aAnchor.GoverningName.empty() ? dash : aAnchor.GoverningName);
  if (!aAnchor.GoverningValues.empty()) aOut << " | " << aAnchor.GoverningValues;
  if (!aAnchor.Errors.empty()) aOut << " | " << Joined(aAnchor.Errors);
  aOut << "\n";
}

void PrintLines(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aOut) {
  for (const TPositionOutcome& position : aOutcomes) {
    aOut << PositionHeading(position) << "\n";
    for (const std::string& warning : position.GlobalWarnings) aOut << "  warning: " << warning << "\n";
    for (const TAnchorOutcome& anchor : position.Anchors) PrintAnchorLine(anchor, aOut);
  }
}

void PrintAnchorList(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aOut) {
  for (const TPositionOutcome& position : aOutcomes) {
    aOut << PositionHeading(position) << "\n";
    for (const TAnchorOutcome& anchor : position.Anchors)
      aOut << "  " << anchor.Name << " (id " << anchor.AnchorID << ")\n";
  }
}

std::string JsonText(const std::string& aText) {
  return "\"" + persistence::xPers::_TPersist_Json_Abstract::EscapeString(aText) + "\"";
}

// One JSON document: per position its number, its project-wide errors and, per anchor, its id and name
// beside its result document.
void PrintJson(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aOut) {
  aOut << "[";
  for (std::size_t p = 0; p < aOutcomes.size(); ++p) {
    const TPositionOutcome& position = aOutcomes[p];
    aOut << (p ? ",\n" : "\n") << "{\"Position\":" << position.Number
         << ",\"GlobalErrors\":" << position.GlobalErrors.size() << ",\"Results\":[";
    for (std::size_t a = 0; a < position.Anchors.size(); ++a) {
      const TAnchorOutcome& anchor = position.Anchors[a];
      aOut << (a ? ",\n" : "\n") << "{\"AnchorID\":" << anchor.AnchorID
           << ",\"Name\":" << JsonText(anchor.Name) << ",\"Result\":" << anchor.ResultDocument << "}";
    }
    aOut << "]}";
  }
  aOut << "\n]\n";
}

// 0 when every position was designed; otherwise 1, each undesigned position named on aErr (the lines
// say it too, the JSON document only counts its errors).
int Status(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aErr) {
  int status = 0;
  for (const TPositionOutcome& position : aOutcomes) {
    if (position.Designed()) continue;
    aErr << "dovetta-calc: position " << position.Number << " not designed: " << Joined(position.GlobalErrors)
         << "\n";
    status = 1;
  }
  return status;
}

int Run(const TCommand& aCommand, const platform::TProgramPaths& aPaths, std::ostream& aOut,
        std::ostream& aErr) {
  if (aCommand.Help) {
    aOut << cUsage << "\n" << cHelp;
    return 0;
  }
  if (aCommand.Documents) {
    // The problems a library lists are worded in the program's language, as after a run.
    std::optional<core::TLanguageResources> language;
    if (core::TLanguageResources::Instance() == nullptr)
      language.emplace(aPaths.LibraryFolder(), core::cDefaultLanguageLibrary);
    if (!aCommand.Edition)
      aErr << "dovetta-calc: warning: no --edition given: the documents are designed to ACI 318-14\n";
    const std::string result = aCommand.Files.size() > 2 ? ReadTextFile(aCommand.Files[2]) : std::string();
    const TDocumentsOutcome outcome = DesignDocuments(aPaths.LibraryFolder(), ReadTextFile(aCommand.Files[0]),
                                                      ReadTextFile(aCommand.Files[1]), result,
                                                      aCommand.Edition.value_or(TDocumentEdition::de14));
    for (const std::string& warning : outcome.Warnings) aErr << "dovetta-calc: warning: " << warning << "\n";
    aOut << outcome.ResultDocument << "\n";
    return 0;
  }
  TDesignRun run(aPaths);
  const auto outcomes = run.DesignProject(aCommand.Options);
  // Keys the program does not know were passed over: the engineer should know the file held more.
  for (const std::string& warning : run.DataModule().Project()->LastLoadWarnings())
    aErr << "dovetta-calc: warning: " << warning << "\n";
  if (aCommand.Options.ListAnchors)
    PrintAnchorList(outcomes, aOut);
  else
    aCommand.Json ? PrintJson(outcomes, aOut) : PrintLines(outcomes, aOut);
  return Status(outcomes, aErr);
}

}  // namespace

int RunDesignCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                     std::ostream& aOut, std::ostream& aErr) {
  try {
    return Run(ParseCommand(aArguments), aPaths, aOut, aErr);
  } catch (const EUsage& e) {
    aErr << "dovetta-calc: " << e.what() << "\n" << cUsage;
    return 2;
  } catch (const std::exception& e) {
    aErr << "dovetta-calc: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace tools
