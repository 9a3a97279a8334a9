// The program as main() builds it (input, picture and report pages over the real session), shown and
// active so that its shortcuts take the keys, and the few moves an engineer makes with keyboard and
// mouse: a click into an edit and typing, a ribbon tab or button clicked, a calculation awaited.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/model/anchor_project.h"
#include "gui/app/picture_report_pages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_editors.h"
#include "gui/pages/input_pages.h"
#include "gui/widgets/navigation_bar.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"

namespace gui::testing_support {

inline const std::filesystem::path cSampleProjects = DOVETTA_SAMPLE_PROJECTS;

struct TShownProgram : TMakerClasses {
  TShownProgram()
      : FSession(platform::TProgramPaths(DOVETTA_PROGRAM_FOLDER), std::vector<std::string>{}),
        FContext(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, Factories()) {
    FWindow.resize(1280, 900);
    FWindow.show();
    FWindow.activateWindow();
    FActive = QTest::qWaitForWindowActive(&FWindow);
  }
  TPageFactories Factories() {
    TPageFactories factories = InputPageFactories(FContext);
    factories.merge(PictureAndReportFactories(FSession));
    return factories;
  }
  template <class Widget = QWidget>
  Widget* Control(std::int32_t aId) const {
    for (TfrmCustom* page : FWindow.InputPages())
      for (QWidget* child : page->findChildren<QWidget*>())
        if (TAnchorEditors::InputId(child) == aId) return qobject_cast<Widget*>(child);
    return nullptr;
  }
  // The start tab, then the navigation bar opens the input page (0 material, 1 geometry, 2 plate, 3 loads).
  void ShowInputPage(int aPage) {
    ClickTab(rtStart);
    FWindow.findChild<TNavigationBar*>()->ShowItem(aPage);
    QApplication::processEvents();
  }
  // A click on the ribbon's tab aTab.
  void ClickTab(int aTab) {
    QTabBar* tabs = FWindow.Ribbon()->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(aTab).center());
    QApplication::processEvents();
  }
  // The visible ribbon or quick-access button of the command aTag.
  QToolButton* Button(int aTag) const {
    for (QToolButton* button : FWindow.findChildren<QToolButton*>())
      if (button->defaultAction() == FWindow.Action(aTag) && button->isVisible()) return button;
    return nullptr;
  }
  // The keys aKey with aModifiers pressed where the focus is (the window when nothing holds it).
  void Press(Qt::Key aKey, Qt::KeyboardModifiers aModifiers) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &FWindow, aKey, aModifiers);
  }
  core::TAnchorPosition& Position() { return *FSession.Session().Project().CurrentPosition(); }
  bool AwaitRuns() {
    return QTest::qWaitFor(
        [this] { return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible(); }, 60000);
  }
  // Ctrl+Shift+C, and the run's end.
  bool Calculate() {
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return AwaitRuns();
  }

  TDesignWindowSession FSession;
  TDataModulePageContext FContext;
  TRecordingDialogs FDialogs;
  TfrmFenwaAnchorMain FWindow;
  bool FActive = false;
};

// A click into the edit selects what it shows; the keys replace it. The focus stays in the edit.
inline void TypeInto(QLineEdit* aEdit, const char* aText) {
  ASSERT_NE(aEdit, nullptr) << aText;
  ASSERT_TRUE(aEdit->isVisible()) << aText;
  // Another program's window on the same display may have taken the keyboard meanwhile.
  aEdit->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(aEdit->window())) << aText;
  QTest::mouseClick(aEdit, Qt::LeftButton);
  QTest::keyClick(aEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(aEdit, QString::fromUtf8(aText));
  ASSERT_TRUE(aEdit->hasFocus());
}

}  // namespace gui::testing_support
