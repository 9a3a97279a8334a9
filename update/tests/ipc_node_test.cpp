/*
 * Runs nodes over a socket in a temporary folder and checks delivery, sender identity, access
 * rules, connection limits and the behaviour around a missing, restarted or wrong service.
 * Typically a service node is built, a client names it as default recipient and sends, and Receive
 * polls until the messages are in. The service answers with Reply on the request's connection or
 * with Send to a node name, which works only once it has taken in that node's connection. Where a
 * second process or user is needed, a forked child plays the client and reports through its exit
 * status.
 */
#include "update/ipc_node.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "test_support/temp_dir.h"

namespace {

using update::TIPCEndpoint;
using update::TIPCReceived;
using update::TUpdateIPCNode;
using update::TUpdateReply;
using update::TUpdateRequest;

constexpr auto Code = [](auto aCode) { return static_cast<std::int32_t>(aCode); };
const std::string ServiceName(update::ServiceNodeName);
const std::string ClientName(update::ClientNodeName);

// Collects messages until aCount arrived or five seconds passed.
std::vector<TIPCReceived> Receive(update::TIPCNode& aNode, std::size_t aCount) {
  // Relies on GetMessages appending to the list, since messages may come in over several rounds.
  // At the deadline the list is returned as it is, so callers check its size before they index it;
  // one round may also bring more than aCount.
  std::vector<TIPCReceived> list;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (list.size() < aCount && std::chrono::steady_clock::now() < deadline) {
    aNode.WaitForMessages(50);
    aNode.GetMessages(list);
  }
  return list;
}

// Runs aChild in a forked process; its exit status is aChild's answer (0 = all as expected).
pid_t Fork(const std::function<int()>& aChild) {
  const pid_t pid = ::fork();
  // _exit skips the exit handlers and leaves the parent's objects undestroyed in the child. A
  // normal return would unwind into the test with a second copy of its fixture, and removing the
  // temporary folder there would pull the socket from under the parent.
  if (pid == 0) ::_exit(aChild());
  return pid;
}

int Wait(pid_t aPid) {
  int status = 0;
  ::waitpid(aPid, &status, 0);
  // A child killed by a signal gives 100 plus the signal number, for example 111 for signal 11,
  // which stays clear of the small codes the children here return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Googletest builds a new fixture for every test, so each has its own folder and socket path.
// Nodes within one test meet because Endpoint() gives them the same path.
class TIPCNodeTest : public ::testing::Test {
 protected:
  // The user is read at the moment of the call. A child that has changed its user would get an
  // endpoint expecting the wrong service user, so such tests take a copy before the fork.
  TIPCEndpoint Endpoint() const { return {FDir.Path() / update::ServiceSocketName, ::getuid()}; }
  test_support::TempDir FDir;
};

TEST_F(TIPCNodeTest, ServiceAndClientExchangeMessagesWithTheSendersCredentials) {
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  TUpdateIPCNode client(ClientName, false, Endpoint());
  client.SetDefaultRecipient(ServiceName);
  ASSERT_TRUE(client.SendNone(Code(TUpdateRequest::Query_State)));
  ASSERT_TRUE(client.SendText(Code(TUpdateRequest::Set_IPAddress), "updates.example/x"));
  const auto requests = Receive(service, 2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].FMessage.ID, 1u);
  EXPECT_EQ(requests[1].FMessage.ID, 2u);
  EXPECT_EQ(requests[0].FMessage.Sender, ClientName);
  EXPECT_EQ(requests[0].FMessage.Recipient, ServiceName);
  EXPECT_EQ(update::PayloadText(requests[1].FMessage.Data), "updates.example/x");
  EXPECT_EQ(requests[0].FSender.FUid, ::getuid());
  // Both nodes live in this process, so the sender's pid is the test's own; the tests with a
  // forked child show that it follows the sending process.
  EXPECT_EQ(requests[0].FSender.FPid, ::getpid());

  // An answer to the request's connection, and an event to every node of the client's name.
  ASSERT_TRUE(service.Reply(requests[0], Code(TUpdateReply::Reply_State), update::TextPayload("{}")));
  ASSERT_TRUE(service.Send(ClientName, Code(TUpdateReply::Signal_Status), update::BytePayload(2)));
  // No node of this name has connected, so the send fails. It must not use up an ID: Reply took 1,
  // the event before took 2, and the check below relies on that.
  EXPECT_FALSE(service.Send("Somebody\\Else", Code(TUpdateReply::Signal_Status)));
  const auto replies = Receive(client, 2);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].FMessage.MessageType, Code(TUpdateReply::Reply_State));
  EXPECT_EQ(update::PayloadByte(replies[1].FMessage.Data), 2);
  EXPECT_EQ(replies[1].FMessage.ID, 2u);  // the failed send used no ID
}

