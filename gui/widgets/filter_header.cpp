/*
 * Draws a small triangle button in the filterable sections of a table header and turns a press on
 * it into a menu of value toggles. The press emits FilterRequested, which the constructor's own
 * connection answers by building the menu and popping it up under the button. The menu entries
 * write to the proxy's value filter, and the proxy's ValueFilterChanged signal then repaints the
 * header, so the triangles follow the filter whoever changed it.
 */
#include "gui/widgets/filter_header.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/widgets/result_list_model.h"

namespace gui {

namespace {

constexpr int cButtonSize = 12;

}  // namespace

TFilterHeaderView::TFilterHeaderView(TResultSortFilterProxy* aProxy, QWidget* aParent)
    : QHeaderView(Qt::Horizontal, aParent), FProxy(aProxy) {
  setSectionsClickable(true);
  setSortIndicatorShown(true);
  connect(this, &TFilterHeaderView::FilterRequested, this, [this](int aColumn) {
    QMenu* menu = BuildFilterMenu(aColumn, this);
    const QRect button = FilterButtonRect(aColumn);
    menu->popup(mapToGlobal(button.bottomLeft()));
  });
  if (FProxy != nullptr) {
    connect(FProxy, &TResultSortFilterProxy::ValueFilterChanged, viewport(),
            [this] { viewport()->update(); });
  }
}

// A section at x 100 that is 80 wide in a header 24 high gives a button at (165, 6), 12 pixels
// square.
QRect TFilterHeaderView::FilterButtonRect(int aLogicalIndex) const {
  const int left = sectionViewportPosition(aLogicalIndex);
  const int width = sectionSize(aLogicalIndex);
  return {left + width - cButtonSize - 3, (height() - cButtonSize) / 2, cButtonSize, cButtonSize};
}

void TFilterHeaderView::paintSection(QPainter* aPainter, const QRect& aRect, int aLogicalIndex) const {
  aPainter->save();
  QHeaderView::paintSection(aPainter, aRect, aLogicalIndex);
  aPainter->restore();
  if (!IsFilterable(aLogicalIndex)) return;
  // QRect::right() is left + width - 1, so taking off 2 here gives the same x as the 3 in
  // FilterButtonRect; change both together or clicks will miss the drawn triangle.
  const QRect button(aRect.right() - cButtonSize - 2, aRect.center().y() - cButtonSize / 2, cButtonSize,
                     cButtonSize);
  QPainterPath triangle;
  triangle.moveTo(button.left() + 2, button.top() + 4);
  triangle.lineTo(button.right() - 2, button.top() + 4);
  triangle.lineTo(button.center().x(), button.bottom() - 3);
  triangle.closeSubpath();
  const bool active = FProxy != nullptr && FProxy->ValueFilter().IsFiltered(aLogicalIndex);
  aPainter->save();
  aPainter->setRenderHint(QPainter::Antialiasing);
  aPainter->setPen(palette().color(QPalette::ButtonText));
  aPainter->setBrush(active ? QColor(0x00, 0x66, 0xCC) : Qt::transparent);
  aPainter->drawPath(triangle);
  aPainter->restore();
}

void TFilterHeaderView::mousePressEvent(QMouseEvent* aEvent) {
  const int column = logicalIndexAt(aEvent->position().toPoint());
  // logicalIndexAt answers -1 beyond the last section. A press on the button does not reach
  // QHeaderView, so it neither sorts nor starts a section drag.
  if (column >= 0 && IsFilterable(column) &&
      FilterButtonRect(column).contains(aEvent->position().toPoint())) {
    emit FilterRequested(column);
    aEvent->accept();
    return;
  }
  QHeaderView::mousePressEvent(aEvent);
}

QSize TFilterHeaderView::sectionSizeFromContents(int aLogicalIndex) const {
  QSize size = QHeaderView::sectionSizeFromContents(aLogicalIndex);
  if (IsFilterable(aLogicalIndex)) size.rwidth() += cButtonSize + 4;
  return size;
}

QMenu* TFilterHeaderView::BuildFilterMenu(int aColumn, QWidget* aParent) {
  auto* menu = new QMenu(aParent);
  // popup returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (FProxy == nullptr) return menu;
  QAction* all = menu->addAction(FAllText);
  connect(all, &QAction::triggered, FProxy, [proxy = FProxy, aColumn] { proxy->ClearValueFilter(aColumn); });
  menu->addSeparator();
  // A null set means the column has no filter; all its entries then start unchecked.
  const auto* accepted = FProxy->ValueFilter().Accepted(aColumn);
  for (const auto& value : FProxy->ColumnValues(aColumn)) {
    QAction* entry = menu->addAction(QString::fromStdString(value));
    entry->setCheckable(true);
    entry->setChecked(accepted != nullptr && accepted->contains(value));
    // A click toggles the value: the filter then holds exactly the checked values.
    connect(entry, &QAction::triggered, FProxy, [proxy = FProxy, aColumn, value](bool aChecked) {
      const auto* current = proxy->ValueFilter().Accepted(aColumn);
      std::set<std::string> values = current != nullptr ? *current : std::set<std::string>{};
      if (aChecked) {
        values.insert(value);
      } else {
        values.erase(value);
      }
      // Checking A and then B on an unfiltered column gives {A} and then {A, B}. Unchecking both
      // clears the filter instead of leaving an empty set that would accept nothing.
      if (values.empty()) {
        proxy->ClearValueFilter(aColumn);
      } else {
        proxy->SetValueFilter(aColumn, std::move(values));
      }
    });
  }
  return menu;
}

}  // namespace gui
