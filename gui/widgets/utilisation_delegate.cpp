#include "gui/widgets/utilisation_delegate.h"

#include <QPainter>
#include <cmath>

#include "gui/logic/result_order.h"

namespace gui {

TUtilisationDelegate::TUtilisationDelegate(QObject* aParent) : QStyledItemDelegate(aParent) {}

void TUtilisationDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                 const QModelIndex& aIndex) const {
  bool isNumber = false;
  const double value = aIndex.data(Qt::DisplayRole).toDouble(&isNumber);
  const auto bar = UtilisationBar(isNumber ? value : cUtilisationNoValue, FSettings);
  const QRect cell = aOption.rect;
  aPainter->save();
  const bool selected = (aOption.state & QStyle::State_Selected) != 0;
  aPainter->fillRect(cell, selected ? aOption.palette.highlight().color() : QColor(Qt::white));
  const int width = static_cast<int>(std::lround(cell.width() * bar.FFill));
  if (width > 0) {
    aPainter->fillRect(QRect(cell.left(), cell.top() + 1, width, cell.height() - 2),
                       bar.FColour == TVerdictColour::vcGreen ? GreenBar() : RedBar());
  }
  aPainter->setPen(Qt::black);
  aPainter->drawText(cell, Qt::AlignCenter, QString::fromStdString(bar.FText));
  aPainter->restore();
}

QSize TUtilisationDelegate::sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const {
  QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
  size.setWidth(
      std::max(size.width(), aOption.fontMetrics.horizontalAdvance(QStringLiteral("100.00 %")) + 12));
  return size;
}

}  // namespace gui
