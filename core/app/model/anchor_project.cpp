/*
 * Holds a project's positions, its current position and its change notifications, and passes
 * loading and saving to TAnchorFileIOUtils. The project owns the position list, and
 * FCurrentPosition merely points into it, so code that replaces or clears the list must also reset
 * that pointer. New and ReplaceContent both do this and leave at least one position behind. Each
 * position needs the project's data module, since its parts look up their units and design method
 * through it.
 */
#include "core/app/model/anchor_project.h"

#include "catalogue/land.h"
#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_data_module.h"

namespace core {

TAnchorProject::TAnchorProject(IAnchorDataModule* aDataModule)
    : FDataModule(aDataModule), FPositions(std::make_unique<TAnchorPositionList>()) {
  // Must come before AddPosition, which hands the list's data module to each position it makes.
  FPositions->SetDataModule(aDataModule);
  FNotifyChangeManager.SetOnDone([this] {
    // The handler is looked up at each call, so it may be set or replaced after construction.
    if (FOnNotifyChangeDone) FOnNotifyChangeDone();
  });
  FCurrentPosition = FPositions->AddPosition();
}

TAnchorProject::~TAnchorProject() = default;

// The stored position counts only while it is still in the list: Positions() lets a caller delete it.
TAnchorPosition* TAnchorProject::CurrentPosition() const {
  if (FCurrentPosition && FPositions->IndexOf(FCurrentPosition) >= 0) return FCurrentPosition;
  return FPositions->IsEmpty() ? nullptr : FPositions->Items(0);
}

void TAnchorProject::SetCurrentPosition(TAnchorPosition* aPosition) {
  // Null is accepted; CurrentPosition then falls back to the first position.
  if (aPosition && FPositions->IndexOf(aPosition) < 0)
    throw EAnchorProjectError("TAnchorProject.SetCurrentPosition: the position is not one of the project's");
  FCurrentPosition = aPosition;
}

void TAnchorProject::SetChanged(bool aValue) {
  FChanged = aValue;
  // Clearing the flag sends no notification.
  if (aValue) FNotifyChangeManager.QueueNotifyChange(FLastChangedItem, true, false);
}

void TAnchorProject::QueueNotifyChange(std::int32_t aLastChangedItem) {
  FNotifyChangeManager.QueueNotifyChange(aLastChangedItem, true, false);
}

void TAnchorProject::QueueNotifyChange_SkipIfAlreadyInQueue(std::int32_t aLastChangedItem) {
  FNotifyChangeManager.QueueNotifyChange(aLastChangedItem, true, true);
}

void TAnchorProject::Init() {
  // Only the current position is reset; the others keep their data.
  if (TAnchorPosition* position = CurrentPosition()) position->Init();
  FProjectInfo.Init();
  FReport.Init();
}

void TAnchorProject::New() {
  IAnchorDataModule* dataModule = FDataModule;
  const TAnchorPosition* source = dataModule ? dataModule->CurrentPosition() : nullptr;
  if (!source) source = CurrentPosition();
  // Read before the positions go: the source may be one of them.
  const auto designMethod = source ? source->FDesignMethod : catalogue::TVerfahrenSelect::veAll;
  const auto edition = source ? source->FDesignMethodACI318 : TDesignMethodACI318Type::dmACI318_None;
  const auto unitSystem = source ? source->FUnitSystem : catalogue::TUnitSystem::usImperial;
  // 0 makes SetCountry skip the lookup and use the stored country or the catalogue's first.
  const std::int32_t countryID = source && source->FCountry ? source->FCountry->ISONumber() : 0;
  catalogue::TSprache* language = dataModule ? dataModule->CurrentLanguage() : nullptr;

  // Dropped before Clear deletes the position it points to.
  FCurrentPosition = nullptr;
  FPositions->Clear();
  TAnchorPosition* position = FPositions->AddPosition();
  FCurrentPosition = position;
  if (dataModule) dataModule->SetCurrentLanguage(language);
  // Method, edition and units are set before Init, because the defaults of the parts can depend on
  // them and Init does not change them.
  position->FDesignMethod = designMethod;
  position->FDesignMethodACI318 = edition;
  // This method is always started in metric units, even when the source position was imperial.
  const auto unit =
      designMethod == catalogue::TVerfahrenSelect::veTR029 ? catalogue::TUnitSystem::usMetric : unitSystem;
  position->SetUnitSystem(unit, true);
  Init();
  // Init reset the filter's diameters.
  position->SetUnitSystem(unit, true);
  position->SetCountry(countryID, dataModule);
}

TLoadProjectStatus TAnchorProject::LoadFromFile(const std::filesystem::path& aFileName) {
  FLastLoadError.clear();  // a load that throws leaves no reason of an earlier one behind
  FLastLoadWarnings.clear();
  TAnchorFileIOUtils utils(*this);
  const TLoadProjectStatus status = utils.LoadFromFile(aFileName);
  FLastLoadError = utils.LastError();
  FLastLoadWarnings = utils.Warnings();
  return status;
}

TLoadProjectStatus TAnchorProject::LoadFromBytes(const std::string& aBytes) {
  FLastLoadError.clear();
  FLastLoadWarnings.clear();
  TAnchorFileIOUtils utils(*this);
  // The file reader takes a container from a stream, compressed or not, as it takes a file.
  const TLoadProjectStatus status = utils.LoadFromJSON(aBytes);
  FLastLoadError = utils.LastError();
  FLastLoadWarnings = utils.Warnings();
  return status;
}

void TAnchorProject::SaveToFile(const std::filesystem::path& aFile) const {
  // The cast is needed because TAnchorFileIOUtils takes a non-const project, which it also uses
  // for loading.
  TAnchorFileIOUtils(const_cast<TAnchorProject&>(*this)).SaveToFile(aFile);
}

void TAnchorProject::ReplaceContent(std::unique_ptr<TAnchorPositionList> aPositions, std::size_t aCurrent,
                                    const TProjectInfo& aProjectInfo) {
  // Checked before anything changes, so a refused list leaves the project as it was.
  if (!aPositions || aPositions->IsEmpty())
    throw EAnchorProjectError("TAnchorProject.ReplaceContent: a project needs a position");
  // Destroys the former positions; pointers to them held elsewhere become invalid.
  FPositions = std::move(aPositions);
  FPositions->SetDataModule(FDataModule);
  // The list's own data module reaches only positions added later, so those already in it are set
  // one by one.
  for (const auto& position : *FPositions) position->SetDataModule(FDataModule);
  // An index past the end selects the first position: with three positions, 3 gives position 0.
  FCurrentPosition = FPositions->Items(aCurrent < FPositions->Count() ? aCurrent : 0);
  FProjectInfo.Assign(&aProjectInfo);
}

}  // namespace core
