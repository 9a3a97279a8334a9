// The spline: its curve from control points and knots (checked against B-spline points worked by
// hand), its construction from fit points, arrays that describe no curve, its change rules, move,
// copy, extents with the spline frame, picks and snaps.
#include "cad/cad_entity_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"
#include "foundation/cad_utilities.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPoint4D;
using foundation::TPointList;
using foundation::TPointList4D;

namespace {

struct Splines : TEntityListFixture {
  TSpline_* Spline(const TPointList4D& aControl, const foundation::TDoubleArray& aKnots, int aDegree,
                   std::uint8_t aFlag = 0) {
    auto* s = static_cast<TSpline_*>(List->AddSpline(1, 1, 0, {0, 0, 1}, {}, {}, aFlag, aDegree));
    s->hardSetControlPoints(aControl);
    s->hardSetKnotValue(aKnots);
    s->NotifyChange(nullptr);
    s->OnDataChange = [this](TCAD_Entity*) { ++DataChanges; };
    return s;
  }
  TSpline_* FitSpline(const TPointList& aFit, std::uint8_t aFlag = 0) {
    auto* s = static_cast<TSpline_*>(List->AddSpline(1, 1, 0, {0, 0, 1}, {}, {}, aFlag, 3));
    s->hardSetFitPoints(aFit);
    return s;
  }
  // The cubic Bezier arch (0,0) (1,1) (2,1) (3,0): x(t) = 3t, y(t) = 3t(1 - t), so y = x - x²/3.
  TSpline_* Arch(std::uint8_t aFlag = 0) {
    return Spline({{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}}, {0, 0, 0, 0, 1, 1, 1, 1}, 3,
                  aFlag);
  }
  // Screen pixels are 100 per drawing unit, y up as in the drawing.
  TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 8;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return TPoint{static_cast<int>(std::lround(q.x * 100)), static_cast<int>(std::lround(q.y * 100))};
    };
    return c;
  }
};

double ArchGap(const TPoint3D& p) {
  return std::fabs(p.y - (p.x - p.x * p.x / 3));
}

// Distance from aPoint to the nearest segment of the polyline.
double DistanceToPolyline(const TPointList& aLine, const TPoint3D& aPoint) {
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < aLine.size(); ++i) {
    const TPoint3D a = aLine[i], d = aLine[i + 1] - a;
    const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
    double t = len2 > 0 ? ((aPoint - a).x * d.x + (aPoint - a).y * d.y + (aPoint - a).z * d.z) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, aPoint.Distance(a + d * t));
  }
  return best;
}

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected, double aTolerance = 1e-9) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
  EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
  EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

}  // namespace

TEST_F(Splines, AreMadeByTheirKindAndSortAfterLines) {
  TCAD_Entity* made = List->NewItem(ek::Spline);
  ASSERT_NE(dynamic_cast<TSpline_*>(made), nullptr);
  EXPECT_EQ(made->SortOrder(), 23);
  EXPECT_TRUE(static_cast<TSpline_*>(made)->GetSplinePoints().empty());
}

TEST_F(Splines, FollowTheCubicBezierOfFourControlPointsWithinTheChordTolerance) {
  const TPointList& v = Arch()->GetSplinePoints();
  ASSERT_GT(v.size(), 10u);
  ExpectNear(v.front(), {0, 0, 0});
  // The flattening stops 0.001 before the last knot: t = 0.999 is x = 2.997, y = 0.002997.
  EXPECT_NEAR(v.back().x, 3, 0.005);
  EXPECT_NEAR(v.back().y, 0, 0.005);
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_LT(ArchGap(v[i]), 1e-9) << i;
    if (i + 1 < v.size()) {
      EXPECT_LT(ArchGap(v[i].Middle(v[i + 1])), 0.002) << i;
    }
  }
  // t = 1/2 by de Casteljau: (0,0) (1,1) (2,1) (3,0) -> (.5,.5) (1.5,1) (2.5,.5) -> (1,.75) (2,.75)
  // -> (1.5, 0.75).
  EXPECT_LT(DistanceToPolyline(v, {1.5, 0.75, 0}), 0.001);
}

