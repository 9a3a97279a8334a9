#include "cad/cad_entity_arrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/cad_entity_list.h"
#include "foundation/cad_utilities.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TMatrixUtils;
using foundation::TPoint;
using foundation::TPoint3D;
using geometry::TCADEntityUtils;

namespace {

constexpr double cMoveTolerance = 1e-10;

double DegToRad(double aDeg) {
  return aDeg * std::numbers::pi / 180.0;
}

// The entity's matrix followed by the request's (copied: the combination buffer is shared).
Matrix CombinedWith(const Matrix& aOwn, const Matrix* aContext) {
  return *foundation::CombineMatrices(&aOwn, aContext);
}

// The snap square of ClosestVertex: half the pick-box edge (integer halving) about the mouse point.
bool TouchesPickSquare(TCAD_Entity& aEntity, const TPoint& P_, const TFangContextInfo& FCI) {
  const int half = FCI.Fangrectwidth / 2;
  TPoint r1{P_.X - half, P_.Y + half}, r2{P_.X + half, P_.Y - half};
  TFangContextInfo context = FCI;
  return aEntity.IsTouchRect3D(context, r1, r2);
}

void ReportPicked(TCAD_Entity& aEntity, const TPoint& P_, const TFangContextInfo& FCI,
                  TFangResult& Fangresult) {
  if (!TouchesPickSquare(aEntity, P_, FCI)) return;
  if (FCI.ExcludeEntity == static_cast<const ICADTreeEntity*>(&aEntity)) return;
  Fangresult.EntityList.push_back(&aEntity);
}

// The world displacement added to an OCS point of the extrusion.
TPoint3D MovedInOcs(const TPoint3D& aOcsPoint, const TPoint3D& aExtrusion, const TPoint3D& aWorldVector) {
  return (aOcsPoint.FromOcsToWcs(aExtrusion) + aWorldVector).FromWcsToOcs(aExtrusion);
}

// The matrix as OpenGL's single-precision matrix call would take it.
Matrix SinglePrecision(const Matrix& aMatrix) {
  Matrix m = aMatrix;
  for (double& v : m.val) v = static_cast<float>(v);
  return m;
}

void Vertex(IGLRenderer& gl, const TPoint3D& p) {
  gl.Vertex(p.x, p.y, p.z);
}

}  // namespace

std::unique_ptr<TCAD_Entity> MakeArrowEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                             const TEntityBuildArgs& a) {
  return std::make_unique<TArrow_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Segments,
                                   a.LengthSchaft, a.RadiusSchaft, a.RadiusSpitze, a.LengthSpitze, a.P1,
                                   a.ColIndex, a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
}

std::unique_ptr<TCAD_Entity> MakeRoundArrowEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                                  const TEntityBuildArgs& a) {
  return std::make_unique<TRoundArrow_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.Segments,
                                        a.Angle, a.EndAngle, a.Radius, a.RadiusSchaft, a.RadiusSpitze,
                                        a.LengthSpitze, a.P1, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                        aKind, a.Entityhandle);
}

// --- TArrow_ --------------------------------------------------------------------------------------

TArrow_::TArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, int aSegments,
                 double aLengthSchaft, double aRadiusSchaft, double aRadiusSpitze, double aLengthSpitze,
                 const TPoint3D& P1_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, 1.0, 0.0, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
                     EntityKind_, Entityhandle),
      FLengthSchaft(aLengthSchaft),
      FLengthSpitze(aLengthSpitze),
      FRadiusSchaft(aRadiusSchaft),
      FRadiusSpitze(aRadiusSpitze),
      FSegments(aSegments),
      FArrowStacks(aSegments),
      FLoops(aSegments) {}

