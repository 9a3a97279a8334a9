// The pictures of the sample projects drawn off screen as the report draws them, in the standard view
// and in plan; each is saved as a PNG beside the test (the build folder) for a look by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QString>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include "cad/cad_document.h"
#include "cad/gl/cad_document_metafile.h"
#include "cad/gl/tests/gl_test_app.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "picture/gl/picture_bitmap.h"
#include "picture/grafik.h"
#include "test_support/unit_state_guard.h"

namespace picture {
namespace {

// A picture for a look goes into the test's build folder, wherever the test program runs.
QString PicturePath(const char* aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

struct TInk {
  int Left = INT_MAX, Top = INT_MAX, Right = -1, Bottom = -1, Dark = 0;
};
TInk InkOf(const QImage& aImage) {
  TInk ink;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QRgb c = aImage.pixel(x, y);
      if (qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235) continue;
      ink.Left = std::min(ink.Left, x);
      ink.Top = std::min(ink.Top, y);
      ink.Right = std::max(ink.Right, x);
      ink.Bottom = std::max(ink.Bottom, y);
      if (qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100) ++ink.Dark;
    }
  return ink;
}

struct PictureBitmap : cad::test::TQtAppTest {
  test_support::UnitStateGuard FUnits;
  core::TAnchorProject FProject;

  core::TAnchorPosition& Load(const std::string& aFile, std::size_t aPosition) {
    EXPECT_EQ(FProject.LoadFromFile(cProjects / aFile), core::TLoadProjectStatus::lpSuccess);
    core::TAnchorPosition* position = FProject.Positions().Items(aPosition);
    position->SetUnitSystem(position->FUnitSystem, false);
    return *position;
  }
};

// Every sample position in both views at 4 times a 300 x 225 picture field: the picture is there,
// fitted inside the frame (the zoom of 1.05 leaves a margin on every side) and filling most of it
// (in perspective the fit takes the corners of the drawing's box, which lie beyond the ink).
TEST_F(PictureBitmap, DrawsEverySampleInPlanAndInTheStandardView) {
  struct TCase {
    const char* File;
    std::size_t Positions;
  };
  for (const TCase& c : {TCase{"mechanical_edge.json", 3}, TCase{"adhesive_sustained.json", 1},
                         TCase{"seismic_sdc_d.json", 1}, TCase{"metric_single.json", 1}}) {
    for (std::size_t p = 0; p < c.Positions; ++p) {
      for (TPictureView view : {TPictureView::pvStandard, TPictureView::pvPlan}) {
        const std::string name = std::string("picture_") + std::filesystem::path(c.File).stem().string() +
                                 "_" + std::to_string(p + 1) +
                                 (view == TPictureView::pvPlan ? "_plan" : "_3d") + ".png";
        SCOPED_TRACE(name);
        const QImage image = DrawPositionBitmap(Load(c.File, p), QSize(1200, 900), view);
        ASSERT_EQ(image.size(), QSize(1200, 900));
        image.save(PicturePath(name.c_str()));
        const TInk ink = InkOf(image);
        ASSERT_GE(ink.Right, 0);
        EXPECT_GT(ink.Left, 0);
        EXPECT_GT(ink.Top, 0);
        EXPECT_LT(ink.Right, image.width() - 1);
        EXPECT_LT(ink.Bottom, image.height() - 1);
        const double fill = std::max((ink.Right - ink.Left + 1.0) / image.width(),
                                     (ink.Bottom - ink.Top + 1.0) / image.height());
        EXPECT_GT(fill, 0.6);
        EXPECT_GT(ink.Dark, 500);  // lines, numbers and labels in black
      }
    }
  }
}

// The broken sides come from the seed: the same seed draws the same picture, another seed other
// broken sides.
TEST_F(PictureBitmap, RepeatsAPictureBySeed) {
  const core::TAnchorPosition& position = Load("adhesive_sustained.json", 0);
  const QImage first = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 5);
  const QImage again = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 5);
  const QImage other = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 6);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

// Four samples a pixel blend the edges of lines and faces into their ground: colours the exact
// picture has nowhere appear, so it holds more distinct colours than the same picture drawn exactly.
TEST_F(PictureBitmap, SmoothsThePictureByMultisampling) {
  const core::TAnchorPosition& position = Load("mechanical_edge.json", 0);
  const auto colours = [](const QImage& aImage) {
    std::set<QRgb> seen;
    for (int y = 0; y < aImage.height(); ++y)
      for (int x = 0; x < aImage.width(); ++x) seen.insert(aImage.pixel(x, y));
    return seen.size();
  };
  const QImage exact = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 1, nullptr, 0);
  const QImage smooth = DrawPositionBitmap(position, QSize(600, 450), TPictureView::pvPlan, 1, nullptr, 4);
  smooth.save(PicturePath("picture_mechanical_edge_1_plan_smooth.png"));
  EXPECT_GT(colours(smooth), colours(exact));
}

TEST_F(PictureBitmap, GivesANullImageForAnEmptySize) {
  EXPECT_TRUE(DrawPositionBitmap(Load("adhesive_sustained.json", 0), QSize(0, 10)).isNull());
}

