#include "core/app/session/dm_anchor.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include "catalogue/catalogue_error.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/land.h"
#include "catalogue/sprache.h"
#include "core/app/session/registry_utils.h"
#include "core/app/texts/language_resources.h"
#include "platform/program_paths.h"

namespace core {

namespace {

using catalogue::TCustomDuebel;
using catalogue::TCustomDuebelAmerica;
using catalogue::TCustomDuebelEU;

constexpr std::int32_t cChangeItemCatalogueReloaded = 3;

// -(group ID × 100000 + ID) in 64 bits; none without group.
std::optional<std::int64_t> WideUniqueAnchorId(const TCustomDuebel& aDuebel) {
  if (aDuebel.Gruppe() == nullptr) return std::nullopt;
  return -(static_cast<std::int64_t>(aDuebel.Gruppe()->ID()) * 100000 + aDuebel.ID());
}

bool FitsInt32(std::int64_t aValue) {
  return aValue >= std::numeric_limits<std::int32_t>::min() &&
         aValue <= std::numeric_limits<std::int32_t>::max();
}

std::string AnchorName(const TCustomDuebel& aDuebel) {
  const std::string group = aDuebel.Gruppe() ? std::to_string(aDuebel.Gruppe()->ID()) : std::string("none");
  return "anchor " + std::to_string(aDuebel.ID()) + " (" + aDuebel.Bezeichnung() + ") of group " + group;
}

// A copy of an ACI 318 anchor in aUnitSystem made in aGeneration; null for any other anchor.
template <class Duebel>
TCustomDuebelAmerica* CopyInUnitSystem(catalogue::TLoadGeneration& aGeneration,
                                       const TCustomDuebelAmerica& aSource,
                                       catalogue::TUnitSystem aUnitSystem) {
  const auto* source = dynamic_cast<const Duebel*>(&aSource);
  if (source == nullptr) return nullptr;
  Duebel* copy = aGeneration.Make<Duebel>();
  copy->CreateAnchorData();
  copy->Assign(*source);
  copy->SetUnitSystem(aUnitSystem);
  return copy;
}

bool ShowsUnitSystem(const TCustomDuebelAmerica& aDuebel, catalogue::TUnitSystem aUnitSystem) {
  const auto* aci318 = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(&aDuebel);
  return aDuebel.UnitSystem() == aUnitSystem && (aci318 == nullptr || aci318->Current() != nullptr);
}

// Why the catalogue did not open, said as it is: something else than a file under its name (a folder,
// a pipe, a device) is no missing catalogue.
std::string CatalogueNotOpened(const std::filesystem::path& aDatabase) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(aDatabase, error);
  const std::string name = "Catalogue " + aDatabase.string();
  switch (status.type()) {
    case std::filesystem::file_type::directory:
      return name + " is a folder, not a catalogue file";
    case std::filesystem::file_type::fifo:
      return name + " is a named pipe, not a catalogue file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return name + " is a device, not a catalogue file";
    case std::filesystem::file_type::socket:
      return name + " is a socket, not a catalogue file";
    case std::filesystem::file_type::regular:
      return name + " cannot be opened";
    default:
      return name + " not found";
  }
}

}  // namespace

