// update-ctl: sends one request to the update service over its local socket and prints every
// message that comes back until the request's answer (or an error) arrives, or the time runs out.
//   update-ctl [--config FILE] [--timeout SECONDS] REQUEST [DATA]
// REQUEST is a request name (Start_FileCheck, Query_State, …), one of the short names check,
// download, install, cancel, status, state, progress, job, or a number. DATA is the text of
// Set_ProgramsParameter and Set_IPAddress, 0 or 1 for Set_DownloadForeground, or the JSON text of
// Set_Settings and Set_Job. Set_ProxySettings takes its JSON text (which holds the proxy password)
// from standard input only: a command line is readable by every user in /proc, so DATA after it is
// refused.
// Only the answer to this request ends the wait: the reports of other clients' actions and the notice
// of an earlier replacement of the service (printed "... ServiceReplacement") do not. An installation
// that replaces the service's executable is answered by the new service (or, when that does not
// start, by the old one put back), so "install" waits through the service's restart and takes that
// service's notice, or, when another action of it began first, the installation's end in its state.
// A Set_* request is answered by Reply_Set (naming it) once the change is in force, or refused with
// Error_AccessDenied, which is said in words: it never ends as done without that word. Set_Job's JSON
// is checked before it is sent.
// Each message is printed as "<code> <name>[ <value>]". Exit status: 0 when the answer came, 1 when
// an error reply ended it, 2 when the service cannot be reached, the time ran out or the call is
// wrong.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/descriptor_io.h"
#include "update/ipc_message.h"
#include "update/ipc_node.h"
#include "update/setup_manager.h"
#include "update/signature.h"
#include "update/update_config.h"
#include "update/update_types.h"

