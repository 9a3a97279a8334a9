/*
 * Builds and shows a three-dimensional picture in a CAD document: it sets up camera, mouse and
 * selection, fills a tree of groups and constructions with entities, and tracks the construction
 * under the mouse or picked. A caller first makes a group current, then a construction, and then
 * calls the builders, which draw into the current construction and return null without one. Before
 * rendering, the document calls back so that texts and axes can be turned to the camera. The
 * document is shared state: colour, current group and current construction all live there.
 */
#include "picture/custom_grafik.h"

#include <algorithm>
#include <cmath>

#include "cad/cad_entity.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_mtext.h"
#include "foundation/cad_utilities.h"
#include "foundation/format_settings.h"
#include "foundation/number_format.h"

namespace picture {

using cad::TCAD_Entity;
using cad::TUniversalCADObject;
using foundation::TPoint3D;

namespace {

constexpr double cPi = 3.14159265358979323846;
const TPoint3D cUp{0, 0, 1};
// The text codes that open every picture text: Arial, upright, regular, character set 0, pitch 34.
constexpr const char* cTextFont = "\\fArial|b0|i0|c0|p34;";

// Takes the angle in degrees, counted from the x axis, and keeps z: from (0, 0, 5) with length 20
// and angle 90 the result is (0, 20, 5), up to rounding.
TPoint3D Polar(const TPoint3D& aFrom, double aLength, double aAngleDeg) {
  const double r = aAngleDeg * cPi / 180.0;
  return {aFrom.x + aLength * std::cos(r), aFrom.y + aLength * std::sin(r), aFrom.z};
}

// The selection hands out a hit only when the construction and its group take part.
bool IsPickable(const TUniversalCADObject& aObject) {
  // Constructions added with sort order -1, such as the lines of a dimension chain, fail the first
  // test.
  return aObject.SortOrder() >= 0 && aObject.ShellFangWithParents();
}

}  // namespace

// The entity list factory goes in first, so that it is in place for whatever lists Initialize and
// New create. CurrentList depends on its kind of list.
TPictureDocument::TPictureDocument(int aWidth, int aHeight) {
  cad::InstallEntityListFactory(FDocument);
  FDocument.Initialize(aWidth, aHeight);
  FDocument.New(true);
  FDocument.CurrentView()->SetClientAreaColor({1, 1, 1, 1});
}

// Keeps a reference, so the document must outlive this object; the destructor still uses it. The
// axes come last, which is why the render callback tests whether they exist.
TCustomGrafik::TCustomGrafik(cad::TCAD_Document& aDocument) : FDoc(aDocument) {
  InitCamera();
  InitSelection();
  InitMouseInteraction();
  ResetView(false);
  InitAxes();
}

// The three callbacks capture this. They are removed here because the document lives on and would
// otherwise call into a destroyed object.
TCustomGrafik::~TCustomGrafik() {
  FDoc.OnBeforeRender = nullptr;
  FDoc.OnMouseMoving = nullptr;
  FDoc.Fang().OnConstructionsSelected = nullptr;
}

// The design axes: X along the anchor (picture z), Y along picture x, Z along picture y.
void TCustomGrafik::InitAxes() {
  FCoordinateAxes = std::make_unique<cad::TCoordinateAxes>(&FDoc, &FAxisEntities);
  // The directions must be set before Build, which makes the axes from them.
  FCoordinateAxes->SetDirectionsArrow({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  FCoordinateAxes->Build();
}

void TCustomGrafik::InitCamera() {
  cad::TCAD_View* view = FDoc.CurrentView();
  // Without a view the render callback is not installed either, so neither texts nor axes would
  // follow the camera.
  if (view == nullptr) return;
  view->ClientAreaCamera().CameraStyle = cad::TGLCameraStyle::csPerspective;
  view->ClientAreaCamera().SetCameraZDistance(1500.0f);
  view->SetCameraFocallength(1000);
  FDoc.OnBeforeRender = [this](cad::TRenderContextInfo& rci, bool aRenderSelf, bool aRenderChildren) {
    // Done before each rendering, so the texts match the rotation the view has at that moment.
    TurnTextsToCamera();
    if (rci.Renderer != nullptr) rci.Renderer->Enable(cad::TGLCapability::Lighting);
    if (FCoordinateAxes) {
      FCoordinateAxes->RotateTextToCamera();
      FCoordinateAxes->Render(rci, aRenderSelf, aRenderChildren);
    }
  };
}

void TCustomGrafik::InitSelection() {
  cad::TCAD_Fang& fang = FDoc.Fang();
  fang.SetDrawAfterSearchForConstruction(false);
  fang.SetSearchType(cad::TCADSearch_Type::ftObject);
  fang.SetFangStyle(cad::TCADFang_Style::fsRed_and_Bold);
  fang.SelectionColor = 250;
  // No priority list: the engine reads its entries as group ids, and the picture's own choice among
  // the hits (a chain or a load first) is made in DoConstructionsSelected.
  fang.OnConstructionsSelected = [this](cad::TCAD_Fang&) { DoConstructionsSelected(); };
  FDoc.OnMouseMoving = [this](void*, cad::TCADShiftState, int aX, int aY) { DoMouseMove(aX, aY); };
}

void TCustomGrafik::InitMouseInteraction() {
  fIsZoomed = false;
  cad::TMouseInteraction& mouse = FDoc.Zoom().MouseInteraction();
  // Left button pans, right button rotates.
  mouse.EnablePan(cad::TCADMouseButton::mbLeft);
  mouse.EnableRotateXZ(-60, 30, -360, 360, 1, cad::TCADMouseButton::mbRight);
}

// Null when no construction is current or when its list is of another kind. Each builder tests for
// this and then adds nothing.
cad::TCAD_EntityList* TCustomGrafik::CurrentList() const {
  TUniversalCADObject* construction = FDoc.CurrentConstruction();
  if (construction == nullptr) return nullptr;
  return dynamic_cast<cad::TCAD_EntityList*>(construction->Entities());
}

TUniversalCADObject* TCustomGrafik::ConstructionByID(std::int32_t aID) const {
  return FDoc.Floors()->SearchObjectByID(aID, false);
}

void TCustomGrafik::ClearPicture() {
  // The hovered construction and the selection refer to children of the floor, so they are dropped
  // before the floor's list is cleared.
  fCurConstruction = nullptr;
  FDoc.Fang().SelectedConstr.Clear();
  TUniversalCADObject* floor = FDoc.CurrentFloor();
  if (floor == nullptr || floor->ChildList() == nullptr) return;
  floor->ChildList()->Clear();
  // The current group and construction belonged to the cleared tree. Afterwards AddGroup has to
  // run before AddConstruction, which returns null without a current group.
  FDoc.SetCurrentGroup(nullptr);
  FDoc.SetCurrentConstruction(nullptr);
}

// --- tree -----------------------------------------------------------------------------------------

TUniversalCADObject* TCustomGrafik::AddGroup(const std::string& aGroupName, bool aShellFang) {
  // A group is found again by its name and made current instead of being added twice, so callers
  // can reopen one at will.
  TUniversalCADObject* group = FDoc.Floors()->SearchObjectByName(aGroupName, false, false);
  if (group != nullptr) {
    FDoc.SetCurrentGroup(group);
  } else {
    TUniversalCADObject* floor = FDoc.CurrentFloor();
    if (floor == nullptr) return nullptr;
    floor->PrepareChildList();
    group = floor->ChildList()->NewGroup(aGroupName);
  }
  // Applies to a reused group as well: the last call decides whether its constructions can be
  // picked.
  if (group != nullptr) group->SetShellFang(aShellFang);
  return group;
}

TUniversalCADObject* TCustomGrafik::AddConstruction(const std::string& aName, std::int32_t aSortOrder) {
  // An existing construction comes back unchanged. The search covers all floors, not just the
  // current group, and aSortOrder is ignored in this case.
  if (TUniversalCADObject* existing = FDoc.Floors()->SearchObjectByName(aName, false, false)) return existing;
  TUniversalCADObject* group = FDoc.CurrentGroup();
  if (group == nullptr) return nullptr;
  group->PrepareChildList();
  TUniversalCADObject* construction = group->ChildList()->NewConstruction(aName);
  construction->SetSortOrder(aSortOrder);
  // A negative sort order also takes the construction out of picking; IsPickable tests both.
  construction->SetShellFang(aSortOrder >= 0);
  return construction;
}

// --- builders -------------------------------------------------------------------------------------

TCAD_Entity* TCustomGrafik::AddLine(std::int16_t aColour, const TPoint3D& aP1, const TPoint3D& aP2,
                                    bool aEnableLightning) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  // The colour is not an argument of the list's Add calls, so it must be set on the document
  // first. The same order holds in the other builders.
  FDoc.SetCurrentColIndex(aColour);
  TCAD_Entity* line = list->AddLine(1, 1, 0, cUp, 0, aP1, aP2);
  if (line != nullptr) line->EnableLightning(aEnableLightning);
  return line;
}

TCAD_Entity* TCustomGrafik::AddLWPolyline(std::int16_t aColour, const foundation::TPointList& aPoints,
                                          const foundation::TBulgeList& aBulges, double aThickness,
                                          double aFlag38, const std::string& aBrush) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  TCAD_Entity* polyline = list->AddLWPolyLine(4, 1, 0, cUp, aThickness, aPoints, aBulges, 0, aFlag38, 0);
  if (polyline == nullptr) return nullptr;
  // The brush belongs to this one entity and has to be set after it was created.
  polyline->SetPrivateBrush(aBrush);
  polyline->SetTKFlag(7);
  return polyline;
}

TCAD_Entity* TCustomGrafik::AddLangloch(std::int16_t aColour, const TPoint3D& aCenter,
                                        const foundation::TPointList& aPoints,
                                        const foundation::TBulgeList& aBulges) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  // Lies one unit above the centre, so a slot around z = 10 is drawn at 11 and does not coincide
  // with a face at the height of its centre.
  TCAD_Entity* slot = list->AddLWPolyLine(4, 1, 0, cUp, 0, aPoints, aBulges, 1, aCenter.z + 1, 1);
  if (slot == nullptr) return nullptr;
  slot->SetTKFlag(7);
  slot->EnableLightning(false);
  return slot;
}

