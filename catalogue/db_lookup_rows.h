// The small lookup rows that map database rows to enumeration values: Value holds the ordinal,
// Name the text the database gives it. AsEnum checks the ordinal; nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"

namespace catalogue {

template <NamedEnum Enum>
class TDBEnumRow : public TDBObject {
 public:
  void Assign(const TDBObject& source) override {
    TDBObject::Assign(source);
    if (const auto* row = dynamic_cast<const TDBEnumRow*>(&source)) {
      FValue = row->FValue;
      FName = row->FName;
    }
  }

  // Ordinal of an Enum value.
  std::int32_t Value() const { return FValue; }
  void SetValue(std::int32_t value) { FValue = value; }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  // The value of the ordinal; nullopt when it lies outside the enumeration.
  std::optional<Enum> AsEnum() const { return EnumFromOrdinal<Enum>(FValue); }

 protected:
  std::int32_t FValue = 0;
  std::string FName;
};

class TDBMaterial : public TDBEnumRow<TMaterialType> {};
class TDBFestigkeitsklasse : public TDBEnumRow<TFestigkeitsklasseType> {};
class TDBMaterialType : public TDBEnumRow<TMemberMaterialType> {};
class TDBVerankerungsgrundMaterial : public TDBEnumRow<TVerankerungsgrundMaterialType> {};
class TDBVerankerungsgrundTyp : public TDBEnumRow<TVerankerungsgrundFormatType> {};

// Load transfer of a family; Value and Name are plain fields.
class TKrafteinleitung : public TDBObject {
 public:
  void Assign(const TDBObject& source) override {
    TDBObject::Assign(source);
    if (const auto* row = dynamic_cast<const TKrafteinleitung*>(&source)) {
      Value = row->Value;
      Name = row->Name;
    }
  }
  std::optional<TKrafteinleitungType> AsEnum() const { return EnumFromOrdinal<TKrafteinleitungType>(Value); }

  // Ordinal of a TKrafteinleitungType value.
  std::int32_t Value = 0;
  std::string Name;
};

}  // namespace catalogue
