#include "update/tray/ui/update_install_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace update {

TUpdateInstallDialog::TUpdateInstallDialog(const TTextLookup& aTexts, QWidget* aParent) : QDialog(aParent) {
  setObjectName("TUpdateInstallDialog");
  const auto text = [&](int aID) { return QString::fromStdString(aTexts(aID)); };
  setWindowTitle(QString::fromStdString(ProductTitle(aTexts)));
  auto* layout = new QVBoxLayout(this);
  lblCaption = new QLabel(text(tray_text::UpdatesAvailableCaption), this);
  QFont bold = lblCaption->font();
  bold.setBold(true);
  lblCaption->setFont(bold);
  lblText = new QLabel(text(tray_text::Installable) + "\n\n" + text(tray_text::InstallQuestion), this);
  lblText->setWordWrap(true);
  layout->addWidget(lblCaption);
  layout->addWidget(lblText);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  btnYes = new QPushButton(text(tray_text::Yes), this);
  btnYes->setDefault(true);
  btnNo = new QPushButton(text(tray_text::No), this);
  buttons->addWidget(btnYes);
  buttons->addWidget(btnNo);
  layout->addLayout(buttons);
  connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
  // A window manager cuts a title wider than its window ("Merovan in… Actualizar"): the dialog is
  // as wide as its title in a bold face, with room for the frame's buttons beside it.
  setMinimumWidth(std::max(minimumSizeHint().width(), TitleWidth(windowTitle())));
}

int TUpdateInstallDialog::TitleWidth(const QString& aTitle) {
  QFont font = QApplication::font();
  font.setBold(true);
  const int buttons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(font).horizontalAdvance(aTitle) + buttons;
}

}  // namespace update
