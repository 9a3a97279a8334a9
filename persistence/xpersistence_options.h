// Option records of the project-file persistence: how a container is written (TPersistSaveOptions,
// two bytes) and which members of an instance are saved or loaded (TPersistInstanceOptions, four bytes).
// Both are passed as one little-endian word; byte values outside an enumeration are kept as they are and
// mean "not an option" (an empty text, nothing written).
#pragma once

#include <cstdint>

namespace persistence::xPersistence {

enum class TPersistSaveCompressed : std::uint8_t { pscCompressed = 0, pscUncompressed = 1 };
enum class TPersistSaveOutput : std::uint8_t { psoCompact = 0, psoPrettyPrint = 1 };

struct TPersistSaveOptions {
  TPersistSaveCompressed Compression = TPersistSaveCompressed::pscCompressed;
  TPersistSaveOutput Text = TPersistSaveOutput::psoCompact;

  static constexpr TPersistSaveOptions Create(TPersistSaveCompressed aCompression, TPersistSaveOutput aText) {
    return {aCompression, aText};
  }
  // Low byte Compression, high byte Text; 0 is compressed compact text.
  static constexpr TPersistSaveOptions FromWord(std::uint16_t aWord) {
    return {static_cast<TPersistSaveCompressed>(aWord & 0xFF), static_cast<TPersistSaveOutput>(aWord >> 8)};
  }
  constexpr std::uint16_t AsWord() const {
    return static_cast<std::uint16_t>(static_cast<unsigned>(Compression) |
                                      (static_cast<unsigned>(Text) << 8));
  }
};

enum class TPersistInstanceData : std::uint8_t {
  pidNone = 0,
  pidFields = 1,
  pidDeclaredFields = 2,
  pidProperties = 3,
  pidDeclaredProperties = 4
};
enum class TPersistInstanceNested : std::uint8_t {
  pinExcludeNestedInstances = 0,
  pinIncludedNestedInstances = 1
};
enum class TPersistInstanceCreate : std::uint8_t { picNeverCreate = 0, picCreateIfNil = 1 };
enum class TPersistInstanceTypeName : std::uint8_t {
  pitNeverSaveType = 0,
  pitAlwaysSaveType = 1,
  pitSaveTypeInObjectList = 2
};

struct TPersistInstanceOptions {
  TPersistInstanceData PersistInstanceData = TPersistInstanceData::pidNone;
  TPersistInstanceNested PersistInstanceNested = TPersistInstanceNested::pinExcludeNestedInstances;
  TPersistInstanceCreate PersistInstanceCreate = TPersistInstanceCreate::picNeverCreate;
  TPersistInstanceTypeName PersistInstanceTypeName = TPersistInstanceTypeName::pitNeverSaveType;

  static constexpr TPersistInstanceOptions Create(TPersistInstanceData aPersistInstanceData,
                                                  TPersistInstanceNested aPersistInstanceNested,
                                                  TPersistInstanceCreate aPersistInstanceCreate,
                                                  TPersistInstanceTypeName aPersistInstanceTypeName) {
    return {aPersistInstanceData, aPersistInstanceNested, aPersistInstanceCreate, aPersistInstanceTypeName};
  }
  // Byte 0 data, byte 1 nested, byte 2 create, byte 3 type name.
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
};

// The options the program uses for the project file: saving, and loading (which creates nil members).
inline constexpr std::uint32_t kProjectFileSaveOptionsWord = 0x02000101;
inline constexpr std::uint32_t kProjectFileLoadOptionsWord = 0x02010101;

enum class TPersistInstanceBehavior : std::uint8_t { pibObject, pibList, pibObjectList };

}  // namespace persistence::xPersistence
