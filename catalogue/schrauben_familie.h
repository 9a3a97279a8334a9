// A screw family with its screw articles (observed, never owned).
#pragma once

#include <memory>
#include <string>

#include "catalogue/bild.h"
#include "catalogue/product_lists.h"

namespace catalogue {

class TSchraubenFamilie : public TPicturedDBObject {
 public:
  TSchraubenFamilie();
  ~TSchraubenFamilie() override;
  // Copies the name and the articles.
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  const std::shared_ptr<ISchraubenArtikelList>& SchraubenArtikel() const { return FSchraubenArtikel; }
  // Append when given; remove when present.
  void AddSchraubenArtikel(TSchraubenArtikel* artikel);
  void RemoveSchraubenArtikel(const TSchraubenArtikel* artikel);

 protected:
  std::string FName;
  std::shared_ptr<ISchraubenArtikelList> FSchraubenArtikel;
};

}  // namespace catalogue
