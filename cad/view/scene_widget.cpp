#include "cad/view/scene_widget.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include "cad/gl/scene_gl_renderer.h"
#include "cad/scene_frame.h"

namespace cad {

TSceneGLWidget::TSceneGLWidget(TCAD_ViewTransforms& aView, QWidget* aParent)
    : QOpenGLWidget(aParent), FView(aView) {
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  // Viewports mask their window through the stencil buffer.
  format.setStencilBufferSize(8);
  // Lines and edges smoothed by 4x multisampling where the driver offers it.
  format.setSamples(4);
  setFormat(format);
  setMouseTracking(true);
  FView.OnInvalidate = [this] { update(); };
}

TSceneGLWidget::~TSceneGLWidget() {
  FView.OnInvalidate = nullptr;
  if (context() != nullptr) QObject::disconnect(context(), nullptr, this, nullptr);
  ReleaseTextures();
}

// The textures belong to the context: they go while it is current, before it does.
void TSceneGLWidget::ReleaseTextures() {
  if (FRenderer == nullptr || context() == nullptr) return;
  makeCurrent();
  FRenderer->ReleaseTextures();
  doneCurrent();
}

void TSceneGLWidget::initializeGL() {
  FRenderer = std::make_unique<TGLRenderer>();
  QObject::connect(
      context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseTextures(); },
      Qt::DirectConnection);
}

void TSceneGLWidget::SetDeviceViewerSize() {
  FView.SetDevicePixelRatio(devicePixelRatioF());
  const foundation::TPoint size = FView.WidgetToViewer(width(), height());
  FView.SetViewerSize(size.X, size.Y);
}

void TSceneGLWidget::resizeGL(int, int) {
  SetDeviceViewerSize();
}

void TSceneGLWidget::paintGL() {
  // The widget draws in device pixels; the view measures in them too.
  SetDeviceViewerSize();
  TRenderContextInfo rci{FRenderer.get(), FView.ViewerWidth(), FView.ViewerHeight()};
  PaintReported([&] { RenderFrame(FView, rci); });
}

void TSceneGLWidget::PaintReported(const std::function<void()>& aDraw) {
  try {
    aDraw();
  } catch (const foundation::EDovettaError& e) {
    qWarning("The drawing could not be painted: %s", e.what());
  }
}

void TSceneGLWidget::mouseMoveEvent(QMouseEvent* aEvent) {
  const foundation::TPoint p = FView.WidgetToViewer(aEvent->position().x(), aEvent->position().y());
  FView.Mouse_Move(p.X, p.Y);
}

void TSceneGLWidget::wheelEvent(QWheelEvent* aEvent) {
  if (aEvent->angleDelta().y() > 0)
    FView.Zoom_Groesser();
  else if (aEvent->angleDelta().y() < 0)
    FView.Zoom_Kleiner();
  update();
}

}  // namespace cad
