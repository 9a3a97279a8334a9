// A sieve sleeve for bonded anchors in perforated masonry. The name "-" stands for "no sleeve".
// Articles, pictures and ranges are observed, never owned. Lengths in mm as stored.
#pragma once

#include <memory>
#include <string>

#include "catalogue/bild.h"
#include "catalogue/db_object.h"
#include "catalogue/product_lists.h"

namespace catalogue {

class TSiebhuelse : public TDBObject {
 public:
  TSiebhuelse();
  ~TSiebhuelse() override;
  // Copies name, outer diameter and length, and appends the source's articles, pictures and
  // ranges to its own lists without emptying them first.
  void Assign(const TDBObject& source) override;

  const std::shared_ptr<IArtikelList>& Artikel() const { return FArtikel; }
  double Aussendurchmesser() const { return FAussendurchmesser; }
  void SetAussendurchmesser(double value) { FAussendurchmesser = value; }
  const std::shared_ptr<IBildList>& Bilder() const { return FBilder; }
  // The first picture of kind btDuebel; nullptr when none.
  TBild* Bild() const;
  double Laenge() const { return FLaenge; }
  void SetLaenge(double value) { FLaenge = value; }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  const std::shared_ptr<IProduktpaletteList>& Produktpaletten() const { return FProduktpaletten; }

 protected:
  std::shared_ptr<IArtikelList> FArtikel;
  double FAussendurchmesser = 0.0;
  std::shared_ptr<IBildList> FBilder;
  double FLaenge = 0.0;
  std::string FName;
  std::shared_ptr<IProduktpaletteList> FProduktpaletten;
};

}  // namespace catalogue
