// What the program tests share: the one QApplication, the maker's classes registered as main() does,
// and dialogs that answer from fields and keep what was asked, so a test steers and reads every dialog.
#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QPrinter>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app/session/class_registry.h"
#include "gui/pages/material_editors.h"
#include "gui/widgets/interface_font.h"
#include "gui/widgets/qt_dialogs.h"
#include "test_support/temp_dir.h"

namespace gui::testing_support {

// Where a test leaves a picture to be looked at (aName may hold a sub-folder): the build folder, whatever
// folder the test program runs in.
inline QString PicturePath(const std::string& aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "dovetta_app_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // The window is measured in the font the program itself chooses.
  UseInterfaceFont();
}

inline QApplication& ProgramApplication() {
  EnsureApplication();
  return *static_cast<QApplication*>(QApplication::instance());
}

// The settings of a first start: an empty configuration folder of the test's own, for the user's
// settings and (below it) the system's.
class TFreshSettings {
 public:
  TFreshSettings() {
    setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (FFolder.Path() / "system").c_str(), 1);
  }
  const test_support::TempDir& Folder() const { return FFolder; }

 private:
  test_support::TempDir FFolder;
};

// "Save the changes?" is answered FAnswer; Open answers FFile; Save answers FSaveFile, else FFile;
// Print prints into the PDF FPrintFile, or is cancelled without one; a file handed to the desktop
// opens when FDesktopOpens. Questions, save dialogs, errors and opened files are kept in order.
class TRecordingDialogs : public IWindowDialogs {
 public:
  TAskResult AskYesNoCancel(const std::string& aText) override {
    FAsked.push_back(aText);
    return FAnswer;
  }
  void ShowError(const std::string& aText) override { FErrors.push_back(aText); }
  void ShowWarning(const std::string& aText) override { FWarnings.push_back(aText); }
  void ShowInformation(const std::string& aText) override { FInformation.push_back(aText); }
  std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec&) override { return FFile; }
  std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec& aSpec) override {
    FSaveSpecs.push_back(aSpec);
    return FSaveFile ? FSaveFile : FFile;
  }
  bool OpenWithDesktop(const std::filesystem::path& aFile) override {
    FOpened.push_back(aFile);
    return FDesktopOpens;
  }
  bool AskPrint(QPrinter& aPrinter) override {
    if (FPrintFile.empty()) return false;
    aPrinter.setOutputFormat(QPrinter::PdfFormat);
    aPrinter.setOutputFileName(QString::fromStdString(FPrintFile.string()));
    return true;
  }

  TAskResult FAnswer = TAskResult::arNo;
  std::optional<std::filesystem::path> FFile;
  std::optional<std::filesystem::path> FSaveFile;
  std::filesystem::path FPrintFile;
  std::vector<std::string> FAsked;
  std::vector<TFileDialogSpec> FSaveSpecs;
  std::vector<std::string> FErrors;
  std::vector<std::string> FWarnings;
  std::vector<std::string> FInformation;
  // Files handed to the desktop, and whether it had a program for them.
  std::vector<std::filesystem::path> FOpened;
  bool FDesktopOpens = true;
};

// main() registers the maker's classes before it builds anything.
struct TMakerClasses {
  TMakerClasses() { RegisterMaterialEditors(); }
  ~TMakerClasses() { core::TClassRegistry::Unregister<TMaterialEditors>(); }
};

}  // namespace gui::testing_support
