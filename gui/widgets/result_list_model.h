// The result list: one row per anchor result with name, steel, diameter, hef, utilisation and verdict,
// as our own table model, and the proxy that puts it in utilisation order and applies the header's
// column value filters. The utilisation cell holds the number (percent, -1 no value, -2 not
// applicable); the delegate draws it as a bar.
// Threads: the interface thread only.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/logic/column_filter.h"

namespace gui {

// One anchor result as the list shows it; filled by the window from the session's result.
struct TResultRow {
  std::string FName;
  std::string FSteel;
  std::string FDiameter;
  std::string FHef;  // "-" for an anchor with plausibility errors
  double FUtilisation = -1.0;
  int FVerdictTextId = 0;
  std::int32_t FAnchorId = 0;
  // Why an anchor is not applicable: its result's errors, one a line ("c = 3 in < c,min = 3.75 in");
  // empty for an anchor that was designed.
  std::string FReason;
  // The verdict of a verified anchor that holds only under a condition (a seismic design that ductile
  // steel does not govern), in the current language; when set it stands in place of FVerdictTextId's.
  std::string FVerdictText{};
  // A 318-08 verdict of that kind: the utilisation in percent at 0.4 times the design strengths (D.3.3.6)
  // that the utilisation cell shows beside the design's own (NaN: a proof without a design strength).
  bool FHasConditionUtilisation = false;
  double FConditionUtilisation = 0.0;
};

using TGetText = std::function<std::string(std::int32_t)>;

class TResultListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn : int { rcName, rcSteel, rcDiameter, rcHef, rcUtilisation, rcResults, rcCount };
  static constexpr int cAnchorIdRole = Qt::UserRole + 1;
  // The utilisation cell's FConditionUtilisation; no value for a row without one.
  static constexpr int cConditionUtilisationRole = Qt::UserRole + 2;

  explicit TResultListModel(TGetText aGetText, QObject* aParent = nullptr);

  void SetRows(std::vector<TResultRow> aRows);
  void Clear() { SetRows({}); }
  const std::vector<TResultRow>& Rows() const { return FRows; }
  // The row of the anchor aAnchorId; null when the list has none.
  const TResultRow* RowOfAnchor(std::int32_t aAnchorId) const;
  // Headers and verdicts in the current language (after a language change).
  void RefreshTexts();

  int rowCount(const QModelIndex& aParent = {}) const override;
  int columnCount(const QModelIndex& aParent = {}) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

  // The cell's text as shown and filtered.
  std::string CellText(int aRow, int aColumn) const;

 private:
  TGetText FGetText;
  std::vector<TResultRow> FRows;
};

class TResultSortFilterProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit TResultSortFilterProxy(QObject* aParent = nullptr);

  // The header's value filters; a column in aColumns of the list may be filtered.
  void SetValueFilter(int aColumn, std::set<std::string> aValues);
  void ClearValueFilter(int aColumn);
  void ClearValueFilters();
  const TColumnValueFilter& ValueFilter() const { return FFilter; }
  // The distinct texts of a column over all source rows, for the filter menu.
  std::vector<std::string> ColumnValues(int aColumn) const;

 signals:
  void ValueFilterChanged();

 protected:
  bool lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const override;
  bool filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const override;
  // The source model's cell text as filtered; a proxy over another model names its own.
  virtual std::string SourceCellText(int aSourceRow, int aColumn) const;
  virtual int SourceColumnCount() const { return TResultListModel::rcCount; }

 private:
  TColumnValueFilter FFilter;
};

}  // namespace gui
