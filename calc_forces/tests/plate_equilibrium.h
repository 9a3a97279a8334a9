// Equilibrium of a solved plate: the anchor forces and the concrete resultant over the compressed joint
// the plane was solved on together give the applied normal force and moments. Integrated here with the
// polygon integrals of foundation, not with the solver's own routines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calc_forces/anchor_plate.h"

namespace calc_forces::test {

// Tolerance 1e-9 relative to the largest of the applied value and the parts that make it up.
inline void ExpectNear1e9(double aApplied, double aSum, double aScale, const char* aWhat) {
  const double scale = std::max({std::fabs(aApplied), std::fabs(aSum), aScale, 1e-9});
  EXPECT_NEAR(aSum, aApplied, 1e-9 * scale) << aWhat;
}

inline void ExpectEquilibrium(const TAP& ap) {
  const foundation::TGerade& g = ap.Nulllinie();
  const foundation::TPolygon& q = ap.InPoints();
  const foundation::TPoint2D o;
  const double a = q.Flaeche();
  const foundation::TPoint2D s = q.Schwerpunkt();
  // ∫σ dA, ∫σ·x dA and ∫σ·y dA over the concrete for σ = A·x + B·y + C.
  double n = g.A() * a * s.x + g.B() * a * s.y + g.C() * a;
  double mx = g.A() * q.Iy(o) + g.B() * q.Ixy(o) + g.C() * a * s.x;
  double my = g.A() * q.Ixy(o) + g.B() * q.Ix(o) + g.C() * a * s.y;
  double scaleN = std::fabs(n), scaleX = std::fabs(mx), scaleY = std::fabs(my);
  // A moment about an axis nothing loads sums to rounding of the forces times their levers.
  double lever = 0;
  for (const foundation::TPoint2D& p : q) lever = std::max({lever, std::fabs(p.x), std::fabs(p.y)});
  for (int i = 0; i < ap.DuebelCount(); ++i) {
    const TDuebelrec& d = ap.Duebel(i);
    n += d.Kraft;
    mx += d.Kraft * d.Position.x;
    my += d.Kraft * d.Position.y;
    scaleN += std::fabs(d.Kraft);
    scaleX += std::fabs(d.Kraft * d.Position.x);
    scaleY += std::fabs(d.Kraft * d.Position.y);
  }
  for (int i = 0; i < ap.DuebelCount(); ++i)
    lever = std::max({lever, std::fabs(ap.Duebel(i).Position.x), std::fabs(ap.Duebel(i).Position.y)});
  scaleX = std::max(scaleX, scaleN * lever);
  scaleY = std::max(scaleY, scaleN * lever);
  const foundation::TPoint2D e = ap.Exzentizitaet_cm();
  ExpectNear1e9(ap.N(), n, scaleN, "normal force");
  ExpectNear1e9(ap.N() * e.x - 100.0 * ap.Mz(), mx, scaleX, "moment about y (kN·cm)");
  ExpectNear1e9(ap.N() * e.y + 100.0 * ap.My(), my, scaleY, "moment about x (kN·cm)");
}

}  // namespace calc_forces::test
