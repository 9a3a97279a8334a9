/*
 * Draws, measures, hit-tests and snaps a circle and the solids grown from it: outline, disk, ring,
 * cylinder, cone and tube. FTKFlag and FThickness choose the form: bit 0 fills or caps it, bit 1
 * makes it hollow with FAngle as the inner radius. Geometry is local, about the origin with
 * thickness along z, and matrices take it to world or screen. The base ring is cached in
 * FVirtualPoints, which the setters refresh through NotifyChange and the hit tests read; the top
 * ring is computed on demand. A snap first proves the cursor is on the shape, then offers points
 * by object snap mode.
 */
#include "cad/cad_entity_circle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_entity_arc.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_face.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_polyline.h"
#include "cad/cad_linetypes.h"
#include "cad/cad_shape_intersections.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;
using geometry::TCADEntityUtils;

namespace {

constexpr double cPi = 3.14159265358979323846;

void Translate(IGLRenderer& gl, double z) {
  gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, z}));
}

// The list is taken by value, so the caller's ring stays at its own height.
TPointList Raised(TPointList aPoints, double z) {
  for (TPoint3D& p : aPoints) p.z += z;
  return aPoints;
}

std::unique_ptr<TCAD_Entity> MakeCircle(TCAD_EntityList& aList, std::uint8_t aKind,
                                        const TEntityBuildArgs& a) {
  return std::make_unique<TCircle_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Thickness,
                                    a.Angle, a.P1, a.Radius, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                    aKind, a.Entityhandle);
}

// Nothing refers to this object by name; its construction during static initialisation is what
// ties MakeCircle to the circle kind.
const TEntityKindRegistrar cCircleKind(ek::Circle, MakeCircle);

}  // namespace

// The top radius starts equal to the base radius, so a thick circle is a straight cylinder until
// SetTopRadius makes it a cone.
TCircle_::TCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   double Angle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, ColIndex, LayerID, LinetypeID,
                     ParentEntityList_, EntityKind_, Entityhandle),
      FRadius(Radius_),
      FTopRadius(Radius_) {
  RebuildVirtualPoints();
}

// Does nothing for kinds other than Circle, so an object of another kind built on this class gets
// no ring points from here.
void TCircle_::RebuildVirtualPoints() {
  if (FEntityKind != ek::Circle) return;
  FVirtualPoints = foundation::TPointUtils::GetCirclePoints(FRadius, FSegments);
}

// The ring is cleared first because the rebuild may return early, which would otherwise leave
// stale points. It is renewed before the base is notified, so work done there already meets the
// new ring.
void TCircle_::NotifyChange(void* aSender) {
  FVirtualPoints.clear();
  RebuildVirtualPoints();
  TQuadricPoint_::NotifyChange(aSender);
}

TGLPolygonMode TCircle_::GetPolygonMode() const {
  return (FTKFlag & 1) != 0 ? TQuadricPoint_::GetPolygonMode() : TGLPolygonMode::Line;
}

