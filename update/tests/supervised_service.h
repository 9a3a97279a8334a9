// The update service as the package installs it, run under the supervised-process back end for a test:
// the service control's folder and the configuration named in the environment (the service updater
// reads both from there), the service and its updater copied into the install root's bin/. At the end
// of the test the service is stopped and the environment cleared, in that order. The test target
// defines DOVETTA_UPDATE_SERVICE and DOVETTA_UPDATE_UPDATER.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "platform/service_control.h"
#include "update/update_config.h"

namespace update_test {

class TSupervisedService {
 public:
  static constexpr const char* cName = "MerovanInchesUpdateSvc";

  TSupervisedService(const std::filesystem::path& aServices, const std::filesystem::path& aConfigFile,
                     const std::filesystem::path& aBin)
      : FControl(Made(aServices)) {
    ::setenv(platform::kServiceControlFolderVariable, aServices.c_str(), 1);
    ::setenv(update::UpdateConfigVariable, aConfigFile.c_str(), 1);
    std::filesystem::create_directories(aBin);
    std::filesystem::copy_file(DOVETTA_UPDATE_SERVICE, aBin / "FenwaUpdateService");
    std::filesystem::copy_file(DOVETTA_UPDATE_UPDATER, aBin / "FenwaUpdateUpdater");
  }
  ~TSupervisedService() {
    FControl.Stop(cName, std::chrono::seconds(5));
    ::unsetenv(platform::kServiceControlFolderVariable);
    ::unsetenv(update::UpdateConfigVariable);
  }
  TSupervisedService(const TSupervisedService&) = delete;
  TSupervisedService& operator=(const TSupervisedService&) = delete;

  platform::TProcessServiceControl& Control() { return FControl; }

 private:
  static const std::filesystem::path& Made(const std::filesystem::path& aFolder) {
    std::filesystem::create_directories(aFolder);
    return aFolder;
  }
  platform::TProcessServiceControl FControl;
};

}  // namespace update_test
