// The geometric queries of the parameters, with values worked by hand in the comments: outlines,
// slotted holes, edge distances, anchor spacings, layouts and the configuration tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/calc/anchor_calc_utils.h"
#include "core/calc/calc_parameter.h"
#include "core/calc/calc_parameter_beton_ec.h"
#include "core/calc/described_assign.h"
#include "persistence/persistence_error.h"

namespace core {
namespace {

using catalogue::TAnchorGroupLayout;
using catalogue::TDuebelBiegungType;
using catalogue::TSlottedHoleSizeType;
using foundation::TPoint2D;

constexpr double cInf = std::numeric_limits<double>::infinity();

void AddPoints(TCalcParameterPoint2DList& aList, const std::vector<TPoint2D>& aPoints) {
  for (const TPoint2D& p : aPoints) aList.NewPoint(p.x, p.y);
}

// ---- outlines ----------------------------------------------------------------------------------

TEST(TCalcParameterPoint2DList, PointInsideUsesHalfOpenSides) {
  TCalcParameterPoint2DList square;
  AddPoints(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct TCase {
    double x, y;
    bool inside;
  } cases[] = {
      {5, 5, true},       {5, 0, true},  // lower side: y = 0 lies in [0, 10) of both vertical sides
      {5, 10, false},                    // upper side: y = 10 lies in neither half-open range
      {0, 5, true},                      // left side: only the right side's crossing x = 10 is greater than 0
      {10, 5, false},                    // right side: no crossing x greater than 10
      {-1, 5, false},                    // two crossings
      {5, -0.001, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(square.PointInside(c.x, c.y), c.inside);
  }
  EXPECT_FALSE(TCalcParameterPoint2DList().PointInside(0, 0));
}

TEST(TCalcParameterPoint2DList, ExtremaOfOutlinesAndPolyLists) {
  double minX = 1, minY = 1, maxX = 1, maxY = 1;
  TCalcParameterPoint2DList outline;
  outline.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}), std::vector<double>({0, 0, 0, 0}));
  AddPoints(outline, {{-3, 2}, {4, -1}, {0, 7}});
  outline.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}), std::vector<double>({-3, -1, 4, 7}));

  TCalcParameterPoint2DPolyList poly;
  poly.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}), std::vector<double>({0, 0, 0, 0}));
  // An outline without points does not pull the box to the origin.
  poly.Emplace();
  AddPoints(*poly.Emplace(), {{5, 20}, {8, 20}, {8, 30}, {5, 30}});
  poly.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}), std::vector<double>({5, 20, 8, 30}));
  AddPoints(*poly.Emplace(), {{6, 0}, {7, 10}});  // y 0..10 and 20..30: 0 and 30
  poly.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}), std::vector<double>({5, 0, 8, 30}));
  EXPECT_TRUE(poly.PointInside(7, 25));
  EXPECT_FALSE(poly.PointInside(7, 15));
}

// ---- anchor points and Assign ------------------------------------------------------------------

TEST(TCalcParameterAnchorPoint2D, SlottedHoleDirectionFollowsTheAngle) {
  struct TCase {
    bool slotted;
    double angle;
    bool dirY, dirZ;
  } cases[] = {
      {true, 0, true, false},
      {true, 180, true, false},
      {true, 360, true, false},
      {true, 90, false, true},
      {true, 270, false, true},
      {true, 45, false, false},
      {false, 0, false, false},
      {false, 90, false, false},
      {true, 1e-13, true, false},       // within the absolute 1e-12 of zero
      {true, 90 + 1e-9, false, false},  // beyond 90 × 1e-12
      // A slot is a line: its angle counts modulo 180°.
      {true, -90, false, true},
      {true, 450, false, true},
      {true, -270, false, true},
      {true, -180, true, false},
      {true, 540, true, false},
      {true, -1e-13, true, false},
      {true, -45, false, false},
      {true, 135, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slotted << " " << c.angle);
    const TCalcParameterAnchorPoint2D anchor(0, 0, c.slotted, c.angle);
    EXPECT_EQ(anchor.IsSlottedHoleDirY(), c.dirY);
    EXPECT_EQ(anchor.IsSlottedHoleDirZ(), c.dirZ);
  }
}

