// Options and attributes of the calculation-document persistence (the framework that writes and reads
// the documents exchanged with the calculation libraries). The option records travel as plain words:
// TPersistInstanceOptions as 32 bits (byte 0 data, 1 nested, 2 create, 3 type name), TPersistSaveOptions
// as 16 bits (byte 0 compression, 1 text). Byte values outside an enumeration are kept as they are and
// select nothing. The attributes are attached to fields and classes in their type descriptions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/type_info.h"

namespace persistence::xPers {

enum class TPersistInstanceData : std::uint8_t {
  pidNone = 0,
  pidFields = 1,
  pidDeclaredFields = 2,
  pidProperties = 3,
  pidDeclaredProperties = 4,
  pidUnchanged = 5
};
enum class TPersistInstanceNested : std::uint8_t {
  pinExcludeNestedInstances = 0,
  pinIncludedNestedInstances = 1,
  pinUnchanged = 2
};
enum class TPersistInstanceCreate : std::uint8_t { picNeverCreate = 0, picCreateIfNil = 1, picUnchanged = 2 };
enum class TPersistInstanceTypeName : std::uint8_t {
  pitNeverSaveType = 0,
  pitAlwaysSaveType = 1,
  pitSaveTypeInObjectList = 2,
  pitUnchanged = 3
};
enum class TPersistSaveCompressed : std::uint8_t { pscCompressed = 0, pscUncompressed = 1 };
enum class TPersistSaveOutput : std::uint8_t { psoCompact = 0, psoPrettyPrint = 1 };
enum class TPersistNameConversion : std::uint8_t { pncNone = 0, pncPascalCase_CamelCase = 1 };

struct TPersistInstanceOptions {
  TPersistInstanceData PersistInstanceData = TPersistInstanceData::pidUnchanged;
  TPersistInstanceNested PersistInstanceNested = TPersistInstanceNested::pinUnchanged;
  TPersistInstanceCreate PersistInstanceCreate = TPersistInstanceCreate::picUnchanged;
  TPersistInstanceTypeName PersistInstanceTypeName = TPersistInstanceTypeName::pitUnchanged;

  static constexpr TPersistInstanceOptions Create(TPersistInstanceData aData, TPersistInstanceNested aNested,
                                                  TPersistInstanceCreate aCreate,
                                                  TPersistInstanceTypeName aTypeName) {
    return {aData, aNested, aCreate, aTypeName};
  }
  // One field set, the other three Unchanged.
  static constexpr TPersistInstanceOptions Create(TPersistInstanceData a) { return {a, pinU, picU, pitU}; }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceNested a) { return {pidU, a, picU, pitU}; }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceCreate a) { return {pidU, pinU, a, pitU}; }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceTypeName a) {
    return {pidU, pinU, picU, a};
  }

  static constexpr TPersistInstanceOptions FromWord(std::uint32_t aWord) {
    return {static_cast<TPersistInstanceData>(aWord & 0xFF),
            static_cast<TPersistInstanceNested>((aWord >> 8) & 0xFF),
            static_cast<TPersistInstanceCreate>((aWord >> 16) & 0xFF),
            static_cast<TPersistInstanceTypeName>((aWord >> 24) & 0xFF)};
  }
  constexpr std::uint32_t AsWord() const {
    return static_cast<std::uint32_t>(PersistInstanceData) |
           (static_cast<std::uint32_t>(PersistInstanceNested) << 8) |
           (static_cast<std::uint32_t>(PersistInstanceCreate) << 16) |
           (static_cast<std::uint32_t>(PersistInstanceTypeName) << 24);
  }
  friend constexpr bool operator==(const TPersistInstanceOptions&, const TPersistInstanceOptions&) = default;

 private:
  static constexpr TPersistInstanceData pidU = TPersistInstanceData::pidUnchanged;
  static constexpr TPersistInstanceNested pinU = TPersistInstanceNested::pinUnchanged;
  static constexpr TPersistInstanceCreate picU = TPersistInstanceCreate::picUnchanged;
  static constexpr TPersistInstanceTypeName pitU = TPersistInstanceTypeName::pitUnchanged;
};

