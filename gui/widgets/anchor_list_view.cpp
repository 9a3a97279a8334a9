/*
 * Sets up a read-only table over a proxy and translates between its focused row and an anchor id.
 * FocusAnchor moves the current index; when that changes the row, the selection model's signal
 * comes back as FocusedAnchorChanged with the new id, or 0 when no row is current.
 */
#include "gui/widgets/anchor_list_view.h"

#include <QHeaderView>
#include <QPainter>

namespace gui {

TAnchorListView::TAnchorListView(QSortFilterProxyModel* aProxy, QWidget* aParent)
    : QTableView(aParent), FAnchorProxy(aProxy) {
  FAnchorProxy->setParent(this);
  setModel(FAnchorProxy);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  verticalHeader()->hide();
  // Must follow setModel, which creates the selection model connected here. Another setModel call
  // would install a new one without this connection.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex&) { emit FocusedAnchorChanged(FocusedAnchorId()); });
}

void TAnchorListView::SetEmptyText(const QString& aText) {
  FEmptyText = aText;
  viewport()->update();
}

int TAnchorListView::FocusedAnchorId() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.data(cAnchorIdRole).toInt() : 0;
}

bool TAnchorListView::FocusAnchor(int aAnchorId) {
  // Searches the proxy's rows, so an anchor that a filter hides is not found and the focus stays
  // where it was.
  for (int row = 0; row < FAnchorProxy->rowCount(); ++row) {
    const QModelIndex index = FAnchorProxy->index(row, 0);
    if (index.data(cAnchorIdRole).toInt() == aAnchorId) {
      setCurrentIndex(index);
      scrollTo(index);
      return true;
    }
  }
  return false;
}

void TAnchorListView::paintEvent(QPaintEvent* aEvent) {
  // The table paints first, so the hint lies on top of its background.
  QTableView::paintEvent(aEvent);
  if (FAnchorProxy->rowCount() > 0 || FEmptyText.isEmpty()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FEmptyText);
}

}  // namespace gui
