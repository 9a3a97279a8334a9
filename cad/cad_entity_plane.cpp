#include "cad/cad_entity_plane.h"

#include <algorithm>
#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_entity_light.h"
#include "cad/cad_entity_list.h"
#include "cad/scene_frame.h"
#include "cad/uni_cad_object.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using geometry::TCADEntityUtils;

namespace {

template <class Plane>
std::unique_ptr<TCAD_Entity> MakePlane(TCAD_EntityList& aList, std::uint8_t aKind,
                                       const TEntityBuildArgs& a) {
  return std::make_unique<Plane>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness, a.Angle,
                                 a.P1, a.ColIndex, a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cPlaneKind(ek::Plane, &MakePlane<TPlane_>);
const TEntityKindRegistrar cShadowPlaneKind(ek::ShadowPlane, &MakePlane<TShadowPlane_>);

// The context's matrix applied after the entity's own, kept in a local copy (the combination
// buffer is shared).
Matrix CombinedWith(const Matrix& aOwn, const Matrix* aContext) {
  return *foundation::CombineMatrices(&aOwn, aContext);
}

}  // namespace

// --- TPlane_ --------------------------------------------------------------------------------------

TPlane_::TPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle) {}

void TPlane_::SetWidth(float aValue) {
  SetGeometryField(FWidth, aValue);
}
void TPlane_::SetHeight(float aValue) {
  SetGeometryField(FHeight, aValue);
}
void TPlane_::SetXOffset(float aValue) {
  SetGeometryField(FXOffset, aValue);
}
void TPlane_::SetYOffset(float aValue) {
  SetGeometryField(FYOffset, aValue);
}
void TPlane_::SetXScope(float aValue) {
  SetGeometryField(FXScope, std::min(aValue, 1.0f));
}
void TPlane_::SetYScope(float aValue) {
  SetGeometryField(FYScope, std::min(aValue, 1.0f));
}
void TPlane_::SetXTiles(std::uint32_t aValue) {
  SetGeometryField(FXTiles, std::max<std::uint32_t>(aValue, 1));
}
void TPlane_::SetYTiles(std::uint32_t aValue) {
  SetGeometryField(FYTiles, std::max<std::uint32_t>(aValue, 1));
}
void TPlane_::SetStyle(TPlaneStyles aValue) {
  SetGeometryField(FStyle, aValue);
}

std::array<float, 4> TPlane_::TextureRect() const {
  if ((FStyle & psTileTexture) != 0)
    return {FXOffset, FYOffset, static_cast<float>(FXTiles) * FXScope + FXOffset,
            static_cast<float>(FYTiles) * FYScope + FYOffset};
  return {0.0f, 0.0f, FXScope, FYScope};
}

std::array<TPoint3D, 4> TPlane_::Corners() const {
  const double hw = FWidth * 0.5, hh = FHeight * 0.5;
  return {TPoint3D{-hw, hh, 0}, TPoint3D{-hw, -hh, 0}, TPoint3D{hw, -hh, 0}, TPoint3D{hw, hh, 0}};
}

void TPlane_::BuildList(TRenderContextInfo& rci, TParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  const double hw = FWidth * 0.5, hh = FHeight * 0.5;
  const std::array<float, 4> tex = TextureRect();
  const double tx0 = tex[0], ty0 = tex[1], tx1 = tex[2], ty1 = tex[3];
  gl.Normal(0, 0, 1);
  if (NoZWrite) gl.DepthMask(false);
  if ((FStyle & psSingleQuad) != 0) {
    gl.Begin(TGLPrimitive::Quads);
    gl.TexCoord(tx1, ty1);
    gl.Vertex(hw, hh, 0);
    gl.TexCoord(tx0, ty1);
    gl.Vertex(-hw, hh, 0);
    gl.TexCoord(tx0, ty0);
    gl.Vertex(-hw, -hh, 0);
    gl.TexCoord(tx1, ty0);
    gl.Vertex(hw, -hh, 0);
    gl.End();
  } else {
    const double w = FWidth, h = FHeight;
    const double nx = FXTiles, ny = FYTiles;
    for (std::uint32_t Y = 0; Y < FYTiles; ++Y) {
      const double yLow = Y * h / ny - hh, yHigh = (Y + 1) * h / ny - hh;
      const double tLow = ty0 + Y * (ty1 - ty0) / ny, tHigh = ty0 + (Y + 1) * (ty1 - ty0) / ny;
      gl.Begin(TGLPrimitive::TriangleStrip);
      for (std::uint32_t X = 0; X <= FXTiles; ++X) {
        const double x = X * w / nx - hw, s = tx0 + X * (tx1 - tx0) / nx;
        gl.TexCoord(s, tHigh);
        gl.Vertex(x, yHigh, 0);
        gl.TexCoord(s, tLow);
        gl.Vertex(x, yLow, 0);
      }
      gl.End();
    }
  }
  if (NoZWrite) gl.DepthMask(true);
  gl.PopMatrix();
}