TEST_F(TIPCNodeTest, TwoProcessesExchangeMessagesInOrder) {
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  constexpr int count = 200;
  const pid_t child = Fork([&] {
    TUpdateIPCNode client(ClientName, false, Endpoint());
    client.SetDefaultRecipient(ServiceName);
    // The child sends all 200 requests before it reads an answer, and the parent collects them all
    // before it replies. So up to 200 messages wait in each direction, and neither side may drop
    // or reorder them.
    for (int i = 0; i < count; ++i)
      if (!client.SendInteger(Code(TUpdateRequest::Query_Status), i)) return 1;
    const auto replies = Receive(client, count);
    if (replies.size() != count) return 2;
    for (int i = 0; i < count; ++i)
      if (update::PayloadInt32(replies[i].FMessage.Data) != i * 10) return 3;
    return 0;
  });
  const auto requests = Receive(service, count);
  ASSERT_EQ(requests.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(update::PayloadInt32(requests[i].FMessage.Data), i);
    EXPECT_EQ(requests[i].FMessage.ID, static_cast<std::uint32_t>(i + 1));
    EXPECT_EQ(requests[i].FSender.FPid, child);
    // The answer carries ten times the request's number, so the child notices a swapped, lost or
    // repeated one: request 7 must get 70 at index 7. A failed Reply shows up in the child's exit
    // status.
    service.Reply(requests[i], Code(TUpdateReply::Signal_FilesDone), update::Int32Payload(i * 10));
  }
  EXPECT_EQ(Wait(child), 0);
}

TEST_F(TIPCNodeTest, ANobodySenderIsAnsweredForQueriesAndRefusedForTheRest) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing to the user nobody needs root";
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);  // nobody must reach the socket
  constexpr uid_t nobody = 65534;
  const TIPCEndpoint endpoint = Endpoint();  // the service's user, before the child changes its own
  TUpdateIPCNode service(ServiceName, true, endpoint);
  const TUpdateRequest asked[] = {TUpdateRequest::Query_State, TUpdateRequest::Start_Install,
                                  TUpdateRequest::Set_Settings, TUpdateRequest::Cancel_All};
  const pid_t child = Fork([&] {
    // The order matters: changing the groups needs root's rights, which setuid gives up for good.
    // Without setgroups the child would keep root's supplementary groups and could pass a group
    // check as someone it isn't.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) return 10;
    TUpdateIPCNode client(ClientName, false, endpoint);
    client.SetDefaultRecipient(ServiceName);
    for (const TUpdateRequest request : asked)
      if (!client.SendNone(Code(request))) return 11;
    const auto replies = Receive(client, 4);
    if (replies.size() != 4 || replies[0].FMessage.MessageType != Code(TUpdateReply::Reply_State)) return 12;
    // A refusal carries the code of the refused request as its payload, which lets a client with
    // several open requests match the answer to the right one.
    for (int i = 1; i < 4; ++i)
      if (replies[i].FMessage.MessageType != Code(TUpdateReply::Error_AccessDenied) ||
          update::PayloadInt32(replies[i].FMessage.Data) != Code(asked[i]))
        return 13;
    return 0;
  });
  const auto requests = Receive(service, 4);
  ASSERT_EQ(requests.size(), 4u);
  std::vector<std::string> log;
  for (const TIPCReceived& request : requests) {
    EXPECT_EQ(request.FSender.FUid, nobody);
    // AdmitRequest answers a refused request itself, so this loop replies only to admitted ones.
    // The child therefore gets four answers: one from here and three refusals.
    if (service.AdmitRequest(request, {}, [&](const std::string& aLine) { log.push_back(aLine); }))
      service.Reply(request, Code(TUpdateReply::Reply_State), update::TextPayload("{}"));
  }
  EXPECT_EQ(Wait(child), 0);
  // One line for each of the three refusals; the admitted query leaves none. The first line
  // belongs to the second request, and only its start is compared because the child's pid changes
  // from run to run.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].rfind("\tRequest refused: Type 100100003 from uid 65534", 0), 0u) << log[0];
}

