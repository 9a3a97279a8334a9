// The anchor picture built without any display: inventories of the sample projects' pictures (what
// each construction holds, counted by hand from the position), the rules of the borders and load
// points, the dimension chains, the broken edges, the hints and what a click does.
#include "picture/grafik.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cad/cad_entity.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_mtext.h"
#include "cad/cad_entity_text.h"
#include "cad/cad_view.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/position_units.h"
#include "foundation/vertex_list.h"
#include "test_support/unit_state_guard.h"

namespace picture {
namespace {

namespace ek = cad::ek;
using cad::TUniversalCADObject;
using foundation::TPoint3D;

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

// Text ids come back as "T<id>", so a hint shows which text it asked for.
std::string TestTexts(std::int32_t aId) {
  return "T" + std::to_string(aId);
}

const TUniversalCADObject* Find(cad::TCAD_Document& aDoc, const std::string& aName) {
  return aDoc.Floors()->SearchObjectByName(aName, false, false);
}

cad::TCAD_EntityList* EntitiesOf(const TUniversalCADObject* aObject) {
  return aObject == nullptr ? nullptr : dynamic_cast<cad::TCAD_EntityList*>(aObject->Entities());
}

// The entity kinds of one construction with their counts.
std::map<std::uint8_t, int> KindsOf(cad::TCAD_Document& aDoc, const std::string& aName) {
  std::map<std::uint8_t, int> kinds;
  cad::TCAD_EntityList* list = EntitiesOf(Find(aDoc, aName));
  for (int i = 0; list != nullptr && i < list->Count(); ++i) ++kinds[list->GetItem(i)->EntityKind()];
  return kinds;
}

// The constructions of a group, in order, but the empty "Standard" construction every new group
// starts with (a group's own, holding nothing of the picture).
std::vector<std::string> ConstructionsOf(cad::TCAD_Document& aDoc, const std::string& aGroup) {
  std::vector<std::string> names;
  const TUniversalCADObject* group = Find(aDoc, aGroup);
  for (int i = 0; group != nullptr && group->ChildList() != nullptr && i < group->ChildList()->Count(); ++i) {
    const TUniversalCADObject* construction = group->ChildList()->Get(i);
    const cad::TCAD_EntityList* list = EntitiesOf(construction);
    if (construction->Name() == "Standard" && (list == nullptr || list->Count() == 0)) continue;
    names.push_back(construction->Name());
  }
  return names;
}

std::vector<std::string> GroupsOf(cad::TCAD_Document& aDoc) {
  std::vector<std::string> names;
  const TUniversalCADObject* floor = aDoc.CurrentFloor();
  for (int i = 0; floor->ChildList() != nullptr && i < floor->ChildList()->Count(); ++i)
    names.push_back(floor->ChildList()->Get(i)->Name());
  return names;
}

const cad::TText_* FirstText(cad::TCAD_Document& aDoc, const std::string& aName) {
  cad::TCAD_EntityList* list = EntitiesOf(Find(aDoc, aName));
  for (int i = 0; list != nullptr && i < list->Count(); ++i)
    if (const auto* text = dynamic_cast<const cad::TText_*>(list->GetItem(i))) return text;
  return nullptr;
}

// The text after the font codes "\f...;".
std::string PlainText(const cad::TText_* aText) {
  if (aText == nullptr) return "<none>";
  const std::string& s = aText->TextStr();
  const auto semicolon = s.find(';');
  return semicolon == std::string::npos ? s : s.substr(semicolon + 1);
}

int VertexCount(cad::TCAD_Document& aDoc, const std::string& aName) {
  cad::TCAD_EntityList* list = EntitiesOf(Find(aDoc, aName));
  if (list == nullptr || list->Count() == 0) return -1;
  const auto* polyline = dynamic_cast<const cad::TLWPolyline_*>(list->GetItem(0));
  return polyline == nullptr ? -1 : polyline->VertexList().Count();
}

class TGrafikTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  TPictureDocument FDocument{800, 600};
  TGrafik FGrafik{FDocument.Document(), TestTexts};
  core::TAnchorProject FProject;

  cad::TCAD_Document& Doc() { return FDocument.Document(); }

