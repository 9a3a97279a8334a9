// A head form of an anchor (the thread or head variant an anchor article is sold with), with its
// product ranges and their sort positions. Ranges and pictures are observed, never owned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/bild.h"
#include "catalogue/duebel_types.h"
#include "catalogue/product_lists.h"
#include "catalogue/produktpalette_map.h"

namespace catalogue {

class TDuebelKopfform : public TPicturedDBObject {
 public:
  TDuebelKopfform();
  ~TDuebelKopfform() override;
  // Copies name, washer usage, head version, standard flag, the ranges and their sort positions.
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  TWasherUsageType WasherUsage() const { return FWasherUsage; }
  void SetWasherUsage(TWasherUsageType value) { FWasherUsage = value; }
  THeadVersions Typ() const { return FTyp; }
  void SetTyp(THeadVersions value) { FTyp = value; }
  const std::shared_ptr<IProduktpaletteList>& Produktpaletten() const { return FProduktpaletten; }
  const TProduktpaletteMap<std::int32_t>& Sortorder() const { return FSortOrder; }
  bool IsStandard() const { return FIsStandard; }
  void SetIsStandard(bool value) { FIsStandard = value; }
  // The first picture of kind btAuswahl; nullptr when none.
  TBild* BildKopf() const;

  // Appends a given range with its sort position; a range added twice raises ECatalogueError
  // ("Duplicates not allowed") and leaves the head form unchanged.
  void AddProduktpalette(TProduktpalette* produktpalette, std::int32_t sortOrder);
  void RemoveProduktpalette(const TProduktpalette* produktpalette);
  void ClearProduktpaletten();

 protected:
  std::string FName;
  TWasherUsageType FWasherUsage = TWasherUsageType::NichtErlaubt;
  THeadVersions FTyp = THeadVersions::hv_None;
  std::shared_ptr<IProduktpaletteList> FProduktpaletten;
  TProduktpaletteMap<std::int32_t> FSortOrder;
  bool FIsStandard = false;
};

}  // namespace catalogue
