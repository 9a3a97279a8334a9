// Attacks of local users on the update service, each bounded in count and time: a flood of frames,
// one user under many uids (a user namespace whose uid map this test writes as root, as the
// newuidmap helper would), connections held open without a word, a log filled to the brim, and
// state files or folders that others may change.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "test_support/child_process.h"
#include "test_support/temp_dir.h"
#include "update/installer.h"
#include "update/ipc_node.h"
#include "update/json_support.h"
#include "update/login_groups.h"
#include "update/message_socket.h"
#include "update/service_log.h"
#include "update/subordinate_ids.h"
#include "update/update_config.h"
#include "update/update_service.h"
#include "update/update_types.h"
#include "update/versions_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using update::TMessageSocketClient;
using update::TMessageSocketServer;
using update::TSocketFrame;

std::string ReadAll(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& aText, const std::string& aPart) {
  std::size_t count = 0;
  for (auto at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++count;
  return count;
}

using test_support::RunInChild;

void Accept(TMessageSocketServer& aServer, std::chrono::milliseconds aFor = 100ms) {
  std::vector<TSocketFrame> frames;
  const auto end = std::chrono::steady_clock::now() + aFor;
  while (std::chrono::steady_clock::now() < end) {
    aServer.WaitForMessages(10);
    aServer.GetMessages(frames);
  }
}

// A child that connects aCount times as aUid and holds the connections until Release; Wait returns
// once all are made.
struct THeldConnections {
  THeldConnections(const fs::path& aSocket, uid_t aUid, int aCount) {
    if (::pipe(FReady) != 0 || ::pipe(FRelease) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::close(FRelease[1]);
      if (::setresgid(aUid, aUid, aUid) != 0 || ::setgroups(0, nullptr) != 0 ||
          ::setresuid(aUid, aUid, aUid) != 0)
        ::_exit(2);
      std::vector<std::unique_ptr<TMessageSocketClient>> held;
      for (int i = 0; i < aCount; ++i) {
        held.push_back(std::make_unique<TMessageSocketClient>(aSocket));
        held.back()->Connect();
      }
      ::write(FReady[1], "x", 1);
      char byte = 0;
      ::read(FRelease[0], &byte, 1);
      ::_exit(0);
    }
    ::close(FRelease[0]);
    ::close(FReady[1]);
  }
  bool Wait() {
    char byte = 0;
    return ::read(FReady[0], &byte, 1) == 1;
  }
  ~THeldConnections() {
    ::close(FRelease[1]);
    ::close(FReady[0]);
    if (FPid > 0) ::waitpid(FPid, nullptr, 0);
  }
  pid_t FPid = -1;
  int FReady[2] = {-1, -1};
  int FRelease[2] = {-1, -1};
};

class TLocalAttackTest : public ::testing::Test {
 protected:
  TLocalAttackTest() { ::chmod(FDir.Path().c_str(), 0755); }  // other uids must reach the socket
  fs::path Socket() const { return FDir.Path() / "attack.sock"; }
  test_support::TempDir FDir;
};

// ---- item: a frame flood neither grows nor ends the service ----

// Eight connections with 50 frames each: one round takes at most eight of each and 64 in all, and
// every frame still arrives, in order per connection, within a bounded number of rounds.
TEST_F(TLocalAttackTest, AFrameFloodIsReadInBoundedRoundsThatGiveEveryConnectionItsTurn) {
  TMessageSocketServer server(Socket());
  ASSERT_TRUE(server.Start());
  std::vector<std::unique_ptr<TMessageSocketClient>> clients;
  for (int c = 0; c < 8; ++c) {
    clients.push_back(std::make_unique<TMessageSocketClient>(Socket()));
    ASSERT_TRUE(clients.back()->Connect());
  }
  Accept(server, 50ms);
  ASSERT_EQ(server.Connections().size(), 8u);
  for (int i = 0; i < 50; ++i)
    for (int c = 0; c < 8; ++c) ASSERT_TRUE(clients[c]->Send(std::to_string(c) + ":" + std::to_string(i)));
  std::map<std::uint64_t, int> next;  // per connection: the number its next frame must carry
  std::size_t total = 0;
  int rounds = 0;
  while (total < 400 && rounds < 100) {
    std::vector<TSocketFrame> frames;
    server.GetMessages(frames);
    ++rounds;
    ASSERT_LE(frames.size(), update::MaxFramesPerRound);
    std::map<std::uint64_t, std::size_t> perConnection;
    for (const TSocketFrame& frame : frames) {
      ASSERT_LE(++perConnection[frame.FConnection], update::MaxFramesPerConnectionPerRound);
      const int number = std::stoi(frame.FBytes.substr(frame.FBytes.find(':') + 1));
      EXPECT_EQ(number, next[frame.FConnection]++);
    }
    total += frames.size();
  }
  EXPECT_EQ(total, 400u);
  // 400 frames at 64 a round: at least 7 rounds; all eight connections being read each round.
  EXPECT_GE(rounds, 7);
  EXPECT_LE(rounds, 8);
}

// Memory that runs out inside the loop (or any other exception) ends it as a failure, so the
// process exits non-zero and the unit's Restart=on-failure starts it again.
TEST_F(TLocalAttackTest, ALoopEndedByAnExceptionIsAFailure) {
  update::TUpdateConfig config;
  config.FRoot = FDir.Path();
  config.FServicePollMs = 10;
  config.FServiceStartDelayMs = 3600000;
  config.FServiceUid = ::geteuid();
  update::TMerovanInchesUpdateSvc service(config, "/nonexistent/FenwaUpdateService");
  service.ServiceStart();
  std::atomic<bool> terminated{false};
  service.Post([] { throw std::bad_alloc(); });
  service.ServiceExecute(terminated);  // returns: the exception ended the loop
  EXPECT_TRUE(service.EndedByError());
  service.ServiceStop();
}

// The unit restarts a service that failed and caps its memory, so a flood that grows it past the
// cap ends in a restart, not in a machine out of memory.
TEST(ServiceUnitLimits, RestartsAFailedServiceAndCapsItsMemory) {
  std::ifstream in(fs::path(DOVETTA_UPDATE_SOURCE_DIR) / "fenwa-update.service");
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);)
    if (const auto equals = line.find('='); !line.empty() && line[0] != '#' && equals != std::string::npos)
      values[line.substr(0, equals)] = line.substr(equals + 1);
  EXPECT_EQ(values["Restart"], "on-failure");
  ASSERT_TRUE(values.count("MemoryMax"));
  const std::string cap = values["MemoryMax"];
  ASSERT_EQ(cap.back(), 'M') << cap;
  EXPECT_LE(std::stoi(cap), 512);  // a 1 GB service is not what the unit lets run
}

// ---- item: one local user is one user ----

// A child in a user namespace of its own whose uids 0..65535 are 200000..265535 outside (the map
// this test writes as root, as newuidmap would). It connects to aSocket under aCount different uids
// and holds the connections until aRelease is closed; aReady receives one byte per connection made.
struct TNamespaceUser {
  pid_t FPid = -1;
  int FReady = -1;
  int FRelease = -1;
  bool FRefused = false;  // the kernel lets no user namespace be made here
};

