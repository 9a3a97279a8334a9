// The plane (TPlane_, kind 34) and the shadow plane (TShadowPlane_, kind 35). A plane is a flat
// rectangle Width x Height centred on P1 in the entity's own x-y plane (normal along the extrusion),
// drawn as one quad or as XTiles x YTiles cells, with texture coordinates that follow the tiles, the
// scope of one tile and the offsets. The shadow plane receives the shadows a document object casts
// under one light: it keeps the light, the casting object, the shadow colour and options, and
// offers the planar projected-shadow matrix and the back-side test its drawing relies on.
// Lengths in drawing units. Planes add nothing to the XML form: kinds 34 and 35 are rebuilt with
// the constructor defaults. Interface thread only; nothing here throws.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cad/cad_entity_point.h"
#include "foundation/matrix.h"

namespace cad {

class TLight_;
class TUniversalCADObject;
struct TEntityBuildArgs;

// The plane's drawing styles (a set of these bits).
enum TPlaneStyle : std::uint8_t { psSingleQuad = 1, psTileTexture = 2 };
using TPlaneStyles = std::uint8_t;

// A rectangle on the screen in pixels, y measured downward from the top of the viewport.
struct TPlaneScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPlaneScreenRect&) const = default;
};

class TPlane_ : public TPoint_ {
 public:
  // The point's constructor, then scopes 0.1, one tile each way, no offset, single quad with tiled
  // texture; width, height 0 and depth writing on.
  TPlane_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, double Thickness_,
          double Angle_, const foundation::TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
          std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const std::string& Entityhandle);

  // The quad, or one triangle strip per row of tiles from the bottom, in the OCS of P1.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // The four corners in world coordinates.
  void RebuildExtents() override;
  // The point's fields, and from a plane its sizes, offsets, scopes, tiles, style and NoZWrite.
  void Assign(const TGLQMVSceneObject& Source) override;
  // Corners (endpoint snap) and edge midpoints (midpoint snap) of a touched plane.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  // The base test, not the point's.
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override {
    return TCAD_Entity::Is_Point_Inside_Object3D(aPoint, FangContext);
  }
  int SortOrder() const override { return 70; }

  // Setters store a different value (exact comparison) and mark the structure changed.
  float Width() const { return FWidth; }
  void SetWidth(float aValue);
  float Height() const { return FHeight; }
  void SetHeight(float aValue);
  float XOffset() const { return FXOffset; }
  void SetXOffset(float aValue);
  float YOffset() const { return FYOffset; }
  void SetYOffset(float aValue);
  // A scope above 1 is stored as 1.
  float XScope() const { return FXScope; }
  void SetXScope(float aValue);
  float YScope() const { return FYScope; }
  void SetYScope(float aValue);
  // Property streaming stores a scope only when it differs from 1.
  bool StoreXScope() const { return FXScope != 1.0f; }
  bool StoreYScope() const { return FYScope != 1.0f; }
  // A tile count of 0 is stored as 1: the tiled drawing divides by it.
  std::uint32_t XTiles() const { return FXTiles; }
  void SetXTiles(std::uint32_t aValue);
  std::uint32_t YTiles() const { return FYTiles; }
  void SetYTiles(std::uint32_t aValue);
  TPlaneStyles Style() const { return FStyle; }
  void SetStyle(TPlaneStyles aValue);
  bool NoZWrite = false;

  // The least rectangle about the four corners as the document's view shows them; all 0 without a
  // view.
  TPlaneScreenRect ScreenRect();
  // The scissor box (left, bottom from the lower edge, width, height) of a screen rectangle widened
  // by one pixel and clipped to an aWidth x aHeight viewport; all 0 when they do not meet.
  static std::array<int, 4> ScissorBox(const TPlaneScreenRect& aRect, int aWidth, int aHeight);

  // The texture rectangle (s0, t0, s1, t1) the drawing uses.
  std::array<float, 4> TextureRect() const;
  // The corners in object coordinates, (-w/2, h/2), (-w/2, -h/2), (w/2, -h/2), (w/2, h/2).
  std::array<foundation::TPoint3D, 4> Corners() const;

 protected:
  float FXOffset = 0.0f;
  float FYOffset = 0.0f;
  float FXScope = 0.1f;
  float FYScope = 0.1f;
  float FWidth = 0.0f;
  float FHeight = 0.0f;
  std::uint32_t FXTiles = 1;
  std::uint32_t FYTiles = 1;
  TPlaneStyles FStyle = psSingleQuad | psTileTexture;

 private:
  template <class Value>
  void SetGeometryField(Value& aField, Value aValue) {
    if (aField == aValue) return;
    aField = aValue;
    StructureChanged();
  }
};

