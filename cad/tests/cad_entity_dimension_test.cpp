// The dimension base and the linear dimension: rounding and text of the measurement, the fit
// decision, DIMTAD outside 0..3, the block's life (named, found by name, freed once, rebuilt after a
// geometric change, copied with its content), the factory's choice of class, and the linear
// dimension's pieces, the worked case first.
#include "cad/cad_entity_dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_blocks.h"
#include "cad/cad_dimstyles.h"
#include "cad/cad_entity_dimaligned.h"
#include "cad/cad_entity_dimangular.h"
#include "cad/cad_entity_dimlinear.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_line.h"
#include "cad/cad_entity_mtext.h"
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

// The style of the worked case: DIMSCALE 1, DIMASZ 2.5, DIMTXT 2.5, DIMGAP 0.625, DIMEXO 0.625,
// DIMEXE 1.25, DIMTAD 0, DIMJUST 0, DIMTIX 0, DIMATFIT 3, DIMTSZ 0, DIMSAH 0, DIMBLK "00", no
// suppression, DIMTOFL and DIMDLE 0, colours 1 (dimension lines) and 2 (extension lines).
void WorkedCaseStyle(TCAD_DimStyle& s) {
  s.SetDIMSCALE(1);
  s.SetDIMASZ(2.5);
  s.SetDIMTXT(2.5);
  s.SetDIMGAP(0.625);
  s.SetDIMEXO(0.625);
  s.SetDIMEXE(1.25);
  s.SetDIMTAD(0);
  s.SetDIMJUST(0);
  s.SetDIMTIX(0);
  s.SetDIMATFIT(3);
  s.SetDIMTSZ(0);
  s.SetDIMSAH(0);
  s.SetDIMBLK("00");
  s.SetDIMSE1(0);
  s.SetDIMSE2(0);
  s.SetDIMSD1(0);
  s.SetDIMSD2(0);
  s.SetDIMTOFL(0);
  s.SetDIMDLE(0);
  s.SetDIMCLRD(1);
  s.SetDIMCLRE(2);
}

struct Dimensions : TEntityListFixture {
  TCAD_DimStyle Style{"Test", nullptr};

  void SetUp() override {
    TEntityListFixture::SetUp();
    WorkedCaseStyle(Style);
    WorkedCaseStyle(Doc.Globals().Dimstyle());
  }

  TDimensionLinear_* Linear(const TPoint3D& aLineDef, const TPoint3D& aP2, const TPoint3D& aP3,
                            TCAD_EntityList* aList = nullptr) {
    auto* d = dynamic_cast<TDimensionLinear_*>((aList ? aList : List.get())->NewItem(ek::Dimension));
    d->InitPoints(aLineDef, aP2, aP3);
    return d;
  }
  TCAD_BlockList& Blocks() { return Doc.Blockliste(); }
  void Draw(TCAD_Entity& aEntity) { aEntity.Render(Rci, {}); }
};

// --- measurement text and fit --------------------------------------------------------------------

TEST(DimensionNumbers, RoundHalfAwayFromZeroToTheStyleDecimals) {
  struct Case {
    double Value;
    int Decimals;
    double Expected;
  };
  for (const Case& c : std::vector<Case>{{12.345, 2, 12.35},
                                         {-12.345, 2, -12.35},
                                         {12.5, 0, 13},
                                         {-12.5, 0, -13},
                                         {12.50, 2, 12.5},
                                         {7.4, 0, 7}}) {
    SCOPED_TRACE(c.Value);
    EXPECT_DOUBLE_EQ(RoundDimensionValue(c.Value, c.Decimals), c.Expected);
  }
}

TEST(DimensionText, PutsDimpostAroundTheNumberAndTheOverrideAroundTheMeasurement) {
  EXPECT_EQ(DimensionMeasurementText(12.5, "", false), "12.5");
  EXPECT_EQ(DimensionMeasurementText(12.5, "L=<>m", false), "L= 12.5 m");
  EXPECT_EQ(DimensionMeasurementText(12.5, "mm", false), "12.5mm");
  EXPECT_EQ(DimensionMeasurementText(90, "", true), "90\xC2\xB0");
  EXPECT_EQ(DimensionDisplayText("", "12.5"), "12.5");
  EXPECT_EQ(DimensionDisplayText("\xC3\x98<>", "12.5"),
            "\xC3\x98"
            "12.5");
  EXPECT_EQ(DimensionDisplayText("fixed", "12.5"), "fixed");
}