TCAD_Entity* TCustomGrafik::AddMutter(std::int16_t aColour, const foundation::TPointList& aPoints,
                                      double aThickness) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  TCAD_Entity* nut = list->AddLWPolyLine(4, 1, 0, cUp, aThickness, aPoints, {}, 1, 0, 1);
  if (nut != nullptr) nut->SetTKFlag(7);
  return nut;
}

TCAD_Entity* TCustomGrafik::AddDuebel(std::int16_t aColour, const TPoint3D& aCenter, double aRadius,
                                      double aThickness) {
  // Drawn as a plain circle with thickness, so changes to AddCircle show here too.
  return AddCircle(aColour, aCenter, aRadius, aThickness);
}

TCAD_Entity* TCustomGrafik::AddCircle(std::int16_t aColour, const TPoint3D& aCenter, double aRadius,
                                      double aThickness) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  TCAD_Entity* circle = list->AddCircle(1, 1, 0, cUp, aThickness, 0, aCenter, aRadius);
  if (circle != nullptr) circle->SetTKFlag(1);
  return circle;
}

TCAD_Entity* TCustomGrafik::AddPfeil(std::int16_t aColour, const TPoint3D& aP1, const TPoint3D& aExtrusion,
                                     double aLength) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  // aLength stands where TAxisEntities passes the shaft length, so the head's 50 is a separate
  // measure and not part of it.
  return list->AddArrow(1, 1, 0, aExtrusion, 16, 3, 15, 50, aLength, aP1);
}