TNamespaceUser StartNamespaceUser(const fs::path& aSocket, int aCount) {
  int mapped[2], ready[2], release[2];
  if (::pipe(mapped) != 0 || ::pipe(ready) != 0 || ::pipe(release) != 0) return {-1, -1, -1, true};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(mapped[1]);
    ::close(ready[0]);
    ::close(release[1]);
    const char ok = ::unshare(CLONE_NEWUSER) == 0 ? 1 : 0;
    ::write(ready[1], &ok, 1);
    char byte = 0;
    if (!ok || ::read(mapped[0], &byte, 1) != 1 || byte != 1) ::_exit(3);
    // Becomes the namespace's root (200000 outside), so its saved uid brings it back after each
    // connection.
    if (::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0) ::_exit(5);
    std::vector<std::unique_ptr<TMessageSocketClient>> held;
    for (int uid = 1; uid <= aCount; ++uid) {
      // The socket names the effective uid at connect time; the real and saved uid stay 0.
      if (::setresuid(static_cast<uid_t>(-1), static_cast<uid_t>(uid), static_cast<uid_t>(-1)) != 0)
        ::_exit(4);
      held.push_back(std::make_unique<TMessageSocketClient>(aSocket));
      held.back()->Connect();
      ::setresuid(static_cast<uid_t>(-1), 0, static_cast<uid_t>(-1));
      const char one = 1;
      ::write(ready[1], &one, 1);
    }
    ::read(release[0], &byte, 1);  // holds everything until the parent lets go
    ::_exit(0);
  }
  ::close(mapped[0]);
  ::close(ready[1]);
  ::close(release[0]);
  TNamespaceUser user{pid, ready[0], release[1], false};
  char ok = 0;
  if (::read(ready[0], &ok, 1) != 1 || ok != 1) {
    ::close(mapped[1]);
    user.FRefused = true;
    return user;
  }
  const std::string proc = "/proc/" + std::to_string(pid) + "/";
  std::ofstream(proc + "uid_map") << "0 200000 65536\n";
  std::ofstream(proc + "setgroups") << "deny\n";
  std::ofstream(proc + "gid_map") << "0 200000 65536\n";
  const char go = 1;
  ::write(mapped[1], &go, 1);
  ::close(mapped[1]);
  return user;
}

void StopNamespaceUser(TNamespaceUser& aUser) {
  if (aUser.FRelease >= 0) ::close(aUser.FRelease);
  if (aUser.FReady >= 0) ::close(aUser.FReady);
  if (aUser.FPid > 0) ::waitpid(aUser.FPid, nullptr, 0);
}

// 60 uids of one user's subordinate range hold no more connections than that user may, and root
// and another user still get in.
TEST_F(TLocalAttackTest, OneUserUnderSixtyNamespaceUidsHoldsOnlyOneUsersConnections) {
  if (::geteuid() != 0) GTEST_SKIP() << "writing a user namespace's uid map needs root";
  test_support::WriteFile(FDir.Path() / "subuid", "1000:200000:65536\n");
  const update::TSubordinateIds subordinate(FDir.Path() / "subuid");
  ASSERT_TRUE(subordinate.WaitUntilCurrent(5s));
  ASSERT_EQ(subordinate.UserOf(200042), 1000u);
  ASSERT_EQ(subordinate.UserOf(1001), 1001u);
  TMessageSocketServer server(Socket());
  server.SetUserOf([&](uid_t aUid) { return subordinate.UserOf(aUid); });
  ASSERT_TRUE(server.Start());
  TNamespaceUser user = StartNamespaceUser(Socket(), 60);
  if (user.FRefused) {
    StopNamespaceUser(user);
    GTEST_SKIP() << "the kernel refuses to make a user namespace here";
  }
  for (int made = 0; made < 60; ++made) {  // the server takes each connection as it comes
    char one = 0;
    if (::read(user.FReady, &one, 1) != 1) {
      int status = 0;
      ::waitpid(user.FPid, &status, 0);
      user.FPid = -1;
      FAIL() << "the namespace's process ended early, status " << status;
    }
    Accept(server, 5ms);
  }
  Accept(server, 50ms);
  std::size_t ofTheUser = 0;
  for (const std::uint64_t id : server.Connections()) {
    const update::TPeerCredentials* peer = server.Peer(id);
    ASSERT_NE(peer, nullptr);
    EXPECT_GE(peer->FUid, 200001u);
    EXPECT_EQ(peer->User(), 1000u);
    ++ofTheUser;
  }
  EXPECT_EQ(ofTheUser, update::MaxConnectionsPerUser);
  TMessageSocketClient root(Socket());
  ASSERT_TRUE(root.Connect());
  Accept(server, 50ms);
  EXPECT_EQ(server.Connections().size(), update::MaxConnectionsPerUser + 1);
  StopNamespaceUser(user);
}

// 60 uids of root's own range, of a removed account's range (its line gone, or its name no longer
// resolving) hold one bucket's connections, not root's nor one user's each: root and another plain
// user still get in.
TEST_F(TLocalAttackTest, SixtyUidsOfRootsOrOfARemovedAccountsRangeHoldOnlyOneBucketsConnections) {
  if (::geteuid() != 0) GTEST_SKIP() << "writing a user namespace's uid map needs root";
  for (const char* text : {"root:200000:65536\n", "", "removed-account-here:200000:65536\n"}) {
    SCOPED_TRACE(text);
    test_support::WriteFile(FDir.Path() / "subuid", text);
    const update::TSubordinateIds subordinate(FDir.Path() / "subuid");
    ASSERT_TRUE(subordinate.WaitUntilCurrent(5s));
    TMessageSocketServer server(Socket());
    server.SetUserOf([&](uid_t aUid) { return subordinate.UserOf(aUid); });
    ASSERT_TRUE(server.Start());
    TNamespaceUser user = StartNamespaceUser(Socket(), 60);
    if (user.FRefused) {
      StopNamespaceUser(user);
      GTEST_SKIP() << "the kernel refuses to make a user namespace here";
    }
    for (int made = 0; made < 60; ++made) {
      char one = 0;
      if (::read(user.FReady, &one, 1) != 1) break;
      Accept(server, 5ms);
    }
    Accept(server, 50ms);
    std::size_t ofTheBucket = 0;
    for (const std::uint64_t id : server.Connections())
      ofTheBucket += server.Peer(id)->User() == update::UnownedSubordinateUser ? 1 : 0;
    EXPECT_EQ(ofTheBucket, update::MaxConnectionsPerUser);
    EXPECT_EQ(server.Connections().size(), update::MaxConnectionsPerUser);
    TMessageSocketClient root(Socket());
    ASSERT_TRUE(root.Connect());
    {
      THeldConnections other(Socket(), 30500, 1);
      EXPECT_TRUE(other.Wait());
      Accept(server, 50ms);
      EXPECT_EQ(server.Connections().size(), update::MaxConnectionsPerUser + 2);
    }
    StopNamespaceUser(user);
  }
}

