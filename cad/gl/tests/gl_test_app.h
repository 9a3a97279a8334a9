// The one QApplication of the tests that draw with OpenGL. It runs on the X display xvfb-run gives:
// Qt's offscreen platform has no OpenGL. A fixture derives from TQtAppTest to have it made once.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace cad::test {

struct TQtAppTest : ::testing::Test {
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "cad_gl_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }
};

}  // namespace cad::test
