// Single-line texts, attributes and multi-line texts drawn through the recording back end: the call
// stream is walked with its matrix stack, so each glyph's pen position and every ink vertex land in
// drawing coordinates. Expected numbers come from the Liberation Sans file read directly with
// FreeType (cad_font_file_metrics.h), not through the glyph cache.
#include "cad/cad_entity_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_mtext.h"
#include "cad/cad_glyph_outline.h"
#include "cad/scene_recorder.h"
#include "cad/tests/cad_font_file_metrics.h"

using namespace cad;
using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// Font-unit numbers of Liberation Sans Regular, read independently of the glyph cache.
struct TSans {
  TFontFileMetrics H = ReadFontFile(FontFileFor("Arial", 0), U'H');
  TFontFileMetrics g = ReadFontFile(FontFileFor("Arial", 0), U'g');
  double Em(double aUnits) const { return aUnits / H.UnitsPerEm; }
  double AscentH() const { return Em(H.BearingY); }
  double DescentG() const { return Em(g.BearingY - g.Height); }  // negative
  double AdvanceH() const { return Em(H.Advance); }
  double AdvanceG() const { return Em(g.Advance); }
};

// What a call stream does in drawing coordinates: the pen (origin) at every glyph list called,
// the ink box and whether every number was finite.
struct TWalk {
  std::vector<TPoint3D> Pens;
  double MinX = 1e300, MaxX = -1e300, MinY = 1e300, MaxY = -1e300;
  bool Finite = true;
  int Vertices = 0;
};

std::vector<double> NumbersAfter(const std::string& aCall, std::size_t aSkip) {
  std::vector<double> numbers;
  std::istringstream in(aCall.substr(aSkip));
  std::string word;
  while (in >> word) {
    double v = 0;
    std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.find("inf") != std::string::npos || word.find("nan") != std::string::npos) v = NAN;
    numbers.push_back(v);
  }
  return numbers;
}

TWalk Walk(const std::vector<std::string>& aCalls) {
  TWalk w;
  std::vector<Matrix> stack{foundation::IdentityMatrix};
  for (const std::string& call : aCalls) {
    if (call == "PushMatrix") stack.push_back(stack.back());
    if (call == "PopMatrix" && stack.size() > 1) stack.pop_back();
    if (call.rfind("MultMatrix", 0) == 0) {
      Matrix m;
      const std::vector<double> v = NumbersAfter(call, 10);
      for (std::size_t i = 0; i < 16 && i < v.size(); ++i) {
        m.val[i] = v[i];
        w.Finite = w.Finite && std::isfinite(v[i]);
      }
      stack.back() = m.MatrixMultiply(stack.back());  // row vectors: the new matrix applies first
    }
    if (call.rfind("CallList", 0) == 0) w.Pens.push_back(foundation::TransformPoint({0, 0, 0}, stack.back()));
    if (call.rfind("Vertex", 0) == 0) {
      const std::vector<double> v = NumbersAfter(call, 6);
      const TPoint3D p = foundation::TransformPoint({v[0], v[1], v[2]}, stack.back());
      w.Finite = w.Finite && std::isfinite(p.x) && std::isfinite(p.y);
      w.MinX = std::min(w.MinX, p.x), w.MaxX = std::max(w.MaxX, p.x);
      w.MinY = std::min(w.MinY, p.y), w.MaxY = std::max(w.MaxY, p.y);
      ++w.Vertices;
    }
  }
  return w;
}

struct TextEntities : ::testing::Test {
  TCAD_Document Doc;
  std::unique_ptr<TCAD_EntityList> List;
  TGLRecordingRenderer Rec;
  TRenderContextInfo Rci;
  TSans Sans;

