// Golden inventories of the pictures of the two single-anchor sample projects, seismic_sdc_d.json
// (inch-pound) and metric_single.json (SI): groups, constructions with their sort orders, what each
// construction holds and the points and texts that matter. Every number below is worked by hand from
// the project file and the construction rules; the working is in the comment above each table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cad/cad_entity.h"
#include "cad/cad_entity_arrow.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_line.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_text.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "picture/grafik.h"
#include "test_support/unit_state_guard.h"

namespace picture {
namespace {

namespace ek = cad::ek;
using cad::TUniversalCADObject;
using foundation::TPoint3D;

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
constexpr double cTol = 1e-6;  // mm

std::string NoTexts(std::int32_t aId) {
  return std::to_string(aId);
}

// One construction as the picture must hold it.
struct TGoldenConstruction {
  const char* Name;
  std::int32_t SortOrder;
  std::map<std::uint8_t, int> Kinds;
};

// A text: the plain text after the font codes, its insertion point in world coordinates, attachment
// point, height and colour.
struct TGoldenText {
  const char* Construction;
  const char* Text;
  TPoint3D At;
  int Attachment;
  double Height;
  int Colour;
};

struct TGoldenArrow {
  const char* Construction;
  TPoint3D Base;  // world coordinates
  TPoint3D Direction;
};

struct TGoldenLine {
  TPoint3D From, To;
};

// A chain's companion: the chain line first, then the end marks in the order they are drawn.
struct TGoldenChainLines {
  const char* Construction;
  std::vector<TGoldenLine> Lines;
};

struct TGoldenScene {
  const char* File;
  std::vector<std::string> Groups;
  std::map<std::string, std::vector<TGoldenConstruction>> Constructions;  // by group
  std::vector<TGoldenText> Texts;
  std::vector<TGoldenArrow> Arrows;
  std::vector<TGoldenChainLines> Chains;
  // The member: corners xL, xR, yB, yT, depth h*, and the plate's corners and thickness t*.
  double xL, xR, yB, yT, hStar;
  std::vector<TPoint3D> PlateCorners;
  double tStar;
  // The anchor at (y, z, zA), its nut's thickness 5 + zA.
  TPoint3D Anchor;
  // The centre marks' lines (plate cross, group cross, line of N and its load cross).
  std::vector<TGoldenLine> PlateCross, GroupCross, LastN;
};

void PrintTo(const TGoldenScene& aScene, std::ostream* aOut) {
  *aOut << aScene.File;
}

const TUniversalCADObject* Find(cad::TCAD_Document& aDoc, const std::string& aName) {
  return aDoc.Floors()->SearchObjectByName(aName, false, false);
}

std::vector<cad::TCAD_Entity*> EntitiesOf(cad::TCAD_Document& aDoc, const std::string& aName) {
  std::vector<cad::TCAD_Entity*> entities;
  const TUniversalCADObject* object = Find(aDoc, aName);
  auto* list = object == nullptr ? nullptr : dynamic_cast<cad::TCAD_EntityList*>(object->Entities());
  for (int i = 0; list != nullptr && i < list->Count(); ++i) entities.push_back(list->GetItem(i));
  return entities;
}

template <typename Entity>
std::vector<const Entity*> OfKind(cad::TCAD_Document& aDoc, const std::string& aName) {
  std::vector<const Entity*> found;
  for (cad::TCAD_Entity* e : EntitiesOf(aDoc, aName))
    if (const auto* typed = dynamic_cast<const Entity*>(e)) found.push_back(typed);
  return found;
}

std::string PlainText(const cad::TText_& aText) {
  const std::string& s = aText.TextStr();
  const auto semicolon = s.find(';');
  return semicolon == std::string::npos ? s : s.substr(semicolon + 1);
}

void ExpectPoint(const TPoint3D& aActual, const TPoint3D& aExpected, const std::string& aWhat) {
  EXPECT_NEAR(aActual.x, aExpected.x, cTol) << aWhat;
  EXPECT_NEAR(aActual.y, aExpected.y, cTol) << aWhat;
  EXPECT_NEAR(aActual.z, aExpected.z, cTol) << aWhat;
}

void ExpectLines(cad::TCAD_Document& aDoc, const std::string& aName, const std::vector<TGoldenLine>& aLines) {
  const auto lines = OfKind<cad::TLine_>(aDoc, aName);
  ASSERT_EQ(lines.size(), aLines.size()) << aName;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ExpectPoint(lines[i]->P1(), aLines[i].From, aName + " line " + std::to_string(i) + " from");
    ExpectPoint(lines[i]->P2(), aLines[i].To, aName + " line " + std::to_string(i) + " to");
  }
}

// The planar chain's marks (from the chain rule): at p1 towards r + 90, r + 180, r + 270; at p2
// towards r + 270, r, r + 90, each 20 long.
std::vector<TGoldenLine> PlanarChain(const TPoint3D& aP1, const TPoint3D& aP2, double aR) {
  const auto to = [](const TPoint3D& p, double aDeg) {
    const double a = aDeg * 3.14159265358979323846 / 180;
    return TPoint3D{p.x + 20 * std::round(std::cos(a)), p.y + 20 * std::round(std::sin(a)), p.z};
  };
  return {{aP1, aP2},
          {aP1, to(aP1, aR + 90)},
          {aP1, to(aP1, aR + 180)},
          {aP1, to(aP1, aR + 270)},
          {aP2, to(aP2, aR + 270)},
          {aP2, to(aP2, aR)},
          {aP2, to(aP2, aR + 90)}};
}

// The vertical chain's six-armed stars: at each end 20 towards 0, 90, 180, 270 degrees, then up and
// down 20.
std::vector<TGoldenLine> VerticalChain(const TPoint3D& aP1, const TPoint3D& aP2) {
  std::vector<TGoldenLine> lines{{aP1, aP2}};
  for (const TPoint3D& p : {aP1, aP2})
    for (const TPoint3D& d : {TPoint3D{20, 0, 0}, TPoint3D{0, 20, 0}, TPoint3D{-20, 0, 0},
                              TPoint3D{0, -20, 0}, TPoint3D{0, 0, 20}, TPoint3D{0, 0, -20}})
      lines.push_back({p, p + d});
  return lines;
}

using TKinds = std::map<std::uint8_t, int>;

// The constructions both samples share: one anchor, the plate and thickness chains, no edge, no
// spacing, no offset (the group and the load point at the plate centre), five loads (da1_0 takes no
// M_ux, the plate takes M_uy and M_uz; with no shear rule both shears show), four broken sides.
//   anchor: circle (the anchor), closed polyline (the nut), text (its number);
//   planar chain: text; companion 1 + 3 + 3 = 7 lines; vertical chain: text; companion 1 + 6 + 6 = 13;
//   load: label text; arrow construction: one straight arrow (N, V) or one round arrow (M);
//   concrete: one polyline per side, cover and ground; plate: body and outline;
//   centre marks: plate 2 lines, group 2 lines and a circle, N 1 line and its load cross 2 lines.
std::map<std::string, std::vector<TGoldenConstruction>> SingleAnchorConstructions() {
  return {
      {"gLight", {{"cLight", -1, {{ek::Light, 1}}}}},
      {"gAnchors", {{"cAnchor 1", -1, {{ek::Circle, 1}, {ek::LWPolyline, 1}, {ek::MText, 1}}}}},
      {"gMassketten",
       {{"cAnchorPlateWidth", 2011, {{ek::MText, 1}}},
        {"cAnchorPlateWidth_", -1, {{ek::Line, 7}}},
        {"cAnchorPlateLength", 2012, {{ek::MText, 1}}},
        {"cAnchorPlateLength_", -1, {{ek::Line, 7}}},
        {"cMKConcreteThickness", 2001, {{ek::MText, 1}}},
        {"cMKConcreteThickness_", -1, {{ek::Line, 13}}}}},
      {"gLoads",
       {{"cTensile", 3002, {{ek::MText, 1}}},
        {"cTensileArrow", -1, {{ek::Arrow, 1}}},
        {"cShearY", 3003, {{ek::MText, 1}}},
        {"cShearYArrow", -1, {{ek::Arrow, 1}}},
        {"cShearZ", 3004, {{ek::MText, 1}}},
        {"cShearZArrow", -1, {{ek::Arrow, 1}}},
        {"cBendingMomentY", 3006, {{ek::MText, 1}}},
        {"cBendingMomentYArrow", -1, {{ek::RoundArrow, 1}}},
        {"cBendingMomentZ", 3007, {{ek::MText, 1}}},
        {"cBendingMomentZArrow", -1, {{ek::RoundArrow, 1}}}}},
      {"gConcrete",
       {{"cConcreteLeft", 2002, {{ek::LWPolyline, 1}}},
        {"cConcreteRight", 2004, {{ek::LWPolyline, 1}}},
        {"cConcreteBottom", 2006, {{ek::LWPolyline, 1}}},
        {"cConcreteTop", 2008, {{ek::LWPolyline, 1}}},
        {"cConcreteCover", -1, {{ek::LWPolyline, 1}}},
        {"cConcreteGround", -1, {{ek::LWPolyline, 1}}}}},
      {"gAnchorPlate", {{"cAnchorPlate", -1, {{ek::LWPolyline, 2}}}}},
      {"gMittelpunkte",
       {{"cCenterAnchorPlate", -1, {{ek::Line, 2}}},
        {"cCenterAnchorGroup", -1, {{ek::Line, 2}, {ek::Circle, 1}}},
        {"cCenterLastN", -1, {{ek::Line, 3}}}}},
  };
}

const std::vector<std::string> cGroups{"gLight",    "gAnchors",     "gMassketten",  "gLoads",
                                       "gConcrete", "gAnchorPlate", "gMittelpunkte"};

// seismic_sdc_d.json (inch-pound, display unit in, lbf, lbf·ft): anchor at y = z = 0; plate 10 x 10 in
// = 254 x 254 mm, t = 0.375 in = 9.525 mm; concrete h = 12 in = 304.8 mm, no edge; N_u = 1500 lbf,
// V_uy = V_uz = M_uy = M_uz = 0.
//   W = L = 254, W/2 = 127; t* = max(9.525, 4) = 9.525 = zA = e; zT = 10.025; zC = t + 5 = 14.525;
//   h* = 304.8.  Borders (no edge, anchors at 0): min(2000 - 0, 127 + 300) = 427: xL = yB = -427,
//   xR = yT = 427.
//   Plate width chain (-127, -127 - 65 = -192, 14.525) .. (127, -192, 14.525), r = 0, p2.x > p1.x:
//   text "10" at the middle + (0, 20, 0) = (0, -172, 14.525), attachment 8.
//   Plate length chain (-192, -127, 14.525) .. (-192, 127, 14.525), r = 90, p2.x = p1.x, opposite
//   side: text "10" at the middle + (-20, 0, 0) = (-212, 0, 14.525), attachment 6 (middle right:
//   beside the chain, which runs along y, so that a wide text does not cross its line).
//   Thickness chain (127 + 65 = 192, yB - 1 = -428, -304.8) .. (192, -428, 0): vertical, text "12" at
//   the middle (192, -428, -152.4) + (20, -20, 0) = (212, -448, -152.4), attachment 1.
//   Anchor (0, 0, 9.525); its number "1" at + (20, -20, 10) = (20, -20, 19.525), height 20.
//   Loads: N at (0, 0, e + 150 = 159.525), label + (30, -30, 0), attachment 1 (top left); V_uy at (W/2 + 215
//   = 342, 0, e + 100 = 109.525), label + (100, -30, 0) = (442, -30, 109.525); V_uz at (0, 342, 109.525),
//   label
//   + (-30, 100, 0) = (-30, 442, 109.525); M_uy at (-342, 0, 109.525), label + (-30, 30, 0) =
//   (-372, 30, 109.525); M_uz at (0, -342, 109.525), label + (90, 0, 0) = (90, -342, 109.525).
//   Labels "%s = %s" with the value in the display unit, shortest form, and its suffix.
//   Centre marks at zT = 10.025; 15/sqrt 2 = 10.6066017.
TGoldenScene SeismicScene() {
  const double z = 14.525, d = 15 / std::sqrt(2.0), zT = 10.025;
  TGoldenScene s;
  s.File = "seismic_sdc_d.json";
  s.Groups = cGroups;
  s.Constructions = SingleAnchorConstructions();
  s.Texts = {
      {"cAnchor 1", "1", {20, -20, 19.525}, 8, 20, 7},
      {"cAnchorPlateWidth", "10", {0, -172, z}, 8, 35, 7},
      {"cAnchorPlateLength", "10", {-212, 0, z}, 6, 35, 7},
      {"cMKConcreteThickness", "12", {212, -448, -152.4}, 1, 35, 7},
      {"cTensile", "Nu = 1500 lbf", {30, -30, 159.525}, 1, 35, 152},
      {"cShearY", "Vuy = 0 lbf", {442, -30, 109.525}, 1, 35, 152},
      {"cShearZ", "Vuz = 0 lbf", {-30, 442, 109.525}, 6, 35, 152},
      {"cBendingMomentY", "Muy = 0 lbf\u00B7ft", {-372, 30, 109.525}, 9, 35, 152},
      {"cBendingMomentZ", "Muz = 0 lbf\u00B7ft", {90, -342, 109.525}, 4, 35, 152},
  };
  s.Arrows = {
      {"cTensileArrow", {0, 0, 159.525}, {0, 0, 1}},
      {"cShearYArrow", {342, 0, 109.525}, {1, 0, 0}},
      {"cShearZArrow", {0, 342, 109.525}, {0, 1, 0}},
      {"cBendingMomentYArrow", {-342, 0, 109.525}, {1, 0, 0}},
      {"cBendingMomentZArrow", {0, -342, 109.525}, {0, 1, 0}},
  };
  s.Chains = {
      {"cAnchorPlateWidth_", PlanarChain({-127, -192, z}, {127, -192, z}, 0)},
      {"cAnchorPlateLength_", PlanarChain({-192, -127, z}, {-192, 127, z}, 90)},
      {"cMKConcreteThickness_", VerticalChain({192, -428, -304.8}, {192, -428, 0})},
  };
  s.xL = -427, s.xR = 427, s.yB = -427, s.yT = 427, s.hStar = 304.8;
  s.PlateCorners = {{-127, -127, 0}, {127, -127, 0}, {127, 127, 0}, {-127, 127, 0}};
  s.tStar = 9.525;
  s.Anchor = {0, 0, 9.525};
  s.PlateCross = {{{-d, -d, zT}, {d, d, zT}}, {{d, -d, zT}, {-d, d, zT}}};
  s.GroupCross = {{{-15, 0, zT}, {15, 0, zT}}, {{0, -15, zT}, {0, 15, zT}}};
  s.LastN = {{{0, 0, 159.525}, {0, 0, zT}}, {{-30, 0, zT}, {30, 0, zT}}, {{0, -30, zT}, {0, 30, zT}}};
  return s;
}

// metric_single.json (SI, display unit mm, kN, kNm): anchor at y = z = 0; plate 250 x 250 x 10 mm;
// concrete h = 200 mm, no edge; N_u = 10 kN, V_uy = 4 kN, the rest 0.
//   W = L = 250, W/2 = 125; t* = 10 = zA = e; zT = 10.5; zC = 15; h* = 200.
//   Borders: min(2000, 125 + 300) = 425.
//   Plate width chain (-125, -190, 15) .. (125, -190, 15): "250" at (0, -170, 15), attachment 8.
//   Plate length chain (-190, -125, 15) .. (-190, 125, 15): "250" at (-210, 0, 15), attachment 6 (middle
//   right: beside the chain, which runs along y, on its outer side).
//   Thickness chain (190, -426, -200) .. (190, -426, 0): "200" at (190 + 20, -426 - 20, -100) =
//   (210, -446, -100), attachment 1.
//   Anchor (0, 0, 10), number at (20, -20, 20).
//   Loads: N at (0, 0, 160), label (30, -30, 160), attachment 1; V_uy = 4 > 0 at (125 + 215 = 340, 0, 110),
//   label (440, -30, 110); V_uz at (0, 340, 110), label (-30, 440, 110); M_uy at (-340, 0, 110), label
//   (-370, 30, 110); M_uz at (0, -340, 110), label (90, -340, 110). kN has 2 decimals: 10.00 and 4.00
//   in the shortest form are "10" and "4".
TGoldenScene MetricScene() {
  const double z = 15, d = 15 / std::sqrt(2.0), zT = 10.5;
  TGoldenScene s;
  s.File = "metric_single.json";
  s.Groups = cGroups;
  s.Constructions = SingleAnchorConstructions();
  s.Texts = {
      {"cAnchor 1", "1", {20, -20, 20}, 8, 20, 7},
      {"cAnchorPlateWidth", "250", {0, -170, z}, 8, 35, 7},
      {"cAnchorPlateLength", "250", {-210, 0, z}, 6, 35, 7},
      {"cMKConcreteThickness", "200", {210, -446, -100}, 1, 35, 7},
      {"cTensile", "Nu = 10 kN", {30, -30, 160}, 1, 35, 152},
      {"cShearY", "Vuy = 4 kN", {440, -30, 110}, 1, 35, 152},
      {"cShearZ", "Vuz = 0 kN", {-30, 440, 110}, 6, 35, 152},
      {"cBendingMomentY", "Muy = 0 kNm", {-370, 30, 110}, 9, 35, 152},
      {"cBendingMomentZ", "Muz = 0 kNm", {90, -340, 110}, 4, 35, 152},
  };
  s.Arrows = {
      {"cTensileArrow", {0, 0, 160}, {0, 0, 1}},
      {"cShearYArrow", {340, 0, 110}, {1, 0, 0}},
      {"cShearZArrow", {0, 340, 110}, {0, 1, 0}},
      {"cBendingMomentYArrow", {-340, 0, 110}, {1, 0, 0}},
      {"cBendingMomentZArrow", {0, -340, 110}, {0, 1, 0}},
  };
  s.Chains = {
      {"cAnchorPlateWidth_", PlanarChain({-125, -190, z}, {125, -190, z}, 0)},
      {"cAnchorPlateLength_", PlanarChain({-190, -125, z}, {-190, 125, z}, 90)},
      {"cMKConcreteThickness_", VerticalChain({190, -426, -200}, {190, -426, 0})},
  };
  s.xL = -425, s.xR = 425, s.yB = -425, s.yT = 425, s.hStar = 200;
  s.PlateCorners = {{-125, -125, 0}, {125, -125, 0}, {125, 125, 0}, {-125, 125, 0}};
  s.tStar = 10;
  s.Anchor = {0, 0, 10};
  s.PlateCross = {{{-d, -d, zT}, {d, d, zT}}, {{d, -d, zT}, {-d, d, zT}}};
  s.GroupCross = {{{-15, 0, zT}, {15, 0, zT}}, {{0, -15, zT}, {0, 15, zT}}};
  s.LastN = {{{0, 0, 160}, {0, 0, zT}}, {{-30, 0, zT}, {30, 0, zT}}, {{0, -30, zT}, {0, 30, zT}}};
  return s;
}

class TGrafikGolden : public ::testing::TestWithParam<TGoldenScene> {
 protected:
  test_support::UnitStateGuard FUnits;
  TPictureDocument FDocument{800, 600};
  TGrafik FGrafik{FDocument.Document(), NoTexts};
  core::TAnchorProject FProject;