  core::TAnchorPosition& LoadSample(const char* aFile, int aPosition) {
    EXPECT_EQ(FProject.LoadFromFile(cProjects / aFile), core::TLoadProjectStatus::lpSuccess)
        << FProject.LastLoadError();
    core::TAnchorPosition* position = FProject.Positions().Items(static_cast<std::size_t>(aPosition));
    position->SetUnitSystem(position->FUnitSystem, false);
    FProject.SetCurrentPosition(position);
    return *position;
  }
};

using TKinds = std::map<std::uint8_t, int>;

// mechanical_edge.json, position 1: four anchors at y, z = +-3 in (+-76.2 mm), plate 10 x 10 x 3/8 in
// shown, concrete 12 in thick with only the left edge, 4 in from the outer anchors; spacings
// s_y1 = s_z1 = 6 in, s_y2 = s_z2 = 0; group and load point at the plate centre; N_u = 6000 lbf,
// the other loads 0 (still drawn, pointing the positive way). Counted by hand:
//   anchors: per anchor a circle (the anchor), a closed polyline (the nut) and its number;
//   a planar chain: its text, and in the companion the line with 3 marks at each end (7 lines); the
//   thickness chain is vertical (z -304.8 .. 0): a six-armed star at each end (1 + 12 = 13 lines);
//   chains: plate width and length, thickness, left edge, s_y1, s_z1 (no s_y2, s_z2, no other edge);
//   loads: all six (no shear rule given; da4_0 takes M_ux; the plate takes M_uy and M_uz), a label each
//   and an arrow each, straight for N, V_uy, V_uz and round for the moments;
//   concrete: one polyline per side, cover and ground; plate: the body and its outline;
//   centre marks: plate cross 2 lines, group cross 2 lines and a circle, the normal force's line and
//   its load cross 3 lines.
TEST_F(TGrafikTest, BuildsTheFourAnchorSampleAsCountedByHand) {
  FGrafik.Aktualisize(LoadSample("mechanical_edge.json", 0));
  EXPECT_EQ(GroupsOf(Doc()), (std::vector<std::string>{"gLight", "gAnchors", "gMassketten", "gLoads",
                                                       "gConcrete", "gAnchorPlate", "gMittelpunkte"}));
  EXPECT_EQ(KindsOf(Doc(), "cLight"), (TKinds{{ek::Light, 1}}));
  EXPECT_EQ(ConstructionsOf(Doc(), "gAnchors"),
            (std::vector<std::string>{"cAnchor 1", "cAnchor 2", "cAnchor 3", "cAnchor 4"}));
  for (const char* anchor : {"cAnchor 1", "cAnchor 2", "cAnchor 3", "cAnchor 4"})
    EXPECT_EQ(KindsOf(Doc(), anchor), (TKinds{{ek::Circle, 1}, {ek::LWPolyline, 1}, {ek::MText, 1}}))
        << anchor;
  EXPECT_EQ(PlainText(FirstText(Doc(), "cAnchor 3")), "3");

  EXPECT_EQ(ConstructionsOf(Doc(), "gMassketten"),
            (std::vector<std::string>{"cAnchorPlateWidth", "cAnchorPlateWidth_", "cAnchorPlateLength",
                                      "cAnchorPlateLength_", "cMKConcreteThickness", "cMKConcreteThickness_",
                                      "cMKEdgeLeft", "cMKEdgeLeft_", "cAchsabstandSy1", "cAchsabstandSy1_",
                                      "cAchsabstandSz1", "cAchsabstandSz1_"}));
  struct TChain {
    const char* Name;
    std::int32_t Id;
    const char* Label;  // the value in inches, "%.4g"
    int Lines;
  };
  for (const TChain& c :
       {TChain{"cAnchorPlateWidth", 2011, "10", 7}, TChain{"cAnchorPlateLength", 2012, "10", 7},
        TChain{"cMKConcreteThickness", 2001, "12", 13}, TChain{"cMKEdgeLeft", 2003, "4", 7},
        TChain{"cAchsabstandSy1", 2018, "6", 7}, TChain{"cAchsabstandSz1", 2020, "6", 7}}) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(Find(Doc(), c.Name), nullptr);
    EXPECT_EQ(Find(Doc(), c.Name)->SortOrder(), c.Id);
    EXPECT_TRUE(Find(Doc(), c.Name)->ShellFang());
    EXPECT_EQ(KindsOf(Doc(), c.Name), (TKinds{{ek::MText, 1}}));
    EXPECT_EQ(PlainText(FirstText(Doc(), c.Name)), c.Label);
    EXPECT_EQ(KindsOf(Doc(), std::string(c.Name) + "_"), (TKinds{{ek::Line, c.Lines}}));
    EXPECT_FALSE(Find(Doc(), std::string(c.Name) + "_")->ShellFang());
  }

