// A mortar family (injection mortar system) with its mortar articles, accessories and product
// ranges (with a sort position and an automatic-calculation flag per range). Everything it lists
// is observed, never owned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/bild.h"
#include "catalogue/product_lists.h"
#include "catalogue/produktpalette_map.h"

namespace catalogue {

class TMoertelFamilie : public TPicturedDBObject {
 public:
  TMoertelFamilie();
  ~TMoertelFamilie() override;
  // Copies names, supervisor flag, articles, accessories, ranges and both per-range maps.
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  const std::string& NameInDB() const { return FNameInDB; }
  void SetNameInDB(std::string value) { FNameInDB = std::move(value); }
  // May be empty.
  const std::string& DisplayName() const { return FDisplayName; }
  void SetDisplayName(std::string value) { FDisplayName = std::move(value); }
  const std::shared_ptr<IMoertelArtikelList>& MoertelArtikel() const { return FMoertelartikel; }
  const std::shared_ptr<IProduktpaletteList>& Produktpaletten() const { return FProduktpaletten; }
  const TProduktpaletteMap<std::int32_t>& Sortorder() const { return FSortOrder; }
  const std::shared_ptr<IZubehoerArtikelList>& ZubehoerArtikel() const { return FZubehoerartikel; }
  bool IsSupervisor() const { return FIsSupervisor; }
  void SetIsSupervisor(bool value) { FIsSupervisor = value; }

  // Appends a given range with its sort position and automatic-calculation flag; a range added
  // twice raises ECatalogueError ("Duplicates not allowed") and leaves the family unchanged.
  void AddProduktpalette(TProduktpalette* produktpalette, std::int32_t sortOrder, bool useForAutoCalculation);
  void RemoveProduktpalette(const TProduktpalette* produktpalette);
  void ClearProduktpaletten();
  // The stored flag; false for a range that was never added.
  bool GetUseForAutoCalculation(const TProduktpalette* produktpalette) const;

  // Append when given; remove when present.
  void AddMoertelArtikel(TMoertelArtikel* artikel);
  void RemoveMoertelArtikel(const TMoertelArtikel* artikel);
  void AddZubehoerArtikel(TZubehoerArtikel* artikel);
  void RemoveZubehoerArtikel(const TZubehoerArtikel* artikel);

 protected:
  std::string FName;
  std::string FNameInDB;
  std::string FDisplayName;
  std::shared_ptr<IMoertelArtikelList> FMoertelartikel;
  std::shared_ptr<IProduktpaletteList> FProduktpaletten;
  TProduktpaletteMap<std::int32_t> FSortOrder;
  TProduktpaletteMap<bool> FAutoCalculationDictionary;
  std::shared_ptr<IZubehoerArtikelList> FZubehoerartikel;
  bool FIsSupervisor = false;
};

}  // namespace catalogue
