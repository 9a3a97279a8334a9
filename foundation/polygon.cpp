// Polygon clipping, area integrals and the point-in-polygon test.
#include "foundation/polygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/foundation_error.h"

namespace foundation {

namespace {

// Calls aEdge(previous, current) for every edge, the first running from the last corner.
template <typename Edge>
void ForEachEdge(const std::vector<TPoint2D>& aItems, Edge aEdge) {
  // An empty list never enters the loop, so size() - 1 cannot wrap around. A single corner yields
  // one edge from itself to itself, which adds 0 to the area sums.
  for (std::size_t i = 0; i < aItems.size(); ++i)
    aEdge(aItems[i == 0 ? aItems.size() - 1 : i - 1], aItems[i]);
}

}  // namespace

void TPolygon::Insert(int aIndex, const TPoint2D& aPoint) {
  // aIndex == Count is allowed and appends. The negative test must come first, because the cast
  // would turn -1 into a huge unsigned value.
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) > FItems.size()) throw EListError(aIndex);
  FItems.insert(FItems.begin() + aIndex, aPoint);
}

void TPolygon::Delete(int aIndex) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FItems.size()) throw EListError(aIndex);
  FItems.erase(FItems.begin() + aIndex);
}

const TPoint2D& TPolygon::operator[](int aIndex) const {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FItems.size()) throw EListError(aIndex);
  return FItems[static_cast<std::size_t>(aIndex)];
}

TPoint2D& TPolygon::operator[](int aIndex) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FItems.size()) throw EListError(aIndex);
  return FItems[static_cast<std::size_t>(aIndex)];
}

void TPolygon::Sort(const TComparison& aLess) {
  // std::sort has undefined behaviour for a comparison that is true for equal points, such as one
  // written with <=.
  std::sort(FItems.begin(), FItems.end(), aLess);
}

// Walks the edges starting with the one from the last corner and carries each corner's line value
// into the next step, so Value runs once per corner plus once for the start.
void TPolygon::CutAboveLine(const TGerade& aLine, TPolygon& aTarget) const {
  std::vector<TPoint2D> result;
  if (!FItems.empty()) {
    TPoint2D prev = FItems.back();
    double vprev = aLine.Value(prev);
    for (const TPoint2D& cur : FItems) {
      const double v = aLine.Value(cur);
      // Opposite signs mean a real crossing. A corner exactly on the line makes the product 0 and
      // is kept by the <= 0 test below, so it is not emitted twice.
      if (vprev * v < 0.0) {
        const double av = std::fabs(v);
        const double avprev = std::fabs(vprev);
        // Each end is weighted by the other end's distance value: with vprev = -1 and v = 3 the
        // point is (3·prev + cur) / 4, a quarter of the way along. Both values are non-zero here,
        // so the divisor is too.
        result.push_back(prev.Scale(av).Add(cur.Scale(avprev)) / (avprev + av));
      }
      if (v <= 0.0) result.push_back(cur);
      prev = cur;
      vprev = v;
    }
    // Cutting can remove the repeated corner. The closed unit square from (0,0) cut to x >= 0.5
    // yields (0.5,0), (1,0), (1,1), (0.5,1), so (0.5,0) is appended again. FItems must be read
    // before the move below, which may overwrite it.
    const bool explicitlyClosed = IsZero(FItems.front().Distance(FItems.back()));
    if (!result.empty() && explicitlyClosed && !IsZero(result.front().Distance(result.back()))) {
      result.push_back(result.front());
    }
  }
  aTarget.FItems = std::move(result);  // built apart, so aTarget may be this polygon
}

void TPolygon::CutAboveLine(const TGerade& aLine) {
  CutAboveLine(aLine, *this);
}

void TPolygon::CutOutsideRect(const TDblRect& aRect, TPolygon& aTarget) const {
  TGerade line;
  // Each side is written so that the inside has a value <= 0: with Left = 2, x = 5 gives -3 and
  // stays, x = 1 gives 1 and goes. Only this first pass reads the source; the later ones narrow
  // aTarget in place, so aTarget may be this polygon.
  line.SetKonstanten(-1.0, 0.0, aRect.Left);
  CutAboveLine(line, aTarget);
  line.SetKonstanten(1.0, 0.0, -aRect.Right);
  aTarget.CutAboveLine(line);
  line.SetKonstanten(0.0, -1.0, aRect.Bottom);
  aTarget.CutAboveLine(line);
  line.SetKonstanten(0.0, 1.0, -aRect.Top);
  aTarget.CutAboveLine(line);
}