TEST(TCalcParameterAnchorPoint2D, AssignChecksTheSourceClass) {
  TCalcParameterAnchorPoint2D anchor(1, 2, true, 90);
  const TCalcParameterPoint2D point(3, 4);
  EXPECT_THROW(anchor.Assign(point), EInvalidCast);
  EXPECT_EQ(anchor.Fx, 1.0);

  TCalcParameterPoint2D target;
  target.Assign(anchor);  // a plain point takes x and y of an anchor
  EXPECT_EQ(target.AsPoint2D(), TPoint2D(1, 2));

  TCalcParameterAnchorPoint2D copy;
  TCalcParameterPoint2D& asPoint = copy;
  asPoint.Assign(anchor);  // the target's own class decides what is copied
  EXPECT_TRUE(copy.IsSlottedHoleDirZ());
  EXPECT_EQ(copy.AsPoint3D().z, 0.0);
}

TEST(TCalcParameterDuebelPoint2DList, AssignCopiesDeeply) {
  TCalcParameterDuebelPoint2DList source;
  source.NewPoint(1, 2, true, 0);
  source.NewPoint(3, 4);
  TCalcParameterDuebelPoint2DList target;
  target.NewPoint(9, 9);
  target.Assign(source);
  ASSERT_EQ(target.Count(), 2u);
  EXPECT_NE(target[0], source[0]);
  EXPECT_TRUE(target.HasSlottedHole());
  source[0]->Fx = 100;
  EXPECT_EQ(target[0]->Fx, 1.0);
  EXPECT_EQ(target.AsPointList2D(), (foundation::TPointList2D{{1, 2}, {3, 4}}));

  target.FromList({{5, 6, 7}});
  ASSERT_EQ(target.Count(), 1u);
  EXPECT_FALSE(target.HasSlottedHole());
}

// ---- member, edges and edge distances ----------------------------------------------------------

// A 1000 x 600 member, counter-clockwise: edge 0 bottom (0 -> 1), edge 1 right (1 -> 2), edge 2 top
// (2 -> 3, infinite), edge 3 left (3 -> 0). Anchors at x 150 / 350 and y 100 / 250. Plate corners at
// x 50 / 450 and y 40 / 300.
class TGeometryFixture : public testing::Test {
 protected:
  void SetUp() override {
    AddPoints(g.FMember.FPoints, {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}});
    g.FMember.FEdges.New(0, 1, false);
    g.FMember.FEdges.New(1, 2, false);
    g.FMember.FEdges.New(2, 3, true);
    g.FMember.FEdges.New(3, 0, false);
    for (const TPoint2D& p : {TPoint2D{150, 100}, {350, 100}, {150, 250}, {350, 250}})
      g.FAnchorGroup.FPoints.NewPoint(p.x, p.y);
    AddPoints(g.FAnchorPlate.FPoints, {{50, 40}, {450, 40}, {450, 300}, {50, 300}});
  }
  const TCalcEdge& Edge(std::size_t i) const { return *g.FMember.FEdges[i]; }
  TCalcParameterGeometry g;
};

TEST_F(TGeometryFixture, EdgeDistances) {
  const TCalcParameterAnchorPoint2D& first = *g.FAnchorGroup.FPoints[0];
  // (150, 100): bottom 100, right 1000 - 150 = 850, top infinite, left 150.
  EXPECT_EQ(g.GetMinC(first, Edge(0)), 100.0);
  EXPECT_EQ(g.GetMinC(first, Edge(1)), 850.0);
  EXPECT_EQ(g.GetMinC(first, Edge(2)), cInf);
  EXPECT_EQ(g.GetMinC(first, Edge(3)), 150.0);
  EXPECT_EQ(g.GetMinC(first), 100.0);
  // Per edge over the anchors: bottom 100, right 1000 - 350 = 650, left 150; whole group 100.
  EXPECT_EQ(g.GetMinC_Edge(Edge(1)), 650.0);
  EXPECT_EQ(g.GetMinC(), 100.0);
  EXPECT_EQ(g.GetMinC_vertikal(), 100.0);    // the bottom edge; the top one is infinite
  EXPECT_EQ(g.GetMinC_horizontal(), 150.0);  // left 150, right 650
}