// An account made while the service runs gets its range in the file then (as useradd gives one):
// its uids are that user from then on, so 60 of them still hold only one user's connections and
// another plain user gets in at once.
TEST_F(TLocalAttackTest, ARangeAddedWhileTheServiceRunsCountsAsItsUserAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "writing a user namespace's uid map needs root";
  const fs::path file = FDir.Path() / "subuid";
  test_support::WriteFile(file, "1001:100000:65536\n");
  const update::TSubordinateIds subordinate(file);
  TMessageSocketServer server(Socket());
  server.SetUserOf([&](uid_t aUid) { return subordinate.UserOf(aUid); });
  ASSERT_TRUE(server.Start());
  // No range holds it yet, and no account has it: no user's, one bucket's.
  ASSERT_TRUE(subordinate.WaitUntilCurrent(5s));
  ASSERT_EQ(subordinate.UserOf(200042), update::UnownedSubordinateUser);
  test_support::WriteFile(file, "1001:100000:65536\n1000:200000:65536\n");
  // Read off the caller's thread as soon as a look finds it changed.
  ASSERT_TRUE(subordinate.WaitUntilCurrent(5s));
  TNamespaceUser user = StartNamespaceUser(Socket(), 60);
  if (user.FRefused) {
    StopNamespaceUser(user);
    GTEST_SKIP() << "the kernel refuses to make a user namespace here";
  }
  for (int made = 0; made < 60; ++made) {
    char one = 0;
    if (::read(user.FReady, &one, 1) != 1) break;
    Accept(server, 5ms);
  }
  std::size_t ofTheUser = 0, ofOther = 0;
  {
    // Ends before the namespace's process is let go: it holds a copy of the pipe that releases it.
    THeldConnections other(Socket(), 30500, 1);
    EXPECT_TRUE(other.Wait());
    Accept(server, 50ms);
    for (const std::uint64_t id : server.Connections()) {
      ofTheUser += server.Peer(id)->User() == 1000u ? 1 : 0;
      ofOther += server.Peer(id)->FUid == 30500u ? 1 : 0;
    }
  }
  StopNamespaceUser(user);
  EXPECT_EQ(ofTheUser, update::MaxConnectionsPerUser);
  EXPECT_EQ(ofOther, 1u);
}

// The file is read again when it changes, and a missing file is said once each time it goes.
TEST(SubordinateIds, FollowTheFileAndSayWhenItIsMissing) {
  test_support::TempDir dir;
  const fs::path file = dir.Path() / "subuid";
  std::vector<std::string> lines;
  const update::TSubordinateIds ids(file, [&](const std::string& aLine) { lines.push_back(aLine); });
  const auto userOf = [&](uid_t aUid) {
    EXPECT_TRUE(ids.WaitUntilCurrent(5s));
    return ids.UserOf(aUid);
  };
  EXPECT_EQ(userOf(30001), 30001u);
  EXPECT_EQ(userOf(200002), update::UnownedSubordinateUser);  // no range, no account
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  test_support::WriteFile(file, "1000:200000:10\n");
  EXPECT_EQ(userOf(200001), 1000u);
  EXPECT_EQ(userOf(200010), update::UnownedSubordinateUser);  // first + count lies outside
  test_support::WriteFile(file, "1000:200000:11\n");          // same size, another content and time
  EXPECT_EQ(userOf(200010), 1000u);
  EXPECT_TRUE(ids.IsDelegated(200005));
  EXPECT_FALSE(ids.IsDelegated(1000));
  fs::remove(file);
  EXPECT_EQ(userOf(200001), update::UnownedSubordinateUser);
  EXPECT_EQ(lines.size(), 2u);
}

// A subordinate uid counts for the account whose range holds it, never for root: root's own range,
// a range whose name no longer resolves and a uid of the window that no range holds and no account
// has (a removed account's) count as one bucket of their own; the window's bounds are shadow's
// defaults (SUB_UID_MIN 100000, SUB_UID_MAX 600100000). A file of any size is read whole: a range on
// its last line of 3 MiB counts.
TEST(SubordinateIds, CountForTheirAccountNeverForRootAndAreReadFromAFileOfAnySize) {
  test_support::TempDir dir;
  const fs::path file = dir.Path() / "subuid";
  const update::TSubordinateIds ids(file);
  const std::pair<std::string, uid_t> cases[] = {
      {"root:200000:65536\n", update::UnownedSubordinateUser},
      {"0:200000:65536\n", update::UnownedSubordinateUser},
      {"no-such-account-here:200000:65536\n", update::UnownedSubordinateUser},
      {"1000:100000:65536\n", update::UnownedSubordinateUser},  // 200001 lies in no range
      {"1000:200000:65536\n", 1000u},
  };
  for (const auto& [text, user] : cases) {
    test_support::WriteFile(file, text);
    ASSERT_TRUE(ids.WaitUntilCurrent(5s)) << text;
    EXPECT_EQ(ids.UserOf(200001), user) << text;
    EXPECT_NE(ids.UserOf(200001), 0u) << text;
    EXPECT_EQ(ids.UserOf(0), 0u) << text;
    EXPECT_EQ(ids.UserOf(99999), 99999u) << text;          // below the window: a uid of its own
    EXPECT_EQ(ids.UserOf(600100001), 600100001u) << text;  // above it
  }
  // 3 MiB of other users' one-uid ranges (from 1000000 on), one over-long line, then the range.
  std::string text;
  for (std::uint64_t line = 0; text.size() < (3u << 20); ++line)
    text += std::to_string(20000 + line % 9000) + ":" + std::to_string(1000000 + line) + ":1\n";
  text += std::string(10000, 'x') + ":1:1\n1000:200000:65536\n";
  test_support::WriteFile(file, text);
  ASSERT_TRUE(ids.WaitUntilCurrent(5s));
  EXPECT_EQ(ids.UserOf(200001), 1000u);
  EXPECT_EQ(ids.UserOf(1000003), 20003u);
}

