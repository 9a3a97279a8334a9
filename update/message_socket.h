// The local message transport of the update system: one Unix-domain socket of the service
// (SOCK_SEQPACKET, so every record is exactly one message frame and no framing of our own is
// added), to which each client holds one connection. The kernel names the peer of every connection
// (SO_PEERCRED, SO_PEERGROUPS), so the service knows who sent a frame without trusting its content.
// No thread of its own: the owner polls (GetMessages) or waits (WaitForMessages).
// Failures answer false and are recorded as in TWinAPIConsumer (RaiseExceptions is off).
// Thread safety: one thread at a time per object (the IPC node locks around it).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file_descriptor.h"
#include "update/winapi_consumer.h"

namespace update {

// Who is at the other end of a connection, as the kernel saw it at connect time.
struct TPeerCredentials {
  pid_t FPid = 0;
  uid_t FUid = static_cast<uid_t>(-1);
  gid_t FGid = static_cast<gid_t>(-1);
  // Supplementary groups as the kernel reports them, or, where the server was given the rule
  // (TMessageSocketServer::SetGroupsOf), the groups that rule gives the peer (FGid is then -1).
  std::vector<gid_t> FGroups;
  // The login user the uid belongs to (a subordinate uid of a user namespace counts as the user the
  // range is delegated to); -1: the uid itself.
  uid_t FUser = static_cast<uid_t>(-1);

  bool IsRoot() const { return FUid == 0; }
  uid_t User() const { return FUser == static_cast<uid_t>(-1) ? FUid : FUser; }
  bool InGroup(gid_t aGroup) const;
};

// One frame as it arrived: its bytes, the connection it came over and that connection's peer.
struct TSocketFrame {
  std::string FBytes;
  std::uint64_t FConnection = 0;
  TPeerCredentials FSender;
};

inline constexpr std::size_t DefaultMaxMessageSize = 1u << 20;
// The service's connections: all together, per login user other than root, and the room that users
// other than root can never take (and that plain users can never take from operators), so root's
// update-ctl and an operator always get in however many one user opens.
inline constexpr std::size_t MaxConnections = 64;
inline constexpr std::size_t MaxConnectionsPerUser = 8;
inline constexpr std::size_t ConnectionsKeptForRoot = 8;
inline constexpr std::size_t ConnectionsKeptForOperators = 8;
// What one GetMessages takes: a flood of frames waits in the kernel's buffers (which the sender's
// socket bounds), not in the service's memory, and every connection gets its turn.
inline constexpr std::size_t MaxFramesPerConnectionPerRound = 8;
inline constexpr std::size_t MaxFramesPerRound = 64;
inline constexpr std::size_t MaxBytesPerRound = 4u << 20;  // the round ends once it holds this much
// A connection that has sent nothing for this long gives its place up when a new one needs room.
inline constexpr std::chrono::seconds DefaultConnectionIdleTimeout{30};

// Who asks for a place, and who holds the open connections.
struct TConnectionCounts {
  std::size_t FTotal = 0;
  std::size_t FOfRoot = 0;
  std::size_t FOfOperators = 0;  // of operators other than root
  std::size_t FOfUser = 0;       // of the asking login user
};
// Whether aUser (a login user; never root) holds as many connections as one user may.
bool AtUserLimit(uid_t aUser, const TConnectionCounts& aOpen);
// Whether a new connection of aUser (its login user) may join.
bool AdmitConnection(uid_t aUser, bool aOperator, const TConnectionCounts& aOpen);

using foundation::TFileDescriptor;

class TMessageSocketServer : public TWinAPIConsumerPublic {
 public:
  // aPath: the socket file; aMaxMessageSize 0 means DefaultMaxMessageSize; aMode: the socket
  // file's permissions (who may connect at all; requests are checked one by one anyway).
  explicit TMessageSocketServer(std::filesystem::path aPath, std::size_t aMaxMessageSize = 0,
                                mode_t aMode = 0666);
  ~TMessageSocketServer() override;