TEST_F(TGeometryFixture, NearestAnchorIsTheFirstAmongEqualDistances) {
  TCalcParameterAnchorPoint2D nearest(-1, -1);
  // (150, 100) and (350, 100) are both 100 from the bottom edge.
  EXPECT_EQ(g.GetMinC_Edge(Edge(0), &nearest), 100.0);
  EXPECT_EQ(nearest.AsPoint2D(), TPoint2D(150, 100));
  EXPECT_EQ(g.GetMinC_Edge(Edge(1), &nearest), 650.0);
  EXPECT_EQ(nearest.AsPoint2D(), TPoint2D(350, 100));
  EXPECT_EQ(g.GetMinC_Edge(Edge(2), &nearest), cInf);  // infinite: nothing assigned
  EXPECT_EQ(nearest.AsPoint2D(), TPoint2D(350, 100));
}

TEST_F(TGeometryFixture, NumberOfEdgesBelowALimit) {
  struct TCase {
    double limit;
    int count;
    double maxC;
  } cases[] = {
      {200, 2, 150},  // bottom 100 and left 150
      {150, 1, 100},  // strictly below
      {100, 0, 0},    // none: MaxC 0
      {1e9, 3, 650},  // the infinite top edge never counts
      {cInf, 3, 650},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.limit);
    double maxC = -1;
    EXPECT_EQ(g.GetAnzahlRaender(c.limit, maxC), c.count);
    EXPECT_EQ(maxC, c.maxC);
    EXPECT_EQ(g.GetAnzahlRaender(c.limit), c.count);
  }
}

TEST_F(TGeometryFixture, ExtremeEdgesAndMemberRectangle) {
  const TCalcParameterMember& m = g.FMember;
  EXPECT_EQ(m.GetEdgeMinX(), m.FEdges[3]);
  EXPECT_EQ(m.GetEdgeMaxX(), m.FEdges[1]);
  EXPECT_EQ(m.GetEdgeMinY(), m.FEdges[0]);
  EXPECT_EQ(m.GetEdgeMaxY(), m.FEdges[2]);
  EXPECT_EQ(m.InifiniteEdgesCount(), 1);
  EXPECT_EQ(m.FiniteEdgesCount(), 3);
  // Left side runs down: 0 + 50; right side up: 1000 - 50; bottom runs right: 0 + 50; top infinite.
  const foundation::TDblRect rect = m.GetMemberRect(50);
  EXPECT_EQ(rect.Left, 50.0);
  EXPECT_EQ(rect.Right, 950.0);
  EXPECT_EQ(rect.Bottom, 50.0);
  EXPECT_EQ(rect.Top, cInf);
  g.FMember.FEdges.New(2, 2, false);  // a finite edge of no length is no side: the right side stays
  EXPECT_EQ(m.GetMemberRect(50).Right, 950.0);
  g.FMember.FEdges.Delete(4);

  EXPECT_EQ(m.FEdges.EdgeLeft(0), m.FEdges[3]);
  EXPECT_EQ(m.FEdges.EdgeRight(3), m.FEdges[0]);
  EXPECT_TRUE(m.FEdges.EdgeIsInfinitRight(1));
  EXPECT_TRUE(m.FEdges.EdgeIsInfinitLeft(3));
  EXPECT_FALSE(m.FEdges.EdgeIsInfinitLeft(1));
  EXPECT_THROW(m.FEdges.EdgeLeft(4), persistence::EPersistenceError);

  TCalcParameterMember rotated;  // a diamond has no axis-parallel extreme edge
  AddPoints(rotated.FPoints, {{0, -10}, {10, 0}, {0, 10}, {-10, 0}});
  for (int i = 0; i < 4; ++i) rotated.FEdges.New(i, (i + 1) % 4, true);
  EXPECT_EQ(rotated.GetEdgeMinX(), nullptr);
  EXPECT_EQ(rotated.InifiniteEdgesCount(), 0);
}

// An edge from a damaged document that names an outline point the member lacks is reported, not read
// beyond the list.
TEST_F(TGeometryFixture, EdgeNamingAMissingPointIsReported) {
  g.FMember.FEdges.New(3, 7, false);
  EXPECT_THROW(g.GetMinC(), ECalcParameterError);
  EXPECT_THROW(g.FMember.GetMemberRect(0), ECalcParameterError);
  g.FMember.FEdges.New(-1, 0, false);
  EXPECT_THROW(g.FMember.EdgeStart(*g.FMember.FEdges[5]), ECalcParameterError);
}

