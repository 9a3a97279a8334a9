#include "update/updater/service_updater.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "foundation/atomic_save.h"
#include "update/update_error.h"

namespace update {

std::vector<std::string> ServiceUpdaterArguments(const std::string& aServiceExe, const std::string& aNewExe,
                                                 const std::string& aServiceName) {
  return {"-service", aServiceName, aServiceExe, aNewExe};
}

TUpdaterLaunch ServiceUpdaterLaunch(const std::filesystem::path& aUpdater, const std::string& aServiceExe,
                                    const std::string& aNewExe) {
  return {aUpdater, ServiceUpdaterArguments(aServiceExe, aNewExe)};
}

bool RunsUnderSystemd(const std::filesystem::path& aSystemctl, const std::filesystem::path& aRuntimeFolder) {
  std::error_code error;
  return std::getenv(platform::kServiceControlFolderVariable) == nullptr &&
         std::filesystem::is_directory(aRuntimeFolder, error) && std::filesystem::exists(aSystemctl, error);
}

bool CopyFileAtomically(const std::filesystem::path& aFrom, const std::filesystem::path& aTo,
                        std::string* aReason) {
  try {
    std::ifstream in(aFrom, std::ios::binary);
    if (!in) throw EUpdateError("Cannot read \"" + aFrom.string() + "\"");
    foundation::TAtomicFileWriter writer(aTo, {.FNewFileMode = 0755, .FCreateFolders = false});
    char buffer[1 << 16];
    while (in) {
      in.read(buffer, sizeof buffer);
      if (in.gcount() > 0) writer.Write(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad()) throw EUpdateError("Cannot read \"" + aFrom.string() + "\"");
    writer.Commit();
    return true;
  } catch (const std::exception& error) {
    if (aReason != nullptr) *aReason = error.what();
    return false;
  }
}

TServiceUpdater::TServiceUpdater(platform::IServiceControl& aControl, std::string aServiceName,
                                 std::filesystem::path aServiceExePath,
                                 std::filesystem::path aServiceExePathTemp,
                                 std::chrono::milliseconds aStopWait)
    : FControl(aControl),
      fServiceName(std::move(aServiceName)),
      fServiceExePath(std::move(aServiceExePath)),
      fServiceExePathTemp(std::move(aServiceExePathTemp)),
      FStopWait(aStopWait) {}

bool TServiceUpdater::WaitHealthy() {
  const auto end = std::chrono::steady_clock::now() + FStopWait;
  for (;;) {
    const bool healthy = FControl.GetState(fServiceName) == platform::TServiceState::ssRunning &&
                         (!FHealthCheck || FHealthCheck());
    if (healthy || std::chrono::steady_clock::now() >= end) return healthy;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool TServiceUpdater::Update() {
  std::error_code error;
  if (!platform::IsValidServiceName(fServiceName) ||
      !std::filesystem::is_regular_file(fServiceExePathTemp, error))
    return false;
  // A masked service is the administrator's word that it must not run: it is neither stopped,
  // replaced, installed nor unmasked, and the hand-over (of no use now) goes.
  if (FControl.IsMasked(fServiceName)) {
    FReason = "the service " + fServiceName +
              " is masked (the administrator's choice): it is not replaced, and its new executable is "
              "not installed";
    std::filesystem::remove(fServiceExePathTemp, error);
    return false;
  }
  const platform::TServiceState before = FControl.GetState(fServiceName);
  const bool wasRunning = before == platform::TServiceState::ssRunning;
  // Only a service that is missing is installed; one the administrator disabled stays so.
  const bool wasInstalled = platform::IsServiceInstalled(FControl, fServiceName);
  const bool stopped = !wasRunning || FControl.Stop(fServiceName, FStopWait);
  if (!stopped && FControl.GetState(fServiceName) == platform::TServiceState::ssRunning)
    return false;  // it never stopped: nothing changed, nothing to start
  // The old executable is kept until the new one proved itself; without a copy nothing is replaced.
  std::filesystem::path kept = fServiceExePath;
  kept += ".old";
  const bool hadOld = std::filesystem::is_regular_file(fServiceExePath, error);
  const bool keptOld = hadOld && CopyFileAtomically(fServiceExePath, kept);
  const bool replaced =
      stopped && (keptOld || !hadOld) && CopyFileAtomically(fServiceExePathTemp, fServiceExePath);
  if (!wasInstalled && FControl.GetState(fServiceName) == platform::TServiceState::ssNotInstalled &&
      !FControl.Install(fServiceName, fServiceExePath, {"--foreground"}))
    return false;
  // A failed copy left the old executable whole: run it again rather than leave no service.
  const bool started = FControl.Start(fServiceName, FStopWait);
  if (replaced && !(started && WaitHealthy()) && keptOld) {
    // The new service did not come up: the old one goes back in its place and runs again.
    if (FControl.GetState(fServiceName) == platform::TServiceState::ssRunning)
      FControl.Stop(fServiceName, FStopWait);
    if (CopyFileAtomically(kept, fServiceExePath)) std::filesystem::remove(kept, error);
    FControl.Start(fServiceName, FStopWait);
    // The new executable did not come up: it is no hand-over for another try (a watch on its name
    // would start the updater on it again and again).
    std::filesystem::remove(fServiceExePathTemp, error);
    FReason = "the new service did not start within the wait; the previous one was put back";
    return false;
  }
  std::filesystem::remove(kept, error);
  if (replaced) std::filesystem::remove(fServiceExePathTemp, error);
  return replaced && started;
}

TClientUpdater::TClientUpdater(std::filesystem::path aClientPath, std::filesystem::path aClientPathTemp,
                               bool aStartedByUserParam, std::chrono::milliseconds aWaitLimit,
                               std::chrono::milliseconds aPoll)
    : fClientPath(std::move(aClientPath)),
      fClientPathTemp(std::move(aClientPathTemp)),
      fStartedByUserParam(aStartedByUserParam),
      FWaitLimit(aWaitLimit),
      FPoll(aPoll) {}

pid_t TClientUpdater::Update() {
  const auto end = std::chrono::steady_clock::now() + FWaitLimit;
  std::error_code error;
  while (std::filesystem::exists(fClientPathTemp, error) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(FPoll);
  return platform::StartDetachedProcess(
      fClientPath, fStartedByUserParam ? std::vector<std::string>{"-user"} : std::vector<std::string>{});
}

int RunUpdater(const std::vector<std::string>& aArgs, platform::IServiceControl& aControl,
               std::chrono::milliseconds aStopWait, std::chrono::milliseconds aClientWait,
               std::function<bool()> aHealthCheck) {
  if (aArgs.empty()) return 0;
  if (aArgs[0] == "-service") {
    if (aArgs.size() < 4) return 2;
    TServiceUpdater updater(aControl, aArgs[1], aArgs[2], aArgs[3], aStopWait);
    updater.SetHealthCheck(std::move(aHealthCheck));
    if (updater.Update()) return 0;
    // Said on the standard error, which the service manager keeps (the journal under systemd).
    if (!updater.Reason().empty()) std::fprintf(stderr, "FenwaUpdateUpdater: %s\n", updater.Reason().c_str());
    return 1;
  }
  if (aArgs[0] == "-client") {
    if (aArgs.size() < 3) return 2;
    // Only the one known parameter is passed on to the client.
    const bool user = aArgs.size() > 3 && aArgs[3] == "-user";
    return TClientUpdater(aArgs[1], aArgs[2], user, aClientWait).Update() > 0 ? 0 : 1;
  }
  return 0;
}

}  // namespace update
