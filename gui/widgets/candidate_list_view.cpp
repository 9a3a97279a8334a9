#include "gui/widgets/candidate_list_view.h"

#include <algorithm>

namespace gui {

TCandidateListView::TCandidateListView(TCandidateListModel* aModel, QWidget* aParent)
    : TAnchorListView(ProxyOver<TCandidateSortFilterProxy>(aModel), aParent),
      FProxy(static_cast<TCandidateSortFilterProxy*>(model())),
      FHeader(new TFilterHeaderView(FProxy, this)) {
  static_assert(TCandidateListModel::cAnchorIdRole == cAnchorIdRole);
  setHorizontalHeader(FHeader);
  FHeader->SetFilterableColumns({ccName, ccSteel, ccDiameter, ccHef});
  FHeader->setSectionResizeMode(QHeaderView::Interactive);
  FHeader->setSectionsMovable(false);
  setSortingEnabled(true);
  SortByName();
}

void TCandidateListView::SortByName() {
  sortByColumn(ccName, Qt::AscendingOrder);
}

// Diameter and hef keep the width of their cells and captions; name and steel share the rest by their
// best widths, never narrower than their captions (a list too narrow for that scrolls sideways).
void TCandidateListView::FitColumns() {
  constexpr int cButtonRoom = 18;
  int best[ccCount];
  for (int column = 0; column < ccCount; ++column)
    best[column] =
        std::max(std::max(sizeHintForColumn(column), 24) + cButtonRoom, FHeader->sectionSizeHint(column));
  const int available = viewport()->width();
  const int rest = std::max(0, available - best[ccDiameter] - best[ccHef]);
  const int shared = std::max(1, best[ccName] + best[ccSteel]);
  const int name = best[ccName] + best[ccSteel] <= rest ? rest - best[ccSteel] : rest * best[ccName] / shared;
  FHeader->resizeSection(ccName, std::max(name, FHeader->sectionSizeHint(ccName)));
  FHeader->resizeSection(ccSteel, std::max(rest - name, FHeader->sectionSizeHint(ccSteel)));
  FHeader->resizeSection(ccDiameter, best[ccDiameter]);
  FHeader->resizeSection(ccHef, best[ccHef]);
}

void TCandidateListView::resizeEvent(QResizeEvent* aEvent) {
  QTableView::resizeEvent(aEvent);
  FitColumns();
}

}  // namespace gui
