// The project the engineer edits: its positions with the current one, the project information, the
// report options, the unsaved-changes flag and the queue that brings each change to the main window.
// The data module of a design session owns the project and is what the project asks for countries,
// language and anchor ids (none for a project on its own). Interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/model/anchor_data_module.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/common_types.h"
#include "core/app/model/notify_change_manager.h"
#include "core/app/model/project_info.h"
#include "core/app/model/report_options.h"
#include "foundation/dovetta_error.h"

namespace core {

// A programming error in the use of the project (a current position that is not one of its positions).
class EAnchorProjectError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

class TAnchorProject {
 public:
  // One new position, which is current; project information and report options; nothing initialised
  // (the owner calls Init or New). Changed false, LastChangedItem -1. aDataModule (not owned, may be
  // null) must outlive the project.
  explicit TAnchorProject(IAnchorDataModule* aDataModule = nullptr);
  TAnchorProject(const TAnchorProject&) = delete;
  TAnchorProject& operator=(const TAnchorProject&) = delete;
  ~TAnchorProject();

  TAnchorPositionList& Positions() { return *FPositions; }
  const TAnchorPositionList& Positions() const { return *FPositions; }
  // The current position: always one of the positions, the first when none was chosen; null only for
  // an empty list.
  TAnchorPosition* CurrentPosition() const;
  // aPosition must be one of the positions (or null, which means the first); EAnchorProjectError else.
  void SetCurrentPosition(TAnchorPosition* aPosition);
  TProjectInfo& ProjectInfo() { return FProjectInfo; }
  const TProjectInfo& ProjectInfo() const { return FProjectInfo; }
  TReport& Report() { return FReport; }
  const TReport& Report() const { return FReport; }

  bool Changed() const { return FChanged; }
  // Stores the flag; true also queues LastChangedItem as a user action.
  void SetChanged(bool aValue);
  std::int32_t LastChangedItem() const { return FLastChangedItem; }
  void SetLastChangedItem(std::int32_t aValue) { FLastChangedItem = aValue; }
  const TNotifyChange& OnChange() const { return FNotifyChangeManager.OnChange(); }
  void SetOnChange(TNotifyChange aValue) { FNotifyChangeManager.SetOnChange(std::move(aValue)); }
  // Called after each delivery loop of the change queue.
  const TNotifyEvent& OnNotifyChangeDone() const { return FOnNotifyChangeDone; }
  void SetOnNotifyChangeDone(TNotifyEvent aValue) { FOnNotifyChangeDone = std::move(aValue); }
  TNotifyChangeManager& NotifyChangeManager() { return FNotifyChangeManager; }

  // Queues a change as a user action, without / with the test whether that number already waits.
  void QueueNotifyChange(std::int32_t aLastChangedItem);
  void QueueNotifyChange_SkipIfAlreadyInQueue(std::int32_t aLastChangedItem);

  // The data module of the project's session; null for a project on its own.
  IAnchorDataModule* DataModule() const { return FDataModule; }
  // Init of the current position, the project information and the report options.
  void Init();
  // A new project of one initialised position that keeps the design method, edition, unit system
  // (metric for TR029) and country of the data module's current position (this project's current
  // position without data module), and the data module's language.
  void New();

  // Replaces positions and project information from a project file; on any status but lpSuccess the
  // project stays as it was and LastLoadError says why. Value errors (a malformed GUID text) are thrown,
  // also leaving the project as it was.
  TLoadProjectStatus LoadFromFile(const std::filesystem::path& aFileName);
  // The same from the bytes of a project file (compressed or plain JSON), read by the caller.
  TLoadProjectStatus LoadFromBytes(const std::string& aBytes);
  // Why the last LoadFromFile did not succeed, in English; empty after a success.
  const std::string& LastLoadError() const { return FLastLoadError; }
  // What the last successful LoadFromFile passed over without refusing the file (keys of the file this
  // version does not know), in English, one sentence each; for the caller to show.
  const std::vector<std::string>& LastLoadWarnings() const { return FLastLoadWarnings; }
  // Writes the project file (persistence::xPersistence::EFileCreateError when it cannot be written).
  void SaveToFile(const std::filesystem::path& aFile) const;

  // Takes loaded positions in place of the current ones (which are freed), with the one at aCurrent
  // current (the first when aCurrent lies outside), and copies the project information. The list must
  // hold a position.
  void ReplaceContent(std::unique_ptr<TAnchorPositionList> aPositions, std::size_t aCurrent,
                      const TProjectInfo& aProjectInfo);

 private:
  IAnchorDataModule* FDataModule;
  TNotifyChangeManager FNotifyChangeManager;
  std::unique_ptr<TAnchorPositionList> FPositions;
  TAnchorPosition* FCurrentPosition = nullptr;  // one of FPositions, or null for the first
  TProjectInfo FProjectInfo;
  TReport FReport;
  bool FChanged = false;
  TNotifyEvent FOnNotifyChangeDone;
  std::int32_t FLastChangedItem = -1;
  std::string FLastLoadError;
  std::vector<std::string> FLastLoadWarnings;
};

}  // namespace core
