// The mappers of pictures (TBildMapper), steel profiles (TProfilMapper), document numbers
// (TDokumentNummerMapper) and document files (TDokumentDateiMapper). Collaborating mappers are
// observed, not owned, and must be loaded before (materials before pictures, languages before
// document numbers, document numbers before files). Errors abort the load: EDuebelDBError from the
// statements and fields, ECatalogueError for enumeration tables ("Enumeration comparison Error"),
// ordinals outside their enumeration and references that must name a loaded row ("Item not found").
#pragma once

#include <cstdint>

#include "catalogue/bild.h"
#include "catalogue/db_profil.h"
#include "catalogue/dokument.h"
#include "catalogue/product_lists.h"
#include "catalogue_db/generic_mapper.h"

namespace catalogue {

class TMaterialMapper;
class TSprachMapper;

// Pictures joined with their picture type (a picture without type row is not read), by identity.
class TBildMapper : public TGenericMapper<TBild, IBildList, TBildList> {
 public:
  TBildMapper(TDuebelDB& aDB, TMaterialMapper& aMaterialMapper);

 protected:
  // An unreadable image blob yields no image; a Material_ID that names no material keeps the
  // default material.
  std::int32_t ReadItem(TBild& item, TLiteQuery& query) override;

 private:
  TMaterialMapper* FMaterialMapper;
};

// Steel profiles joined with their checked profile type, ordered by name. The section values A,
// Wy, Wz, Iy, Iz and ey are optional columns (0 when missing).
class TProfilMapper : public TGenericMapper<TDBProfil, IProfilList, TProfilList> {
 public:
  explicit TProfilMapper(TDuebelDB& aDB);
  void CheckEnumerations() override;

 protected:
  std::int32_t ReadItem(TDBProfil& item, TLiteQuery& query) override;
};

// Document numbers joined with their document type, by identity; the standard language is nil
// when its column is NULL or names no loaded language.
class TDokumentNummerMapper
    : public TGenericMapper<TDokumentNummer, IDokumentNummerList, TDokumentNummerList> {
 public:
  TDokumentNummerMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper);

 protected:
  std::int32_t ReadItem(TDokumentNummer& item, TLiteQuery& query) override;

 private:
  TSprachMapper* FSprachMapper;
};

// Document files, by identity. A file with a document number is entered into that number's
// DokumentDateien; the number must be loaded ("Item not found: DokumentNummer <id>" otherwise).
class TDokumentDateiMapper : public TGenericMapper<TDokumentDatei, IDokumentDateiList, TDokumentDateiList> {
 public:
  TDokumentDateiMapper(TDuebelDB& aDB, TDokumentNummerMapper& aDokumentNummerMapper,
                       TSprachMapper& aSprachMapper);

 protected:
  std::int32_t ReadItem(TDokumentDatei& item, TLiteQuery& query) override;

 private:
  TDokumentNummerMapper* FDokumentNummerMapper;
  TSprachMapper* FSprachMapper;
};

}  // namespace catalogue
