// The Qt widget that shows a view: a QOpenGLWidget on a compatibility-profile context (4x
// multisampled where the driver offers it) that draws the view's frame, tells the view its size
// and pixel ratio (the view measures in device pixels), and passes mouse moves, turned into device
// pixels, and wheel steps to it (wheel forward zooms in). The view is observed, not owned, and must outlive
// the widget. Interface thread only.
#pragma once

#include <QOpenGLWidget>
#include <functional>
#include <memory>

#include "cad/cad_view_transforms.h"
#include "cad/scene_render.h"

namespace cad {

class TSceneGLWidget : public QOpenGLWidget {
 public:
  explicit TSceneGLWidget(TCAD_ViewTransforms& aView, QWidget* aParent = nullptr);
  ~TSceneGLWidget() override;

  // The renderer of the widget's context (valid after the first initializeGL).
  IGLRenderer* Renderer() const { return FRenderer.get(); }

 protected:
  void initializeGL() override;
  void resizeGL(int aWidth, int aHeight) override;
  void paintGL() override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;
  // The view's pixel ratio and viewer size from the widget's, in device pixels.
  void SetDeviceViewerSize();
  // aDraw, for a paint handler, which no exception may leave: a frame that fails (an OpenGL error found
  // pending) is reported and the next paint tries again.
  static void PaintReported(const std::function<void()>& aDraw);
  // Frees the renderer's textures with the widget's context current.
  void ReleaseTextures();

 private:
  TCAD_ViewTransforms& FView;
  std::unique_ptr<IGLRenderer> FRenderer;
};

}  // namespace cad
