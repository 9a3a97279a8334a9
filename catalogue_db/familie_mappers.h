// The mappers of the product structure above the single anchor: head forms
// (TDuebelKopfformMapper), mortar families (TMoertelfamilieMapper), screw families
// (TSchraubenfamilieMapper), anchor families (TFamilieMapper) and their groups (TGruppeMapper).
// They attach pictures, product ranges with sort order, accessories and documents; head forms and
// screw families also record which anchors use them (lists per anchor identity that keep their
// load's objects alive). Collaborating mappers are observed, not owned. Errors abort the load:
// EDuebelDBError (statements, fields, duplicates), ECatalogueError ("Item not found: Familie <id>"
// for a group of a family that is not loaded, "Duplicates not allowed" for a range given twice,
// ordinals outside their enumeration). Relation rows naming objects that were not loaded are
// skipped.
#pragma once

#include <cstdint>
#include <memory>

#include "catalogue/duebel.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/product_lists.h"
#include "catalogue/produktpalette_map.h"
#include "catalogue/schrauben_familie.h"
#include "catalogue_db/generic_mapper.h"
#include "catalogue_db/mapper_fields.h"

namespace catalogue {

class TDBMapper;
class TBildMapper;
class TProduktpaletteMapper;
class TZubehoerartikelMapper;
class TKrafteinleitungMapper;
class TDokumentNummerMapper;
class TSprachMapper;

class TDuebelKopfformMapper
    : public TGenericMapper<TDuebelKopfform, IDuebelKopfformList, TDuebelKopfformList> {
 public:
  TDuebelKopfformMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                        TProduktpaletteMapper& aProduktpaletteMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

  // The anchor's head forms in relation-row order; nullptr when it has none.
  std::shared_ptr<IDuebelKopfformList> GetByDuebelID(std::int32_t aDuebelID) const {
    return FDuebelID_ItemMap.Find(aDuebelID);
  }
  const TDuebelIDListMap<TDuebelKopfformList>& DuebelID_ItemMap() const { return FDuebelID_ItemMap; }
  const TProduktpaletteMap<std::int32_t>& Sortorder() const { return FSortOrder; }

 protected:
  std::int32_t ReadItem(TDuebelKopfform& item, TLiteQuery& query) override;

 private:
  TProduktpaletteMapper* FProduktpaletteMapper;
  TBildMapper* FBildmapper;
  TDuebelIDListMap<TDuebelKopfformList> FDuebelID_ItemMap;
  TProduktpaletteMap<std::int32_t> FSortOrder;
};

class TMoertelfamilieMapper
    : public TGenericMapper<TMoertelFamilie, IMoertelFamilieList, TMoertelFamilieList> {
 public:
  TMoertelfamilieMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                        TProduktpaletteMapper& aProduktpaletteMapper,
                        TZubehoerartikelMapper& aZubehoerMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TMoertelFamilie& item, TLiteQuery& query) override;

 private:
  TProduktpaletteMapper* FProduktpaletteMapper;
  TBildMapper* FBildmapper;
  TZubehoerartikelMapper* FZubehoerMapper;
};

class TSchraubenfamilieMapper
    : public TGenericMapper<TSchraubenFamilie, ISchraubenfamilieList, TSchraubenfamilieList> {
 public:
  TSchraubenfamilieMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                          TProduktpaletteMapper& aProduktpaletteMapper);
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

  // The anchor's screw families in relation-row order (a repeated row lists a family twice);
  // nullptr when it has none.
  std::shared_ptr<ISchraubenfamilieList> GetByDuebelID(std::int32_t aDuebelID) const {
    return FDuebelID_ItemMap.Find(aDuebelID);
  }
  const TDuebelIDListMap<TSchraubenfamilieList>& DuebelID_ItemMap() const { return FDuebelID_ItemMap; }

 protected:
  std::int32_t ReadItem(TSchraubenFamilie& item, TLiteQuery& query) override;

 private:
  TProduktpaletteMapper* FProduktpaletteMapper;
  TBildMapper* FBildmapper;
  TDuebelIDListMap<TSchraubenfamilieList> FDuebelID_ItemMap;
};

class TFamilieMapper : public TGenericMapper<TFamilie, IFamilieList, TFamilieList> {
 public:
  // What the families reach: pictures, product ranges, force introductions, accessory articles.
  struct TCollaborators {
    TBildMapper* Bilder = nullptr;
    TProduktpaletteMapper* Produktpaletten = nullptr;
    TKrafteinleitungMapper* Krafteinleitungen = nullptr;
    TZubehoerartikelMapper* ZubehoerArtikel = nullptr;
  };

  // Reaches the collaborators through the base mapper when it loads (the base mapper creates some
  // of them after this mapper).
  TFamilieMapper(TDuebelDB& aDB, TDBMapper& aBaseMapper);
  TFamilieMapper(TDuebelDB& aDB, const TCollaborators& aCollaborators);

  TLiteQuery* GetSelectQuery() override;
  void LoadFromDB() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t ReadItem(TFamilie& item, TLiteQuery& query) override;

 private:
  TDBMapper* FBaseMapper = nullptr;
  TCollaborators FCollaborators;
};

class TGruppeMapper : public TGenericMapper<TGruppe, IGruppeList, TGruppeList> {
 public:
  TGruppeMapper(TDuebelDB& aDB, TBildMapper& aBildMapper, TFamilieMapper& aFamilieMapper,
                TDokumentNummerMapper& aDokumentNummerMapper, TSprachMapper& aSprachMapper);
  TLiteQuery* GetSelectQuery() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

  TBildMapper& Bildmapper() const { return *FBildmapper; }
  TDokumentNummerMapper& DokumentNummerMapper() const { return *FDokumentNummerMapper; }
  TFamilieMapper& FamilieMapper() const { return *FFamilieMapper; }
  TSprachMapper& SprachMapper() const { return *FSprachMapper; }

 protected:
  // Throws "Item not found: Familie <id>" for a group whose family is not loaded.
  std::int32_t ReadItem(TGruppe& item, TLiteQuery& query) override;

 private:
  TBildMapper* FBildmapper;
  TDokumentNummerMapper* FDokumentNummerMapper;
  TFamilieMapper* FFamilieMapper;
  TSprachMapper* FSprachMapper;
};

}  // namespace catalogue
