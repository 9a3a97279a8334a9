#include "gui/widgets/equation_viewer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/widgets/tests/widget_test_app.h"
#include "report/equations/equation_errors.h"
#include "report/equations/paint/formula_picture.h"

namespace gui {
namespace {

using equations::TEquationSettings;

// The viewer measures and draws with the report's own layout, so its size is the picture's.
QSize PictureSize(const char* aFormula) {
  TEquationSettings settings;
  equations::MakeFormulaSettings(settings, aFormula);
  return equations::CreateFormulaImage(settings).size();
}

int InkPixels(const QImage& aImage) {
  int count = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x)
      count += qAlpha(aImage.pixel(x, y)) > 0 && qGray(aImage.pixel(x, y)) < 128;
  return count;
}

QImage Grab(TEquationViewer& aViewer) {
  QImage image(aViewer.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  aViewer.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST(TEquationViewer, FollowsItsSettingsAndSizesItselfWithAutoSize) {
  testing_support::App();
  TEquationViewer viewer;
  EXPECT_EQ(viewer.GetSize(), QSize(0, 0));  // nothing to show yet
  viewer.resize(400, 300);
  viewer.SetAutoSize(true);
  viewer.Settings().SetFormula("N_{ua} = \\frac{V_u}{2}");
  const QSize formula = PictureSize("N_{ua} = \\frac{V_u}{2}");
  ASSERT_FALSE(formula.isEmpty());
  EXPECT_EQ(viewer.GetSize(), formula);
  EXPECT_EQ(viewer.size(), formula);
  EXPECT_TRUE(viewer.CanResize(formula));
  EXPECT_FALSE(viewer.CanResize(formula + QSize(10, 0)));
  viewer.resize(500, 500);  // refused: the control keeps the formula's size
  EXPECT_EQ(viewer.size(), formula);

  // A longer formula grows the control; without AutoSize a control that holds it keeps its size.
  viewer.Settings().SetFormula("N_{ua} = \\frac{V_u}{2} + 1000");
  EXPECT_GT(viewer.width(), formula.width());
  viewer.SetAutoSize(false);
  viewer.resize(600, 200);
  viewer.Settings().SetFormula("a");
  EXPECT_EQ(viewer.size(), QSize(600, 200));
  EXPECT_TRUE(viewer.CanResize(QSize(1, 1)));
  // A control too small for its formula is made large enough, even without AutoSize.
  viewer.resize(2, 2);
  viewer.AdjustSize();
  EXPECT_EQ(viewer.size(), PictureSize("a"));
}

TEST(TEquationViewer, MeasuresSettingsAndFormulasWithoutAControlOfItsOwn) {
  testing_support::App();
  TEquationSettings settings;
  equations::MakeFormulaSettings(settings, "h_{ef}^{1.5}");
  EXPECT_EQ(TEquationViewer::GetSize(settings), PictureSize("h_{ef}^{1.5}"));
  EXPECT_EQ(TEquationViewer::GetSize("h_{ef}^{1.5}", nullptr, nullptr), PictureSize("h_{ef}^{1.5}"));
  equations::TEquationFont big = equations::GetDefaultSymbolFont();
  big.Size = 20;
  EXPECT_GT(TEquationViewer::GetSize("x", &big, nullptr).height(),
            TEquationViewer::GetSize("x", nullptr, nullptr).height());
  EXPECT_THROW(TEquationViewer::GetSize("a b }", nullptr, nullptr), equations::ESyntaxError);
  // A formula that does not parse leaves the control empty.
  TEquationViewer viewer;
  viewer.Settings().SetFormula("a");
  EXPECT_THROW(viewer.Settings().SetFormula("a b }"), equations::ESyntaxError);
  EXPECT_EQ(viewer.GetSize(), QSize(0, 0));
}

TEST(TEquationViewer, PaintsTheSameDirectlyAndThroughItsBuffer) {
  testing_support::App();
  TEquationViewer viewer;
  viewer.Settings().SetFormula("\\phi N_{sa} = 0.75 \\cdot 9500");
  viewer.resize(viewer.GetSize() + QSize(20, 10));
  const QImage direct = Grab(viewer);
  EXPECT_GT(InkPixels(direct), 50);
  viewer.SetDoubleBuffered(true);
  EXPECT_EQ(Grab(viewer), direct);

  // Opaque, the control fills its area with its colour first.
  viewer.SetTransparent(false);
  viewer.SetColor(QColor(0, 0, 255));
  const QImage opaque = Grab(viewer);
  EXPECT_EQ(opaque.pixelColor(opaque.width() - 1, opaque.height() - 1), QColor(0, 0, 255));
  EXPECT_EQ(direct.pixelColor(direct.width() - 1, direct.height() - 1), QColor(Qt::white));
}

TEST(TEquationViewer, CentresTheFormulaWithTheOddPixelOnTheRight) {
  testing_support::App();
  TEquationViewer viewer;
  viewer.Settings().SetFormula("x");
  const QSize s = viewer.GetSize();
  viewer.resize(s.width() + 11, s.height());
  viewer.Settings().SetAlignmentHorizontal(equations::TAlignment::taCenter);
  const QImage image = Grab(viewer);
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // The ink of a left-aligned x, moved right by 11 div 2 = 5 pixels.
  TEquationViewer plain;
  plain.Settings().SetFormula("x");
  plain.resize(s.width() + 11, s.height());
  const QImage leftImage = Grab(plain);
  int plainLeft = leftImage.width();
  for (int y = 0; y < leftImage.height(); ++y)
    for (int x = 0; x < leftImage.width(); ++x)
      if (qGray(leftImage.pixel(x, y)) < 128) plainLeft = std::min(plainLeft, x);
  EXPECT_EQ(left, plainLeft + 5);
  EXPECT_GE(right, left);
}

}  // namespace
}  // namespace gui
