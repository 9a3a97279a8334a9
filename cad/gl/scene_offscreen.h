// Render-to-image: draws a view into an off-screen frame buffer of its viewer size with its own
// OpenGL context (compatibility profile) and returns the picture. The context comes from EGL on
// Mesa's surfaceless platform, so no display, window system or QGuiApplication is needed: a report
// made on a server draws its pictures as well. Interface thread only (the thread that made the
// renderer). Throws EDovettaError when no context or frame buffer can be made (no EGL driver);
// display lists made during the render belong to the off-screen context and are freed by the
// caller's objects before the next render (ReleaseListHandle).
#pragma once

#include <QImage>
#include <memory>

#include "cad/cad_view_transforms.h"
#include "cad/scene_render.h"

namespace cad {

class TSceneOffscreenRenderer {
 public:
  TSceneOffscreenRenderer();
  ~TSceneOffscreenRenderer();
  TSceneOffscreenRenderer(const TSceneOffscreenRenderer&) = delete;
  TSceneOffscreenRenderer& operator=(const TSceneOffscreenRenderer&) = delete;

  // The view drawn at its viewer size, in 32-bit RGB. aSamples > 1 draws multisampled (smooth edges,
  // as a printed picture wants; limited to what the driver offers) and resolves into the image; 0 or
  // 1 draws every pixel exactly, as pixel-exact checks need. A multisampled frame has no depth to
  // read back while it is drawn (lens flares need aSamples <= 1).
  QImage Render(TCAD_ViewTransforms& aView, const TGLColor4f& aBackground = {1, 1, 1, 1}, int aSamples = 0);
  // The renderer of the off-screen context, for objects that free their lists with it.
  IGLRenderer& Renderer();

 private:
  struct TContext;
  std::unique_ptr<TContext> FContext;
  std::unique_ptr<IGLRenderer> FRenderer;
};

}  // namespace cad
