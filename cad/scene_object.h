// Scene objects of the CAD engine: the display-list cached base of every entity and shared colour
// (TGLQMVSceneObject), the draw states parents hand to children, and the root object of a view
// (TGLQMVBaseRootClass) whose rotation is the drawing's current object coordinate system and
// which hands rendering to the document through its OnRender callback.
// Display lists belong to the renderer (GL context) that compiled them: that renderer must outlive
// the object or the object must call ReleaseListHandle first. Exceptions of BuildList propagate
// after the list has been closed. Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cad/scene_render.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace cad {

enum class TRenderMode : unsigned char { rmAll, rmSolidOnly, rmTransparentOnly };
enum class TSelectDrawStyle : unsigned char { sdLayer, sdSelected, sdHighlighted };

struct TParentDrawStates {
  bool ParentChoosed = false;
  TRenderMode ParentRenderMode = TRenderMode::rmAll;
};

// Sets of object styles and pending changes, one bit each.
enum TGLObjectStyle : std::uint8_t {
  osDirectDraw = 1,
  osIgnoreDepthBuffer = 2,
  osNoVisibilityCulling = 4,
  osBuiltStage = 8
};
enum TObjectChange : std::uint8_t {
  ocTransformation = 1,
  ocAbsoluteMatrix = 2,
  ocInvAbsoluteMatrix = 4,
  ocStructure = 8
};
inline constexpr std::uint8_t cAllObjectChanges =
    ocTransformation | ocAbsoluteMatrix | ocInvAbsoluteMatrix | ocStructure;

// Owner of one display-list name of one renderer.
class TGLListHandle {
 public:
  TGLListHandle() = default;
  TGLListHandle(const TGLListHandle&) = delete;
  TGLListHandle& operator=(const TGLListHandle&) = delete;
  ~TGLListHandle() { DestroyHandle(); }

  std::uint32_t Handle() const { return FName; }
  // Whether a name is held that aRenderer did not make (a name means nothing in another context).
  bool HeldByOther(const IGLRenderer& aRenderer) const { return FName != 0 && FRenderer != &aRenderer; }
  std::uint32_t AllocateHandle(IGLRenderer& aRenderer);
  void DestroyHandle();

 private:
  IGLRenderer* FRenderer = nullptr;
  std::uint32_t FName = 0;
};

// A point of the scene at which objects that registered with it run a callback of their own each
// frame (a flare prepares its rays texture there). An object registers once per owner key; the
// point tells every owner when it goes. A copy starts empty: callbacks belong to one point.
class TGLRenderPoint {
 public:
  using TDirectRenderEvent = std::function<void(TRenderContextInfo& rci)>;
  using TFreeEvent = std::function<void()>;

  TGLRenderPoint() = default;
  TGLRenderPoint(const TGLRenderPoint&) {}
  TGLRenderPoint& operator=(const TGLRenderPoint&) { return *this; }
  ~TGLRenderPoint();

  void RegisterCallback(const void* aOwner, TDirectRenderEvent aRender, TFreeEvent aFree);
  void UnRegisterCallback(const void* aOwner);
  int Count() const { return static_cast<int>(FCallbacks.size()); }
  // Runs every registered callback in registration order.
  void Render(TRenderContextInfo& rci);

 private:
  struct TCallback {
    const void* Owner;
    TDirectRenderEvent Render;
    TFreeEvent Free;
  };
  std::vector<TCallback> FCallbacks;
};

class TGLQMVSceneObject {
 public:
  TGLQMVSceneObject() = default;
  TGLQMVSceneObject(const TGLQMVSceneObject&) = delete;
  TGLQMVSceneObject& operator=(const TGLQMVSceneObject&) = delete;
  virtual ~TGLQMVSceneObject() = default;

  std::uint8_t ObjectStyle() const { return FObjectStyle; }
  void SetObjectStyle(std::uint8_t aStyle) { FObjectStyle = aStyle; }
  std::uint8_t Changes() const { return FChanges; }

