// The hatch: boundary polygons from its edges (arc direction by the counter-clockwise mark, kept when
// a thickness switches the edges' walls on), the pattern lines and their dashes, fill styles with
// islands, records without spacing, the solid fill, extents, move, copy and picks.
#include "cad/cad_entity_hatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_arc.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_spline.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

// A generated piece: a line from x0 to x1 at height y, or a dot (x0 == x1, IsDot).
struct TPiece {
  double X0, X1, Y;
  bool IsDot;
  friend bool operator==(const TPiece&, const TPiece&) = default;
};

std::ostream& operator<<(std::ostream& os, const TPiece& p) {
  return os << (p.IsDot ? "dot " : "line ") << p.X0 << ".." << p.X1 << " @" << p.Y;
}

struct Hatches : TEntityListFixture {
  THatch_* Hatch(bool aSolid = false) {
    return static_cast<THatch_*>(List->AddHatch(1, 1, 0, {0, 0, 1}, "TEST", 0, {0, 0, 0}, aSolid ? 1 : 0));
  }
  // A closed path of lines through the corners.
  std::unique_ptr<TCAD_EntityList> Path(const TPointList& aCorners, std::int32_t aFlag = cHatchPathExternal) {
    auto path = std::make_unique<TCAD_EntityList>(&Doc, TEntityListType::eltHatchlist);
    path->ListFlag = aFlag;
    for (std::size_t i = 0; i < aCorners.size(); ++i)
      path->AddLine(1, 1, 0, {0, 0, 1}, 0, aCorners[i], aCorners[(i + 1) % aCorners.size()]);
    return path;
  }
  std::unique_ptr<TCAD_EntityList> Square(double aLow, double aHigh,
                                          std::int32_t aFlag = cHatchPathExternal) {
    return Path({{aLow, aLow, 0}, {aHigh, aLow, 0}, {aHigh, aHigh, 0}, {aLow, aHigh, 0}}, aFlag);
  }
  void SetPaths(THatch_& aHatch, std::vector<std::unique_ptr<TCAD_EntityList>> aPaths) {
    TCAD_EntityListArray paths;
    for (auto& p : aPaths) paths.push_back(std::move(p));
    aHatch.SetPathListArray(std::move(paths));
  }
  // Angle 0, lines at y = base + i, dashes as given.
  static THatchpatterndata Horizontal(double aBaseX, double aBaseY, std::vector<double> aDashes = {}) {
    THatchpatterndata r;
    r.PatternLineBasePoint = {aBaseX, aBaseY};
    r.PatternLineOffset = {0, 1};
    r.NumberOfDashLengthItems = static_cast<std::int16_t>(aDashes.size());
    r.DashLength = std::move(aDashes);
    return r;
  }
  static std::vector<TPiece> Pieces(const THatch_& aHatch, double aY) {
    std::vector<TPiece> result;
    const TCAD_EntityList& list = aHatch.HatchEntities();
    for (int k = 0; k < list.Count(); ++k) {
      const TCAD_Entity& e = *list.GetItem(k);
      if (std::fabs(e.P1().y - aY) > 1e-9) continue;
      const bool dot = e.EntityKind() == ek::Point;
      result.push_back({Round(e.P1().x), Round(dot ? e.P1().x : e.P2().x), Round(e.P1().y), dot});
    }
    std::sort(result.begin(), result.end(), [](const TPiece& a, const TPiece& b) { return a.X0 < b.X0; });
    return result;
  }
  static double Round(double v) { return std::round(v * 1e9) / 1e9; }
  TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 4;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return TPoint{static_cast<int>(std::lround(q.x * 10)), static_cast<int>(std::lround(q.y * 10))};
    };
    return c;
  }
};

// Area of the triangles drawn in Triangles blocks, per block.
std::vector<double> TriangleAreas(const std::vector<TPrimitive>& aDrawn, std::vector<TPoint3D>* aNormals) {
  std::vector<double> areas;
  for (const TPrimitive& p : aDrawn) {
    if (p.Kind != "Triangles") continue;
    double area = 0;
    for (std::size_t i = 0; i + 2 < p.Vertices.size(); i += 3) {
      const TPoint3D a = p.Vertices[i], b = p.Vertices[i + 1], c = p.Vertices[i + 2];
      area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;  // signed: + counter-clockwise
    }
    areas.push_back(area);
    if (aNormals != nullptr) aNormals->push_back(p.Normal);
  }
  return areas;
}

}  // namespace

