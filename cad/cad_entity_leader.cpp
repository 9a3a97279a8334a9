/*
 * Keeps, draws, measures, picks and moves a leader, a path that runs from its arrowhead tip at
 * LeaderPoints[0] to the last leader point, with an optional hook line there. BuildList draws a
 * straight path from the points that GetLeaderPathPoint has set back for arrowhead and hook line,
 * and a curved one from cached spline samples. Those samples come from RebuildSpline, which needs
 * knots before control points; NotifyChange marks them dirty, so code that writes a field directly
 * must call it afterwards. Sizes, gap and arrow block come from the dimension style, looked up on
 * every use.
 */
#include "cad/cad_entity_leader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "cad/cad_blocks.h"
#include "cad/cad_dimstyles.h"
#include "cad/cad_document.h"
#include "cad/cad_entity_draw.h"
#include "cad/cad_entity_list.h"
#include "foundation/cad_utilities.h"
#include "foundation/matrix.h"
#include "foundation/point_list.h"
#include "geometry/cad_entity_utils.h"
#include "geometry/cad_nurbs.h"
#include "geometry/double_matrix.h"

namespace cad {

using foundation::Matrix;
using foundation::TMatrixUtils;
using foundation::TPoint;
using foundation::TPoint3D;
using foundation::TPointList;
using geometry::TCADEntityUtils;

namespace {

constexpr double cPi = 3.14159265358979323846;

// Passes on only the fields common to all entities; points, path type, flags and style handle keep
// their initial values until they are set separately.
std::unique_ptr<TCAD_Entity> MakeLeader(TCAD_EntityList& aList, std::uint8_t aKind,
                                        const TEntityBuildArgs& a) {
  return std::make_unique<TLeader_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.ColIndex,
                                    a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
}

const TEntityKindRegistrar cLeaderKind(ek::Leader, MakeLeader);

// Arrow blocks whose arrowhead covers the tip: the line starts behind them.
constexpr std::array<const char*, 13> cArrowBlocksBehindTip = {
    "_ClosedBlank", "_Open",     "_Closed",     "_Origin",      "_Origin2",  "_Open90",   "_Open30",
    "_Dot",         "_DotBlank", "_DatumBlank", "_DatumFilled", "_BoxBlank", "_BoxFilled"};

// The comparison is exact and case-sensitive, so "_Dot" matches and "_DOT" does not.
bool StartsBehindTip(const std::string& aBlockName) {
  return std::any_of(cArrowBlocksBehindTip.begin(), cArrowBlocksBehindTip.end(),
                     [&](const char* name) { return aBlockName == name; });
}

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

// Compares coordinates and not just direction: an axis of (0, 0, 2) does not count as the Z axis.
bool IsZAxis(const TPoint3D& aAxis) {
  return foundation::SamePoint3D(aAxis, foundation::AxisZ3D, 1e-10);
}

// Division that counts a vanishing denominator as no contribution.
double Ratio(double aNumerator, double aDenominator) {
  // Only an exact zero is caught. Coinciding fit points give chords of length 0, and 0 / 0 would
  // otherwise put a non-number into the equations of the spline.
  return aDenominator == 0 ? 0.0 : aNumerator / aDenominator;
}

}  // namespace

TLeader_::TLeader_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle) {}

// ---- properties ----

