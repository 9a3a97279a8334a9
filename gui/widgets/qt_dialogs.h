// The message boxes, file dialogs and print dialog of the main window on Qt. The button texts and box
// captions come from the language library by the dialog text ids, so they follow a language change.
// Tests use a fake IWindowDialogs instead.
// Threads: the interface thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/logic/dialogs.h"
#include "gui/widgets/result_list_model.h"

class QPrinter;

namespace gui {

// The window's dialogs: IDialogs plus the print dialog of the report.
class IWindowDialogs : public IDialogs {
 public:
  // True when the user confirmed printing on aPrinter.
  virtual bool AskPrint(QPrinter& aPrinter) = 0;
  // Hands a file the program wrote to the desktop's program for its kind; true when one took it.
  virtual bool OpenWithDesktop(const std::filesystem::path& aFile);
};

class TQtDialogs : public IWindowDialogs {
 public:
  TQtDialogs(QWidget* aParent, TGetText aGetText);

  TAskResult AskYesNoCancel(const std::string& aText) override;
  void ShowError(const std::string& aText) override;
  void ShowWarning(const std::string& aText) override;
  void ShowInformation(const std::string& aText) override;
  std::optional<std::filesystem::path> AskOpenFileName(const TFileDialogSpec& aSpec) override;
  std::optional<std::filesystem::path> AskSaveFileName(const TFileDialogSpec& aSpec) override;
  bool AskPrint(QPrinter& aPrinter) override;

 private:
  QString Text(std::int32_t aId) const;
  // A box with one OK button; aIcon is a QMessageBox::Icon.
  void ShowBox(int aIcon, std::int32_t aCaption, const std::string& aText);

  QPointer<QWidget> FParent;
  TGetText FGetText;
};

}  // namespace gui
