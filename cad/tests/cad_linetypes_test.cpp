#include "cad/cad_linetypes.h"

#include <gtest/gtest.h>

#include "cad_tables_fake.h"
#include "foundation/foundation_error.h"
#include "foundation/matrix.h"

namespace cad {
namespace {

using foundation::TPoint3D;
using test::TFakeEntity;
using test::TFakeTablesDocument;
using test::TPiece;
using test::TRecordingEntityList;

struct TExpected {
  char FKind;
  TPoint3D FP1, FP2;
};

void ExpectPieces(const std::vector<TPiece>& aPieces, const std::vector<TExpected>& aExpected) {
  ASSERT_EQ(aPieces.size(), aExpected.size());
  for (std::size_t i = 0; i < aExpected.size(); ++i) {
    EXPECT_EQ(aPieces[i].FKind, aExpected[i].FKind) << "piece " << i;
    for (const auto& [got, want] :
         {std::pair{aPieces[i].FP1, aExpected[i].FP1}, {aPieces[i].FP2, aExpected[i].FP2}}) {
      EXPECT_NEAR(got.x, want.x, 1e-9) << "piece " << i;
      EXPECT_NEAR(got.y, want.y, 1e-9) << "piece " << i;
      EXPECT_NEAR(got.z, want.z, 1e-9) << "piece " << i;
    }
  }
}

class TLineTypeExpansion : public ::testing::Test {
 protected:
  TLineTypeExpansion() {
    FDoc.NewStandard();
    FEntity.FDocument = &FDoc;
  }
  TFakeEntity Line(TPoint3D P1, TPoint3D P2) {
    TFakeEntity e = FEntity;
    e.FP1 = P1;
    e.FP2 = P2;
    return e;
  }
  TFakeEntity Chain(std::uint8_t aKind, foundation::TPointList aPoints) {
    TFakeEntity e = FEntity;
    e.FKind = aKind;
    (aKind == cEntityPolyline ? e.FPolyPoints : e.FVirtualPoints) = std::move(aPoints);
    return e;
  }
  std::vector<TPiece> Expand(const char* aLType, const TFakeEntity& aEntity) {
    TRecordingEntityList list(&FDoc);
    FDoc.LTypes().GetLType_ByName(aLType)->GetLTypePoints(aEntity, &list);
    EXPECT_EQ(list.FListType, TEntityListType::eltLinetype);
    return list.FPieces;
  }

