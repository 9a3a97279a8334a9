/*
 * Builds the placeholder page, the result page and the plausibility strip, all of which read their
 * data from IWindowSession. The result page is made through the class registry, which it enters at
 * module initialisation. Its data flows one way on a refresh: the session's rows go into the list
 * model, the session's current anchor is focused, and the proofs and forces are then filled for
 * that anchor. Focus moved in the list goes the other way, through ResultFocused, unless FFilling
 * says that the page itself is rebuilding the list.
 */
#include "gui/window/pages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/app/session/class_registry.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/result_order.h"
#include "gui/widgets/utilisation_delegate.h"

namespace gui {

// The indices are the positions in which ConstructResultPage passes its arguments: parent 0,
// session 1, dialogs 2. The session travels as a pointer and is dereferenced here, so it must not
// be null.
void RegisterResultPage() {
  core::TClassRegistry::Register<TfrmResult>([](const core::TClassArgs& aArgs) {
    return std::make_unique<TfrmResult>(*core::TClassRegistry::Arg<IWindowSession*>(aArgs, 1),
                                        core::TClassRegistry::Arg<QWidget*>(aArgs, 0),
                                        core::TClassRegistry::Arg<IWindowDialogs*>(aArgs, 2));
  });
}

std::unique_ptr<TfrmResult> ConstructResultPage(IWindowSession& aSession, QWidget* aParent,
                                                IWindowDialogs* aDialogs) {
  // The parent goes first although it is the second parameter here; this order must match the
  // indices read in RegisterResultPage.
  return core::TClassRegistry::Construct<TfrmResult>(aParent, &aSession, aDialogs);
}

namespace {

// At module initialisation, so every window of the process finds the page registered.
[[maybe_unused]] const bool cResultPageRegistered = (RegisterResultPage(), true);

constexpr std::int32_t cTextClickCalculate = 20000244;
constexpr std::int32_t cTextProof = 20000205;
constexpr std::int32_t cTextCapacity = 20000260;
constexpr std::int32_t cTextUtilisation = 20000006;
constexpr std::int32_t cTextResults = 20000178;
constexpr std::int32_t cTextAnchor = 20000049;
constexpr int cLeftInitialWidth = 330;

// A table for display only: no editing, selection or keyboard focus. aParent owns the view, while
// the model keeps its own parent because setModel does not take ownership.
QTableView* DetailView(QStandardItemModel* aModel, QWidget* aParent) {
  auto* view = new QTableView(aParent);
  view->setModel(aModel);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setFocusPolicy(Qt::NoFocus);
  view->verticalHeader()->hide();
  // Each column as wide as its texts and caption; the last one takes what is left.
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

// The value is stored as a QVariant under the display role, so a number stays a number instead of
// becoming text. The model that the cell is appended to takes ownership.
QStandardItem* Cell(const QVariant& aValue) {
  auto* item = new QStandardItem();
  item->setData(aValue, Qt::DisplayRole);
  item->setEditable(false);
  return item;
}

QString ToQ(const std::string& aText) {
  return QString::fromStdString(aText);
}

}  // namespace

// The label stays empty until LoadResStrings runs, since the constructor only lays it out.
TfrmPlaceholder::TfrmPlaceholder(IWindowSession& aSession, std::int32_t aCaptionId, QWidget* aParent)
    : TfrmCustom(aParent), FSession(aSession), FCaptionId(aCaptionId), FLabel(new QLabel(this)) {
  auto* column = new QVBoxLayout(this);
  FLabel->setAlignment(Qt::AlignCenter);
  FLabel->setMinimumHeight(60);
  column->addWidget(FLabel);
}

// Caption id 0 stands for no caption and is not looked up in the session.
void TfrmPlaceholder::LoadResStrings() {
  FLabel->setText(FCaptionId == 0 ? QString() : ToQ(FSession.Text(FCaptionId)));
}

TfrmResult::TfrmResult(IWindowSession& aSession, QWidget* aParent, IWindowDialogs* aDialogs)
    : TfrmCustom(aParent),
      FSession(aSession),
      FDialogs(aDialogs),
      FEditors(new TResultEditors(aSession, this)),
      FModel(new TResultListModel([&aSession](std::int32_t aId) { return aSession.Text(aId); }, this)),
      FView(new TResultListView(FModel, this)),
      FProofs(new QStandardItemModel(0, 4, this)),
      FForces(new QStandardItemModel(0, 3, this)),
      FProofView(DetailView(FProofs, this)),
      FForceView(DetailView(FForces, this)),
      FReason(new QLabel(this)) {
  // Column 2 is the utilisation, in the order set by SetDetailHeaders and FillProofsAndForces;
  // moving that column means changing all three. The view does not own a delegate, so it is given
  // the view as parent.
  FProofView->setItemDelegateForColumn(2, new TUtilisationDelegate(FProofView));
  FReason->setWordWrap(true);
  FReason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text keeps characters such as < in a reason from being read as markup.
  FReason->setTextFormat(Qt::PlainText);
  FReason->setStyleSheet(QStringLiteral("QLabel { color: red; background: white; padding: 6px; }"));
  FReason->hide();
  FMainSplitter = new QSplitter(Qt::Horizontal, this);
  FMainSplitter->setObjectName(QStringLiteral("spMain"));
  FMainSplitter->setChildrenCollapsible(false);
  FMainSplitter->addWidget(BuildLeft());
  auto* rows = new QSplitter(Qt::Vertical, FMainSplitter);
  rows->addWidget(FView);
  auto* details = new QSplitter(Qt::Horizontal, rows);
  // The proofs' place: the proofs, or why an anchor has none.
  auto* proofs = new QWidget(details);
  auto* proofColumn = new QVBoxLayout(proofs);
  proofColumn->setContentsMargins(0, 0, 0, 0);
  proofColumn->setSpacing(0);
  proofColumn->addWidget(FProofView);
  // The stretch lets the reason fill the whole place when the proof table is hidden.
  proofColumn->addWidget(FReason, 1);
  details->addWidget(proofs);
  details->addWidget(FForceView);
  details->setStretchFactor(0, 3);
  details->setStretchFactor(1, 2);
  rows->addWidget(details);
  rows->setStretchFactor(0, 3);
  rows->setStretchFactor(1, 2);
  FMainSplitter->addWidget(rows);
  FMainSplitter->setStretchFactor(1, 1);
  // Starts at 330 to 660, a third for the left part. Only index 1 has a stretch factor, so extra
  // width goes to the right.
  FMainSplitter->setSizes({cLeftInitialWidth, 2 * cLeftInitialWidth});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(FMainSplitter);
  connect(FView, &TResultListView::FocusedAnchorChanged, this, [this](int aAnchorId) {
    // Focus moves caused by refilling the list are ignored, as is id 0, which names no anchor.
    if (FFilling || aAnchorId == 0) return;
    ResultFocused(aAnchorId);
  });
}

void TfrmResult::NotifyChange(std::int32_t aLastChangedItem) {
  // ResultPageReaction decides which items matter to this page; a reaction without a case here
  // changes nothing.
  switch (ResultPageReaction(aLastChangedItem)) {
    case TResultPageReaction::rpInitEditors:
      InitEditors();
      break;
    case TResultPageReaction::rpClearColumnFilters:
      FView->Proxy()->ClearValueFilters();
      ClearAnchorFilters();
      SyncAnchorLists();
      UpdateVisibilities();
      break;
    case TResultPageReaction::rpRefillAnchorListAndClearResult:
      RefillAnchorList();
      ClearResult();
      break;
    default:
      break;
  }
}

void TfrmResult::LoadResStrings() {
  FView->SetEmptyText(ToQ(FSession.Text(cTextClickCalculate)));
  FModel->RefreshTexts();
  SetDetailHeaders();
  LoadAnchorTexts();
  // The proof names are texts of the language too.
  if (FProofs->rowCount() > 0) FillProofsAndForces();
}

void TfrmResult::SetDetailHeaders() {
  // The design method picks the symbols of the force columns: Nu and Vu for ACI 318, otherwise Nd
  // and Vd. Each fill calls this again, so the headers follow a changed method.
  const bool aci318 = FSession.DesignMethod() == cDesignMethodACI318;
  FProofs->setHorizontalHeaderLabels({ToQ(FSession.Text(cTextProof)), ToQ(FSession.Text(cTextCapacity)),
                                      ToQ(FSession.Text(cTextUtilisation)),
                                      ToQ(FSession.Text(cTextResults))});
  FForces->setHorizontalHeaderLabels(
      {ToQ(FSession.Text(cTextAnchor)), aci318 ? "Nu" : "Nd", aci318 ? "Vu" : "Vd"});
}

// setRowCount(0) drops the rows but keeps the column headers. The proof table is shown again
// because a refused anchor may have hidden it.
void TfrmResult::ClearResult() {
  FFilling = true;
  FModel->Clear();
  FProofs->setRowCount(0);
  FForces->setRowCount(0);
  FReason->clear();
  FReason->hide();
  FProofView->show();
  FFilling = false;
  ShowSelectedAnchor();
}

void TfrmResult::FillProofsAndForces() {
  FProofs->setRowCount(0);
  FForces->setRowCount(0);
  SetDetailHeaders();
  for (const TProofRow& proof : FSession.CurrentProofs()) {
    // The verdict: a missing value or one above 100 fails, none below 0.
    const double value = proof.FUtilisation;
    // The missing value is tested first, so it gets the cross whatever number encodes it. For
    // example, 87.5 and exactly 100 get the tick, 100.1 gets the cross, and any other negative
    // value gets an empty cell.
    const QString verdict = value == cUtilisationNoValue || value > 100 ? QStringLiteral("\u2717")
                            : value >= 0                                ? QStringLiteral("\u2713")
                                                                        : QString();
    auto* verdictCell = Cell(verdict);
    // The colour comes from VerdictColour and not from the sign chosen above; whatever is not
    // green is painted red.
    verdictCell->setForeground(VerdictColour(value) == TVerdictColour::vcGreen ? QColor(0, 128, 0) : Qt::red);
    FProofs->appendRow({Cell(ToQ(proof.FName)), Cell(ToQ(proof.FCapacity)), Cell(value), verdictCell});
  }
  for (const TForceRow& force : FSession.CurrentForces())
    FForces->appendRow({Cell(force.FAnchorIndex), Cell(ToQ(force.FN)), Cell(ToQ(force.FV))});
  // An anchor that is not applicable has no proofs: their place says why.
  const TResultRow* focused = FModel->RowOfAnchor(FSession.CurrentAnchorId());
  const bool refused = FProofs->rowCount() == 0 && focused != nullptr && !focused->FReason.empty();
  FReason->setText(refused ? ToQ(focused->FReason) : QString());
  FReason->setVisible(refused);
  FProofView->setVisible(!refused);
  FProofView->resizeColumnsToContents();
  FForceView->resizeColumnsToContents();
}

void TfrmResult::UpdateResult() {
  // Replacing, sorting and focusing can all move the list's focus; the flag keeps these moves from
  // reaching ResultFocused as if the user had made them.
  FFilling = true;
  FModel->SetRows(FSession.ResultRows());
  FView->SortByUtilisation();
  FView->resizeColumnsToContents();
  FView->FocusAnchor(FSession.CurrentAnchorId());
  FFilling = false;
  // Runs after SetRows because it looks up the focused anchor's reason in the new rows.
  FillProofsAndForces();
  // The candidate of the current result shows in the selected-anchor group.
  FSyncingFocus = true;
  FAnchorView->FocusAnchor(FSession.CurrentAnchorId());
  FSyncingFocus = false;
  ShowSelectedAnchor();
}

TfrmPlausibility::TfrmPlausibility(IWindowSession& aSession, QWidget* aParent)
    : TfrmCustom(aParent),
      FSession(aSession),
      FModel(new TPlausibilityListModel(this)),
      FView(new TPlausibilityListView(this)) {
  FView->setModel(FModel);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(FView);
}

// Both lists are read afresh and handed over together, the global entries reduced to their texts,
// so a change to either needs this whole call again.
void TfrmPlausibility::UpdatePlausibilities() {
  std::vector<std::string> global;
  for (const auto& entry : FSession.GlobalPlausibility()) global.push_back(entry.FText);
  FModel->SetEntries(global, FSession.CurrentAnchorPlausibility());
}

}  // namespace gui
