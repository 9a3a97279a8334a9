// The insert: where it draws its block (base point, scale, turn, the grid of columns and rows), the
// block colour it hands down, the block it finds (and drops when renamed or gone), its extents, its
// touch and snap tests cell by cell, intersections of the block's entities, copies and moves, and a
// block that inserts itself.
#include "cad/cad_entity_insert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/cad_blocks.h"
#include "cad/cad_document.h"
#include "cad/cad_entity_line.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_text.h"
#include "cad/cad_layers.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// The world positions of the drawn vertices of the given primitive kind, following the recorded
// matrix stack (a GL MultMatrix applies the new matrix first).
std::vector<TPoint3D> WorldVertices(const std::vector<std::string>& aCalls, const std::string& aKind) {
  std::vector<Matrix> stack{foundation::IdentityMatrix};
  std::vector<TPoint3D> result;
  bool inKind = false;
  for (const std::string& call : aCalls) {
    if (call == "PushMatrix") {
      stack.push_back(stack.back());
    } else if (call == "PopMatrix") {
      stack.pop_back();
    } else if (StartsWith(call, "MultMatrix")) {
      Matrix m;
      const std::vector<double> n = Numbers(call);
      std::copy(n.begin(), n.begin() + 16, m.val.begin());
      stack.back() = m.MatrixMultiply(stack.back());
    } else if (StartsWith(call, "Begin ")) {
      inKind = call.substr(6) == aKind;
    } else if (call == "End") {
      inKind = false;
    } else if (inKind && StartsWith(call, "Vertex")) {
      const std::vector<double> v = Numbers(call);
      result.push_back(foundation::TransformPoint({v[0], v[1], v[2]}, stack.back()));
    }
  }
  return result;
}

void ExpectSamePoints(std::vector<TPoint3D> aActual, std::vector<TPoint3D> aExpected) {
  const auto less = [](const TPoint3D& a, const TPoint3D& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  };
  for (TPoint3D& p : aActual)
    p = {std::round(p.x * 1e9) / 1e9, std::round(p.y * 1e9) / 1e9, std::round(p.z * 1e9) / 1e9};
  std::sort(aActual.begin(), aActual.end(), less);
  std::sort(aExpected.begin(), aExpected.end(), less);
  ASSERT_EQ(aActual.size(), aExpected.size());
  for (std::size_t i = 0; i < aActual.size(); ++i) {
    EXPECT_NEAR(aActual[i].x, aExpected[i].x, 1e-9) << i;
    EXPECT_NEAR(aActual[i].y, aExpected[i].y, 1e-9) << i;
    EXPECT_NEAR(aActual[i].z, aExpected[i].z, 1e-9) << i;
  }
}

struct Inserts : TEntityListFixture {
  TCAD_BlockList& Blocks() { return Doc.Blockliste(); }
  TCAD_Block* Block(const std::string& aName, const TPoint3D& aBase = {}) {
    TCAD_Block* b = Blocks().NewItem();
    b->SetBlockName(aName);
    b->SetBasePoint(aBase);
    return b;
  }
  TInsert_* Insert(const std::string& aName, TPoint3D aP1, double aAngle = 0, TPoint3D aScale = {1, 1, 1},
                   int aColumns = 1, int aRows = 1, double aDX = 0, double aDY = 0) {
    return static_cast<TInsert_*>(
        List->AddInsert(1, 1, 0, {0, 0, 1}, 0, aAngle, aName, aP1, aScale, aDX, aDY, 0, aColumns, aRows));
  }
  std::vector<TPoint3D> DrawnPoints(TCAD_Entity& aEntity) {
    Rec.ClearCalls();
    aEntity.Render(Rci, {});
    return WorldVertices(Rec.Calls(), "Points");
  }
  TFangContextInfo Context() {
    TFangContextInfo c;
    c.Fangrectwidth = 4;
    c.map_fn = [](const TPoint3D& p, const Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
    };
    return c;
  }
  bool Touches(TInsert_& aInsert, TPoint aAt) {
    TFangContextInfo c = Context();
    TPoint r1{aAt.X - 1, aAt.Y + 1}, r2{aAt.X + 1, aAt.Y - 1};
    return aInsert.IsTouchRect3D(c, r1, r2);
  }
};

}  // namespace

