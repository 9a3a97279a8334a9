/*
 * Lays out a dimension that measures along the X or the Y axis, the axis being chosen by where the
 * dimension line lies relative to the two measured points. Layout works in a fixed order: text
 * length, fit, text offsets, text position, then the pieces, each step reading what earlier ones
 * stored in the TDimLayout. The break flag is shared: the fit or the offsets raise it, and the
 * line drawing then cuts a gap at the text. The free line functions take a prepared TDimLineRun
 * and only choose which stretches to draw.
 */
#include "cad/cad_entity_dimlinear.h"

#include <algorithm>
#include <cmath>

#include "cad/cad_dimstyles.h"
#include "cad/cad_xml.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_intersections.h"

namespace cad {

using foundation::TPoint3D;

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr TPoint3D cXAxis{1, 0, 0};
constexpr TPoint3D cYAxis{0, 1, 0};
constexpr TPoint3D cZAxis{0, 0, 1};

// Compares within 1e-10 and is sensitive to sign, so the opposite direction does not count as the
// axis.
bool IsAxis(const TPoint3D& aVector, const TPoint3D& aAxis) {
  return foundation::SamePoint3D(aVector, aAxis, 1e-10);
}

// The style's numbers a layout reads again and again.
struct TDimSizes {
  // Only s is a factor; a, g and t are unscaled style values, so formulas must multiply them by s.
  // With t 2.5 and s 1, B gives 1.75 for a gap of 0.5 and 2.25 for a gap of -0.5, because a
  // negative gap counts twice by its size.
  double s, a, g, t;
  explicit TDimSizes(const TCAD_DimStyle& Style)
      : s(Style.DIMSCALE()), a(Style.DIMASZ()), g(Style.DIMGAP()), t(Style.DIMTXT()) {}
  // The text-height term B.
  double B() const { return g <= 0 ? (t / 2 + 2 * std::fabs(g)) * s : (t / 2 + g) * s; }
};

// How far the text centre of a linear dimension lies back from its reference point along the
// dimension line, by DIMTAD (0 centred, 1 above, 2 outside), DIMJUST and whether the text fits
// between the extension lines. Vert/Rev: vertical and reversed dimension; D the value; E and B the
// room of text and arrowhead and the text-height term; the named parts are those the tables reuse.
struct TLinearOffsetX {
  // T is the text length and E the distance from an extension line to the centre of text placed
  // beside its arrowhead. X is later subtracted along the dimension direction, so a positive value
  // moves the text towards smaller coordinates.
  double s = 0, a = 0, g = 0, t = 0, B = 0, T = 0, D = 0, E = 0;
  int Just = 0, TMove = 0;
  // HorizontalByY and Vert are not simple opposites: when P2 and P3 coincide the direction is X
  // although the line need not lie above or below both points, and then both are false. Wide means
  // that text, arrowheads and gaps need more room than the value gives.
  bool Vert = false, Rev = false, HorizontalByY = false, AO = false, Wide = false;
  TDimArrowSpace Space;
  TPoint3D v, p2, p3;

  // The arguments come in the order vertical, vertical reversed, horizontal, horizontal reversed;
  // the tables below depend on it.
  double Pick(double aVertNotRev, double aVertRev, double aHorizNotRev, double aHorizRev) const {
    return Vert ? (Rev ? aVertRev : aVertNotRev) : (Rev ? aHorizRev : aHorizNotRev);
  }
  // The middle between the extension lines, moved by half an arrowhead when only one is flat.
  double Half() const {
    // The sign follows the reference point GetTextPosition takes for inside text: the right end of
    // a horizontal dimension, the lower end of a vertical one. With P2.x 0, P3.x 10 and an
    // arrowhead of 2, X is 5, or 6 when only the first head is flat, which centres the text at 4
    // in the free stretch from 0 to 8.
    double x = HorizontalByY ? p3.Distance({p2.x, p3.y, 0}) / 2 : -p3.Distance({p3.x, p2.y, 0}) / 2;
    if (Space.Flat1 != Space.Flat2) x += Space.Flat1 ? a * s / 2 : -a * s / 2;
    return x;
  }
  // Gives half the span along y when the line lies left or right of both points, otherwise half
  // the span along x. For y values 2 and 8 the first case gives 5 - 2 = 3.
  double HalfMove() const {
    const bool beside = (v.x < p2.x && v.x < p3.x) || (v.x > p2.x && v.x > p3.x);
    return beside ? (p2.y + p3.y) / 2 - std::min(p2.y, p3.y) : std::fabs(p2.x - p3.x) / 2;
  }
  // Counted back from the end with the larger coordinate, so it crosses the whole value D and
  // lands past the other end. With T 10, D 4, gap 0.5, arrow 2.5 and scale 1, arrowheads outside
  // give 5.5 + 5 + 4 = 14.5; inside, one arrow length is enough and X is 12.
  double OutsideRight() const {
    if (!AO) return std::fabs(g + a) * s + T / 2 + D;
    if (!(Space.Flat1 && Space.Flat2)) return std::fabs(2 * a + g) * s + T / 2 + D;
    return std::fabs(g) * s + T / 2 + D;
  }
  // The same clearance without D and with the sign turned, which puts the text past the reference
  // end itself: -10.5 for the numbers 14.5 and D 4.
  double OutsideLeft() const { return -(OutsideRight() - D); }

