/*
 * Turns a message into its byte frame and back, builds and reads the typed payloads, and sorts
 * messages by their type code. ToBuffer and Create go through the same five fields in the same
 * order, so a change to one needs the same change in the other. TFrameReader keeps a position and
 * a failure flag that never clears, which lets Create read all fields first and judge the frame
 * once at the end. The functions share no state beyond their arguments.
 */
#include "update/ipc_message.h"

#include "update/utf16_text.h"

namespace update {

namespace {

void PutUInt32(std::string& aBytes, std::uint32_t aValue) {
  for (int i = 0; i < 4; ++i) aBytes += static_cast<char>((aValue >> (8 * i)) & 0xFF);
}

// The length counts bytes, not characters: the name "ab" becomes four bytes of UTF-16LE and goes
// out with length 4.
void PutBlock(std::string& aBytes, std::string_view aBlock) {
  PutUInt32(aBytes, static_cast<std::uint32_t>(aBlock.size()));
  aBytes += aBlock;
}

// Reads the frame front to back; any read past the end marks it failed.
class TFrameReader {
 public:
  explicit TFrameReader(std::string_view aBytes) : FBytes(aBytes) {}
  bool Failed() const { return FFailed; }
  bool AtEnd() const { return FPos == FBytes.size(); }

  std::uint32_t UInt32() {
    // FPos moves only after a check like this one, so it never passes the size and the subtraction
    // cannot wrap.
    if (FBytes.size() - FPos < 4) return Fail(), 0;
    std::uint32_t value = 0;
    // Without the cast to an unsigned byte, a char of 0x80 or above could be sign-extended and
    // overwrite the higher bytes.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(FBytes[FPos + i]);
    FPos += 4;
    return value;
  }
  // A length and that many bytes; a length of zero or below is an empty block.
  std::string_view Block(bool aText) {
    // Read as signed, 0xFFFFFFFF is -1 and gives an empty block, with only the length's four bytes
    // consumed.
    const auto length = static_cast<std::int32_t>(UInt32());
    if (FFailed || length <= 0) return {};
    // Comparing with the bytes that remain, instead of adding the length to FPos, leaves no sum
    // that could overflow.
    if ((aText && length % 2 != 0) || FBytes.size() - FPos < static_cast<std::size_t>(length))
      return Fail(), "";
    // The block is a view into the caller's bytes, so it must be copied or converted before they
    // go.
    const std::string_view block = FBytes.substr(FPos, static_cast<std::size_t>(length));
    FPos += static_cast<std::size_t>(length);
    return block;
  }

 private:
  void Fail() { FFailed = true; }

  std::string_view FBytes;
  std::size_t FPos = 0;
  bool FFailed = false;
};

}  // namespace

std::optional<TIPCMessage> TIPCMessage::Create(std::string_view aBytes) {
  TFrameReader reader(aBytes);
  TIPCMessage message;
  message.ID = reader.UInt32();
  message.Sender = Utf16LEToUtf8(reader.Block(true));
  message.Recipient = Utf16LEToUtf8(reader.Block(true));
  message.MessageType = static_cast<std::int32_t>(reader.UInt32());
  message.Data = std::string(reader.Block(false));
  if (reader.Failed() || !reader.AtEnd()) return std::nullopt;
  return message;
}

std::string TIPCMessage::ToBuffer() const {
  std::string bytes;
  PutUInt32(bytes, ID);
  PutBlock(bytes, Utf8ToUtf16LE(Sender));
  PutBlock(bytes, Utf8ToUtf16LE(Recipient));
  PutUInt32(bytes, static_cast<std::uint32_t>(MessageType));
  PutBlock(bytes, Data);
  return bytes;
}

std::string TIPCMessage::ToString() const {
  return "ID = " + std::to_string(ID) + ", Sender = " + Sender + ", Recipient = " + Recipient +
         ", Type = " + std::to_string(MessageType) + ", " + std::to_string(Data.size()) + " Bytes Data";
}

std::string BytePayload(std::uint8_t aValue) {
  return std::string(1, static_cast<char>(aValue));
}

std::string Int32Payload(std::int32_t aValue) {
  std::string bytes;
  PutUInt32(bytes, static_cast<std::uint32_t>(aValue));
  return bytes;
}

std::string TextPayload(std::string_view aText) {
  return Utf8ToUtf16LE(aText);
}

std::uint8_t PayloadByte(std::string_view aData) {
  return aData.empty() ? 0 : static_cast<std::uint8_t>(aData[0]);
}

// Bytes after the fourth are ignored.
std::int32_t PayloadInt32(std::string_view aData) {
  if (aData.size() < 4) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(aData[i]);
  return static_cast<std::int32_t>(value);
}

std::string PayloadText(std::string_view aData) {
  return Utf16LEToUtf8(aData);
}

// The size test keeps an Int32 payload of 1 apart, whose first byte is also 1.
bool IsReplacementNotice(const TIPCMessage& aMessage) {
  return (aMessage.MessageType == static_cast<std::int32_t>(TUpdateReply::Complete_Install) ||
          aMessage.MessageType == static_cast<std::int32_t>(TUpdateReply::Error_Install)) &&
         aMessage.Data.size() == 1 && PayloadByte(aMessage.Data) == ReplacementNoticeMark;
}

bool IsServiceKept(const TIPCMessage& aMessage) {
  return aMessage.MessageType == static_cast<std::int32_t>(TUpdateReply::Error_Install) &&
         aMessage.Data.size() == 1 &&
         (PayloadByte(aMessage.Data) == ServiceKeptMark ||
          PayloadByte(aMessage.Data) == ReplacementNoticeMark);
}

// The division drops the last five digits: 100400007 gives 1004. Codes of the family that the enum
// does not list count too.
bool IsSetRequest(std::int32_t aMessageType) {
  return aMessageType / 100000 == 1004;
}

TRequestAccess RequestAccess(std::int32_t aMessageType) {
  using R = TUpdateRequest;
  switch (static_cast<R>(aMessageType)) {
    case R::Query_Status:
    case R::Query_ProgressDone:
    case R::Query_ProgressTotal:
    case R::Query_BytesDone:
    case R::Query_BytesTotal:
    case R::Query_State:
    case R::Query_Progress:
    case R::Query_Job:
    case R::Stats_Prepare:
    case R::Stats_CleanUp:
      return TRequestAccess::raQuery;
    case R::Start_FileCheck:
    case R::Start_Download:
    case R::Start_DownloadForeground:
    case R::Start_Install:
    case R::Start_FileCheckAndDownload:
    case R::Cancel_All:
    case R::Cancel_StopDownload:
    // The one Set_* request that an operator may make; the others end at root below.
    case R::Set_DownloadForeground:
      return TRequestAccess::raOperate;
    case R::Set_ProgramsParameter:
    case R::Set_IPAddress:
    case R::Set_Settings:
    case R::Set_ProxySettings:
    case R::Set_Job:
      break;
  }
  return TRequestAccess::raAdminister;
}

}  // namespace update