// While a request of one user is handled, what it sets off reaches that user's trays and root's, not
// the trays of other users.
TEST_F(TIPCNodeTest, ABroadcastForOneUserReachesOnlyItsConnectionsAndRoots) {
  if (::geteuid() != 0) GTEST_SKIP() << "a connection of the user nobody needs root";
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);  // nobody must reach the socket
  constexpr uid_t nobody = 65534;
  const TIPCEndpoint endpoint = Endpoint();
  TUpdateIPCNode service(ServiceName, true, endpoint);
  const auto forRoot = Code(TUpdateReply::Complete_FileCheck);
  const auto forNobody = Code(TUpdateReply::Complete_Download);
  const pid_t child = Fork([&] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) return 10;
    TUpdateIPCNode tray(ClientName, false, endpoint);
    tray.SetDefaultRecipient(ServiceName);
    if (!tray.SendNone(Code(TUpdateRequest::Query_Status))) return 11;
    // The missing message can be shown only by waiting for it: asking for one would return before
    // a wrongly delivered second had time to arrive.
    const auto received = Receive(tray, 2);  // waits the whole five seconds for a second one
    if (received.size() != 1) return 12;
    return received[0].FMessage.MessageType == forNobody ? 0 : 13;
  });
  TUpdateIPCNode rootTray(ClientName, false, endpoint);
  rootTray.SetDefaultRecipient(ServiceName);
  ASSERT_TRUE(rootTray.SendNone(Code(TUpdateRequest::Query_Status)));
  ASSERT_EQ(Receive(service, 2).size(), 2u);  // both trays are known by name now

  // The audience stays in force for later sends until it is changed, so it has to be set before
  // each Send that it should limit.
  service.SetBroadcastAudience(0);  // a request of root
  EXPECT_TRUE(service.Send(ClientName, forRoot));
  service.SetBroadcastAudience(nobody);  // a request of nobody: nobody and root
  EXPECT_TRUE(service.Send(ClientName, forNobody));
  service.SetBroadcastAudience(std::nullopt);
  // Root's tray gets both events in the order sent, while the child passes only if the single
  // message it saw is the one for nobody.
  const auto atRoot = Receive(rootTray, 2);
  ASSERT_EQ(atRoot.size(), 2u);
  EXPECT_EQ(atRoot[0].FMessage.MessageType, forRoot);
  EXPECT_EQ(atRoot[1].FMessage.MessageType, forNobody);
  EXPECT_EQ(Wait(child), 0);
}

// After a restart of the service the tray's node connects again on its next look for messages and
// sends nothing until its user does something; the service's events must reach it all the same.
TEST_F(TIPCNodeTest, ATrayThatConnectedAgainAfterARestartGetsTheEventsBeforeItSendsAnything) {
  auto service = std::make_unique<TUpdateIPCNode>(ServiceName, true, Endpoint());
  TUpdateIPCNode tray(ClientName, false, Endpoint());
  tray.SetDefaultRecipient(ServiceName);
  ASSERT_TRUE(tray.SendNone(Code(TUpdateRequest::Query_Status)));
  ASSERT_EQ(Receive(*service, 1).size(), 1u);
  // The old node must be gone before the new one is built. Assigning the result of make_unique
  // directly would construct the second service while the first still holds the socket, and its
  // bind would fail.
  service.reset();
  std::vector<TIPCReceived> none;
  // Noticing the closed connection and connecting again take two separate calls, and the new
  // service has to be listening before the second one.
  tray.GetMessages(none);  // sees the connection closed
  service = std::make_unique<TUpdateIPCNode>(ServiceName, true, Endpoint());
  tray.GetMessages(none);  // connects again
  std::vector<TIPCReceived> accepted;
  // The service takes in the new connection here. No message reaches the caller, yet the Send by
  // name below must already find the tray.
  service->WaitForMessages(200);
  service->GetMessages(accepted);
  EXPECT_TRUE(accepted.empty());
  EXPECT_TRUE(service->Send(ClientName, Code(TUpdateReply::UpdateInstallable)));
  const auto atTray = Receive(tray, 1);
  ASSERT_EQ(atTray.size(), 1u);
  EXPECT_EQ(atTray[0].FMessage.MessageType, Code(TUpdateReply::UpdateInstallable));
}

