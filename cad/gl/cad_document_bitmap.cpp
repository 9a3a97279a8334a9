// The document's off-screen drawing: a temporary view bound to the document takes the current
// view's camera and draws one frame into an image through the off-screen renderer.
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cmath>
#include <memory>

#include "cad/cad_document.h"
#include "cad/gl/cad_document_metafile.h"
#include "cad/gl/scene_offscreen.h"

namespace cad {

namespace {

// Removes the lights of a temporary view on every way out.
class TTemporaryView {
 public:
  TTemporaryView() : FView(std::make_unique<TCAD_View>()) {}
  ~TTemporaryView() { FView->RemoveAllLightSources(); }
  TTemporaryView(const TTemporaryView&) = delete;
  TTemporaryView& operator=(const TTemporaryView&) = delete;
  TCAD_View& operator*() { return *FView; }
  TCAD_View* operator->() { return FView.get(); }

 private:
  std::unique_ptr<TCAD_View> FView;
};

}  // namespace

QImage TCAD_Document::DrawBitmap() {
  if (!FCADView) return {};
  QImage image(FCADView->ViewerWidth(), FCADView->ViewerHeight(), QImage::Format_RGB32);
  DrawBitmap2(image, 1.0, false);
  return image;
}

void TCAD_Document::DrawBitmap(QImage* aBitmap, int aDpi) {
  if (aBitmap == nullptr || !FCADView || aBitmap->isNull()) return;
  const QImage::Format format = aBitmap->format();
  DrawBitmap2(*aBitmap, 1.0, false);
  if (aBitmap->format() != format) *aBitmap = aBitmap->convertToFormat(format);
  const int perMetre = static_cast<int>(std::lround((aDpi > 0 ? aDpi : 96) / 0.0254));
  aBitmap->setDotsPerMeterX(perMetre);
  aBitmap->setDotsPerMeterY(perMetre);
}

namespace {

// Stretches aImage over aRect of the metafile; the rectangle stays the metafile's size.
void StretchOnto(QPicture& aMetafile, const QRect& aRect, const QImage& aImage) {
  {
    QPainter canvas(&aMetafile);
    canvas.drawImage(aRect, aImage);
  }
  aMetafile.setBoundingRect(aRect);
}

}  // namespace

void TCAD_Document::DrawMetafile(QPicture& aMetafile, double aKorrekturfaktor) {
  const QRect box = aMetafile.boundingRect();
  if (!FCADView || box.isEmpty()) return;
  QImage bitmap(box.size(), QImage::Format_RGB32);
  DrawBitmap2(bitmap, aKorrekturfaktor, true);
  StretchOnto(aMetafile, box, bitmap);
}

void TCAD_Document::DrawMetafile(TMetafilePrint& aMetaarray, double aKorrekturfaktor) {
  if (!FCADView || aMetaarray.mfiles.empty() || aMetaarray.mcols == 0 || aMetaarray.mrows == 0) return;
  const QSize first = aMetaarray.mfiles.front().boundingRect().size();
  if (first.isEmpty()) return;
  QImage whole(first.width() * aMetaarray.mcols, first.height() * aMetaarray.mrows, QImage::Format_RGB32);
  DrawBitmap2(whole, aKorrekturfaktor, true);
  const int tileWidth = whole.width() / aMetaarray.mcols;
  const int tileHeight = whole.height() / aMetaarray.mrows;
  int c = 0;
  int r = 0;
  for (QPicture& tile : aMetaarray.mfiles) {
    if (!tile.boundingRect().isEmpty())
      StretchOnto(tile, tile.boundingRect(),
                  whole.copy(tileWidth * c, tileHeight * r, tileWidth, tileHeight));
    if (++c > aMetaarray.mcols - 1) {
      c = 0;
      ++r;
    }
  }
}

void TCAD_Document::DrawBitmap2(QImage& aBitmap, double aZoomFactor, bool aScale, int aSamples) {
  if (!FCADView || aBitmap.isNull()) return;
  TTemporaryView view;
  view->SetScrollsVisible(false);
  view->SetViewerSize(aBitmap.width(), aBitmap.height());
  BindView(*view, false);
  view->ClientAreaCamera().AssignCamera(FCADView->ClientAreaCamera());
  view->SetCameraFocallength(FCADView->CameraFocallength());
  view->ClientAreaCamera().FocalLength = FCADView->ClientAreaCamera().FocalLength;
  view->RootGLObject().AssignRoot(FCADView->RootGLObject());
  // The copied root would hand rendering to the document's own view: give it to this one.
  TCAD_View& temporary = *view;
  view->RootGLObject().OnRender = [&temporary](TRenderContextInfo& rci, bool s, bool c) {
    temporary.RootRender(rci, s, c);
  };
  view->OnBeforeRender = [this](TRenderContextInfo& rci, bool s, bool c) { DoBeforeRender(rci, s, c); };
  // What the frame made in the image's context goes with the frame, while that context is current.
  view->OnAfterRender = [this](TRenderContextInfo& rci, bool, bool) {
    if (rci.Renderer != nullptr) ReleaseContext(*rci.Renderer);
  };
  TSceneOffscreenRenderer renderer;
  const TGLColor4f background = FCADView->ClientAreaColor();
  if (aScale) {
    view->Zoom_Alles();
    view->Zoom(aZoomFactor);
  }
  aBitmap = renderer.Render(*view, background, aSamples);
}

}  // namespace cad
