#include "uniobject/uni_stream.h"

#include <bit>
#include <limits>

#include "uniobject/uni_text.h"
#include "uniobject/uniobject_error.h"

namespace uniobject {

void TUniStreamWriter::WriteLittleEndian(std::uint64_t aValue, int aByteCount) {
  for (int i = 0; i < aByteCount; ++i) FBytes.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
}

void TUniStreamWriter::WriteDouble(double aValue) {
  WriteLittleEndian(std::bit_cast<std::uint64_t>(aValue), 8);
}

void TUniStreamWriter::WriteSingle(float aValue) {
  WriteLittleEndian(std::bit_cast<std::uint32_t>(aValue), 4);
}

void TUniStreamWriter::WriteString(const std::string& aText, int aVersion) {
  if (aVersion >= 17) {
    const std::u16string units = Utf8ToUtf16(aText);
    WriteInt32(static_cast<std::int32_t>(units.size()));
    for (char16_t unit : units) WriteUInt16(unit);
  } else {
    const std::string bytes = Utf8ToWindows1252(aText);
    WriteInt32(static_cast<std::int32_t>(bytes.size()));
    FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
  }
}

void TUniStreamReader::Require(std::size_t aCount) const {
  if (aCount <= Remaining()) return;
  throw EUniListReadError("Der Stream ist beschädigt oder abgeschnitten: an Byte " + std::to_string(FPos) +
                          " werden " + std::to_string(aCount) + " Bytes erwartet, es sind noch " +
                          std::to_string(Remaining()) + ".");
}

std::uint8_t TUniStreamReader::ReadUInt8() {
  Require(1);
  return FBytes[FPos++];
}

std::uint64_t TUniStreamReader::ReadLittleEndian(int aByteCount) {
  Require(static_cast<std::size_t>(aByteCount));
  std::uint64_t value = 0;
  for (int i = 0; i < aByteCount; ++i) value |= static_cast<std::uint64_t>(FBytes[FPos + i]) << (8 * i);
  FPos += static_cast<std::size_t>(aByteCount);
  return value;
}

double TUniStreamReader::ReadDouble() {
  return std::bit_cast<double>(ReadLittleEndian(8));
}

void TUniStreamReader::Skip(std::size_t aCount) {
  Require(aCount);
  FPos += aCount;
}

std::string TUniStreamReader::ReadString(int aVersion) {
  const std::int32_t length = ReadInt32();
  if (length <= 0) return {};
  const std::size_t unitBytes = aVersion >= 17 ? 2 : 1;
  Require(static_cast<std::size_t>(length) * unitBytes);
  const std::uint8_t* start = FBytes.data() + FPos;
  FPos += static_cast<std::size_t>(length) * unitBytes;
  if (unitBytes == 1)
    return Windows1252ToUtf8({reinterpret_cast<const char*>(start), static_cast<std::size_t>(length)});
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(start[2 * i] | (start[2 * i + 1] << 8));
  return Utf16ToUtf8(units);
}

void TUniStreamReader::CheckCount(std::int64_t aCount, std::size_t aMinItemBytes, const char* aWhat) const {
  const std::uint64_t room =
      aMinItemBytes == 0 ? std::numeric_limits<std::uint64_t>::max() : Remaining() / aMinItemBytes;
  if (aCount >= 0 && static_cast<std::uint64_t>(aCount) <= room) return;
  throw EUniListReadError("Der Stream ist beschädigt: " + std::string(aWhat) + " " + std::to_string(aCount) +
                          " an Byte " + std::to_string(FPos) + " passt nicht zu den " +
                          std::to_string(Remaining()) + " verbleibenden Bytes.");
}

TUniStreamReader::TNestingGuard::TNestingGuard(TUniStreamReader& aReader) : FReader(aReader) {
  if (++FReader.FNesting > cMaxNesting) {
    --FReader.FNesting;
    throw EUniListReadError("Der Stream ist beschädigt: Listen und Tabellen sind tiefer als " +
                            std::to_string(cMaxNesting) + " Ebenen verschachtelt.");
  }
}

float TUniStreamReader::ReadSingle() {
  return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
}

std::vector<std::uint8_t> TUniStreamReader::ReadBytes(std::size_t aCount) {
  Require(aCount);
  std::vector<std::uint8_t> bytes(FBytes.begin() + FPos, FBytes.begin() + FPos + aCount);
  FPos += aCount;
  return bytes;
}

}  // namespace uniobject
