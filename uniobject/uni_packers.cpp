// LZRW1 and LZH packing of universal-object streams.
#include "uniobject/uni_packers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "uniobject/uniobject_error.h"

namespace uniobject {

namespace {

constexpr std::size_t cBlockHeaderBytes = 8;

[[noreturn]] void ThrowDamaged(const char* aWhat) {
  throw EUniListReadError(std::string("Der gepackte Datenblock ist beschädigt: ") + aWhat + ".");
}

void PutUInt32(TUniStreamBytes& aOut, std::uint32_t aValue) {
  for (int i = 0; i < 4; ++i) aOut.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
}

std::uint32_t GetUInt32(std::span<const std::uint8_t> aIn, std::size_t aAt) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(aIn[aAt + i]) << (8 * i);
  return value;
}

// Output of an unpacker: never more than the announced length, allocated as it fills.
class TUnpackTarget {
 public:
  explicit TUnpackTarget(std::uint32_t aLength) : FLength(aLength) {
    FBytes.reserve(std::min<std::size_t>(aLength, 1u << 22));
  }
  bool Full() const { return FBytes.size() >= FLength; }
  void Literal(std::uint8_t aByte) { FBytes.push_back(aByte); }
  void Copy(std::size_t aDistance, std::size_t aCount) {
    if (aDistance == 0 || aDistance > FBytes.size()) ThrowDamaged("Verweis vor den Anfang");
    if (aCount > FLength - FBytes.size()) ThrowDamaged("Länge überschritten");
    for (std::size_t i = 0; i < aCount; ++i) FBytes.push_back(FBytes[FBytes.size() - aDistance]);
  }
  TUniStreamBytes Take() { return std::move(FBytes); }

 private:
  std::uint32_t FLength;
  TUniStreamBytes FBytes;
};

// --- LZRW1: groups of 16 items behind a 16-bit control word; a set bit is a copy item of two bytes
// (length - 3 in the high nibble, a 12-bit distance), a clear bit a literal byte.

constexpr std::size_t cLzrw1MaxLength = 18;
constexpr std::size_t cLzrw1MaxDistance = 4095;

std::size_t Lzrw1Hash(const std::uint8_t* aAt) {
  return ((40543u * ((((static_cast<unsigned>(aAt[0]) << 4) ^ aAt[1]) << 4) ^ aAt[2])) >> 4) & 0xFFF;
}

void PackLzrw1(std::span<const std::uint8_t> aIn, TUniStreamBytes& aOut) {
  std::vector<std::size_t> table(4096, SIZE_MAX);
  std::size_t pos = 0;
  while (pos < aIn.size()) {
    const std::size_t controlAt = aOut.size();
    aOut.insert(aOut.end(), {0, 0});
    std::uint16_t control = 0;
    for (int item = 0; item < 16 && pos < aIn.size(); ++item) {
      std::size_t length = 0, distance = 0;
      if (aIn.size() - pos >= 3) {
        const std::size_t hash = Lzrw1Hash(&aIn[pos]);
        const std::size_t candidate = table[hash];
        table[hash] = pos;
        if (candidate != SIZE_MAX && pos - candidate <= cLzrw1MaxDistance) {
          const std::size_t limit = std::min(cLzrw1MaxLength, aIn.size() - pos);
          while (length < limit && aIn[candidate + length] == aIn[pos + length]) ++length;
          distance = pos - candidate;
        }
      }
      if (length >= 3) {
        control |= static_cast<std::uint16_t>(1u << item);
        aOut.push_back(static_cast<std::uint8_t>(((length - 3) << 4) | (distance >> 8)));
        aOut.push_back(static_cast<std::uint8_t>(distance & 0xFF));
        pos += length;
      } else {
        aOut.push_back(aIn[pos++]);
      }
    }
    aOut[controlAt] = static_cast<std::uint8_t>(control & 0xFF);
    aOut[controlAt + 1] = static_cast<std::uint8_t>(control >> 8);
  }
}

TUniStreamBytes UnpackLzrw1(std::span<const std::uint8_t> aIn, std::uint32_t aLength) {
  TUnpackTarget out(aLength);
  std::size_t pos = 0;
  auto next = [&]() -> std::uint8_t {
    if (pos >= aIn.size()) ThrowDamaged("vorzeitiges Ende");
    return aIn[pos++];
  };
  while (!out.Full()) {
    const std::uint16_t control = static_cast<std::uint16_t>(next() | (next() << 8));
    for (int item = 0; item < 16 && !out.Full(); ++item) {
      if (control & (1u << item)) {
        const std::uint8_t first = next();
        const std::uint8_t second = next();
        out.Copy((static_cast<std::size_t>(first & 0x0F) << 8) | second, (first >> 4) + 3u);
      } else {
        out.Literal(next());
      }
    }
  }
  if (pos != aIn.size()) ThrowDamaged("überzählige Daten");
  return out.Take();
}

// --- LZH: LZSS over a 4096-byte window, literals and match lengths in one adaptive Huffman code,
// the upper six bits of a distance in a fixed prefix code and the lower six bits as they are.

constexpr int cLzhThreshold = 2;
constexpr int cLzhMaxLength = 60;
constexpr std::size_t cLzhWindow = 4096;
constexpr int cLzhChars = 256 - cLzhThreshold + cLzhMaxLength;  // literals and lengths
constexpr int cLzhTable = cLzhChars * 2 - 1;                    // nodes of the tree
constexpr int cLzhRoot = cLzhTable - 1;
constexpr unsigned cLzhMaxFreq = 0x8000;

// The adaptive Huffman tree: nodes in order of frequency; son[n] is a leaf (symbol + table size) or
// the first of a pair of nodes; prnt maps nodes and leaves to their parent.
class TAdaptiveHuffman {
 public:
  TAdaptiveHuffman() {
    for (int i = 0; i < cLzhChars; ++i) {
      FFreq[i] = 1;
      FSon[i] = i + cLzhTable;
      FPrnt[i + cLzhTable] = i;
    }
    for (int i = 0, j = cLzhChars; j <= cLzhRoot; i += 2, ++j) {
      FFreq[j] = FFreq[i] + FFreq[i + 1];
      FSon[j] = i;
      FPrnt[i] = FPrnt[i + 1] = j;
    }
    FFreq[cLzhTable] = 0xFFFF;
    FPrnt[cLzhRoot] = 0;
  }

