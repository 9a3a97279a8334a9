// Running a program of the build from a test: its standard output as text, and a path quoted for the
// shell (the test's own paths, never outside input).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

// What aCommand writes to standard output; empty when it cannot be started.
inline std::string CommandOutput(const std::string& aCommand) {
  std::string text;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(aCommand.c_str(), "r"), pclose);
  if (!pipe) return text;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  return text;
}

inline std::string Quoted(const std::filesystem::path& aPath) {
  return "'" + aPath.string() + "'";
}

}  // namespace test_support
