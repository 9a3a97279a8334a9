/*
 * Turns one anchor position into drawn constructions in a CAD document and turns mouse events on
 * them back into input ids. A rebuild first reduces the position to millimetre measures, then
 * clears the picture and adds each part from those same measures, so that parts built separately
 * still meet. Parts go into whichever group and construction was opened last, so the order of the
 * calls decides what an entity belongs to. The sort order given to a construction is the link
 * back: hover looks up a hint by it, and a click either switches a concrete edge and rebuilds, or
 * reports an id to edit.
 */
#include "picture/grafik.h"

#include <algorithm>
#include <cmath>

#include "cad/cad_entity.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_list.h"
#include "core/app/checks/global_plausibility.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"
#include "picture/picture_materials.h"

namespace picture {

using cad::TCAD_Entity;
using cad::TUniversalCADObject;
using foundation::TLengthUnit;
using foundation::TLengthValue;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

constexpr double cSqrt2 = 1.41421356237309504880;

// A length that is no finite number (a damaged file) is drawn as 0, so the picture stays finite.
double Finite(double aValue) {
  return std::isfinite(aValue) ? aValue : 0.0;
}
double Mm(const TLengthValue& aValue) {
  return Finite(aValue.GetValueIn(TLengthUnit::lu_mm));
}
// The group's extreme coordinates come in the display length unit.
double MmOfDisplay(double aValue) {
  return Finite(TLengthValue::ConvertValue(aValue, TLengthValue::GetGlobalUnit(), TLengthUnit::lu_mm));
}
// The comparison fails for a NaN, so a NaN counts as zero and no chain or mark is drawn for it.
bool NotZero(double aValue) {
  return std::fabs(aValue) > 1e-12;
}
// Zero counts as positive, so a load of 0 still gets an arrow, pointing along its positive axis.
double SignOf(double aValue) {
  return aValue < 0 ? -1.0 : 1.0;
}
std::string Shortest(const TLengthValue& aValue) {
  return aValue.AsString(false, true, false, 0);
}

// The points of one straight or broken concrete side.
struct TSide {
  const char* Name;
  // Serves twice: as the sort order a click reports, and with FSeed as the seed of this side's
  // random source.
  std::int32_t Id;
  TPoint3D From, To;
  bool Edge;
  TPointList Straight;
  double Elevation, Thickness;
};

}  // namespace

TPointList MakeBreakLine(const TPoint3D& aStart, const TPoint3D& aEnd, int aN, double aAmplitude,
                         std::mt19937& aRandom) {
  TPointList points;
  // Fewer than two points would leave no step to divide by, so the plain line is returned and
  // aRandom is not drawn from.
  if (aN < 2) return {aStart, aEnd};
  const TPoint3D u = (aEnd - aStart).Normalize();
  // The direction turned a quarter to the right of travel. AddConcrete walks its four sides
  // clockwise, so there the inner points move into the concrete and not beyond its border.
  const TPoint3D v{u.y, -u.x, u.z};
  const double step = aStart.Distance(aEnd) / aN;
  std::uniform_int_distribution<int> digit(0, 9);
  points.push_back(aStart);
  // With aN = 20 and a side 2000 long the step is 100: 18 inner points stand at 100 to 1800, and
  // the exact end follows at 2000. One digit is drawn per inner point, in order, so a change to
  // the loop changes every broken line of a given seed.
  for (int k = 1; k <= aN - 2; ++k)
    points.push_back(aStart + u * (k * step) + v * (aAmplitude * digit(aRandom) * 0.1));
  points.push_back(aEnd);
  return points;
}