void TArrow_::SetDouble(double& aField, double aValue) {
  if (aValue == aField) return;
  aField = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TArrow_::SetInt(int& aField, int aValue) {
  if (aValue == aField) return;
  aField = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TArrow_::SetLengthSchaft(double aValue) {
  SetDouble(FLengthSchaft, aValue);
}
void TArrow_::SetLengthSpitze(double aValue) {
  SetDouble(FLengthSpitze, aValue);
}
void TArrow_::SetRadiusSchaft(double aValue) {
  SetDouble(FRadiusSchaft, aValue);
}
void TArrow_::SetRadiusSpitze(double aValue) {
  SetDouble(FRadiusSpitze, aValue);
}
void TArrow_::SetSegments(int aValue) {
  SetInt(FSegments, aValue);
}
void TArrow_::SetStacks(int aValue) {
  SetInt(FArrowStacks, aValue);
}
void TArrow_::SetLoops(int aValue) {
  SetInt(FLoops, aValue);
}

void TArrow_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* arrow = dynamic_cast<const TArrow_*>(&Source)) {
    FLengthSchaft = arrow->FLengthSchaft;
    FLengthSpitze = arrow->FLengthSpitze;
    FRadiusSchaft = arrow->FRadiusSchaft;
    FRadiusSpitze = arrow->FRadiusSpitze;
    FSegments = arrow->FSegments;
    FArrowStacks = arrow->FArrowStacks;
    FLoops = arrow->FLoops;
  }
  TPoint_::Assign(Source);
}

void TArrow_::BuildList(TRenderContextInfo& rci, TParentDrawStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  {
    TGLUQuadricHandle quadric(gl);
    const std::uint32_t q = quadric.Name();
    SetupQuadric(gl, q, WantsTexture());
    gl.PushMatrix();
    gl.MultMatrix(TMatrixUtils::TranslateMatrix({0, 0, FLengthSchaft}));
    gl.Cylinder(q, FRadiusSpitze, 0, FLengthSpitze, FSegments, FArrowStacks);
    ApplyReversedOrientation(gl, q);
    gl.Disk(q, FRadiusSchaft, FRadiusSpitze, FSegments, FLoops);
    gl.PopMatrix();
    gl.PushMatrix();
    ApplyOrientation(gl, q);
    gl.Cylinder(q, FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments, FArrowStacks);
    ApplyReversedOrientation(gl, q);
    gl.Disk(q, 0, FRadiusSchaft, FSegments, FLoops);
    gl.PopMatrix();
  }
  gl.PopMatrix();
}

void TArrow_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  const double r = FRadiusSpitze, h = FLengthSchaft + FLengthSpitze;
  for (const double x : {-r, r})
    for (const double y : {-r, r})
      for (const double z : {0.0, h}) WidenExtents(foundation::TransformPoint({x, y, z}, m));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

Matrix TArrow_::ScreenMatrix(const TFangContextInfo& FangContext) {
  return CombinedWith(GetOCS_WCS(), FangContext.OCS);
}

bool TArrow_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const auto& fn = FangContext.map_fn;
  const Matrix m = ScreenMatrix(FangContext);
  const Matrix tip = TMatrixUtils::TranslateMatrix({0, 0, FLengthSchaft}).MatrixMultiply(m);
  return TCADEntityUtils::IsTouchRect_Cylinder(FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments,
                                               FArrowStacks, RectP1, RectP2, fn, m) ||
         TCADEntityUtils::IsTouchRect_Disk(0, FRadiusSchaft, 0, 360, FSegments, FLoops, RectP1, RectP2, fn,
                                           m) ||
         TCADEntityUtils::IsTouchRect_Cylinder(FRadiusSpitze, 0, FLengthSpitze, FSegments, FArrowStacks,
                                               RectP1, RectP2, fn, tip) ||
         TCADEntityUtils::IsTouchRect_Disk(FRadiusSchaft, FRadiusSpitze, 0, 360, FSegments, FLoops, RectP1,
                                           RectP2, fn, tip);
}

bool TArrow_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& aRectP1, TPoint& aRectP2) {
  if (!FangContext.map_fn) return false;
  // The inside tests hold nothing unless the first corner is the top left one; a window dragged
  // from any corner must hold the arrow all the same.
  const TPoint RectP1{std::min(aRectP1.X, aRectP2.X), std::min(aRectP1.Y, aRectP2.Y)};
  const TPoint RectP2{std::max(aRectP1.X, aRectP2.X), std::max(aRectP1.Y, aRectP2.Y)};
  const auto& fn = FangContext.map_fn;
  const Matrix m = ScreenMatrix(FangContext);
  const Matrix tip = TMatrixUtils::TranslateMatrix({0, 0, FLengthSchaft}).MatrixMultiply(m);
  return TCADEntityUtils::IsInsideRect_Cylinder(FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments,
                                                FArrowStacks, RectP1, RectP2, fn, m) &&
         TCADEntityUtils::IsInsideRect_Disk(0, FRadiusSchaft, 0, 360, FSegments, FLoops, RectP1, RectP2, fn,
                                            m) &&
         TCADEntityUtils::IsInsideRect_Cylinder(FRadiusSpitze, 0, FLengthSpitze, FSegments, FArrowStacks,
                                                RectP1, RectP2, fn, tip) &&
         TCADEntityUtils::IsInsideRect_Disk(FRadiusSchaft, FRadiusSpitze, 0, 360, FSegments, FLoops, RectP1,
                                            RectP2, fn, tip);
}

