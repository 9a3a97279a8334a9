// What a service (or whoever serves its socket) sends cannot crash or grow the tray: deep JSON is
// refused, a flood of notifications shows one box at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <functional>

#include "update/tray/tests/tray_fixture.h"
#include "update/tray/tests/tray_window_fixture.h"
#include "update/tray/ui/fenwa_update_tray.h"
#include "update/update_types.h"

namespace {

using tray_test::Code;

std::size_t VisibleMessageBoxes() {
  std::size_t count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) ++count;
  return count;
}

void CloseMessageBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) box->close();
  QApplication::processEvents();
}

class TTrayAttackTest : public tray_test::TTrayWindowTest {};

// 300 notifications that each want a box: one box is shown, with the newest text.
TEST_F(TTrayAttackTest, AFloodOfNotificationsShowsOneBoxAtATime) {
  auto tray = MakeTray(tray_test::User());
  CloseMessageBoxes();
  for (int i = 0; i < 300; ++i)
    Reply(*tray, update::TUpdateReply::Error_AccessDenied,
          update::Int32Payload(Code(i % 2 == 0 ? update::TUpdateRequest::Set_Settings
                                               : update::TUpdateRequest::Start_Install)));
  QApplication::processEvents();
  EXPECT_EQ(VisibleMessageBoxes(), 1u);
  CloseMessageBoxes();
  // Once it is closed, the next notification opens a box again.
  Reply(*tray, update::TUpdateReply::Error_AccessDenied,
        update::Int32Payload(Code(update::TUpdateRequest::Set_Settings)));
  EXPECT_EQ(VisibleMessageBoxes(), 1u);
  CloseMessageBoxes();
}

// A state record of 480,000 "[" (the parser recursed once per bracket) reads as no record; the tray
// lives on. Parsed in a child, so a crash fails the test instead of ending it.
TEST(TrayRecords, ADeeplyNestedRecordFromTheServiceIsRefusedWithoutACrash) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    update::TUpdateState state;
    state.LoadFromJson("{\"FileCheck\":" + std::string(480000, '['));
    update::TUpdateProgress progress;
    progress.LoadFromJson(std::string(480000, '{'));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
