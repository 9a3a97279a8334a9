// The progress window of a calculation run: a small white window on top of the main window with the
// status text and a bar. Shown without modality when a run starts (the main window stays usable) and
// closed when the last run ends.
// Threads: the interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>

namespace gui {

class TfrmProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmProgress(QWidget* aParent = nullptr);

  void SetLabelCaption(const QString& aText) { FStatus->setText(aText); }
  QString LabelCaption() const { return FStatus->text(); }
  void SetProgressMin(double aValue);
  void SetProgressMax(double aValue);
  void SetProgressCurrent(double aValue);
  double ProgressMin() const { return FBar->minimum(); }
  double ProgressMax() const { return FBar->maximum(); }
  double ProgressCurrent() const { return FBar->value(); }
  // A bar that runs without a known end.
  void SetProgressMarquee(bool aMarquee);
  bool ProgressMarquee() const { return FMarquee; }

  QProgressBar* Bar() const { return FBar; }

 private:
  QLabel* FStatus;
  QProgressBar* FBar;
  bool FMarquee = false;
  int FMaximum = 100;
};

}  // namespace gui
