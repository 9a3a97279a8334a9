/*
 * Turns a scene point into a screen pixel each frame and paints a glow, streaks, rays, a ring and
 * secondary discs around it by additive blending. BuildList finds the pixel and viewport,
 * DrawFlare updates the size and swaps in a pixel projection, and DrawParts emits the geometry
 * from sine and cosine tables that are built in advance. Visibility is carried between frames in
 * FlareIsNotOccluded: the size is settled first, and the depth or query result obtained afterwards
 * acts on a later frame. PreRender can replace the ray lines by a texture, and it draws them with
 * the same routine as the direct path.
 */
#include "cad/cad_entity_lensflare.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint3D;

namespace {

// Passes on only the build arguments a flare uses. Line width, extrusion and the like are fixed by
// the constructor.
std::unique_ptr<TCAD_Entity> MakeLensFlare(TCAD_EntityList& aList, std::uint8_t aKind,
                                           const TEntityBuildArgs& a) {
  return std::make_unique<TLensFlare_>(a.Visible, a.P1, a.ColIndex, a.LayerID, a.LinetypeID, &aList, aKind,
                                       a.Entityhandle);
}

// Constructed during static initialisation, which ties the factory to its kind without an explicit
// call here.
const TEntityKindRegistrar cLensFlareKind(ek::LensFlare, &MakeLensFlare);

std::string HexText(std::uint32_t aValue) {
  // Eight digits hold any 32-bit value in hexadecimal, so the conversion cannot run out of room.
  // No terminator is written, which is why the string is built from the range up to end; 1282
  // gives "502".
  char text[8];
  const auto end = std::to_chars(text, text + sizeof text, aValue, 16).ptr;
  return std::string(text, end);
}

// Only differences between two results matter. A steady clock keeps changes of the system time out
// of the growth of a dynamic flare.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sine and cosine of aCount angles from 0 to 360 degrees in aCount - 1 equal steps.
void FillTables(int aCount, std::vector<float>& aSin, std::vector<float>& aCos) {
  aSin.resize(static_cast<std::size_t>(aCount));
  aCos.resize(static_cast<std::size_t>(aCount));
  // Dividing by aCount - 1 makes the last entry repeat the first direction, which closes the fans
  // and the ring without an extra vertex. 64 entries give 63 steps of about 5.7 degrees. aCount
  // must be at least 2, or the division is by zero; SetResolution ensures this.
  const double step = 2.0 * std::numbers::pi / (aCount - 1);
  for (int i = 0; i < aCount; ++i) {
    aSin[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(i * step));
    aCos[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(i * step));
  }
}

// The pixel projection: one unit is one pixel, the origin at the viewport centre.
Matrix PixelProjection(int aWidth, int aHeight) {
  // Scaling by 2 / size maps half the viewport to 1: at width 800, x = 400 lands on the right
  // edge. Depth passes through unchanged, which QueryOcclusion relies on when it draws at z = 1.
  Matrix m = foundation::IdentityMatrix;
  m.At(0, 0) = 2.0 / aWidth;
  m.At(1, 1) = 2.0 / aHeight;
  return m;
}

void Vertex2(IGLRenderer& gl, double x, double y) {
  gl.Vertex(x, y, 0);
}

}  // namespace

// Unsigned overflow supplies the modulus, and the caller's seed is advanced in place, so the
// number and order of calls determine the pattern. Seed 1 becomes 134775814 and returns about
// 0.0314.
double FlareRandom(std::uint32_t& aSeed) {
  aSeed = aSeed * 134775813u + 1u;
  return aSeed / 4294967296.0;
}