  void SetUp() override {
    Doc.New(true);
    List = std::make_unique<TCAD_EntityList>(&Doc);
    Rci.Renderer = &Rec;
  }
  void TearDown() override {
    List.reset();
    Doc.FontManager()->ReleaseContext(Rec);
  }
  TText_* Text(const std::string& aText, double aHeight, int aHor, int aVert, double aAngle = 0,
               double aXScale = 0, TPoint3D aP1 = {100, 50, 0}) {
    return static_cast<TText_*>(List->AddText(1, 1, 0, {0, 0, 1}, 0, aAngle, aP1, aP1, aText, "STANDARD",
                                              aHeight, aXScale, 0, 0, aHor, aVert));
  }
  TMText_* MText(const std::string& aText, double aHeight, int aAttachment, double aFactor = 1,
                 TPoint3D aP1 = {100, 50, 0}, TPoint3D aAlign = {100, 50, 0}) {
    return static_cast<TMText_*>(List->AddMText(1, 1, 0, {0, 0, 1}, 0, 0, aP1, aAlign, aText, "STANDARD",
                                                aHeight, 0, 0, 0, aFactor, 0, aAttachment, 0, 0));
  }
  TWalk Draw(TCAD_Entity& aEntity) {
    Rec.ClearCalls();
    aEntity.Render(Rci, {});
    return Walk(Rec.Calls());
  }
};

}  // namespace

TEST_F(TextEntities, PlaceTheFirstGlyphByAlignmentHeightScaleAndAngle) {
  // "Hg" of height 10: the height scales the ascent a of "H" to 10, so s = 10 / a; the width is
  // w = advance(H) + advance(g) in em. Pen start before the OCS move to P1 = (100, 50):
  // centre -w/2 s, right -w s; top -a s = -10, centre (|d|/2 - a/2) s, bottom |d| s.
  const double a = Sans.AscentH(), d = Sans.DescentG(), w = Sans.AdvanceH() + Sans.AdvanceG(), s = 10 / a;
  struct TCase {
    int Hor, Vert;
    double Angle, XScale;
    double X, Y;  // expected pen start relative to P1
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, -w / 2 * s, 0},
      {2, 0, 0, 0, -w * s, 0},
      {0, 3, 0, 0, 0, -10},
      {0, 2, 0, 0, 0, (std::fabs(d) / 2 - a / 2) * s},
      {0, 1, 0, 0, 0, std::fabs(d) * s},
      {2, 3, 90, 0, 10, -w * s},    // turned 90°: (x, y) becomes (-y, x)
      {2, 0, 0, 2, -2 * w * s, 0},  // width factor 2 doubles the move
      {2, 0, 0, -1, w * s, 0},      // a negative factor mirrors
      {3, 0, 0, 0, 0, 0},           // aligned, middle and fit draw like left
      {4, 0, 0, 0, 0, 0},
      {5, 0, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TText_* text = Text("Hg", 10, c.Hor, c.Vert, c.Angle, c.XScale);
    const TWalk walk = Draw(*text);
    ASSERT_EQ(walk.Pens.size(), 2u) << c.Hor << " " << c.Vert;
    EXPECT_NEAR(walk.Pens[0].x - 100, c.X, 1e-4) << c.Hor << " " << c.Vert << " " << c.Angle;
    EXPECT_NEAR(walk.Pens[0].y - 50, c.Y, 1e-4) << c.Hor << " " << c.Vert << " " << c.Angle;
  }
}

TEST_F(TextEntities, HeightScalesTheInkOfACapitalToTheTextHeight) {
  // Left on the baseline: "H" stands on y = 0 and its top is the height itself.
  const TWalk walk = Draw(*Text("H", 10, 0, 0));
  EXPECT_NEAR(walk.MinY, 50, 1e-3);
  EXPECT_NEAR(walk.MaxY, 60, 1e-3);
  // Height 0 leaves the glyphs in em units: the ink is a, not 10, high.
  const TWalk own = Draw(*Text("H", 0, 0, 0));
  EXPECT_NEAR(own.MaxY - own.MinY, Sans.AscentH(), 1e-3);
}

TEST_F(TextEntities, ATextOfBlanksDrawsWithoutDividingByItsZeroAscent) {
  for (int vert : {0, 2, 3}) {
    TText_* text = Text("   ", 5, 1, vert);
    const TWalk walk = Draw(*text);
    EXPECT_TRUE(walk.Finite) << vert;
    EXPECT_FLOAT_EQ(text->MeasureText().Ascent, 0.0f);
  }
}

