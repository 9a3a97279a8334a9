/*
 * Builds elliptical arcs on top of TArc_ and offers their snap points and intersections. The
 * inherited FRadius holds the ratio of the minor to the major axis, and FP2 is the major axis as a
 * vector from the centre. The outline in FVirtualPoints is derived from these and the angles,
 * while snapping computes exact points through EllipsePoint. Intersections come back in world
 * coordinates and are turned into local ones before they are offered.
 */
#include "cad/cad_entity_ellipse.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_polyline.h"
#include "cad/cad_shape_intersections.h"
#include "foundation/cad_utilities.h"
#include "foundation/foundation_error.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cTwoPi = 2 * cPi;

// The ratio goes in where TArc_ takes its radius.
std::unique_ptr<TCAD_Entity> MakeEllipse(TCAD_EntityList& aList, std::uint8_t aKind,
                                         const TEntityBuildArgs& a) {
  return std::make_unique<TEllipse_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness,
                                     a.Angle, a.EndAngle, a.P1, a.P2, a.Ratio, a.ColIndex, a.LayerID,
                                     a.LinetypeID, &aList, aKind, a.Entityhandle);
}

// Constructed during static initialisation, which ties the kind to its factory without a call from
// elsewhere.
const TEntityKindRegistrar cEllipseKind(ek::Ellipse, MakeEllipse);

}  // namespace

TEllipse_::TEllipse_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                     double Angle_, double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_,
                     double Radius_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                     const std::string& Entityhandle)
    : TArc_(LW, LTS, Visi, Extr, Thickness_, Angle_, EndAngle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
            ParentEntityList_, EntityKind_, Entityhandle),
      FP2(P2_) {
  // FP2 is set only after the TArc_ constructor has finished, so the outline must be built here.
  RebuildVirtualPoints();
}

void TEllipse_::RebuildVirtualPoints() {
  // An object of another kind keeps its points untouched.
  if (FEntityKind != ek::Ellipse) return;
  FVirtualPoints.clear();
  double s = 0, e = 0;
  OutlineAngles(s, e);
  // The outline is built in the object coordinate system, so the axis is turned into it first.
  const TPoint3D axis = FP2.FromWcsToOcs(FExtrusion);
  try {
    foundation::GetEllipsePoints(axis, FVirtualPoints, FRadius, s, e);
  } catch (const foundation::EFoundationError&) {
    FVirtualPoints.clear();  // parameters no outline can follow: nothing to draw or hit
  }
}

void TEllipse_::SetP2(const TPoint3D& Value) {
  // A change within 1e-10 is dropped without any notification.
  if (foundation::SamePoint3D(Value, FP2, 1e-10)) return;
  FP2 = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// A source that is no ellipse leaves FP2 alone and still passes its arc data on. The closing
// NotifyChange runs even when SetP2 found no difference.
void TEllipse_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Source)) SetP2(ellipse->FP2);
  TArc_::Assign(Source);
  NotifyChange(this);
}

// t is the ellipse parameter in radians, which equals the true angle only on the axes. The point
// is relative to the centre: FP2 (2,0,0) with ratio 0.5 and t = π/2 gives (0,1,0). GetVectorAngle
// is converted from degrees.
TPoint3D TEllipse_::EllipsePoint(double t) const {
  const double a = FP2.VectorLength();
  const double b = FRadius * a;
  const double phi = foundation::GetVectorAngle(FP2) * cPi / 180;
  const double x = a * std::cos(t), y = b * std::sin(t);
  return {x * std::cos(phi) - y * std::sin(phi), x * std::sin(phi) + y * std::cos(phi), 0};
}

void TEllipse_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // Equal angles leave no arc, so not even the inherited candidates are offered.
  if (std::fabs(static_cast<long double>(FAngle) - FEndAngle) <= 1e-16L) return;
  TArc_::ClosestVertex(P_, FCI, Fangresult);
  if (!TouchesSnapSquare(*this, P_, FCI)) return;
  const std::int32_t mask = DocumentOSMode();
  // Halfway in the parameter, which in general is not halfway along the arc's length.
  if ((mask & osmMidpoint) == osmMidpoint)
    OfferWithRaised(P_, FCI, Fangresult, osmMidpoint, {EllipsePoint((FAngle + FEndAngle) / 2)});
  if ((mask & osmQuadrant) != osmQuadrant) return;
  // The ends of the axes within the arc, both ends of the arc included.
  const double s = foundation::NormalizeAngle(FAngle - cPi / 2);
  // An end not beyond the start gets a full turn added, which also covers the whole ellipse. From
  // π/4 to 3π/4, s is 7π/4 and e becomes 9π/4; only u = 2π fits, giving the end of the minor axis
  // at π/2.
  double e = foundation::NormalizeAngle(FEndAngle - cPi / 2);
  if (!(e > s)) e += cTwoPi;
  // Eight quarter steps span two turns, because e may lie beyond 2π.
  for (int k = 0; k < 8; ++k) {
    const double u = k * cPi / 2;
    if (s <= u && u <= e) OfferWithRaised(P_, FCI, Fangresult, osmQuadrant, {EllipsePoint(u + cPi / 2)});
  }
}

bool TEllipse_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  // The stored matrix as it is: an intersection search does not rebuild it.
  const Matrix own = FOCS_WCS ? *FOCS_WCS : foundation::IdentityMatrix;
  const Matrix s = *foundation::CombineMatrices(&own, FCI.OCS);
  const bool flat = FExtrusion.Equals({0, 0, 1});
  const int count = static_cast<int>(Fangresult.EntityList.size());
  // A negative inx starts at the first entity; a larger one skips those before it.
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TCAD_Entity*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr || IsExcludedEntity(*other, FCI)) continue;
    foundation::TPoint3DList points;
    // Ellipses, arcs and circles meet no ellipse here; lines find ellipses from their side.
    if (auto* face = dynamic_cast<T3DFace_*>(other))
      IntersectEllipse3DFace(*this, *face, points);
    else if (auto* polyline = dynamic_cast<TPolyline_*>(other))
      IntersectEllipsePolyline(*this, *polyline, points);
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      // The screen matrix expects points relative to the centre in object coordinates, so the
      // world point is turned first and Fp1 subtracted after. The turn is skipped when the
      // extrusion is the z axis.
      const TPoint3D local = (flat ? q : q.FromWcsToOcs(FExtrusion)) - Fp1;
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

}  // namespace cad
