/*
 * Pins the byte layout of the messages and payloads, and the access level that request codes need.
 * ToBuffer builds a frame and Create reads it back, giving nothing when the lengths inside don't
 * match the frame's size. Texts are UTF-8 in memory and UTF-16 little-endian in the frame, behind
 * a length in bytes. The expected bytes are spelled out, so a layout change made in both
 * directions at once still fails.
 */
#include "update/ipc_message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using update::TIPCMessage;

// Puts the least significant byte first, whatever the machine's own byte order: 400 = 0x190
// becomes 90 01 00 00.
std::string Le32(std::uint32_t aValue) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((aValue >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(TIPCMessage, AnEmptyMessageIsTwentyBytes) {
  TIPCMessage message;
  message.ID = 7;
  message.MessageType =
      100300005;  // 0x05FA74E5: 0x05000000 + 0xFA0000 + 0x74E5 = 83886080 + 16384000 + 29925
  // ID, two zero text lengths, type and a zero data length: 4 + 8 + 4 + 4 = 20. Pieces holding
  // zero bytes need an explicit count, as a plain literal would end at the first zero.
  const std::string expected =
      std::string("\x07\0\0\0", 4) + std::string(8, '\0') + "\xE5\x74\xFA\x05" + std::string(4, '\0');
  EXPECT_EQ(message.ToBuffer(), expected);
  const auto back = TIPCMessage::Create(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ID, 7u);
  EXPECT_EQ(back->MessageType, 100300005);
  EXPECT_TRUE(back->Sender.empty() && back->Recipient.empty() && back->Data.empty());
}

TEST(TIPCMessage, WritesTextsAsUtf16WithTheirByteLength) {
  TIPCMessage message;
  message.ID = 1;
  message.Sender = "Fenwa\\UpdateClient\\Main";  // 23 characters, 46 bytes
  message.Recipient = "Größe 😀";                 // 6 characters in the basic plane, one pair: 16 bytes
  message.MessageType = 200100006;
  message.Data = "\x03";
  const std::string bytes = message.ToBuffer();
  EXPECT_EQ(bytes.substr(4, 4), Le32(46));
  EXPECT_EQ(bytes.substr(8, 4), std::string("F\0e\0", 4));
  // The sender's 46 bytes start at 8, so the recipient's length is at 54 and its text at 58. The ö
  // is its third character, 2 * 2 bytes further on.
  EXPECT_EQ(bytes.substr(54, 4), Le32(16));
  EXPECT_EQ(bytes.substr(58 + 4, 4), std::string("\xF6\0\xDF\0", 4));       // ö ß
  // 0x1F600 - 0x10000 = 0xF600: the upper ten bits, 0x3D, are added to 0xD800, the lower ten,
  // 0x200, to 0xDC00.
  EXPECT_EQ(bytes.substr(58 + 12, 4), std::string("\x3D\xD8\x00\xDE", 4));  // U+1F600 as D83D DE00
  EXPECT_EQ(bytes.size(), 4 + 4 + 46 + 4 + 16 + 4 + 4 + 1u);
  const auto back = TIPCMessage::Create(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Sender, message.Sender);
  EXPECT_EQ(back->Recipient, message.Recipient);
  EXPECT_EQ(back->Data, "\x03");
  EXPECT_EQ(
      back->ToString(),
      "ID = 1, Sender = Fenwa\\UpdateClient\\Main, Recipient = Größe 😀, Type = 200100006, 1 Bytes Data");
}

TEST(TIPCMessage, DropsMalformedFrames) {
  const std::string typeAndData = Le32(5) + Le32(2) + "ab";
  // Create has to reject the whole frame in these cases, not return a shortened message; surplus
  // bytes count as damage just as missing ones do.
  const std::pair<const char*, std::string> cases[] = {
      {"data longer than the frame", Le32(1) + Le32(0) + Le32(0) + Le32(5) + Le32(3) + "ab"},
      {"odd sender length", Le32(1) + Le32(3) + "abc" + Le32(0) + typeAndData},
      {"sender longer than the frame", Le32(1) + Le32(400) + "ab"},
      {"cut inside the fixed fields", Le32(1) + Le32(0) + Le32(0) + "\x05\0"},
      {"bytes after the data", Le32(1) + Le32(0) + Le32(0) + typeAndData + "x"},
      {"nothing", ""},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(TIPCMessage::Create(bytes)) << what;
  // Negative lengths read as empty texts and data, as a zero length does.
  const auto negative =
      TIPCMessage::Create(Le32(1) + Le32(0xFFFFFFFF) + Le32(0) + Le32(5) + Le32(0x80000000));
  ASSERT_TRUE(negative);
  EXPECT_TRUE(negative->Sender.empty() && negative->Data.empty());
}

TEST(TIPCPayload, ReadsShortPayloadsAsZero) {
  // Three bytes give 0, not the partial value 0x030201, so a caller can't tell a short payload
  // from a real zero.
  EXPECT_EQ(update::PayloadInt32("\x01\x02\x03"), 0);
  EXPECT_EQ(update::PayloadByte(""), 0);
  EXPECT_EQ(update::PayloadByte(update::BytePayload(4)), 4);
  EXPECT_EQ(update::TextPayload("Ab"), std::string("A\0b\0", 4));
  EXPECT_EQ(update::PayloadText(std::string("A\0b\0", 4)), "Ab");
  EXPECT_EQ(update::PayloadText(""), "");
}

TEST(TIPCPayload, ByteCountsAboveTwoGigabytesArriveSignExtended) {
  // 3,000,000,000 - 2^32 = -1,294,967,296.
  const std::string payload = update::Int32Payload(static_cast<std::int32_t>(3000000000u));
  EXPECT_EQ(payload, std::string("\x00\x5E\xD0\xB2", 4));  // 3,000,000,000 = 0xB2D05E00
  // Widening keeps the sign; to get the count back, a reader must cast to uint32_t before going to
  // 64 bits.
  EXPECT_EQ(static_cast<std::int64_t>(update::PayloadInt32(payload)), -1294967296LL);
}

TEST(TRequestAccess, OpensQueriesAndKeepsChangesForRoot) {
  using update::TRequestAccess;
  using R = update::TUpdateRequest;
  const std::pair<R, TRequestAccess> cases[] = {
      {R::Query_State, TRequestAccess::raQuery},
      {R::Query_Job, TRequestAccess::raQuery},
      {R::Stats_Prepare, TRequestAccess::raQuery},
      {R::Start_FileCheck, TRequestAccess::raOperate},
      {R::Start_Install, TRequestAccess::raOperate},
      {R::Cancel_All, TRequestAccess::raOperate},
      {R::Set_IPAddress, TRequestAccess::raAdminister},
      {R::Set_Job, TRequestAccess::raAdminister},
      {R::Set_Settings, TRequestAccess::raAdminister},
      {R::Set_ProxySettings, TRequestAccess::raAdminister},
      {R::Set_ProgramsParameter, TRequestAccess::raAdminister},
  };
  for (const auto& [code, access] : cases)
    EXPECT_EQ(update::RequestAccess(static_cast<std::int32_t>(code)), access);
  // A number without a rule of its own lands on the strictest level, not on the open one.
  EXPECT_EQ(update::RequestAccess(12345), TRequestAccess::raAdminister);
}

}  // namespace
