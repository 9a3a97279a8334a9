/*
 * Paints a utilisation cell in layers: the background, a bar whose length and colour come from
 * UtilisationBar, and the centred text on top. paint and sizeHint both take the wording from
 * CellText, so the width asked for fits what is drawn, a second utilisation included.
 */
#include "gui/widgets/utilisation_delegate.h"

#include <QPainter>
#include <cmath>

#include "foundation/number_format.h"
#include "gui/logic/result_order.h"
#include "gui/widgets/result_list_model.h"

namespace gui {

TUtilisationDelegate::TUtilisationDelegate(QObject* aParent) : QStyledItemDelegate(aParent) {}

// The cell's text: the utilisation, and where the verdict holds only at 0.4 times the design strengths
// (ACI 318-08 D.3.3.6) that utilisation beside it, so that the list shows what the verdict rests on.
QString TUtilisationDelegate::CellText(const QModelIndex& aIndex) const {
  bool isNumber = false;
  const double value = aIndex.data(Qt::DisplayRole).toDouble(&isNumber);
  // A cell without a number passes cUtilisationNoValue, so text and bar come from the same
  // function in that case too.
  std::string text = UtilisationBar(isNumber ? value : cUtilisationNoValue, FSettings).FText;
  const QVariant condition = aIndex.data(TResultListModel::cConditionUtilisationRole);
  if (condition.isValid()) {
    const double reduced = condition.toDouble();
    text += " | D.3.3.6: " + (std::isfinite(reduced) ? foundation::FormatFixed(reduced, 2, FSettings) + " %"
                                                     : std::string("\u221E"));
  }
  return QString::fromStdString(text);
}

void TUtilisationDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                 const QModelIndex& aIndex) const {
  bool isNumber = false;
  const double value = aIndex.data(Qt::DisplayRole).toDouble(&isNumber);
  const auto bar = UtilisationBar(isNumber ? value : cUtilisationNoValue, FSettings);
  const QRect cell = aOption.rect;
  // The view draws other cells with the same painter, so the pen set below must not outlast this
  // call.
  aPainter->save();
  const bool selected = (aOption.state & QStyle::State_Selected) != 0;
  aPainter->fillRect(cell, selected ? aOption.palette.highlight().color() : QColor(Qt::white));
  // FFill is the share of the cell's width: 0.5 of 81 pixels is 40.5 and rounds to 41. A width of
  // 0 draws no bar.
  const int width = static_cast<int>(std::lround(cell.width() * bar.FFill));
  if (width > 0) {
    aPainter->fillRect(QRect(cell.left(), cell.top() + 1, width, cell.height() - 2),
                       bar.FColour == TVerdictColour::vcGreen ? GreenBar() : RedBar());
  }
  aPainter->setPen(Qt::black);
  aPainter->drawText(cell, Qt::AlignCenter, CellText(aIndex));
  aPainter->restore();
}

QSize TUtilisationDelegate::sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const {
  QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
  // The 12 pixels are added to the text widths only, not to the base class's width; "100.00 %"
  // keeps short values from narrowing the column.
  size.setWidth(
      std::max(size.width(), std::max(aOption.fontMetrics.horizontalAdvance(QStringLiteral("100.00 %")),
                                      aOption.fontMetrics.horizontalAdvance(CellText(aIndex))) +
                                 12));
  return size;
}

}  // namespace gui
