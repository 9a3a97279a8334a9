#include "gui/widgets/result_list_view.h"

namespace gui {

TResultListView::TResultListView(TResultListModel* aModel, QWidget* aParent)
    : TAnchorListView(ProxyOver<TResultSortFilterProxy>(aModel), aParent),
      FProxy(static_cast<TResultSortFilterProxy*>(model())),
      FHeader(new TFilterHeaderView(FProxy, this)),
      FDelegate(new TUtilisationDelegate(this)) {
  static_assert(TResultListModel::cAnchorIdRole == cAnchorIdRole);
  setHorizontalHeader(FHeader);
  FHeader->SetFilterableColumns({TResultListModel::rcName, TResultListModel::rcSteel,
                                 TResultListModel::rcDiameter, TResultListModel::rcHef,
                                 TResultListModel::rcResults});
  // Every column as wide as its texts and caption need; a list wider than its room scrolls sideways
  // rather than cutting a name or a caption short.
  FHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
  FHeader->setStretchLastSection(false);
  FHeader->setSectionsMovable(false);
  setItemDelegateForColumn(TResultListModel::rcUtilisation, FDelegate);
  setSortingEnabled(true);
  SortByUtilisation();
}

void TResultListView::SortByUtilisation() {
  sortByColumn(TResultListModel::rcUtilisation, Qt::AscendingOrder);
}

}  // namespace gui