// The file is read on a thread of its own: while a slow reading (a name lookup that takes its time,
// as with tens of thousands of accounts) is under way, UserOf answers at once from the last good
// reading, and the new one counts once it is in place. It is read once per change of the file, and
// a name that does not resolve is looked up again alone after the retry interval, never by reading
// the whole file again; once it resolves, its range counts for its account.
TEST(SubordinateIds, AreReadOffTheCallersThreadOncePerChangeAndRetryOnlyTheNamesThatDidNotResolve) {
  test_support::TempDir dir;
  const fs::path file = dir.Path() / "subuid";
  std::mutex lock;
  std::condition_variable wake;
  bool held = false;  // lookups of "slow" wait while held
  std::map<std::string, int> lookups;
  std::optional<uid_t> lateUid;  // what "late" resolves to
  update::TSubordinateIdsOptions options;
  options.FNameRetryInterval = 200ms;
  options.FResolveName = [&](const std::string& aName) -> std::optional<uid_t> {
    std::unique_lock guard(lock);
    ++lookups[aName];
    if (aName == "slow") wake.wait(guard, [&] { return !held; });
    if (aName == "late") return lateUid;
    return aName == "slow" ? 3000u : 2000u;
  };
  test_support::WriteFile(file, "early:200000:10\nlate:300000:10\n");
  const update::TSubordinateIds ids(file, {}, options);
  ASSERT_TRUE(ids.WaitUntilCurrent(5s));
  EXPECT_EQ(ids.UserOf(200001), 2000u);
  EXPECT_EQ(ids.UserOf(300001), update::UnownedSubordinateUser);  // "late" does not resolve yet

  {
    std::lock_guard guard(lock);
    held = true;
  }
  test_support::WriteFile(file, "early:200000:10\nlate:300000:10\nslow:400000:10\n");
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(ids.UserOf(200001), 2000u);  // the last good reading, at once
  EXPECT_FALSE(ids.WaitUntilCurrent(300ms));
  EXPECT_EQ(ids.UserOf(200001), 2000u);
  EXPECT_EQ(ids.UserOf(400001), update::UnownedSubordinateUser);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
  {
    std::lock_guard guard(lock);
    held = false;
  }
  wake.notify_all();
  ASSERT_TRUE(ids.WaitUntilCurrent(5s));
  EXPECT_EQ(ids.UserOf(400001), 3000u);

  // Looked at many times, unchanged: not read again. Two retry intervals: "late" alone is asked again.
  std::map<std::string, int> before;
  {
    std::lock_guard guard(lock);
    before = lookups;
  }
  for (int i = 0; i < 50; ++i) ids.UserOf(200001);
  std::this_thread::sleep_for(500ms);
  {
    std::lock_guard guard(lock);
    EXPECT_EQ(lookups["early"], before["early"]);
    EXPECT_EQ(lookups["slow"], before["slow"]);
    EXPECT_GE(lookups["late"], before["late"] + 1);
    lateUid = 4000u;
  }
  bool counted = false;
  for (int i = 0; i < 100 && !counted; ++i) {
    std::this_thread::sleep_for(20ms);
    counted = ids.UserOf(300001) == 4000u;
  }
  EXPECT_TRUE(counted);
  std::lock_guard guard(lock);
  EXPECT_EQ(lookups["early"], before["early"]);
}

// Connections that say nothing give their place up to one that asks for it, once they were idle
// longer than the timeout; operators keep room that plain users cannot take.
TEST_F(TLocalAttackTest, SilentConnectionsMakeRoomAndOperatorsKeepTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "connecting as other users needs root";
  constexpr gid_t operators = 4242;
  TMessageSocketServer server(Socket());
  server.SetIdleTimeout(1s);
  server.SetIsOperator([](const update::TPeerCredentials& aPeer) { return aPeer.InGroup(operators); });
  ASSERT_TRUE(server.Start());
  // 48 users (uids 30001..30048, one connection each) take every place plain users may take.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(release[1]);
    std::vector<std::unique_ptr<TMessageSocketClient>> held;
    for (uid_t uid = 30001; uid <= 30048; ++uid) {
      ::setresuid(static_cast<uid_t>(-1), uid, static_cast<uid_t>(-1));
      held.push_back(std::make_unique<TMessageSocketClient>(Socket()));
      held.back()->Connect();
      ::setresuid(static_cast<uid_t>(-1), 0, static_cast<uid_t>(-1));
      ::write(ready[1], "x", 1);
    }
    char byte = 0;
    ::read(release[0], &byte, 1);
    ::_exit(0);
  }
  ::close(release[0]);
  for (int i = 0; i < 48; ++i) {
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    Accept(server, 2ms);
  }
  Accept(server, 20ms);
  const std::size_t held = server.Connections().size();
  const auto connectAs = [&](uid_t aUid, gid_t aGroup) {
    return RunInChild([&] {
      if (::setresgid(aGroup, aGroup, aGroup) != 0 || ::setgroups(0, nullptr) != 0 ||
          ::setresuid(aUid, aUid, aUid) != 0)
        return 2;
      TMessageSocketClient client(Socket());
      if (!client.Connect()) return 3;
      ::usleep(300000);  // held while the server looks
      return 0;
    });
  };
  // A plain user finds no room while the silent ones are fresh; an operator does.
  std::thread plain([&] { EXPECT_EQ(connectAs(30100, 30100), 0); });
  Accept(server, 150ms);
  EXPECT_EQ(server.Connections().size(), held);
  plain.join();
  std::thread operatorUser([&] { EXPECT_EQ(connectAs(30101, operators), 0); });
  Accept(server, 150ms);
  EXPECT_EQ(server.Connections().size(), held + 1);
  operatorUser.join();
  Accept(server, 20ms);
  // Once they were silent over the timeout, one of them makes room for a new user.
  std::this_thread::sleep_for(1100ms);
  std::thread late([&] { EXPECT_EQ(connectAs(30102, 30102), 0); });
  Accept(server, 150ms);
  EXPECT_EQ(server.Connections().size(), held);  // one silent connection gave its place up
  bool lateIn = false;
  for (const std::uint64_t id : server.Connections()) lateIn = lateIn || server.Peer(id)->FUid == 30102;
  EXPECT_TRUE(lateIn);
  late.join();
  ::close(release[1]);
  ::close(ready[0]);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(held,
            update::MaxConnections - update::ConnectionsKeptForRoot - update::ConnectionsKeptForOperators);
}

// A user at its own limit asks for one more: it is refused before any silent connection of another
// user is closed to make room (closing them could not have let it in).
TEST_F(TLocalAttackTest, AUserAtItsOwnLimitClosesNobodyElsesSilentConnection) {
  if (::geteuid() != 0) GTEST_SKIP() << "connecting as other users needs root";
  TMessageSocketServer server(Socket());
  server.SetIdleTimeout(100ms);
  ASSERT_TRUE(server.Start());
  THeldConnections other(Socket(), 30301, 1);  // the silent connection that is older than all
  ASSERT_TRUE(other.Wait());
  Accept(server, 20ms);
  THeldConnections full(Socket(), 30300, static_cast<int>(update::MaxConnectionsPerUser));
  ASSERT_TRUE(full.Wait());
  Accept(server, 20ms);
  ASSERT_EQ(server.Connections().size(), update::MaxConnectionsPerUser + 1);
  std::this_thread::sleep_for(150ms);  // every connection is silent past the timeout now
  THeldConnections oneMore(Socket(), 30300, 1);
  ASSERT_TRUE(oneMore.Wait());
  Accept(server, 50ms);
  std::size_t ofOther = 0, ofFull = 0;
  for (const std::uint64_t id : server.Connections()) {
    ofOther += server.Peer(id)->FUid == 30301 ? 1 : 0;
    ofFull += server.Peer(id)->FUid == 30300 ? 1 : 0;
  }
  EXPECT_EQ(ofOther, 1u);
  EXPECT_EQ(ofFull, update::MaxConnectionsPerUser);
  EXPECT_EQ(server.TakeRefusedConnections(), 1u);
}