TEST(DimensionFit, MovesTextAndArrowsOutsideByDimatfit) {
  // G = 2 x 0.625 = 1.25 throughout; the room S is 10.
  struct Case {
    int Tix, Tad, Atfit;
    double T, A;
    bool ArrowsOutside, TextOutside, Break;
  };
  const std::vector<Case> cases{
      {1, 0, 3, 8, 5, true, false, true},    // text forced inside, 1.25 + 8 + 5 > 10
      {1, 1, 3, 8, 5, false, false, false},  // DIMTAD 1: only 1.25 + 8 counts
      {0, 1, 3, 2, 2, false, false, false},  // 5.25 fits
      {0, 0, 3, 2, 2, false, false, true},   // fits, DIMTAD 0 breaks the line
      {0, 1, 0, 8, 5, true, true, false},    // both out
      {0, 1, 1, 9, 5, true, true, false},    // 1.25 + 9 > 10
      {0, 1, 1, 8, 5, true, false, false},   // arrows first
      {0, 1, 2, 1, 9, true, true, false},    // 1.25 + 9 > 10
      {0, 1, 2, 1, 8, false, true, false},   // text first
      {0, 1, 3, 5, 5, true, false, false},   // T = A: m = 5, 6.25 fits, 6.25 fits: arrows only
      {0, 1, 3, 9, 1, false, true, false},   // m = 1: 2.25 fits, 1.25 + 9 does not: text only
      {0, 1, 7, 9, 9, false, false, false},  // unknown DIMATFIT
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Tix << " " << c.Tad << " " << c.Atfit << " " << c.T << " " << c.A);
    TCAD_DimStyle s{"S", nullptr};
    s.SetDIMGAP(0.625);
    s.SetDIMSCALE(1);
    s.SetDIMTIX(c.Tix);
    s.SetDIMTAD(c.Tad);
    s.SetDIMATFIT(c.Atfit);
    bool brk = false;
    const TDimFit fit = CalcTextArrowFit(s, 10, brk, c.T, c.A);
    EXPECT_EQ(fit.ArrowsOutside, c.ArrowsOutside);
    EXPECT_EQ(fit.TextOutside, c.TextOutside);
    EXPECT_EQ(brk, c.Break);
  }
}

TEST(DimensionFit, CountsDimtadAboveThreeAsCentred) {
  struct Case {
    int Tad, Effective;
  };
  for (const Case& c : std::vector<Case>{{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}})
    EXPECT_EQ(EffectiveDimTad(c.Tad), c.Effective) << c.Tad;
}

// --- the worked case, piece by piece -------------------------------------------------------------

struct TExpectedPiece {
  TDimPiece::TKind Kind;
  std::vector<TPoint3D> Points;
  std::int16_t Color;
};

void ExpectPieces(const TDimLayout& aLayout, const std::vector<TExpectedPiece>& aExpected) {
  ASSERT_EQ(aLayout.Pieces.size(), aExpected.size());
  for (std::size_t i = 0; i < aExpected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(aLayout.Pieces[i].Kind, aExpected[i].Kind);
    EXPECT_EQ(aLayout.Pieces[i].Color, aExpected[i].Color);
    for (std::size_t k = 0; k < aExpected[i].Points.size(); ++k)
      ExpectNear(aLayout.Pieces[i].P[k], aExpected[i].Points[k]);
  }
}

