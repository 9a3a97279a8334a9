// Lines, rays and construction lines: what they draw (with and without thickness), their extents,
// the setter rule, moves, the snap candidates of a line and its intersections with the entities the
// pick box touched.
#include "cad/cad_entity_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cad/cad_document.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/scene_recorder.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"
#include "foundation/cad_utilities.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected, double aTolerance = 1e-9) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
  EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
  EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

struct Lines : TEntityListFixture {
  TLine_* Line(TPoint3D a, TPoint3D b, double aThickness = 0) {
    auto* l = static_cast<TLine_*>(List->AddLine(1, 1, 0, {0, 0, 1}, aThickness, a, b));
    l->OnDataChange = [this](TCAD_Entity*) { ++DataChanges; };
    return l;
  }
  std::vector<TPrimitive> Draw(TCAD_Entity& aEntity) {
    Rec.ClearCalls();
    aEntity.Render(Rci, {});
    return Primitives(Rec.Calls());
  }
  // Identity projection onto whole pixels (z ignored).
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

TEST_F(Lines, DrawASegmentOrTheClosedOutlineOfItsFace) {
  struct TCase {
    const char* Name;
    double Thickness;
    std::vector<TPoint3D> Strip;
  } cases[] = {
      {"flat", 0, {{0, 0, 0}, {10, 0, 0}}},
      // P1, P2, P2 + E t, P1 + E t, P1.
      {"thick", 2, {{0, 0, 0}, {10, 0, 0}, {10, 0, 2}, {0, 0, 2}, {0, 0, 0}}},
      {"downwards", -2, {{0, 0, 0}, {10, 0, 0}, {10, 0, -2}, {0, 0, -2}, {0, 0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto prims = Draw(*Line({0, 0, 0}, {10, 0, 0}, c.Thickness));
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].Kind, "LineStrip");
    EXPECT_EQ(prims[0].Vertices, c.Strip);
  }
}

TEST_F(Lines, IgnoreASetterChangeBelowOneTenBillionth) {
  TLine_* l = Line({0, 0, 0}, {10, 0, 0});
  DataChanges = 0;
  l->SetP1({5e-11, -5e-11, 0});
  EXPECT_EQ(l->P1(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(DataChanges, 0);
  l->SetP1({2e-10, 0, 0});
  EXPECT_EQ(l->P1(), (TPoint3D{2e-10, 0, 0}));
  EXPECT_EQ(DataChanges, 1);
}

TEST_F(Lines, SpanTheirExtentsWithTheThicknessWhileRaysAndConstructionLinesDoNot) {
  TLine_* l = Line({1, 2, 3}, {4, 6, 3}, -2);
  l->ResetExtents();
  l->RebuildExtents();
  EXPECT_EQ(l->MinExtent(), (TPoint3D{1, 2, 1}));
  EXPECT_EQ(l->MaxExtent(), (TPoint3D{4, 6, 3}));

  auto* ray = static_cast<TRay_*>(List->AddRay(1, 1, 0, {0, 0, 1}, 0, {1, 2, 3}, {1, 0, 0}));
  ray->Length = 1000;
  ray->ResetExtents();
  ray->RebuildExtents();
  EXPECT_EQ(ray->MinExtent(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(ray->MaxExtent(), (TPoint3D{1, 2, 3}));

  auto* xline = static_cast<TXLine_*>(List->AddXLine(1, 1, 0, {0, 0, 1}, 0, {1, 2, 3}, {1, 0, 0}));
  xline->Length = 1000;
  TPoint3D eMax{-1e9, -1e9, -1e9}, eMin{1e9, 1e9, 1e9};
  xline->Max_Min_Extents(eMax, eMin);
  EXPECT_EQ(eMax, (TPoint3D{-1e9, -1e9, -1e9}));  // nothing widened
  EXPECT_EQ(eMin, (TPoint3D{1e9, 1e9, 1e9}));
}

TEST_F(Lines, DrawRaysAndConstructionLinesOverTheirLengthAlongTheUnitDirection) {
  auto* ray = static_cast<TRay_*>(List->AddRay(1, 1, 0, {0, 0, 1}, 0, {1, 2, 3}, {0, 0, 5}));
  EXPECT_EQ(ray->P2(), (TPoint3D{0, 0, 1}));
  ray->Length = 10;
  auto prims = Draw(*ray);
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0].Vertices, (std::vector<TPoint3D>{{1, 2, 3}, {1, 2, 13}}));
  EXPECT_EQ(ray->CalculatedP2(), (TPoint3D{1, 2, 13}));

  // Direction (3, 4, 0) becomes (0.6, 0.8, 0); length 10 runs 5 either way of P1.
  auto* xline = static_cast<TXLine_*>(List->AddXLine(1, 1, 0, {0, 0, 1}, 0, {1, 2, 0}, {3, 4, 0}));
  xline->Length = 10;
  prims = Draw(*xline);
  ASSERT_EQ(prims.size(), 1u);
  ASSERT_EQ(prims[0].Vertices.size(), 2u);
  ExpectNear(prims[0].Vertices[0], {-2, -2, 0});
  ExpectNear(prims[0].Vertices[1], {4, 6, 0});
  ExpectNear(xline->CalculatedP1(), {-2, -2, 0});
}

TEST_F(Lines, MoveTheirPointsARaysBasePointAndNotAConstructionLine) {
  TLine_* l = Line({0, 0, 0}, {10, 0, 0});
  TPoint3D d{1, 2, 3};
  l->Move_(d);
  EXPECT_EQ(l->P1(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(l->P2(), (TPoint3D{11, 2, 3}));
  auto* ray = static_cast<TRay_*>(List->AddRay(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {0, 2, 0}));
  ray->Move_(d);
  EXPECT_EQ(ray->P1(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(ray->P2(), (TPoint3D{0, 1, 0}));
  auto* xline = static_cast<TXLine_*>(List->AddXLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {0, 2, 0}));
  xline->Move_(d);
  EXPECT_EQ(xline->P1(), (TPoint3D{0, 0, 0}));
}

TEST_F(Lines, OfferEndMidAndTopPointsAndPickANegativeThicknessByItsBaseOnly) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint | osmMidpoint));
  // The top edge lies 2 below in z and, in a projection that shows z as x, 2 to the left.
  TFangContextInfo c = Context();
  c.Fangrectwidth = 6;
  c.map_fn = [](const TPoint3D& p, const foundation::Matrix*) {
    return TPoint{static_cast<int>(std::lround(p.x + p.z)), static_cast<int>(std::lround(p.y))};
  };
  TLine_* l = Line({0, 0, 0}, {0, 10, 0}, -2);
  struct TCase {
    TPoint Cursor;
    TPoint3D Snap;
    std::int32_t Bit;
  } cases[] = {{{0, 1}, {0, 0, 0}, osmEndpoint},
               {{-2, 9}, {0, 10, -2}, osmEndpoint},  // touches the base, nearest the top end
               {{-2, 5}, {0, 5, -2}, osmMidpoint}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Cursor.Y);
    TFangResult r;
    l->ClosestVertex(k.Cursor, c, r);
    ASSERT_EQ(r.Entity, static_cast<ICADTreeEntity*>(l));
    EXPECT_EQ(r.closest_vertex, k.Snap);
    EXPECT_EQ(r.OsModeFlag, k.Bit);
  }
  TPoint a{-3, 4}, b{-1, 6};  // around the top edge only
  EXPECT_FALSE(l->IsTouchRect3D(c, a, b));
  l->SetThickness(2);
  TPoint e{1, 4}, f{3, 6};  // around the top edge of the upward line
  EXPECT_TRUE(l->IsTouchRect3D(c, e, f));
}

TEST_F(Lines, OfferNothingAndStayUntouchedWhenExcluded) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint | osmMidpoint));
  TLine_* l = Line({0, 0, 0}, {10, 0, 0});
  TFangContextInfo c = Context();
  c.ExcludeEntity = l;
  TFangResult r;
  l->ClosestVertex({0, 0}, c, r);
  EXPECT_EQ(r.Entity, nullptr);
  EXPECT_TRUE(r.EntityList.empty());
}