// The share of pixels two pictures of one size differ in (1 for pictures of different sizes). Two
// frames of one picture may differ in a few label pixels, as the labels settle.
double Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1.0;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return static_cast<double>(n) / (a.width() * a.height());
}

// A metafile played back onto white at its own size, command by command (drawPicture would scale
// it from the display's resolution to the image's).
QImage Played(QPicture aMetafile) {
  QImage image(aMetafile.boundingRect().size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(-aMetafile.boundingRect().topLeft());
  aMetafile.play(&painter);
  return image;
}

// The metafile export holds the whole drawing as the document draws it into an image of the
// metafile's size (fitted, correction factor 1), survives a save and load as a metafile, and gives
// the scene its turn back; the tiles of a print are the parts of the one picture of all tiles.
TEST_F(PictureBitmap, DrawsIntoMetafilesWholeAndInTiles) {
  TPictureDocument document(600, 450);
  TGrafik grafik(document.Document());
  grafik.Aktualisize(Load("mechanical_edge.json", 0));
  cad::TCAD_Document& doc = document.Document();
  // The labels settle in the first frames; compare what follows.
  QImage settle(600, 450, QImage::Format_RGB32);
  doc.DrawBitmap2(settle, 1.0, true);
  doc.DrawBitmap2(settle, 1.0, true);
  cad::TGLQMVBaseRootClass& root = doc.CurrentView()->RootGLObject();
  root.Pitch(20);
  const foundation::Matrix turned = root.LocalMatrix();

  QPicture metafile;
  metafile.setBoundingRect(QRect(0, 0, 600, 450));
  DrawToMetafile(grafik, metafile);
  EXPECT_EQ(root.LocalMatrix(), turned);
  EXPECT_GT(metafile.size(), 0u);
  ASSERT_TRUE(metafile.save(PicturePath("picture_metafile.pic")));
  QPicture loaded;
  ASSERT_TRUE(loaded.load(PicturePath("picture_metafile.pic")));
  EXPECT_EQ(loaded.boundingRect(), QRect(0, 0, 600, 450));
  const QImage played = Played(loaded);
  played.save(PicturePath("picture_metafile.png"));
  EXPECT_GT(InkOf(played).Dark, 500);

  // The document's metafile is its fitted picture of the metafile's size (once the labels settled
  // on the turn that came back).
  doc.DrawBitmap2(settle, 1.0, true);
  doc.DrawBitmap2(settle, 1.0, true);
  QPicture direct;
  direct.setBoundingRect(QRect(0, 0, 600, 450));
  doc.DrawMetafile(direct, 1.0);
  QImage expected(600, 450, QImage::Format_RGB32);
  doc.DrawBitmap2(expected, 1.0, true);
  expected = expected.convertToFormat(QImage::Format_RGB32);
  EXPECT_LT(Differing(Played(direct), expected), 0.005);

  cad::TMetafilePrint print;
  print.mcols = 2;
  print.mrows = 1;
  print.mfiles.resize(2);
  for (QPicture& tile : print.mfiles) tile.setBoundingRect(QRect(0, 0, 300, 450));
  doc.DrawMetafile(print, 1.0);
  EXPECT_LT(Differing(Played(print.mfiles[0]), expected.copy(0, 0, 300, 450)), 0.005);
  EXPECT_LT(Differing(Played(print.mfiles[1]), expected.copy(300, 0, 300, 450)), 0.005);
  // Without the drawing the tiles would be empty white: the picture is really there.
  EXPECT_GT(Differing(Played(print.mfiles[1]), Played(print.mfiles[0])), 0.05);

  QPicture empty;
  DrawToMetafile(grafik, empty);
  EXPECT_EQ(empty.size(), 0u);
}

// The view's current picture at the bitmap's size, carrying the resolution asked for.
TEST_F(PictureBitmap, DrawsTheCurrentPictureIntoABitmapAtAResolution) {
  TPictureDocument document(400, 300);
  TGrafik grafik(document.Document());
  grafik.Aktualisize(Load("adhesive_sustained.json", 0));
  cad::TCAD_Document& doc = document.Document();
  QImage camera(400, 300, QImage::Format_RGB32);
  doc.DrawBitmap2(camera, 1.0, false);
  struct TCase {
    int Dpi;
    int PerMetre;  // dpi / 0.0254 m, rounded
  };
  for (const TCase c : {TCase{300, 11811}, TCase{0, 3780}, TCase{150, 5906}}) {
    SCOPED_TRACE(c.Dpi);
    QImage bitmap(400, 300, QImage::Format_RGB32);
    doc.DrawBitmap(&bitmap, c.Dpi);
    EXPECT_EQ(bitmap.dotsPerMeterX(), c.PerMetre);
    EXPECT_EQ(bitmap.dotsPerMeterY(), c.PerMetre);
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap, camera.convertToFormat(QImage::Format_RGB32));
  }
  doc.DrawBitmap(nullptr, 300);  // nothing to draw into
}

}  // namespace
}  // namespace picture
