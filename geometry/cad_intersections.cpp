/*
 * Intersects lines, planes, circles and arcs and adds the hits to the caller's list in WCS. Line
 * points and directions come in WCS, but the centre of a circle and the end points of an arc come
 * in the OCS of its normal, so points are converted before they are compared. An arc is solved as
 * its full circle first, and TArcEnds then drops the hits that lie off the arc. Circles in tilted
 * planes go through the common line of both planes: it is cut with each circle, and only points
 * found on both remain.
 */
#include "geometry/cad_intersections.h"

#include <algorithm>
#include <cmath>

#include "foundation/tolerance.h"

namespace geometry {

using foundation::IsZero;
using foundation::IsZeroExt;

namespace {

constexpr double cRadToDeg = 180.0 / 3.14159265358979323846;

bool IsZ(const TPoint3D& N) {
  return N.Equals(foundation::AxisZ3D, 0.0F);
}

bool Finite(const TPoint3D& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

TPoint3D ToOcs(const TPoint3D& p, const TPoint3D& N) {
  return IsZ(N) ? p : p.FromWcsToOcs(N);
}

TPoint3D ToWcs(const TPoint3D& p, const TPoint3D& N) {
  return IsZ(N) ? p : p.FromOcsToWcs(N);
}

long double Dot80(const TPoint3D& a, const TPoint3D& b) {
  return a.Dot80(b);
}

// An arc by its start and end point in its OCS, counter-clockwise from S to E.
struct TArcEnds {
  TPoint3D S, E;
  double tolerance;
  // Right of the chord S-E seen along it, or on it: the chord cuts the circle into the two arcs.
  bool Contains(const TPoint3D& P) const {
    // Works only for points already on the circle. On the unit circle with S = (1, 0) and E = (0,
    // 1), the point (0.707, 0.707) gives about 0.41 and is on the arc, while (-1, 0) gives -2 and
    // is not. If S and E coincide the product is zero for every point, so the whole circle counts.
    const double c = CrossProduct2D(P - S, E - S);
    return c > 0.0 || IsZero(c, tolerance);
  }
};

// The arc's angles are in radians, while NewPointPolar is given degrees.
TArcEnds AngleArc(const TPoint3D& C, double r, double aStart, double aEnd, double aTolerance) {
  return {C.NewPointPolar(r, aStart * cRadToDeg), C.NewPointPolar(r, aEnd * cRadToDeg), aTolerance};
}

// Contains expects a counter-clockwise arc, so the ends are swapped when aTurning is false.
TArcEnds BulgeArc(const TPoint3D& E1, const TPoint3D& E2, bool aTurning, double aTolerance) {
  return aTurning ? TArcEnds{E1, E2, aTolerance} : TArcEnds{E2, E1, aTolerance};
}

bool FilterLineHits(const TPoint3D& N, const TArcEnds& aArc, TPoint3DList& aList) {
  // Runs backwards because a deletion shifts the later entries. The whole list is tested,
  // including points it held before the call.
  for (int i = aList.Count() - 1; i >= 0; --i) {
    if (!aArc.Contains(ToOcs(aList[i], N))) aList.Delete(i);
  }
  return aList.Count() > 0;
}

bool CircleArcCore(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                   double R2, const TArcEnds& aArc, TPoint3DList& aList) {
  TPoint3DList candidates;
  CircleCircleIntersection(C1, N1, C2, N2, R1, R2, candidates);
  for (const TPoint3D& p : candidates) {
    // The arc belongs to the second circle, hence the OCS of N2.
    if (aArc.Contains(ToOcs(p, N2))) aList.Add(p);
  }
  return aList.Count() > 0;
}

bool ArcArcCore(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                double R2, const TArcEnds& aArc1, const TArcEnds& aArc2, TPoint3DList& aList) {
  TPoint3DList L;
  if (!CircleCircleIntersection(C1, N1, C2, N2, R1, R2, L)) return false;
  bool on[2] = {false, false};
  for (int i = 0; i < std::min(L.Count(), 2); ++i)
    on[i] = aArc1.Contains(ToOcs(L[i], N1)) && aArc2.Contains(ToOcs(L[i], N2));
  if (L.Count() >= 2 && on[0] && on[1]) {
    aList.Assign(L);
  } else if (on[0]) {
    aList.Add(L[0]);
  } else if (on[1]) {
    aList.Add(L[1]);
  } else {
    return false;
  }
  return true;
}

// Coplanar (or parallel) circles; C2 already in the OCS of N1.
bool ParallelCircles(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, double R1, double R2,
                     TPoint3DList& aList) {
  const TPoint3D d = C2 - C1;
  const double D = d.VectorLength();
  const int before = aList.Count();
  // Touching from outside: with radii 3 and 2 at distance 5 the point lies 3/5 of the way to C2.
  if (IsZero(D - R1 - R2, 1e-10)) {
    aList.Add(ToWcs(C1 + d * (R1 / (R1 + R2)), N1));
  } else if (IsZero(D - std::fabs(R1 - R2), 1e-10)) {
    // Equal radii here mean the circles coincide (or nearly): no single touching point.
    if (C1.Equals(C2, 0.0F) || R1 == R2) return false;
    // Touching from inside: radii 5 and 3 at distance 2 give the factor 2.5, which is 5 from C1.
    // If R1 is the smaller radius the factor is negative and the point lies on the side away from
    // C2.
    aList.Add(ToWcs(C1 + d * (R1 / (R1 - R2)), N1));
  } else if (std::fabs(R1 - R2) <= D && D <= R1 + R2) {
    // a and h are fractions of the centre distance, along d and across it. Radii 5 and 5 at
    // distance 6 give a = 0.5 and h = 0.667, so the hits lie 3 along and 4 to either side. The max
    // keeps rounding near a tangent from giving the root a negative value.
    const double a = ((R1 * R1 - R2 * R2) / (D * D) + 1.0) / 2.0;
    const double h = std::sqrt(std::max(R1 * R1 / (D * D) - a * a, 0.0));
    const TPoint3D p{d.y, -d.x, 0.0};
    aList.Add(ToWcs(C1 + d * a + p * h, N1));
    aList.Add(ToWcs(C1 + d * a - p * h, N1));
  }
  return aList.Count() > before;
}

bool Matches(const TPoint3D& a, const TPoint3D& b) {
  return a.Equals(b, 1e-5F);
}

}  // namespace

double CrossProduct2D(const TPoint3D& A, const TPoint3D& B) {
  return A.x * B.y - B.x * A.y;
}

std::uint8_t LinePlaneIntersection(const TPoint3D& P, const TPoint3D& D, double a, double b, double c,
                                   double d, TPoint3D& X) {
  const TPoint3D dn = D.Normalize();
  const TPoint3D nn = TPoint3D{a, b, c}.Normalize();
  const double k = dn.Dot(nn);
  // s uses a, b and c as given while k uses the normalised normal, so -s / k is the distance along
  // dn only for a normal of length 1. For the plane z = 5 (c = 1, d = -5) and P at z = 1 with D
  // upwards, s is -4 and the step is 4.
  const long double s = static_cast<long double>(a) * P.x + static_cast<long double>(b) * P.y +
                        static_cast<long double>(c) * P.z + d;
  if (IsZero(k, 1e-12)) {
    if (!IsZeroExt(s)) return 0;
    // The line lies in the plane, so P stands for all of it and 2 tells the caller so.
    X = P;
    return 2;
  }
  const TPoint3D hit = P + dn * static_cast<double>(-s / k);
  if (!Finite(hit)) return 0;  // what the arithmetic could not give is no crossing
  X = hit;
  return 1;
}

bool RayPlaneIntersection(const TPoint3D& O, const TPoint3D& D, const TPoint3D& Q, const TPoint3D& N,
                          TPoint3D& X) {
  const float den = static_cast<float>(D.Dot(N));
  if (den >= -1e-30F && den <= 1e-30F) return false;
  // t counts in lengths of D; a plane behind O or through it is no hit, and X then keeps its old
  // value.
  const float t = static_cast<float>((Q - O).Dot(N)) * (1.0F / den);
  if (!(t > 0.0F)) return false;  // also NaN
  X = O + D * static_cast<double>(t);
  return true;
}

// N comes before Q here, the reverse of RayPlaneIntersection; both have the same type, so the
// compiler does not notice a swap.
bool NormalizedRayPlaneIntersection(const TPoint3D& O, const TPoint3D& D, const TPoint3D& N,
                                    const TPoint3D& Q, TPoint3D& X) {
  return RayPlaneIntersection(O, D.Normalize(), Q, N.Normalize(), X);
}

bool LineLineClosestPoints(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                           TPoint3D& X, double& s, double& t, bool aSegment, long double e) {
  s = 0.0;
  t = 0.0;
  if (A1.Equals(A2, 0.0F) || B1.Equals(B2, 0.0F)) return false;
  const TPoint3D u = A2 - A1, v = B2 - B1, w = A1 - B1;
  const long double a = Dot80(u, u), b = Dot80(u, v), c = Dot80(v, v);
  const long double dw = Dot80(w, u), ew = Dot80(v, w), ww = Dot80(w, w);
  const long double det = std::fabs(a * c - b * b);
  long double ls = 0.0L, lt = 0.0L, f = 0.0L;
  bool result = true;
  // Nearly parallel lines would divide by almost zero. Instead B1 is dropped onto line A and t
  // stays 0.
  if (det < 1e-5L) {
    ls = -dw / a;
    f = ww + ls * dw;  // squared distance of B1 from line A
    result = IsZeroExt(f);
  } else {
    ls = (b * ew - c * dw) / det;
    lt = (a * ew - b * dw) / det;
    f = ls * (a * ls - b * lt + 2 * dw) + lt * (-b * ls + c * lt - 2 * ew) + ww;
  }
  s = static_cast<double>(ls);
  t = static_cast<double>(lt);
  // Since f is a squared distance, its fourth power allows a gap of about 0.24 units between the
  // lines. The negated comparison also rejects NaN. s and t are already set here, X is not.
  if (!(f * f * f * f <= 1e-5L)) return false;
  X = A1 + u * s;
  if (aSegment) result = result && -e <= ls && ls <= 1 + e && -e <= lt && lt <= 1 + e;
  return result;
}

bool LineLineIntersection(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                          TPoint3D& X, bool aSegment, long double e) {
  double s = 0.0, t = 0.0;
  return LineLineClosestPoints(A1, A2, B1, B2, X, s, t, aSegment, e);
}

bool LineCircleIntersection(const TPoint3D& P, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N,
                            double r, TPoint3DList& aList, bool aSegment) {
  const TPoint3D po = ToOcs(P, N), Do = ToOcs(D, N);
  // A line outside the circle's plane can meet it only where it pierces that plane, so one point
  // is checked against the radius. The ray test finds it only ahead of P.
  if (!(IsZeroExt(static_cast<long double>(po.z) - C.z, 1e-5L) && IsZeroExt(Do.z, 1e-5L))) {
    TPoint3D hit;
    if (!NormalizedRayPlaneIntersection(po, Do.Normalize(), foundation::AxisZ3D, C, hit)) return false;
    if (!(std::fabs(C.Distance(hit) - r) <= 1e-5)) return false;
    aList.Add(ToWcs(hit, N));
    return true;
  }
  const TPoint3D d = po - C;
  const long double L2 = Dot80(Do, Do);
  if (L2 == 0.0L) return false;  // a degenerate segment has no direction to cross along
  const long double dd = Dot80(Do, d);
  // For P = (-2, 0), D = (4, 0) and the unit circle at the origin, L2 is 16, dd is -8 and disc is
  // 16, so t is 0.75 and 0.25 and the hits are x = 1 and x = -1.
  long double disc = dd * dd - (Dot80(d, d) - static_cast<long double>(r) * r) * L2;
  if (!IsZero(static_cast<double>(disc), 1e-12) && disc <= 0.0L) return false;
  // On a grid of 1e-8: a discriminant below 5e-9 is a tangent with one point.
  disc = std::fabs(std::round(disc / 1e-8L) * 1e-8L);
  const long double q = std::sqrt(disc);
  const long double t1 = (-dd + q) / L2, t2 = (-dd - q) / L2;
  // t is a fraction of D, so for a segment D must be the full vector from start to end.
  const auto counts = [&](long double t) { return !aSegment || (-1e-5L <= t && t <= 1.00001L); };
  const TPoint3D X1 = ToWcs(po + Do * static_cast<double>(t1), N);
  const TPoint3D X2 = ToWcs(po + Do * static_cast<double>(t2), N);
  if (counts(t1)) aList.Add(X1);
  // A tangent gives the same point twice; Contains keeps the second out.
  if (counts(t2) && !aList.Contains(X2)) aList.Add(X2);
  return counts(t1) || counts(t2);
}

bool LineArcIntersection(const TPoint3D& P, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double r,
                         double aStartAngle, double aEndAngle, TPoint3DList& aList, bool aSegment) {
  if (!LineCircleIntersection(P, D, C, N, r, aList, aSegment)) return false;
  return FilterLineHits(N, AngleArc(C, r, aStartAngle, aEndAngle, 1e-5), aList);
}

bool LineBulgeArcIntersection(const TPoint3D& P, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N,
                              double r, const TPoint3D& E1, const TPoint3D& E2, bool aTurning,
                              TPoint3DList& aList, bool aSegment) {
  if (!LineCircleIntersection(P, D, C, N, r, aList, aSegment)) return false;
  return FilterLineHits(N, BulgeArc(E1, E2, aTurning, 1e-10), aList);
}

bool PlanePlaneIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                            TPoint3D& X, TPoint3D& V) {
  if (N1.Equals(N2, 0.0F)) return false;
  // The z of an OCS centre is its plane's distance from the origin along the normal, which needs
  // unit normals. N1 = z with height 2 and N2 = x with height 3 give k = 0 and the point (3, 0,
  // 2).
  const double h1 = C1.z, h2 = C2.z, k = N1.Dot(N2);
  const double den = k * k - 1.0;
  if (den == 0.0) return false;  // opposite normals: parallel planes
  const TPoint3D point = N1 * ((h2 * k - h1) / den) + N2 * ((h1 * k - h2) / den);
  if (!Finite(point)) return false;
  X = point;
  V = N1.Cross(N2);
  return true;
}

bool CircleCircleIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                              double R1, double R2, TPoint3DList& aList) {
  if (N1.Equals(N2, 0.0F)) return ParallelCircles(C1, N1, C2, R1, R2, aList);
  // Opposite normals have different OCS axes, so C2 passes through WCS into the OCS of N1.
  if (N1.Equals(-N2, 0.0F)) return ParallelCircles(C1, N1, ToOcs(ToWcs(C2, N2), N1), R1, R2, aList);
  TPoint3D X, V;
  if (!PlanePlaneIntersection(C1, N1, C2, N2, X, V)) return false;
  TPoint3DList A, B;
  if (!LineCircleIntersection(X, V, C1, N1, R1, A, false)) return false;
  if (!LineCircleIntersection(X, V, C2, N2, R2, B, false)) return false;
  const int before = aList.Count();
  // Both lists started empty and both calls succeeded, so each holds one or two points and index 0
  // is valid.
  if (A.Count() >= 2 && B.Count() >= 2) {
    if (Matches(A[0], B[0]) || Matches(A[0], B[1])) aList.Add(A[0]);
    if (Matches(A[1], B[0]) || Matches(A[1], B[1])) aList.Add(A[1]);
  } else if (A.Count() >= 2) {
    if (Matches(A[0], B[0])) aList.Add(A[0]);
    if (Matches(A[1], B[0])) aList.Add(A[1]);
  } else if (B.Count() >= 2) {
    if (Matches(A[0], B[0])) aList.Add(A[0]);
    if (Matches(A[0], B[1])) aList.Add(A[0]);
  } else if (Matches(A[0], B[0])) {
    aList.Add(A[0]);
  }
  return aList.Count() > before;
}