std::shared_ptr<catalogue::TDuebelAmericaList<TCustomDuebelAmerica>> AnchorsInUnitSystem(
    const catalogue::TDuebelAmericaList<TCustomDuebelAmerica>& aList, catalogue::TUnitSystem aUnitSystem,
    TUnitSystemCopies& aCopies) {
  if (!aCopies.FGeneration) aCopies.FGeneration = std::make_shared<catalogue::TLoadGeneration>();
  // The copies refer to ranges, articles and groups of the loads of the anchors they copy.
  const auto keep = [&](std::shared_ptr<const catalogue::TLoadGeneration> aLoad) {
    if (aLoad && aCopies.FKept.insert(aLoad.get()).second) aCopies.FGeneration->DependOn(std::move(aLoad));
  };
  keep(aList.Generation());
  auto result = std::make_shared<catalogue::TDuebelAmericaList<TCustomDuebelAmerica>>();
  for (TCustomDuebelAmerica* duebel : aList.Items()) {
    if (!ShowsUnitSystem(*duebel, aUnitSystem)) {
      TCustomDuebelAmerica*& copy = aCopies.FCopyOf[duebel];
      if (copy == nullptr)
        copy = CopyInUnitSystem<catalogue::TDuebel_ACI318_Mechanical>(*aCopies.FGeneration, *duebel,
                                                                      aUnitSystem);
      if (copy == nullptr)
        copy =
            CopyInUnitSystem<catalogue::TDuebel_ACI318_Adhesive>(*aCopies.FGeneration, *duebel, aUnitSystem);
      // An anchor that is not an ACI 318 one has no records to switch: it stays as it is.
      if (copy != nullptr) {
        keep(duebel->Generation());
        duebel = copy;
      } else {
        aCopies.FCopyOf.erase(duebel);
      }
    }
    result->Add(duebel);
  }
  result->KeepAlive(aCopies.FGeneration);
  return result;
}

template <class Mapper>
std::optional<std::int32_t> TTovoDuebelMapper<Mapper>::UniqueAnchorIdOf(const TCustomDuebel& aDuebel) {
  const std::optional<std::int64_t> id = WideUniqueAnchorId(aDuebel);
  if (!id || !FitsInt32(*id)) return std::nullopt;
  return static_cast<std::int32_t>(*id);
}

template class TTovoDuebelMapper<catalogue::TDuebelACI318AdhesiveMapper>;
template class TTovoDuebelMapper<catalogue::TDuebelACI318MechanicalMapper>;
template class TTovoDuebelMapper<catalogue::TDuebelTR029Mapper>;

std::vector<catalogue::TDuebelDBMapperClass> GetMapperClasses(
    const catalogue::TVerfahrenSet& aDesignMethods) {
  std::vector<catalogue::TDuebelDBMapperClass> result;
  if (aDesignMethods.Contains(catalogue::TVerfahrenSelect::veTR029))
    result.push_back(catalogue::TDuebelDBMapperClass::Of<TTovoDuebelTR029Mapper>());
  if (aDesignMethods.Contains(catalogue::TVerfahrenSelect::veACI318)) {
    result.push_back(catalogue::TDuebelDBMapperClass::Of<TTovoDuebelACI318AdhesiveMapper>());
    result.push_back(catalogue::TDuebelDBMapperClass::Of<TTovoDuebelACI318MechanicalMapper>());
  }
  return result;
}

std::set<const TCustomDuebel*> RefusedAnchors(const catalogue::IDuebelList<TCustomDuebel>& aList,
                                              TCustomPlausibilityList<TPlausibilityItem>& aErrors) {
  std::set<const TCustomDuebel*> refused;
  // Each anchor under the identity it has or, refused by its mapper, would have had.
  std::map<std::int64_t, std::vector<const TCustomDuebel*>> byIdentity;
  for (const TCustomDuebel* duebel : aList.Items()) {
    if (duebel->ID() <= 0) {
      byIdentity[duebel->ID()].push_back(duebel);
      continue;
    }
    const std::optional<std::int64_t> id = WideUniqueAnchorId(*duebel);
    if (!id || !FitsInt32(*id)) {
      aErrors.AddError("Catalogue " + AnchorName(*duebel) +
                       ": its identity does not fit 32 bits; not offered");
      refused.insert(duebel);
    } else {
      byIdentity[*id].push_back(duebel);
    }
  }
  for (const auto& [id, anchors] : byIdentity) {
    if (anchors.size() < 2) continue;
    for (const TCustomDuebel* duebel : anchors) {
      aErrors.AddError("Catalogue " + AnchorName(*duebel) + ": identity " + std::to_string(id) +
                       " is not unique; not offered");
      refused.insert(duebel);
    }
  }
  return refused;
}