// A flood of refused requests leaves a bounded number of lines, so it neither pushes the log's history
// out nor keeps the service's loop writing.
TEST_F(TIPCNodeTest, RefusalsAreLoggedAtABoundedRate) {
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  // Filled in by hand, without a connection behind it. The pid is left at its default, hence the
  // "pid 0" in the expected line.
  TIPCReceived request;
  request.FMessage.MessageType = Code(TUpdateRequest::Set_Settings);
  request.FSender.FUid = 65534;
  std::vector<std::string> log;
  for (int i = 0; i < 300; ++i)
    EXPECT_FALSE(service.AdmitRequest(request, {}, [&](const std::string& aLine) { log.push_back(aLine); }));
  // The notice that further refusals are only counted is part of the last permitted line, not an
  // extra line after it, so the limit holds exactly.
  ASSERT_EQ(log.size(), static_cast<std::size_t>(TUpdateIPCNode::RefusalLinesPerMinute));
  EXPECT_EQ(log.back(), "\tRequest refused: Type " + std::to_string(Code(TUpdateRequest::Set_Settings)) +
                            " from uid 65534 (pid 0); further refusals this minute are only counted");
}

// The uids of one user's subordinate range share that user's refusal lines: 60 uids of user 1000
// leave the lines of one user, not of 60.
TEST_F(TIPCNodeTest, RefusalsOfOneUsersManyUidsShareOneCount) {
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  TIPCReceived request;
  request.FMessage.MessageType = Code(TUpdateRequest::Set_Settings);
  std::vector<std::string> log;
  // Each uid is refused just once, so a count kept by FUid would never reach its limit and would
  // leave 60 lines. The count has to go by FUser, which is 1000 throughout.
  for (uid_t uid = 200001; uid <= 200060; ++uid) {
    request.FSender.FUid = uid;
    request.FSender.FUser = 1000;
    EXPECT_FALSE(service.AdmitRequest(request, {}, [&](const std::string& aLine) { log.push_back(aLine); }));
  }
  EXPECT_EQ(log.size(), static_cast<std::size_t>(TUpdateIPCNode::RefusalLinesPerMinute));
}

// However many connections one user opens, it holds no more than its share; root always finds room.
TEST_F(TIPCNodeTest, OneUserHoldsNoMoreThanItsShareOfTheConnections) {
  update::TMessageSocketServer server(Endpoint().FSocketPath);
  ASSERT_TRUE(server.Start());
  // Holds every client until the end of the test: destroying one would close its connection and
  // free a place in the user's share.
  std::vector<std::unique_ptr<update::TMessageSocketClient>> clients;
  std::vector<update::TSocketFrame> frames;
  for (int i = 0; i < 40; ++i) {  // the server takes each one before the next comes
    clients.push_back(std::make_unique<update::TMessageSocketClient>(Endpoint().FSocketPath));
    // Connecting succeeds even beyond the share, since the system completes it before the server
    // has looked at the user. The limit shows only in the server's own list of connections.
    ASSERT_TRUE(clients.back()->Connect());
    server.WaitForMessages(100);
    server.GetMessages(frames);
  }
  EXPECT_EQ(server.Connections().size(), ::geteuid() == 0 ? 40u : update::MaxConnectionsPerUser);
}