// An equal value returns before either notification, so setting the same radius again costs no
// rebuild. On a real change the geometry is refreshed before the data change is announced.
void TCircle_::SetRadius(double Value) {
  if (Value == FRadius) return;
  FRadius = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCircle_::SetTopRadius(double Value) {
  if (Value == FTopRadius) return;
  FTopRadius = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Clamped before the comparison: three is the fewest segments that enclose an area, and passing 0
// to a circle that already has 3 changes nothing and notifies nobody.
void TCircle_::SetSegments(std::uint8_t Value) {
  if (Value <= 2) Value = 3;
  if (Value == FSegments) return;
  FSegments = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCircle_::SetLoops(std::int32_t Value) {
  if (Value <= 0) Value = 1;
  if (Value == FLoops) return;
  FLoops = Value;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// A circle source, or one of a derived class, hands over its own values before the base fields.
// The closing NotifyChange runs for other sources too, so the ring and the base state are
// refreshed once everything is copied.
void TCircle_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* circle = dynamic_cast<const TCircle_*>(&Source)) {
    SetRadius(circle->FRadius);
    SetTopRadius(circle->FTopRadius);
    SetSegments(circle->FSegments);
    SetLoops(circle->FLoops);
  }
  TQuadricPoint_::Assign(Source);
  NotifyChange(this);
}

// Splits the wall into bands about as high as the circumference. Radius 1 and thickness 20 give 20
// / 6.283 = 3.18, so 4 bands. A zero, negative or NaN radius gives 1, and the result stays within
// 1 to 10000; the negated comparisons are what catch NaN.
int TCircle_::QuadricStacks() const {
  const double circumference = FRadius * 2 * cPi;
  if (!(circumference > 0)) return 1;
  const double bands = std::ceil(std::fabs(FThickness) / circumference);
  // A guarded conversion: a huge or non-finite ratio draws one band per 10000.
  if (!(bands >= 1)) return 1;
  return bands > 10000 ? 10000 : static_cast<int>(bands);
}

// Uses the same segment count as the base ring, so equal indices in both lists form one riser of
// the wall.
TPointList TCircle_::TopRing() const {
  return Raised(foundation::TPointUtils::GetCirclePoints(FTopRadius, FSegments), FThickness);
}

// The u step is one segment's share of the turn. The v extent is the height in circumferences:
// radius 1 and thickness 20 repeat the texture about 3.18 times up the wall.
void TCircle_::DrawSideQuad(IGLRenderer& gl, const TPoint3D& A, const TPoint3D& B, bool aTwoSided, double u,
                            const TPoint3D& BTop, const TPoint3D& ATop) const {
  // The texture runs once round the ring and one circumference up the wall.
  DrawExtrudedSideQuad(gl, A, B, BTop, ATop, FThickness, aTwoSided, u, 1.0 / FSegments, 0,
                       std::fabs(FThickness) / (FRadius * 2 * cPi));
}

// GLU refuses a negative cylinder height, so a downward wall is built upwards from its lower end
// with the radii swapped. With thickness -5, from 2 to 1, it starts at z = -5 with radius 1 and
// reaches radius 2 at z = 0. Zero thickness draws nothing.
void TCircle_::DrawWall(IGLRenderer& gl, std::uint32_t q, double aFrom, double aTo, int aStacks) {
  if (FThickness > 0) {
    gl.Cylinder(q, aFrom, aTo, FThickness, FSegments, aStacks);
  } else if (FThickness < 0) {
    gl.PushMatrix();
    Translate(gl, FThickness);
    gl.Cylinder(q, aTo, aFrom, -FThickness, FSegments, aStacks);
    gl.PopMatrix();
  }
}

// Has three branches: tube, solid with a brush, and plain solid. With a brush the wall is made of
// textured quads from the two rings, otherwise of GLU cylinders. All GLU parts share one quadric
// whose orientation persists between calls, so it must be set again before a part that faces
// another way.
void TCircle_::DrawThick(IGLRenderer& gl) {
  const TPointList top = TopRing();
  const TPointList& v = FVirtualPoints;
  TGLUQuadricHandle quadric(gl);
  const std::uint32_t q = quadric.Name();
  SetupQuadric(gl, q, false);
  const int stacks = QuadricStacks();
  const bool material = !FPrivateBrush.empty();
  // The cached base ring can be empty while the top ring is not; the smaller size keeps the paired
  // indexing below within both lists.
  const std::size_t n = std::min(v.size(), top.size());
  if ((FTKFlag & 2) != 0) {  // tube
    gl.PushMatrix();
    if (material) {
      const Matrix r = foundation::TMatrixUtils::RotateMatrix(cPi / 2, {0, 0, 1});
      const auto R = [&](const TPoint3D& p) { return foundation::TransformPoint(p, r); };
      for (std::size_t i = 0; i + 1 < n; ++i)
        DrawSideQuad(gl, R(v[i]), R(v[i + 1]), true, double(i) / FSegments, R(top[i + 1]), R(top[i]));
    } else {
      DrawWall(gl, q, FRadius, FTopRadius, stacks);
    }
    ApplyReversedOrientation(gl, q);
    gl.Disk(q, FAngle, FRadius, FSegments, stacks);
    // A cone that ends in a point has no top face to cap.
    if (FTopRadius > 0) {
      gl.PushMatrix();
      Translate(gl, FThickness);
      if (FThickness <= 0)
        ApplyReversedOrientation(gl, q);
      else
        ApplyOrientation(gl, q);
      gl.Disk(q, FAngle, FTopRadius, FSegments, stacks);
      gl.PopMatrix();
    }
    // The inner wall has radius FAngle at both ends, even when the outer wall tapers, and is
    // reversed so that it faces the axis.
    if (!material) {
      ApplyReversedOrientation(gl, q);
      DrawWall(gl, q, FAngle, FAngle, stacks);
    } else if (FAngle != 0) {
      const TPointList inner = foundation::TPointUtils::GetCirclePoints(FAngle, FSegments);
      const TPointList innerTop = Raised(inner, FThickness);
      for (std::size_t d = 0; d + 1 < inner.size(); ++d)
        DrawSideQuad(gl, inner[d], inner[d + 1], true, double(d) / FSegments, innerTop[d + 1], innerTop[d]);
    }
    gl.PopMatrix();
    return;
  }
  ApplyOrientation(gl, q);
  // The caps face away from the solid: down at the lower end, up at the upper one.
  const auto lowerCap = [&] {
    // lowerCap serves the disk at z = 0 and upperCap the one at z = FThickness. With thickness -5
    // the disk at z = 0 is the higher end, so the two orientations trade places.
    if (FThickness <= 0)
      ApplyOrientation(gl, q);
    else
      ApplyReversedOrientation(gl, q);
  };
  const auto upperCap = [&] {
    if (FThickness <= 0)
      ApplyReversedOrientation(gl, q);
    else
      ApplyOrientation(gl, q);
  };
  if (material) {
    for (std::size_t i = 0; i + 1 < n; ++i)
      DrawSideQuad(gl, v[i], v[i + 1], true, double(i) / FSegments, top[i + 1], top[i]);
    gl.PushMatrix();
    // GLU starts a disk's slices at the +y axis; this quarter turn brings that start to +x for
    // both caps. The wall quads are already drawn and stay unturned, whereas the tube branch turns
    // its outer wall points instead.
    gl.MultMatrix(foundation::TMatrixUtils::RotateMatrix(-cPi / 2, {0, 0, 1}));
    lowerCap();
    gl.Disk(q, 0, FRadius, FSegments, stacks);
    gl.PushMatrix();
    Translate(gl, FThickness);
    upperCap();
    gl.Disk(q, 0, FTopRadius, FSegments, stacks);
    gl.PopMatrix();
    gl.PopMatrix();
    return;
  }
  DrawWall(gl, q, FRadius, FTopRadius, stacks);
  // Bit 0 matters only for a solid without a brush; the brushed branch above has already drawn
  // both caps and returned.
  if ((FTKFlag & 1) == 0) return;  // an open cylinder
  lowerCap();
  gl.Disk(q, 0, FRadius, FSegments, stacks);
  if (FTopRadius > 0) {
    gl.PushMatrix();
    Translate(gl, FThickness);
    upperCap();
    gl.Disk(q, 0, FTopRadius, FSegments, stacks);
    gl.PopMatrix();
  }
}

// A usable line type takes precedence over fill and solid forms. That branch works without the
// local matrix here and shifts its copies along FExtrusion itself; the other branch enters local
// coordinates first, where thickness runs along z.
void TCircle_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TCAD_EntityList* list = FParentEntityList;
  TCAD_LType* lt = list != nullptr ? list->GetEntityLType(*this) : nullptr;
  if (lt != nullptr && lt->Linestyle().Flag73 != 0 && !lt->Handle().empty()) {
    if (FThickness == 0 || FTopRadius != FRadius) {
      RenderLineType(*lt, rci, aParentDrawStates);
    } else {
      // Both ends are included: thickness 10 with FStacks 4 draws the pattern at 0, 2.5, 5, 7.5
      // and 10, and the connectors then join the two ends.
      for (int i = 0; i <= FStacks; ++i) {
        gl.PushMatrix();
        gl.MultMatrix(
            foundation::TMatrixUtils::TranslateMatrix(FExtrusion * (i / double(FStacks) * FThickness)));
        RenderLineType(*lt, rci, aParentDrawStates);
        gl.PopMatrix();
      }
      DrawPatternConnectors(gl, LineTypeEntityList(), FExtrusion * FThickness);
    }
  } else {
    gl.MultMatrix(GetOCS_WCS());
    if (FThickness != 0) {
      DrawThick(gl);
    } else if ((FTKFlag & 1) != 0) {
      TGLUQuadricHandle quadric(gl);
      const std::uint32_t q = quadric.Name();
      SetupQuadric(gl, q, !FPrivateBrush.empty());
      const double inner = (FTKFlag & 2) != 0 ? FAngle : 0.0;
      gl.PushMatrix();
      ApplyOrientation(gl, q);
      // The disk is drawn twice with opposite orientations, so that the flat face is lit from
      // either side.
      gl.Disk(q, inner, FRadius, FSegments, FLoops);
      ApplyReversedOrientation(gl, q);
      gl.Disk(q, inner, FRadius, FSegments, FLoops);
      gl.PopMatrix();
    } else {
      const auto outline = [&](double r) {
        gl.Begin(TGLPrimitive::LineStrip);
        const double step = 2 * cPi / FSegments;
        // The angle is summed step by step, so rounding may leave the last pass just short of or
        // at a full turn. The explicit vertex at (r, 0) after the loop closes the outline exactly
        // in either case.
        for (double a = 0; a < 2 * cPi; a += step) gl.Vertex(r * std::cos(a), r * std::sin(a), 0);
        gl.Vertex(r, 0, 0);
        gl.End();
      };
      outline(FRadius);
      if ((FTKFlag & 2) != 0) outline(FAngle);
    }
  }
  gl.PopMatrix();
}

// Takes the corners of the square around each ring rather than the ring points, so the box holds
// the circle whatever the segment count; under a tilted extrusion it can be larger than needed.
void TCircle_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  for (const double sx : {-1.0, 1.0})
    for (const double sy : {-1.0, 1.0}) {
      WidenExtents(foundation::TransformPoint({sx * FRadius, sy * FRadius, 0}, m));
      if (FThickness != 0)
        WidenExtents(foundation::TransformPoint({sx * FTopRadius, sy * FTopRadius, FThickness}, m));
    }
  // Clears only the dirty bit; the cast is needed because the complement is promoted to int.
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

// Tests edges only: base ring, risers, then top ring, stopping at the first hit. A window lying
// wholly within the ring, clear of its edges, is therefore no touch. For a closed shape mapAll
// repeats the first point so that the closing edge is tested as well.
bool TCircle_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const auto mapAll = [&](const TPointList& aPoints) {
    std::vector<TPoint> screen;
    for (const TPoint3D& p : aPoints) screen.push_back(FangContext.map_fn(p, &s));
    if (IsClosed() && !screen.empty()) screen.push_back(screen.front());
    return screen;
  };
  const auto touches = [&](const TPoint& a, const TPoint& b) {
    return TCADEntityUtils::IsTouchRect_Line(a, b, RectP1, RectP2);
  };
  const std::vector<TPoint> base = mapAll(FVirtualPoints);
  for (std::size_t i = 0; i + 1 < base.size(); ++i)
    if (touches(base[i], base[i + 1])) return true;
  if (FThickness == 0) return false;
  const std::vector<TPoint> top = mapAll(TopRing());
  for (std::size_t k = 0; k + 1 < FVirtualPoints.size() && k < top.size(); ++k)
    if (touches(base[k], top[k])) return true;
  for (std::size_t i = 0; i + 1 < top.size(); ++i)
    if (touches(top[i], top[i + 1])) return true;
  return false;
}

