// The left half of the result page: the anchor filter, the candidate anchor list and the selected
// anchor (TfrmResult's other half is in pages.cpp).
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/safe_link.h"
#include "gui/widgets/icons.h"
#include "gui/window/pages.h"

namespace gui {

namespace {

enum : std::int32_t {
  cTextFilter = 20000173,
  cTextMechanical = 20000168,
  cTextAdhesive = 20000169,
  cTextThreadedRod = 20000250,
  cTextRebar = 20000249,
  cTextDiameterUnit = 20000174,
  cTextResetFilter = 20000646,
  cTextNoAnchors = 20000243,
  cTextAnchorCaption = 20000049,
  cTextApproval = 20000128,
  cTextDocuments = 20000638,
  cTextFileNotFound = 20000075,
};

constexpr int cLeftMinimumWidth = 250;
constexpr int cPictureHeight = 96;

// The check boxes in the order the group shows them, with their captions.
constexpr std::pair<std::int32_t, std::int32_t> cFilterBoxes[] = {{cInputFilterMechanical, cTextMechanical},
                                                                  {cInputFilterAdhesive, cTextAdhesive},
                                                                  {cInputFilterThreadedRod, cTextThreadedRod},
                                                                  {cInputFilterRebar, cTextRebar}};

// Makes a button whose menu opens on the press itself. The button does not take ownership of
// aMenu, so the caller must give the menu a parent.
QToolButton* MenuButton(QMenu* aMenu, const char* aIcon, QWidget* aParent) {
  auto* button = new QToolButton(aParent);
  button->setIcon(Icon(QString::fromLatin1(aIcon)));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMenu(aMenu);
  return button;
}

}  // namespace

QString TfrmResult::Text(std::int32_t aId) const {
  return QString::fromStdString(FSession.Text(aId));
}

QWidget* TfrmResult::BuildLeft() {
  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("lcMain"));
  left->setMinimumWidth(cLeftMinimumWidth);
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(4, 4, 4, 4);

