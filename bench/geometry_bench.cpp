// Speed of the geometry routines the CAD engine and the calculations call in their inner loops.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/convex_hull.h"
#include "foundation/matrix.h"
#include "foundation/point_list.h"
#include "foundation/polygon.h"

using namespace foundation;

namespace {

TPointList2D Ring(int aCount) {
  TPointList2D points;
  for (int i = 0; i < aCount; ++i) {
    const double t = i * 6.283185307179586 / aCount;
    points.emplace_back(std::cos(t) * (1.0 + 0.1 * (i % 3)), std::sin(t) * (1.0 + 0.1 * (i % 3)));
  }
  return points;
}

void BM_TransformPoint(benchmark::State& state) {
  const Matrix m =
      TMatrixUtils::RotateMatrix(0.3L, {1, 2, 3}).MatrixMultiply(TMatrixUtils::TranslateMatrix({4, 5, 6}));
  TPoint3D p{1, 2, 3};
  for (auto _ : state) {
    // The result is the next input, so each call has to wait for the one before and none can be
    // moved out of the loop.
    p = TransformPoint(p, m);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_TransformPoint);

void BM_MatrixMultiply(benchmark::State& state) {
  const Matrix a = TMatrixUtils::RotateMatrix(0.3L, {1, 2, 3});
  Matrix b = TMatrixUtils::TranslateMatrix({4, 5, 6});
  for (auto _ : state) {
    // The product goes back into b, chaining the iterations in the same way; a stays fixed.
    b = a.MatrixMultiply(b);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_MatrixMultiply);

void BM_FromOcsToWcs(benchmark::State& state) {
  // Normalized before the loop, so the timing covers only the conversion.
  const TPoint3D normal = TPoint3D{0.3, -0.2, 0.9}.Normalize();
  TPoint3D p{1, 2, 3};
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.FromOcsToWcs(normal));
  }
}
BENCHMARK(BM_FromOcsToWcs);

void BM_ConvexHull2D(benchmark::State& state) {
  const TPointList2D points = Ring(static_cast<int>(state.range(0)));
  // Kept outside the loop, so the same output list is handed to every call.
  TPointList2D hull;
  for (auto _ : state) {
    ConvexHull2D(points, false, hull);
    benchmark::DoNotOptimize(hull.data());
  }
}
BENCHMARK(BM_ConvexHull2D)->Arg(16)->Arg(256);

void BM_CutAndIntegrate(benchmark::State& state) {
  TPolygon polygon;
  // Building the polygon is not timed; the loop covers the cut and the integration together.
  for (const TPoint2D& p : Ring(static_cast<int>(state.range(0)))) polygon.Add(p);
  TGerade line;
  line.SetKonstanten(1, 0.5, -0.2);
  TPolygon cut;
  for (auto _ : state) {
    polygon.CutAboveLine(line, cut);
    benchmark::DoNotOptimize(cut.AllMomentValues({0, 0}));
  }
}
BENCHMARK(BM_CutAndIntegrate)->Arg(16)->Arg(256);

void BM_SignedDistanceToPolygon(benchmark::State& state) {
  const TPointList2D polygon = Ring(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The point lies about 0.36 from the centre while the corners are at least 1.0 away, so this
    // measures a point inside the polygon.
    benchmark::DoNotOptimize(SignedDistanceToPolygon(polygon, {0.2, 0.3}));
  }
}
BENCHMARK(BM_SignedDistanceToPolygon)->Arg(16)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