TEST_F(Dimensions, LayOutTheWorkedLinearCasePieceByPiece) {
  // P2 (0, 0), P3 (100, 0), the line through (100, 20): horizontal, 100 long, w = (0, 20). Text 20
  // wide. Extension lines from 0.625 above the points to 1.25 beyond the line; arrowheads 2.5 long
  // and 2.5/3 wide; the line broken around the text between 50 -/+ (10 + 0.625).
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  EXPECT_TRUE(d->IsHorizontal());
  EXPECT_DOUBLE_EQ(d->DimensionValue(), 100);
  ExpectNear(d->FirstLinePoint(), {0, 20, 0});
  const double b = 2.5 / 6;
  const TDimLayout layout = d->Layout(Style, {20, 1.8});
  EXPECT_TRUE(layout.BreakFlag);
  EXPECT_FALSE(layout.Fit.ArrowsOutside);
  EXPECT_FALSE(layout.Fit.TextOutside);
  ExpectNear(layout.TextPosition, {50, 20, 0});
  ExpectPieces(
      layout, {
                  {TDimPiece::dpPoint, {{0, 0, 0}}, 2},
                  {TDimPiece::dpPoint, {{100, 0, 0}}, 2},
                  {TDimPiece::dpLine, {{100, 0.625, 0}, {100, 21.25, 0}}, 2},
                  {TDimPiece::dpLine, {{0, 0.625, 0}, {0, 21.25, 0}}, 2},
                  {TDimPiece::dpSolid, {{0, 20, 0}, {0, 20, 0}, {2.5, 20 + b, 0}, {2.5, 20 - b, 0}}, 1},
                  {TDimPiece::dpSolid, {{100, 20, 0}, {100, 20, 0}, {97.5, 20 + b, 0}, {97.5, 20 - b, 0}}, 1},
                  {TDimPiece::dpLine, {{2.5, 20, 0}, {39.375, 20, 0}}, 1},
                  {TDimPiece::dpLine, {{60.625, 20, 0}, {97.5, 20, 0}}, 1},
              });
  // The frame: 10 + 0.625 either side of the centre, 1.25 + 0.625 above and below.
  ASSERT_EQ(layout.Frame.size(), 4u);
  ExpectNear(layout.Frame[0], {39.375, 21.875, 0});
  ExpectNear(layout.Frame[2], {60.625, 18.125, 0});
}

TEST_F(Dimensions, MeasureHorizontallyOrVerticallyByWhereTheLineLies) {
  struct Case {
    TPoint3D LineDef, P2, P3;
    bool Horizontal;
    double Value;
  };
  const std::vector<Case> cases{
      {{50, 60, 0}, {0, 0, 0}, {30, 40, 0}, true, 30},   // above both
      {{50, -5, 0}, {0, 0, 0}, {30, 40, 0}, true, 30},   // below both
      {{50, 10, 0}, {0, 0, 0}, {30, 40, 0}, false, 40},  // between the y values
      {{5, 5, 0}, {2, 2, 0}, {2, 2, 0}, true, 0},        // one point: horizontal, nothing to measure
  };
  for (const Case& c : cases) {
    TDimensionLinear_* d = Linear(c.LineDef, c.P2, c.P3);
    EXPECT_EQ(d->IsHorizontal(), c.Horizontal);
    EXPECT_DOUBLE_EQ(d->DimensionValue(), c.Value);
  }
  // P2 = P3 = LineDefPoint: the extension direction is the X axis turned by a quarter.
  ExpectNear(Linear({2, 2, 0}, {2, 2, 0}, {2, 2, 0})->GetExtensionDirection(), {0, 1, 0});
  ExpectNear(Linear({2, 2, 0}, {2, 2, 0}, {2, 2, 0})->GetDimensionDirection(), {1, 0, 0});
}

TEST_F(Dimensions, CentreTheTextBetweenTheLinesInEitherOrder) {
  // Points running in -x: the reference point switches to w, the text stays at the middle.
  ExpectNear(Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0})->Layout(Style, {20, 1.8}).TextPosition,
             {50, 20, 0});
  ExpectNear(Linear({0, 20, 0}, {100, 0, 0}, {0, 0, 0})->Layout(Style, {20, 1.8}).TextPosition, {50, 20, 0});
}

TEST_F(Dimensions, SuppressExtensionLinesArrowheadsAndDrawTicks) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  auto count = [](const TDimLayout& L, TDimPiece::TKind aKind) {
    int n = 0;
    for (const TDimPiece& p : L.Pieces) n += p.Kind == aKind ? 1 : 0;
    return n;
  };
  Style.SetDIMSE1(1);  // the extension line at P3 goes
  TDimLayout L = d->Layout(Style, {20, 1.8});
  ExpectNear(L.Pieces[2].P[0], {0, 0.625, 0});
  Style.SetDIMSE1(0);
  Style.SetDIMSD1(1);  // the arrowhead at w goes
  L = d->Layout(Style, {20, 1.8});
  ASSERT_EQ(count(L, TDimPiece::dpSolid), 1);
  ExpectNear(L.Pieces[4].P[0], {100, 20, 0});
  Style.SetDIMSD1(0);
  Style.SetDIMTSZ(2);  // ticks: r = ((0, 1) + (1, 0)) x 2 / 2 = (1, 1)
  L = d->Layout(Style, {20, 1.8});
  EXPECT_EQ(count(L, TDimPiece::dpSolid), 0);
  ExpectNear(L.Pieces[4].P[0], {1, 21, 0});
  ExpectNear(L.Pieces[4].P[1], {-1, 19, 0});
  ExpectNear(L.Pieces[5].P[0], {101, 21, 0});
}