  TFakeTablesDocument FDoc;
  TFakeEntity FEntity;
};

TEST_F(TLineTypeExpansion, StandardTypesCarryTheirPatternsAndTheHandlesAfterTheDimStyle) {
  struct TRow {
    const char* FName;
    const char* FDescription;
    double FPatternLength;
    std::vector<double> FDashes;
    const char* FHandle;
  };
  // The dimension style takes "01", then one handle per line type in table order.
  const TRow rows[] = {
      {"Continuous", "Solid __________", 0, {}, "2"},
      {"Dashed line", "Dashed line - - - - - ", 10, {5, -5}, "3"},
      {"Dotted line", "Dotted line . . . . . . .", 5, {-5, 0}, "4"},
      {"Dash-dotted line", "Dash-dotted line - . - . - . - ", 15, {5, -5, 0, -5}, "5"},
      {"Dash-dot-dotted line", "Dash-dot-dotted line - . . - . .", 20, {5, -5, 0, -5, 0, -5}, "6"},
  };
  const TCAD_LTypeList& ltypes = FDoc.LTypes();
  ASSERT_EQ(ltypes.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    const TCAD_LType& t = *ltypes.GetItem(i);
    EXPECT_EQ(t.Name(), rows[i].FName);
    EXPECT_EQ(t.Description(), rows[i].FDescription);
    EXPECT_EQ(t.ID(), i);
    EXPECT_EQ(t.Handle(), rows[i].FHandle);
    EXPECT_EQ(t.Linestyle().PatternLength, rows[i].FPatternLength);
    EXPECT_EQ(t.Linestyle().dashlength, rows[i].FDashes);
    EXPECT_EQ(t.Linestyle().Flag73, rows[i].FDashes.size());
    EXPECT_EQ(t.Linestyle().complexelement.Count(), static_cast<int>(rows[i].FDashes.size()));
  }
  EXPECT_EQ(FDoc.CurrentLType(), ltypes.GetItem(0));
  EXPECT_EQ(FDoc.Globals().Handseed(), "7");
}

TEST_F(TLineTypeExpansion, DashedLineOfLength100EndsWithAZeroLengthDash) {
  // Dashes 0-5, 10-15, ..., 90-95; the last gap ends exactly at 100, which the walk does not pass,
  // so one more dash starts there and is cut to the end point.
  std::vector<TExpected> expected;
  for (int k = 0; k < 10; ++k) expected.push_back({'L', {10.0 * k, 0, 0}, {10.0 * k + 5, 0, 0}});
  expected.push_back({'L', {100, 0, 0}, {100, 0, 0}});
  ExpectPieces(Expand("Dashed line", Line({0, 0, 0}, {100, 0, 0})), expected);
}

TEST_F(TLineTypeExpansion, LinesTooLongForTheirPatternAndContinuousAreDrawnSolid) {
  // 10000 x 0.002 = 20 > pattern length 10: more than 500 repetitions.
  ExpectPieces(Expand("Dashed line", Line({0, 0, 0}, {10000, 0, 0})), {{'L', {0, 0, 0}, {10000, 0, 0}}});
  ExpectPieces(Expand("Continuous", Line({0, 0, 0}, {3, 4, 0})), {{'L', {0, 0, 0}, {3, 4, 0}}});
  EXPECT_TRUE(Expand("Dashed line", Line({1, 1, 1}, {1, 1, 1})).empty());
}

TEST_F(TLineTypeExpansion, DottedLineStartsWithAGapAndOnlyALineGivesItsDotsItsWidth) {
  // Gap 0-5, dot 5, gap 5-10, dot 10, ..., dot at 20 (walked 20, not past 20), gap cut at 20.
  const std::vector<TExpected> dots = {{'P', {5, 0, 0}, {5, 0, 0}},
                                       {'P', {10, 0, 0}, {10, 0, 0}},
                                       {'P', {15, 0, 0}, {15, 0, 0}},
                                       {'P', {20, 0, 0}, {20, 0, 0}}};
  const std::vector<TPiece> line = Expand("Dotted line", Line({0, 0, 0}, {20, 0, 0}));
  ExpectPieces(line, dots);
  EXPECT_EQ(line[0].FLineWidth, 3);
  TFakeEntity ray = Line({0, 0, 0}, {20, 0, 0});
  ray.FKind = cEntityRay;
  const std::vector<TPiece> rayDots = Expand("Dotted line", ray);
  ExpectPieces(rayDots, dots);
  EXPECT_EQ(rayDots[0].FLineWidth, 0);
}

TEST_F(TLineTypeExpansion, ADashCutAtAVertexContinuesOnTheNextSegment) {
  // (0,0)-(3,0): dash of 5 cut after 3, 2 left; (3,0)-(3,10): the 2 finish it, gap 2-7, dash 7-12
  // cut at 10.
  ExpectPieces(Expand("Dashed line", Chain(cEntityPolyline, {{0, 0, 0}, {3, 0, 0}, {3, 10, 0}})),
               {{'L', {0, 0, 0}, {3, 0, 0}}, {'L', {3, 0, 0}, {3, 2, 0}}, {'L', {3, 7, 0}, {3, 10, 0}}});
}

TEST_F(TLineTypeExpansion, ASplineWalksItsCurvePointsLikeAChain) {
  // The same walk as the polyline above over a spline's curve points: dash 0-3 cut at the vertex and
  // finished 3-(3,2), gap to (3,7), dash cut at the end (3,10). Fewer than two points give nothing.
  ExpectPieces(Expand("Dashed line", Chain(cEntitySpline, {{0, 0, 0}, {3, 0, 0}, {3, 10, 0}})),
               {{'L', {0, 0, 0}, {3, 0, 0}}, {'L', {3, 0, 0}, {3, 2, 0}}, {'L', {3, 7, 0}, {3, 10, 0}}});
  EXPECT_TRUE(Expand("Dashed line", Chain(cEntitySpline, {{1, 1, 0}})).empty());
}

TEST_F(TLineTypeExpansion, ALongChainSegmentIsSolidAndThePatternResumesAfterIt) {
  // The middle segment (9997 x 0.002 > 10) is solid; the 2 left of the first dash finish on the
  // third segment, then a gap is cut at its end.
  ExpectPieces(
      Expand("Dashed line", Chain(cEntityPolyline, {{0, 0, 0}, {3, 0, 0}, {3, 10000, 0}, {6, 10000, 0}})),
      {{'L', {0, 0, 0}, {3, 0, 0}}, {'L', {3, 0, 0}, {3, 10000, 0}}, {'L', {3, 10000, 0}, {5, 10000, 0}}});
}

TEST_F(TLineTypeExpansion, ChainPointsAreTransformedToWorldCoordinates) {
  TFakeEntity arc = Chain(cEntityArc, {{0, 0, 0}, {0, 10, 0}});
  arc.FOCS = foundation::TMatrixUtils::TranslateMatrix({100, 0, 0});
  ExpectPieces(Expand("Dashed line", arc),
               {{'L', {100, 0, 0}, {100, 5, 0}}, {'L', {100, 10, 0}, {100, 10, 0}}});
}

TEST_F(TLineTypeExpansion, ACircleWithoutVirtualPointsGivesNothingAndEmptiesTheList) {
  TFakeEntity circle = FEntity;
  circle.FKind = cEntityCircle;
  circle.FThickness = 5;
  TRecordingEntityList list(&FDoc);
  list.AddLine(0, 1, 0, {}, 0, {}, {});
  FDoc.LTypes().GetLType_ByName("Dashed line")->GetLTypePoints(circle, &list);
  EXPECT_TRUE(list.FPieces.empty());
}

TEST_F(TLineTypeExpansion, AnExtrudedLWPolylineGetsATopWalkAndAPostAtEveryPieceEnd) {
  TFakeEntity poly = Chain(cEntityLWPolyline, {{0, 0, 0}, {20, 0, 0}});
  poly.FThickness = 2;
  // Bottom: dashes 0-5, 10-15 and a zero dash at 20; the same at z = 2; posts at 0, 5, 10, 15, 20, 20.
  std::vector<TExpected> expected;
  for (double z : {0.0, 2.0})
    for (auto [a, b] : {std::pair{0.0, 5.0}, {10.0, 15.0}, {20.0, 20.0}})
      expected.push_back({'L', {a, 0, z}, {b, 0, z}});
  for (double x : {0.0, 5.0, 10.0, 15.0, 20.0, 20.0}) expected.push_back({'L', {x, 0, 0}, {x, 0, 2}});
  ExpectPieces(Expand("Dashed line", poly), expected);
}

TEST_F(TLineTypeExpansion, ATextElementSitsOnItsGapTurnedWithTheLine) {
  TCAD_Style& style = *FDoc.Styles().NewStyle("Gas");
  style.Handle = "S1";
  style.Height = 4;
  TCAD_LType& t = *FDoc.LTypes().NewLType("Gas line");
  t.SetHandle(FDoc.Globals().IncHandseed());
  t.Linestyle().dashlength = {5, -5};
  t.Linestyle().Flag73 = 2;
  t.Linestyle().PatternLength = 10;
  t.Linestyle().complexelement.NewItem();
  TComplexLineType& x = *t.Linestyle().complexelement.NewItem();
  x.Flag74 = 2;
  x.Flag9 = "GAS";
  x.Flag340 = "S1";
  x.Flag44 = 1;
  x.Flag45 = 0.5;
  x.Flag46 = 0.5;
  TFakeEntity e = Line({0, 0, 0}, {0, 50, 0});
  e.FLineTypeScale = 2;  // S = 2: dash 10, gap 10
  // Gaps 10-20 (50 - 20 = 30 > 10: text), 30-40 (50 - 40 = 10, not > 10: none), 50-60 (cut).
  // Rotation 90 degrees (the line's direction); height 4 x 0.5 x 2 = 4; offset (2, 1) turned by
  // 90 degrees = (-1, 2), added to the gap's end (0, 20).
  const std::vector<TPiece> pieces = Expand("Gas line", e);
  ExpectPieces(pieces, {{'L', {0, 0, 0}, {0, 10, 0}},
                        {'T', {-1, 22, 0}, {-1, 22, 0}},
                        {'L', {0, 20, 0}, {0, 30, 0}},
                        {'L', {0, 40, 0}, {0, 50, 0}}});
  EXPECT_EQ(pieces[1].FText, "GAS");
  EXPECT_NEAR(pieces[1].FRotation, 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(pieces[1].FHeight, 4.0);
}

TEST_F(TLineTypeExpansion, TextElementsTakeAnAbsoluteRotationAndTheHeightOfTheirStyle) {
  FDoc.Styles().NewStyle("Free")->Handle = "S0";  // height 0: not fixed
  struct TCase {
    std::uint8_t FFlag74;
    const char* FStyleHandle;
    double FRotation, FHeight;
    TPoint3D FPosition;
  };
  // Line (0,0)-(0,50), S = 2, element offset (1, 0.5) x 2 = (2, 1), scale 0.5, gap end (0, 20).
  // Relative: 90 degrees, offset turned to (-1, 2). Absolute 30 degrees: offset
  // (2 cos 30 - sin 30, 2 sin 30 + cos 30) = (1.2320508, 1.8660254).
  // Heights: no such style: the entity's scale 2; a style of height 0: 0.5 x 2 = 1.
  const TCase cases[] = {{2, "none", 90, 2, {-1, 22, 0}},
                         {3, "S0", 30, 1, {1.2320508075688772, 21.866025403784439, 0}}};
  for (const TCase& c : cases) {
    TCAD_LType& t = *FDoc.LTypes().NewLType("Text line");
    t.SetHandle(FDoc.Globals().IncHandseed());
    t.Linestyle().dashlength = {5, -5};
    t.Linestyle().Flag73 = 2;
    t.Linestyle().PatternLength = 10;
    t.Linestyle().complexelement.NewItem();
    TComplexLineType& x = *t.Linestyle().complexelement.NewItem();
    x.Flag74 = c.FFlag74;
    x.Flag50 = 30;
    x.Flag9 = "T";
    x.Flag340 = c.FStyleHandle;
    x.Flag44 = 1;
    x.Flag45 = 0.5;
    x.Flag46 = 0.5;
    TFakeEntity e = Line({0, 0, 0}, {0, 50, 0});
    e.FLineTypeScale = 2;
    if (c.FFlag74 == 2) x.Flag50 = 0;
    const std::vector<TPiece> pieces = Expand("Text line", e);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NEAR(pieces[1].FRotation, c.FRotation, 1e-9);
    EXPECT_DOUBLE_EQ(pieces[1].FHeight, c.FHeight);
    EXPECT_NEAR(pieces[1].FP1.x, c.FPosition.x, 1e-9);
    EXPECT_NEAR(pieces[1].FP1.y, c.FPosition.y, 1e-9);
    FDoc.LTypes().Delete(FDoc.LTypes().IndexOfName("Text line"));
  }
}

TEST_F(TLineTypeExpansion, AnExtrudedCircleAddsItsRingsAndItsTopCircle) {
  TFakeEntity circle = Chain(cEntityCircle, {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}});
  circle.FTKFlag = 2;
  circle.FAngle = 1;  // ring radius
  circle.FSegments = 4;
  circle.FRadius = 5;
  circle.FTopRadius = 2;
  circle.FThickness = 3;
  // Solid pattern: 2 segments of the points, then squares of 4 segments: ring r 1 at z 0, top
  // circle r 2 at z 3, ring r 1 at z 3; each square starts on the x axis and turns
  // counter-clockwise.
  const std::vector<TPiece> pieces = Expand("Continuous", circle);
  ASSERT_EQ(pieces.size(), 14u);
  ExpectPieces({pieces[0], pieces[2], pieces[6], pieces[10]}, {{'L', {5, 0, 0}, {0, 5, 0}},
                                                               {'L', {1, 0, 0}, {0, 1, 0}},
                                                               {'L', {2, 0, 3}, {0, 2, 3}},
                                                               {'L', {1, 0, 3}, {0, 1, 3}}});
}

// An all-dot pattern walks no length per pass; it used to loop for ever. It is drawn solid.
TEST_F(TLineTypeExpansion, AnAllDotPatternIsDrawnSolidInsteadOfLoopingForEver) {
  TCAD_LType& dots = *FDoc.LTypes().NewLType("Dots");
  dots.SetHandle(FDoc.Globals().IncHandseed());
  dots.Linestyle().dashlength = {0, 0};
  dots.Linestyle().Flag73 = 2;
  dots.Linestyle().PatternLength = 5;
  ExpectPieces(Expand("Dots", Line({0, 0, 0}, {100, 0, 0})), {{'L', {0, 0, 0}, {100, 0, 0}}});
  ExpectPieces(Expand("Dots", Chain(cEntityPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}})),
               {{'L', {0, 0, 0}, {10, 0, 0}}, {'L', {10, 0, 0}, {10, 10, 0}}});
}