  // For DIMJUST 1 and 2 the text sits E from one extension line, or falls back to the middle when
  // Wide. With D 20 and E 8, a horizontal dimension that is not reversed gets 12 for DIMJUST 1,
  // which is 8 from the first extension line.
  double CentredInside() const {
    switch (Just) {
      case 0:
        return Half();
      case 1:
        return Wide ? D / 2 : Pick(-E, E - D, D - E, E);
      case 2:
        return Wide ? D / 2 : Pick(E - D, -E, E, D - E);
      case 3: {
        const double b = g <= 0 ? B : (t / 2 - 2 * g) * s;
        return Pick(-b - g, b - D + g, D + b + g, b + g);
      }
      case 4:
        return Pick(2 * g - B - D, 2 * g - B, 2 * g - B, 2 * g - B + D);
      default:
        return 0.0;
    }
  }
  // Outside text can still be given a position half way along the span: a non-zero DIMTMOVE
  // selects HalfMove for DIMJUST 0, 1 and 2.
  double CentredOutside() const {
    switch (Just) {
      case 0:
      case 2:
        return TMove == 0 ? OutsideLeft() : HalfMove();
      case 1:
        if (TMove != 0) return HalfMove();
        if (!AO) return std::fabs(g + a) * s + T / 2 + D;
        if (!(Space.Flat1 && Space.Flat2)) return T / 2 - std::fabs(2 * a + 8 * g) * s;
        return std::fabs(g) * s + T / 2 + D;
      case 3:
        return Rev ? 1.5 * g + B - D : D;
      case 4:
        return Rev ? 2 * g - B + D : 2 * g - B;
      default:
        return 0.0;
    }
  }
  // Wide is not consulted here, so text above the line keeps its place beside the chosen extension
  // line even when room is short.
  double AboveInside() const {
    switch (Just) {
      case 0:
        return Half();
      case 1:
        return Pick(-E, E - D, D - E, E);
      case 2:
        return Pick(E - D, -E, E, D - E);
      case 3:
        return Pick(B, B - D, D + B, B);
      case 4:
        return Pick(B - D, B, B, D + B);
      default:
        return 0.0;
    }
  }
  double AboveOutside() const {
    switch (Just) {
      case 0:
      case 2:
        return TMove == 0 ? OutsideLeft() : HalfMove();
      case 1:
        return TMove == 0 ? OutsideRight() : HalfMove();
      case 3:
        return Rev ? D - 0.6 * B : D + B;
      case 4: {
        if (Rev) return D + B;
        // With D 10 and B 2, X1 is 8.8. The first special position below then gives 2.96 and the
        // second 8.24; both depend on which measured point is lower and on the side the line lies
        // on.
        const double X1 = D - 0.6 * B;
        if (!Vert && p2.x < p3.x && p3.y < p2.y && v.y > p2.y && v.y > p3.y) return D - 0.8 * X1;
        if (Vert && p2.y < p3.y && v.x < p2.x && v.x < p3.x) return D - 0.2 * X1;
        return X1;
      }
      default:
        return 0.0;
    }
  }
  double BesideInside() const {
    // Differs from E by counting the gap twice: with T 10, gap 0.5, arrow 2.5 and scale 1 it is
    // 8.5 where E is 8.
    const double inner = T / 2 + (2 * std::fabs(g) + a) * s;
    // Being level with a point counts as left of it, and one point is enough. The side decides the
    // sign of the offset for DIMJUST 3 and 4 of a vertical dimension.
    const bool leftOfOne = v.x <= p2.x || v.x <= p3.x;
    switch (Just) {
      case 0:
        return Half();
      case 1:
        return Wide ? (Rev ? D / 2 : T - D - g) : Pick(-E, E - D, D - E, E);
      case 2:
        return Wide ? (Rev ? D / 2 : D / 2 - T - 5 * g) : Pick(inner - D, -inner, E, D - E);
      case 3:
        if (Vert) return leftOfOne ? (Rev ? B - D : B) : (Rev ? -B - D : -B);
        return (p2.y <= v.y || p3.y <= v.y) ? (Rev ? B : D + B) : (Rev ? -B : D - B);
      case 4:
        if (Vert) return leftOfOne ? (Rev ? B : B - D) : (Rev ? -B : -B - D);
        return (v.y <= p2.y || v.y <= p3.y) ? (Rev ? D - B : -B) : (Rev ? D + B : B);
      default:
        return 0.0;
    }
  }
  // DIMTMOVE plays no part here, unlike in the other two tables for outside text.
  double BesideOutside() const {
    switch (Just) {
      case 0:
      case 2:
        return OutsideLeft();
      case 1:
        return OutsideRight();
      case 3:
        if (!Vert)
          return (p2.y <= v.y || p3.y <= v.y) ? (p2.x <= p3.x ? D + B : B) : (p2.x <= p3.x ? D - B : -B);
        return (p2.x <= v.x || p3.x <= v.x) ? (p2.y <= p3.y ? D - B : D - 2 * B - g)
                                            : (p2.y <= p3.y ? D + B : B);
      case 4:
        if (!Vert)
          return (v.y <= p2.y || v.y <= p3.y) ? (p2.x <= p3.x ? -B - 0.5 * g : B - g)
                                              : (p3.x < p2.x ? 2 * B + g : B);
        return (v.x <= p2.x || v.x <= p3.x) ? (p3.y <= p2.y ? D + B : D) : (p2.y <= p3.y ? -B : D - B);
      default:
        return 0.0;
    }
  }
};

}  // namespace

