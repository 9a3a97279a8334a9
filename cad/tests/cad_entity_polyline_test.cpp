// The 3D polyline: which of its flags draw what (open, closed, thick wireframe, spline frame), how
// the spline-fit vertices split into the drawn outline and the frame, its move and its setters.
#include "cad/cad_entity_polyline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

struct Polylines : TEntityListFixture {
  TPolyline_* Make(const TPointList& aPoints, int aFlag70, double aThickness = 0,
                   const std::vector<std::int32_t>& aVertexFlags = {},
                   const std::vector<double>& aBulges = {}) {
    foundation::TVertexList vertices;
    for (std::size_t i = 0; i < aPoints.size(); ++i) {
      foundation::TTKVertex& v = vertices.NewItem();
      v.SetP(aPoints[i]);
      if (i < aVertexFlags.size()) v.SetFlag70(aVertexFlags[i]);
      if (i < aBulges.size()) v.SetBulge(aBulges[i]);
    }
    auto* p = static_cast<TPolyline_*>(
        List->AddPolyLine(1, 1, 0, {0, 0, 1}, {7, 8, 9}, aThickness, vertices, 0, 0, aFlag70));
    p->OnDataChange = [this](TCAD_Entity*) { ++DataChanges; };
    return p;
  }
  std::vector<TPrimitive> Draw(TCAD_Entity& aEntity) {
    Rec.ClearCalls();
    aEntity.Render(Rci, {});
    return Primitives(Rec.Calls());
  }
  // Identity projection onto whole pixels.
  TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 8;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return foundation::TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
    };
    return c;
  }
};

const TPointList cTriangle{{0, 0, 0}, {10, 0, 1}, {10, 5, 2}};

}  // namespace

TEST_F(Polylines, DrawOnlyAsThreeDimensionalPolylineOpenOrClosed) {
  struct Case {
    int Flag70;
    TPointList Points;
    std::size_t StripVertices;  // 0: nothing drawn
  };
  const Case cases[] = {
      {0, cTriangle, 0},                                       // bit value 8 missing: invisible
      {8, cTriangle, 3},                                       // open strip
      {9, cTriangle, 4},                                       // closed: back to the first vertex
      {9, {{0, 0, 0}, {10, 0, 1}, {10, 5, 2}, {0, 0, 0}}, 4},  // already ends where it starts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Flag70);
    const auto prims = Draw(*Make(c.Points, c.Flag70));
    if (c.StripVertices == 0) {
      EXPECT_TRUE(prims.empty());
      continue;
    }
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].Kind, "LineStrip");
    ASSERT_EQ(prims[0].Vertices.size(), c.StripVertices);
    for (std::size_t i = 0; i < c.Points.size(); ++i) EXPECT_TRUE(prims[0].Vertices[i].Equals(c.Points[i]));
    EXPECT_TRUE(prims[0].Vertices.back().Equals(c.Points.front()) || c.Flag70 == 8);
  }
}

TEST_F(Polylines, ThickPolylineIsAWireframeOfBottomTopAndVerticalEdges) {
  // Thickness 4: bottom strip, the same strip raised by 4, then one strip per point from z to z + 4.
  const auto prims = Draw(*Make(cTriangle, 8, 4));
  ASSERT_EQ(prims.size(), 5u);
  for (const TPrimitive& p : prims) EXPECT_EQ(p.Kind, "LineStrip");
  EXPECT_EQ(prims[0].Vertices.size(), 3u);
  EXPECT_EQ(prims[1].Vertices.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const TPrimitive& edge = prims[2 + k];
    ASSERT_EQ(edge.Vertices.size(), 2u);
    EXPECT_TRUE(edge.Vertices[0].Equals(cTriangle[k]));
    EXPECT_TRUE(edge.Vertices[1].Equals(cTriangle[k] + TPoint3D{0, 0, 4}));
  }
  // A thickness of 1e-13 is below the zero resolution of 1e-12: a single flat strip.
  EXPECT_EQ(Draw(*Make(cTriangle, 8, 1e-13)).size(), 1u);
}

