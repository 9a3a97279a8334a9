// The texture pictures of the anchor picture's materials, made at start-up from a fixed seed so every
// picture of a project looks the same: concrete speckle, brushed steel and the hatch of a broken edge.
// Headless; any thread (each call makes a new picture).
#pragma once

#include <memory>

#include "cad/scene_render.h"

namespace cad {

// Grey concrete with darker and lighter grains; 64 x 64 pixels repeating every aRepeatLength.
std::shared_ptr<const TGLTextureImage> MakeConcreteTexture(double aRepeatLength);
// Light steel grey with fine streaks along s; 64 x 64 pixels.
std::shared_ptr<const TGLTextureImage> MakeSteelTexture(double aRepeatLength);
// Diagonal dark lines on a light concrete grey, as a broken edge is hatched; 32 x 32 pixels.
std::shared_ptr<const TGLTextureImage> MakeBrokenEdgeTexture(double aRepeatLength);

}  // namespace cad
