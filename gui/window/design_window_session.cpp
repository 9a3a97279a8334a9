/*
 * Stands between the design window and the calculation core: it turns catalogue, project and
 * result objects into plain rows, indexes and numbers, and carries the window's choices back into
 * the current position. A calculation works on a snapshot in its own thread; its calls are queued
 * to this object's event loop, where RunEnded lets the window fetch the result with TakeResult
 * before the run is freed. FRuns holds the runs until then, and FCurrentRun names the newest.
 * Opening or creating a project and switching the units stop the runs first.
 */
#include "gui/window/design_window_session.h"

#include <QMetaObject>
#include <QTimer>
#include <cmath>

#include "catalogue/bild.h"
#include "catalogue/catalogue_image.h"
#include "catalogue/dokument.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/land.h"
#include "catalogue/product_lists.h"
#include "catalogue/sprache.h"
#include "catalogue_db/duebel_reader.h"
#include "core/app/checks/global_plausibility.h"
#include "core/app/checks/plausibility_texts.h"
#include "core/app/checks/seismic_condition.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_utils.h"
#include "core/app/model/load_positions.h"
#include "core/app/model/notify_change_manager.h"
#include "core/app/model/position_units.h"
#include "core/app/model/project_info.h"
#include "core/app/model/report_options.h"
#include "core/app/session/calc_local_checks.h"
#include "core/app/session/calc_thread.h"
#include "core/app/session/design_run.h"
#include "core/app/session/registry_utils.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/custom_calc_nachweise.h"
#include "gui/logic/result_order.h"
#include "gui/logic/startup_choice.h"

