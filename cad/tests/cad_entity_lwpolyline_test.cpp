// The lightweight polyline: its outline with bulge arcs expanded (the 35-point slotted hole of the
// anchor plate), what it draws flat, thick, filled and in wireframe, its elevation, the change
// rules of its vertex list and its hit tests.
#include "cad/cad_entity_lwpolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/scene_recorder.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"
#include "foundation/cad_utilities.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected, double aTolerance = 1e-9) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
  EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
  EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

struct LWPolylines : TEntityListFixture {
  TLWPolyline_* Polyline(const TPointList& aPoints, const foundation::TBulgeList& aBulges, bool aClosed,
                         double aThickness = 0, std::int32_t aTKFlag = 0) {
    auto* p = static_cast<TLWPolyline_*>(
        List->AddLWPolyLine(1, 1, 0, {0, 0, 1}, aThickness, aPoints, aBulges, aClosed ? 1 : 0, 0, 0));
    p->SetTKFlag(aTKFlag);
    p->OnDataChange = [this](TCAD_Entity*) { ++DataChanges; };
    return p;
  }
  // The slotted hole 10 x 4 with half-circle ends of radius 2 (bulge 1 = a half circle).
  TLWPolyline_* Slot(double aThickness = 0, std::int32_t aTKFlag = 0) {
    return Polyline({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}}, {0, 1, 0, 1}, true, aThickness, aTKFlag);
  }
  TLWPolyline_* Rectangle(double aThickness, std::int32_t aTKFlag, bool aClosed = true) {
    return Polyline({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}}, {}, aClosed, aThickness, aTKFlag);
  }
  std::vector<std::string> Draw(TCAD_Entity& aEntity) {
    Rec.ClearCalls();
    aEntity.Render(Rci, {});
    return Rec.Calls();
  }
  // Identity projection onto whole pixels.
  TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 4;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
    };
    return c;
  }
};

}  // namespace

TEST_F(LWPolylines, ExpandTheSlottedHoleIntoThirtyFivePoints) {
  // Each half circle spans 180 degrees: 180/360 * 32 = 16 points, 15 steps of 12 degrees, both
  // ends included. Outline: (0,0), (10,0), 16 arc points from (10,0), (0,4), 16 arc points from
  // (0,4) back to (0,0): 1 + 1 + 16 + 1 + 16 = 35.
  TLWPolyline_* slot = Slot();
  const TPointList& v = slot->Outline();
  ASSERT_EQ(v.size(), 35u);
  ExpectNear(v[0], {0, 0, 0});
  ExpectNear(v[1], {10, 0, 0});
  ExpectNear(v[2], {10, 0, 0});  // the arc's start vertex again
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    // Right end: centre (10, 2), counter-clockwise from -90 degrees.
    const double a = (-90.0 + 12.0 * k) * cPi / 180;
    ExpectNear(v[2 + k], {10 + 2 * std::cos(a), 2 + 2 * std::sin(a), 0});
    // Left end: centre (0, 2), counter-clockwise from +90 degrees.
    const double b = (90.0 + 12.0 * k) * cPi / 180;
    ExpectNear(v[19 + k], {2 * std::cos(b), 2 + 2 * std::sin(b), 0});
  }
  // 7 steps of 12 degrees from -90: the point at -6 degrees just below the right end's apex.
  ExpectNear(v[9], {10 + 2 * std::cos(-6 * cPi / 180), 2 + 2 * std::sin(-6 * cPi / 180), 0});
  ExpectNear(v[34], {0, 0, 0});  // ends with the first vertex
  EXPECT_TRUE(slot->hasBulges());
}

TEST_F(LWPolylines, DrawTheFlatSlottedHoleAsOneStripWithoutAClosingNode) {
  // Closed and unfilled without thickness: the outline with the normal -Z, 35 vertices, because
  // the outline already ends on its first point.
  const auto prims = Primitives(Draw(*Slot()));
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0].Kind, "LineStrip");
  EXPECT_EQ(prims[0].Vertices.size(), 35u);
  ExpectNear(prims[0].Normal, {0, 0, -1});
}

