// Test helper: a fresh temporary folder that is removed with everything in it when the owner goes.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // Path of a file inside the folder (the file is not created).
  std::filesystem::path File(const std::string& name) const { return FPath / name; }

 private:
  std::filesystem::path FPath;
};

// Writes bytes to a file, replacing it; throws std::runtime_error on failure.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Reads a whole file as bytes; throws std::runtime_error on failure.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace test_support
