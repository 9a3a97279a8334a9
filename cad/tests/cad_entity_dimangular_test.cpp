// The angular dimension: angles brought into range and rounded in single precision, the sector that
// holds the arc point, the arrowheads, the arc interrupted by the text frame, the run-outs for
// arrows outside, its copy and its text.
#include "cad/cad_entity_dimangular.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/cad_dimstyles.h"
#include "cad/cad_entity_mtext.h"
#include "cad/cad_xml.h"
#include "cad/tests/cad_entity_fixture.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;

namespace {

constexpr double cDeg = cPi / 180;

void ExpectNear(const TPoint3D& aActual, const TPoint3D& aExpected, double aTolerance = 1e-6) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
  EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
  EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

struct AngularDimensions : TEntityListFixture {
  TCAD_DimStyle Style{"Test", nullptr};

  void SetUp() override {
    TEntityListFixture::SetUp();
    for (TCAD_DimStyle* s : {&Style, &Doc.Globals().Dimstyle()}) {
      s->SetDIMSCALE(1);
      s->SetDIMASZ(2.5);
      s->SetDIMTXT(2.5);
      s->SetDIMGAP(0.625);
      s->SetDIMTAD(0);
      s->SetDIMJUST(0);
      s->SetDIMATFIT(3);
      s->SetDIMCLRD(1);
      s->SetDIMCLRE(2);
    }
  }

