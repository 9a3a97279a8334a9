#include "cad/scene_object.h"

#include <algorithm>

#include "cad/scene_math.h"

namespace cad {

namespace {

// Runs a closing call when the scope ends, also on an exception.
template <typename Action>
class TScopeExit {
 public:
  explicit TScopeExit(Action aAction) : FAction(std::move(aAction)) {}
  ~TScopeExit() { FAction(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  Action FAction;
};

}  // namespace

std::uint32_t TGLListHandle::AllocateHandle(IGLRenderer& aRenderer) {
  if (FName == 0) {
    FName = aRenderer.GenList();
    FRenderer = FName != 0 ? &aRenderer : nullptr;
  }
  return FName;
}

void TGLListHandle::DestroyHandle() {
  if (FRenderer != nullptr && FName != 0) FRenderer->DeleteList(FName);
  FRenderer = nullptr;
  FName = 0;
}

void TGLQMVSceneObject::Assign(const TGLQMVSceneObject&) {
  ReleaseListHandle();
  FChanges = ocStructure;
}

std::uint32_t TGLQMVSceneObject::GetHandle(TRenderContextInfo& rci) {
  if (FListHandle.Handle() != 0 && (FChanges & ocStructure) == 0) return FListHandle.Handle();
  IGLRenderer& gl = *rci.Renderer;
  const std::uint32_t name = FListHandle.AllocateHandle(gl);
  gl.NewList(name);
  {
    TScopeExit closeList([&gl] { gl.EndList(); });
    BuildList(rci, TParentDrawStates{false, TRenderMode::rmAll});
  }
  FChanges = static_cast<std::uint8_t>(FChanges & ~ocStructure);
  return name;
}

void TGLQMVSceneObject::BuildList(TRenderContextInfo&, TParentDrawStates) {}

void TGLQMVSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool, TParentDrawStates aStates) {
  if (!renderSelf) return;
  if ((FObjectStyle & osDirectDraw) != 0 || FListHandle.HeldByOther(*rci.Renderer))
    BuildList(rci, aStates);
  else
    rci.Renderer->CallList(GetHandle(rci));
}

void TGLQMVSceneObject::Render(TRenderContextInfo& rci, TParentDrawStates aStates) {
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TScopeExit pop([&gl] { gl.PopMatrix(); });
  if ((FObjectStyle & osIgnoreDepthBuffer) != 0) {
    gl.Disable(TGLCapability::DepthTest);
    TScopeExit depthOn([&gl] { gl.Enable(TGLCapability::DepthTest); });
    DoRender(rci, true, true, aStates);
  } else {
    DoRender(rci, true, true, aStates);
  }
}

void TGLQMVSceneObject::NotifyChange(void*) {}

void TGLQMVSceneObject::StructureChanged() {
  if ((FChanges & ocStructure) != 0) return;
  FChanges |= ocStructure;
  NotifyChange(this);
}

// Root object ------------------------------------------------------------------------------------

foundation::TPoint3D TGLQMVBaseRootClass::Up() const {
  return {FLocalMatrix.At(1, 0), FLocalMatrix.At(1, 1), FLocalMatrix.At(1, 2)};
}

foundation::TPoint3D TGLQMVBaseRootClass::Direction() const {
  return {FLocalMatrix.At(2, 0), FLocalMatrix.At(2, 1), FLocalMatrix.At(2, 2)};
}

void TGLQMVBaseRootClass::SetOrientation(const foundation::TPoint3D& aUp,
                                         const foundation::TPoint3D& aDirection) {
  const foundation::TPoint3D z = aDirection.Normalize();
  const foundation::TPoint3D x = aUp.Cross(z).Normalize();
  const foundation::TPoint3D y = z.Cross(x);
  const foundation::TPoint3D rows[3] = {x, y, z};
  FLocalMatrix = foundation::IdentityMatrix;
  for (int r = 0; r < 3; ++r) {
    FLocalMatrix.At(r, 0) = rows[r].x;
    FLocalMatrix.At(r, 1) = rows[r].y;
    FLocalMatrix.At(r, 2) = rows[r].z;
  }
}

void TGLQMVBaseRootClass::TurnLocal(const foundation::TPoint3D& aAxis, double aAngleDeg) {
  FLocalMatrix = RotationMatrixDeg(aAxis, -aAngleDeg).MatrixMultiply(FLocalMatrix);
}

void TGLQMVBaseRootClass::Pitch(double aAngleDeg) {
  TurnLocal({1, 0, 0}, aAngleDeg);
}
void TGLQMVBaseRootClass::Turn(double aAngleDeg) {
  TurnLocal({0, 1, 0}, aAngleDeg);
}
void TGLQMVBaseRootClass::Roll(double aAngleDeg) {
  TurnLocal({0, 0, 1}, aAngleDeg);
}

void TGLQMVBaseRootClass::RotateAbsolute(const foundation::TPoint3D& aAxis, double aAngleDeg) {
  FLocalMatrix = FLocalMatrix.MatrixMultiply(RotationMatrixDeg(aAxis, aAngleDeg));
}

TGLRenderPoint::~TGLRenderPoint() {
  // An owner may unregister from inside its free event: work on a copy.
  const std::vector<TCallback> callbacks = std::move(FCallbacks);
  FCallbacks.clear();
  for (const TCallback& c : callbacks)
    if (c.Free) c.Free();
}

void TGLRenderPoint::RegisterCallback(const void* aOwner, TDirectRenderEvent aRender, TFreeEvent aFree) {
  UnRegisterCallback(aOwner);
  FCallbacks.push_back({aOwner, std::move(aRender), std::move(aFree)});
}

void TGLRenderPoint::UnRegisterCallback(const void* aOwner) {
  std::erase_if(FCallbacks, [aOwner](const TCallback& c) { return c.Owner == aOwner; });
}

void TGLRenderPoint::Render(TRenderContextInfo& rci) {
  const std::vector<TCallback> callbacks = FCallbacks;
  for (const TCallback& c : callbacks)
    if (c.Render) c.Render(rci);
}

void TGLQMVBaseRootClass::AssignRoot(const TGLQMVBaseRootClass& aSource) {
  TGLQMVSceneObject::Assign(aSource);
  FLocalMatrix = aSource.FLocalMatrix;
  OnRender = aSource.OnRender;
  Lights.assign(aSource.Lights.rbegin(), aSource.Lights.rend());
}

void TGLQMVBaseRootClass::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                                   TParentDrawStates aStates) {
  if (renderSelf) TGLQMVSceneObject::DoRender(rci, true, renderChildren, aStates);
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  TScopeExit pop([&gl] { gl.PopMatrix(); });
  gl.MultMatrix(FLocalMatrix);
  if (OnRender) OnRender(rci, renderSelf, renderChildren);
}

// Free vector routines ---------------------------------------------------------------------------

void TransformPointProjective(const TAffineVector& V, const foundation::Matrix& M, TAffineVector& R) {
  const double x = V.X, y = V.Y, z = V.Z;
  const double w = x * M.At(0, 3) + y * M.At(1, 3) + z * M.At(2, 3) + M.At(3, 3);
  R.X = static_cast<float>((x * M.At(0, 0) + y * M.At(1, 0) + z * M.At(2, 0) + M.At(3, 0)) / w);
  R.Y = static_cast<float>((x * M.At(0, 1) + y * M.At(1, 1) + z * M.At(2, 1) + M.At(3, 1)) / w);
  R.Z = static_cast<float>((x * M.At(0, 2) + y * M.At(1, 2) + z * M.At(2, 2) + M.At(3, 2)) / w);
}

void AccumulateMaxPoint(TAffineVector& A, const TAffineVector& B) {
  A.X = std::max(A.X, B.X);
  A.Y = std::max(A.Y, B.Y);
  A.Z = std::max(A.Z, B.Z);
}

void AccumulateMinPoint(TAffineVector& A, const TAffineVector& B) {
  A.X = std::min(A.X, B.X);
  A.Y = std::min(A.Y, B.Y);
  A.Z = std::min(A.Z, B.Z);
}

}  // namespace cad