TEST_F(LWPolylines, DrawTheThickSlottedHoleWithDoubledWallsSkippingTheRepeatedPoints) {
  // 35 points, 34 steps, of which the two repeated arc starts have no length: 32 walls, each
  // drawn twice; then the filled bottom and top caps, each on both faces.
  const auto prims = Primitives(Draw(*Slot(20, 7)));
  int walls = 0, fills = 0;
  for (const TPrimitive& p : prims) {
    walls += p.Kind == "TriangleStrip" ? 1 : 0;
    fills += p.Kind == "Triangles" ? 1 : 0;
  }
  EXPECT_EQ(walls, 64);
  EXPECT_EQ(fills, 4);
}

// The walls of a thick polyline as (texture s, vertex) pairs per strip, in drawing order.
std::vector<std::vector<std::pair<double, TPoint3D>>> WallStrips(const std::vector<std::string>& aCalls) {
  std::vector<std::vector<std::pair<double, TPoint3D>>> strips;
  double s = 0;
  bool inStrip = false;
  for (const std::string& call : aCalls) {
    if (call == "Begin TriangleStrip") {
      strips.emplace_back();
      inStrip = true;
    } else if (StartsWith(call, "End")) {
      inStrip = false;
    } else if (inStrip && StartsWith(call, "TexCoord ")) {
      s = Numbers(call)[0];
    } else if (inStrip && StartsWith(call, "Vertex ")) {
      const std::vector<double> v = Numbers(call);
      strips.back().push_back({s, {v[0], v[1], v[2]}});
    }
  }
  return strips;
}

TEST_F(LWPolylines, DrawAWallTheOutlineRunsBackOverOnceWithBackFacesCulled) {
  // A, C, A from (0, 0) to (0, 10) and back, 5 thick: one wall, one strip per side (two, not four),
  // drawn with back faces culled so only the side towards the eye shows.
  const std::vector<std::string> calls = Draw(*Polyline({{0, 0, 0}, {0, 10, 0}, {0, 0, 0}}, {}, false, 5, 7));
  EXPECT_EQ(WallStrips(calls).size(), 2u);
  const auto enable = std::find(calls.begin(), calls.end(), "Enable CullFace");
  const auto disable = std::find(calls.begin(), calls.end(), "Disable CullFace");
  ASSERT_NE(enable, calls.end());
  ASSERT_NE(disable, calls.end());
  const auto firstStrip = std::find(calls.begin(), calls.end(), "Begin TriangleStrip");
  EXPECT_LT(enable, firstStrip);
  EXPECT_GT(disable, std::find(calls.rbegin(), calls.rend(), "Begin TriangleStrip").base());
}

TEST_F(LWPolylines, RunTheTextureOnAlongTheOutlineAndShowTheSameOnBothFacesOfAWall) {
  // (0, 0) -> (3, 4) -> (3, 10), 2 thick, one stack: s is the length along the outline, 0 and 5 on
  // the first wall, 5 and 5 + 6 = 11 on the second; each point keeps its s on the back face too.
  const auto strips = WallStrips(Draw(*Polyline({{0, 0, 0}, {3, 4, 0}, {3, 10, 0}}, {}, false, 2, 4)));
  ASSERT_EQ(strips.size(), 4u);
  struct TWall {
    TPoint3D From, To;
    double SFrom, STo;
  };
  const TWall walls[] = {{{0, 0, 0}, {3, 4, 0}, 0, 5}, {{3, 4, 0}, {3, 10, 0}, 5, 11}};
  for (std::size_t i = 0; i < strips.size(); ++i) {
    SCOPED_TRACE(i);
    const TWall& wall = walls[i / 2];
    ASSERT_EQ(strips[i].size(), 4u);
    for (const auto& [s, vertex] : strips[i]) {
      const TPoint3D foot{vertex.x, vertex.y, 0};
      if (foot.Equals(wall.From))
        EXPECT_DOUBLE_EQ(s, wall.SFrom);
      else if (foot.Equals(wall.To))
        EXPECT_DOUBLE_EQ(s, wall.STo);
      else
        ADD_FAILURE() << "a vertex off the wall: " << vertex.x << ", " << vertex.y;
    }
  }
}

TEST_F(LWPolylines, SegmentsCountOnlyByTheirLowByte) {
  // A half circle gets round(Segments / 2) points, at least 4; two arcs plus three vertices.
  struct TCase {
    std::int32_t Segments;
    std::size_t Points;
  } cases[] = {{32, 3 + 2 * 16}, {44, 3 + 2 * 22}, {300, 3 + 2 * 22}, {256, 3 + 2 * 4}, {8, 3 + 2 * 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Segments);
    TLWPolyline_* slot = Slot();
    slot->SetSegments(c.Segments);
    EXPECT_EQ(slot->Outline().size(), c.Points);
  }
}

