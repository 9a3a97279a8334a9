// The dlopen owner against the C maths library every Linux system carries, and against files that are
// no library at all.
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "test_support/temp_dir.h"

namespace platform {
namespace {

using TCos = double (*)(double);

TEST(TDynamicLibrary, BindsAnEntryByNameAndCallsIt) {
  TDynamicLibrary library("libm.so.6");
  auto cosine = library.Entry<TCos>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.Symbol("NoSuchEntryAnywhere"), nullptr);
}

TEST(TDynamicLibrary, NamesThePathAndTheReasonWhenALibraryDoesNotLoad) {
  test_support::TempDir folder;
  const auto text = folder.Path() / "Language.xx_XX.so";
  std::ofstream(text) << "not a shared object";
  for (const auto& path : {folder.Path() / "missing.so", text}) {
    try {
      TDynamicLibrary library(path);
      FAIL() << path << " loaded";
    } catch (const EDynamicLibraryError& error) {
      EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_FALSE(TDynamicLibrary::TryOpen(path).has_value());
  }
}

// A library cut short (a copy that failed half-way) names segments beyond its end: dlopen would map them
// and the first touch would kill the process with SIGBUS. It is refused like a file of random bytes.
TEST(TDynamicLibrary, RefusesALibraryCutShortInsteadOfDyingInTheLoader) {
  TDynamicLibrary maths("libm.so.6");
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(maths.Entry<TCos>("cos")), &info), 0);
  std::ifstream in(info.dli_fname, std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(whole.size(), 8192u);
  test_support::TempDir folder;
  for (const std::size_t length : {whole.size() / 2, std::size_t{4096}, std::size_t{40}}) {
    SCOPED_TRACE(length);
    const auto cut = folder.Path() / ("Cut" + std::to_string(length) + ".so");
    std::ofstream(cut, std::ios::binary) << whole.substr(0, length);
    ASSERT_TRUE(LibraryFileProblem(cut).has_value());
    try {
      TDynamicLibrary library(cut);
      FAIL() << cut << " loaded";
    } catch (const EDynamicLibraryError& error) {
      EXPECT_NE(std::string(error.what()).find(cut.string()), std::string::npos) << error.what();
    }
    EXPECT_FALSE(TDynamicLibrary::TryOpen(cut).has_value());
  }
  // The whole library has no such problem.
  const auto copy = folder.Path() / "Whole.so";
  std::ofstream(copy, std::ios::binary) << whole;
  EXPECT_FALSE(LibraryFileProblem(copy).has_value());
}

TEST(TDynamicLibrary, AMovedOwnerKeepsTheLibraryOpen) {
  auto opened = TDynamicLibrary::TryOpen("libm.so.6");
  ASSERT_TRUE(opened.has_value());
  TDynamicLibrary moved = std::move(*opened);
  opened.reset();  // the moved-from owner must not close the handle
  auto cosine = moved.Entry<TCos>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

// A calculation library's process-wide registries live in the library: unmapping it on the owner's
// destruction would strand them, so the library must still be there after the owner is gone.
TEST(TDynamicLibrary, ALibraryStaysMappedAfterItsOwnerGoes) {
  const char* name =
      "libz.so.1";  // on every system with the program's dependencies; the test links none of it
  if (void* before = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(before);
    GTEST_SKIP() << name << " was loaded before the test";
  }
  { TDynamicLibrary library(name); }
  void* after = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(after, nullptr);
  if (after != nullptr) dlclose(after);
}

TEST(LibraryInFolder, TakesOnlyBareFileNames) {
  const std::filesystem::path lib = "/opt/dovetta/bin/lib";
  EXPECT_EQ(LibraryInFolder(lib, "Language.es_ES.so"), lib / "Language.es_ES.so");
  for (const char* refused : {"", ".", "..", "../Language.es_ES.so", "/tmp/Language.es_ES.so", "sub/x.so"})
    EXPECT_FALSE(LibraryInFolder(lib, refused).has_value()) << refused;
  EXPECT_FALSE(LibraryInFolder(lib, std::string_view("a\0b.so", 6)).has_value());
}

}  // namespace
}  // namespace platform