TCAD_Entity* TCustomGrafik::AddPfeil_rund(std::int16_t aColour, const TPoint3D& aP1,
                                          const TPoint3D& aExtrusion) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  return list->AddRoundArrow(1, 1, 0, aExtrusion, 32, 0, 180, 50, 2, 8, 50, aP1);
}

TCAD_Entity* TCustomGrafik::AddSolid(std::int16_t aColour, const TFourPoints3D& aPoints,
                                     const TPoint3D& aExtrusion) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  return list->AddSolid(1, 1, 0, aPoints[0], aPoints[1], aPoints[2], aPoints[3], aExtrusion, 1);
}

TCAD_Entity* TCustomGrafik::AddSolid_with_Brush(std::int16_t aColour, const TFourPoints3D& aPoints,
                                                const TPoint3D& aExtrusion, const std::string& aBrush) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  TCAD_Entity* solid = list->AddSolid(1, 1, 0, aPoints[0], aPoints[1], aPoints[2], aPoints[3], aExtrusion, 0);
  if (solid != nullptr) solid->SetPrivateBrush(aBrush);
  return solid;
}

TCAD_Entity* TCustomGrafik::AddText(std::int16_t aColour, const TPoint3D& aP1, const std::string& aText,
                                    double aHeight, double aRotation, int aParam71) {
  cad::TCAD_EntityList* list = CurrentList();
  if (list == nullptr) return nullptr;
  FDoc.SetCurrentColIndex(aColour);
  // The font codes must stand in front of the text they apply to. The insertion point is passed
  // twice, as for the axis letters.
  TCAD_Entity* text = list->AddMText(1, 1, 0, cUp, 0, aRotation, aP1, aP1, std::string(cTextFont) + aText, "",
                                     aHeight, 1000, 1, 1, 1, 0, aParam71, 0, 0);
  if (text != nullptr) text->EnableLightning(false);
  return text;
}

