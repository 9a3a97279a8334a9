// The document's off-screen drawing: a temporary view bound to the document takes the current
// view's camera and draws one frame into an image through the off-screen renderer.
#include <QImage>
#include <memory>

#include "cad/cad_document.h"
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