  // The code of aSymbol, root first.
  void Code(int aSymbol, std::vector<bool>& aBits) const {
    aBits.clear();
    int node = FPrnt[aSymbol + cLzhTable];
    do {
      aBits.push_back((node & 1) != 0);
    } while ((node = FPrnt[node]) != cLzhRoot);
    std::reverse(aBits.begin(), aBits.end());
  }
  template <class NextBit>
  int Decode(NextBit&& aNextBit) const {
    int node = FSon[cLzhRoot];
    while (node < cLzhTable) node = FSon[node + (aNextBit() ? 1 : 0)];
    return node - cLzhTable;
  }

  void Update(int aSymbol) {
    if (FFreq[cLzhRoot] == cLzhMaxFreq) Rebuild();
    int node = FPrnt[aSymbol + cLzhTable];
    do {
      const unsigned freq = ++FFreq[node];
      int other = node + 1;
      if (freq > FFreq[other]) {
        while (freq > FFreq[++other]) {
        }
        --other;
        FFreq[node] = FFreq[other];
        FFreq[other] = freq;
        const int sonOfNode = FSon[node];
        FPrnt[sonOfNode] = other;
        if (sonOfNode < cLzhTable) FPrnt[sonOfNode + 1] = other;
        const int sonOfOther = FSon[other];
        FSon[other] = sonOfNode;
        FPrnt[sonOfOther] = node;
        if (sonOfOther < cLzhTable) FPrnt[sonOfOther + 1] = node;
        FSon[node] = sonOfOther;
        node = other;
      }
    } while ((node = FPrnt[node]) != 0);
  }

 private:
  // Halves the frequencies and builds the tree again, so they stay below the limit.
  void Rebuild() {
    int leaf = 0;
    for (int i = 0; i < cLzhTable; ++i) {
      if (FSon[i] >= cLzhTable) {
        FFreq[leaf] = (FFreq[i] + 1) / 2;
        FSon[leaf] = FSon[i];
        ++leaf;
      }
    }
    for (int i = 0, j = cLzhChars; j < cLzhTable; i += 2, ++j) {
      const unsigned freq = FFreq[i] + FFreq[i + 1];
      int at = j - 1;
      while (freq < FFreq[at]) --at;
      ++at;
      std::memmove(&FFreq[at + 1], &FFreq[at], (j - at) * sizeof(FFreq[0]));
      FFreq[at] = freq;
      std::memmove(&FSon[at + 1], &FSon[at], (j - at) * sizeof(FSon[0]));
      FSon[at] = i;
    }
    for (int i = 0; i < cLzhTable; ++i) {
      const int son = FSon[i];
      if (son >= cLzhTable)
        FPrnt[son] = i;
      else
        FPrnt[son] = FPrnt[son + 1] = i;
    }
  }