  // First line (-1, 0)–(1, 0) (P2, P3), second line (0, 1)–(0, -1) (LineDefPoint, P4).
  TDimensionAngular_* Cross(const TPoint3D& aArcPoint) {
    return dynamic_cast<TDimensionAngular_*>(
        List->AddDimensionAngular({0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, aArcPoint));
  }
  static std::vector<const TDimPiece*> Of(const TDimLayout& L, TDimPiece::TKind aKind) {
    std::vector<const TDimPiece*> result;
    for (const TDimPiece& p : L.Pieces)
      if (p.Kind == aKind) result.push_back(&p);
    return result;
  }
};

TEST(DimensionAngles, AreBroughtIntoRangeAndRoundedInSinglePrecision) {
  struct Range {
    double In;
    float Out;
  };
  for (const Range& r :
       std::vector<Range>{{190, -170}, {-190, 170}, {540, 180}, {720, 0}, {180, 180}, {-180, -180}, {45, 45}})
    EXPECT_FLOAT_EQ(DimAngleInRange(r.In), r.Out) << r.In;
  struct Value {
    float Start, End;
    double Degrees;
  };
  // 44.5 and 45.5 are exact in single precision: ties go to the even neighbour; a negative
  // difference gains a turn.
  for (const Value& v :
       std::vector<Value>{{0, 44.5F, 44}, {0, 45.5F, 46}, {180, -90, 90}, {-90, 0, 90}, {10, 10.4F, 0}})
    EXPECT_EQ(DimAngleValue(v.Start, v.End), v.Degrees) << v.Start << " " << v.End;
}

TEST_F(AngularDimensions, MeasureTheSectorThatHoldsTheArcPoint) {
  // Directions -90, 0, 90, 180; centre at the origin.
  struct Case {
    TPoint3D ArcPoint;
    float Start, End;
    double Radius;
  };
  const std::vector<Case> cases{
      {{1, 1, 0}, 0, 90, std::sqrt(2.0)},       // 45 lies in [0, 90]
      {{-1, -1, 0}, 180, -90, std::sqrt(2.0)},  // -135 lies in none: the sector across 180
      {{-2, 1, 0}, 90, 180, std::sqrt(5.0)},
  };
  for (const Case& c : cases) {
    TDimensionAngular_* d = Cross(c.ArcPoint);
    ExpectNear(d->Center(), {0, 0, 0});
    EXPECT_NEAR(d->Radius(), c.Radius, 1e-12);
    EXPECT_FLOAT_EQ(d->StartAngle(), c.Start);
    EXPECT_FLOAT_EQ(d->EndAngle(), c.End);
    EXPECT_EQ(d->DimensionValue(), 90);
    EXPECT_NEAR(d->DimesionSpacing(), c.Radius * cPi / 2, 1e-12);
  }
  EXPECT_EQ(Cross({1, 1, 0})->GetDimensionText(Style), "90\xC2\xB0");
}

TEST_F(AngularDimensions, PutTheCentreAtTheOriginForParallelLines) {
  TDimensionAngular_* d = Cross({5, 5, 0});
  d->SetLineDefPoint({-1, 3, 0});
  d->SetP4({1, 3, 0});
  ExpectNear(d->Center(), {0, 0, 0});
  EXPECT_NEAR(d->Radius(), std::sqrt(50.0), 1e-12);
}

TEST_F(AngularDimensions, DrawFilledArrowheadsAlongTheArc) {
  TDimensionAngular_* d = Cross({10, 10, 0});
  const double R = std::sqrt(200.0), b = 2.5 / 6;
  TDimLayout L = d->Layout(Style, {4, 2});
  std::vector<const TDimPiece*> heads = Of(L, TDimPiece::dpSolid);
  ASSERT_EQ(heads.size(), 2u);
  // At the start (R, 0) the arc runs on in +y; at the end (0, R) it comes back in +x.
  ExpectNear(heads[0]->P[0], {R, 0, 0});
  ExpectNear(heads[0]->P[2], {R + b, 2.5, 0});
  ExpectNear(heads[0]->P[3], {R - b, 2.5, 0});
  ExpectNear(heads[1]->P[0], {0, R, 0});
  ExpectNear(heads[1]->P[2], {2.5, R + b, 0});
  Style.SetDIMSD1(1);
  L = d->Layout(Style, {4, 2});
  heads = Of(L, TDimPiece::dpSolid);
  ASSERT_EQ(heads.size(), 1u);
  ExpectNear(heads[0]->P[0], {0, R, 0});
  // The definition point marks the centre.
  ExpectNear(Of(L, TDimPiece::dpPoint).at(0)->P[0], {0, 0, 0});
}

TEST_F(AngularDimensions, InterruptTheArcWhereTheTextFrameLies) {
  // Radius R = 10√2, text centred on the arc at 45°, its frame running along the tangent. Its side
  // edges lie t = L/2 + 0.625 from the centre along the tangent; they meet the circle at 45° ± asin(t/R).
  // With t = R sin 20°, the arc runs 0..25° and 65..90°. (The bottom edge, 1.875 inside, spans only
  // sqrt(R² - (R - 1.875)²) = 7.04 > t either side, so it stays inside the circle.)
  TDimensionAngular_* d = Cross({10, 10, 0});
  const double R = std::sqrt(200.0), t = R * std::sin(20 * cDeg);
  const TDimLayout L = d->Layout(Style, {2 * (t - 0.625), 2});
  ExpectNear(L.TextPosition, {10, 10, 0}, 1e-9);
  const std::vector<const TDimPiece*> arcs = Of(L, TDimPiece::dpArc);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0]->StartAngle, 0, 1e-6);
  EXPECT_NEAR(arcs[0]->EndAngle, 25 * cDeg, 1e-6);
  EXPECT_NEAR(arcs[1]->StartAngle, 65 * cDeg, 1e-6);
  EXPECT_NEAR(arcs[1]->EndAngle, 90 * cDeg, 1e-6);
  EXPECT_NEAR(arcs[0]->Radius, R, 1e-12);
  EXPECT_EQ(arcs[0]->Color, 1);
}