// Testing the rings is enough: the wall runs straight between them, so a rectangle that holds both
// rings holds the wall too.
bool TCircle_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const foundation::TDblRect rect = NormalisedRect(RectP1, RectP2);
  const bool bottom = ScreenPointsInRect(FangContext, s, FVirtualPoints, rect);
  return (FThickness == 0 || ScreenPointsInRect(FangContext, s, TopRing(), rect)) && bottom;
}

// The point counts as inside when the screen image of either ring or of one wall quad contains it.
// The quads are essential in a side view, where both rings collapse to lines and only the wall has
// area.
bool TCircle_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const auto mapAll = [&](const TPointList& aPoints) {
    std::vector<TPoint> screen;
    for (const TPoint3D& p : aPoints) screen.push_back(FangContext.map_fn(p, &s));
    return screen;
  };
  const TPointList& v = FVirtualPoints;
  const TPointList top = FThickness != 0 ? TopRing() : TPointList{};
  if (v.size() > 2) {
    if (ScreenPolygonContains(mapAll(v), aPoint)) return true;
    if (FThickness != 0 && ScreenPolygonContains(mapAll(top), aPoint)) return true;
  }
  if (FThickness == 0 || v.empty()) return false;
  const std::size_t n = std::min(v.size(), top.size());
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (ScreenPolygonContains(mapAll({v[i], v[i + 1], top[i + 1], top[i]}), aPoint)) return true;
  // The loop above covers neighbouring points only; a ring that does not repeat its first point
  // needs this extra quad across the gap.
  if (!v.front().Equals(v.back()) && n > 0)
    return ScreenPolygonContains(mapAll({v.back(), v.front(), top.front(), top[n - 1]}), aPoint);
  return false;
}

