#include "cad/cad_entity_hatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_ellipse.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_spline.h"
#include "foundation/cad_utilities.h"
#include "foundation/dovetta_error.h"
#include "foundation/point_list.h"
#include "geometry/cad_entity_utils.h"
#include "geometry/cad_intersections.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cTwoPi = 2 * cPi;

std::unique_ptr<TCAD_Entity> MakeHatch(TCAD_EntityList& aList, std::uint8_t aKind,
                                       const TEntityBuildArgs& a) {
  return std::make_unique<THatch_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.ColIndex,
                                   a.LayerID, a.LinetypeID, &aList, a.Name, a.Angle, a.P1, a.Solidfill, aKind,
                                   a.Entityhandle);
}

const TEntityKindRegistrar cHatchKind(ek::Hatch, MakeHatch);

// The document's current colour index, set for the life of the guard and restored after.
class TCurrentColorGuard {
 public:
  TCurrentColorGuard(TCAD_Document* aDocument, std::int16_t aValue) : FDocument(aDocument) {
    if (FDocument == nullptr) return;
    FSaved = FDocument->CurrentColIndex();
    FDocument->SetCurrentColIndex(aValue);
  }
  TCurrentColorGuard(const TCurrentColorGuard&) = delete;
  TCurrentColorGuard& operator=(const TCurrentColorGuard&) = delete;
  ~TCurrentColorGuard() {
    if (FDocument != nullptr) FDocument->SetCurrentColIndex(FSaved);
  }

 private:
  TCAD_Document* FDocument;
  std::int16_t FSaved = 0;
};

void AppendPoints(TPointList& aTo, const TPointList& aPoints, bool aInOrder) {
  if (aInOrder)
    aTo.insert(aTo.end(), aPoints.begin(), aPoints.end());
  else
    aTo.insert(aTo.end(), aPoints.rbegin(), aPoints.rend());
}

// Start and end angle of an arc or ellipse edge: as stored when it runs counter-clockwise, else
// mirrored, the points then being taken in reverse.
void EdgeAngles(const TCAD_Entity& aEdge, double aAngle, double aEndAngle, double& s, double& e) {
  if ((aEdge.TKFlag() & cHatchEdgeCounterClockwise) != 0) {
    s = aAngle;
    e = aEndAngle;
  } else {
    s = cTwoPi - aEndAngle;
    e = cTwoPi - aAngle;
  }
}

void AppendArcEdge(TPointList& aTo, const TArc_& aArc) {
  double s = 0, e = 0;
  EdgeAngles(aArc, aArc.Angle(), aArc.EndAngle(), s, e);
  TPointList points;
  try {
    points = foundation::TPointUtils::GetArcPoints(aArc.Radius(), s, e, 32, false);
  } catch (const foundation::EDovettaError&) {
    return;  // angles no outline can follow add nothing
  }
  foundation::MovePointList(points, aArc.P1());
  AppendPoints(aTo, points, (aArc.TKFlag() & cHatchEdgeCounterClockwise) != 0);
}

void AppendEllipseEdge(TPointList& aTo, const TEllipse_& aEllipse) {
  double s = 0, e = 0;
  EdgeAngles(aEllipse, aEllipse.Angle(), aEllipse.EndAngle(), s, e);
  if (!std::isfinite(s) || !std::isfinite(e)) return;
  // Whole turns off the start until it lies at or below the end, counted rather than looped.
  if (s > e) s -= std::ceil((s - e) / cTwoPi) * cTwoPi;
  if (s > e) return;  // too large for whole turns to tell apart
  if (s == e) e += cTwoPi;
  TPointList points;
  try {
    foundation::GetEllipsePointsAt(aEllipse.P1(), aEllipse.P2(), points, aEllipse.Radius(), s, e);
  } catch (const foundation::EDovettaError&) {
    return;
  }
  AppendPoints(aTo, points, (aEllipse.TKFlag() & cHatchEdgeCounterClockwise) != 0);
}