void TLeader_::SetXDir(const TPoint3D& aValue) {
  // A value within 1e-10 of the present one is dropped, so it neither notifies nor discards the
  // cached spline.
  if (foundation::SamePoint3D(FXdir, aValue, 1e-10)) return;
  FXdir = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLeader_::SetOffsetToBlockInsp(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(FOffsetToBlockInsPt, aValue, 1e-10)) return;
  FOffsetToBlockInsPt = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Only marks the samples as stale; the costly rebuild waits until SplinePoints is next asked for,
// so several changes in a row cost one rebuild.
void TLeader_::NotifyChange(void* aSender) {
  TCAD_Entity::NotifyChange(aSender);
  FSplineOptions |= soPointsDirty;
}

void TLeader_::Assign(const TGLQMVSceneObject& Source) {
  TCAD_Entity::Assign(Source);
  const auto* source = dynamic_cast<const TLeader_*>(&Source);
  // A source of another entity kind gives only its common fields, and assigning a leader to itself
  // stops here too.
  if (source == nullptr || source == this) return;
  // The fields are written directly instead of through the setters, so that the single
  // NotifyChange at the end covers them all.
  FPathType = source->FPathType;
  FArrowheadon = source->FArrowheadon;
  FHooklineonxdir = source->FHooklineonxdir;
  Fhashookline = source->Fhashookline;
  Fannotype = source->Fannotype;
  FColorForByBlock = source->FColorForByBlock;
  FXdir = source->FXdir;
  FOffsetToBlockInsPt = source->FOffsetToBlockInsPt;
  FDimstyleObjHandle = source->FDimstyleObjHandle;
  LeaderPoints = source->LeaderPoints;
  FAnnowidth = source->FAnnowidth;
  FAnnoheight = source->FAnnoheight;
  FAnnotationhandle = source->FAnnotationhandle;
  // Needed because the cached samples are not copied: they still describe the old points until
  // this marks them dirty.
  NotifyChange(this);
}

// ---- style values ----

const TCAD_DimStyle* TLeader_::OwnStyle() const {
  // The style is found by handle each time and not kept, so a changed handle or style takes effect
  // at the next call. Callers must expect nullptr.
  TCAD_Document* document = CADDocument();
  return document != nullptr ? document->DimStyles().GetDimStyle_ByHandle(FDimstyleObjHandle) : nullptr;
}

const TCAD_DimStyle& TLeader_::DefaultStyle() const {
  // Stands in when the leader has no document. Being static, it outlives the call, so the returned
  // reference stays valid.
  static const TCAD_DimStyle cBuiltIn("Standard", nullptr);
  TCAD_Document* document = CADDocument();
  return document != nullptr ? document->Globals().Dimstyle() : cBuiltIn;
}

double TLeader_::ArrowSize() const {
  const TCAD_DimStyle* own = OwnStyle();
  // The style counts only when the product is positive: DIMASZ 2.5 with DIMSCALE 2 gives 5, while
  // a DIMSCALE of 0 sends both factors back to the default style.
  if (own != nullptr && own->DIMASZ() * own->DIMSCALE() > 0) return own->DIMASZ() * own->DIMSCALE();
  return DefaultStyle().DIMASZ() * DefaultStyle().DIMSCALE();
}

// DIMASZ without DIMSCALE, unlike ArrowSize. GetLeaderPathPoint sets the ends of the path back by
// this length.
double TLeader_::ArrowLength() const {
  const TCAD_DimStyle* own = OwnStyle();
  if (own != nullptr && own->DIMASZ() > 0) return own->DIMASZ();
  return DefaultStyle().DIMASZ();
}

double TLeader_::Gap() const {
  const TCAD_DimStyle* own = OwnStyle();
  const TCAD_DimStyle& style = own != nullptr ? *own : DefaultStyle();
  // DIMGAP may be negative, and only its size matters as a distance: -0.5 at scale 2 gives a gap
  // of 1.
  return std::fabs(style.DIMGAP()) * style.DIMSCALE();
}

TPoint3D TLeader_::HookDirection() const {
  // Any flag value other than 1 reverses the direction. FXdir is not normalised here, so distances
  // scaled along the result are true only when FXdir has length 1.
  return FHooklineonxdir == 1 ? FXdir : FXdir.Scale(-1);
}

TCAD_Block* TLeader_::ArrowBlock() const {
  const TCAD_DimStyle* own = OwnStyle();
  TCAD_Document* document = CADDocument();
  // The handle "00" stands for no block chosen.
  if (own == nullptr || own->DIMLDRBLK() == "00" || document == nullptr) return nullptr;
  return document->Blockliste().GetBlockByHandle(own->DIMLDRBLK());
}

// ---- path ----

bool TLeader_::LastSegmentNearlyHorizontal() const {
  const std::size_t n = LeaderPoints.size();
  // Without a segment there is no slope, and the answer true keeps callers from making room for a
  // hook line.
  if (n < 2) return true;
  const TPoint3D last =
      LeaderPoints[n - 1].FromWcsToOcs(FExtrusion) - LeaderPoints[n - 2].FromWcsToOcs(FExtrusion);
  double angle = foundation::GetVectorAngle(last);
  // Folds the angle, in degrees, so that both senses of a line are judged alike: 190 becomes 10
  // and 350 becomes 170, both nearly horizontal, while 270 becomes 90 and is not.
  if (std::fabs(angle) > 180) angle = std::fabs(angle) - 180;
  return angle <= 15 || angle >= 165;
}

// Gives the point where the drawn path passes leader point i, which differs from the stored point
// only at the two ends. An index out of range returns false and leaves aPoint untouched.
bool TLeader_::GetLeaderPathPoint(int i, TPoint3D& aPoint) const {
  const int n = static_cast<int>(LeaderPoints.size());
  if (i < 0 || i >= n) return false;
  const TPoint3D& p = LeaderPoints[static_cast<std::size_t>(i)];
  aPoint = p;
  if (i == n - 1 && n >= 2) {
    if (Fhashookline == 1 && FAnnotationhandle != "00" && !LastSegmentNearlyHorizontal()) {
      // A steep last segment stops short of the annotation, leaving room for a horizontal piece.
      // With the last point at (10, 0), FXdir (1, 0), length 2.5 and flag 1, the path ends at
      // (7.5, 0).
      const TPoint3D back = FXdir.Scale(ArrowLength());
      aPoint = FHooklineonxdir == 1 ? p - back : p + back;
    }
    return true;
  }
  if (i > 0 || n < 2 || FArrowheadon != 1) return true;
  const double s = ArrowLength();
  const TPoint3D along = LeaderPoints[1] - p;
  // A first segment shorter than two arrow lengths keeps its tip: at length 2.5, a segment of 4
  // starts at the tip and one of 10 starts 2.5 along it.
  if (along.VectorLength() < 2 * s) return true;
  const TPoint3D behind = p + along.Normalize().Scale(s);
  const TCAD_DimStyle* own = OwnStyle();
  if (own != nullptr && own->DIMLDRBLK() != "00") {
    // A style that names a block the document lacks draws no arrowhead: the line reaches the tip.
    const TCAD_Block* block = ArrowBlock();
    if (block != nullptr && StartsBehindTip(block->BlockName())) aPoint = behind;
    return true;
  }
  // With the default arrowhead only the curved path starts behind the tip; a straight one runs on
  // beneath the filled triangle.
  if (FPathType == 1) aPoint = behind;
  return true;
}

// ---- spline ----

void TLeader_::BuildLeaderKnots(const TPointList& aFit) {
  const std::size_t n = LeaderPoints.size();
  const std::size_t L = n - 1;
  FKnotValue.assign(4, 0.0);
  double sum = 0;
  for (std::size_t i = 0; i < L; ++i) {
    // The last chord is measured between the leader points themselves.
    sum += i + 1 == L ? (LeaderPoints[n - 1] - LeaderPoints[n - 2]).VectorLength()
                      : (aFit[i + 1] - aFit[i]).VectorLength();
    FKnotValue.push_back(sum);
  }
  for (int k = 0; k < 3; ++k) FKnotValue.push_back(sum);
}

// Finds the L + 3 control points of a cubic curve through the L + 1 fit points. The two at each
// end follow from the end points and tangents, and the L - 1 between them from the condition that
// the curve meets the inner fit points. BuildLeaderKnots must have run for the same points,
// because the chord lengths are read back from FKnotValue.
void TLeader_::BuildLeaderControlPoints(const TPointList& aFit) {
  const int L = static_cast<int>(aFit.size()) - 1;
  // Δi for i = -2 .. L + 1, zero outside 0 .. L - 1.
  const auto delta = [this, L](int i) {
    // Chord i is the step between knots i + 3 and i + 4: with knots 0 0 0 0 3 7 7 7 7, delta(0) is
    // 3 and delta(1) is 4.
    return i < 0 || i >= L
               ? 0.0
               : FKnotValue[static_cast<std::size_t>(i + 4)] - FKnotValue[static_cast<std::size_t>(i + 3)];
  };
  std::vector<TPoint3D> d(static_cast<std::size_t>(L + 3));
  const TPoint3D& q0 = aFit.front();
  const TPoint3D& qL = aFit.back();
  const TPoint3D startTangent = (LeaderPoints[1] - q0).NormalizeOrOrigin();
  // With a hook line the curve ends in the hook's direction, so that it runs into that line
  // without a kink.
  const TPoint3D endTangent =
      Fhashookline == 1
          ? HookDirection()
          : (LeaderPoints[static_cast<std::size_t>(L)] - LeaderPoints[static_cast<std::size_t>(L - 1)])
                .NormalizeOrOrigin();
  d[0] = q0;
  // The end tangent of a clamped cubic fixes its neighbouring control point a third of the chord
  // away: a chord of 3 puts d[1] 1 unit from q0.
  d[1] = q0 + startTangent.Scale(delta(0) / 3);
  d[static_cast<std::size_t>(L + 2)] = qL;
  d[static_cast<std::size_t>(L + 1)] = qL - endTangent.Scale(delta(L - 1) / 3);
  // Weights of three successive control points at fit point i, multiplied by delta(i - 1) +
  // delta(i), which is also their sum. For inner points with equal chords of 1 they are 1/3, 4/3
  // and 1/3, together 2.
  const auto alpha = [&](int i) {
    return Ratio(delta(i) * delta(i), delta(i - 2) + delta(i - 1) + delta(i));
  };
  const auto beta = [&](int i) {
    return Ratio(delta(i) * (delta(i - 2) + delta(i - 1)), delta(i - 2) + delta(i - 1) + delta(i)) +
           Ratio(delta(i - 1) * (delta(i) + delta(i + 1)), delta(i - 1) + delta(i) + delta(i + 1));
  };
  const auto gamma = [&](int i) {
    return Ratio(delta(i - 1) * delta(i - 1), delta(i - 1) + delta(i) + delta(i + 1));
  };
  // A single unknown is solved directly. With two chords of 1, alpha and gamma are 1/2 and beta is
  // 1, so d[2] is twice the middle fit point less half of d[1] and half of d[3]. With L = 1
  // nothing is unknown and both branches are skipped.
  if (L == 2) {
    const double b = beta(1);
    // Vanishing chords leave no curve to fit: the middle control point sits on the middle fit point.
    if (std::fabs(delta(0) + delta(1)) <= 1e-10 || std::fabs(b) <= 1e-10) {
      d[2] = aFit[1];
    } else {
      d[2] = (aFit[1].Scale(delta(0) + delta(1)) - d[1].Scale(alpha(1)) - d[3].Scale(gamma(1))).Scale(1 / b);
    }
  } else if (L > 2) {
    const int m = L - 1;
    // The three coordinates are independent, so each has its own solve with the same weights.
    // Matrix indices start at 1 and name the column before the row.
    for (int axis = 0; axis < 3; ++axis) {
      const auto c = [axis](const TPoint3D& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
      geometry::TMatrix a(m, m), rhs(1, m), x(1, m);
      for (int i = 1; i <= m; ++i) {
        // Equation i: alpha d_i + beta d_(i+1) + gamma d_(i+2); unknowns d_2 .. d_L in columns 1 .. m.
        double r = (delta(i - 1) + delta(i)) * c(aFit[static_cast<std::size_t>(i)]);
        // d[1] and d[L + 1] are already known, so their terms move to the right-hand side in the
        // first and last equations.
        if (i == 1)
          r -= alpha(i) * c(d[1]);
        else
          a.setvalues(i - 1, i, alpha(i));
        a.setvalues(i, i, beta(i));
        if (i == m)
          r -= gamma(i) * c(d[static_cast<std::size_t>(L + 1)]);
        else
          a.setvalues(i + 1, i, gamma(i));
        rhs.setvalues(1, i, r);
      }
      a.DreieckSolve_WithPivot(rhs, x);
      for (int i = 1; i <= m; ++i) {
        const double v = x.getvalues(1, i);
        // A singular system (repeated points) keeps the fit point instead of a non-number.
        const double value = std::isfinite(v) ? v : c(aFit[static_cast<std::size_t>(i)]);
        TPoint3D& target = d[static_cast<std::size_t>(i + 1)];
        (axis == 0 ? target.x : axis == 1 ? target.y : target.z) = value;
      }
    }
  }
  FControlPoints.clear();
  for (const TPoint3D& p : d) FControlPoints.push_back({p.x, p.y, p.z, 0.0});
}

void TLeader_::RebuildSpline() {
  const std::size_t n = LeaderPoints.size();
  // The dirty flag stays set here, so a later call tries again once there are enough points.
  if (n < 2) return;
  TPointList fit;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    TPoint3D p;
    GetLeaderPathPoint(static_cast<int>(i), p);
    fit.push_back(p);
  }
  // Taken from the leader points directly: the curve runs to the true last point, without the
  // set-back that GetLeaderPathPoint applies for a hook line.
  fit.push_back(LeaderPoints.back());
  BuildLeaderKnots(fit);
  BuildLeaderControlPoints(fit);
  FSplinePoints.clear();
  if (FControlPoints.size() > 2) {
    foundation::TPoint3DList list;
    geometry::CalcNurbsPoints(fit, FControlPoints, FKnotValue, 3, 0.001, list);
    FSplinePoints = list.ToPointList();
  }
  // Cleared last, once the samples match the points.
  FSplineOptions &= static_cast<TSplineOptions>(~soPointsDirty);
}

const TPointList& TLeader_::SplinePoints() {
  // Only a curved path is rebuilt; for a straight one the list may hold samples of an earlier
  // state, so ask for it only when FPathType is 1.
  if (FPathType == 1 && (FSplineOptions & soPointsDirty) != 0) RebuildSpline();
  return FSplinePoints;
}

// ---- drawing ----

void TLeader_::DrawDefaultArrowhead(IGLRenderer& gl, const TPoint3D& aDir, const TPoint3D& aBase, double A) {
  // Half the base, across the arrow and in the plane normal to the extrusion. The base is a third
  // of the length: A = 3 gives a base 1 wide.
  const TPoint3D p = aDir.Cross(FExtrusion).NormalizeOrOrigin().Scale(A / 6);
  gl.PushAttrib(TGLAttrib::Enable);
  // The winding changes with the side from which the arrowhead is seen, so culling would hide it
  // from one of them.
  gl.Disable(TGLCapability::CullFace);
  gl.PolygonMode(TGLFace::FrontAndBack, TGLPolygonMode::Fill);
  gl.Begin(TGLPrimitive::Polygon);
  Vertex(gl, LeaderPoints[0]);
  Vertex(gl, aBase - p);
  Vertex(gl, aBase + p);
  gl.End();
  // Set back by hand, because the Enable attribute group saves the culling switch but not the
  // polygon mode.
  gl.PolygonMode(TGLFace::FrontAndBack, GetPolygonMode());
  gl.PopAttrib();
}

void TLeader_::RenderLeaderArrowBlock(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates,
                                      double A) {
  TCAD_Block* block = ArrowBlock();
  TPoint3D first;
  if (block == nullptr || !GetLeaderPathPoint(1, first)) return;
  const TPoint3D& p0 = LeaderPoints[0];
  // Angle in degrees from the second path point towards the tip, measured in the object coordinate
  // system, so that the block's X axis points at the tip.
  const double angle =
      foundation::GetVectorAngle(p0.FromWcsToOcs(FExtrusion) - first.FromWcsToOcs(FExtrusion));
  Matrix ocs = foundation::IdentityMatrix;
  if (!IsZAxis(FExtrusion)) {
    const TPoint3D x = foundation::AxisZ3D.Cross(FExtrusion).Normalize();
    const TPoint3D y = FExtrusion.Cross(x).Normalize();
    ocs = foundation::TMatrixUtilsLegacy::CreateTransformation(x, y, FExtrusion.Normalize());
  }
  // Applied from left to right: the turn comes first because its angle belongs to the object
  // system, and the move comes last so that p0 is not scaled. A block 1 unit long comes out A
  // long.
  const Matrix m = TMatrixUtils::RotateMatrix(angle * cPi / 180, foundation::AxisZ3D)
                       .MatrixMultiply(ocs)
                       .MatrixMultiply(TMatrixUtils::ScaleMatrix(A))
                       .MatrixMultiply(TMatrixUtils::TranslateMatrix(p0));
  TCAD_EntityList& blockEntities = block->EntityList();
  // The entity list belongs to the block and is shared by whatever else draws it, so colour and
  // draw style are set afresh before each drawing.
  blockEntities.BeginWrite();
  std::int32_t colour = FColIndex;
  // 256 means by layer; 7 is used when the layer cannot be found.
  if (FColIndex == 256) {
    TCAD_Document* document = CADDocument();
    const TCAD_Layer* layer = document != nullptr ? document->Layers().GetLayer_ByID(FLayerID) : nullptr;
    colour = layer != nullptr ? layer->ColIndex() : 7;
  }
  blockEntities.SetBlockColInx(colour);
  if (FParentEntityList != nullptr) blockEntities.SetDrawStyle(FParentEntityList->DrawStyle());
  blockEntities.EndWrite();
  TParentDrawStates states = aParentDrawStates;
  // A selected parent keeps its mark; otherwise the leader's own selection is handed down to the
  // block's entities.
  if (!states.ParentChoosed) states.ParentChoosed = Choosed();
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(m);
  block->Render(rci, states);
  gl.PopMatrix();
}

void TLeader_::BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  const std::size_t n = LeaderPoints.size();
  if (n < 2 || rci.Renderer == nullptr) return;
  IGLRenderer& gl = *rci.Renderer;
  const double A = ArrowSize(), G = Gap();
  const TPoint3D h = HookDirection();
  const TPoint3D& p0 = LeaderPoints[0];
  const TPoint3D& p1 = LeaderPoints[1];
  const TCAD_DimStyle* own = OwnStyle();
  const bool styleBlock = own != nullptr && own->DIMLDRBLK() != "00";
  // Only noted while the leader's matrix is on the stack, and acted on after PopMatrix.
  bool drawBlock = false;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  if (FPathType == 1) {
    const TPointList& spline = SplinePoints();
    gl.Begin(TGLPrimitive::LineStrip);
    for (const TPoint3D& p : spline) Vertex(gl, p);
    if (Fhashookline == 1) Vertex(gl, LeaderPoints[n - 1] + h.Scale(FAnnowidth + G));
    gl.End();
    // The curved path needs a first segment longer than two arrow sizes, the straight path below
    // only one. A shorter one gets no arrowhead.
    if (2 * A < (p1 - p0).VectorLength() && FArrowheadon == 1) {
      // A named block replaces the default arrowhead even if the document lacks it;
      // RenderLeaderArrowBlock then draws nothing.
      if (styleBlock)
        drawBlock = true;
      else if (!spline.empty())
        DrawDefaultArrowhead(gl, (p0 - p1).Normalize(), spline.front(), A);
    }
  } else {
    TPoint3D first, last;
    GetLeaderPathPoint(0, first);
    GetLeaderPathPoint(static_cast<int>(n - 1), last);
    gl.Begin(TGLPrimitive::LineStrip);
    Vertex(gl, first);
    for (std::size_t i = 1; i + 1 < n; ++i) Vertex(gl, LeaderPoints[i]);
    if (Fhashookline == 1) {
      Vertex(gl, last);
      // A steep last segment adds the arrow size to the hook line: width 10, gap 1 and A 2.5 reach
      // 13.5 instead of 11.
      const double reach = FAnnowidth + G + (LastSegmentNearlyHorizontal() ? 0.0 : A);
      Vertex(gl, last + h.Scale(reach));
    } else {
      Vertex(gl, LeaderPoints[n - 1]);
    }
    gl.End();
    TPoint3D second;
    GetLeaderPathPoint(1, second);
    if ((second - p0).VectorLength() > A && FArrowheadon == 1) {
      if (styleBlock) {
        drawBlock = true;
      } else {
        // With a hook line the second path point may be set back, so the arrowhead is aimed along
        // the line as drawn and not along the stored points.
        const TPoint3D dir = (Fhashookline == 1 ? p0 - second : p0 - p1).NormalizeOrOrigin();
        DrawDefaultArrowhead(gl, dir, p0 - dir.Scale(A), A);
      }
    }
  }
  gl.PopMatrix();
  // The block stands in world coordinates of its own transformation, not in the leader's frame.
  if (drawBlock) RenderLeaderArrowBlock(rci, aParentDrawStates, A);
}

