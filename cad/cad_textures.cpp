#include "cad/cad_textures.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/dovetta_error.h"

namespace cad {
namespace {

bool IsPowerOfTwo(int aValue) {
  return aValue > 0 && (aValue & (aValue - 1)) == 0;
}

std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

// A small linear congruential source: the same seed gives the same grains on every machine.
class TGrainSource {
 public:
  explicit TGrainSource(std::uint32_t aSeed) : FState(aSeed) {}
  // Uniform in [0, 1).
  double Next() {
    FState = FState * 1664525u + 1013904223u;
    return (FState >> 8) / 16777216.0;
  }

 private:
  std::uint32_t FState;
};

std::uint8_t Channel(double aValue) {
  return static_cast<std::uint8_t>(std::clamp(aValue, 0.0, 255.0));
}

struct TPicture {
  int Size;
  std::vector<std::uint8_t> Rgba;
  explicit TPicture(int aSize) : Size(aSize), Rgba(static_cast<std::size_t>(4 * aSize * aSize), 255) {}
  void Set(int aX, int aY, double aR, double aG, double aB) {
    const std::size_t at = 4 * (static_cast<std::size_t>(aY) * Size + aX);
    Rgba[at] = Channel(aR);
    Rgba[at + 1] = Channel(aG);
    Rgba[at + 2] = Channel(aB);
  }
};

}  // namespace

TGLTextureImage::TGLTextureImage(int aWidth, int aHeight, std::vector<std::uint8_t> aRgba,
                                 double aRepeatLength)
    : FWidth(aWidth),
      FHeight(aHeight),
      FRgba(std::move(aRgba)),
      FRepeatLength(aRepeatLength),
      FId(NextTextureId()) {
  if (!IsPowerOfTwo(aWidth) || !IsPowerOfTwo(aHeight) || aWidth > 4096 || aHeight > 4096 ||
      FRgba.size() != 4 * static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight))
    throw foundation::EDovettaError("A texture picture needs power-of-two sides and 4 bytes per pixel");
  if (!(aRepeatLength > 0) || !std::isfinite(aRepeatLength))
    throw foundation::EDovettaError("A texture picture needs a positive repeat length");
}

std::shared_ptr<const TGLTextureImage> MakeConcreteTexture(double aRepeatLength) {
  TPicture picture(64);
  TGrainSource grains(0x5eed0001u);
  for (int y = 0; y < picture.Size; ++y)
    for (int x = 0; x < picture.Size; ++x) {
      const double grain = grains.Next();
      // Mostly cement grey, a few dark pores and light aggregate grains.
      double grey = 178 + 24 * (grains.Next() - 0.5);
      if (grain < 0.06) grey -= 55;
      if (grain > 0.95) grey += 35;
      picture.Set(x, y, grey, grey, grey - 6);
    }
  return std::make_shared<TGLTextureImage>(picture.Size, picture.Size, std::move(picture.Rgba),
                                           aRepeatLength);
}

std::shared_ptr<const TGLTextureImage> MakeSteelTexture(double aRepeatLength) {
  TPicture picture(64);
  TGrainSource grains(0x5eed0002u);
  // One streak value per row, a little noise along it: brushing runs along s.
  for (int y = 0; y < picture.Size; ++y) {
    const double streak = 20 * (grains.Next() - 0.5);
    for (int x = 0; x < picture.Size; ++x) {
      const double grey = 196 + streak + 6 * (grains.Next() - 0.5);
      picture.Set(x, y, grey - 4, grey, grey + 6);
    }
  }
  return std::make_shared<TGLTextureImage>(picture.Size, picture.Size, std::move(picture.Rgba),
                                           aRepeatLength);
}

std::shared_ptr<const TGLTextureImage> MakeBrokenEdgeTexture(double aRepeatLength) {
  TPicture picture(32);
  for (int y = 0; y < picture.Size; ++y)
    for (int x = 0; x < picture.Size; ++x) {
      // Two lines per picture at 45 degrees, three pixels wide, so the hatch tiles seamlessly.
      const bool line = ((x + y) % 16) < 3;
      const double grey = line ? 70 : 205;
      picture.Set(x, y, grey, grey, grey);
    }
  return std::make_shared<TGLTextureImage>(picture.Size, picture.Size, std::move(picture.Rgba),
                                           aRepeatLength);
}

}  // namespace cad