// Since u points from the second end to the first, the ends move apart whichever way they are
// ordered; the sorting by x fixes only the order of the pieces. For ends at 0 and 10 and a run-on
// of 1 the lines are 10 to 11 and 0 to -1.
void AddDimensionLineRunOn(TDimLayout& L, const TPoint3D& w, const TPoint3D& v, double aRunOn,
                           std::int16_t aColor) {
  const TPoint3D first = w.x >= v.x ? w : v;
  const TPoint3D second = w.x >= v.x ? v : w;
  const TPoint3D u = (first - second).Normalize();
  AddPieceLine(L, first, first + u * aRunOn, aColor);
  AddPieceLine(L, second, second - u * aRunOn, aColor);
}

void AddLinesTextInside(TDimLayout& L, const TDimLineRun& r) {
  const TPoint3D &w = r.w, &v = r.v, &A = r.A, &O = r.O, &N = r.N;
  const bool S1 = r.S1, S2 = r.S2, F1 = r.F1, F2 = r.F2, rev = r.Reversed;
  auto line = [&](const TPoint3D& p, const TPoint3D& q) { AddPieceLine(L, p, q, r.Color); };
  // For the linear dimension R is the flipped state, not simply arrowheads outside: it also holds
  // for a reversed dimension with its arrowheads inside. The tests of rev below tell these two
  // apart.
  if (r.R) {
    if (r.Inner) {
      if (r.Break) {
        line(w, O);
        line(N, v);
      } else {
        line(w, v);
      }
    }
    if (F1 && F2) {
      if (!S1) line(w, w + A);
      if (!S2) line(v, v - A);
    } else if (!F1 && !F2) {
      // Not reversed, with w at 0 and A at 2, the head fills -2 to 0 and its tail runs from -2 to
      // -4. Reversed, the line starts behind the head and runs in to the text gap.
      if (!S1) rev ? line(w - A, O) : line(w - A, w - A * 2);
      if (!S2) rev ? line(N, v + A) : line(v + A, v + A * 2);
    } else if (F1) {
      if (!S1) line(w, w + A);
      if (!S2) line(v - A, v - A * 2);
    } else {
      if (!S1) line(w, w + A);
      if (!S2) line(w + A, w + A * 2);
    }
    return;
  }
  // The line stops at the base of a filled head so that it does not show through the tip; a flat
  // head takes no room and lets it reach the end point.
  const TPoint3D vEnd = F2 ? v : v - A;
  const TPoint3D wEnd = F1 ? w : w + A;
  if (S1 && S2) return;
  if (r.Break) {
    if (S1) {
      line(N, vEnd);
    } else {
      line(wEnd, O);
      if (!S2) line(N, vEnd);
    }
  } else if (S1) {
    // With one half suppressed and no gap cut, the remaining half still runs along the whole text.
    // For w 0, v 20, A 2 and a text from 7 to 13, suppressing the first half leaves 7 to 18.
    line(O, vEnd);
  } else {
    S2 ? line(wEnd, N) : line(wEnd, vEnd);
  }
}

