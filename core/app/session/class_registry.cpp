#include "core/app/session/class_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace core {

TClassRegistry::TTable& TClassRegistry::Table() {
  static TTable table;
  return table;
}

std::shared_mutex& TClassRegistry::Mutex() {
  static std::shared_mutex mutex;
  return mutex;
}

std::string TClassRegistry::CppName(const std::type_info& aType) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(aType.name());
}

}  // namespace core
