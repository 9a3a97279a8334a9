/*
 * Checks the formula label in two ways: the static StartPoint and FitFontSize are fed plain sizes
 * and compared with worked numbers, while live labels are set up, painted or clicked and then read
 * back. The expected size of a label is built from font metrics rather than fixed pixels, so it
 * holds with whatever fonts are installed. The painting test counts pixels near a colour, because
 * smoothed glyph edges blend with the background. Tests that create a label call
 * testing_support::App() first, as a QWidget needs a QApplication.
 */
#include "gui/widgets/formel_editor.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "gui/widgets/tests/widget_test_app.h"

namespace gui {
namespace {

// Both the label and the metrics it is compared with start from this font, so a substitute for
// Tahoma changes both sides alike.
QFont InputPageFont() {
  QFont font("Tahoma");
  font.setPointSize(8);
  return font;
}

TEST(TFormelEditor, StartsWithTheDefaultsOfALabel) {
  testing_support::App();
  TFormelEditor label;
  EXPECT_EQ(label.Formel(), "Formel");
  EXPECT_EQ(label.Alignment(), TAlignment::taCenter);
  EXPECT_EQ(label.VerticalAlignment(), TVerticalAlignment::taVerticalCenter);
  EXPECT_FALSE(label.AutoSize());
  EXPECT_FALSE(label.Scaled());
  EXPECT_FALSE(label.GreekSymbols());
  EXPECT_TRUE(label.ParentBackground());
  EXPECT_DOUBLE_EQ(label.SubscriptSize(), 0.6);
  EXPECT_DOUBLE_EQ(label.SupscriptSize(), 0.6);
}

TEST(TFormelEditor, KeepsItsScalesBetweenZeroAndOne) {
  testing_support::App();
  TFormelEditor label;
  // Values out of range are clamped, not refused: 1.5 becomes 1.0 and -0.2 becomes 0.0, while 0.99
  // is kept.
  label.SetSubscriptSize(1.5);
  EXPECT_DOUBLE_EQ(label.SubscriptSize(), 1.0);
  label.SetSubscriptSize(-0.2);
  EXPECT_DOUBLE_EQ(label.SubscriptSize(), 0.0);
  label.SetSupscriptSize(0.99);
  EXPECT_DOUBLE_EQ(label.SupscriptSize(), 0.99);
}

TEST(TFormelEditor, AutoSizeAndScaledExcludeEachOther) {
  testing_support::App();
  TFormelEditor label;
  // The last setter wins: switching one mode on clears the other, in either order.
  label.SetScaled(true);
  label.SetAutoSize(true);
  EXPECT_TRUE(label.AutoSize());
  EXPECT_FALSE(label.Scaled());
  label.SetScaled(true);
  EXPECT_TRUE(label.Scaled());
  EXPECT_FALSE(label.AutoSize());
}

TEST(TFormelEditor, TakesTheFormulasSizeAsAnInputPageLabel) {
  testing_support::App();
  TFormelEditor label;
  label.setFont(InputPageFont());
  label.SetSubscriptSize(0.99);
  label.SetSupscriptSize(0.99);
  label.SetAlignment(TAlignment::taLeftJustify);
  label.SetAutoSize(true);
  label.SetFormel("{N}_{u}");
  // N at 8 pt beside u at Trunc(8 · 0.99) = 7 pt; height h_N + Trunc(0.4 · h_u).
  QFont index = InputPageFont();
  index.setPointSize(7);
  // Measured for the label as paint device, so that points turn into pixels at the label's own
  // resolution.
  const QFontMetrics base(InputPageFont(), &label);
  const QFontMetrics small(index, &label);
  const QSize expected(base.horizontalAdvance("N") + small.horizontalAdvance("u"),
                       base.height() + static_cast<int>(small.height() * 0.4));
  // AutoSize was on before the formula was set, so SetFormel itself has to bring the label to its
  // new size.
  EXPECT_EQ(label.sizeHint(), expected);
  EXPECT_EQ(label.size(), expected);
  // A longer formula grows the label.
  label.SetFormel("{V}_{uy}");
  EXPECT_GT(label.width(), 0);
  EXPECT_EQ(label.size(), label.sizeHint());
}

TEST(TFormelEditor, PlacesTheFormulaByItsAlignment) {
  // Control 100 × 30, formula 30 × 12.
  const QSize control(100, 30);
  const QSize formula(30, 12);
  using A = TAlignment;
  using V = TVerticalAlignment;
  // Left/top: the corner. Right/bottom: 100 − 30 − 1 = 69, 30 − 12 − 1 = 17.
  EXPECT_EQ(TFormelEditor::StartPoint(control, formula, A::taLeftJustify, V::taAlignTop), QPoint(0, 0));
  // One pixel stays free at the far edges: columns 69 to 98 of 0 to 99, rows 17 to 28 of 0 to 29.
  EXPECT_EQ(TFormelEditor::StartPoint(control, formula, A::taRightJustify, V::taAlignBottom), QPoint(69, 17));
  // Centre: Trunc(100/3) = 33, 33 + 16 − 15 − 1 = 33; Trunc(30/3) = 10, 10 + 5 − 6 = 9.
  EXPECT_EQ(TFormelEditor::StartPoint(control, formula, A::taCenter, V::taVerticalCenter), QPoint(33, 9));
}

TEST(TFormelEditor, FitsTheFontSizeToTheControl) {
  // In the cases below k is the formula's width over its height. The box is the largest one of
  // that shape within the control, and the font is scaled by box height over formula height in
  // whole numbers.
  struct TCase {
    QSize Control;
    QSize Formula;
    int Font;
    int Fitted;
  };
  const TCase cases[] = {
      // k = 2: box 200 wide would be 100 high > 50, so 50 high; 8 · 50 div 20 = 20.
      {{200, 50}, {40, 20}, 8, 20},
      // k = 2: box 50 high would exceed 21, so 21 high; 21/20 < 1.1 and 21 − 20 > −1.1: unchanged.
      {{100, 21}, {40, 20}, 8, 8},
      // Shrinking: box 20 × 10, 10 − 20 ≤ −1.1: 8 · 10 div 20 = 4.
      {{20, 30}, {40, 20}, 8, 4},
      // Upright formula (k = 0.5): height 60, width 30 fits 100; 8 · 60 div 20 = 24.
      {{100, 60}, {10, 20}, 8, 24},
      // Upright, too wide: height 60 would need width 30 > 20: width 20, height 40; 8 · 40 div 20 = 16.
      {{20, 60}, {10, 20}, 8, 16},
      // A result of 0 becomes 1: 1 · 10 div 20 = 0.
      {{20, 30}, {40, 20}, 1, 1},
      // Nothing measured: unchanged.
      {{20, 30}, {0, 20}, 8, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFormelEditor::FitFontSize(c.Control, c.Formula, c.Font), c.Fitted)
        << c.Control.width() << "x" << c.Control.height();
}

// Counts the pixels of the grab that are near aColour.
int PixelsNear(const QImage& aImage, QColor aColour) {
  int count = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QColor c = aImage.pixelColor(x, y);
      // The differences of the three channels are added up: (230, 20, 10) is 25 + 20 + 10 = 55
      // from pure red and counts, (255, 40, 40) is 80 away and does not.
      if (std::abs(c.red() - aColour.red()) + std::abs(c.green() - aColour.green()) +
              std::abs(c.blue() - aColour.blue()) <
          60)
        ++count;
    }
  return count;
}

TEST(TFormelEditor, PaintsInItsFontColourAndEmbossedWhenDisabled) {
  testing_support::App();
  TFormelEditor label;
  QFont large = InputPageFont();
  large.setPointSize(16);
  label.setFont(large);
  label.SetParentBackground(false);
  label.SetColor(Qt::white);
  label.SetFontColor(Qt::red);
  label.SetFormel("{M}_{zd}");
  label.resize(120, 48);
  const QImage enabled = label.grab().toImage();
  EXPECT_GT(PixelsNear(enabled, Qt::red), 0);

  // Green and blue occur nowhere else in the picture, so finding them proves that the disabled
  // text is drawn with the palette's Light and Dark, and no red may remain.
  QPalette palette = label.palette();
  palette.setColor(QPalette::Light, Qt::green);
  palette.setColor(QPalette::Dark, Qt::blue);
  label.setPalette(palette);
  label.setEnabled(false);
  const QImage disabled = label.grab().toImage();
  EXPECT_EQ(PixelsNear(disabled, Qt::red), 0);
  EXPECT_GT(PixelsNear(disabled, Qt::green), 0);
  EXPECT_GT(PixelsNear(disabled, Qt::blue), 0);
}

TEST(TFormelEditor, ReportsAClick) {
  testing_support::App();
  TFormelEditor label;
  label.resize(40, 20);
  // The spy counts only what is emitted after its creation, so it has to stand before the click.
  QSignalSpy clicked(&label, &TFormelEditor::Clicked);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace gui
