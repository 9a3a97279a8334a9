// A node of the update system's messages: the service's node serves the socket, a client's node
// holds one connection to it. Both send and receive TIPCMessage frames; the service answers a
// request over the connection it came by, or sends to every connection whose node has the
// recipient's name or has sent nothing yet (optionally only those of one user and root). Every received
// message carries the credentials of its connection's peer, which the service checks (IsRequestAllowed,
// AdmitRequest) before it acts on a request. Failures answer false with LastError and LastErrorMessage;
// nothing throws unless RaiseExceptionsOnSend is set. Thread safety: every public operation of a node may be
// called from any thread (one lock).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/ipc_message.h"
#include "update/message_socket.h"
#include "update/update_config.h"
#include "update/update_file.h"

namespace update {

inline constexpr std::string_view ServiceNodeName = "Fenwa\\UpdateService\\Main";
inline constexpr std::string_view ClientNodeName = "Fenwa\\UpdateClient\\Main";
// The service's socket inside its runtime folder.
inline constexpr std::string_view ServiceSocketName = "update-service.sock";

// Where the service listens, and (for clients) which user must serve it.
struct TIPCEndpoint {
  std::filesystem::path FSocketPath;
  std::optional<uid_t> FServiceUid;  // a client refuses a socket served by another user
};

// The service's socket in the configured runtime folder, served by the configured user.
TIPCEndpoint ServiceEndpoint(const TUpdateConfig& aConfig);
// Creates the runtime folder (mode 0755) when missing. False when it cannot, or when it is not a
// folder owned by this process's user that only its owner may write (another user could then
// replace the socket).
bool PrepareRuntimeDir(const TUpdateConfig& aConfig);

struct TIPCReceived {
  TIPCMessage FMessage;
  TPeerCredentials FSender;  // who sent it, as the kernel names the connection's peer
  // The service's connection it came by; at a client, the number of the client's connection (1 for
  // the first, one more each time it connected again after one was lost).
  std::uint64_t FConnection = 0;
};

class TIPCNode {
 public:
  // A service node starts serving at once, a client node tries to connect; a failure is kept in
  // LastError and the client tries again on its next send or receive.
  TIPCNode(std::string aName, bool aIsService, TIPCEndpoint aEndpoint);
  virtual ~TIPCNode();
  TIPCNode(const TIPCNode&) = delete;
  TIPCNode& operator=(const TIPCNode&) = delete;

  const std::string& Name() const { return FName; }
  bool IsService() const { return FIsService; }
  // Appends every message that arrived since the last call, in arrival order; malformed frames are
  // dropped. True when one arrived.
  bool GetMessages(std::vector<TIPCReceived>& aList);
  // Waits up to aTimeoutMs until something can be read.
  bool WaitForMessages(int aTimeoutMs);

  // To the default recipient; once that failed, every later call answers false until the default
  // recipient is set again.
  virtual bool Send(std::int32_t aMessageType, std::string_view aData = {});
  // One message to aRecipient. IDs count from 1 and only for messages that found a connection.
  virtual bool Send(const std::string& aRecipient, std::int32_t aMessageType, std::string_view aData = {});
  // Service: an answer over the connection aRequest came by, addressed to its sender.
  bool Reply(const TIPCReceived& aRequest, std::int32_t aMessageType, std::string_view aData = {});
  // Service: the open connections whose node has aRecipient's name or has not named itself yet.
  std::vector<std::uint64_t> ConnectionsOf(const std::string& aRecipient) const;
  // Service: the peer of an open connection (its pid as the kernel named it at connect time); nullopt
  // when the connection is gone.
  std::optional<TPeerCredentials> PeerOf(std::uint64_t aConnection) const;
  // Service: one message to aRecipient over one connection only.
  bool SendTo(std::uint64_t aConnection, const std::string& aRecipient, std::int32_t aMessageType,
              std::string_view aData = {});
  // Service: while set, a send by recipient name reaches only the connections whose peer runs as
  // aUid or as root (what one user's request sets off is no news for another user's tray); unset,
  // every connection of that name. Replies are not affected.
  void SetBroadcastAudience(std::optional<uid_t> aUid);
  // Service: how the socket counts its peers and which groups count for them
  // (TMessageSocketServer::SetUserOf, SetIsOperator, SetGroupsOf; an empty aGroupsOf keeps the
  // kernel's).
  void SetConnectionRules(std::function<uid_t(uid_t)> aUserOf,
                          std::function<bool(const TPeerCredentials&)> aIsOperator,
                          std::function<std::vector<gid_t>(const TPeerCredentials&)> aGroupsOf = {});
  // Service: the connections refused for want of room since the last call.
  std::uint64_t TakeRefusedConnections();