TEST(AdmitConnection, LeavesRoomForRootAndOperatorsWhateverOtherUsersOpen) {
  using update::AdmitConnection;
  struct TCase {
    uid_t User;
    bool Operator;
    std::size_t Total, OfRoot, OfOperators, OfUser;
    bool Admitted;
  };
  // The rows follow one sum: the total plus the places still kept for others must stay below 64.
  // Up to 8 are kept for root and 8 for operators, less what they already hold. With 47 in total
  // and none of theirs, 47 + 8 + 8 = 63 admits an ordinary user; 48 gives 64 and doesn't. An
  // operator leaves only root's share free: 55 + 8 = 63 passes, 56 doesn't. Root may fill all 64.
  // Users other than root are also held to 8 connections of their own.
  const TCase cases[] = {
      {1000, false, 0, 0, 0, 0, true},   {1000, false, 7, 0, 0, 7, true},   // its own share
      {1000, false, 8, 0, 0, 8, false},  {1000, true, 8, 0, 8, 8, false},   // operators too
      {1001, false, 8, 0, 0, 0, true},   {1001, false, 47, 0, 0, 0, true},  // 8 + 8 kept
      {1001, false, 48, 0, 0, 0, false}, {1001, true, 48, 0, 0, 0, true},   // for root and operators
      {1001, true, 55, 0, 7, 0, true},   {1001, true, 56, 0, 8, 0, false},  // 8 kept for root
      {1001, false, 56, 0, 8, 0, false}, {1001, false, 55, 0, 8, 0, true},  // operators hold theirs
      {1001, false, 55, 8, 0, 0, true},  {1001, false, 56, 8, 0, 0, false}, {1001, true, 60, 8, 4, 0, true},
      {1001, false, 60, 4, 8, 0, false}, {0, false, 56, 0, 0, 0, true},     {0, false, 63, 0, 0, 0, true},
      {0, false, 64, 8, 0, 0, false},    {1001, true, 64, 8, 0, 0, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(AdmitConnection(c.User, c.Operator, {c.Total, c.OfRoot, c.OfOperators, c.OfUser}), c.Admitted)
        << c.User << " " << c.Operator << " " << c.Total << " " << c.OfRoot << " " << c.OfOperators << " "
        << c.OfUser;
}

TEST_F(TIPCNodeTest, TheServiceSocketLivesInAPrivateRuntimeFolder) {
  update::TUpdateConfig config;
  config.FRoot = FDir.Path();
  config.FRuntimeDir = "run";  // one level, as the system's /run/dovetta-update is
  config.FServiceUid = ::getuid();
  ASSERT_TRUE(update::PrepareRuntimeDir(config));
  const TIPCEndpoint endpoint = update::ServiceEndpoint(config);
  EXPECT_EQ(endpoint.FSocketPath, FDir.Path() / "run" / "update-service.sock");
  TUpdateIPCNode service(ServiceName, true, endpoint);
  EXPECT_TRUE(TUpdateIPCNode::CheckForServer(endpoint));
  ASSERT_EQ(::chmod((FDir.Path() / "run").c_str(), 0777), 0);  // anyone could swap the socket
  // A folder that others can write to is reported as a failure, not quietly given a tighter mode,
  // so a caller has to check the result before it starts serving.
  EXPECT_FALSE(update::PrepareRuntimeDir(config));
}

TEST(IsRequestAllowed, LetsOperatorGroupsOperateButOnlyRootAdminister) {
  // The third value is the primary group and the inner braces hold the supplementary ones. Root
  // has none that matter and passes by its uid alone. The operator qualifies through group 50;
  // group 27, which both users share, gives no rights.
  const update::TPeerCredentials root{1, 0, 0, {}};
  const update::TPeerCredentials operatorUser{2, 1000, 1000, {27, 50}};
  const update::TPeerCredentials otherUser{3, 1001, 1001, {27}};
  const std::vector<gid_t> operators{50};
  struct TCase {
    TUpdateRequest FRequest;
    bool FRoot, FOperator, FOther;
  };
  const TCase cases[] = {
      {TUpdateRequest::Query_Progress, true, true, true},
      {TUpdateRequest::Start_Download, true, true, false},
      {TUpdateRequest::Cancel_StopDownload, true, true, false},
      {TUpdateRequest::Set_Job, true, false, false},
      {TUpdateRequest::Set_ProxySettings, true, false, false},
  };
  for (const TCase& c : cases) {
    // Adds the request code to any failure in this round, as the three checks look alike for every
    // row.
    SCOPED_TRACE(Code(c.FRequest));
    EXPECT_EQ(update::IsRequestAllowed(Code(c.FRequest), root, operators), c.FRoot);
    EXPECT_EQ(update::IsRequestAllowed(Code(c.FRequest), operatorUser, operators), c.FOperator);
    EXPECT_EQ(update::IsRequestAllowed(Code(c.FRequest), otherUser, operators), c.FOther);
  }
  // The primary group counts as well.
  EXPECT_TRUE(update::IsRequestAllowed(Code(TUpdateRequest::Start_Install), {4, 1002, 50, {}}, operators));
}

TEST_F(TIPCNodeTest, ASendToAnAbsentServiceFailsWithoutUsingAnIDOrTrippingTheLatch) {
  TUpdateIPCNode client(ClientName, false, Endpoint());
  client.SetDefaultRecipient(ServiceName);
  EXPECT_FALSE(client.SendNone(Code(TUpdateRequest::Query_State)));
  EXPECT_NE(client.LastError(), 0u);
  // An ID is used up only by a send that succeeds, so the first message the service ever sees from
  // this client has ID 1, despite the failed attempt.
  EXPECT_EQ(client.CurrentID(), 0u);
  EXPECT_FALSE(TUpdateIPCNode::CheckForServer(Endpoint()));
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  EXPECT_TRUE(TUpdateIPCNode::CheckForServer(Endpoint()));
  // SendNone tries again each time and connects on its own once the service is there; the failure
  // before leaves nothing to reset, unlike with the latched Send.
  EXPECT_TRUE(client.SendNone(Code(TUpdateRequest::Query_State)));
  const auto received = Receive(service, 1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].FMessage.ID, 1u);
}

TEST_F(TIPCNodeTest, TheLatchedDefaultSendStopsAfterAFailureUntilTheRecipientIsSetAgain) {
  TUpdateIPCNode client(ClientName, false, Endpoint());
  client.SetDefaultRecipient(ServiceName);
  int errors = 0;
  client.OnSendError = [&](TUpdateIPCNode&) { ++errors; };
  EXPECT_FALSE(client.Send(Code(TUpdateRequest::Query_State)));
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  // The service is up by now, so a fresh attempt would get through; this fails only because the
  // earlier failure is remembered.
  EXPECT_FALSE(client.Send(Code(TUpdateRequest::Query_State)));  // latched
  // The latched refusal calls OnSendError too, so a handler runs for every such Send, not just for
  // the one that first failed.
  EXPECT_EQ(errors, 2);
  client.SetDefaultRecipient(ServiceName);
  EXPECT_TRUE(client.Send(Code(TUpdateRequest::Query_State)));
  // This switch also stops SendNone, which the latch doesn't touch, even with the service running.
  client.SetSendMessages(false);
  EXPECT_FALSE(client.SendNone(Code(TUpdateRequest::Query_State)));
}

TEST_F(TIPCNodeTest, ASecondServiceCannotTakeTheSocket) {
  TUpdateIPCNode first(ServiceName, true, Endpoint());
  TUpdateIPCNode second(ServiceName, true, Endpoint());
  // The constructor doesn't throw when the socket is taken. The node exists but serves nothing,
  // and the error text and the false from GetMessages are how an owner finds out.
  EXPECT_NE(second.LastErrorMessage().find("TMessageSocketServer.StartServer(): bind"), std::string::npos)
      << second.LastErrorMessage();
  std::vector<TIPCReceived> list;
  EXPECT_FALSE(second.GetMessages(list));
  EXPECT_TRUE(TUpdateIPCNode::CheckForServer(Endpoint()));  // the first still serves
}

TEST_F(TIPCNodeTest, AClientRefusesASocketServedByAnotherUser) {
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  TIPCEndpoint wrong = Endpoint();
  // Any uid other than the one really serving will do. The client compares the socket's user with
  // the expected one and gives up with EPERM, so a request never goes to a stranger's socket.
  wrong.FServiceUid = ::getuid() + 1;
  TUpdateIPCNode client(ClientName, false, wrong);
  client.SetDefaultRecipient(ServiceName);
  EXPECT_FALSE(client.SendNone(Code(TUpdateRequest::Query_State)));
  EXPECT_EQ(client.LastError(), static_cast<std::uint32_t>(EPERM));
  EXPECT_FALSE(TUpdateIPCNode::CheckForServer(wrong));
}

TEST_F(TIPCNodeTest, AMalformedFrameIsDroppedAndTheFramesAroundItArrive) {
  TUpdateIPCNode service(ServiceName, true, Endpoint());
  // A bare socket client is used because a node builds its own frames and could not send a damaged
  // one.
  update::TMessageSocketClient raw(Endpoint().FSocketPath);
  ASSERT_TRUE(raw.Connect());
  update::TIPCMessage message{1, ClientName, ServiceName, Code(TUpdateRequest::Query_Job), {}};
  ASSERT_TRUE(raw.Send(message.ToBuffer()));
  std::string damaged = message.ToBuffer();
  // With empty data the frame ends in its four length bytes, so this is the lowest of them and the
  // length becomes 9.
  damaged[damaged.size() - 4] = 9;  // DataLen 9 with no data behind it
  ASSERT_TRUE(raw.Send(damaged));
  // The damaged copy still carries ID 1. Had it been let through, the second message received
  // would show 1 instead of 3.
  message.ID = 3;
  ASSERT_TRUE(raw.Send(message.ToBuffer()));
  const auto received = Receive(service, 2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].FMessage.ID, 1u);
  EXPECT_EQ(received[1].FMessage.ID, 3u);
}

}  // namespace