TEST_F(Lines, OfferThePerpendicularFootFromTheReferencePoint) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmPerpendicular));
  TLine_* l = Line({0, 0, 0}, {10, 0, 0});
  TFangContextInfo c = Context();
  TPoint3D reference{4, 7, 0};
  c.P = &reference;
  TFangResult r;
  l->ClosestVertex({4, 1}, c, r);
  EXPECT_EQ(r.closest_vertex, (TPoint3D{4, 0, 0}));
  EXPECT_EQ(r.OsModeFlag, osmPerpendicular);
}

TEST_F(Lines, MeetThemselvesNowhere) {
  TLine_* l = Line({0, 2, 0}, {10, 2, 0});
  TFangContextInfo c = Context();
  TFangResult r;
  r.EntityList = {l};
  TPoint cursor{0, 2};
  EXPECT_FALSE(l->IsIntersection(cursor, 0, c, r));
  EXPECT_EQ(r.Entity, nullptr);
}

TEST_F(Lines, IntersectTheLaterTouchedEntitiesByKind) {
  // A horizontal line y = 2 from x 0 to 10 against each other entity; hand-placed crossings.
  struct TCase {
    const char* Name;
    std::function<TCAD_Entity*()> Other;
    TPoint Cursor;
    TPoint3D Expected;
  };
  TLine_* l = Line({0, 2, 0}, {10, 2, 0});
  const std::vector<TCase> cases{
      {"line",
       [&] {
         return Line({3, 0, 0}, {3, 10, 0});
       },
       {3, 2},
       {3, 2, 0}},
      // Circle about (6, 2) of radius 3 crosses y = 2 at x 3 and 9.
      {"circle",
       [&] {
         return List->AddCircle(1, 1, 0, {0, 0, 1}, 0, 0, {6, 2, 0}, 3);
       },
       {9, 2},
       {9, 2, 0}},
      // Face (1,0)-(5,0)-(5,4)-(1,4): edges at x 1 and x 5 cross y = 2.
      {"3D face",
       [&] {
         return List->Add3DFace(1, 1, {0, 0, 1}, 0, {1, 0, 0}, {5, 0, 0}, {5, 4, 0}, {1, 4, 0}, 0);
       },
       {5, 2},
       {5, 2, 0}},
      // Solids are faces too.
      {"solid",
       [&] {
         return List->AddSolid(1, 1, 0, {7, 0, 0}, {8, 0, 0}, {8, 4, 0}, {7, 4, 0}, {0, 0, 1}, 1);
       },
       {7, 2},
       {7, 2, 0}},
      // Polyline (2,0) to (2,4), then a half circle (bulge 1) from (2,4) to (6,4) about (4,4), not
      // reaching y 2; straight (6,4) to (6,0): crossings at x 2 and x 6.
      {"lightweight polyline",
       [&] {
         return List->AddLWPolyLine(1, 1, 0, {0, 0, 1}, 0, {{2, 0, 0}, {2, 4, 0}, {6, 4, 0}, {6, 0, 0}},
                                    {0, 1, 0, 0}, 0, 0, 0);
       },
       {6, 2},
       {6, 2, 0}},
      // Quarter-arc polyline: bulge tan(90 deg / 4) turns (4,0) to (8,4) about (4,4), radius 4,
      // counter-clockwise from -90 to 0 degrees; y = 2 is 2 below the centre: x = 4 + sqrt(12).
      {"bulge arc",
       [&] {
         return List->AddLWPolyLine(1, 1, 0, {0, 0, 1}, 0, {{4, 0, 0}, {8, 4, 0}},
                                    {std::tan(3.14159265358979 / 8)}, 0, 0, 0);
       },
       {7, 2},
       {4 + std::sqrt(12.0), 2, 0}},
      // The same quarter arc run clockwise from (8,4) back to (4,0): a negative bulge.
      {"clockwise bulge arc",
       [&] {
         return List->AddLWPolyLine(1, 1, 0, {0, 0, 1}, 0, {{8, 4, 0}, {4, 0, 0}},
                                    {-std::tan(3.14159265358979 / 8)}, 0, 0, 0);
       },
       {7, 2},
       {4 + std::sqrt(12.0), 2, 0}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TCAD_Entity* other = k.Other();
    TFangContextInfo c = Context();
    TFangResult r;
    r.EntityList = {l, other};
    TPoint cursor = k.Cursor;
    EXPECT_TRUE(l->IsIntersection(cursor, 0, c, r));
    ASSERT_EQ(r.Entity, static_cast<ICADTreeEntity*>(l));
    ExpectNear(r.closest_vertex, k.Expected);
    EXPECT_EQ(r.OsModeFlag, osmIntersection);
    TFangResult beyond;
    beyond.EntityList = {l, other};
    EXPECT_FALSE(l->IsIntersection(cursor, 2, c, beyond));
  }
}

TEST_F(Lines, DrawAThickDashedLineOnBothLevelsWithConnectorsAtTheDashEnds) {
  // Dashes of 5 with gaps of 5 along 20: pieces 0-5, 10-15 and the closing dot at 20. With
  // thickness 3 and one band the pattern is drawn at z 0 and z 3, then one vertical connector at
  // each end of every line piece: x 0, 5, 10, 15, 20, 20.
  TCAD_LType* dashed = Doc.LTypes().GetLType_ByName("Dashed line");
  ASSERT_NE(dashed, nullptr);
  TLine_* l = Line({0, 0, 0}, {20, 0, 0}, 3);
  l->SetLineTypeID(dashed->ID());
  const auto prims = Draw(*l);
  std::vector<double> connectors;
  int dashes = 0;
  for (const TPrimitive& p : prims) {
    ASSERT_EQ(p.Kind, "LineStrip");
    ASSERT_EQ(p.Vertices.size(), 2u);
    if (p.Vertices[0].z == 0 && p.Vertices[1].z == 3 && p.Vertices[0].x == p.Vertices[1].x)
      connectors.push_back(p.Vertices[0].x);
    else
      ++dashes;
  }
  EXPECT_EQ(dashes, 6);  // three pieces on each of the two levels
  EXPECT_EQ(connectors, (std::vector<double>{0, 5, 10, 15, 20, 20}));
  // The upper level is the pattern moved up by the thickness.
  int raised = 0;
  for (const std::string& call : CallsStartingWith(Rec.Calls(), "MultMatrix")) {
    const std::vector<double> m = Numbers(call);
    raised += m[12] == 0 && m[13] == 0 && m[14] == 3 ? 1 : 0;
  }
  EXPECT_EQ(raised, 1);
}

// One coordinate out of range must not make the whole drawing's box endless (a zoom to everything
// would then show nothing): points with an infinite or NaN coordinate are left out of the box, the
// finite ends still count. Lines (0, 0)-(100, 50), (10, 10)-(+Inf, 20), (-Inf, 5)-(20, 60) and
// (NaN, 0)-(30, -5): the box is (0, -5) .. (100, 60).
TEST_F(Lines, LeaveInfiniteAndNaNPointsOutOfTheBox) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Line({0, 0, 0}, {100, 50, 0});
  Line({10, 10, 0}, {inf, 20, 0});
  Line({-inf, 5, 0}, {20, 60, 0});
  Line({nan, 0, 0}, {30, -5, 0});
  TPoint3D eMax{-1e9, -1e9, -1e9}, eMin{1e9, 1e9, 1e9};
  ASSERT_TRUE(List->max_min_extents(eMax, eMin));
  EXPECT_EQ(eMax, (TPoint3D{100, 60, 0}));
  EXPECT_EQ(eMin, (TPoint3D{0, -5, 0}));
}