TEST_F(Dimensions, RunTheLineOnByDimexoWhateverDimdle) {
  Style.SetDIMDLE(7);
  const TDimLayout L = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0})->Layout(Style, {20, 1.8});
  const TDimPiece& last = L.Pieces.back();
  const TDimPiece& before = L.Pieces[L.Pieces.size() - 2];
  ExpectNear(before.P[0], {100, 20, 0});
  ExpectNear(before.P[1], {100.625, 20, 0});
  ExpectNear(last.P[0], {0, 20, 0});
  ExpectNear(last.P[1], {-0.625, 20, 0});
}

TEST_F(Dimensions, KeepAUserTextPosition) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  d->SetTextMidPoint({30, 40, 0});
  d->SetDimensionType(cDimTypeUserText);
  ExpectNear(d->Layout(Style, {20, 1.8}).TextPosition, {30, 40, 0});
}

TEST_F(Dimensions, LeaveTheGapAroundTheTextCentreWhenTheFrameMissesTheLine) {
  // The text kept at a user position far above the line: the break flag is set (DIMTAD 0) but no
  // frame edge meets the line, so the gap stays around the text centre on the line, (50, 20) -/+ 10.
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  d->SetTextMidPoint({50, 60, 0});
  d->SetDimensionType(cDimTypeUserText);
  const TDimLayout L = d->Layout(Style, {20, 1.8});
  ASSERT_TRUE(L.BreakFlag);
  ASSERT_EQ(L.Pieces.size(), 8u);
  ExpectNear(L.Pieces[6].P[0], {2.5, 20, 0});
  ExpectNear(L.Pieces[6].P[1], {40, 20, 0});
  ExpectNear(L.Pieces[7].P[0], {60, 20, 0});
  ExpectNear(L.Pieces[7].P[1], {97.5, 20, 0});
}

TEST_F(Dimensions, SetTheTextAboveTheUnbrokenLineForDimtadOne) {
  // DIMTAD 1: Y = (2 x 0.625 + 2.5 / 2) = 2.5 above the middle; nothing breaks the line, which runs
  // between the arrowheads' bases.
  Style.SetDIMTAD(1);
  const TDimLayout L = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0})->Layout(Style, {20, 1.8});
  EXPECT_FALSE(L.BreakFlag);
  ExpectNear(L.TextPosition, {50, 22.5, 0});
  ASSERT_EQ(L.Pieces.size(), 7u);
  ExpectNear(L.Pieces[6].P[0], {2.5, 20, 0});
  ExpectNear(L.Pieces[6].P[1], {97.5, 20, 0});
}

