#include "gui/window/pages.h"

#include <QVBoxLayout>

#include "gui/change_items.h"

namespace gui {

namespace {

constexpr std::int32_t cTextClickCalculate = 20000244;

QString ToQ(const std::string& aText) {
  return QString::fromStdString(aText);
}

}  // namespace

TfrmPlaceholder::TfrmPlaceholder(IWindowSession& aSession, std::int32_t aCaptionId, QWidget* aParent)
    : TfrmCustom(aParent), FSession(aSession), FCaptionId(aCaptionId), FLabel(new QLabel(this)) {
  auto* column = new QVBoxLayout(this);
  FLabel->setAlignment(Qt::AlignCenter);
  FLabel->setMinimumHeight(60);
  column->addWidget(FLabel);
}

void TfrmPlaceholder::LoadResStrings() {
  FLabel->setText(FCaptionId == 0 ? QString() : ToQ(FSession.Text(FCaptionId)));
}

TfrmResult::TfrmResult(IWindowSession& aSession, QWidget* aParent)
    : TfrmCustom(aParent),
      FSession(aSession),
      FModel(new TResultListModel([&aSession](std::int32_t aId) { return aSession.Text(aId); }, this)),
      FView(new TResultListView(FModel, this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(FView);
  connect(FView, &TResultListView::FocusedAnchorChanged, this, [this](int aAnchorId) {
    if (FFilling || aAnchorId == 0) return;
    FSession.SelectAnchorResult(aAnchorId);
    FSession.QueueChange(ciResultRowSelected);
  });
}

void TfrmResult::NotifyChange(std::int32_t aLastChangedItem) {
  switch (ResultPageReaction(aLastChangedItem)) {
    case TResultPageReaction::rpClearColumnFilters:
      FView->Proxy()->ClearValueFilters();
      break;
    case TResultPageReaction::rpRefillAnchorListAndClearResult:
      ClearResult();
      break;
    default:
      break;
  }
}

void TfrmResult::LoadResStrings() {
  FView->SetEmptyText(ToQ(FSession.Text(cTextClickCalculate)));
  FModel->RefreshTexts();
}

void TfrmResult::ClearResult() {
  FFilling = true;
  FModel->Clear();
  FFilling = false;
}

void TfrmResult::UpdateResult() {
  FFilling = true;
  FModel->SetRows(FSession.ResultRows());
  FView->SortByUtilisation();
  FView->resizeColumnsToContents();
  FView->FocusAnchor(FSession.CurrentAnchorId());
  FFilling = false;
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

void TfrmPlausibility::UpdatePlausibilities() {
  std::vector<std::string> global;
  for (const auto& entry : FSession.GlobalPlausibility()) global.push_back(entry.FText);
  FModel->SetEntries(global, FSession.CurrentAnchorPlausibility());
}

}  // namespace gui
