// One message between the update service and its clients, in its byte frame (little-endian, no
// padding): ID (uint32), sender length in bytes and sender (UTF-16LE), recipient length and
// recipient, message type (int32), data length and data. Also the typed payloads and every request
// and reply code of the update system, with the access class of each request.
// Frames come from other processes: Create checks every length before it reads and answers nullopt
// for a malformed frame; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace update {

struct TIPCMessage {
  std::uint32_t ID = 0;
  std::string Sender;     // UTF-8; the node name of the sender
  std::string Recipient;  // UTF-8; the node name it was sent to
  std::int32_t MessageType = 0;
  std::string Data;  // the payload bytes

  // Decodes one frame; nullopt when a length is odd (texts), larger than the bytes that remain, or
  // bytes follow the data.
  static std::optional<TIPCMessage> Create(std::string_view aBytes);
  std::string ToBuffer() const;
  // "ID = 1, Sender = …, Recipient = …, Type = 100300005, 0 Bytes Data"
  std::string ToString() const;
};

// Payloads.
std::string BytePayload(std::uint8_t aValue);
std::string Int32Payload(std::int32_t aValue);
std::string TextPayload(std::string_view aText);    // UTF-16LE, no terminator, no length
std::uint8_t PayloadByte(std::string_view aData);   // 0 for an empty payload
std::int32_t PayloadInt32(std::string_view aData);  // 0 for a payload shorter than 4 bytes
std::string PayloadText(std::string_view aData);

// Requests of a client to the service.
enum class TUpdateRequest : std::int32_t {
  Start_FileCheck = 100100000,
  Start_Download = 100100001,
  Start_DownloadForeground = 100100002,
  Start_Install = 100100003,
  Start_FileCheckAndDownload = 100100004,
  Cancel_All = 100200000,
  Cancel_StopDownload = 100200001,
  Query_Status = 100300000,
  Query_ProgressDone = 100300001,
  Query_ProgressTotal = 100300002,
  Query_BytesDone = 100300003,
  Query_BytesTotal = 100300004,
  Query_State = 100300005,
  Query_Progress = 100300006,
  Query_Job = 100300007,
  Set_ProgramsParameter = 100400000,
  Set_IPAddress = 100400001,
  Set_DownloadForeground = 100400004,
  Set_Settings = 100400005,
  Set_ProxySettings = 100400006,
  Set_Job = 100400007,
  Stats_Prepare = 100500000,
  Stats_CleanUp = 100500001,
};

// Events, values, errors and replies of the service.
enum class TUpdateReply : std::int32_t {
  Complete_FileCheck = 200100000,
  Complete_Download = 200100001,
  Complete_Install = 200100002,
  UpdateDownloadable = 200100003,
  NoUpdateDownloadable = 200100004,
  UpdateInstallable = 200100005,
  Signal_Status = 200100006,
  Signal_FilesDone = 200100007,
  Signal_FilesTotal = 200100008,
  Signal_BytesDone = 200100009,
  Signal_BytesTotal = 200100010,
  Signal_ClientNeedsUpdate = 200100012,
  Error_Busy = 200200000,
  Error_FileCheck = 200200001,
  Error_Download = 200200002,
  Error_Install = 200200003,
  Error_NoInternetConnection = 200200004,
  Error_BITSUnavailabe = 200200005,
  Error_BITSVersion = 200200006,
  Error_ProxyAuthRequired = 200200007,
  // The sender may not make this request; the payload is the refused request code (Int32).
  Error_AccessDenied = 200200008,
  Reply_State = 200300000,
  Reply_Progress = 200300001,
  Reply_Job = 200300002,
  // A Set_* request was taken and is in force; the payload is its request code (Int32). Only its
  // asker gets it, so a client never reports a change as made without the service's word.
  Reply_Set = 200300003,
};

// What a replacement of the service's executable came to (Complete_Install or Error_Install), told by
// the service that runs next to each client of its first minutes, carries the byte
// ReplacementNoticeMark; the answer of an installation carries no payload (which reads as the byte 0),
// so a receiver that reads none takes both alike. A client takes the notice for the answer to an
// installation of its own only when the service was started again while that request was out.
inline constexpr std::uint8_t ReplacementNoticeMark = 1;
bool IsReplacementNotice(const TIPCMessage& aMessage);
// An installation whose service replacement failed in the service that runs on (the new executable
// could not be handed over, or the updater did not take it in time) is answered by Error_Install with
// the byte ServiceKeptMark: the release's other files stay installed, the service is the previous
// one. IsServiceKept also holds for the notice of a replacement rolled back (an Error_Install notice).
inline constexpr std::uint8_t ServiceKeptMark = 2;
bool IsServiceKept(const TIPCMessage& aMessage);

// Whether aMessageType is one of the Set_* requests (the family 1004xxxxx), which Reply_Set answers.
bool IsSetRequest(std::int32_t aMessageType);

// Who may make a request: any local user, root or a member of an operator group, root alone.
enum class TRequestAccess { raQuery, raOperate, raAdminister };

// Queries and the statistics requests are open to everyone; starting, installing, cancelling and
// the foreground flag need an operator; everything that changes the server, job, programs,
// settings or proxy, and every unknown code, needs root.
TRequestAccess RequestAccess(std::int32_t aMessageType);

}  // namespace update
