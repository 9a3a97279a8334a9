#include "core/app/session/common_utils.h"

#include <gtest/gtest.h>

#include "platform/file_version.h"
#include "platform/program_paths.h"
#include "test_support/temp_dir.h"

DOVETTA_FILE_VERSION("2.3.0.17");

namespace core {
namespace {

TEST(TUtils, ComparesTextsInNaturalOrder) {
  struct TCase {
    const char* FS1;
    const char* FS2;
    int FExpected;
  };
  const TCase cases[] = {
      {"x9", "x10", -1},
      {"abc", "ab", 1},  // equal up to the end of the shorter text: the shorter sorts first
      {"", "a", -1},
      {"a", "", 1},
      {"", "", 0},
      {"Anchor 2", "anchor 10", -1},
      {"a10b", "A10B", 0},
      {"a10b", "a10c", -1},
      {"M10x80", "M8x100", 1},                // 10 > 8 decides before the lengths are read
      {"a007", "a7", 0},                      // leading zeros read as the same number
      {"a99999999999999999999b", "a1b", -1},  // a run beyond 64 bits counts 0
      {"ÄRGER", "ärger", 0},                  // Latin-1 letters fold
      {"ŁÓDŹ", "łódź", 0},                    // Latin Extended-A letters fold
      {"ΩМ", "ωм", 0},                        // Greek and Cyrillic fold
      {"é", "z", 1},                          // UTF-16 code 0xE9 after 0x7A
  };
  for (const auto& c : cases)
    EXPECT_EQ(TUtils::CompareNatural(c.FS1, c.FS2), c.FExpected) << c.FS1 << " | " << c.FS2;
}

TEST(TUtils, NamesAFileWithoutFolderAndLastExtension) {
  EXPECT_EQ(TUtils::GetFileNameWithoutExtension("/home/user/projects/Test.A.qorvat"), "Test.A");
  EXPECT_EQ(TUtils::GetFileNameWithoutExtension("Test"), "Test");
  EXPECT_EQ(TUtils::GetFileNameWithoutExtension(""), "");
}

TEST(TUtils, ScalesPixelsToTheScreenAndRoundsUp) {
  // ⌈value × dpi / 96⌉: 100 × 120 / 96 = 125; 10 × 144 / 96 = 15; 1 × 97 / 96 = 1.01 → 2;
  // −10 × 120 / 96 = −12.5 → −12; 7 × 96 / 96 = 7.
  const int cases[][3] = {{100, 120, 125}, {10, 144, 15}, {1, 97, 2}, {-10, 120, -12}, {7, 96, 7}};
  for (const auto& c : cases) EXPECT_EQ(TUtils::GetResolution(c[0], c[1]), c[2]) << c[0] << " at " << c[1];
}

TEST(TUtils, ReadsTheVersionAProgramFileCarries) {
  // This test program carries 2.3.0.17 (above).
  const std::string self = platform::RunningExecutable().string();
  std::uint16_t main = 0, branch = 0, edition = 0, compilation = 0;
  ASSERT_TRUE(TUtils::GetFileVersion(self, main, branch, edition, compilation));
  EXPECT_EQ(main, 2);
  EXPECT_EQ(branch, 3);
  EXPECT_EQ(edition, 0);
  EXPECT_EQ(compilation, 17);
  EXPECT_EQ(TUtils::GetFileVersionAsString(self), "2.3.0.17");

  test_support::TempDir folder;
  test_support::WriteFile(folder.File("notes.txt"),
                          "\x7f"
                          "ELF but not really");
  EXPECT_EQ(TUtils::GetFileVersionAsString(folder.File("notes.txt").string()), "");
  EXPECT_EQ(TUtils::GetFileVersionAsString(folder.File("missing").string()), "");
}

TEST(TUtils, FindsTheLibrariesInTheProgramsLibFolder) {
  const std::string lib = platform::RunningExecutable().parent_path().string() + "/lib/";
  EXPECT_EQ(TUtils::GetDirectoryLanguage(), lib);
  EXPECT_EQ(TUtils::GetDirectoryPrintDll(), lib);
}

}  // namespace
}  // namespace core
