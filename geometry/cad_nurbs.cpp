#include "geometry/cad_nurbs.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "foundation/foundation_error.h"
#include "geometry/double_matrix.h"
#include "geometry/geometry_error.h"

namespace geometry {

using foundation::TPoint3D;
using foundation::TPoint4D;

namespace {

template <class Item>
const Item& Checked(const std::vector<Item>& aList, int aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<int>(aList.size())) throw foundation::EListError(aIndex);
  return aList[static_cast<std::size_t>(aIndex)];
}

template <class Item>
void SetOrAppend(std::vector<Item>& aList, int aIndex, const Item& aValue) {
  if (aIndex < 0) throw foundation::EListError(aIndex);
  if (aIndex >= static_cast<int>(aList.size())) {
    aList.push_back(aValue);
  } else {
    aList[static_cast<std::size_t>(aIndex)] = aValue;
  }
}

TPoint3D XYZ(const TPoint4D& p) {
  return {p.x, p.y, p.z};
}

// The chord-error test every halving shares: a NaN distance or tolerance ends the halving too.
bool OffChord(const TPoint3D& M, const TPoint3D& A, const TPoint3D& C, double tolerance) {
  return M.DistanceToLine(A, C) > tolerance;
}

struct TBezier {
  TPoint3D B0, B1, B2, B3;
};

void Halve(const TBezier& b, double tolerance, int depth, foundation::TPoint3DList& aList) {
  if (depth >= cMaxSubdivisionDepth) return;
  const TPoint3D L1 = b.B0.Middle(b.B1);
  const TPoint3D H = b.B1.Middle(b.B2);
  const TPoint3D R2 = b.B2.Middle(b.B3);
  const TPoint3D L2 = L1.Middle(H);
  const TPoint3D R1 = H.Middle(R2);
  const TPoint3D M = L2.Middle(R1);
  if (!OffChord(M, b.B0, b.B3, tolerance)) return;
  Halve({b.B0, L1, L2, M}, tolerance, depth + 1, aList);
  aList.Add(M);
  Halve({M, R1, R2, b.B3}, tolerance, depth + 1, aList);
}

// Inner Bezier points of every fit-point span from the de Boor points D (control points 1 .. m + 1)
// and the span lengths aDelta (aDelta[-1] and aDelta[m] count as 0).
std::vector<std::array<TPoint3D, 2>> InnerBezierPoints(const std::vector<TPoint3D>& D,
                                                       const std::vector<double>& aDelta) {
  const int m = static_cast<int>(aDelta.size());
  const auto d = [&](int j) { return j < 0 || j >= m ? 0.0 : aDelta[static_cast<std::size_t>(j)]; };
  const auto P = [&](int j) { return D[static_cast<std::size_t>(j)]; };
  std::vector<std::array<TPoint3D, 2>> inner(static_cast<std::size_t>(m));
  inner[0][0] = P(0);
  inner[static_cast<std::size_t>(m - 1)][1] = P(m);
  const double lastSum = d(m - 2) + d(m - 1);
  inner[static_cast<std::size_t>(m - 1)][0] =
      std::fabs(lastSum) <= 1e-8 ? P(m) : (P(m - 1) * d(m - 1) + P(m) * d(m - 2)) / lastSum;
  const double firstSum = d(0) + d(1);
  inner[0][1] = std::fabs(firstSum) <= 1e-8 ? P(0) : (P(1) * d(0) + P(0) * d(1)) / firstSum;
  for (int j = 1; j <= m - 2; ++j) {
    const double S = d(j - 1) + d(j) + d(j + 1);
    auto& b = inner[static_cast<std::size_t>(j)];
    if (std::fabs(S) <= 1e-8) {
      b = {P(j), P(j)};
    } else {
      b[0] = (P(j) * (d(j) + d(j + 1)) + P(j + 1) * d(j - 1)) / S;
      b[1] = (P(j) * d(j + 1) + P(j + 1) * (d(j - 1) + d(j))) / S;
    }
  }
  return inner;
}

}  // namespace

void TNurbsControlList::GetFromPointList(const foundation::TPointList4D& aPointList) {
  FItems = aPointList;
}

void TNurbsControlList::GetFromPointList(const foundation::TPointList& aPointList,
                                         const foundation::TDoubleArray& aWeights) {
  Clear();
  for (std::size_t i = 0; i < aPointList.size(); ++i) {
    FItems.push_back(aPointList[i].ToPoint4d(Checked(aWeights, static_cast<int>(i))));
  }
}

TPoint4D TNurbsControlList::GetNCP(int aIndex) const {
  return Checked(FItems, aIndex);
}

void TNurbsControlList::SetNCP(int aIndex, const TPoint4D& aValue) {
  SetOrAppend(FItems, aIndex, aValue);
}

void TNurbsKnotList::GetFromDoubleArray(const foundation::TDoubleArray& DA) {
  FItems = DA;
}