TEST_F(LWPolylines, ChooseTheOutlineNormalByClosure) {
  struct TCase {
    bool Closed;
    double NormalZ;
    std::size_t Vertices;
  } cases[] = {{true, -1, 5}, {false, 1, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Closed);
    const auto prims = Primitives(Draw(*Rectangle(0, 0, c.Closed)));
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].Kind, "LineStrip");
    EXPECT_EQ(prims[0].Normal.z, c.NormalZ);
    EXPECT_EQ(prims[0].Vertices.size(), c.Vertices);  // a closed loop gets its first node again
  }
}

TEST_F(LWPolylines, DrawAThickClosedSolidWithWallsAndFilledCapsOrInWireframeItsEdges) {
  TLWPolyline_* plate = Rectangle(20, 7);
  auto prims = Primitives(Draw(*plate));
  int walls = 0, fills = 0;
  for (const TPrimitive& p : prims) {
    if (p.Kind == "TriangleStrip") {
      ++walls;
      ASSERT_EQ(p.Vertices.size(), 4u);  // one band: bottom pair at z 0, top pair at z 20
      EXPECT_EQ(p.Vertices[0].z, 0);
      EXPECT_EQ(p.Vertices[3].z, 20);
    }
    fills += p.Kind == "Triangles" ? 1 : 0;
  }
  EXPECT_EQ(walls, 8);  // three sides and the closing side, both faces each
  EXPECT_EQ(fills, 4);  // bottom and top, both faces each
  // The top cap is raised by the thickness.
  const auto raise = CallsStartingWith(Rec.Calls(), "MultMatrix");
  EXPECT_FALSE(raise.empty());

  Doc.Globals().SetFillmode(0);  // wireframe: vertical edges and the two cap outlines
  prims = Primitives(Draw(*plate));
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_EQ(prims[0].Kind, "Lines");
  // One vertical edge per outline point: the closed outline's five (its last repeats the first).
  ASSERT_EQ(prims[0].Vertices.size(), 10u);
  for (std::size_t i = 0; i < 10; i += 2) {
    EXPECT_EQ(prims[0].Vertices[i].z, 0);
    EXPECT_EQ(prims[0].Vertices[i + 1].z, 20);
  }
  EXPECT_EQ(prims[1].Kind, "LineStrip");
  EXPECT_EQ(prims[2].Kind, "LineStrip");
}

TEST_F(LWPolylines, DrawAnOpenThickPolylineAsEdgesWithBandOutlinesBetweenTheEnds) {
  // Open, thickness 5, no surfaces, three bands: vertical edges, outlines at 5/3 and 10/3 only.
  TLWPolyline_* p = Polyline({{0, 0, 0}, {10, 0, 2}}, {}, false, 5, 0);
  p->SetStacks(3);
  const auto calls = Draw(*p);
  const auto prims = Primitives(calls);
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_EQ(prims[0].Kind, "Lines");
  ASSERT_EQ(prims[0].Vertices.size(), 4u);
  EXPECT_EQ(prims[0].Vertices[2].z, 2);  // the vertex at z 2 ...
  EXPECT_EQ(prims[0].Vertices[3].z, 5);  // ... rises to the thickness itself, not to 7
  EXPECT_EQ(prims[1].Kind, "LineStrip");
  EXPECT_EQ(prims[2].Kind, "LineStrip");
  // The two band translations carry z = 5/3 and 10/3 in their fourth row.
  std::vector<double> heights;
  for (const std::string& call : CallsStartingWith(calls, "MultMatrix")) {
    const std::vector<double> m = Numbers(call);
    if (m[12] == 0 && m[13] == 0 && m[14] != 0) heights.push_back(m[14]);
  }
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_NEAR(heights[0], 5.0 / 3, 1e-12);
  EXPECT_NEAR(heights[1], 10.0 / 3, 1e-12);
}