void AddLinesTextOutside(TDimLayout& L, const TDimLineRun& r, const TPoint3D& aUnbrokenEnd) {
  const TPoint3D &w = r.w, &v = r.v, &A = r.A, &K = r.K, &O = r.O, &N = r.N, &Ps = r.Ps, &Pe = r.Pe;
  const bool S1 = r.S1, S2 = r.S2, F1 = r.F1, F2 = r.F2, j1 = r.Just1;
  auto line = [&](const TPoint3D& p, const TPoint3D& q) { AddPieceLine(L, p, q, r.Color); };
  if (r.R) {
    if (r.Inner) line(w, v);
    // The run to the text ends at its near edge when the line is broken and at its far edge
    // otherwise. Past v at 10, with O at 14 and N at 20, it stops at 14 or goes on to 20; past w
    // the roles of O and N change over.
    const TPoint3D b1 = r.Break ? N : O, b2 = r.Break ? O : N;
    // One side gets a short stub and the other the run to the text, on the w side for DIMJUST 1
    // and on the v side otherwise. A suppressed side loses its stub, but the run to the text is
    // still drawn.
    if (!S1 && !S2) {
      if (F1 && F2) {
        if (j1) {
          line(v, Pe - K);
          line(w, b1);
        } else {
          line(w, w + K);
          line(v, b2);
        }
      } else if (!F1 && !F2) {
        if (j1) {
          line(Pe, Pe + A);
          line(w - A, b1);
        } else {
          line(Ps, Ps - A);
          line(v + A, b2);
        }
      } else if (F1) {
        if (j1) {
          line(Pe, Pe + A);
          line(w, b1);
        } else {
          line(w, w - A);
          line(v + A, b2);
        }
      } else if (j1) {
        line(Pe, Pe + A);
        line(w - A, b1);
      } else {
        line(Ps, Ps - A);
        line(v, b2);
      }
    } else if (S2 && !S1) {
      if (F1) {
        if (j1) {
          line(w, b1);
        } else {
          line(w, w - A);
          line(v, b2);
        }
      } else if (j1) {
        line(w - A, b1);
      } else {
        line(Ps, Ps - A);
        line(v, b2);
      }
    } else if (S1 && !S2) {
      if (F2) {
        if (j1) {
          line(v, v + A);
          line(w, b2);
        } else {
          line(v, b2);
        }
      } else if (j1) {
        line(Pe, Pe + A);
        line(w, b2);
      } else {
        line(v + A, b2);
      }
    }
    return;
  }
  if (r.Break) {
    j1 ? line(N, w) : line(O, v);
  } else {
    line(Ps, w);
    line(v, aUnbrokenEnd);
  }
  const TPoint3D vEnd = F2 ? v : v - A;
  const TPoint3D wEnd = F1 ? w : w + A;
  // Suppressing both halves drops the line between the arrowheads, but not the run to the text,
  // which has been added by now.
  if (S1 && S2) return;
  if (S1)
    line(O, vEnd);
  else
    S2 ? line(wEnd, N) : line(wEnd, vEnd);
}

TDimensionLinear_::TDimensionLinear_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                     std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                     const std::string& Entityhandle)
    : TDimension_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                  Entityhandle) {}

// True only when the line lies more than 1e-8 below or above both points. For P2 (0,0) and P3
// (10,4), a line at y 6 measures 10 along X, while one at y 2 counts as vertical and measures 4
// along Y.
bool TDimensionLinear_::IsHorizontal() const {
  const TPoint3D& v = Flinedefpt;
  return (v.y < Fp2.y - 1e-8 && v.y < Fp3.y - 1e-8) || (v.y > Fp2.y + 1e-8 && v.y > Fp3.y + 1e-8);
}

TPoint3D TDimensionLinear_::GetDimensionDirection() const {
  // Coincident points give no span to choose an axis by, so they settle on X.
  return IsHorizontal() || foundation::SamePoint3D(Fp2, Fp3, 1e-10) ? cXAxis : cYAxis;
}

// Carries any offset between LineDefPoint and P3 over to P2, so the two ends of the dimension line
// stay as far apart as the measured points. Coincident points put both ends in the same place.
TPoint3D TDimensionLinear_::FirstLinePoint() const {
  const TPoint3D& v = Flinedefpt;
  return IsHorizontal() ? v.SetX(v.x - Fp3.x + Fp2.x) : v.SetY(v.y - Fp3.y + Fp2.y);
}

TPoint3D TDimensionLinear_::GetExtensionDirection() const {
  // With the line running through P3 there is no vector to normalize, so the dimension direction
  // turned a quarter to the left stands in: (1,0) gives (0,1).
  if (foundation::SamePoint3D(Flinedefpt, Fp3, 1e-10)) {
    const TPoint3D d = GetDimensionDirection();
    return {-d.y, d.x, d.z};
  }
  return (Flinedefpt - Fp3).Normalize();
}

// Reversed means that P2 comes after P3 along the axis; equal coordinates count as not reversed.
// The direction itself never turns round, so offsets, arrowheads and lines all have to allow for
// this.
bool TDimensionLinear_::Reversed() const {
  const TPoint3D d = GetDimensionDirection();
  return (IsAxis(d, cXAxis) && Fp2.x > Fp3.x) || (IsAxis(d, cYAxis) && Fp2.y > Fp3.y);
}

