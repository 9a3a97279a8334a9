// The article mappers (articles, accessory, anchor, mortar and screw articles) and the anchor-rod
// mappers (rod diameters, rods). Only articles of the loaded product ranges are read. The four
// kind-specific mappers key their items by the article identity (Artikel.ArtikelID; -1 for a row
// without article), so their GetItem takes an article identity; each item carries a copy of its
// article's data. Per-anchor lists (articles, special accessories, rods) are answered by anchor
// identity and keep their load's objects alive. Collaborating mappers are observed, not owned.
// Errors abort the load: EDuebelDBError (statements, fields, duplicate keys), ECatalogueError
// ("Item not found: <table> <id>" for a reference that must be loaded, "Enumeration comparison
// Error", ordinals outside their enumeration).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "catalogue/ankerstange.h"
#include "catalogue/artikel.h"
#include "catalogue/product_lists.h"
#include "catalogue_db/db_fields.h"
#include "catalogue_db/generic_mapper.h"
#include "catalogue_db/mapper_fields.h"

namespace catalogue {

class TBildMapper;
class TProduktpaletteMapper;
class TDuebelKopfformMapper;
class TMoertelfamilieMapper;
class TSchraubenfamilieMapper;
class TGruppeMapper;
class TMaterialMapper;
class TFestigkeitsklasseMapper;
class TAnschlussgewindeDurchmesserMapper;

// " <table>.<column> in (SELECT Artikel_ID FROM Artikel_Produktpalette WHERE Produktpalette_ID in
// (<identities of the loaded product ranges>))"
std::string ProduktpaletteCondition(const std::string& aTable, const std::string& aArtikelColumn,
                                    const TProduktpaletteMapper& aProduktpaletteMapper);

class TArtikelMapper : public TGenericMapper<TArtikel, IArtikelList, TArtikelList> {
 public:
  TArtikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper);
  std::string GetWhereCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TArtikel& item, TLiteQuery& query) override;

 private:
  TProduktpaletteMapper* FProduktpaletteMapper;
};

// The common part of the kind-specific article mappers: the product-range condition on Artikel_ID
// and the copy of the article data.
template <class Item, class List, class ListClass>
class TKindArtikelMapper : public TGenericMapper<Item, List, ListClass> {
  using TBase = TGenericMapper<Item, List, ListClass>;

 public:
  TKindArtikelMapper(TDuebelDB& aDB, std::string aTable, std::string aIDField, TForeignKeyDescriptions aJoins,
                     TArtikelMapper& aArtikelMapper, TProduktpaletteMapper& aProduktpaletteMapper)
      : TBase(aDB, std::move(aTable), aIDField, "", aIDField, std::move(aJoins)),
        FArtikelMapper(&aArtikelMapper),
        FProduktpaletteMapper(&aProduktpaletteMapper) {}
  std::string GetWhereCondition() const override {
    return ProduktpaletteCondition(this->FDBTableName, "Artikel_ID", *FProduktpaletteMapper);
  }
  TArtikelMapper& ArtikelMapper() const { return *FArtikelMapper; }

 protected:
  // Copies the data of the row's article into item and returns the article identity (-1 for a row
  // without article). The article must be loaded.
  std::int32_t ReadArtikelData(TArtikel& item, const TLiteQuery& query) const;

  TArtikelMapper* FArtikelMapper;
  TProduktpaletteMapper* FProduktpaletteMapper;
};

template <class Item, class List, class ListClass>
std::int32_t TKindArtikelMapper<Item, List, ListClass>::ReadArtikelData(TArtikel& item,
                                                                        const TLiteQuery& query) const {
  const TLiteField field = query.FieldByName("Artikel_ID");
  if (field.IsNull()) {
    item.SetArtikelID(-1);
    return -1;
  }
  const TArtikel* artikel = RequireItem(*FArtikelMapper, field.AsInteger());
  item.SetArtikelID(artikel->ArtikelID());
  item.SetArtikelNummer(artikel->ArtikelNummer());
  item.SetName(artikel->Name());
  item.SetVE(artikel->VE());
  item.SetResID(artikel->ResID());
  item.SetResName(artikel->ResName());
  // The kind object lists the same range objects as its article.
  item.Produktpaletten()->Clear();
  item.Produktpaletten()->AddRange(artikel->Produktpaletten()->Items());
  return artikel->ArtikelID();
}

class TZubehoerartikelMapper
    : public TKindArtikelMapper<TZubehoerArtikel, IZubehoerArtikelList, TZubehoerartikelList> {
 public:
  TZubehoerartikelMapper(TDuebelDB& aDB, TArtikelMapper& aArtikelMapper, TBildMapper& aBildMapper,
                         TProduktpaletteMapper& aProduktpaletteMapper);
  void CheckEnumerations() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  TBildMapper& Bildmapper() const { return *FBildmapper; }

 protected:
  std::int32_t ReadItem(TZubehoerArtikel& item, TLiteQuery& query) override;

 private:
  TBildMapper* FBildmapper;
};