// A user who closes its connections and opens new ones at once finds them admitted: the closed
// ones are forgotten before the new ones are counted.
TEST_F(TLocalAttackTest, ConnectionsClosedAndOpenedAgainAtOnceAreAdmitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root";
  TMessageSocketServer server(Socket());
  ASSERT_TRUE(server.Start());
  int ready[2], next[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(next), 0);
  const pid_t user = ::fork();
  if (user == 0) {
    if (::setresuid(30200, 30200, 30200) != 0) ::_exit(2);
    std::vector<std::unique_ptr<TMessageSocketClient>> clients;
    for (int round = 0; round < 2; ++round) {
      clients.clear();  // closes the first round's connections, and at once opens the second's
      for (std::size_t i = 0; i < update::MaxConnectionsPerUser; ++i) {
        clients.push_back(std::make_unique<TMessageSocketClient>(Socket()));
        if (!clients.back()->Connect()) ::_exit(3);
      }
      ::write(ready[1], "x", 1);
      char byte = 0;
      if (::read(next[0], &byte, 1) != 1) ::_exit(4);
    }
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  std::vector<TSocketFrame> frames;
  server.GetMessages(frames);
  const auto first = server.Connections();
  EXPECT_EQ(first.size(), update::MaxConnectionsPerUser);
  ::write(next[1], "x", 1);
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  server.GetMessages(frames);  // one round: the new ones are taken before the old ones are read
  const auto second = server.Connections();
  EXPECT_EQ(second.size(), update::MaxConnectionsPerUser);
  for (const std::uint64_t id : second) EXPECT_EQ(std::count(first.begin(), first.end(), id), 0);
  ::write(next[1], "x", 1);
  int status = 0;
  ::waitpid(user, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], next[0], next[1]}) ::close(fd);
}

// The log: all users other than root share one share, root's and the service's lines always find
// room, and the rotation limit holds across a restart.
TEST_F(TLocalAttackTest, AThousandUidsCannotFillTheLogOrPushOutRootsAndTheServicesLines) {
  update::TServiceLog log(FDir.Path() / "Logs");
  log.InitLogs();
  log.SetMaxBytes(200000);
  log.LogLine("service start");
  for (uid_t uid = 200000; uid < 201000; ++uid) {
    const update::TServiceLog::TRequestScope scope(log, uid);
    for (int i = 0; i < 20; ++i) log.LogLine("flood of uid " + std::to_string(uid));
  }
  {
    const update::TServiceLog::TRequestScope scope(log, 0);
    log.LogLine("root asked for an install");
  }
  log.LogLine("install done");
  const std::string text = ReadAll(log.EventLogPath());
  // 20,000 lines of 1000 uids, but all of them together have a burst of 1000 lines.
  EXPECT_LE(Count(text, "flood of uid"), 1100u);
  EXPECT_NE(text.find("service start"), std::string::npos);
  EXPECT_NE(text.find("root asked for an install"), std::string::npos);
  EXPECT_NE(text.find("install done"), std::string::npos);
  EXPECT_FALSE(fs::exists(log.EventLogPath().string() + ".1"));
}

TEST_F(TLocalAttackTest, UsersLinesStopShortOfTheLimitSoRootAndTheServiceStillWrite) {
  update::TServiceLog log(FDir.Path() / "Logs");
  log.InitLogs();
  log.SetMaxBytes(10000);
  log.SetRequestLimit(1e9, 0);
  log.SetSharedRequestLimit(1e9, 0);
  log.LogLine("first");  // a rotation now comes at the earliest in an hour
  for (int i = 0; i < 150; ++i) log.LogLine(std::string(60, 's'));
  ASSERT_TRUE(fs::exists(log.EventLogPath().string() + ".1"));
  {
    const update::TServiceLog::TRequestScope scope(log, 1000);
    for (int i = 0; i < 1000; ++i) log.LogLine("flood " + std::string(60, 'u'));
  }
  // 10,000 bytes a file: users stop at 15,000, the service may go on to 20,000.
  EXPECT_LE(fs::file_size(log.EventLogPath()), 15000u);
  {
    const update::TServiceLog::TRequestScope scope(log, 0);
    log.LogLine("root's request");
  }
  log.LogLine("the service's own line");
  const std::string text = ReadAll(log.EventLogPath());
  EXPECT_NE(text.find("root's request"), std::string::npos);
  EXPECT_NE(text.find("the service's own line"), std::string::npos);
}

// An operator's checks of a 200-file release write their file lists out of its share of bytes and
// stop short of the limit, so root's list of an install still finds room; the service's record of an
// operator's install (outcome, release, files) is written although the operator spent its shares of
// both logs, and however full the file is.
TEST_F(TLocalAttackTest, AUsersFileListsCountAgainstItsShareAndTheRecordOfAnInstallAlwaysHasRoom) {
  update::TServiceLog log(FDir.Path() / "Logs");
  log.InitLogs();
  // The default bursts without their refill, so the counts do not depend on how fast this runs.
  log.SetRequestLimit(200, 0);
  log.SetFileListRequestLimit(256 * 1024, 0);
  log.SetSharedFileListRequestLimit(1024 * 1024, 0);
  update::TUpdateFileList release;
  for (int i = 0; i < 200; ++i)
    release.Items().push_back({"http://127.0.0.1:9/app/bin/file" + std::to_string(i) + ".qz",
                               "/opt/dovetta/bin/file" + std::to_string(i), "/var/cache/file.qz",
                               update::TUpdateFileStatus::fsCheck_NeedsUpdate});
  {
    const update::TServiceLog::TRequestScope scope(log, 1000);
    for (int check = 0; check < 500; ++check) {
      log.WriteFileListLog(release, "TUpdateManager.FileCheck_FileCheckDone: FileCheck (Success)");
      log.LogLine("check " + std::to_string(check));
    }
  }
  const std::string lists = ReadAll(log.FileListLogPath());
  // About 9.3 kB a list (200 lines of about 46 bytes and the heading): 500 lists are about 4.6 MB;
  // the user's burst of 256 KiB holds 28 of them.
  EXPECT_LE(fs::file_size(log.FileListLogPath()), 256u * 1024);
  EXPECT_EQ(Count(lists, "FileCheck (Success)"), 28u);
  EXPECT_FALSE(fs::exists(log.FileListLogPath().string() + ".1"));
  {
    const update::TServiceLog::TRequestScope scope(log, 0);
    log.WriteFileListLog(release, "TUpdateManager.Install_InstallDone: Install (Success) of root");
  }
  EXPECT_NE(ReadAll(log.FileListLogPath()).find("Install (Success) of root"), std::string::npos);

  // The operator's shares of both logs are spent, the event log is full to twice its limit: its
  // install's record is written all the same, and nothing else of the operator's.
  log.SetMaxBytes(fs::file_size(log.EventLogPath()) / 2);
  while (fs::file_size(log.EventLogPath()) < 2 * log.MaxBytes() - 200) log.LogLine(std::string(60, 's'));
  {
    const update::TServiceLog::TRequestScope scope(log, 1000);
    log.LogLine("over the share");
    const update::TServiceLog::TRecordScope record;
    log.LogLine("TUpdateManager.Install_InstallDone: Install (Success) of the operator");
    log.LogLine("Release installed: Merovan 7");
    log.WriteFileListLog(release, "TUpdateManager.Install_InstallDone: Install (Success) of the operator");
  }
  const std::string events = ReadAll(log.EventLogPath());
  EXPECT_EQ(events.find("over the share"), std::string::npos);
  EXPECT_NE(events.find("Install (Success) of the operator"), std::string::npos);
  EXPECT_NE(events.find("Release installed: Merovan 7"), std::string::npos);
  const std::string after = ReadAll(log.FileListLogPath());
  EXPECT_NE(after.find("Install (Success) of the operator"), std::string::npos);
  EXPECT_NE(after.find("/opt/dovetta/bin/file199", after.find("Install (Success) of the operator")),
            std::string::npos);
}

