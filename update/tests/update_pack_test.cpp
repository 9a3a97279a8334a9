// The update-pack command, run as a person would run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support/temp_dir.h"

namespace {

using test_support::ReadFile;
using test_support::WriteFile;

// Everything goes to the shell as one string, so callers put single quotes around each path
// themselves, and a quote inside a path would break the command. Standard output and errors land
// together in aOutput, which is overwritten on each run.
int RunPack(const std::string& aArguments, const std::filesystem::path& aOutput = "/dev/null") {
  const std::string command =
      std::string(DOVETTA_UPDATE_PACK) + " " + aArguments + " >'" + aOutput.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // A failed system() call or a run ended by a signal gives -1, which matches none of the codes
  // expected below: 0 for done, 1 for damaged input, 2 for wrong use.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UpdatePackCommand, PacksUnpacksAndDescribes) {
  test_support::TempDir dir;
  const std::string content(3000, 'q');
  WriteFile(dir.File("tool.exe"), content);
  const std::string in = "'" + dir.File("tool.exe").string() + "'";
  const std::string packed = "'" + dir.File("tool.pak").string() + "'";
  const std::string out = "'" + dir.File("out.exe").string() + "'";
  // Each round packs and unpacks over the previous round's files, so existing targets must be
  // accepted. The level 9 package is the one left for info.
  for (const char* level : {"0", "1", "6", "9"}) {
    ASSERT_EQ(RunPack(std::string("pack --level ") + level + " " + in + " " + packed), 0) << level;
    ASSERT_EQ(RunPack("unpack " + packed + " " + out), 0) << level;
    EXPECT_EQ(ReadFile(dir.File("out.exe")), content);
  }
  ASSERT_EQ(RunPack("info " + packed, dir.File("info.txt")), 0);
  const std::string info = ReadFile(dir.File("info.txt"));
  EXPECT_NE(info.find("ID: QMVZLIBFILE\n"), std::string::npos) << info;
  // The package keeps the bare file name, although pack was given the whole path.
  EXPECT_NE(info.find("FileName: tool.exe\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Size: 3000\n"), std::string::npos) << info;
}

TEST(UpdatePackCommand, BuildsAServerTree) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "src");
  WriteFile(dir.Path() / "src" / "a.txt", "a");
  ASSERT_EQ(RunPack("tree --release 3 --key Tools --main prog '" + (dir.Path() / "src").string() + "' '" +
                    (dir.Path() / "server").string() + "'"),
            0);
  // The key names the script and the manifest, while --main names the folder that holds the packed
  // files.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "server" / "Tools.zml"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "server" / "prog" / "a.txt.qz"));
  // The release manifest names the program key, the release and the given expiry.
  const std::string manifest = ReadFile(dir.Path() / "server" / "Tools.manifest");
  EXPECT_NE(manifest.find("\nProgram=Tools\nRelease=3\nExpires="), std::string::npos) << manifest;
  // Same server folder as before: the manifest of release 3 must give way to that of release 4.
  ASSERT_EQ(RunPack("tree --release 4 --expires 2031-05-02 --key Tools --main prog '" +
                    (dir.Path() / "src").string() + "' '" + (dir.Path() / "server").string() + "'"),
            0);
  // A plain date is written out as midnight UTC of that day.
  EXPECT_NE(
      ReadFile(dir.Path() / "server" / "Tools.manifest").find("\nRelease=4\nExpires=2031-05-02T00:00:00Z\n"),
      std::string::npos);
  // Without a release number there is no tree, and neither with a release of 0 or a date that is none.
  for (const char* options : {"", "--release 0 ", "--release 5 --expires 2031-02-30 "})
    EXPECT_EQ(RunPack(std::string("tree ") + options + "'" + (dir.Path() / "src").string() + "' '" +
                      (dir.Path() / "other").string() + "'"),
              2)
        << options;
  // Looked at once after all three refusals, so none of them may have created even the target
  // folder.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other"));
}

TEST(UpdatePackCommand, FailsOnDamageAndOnWrongUse) {
  test_support::TempDir dir;
  WriteFile(dir.File("bad.pak"), "not a packed file");
  EXPECT_EQ(RunPack("unpack '" + dir.File("bad.pak").string() + "' '" + dir.File("x").string() + "'"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
  // Level 5 is not one of the levels packed above, and it counts as wrong use (2), not as damage
  // (1).
  EXPECT_EQ(RunPack("pack --level 5 a b"), 2);
  EXPECT_EQ(RunPack("frobnicate"), 2);
}

}  // namespace