void AppendEdge(TPointList& aTo, TCAD_Entity& aEdge) {
  switch (aEdge.EntityKind()) {
    case ek::Line:
      aTo.push_back(aEdge.P1());
      aTo.push_back(aEdge.P2());
      break;
    case ek::Arc:
      if (auto* arc = dynamic_cast<TArc_*>(&aEdge)) AppendArcEdge(aTo, *arc);
      break;
    case ek::Ellipse:
      if (auto* ellipse = dynamic_cast<TEllipse_*>(&aEdge)) AppendEllipseEdge(aTo, *ellipse);
      break;
    case ek::LWPolyline:
      if (auto* polyline = dynamic_cast<TLWPolyline_*>(&aEdge))
        for (const TPoint3D& p : polyline->Outline()) aTo.push_back({p.x, p.y, polyline->Flag38()});
      break;
    case ek::Spline:
      if (auto* spline = dynamic_cast<TSpline_*>(&aEdge)) AppendPoints(aTo, spline->GetSplinePoints(), true);
      break;
    default:
      break;
  }
}

// The crossings of the unbounded line through P1 and P2 with every edge of the closed polygon, the
// closing edge included; an edge counts up to 1e-8 of its length beyond its ends, and a crossing
// found twice (a line through a vertex) is kept once. Zero-length edges cross nothing.
TPointList LinePolygonCrossings(const TPoint3D& P1, const TPoint3D& P2, const TPointList& aPolygon) {
  TPointList result;
  const std::size_t n = aPolygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& a = aPolygon[i];
    const TPoint3D& b = aPolygon[(i + 1) % n];
    TPoint3D X;
    double s = 0, t = 0;
    if (!geometry::LineLineClosestPoints(P1, P2, a, b, X, s, t, false, 1e-10)) continue;
    if (t < -1e-8 || t > 1.00000001) continue;
    if (std::find(result.begin(), result.end(), X) == result.end()) result.push_back(X);
  }
  return result;
}

// --- odd-rule fill of the contours ------------------------------------------------------------------
// Trapezoids between consecutive heights at which a contour point lies or two edges cross: inside
// such a band no edges cross, so the edges met from left to right pair up as the odd rule wants.

struct TFillEdge {
  TPoint3D Low, High;  // Low.y < High.y
  TPoint3D At(double y) const {
    const double f = (y - Low.y) / (High.y - Low.y);
    return Low + (High - Low) * f;
  }
};

std::vector<TFillEdge> FillEdges(const std::vector<TPointList>& aContours) {
  std::vector<TFillEdge> edges;
  for (const TPointList& c : aContours)
    for (std::size_t i = 0; i < c.size(); ++i) {
      const TPoint3D& a = c[i];
      const TPoint3D& b = c[(i + 1) % c.size()];
      if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z) || a.y == b.y) continue;
      edges.push_back(a.y < b.y ? TFillEdge{a, b} : TFillEdge{b, a});
    }
  return edges;
}

std::vector<double> BandHeights(const std::vector<TFillEdge>& aEdges) {
  std::vector<double> ys;
  for (const TFillEdge& e : aEdges) {
    ys.push_back(e.Low.y);
    ys.push_back(e.High.y);
  }
  for (std::size_t i = 0; i < aEdges.size(); ++i)
    for (std::size_t j = i + 1; j < aEdges.size(); ++j) {
      const TFillEdge &a = aEdges[i], &b = aEdges[j];
      const double lo = std::max(a.Low.y, b.Low.y), hi = std::min(a.High.y, b.High.y);
      if (!(lo < hi)) continue;
      const double d0 = a.At(lo).x - b.At(lo).x, d1 = a.At(hi).x - b.At(hi).x;
      if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) ys.push_back(lo + (hi - lo) * d0 / (d0 - d1));
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

using TTriangle = std::array<TPoint3D, 3>;

std::vector<TTriangle> TessellateOdd(const std::vector<TPointList>& aContours) {
  const std::vector<TFillEdge> edges = FillEdges(aContours);
  const std::vector<double> ys = BandHeights(edges);
  std::vector<TTriangle> triangles;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const double y0 = ys[k], y1 = ys[k + 1], ym = (y0 + y1) / 2;
    std::vector<const TFillEdge*> active;
    for (const TFillEdge& e : edges)
      if (e.Low.y < ym && ym < e.High.y) active.push_back(&e);
    std::sort(active.begin(), active.end(),
              [&](const TFillEdge* a, const TFillEdge* b) { return a->At(ym).x < b->At(ym).x; });
    for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
      const TPoint3D a0 = active[i]->At(y0), a1 = active[i]->At(y1);
      const TPoint3D b0 = active[i + 1]->At(y0), b1 = active[i + 1]->At(y1);
      if (a0.x != b0.x) triangles.push_back({a0, b0, b1});
      if (a1.x != b1.x) triangles.push_back({a0, b1, a1});
    }
  }
  return triangles;
}

}  // namespace

