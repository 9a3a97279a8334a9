// The one QGuiApplication of the paint tests, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise: fonts come from fontconfig, no display is needed.
#pragma once

#include <QGuiApplication>

namespace equations::test {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "report_equations_paint_tests";
  static char* argv[] = {name, nullptr};
  [[maybe_unused]] static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
}

}  // namespace equations::test
