// The anchor mapper chain and the anchor loader. TCustomDuebelMapper reads the common anchor table
// Duebel (name, group, material, strength class, mounting types, articles, head forms, screw
// families, programmes, rods, drilling and cleaning, accessories, GUID); TCustomDuebelMapperT<Duebel>
// turns its rows into anchors of one class; the design-code links (duebel_aci318_mapper.h,
// duebel_eu_mapper.h) add their tables. TAllDuebelDBMapper creates one mapper per anchor kind,
// loads the property mappers they register and then the anchors of one product range.
// Ownership: every anchor of a load belongs to that load's TLoadGeneration; the loader and each
// list it hands out keep the generation alive, and the generation keeps the master data alive, so
// no list refers to freed objects after a reload or a failed one. A reload takes the previous
// anchors out of their groups' lists. Errors propagate out of LoadAllFromDB (EDuebelDBError,
// ECatalogueError) after the loader was emptied. Loading thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "catalogue/duebel.h"
#include "catalogue/duebel_list.h"
#include "catalogue/load_generation.h"
#include "catalogue_db/duebel_option_mappers.h"

namespace catalogue {

class TDBMapper;
class TDBBaseMaterial;
class TDBBaseMaterialStrength;
class TMoertelFamilie;
class TProduktpalette;
class TZubehoerArtikel;

// One base-material strength of an anchor with the anchor's ψ for it.
struct TDuebelBaseMaterialStrength {
  TDBBaseMaterialStrength* Strength = nullptr;
  double PsiValue = 0.0;
};

// What the anchor mappers ask of the master data, by anchor identity (Duebel.ID) or by identity.
// TDBMapper answers it through the loader's TDBMapper constructor; tests may answer it themselves.
// Lists are nullptr where the anchor has none.
class IDuebelBaseLookup {
 public:
  virtual ~IDuebelBaseLookup() = default;
  // The programme names every anchor statement filters by.
  virtual std::vector<std::string> Programmeignungen() const = 0;
  virtual TGruppe* GetGruppeByID(std::int32_t aID) const = 0;
  virtual TMoertelFamilie* GetMoertelfamilieByID(std::int32_t aID) const = 0;
  virtual TDBBaseMaterial* GetBaseMaterialByID(std::int32_t aID) const = 0;
  virtual std::shared_ptr<IDuebelArtikelList> GetDuebelartikelByDuebelID(std::int32_t aDuebelID) const = 0;
  virtual std::shared_ptr<IZubehoerArtikelList> GetSpezialZubehoerArtikelByDuebelID(
      std::int32_t aDuebelID) const = 0;
  virtual std::shared_ptr<IDuebelKopfformList> GetDuebelKopfformByDuebelID(std::int32_t aDuebelID) const = 0;
  virtual std::shared_ptr<ISchraubenfamilieList> GetSchraubenFamilienByDuebelID(
      std::int32_t aDuebelID) const = 0;
  virtual IProgrammList GetProgrammeByDuebelID(std::int32_t aDuebelID) const = 0;
  virtual std::shared_ptr<IAnkerstangeList> GetAnkerstangenByDuebelID(std::int32_t aDuebelID) const = 0;
  virtual std::shared_ptr<IBohrverfahren_ReinigungstypList> GetBohrverfahren_ReinigungstypByDuebelID(
      std::int32_t aDuebelID) const = 0;
  // In list order; empty when the anchor has none.
  virtual std::vector<TDuebelBaseMaterialStrength> GetBaseMaterialStrengthByDuebelID(
      std::int32_t aDuebelID) const = 0;
  // The loaded accessory article with that article identity; nullptr for any other article.
  virtual TZubehoerArtikel* GetZubehoerArtikelByArtikelID(std::int32_t aArtikelID) const = 0;
  // The generation that holds the master data (kept alive by the anchors); nullptr when unknown.
  virtual std::shared_ptr<const TLoadGeneration> Generation() const = 0;
};

class IDuebelDBLoader;

// The interface of every anchor mapper.
class IDuebelMapper {
 public:
  virtual ~IDuebelMapper() = default;
  // The anchors of one load in statement order (they belong to the load's generation).
  virtual std::vector<TCustomDuebel*> LoadDuebel() = 0;
  virtual void SetProduktpalette(TProduktpalette* aProduktpalette) = 0;
  virtual void RegisterMapper(IDuebelDBLoader& aDuebelDBLoader) = 0;
  virtual void RegisterOptionMappers(IDuebelOptionMappers& aOptionMappers) = 0;
};

// The anchor class under which a mapper registers.
using TCustomDuebelCLass = std::type_index;

class IDuebelDBLoader {
 public:
  virtual ~IDuebelDBLoader() = default;
  virtual void RegisterDuebelMapping(TCustomDuebelCLass aCustomDuebelCLass,
                                     std::shared_ptr<IDuebelMapper> aDuebelDBMapper) = 0;
};

class TCustomDuebelMapper;

// A mapper class: creates a new mapper of that class.
struct TDuebelDBMapperClass {
  std::shared_ptr<TCustomDuebelMapper> (*Create)() = nullptr;

