// Vertex list operations and the expansion of bulge arcs into points.
#include "foundation/vertex_list.h"

#include <algorithm>
#include <cmath>

#include "foundation/cad_utilities.h"
#include "foundation/matrix.h"

namespace foundation {

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cTwoPi = 2.0 * cPi;

// Points of the arc about aCenter from aStart to aEnd (radians, aEnd >= aStart), both ends included.
TPointList GetBulgeArcPoints(const TPoint3D& aCenter, double aRadius, double aStart, double aEnd,
                             std::uint8_t aSegments) {
  const double sweep = aEnd - aStart;
  int n = 4;
  if (std::fabs(sweep - cTwoPi) < 1e-6) {
    n = aSegments;
  } else {
    // The sweep lies in [0, 2π), so at most aSegments points; NaN input keeps the minimum.
    const double count = std::nearbyint(sweep / cTwoPi * aSegments);
    if (count > 4.0 && count <= 256.0) n = static_cast<int>(count);
  }
  if (n < 4) n = 4;
  TPointList points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = aStart + i * sweep / (n - 1);
    points.push_back(aCenter.Add(aRadius * std::cos(t), aRadius * std::sin(t), 0.0));
  }
  return points;
}

bool HasFlag(std::int32_t aFlags, std::int32_t aFlag) {
  return (aFlags & aFlag) != 0;
}

}  // namespace

TTKVertex& TVertexList::Items(int aIndex) {
  if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
  return *FItems[static_cast<std::size_t>(aIndex)];
}

const TTKVertex& TVertexList::Items(int aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
  return *FItems[static_cast<std::size_t>(aIndex)];
}

TTKVertex& TVertexList::NewItem() {
  auto vertex = std::make_unique<TTKVertex>();
  vertex->SetExtrusion({0.0, 0.0, 1.0});
  FItems.push_back(std::move(vertex));
  return *FItems.back();
}

bool TVertexList::AddPoint(const TPoint3D& P, double aBulge) {
  try {
    TTKVertex& vertex = NewItem();
    vertex.SetP(P);
    vertex.SetBulge(aBulge);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TVertexList::Insert(int aIndex, std::unique_ptr<TTKVertex> aVertex) {
  if (aIndex < 0 || aIndex > Count() || aVertex == nullptr) throw EListError(aIndex);
  FItems.insert(FItems.begin() + aIndex, std::move(aVertex));
}

void TVertexList::Delete(int aIndex) {
  if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
  FItems.erase(FItems.begin() + aIndex);
}

void TVertexList::Assign(const TVertexList* source) {
  if (source == this) return;
  FItems.clear();
  if (source == nullptr) return;
  for (const auto& vertex : source->FItems) NewItem().assign(*vertex);
}

void TVertexList::Move(const TPoint3D& vector) {
  for (auto& vertex : FItems) vertex->SetP(vertex->P().Add(vector));
}

void TVertexList::Rotate(double angleInDeg) {
  const Matrix rotation =
      TMatrixUtils::RotateMatrix(static_cast<long double>(angleInDeg) * cDegToRad, AxisZ3D);
  for (auto& vertex : FItems) vertex->SetP(TransformPointUnscaled(vertex->P(), rotation));
}

void TVertexList::FromOcsToWcs(const TPoint3D& aOcsAxis) {
  for (auto& vertex : FItems) vertex->SetP(vertex->P().FromOcsToWcs(aOcsAxis));
}

void TVertexList::FromWcsToOcs(const TPoint3D& aOcsAxis) {
  for (auto& vertex : FItems) vertex->SetP(vertex->P().FromWcsToOcs(aOcsAxis));
}

TPointList TVertexList::ToPointList() const {
  TPointList points;
  points.reserve(FItems.size());
  for (const auto& vertex : FItems) points.push_back(vertex->P());
  return points;
}

TBulgeList TVertexList::ToBulgeList() const {
  TBulgeList bulges;
  bulges.reserve(FItems.size());
  for (const auto& vertex : FItems) bulges.push_back(vertex->Bulge());
  return bulges;
}

void TVertexList::AppendArc(TPointList& aPoints, const TTKVertex& aFrom, const TTKVertex& aTo,
                            std::uint8_t aSegments) const {
  TPoint3D centre;
  double radius = 0.0;
  BulgeToArcPoint(aFrom.P(), aTo.P(), centre, radius, aFrom.Bulge());
  double start = 0.0;
  double end = 0.0;
  if (aFrom.Bulge() > 0.0) {
    ArcAnglesFromPoints(centre, aFrom.P(), aTo.P(), start, end);
    const TPointList arc = GetBulgeArcPoints(centre, radius, start, end, aSegments);
    aPoints.insert(aPoints.end(), arc.begin(), arc.end());
  } else {
    ArcAnglesFromPoints(centre, aTo.P(), aFrom.P(), start, end);
    const TPointList arc = GetBulgeArcPoints(centre, radius, start, end, aSegments);
    aPoints.insert(aPoints.end(), arc.rbegin(), arc.rend());
  }
}

TPointList TVertexList::GetPolylinePoints(std::int32_t aFlag70, std::uint8_t aSegments) const {
  if (FItems.empty()) throw EListError(0);
  TPointList points;
  points.reserve(FItems.size() + 1);
  points.push_back(FItems.front()->P());
  for (std::size_t i = 0; i + 1 < FItems.size(); ++i) {
    const TTKVertex& from = *FItems[i];
    const TTKVertex& to = *FItems[i + 1];
    if (IsZero(from.Bulge())) {
      points.push_back(to.P());
    } else {
      AppendArc(points, from, to, aSegments);
    }
  }
  if (HasFlag(aFlag70, 1)) {
    const TTKVertex& last = *FItems.back();
    if (IsZero(last.Bulge())) {
      points.push_back(FItems.front()->P());
    } else {
      AppendArc(points, last, *FItems.front(), aSegments);
    }
  }
  return points;
}

TPointList TVertexList::GetPolylinePoints(std::uint8_t aFlag70, bool aSPLFrame,
                                          std::uint8_t aSegments) const {
  if (FItems.empty()) throw EListError(0);
  TPointList points;
  const TTKVertex& first = *FItems.front();
  const bool firstIsFrame = HasFlag(first.Flag70(), TTKVertex::cSplineFrameFlag);
  if (!firstIsFrame || aSPLFrame) points.push_back(first.P());
  for (std::size_t i = 0; i + 1 < FItems.size(); ++i) {
    const TTKVertex& from = *FItems[i];
    const TTKVertex& to = *FItems[i + 1];
    if (HasFlag(to.Flag70(), TTKVertex::cSplineFrameFlag)) {
      if (aSPLFrame) points.push_back(to.P());
    } else if (from.Bulge() == 0.0) {
      points.push_back(to.P());
    } else {
      AppendArc(points, from, to, aSegments);
    }
  }
  if (HasFlag(aFlag70, 1)) {
    const TTKVertex& last = *FItems.back();
    if (firstIsFrame) {
      if (aSPLFrame) points.push_back(first.P());
    } else if (last.Bulge() == 0.0) {
      points.push_back(first.P());
    } else {
      AppendArc(points, last, first, aSegments);
    }
  }
  return points;
}

}  // namespace foundation