// Only reads the position, and passes each length through Mm or MmOfDisplay so that the results
// stay finite whatever the file held. The starred values are drawing sizes with a lower limit; t
// and h keep the real ones.
TGrafikMeasures MeasuresOf(const core::TAnchorPosition& aPosition) {
  const core::TGeometry& geometry = aPosition.Geometry();
  const core::TAnchorPlate& plate = geometry.AnchorPlate();
  const core::TConcrete& concrete = geometry.Concrete();
  const core::TAnchorGroup& group = geometry.AnchorGroup();
  TGrafikMeasures m;
  m.P = plate.FVisible;
  m.W = Mm(plate.FWidth);
  // A circular plate has only a diameter, kept in the width. Taking it as the length too lets the
  // rest of the picture place things around W and L without asking for the shape.
  m.L = plate.FShape == catalogue::TAnchorPlateShape::apsKreis ? m.W : Mm(plate.FLength);
  m.t = Mm(plate.FThickness);
  // The heights build on this. A shown plate of t = 10 gives zA = 10, zT = 10.5 and zC = 15; one
  // of t = 2 is drawn 4 thick, with zA = 4, zT = 4.5 and zC = 7.
  m.tStar = std::max(m.t, 4.0);
  m.zA = m.P ? m.tStar : 0.0;
  m.zT = m.P ? m.tStar + 0.5 : 0.5;
  m.zC = m.P ? m.t + 5 : 0.0;
  m.e = m.P ? m.t : 0.0;
  m.h = Mm(concrete.FThickness);
  // A thin or missing member is still drawn 50 deep, so it can be seen; the dimension chain goes
  // on showing the real value.
  m.hStar = std::max(m.h, 50.0);
  m.Left = MmOfDisplay(group.Left());
  m.Right = MmOfDisplay(group.Right());
  m.Bottom = MmOfDisplay(group.Bottom());
  m.Top = MmOfDisplay(group.Top());
  m.ly = Mm(aPosition.Profile().FPositionY);
  m.lz = Mm(aPosition.Profile().FPositionZ);
  // A border lies at the edge when the edge is near, at most 300 mm beyond the plate otherwise.
  m.xL =
      -std::min(concrete.FEdgeLeft ? Mm(concrete.FEdgeDistanceLeft) - m.Left : 2000 - m.Left, m.W / 2 + 300);
  // Edge distances count from the outermost anchor, not from the origin. With Right = 100, W = 300
  // and an edge distance of 150 the border is at 250, below the limit of 150 + 300 = 450. With no
  // edge, 2100 is cut to 450. The left and bottom borders follow the same rule with the sign
  // turned.
  m.xR = std::min(concrete.FEdgeRight ? Mm(concrete.FEdgeDistanceRight) + m.Right : m.Right + 2000,
                  m.W / 2 + 300);
  m.yB = -std::min(concrete.FEdgeBottom ? Mm(concrete.FEdgeDistanceBottom) - m.Bottom : 2000 - m.Bottom,
                   m.L / 2 + 300);
  m.yT = std::min(concrete.FEdgeTop ? Mm(concrete.FEdgeDistanceTop) + m.Top : m.Top + 2000, m.L / 2 + 300);
  return m;
}

namespace {

// The load points of N, Vy, Vz, Mx, My, Mz (input ids 3002..3007).
TPoint3D GetLoadPoint(std::int32_t aId, const core::TLoads& aLoads, const TGrafikMeasures& aM) {
  switch (aId) {
    case 3002:
      // A negative load starts 150 further out than a positive one, because its arrow points the
      // opposite way. The label offsets in AddLoads make up for the same 150, so the two must
      // change together.
      return {aM.ly, aM.lz, aM.e + (aLoads.FN_u.Value() < 0 ? 300.0 : 150.0)};
    case 3003:
      return {aM.W / 2 + (aLoads.FV_uy.Value() < 0 ? 365.0 : 215.0), aM.lz, aM.e + 100};
    case 3004:
      return {aM.ly, aM.L / 2 + (aLoads.FV_uz.Value() < 0 ? 365.0 : 215.0), aM.e + 100};
    case 3005:
      return {aM.ly, aM.lz, 450};
    case 3006:
      return {-aM.W / 2 - 215, aM.lz, aM.e + 100};
    default:
      return {aM.ly, -aM.L / 2 - 215, aM.e + 100};
  }
}

}  // namespace

TGrafik::TGrafik(cad::TCAD_Document& aDocument, TTextLookup aTexts)
    : TCustomGrafik(aDocument), FTexts(std::move(aTexts)) {
  // Set once here, since no rebuild sets the materials again; the brushes named further down, such
  // as "Beton" and "Stahl", are asked for by name only.
  const cad::TGLMaterialLibrary materials = PictureMaterials();
  FDoc.SetMaterialLibrary(&materials);
}

std::string TGrafik::Text(std::int32_t aTextId) const {
  return FTexts ? FTexts(aTextId) : core::GetLanguageText(aTextId);
}

// A missing view is allowed: the document is still filled, only zoom, camera and the update
// bracket are left out. With a view, BeginUpdate and EndUpdate must stay paired around the whole
// rebuild.
void TGrafik::Aktualisize(const core::TAnchorPosition& aPosition) {
  cad::TCAD_View* view = FDoc.CurrentView();
  if (view != nullptr) view->BeginUpdate();
  const TGrafikMeasures m = MeasuresOf(aPosition);
  // Must be set before AddLoads, which writes the symbols into the labels. HintFor reads it later,
  // so hint and label use the same symbols.
  FAci318Symbols = aPosition.DesignMethod() == catalogue::TVerfahrenSelect::veACI318;
  ClearPicture();
  AddLight();
  AddAnchors(aPosition, m);
  AddDimensionChains(aPosition, m);
  AddLoads(aPosition, m);
  AddConcrete(aPosition, m);
  AddAnchorPlate(aPosition, m);
  AddCentreMarks(aPosition, m);
  if (view != nullptr) {
    // The flag is set only when there was a view to zoom, so a picture first built without one is
    // zoomed at its first rebuild with one. Later rebuilds keep the user's zoom.
    if (!fIsZoomed) {
      view->Zoom_Alles();
      fIsZoomed = true;
    }
    view->ReSetCamera(false);
  }
  // The selection and the hint belong to constructions of the picture just replaced, so they are
  // dropped with it.
  FDoc.Fang().SelectedConstr.Clear();
  FHoverHint.clear();
  FHintVisible = false;
  if (view != nullptr) view->EndUpdate();
}