void TCircle_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!TouchesSnapSquare(*this, P_, FCI)) {
    // The inside test wants a modifiable context, so it gets a copy and the caller's stays
    // untouched.
    TFangContextInfo context = FCI;
    if (!Is_Point_Inside_Object3D(P_, context)) return;
  }
  // Recorded before the exclusion test, so an excluded circle is still reported as touched but
  // offers no snap point.
  AddTouchedEntity(*this, FCI, Fangresult);
  if (IsExcludedEntity(*this, FCI)) return;
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  const std::int32_t mask = DocumentOSMode();
  // Below this thickness the top points would practically coincide with the base points, so they
  // are not offered a second time.
  const bool thick = std::fabs(FThickness) > 1e-8;
  const auto offer = [&](std::int32_t aBit, const TPoint3D& c) {
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, aBit, c, foundation::TransformPointUnscaled(c, w));
  };
  if ((mask & osmCenter) == osmCenter) {
    offer(osmCenter, {0, 0, 0});
    if (thick) offer(osmCenter, {0, 0, FThickness});
  }
  if ((mask & osmQuadrant) == osmQuadrant) {
    // The quadrants lie on the local axes: radius 2 gives (2, 0), (0, 2), (-2, 0) and (0, -2). The
    // upper ring uses its own radius, so on a cone they move inwards or outwards.
    for (int k = 0; k < 4; ++k) {
      const double a = k * cPi / 2;
      offer(osmQuadrant, {FRadius * std::cos(a), FRadius * std::sin(a), 0});
      if (thick) offer(osmQuadrant, {FTopRadius * std::cos(a), FTopRadius * std::sin(a), FThickness});
    }
  }
  if ((mask & osmPerpendicular) == osmPerpendicular) {
    TCAD_Document* document = CADDocument();
    TCAD_Fang* fang = document != nullptr ? document->FangTool() : nullptr;
    if (fang != nullptr) {
      // The foot of the perpendicular lies on the base ring in the direction of the last picked
      // point. With the centre at the origin, +Z extrusion, radius 2 and a last point of (10, 10),
      // the angle is 45 degrees and the foot about (1.414, 1.414). Without a document or snap tool
      // none is offered.
      const TPoint3D d = fang->LastPoint() - foundation::TransformPointUnscaled({0, 0, 0}, w);
      offer(osmPerpendicular, TPoint3D{0, 0, 0}.NewPointPolar(FRadius, foundation::GetVectorAngle(d)));
    }
  }
}