// An anchor whose coordinate came back from null must not look far from the edges and its neighbours.
TEST_F(TGeometryFixture, NotANumberCoordinateMakesTheDistancesNotANumber) {
  g.FAnchorGroup.FPoints.NewPoint(NAN, 100, true, 0);
  const TCalcParameterAnchorPoint2D& damaged = *g.FAnchorGroup.FPoints[4];
  EXPECT_TRUE(std::isnan(g.GetMinC()));
  EXPECT_TRUE(std::isnan(g.GetMinC_vertikal()));
  EXPECT_TRUE(std::isnan(g.GetMinSe()));
  EXPECT_TRUE(std::isnan(g.FAnchorGroup.GetMinS()));
  EXPECT_TRUE(std::isnan(g.FAnchorGroup.GetMinS_horizontal()));
  EXPECT_TRUE(std::isnan(g.GetMinsr(damaged, 14, 12)));
  TCalcParameterAnchorPoint2D nearest(-1, -1);
  EXPECT_TRUE(std::isnan(g.GetMinC_Edge(Edge(0), &nearest)));
  EXPECT_EQ(nearest.AsPoint2D(), TPoint2D(-1, -1));
  // A slot length that is not a number (nominal diameter from null) neither.
  EXPECT_FALSE(std::isnan(g.GetMinsr(*g.FAnchorGroup.FPoints[0], 14, NAN)));  // sht2 does not use dnom
  g.FAnchorGroup.FSlottedHoleSizeType = TSlottedHoleSizeType::shtshort;
  EXPECT_TRUE(std::isnan(g.GetMinsr(TCalcParameterAnchorPoint2D(80, 0, true, 0), 14, NAN)));
}

TEST_F(TGeometryFixture, PlateDistances) {
  // (150, 100): bottom 60, left 100; (150, 250): top 50; (350, 100): bottom 60, right 100.
  EXPECT_EQ(g.GetMinSe(*g.FAnchorGroup.FPoints[0]), 60.0);
  EXPECT_EQ(g.GetMinSe(*g.FAnchorGroup.FPoints[2]), 50.0);
  EXPECT_EQ(g.GetMinSe(), 50.0);
  TCalcParameterGeometry single;  // one corner: its single side is the point itself
  single.FAnchorPlate.FPoints.NewPoint(0, 0);
  EXPECT_EQ(single.GetMinSe(TCalcParameterPoint2D(3, 4)), 5.0);
  EXPECT_EQ(TCalcParameterGeometry().GetMinSe(TCalcParameterPoint2D(3, 4)), cInf);
}

// Plate -100..100 in x and y; slot length by sht2 with df 14: 2 x 14 - 14 = 14, so ±7.
TEST(TCalcParameterGeometry, SignedHoleDistanceTestsBothEndsOfTheSlot) {
  TCalcParameterGeometry g;
  AddPoints(g.FAnchorPlate.FPoints, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}});
  struct TCase {
    TCalcParameterAnchorPoint2D anchor;
    double sr;
  } cases[] = {
      {{80, 0, false, 0}, 20},   // round hole: 100 - 80
      {{80, 0, true, 0}, 13},    // along x: (87, 0) is 13 from x = 100, (73, 0) 27
      {{80, 0, true, 90}, 20},   // along y: (80, ±7) stay 20 from x = 100
      {{0, 95, true, 270}, -2},  // along y: (0, 102) lies 2 outside
      {{80, 0, true, 45}, 20},   // neither direction: the anchor alone
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchor.Fx << ", " << c.anchor.Fy << " at " << c.anchor.FHoleAngle);
    EXPECT_DOUBLE_EQ(g.GetMinsr(c.anchor, 14, 12), c.sr);
  }
  g.FAnchorGroup.FSlottedHoleSizeType = TSlottedHoleSizeType::shtlarge;  // 1.5 x 12 = 18, so ±9
  EXPECT_DOUBLE_EQ(g.GetMinsr(TCalcParameterAnchorPoint2D(80, 0, true, 180), 14, 12), 11);
}

