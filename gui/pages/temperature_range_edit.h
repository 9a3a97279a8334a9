// The read-only drop-down of the material's temperature range: the button shows the material's range,
// its pop-up the table of the ranges the current adhesive anchors offer (short term, long term);
// choosing a row applies it to the material and closes the pop-up. A click on a column header sorts
// the table by that column (TGridSortOrder); each row keeps the range it stands for. Escape and a click
// anywhere outside the open pop-up close it without choosing.
// Threads: the interface thread only.
#pragma once

#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <vector>

#include "gui/logic/temperature_ranges.h"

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
  // Chooses a shown row as a click does.
  void ChooseRow(int aRow);
  void OpenDropDown();
  void CloseDropDown();
  // The range of the list that the shown row aRow stands for; -1 for no row.
  int RangeOfRow(int aRow) const;
  const TGridSortOrder& SortOrder() const { return FSortOrder; }

 signals:
  // aRange is the chosen range's place in the list given to Fill.
  void RowChosen(int aRange);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void HeaderClicked(int aColumn);
  // Shows the rows in the sort order, keeping the focused range focused.
  void ShowRows(int aFocusedRange);

  QTableWidget* FGrid;
  std::vector<std::vector<TSortCell>> FCells;  // by range
  TGridSortOrder FSortOrder;
};

}  // namespace gui