namespace gui {

using catalogue::TUnitSystem;
using catalogue::TVerfahrenSelect;
using core::TDesignMethodACI318Type;

// One calculation: its worker and the window's callbacks. FRuns holds it by unique_ptr, so its
// address stays the same for the progress callbacks, which keep a plain pointer to it.
struct TDesignWindowSession::TRun {
  std::unique_ptr<core::TCalcThread> FThread;
  TCalcCallbacks FCallbacks;
  bool FSuperseded = false;  // a later run replaced it: it reports nothing
  bool FDropped = false;     // the result was reset meanwhile: it reports its end without a result
};

namespace {

core::TdmAnchorOptions StartOptions(const platform::TProgramPaths& aPaths,
                                    std::span<const std::string> aArguments) {
  // The folders are set after FromProgram, so those of aPaths win over whatever the arguments put
  // there.
  core::TdmAnchorOptions options = core::TdmAnchorOptions::FromProgram(aArguments);
  options.DataDirectory = aPaths.DataFolder();
  options.LibraryFolder = aPaths.LibraryFolder();
  return options;
}

// Returns a borrowed pointer, or null without a catalogue reader; the callers' loops and range
// checks test for that.
const catalogue::ISprachList* LanguageList(const core::TdmAnchor& aDataModule) {
  const auto reader = aDataModule.DuebelDBReader();
  return reader ? reader->Sprachen().get() : nullptr;
}

// The countries the menu offers: sorted by translated name, only those with a product range.
std::vector<catalogue::TLand*> OfferedCountries(const core::TdmAnchor& aDataModule) {
  // Built anew at each call. The indexes of Countries, CurrentCountry and SetCountry all count in
  // this order, so the three have to keep using this function. As the order follows the translated
  // names, an index should not be kept across a change of language.
  std::vector<catalogue::TLand*> countries;
  const auto reader = aDataModule.DuebelDBReader();
  const catalogue::ILandList* all = aDataModule.Laender();
  if (!reader || !all) return countries;
  const auto ranges = reader->Produktpaletten();
  const auto sorted = all->SortByNameTranslated();
  for (std::size_t i = 0; i < sorted->Count(); ++i) {
    catalogue::TLand* country = sorted->GetItem(i);
    // Without product ranges no country qualifies, so the menu is then empty rather than
    // unfiltered.
    const auto offered = ranges ? ranges->GetByLand(country) : nullptr;
    if (offered && offered->Count() > 0) countries.push_back(country);
  }
  return countries;
}

// aEdition is a TDesignMethodACI318Type as a number. 3 is ACI 318-14, the value
// FitLoadFactorToEdition passes, and gives the set of section 5.3; any other number gives that of
// 9.2.
catalogue::TAmerica_LoadFactors LoadFactorOf(int aEdition) {
  return aEdition == 3 ? catalogue::TAmerica_LoadFactors::lfACI318_Section_5_3
                       : catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
}

// Null when the result has no maximum combination; CurrentProofs and CurrentForces then return no
// rows.
const core::TLastfallResult* GoverningLoadCase(const core::TDuebelResult& aResult) {
  const core::TLastKombination* combination = aResult.LastKombinationMax();
  return combination ? combination->LastfallResult() : nullptr;
}

// A force in the result's units (kN or lbf) as the proofs word it.
std::string ForceText(double aValue, TUnitSystem aUnitSystem) {
  using foundation::TFormatUnit;
  const TFormatUnit unit =
      aUnitSystem == TUnitSystem::usImperial ? TFormatUnit::ffu_lbf : TFormatUnit::ffu_kN;
  return core::TCustomNachweis::ValueStr("%v", std::vector<double>{aValue}, std::vector<TFormatUnit>{unit});
}

// Builds the result list's row for one anchor. ResultVerdict decides from refusal and utilisation
// what the row shows; a result that was not calculated passes NaN, so that it cannot be taken for
// a real utilisation of 0.
TResultRow RowOf(const core::TdmAnchor& aDataModule, const core::TDuebelResult& aResult,
                 const catalogue::TCustomDuebel_ACI318& aAnchor, TUnitSystem aUnitSystem) {
  TResultRow row;
  const core::TToStr& texts = *aDataModule.ToStr();
  row.FName = texts.AnchorNameForResult(aAnchor);
  if (!aAnchor.Hint().empty()) row.FName += " (" + aAnchor.Hint() + ")";
  row.FSteel = texts.Material(aAnchor.Material(), aAnchor.Festigkeitsklasse());
  row.FDiameter = core::TToStr::Diameter(aAnchor);
  const bool refused = aResult.PlausibilityList().HasErrorOrHigher();
  const TResultVerdict verdict =
      ResultVerdict(refused, aResult.IsCalculated() ? aResult.MaxAuslastung() : std::nan(""));
  row.FHef = verdict.FShowsHef ? core::DescribeResult(aResult, false, aUnitSystem).Hef : std::string("-");
  row.FUtilisation = verdict.FUtilisation;
  row.FVerdictTextId = verdict.FVerdictTextId;
  // Only a verified anchor gets the seismic wording. The condition is worked out from the current
  // position together with the result, so the two have to belong to each other.
  if (verdict.FVerdictTextId == cTextAnchorVerified && aDataModule.CurrentPosition()) {
    const core::TSeismicCondition condition =
        core::SeismicConditionOf(*aDataModule.CurrentPosition(), aResult);
    row.FVerdictText = core::SeismicVerdictText(condition);
    // A 318-08 design that ductile steel does not govern rests on its utilisation at 0.4 times the
    // design strengths (or on a yielding attachment where that exceeds 100 %): the list shows it.
    row.FHasConditionUtilisation = condition.FEdition == 0 && condition.NoDuctileSteel();
    row.FConditionUtilisation = condition.FUtilisationAtReducedStrength;
  }
  row.FAnchorId = aResult.SelectedAnchorID();
  // Two errors A and B become A, a line break and B: the break is put in front of each text but
  // the first, so the reason neither starts nor ends with one.
  if (refused)
    for (const std::string& text : core::ErrorTexts(aResult.PlausibilityList()))
      row.FReason += (row.FReason.empty() ? "" : "\n") + text;
  return row;
}

}  // namespace

// Opens the catalogue and brings the project's position to the stored settings. It throws
// EDesignRunError when the data module has terminated or holds no project; the other methods rely
// on that and dereference Project() unchecked.
TDesignWindowSession::TDesignWindowSession(const platform::TProgramPaths& aPaths,
                                           std::span<const std::string> aArguments)
    : FSession(std::make_unique<core::TDesignSession>(aPaths, StartOptions(aPaths, aArguments))) {
  core::TdmAnchor& dataModule = DataModule();
  if (dataModule.Terminated() || !dataModule.Project())
    throw core::EDesignRunError("The anchor catalogue does not open: " + dataModule.LoadError());
  // Puts the chosen language in place before Init runs. What this call sets in the position is
  // lost in Init, which is why it is repeated below.
  ChooseStartupSettings();
  dataModule.Project()->Init();
  // Changes reach the window through the listener, whenever it is set.
  FListenerId = FSession->Changes().AddListener([this](std::int32_t aItem, bool) {
    if (FListener) FListener(aItem);
  });
  // The project's Init put the position back to its defaults.
  ChooseStartupSettings();
  // Comes last, because the steps before it alter the project: a session the user has not touched
  // starts as unchanged.
  dataModule.Project()->SetChanged(false);
}

// The listener is removed first, since it captures this object. Supersede then reaches every run
// before clear() waits for the first one, so no worker is waited for while another has not been
// told yet. Calls still queued to this object are dropped by Qt when it is destroyed.
TDesignWindowSession::~TDesignWindowSession() {
  FSession->Changes().RemoveListener(FListenerId);
  for (auto& [number, run] : FRuns) run->FThread->Supersede();
  FRuns.clear();  // each waits for its worker
}

// Looked up in the project at each call. Don't keep the reference across NewProject or LoadFrom,
// after which the project may hold another position.
core::TAnchorPosition& TDesignWindowSession::Position() const {
  return *DataModule().Project()->CurrentPosition();
}

// Hands the stored settings and the catalogue's languages to gui::ChooseStartupSettings, applies
// its answer to the session and the position, and writes the outcome back to the settings. Without
// an answer it returns early and leaves everything as it is, the report's options included.
void TDesignWindowSession::ChooseStartupSettings() {
  core::TAnchorRegistryUtils settings;
  const catalogue::ISprachList* languages = LanguageList(DataModule());
  std::vector<TStartupLanguage> offered;
  for (std::size_t i = 0; languages && i < languages->Count(); ++i) {
    const catalogue::TSprache* language = languages->GetItem(i);
    // A language without a country is offered with country number 0. No language is skipped, so a
    // place in offered is also the place in the catalogue's list.
    offered.push_back({language->LCID(), language->Land() ? language->Land()->ISONumber() : 0});
  }
  TStoredStartupSettings stored;
  stored.FLanguageId = settings.LanguageID();
  // -1 in the settings means that no country is stored; the field then stays unset instead of
  // passing -1 on as a country number.
  if (settings.CountryID() != -1) stored.FCountryId = settings.CountryID();
  stored.FDesignMethod = static_cast<int>(settings.DesignMethod());
  stored.FEdition = static_cast<int>(settings.DesignMethodACI318());
  stored.FUnitSystem = static_cast<int>(settings.UnitSystem());
  const std::optional<TStartupChoice> choice = gui::ChooseStartupSettings(stored, offered);
  if (!choice) return;
  // FLanguageIndex counts in offered, which was filled in the order of LanguageList, so
  // SetLanguage can take it unchanged.
  SetLanguage(static_cast<int>(choice->FLanguageIndex));
  core::TAnchorPosition& position = Position();
  position.SetCountry(choice->FCountryId, &DataModule());
  if (position.Country()) settings.SetCountryID(position.Country()->ISONumber());
  position.SetDesignMethod(static_cast<TVerfahrenSelect>(choice->FDesignMethod));
  ApplyEdition(choice->FEdition);
  position.SetUnitSystem(static_cast<TUnitSystem>(choice->FUnitSystem), true);
  // Read back from the position, so that the settings keep what the position took on and not what
  // was asked of it. The country above is handled the same way.
  settings.SetDesignMethod(position.DesignMethod());
  settings.SetDesignMethodACI318(position.DesignMethodACI318());
  settings.SetUnitSystem(position.GetUnitSystem());
  // The report prints with the date and switches of the last session.
  core::TReport& report = DataModule().Project()->Report();
  report.FCurrentDate = persistence::TDate{settings.PrintOptionsDate()};
  report.FDateType = settings.PrintOptionsDateType();
  report.FPrintProjectInfo = settings.PrintOptionsPrintProjectInfo();
}

// Sets the edition and its load factor set together, so that the two match: edition 3 brings
// section 5.3, edition 0 section 9.2. It does not mark the project as changed; SetDesignMethod
// does that itself, while the constructor and NewProject clear the mark afterwards.
void TDesignWindowSession::ApplyEdition(int aEdition) {
  Position().SetDesignMethodACI318(static_cast<TDesignMethodACI318Type>(aEdition));
  Position().Loads().FACI_LoadFactor = LoadFactorOf(aEdition);
}

// ACI 318-14 has one set of load factors and the loads page offers no choice under it: a new position of
// that edition holds that set (a new position starts with the set of the earlier editions). An opened
// file keeps the set it holds, so that opening changes nothing that is saved: the design under 318-14
// uses 5.3 whatever is kept (core::DesignLoadFactors), and the report prints that set.
void TDesignWindowSession::FitLoadFactorToEdition() {
  if (Position().DesignMethodACI318() == TDesignMethodACI318Type::dmACI318_14) ApplyEdition(3);
}

// ---- project --------------------------------------------------------------------------------------

bool TDesignWindowSession::IsChanged() const {
  return DataModule().Project()->Changed();
}

std::filesystem::path TDesignWindowSession::FilePath() const {
  return DataModule().ProjectFilePath();
}

// On failure the reason is kept in FLastFileError and the method returns before it touches the
// path or the changed mark, so unsaved changes still count as unsaved. Both are updated only once
// the file is written.
bool TDesignWindowSession::SaveTo(const std::filesystem::path& aPath) {
  FLastFileError.clear();
  try {
    DataModule().Project()->SaveToFile(aPath);
  } catch (const std::exception& error) {
    FLastFileError = error.what();
    return false;
  }
  DataModule().SetProjectFilePath(aPath);
  DataModule().Project()->SetChanged(false);
  return true;
}

// The runs end before the project they were started from is replaced, and the call blocks until
// their workers have stopped. The changed mark is cleared last, because fitting the load factor
// set alters the new position.
void TDesignWindowSession::NewProject() {
  StopRuns();
  ResetResult();
  DataModule().Project()->New();
  FitLoadFactorToEdition();
  DataModule().SetProjectFilePath({});
  DataModule().Project()->SetChanged(false);
}

// Runs and result are gone even when loading then fails; the path and the changed mark are set
// only after success. A failure can arrive as a status or as an exception, and both end as a text
// in FLastFileError and a return of false.
bool TDesignWindowSession::LoadFrom(const std::filesystem::path& aPath) {
  StopRuns();
  ResetResult();
  core::TAnchorProject& project = *DataModule().Project();
  FLastFileError.clear();
  try {
    if (project.LoadFromFile(aPath) != core::TLoadProjectStatus::lpSuccess) {
      FLastFileError = project.LastLoadError();
      return false;
    }
  } catch (const std::exception& error) {
    FLastFileError = error.what();
    return false;
  }
  // Position() asks the project, but RowOf asks the data module for its current position. This
  // call makes the two name the same object again after the load.
  DataModule().SetCurrentPosition(project.CurrentPosition());
  Position().SetUnitSystem(Position().GetUnitSystem(), false);
  DataModule().SetProjectFilePath(aPath);
  project.SetChanged(false);
  return true;
}

std::vector<std::string> TDesignWindowSession::LastLoadWarnings() const {
  return DataModule().Project()->LastLoadWarnings();
}

// ---- texts, language, country ---------------------------------------------------------------------

std::string TDesignWindowSession::Text(std::int32_t aId) const {
  return core::GetLanguageText(aId);
}

std::string TDesignWindowSession::DesignMethodText(int aDesignMethod, int aEdition) const {
  return DataModule().ToStr()->Designmethod(static_cast<TVerfahrenSelect>(aDesignMethod),
                                            static_cast<TDesignMethodACI318Type>(aEdition));
}

// The order is the catalogue's own. An entry's place in it is the index that CurrentLanguage
// returns and SetLanguage takes.
std::vector<TSessionLanguage> TDesignWindowSession::Languages() const {
  std::vector<TSessionLanguage> result;
  const catalogue::ISprachList* languages = LanguageList(DataModule());
  for (std::size_t i = 0; languages && i < languages->Count(); ++i)
    result.push_back({languages->GetItem(i)->NameTranslated(), languages->GetItem(i)->LCID()});
  return result;
}

// Languages are compared by address, so the current one has to be an object of this very list;
// otherwise the answer is -1, as it is without a list.
int TDesignWindowSession::CurrentLanguage() const {
  const catalogue::ISprachList* languages = LanguageList(DataModule());
  for (std::size_t i = 0; languages && i < languages->Count(); ++i)
    if (languages->GetItem(i) == DataModule().CurrentLanguage()) return static_cast<int>(i);
  return -1;
}

// An index outside the list is ignored. A valid one switches the session's texts and is written to
// the settings at once, also when ChooseStartupSettings calls this.
void TDesignWindowSession::SetLanguage(int aIndex) {
  const catalogue::ISprachList* languages = LanguageList(DataModule());
  if (!languages || aIndex < 0 || static_cast<std::size_t>(aIndex) >= languages->Count()) return;
  catalogue::TSprache* language = languages->GetItem(static_cast<std::size_t>(aIndex));
  FSession->SetLanguage(*language);
  core::TCommonRegistryUtils settings;
  settings.SetLanguageID(language->LCID());
  settings.SetLanguageDll(language->SprachDllName());
}

std::string TDesignWindowSession::LanguageProblem() const {
  const core::TLanguageResources* texts = core::TLanguageResources::Instance();
  return texts ? texts->LoadProblem() : std::string();
}

std::vector<TSessionCountry> TDesignWindowSession::Countries() const {
  std::vector<TSessionCountry> result;
  for (const catalogue::TLand* country : OfferedCountries(DataModule()))
    result.push_back({country->NameTranslated(), country->ISONumber()});
  return result;
}

// -1 when the position's country is not among those offered, for example because it has no product
// range.
int TDesignWindowSession::CurrentCountry() const {
  const auto countries = OfferedCountries(DataModule());
  for (std::size_t i = 0; i < countries.size(); ++i)
    if (countries[i] == Position().Country()) return static_cast<int>(i);
  return -1;
}

// aIndex counts in the order of OfferedCountries, and one outside it is ignored. OfferAnchors
// comes last, because it reads the new country from the position to decide whether the anchor
// tables have to be read again.
void TDesignWindowSession::SetCountry(int aIndex) {
  const auto countries = OfferedCountries(DataModule());
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= countries.size()) return;
  Position().SetCountry(countries[static_cast<std::size_t>(aIndex)]->ISONumber(), &DataModule());
  if (Position().Country()) core::TAnchorRegistryUtils().SetCountryID(Position().Country()->ISONumber());
  DataModule().Project()->SetChanged(true);
  // A run still going keeps the anchors of its snapshot; the lists take the new country's now.
  OfferAnchors();
}

