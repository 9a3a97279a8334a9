/*
 * Feeds the result table: the model stores the rows and answers for cells by role, and the proxy
 * sorts and filters them without changing the stored order. SetRows replaces all rows at once;
 * data then takes the display texts from CellText, except the utilisation, which it gives as a
 * number. The proxy filters on CellText too, so the filter menu's values match the texts shown.
 * Texts found by id are fetched at each read, so RefreshTexts only has to announce the change.
 */
#include "gui/widgets/result_list_model.h"

#include <QBrush>
#include <QColor>

#include "catalogue/duebel_db_utils.h"
#include "gui/logic/result_order.h"

namespace gui {

namespace {

constexpr std::int32_t cTextName = 20000094;
constexpr std::int32_t cTextSteel = 20000179;
constexpr std::int32_t cTextDiameter = 20000177;
constexpr std::int32_t cTextUtilisation = 20000006;
constexpr std::int32_t cTextResults = 20000178;

QString ToQ(const std::string& aText) {
  return QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size()));
}

}  // namespace

TResultListModel::TResultListModel(TGetText aGetText, QObject* aParent)
    : QAbstractTableModel(aParent), FGetText(std::move(aGetText)) {}

void TResultListModel::SetRows(std::vector<TResultRow> aRows) {
  beginResetModel();
  // The swap must lie between begin and end of the reset, so that views drop their old indexes.
  // Pointers from RowOfAnchor end here too.
  FRows = std::move(aRows);
  endResetModel();
}

void TResultListModel::RefreshTexts() {
  emit headerDataChanged(Qt::Horizontal, 0, rcCount - 1);
  // Of the cells, only the verdict gets its text by id. Without rows the bottom index would have
  // row -1 and be invalid, hence the check.
  if (!FRows.empty()) emit dataChanged(index(0, rcResults), index(rowCount() - 1, rcResults));
}

// Linear search; the first match wins if an id occurs twice. The pointer reaches into FRows and
// holds until the next SetRows.
const TResultRow* TResultListModel::RowOfAnchor(std::int32_t aAnchorId) const {
  for (const TResultRow& row : FRows)
    if (row.FAnchorId == aAnchorId) return &row;
  return nullptr;
}

int TResultListModel::rowCount(const QModelIndex& aParent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return aParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TResultListModel::columnCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : rcCount;
}

std::string TResultListModel::CellText(int aRow, int aColumn) const {
  if (aRow < 0 || static_cast<std::size_t>(aRow) >= FRows.size()) return {};
  const auto& row = FRows[static_cast<std::size_t>(aRow)];
  switch (aColumn) {
    case rcName:
      return row.FName;
    case rcSteel:
      return row.FSteel;
    case rcDiameter:
      return row.FDiameter;
    case rcHef:
      return row.FHef;
    case rcUtilisation:
      return std::to_string(row.FUtilisation);
    case rcResults:
      if (!row.FVerdictText.empty()) return row.FVerdictText;
      return FGetText ? FGetText(row.FVerdictTextId) : std::string();
    default:
      return {};
  }
}

QVariant TResultListModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || aIndex.row() >= rowCount()) return {};
  const auto& row = FRows[static_cast<std::size_t>(aIndex.row())];
  // Answered for every column, so the anchor can be found from whichever cell is at hand.
  if (aRole == cAnchorIdRole) return row.FAnchorId;
  if (aRole == cConditionUtilisationRole)
    return aIndex.column() == rcUtilisation && row.FHasConditionUtilisation
               ? QVariant(row.FConditionUtilisation)
               : QVariant();
  if (aIndex.column() == rcUtilisation && (aRole == Qt::DisplayRole || aRole == Qt::EditRole)) {
    return row.FUtilisation;
  }
  // The verdict "not applicable" says why when the pointer rests on it.
  if (aRole == Qt::ToolTipRole && aIndex.column() == rcResults && !row.FReason.empty())
    return ToQ(CellText(aIndex.row(), aIndex.column()) + "\n" + row.FReason);
  if (aRole == Qt::DisplayRole || aRole == Qt::ToolTipRole)
    return ToQ(CellText(aIndex.row(), aIndex.column()));
  if (aRole == Qt::ForegroundRole && aIndex.column() == rcResults) {
    // Judged from the utilisation, not from the verdict's text; whatever is not green is shown
    // red.
    return QBrush(VerdictColour(row.FUtilisation) == TVerdictColour::vcGreen ? QColor(0, 128, 0)
                                                                             : QColor(Qt::red));
  }
  return {};
}

