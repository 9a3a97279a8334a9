// The page protocol of the main window and the two pages this module draws itself: the result page
// and the plausibility strip. The input pages, the picture and the report follow in their own
// modules and plug in through TfrmCustom.
// Threads: the interface thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "gui/widgets/candidate_list_view.h"
#include "gui/widgets/plausibility_list.h"
#include "gui/widgets/qt_dialogs.h"
#include "gui/widgets/result_list_view.h"
#include "gui/window/result_editors.h"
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
  // The commands the page lends the window's ribbon (the report's print and PDF export); they stay
  // the page's own actions.
  virtual std::vector<QAction*> RibbonCommands() const { return {}; }
  // What the page's commands need from the window: its dialogs, and the folder projects are saved to.
  virtual void SetWindowServices(IWindowDialogs& /*aDialogs*/,
                                 std::function<std::filesystem::path()> /*aSaveFolder*/) {}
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

// The result page. On the left (splitter spMain) the anchor filter, the candidate anchor list of the
// catalogue with its column filters (the rows they pass are what the next calculation designs) and
// the selected anchor with its picture and document menus; on the right the result list of the last
// calculation, and under it the proofs and forces of the selected result. A candidate row and a
// result row of the same anchor follow each other's focus.
class TfrmResult : public TfrmCustom {
  Q_OBJECT
 public:
  // aDialogs shows why a document does not open; may be null (then nothing is shown).
  TfrmResult(IWindowSession& aSession, QWidget* aParent = nullptr, IWindowDialogs* aDialogs = nullptr);

  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  void UpdateVisibilities() override;
  // Empties the result list, the proofs and forces, then shows the focused candidate again.
  void ClearResult();
  // Fills the list from the session's result and focuses the current anchor's row.
  void UpdateResult();
  TResultListView* ResultList() const { return FView; }
  TResultListModel* ResultModel() const { return FModel; }
  // The proofs (name, capacity, utilisation, verdict) and the anchor forces (anchor, N, V) of the
  // current anchor result, display only.
  QStandardItemModel* ProofModel() const { return FProofs; }
  QStandardItemModel* ForceModel() const { return FForces; }
  // Why the current anchor is not applicable, shown in the place of its proofs (hidden otherwise).
  QLabel* NotApplicableReason() const { return FReason; }

  // The left half.
  void InitEditors();
  void RefillAnchorList();
  // The rows the candidate list's column filters pass become the anchors the session designs.
  void SyncAnchorLists();
  // The group button: the filter's defaults, no column filter, a new calculation.
  void ResetFilter();
  void ShowSelectedAnchor();
  void InitDocuments();
  // Opens a catalogue document path: a web address as it is, a file only from inside the documents
  // folder; anything else is refused with a message that names the document (aCaption) and, for a
  // file that is not installed, the full path it was looked for at.
  void OpenDocument(const std::string& aPath, const std::string& aCaption = {});
  // How a document reaches the desktop (QDesktopServices::openUrl unless a test replaces it).
  using TOpenUrl = std::function<bool(const QUrl& aUrl)>;
  void SetDocumentOpener(TOpenUrl aOpen) { FOpenUrl = std::move(aOpen); }

  QSplitter* MainSplitter() const { return FMainSplitter; }
  QGroupBox* FilterGroup() const { return FFilterGroup; }
  // The check box of input id 7001, 7002, 7005 or 7006; null for another id.
  QCheckBox* FilterCheckBox(std::int32_t aId) const;
  QComboBox* DiameterUnitBox() const { return FDiameterUnit; }
  QWidget* DiameterUnitGroup() const { return FDiameterUnitGroup; }
  QToolButton* ResetFilterButton() const { return FResetButton; }
  TCandidateListView* AnchorList() const { return FAnchorView; }
  TCandidateListModel* AnchorModel() const { return FAnchorModel; }
  QGroupBox* AnchorGroup() const { return FAnchorGroup; }
  QLabel* AnchorPicture() const { return FAnchorPicture; }
  QToolButton* ApprovalButton() const { return FApprovalButton; }
  QToolButton* DocumentButton() const { return FDocumentButton; }

 private:
  QWidget* BuildLeft();
  void LoadAnchorTexts();
  void FillProofsAndForces();
  void SetDetailHeaders();
  void AnchorFilterChanged();
  void ClearAnchorFilters();
  void CandidateFocused(int aAnchorId);
  void ResultFocused(int aAnchorId);
  void FillDocumentMenu(QMenu* aMenu, const std::vector<TDocumentEntry>& aEntries);
  QString Text(std::int32_t aId) const;

  IWindowSession& FSession;
  IWindowDialogs* FDialogs;
  TResultEditors* FEditors;
  TResultListModel* FModel;
  TResultListView* FView;
  QStandardItemModel* FProofs;
  QStandardItemModel* FForces;
  QTableView* FProofView;
  QTableView* FForceView;
  QLabel* FReason;
  QSplitter* FMainSplitter = nullptr;
  QGroupBox* FFilterGroup = nullptr;
  std::map<std::int32_t, QCheckBox*> FFilterBoxes;
  QWidget* FDiameterUnitGroup = nullptr;
  QLabel* FDiameterUnitLabel = nullptr;
  QComboBox* FDiameterUnit = nullptr;
  QToolButton* FResetButton = nullptr;
  TCandidateListModel* FAnchorModel = nullptr;
  TCandidateListView* FAnchorView = nullptr;
  QGroupBox* FAnchorGroup = nullptr;
  QLabel* FAnchorPicture = nullptr;
  QToolButton* FApprovalButton = nullptr;
  QToolButton* FDocumentButton = nullptr;
  QMenu* FApprovalMenu = nullptr;
  QMenu* FDocumentMenu = nullptr;
  TOpenUrl FOpenUrl;
  bool FFilling = false;
  bool FFilterHandlerDetached = false;
  bool FSyncingFocus = false;
};

// The result page comes from the class registry, so a maker's page can stand in for it: the window asks
// for TfrmResult with its parent, session and dialogs (QWidget*, IWindowSession*, IWindowDialogs*, in
// this order). RegisterResultPage registers the program's own page; this module does so when it is
// initialised, before any window exists.
void RegisterResultPage();
std::unique_ptr<TfrmResult> ConstructResultPage(IWindowSession& aSession, QWidget* aParent,
                                                IWindowDialogs* aDialogs);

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