  cad::TCAD_Document& Doc() { return FDocument.Document(); }

  void SetUp() override {
    ASSERT_EQ(FProject.LoadFromFile(cProjects / GetParam().File), core::TLoadProjectStatus::lpSuccess)
        << FProject.LastLoadError();
    core::TAnchorPosition* position = FProject.Positions().Items(0);
    position->SetUnitSystem(position->FUnitSystem, false);
    FProject.SetCurrentPosition(position);
    FGrafik.Aktualisize(*position);
  }
};

TEST_P(TGrafikGolden, HasTheGroupsAndConstructionsCountedByHand) {
  const TGoldenScene& s = GetParam();
  std::vector<std::string> groups;
  const TUniversalCADObject* floor = Doc().CurrentFloor();
  for (int i = 0; floor->ChildList() != nullptr && i < floor->ChildList()->Count(); ++i)
    groups.push_back(floor->ChildList()->Get(i)->Name());
  EXPECT_EQ(groups, s.Groups);
  for (const auto& [group, constructions] : s.Constructions) {
    SCOPED_TRACE(group);
    const TUniversalCADObject* g = Find(Doc(), group);
    ASSERT_NE(g, nullptr);
    std::vector<std::string> names, expected;
    for (int i = 0; g->ChildList() != nullptr && i < g->ChildList()->Count(); ++i) {
      const TUniversalCADObject* c = g->ChildList()->Get(i);
      if (c->Name() == "Standard" && EntitiesOf(Doc(), c->Name()).empty()) continue;
      names.push_back(c->Name());
    }
    for (const TGoldenConstruction& c : constructions) {
      expected.push_back(c.Name);
      const TUniversalCADObject* found = Find(Doc(), c.Name);
      ASSERT_NE(found, nullptr) << c.Name;
      EXPECT_EQ(found->SortOrder(), c.SortOrder) << c.Name;
      EXPECT_EQ(found->ShellFang(), c.SortOrder >= 0) << c.Name;
      TKinds kinds;
      for (cad::TCAD_Entity* e : EntitiesOf(Doc(), c.Name)) ++kinds[e->EntityKind()];
      EXPECT_EQ(kinds, c.Kinds) << c.Name;
    }
    EXPECT_EQ(names, expected);
  }
}

TEST_P(TGrafikGolden, PlacesTheTextsWorkedByHand) {
  for (const TGoldenText& t : GetParam().Texts) {
    SCOPED_TRACE(t.Construction);
    const auto texts = OfKind<cad::TText_>(Doc(), t.Construction);
    ASSERT_EQ(texts.size(), 1u);
    const cad::TText_& text = *texts.front();
    EXPECT_EQ(PlainText(text), t.Text);
    EXPECT_EQ(text.TextStr().rfind("\\fArial|b0|i0|c0|p34;", 0), 0u) << text.TextStr();
    ExpectPoint(text.P1().FromOcsToWcs(text.Extrusion()), t.At, t.Text);
    EXPECT_EQ(text.Flag71(), t.Attachment);
    EXPECT_DOUBLE_EQ(text.TextHeight(), t.Height);
    EXPECT_EQ(text.ColIndex(), t.Colour);
  }
}

// Straight arrows: shaft 100, head 50 long, 15 wide, shaft radius 3; round: head 50, radius 8, shaft
// radius 2, arc radius 50 from 0 to 180 degrees.
TEST_P(TGrafikGolden, PutsTheLoadArrowsAtTheLoadPoints) {
  for (const TGoldenArrow& a : GetParam().Arrows) {
    SCOPED_TRACE(a.Construction);
    const std::vector<cad::TCAD_Entity*> entities = EntitiesOf(Doc(), a.Construction);
    ASSERT_EQ(entities.size(), 1u);
    const cad::TCAD_Entity& arrow = *entities.front();
    EXPECT_EQ(arrow.ColIndex(), 154);
    ExpectPoint(arrow.Extrusion(), a.Direction, "direction");
    ExpectPoint(arrow.P1().FromOcsToWcs(arrow.Extrusion()), a.Base, "base");
    if (const auto* straight = dynamic_cast<const cad::TArrow_*>(&arrow)) {
      EXPECT_DOUBLE_EQ(straight->LengthSchaft(), 100);
      EXPECT_DOUBLE_EQ(straight->LengthSpitze(), 50);
      EXPECT_DOUBLE_EQ(straight->RadiusSpitze(), 15);
      EXPECT_DOUBLE_EQ(straight->RadiusSchaft(), 3);
    } else {
      const auto* round = dynamic_cast<const cad::TRoundArrow_*>(&arrow);
      ASSERT_NE(round, nullptr);
      EXPECT_DOUBLE_EQ(round->Radius(), 50);
      EXPECT_DOUBLE_EQ(round->RadiusSpitze(), 8);
      EXPECT_DOUBLE_EQ(round->RadiusSchaft(), 2);
      EXPECT_DOUBLE_EQ(round->LengthSpitze(), 50);
      EXPECT_DOUBLE_EQ(round->SchaftStartAngle(), 0);
      EXPECT_DOUBLE_EQ(round->SchaftEndAngle(), 180);
    }
  }
}

TEST_P(TGrafikGolden, DrawsTheChainLinesAndMarksWorkedByHand) {
  for (const TGoldenChainLines& c : GetParam().Chains) ExpectLines(Doc(), c.Construction, c.Lines);
}

// Each side runs from its start corner to its end corner in 20 points, step (side length) / 20 along
// it, and jumps 0..9 mm into the member (v = (u.y, -u.x) points inwards on every side as they run:
// left A -> C, right D -> B, bottom B -> A, top C -> D). The left side stands from 0 down by -h*, the
// others from -h* up by h*; the cover (bottom, left, top, right: 80 points) lies at 0, the ground
// at -h*.
TEST_P(TGrafikGolden, BuildsTheMemberBetweenTheBordersWorkedByHand) {
  const TGoldenScene& s = GetParam();
  const TPoint3D A{s.xL, s.yB, 0}, B{s.xR, s.yB, 0}, C{s.xL, s.yT, 0}, D{s.xR, s.yT, 0};
  struct TSideCase {
    const char* Name;
    TPoint3D From, To;
    double Elevation, Thickness;
  };
  const TSideCase sides[] = {{"cConcreteLeft", A, C, 0, -s.hStar},
                             {"cConcreteRight", D, B, -s.hStar, s.hStar},
                             {"cConcreteBottom", B, A, -s.hStar, s.hStar},
                             {"cConcreteTop", C, D, -s.hStar, s.hStar}};
  std::vector<TPoint3D> cover;
  for (const TSideCase& side : sides) {
    SCOPED_TRACE(side.Name);
    const auto polylines = OfKind<cad::TLWPolyline_>(Doc(), side.Name);
    ASSERT_EQ(polylines.size(), 1u);
    const cad::TLWPolyline_& p = *polylines.front();
    EXPECT_EQ(p.PrivateBrush(), "Kante");
    EXPECT_DOUBLE_EQ(p.Flag38(), side.Elevation);
    EXPECT_DOUBLE_EQ(p.Thickness(), side.Thickness);
    const foundation::TPointList& points = p.Outline();
    ASSERT_EQ(points.size(), 20u);
    ExpectPoint(points.front(), side.From, "start");
    ExpectPoint(points.back(), side.To, "end");
    const TPoint3D u = (side.To - side.From) * (1.0 / side.From.Distance(side.To));
    const TPoint3D v{u.y, -u.x, 0};
    const double step = side.From.Distance(side.To) / 20;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
      const TPoint3D r = points[k] - side.From;
      EXPECT_NEAR(r.x * u.x + r.y * u.y, step * static_cast<double>(k), cTol) << k;
      const double across = r.x * v.x + r.y * v.y;
      EXPECT_NEAR(across, std::round(across), cTol) << k;
      EXPECT_GE(across, -cTol) << k;
      EXPECT_LE(across, 9 + cTol) << k;
    }
  }
  for (const char* name : {"cConcreteBottom", "cConcreteLeft", "cConcreteTop", "cConcreteRight"}) {
    const foundation::TPointList& points = OfKind<cad::TLWPolyline_>(Doc(), name).front()->Outline();
    cover.insert(cover.end(), points.begin(), points.end());
  }
  for (const auto& [name, elevation] :
       {std::pair{"cConcreteCover", 0.0}, std::pair{"cConcreteGround", -s.hStar}}) {
    SCOPED_TRACE(name);
    const cad::TLWPolyline_& p = *OfKind<cad::TLWPolyline_>(Doc(), name).front();
    EXPECT_EQ(p.PrivateBrush(), "Beton");
    EXPECT_DOUBLE_EQ(p.Flag38(), elevation);
    EXPECT_DOUBLE_EQ(p.Thickness(), 0);
    ASSERT_EQ(p.Outline().size(), 80u);
    for (std::size_t i = 0; i < cover.size(); ++i) ExpectPoint(p.Outline()[i], cover[i], std::to_string(i));
  }
}