// The pieces borrow the document's current values; the drawing's next entities must not see them.
TEST_F(TLineTypeExpansion, LeavesTheDocumentsCurrentValuesAsTheyWere) {
  TCAD_Layer* layer2 = FDoc.Layers().NewLayer("L2");
  TCAD_Layer* standard = FDoc.Layers().GetLayer(0);
  TCAD_LType* dashed = FDoc.LTypes().GetLType_ByName("Dashed line");
  FDoc.SetCurrentColIndex(5);
  FDoc.SetCurrentEntityhandle("ABC");
  FDoc.SetCurrentLType(dashed);
  TFakeEntity e = Line({0, 0, 0}, {7, 0, 0});
  e.FLayerID = layer2->ID();
  e.FColIndex = 1;
  e.FVisibility = false;
  const std::vector<TPiece> pieces = Expand("Dashed line", e);
  // Dash 0-5 and the gap 5-10 cut at 7: one piece, in the entity's colour and layer, solid, with
  // the next handle of the seed ("7" after the dimension style and the five line types).
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].FColIndex, 1);
  EXPECT_EQ(pieces[0].FLayer, "L2");
  EXPECT_EQ(pieces[0].FLType, "Continuous");
  EXPECT_EQ(pieces[0].FHandle, "7");
  EXPECT_EQ(pieces[0].FVisibility, 1);
  EXPECT_EQ(FDoc.CurrentColIndex(), 5);
  EXPECT_EQ(FDoc.CurrentEntityhandle(), "ABC");
  EXPECT_EQ(FDoc.CurrentLType(), dashed);
  EXPECT_EQ(FDoc.CurrentLayer(), standard);
}

