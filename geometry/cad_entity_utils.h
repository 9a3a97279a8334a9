// Rectangle hit tests of window and crossing selection, in screen pixels: whether a segment or the
// wire of a quadric body (cylinder or cone, disk or partial disk, torus) lies inside a pixel
// rectangle or touches it. The bodies follow the GLU quadric conventions (a point at radius r and
// angle a lies at (r sin a, r cos a, z)); sizes are drawing units, angles degrees. Each segment's
// end points go to pixels through the caller's coord_convert (the view's conversion; it receives a
// pointer to a copy of the caller's matrix). The entities call these from their IsInsideRect3D and
// IsTouchRect3D; nothing here needs an entity. No state, nothing thrown; any thread.
#pragma once

#include "foundation/cad_utilities.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace geometry {

using foundation::coord_convert;
using foundation::TPoint;

class TCADEntityUtils {
 public:
  // Left <= x <= Right and Top <= y <= Bottom, edges included; the rectangle is not normalised.
  static bool IsPointInRect(const foundation::TPoint2D& aP, const foundation::TDblRect& aRect);
  // Within the rectangle of the two corners in any order, edges included.
  static bool IsTouchRect_Point(const TPoint& aPointP1, const TPoint& aRectP1, const TPoint& aRectP2);
  // Both ends in the rectangle with top-left aRectP1 and bottom-right aRectP2, the left and top
  // edges included, the right and bottom ones not; corners in the other order hold nothing.
  static bool IsLineInRect(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                           const TPoint& aRectP2);
  // The segment meets the rectangle (corners in any order, edges included), also when wholly inside.
  static bool IsTouchRect_Line(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                               const TPoint& aRectP2);

  // Cylinder or cone along +z from radius baseRadius at z = 0 to topRadius at z = aHeight; its wire
  // is the inner rings (not the bottom and top ones) and the generators. A count below 1 gives no
  // wire: the inside test is then true and the touch test false, as for every body below.
  static bool IsInsideRect_Cylinder(double baseRadius, double topRadius, double aHeight, int aSlices,
                                    int aStacks, const TPoint& aRectP1, const TPoint& aRectP2,
                                    const coord_convert& mapfn, const foundation::Matrix& aMatrix);
  static bool IsTouchRect_Cylinder(double baseRadius, double topRadius, double aHeight, int aSlices,
                                   int aStacks, const TPoint& aRectP1, const TPoint& aRectP2,
                                   const coord_convert& mapfn, const foundation::Matrix& aMatrix);
  // Disk or partial disk in z = 0: rings of every loop and spokes; equal radii make one circle.
  // A sweep beyond +-360 or NaN is the full turn; a negative sweep ends at startAngle.
  static bool IsInsideRect_Disk(double innerRadius, double outerRadius, double startAngle, double sweepAngle,
                                int aSlices, int loops, const TPoint& aRectP1, const TPoint& aRectP2,
                                const coord_convert& mapfn, const foundation::Matrix& aMatrix);
  static bool IsTouchRect_Disk(double innerRadius, double outerRadius, double startAngle, double sweepAngle,
                               int aSlices, int loops, const TPoint& aRectP1, const TPoint& aRectP2,
                               const coord_convert& mapfn, const foundation::Matrix& aMatrix);
  // Torus about z, swept clockwise seen from +z from startAngle to aEndAngle, through the ring
  // segments of aRings rings and aSides sides (in single precision).
  static bool IsTouchRect_Torus(double majorRadius, double minorRadius, double startAngle, double aEndAngle,
                                int aRings, int aSides, const TPoint& aRectP1, const TPoint& aRectP2,
                                const coord_convert& mapfn, const foundation::Matrix& aMatrix);
};

}  // namespace geometry