TEST_F(AngularDimensions, RunTheArcOutByTheArrowSpaceWhenArrowsGoOutside) {
  // A small arc (R = √2, spacing √2 π/2 = 2.22) and DIMATFIT 0: arrows and text outside. Two more
  // arcs, each 5 / √2 radians (the arrow space 2 x 2.5 along the arc) before the start and after the end.
  Style.SetDIMATFIT(0);
  TDimensionAngular_* d = Cross({1, 1, 0});
  const TDimLayout L = d->Layout(Style, {4, 2});
  ASSERT_TRUE(L.Fit.ArrowsOutside);
  const std::vector<const TDimPiece*> arcs = Of(L, TDimPiece::dpArc);
  ASSERT_GE(arcs.size(), 3u);
  const double w = 5 / std::sqrt(2.0);
  const TDimPiece& before = *arcs[arcs.size() - 2];
  const TDimPiece& after = *arcs.back();
  EXPECT_NEAR(before.StartAngle, -w, 1e-6);
  EXPECT_NEAR(before.EndAngle, 0, 1e-6);
  EXPECT_NEAR(after.StartAngle, 90 * cDeg, 1e-6);
  EXPECT_NEAR(after.EndAngle, 90 * cDeg + w, 1e-6);
  // Arrowheads turned round: the base lies before the start, against the arc's run.
  ExpectNear(Of(L, TDimPiece::dpSolid).at(0)->P[2], {std::sqrt(2.0) + 2.5 / 6, -2.5, 0});
}

TEST_F(AngularDimensions, AreCopiedWithBothLinesAndTheArcPoint) {
  TDimensionAngular_* d = Cross({1, 1, 0});
  d->Render(Rci, {});
  auto* copy = dynamic_cast<TDimensionAngular_*>(List->CopyItem(*d));
  ASSERT_NE(copy, nullptr);
  ExpectNear(copy->P4(), {0, -1, 0});
  ExpectNear(copy->AcrDefPoint(), {1, 1, 0});
  EXPECT_EQ(copy->DimensionValue(), 90);
  EXPECT_EQ(copy->BlockEntities()->Count(), d->BlockEntities()->Count());
}

TEST_F(AngularDimensions, AreReadBackFromXmlAsAngularDimensions) {
  TDimensionAngular_* d = Cross({1, 1, 0});
  d->SetText("<> deg");
  d->SetTextAngle(0.25);
  d->Render(Rci, {});
  pugi::xml_document xml;
  ASSERT_TRUE(List->SaveToXML(xml, ""));
  TCAD_EntityList read(&Doc);
  ASSERT_TRUE(read.LoadFromXML(xml.child("entitylist")));
  ASSERT_EQ(read.Count(), 1);
  auto* back = dynamic_cast<TDimensionAngular_*>(read.GetItem(0));
  ASSERT_NE(back, nullptr);
  ExpectNear(back->LineDefPoint(), {0, 1, 0});
  ExpectNear(back->P2(), {-1, 0, 0});
  ExpectNear(back->P3(), {1, 0, 0});
  ExpectNear(back->P4(), {0, -1, 0});
  ExpectNear(back->AcrDefPoint(), {1, 1, 0});
  ExpectNear(back->TextMidPoint(), d->TextMidPoint());
  EXPECT_EQ(back->Text(), "<> deg");
  EXPECT_EQ(back->TextAngle(), 0.25);
  EXPECT_EQ(back->DimensionValue(), 90);
  // Its own block, laid out when the read list first asked for its extents.
  EXPECT_FALSE(back->DimensionDirty());
  EXPECT_NE(back->BlockHandle(), d->BlockHandle());
}

TEST_F(AngularDimensions, WriteTheAngleAtTheMiddleOfTheArc) {
  TDimensionAngular_* d = Cross({10, 10, 0});
  d->Render(Rci, {});
  auto* text = dynamic_cast<TMText_*>(d->BlockEntities()->GetItem(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TextStr(), "90\xC2\xB0");
  ExpectNear(d->TextMidPoint(), {10, 10, 0}, 1e-9);
  // Along the tangent, reading from left to right: (1, -1) is -45°, i.e. 315.
  EXPECT_NEAR(text->Angle(), 315, 1e-9);
}

}  // namespace
