/*
 * Carries messages between the service and its clients over a local socket; one node class plays
 * either side, holding a socket server or a socket client. Incoming frames are decoded by
 * GetMessages, which on the service also notes each connection's node name and uid. Sending by
 * name, to one connection or as a reply ends in SendLocked, which picks its targets from those
 * notes. FLock guards this shared state and is taken again by nested calls on the same thread, so
 * it must stay a recursive lock. On top of that, the update node adds a send switch, payload
 * helpers and the admission of requests by the sender's credentials.
 */
#include "update/ipc_node.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace update {

TIPCEndpoint ServiceEndpoint(const TUpdateConfig& aConfig) {
  return {aConfig.RuntimeDir() / ServiceSocketName, aConfig.FServiceUid};
}

namespace {

// Whether nobody but root and this process's user can rename or replace an entry of aFolder: a
// folder owned by one of them that others may not write (or only with the sticky bit, which keeps
// each entry its owner's).
bool EntriesKeptFromOthers(const struct stat& aInfo) {
  // The owner is tested before the mode because an owner can change the mode at will.
  if (aInfo.st_uid != 0 && aInfo.st_uid != ::geteuid()) return false;
  // A root-owned folder of mode 1777 passes through its sticky bit, while the same folder with
  // 0777 fails.
  return (aInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (aInfo.st_mode & S_ISVTX) != 0;
}

}  // namespace

// Checks the folders above first, then creates the runtime folder, then checks what really stands
// under its name. False means that the socket must not be created there.
bool PrepareRuntimeDir(const TUpdateConfig& aConfig) {
  const std::filesystem::path folder = aConfig.RuntimeDir().lexically_normal();
  // The socket is made and its mode set by path: no folder on the way may be one where another
  // user could swap the runtime folder (or a folder above it) for one of their own.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) return false;
  for (std::filesystem::path above = absolute.parent_path();; above = above.parent_path()) {
    struct stat info {};
    if (::stat(above.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !EntriesKeptFromOthers(info))
      return false;
    // For "/run/x" the loop tests "/run" and then "/", whose parent is itself; without this end it
    // would go round forever.
    if (above == above.root_path() || above.parent_path() == above) break;
  }
  // A folder left by an earlier run is accepted here, as the test below judges it like a new one.
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  struct stat info {};
  // lstat does not follow a link, so a symbolic link under this name is refused as not being a
  // folder. The rule is stricter than for the folders above: the owner must be this process's
  // user, and the sticky bit does not excuse write access for group or others.
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Neither side throws here when its socket is not available. A server that did not start leaves
// its error in LastError.
TIPCNode::TIPCNode(std::string aName, bool aIsService, TIPCEndpoint aEndpoint)
    : FName(std::move(aName)), FIsService(aIsService), FEndpoint(std::move(aEndpoint)) {
  if (FIsService) {
    FServer = std::make_unique<TMessageSocketServer>(FEndpoint.FSocketPath);
    if (!FServer->Start()) Fail(FServer->LastError(), FServer->LastErrorMessageFull());
  } else {
    FClient = std::make_unique<TMessageSocketClient>(FEndpoint.FSocketPath);
    // The result is dropped on purpose: waiting, receiving and sending each try to connect again
    // while the client is not ready.
    ConnectClientLocked();
  }
}

TIPCNode::~TIPCNode() = default;

// True says only that a connection exists, not that the expected user serves it, so GetMessages
// and SendLocked compare the peer's uid themselves. The counter numbers the accepted connections,
// which lets a caller notice a reconnect.
bool TIPCNode::ConnectClientLocked() {
  if (!FClient->Connect()) return false;
  // A socket another user serves is refused at the first send or receive: no connection to count.
  if (!FEndpoint.FServiceUid || FClient->Peer().FUid == *FEndpoint.FServiceUid) ++FClientConnection;
  return true;
}

// Always false on a service node, which has no client socket.
bool TIPCNode::Connected() const {
  std::lock_guard lock(FLock);
  return FClient && FClient->Ready();
}

std::uint64_t TIPCNode::ClientConnection() const {
  std::lock_guard lock(FLock);
  return FClientConnection;
}

// Differs from ClientConnection once the client has connected again after its last successful
// send: sent on connection 1 and now on 2, the answer to that request can no longer come over the
// old connection.
std::uint64_t TIPCNode::SentConnection() const {
  std::lock_guard lock(FLock);
  return FSentConnection;
}

// Always answers false, so a caller can record the error and return in one statement. Outside the
// constructor FLock must be held. A later success does not clear the error, so LastError has a
// meaning only after a failure.
bool TIPCNode::Fail(std::uint32_t aError, const std::string& aMessage) {
  FLastErorr = aError;
  FLastErrorMessage = aMessage;
  return false;
}

std::uint32_t TIPCNode::LastError() const {
  std::lock_guard lock(FLock);
  return FLastErorr;
}

std::string TIPCNode::LastErrorMessage() const {
  std::lock_guard lock(FLock);
  return FLastErrorMessage;
}

// Also lifts the block that a failed send to the default recipient leaves behind, even when the
// name stays the same.
void TIPCNode::SetDefaultRecipient(const std::string& aRecipient) {
  std::lock_guard lock(FLock);
  FDefaultRecipient = aRecipient;
  FDefaultRecipientUnavailable = false;
}

// FLock is held for the whole wait, so another thread's send or query waits until a message
// arrives or the timeout ends; the timeout bounds that delay.
bool TIPCNode::WaitForMessages(int aTimeoutMs) {
  std::unique_lock lock(FLock);
  if (FServer) return FServer->WaitForMessages(aTimeoutMs);
  if (!FClient->Ready() && !ConnectClientLocked()) return false;
  return FClient->WaitForMessages(aTimeoutMs);
}

// Appends to aList and leaves earlier entries alone; true means that this call added at least one
// message.
bool TIPCNode::GetMessages(std::vector<TIPCReceived>& aList) {
  std::lock_guard lock(FLock);
  std::vector<TSocketFrame> frames;
  if (FServer) {
    FServer->GetMessages(frames);
    const auto open = FServer->Connections();
    // Notes of closed connections go first, so the list stays in step with the open ones.
    std::erase_if(FConnectionNames, [&](const TConnectionName& aEntry) {
      return std::find(open.begin(), open.end(), aEntry.FConnection) == open.end();
    });
    // A tray that connected again after a restart of the service may only listen: it is known
    // before its first message, so the events reach it too.
    for (const std::uint64_t id : open)
      if (std::none_of(FConnectionNames.begin(), FConnectionNames.end(),
                       [&](const TConnectionName& aEntry) { return aEntry.FConnection == id; }))
        if (const TPeerCredentials* peer = FServer->Peer(id))
          FConnectionNames.push_back({id, {}, peer->FUid});
  } else if (FClient->Ready() || ConnectClientLocked()) {
    std::vector<std::string> bytes;
    FClient->GetMessages(bytes);
    // Frames from a socket that the service's user does not serve are not the service's.
    if (FEndpoint.FServiceUid && FClient->Peer().FUid != *FEndpoint.FServiceUid) {
      // Bytes already read from the wrong server are dropped together with the connection, so none
      // of them is decoded.
      FClient->Disconnect();
      bytes.clear();
    }
    for (std::string& b : bytes) frames.push_back({std::move(b), FClientConnection, FClient->Peer()});
  }
  const std::size_t before = aList.size();
  for (TSocketFrame& frame : frames) {
    // A malformed frame is skipped alone; the frames after it are still delivered.
    auto message = TIPCMessage::Create(frame.FBytes);
    if (!message) continue;
    if (FServer) {
      auto known = std::find_if(
          FConnectionNames.begin(), FConnectionNames.end(),
          [&](const TConnectionName& aEntry) { return aEntry.FConnection == frame.FConnection; });
      // A connection may have closed after its last frame was read, and its note is then already
      // gone. It is noted again here so that the name can be set; the next call removes it.
      if (known == FConnectionNames.end())
        known = FConnectionNames.insert(known, {frame.FConnection, {}, frame.FSender.FUid});
      // The name is whatever the peer wrote in its latest message. It serves to find recipients,
      // while permissions rest on the credentials of the socket.
      known->FName = message->Sender;
    }
    aList.push_back({std::move(*message), std::move(frame.FSender), frame.FConnection});
  }
  // Also reached when frames came in but none could be decoded.
  if (aList.size() == before) {
    if (FServer) Fail(FServer->LastError(), FServer->LastErrorMessageFull());
    return false;
  }
  return true;
}

// After one failure, further calls answer false without trying until SetDefaultRecipient is
// called.
bool TIPCNode::Send(std::int32_t aMessageType, std::string_view aData) {
  std::lock_guard lock(FLock);
  if (FDefaultRecipientUnavailable) return false;
  const bool sent = Send(FDefaultRecipient, aMessageType, aData);
  if (!sent) FDefaultRecipientUnavailable = true;
  return sent;
}

bool TIPCNode::Send(const std::string& aRecipient, std::int32_t aMessageType, std::string_view aData) {
  std::lock_guard lock(FLock);
  return SendLocked(aRecipient, aMessageType, aData, 0);
}

// The service answers only on the connection that asked, so another client with the same node name
// does not see the reply. The broadcast audience plays no part here. aRequest must come from
// GetMessages, since a connection of 0 would turn the reply into a send by name.
bool TIPCNode::Reply(const TIPCReceived& aRequest, std::int32_t aMessageType, std::string_view aData) {
  std::lock_guard lock(FLock);
  if (!FServer) return Send(aRequest.FMessage.Sender, aMessageType, aData);
  return SendLocked(aRequest.FMessage.Sender, aMessageType, aData, aRequest.FConnection);
}

// Ignores the broadcast audience, so it can list connections that a send by name would leave out.
std::vector<std::uint64_t> TIPCNode::ConnectionsOf(const std::string& aRecipient) const {
  std::lock_guard lock(FLock);
  return FServer ? OpenConnectionsOfLocked(aRecipient, false) : std::vector<std::uint64_t>{};
}

// Hands out a copy, so the result stays valid after the lock is released and the connection
// closes.
std::optional<TPeerCredentials> TIPCNode::PeerOf(std::uint64_t aConnection) const {
  std::lock_guard lock(FLock);
  const TPeerCredentials* peer = FServer ? FServer->Peer(aConnection) : nullptr;
  return peer ? std::optional<TPeerCredentials>(*peer) : std::nullopt;
}

// The notes are refreshed only in GetMessages and may still name closed connections, hence the
// comparison with the server's current list.
std::vector<std::uint64_t> TIPCNode::OpenConnectionsOfLocked(const std::string& aRecipient,
                                                             bool aAudienceOnly) const {
  const auto open = FServer->Connections();
  // Without an audience everyone is in it, and root always is: with 1000 set, uids 1000 and 0 get
  // the message and 1001 does not.
  const auto inAudience = [this](uid_t aUid) {
    return !FBroadcastAudience || aUid == *FBroadcastAudience || aUid == 0;
  };
  std::vector<std::uint64_t> connections;
  // An empty name matches any recipient, so a client that has only connected and sent nothing yet
  // still gets events.
  for (const TConnectionName& entry : FConnectionNames)
    if ((entry.FName == aRecipient || entry.FName.empty()) && (!aAudienceOnly || inAudience(entry.FUid)) &&
        std::find(open.begin(), open.end(), entry.FConnection) != open.end())
      connections.push_back(entry.FConnection);
  return connections;
}

// aConnection alone decides where the message goes; aRecipient is merely written into the frame.
// Pass no 0, which SendLocked takes as a send by name.
bool TIPCNode::SendTo(std::uint64_t aConnection, const std::string& aRecipient, std::int32_t aMessageType,
                      std::string_view aData) {
  std::lock_guard lock(FLock);
  if (!FServer) return Fail(EINVAL, "Only the service sends to one connection");
  return SendLocked(aRecipient, aMessageType, aData, aConnection);
}

void TIPCNode::SetBroadcastAudience(std::optional<uid_t> aUid) {
  std::lock_guard lock(FLock);
  FBroadcastAudience = aUid;
}

// Does nothing on a client node, which accepts no connections.
void TIPCNode::SetConnectionRules(std::function<uid_t(uid_t)> aUserOf,
                                  std::function<bool(const TPeerCredentials&)> aIsOperator,
                                  std::function<std::vector<gid_t>(const TPeerCredentials&)> aGroupsOf) {
  std::lock_guard lock(FLock);
  if (!FServer) return;
  FServer->SetUserOf(std::move(aUserOf));
  FServer->SetIsOperator(std::move(aIsOperator));
  FServer->SetGroupsOf(std::move(aGroupsOf));
}

std::uint64_t TIPCNode::TakeRefusedConnections() {
  std::lock_guard lock(FLock);
  return FServer ? FServer->TakeRefusedConnections() : 0;
}

// aConnection 0: every connection whose node has aRecipient's name (or has not named itself yet)
// and whose peer is in the broadcast audience (service), or the one connection.
bool TIPCNode::SendLocked(const std::string& aRecipient, std::int32_t aMessageType, std::string_view aData,
                          std::uint64_t aConnection) {
  std::vector<std::uint64_t> targets;
  if (FServer) {
    if (aConnection == 0) {
      targets = OpenConnectionsOfLocked(aRecipient, true);
    } else {
      const auto open = FServer->Connections();
      // The connection must be both noted and still open; otherwise the list stays empty and the
      // send fails just below.
      for (const TConnectionName& entry : FConnectionNames)
        if (entry.FConnection == aConnection &&
            std::find(open.begin(), open.end(), entry.FConnection) != open.end())
          targets.push_back(entry.FConnection);
    }
    if (targets.empty()) return Fail(ENOTCONN, "No connection of \"" + aRecipient + "\"");
  } else if (!FClient->Ready() && !ConnectClientLocked()) {
    return Fail(FClient->LastError(), FClient->LastErrorMessageFull());
  } else if (FEndpoint.FServiceUid && FClient->Peer().FUid != *FEndpoint.FServiceUid) {
    // Checked before the frame is built, so no message reaches a socket served by another user.
    // Dropping the connection makes the next call connect anew.
    FClient->Disconnect();
    return Fail(EPERM, "The update socket is served by another user");
  }
  // One ID and one frame serve all targets, so every receiver of a broadcast sees the same number.
  TIPCMessage message{++FCurrentID, FName, aRecipient, aMessageType, std::string(aData)};
  const std::string bytes = message.ToBuffer();
  bool sent = false;
  if (FServer) {
    // The call stands before "|| sent" so that it runs for each target; the other way round, the
    // first success would skip the rest. One delivery is enough for true.
    for (const std::uint64_t id : targets) sent = FServer->Send(id, bytes) || sent;
    if (!sent) Fail(FServer->LastError(), FServer->LastErrorMessageFull());
  } else {
    sent = FClient->Send(bytes);
    // Set only after a successful send, so it names the connection that really carried the last
    // message.
    if (sent) FSentConnection = FClientConnection;
    if (!sent) Fail(FClient->LastError(), FClient->LastErrorMessageFull());
  }
  // Fail has just stored the socket's message, which becomes the text of the exception.
  if (!sent && FRaiseExceptionsOnSend) throw EWinAPIException(FLastErrorMessage);
  return sent;
}

// OnSendError runs on the calling thread with FLock held: it may use this node, but must not wait
// for another thread that needs it. It is also called for sends refused because the default
// recipient is marked unavailable.
bool TUpdateIPCNode::Send(std::int32_t aMessageType, std::string_view aData) {
  std::lock_guard lock(FLock);
  if (!FSendMessages) return false;
  const bool sent = TIPCNode::Send(aMessageType, aData);
  if (!sent && OnSendError) OnSendError(*this);
  return sent;
}

bool TUpdateIPCNode::Send(const std::string& aRecipient, std::int32_t aMessageType, std::string_view aData) {
  if (!FSendMessages) return false;
  return TIPCNode::Send(aRecipient, aMessageType, aData);
}

// Like the typed helpers below, this names the default recipient explicitly and so takes the other
// overload: a failure neither marks the recipient unavailable nor calls OnSendError.
bool TUpdateIPCNode::SendNone(std::int32_t aMessageType) {
  return Send(DefaultRecipient(), aMessageType, {});
}

bool TUpdateIPCNode::SendByte(std::int32_t aMessageType, std::uint8_t aValue) {
  return Send(DefaultRecipient(), aMessageType, BytePayload(aValue));
}

bool TUpdateIPCNode::SendInteger(std::int32_t aMessageType, std::int32_t aValue) {
  return Send(DefaultRecipient(), aMessageType, Int32Payload(aValue));
}

bool TUpdateIPCNode::SendText(std::int32_t aMessageType, std::string_view aText) {
  return Send(DefaultRecipient(), aMessageType, TextPayload(aText));
}

// Produces the same bytes as SendText; the JSON is not checked here.
bool TUpdateIPCNode::SendJSON(std::int32_t aMessageType, std::string_view aCompactJson) {
  return Send(DefaultRecipient(), aMessageType, TextPayload(aCompactJson));
}

// True means that the caller may carry the request out; on false the sender has already been sent
// its refusal. FRefusals is used without taking FLock, so requests must be admitted by one thread
// at a time.
bool TUpdateIPCNode::AdmitRequest(const TIPCReceived& aRequest, const std::vector<gid_t>& aOperatorGroups,
                                  const TLogLine& aLog) {
  const std::int32_t type = aRequest.FMessage.MessageType;
  if (IsRequestAllowed(type, aRequest.FSender, aOperatorGroups)) return true;
  if (aLog) {
    const auto now = std::chrono::steady_clock::now();
    // The uids of one user's namespaces share its count.
    const uid_t uid = aRequest.FSender.User();
    // Users whose minute has passed and who left nothing uncounted need no entry.
    if (FRefusals.size() >= 1024)
      std::erase_if(FRefusals, [&](const auto& aEntry) {
        // An entry with uncounted lines stays however old it is, because its summary would
        // otherwise be lost.
        return aEntry.second.NotLogged == 0 && now - aEntry.second.Minute >= std::chrono::minutes(1);
      });
    TRefusals& refusals = FRefusals[uid];
    // A new entry has Logged 0 and starts its minute here. The minute runs from the user's first
    // refusal, not from the full minute of the clock.
    if (refusals.Logged == 0 || now - refusals.Minute >= std::chrono::minutes(1)) {
      // The summary of a past minute is written only when the same user is refused again.
      if (refusals.NotLogged > 0)
        aLog("\tRequest refusals of user " + std::to_string(uid) +
             " not logged: " + std::to_string(refusals.NotLogged));
      refusals = {now, 0, 0};
    }
    // With a limit of 5, for example, refusals 1 to 5 get a line each, the fifth announcing the
    // silence, and 6 to 8 leave NotLogged at 3 for the next summary.
    if (refusals.Logged < RefusalLinesPerMinute) {
      ++refusals.Logged;
      aLog("\tRequest refused: Type " + std::to_string(type) + " from uid " +
           std::to_string(aRequest.FSender.FUid) + " (pid " + std::to_string(aRequest.FSender.FPid) + ")" +
           (refusals.Logged == RefusalLinesPerMinute ? "; further refusals this minute are only counted"
                                                     : ""));
    } else {
      ++refusals.NotLogged;
    }
  }
  // Sent whether or not the refusal was logged; the payload lets the client tell which of its
  // requests was refused.
  Reply(aRequest, static_cast<std::int32_t>(TUpdateReply::Error_AccessDenied), Int32Payload(type));
  return false;
}

// Tries a short connection of its own and sends nothing. A socket that answers but belongs to
// another user counts as no server.
bool TUpdateIPCNode::CheckForServer(const TIPCEndpoint& aEndpoint) {
  TMessageSocketClient client(aEndpoint.FSocketPath);
  return client.Connect() && (!aEndpoint.FServiceUid || client.Peer().FUid == *aEndpoint.FServiceUid);
}

// Decides by the credentials of the socket alone; the sender name inside the message has no
// influence.
bool IsRequestAllowed(std::int32_t aMessageType, const TPeerCredentials& aSender,
                      const std::vector<gid_t>& aOperatorGroups) {
  switch (RequestAccess(aMessageType)) {
    case TRequestAccess::raQuery:
      return true;
    case TRequestAccess::raOperate:
      // Membership in one of the groups is enough, and an empty list leaves these requests to
      // root.
      return aSender.IsRoot() || std::any_of(aOperatorGroups.begin(), aOperatorGroups.end(),
                                             [&](gid_t aGroup) { return aSender.InGroup(aGroup); });
    case TRequestAccess::raAdminister:
      break;
  }
  return aSender.IsRoot();
}

}  // namespace update