  struct TLoad {
    const char* Label;
    std::int32_t Id;
    const char* Arrow;
    std::uint8_t ArrowKind;
  };
  for (const TLoad& l :
       {TLoad{"cTensile", 3002, "cTensileArrow", ek::Arrow},
        TLoad{"cShearY", 3003, "cShearYArrow", ek::Arrow}, TLoad{"cShearZ", 3004, "cShearZArrow", ek::Arrow},
        TLoad{"cBendingMomentX", 3005, "cBendingMomentXArrow", ek::RoundArrow},
        TLoad{"cBendingMomentY", 3006, "cBendingMomentYArrow", ek::RoundArrow},
        TLoad{"cBendingMomentZ", 3007, "cBendingMomentZArrow", ek::RoundArrow}}) {
    SCOPED_TRACE(l.Label);
    ASSERT_NE(Find(Doc(), l.Label), nullptr);
    EXPECT_EQ(Find(Doc(), l.Label)->SortOrder(), l.Id);
    EXPECT_EQ(KindsOf(Doc(), l.Label), (TKinds{{ek::MText, 1}}));
    EXPECT_EQ(KindsOf(Doc(), l.Arrow), (TKinds{{l.ArrowKind, 1}}));
    EXPECT_EQ(Find(Doc(), l.Arrow)->SortOrder(), -1);
  }
  EXPECT_EQ(PlainText(FirstText(Doc(), "cTensile")).rfind("Nu = 6", 0), 0u)
      << PlainText(FirstText(Doc(), "cTensile"));

  EXPECT_EQ(ConstructionsOf(Doc(), "gConcrete"),
            (std::vector<std::string>{"cConcreteLeft", "cConcreteRight", "cConcreteBottom", "cConcreteTop",
                                      "cConcreteCover", "cConcreteGround"}));
  // The left side is the edge: A, C, A; the others are broken lines of 20 points; the cover and the
  // ground run through all of them: 3 + 3 * 20.
  EXPECT_EQ(VertexCount(Doc(), "cConcreteLeft"), 3);
  EXPECT_EQ(VertexCount(Doc(), "cConcreteRight"), 20);
  EXPECT_EQ(VertexCount(Doc(), "cConcreteCover"), 63);
  EXPECT_EQ(VertexCount(Doc(), "cConcreteGround"), 63);
  EXPECT_EQ(KindsOf(Doc(), "cAnchorPlate"), (TKinds{{ek::LWPolyline, 2}}));
  EXPECT_EQ(KindsOf(Doc(), "cCenterAnchorPlate"), (TKinds{{ek::Line, 2}}));
  EXPECT_EQ(KindsOf(Doc(), "cCenterAnchorGroup"), (TKinds{{ek::Line, 2}, {ek::Circle, 1}}));
  EXPECT_EQ(KindsOf(Doc(), "cCenterLastN"), (TKinds{{ek::Line, 3}}));
}

// adhesive_sustained.json: one anchor at the centre, no edge, no spacing, plate 10 in shown,
// N_u = 1000 lbf. Counted by hand: one anchor; chains for the plate (2) and the thickness only; five
// loads (da1_0 takes no M_ux); four broken sides of 20 points each.
TEST_F(TGrafikTest, BuildsTheSingleAnchorSampleAsCountedByHand) {
  FGrafik.Aktualisize(LoadSample("adhesive_sustained.json", 0));
  EXPECT_EQ(ConstructionsOf(Doc(), "gAnchors"), (std::vector<std::string>{"cAnchor 1"}));
  EXPECT_EQ(
      ConstructionsOf(Doc(), "gMassketten"),
      (std::vector<std::string>{"cAnchorPlateWidth", "cAnchorPlateWidth_", "cAnchorPlateLength",
                                "cAnchorPlateLength_", "cMKConcreteThickness", "cMKConcreteThickness_"}));
  EXPECT_EQ(ConstructionsOf(Doc(), "gLoads"),
            (std::vector<std::string>{"cTensile", "cTensileArrow", "cShearY", "cShearYArrow", "cShearZ",
                                      "cShearZArrow", "cBendingMomentY", "cBendingMomentYArrow",
                                      "cBendingMomentZ", "cBendingMomentZArrow"}));
  for (const char* side : {"cConcreteLeft", "cConcreteRight", "cConcreteBottom", "cConcreteTop"})
    EXPECT_EQ(VertexCount(Doc(), side), 20) << side;
  EXPECT_EQ(VertexCount(Doc(), "cConcreteCover"), 80);
}

// Borders of mechanical_edge.json (W = L = 254 mm, outer anchors at +-76.2 mm, left edge 101.6 mm):
//   xL = -min(101.6 + 76.2, 127 + 300) = -177.8;  xR = min(76.2 + 2000, 427) = 427;
//   yB = -min(2000 + 76.2, 427) = -427;  yT = 427.
// Heights (t = 9.525 mm): t* = 9.525, zA = 9.525, zT = 10.025, zC = 14.525, e = 9.525; h* = 304.8.
TEST_F(TGrafikTest, DerivesBordersAndHeightsFromThePosition) {
  const TGrafikMeasures m = MeasuresOf(LoadSample("mechanical_edge.json", 0));
  EXPECT_NEAR(m.xL, -177.8, 1e-9);
  EXPECT_NEAR(m.xR, 427, 1e-9);
  EXPECT_NEAR(m.yB, -427, 1e-9);
  EXPECT_NEAR(m.yT, 427, 1e-9);
  EXPECT_NEAR(m.tStar, 9.525, 1e-9);
  EXPECT_NEAR(m.zA, 9.525, 1e-9);
  EXPECT_NEAR(m.zT, 10.025, 1e-9);
  EXPECT_NEAR(m.zC, 14.525, 1e-9);
  EXPECT_NEAR(m.e, 9.525, 1e-9);
  EXPECT_NEAR(m.hStar, 304.8, 1e-9);
}

