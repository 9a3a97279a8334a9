// The data module of the program: the one object that holds the application core's shared state for a
// run (the catalogue session with its readers, the anchor lists the current position offers, the chosen
// anchor, the project, the last calculation result, the current language and the anchor GUIDs of older
// project files). It is its project's IAnchorDataModule: the project asks it for countries, language and
// anchor ids.
//
// Catalogue identities: every anchor takes the identity -(group ID × 100000 + ID). An anchor whose
// identity does not fit 32 bits, or that would share its identity with another anchor, is not offered
// in any list and leaves an error entry in CatalogueErrors(); the rest of the catalogue loads. The
// table "DuebelGuid" is optional: without it no old GUID converts; a GUID that is not one or that
// occurs twice is left out with an error entry.
// Ownership: the module owns the session, the project and the result; lists and the chosen anchor are
// shared catalogue lists and handles that keep their load alive across reloads.
// Errors: a start that fails sets Terminated (LoadError says why) instead of throwing.
// Threads: interface thread only. A calculation takes its own copies (position, list, handles) before
// it leaves the interface thread. The catalogue's anchors are never changed here: an ACI 318 list shows
// the position's unit system through copies of its own (AnchorsInUnitSystem).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "catalogue/catalogue_handle.h"
#include "catalogue/duebel_america_list.h"
#include "catalogue/duebel_eu_list.h"
#include "catalogue_db/catalogue_session.h"
#include "catalogue_db/duebel_eu_mapper.h"
#include "core/app/file/config_parameters.h"
#include "core/app/model/anchor_data_module.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/anchor_types_to_str.h"
#include "core/calc/calc_result.h"
#include "core/calc/custom_plausibility.h"
#include "persistence/basic_types.h"

namespace core {

class TLanguageResources;

// What a start reads from outside; FromProgram fills it from the settings, the command line and the
// program's folders.
struct TdmAnchorOptions {
  std::filesystem::path DataDirectory;     // holds FenwaAnchor.db and its key file
  std::int32_t CountryID = 0;              // ISO 3166 number of the stored country, 0 for none
  bool ShowSupervisorAnchors = false;      // the supervisor switch "EnableScrewAnchors"
  std::optional<std::string> LanguageDll;  // the setting "LanguageDll"; none: bind no language
  std::filesystem::path LibraryFolder;     // where language libraries are; empty: the program's lib/
  bool ShowAlias = false;                  // the switch "L"

  static TdmAnchorOptions FromProgram(std::span<const std::string> aArguments);
};

// The anchor mappers of the program: the base mapper, then the program's identity for the anchor. An
// identity that does not fit, or that another anchor of the same load already has, is not given: the
// anchor keeps its database ID, which the data module recognises and refuses (CatalogueErrors).
template <class Mapper>
class TTovoDuebelMapper : public Mapper {
 protected:
  void AfterLoadDuebel(catalogue::TCustomDuebel& aDuebel) override {
    Mapper::AfterLoadDuebel(aDuebel);
    const std::optional<std::int32_t> id = UniqueAnchorIdOf(aDuebel);
    if (id && !this->FIDMap.contains(*id)) aDuebel.SetID(*id);
  }

