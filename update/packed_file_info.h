// The 352-byte header in front of every packed update file: identifier, format version, the source
// file's name, size, time, attributes and version numbers, and the checksums of the unpacked content
// and of the packed bytes behind the header. Integers are little-endian 32-bit; the name is stored
// as one byte per character (Latin-1; other characters become '?') and read back the same way.
// The header's file name is information only: nothing places a file by it.
// Thread safety: plain value type.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace update {

inline constexpr std::string_view PackedFileIdent = "QMVZLIBFILE";
inline constexpr std::int32_t PackedFileVersion = 1;

struct TZPackedFileInfo {
  static constexpr std::size_t HeaderSize = 352;
  static constexpr std::size_t IdCapacity = 12;
  static constexpr std::size_t FileNameCapacity = 255;

  std::string ID;  // at most IdCapacity bytes
  std::int32_t Version = 0;
  std::string FileName;   // UTF-8; at most FileNameCapacity characters are stored
  std::int32_t Size = 0;  // bytes of the unpacked file
  std::int32_t Date = 0;  // packed DOS date (high 16 bits) and time (low 16 bits), local time
  std::int32_t Attr = 0;  // file attributes of the source (FileAttributeReadOnly, FileAttributeArchive)
  std::int32_t ExAttr = 0;
  std::uint32_t CRC = 0;        // checksum of the unpacked content
  std::int32_t PackedSize = 0;  // bytes after the header
  std::uint32_t PackedCRC = 0;  // checksum of the bytes after the header
  std::int32_t MajorNumber = 0;
  std::int32_t MinorNumber = 0;
  std::int32_t ReleaseNumber = 0;
  std::int32_t BuildNumber = 0;

  // The header of a file not yet packed: the identifier, the version, CRC at its start value.
  void Reset(std::string_view aIdent = PackedFileIdent, std::int32_t aVersion = PackedFileVersion);
  // The 352 header bytes.
  std::string Encode() const;
  // Reads 352 header bytes; nullopt when fewer bytes are given or a length byte exceeds its field.
  static std::optional<TZPackedFileInfo> Decode(std::string_view aBytes);
};

inline constexpr std::int32_t FileAttributeReadOnly = 0x01;
inline constexpr std::int32_t FileAttributeArchive = 0x20;

// Packed DOS date and time of a moment in local time; moments before 1980 give 1980-01-01 00:00.
std::int32_t DateTimeToFileDate(std::time_t aTime);
// The moment a packed DOS date and time names in local time; nullopt for an impossible date.
std::optional<std::time_t> FileDateToDateTime(std::int32_t aFileDate);

}  // namespace update