// --- life -------------------------------------------------------------------------------------------

THatch_::THatch_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex_,
                 std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
                 const std::string& NameStr_, double Angle_, const TPoint3D& P1_, std::uint8_t SolidFill_,
                 std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, 0.0, Angle_, P1_, ColIndex_, LayerID_, LinetypeID_, ParentEntityList_,
              EntityKind_, Entityhandle),
      FName(NameStr_),
      FSolidFill(SolidFill_ == 1),
      FHatchentities(std::make_unique<TCAD_EntityList>(
          ParentEntityList_ != nullptr ? ParentEntityList_->Document() : nullptr,
          TEntityListType::eltHatchlist)) {}

THatch_::~THatch_() = default;

// --- derived state ----------------------------------------------------------------------------------

void THatch_::NotifyChange(void* aSender) {
  FFillDirty = true;
  RebuildBoundaryPoints();
  if (!FPathlistarray.empty()) RebuildHatchLines();
  PassThicknessToEdges();
  TPoint_::NotifyChange(aSender);
}

void THatch_::RebuildBoundaryPoints() {
  FPointListarray.resize(FPathlistarray.size());
  for (std::size_t i = 0; i < FPathlistarray.size(); ++i) {
    const TCAD_EntityList* path = FPathlistarray[i].get();
    if (path == nullptr || path->Count() == 0) continue;  // an empty path keeps its polygon
    TPointList& polygon = FPointListarray[i];
    polygon.clear();
    for (int k = 0; k < path->Count(); ++k) AppendEdge(polygon, *path->GetItem(k));
  }
}

void THatch_::PassThicknessToEdges() {
  const bool walls = !foundation::IsZero(FThickness);
  for (const auto& path : FPathlistarray) {
    if (path == nullptr) continue;
    for (int k = 0; k < path->Count(); ++k) {
      TCAD_Entity& edge = *path->GetItem(k);
      edge.SetThickness(FThickness);
      // The walls switch is added to the edge's flags: replacing them would drop the
      // counter-clockwise mark that tells the boundary which way an arc or ellipse runs.
      if (walls) edge.SetTKFlag(edge.TKFlag() | 4);
    }
  }
}

TPointList THatch_::MergedBoundary() const {
  const std::size_t paths = FPointListarray.size();
  std::size_t n = 0;
  if (FFlag75 == 0) n = paths;
  if (FFlag75 == 1) n = std::min<std::size_t>(2, paths);
  if (FFlag75 == 2) n = std::min<std::size_t>(1, paths);
  TPointList merged;
  bool forward = true;
  for (std::size_t k = 0; k < n; ++k) {
    const TPointList& polygon = FPointListarray[k];
    const bool outsidePrevious =
        k > 0 && !polygon.empty() && !foundation::IsPointInPointList(polygon.front(), FPointListarray[k - 1]);
    AppendPoints(merged, polygon, forward || outsidePrevious);
    forward = !forward;
  }
  // The way back over the bridges.
  for (std::size_t k = n >= 2 ? n - 1 : 0; k-- > 0;)
    if (!FPointListarray[k].empty()) merged.push_back(FPointListarray[k].front());
  return merged;
}

void THatch_::RebuildHatchLines() {
  const TCurrentColorGuard colour(FHatchentities->Document(), 0);
  FHatchentities->Clear();
  const TPointList merged = MergedBoundary();
  for (const THatchpatterndata& record : FPatternLineData) HatchRecord(record, merged);
}