 public:
  // -(group ID × 100000 + ID), none when the anchor has no group or the result does not fit 32 bits.
  static std::optional<std::int32_t> UniqueAnchorIdOf(const catalogue::TCustomDuebel& aDuebel);
};
using TTovoDuebelACI318AdhesiveMapper = TTovoDuebelMapper<catalogue::TDuebelACI318AdhesiveMapper>;
using TTovoDuebelACI318MechanicalMapper = TTovoDuebelMapper<catalogue::TDuebelACI318MechanicalMapper>;
// The European (TR029) anchors: what a load for veTR029 reads. The program starts with ACI 318 only.
using TTovoDuebelTR029Mapper = TTovoDuebelMapper<catalogue::TDuebelTR029Mapper>;

// The mapper classes of a set of design methods, by the methods' enumeration order: the TR029 mapper
// for veTR029, then adhesive and mechanical ACI 318 anchors for veACI318; other methods add none.
std::vector<catalogue::TDuebelDBMapperClass> GetMapperClasses(const catalogue::TVerfahrenSet& aDesignMethods);

// The anchors of a load whose identity is not usable: those still holding a database ID (positive;
// the mappers refused them) and every anchor that shares its identity with another. Each gets one
// error entry in aErrors.
std::set<const catalogue::TCustomDuebel*> RefusedAnchors(
    const catalogue::IDuebelList<catalogue::TCustomDuebel>& aList,
    TCustomPlausibilityList<TPlausibilityItem>& aErrors);

// The copies AnchorsInUnitSystem made for one unit system, kept so that a list rebuilt for the same unit
// system offers the very same anchors again (the chosen anchor stays one of them). Owns the copies and
// keeps the loads of the anchors it copied alive.
struct TUnitSystemCopies {
  std::shared_ptr<catalogue::TLoadGeneration> FGeneration;
  std::map<const catalogue::TCustomDuebelAmerica*, catalogue::TCustomDuebelAmerica*> FCopyOf;
  std::set<const catalogue::TLoadGeneration*> FKept;
};

// The anchors of aList showing the records of aUnitSystem: an anchor that already does stays as it is,
// any other ACI 318 anchor is replaced by its copy in aUnitSystem from aCopies (made there when it has
// none yet). The returned list keeps the copies and aList's load alive. The catalogue's own anchors are
// left untouched, so other positions, lists taken before and calculations still running keep what they
// read. Interface thread.
std::shared_ptr<catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>> AnchorsInUnitSystem(
    const catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>& aList,
    catalogue::TUnitSystem aUnitSystem, TUnitSystemCopies& aCopies);

class TdmAnchor : public IAnchorDataModule {
 public:
  // The start: language, catalogue session, the GUID table, the anchor tables of the stored country,
  // then an empty project and result. A start that fails leaves Terminated set and no project.
  explicit TdmAnchor(const TdmAnchorOptions& aOptions);
  ~TdmAnchor() override;
  TdmAnchor(const TdmAnchor&) = delete;
  TdmAnchor& operator=(const TdmAnchor&) = delete;

  bool Terminated() const { return FTerminated; }
  void SetTerminated(bool aValue) { FTerminated = aValue; }
  // Why the start failed ("Database load error: …"); empty after a good start.
  const std::string& LoadError() const { return FLoadError; }
  TAnchorProject* Project() const { return FProject.get(); }
  const std::filesystem::path& ProjectFilePath() const { return FProjectFilePath; }
  void SetProjectFilePath(std::filesystem::path aValue) { FProjectFilePath = std::move(aValue); }
  catalogue::TCatalogueSession* Session() const { return FSession.get(); }
  std::shared_ptr<catalogue::TDuebelDBReader> DuebelDBReader() const;
  std::shared_ptr<catalogue::TDuebelDBReaderACIDecorator> DuebelDBReaderACI() const;
  // The lists the current position offers; empty until the first UpdateCurrentAnchorLists.
  const std::shared_ptr<catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>>&
  CurrentAnchorList_ACI() const {
    return FCurrentAnchorList_ACI;
  }
  const std::shared_ptr<catalogue::TDuebelEUList<catalogue::TCustomDuebelEU>>& CurrentAnchorList_EU() const {
    return FCurrentAnchorList_EU;
  }
  const catalogue::TDuebelHandle& CurrentAnchor() const { return FCurrentAnchor; }
  void SetCurrentAnchor(catalogue::TDuebelHandle aValue) { FCurrentAnchor = std::move(aValue); }
  TResult& Result() const { return *FResult; }
  TDuebelResult* CurrentAnchorResult() const { return FCurrentAnchorResult; }
  void SetCurrentAnchorResult(TDuebelResult* aValue) { FCurrentAnchorResult = aValue; }
  std::int32_t CurrentLanguageID() const { return FCurrentLanguageID; }
  void SetCurrentLanguageID(std::int32_t aValue) { FCurrentLanguageID = aValue; }
  void SetCurrentPosition(TAnchorPosition* aPosition);
  // The display texts of names and enumerations the main window assigns (the program's own, or a
  // maker's variant from the class registry); owned; null until assigned.
  TToStr* ToStr() const { return FToStr.get(); }
  void SetToStr(std::unique_ptr<TToStr> aValue) { FToStr = std::move(aValue); }
  // The edition configuration: none in this program, which loads no configuration file, so every anchor
  // family is offered. When one is set, the current anchor lists hold only the anchors of the families
  // its FDovettaProducts lists (from the next UpdateCurrentAnchorLists on). Owned.
  const TConfigParameters* Config() const { return FConfigParameters.get(); }
  void SetConfig(std::unique_ptr<TConfigParameters> aValue) { FConfigParameters = std::move(aValue); }
  // Problems of the catalogue the start or a reload found (severity Error), cleared by each load.
  const TCustomPlausibilityList<TPlausibilityItem>& CatalogueErrors() const { return FCatalogueErrors; }