TEST(TCalcParameterGeometry, ClampingThickness) {
  // Plate 15 thick, stand-off 10: the stand-off counts for the four cases with a gap under the plate.
  struct TCase {
    TDuebelBiegungType type;
    double tfix;
  } cases[] = {
      {TDuebelBiegungType::dbtNone, 15},
      {TDuebelBiegungType::dbtUnterfuetterung, 25},
      {TDuebelBiegungType::dbtAbstandOhneKlemmung, 25},
      {TDuebelBiegungType::dbtAbstandMitKlemmung, 25},
      {TDuebelBiegungType::dbtOhneUnterfuetterung, 15},
      {TDuebelBiegungType::dbtBiegung, 25},
      {TDuebelBiegungType::dbtAbstandOhneBiegung, 15},
      {TDuebelBiegungType::dbtNichttragendeZwischenschicht, 15},
  };
  TCalcParameterGeometry g;
  g.FAnchorPlate.FPoints.NewPoint(0, 0);
  g.FAnchorPlate.FThickness = 15;
  g.FAnchorGroup.FMountingDistance = 10;
  for (const TCase& c : cases) {
    g.FAnchorGroup.FDuebelBiegung = c.type;
    EXPECT_EQ(g.GetTfix(), c.tfix) << static_cast<int>(c.type);
  }
  g.FAnchorPlate.FIsVisible = false;
  EXPECT_EQ(g.GetTfix(), 0.0);
  g.FAnchorPlate.FIsVisible = true;
  g.FAnchorPlate.FPoints.Clear();
  EXPECT_EQ(g.GetTfix(), 0.0);
}

// ---- anchor group ------------------------------------------------------------------------------

// A(0, 0), B(100, 0), C(0, 80), D(100, 80), E(30, 200).
class TAnchorGroupFixture : public testing::Test {
 protected:
  void SetUp() override {
    for (const TPoint2D& p : {TPoint2D{0, 0}, {100, 0}, {0, 80}, {100, 80}, {30, 200}})
      group.FPoints.NewPoint(p.x, p.y);
  }
  const TCalcParameterAnchorPoint2D* P(std::size_t i) const { return group.FPoints[i]; }
  TCalcParameterAnchorGroup group;
};

TEST_F(TAnchorGroupFixture, Spacings) {
  EXPECT_EQ(group.GetMinS(), 80.0);                           // A-C and B-D
  EXPECT_DOUBLE_EQ(group.GetMinS(P(4)), std::sqrt(15300.0));  // E-C: 30² + 120² = 15300
  EXPECT_EQ(group.GetMinS(P(0)), 80.0);
  EXPECT_EQ(group.GetMinSx(P(0)), 100.0);               // B on the same y
  EXPECT_EQ(group.GetMinSx(P(4)), cInf);                // nobody on y = 200
  EXPECT_EQ(group.GetMinSy(P(0)), 80.0);                // C on the same x
  EXPECT_EQ(group.GetMinS_horizontal(), 30.0);          // |0 - 30|
  EXPECT_EQ(group.GetMinS_vertikal(), 80.0);            // |0 - 80|
  EXPECT_EQ(group.GetSchwerpunkt(), TPoint2D(46, 72));  // (230 / 5, 360 / 5)
}

TEST(TCalcParameterAnchorGroup, SpacingsWithoutPairsAndTolerance) {
  TCalcParameterAnchorGroup group;
  EXPECT_EQ(group.GetSchwerpunkt(), TPoint2D(0, 0));
  EXPECT_EQ(group.GetMinS(), cInf);
  group.FPoints.NewPoint(0, 0);
  EXPECT_EQ(group.GetMinS(), cInf);
  EXPECT_EQ(group.GetMinS(group.FPoints[0]), cInf);
  group.FPoints.NewPoint(50, 1e-13);  // on the same y within 1e-12
  EXPECT_EQ(group.GetMinSx(group.FPoints[0]), 50.0);
  EXPECT_EQ(group.GetMinS_vertikal(), cInf);
}

