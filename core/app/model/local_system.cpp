/*
 * Asks the operating system for the local date and the login name, using the reentrant calls that
 * write into the caller's own storage.
 */
#include "core/app/model/local_system.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace core {

persistence::TDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  const auto days = persistence::EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return {days.value_or(0.0)};
}

std::string LoggedOnUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it knows no limit, and 16384 bytes are taken then.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  for (const char* name : {"LOGNAME", "USER"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

}  // namespace core