TEST_F(Hatches, AreMadeByTheirKindAndSortLast) {
  TCAD_Entity* made = List->NewItem(ek::Hatch);
  ASSERT_NE(dynamic_cast<THatch_*>(made), nullptr);
  EXPECT_EQ(made->SortOrder(), 80);
  EXPECT_EQ(made->ParentEntityList(), List.get());
  auto* hatch = static_cast<THatch_*>(made);
  EXPECT_EQ(hatch->HatchEntities().ListType(), TEntityListType::eltHatchlist);
  // Without paths: inside any window, no inside point, no extents.
  TFangContextInfo context = Context();
  TPoint r1{0, 0}, r2{1, 1};
  EXPECT_TRUE(hatch->IsInsideRect3D(context, r1, r2));
  EXPECT_FALSE(hatch->Is_Point_Inside_Object3D({0, 0}, context));
  EXPECT_FALSE(hatch->IsTouchRect3D(context, r1, r2));
  TPoint3D eMax, eMin;
  EXPECT_FALSE(hatch->Max_Min_Extents(eMax, eMin));
}

TEST_F(Hatches, TakeEveryEdgePointIntoTheirBoundaryPolygon) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  // Four lines, each with both ends: the joints repeat.
  const TPointList expected{{0, 0, 0},   {10, 0, 0}, {10, 0, 0}, {10, 10, 0},
                            {10, 10, 0}, {0, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  ASSERT_EQ(h->BoundaryPolygons().size(), 1u);
  EXPECT_EQ(h->BoundaryPolygons()[0], expected);
}

TEST_F(Hatches, RunArcEdgesCounterClockwiseOnlyWithTheirMarkAndKeepItUnderAThickness) {
  // A half disc: the diameter from (-5, 0) to (5, 0), then the arc of radius 5 from 0 to π, back to
  // (-5, 0) over the top when the arc carries the counter-clockwise mark 0x80.
  for (const bool marked : {true, false}) {
    THatch_* h = Hatch();
    auto path = Path({});
    path->AddLine(1, 1, 0, {0, 0, 1}, 0, {-5, 0, 0}, {5, 0, 0});
    auto* arc = static_cast<TArc_*>(path->AddArc(1, 1, 0, {0, 0, 1}, 0, 0, cPi, {0, 0, 0}, 5));
    arc->SetTKFlag(marked ? cHatchEdgeCounterClockwise : 0);
    std::vector<std::unique_ptr<TCAD_EntityList>> paths;
    paths.push_back(std::move(path));
    SetPaths(*h, std::move(paths));
    const TPointList before = h->BoundaryPolygons()[0];
    // The diameter's 2 points, then the half of 32 segments a turn: 17 points from (5, 0). Unmarked,
    // the arc is mirrored to π .. 2π and taken in reverse, from (5, 0) under the diameter.
    ASSERT_EQ(before.size(), 19u);
    EXPECT_NEAR(before[2].x, 5, 1e-9);
    EXPECT_NEAR(before[2 + 8].x, 0, 1e-9);
    EXPECT_NEAR(before[2 + 8].y, marked ? 5 : -5, 1e-9);
    EXPECT_NEAR(before.back().x, -5, 1e-9);
    h->SetThickness(2);
    EXPECT_EQ(arc->Thickness(), 2);
    EXPECT_EQ(arc->TKFlag(), (marked ? cHatchEdgeCounterClockwise : 0) | 4);
    h->SetFlag41(3);  // any later change rebuilds the boundary from the edges' flags
    EXPECT_EQ(h->BoundaryPolygons()[0], before) << marked;
  }
}

TEST_F(Hatches, CutTheirPatternLinesIntoDashesAlongEachLine) {
  // The square 0..10, lines at angle 0 through y = 0.5 .. 9.5. Dashes by hand, walking the pattern
  // from the base point's x: (2, -1) repeats every 3 from x 0; (2, -1, 0, -1) every 4 with a dot
  // after each gap; from base x -0.5 the first dash runs -0.5 .. 1.5 and is cut at the boundary.
  struct TCase {
    const char* Name;
    double BaseX;
    std::vector<double> Dashes;
    std::vector<TPiece> Expected;  // on the line y = 0.5
  };
  const std::vector<TCase> cases{
      {"continuous", 0, {}, {{0, 10, 0.5, false}}},
      {"dash 2 gap 1",
       0,
       {2, -1},
       {{0, 2, 0.5, false}, {3, 5, 0.5, false}, {6, 8, 0.5, false}, {9, 10, 0.5, false}}},
      {"dash gap dot gap",
       0,
       {2, -1, 0, -1},
       {{0, 2, 0.5, false}, {3, 3, 0.5, true}, {4, 6, 0.5, false}, {7, 7, 0.5, true}, {8, 10, 0.5, false}}},
      {"phase from the base point",
       -0.5,
       {2, -1},
       {{0, 1.5, 0.5, false}, {2.5, 4.5, 0.5, false}, {5.5, 7.5, 0.5, false}, {8.5, 10, 0.5, false}}},
  };
  for (const TCase& c : cases) {
    THatch_* h = Hatch();
    std::vector<std::unique_ptr<TCAD_EntityList>> paths;
    paths.push_back(Square(0, 10));
    SetPaths(*h, std::move(paths));
    h->SetPatternLineData({Horizontal(c.BaseX, 0.5, c.Dashes)});
    EXPECT_EQ(Pieces(*h, 0.5), c.Expected) << c.Name;
    // Ten lines (spacing -1, numbers 0 .. 9), each cut alike.
    EXPECT_EQ(h->HatchEntities().Count(), 10 * static_cast<int>(c.Expected.size())) << c.Name;
    EXPECT_EQ(Pieces(*h, 9.5).size(), c.Expected.size()) << c.Name;
    EXPECT_TRUE(Pieces(*h, 10.5).empty()) << c.Name;
  }
}

TEST_F(Hatches, SkipAPatternRecordWhoseLinesHaveNoSpacing) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  THatchpatterndata along = Horizontal(0, 0.5);
  along.PatternLineOffset = {5, 0};  // along the lines: spacing sin 0 * 5 - cos 0 * 0 = 0
  h->SetPatternLineData({along, Horizontal(0, 0.5)});
  // Only the second record's ten lines.
  EXPECT_EQ(h->HatchEntities().Count(), 10);
}