TEST_F(TextEntities, KeepTheirFontEntryFromRenderToRenderAndGiveItBackWhenTheyGo) {
  TText_* text = Text("Hg", 10, 0, 0);
  Draw(*text);
  const int compiled = Rec.CompileCount();
  Doc.FontManager()->Clear();  // as the document does before each frame
  Draw(*text);
  EXPECT_EQ(Rec.CompileCount(), compiled);
  EXPECT_EQ(Doc.FontManager()->EntryCount(), 1);
  List->Clear();
  EXPECT_EQ(Doc.FontManager()->EntryCount(), 0);
}

TEST_F(TextEntities, NeverTouchedNorSnappedWhileTheirExtentsAreTheInsertionPoint) {
  TText_* text = Text("Hg", 10, 0, 0);
  Draw(*text);
  TPoint3D eMax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, eMin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  ASSERT_TRUE(text->Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax, (TPoint3D{100, 50, 0}));
  EXPECT_EQ(eMin, (TPoint3D{100, 50, 0}));
  TFangContextInfo context;
  context.map_fn = [](const TPoint3D& p, const Matrix*) {
    return TPoint{int(std::lround(p.x)), int(std::lround(p.y))};
  };
  TPoint r1{0, 0}, r2{1000, 1000};
  EXPECT_FALSE(text->IsTouchRect3D(context, r1, r2));
  EXPECT_TRUE(text->IsInsideRect3D(context, r1, r2));
  TPoint r3{0, 0}, r4{100, 1000};  // the insertion point on the border is not inside
  EXPECT_FALSE(text->IsInsideRect3D(context, r3, r4));
}