QVariant TResultListModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole) return {};
  const auto text = [this](std::int32_t aId) { return ToQ(FGetText ? FGetText(aId) : std::string()); };
  switch (aSection) {
    case rcName:
      return text(cTextName);
    case rcSteel:
      return text(cTextSteel);
    case rcDiameter:
      return text(cTextDiameter);
    case rcHef:
      return QStringLiteral("hef");
    case rcUtilisation:
      return text(cTextUtilisation);
    case rcResults:
      return text(cTextResults);
    default:
      return {};
  }
}

TResultSortFilterProxy::TResultSortFilterProxy(QObject* aParent) : QSortFilterProxyModel(aParent) {
  // Sorts and filters again when the source's data changes, not only on request.
  setDynamicSortFilter(true);
}

void TResultSortFilterProxy::SetValueFilter(int aColumn, std::set<std::string> aValues) {
  FFilter.SetFilter(aColumn, std::move(aValues));
  invalidateFilter();
  // Sent last, so listeners find the rows already filtered.
  emit ValueFilterChanged();
}

void TResultSortFilterProxy::ClearValueFilter(int aColumn) {
  FFilter.ClearFilter(aColumn);
  invalidateFilter();
  emit ValueFilterChanged();
}

void TResultSortFilterProxy::ClearValueFilters() {
  FFilter.Clear();
  invalidateFilter();
  emit ValueFilterChanged();
}

std::vector<std::string> TResultSortFilterProxy::ColumnValues(int aColumn) const {
  if (sourceModel() == nullptr || aColumn < 0 || aColumn >= SourceColumnCount()) return {};
  std::vector<std::vector<std::string>> rows;
  // Walks the source rather than the proxy, so values hidden by a filter still appear in the menu.
  for (int row = 0; row < sourceModel()->rowCount(); ++row) {
    std::vector<std::string> cells(static_cast<std::size_t>(SourceColumnCount()));
    // The row has full width to keep the text at its column number; the other cells stay empty
    // because only aColumn is asked for.
    cells[static_cast<std::size_t>(aColumn)] = SourceCellText(row, aColumn);
    rows.push_back(std::move(cells));
  }
  return TColumnValueFilter::DistinctValues(rows, aColumn);
}

std::string TResultSortFilterProxy::SourceCellText(int aSourceRow, int aColumn) const {
  // Null for a source of another type, which gives empty texts unless a subclass overrides this
  // method.
  const auto* model = qobject_cast<const TResultListModel*>(sourceModel());
  return model == nullptr ? std::string() : model->CellText(aSourceRow, aColumn);
}

bool TResultSortFilterProxy::lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const {
  if (aLeft.column() == TResultListModel::rcUtilisation) {
    // The display role holds a number in this column, so the markers -1 and -2 reach
    // CompareUtilisation unchanged.
    return CompareUtilisation(aLeft.data().toDouble(), aRight.data().toDouble()) < 0;
  }
  const QByteArray left = aLeft.data().toString().toUtf8();
  const QByteArray right = aRight.data().toString().toUtf8();
  if (left.isEmpty() || right.isEmpty()) return false;
  return catalogue::TDuebelDBUtils::CompareNatural(left.toStdString(), right.toStdString()) < 0;
}

bool TResultSortFilterProxy::filterAcceptsRow(int aSourceRow, const QModelIndex&) const {
  if (!FFilter.IsActive() || sourceModel() == nullptr) return true;
  std::vector<std::string> cells;
  for (int column = 0; column < SourceColumnCount(); ++column) {
    // An unfiltered column gets an empty placeholder, which keeps each text at its column number
    // and saves reading cells that no filter needs.
    cells.push_back(FFilter.IsFiltered(column) ? SourceCellText(aSourceRow, column) : std::string());
  }
  return FFilter.Accepts(cells);
}

}  // namespace gui