TEST_F(Hatches, FillByStyleAroundIslands) {
  // Lines at y = 0.5 + i; the one at y = 5.5 crosses the squares 0..10, 2..8 and 4..6 at
  // x = 0, 2, 4, 6, 8, 10.
  struct TCase {
    std::uint8_t Style;
    int Paths;
    std::vector<TPiece> Expected;
  };
  const std::vector<TCase> cases{
      // every boundary counts: the island 4..6 stays empty
      {0, 2, {{0, 4, 5.5, false}, {6, 10, 5.5, false}}},
      // the outermost only: the pattern runs across the island, split at its edges
      {2, 2, {{0, 4, 5.5, false}, {4, 6, 5.5, false}, {6, 10, 5.5, false}}},
      // the outer area only: between the first two boundaries
      {1, 3, {{0, 2, 5.5, false}, {8, 10, 5.5, false}}},
      // every boundary of three nested ones: alternating
      {0, 3, {{0, 2, 5.5, false}, {4, 6, 5.5, false}, {8, 10, 5.5, false}}},
      // an unknown style fills nothing
      {7, 2, {}},
  };
  for (const TCase& c : cases) {
    THatch_* h = Hatch();
    h->SetFlag75(c.Style);
    std::vector<std::unique_ptr<TCAD_EntityList>> paths;
    paths.push_back(Square(0, 10));
    if (c.Paths == 3) paths.push_back(Square(2, 8, 0));
    paths.push_back(Square(4, 6, 0));
    SetPaths(*h, std::move(paths));
    h->SetPatternLineData({Horizontal(0, 0.5)});
    EXPECT_EQ(Pieces(*h, 5.5), c.Expected) << int(c.Style) << " " << c.Paths;
  }
}

TEST_F(Hatches, GiveTheirPatternColourIndexZeroAndRestoreTheDocumentsColour) {
  Doc.SetCurrentColIndex(5);
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  h->SetPatternLineData({Horizontal(0, 0.5, {2, -1, 0, -1})});
  ASSERT_GT(h->HatchEntities().Count(), 0);
  for (int k = 0; k < h->HatchEntities().Count(); ++k)
    EXPECT_EQ(h->HatchEntities().GetItem(k)->ColIndex(), 0);
  EXPECT_EQ(Doc.CurrentColIndex(), 5);
}

