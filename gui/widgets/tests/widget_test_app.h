// The one QApplication of an interface test program (widgets, window, preview), on Qt's offscreen
// platform.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

namespace gui::testing_support {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace gui::testing_support
