// Intersections of pairs of shape entities (lines, planes, circles, discs, arcs, ellipses, 3D faces
// and solids, lightweight and 3D polylines, meshes) for the intersection snap, and of a hatch pattern
// line with a boundary polygon. Each entity is taken apart into world edges (straight
// segments, bulge arcs, a whole circle) and the edges are crossed with the geometry kernel's
// primitives. Every routine appends world points (drawing units) to the caller's list and answers
// true when it appended one; none throws for entities that do not meet. Straight edges of faces
// and polylines count only between their ends; a line's own ends bound it only when aSegment is
// set. Parallel straight edges never meet (a line meets itself nowhere). A polyline handed as
// both entities meets itself only where two of its segments cross, not where they join at a vertex.
// 3D polylines take part with their straight segments (their bulges are never drawn), polyface
// meshes with their drawn face edges. The entities are read,
// never changed, except that their cached object matrices may be rebuilt. Interface thread only.
#pragma once

#include "foundation/point.h"
#include "foundation/point_list.h"

namespace cad {

class TLine_;
class TCircle_;
class T3DFace_;
class TLWPolyline_;
class TPolyline_;
class TArc_;
class TEllipse_;
class TPlane_;
class TLWCircle_;
class TDisc_;

// The crossing of two lines, rays or construction lines over their drawn parts.
bool IntersectLineLine(TLine_& aLine, TLine_& aOther, foundation::TPoint3D& aPoint, bool aSegment);
bool IntersectLineCircle(TLine_& aLine, TCircle_& aCircle, foundation::TPoint3DList& aList, bool aSegment);
// Against the face's four edges.
bool IntersectLine3DFace(TLine_& aLine, T3DFace_& aFace, foundation::TPoint3DList& aList, bool aSegment);
bool IntersectLineLWPolyline(TLine_& aLine, TLWPolyline_& aPolyline, foundation::TPoint3DList& aList,
                             bool aSegment);
bool IntersectCircleCircle(TCircle_& aCircle, TCircle_& aOther, foundation::TPoint3DList& aList);
bool IntersectCircleLWPolyline(TCircle_& aCircle, TLWPolyline_& aPolyline, foundation::TPoint3DList& aList);
bool IntersectCircle3DFace(TCircle_& aCircle, T3DFace_& aFace, foundation::TPoint3DList& aList);
bool Intersect3DFace3DFace(T3DFace_& A, T3DFace_& B, foundation::TPoint3DList& aList);
bool Intersect3DFaceLWPolyline(T3DFace_& aFace, TLWPolyline_& aPolyline, foundation::TPoint3DList& aList);
bool IntersectLWPolylineLWPolyline(TLWPolyline_& A, TLWPolyline_& B, foundation::TPoint3DList& aList);
// Over the straight segments between the vertices (3D polylines and meshes).
bool IntersectPolylinePolyline(TPolyline_& A, TPolyline_& B, foundation::TPoint3DList& aList);
// Points on both arcs, each between its start and end angle.
bool IntersectArcArc(TArc_& aArc, TArc_& aOther, foundation::TPoint3DList& aList);
// Against the face's edges, each bounded by its corners; the points on the arc only.
bool IntersectArc3DFace(TArc_& aArc, T3DFace_& aFace, foundation::TPoint3DList& aList);
// Against the face's edges, each bounded by its corners, and the whole ellipse (its parameters take
// no part). An ellipse without a minor or major axis meets nothing.
bool IntersectEllipse3DFace(TEllipse_& aEllipse, T3DFace_& aFace, foundation::TPoint3DList& aList);

// The line against the unbounded plane through the plane entity's P1 normal to its extrusion: the
// piercing point (with aSegment only between the line's ends), or the line's start when the line lies
// in the plane.
bool IntersectLinePlane(TLine_& aLine, TPlane_& aPlane, foundation::TPoint3DList& aList, bool aSegment);
bool IntersectLineLWCircle(TLine_& aLine, TLWCircle_& aCircle, foundation::TPoint3DList& aList,
                           bool aSegment);
// The outer rim; only when that is missed, the rim of the hole.
bool IntersectLineDisc(TLine_& aLine, TDisc_& aDisc, foundation::TPoint3DList& aList, bool aSegment);
// Points between the arc's start and end angle.
bool IntersectLineArc(TLine_& aLine, TArc_& aArc, foundation::TPoint3DList& aList, bool aSegment);
// The whole ellipse (its parameters take no part); one without a minor or major axis meets nothing.
bool IntersectLineEllipse(TLine_& aLine, TEllipse_& aEllipse, foundation::TPoint3DList& aList, bool aSegment);
bool IntersectCircleArc(TCircle_& aCircle, TArc_& aArc, foundation::TPoint3DList& aList);

// The 3D polyline's (or mesh's) edges against the other entity, each edge bounded by its ends.
bool IntersectLinePolyline(TLine_& aLine, TPolyline_& aPolyline, foundation::TPoint3DList& aList,
                           bool aSegment);
bool IntersectArcPolyline(TArc_& aArc, TPolyline_& aPolyline, foundation::TPoint3DList& aList);
bool IntersectCirclePolyline(TCircle_& aCircle, TPolyline_& aPolyline, foundation::TPoint3DList& aList);
bool Intersect3DFacePolyline(T3DFace_& aFace, TPolyline_& aPolyline, foundation::TPoint3DList& aList);
bool IntersectEllipsePolyline(TEllipse_& aEllipse, TPolyline_& aPolyline, foundation::TPoint3DList& aList);

// A hatch pattern line through P1 and P2 (only between them with aSegment) against the closed polygon
// (its last point joins its first), each edge counting up to 1e-8 of its length beyond its ends. The
// list is cleared first and gets each crossing once, in edge order; true when it holds one. An empty
// polygon meets nothing.
bool IntersectLinePolygon(const foundation::TPoint3D& P1, const foundation::TPoint3D& P2,
                          const foundation::TPointList& aPolygon, foundation::TPoint3DList& aList,
                          bool aSegment);

}  // namespace cad
