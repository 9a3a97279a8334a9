// The render interface of the scene layer: the few legacy OpenGL calls the CAD engine makes, as a
// pure interface so that scene objects never call GL directly. The GL back end
// (cad/gl/scene_gl_renderer.h) forwards to OpenGL in the current context; the recording back end
// (cad/scene_recorder.h) keeps the call stream for tests without a display.
// Interface thread only; a renderer is used with the context it was made for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/dovetta_error.h"
#include "foundation/matrix.h"

namespace cad {

enum class TGLPrimitive : unsigned char {
  Points,
  Lines,
  LineStrip,
  LineLoop,
  Triangles,
  Quads,
  Polygon,
  TriangleStrip,
  TriangleFan,
  QuadStrip
};
enum class TGLCapability : unsigned char {
  DepthTest,
  Lighting,
  Blend,
  CullFace,
  AlphaTest,
  TextureGenS,
  TextureGenT,
  Normalize,
  Fog,
  Texture2D,
  // Depth offset of filled polygons (see PolygonOffset).
  PolygonOffsetFill
};
enum class TGLPolygonMode : unsigned char { Fill, Line, Point };
// Attribute groups saved by PushAttrib.
enum class TGLAttrib : unsigned char { Line, Point, Enable };
enum class TGLBlendFactor : unsigned char { One, SrcAlpha, OneMinusSrcAlpha };
enum class TGLTexCoord : unsigned char { S, T };
// How a library material mixes with what is drawn behind it.
enum class TGLBlendingMode : unsigned char { bmOpaque, bmTransparency, bmAdditive };
// GLU quadric settings (the standard's values in name only).
enum class TGLUDrawStyle : unsigned char { Fill, Line, Silhouette, Point };
enum class TGLUNormals : unsigned char { None, Flat, Smooth };
enum class TGLUOrientation : unsigned char { Outside, Inside };
enum class TGLMatrixMode : unsigned char { ModelView, Projection };
enum class TGLFace : unsigned char { Front, Back, FrontAndBack };
enum class TGLStencilFunc : unsigned char { Always, Equal };
enum class TGLDepthFunc : unsigned char { Less, LEqual };
enum class TGLStencilOp : unsigned char { Keep, Replace, Zero };

struct TGLColor4f {
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;
  float A = 1.0f;
  friend bool operator==(const TGLColor4f&, const TGLColor4f&) = default;
};

struct TGLMaterial {
  TGLColor4f Emission;
  TGLColor4f Ambient;
  TGLColor4f Diffuse;
  TGLColor4f Specular;
  float Shininess = 0.0f;
};

// A light of the view's scene: position or direction (w = 0) and its colours.
struct TSceneLight {
  double Position[4] = {0, 0, 1, 0};
  TGLColor4f Ambient{0, 0, 0, 1};
  TGLColor4f Diffuse{1, 1, 1, 1};
  TGLColor4f Specular{1, 1, 1, 1};
  double ConstantAttenuation = 1.0;
  double LinearAttenuation = 0.0;
  double QuadraticAttenuation = 0.0;
  double SpotCutOff = 180.0;
  double SpotDirection[3] = {0, 0, -1};
  double SpotExponent = 0.0;
  bool Shining = true;
};

// A texture picture: Width x Height pixels of 8-bit R, G, B, A, rows from the bottom as OpenGL reads
// them, and the drawing length one picture covers before it repeats. Immutable once made; every
// picture has its own id, so a renderer can keep its upload for as long as the picture lives.
class TGLTextureImage {
 public:
  // aRgba holds 4 x aWidth x aHeight bytes; a picture of any other size, or of a side that is not a
  // power of two, is refused (EDovettaError). aRepeatLength > 0 in drawing units.
  TGLTextureImage(int aWidth, int aHeight, std::vector<std::uint8_t> aRgba, double aRepeatLength = 1.0);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  const std::vector<std::uint8_t>& Rgba() const { return FRgba; }
  double RepeatLength() const { return FRepeatLength; }
  std::uint64_t Id() const { return FId; }

 private:
  int FWidth;
  int FHeight;
  std::vector<std::uint8_t> FRgba;
  double FRepeatLength;
  std::uint64_t FId;
};

class IGLRenderer {
 public:
  virtual ~IGLRenderer() = default;

  // Display lists: a fresh name (0 when none could be made), compile, replay, free.
  virtual std::uint32_t GenList() = 0;
  virtual void NewList(std::uint32_t aName) = 0;
  virtual void EndList() = 0;
  virtual void CallList(std::uint32_t aName) = 0;
  virtual void DeleteList(std::uint32_t aName) = 0;

