#include "cad/cad_entity_leader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cad/cad_blocks.h"
#include "cad/cad_dimstyles.h"
#include "cad_entity_fixture.h"
#include "cad_entity_shape_calls.h"
#include "foundation/matrix.h"

namespace cad {
namespace {

using foundation::TPoint;
using foundation::TPoint3D;
using shapetest::CountCalls;
using shapetest::Primitives;
using shapetest::TPrimitive;

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected) {
  EXPECT_NEAR(aActual.x, aExpected.x, 1e-9);
  EXPECT_NEAR(aActual.y, aExpected.y, 1e-9);
  EXPECT_NEAR(aActual.z, aExpected.z, 1e-9);
}

void ExpectVertices(const TPrimitive& aPrimitive, const std::vector<TPoint3D>& aExpected) {
  ASSERT_EQ(aPrimitive.Vertices.size(), aExpected.size()) << aPrimitive.Kind;
  for (std::size_t i = 0; i < aExpected.size(); ++i) ExpectNear(aPrimitive.Vertices[i], aExpected[i]);
}

// The document's default style gives arrow size A = DIMASZ 2.5 x DIMSCALE 1 = 2.5, arrow length
// s = 2.5 and gap G = |DIMGAP 0.625| x 1 = 0.625. Half the arrowhead's width: A / 6 = 0.41666...
constexpr double A = 2.5, G = 0.625, HalfWidth = 2.5 / 6;

struct TLeaderFixture : shapetest::TEntityListFixture {
  TLeader_& Leader(const std::vector<TPoint3D>& aPoints) {
    auto& l = *static_cast<TLeader_*>(List->AddLeader(1.0, 0, {0, 0, 1}));
    l.LeaderPoints = aPoints;
    l.NotifyChange(&l);
    return l;
  }
  // A hooked leader towards +x under an annotation 10 wide.
  TLeader_& Hooked(const std::vector<TPoint3D>& aPoints, const std::string& aAnnotation) {
    TLeader_& l = Leader(aPoints);
    l.SetHasHookLine(1);
    l.SetXDir({1, 0, 0});
    l.SetAnnowidth(10);
    l.SetAnnotationHandle(aAnnotation);
    return l;
  }
  std::vector<TPrimitive> Drawn(TLeader_& aLeader) {
    Rec.ClearCalls();
    aLeader.Render(Rci, {});
    return Primitives(Rec.Calls());
  }
  // A style whose leader arrow is the block named aBlockName (none when empty: a handle no block has).
  TLeader_& WithArrowBlock(TLeader_& aLeader, const std::string& aBlockName) {
    TCAD_DimStyle* style = Doc.DimStyles().NewDimStyleEx("Arrows");
    std::string handle = "BAD1";
    if (!aBlockName.empty()) {
      TCAD_Block* block = Doc.Blockliste().NewItem();
      block->SetBlockName(aBlockName);
      block->SetHandle("B10");
      handle = "B10";
    }
    style->SetDIMLDRBLK(handle);
    aLeader.SetDimstyleObjHandle(style->DimStyle_Handle());
    return aLeader;
  }
  static TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 4;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
    };
    return c;
  }
};

TEST_F(TLeaderFixture, IsMadeByKindWithItsDefaults) {
  auto* l = dynamic_cast<TLeader_*>(List->NewItem(ek::Leader));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->SortOrder(), 42);
  EXPECT_EQ(l->PathType(), 0);
  EXPECT_EQ(l->ArrowheadOn(), 1);
  EXPECT_EQ(l->HooklineOnXDir(), 1);
  EXPECT_EQ(l->HasHookLine(), 0);
  EXPECT_EQ(l->SplineOptions() & soPointsDirty, soPointsDirty);
  EXPECT_EQ(l->ArrowSize(), A);
  EXPECT_EQ(l->ArrowLength(), 2.5);
  EXPECT_EQ(l->Gap(), G);
}

