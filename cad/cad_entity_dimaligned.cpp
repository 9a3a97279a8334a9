#include "cad/cad_entity_dimaligned.h"

#include <cmath>

#include "cad/cad_dimstyles.h"
#include "cad/cad_entity_dimlinear.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_intersections.h"

namespace cad {

using foundation::TPoint3D;

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr TPoint3D cXAxis{1, 0, 0};

bool Backwards(double aDegrees) {
  return aDegrees >= 90 && aDegrees <= 270;
}

double TextHeightTerm(const TCAD_DimStyle& Style) {
  const double g = Style.DIMGAP(), t = Style.DIMTXT(), s = Style.DIMSCALE();
  return g <= 0 ? (t / 2 + 2 * std::fabs(g)) * s : (t / 2 + g) * s;
}

}  // namespace

TDimensionAligned_::TDimensionAligned_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                       std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                       const std::string& Entityhandle)
    : TDimension_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                  Entityhandle) {
  FDimensionType = cDimTypeAligned;
}

TPoint3D TDimensionAligned_::GetDimensionDirection() const {
  if (foundation::SamePoint3D(Fp3, Fp2, 1e-10)) return cXAxis;
  return (Fp3 - Fp2).Normalize();
}

TPoint3D TDimensionAligned_::FirstLinePoint() const {
  return Flinedefpt - Fp3 + Fp2;
}

TPoint3D TDimensionAligned_::GetExtensionDirection() const {
  if (foundation::SamePoint3D(Flinedefpt, Fp3, 1e-10)) {
    const TPoint3D d = GetDimensionDirection();
    return {-d.y, d.x, d.z};
  }
  return (Flinedefpt - Fp3).Normalize();
}

double TDimensionAligned_::GetDirectionDegrees() const {
  return foundation::GetVectorAngle(GetDimensionDirection());
}

double TDimensionAligned_::GetDimensionValue() const {
  return Fp2.Distance(Fp3);
}

TPoint3D TDimensionAligned_::GetTextDirection(const TCAD_DimStyle& Style) const {
  if (FTextAngle != 0.0) return {std::cos(FTextAngle), std::sin(FTextAngle), 0};
  const TPoint3D r =
      (Style.DIMJUST() == 3 || Style.DIMJUST() == 4) ? GetExtensionDirection() : GetDimensionDirection();
  return Backwards(foundation::GetVectorAngle(r)) ? r.Negate() : r;
}

double TDimensionAligned_::GetTextOffsetX(const TCAD_DimStyle& Style, bool& aBreak, double T,
                                          const TDimFit& aFit, const TDimArrowSpace& aSpace) const {
  const double s = Style.DIMSCALE(), a = Style.DIMASZ(), g = Style.DIMGAP(), B = TextHeightTerm(Style);
  const int just = Style.DIMJUST();
  const double D = GetDimensionValue();
  const bool bothFlat = aSpace.Flat1 && aSpace.Flat2;
  double X = 0.0;
  if (aFit.TextOutside) {
    const double beside = !aFit.ArrowsOutside ? T / 2 + s * std::fabs(g + a)
                          : bothFlat          ? T / 2 + std::fabs(g) * s
                                              : T / 2 + s * std::fabs(g + 2 * a);
    if (just == 1) X = D + beside;
    if (just == 0 || just == 2) X = -beside;
  } else {
    const bool wide = D < T + aSpace.Length + 2 * std::fabs(g) * s;
    if (just == 0) {
      X = Fp2.Distance(Fp3) / 2;
      if (aSpace.Flat1 != aSpace.Flat2) X += aSpace.Flat1 ? a * s / 2 : -a * s / 2;
    }
    if (just == 1) X = wide ? D / 2 : D - (T / 2 + (std::fabs(g) + a) * s);
    if (just == 2) X = wide ? D / 2 : T / 2 + (a + std::fabs(g)) * s;
  }
  if (just == 3) X = D + B;
  if (just == 4) X = B;
  if ((just == 3 || just == 4) && FTextAngle != 0.0) {
    X = 0.0;
    aBreak = true;
  }
  return X;
}

double TDimensionAligned_::GetTextOffsetY(const TCAD_DimStyle& Style, bool& aBreak) const {
  if (Style.DIMJUST() == 3 || Style.DIMJUST() == 4) return 0.0;
  double Y;
  if (EffectiveDimTad(Style.DIMTAD()) == 1) {
    Y = TextHeightTerm(Style);
    if (Backwards(GetDirectionDegrees())) Y = -Y;
  } else {
    Y = Style.DIMTVP() * Style.DIMTXT() * Style.DIMSCALE();
    if (std::fabs(Style.DIMTVP()) < 0.7) aBreak = true;
  }
  if (FTextAngle != 0.0) {
    Y = 0.0;
    aBreak = true;
  }
  return Y;
}

TPoint3D TDimensionAligned_::GetTextPosition(const TDimTextOffset& aOffset) const {
  const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
  return Flinedefpt - d * aOffset.X + e * (e.y > 0 ? aOffset.Y : -aOffset.Y);
}