// The options every calculation document is written and read with.
inline constexpr std::uint32_t cCalculationDocumentOptions = 0x02000101;

// Each field of aOverride replaces the one of aCurrent unless it holds its Unchanged value.
constexpr TPersistInstanceOptions MergePersistInstanceOptions(TPersistInstanceOptions aCurrent,
                                                              TPersistInstanceOptions aOverride) {
  if (aOverride.PersistInstanceData != TPersistInstanceData::pidUnchanged)
    aCurrent.PersistInstanceData = aOverride.PersistInstanceData;
  if (aOverride.PersistInstanceNested != TPersistInstanceNested::pinUnchanged)
    aCurrent.PersistInstanceNested = aOverride.PersistInstanceNested;
  if (aOverride.PersistInstanceCreate != TPersistInstanceCreate::picUnchanged)
    aCurrent.PersistInstanceCreate = aOverride.PersistInstanceCreate;
  if (aOverride.PersistInstanceTypeName != TPersistInstanceTypeName::pitUnchanged)
    aCurrent.PersistInstanceTypeName = aOverride.PersistInstanceTypeName;
  return aCurrent;
}

struct TPersistSaveOptions {
  TPersistSaveCompressed Compression = TPersistSaveCompressed::pscUncompressed;
  TPersistSaveOutput Text = TPersistSaveOutput::psoCompact;

  static constexpr TPersistSaveOptions FromWord(std::uint16_t aWord) {
    return {static_cast<TPersistSaveCompressed>(aWord & 0xFF), static_cast<TPersistSaveOutput>(aWord >> 8)};
  }
  constexpr std::uint16_t AsWord() const {
    return static_cast<std::uint16_t>(static_cast<unsigned>(Compression) |
                                      (static_cast<unsigned>(Text) << 8));
  }
};

// ---- attributes ----

// The member is persisted even where members are not included by default; a non-empty Name is its JSON name.
class Persist : public TAttribute {
 public:
  Persist() = default;
  explicit Persist(std::string aName) : fName(std::move(aName)) {}
  const std::string& Name() const { return fName; }

 private:
  std::string fName;
};

// Instance options for the member's nested instance, merged over those passed down.
class PersistInstance : public TAttribute {
 public:
  explicit PersistInstance(TPersistInstanceOptions aInstanceOptions) : fInstanceOptions(aInstanceOptions) {}
  PersistInstance(TPersistInstanceData aData, TPersistInstanceNested aNested, TPersistInstanceCreate aCreate,
                  TPersistInstanceTypeName aTypeName)
      : fInstanceOptions(TPersistInstanceOptions::Create(aData, aNested, aCreate, aTypeName)) {}
  template <class Choice>
  requires requires(Choice c) { TPersistInstanceOptions::Create(c); }
  explicit PersistInstance(Choice aChoice) : fInstanceOptions(TPersistInstanceOptions::Create(aChoice)) {}
  const TPersistInstanceOptions& InstanceOptions() const { return fInstanceOptions; }

 private:
  TPersistInstanceOptions fInstanceOptions;
};

// The member or class is a list of plain values.
class PersistList : public TAttribute {
 public:
  PersistList(bool aClearBeforeLoad, bool aCompact)
      : fClearBeforeLoad(aClearBeforeLoad), fCompact(aCompact) {}
  bool ClearBeforeLoad() const { return fClearBeforeLoad; }
  bool Compact() const { return fCompact; }

 private:
  bool fClearBeforeLoad;
  bool fCompact;
};

// The member or class is a list of objects. It is never taken for a PersistList, nor the reverse.
class PersistObjectList : public PersistList {
 public:
  using PersistList::PersistList;
};

class DoNotPersist : public TAttribute {};
class DoNotValidate : public TAttribute {};

// JSON member names that are never reported as unused; made from a text split at every ",".
class DoNotValidateKeys : public TAttribute {
 public:
  explicit DoNotValidateKeys(const std::string& aKeys);
  const std::vector<std::string>& Keys() const { return fKeys; }

 private:
  std::vector<std::string> fKeys;
};

}  // namespace persistence::xPers