TEST_F(Splines, DrawTheDashesOfTheirLineTypeAlongTheirCurve) {
  // The arch y = x - x²/3 from x = 0 to 3 is 1.5·(√2 + asinh 1) = 3.4434 long (with u = 1 - 2x/3 the
  // length is 1.5·∫ √(1 + u²) du over -1..1). The dashed type at scale 0.1 is 0.5 on, 0.5 off, so the
  // dashes cover 0-0.5, 1-1.5, 2-2.5 and 3-3.443: 1.943 drawn, every piece on the curve.
  TSpline_* s = Arch();
  TCAD_LType* dashed = Doc.LTypes().GetLType_ByName("Dashed line");
  ASSERT_NE(dashed, nullptr);
  s->SetLineTypeID(dashed->ID());
  s->SetLineTypeScale(0.1);
  Rec.ClearCalls();
  s->Render(Rci, {});
  const std::vector<TPrimitive> drawn = Primitives(Rec.Calls());
  ASSERT_GT(drawn.size(), 4u);
  double length = 0;
  for (const TPrimitive& p : drawn) {
    ASSERT_EQ(p.Vertices.size(), 2u);
    for (const TPoint3D& v : p.Vertices) EXPECT_LT(ArchGap(v), 0.002);
    length += p.Vertices[0].Distance(p.Vertices[1]);
  }
  EXPECT_NEAR(length, 1.943, 0.01);
}

TEST_F(Splines, PassThroughTheClampedQuadraticPointsWorkedByDeBoor) {
  // Degree 2, knots 0 0 0 1 2 2 2, P0 (0,0) P1 (2,4) P2 (4,0) P3 (6,4); de Boor by hand:
  //  u = 0.5 (span [0,1)): Q1 = .5 P0 + .5 P1, Q2 = .75 P1 + .25 P2 (alpha .5/2), then .5 Q1 + .5 Q2
  //          = .25 P0 + .625 P1 + .125 P2 = (1.75, 2.5)
  //  u = 1   (span [1,2)): Q2 = .5 P1 + .5 P2 (alpha 1/2), Q3 = P2 (alpha 0), then Q2 = (3, 2)
  //  u = 1.5 (span [1,2)): Q2 = .25 P1 + .75 P2, Q3 = .5 P2 + .5 P3, then .5 Q2 + .5 Q3
  //          = .125 P1 + .625 P2 + .25 P3 = (4.25, 1.5)
  TSpline_* s = Spline({{0, 0, 0, 1}, {2, 4, 0, 1}, {4, 0, 0, 1}, {6, 4, 0, 1}}, {0, 0, 0, 1, 2, 2, 2}, 2);
  const TPointList& v = s->GetSplinePoints();
  ASSERT_GT(v.size(), 10u);
  ExpectNear(v.front(), {0, 0, 0});
  for (const TPoint3D& p : {TPoint3D{1.75, 2.5, 0}, TPoint3D{3, 2, 0}, TPoint3D{4.25, 1.5, 0}})
    EXPECT_LT(DistanceToPolyline(v, p), 0.002) << p.x;
}

TEST_F(Splines, WeighTheirControlPointsIntoAQuarterCircle) {
  // The textbook rational quadratic: (1,0) (1,1) (0,1) with weights 1, √2/2, 1 is the unit quarter circle.
  TSpline_* s = Spline({{1, 0, 0, 1}, {1, 1, 0, std::sqrt(0.5)}, {0, 1, 0, 1}}, {0, 0, 0, 1, 1, 1}, 2);
  const TPointList& v = s->GetSplinePoints();
  ASSERT_GT(v.size(), 5u);
  for (const TPoint3D& p : v) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9);
  EXPECT_LT(DistanceToPolyline(v, {std::sqrt(0.5), std::sqrt(0.5), 0}), 0.001);
}

TEST_F(Splines, BuildTheirControlPointsFromFitPointsOnce) {
  TSpline_* s = FitSpline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
  const TPointList& v = s->GetSplinePoints();
  // The stored fit points: F0, 1e-5 from (5,5) towards (0,0), 1e-5 from (10,0) towards that point, F2.
  const double h = 1e-5 * std::sqrt(0.5);
  const TPoint3D a1{5 - h, 5 - h, 0};
  const TPoint3D d = a1 - TPoint3D{10, 0, 0};
  const TPoint3D a2 = TPoint3D{10, 0, 0} + d / d.VectorLength() * 1e-5;
  ASSERT_EQ(s->FitPoints().size(), 4u);
  ExpectNear(s->FitPoints()[0], {0, 0, 0});
  ExpectNear(s->FitPoints()[1], a1, 1e-12);
  ExpectNear(s->FitPoints()[2], a2, 1e-12);
  ExpectNear(s->FitPoints()[3], {10, 0, 0});
  EXPECT_EQ(s->ControlPoints().size(), 6u);
  EXPECT_EQ(s->KnotValue().size(), 10u);
  // The curve runs through its fit points.
  ExpectNear(v.front(), {0, 0, 0});
  ExpectNear(v.back(), {10, 0, 0});
  EXPECT_LT(DistanceToPolyline(v, {5, 5, 0}), 1e-4);
  // Built once: a later change recomputes from the constructed control points.
  const TPointList4D control = s->ControlPoints();
  s->SetKnoteTolerance(0.5);
  EXPECT_EQ(s->ControlPoints().size(), control.size());
  EXPECT_EQ(s->FitPoints().size(), 4u);
}