// Draws one dimension chain: label, line and end marks. The label goes in first, while the
// caller's construction is still current. The line and marks are drawn after the construction with
// the trailing underscore was requested.
void TCustomGrafik::AddMasskette(const TPoint3D& aP1, const TPoint3D& aP2, double aValue, bool aOppositeSide,
                                 bool aHighlight) {
  // The smallest difference in z counts as vertical, so the ends of a flat chain must have exactly
  // equal z values.
  const bool vertical = aP1.z != aP2.z;
  const TPoint3D middle = (aP1 + aP2) * 0.5;
  TPoint3D at = middle + TPoint3D{20, -20, 0};
  // The attachment follows the MTEXT numbering of DXF: 1 is top left, 4 middle left, 6 middle
  // right and 8 bottom centre.
  int attachment = 1;
  if (!vertical) {
    attachment = 8;
    if (aP2.x > aP1.x) {
      // From (0, 0) to (100, 0) the label sits centred at (50, 20), above the line.
      at = middle + TPoint3D{0, 20, 0};
    } else {
      // From (0, 0) to (0, 100) the label starts at (20, 50) with attachment 4. On the opposite
      // side it ends at (-20, 50) with attachment 6, so it grows away from the line in both cases.
      at = middle + TPoint3D{aOppositeSide ? -20.0 : 20.0, 0, 0};
      // Beside a chain that runs along y, not across it: a centred text as wide as "152.4" would cross
      // the chain's own line and reach the labels beside it.
      if (std::abs(aP2.y - aP1.y) > std::abs(aP2.x - aP1.x)) attachment = aOppositeSide ? 6 : 4;
    }
  }
  const std::string label = foundation::FormatGeneral(aValue, 4, foundation::FormatSettings());
  // A text never taller than half its chain: the texts of two short neighbouring chains (close anchors)
  // keep half a chain between them instead of touching.
  const double height = std::clamp(0.5 * aP1.Distance(aP2), 10.0, 35.0);
  // A chain of 40 gets a text height of 20 and one of 200 the upper bound 35. Below a length of 20
  // the lower bound wins: 12 would give 6 and is raised to 10.
  AddText(aHighlight ? 1 : 7, at, label, height, 0, attachment);
  const TUniversalCADObject* current = FDoc.CurrentConstruction();
  // The underscore keeps the name apart from the labelled construction, and the sort order -1
  // keeps lines and marks out of picking.
  AddConstruction((current != nullptr ? current->Name() : std::string()) + "_", -1);
  AddLine(7, aP1, aP2, false);
  AddEndMarks(aP1, aP2, vertical);
}