void TPlane_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& c : Corners()) WidenExtents(foundation::TransformPoint(c, m));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

void TPlane_::Assign(const TGLQMVSceneObject& Source) {
  TPoint_::Assign(Source);
  const auto* p = dynamic_cast<const TPlane_*>(&Source);
  if (p == nullptr) return;
  FXOffset = p->FXOffset;
  FYOffset = p->FYOffset;
  FXScope = p->FXScope;
  FYScope = p->FYScope;
  FWidth = p->FWidth;
  FHeight = p->FHeight;
  FXTiles = p->FXTiles;
  FYTiles = p->FYTiles;
  FStyle = p->FStyle;
  NoZWrite = p->NoZWrite;
  StructureChanged();
}

TPlaneScreenRect TPlane_::ScreenRect() {
  TCAD_Document* doc = CADDocument();
  TCAD_View* view = doc != nullptr ? doc->CurrentView() : nullptr;
  if (view == nullptr) return {};
  const Matrix& toWorld = GetOCS_WCS();
  const Matrix ocs = view->GetCurrentOCS();
  TPlaneScreenRect r{};
  bool first = true;
  for (const TPoint3D& c : Corners()) {
    // CAD_to_Screen gives pixels with y downward already.
    const TPoint p = view->CAD_to_Screen(foundation::TransformPoint(c, toWorld), &ocs);
    r.Left = first ? p.X : std::min(r.Left, p.X);
    r.Right = first ? p.X : std::max(r.Right, p.X);
    r.Top = first ? p.Y : std::min(r.Top, p.Y);
    r.Bottom = first ? p.Y : std::max(r.Bottom, p.Y);
    first = false;
  }
  return r;
}

std::array<int, 4> TPlane_::ScissorBox(const TPlaneScreenRect& aRect, int aWidth, int aHeight) {
  const int left = std::max(aRect.Left - 1, 0), right = std::min(aRect.Right + 1, aWidth);
  const int top = std::max(aRect.Top - 1, 0), bottom = std::min(aRect.Bottom + 1, aHeight);
  if (left >= right || top >= bottom) return {0, 0, 0, 0};
  return {left, aHeight - bottom, right - left, bottom - top};
}

bool TPlane_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const foundation::TDblRect rect{std::min<double>(RectP1.X, RectP2.X), std::min<double>(RectP1.Y, RectP2.Y),
                                  std::max<double>(RectP1.X, RectP2.X), std::max<double>(RectP1.Y, RectP2.Y)};
  const Matrix m = CombinedWith(GetOCS_WCS(), FangContext.OCS);
  const std::array<TPoint3D, 4> c = Corners();
  for (const TPoint3D& p : {c[0], c[3], c[2], c[1]}) {
    const TPoint s = FangContext.map_fn(p, &m);
    if (!TCADEntityUtils::IsPointInRect({static_cast<double>(s.X), static_cast<double>(s.Y)}, rect))
      return false;
  }
  return true;
}

bool TPlane_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix m = CombinedWith(GetOCS_WCS(), FangContext.OCS);
  const std::array<TPoint3D, 4> c = Corners();
  const std::array<TPoint3D, 5> outline{c[0], c[3], c[2], c[1], c[0]};
  TPoint previous = FangContext.map_fn(outline[0], &m);
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const TPoint next = FangContext.map_fn(outline[i], &m);
    if (TCADEntityUtils::IsTouchRect_Line(previous, next, RectP1, RectP2)) return true;
    previous = next;
  }
  return false;
}