TEST(TCalcParameterAnchorGroup, DefaultLayout) {
  struct TCase {
    TAnchorGroupLayout layout;
    std::vector<TPoint2D> anchors;
    bool isDefault;
  } cases[] = {
      {TAnchorGroupLayout::agl_1, {}, true},
      {TAnchorGroupLayout::agl_2, {{0, 0}, {5, 7}}, true},
      {TAnchorGroupLayout::agl_4, {}, true},
      {TAnchorGroupLayout::agl_3, {{0, 0}, {10, 0}, {20, 0}}, false},
      {TAnchorGroupLayout::agl_Custom, {}, false},
      {TAnchorGroupLayout::agl_Custom, {{3, 4}}, true},
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {0, 50}}, true},
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {30, 50}}, false},
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {10, 0}, {0, 10}}, false},
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true},
      {TAnchorGroupLayout::agl_Custom, {{0, 10}, {10, 0}, {20, 10}, {10, 20}}, false},  // rotated square
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {10, 0}, {8, 5}, {2, 5}}, false},       // trapezoid
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false},     // collinear
      {TAnchorGroupLayout::agl_Custom, {{0, 0}, {10, 0}, {10, 10}, {5, 5}}, false},     // hull of three
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TCalcParameterAnchorGroup group;
    group.FLayout = cases[i].layout;
    for (const TPoint2D& p : cases[i].anchors) group.FPoints.NewPoint(p.x, p.y);
    EXPECT_EQ(group.HasDefaultLayout(), cases[i].isDefault);
  }
}

// ---- configuration tests, slotted-hole distance, comparer, Rbn ---------------------------------

TEST(TAnchorCalcUtils, ConfigurationTests) {
  struct TCase {
    foundation::TPointList2D anchors;
    int countX, countY;
    bool standardized, standard;
  } cases[] = {
      {{}, 0, 0, false, false},
      {{{5, 5}}, 1, 1, true, true},
      {{{0, 0}, {100, 0}, {0, 50}, {100, 50}}, 2, 2, true, true},
      {{{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}, {0, 20}, {10, 20}, {20, 20}},
       3,
       3,
       true,
       true},
      {{{0, 0}, {10, 0}, {20, 0}, {0, 10}, {20, 10}, {0, 20}, {10, 20}, {20, 20}},
       3,
       3,
       true,
       true},                                            // frame
      {{{0, 0}, {10, 0}, {0, 10}}, 2, 2, false, false},  // L: (10, 10) missing
      {{{0, 0}, {10, 5}}, 2, 2, false, false},           // staggered
      {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 4, 1, true, false},
      {{{0, 0}, {100, 1e-13}, {0, 50}, {100, 50}}, 2, 2, true, true},  // same y within 1e-12
      {{{NAN, 0}, {10, 0}, {NAN, 5}, {0, 5}}, 4, 2, false, false},     // 0, 10 and each NaN apart
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    int countX = -1, countY = -1;
    EXPECT_EQ(TAnchorCalcUtils::IsStandardizedConfiguration(cases[i].anchors, countX, countY),
              cases[i].standardized);
    EXPECT_EQ(countX, cases[i].countX);
    EXPECT_EQ(countY, cases[i].countY);
    EXPECT_EQ(TAnchorCalcUtils::IsStandardConfiguration(cases[i].anchors), cases[i].standard);
    TCalcParameterDuebelPoint2DList list;
    for (const TPoint2D& p : cases[i].anchors) list.NewPoint(p.x, p.y);
    EXPECT_EQ(TAnchorCalcUtils::IsStandardConfiguration(list), cases[i].standard);
  }
}

TEST(TAnchorCalcUtils, DistanceSlottedHoleCenters) {
  struct TCase {
    TSlottedHoleSizeType type;
    double dnom, df, distance;
  } cases[] = {
      {TSlottedHoleSizeType::shtshort, 12, 14, 4},       {TSlottedHoleSizeType::shtshort, 15.999, 0, 4},
      {TSlottedHoleSizeType::shtshort, 16, 0, 6},        {TSlottedHoleSizeType::shtshort, 23.9, 0, 6},
      {TSlottedHoleSizeType::shtshort, 24, 0, 8},        {TSlottedHoleSizeType::shtshort, 26.99, 0, 8},
      {TSlottedHoleSizeType::shtshort, 27, 0, 10},       {TSlottedHoleSizeType::shtshort, 36, 0, 10},
      {TSlottedHoleSizeType::sht2, 12, 14, 14},      // 2 x 14 - 14
      {TSlottedHoleSizeType::sht3, 12, 14, 28},      // 3 x 14 - 14
      {TSlottedHoleSizeType::shtlarge, 12, 14, 18},  // 1.5 x 12
      {static_cast<TSlottedHoleSizeType>(7), 12, 14, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.dnom);
    EXPECT_EQ(TAnchorCalcUtils::DistanceSlottedHoleCenters(c.dnom, c.df, c.type), c.distance);
  }
  EXPECT_TRUE(
      std::isnan(TAnchorCalcUtils::DistanceSlottedHoleCenters(NAN, 14, TSlottedHoleSizeType::shtshort)));
}