// Planar: a cross bar 40 long over each end and an extension 20 beyond it; vertical: a six-armed star.
void TCustomGrafik::AddEndMarks(const TPoint3D& aP1, const TPoint3D& aP2, bool aVertical) {
  // Six lines per end: four in the plane and one each up and down, so the mark can be seen even
  // when looking along the chain.
  if (aVertical) {
    for (const TPoint3D& end : {aP1, aP2}) {
      for (double angle : {0.0, 90.0, 180.0, 270.0}) AddLine(7, end, Polar(end, 20, angle), false);
      AddLine(7, end, end + TPoint3D{0, 0, 20}, false);
      AddLine(7, end, end - TPoint3D{0, 0, 20}, false);
    }
    return;
  }
  // The angle of the chain in degrees. At aP1 the arm r + 180 points away from aP2, and at aP2 the
  // arm r points away from aP1; the other two arms form the cross bar. For a chain along x, r is 0
  // and the extension at aP1 runs to -x.
  const double r = foundation::GetVectorAngle(aP2 - aP1);
  for (double angle : {r + 90, r + 180, r + 270}) AddLine(7, aP1, Polar(aP1, 20, angle), false);
  for (double angle : {r + 270, r, r + 90}) AddLine(7, aP2, Polar(aP2, 20, angle), false);
}

// --- view -----------------------------------------------------------------------------------------

void TCustomGrafik::ResetView(bool aDoResetAngles) {
  cad::TCAD_View* view = FDoc.CurrentView();
  if (view == nullptr) return;
  // The rotations below add to the current matrix, so it is reset first; otherwise repeated calls
  // would turn the view further.
  view->Reset_Matrix();
  view->RotateAxis(cad::TArtRotation::rotX, 60);
  view->RotateAxis(cad::TArtRotation::rotY, 0);
  view->RotateAxis(cad::TArtRotation::rotZ, -30);
  if (aDoResetAngles) FDoc.Zoom().RotateNew_ResetAngles();
  // Comes last, because the part of the window the picture fills depends on the rotation.
  view->Zoom_Alles();
}

namespace {

// A screen axis carried into the drawing through the inverse of the view's rotation.
TPoint3D ScreenAxis(const foundation::Matrix& aInverse, const TPoint3D& aAxis, const TPoint3D& aFallback) {
  // Subtracting the transformed origin removes the translation and leaves only the direction.
  const TPoint3D mapped = aAxis.TransformUnscaled(aInverse).Subtract(TPoint3D{}.TransformUnscaled(aInverse));
  const double length = mapped.VectorLength();
  // Written as a negated comparison so that NaN is caught too, since NaN > 0 is false. A view that
  // cannot be inverted then yields the fallback instead of unusable texts.
  if (!(length > 0.0) || !std::isfinite(length)) return aFallback;
  return mapped.Normalize();
}

void TurnText(cad::TMText_& aText, const TPoint3D& aNormal, double aAngle) {
  // The stored point is relative to the text's extrusion direction. It is taken to world
  // coordinates with the old direction and back with the new one, so the text turns on the spot.
  // The old extrusion must therefore be read before SetExtrusion.
  const TPoint3D world = aText.P1().FromOcsToWcs(aText.Extrusion());
  aText.SetP1(world.FromWcsToOcs(aNormal));
  aText.SetAngle(aAngle);
  aText.SetExtrusion(aNormal);
  aText.ForceRebuildExtents();
}

}  // namespace

