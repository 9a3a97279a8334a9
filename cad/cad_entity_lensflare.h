// The lens flare (TLensFlare_, kind 33): a camera lens-flare effect drawn in screen space at the
// pixel of its point P1 - a glow disc, a ring, streaks, rays and secondary flares strewn along the
// line through the screen centre, each coloured by a two-colour gradient. Every frame it decides
// whether it is in front of the camera and inside the viewport and sizes itself: at once, or, when
// Dynamic, growing and shrinking with the time since the previous frame. Rays and secondaries draw
// from the flare's own random sequence seeded with Seed each frame, so the flare looks the same in
// every frame and no other random state changes. Sizes in pixels, angles in degrees. Made only by
// TCAD_EntityList::AddLensflare. Interface thread only; only PreRender throws (EOpenGLError).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_entity_point.h"
#include "cad/scene_math.h"
#include "cad/scene_object.h"
#include "cad/scene_render.h"

namespace cad {

// Which parts the flare draws (a set of these bits).
enum TFlareElement : std::uint8_t { feGlow = 1, feRing = 2, feStreaks = 4, feRays = 8, feSecondaries = 16 };
using TFlareElements = std::uint8_t;
inline constexpr TFlareElements cAllFlareElements = feGlow | feRing | feStreaks | feRays | feSecondaries;

// The two colours (red, green, blue, alpha) one part of the flare runs between.
struct TGLFlareGradient {
  TGLColor4f FromColor;
  TGLColor4f ToColor;
  bool operator==(const TGLFlareGradient&) const = default;
};

// The linear congruential sequence the flare draws from: seed <- seed x 134775813 + 1 (mod 2^32),
// value seed / 2^32 in [0, 1).
double FlareRandom(std::uint32_t& aSeed);

class TLensFlare_ : public TPoint_ {
 public:
  // A point of line width 1 at Position_ with extrusion (0, 0, 1), drawn directly and never culled.
  TLensFlare_(bool Visibility_, const foundation::TPoint3D& Position_, std::int16_t ColIndex_,
              std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
              std::uint8_t EntityKind_, const std::string& Entityhandle_);
  // Leaves its render point.
  ~TLensFlare_() override;

  // Nothing in the picking pass; else the flare at the pixel of P1 in the current view. With
  // AutoZTest, an on-screen flare then reads the depth buffer at its pixel to decide whether the
  // next frame shows it (FlareIsNotOccluded).
  // A dynamic flare on a driver with occlusion queries counts instead the pixels of a small quad at
  // its pixel and takes the previous frame's count (none counted: hidden).
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  // The scene point at whose frames the flare prepares its rays texture (not owned; nullptr: the
  // rays stay lines). The flare leaves the old point; a point that goes clears the flare's.
  TGLRenderPoint* PreRenderPoint() const { return FPreRenderPoint; }
  void SetPreRenderPoint(TGLRenderPoint* aValue);
  // Draws the rays once into the frame buffer and takes them as the rays texture: a square of the
  // smallest power of two not below Size (doubled when below 1.5 x Size, at most the driver's
  // largest texture), from pixel (2, 2). Nothing once the texture exists, when the square does not
  // fit the viewport or the back end cannot read its pixels. An OpenGL error pending afterwards
  // raises EOpenGLError, and no texture is kept.
  void PreRender(TRenderContextInfo& rci);
  // The rays texture, nullptr until PreRender made it; with it the rays are one textured square.
  const TGLTextureImage* RaysTexture() const { return FTexRays.get(); }
  // Whether aBufferDepth, the window depth read at the pixel of aPoint, leaves the flare at aPoint
  // visible from aEye under aProjection: hidden only by a surface more than one drawing unit nearer
  // to the eye than the flare.
  static bool DepthShowsPoint(const TSceneProjection& aProjection, const foundation::TPoint3D& aEye,
                              const foundation::TPoint3D& aPoint, float aBufferDepth);
  // One frame at pixel (aX, aY) of an aWidth x aHeight viewport (from the lower left, y up): sizes
  // the flare by aInViewport and the occlusion state, then draws its parts about that pixel.
  // Nothing is drawn for an empty viewport.
  void DrawFlare(IGLRenderer& gl, double aX, double aY, int aWidth, int aHeight, bool aInViewport);

