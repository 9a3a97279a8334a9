/*
 * Checks through a small probe class how errno becomes the stored error number and message, and
 * that an exception comes only when asked for.
 */
#include "update/winapi_consumer.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class TProbe : public update::TWinAPIConsumerPublic {
 public:
  using TWinAPIConsumer::HandleCallError;
  using TWinAPIConsumer::HandleError;
  std::string_view ClassName() const override { return "TMailslotClient"; }
};

TEST(TWinAPIConsumer, FormatsTheFailedCallAndRaisesOnlyWhenAsked) {
  TProbe probe;
  probe.SetRaiseExceptions(false);
  // Set directly before the call, since a library call in between could change errno.
  errno = ENOENT;
  probe.HandleCallError("Connect", "connect");
  EXPECT_EQ(probe.LastError(), static_cast<std::uint32_t>(ENOENT));
  EXPECT_EQ(probe.LastErrorMessageFull(),
            "TMailslotClient.Connect(): connect (" + std::to_string(ENOENT) + ", No such file or directory)");
  errno = EACCES;
  // The blanks around the text are trimmed in the message.
  probe.HandleError("  opening the socket ");
  EXPECT_EQ(probe.LastErrorMessageFull(),
            "opening the socket\r\nError: " + std::to_string(EACCES) + ", Permission denied");
  probe.SetRaiseExceptions(true);
  errno = ENOENT;
  EXPECT_THROW(probe.HandleError(), update::EWinAPIException);
}

}  // namespace
