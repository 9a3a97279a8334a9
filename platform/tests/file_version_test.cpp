#include "platform/file_version.h"

#include <gtest/gtest.h>

#include "platform/program_paths.h"
#include "test_support/temp_dir.h"

DOVETTA_FILE_VERSION("4.0.65535.1");

namespace platform {
namespace {

TEST(FileVersion, ReadsFourNumbersOfSixteenBitsAndNothingElse) {
  struct TCase {
    const char* FText;
    std::optional<TFileVersion> FExpected;
  };
  const TCase cases[] = {
      {"2.3.0.17", TFileVersion{2, 3, 0, 17}},
      {"0.0.0.0", TFileVersion{0, 0, 0, 0}},
      {"2.3.0", std::nullopt},
      {"2.3.0.17.1", std::nullopt},
      {"2.3.0.65536", std::nullopt},  // beyond 16 bits
      {"2..0.17", std::nullopt},
      {"2.3.0.-1", std::nullopt},
      {" 2.3.0.17", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFileVersion(c.FText), c.FExpected) << c.FText;
}

TEST(FileVersion, ReadsTheVersionThisTestProgramCarries) {
  EXPECT_EQ(ReadFileVersion(RunningExecutable()), (TFileVersion{4, 0, 65535, 1}));
  test_support::TempDir folder;
  std::string fake(
      "\x7f"
      "ELF\x02\x01\x01",
      7);
  fake.append(100, '\xff');
  test_support::WriteFile(folder.File("fake"), fake);
  EXPECT_EQ(ReadFileVersion(folder.File("fake")), std::nullopt);
  EXPECT_EQ(ReadFileVersion(folder.File("missing")), std::nullopt);
  EXPECT_EQ(ReadFileVersion("/proc/self/status"), std::nullopt);
}

}  // namespace
}  // namespace platform
