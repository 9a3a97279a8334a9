#include "update/message_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#ifndef SO_PEERGROUPS
#define SO_PEERGROUPS 59
#endif

namespace update {

namespace {

constexpr int SendTimeoutSeconds = 5;

enum class TReadOutcome { roFrame, roNone, roClosed, roDropped };

// One record without waiting. A record longer than aMax is taken off the socket and dropped.
TReadOutcome ReadRecord(int aFd, std::size_t aMax, std::string& aBytes) {
  const ssize_t size = ::recv(aFd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
  if (size < 0)
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? TReadOutcome::roNone
                                                                     : TReadOutcome::roClosed;
  // A zero-length record cannot be told from the end of the connection; no frame is that short.
  if (size == 0) return TReadOutcome::roClosed;
  if (static_cast<std::size_t>(size) > aMax) {
    char first = 0;
    ::recv(aFd, &first, 1, MSG_DONTWAIT);
    return TReadOutcome::roDropped;
  }
  aBytes.assign(static_cast<std::size_t>(size), '\0');
  const ssize_t got = ::recv(aFd, aBytes.data(), aBytes.size(), MSG_DONTWAIT);
  return got == size ? TReadOutcome::roFrame : TReadOutcome::roClosed;
}

bool FillAddress(const std::filesystem::path& aPath, sockaddr_un& aAddress) {
  aAddress = {};
  aAddress.sun_family = AF_UNIX;
  const std::string text = aPath.string();
  if (text.empty() || text.size() >= sizeof aAddress.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(aAddress.sun_path, text.c_str(), text.size() + 1);
  return true;
}

int NewSocket() {
  return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
}

bool ConnectTo(int aFd, const std::filesystem::path& aPath) {
  sockaddr_un address{};
  if (!FillAddress(aPath, address)) return false;
  return ::connect(aFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool WaitReadable(const std::vector<pollfd>& aFds, int aTimeoutMs) {
  std::vector<pollfd> fds = aFds;
  return ::poll(fds.data(), fds.size(), aTimeoutMs) > 0;
}

}  // namespace

bool TPeerCredentials::InGroup(gid_t aGroup) const {
  return FGid == aGroup || std::find(FGroups.begin(), FGroups.end(), aGroup) != FGroups.end();
}

bool ReadPeerCredentials(int aFd, TPeerCredentials& aPeer) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(aFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  aPeer = {credentials.pid, credentials.uid, credentials.gid, {}};
  std::vector<gid_t> groups(64);
  for (int attempt = 0; attempt < 4; ++attempt) {
    socklen_t size = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
    if (::getsockopt(aFd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &size) == 0) {
      groups.resize(size / sizeof(gid_t));
      aPeer.FGroups = std::move(groups);
      return true;
    }
    if (errno != ERANGE) return true;  // an older kernel: the primary group alone
    groups.resize(size / sizeof(gid_t) + 1);
  }
  return true;
}

TMessageSocketServer::TMessageSocketServer(std::filesystem::path aPath, std::size_t aMaxMessageSize,
                                           mode_t aMode)
    : FPath(std::move(aPath)),
      FMaxMessageSize(aMaxMessageSize == 0 ? DefaultMaxMessageSize : aMaxMessageSize),
      FMode(aMode) {
  SetRaiseExceptions(false);
}

TMessageSocketServer::~TMessageSocketServer() {
  if (FListen.Valid()) ::unlink(FPath.c_str());
}

bool TMessageSocketServer::Start() {
  struct stat existing {};
  if (::lstat(FPath.c_str(), &existing) == 0) {
    // A socket somebody still serves keeps its name; a stale one is replaced; anything else stays.
    TFileDescriptor probe(NewSocket());
    if (!S_ISSOCK(existing.st_mode)) return FailCall("StartServer", "bind", EEXIST);
    if (ConnectTo(probe.Get(), FPath)) return FailCall("StartServer", "bind", EADDRINUSE);
    ::unlink(FPath.c_str());
  }
  TFileDescriptor listen(NewSocket());
  sockaddr_un address{};
  if (!listen.Valid() || !FillAddress(FPath, address) ||
      ::bind(listen.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return FailCall("StartServer", "bind");
  struct stat made {};
  if (::chmod(FPath.c_str(), FMode) != 0 || ::lstat(FPath.c_str(), &made) != 0 || !S_ISSOCK(made.st_mode) ||
      made.st_uid != ::geteuid() || ::listen(listen.Get(), 16) != 0 ||
      ::fcntl(listen.Get(), F_SETFL, O_NONBLOCK) != 0) {
    const int error = errno;
    ::unlink(FPath.c_str());
    return FailCall("StartServer", "listen", error);
  }
  FListen = std::move(listen);
  return true;
}

bool AtUserLimit(uid_t aUser, const TConnectionCounts& aOpen) {
  return aUser != 0 && aOpen.FOfUser >= MaxConnectionsPerUser;
}

bool AdmitConnection(uid_t aUser, bool aOperator, const TConnectionCounts& aOpen) {
  if (aOpen.FTotal >= MaxConnections) return false;
  if (aUser == 0) return true;
  if (AtUserLimit(aUser, aOpen)) return false;
  const std::size_t ofOthers = aOpen.FTotal - aOpen.FOfRoot;  // every user's but root's
  if (ofOthers >= MaxConnections - ConnectionsKeptForRoot) return false;
  return aOperator || ofOthers - aOpen.FOfOperators <
                          MaxConnections - ConnectionsKeptForRoot - ConnectionsKeptForOperators;
}

bool TMessageSocketServer::WaitForMessages(int aTimeoutMs) {
  if (!Ready()) return false;
  std::vector<pollfd> fds{{FListen.Get(), POLLIN, 0}};
  for (const auto& [id, connection] : FConnections) fds.push_back({connection.FFd.Get(), POLLIN, 0});
  return WaitReadable(fds, aTimeoutMs);
}

TConnectionCounts TMessageSocketServer::CountsFor(const TConnection& aConnection) const {
  TConnectionCounts open;
  open.FTotal = FConnections.size();
  for (const auto& [id, other] : FConnections) {
    open.FOfRoot += other.FPeer.IsRoot() ? 1 : 0;
    open.FOfOperators += other.FOperator ? 1 : 0;
    open.FOfUser += other.FPeer.User() == aConnection.FPeer.User() ? 1 : 0;
  }
  return open;
}

bool TMessageSocketServer::Admit(const TConnection& aConnection) const {
  return AdmitConnection(aConnection.FPeer.User(), aConnection.FOperator, CountsFor(aConnection));
}

void TMessageSocketServer::ReapClosed() {
  for (auto it = FConnections.begin(); it != FConnections.end();) {
    // A closed connection with frames still waiting keeps them for the next read (a client may
    // send a request and hang up at once); only one with nothing left is gone already.
    char byte = 0;
    const ssize_t size = ::recv(it->second.FFd.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    const bool closed = size == 0 || (size < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    it = closed ? FConnections.erase(it) : std::next(it);
  }
}

bool TMessageSocketServer::EvictIdle() {
  const auto now = std::chrono::steady_clock::now();
  auto idlest = FConnections.end();
  for (auto it = FConnections.begin(); it != FConnections.end(); ++it)
    if (!it->second.FPeer.IsRoot() && now - it->second.FLastFrame >= FIdleTimeout &&
        (idlest == FConnections.end() || it->second.FLastFrame < idlest->second.FLastFrame))
      idlest = it;
  if (idlest == FConnections.end()) return false;
  FConnections.erase(idlest);
  return true;
}

void TMessageSocketServer::Accept() {
  // A round takes no more connections than could be open at once: a connect flood cannot keep the
  // loop accepting.
  for (std::size_t taken = 0; taken < MaxConnections; ++taken) {
    TFileDescriptor fd(::accept4(FListen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd.Valid()) return;
    TConnection connection{std::move(fd), {}, false, std::chrono::steady_clock::now()};
    // A connection whose peer the kernel cannot name, or one too many, is closed at once.
    if (!ReadPeerCredentials(connection.FFd.Get(), connection.FPeer)) continue;
    if (FUserOf) connection.FPeer.FUser = FUserOf(connection.FPeer.FUid);
    if (FGroupsOf) {
      connection.FPeer.FGroups = FGroupsOf(connection.FPeer);
      connection.FPeer.FGid = static_cast<gid_t>(-1);
    }
    connection.FOperator = !connection.FPeer.IsRoot() && FIsOperator && FIsOperator(connection.FPeer);
    if (!Admit(connection)) ReapClosed();
    // Room held by connections that say nothing goes to one that asks for it; the user's own limit
    // is not lifted that way, so a user already at it is refused before anybody's place is taken
    // (and one below it stays below while others' places are given up).
    const bool atOwnLimit = AtUserLimit(connection.FPeer.User(), CountsFor(connection));
    for (std::size_t evicted = 0;
         !atOwnLimit && !Admit(connection) && evicted < MaxConnections && EvictIdle(); ++evicted) {
    }
    if (!Admit(connection)) {
      ++FRefusedConnections;
      continue;
    }
    FConnections.emplace(FNextConnection++, std::move(connection));
  }
}

std::uint64_t TMessageSocketServer::TakeRefusedConnections() {
  return std::exchange(FRefusedConnections, 0);
}

bool TMessageSocketServer::ReadFrames(std::uint64_t aId, TConnection& aConnection, std::size_t aMax,
                                      std::size_t& aBytes, std::vector<TSocketFrame>& aList) {
  for (std::size_t taken = 0; taken < aMax && aBytes < MaxBytesPerRound;) {
    std::string bytes;
    switch (ReadRecord(aConnection.FFd.Get(), FMaxMessageSize, bytes)) {
      case TReadOutcome::roFrame:
        aBytes += bytes.size();
        aList.push_back({std::move(bytes), aId, aConnection.FPeer});
        aConnection.FLastFrame = std::chrono::steady_clock::now();
        ++taken;
        break;
      case TReadOutcome::roDropped:
        aConnection.FLastFrame = std::chrono::steady_clock::now();
        ++taken;
        break;
      case TReadOutcome::roNone:
        return true;
      case TReadOutcome::roClosed:
        return false;
    }
  }
  return true;
}

bool TMessageSocketServer::GetMessages(std::vector<TSocketFrame>& aList) {
  if (!Ready()) return false;
  Accept();
  const std::size_t before = aList.size();
  // Round robin from the connection after the last one read, so a flood on the first connections
  // cannot keep the later ones waiting.
  std::vector<std::uint64_t> order;
  for (auto it = FConnections.upper_bound(FLastRead); it != FConnections.end(); ++it)
    order.push_back(it->first);
  for (auto it = FConnections.begin(); it != FConnections.end() && it->first <= FLastRead; ++it)
    order.push_back(it->first);
  std::size_t bytes = 0;
  for (const std::uint64_t id : order) {
    const std::size_t taken = aList.size() - before;
    if (taken >= MaxFramesPerRound || bytes >= MaxBytesPerRound) break;
    const auto it = FConnections.find(id);
    if (!ReadFrames(id, it->second, std::min(MaxFramesPerConnectionPerRound, MaxFramesPerRound - taken),
                    bytes, aList))
      FConnections.erase(it);
    FLastRead = id;
  }
  return aList.size() > before;
}

bool TMessageSocketServer::Send(std::uint64_t aConnection, std::string_view aBytes) {
  const auto it = FConnections.find(aConnection);
  if (it == FConnections.end()) return FailCall("Send", "send", ENOTCONN);
  const ssize_t sent =
      ::send(it->second.FFd.Get(), aBytes.data(), aBytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent == static_cast<ssize_t>(aBytes.size())) return true;
  const int error = sent < 0 ? errno : EMSGSIZE;
  // A client that does not read keeps its connection; a closed one is forgotten.
  if (error != EAGAIN && error != EWOULDBLOCK) FConnections.erase(it);
  return FailCall("Send", "send", error);
}

std::vector<std::uint64_t> TMessageSocketServer::Connections() const {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, connection] : FConnections) ids.push_back(id);
  return ids;
}

const TPeerCredentials* TMessageSocketServer::Peer(std::uint64_t aConnection) const {
  const auto it = FConnections.find(aConnection);
  return it == FConnections.end() ? nullptr : &it->second.FPeer;
}

TMessageSocketClient::TMessageSocketClient(std::filesystem::path aPath, std::size_t aMaxMessageSize)
    : FPath(std::move(aPath)),
      FMaxMessageSize(aMaxMessageSize == 0 ? DefaultMaxMessageSize : aMaxMessageSize) {
  SetRaiseExceptions(false);
}

bool TMessageSocketClient::Connect() {
  FFd.Reset(NewSocket());
  const timeval timeout{SendTimeoutSeconds, 0};
  if (!FFd.Valid() || !ConnectTo(FFd.Get(), FPath) ||
      ::setsockopt(FFd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0 ||
      !ReadPeerCredentials(FFd.Get(), FPeer)) {
    const int error = errno;
    FFd.Reset();
    return FailCall("Connect", "connect", error);
  }
  return true;
}

bool TMessageSocketClient::Send(std::string_view aBytes) {
  if (!Ready()) return FailCall("Send", "send", ENOTCONN);
  const ssize_t sent = ::send(FFd.Get(), aBytes.data(), aBytes.size(), MSG_NOSIGNAL);
  if (sent == static_cast<ssize_t>(aBytes.size())) return true;
  const int error = sent < 0 ? errno : EMSGSIZE;
  FFd.Reset();
  return FailCall("Send", "send", error);
}

bool TMessageSocketClient::WaitForMessages(int aTimeoutMs) {
  return Ready() && WaitReadable({{FFd.Get(), POLLIN, 0}}, aTimeoutMs);
}

bool TMessageSocketClient::GetMessages(std::vector<std::string>& aList) {
  const std::size_t before = aList.size();
  while (Ready()) {
    std::string bytes;
    const TReadOutcome outcome = ReadRecord(FFd.Get(), FMaxMessageSize, bytes);
    if (outcome == TReadOutcome::roNone) break;
    if (outcome == TReadOutcome::roClosed) FFd.Reset();
    if (outcome == TReadOutcome::roFrame) aList.push_back(std::move(bytes));
  }
  return aList.size() > before;
}

}  // namespace update