  std::array<unsigned, cLzhTable + 1> FFreq{};
  std::array<int, cLzhTable + cLzhChars> FPrnt{};
  std::array<int, cLzhTable> FSon{};
};

// The fixed code of the upper six distance bits: 1 code of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7
// and 16 of 8, assigned canonically (the lengths fill the code space exactly).
struct TDistanceCode {
  std::array<std::uint8_t, 64> FLength{};
  std::array<std::uint8_t, 64> FCode{};
  TDistanceCode() {
    const int counts[][2] = {{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}};
    int symbol = 0;
    for (const auto& [length, count] : counts)
      for (int i = 0; i < count; ++i) FLength[symbol++] = static_cast<std::uint8_t>(length);
    unsigned code = 0;
    for (int i = 0; i < 64; ++i) {
      if (i > 0) code = (code + 1) << (FLength[i] - FLength[i - 1]);
      FCode[i] = static_cast<std::uint8_t>(code);
    }
  }
};

const TDistanceCode& DistanceCode() {
  static const TDistanceCode code;
  return code;
}

class TBitWriter {
 public:
  explicit TBitWriter(TUniStreamBytes& aOut) : FOut(aOut) {}
  void Put(bool aBit) {
    FByte = static_cast<std::uint8_t>((FByte << 1) | (aBit ? 1 : 0));
    if (++FCount == 8) Flush();
  }
  void Put(unsigned aValue, int aBitCount) {
    for (int i = aBitCount - 1; i >= 0; --i) Put(((aValue >> i) & 1) != 0);
  }
  void Finish() {
    if (FCount == 0) return;
    FByte = static_cast<std::uint8_t>(FByte << (8 - FCount));
    Flush();
  }

 private:
  void Flush() {
    FOut.push_back(FByte);
    FByte = 0;
    FCount = 0;
  }
  TUniStreamBytes& FOut;
  std::uint8_t FByte = 0;
  int FCount = 0;
};

class TBitReader {
 public:
  explicit TBitReader(std::span<const std::uint8_t> aIn) : FIn(aIn) {}
  bool Get() {
    if (FBit == 0) {
      if (FPos >= FIn.size()) ThrowDamaged("vorzeitiges Ende");
      FByte = FIn[FPos++];
      FBit = 8;
    }
    --FBit;
    return ((FByte >> FBit) & 1) != 0;
  }
  unsigned Get(int aBitCount) {
    unsigned value = 0;
    for (int i = 0; i < aBitCount; ++i) value = (value << 1) | (Get() ? 1 : 0);
    return value;
  }
  bool AllRead() const { return FPos == FIn.size(); }

 private:
  std::span<const std::uint8_t> FIn;
  std::size_t FPos = 0;
  std::uint8_t FByte = 0;
  int FBit = 0;
};

unsigned DecodeDistanceHigh(TBitReader& aBits) {
  const TDistanceCode& table = DistanceCode();
  unsigned code = 0;
  int length = 0;
  int first = 0;  // first symbol of the current length
  while (length < 8) {
    code = (code << 1) | (aBits.Get() ? 1 : 0);
    ++length;
    for (int symbol = first; symbol < 64 && table.FLength[symbol] == length; ++symbol)
      if (table.FCode[symbol] == code) return static_cast<unsigned>(symbol);
    while (first < 64 && table.FLength[first] <= length) ++first;
  }
  ThrowDamaged("ungültiger Abstandscode");
}

// The longest match of at most cLzhMaxLength bytes inside the window, through chains of equal
// three-byte prefixes; a bounded chain keeps packing linear.
class TMatchFinder {
 public:
  explicit TMatchFinder(std::span<const std::uint8_t> aIn) : FIn(aIn), FPrev(aIn.size(), SIZE_MAX) {
    FHead.fill(SIZE_MAX);
  }
  void Insert(std::size_t aPos) {
    if (FIn.size() - aPos < 3) return;
    const std::size_t hash = Hash(aPos);
    FPrev[aPos] = FHead[hash];
    FHead[hash] = aPos;
  }
  std::size_t Find(std::size_t aPos, std::size_t& aDistance) const {
    if (FIn.size() - aPos < 3) return 0;
    const std::size_t limit = std::min<std::size_t>(cLzhMaxLength, FIn.size() - aPos);
    std::size_t best = 0;
    std::size_t candidate = FHead[Hash(aPos)];
    for (int steps = 0; candidate != SIZE_MAX && aPos - candidate <= cLzhWindow && steps < 64; ++steps) {
      std::size_t length = 0;
      while (length < limit && FIn[candidate + length] == FIn[aPos + length]) ++length;
      if (length > best) {
        best = length;
        aDistance = aPos - candidate;
        if (best == limit) break;
      }
      candidate = FPrev[candidate];
    }
    return best;
  }

