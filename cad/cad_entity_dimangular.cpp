#include "cad/cad_entity_dimangular.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/cad_dimstyles.h"
#include "cad/cad_xml.h"
#include "foundation/cad_utilities.h"
#include "foundation/point_list.h"
#include "geometry/cad_intersections.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cDegToRad = cPi / 180;
constexpr TPoint3D cXAxis{1, 0, 0};
constexpr TPoint3D cZAxis{0, 0, 1};

// Direction angle of the x and y components in degrees, (-180, 180]; 0 for a zero vector.
double AngleOfXY(const TPoint3D& aVector) {
  if (aVector.x == 0.0 && aVector.y == 0.0) return 0.0;
  return std::atan2(aVector.y, aVector.x) * 180 / cPi;
}

TPoint3D UnitAt(double aDegrees) {
  return {std::cos(aDegrees * cDegToRad), std::sin(aDegrees * cDegToRad), 0};
}

}  // namespace

float DimAngleInRange(double aDegrees) {
  float a = static_cast<float>(aDegrees);
  const float turns = std::trunc(static_cast<float>(a * (1.0F / 360.0F)));
  a = static_cast<float>(a - turns * 360.0F);
  if (a > 180.0F) a = static_cast<float>(a - 360.0F);
  if (a < -180.0F) a = static_cast<float>(a + 360.0F);
  return a;
}

double DimAngleValue(float aStart, float aEnd) {
  const float difference = aEnd - aStart;
  double value = std::nearbyint(difference);
  if (value < 0) value += 360;
  return value;
}

TDimensionAngular_::TDimensionAngular_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                       std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                       const std::string& Entityhandle)
    : TDimension_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                  Entityhandle) {
  // The type tells an angular dimension from a linear one of the same kind when it is copied.
  FDimensionType = cDimTypeAngular;
}

void TDimensionAngular_::SetAcrDefPoint(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(aValue, Farcdefpt, 1e-10)) return;
  Farcdefpt = aValue;
  GeometryChanged();
}

void TDimensionAngular_::InitArc(const TPoint3D& aP4, const TPoint3D& aArcDefPoint) {
  Fp4 = aP4;
  Farcdefpt = aArcDefPoint;
  FDimOptions |= doDimensionDirty;
}

void TDimensionAngular_::Assign(const TGLQMVSceneObject& Source) {
  TDimension_::Assign(Source);
  if (const auto* src = dynamic_cast<const TDimensionAngular_*>(&Source)) Farcdefpt = src->Farcdefpt;
}

TDimensionAngular_::TArcGeometry TDimensionAngular_::Arc() const {
  TArcGeometry arc;
  if (!geometry::LineLineIntersection(Flinedefpt, Fp4, Fp2, Fp3, arc.Center, false, 1e-10)) arc.Center = {};
  arc.Radius = (Farcdefpt - arc.Center).VectorLength();
  std::vector<float> a{DimAngleInRange(AngleOfXY(Flinedefpt - Fp4)), DimAngleInRange(AngleOfXY(Fp3 - Fp2)),
                       DimAngleInRange(AngleOfXY(Fp4 - Flinedefpt)), DimAngleInRange(AngleOfXY(Fp2 - Fp3))};
  std::sort(a.begin(), a.end());
  const float p = DimAngleInRange(AngleOfXY(Farcdefpt - arc.Center));
  if (a[0] <= p && p <= a[1]) {
    arc.Start = a[0];
    arc.End = a[1];
  } else if (a[1] <= p && p <= a[2]) {
    arc.Start = a[1];
    arc.End = a[2];
  } else if (a[2] <= p && p <= a[3]) {
    arc.Start = a[2];
    arc.End = a[3];
  } else {
    arc.Start = a[3];
    arc.End = a[0];
  }
  return arc;
}

TPoint3D TDimensionAngular_::Center() const {
  return Arc().Center;
}
double TDimensionAngular_::Radius() const {
  return Arc().Radius;
}
float TDimensionAngular_::StartAngle() const {
  return Arc().Start;
}
float TDimensionAngular_::EndAngle() const {
  return Arc().End;
}

double TDimensionAngular_::GetDimensionValue() const {
  const TArcGeometry arc = Arc();
  return DimAngleValue(arc.Start, arc.End);
}

double TDimensionAngular_::GetRoundedDimensionValue(const TCAD_DimStyle&) const {
  return std::round(GetDimensionValue());
}