void TGrafik::AddLight() {
  AddGroup("gLight", false);
  // The sort order -1 matches no side, no editable id and no hint, so parts under it answer
  // neither hover nor click. The other decorative parts use it for the same reason.
  AddConstruction("cLight", -1);
  if (cad::TCAD_EntityList* list = CurrentList())
    list->AddLight(1, 1, 0, {200, -400, 600}, true, 0, 0, 60, 0, 1, 0xC0C0C0, 0xC0C0C0, 0,
                   cad::TLightStyle::lsSpot, {-0.2, 0.4, -1});
}

void TGrafik::AddAnchors(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  AddGroup("gAnchors", true);
  const core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  const TPoint3D centre{Mm(group.FPositionY), Mm(group.FPositionZ), 0};
  for (const auto& item : aPosition.Geometry().AnchorGroup().Positions()) {
    // FID counts from 0, the numbers in the picture from 1.
    const int n = item->FID + 1;
    const TPoint3D a{Mm(item->FPositionY), Mm(item->FPositionZ), aM.zA};
    AddConstruction(foundation::Format("%s %d", {"cAnchor", n}), -1);
    if (item->FLangloch != core::TLangloch::llNone) {
      // A slot 40 long and 10 wide: straight sides, semicircular ends.
      const bool vertical = item->FLangloch == core::TLangloch::llVertical;
      TPointList outline;
      for (const TPoint3D& p :
           {TPoint3D{-15, 5, 0}, TPoint3D{15, 5, 0}, TPoint3D{15, -5, 0}, TPoint3D{-15, -5, 0}}) {
        // A quarter turn, not a mirror image: (-15, 5) becomes (-5, -15). The corners keep their
        // clockwise order, so the same bulges fit both slot directions.
        const TPoint3D turned = vertical ? TPoint3D{-p.y, p.x, 0} : p;
        outline.push_back({turned.x + a.x, turned.y + a.y, 0});
      }
      // One bulge per segment, starting at the corner of the same index: 0 is straight and -1 a
      // clockwise half circle. The ends of radius 5 add 5 on each side of the straight 30, which
      // makes the length of 40.
      AddLangloch(177, a, outline, {0, -1, 0, -1});
    }
    AddDuebel(154, a, 5, 10);
    TPointList nut;
    // Corners of a regular hexagon of radius 10 around the anchor, beginning at angle 0; k = 1
    // gives (5, 8.66) from the middle. They lie at z = 0, so the plate's height comes in through
    // zA in the AddMutter call.
    for (int k = 0; k < 6; ++k) {
      const double angle = k * 60.0 * 3.14159265358979323846 / 180.0;
      nut.push_back({a.x + 10 * std::cos(angle), a.y + 10 * std::sin(angle), 0});
    }
    AddMutter(251, nut, 5 + aM.zA);
    // The number stands beside its anchor on the side away from the group's centre, where neither the
    // centre's mark nor the numbers of the other anchors are, however close the anchors stand.
    const double dx = a.x - centre.x, dy = a.y - centre.y;
    // With the centre at (0, 0) an anchor at (-50, 50) has its number at (-70, 70). Offsets within
    // 0.5 mm count as none, so rounding can't flip the side; an anchor on the centre itself has
    // its number to the right and below.
    AddText(7, a + TPoint3D{dx < -0.5 ? -20.0 : 20.0, dy > 0.5 ? 20.0 : -20.0, 10}, std::to_string(n), 20, 0,
            8);
  }
}

