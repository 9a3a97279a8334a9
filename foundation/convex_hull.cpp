// Monotone-chain convex hull with tolerant ordering and duplicate removal.
#include "foundation/convex_hull.h"

#include <cstddef>
#include <vector>

namespace foundation {

namespace {

int ComparePoints(const TPoint2D& a, const TPoint2D& b) {
  const int cx = CompareValue(a.x, b.x);
  return cx != 0 ? cx : CompareValue(a.y, b.y);
}

// Inserts each point at its sorted place unless an equal point is there already; the binary
// search only narrows an index range, so even a tolerance-based (non-transitive) order or NaN
// coordinates cannot make it misbehave.
std::vector<TPoint2D> SortedDistinct(const TPointList2D& aPoints) {
  std::vector<TPoint2D> sorted;
  sorted.reserve(aPoints.size());
  for (const TPoint2D& p : aPoints) {
    std::size_t lo = 0;
    std::size_t hi = sorted.size();
    bool found = false;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      const int c = ComparePoints(sorted[mid], p);
      if (c == 0) {
        found = true;
        break;
      }
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (!found) sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(lo), p);
  }
  return sorted;
}

bool MustDrop(const TPoint2D& O, const TPoint2D& A, const TPoint2D& P, bool aKeepCollinear) {
  const double k = (A.x - O.x) * (P.y - O.y) - (A.y - O.y) * (P.x - O.x);
  const int turn = CompareValue(k, 0.0);
  return aKeepCollinear ? turn == -1 : turn <= 0;
}

template <typename Iterator>
std::vector<TPoint2D> Chain(Iterator aFirst, Iterator aLast, bool aKeepCollinear) {
  std::vector<TPoint2D> chain;
  for (Iterator it = aFirst; it != aLast; ++it) {
    while (chain.size() >= 2 && MustDrop(chain[chain.size() - 2], chain.back(), *it, aKeepCollinear)) {
      chain.pop_back();
    }
    chain.push_back(*it);
  }
  return chain;
}

}  // namespace

void ConvexHull2D(const TPointList2D& aPoints, bool aKeepCollinear, TPointList2D& aHull) {
  const std::vector<TPoint2D> sorted = SortedDistinct(aPoints);
  if (sorted.size() <= 1) {
    aHull = sorted;
    return;
  }
  const std::vector<TPoint2D> lower = Chain(sorted.begin(), sorted.end(), aKeepCollinear);
  const std::vector<TPoint2D> upper = Chain(sorted.rbegin(), sorted.rend(), aKeepCollinear);
  // With aKeepCollinear a point within the tolerance of a flat stretch can reach both chains
  // (all of them when the set lies on one line); it enters the hull once, at its first place.
  TPointList2D hull;
  hull.reserve(lower.size() + upper.size() - 2);
  auto append = [&hull](const TPoint2D& p) {
    for (const TPoint2D& q : hull) {
      if (q.x == p.x && q.y == p.y) return;
    }
    hull.push_back(p);
  };
  for (std::size_t i = 0; i + 1 < lower.size(); ++i) append(lower[i]);
  for (std::size_t i = 0; i + 1 < upper.size(); ++i) append(upper[i]);
  aHull = std::move(hull);
}

}  // namespace foundation