TEST_F(TLeaderFixture, DrawsItsHookLineLevelOrBehindATiltedLastSegment) {
  struct TCase {
    const char* What;
    std::vector<TPoint3D> Points;
    std::string Annotation;
    std::vector<TPoint3D> Path;
  };
  const TCase cases[] = {
      // Level: P0 -> P1 -> P1 + (10 + G) x.
      {"level", {{0, 0, 0}, {20, 0, 0}}, "1A", {{0, 0, 0}, {20, 0, 0}, {30.625, 0, 0}}},
      // 45 degrees: P1 - s x = (7.5, 10), then + (10 + G + A) x = P1 + (10 + G) x = (20.625, 10).
      {"tilted", {{0, 0, 0}, {10, 10, 0}}, "1A", {{0, 0, 0}, {7.5, 10, 0}, {20.625, 10, 0}}},
      // 170 degrees counts as level too.
      {"nearly back", {{0, 0, 0}, {-20, 3.5, 0}}, "1A", {{0, 0, 0}, {-20, 3.5, 0}, {-9.375, 3.5, 0}}},
      // Without annotation the end stays: (10, 10), then + (10 + G + A) x = (23.125, 10).
      {"no annotation", {{0, 0, 0}, {10, 10, 0}}, "00", {{0, 0, 0}, {10, 10, 0}, {23.125, 10, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<TPrimitive> p = Drawn(Hooked(c.Points, c.Annotation));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Kind, "LineStrip");
    ExpectVertices(p[0], c.Path);
    EXPECT_EQ(p[1].Kind, "Polygon");
  }
}

TEST_F(TLeaderFixture, PutsTheDefaultArrowheadAtTheTipOnlyPastItsSize) {
  // Straight along +x: dir = unit(P0 - P1) = (-1, 0, 0), base P0 - A dir = (2.5, 0, 0),
  // p = unit(dir x z) A / 6 = (0, 1, 0) A / 6.
  const std::vector<TPrimitive> p = Drawn(Leader({{0, 0, 0}, {20, 0, 0}}));
  ASSERT_EQ(p.size(), 2u);
  ExpectVertices(p[0], {{0, 0, 0}, {20, 0, 0}});
  EXPECT_EQ(p[1].Kind, "Polygon");
  ExpectVertices(p[1], {{0, 0, 0}, {A, -HalfWidth, 0}, {A, HalfWidth, 0}});
  // A first segment of exactly A has none; a little more has one.
  EXPECT_EQ(Drawn(Leader({{0, 0, 0}, {2.5, 0, 0}})).size(), 1u);
  EXPECT_EQ(Drawn(Leader({{0, 0, 0}, {2.6, 0, 0}})).size(), 2u);
  // Switched off, none at all.
  TLeader_& off = Leader({{0, 0, 0}, {20, 0, 0}});
  off.SetArrowheadOn(0);
  EXPECT_EQ(Drawn(off).size(), 1u);
  // Fewer than two points draw nothing.
  EXPECT_TRUE(Drawn(Leader({{1, 1, 0}})).empty());
}

TEST_F(TLeaderFixture, ASplineLeaderStartsBehindItsArrowheadOnlyPastTwiceItsSize) {
  TLeader_& exact = Leader({{0, 0, 0}, {5, 0, 0}});
  exact.SetPathType(1);
  EXPECT_EQ(Drawn(exact).size(), 1u) << "2A = 5 is not less than the first segment";
  TLeader_& l = Leader({{0, 0, 0}, {5.1, 0, 0}});
  l.SetPathType(1);
  const std::vector<TPrimitive> p = Drawn(l);
  ASSERT_EQ(p.size(), 2u);
  // The line starts s = 2.5 behind the tip and ends at P1.
  ExpectNear(p[0].Vertices.front(), {2.5, 0, 0});
  ExpectNear(p[0].Vertices.back(), {5.1, 0, 0});
  // The arrowhead's base centre is the first spline point.
  ExpectVertices(p[1], {{0, 0, 0}, {2.5, -HalfWidth, 0}, {2.5, HalfWidth, 0}});
  // Knots: four zeros, the chord 5.1, repeated to stand four times.
  EXPECT_EQ(l.KnotValue(), (std::vector<double>{0, 0, 0, 0, 5.1, 5.1, 5.1, 5.1}));
}

TEST_F(TLeaderFixture, FitsItsSplineThroughThePathPoints) {
  // Three points (0, 0), (10, 10), (20, 0), no arrowhead: both chords D = 10 sqrt 2, so
  // alpha = gamma = D / 2, beta = D and d2 = 2 Q1 - (d1 + d3) / 2 with
  // d1 = Q0 + D / 3 unit(1, 1) = (10/3, 10/3) and d3 = Q2 - D / 3 unit(1, -1) = (50/3, 10/3):
  // d2 = (20, 20) - (10, 10/3) = (10, 50/3).
  TLeader_& three = Leader({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}});
  three.SetPathType(1);
  three.SetArrowheadOn(0);
  three.SplinePoints();
  const auto& c = three.ControlPoints();
  ASSERT_EQ(c.size(), 5u);
  ExpectNear({c[1].x, c[1].y, c[1].z}, {10.0 / 3, 10.0 / 3, 0});
  ExpectNear({c[2].x, c[2].y, c[2].z}, {10, 50.0 / 3, 0});
  ExpectNear({c[3].x, c[3].y, c[3].z}, {50.0 / 3, 10.0 / 3, 0});
  // Four equally spaced points along x (chords 10): the system of two equations
  // 35/3 d2 + 10/3 d3 = 200 - 5 * 10/3 and 10/3 d2 + 35/3 d3 = 400 - 5 * 80/3 gives d2 = 10, d3 = 20:
  // the control points 0, 10/3, 10, 20, 80/3, 30 of the uniform cubic through them.
  TLeader_& four = Leader({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  four.SetPathType(1);
  four.SetArrowheadOn(0);
  four.SplinePoints();
  const std::vector<double> expected = {0, 10.0 / 3, 10, 20, 80.0 / 3, 30};
  ASSERT_EQ(four.ControlPoints().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(four.ControlPoints()[i].x, expected[i], 1e-9);
  // The curve runs from the first to the last point.
  ExpectNear(four.SplinePoints().front(), {0, 0, 0});
  ExpectNear(four.SplinePoints().back(), {30, 0, 0});
}

TEST_F(TLeaderFixture, ChordsOfLengthZeroPutTheMiddleControlPointOnTheMiddleFitPoint) {
  TLeader_& l = Leader({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
  l.SetPathType(1);
  l.SplinePoints();
  ASSERT_EQ(l.ControlPoints().size(), 5u);
  const auto& d2 = l.ControlPoints()[2];
  ExpectNear({d2.x, d2.y, d2.z}, {1, 1, 0});
  for (const auto& d : l.ControlPoints()) EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
  // Only the first chord vanishing would divide by zero too.
  TLeader_& m = Leader({{1, 1, 0}, {1, 1, 0}, {5, 1, 0}});
  m.SetPathType(1);
  m.SplinePoints();
  const auto& e2 = m.ControlPoints()[2];
  ExpectNear({e2.x, e2.y, e2.z}, {1, 1, 0});
}

TEST_F(TLeaderFixture, AnArrowBlockThatCoversTheTipMovesTheLineStartBehindIt) {
  struct TCase {
    const char* Block;
    std::uint8_t Path;
    TPoint3D Start;
  };
  const TCase cases[] = {
      {"_Closed", 0, {2.5, 0, 0}},  // s behind the tip
      {"_Closed", 1, {2.5, 0, 0}},
      {"MyArrow", 0, {0, 0, 0}},  // a block of its own starts at the tip
      {"MyArrow", 1, {0, 0, 0}},
      {"", 0, {0, 0, 0}},  // the style names a block the document lacks: at the tip
      {"", 1, {0, 0, 0}},  // even on a spline path, which would otherwise start behind it
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Block) + (c.Path == 1 ? " spline" : " straight"));
    Doc.New(true);  // a fresh block list and style table each time
    TLeader_& l = WithArrowBlock(Leader({{0, 0, 0}, {20, 0, 0}}), c.Block);
    l.SetPathType(c.Path);
    TPoint3D start;
    ASSERT_TRUE(l.GetLeaderPathPoint(0, start));
    ExpectNear(start, c.Start);
    const std::vector<TPrimitive> p = Drawn(l);
    ASSERT_FALSE(p.empty());
    ExpectNear(p[0].Vertices.front(), c.Start);
    // The style's block stands for the arrowhead: the default one is never drawn.
    EXPECT_EQ(CountCalls(Rec.Calls(), "Begin Polygon"), 0);
    EXPECT_EQ(l.ArrowBlock() != nullptr, std::string(c.Block) != "");
  }
}

TEST_F(TLeaderFixture, DrawsItsArrowBlockAtTheTipTurnedAlongTheFirstSegmentAndScaledByTheArrowSize) {
  TLeader_& l = WithArrowBlock(Leader({{10, 5, 0}, {10, 25, 0}}), "_Closed");
  TCAD_Block* block = l.ArrowBlock();
  ASSERT_NE(block, nullptr);
  // A unit line along +x in the block: turned by the direction of P0 - P1 = (0, -20): 270 degrees,
  // scaled by A and moved to P0, it runs from (10, 5) to (10, 5 - 2.5) = (10, 2.5).
  block->EntityList().AddLine(1, 1.0, 0, {0, 0, 1}, 0.0, {0, 0, 0}, {1, 0, 0});
  Rec.ClearCalls();
  l.Render(Rci, {});
  const std::vector<std::string> mults = shapetest::CallsStartingWith(Rec.Calls(), "MultMatrix");
  ASSERT_GE(mults.size(), 2u);
  // The last matrix before the block's line is the arrow transformation: map (1, 0, 0) through it.
  const std::vector<double> m = shapetest::Numbers(mults[1]);
  ASSERT_EQ(m.size(), 16u);
  foundation::Matrix arrow;
  for (std::size_t i = 0; i < 16; ++i) arrow.val[i] = m[i];
  ExpectNear(foundation::TransformPoint({1, 0, 0}, arrow), {10, 2.5, 0});
  ExpectNear(foundation::TransformPoint({0, 0, 0}, arrow), {10, 5, 0});
  // By layer, the block takes the leader's layer colour.
  EXPECT_EQ(block->EntityList().BlockColInx(), Doc.Layers().GetLayer_ByID(l.LayerID())->ColIndex());
}

TEST_F(TLeaderFixture, EverySetterMarksTheSplineDirtyAndAssignCopiesBothAnnotationSizes) {
  TLeader_& l = Leader({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}});
  l.SetPathType(1);
  const auto clean = [&l] {
    l.SplinePoints();
    return (l.SplineOptions() & soPointsDirty) == 0;
  };
  const std::vector<std::function<void()>> setters = {
      [&] { l.SetArrowheadOn(0); },
      [&] { l.SetHooklineOnXDir(0); },
      [&] { l.SetHasHookLine(1); },
      [&] { l.SetAnnoType(2); },
      [&] { l.SetColorForByBlock(3); },
      [&] { l.SetAnnoHeight(4); },
      [&] { l.SetAnnowidth(5); },
      [&] {
        l.SetXDir({0, 1, 0});
      },
      [&] {
        l.SetOffsetToBlockInsp({1, 1, 1});
      },
      [&] { l.SetDimstyleObjHandle("7"); },
      [&] { l.SetAnnotationHandle("8"); },
  };
  for (std::size_t i = 0; i < setters.size(); ++i) {
    ASSERT_TRUE(clean()) << i;
    setters[i]();
    EXPECT_NE(l.SplineOptions() & soPointsDirty, 0) << "setter " << i;
  }
  // An equal value changes nothing.
  ASSERT_TRUE(clean());
  l.SetAnnowidth(5);
  l.SetXDir({0, 1, 1e-12});
  EXPECT_EQ(l.SplineOptions() & soPointsDirty, 0);

  auto& copy = *static_cast<TLeader_*>(List->NewItem(ek::Leader));
  copy.Assign(l);
  EXPECT_EQ(copy.AnnoHeight(), 4);
  EXPECT_EQ(copy.Annowidth(), 5);
  EXPECT_EQ(copy.LeaderPoints, l.LeaderPoints);
  EXPECT_EQ(copy.XDir(), (TPoint3D{0, 1, 0}));
  EXPECT_EQ(copy.AnnotationHandle(), "8");
  EXPECT_EQ(copy.PathType(), 1);
  EXPECT_EQ(copy.HasHookLine(), 1);
}

TEST_F(TLeaderFixture, IsPickedBySegmentsAndWithoutPointsIsInsideEveryRectangleButTouchesNone) {
  TFangContextInfo c = Context();
  TLeader_& empty = Leader({});
  TPoint a{0, 0}, b{1, 1};
  EXPECT_TRUE(empty.IsInsideRect3D(c, a, b));
  EXPECT_FALSE(empty.IsTouchRect3D(c, a, b));
  TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
  EXPECT_FALSE(empty.Max_Min_Extents(emax, emin));

  TLeader_& l = Leader({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}});
  struct TCase {
    TPoint P1, P2;
    bool Touch, Inside;
  };
  const TCase cases[] = {
      {{18, 8}, {25, 12}, true, false},  // crosses the second segment
      {{2, 2}, {15, 15}, false, false},  // in the bend, touching nothing
      {{25, 25}, {-5, -5}, true, true},  // around all of it, corners in any order
  };
  for (const TCase& t : cases) {
    TPoint p1 = t.P1, p2 = t.P2;
    EXPECT_EQ(l.IsTouchRect3D(c, p1, p2), t.Touch) << p1.X << "," << p1.Y;
    EXPECT_EQ(l.IsInsideRect3D(c, p1, p2), t.Inside) << p1.X << "," << p1.Y;
  }
  ASSERT_TRUE(l.Max_Min_Extents(emax, emin));
  EXPECT_EQ(emax, (TPoint3D{20, 20, 0}));
  EXPECT_EQ(emin, (TPoint3D{0, 0, 0}));
}

TEST_F(TLeaderFixture, SnapsToItsPointsAsEndPoints) {
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint));
  TLeader_& l = Leader({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}});
  TFangResult r;
  l.ClosestVertex({21, 1}, Context(), r);
  ASSERT_EQ(r.EntityList.size(), 1u);
  EXPECT_EQ(r.Entity, &l);
  EXPECT_EQ(r.closest_vertex, (TPoint3D{20, 0, 0}));
  EXPECT_EQ(r.OsModeFlag, osmEndpoint);
}

TEST_F(TLeaderFixture, MovesItsPointsInWorldCoordinates) {
  TLeader_& flat = Leader({{1, 2, 3}});
  TPoint3D d{1, 0, 0};
  flat.Move_(d);
  EXPECT_EQ(flat.LeaderPoints[0], (TPoint3D{2, 2, 3}));
  // Under the extrusion -z the object x axis is the world's -x: (1, 2, 3) is (-1, 2, -3) in the
  // world, moved to (0, 2, -3), which is (0, 2, 3) again in object coordinates.
  TLeader_& under = Leader({{1, 2, 3}});
  under.SetExtrusion({0, 0, -1});
  under.Move_(d);
  ExpectNear(under.LeaderPoints[0], {0, 2, 3});
}

}  // namespace
}  // namespace cad