void TArrow_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  ReportPicked(*this, P_, FCI, Fangresult);
}

void TArrow_::Move_(TPoint3D& Relativ_dPoint) {
  if (foundation::SamePoint3D(FExtrusion, {0, 0, 1}, cMoveTolerance)) {
    TPoint_::Move_(Relativ_dPoint);
    return;
  }
  SetP1(MovedInOcs(Fp1, FExtrusion, Relativ_dPoint));
  NotifyChange(this);
}

// --- TRoundArrow_ ---------------------------------------------------------------------------------

TRoundArrow_::TRoundArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, int aSegments,
                           double aStartAngle, double aEndAngle, double aRadius, double aRadiusSchaft,
                           double aRadiusSpitze, double aLengthSpitze, const TPoint3D& P1_,
                           std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                           TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                           const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, 0.0, 0.0, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle),
      FStartAngle(aStartAngle),
      FLengthSpitze(aLengthSpitze),
      FEndAngle(aEndAngle),
      FRadius(aRadius),
      FRadiusSchaft(aRadiusSchaft),
      FRadiusSpitze(aRadiusSpitze),
      FSegments(aSegments) {
  RebuildNodes();
}

void TRoundArrow_::SetDouble(double& aField, double aValue) {
  if (aValue == aField) return;
  aField = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TRoundArrow_::SetSegments(int aValue) {
  if (aValue == FSegments) return;
  FSegments = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}
void TRoundArrow_::SetSchaftStartAngle(double aValue) {
  SetDouble(FStartAngle, aValue);
}
void TRoundArrow_::SetSchaftEndAngle(double aValue) {
  SetDouble(FEndAngle, aValue);
}
void TRoundArrow_::SetRadius(double aValue) {
  SetDouble(FRadius, aValue);
}
void TRoundArrow_::SetRadiusSchaft(double aValue) {
  SetDouble(FRadiusSchaft, aValue);
}
void TRoundArrow_::SetRadiusSpitze(double aValue) {
  SetDouble(FRadiusSpitze, aValue);
}
void TRoundArrow_::SetLengthSpitze(double aValue) {
  SetDouble(FLengthSpitze, aValue);
}

void TRoundArrow_::NotifyChange(void* aSender) {
  TPoint_::NotifyChange(aSender);
  RebuildNodes();
}

void TRoundArrow_::Assign(const TGLQMVSceneObject& Source) {
  if (const auto* arrow = dynamic_cast<const TRoundArrow_*>(&Source)) {
    FStartAngle = arrow->FStartAngle;
    FLengthSpitze = arrow->FLengthSpitze;
    FEndAngle = arrow->FEndAngle;
    FRadius = arrow->FRadius;
    FRadiusSchaft = arrow->FRadiusSchaft;
    FRadiusSpitze = arrow->FRadiusSpitze;
    FSegments = arrow->FSegments;
    SetP1(arrow->P1());
  }
  TPoint_::Assign(Source);
}

int TRoundArrow_::NodeCount(double aSweepRad, int aSegments) {
  const float n = std::nearbyint(static_cast<float>(aSweepRad / (2 * std::numbers::pi) * aSegments));
  // Not a number, no node, or more nodes than any arc needs: guarded before the conversion.
  if (!(n >= 1.0F)) return 0;
  if (n > static_cast<float>(cMaxNodes)) return cMaxNodes;
  return static_cast<int>(n);
}

void TRoundArrow_::RebuildNodes() {
  FNodes.clear();
  const double a0 = DegToRad(FStartAngle);
  double a1 = DegToRad(FEndAngle);
  if (FEndAngle < FStartAngle) a1 += 2 * std::numbers::pi;
  const double sweep = a1 - a0;
  const int n = NodeCount(sweep, FSegments);
  // One node has no step between nodes: it stands at the start angle, and the arrow is its tip alone.
  const double step = n > 1 ? sweep / (n - 1) : 0.0;
  FNodes.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = a0 + i * step;
    FNodes.push_back({FRadius * std::cos(a), FRadius * std::sin(a), 0});
  }
}

