/*
 * Shows modal Qt boxes and dialogs that block until the user answers, and converts the answers to
 * the program's own or standard types. Captions and button texts are looked up by id through
 * FGetText while a box is built, so a language change shows in the next box opened. The three
 * one-button boxes share ShowBox, and the two file dialogs share Filter and Start. A cancelled
 * file dialog comes back as an empty optional.
 */
#include "gui/widgets/qt_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QUrl>

#include "core/app/texts/dialog_texts.h"

namespace gui {

namespace {

// The language library's text id of a standard box's caption or button.
constexpr std::int32_t TextId(core::TDialogText aText) {
  return core::cDialogTextIds[static_cast<std::size_t>(aText)];
}
// Computed at compile time, so an index past the end of the id table stops the build.
constexpr std::int32_t cTextErrorCaption = TextId(core::TDialogText::dtErrorCaption);
constexpr std::int32_t cTextWarningCaption = TextId(core::TDialogText::dtWarningCaption);
constexpr std::int32_t cTextInformationCaption = TextId(core::TDialogText::dtInformationCaption);
constexpr std::int32_t cTextConfirmCaption = TextId(core::TDialogText::dtConfirmationCaption);
constexpr std::int32_t cTextYes = TextId(core::TDialogText::dtYes);
constexpr std::int32_t cTextNo = TextId(core::TDialogText::dtNo);
constexpr std::int32_t cTextOK = TextId(core::TDialogText::dtOK);
constexpr std::int32_t cTextCancel = TextId(core::TDialogText::dtCancel);

QString ToQ(const std::string& aText) {
  return QString::fromStdString(aText);
}

QString Filter(const TFileDialogSpec& aSpec) {
  return ToQ(aSpec.FFilter);
}

QString Start(const TFileDialogSpec& aSpec) {
  // Appending an empty name would leave a trailing separator on the folder, hence the case split.
  // An absolute FFileName replaces the folder altogether, as the path operator defines it.
  const auto start = aSpec.FFileName.empty() ? aSpec.FInitialFolder : aSpec.FInitialFolder / aSpec.FFileName;
  return QString::fromStdString(start.string());
}

}  // namespace

// FParent is a guarded pointer that turns null when the widget is destroyed; dialogs opened after
// that have no parent.
TQtDialogs::TQtDialogs(QWidget* aParent, TGetText aGetText)
    : FParent(aParent), FGetText(std::move(aGetText)) {}

QString TQtDialogs::Text(std::int32_t aId) const {
  // Without a text source the captions are empty, but the box still opens.
  return ToQ(FGetText ? FGetText(aId) : std::string());
}

TAskResult TQtDialogs::AskYesNoCancel(const std::string& aText) {
  QMessageBox box(QMessageBox::Question, Text(cTextConfirmCaption), ToQ(aText),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, FParent);
  box.button(QMessageBox::Yes)->setText(Text(cTextYes));
  box.button(QMessageBox::No)->setText(Text(cTextNo));
  box.button(QMessageBox::Cancel)->setText(Text(cTextCancel));
  // Esc and the window's close button count as Cancel, so leaving the question unanswered never
  // reads as No.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TAskResult::arYes;
    case QMessageBox::No:
      return TAskResult::arNo;
    default:
      return TAskResult::arCancel;
  }
}

void TQtDialogs::ShowBox(int aIcon, std::int32_t aCaption, const std::string& aText) {
  QMessageBox box(static_cast<QMessageBox::Icon>(aIcon), Text(aCaption), ToQ(aText), QMessageBox::Ok,
                  FParent);
  box.button(QMessageBox::Ok)->setText(Text(cTextOK));
  box.exec();
}

void TQtDialogs::ShowError(const std::string& aText) {
  ShowBox(QMessageBox::Critical, cTextErrorCaption, aText);
}

void TQtDialogs::ShowWarning(const std::string& aText) {
  ShowBox(QMessageBox::Warning, cTextWarningCaption, aText);
}

void TQtDialogs::ShowInformation(const std::string& aText) {
  ShowBox(QMessageBox::Information, cTextInformationCaption, aText);
}

std::optional<std::filesystem::path> TQtDialogs::AskOpenFileName(const TFileDialogSpec& aSpec) {
  const QString chosen =
      QFileDialog::getOpenFileName(FParent, ToQ(aSpec.FTitle), Start(aSpec), Filter(aSpec));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> TQtDialogs::AskSaveFileName(const TFileDialogSpec& aSpec) {
  QFileDialog dialog(FParent, ToQ(aSpec.FTitle), Start(aSpec), Filter(aSpec));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt adds this to a name typed without an extension.
  dialog.setDefaultSuffix(ToQ(aSpec.FDefaultSuffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

bool IWindowDialogs::OpenWithDesktop(const std::filesystem::path& aFile) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(aFile.string())));
}

bool TQtDialogs::AskPrint(QPrinter& aPrinter) {
  // The dialog writes the user's choices into aPrinter, so the caller prints with the same object
  // afterwards.
  QPrintDialog dialog(&aPrinter, FParent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace gui
