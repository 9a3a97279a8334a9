#include "update/update_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support/temp_dir.h"
#include "update/zlib_handler.h"

namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using update::TUpdateFile;
using update::TUpdateFileList;
using update::TUpdateFileStatus;

class TUpdateFileListTest : public ::testing::Test {
 protected:
  // A packed download of aContent at TempFile, meant for LocalFile.
  TUpdateFile Downloaded(const std::string& aName, const std::string& aContent, TUpdateFileStatus aStatus) {
    WriteFile(FDir.File(aName + ".src"), aContent);
    update::TZlibHandler packer;
    packer.SetInput(FDir.File(aName + ".src"));
    packer.SetOutput(FDir.File("download") / (aName + ".pak"));
    EXPECT_EQ(packer.Compress(), update::TZlibResult::zrOK);
    return {"http://server/" + aName, (FDir.Path() / "install" / aName).string(),
            (FDir.File("download") / (aName + ".pak")).string(), aStatus};
  }

  test_support::TempDir FDir;
};

TEST_F(TUpdateFileListTest, UnpacksDownloadsIntoTheirPlacesAndDeletesThePackedFiles) {
  std::filesystem::create_directories(FDir.Path() / "install");
  TUpdateFileList list;
  list.Items() = {Downloaded("a.dll", "first", TUpdateFileStatus::fsDownload_Complete),
                  Downloaded("b.dll", "second", TUpdateFileStatus::fsInstall_Active),
                  Downloaded("c.dll", "damaged", TUpdateFileStatus::fsDownload_Complete),
                  Downloaded("d.dll", "not yet", TUpdateFileStatus::fsDownload_Active)};
  WriteFile(list.Items()[2].TempFile, ReadFile(list.Items()[2].TempFile) + "x");
  TUpdateFile same{"http://server/e", FDir.File("e").string(), FDir.File("e").string(),
                   TUpdateFileStatus::fsDownload_Complete};
  WriteFile(same.TempFile, "kept");
  list.Items().push_back(same);

  std::vector<std::string> log;
  update::TZlibHandler packer;
  EXPECT_FALSE(list.UnCompress(packer, [&](const std::string& aLine) { log.push_back(aLine); }));

  const auto& items = list.Items();
  EXPECT_EQ(ReadFile(items[0].LocalFile), "first");
  EXPECT_EQ(ReadFile(items[1].LocalFile), "second");
  EXPECT_FALSE(std::filesystem::exists(items[2].LocalFile));
  EXPECT_EQ(items[0].Status, TUpdateFileStatus::fsInstall_Complete);
  EXPECT_EQ(items[1].Status, TUpdateFileStatus::fsInstall_Complete);
  EXPECT_EQ(items[2].Status, TUpdateFileStatus::fsInstall_ErrorUncompress);
  EXPECT_EQ(items[3].Status, TUpdateFileStatus::fsDownload_Active);
  EXPECT_EQ(items[4].Status, TUpdateFileStatus::fsDownload_Complete);
  for (int i : {0, 1, 2}) EXPECT_FALSE(std::filesystem::exists(items[i].TempFile)) << i;
  EXPECT_TRUE(std::filesystem::exists(items[3].TempFile));
  EXPECT_EQ(ReadFile(same.TempFile), "kept");
  EXPECT_EQ(log, std::vector<std::string>{"\tUnCompress failed: Input Check Error, " + items[2].LocalFile});
  EXPECT_EQ(list.GetCount(TUpdateFileStatus::fsInstall_Complete), 2);
  EXPECT_EQ(
      list.GetCount({TUpdateFileStatus::fsInstall_ErrorUncompress, TUpdateFileStatus::fsDownload_Active}), 2);
}

TEST(TUpdateFile, WritesTheStatusNameThreeTabsAndTheLocalFile) {
  const TUpdateFile file{"", "/opt/x/a.dll", "", TUpdateFileStatus::fsDownload_Complete};
  EXPECT_EQ(file.ToString(), "Download_Complete\t\t\t/opt/x/a.dll");
  EXPECT_EQ(update::UpdateFileStatusName(TUpdateFileStatus::fsInstall_ErrorUncompress),
            "Install_ErrorUncompress");
  EXPECT_EQ(update::UpdateFileStatusName(TUpdateFileStatus::fsNA), "NA");
}

}  // namespace