void TPlane_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const int H = FCI.Fangrectwidth / 2;
  TPoint r1{P_.X - H, P_.Y + H}, r2{P_.X + H, P_.Y - H};
  // The hit tests take the context by reference from the tree's interface but do not change it.
  auto& context = const_cast<TFangContextInfo&>(FCI);
  if (!IsTouchRect3D(context, r1, r2) && !Is_Point_Inside_Object3D(P_, context)) return;
  if (FCI.ExcludeEntity != static_cast<const ICADTreeEntity*>(this)) Fangresult.EntityList.push_back(this);
  const Matrix combined = CombinedWith(GetOCS_WCS(), FCI.OCS);
  const Matrix& toWorld = InBlockList() ? combined : GetOCS_WCS();
  const auto offer = [&](const TPoint3D& aLocal, std::int32_t aMode) {
    const TPoint screen = FCI.map_fn(aLocal, &combined);
    const TPoint3D world = foundation::TransformPointUnscaled(aLocal, toWorld);
    if (Check_closest_vertex(screen, P_, Fangresult, aMode, world)) Fangresult.Entity = this;
  };
  const std::int32_t mode = DocumentOSMode();
  const std::array<TPoint3D, 4> c = Corners();
  if ((mode & osmEndpoint) != 0)
    for (const TPoint3D& p : c) offer(p, osmEndpoint);
  if ((mode & osmMidpoint) != 0)
    for (std::size_t i = 0; i < c.size(); ++i) offer((c[i] + c[(i + 1) % c.size()]).Scale(0.5), osmMidpoint);
}

// --- TShadowPlane_ --------------------------------------------------------------------------------

TShadowPlane_::TShadowPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                             double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                             std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPlane_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle) {}

void TShadowPlane_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                             TParentDrawStates aParentDrawStates) {
  if (FRendering) return;
  FRendering = true;
  // Cleared on every path, an exception of a caster included.
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{FRendering};
  if (!renderSelf) return;
  TCAD_Document* doc = CADDocument();
  TCAD_View* view = doc != nullptr ? doc->CurrentView() : nullptr;
  if (view != nullptr && !IsSeenFrom(view->ClientAreaCamera().Position)) return;

  IGLRenderer& gl = *rci.Renderer;
  gl.PushAttrib(TGLAttrib::Enable);
  struct TPopAttrib {
    IGLRenderer& Gl;
    ~TPopAttrib() {
      Gl.PopAttrib();
      // The shadows pulled their faces forward; the frame's faces step back again.
      Gl.PolygonOffset(cFacePolygonOffset, cFacePolygonOffset);
    }
  } popAttrib{gl};
  // The shadows stay inside the plane's screen rectangle. A camera at the origin is taken as one
  // not placed yet; without a view there is no rectangle to clip to.
  if ((FShadowOptions & spoScissor) != 0 && view != nullptr &&
      !(view->ClientAreaCamera().Position == TPoint3D{0, 0, 0})) {
    // A context that does not give its size draws into the whole view.
    const int width = rci.ViewWidth > 0 ? rci.ViewWidth : view->ViewerWidth();
    const int height = rci.ViewHeight > 0 ? rci.ViewHeight : view->ViewerHeight();
    const std::array<int, 4> box = ScissorBox(ScreenRect(), width, height);
    gl.Scissor(box[0], box[1], box[2], box[3]);
    gl.ScissorTest(true);
  }
  // The plane marks its pixels with 1 in the stencil buffer; the shadows are drawn only there.
  const bool stencil = (FShadowOptions & spoUseStencil) != 0;
  if (stencil) {
    gl.ClearStencil();
    gl.StencilTest(true);
    gl.StencilFunc(TGLStencilFunc::Always, 1, 1);
    gl.StencilOp(TGLStencilOp::Replace);
  }
  // A transparent plane is not seen itself, but it still writes its mask.
  if ((FShadowOptions & spoTransparent) != 0) {
    gl.ColorMask(false, false, false, false);
    gl.DepthMask(false);
    TPlane_::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
    gl.ColorMask(true, true, true, true);
    gl.DepthMask(true);
  } else {
    TPlane_::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  }
  if ((FShadowOptions & spoIgnoreZ) != 0)
    gl.Disable(TGLCapability::DepthTest);
  else
    gl.Enable(TGLCapability::DepthTest);
  if (FShadowedLight == nullptr) return;

  const TPoint3D planePoint = foundation::TransformPoint({0, 0, 0}, GetOCS_WCS());
  const Matrix shadow = ShadowMatrix(
      planePoint, FExtrusion,
      LightVector(FShadowedLight->P1(), FShadowedLight->LightStyle() == TLightStyle::lsParallel));
  gl.PushMatrix();
  const bool ignoredMaterials = rci.ignoreMaterials;
  struct TRestore {
    IGLRenderer& Gl;
    TRenderContextInfo& Rci;
    bool Ignored;
    ~TRestore() {
      Rci.ignoreMaterials = Ignored;
      Gl.PopMatrix();
    }
  } restore{gl, rci, ignoredMaterials};
  gl.MultMatrix(shadow);
  gl.Disable(TGLCapability::CullFace);
  // The shadow matrix scales the casters' normals.
  gl.Enable(TGLCapability::Normalize);
  // Pulled towards the eye so that the flattened casters win against the plane they lie on.
  gl.PolygonOffset(-1, -1);
  gl.Enable(TGLCapability::PolygonOffsetFill);
  rci.ignoreMaterials = true;
  gl.Disable(TGLCapability::Texture2D);
  gl.Disable(TGLCapability::Lighting);
  gl.Disable(TGLCapability::Fog);
  gl.Color({FShadowColor[0], FShadowColor[1], FShadowColor[2], FShadowColor[3]});
  if (stencil) {
    gl.Enable(TGLCapability::Blend);
    gl.BlendFunc(TGLBlendFactor::SrcAlpha, TGLBlendFactor::OneMinusSrcAlpha);
    // Only on the plane's mask, and each pixel once: where casters overlap, the shadow does not
    // darken twice.
    gl.StencilFunc(TGLStencilFunc::Equal, 1, 1);
    gl.StencilOps(TGLStencilOp::Keep, TGLStencilOp::Keep, TGLStencilOp::Zero);
  } else {
    gl.Disable(TGLCapability::Blend);
  }
  if (OnBeginRenderingShadows) OnBeginRenderingShadows(this);
  if (FShadowingObject != nullptr) {
    if (TUniversalCADList* children = FShadowingObject->ChildList()) children->Render(rci, aParentDrawStates);
    if (auto* entities = dynamic_cast<TCAD_EntityList*>(FShadowingObject->Entities()))
      entities->Render_Primitives(rci, TSelectDrawStyle::sdLayer, aParentDrawStates);
  } else if (doc != nullptr && doc->Floors() != nullptr) {
    doc->Floors()->Render(rci, aParentDrawStates);
  }
  if (OnEndRenderingShadows) OnEndRenderingShadows(this);
}