  // Fills the colour and depth buffers.
  virtual void Clear(const TGLColor4f& aBackground) = 0;
  virtual void MatrixMode(TGLMatrixMode aMode) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void LoadIdentity() = 0;
  // Row-vector matrices of foundation::Matrix (see cad/scene_math.h).
  virtual void LoadMatrix(const foundation::Matrix& aMatrix) = 0;
  virtual void MultMatrix(const foundation::Matrix& aMatrix) = 0;

  virtual void Enable(TGLCapability aCapability) = 0;
  virtual void Disable(TGLCapability aCapability) = 0;

  // Light aIndex (0-7) with its position in the current model-view coordinates; switched on when
  // it shines, else off.
  virtual void Light(int aIndex, const TSceneLight& aLight) = 0;
  virtual void Color(const TGLColor4f& aColor) = 0;
  virtual void Material(TGLFace aFace, const TGLMaterial& aMaterial) = 0;
  virtual void LineWidth(float aWidth) = 0;
  virtual void PointSize(float aSize) = 0;
  virtual void Begin(TGLPrimitive aPrimitive) = 0;
  virtual void Vertex(double aX, double aY, double aZ) = 0;
  virtual void Normal(double aX, double aY, double aZ) = 0;
  virtual void End() = 0;

  // The calls below have empty defaults so that a back end that does not draw surfaces need not
  // know them.
  virtual void PolygonMode(TGLFace, TGLPolygonMode) {}
  virtual void PushAttrib(TGLAttrib) {}
  virtual void PopAttrib() {}
  virtual void BlendFunc(TGLBlendFactor, TGLBlendFactor) {}
  virtual void TexCoord(double, double) {}
  // The texture the next surfaces take (with Texture2D enabled), uploaded on first use and kept by
  // the renderer; nullptr binds none. Texture coordinates are scaled by 1 / aImage->RepeatLength().
  // Bound while a display list is compiled, the list carries the picture itself until the texture
  // has been uploaded outside one.
  virtual void BindTexture(const TGLTextureImage*) {}
  // Frees every texture uploaded through this renderer; call with its context current, before the
  // context goes.
  virtual void ReleaseTextures() {}
  // Eye-linear texture generation plane (a, b, c, d) of one texture coordinate.
  virtual void TexGenEyePlane(TGLTexCoord, const double (&)[4]) {}
  // Name of the next primitives in the picking draw state.
  virtual void LoadName(std::uint32_t) {}
  // Stencil masking: the colour channels written (red, green, blue, alpha), the stencil test on or
  // off, clearing the stencil buffer, the test's comparison against aRef under aMask, and what a
  // fragment does to the stencil value (the same whether the stencil or depth test fails or passes).
  virtual void ColorMask(bool, bool, bool, bool) {}
  virtual void StencilTest(bool) {}
  virtual void ClearStencil() {}
  virtual void StencilFunc(TGLStencilFunc /*aFunc*/, int /*aRef*/, std::uint32_t /*aMask*/) {}
  virtual void StencilOp(TGLStencilOp) {}
  // What a fragment does to the stencil value when the stencil test fails, when the depth test
  // fails, and when both pass.
  virtual void StencilOps(TGLStencilOp /*aFail*/, TGLStencilOp /*aDepthFail*/, TGLStencilOp /*aPass*/) {}
  // Scissoring: the test on or off, and the box (left and bottom in pixels from the lower-left
  // corner of the viewport, width, height).
  virtual void ScissorTest(bool) {}
  virtual void Scissor(int /*aLeft*/, int /*aBottom*/, int /*aWidth*/, int /*aHeight*/) {}
  // Whether fragments write the depth buffer.
  virtual void DepthMask(bool) {}
  // Maps the near and far plane into the depth buffer's range 0 .. 1 (0, 1 by default; 0, 0 puts
  // whatever follows in front of everything).
  virtual void DepthRange(double /*aNear*/, double /*aFar*/) {}
  // Depth offset factor x slope + units x smallest step, for PolygonOffsetFill.
  virtual void PolygonOffset(float /*aFactor*/, float /*aUnits*/) {}
  // The depth buffer's value (0 at the near, 1 at the far plane) at window pixel (aX, aY) from the
  // lower-left corner; nothing when the back end has no depth buffer to read.
  virtual std::optional<float> ReadDepth(int /*aX*/, int /*aY*/) { return std::nullopt; }
  // The colour buffer's aWidth x aHeight pixels from window pixel (aX, aY) (lower left) as 8-bit
  // R, G, B, A, rows from the bottom; nothing when the back end cannot read them.
  virtual std::optional<std::vector<std::uint8_t>> ReadPixels(int /*aX*/, int /*aY*/, int /*aWidth*/,
                                                              int /*aHeight*/) {
    return std::nullopt;
  }
  // The largest texture side the driver takes (0: unknown, no limit of its own).
  virtual int MaxTextureSize() { return 0; }
  virtual void DepthFunc(TGLDepthFunc) {}

