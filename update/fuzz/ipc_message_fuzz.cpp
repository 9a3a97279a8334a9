// Message frames as any local process might send them: arbitrary bytes are decoded. A frame that
// decodes must encode to a frame that decodes to the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/ipc_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view bytes(reinterpret_cast<const char*>(aData), aSize);
  const auto message = update::TIPCMessage::Create(bytes);
  if (!message) return 0;
  const auto again = update::TIPCMessage::Create(message->ToBuffer());
  if (!again || again->ID != message->ID || again->Sender != message->Sender ||
      again->Recipient != message->Recipient || again->MessageType != message->MessageType ||
      again->Data != message->Data)
    std::abort();
  (void)update::PayloadText(message->Data);
  (void)update::PayloadInt32(message->Data);
  (void)update::PayloadByte(message->Data);
  (void)update::RequestAccess(message->MessageType);
  (void)message->ToString();
  return 0;
}