void THatch_::HatchRecord(const THatchpatterndata& aRecord, const TPointList& aMerged) {
  const double a = aRecord.PatternLineAngle;
  const double sinA = std::sin(a), cosA = std::cos(a);
  const auto& B = aRecord.PatternLineBasePoint;
  const auto& O = aRecord.PatternLineOffset;
  const double spacing = sinA * O.x - cosA * O.y;
  // Lines offset along their own direction never step across the boundary: no family to draw.
  if (spacing == 0 || !std::isfinite(spacing)) return;
  double length = 0;
  for (const double d : aRecord.DashLength) length += std::fabs(d);
  if (aRecord.DashLength.empty()) length = 10.0;
  const double b = sinA * B.x - cosA * B.y;
  double tmin = 2147483647.0, tmax = -2147483647.0;
  for (const TPoint3D& p : aMerged) {
    const double t = (sinA * p.x - cosA * p.y - b) / spacing;
    tmin = std::min(tmin, t);
    tmax = std::max(tmax, t);
  }
  const double first = std::ceil(tmin), last = std::floor(tmax);
  if (!(first <= last) || last - first >= cMaxHatchLines) return;
  const TPoint3D direction = TPoint3D{cosA, sinA, 0} * length;
  for (double i = first; i <= last; ++i) {
    const TPoint3D origin{B.x + i * O.x, B.y + i * O.y, 0};
    const TPoint3D towards = origin + direction;
    TPointList collected;
    for (std::size_t j = 0; j < FPointListarray.size(); ++j) {
      const TPointList& polygon = FPointListarray[j];
      if (j > 0 && !polygon.empty() &&
          !foundation::IsPointInPointList(polygon.front(), FPointListarray[j - 1])) {
        HatchGroup(collected, FPointListarray[j - 1], aRecord, origin, length);
        collected.clear();
      }
      const TPointList crossings = LinePolygonCrossings(origin, towards, polygon);
      collected.insert(collected.end(), crossings.begin(), crossings.end());
    }
    HatchGroup(collected, aMerged, aRecord, origin, length);
  }
}

void THatch_::HatchGroup(TPointList& aPoints, const TPointList& aTest, const THatchpatterndata& aRecord,
                         const TPoint3D& aOrigin, double aLength) {
  const double dx = std::cos(aRecord.PatternLineAngle) * aLength;
  const double dy = std::sin(aRecord.PatternLineAngle) * aLength;
  // Along the line's direction: by x unless the line is (nearly) vertical, then by y.
  const auto before = [&](const TPoint3D& p, const TPoint3D& q) {
    if (dx > 1e-8) return p.x < q.x;
    if (dx < -1e-8) return p.x > q.x;
    if (dy > 0) return p.y < q.y;
    if (dy < 0) return p.y > q.y;
    return false;
  };
  std::stable_sort(aPoints.begin(), aPoints.end(), before);
  if (aPoints.empty()) return;
  if (aPoints.size() == 1) {
    FHatchentities->AddLine(1, 1.0, 0, {0, 0, 1}, 0, aPoints[0], aPoints[0]);
    return;
  }
  for (std::size_t k = 0; k + 1 < aPoints.size(); ++k) {
    const TPoint3D S = aPoints[k], E = aPoints[k + 1];
    if (!foundation::IsPointInPointList(S.Middle(E), aTest)) continue;
    if (aRecord.DashLength.empty())
      FHatchentities->AddLine(1, 1.0, 0, {0, 0, 1}, 0, S, E);
    else
      DashSpan(S, E, aRecord, aOrigin, aLength);
  }
}