TEST_F(TLineTypeExpansion, AnUnknownLayerThrowsBeforeTheListIsEmptiedAndRestoresTheDocument) {
  TFakeEntity e = Line({0, 0, 0}, {7, 0, 0});
  e.FLayerID = 99;
  FDoc.SetCurrentColIndex(5);
  TRecordingEntityList list(&FDoc);
  list.AddLine(0, 1, 0, {}, 0, {}, {});
  TCAD_LType* current = FDoc.CurrentLType();
  EXPECT_THROW(FDoc.LTypes().GetItem(1)->GetLTypePoints(e, &list), foundation::EListError);
  EXPECT_EQ(list.FPieces.size(), 1u);
  EXPECT_EQ(FDoc.CurrentColIndex(), 5);
  EXPECT_EQ(FDoc.CurrentLType(), current);
  EXPECT_EQ(FDoc.CurrentLayer(), FDoc.Layers().GetLayer(0));
}

TEST_F(TLineTypeExpansion, ANullTargetListChangesNothing) {
  FDoc.SetCurrentColIndex(5);
  FDoc.LTypes().GetItem(1)->GetLTypePoints(Line({0, 0, 0}, {7, 0, 0}), nullptr);
  EXPECT_EQ(FDoc.CurrentColIndex(), 5);
  EXPECT_EQ(FDoc.Globals().Handseed(), "7");
}

