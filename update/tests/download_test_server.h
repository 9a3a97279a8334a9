// Test helper of the download tests: an HTTP server on 127.0.0.1 (a free port) that serves files
// from memory (ranges answered by the server library), records the Range and Proxy-Authorization
// headers it sees, and offers the misbehaving answers the tests need: a file that stops after a
// few bytes and then hangs, one that breaks off on its first request, one sent slowly (known length
// or chunked), redirects and a proxy that asks for Basic credentials. Also a queue that stands in
// for the service's event loop.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace update_test {

class TTestServer {
 public:
  TTestServer() {
    // The library reads a Range header with a regular expression it compiles on first use into a
    // function-local static, ordered by a guard whose check it makes uninstrumented: two server threads
    // answering the first ranged requests at once look unordered to the thread sanitizer. Compiled here,
    // before any server thread runs, it is read only.
    httplib::Ranges ranges;
    httplib::detail::parse_range_header("bytes=0-0", ranges);
    FServer.Get(".*", [this](const httplib::Request& aRequest, httplib::Response& aResponse) {
      Serve(aRequest, aResponse);
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TTestServer() {
    FRelease = true;
    FServer.stop();
    FThread.join();
  }

  int Port() const { return FPort; }
  std::string Url(const std::string& aPath) const {
    return "http://127.0.0.1:" + std::to_string(FPort) + aPath;
  }
  void Add(const std::string& aPath, std::string aContent) {
    std::lock_guard lock(FLock);
    FFiles[aPath] = std::move(aContent);
  }
  // Every regular file below aTree, at its path relative to it ("/<relative path>").
  void AddTree(const std::filesystem::path& aTree) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(aTree)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      Add("/" + entry.path().lexically_relative(aTree).generic_string(),
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
  }
  void Remove(const std::string& aPath) {
    std::lock_guard lock(FLock);
    FFiles.erase(aPath);
  }
  // aPath answers with a redirect to aTarget (any URL).
  void AddRedirect(const std::string& aPath, std::string aTarget) {
    std::lock_guard lock(FLock);
    FRedirects[aPath] = std::move(aTarget);
  }
  // aPath (a file added with Add) behaves as Hang from now on.
  void HangOn(std::string aPath) {
    std::lock_guard lock(FLock);
    FHangOn = std::move(aPath);
  }
  // While held, a request with a Range gets no answer at all (not even its headers) until released.
  void HoldRangedAnswers(bool aHold) { FHoldRanged = aHold; }
  // Every answer needs "Proxy-Authorization: <aValue>", else 407.
  void RequireProxyAuthorization(std::string aValue) { FProxyAuthorization = std::move(aValue); }
  std::vector<std::string> Ranges() const {
    std::lock_guard lock(FLock);
    return FRanges;
  }
  std::vector<std::string> Paths() const {
    std::lock_guard lock(FLock);
    return FPaths;
  }

  // Paths with a behaviour; the content is whatever Add() gave the same path.
  static constexpr const char* Hang = "/hang";      // 100 bytes, then nothing until the server stops
  static constexpr const char* Breaks = "/breaks";  // the first answer breaks off after half the bytes
  static constexpr const char* Slow = "/slow";      // 1000-byte pieces every 100 ms, length known
  static constexpr const char* SlowChunked = "/slow-chunked";    // the same without a length
  static constexpr const char* ToFtp = "/to-ftp";                // redirects to ftp://
  static constexpr const char* ToFile = "/to-file";              // redirects to /file (same scheme)
  static constexpr const char* NoRanges = "/no-ranges";          // always the whole file with status 200
  static constexpr const char* IgnoresRange = "/ignores-range";  // the same with its Content-Length
  static constexpr const char* Endless404 = "/endless-404";      // status 404 with a body that never ends
  static constexpr const char* Drip = "/drip";                   // one byte every DripInterval, for ever

  std::chrono::milliseconds DripInterval{200};
  // Bytes the server sent of Endless404's body.
  std::int64_t ErrorBodyBytesSent() const { return FErrorBodyBytes; }

 private:
  void Serve(const httplib::Request& aRequest, httplib::Response& aResponse) {
    // A proxy receives the whole URL as its target.
    std::string path = aRequest.path;
    if (const auto scheme = path.find("://"); scheme != std::string::npos)
      path = path.substr(path.find('/', scheme + 3));
    std::string content;
    {
      std::lock_guard lock(FLock);
      FPaths.push_back(path);
      FRanges.push_back(aRequest.get_header_value("Range"));
      if (!FProxyAuthorization.empty() &&
          aRequest.get_header_value("Proxy-Authorization") != FProxyAuthorization) {
        aResponse.status = 407;
        aResponse.set_header("Proxy-Authenticate", "Basic realm=\"test\"");
        return;
      }
      if (path == ToFtp) return aResponse.set_redirect("ftp://127.0.0.1/file");
      if (path == ToFile) return aResponse.set_redirect(Url("/file"));
      if (const auto redirect = FRedirects.find(path); redirect != FRedirects.end())
        return aResponse.set_redirect(redirect->second);
      if (path == Endless404) return ServeEndless404(aResponse);
      if (path == Drip) return ServeDrip(aResponse);
      const auto found = FFiles.find(path);
      if (found == FFiles.end()) {
        aResponse.status = 404;
        return;
      }
      content = found->second;
    }
    while (FHoldRanged && !FRelease && aRequest.has_header("Range"))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (path == Hang || path == HangOnPath()) return ServeHang(content, aResponse);
    if (path == Breaks && FBroken++ == 0) return ServeBroken(content, aResponse);
    if (path == NoRanges) return ServeWhole(content, aResponse);
    if (path == IgnoresRange) {
      // The server library would cut the asked range out of the content; the request it hands over
      // is its own, so dropping the ranges from it makes the answer the whole file, length and all.
      const_cast<httplib::Request&>(aRequest).ranges.clear();
      aResponse.status = 200;
      return aResponse.set_content(content, "application/octet-stream");
    }
    if (path == Slow) return ServeSlow(content, aResponse, false);
    if (path == SlowChunked) return ServeSlow(content, aResponse, true);
    aResponse.set_content(content, "application/octet-stream");
  }

  // Chunked, so the server library cannot cut a range out of it.
  static void ServeWhole(const std::string& aContent, httplib::Response& aResponse) {
    aResponse.status = 200;
    aResponse.set_chunked_content_provider("application/octet-stream",
                                           [aContent](std::size_t, httplib::DataSink& aSink) {
                                             if (!aContent.empty())
                                               aSink.write(aContent.data(), aContent.size());
                                             aSink.done();
                                             return true;
                                           });
  }

  void ServeEndless404(httplib::Response& aResponse) {
    aResponse.status = 404;
    aResponse.set_chunked_content_provider("text/html", [this](std::size_t, httplib::DataSink& aSink) {
      const std::string page(16384, 'x');
      if (FRelease || !aSink.write(page.data(), page.size())) return false;
      FErrorBodyBytes += static_cast<std::int64_t>(page.size());
      return true;
    });
  }

  void ServeDrip(httplib::Response& aResponse) {
    aResponse.set_content_provider(1u << 20, "application/octet-stream",
                                   [this](std::size_t, std::size_t, httplib::DataSink& aSink) {
                                     for (auto end = std::chrono::steady_clock::now() + DripInterval;
                                          !FRelease && std::chrono::steady_clock::now() < end;)
                                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                     return !FRelease && aSink.write("d", 1);
                                   });
  }

  std::string HangOnPath() const {
    std::lock_guard lock(FLock);
    return FHangOn;
  }

  void ServeHang(const std::string& aContent, httplib::Response& aResponse) {
    aResponse.set_content_provider(
        aContent.size(), "application/octet-stream",
        [this, aContent](std::size_t aOffset, std::size_t, httplib::DataSink& aSink) {
          if (aOffset == 0)
            return aSink.write(aContent.data(), std::min<std::size_t>(100, aContent.size() / 2));
          while (!FRelease) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          return false;
        });
  }

  void ServeBroken(const std::string& aContent, httplib::Response& aResponse) {
    aResponse.set_content_provider(aContent.size(), "application/octet-stream",
                                   [aContent](std::size_t aOffset, std::size_t, httplib::DataSink& aSink) {
                                     if (aOffset > 0) return false;
                                     return aSink.write(aContent.data(), aContent.size() / 2);
                                   });
  }

  void ServeSlow(const std::string& aContent, httplib::Response& aResponse, bool aChunked) {
    auto piece = [this, aContent, aChunked](std::size_t aOffset, httplib::DataSink& aSink) {
      if (aOffset >= aContent.size()) {
        if (aChunked) aSink.done();
        return true;
      }
      for (int i = 0; i < 10 && !FRelease; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::size_t size = std::min<std::size_t>(1000, aContent.size() - aOffset);
      return !FRelease && aSink.write(aContent.data() + aOffset, size);
    };
    if (aChunked)
      aResponse.set_chunked_content_provider(
          "application/octet-stream",
          [piece](std::size_t aOffset, httplib::DataSink& aSink) { return piece(aOffset, aSink); });
    else
      aResponse.set_content_provider(aContent.size(), "application/octet-stream",
                                     [piece](std::size_t aOffset, std::size_t, httplib::DataSink& aSink) {
                                       return piece(aOffset, aSink);
                                     });
  }

  httplib::Server FServer;
  int FPort = 0;
  std::thread FThread;
  mutable std::mutex FLock;
  std::map<std::string, std::string> FFiles;
  std::map<std::string, std::string> FRedirects;
  std::vector<std::string> FRanges;
  std::vector<std::string> FPaths;
  std::string FProxyAuthorization;
  std::string FHangOn;
  std::atomic<int> FBroken{0};
  std::atomic<std::int64_t> FErrorBodyBytes{0};
  std::atomic<bool> FRelease{false};
  std::atomic<bool> FHoldRanged{false};
};

// The owner's thread of a download manager: posted calls run in RunUntil, on the test's thread.
class TMainLoop {
 public:
  std::function<void(std::function<void()>)> Poster() {
    return [this](std::function<void()> aCall) {
      {
        std::lock_guard lock(FLock);
        FCalls.push_back(std::move(aCall));
      }
      FWake.notify_all();
    };
  }
  // Runs posted calls until aDone answers true; false when aLimit passes first.
  bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aLimit) {
    const auto end = std::chrono::steady_clock::now() + aLimit;
    while (!aDone()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::unique_lock lock(FLock);
      // Short waits: aDone may also turn true without a posted call.
      if (!FWake.wait_for(lock, std::chrono::milliseconds(10), [this] { return !FCalls.empty(); })) continue;
      auto call = std::move(FCalls.front());
      FCalls.pop_front();
      lock.unlock();
      call();
    }
    return true;
  }

 private:
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::function<void()>> FCalls;
};

}  // namespace update_test