TdmAnchorOptions TdmAnchorOptions::FromProgram(std::span<const std::string> aArguments) {
  TdmAnchorOptions options;
  options.DataDirectory = platform::TProgramPaths::Current().DataFolder();
  options.LibraryFolder = platform::TProgramPaths::Current().LibraryFolder();
  options.CountryID = std::max(TAnchorRegistryUtils().CountryID(), 0);
  options.ShowSupervisorAnchors = TSupervisorUtils().ShowSupervisorAnchors();
  options.LanguageDll = TCommonRegistryUtils().LanguageDll();
  options.ShowAlias = HasAliasSwitch(aArguments);
  return options;
}

TdmAnchor::TdmAnchor(const TdmAnchorOptions& aOptions)
    : FStoredCountryID(aOptions.CountryID), FShowSupervisorAnchors(aOptions.ShowSupervisorAnchors) {
  if (aOptions.LanguageDll) {
    const std::string library =
        LanguageLibraryFileName(*aOptions.LanguageDll).value_or(cDefaultLanguageLibrary);
    FLanguage = aOptions.LibraryFolder.empty()
                    ? std::make_unique<TLanguageResources>(library)
                    : std::make_unique<TLanguageResources>(aOptions.LibraryFolder, library);
    FLanguage->SetShowAlias(aOptions.ShowAlias);
  }
  try {
    OpenDatabase(aOptions);
    if (LoadTables(aOptions.CountryID)) {
      FProject = std::make_unique<TAnchorProject>(this);
      FResult = std::make_unique<TResult>();
      return;
    }
  } catch (const std::exception& error) {
    // A bad key file or a database that does not open ends the start like a failed load.
    FLoadError = error.what();
  }
  FLoadError = "Database load error" + (FLoadError.empty() ? std::string() : ": " + FLoadError);
  FTerminated = true;
}

TdmAnchor::~TdmAnchor() {
  FProject.reset();
  FResult.reset();
  FCurrentAnchor.Reset();
  FCurrentAnchorList_ACI.reset();
  FCurrentAnchorList_EU.reset();
  FSession.reset();  // breaks the observer cycle of the readers
}

void TdmAnchor::OpenDatabase(const TdmAnchorOptions& aOptions) {
  const auto location = catalogue::TCatalogueLocation::InDataDirectory(aOptions.DataDirectory);
  FSession =
      catalogue::TCatalogueSession::Open(location, GetMapperClasses({catalogue::TVerfahrenSelect::veACI318}));
  if (!FSession) {
    FLoadError = CatalogueNotOpened(location.Database);
    return;
  }
  LoadOldGuids(aOptions.DataDirectory);
}

bool TdmAnchor::LoadTables(std::int32_t aCountryID) {
  if (!FSession) return false;
  const bool loaded = FSession->LoadTables(aCountryID);
  if (!loaded) FLoadError = FSession->LastLoadError();
  CheckAnchorIds();
  return loaded;
}

void TdmAnchor::LoadOldGuids(const std::filesystem::path& aDataDirectory) {
  FOldGuidToAnchorId.clear();
  auto connection =
      catalogue::ConfigureCatalogueConnection(catalogue::TCatalogueLocation::InDataDirectory(aDataDirectory));
  if (!connection) return;
  connection->Connect();
  {
    // Older databases have no such table; then no old GUID converts.
    catalogue::TLiteQuery probe(
        *connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'DuebelGuid'");
    probe.Execute();
    if (probe.Eof()) return;
  }
  catalogue::TLiteQuery query(*connection, "SELECT * FROM DuebelGuid");
  std::set<persistence::TGUID> twice;
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::string text = query.FieldByName("DuebelGuid-GUID").AsString();
    const std::optional<persistence::TGUID> guid = persistence::GuidFromString(text);
    if (!guid) {
      FCatalogueErrors.AddError("Catalogue table DuebelGuid: \"" + text + "\" is no GUID");
      continue;
    }
    if (!FOldGuidToAnchorId.emplace(*guid, query.FieldByName("Duebel_ID").AsInteger()).second)
      twice.insert(*guid);
  }
  // A GUID listed twice could name either anchor: it names none.
  for (const persistence::TGUID& guid : twice) {
    FOldGuidToAnchorId.erase(guid);
    FCatalogueErrors.AddError("Catalogue table DuebelGuid: " + persistence::GuidToString(guid) +
                              " is listed more than once");
  }
}

