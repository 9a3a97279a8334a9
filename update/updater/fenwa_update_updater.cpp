// FenwaUpdateUpdater: replaces the update service's or the tray client's executable (see
// service_updater.h). The service manager comes from the environment (service_control.h), the waits
// from the update configuration. An exception ends the program after one line "<class>: <message>" on
// the standard output.
#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/service_control.h"
#include "update/ipc_node.h"
#include "update/update_config.h"
#include "update/updater/service_updater.h"

namespace {

std::string ClassName(const std::exception& aError) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(aError).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : typeid(aError).name();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const update::TUpdateConfig config = update::LoadUpdateConfig();
    const auto control = platform::MakeServiceControl();
    // The new service is healthy once it answers on its socket as the service's user.
    return update::RunUpdater(
        args, *control, std::chrono::milliseconds(config.FServiceStopWaitMs),
        std::chrono::milliseconds(config.FClientReplaceWaitMs),
        [&config] { return update::TUpdateIPCNode::CheckForServer(update::ServiceEndpoint(config)); });
  } catch (const std::exception& error) {
    std::printf("%s: %s\n", ClassName(error).c_str(), error.what());
    return 1;
  }
}
