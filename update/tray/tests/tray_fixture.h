// What the tray client's tests share: a temporary installation root with its configuration, a fake
// service end on a temporary socket that records the requests it receives, the queue that stands in
// for the interface thread, and a text lookup with the English patterns the tests read.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "update/ipc_node.h"
#include "update/signature.h"
#include "update/tray/service_interop.h"
#include "update/tray/tray_texts.h"
#include "update/update_config.h"

namespace tray_test {

// The one application of the tray's tests, on Qt's offscreen platform: no display is needed.
inline QApplication& TrayApp() {
  static int argc = 1;
  static char name[] = "update_tray_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Where a test leaves a picture of a form for a look: the test's build folder, whatever folder the test
// program runs in (never the checkout it may be started from).
inline QString PicturePath(const std::string& aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

inline std::int32_t Code(update::TUpdateRequest aRequest) {
  return static_cast<std::int32_t>(aRequest);
}
inline std::int32_t Code(update::TUpdateReply aReply) {
  return static_cast<std::int32_t>(aReply);
}

// The English patterns of the ids whose placeholders the tests read; every other id answers "#<id>".
inline std::string Text(std::int32_t aID) {
  static const std::map<std::int32_t, std::string> texts{
      {20000470, "Update"},
      {20000483, "Today"},
      {20000484, "Yesterday"},
      {20000485, "%s at %s"},
      {20000486, "%d days ago"},
      {20000507, "%d of %d files checked"},
      {20000511, "%d of %d files downloaded"},
      {20000523, "%d of %d files copied"},
  };
  const auto found = texts.find(aID);
  return found != texts.end() ? found->second : "#" + std::to_string(aID);
}

// Calls posted "to the interface thread"; the test runs them on its own thread.
class TPostedCalls {
 public:
  update::TPostToInterface Post() {
    return [this](std::function<void()> aCall) {
      std::lock_guard lock(FLock);
      FCalls.push_back(std::move(aCall));
    };
  }
  // Runs what is queued; returns how many calls ran.
  int RunPending() {
    std::deque<std::function<void()>> calls;
    {
      std::lock_guard lock(FLock);
      calls.swap(FCalls);
    }
    for (auto& call : calls) call();
    return static_cast<int>(calls.size());
  }
  // Runs posted calls until aDone answers true or five seconds passed.
  bool RunUntil(const std::function<bool()>& aDone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!aDone()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  std::mutex FLock;
  std::deque<std::function<void()>> FCalls;
};

// A temporary root with the update configuration's folders.
class TTrayRoot {
 public:
  TTrayRoot() {
    FConfig.FRoot = FDir.Path();
    for (const auto& folder :
         {FConfig.DataDir(), FConfig.MachineDir(), FConfig.RuntimeDir(), FConfig.InstallDir()})
      std::filesystem::create_directories(folder);
    // A publisher's key, as a release build installs it: updates are on (a test without it removes it).
    test_support::WriteFile(KeyFile(), std::string(64, 'a') + "\n");
    std::filesystem::permissions(
        KeyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  }
  std::filesystem::path KeyFile() const { return FConfig.MachineDir() / update::PublicKeyFileName; }
  update::TIPCEndpoint Endpoint() const {
    return {FConfig.RuntimeDir() / update::ServiceSocketName, ::getuid()};
  }
  // Interop options that reach the fake service and act for aUser.
  update::TInteropOptions Options(const update::TPeerCredentials& aUser) const {
    update::TInteropOptions options;
    options.FConfig = FConfig;
    options.FEndpoint = Endpoint();
    options.FEndpointGiven = true;
    options.FUser = aUser;
    options.FUserGiven = true;
    options.FPollIntervalMs = 10;
    options.FCheckRetryMs = 10;
    return options;
  }

  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
};

inline update::TPeerCredentials Root() {
  update::TPeerCredentials root;
  root.FUid = 0;
  root.FGid = 0;
  return root;
}

// An ordinary user in no operator group.
inline update::TPeerCredentials User() {
  update::TPeerCredentials user;
  user.FUid = 4321;
  user.FGid = 4321;
  return user;
}

// The service's end of the socket: collects the requests that arrive.
class TFakeService {
 public:
  explicit TFakeService(const update::TIPCEndpoint& aEndpoint)
      : FNode(std::string(update::ServiceNodeName), true, aEndpoint) {}
  // The requests that arrive within aMilliseconds.
  std::vector<update::TIPCReceived> Collect(int aMilliseconds = 300) {
    std::vector<update::TIPCReceived> list;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aMilliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      FNode.WaitForMessages(10);
      FNode.GetMessages(list);
    }
    return list;
  }
  // Waits until aCount requests arrived (at most two seconds), then aAfterMs longer for any extra one.
  std::vector<update::TIPCReceived> CollectCount(std::size_t aCount, int aAfterMs = 100) {
    std::vector<update::TIPCReceived> list;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (list.size() < aCount && std::chrono::steady_clock::now() < deadline) {
      FNode.WaitForMessages(10);
      FNode.GetMessages(list);
    }
    const auto after = Collect(aAfterMs);
    list.insert(list.end(), after.begin(), after.end());
    return list;
  }
  static std::vector<std::int32_t> Codes(const std::vector<update::TIPCReceived>& aList) {
    std::vector<std::int32_t> codes;
    for (const auto& received : aList) codes.push_back(received.FMessage.MessageType);
    return codes;
  }

  update::TUpdateIPCNode FNode;
};

}  // namespace tray_test
