// The project commands of the main window (new, open, save, save as, close) and the rule that ties
// them: a project with unsaved edits is never closed or replaced without asking. The project is
// reached through IProjectDocument and the user through IDialogs, so every path is tested headless.
// Threads: the interface thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/logic/dialogs.h"

namespace gui {

inline constexpr const char* cProjectExtension = "qorvat";
inline constexpr std::int32_t cTextAskSaveChanges = 20000003;  // "... save the changes to the file %s?"
inline constexpr std::int32_t cTextProjectLoadError = 20000648;
inline constexpr std::int32_t cTextProjectSaveError = 20012330;  // "The project could not be saved."
inline constexpr std::int32_t cTextNewProject = 20000095;
inline constexpr std::int32_t cTextAllFiles = 20000630;
inline constexpr std::int32_t cTextNoSuchFile = 20012380;
inline constexpr std::int32_t cTextIsAFolder = 20012381;
inline constexpr std::int32_t cTextNoOrdinaryFile = 20012382;
inline constexpr std::int32_t cTextPartNotRead = 20012402;  // "Part of the project file was not read:"

// The project as the commands use it; the design session implements it.
class IProjectDocument {
 public:
  virtual ~IProjectDocument() = default;
  virtual bool IsChanged() const = 0;
  // The project file, empty for a project never saved.
  virtual std::filesystem::path FilePath() const = 0;
  // Writes the project to aPath (atomically) and makes it the project's file; clears the changed
  // flag. False when the file could not be written; the project is then unchanged.
  virtual bool SaveTo(const std::filesystem::path& aPath) = 0;
  // Replaces the project by a new empty one.
  virtual void NewProject() = 0;
  // Replaces the project by the file's; false (project untouched) when it does not load.
  virtual bool LoadFrom(const std::filesystem::path& aPath) = 0;
  // Why the last SaveTo or LoadFrom that answered false failed, in the program's language; empty when
  // unknown.
  virtual std::string LastFileError() const { return {}; }
  // What the last LoadFrom that answered true could not read (keys this version does not know, project
  // information of the wrong kind), one sentence each; empty when the file gave everything.
  virtual std::vector<std::string> LastLoadWarnings() const { return {}; }
};

// The project the program's first parameter names (made absolute), whatever it names: the window
// opens it or says why it cannot. None without parameters or when the first is the alias switch.
std::optional<std::filesystem::path> CommandLineProject(std::span<const std::string> aArguments);

class TProjectCommands {
 public:
  using TGetText = std::function<std::string(std::int32_t)>;
  TProjectCommands(IProjectDocument& aDocument, IDialogs& aDialogs, TGetText aGetText, std::string aAppTitle);

  // The file name of the project, or the text of a new project.
  std::string DisplayName() const;
  // "title - name", with "*" while there are unsaved edits.
  std::string Caption() const;

  // True when the caller may go on replacing or closing the project: nothing unsaved, or the user
  // saved (and the save succeeded) or chose not to save. Cancel, or a failed save, answers false.
  bool AskSaveChanges();
  // Save to the known file, or through the save dialog when there is none or aAsNew.
  bool SaveProject(bool aAsNew);
  bool NewProject();
  // Asks for a file (after AskSaveChanges) and loads it.
  bool OpenProject();
  // Loads aPath. A path that names no file (moved, deleted, a folder) answers false, changes nothing and
  // says so; a file that does not load leaves the open project as it was (edits, file name) and says
  // which file was refused and why. A file that loads but could not give everything is said so once,
  // naming each key that was not read.
  bool LoadProject(const std::filesystem::path& aPath);
  bool CanClose() { return AskSaveChanges(); }
  // Called just before the project is replaced by a new one or a file is read over it (the file may
  // still be refused): what the window shows of the open project's results must go then.
  void SetOnReplacing(std::function<void()> aHandler) { FOnReplacing = std::move(aHandler); }

  TFileDialogSpec& OpenDialog() { return FOpenDialog; }
  TFileDialogSpec& SaveDialog() { return FSaveDialog; }

 private:
  std::string Text(std::int32_t aId) const;
  void InitFileDialogs();
  // The message of a failed load or save: the text aId, the file and the reason the document gives.
  void ShowFileError(std::int32_t aId, const std::filesystem::path& aPath);

  IProjectDocument& FDocument;
  IDialogs& FDialogs;
  TGetText FGetText;
  std::string FAppTitle;
  TFileDialogSpec FOpenDialog;
  TFileDialogSpec FSaveDialog;
  std::function<void()> FOnReplacing;
};

}  // namespace gui