// Position 2 of mechanical_edge.json has V_uy = -1500 lbf: its arrow starts at x = W/2 + 365 = 492
// and points along -x (the arrow's base in the object coordinates of (-1, 0, 0)); its label sits at
// the load point + (-50, -30, 0) = (442, -30, e + 100 = 109.525).
TEST_F(TGrafikTest, PutsANegativeShearOnTheFarSidePointingBack) {
  FGrafik.Aktualisize(LoadSample("mechanical_edge.json", 1));
  cad::TCAD_EntityList* arrows = EntitiesOf(Find(Doc(), "cShearYArrow"));
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->Count(), 1);
  const cad::TCAD_Entity* arrow = arrows->GetItem(0);
  EXPECT_EQ(arrow->Extrusion(), (TPoint3D{-1, 0, 0}));
  const TPoint3D base = arrow->P1().FromOcsToWcs(arrow->Extrusion());
  EXPECT_NEAR(base.x, 492, 1e-9);
  EXPECT_NEAR(base.y, 0, 1e-9);
  EXPECT_NEAR(base.z, 109.525, 1e-9);
  const cad::TText_* label = FirstText(Doc(), "cShearY");
  ASSERT_NE(label, nullptr);
  const TPoint3D at = label->P1().FromOcsToWcs(label->Extrusion());
  EXPECT_NEAR(at.x, 442, 1e-6);
  EXPECT_NEAR(at.y, -30, 1e-6);
  EXPECT_EQ(PlainText(label).rfind("Vuy = -1", 0), 0u) << PlainText(label);
}

// A negative normal force starts at e + 300 and points down; its label moves 150 down with it.
// Design methods other than ACI 318 name the loads Nd, Vyd, ...
TEST_F(TGrafikTest, DrawsANegativeNormalForceDownwardsAndNamesLoadsByDesignMethod) {
  core::TAnchorPosition& position = LoadSample("adhesive_sustained.json", 0);
  position.Loads().FN_u.SetValueInGlobalUnit(-2, true);
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veEN1992_4Mechanisch);
  FGrafik.Aktualisize(position);
  const cad::TCAD_Entity* arrow = EntitiesOf(Find(Doc(), "cTensileArrow"))->GetItem(0);
  EXPECT_EQ(arrow->Extrusion(), (TPoint3D{0, 0, -1}));
  // t = 9.525 mm: the base at z = 309.525, the label at 309.525 - 150.
  EXPECT_NEAR(arrow->P1().FromOcsToWcs(arrow->Extrusion()).z, 309.525, 1e-9);
  const cad::TText_* label = FirstText(Doc(), "cTensile");
  EXPECT_NEAR(label->P1().FromOcsToWcs(label->Extrusion()).z, 159.525, 1e-6);
  EXPECT_EQ(PlainText(label).rfind("Nd = -2", 0), 0u) << PlainText(label);
  EXPECT_EQ(FGrafik.HintFor(3002).rfind("Nd [", 0), 0u);
}

// A position without anchors draws its member and plate and no anchor.
TEST_F(TGrafikTest, DrawsAPositionWithoutAnchorsWithoutReadingPastTheList) {
  core::TAnchorPosition& position = LoadSample("mechanical_edge.json", 0);
  position.Geometry().AnchorGroup().Positions().Clear();
  ASSERT_EQ(position.Geometry().AnchorGroup().Count(), 0);
  FGrafik.Aktualisize(position);
  EXPECT_TRUE(ConstructionsOf(Doc(), "gAnchors").empty());
  EXPECT_EQ(KindsOf(Doc(), "cAnchorPlate"), (TKinds{{ek::LWPolyline, 2}}));
  EXPECT_EQ(ConstructionsOf(Doc(), "gConcrete").size(), 6u);
  EXPECT_EQ(KindsOf(Doc(), "cCenterAnchorGroup"), (TKinds{{ek::Line, 2}, {ek::Circle, 1}}));
}