// The shadow plane's options (a set of these bits).
enum TShadowPlaneOption : std::uint8_t {
  spoUseStencil = 1,
  spoScissor = 2,
  spoTransparent = 4,
  spoIgnoreZ = 8
};
using TShadowPlaneOptions = std::uint8_t;

class TShadowPlane_ : public TPlane_ {
 public:
  using TShadowEvent = std::function<void(TShadowPlane_* aSender)>;

  // The plane's constructor, then no light, no casting object, colour (0.8, 0.8, 0.8, 0.3), stencil
  // and scissor.
  TShadowPlane_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, double Thickness_,
                double Angle_, const foundation::TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                const std::string& Entityhandle);

  // Seen from its front (or without a view): the plane, with ShadowOptions clipped to its screen
  // rectangle (spoScissor) and marking its pixels in the stencil buffer (spoUseStencil; with
  // spoTransparent it writes only the mask), then, with a light, the casters (the
  // shadowing object, else every floor of the document) flattened onto the plane in ShadowColor
  // (inside the mask, each pixel once),
  // between OnBeginRenderingShadows and OnEndRenderingShadows. A nested call while drawing returns
  // at once, since the casters may include the shadow plane itself.
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates aParentDrawStates) override;
  // The plane's fields, and from a shadow plane its references, colour, options and events.
  void Assign(const TGLQMVSceneObject& Source) override;
  int SortOrder() const override { return 71; }

  // Observed, never owned: whoever frees the light or the object first clears the reference here.
  TUniversalCADObject* ShadowingObject() const { return FShadowingObject; }
  void SetShadowingObject(TUniversalCADObject* aValue);
  TLight_* ShadowedLight() const { return FShadowedLight; }
  void SetShadowedLight(TLight_* aValue);
  // Red, green, blue, alpha; taken at the next drawing without a change notification.
  const std::array<float, 4>& ShadowColor() const { return FShadowColor; }
  void SetShadowColor(const std::array<float, 4>& aValue) { FShadowColor = aValue; }
  TShadowPlaneOptions ShadowOptions() const { return FShadowOptions; }
  void SetShadowOptions(TShadowPlaneOptions aValue);
  TShadowEvent OnBeginRenderingShadows;
  TShadowEvent OnEndRenderingShadows;
  bool Rendering() const { return FRendering; }

  // Whether a camera at aCamera sees the front of the plane (strictly in front along the extrusion).
  bool IsSeenFrom(const foundation::TPoint3D& aCamera) const;
  // The light vector of the shadow matrix: the light's position with w = 1; for a parallel light
  // the position scaled by 1e10 (w stays 1), so the rays arrive all but parallel.
  static std::array<double, 4> LightVector(const foundation::TPoint3D& aLightPosition, bool aParallel);
  // The planar projected-shadow matrix S = (pi . L) I - L pi^T for the plane through aPoint with
  // normal aNormal (pi = (a, b, c, -(normal . point))) and the light vector L, in the row-vector
  // form of foundation::Matrix (what MultMatrix takes): (x, y, z, 1) * S is the homogeneous shadow.
  static foundation::Matrix ShadowMatrix(const foundation::TPoint3D& aPoint,
                                         const foundation::TPoint3D& aNormal,
                                         const std::array<double, 4>& aLight);

 private:
  bool FRendering = false;
  TUniversalCADObject* FShadowingObject = nullptr;
  TLight_* FShadowedLight = nullptr;
  std::array<float, 4> FShadowColor{0.8f, 0.8f, 0.8f, 0.3f};
  TShadowPlaneOptions FShadowOptions = spoUseStencil | spoScissor;
};

}  // namespace cad
