/*
 * Drives a shown TRibbon with real mouse events and checks what it displays and which signals it
 * sends: a button mirrors its QAction, a tab switch hides the other tab's groups, a double click
 * minimises, and the logo gives way to the groups. The fixture brings up the application and the
 * icons before a test body builds a widget. Each test waits until the window is exposed, since
 * visibility and positions are read from the laid-out window.
 */
#include "gui/widgets/ribbon.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "gui/widgets/icons.h"
#include "gui/widgets/tests/widget_test_app.h"

namespace gui {
namespace {

// A widget or pixmap needs the QApplication to exist, so SetUp asks for it first. App() hands back
// the same static object to each test, while InitIcons runs again before each one.
class Ribbon : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::App();
    InitIcons();
  }
};

TEST_F(Ribbon, ButtonsFollowTheirActionsAndTabsSwitchTheGroups) {
  TRibbon ribbon;
  const int start = ribbon.AddTab("Start");
  const int result = ribbon.AddTab("Result overview");
  QAction calculate(Icon("calculate"), "Calculate");
  auto* group = ribbon.AddGroup(start, "Calculation");
  QToolButton* button = group->AddButton(&calculate);
  ribbon.AddQuickAccess(&calculate, true);
  ribbon.resize(600, 140);
  ribbon.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));

  EXPECT_FALSE(calculate.icon().isNull()) << "the icon resources are compiled in";
  EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(button->text(), "Calculate");
  // Only the action is changed; the button has to follow. The action is enabled again before the
  // click, because a disabled button triggers nothing.
  calculate.setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  QSignalSpy triggered(&calculate, &QAction::triggered);
  calculate.setEnabled(true);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(triggered.count(), 1);

  calculate.setVisible(false);
  EXPECT_FALSE(button->isVisibleTo(&ribbon)) << "a hidden command shows no button";
  calculate.setVisible(true);
  EXPECT_TRUE(button->isVisibleTo(&ribbon));

  QSignalSpy changed(&ribbon, &TRibbon::CurrentTabChanged);
  QTest::mouseClick(ribbon.TabBar(), Qt::LeftButton, {}, ribbon.TabBar()->tabRect(result).center());
  ASSERT_EQ(changed.count(), 1);
  // takeFirst also removes the emission, so the spy is back at 0 for the silent selection below.
  EXPECT_EQ(changed.takeFirst().at(0).toInt(), result);
  EXPECT_FALSE(group->isVisible()) << "the start tab's groups are hidden on the other tab";

  ribbon.SetCurrentTab(start, true);
  EXPECT_EQ(changed.count(), 0) << "a silent selection changes no page";
  EXPECT_EQ(ribbon.CurrentTab(), start);
  ribbon.SetTabVisible(result, false);
  EXPECT_FALSE(ribbon.IsTabVisible(result));
}

TEST_F(Ribbon, ADoubleClickOnTheTabsMinimisesAndASecondRestores) {
  TRibbon ribbon;
  const int start = ribbon.AddTab("Start");
  QAction action("New");
  auto* group = ribbon.AddGroup(start, "Project");
  group->AddButton(&action);
  ribbon.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));
  QSignalSpy minimized(&ribbon, &TRibbon::MinimizedChanged);
  // Taken once, before minimising: the second double click aims at the same point, so the tab must
  // stay in place while the groups are hidden.
  const QPoint onTab = ribbon.TabBar()->tabRect(start).center();
  QTest::mouseDClick(ribbon.TabBar(), Qt::LeftButton, {}, onTab);
  EXPECT_TRUE(ribbon.IsMinimized());
  EXPECT_FALSE(group->isVisible());
  QTest::mouseDClick(ribbon.TabBar(), Qt::LeftButton, {}, onTab);
  EXPECT_FALSE(ribbon.IsMinimized());
  EXPECT_TRUE(group->isVisible());
  ASSERT_EQ(minimized.count(), 2);
  EXPECT_TRUE(minimized.at(0).at(0).toBool());
  EXPECT_FALSE(minimized.at(1).at(0).toBool());
}

// The logo shows while the groups and it fit with 35 pixels to spare, and never while minimised.
TEST_F(Ribbon, ShowsTheLogoOnlyWhereItFitsAndNotWhileMinimised) {
  TRibbon ribbon;
  const int start = ribbon.AddTab("Start");
  QAction calculate(Icon("calculate"), "Calculate");
  ribbon.AddGroup(start, "Calculation")->AddButton(&calculate);
  QPixmap logo(120, 40);
  logo.fill(Qt::blue);
  ribbon.SetLogo(logo);
  ribbon.resize(800, 140);
  ribbon.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));
  EXPECT_TRUE(ribbon.Logo()->isVisible());
  EXPECT_GE(ribbon.Logo()->x(), ribbon.GroupsWidth());
  // The groups plus 35 + 120 pixels need more than the width: no logo.
  ribbon.resize(ribbon.GroupsWidth() + 35 + 120, 140);
  QApplication::processEvents();
  EXPECT_FALSE(ribbon.Logo()->isVisible());
  // The limit is the groups plus 155 pixels (35 + 120); this width is the groups plus 161, so the
  // logo returns.
  ribbon.resize(ribbon.GroupsWidth() + 35 + 121 + 5, 140);
  QApplication::processEvents();
  EXPECT_TRUE(ribbon.Logo()->isVisible());
  QTest::mouseDClick(ribbon.TabBar(), Qt::LeftButton, Qt::NoModifier, ribbon.TabBar()->tabRect(0).center());
  EXPECT_TRUE(ribbon.IsMinimized());
  EXPECT_FALSE(ribbon.Logo()->isVisible());
  QTest::mouseDClick(ribbon.TabBar(), Qt::LeftButton, Qt::NoModifier, ribbon.TabBar()->tabRect(0).center());
  EXPECT_TRUE(ribbon.Logo()->isVisible());
}

}  // namespace
}  // namespace gui