  template <class Mapper>
  static TDuebelDBMapperClass Of() {
    return {[]() -> std::shared_ptr<TCustomDuebelMapper> { return std::make_shared<Mapper>(); }};
  }
};

class TCustomDuebelMapper : public IDuebelMapper, public std::enable_shared_from_this<TCustomDuebelMapper> {
 public:
  TCustomDuebelMapper() = default;
  TCustomDuebelMapper(const TCustomDuebelMapper&) = delete;
  TCustomDuebelMapper& operator=(const TCustomDuebelMapper&) = delete;
  ~TCustomDuebelMapper() override = default;

  // The collaborators, set by the loader right after construction (none is owned).
  void Attach(TDuebelDB& aDB, const IDuebelBaseLookup* aBaseMapper,
              TDuebelOptionMappers& aDuebelOptionMappers, TProduktpalette* aProduktpalette);
  TDuebelDB* DuebelDBReader() const { return FDB; }
  const IDuebelBaseLookup* BaseMapper() const { return FBaseMapper; }
  TDuebelOptionMappers* DuebelOptionMappers() const { return FDuebelOptionMappers; }
  TProduktpalette* Produktpalette() const { return FProduktpalette; }
  void SetProduktpalette(TProduktpalette* aProduktpalette) override { FProduktpalette = aProduktpalette; }

  // Throws ECatalogueError("Enumeration comparison Error") for a table that does not match.
  virtual void CheckEnumerations();
  // Runs after the last row of a load; true hands the anchors out.
  virtual bool FinishLoadDuebel() { return true; }
  // Reads, before the anchor rows, the relation tables the mapper keeps per anchor.
  virtual void LoadOptionTables();
  virtual std::string GetAdditionalFields() const { return {}; }
  virtual std::string GetDuebelTableName() const { return "Duebel"; }
  virtual std::string GetForeignKeyConditions() const;
  virtual std::string GetForeignKeyTables() const;
  virtual void Clear();

  // The anchor statement.
  std::string SelectStatement() const;
  // Anchors of the last load by (possibly hooked) identity; they are not owned.
  const std::map<std::int32_t, TCustomDuebel*>& IDMap() const { return FIDMap; }

 protected:
  // Fills an anchor from the current row. Throws ECatalogueError for a NULL identity, group or
  // ordinal, an ordinal outside its enumeration and a group that is not loaded.
  virtual void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet);
  // Fills the anchor from the option tables and the property mappers.
  virtual void ReadDuebelOptions(TCustomDuebel& aDuebel, TLiteQuery& aDataSet);
  // Called once per row after both readers; may change anything, ID included (read afterwards as
  // the key). Raises only to abort the load.
  virtual void AfterLoadDuebel(TCustomDuebel& aDuebel) { (void)aDuebel; }

  // The shared load of the generic mappers: Make creates one anchor of the mapper's class.
  std::vector<TCustomDuebel*> DoLoadDuebel(TCustomDuebel* (*aMake)(TLoadGeneration&));
  // Text "anchor <ID>" for messages.
  static std::string Owner(const TCustomDuebel& aDuebel);
  // The connection; ECatalogueError when the mapper was never attached to one.
  TDuebelDB& RequireDB() const;