TEST_F(Splines, BuiltFromManyFitPointsPassThroughEachOfThem) {
  // An interpolating curve: each fit point lies on it (its auxiliary point stands 1e-5 beside it).
  const TPointList fit{{0, 0, 0}, {3, 4, 0}, {7, 1, 2}, {10, 6, 1}, {12, 0, 0}, {15, 3, -1}};
  TSpline_* s = FitSpline(fit);
  const TPointList& v = s->GetSplinePoints();
  EXPECT_EQ(s->ControlPoints().size(), fit.size() + 3);  // F0 twice in the fit list, plus two
  for (const TPoint3D& f : fit) EXPECT_LT(DistanceToPolyline(v, f), 1e-4) << f.x;
  ExpectNear(v.back(), fit.back());
}

TEST_F(Splines, OfOneFitPointCollapseOnIt) {
  TSpline_* s = FitSpline({{2, 3, 4}});
  const TPointList v = s->GetSplinePoints();
  ASSERT_EQ(s->FitPoints().size(), 2u);
  ASSERT_EQ(s->ControlPoints().size(), 4u);
  EXPECT_EQ(s->KnotValue(), foundation::TDoubleArray(8, 0.0));
  for (const TPoint4D& c : s->ControlPoints()) ExpectNear({c.x, c.y, c.z}, {2, 3, 4});
  ASSERT_FALSE(v.empty());
  for (const TPoint3D& p : v) ExpectNear(p, {2, 3, 4});
}

TEST_F(Splines, WithArraysThatDescribeNoCurveHaveNoPointsAndNoExtents) {
  struct TCase {
    const char* Name;
    TPointList4D Control;
    foundation::TDoubleArray Knots;
    int Degree;
  };
  const TPointList4D four{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}};
  const std::vector<TCase> cases{
      {"two control points", {{0, 0, 0, 1}, {1, 1, 0, 1}}, {0, 0, 1, 1}, 1},
      {"too few knots", four, {0, 0, 1}, 3},
      {"degree below 1", four, {0, 0, 0, 0, 1, 1, 1, 1}, -1},
      {"huge degree", four, {0, 0, 0, 0, 1, 1, 1, 1}, 2147483647},
  };
  for (const TCase& c : cases) {
    TSpline_* s = Spline(c.Control, c.Knots, c.Degree);
    EXPECT_TRUE(s->GetSplinePoints().empty()) << c.Name;
    TPoint3D eMax{-1e9, -1e9, -1e9}, eMin{1e9, 1e9, 1e9};
    EXPECT_FALSE(s->Max_Min_Extents(eMax, eMin)) << c.Name;
    TFangContextInfo context = Context();
    TPoint r1{-1000, 1000}, r2{1000, -1000};
    EXPECT_FALSE(s->IsTouchRect3D(context, r1, r2)) << c.Name;
  }
}

TEST_F(Splines, NotifyOnEveryArraySetterButOnlyOnChangedValues) {
  TSpline_* s = Arch();
  const TPointList before = s->GetSplinePoints();
  s->SetKnoteTolerance(1e-6);  // stored only: the curve stays
  s->SetKnoteTolerance(1e-6);
  s->SetFitTolerance(0.1);
  s->SetControlPointsTolerance(0.1);
  EXPECT_EQ(DataChanges, 3);
  EXPECT_EQ(s->GetSplinePoints(), before);
  s->SetP3({0, 0, 1e-11});  // within 1e-10 of the stored tangent
  EXPECT_EQ(DataChanges, 3);
  s->SetKnotValue(s->KnotValue());  // arrays notify unconditionally
  EXPECT_EQ(DataChanges, 4);
  // A new control point recomputes at once, before anyone asks.
  TPointList4D c = s->ControlPoints();
  c[1].y = 2;
  s->SetControlPoints(c);
  EXPECT_NE(s->StoredSplinePoints(), before);
  EXPECT_EQ(DataChanges, 5);
}

TEST_F(Splines, MoveTheirPointsAndKeepTheirWeights) {
  TSpline_* s = Spline({{1, 0, 0, 1}, {1, 1, 0, 0.5}, {0, 1, 0, 1}}, {0, 0, 0, 1, 1, 1}, 2);
  s->hardSetFitPoints({{7, 7, 7}});
  const TPointList before = s->GetSplinePoints();
  TPoint3D d{1, 2, 3};
  s->Move_(d);
  EXPECT_EQ(s->ControlPoints()[1].w, 0.5);
  ExpectNear({s->ControlPoints()[1].x, s->ControlPoints()[1].y, s->ControlPoints()[1].z}, {2, 3, 3});
  ExpectNear(s->FitPoints()[0], {8, 9, 10});
  const TPointList& after = s->GetSplinePoints();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], before[i] + d);
}

