// A picture of the catalogue (product pictures, country flags) as the database blob holds it: the
// raw file bytes, the format recognised from the data and the size read from the file header.
// Pixels are decoded lazily (JPEG only); a damaged picture yields no picture, never an error.
// Immutable after creation; Pixels() may be called from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace catalogue {

enum class TImageFormat : std::uint8_t { Png, Jpeg, Gif, Bmp };

// Decoded pixels: Height rows of Width × 3 bytes (R, G, B), top row first.
struct TImagePixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;
};

class TCatalogueImage {
 public:
  // A picture of any recognised format (PNG, JPEG, GIF, BMP); nullptr when the data is empty,
  // of another format, or its header is unreadable.
  static std::unique_ptr<TCatalogueImage> FromBlob(std::string_view data);
  // The same restricted to PNG (country flags).
  static std::unique_ptr<TCatalogueImage> PngFromBlob(std::string_view data);

  TCatalogueImage(const TCatalogueImage&) = delete;
  TCatalogueImage& operator=(const TCatalogueImage&) = delete;

  TImageFormat Format() const { return FFormat; }
  // Size in pixels, from the file header.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The file bytes exactly as stored.
  const std::vector<std::uint8_t>& Data() const { return FData; }

  // Decoded pixels, decoded on the first call; nullptr when the body is damaged or the format is
  // not decoded here (PNG, GIF, BMP: hand Data() to the display layer instead).
  const TImagePixels* Pixels() const;

 private:
  TCatalogueImage(TImageFormat format, int width, int height, std::string_view data);

  TImageFormat FFormat;
  int FWidth;
  int FHeight;
  std::vector<std::uint8_t> FData;
  mutable std::once_flag FDecodeOnce;
  mutable std::unique_ptr<TImagePixels> FPixels;
};

}  // namespace catalogue