void THatch_::DashSpan(const TPoint3D& S, const TPoint3D& E, const THatchpatterndata& aRecord,
                       const TPoint3D& aOrigin, double aLength) {
  const double angleDeg = aRecord.PatternLineAngle * 57.29577951308232;
  const double dx = std::cos(aRecord.PatternLineAngle) * aLength;
  const double dy = std::sin(aRecord.PatternLineAngle) * aLength;
  // The start of the last whole pattern repetition at or before S.
  const double k =
      std::fabs(dx) > 1e-12 ? std::floor((S.x - aOrigin.x) / dx) : std::floor((S.y - aOrigin.y) / dy);
  TPoint3D P = aOrigin + TPoint3D{dx, dy, 0} * k;
  const double dS = S.Distance(P), dE = E.Distance(P);
  const std::vector<double>& dashes = aRecord.DashLength;
  double r = 0;
  std::size_t j = 0;
  for (int step = 0; r < dE && step < 1000; ++step) {
    const double d = dashes[j];
    TPoint3D Q = P;
    P = Q.NewPointPolar(std::fabs(d), angleDeg);
    if (r < dS && dS < r + std::fabs(d)) Q = S;  // the dash across the span start is cut at S
    r += std::fabs(d);
    if (r > dS) {
      if (r > dE) {
        if (d > 0) FHatchentities->AddLine(1, 1.0, 0, {0, 0, 1}, 0, Q, E);  // cut at the span end
      } else if (d == 0) {
        FHatchentities->AddPoint(1.0, 0, {0, 0, 1}, 0, 0, P);
      } else if (d > 0) {
        FHatchentities->AddLine(1, 1.0, 0, {0, 0, 1}, 0, Q, P);
      }
    }
    j = (j + 1) % dashes.size();
  }
}

// --- properties -------------------------------------------------------------------------------------

void THatch_::SetPathListArray(TCAD_EntityListArray Value) {
  FPathlistarray = std::move(Value);
  NotifyChange(this);
}

void THatch_::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  NotifyChange(this);
}

namespace {
template <class Value>
bool StoreChanged(Value& aField, const Value& aValue) {
  if (aField == aValue) return false;
  aField = aValue;
  return true;
}
}  // namespace

void THatch_::SetFlag41(double Value) {
  if (StoreChanged(FFlag41, Value)) NotifyChange(this);
}
void THatch_::SetFlag47(double Value) {
  if (StoreChanged(FFlag47, Value)) NotifyChange(this);
}
void THatch_::SetFlag52(double Value) {
  if (StoreChanged(FFlag52, Value)) NotifyChange(this);
}
void THatch_::SetSolidFill(bool Value) {
  if (StoreChanged(FSolidFill, Value)) NotifyChange(this);
}
void THatch_::SetFlag71(bool Value) {
  if (StoreChanged(FFlag71, Value)) NotifyChange(this);
}
void THatch_::SetFlag75(std::uint8_t Value) {
  if (StoreChanged(FFlag75, Value)) NotifyChange(this);
}
void THatch_::SetFlag76(std::uint8_t Value) {
  if (StoreChanged(FFlag76, Value)) NotifyChange(this);
}
void THatch_::SetFlag77(std::uint8_t Value) {
  if (StoreChanged(FFlag77, Value)) NotifyChange(this);
}
void THatch_::SetFlag78(std::uint8_t Value) {
  if (StoreChanged(FFlag78, Value)) NotifyChange(this);
}

void THatch_::SetSeedPoints(const TPointList& Value) {
  FSeedPoints = Value;
  NotifyChange(this);
}

void THatch_::SetPatternLineData(const THatchPatternDataArray& Value) {
  FPatternLineData = Value;
  NotifyChange(this);
}

void THatch_::SetSourceBoundaries(const std::vector<std::string>& Value) {
  FSourceBoundaries = Value;
  NotifyChange(this);
}

void THatch_::Assign(const TGLQMVSceneObject& Source) {
  TPoint_::Assign(Source);
  const auto* hatch = dynamic_cast<const THatch_*>(&Source);
  if (hatch == nullptr || hatch == this) return;
  // A copy's paths are copies, of the same list type as the source's paths, so that arc and
  // ellipse edges keep running the way their flags say.
  FPathlistarray.clear();
  for (const auto& path : hatch->FPathlistarray) {
    auto copy = std::make_unique<TCAD_EntityList>(
        FParentEntityList != nullptr ? FParentEntityList->Document() : nullptr,
        path != nullptr ? path->ListType() : TEntityListType::eltHatchlist);
    if (path != nullptr) {
      copy->ListFlag = path->ListFlag;
      copy->assign(path.get());
    }
    FPathlistarray.push_back(std::move(copy));
  }
  FName = hatch->FName;
  FPointListarray = hatch->FPointListarray;
  FFlag41 = hatch->FFlag41;
  FFlag47 = hatch->FFlag47;
  FFlag52 = hatch->FFlag52;
  FSolidFill = hatch->FSolidFill;
  FFlag71 = hatch->FFlag71;
  FFlag75 = hatch->FFlag75;
  FFlag76 = hatch->FFlag76;
  FFlag77 = hatch->FFlag77;
  FFlag78 = hatch->FFlag78;
  FSeedPoints = hatch->FSeedPoints;
  FPatternLineData = hatch->FPatternLineData;
  FSourceBoundaries = hatch->FSourceBoundaries;
  NotifyChange(this);
}