void TShadowPlane_::Assign(const TGLQMVSceneObject& Source) {
  TPlane_::Assign(Source);
  const auto* p = dynamic_cast<const TShadowPlane_*>(&Source);
  if (p == nullptr) return;
  FRendering = p->FRendering;
  FShadowingObject = p->FShadowingObject;
  FShadowedLight = p->FShadowedLight;
  FShadowColor = p->FShadowColor;
  FShadowOptions = p->FShadowOptions;
  OnBeginRenderingShadows = p->OnBeginRenderingShadows;
  OnEndRenderingShadows = p->OnEndRenderingShadows;
}

void TShadowPlane_::SetShadowingObject(TUniversalCADObject* aValue) {
  if (aValue == FShadowingObject) return;
  FShadowingObject = aValue;
  NotifyChange(this);
}

void TShadowPlane_::SetShadowedLight(TLight_* aValue) {
  if (aValue == FShadowedLight) return;
  FShadowedLight = aValue;
  NotifyChange(this);
}

void TShadowPlane_::SetShadowOptions(TShadowPlaneOptions aValue) {
  if (aValue == FShadowOptions) return;
  FShadowOptions = aValue;
  NotifyChange(this);
}

bool TShadowPlane_::IsSeenFrom(const TPoint3D& aCamera) const {
  const TPoint3D d = aCamera - Fp1;
  return d.x * FExtrusion.x + d.y * FExtrusion.y + d.z * FExtrusion.z > 0;
}

std::array<double, 4> TShadowPlane_::LightVector(const TPoint3D& aLightPosition, bool aParallel) {
  // A parallel light stands far out along its position; scaling w as well would leave the same
  // homogeneous point and cast the shadows of a near point light.
  const double k = aParallel ? 1e10 : 1.0;
  return {aLightPosition.x * k, aLightPosition.y * k, aLightPosition.z * k, 1.0};
}

Matrix TShadowPlane_::ShadowMatrix(const TPoint3D& aPoint, const TPoint3D& aNormal,
                                   const std::array<double, 4>& aLight) {
  const std::array<double, 4> plane{aNormal.x, aNormal.y, aNormal.z,
                                    -(aNormal.x * aPoint.x + aNormal.y * aPoint.y + aNormal.z * aPoint.z)};
  double dot = 0;
  for (int i = 0; i < 4; ++i) dot += plane[i] * aLight[i];
  Matrix s;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) s.At(r, c) = (r == c ? dot : 0.0) - plane[r] * aLight[c];
  return s;
}

}  // namespace cad