TLensFlare_::TLensFlare_(bool Visibility_, const TPoint3D& Position_, std::int16_t ColIndex_,
                         std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const std::string& Entityhandle_)
    : TPoint_(1, 1.0, Visibility_, foundation::AxisZ3D, 0.0, 0.0, Position_, ColIndex_, LayerID_, LinetypeID_,
              ParentEntityList_, EntityKind_, Entityhandle_),
      Clock(&SteadySeconds) {
  // Adds to the style bits already set by the base. The picture depends on the camera, the clock
  // and the previous frame, so it has to be produced anew for each drawing.
  SetObjectStyle(static_cast<std::uint8_t>(ObjectStyle() | osDirectDraw | osNoVisibilityCulling));
  // FResolution starts at 0, so this call passes the equality test and builds the tables for the
  // first time. Without it the glow, ring and rays would have no vertices.
  SetResolution(64);
}

// Like the other plain setters below, it stores without comparing, so setting the same value again
// still marks the structure changed.
void TLensFlare_::SetSize(int aValue) {
  FSize = aValue;
  StructureChanged();
}
void TLensFlare_::SetSeed(int aValue) {
  FSeed = aValue;
  StructureChanged();
}
void TLensFlare_::SetSqueeze(float aValue) {
  FSqueeze = aValue;
  StructureChanged();
}
void TLensFlare_::SetNumStreaks(int aValue) {
  FNumStreaks = aValue;
  StructureChanged();
}
void TLensFlare_::SetStreakWidth(float aValue) {
  FStreakWidth = aValue;
  StructureChanged();
}
void TLensFlare_::SetStreakAngle(float aValue) {
  FStreakAngle = aValue;
  StructureChanged();
}
void TLensFlare_::SetNumSecs(int aValue) {
  FNumSecs = aValue;
  StructureChanged();
}

void TLensFlare_::SetResolution(int aValue) {
  // Clamping comes before the comparison, so a request for 0 or 1 counts as 2 and does nothing
  // when the resolution is already 2.
  aValue = std::max(aValue, 2);
  if (aValue == FResolution) return;
  FResolution = aValue;
  StructureChanged();
  BuildTables();
}

void TLensFlare_::BuildTables() {
  // The rays use a table twenty times finer, with one line per entry: 1280 lines at resolution 64.
  FillTables(FResolution * 20, FSin20Res, FCos20Res);
  FillTables(FResolution, FSinRes, FCosRes);
}

void TLensFlare_::SetAutoZTest(bool aValue) {
  if (aValue == FAutoZTest) return;
  FAutoZTest = aValue;
  StructureChanged();
}

void TLensFlare_::SetElements(TFlareElements aValue) {
  if (aValue == FElements) return;
  FElements = aValue;
  StructureChanged();
}

void TLensFlare_::SetGlowGradient(const TGLFlareGradient& aValue) {
  FGlowGradient = aValue;
  StructureChanged();
}

TLensFlare_::~TLensFlare_() {
  // The registered callbacks capture this, so they must be withdrawn before the object goes.
  SetPreRenderPoint(nullptr);
}

// Unregisters from the old point before registering with the new one, so at most one point calls
// this flare. The second callback clears the pointer when the point itself goes, which keeps the
// destructor from calling a point that no longer exists.
void TLensFlare_::SetPreRenderPoint(TGLRenderPoint* aValue) {
  if (aValue == FPreRenderPoint) return;
  if (FPreRenderPoint != nullptr) FPreRenderPoint->UnRegisterCallback(this);
  FPreRenderPoint = aValue;
  if (FPreRenderPoint != nullptr)
    FPreRenderPoint->RegisterCallback(
        this, [this](TRenderContextInfo& rci) { PreRender(rci); }, [this] { FPreRenderPoint = nullptr; });
}