TEST_F(Inserts, AreMadeByTheirKindUnscaledWithoutGridAndSortFirst) {
  auto* made = dynamic_cast<TInsert_*>(List->NewItem(ek::Insert));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Scale(), (TPoint3D{1, 1, 1}));
  EXPECT_EQ(made->Flag70(), 0);
  EXPECT_EQ(made->Flag71(), 0);
  EXPECT_EQ(made->SortOrder(), 1);
  EXPECT_EQ(made->AttribList(), nullptr);
}

// The 3 x 2 grid with spacings 5 and 7: a block point at (1, 2) drawn by an insert at (100, 0).
// Unturned: (101 + 5c, 2 + 7r). Turned by 90 degrees the cell offset turns with the block:
// (x, y) -> (-y, x), so (1 + 5c, 2 + 7r) lands at (100 - 2 - 7r, 1 + 5c). Scaled by 2 unturned:
// (100 + 2 (1 + 5c), 2 (2 + 7r)).
TEST_F(Inserts, DrawTheBlockOncePerCellOfTheGridInBlockCoordinates) {
  TCAD_Block* b = Block("P");
  b->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {1, 2, 0});
  struct Case {
    double Angle;
    double Scale;
    std::vector<TPoint3D> Expected;
  };
  const Case cases[] = {
      {0, 1, {{101, 2, 0}, {101, 9, 0}, {106, 2, 0}, {106, 9, 0}, {111, 2, 0}, {111, 9, 0}}},
      {cPi / 2, 1, {{98, 1, 0}, {91, 1, 0}, {98, 6, 0}, {91, 6, 0}, {98, 11, 0}, {91, 11, 0}}},
      {0, 2, {{102, 4, 0}, {102, 18, 0}, {112, 4, 0}, {112, 18, 0}, {122, 4, 0}, {122, 18, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle + 10 * c.Scale);
    TInsert_* insert = Insert("P", {100, 0, 0}, c.Angle, {c.Scale, c.Scale, c.Scale}, 3, 2, 5, 7);
    ExpectSamePoints(DrawnPoints(*insert), c.Expected);
    List->RemoveEntity(insert, true);
  }
}

TEST_F(Inserts, MoveTheScaledBlockByTheInsertionPointAndThenByTheNegatedBasePoint) {
  // Block point (10, 0, 0), scale 2: (20, 0, 0) + (0, 0, 0) - (10, 0, 0) = (10, 0, 0).
  Block("B", {10, 0, 0})->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {10, 0, 0});
  TInsert_* insert = Insert("B", {0, 0, 0}, 0, {2, 2, 2});
  ExpectSamePoints(DrawnPoints(*insert), {{10, 0, 0}});
}

TEST_F(Inserts, DrawNothingOfTheBlockWithoutColumnsRowsOrBlock) {
  Block("B")->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {1, 2, 0});
  EXPECT_TRUE(DrawnPoints(*Insert("B", {}, 0, {1, 1, 1}, 0, 1)).empty());
  EXPECT_TRUE(DrawnPoints(*Insert("B", {}, 0, {1, 1, 1}, 1, 0)).empty());
  TInsert_* missing = Insert("nowhere", {});
  EXPECT_TRUE(DrawnPoints(*missing).empty());
  EXPECT_EQ(missing->Block(), nullptr);
  EXPECT_FALSE(Touches(*missing, {0, 0}));
  TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  EXPECT_FALSE(missing->Max_Min_Extents(emax, emin));
}

TEST_F(Inserts, HandTheirLayerColourToTheBlockWhenByLayerAndTheirOwnOtherwise) {
  TCAD_Block* b = Block("B");
  b->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {});
  TCAD_Layer* layer = Doc.Layers().GetLayer(0);
  layer->SetColIndex(3);
  struct Case {
    std::int16_t ColIndex;
    std::int32_t Expected;
  };
  for (const Case& c : {Case{256, 3}, Case{5, 5}, Case{0, 0}}) {
    TInsert_* insert = Insert("B", {});
    insert->SetLayerID(layer->ID());
    insert->SetColIndex(c.ColIndex);
    DrawnPoints(*insert);
    EXPECT_EQ(b->EntityList().BlockColInx(), c.Expected) << c.ColIndex;
  }
}