// Searches the touched list from inx onwards, with a negative index read as 0, and returns true
// when at least one intersection was accepted as a snap point. Null and excluded entries are
// skipped.
bool TCircle_::IsIntersection(TPoint& P, int inx, TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  // The stored matrix as it is: an intersection search does not rebuild it.
  const Matrix own = FOCS_WCS ? *FOCS_WCS : foundation::IdentityMatrix;
  const Matrix s = *foundation::CombineMatrices(&own, FCI.OCS);
  const bool flat = foundation::SamePoint3D(FExtrusion, {0, 0, 1}, 1e-10);
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    auto* other = dynamic_cast<TCAD_Entity*>(Fangresult.EntityList[static_cast<std::size_t>(i)]);
    if (other == nullptr || IsExcludedEntity(*other, FCI)) continue;
    foundation::TPoint3DList points;
    // Ellipses are passed over and arcs meet within their angles, before the circle row; a circle
    // never looks for lines: a line earlier in the touched list finds the pair from its side.
    if (other->EntityKind() == ek::Ellipse) continue;
    if (auto* arc = dynamic_cast<TArc_*>(other)) {
      IntersectCircleArc(*this, *arc, points);
    } else if (auto* circle = dynamic_cast<TCircle_*>(other)) {
      // The class test also admits derived kinds, so the kind is checked again; those not handled
      // by the earlier branches yield no points.
      if (other->EntityKind() == ek::Circle) IntersectCircleCircle(*this, *circle, points);
    } else if (auto* polyline = dynamic_cast<TLWPolyline_*>(other)) {
      IntersectCircleLWPolyline(*this, *polyline, points);
    } else if (auto* polyline3D = dynamic_cast<TPolyline_*>(other)) {
      IntersectCirclePolyline(*this, *polyline3D, points);
    } else if (auto* face = dynamic_cast<T3DFace_*>(other)) {
      IntersectCircle3DFace(*this, *face, points);
    }
    for (int k = 0; k < points.Count(); ++k) {
      const TPoint3D q = points.GetItem(k);
      // The intersections are in world coordinates while the screen matrix expects points relative
      // to the centre. With +Z extrusion and the centre at (10, 5), a hit at (12, 5) becomes (2,
      // 0). For other extrusions the point is first taken into the OCS, where Fp1 is stored.
      const TPoint3D local = (flat ? q : q.FromWcsToOcs(FExtrusion)) - Fp1;
      // The call is not short-circuited by an earlier success, so each point gets its chance to be
      // the best snap.
      if (OfferSnapPoint(*this, FCI, s, P, Fangresult, osmIntersection, local, q)) result = true;
    }
  }
  return result;
}

// Fp1 is stored in the OCS but the displacement is a world one, so the sum is formed in world
// coordinates and taken back. With extrusion (0, 0, -1) a world step of +1 in x lowers the stored
// x by 1. Unlike the setters, this raises no data-change event.
void TCircle_::Move_(TPoint3D& Relativ_dPoint) {
  Fp1 = (Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  NotifyChange(this);
}

}  // namespace cad