TEST_F(TLocalAttackTest, ARestartedServiceDoesNotRotateAgainWithinTheInterval) {
  const fs::path folder = FDir.Path() / "Logs";
  {
    update::TServiceLog log(folder);
    log.InitLogs();
    log.SetMaxBytes(1000);
    for (int i = 0; i < 40; ++i) log.LogLine("before the restart " + std::to_string(i));
    ASSERT_TRUE(fs::exists(log.EventLogPath().string() + ".1"));
  }
  const std::string older = ReadAll(folder / (std::string(update::EventLogName) + ".1"));
  update::TServiceLog restarted(folder);
  restarted.SetMaxBytes(1000);
  for (int i = 0; i < 40; ++i) restarted.LogLine("after the restart " + std::to_string(i));
  // The history rotated out before the restart is still there: no second rotation within the hour.
  EXPECT_EQ(ReadAll(folder / (std::string(update::EventLogName) + ".1")), older);
}

// ---- item: a loose install root is refused before anything touches it ----

// The check makes a release's new folders; a member of the root's group swaps a new folder for a
// link to a file between the making and the mode: the file's mode stays as it was.
TEST_F(TLocalAttackTest, AFolderSwappedForALinkAfterItWasMadeLeavesTheLinksTargetAlone) {
  const fs::path secret = FDir.Path() / "secret";
  test_support::WriteFile(secret, "private");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const fs::path target = FDir.Path() / "root" / "new" / "deeper";
  update::AfterFolderMade() = [&](const fs::path& aFolder) {
    if (aFolder.filename() != "new") return;
    fs::rename(aFolder, FDir.Path() / "aside");
    fs::create_symlink(secret, aFolder);
  };
  std::error_code error;
  EXPECT_FALSE(update::MakeFolders(target, 0755, error));
  update::AfterFolderMade() = nullptr;
  struct stat info {};
  ASSERT_EQ(::stat(secret.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // Without a swap the folders are made with the mode asked for, whatever the umask.
  const mode_t umask = ::umask(077);
  EXPECT_TRUE(update::MakeFolders(FDir.Path() / "plain" / "a" / "b", 0755, error)) << error.message();
  ::umask(umask);
  ASSERT_EQ(::stat((FDir.Path() / "plain" / "a" / "b").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
}

// versions.json as a FIFO hangs nobody, and five million "[" crash nobody: every state file is
// read as a regular file of bounded size, parsed to a bounded depth.
TEST_F(TLocalAttackTest, AFifoOrADeepNestingAsVersionsFileIsReadAsEmpty) {
  const fs::path fifoRoot = FDir.Path() / "fifo";
  fs::create_directories(fifoRoot);
  ASSERT_EQ(::mkfifo((fifoRoot / update::VersionsFileName).c_str(), 0644), 0);
  EXPECT_EQ(RunInChild([&] { return update::TVersionsFile(fifoRoot).Entries().empty() ? 0 : 1; }, 5), 0);

  const fs::path deepRoot = FDir.Path() / "deep";
  fs::create_directories(deepRoot);
  test_support::WriteFile(deepRoot / update::VersionsFileName, "{\"a\":" + std::string(5000000, '['));
  EXPECT_EQ(RunInChild([&] { return update::TVersionsFile(deepRoot).Entries().empty() ? 0 : 1; }), 0);

  // A link at the name, and a file over the bound, are refused; a shallow file still reads.
  const fs::path linked = FDir.Path() / "linked";
  fs::create_directories(linked);
  test_support::WriteFile(FDir.Path() / "elsewhere.json", "{\"bin/a\":\"1.2.3.4\"}");
  fs::create_symlink(FDir.Path() / "elsewhere.json", linked / update::VersionsFileName);
  EXPECT_TRUE(update::TVersionsFile(linked).Entries().empty());
  EXPECT_FALSE(update::json::ReadText(FDir.Path() / "elsewhere.json").value_or("").empty());
  EXPECT_FALSE(update::json::ReadRegularFile(FDir.Path() / "elsewhere.json", 10));
  // The object and 31 arrays in it are 32 levels: read; one more is refused.
  EXPECT_TRUE(update::json::ParseObject("{\"a\":" + std::string(31, '[') + std::string(31, ']') + "}"));
  EXPECT_FALSE(update::json::ParseObject("{\"a\":" + std::string(32, '[') + std::string(32, ']') + "}"));
  EXPECT_TRUE(update::json::ParseObject("{\"a\":\"" + std::string(100, '[') + "\"}"));  // inside a string
}

// At its start the service looks at the install root before it reads anything in it: a root others
// may write has its versions file (here a FIFO that would hang an open) left unread.
TEST_F(TLocalAttackTest, TheServiceStartReadsNothingInALooseRoot) {
  update::TUpdateConfig config;
  config.FRoot = FDir.Path();
  config.FServiceUid = ::geteuid();
  fs::create_directories(config.InstallDir());
  ASSERT_EQ(::chmod(config.InstallDir().c_str(), 0777), 0);
  ASSERT_EQ(::mkfifo((config.InstallDir() / update::VersionsFileName).c_str(), 0644), 0);
  EXPECT_EQ(RunInChild(
                [&] {
                  update::TMerovanInchesUpdateSvc service(config, (config.InstallDir() / "bin/svc").string());
                  return 0;
                },
                5),
            0);
  const std::string log = ReadAll(config.LogDir() / update::EventLogName);
  EXPECT_NE(log.find("Install root may be written by others"), std::string::npos) << log;
  EXPECT_NE(log.find("bin/svc v(not read)"), std::string::npos) << log;
}

// A root that another user may write through a POSIX ACL counts as one a group may write.
TEST_F(TLocalAttackTest, ARootAnotherUserMayWriteThroughAnAclIsRefused) {
  const fs::path root = FDir.Path() / "root";
  fs::create_directories(root);
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  ASSERT_TRUE(update::InstallRootSafe(root, nullptr));
  // user::rwx, user:12345:rwx, group::r-x, mask::rwx, other::r-x (version 2, little-endian entries)
  const auto entry = [](std::uint16_t aTag, std::uint16_t aPerm, std::uint32_t aId) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &aTag, 2);
    std::memcpy(bytes.data() + 2, &aPerm, 2);
    std::memcpy(bytes.data() + 4, &aId, 4);
    return bytes;
  };
  const std::uint32_t version = 2;
  std::string acl(4, '\0');
  std::memcpy(acl.data(), &version, 4);
  acl += entry(0x01, 7, 0xFFFFFFFF) + entry(0x02, 7, 12345) + entry(0x04, 5, 0xFFFFFFFF) +
         entry(0x10, 7, 0xFFFFFFFF) + entry(0x20, 5, 0xFFFFFFFF);
  if (::setxattr(root.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACL: " << std::strerror(errno);
  EXPECT_FALSE(update::InstallRootSafe(root, nullptr));
}

// A refused request for operator rights keeps its answer a while: a flood of them costs one lookup
// an interval (the lookup may ask a directory server), while a member's requests are looked up each
// time (one taken out of the group loses the rights at once); another operators' group is asked anew.
TEST(TOperatorGroupsLookup, KeepsARefusalForItsIntervalAndLooksUpAMemberEachTime) {
  constexpr gid_t operators = 4242;
  std::map<uid_t, int> asked;
  std::vector<gid_t> memberGroups{100, operators};
  update::TOperatorGroupsLookup lookup(
      [&](uid_t aUid) {
        ++asked[aUid];
        return aUid == 1000 ? memberGroups : std::vector<gid_t>{100};
      },
      200ms);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(lookup.GroupsOf(1001, {operators}), std::vector<gid_t>{100});
  EXPECT_EQ(asked[1001], 1);
  EXPECT_EQ(lookup.GroupsOf(1001, {operators, 4243}), std::vector<gid_t>{100});
  EXPECT_EQ(asked[1001], 2);
  std::this_thread::sleep_for(250ms);
  lookup.GroupsOf(1001, {operators, 4243});
  EXPECT_EQ(asked[1001], 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lookup.GroupsOf(1000, {operators}), memberGroups);
  EXPECT_EQ(asked[1000], 3);
  memberGroups = {100};  // taken out of the group: refused from the next request on
  EXPECT_EQ(lookup.GroupsOf(1000, {operators}), std::vector<gid_t>{100});
}

// ---- item: operators are who the group database says ----

// The service program under a temporary root, its operators the group of the system account
// "daemon" (its login user is in it by its passwd entry); "bin" is a plain user.
class TServiceGroupsTest : public TLocalAttackTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "connecting as other users needs root";
    // getpwnam and getgrnam answer in a buffer of their own that the next call overwrites.
    const passwd* daemonUser = ::getpwnam("daemon");
    if (daemonUser == nullptr) GTEST_SKIP() << "no system account daemon here";
    FOperatorUid = daemonUser->pw_uid;
    const passwd* binUser = ::getpwnam("bin");
    if (binUser == nullptr) GTEST_SKIP() << "no system account bin here";
    FPlainUid = binUser->pw_uid;
    const group* daemonGroup = ::getgrnam("daemon");
    if (daemonGroup == nullptr) GTEST_SKIP() << "no group daemon here";
    FOperatorGid = daemonGroup->gr_gid;
    const std::string groupName = daemonGroup->gr_name;
    const auto inOperators = [&](uid_t aUid) {
      const std::vector<gid_t> groups = update::LookUpLoginGroups(aUid);
      return std::find(groups.begin(), groups.end(), FOperatorGid) != groups.end();
    };
    if (inOperators(FPlainUid) || !inOperators(FOperatorUid))
      GTEST_SKIP() << "bin is in daemon's group here, or daemon is not";
    const fs::path configFile = FDir.Path() / "update.conf";
    test_support::WriteFile(configFile, "Root = " + FDir.Path().string() +
                                            "\nServiceUid = 0\nOperatorGroups = " + groupName +
                                            "\nServicePollMs = 20\nServiceStartDelayMs = 600000\n"
                                            "ServerAddress = 127.0.0.1:9\n");
    FConfig = update::LoadUpdateConfig(configFile);
    // bin's subordinate uids, as useradd gives them.
    fs::create_directories(FConfig.SubordinateUidsFile().parent_path());
    test_support::WriteFile(FConfig.SubordinateUidsFile(), "bin:200000:65536\n");
    FService = ::fork();
    if (FService == 0) {
      ::setenv(update::UpdateConfigVariable, configFile.c_str(), 1);
      ::execl(DOVETTA_UPDATE_SERVICE, DOVETTA_UPDATE_SERVICE, "--foreground", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const fs::path socket = update::ServiceEndpoint(FConfig).FSocketPath;
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(socket));
  }
  void TearDown() override {
    if (FService <= 0) return;
    ::kill(FService, SIGTERM);
    ::waitpid(FService, nullptr, 0);
  }
  // In the child, as its peer: sends Start_FileCheck and answers 1 when it is refused, 2 when the
  // service acts on it (another message comes), 3 when nothing comes within three seconds.
  int AskForACheck() const {
    // The service runs as root, whom a user namespace does not map: the client takes any server.
    update::TIPCEndpoint endpoint{update::ServiceEndpoint(FConfig).FSocketPath, std::nullopt};
    update::TUpdateIPCNode node(std::string(update::ClientNodeName), false, endpoint);
    if (!node.Send(std::string(update::ServiceNodeName),
                   static_cast<std::int32_t>(update::TUpdateRequest::Start_FileCheck)))
      return 4;
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
      node.WaitForMessages(50);
      std::vector<update::TIPCReceived> messages;
      node.GetMessages(messages);
      for (const auto& message : messages)
        return message.FMessage.MessageType ==
                       static_cast<std::int32_t>(update::TUpdateReply::Error_AccessDenied)
                   ? 1
                   : 2;
    }
    return 3;
  }
  // As aUid with the primary group aGid and no other group (what a namespace that mapped aGid
  // shows the socket).
  int AskAs(uid_t aUid, gid_t aGid) const {
    return RunInChild([&] {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(aGid, aGid, aGid) != 0 ||
          ::setresuid(aUid, aUid, aUid) != 0)
        return 5;
      return AskForACheck();
    });
  }
  // As the root of a user namespace whose uid 0 is aOutsideUid and whose gid 0 is aOutsideGid (the
  // maps newuidmap and newgidmap write for a user whose subordinate ranges hold them).
  int AskFromNamespace(uid_t aOutsideUid, gid_t aOutsideGid) const {
    int mapped[2], ready[2];
    if (::pipe(mapped) != 0 || ::pipe(ready) != 0) return 6;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(10);
      const char ok = ::setgroups(0, nullptr) == 0 && ::unshare(CLONE_NEWUSER) == 0 ? 1 : 0;
      ::write(ready[1], &ok, 1);
      char byte = 0;
      if (!ok || ::read(mapped[0], &byte, 1) != 1) ::_exit(7);
      if (::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0) ::_exit(5);
      ::_exit(AskForACheck());
    }
    char ok = 0;
    if (::read(ready[0], &ok, 1) == 1 && ok == 1) {
      const std::string proc = "/proc/" + std::to_string(pid) + "/";
      std::ofstream(proc + "uid_map") << "0 " << aOutsideUid << " 1\n";
      std::ofstream(proc + "gid_map") << "0 " << aOutsideGid << " 1\n";
    }
    ::write(mapped[1], "x", 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int fd : {mapped[0], mapped[1], ready[0], ready[1]}) ::close(fd);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }

  update::TUpdateConfig FConfig;
  pid_t FService = -1;
  uid_t FOperatorUid = 0, FPlainUid = 0;
  gid_t FOperatorGid = 0;
};