TEST_F(Inserts, DropTheirCachedBlockWhenTheNameChangesOrTheBlockLeavesTheList) {
  TCAD_Block* a = Block("A");
  a->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {1, 0, 0});
  TCAD_Block* b = Block("B");
  b->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {0, 1, 0});
  TInsert_* insert = Insert("A", {});
  ExpectSamePoints(DrawnPoints(*insert), {{1, 0, 0}});
  EXPECT_EQ(insert->Block(), a);

  insert->SetBlockName("B");
  EXPECT_EQ(insert->Block(), b);
  ExpectSamePoints(DrawnPoints(*insert), {{0, 1, 0}});

  // Taken out and freed: the insert must not reach it, and a new block of the name is found.
  Blocks().Remove(b).reset();
  EXPECT_EQ(insert->Block(), nullptr);
  EXPECT_TRUE(DrawnPoints(*insert).empty());
  TCAD_Block* again = Block("B");
  again->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {0, 2, 0});
  EXPECT_EQ(insert->Block(), again);
  ExpectSamePoints(DrawnPoints(*insert), {{0, 2, 0}});
}

TEST_F(Inserts, FollowTheBasePointOfABlockFoundAfterThem) {
  TInsert_* insert = Insert("late", {5, 0, 0});
  EXPECT_EQ(insert->Block(), nullptr);
  TCAD_Block* late = Block("late", {1, 0, 0});
  late->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {1, 0, 0});
  // (1, 0, 0) + (5, 0, 0) - (1, 0, 0)
  ExpectSamePoints(DrawnPoints(*insert), {{5, 0, 0}});
}

// A line (0, 0)-(1, 0) in the 3 x 2 grid spaced 5 and 7 at (100, 0): block box (0, 0)-(11, 7).
// Turned by 90 degrees, (x, y) -> (-y, x): the box becomes (-7, 0)-(0, 11), moved by (100, 0).
TEST_F(Inserts, MeasureTheFirstAndTheFarCellWhereTheyAreDrawn) {
  Block("L")->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {1, 0, 0});
  struct Case {
    double Angle;
    TPoint3D Min, Max;
  };
  for (const Case& c : {Case{0, {100, 0, 0}, {111, 7, 0}}, Case{cPi / 2, {93, 0, 0}, {100, 11, 0}}}) {
    TInsert_* insert = Insert("L", {100, 0, 0}, c.Angle, {1, 1, 1}, 3, 2, 5, 7);
    TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent},
        emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
    ASSERT_TRUE(insert->Max_Min_Extents(emax, emin));
    EXPECT_NEAR(emin.x, c.Min.x, 1e-9) << c.Angle;
    EXPECT_NEAR(emin.y, c.Min.y, 1e-9) << c.Angle;
    EXPECT_NEAR(emax.x, c.Max.x, 1e-9) << c.Angle;
    EXPECT_NEAR(emax.y, c.Max.y, 1e-9) << c.Angle;
    List->RemoveEntity(insert, true);
  }
}

TEST_F(Inserts, AreTouchedAndSnappedInEveryCellOfTheGrid) {
  Block("P")->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {1, 0, 0});
  TInsert_* insert = Insert("P", {100, 0, 0}, 0, {1, 1, 1}, 3, 2, 5, 7);
  // Cells start at (100 + 5c, 7r).
  EXPECT_TRUE(Touches(*insert, {110, 7}));
  EXPECT_TRUE(Touches(*insert, {105, 0}));
  EXPECT_FALSE(Touches(*insert, {115, 7}));
  EXPECT_FALSE(Touches(*insert, {110, 14}));

  Doc.Globals().SetOSMode(osmEndpoint | osmInsertion);
  struct Case {
    TPoint At;
    TPoint3D Snapped;
    std::int32_t Bit;
  };
  const Case cases[] = {
      {{111, 7}, {111, 7, 0}, osmEndpoint},
      {{105, 0}, {105, 0, 0}, osmEndpoint},
      {{100, 1}, {100, 0, 0}, osmInsertion},  // the insertion point comes first and wins the tie
  };
  for (const Case& c : cases) {
    TFangResult result;
    insert->ClosestVertex(c.At, Context(), result);
    ASSERT_NE(result.Entity, nullptr) << c.At.X;
    EXPECT_EQ(result.OsModeFlag, c.Bit) << c.At.X;
    EXPECT_EQ(result.closest_vertex, c.Snapped) << c.At.X;
    EXPECT_EQ(result.EntityList.front(), static_cast<ICADFangEntity*>(insert));
  }
  // The snap leaves the block's parent matrix as it found it.
  EXPECT_EQ(Blocks().GetBlockByName("P")->EntityList().parentMatrix(), foundation::IdentityMatrix);
}

