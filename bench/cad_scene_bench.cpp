// Speed of drawing a 5,000-entity drawing into a 1600 x 1200 image off screen, once with every
// entity drawn directly and once replayed from the display lists compiled on the first frame.
// Run under a display, e.g. LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bin/bench_cad_scene.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/cad_view_transforms.h"
#include "cad/gl/scene_offscreen.h"

using namespace cad;

namespace {

// A short line or a 36-segment circle, as a drawing's entities are.
class TBenchEntity : public TGLQMVSceneObject {
 public:
  TBenchEntity(int aIndex, std::uint8_t aStyle) : FIndex(aIndex) { SetObjectStyle(aStyle); }
  void BuildList(TRenderContextInfo& rci, TParentDrawStates) override {
    IGLRenderer& gl = *rci.Renderer;
    const double x = (FIndex % 100) * 10.0;
    const double y = (FIndex / 100) * 10.0;
    gl.Color({0, 0, 0, 1});
    if (FIndex % 2 == 0) {
      gl.Begin(TGLPrimitive::Lines);
      gl.Vertex(x, y, 0);
      gl.Vertex(x + 8, y + 6, 0);
    } else {
      gl.Begin(TGLPrimitive::LineLoop);
      for (int i = 0; i < 36; ++i)
        gl.Vertex(x + 4 + 3 * std::cos(i * 0.17453), y + 4 + 3 * std::sin(i * 0.17453), 0);
    }
    gl.End();
  }

 private:
  int FIndex;
};

void RenderDrawing(benchmark::State& state, std::uint8_t aStyle) {
  TSceneOffscreenRenderer renderer;
  TCAD_ViewTransforms view;
  std::vector<std::unique_ptr<TBenchEntity>> entities;
  for (int i = 0; i < 5000; ++i) entities.push_back(std::make_unique<TBenchEntity>(i, aStyle));
  view.UpdateLimit = [](bool, TCAD_ViewDimensions& limits) { limits.Init(1000, 500, 0, 0, 0, 0); };
  view.SetViewerSize(1600, 1200);
  view.Initialize();
  view.RootGLObject().OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    for (auto& e : entities) e->Render(rci, {});
  };
  view.Zoom_Alles();
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(view));
  state.SetItemsProcessed(state.iterations() * 5000);
  for (auto& e : entities) e->ReleaseListHandle();
}

void BM_RenderDrawingDirect(benchmark::State& state) {
  RenderDrawing(state, osDirectDraw);
}
void BM_RenderDrawingDisplayLists(benchmark::State& state) {
  RenderDrawing(state, 0);
}
BENCHMARK(BM_RenderDrawingDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDrawingDisplayLists)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