TEST_F(Hatches, DrawTheirSolidFillUpAndDownAndAgainAtTheirThickness) {
  THatch_* h = Hatch(true);
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  paths.push_back(Square(4, 6, 0));  // an island, left open by the odd rule
  SetPaths(*h, std::move(paths));
  for (const double thickness : {0.0, 2.0}) {
    h->SetThickness(thickness);
    Rec.ClearCalls();
    h->Render(Rci, {});
    std::vector<TPoint3D> normals;
    const std::vector<double> areas = TriangleAreas(Primitives(Rec.Calls()), &normals);
    // 100 - 4 = 96 each pass, wound about its normal: up counter-clockwise, down clockwise.
    ASSERT_EQ(areas.size(), thickness == 0 ? 2u : 4u);
    for (std::size_t i = 0; i < areas.size(); ++i) {
      EXPECT_NEAR(areas[i], i % 2 == 0 ? 96 : -96, 1e-9);
      EXPECT_EQ(normals[i].z, i % 2 == 0 ? 1 : -1);
    }
    bool raised = false;
    for (const std::string& call : CallsStartingWith(Rec.Calls(), "MultMatrix"))
      raised = raised || Numbers(call)[14] == 2;
    EXPECT_EQ(raised, thickness != 0);
    EXPECT_EQ(CountCalls(Rec.Calls(), "PushMatrix"), CountCalls(Rec.Calls(), "PopMatrix"));
  }
}

TEST_F(Hatches, FillOnlyTheBoundariesTheirStyleSelects) {
  // Style 1 fills paths flagged external (1) or outermost (0x10); style 2 only external ones.
  struct TCase {
    std::uint8_t Style;
    std::int32_t InnerFlag;
    double Area;
  };
  const std::vector<TCase> cases{{0, 0, 96},
                                 {1, 0, 100},
                                 {1, cHatchPathOutermost, 96},
                                 {2, cHatchPathOutermost, 100},
                                 {2, cHatchPathExternal, 96},
                                 {9, 1, 0}};
  for (const TCase& c : cases) {
    THatch_* h = Hatch(true);
    h->SetFlag75(c.Style);
    std::vector<std::unique_ptr<TCAD_EntityList>> paths;
    paths.push_back(Square(0, 10));
    paths.push_back(Square(4, 6, c.InnerFlag));
    SetPaths(*h, std::move(paths));
    Rec.ClearCalls();
    h->Render(Rci, {});
    const std::vector<double> areas = TriangleAreas(Primitives(Rec.Calls()), nullptr);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], c.Area, 1e-9) << int(c.Style) << " " << c.InnerFlag;
  }
}

TEST_F(Hatches, DrawTheirPatternAsLinesAndDots) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  h->SetPatternLineData({Horizontal(0, 0.5, {2, -1, 0, -1})});
  Rec.ClearCalls();
  h->Render(Rci, {});
  const std::vector<TPrimitive> drawn = Primitives(Rec.Calls());
  // Per line 3 dashes and 2 dots; the 4 boundary lines draw themselves too.
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const TPrimitive& p) { return p.Kind == "Points"; }),
            20);
  EXPECT_EQ(
      std::count_if(drawn.begin(), drawn.end(), [](const TPrimitive& p) { return p.Kind == "LineStrip"; }),
      30 + 4);
}

TEST_F(Hatches, MoveTheirInsertionAndBasePointsButNotTheBoundary) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  h->SetPatternLineData({Horizontal(0, 0.5, {2, -1})});
  const TPointList boundary = h->BoundaryPolygons()[0];
  TPoint3D d{5, 0, 0};
  h->Move_(d);
  EXPECT_EQ(h->P1(), (TPoint3D{5, 0, 0}));
  EXPECT_EQ(h->PatternLineData()[0].PatternLineBasePoint.x, 5);
  EXPECT_EQ(h->BoundaryPolygons()[0], boundary);
  // The pattern now starts at x 5 and repeats every 3: dashes -1..1 (cut at 0), 2..4, 5..7, 8..10.
  const std::vector<TPiece> expected{
      {0, 1, 0.5, false}, {2, 4, 0.5, false}, {5, 7, 0.5, false}, {8, 10, 0.5, false}};
  EXPECT_EQ(Pieces(*h, 0.5), expected);
}