TEST_F(Inserts, OfferTheCrossingsOfTheirBlockEntitiesInEachCell) {
  TCAD_Block* b = Block("X");
  b->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {-1, 0, 0}, {1, 0, 0});
  b->EntityList().AddLine(1, 1, 0, {0, 0, 1}, 0, {0, -1, 0}, {0, 1, 0});
  TInsert_* insert = Insert("X", {100, 0, 0}, 0, {1, 1, 1}, 3, 2, 5, 7);
  for (const TPoint3D& crossing : {TPoint3D{100, 0, 0}, TPoint3D{110, 7, 0}}) {
    TFangResult result;
    result.EntityList.push_back(insert);
    TPoint at{static_cast<int>(crossing.x), static_cast<int>(crossing.y)};
    TFangContextInfo c = Context();
    EXPECT_FALSE(insert->IsIntersection(at, 0, c, result));
    EXPECT_EQ(result.OsModeFlag, osmIntersection);
    EXPECT_EQ(result.closest_vertex, crossing);
  }
  // A scaled insert offers none.
  insert->SetScale({2, 2, 2});
  TFangResult result;
  result.EntityList.push_back(insert);
  TPoint at{100, 0};
  TFangContextInfo c = Context();
  insert->IsIntersection(at, 0, c, result);
  EXPECT_EQ(result.Entity, nullptr);
}

TEST_F(Inserts, AreNotTouchedThroughAnInvisibleAttribute) {
  Block("E");
  for (const std::uint8_t flag : {0, 1}) {
    TInsert_* insert = Insert("E", {});
    auto* attrib = static_cast<TAttrib_*>(insert->EnsureAttribList().AddAttrib(
        1, 1, 0, {0, 0, 1}, 0, 0, {0, 0, 0}, {0, 0, 0}, "HHHH", "TAG", "", 10, 1, 0, flag, 0, 0, 0, 0));
    ASSERT_NE(attrib, nullptr);
    // The text's outline box, as its drawing would leave it: its right edge x = 5 crosses the
    // pick box around (5, 0).
    attrib->ExtentPoints = {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}};
    EXPECT_EQ(Touches(*insert, {5, 0}), flag == 0) << int(flag);
  }
}

