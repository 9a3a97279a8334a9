// The aligned dimension: the true distance, the text reading from left to right, the text lifted
// by DIMTVP and the layout of a slanted dimension piece by piece.
#include "cad/cad_entity_dimaligned.h"

#include <gtest/gtest.h>

#include <vector>

#include "cad/cad_dimstyles.h"
#include "cad/tests/cad_entity_fixture.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;

namespace {

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected, double aTolerance = 1e-9) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
  EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
  EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

struct AlignedDimensions : TEntityListFixture {
  TCAD_DimStyle Style{"Test", nullptr};

  void SetUp() override {
    TEntityListFixture::SetUp();
    Style.SetDIMSCALE(1);
    Style.SetDIMASZ(2.5);
    Style.SetDIMTXT(2.5);
    Style.SetDIMGAP(0.625);
    Style.SetDIMEXO(0.625);
    Style.SetDIMEXE(1.25);
    Style.SetDIMTAD(1);
    Style.SetDIMJUST(0);
    Style.SetDIMATFIT(3);
    Style.SetDIMTOFL(0);
    Style.SetDIMCLRD(1);
    Style.SetDIMCLRE(2);
  }
  TDimensionAligned_* Aligned(const TPoint3D& aLineDef, const TPoint3D& aP2, const TPoint3D& aP3) {
    auto* d = dynamic_cast<TDimensionAligned_*>(List->NewItem(ek::DimensionAligned));
    d->InitPoints(aLineDef, aP2, aP3);
    return d;
  }
};

TEST_F(AlignedDimensions, MeasureTheTrueDistance) {
  TDimensionAligned_* d = Aligned({3, 4, 0}, {0, 0, 0}, {3, 4, 0});
  EXPECT_DOUBLE_EQ(d->DimensionValue(), 5);
  ExpectNear(d->GetDimensionDirection(), {0.6, 0.8, 0});
  // LineDefPoint on P3: the extension direction is d turned by a quarter.
  ExpectNear(d->GetExtensionDirection(), {-0.8, 0.6, 0});
  TDimensionAligned_* none = Aligned({1, 1, 0}, {1, 1, 0}, {1, 1, 0});
  EXPECT_DOUBLE_EQ(none->DimensionValue(), 0);
  ExpectNear(none->GetDimensionDirection(), {1, 0, 0});
}

TEST_F(AlignedDimensions, TurnTheTextToReadFromLeftToRight) {
  struct Case {
    TPoint3D P2, P3;
    TPoint3D TextDirection;
    double Y;  // B = 1.25 + 0.625 across the line, negated for 90..270°
  };
  const std::vector<Case> cases{
      {{0, 0, 0}, {10, 0, 0}, {1, 0, 0}, 1.875},
      {{10, 0, 0}, {0, 0, 0}, {1, 0, 0}, -1.875},   // 180°: turned round, the text below
      {{0, 0, 0}, {0, 10, 0}, {0, -1, 0}, -1.875},  // 90° itself counts as backwards
      {{0, 10, 0}, {0, 0, 0}, {0, 1, 0}, -1.875},   // and 270° too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.P3.x + 10 * c.P3.y);
    TDimensionAligned_* d = Aligned(c.P3 + TPoint3D{1, 1, 0}, c.P2, c.P3);
    ExpectNear(d->GetTextDirection(Style), c.TextDirection);
    bool brk = false;
    EXPECT_DOUBLE_EQ(d->GetTextOffsetY(Style, brk), c.Y);
    EXPECT_FALSE(brk);
  }
}

TEST_F(AlignedDimensions, LiftTheTextByDimtvpAndBreakTheLineBelowSevenTenths) {
  TDimensionAligned_* d = Aligned({10, 5, 0}, {0, 0, 0}, {10, 0, 0});
  Style.SetDIMTAD(0);
  struct Case {
    double Tvp, Y;
    bool Break;
  };
  for (const Case& c :
       std::vector<Case>{{0.5, 1.25, true}, {0.7, 1.75, false}, {-1, -2.5, false}, {0, 0, true}}) {
    Style.SetDIMTVP(c.Tvp);
    bool brk = false;
    EXPECT_DOUBLE_EQ(d->GetTextOffsetY(Style, brk), c.Y) << c.Tvp;
    EXPECT_EQ(brk, c.Break) << c.Tvp;
  }
  // DIMJUST 3 and 4 keep the text on the line and never break it here.
  Style.SetDIMJUST(3);
  bool brk = false;
  EXPECT_DOUBLE_EQ(d->GetTextOffsetY(Style, brk), 0);
  EXPECT_FALSE(brk);
}

