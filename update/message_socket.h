// The local message transport of the update system: one Unix-domain socket of the service
// (SOCK_SEQPACKET, so every record is exactly one message frame and no framing of our own is
// added), to which each client holds one connection. The kernel names the peer of every connection
// (SO_PEERCRED, SO_PEERGROUPS), so the service knows who sent a frame without trusting its content.
// No thread of its own: the owner polls (GetMessages) or waits (WaitForMessages).
// Failures answer false and are recorded as in TWinAPIConsumer (RaiseExceptions is off).
// Thread safety: one thread at a time per object (the IPC node locks around it).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.h"
#include "update/winapi_consumer.h"

namespace update {

// Who is at the other end of a connection, as the kernel saw it at connect time.
struct TPeerCredentials {
  pid_t FPid = 0;
  uid_t FUid = static_cast<uid_t>(-1);
  gid_t FGid = static_cast<gid_t>(-1);
  std::vector<gid_t> FGroups;  // supplementary groups

  bool IsRoot() const { return FUid == 0; }
  bool InGroup(gid_t aGroup) const;
};

// One frame as it arrived: its bytes, the connection it came over and that connection's peer.
struct TSocketFrame {
  std::string FBytes;
  std::uint64_t FConnection = 0;
  TPeerCredentials FSender;
};

inline constexpr std::size_t DefaultMaxMessageSize = 1u << 20;
// The service's connections: all together, per user other than root, and the room that users other
// than root can never take, so root's update-ctl always gets in however many one user opens.
inline constexpr std::size_t MaxConnections = 64;
inline constexpr std::size_t MaxConnectionsPerUser = 8;
inline constexpr std::size_t ConnectionsKeptForRoot = 8;
// Whether a new connection of aUid may join when aTotal connections are open, aOfRoot of them
// root's and aOfUser of them aUid's.
bool AdmitConnection(uid_t aUid, std::size_t aTotal, std::size_t aOfRoot, std::size_t aOfUser);

using platform::TFileDescriptor;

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
  // Takes the waiting connections and appends every waiting frame to aList; true when one came.
  // Frames over the maximum size are dropped; closed connections are forgotten.
  bool GetMessages(std::vector<TSocketFrame>& aList);
  // Sends one frame over one connection without waiting; false when it is gone or full.
  bool Send(std::uint64_t aConnection, std::string_view aBytes);
  std::vector<std::uint64_t> Connections() const;
  // The peer of an open connection; nullptr when it is gone.
  const TPeerCredentials* Peer(std::uint64_t aConnection) const;

 protected:
  std::string_view ClassName() const override { return "TMessageSocketServer"; }

 private:
  struct TConnection {
    TFileDescriptor FFd;
    TPeerCredentials FPeer;
  };
  void Accept();
  bool ReadFrames(std::uint64_t aId, TConnection& aConnection, std::vector<TSocketFrame>& aList);

  std::filesystem::path FPath;
  std::size_t FMaxMessageSize;
  mode_t FMode;
  TFileDescriptor FListen;
  std::map<std::uint64_t, TConnection> FConnections;
  std::uint64_t FNextConnection = 1;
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
