/*
 * Supplies a list view with message texts, the global ones first and the anchor ones after them,
 * in centred red type. SetEntries replaces the whole content inside a model reset, so attached
 * views drop their old indexes and read the rows anew.
 */
#include "gui/widgets/plausibility_list.h"

#include <QBrush>
#include <QColor>

namespace gui {

TPlausibilityListModel::TPlausibilityListModel(QObject* aParent) : QAbstractListModel(aParent) {}

void TPlausibilityListModel::SetEntries(const std::vector<std::string>& aGlobal,
                                        const std::vector<std::string>& aAnchor) {
  beginResetModel();
  FTexts.clear();
  for (const auto* list : {&aGlobal, &aAnchor}) {
    for (const auto& text : *list) FTexts.push_back(QString::fromStdString(text));
  }
  endResetModel();
}

int TPlausibilityListModel::rowCount(const QModelIndex& aParent) const {
  // A flat list: only the invalid root index has rows, and an entry has no children.
  return aParent.isValid() ? 0 : static_cast<int>(FTexts.size());
}

QVariant TPlausibilityListModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || aIndex.row() >= rowCount()) return {};
  const QString& text = FTexts[static_cast<std::size_t>(aIndex.row())];
  switch (aRole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return text;
    case Qt::ForegroundRole:
      return QBrush(Qt::red);
    case Qt::TextAlignmentRole:
      return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
      return {};
  }
}

TPlausibilityListView::TPlausibilityListView(QWidget* aParent) : QListView(aParent) {
  setWordWrap(true);
  // Wrapped texts differ in height, so each row is measured by itself; Adjust lays the rows out
  // again when the view's width changes.
  setUniformItemSizes(false);
  setResizeMode(QListView::Adjust);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  QPalette colours = palette();
  // Fixed to white, so the red texts keep the same background under a dark desktop palette.
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
}

}  // namespace gui