  // Creates the socket. Fails when another process serves the path, or the path is no socket.
  // The socket takes connections only once its mode is set (bind, mode, then listen: a connect
  // before listen is refused); the folder must be one only this process's user may write
  // (PrepareRuntimeDir), so nobody can swap the path between bind and chmod.
  bool Start();
  bool Ready() const { return FListen.Valid(); }
  const std::filesystem::path& Path() const { return FPath; }
  // Waits up to aTimeoutMs (0: only looks) until a connection or a frame is waiting.
  bool WaitForMessages(int aTimeoutMs);
  // Takes the waiting connections and appends the waiting frames to aList, at most
  // MaxFramesPerConnectionPerRound of each connection and MaxFramesPerRound (and about
  // MaxBytesPerRound) in all (the next call
  // starts with the connection after the last one read); true when one came. Frames over the
  // maximum size are dropped; closed connections are forgotten.
  bool GetMessages(std::vector<TSocketFrame>& aList);
  // Sends one frame over one connection without waiting; false when it is gone or full.
  bool Send(std::uint64_t aConnection, std::string_view aBytes);
  std::vector<std::uint64_t> Connections() const;
  // The peer of an open connection; nullptr when it is gone.
  const TPeerCredentials* Peer(std::uint64_t aConnection) const;
  // The login user of a peer's uid (TPeerCredentials::FUser); unset: every uid is its own user.
  void SetUserOf(std::function<uid_t(uid_t)> aUserOf) { FUserOf = std::move(aUserOf); }
  // The groups that count for a peer in place of the gids the kernel reports (which a user chooses
  // inside a namespace of its own); unset: the kernel's. Asked after SetUserOf's rule has set FUser.
  void SetGroupsOf(std::function<std::vector<gid_t>(const TPeerCredentials&)> aGroupsOf) {
    FGroupsOf = std::move(aGroupsOf);
  }
  // Who counts as an operator (room is kept for them); unset: nobody but root.
  void SetIsOperator(std::function<bool(const TPeerCredentials&)> aIsOperator) {
    FIsOperator = std::move(aIsOperator);
  }
  void SetIdleTimeout(std::chrono::milliseconds aTimeout) { FIdleTimeout = aTimeout; }
  // Connections refused since the last call (for the security log).
  std::uint64_t TakeRefusedConnections();

 protected:
  std::string_view ClassName() const override { return "TMessageSocketServer"; }

 private:
  struct TConnection {
    TFileDescriptor FFd;
    TPeerCredentials FPeer;
    bool FOperator = false;
    std::chrono::steady_clock::time_point FLastFrame;  // or its connect time
  };
  void Accept();
  // The open connections as aConnection's user meets them.
  TConnectionCounts CountsFor(const TConnection& aConnection) const;
  bool Admit(const TConnection& aConnection) const;
  // Forgets connections whose peer closed them with nothing left to read.
  void ReapClosed();
  // Closes the non-root connection that has sent nothing for longest, when that is over the idle
  // timeout; false when there is none.
  bool EvictIdle();
  bool ReadFrames(std::uint64_t aId, TConnection& aConnection, std::size_t aMax, std::size_t& aBytes,
                  std::vector<TSocketFrame>& aList);

  std::filesystem::path FPath;
  std::size_t FMaxMessageSize;
  mode_t FMode;
  TFileDescriptor FListen;
  std::map<std::uint64_t, TConnection> FConnections;
  std::uint64_t FNextConnection = 1;
  std::uint64_t FLastRead = 0;  // the connection read last: the next round starts after it
  std::function<uid_t(uid_t)> FUserOf;
  std::function<std::vector<gid_t>(const TPeerCredentials&)> FGroupsOf;
  std::function<bool(const TPeerCredentials&)> FIsOperator;
  std::chrono::milliseconds FIdleTimeout{DefaultConnectionIdleTimeout};
  std::uint64_t FRefusedConnections = 0;
};

class TMessageSocketClient : public TWinAPIConsumerPublic {
 public:
  explicit TMessageSocketClient(std::filesystem::path aPath, std::size_t aMaxMessageSize = 0);

  // Connects to the service's socket (again, when the connection was lost).
  bool Connect();
  bool Ready() const { return FFd.Valid(); }
  void Disconnect() { FFd.Reset(); }
  // Who serves the socket (valid while Ready).
  const TPeerCredentials& Peer() const { return FPeer; }
  // Sends one frame; waits at most five seconds for room.
  bool Send(std::string_view aBytes);
  bool WaitForMessages(int aTimeoutMs);
  // Appends every waiting frame; a closed connection disconnects.
  bool GetMessages(std::vector<std::string>& aList);

 protected:
  std::string_view ClassName() const override { return "TMessageSocketClient"; }

 private:
  std::filesystem::path FPath;
  std::size_t FMaxMessageSize;
  TFileDescriptor FFd;
  TPeerCredentials FPeer;
};

// The credentials of the other end of a connected Unix-domain socket.
bool ReadPeerCredentials(int aFd, TPeerCredentials& aPeer);

}  // namespace update
