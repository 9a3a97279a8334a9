// The render interface on legacy OpenGL (compatibility profile): every call goes to the context
// current on the calling thread. Make one per context and use it only while that context is current;
// destroy it (or call ReleaseTextures) with that context current, so its textures go with it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "cad/scene_render.h"

namespace cad {

class TGLRenderer final : public IGLRenderer {
 public:
  std::uint32_t GenList() override;
  void NewList(std::uint32_t aName) override;
  void EndList() override;
  void CallList(std::uint32_t aName) override;
  void DeleteList(std::uint32_t aName) override;
  void Clear(const TGLColor4f& aBackground) override;
  void MatrixMode(TGLMatrixMode aMode) override;
  void PushMatrix() override;
  void PopMatrix() override;
  void LoadIdentity() override;
  void LoadMatrix(const foundation::Matrix& aMatrix) override;
  void MultMatrix(const foundation::Matrix& aMatrix) override;
  void Enable(TGLCapability aCapability) override;
  void Disable(TGLCapability aCapability) override;
  void Light(int aIndex, const TSceneLight& aLight) override;
  void Color(const TGLColor4f& aColor) override;
  void Material(TGLFace aFace, const TGLMaterial& aMaterial) override;
  void LineWidth(float aWidth) override;
  void PointSize(float aSize) override;
  void Begin(TGLPrimitive aPrimitive) override;
  void Vertex(double aX, double aY, double aZ) override;
  void Normal(double aX, double aY, double aZ) override;
  void End() override;
  void PolygonMode(TGLFace aFace, TGLPolygonMode aMode) override;
  void PushAttrib(TGLAttrib aAttrib) override;
  void PopAttrib() override;
  void BlendFunc(TGLBlendFactor aSource, TGLBlendFactor aDestination) override;
  void TexCoord(double aS, double aT) override;
  void BindTexture(const TGLTextureImage* aImage) override;
  void ReleaseTextures() override;
  void TexGenEyePlane(TGLTexCoord aCoord, const double (&aPlane)[4]) override;
  void LoadName(std::uint32_t aName) override;
  void ColorMask(bool aRed, bool aGreen, bool aBlue, bool aAlpha) override;
  void StencilTest(bool aOn) override;
  void ClearStencil() override;
  void StencilFunc(TGLStencilFunc aFunc, int aRef, std::uint32_t aMask) override;
  void StencilOp(TGLStencilOp aOp) override;
  void StencilOps(TGLStencilOp aFail, TGLStencilOp aDepthFail, TGLStencilOp aPass) override;
  void ScissorTest(bool aOn) override;
  void Scissor(int aLeft, int aBottom, int aWidth, int aHeight) override;
  void DepthMask(bool aOn) override;
  void DepthRange(double aNear, double aFar) override;
  void PolygonOffset(float aFactor, float aUnits) override;
  std::optional<float> ReadDepth(int aX, int aY) override;
  std::optional<std::vector<std::uint8_t>> ReadPixels(int aX, int aY, int aWidth, int aHeight) override;
  int MaxTextureSize() override;
  void DepthFunc(TGLDepthFunc aFunc) override;
  // OpenGL 1.5 queries (GL_SAMPLES_PASSED), looked up in the current context.
  bool OcclusionQueriesSupported() override;
  std::uint32_t GenQuery() override;
  void DeleteQuery(std::uint32_t aName) override;
  void BeginQuery(std::uint32_t aName) override;
  void EndQuery() override;
  std::optional<std::uint32_t> QueryPixelCount(std::uint32_t aName) override;
  std::uint32_t TakeError() override;
  std::uint32_t NewQuadric() override;
  void DeleteQuadric(std::uint32_t aName) override;
  void QuadricDrawStyle(std::uint32_t aName, TGLUDrawStyle aStyle) override;
  void QuadricNormals(std::uint32_t aName, TGLUNormals aNormals) override;
  void QuadricOrientation(std::uint32_t aName, TGLUOrientation aOrientation) override;
  void QuadricTexture(std::uint32_t aName, bool aOn) override;
  void Cylinder(std::uint32_t aName, double aBase, double aTop, double aHeight, int aSlices,
                int aStacks) override;
  void Disk(std::uint32_t aName, double aInner, double aOuter, int aSlices, int aLoops) override;
  void PartialDisk(std::uint32_t aName, double aInner, double aOuter, int aSlices, int aLoops,
                   double aStartDeg, double aSweepDeg) override;
  void Sphere(std::uint32_t aName, double aRadius, int aSlices, int aStacks) override;
  ~TGLRenderer() override;

 private:
  // One texture name of the context, deleted with its owner (the context must be current then).
  class TTextureName {
   public:
    TTextureName();
    ~TTextureName();
    TTextureName(const TTextureName&) = delete;
    TTextureName& operator=(const TTextureName&) = delete;
    std::uint32_t Name() const { return FName; }
    bool Uploaded = false;

   private:
    std::uint32_t FName = 0;
  };

  // The context a renderer works in: the Qt context and the EGL context current at its first call.
  struct TContextKey {
    const void* Qt = nullptr;
    const void* Egl = nullptr;
    bool operator==(const TContextKey&) const = default;
  };
  static TContextKey CurrentContext();
  // Whether the renderer's own context is current (the first call makes it so); frees the lists
  // that waited for it.
  bool InOwnContext();
  std::optional<TContextKey> FOwnContext;
  std::vector<std::uint32_t> FPendingLists;
  std::vector<std::uint32_t> FPendingQueries;

  // The uploaded textures by picture id; a picture's id is never reused.
  std::map<std::uint64_t, std::unique_ptr<TTextureName>> FTextures;
  // The GLU quadric objects by name (GLUquadric*, kept opaque here).
  std::map<std::uint32_t, void*> FQuadrics;
  std::uint32_t FNextQuadric = 1;

  // The query functions of OpenGL 1.5, looked up once (all null when the driver lacks them).
  struct TQueryFunctions {
    void (*GenQueries)(int, std::uint32_t*) = nullptr;
    void (*DeleteQueries)(int, const std::uint32_t*) = nullptr;
    void (*BeginQuery)(std::uint32_t, std::uint32_t) = nullptr;
    void (*EndQuery)(std::uint32_t) = nullptr;
    void (*GetQueryObjectuiv)(std::uint32_t, std::uint32_t, std::uint32_t*) = nullptr;
  };
  const TQueryFunctions& Queries();
  std::optional<TQueryFunctions> FQueries;
  std::set<std::uint32_t> FEndedQueries;
  std::uint32_t FActiveQuery = 0;

  // A read checks its own errors; the first error pending before it is kept here for TakeError, so
  // that what the drawing before the read did wrong is still reported.
  void KeepPendingError();
  std::uint32_t FKeptError = 0;
};

}  // namespace cad
