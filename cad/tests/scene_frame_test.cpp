#include "cad/scene_frame.h"

#include <gtest/gtest.h>

#include "cad/scene_recorder.h"

using namespace cad;

namespace {

std::string MatrixCall(const char* aName, const foundation::Matrix& m) {
  TGLRecordingRenderer r;
  r.LoadMatrix(m);
  return std::string(aName) + r.Calls().front().substr(std::string("LoadMatrix").size());
}

}  // namespace

TEST(RenderFrame, LoadsTheProjectedMatricesAndLightsThenTurnsAndDrawsTheDrawing) {
  TCAD_ViewTransforms view;
  view.SetViewerSize(200, 100);
  view.Initialize();
  view.RootGLObject().Roll(90);
  view.RootGLObject().Lights.resize(2);  // a light from above, placed in world coordinates, and one off
  view.RootGLObject().Lights[1].Shining = false;
  TGLRecordingRenderer gl;
  view.RootGLObject().OnRender = [](TRenderContextInfo& rci, bool, bool) {
    rci.Renderer->Begin(TGLPrimitive::Points);
    rci.Renderer->End();
  };
  TZoomrect rect;  // not dragging: draws nothing
  TRenderContextInfo rci{&gl, 0, 0};
  RenderFrame(view, rci, &rect);
  const TSceneProjection expected(view.ClientAreaCamera(), {200, 100});
  EXPECT_EQ(
      gl.Calls(),
      (std::vector<std::string>{
          "Clear 1 1 1 1", "MatrixMode Projection", MatrixCall("LoadMatrix", expected.ProjectionMatrix()),
          "MatrixMode ModelView", MatrixCall("LoadMatrix", expected.ViewMatrix()), "Light 0 on 0 0 1 0",
          "Light 1 off 0 0 1 0", "Enable DepthTest", "PolygonOffset 1 1", "Enable PolygonOffsetFill",
          "Enable Lighting", "PushMatrix", "PushMatrix", MatrixCall("MultMatrix", view.GetCurrentOCS()),
          "Begin Points", "End", "PopMatrix", "PopMatrix"}));
  EXPECT_EQ(rci.ViewWidth, 200);
  // From this frame on the view answers pixels: the camera's axis meets the middle.
  const foundation::TPoint centre = view.CAD_to_Screen({0, 0, 0}, nullptr);
  EXPECT_EQ(centre.X, 100);
  EXPECT_EQ(centre.Y, 50);
}