TPoint3D TRoundArrow_::Tangent(double aAngleDeg) {
  const double a = DegToRad(aAngleDeg + 90.0);
  return {std::cos(a), std::sin(a), 0};
}

namespace {

// The rings and fans of one BuildList: the cosine and sine table of the ring angles and the ring
// builder of the tube's frame.
class TRoundArrowTessellation {
 public:
  TRoundArrowTessellation(IGLRenderer& aGL, int aSegments, double aRadiusSchaft)
      : FGL(aGL), FSegments(aSegments), FRadiusSchaft(aRadiusSchaft) {
    FCos.reserve(static_cast<std::size_t>(aSegments) + 1);
    FSin.reserve(static_cast<std::size_t>(aSegments) + 1);
    for (int j = 0; j <= aSegments; ++j) {
      const double a = DegToRad(j * 360.0 / aSegments);
      FCos.push_back(std::cos(a));
      FSin.push_back(std::sin(a));
    }
  }

  // Segments + 1 points about c, perpendicular to d, radius r times the shaft radius.
  void CalcRing(std::vector<TPoint3D>& aRing, const TPoint3D& c, double r, const TPoint3D& d) const {
    TPoint3D vx = TPoint3D{0, 0, 1}.Cross(d), vy;
    if (vx.VectorLength() < 1e-7) {
      if (d.VectorLength() >= 1e-7) {
        vx = TPoint3D{1, 0, 0}.Cross(d).Normalize();
        vy = d.Cross(vx).Normalize();
      } else {
        vx = {1, 0, 0};
        vy = {0, 0, 1};
      }
    } else {
      vx = vx.Normalize();
      vy = d.Cross(vx).Normalize();
    }
    vx = vx * FRadiusSchaft;
    vy = vy * FRadiusSchaft;
    aRing.resize(FCos.size());
    for (std::size_t j = 0; j < FCos.size(); ++j) aRing[j] = c + r * (FCos[j] * vx + FSin[j] * vy);
  }

  void RenderFan(const std::vector<TPoint3D>& aRing, const TPoint3D& aCentre, bool aReversed,
                 const TPoint3D& aNormal) const {
    FGL.Begin(TGLPrimitive::TriangleFan);
    FGL.Normal(aNormal.x, aNormal.y, aNormal.z);
    Vertex(FGL, aCentre);
    if (aReversed)
      for (auto p = aRing.rbegin(); p != aRing.rend(); ++p) Vertex(FGL, *p);
    else
      for (const TPoint3D& p : aRing) Vertex(FGL, p);
    FGL.End();
  }

  // One strip per slice: B[j], B[j + 1], A[j], A[j + 1] with a flat normal; t runs to t + aDT.
  void RenderBand(const std::vector<TPoint3D>& A, const std::vector<TPoint3D>& B, double t,
                  double aDT) const {
    for (int j = 0; j < FSegments; ++j) {
      const std::size_t k = static_cast<std::size_t>(j);
      const TPoint3D n = (B[k + 1] - B[k]).Cross(A[k] - B[k]).Normalize();
      const double s0 = double(j) / FSegments, s1 = double(j + 1) / FSegments;
      FGL.Begin(TGLPrimitive::TriangleStrip);
      FGL.Normal(n.x, n.y, n.z);
      FGL.TexCoord(s0, t);
      Vertex(FGL, B[k]);
      FGL.TexCoord(s1, t);
      Vertex(FGL, B[k + 1]);
      FGL.TexCoord(s0, t + aDT);
      Vertex(FGL, A[k]);
      FGL.TexCoord(s1, t + aDT);
      Vertex(FGL, A[k + 1]);
      FGL.End();
    }
  }

 private:
  IGLRenderer& FGL;
  int FSegments;
  double FRadiusSchaft;
  std::vector<double> FCos, FSin;
};

}  // namespace