// ---- design method and units ----------------------------------------------------------------------

int TDesignWindowSession::DesignMethod() const {
  return static_cast<int>(Position().DesignMethod());
}

int TDesignWindowSession::Edition() const {
  return static_cast<int>(Position().DesignMethodACI318());
}

int TDesignWindowSession::UnitSystem() const {
  return static_cast<int>(Position().GetUnitSystem());
}

// ApplyEdition also replaces the load factor set, so a set chosen earlier is overwritten even when
// the edition stays the same. Neither a run nor the present result is touched here.
void TDesignWindowSession::SetDesignMethod(int aDesignMethod, int aEdition) {
  Position().SetDesignMethod(static_cast<TVerfahrenSelect>(aDesignMethod));
  ApplyEdition(aEdition);
  DataModule().Project()->SetChanged(true);
}

// StopRuns has to come first, so that no worker reads values while the units switch under it. The
// call therefore blocks until the workers have ended, and the current run brings no result.
void TDesignWindowSession::SetUnitSystem(int aUnitSystem) {
  StopRuns();
  core::SwitchUnitSystem(Position(), static_cast<TUnitSystem>(aUnitSystem), true);
  DataModule().Project()->SetChanged(true);
}

// ---- plausibility ---------------------------------------------------------------------------------

void TDesignWindowSession::CheckGlobalPlausibility() {
  // The shears are judged by the rules the loads page hides its inputs by.
  const core::TLoadPositionRules shearRules;
  core::TGlobalPlausibility(core::TPlausibilityTexts::Capture(), &shearRules).Check(Position(), FGlobal);
}