 private:
  std::size_t Hash(std::size_t aPos) const {
    return ((FIn[aPos] << 10) ^ (FIn[aPos + 1] << 5) ^ FIn[aPos + 2]) & 0x7FFF;
  }
  std::span<const std::uint8_t> FIn;
  std::array<std::size_t, 0x8000> FHead{};
  std::vector<std::size_t> FPrev;
};

void PackLzh(std::span<const std::uint8_t> aIn, TUniStreamBytes& aOut) {
  TAdaptiveHuffman huffman;
  TBitWriter bits(aOut);
  std::vector<bool> code;
  auto putSymbol = [&](int aSymbol) {
    huffman.Code(aSymbol, code);
    for (const bool bit : code) bits.Put(bit);
    huffman.Update(aSymbol);
  };
  const TDistanceCode& distanceCode = DistanceCode();
  TMatchFinder finder(aIn);
  std::size_t pos = 0;
  while (pos < aIn.size()) {
    std::size_t distance = 0;
    const std::size_t length = finder.Find(pos, distance);
    if (length > static_cast<std::size_t>(cLzhThreshold)) {
      putSymbol(255 - cLzhThreshold + static_cast<int>(length));
      const unsigned value = static_cast<unsigned>(distance - 1);
      bits.Put(distanceCode.FCode[value >> 6], distanceCode.FLength[value >> 6]);
      bits.Put(value & 0x3F, 6);
      for (std::size_t i = 0; i < length; ++i) finder.Insert(pos + i);
      pos += length;
    } else {
      putSymbol(aIn[pos]);
      finder.Insert(pos++);
    }
  }
  bits.Finish();
}

TUniStreamBytes UnpackLzh(std::span<const std::uint8_t> aIn, std::uint32_t aLength) {
  TUnpackTarget out(aLength);
  TAdaptiveHuffman huffman;
  TBitReader bits(aIn);
  while (!out.Full()) {
    const int symbol = huffman.Decode([&] { return bits.Get(); });
    huffman.Update(symbol);
    if (symbol < 256) {
      out.Literal(static_cast<std::uint8_t>(symbol));
      continue;
    }
    const unsigned high = DecodeDistanceHigh(bits);
    const unsigned distance = ((high << 6) | bits.Get(6)) + 1;
    out.Copy(distance, static_cast<std::size_t>(symbol - 255 + cLzhThreshold));
  }
  if (!bits.AllRead()) ThrowDamaged("überzählige Daten");
  return out.Take();
}

}  // namespace

TUniListPackerMode& UniListPackerMode() {
  static TUniListPackerMode mode = TUniListPackerMode::pmFast;
  return mode;
}

bool IsPackedStream(std::span<const std::uint8_t> aStream) {
  if (aStream.size() < 4) return false;
  const std::uint32_t id = GetUInt32(aStream, 0);
  return id == cPackerLzrw1 || id == cPackerLzh;
}

TUniStreamBytes PackStream(std::span<const std::uint8_t> aStream, TUniListPackerMode aMode) {
  if (aStream.size() > cMaxUnpackedBytes) throw EUniListWriteError("Der Stream ist zu groß zum Packen.");
  if (aMode == TUniListPackerMode::pmAuto) {
    TUniStreamBytes fast = PackStream(aStream, TUniListPackerMode::pmFast);
    TUniStreamBytes good = PackStream(aStream, TUniListPackerMode::pmGood);
    return good.size() < fast.size() ? good : fast;
  }
  const bool lzh = aMode == TUniListPackerMode::pmGood;
  TUniStreamBytes out;
  out.reserve(cBlockHeaderBytes + aStream.size() / 2 + 16);
  PutUInt32(out, lzh ? cPackerLzh : cPackerLzrw1);
  PutUInt32(out, static_cast<std::uint32_t>(aStream.size()));
  if (lzh)
    PackLzh(aStream, out);
  else
    PackLzrw1(aStream, out);
  return out;
}

TUniStreamBytes UnpackStream(std::span<const std::uint8_t> aPacked) {
  if (aPacked.size() < cBlockHeaderBytes) ThrowDamaged("Kopf zu kurz");
  const std::uint32_t id = GetUInt32(aPacked, 0);
  const std::uint32_t length = GetUInt32(aPacked, 4);
  if (length > cMaxUnpackedBytes) ThrowDamaged("angegebene Länge zu groß");
  const auto data = aPacked.subspan(cBlockHeaderBytes);
  if (id == cPackerLzrw1) return UnpackLzrw1(data, length);
  if (id == cPackerLzh) return UnpackLzh(data, length);
  ThrowDamaged("unbekanntes Packverfahren");
}

}  // namespace uniobject