// The short slot's steps are millimetres: an imperial document gets them in inches, not 4 to 10 inches.
TEST(TAnchorCalcUtils, ShortSlotOfAnImperialDocumentIsInInches) {
  struct TCase {
    double dnomInches, distanceMillimetres;
  } cases[] = {
      {0.5, 4},         // 12.7 mm
      {16 / 25.4, 6},   // exactly 16 mm, whatever the last bit of the inch value
      {0.625, 4},       // 15.875 mm
      {0.75, 6},        // 19.05 mm
      {1.0, 8},         // 25.4 mm
      {27 / 25.4, 10},  // exactly 27 mm
      {1.25, 10},       // 31.75 mm
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dnomInches);
    EXPECT_DOUBLE_EQ(
        TAnchorCalcUtils::DistanceSlottedHoleCenters(c.dnomInches, 0.75, TSlottedHoleSizeType::shtshort,
                                                     catalogue::TUnitSystem::usImperial),
        c.distanceMillimetres / 25.4);
  }
  // The other kinds do not depend on the unit: 2 x 0.75 - 0.75.
  EXPECT_EQ(TAnchorCalcUtils::DistanceSlottedHoleCenters(0.5, 0.75, TSlottedHoleSizeType::sht2,
                                                         catalogue::TUnitSystem::usImperial),
            0.75);
  // Plate -4..4 in, anchor at x 3.5 in a slot along x, 1/2 in anchor: ends at 3.5 ± 2 mm / 25.4.
  TCalcParameterGeometry g;
  AddPoints(g.FAnchorPlate.FPoints, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
  g.FAnchorGroup.FSlottedHoleSizeType = TSlottedHoleSizeType::shtshort;
  EXPECT_DOUBLE_EQ(g.GetMinsr(TCalcParameterAnchorPoint2D(3.5, 0, true, 0), 0.5625, 0.5,
                              catalogue::TUnitSystem::usImperial),
                   0.5 - 2 / 25.4);
}

TEST(TAnchorPositionComparer, ComparesWithTheSameValueRule) {
  const TAnchorPositionComparer comparer;
  EXPECT_EQ(comparer.Compare(1, 1 + 1e-13), 0);
  EXPECT_EQ(comparer.Compare(1e6, 1e6 + 1e-7), 0);  // 1e6 x 1e-12 = 1e-6
  EXPECT_EQ(comparer.Compare(1, 2), -1);
  EXPECT_EQ(comparer.Compare(2, 1), 1);
}

TEST(TCalcParameterConcrete, RbnOfTheBClasses) {
  using catalogue::TMemberStrengthClassType;
  const std::pair<TMemberStrengthClassType, double> cases[] = {
      {TMemberStrengthClassType::B15, 11},   {TMemberStrengthClassType::B20, 15},
      {TMemberStrengthClassType::B25, 18.5}, {TMemberStrengthClassType::B30, 22},
      {TMemberStrengthClassType::B35, 25.5}, {TMemberStrengthClassType::B40, 29},
      {TMemberStrengthClassType::B45, 32},   {TMemberStrengthClassType::B50, 36},
      {TMemberStrengthClassType::B55, 39.5}, {TMemberStrengthClassType::B60, 43},
      {TMemberStrengthClassType::C20_25, 0}, {TMemberStrengthClassType::msc_Custom, 0},
  };
  TCalcParameterConcrete concrete;
  for (const auto& [strengthClass, rbn] : cases) {
    concrete.FFestigkeitsklasse = strengthClass;
    EXPECT_EQ(concrete.Rbn(), rbn) << static_cast<int>(strengthClass);
  }
}

}  // namespace
}  // namespace core