// Words the entries that CheckGlobalPlausibility left in FGlobal and checks nothing itself, so
// after a change of the inputs that method has to be called first.
std::vector<TSessionPlausibility> TDesignWindowSession::GlobalPlausibility() const {
  std::vector<TSessionPlausibility> entries;
  for (const auto& item : FGlobal) entries.push_back({item->Severity(), core::PlausibilityEntryText(*item)});
  return entries;
}

// Empty both when no anchor result is current and when the current one has no entries.
std::vector<std::string> TDesignWindowSession::CurrentAnchorPlausibility() const {
  std::vector<std::string> texts;
  if (const core::TDuebelResult* result = DataModule().CurrentAnchorResult())
    for (const auto& item : result->PlausibilityList()) texts.push_back(core::PlausibilityEntryText(*item));
  return texts;
}

// ---- calculation runs -----------------------------------------------------------------------------

// The anchor tables are read again only for another country; the lists follow the position's filter.
bool TDesignWindowSession::OfferAnchors() {
  // A position without a country counts as country 0. FLoadedCountry changes only when
  // ReLoadDuebelDB returns true, so after a failed reload the next call tries again; until then
  // the lists are only brought up to date from the tables at hand. The return value tells whether
  // the tables were read again.
  const std::int32_t country = Position().Country() ? Position().Country()->ISONumber() : 0;
  if (country != FLoadedCountry && DataModule().ReLoadDuebelDB()) {
    FLoadedCountry = country;
    // The anchors the result page named belong to the tables just replaced; it names them anew on the
    // reload's item 3.
    FCalculatedAnchors.reset();
    return true;
  }
  DataModule().UpdateCurrentAnchorLists();
  return false;
}