void TLensFlare_::PreRender(TRenderContextInfo& rci) {
  // The callback stays registered after the texture is made, so this test ends each later call
  // early. A failed attempt leaves FTexRays empty, and the next frame tries again.
  if (FTexRays || rci.Renderer == nullptr || FSize <= 0) return;
  IGLRenderer& gl = *rci.Renderer;
  const int width = rci.ViewWidth, height = rci.ViewHeight;
  int t = 1;
  while (t < FSize) t *= 2;
  // Size 50 gives 64, which is below 75, so the side becomes 128. Size 40 also gives 64, which is
  // not below 60, and stays. A reported limit of 0 means that no limit is applied.
  if (t < 1.5 * FSize) t *= 2;
  const int largest = gl.MaxTextureSize();
  while (largest > 0 && t > largest) t /= 2;
  // The extra 4 pixels are a 2-pixel border on each side of the square that is read back.
  if (t + 4 > width || t + 4 > height) return;
  gl.MatrixMode(TGLMatrixMode::Projection);
  gl.PushMatrix();
  gl.LoadMatrix(PixelProjection(width, height));
  // Moves the origin from the viewport centre to its lower left corner, so that the coordinates
  // below equal the pixel positions ReadPixels uses.
  gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({-width * 0.5, -height * 0.5, 0}));
  gl.MatrixMode(TGLMatrixMode::ModelView);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.PushAttrib(TGLAttrib::Enable);
  gl.Disable(TGLCapability::Lighting);
  gl.Disable(TGLCapability::DepthTest);
  gl.Disable(TGLCapability::CullFace);
  gl.Disable(TGLCapability::Texture2D);
  gl.DepthMask(false);
  // With blending off, the transparent black quad overwrites what is in the frame buffer.
  // Otherwise the scene behind it would end up in the texture.
  gl.Disable(TGLCapability::Blend);
  gl.Color({0, 0, 0, 0});
  gl.Begin(TGLPrimitive::Quads);
  Vertex2(gl, 0, 0);
  Vertex2(gl, t + 4, 0);
  Vertex2(gl, t + 4, t + 4);
  Vertex2(gl, 0, t + 4);
  gl.End();
  gl.Enable(TGLCapability::Blend);
  gl.BlendFunc(TGLBlendFactor::SrcAlpha, TGLBlendFactor::One);
  // Puts the origin in the middle of the square to be read: for t = 128 this is (66, 66), the
  // centre of pixels 2 to 129.
  gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({t / 2.0 + 2, t / 2.0 + 2, 0}));
  std::uint32_t seed = static_cast<std::uint32_t>(FSeed);
  DrawRayLines(gl, t / 2.0, seed);
  // Must come before the state is restored and anything else is drawn, because the rays exist only
  // in the frame buffer until they are read.
  std::optional<std::vector<std::uint8_t>> pixels = gl.ReadPixels(2, 2, t, t);
  // The depth mask is not part of the enable attributes, so PopAttrib would not bring it back.
  gl.DepthMask(true);
  gl.PopAttrib();
  gl.PopMatrix();
  gl.MatrixMode(TGLMatrixMode::Projection);
  gl.PopMatrix();
  gl.MatrixMode(TGLMatrixMode::ModelView);
  // Checked after the matrices and attributes are restored, so the exception leaves the stacks
  // balanced, and before the texture is stored.
  if (const std::uint32_t error = gl.TakeError(); error != 0)
    throw EOpenGLError("OpenGL error 0x" + HexText(error) + " while the lens flare prepared its rays");
  if (pixels) FTexRays = std::make_unique<TGLTextureImage>(t, t, std::move(*pixels));
}

void TLensFlare_::DrawRayLines(IGLRenderer& gl, double aSize, std::uint32_t& aSeed) const {
  gl.LineWidth(1);
  gl.Begin(TGLPrimitive::Lines);
  for (std::size_t i = 0; i < FSin20Res.size(); ++i) {
    // Takes exactly one random number per line, even for short ones. With aSize 50 an even line is
    // shorter than 50 and an odd one shorter than 75.
    const double r = (i % 2 == 0 ? 1.0 : 1.5) * FlareRandom(aSeed) * aSize;
    gl.Color(FRaysGradient.FromColor);
    Vertex2(gl, 0, 0);
    gl.Color(FRaysGradient.ToColor);
    Vertex2(gl, r * FCos20Res[i], r * FSqueeze * FSin20Res[i]);
  }
  gl.End();
}