void TGrafik::AddDimensionChains(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  const core::TGeometry& geometry = aPosition.Geometry();
  const core::TAnchorPlate& plate = geometry.AnchorPlate();
  const core::TConcrete& concrete = geometry.Concrete();
  const core::TAnchorGroup& group = geometry.AnchorGroup();
  const double W = aM.W, L = aM.L, zC = aM.zC;
  const auto chain = [&](const char* aName, std::int32_t aId, const TPoint3D& aFrom, const TPoint3D& aTo,
                         double aValue, bool aOpposite, bool aHighlight) {
    // The construction has to be opened first, as it gives the chain the input id for hover and
    // click. The end points are millimetres, while aValue is the number as entered and is not
    // derived from them.
    AddConstruction(aName, aId);
    AddMasskette(aFrom, aTo, aValue, aOpposite, aHighlight);
  };
  AddGroup("gMassketten", true);
  const bool rectangular = plate.FShape == catalogue::TAnchorPlateShape::apsViereck ||
                           plate.FShape == catalogue::TAnchorPlateShape::apsEllipse;
  if (aM.P && rectangular) {
    chain("cAnchorPlateWidth", 2011, {-W / 2, -L / 2 - 65, zC}, {W / 2, -L / 2 - 65, zC},
          plate.FWidth.Value(), false, false);
    chain("cAnchorPlateLength", 2012, {-W / 2 - 65, -L / 2, zC}, {-W / 2 - 65, L / 2, zC},
          plate.FLength.Value(), true, false);
  } else if (aM.P && plate.FShape == catalogue::TAnchorPlateShape::apsKreis) {
    // A circle gets a single chain under an id of its own, so its hint and editor differ from
    // those of a rectangular width. Shapes other than these three get no plate chain.
    chain("cAnchorPlateWidth", 2013, {-W / 2, -L / 2 - 65, zC}, {W / 2, -L / 2 - 65, zC},
          plate.FWidth.Value(), false, false);
  }
  // Drawn over hStar but labelled with the real thickness: for h = 20 the chain is 50 long and
  // reads the entered value. A thickness of zero sets the highlight flag.
  chain("cMKConcreteThickness", 2001, {W / 2 + 65, aM.yB - 1, -aM.hStar}, {W / 2 + 65, aM.yB - 1, 0},
        concrete.FThickness.Value(), false, !NotZero(aM.h));
  // The chain starts at the drawn border, which may be cut short. With Left = -100, W = 300 and a
  // distance of 1000 mm it runs from -450 to -100, yet shows the full distance. The edge chains
  // stand 140 outside the plate, clear of the spacings at 65.
  if (concrete.FEdgeLeft)
    chain("cMKEdgeLeft", 2003, {aM.xL, L / 2 + 140, zC}, {aM.Left, L / 2 + 140, zC},
          concrete.FEdgeDistanceLeft.Value(), false, false);
  if (concrete.FEdgeRight)
    chain("cMKEdgeRight", 2005, {aM.Right, L / 2 + 140, zC}, {aM.xR, L / 2 + 140, zC},
          concrete.FEdgeDistanceRight.Value(), false, false);
  if (concrete.FEdgeBottom)
    chain("cMKEdgeBottom", 2007, {W / 2 + 140, aM.yB, zC}, {W / 2 + 140, aM.Bottom, zC},
          concrete.FEdgeDistanceBottom.Value(), false, false);
  if (concrete.FEdgeTop)
    chain("cMKEdgeTop", 2009, {W / 2 + 140, aM.yT, zC}, {W / 2 + 140, aM.Top, zC},
          concrete.FEdgeDistanceTop.Value(), false, false);
  // The second spacing in y needs no conversion, because its chain simply ends at the rightmost
  // anchor: Left = -100, sy1 = 80 and Right = 100 give -100 to -20 and -20 to 100. In z the first
  // spacing is measured down from the top and the second up from the bottom.
  const double sy1 = Mm(group.FSy1), sz1 = Mm(group.FSz1), sz2 = Mm(group.FSz2);
  if (NotZero(group.FSy1.Value()))
    chain("cAchsabstandSy1", 2018, {aM.Left, L / 2 + 65, zC}, {aM.Left + sy1, L / 2 + 65, zC},
          group.FSy1.Value(), false, false);
  if (NotZero(group.FSy2.Value()))
    chain("cAchsabstandSy2", 2019, {aM.Left + sy1, L / 2 + 65, zC}, {aM.Right, L / 2 + 65, zC},
          group.FSy2.Value(), false, false);
  if (NotZero(group.FSz1.Value()))
    chain("cAchsabstandSz1", 2020, {W / 2 + 65, aM.Top, zC}, {W / 2 + 65, aM.Top - sz1, zC},
          group.FSz1.Value(), false, false);
  if (NotZero(group.FSz2.Value()))
    chain("cAchsabstandSz2", 2021, {W / 2 + 65, aM.Bottom, zC}, {W / 2 + 65, aM.Bottom + sz2, zC},
          group.FSz2.Value(), false, false);
  // Stays last, because the marks open no construction and fall into the one that is current at
  // this moment.
  AddOffsetMarks(aPosition, aM);
}