void TRoundArrow_::BuildList(TRenderContextInfo& rci, TParentDrawStates) {
  // A ring needs at least one slice; fewer would divide the turn by zero.
  if (FNodes.empty() || FSegments < 1) return;
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(SinglePrecision(GetOCS_WCS()));
  const TRoundArrowTessellation tess(gl, FSegments, FRadiusSchaft);
  const std::size_t n = FNodes.size();
  std::vector<TPoint3D> rings[2];
  const TPoint3D d0 = Tangent(FStartAngle);
  tess.CalcRing(rings[0], FNodes[0], FRadiusSchaft, d0);
  tess.RenderFan(rings[0], FNodes[0], true, d0);
  if (n >= 2) {
    const double arc = (FEndAngle - FStartAngle) / 360.0 * 2 * std::numbers::pi * FRadius;
    const double texRepeat = arc / (2 * std::numbers::pi * FRadiusSchaft);
    const double dt = texRepeat / double(n);
    for (std::size_t i = 1; i < n; ++i) {
      const TPoint3D d = i == n - 1 ? Tangent(FEndAngle) : (FNodes[i + 1] - FNodes[i - 1]).Normalize();
      const std::vector<TPoint3D>& previous = rings[(i - 1) % 2];
      std::vector<TPoint3D>& current = rings[i % 2];
      tess.CalcRing(current, FNodes[i], FRadiusSchaft, d);
      const double t = double(i) / double(n) * texRepeat;
      tess.RenderBand(previous, current, t, dt);
      tess.RenderBand(current, previous, t, dt);
    }
  }
  const TPoint3D& last = FNodes.back();
  const TPoint3D d1 = Tangent(FEndAngle);
  std::vector<TPoint3D> ring;
  tess.CalcRing(ring, last, FRadiusSchaft, d1);
  tess.RenderFan(ring, last, false, d1);
  tess.CalcRing(ring, last, FRadiusSpitze, d1);
  tess.RenderFan(ring, last, false, d1);
  tess.RenderFan(ring, last, true, d1);
  tess.RenderFan(ring, last + FLengthSpitze * d1, false, d1);
  gl.PopMatrix();
}

void TRoundArrow_::RebuildExtents() {
  const Matrix& m = GetOCS_WCS();
  const double h = std::max(FRadiusSpitze, FRadiusSchaft), a = FRadius + h;
  for (const double x : {-a, a})
    for (const double y : {-a, a})
      for (const double z : {-h, h}) WidenExtents(foundation::TransformPoint({x, y, z}, m));
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

bool TRoundArrow_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix m = CombinedWith(GetOCS_WCS(), FangContext.OCS);
  if (TCADEntityUtils::IsTouchRect_Torus(FRadius, FRadiusSchaft, FStartAngle, FEndAngle, FSegments, FSegments,
                                         RectP1, RectP2, FangContext.map_fn, m))
    return true;
  const double e = DegToRad(FEndAngle);
  const Matrix tip =
      TMatrixUtils::RotateMatrix(std::numbers::pi / 2, {0, 1, 0})
          .MatrixMultiply(TMatrixUtils::RotateMatrix(DegToRad(FEndAngle + 90.0), {0, 0, 1}))
          .MatrixMultiply(TMatrixUtils::TranslateMatrix({FRadius * std::cos(e), FRadius * std::sin(e), 0}))
          .MatrixMultiply(m);
  return TCADEntityUtils::IsTouchRect_Cylinder(FRadiusSpitze, 0, FLengthSpitze, FSegments, FSegments, RectP1,
                                               RectP2, FangContext.map_fn, tip);
}

bool TRoundArrow_::IsInsideRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const double left = std::min(RectP1.X, RectP2.X), right = std::max(RectP1.X, RectP2.X);
  const double top = std::min(RectP1.Y, RectP2.Y), bottom = std::max(RectP1.Y, RectP2.Y);
  TPoint3D eMax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, eMin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  if (!Max_Min_Extents(eMax, eMin)) return false;
  for (const TPoint3D& corner : foundation::GetExtentsPoints(eMin, eMax)) {
    const TPoint p = FangContext.map_fn(corner, FangContext.OCS);
    if (!(left < p.X && p.X < right && top < p.Y && p.Y < bottom)) return false;
  }
  return true;
}

void TRoundArrow_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  ReportPicked(*this, P_, FCI, Fangresult);
}

void TRoundArrow_::Move_(TPoint3D& Relativ_dPoint) {
  Fp1 = MovedInOcs(Fp1, FExtrusion, Relativ_dPoint);
  NotifyChange(this);
}

}  // namespace cad
