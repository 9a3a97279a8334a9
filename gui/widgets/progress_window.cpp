#include "gui/widgets/progress_window.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace gui {

namespace {

// A progress bar counts in whole steps; values out of int's range (or NaN) are pinned.
int ToSteps(double aValue) {
  if (std::isnan(aValue)) return 0;
  return static_cast<int>(std::clamp(std::round(aValue), -2.0e9, 2.0e9));
}

}  // namespace

TfrmProgress::TfrmProgress(QWidget* aParent)
    : QDialog(aParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
  setModal(false);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  FStatus = new QLabel(this);
  column->addWidget(FStatus);
  FBar = new QProgressBar(this);
  FBar->setRange(0, FMaximum);
  FBar->setTextVisible(false);
  column->addWidget(FBar);
  setMinimumWidth(320);
}

void TfrmProgress::SetProgressMin(double aValue) {
  FBar->setMinimum(ToSteps(aValue));
}

void TfrmProgress::SetProgressMax(double aValue) {
  FMaximum = ToSteps(aValue);
  if (!FMarquee) FBar->setMaximum(FMaximum);
}

void TfrmProgress::SetProgressCurrent(double aValue) {
  FBar->setValue(ToSteps(aValue));
}

void TfrmProgress::SetProgressMarquee(bool aMarquee) {
  FMarquee = aMarquee;
  // Qt shows a busy bar for the range 0..0.
  FBar->setMaximum(aMarquee ? FBar->minimum() : FMaximum);
}

}  // namespace gui
