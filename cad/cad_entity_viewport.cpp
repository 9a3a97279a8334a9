#include "cad/cad_entity_viewport.h"

#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_spline.h"
#include "cad/cad_paperspaces.h"
#include "cad/uni_cad_object.h"
#include "foundation/matrix.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TMatrixUtils;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;
using geometry::TCADEntityUtils;

namespace {

std::unique_ptr<TCAD_Entity> MakeViewport(TCAD_EntityList& aList, std::uint8_t aKind,
                                          const TEntityBuildArgs& a) {
  return std::make_unique<TViewport_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.ColIndex,
                                      a.LayerID, a.LinetypeID, a.Name, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cViewportKind(ek::Viewport, MakeViewport);

// The points that outline a boundary entity in its own coordinates; empty for kinds that give none.
TPointList BoundaryPoints(TCAD_Entity& aBoundary) {
  switch (aBoundary.EntityKind()) {
    case ek::Circle:
    case ek::Ellipse:
      return aBoundary.VirtualPoints();
    case ek::LWPolyline:
      if (auto* polyline = dynamic_cast<TLWPolyline_*>(&aBoundary))
        return polyline->VertexList().ToPointList();
      return {};
    case ek::Face3D:
      return aBoundary.PolyPoints();
    case ek::Spline:
      if (auto* spline = dynamic_cast<TSpline_*>(&aBoundary)) return spline->GetSplinePoints();
      return {};
    default:
      return {};
  }
}

}  // namespace

TViewport_::TViewport_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                       std::int32_t LayerID, std::int32_t LinetypeID, const std::string& name_,
                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                       const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle),
      Name(name_) {}

void TViewport_::ResetOCS() {
  TCAD_Entity::ResetOCS();
  *FOCS_WCS = foundation::IdentityMatrix.MatrixMultiply(TMatrixUtils::TranslateMatrix(Center));
}

void TViewport_::Assign(const TGLQMVSceneObject& Source) {
  TCAD_Entity::Assign(Source);
  const auto* source = dynamic_cast<const TViewport_*>(&Source);
  if (source == nullptr || source == this) return;
  FrozenLayers = source->FrozenLayers;
  Stackval = source->Stackval;
  Center = source->Center;
  Width = source->Width;
  Height = source->Height;
  ID = source->ID;
  Clipboundobjecthandle = source->Clipboundobjecthandle;
  Statusflags = source->Statusflags;
  Rendermode = source->Rendermode;
  Plotstylesheetname = source->Plotstylesheetname;
  UCSVP = source->UCSVP;
  UCSIconAtUCSOrigin = source->UCSIconAtUCSOrigin;
  UCSOrg = source->UCSOrg;
  UCSXDir = source->UCSXDir;
  UCSYDir = source->UCSYDir;
  UCSOrthoViewType = source->UCSOrthoViewType;
  UCSElevation = source->UCSElevation;
  UCSObjectHandle = source->UCSObjectHandle;
  BaseUCSObjectHandle = source->BaseUCSObjectHandle;
  ViewTarget = source->ViewTarget;
  ViewDir = source->ViewDir;
  ViewTwist = source->ViewTwist;
  ViewHeight = source->ViewHeight;
  ViewCenter = source->ViewCenter;
  Viewlenslength = source->Viewlenslength;
  ViewFrontClip = source->ViewFrontClip;
  ViewBackClip = source->ViewBackClip;
  ViewCircleZoom = source->ViewCircleZoom;
  ViewSnapDist = source->ViewSnapDist;
  ViewGridDist = source->ViewGridDist;
  ViewSnapAngle = source->ViewSnapAngle;
  ViewSnapBase = source->ViewSnapBase;
  Name = source->Name;
  NotifyChange(this);
}