double TNurbsKnotList::GetNKP(int aIndex) const {
  return Checked(FItems, aIndex);
}

void TNurbsKnotList::SetNKP(int aIndex, double aValue) {
  SetOrAppend(FItems, aIndex, aValue);
}

TPoint3D TNurbs::PointAt(double u) const {
  if (FOrdnung < 1) throw EMathError("NURBS order below 1: " + std::to_string(FOrdnung));
  const int n = FControlPoints.Count();
  if (n == 0) return {};
  const int k = FOrdnung;
  // The Cox-de Boor recursion with right-open intervals, one degree at a time over all basis
  // functions: the values of plain recursion without its 2^degree cost.
  std::vector<double> t(static_cast<std::size_t>(n + k));
  for (int i = 0; i < n + k; ++i) t[static_cast<std::size_t>(i)] = FKnots.GetNKP(i);
  const auto T = [&](int i) { return t[static_cast<std::size_t>(i)]; };
  std::vector<double> N(static_cast<std::size_t>(n + k - 1));
  for (int j = 0; j < n + k - 1; ++j) N[static_cast<std::size_t>(j)] = T(j) <= u && u < T(j + 1) ? 1.0 : 0.0;
  for (int p = 1; p < k; ++p) {
    for (int j = 0; j < n + k - 1 - p; ++j) {
      const double a = T(j) <= u && u < T(j + p) ? (u - T(j)) / (T(j + p) - T(j)) : 0.0;
      const double b =
          T(j + 1) <= u && u < T(j + p + 1) ? (T(j + p + 1) - u) / (T(j + p + 1) - T(j + 1)) : 0.0;
      N[static_cast<std::size_t>(j)] =
          a * N[static_cast<std::size_t>(j)] + b * N[static_cast<std::size_t>(j + 1)];
    }
  }
  TPoint3D sum;
  double weights = 0.0;
  for (int i = 0; i < n; ++i) {
    const TPoint4D P = FControlPoints.GetNCP(i);
    const double c = N[static_cast<std::size_t>(i)] * P.w;
    sum = sum + XYZ(P) * c;
    weights += c;
  }
  return weights == 0.0 ? TPoint3D{} : sum / weights;
}

void TNurbs::Flatten(double a, double c, const TPoint3D& A, const TPoint3D& C, double tolerance, int depth,
                     foundation::TPointList& aResult) const {
  if (depth >= cMaxSubdivisionDepth) return;
  const double d = (a + c) / 2.0;
  const TPoint3D M = PointAt(d);
  if (!OffChord(M, A, C, tolerance)) return;
  Flatten(a, d, A, M, tolerance, depth + 1, aResult);
  aResult.push_back(M);
  Flatten(d, c, M, C, tolerance, depth + 1, aResult);
}

foundation::TPointList TNurbs::NurbSpline(double tolerance) const {
  foundation::TPointList result;
  if (FKnots.Count() == 0) return result;
  const double first = FKnots.GetNKP(0);
  const double last = FKnots.GetNKP(FKnots.Count() - 1) - tolerance;
  const TPoint3D A = PointAt(first);
  const TPoint3D B = PointAt(last);
  result.push_back(A);
  Flatten(first, last, A, B, tolerance, 0, result);
  result.push_back(B);
  return result;
}

void TNurbs::NurbSpline2(double tolerance, const foundation::TPointList& fitpoints,
                         foundation::TPoint3DList& tmplist3d) const {
  const int m = static_cast<int>(fitpoints.size()) - 1;
  if (m <= 0) {
    tmplist3d.AddList(NurbSpline(0.001));
    return;
  }
  std::vector<TPoint3D> D;
  for (int j = 0; j <= m; ++j) D.push_back(XYZ(FControlPoints.GetNCP(j + 1)));
  std::vector<double> delta;
  for (int j = 0; j < m; ++j) delta.push_back(FKnots.GetNKP(j + FOrdnung) - FKnots.GetNKP(j + FOrdnung - 1));
  const auto inner = InnerBezierPoints(D, delta);
  for (int j = 0; j < m; ++j) {
    const TBezier b{fitpoints[static_cast<std::size_t>(j)], inner[static_cast<std::size_t>(j)][0],
                    inner[static_cast<std::size_t>(j)][1], fitpoints[static_cast<std::size_t>(j + 1)]};
    tmplist3d.Add(b.B0);
    if (b.B0.Distance(b.B1) + b.B1.Distance(b.B2) + b.B2.Distance(b.B3) > 1e-10)
      Halve(b, tolerance, 0, tmplist3d);
  }
  tmplist3d.Add(fitpoints.back());
}