TEST_F(LWPolylines, RaiseByTheElevationAndMoveItWithTheZPartOfAMove) {
  TLWPolyline_* p = Rectangle(0, 0);
  p->SetFlag38(3);
  EXPECT_EQ(p->GetOCS_WCS().val[14], 3);  // a row-vector translation (0, 0, 3)
  TPoint3D up{0, 0, 2};
  p->Move_(up);
  EXPECT_EQ(p->Flag38(), 5);
  EXPECT_EQ(p->VertexList().Items(1).P(), (TPoint3D{10, 0, 0}));
  TPoint3D aside{1, 2, 0};
  p->Move_(aside);
  EXPECT_EQ(p->VertexList().Items(1).P(), (TPoint3D{11, 2, 0}));
  EXPECT_EQ(p->Flag38(), 5);
  // Extents of the raised rectangle: z 5 everywhere.
  p->ResetExtents();
  p->RebuildExtents();
  EXPECT_EQ(p->MinExtent(), (TPoint3D{1, 2, 5}));
  EXPECT_EQ(p->MaxExtent(), (TPoint3D{11, 6, 5}));
}

TEST_F(LWPolylines, RebuildTheOutlineOnDeleteButNotOnAddUntilNotified) {
  TLWPolyline_* p = Rectangle(0, 0, false);
  p->AddPoint({0, 10, 0}, 0);
  EXPECT_EQ(p->Outline().size(), 4u);  // stale until the caller notifies
  p->NotifyChange(nullptr);
  EXPECT_EQ(p->Outline().size(), 5u);
  DataChanges = 0;
  p->DeletePoint(0);
  EXPECT_EQ(p->Outline().size(), 4u);
  EXPECT_EQ(DataChanges, 1);
  EXPECT_THROW(p->DeletePoint(4), std::exception);
  EXPECT_THROW(p->InsertPoint(9, {0, 0, 0}, 0), std::exception);
  EXPECT_EQ(p->VertexList().Count(), 4);
}

TEST_F(LWPolylines, SettersNotifyOnlyOnChangeAndAssignCopiesSegments) {
  TLWPolyline_* p = Slot();
  DataChanges = 0;
  p->SetSegments(32);
  p->SetFlag38(0);
  p->SetFlag70(1);
  EXPECT_EQ(DataChanges, 0);
  p->SetSegments(8);
  EXPECT_EQ(DataChanges, 1);
  TLWPolyline_* copy = Rectangle(0, 0, false);
  copy->Assign(*p);
  EXPECT_EQ(copy->SegmentCount(), 8);
  EXPECT_EQ(copy->Flag70(), 1);
  EXPECT_EQ(copy->Outline().size(), p->Outline().size());
  EXPECT_TRUE(copy->hasBulges());
}

TEST_F(LWPolylines, ReportWidthsAndBulgesByExactValues) {
  TLWPolyline_* p = Rectangle(0, 0);
  EXPECT_FALSE(p->hasBulges());  // bulges of exactly 0
  EXPECT_FALSE(p->hasWidths());
  p->VertexList().Items(2).SetStartwidth(0.5);
  EXPECT_TRUE(p->hasWidths());  // stored though never drawn
}

TEST_F(LWPolylines, HitTestEmptyAndSinglePointPolylinesSafely) {
  TFangContextInfo c = Context();
  TPoint r1{0, 0}, r2{100, 100};
  TLWPolyline_* empty = Polyline({}, {}, false);
  EXPECT_TRUE(empty->IsInsideRect3D(c, r1, r2));
  EXPECT_FALSE(empty->IsTouchRect3D(c, r1, r2));
  TLWPolyline_* single = Polyline({{5, 5, 0}}, {}, false);
  EXPECT_FALSE(single->IsTouchRect3D(c, r1, r2));
  EXPECT_TRUE(Primitives(Draw(*empty)).empty());
}

TEST_F(LWPolylines, HitTheSlotByItsEdgesItsInsideAndItsWalls) {
  TFangContextInfo c = Context();
  TLWPolyline_* slot = Slot();
  TPoint a{11, 1}, b{13, 3};  // over the right arc
  EXPECT_TRUE(slot->IsTouchRect3D(c, a, b));
  TPoint d{4, 1}, e{6, 3};  // inside, touching no edge
  EXPECT_FALSE(slot->IsTouchRect3D(c, d, e));
  EXPECT_TRUE(slot->Is_Point_Inside_Object3D({5, 2}, c));
  EXPECT_FALSE(slot->Is_Point_Inside_Object3D({20, 2}, c));
  TPoint all1{-5, -5}, all2{15, 10};
  EXPECT_TRUE(slot->IsInsideRect3D(c, all1, all2));
  TPoint part1{-5, -5}, part2{11, 10};  // the right apex at x 12 lies outside
  EXPECT_FALSE(slot->IsInsideRect3D(c, part1, part2));
}