void TPolygon::CutOutsideRect(const TDblRect& aRect) {
  CutOutsideRect(aRect, *this);
}

double TPolygon::Flaeche() const {
  double sum = 0.0;
  // Twice the signed triangle between the origin and each edge. For (0,0), (2,0), (2,1), (0,1) two
  // edges give 2 each, so the area is 4 / 2 = 2; reversed corners give -2.
  ForEachEdge(FItems, [&](const TPoint2D& p0, const TPoint2D& p1) { sum += p0.x * p1.y - p1.x * p0.y; });
  return sum / 2.0;
}

TPoint2D TPolygon::Schwerpunkt() const {
  const double a = Flaeche();
  // Both the sums and the area change sign with the orientation, so their quotient is the
  // centroid either way; only a polygon without area has none.
  if (a == 0.0 || std::isnan(a)) return {};
  double sx = 0.0;
  double sy = 0.0;
  ForEachEdge(FItems, [&](const TPoint2D& p0, const TPoint2D& p1) {
    const double c = p0.x * p1.y - p1.x * p0.y;
    sx += c * (p0.x + p1.x);
    sy += c * (p1.y + p0.y);
  });
  // For the 2 by 1 rectangle at the origin sx = 12, sy = 6 and a = 2, giving (1, 0.5).
  return {sx / a / 6.0, sy / a / 6.0};
}

// Sums the integral over the signed triangles from aPoint to each edge; parts outside the polygon
// cancel. The 2 by 1 rectangle about its lower left corner gives 1/6 + 1/2 = 2/3. Clockwise
// corners make the result negative, as in Iy and Ixy.
double TPolygon::Ix(const TPoint2D& aPoint) const {
  double sum = 0.0;
  ForEachEdge(FItems, [&](const TPoint2D& q0, const TPoint2D& q1) {
    const TPoint2D p0 = q0.Subtract(aPoint);
    const TPoint2D p1 = q1.Subtract(aPoint);
    const double d = p0.x * p1.y - p1.x * p0.y;
    sum += (p1.y * p1.y + p0.y * (p1.y + p0.y)) * d / 12.0;
  });
  return sum;
}

double TPolygon::Iy(const TPoint2D& aPoint) const {
  double sum = 0.0;
  ForEachEdge(FItems, [&](const TPoint2D& q0, const TPoint2D& q1) {
    const TPoint2D p0 = q0.Subtract(aPoint);
    const TPoint2D p1 = q1.Subtract(aPoint);
    const double d = p0.x * p1.y - p1.x * p0.y;
    sum += (p1.x * p1.x + p0.x * (p1.x + p0.x)) * d / 12.0;
  });
  return sum;
}

double TPolygon::Ixy(const TPoint2D& aPoint) const {
  double sum = 0.0;
  ForEachEdge(FItems, [&](const TPoint2D& q0, const TPoint2D& q1) {
    const TPoint2D p0 = q0.Subtract(aPoint);
    const TPoint2D p1 = q1.Subtract(aPoint);
    const double d = p0.x * p1.y - p1.x * p0.y;
    sum += d * (p0.x * p1.y + 2.0 * p0.x * p0.y + 2.0 * p1.x * p1.y + p1.x * p0.y) / 24.0;
  });
  return sum;
}