double TDimensionLinear_::GetDirectionAngle() const {
  // GetVectorAngle gives degrees while the pieces take radians; the Y axis turns 90 into about
  // 1.571.
  return foundation::GetVectorAngle(GetDimensionDirection()) * cPi / 180;
}

double TDimensionLinear_::GetDimensionValue() const {
  // The helper point keeps P2's other coordinate, so only the difference along the axis counts.
  // Its z is 0, which presumes P2 in the plane z = 0.
  if (GetDimensionDirection().Equals(cXAxis)) return Fp2.Distance({Fp3.x, Fp2.y, 0});
  return Fp2.Distance({Fp2.x, Fp3.y, 0});
}

TPoint3D TDimensionLinear_::GetTextDirection(const TCAD_DimStyle& Style) const {
  // A text angle replaces the derived direction instead of adding to it, and 0 means that no angle
  // is set.
  if (FTextAngle != 0.0) return {std::cos(FTextAngle), std::sin(FTextAngle), 0};
  if (Style.DIMJUST() == 3 || Style.DIMJUST() == 4) return GetExtensionDirection();
  return GetDimensionDirection();
}

void TDimensionLinear_::Assign(const TGLQMVSceneObject& Source) {
  TDimension_::Assign(Source);
  // Another kind of source leaves FAngleLines as it was; the base has already copied the shared
  // fields.
  if (const auto* src = dynamic_cast<const TDimensionLinear_*>(&Source)) FAngleLines = src->FAngleLines;
}

void TDimensionLinear_::DefinitionPointExtents(TPoint3D& aMax, TPoint3D& aMin) const {
  TDimension_::DefinitionPointExtents(aMax, aMin);
  const auto widen = [&](const TPoint3D& p) {
    aMax = {std::max(aMax.x, p.x), std::max(aMax.y, p.y), std::max(aMax.z, p.z)};
    aMin = {std::min(aMin.x, p.x), std::min(aMin.y, p.y), std::min(aMin.z, p.z)};
  };
  // While the block awaits a rebuild the frame belongs to the previous layout, so its corners are
  // left out of the box.
  if (!DimensionDirty())
    for (const TPoint3D& p : TextFramePoints()) widen(p);
  // The estimate below is only for a dimension that has no frame yet.
  if (!TextFramePoints().empty()) return;
  const TCAD_DimStyle* style = GetDimStyle();
  if (style == nullptr) return;
  TPoint3D fmax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, fmin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  for (const TPoint3D& p : BuildTextFrame(*style, 1.0, GetDimensionDirection())) {
    fmax = {std::max(fmax.x, p.x), std::max(fmax.y, p.y), std::max(fmax.z, p.z)};
    fmin = {std::min(fmin.x, p.x), std::min(fmin.y, p.y), std::min(fmin.z, p.z)};
  }
  const double grow = style->DIMTXT() * style->DIMSCALE();
  widen(fmax + TPoint3D{grow, grow, grow});
  widen(fmin - TPoint3D{grow, grow, grow});
}

void TDimensionLinear_::PlaceText(const TDimLayout& aLayout) {
  // A user position must stay as it is: Layout reads it back and adds the offset across the line,
  // so storing the result would shift the text further at each rebuild.
  if ((FDimensionType & cDimTypeUserText) == 0) TDimension_::PlaceText(aLayout);
}

// --- text offsets ------------------------------------------------------------------------------

double TDimensionLinear_::GetTextOffsetY(const TCAD_DimStyle& Style, bool& aBreak) const {
  const TDimSizes z(Style);
  const int tad = EffectiveDimTad(Style.DIMTAD());
  const int just = Style.DIMJUST();
  const TPoint3D d = GetDimensionDirection();
  double Y = 0.0;
  // DIMJUST 3 and 4 set the text along an extension line, so this offset runs outwards along that
  // line. Both offset methods only ever raise aBreak, which keeps a break decided by the fit.
  if (just == 3 || just == 4) {
    if (FTextAngle != 0.0) {
      aBreak = true;
      return 0.0;
    }
    if (IsAxis(d, cXAxis))
      Y = tad != 0 ? (std::fabs(z.g) + z.t) * z.s : (z.t + 4 * std::fabs(z.g)) * z.s;
    else
      Y = -(std::fabs(z.g) + z.t) * z.s;
    return Y;
  }
  // With text height 2.5, gap 0.5 and scale 1 the centre lies 2.25 off the line. DIMTAD 0 and 3
  // leave it on the line.
  if (tad == 1 || tad == 2) Y = (2 * std::fabs(z.g) + z.t / 2) * z.s;
  // Turned text is centred on the line, so the line has to be broken for it.
  if (FTextAngle != 0.0) {
    Y = 0.0;
    aBreak = true;
  }
  return Y;
}

