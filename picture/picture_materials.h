// The three materials the picture's entities name by their private brush: "Beton" (the concrete's
// faces), "Stahl" (the anchor plate) and "Kante" (a broken-off side): the front settings of the
// material table with the engine's texture pictures (concrete grains, brushed steel, broken-edge
// hatch), each covering 500 mm.
#pragma once

#include "cad/cad_document.h"

namespace picture {

cad::TGLMaterialLibrary PictureMaterials();

}  // namespace picture