TEST_F(Polylines, SplineFitVerticesSplitIntoOutlineAndFrame) {
  // Flag70 12 = spline-fit (4) + 3D (8); frame vertices (16) at 0, 2 and 4, fit vertices at 1 and 3.
  const TPointList pts{{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {3, 1, 0}, {4, 0, 0}};
  TPolyline_* p = Make(pts, 12, 0, {16, 0, 16, 0, 16});
  const TPointList outline = p->VirtualPoints();
  // Open: the first and last frame points join the fit points.
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_TRUE(outline[0].Equals(pts[0]));
  EXPECT_TRUE(outline[1].Equals(pts[1]));
  EXPECT_TRUE(outline[2].Equals(pts[3]));
  EXPECT_TRUE(outline[3].Equals(pts[4]));
  ASSERT_EQ(p->FramePoints().size(), 3u);
  EXPECT_TRUE(p->FramePoints()[1].Equals(pts[2]));
  EXPECT_EQ(Draw(*p).size(), 1u);  // the frame stays hidden by default
  Doc.Globals().SetSPLFrame(1);
  p->NotifyChange(nullptr);
  const auto prims = Draw(*p);
  ASSERT_EQ(prims.size(), 2u);
  EXPECT_EQ(prims[0].Vertices.size(), 3u);  // the frame first
  EXPECT_EQ(prims[1].Vertices.size(), 4u);
  // Closed: the frame's ends no longer join the outline.
  p->SetFlag70(13);
  EXPECT_EQ(p->VirtualPoints().size(), 2u);
}

TEST_F(Polylines, MoveShiftsEveryVertexButNotTheReferencePoint) {
  TPolyline_* p = Make(cTriangle, 8);
  TPoint3D d{1, -2, 3};
  p->Move_(d);
  const TPointList moved = p->PolyPoints();
  ASSERT_EQ(moved.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(moved[k].Equals(cTriangle[k] + d));
  EXPECT_TRUE(p->VirtualPoints()[2].Equals({11, 3, 5}));
  EXPECT_TRUE(p->P1().Equals({7, 8, 9}));
}

TEST_F(Polylines, SettersNotifyOnlyOnChangeAndAddPointExtendsTheOutline) {
  TPolyline_* p = Make(cTriangle, 8);
  p->SetStartWidth(2.5);
  p->SetEndWidth(0.5);
  p->SetStartWidth(2.5);
  p->SetP1({7, 8, 9 + 1e-12});  // within 1e-10: unchanged
  p->SetP1({1, 2, 3});
  p->SetFlag70(8);
  EXPECT_EQ(DataChanges, 3);
  EXPECT_EQ(p->StartWidth(), 2.5);
  EXPECT_EQ(p->EndWidth(), 0.5);
  p->AddPoint({0, 5, 0});
  EXPECT_EQ(p->VirtualPoints().size(), 4u);
  EXPECT_EQ(p->SortOrder(), 62);
}

TEST_F(Polylines, ASingleSegmentIsTouchedAndSnappedButALonePointIsNot) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint | osmMidpoint));
  TFangContextInfo c = Context();
  TPolyline_* segment = Make({{0, 0, 0}, {10, 0, 0}}, 8);
  foundation::TPoint a{4, -2}, b{6, 2};
  EXPECT_TRUE(segment->IsTouchRect3D(c, a, b));
  // About (5, 1) the segment's middle (5, 0) is nearer than its ends (0, 0) and (10, 0).
  TFangResult r;
  segment->ClosestVertex({5, 1}, c, r);
  EXPECT_EQ(r.Entity, static_cast<ICADTreeEntity*>(segment));
  EXPECT_EQ(r.OsModeFlag, osmMidpoint);
  EXPECT_EQ(r.closest_vertex, (TPoint3D{5, 0, 0}));
  ASSERT_EQ(r.EntityList.size(), 1u);
  // A lone vertex has no segment to touch.
  TPolyline_* point = Make({{5, 0, 0}}, 8);
  EXPECT_FALSE(point->IsTouchRect3D(c, a, b));
  TFangResult none;
  point->ClosestVertex({5, 0}, c, none);
  EXPECT_EQ(none.Entity, nullptr);
  EXPECT_TRUE(none.EntityList.empty());
  // A longer polyline is touched the same way, and not far from its segments.
  TPolyline_* corner = Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 8);
  EXPECT_TRUE(corner->IsTouchRect3D(c, a, b));
  foundation::TPoint far1{20, 20}, far2{22, 22};
  EXPECT_FALSE(corner->IsTouchRect3D(c, far1, far2));
}

TEST_F(Polylines, ABulgedVertexOffersNoMidPointForItsSegment) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint | osmMidpoint));
  TFangContextInfo c = Context();
  // At (10, 5): the straight middle (10, 5) is at distance 0; the vertices (10, 0) and (10, 10) at 5.
  TPolyline_* straight = Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 8);
  TFangResult r;
  straight->ClosestVertex({10, 5}, c, r);
  EXPECT_EQ(r.Entity, static_cast<ICADTreeEntity*>(straight));
  EXPECT_EQ(r.OsModeFlag, osmMidpoint);
  EXPECT_EQ(r.closest_vertex, (TPoint3D{10, 5, 0}));
  // Vertex 1 bulged: its segment offers no middle; the earlier of the two equally near vertices wins.
  TPolyline_* bulged = Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 8, 0, {}, {0, 1, 0});
  TFangResult r2;
  bulged->ClosestVertex({10, 5}, c, r2);
  EXPECT_EQ(r2.OsModeFlag, osmEndpoint);
  EXPECT_EQ(r2.closest_vertex, (TPoint3D{10, 0, 0}));
  // Still drawn straight through its three vertices.
  const auto prims = Draw(*bulged);
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0].Vertices.size(), 3u);
}