  // Copies no data: drops the compiled list and marks the structure changed. Descendants copy
  // their own data and call this.
  virtual void Assign(const TGLQMVSceneObject& aSource);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { --FUpdateCount; }

  // The display-list name, compiled first when missing or after a structural change. A list
  // belongs to the renderer that compiled it: rendered through another one (an off-screen image of
  // the same drawing), the object draws directly there and keeps its list.
  std::uint32_t GetHandle(TRenderContextInfo& rci);
  // Emits the object's primitives; empty here.
  virtual void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);
  virtual void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                        TParentDrawStates aParentDrawStates);
  void Render(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);
  virtual void NotifyChange(void* aSender);
  void StructureChanged();
  void DestroyHandle() { FListHandle.DestroyHandle(); }
  void ReleaseListHandle() { DestroyHandle(); }
  std::uint32_t ListName() const { return FListHandle.Handle(); }

 private:
  std::uint8_t FObjectStyle = osDirectDraw;
  TGLListHandle FListHandle;
  std::uint8_t FChanges = cAllObjectChanges;
  std::int32_t FUpdateCount = 0;
};

// The root of a view's scene. Its rotation (Up = image of the local y axis, Direction = image of
// the local z axis) turns the drawing; Pitch, Turn and Roll turn it about its own x, y and z axes
// by the given degrees clockwise when looking from the axis tip, so that Pitch(90) shows the
// drawing from the front (its z axis up on screen, its y axis into the screen).
class TGLQMVBaseRootClass : public TGLQMVSceneObject {
 public:
  using TGLOnBaseRootRender =
      std::function<void(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)>;

  TGLOnBaseRootRender OnRender;
  // Lights of the scene, owned; off-screen renders clone them with the root.
  std::vector<TSceneLight> Lights;
  // Run at the start of each frame of the view, before the frame is cleared, with the viewport's
  // size in the context: what is drawn there to prepare something never shows.
  TGLRenderPoint PreRenderPoint;

  // Row-vector matrix from drawing to world coordinates (rotation only).
  const foundation::Matrix& LocalMatrix() const { return FLocalMatrix; }
  // Puts back a rotation taken from LocalMatrix.
  void SetLocalMatrix(const foundation::Matrix& aValue) { FLocalMatrix = aValue; }
  foundation::TPoint3D Up() const;
  foundation::TPoint3D Direction() const;
  // Rebuilds the rotation from the two axes (the x axis is Up x Direction).
  void SetOrientation(const foundation::TPoint3D& aUp, const foundation::TPoint3D& aDirection);

  void Pitch(double aAngleDeg);
  void Turn(double aAngleDeg);
  void Roll(double aAngleDeg);
  // Turns about a world axis by aAngleDeg, counter-clockwise looking from the axis tip.
  void RotateAbsolute(const foundation::TPoint3D& aAxis, double aAngleDeg);
  void ResetRotations() { FLocalMatrix = foundation::IdentityMatrix; }
  void ResetMatrix() { ResetRotations(); }

  // Copies the rotation, the OnRender handler and the lights (in reverse order, as cloned).
  void AssignRoot(const TGLQMVBaseRootClass& aSource);
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates aParentDrawStates) override;

 private:
  void TurnLocal(const foundation::TPoint3D& aAxis, double aAngleDeg);

  foundation::Matrix FLocalMatrix = foundation::IdentityMatrix;
};

// Free vector routines the 3D text uses (single precision as the scene's vectors).
struct TAffineVector {
  float X = 0.0f;
  float Y = 0.0f;
  float Z = 0.0f;
};
// (x, y, z, 1) x M divided by w = x*m03 + y*m13 + z*m23 + m33.
void TransformPointProjective(const TAffineVector& V, const foundation::Matrix& M, TAffineVector& R);
void AccumulateMaxPoint(TAffineVector& A, const TAffineVector& B);
void AccumulateMinPoint(TAffineVector& A, const TAffineVector& B);

}  // namespace cad