TEST_F(Dimensions, GiveFlatArrowBlocksNoRoomAndInsertNamedOnes) {
  TCAD_Block* oblique = Blocks().NewItem();
  oblique->SetBlockName("_Oblique");
  oblique->SetHandle("1A");
  TCAD_Block* dot = Blocks().NewItem();
  dot->SetBlockName("ArrowDot");
  dot->SetHandle("1B");
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  struct Case {
    int Sah;
    const char *Blk, *Blk1, *Blk2;
    double Tsz, Length;
    bool Flat1, Flat2;
  };
  const std::vector<Case> cases{
      {1, "00", "1a", "00", 0, 2.5, true, false},  // handles compared ignoring case; _OBLIQUE is flat
      {0, "1B", "00", "00", 0, 5, false, false},   // any other block takes room
      {0, "77", "00", "00", 0, 5, false, false},   // an unknown handle is the built-in arrowhead
      {0, "1A", "00", "00", 0, 0, true, true},
      {0, "00", "00", "00", 1, 5, true, true},  // ticks: flat, yet 2 x DIMASZ in the fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Blk);
    Style.SetDIMSAH(static_cast<std::int16_t>(c.Sah));
    Style.SetDIMBLK(c.Blk);
    Style.SetDIMBLK1(c.Blk1);
    Style.SetDIMBLK2(c.Blk2);
    Style.SetDIMTSZ(c.Tsz);
    const TDimArrowSpace space = d->GetArrowSpace(Style);
    EXPECT_DOUBLE_EQ(space.Length, c.Length);
    EXPECT_EQ(space.Flat1, c.Flat1);
    EXPECT_EQ(space.Flat2, c.Flat2);
  }
  // A named block is inserted at each end, turned half round at the first end, scaled by DIMASZ.
  Style.SetDIMSAH(0);
  Style.SetDIMTSZ(0);
  Style.SetDIMBLK("1B");
  const TDimLayout L = d->Layout(Style, {20, 1.8});
  const TDimPiece& first = L.Pieces[4];
  const TDimPiece& second = L.Pieces[5];
  ASSERT_EQ(first.Kind, TDimPiece::dpArrowBlock);
  EXPECT_EQ(first.BlockName, "ArrowDot");
  ExpectNear(first.P[0], {0, 20, 0});
  EXPECT_NEAR(first.Rotation, cPi, 1e-12);
  ExpectNear(first.Scale, {2.5, 2.5, 0});
  ASSERT_EQ(second.Kind, TDimPiece::dpArrowBlock);
  ExpectNear(second.P[0], {100, 20, 0});
  EXPECT_NEAR(second.Rotation, 0, 1e-12);
}

// --- the block -------------------------------------------------------------------------------

TEST_F(Dimensions, NameTheirOwnBlocksAndFindThemByName) {
  // A block with the same (empty) handle the dimension's block has must not be taken for it.
  TCAD_Block* other = Blocks().NewItem();
  other->SetBlockName("X");
  TDimensionLinear_* first = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  TDimensionLinear_* second = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  EXPECT_EQ(first->BlockHandle(), "D1");
  EXPECT_EQ(second->BlockHandle(), "D2");
  ASSERT_NE(first->Block(), nullptr);
  EXPECT_EQ(first->Block()->BlockName(), "D1");
  EXPECT_EQ(second->Block()->BlockName(), "D2");
  EXPECT_EQ(Blocks().Count(), 3);
}

TEST_F(Dimensions, DrawTheirBlockBuiltAtTheFirstRender) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  EXPECT_EQ(d->BlockEntities()->Count(), 0);
  Draw(*d);
  EXPECT_FALSE(d->DimensionDirty());
  // Text, 2 points, 2 extension lines, 2 arrowheads, the line on both sides of the text.
  TCAD_EntityList& block = *d->BlockEntities();
  ASSERT_EQ(block.Count(), 9);
  auto* text = dynamic_cast<TMText_*>(block.GetItem(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TextStr(), "100");
  ExpectNear(text->P1(), {50, 20, 0});
  ExpectNear(d->TextMidPoint(), {50, 20, 0});
  ASSERT_NE(dynamic_cast<TSolid_*>(block.GetItem(5)), nullptr);
  // The gap is as wide as the text measured (1.25 times the first line's width) and two gaps.
  auto* left = dynamic_cast<TLine_*>(block.GetItem(7));
  auto* right = dynamic_cast<TLine_*>(block.GetItem(8));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  const double T = 1.25 * LineTextWidth(*text->DecodedText().GetItem(0));
  EXPECT_GT(T, 0);
  EXPECT_NEAR(right->P1().x - left->P2().x, T + 2 * 0.625, 1e-9);
  EXPECT_EQ(left->LayerID(), d->LayerID());
}

TEST_F(Dimensions, CountADimtadAboveThreeAsCentredAndStillShowTheText) {
  TDimensionLinear_* centred = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*centred);
  Doc.Globals().Dimstyle().SetDIMTAD(5);
  TDimensionLinear_* five = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*five);
  ASSERT_EQ(five->BlockEntities()->Count(), centred->BlockEntities()->Count());
  EXPECT_NE(dynamic_cast<TMText_*>(five->BlockEntities()->GetItem(0)), nullptr);
  for (int i = 1; i < centred->BlockEntities()->Count(); ++i) {
    ExpectNear(five->BlockEntities()->GetItem(i)->P1(), centred->BlockEntities()->GetItem(i)->P1());
    ExpectNear(five->BlockEntities()->GetItem(i)->P2(), centred->BlockEntities()->GetItem(i)->P2());
  }
}