// Starts run aRun and makes it the current one. The previous run is asked to stop but not waited
// for, so two workers can overlap for a while, each on its own snapshot. aRun has to be a number
// that FRuns does not hold, since the entry would be replaced, and not 0, which FCurrentRun takes
// when there is no current run.
void TDesignWindowSession::StartCalculation(std::uint64_t aRun, TCalcCallbacks aCallbacks) {
  // This also finds a run whose worker is done but whose end has not been delivered yet; marked as
  // superseded, it falls silent too.
  if (const auto current = FRuns.find(FCurrentRun); current != FRuns.end()) {
    // It stops before its next anchor and is freed when it reports its end.
    current->second->FSuperseded = true;
    current->second->FThread->Terminate();
  }
  // The order counts: OfferAnchors may rebuild the anchor list in full, ApplyCalculatedAnchors
  // narrows it again, and only then is the snapshot taken. Otherwise the run could design anchors
  // the user had left out.
  OfferAnchors();
  ApplyCalculatedAnchors();
  auto run = std::make_unique<TRun>();
  run->FCallbacks = std::move(aCallbacks);
  run->FThread = std::make_unique<core::TCalcThread>(
      core::TCalcType::ctAll, core::TakeCalcSnapshot(DataModule(), core::TCalcType::ctAll),
      FSession->Libraries(), core::CaptureCalcLocalChecks(Position()));
  core::TCalcThread& thread = *run->FThread;
  // With this object as context and a queued connection, the worker's calls run one after another
  // in the session's event loop, and the worker does not wait for them.
  thread.SetSynchronize([this](std::function<void()> aCall) {
    QMetaObject::invokeMethod(this, std::move(aCall), Qt::QueuedConnection);
  });
  // Moving the unique_ptr into FRuns below moves only the pointer, so this address stays valid for
  // the callbacks.
  TRun* added = run.get();
  // A superseded run can go on reporting until it stops. Testing the flag at each call keeps its
  // numbers out of the new run's progress.
  thread.SetOnInitProgress([added](int aCount) {
    if (!added->FSuperseded && added->FCallbacks.FProgressInit) added->FCallbacks.FProgressInit(aCount);
  });
  thread.SetOnUpdateProgress([added](int aDone) {
    if (!added->FSuperseded && added->FCallbacks.FProgressUpdate) added->FCallbacks.FProgressUpdate(aDone);
  });
  // Captures the run's number instead of a pointer: an end that arrives after the run was erased
  // finds nothing in FRuns and is ignored.
  thread.SetOnTerminate([this, aRun] { RunEnded(aRun); });
  // Entered in FRuns before Start, so that RunEnded finds the run however soon the worker ends.
  FRuns[aRun] = std::move(run);
  FCurrentRun = aRun;
  thread.Start();
}