TEST_F(Hatches, RecomputeButDoNotApplyTheirScaleAndAngleFlags) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  h->SetPatternLineData({Horizontal(0, 0.5, {2, -1})});
  const std::vector<TPiece> before = Pieces(*h, 0.5);
  h->SetFlag41(2.0);
  h->SetFlag52(0.7);
  EXPECT_EQ(Pieces(*h, 0.5), before);
  EXPECT_EQ(h->HatchEntities().Count(), 40);
}

TEST_F(Hatches, ReachTheirRaisedBoundaryInTheirExtents) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  h->SetThickness(2);
  TPoint3D eMax{-1e9, -1e9, -1e9}, eMin{1e9, 1e9, 1e9};
  ASSERT_TRUE(h->Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax, (TPoint3D{10, 10, 2}));
  EXPECT_EQ(eMin, (TPoint3D{0, 0, 0}));
}

TEST_F(Hatches, CopyTheirPathsDeeplyAndComputeTheirPattern) {
  THatch_* source = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10, cHatchPathExternal | cHatchPathOutermost));
  SetPaths(*source, std::move(paths));
  source->SetPatternLineData({Horizontal(0, 0.5, {2, -1})});
  source->SetSourceBoundaries({"1F", "20"});
  source->SetFlag75(1);
  auto* copy = static_cast<THatch_*>(List->NewItem(ek::Hatch));
  copy->Assign(*source);
  ASSERT_EQ(copy->PathListArray().size(), 1u);
  EXPECT_NE(copy->PathListArray()[0].get(), source->PathListArray()[0].get());
  EXPECT_EQ(copy->PathListArray()[0]->Count(), 4);
  EXPECT_EQ(copy->PathListArray()[0]->ListFlag, cHatchPathExternal | cHatchPathOutermost);
  EXPECT_EQ(copy->PathListArray()[0]->ListType(), TEntityListType::eltHatchlist);
  EXPECT_EQ(copy->SourceBoundaries(), source->SourceBoundaries());
  EXPECT_EQ(copy->Flag75(), 1);
  EXPECT_EQ(copy->BoundaryPolygons(), source->BoundaryPolygons());
  EXPECT_EQ(Pieces(*copy, 0.5), Pieces(*source, 0.5));
  // Changing the source's edges leaves the copy's alone.
  source->PathListArray()[0]->Clear();
  EXPECT_EQ(copy->PathListArray()[0]->Count(), 4);
}

TEST_F(Hatches, AreTouchedByTheirEdgesAndPickedInsideTheirBoundary) {
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  paths.push_back(Square(4, 6, 0));
  SetPaths(*h, std::move(paths));
  TFangContextInfo context = Context();  // 10 pixels per unit
  TPoint e1{98, 52}, e2{102, 48};        // across the right edge x = 10
  EXPECT_TRUE(h->IsTouchRect3D(context, e1, e2));
  TPoint m1{20, 22}, m2{24, 18};  // inside, away from every edge
  EXPECT_FALSE(h->IsTouchRect3D(context, m1, m2));
  EXPECT_TRUE(h->Is_Point_Inside_Object3D({22, 20}, context));
  EXPECT_TRUE(h->Is_Point_Inside_Object3D({50, 50}, context));  // a hole counts as inside
  EXPECT_FALSE(h->Is_Point_Inside_Object3D({150, 50}, context));
  TPoint w1{-5, 105}, w2{105, -5};
  EXPECT_TRUE(h->IsInsideRect3D(context, w1, w2));
  TPoint n1{-5, 105}, n2{95, -5};
  EXPECT_FALSE(h->IsInsideRect3D(context, n1, n2));
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint));
  TFangResult r;
  h->ClosestVertex({100, 50}, context, r);
  ASSERT_EQ(r.EntityList.size(), 1u);
  EXPECT_EQ(r.Entity, nullptr);  // no candidates of its own
}