TEST(TCAD_LTypeList, ProtectsContinuousAndTheCurrentTypeAndFindsTheLastMatch) {
  TFakeTablesDocument doc;
  doc.NewStandard();
  TCAD_LTypeList& ltypes = doc.LTypes();
  EXPECT_EQ(ltypes.UniObjectID(), -3);
  EXPECT_FALSE(ltypes.Delete(0));
  doc.SetCurrentLType(ltypes.GetItem(2));
  EXPECT_FALSE(ltypes.Delete(2));
  EXPECT_TRUE(ltypes.Delete(1));  // frees number 1
  ASSERT_EQ(doc.FRecorder.Records().size(), 2u);
  EXPECT_EQ(doc.FRecorder.Records()[0].FMsg, "Can not delete LType");
  EXPECT_EQ(ltypes.NewLType("Dashed line")->ID(), 1);
  ltypes.NewLType("Dashed line");
  EXPECT_EQ(ltypes.IndexOfName("Dashed line"), 5);
  EXPECT_EQ(ltypes.GetLType_ByHandle("4"), ltypes.GetItem(1));  // "Dotted line" moved up
  EXPECT_EQ(ltypes.GetLType_ByID(1), ltypes.GetItem(4));
  EXPECT_THROW(ltypes.GetItem(6), foundation::EListError);
  ltypes.Clear(false);
  EXPECT_EQ(doc.CurrentLType(), nullptr);
  EXPECT_EQ(ltypes.GetLocalFree_LTypeID(), 0);
}

