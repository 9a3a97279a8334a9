// The 32-bit checksum of the update system's packed files: a reflected, table-driven CRC with its own
// polynomial 0x7DB88320 and start value 0x7FFFFFFF and no final inversion (so it is not zlib's CRC-32).
// TCalcStreamCRC runs it over a byte span or over a stream from its current position to the end.
// Never throws from Calculate: a missing stream or a read error answers false.
// Thread safety: one object per thread; the table is the object's own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string_view>

namespace update {

class TCalcStreamCRC {
 public:
  static constexpr std::uint32_t DefaultPoly = 0x7DB88320;
  static constexpr std::uint32_t InitialCRC = 0x7FFFFFFF;

  TCalcStreamCRC();

  // The running value; after the last byte it is the checksum.
  std::uint32_t CRC() const { return FCRC; }
  std::uint32_t CRCPoly() const { return FCRCPoly; }
  // Another polynomial rebuilds the table; the running value stays.
  void SetCRCPoly(std::uint32_t aPoly);
  // Starts a new checksum (a caller may also start from any value, for example 0xFFFFFFFF).
  void Reset(std::uint32_t aStart = InitialCRC) { FCRC = aStart; }

  // The stream Calculate reads; not owned. Setting another stream resets the running value.
  std::istream* BinStream() const { return FBinStream; }
  void SetBinStream(std::istream* aStream);

  // Called with 0..100 while a stream is read.
  std::function<void(int aPercent)> OnProgress;

  std::uint32_t UpdateByte(std::uint8_t aByte, std::uint32_t aCRC) const {
    return FTable[(aByte ^ aCRC) & 0xFF] ^ (aCRC >> 8);
  }
  // Continues the running value over aBytes.
  void Update(std::string_view aBytes);

  // From the stream's current position to its end, continuing the running value; the stream is put
  // back where it was. False without stream or when reading fails.
  bool Calculate();
  // The same after seeking to the start of the stream.
  bool CalculateFromBeginning();

 private:
  void BuildTable();
  bool CalcBlock(std::streamoff aStart, std::streamoff aSize);

  std::array<std::uint32_t, 256> FTable{};
  std::uint32_t FCRCPoly = DefaultPoly;
  std::uint32_t FCRC = InitialCRC;
  std::istream* FBinStream = nullptr;
};

// The checksum of aBytes from the start value.
std::uint32_t StreamCRC(std::string_view aBytes);

}  // namespace update