  FFilterGroup = new QGroupBox(left);
  FFilterGroup->setObjectName(QStringLiteral("lgFilter"));
  auto* filter = new QGridLayout(FFilterGroup);
  for (std::size_t i = 0; i < std::size(cFilterBoxes); ++i) {
    auto* box = new QCheckBox(FFilterGroup);
    FFilterBoxes[cFilterBoxes[i].first] = box;
    // The four boxes take rows 0 to 3 and columns 0 and 1; column 2 is left for the reset button
    // and row 4 for the diameter unit. A fifth box would land on row 4 too, so that fixed row must
    // move if the table grows.
    filter->addWidget(box, static_cast<int>(i), 0, 1, 2);
  }
  FResetButton = new QToolButton(FFilterGroup);
  FResetButton->setIcon(Icon(QStringLiteral("reset_filter")));
  FResetButton->setAutoRaise(true);
  connect(FResetButton, &QToolButton::clicked, this, [this] { ResetFilter(); });
  filter->addWidget(FResetButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
  FDiameterUnitGroup = new QWidget(FFilterGroup);
  // The caption above the box: side by side the two do not fit the column in every language.
  auto* unit = new QVBoxLayout(FDiameterUnitGroup);
  unit->setContentsMargins(0, 0, 0, 0);
  FDiameterUnitLabel = new QLabel(FDiameterUnitGroup);
  FDiameterUnit = new QComboBox(FDiameterUnitGroup);
  FDiameterUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  unit->addWidget(FDiameterUnitLabel);
  unit->addWidget(FDiameterUnit);
  filter->addWidget(FDiameterUnitGroup, 4, 0, 1, 3);
  filter->setColumnStretch(1, 1);
  column->addWidget(FFilterGroup);

  // The header asks for its texts while the page's children go, after the page itself is gone: the
  // lookup holds the session, which outlives the page, not the page.
  FAnchorModel =
      new TCandidateListModel([&session = FSession](std::int32_t aId) { return session.Text(aId); }, this);
  FAnchorView = new TCandidateListView(FAnchorModel, left);
  FAnchorView->setObjectName(QStringLiteral("grdAnchor"));
  connect(FAnchorView->Proxy(), &TResultSortFilterProxy::ValueFilterChanged, this,
          [this] { AnchorFilterChanged(); });
  connect(FAnchorView, &TCandidateListView::FocusedAnchorChanged, this,
          [this](int aAnchorId) { CandidateFocused(aAnchorId); });
  column->addWidget(FAnchorView, 1);

  FAnchorGroup = new QGroupBox(left);
  FAnchorGroup->setObjectName(QStringLiteral("lgAnchor"));
  auto* anchor = new QVBoxLayout(FAnchorGroup);
  FAnchorPicture = new QLabel(FAnchorGroup);
  FAnchorPicture->setAlignment(Qt::AlignCenter);
  anchor->addWidget(FAnchorPicture);
  FApprovalMenu = new QMenu(this);
  FDocumentMenu = new QMenu(this);
  // A QMenu hides the tooltips of its actions by default; here they carry the document paths set
  // in FillDocumentMenu.
  FApprovalMenu->setToolTipsVisible(true);
  FDocumentMenu->setToolTipsVisible(true);
  FApprovalButton = MenuButton(FApprovalMenu, "approval", FAnchorGroup);
  FDocumentButton = MenuButton(FDocumentMenu, "document", FAnchorGroup);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(FApprovalButton);
  buttons->addWidget(FDocumentButton);
  buttons->addStretch(1);
  anchor->addLayout(buttons);
  column->addWidget(FAnchorGroup);
  return left;
}

QCheckBox* TfrmResult::FilterCheckBox(std::int32_t aId) const {
  const auto found = FFilterBoxes.find(aId);
  return found == FFilterBoxes.end() ? nullptr : found->second;
}

void TfrmResult::Init() {
  InitEditors();
}

void TfrmResult::InitEditors() {
  for (const auto& [id, box] : FFilterBoxes) FEditors->InitCxCheckBox(box, id);
  FEditors->InitFilterDiameterUnit(FDiameterUnit, cInputFilterDiameterUnit);
  RefillAnchorList();
}

void TfrmResult::LoadAnchorTexts() {
  FFilterGroup->setTitle(Text(cTextFilter));
  for (const auto& [id, caption] : cFilterBoxes) FFilterBoxes.at(id)->setText(Text(caption));
  FDiameterUnitLabel->setText(Text(cTextDiameterUnit));
  // The entries are texts of the language.
  FEditors->InitFilterDiameterUnit(FDiameterUnit, cInputFilterDiameterUnit);
  FResetButton->setToolTip(Text(cTextResetFilter));
  FAnchorView->SetEmptyText(Text(cTextNoAnchors));
  FAnchorModel->RefreshTexts();
  FApprovalButton->setText(Text(cTextApproval));
  FDocumentButton->setText(Text(cTextDocuments));
  ShowSelectedAnchor();
}

// The order matters: SyncAnchorLists reads the rows and the sort order just set, and
// UpdateVisibilities reads the focus and the menus that ShowSelectedAnchor has dealt with. Queuing
// a calculation is left to the caller.
void TfrmResult::RefillAnchorList() {
  FAnchorModel->SetRows(FSession.CandidateAnchors());
  FAnchorView->SortByName();
  FAnchorView->FitColumns();
  SyncAnchorLists();
  ShowSelectedAnchor();
  UpdateVisibilities();
}

void TfrmResult::SyncAnchorLists() {
  // Works on a copy, sorted by the proxy's column, or by name while the proxy has none, so the
  // session gets the anchors in the order of the view.
  std::vector<TCandidateAnchor> rows = FAnchorModel->Rows();
  const TCandidateSortFilterProxy& proxy = *FAnchorView->Proxy();
  SortCandidates(rows, proxy.sortColumn() < 0 ? ccName : proxy.sortColumn());
  // Descending order is made by turning the sorted copy round: A, B, C becomes C, B, A. Rows with
  // equal keys change places too.
  if (proxy.sortOrder() == Qt::DescendingOrder) std::reverse(rows.begin(), rows.end());
  FSession.SetCalculatedAnchors(AnchorsToCalculate(rows, proxy.ValueFilter()));
}

void TfrmResult::AnchorFilterChanged() {
  // Set while ClearAnchorFilters runs, so that its change signal neither syncs the lists nor
  // queues a calculation.
  if (FFilterHandlerDetached) return;
  SyncAnchorLists();
  UpdateVisibilities();
  FSession.QueueChange(ciCalculate);
}

// The column filters switched off without the filter's change handler: the caller decides what
// follows.
void TfrmResult::ClearAnchorFilters() {
  // The old value is put back rather than false, so a call made while the handler is already
  // detached leaves it detached. The destructor below does this even if clearing throws.
  const bool detached = FFilterHandlerDetached;
  FFilterHandlerDetached = true;
  struct TAttachAgain {
    bool& FFlag;
    bool FOld;
    ~TAttachAgain() { FFlag = FOld; }
  } attachAgain{FFilterHandlerDetached, detached};
  FAnchorView->Proxy()->ClearValueFilters();
}

// InitEditors must follow both resets: it shows the stored filter and hands the session the rows
// without column filters. As the change handler is detached meanwhile, one calculation is queued
// here, however many column filters were set.
void TfrmResult::ResetFilter() {
  const TAnchorFilterState defaults;
  // Skipped when the filter already has its defaults, so the session is not told of a change that
  // is none. The 0 takes the place of an input id, as no single control was edited.
  if (!(FSession.AnchorFilter() == defaults)) FSession.SetAnchorFilter(defaults, 0);
  ClearAnchorFilters();
  InitEditors();
  UpdateVisibilities();
  FSession.QueueChange(ciCalculate);
}

void TfrmResult::ShowSelectedAnchor() {
  const int anchorId = FAnchorView->FocusedAnchorId();
  // 0 means no candidate has the focus. The menus are emptied as well, so that no document of the
  // previous anchor can still be picked.
  if (anchorId == 0) {
    FAnchorGroup->setTitle(Text(cTextAnchorCaption));
    FAnchorPicture->clear();
    FAnchorPicture->hide();
    FApprovalMenu->clear();
    FDocumentMenu->clear();
    return;
  }
  const TAnchorDetails details = FSession.AnchorDetails(anchorId);
  FAnchorGroup->setTitle(QString::fromStdString(details.FCaption));
  QPixmap picture;
  // Empty data is not tried, and loadFromData returns false for data it cannot decode; both leave
  // an empty label, which is then hidden.
  if (!details.FPicture.empty() &&
      picture.loadFromData(details.FPicture.data(), static_cast<uint>(details.FPicture.size()))) {
    // A taller picture is scaled down in proportion, a smaller one stays as it is: 300 by 192
    // becomes 150 by 96, while 80 by 60 is kept.
    FAnchorPicture->setPixmap(picture.height() > cPictureHeight
                                  ? picture.scaledToHeight(cPictureHeight, Qt::SmoothTransformation)
                                  : picture);
  } else {
    FAnchorPicture->clear();
  }
  FAnchorPicture->setVisible(!FAnchorPicture->pixmap().isNull());
  FillDocumentMenu(FApprovalMenu, details.FMenus.FApprovals);
  FillDocumentMenu(FDocumentMenu, details.FMenus.FDocuments);
}

// The documents of the anchor the group shows: the focused candidate, else the current result's.
void TfrmResult::InitDocuments() {
  // ShowSelectedAnchor empties the menus when no candidate is focused; this fills them from the
  // current result in that case.
  const int focused = FAnchorView->FocusedAnchorId();
  const TAnchorDetails details = FSession.AnchorDetails(focused != 0 ? focused : FSession.CurrentAnchorId());
  FillDocumentMenu(FApprovalMenu, details.FMenus.FApprovals);
  FillDocumentMenu(FDocumentMenu, details.FMenus.FDocuments);
  UpdateVisibilities();
}

void TfrmResult::FillDocumentMenu(QMenu* aMenu, const std::vector<TDocumentEntry>& aEntries) {
  // Clearing also deletes the menu's own actions together with their connections, so a refill
  // leaves no old handlers behind.
  aMenu->clear();
  for (const TDocumentEntry& entry : aEntries) {
    QAction* action = aMenu->addAction(QString::fromStdString(entry.FCaption));
    action->setToolTip(QString::fromStdString(entry.FPath));
    // The entry is captured by value: aEntries belongs to a local of the caller, which is gone by
    // the time the user picks the action.
    connect(action, &QAction::triggered, this, [this, entry] { OpenDocument(entry.FPath, entry.FCaption); });
  }
}

// ResolveDocumentLink sorts the path into address, file or neither, and just the first two reach
// the opener. An opener that returns false leads to a message, and so does a refusal; without
// FDialogs both stay silent.
void TfrmResult::OpenDocument(const std::string& aPath, const std::string& aCaption) {
  const std::filesystem::path folder = FSession.DocumentsFolder();
  const TDocumentLink link = ResolveDocumentLink(aPath, folder);
  const TOpenUrl open =
      FOpenUrl ? FOpenUrl : [](const QUrl& aUrl) { return QDesktopServices::openUrl(aUrl); };
  if (link.FKind == TDocumentLink::TKind::lkUrl) {
    if (!open(QUrl(QString::fromStdString(link.FUrl), QUrl::StrictMode)) && FDialogs)
      FDialogs->ShowError(NoProgramOpened(aCaption, link.FUrl));
  } else if (link.FKind == TDocumentLink::TKind::lkFile) {
    // fromLocalFile reads the string as a path, so a # in a file name stays part of the name
    // instead of starting a fragment.
    if (!open(QUrl::fromLocalFile(QString::fromStdString(link.FFile.string()))) && FDialogs)
      FDialogs->ShowError(NoProgramOpened(aCaption, link.FFile.string()));
  } else if (FDialogs) {
    FDialogs->ShowError(DocumentNotOpened(link, aPath, aCaption, folder, FSession.Text(cTextFileNotFound)));
  }
}

void TfrmResult::CandidateFocused(int aAnchorId) {
  ShowSelectedAnchor();
  UpdateVisibilities();
  // The anchor group is refreshed in either case; the hand-over to the result list stops here when
  // the focus came from that list or no candidate is focused.
  if (FSyncingFocus || aAnchorId == 0) return;
  // While the flag is set, a ResultFocused caused by this call still selects the result but does
  // not set the candidate focus in turn, which keeps the two lists from calling each other in a
  // circle.
  FSyncingFocus = true;
  FView->FocusAnchor(aAnchorId);
  FSyncingFocus = false;
}

void TfrmResult::ResultFocused(int aAnchorId) {
  // Selected first, because the proofs and forces are those of the session's current anchor, and
  // InitDocuments may fall back to it.
  FSession.SelectAnchorResult(aAnchorId);
  FillProofsAndForces();
  if (!FSyncingFocus) {
    FSyncingFocus = true;
    FAnchorView->FocusAnchor(aAnchorId);
    FSyncingFocus = false;
  }
  InitDocuments();
  FSession.QueueChange(ciResultRowSelected);
}

// Collects the facts and leaves the decision to ResultPageVisibilities. The document counts come
// from the menus' actions, so the menus must be filled before this call. The threaded rod and
// rebar boxes are not touched here.
void TfrmResult::UpdateVisibilities() {
  TResultPageState state;
  state.FDesignMethod = FSession.DesignMethod();
  state.FCatalogueHasMechanicalAnchors = FSession.CatalogueHasMechanicalAnchors();
  state.FAnchorFilterFiltered = IsFiltered(FSession.AnchorFilter());
  state.FColumnFilterActive = FAnchorView->Proxy()->ValueFilter().IsActive();
  state.FHasFocusedCandidate = FAnchorView->FocusedAnchorId() != 0;
  state.FApprovalEntries = static_cast<int>(FApprovalMenu->actions().size());
  state.FDocumentEntries = static_cast<int>(FDocumentMenu->actions().size());
  const TResultPageVisibility visible = ResultPageVisibilities(state);
  FFilterBoxes.at(cInputFilterMechanical)->setVisible(visible.FMechanicalAndAdhesive);
  FFilterBoxes.at(cInputFilterAdhesive)->setVisible(visible.FMechanicalAndAdhesive);
  FDiameterUnitGroup->setVisible(visible.FDiameterUnit);
  FResetButton->setVisible(visible.FResetFilter);
  FAnchorGroup->setVisible(visible.FSelectedAnchor);
  FApprovalButton->setVisible(visible.FApproval);
  FDocumentButton->setVisible(visible.FDocument);
}

}  // namespace gui