  // Reloads the anchor tables for the current position's country; false without session or when the
  // load fails. The lists are rebuilt in every case and the project queues change item 3.
  bool ReLoadDuebelDB();
  // Rebuilds both current anchor lists from the current position's filter and unit system.
  void UpdateCurrentAnchorLists();
  // -(group ID × 100000) − ID of the anchor, whatever ID it holds now; ECatalogueError when it has no
  // group or the result does not fit 32 bits.
  static std::int32_t GenerateUniqueAnchorId(const catalogue::TCustomDuebel& aDuebel);
  // The database anchor ID stored for an old GUID, -1 when the GUID is unknown.
  std::int32_t GetAnchorIdFromOldGuid(const persistence::TGUID& aOldGuid) const;

  // IAnchorDataModule
  TAnchorPosition* CurrentPosition() const override;
  catalogue::TSprache* CurrentLanguage() const override { return FCurrentLanguage; }
  // Also sets CurrentLanguageID to the language's code (0 for none).
  void SetCurrentLanguage(catalogue::TSprache* aLanguage) override;
  std::int32_t ConvertAnchorIdToUniqueAnchorId(std::int32_t aAnchorId) const override;
  const catalogue::ILandList* Laender() const override;
  std::int32_t StoredCountryID() const override { return FStoredCountryID; }

 private:
  void OpenDatabase(const TdmAnchorOptions& aOptions);
  bool LoadTables(std::int32_t aCountryID);
  void LoadOldGuids(const std::filesystem::path& aDataDirectory);
  void CheckAnchorIds();
  bool IsRefused(const catalogue::TCustomDuebel* aDuebel) const { return FRefusedAnchors.contains(aDuebel); }
  void UpdateCurrentAnchorListACI(const TAnchorPosition& aPosition);
  void UpdateCurrentAnchorListEU(const TAnchorPosition& aPosition);

  bool FTerminated = false;
  std::string FLoadError;
  std::unique_ptr<TLanguageResources> FLanguage;
  std::unique_ptr<catalogue::TCatalogueSession> FSession;
  std::unique_ptr<TAnchorProject> FProject;
  std::filesystem::path FProjectFilePath;
  std::shared_ptr<catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>> FCurrentAnchorList_ACI;
  std::shared_ptr<catalogue::TDuebelEUList<catalogue::TCustomDuebelEU>> FCurrentAnchorList_EU;
  catalogue::TDuebelHandle FCurrentAnchor;
  std::unique_ptr<TResult> FResult;
  TDuebelResult* FCurrentAnchorResult = nullptr;  // inside FResult
  catalogue::TSprache* FCurrentLanguage = nullptr;
  std::int32_t FCurrentLanguageID = 0;
  std::int32_t FStoredCountryID = 0;
  std::unique_ptr<TToStr> FToStr;
  std::unique_ptr<TConfigParameters> FConfigParameters;
  // The ACI 318 anchors of the load FCopiedLoad shown in the other unit system, by unit system.
  std::shared_ptr<const catalogue::TLoadGeneration> FCopiedLoad;
  TUnitSystemCopies FUnitCopies[2];
  bool FShowSupervisorAnchors = false;
  std::map<persistence::TGUID, std::int32_t> FOldGuidToAnchorId;
  TCustomPlausibilityList<TPlausibilityItem> FCatalogueErrors;
  std::set<const catalogue::TCustomDuebel*> FRefusedAnchors;  // of the reader's current load
};

}  // namespace core
