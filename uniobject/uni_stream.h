// Byte-level writer and reader of the universal-object stream: little-endian integers, IEEE doubles
// and the stream strings whose encoding depends on the version (UTF-16LE from version 17, Windows-1252
// before). The reader treats its bytes as outside input: every read and every announced length or
// count is checked against the bytes that remain, and a shortfall raises EUniListReadError before
// anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace uniobject {

using TUniStreamBytes = std::vector<std::uint8_t>;

class TUniStreamWriter {
 public:
  // Appends to aTarget from its current end.
  explicit TUniStreamWriter(TUniStreamBytes& aTarget) : FBytes(aTarget) {}

  void WriteUInt8(std::uint8_t aValue) { FBytes.push_back(aValue); }
  void WriteBool(bool aValue) { FBytes.push_back(aValue ? 1 : 0); }
  void WriteInt16(std::int16_t aValue) { WriteLittleEndian(static_cast<std::uint16_t>(aValue), 2); }
  void WriteUInt16(std::uint16_t aValue) { WriteLittleEndian(aValue, 2); }
  void WriteInt32(std::int32_t aValue) { WriteLittleEndian(static_cast<std::uint32_t>(aValue), 4); }
  void WriteUInt32(std::uint32_t aValue) { WriteLittleEndian(aValue, 4); }
  void WriteInt64(std::int64_t aValue) { WriteLittleEndian(static_cast<std::uint64_t>(aValue), 8); }
  void WriteSingle(float aValue);
  void WriteDouble(double aValue);
  void WriteBytes(const std::uint8_t* aBytes, std::size_t aCount) {
    FBytes.insert(FBytes.end(), aBytes, aBytes + aCount);
  }
  // Int32 length in characters, then UTF-16LE code units (version 17 and above) or Windows-1252
  // bytes; aText is UTF-8.
  void WriteString(const std::string& aText, int aVersion);

  std::size_t Position() const { return FBytes.size(); }

 private:
  void WriteLittleEndian(std::uint64_t aValue, int aByteCount);
  TUniStreamBytes& FBytes;
};

class TUniStreamReader {
 public:
  explicit TUniStreamReader(std::span<const std::uint8_t> aBytes) : FBytes(aBytes) {}

  std::uint8_t ReadUInt8();
  bool ReadBool() { return ReadUInt8() != 0; }
  std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadLittleEndian(2)); }
  std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittleEndian(4)); }
  std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLittleEndian(4)); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittleEndian(8)); }
  float ReadSingle();
  double ReadDouble();
  // aCount bytes (checked before anything is allocated).
  std::vector<std::uint8_t> ReadBytes(std::size_t aCount);
  // The stream string of aVersion, as UTF-8; a length of 0 or less gives ''.
  std::string ReadString(int aVersion);
  // Skips aCount bytes (checked).
  void Skip(std::size_t aCount);

  // Checks a count read from the stream: it must be 0 or more and the remaining bytes must hold at
  // least aCount items of aMinItemBytes each. Raises EUniListReadError naming aWhat otherwise.
  void CheckCount(std::int64_t aCount, std::size_t aMinItemBytes, const char* aWhat) const;

  // Child lists, tables in table columns or cells and lists in multi-list values: beyond cMaxNesting
  // levels the stream counts as damaged. The reader recurses once per level; report trees are a
  // handful of levels deep.
  static constexpr int cMaxNesting = 256;
  class TNestingGuard {
   public:
    explicit TNestingGuard(TUniStreamReader& aReader);
    ~TNestingGuard() { --FReader.FNesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

   private:
    TUniStreamReader& FReader;
  };

  std::size_t Position() const { return FPos; }
  std::size_t Remaining() const { return FBytes.size() - FPos; }
  bool AtEnd() const { return FPos >= FBytes.size(); }

 private:
  std::uint64_t ReadLittleEndian(int aByteCount);
  void Require(std::size_t aCount) const;
  std::span<const std::uint8_t> FBytes;
  std::size_t FPos = 0;
  int FNesting = 0;
};

}  // namespace uniobject
