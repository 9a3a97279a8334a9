// Recording back end of the render interface: every call becomes one line of text
// ("Begin Lines", "Vertex 1 2 0", "NewList 1", ...), numbers written with std::to_chars, so tests
// can check what a scene object sends to GL without a display. Display-list names count from 1;
// a list is replayed by appending the calls it recorded.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cad/scene_render.h"

namespace cad {

class TGLRecordingRenderer final : public IGLRenderer {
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
  // Recorded as "BindTexture <width>x<height> <repeat length>" or "BindTexture none".
  void BindTexture(const TGLTextureImage* aImage) override;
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
  // Recorded as "ReadDepth x y"; answers the depth set by SetDepth (nothing until then).
  std::optional<float> ReadDepth(int aX, int aY) override;
  void SetDepth(std::optional<float> aDepth) { FDepth = aDepth; }
  // Recorded as "ReadPixels x y w h"; answers w x h pixels of the colour set by SetPixels (nothing
  // until then).
  std::optional<std::vector<std::uint8_t>> ReadPixels(int aX, int aY, int aWidth, int aHeight) override;
  void SetPixels(std::optional<std::array<std::uint8_t, 4>> aRgba) { FPixels = aRgba; }
  void DepthFunc(TGLDepthFunc aFunc) override;
  // Occlusion queries when SetQueries(true): names count from 1; each query answers the count set
  // by SetQueryPixelCount once it has ended.
  bool OcclusionQueriesSupported() override { return FQueries; }
  void SetQueries(bool aOn) { FQueries = aOn; }
  void SetQueryPixelCount(std::uint32_t aCount) { FQueryPixelCount = aCount; }
  std::uint32_t GenQuery() override;
  void DeleteQuery(std::uint32_t aName) override;
  void BeginQuery(std::uint32_t aName) override;
  void EndQuery() override;
  std::optional<std::uint32_t> QueryPixelCount(std::uint32_t aName) override;
  // Query names made and not deleted.
  int LiveQueries() const { return FLiveQueries; }
  // Answers the error set by SetError once, then 0.
  std::uint32_t TakeError() override;
  void SetError(std::uint32_t aError) { FError = aError; }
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

  // The calls made outside list compilation (replayed lists included), in order.
  const std::vector<std::string>& Calls() const { return FCalls; }
  void ClearCalls() { FCalls.clear(); }
  // Names of the lists that exist (made and not deleted).
  std::vector<std::uint32_t> LiveLists() const;
  int CompileCount() const { return FCompileCount; }
  // Every Material call with its face and all its colours, in order.
  struct TMaterialCall {
    TGLFace Face;
    TGLMaterial Material;
  };
  const std::vector<TMaterialCall>& MaterialCalls() const { return FMaterialCalls; }
  // Quadric objects made and not deleted.
  int LiveQuadrics() const { return FLiveQuadrics; }

 private:
  void Add(std::string aCall);

  std::optional<std::array<std::uint8_t, 4>> FPixels;
  bool FQueries = false;
  std::uint32_t FQueryPixelCount = 0;
  std::uint32_t FNextQuery = 1;
  std::uint32_t FActiveQuery = 0;
  std::set<std::uint32_t> FEndedQueries;
  int FLiveQueries = 0;
  std::uint32_t FError = 0;
  std::vector<std::string> FCalls;
  std::map<std::uint32_t, std::vector<std::string>> FLists;
  std::uint32_t FNextName = 1;
  std::uint32_t FCompiling = 0;
  int FCompileCount = 0;
  std::vector<TMaterialCall> FMaterialCalls;
  std::uint32_t FNextQuadric = 1;
  int FLiveQuadrics = 0;
  std::optional<float> FDepth;
};

}  // namespace cad
