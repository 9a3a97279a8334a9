// The page protocol of the main window and the two pages this module draws itself: the result page
// and the plausibility strip. The input pages, the picture and the report follow in their own
// modules and plug in through TfrmCustom.
// Threads: the interface thread only.
#pragma once

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

#include "gui/widgets/plausibility_list.h"
#include "gui/widgets/result_list_view.h"
#include "gui/window/window_session.h"

namespace gui {

// Every page: initialised once, told each delivered change item, retitled after a language change,
// and asked to show and hide its parts after every command and item.
class TfrmCustom : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCustom(QWidget* aParent = nullptr) : QWidget(aParent) {}
  virtual void Init() {}
  virtual void NotifyChange(std::int32_t /*aLastChangedItem*/) {}
  virtual void LoadResStrings() {}
  virtual void UpdateVisibilities() {}
};

// Where a page module plugs into the main window. The window asks each slot's factory for its page
// once, at creation, then drives it through the TfrmCustom protocol (Init once, LoadResStrings,
// NotifyChange for every delivered change item, UpdateVisibilities); a slot without a factory shows a
// placeholder with the page's caption. The page becomes a child of aParent and is owned by it. The
// project-information slot is asked again each time its dialog opens (the dialog owns that page).
enum class TPageSlot { psProjectInfo, psMaterial, psGeometry, psAnchorPlate, psLoads, psPicture, psReport };
using TPageFactory = std::function<TfrmCustom*(IWindowSession& aSession, QWidget* aParent)>;
using TPageFactories = std::map<TPageSlot, TPageFactory>;

// A page whose module is still to come: it shows its caption only.
class TfrmPlaceholder : public TfrmCustom {
  Q_OBJECT
 public:
  TfrmPlaceholder(IWindowSession& aSession, std::int32_t aCaptionId, QWidget* aParent = nullptr);
  void LoadResStrings() override;

 private:
  IWindowSession& FSession;
  std::int32_t FCaptionId;
  QLabel* FLabel;
};

class TfrmResult : public TfrmCustom {
  Q_OBJECT
 public:
  TfrmResult(IWindowSession& aSession, QWidget* aParent = nullptr);

  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  // Empties the result list.
  void ClearResult();
  // Fills the list from the session's result and focuses the current anchor's row.
  void UpdateResult();
  TResultListView* ResultList() const { return FView; }
  TResultListModel* ResultModel() const { return FModel; }
  // The proofs (name, capacity, utilisation, verdict) and the anchor forces (anchor, N, V) of the
  // current anchor result, display only.
  QStandardItemModel* ProofModel() const { return FProofs; }
  QStandardItemModel* ForceModel() const { return FForces; }

 private:
  void FillProofsAndForces();
  void SetDetailHeaders();

  IWindowSession& FSession;
  TResultListModel* FModel;
  TResultListView* FView;
  QStandardItemModel* FProofs;
  QStandardItemModel* FForces;
  QTableView* FProofView;
  QTableView* FForceView;
  bool FFilling = false;
};

class TfrmPlausibility : public TfrmCustom {
  Q_OBJECT
 public:
  TfrmPlausibility(IWindowSession& aSession, QWidget* aParent = nullptr);
  void UpdatePlausibilities();
  TPlausibilityListModel* Model() const { return FModel; }

 private:
  IWindowSession& FSession;
  TPlausibilityListModel* FModel;
  TPlausibilityListView* FView;
};

}  // namespace gui
