// Catalogue pictures and the base of every catalogue object that carries pictures. A picture owns
// its two images; a pictured object's list only refers to pictures, which belong to the load that
// made them (load_generation.h).
#pragma once

#include <memory>
#include <string>

#include "catalogue/catalogue_image.h"
#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"
#include "catalogue/product_lists.h"

namespace catalogue {

class TBild : public TDBObject {
 public:
  TBild();
  ~TBild() override;
  // Copies name, kind and material; the images are copied as new pictures.
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  // nullptr when the database holds no (readable) picture.
  const TCatalogueImage* Image() const { return FImage.get(); }
  void SetImage(std::unique_ptr<TCatalogueImage> value) { FImage = std::move(value); }
  const TCatalogueImage* ImageSmall() const { return FImageSmall.get(); }
  void SetImageSmall(std::unique_ptr<TCatalogueImage> value) { FImageSmall = std::move(value); }
  TBildType BildTyp() const { return FBildTyp; }
  void SetBildTyp(TBildType value) { FBildTyp = value; }
  TMaterialType Material() const { return FMaterial; }
  void SetMaterial(TMaterialType value) { FMaterial = value; }

 protected:
  std::string FName;
  std::unique_ptr<TCatalogueImage> FImage;
  std::unique_ptr<TCatalogueImage> FImageSmall;
  TBildType FBildTyp = TBildType::btDuebel;
  TMaterialType FMaterial = TMaterialType::matOther;
};

// The first picture of a kind in a picture list; nullptr when there is none (or no list).
TBild* FirstBildOfTyp(const IBildList* bilder, TBildType typ);

class TPicturedDBObject : public TDBObject {
 public:
  TPicturedDBObject();
  ~TPicturedDBObject() override;

  const std::shared_ptr<IBildList>& Bilder() const { return FBilder; }
  // The first picture of kind btDuebel / btMontage; nullptr when none.
  virtual TBild* GetBild() const;
  virtual TBild* GetMontagebild() const;
  TBild* Bild() const { return GetBild(); }
  TBild* Montagebild() const { return GetMontagebild(); }
  // Appends a given picture; removes it when the list holds it.
  void AddBild(TBild* bild);
  void RemoveBild(const TBild* bild);

 protected:
  std::shared_ptr<IBildList> FBilder;
};

}  // namespace catalogue
