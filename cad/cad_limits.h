// The box in which a document reports its drawing's extents to the view, and the zoom scales that
// fit such a box into a viewport (see cad/scene_math.h for what a scene scale shows).
// Extents in drawing units, viewport sizes in pixels. Nothing here throws.
#pragma once

#include "foundation/cad_utilities.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace cad {

class TCAD_ViewDimension {
 public:
  long double Min() const { return FMin; }
  long double Max() const { return FMax; }
  void SetMin(long double aValue) { FMin = aValue; }
  void SetMax(long double aValue) { FMax = aValue; }
  void Assign(const TCAD_ViewDimension& aSource) { *this = aSource; }
  void Init(long double aMax, long double aMin) {
    FMax = aMax;
    FMin = aMin;
  }

 private:
  long double FMin = 0;
  long double FMax = 0;
};

class TCAD_ViewDimensions {
 public:
  TCAD_ViewDimension& X() { return FXDimension; }
  TCAD_ViewDimension& Y() { return FYDimension; }
  TCAD_ViewDimension& Z() { return FZDimension; }
  const TCAD_ViewDimension& X() const { return FXDimension; }
  const TCAD_ViewDimension& Y() const { return FYDimension; }
  const TCAD_ViewDimension& Z() const { return FZDimension; }

  void Assign(const TCAD_ViewDimensions& aSource) { *this = aSource; }
  void Init(long double XMax, long double YMax, long double ZMax, long double XMin, long double YMin,
            long double ZMin);
  // (Xmin,Ymin,Zmin), (Xmax,Ymin,Zmin), (Xmin,Ymax,Zmin), (Xmax,Ymax,Zmin), then the same at Zmax.
  foundation::TPointList GetCubePoints() const;
  // Scene scale at which a parallel view of Width x Height pixels shows the box from edge to edge
  // in its tighter direction: 100 / (drawing units along the viewport's longer side). 1 for a box
  // without extent or a viewport without pixels; a box flat in one of x and y is fitted by the
  // other direction alone.
  double CalculateScaleFromLimits(int Width, int Height) const;
  // Factor for the current scene scale of a perspective view: 95 % of the factor at which the
  // projected corners fit Width x Height pixels; 1 for a box without extent.
  double CalculateScaleFromLimitsPerspective(int Width, int Height,
                                             const foundation::coord_convert& CAD2Screen,
                                             const foundation::Matrix& OCS) const;

 private:
  TCAD_ViewDimension FYDimension;
  TCAD_ViewDimension FXDimension;
  TCAD_ViewDimension FZDimension;
};

}  // namespace cad