double TDimensionAngular_::GetDimesionSpacing() const {
  return GetDimensionValue() * Radius() * cDegToRad;
}

TPoint3D TDimensionAngular_::GetExtensionDirection() const {
  const TArcGeometry arc = Arc();
  double end = arc.End;
  if (end < arc.Start) end += 360;
  return UnitAt((arc.Start + end) / 2);
}

TPoint3D TDimensionAngular_::GetDimensionDirection() const {
  const TArcGeometry arc = Arc();
  const TPoint3D ps = arc.Center.NewPointPolar(arc.Radius, arc.Start);
  const TPoint3D pe = arc.Center.NewPointPolar(arc.Radius, arc.End);
  return (ps - pe).Normalize();
}

TPoint3D TDimensionAngular_::TextDirectionAt(const TPoint3D& aTextMid) const {
  const TPoint3D r = (aTextMid - Center()).Cross(FExtrusion);
  return r.x < 0 ? r.Negate() : r;
}

TPoint3D TDimensionAngular_::GetTextDirection(const TCAD_DimStyle&) const {
  return TextDirectionAt(Ftextmidpt);
}

double TDimensionAngular_::GetTextOffsetY(const TCAD_DimStyle& Style, bool& aBreak) const {
  const double s = Style.DIMSCALE(), g = std::fabs(Style.DIMGAP()), t = Style.DIMTXT();
  const int tad = EffectiveDimTad(Style.DIMTAD());
  if (Style.DIMJUST() == 3 || Style.DIMJUST() == 4) {
    if (FTextAngle != 0.0) {
      aBreak = true;
      return 0.0;
    }
    if (foundation::SamePoint3D(GetDimensionDirection(), cXAxis, 1e-10))
      return tad == 0 ? (4 * g + t) * s : (g + t) * s;
    return -(g + t) * s;
  }
  double Y = (tad == 1 || tad == 2) ? (2 * g + t / 2) * s : 0.0;
  if (FTextAngle != 0.0) {
    Y = 0.0;
    aBreak = true;
  }
  return Y;
}

TPoint3D TDimensionAngular_::GetTextPosition(const TDimTextOffset& aOffset) const {
  const TArcGeometry arc = Arc();
  const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
  const double across = d.x < 0 ? arc.Radius - aOffset.Y : arc.Radius + aOffset.Y;
  return arc.Center + e * across + d * aOffset.X;
}

TDimLayout TDimensionAngular_::Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const {
  TDimLayout L;
  L.TextLength = aText.Width;
  L.ArrowSpace = GetArrowSpace(Style);
  L.Fit = CalcTextArrowFit(Style, GetDimesionSpacing(), L.BreakFlag, L.TextLength, L.ArrowSpace.Length);
  L.Offset.X = 0.0;
  L.Offset.Y = GetTextOffsetY(Style, L.BreakFlag);
  L.TextPosition = GetTextPosition(L.Offset);
  L.TextDirection = TextDirectionAt(L.TextPosition.FromOcsToWcs(FExtrusion));
  L.Frame = BuildTextFrame(Style, L.TextLength, L.TextDirection);
  for (TPoint3D& p : L.Frame) p = p + L.TextPosition;
  AddPoint(L, Center(), Style.DIMCLRE());
  AddArrowHeads(L, Style, L.Fit.ArrowsOutside);
  AddDimensionArcs(L, Style);
  AddTextFrame(L, Style);
  return L;
}

void TDimensionAngular_::AddArrowHeads(TDimLayout& L, const TCAD_DimStyle& Style, bool aOutside) const {
  const TArcGeometry arc = Arc();
  const double a = Style.DIMASZ() * Style.DIMSCALE();
  const TPoint3D ps = arc.Center.NewPointPolar(arc.Radius, arc.Start);
  const TPoint3D pe = arc.Center.NewPointPolar(arc.Radius, arc.End);
  const TPoint3D t1 = UnitAt(arc.Start + 90.0) * a, t2 = UnitAt(arc.End - 90.0) * a;
  const TPoint3D q1 = UnitAt(arc.Start) * (a / 6), q2 = UnitAt(arc.End) * (a / 6);
  if (Style.DIMSD1() != 1) {
    const TPoint3D b = aOutside ? ps - t1 : ps + t1;
    AddSolid(L, ps, ps, b + q1, b - q1, Style.DIMCLRD());
  }
  if (Style.DIMSD2() != 1) {
    const TPoint3D b = aOutside ? pe - t2 : pe + t2;
    AddSolid(L, pe, pe, b + q2, b - q2, Style.DIMCLRD());
  }
}