TEST_F(LWPolylines, OfferVerticesAndStraightMidPointsButNoArcMidPoints) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint | osmMidpoint));
  TFangContextInfo c = Context();
  c.Fangrectwidth = 8;
  // All segments arcs: only end points.
  TLWPolyline_* arcs = Polyline({{0, 0, 0}, {10, 0, 0}}, {1, 1}, true);
  TFangResult r;
  arcs->ClosestVertex({5, 0}, c, r);  // the chord's middle (5, 0) is no candidate: a vertex wins
  EXPECT_EQ(r.OsModeFlag, osmEndpoint);
  EXPECT_EQ(r.closest_vertex, (TPoint3D{0, 0, 0}));
  TFangResult r2;
  arcs->ClosestVertex({9, 0}, c, r2);
  EXPECT_EQ(r2.Entity, static_cast<ICADTreeEntity*>(arcs));
  EXPECT_EQ(r2.closest_vertex, (TPoint3D{10, 0, 0}));
  // A straight segment offers its middle.
  TLWPolyline_* line = Polyline({{0, 0, 0}, {10, 0, 0}}, {}, false);
  TFangResult r3;
  line->ClosestVertex({5, 1}, c, r3);
  EXPECT_EQ(r3.Entity, static_cast<ICADTreeEntity*>(line));
  EXPECT_EQ(r3.closest_vertex, (TPoint3D{5, 0, 0}));
  // An excluded polyline offers nothing and is not entered in the touched list.
  c.ExcludeEntity = line;
  TFangResult r4;
  line->ClosestVertex({5, 1}, c, r4);
  EXPECT_EQ(r4.Entity, nullptr);
  EXPECT_TRUE(r4.EntityList.empty());
}

TEST_F(LWPolylines, IntersectOtherPolylinesOnTheirTrueArcsNotOnTheOutlineChords) {
  // The slot's right end is the half circle about (10, 2) of radius 2; x = 11 meets it where
  // (y - 2)^2 = 4 - 1, at y = 2 + sqrt(3). The 12-degree chords would miss that by up to 0.01.
  TLWPolyline_* slot = Slot();
  TLWPolyline_* cut = Polyline({{11, -5, 0}, {11, 10, 0}}, {}, false);
  TFangContextInfo c = Context();
  TFangResult r;
  r.EntityList = {slot, cut};
  TPoint cursor{11, 4};
  EXPECT_TRUE(slot->IsIntersection(cursor, 1, c, r));
  ASSERT_EQ(r.Entity, static_cast<ICADTreeEntity*>(slot));
  EXPECT_NEAR(r.closest_vertex.x, 11, 1e-9);
  EXPECT_NEAR(r.closest_vertex.y, 2 + std::sqrt(3.0), 1e-9);
  // Lines and other classes are not this polyline's to intersect.
  TCAD_Entity* line = List->AddLine(1, 1, 0, {0, 0, 1}, 0, {11, -5, 0}, {11, 10, 0});
  TFangResult none;
  none.EntityList = {slot, line};
  EXPECT_FALSE(slot->IsIntersection(cursor, 1, c, none));
}

TEST_F(LWPolylines, DrawOnlyTheirDashPatternWhenTheLineTypeHasOne) {
  // The closed rectangle 10 x 4 with thickness 20 in dashes of 5 with gaps of 5: no walls and no
  // caps of its own, only the pattern's pieces as plain strips (the pattern carries the top
  // outline at z 20 and the posts itself).
  TCAD_LType* dashed = Doc.LTypes().GetLType_ByName("Dashed line");
  ASSERT_NE(dashed, nullptr);
  TLWPolyline_* plate = Rectangle(20, 7);
  plate->SetLineTypeID(dashed->ID());
  const auto prims = Primitives(Draw(*plate));
  ASSERT_FALSE(prims.empty());
  for (const TPrimitive& p : prims) EXPECT_EQ(p.Kind, "LineStrip");
}
