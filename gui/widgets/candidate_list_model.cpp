/*
 * Serves candidate anchors as a flat table and lets a proxy sort and filter them. SetRows replaces
 * the rows, data turns one into cell texts, and the proxy reads the same rows directly for
 * comparing and for its cell texts. Row numbers of the proxy and of the model differ once sorting
 * or filtering applies, so code that starts from a shown row has to map it first.
 */
#include "gui/widgets/candidate_list_model.h"

namespace gui {

namespace {

constexpr std::int32_t cTextName = 20000094;
constexpr std::int32_t cTextSteel = 20000179;
constexpr std::int32_t cTextDiameter = 20000177;

}  // namespace

TCandidateListModel::TCandidateListModel(TGetText aGetText, QObject* aParent)
    : QAbstractTableModel(aParent), FGetText(std::move(aGetText)) {}

void TCandidateListModel::SetRows(std::vector<TCandidateAnchor> aRows) {
  // The reset calls must enclose the change: attached proxies and views then drop their old
  // indexes and read the rows anew.
  beginResetModel();
  FRows = std::move(aRows);
  endResetModel();
}

void TCandidateListModel::RefreshTexts() {
  // Captions are fetched on each headerData call, so announcing the change is enough to bring in
  // the new language.
  emit headerDataChanged(Qt::Horizontal, 0, ccCount - 1);
}

int TCandidateListModel::rowCount(const QModelIndex& aParent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return aParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TCandidateListModel::columnCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : ccCount;
}

QVariant TCandidateListModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || aIndex.row() >= rowCount() || aIndex.column() >= ccCount) return {};
  const TCandidateAnchor& row = FRows[static_cast<std::size_t>(aIndex.row())];
  if (aRole == cAnchorIdRole) return row.FAnchorId;
  // The tooltip gives the same text as the cell, so a cell cut short in the view can still be read
  // in full.
  if (aRole != Qt::DisplayRole && aRole != Qt::ToolTipRole) return {};
  return QString::fromStdString(CandidateCells(row)[static_cast<std::size_t>(aIndex.column())]);
}

QVariant TCandidateListModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole) return {};
  const auto text = [this](std::int32_t aId) {
    // Without a text function the three looked-up captions stay blank, as calling an empty
    // std::function would throw.
    return QString::fromStdString(FGetText ? FGetText(aId) : "");
  };
  switch (aSection) {
    case ccName:
      return text(cTextName);
    case ccSteel:
      return text(cTextSteel);
    case ccDiameter:
      return text(cTextDiameter);
    case ccHef:
      return QStringLiteral("hef");
    default:
      return {};
  }
}

const TCandidateListModel* TCandidateSortFilterProxy::Candidates() const {
  // Gives null when no source is set or it is of another type; the callers test for that.
  return qobject_cast<const TCandidateListModel*>(sourceModel());
}

std::vector<TCandidateAnchor> TCandidateSortFilterProxy::VisibleRows() const {
  std::vector<TCandidateAnchor> rows;
  const TCandidateListModel* model = Candidates();
  if (model == nullptr) return rows;
  for (int row = 0; row < rowCount(); ++row) {
    // If sorting shows source row 2 first, index(0, 0) maps to 2 and the result starts with
    // Rows()[2].
    const int source = mapToSource(index(row, 0)).row();
    rows.push_back(model->Rows()[static_cast<std::size_t>(source)]);
  }
  return rows;
}

// Qt passes indexes of the source model here, so their rows index Rows() without mapping. Equal
// candidates give false in both directions, as a sort needs.
bool TCandidateSortFilterProxy::lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const {
  const TCandidateListModel* model = Candidates();
  if (model == nullptr) return false;
  const auto& rows = model->Rows();
  return CompareCandidates(rows[static_cast<std::size_t>(aLeft.row())],
                           rows[static_cast<std::size_t>(aRight.row())], aLeft.column()) < 0;
}

std::string TCandidateSortFilterProxy::SourceCellText(int aSourceRow, int aColumn) const {
  const TCandidateListModel* model = Candidates();
  // The negative checks matter because a cast of -1 to std::size_t would give a huge index.
  if (model == nullptr || aSourceRow < 0 || static_cast<std::size_t>(aSourceRow) >= model->Rows().size() ||
      aColumn < 0 || aColumn >= ccCount)
    return {};
  return CandidateCells(
      model->Rows()[static_cast<std::size_t>(aSourceRow)])[static_cast<std::size_t>(aColumn)];
}

}  // namespace gui