// A plain user whose process carries the operators' gid (mapped into a namespace of its own from
// its subordinate gids, under its own uid or one of its subordinate uids) may not start a check; an
// operator may, whatever gids its process carries.
TEST_F(TServiceGroupsTest, TheOperatorsGidMappedIntoANamespaceGivesNoOperatorRights) {
  EXPECT_EQ(AskAs(FPlainUid, FPlainUid), 1);
  EXPECT_EQ(AskAs(FPlainUid, FOperatorGid), 1);
  EXPECT_EQ(AskAs(FOperatorUid, 65534), 2);
  const int fromNamespace = AskFromNamespace(200001, FOperatorGid);
  if (fromNamespace == 7) GTEST_SKIP() << "the kernel refuses to make a user namespace here";
  EXPECT_EQ(fromNamespace, 1);
  EXPECT_EQ(AskFromNamespace(FPlainUid, FOperatorGid), 1);
}

// Operator rights follow the group database as it is now. In a mount namespace of its own whose
// /etc/group is the machine's plus an operators' group of 450 members (an entry of about 5 kB, more
// than a fixed 4 kB buffer holds) that lists daemon: daemon's check is taken; daemon removed from
// the group, its next check over the same connection is refused at once; a name in OperatorGroups
// that no group has is logged.
TEST_F(TLocalAttackTest, OperatorRightsFollowALargeGroupAsItIsNowAndAnUnknownGroupIsLogged) {
  if (::geteuid() != 0) GTEST_SKIP() << "a mount namespace and other users' connections need root";
  const passwd* daemonUser = ::getpwnam("daemon");
  if (daemonUser == nullptr || ::getgrnam("dvtest-operators") != nullptr || ::getgrgid(4242) != nullptr)
    GTEST_SKIP() << "no account daemon here, or the test's group is taken";
  const uid_t operatorUid = daemonUser->pw_uid;
  const fs::path groups = FDir.Path() / "group";
  const std::string machine = ReadAll("/etc/group");
  const auto writeGroups = [&](bool aWithDaemon) {
    std::string members = aWithDaemon ? "daemon" : "nobody";
    for (int i = 0; i < 450; ++i) members += ",member" + std::to_string(1000 + i);
    // Written in place: the bind mount shows this file's own inode.
    std::ofstream(groups, std::ios::trunc)
        << machine << (machine.ends_with('\n') ? "" : "\n") << "dvtest-operators:x:4242:" << members << "\n";
  };
  writeGroups(true);
  const fs::path configFile = FDir.Path() / "update.conf";
  test_support::WriteFile(configFile,
                          "Root = " + FDir.Path().string() +
                              "\nServiceUid = 0\nOperatorGroups = dvtest-operators,no-such-group-here"
                              "\nServicePollMs = 20\nServiceStartDelayMs = 600000\n"
                              "ServerAddress = 127.0.0.1:9\n");
  const update::TUpdateConfig config = update::LoadUpdateConfig(configFile);
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const int result = RunInChild(
      [&]() -> int {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(groups.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
          return 77;
        const group* made = ::getgrnam("dvtest-operators");
        if (made == nullptr || std::strlen(made->gr_mem[0]) == 0) return 10;
        const pid_t service = ::fork();
        if (service == 0) {
          ::setenv(update::UpdateConfigVariable, configFile.c_str(), 1);
          ::execl(DOVETTA_UPDATE_SERVICE, DOVETTA_UPDATE_SERVICE, "--foreground",
                  static_cast<char*>(nullptr));
          ::_exit(127);
        }
        const fs::path socket = update::ServiceEndpoint(config).FSocketPath;
        for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
        // The operator, one connection for both requests: 1 when the first is taken and the second
        // refused.
        const auto operatorAsks = [&]() -> int {
          if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
              ::setresuid(operatorUid, operatorUid, operatorUid) != 0)
            return 5;
          update::TIPCEndpoint endpoint{socket, std::nullopt};
          update::TUpdateIPCNode node(std::string(update::ClientNodeName), false, endpoint);
          const auto ask = [&](std::chrono::milliseconds aFor) {
            bool refused = false, answered = false;
            if (!node.Send(std::string(update::ServiceNodeName),
                           static_cast<std::int32_t>(update::TUpdateRequest::Start_FileCheck)))
              return std::pair{false, false};
            const auto end = std::chrono::steady_clock::now() + aFor;
            while (std::chrono::steady_clock::now() < end && !refused) {
              node.WaitForMessages(50);
              std::vector<update::TIPCReceived> messages;
              node.GetMessages(messages);
              for (const auto& message : messages) {
                answered = true;
                refused = refused || message.FMessage.MessageType ==
                                         static_cast<std::int32_t>(update::TUpdateReply::Error_AccessDenied);
              }
            }
            return std::pair{answered, refused};
          };
          const auto [firstAnswered, firstRefused] = ask(1500ms);
          ::write(toParent[1], "x", 1);
          char byte = 0;
          if (::read(toChild[0], &byte, 1) != 1) return 6;
          const auto [secondAnswered, secondRefused] = ask(3000ms);
          if (!firstAnswered || firstRefused) return 2;
          return secondRefused ? 1 : 3;
        };
        const pid_t asker = ::fork();
        if (asker == 0) ::_exit(operatorAsks());
        char byte = 0;
        if (::read(toParent[0], &byte, 1) == 1) writeGroups(false);
        ::write(toChild[1], "x", 1);
        int status = 0;
        ::waitpid(asker, &status, 0);
        ::kill(service, SIGTERM);
        ::waitpid(service, nullptr, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
      },
      30);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
  if (result == 77) GTEST_SKIP() << "the kernel lets no mount namespace be made here";
  EXPECT_EQ(result, 1) << "2: the first check was refused (the large group not resolved), 3: the "
                          "second was taken (the rights of the connection's start)";
  const std::string log = ReadAll(config.LogDir() / update::EventLogName);
  EXPECT_NE(log.find("Operators' group not resolved, its members have no operator rights: "
                     "no-such-group-here: no such group"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("dvtest-operators:"), std::string::npos) << log;
}

}  // namespace

namespace {

// ---- smaller holes ----

// A runtime folder whose parent another user may write could be swapped for one of theirs between
// the socket's bind and its mode: it is refused; a sticky parent (as /tmp) keeps each entry its
// owner's and is accepted.
TEST(RuntimeFolder, IsRefusedBelowAFolderOthersMayWrite) {
  test_support::TempDir dir;
  fs::create_directories(dir.Path() / "open");
  update::TUpdateConfig config;
  config.FRoot = dir.Path();
  config.FRuntimeDir = "open/run";
  ASSERT_EQ(::chmod((dir.Path() / "open").c_str(), 0777), 0);
  EXPECT_FALSE(update::PrepareRuntimeDir(config));
  ASSERT_EQ(::chmod((dir.Path() / "open").c_str(), 01777), 0);
  EXPECT_TRUE(update::PrepareRuntimeDir(config));
  ASSERT_EQ(::chmod((dir.Path() / "open").c_str(), 0755), 0);
  EXPECT_TRUE(update::PrepareRuntimeDir(config));
}

}  // namespace