double TDimensionLinear_::GetTextOffsetX(const TCAD_DimStyle& Style, bool& aBreak, double T,
                                         const TDimFit& aFit, const TDimArrowSpace& aSpace) const {
  const TDimSizes z(Style);
  TLinearOffsetX o;
  o.s = z.s;
  o.a = z.a;
  o.g = z.g;
  o.t = z.t;
  o.B = z.B();
  o.T = T;
  o.D = GetDimensionValue();
  o.E = T / 2 + (std::fabs(z.g) + z.a) * z.s;
  o.Just = Style.DIMJUST();
  o.TMove = Style.DIMTMOVE();
  o.Vert = !IsAxis(GetDimensionDirection(), cXAxis);
  o.Rev = Reversed();
  o.HorizontalByY = IsHorizontal();
  o.AO = aFit.ArrowsOutside;
  o.Space = aSpace;
  // With T 10, arrowheads taking 5, gap 0.5 and scale 1 the limit is 16, so a value of 15 counts
  // as Wide.
  o.Wide = o.D < T + aSpace.Length + 2 * std::fabs(z.g) * z.s;
  o.v = Flinedefpt;
  o.p2 = Fp2;
  o.p3 = Fp3;
  double X = 0.0;
  switch (EffectiveDimTad(Style.DIMTAD())) {
    case 0:
      X = aFit.TextOutside ? o.CentredOutside() : o.CentredInside();
      break;
    case 1:
      X = aFit.TextOutside ? o.AboveOutside() : o.AboveInside();
      break;
    case 2:
      X = aFit.TextOutside ? o.BesideOutside() : o.BesideInside();
      break;
    default:  // DIMTAD 3 leaves the text at the reference point
      break;
  }
  // Matches GetTextOffsetY, which also gives 0 for turned text with these settings.
  if ((o.Just == 3 || o.Just == 4) && FTextAngle != 0.0) {
    X = 0.0;
    aBreak = true;
  }
  return X;
}

TPoint3D TDimensionLinear_::GetTextPosition(const TCAD_DimStyle& Style, const TDimTextOffset& aOffset,
                                            const TDimFit& aFit) const {
  const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
  const int just = Style.DIMJUST();
  // Keeps the text on the same side of the line wherever the line lies. For a horizontal
  // dimension, e is (0,1) above the points and the shift is +Y; below them e is (0,-1), the cross
  // product is +Z and the sign turns, so the text goes up again. DIMJUST 3 and 4 follow e and move
  // away from the points instead.
  const bool inZ = foundation::SamePoint3D(e.Cross(d), cZAxis, 1e-10);
  const TPoint3D shift = e * (inZ ? ((just == 3 || just == 4) ? aOffset.Y : -aOffset.Y) : aOffset.Y);
  const bool isX = IsAxis(d, cXAxis), isY = IsAxis(d, cYAxis);
  // The offset tables count on this choice: outside text starts from the end with the larger
  // coordinate, inside text from the right end of a horizontal dimension and the lower end of a
  // vertical one. Changing it means changing the signs there.
  TPoint3D R = Flinedefpt;
  if (aFit.TextOutside && ((isY && Fp2.y > Fp3.y) || (isX && Fp2.x > Fp3.x))) R = FirstLinePoint();
  if (!aFit.TextOutside && isY && Fp3.y > Fp2.y) R = FirstLinePoint();
  if (!aFit.TextOutside && isX && Fp2.x > Fp3.x) R = FirstLinePoint();
  return R - d * aOffset.X + shift;
}

// --- layout ------------------------------------------------------------------------------------

