// The read-only drop-down of the material's temperature range: the button shows the material's range,
// its pop-up the table of the ranges the current adhesive anchors offer (short term, long term);
// choosing a row applies it to the material and closes the pop-up.
// Threads: the interface thread only.
#pragma once

#include <QTableWidget>
#include <QToolButton>
#include <functional>

#include "gui/temperature_ranges.h"

namespace gui {

class TTemperatureRangeEdit : public QToolButton {
  Q_OBJECT
 public:
  explicit TTemperatureRangeEdit(QWidget* aParent = nullptr);
  // The rows of aList (which must outlive the rows) with the two column captions; aFocusedRow is
  // marked without applying it.
  void Fill(const TTemperatureRangeList& aList, const QString& aShortCaption, const QString& aLongCaption,
            std::optional<std::size_t> aFocusedRow);
  QTableWidget* Grid() const { return FGrid; }
  // Chooses a row as a click does.
  void ChooseRow(int aRow);
  void OpenDropDown();

 signals:
  void RowChosen(int aRow);

 private:
  QTableWidget* FGrid;
};

}  // namespace gui