TEST_F(Polylines, IntersectWithTouchedPolylinesIncludingItself) {
  TFangContextInfo c = Context();
  // The diagonal (0,0)-(10,10) crosses the segment (0,10)-(10,0) at (5, 5).
  TPolyline_* diagonal = Make({{0, 0, 0}, {10, 10, 0}, {20, 10, 0}}, 8);
  TPolyline_* cross = Make({{0, 10, 0}, {10, 0, 0}, {20, 0, 0}}, 8);
  TFangResult r;
  r.EntityList = {cross};
  foundation::TPoint at{5, 6};
  EXPECT_TRUE(diagonal->IsIntersection(at, 0, c, r));
  EXPECT_EQ(r.OsModeFlag, osmIntersection);
  EXPECT_EQ(r.Entity, static_cast<ICADTreeEntity*>(diagonal));
  EXPECT_NEAR(r.closest_vertex.x, 5, 1e-9);
  EXPECT_NEAR(r.closest_vertex.y, 5, 1e-9);
  // A closed bow tie (0,0)-(10,10)-(10,0)-(0,10) crosses itself at (5, 5).
  TPolyline_* bow = Make({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, 9);
  TFangResult r2;
  r2.EntityList = {bow};
  EXPECT_TRUE(bow->IsIntersection(at, 0, c, r2));
  EXPECT_EQ(r2.OsModeFlag, osmIntersection);
  EXPECT_NEAR(r2.closest_vertex.x, 5, 1e-9);
  EXPECT_NEAR(r2.closest_vertex.y, 5, 1e-9);
}

TEST_F(Polylines, TopStripIsRaisedByTheThicknessAndExtentsCoverIt) {
  TPolyline_* p = Make(cTriangle, 8, 4);
  Draw(*p);
  // The object matrix (identity here), then the raise: identity plus a translation (0, 0, 4), whose
  // sixteen numbers add up to 4 + 4 whatever the element order.
  const auto mults = CallsStartingWith(Rec.Calls(), "MultMatrix");
  ASSERT_EQ(mults.size(), 2u);
  double sum = 0;
  for (double x : Numbers(mults[1])) sum += x;
  EXPECT_DOUBLE_EQ(sum, 8);
  // Extents: x 0..10, y 0..5, z from the lowest vertex 0 to the highest 2 raised by 4.
  p->RebuildExtents();
  EXPECT_TRUE(p->MinExtent().Equals({0, 0, 0}));
  EXPECT_TRUE(p->MaxExtent().Equals({10, 5, 6}));
}

TEST_F(Polylines, AnyThicknessAddsVerticalEdgesToThePick) {
  // Screen y carries z scaled by 1e14, so a thickness of 1e-13 stands 10 pixels tall above (0, 0).
  TFangContextInfo c = Context();
  c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
    const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
    return foundation::TPoint{static_cast<int>(std::lround(q.x)),
                              static_cast<int>(std::lround(q.y + q.z * 1e14))};
  };
  const TPointList flat{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  foundation::TPoint a{-2, 4}, b{2, 8};  // crosses x = 0 between y 4 and 8, away from the bottom outline
  EXPECT_FALSE(Make(flat, 8, 0)->IsTouchRect3D(c, a, b));
  // Zero for drawing, but a thickness for the pick.
  EXPECT_TRUE(Make(flat, 8, 1e-13)->IsTouchRect3D(c, a, b));
}

TEST_F(Polylines, AssignCopiesVerticesFlagsAndWidthsAndSurvivesItself) {
  TPolyline_* source = Make(cTriangle, 9);
  source->SetStartWidth(2.5);
  source->SetP1({1, 2, 3});
  TPolyline_* target = Make({{0, 0, 0}, {1, 0, 0}}, 0);
  target->Assign(*source);
  EXPECT_EQ(target->Flag70(), 9);
  EXPECT_EQ(target->StartWidth(), 2.5);
  EXPECT_TRUE(target->P1().Equals({1, 2, 3}));
  ASSERT_EQ(target->VirtualPoints().size(), 3u);
  EXPECT_TRUE(target->VirtualPoints()[2].Equals(cTriangle[2]));
  // A deep copy: moving the source leaves the copy.
  TPoint3D d{1, 1, 1};
  source->Move_(d);
  EXPECT_TRUE(target->PolyPoints()[0].Equals({0, 0, 0}));
  // Assigning a polyline to itself keeps its vertices.
  target->Assign(*target);
  EXPECT_EQ(target->PolyPoints().size(), 3u);
}
