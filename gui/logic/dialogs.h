// The message boxes and file dialogs of the main window, behind an interface: the window uses the Qt
// implementation (gui/widgets/qt_dialogs.h), tests a fake that answers as told.
// Threads: the interface thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gui {

enum class TAskResult { arYes, arNo, arCancel };

struct TFileDialogSpec {
  std::string FTitle;
  std::string FFilter;         // Qt form: "Dovetta project (*.qorvat);;All files (*)"
  std::string FDefaultSuffix;  // without the dot
  std::filesystem::path FInitialFolder;
  std::string FFileName;  // proposed name, may be empty
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // A confirmation with Yes, No and Cancel; closing the box answers Cancel.
  virtual TAskResult AskYesNoCancel(const std::string& aText) = 0;
  virtual void ShowError(const std::string& aText) = 0;
  // What the user should know although nothing failed (what a file could not give).
  virtual void ShowWarning(const std::string& aText) = 0;
  // A notice after a command that succeeded.
  virtual void ShowInformation(const std::string& aText) = 0;
  // The chosen file, std::nullopt when cancelled.
  virtual std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec& aSpec) = 0;
  virtual std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec& aSpec) = 0;
};

}  // namespace gui
