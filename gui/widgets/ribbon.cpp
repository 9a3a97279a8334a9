#include "gui/widgets/ribbon.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

namespace gui {

namespace {

constexpr int cLargeIcon = 32;
constexpr int cSmallIcon = 16;

// A large button's caption on two lines, broken at the blank nearest the middle, so that long captions
// (in Spanish above all) keep the button narrow instead of being cut short.
QString TwoLines(const QString& aText) {
  if (aText.contains('\n') || aText.size() <= 10) return aText;
  int best = -1;
  for (int i = 0; i < aText.size(); ++i)
    if (aText[i] == ' ' && (best < 0 || std::abs(i - aText.size() / 2) < std::abs(best - aText.size() / 2)))
      best = i;
  if (best < 0) return aText;
  QString text = aText;
  text[best] = '\n';
  return text;
}

// A tool button does not hide with its action by itself; a hidden command must not show at all.
void FollowVisibility(QToolButton* aButton, QAction* aAction) {
  aButton->setVisible(aAction->isVisible());
  QObject::connect(aAction, &QAction::changed, aButton,
                   [aButton, aAction] { aButton->setVisible(aAction->isVisible()); });
}

QHBoxLayout* RowOfPage(QStackedWidget* aPages, int aTab) {
  return static_cast<QHBoxLayout*>(aPages->widget(aTab)->layout());
}

}  // namespace

TRibbonGroup::TRibbonGroup(QWidget* aParent) : QWidget(aParent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(2);
  FButtons = new QHBoxLayout;
  FButtons->setSpacing(2);
  column->addLayout(FButtons, 1);
  FCaption = new QLabel(this);
  FCaption->setAlignment(Qt::AlignHCenter);
  column->addWidget(FCaption);
}

void TRibbonGroup::SetCaption(const QString& aCaption) {
  FCaption->setText(aCaption);
}
QString TRibbonGroup::Caption() const {
  return FCaption->text();
}

QToolButton* TRibbonGroup::AddButton(QAction* aAction, QMenu* aMenu) {
  auto* button = new QToolButton(this);
  button->setDefaultAction(aAction);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setIconSize(QSize(cLargeIcon, cLargeIcon));
  button->setAutoRaise(true);
  // A large button is never squeezed below its caption.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  if (aMenu != nullptr) {
    button->setMenu(aMenu);
    button->setPopupMode(QToolButton::InstantPopup);
  }
  FButtons->addWidget(button);
  FollowVisibility(button, aAction);
  // The button takes its text from the action on every change; the two-line form follows it.
  const auto wrap = [button, aAction] { button->setText(TwoLines(aAction->text())); };
  connect(aAction, &QAction::changed, button, wrap);
  wrap();
  return button;
}

TRibbon::TRibbon(QWidget* aParent) : QWidget(aParent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FQuickAccess = new QWidget(this);
  FQuickAccessLayout = new QHBoxLayout(FQuickAccess);
  FQuickAccessLayout->setContentsMargins(2, 0, 2, 0);
  FQuickAccessLayout->setSpacing(0);
  FQuickAccessLayout->addStretch(1);
  column->addWidget(FQuickAccess);
  FTabs = new QTabBar(this);
  FTabs->setDrawBase(false);
  FTabs->setExpanding(false);
  FTabs->installEventFilter(this);
  column->addWidget(FTabs);
  FPages = new QStackedWidget(this);
  FPages->setFrameShape(QFrame::StyledPanel);
  column->addWidget(FPages);
  FLogo = new QLabel(this);
  FLogo->hide();
  connect(FTabs, &QTabBar::currentChanged, this, [this](int aTab) {
    if (aTab >= 0 && aTab < FPages->count()) FPages->setCurrentIndex(aTab);
    UpdateLogoVisibility();
    if (!FSilent) emit CurrentTabChanged(aTab);
  });
}

int TRibbon::AddTab(const QString& aCaption) {
  auto* page = new QWidget(FPages);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  row->addStretch(1);
  FPages->addWidget(page);
  const QSignalBlocker block(FTabs);  // the first tab becomes current without a page change
  return FTabs->addTab(aCaption);
}

TRibbonGroup* TRibbon::AddGroup(int aTab, const QString& aCaption) {
  auto* row = RowOfPage(FPages, aTab);
  auto* group = new TRibbonGroup(FPages->widget(aTab));
  group->SetCaption(aCaption);
  // Groups stand side by side, each followed by a thin line; the stretch stays last.
  row->insertWidget(row->count() - 1, group);
  auto* line = new QFrame(FPages->widget(aTab));
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  row->insertWidget(row->count() - 1, line);
  return group;
}

QToolButton* TRibbon::AddQuickAccess(QAction* aAction, bool aNewGroup) {
  if (aNewGroup) {
    auto* line = new QFrame(FQuickAccess);
    line->setFrameShape(QFrame::VLine);
    FQuickAccessLayout->insertWidget(FQuickAccessLayout->count() - 1, line);
  }
  auto* button = new QToolButton(FQuickAccess);
  button->setDefaultAction(aAction);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setIconSize(QSize(cSmallIcon, cSmallIcon));
  button->setAutoRaise(true);
  FQuickAccessLayout->insertWidget(FQuickAccessLayout->count() - 1, button);
  FollowVisibility(button, aAction);
  return button;
}

void TRibbon::SetTabVisible(int aTab, bool aVisible) {
  if (FTabs->isTabVisible(aTab) == aVisible) return;
  FTabs->setTabVisible(aTab, aVisible);
  // The bar lays its tabs out anew only when asked to.
  FTabs->adjustSize();
  FTabs->updateGeometry();
}

void TRibbon::SetCurrentTab(int aTab, bool aSilent) {
  FSilent = aSilent;
  FTabs->setCurrentIndex(aTab);
  FSilent = false;
}

void TRibbon::SetMinimized(bool aMinimized) {
  if (aMinimized == FMinimized) return;
  FMinimized = aMinimized;
  FPages->setVisible(!aMinimized);
  UpdateLogoVisibility();
  emit MinimizedChanged(aMinimized);
}

int TRibbon::GroupsWidth() const {
  const QWidget* page = FPages->currentWidget();
  if (page == nullptr) return 0;
  // The groups with their separating lines and the row's margins, as the row's layout wants them.
  return page->layout() ? page->layout()->sizeHint().width() : 0;
}

void TRibbon::SetLogo(const QPixmap& aLogo) {
  FLogo->setPixmap(aLogo);
  FLogo->resize(aLogo.isNull() ? QSize() : aLogo.deviceIndependentSize().toSize());
  UpdateLogoVisibility();
}

void TRibbon::UpdateLogoVisibility() {
  const QPixmap logo = FLogo->pixmap();
  const int room = static_cast<int>(std::ceil(35.0 * logicalDpiX() / 96.0)) + FLogo->width() + GroupsWidth();
  const bool visible = !logo.isNull() && !FMinimized && room < width();
  if (visible) {
    const QRect area = FPages->geometry();
    FLogo->move(width() - FLogo->width() - 8,
                area.top() + std::max(0, (area.height() - FLogo->height()) / 2));
    FLogo->raise();
  }
  FLogo->setVisible(visible);
}

void TRibbon::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  UpdateLogoVisibility();
}

bool TRibbon::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == FTabs && aEvent->type() == QEvent::MouseButtonDblClick) {
    SetMinimized(!FMinimized);
    return true;
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

}  // namespace gui
