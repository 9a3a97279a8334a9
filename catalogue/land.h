// Countries of the database with their languages, language families and flag pictures, and the
// country list. A country owns its two flags; its language lists only refer to the languages,
// which belong to the master-data load. Reading NameTranslated may store the derived name, so
// a country is read by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/catalogue_image.h"
#include "catalogue/db_object.h"
#include "catalogue/einheit.h"
#include "catalogue/extended_list.h"
#include "catalogue/sprache.h"

namespace catalogue {

class TLand : public TDBObject {
 public:
  TLand();
  ~TLand() override;
  // Copies the own fields; the flags are copied as new pictures, the language lists get the
  // source's languages and families (the same objects).
  void Assign(const TDBObject& source) override;

  std::int32_t ISONumber() const { return FISONumber; }
  void SetISONumber(std::int32_t value) { FISONumber = value; }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  // The stored translation; when empty, Name lower-cased with a capital first letter (ASCII
  // letters only), which is then stored.
  const std::string& NameTranslated() const;
  void SetNameTranslated(std::string value) { FNameTranslated = std::move(value); }
  TEinheit* Einheit() const { return FEinheit; }
  void SetEinheit(TEinheit* value) { FEinheit = value; }
  const std::string& ISO2Code() const { return FISO2Code; }
  void SetISO2Code(std::string value) { FISO2Code = std::move(value); }
  const std::string& ISO3Code() const { return FISO3Code; }
  void SetISO3Code(std::string value) { FISO3Code = std::move(value); }
  // Flags of 16 and 32 pixels; nullptr when the database holds none (or an unreadable one).
  const TCatalogueImage* Flagge16() const { return FFlagge16.get(); }
  void SetFlagge16(std::unique_ptr<TCatalogueImage> value) { FFlagge16 = std::move(value); }
  const TCatalogueImage* Flagge32() const { return FFlagge32.get(); }
  void SetFlagge32(std::unique_ptr<TCatalogueImage> value) { FFlagge32 = std::move(value); }
  const std::shared_ptr<ISprachList>& Sprachen() const { return FSprachen; }
  const std::shared_ptr<ISprachFamilieList>& SprachFamilien() const { return FSprachFamilien; }
  TSprache* StandardSprache() const { return FStandardSprache; }
  void SetStandardSprache(TSprache* value) { FStandardSprache = value; }

  // Append when given.
  void AddSprache(TSprache* sprache);
  void AddSprachFamilie(TSprachFamilie* familie);
  void RemoveSprache(const TSprache* sprache);
  void RemoveSprachfamilie(const TSprachFamilie* familie);
  // Empties the name, ISO number and codes, flags, languages, families and standard language;
  // NameTranslated and Einheit stay.
  void Clear();

 protected:
  std::int32_t FISONumber = 0;
  std::string FName;
  mutable std::string FNameTranslated;
  TEinheit* FEinheit = nullptr;
  std::string FISO2Code;
  std::string FISO3Code;
  std::unique_ptr<TCatalogueImage> FFlagge16;
  std::unique_ptr<TCatalogueImage> FFlagge32;
  std::shared_ptr<ISprachList> FSprachen;
  std::shared_ptr<ISprachFamilieList> FSprachFamilien;
  TSprache* FStandardSprache = nullptr;
};

class ILandList : public virtual IExtendedList<TLand> {
 public:
  // First country whose code equals the argument, ASCII case ignored; nullptr when none.
  virtual TLand* GetByISO2Code(std::string_view code) const = 0;
  virtual TLand* GetByISO3Code(std::string_view code) const = 0;
  // First country with that ISO 3166 number; nullptr when none.
  virtual TLand* GetByISONumber(std::int32_t number) const = 0;
  // All countries by Name / by NameTranslated (with its fallback), ASCII case folded.
  virtual std::shared_ptr<ILandList> SortByName() const = 0;
  virtual std::shared_ptr<ILandList> SortByNameTranslated() const = 0;
};

class TLandList : public TExtendedList<TLand>, public virtual ILandList {
 public:
  using TExtendedList<TLand>::TExtendedList;
  TLand* GetByISO2Code(std::string_view code) const override;
  TLand* GetByISO3Code(std::string_view code) const override;
  TLand* GetByISONumber(std::int32_t number) const override;
  std::shared_ptr<ILandList> SortByName() const override;
  std::shared_ptr<ILandList> SortByNameTranslated() const override;
};

}  // namespace catalogue