// Chooses between the two visibility tests: when this is true BuildList skips its depth read, so
// only one of them writes FlareIsNotOccluded in a frame.
bool TLensFlare_::UsesOcclusionQuery(IGLRenderer& gl) const {
  return FAutoZTest && Dynamic && gl.OcclusionQueriesSupported();
}

void TLensFlare_::QueryOcclusion(IGLRenderer& gl, double aPosX, double aPosY) {
  // Visible is assumed until a count says otherwise, which covers a newly allocated query and a
  // result that is not available. The earlier count has to be fetched before BeginQuery, since
  // starting the same query again discards it. DrawFlare has already settled the size by now, so
  // the count read here first affects the next frame.
  FlareIsNotOccluded = true;
  gl.ColorMask(false, false, false, false);
  gl.DepthMask(false);
  // A name of another context means nothing here: this context gets its own.
  if (!FOcclusionQuery.HeldBy(gl))
    FOcclusionQuery.AllocateHandle(gl);
  else if (const std::optional<std::uint32_t> count = gl.QueryPixelCount(FOcclusionQuery.Handle()))
    FlareIsNotOccluded = *count != 0;
  gl.BeginQuery(FOcclusionQuery.Handle());
  // The quad lies at the far plane, so less-or-equal is needed for it to pass against a depth
  // buffer cleared to the farthest value; plain less would reject it everywhere. The colour and
  // depth masks keep it from leaving a trace.
  gl.DepthFunc(TGLDepthFunc::LEqual);
  gl.Begin(TGLPrimitive::Quads);
  gl.Vertex(aPosX + 2, aPosY, 1);
  gl.Vertex(aPosX, aPosY + 2, 1);
  gl.Vertex(aPosX - 2, aPosY, 1);
  gl.Vertex(aPosX, aPosY - 2, 1);
  gl.End();
  gl.DepthFunc(TGLDepthFunc::Less);
  gl.EndQuery();
  gl.ColorMask(true, true, true, true);
  gl.DepthMask(true);
}

