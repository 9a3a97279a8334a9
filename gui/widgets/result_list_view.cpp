#include "gui/widgets/result_list_view.h"

#include <QPainter>

namespace gui {

TResultListView::TResultListView(TResultListModel* aModel, QWidget* aParent)
    : QTableView(aParent),
      FProxy(new TResultSortFilterProxy(this)),
      FHeader(new TFilterHeaderView(FProxy, this)),
      FDelegate(new TUtilisationDelegate(this)) {
  FProxy->setSourceModel(aModel);
  setModel(FProxy);
  setHorizontalHeader(FHeader);
  FHeader->SetFilterableColumns({TResultListModel::rcName, TResultListModel::rcSteel,
                                 TResultListModel::rcDiameter, TResultListModel::rcHef,
                                 TResultListModel::rcResults});
  FHeader->setSectionResizeMode(QHeaderView::Stretch);
  FHeader->setSectionsMovable(false);
  setItemDelegateForColumn(TResultListModel::rcUtilisation, FDelegate);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  verticalHeader()->hide();
  setSortingEnabled(true);
  SortByUtilisation();
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex&) { emit FocusedAnchorChanged(FocusedAnchorId()); });
}

void TResultListView::SortByUtilisation() {
  sortByColumn(TResultListModel::rcUtilisation, Qt::AscendingOrder);
}

void TResultListView::SetEmptyText(const QString& aText) {
  FEmptyText = aText;
  viewport()->update();
}

int TResultListView::FocusedAnchorId() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.data(TResultListModel::cAnchorIdRole).toInt() : 0;
}

bool TResultListView::FocusAnchor(int aAnchorId) {
  for (int row = 0; row < FProxy->rowCount(); ++row) {
    const QModelIndex index = FProxy->index(row, 0);
    if (index.data(TResultListModel::cAnchorIdRole).toInt() == aAnchorId) {
      setCurrentIndex(index);
      return true;
    }
  }
  return false;
}

void TResultListView::paintEvent(QPaintEvent* aEvent) {
  QTableView::paintEvent(aEvent);
  if (FProxy->rowCount() > 0 || FEmptyText.isEmpty()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, FEmptyText);
}

}  // namespace gui