void TCustomGrafik::TurnTextsToCamera() {
  cad::TCAD_View* view = FDoc.CurrentView();
  if (view == nullptr) return;
  foundation::Matrix inverse = view->GetCurrentOCS();
  inverse.CADInvert(1e-40f);
  const TPoint3D n = ScreenAxis(inverse, {0, 0, 1}, {0, 0, 1});
  // The screen's x axis is expressed in the plane whose normal is n, because the text angle is
  // measured there. In an unrotated view n is (0, 0, 1), s is (1, 0, 0) and alpha is 0.
  TPoint3D s = ScreenAxis(inverse, {1, 0, 0}, {1, 0, 0}).FromWcsToOcs(n);
  s.z = 0;
  const double alpha = foundation::GetVectorAngle(s);
  cad::TUniversalCADList* floors = FDoc.Floors();
  // Walks floors, groups, constructions and entities. A level without a child list is skipped by
  // the null tests in the loop conditions.
  for (int f = 0; f < floors->Count(); ++f) {
    cad::TUniversalCADList* groups = floors->Get(f)->ChildList();
    for (int g = 0; groups != nullptr && g < groups->Count(); ++g) {
      cad::TUniversalCADList* constructions = groups->Get(g)->ChildList();
      for (int c = 0; constructions != nullptr && c < constructions->Count(); ++c) {
        auto* list = dynamic_cast<cad::TCAD_EntityList*>(constructions->Get(c)->Entities());
        for (int e = 0; list != nullptr && e < list->Count(); ++e)
          if (auto* text = dynamic_cast<cad::TMText_*>(list->GetItem(e))) TurnText(*text, n, alpha);
      }
    }
  }
}

void TCustomGrafik::HighlightConstruction(const std::string& aName) {
  cad::TCAD_Fang& fang = FDoc.Fang();
  // The old highlight goes even when the name is unknown, so an unmatched name serves to remove
  // it. The picture is redrawn either way.
  fang.SelectedConstr.Clear();
  if (TUniversalCADObject* construction = FDoc.Floors()->SearchObjectByName(aName, false, false))
    fang.SelectedConstr.NewItem(construction->ID());
  FDoc.Draw();
}

// --- hover and click ------------------------------------------------------------------------------

void TCustomGrafik::DoMouseMove(int aX, int aY) {
  // During a zoom or pan the last hovered construction and mouse point stay as they were.
  if (FDoc.Zoom().ZoomStatus() != cad::TCADZoom_Status::zsNothing) return;
  cad::TIntegerList hits;
  fCurConstruction = nullptr;
  if (FDoc.Fang().IsConstructionAtPoint(aX, aY, &hits)) {
    // The first hit that can be picked wins, so the order of the engine's list matters; ids that
    // no longer resolve are passed over.
    for (std::int32_t id : hits) {
      TUniversalCADObject* construction = ConstructionByID(id);
      if (construction != nullptr && IsPickable(*construction)) {
        fCurConstruction = construction;
        break;
      }
    }
  }
  // Only the return to the default cursor is done here; over a construction the cursor is left
  // alone.
  if (fCurConstruction == nullptr) FDoc.SetGLAreaCursor(cad::TCADCursor::crDefault);
  fAktMousePoint = {aX, aY};
}

void TCustomGrafik::DoConstructionsSelected() {
  cad::TIntegerList& selected = FDoc.Fang().SelectedConstr;
  if (selected.empty()) return;
  for (std::int32_t id : selected) {
    TUniversalCADObject* construction = ConstructionByID(id);
    const TUniversalCADObject* group = construction != nullptr ? construction->ParentObject() : nullptr;
    // A chain or a load wins over hits that come earlier in the list. Both names must match the
    // names given to AddGroup.
    if (group != nullptr && (group->Name() == "gMassketten" || group->Name() == "gLoads")) {
      fCurConstruction = construction;
      // Changes the list the loop is running over, so the function has to return without another
      // step. The id is a copy and survives the Clear.
      selected.Clear();
      selected.NewItem(id);
      return;
    }
  }
  // Copied by value, because Clear removes the element it came from.
  const std::int32_t first = selected.front();
  selected.Clear();
  selected.NewItem(first);
  fCurConstruction = ConstructionByID(first);
}

}  // namespace picture