namespace {

using namespace update;
using TRequest = TUpdateRequest;
using TReply = TUpdateReply;

const std::vector<std::pair<std::string_view, TRequest>> RequestNames{
    {"Start_FileCheck", TRequest::Start_FileCheck},
    {"Start_Download", TRequest::Start_Download},
    {"Start_DownloadForeground", TRequest::Start_DownloadForeground},
    {"Start_Install", TRequest::Start_Install},
    {"Start_FileCheckAndDownload", TRequest::Start_FileCheckAndDownload},
    {"Cancel_All", TRequest::Cancel_All},
    {"Cancel_StopDownload", TRequest::Cancel_StopDownload},
    {"Query_Status", TRequest::Query_Status},
    {"Query_ProgressDone", TRequest::Query_ProgressDone},
    {"Query_ProgressTotal", TRequest::Query_ProgressTotal},
    {"Query_BytesDone", TRequest::Query_BytesDone},
    {"Query_BytesTotal", TRequest::Query_BytesTotal},
    {"Query_State", TRequest::Query_State},
    {"Query_Progress", TRequest::Query_Progress},
    {"Query_Job", TRequest::Query_Job},
    {"Set_ProgramsParameter", TRequest::Set_ProgramsParameter},
    {"Set_IPAddress", TRequest::Set_IPAddress},
    {"Set_DownloadForeground", TRequest::Set_DownloadForeground},
    {"Set_Settings", TRequest::Set_Settings},
    {"Set_ProxySettings", TRequest::Set_ProxySettings},
    {"Set_Job", TRequest::Set_Job},
    {"Stats_Prepare", TRequest::Stats_Prepare},
    {"Stats_CleanUp", TRequest::Stats_CleanUp},
    {"check", TRequest::Start_FileCheck},
    {"download", TRequest::Start_DownloadForeground},
    {"install", TRequest::Start_Install},
    {"cancel", TRequest::Cancel_All},
    {"status", TRequest::Query_Status},
    {"state", TRequest::Query_State},
    {"progress", TRequest::Query_Progress},
    {"job", TRequest::Query_Job},
};

const std::vector<std::pair<TReply, std::string_view>> ReplyNames{
    {TReply::Complete_FileCheck, "Complete_FileCheck"},
    {TReply::Complete_Download, "Complete_Download"},
    {TReply::Complete_Install, "Complete_Install"},
    {TReply::UpdateDownloadable, "UpdateDownloadable"},
    {TReply::NoUpdateDownloadable, "NoUpdateDownloadable"},
    {TReply::UpdateInstallable, "UpdateInstallable"},
    {TReply::Signal_Status, "Signal_Status"},
    {TReply::Signal_FilesDone, "Signal_FilesDone"},
    {TReply::Signal_FilesTotal, "Signal_FilesTotal"},
    {TReply::Signal_BytesDone, "Signal_BytesDone"},
    {TReply::Signal_BytesTotal, "Signal_BytesTotal"},
    {TReply::Signal_ClientNeedsUpdate, "Signal_ClientNeedsUpdate"},
    {TReply::Error_Busy, "Error_Busy"},
    {TReply::Error_FileCheck, "Error_FileCheck"},
    {TReply::Error_Download, "Error_Download"},
    {TReply::Error_Install, "Error_Install"},
    {TReply::Error_NoInternetConnection, "Error_NoInternetConnection"},
    {TReply::Error_BITSUnavailabe, "Error_BITSUnavailabe"},
    {TReply::Error_BITSVersion, "Error_BITSVersion"},
    {TReply::Error_ProxyAuthRequired, "Error_ProxyAuthRequired"},
    {TReply::Error_AccessDenied, "Error_AccessDenied"},
    {TReply::Reply_State, "Reply_State"},
    {TReply::Reply_Progress, "Reply_Progress"},
    {TReply::Reply_Job, "Reply_Job"},
    {TReply::Reply_Set, "Reply_Set"},
};

// What stayed when the new service did not start: the updater put the previous service back, but
// the release's other files were switched in before the service was handed over, and stay.
constexpr const char* RolledBack =
    "update-ctl: the new service did not start and the previous one runs again; the release's other "
    "files stay installed\n";

std::int32_t Code(TReply aReply) {
  return static_cast<std::int32_t>(aReply);
}

bool IsError(std::int32_t aCode) {
  return aCode / 100000 == 2002;
}

// Whether an error reply answers aRequest: the refusal of this request, a busy service for a start,
// and the errors of the action the request starts; never what another client's action came to.
bool ErrorAnswers(TRequest aRequest, const TIPCMessage& aMessage) {
  const auto code = static_cast<TReply>(aMessage.MessageType);
  if (code == TReply::Error_AccessDenied)
    return PayloadInt32(aMessage.Data) == static_cast<std::int32_t>(aRequest);
  // What the transfers of a check or a download meet.
  const bool transfer = code == TReply::Error_NoInternetConnection || code == TReply::Error_BITSUnavailabe ||
                        code == TReply::Error_BITSVersion || code == TReply::Error_ProxyAuthRequired;
  switch (aRequest) {
    case TRequest::Start_FileCheck:
      return code == TReply::Error_Busy || code == TReply::Error_FileCheck || transfer;
    case TRequest::Start_Download:
    case TRequest::Start_DownloadForeground:
      return code == TReply::Error_Busy || code == TReply::Error_Download || transfer;
    case TRequest::Start_FileCheckAndDownload:
      return code == TReply::Error_Busy || code == TReply::Error_FileCheck ||
             code == TReply::Error_Download || transfer;
    case TRequest::Start_Install:
      return code == TReply::Error_Busy || code == TReply::Error_Install;
    default:
      return false;
  }
}

// The replies that answer a request; empty: the request has no answer of its own.
std::set<std::int32_t> Answers(TRequest aRequest) {
  switch (aRequest) {
    case TRequest::Start_FileCheck:
      return {Code(TReply::UpdateDownloadable), Code(TReply::NoUpdateDownloadable),
              Code(TReply::UpdateInstallable)};
    case TRequest::Start_Download:
    case TRequest::Start_DownloadForeground:
      return {Code(TReply::UpdateInstallable)};
    case TRequest::Start_FileCheckAndDownload:
      return {Code(TReply::UpdateInstallable), Code(TReply::NoUpdateDownloadable)};
    case TRequest::Start_Install:
      return {Code(TReply::Complete_Install)};
    case TRequest::Query_Status:
      return {Code(TReply::Signal_Status)};
    case TRequest::Query_ProgressDone:
      return {Code(TReply::Signal_FilesDone)};
    case TRequest::Query_ProgressTotal:
      return {Code(TReply::Signal_FilesTotal)};
    case TRequest::Query_BytesDone:
      return {Code(TReply::Signal_BytesDone)};
    case TRequest::Query_BytesTotal:
      return {Code(TReply::Signal_BytesTotal)};
    case TRequest::Query_State:
      return {Code(TReply::Reply_State)};
    case TRequest::Query_Progress:
      return {Code(TReply::Reply_Progress)};
    case TRequest::Query_Job:
      return {Code(TReply::Reply_Job)};
    case TRequest::Set_ProgramsParameter:
    case TRequest::Set_IPAddress:
    case TRequest::Set_DownloadForeground:
    case TRequest::Set_Settings:
    case TRequest::Set_ProxySettings:
    case TRequest::Set_Job:
      return {Code(TReply::Reply_Set)};
    default:
      return {};
  }
}

std::string Describe(const TIPCMessage& aMessage) {
  std::string line = std::to_string(aMessage.MessageType);
  for (const auto& [reply, name] : ReplyNames)
    if (Code(reply) == aMessage.MessageType) line += " " + std::string(name);
  switch (static_cast<TReply>(aMessage.MessageType)) {
    case TReply::Signal_Status:
      return line + " " + std::to_string(PayloadByte(aMessage.Data));
    case TReply::Signal_FilesDone:
    case TReply::Signal_FilesTotal:
    case TReply::Signal_BytesDone:
    case TReply::Signal_BytesTotal:
    case TReply::Error_AccessDenied:
    case TReply::Reply_Set:
      return line + " " + std::to_string(PayloadInt32(aMessage.Data));
    case TReply::Complete_Install:
    case TReply::Error_Install:
      return IsReplacementNotice(aMessage) ? line + " ServiceReplacement"
             : IsServiceKept(aMessage)     ? line + " ServiceKept"
                                           : line;
    case TReply::Signal_ClientNeedsUpdate:
    case TReply::Reply_State:
    case TReply::Reply_Progress:
    case TReply::Reply_Job:
      return line + " " + PayloadText(aMessage.Data);
    default:
      return line;
  }
}

// Standard input up to the end, without one final line end; nullopt when it cannot be read or would
// not fit a message.
std::optional<std::string> ReadStandardInput() {
  std::string text;
  if (!foundation::ReadToEnd(STDIN_FILENO, text, DefaultMaxMessageSize / 2).Complete()) return std::nullopt;
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  return text;
}

std::string RequestName(std::int32_t aType) {
  for (const auto& [name, request] : RequestNames)
    if (static_cast<std::int32_t>(request) == aType && name.find('_') != std::string_view::npos)
      return std::string(name);
  return std::to_string(aType);
}

// Whom the refused request needs, in words.
void PrintRefusal(std::int32_t aType, const TUpdateConfig& aConfig) {
  std::string operators;
  for (const std::string& group : aConfig.FOperatorGroups)
    operators += (operators.empty() ? "" : ", ") + group;
  if (RequestAccess(aType) == TRequestAccess::raOperate)
    std::fprintf(stderr,
                 "update-ctl: refused: %s needs root or a member of the operators' group (%s); nothing was "
                 "changed\n",
                 RequestName(aType).c_str(), operators.empty() ? "none configured" : operators.c_str());
  else
    std::fprintf(stderr, "update-ctl: refused: %s needs root; nothing was changed\n",
                 RequestName(aType).c_str());
}

int Usage() {
  std::fprintf(stderr,
               "usage: update-ctl [--config FILE] [--timeout SECONDS] REQUEST [DATA]\n       "
               "(Set_ProxySettings: DATA on standard input)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string configFile;
  int timeoutSeconds = 30;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--config" && i + 1 < argc) {
      configFile = argv[++i];
    } else if (argument == "--timeout" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), timeoutSeconds);
      if (error != std::errc() || end != value.data() + value.size() || timeoutSeconds <= 0) return Usage();
    } else {
      rest.emplace_back(argument);
    }
  }
  if (rest.empty() || rest.size() > 2) return Usage();
  std::int32_t type = 0;
  for (const auto& [name, request] : RequestNames)
    if (name == rest[0]) type = static_cast<std::int32_t>(request);
  if (type == 0) {
    const auto [end, error] = std::from_chars(rest[0].data(), rest[0].data() + rest[0].size(), type);
    if (error != std::errc() || end != rest[0].data() + rest[0].size()) return Usage();
  }
  const TRequest request = static_cast<TRequest>(type);
  std::string data;
  if (request == TRequest::Set_ProxySettings) {
    if (rest.size() == 2) {
      std::fprintf(
          stderr,
          "update-ctl: Set_ProxySettings reads its DATA from standard input, never the command line\n");
      return 2;
    }
    const auto text = ReadStandardInput();
    if (!text) {
      std::fprintf(stderr,
                   "update-ctl: the proxy settings on standard input cannot be read or are too long\n");
      return 2;
    }
    data = TextPayload(*text);
  } else if (rest.size() == 2) {
    // A job the service could not read would be taken as the default job, the server given up.
    if (request == TRequest::Set_Job && !IsUpdateJobJson(rest[1])) {
      std::fprintf(stderr,
                   "update-ctl: Set_Job takes a JSON object whose IPAddress and Programs are texts, "
                   "such as {\"IPAddress\":\"host/path\",\"Programs\":\"Merovan\"}; nothing was sent\n");
      return 2;
    }
    data = request == TRequest::Set_DownloadForeground ? BytePayload(rest[1] == "1" ? 1 : 0)
                                                       : TextPayload(rest[1]);
  }

  const TUpdateConfig config = configFile.empty() ? LoadUpdateConfig() : LoadUpdateConfig(configFile);
  // Without the publisher's key no release is trusted, whatever the service answers.
  if (!ReadUpdatePublicKey(config))
    std::fprintf(stderr, "update-ctl: updates are off: this installation has no publisher key (%s)\n",
                 (config.MachineDir() / PublicKeyFileName).c_str());
  // Named as the tray client, so the service's reports reach this connection too.
  TUpdateIPCNode node(std::string(ClientNodeName), false, ServiceEndpoint(config));
  // The service stamps the installation's end (or its replacement's) after this.
  const auto asked = std::chrono::system_clock::now();
  if (!node.Send(std::string(ServiceNodeName), type, data)) {
    std::fprintf(stderr, "update-ctl: the service does not answer: %s\n", node.LastErrorMessage().c_str());
    return 2;
  }
  const std::set<std::int32_t> answers = Answers(request);
  const bool install = request == TRequest::Start_Install;
  // Messages that come by a later connection come from a service started after the request went out.
  const std::uint64_t sentOn = node.SentConnection();
  std::uint64_t stateAskedOn = sentOn;
  using TClock = std::chrono::steady_clock;
  // A request without an answer of its own prints what follows it for a moment.
  auto end = TClock::now() +
             (answers.empty() ? std::chrono::milliseconds(500) : std::chrono::seconds(timeoutSeconds));
  int result = answers.empty() ? 0 : 2;
  bool ended = false;
  const auto answer = [&](int aResult) {
    ended = true;
    result = aResult;
    // What the service sends in the same breath (an error's cause) is printed too.
    end = TClock::now() + std::chrono::milliseconds(200);
  };
  std::vector<TIPCReceived> messages;
  while (TClock::now() < end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - TClock::now()).count();
    node.WaitForMessages(static_cast<int>(std::clamp<long long>(left, 1, 100)));
    if (!node.Connected() && !ended) {
      // An installation that replaces the service is answered by the service that runs next.
      if (install) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      std::fprintf(stderr, "update-ctl: the service closed the connection\n");
      return 2;
    }
    // The service that runs next may have begun an action of its own before this connection came,
    // which ends its notice: its state tells how the installation ended then.
    if (install && !ended && node.ClientConnection() > stateAskedOn &&
        node.Send(std::string(ServiceNodeName), static_cast<std::int32_t>(TRequest::Query_State)))
      stateAskedOn = node.SentConnection();
    messages.clear();
    node.GetMessages(messages);
    for (const TIPCReceived& message : messages) {
      std::printf("%s\n", Describe(message.FMessage).c_str());
      if (ended) continue;
      const std::int32_t code = message.FMessage.MessageType;
      const bool restarted = message.FConnection > sentOn;
      if (IsReplacementNotice(message.FMessage)) {
        // An earlier replacement's outcome, told to every new client, unless the service was
        // replaced while this installation was out.
        if (install && restarted) {
          if (IsError(code)) std::fprintf(stderr, "%s", RolledBack);
          answer(IsError(code) ? 1 : 0);
        }
      } else if (install && restarted && code == Code(TReply::Reply_State)) {
        TUpdateState state;
        state.LoadFromJson(PayloadText(message.FMessage.Data));
        if (const std::optional<bool> error = InstallEndedSince(state, asked)) {
          std::fprintf(stderr,
                       "update-ctl: the service was started again; its state says the installation %s\n",
                       *error ? "failed" : "is done");
          if (*error && state.fServiceReplacement.Error && state.fServiceReplacement.EndTime > 0)
            std::fprintf(stderr, "%s", RolledBack);
          answer(*error ? 1 : 0);
        }
      } else if (code == Code(TReply::Reply_Set)) {
        // Only the word for this very request is its answer.
        if (answers.contains(code) && PayloadInt32(message.FMessage.Data) == type) answer(0);
      } else if (answers.contains(code) || (IsError(code) && ErrorAnswers(request, message.FMessage))) {
        if (code == Code(TReply::Error_AccessDenied)) PrintRefusal(type, config);
        if (IsServiceKept(message.FMessage))
          std::fprintf(stderr,
                       "update-ctl: the new service was not installed and the previous one goes on; the "
                       "release's other files stay installed\n");
        answer(IsError(code) ? 1 : 0);
      }
    }
    std::fflush(stdout);
  }
  if (result == 2) std::fprintf(stderr, "update-ctl: no answer within %d s\n", timeoutSeconds);
  return result;
}
