#include "gui/logic/project_commands.h"

#include <system_error>

#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"

namespace gui {

std::optional<std::filesystem::path> CommandLineProject(std::span<const std::string> aArguments) {
  if (aArguments.empty() || aArguments.front().empty() || core::HasAliasSwitch(aArguments.first(1)))
    return std::nullopt;
  const std::filesystem::path given(aArguments.front());
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(given, error);
  return error ? given : absolute;
}

TProjectCommands::TProjectCommands(IProjectDocument& aDocument, IDialogs& aDialogs, TGetText aGetText,
                                   std::string aAppTitle)
    : FDocument(aDocument),
      FDialogs(aDialogs),
      FGetText(std::move(aGetText)),
      FAppTitle(std::move(aAppTitle)) {
  InitFileDialogs();
}

std::string TProjectCommands::Text(std::int32_t aId) const {
  return FGetText ? FGetText(aId) : std::string("?");
}

void TProjectCommands::InitFileDialogs() {
  const std::string allFiles = ";;" + Text(cTextAllFiles) + " (*)";
  // A project saved under a ".json" name (plain JSON) is a project file too: Open offers it beside the
  // compressed form; Save proposes the program's own extension.
  FOpenDialog.FFilter = FAppTitle + " (*." + cProjectExtension + " *.json)" + allFiles;
  FSaveDialog.FFilter = FAppTitle + " (*." + cProjectExtension + ")" + allFiles;
  for (auto* spec : {&FOpenDialog, &FSaveDialog}) spec->FDefaultSuffix = cProjectExtension;
}

std::string TProjectCommands::DisplayName() const {
  const auto path = FDocument.FilePath();
  return path.empty() ? Text(cTextNewProject) : path.filename().string();
}

std::string TProjectCommands::Caption() const {
  return FAppTitle + " - " + DisplayName() + (FDocument.IsChanged() ? "*" : "");
}

bool TProjectCommands::AskSaveChanges() {
  if (!FDocument.IsChanged()) return true;
  // A language text without its %s still asks, naming the project after it.
  const std::string question = foundation::FormatOrAppend(Text(cTextAskSaveChanges), {DisplayName()});
  switch (FDialogs.AskYesNoCancel(question)) {
    case TAskResult::arYes:
      return SaveProject(false);
    case TAskResult::arNo:
      return true;
    case TAskResult::arCancel:
      return false;
  }
  return false;
}

void TProjectCommands::ShowFileError(std::int32_t aId, const std::filesystem::path& aPath) {
  const std::string reason = FDocument.LastFileError();
  FDialogs.ShowError(Text(aId) + "\n" + aPath.string() + (reason.empty() ? std::string() : "\n" + reason));
}

bool TProjectCommands::SaveProject(bool aAsNew) {
  const auto known = FDocument.FilePath();
  if (!known.empty() && !aAsNew) {
    if (FDocument.SaveTo(known)) return true;
    ShowFileError(cTextProjectSaveError, known);
    return false;
  }
  const auto chosen = FDialogs.AskSaveFileName(FSaveDialog);
  if (!chosen) return false;
  if (!FDocument.SaveTo(*chosen)) {
    ShowFileError(cTextProjectSaveError, *chosen);
    return false;
  }
  FSaveDialog.FInitialFolder = chosen->parent_path();
  FSaveDialog.FFileName = chosen->stem().string();
  return true;
}

bool TProjectCommands::NewProject() {
  if (!AskSaveChanges()) return false;
  if (FOnReplacing) FOnReplacing();
  FDocument.NewProject();
  return true;
}

bool TProjectCommands::OpenProject() {
  if (!AskSaveChanges()) return false;
  const auto chosen = FDialogs.AskOpenFileName(FOpenDialog);
  if (!chosen || !LoadProject(*chosen)) return false;
  FOpenDialog.FInitialFolder = chosen->parent_path();
  FOpenDialog.FFileName.clear();
  return true;
}

bool TProjectCommands::LoadProject(const std::filesystem::path& aPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(aPath, error)) {
    // An engineer whose file was moved must not take the project shown for theirs.
    const bool exists = std::filesystem::exists(aPath, error);
    const bool folder = exists && std::filesystem::is_directory(aPath, error);
    FDialogs.ShowError(Text(cTextProjectLoadError) + "\n" + aPath.string() + "\n" +
                       Text(!exists  ? cTextNoSuchFile
                            : folder ? cTextIsAFolder
                                     : cTextNoOrdinaryFile));
    return false;
  }
  if (FOnReplacing) FOnReplacing();
  if (FDocument.LoadFrom(aPath)) {
    // Save As proposes the file's own folder and name, and Open starts in that folder, whether the file
    // came through the dialog or the command line, as the PDF export does.
    FSaveDialog.FInitialFolder = aPath.parent_path();
    FSaveDialog.FFileName = aPath.stem().string();
    FOpenDialog.FInitialFolder = aPath.parent_path();
    // The engineer must know what the file held that the project shown does not.
    if (const auto warnings = FDocument.LastLoadWarnings(); !warnings.empty()) {
      std::string text = Text(cTextPartNotRead) + "\n" + aPath.string();
      for (const std::string& warning : warnings) text += "\n" + warning;
      FDialogs.ShowWarning(text);
    }
    return true;
  }
  // The project open before stays, with its edits and its file: a refused file costs the user nothing.
  ShowFileError(cTextProjectLoadError, aPath);
  return false;
}

}  // namespace gui
