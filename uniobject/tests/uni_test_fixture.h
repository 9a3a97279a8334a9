// Test fixture of the universal object store: a fresh recording dialog for every test, the switches
// put back afterwards, and small byte helpers for hand-built streams.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "uniobject/uni_dialogs.h"
#include "uniobject/uni_stream.h"

namespace uniobject::test {

class TUniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedSettings = UniListSettings();
    FDialogs = std::make_shared<TRecordingUniListDialogs>();
    FSavedDialogs = SetUniListDialogs(FDialogs);
  }
  void TearDown() override {
    UniListSettings() = FSavedSettings;
    SetUniListDialogs(FSavedDialogs);
  }
  // Messages shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& record : FDialogs->Records()) texts.push_back(record.FMsg);
    return texts;
  }
  std::string LastMessage() const {
    return FDialogs->Records().empty() ? "" : FDialogs->Records().back().FMsg;
  }

  std::shared_ptr<TRecordingUniListDialogs> FDialogs;

 private:
  TUniListSettings FSavedSettings;
  std::shared_ptr<IUniListDialogs> FSavedDialogs;
};

// The record of a new object A with ID -2, as the format gives it (57 bytes).
inline const TUniStreamBytes cObjectA = {
    0x03, 0x01, 0x00, 0x00, 0x00, 0x41, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xC0, 0xD5, 0xE1, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04};

// Builds streams by hand, little-endian, as the format defines them.
class TByteBuilder {
 public:
  TByteBuilder& U8(std::uint8_t aValue) { return FBytes.push_back(aValue), *this; }
  TByteBuilder& I16(std::int16_t aValue) { return Le(static_cast<std::uint16_t>(aValue), 2); }
  TByteBuilder& I32(std::int32_t aValue) { return Le(static_cast<std::uint32_t>(aValue), 4); }
  TByteBuilder& Bytes(std::initializer_list<std::uint8_t> aBytes) {
    return FBytes.insert(FBytes.end(), aBytes), *this;
  }
  // 36526.0, 2000-01-01: 36526 = 0x8EAE = 1.000111010101110b × 2^15, so the exponent field is 1023 + 15 =
  // 0x40E and the fraction 0x0EAE << 37: the bits are 0x40E1D5C000000000.
  TByteBuilder& Date2000() { return Bytes({0x00, 0x00, 0x00, 0x00, 0xC0, 0xD5, 0xE1, 0x40}); }
  // A one-byte-per-character stream string (versions up to 16).
  TByteBuilder& AnsiString(const std::string& aBytes) {
    I32(static_cast<std::int32_t>(aBytes.size()));
    return FBytes.insert(FBytes.end(), aBytes.begin(), aBytes.end()), *this;
  }
  // Header without password for aVersion, then the list body start of a top list with aCount objects.
  TByteBuilder& Header(std::int16_t aVersion) {
    return Bytes({0x01, 0x45, 0xAD, 0xF4, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00}).I16(aVersion);
  }
  TByteBuilder& BodyStart(std::int32_t aCount) { return U8(1).Date2000().I16(0).U8(0).I32(0).I32(aCount); }
  const TUniStreamBytes& Get() const { return FBytes; }

 private:
  TByteBuilder& Le(std::uint32_t aValue, int aCount) {
    for (int i = 0; i < aCount; ++i) FBytes.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
    return *this;
  }
  TUniStreamBytes FBytes;
};

}  // namespace uniobject::test