// Lengths and loads that are no numbers (a damaged file) are drawn as 0: every point of the picture
// stays finite.
TEST_F(TGrafikTest, DrawsDamagedNumbersAsZeroAndStaysFinite) {
  core::TAnchorPosition& position = LoadSample("mechanical_edge.json", 0);
  const double nan = std::nan("");
  position.Geometry().AnchorPlate().FWidth.SetValueInGlobalUnit(nan, true);
  position.Geometry().Concrete().FThickness.SetValueInGlobalUnit(INFINITY, true);
  position.Geometry().Concrete().FEdgeDistanceLeft.SetValueInGlobalUnit(nan, true);
  position.Geometry().AnchorGroup().Positions()[0]->FPositionY.SetValueInGlobalUnit(nan, true);
  position.Loads().FN_u.SetValueInGlobalUnit(nan, true);
  position.Profile().FPositionY.SetValueInGlobalUnit(-INFINITY, true);
  FGrafik.Aktualisize(position);
  int points = 0;
  const std::function<void(const TUniversalCADObject&)> visit = [&](const TUniversalCADObject& aObject) {
    if (cad::TCAD_EntityList* list = EntitiesOf(&aObject))
      for (int i = 0; i < list->Count(); ++i)
        for (const TPoint3D& p : list->GetItem(i)->VirtualPoints()) {
          ++points;
          ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << aObject.Name();
        }
    for (int i = 0; aObject.ChildList() != nullptr && i < aObject.ChildList()->Count(); ++i)
      visit(*aObject.ChildList()->Get(i));
  };
  visit(*Doc().CurrentFloor());
  EXPECT_GT(points, 100);
}

// The broken sides start from the seed at every rebuild: the same position draws the same sides
// again, and switching the left edge leaves the right side (whose corners stay) as it was; another
// seed draws other sides.
TEST_F(TGrafikTest, DrawsTheSameBrokenSidesAtEveryRebuild) {
  core::TAnchorPosition& position = LoadSample("adhesive_sustained.json", 0);
  const auto side = [&](const char* aName) {
    return EntitiesOf(Find(Doc(), aName))->GetItem(0)->VirtualPoints();
  };
  FGrafik.Aktualisize(position);
  const foundation::TPointList right = side("cConcreteRight"), top = side("cConcreteTop");
  FGrafik.Aktualisize(position);
  EXPECT_EQ(side("cConcreteRight"), right);
  EXPECT_EQ(side("cConcreteTop"), top);
  position.Geometry().Concrete().FEdgeLeft = true;
  FGrafik.Aktualisize(position);
  EXPECT_EQ(side("cConcreteRight"), right);
  FGrafik.SetRandomSeed(2);
  FGrafik.Aktualisize(position);
  EXPECT_NE(side("cConcreteRight"), right);
}

// A rebuild replaces the picture: the same counts, not twice as many.
TEST_F(TGrafikTest, RebuildsFromScratch) {
  core::TAnchorPosition& position = LoadSample("mechanical_edge.json", 0);
  FGrafik.Aktualisize(position);
  FGrafik.Aktualisize(position);
  EXPECT_EQ(ConstructionsOf(Doc(), "gAnchors").size(), 4u);
  EXPECT_EQ(KindsOf(Doc(), "cAnchorPlate"), (TKinds{{ek::LWPolyline, 2}}));
  EXPECT_EQ(GroupsOf(Doc()).size(), 7u);
}

