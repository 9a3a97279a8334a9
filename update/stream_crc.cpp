#include "update/stream_crc.h"

#include <vector>

namespace update {

TCalcStreamCRC::TCalcStreamCRC() {
  BuildTable();
}

void TCalcStreamCRC::BuildTable() {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ FCRCPoly : value >> 1;
    FTable[i] = value;
  }
}

void TCalcStreamCRC::SetCRCPoly(std::uint32_t aPoly) {
  if (aPoly == FCRCPoly) return;
  FCRCPoly = aPoly;
  BuildTable();
}

void TCalcStreamCRC::SetBinStream(std::istream* aStream) {
  if (aStream != FBinStream) Reset();
  FBinStream = aStream;
}

void TCalcStreamCRC::Update(std::string_view aBytes) {
  std::uint32_t crc = FCRC;
  for (const char c : aBytes) crc = UpdateByte(static_cast<std::uint8_t>(c), crc);
  FCRC = crc;
}

bool TCalcStreamCRC::Calculate() {
  if (FBinStream == nullptr) return false;
  std::istream& stream = *FBinStream;
  stream.clear();
  const std::streamoff start = stream.tellg();
  if (start < 0) return false;
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(start);
  if (size < 0 || !stream) return false;
  const bool done = CalcBlock(start, size);
  stream.clear();
  stream.seekg(start);
  return done && static_cast<bool>(stream);
}

bool TCalcStreamCRC::CalcBlock(std::streamoff aStart, std::streamoff aSize) {
  constexpr std::streamoff blockSize = 4096;
  std::vector<char> buffer(blockSize);
  if (OnProgress) OnProgress(0);
  std::streamoff position = aStart;
  while (position < aSize) {
    const std::streamoff wanted = std::min(aSize - position, blockSize);
    FBinStream->read(buffer.data(), wanted);
    if (FBinStream->gcount() != wanted) return false;
    Update(std::string_view(buffer.data(), static_cast<std::size_t>(wanted)));
    position += wanted;
    if (OnProgress) OnProgress(static_cast<int>((position - aStart) * 100 / (aSize - aStart)));
  }
  if (OnProgress && aSize <= aStart) OnProgress(100);
  return true;
}

bool TCalcStreamCRC::CalculateFromBeginning() {
  if (FBinStream == nullptr) return false;
  FBinStream->clear();
  const std::streamoff saved = FBinStream->tellg();
  FBinStream->seekg(0);
  const bool done = Calculate();
  FBinStream->clear();
  FBinStream->seekg(saved);
  return done;
}

std::uint32_t StreamCRC(std::string_view aBytes) {
  static const TCalcStreamCRC prototype;
  TCalcStreamCRC crc = prototype;
  crc.Update(aBytes);
  return crc.CRC();
}

}  // namespace update
