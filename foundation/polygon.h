// Plane sections for the anchor calculations: the straight line TGerade, the implicitly closed
// polygon TPolygon with clipping, area integrals and a point test, and TMomentValues. Coordinates
// are in the caller's length unit; areas and integrals are signed (positive counter-clockwise).
// Only index errors throw (EListError); degenerate polygons give 0 or empty results.
#pragma once

#include <functional>
#include <vector>

#include "foundation/foundation_error.h"
#include "foundation/point.h"

namespace foundation {

// A·x + B·y + C = 0; the sign of the value tells the side of the line.
class TGerade {
 public:
  double A() const { return FA; }
  double B() const { return FB; }
  double C() const { return FC; }
  void SetKonstanten(double aA, double aB, double aC) {
    FA = aA;
    FB = aB;
    FC = aC;
  }
  void Clear() { FA = FB = FC = 0.0; }
  double Value(double x, double y) const { return FA * x + FB * y + FC; }
  double Value(const TPoint2D& P) const { return Value(P.x, P.y); }

 private:
  double FA = 0.0;
  double FB = 0.0;
  double FC = 0.0;
};

enum class TPointInPolygonRelationship : int { piInside = 0, piOnEdge = 1, piOutside = 2 };

// Area integrals ∬ x^p y^q dA relative to a reference point, and the centroid in absolute
// coordinates.
struct TMomentValues {
  double INTx0y0 = 0.0;
  double INTx1y0 = 0.0;
  double INTx0y1 = 0.0;
  double INTx2y0 = 0.0;
  double INTx1y1 = 0.0;
  double INTx0y2 = 0.0;
  double INTx3y0 = 0.0;
  double INTx2y1 = 0.0;
  double INTx1y2 = 0.0;
  double INTx0y3 = 0.0;
  TPoint2D SchwerPunkt;

  void ClearValues() { *this = TMomentValues{}; }
};

// The corners in order; the edge from the last corner back to the first is always an edge. A
// polygon that repeats its first corner at the end is explicitly closed; its closing edge has
// length 0 and changes no integral.
class TPolygon {
 public:
  using TComparison = std::function<bool(const TPoint2D&, const TPoint2D&)>;

  TPolygon() = default;
  TPolygon(std::initializer_list<TPoint2D> aPoints) : FItems(aPoints) {}

  // List operations; an index outside the list throws EListError.
  int Count() const { return static_cast<int>(FItems.size()); }
  void Add(const TPoint2D& aPoint) { FItems.push_back(aPoint); }
  void Add(double aX, double aY) { FItems.emplace_back(aX, aY); }
  void Insert(int aIndex, const TPoint2D& aPoint);
  void Delete(int aIndex);
  void Clear() { FItems.clear(); }
  const TPoint2D& operator[](int aIndex) const;
  TPoint2D& operator[](int aIndex);
  const std::vector<TPoint2D>& List() const { return FItems; }
  // Orders by a strict weak "less" comparison.
  void Sort(const TComparison& aLess);
  std::vector<TPoint2D>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TPoint2D>::const_iterator end() const { return FItems.end(); }

  // The part where aLine's value is <= 0 (one Sutherland–Hodgman pass) into aTarget, which is
  // cleared first; an explicitly closed polygon gives an explicitly closed result.
  void CutAboveLine(const TGerade& aLine, TPolygon& aTarget) const;
  void CutAboveLine(const TGerade& aLine);
  // The part inside Left <= x <= Right, Bottom <= y <= Top; an infinite bound cuts nothing.
  void CutOutsideRect(const TDblRect& aRect, TPolygon& aTarget) const;
  void CutOutsideRect(const TDblRect& aRect);

  double Flaeche() const;
  // The area centroid for either orientation; (0, 0) for a polygon of zero area.
  TPoint2D Schwerpunkt() const;
  // ∬ y² dA, ∬ x² dA and ∬ x·y dA with x and y measured from aPoint.
  double Ix(const TPoint2D& aPoint) const;
  double Iy(const TPoint2D& aPoint) const;
  double Ixy(const TPoint2D& aPoint) const;
  TMomentValues AllMomentValues(const TPoint2D& aPoint) const;
  TPointInPolygonRelationship IsPointInPolygon(const TPoint2D& aPoint) const;
  // Ascending by Dot(p, aVector); the order of equal keys is not defined.
  void SortByVector(const TPoint2D& aVector);
  void Rotate(const TPoint2D& aCenter, double aAngleInDeg);

 private:
  std::vector<TPoint2D> FItems;
};

}  // namespace foundation