bool CircleArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                           double R1, double R2, double aStartAngle, double aEndAngle, TPoint3DList& aList) {
  return CircleArcCore(C1, N1, C2, N2, R1, R2, AngleArc(C2, R2, aStartAngle, aEndAngle, 1e-10), aList);
}

bool CircleBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2,
                                const TPoint3D& N2, double R1, double R2, const TPoint3D& E1,
                                const TPoint3D& E2, bool aTurning, TPoint3DList& aList) {
  return CircleArcCore(C1, N1, C2, N2, R1, R2, BulgeArc(E1, E2, aTurning, 1e-10), aList);
}

bool ArcArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                        double R1, double R2, double aStart1, double aEnd1, double aStart2, double aEnd2,
                        TPoint3DList& aList) {
  // Each arc is built from its own centre and radius, since ArcArcCore tests every hit in the OCS
  // of both normals.
  return ArcArcCore(C1, N1, C2, N2, R1, R2, AngleArc(C1, R1, aStart1, aEnd1, 1e-10),
                    AngleArc(C2, R2, aStart2, aEnd2, 1e-10), aList);
}

bool ArcBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                             double R1, double R2, double aStart1, double aEnd1, const TPoint3D& E1,
                             const TPoint3D& E2, bool aTurning, TPoint3DList& aList) {
  return ArcArcCore(C1, N1, C2, N2, R1, R2, AngleArc(C1, R1, aStart1, aEnd1, 1e-10),
                    BulgeArc(E1, E2, aTurning, 1e-10), aList);
}

bool BulgeArcBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2,
                                  const TPoint3D& N2, double R1, double R2, const TPoint3D& A1,
                                  const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2, bool aTurning1,
                                  bool aTurning2, TPoint3DList& aList) {
  return ArcArcCore(C1, N1, C2, N2, R1, R2, BulgeArc(A1, A2, aTurning1, 1e-10),
                    BulgeArc(B1, B2, aTurning2, 1e-10), aList);
}

}  // namespace geometry