TEST_F(Dimensions, RebuildTheirBlockAfterAGeometricChangeOnly) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  d->SetCloneInsertionPoint({5, 5, 0});
  EXPECT_FALSE(d->DimensionDirty());
  d->SetP3({80, 0, 0});
  EXPECT_TRUE(d->DimensionDirty());
  Draw(*d);
  EXPECT_EQ(dynamic_cast<TMText_*>(d->BlockEntities()->GetItem(0))->TextStr(), "80");
  struct Change {
    const char* Name;
    void (*Apply)(TDimensionLinear_&);
  };
  const std::vector<Change> changes{
      {"LineDefPoint",
       [](TDimensionLinear_& x) {
         x.SetLineDefPoint({100, 30, 0});
       }},
      {"TextMidPoint",
       [](TDimensionLinear_& x) {
         x.SetTextMidPoint({1, 2, 3});
       }},
      {"P2",
       [](TDimensionLinear_& x) {
         x.SetP2({1, 0, 0});
       }},
      {"P4",
       [](TDimensionLinear_& x) {
         x.SetP4({1, 0, 0});
       }},
      {"Text", [](TDimensionLinear_& x) { x.SetText("<> mm"); }},
      {"TextAngle", [](TDimensionLinear_& x) { x.SetTextAngle(0.5); }},
      {"DimensionType", [](TDimensionLinear_& x) { x.SetDimensionType(cDimTypeUserText); }},
  };
  for (const Change& c : changes) {
    Draw(*d);
    ASSERT_FALSE(d->DimensionDirty());
    c.Apply(*d);
    EXPECT_TRUE(d->DimensionDirty()) << c.Name;
  }
}

TEST_F(Dimensions, CopyTheirBlockContentIntoTheCopysOwnBlock) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  auto* copy = dynamic_cast<TDimensionLinear_*>(List->CopyItem(*d));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->BlockHandle(), d->BlockHandle());
  ASSERT_NE(copy->Block(), d->Block());
  ASSERT_EQ(copy->BlockEntities()->Count(), d->BlockEntities()->Count());
  for (int i = 0; i < d->BlockEntities()->Count(); ++i) {
    EXPECT_EQ(copy->BlockEntities()->GetItem(i)->EntityKind(), d->BlockEntities()->GetItem(i)->EntityKind());
    ExpectNear(copy->BlockEntities()->GetItem(i)->P1(), d->BlockEntities()->GetItem(i)->P1());
  }
  EXPECT_FALSE(copy->DimensionDirty());
  ExpectNear(copy->LineDefPoint(), {100, 20, 0});
  ExpectNear(copy->P3(), {100, 0, 0});
}

TEST_F(Dimensions, FreeTheirBlockOnceWhoeverGoesFirst) {
  const int before = Blocks().Count();
  Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  EXPECT_EQ(Blocks().Count(), before + 1);
  List->Clear();  // the dimension goes first: its block leaves the list
  EXPECT_EQ(Blocks().Count(), before);

  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  Blocks().Clear();  // the block list goes first: the dimension finds no block and frees nothing
  EXPECT_EQ(d->Block(), nullptr);
  Draw(*d);
  d->RebuildExtents();
  List->Clear();

  // A dimension inside a block: clearing the block list frees it with its own block, once.
  TCAD_Block* holder = Blocks().NewItem();
  holder->SetBlockName("H");
  TDimensionLinear_* nested = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0}, &holder->EntityList());
  ASSERT_NE(nested->Block(), nullptr);
  Blocks().Clear();
  EXPECT_EQ(Blocks().Count(), 0);
}

