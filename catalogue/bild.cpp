/*
 * Copies pictures and finds them by kind in the list of a pictured object. GetBild and
 * GetMontagebild both go through FirstBildOfTyp, so list order decides when several pictures share
 * a kind.
 */
#include "catalogue/bild.h"

#include <string_view>

namespace catalogue {
namespace {

// Builds an independent image from the bytes of the old one, since each picture is the sole owner
// of its images. No image stays no image.
std::unique_ptr<TCatalogueImage> CopyImage(const TCatalogueImage* image) {
  if (image == nullptr) return nullptr;
  const auto& data = image->Data();
  return TCatalogueImage::FromBlob(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace

TBild::TBild() = default;
TBild::~TBild() = default;

void TBild::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* bild = dynamic_cast<const TBild*>(&source);
  if (bild == nullptr || bild == this) return;
  FName = bild->FName;
  // This frees the previous image, so pointers obtained earlier from Image() or ImageSmall() are
  // invalid after the copy.
  FImage = CopyImage(bild->FImage.get());
  FImageSmall = CopyImage(bild->FImageSmall.get());
  FBildTyp = bild->FBildTyp;
  FMaterial = bild->FMaterial;
}

// Null entries in the list are skipped.
TBild* FirstBildOfTyp(const IBildList* bilder, TBildType typ) {
  if (bilder == nullptr) return nullptr;
  return bilder->FirstOrDefault(
      [typ](const TBild* bild) { return bild != nullptr && bild->BildTyp() == typ; });
}

TPicturedDBObject::TPicturedDBObject() : FBilder(std::make_shared<TBildList>()) {}
TPicturedDBObject::~TPicturedDBObject() = default;

TBild* TPicturedDBObject::GetBild() const {
  return FirstBildOfTyp(FBilder.get(), TBildType::btDuebel);
}

TBild* TPicturedDBObject::GetMontagebild() const {
  return FirstBildOfTyp(FBilder.get(), TBildType::btMontage);
}

void TPicturedDBObject::AddBild(TBild* bild) {
  if (bild != nullptr) FBilder->Add(bild);
}

void TPicturedDBObject::RemoveBild(const TBild* bild) {
  FBilder->Remove(bild);
}

}  // namespace catalogue
