// One frame of a view through any renderer: clear, load the view's projection and camera matrices
// (exactly those CAD_to_Screen uses), place the root's lights (world coordinates), push filled faces
// back by the polygon offset (factor and units cFacePolygonOffset), then render the root
// object, which turns the drawing and hands rendering to the document, and the rubber band on top.
#pragma once

#include "cad/cad_camera.h"
#include "cad/cad_view_transforms.h"
#include "cad/scene_render.h"

namespace cad {

inline constexpr TGLColor4f cDefaultBackground{1, 1, 1, 1};
// The depth offset of filled faces in every frame; what changes the offset gives this one back.
inline constexpr float cFacePolygonOffset = 1.0f;

// aZoomrect may be null. The renderer of rci must belong to the current context.
void RenderFrame(TCAD_ViewTransforms& aView, TRenderContextInfo& rci, const TZoomrect* aZoomrect = nullptr,
                 const TGLColor4f& aBackground = cDefaultBackground);

}  // namespace cad
