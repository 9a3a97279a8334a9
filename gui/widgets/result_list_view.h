// The result list as the result page shows it: a read-only table over TResultListModel through the
// utilisation-order proxy, with value filters in the header of the text columns, the utilisation bar
// delegate, whole-row selection, and a hint text while the list is empty.
// Ownership: the view owns its proxy, header and delegate; the model stays the caller's.
// Threads: the interface thread only.
#pragma once

#include "gui/widgets/anchor_list_view.h"
#include "gui/widgets/filter_header.h"
#include "gui/widgets/result_list_model.h"
#include "gui/widgets/utilisation_delegate.h"

namespace gui {

class TResultListView : public TAnchorListView {
  Q_OBJECT
 public:
  TResultListView(TResultListModel* aModel, QWidget* aParent = nullptr);

  TResultSortFilterProxy* Proxy() const { return FProxy; }
  TFilterHeaderView* FilterHeader() const { return FHeader; }
  TUtilisationDelegate* Delegate() const { return FDelegate; }
  // Back to the order of the list: utilisation, ascending.
  void SortByUtilisation();

 private:
  TResultSortFilterProxy* FProxy;
  TFilterHeaderView* FHeader;
  TUtilisationDelegate* FDelegate;
};

}  // namespace gui
