// The three materials the picture's entities name by their private brush: "Beton" (the concrete's
// faces), "Stahl" (the anchor plate) and "Kante" (a broken-off side). Plain lit colours; no texture
// pictures are bound.
#pragma once

#include "cad/cad_document.h"

namespace picture {

cad::TGLMaterialLibrary PictureMaterials();

}  // namespace picture