void CalcNurbsPoints(const foundation::TPointList& aFitPoints, const foundation::TPointList4D& aControlPoints,
                     const foundation::TDoubleArray& aKnots, int aDegree, double aTolerance,
                     foundation::TPoint3DList& aList) {
  TNurbs curve;
  curve.SetOrdnung(aDegree + 1);
  curve.ControlPoints().GetFromPointList(aControlPoints);
  curve.Knots().GetFromDoubleArray(aKnots);
  curve.NurbSpline2(aTolerance, aFitPoints, aList);
}

namespace {

// Solves the interior de Boor points of a cubic through m + 1 > 3 fit points, coordinate by coordinate.
void SolveInteriorPoints(foundation::TPointList4D& D, const foundation::TPointList& Q,
                         const std::vector<double>& aDelta) {
  const int m = static_cast<int>(Q.size()) - 1;
  const auto d = [&](int j) { return j < 0 || j >= m ? 0.0 : aDelta[static_cast<std::size_t>(j)]; };
  // A term over a zero sum of spans has a zero numerator too and vanishes; 0/0 would put NaN into
  // the system, which the solver cannot tell from a number.
  const auto ratio = [](double numerator, double sum) { return sum == 0.0 ? 0.0 : numerator / sum; };
  TMatrix coefficients(m - 1, m - 1);
  std::vector<double> alpha(static_cast<std::size_t>(m)), gamma(static_cast<std::size_t>(m));
  for (int i = 1; i <= m - 1; ++i) {
    const double before = d(i - 2) + d(i - 1) + d(i);
    const double after = d(i - 1) + d(i) + d(i + 1);
    alpha[static_cast<std::size_t>(i)] = ratio(d(i) * d(i), before);
    gamma[static_cast<std::size_t>(i)] = ratio(d(i - 1) * d(i - 1), after);
    const double beta =
        ratio(d(i) * (d(i - 2) + d(i - 1)), before) + ratio(d(i - 1) * (d(i) + d(i + 1)), after);
    coefficients.setvalues(i - 1, i, alpha[static_cast<std::size_t>(i)]);
    coefficients.setvalues(i, i, beta);
    coefficients.setvalues(i + 1, i, gamma[static_cast<std::size_t>(i)]);
  }
  const auto coordinate = [](auto& p, int axis) -> auto& {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  };
  for (int axis = 0; axis < 3; ++axis) {
    TMatrix rhs(1, m - 1);
    for (int i = 1; i <= m - 1; ++i) {
      double v = (d(i - 1) + d(i)) * coordinate(Q[static_cast<std::size_t>(i)], axis);
      if (i == 1) v -= alpha[1] * coordinate(D[1], axis);
      if (i == m - 1)
        v -= gamma[static_cast<std::size_t>(m - 1)] * coordinate(D[static_cast<std::size_t>(m + 1)], axis);
      rhs.setvalues(1, i, v);
    }
    TMatrix work(coefficients);  // the solver overwrites its matrix with the factors
    TMatrix solution(1, 1);
    work.DreieckSolve_WithPivot(rhs, solution);
    for (int i = 1; i <= m - 1; ++i)
      coordinate(D[static_cast<std::size_t>(i + 1)], axis) = solution.getvalues(1, i);
  }
}

}  // namespace

foundation::TPointList4D& CalcSplineControlPoints(foundation::TPointList4D& aControlPoints,
                                                  const foundation::TPointList& aFitPoints,
                                                  const foundation::TDoubleArray& aKnots,
                                                  const TPoint3D& aStartTangent,
                                                  const TPoint3D& aEndTangent) {
  const int m = static_cast<int>(aFitPoints.size()) - 1;
  if (m < 1) return aControlPoints;
  Checked(aControlPoints, m + 2);
  std::vector<double> delta;
  for (int j = 0; j < m; ++j) delta.push_back(Checked(aKnots, j + 4) - Checked(aKnots, j + 3));
  const auto set = [&](int i, const TPoint3D& p) {
    auto& c = aControlPoints[static_cast<std::size_t>(i)];
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
  };
  set(1, aFitPoints[0] + aStartTangent * (delta[0] / 3.0));
  set(m + 1, aFitPoints.back() + aEndTangent * (delta[static_cast<std::size_t>(m - 1)] / 3.0));
  if (m == 2) {
    const double d0 = delta[0], d1 = delta[1], sum = d0 + d1;
    const double denominator = sum == 0.0 ? 0.0 : 2.0 * d0 * d1 / sum;
    // A zero span on either side leaves no equation for D2; the fit point stands in, as for a zero sum.
    if (std::fabs(sum) <= 1e-10 || denominator == 0.0) {
      set(2, aFitPoints[1]);
    } else {
      const TPoint3D D1 = XYZ(aControlPoints[1]), D3 = XYZ(aControlPoints[3]);
      set(2, (aFitPoints[1] * sum - D1 * (d1 * d1 / sum) - D3 * (d0 * d0 / sum)) / denominator);
    }
  } else if (m > 2) {
    SolveInteriorPoints(aControlPoints, aFitPoints, delta);
  }
  return aControlPoints;
}

}  // namespace geometry