void TdmAnchor::CheckAnchorIds() {
  // The GUID table's entries stay; the anchors' are those of this load.
  for (std::size_t i = FCatalogueErrors.Count(); i-- > 0;)
    if (FCatalogueErrors[i]->FText.starts_with("Catalogue anchor")) FCatalogueErrors.Delete(i);
  FRefusedAnchors.clear();
  const auto reader = DuebelDBReader();
  const auto all = reader ? reader->AllDuebelList() : nullptr;
  if (all) FRefusedAnchors = RefusedAnchors(*all, FCatalogueErrors);
}

std::shared_ptr<catalogue::TDuebelDBReader> TdmAnchor::DuebelDBReader() const {
  return FSession ? FSession->Reader() : nullptr;
}

std::shared_ptr<catalogue::TDuebelDBReaderACIDecorator> TdmAnchor::DuebelDBReaderACI() const {
  return FSession ? FSession->ReaderACI() : nullptr;
}

TAnchorPosition* TdmAnchor::CurrentPosition() const {
  return FProject ? FProject->CurrentPosition() : nullptr;
}

void TdmAnchor::SetCurrentPosition(TAnchorPosition* aPosition) {
  if (FProject) FProject->SetCurrentPosition(aPosition);
}

void TdmAnchor::SetCurrentLanguage(catalogue::TSprache* aLanguage) {
  FCurrentLanguage = aLanguage;
  FCurrentLanguageID = aLanguage ? aLanguage->LCID() : 0;
}

const catalogue::ILandList* TdmAnchor::Laender() const {
  const auto reader = DuebelDBReader();
  return reader ? reader->Laender().get() : nullptr;
}

std::int32_t TdmAnchor::GenerateUniqueAnchorId(const TCustomDuebel& aDuebel) {
  return catalogue::GenerateUniqueAnchorId(aDuebel);
}

std::int32_t TdmAnchor::ConvertAnchorIdToUniqueAnchorId(std::int32_t aAnchorId) const {
  const auto reader = DuebelDBReader();
  const auto all = reader ? reader->AllDuebelList() : nullptr;
  if (aAnchorId <= 0 || !all) return aAnchorId;
  for (const TCustomDuebel* duebel : all->Items()) {
    if (IsRefused(duebel) || duebel->Gruppe() == nullptr) continue;
    const std::int64_t databaseId =
        -static_cast<std::int64_t>(duebel->ID()) - static_cast<std::int64_t>(duebel->Gruppe()->ID()) * 100000;
    if (databaseId == aAnchorId) return duebel->ID();
  }
  return aAnchorId;
}

std::int32_t TdmAnchor::GetAnchorIdFromOldGuid(const persistence::TGUID& aOldGuid) const {
  const auto found = FOldGuidToAnchorId.find(aOldGuid);
  return found == FOldGuidToAnchorId.end() ? -1 : found->second;
}

bool TdmAnchor::ReLoadDuebelDB() {
  bool loaded = false;
  if (FSession) {
    const TAnchorPosition* position = CurrentPosition();
    const std::int32_t country = position && position->Country() ? position->Country()->ISONumber() : 0;
    loaded = FSession->ReloadAnchors(country);
    CheckAnchorIds();
  }
  UpdateCurrentAnchorLists();
  if (FProject) FProject->QueueNotifyChange(cChangeItemCatalogueReloaded);
  return loaded;
}