void TLensFlare_::BuildList(TRenderContextInfo& rci, TParentDrawStates) {
  if (rci.Picking) return;
  TCAD_Document* doc = CADDocument();
  TCAD_View* view = doc != nullptr ? doc->CurrentView() : nullptr;
  // The render context's size takes precedence, and the view's is used when that is not positive.
  // With neither, the size is 0 and DrawFlare draws nothing.
  const int width = rci.ViewWidth > 0 ? rci.ViewWidth : (view != nullptr ? view->ViewerWidth() : 0);
  const int height = rci.ViewHeight > 0 ? rci.ViewHeight : (view != nullptr ? view->ViewerHeight() : 0);
  double x = 0, y = 0;
  bool inViewport = false;
  TPoint3D projected{}, eye{};
  if (view != nullptr) {
    const TSceneCamera& camera = view->ClientAreaCamera();
    const TPoint3D toFlare = Fp1 - camera.Position;
    // Signed distance along the viewing direction. A point behind the camera could still project
    // to a pixel inside the viewport, so it is ruled out before projecting.
    const double ahead =
        camera.Direction.x * toFlare.x + camera.Direction.y * toFlare.y + camera.Direction.z * toFlare.z;
    if (ahead > 0) {
      const Matrix ocs = view->GetCurrentOCS();
      const foundation::TPoint pixel = view->CAD_to_Screen(Fp1, &ocs);
      projected = foundation::TransformPoint(Fp1, ocs);
      eye = camera.Position;
      x = pixel.X;
      // Screen rows count downwards while the flare's pixels count upwards: in a viewport 600
      // high, row 100 becomes y = 500.
      y = height - static_cast<double>(pixel.Y);
      inViewport = x >= 0 && x < width && y >= 0 && y < height;
      if (!inViewport) x = y = 0;
    }
  }
  // Called even when the flare is off screen or there is no view, so that a dynamic flare goes on
  // shrinking and its frame time stays current.
  DrawFlare(*rci.Renderer, x, y, width, height, inViewport);
  // The size above used the previous frame's state; this frame's depth decides the next one. The
  // flare writes no depth itself, so the buffer holds only what was drawn before it. Off screen
  // there is no pixel to read and the state stays as it was.
  if (FAutoZTest && inViewport && !UsesOcclusionQuery(*rci.Renderer)) {
    // inViewport can only be true when a view was found, so view is not null here.
    const TSceneProjection projection(view->ClientAreaCamera(),
                                      TSceneViewport{view->ViewerWidth(), view->ViewerHeight()});
    const std::optional<float> depth =
        rci.Renderer->ReadDepth(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    // A back end without a depth buffer knows of nothing that hides the flare.
    FlareIsNotOccluded = !depth || DepthShowsPoint(projection, eye, projected, *depth);
  }
}

bool TLensFlare_::DepthShowsPoint(const TSceneProjection& aProjection, const TPoint3D& aEye,
                                  const TPoint3D& aPoint, float aBufferDepth) {
  const TPoint3D toEye = aEye - aPoint;
  const double distance = std::sqrt(toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z);
  // Within one unit of the eye nothing can stand more than one unit in front of the flare.
  if (!(distance > 1.0)) return true;
  // The surface hides the flare when it lies nearer than the point one unit towards the eye; the
  // window depth grows with the distance along the ray, so the depths compare as the distances do.
  const std::optional<TPoint3D> nearer = aProjection.WorldToScreen(aPoint + toEye.Scale(1.0 / distance));
  if (!nearer) return true;
  // With the eye 10 units from the flare, the limit is the point 9 units from the eye. A surface
  // at 8 units has a smaller depth and hides the flare; one at 9.5 does not.
  return aBufferDepth > nearer->z;
}

void TLensFlare_::UpdateSize(bool aInViewport) {
  const bool shown = aInViewport && FlareIsNotOccluded;
  if (!Dynamic) {
    // Forgetting the time makes the first frame after switching to Dynamic start with a step of 0
    // rather than the whole time since some earlier frame.
    FLastFrameTime = -1.0;
    FCurrSize = shown ? static_cast<float>(FSize) : 0.0f;
    return;
  }
  // The time step of a dynamic flare: the time since its previous frame (0 for the first one).
  const double now = Clock ? Clock() : 0.0;
  // A clock that runs backwards yields 0, so the size never moves the wrong way.
  FDeltaTime = FLastFrameTime < 0 ? 0.0f : static_cast<float>(std::max(0.0, now - FLastFrameTime));
  FLastFrameTime = now;
  // The rate is ten full sizes per second, so growing or vanishing takes 0.1 s. At size 50, a
  // frame of 0.016 s changes it by 8 pixels.
  const float step = FDeltaTime * 10.0f * static_cast<float>(FSize);
  FCurrSize =
      shown ? std::min(FCurrSize + step, static_cast<float>(FSize)) : std::max(FCurrSize - step, 0.0f);
}

void TLensFlare_::DrawFlare(IGLRenderer& gl, double aX, double aY, int aWidth, int aHeight,
                            bool aInViewport) {
  // Runs before the check for an empty viewport, so size and time advance even when nothing can be
  // drawn.
  UpdateSize(aInViewport);
  if (aWidth <= 0 || aHeight <= 0) return;
  // The flare lives in pixels about the viewport centre: no model-view transformation (our view's
  // projection is the whole camera projection, which would distort it), the pixel projection alone.
  gl.MatrixMode(TGLMatrixMode::ModelView);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(TGLMatrixMode::Projection);
  gl.PushMatrix();
  const Matrix pixels = PixelProjection(aWidth, aHeight);
  gl.LoadMatrix(pixels);
  // Runs before DrawParts, which moves the projection and turns the depth test off; the query
  // needs neither changed. The coordinates are converted from the lower left corner to the
  // viewport centre.
  if (aInViewport && UsesOcclusionQuery(gl)) QueryOcclusion(gl, aX - aWidth * 0.5, aY - aHeight * 0.5);
  DrawParts(gl, aX - aWidth * 0.5, aY - aHeight * 0.5, pixels);
  gl.PopMatrix();
  gl.MatrixMode(TGLMatrixMode::ModelView);
  gl.PopMatrix();
}

void TLensFlare_::DrawParts(IGLRenderer& gl, double aPosX, double aPosY, const Matrix& aPixels) {
  std::uint32_t seed = static_cast<std::uint32_t>(FSeed);
  const double cs = FCurrSize, sq = FSqueeze;
  gl.PushAttrib(TGLAttrib::Enable);
  gl.Disable(TGLCapability::Lighting);
  // The parts are painted over whatever is there. Hiding the flare behind objects works only
  // through FCurrSize, not through the depth buffer.
  gl.Disable(TGLCapability::DepthTest);
  gl.Disable(TGLCapability::CullFace);
  gl.Enable(TGLCapability::Blend);
  gl.BlendFunc(TGLBlendFactor::SrcAlpha, TGLBlendFactor::One);
  gl.DepthMask(false);

  if ((FElements & (feGlow | feRing | feStreaks | feRays)) != 0) {
    // The projection matrix is current here, so this moves the origin to the flare's pixel for the
    // four parts in this block.
    gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({aPosX, aPosY, 0}));
    if ((FElements & feGlow) != 0) {
      gl.Begin(TGLPrimitive::TriangleFan);
      gl.Color(FGlowGradient.FromColor);
      Vertex2(gl, 0, 0);
      gl.Color(FGlowGradient.ToColor);
      // The rim is an ellipse when the squeeze is not 1: it reaches cs sideways and sq * cs up and
      // down.
      for (std::size_t i = 0; i < FSinRes.size(); ++i) Vertex2(gl, cs * FCosRes[i], sq * cs * FSinRes[i]);
      gl.End();
    }
    if ((FElements & feStreaks) != 0 && FNumStreaks > 0) {
      gl.LineWidth(FStreakWidth);
      gl.Begin(TGLPrimitive::Lines);
      const double f = 1.5 * cs;
      for (int i = 0; i < FNumStreaks; ++i) {
        // Spreads the streaks evenly over a full turn from the start angle: four streaks at angle
        // 0 point to 0, 90, 180 and 270 degrees. The count above 0 is checked beforehand, so the
        // division holds.
        const double a = FStreakAngle * std::numbers::pi / 180.0 + i * 2.0 * std::numbers::pi / FNumStreaks;
        gl.Color(FStreaksGradient.FromColor);
        Vertex2(gl, 0, 0);
        gl.Color(FStreaksGradient.ToColor);
        Vertex2(gl, f * std::cos(a), sq * f * std::sin(a));
      }
      gl.End();
    }
    if ((FElements & feRays) != 0) {
      if (FTexRays) {
        // The texture holds the rays as they were added up in the frame buffer: its colours are
        // added as they are (white takes nothing away from them), not weighted once more by alpha.
        gl.BlendFunc(TGLBlendFactor::One, TGLBlendFactor::One);
        gl.Color({1, 1, 1, 1});
        gl.BindTexture(FTexRays.get());
        gl.Enable(TGLCapability::Texture2D);
        gl.Begin(TGLPrimitive::Quads);
        gl.TexCoord(0, 0);
        // The square is not squeezed, because DrawRayLines already applied the squeeze when the
        // texture was made.
        Vertex2(gl, -cs, -cs);
        gl.TexCoord(1, 0);
        Vertex2(gl, cs, -cs);
        gl.TexCoord(1, 1);
        Vertex2(gl, cs, cs);
        gl.TexCoord(0, 1);
        Vertex2(gl, -cs, cs);
        gl.End();
        gl.Disable(TGLCapability::Texture2D);
        gl.BindTexture(nullptr);
        // Returns to the weighting by alpha that the ring and the secondary flares expect.
        gl.BlendFunc(TGLBlendFactor::SrcAlpha, TGLBlendFactor::One);
      } else {
        DrawRayLines(gl, cs, seed);
      }
    }
    if ((FElements & feRing) != 0) {
      const double w = cs / 15.0;
      // Start point at angle 0. The first pass therefore yields quads without area, and each later
      // pass joins the previous direction to the current one.
      double c = 0.6, s = 0.0;
      gl.Begin(TGLPrimitive::Quads);
      for (std::size_t i = 0; i < FSinRes.size(); ++i) {
        const double c0 = 0.6 * FCosRes[i], s0 = 0.6 * sq * FSinRes[i];
        gl.Color(FGlowGradient.ToColor);
        // Two bands meet at the middle of the ring, where the ring colour is; both outer edges
        // take the glow's end colour. For cs = 45, w is 3 and the radii are 25.2, 27 and 28.8.
        Vertex2(gl, (cs - w) * c, (cs - w) * s);
        gl.Color(FRingGradient.FromColor);
        Vertex2(gl, cs * c, cs * s);
        Vertex2(gl, cs * c0, cs * s0);
        gl.Color(FGlowGradient.ToColor);
        Vertex2(gl, (cs - w) * c0, (cs - w) * s0);

        gl.Color(FRingGradient.FromColor);
        Vertex2(gl, cs * c, cs * s);
        Vertex2(gl, cs * c0, cs * s0);
        gl.Color(FGlowGradient.ToColor);
        Vertex2(gl, (cs + w) * c0, (cs + w) * s0);
        Vertex2(gl, (cs + w) * c, (cs + w) * s);
        c = c0;
        s = s0;
      }
      gl.End();
    }
    // Drop the translation: the secondaries are placed from the screen centre.
    gl.LoadMatrix(aPixels);
  }

  if ((FElements & feSecondaries) != 0) {
    for (int j = 1; j <= FNumSecs; ++j) {
      // The position is drawn before the radius, two numbers per flare; swapping them would change
      // the pattern for a given seed.
      const double r = 2.0 * FlareRandom(seed) - 1.0;
      // A factor on the line through the screen centre: negative values fall on the far side, and
      // positive ones stop at 0.8 of the way to the flare. With the flare at (200, 100), r = 0.5
      // gives (80, 40) and r = -0.5 gives (-100, -50).
      const double k = r < 0 ? r : 0.8 * r;
      const double cx = aPosX * k, cy = aPosY * k;
      const TGLFlareGradient& g = j % 3 == 0 ? FGlowGradient : FSecondariesGradient;
      // Ranges from 0.025 to just under 0.275 of the current size, so the discs grow and shrink
      // with the flare: 1.25 to 13.75 pixels at size 50.
      const double radius = (FlareRandom(seed) + 0.1) * cs * 0.25;
      gl.Begin(TGLPrimitive::TriangleFan);
      gl.Color(g.FromColor);
      Vertex2(gl, cx, cy);
      gl.Color(g.ToColor);
      for (std::size_t i = 0; i < FSinRes.size(); ++i)
        Vertex2(gl, cx + radius * FCosRes[i], cy + radius * FSinRes[i]);
      gl.End();
    }
  }
  // Set by hand because the saved enable attributes do not include the depth mask; left off, later
  // objects would write no depth.
  gl.DepthMask(true);
  gl.PopAttrib();
}

}  // namespace cad