void THatch_::Move_(TPoint3D& Relativ_dPoint) {
  const TPoint3D world = Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint;
  SetP1(world.FromWcsToOcs(FExtrusion));
  for (THatchpatterndata& record : FPatternLineData) {
    record.PatternLineBasePoint.x += Relativ_dPoint.x;
    record.PatternLineBasePoint.y += Relativ_dPoint.y;
  }
  NotifyChange(nullptr);
}

// --- drawing and extents ----------------------------------------------------------------------------

void THatch_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  for (const auto& path : FPathlistarray)
    if (path != nullptr)
      for (int k = 0; k < path->Count(); ++k) path->GetItem(k)->BuildList(rci, aParentDrawStates);
  if (FSolidFill)
    DrawSolid(gl);
  else
    DrawPattern(gl);
  gl.PopMatrix();
}

const std::vector<TTriangle>& THatch_::FillTriangles() {
  std::vector<std::int32_t> flags;
  for (const auto& path : FPathlistarray) flags.push_back(path != nullptr ? path->ListFlag : 0);
  if (!FFillDirty && flags == FFillFlags) return FFillTriangles;
  std::vector<TPointList> contours(FPathlistarray.size());
  for (std::size_t i = 0; i < flags.size() && i < FPointListarray.size(); ++i) {
    const std::int32_t flag = flags[i];
    const bool counts = FFlag75 == 0 ||
                        (FFlag75 == 1 && (flag & (cHatchPathExternal | cHatchPathOutermost)) != 0) ||
                        (FFlag75 == 2 && (flag & cHatchPathExternal) != 0);
    if (counts) contours[i] = FPointListarray[i];
  }
  FFillTriangles = TessellateOdd(contours);
  FFillFlags = std::move(flags);
  FFillDirty = false;
  return FFillTriangles;
}

void THatch_::DrawSolid(IGLRenderer& gl) {
  const std::vector<TTriangle>& triangles = FillTriangles();
  const bool textured = !FPrivateBrush.empty();
  const auto vertex = [&](const TPoint3D& p) {
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), z = static_cast<float>(p.z);
    if (textured) gl.TexCoord(x, y);
    gl.Vertex(x, y, z);
  };
  const auto pass = [&](double aNormalZ) {
    gl.Normal(0, 0, aNormalZ);
    gl.Begin(TGLPrimitive::Triangles);
    for (const TTriangle& t : triangles) {
      // Wound counter-clockwise about the pass's normal.
      if (aNormalZ > 0)
        for (const TPoint3D& p : t) vertex(p);
      else
        for (auto p = t.rbegin(); p != t.rend(); ++p) vertex(*p);
    }
    gl.End();
  };
  const auto both = [&] {
    pass(1);
    pass(-1);
  };
  both();
  if (FThickness == 0) return;
  gl.PushMatrix();
  gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, 0, FThickness}));
  both();
  gl.PopMatrix();
}

void THatch_::DrawPattern(IGLRenderer& gl) {
  for (int k = 0; k < FHatchentities->Count(); ++k) {
    const TCAD_Entity& e = *FHatchentities->GetItem(k);
    if (e.EntityKind() == ek::Point) {
      gl.PointSize(1);
      gl.Begin(TGLPrimitive::Points);
      gl.Vertex(e.P1().x, e.P1().y, 0);
      gl.End();
    } else if (e.EntityKind() == ek::Line) {
      gl.Begin(TGLPrimitive::LineStrip);
      gl.Vertex(e.P1().x, e.P1().y, e.P1().z);
      gl.Vertex(e.P2().x, e.P2().y, e.P2().z);
      gl.End();
    }
  }
}

