// Drawing helpers the shape entities share: one triangle strip or fan through a point list, and the
// filling of a planar node loop (cap of a polyline, a face) cut into triangles. Coordinates are drawing units
// of the caller's frame; a loop is filled in its own x-y plane. Nothing here throws; interface thread only.
#pragma once

#include <array>
#include <vector>

#include "cad/cad_fang.h"
#include "cad/scene_render.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace cad {

// One strip through the vertices; fewer than three draw nothing. The normal stays as the caller set it.
void DrawTriangleStrip(IGLRenderer& gl, const std::vector<foundation::TPoint3D>& aVertices);
// One fan: the centre, then the ring points in order.
void DrawTriangleFan(IGLRenderer& gl, const foundation::TPoint3D& aCentre,
                     const std::vector<foundation::TPoint3D>& aRing);

// One side quad of an extruded ring, A-B at the bottom and ATop-BTop at the top, its normal across the
// quad (turned round, with the quad flipped, for a negative aThickness) and the texture square (s, t) to
// (s + ds, t + dt); both faces when aTwoSided. A degenerate quad, or one whose edges run the same way,
// draws nothing.
void DrawExtrudedSideQuad(IGLRenderer& gl, const foundation::TPoint3D& A, const foundation::TPoint3D& B,
                          const foundation::TPoint3D& BTop, const foundation::TPoint3D& ATop,
                          double aThickness, bool aTwoSided, double s, double ds, double t, double dt);

// Ear clipping of the closed loop in its x-y projection (a last point equal to the first, and
// repeated points, are dropped first). Gives index triples into aLoop, wound as the loop runs;
// a loop of fewer than three distinct points, or one without area, gives none.
std::vector<std::array<int, 3>> TriangulateLoopXY(const std::vector<foundation::TPoint3D>& aLoop);

// Normal aNormal, then the loop's triangles; aInvert feeds the loop in reverse order so the
// triangles turn the other way while the normal stays.
void FillLoop(IGLRenderer& gl, const std::vector<foundation::TPoint3D>& aLoop,
              const foundation::TPoint3D& aNormal, bool aInvert);

}  // namespace cad

// --- snap and pick bookkeeping of the shape entities -------------------------------------------
namespace cad {

class TCAD_Entity;

// The matrix points of the entity go to the screen with: its OCS_WCS combined with the request's OCS.
foundation::Matrix EntityScreenMatrix(TCAD_Entity& aEntity, const TFangContextInfo& FCI);
// The matrix snap candidates go to the world with: OCS_WCS, times the request's OCS in a block list.
foundation::Matrix EntityWorldMatrix(TCAD_Entity& aEntity, const TFangContextInfo& FCI);
bool IsExcludedEntity(const TCAD_Entity& aEntity, const TFangContextInfo& FCI);
// The snap square of half Fangrectwidth (integer halving) about P_ touches the entity.
bool TouchesSnapSquare(TCAD_Entity& aEntity, const foundation::TPoint& P_, const TFangContextInfo& FCI);
// Appends the entity to the touched list unless it is the request's excluded entity.
void AddTouchedEntity(TCAD_Entity& aEntity, const TFangContextInfo& FCI, TFangResult& Fangresult);
// Offers aLocal (entity coordinates, mapped with aScreen) as a snap candidate whose world point is
// aWorld; a taken candidate names the entity in Fangresult. True when taken.
bool OfferSnapPoint(TCAD_Entity& aEntity, const TFangContextInfo& FCI, const foundation::Matrix& aScreen,
                    const foundation::TPoint& P_, TFangResult& Fangresult, std::int32_t aBit,
                    const foundation::TPoint3D& aLocal, const foundation::TPoint3D& aWorld);

// The screen point lies inside the polygon of the screen points or on its edge.
bool ScreenPolygonContains(const std::vector<foundation::TPoint>& aPolygon, const foundation::TPoint& aPoint);
// The same for the convex hull of the screen points (collinear points dropped).
bool ScreenHullContains(const std::vector<foundation::TPoint>& aPoints, const foundation::TPoint& aPoint);
// The pick rectangle of two corners in any order, normalised, as doubles.
foundation::TDblRect NormalisedRect(const foundation::TPoint& aP1, const foundation::TPoint& aP2);
bool ScreenPointInRect(const foundation::TPoint& aPoint, const foundation::TDblRect& aRect);
// Every point (entity coordinates, mapped with aScreen) lands in aRect; every point is mapped.
bool ScreenPointsInRect(const TFangContextInfo& FCI, const foundation::Matrix& aScreen,
                        const foundation::TPointList& aPoints, const foundation::TDblRect& aRect);
// The screen point lies on an outline raised by aThickness along z: its bottom and top polygons when
// closed (more than two points), else, when thick, one of its wall quads (the closing one when closed).
bool RaisedOutlineContains(const TFangContextInfo& FCI, const foundation::Matrix& aScreen,
                           const foundation::TPointList& aOutline, bool aClosed, double aThickness,
                           const foundation::TPoint& aPoint);

class TCAD_EntityList;
// The vertical connectors of a thick patterned entity: from each point piece's P1, and from each
// line piece's P1 and P2, up by aRise, one line strip each.
void DrawPatternConnectors(IGLRenderer& gl, const TCAD_EntityList* aPieces,
                           const foundation::TPoint3D& aRise);

}  // namespace cad