// Without its block a linear dimension still keeps room for its text: the laid-out frame, or
// before any layout a frame of length 1 about the origin grown by the text height.
TEST_F(Dimensions, KeepTheTextFrameInTheirExtentsWithoutABlock) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  ASSERT_EQ(d->TextFramePoints().size(), 4u);
  double top = -1e9;
  for (const TPoint3D& p : d->TextFramePoints()) top = std::max(top, p.y);
  ASSERT_GT(top, 20.0);  // the frame stands out over the line through (100, 20)
  Blocks().Clear();
  ASSERT_EQ(d->Block(), nullptr);
  d->RebuildExtents();
  TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
  ASSERT_TRUE(d->Max_Min_Extents(emax, emin));
  EXPECT_NEAR(emax.y, top, 1e-9);
  EXPECT_NEAR(emin.y, 0.0, 1e-9);

  // Never laid out: DIMTXT 2.5, DIMGAP 0.625, DIMSCALE 1. The frame of length 1 reaches
  // 0.5 + 0.625 = 1.125 along the line and 2.5 / 2 + 0.625 = 1.875 across; grown by 2.5 that is
  // 3.625 and 4.375 about the origin, 2.5 in depth.
  TDimensionLinear_* fresh = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Blocks().Clear();
  ASSERT_EQ(fresh->Block(), nullptr);
  emax = {-1e9, -1e9, -1e9};
  emin = {1e9, 1e9, 1e9};
  ASSERT_TRUE(fresh->Max_Min_Extents(emax, emin));
  ExpectNear(emin, {-3.625, -4.375, -2.5});
  ExpectNear(emax, {100, 20, 2.5});
}

TEST_F(Dimensions, SnapTheirPointsUnderInsertionOnly) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  TFangContextInfo c;
  c.Fangrectwidth = 4;
  c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
    const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
    return foundation::TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
  };
  TFangResult plain;
  d->ClosestVertex({100, 1}, c, plain);  // touched (P3's point entity), but no snap bit
  EXPECT_EQ(plain.EntityList.size(), 1u);
  EXPECT_EQ(plain.Entity, nullptr);
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmInsertion));
  TFangResult snapped;
  d->ClosestVertex({100, 1}, c, snapped);
  EXPECT_EQ(snapped.Entity, static_cast<ICADTreeEntity*>(d));
  EXPECT_EQ(snapped.OsModeFlag, osmInsertion);
  ExpectNear(snapped.closest_vertex, {100, 0, 0});
  EXPECT_DOUBLE_EQ(snapped.SquareDistance, 1);
}

TEST_F(Dimensions, InsertTheirArrowBlocksIntoTheirBlock) {
  TCAD_Block* dot = Blocks().NewItem();
  dot->SetBlockName("ArrowDot");
  dot->SetHandle("1B");
  Doc.Globals().Dimstyle().SetDIMBLK("1B");
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  TCAD_EntityList& block = *d->BlockEntities();
  ASSERT_EQ(block.Count(), 9);
  for (int i : {5, 6}) {
    EXPECT_EQ(block.GetItem(i)->EntityKind(), ek::Insert) << i;
    EXPECT_EQ(block.GetItem(i)->LayerID(), d->LayerID()) << i;
  }
}

TEST(DimensionBlocks, LetTheDocumentGoWithADimensionInsideABlock) {
  // The document frees its object tree, then its block list; a dimension inside a block goes with
  // the block list and must not look for its own block in a list that is going.
  auto doc = std::make_unique<TCAD_Document>();
  doc->New(true);
  TCAD_Block* holder = doc->Blockliste().NewItem();
  holder->SetBlockName("H");
  ASSERT_NE(holder->EntityList().NewItem(ek::Dimension), nullptr);
  EXPECT_EQ(doc->Blockliste().Count(), 2);
  doc.reset();
}

TEST_F(Dimensions, AreNeverSelectedByAWindowButByTouchingAPiece) {
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  Draw(*d);
  TFangContextInfo c;
  c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
    const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
    return foundation::TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
  };
  foundation::TPoint all1{-50, -50}, all2{200, 200};
  EXPECT_FALSE(d->IsInsideRect3D(c, all1, all2));
  foundation::TPoint near1{98, -2}, near2{102, 2};  // around P3's point entity
  EXPECT_TRUE(d->IsTouchRect3D(c, near1, near2));
  foundation::TPoint away1{150, 150}, away2{160, 160};
  EXPECT_FALSE(d->IsTouchRect3D(c, away1, away2));
}