TEST_F(AlignedDimensions, LayOutASlantedDimensionPieceByPiece) {
  // P2 (0, 0), P3 (30, 40): 50 long, d = (0.6, 0.8), e = (-0.8, 0.6); LineDefPoint 10 along e from
  // P3: v = (22, 46), w = v - P3 + P2 = (-8, 6). DIMTAD 1: no break; text 10 wide fits.
  TDimensionAligned_* d = Aligned({22, 46, 0}, {0, 0, 0}, {30, 40, 0});
  const TDimLayout L = d->Layout(Style, {10, 2});
  EXPECT_FALSE(L.BreakFlag);
  EXPECT_FALSE(L.Fit.ArrowsOutside);
  // X = 50 / 2 along -d from v, Y = B = 1.875 along e (e.y > 0): (22, 46) - (15, 20) + (-1.5, 1.125).
  ExpectNear(L.TextPosition, {5.5, 27.125, 0});
  ASSERT_EQ(L.Pieces.size(), 7u);
  // Extension lines from 0.625 along e off the points to 1.25 along e beyond the line.
  ExpectNear(L.Pieces[2].P[0], {29.5, 40.375, 0});
  ExpectNear(L.Pieces[2].P[1], {21, 46.75, 0});
  ExpectNear(L.Pieces[3].P[0], {-0.5, 0.375, 0});
  ExpectNear(L.Pieces[3].P[1], {-9, 6.75, 0});
  // Arrowheads at w and v, their bases 2.5 along the line inward: A = (1.5, 2).
  EXPECT_EQ(L.Pieces[4].Kind, TDimPiece::dpSolid);
  ExpectNear(L.Pieces[4].P[0], {-8, 6, 0});
  ExpectNear((L.Pieces[4].P[2] + L.Pieces[4].P[3]) * 0.5, {-6.5, 8, 0});
  ExpectNear((L.Pieces[5].P[2] + L.Pieces[5].P[3]) * 0.5, {20.5, 44, 0});
  // One unbroken line between the arrowheads' bases.
  EXPECT_EQ(L.Pieces[6].Kind, TDimPiece::dpLine);
  ExpectNear(L.Pieces[6].P[0], {-6.5, 8, 0});
  ExpectNear(L.Pieces[6].P[1], {20.5, 44, 0});
}

TEST_F(AlignedDimensions, PutTextAndArrowsOutsideAShortDimension) {
  // 4 long, text 10: 1.25 + 10 + 5 > 4 and, with m = 5, 1.25 + 5 > 4 too: both outside. The text
  // goes T/2 + |g + 2a| = 5 + 5.625 beyond v; the arrowheads turn round; the line runs from
  // Ps = w - A back by A, and from v + A to the gap end N = c + T/2 = 14.625 + 5.
  TDimensionAligned_* d = Aligned({4, 5, 0}, {0, 0, 0}, {4, 0, 0});
  const TDimLayout L = d->Layout(Style, {10, 2});
  ASSERT_TRUE(L.Fit.ArrowsOutside);
  ASSERT_TRUE(L.Fit.TextOutside);
  EXPECT_DOUBLE_EQ(L.Offset.X, -10.625);
  ExpectNear(L.TextPosition, {14.625, 6.875, 0});
  ASSERT_EQ(L.Pieces.size(), 8u);
  ExpectNear((L.Pieces[4].P[2] + L.Pieces[4].P[3]) * 0.5, {-2.5, 5, 0});
  ExpectNear((L.Pieces[5].P[2] + L.Pieces[5].P[3]) * 0.5, {6.5, 5, 0});
  ExpectNear(L.Pieces[6].P[0], {-2.5, 5, 0});
  ExpectNear(L.Pieces[6].P[1], {-5, 5, 0});
  ExpectNear(L.Pieces[7].P[0], {6.5, 5, 0});
  ExpectNear(L.Pieces[7].P[1], {19.625, 5, 0});
}

TEST_F(AlignedDimensions, BreakTheLineAtTheFrameAndRunItOnByDimdle) {
  // Horizontal, 100 long at y 20, DIMTAD 0 centred: the frame 20 + 2 x 0.625 wide breaks the line.
  Style.SetDIMTAD(0);
  Style.SetDIMDLE(3);
  TDimensionAligned_* d = Aligned({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  const TDimLayout L = d->Layout(Style, {20, 2});
  ASSERT_TRUE(L.BreakFlag);
  ASSERT_EQ(L.Pieces.size(), 10u);
  ExpectNear(L.Pieces[6].P[0], {2.5, 20, 0});
  ExpectNear(L.Pieces[6].P[1], {39.375, 20, 0});
  ExpectNear(L.Pieces[7].P[0], {60.625, 20, 0});
  ExpectNear(L.Pieces[7].P[1], {97.5, 20, 0});
  // DIMDLE without DIMSCALE: 3 beyond both ends.
  ExpectNear(L.Pieces[8].P[1], {103, 20, 0});
  ExpectNear(L.Pieces[9].P[1], {-3, 20, 0});
}

}  // namespace
