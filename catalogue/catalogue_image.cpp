/*
 * Recognises a picture blob by its leading bytes, takes format and size from the header and keeps
 * its own copy of the bytes. The format readers fill a THeader, and both factories let it through
 * only when PlausibleSize accepts it. RunJpeg does the libjpeg work in two modes: without a pixel
 * buffer it reports the size at creation, and with one it decodes for Pixels(), treating the size
 * found earlier as the expected one. The result of that decode, or its failure, stays in FPixels
 * under FDecodeOnce.
 */
#include "catalogue/catalogue_image.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <limits>

namespace catalogue {
namespace {

// Pictures larger than this are treated as damaged rather than decoded into gigabytes.
constexpr std::uint64_t cMaxPixels = 64ULL * 1024 * 1024;

// Going through unsigned char keeps bytes from 0x80 up from spreading their sign into the higher
// bits. There is no bounds check, so the caller must have made sure that at + 3 lies inside data.
// The bytes 00 00 01 00 give 256.
std::uint32_t ReadBigEndian32(std::string_view data, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(data[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(data[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(data[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(data[at + 3])};
}

std::uint32_t ReadLittleEndian16(std::string_view data, std::size_t at) {
  return std::uint32_t{static_cast<unsigned char>(data[at])} |
         (std::uint32_t{static_cast<unsigned char>(data[at + 1])} << 8);
}

std::int32_t ReadLittleEndian32(std::string_view data, std::size_t at) {
  // Assembled unsigned, so the shift never touches a sign bit; the bytes FE FF FF FF become -2.
  const std::uint32_t value = ReadLittleEndian16(data, at) | (ReadLittleEndian16(data, at + 2) << 16);
  return static_cast<std::int32_t>(value);
}

bool PlausibleSize(std::int64_t width, std::int64_t height) {
  // The int limits come before the product, so the 64-bit multiplication cannot overflow. 8192 ×
  // 8192 is exactly cMaxPixels and passes; 8193 × 8192 does not.
  return width > 0 && height > 0 && width <= std::numeric_limits<int>::max() &&
         height <= std::numeric_limits<int>::max() &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= cMaxPixels;
}

// 64-bit sizes hold the full unsigned PNG field and a negated BMP height, so the range is judged
// before anything is narrowed to int.
struct THeader {
  TImageFormat Format;
  std::int64_t Width;
  std::int64_t Height;
};

bool ReadPngHeader(std::string_view data, THeader& header) {
  static constexpr unsigned char cSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < 33) return false;  // signature + length + "IHDR" + 13 bytes + CRC
  for (std::size_t i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(data[i]) != cSignature[i]) return false;
  // IHDR has to be the first chunk with its fixed length of 13; only then do offsets 16 and 20
  // hold width and height.
  if (ReadBigEndian32(data, 8) != 13 || data.substr(12, 4) != "IHDR") return false;
  header = {TImageFormat::Png, ReadBigEndian32(data, 16), ReadBigEndian32(data, 20)};
  return true;
}

bool ReadGifHeader(std::string_view data, THeader& header) {
  if (data.size() < 10 || (data.substr(0, 6) != "GIF87a" && data.substr(0, 6) != "GIF89a")) return false;
  header = {TImageFormat::Gif, ReadLittleEndian16(data, 6), ReadLittleEndian16(data, 8)};
  return true;
}

bool ReadBmpHeader(std::string_view data, THeader& header) {
  // 26 bytes reach just to the end of the height field (22 + 4).
  if (data.size() < 26 || data.substr(0, 2) != "BM") return false;
  // A negative height marks rows stored top down; only its magnitude is the size. Negating in 64
  // bits is defined even for -2147483648, whose magnitude PlausibleSize then rejects.
  const std::int64_t height = ReadLittleEndian32(data, 22);
  header = {TImageFormat::Bmp, ReadLittleEndian32(data, 18), height < 0 ? -height : height};
  return true;
}

// libjpeg reports errors through a callback that must not return: jump back to the caller.
struct TJpegErrorManager {
  // Must stay the first member: JpegErrorExit casts the pointer to it back to the whole structure.
  jpeg_error_mgr Public;
  std::jmp_buf Escape;
};

void JpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<TJpegErrorManager*>(info->err);
  std::longjmp(manager->Escape, 1);
}

// Counts warnings (a truncated body is only a warning) without printing them.
void JpegSilence(j_common_ptr info, int level) {
  // Negative levels are warnings, the others trace messages, which are dropped.
  if (level < 0) ++info->err->num_warnings;
}

// Reads the JPEG header (and, when pixels is given, the whole picture as RGB). Only plain C data
// lives in this frame, so the long jump out of libjpeg skips no destructor.
bool RunJpeg(const std::uint8_t* bytes, std::size_t size, int* width, int* height, std::uint8_t* pixels) {
  jpeg_decompress_struct info;
  TJpegErrorManager errors;
  info.err = jpeg_std_error(&errors.Public);
  // The callbacks are replaced after jpeg_std_error, which fills in the defaults and would
  // overwrite them.
  errors.Public.error_exit = JpegErrorExit;
  errors.Public.emit_message = JpegSilence;
  // Armed before jpeg_create_decompress, since libjpeg calls from there on may end in
  // JpegErrorExit, which lands here with a nonzero value.
  if (setjmp(errors.Escape)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // libjpeg reads bytes in place, so they must stay valid until the decompressor is destroyed.
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (pixels == nullptr) {
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return true;
  }
  // Set between jpeg_read_header, which chooses a default, and jpeg_start_decompress, which fixes
  // the output layout.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The caller sized pixels for *width × *height × 3 bytes; any other output would write past its
  // rows, so this is checked before the first one.
  if (static_cast<int>(info.output_width) != *width || static_cast<int>(info.output_height) != *height ||
      info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(*width) * 3;
  while (info.output_scanline < info.output_height) {
    // output_scanline counts the rows already delivered and moves on with each read. At width 100
    // the stride is 300, so row 2 starts at byte 600.
    JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      jpeg_destroy_decompress(&info);
      return false;
    }
  }
  jpeg_finish_decompress(&info);
  // Taken after jpeg_finish_decompress, which still reads on to the end of the image and may add
  // warnings.
  const bool clean = errors.Public.num_warnings == 0;  // a truncated body only warns
  jpeg_destroy_decompress(&info);
  return clean;
}

bool ReadJpegHeader(std::string_view data, THeader& header) {
  // This cheap test of the start marker keeps data of other formats away from libjpeg.
  if (data.size() < 4 || static_cast<unsigned char>(data[0]) != 0xFF ||
      static_cast<unsigned char>(data[1]) != 0xD8 || static_cast<unsigned char>(data[2]) != 0xFF)
    return false;
  int width = 0;
  int height = 0;
  if (!RunJpeg(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), &width, &height, nullptr))
    return false;
  header = {TImageFormat::Jpeg, width, height};
  return true;
}

}  // namespace

TCatalogueImage::TCatalogueImage(TImageFormat format, int width, int height, std::string_view data)
    : FFormat(format), FWidth(width), FHeight(height), FData(data.begin(), data.end()) {}

std::unique_ptr<TCatalogueImage> TCatalogueImage::FromBlob(std::string_view data) {
  THeader header{};
  // The first reader that succeeds decides, and the different signatures leave at most one
  // candidate.
  if (!ReadPngHeader(data, header) && !ReadJpegHeader(data, header) && !ReadGifHeader(data, header) &&
      !ReadBmpHeader(data, header))
    return nullptr;
  if (!PlausibleSize(header.Width, header.Height)) return nullptr;
  return std::unique_ptr<TCatalogueImage>(new TCatalogueImage(header.Format, static_cast<int>(header.Width),
                                                              static_cast<int>(header.Height), data));
}

std::unique_ptr<TCatalogueImage> TCatalogueImage::PngFromBlob(std::string_view data) {
  THeader header{};
  if (!ReadPngHeader(data, header) || !PlausibleSize(header.Width, header.Height)) return nullptr;
  return std::unique_ptr<TCatalogueImage>(new TCatalogueImage(header.Format, static_cast<int>(header.Width),
                                                              static_cast<int>(header.Height), data));
}

const TImagePixels* TCatalogueImage::Pixels() const {
  // Concurrent callers wait here until the first has finished. A damaged body is not tried again,
  // but an exception, such as failed allocation, leaves the flag unset and the next call retries.
  std::call_once(FDecodeOnce, [this] {
    if (FFormat != TImageFormat::Jpeg) return;
    auto pixels = std::make_unique<TImagePixels>();
    pixels->Width = FWidth;
    pixels->Height = FHeight;
    pixels->Rgb.resize(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * 3);
    int width = FWidth;
    int height = FHeight;
    // FPixels is set only on success, so partly filled rows are discarded with the local buffer.
    if (RunJpeg(FData.data(), FData.size(), &width, &height, pixels->Rgb.data())) FPixels = std::move(pixels);
  });
  return FPixels.get();
}

}  // namespace catalogue
