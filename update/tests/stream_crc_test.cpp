#include "update/stream_crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <string>

namespace {

using update::TCalcStreamCRC;

// A bit-at-a-time CRC without a table: the textbook definition the table must reproduce.
std::uint32_t BitwiseCRC(const std::string& aBytes, std::uint32_t aPoly, std::uint32_t aStart) {
  std::uint32_t crc = aStart;
  for (const unsigned char byte : aBytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ aPoly : crc >> 1;
  }
  return crc;
}

struct TCRCCase {
  std::string FText;
  std::uint32_t FOwnCRC;       // the packed files' checksum
  std::uint32_t FStandardCRC;  // published CRC-32 (zlib, PNG, Ethernet) check values
};

// Own values: "abc" and the empty text are given with the format; the standard values are the
// published CRC-32 check values (0xCBF43926 is the catalogued "check" value of "123456789").
const TCRCCase crcCases[] = {
    {"abc", 0x6DAE637D, 0x352441C2},
    {"", 0x7FFFFFFF, 0x00000000},
    {"123456789", 0, 0xCBF43926},
};

TEST(TCalcStreamCRC, GivesTheFormatsValuesAndTheTextbookDefinition) {
  for (const TCRCCase& c : crcCases) {
    TCalcStreamCRC crc;
    crc.Update(c.FText);
    if (c.FOwnCRC != 0) {
      EXPECT_EQ(crc.CRC(), c.FOwnCRC) << c.FText;
    }
    EXPECT_EQ(crc.CRC(), BitwiseCRC(c.FText, 0x7DB88320, 0x7FFFFFFF)) << c.FText;
    EXPECT_EQ(update::StreamCRC(c.FText), crc.CRC()) << c.FText;
  }
}

TEST(TCalcStreamCRC, WithTheStandardParametersGivesThePublishedCheckValues) {
  for (const TCRCCase& c : crcCases) {
    TCalcStreamCRC crc;
    crc.SetCRCPoly(0xEDB88320);
    crc.Reset(0xFFFFFFFF);
    crc.Update(c.FText);
    EXPECT_EQ(crc.CRC() ^ 0xFFFFFFFFu, c.FStandardCRC) << c.FText;
    const auto* bytes = reinterpret_cast<const Bytef*>(c.FText.data());
    EXPECT_EQ(crc32(0, bytes, static_cast<uInt>(c.FText.size())), c.FStandardCRC) << c.FText;
  }
}

TEST(TCalcStreamCRC, ReadsFromTheCurrentPositionAndPutsTheStreamBack) {
  const std::string text(10000, 'x');  // more than two blocks of 4096 bytes
  std::istringstream stream(text + "abc");
  TCalcStreamCRC crc;
  crc.SetBinStream(&stream);
  stream.seekg(10000);
  int lastPercent = -1;
  crc.OnProgress = [&](int aPercent) { lastPercent = aPercent; };
  ASSERT_TRUE(crc.Calculate());
  EXPECT_EQ(crc.CRC(), 0x6DAE637Du);
  EXPECT_EQ(stream.tellg(), 10000);
  EXPECT_EQ(lastPercent, 100);

  crc.Reset();
  ASSERT_TRUE(crc.CalculateFromBeginning());
  EXPECT_EQ(crc.CRC(), BitwiseCRC(text + "abc", 0x7DB88320, 0x7FFFFFFF));
  EXPECT_EQ(stream.tellg(), 10000);
}

TEST(TCalcStreamCRC, ContinuesTheRunningValueAndResetsForAnotherStream) {
  TCalcStreamCRC crc;
  crc.Update("a");
  crc.Update("bc");
  EXPECT_EQ(crc.CRC(), 0x6DAE637Du);
  std::istringstream other("");
  crc.SetBinStream(&other);
  EXPECT_EQ(crc.CRC(), 0x7FFFFFFFu);
}

TEST(TCalcStreamCRC, AnswersFalseWithoutAStream) {
  TCalcStreamCRC crc;
  EXPECT_FALSE(crc.Calculate());
  EXPECT_FALSE(crc.CalculateFromBeginning());
}

}  // namespace