TEST(TCAD_LType, AssignCopiesThePatternAndStandardTypesWithoutHandleCountAsUsed) {
  TCAD_LType source("Mine", nullptr);
  source.SetID(3);
  source.SetHandle("1F");
  source.Linestyle().dashlength = {2, -1};
  source.Linestyle().complexelement.NewItem()->Flag9 = "T";
  TCAD_LType copy("Other", nullptr);
  copy.Assign(source);
  EXPECT_EQ(copy.Name(), "Mine");
  EXPECT_EQ(copy.Handle(), "1F");
  EXPECT_EQ(copy.Linestyle().dashlength, source.Linestyle().dashlength);
  EXPECT_EQ(copy.Linestyle().complexelement.GetItem(0)->Flag9, "T");
  EXPECT_FALSE(copy.IsLTypeUsed());  // has a handle; no document to search
  copy.SetHandle("");
  EXPECT_TRUE(copy.IsLTypeUsed());
}

TEST(TComplexLineTypeList, ElementsAreEqualWhenTheirOffsetsAreEquallyLong) {
  TComplexLineTypeList list;
  TComplexLineType* a = list.NewItem();
  a->Flag44 = 3;
  a->Flag45 = 4;  // length 5
  list.NewItem()->Flag44 = 1;
  TComplexLineType probe;
  probe.Flag45 = 5;  // also length 5
  EXPECT_EQ(list.IndexOf(probe), 0);
  list.Remove(probe);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0)->Flag44, 1);
  EXPECT_EQ(TComplexLineTypeComparer::Compare(*list.GetItem(0), probe), -1);
  EXPECT_THROW(list.Delete(1), foundation::EListError);
}

}  // namespace
}  // namespace cad