// The label goes to the middle of the line, 10 above it, and is added even when no line entity
// came back.
void TGrafik::AddDashedMark(const TPoint3D& aFrom, const TPoint3D& aTo, const std::string& aLabel) {
  if (TCAD_Entity* line = AddLine(254, aFrom, aTo, false)) {
    line->SetLineTypeID(1);
    line->SetLineTypeScale(0.5);
  }
  AddText(254, (aFrom + aTo) * 0.5 + TPoint3D{0, 0, 10}, aLabel, 20, 0, 8);
}

// Still in the last chain's companion construction, so the marks take no part in hover and click.
void TGrafik::AddOffsetMarks(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  const core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  const double gy = Mm(group.FPositionY), gz = Mm(group.FPositionZ);
  if (NotZero(gy) || NotZero(gz)) {
    // The group's offset goes first along y and then along x, the profile's below the other way
    // round. With both at (30, 40) one path bends at (0, 40) and the other at (30, 0), so the two
    // don't cover each other; the extra heights of 1 and 2 separate them where they cross.
    const TPoint3D start{0, 0, aM.zT + 1};
    const TPoint3D corner = start + TPoint3D{0, gz, 0};
    if (NotZero(gz)) AddDashedMark(start, corner, Shortest(group.FPositionZ));
    if (NotZero(gy)) AddDashedMark(corner, corner + TPoint3D{gy, 0, 0}, Shortest(group.FPositionY));
  }
  const core::TProfile& profile = aPosition.Profile();
  if (NotZero(aM.ly) || NotZero(aM.lz)) {
    const TPoint3D start{0, 0, aM.zT + 2};
    const TPoint3D corner = start + TPoint3D{aM.ly, 0, 0};
    if (NotZero(aM.ly)) AddDashedMark(start, corner, Shortest(profile.FPositionY));
    if (NotZero(aM.lz)) AddDashedMark(corner, corner + TPoint3D{0, aM.lz, 0}, Shortest(profile.FPositionZ));
  }
}

std::string TGrafik::GetLoadName(std::int32_t aInputId, bool aAci318) {
  static const char* const cAci[] = {"Nu", "Vuy", "Vuz", "Mux", "Muy", "Muz"};
  static const char* const cOther[] = {"Nd", "Vyd", "Vzd", "Mxd", "Myd", "Mzd"};
  // Guards the table index below: 3004 reads entry 2, "Vuz" or "Vzd", while 3001 or 3008 would
  // read outside the tables.
  if (aInputId < 3002 || aInputId > 3007) return {};
  return (aAci318 ? cAci : cOther)[aInputId - 3002];
}

void TGrafik::AddLoads(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  const core::TLoads& loads = aPosition.Loads();
  struct TLoad {
    std::int32_t Id;
    const char* Label;
    const char* Arrow;
    bool Shown;
    double Value;
    std::string Text;
    TPoint3D Offset, NegativeOffset;
    int Attachment;
    bool Round;
    TPoint3D Axis;  // the direction for a positive value
  };
  // A shear that isn't possible for the position loses both its label and its arrow. Mx depends on
  // the anchor arrangement in the same way, and My and Mz appear only with a visible plate.
  const bool vuy = FShear == nullptr || FShear->IsVuyPossible(aPosition);
  const bool vuz = FShear == nullptr || FShear->IsVuzPossible(aPosition);
  const bool mux = core::IsMuxPossible(aPosition.Geometry().AnchorGroup().Arrangement());
  const std::string n = loads.FN_u.AsString(true, true, false, 0),
                    vy = loads.FV_uy.AsString(true, true, false, 0),
                    vz = loads.FV_uz.AsString(true, true, false, 0),
                    mx = loads.FM_ux.AsString(true, true, false, 0),
                    my = loads.FM_uy.AsString(true, true, false, 0),
                    mz = loads.FM_uz.AsString(true, true, false, 0);
  const TLoad table[] = {
      {3002,
       "cTensile",
       "cTensileArrow",
       true,
       loads.FN_u.Value(),
       n,
       // Beside the arrow and below the group's centre line, where the chains of the spacings in z
       // put their texts on that line.
       {30, -30, 0},
       {30, -30, -150},
       1,
       false,
       {0, 0, 1}},
      {3003,
       "cShearY",
       "cShearYArrow",
       vuy,
       loads.FV_uy.Value(),
       vy,
       {100, -30, 0},
       {-50, -30, 0},
       1,
       false,
       {1, 0, 0}},
      {3004,
       "cShearZ",
       "cShearZArrow",
       vuz,
       loads.FV_uz.Value(),
       vz,
       {-30, 100, 0},
       {-30, -50, 0},
       6,
       false,
       {0, 1, 0}},
      {3005,
       "cBendingMomentX",
       "cBendingMomentXArrow",
       mux,
       loads.FM_ux.Value(),
       mx,
       {60, 30, 0},
       {60, 30, 0},
       7,
       true,
       {0, 0, 1}},
      {3006,
       "cBendingMomentY",
       "cBendingMomentYArrow",
       aM.P,
       loads.FM_uy.Value(),
       my,
       {-30, 30, 0},
       {-30, 30, 0},
       9,
       true,
       {1, 0, 0}},
      {3007,
       "cBendingMomentZ",
       "cBendingMomentZArrow",
       aM.P,
       loads.FM_uz.Value(),
       mz,
       {90, 0, 0},
       {90, 0, 0},
       4,
       true,
       {0, 1, 0}},
  };
  AddGroup("gLoads", true);
  for (const TLoad& load : table) {
    if (!load.Shown) continue;
    const double s = SignOf(load.Value);
    const TPoint3D point = GetLoadPoint(load.Id, loads, aM);
    AddConstruction(load.Label, load.Id);
    const std::string label =
        foundation::Format("%s = %s", {GetLoadName(load.Id, FAci318Symbols), load.Text});
    // The two offsets keep the label in place when the sign changes. Vy stands at W/2 + 215 + 100
    // = W/2 + 315 when positive and at W/2 + 365 - 50 = W/2 + 315 when negative; N is at e + 150
    // either way.
    AddText(152, point + (s < 0 ? load.NegativeOffset : load.Offset), label, 35, 0, load.Attachment);
    // The arrow gets its own construction under -1, so only the label leads to the load's editor.
    AddConstruction(load.Arrow, -1);
    // The arrow's start must be converted with this signed direction, because the object
    // coordinate system depends on the normal; using the unsigned axis would misplace the arrows
    // of negative loads.
    const TPoint3D direction = load.Axis * s;
    if (load.Round)
      AddPfeil_rund(154, point.FromWcsToOcs(direction), direction);
    else
      AddPfeil(154, point.FromWcsToOcs(direction), direction, 100);
  }
}