  TDuebelDB* FDB = nullptr;
  const IDuebelBaseLookup* FBaseMapper = nullptr;
  TDuebelOptionMappers* FDuebelOptionMappers = nullptr;
  std::map<std::int32_t, TCustomDuebel*> FIDMap;
  std::map<std::int32_t, TMontageArten> FMontagearten;
  std::map<std::int32_t, std::shared_ptr<IZubehoerArtikelList>> FZubehoerartikel;
  TProduktpalette* FProduktpalette = nullptr;

 private:
  // The anchors of the load in statement order (FIDMap enumerates by key).
  std::vector<TCustomDuebel*> FOrder;
};

// The mapper of one anchor class.
template <class Duebel>
class TCustomDuebelMapperT : public TCustomDuebelMapper {
 public:
  std::vector<TCustomDuebel*> LoadDuebel() override {
    return DoLoadDuebel(
        [](TLoadGeneration& generation) -> TCustomDuebel* { return generation.Make<Duebel>(); });
  }
  void RegisterMapper(IDuebelDBLoader& aDuebelDBLoader) override {
    aDuebelDBLoader.RegisterDuebelMapping(typeid(Duebel), shared_from_this());
  }
};

// The anchor loader.
class TAllDuebelDBMapper : public IDuebelDBLoader {
 public:
  // aBaseMapper answers the look-ups (through TDBMapper's own operations); nullptr for none.
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, TDBMapper* aBaseMapper,
                     const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses);
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette,
                     std::shared_ptr<const IDuebelBaseLookup> aBaseLookup,
                     const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses);
  TAllDuebelDBMapper(const TAllDuebelDBMapper&) = delete;
  TAllDuebelDBMapper& operator=(const TAllDuebelDBMapper&) = delete;
  // Takes the anchors out of their groups (the groups may outlive the loader).
  ~TAllDuebelDBMapper() override;

  void SetMapperClasses(const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses);
  void RegisterDuebelMapping(TCustomDuebelCLass aCustomDuebelCLass,
                             std::shared_ptr<IDuebelMapper> aDuebelDBMapper) override;

  virtual std::shared_ptr<IDuebelList<TCustomDuebel>> LoadAllFromDB(TProduktpalette* aProduktpalette);
  // Replaces the anchors of the previous load (which leave their groups) with a new load. On any
  // error the loader is left empty and the exception propagates.
  virtual std::shared_ptr<IDuebelList<TCustomDuebel>> LoadAllFromDB();

  // A new list of every anchor of the last load, grouped by mapper in the order of the mapper
  // classes, inside one mapper in statement order. It keeps the load's objects alive.
  std::shared_ptr<IDuebelList<TCustomDuebel>> AllDuebelList() const;

  TProduktpalette* Produktpalette() const { return FProduktpalette; }
  void SetProduktpalette(TProduktpalette* aProduktpalette) { FProduktpalette = aProduktpalette; }
  TDuebelDB& DuebelDB() const { return *FDB; }
  TDBMapper* BaseMapper() const { return FBaseMapper; }
  TDuebelOptionMappers& DuebelOptionMappers() const { return *FDuebelOptionMappers; }
  // The mappers in registration order.
  std::vector<std::shared_ptr<IDuebelMapper>> Mappers() const;
  const std::shared_ptr<TLoadGeneration>& Generation() const { return FGeneration; }

 private:
  void ReleaseAnchors();

  TProduktpalette* FProduktpalette;
  TDuebelDB* FDB;
  TDBMapper* FBaseMapper = nullptr;
  std::shared_ptr<const IDuebelBaseLookup> FBaseLookup;
  std::unique_ptr<TDuebelOptionMappers> FDuebelOptionMappers;
  std::vector<std::pair<TCustomDuebelCLass, std::shared_ptr<IDuebelMapper>>> FDuebelMapperDict;
  std::vector<TCustomDuebel*> FAllDuebelObjectList;
  std::shared_ptr<TLoadGeneration> FGeneration;
  std::shared_ptr<const TLoadGeneration> FBaseGeneration;
};

// The identity the application core gives an anchor of one group: -(group ID × 100000 + ID).
// Throws ECatalogueError when the anchor has no group or the result does not fit 32 bits.
std::int32_t GenerateUniqueAnchorId(const TCustomDuebel& aDuebel);

}  // namespace catalogue