TEST_F(TextEntities, KeepAShortAlignmentPointOnlyFromTheConstructor) {
  TText_* text = static_cast<TText_*>(
      List->AddText(1, 1, 0, {0, 0, 1}, 0, 0, {3, 4, 0}, {0, 0, 1e-11}, "H", "", 1, 0, 0, 0, 0, 0));
  EXPECT_EQ(text->Align_pt(), (TPoint3D{3, 4, 0}));
  text->SetAlign_pt({0, 0, 0});
  EXPECT_EQ(text->Align_pt(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(text->SortOrder(), 40);
  EXPECT_EQ(List->AddText(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "", "", 1, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(TextEntities, AttributesTakeTheirAngleInRadiansAndTheirVerticalAlignmentFromFlag74) {
  auto* attrib =
      static_cast<TAttrib_*>(List->AddAttrib(1, 1, 0, {0, 0, 1}, 0, std::numbers::pi / 2, {0, 0, 0},
                                             {0, 0, 0}, "H", "TAG", "", 10, 0, 0, 1, 0, 0, 2, 3));
  EXPECT_NEAR(attrib->Angle(), 90, 1e-12);
  EXPECT_EQ(attrib->Flag73(), 3);
  // Top-aligned and turned: the pen starts 10 down the turned y axis, that is at (+10, 0).
  const TWalk walk = Draw(*attrib);
  ASSERT_FALSE(walk.Pens.empty());
  EXPECT_NEAR(walk.Pens[0].x, 10, 1e-4);
  EXPECT_NEAR(walk.Pens[0].y, 0, 1e-4);
  TFangContextInfo context;
  EXPECT_FALSE(attrib->Is_Point_Inside_Object3D({0, 0}, context));
  TPoint3D eMax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, eMin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  EXPECT_FALSE(attrib->Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(attrib->TKFlag() & 0x100, 0x100);
  EXPECT_EQ(attrib->SortOrder(), 3);
}

TEST_F(TextEntities, AnAttributeDefinitionCopiesItsPromptThroughTheSetter) {
  auto* a = static_cast<TAttdef_*>(
      List->AddAttdef(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "H", "TAG", "Prompt A", "", 1, 0, 0, 0, 0, 0, 0, 0));
  auto* b = static_cast<TAttdef_*>(
      List->AddAttdef(1, 1, 0, {0, 0, 1}, 0, 0, {}, {}, "H", "TAG", "Prompt B", "", 1, 0, 0, 0, 0, 0, 0, 0));
  int changes = 0;
  b->OnDataChange = [&](TCAD_Entity*) { ++changes; };
  // The base fields raise what they raise; the prompt adds one change exactly when it differs.
  b->Assign(*b);
  const int sameChanges = changes;
  changes = 0;
  b->Assign(*a);
  EXPECT_EQ(b->PromptStr(), "Prompt A");
  EXPECT_EQ(changes, sameChanges + 1);
  EXPECT_EQ(b->SortOrder(), 2);
}

// --- multi-line texts ---------------------------------------------------------------------------

TEST_F(TextEntities, AttachmentPointsMapToAlignments) {
  using H = TGLTextHorzAdjust;
  using V = TGLTextVertAdjust;
  const struct {
    int Flag71;
    H Horz;
    V Vert;
  } cases[] = {{0, H::haLeft, V::vaBaseLine}, {1, H::haLeft, V::vaTop},      {2, H::haCenter, V::vaTop},
               {3, H::haRight, V::vaTop},     {4, H::haLeft, V::vaCenter},   {5, H::haCenter, V::vaCenter},
               {6, H::haRight, V::vaCenter},  {7, H::haLeft, V::vaBottom},   {8, H::haCenter, V::vaBottom},
               {9, H::haRight, V::vaBottom},  {10, H::haLeft, V::vaBaseLine}};
  for (const auto& c : cases) {
    const TGLTextAdjust adjust = MText("H", 10, c.Flag71)->Attachment();
    EXPECT_EQ(adjust.Horz(), c.Horz) << c.Flag71;
    EXPECT_EQ(adjust.Vert(), c.Vert) << c.Flag71;
  }
}

TEST_F(TextEntities, LinesArePitchedByFiveThirdsOfTheFirstAscentTimesTheFactor) {
  // Three lines of run height 10 (em scaled to 10): A = 10 a(H). Line k starts at
  // y = 50 - A - k * 5/3 A * factor; the block is A + 2 * 5/3 A + |descent of "g"| high whatever the
  // factor, and as wide as "Hg".
  const double A = 10 * Sans.AscentH();
  for (double factor : {1.0, 2.0}) {
    TMText_* text = MText("H\\PH\\PHg", 10, 1, factor);
    const TWalk walk = Draw(*text);
    ASSERT_EQ(walk.Pens.size(), 4u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(walk.Pens[static_cast<std::size_t>(k)].x, 100, 1e-4) << k;
      EXPECT_NEAR(walk.Pens[static_cast<std::size_t>(k)].y, 50 - A - k * 5.0 / 3.0 * A * factor, 1e-4) << k;
    }
    EXPECT_NEAR(text->BlackBox().y, A + 2 * 5.0 / 3.0 * A + std::fabs(10 * Sans.DescentG()), 1e-4);
    EXPECT_NEAR(text->BlackBox().x, 10 * (Sans.AdvanceH() + Sans.AdvanceG()), 1e-4);
  }
}

TEST_F(TextEntities, AttachmentsMoveTheBlockAndNarrowLines) {
  // "Hg" over "H": W = 10 (adv H + adv g), the second line 10 adv H wide; block height
  // B = A + 5/3 A + |d(g)|... of the last line "H", which has no descent: B = A + 5/3 A.
  const double A = 10 * Sans.AscentH(), W = 10 * (Sans.AdvanceH() + Sans.AdvanceG()),
               w1 = 10 * Sans.AdvanceH();
  const double B = A + 5.0 / 3.0 * A;
  const struct {
    int Flag71;
    double X0, Y0;  // first line's pen start relative to P1
    double X1;      // second line's
  } cases[] = {
      {1, 0, -A, 0},
      {0, 0, -A, 0},
      {3, -W, -A, -W + (W - w1)},
      {5, -W / 2, B / 2 - A, -W / 2 + (W - w1) / 2},
      {7, 0, B - A, 0},
  };
  for (const auto& c : cases) {
    const TWalk walk = Draw(*MText("Hg\\PH", 10, c.Flag71));
    ASSERT_EQ(walk.Pens.size(), 3u);
    EXPECT_NEAR(walk.Pens[0].x - 100, c.X0, 1e-4) << c.Flag71;
    EXPECT_NEAR(walk.Pens[0].y - 50, c.Y0, 1e-4) << c.Flag71;
    EXPECT_NEAR(walk.Pens[2].x - 100, c.X1, 1e-4) << c.Flag71;
  }
}

TEST_F(TextEntities, AMultiLineTextKeepsItsRunFontsFromRenderToRender) {
  TMText_* text = MText("\\fArial|b0|i0|c0|p34;Hg\\PH", 10, 1);
  Draw(*text);
  const int compiled = Rec.CompileCount();
  ASSERT_GT(compiled, 0);
  for (int frame = 0; frame < 3; ++frame) {
    Doc.FontManager()->Clear();  // the document's start of a frame
    Draw(*text);
  }
  EXPECT_EQ(Rec.CompileCount(), compiled);
  EXPECT_EQ(Doc.FontManager()->EntryCount(), 1);
  // Turning it to the camera keeps the runs and their entries too.
  text->SetP1({10, 10, 0});
  text->SetAngle(30);
  Draw(*text);
  EXPECT_EQ(Rec.CompileCount(), compiled);
}

TEST_F(TextEntities, AnAlignmentPointAwayFromTheInsertionPointGivesTheAngle) {
  EXPECT_NEAR(MText("H", 10, 1, 1, {0, 0, 0}, {0, 1, 0})->Angle(), 90, 1e-12);
  auto* kept = static_cast<TMText_*>(
      List->AddMText(1, 1, 0, {0, 0, 1}, 0, 25, {5, 5, 0}, {5, 5, 0}, "H", "", 10, 0, 0, 0, 1, 0, 1, 0, 0));
  EXPECT_EQ(kept->Angle(), 25);
  EXPECT_EQ(kept->SortOrder(), 41);
}

TEST_F(TextEntities, AMultiLineTextsOutlineIsItsBoxInWorldCoordinates) {
  // "H" attached top left at (100, 50): the box runs from x = 100 to 100 + 10 adv(H) and from
  // y = 50 - 10 a(H) to 50.
  TMText_* text = MText("H", 10, 1);
  text->ForceRebuildExtents();
  ASSERT_EQ(text->ExtentPoints.size(), 4u);
  const double right = 100 + 10 * Sans.AdvanceH(), bottom = 50 - 10 * Sans.AscentH();
  const TPoint3D expected[] = {{100, 50, 0}, {100, bottom, 0}, {right, bottom, 0}, {right, 50, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(text->ExtentPoints[static_cast<std::size_t>(i)].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(text->ExtentPoints[static_cast<std::size_t>(i)].y, expected[i].y, 1e-3) << i;
  }
  TFangContextInfo context;
  context.map_fn = [](const TPoint3D& p, const Matrix*) {
    return TPoint{int(std::lround(p.x)), int(std::lround(p.y))};
  };
  TPoint around1{90, 30}, around2{120, 60};
  EXPECT_TRUE(text->IsInsideRect3D(context, around1, around2));
  EXPECT_TRUE(text->IsTouchRect3D(context, around1, around2));
  TPoint half1{90, 30}, half2{104, 60};
  EXPECT_FALSE(text->IsInsideRect3D(context, half1, half2));
  EXPECT_TRUE(text->IsTouchRect3D(context, half1, half2));
  TPoint away1{0, 0}, away2{10, 10};
  EXPECT_FALSE(text->IsTouchRect3D(context, away1, away2));
  // Without lines there is no outline, and a text without outline counts as inside.
  TMText_* empty = MText("", 10, 1);
  EXPECT_TRUE(empty->IsInsideRect3D(context, away1, away2));
}

TEST_F(TextEntities, ATurnedMultiLineTextsOutlineTurnsTheWayItsInkDoes) {
  // "H" attached top left at (100, 50) and turned by 90 degrees counter-clockwise: the unturned box
  // x 0..w, y -a..0 (w = 10 adv(H), a = 10 a(H)) becomes x -0..a, y 0..w, so the outline spans
  // x 100..100 + a and y 50..50 + w, and the drawn ink lies inside it.
  TMText_* text = MText("H", 10, 1);
  text->SetAngle(90);
  const TWalk ink = Draw(*text);
  text->ForceRebuildExtents();
  ASSERT_EQ(text->ExtentPoints.size(), 4u);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const TPoint3D& p : text->ExtentPoints) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const double w = 10 * Sans.AdvanceH(), a = 10 * Sans.AscentH();
  EXPECT_NEAR(minX, 100, 1e-3);
  EXPECT_NEAR(maxX, 100 + a, 1e-3);
  EXPECT_NEAR(minY, 50, 1e-3);
  EXPECT_NEAR(maxY, 50 + w, 1e-3);
  ASSERT_GT(ink.Vertices, 0);
  EXPECT_GE(ink.MinX, minX - 1e-3);
  EXPECT_LE(ink.MaxX, maxX + 1e-3);
  EXPECT_GE(ink.MinY, minY - 1e-3);
  EXPECT_LE(ink.MaxY, maxY + 1e-3);
}

TEST_F(TextEntities, AMultiLineTextHoldsThePointsInsideItsProjectedBoxAndOnItsEdges) {
  // The box of "H" attached top left at (100, 50): x 100..100 + 10 adv(H), y 50 - 10 a(H)..50; the
  // screen is the drawing rounded to whole pixels, so the box's own corners and edges count.
  TMText_* text = MText("H", 10, 1);
  text->ForceRebuildExtents();
  TFangContextInfo context;
  context.map_fn = [](const TPoint3D& p, const Matrix*) {
    return TPoint{int(std::lround(p.x)), int(std::lround(p.y))};
  };
  const int right = int(std::lround(100 + 10 * Sans.AdvanceH()));
  const int bottom = int(std::lround(50 - 10 * Sans.AscentH()));
  EXPECT_TRUE(text->Is_Point_Inside_Object3D({101, 49}, context));
  EXPECT_TRUE(text->Is_Point_Inside_Object3D({100, (50 + bottom) / 2}, context));  // left edge
  EXPECT_TRUE(text->Is_Point_Inside_Object3D({right, bottom}, context));           // a corner
  EXPECT_FALSE(text->Is_Point_Inside_Object3D({99, 49}, context));
  EXPECT_FALSE(text->Is_Point_Inside_Object3D({right + 1, 49}, context));
  EXPECT_FALSE(text->Is_Point_Inside_Object3D({101, 51}, context));
  EXPECT_FALSE(text->Is_Point_Inside_Object3D({101, bottom - 1}, context));
}

TEST_F(TextEntities, MovingAMultiLineTextMovesItsInsertionPointOnly) {
  TMText_* text = MText("H", 10, 1, 1, {1, 2, 3}, {1, 2, 3});
  TPoint3D d{10, 20, 30};
  text->Move_(d);
  EXPECT_EQ(text->P1(), (TPoint3D{11, 22, 33}));
  EXPECT_EQ(text->Align_pt(), (TPoint3D{1, 2, 3}));
}

namespace {

TEST(DraggingAConstruction, HidesItsTextsFromTheSecondEntityOn) {
  TCAD_Document doc;
  InstallEntityListFactory(doc);
  doc.New(true);
  TUniversalCADObject& construction = *doc.CurrentConstruction();
  auto& list = static_cast<TCAD_EntityList&>(*construction.Entities());
  TCAD_Entity* first =
      list.AddText(1, 1, 0, {0, 0, 1}, 0, 0, {0, 0, 0}, {0, 0, 0}, "A", "", 1, 1, 0, 0, 0, 0);
  TCAD_Entity* line = list.AddLine(1, 1, 0, {0, 0, 1}, 0, {0, 0, 0}, {1, 0, 0});
  TCAD_Entity* text = list.AddText(1, 1, 0, {0, 0, 1}, 0, 0, {0, 0, 0}, {0, 0, 0}, "B", "", 1, 1, 0, 0, 0, 0);
  TCAD_Entity* mtext =
      list.AddMText(1, 1, 0, {0, 0, 1}, 0, 0, {0, 0, 0}, {0, 0, 0}, "C", "", 1, 1, 0, 0, 0, 0, 1, 0, 0);
  ASSERT_TRUE(first && line && text && mtext);
  // The snap tool starts the drag of its first selected construction.
  doc.Fang().SelectedConstr.NewItem(construction.ID());
  doc.Fang().StartMoving();
  EXPECT_EQ(doc.MoveStatus(), TMove_Status::msMoving);
  EXPECT_TRUE(first->Visibility());
  EXPECT_TRUE(line->Visibility());
  EXPECT_FALSE(text->Visibility());
  EXPECT_FALSE(mtext->Visibility());
}

}  // namespace