  const std::string& DefaultRecipient() const { return FDefaultRecipient; }
  void SetDefaultRecipient(const std::string& aRecipient);
  bool RaiseExceptionsOnSend() const { return FRaiseExceptionsOnSend; }
  void SetRaiseExceptionsOnSend(bool aRaise) { FRaiseExceptionsOnSend = aRaise; }
  std::uint32_t LastError() const;
  std::string LastErrorMessage() const;
  std::uint32_t CurrentID() const { return FCurrentID; }
  // Client: whether it holds a connection now; the number of its connection now (0 before the
  // first), and the number of the one its last message went out on.
  bool Connected() const;
  std::uint64_t ClientConnection() const;
  std::uint64_t SentConnection() const;

 protected:
  mutable std::recursive_mutex FLock;

 private:
  // The open connections whose node has aRecipient's name or has not named itself yet; with
  // aAudienceOnly, only those whose peer is in the broadcast audience. Service only, under FLock.
  std::vector<std::uint64_t> OpenConnectionsOfLocked(const std::string& aRecipient, bool aAudienceOnly) const;
  bool SendLocked(const std::string& aRecipient, std::int32_t aMessageType, std::string_view aData,
                  std::uint64_t aConnection);
  bool Fail(std::uint32_t aError, const std::string& aMessage);
  // Client, under FLock: connects (again) and counts the connection.
  bool ConnectClientLocked();

  std::string FName;
  bool FIsService;
  TIPCEndpoint FEndpoint;
  std::unique_ptr<TMessageSocketServer> FServer;
  std::unique_ptr<TMessageSocketClient> FClient;
  struct TConnectionName {
    std::uint64_t FConnection = 0;
    std::string FName;  // the sender name of its last message
    uid_t FUid = static_cast<uid_t>(-1);
  };
  std::vector<TConnectionName> FConnectionNames;  // service: the open connections (unnamed until they send)
  std::optional<uid_t> FBroadcastAudience;
  std::uint32_t FLastErorr = 0;
  std::string FLastErrorMessage;
  std::uint32_t FCurrentID = 0;
  std::uint64_t FClientConnection = 0;
  std::uint64_t FSentConnection = 0;
  std::string FDefaultRecipient;
  bool FDefaultRecipientUnavailable = false;
  bool FRaiseExceptionsOnSend = false;
};

using TIPCNodeThreadSafe = TIPCNode;

class TUpdateIPCNode : public TIPCNode {
 public:
  using TIPCNode::TIPCNode;

  // Off: every send answers false at once.
  bool SendMessages() const { return FSendMessages; }
  void SetSendMessages(bool aSend) { FSendMessages = aSend; }
  // Called after a default-recipient send once the default recipient is known to be unavailable.
  std::function<void(TUpdateIPCNode& aNode)> OnSendError;

  using TIPCNode::Send;
  bool Send(std::int32_t aMessageType, std::string_view aData = {}) override;
  bool Send(const std::string& aRecipient, std::int32_t aMessageType, std::string_view aData = {}) override;
  // Typed sends to the default recipient (recipient form: they neither read nor set the latch).
  bool SendNone(std::int32_t aMessageType);
  bool SendByte(std::int32_t aMessageType, std::uint8_t aValue);
  bool SendInteger(std::int32_t aMessageType, std::int32_t aValue);
  bool SendText(std::int32_t aMessageType, std::string_view aText);
  bool SendJSON(std::int32_t aMessageType, std::string_view aCompactJson);

  // Service: true when the sender may make the request; otherwise answers Error_AccessDenied with
  // the refused code and logs one line, at most RefusalLinesPerMinute a minute for each login user: the
  // rest are counted, and the count is logged with that user's next refusal after that minute, so
  // a flood of refused requests neither fills the log, stalls the loop with writes, nor hides
  // another user's refusals.
  bool AdmitRequest(const TIPCReceived& aRequest, const std::vector<gid_t>& aOperatorGroups,
                    const TLogLine& aLog = {});

  // Whether a service answers at aEndpoint.
  static bool CheckForServer(const TIPCEndpoint& aEndpoint);

  static constexpr int RefusalLinesPerMinute = 10;

 private:
  bool FSendMessages = true;
  struct TRefusals {
    std::chrono::steady_clock::time_point Minute{};
    int Logged = 0;
    std::uint64_t NotLogged = 0;
  };
  std::map<uid_t, TRefusals> FRefusals;
};

// Queries: anyone; operating requests: root or a member of one of aOperatorGroups; the rest: root.
bool IsRequestAllowed(std::int32_t aMessageType, const TPeerCredentials& aSender,
                      const std::vector<gid_t>& aOperatorGroups);

}  // namespace update
