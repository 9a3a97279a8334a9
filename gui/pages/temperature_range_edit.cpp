#include "gui/pages/temperature_range_edit.h"

#include <QHeaderView>
#include <QSignalBlocker>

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
  connect(FGrid, &QTableWidget::cellClicked, this, [this](int aRow, int) { ChooseRow(aRow); });
  connect(this, &QToolButton::clicked, this, &TTemperatureRangeEdit::OpenDropDown);
}

void TTemperatureRangeEdit::Fill(const TTemperatureRangeList& aList, const QString& aShortCaption,
                                 const QString& aLongCaption, std::optional<std::size_t> aFocusedRow) {
  const QSignalBlocker blocker(FGrid);
  FGrid->setHorizontalHeaderLabels({aShortCaption, aLongCaption});
  FGrid->setRowCount(static_cast<int>(aList.Count()));
  for (std::size_t i = 0; i < aList.Count(); ++i) {
    const int row = static_cast<int>(i);
    FGrid->setItem(
        row, 0,
        new QTableWidgetItem(QString::fromStdString(TemperatureText(aList[i].MaxShortTermTemperature))));
    FGrid->setItem(
        row, 1,
        new QTableWidgetItem(QString::fromStdString(TemperatureText(aList[i].MaxLongTermTemperature))));
  }
  if (aFocusedRow) FGrid->selectRow(static_cast<int>(*aFocusedRow));
}

void TTemperatureRangeEdit::ChooseRow(int aRow) {
  if (aRow < 0 || aRow >= FGrid->rowCount()) return;
  FGrid->hide();
  emit RowChosen(aRow);
}

void TTemperatureRangeEdit::OpenDropDown() {
  if (FGrid->rowCount() == 0) return;
  FGrid->resize(std::max(width(), 220), 30 + 26 * std::min(FGrid->rowCount(), 8));
  FGrid->move(mapToGlobal(QPoint(0, height())));
  FGrid->show();
  FGrid->setFocus();
}

}  // namespace gui