void TGrafik::AddConcrete(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  FDoc.SetCurrentColIndex(7);
  TUniversalCADObject* group = AddGroup("gConcrete", true);
  if (group != nullptr && group->ChildList() != nullptr) group->ChildList()->Clear();
  // A and B are the bottom corners, C and D the top ones, left before right. The sides below run A
  // to C, C to D, D to B and B to A, which is the clockwise walk that MakeBreakLine's sideways
  // shift relies on.
  const TPoint3D A{aM.xL, aM.yB, 0}, B{aM.xR, aM.yB, 0}, C{aM.xL, aM.yT, 0}, D{aM.xR, aM.yT, 0};
  const double h = aM.hStar;
  const core::TConcrete& c = aPosition.Geometry().Concrete();
  // The left side is given from 0 downwards and the others from -h upwards; all four cover the
  // same depth from 0 to -h.
  TSide sides[] = {
      {"cConcreteLeft", 2002, A, C, c.FEdgeLeft, {A, C, A}, 0, -h},
      {"cConcreteRight", 2004, D, B, c.FEdgeRight, {D, B, B}, -h, h},
      {"cConcreteBottom", 2006, B, A, c.FEdgeBottom, {B, A, B}, -h, h},
      {"cConcreteTop", 2008, C, D, c.FEdgeTop, {C, D, C}, -h, h},
  };
  TPointList points[4];
  for (int i = 0; i < 4; ++i) {
    TSide& side = sides[i];
    std::seed_seq seed{FSeed, static_cast<std::uint32_t>(side.Id)};
    std::mt19937 random(seed);
    // An amplitude of 10 times a digit of 0 to 9 times 0.1 shifts each inner point by 0 to 9 mm.
    points[i] = side.Edge ? side.Straight : MakeBreakLine(side.From, side.To, 20, 10, random);
    AddConstruction(side.Name, side.Id);
    AddLWPolyline(7, points[i], {}, side.Thickness, side.Elevation, side.Edge ? "Beton" : "Kante");
  }
  // The cover and the ground run bottom, left, top, right.
  TPointList outline;
  // This order lets each side start at the corner the one before it leads to: B to A, A to C, C to
  // D, D to B. The same points as in the side faces are used, so cover and ground fit the broken
  // sides exactly.
  for (int i : {2, 0, 3, 1}) outline.insert(outline.end(), points[i].begin(), points[i].end());
  AddConstruction("cConcreteCover", -1);
  AddLWPolyline(7, outline, {}, 0, 0, "Beton");
  AddConstruction("cConcreteGround", -1);
  AddLWPolyline(7, outline, {}, 0, -h, "Beton");
}

