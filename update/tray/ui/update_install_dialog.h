// The modal question before an installation: updates can be installed, install them now? Yes answers
// the question. The dialog is wide enough to show its title whole.
// Threads: the interface thread only.
#pragma once

#include <QDialog>

#include "update/tray/tray_texts.h"

class QLabel;
class QPushButton;

namespace update {

class TUpdateInstallDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TUpdateInstallDialog(const TTextLookup& aTexts, QWidget* aParent = nullptr);
  QLabel* CaptionLabel() const { return lblCaption; }
  QLabel* TextLabel() const { return lblText; }
  QPushButton* YesButton() const { return btnYes; }
  QPushButton* NoButton() const { return btnNo; }
  // The width a window needs to show aTitle whole: the title in a bold face and the frame's buttons.
  static int TitleWidth(const QString& aTitle);

 private:
  QLabel* lblCaption = nullptr;
  QLabel* lblText = nullptr;
  QPushButton* btnYes = nullptr;
  QPushButton* btnNo = nullptr;
};

}  // namespace update