TEST_F(Inserts, CopyTheirReferenceGridAndAttributesDeeply) {
  Block("B");
  TInsert_* source = Insert("B", {1, 2, 3}, 0.5, {2, 3, 4}, 3, 2, 5, 7);
  source->EnsureAttribList().AddAttrib(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "v", "TAG", "", 1, 1, 0, 0, 0, 0, 0,
                                       0);
  TInsert_* copy = Insert("other", {});
  copy->Assign(*source);
  EXPECT_EQ(copy->BlockName(), "B");
  EXPECT_EQ(copy->Block(), source->Block());
  EXPECT_EQ(copy->Scale(), (TPoint3D{2, 3, 4}));
  EXPECT_EQ(copy->P1(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(copy->Angle(), 0.5);
  EXPECT_EQ(copy->Flag44(), 5);
  EXPECT_EQ(copy->Flag45(), 7);
  EXPECT_EQ(copy->Flag70(), 3);
  EXPECT_EQ(copy->Flag71(), 2);
  ASSERT_NE(copy->AttribList(), nullptr);
  ASSERT_EQ(copy->AttribList()->Count(), 1);
  EXPECT_NE(copy->AttribList()->GetItem(0), source->AttribList()->GetItem(0));
  EXPECT_EQ(static_cast<TAttrib_*>(copy->AttribList()->GetItem(0))->TagStr(), "TAG");
}

TEST_F(Inserts, MoveTheirInsertionPointAndAttributes) {
  TInsert_* insert = Insert("B", {1, 2, 3});
  auto* attrib = static_cast<TAttrib_*>(insert->EnsureAttribList().AddAttrib(
      1, 1, 0, {0, 0, 1}, 0, 0, {1, 1, 0}, {1, 1, 0}, "v", "TAG", "", 1, 1, 0, 0, 0, 0, 0, 0));
  TPoint3D d{10, 0, -3};
  insert->Move_(d);
  EXPECT_EQ(insert->P1(), (TPoint3D{11, 2, 0}));
  EXPECT_EQ(attrib->P1(), (TPoint3D{11, 1, -3}));
}

TEST_F(Inserts, OfABlockThatInsertsItselfEndAtTheSecondLevel) {
  TCAD_Block* self = Block("S");
  self->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {0, 0, 0});
  self->EntityList().AddInsert(1, 1, 0, {0, 0, 1}, 0, 0, "S", {10, 0, 0}, {1, 1, 1}, 0, 0, 0, 1, 1);
  TInsert_* insert = Insert("S", {100, 0, 0});
  // The outer insert draws the point and the inner insert, which draws the point once more.
  ExpectSamePoints(DrawnPoints(*insert), {{100, 0, 0}, {110, 0, 0}});
  TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  EXPECT_TRUE(insert->Max_Min_Extents(emax, emin));
  EXPECT_FALSE(Touches(*insert, {300, 300}));
  TFangResult result;
  insert->ClosestVertex({100, 0}, Context(), result);
}

// A hostile drawing: block B0 holds a point at (0, 0, 0) and an insert of B1, B1 a point at
// (1, 0, 0) and an insert of B2, and so on 100,000 deep. Inserts nest at most 256 deep, so the
// insert of B0 draws the points of B0 .. B255 only, and measuring, touching and snapping end as
// deep; nothing overflows the stack.
TEST_F(Inserts, NestNoDeeperThanTheBound) {
  constexpr int cLevels = 100000;
  for (int i = 0; i < cLevels; ++i) {
    TCAD_Block* b = Block("B" + std::to_string(i));
    b->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {1, 0, 0});
    if (i + 1 < cLevels)
      b->EntityList().AddInsert(1, 1, 0, {0, 0, 1}, 0, 0, "B" + std::to_string(i + 1), {1, 0, 0}, {1, 1, 1},
                                0, 0, 0, 1, 1);
  }
  TInsert_* insert = Insert("B0", {0, 0, 0});
  // Level k's point lies at x = k + 1 (each insert moves one unit further).
  const std::vector<TPoint3D> drawn = DrawnPoints(*insert);
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(TInsert_::cMaxInsertNesting));
  EXPECT_EQ(TInsert_::cMaxInsertNesting, 256);
  double far = 0;
  for (const TPoint3D& p : drawn) far = std::max(far, p.x);
  EXPECT_NEAR(far, 256, 1e-6);
  TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  EXPECT_TRUE(insert->Max_Min_Extents(emax, emin));
  EXPECT_NEAR(emax.x, 256, 1e-6);
  EXPECT_FALSE(Touches(*insert, {-300, -300}));
  TFangResult result;
  insert->ClosestVertex({1, 0}, Context(), result);
}

// An insert of no column (or no row) draws nothing of its block: the block's point far out at
// (1000, 1000) does not count in its box.
TEST_F(Inserts, WithoutColumnsOrRowsAddNothingToTheExtents) {
  Block("B")->EntityList().AddPoint(1, 0, {0, 0, 1}, 0, 0, {1000, 1000, 0});
  for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}) {
    TInsert_* insert = Insert("B", {}, 0, {1, 1, 1}, columns, rows);
    TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent},
        emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
    EXPECT_FALSE(insert->Max_Min_Extents(emax, emin)) << columns << rows;
    EXPECT_LT(emax.x, 1000);
  }
}