// Handles the end of a worker. A superseded run is freed without a word; a dropped one still calls
// FFinished, but with false, even if its thread holds a result.
void TDesignWindowSession::RunEnded(std::uint64_t aRun) {
  const auto found = FRuns.find(aRun);
  if (found == FRuns.end()) return;
  TRun& run = *found->second;
  if (run.FSuperseded) return FreeRunLater(aRun);
  // The window takes the result now (TakeResult) or drops it; either way the run is done.
  const TCalcCallbacks callbacks = run.FCallbacks;
  const bool hasResult = !run.FDropped && run.FThread->HasResult();
  // The callback may call back into the session. TakeResult still finds the run in FRuns at this
  // point, because it is freed only later from the event loop.
  if (callbacks.FFinished) callbacks.FFinished(aRun, hasResult);
  FreeRunLater(aRun);
}

// Freed from the event loop, never from inside one of its own callbacks.
void TDesignWindowSession::FreeRunLater(std::uint64_t aRun) {
  // FCurrentRun is compared when the timer fires, not when it is set: if FFinished has started
  // another run in between, that run's number is kept. With this object as context, the call is
  // dropped when the session is gone.
  QTimer::singleShot(0, this, [this, aRun] {
    FRuns.erase(aRun);
    if (aRun == FCurrentRun) FCurrentRun = 0;
  });
}

// A run still going designs inputs that are about to change (another page, another project): it
// stops before its next anchor and ends without a result.
void TDesignWindowSession::ResetResult() {
  // Unlike StopRuns, this does not wait for the worker. The run ends later, and RunEnded then
  // reports it with false.
  if (const auto current = FRuns.find(FCurrentRun); current != FRuns.end() && !current->second->FSuperseded) {
    current->second->FDropped = true;
    current->second->FThread->Terminate();
  }
  // The current anchor result points into Result(), so it is cleared before the list behind it is
  // emptied; in the other order it would point to a freed object for a moment.
  DataModule().SetCurrentAnchorResult(nullptr);
  DataModule().Result().Assign(core::TResult());
}

// The display units are process-wide and a run reads its snapshot's values through them: whatever may
// switch them waits until no run is going. The current run then ends without a result; each run's end
// still arrives through the event loop, which frees it.
void TDesignWindowSession::StopRuns() {
  // Superseded runs are waited for as well, since they read the same units, but they are not
  // marked as dropped and stay silent. Waiting on this thread does not lock up, because the
  // workers' calls to it are queued. Nothing is erased here, which also keeps the loop over FRuns
  // valid.
  for (auto& [number, run] : FRuns) {
    if (!run->FSuperseded) run->FDropped = true;
    run->FThread->Terminate();
    run->FThread->WaitFor();
  }
}

// Meant to be called from FFinished, while the run is still in FRuns. For a run that is already
// freed, superseded, dropped or without a result it returns at once, and the result shown so far
// stays.
void TDesignWindowSession::TakeResult(std::uint64_t aRun) {
  const auto found = FRuns.find(aRun);
  if (found == FRuns.end() || found->second->FSuperseded || found->second->FDropped ||
      !found->second->FThread->HasResult())
    return;
  DataModule().SetCurrentAnchorResult(nullptr);
  DataModule().Result().Assign(found->second->FThread->CalcResult());
  // The anchor the user chose (kept in the position, and so in the project file) stays chosen while the
  // run designed it; without it the best result becomes the current one.
  core::TDuebelResult* current =
      DataModule().Result().DuebelResultList().GetByAnchorId(Position().AnchorID());
  // Say the position holds anchor 12. If the run designed 12, that result becomes current; if not,
  // the best result is shown while the position keeps 12. If the position holds 0, the best
  // result's anchor is also written into it below.
  if (!current) current = DataModule().Result().GetCurrentDuebelResult();
  DataModule().SetCurrentAnchorResult(current);
  // A choice this run did not design (an anchor of the other unit system's catalogue, or one filtered
  // out) stays the position's, so that coming back to it chooses it again and the file keeps it; only a
  // position without a choice takes the best result's anchor.
  if (current && Position().AnchorID() == 0) Position().SetAnchorID(current->SelectedAnchorID());
}

// A result whose anchor is not a TCustomDuebel_ACI318 gets no row, so there can be fewer rows than
// results and a row's place is no index into the result list. Rows are told apart by FAnchorId.
std::vector<TResultRow> TDesignWindowSession::ResultRows() const {
  std::vector<TResultRow> rows;
  const TUnitSystem units = Position().GetUnitSystem();
  for (const auto& result : DataModule().Result().DuebelResultList())
    if (const auto* anchor = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(result->CustomDuebel()))
      rows.push_back(RowOf(DataModule(), *result, *anchor, units));
  return rows;
}

bool TDesignWindowSession::HasCurrentAnchorResult() const {
  return DataModule().CurrentAnchorResult() != nullptr;
}

// 0 means that no result is current; TakeResult reads 0 in the position likewise as no choice
// made.
std::int32_t TDesignWindowSession::CurrentAnchorId() const {
  const core::TDuebelResult* result = DataModule().CurrentAnchorResult();
  return result ? result->SelectedAnchorID() : 0;
}