// Where the text frame lies over the arc, the arc is interrupted. The crossings are ordered along
// the arc from its start, so an arc over ±180° is cut where the frame lies too.
void TDimensionAngular_::AddDimensionArcs(TDimLayout& L, const TCAD_DimStyle& Style) const {
  const TArcGeometry arc = Arc();
  std::vector<double> crossings;
  if (L.Frame.size() == 4) {
    for (std::size_t i = 0; i < 4; ++i) {
      const TPoint3D& p = L.Frame[i];
      const TPoint3D& q = L.Frame[(i + 1) % 4];
      foundation::TPoint3DList hits;
      if (geometry::LineArcIntersection(p, q - p, arc.Center, FExtrusion, arc.Radius, arc.Start * cDegToRad,
                                        arc.End * cDegToRad, hits, true) &&
          hits.Count() > 0)
        crossings.push_back(DimAngleInRange(AngleOfXY(hits.GetItem(0) - arc.Center)));
    }
  }
  auto fromStart = [&](double aAngle) {
    double d = aAngle - arc.Start;
    while (d < 0) d += 360;
    return d;
  };
  std::sort(crossings.begin(), crossings.end(),
            [&](double x, double y) { return fromStart(x) < fromStart(y); });
  std::vector<double> angles{arc.Start};
  angles.insert(angles.end(), crossings.begin(), crossings.end());
  angles.push_back(arc.End);
  auto addArc = [&](double aFrom, double aTo) {
    TDimPiece piece;
    piece.Kind = TDimPiece::dpArc;
    piece.P[0] = arc.Center;
    piece.Radius = arc.Radius;
    piece.StartAngle = aFrom * cDegToRad;
    piece.EndAngle = aTo * cDegToRad;
    piece.Color = Style.DIMCLRD();
    L.Pieces.push_back(piece);
  };
  addArc(angles[0], angles[1]);
  if (angles.size() == 4) addArc(angles[2], angles[3]);
  if (L.Fit.ArrowsOutside && arc.Radius > 0) {
    const double w = L.ArrowSpace.Length / arc.Radius / cDegToRad;
    addArc(angles.front() - w, angles.front());
    addArc(angles.back(), angles.back() + w);
  }
}

void TDimensionAngular_::DefinitionPointExtents(TPoint3D& aMax, TPoint3D& aMin) const {
  TDimension_::DefinitionPointExtents(aMax, aMin);
  for (const TPoint3D& p : {Fp4, Farcdefpt}) {
    aMax = {std::max(aMax.x, p.x), std::max(aMax.y, p.y), std::max(aMax.z, p.z)};
    aMin = {std::min(aMin.x, p.x), std::min(aMin.y, p.y), std::min(aMin.z, p.z)};
  }
}

void TDimensionAngular_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI,
                                       TFangResult& Fangresult) {
  const int H = FCI.Fangrectwidth / 2;
  TPoint r1{P_.X - H, P_.Y + H}, r2{P_.X + H, P_.Y - H};
  auto& context = const_cast<TFangContextInfo&>(FCI);
  if (!IsTouchRect3D(context, r1, r2)) return;
  if (FCI.ExcludeEntity != static_cast<const ICADTreeEntity*>(this)) Fangresult.EntityList.push_back(this);
  if ((DocumentOSMode() & osmInsertion) == 0 || !FCI.map_fn) return;
  const Matrix combined = *foundation::CombineMatrices(&GetOCS_WCS(), FCI.OCS);
  const Matrix& world = InBlockList() ? combined : GetOCS_WCS();
  if (Check_closest_vertex(FCI.map_fn(Ftextmidpt, &combined), P_, Fangresult, osmInsertion,
                           foundation::TransformPointUnscaled(Ftextmidpt, world)))
    Fangresult.Entity = this;
}

bool TDimensionAngular_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!TDimension_::SaveToXML(aParentNode, aName)) return false;
  XMLWritePoint3D(Farcdefpt, EntityXMLNode(), "Farcdefpt");
  return true;
}

bool TDimensionAngular_::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!TDimension_::LoadFromXML(aEntityNode)) return false;
  std::string name;
  for (pugi::xml_node child : aEntityNode.children())
    if (XMLGetName(child, name) && name == "Farcdefpt") XMLReadPoint3D(child, Farcdefpt);
  return true;
}

}  // namespace cad
