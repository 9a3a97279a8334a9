// The two packers of the optional packing layer of universal-object streams: the fast LZRW1 method
// and the tighter LZH method (LZSS with an adaptive Huffman code). A packed block is the packer's
// 32-bit identifier, the unpacked length (UInt32) and the packed data, all little-endian. Nothing in
// the program packs its streams; the layer is there so that packed streams of other writers read.
// Packed blocks are outside input: a damaged one raises EUniListReadError, never reads out of bounds,
// and never allocates more than its announced length.
#pragma once

#include <cstdint>
#include <span>

#include "uniobject/uni_stream.h"

namespace uniobject {

enum class TUniListPackerMode : std::uint8_t {
  pmGood,  // LZH
  pmFast,  // LZRW1
  pmAuto   // the smaller of both
};

inline constexpr std::uint32_t cPackerLzrw1 = 0x4C5A5257;
inline constexpr std::uint32_t cPackerLzh = 0x4C5A4821;
// An announced unpacked length above this counts as damage.
inline constexpr std::uint32_t cMaxUnpackedBytes = 1u << 30;

// The method of the packing layer; LZRW1 after start. Set once at start, like the other switches.
TUniListPackerMode& UniListPackerMode();

// True when aStream starts with a packer identifier.
bool IsPackedStream(std::span<const std::uint8_t> aStream);
TUniStreamBytes PackStream(std::span<const std::uint8_t> aStream, TUniListPackerMode aMode);
// Raises EUniListReadError for an unknown identifier or a damaged block.
TUniStreamBytes UnpackStream(std::span<const std::uint8_t> aPacked);

}  // namespace uniobject