// An id the present result does not contain changes nothing. Otherwise the choice goes into the
// position too, which lets the next TakeResult find the same anchor again.
void TDesignWindowSession::SelectAnchorResult(std::int32_t aAnchorId) {
  core::TDuebelResult* result = DataModule().Result().DuebelResultList().GetByAnchorId(aAnchorId);
  if (!result) return;
  DataModule().SetCurrentAnchorResult(result);
  Position().SetAnchorID(aAnchorId);
}

// Lists the proofs of the governing load case in the order tension, shear, interaction.
std::vector<TProofRow> TDesignWindowSession::CurrentProofs() const {
  std::vector<TProofRow> rows;
  const core::TDuebelResult* result = DataModule().CurrentAnchorResult();
  const core::TLastfallResult* loadCase = result ? GoverningLoadCase(*result) : nullptr;
  // A load case exists only where a result does, so result is not null in the second test. An
  // anchor refused by the plausibility checks shows no proofs, even if it has a load case.
  if (!loadCase || result->PlausibilityList().HasErrorOrHigher()) return rows;
  std::vector<core::TCustomNachweis*> tension, shear, interaction;
  loadCase->GetNachweiseTension(tension);
  loadCase->GetNachweiseShear(shear);
  loadCase->GetNachweiseInteraktion(interaction);
  for (const auto* list : {&tension, &shear, &interaction}) {
    for (const core::TCustomNachweis* proof : *list) {
      // A proof that was not carried out gets no row. One without a capacity keeps its row with an
      // empty text, so that it does not read as a capacity of 0.
      if (!proof || !proof->NachweisGefuehrt()) continue;
      const std::string capacity =
          proof->HasCapacity() ? proof->ValueStrForce("%v", proof->Capacity()) : std::string();
      rows.push_back({core::ProofName(proof->NachweisKind()), capacity, CellUtilisation(proof->eta())});
    }
  }
  return rows;
}

// Lists the anchor forces of the governing load case, worded in the position's units. As in
// CurrentProofs, there are no rows without a result or load case, or for a refused anchor.
std::vector<TForceRow> TDesignWindowSession::CurrentForces() const {
  std::vector<TForceRow> rows;
  const core::TDuebelResult* result = DataModule().CurrentAnchorResult();
  const core::TLastfallResult* loadCase = result ? GoverningLoadCase(*result) : nullptr;
  if (!loadCase || result->PlausibilityList().HasErrorOrHigher()) return rows;
  const TUnitSystem units = Position().GetUnitSystem();
  for (const auto& set : loadCase->SchnittkraftList()) {
    // A load case can hold several sets of forces; only those of the default kind are listed.
    if (set->SKType().SKNachweisType() != core::TSKNachweisType::skDefault) continue;
    for (const auto& force : *set)
      rows.push_back({force->DuebelIndex(), ForceText(force->N(), units), ForceText(force->V(), units)});
  }
  return rows;
}

// ---- candidate anchors ----------------------------------------------------------------------------

std::vector<TCandidateAnchor> TDesignWindowSession::CandidateAnchors() {
  // Brings the anchor list up to date and forgets the earlier narrowing, so the window gets the
  // anchors to choose from anew. Until SetCalculatedAnchors is called again, a run designs the
  // list as the filter leaves it.
  OfferAnchors();
  FCalculatedAnchors.reset();
  std::vector<TCandidateAnchor> anchors;
  const auto& list = DataModule().CurrentAnchorList_ACI();
  const core::TToStr* texts = DataModule().ToStr();
  if (!list || !texts) return anchors;
  const TUnitSystem units = Position().GetUnitSystem();
  for (const catalogue::TCustomDuebelAmerica* item : list->Items()) {
    const auto* anchor = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(item);
    if (!anchor) continue;
    TCandidateAnchor row;
    row.FAnchorId = anchor->ID();
    row.FName = texts->AnchorNameForSelection(*anchor);
    row.FSteel = texts->Material(anchor->Material(), anchor->Festigkeitsklasse());
    row.FDiameter = core::TToStr::Diameter(*anchor);
    row.FHef = core::TToStr::Hef(*anchor, units);
    // An anchor without Current() is listed with the diameter value 0.0.
    row.FDiameterValue = anchor->Current() ? anchor->Current()->d() : 0.0;
    anchors.push_back(std::move(row));
  }
  return anchors;
}

// An empty vector is a choice as well: it leaves the list without anchors. Only an unset
// FCalculatedAnchors means that nothing is narrowed.
void TDesignWindowSession::SetCalculatedAnchors(const std::vector<std::int32_t>& aAnchorIds) {
  FCalculatedAnchors = aAnchorIds;
  ApplyCalculatedAnchors();
}

