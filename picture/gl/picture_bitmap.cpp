/*
 * Draws the anchor picture off screen, into an image or a metafile, from an existing picture or
 * from a position whose document and picture live only for the call. Guard objects save the axes'
 * visibility or the scene's turn and put it back when their scope ends. Drawing an existing
 * picture into an image leaves its view reset, while the metafile route restores the turn.
 */
#include "picture/gl/picture_bitmap.h"

#include "cad/cad_coordinate_axes.h"
#include "cad/cad_document.h"
#include "picture/grafik.h"

namespace picture {

namespace {

// The axes stay out of a picture drawn into an image, and come back whatever happens.
class THiddenAxes {
 public:
  explicit THiddenAxes(TGrafik& aGrafik) : FAxes(aGrafik.CoordinateAxes()), FVisible(FAxes.Visible()) {
    FAxes.SetVisible(false);
  }
  ~THiddenAxes() { FAxes.SetVisible(FVisible); }
  THiddenAxes(const THiddenAxes&) = delete;
  THiddenAxes& operator=(const THiddenAxes&) = delete;

 private:
  // Must stay declared before FVisible, whose initial value is read through this reference.
  cad::TCoordinateAxes& FAxes;
  bool FVisible;
};

}  // namespace

void DrawToBitmap2(TGrafik& aGrafik, QImage& aBitmap, int aSamples) {
  if (aBitmap.isNull()) return;
  const THiddenAxes hidden(aGrafik);
  aGrafik.ResetView(false);
  aGrafik.Doc().DrawBitmap2(aBitmap, 1.05, true, aSamples);
}

namespace {

// The scene's turn, put back on every way out.
class TKeptRootMatrix {
 public:
  explicit TKeptRootMatrix(cad::TGLQMVBaseRootClass& aRoot) : FRoot(aRoot), FMatrix(aRoot.LocalMatrix()) {}
  ~TKeptRootMatrix() { FRoot.SetLocalMatrix(FMatrix); }
  TKeptRootMatrix(const TKeptRootMatrix&) = delete;
  TKeptRootMatrix& operator=(const TKeptRootMatrix&) = delete;

 private:
  cad::TGLQMVBaseRootClass& FRoot;
  foundation::Matrix FMatrix;
};

}  // namespace

void DrawToMetafile(TGrafik& aGrafik, QPicture& aMetafile) {
  cad::TCAD_View* view = aGrafik.Doc().CurrentView();
  if (view == nullptr || aMetafile.boundingRect().isEmpty()) return;
  // Copies the turn before ResetView changes it; the null check has to come first.
  const TKeptRootMatrix kept(view->RootGLObject());
  aGrafik.ResetView(false);
  aGrafik.Doc().DrawMetafile(aMetafile, 1.0);
}

namespace {

void ShowPlan(TGrafik& aGrafik) {
  cad::TCAD_View* view = aGrafik.Doc().CurrentView();
  view->ClientAreaCamera().CameraStyle = cad::TGLCameraStyle::csOrthogonal;
  view->Reset_Matrix();
  view->Zoom_Alles();
}

}  // namespace

QImage DrawPositionBitmap(const core::TAnchorPosition& aPosition, QSize aSize, TPictureView aView,
                          std::uint32_t aSeed, const core::IShearLoadAbility* aShear, int aSamples) {
  if (aSize.isEmpty()) return {};
  // Declared before the picture and so destroyed after it, because the picture's destructor still
  // unhooks the document's events.
  TPictureDocument document(aSize.width(), aSize.height());
  TGrafik grafik(document.Document());
  // Seed and shear filter must be set before Aktualisize builds the picture.
  grafik.SetRandomSeed(aSeed);
  grafik.SetShearLoadAbility(aShear);
  grafik.Aktualisize(aPosition);
  QImage image(aSize, QImage::Format_RGB32);
  if (aView == TPictureView::pvStandard) {
    DrawToBitmap2(grafik, image, aSamples);
    return image;
  }
  // The plan cannot go through DrawToBitmap2, whose ResetView would turn the scene back to the
  // standard view.
  ShowPlan(grafik);
  const THiddenAxes hidden(grafik);
  document.Document().DrawBitmap2(image, 1.05, true, aSamples);
  return image;
}

}  // namespace picture