// Collects the integrals in one pass, the pure powers of x or y as boundary integrals and the
// mixed ones from the cross product d. The sums are raw until the divisors after the loop are
// applied. INTx0y2, INTx2y0 and INTx1y1 match Ix, Iy and Ixy up to rounding.
TMomentValues TPolygon::AllMomentValues(const TPoint2D& aPoint) const {
  TMomentValues m;
  if (FItems.empty()) return m;
  ForEachEdge(FItems, [&](const TPoint2D& q0, const TPoint2D& q1) {
    const double x0 = q0.x - aPoint.x;
    const double y0 = q0.y - aPoint.y;
    const double x1 = q1.x - aPoint.x;
    const double y1 = q1.y - aPoint.y;
    const double d = x0 * y1 - y0 * x1;
    const double dy = y1 - y0;
    const double dx = x1 - x0;
    m.INTx0y0 += (x0 + x1) * dy;
    m.INTx1y0 += dy * (x0 * x0 + x0 * x1 + x1 * x1);
    m.INTx2y0 += dy * (x0 * x0 * x0 + x0 * x0 * x1 + x0 * x1 * x1 + x1 * x1 * x1);
    m.INTx3y0 += dy * (x0 * x0 * x0 * x0 + x0 * x0 * x0 * x1 + x0 * x0 * x1 * x1 + x0 * x1 * x1 * x1 +
                       x1 * x1 * x1 * x1);
    m.INTx0y1 += -dx * (y0 * y0 + y0 * y1 + y1 * y1);
    m.INTx0y2 += -dx * (y0 * y0 * y0 + y0 * y0 * y1 + y0 * y1 * y1 + y1 * y1 * y1);
    m.INTx0y3 += -dx * (y0 * y0 * y0 * y0 + y0 * y0 * y0 * y1 + y0 * y0 * y1 * y1 + y0 * y1 * y1 * y1 +
                        y1 * y1 * y1 * y1);
    m.INTx1y1 += d * (x0 * y0 + x1 * y1 + (x0 + x1) * (y0 + y1));
    const double sx = (x0 + x1) * (x0 + x1);
    const double sy = (y0 + y1) * (y0 + y1);
    m.INTx2y1 += d * ((2.0 * x0 * x0 + sx) * y0 + (sx + 2.0 * x1 * x1) * y1);
    m.INTx1y2 += d * ((2.0 * y0 * y0 + sy) * x0 + (sy + 2.0 * y1 * y1) * x1);
  });
  m.INTx0y0 /= 2.0;
  m.INTx1y0 /= 6.0;
  m.INTx2y0 /= 12.0;
  m.INTx3y0 /= 20.0;
  m.INTx0y1 /= 6.0;
  m.INTx0y2 /= 12.0;
  m.INTx0y3 /= 20.0;
  m.INTx1y1 /= 24.0;
  m.INTx2y1 /= 60.0;
  m.INTx1y2 /= 60.0;
  if (!IsZero(m.INTx0y0)) {
    // The first moments are relative, so aPoint is added back: the 2 by 1 rectangle at the origin
    // with aPoint (10, 0) gives 10 + -18 / 2 = 1.
    m.SchwerPunkt = {aPoint.x + m.INTx1y0 / m.INTx0y0, aPoint.y + m.INTx0y1 / m.INTx0y0};
  }
  return m;
}

TPointInPolygonRelationship TPolygon::IsPointInPolygon(const TPoint2D& aPoint) const {
  if (FItems.empty()) return TPointInPolygonRelationship::piOutside;
  // s flips at each edge crossed by a ray from aPoint towards +x, so -1 means an odd number of
  // crossings.
  int s = 1;
  TPoint2D q = FItems.back();
  for (const TPoint2D& c : FItems) {
    if (aPoint.IsOnLineSegment(c, q)) return TPointInPolygonRelationship::piOnEdge;
    const double lhs = (q.y - c.y) * (aPoint.x - c.x);
    const double rhs = (aPoint.y - c.y) * (q.x - c.x);
    // The y range includes the lower end and excludes the upper, so a corner at the ray's height
    // is not counted twice where the outline passes through, and horizontal edges never count.
    // Comparing products avoids a division; the inequality turns round for falling edges because
    // q.y - c.y changes sign.
    if (aPoint.y >= q.y && aPoint.y < c.y) {
      if (lhs > rhs) s = -s;
    } else if (aPoint.y < q.y && c.y <= aPoint.y) {
      if (lhs < rhs) s = -s;
    }
    q = c;
  }
  return s == -1 ? TPointInPolygonRelationship::piInside : TPointInPolygonRelationship::piOutside;
}

void TPolygon::SortByVector(const TPoint2D& aVector) {
  std::vector<std::pair<double, TPoint2D>> keyed;
  keyed.reserve(FItems.size());
  for (const TPoint2D& p : FItems) keyed.emplace_back(p.Dot(aVector), p);
  // NaN keys go last so the order stays a strict weak ordering.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (std::isnan(a.first)) return false;
    if (std::isnan(b.first)) return true;
    return a.first < b.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) FItems[i] = keyed[i].second;
}

void TPolygon::Rotate(const TPoint2D& aCenter, double aAngleInDeg) {
  for (TPoint2D& p : FItems) p = p.Rotate(aCenter, aAngleInDeg);
}

}  // namespace foundation
