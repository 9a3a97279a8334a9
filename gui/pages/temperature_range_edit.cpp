#include "gui/pages/temperature_range_edit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "gui/widgets/popup_position.h"

namespace gui {

TTemperatureRangeEdit::TTemperatureRangeEdit(QWidget* aParent)
    : QToolButton(aParent), FGrid(new QTableWidget(this)) {
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  FGrid->setWindowFlags(Qt::Popup);
  FGrid->setColumnCount(2);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  FGrid->verticalHeader()->hide();
  FGrid->setFocusPolicy(Qt::StrongFocus);
  FGrid->setSortingEnabled(false);  // the table sorts by its own rules
  FGrid->horizontalHeader()->setSectionsClickable(true);
  FGrid->horizontalHeader()->setSortIndicatorShown(true);
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TTemperatureRangeEdit::HeaderClicked);
  connect(FGrid, &QTableWidget::cellClicked, this, [this](int aRow, int) { ChooseRow(aRow); });
  connect(this, &QToolButton::clicked, this, &TTemperatureRangeEdit::OpenDropDown);
  FGrid->installEventFilter(this);
}

void TTemperatureRangeEdit::Fill(const TTemperatureRangeList& aList, const QString& aShortCaption,
                                 const QString& aLongCaption, std::optional<std::size_t> aFocusedRow) {
  FGrid->setHorizontalHeaderLabels({aShortCaption, aLongCaption});
  FCells.clear();
  const auto cell = [](const foundation::TTemperatureValue& aValue) {
    return TSortCell{TemperatureText(aValue), aValue.Value()};
  };
  for (std::size_t i = 0; i < aList.Count(); ++i)
    FCells.push_back({cell(aList[i].MaxShortTermTemperature), cell(aList[i].MaxLongTermTemperature)});
  FSortOrder.SortAscending({0, 1});
  ShowRows(aFocusedRow ? static_cast<int>(*aFocusedRow) : -1);
}

void TTemperatureRangeEdit::ShowRows(int aFocusedRange) {
  const QSignalBlocker blocker(FGrid);
  FGrid->clearSelection();
  FGrid->setRowCount(static_cast<int>(FCells.size()));
  const std::vector<std::size_t> order = FSortOrder.Order(FCells);
  for (std::size_t row = 0; row < order.size(); ++row) {
    const std::size_t range = order[row];
    for (int column = 0; column < 2; ++column) {
      auto* item = new QTableWidgetItem(
          QString::fromStdString(FCells[range][static_cast<std::size_t>(column)].FText.value_or("")));
      item->setData(Qt::UserRole, static_cast<int>(range));
      FGrid->setItem(static_cast<int>(row), column, item);
    }
    if (static_cast<int>(range) == aFocusedRange) FGrid->selectRow(static_cast<int>(row));
  }
  if (!FSortOrder.Keys().empty()) {
    const TGridSortOrder::TKey& first = FSortOrder.Keys().front();
    FGrid->horizontalHeader()->setSortIndicator(first.FColumn,
                                                first.FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
}

void TTemperatureRangeEdit::HeaderClicked(int aColumn) {
  const int focused = RangeOfRow(FGrid->currentRow());
  FSortOrder.ClickHeader(aColumn);
  ShowRows(focused);
}

int TTemperatureRangeEdit::RangeOfRow(int aRow) const {
  const QTableWidgetItem* item = aRow >= 0 && aRow < FGrid->rowCount() ? FGrid->item(aRow, 0) : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TTemperatureRangeEdit::ChooseRow(int aRow) {
  const int range = RangeOfRow(aRow);
  if (range < 0) return;
  CloseDropDown();
  emit RowChosen(range);
}

void TTemperatureRangeEdit::CloseDropDown() {
  qApp->removeEventFilter(this);
  if (FGrid->isVisible()) FGrid->hide();
}

// The table view takes Escape for itself, and a pop-up does not always see a press on another window
// of the program: both are watched here while the pop-up is open.
bool TTemperatureRangeEdit::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress && aWatched == FGrid &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Escape) {
    CloseDropDown();
    setFocus();
    return true;
  }
  if (aEvent->type() == QEvent::Hide && aWatched == FGrid) qApp->removeEventFilter(this);
  if (aEvent->type() == QEvent::MouseButtonPress && FGrid->isVisible()) {
    auto* widget = qobject_cast<QWidget*>(aWatched);
    // While the pop-up is open the window system hands it every press of the program, also those on
    // the picture, the page or the ribbon: where the press is decides, not who receives it.
    const QPoint at = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint();
    const bool inside =
        FGrid->frameGeometry().contains(at) && widget && (widget == FGrid || FGrid->isAncestorOf(widget));
    if (widget && !inside) {
      CloseDropDown();
      // A press on the button closes the pop-up and does not open it again; one the pop-up received
      // for a place outside it is no click into its rows.
      return widget == this || widget == FGrid || FGrid->isAncestorOf(widget);
    }
  }
  return QToolButton::eventFilter(aWatched, aEvent);
}

void TTemperatureRangeEdit::OpenDropDown() {
  if (FGrid->rowCount() == 0) return;
  FGrid->resize(std::max(width(), 220), 30 + 26 * std::min(FGrid->rowCount(), 8));
  FGrid->move(PopUpPosition(*this, FGrid->size()));
  FGrid->show();
  FGrid->setFocus();
  qApp->installEventFilter(this);
}

}  // namespace gui