// The plate: corners at (+-W/2, +-L/2) from the lower left, counter-clockwise, raised by t*; the body in
// colour 9, the outline in 252 drawn unlit, both of steel.
TEST_P(TGrafikGolden, DrawsThePlateAnchorAndCentreMarksWorkedByHand) {
  const TGoldenScene& s = GetParam();
  const auto plate = OfKind<cad::TLWPolyline_>(Doc(), "cAnchorPlate");
  ASSERT_EQ(plate.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plate[i]->ColIndex(), i == 0 ? 9 : 252);
    EXPECT_EQ(plate[i]->PrivateBrush(), "Stahl");
    EXPECT_DOUBLE_EQ(plate[i]->Thickness(), s.tStar);
    EXPECT_DOUBLE_EQ(plate[i]->Flag38(), 0);
    EXPECT_TRUE(plate[i]->IsClosed());
    // A closed outline comes back with its first corner repeated at the end.
    ASSERT_EQ(plate[i]->Outline().size(), s.PlateCorners.size() + 1);
    for (std::size_t k = 0; k <= s.PlateCorners.size(); ++k)
      ExpectPoint(plate[i]->Outline()[k], s.PlateCorners[k % s.PlateCorners.size()],
                  "corner " + std::to_string(k));
  }

  // The anchor: a circle of radius 5 and thickness 10 at (y, z, zA); the nut through
  // a + 10 (cos 60k, sin 60k) at z 0, thickness 5 + zA: cos 60 = 0.5, sin 60 = 0.8660254.
  const auto circles = OfKind<cad::TCircle_>(Doc(), "cAnchor 1");
  ASSERT_EQ(circles.size(), 1u);
  ExpectPoint(circles.front()->P1(), s.Anchor, "anchor");
  EXPECT_DOUBLE_EQ(circles.front()->Radius(), 5);
  EXPECT_DOUBLE_EQ(circles.front()->Thickness(), 10);
  EXPECT_EQ(circles.front()->ColIndex(), 154);
  const auto nut = OfKind<cad::TLWPolyline_>(Doc(), "cAnchor 1");
  ASSERT_EQ(nut.size(), 1u);
  EXPECT_DOUBLE_EQ(nut.front()->Thickness(), 5 + s.Anchor.z);
  const double c = 0.8660254037844386;
  const TPoint3D hexagon[] = {{10, 0, 0},  {5, 10 * c, 0},   {-5, 10 * c, 0},
                              {-10, 0, 0}, {-5, -10 * c, 0}, {5, -10 * c, 0}};
  ASSERT_GE(nut.front()->Outline().size(), 6u);
  for (std::size_t k = 0; k < 6; ++k)
    ExpectPoint(nut.front()->Outline()[k], hexagon[k] + TPoint3D{s.Anchor.x, s.Anchor.y, 0}, "nut");

  ExpectLines(Doc(), "cCenterAnchorPlate", s.PlateCross);
  ExpectLines(Doc(), "cCenterAnchorGroup", s.GroupCross);
  ExpectLines(Doc(), "cCenterLastN", s.LastN);
  const auto centre = OfKind<cad::TCircle_>(Doc(), "cCenterAnchorGroup");
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_DOUBLE_EQ(centre.front()->Radius(), 10);
  ExpectPoint(centre.front()->P1(), s.GroupCross.front().From + TPoint3D{15, 0, 0}, "group centre");
}

INSTANTIATE_TEST_SUITE_P(SampleProjects, TGrafikGolden, ::testing::Values(SeismicScene(), MetricScene()),
                         [](const ::testing::TestParamInfo<TGoldenScene>& aInfo) {
                           return aInfo.index == 0 ? std::string("SeismicSdcD") : std::string("MetricSingle");
                         });

}  // namespace
}  // namespace picture