// ---- extents, picks, snaps and moves ----

void TLeader_::RebuildExtents() {
  // An empty leader leaves the extents marked dirty. Otherwise only the leader points widen them;
  // hook line, arrowhead and curve samples are not measured.
  if (LeaderPoints.empty()) return;
  const Matrix& m = GetOCS_WCS();
  for (const TPoint3D& p : LeaderPoints) WidenExtents(foundation::TransformPoint(p, m));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool TLeader_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  return ScreenPointsInRect(FangContext, s, LeaderPoints, NormalisedRect(RectP1, RectP2));
}

bool TLeader_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  // Tests the straight segments between leader points, for a curved path too; a single point has
  // no segment and is not touched.
  if (LeaderPoints.size() < 2) return false;
  const Matrix s = EntityScreenMatrix(*this, FangContext);
  for (std::size_t i = 0; i + 1 < LeaderPoints.size(); ++i)
    if (TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(LeaderPoints[i], &s),
                                          FangContext.map_fn(LeaderPoints[i + 1], &s), RectP1, RectP2))
      return true;
  return false;
}

void TLeader_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (LeaderPoints.size() < 2 || !TouchesSnapSquare(*this, P_, FCI)) return;
  AddTouchedEntity(*this, FCI, Fangresult);
  // The leader is reported as touched even when endpoint snapping is off; only the snap points
  // depend on the mode. Inner leader points are offered as endpoints as well.
  if ((DocumentOSMode() & osmEndpoint) != osmEndpoint) return;
  const Matrix w = EntityWorldMatrix(*this, FCI);
  const Matrix s = EntityScreenMatrix(*this, FCI);
  for (const TPoint3D& p : LeaderPoints)
    OfferSnapPoint(*this, FCI, s, P_, Fangresult, osmEndpoint, p, foundation::TransformPointUnscaled(p, w));
}

void TLeader_::Move_(TPoint3D& Relativ_dPoint) {
  const bool flat = IsZAxis(FExtrusion);
  for (TPoint3D& p : LeaderPoints)
    p = flat ? p + Relativ_dPoint : (p.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  // The cached samples are absolute positions, so they go stale even though a move leaves the
  // shape unchanged.
  NotifyChange(this);
}

}  // namespace cad