void THatch_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  bool seen = false;
  for (const TPointList& polygon : FPointListarray)
    for (const TPoint3D& p : polygon) {
      seen = true;
      const TPoint3D w = foundation::TransformPoint(p, m);
      WidenExtents(w);
      if (FThickness != 0) WidenExtents(w + FExtrusion * FThickness);
    }
  if (seen) FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

// --- picking ----------------------------------------------------------------------------------------

bool THatch_::AnyEdge(const std::function<bool(TCAD_Entity&)>& aTest) const {
  for (const auto& path : FPathlistarray)
    if (path != nullptr)
      for (int k = 0; k < path->Count(); ++k)
        if (aTest(*path->GetItem(k))) return true;
  return false;
}

bool THatch_::AllEdges(const std::function<bool(TCAD_Entity&)>& aTest) const {
  return !AnyEdge([&](TCAD_Entity& e) { return !aTest(e); });
}

namespace {

// The request seen through a copy raised by aRise along the hatch's local z axis (the matrix the
// context points to must outlive its use).
TFangContextInfo RaisedContext(const TFangContextInfo& FCI, double aRise, Matrix& aHolder) {
  const Matrix up = foundation::TMatrixUtils::TranslateMatrix({0, 0, aRise});
  aHolder = FCI.OCS != nullptr ? up.MatrixMultiply(*FCI.OCS) : up;
  TFangContextInfo raised = FCI;
  raised.OCS = &aHolder;
  return raised;
}

}  // namespace

bool THatch_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (FPathlistarray.empty()) return false;
  const bool thick = FThickness != 0;
  Matrix holder;
  TFangContextInfo raised = thick ? RaisedContext(FangContext, FThickness, holder) : FangContext;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  for (std::size_t i = 0; i < FPathlistarray.size(); ++i) {
    const TCAD_EntityList* path = FPathlistarray[i].get();
    if (path == nullptr) continue;
    for (int k = 0; k < path->Count(); ++k) {
      TCAD_Entity& edge = *path->GetItem(k);
      if (edge.IsTouchRect3D(FangContext, RectP1, RectP2)) return true;
      if (!thick) continue;
      if (edge.IsTouchRect3D(raised, RectP1, RectP2)) return true;
      if (i >= FPointListarray.size()) continue;
      for (const TPoint3D& p : FPointListarray[i]) {
        const TPoint a = FangContext.map_fn(p, &s);
        const TPoint b = FangContext.map_fn({p.x, p.y, p.z + FThickness}, &s);
        if (geometry::TCADEntityUtils::IsTouchRect_Line(a, b, RectP1, RectP2)) return true;
      }
    }
  }
  return false;
}

bool THatch_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (FPathlistarray.empty()) return true;
  Matrix holder;
  TFangContextInfo raised = FThickness != 0 ? RaisedContext(FangContext, FThickness, holder) : FangContext;
  return AllEdges([&](TCAD_Entity& edge) {
    return edge.IsInsideRect3D(FangContext, RectP1, RectP2) &&
           (FThickness == 0 || edge.IsInsideRect3D(raised, RectP1, RectP2));
  });
}

bool THatch_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  const TPoint3D rise = FExtrusion * FThickness;
  const auto contains = [&](const TPointList& aPoints) {
    std::vector<TPoint> screen;
    for (const TPoint3D& p : aPoints) screen.push_back(FangContext.map_fn(p, &s));
    return ScreenPolygonContains(screen, aPoint);
  };
  for (const TPointList& polygon : FPointListarray) {
    if (contains(polygon)) return true;
    if (FThickness == 0) continue;
    TPointList top = polygon;
    for (TPoint3D& p : top) p = p + rise;
    if (contains(top)) return true;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k)
      if (contains({polygon[k], polygon[k + 1], top[k + 1], top[k]})) return true;
    if (!polygon.empty() && !polygon.back().Equals(polygon.front(), 0) &&
        contains({polygon.back(), polygon.front(), top.front(), top.back()}))
      return true;
  }
  return false;
}

void THatch_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (TouchesSnapSquare(*this, P_, FCI)) AddTouchedEntity(*this, FCI, Fangresult);
}

}  // namespace cad
