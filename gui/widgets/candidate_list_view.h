// The candidate anchor list as the result page shows it: a read-only table over TCandidateListModel
// through its sorting proxy, with a value filter button in every column's header (the filter menu
// offers the column's values and "all", nothing else), whole-row selection, and a hint text while the
// list shows no row.
// Ownership: the view owns its proxy and header; the model stays the caller's.
// Threads: the interface thread only.
#pragma once

#include "gui/widgets/anchor_list_view.h"
#include "gui/widgets/candidate_list_model.h"
#include "gui/widgets/filter_header.h"

namespace gui {

class TCandidateListView : public TAnchorListView {
  Q_OBJECT
 public:
  TCandidateListView(TCandidateListModel* aModel, QWidget* aParent = nullptr);

  TCandidateSortFilterProxy* Proxy() const { return FProxy; }
  TFilterHeaderView* FilterHeader() const { return FHeader; }
  void SortByName();
  // The columns' widths for the rows shown and the list's width.
  void FitColumns();

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  TCandidateSortFilterProxy* FProxy;
  TFilterHeaderView* FHeader;
};

}  // namespace gui