// The list is the data module's own (a fresh query result each rebuild): it is changed in place, and
// every rebuild (another page asking for it, the start of a run) is narrowed again.
void TDesignWindowSession::ApplyCalculatedAnchors() {
  const auto& list = DataModule().CurrentAnchorList_ACI();
  if (!list || !FCalculatedAnchors) return;
  // The result follows the order of the chosen ids, and unknown ones are passed over: from a list
  // of 5, 7, 9 and the choice 9, 4, 5 remain 9, 5.
  std::vector<catalogue::TCustomDuebelAmerica*> narrowed;
  for (const std::int32_t id : *FCalculatedAnchors)
    if (catalogue::TCustomDuebelAmerica* anchor = list->GetByID(id)) narrowed.push_back(anchor);
  // Cleared only after the lookups, which need the full list. The collected pointers have to
  // outlive Clear(), so this depends on the list not owning its anchors.
  list->Clear();
  list->AddRange(narrowed);
}

TAnchorFilterState TDesignWindowSession::AnchorFilter() const {
  return FilterStateOf(Position().Filter());
}

// Changes the position's filter and notes aInputId as the input that was changed last. It rebuilds
// no list itself; OfferAnchors is what brings the lists in line with the filter.
void TDesignWindowSession::SetAnchorFilter(const TAnchorFilterState& aState, std::int32_t aInputId) {
  ApplyFilterState(Position().Filter(), aState);
  core::TAnchorProject& project = *DataModule().Project();
  project.SetLastChangedItem(aInputId);
  project.SetChanged(true);
}

// Asks the whole catalogue and not the current list, so the answer does not depend on the filter.
// Without a reader it is false.
bool TDesignWindowSession::CatalogueHasMechanicalAnchors() const {
  const auto reader = DataModule().DuebelDBReaderACI();
  const auto all = reader ? reader->GetAllDuebelAmericaList() : nullptr;
  return all && all->Any([](const catalogue::TCustomDuebelAmerica* aAnchor) {
    return aAnchor && aAnchor->IsMechanicalAnchor();
  });
}

// Searches the current list, which ApplyCalculatedAnchors may have narrowed; an anchor that is not
// in it gives empty details. A missing picture or document group does not stop the other parts
// from being filled.
TAnchorDetails TDesignWindowSession::AnchorDetails(std::int32_t aAnchorId) const {
  TAnchorDetails details;
  const auto& list = DataModule().CurrentAnchorList_ACI();
  const catalogue::TCustomDuebelAmerica* anchor = list ? list->GetByID(aAnchorId) : nullptr;
  if (!anchor || !DataModule().ToStr()) return details;
  details.FCaption = DataModule().ToStr()->AnchorNameForSelection(*anchor);
  const catalogue::TFamilie* family = anchor->Familie();
  const catalogue::TBild* picture = family ? family->Bild() : nullptr;
  if (picture && picture->ImageSmall()) details.FPicture = picture->ImageSmall()->Data();
  const catalogue::TGruppe* group = anchor->Gruppe();
  details.FMenus = DocumentMenus(group ? group->Dokumente().get() : nullptr, DataModule().CurrentLanguage(),
                                 [](const catalogue::TDokumentNummer& aNumber) {
                                   return core::TToStr::DokumentNummer(aNumber, aNumber.Name());
                                 });
  return details;
}

// ---- change items, documents ----------------------------------------------------------------------

void TDesignWindowSession::SetChangeListener(std::function<void(std::int32_t)> aListener) {
  // There is one listener at a time: a new one replaces the old, and an empty function turns the
  // reports off, since the constructor's lambda tests FListener before each call.
  FListener = std::move(aListener);
}

void TDesignWindowSession::QueueChange(std::int32_t aItem) {
  DataModule().Project()->QueueNotifyChange(aItem);
}

namespace {

// Carries a core::TProjectInfo behind the plain TProjectInfoCopy, so that the window can hold a
// copy and hand it back without knowing the core type.
struct TSessionProjectInfo : TProjectInfoCopy {
  core::TProjectInfo FInfo;
};

}  // namespace

std::unique_ptr<TProjectInfoCopy> TDesignWindowSession::CopyProjectInfo() const {
  auto copy = std::make_unique<TSessionProjectInfo>();
  copy->FInfo.Assign(&DataModule().Project()->ProjectInfo());
  return copy;
}

// The cast finds out whether the copy came from CopyProjectInfo; one of another type is ignored.
// The changed mark is not set here.
void TDesignWindowSession::RestoreProjectInfo(const TProjectInfoCopy& aCopy) {
  if (const auto* copy = dynamic_cast<const TSessionProjectInfo*>(&aCopy))
    DataModule().Project()->ProjectInfo().Assign(&copy->FInfo);
}

// Returns nothing when the catalogue is not open, when GetDocument finds no file name, or when the
// file it names is not on disk, so a returned path existed at the time of the call.
std::optional<std::filesystem::path> TDesignWindowSession::HelpDocument() const {
  const auto reader = DataModule().DuebelDBReader();
  const auto documents = reader ? reader->Dokumente() : nullptr;
  if (!documents) return std::nullopt;
  const std::string file = core::TAnchorUtils::GetDocument(*documents, catalogue::TDokumentType::dtHilfe,
                                                           DataModule().CurrentLanguage(), DocumentsFolder());
  if (file.empty() || !std::filesystem::is_regular_file(file)) return std::nullopt;
  return std::filesystem::path(file);
}

std::filesystem::path TDesignWindowSession::DocumentsFolder() const {
  return FSession->Paths().DocFolder();
}

}  // namespace gui
