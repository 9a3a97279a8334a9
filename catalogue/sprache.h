// Languages and language families of the database, with their lists. Objects belong to the
// master-data load; references between them (language → family, language → country) and the
// lists only observe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/db_object.h"
#include "catalogue/extended_list.h"

namespace catalogue {

class TLand;

class TSprachFamilie : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  const std::string& ISO2Code() const { return FISO2Code; }
  void SetISO2Code(std::string value) { FISO2Code = std::move(value); }
  const std::string& ISO3Code() const { return FISO3Code; }
  void SetISO3Code(std::string value) { FISO3Code = std::move(value); }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }

 protected:
  std::string FISO2Code;
  std::string FISO3Code;
  std::string FName;
};

class TSprache : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  std::int32_t LCID() const { return FLCID; }
  void SetLCID(std::int32_t value) { FLCID = value; }
  TSprachFamilie* Sprachfamilie() const { return FSprachfamilie; }
  void SetSprachfamilie(TSprachFamilie* value) { FSprachfamilie = value; }
  TLand* Land() const { return FLand; }
  // Moves the language from the old country's Sprachen to the new one's; the same country
  // again does nothing.
  void SetLand(TLand* value);
  const std::string& SubTyp() const { return FSubTyp; }
  void SetSubTyp(std::string value) { FSubTyp = std::move(value); }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  const std::string& NameTranslated() const { return FNameTranslated; }
  void SetNameTranslated(std::string value) { FNameTranslated = std::move(value); }
  std::int32_t ANSICodepage() const { return FANSICodepage; }
  void SetANSICodepage(std::int32_t value) { FANSICodepage = value; }
  std::int32_t OEMCodepage() const { return FOEMCodepage; }
  void SetOEMCodepage(std::int32_t value) { FOEMCodepage = value; }
  const std::string& SprachDllName() const { return FSprachDllName; }
  void SetSprachDllName(std::string value) { FSprachDllName = std::move(value); }

 protected:
  std::int32_t FLCID = 0;
  TSprachFamilie* FSprachfamilie = nullptr;
  TLand* FLand = nullptr;
  std::string FSubTyp;
  std::string FName;
  std::string FNameTranslated;
  std::int32_t FANSICodepage = 0;
  std::int32_t FOEMCodepage = 0;
  std::string FSprachDllName;
};

class ISprachFamilieList : public virtual IExtendedList<TSprachFamilie> {};

class TSprachFamilieList : public TExtendedList<TSprachFamilie>, public virtual ISprachFamilieList {
 public:
  using TExtendedList<TSprachFamilie>::TExtendedList;
};

class ISprachList : public virtual IExtendedList<TSprache> {
 public:
  // Languages whose Land is that very country.
  virtual std::shared_ptr<ISprachList> GetByLand(const TLand* land) const = 0;
  // First language with that LCID; nullptr when none.
  virtual TSprache* GetByLCID(std::int32_t lcid) const = 0;
  // Languages whose SprachDllName equals the argument exactly (case-sensitive).
  virtual std::shared_ptr<ISprachList> GetBySprachDllName(std::string_view name) const = 0;
  // Languages whose Sprachfamilie is that very family.
  virtual std::shared_ptr<ISprachList> GetBySprachfamilie(const TSprachFamilie* familie) const = 0;
  // All languages by the stored NameTranslated, ASCII case folded.
  virtual std::shared_ptr<ISprachList> SortByNameTranslated() const = 0;
};

class TSprachList : public TExtendedList<TSprache>, public virtual ISprachList {
 public:
  using TExtendedList<TSprache>::TExtendedList;
  std::shared_ptr<ISprachList> GetByLand(const TLand* land) const override;
  TSprache* GetByLCID(std::int32_t lcid) const override;
  std::shared_ptr<ISprachList> GetBySprachDllName(std::string_view name) const override;
  std::shared_ptr<ISprachList> GetBySprachfamilie(const TSprachFamilie* familie) const override;
  std::shared_ptr<ISprachList> SortByNameTranslated() const override;
};

}  // namespace catalogue
