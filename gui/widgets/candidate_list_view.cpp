#include "gui/widgets/candidate_list_view.h"

#include <QPainter>
#include <algorithm>

namespace gui {

TCandidateListView::TCandidateListView(TCandidateListModel* aModel, QWidget* aParent)
    : QTableView(aParent),
      FProxy(new TCandidateSortFilterProxy(this)),
      FHeader(new TFilterHeaderView(FProxy, this)) {
  FProxy->setSourceModel(aModel);
  setModel(FProxy);
  setHorizontalHeader(FHeader);
  FHeader->SetFilterableColumns({ccName, ccSteel, ccDiameter, ccHef});
  FHeader->setSectionResizeMode(QHeaderView::Interactive);
  FHeader->setSectionsMovable(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  verticalHeader()->hide();
  setSortingEnabled(true);
  SortByName();
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex&) { emit FocusedAnchorChanged(FocusedAnchorId()); });
}

void TCandidateListView::SortByName() {
  sortByColumn(ccName, Qt::AscendingOrder);
}

// Diameter and hef keep the width of their cells (their captions may elide); name and steel share the
// rest by their best widths, so the four columns always fit the list.
void TCandidateListView::FitColumns() {
  constexpr int cButtonRoom = 18;
  int best[ccCount];
  for (int column = 0; column < ccCount; ++column)
    best[column] = std::max(sizeHintForColumn(column), 24) + cButtonRoom;
  const int available = viewport()->width();
  const int rest = std::max(0, available - best[ccDiameter] - best[ccHef]);
  const int shared = std::max(1, best[ccName] + best[ccSteel]);
  const int name = best[ccName] + best[ccSteel] <= rest ? rest - best[ccSteel] : rest * best[ccName] / shared;
  FHeader->resizeSection(ccName, name);
  FHeader->resizeSection(ccSteel, rest - name);
  FHeader->resizeSection(ccDiameter, best[ccDiameter]);
  FHeader->resizeSection(ccHef, best[ccHef]);
}

void TCandidateListView::resizeEvent(QResizeEvent* aEvent) {
  QTableView::resizeEvent(aEvent);
  FitColumns();
}

void TCandidateListView::SetEmptyText(const QString& aText) {
  FEmptyText = aText;
  viewport()->update();
}

int TCandidateListView::FocusedAnchorId() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.data(TCandidateListModel::cAnchorIdRole).toInt() : 0;
}

bool TCandidateListView::FocusAnchor(int aAnchorId) {
  for (int row = 0; row < FProxy->rowCount(); ++row) {
    const QModelIndex index = FProxy->index(row, 0);
    if (index.data(TCandidateListModel::cAnchorIdRole).toInt() == aAnchorId) {
      setCurrentIndex(index);
      scrollTo(index);
      return true;
    }
  }
  return false;
}

void TCandidateListView::paintEvent(QPaintEvent* aEvent) {
  QTableView::paintEvent(aEvent);
  if (FProxy->rowCount() > 0 || FEmptyText.isEmpty()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FEmptyText);
}

}  // namespace gui
