// A small ribbon of our own (Qt has none): a quick-access bar, a tab bar, and per tab a row of groups
// of large tool buttons with the group's caption below. A double click on a tab minimises the ribbon to
// its tab bar and a second one restores it. Buttons show QActions, so enabling, checking and texts
// follow the actions.
// Ownership: the ribbon owns its groups and buttons (Qt parents); actions stay the caller's.
// Threads: the interface thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;

namespace gui {

class TRibbonGroup : public QWidget {
  Q_OBJECT
 public:
  explicit TRibbonGroup(QWidget* aParent = nullptr);
  void SetCaption(const QString& aCaption);
  QString Caption() const;
  // A large button (icon above text) for aAction; with aMenu it drops that menu down instead.
  QToolButton* AddButton(QAction* aAction, QMenu* aMenu = nullptr);

 private:
  QHBoxLayout* FButtons;
  QLabel* FCaption;
};

class TRibbon : public QWidget {
  Q_OBJECT
 public:
  explicit TRibbon(QWidget* aParent = nullptr);

  int AddTab(const QString& aCaption);
  TRibbonGroup* AddGroup(int aTab, const QString& aCaption);
  // The quick-access bar above the tabs: small buttons, a separator before a new group.
  QToolButton* AddQuickAccess(QAction* aAction, bool aNewGroup = false);

  int TabCount() const { return FTabs->count(); }
  void SetTabCaption(int aTab, const QString& aCaption) { FTabs->setTabText(aTab, aCaption); }
  QString TabCaption(int aTab) const { return FTabs->tabText(aTab); }
  void SetTabVisible(int aTab, bool aVisible);
  bool IsTabVisible(int aTab) const { return FTabs->isTabVisible(aTab); }
  int CurrentTab() const { return FTabs->currentIndex(); }
  // Selects aTab; with aSilent no CurrentTabChanged is emitted (the window changes pages itself).
  void SetCurrentTab(int aTab, bool aSilent = false);
  bool IsMinimized() const { return FMinimized; }
  void SetMinimized(bool aMinimized);

  QTabBar* TabBar() const { return FTabs; }
  QWidget* QuickAccessBar() const { return FQuickAccess; }
  // The widths of the groups of the current tab, for the logo's room.
  int GroupsWidth() const;
  // The maker's logo at the right end of the groups (a null pixmap: no logo). It shows only while the
  // groups are shown (not minimised) and 35 pixels (scaled to the screen), the logo and the groups fit
  // within the ribbon's width.
  void SetLogo(const QPixmap& aLogo);
  QLabel* Logo() const { return FLogo; }
  void UpdateLogoVisibility();

 signals:
  void CurrentTabChanged(int aTab);
  void MinimizedChanged(bool aMinimized);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  QWidget* FQuickAccess;
  QHBoxLayout* FQuickAccessLayout;
  QTabBar* FTabs;
  QStackedWidget* FPages;
  QLabel* FLogo;
  bool FMinimized = false;
  bool FSilent = false;
};

}  // namespace gui