  // Setters of the sizes and counts store and mark the structure changed.
  int Size() const { return FSize; }
  void SetSize(int aValue);
  int Seed() const { return FSeed; }
  void SetSeed(int aValue);
  float Squeeze() const { return FSqueeze; }
  void SetSqueeze(float aValue);
  bool StoreSqueeze() const { return FSqueeze != 1.0f; }
  int NumStreaks() const { return FNumStreaks; }
  void SetNumStreaks(int aValue);
  float StreakWidth() const { return FStreakWidth; }
  void SetStreakWidth(float aValue);
  bool StoreStreakWidth() const { return FStreakWidth != 2.0f; }
  float StreakAngle() const { return FStreakAngle; }
  void SetStreakAngle(float aValue);
  int NumSecs() const { return FNumSecs; }
  void SetNumSecs(int aValue);
  // At least 2 (the tables run a full turn in Resolution - 1 steps); a change rebuilds the tables.
  int Resolution() const { return FResolution; }
  void SetResolution(int aValue);
  bool AutoZTest() const { return FAutoZTest; }
  void SetAutoZTest(bool aValue);
  TFlareElements Elements() const { return FElements; }
  void SetElements(TFlareElements aValue);
  const TGLFlareGradient& GlowGradient() const { return FGlowGradient; }
  void SetGlowGradient(const TGLFlareGradient& aValue);
  const TGLFlareGradient& RingGradient() const { return FRingGradient; }
  const TGLFlareGradient& StreaksGradient() const { return FStreaksGradient; }
  const TGLFlareGradient& RaysGradient() const { return FRaysGradient; }
  const TGLFlareGradient& SecondariesGradient() const { return FSecondariesGradient; }
  float FlareInstantaneousSize() const { return FCurrSize; }
  bool FlareIsNotOccluded = true;
  bool Dynamic = false;
  // Seconds on a steady clock; a dynamic flare takes its time step from two successive frames.
  std::function<double()> Clock;
  // The time step of the last dynamic frame, in seconds.
  float DeltaTime() const { return FDeltaTime; }

  // Sine and cosine of Resolution x 20 and of Resolution angles from 0 to 360 degrees.
  const std::vector<float>& SinRes() const { return FSinRes; }
  const std::vector<float>& CosRes() const { return FCosRes; }
  const std::vector<float>& Sin20Res() const { return FSin20Res; }
  const std::vector<float>& Cos20Res() const { return FCos20Res; }

 private:
  void BuildTables();
  void UpdateSize(bool aInViewport);
  // Drawn in the projection matrix mode over aPixels.
  void DrawParts(IGLRenderer& gl, double aPosX, double aPosY, const foundation::Matrix& aPixels);
  // The rays as lines from the origin, out to aSize (even) and 1.5 x aSize (odd lines).
  void DrawRayLines(IGLRenderer& gl, double aSize, std::uint32_t& aSeed) const;
  // The hardware test of a dynamic flare in the pixel projection about (aPosX, aPosY).
  void QueryOcclusion(IGLRenderer& gl, double aPosX, double aPosY);
  bool UsesOcclusionQuery(IGLRenderer& gl) const;

  int FSize = 50;
  float FDeltaTime = 0.0f;
  float FCurrSize = 0.0f;
  int FSeed = 1465;
  float FSqueeze = 1.0f;
  int FNumStreaks = 4;
  float FStreakWidth = 2.0f;
  float FStreakAngle = 0.0f;
  int FNumSecs = 8;
  int FResolution = 0;
  bool FAutoZTest = true;
  TFlareElements FElements = cAllFlareElements;
  std::vector<float> FSin20Res, FCos20Res, FSinRes, FCosRes;
  TGLFlareGradient FGlowGradient{{1, 1, 0.8f, 0.3f}, {1, 0.2f, 0, 0}};
  TGLFlareGradient FRingGradient{{0.5f, 0.2f, 0, 0.1f}, {0.5f, 0.4f, 0, 0.1f}};
  TGLFlareGradient FStreaksGradient{{1, 1, 1, 0.2f}, {0.2f, 0, 1, 0}};
  TGLFlareGradient FRaysGradient{{1, 0.8f, 0.5f, 0.05f}, {0.5f, 0.2f, 0, 0}};
  TGLFlareGradient FSecondariesGradient{{0, 0.2f, 1, 0}, {0, 0.8f, 0.2f, 0.15f}};
  double FLastFrameTime = -1.0;
  TGLRenderPoint* FPreRenderPoint = nullptr;
  std::unique_ptr<TGLTextureImage> FTexRays;
  // The query of a dynamic flare, freed with the flare.
  TGLQueryHandle FOcclusionQuery;
};

}  // namespace cad
