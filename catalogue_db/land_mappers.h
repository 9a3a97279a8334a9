// The mappers of the catalogue's geographic and commercial frame: unit systems (TEinheitMapper),
// language families (TSprachFamilieMapper), countries (TLandMapper), languages (TSprachMapper) and
// product ranges (TProduktpaletteMapper). All but the units read only rows linked to one of the
// programme names they are given. They are loaded in that order, each resolving identities of the
// previous ones, and SetStandardsprachen runs after all of them. Collaborating mappers are not
// owned. Errors propagate and abort the load (see each class).
#pragma once

#include <string>
#include <vector>

#include "catalogue/einheit.h"
#include "catalogue/land.h"
#include "catalogue/product_lists.h"
#include "catalogue/produktpalette.h"
#include "catalogue/sprache.h"
#include "catalogue_db/generic_mapper.h"

namespace catalogue {

// The programme names of a mapper as the statements write them: in double quotes, in parentheses.
using TProgrammeignungen = std::vector<std::string>;

class TEinheitMapper : public TGenericMapper<TEinheit, IEinheitList, TEinheitList> {
 public:
  explicit TEinheitMapper(TDuebelDB& aDB);

 protected:
  // Throws ECatalogueError for a Value outside TEinheitenType.
  std::int32_t ReadItem(TEinheit& item, TLiteQuery& query) override;
};

class TSprachFamilieMapper : public TGenericMapper<TSprachFamilie, ISprachFamilieList, TSprachFamilieList> {
 public:
  TSprachFamilieMapper(TDuebelDB& aDB, TProgrammeignungen aProgrammeignungen);
  std::string GetWhereCondition() const override;

 protected:
  std::int32_t ReadItem(TSprachFamilie& item, TLiteQuery& query) override;

 private:
  TProgrammeignungen FProgrammeignungen;
};

class TLandMapper : public TGenericMapper<TLand, ILandList, TLandList> {
 public:
  // aUseFilter: the country filter (list only the countries the programme names in Land_Programm).
  TLandMapper(TDuebelDB& aDB, TProgrammeignungen aProgrammeignungen, TEinheitMapper& aEinheitMapper,
              TSprachFamilieMapper& aSprachFamilieMapper, bool aUseFilter);
  std::string GetWhereCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // The generic load, then the programme's units (and, with the filter, its countries), then the
  // list sorted by name. Throws ECatalogueError "Item not found: …" for a unit 1, a Land_ID of
  // Land_Programm or an Einheit_ID that is not loaded.
  void LoadFromDB() override;
  // Gives each country its standard language. Throws ECatalogueError("Standardlanguage not
  // available.") when a listed country has none and family 41 has no language.
  void SetStandardsprachen(const ISprachList& aAllSprachen);

 protected:
  std::int32_t ReadItem(TLand& item, TLiteQuery& query) override;

 private:
  TEinheit* StandardEinheit();

  TProgrammeignungen FProgrammeignungen;
  TEinheitMapper* FEinheitMapper;
  TSprachFamilieMapper* FSprachFamilieMapper;
  bool FUseFilter;
  TEinheit* FStandardEinheit = nullptr;
};

class TSprachMapper : public TGenericMapper<TSprache, ISprachList, TSprachList> {
 public:
  TSprachMapper(TDuebelDB& aDB, TLandMapper& aLandMapper, TProgrammeignungen aProgrammeignungen,
                TSprachFamilieMapper& aSprachFamilieMapper);
  std::string GetWhereCondition() const override;
  TSprache* GetSpracheById(std::int32_t aID) const { return GetItem(aID); }

 protected:
  // Throws ECatalogueError("DB Error - Country not assigned") for a language of no loaded country.
  std::int32_t ReadItem(TSprache& item, TLiteQuery& query) override;

 private:
  TProgrammeignungen FProgrammeignungen;
  TLandMapper* FLandMapper;
  TSprachFamilieMapper* FSprachFamilieMapper;
};

class TProduktpaletteMapper
    : public TGenericMapper<TProduktpalette, IProduktpaletteList, TProduktPaletteList> {
 public:
  TProduktpaletteMapper(TDuebelDB& aDB, TProgrammeignungen aProgrammeignungen, TLandMapper& aLandMapper);
  std::string GetWhereCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TProduktpalette& item, TLiteQuery& query) override;

 private:
  TLandMapper* FLandMapper;
  TProgrammeignungen FProgrammeignungen;
};

}  // namespace catalogue