void TGrafik::AddAnchorPlate(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  if (!aM.P) return;
  const TPointList outline = aPosition.Geometry().AnchorPlate().GetPoints(TLengthUnit::lu_mm);
  const bool finite = std::all_of(outline.begin(), outline.end(), [](const TPoint3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
  // Here a damaged outline is left out as a whole and not set to 0, and this happens before the
  // group is opened, so no empty plate group stays behind.
  if (!finite) return;
  AddGroup("gAnchorPlate", false);
  AddConstruction("cAnchorPlate", -1);
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return;
  // Bulges of 0 make every segment straight, so a round plate looks as smooth as the number of
  // points GetPoints returns.
  const foundation::TBulgeList bulges(outline.size(), 0.0);
  FDoc.SetCurrentColIndex(9);
  if (TCAD_Entity* plate = list->AddLWPolyLine(1, 1, 0, {0, 0, 1}, aM.tStar, outline, bulges, 1, 0, 1)) {
    plate->SetPrivateBrush("Stahl");
    plate->SetTKFlag(7);
  }
  FDoc.SetCurrentColIndex(252);
  // A second body over the same outline and height, in another colour and without lighting.
  if (TCAD_Entity* edge = list->AddLWPolyLine(1, 1, 0, {0, 0, 1}, aM.tStar, outline, bulges, 1, 0, 1)) {
    edge->SetPrivateBrush("Stahl");
    edge->SetTKFlag(7);
    edge->EnableLightning(false);
  }
}

void TGrafik::AddCentreMarks(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM) {
  AddGroup("gMittelpunkte", false);
  if (aM.P) {
    AddConstruction("cCenterAnchorPlate", -1);
    const TPoint3D c{0, 0, aM.zT};
    // Each arm is 15 long along the diagonal, about 10.6 in x and in y. That makes this cross as
    // large as the upright one of the anchor group, and the two stay apart when both centres
    // coincide.
    const double d = 15 / cSqrt2;
    AddLine(7, c + TPoint3D{-d, -d, 0}, c + TPoint3D{d, d, 0}, false);
    AddLine(7, c + TPoint3D{d, -d, 0}, c + TPoint3D{-d, d, 0}, false);
  }
  AddConstruction("cCenterAnchorGroup", -1);
  TPoint3D g = aPosition.Geometry().AnchorGroup().GetCenter();
  // The height is replaced by zT, half a millimetre above the plate or the bare concrete, so the
  // mark doesn't lie in the surface.
  g = {Finite(g.x), Finite(g.y), aM.zT};
  AddLine(255, g - TPoint3D{15, 0, 0}, g + TPoint3D{15, 0, 0}, false);
  AddLine(255, g - TPoint3D{0, 15, 0}, g + TPoint3D{0, 15, 0}, false);
  if (cad::TCAD_EntityList* list = CurrentList()) {
    FDoc.SetCurrentColIndex(255);
    if (auto* circle = dynamic_cast<cad::TCircle_*>(list->AddCircle(1, 1, 0, {0, 0, 1}, 0, 9, g, 10))) {
      circle->SetSegments(6);
      circle->SetTKFlag(3);
    }
  }
  AddConstruction("cCenterLastN", -1);
  const TPoint3D foot{aM.ly, aM.lz, aM.zT};
  const auto styled = [this](const TPoint3D& aFrom, const TPoint3D& aTo) {
    if (TCAD_Entity* line = AddLine(153, aFrom, aTo, false)) {
      line->SetLineWidth(2);
      line->SetLineTypeID(1);
      line->SetLineTypeScale(2.5);
    }
  };
  // Starts at the very point AddLoads uses for N, so the line follows the arrow when the sign
  // changes. For a shown plate with t = 10 and a positive N it runs from z = 160 down to 10.5,
  // where the cross marks the foot.
  styled(GetLoadPoint(3002, aPosition.Loads(), aM), foot);
  styled(foot - TPoint3D{30, 0, 0}, foot + TPoint3D{30, 0, 0});
  styled(foot - TPoint3D{0, 30, 0}, foot + TPoint3D{0, 30, 0});
}

// --- hover and click ------------------------------------------------------------------------------

bool TGrafik::IsConcreteSide(std::int32_t aSortOrder) {
  return aSortOrder == 2002 || aSortOrder == 2004 || aSortOrder == 2006 || aSortOrder == 2008;
}

bool TGrafik::IsEditable(std::int32_t aSortOrder) {
  // Shares no id with the concrete sides: each side's even id is followed by the odd id of its
  // edge distance, such as 2002 and 2003. A click therefore either switches or edits.
  return aSortOrder == 2001 || aSortOrder == 2003 || aSortOrder == 2005 || aSortOrder == 2007 ||
         aSortOrder == 2009 || (aSortOrder >= 2011 && aSortOrder <= 2014) ||
         (aSortOrder >= 2018 && aSortOrder <= 2021) || (aSortOrder >= 3002 && aSortOrder <= 3007);
}

std::string TGrafik::HintFor(std::int32_t aSortOrder) const {
  const auto withUnit = [](const std::string& aText, const std::string& aUnit) {
    return foundation::Format("%s [%s]", {aText, aUnit});
  };
  // Read at each call, so the hint follows a change of the display unit without a rebuild.
  const std::string length = TLengthValue::GetUnitSuffix();
  switch (aSortOrder) {
    case 2001:
      return withUnit(Text(20000038), length);
    case 2002:
      return Text(20000106);
    case 2003:
      return withUnit(Text(20000010), length);
    case 2004:
      return Text(20000107);
    case 2005:
      return withUnit(Text(20000011), length);
    case 2006:
      return Text(20000108);
    case 2007:
      return withUnit(Text(20000012), length);
    case 2008:
      return Text(20000109);
    case 2009:
      return withUnit(Text(20000013), length);
    case 2011:
      return withUnit(Text(20000033), length);
    case 2012:
      return withUnit(Text(20000091), length);
    case 2013:
      return withUnit(Text(20000865), length);
    case 2018:
    case 2019:
      return withUnit(Text(20000081), length);
    case 2020:
    case 2021:
      return withUnit(Text(20000082), length);
    default:
      break;
  }
  if (aSortOrder >= 3002 && aSortOrder <= 3004)
    return withUnit(GetLoadName(aSortOrder, FAci318Symbols), foundation::TForceValue::GetUnitSuffix());
  if (aSortOrder >= 3005 && aSortOrder <= 3007)
    return withUnit(GetLoadName(aSortOrder, FAci318Symbols), foundation::TMomentValue::GetUnitSuffix());
  return {};
}

void TGrafik::DoMouseMove(int aX, int aY) {
  // The base call comes first, because the code below relies on the construction under the mouse
  // being up to date.
  TCustomGrafik::DoMouseMove(aX, aY);
  if (fCurConstruction != nullptr) {
    FHoverHint = HintFor(fCurConstruction->SortOrder());
    // Set for whatever construction is found, even one whose hint text is empty.
    FHintVisible = true;
    FDoc.SetGLAreaCursor(cad::TCADCursor::crHandPoint);
  } else {
    FHoverHint.clear();
    FHintVisible = false;
    FDoc.SetGLAreaCursor(cad::TCADCursor::crDefault);
  }
}

void TGrafik::ToggleConcreteEdge(core::TAnchorProject& aProject, std::int32_t aSortOrder) {
  core::TAnchorPosition* position = aProject.CurrentPosition();
  if (position == nullptr) return;
  core::TConcrete& concrete = position->Geometry().Concrete();
  bool* edge = aSortOrder == 2002   ? &concrete.FEdgeLeft
               : aSortOrder == 2004 ? &concrete.FEdgeRight
               : aSortOrder == 2006 ? &concrete.FEdgeBottom
               : aSortOrder == 2008 ? &concrete.FEdgeTop
                                    : nullptr;
  // An id that is no concrete side leaves the project untouched and not marked as changed. The
  // picture isn't rebuilt here; that is up to the caller.
  if (edge == nullptr) return;
  *edge = !*edge;
  // A switched edge is an edit like any other: the project must ask to be saved.
  aProject.SetLastChangedItem(aSortOrder);
  aProject.SetChanged(true);
}

void TGrafik::DoConstructionsSelected() {
  TCustomGrafik::DoConstructionsSelected();
  // Reset first, so a click on nothing, or on a part without a meaning, is reported as ckNone and
  // not as the click before it.
  FLastClick = {};
  if (fCurConstruction == nullptr) {
    if (OnClick) OnClick(FLastClick);
    return;
  }
  // Copied now, because the rebuild below clears the picture this construction belongs to.
  const std::int32_t id = fCurConstruction->SortOrder();
  if (IsConcreteSide(id)) {
    // This way out does not call OnClick: with no position to change there is nothing to report,
    // and LastClick stays at ckNone.
    if (FProject == nullptr || FProject->CurrentPosition() == nullptr) return;
    ToggleConcreteEdge(*FProject, id);
    FLastClick = {TGrafikClick::TKind::ckEdgeToggled, id};
    // Rebuilt before OnClick runs, so the listener finds the edge already switched in both project
    // and picture.
    Aktualisize(*FProject->CurrentPosition());
  } else if (IsEditable(id)) {
    FLastClick = {TGrafikClick::TKind::ckEditor, id};
  }
  if (OnClick) OnClick(FLastClick);
}

}  // namespace picture
