// The viewport (TViewport_, kind 29), in the manner of the DXF VIEWPORT entity: a window on a sheet
// through which the document's whole object tree is shown with the viewport's own view direction,
// target, twist and zoom. Drawn, it masks its window into the stencil buffer (the rectangle of its
// centre, width and height, or the outline of a clipping boundary entity found by handle in the
// object tree or the paper spaces), renders the tree through its view matrix inside that mask and,
// without a boundary, frames the rectangle. Most DXF settings are stored and copied only.
// The fields are plain: a caller that changes the window (Center, Width, Height) calls NotifyChange
// so the frame matrix and extents follow. The XML form is the base entity's: none of the viewport's
// own fields (window, view, UCS, snap and grid settings, frozen layers, name) is carried, so a reloaded
// viewport is an empty window. Lengths in drawing units, ViewTwist in radians. The frozen-layer list
// is owned; the boundary entity is observed (looked up on every use). Interface thread only; nothing
// thrown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/cad_entity.h"
#include "foundation/point.h"

namespace cad {

class TViewport_ : public TCAD_Entity {
 public:
  TViewport_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, const std::string& name_,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  void BuildList(TRenderContextInfo&, TParentDrawStates) override {}
  // The masked view of the tree (not for ID 1, and not again while this viewport is drawing it).
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates aParentDrawStates) override;
  // The boundary entity's extents, else the four window corners in world coordinates.
  void RebuildExtents() override;
  // The translation to Center; the extrusion does not turn a viewport.
  void ResetOCS() override;
  void Assign(const TGLQMVSceneObject& Source) override;
  // Listed as touched when the snap square touches the frame; offers no snap point.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const foundation::TPoint&, TFangContextInfo&) override { return false; }
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  int SortOrder() const override { return 110; }

  // The matrix the tree is drawn with inside the window (row vectors, applied first to last).
  foundation::Matrix GetViewMatrix() const;
  // The clipping boundary entity: by handle in the object tree, else in the paper spaces; nullptr
  // for an empty or unknown handle.
  TCAD_Entity* ClipBoundaryEntity() const;
  // The window corners in the viewport's own coordinates, counter-clockwise from the lower left.
  std::vector<foundation::TPoint3D> WindowCorners() const;

  std::vector<std::string> FrozenLayers;  // names only; not used in drawing
  std::uint8_t Stackval = 0;
  foundation::TPoint3D Center{};
  double Width = 0.0;
  double Height = 0.0;
  std::uint8_t ID = 0;  // ID 1 is never drawn
  std::string Clipboundobjecthandle;
  std::int32_t Statusflags = 0;
  std::uint8_t Rendermode = 0;
  std::string Plotstylesheetname;
  std::uint8_t UCSVP = 0;
  std::uint8_t UCSIconAtUCSOrigin = 0;
  foundation::TPoint3D UCSOrg{}, UCSXDir{}, UCSYDir{};
  std::uint8_t UCSOrthoViewType = 0;
  double UCSElevation = 0.0;
  std::string UCSObjectHandle, BaseUCSObjectHandle;
  foundation::TPoint3D ViewTarget{};
  foundation::TPoint3D ViewDir{};
  double ViewTwist = 0.0;
  // The window height divided by it is the zoom; 0 gives no view (nothing of the tree is drawn).
  double ViewHeight = 0.0;
  foundation::TPoint2D ViewCenter{};
  double Viewlenslength = 0.0;
  double ViewFrontClip = 0.0, ViewBackClip = 0.0;
  std::uint8_t ViewCircleZoom = 0;
  foundation::TPoint2D ViewSnapDist{}, ViewGridDist{};
  double ViewSnapAngle = 0.0;
  foundation::TPoint2D ViewSnapBase{};
  std::string Name;

 private:
  bool FRendering = false;

  // Fills the stencil with the boundary's outline; false when the entity gives no usable outline.
  bool MaskBoundary(IGLRenderer& gl, TCAD_Entity& aBoundary);
  void MaskWindow(IGLRenderer& gl);
  void DrawFrame(IGLRenderer& gl);
};

}  // namespace cad