TEST_F(Splines, CopyTheirCurveAndArraysOnAssign) {
  TSpline_* source = FitSpline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}});
  source->SetKnoteTolerance(0.25);
  auto* copy = static_cast<TSpline_*>(List->NewItem(ek::Spline));
  copy->Assign(*source);
  EXPECT_EQ(copy->StoredSplinePoints(), source->GetSplinePoints());
  EXPECT_EQ(copy->FitPoints(), source->FitPoints());
  EXPECT_EQ(copy->KnotValue(), source->KnotValue());
  EXPECT_EQ(copy->ControlPoints().size(), source->ControlPoints().size());
  EXPECT_EQ(copy->Degree(), 3);
  EXPECT_EQ(copy->KnoteTolerance(), 0.25);
  EXPECT_EQ(copy->GetSplinePoints(), source->GetSplinePoints());
}

TEST_F(Splines, WidenTheirExtentsByTheControlPointsOnlyWithTheSplineFrame) {
  // The arch rises to 0.75 at t = 1/2; its inner control points stand at y = 1.
  for (const std::int16_t frame : {0, 1}) {
    Doc.Globals().SetSPLFrame(frame);
    TSpline_* s = Arch();
    TPoint3D eMax{-1e9, -1e9, -1e9}, eMin{1e9, 1e9, 1e9};
    ASSERT_TRUE(s->Max_Min_Extents(eMax, eMin));
    EXPECT_NEAR(eMax.y, frame == 1 ? 1.0 : 0.75, 1e-6) << frame;
    EXPECT_NEAR(eMin.x, 0.0, 1e-12);
  }
}

TEST_F(Splines, DrawOneLineStripThroughTheirPoints) {
  TSpline_* s = Arch();
  Rec.ClearCalls();
  s->Render(Rci, {});
  const std::vector<TPrimitive> drawn = Primitives(Rec.Calls());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Kind, "LineStrip");
  ASSERT_EQ(drawn[0].Vertices.size(), s->StoredSplinePoints().size());
  ExpectNear(drawn[0].Vertices[0], {0, 0, 0});
}

TEST_F(Splines, AreTouchedOnTheirClosingSegmentAndHaveAnInsideOnlyWhenClosed) {
  // The closing segment of the arch runs along y = 0 from x ≈ 3 back to 0; at x = 1.5 the arch
  // itself is 75 pixels above it.
  for (const std::uint8_t flag : {0, 1}) {
    TSpline_* s = Arch(flag);
    TFangContextInfo context = Context();
    TPoint r1{146, 4}, r2{154, -4};
    EXPECT_EQ(s->IsTouchRect3D(context, r1, r2), flag == 1) << int(flag);
    EXPECT_EQ(s->Is_Point_Inside_Object3D({150, 30}, context), flag == 1) << int(flag);
    EXPECT_FALSE(s->Is_Point_Inside_Object3D({150, 90}, context));
    TPoint w1{-10, 100}, w2{310, -10};
    EXPECT_TRUE(s->IsInsideRect3D(context, w1, w2));
    TPoint n1{-10, 100}, n2{200, -10};
    EXPECT_FALSE(s->IsInsideRect3D(context, n1, n2));
  }
}

TEST_F(Splines, OfferTheirOuterControlPointsAsEndsAndTheirMiddlePoint) {
  TSpline_* s = Arch();
  TFangContextInfo context = Context();
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint));
  TFangResult r;
  s->ClosestVertex({98, 102}, context, r);  // near control point (1, 1), off the curve's snap square
  EXPECT_EQ(r.Entity, nullptr);
  s->ClosestVertex({2, 2}, context, r);  // on the curve near (0, 0)
  ASSERT_EQ(r.EntityList.size(), 1u);
  ASSERT_EQ(r.Entity, s);
  EXPECT_EQ(r.OsModeFlag, osmEndpoint);
  ExpectNear(r.closest_vertex, {0, 0, 0});
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmMidpoint));
  const TPoint3D middle = s->StoredSplinePoints()[s->StoredSplinePoints().size() / 2];
  TFangResult m;
  s->ClosestVertex(
      {static_cast<int>(std::lround(middle.x * 100)), static_cast<int>(std::lround(middle.y * 100))}, context,
      m);
  EXPECT_EQ(m.OsModeFlag, osmMidpoint);
  ExpectNear(m.closest_vertex, middle);
}
