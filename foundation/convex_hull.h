// Convex hull of a plane point set (monotone chain), as the anchor layouts and the CAD engine use
// it. Pure; nothing is thrown.
#pragma once

#include "foundation/point.h"

namespace foundation {

// aHull := the hull counter-clockwise from the point with the smallest x (smallest y among
// equals), its first point not repeated, points equal within the CompareValue tolerance taken
// once. aKeepCollinear keeps the points that lie on the hull's edges. When every point lies on
// one line, the hull is that line's two ends, or with aKeepCollinear all its points once each in
// ascending order.
void ConvexHull2D(const TPointList2D& aPoints, bool aKeepCollinear, TPointList2D& aHull);

}  // namespace foundation
