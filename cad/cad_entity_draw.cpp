/*
 * Sends strips, fans, extruded side walls and filled loops to an IGLRenderer, and answers the snap
 * and pick questions of the entities in screen coordinates. Filling runs from the loop through
 * TriangulateLoopXY, which yields index triples, to FillLoop, which emits the original points
 * behind them. Picking maps entity points through FCI.map_fn with a matrix such as the one from
 * EntityScreenMatrix, then tests the screen points against a rectangle, polygon or hull. No state
 * is kept between calls: results go to the renderer, the return value or the caller's TFangResult.
 */
#include "cad/cad_entity_draw.h"

#include <cmath>
#include <cstddef>

namespace cad {

using foundation::TPoint3D;

namespace {

void Emit(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

// The tolerance holds for each axis by itself and z is ignored, so two points one above the other
// count as the same.
bool SameXY(const TPoint3D& a, const TPoint3D& b) {
  return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

// Twice the signed area of the triangle o, a, b in x-y, positive when b lies left of the run from
// o to a: (0,0), (1,0), (0,1) gives 1, and swapping a and b gives -1.
double Cross(const TPoint3D& o, const TPoint3D& a, const TPoint3D& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// p strictly inside the triangle abc of orientation aSign, or on one of its edges.
bool InTriangle(const TPoint3D& p, const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, double aSign) {
  // Multiplying by aSign lets one test serve both windings. Zero passes, so a point on an edge
  // also blocks an ear in TriangulateLoopXY.
  return Cross(a, b, p) * aSign >= 0 && Cross(b, c, p) * aSign >= 0 && Cross(c, a, p) * aSign >= 0;
}

}  // namespace

void DrawTriangleStrip(IGLRenderer& gl, const std::vector<TPoint3D>& aVertices) {
  if (aVertices.size() < 3) return;
  gl.Begin(TGLPrimitive::TriangleStrip);
  for (const TPoint3D& p : aVertices) Emit(gl, p);
  gl.End();
}

void DrawTriangleFan(IGLRenderer& gl, const TPoint3D& aCentre, const std::vector<TPoint3D>& aRing) {
  // The ring is not closed here: a full turn needs its first point repeated at the end.
  if (aRing.size() < 2) return;
  gl.Begin(TGLPrimitive::TriangleFan);
  Emit(gl, aCentre);
  for (const TPoint3D& p : aRing) Emit(gl, p);
  gl.End();
}

void DrawExtrudedSideQuad(IGLRenderer& gl, const TPoint3D& A, const TPoint3D& B, const TPoint3D& BTop,
                          const TPoint3D& ATop, double aThickness, bool aTwoSided, double s, double ds,
                          double t, double dt) {
  const TPoint3D uEdge = B - A;
  const TPoint3D vEdge = ATop - A;
  // Tested before Normalize, since an edge without length has no direction.
  if (uEdge.VectorLength() <= 1e-12 || vEdge.VectorLength() <= 1e-12) return;
  if (uEdge.Normalize().Equals(vEdge.Normalize())) return;
  TPoint3D a = A, b = B, at = ATop, bt = BTop;
  TPoint3D n = uEdge.Cross(vEdge).Normalize();
  // A negative thickness would make the quad face the other way. Swapping bottom and top turns the
  // winding and negating n turns the normal, so the two still agree. With A (0,0,0), B (1,0,0) and
  // ATop (0,0,-1) the cross product is (0,1,0); negated it is (0,-1,0), the same as for a top at z
  // = 1.
  if (aThickness < 0) {
    TPoint3D::Swap(a, at);
    TPoint3D::Swap(b, bt);
    n = -n;
  }
  // The points must come in zigzag order, one edge and then the other in the same direction; going
  // round the quad instead would make the strip's triangles overlap.
  const auto strip = [&](const TPoint3D& aNormal, const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2,
                         const TPoint3D& p3) {
    gl.Begin(TGLPrimitive::TriangleStrip);
    gl.Normal(aNormal.x, aNormal.y, aNormal.z);
    gl.TexCoord(s, t);
    gl.Vertex(p0.x, p0.y, p0.z);
    gl.TexCoord(s + ds, t);
    gl.Vertex(p1.x, p1.y, p1.z);
    gl.TexCoord(s, t + dt);
    gl.Vertex(p2.x, p2.y, p2.z);
    gl.TexCoord(s + ds, t + dt);
    gl.Vertex(p3.x, p3.y, p3.z);
    gl.End();
  };
  strip(n, a, b, at, bt);
  // Exchanging the ends of both edges reverses the winding to match -n. The texture then runs from
  // b to a on this face.
  if (aTwoSided) strip(-n, b, a, bt, at);
}

std::vector<std::array<int, 3>> TriangulateLoopXY(const std::vector<TPoint3D>& aLoop) {
  // Holds indices into aLoop rather than points, so the triples stay valid for the caller after
  // repeated points are dropped.
  std::vector<int> ring;
  for (int i = 0; i < static_cast<int>(aLoop.size()); ++i)
    if (ring.empty() ||
        !SameXY(aLoop[static_cast<std::size_t>(ring.back())], aLoop[static_cast<std::size_t>(i)]))
      ring.push_back(i);
  // With one index left, front and back are the same element; the size test keeps the loop from
  // emptying the ring.
  while (ring.size() > 1 &&
         SameXY(aLoop[static_cast<std::size_t>(ring.front())], aLoop[static_cast<std::size_t>(ring.back())]))
    ring.pop_back();
  std::vector<std::array<int, 3>> result;
  if (ring.size() < 3) return result;
  auto at = [&](std::size_t k) -> const TPoint3D& { return aLoop[static_cast<std::size_t>(ring[k])]; };
  double area = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const TPoint3D& a = at(k);
    const TPoint3D& b = at((k + 1) % ring.size());
    // The shoelace sum, twice the signed area. Only its sign is used later, to make a convex
    // corner turn positive for either winding.
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) <= 1e-24) return result;
  const double sign = area > 0 ? 1.0 : -1.0;
  // Each pass removes one corner and starts again from the first, because a cut changes its
  // neighbours. The square (0,0), (1,0), (1,1), (0,1) gives {3,0,1} at k = 0, and the remaining 1,
  // 2, 3 form the last triangle.
  while (ring.size() > 3) {
    bool clipped = false;
    const std::size_t n = ring.size();
    for (std::size_t k = 0; k < n && !clipped; ++k) {
      const std::size_t kp = (k + n - 1) % n;
      const std::size_t kn = (k + 1) % n;
      const double turn = Cross(at(kp), at(k), at(kn)) * sign;
      // A reflex corner cannot be an ear; it may become convex once its neighbours are cut.
      if (turn < 0) continue;
      if (turn == 0) {  // a straight run: the middle point adds no area
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        clipped = true;
        break;
      }
      bool ear = true;
      // Another corner inside the triangle means the cut would cross the loop. Corners at the same
      // place as kp or kn are passed over, since a loop that touches itself there would otherwise
      // block its own ears.
      for (std::size_t m = 0; m < n && ear; ++m)
        if (m != kp && m != k && m != kn && !SameXY(at(m), at(kp)) && !SameXY(at(m), at(kn)))
          ear = !InTriangle(at(m), at(kp), at(k), at(kn), sign);
      if (!ear) continue;
      result.push_back({ring[kp], ring[k], ring[kn]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    if (!clipped) break;  // a self-crossing loop: keep what was cut
  }
  // The size test fails when the clipping stopped early, and the turn test drops a last triangle
  // that is flat or wound against the loop.
  if (ring.size() == 3 && Cross(at(0), at(1), at(2)) * sign > 0)
    result.push_back({ring[0], ring[1], ring[2]});
  return result;
}

// The normal is set even when the loop gives no triangles. Cutting works in x-y only, but the
// emitted points keep their own z.
void FillLoop(IGLRenderer& gl, const std::vector<TPoint3D>& aLoop, const TPoint3D& aNormal, bool aInvert) {
  gl.Normal(aNormal.x, aNormal.y, aNormal.z);
  const auto triangles = TriangulateLoopXY(aLoop);
  if (triangles.empty()) return;
  gl.Begin(TGLPrimitive::Triangles);
  for (const auto& t : triangles) {
    Emit(gl, aLoop[static_cast<std::size_t>(t[0])]);
    Emit(gl, aLoop[static_cast<std::size_t>(aInvert ? t[2] : t[1])]);
    Emit(gl, aLoop[static_cast<std::size_t>(aInvert ? t[1] : t[2])]);
  }
  gl.End();
}

}  // namespace cad

#include <algorithm>

#include "cad/cad_entity.h"
#include "cad/cad_entity_list.h"
#include "foundation/convex_hull.h"
#include "foundation/polygon.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

foundation::Matrix EntityScreenMatrix(TCAD_Entity& aEntity, const TFangContextInfo& FCI) {
  return *foundation::CombineMatrices(&aEntity.GetOCS_WCS(), FCI.OCS);
}

// Without a request matrix, a block entity falls back to its own OCS_WCS.
foundation::Matrix EntityWorldMatrix(TCAD_Entity& aEntity, const TFangContextInfo& FCI) {
  const foundation::Matrix& m = aEntity.GetOCS_WCS();
  if (aEntity.InBlockList() && FCI.OCS != nullptr) return m.MatrixMultiply(*FCI.OCS);
  return m;
}

// Compares addresses, so an equal copy of the excluded entity is not excluded.
bool IsExcludedEntity(const TCAD_Entity& aEntity, const TFangContextInfo& FCI) {
  return FCI.ExcludeEntity == static_cast<const ICADTreeEntity*>(&aEntity);
}

bool TouchesSnapSquare(TCAD_Entity& aEntity, const foundation::TPoint& P_, const TFangContextInfo& FCI) {
  // Integer halving makes an odd width one smaller: 5 gives h = 2 and a square 4 wide.
  const int h = FCI.Fangrectwidth / 2;
  foundation::TPoint r1{P_.X - h, P_.Y + h};
  foundation::TPoint r2{P_.X + h, P_.Y - h};
  // The entity gets a copy, so the fields of the caller's constant request stay as they were.
  TFangContextInfo context = FCI;
  return aEntity.IsTouchRect3D(context, r1, r2);
}

void AddTouchedEntity(TCAD_Entity& aEntity, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!IsExcludedEntity(aEntity, FCI)) Fangresult.EntityList.push_back(&aEntity);
}

bool OfferSnapPoint(TCAD_Entity& aEntity, const TFangContextInfo& FCI, const foundation::Matrix& aScreen,
                    const foundation::TPoint& P_, TFangResult& Fangresult, std::int32_t aBit,
                    const foundation::TPoint3D& aLocal, const foundation::TPoint3D& aWorld) {
  // Closeness is judged on the mapped screen point, while aWorld is handed on as the candidate's
  // position. A refused candidate leaves the entity of an earlier one in place.
  const foundation::TPoint screen = FCI.map_fn(aLocal, &aScreen);
  if (!aEntity.Check_closest_vertex(screen, P_, Fangresult, aBit, aWorld)) return false;
  Fangresult.Entity = &aEntity;
  return true;
}

bool ScreenPolygonContains(const std::vector<foundation::TPoint>& aPolygon,
                           const foundation::TPoint& aPoint) {
  foundation::TPolygon polygon;
  for (const foundation::TPoint& p : aPolygon) polygon.Add(p.X, p.Y);
  const auto where = polygon.IsPointInPolygon({double(aPoint.X), double(aPoint.Y)});
  return where == foundation::TPointInPolygonRelationship::piInside ||
         where == foundation::TPointInPolygonRelationship::piOnEdge;
}

bool ScreenHullContains(const std::vector<foundation::TPoint>& aPoints, const foundation::TPoint& aPoint) {
  foundation::TPointList2D points;
  for (const foundation::TPoint& p : aPoints) points.push_back({double(p.X), double(p.Y)});
  foundation::TPointList2D hull;
  foundation::ConvexHull2D(points, false, hull);
  std::vector<foundation::TPoint> polygon;
  // Hull corners are taken from the input points, which were whole numbers, so the cast back loses
  // nothing.
  for (const auto& p : hull)
    polygon.push_back({static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)});
  return ScreenPolygonContains(polygon, aPoint);
}

// Top takes the smaller Y: corners (10,40) and (30,20) give Left 10, Top 20, Right 30, Bottom 40.
foundation::TDblRect NormalisedRect(const foundation::TPoint& aP1, const foundation::TPoint& aP2) {
  foundation::TDblRect r;
  r.Left = std::min(aP1.X, aP2.X);
  r.Top = std::min(aP1.Y, aP2.Y);
  r.Right = std::max(aP1.X, aP2.X);
  r.Bottom = std::max(aP1.Y, aP2.Y);
  return r;
}

bool ScreenPointInRect(const foundation::TPoint& aPoint, const foundation::TDblRect& aRect) {
  return geometry::TCADEntityUtils::IsPointInRect({double(aPoint.X), double(aPoint.Y)}, aRect);
}

bool ScreenPointsInRect(const TFangContextInfo& FCI, const foundation::Matrix& aScreen,
                        const foundation::TPointList& aPoints, const foundation::TDblRect& aRect) {
  bool inside = true;
  // The call stands before the && so that it still runs after a point has failed. An empty list
  // gives true.
  for (const foundation::TPoint3D& p : aPoints)
    inside = ScreenPointInRect(FCI.map_fn(p, &aScreen), aRect) && inside;
  return inside;
}

bool RaisedOutlineContains(const TFangContextInfo& FCI, const foundation::Matrix& aScreen,
                           const foundation::TPointList& aOutline, bool aClosed, double aThickness,
                           const foundation::TPoint& aPoint) {
  const foundation::TPointList& v = aOutline;
  const foundation::TPoint3D t{0, 0, aThickness};
  const auto polygon = [&](const foundation::TPointList& aPoints) {
    std::vector<foundation::TPoint> screen;
    for (const foundation::TPoint3D& p : aPoints) screen.push_back(FCI.map_fn(p, &aScreen));
    return ScreenPolygonContains(screen, aPoint);
  };
  const std::size_t n = v.size();
  if (aClosed && n > 2) {
    if (polygon(v)) return true;
    if (aThickness != 0) {
      foundation::TPointList top = v;
      for (foundation::TPoint3D& p : top) p = p + t;
      if (polygon(top)) return true;
    }
  }
  // Only walls are left to test, and a flat outline has none. The n == 0 test also protects
  // v.back() and v.front() below.
  if (aThickness == 0 || n == 0) return false;
  // Neighbouring points make one wall each, so three points give two walls here and a closed
  // outline adds a third below.
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (polygon({v[i], v[i + 1], v[i + 1] + t, v[i] + t})) return true;
  return aClosed && polygon({v.back(), v.front(), v.front() + t, v.back() + t});
}

void DrawPatternConnectors(IGLRenderer& gl, const TCAD_EntityList* aPieces,
                           const foundation::TPoint3D& aRise) {
  if (aPieces == nullptr) return;
  for (int i = 0; i < aPieces->Count(); ++i) {
    const TCAD_Entity* piece = aPieces->GetItem(i);
    const std::uint8_t kind = piece->EntityKind();
    if (kind != ek::Point && kind != ek::Line) continue;
    for (const TPoint3D& q : {piece->P1(), piece->P2()}) {
      gl.Begin(TGLPrimitive::LineStrip);
      Emit(gl, q);
      Emit(gl, q + aRise);
      gl.End();
      // A point piece has one place to rise from, so P2 is skipped.
      if (kind == ek::Point) break;
    }
  }
}

}  // namespace cad
