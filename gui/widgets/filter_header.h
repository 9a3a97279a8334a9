// A table header with a value filter button in each filterable column: a click on the button opens a
// menu of the column's distinct values (checkable, with "all" on top) and narrows the proxy's rows; a
// click elsewhere on the section sorts as usual. A filtered column's button is drawn filled.
// Threads: the interface thread only.
#pragma once

#include <QHeaderView>
#include <QSet>

namespace gui {

class TResultSortFilterProxy;

class TFilterHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  TFilterHeaderView(TResultSortFilterProxy* aProxy, QWidget* aParent = nullptr);

  void SetFilterableColumns(QSet<int> aColumns) { FFilterable = std::move(aColumns); }
  bool IsFilterable(int aColumn) const { return FFilterable.contains(aColumn); }
  // The button's rectangle in the header's coordinates.
  QRect FilterButtonRect(int aLogicalIndex) const;
  // The menu of aColumn's values (the caller shows it); "all" clears the filter.
  QMenu* BuildFilterMenu(int aColumn, QWidget* aParent);
  void SetAllText(const QString& aText) { FAllText = aText; }

 signals:
  void FilterRequested(int aColumn);

 protected:
  void paintSection(QPainter* aPainter, const QRect& aRect, int aLogicalIndex) const override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  // Room for the filter button beside the caption.
  QSize sectionSizeFromContents(int aLogicalIndex) const override;

 private:
  TResultSortFilterProxy* FProxy;
  QSet<int> FFilterable;
  QString FAllText = QStringLiteral("(All)");
};

}  // namespace gui