  // Hardware occlusion queries (samples passed), where the driver has them: GenQuery gives a name
  // of this context (0 when there are none), BeginQuery/EndQuery count what is drawn between them,
  // QueryPixelCount answers the count of the name's last finished query (nothing before the
  // first).
  virtual bool OcclusionQueriesSupported() { return false; }
  virtual std::uint32_t GenQuery() { return 0; }
  virtual void DeleteQuery(std::uint32_t) {}
  virtual void BeginQuery(std::uint32_t) {}
  virtual void EndQuery() {}
  virtual std::optional<std::uint32_t> QueryPixelCount(std::uint32_t) { return std::nullopt; }
  // The oldest OpenGL error flag of the context, which the call clears (0: none pending).
  virtual std::uint32_t TakeError() { return 0; }

  // GLU quadric objects: NewQuadric gives a name (0 when none could be made) that the other
  // calls take until DeleteQuadric; angles of PartialDisk in degrees.
  virtual std::uint32_t NewQuadric() { return 0; }
  virtual void DeleteQuadric(std::uint32_t) {}
  virtual void QuadricDrawStyle(std::uint32_t, TGLUDrawStyle) {}
  virtual void QuadricNormals(std::uint32_t, TGLUNormals) {}
  virtual void QuadricOrientation(std::uint32_t, TGLUOrientation) {}
  virtual void QuadricTexture(std::uint32_t, bool) {}
  virtual void Cylinder(std::uint32_t, double /*aBase*/, double /*aTop*/, double /*aHeight*/, int /*aSlices*/,
                        int /*aStacks*/) {}
  virtual void Disk(std::uint32_t, double /*aInner*/, double /*aOuter*/, int /*aSlices*/, int /*aLoops*/) {}
  virtual void PartialDisk(std::uint32_t, double /*aInner*/, double /*aOuter*/, int /*aSlices*/,
                           int /*aLoops*/, double /*aStartDeg*/, double /*aSweepDeg*/) {}
  virtual void Sphere(std::uint32_t, double /*aRadius*/, int /*aSlices*/, int /*aStacks*/) {}
};

// Owner of one quadric object of a renderer: deleted when the owner goes.
class TGLUQuadricHandle {
 public:
  explicit TGLUQuadricHandle(IGLRenderer& aRenderer) : FRenderer(aRenderer), FName(aRenderer.NewQuadric()) {}
  TGLUQuadricHandle(const TGLUQuadricHandle&) = delete;
  TGLUQuadricHandle& operator=(const TGLUQuadricHandle&) = delete;
  ~TGLUQuadricHandle() {
    if (FName != 0) FRenderer.DeleteQuadric(FName);
  }
  std::uint32_t Name() const { return FName; }

 private:
  IGLRenderer& FRenderer;
  std::uint32_t FName;
};

// Owner of one occlusion-query name, kept from frame to frame: made in the renderer that first asks
// for it and deleted when the owner goes or another renderer asks (a name means nothing in another
// context). As with display lists, that renderer must outlive the owner.
class TGLQueryHandle {
 public:
  TGLQueryHandle() = default;
  TGLQueryHandle(const TGLQueryHandle&) = delete;
  TGLQueryHandle& operator=(const TGLQueryHandle&) = delete;
  ~TGLQueryHandle() { DestroyHandle(); }
  std::uint32_t Handle() const { return FName; }
  bool HeldBy(const IGLRenderer& aRenderer) const { return FName != 0 && FRenderer == &aRenderer; }
  // A name of aRenderer (0 when it has no queries); a name of another renderer is deleted first.
  std::uint32_t AllocateHandle(IGLRenderer& aRenderer) {
    if (HeldBy(aRenderer)) return FName;
    DestroyHandle();
    FName = aRenderer.GenQuery();
    FRenderer = FName != 0 ? &aRenderer : nullptr;
    return FName;
  }
  void DestroyHandle() {
    if (FRenderer != nullptr && FName != 0) FRenderer->DeleteQuery(FName);
    FRenderer = nullptr;
    FName = 0;
  }

 private:
  IGLRenderer* FRenderer = nullptr;
  std::uint32_t FName = 0;
};

// The scene graph's OpenGL error: an error flag found pending after a step that must leave none.
class EOpenGLError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// What a render pass hands down to every object it renders. The renderer is observed, not owned.
struct TRenderContextInfo {
  IGLRenderer* Renderer = nullptr;
  int ViewWidth = 0;
  int ViewHeight = 0;
  // Draw without materials and colours (e.g. shadow or depth passes).
  bool ignoreMaterials = false;
  // Leave the blending state as the caller set it.
  bool ignoreBlendingRequests = false;
  // The GL picking draw state: objects load their selection names.
  bool Picking = false;
};

}  // namespace cad
