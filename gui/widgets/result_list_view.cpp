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
  FHeader->setSectionResizeMode(QHeaderView::Stretch);
  FHeader->setSectionsMovable(false);
  setItemDelegateForColumn(TResultListModel::rcUtilisation, FDelegate);
  setSortingEnabled(true);
  SortByUtilisation();
}

void TResultListView::SortByUtilisation() {
  sortByColumn(TResultListModel::rcUtilisation, Qt::AscendingOrder);
}

}  // namespace gui
