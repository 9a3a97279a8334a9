// Speed of the anchor picture for a 16-anchor position (a 4 x 4 grid at 150 mm, a 600 x 600 x 20 mm
// plate, two edges, every load set, so that every chain and arrow is drawn): rebuilding its scene
// (target below 10 ms) and drawing one 800 x 600 frame of it off screen (target below 30 ms with
// Mesa's software renderer). Run: LIBGL_ALWAYS_SOFTWARE=1 build/bin/bench_picture.
#include <benchmark/benchmark.h>

#include <QImage>

#include "cad/cad_document.h"
#include "cad/gl/scene_offscreen.h"
#include "core/app/anchor_position.h"
#include "picture/gl/picture_bitmap.h"
#include "picture/grafik.h"

namespace {

using foundation::TLengthUnit;

void SetMm(foundation::TLengthValue& aValue, double aMm) {
  aValue.SetValueAndUnit(aMm, TLengthUnit::lu_mm, true);
}

void MakeSixteenAnchors(core::TAnchorPosition& aPosition) {
  aPosition.SetUnitSystem(catalogue::TUnitSystem::usMetric, false);
  aPosition.Init();
  core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  group.Positions().Clear();
  for (int i = 0; i < 16; ++i) {
    auto* item = group.Positions().Emplace();
    item->Init();
    item->SetID(i);
    SetMm(item->FPositionY, -225 + 150 * (i % 4));
    SetMm(item->FPositionZ, -225 + 150 * (i / 4));
  }
  for (foundation::TLengthValue* spacing : {&group.FSy1, &group.FSy2, &group.FSz1, &group.FSz2})
    SetMm(*spacing, 225);
  core::TAnchorPlate& plate = aPosition.Geometry().AnchorPlate();
  SetMm(plate.FWidth, 600);
  SetMm(plate.FLength, 600);
  SetMm(plate.FThickness, 20);
  core::TConcrete& concrete = aPosition.Geometry().Concrete();
  concrete.FEdgeLeft = concrete.FEdgeBottom = true;
  core::TLoads& loads = aPosition.Loads();
  for (foundation::TForceValue* force : {&loads.FN_u, &loads.FV_uy, &loads.FV_uz})
    force->SetValueInGlobalUnit(25, true);
  for (foundation::TMomentValue* moment : {&loads.FM_ux, &loads.FM_uy, &loads.FM_uz})
    moment->SetValueInGlobalUnit(5, true);
}

void BM_RebuildScene(benchmark::State& aState) {
  core::TAnchorPosition position;
  MakeSixteenAnchors(position);
  picture::TPictureDocument document(800, 600);
  picture::TGrafik grafik(document.Document());
  for (auto _ : aState) grafik.Aktualisize(position);
}
BENCHMARK(BM_RebuildScene)->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State& aState) {
  core::TAnchorPosition position;
  MakeSixteenAnchors(position);
  picture::TPictureDocument document(800, 600);
  picture::TGrafik grafik(document.Document());
  grafik.Aktualisize(position);
  QImage image(800, 600, QImage::Format_RGB32);
  picture::DrawToBitmap2(grafik, image);  // the first frame builds the display lists
  for (auto _ : aState) {
    picture::DrawToBitmap2(grafik, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// The frame alone: one off-screen context kept for every frame, as the window keeps its own, the
// picture's view drawn in it (DrawToBitmap2 above makes a context and a view for each picture).
void BM_DrawFrameInOneContext(benchmark::State& aState) {
  core::TAnchorPosition position;
  MakeSixteenAnchors(position);
  picture::TPictureDocument document(800, 600);
  picture::TGrafik grafik(document.Document());
  grafik.Aktualisize(position);
  cad::TSceneOffscreenRenderer renderer;
  cad::TCAD_View& view = *document.Document().CurrentView();
  benchmark::DoNotOptimize(renderer.Render(view));
  for (auto _ : aState) benchmark::DoNotOptimize(renderer.Render(view));
  document.Document().ReleaseContext(renderer.Renderer());
}
BENCHMARK(BM_DrawFrameInOneContext)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
