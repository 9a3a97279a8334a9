#include "cad/scene_frame.h"

namespace cad {

void RenderFrame(TCAD_ViewTransforms& aView, TRenderContextInfo& rci, const TZoomrect* aZoomrect,
                 const TGLColor4f& aBackground) {
  IGLRenderer& gl = *rci.Renderer;
  const TSceneProjection projection = aView.PrepareFrame();
  rci.ViewWidth = aView.ViewerWidth();
  rci.ViewHeight = aView.ViewerHeight();
  aView.RootGLObject().PreRenderPoint.Render(rci);
  gl.Clear(aBackground);
  gl.MatrixMode(TGLMatrixMode::Projection);
  gl.LoadMatrix(projection.ProjectionMatrix());
  gl.MatrixMode(TGLMatrixMode::ModelView);
  gl.LoadMatrix(projection.ViewMatrix());
  const std::vector<TSceneLight>& lights = aView.RootGLObject().Lights;
  for (std::size_t i = 0; i < lights.size() && i < 8; ++i) gl.Light(static_cast<int>(i), lights[i]);
  gl.Enable(TGLCapability::DepthTest);
  // Filled faces step back a little in depth, so that a line lying on a face (a plate's outline on
  // its fill) is drawn over it instead of fighting it pixel by pixel.
  gl.PolygonOffset(cFacePolygonOffset, cFacePolygonOffset);
  gl.Enable(TGLCapability::PolygonOffsetFill);
  // Lit, as the entities' colours are material emissions (ambient and diffuse over it when lit).
  gl.Enable(TGLCapability::Lighting);
  aView.RootGLObject().Render(rci, {});
  if (aZoomrect != nullptr) aZoomrect->Render(gl, rci.ViewWidth, rci.ViewHeight);
}

}  // namespace cad