TEST_F(Dimensions, ReportTheBlockBoxAsExtentsBeforeAndAfterTheFirstFrame) {
  // Asked before any frame, the block is laid out at once: its pieces count, not only the points.
  // The pieces: the points at y 0, the extension lines up to 20 + DIMEXE 1.25 = 21.25, the
  // arrowheads from x 0 to 100, the text "100" centred on (50, 20).
  TDimensionLinear_* d = Linear({100, 20, 0}, {0, 0, 0}, {100, 0, 0});
  TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
  ASSERT_TRUE(d->Max_Min_Extents(emax, emin));
  EXPECT_FALSE(d->DimensionDirty());
  EXPECT_GE(emax.y, 21.25);
  EXPECT_GE(emax.x, 100.0);
  EXPECT_LE(emin.y, 0.0);
  EXPECT_LE(emin.x, 0.0);
  // The text was measured as a frame measures it: the gap in the line is the text's width and two
  // gaps of DIMGAP 0.625 (the layout a frame would make).
  TCAD_EntityList& block = *d->BlockEntities();
  ASSERT_EQ(block.Count(), 9);
  auto* text = dynamic_cast<TMText_*>(block.GetItem(0));
  auto* left = dynamic_cast<TLine_*>(block.GetItem(7));
  auto* right = dynamic_cast<TLine_*>(block.GetItem(8));
  ASSERT_TRUE(text && left && right);
  EXPECT_GT(right->P1().x - left->P2().x, 2 * 0.625);
  const TPoint3D before = emax;
  Draw(*d);
  emax = {-1e9, -1e9, -1e9};
  emin = {1e9, 1e9, 1e9};
  ASSERT_TRUE(d->Max_Min_Extents(emax, emin));
  ExpectNear(emax, before);
  EXPECT_EQ(d->BlockEntities()->Count(), 9);
}

// --- the factory -------------------------------------------------------------------------------

TEST_F(Dimensions, AreMadeByKindAndTypeAndCopiedAsTheirOwnClass) {
  EXPECT_NE(dynamic_cast<TDimensionLinear_*>(List->NewItem(ek::Dimension)), nullptr);
  EXPECT_NE(dynamic_cast<TDimensionAligned_*>(List->NewItem(ek::DimensionAligned)), nullptr);
  TEntityBuildArgs args;
  args.Flag70 = cDimTypeAngular;
  std::unique_ptr<TCAD_Entity> angular = MakeDimensionEntity(*List, ek::Dimension, args);
  ASSERT_NE(dynamic_cast<TDimensionAngular_*>(angular.get()), nullptr);
  EXPECT_EQ(angular->EntityKind(), ek::Dimension);
  args.Flag70 = cDimTypeAngular3Point | cDimTypeUserText;
  EXPECT_NE(dynamic_cast<TDimensionAngular_*>(MakeDimensionEntity(*List, ek::Dimension, args).get()),
            nullptr);
  EXPECT_EQ(static_cast<TDimension_*>(angular.get())->DimensionType(), cDimTypeAngular);
}

TEST_F(Dimensions, AreBuiltWithTheirPointsByTheListsBuilders) {
  auto* linear =
      dynamic_cast<TDimensionLinear_*>(List->AddDimensionLinear({100, 20, 0}, {0, 0, 0}, {100, 0, 0}));
  ASSERT_NE(linear, nullptr);
  ExpectNear(linear->LineDefPoint(), {100, 20, 0});
  ExpectNear(linear->P3(), {100, 0, 0});
  EXPECT_DOUBLE_EQ(linear->DimensionValue(), 100);
  auto* aligned =
      dynamic_cast<TDimensionAligned_*>(List->AddDimensionAligned({3, 4, 0}, {0, 0, 0}, {3, 4, 0}));
  ASSERT_NE(aligned, nullptr);
  EXPECT_DOUBLE_EQ(aligned->DimensionValue(), 5);
  auto* angular = dynamic_cast<TDimensionAngular_*>(
      List->AddDimensionAngular({0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, 1, 0}));
  ASSERT_NE(angular, nullptr);
  ExpectNear(angular->P4(), {0, -1, 0});
  ExpectNear(angular->AcrDefPoint(), {1, 1, 0});
  EXPECT_EQ(angular->DimensionValue(), 90);
  EXPECT_FALSE(angular->Entityhandle().empty());
  // Copied as the class it is: kind 27 alone would make a linear one.
  EXPECT_NE(dynamic_cast<TDimensionAngular_*>(List->CopyItem(*angular)), nullptr);
  EXPECT_NE(dynamic_cast<TDimensionLinear_*>(List->CopyItem(*linear)), nullptr);
  EXPECT_NE(dynamic_cast<TDimensionAligned_*>(List->CopyItem(*aligned)), nullptr);
}

}  // namespace