void TdmAnchor::UpdateCurrentAnchorLists() {
  FCurrentAnchorList_ACI.reset();
  FCurrentAnchorList_EU.reset();
  const TAnchorPosition* position = CurrentPosition();
  if (!position || !FSession) return;
  UpdateCurrentAnchorListACI(*position);
  UpdateCurrentAnchorListEU(*position);
  if (!FConfigParameters) return;
  // An edition offers only the anchor families it lists; an anchor without family belongs to none.
  const auto& products = FConfigParameters->FDovettaProducts;
  const auto listed = [&products](const TCustomDuebel* aDuebel) {
    const catalogue::TFamilie* family = aDuebel->Familie();
    return family != nullptr && std::find(products.begin(), products.end(), family->ID()) != products.end();
  };
  if (FCurrentAnchorList_ACI) FCurrentAnchorList_ACI = FCurrentAnchorList_ACI->Where(listed);
  if (FCurrentAnchorList_EU) FCurrentAnchorList_EU = FCurrentAnchorList_EU->Where(listed);
}

void TdmAnchor::UpdateCurrentAnchorListACI(const TAnchorPosition& aPosition) {
  const auto all = DuebelDBReaderACI()->GetAllDuebelAmericaList();
  if (!all) return;
  auto list = all->Where([this](const TCustomDuebelAmerica* d) { return !IsRefused(d); });
  if (!FShowSupervisorAnchors) list = list->GetByNotSupervisorOnly()->GetDuebelByNotSupervisor();
  if (all->Generation() != FCopiedLoad) {
    FCopiedLoad = all->Generation();
    for (TUnitSystemCopies& copies : FUnitCopies) copies = {};
  }
  const auto unitSystem = aPosition.FUnitSystem;
  list = AnchorsInUnitSystem(*list, unitSystem, FUnitCopies[unitSystem == catalogue::TUnitSystem::usMetric]);
  const TFilter& filter = aPosition.Filter();
  list = list->GetByDiameterType(filter.FDiameterType);
  auto result = list->Where([](const TCustomDuebelAmerica*) { return false; });
  if (filter.FIsMechanical) result->AddRange(list->GetByIsMechanical(true)->Items());
  // Adhesive anchors are offered as rebar or as threaded rods, never otherwise.
  if (filter.FIsAdhesive) {
    const auto adhesive = list->GetByIsAdhesive(true);
    if (filter.FIsRebar) result->AddRange(adhesive->GetByIsRebar(true)->Items());
    if (filter.FIsThreadedRod) result->AddRange(adhesive->GetByIsThreadedRod(true)->Items());
  }
  FCurrentAnchorList_ACI = result;
}

void TdmAnchor::UpdateCurrentAnchorListEU(const TAnchorPosition& aPosition) {
  auto list = DuebelDBReader()->AllDuebelListEU();
  if (!list) return;
  if (!FShowSupervisorAnchors) list = list->GetDuebelByNotSupervisorOnly();
  list = list->Where([this](const TCustomDuebelEU* d) {
    return !IsRefused(d) && d->Verfahren() == catalogue::TVerfahrenSelect::veTR029;
  });
  using catalogue::TMaterialType;
  catalogue::TMaterialTypeSet materials;
  if (aPosition.Filter().FIsRebar) materials.Include(TMaterialType::matBSt);
  if (aPosition.Filter().FIsThreadedRod)
    for (TMaterialType m :
         {TMaterialType::matFV, TMaterialType::matGV, TMaterialType::matR, TMaterialType::matHCR,
          TMaterialType::matZincDiffusionCoating, TMaterialType::matA2})
      materials.Include(m);
  list = list->GetDuebelByMaterial(materials);
  const bool cracked = aPosition.Material().FIsCracked;
  FCurrentAnchorList_EU = list->Where([cracked](const TCustomDuebelEU* d) {
    return d->PartnerDuebel() == nullptr || d->IsBetonGerissen() == cracked;
  });
}

}  // namespace core
