// The pictures of a formula: the QPicture the report replays draws what the image shows, also scaled
// onto a finer device; PNG and SVG files are written whole or not at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "foundation/atomic_save.h"
#include "report/equations/equation_errors.h"
#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"
#include "report/equations/paint/tests/gui_application.h"
#include "test_support/temp_dir.h"

namespace equations {
namespace {

class TFormulaPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureGuiApplication(); }
};

// The smallest rectangle holding every pixel with some ink (alpha above a quarter).
QRect InkBounds(const QImage& aImage) {
  QRect bounds;
  for (int y = 0; y < aImage.height(); ++y) {
    for (int x = 0; x < aImage.width(); ++x) {
      if (qAlpha(aImage.pixel(x, y)) > 64) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

TEST_F(TFormulaPictureTest, ReplaysThePictureAsTheImageShowsItAlsoAtTwiceTheScale) {
  TEquationSettings settings;
  MakeReportFormulaSettings(settings, R"(\beta_N = \frac{N_{ua}}{\phi N_a} + \sqrt{x^2} \quad \text{[kN]})");
  const QImage direct = CreateFormulaImage(settings);
  const QPicture picture = CreateFormulaPicture(settings);
  ASSERT_EQ(picture.boundingRect(), QRect(QPoint(0, 0), direct.size()));
  // ×1 and ×2 on 96-dpi images by the painter's scale, and ×2 on an image of 192 dpi (a finer device, as a
  // printer page is) by the picture's own resolution, the painter unscaled.
  for (const auto& [scale, dpi] : {std::pair{1, 96}, std::pair{2, 96}, std::pair{2, 192}}) {
    QImage played(direct.size() * scale, QImage::Format_ARGB32_Premultiplied);
    played.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    played.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    played.fill(Qt::transparent);
    QPainter painter(&played);
    if (dpi == 96) painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    painter.end();
    const QRect expected = InkBounds(direct);
    const QRect replayed = InkBounds(played);
    // The same ink within a pixel of the coarser drawing (anti-aliasing spreads edges differently).
    EXPECT_NEAR(replayed.left(), expected.left() * scale, scale) << scale << " at " << dpi;
    EXPECT_NEAR(replayed.top(), expected.top() * scale, scale) << scale << " at " << dpi;
    EXPECT_NEAR(replayed.right(), expected.right() * scale + scale - 1, scale) << scale << " at " << dpi;
    EXPECT_NEAR(replayed.bottom(), expected.bottom() * scale + scale - 1, scale) << scale << " at " << dpi;
  }
}

TEST_F(TFormulaPictureTest, WritesPngAndSvgFilesOrLeavesTheOldOnesWhenTheFormulaDoesNotParse) {
  test_support::TempDir dir;
  const std::filesystem::path png = dir.Path() / "f.png";
  const std::filesystem::path svg = dir.Path() / "f.svg";
  TEquationSettings settings;
  MakeReportFormulaSettings(settings, R"(\frac{a}{b})");
  SaveFormulaPng(settings, png);
  SaveFormulaSvg(settings, svg);
  const QImage written(QString::fromStdString(png.string()));
  EXPECT_EQ(written.size(), TFormulaLayout(settings).Size());
  const auto size = std::filesystem::file_size(svg);
  EXPECT_GT(size, 0U);

  TEquationSettings broken;
  MakeReportFormulaSettings(broken, R"(\left(a\Right))");
  broken.SetStrictSyntax(true);
  EXPECT_THROW(SaveFormulaPng(broken, png), ESyntaxError);
  EXPECT_THROW(SaveFormulaSvg(broken, svg), ESyntaxError);
  EXPECT_EQ(QImage(QString::fromStdString(png.string())).size(), written.size());
  EXPECT_EQ(std::filesystem::file_size(svg), size);
  EXPECT_THROW(SaveFormulaPng(settings, dir.Path()), foundation::EAtomicSaveError);  // a folder
}

TEST_F(TFormulaPictureTest, RefusesAnImageWiderThanTheRasterEngineDraws) {
  // 5000 letters of about 6 pixels with 1-pixel spaces between them: some 35,000 pixels wide.
  TEquationSettings settings;
  MakeReportFormulaSettings(settings, std::string(5000, 'a'));
  EXPECT_GT(TFormulaLayout(settings).Size().width(), 32767);
  EXPECT_THROW(CreateFormulaImage(settings), EEquationError);
  EXPECT_NO_THROW(CreateFormulaPicture(settings));
}

}  // namespace
}  // namespace equations