class TDuebelartikelMapper
    : public TKindArtikelMapper<TDuebelArtikel, IDuebelArtikelList, TDuebelartikelList> {
 public:
  // The articles attached to one anchor: its anchor articles and its special accessories.
  struct TDuebelArtikelLists {
    std::shared_ptr<IDuebelArtikelList> DuebelArtikel;
    std::shared_ptr<IZubehoerArtikelList> SpezialZubehoerArtikel;
  };

  // aAnschlussgewindeDurchmesserMapper: nullptr when the optional table is missing.
  TDuebelartikelMapper(TDuebelDB& aDB, TArtikelMapper& aArtikelMapper,
                       TDuebelKopfformMapper& aDuebelKopfformMapper,
                       TProduktpaletteMapper& aProduktpaletteMapper,
                       TZubehoerartikelMapper& aZubehoerArtikelMapper,
                       TAnschlussgewindeDurchmesserMapper* aAnschlussgewindeDurchmesserMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

  // The anchor's lists; both nullptr when the anchor has none. An anchor with special accessories
  // only has an empty (not nullptr) DuebelArtikel list, and the other way round.
  TDuebelArtikelLists GetByDuebelID(std::int32_t aDuebelID) const;
  const std::map<std::int32_t, TDuebelArtikelLists>& DuebelID_ArtikelMap() const {
    return FDuebelID_ArtikelMap;
  }
  // Anchor articles by their own identity (DuebelArtikelID), those linked to an anchor only.
  const std::map<std::int32_t, TDuebelArtikel*>& DuebelArikelMap() const { return FDuebelArikelMap; }

 protected:
  std::int32_t ReadItem(TDuebelArtikel& item, TLiteQuery& query) override;

 private:
  TDuebelArtikelLists& ListsOf(std::int32_t aDuebelID);

  std::map<std::int32_t, TDuebelArtikelLists> FDuebelID_ArtikelMap;
  std::map<std::int32_t, TDuebelArtikel*> FDuebelArikelMap;
  TDuebelKopfformMapper* FDuebelKopfformMapper;
  TZubehoerartikelMapper* FZubehoerArtikelMapper;
  TAnschlussgewindeDurchmesserMapper* FAnschlussgewindeDurchmesserMapper;
};

class TMoertelartikelMapper
    : public TKindArtikelMapper<TMoertelArtikel, IMoertelArtikelList, TMoertelartikelList> {
 public:
  TMoertelartikelMapper(TDuebelDB& aDB, TArtikelMapper& aArtikelMapper,
                        TMoertelfamilieMapper& aMoertelfamilieMapper,
                        TProduktpaletteMapper& aProduktpaletteMapper);
  void CheckEnumerations() override;

 protected:
  std::int32_t ReadItem(TMoertelArtikel& item, TLiteQuery& query) override;

 private:
  TMoertelfamilieMapper* FMoertelfamilieMapper;
};

class TSchraubenartikelMapper
    : public TKindArtikelMapper<TSchraubenArtikel, ISchraubenArtikelList, TSchraubenartikelList> {
 public:
  TSchraubenartikelMapper(TDuebelDB& aDB, TArtikelMapper& aArtikelMapper,
                          TSchraubenfamilieMapper& aSchraubenfamilieMapper,
                          TProduktpaletteMapper& aProduktpaletteMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TSchraubenArtikel& item, TLiteQuery& query) override;

 private:
  TSchraubenfamilieMapper* FSchraubenfamilieMapper;
};

class TAnkerstangeDurchmesserMapper
    : public TGenericMapper<TAnkerstangeDurchmesser, IAnkerstangeDurchmesserList,
                            TAnkerstangeDurchmesserList> {
 public:
  TAnkerstangeDurchmesserMapper(TDuebelDB& aDB, TDuebelartikelMapper& aDuebelartikelMapper,
                                TZubehoerartikelMapper& aZubehoerArtikelMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TAnkerstangeDurchmesser& item, TLiteQuery& query) override;

 private:
  TDuebelartikelMapper* FDuebelArtikelMapper;
  TZubehoerartikelMapper* FZubehoerArtikelMapper;
};

class TAnkerstangenMapper : public TGenericMapper<TAnkerstange, IAnkerstangeList, TAnkerstangeList> {
 public:
  TAnkerstangenMapper(TDuebelDB& aDB, TGruppeMapper& aGruppeMapper, TBildMapper& aBildmapper,
                      TAnkerstangeDurchmesserMapper& aAnkerstangeDurchmesserMapper,
                      TMaterialMapper& aMaterialMapper, TFestigkeitsklasseMapper& aFestigkeitsklasseMapper,
                      TProduktpaletteMapper& aProduktpaletteMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  void LoadBilder();
  void LoadDuebelIDs();

  // The anchor's rods; nullptr when it has none.
  std::shared_ptr<IAnkerstangeList> GetByDuebelID(std::int32_t aDuebelID) const {
    return FDuebelID_ItemMap.Find(aDuebelID);
  }
  const TDuebelIDListMap<TAnkerstangeList>& DuebelID_ItemMap() const { return FDuebelID_ItemMap; }

 protected:
  std::int32_t ReadItem(TAnkerstange& item, TLiteQuery& query) override;

 private:
  TMaterialMapper* FMaterialMapper;
  TFestigkeitsklasseMapper* FFestigkeitsklasseMapper;
  TBildMapper* FBildmapper;
  TGruppeMapper* FGruppeMapper;
  TAnkerstangeDurchmesserMapper* FAnkerstangeDurchmesserMapper;
  TDuebelIDListMap<TAnkerstangeList> FDuebelID_ItemMap;
  TProduktpaletteMapper* FProduktpaletteMapper;
};

}  // namespace catalogue