// From (0, 0) to (200, 0) in 20 points: step 200 / 20 = 10, across direction (u.y, -u.x) = (0, -1),
// amplitude 10: point k lies at x = 10 k, y = -r with r a whole number 0..9; the last point is the end.
TEST(TMakeBreakLine, StepsAlongTheLineAndJitsAcrossItRepeatablyBySeed) {
  std::mt19937 first(7), second(7);
  const foundation::TPointList a = MakeBreakLine({0, 0, 0}, {200, 0, 0}, 20, 10, first);
  const foundation::TPointList b = MakeBreakLine({0, 0, 0}, {200, 0, 0}, 20, 10, second);
  ASSERT_EQ(a.size(), 20u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.front(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(a.back(), (TPoint3D{200, 0, 0}));
  for (int k = 1; k <= 18; ++k) {
    EXPECT_NEAR(a[k].x, 10.0 * k, 1e-9);
    EXPECT_LE(a[k].y, 0);
    EXPECT_GE(a[k].y, -9);
    EXPECT_NEAR(a[k].y, std::round(a[k].y), 1e-9);
  }
}

// "%.4g" of the value; a chain whose ends differ in z is vertical (text at M + (20, -20, 0),
// attachment 1, a six-armed star at each end); right to left with the opposite flag puts the text 20
// left of the middle; left to right 20 above it.
TEST_F(TGrafikTest, LabelsAndMarksDimensionChains) {
  struct TCase {
    TPoint3D From, To;
    double Value;
    bool Opposite;
    const char* Label;
    TPoint3D TextAt;
    int Attachment, Lines;
  };
  const TCase cases[] = {
      {{0, 0, 0}, {100, 0, 0}, 1234.56, false, "1235", {50, 20, 0}, 8, 7},
      {{100, 0, 0}, {0, 0, 0}, 2.5, true, "2.5", {30, 0, 0}, 8, 7},
      {{100, 0, 0}, {0, 0, 0}, 2.5, false, "2.5", {70, 0, 0}, 8, 7},
      {{0, 0, -200}, {0, 0, 0}, 12, false, "12", {20, -20, -100}, 1, 13},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(n);
    FGrafik.AddGroup("gMassketten", true);
    const std::string name = "cChain" + std::to_string(n++);
    FGrafik.AddConstruction(name, 2001);
    FGrafik.AddMasskette(c.From, c.To, c.Value, c.Opposite, false);
    const cad::TText_* text = FirstText(Doc(), name);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(PlainText(text), c.Label);
    const TPoint3D at = text->P1().FromOcsToWcs(text->Extrusion());
    EXPECT_NEAR(at.x, c.TextAt.x, 1e-9);
    EXPECT_NEAR(at.y, c.TextAt.y, 1e-9);
    EXPECT_NEAR(at.z, c.TextAt.z, 1e-9);
    EXPECT_EQ(text->Flag71(), c.Attachment);
    EXPECT_EQ(KindsOf(Doc(), name + "_"), (TKinds{{ek::Line, c.Lines}}));
  }
}

// mechanical_edge.json: the four anchors at (+-76.2, +-76.2) about the group centre (0, 0). Each number
// stands 20 mm beside its anchor away from the centre, where the centre's mark is not: anchor 1 at
// (-76.2, -76.2) has its number at (-96.2, -96.2); before, all four stood at +(20, -20), two of them
// towards the centre. A chain's text is at most half as tall as its chain: a 2 in (50.8 mm) chain of
// close anchors gets 25.4 mm, a long one keeps 35.
TEST_F(TGrafikTest, NumbersStandAwayFromTheCentreAndChainTextsFitTheirChains) {
  core::TAnchorPosition& position = LoadSample("mechanical_edge.json", 0);
  FGrafik.Aktualisize(position);
  int checked = 0;
  for (const auto& item : position.Geometry().AnchorGroup().Positions()) {
    const std::string name = "cAnchor " + std::to_string(item->FID + 1);
    SCOPED_TRACE(name);
    const cad::TText_* number = FirstText(Doc(), name);
    ASSERT_NE(number, nullptr);
    const TPoint3D at = number->P1().FromOcsToWcs(number->Extrusion());
    const double y = item->FPositionY.GetValueIn(foundation::lu_mm),
                 z = item->FPositionZ.GetValueIn(foundation::lu_mm);
    ASSERT_NEAR(std::abs(y), 76.2, 1e-6);
    EXPECT_NEAR(at.x, y + (y < 0 ? -20 : 20), 1e-6);
    EXPECT_NEAR(at.y, z + (z > 0 ? 20 : -20), 1e-6);
    ++checked;
  }
  EXPECT_EQ(checked, 4);
  const struct {
    TPoint3D FTo;
    double FHeight;
  } cChains[] = {{{50.8, 0, 0}, 25.4}, {{200, 0, 0}, 35}, {{10, 0, 0}, 10}};
  int n = 0;
  for (const auto& c : cChains) {
    SCOPED_TRACE(c.FHeight);
    const std::string name = "cShortChain" + std::to_string(n++);
    FGrafik.AddGroup("gMassketten", true);
    FGrafik.AddConstruction(name, 2018);
    FGrafik.AddMasskette({0, 0, 0}, c.FTo, 2, false, false);
    const cad::TText_* text = FirstText(Doc(), name);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->TextHeight(), c.FHeight, 1e-9);
  }
}

// A text of the picture as the view shows it: the box its glyphs fill, in view pixels.
struct TTextBox {
  std::string FText;
  int FLeft, FTop, FRight, FBottom;
};

// The boxes of the texts of every construction of aGroup (their companions included) in aView, turned
// to the camera as the picture draws them and measured with the font it draws them in.
std::vector<TTextBox> TextBoxesOf(cad::TCAD_Document& aDoc, cad::TCAD_View& aView,
                                  const std::string& aGroup) {
  std::vector<TTextBox> boxes;
  const foundation::coord_convert toPixel = aView.FitConvert();
  const TUniversalCADObject* group = Find(aDoc, aGroup);
  for (int i = 0; group != nullptr && group->ChildList() != nullptr && i < group->ChildList()->Count(); ++i) {
    cad::TCAD_EntityList* list = EntitiesOf(group->ChildList()->Get(i));
    for (int k = 0; list != nullptr && k < list->Count(); ++k) {
      auto* text = dynamic_cast<cad::TMText_*>(list->GetItem(k));
      if (text == nullptr || text->ExtentPoints.empty()) continue;
      TTextBox box{PlainText(text), INT_MAX, INT_MAX, INT_MIN, INT_MIN};
      for (const TPoint3D& p : text->ExtentPoints) {
        const foundation::TPoint pixel = toPixel(p, nullptr);
        box.FLeft = std::min(box.FLeft, pixel.X);
        box.FRight = std::max(box.FRight, pixel.X);
        box.FTop = std::min(box.FTop, pixel.Y);
        box.FBottom = std::max(box.FBottom, pixel.Y);
      }
      boxes.push_back(box);
    }
  }
  return boxes;
}

// Two boxes closer than aGap pixels on both axes touch.
bool Touch(const TTextBox& a, const TTextBox& b, int aGap) {
  return a.FLeft < b.FRight + aGap && b.FLeft < a.FRight + aGap && a.FTop < b.FBottom + aGap &&
         b.FTop < a.FBottom + aGap;
}

std::string Describe(const TTextBox& a) {
  return "\"" + a.FText + "\" [" + std::to_string(a.FLeft) + ", " + std::to_string(a.FTop) + " .. " +
         std::to_string(a.FRight) + ", " + std::to_string(a.FBottom) + "]";
}

// Every sample position in the standard view and in plan, in its own unit system and in the other one
// (where "6" becomes "152.4" and "Nu = 6000 lbf" "Nu = 26.69 kN"): no load label touches a dimension
// text and no two dimension texts touch; 2 pixels of the 800 x 600 view stay between any two.
TEST_F(TGrafikTest, KeepsLoadLabelsAndDimensionTextsApartInBothUnitSystems) {
  const struct {
    const char* FFile;
    int FPositions;
  } cSamples[] = {{"mechanical_edge.json", 3},
                  {"adhesive_sustained.json", 1},
                  {"seismic_sdc_d.json", 1},
                  {"metric_single.json", 1}};
  cad::TCAD_View& view = *Doc().CurrentView();
  int checked = 0;
  for (const auto& sample : cSamples)
    for (int p = 0; p < sample.FPositions; ++p)
      for (const int variant : {0, 1, 2}) {
        // 0: as saved; 1: in the other unit system; 2: in SI with the left edge 7 in (177.8 mm) away and
        // M_uy = 18000 lbf·in (2.03 kNm), the case a review found.
        if (variant == 2 && (std::string(sample.FFile) != "mechanical_edge.json" || p != 2)) continue;
        core::TAnchorPosition& position = LoadSample(sample.FFile, p);
        if (variant > 0)
          core::SwitchUnitSystem(position,
                                 position.GetUnitSystem() == catalogue::TUnitSystem::usImperial
                                     ? catalogue::TUnitSystem::usMetric
                                     : catalogue::TUnitSystem::usImperial,
                                 false);
        if (variant == 2) {
          position.Geometry().Concrete().FEdgeDistanceLeft.SetValueInGlobalUnit(177.8, true);
          position.Loads().FM_uy.SetValueInGlobalUnit(2.03, true);
        }
        SCOPED_TRACE(std::string(sample.FFile) + " position " + std::to_string(p + 1) + " variant " +
                     std::to_string(variant));
        FGrafik.Aktualisize(position);
        for (const bool plan : {false, true}) {
          SCOPED_TRACE(plan ? "plan view" : "standard view");
          // As the window shows either view: in perspective turned 60 degrees about x and -30 about z,
          // or from above without perspective; the texts face the camera, as drawn.
          view.ClientAreaCamera().CameraStyle =
              plan ? cad::TGLCameraStyle::csOrthogonal : cad::TGLCameraStyle::csPerspective;
          if (plan) {
            view.Reset_Matrix();
            view.Zoom_Alles();
          } else {
            FGrafik.ResetView(true);
          }
          FGrafik.TurnTextsToCamera();
          const std::vector<TTextBox> labels = TextBoxesOf(Doc(), view, "gLoads");
          const std::vector<TTextBox> chains = TextBoxesOf(Doc(), view, "gMassketten");
          ASSERT_FALSE(labels.empty());
          ASSERT_FALSE(chains.empty());
          for (const TTextBox& label : labels)
            for (const TTextBox& chain : chains)
              EXPECT_FALSE(Touch(label, chain, 2)) << Describe(label) << " touches " << Describe(chain);
          for (std::size_t i = 0; i < chains.size(); ++i)
            for (std::size_t j = i + 1; j < chains.size(); ++j)
              EXPECT_FALSE(Touch(chains[i], chains[j], 2))
                  << Describe(chains[i]) << " touches " << Describe(chains[j]);
        }
        ++checked;
      }
  EXPECT_EQ(checked, 13);
}

// Hints by sort order, with the display unit where the value has one; none for the rest.
TEST_F(TGrafikTest, HintsTellTheValueAndItsUnit) {
  FGrafik.Aktualisize(LoadSample("mechanical_edge.json", 0));
  const std::string in = foundation::TLengthValue::GetUnitSuffix();
  struct TCase {
    std::int32_t SortOrder;
    std::string Hint;
  };
  for (const TCase& c : {TCase{2001, "T20000038 [" + in + "]"}, TCase{2002, "T20000106"},
                         TCase{2009, "T20000013 [" + in + "]"}, TCase{2013, "T20000865 [" + in + "]"},
                         TCase{2019, "T20000081 [" + in + "]"}, TCase{2021, "T20000082 [" + in + "]"},
                         TCase{3003, "Vuy [" + foundation::TForceValue::GetUnitSuffix() + "]"},
                         TCase{3007, "Muz [" + foundation::TMomentValue::GetUnitSuffix() + "]"},
                         TCase{-1, ""}, TCase{2010, ""}})
    EXPECT_EQ(FGrafik.HintFor(c.SortOrder), c.Hint) << c.SortOrder;
  EXPECT_EQ(in, "in");
}

// A click on the left side of a position without edges switches the edge on: the side becomes
// straight, the edge chain appears, the project is changed and change item 2002 is delivered.
TEST_F(TGrafikTest, AClickOnAConcreteSideSwitchesItsEdgeAndMarksTheProjectChanged) {
  core::TAnchorPosition& position = LoadSample("adhesive_sustained.json", 0);
  ASSERT_FALSE(position.Geometry().Concrete().FEdgeLeft);
  std::vector<std::int32_t> delivered;
  FProject.SetOnChange([&](std::int32_t aItem, bool) { delivered.push_back(aItem); });
  FGrafik.SetProject(&FProject);
  FGrafik.Aktualisize(position);
  EXPECT_EQ(Find(Doc(), "cMKEdgeLeft"), nullptr);
  ASSERT_FALSE(FProject.Changed());
  Doc().Fang().SelectedConstr.NewItem(Find(Doc(), "cConcreteLeft")->ID());
  FGrafik.DoConstructionsSelected();
  EXPECT_EQ(FGrafik.LastClick().Kind, TGrafikClick::TKind::ckEdgeToggled);
  EXPECT_TRUE(position.Geometry().Concrete().FEdgeLeft);
  EXPECT_TRUE(FProject.Changed());
  EXPECT_EQ(delivered, (std::vector<std::int32_t>{2002}));
  EXPECT_EQ(VertexCount(Doc(), "cConcreteLeft"), 3);
  EXPECT_NE(Find(Doc(), "cMKEdgeLeft"), nullptr);
}

// A dimension text and a concrete side under one click: the chain wins and asks for its editor;
// a construction without meaning asks for nothing.
TEST_F(TGrafikTest, AClickPrefersAChainOverASideAndOpensItsEditor) {
  FGrafik.SetProject(&FProject);
  FGrafik.Aktualisize(LoadSample("mechanical_edge.json", 0));
  cad::TIntegerList& selected = Doc().Fang().SelectedConstr;
  selected.NewItem(Find(Doc(), "cConcreteBottom")->ID());
  selected.NewItem(Find(Doc(), "cAchsabstandSy1")->ID());
  FGrafik.DoConstructionsSelected();
  EXPECT_EQ(FGrafik.LastClick().Kind, TGrafikClick::TKind::ckEditor);
  EXPECT_EQ(FGrafik.LastClick().InputId, 2018);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_FALSE(FProject.Changed());

  selected.Clear();
  selected.NewItem(Find(Doc(), "cAnchor 1")->ID());
  FGrafik.DoConstructionsSelected();
  EXPECT_EQ(FGrafik.LastClick().Kind, TGrafikClick::TKind::ckNone);
}

// The named construction becomes the only selected one; an unknown name empties the selection.
TEST_F(TGrafikTest, HighlightsOneConstructionByName) {
  FGrafik.Aktualisize(LoadSample("mechanical_edge.json", 0));
  cad::TIntegerList& selected = Doc().Fang().SelectedConstr;
  selected.NewItem(Find(Doc(), "cAnchor 1")->ID());
  FGrafik.HighlightConstruction("cMKEdgeLeft");
  EXPECT_EQ(std::vector<std::int32_t>(selected.begin(), selected.end()),
            std::vector<std::int32_t>{Find(Doc(), "cMKEdgeLeft")->ID()});
  FGrafik.HighlightConstruction("cNoSuchConstruction");
  EXPECT_TRUE(selected.empty());
}

}  // namespace
}  // namespace picture