TDimLayout TDimensionLinear_::Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const {
  TDimLayout L;
  const int tad = EffectiveDimTad(Style.DIMTAD());
  const int just = Style.DIMJUST();
  const bool horizontal = IsHorizontal();
  L.ArrowSpace = GetArrowSpace(Style);
  double T = aText.Width;
  if (tad == 0) {
    const bool across = just == 3 || just == 4;
    T = horizontal ? (across ? aText.Height : aText.Width) : (across ? aText.Width : aText.Height);
  }
  L.TextDirection = GetTextDirection(Style);
  L.Frame = BuildTextFrame(Style, T, L.TextDirection);
  // For turned text the length is what the frame covers along the line, less the gap on both ends:
  // an extent of 12 with gap 0.5 and scale 1 gives 11.
  if (FTextAngle != 0.0)
    T = TextFrameExtent(L.Frame, GetDimensionDirection()) - 2 * std::fabs(Style.DIMGAP() * Style.DIMSCALE());
  double fitLength = T;
  if (just >= 3) fitLength = aText.Height == T ? aText.Width : aText.Height;
  L.TextLength = T;
  // Has to come before the offsets, which choose their table by the fit and may raise the break
  // flag after it.
  L.Fit = CalcTextArrowFit(Style, GetDimesionSpacing(), L.BreakFlag, fitLength, L.ArrowSpace.Length);
  L.Offset.X = GetTextOffsetX(Style, L.BreakFlag, T, L.Fit, L.ArrowSpace);
  L.Offset.Y = GetTextOffsetY(Style, L.BreakFlag);
  TPoint3D position = GetTextPosition(Style, L.Offset, L.Fit);
  // A user position is stored in world coordinates and must be brought into the object system of
  // the pieces. Only the offset across the line is added to it, not the one along the line.
  if ((FDimensionType & cDimTypeUserText) != 0) {
    const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
    position = Ftextmidpt.FromWcsToOcs(FExtrusion);
    const bool inZ = foundation::SamePoint3D(e.Cross(d), cZAxis, 1e-10);
    position = position + e * (inZ ? ((just == 3 || just == 4) ? L.Offset.Y : -L.Offset.Y) : L.Offset.Y);
  }
  L.TextPosition = position;
  // The corners were built around the origin; GapEnds and AddTextFrame need them at the final text
  // position.
  for (TPoint3D& p : L.Frame) p = p + position;
  // Arrowheads are turned relative to the fixed axis, so a reversed dimension swaps the meaning:
  // reversed with heads inside gives true, reversed with heads outside gives false.
  const bool flip = L.Fit.ArrowsOutside != Reversed();
  AddPoint(L, Fp2, Style.DIMCLRE());
  AddPoint(L, Fp3, Style.DIMCLRE());
  const TPoint3D w = FirstLinePoint();
  AddExtensionLinePair(L, Style, w, Flinedefpt);
  const double angle = GetDirectionAngle();
  AddArrowHeadPair(L, Style, w, Flinedefpt, flip, angle, angle + cPi, 0);
  // The flipped state travels in ArrowsOutside here, so AddDimensionLines must not read that field
  // as the fit decision.
  AddDimensionLines(L, Style, {flip, L.Fit.TextOutside});
  AddTextFrame(L, Style);
  return L;
}

void TDimensionLinear_::GapEnds(const TDimLayout& L, const TCAD_DimStyle& Style, bool TO, TPoint3D& O,
                                TPoint3D& N) const {
  const TPoint3D d = GetDimensionDirection();
  const TPoint3D w = FirstLinePoint(), v = Flinedefpt;
  const int tad = EffectiveDimTad(Style.DIMTAD());
  const int just = Style.DIMJUST();
  const double X = L.Offset.X, T = L.TextLength;
  const bool isX = IsAxis(d, cXAxis), isY = IsAxis(d, cYAxis);
  const bool below = v.y < Fp2.y && v.y<Fp3.y, above = v.y> Fp2.y && v.y > Fp3.y;
  TPoint3D c = (Fp2.x > Fp3.x && (((tad == 1 || tad == 2) && below) || above)) ? v + d * X : v - d * X;
  if (TO && ((isX && Fp2.x > Fp3.x) || isY) && (v.x < w.x || v.y < w.y)) c = w - d * X;
  // Unbroken, or a crossing the frame does not give: the gap around the text centre.
  O = c - d * (T / 2);
  N = c + d * (T / 2);
  // Without a break the computed gap is enough; the crossings below need the four corners of a
  // frame.
  if (!L.BreakFlag || L.Frame.size() != 4) return;
  const TPoint3D mid = Ftextmidpt.FromWcsToOcs(FExtrusion);
  // Text outside lies beyond the segment from w to v, so both ends are pushed out by twice the
  // distance to the text plus the value, far enough to pass through the frame.
  const double m = 2 * ((just == 1 ? mid.Distance(w) : mid.Distance(v)) + GetDimensionValue());
  const TPoint3D a1 = TO ? w - d * m : w, a2 = TO ? v + d * m : v;
  const auto& F = L.Frame;
  // top, left, bottom, right
  const TPoint3D edges[4][2] = {{F[0], F[3]}, {F[1], F[0]}, {F[2], F[1]}, {F[3], F[2]}};
  TPoint3D X4[4];
  bool hit[4];
  for (int i = 0; i < 4; ++i)
    hit[i] = geometry::LineLineIntersection(edges[i][0], edges[i][1], a1, a2, X4[i], !TO, 1e-10);
  if (hit[1]) N = X4[1];
  if (hit[3]) O = X4[3];
  // When the line crosses two opposite edges, both ends of the gap come from the crossings. In
  // general the one nearer w becomes O: crossings 7 and 13 from w give O at 7 and N at 13, so the
  // stretches w to O and N to v leave the text clear.
  if (hit[0] && hit[2]) {
    bool swap = X4[0].Distance(w) > X4[2].Distance(w) && (just != 1 || !TO);
    if (just == 1 && TO && Style.DIMTMOVE() != 2 && (mid.y < v.y || mid.y < w.y)) swap = true;
    O = swap ? X4[2] : X4[0];
    N = swap ? X4[0] : X4[2];
  } else if (hit[1] && hit[3]) {
    const bool swap = X4[1].Distance(w) > X4[3].Distance(w) && (just != 1 || !TO);
    O = swap ? X4[3] : X4[1];
    N = swap ? X4[1] : X4[3];
  }
}

