#include "picture/picture_materials.h"

#include <memory>

#include "cad/cad_textures.h"

namespace picture {

namespace {

// The texture scale 0.002 of the material table: one picture per 500 mm.
constexpr double cRepeat = 500.0;

cad::TGLLibMaterial Material(const char* aName, cad::TGLColor4f aAmbient, cad::TGLColor4f aDiffuse,
                             cad::TGLColor4f aEmission, cad::TGLColor4f aSpecular, float aShininess,
                             std::shared_ptr<const cad::TGLTextureImage> aTexture) {
  cad::TGLLibMaterial material;
  material.TextureEnabled = aTexture != nullptr;
  material.Texture = std::move(aTexture);
  material.Name = aName;
  material.Material.Ambient = aAmbient;
  material.Material.Diffuse = aDiffuse;
  material.Material.Emission = aEmission;
  material.Material.Specular = aSpecular;
  material.Material.Shininess = aShininess;
  return material;
}

}  // namespace

cad::TGLMaterialLibrary PictureMaterials() {
  cad::TGLMaterialLibrary library;
  // The front faces' settings of the picture's material table.
  library.Materials.push_back(Material("Beton", {0.263f, 0.263f, 0.263f, 1}, {0.294f, 0.294f, 0.294f, 1},
                                       {0.278f, 0.271f, 0.271f, 1}, {0.38f, 0.373f, 0.373f, 1}, 0,
                                       cad::MakeConcreteTexture(cRepeat)));
  library.Materials.push_back(Material("Stahl", {0.125f, 0.125f, 0.298f, 1}, {0.075f, 0.075f, 0.196f, 1},
                                       {0.149f, 0.149f, 0.2f, 1}, {0.506f, 0.565f, 0.847f, 0.651f}, 128,
                                       cad::MakeSteelTexture(cRepeat)));
  // A broken surface: only its emission is given, the rough texture left out; a shade darker than
  // the concrete's faces so the broken sides read apart from the edges.
  library.Materials.push_back(Material("Kante", {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1},
                                       {0.392f, 0.392f, 0.392f, 1}, {0, 0, 0, 1}, 0,
                                       cad::MakeBrokenEdgeTexture(cRepeat)));
  return library;
}

}  // namespace picture