TEST_F(Hatches, CountAPatternLineThroughACornerOnce) {
  // A diamond (0,5) (5,0) (10,5) (5,10) of lines, hatched at y = 0, 1, .., 10: the lines at y = 0
  // and 10 only touch a corner, met by two edges at the same point, kept once: a dot-long line there.
  // At y = 5 the corners (0,5) and (10,5) bound one span across.
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Path({{0, 5, 0}, {5, 0, 0}, {10, 5, 0}, {5, 10, 0}}));
  SetPaths(*h, std::move(paths));
  h->SetPatternLineData({Horizontal(0, 0)});
  EXPECT_EQ(Pieces(*h, 10), (std::vector<TPiece>{{5, 5, 10, false}}));
  EXPECT_EQ(Pieces(*h, 0), (std::vector<TPiece>{{5, 5, 0, false}}));
  EXPECT_EQ(Pieces(*h, 5), (std::vector<TPiece>{{0, 10, 5, false}}));
  // At y = 2 the diamond spans x = 3 .. 7.
  EXPECT_EQ(Pieces(*h, 2), (std::vector<TPiece>{{3, 7, 2, false}}));
}

TEST_F(Hatches, TakeTheCurvePointsOfASplineEdge) {
  // The unit quarter circle as a rational quadratic spline (weights 1, √2/2, 1), closed by two lines
  // through the centre: every spline point of the polygon lies at radius 1.
  THatch_* h = Hatch();
  auto path = Path({});
  auto* s = static_cast<TSpline_*>(path->AddSpline(1, 1, 0, {0, 0, 1}, {}, {}, 0, 2));
  s->SetKnotValue({0, 0, 0, 1, 1, 1});
  s->SetControlPoints({{1, 0, 0, 1}, {1, 1, 0, std::sqrt(0.5)}, {0, 1, 0, 1}});
  path->AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 1, 0}, {0, 0, 0});
  path->AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {1, 0, 0});
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(std::move(path));
  SetPaths(*h, std::move(paths));
  const TPointList& polygon = h->BoundaryPolygons()[0];
  const std::size_t curve = s->GetSplinePoints().size();
  ASSERT_EQ(polygon.size(), curve + 4);
  for (std::size_t i = 0; i < curve; ++i) EXPECT_NEAR(std::hypot(polygon[i].x, polygon[i].y), 1, 1e-9) << i;
  EXPECT_EQ(polygon[curve + 2], (TPoint3D{0, 0, 0}));
}

TEST_F(Hatches, WithAThicknessAreTouchedAndPickedOnTheirWalls) {
  // Seen from the side: screen x is 10 x, screen y is 10 z. The square's points stand at x = 0 and
  // x = 10, so its walls rise at screen x 0 and 100 up to screen y 50 at thickness 5.
  THatch_* h = Hatch();
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  SetPaths(*h, std::move(paths));
  TFangContextInfo side = Context();
  side.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
    const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
    return TPoint{static_cast<int>(std::lround(q.x * 10)), static_cast<int>(std::lround(q.z * 10))};
  };
  for (const double thickness : {0.0, 5.0}) {
    h->SetThickness(thickness);
    TPoint w1{98, 27}, w2{102, 23};  // on the wall at x = 10, half way up
    EXPECT_EQ(h->IsTouchRect3D(side, w1, w2), thickness != 0);
    TPoint t1{48, 52}, t2{52, 48};  // on the raised top
    EXPECT_EQ(h->IsTouchRect3D(side, t1, t2), thickness != 0);
    EXPECT_EQ(h->Is_Point_Inside_Object3D({50, 25}, side), thickness != 0);
    TPoint a1{-5, 45}, a2{105, -5};  // takes the flat hatch, not the raised one
    EXPECT_EQ(h->IsInsideRect3D(side, a1, a2), thickness == 0);
  }
}

TEST_F(Hatches, RefillWhenAPathsTypeFlagsChange) {
  // Style 1: the island counts once it is flagged outermost, even without a change notification.
  THatch_* h = Hatch(true);
  h->SetFlag75(1);
  std::vector<std::unique_ptr<TCAD_EntityList>> paths;
  paths.push_back(Square(0, 10));
  paths.push_back(Square(4, 6, 0));
  SetPaths(*h, std::move(paths));
  const auto firstArea = [&] {
    Rec.ClearCalls();
    h->Render(Rci, {});
    return TriangleAreas(Primitives(Rec.Calls()), nullptr).at(0);
  };
  EXPECT_NEAR(firstArea(), 100, 1e-9);
  EXPECT_NEAR(firstArea(), 100, 1e-9);
  h->PathListArray()[1]->ListFlag = cHatchPathOutermost;
  EXPECT_NEAR(firstArea(), 96, 1e-9);
}