TDimLayout TDimensionAligned_::Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const {
  TDimLayout L;
  double T = aText.Width;
  L.TextDirection = GetTextDirection(Style);
  L.Frame = BuildTextFrame(Style, T, L.TextDirection);
  if (FTextAngle != 0.0)
    T = TextFrameExtent(L.Frame, GetDimensionDirection()) - 2 * std::fabs(Style.DIMGAP() * Style.DIMSCALE());
  L.TextLength = T;
  L.ArrowSpace = GetArrowSpace(Style);
  L.Fit = CalcTextArrowFit(Style, GetDimesionSpacing(), L.BreakFlag, T, L.ArrowSpace.Length);
  L.Offset.X = GetTextOffsetX(Style, L.BreakFlag, T, L.Fit, L.ArrowSpace);
  L.Offset.Y = GetTextOffsetY(Style, L.BreakFlag);
  L.TextPosition = GetTextPosition(L.Offset);
  for (TPoint3D& p : L.Frame) p = p + L.TextPosition;
  AddPoint(L, Fp2, Style.DIMCLRE());
  AddPoint(L, Fp3, Style.DIMCLRE());
  const TPoint3D w = FirstLinePoint();
  AddExtensionLinePair(L, Style, w, Flinedefpt);
  const double alpha = GetDirectionDegrees();
  AddArrowHeadPair(L, Style, w, Flinedefpt, L.Fit.ArrowsOutside, alpha * cPi / 180, (alpha + 180) * cPi / 180,
                   1);
  AddDimensionLines(L, Style);
  AddTextFrame(L, Style);
  return L;
}

// Unset ends (the frame crosses the line but not on two opposite edges) keep the gap around the
// text centre.
void TDimensionAligned_::GapEnds(const TDimLayout& L, const TCAD_DimStyle& Style, TPoint3D& O,
                                 TPoint3D& N) const {
  const TPoint3D d = GetDimensionDirection();
  const TPoint3D w = FirstLinePoint(), v = Flinedefpt;
  const double T = L.TextLength;
  const TPoint3D c = v - d * L.Offset.X;
  O = c - d * (T / 2);
  N = c + d * (T / 2);
  if (!L.BreakFlag || L.Frame.size() != 4) return;
  const TPoint3D mid = Ftextmidpt.FromWcsToOcs(FExtrusion);
  const double m = 2 * ((Style.DIMJUST() == 1 ? mid.Distance(w) : mid.Distance(v)) + GetDimensionValue());
  const bool TO = L.Fit.TextOutside;
  const TPoint3D a1 = TO ? w - d * m : w, a2 = TO ? v + d * m : v;
  const auto& F = L.Frame;
  const TPoint3D edges[4][2] = {{F[0], F[3]}, {F[1], F[0]}, {F[2], F[1]}, {F[3], F[2]}};
  TPoint3D X4[4];
  bool hit[4];
  for (int i = 0; i < 4; ++i)
    hit[i] = geometry::LineLineIntersection(edges[i][0], edges[i][1], a1, a2, X4[i], true, 1e-10);
  auto order = [&](const TPoint3D& p, const TPoint3D& q) {
    const bool pNearer = p.Distance(w) <= q.Distance(w);
    O = pNearer ? p : q;
    N = pNearer ? q : p;
  };
  if (hit[0] && hit[2])
    order(X4[0], X4[2]);
  else if (hit[1] && hit[3])
    order(X4[1], X4[3]);
}

void TDimensionAligned_::AddDimensionLines(TDimLayout& L, const TCAD_DimStyle& Style) const {
  const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
  const double s = Style.DIMSCALE(), a = Style.DIMASZ(), g = Style.DIMGAP();
  const TPoint3D A = d * (a * s), K = d * (Style.DIMDLE() * s);
  const TPoint3D w = FirstLinePoint(), v = Flinedefpt;
  const int just = Style.DIMJUST();
  const double T = L.TextLength, Y = L.Offset.Y;
  const bool F1 = L.ArrowSpace.Flat1, F2 = L.ArrowSpace.Flat2;
  const bool S1 = Style.DIMSD1() == 1, S2 = Style.DIMSD2() == 1;
  const std::int16_t col = Style.DIMCLRD();
  TPoint3D O, N;
  GapEnds(L, Style, O, N);
  if (just == 3 || just == 4) {
    if (F1 && F2)
      AddLine(L, w, v, col);
    else if (!F1 && !F2)
      AddLine(L, w + A, v - A, col);
    else if (F1)
      AddLine(L, w, v - A, col);
    else
      AddLine(L, w + A, v, col);
    const TPoint3D at = just == 3 ? w : v;
    AddLine(L, at + e * Style.DIMEXE(), at + e * (T / 2 + Y), Style.DIMCLRE());
  } else {
    const bool inner = Style.DIMTOFL() == 1 || S1 != S2;
    const bool R = L.Fit.ArrowsOutside;
    TDimLineRun run{w, v, A, K, O, N, w, v, R, L.BreakFlag, F1, F2, S1, S2, inner, just == 1, false, col};
    if (!L.Fit.TextOutside) {
      AddLinesTextInside(L, run);
    } else {
      if (R) {
        run.Ps = w - (F1 ? K : A);
        run.Pe = v + (F2 ? K : A);
      }
      if (just == 1)
        run.Ps = run.Ps - d * (T + (2 * g + a) * s);
      else
        run.Pe = run.Pe + d * (T + (2 * g + a) * s);
      AddLinesTextOutside(L, run, run.Pe);
    }
  }
  if (Style.DIMDLE() != 0.0) AddDimensionLineRunOn(L, w, v, Style.DIMDLE(), col);
}

}  // namespace cad
