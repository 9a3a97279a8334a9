#include "catalogue/catalogue_image.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace catalogue {
namespace {

// A small JPEG made on the spot: width × height, every pixel the same colour.
std::string MakeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[static_cast<std::size_t>(x) * 3] = r;
    row[static_cast<std::size_t>(x) * 3 + 1] = g;
    row[static_cast<std::size_t>(x) * 3 + 2] = b;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  std::string result(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return result;
}

std::string PngHeader(unsigned width, unsigned height) {
  std::string data("\x89PNG\r\n\x1a\n", 8);
  data += std::string("\0\0\0\x0dIHDR", 8);
  for (unsigned value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((value >> shift) & 0xFF);
  data += std::string("\x08\x06\0\0\0", 5);
  data += std::string("\0\0\0\0", 4);  // CRC (not checked)
  return data;
}

TEST(TCatalogueImage, DecodesAJpegLazily) {
  const std::string jpeg = MakeJpeg(8, 4, 200, 40, 10);
  auto image = TCatalogueImage::FromBlob(jpeg);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), TImageFormat::Jpeg);
  EXPECT_EQ(image->Width(), 8);
  EXPECT_EQ(image->Height(), 4);
  EXPECT_EQ(image->Data().size(), jpeg.size());
  const TImagePixels* pixels = image->Pixels();
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->Rgb.size(), 8U * 4U * 3U);
  // a flat colour survives JPEG within a few steps
  EXPECT_NEAR(pixels->Rgb[0], 200, 6);
  EXPECT_NEAR(pixels->Rgb[1], 40, 6);
  EXPECT_NEAR(pixels->Rgb[2], 10, 6);
  EXPECT_EQ(image->Pixels(), pixels);  // decoded once
}

TEST(TCatalogueImage, GivesNoPixelsForATruncatedJpeg) {
  const std::string jpeg = MakeJpeg(64, 64, 1, 2, 3);
  const std::size_t scanStart = jpeg.find("\xFF\xDA");  // start of scan: the header ends here
  ASSERT_NE(scanStart, std::string::npos);
  auto image = TCatalogueImage::FromBlob(jpeg.substr(0, scanStart + 16));
  ASSERT_NE(image, nullptr);  // the header is intact
  EXPECT_EQ(image->Pixels(), nullptr);
}

TEST(TCatalogueImage, ReadsPngGifAndBmpHeaders) {
  auto png = TCatalogueImage::FromBlob(PngHeader(16, 32));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Format(), TImageFormat::Png);
  EXPECT_EQ(png->Width(), 16);
  EXPECT_EQ(png->Height(), 32);
  EXPECT_EQ(png->Pixels(), nullptr);  // left to the display layer

  auto gif = TCatalogueImage::FromBlob(std::string("GIF89a\x05\x00\x03\x00", 10));
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->Format(), TImageFormat::Gif);
  EXPECT_EQ(gif->Width(), 5);
  EXPECT_EQ(gif->Height(), 3);

  std::string bmp(26, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[18] = 7;                      // width 7
  bmp[22] = static_cast<char>(-2);  // height -2: stored top-down
  bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);
  auto bitmap = TCatalogueImage::FromBlob(bmp);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 7);
  EXPECT_EQ(bitmap->Height(), 2);
}

TEST(TCatalogueImage, RefusesDamagedOrForeignDataWithoutAnError) {
  const std::string cases[] = {
      "",
      "not a picture",
      PngHeader(16, 32).substr(0, 20),  // cut inside the header
      PngHeader(0, 32),                 // no width
      PngHeader(100000, 100000),        // implausibly large
      std::string("\xFF\xD8\xFF\xE0garbage", 11),
      std::string("GIF89a\x00\x00\x03\x00", 10),
  };
  for (const std::string& data : cases) EXPECT_EQ(TCatalogueImage::FromBlob(data), nullptr);
}

TEST(TCatalogueImage, AcceptsOnlyPngForFlags) {
  EXPECT_NE(TCatalogueImage::PngFromBlob(PngHeader(16, 16)), nullptr);
  EXPECT_EQ(TCatalogueImage::PngFromBlob(MakeJpeg(4, 4, 0, 0, 0)), nullptr);
}

}  // namespace
}  // namespace catalogue
