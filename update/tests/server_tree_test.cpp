/*
 * Packs a small source folder into a server tree, then unpacks the results and loads the script to
 * check that it describes the files. The packed files lie below "app" under their source paths
 * with ".qz" added, and the script lies beside that folder as Merovan.zml. The script has to be
 * unpacked before it can be loaded; its items are then followed from the main item down to
 * tool.dll.
 */
#include "update/server_tree.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"
#include "update/setup_script_xml.h"

namespace {

using test_support::ReadFile;
using test_support::WriteFile;

// A failed unpacking is reported but does not stop the test; the caller still gets whatever aOut
// holds.
std::string Unpack(const std::filesystem::path& aPacked, const std::filesystem::path& aOut) {
  update::TZlibHandler handler;
  handler.SetInput(aPacked);
  handler.SetOutput(aOut);
  std::filesystem::path written;
  EXPECT_EQ(handler.UnCompress(written), update::TZlibResult::zrOK) << aPacked;
  return ReadFile(aOut);
}

TEST(BuildServerTree, PacksEveryFileAndDescribesItInThePackedScript) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "src" / "bin" / "sub");
  WriteFile(dir.Path() / "src" / "bin" / "tool.dll", std::string(5000, 't'));
  WriteFile(dir.Path() / "src" / "bin" / "sub" / "b.txt", "bee");
  WriteFile(dir.Path() / "src" / "readme.txt", "");
  update::TServerTreeOptions options;
  options.FMainURL = "http://server/update/";
  options.FRelease = 1;
  update::BuildServerTree(dir.Path() / "src", dir.Path() / "server", options);

  const auto server = dir.Path() / "server";
  EXPECT_EQ(Unpack(server / "app" / "bin" / "tool.dll.qz", dir.File("x1")), std::string(5000, 't'));
  EXPECT_EQ(Unpack(server / "app" / "bin" / "sub" / "b.txt.qz", dir.File("x2")), "bee");
  EXPECT_FALSE(std::filesystem::exists(server / "Merovan.xml"));
  Unpack(server / "Merovan.zml", dir.File("Merovan.xml"));

  update::TMainStructInfoCollection script;
  ASSERT_TRUE(update::LoadScriptFromFile(script, dir.File("Merovan.xml")));
  EXPECT_EQ(script.MainURL, "http://server/update/");
  ASSERT_EQ(script.Count(), 1u);
  // The cast is unchecked: it relies on the top level of a script holding main items.
  const auto& main = static_cast<const update::TMainStructInfoItem&>(script.GetItem(0));
  EXPECT_EQ(main.Name, "app");
  EXPECT_EQ(main.SpecialDir, "[FenwaDir]");
  EXPECT_EQ(script.CountOfAllObjects(), 3);
  const auto& bin = main.Dir()->Items.GetItem(0);
  ASSERT_EQ(bin.Name, "bin");
  const update::TStructInfoItem& tool = bin.Dir()->Items.GetItem(1);  // "sub" sorts first
  EXPECT_EQ(tool.Name, "tool.dll");
  EXPECT_EQ(tool.FileInfo()->PName, "tool.dll.qz");
  EXPECT_EQ(tool.FileInfo()->Size, 5000);
  // PSize leaves out 352 bytes of the packed file: 400 bytes on disk would be recorded as 48.
  EXPECT_EQ(
      tool.FileInfo()->PSize,
      static_cast<std::int32_t>(std::filesystem::file_size(server / "app" / "bin" / "tool.dll.qz") - 352));
  EXPECT_EQ(static_cast<std::uint32_t>(tool.FileInfo()->CRC), update::StreamCRC(std::string(5000, 't')));
}

// The main name is also a folder below the server folder, as "app" is above, so ".." would lead
// out of it.
TEST(BuildServerTree, RefusesAnUnsafeMainName) {
  test_support::TempDir dir;
  update::TServerTreeOptions options;
  options.FMainName = "..";
  EXPECT_THROW(update::BuildServerTree(dir.Path(), dir.Path() / "server", options),
               update::ESetupScriptError);
}

}  // namespace