std::vector<TPoint3D> TViewport_::WindowCorners() const {
  const double w = Width / 2, h = Height / 2;
  return {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
}

Matrix TViewport_::GetViewMatrix() const {
  Matrix rd = foundation::IdentityMatrix;
  // A viewport without a view direction (a new one) looks straight down: the axes built from a zero
  // direction would fold the whole drawing into one point.
  const bool zero = ViewDir.x == 0 && ViewDir.y == 0 && ViewDir.z == 0;
  if (!zero && !foundation::SamePoint3D(ViewDir, foundation::AxisZ3D, 1e-10)) {
    TPoint3D x = TPoint3D{0, 0, 1}.Cross(ViewDir);
    // Straight up from below the cross product vanishes; the x axis then turns over, as the
    // arbitrary-axis rule has it for -z.
    x = x.VectorLength() < 1e-12 ? TPoint3D{-1, 0, 0} : x.Normalize();
    const TPoint3D y = ViewDir.Cross(x).Normalize();
    rd = foundation::TMatrixUtilsLegacy::CreateTransformation(x, y, ViewDir.Normalize());
  }
  return rd.MatrixMultiply(TMatrixUtils::TranslateMatrix(ViewTarget))
      .MatrixMultiply(TMatrixUtils::TranslateMatrix({-ViewCenter.x, -ViewCenter.y, 0}))
      .MatrixMultiply(TMatrixUtils::TranslateMatrix({-Center.x, -Center.y, -Center.z}))
      .MatrixMultiply(TMatrixUtils::RotateMatrix(-ViewTwist, foundation::AxisZ3D))
      .MatrixMultiply(TMatrixUtils::TranslateMatrix(Center))
      .MatrixMultiply(TMatrixUtils::ScaleMatrix(Height / ViewHeight));
}

TCAD_Entity* TViewport_::ClipBoundaryEntity() const {
  TCAD_Document* document = CADDocument();
  if (document == nullptr || Clipboundobjecthandle.empty()) return nullptr;
  if (TUniversalCADList* tree = document->Floors())
    if (auto* found = dynamic_cast<TCAD_Entity*>(tree->GetEntityByHandle(Clipboundobjecthandle, false)))
      return found;
  return document->PaperSpaces().GetEntityByHandle(Clipboundobjecthandle);
}

bool TViewport_::MaskBoundary(IGLRenderer& gl, TCAD_Entity& aBoundary) {
  TPointList points = BoundaryPoints(aBoundary);
  if (points.size() < 3) return false;
  const TPoint3D n =
      (points[1] - points[0]).Normalize().Cross((points[2] - points[0]).Normalize()).Normalize();
  if (n.VectorLength() == 0) return false;
  // Circles and ellipses give their outline about their own centre; the other kinds give sheet
  // points, which the window's translation would move a second time.
  const bool aboutCentre = aBoundary.EntityKind() == ek::Circle || aBoundary.EntityKind() == ek::Ellipse;
  if (!aboutCentre)
    for (TPoint3D& p : points) p = p - Center;
  points.push_back(points.front());
  gl.StencilFunc(TGLStencilFunc::Always, 1, 1);
  gl.StencilOp(TGLStencilOp::Replace);
  gl.Disable(TGLCapability::DepthTest);
  gl.Color({0, 0, 0, 1});
  FillLoop(gl, points, n, false);
  FillLoop(gl, points, n.Scale(-1), true);
  return true;
}

void TViewport_::MaskWindow(IGLRenderer& gl) {
  gl.StencilFunc(TGLStencilFunc::Always, 1, 1);
  gl.StencilOp(TGLStencilOp::Replace);
  gl.Disable(TGLCapability::DepthTest);
  gl.Begin(TGLPrimitive::Quads);
  for (const TPoint3D& c : WindowCorners()) gl.Vertex(c.x, c.y, c.z);
  gl.End();
}

void TViewport_::DrawFrame(IGLRenderer& gl) {
  const std::vector<TPoint3D> c = WindowCorners();
  // Upper left, upper right, lower right, lower left and back, one two-point strip per side.
  const TPoint3D ring[5] = {c[3], c[2], c[1], c[0], c[3]};
  for (int i = 0; i < 4; ++i) {
    gl.Begin(TGLPrimitive::LineStrip);
    gl.Vertex(ring[i].x, ring[i].y, 0);
    gl.Vertex(ring[i + 1].x, ring[i + 1].y, 0);
    gl.End();
  }
}

void TViewport_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                          TParentDrawStates aParentDrawStates) {
  // A viewport that stands in the tree it shows would draw itself inside itself without end.
  if (ID == 1 || FRendering || rci.Renderer == nullptr) return;
  FRendering = true;
  IGLRenderer& gl = *rci.Renderer;
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  gl.ColorMask(false, false, false, false);
  gl.StencilTest(true);
  gl.ClearStencil();
  TCAD_Entity* boundary = ClipBoundaryEntity();
  // A boundary that gives no outline masks the rectangle and is framed like it.
  const bool masked = boundary != nullptr && MaskBoundary(gl, *boundary);
  if (!masked) MaskWindow(gl);
  gl.Enable(TGLCapability::DepthTest);
  gl.ColorMask(true, true, true, true);
  gl.StencilFunc(TGLStencilFunc::Equal, 1, 1);
  gl.StencilOp(TGLStencilOp::Keep);
  TCAD_Document* document = CADDocument();
  if (document != nullptr && document->Floors() != nullptr && ViewHeight != 0) {
    gl.PushMatrix();
    gl.MultMatrix(GetViewMatrix());
    document->Floors()->Render(rci, aParentDrawStates);
    gl.PopMatrix();
  }
  gl.StencilTest(false);
  if (!masked) DrawFrame(gl);
  gl.PopMatrix();
  FRendering = false;
}

void TViewport_::RebuildExtents() {
  if (TCAD_Entity* boundary = ClipBoundaryEntity()) {
    boundary->Max_Min_Extents(FMaxExtent, FMinExtent);
  } else {
    const Matrix& m = GetOCS_WCS();
    for (const TPoint3D& c : WindowCorners()) WidenExtents(foundation::TransformPointUnscaled(c, m));
  }
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool TViewport_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const std::vector<TPoint3D> c = WindowCorners();
  for (std::size_t i = 0; i < 4; ++i)
    if (TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(c[i], &s),
                                          FangContext.map_fn(c[(i + 1) % 4], &s), RectP1, RectP2))
      return true;
  return false;
}

bool TViewport_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!Clipboundobjecthandle.empty()) {
    TCAD_Document* document = CADDocument();
    TUniversalCADList* tree = document != nullptr ? document->Floors() : nullptr;
    auto* boundary = tree != nullptr
                         ? dynamic_cast<TCAD_Entity*>(tree->GetEntityByHandle(Clipboundobjecthandle, false))
                         : nullptr;
    return boundary != nullptr && boundary->IsInsideRect3D(FangContext, RectP1, RectP2);
  }
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const std::vector<TPoint3D> c = WindowCorners();
  return ScreenPointsInRect(FangContext, s, c, NormalisedRect(RectP1, RectP2));
}

void TViewport_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (TouchesSnapSquare(*this, P_, FCI)) AddTouchedEntity(*this, FCI, Fangresult);
}

}  // namespace cad