void TDimensionLinear_::AddDimensionLines(TDimLayout& L, const TCAD_DimStyle& Style,
                                          const TDimFit& aFit) const {
  const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
  const double s = Style.DIMSCALE(), a = Style.DIMASZ(), g = Style.DIMGAP();
  const TPoint3D A = d * (a * s), K = d * (Style.DIMDLE() * s);
  const TPoint3D w = FirstLinePoint(), v = Flinedefpt;
  const int tad = EffectiveDimTad(Style.DIMTAD());
  const int just = Style.DIMJUST();
  const double T = L.TextLength, Y = L.Offset.Y;
  const bool R = aFit.ArrowsOutside, TO = aFit.TextOutside, rev = Reversed(), brk = L.BreakFlag;
  const bool F1 = L.ArrowSpace.Flat1, F2 = L.ArrowSpace.Flat2;
  const bool S1 = Style.DIMSD1() == 1, S2 = Style.DIMSD2() == 1;
  const std::int16_t col = Style.DIMCLRD();
  auto line = [&](const TPoint3D& p, const TPoint3D& q) { AddLine(L, p, q, col); };
  TPoint3D O, N;
  GapEnds(L, Style, TO, O, N);
  // Suppressing exactly one half also asks for the line between the extension lines, even with
  // DIMTOFL off.
  const bool inner = Style.DIMTOFL() == 1 || S1 != S2;

  if (just == 3 || just == 4) {
    if (F1 && F2) {
      line(w, v);
    } else if (!F1 && !F2) {
      if (rev)
        line(w - A, v + A);
      else
        line(w + A, v - A);
      // Comparing the flipped state with rev recovers the fit decision, so this longer line is
      // drawn only when the arrowheads really are outside.
      if (R != rev) line(w - A * 2, v + A * 2);
    } else if (F1) {
      line(w, v - A);
    } else {
      line(w + A, v);
    }
    // The extension line already ends DIMEXE past the dimension line, so the piece that carries it
    // along the text starts there. DIMJUST 3 lengthens the one at w, DIMJUST 4 the one at v.
    const double exe = Style.DIMEXE();
    if (just == 3) {
      if (tad != 0)
        AddLine(L, w + e * exe, w + e * (T / 2 + Y), Style.DIMCLRE());
      else
        line(w + e * exe, w);
    } else if (rev && tad != 1 && tad != 2) {
      line(v - e * exe, v - e * (T / 2 + Y));
    } else if (tad != 0) {
      line(v + e * exe, v + e * (T / 2 + Y));
    } else {
      line(v + e * exe, v);
    }
  } else {
    // Filled by position, so the values must keep the field order of TDimLineRun. Ps and Pe start
    // at w and v and are moved outwards only for text outside.
    TDimLineRun run{w, v, A, K, O, N, w, v, R, brk, F1, F2, S1, S2, inner, just == 1, rev, col};
    if (!TO) {
      AddLinesTextInside(L, run);
    } else {
      if (R) {
        run.Ps = w - (F1 ? K : A);
        if (F2) run.Pe = v + K;
      }
      // Only DIMTMOVE 0 leads the line out to the text: for T 10, gap 0.5, arrow 2.5 and scale 1,
      // Pe moves by 13.5. Other values put the points the run would end at back on w and v.
      if (Style.DIMTMOVE() == 0) {
        if (just == 1)
          run.Ps = run.Ps - d * ((tad == 1 || tad == 2) ? T + s * (a + 6.5 * g) : T + (2 * g + a) * s);
        else
          run.Pe = run.Pe + d * (T + (2 * g + a) * s);
      } else {
        run.Ps = w;
        run.Pe = v;
        run.O = v;
        run.N = w;
      }
      AddLinesTextOutside(L, run, run.N);
    }
  }
  if (Style.DIMDLE() != 0.0) AddDimensionLineRunOn(L, w, v, Style.DIMEXO() * s, col);
}

bool TDimensionLinear_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  // The base call comes first because the extra value is written into the entity's node, and its
  // failure ends the save.
  if (!TDimension_::SaveToXML(aParentNode, aName)) return false;
  XMLWriteFloat(EntityXMLNode(), "FAngleLines", FAngleLines);
  return true;
}

bool TDimensionLinear_::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!TDimension_::LoadFromXML(aEntityNode)) return false;
  std::string name;
  // A file without this element leaves FAngleLines unchanged, and if it occurs twice the last one
  // counts.
  for (pugi::xml_node child : aEntityNode.children())
    if (XMLGetName(child, name) && name == "FAngleLines") FAngleLines = XMLReadFloat(child, 0.0);
  return true;
}

}  // namespace cad
