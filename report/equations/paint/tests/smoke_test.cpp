/*
 * Lays out one small formula with an exponent and a fraction, and expects a positive width once
 * the GUI application exists.
 */
#include <gtest/gtest.h>

#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/tests/gui_application.h"

namespace equations {
TEST(TFormulaLayoutSmoke, LaysOut) {
  test::EnsureGuiApplication();
  TEquationSettings s;
  s.SetFormula("x^2 + \\frac{a}{b}");
  const TFormulaLayout layout(s);
  EXPECT_GT(layout.Size().width(), 0);
}
}  // namespace equations
