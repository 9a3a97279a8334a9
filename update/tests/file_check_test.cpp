#include "update/file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "test_support/temp_dir.h"
#include "update/service_log.h"
#include "update/signature.h"
#include "update/stream_crc.h"
#include "update/zlib_handler.h"

namespace {

using namespace update;
using test_support::WriteFile;
namespace fs = std::filesystem;

// A temporary machine: the install root, the download folder and an empty program set.
struct TCheckEnv {
  test_support::TempDir Dir;
  TUpdateConfig Config;
  TUpdatePaths Paths;
  TKvProgramCollection Programs;
  std::unique_ptr<TFileCheck> Check;

  TCheckEnv() {
    Config.FRoot = Dir.Path();
    Paths.Init(Config, "server.test/update");
    Programs.IPAddress = "server.test/update";
    fs::create_directories(Config.InstallDir());
    Check = std::make_unique<TFileCheck>(Programs, TFileCheckEnv{Config, Paths, nullptr});
  }
  fs::path Root() const { return Config.InstallDir(); }
  TMainStructInfoItem& Main(const std::string& aToken = "[FenwaDir]", const std::string& aName = "app") {
    auto& main = static_cast<TMainStructInfoItem&>(Programs.MergedItems.Add());
    main.Name = aName;
    main.SpecialDir = aToken;
    return main;
  }
};

TStructInfoItem& AddFolder(TStructInfoItem& aParent, const std::string& aName) {
  TStructInfoItem& entry = aParent.Dir()->Items.Add();
  entry.Name = aName;
  entry.Attr = FolderAttribute;
  return entry;
}

// A file entry describing aContent at version aVersion.
TStructInfoItem& AddFile(TStructInfoItem& aParent, const std::string& aName, const std::string& aContent,
                         const TFileVersion& aVersion = {1, 0, 0, 0}) {
  TStructInfoItem& entry = aParent.Dir()->Items.Add();
  entry.Name = aName;
  entry.SetDir(nullptr);
  TFile& file = *entry.FileInfo();
  file.PName = aName + ".qz";
  file.Size = static_cast<std::int32_t>(aContent.size());
  file.PSize = 10;
  file.CRC = static_cast<std::int32_t>(StreamCRC(aContent));
  file.SHA256 = Sha256Hex(aContent);
  file.ExcludeAttr = FolderAttribute;
  file.MajorNumber = aVersion[0];
  file.MinorNumber = aVersion[1];
  file.ReleaseNumber = aVersion[2];
  file.BuildNumber = aVersion[3];
  return entry;
}

// The local comparison table: positive replaces, 0 keeps, negative means the local file is newer.
TEST(TFileCheckCompare, ComparesTheLocalFileUnderEachMode) {
  TCheckEnv env;
  const fs::path local = env.Root() / "lib.so";
  WriteFile(local, "local content");
  ::chmod(local.c_str(), 0644);
  TMainStructInfoItem& main = env.Main();
  struct TCase {
    const char* What;
    TFileCompareMode Mode;
    bool SameCRC;
    bool Listed;          // versions.json lists the local file as 2.0.0.0
    TFileVersion Script;  // the script's version
    int Attr;             // the entry's attributes (bit 0x01 read-only)
    int Expected;
  };
  const TCase cases[] = {
      {"default, same checksum", TFileCompareMode::fcmDefault, true, false, {9, 0, 0, 0}, 0, 0},
      {"default, other checksum, no version information",
       TFileCompareMode::fcmDefault,
       false,
       false,
       {0, 0, 0, 0},
       0,
       1},
      {"default, other checksum, same version and attributes",
       TFileCompareMode::fcmDefault,
       false,
       true,
       {2, 0, 0, 0},
       0,
       0},
      {"default, other checksum, same version, read-only differs",
       TFileCompareMode::fcmDefault,
       false,
       true,
       {2, 0, 0, 0},
       1,
       1},
      {"default, other checksum, newer local version",
       TFileCompareMode::fcmDefault,
       false,
       true,
       {1, 9, 9, 9},
       0,
       -1},
      {"default, other checksum, older local version",
       TFileCompareMode::fcmDefault,
       false,
       true,
       {2, 0, 0, 1},
       0,
       1},
      {"none", TFileCompareMode::fcmNone, false, false, {9, 0, 0, 0}, 0, 0},
      {"checksum differs", TFileCompareMode::fcmCheckSum, false, true, {2, 0, 0, 0}, 0, 1},
      {"checksum equal", TFileCompareMode::fcmCheckSum, true, false, {9, 0, 0, 0}, 0, 0},
      {"version, unlisted file counts as 0.0.0.0",
       TFileCompareMode::fcmVersion,
       true,
       false,
       {0, 0, 0, 1},
       0,
       1},
      {"version, unlisted file against 0.0.0.0",
       TFileCompareMode::fcmVersion,
       false,
       false,
       {0, 0, 0, 0},
       0,
       0},
      {"version, release decides", TFileCompareMode::fcmVersion, false, true, {2, 0, 1, 0}, 0, 1},
      {"attributes equal", TFileCompareMode::fcmAttrib, false, false, {0, 0, 0, 0}, 0, 0},
      {"attributes, read-only differs", TFileCompareMode::fcmAttrib, false, false, {0, 0, 0, 0}, 1, 1},
  };
  for (const TCase& c : cases) {
    TVersionsFile versions(env.Root());
    if (c.Listed)
      versions.Set(local, {2, 0, 0, 0});
    else
      versions.Remove(local);
    ASSERT_TRUE(versions.Save());
    TStructInfoItem& entry = AddFile(main, "lib.so", c.SameCRC ? "local content" : "other content", c.Script);
    entry.Attr = c.Attr;
    bool ok = false;
    EXPECT_EQ(env.Check->CompareLocalFile(local, *entry.FileInfo(), c.Mode, ok), c.Expected) << c.What;
    EXPECT_TRUE(ok) << c.What;
  }
  // A file that cannot be read fails the comparison instead of reading as current.
  bool ok = true;
  env.Check->CompareLocalFile(env.Root() / "missing", *main.Dir()->Items.GetItem(0).FileInfo(),
                              TFileCompareMode::fcmCheckSum, ok);
  EXPECT_FALSE(ok);
}

TEST(TFileCheckCompare, ComparesDatesOfTheLocalFile) {
  TCheckEnv env;
  const fs::path local = env.Root() / "a.txt";
  WriteFile(local, "x");
  TMainStructInfoItem& main = env.Main();
  TStructInfoItem& entry = AddFile(main, "a.txt", "x");
  struct stat info {};
  ASSERT_EQ(::stat(local.c_str(), &info), 0);
  const std::int32_t localDate = DateTimeToFileDate(info.st_mtime);
  // DOS dates: seconds in 2-second steps in bits 0-4, so +1 and -1 are one step later or earlier.
  const std::pair<std::int32_t, int> cases[] = {{localDate, 0}, {localDate + 1, 1}, {localDate - 1, -1}};
  for (const auto& [scriptDate, expected] : cases) {
    entry.FileInfo()->Time = scriptDate;
    bool ok = false;
    EXPECT_EQ(env.Check->CompareLocalFile(local, *entry.FileInfo(), TFileCompareMode::fcmDate, ok), expected);
    EXPECT_TRUE(ok);
  }
}

TEST(TFileCheckCompare, ComparesTwoRecordsFromTheFirstOnesView) {
  TFile a, b;
  a.CRC = 1;
  b.CRC = 2;
  a.MajorNumber = 1;
  b.MajorNumber = 2;
  EXPECT_EQ(CompareFileRecords(a, b, TFileCompareMode::fcmDefault), 1);   // a older
  EXPECT_EQ(CompareFileRecords(b, a, TFileCompareMode::fcmDefault), -1);  // b newer
  EXPECT_EQ(CompareFileRecords(a, b, TFileCompareMode::fcmCheckSum), 1);
  EXPECT_EQ(CompareFileRecords(a, b, TFileCompareMode::fcmNone), 1);  // records: none always replaces
  b.CRC = 1;
  EXPECT_EQ(CompareFileRecords(a, b, TFileCompareMode::fcmDefault), 0);  // same checksum wins over version
  a.Time = 100;
  b.Time = 200;
  EXPECT_EQ(CompareFileRecords(a, b, TFileCompareMode::fcmDate), 1);
  EXPECT_EQ(CompareFileRecords(b, a, TFileCompareMode::fcmDate), -1);
}

// The OS test: the mode says which relation of system to required version passes.
TEST(TFileCheckCompare, AppliesTheOsDependencyModes) {
  TOSDep dep;
  EXPECT_TRUE(CheckOSDep(dep, {}));  // no flag: always
  dep.WinNT = true;
  dep.WinNTMajorVersion = 6;
  dep.WinNTMinorVersion = 1;
  struct TCase {
    int Mode;
    TOSVersion System;
    bool Expected;
  };
  const TOSVersion older{2, 5, 1, 0}, equal{2, 6, 1, 0}, newer{2, 6, 2, 0};
  const TCase cases[] = {
      {2, older, true},
      {2, equal, false},
      {1, equal, true},
      {1, newer, false},
      {0, equal, true},
      {0, older, false},
      {-1, equal, true},
      {-1, older, false},
      {-2, newer, true},
      {-2, equal, false},
      {0, {1, 6, 1, 0}, false},  // the 9x platform without its
                                 // flag
      {0, {0, 6, 1, 0}, false},  // Linux is neither platform
  };
  for (const TCase& c : cases) {
    dep.WinNTCompareMode = c.Mode;
    EXPECT_EQ(CheckOSDep(dep, c.System), c.Expected) << c.Mode;
  }
}

// The reduction on a temporary root: what is downloaded, from where, and what stays.
TEST(TFileCheckReduce, WorksOutTargetsUrlsAndWhatToDownload) {
  TCheckEnv env;
  fs::create_directories(env.Root() / "bin");
  WriteFile(env.Root() / "bin" / "current", "same");
  WriteFile(env.Root() / "bin" / "changed", "old");
  WriteFile(env.Root() / "bin" / "obsolete", "gone soon");
  TMainStructInfoItem& main = env.Main();
  TStructInfoItem& bin = AddFolder(main, "bin");
  AddFile(bin, "current", "same");
  AddFile(bin, "changed", "new");
  AddFile(bin, "missing", "new file").URL = "/direct.qz";
  AddFile(bin, "relative", "r").URL = "other/relative.qz";
  AddFile(bin, "obsolete", "gone soon").DeleteMe = true;
  TStructInfoItem& nt = AddFile(bin, "ntonly", "nt");
  nt.FileInfo()->OSDep->WinNT = true;
  AddFolder(bin, "empty").DeleteMe = true;
  env.Programs.KvCount.SetFilesTotal(env.Check->CountReduce());

  ASSERT_TRUE(env.Check->Reduce());
  ASSERT_TRUE(env.Check->CollectFiles());
  std::map<std::string, std::string> urls;
  for (const TStructInfoItem* entry : env.Check->DownloadFiles) urls[entry->Inst()->Target] = entry->URL;
  const std::string root = env.Root().string() + "/";
  const std::map<std::string, std::string> expected{
      {root + "bin/changed", "http://server.test/update/app/bin/changed.qz"},
      {root + "bin/missing", "http://server.test/update/app/bin//direct.qz"},
      {root + "bin/relative", "http://server.test/update/app/other/relative.qz"},
  };
  EXPECT_EQ(urls, expected);
  const TStructInfoItem* changed = nullptr;
  for (const TStructInfoItem* entry : env.Check->DownloadFiles)
    if (entry->Name == "changed") changed = entry;
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->Inst()->SourceFile, env.Paths.TempDownloadDir + "app/bin/changed.qz");
  // Sizes: three files of 3, 8 and 1 bytes; packed 10 + 352 header bytes each.
  EXPECT_EQ(env.Check->MinUnpackedSize, 12);
  EXPECT_EQ(env.Check->MinPackedSize, 3 * 362);
  // Obsolete file and folder go to the delete list; the NT-only file is gone from the tree.
  ASSERT_EQ(env.Programs.DeleteList.Items().size(), 2u);
  // Left in the tree: the three downloads; "current" (nothing to do, no actions) left it at collection.
  EXPECT_EQ(env.Check->CountReduce(), 3);
  // Done counts every file entry reduced except the deleted ones: current, changed, missing, relative.
  EXPECT_EQ(env.Programs.KvCount.FilesDone(), 4);
  // The download folders are private to the service.
  struct stat info {};
  ASSERT_EQ(::stat((env.Paths.TempDownloadDir + "app/bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A packed file in the download folder is taken only when its content has the script's SHA-256.
// Its own header proves nothing (version 0.0.0.0 here, which the header comparison took as
// current): a stale one is deleted and downloaded again instead of failing every install.
TEST(TFileCheckReduce, TakesAPackedDownloadFromTheCacheOnlyWithTheScriptsDigest) {
  for (const char* cached : {"cached content", "stale content!"}) {
    SCOPED_TRACE(cached);
    TCheckEnv env;
    TMainStructInfoItem& main = env.Main();
    WriteFile(env.Dir.File("src"), cached);
    fs::create_directories(env.Paths.TempDownloadDir + "app");
    const std::string packed = env.Paths.TempDownloadDir + "app/cached.qz";
    TZlibHandler packer;
    packer.SetInput(env.Dir.File("src"));
    packer.SetOutput(packed);
    ASSERT_EQ(packer.Compress(), TZlibResult::zrOK);
    AddFile(main, "cached", "cached content", {0, 0, 0, 0});  // the header's version is 0.0.0.0 as well
    ASSERT_TRUE(env.Check->Reduce());
    ASSERT_TRUE(env.Check->CollectFiles());
    const bool current = std::string(cached) == "cached content";
    EXPECT_EQ(env.Check->DownloadFiles.size(), current ? 0u : 1u);
    ASSERT_EQ(env.Check->InstallFiles.size(), 1u);
    EXPECT_EQ(env.Check->InstallFiles[0]->FileInfo()->FromCache, current);
    EXPECT_EQ(fs::exists(packed), current);
  }
}

TEST(TFileCheckReduce, RefusesSystemFoldersButSkipsThemWhenEmpty) {
  for (const char* token : {"[WinDir]", "[WinSysDir]", "[CommonFilesDir]", "[ProgramsDir]", "[Other]", ""}) {
    TCheckEnv env;
    env.Main(token);  // no entries below it: skipped without looking at the folder
    EXPECT_TRUE(env.Check->Reduce()) << token;
    AddFile(env.Main(token, "second"), "x", "x");
    EXPECT_FALSE(env.Check->Reduce()) << token;
  }
  TCheckEnv env;
  AddFile(env.Main("[fenwadir]"), "x", "x");  // the token ignores case
  EXPECT_TRUE(env.Check->Reduce());
}

TEST(TFileCheckReduce, NeverLeadsOutOfTheInstallRoot) {
  TCheckEnv env;
  fs::create_directories(env.Dir.File("outside"));
  fs::create_symlink(env.Dir.File("outside"), env.Root() / "escape");
  fs::create_symlink(env.Dir.File("outside") / "victim", env.Root() / "dangling");
  fs::create_directories(env.Root() / "inner");
  fs::create_symlink(env.Root() / "inner", env.Root() / "alias");
  EXPECT_FALSE(IsBeneathRoot(env.Root(), env.Root() / "escape" / "file"));
  EXPECT_FALSE(IsBeneathRoot(env.Root(), env.Root() / "dangling"));
  EXPECT_FALSE(IsBeneathRoot(env.Root(), env.Root() / ".." / "x"));
  EXPECT_TRUE(IsBeneathRoot(env.Root(), env.Root() / "alias" / "file"));
  EXPECT_TRUE(IsBeneathRoot(env.Root(), env.Root() / "new" / "file"));

  AddFile(AddFolder(env.Main(), "escape"), "file", "x");
  EXPECT_FALSE(env.Check->Reduce());
  EXPECT_FALSE(fs::exists(env.Dir.File("outside") / "file"));
  TCheckEnv other;
  fs::create_symlink(other.Dir.File("victim"), other.Root() / "dangling");
  AddFile(other.Main(), "dangling", "x");
  EXPECT_FALSE(other.Check->Reduce());
  TCheckEnv names;
  AddFile(names.Main(), "..", "x");
  EXPECT_FALSE(names.Check->Reduce());
}

// Two program keys' scripts with a main entry each (the same token in other letter case).
struct TTwoScripts : TCheckEnv {
  TStructInfoItem* First = nullptr;
  TStructInfoItem* Second = nullptr;
  TTwoScripts() {
    for (const char* key : {"Merovan", "Extra"}) {
      TKvProgramItem& program = Programs.Add();
      program.Name = key;
      auto& main = static_cast<TMainStructInfoItem&>(program.Items.Add());
      main.Name = "app";
      main.SpecialDir = program.Name == "Merovan" ? "[FenwaDir]" : "[FENWADIR]";
      (program.Name == "Merovan" ? First : Second) = &main;
    }
  }
  TStructInfoItem& Merged() const { return Programs.MergedItems.GetItem(0); }
};

TEST(TFileCheckMerge, TheNewerFileWinsAndTheFlagsAreJoined) {
  TTwoScripts env;
  TStructInfoItem& newer = AddFile(*env.First, "lib.so", "new", {2, 0, 0, 0});
  newer.FileInfo()->Optional = true;
  newer.FileInfo()->SHA256 = "newer digest";
  TStructInfoItem& older = AddFile(*env.Second, "LIB.so", "old", {1, 0, 0, 0});
  older.FileInfo()->IsModule = true;
  older.FileInfo()->Optional = true;
  older.FileInfo()->PName = "old.qz";
  older.FileInfo()->SHA256 = "older digest";
  AddFolder(*env.Second, "zfolder");
  AddFile(AddFolder(*env.Second, "afolder"), "x", "x");
  EXPECT_EQ(env.Check->Merge(), 2);
  ASSERT_EQ(env.Programs.MergedItems.Count(), 1u);  // one main entry for both tokens
  const TStructInfoCollection& items = env.Merged().Dir()->Items;
  // Folders first, each group in name order; the empty folder entry is kept until cleaning.
  ASSERT_EQ(items.Count(), 3u);
  EXPECT_EQ(items.GetItem(0).Name, "afolder");
  EXPECT_EQ(items.GetItem(1).Name, "zfolder");
  const TFile& file = *items.GetItem(2).FileInfo();
  EXPECT_EQ(items.GetItem(2).Name, "lib.so");  // the older script does not rename the entry
  EXPECT_EQ(file.MajorNumber, 2);
  EXPECT_EQ(file.PName, "lib.so.qz");
  EXPECT_EQ(file.CRC, static_cast<std::int32_t>(StreamCRC("new")));
  EXPECT_EQ(file.SHA256, "newer digest");  // the digest goes with the content it describes
  EXPECT_TRUE(file.IsModule);              // or-ed in from the older script
  EXPECT_TRUE(file.Optional);              // optional in both
  // Reversed: a later script with the newer version replaces everything.
  TTwoScripts reversed;
  AddFile(*reversed.First, "lib.so", "old", {1, 0, 0, 0});
  AddFile(*reversed.Second, "lib.so", "new", {2, 0, 0, 0});
  reversed.Check->Merge();
  EXPECT_EQ(reversed.Merged().Dir()->Items.GetItem(0).FileInfo()->MajorNumber, 2);
  EXPECT_FALSE(reversed.Merged().Dir()->Items.GetItem(0).FileInfo()->Optional);
}

TEST(TFileCheckMerge, KeepsOneActionUnlessItNamesItsProgram) {
  TTwoScripts env;
  TExecModuleItem plain;
  plain.Name = "RegCOMServer";
  plain.Param[0] = "same";
  TExecModuleItem named = plain;
  named.Param[0] = "%PROGRAM%:%programindex%";
  for (TStructInfoItem* main : {env.First, env.Second}) {
    TStructInfoItem& file = AddFile(*main, "lib.so", "x");
    file.ExecModule()->Items = {plain, named};
  }
  env.Check->Merge();
  std::vector<std::string> params;
  for (const TExecModuleItem& action : env.Merged().Dir()->Items.GetItem(0).ExecModule()->Items)
    params.push_back(action.Param[0]);
  EXPECT_EQ(params, (std::vector<std::string>{"same", "Merovan:0", "Extra:1"}));
}

TEST(TFileCheckMerge, TheLastScriptsMainUrlWinsAndCountsAllFiles) {
  TTwoScripts env;
  env.Programs.GetItem(0).Items.MainURL = "http://first/";
  AddFile(*env.First, "a", "a");
  AddFile(AddFolder(*env.Second, "sub"), "b", "b");
  EXPECT_EQ(env.Check->Merge(), 2);
  EXPECT_EQ(env.Programs.MergedItems.MainURL, "");
  EXPECT_EQ(env.Check->CountReduce(), 2);
}

TEST(TFileCheckReduce, KeepsDownloadFoldersPrivateToTheService) {
  TCheckEnv env;
  const fs::path folder = env.Dir.File("cache");
  ASSERT_TRUE(ForcePrivateDir(folder));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ::chmod(folder.c_str(), 0777);
  EXPECT_TRUE(ForcePrivateDir(folder));  // tightened again
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  fs::create_symlink(env.Dir.File("elsewhere"), env.Dir.File("linked"));
  EXPECT_FALSE(ForcePrivateDir(env.Dir.File("linked")));
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(ForcePrivateDir(folder));  // another user's folder is never used
}

TEST(TFileCheckVerify, NamesWhatIsWrongWithAPackedFile) {
  TCheckEnv env;
  TMainStructInfoItem& main = env.Main();
  TStructInfoItem& entry = AddFile(main, "a", "content");
  entry.Inst()->SourceFile = env.Dir.File("a.qz").string();
  TZPackedFileInfo header;
  EXPECT_EQ(env.Check->GetPackedInfo(nullptr, header), STG_E_INVALIDPOINTER);
  EXPECT_EQ(env.Check->GetPackedInfo(&entry, header), STG_E_FILENOTFOUND);
  WriteFile(env.Dir.File("a.qz"), std::string(351, 'x'));
  EXPECT_EQ(env.Check->GetPackedInfo(&entry, header), STG_E_INVALIDHEADER);
  WriteFile(env.Dir.File("src"), "content");
  TZlibHandler packer;
  packer.SetInput(env.Dir.File("src"));
  packer.SetOutput(env.Dir.File("a.qz"));
  ASSERT_EQ(packer.Compress(), TZlibResult::zrOK);
  EXPECT_EQ(env.Check->GetPackedInfo(&entry, header), S_OK);
  std::string bytes = test_support::ReadFile(env.Dir.File("a.qz"));
  bytes.back() = static_cast<char>(bytes.back() ^ 0x55);
  WriteFile(env.Dir.File("a.qz"), bytes);
  EXPECT_EQ(env.Check->GetPackedInfo(&entry, header), STG_E_INCOMPLETE);
  std::string ident = bytes;
  ident[1] = 'X';  // the identifier's first character after its length byte
  WriteFile(env.Dir.File("a.qz"), ident);
  EXPECT_EQ(env.Check->GetPackedInfo(&entry, header), STG_E_INVALIDHEADER);
  EXPECT_EQ(env.Check->VerifyDownload(0), E_INVALID_INDEX);
  EXPECT_EQ(HResultName(STG_E_INCOMPLETE), "STG_E_INCOMPLETE");
  EXPECT_EQ(HResultName(0x12345), "UNKNOWN");
}

}  // namespace

namespace {

// Two entries of one folder whose names differ only in case, or one name listed twice, would merge
// into one entry: the script is refused. The same name in two program keys' scripts still merges.
TEST(TFileCheckMerge, RefusesANameListedTwiceOrDifferingOnlyInCaseWithinOneScript) {
  for (const char* second : {"lib.so", "LIB.so"}) {
    TTwoScripts env;
    AddFile(*env.First, "lib.so", "a");
    AddFile(*env.First, second, "b");
    EXPECT_EQ(env.Check->Merge(), 0) << second;
  }
  TTwoScripts nested;
  TStructInfoItem& folder = AddFolder(*nested.First, "data");
  AddFile(folder, "Readme.txt", "a");
  AddFile(folder, "readme.TXT", "b");
  EXPECT_LT(nested.Check->Merge(), 2);
  TTwoScripts apart;
  AddFile(*apart.First, "lib.so", "a");
  AddFile(*apart.Second, "LIB.so", "b");
  EXPECT_EQ(apart.Check->Merge(), 2);
}

// A file where the release has a folder fails the check with the reason; a root that a group other
// than root's may write is refused before the check makes any folder in it.
TEST(TFileCheckReduce, NamesAFileWhereAFolderBelongsAndRefusesALooseRootBeforeMakingFolders) {
  TCheckEnv env;
  update::TServiceLog log(env.Dir.Path() / "Logs");
  TFileCheck check(env.Programs, TFileCheckEnv{env.Config, env.Paths, &log});
  WriteFile(env.Root() / "data", "a file");
  AddFile(AddFolder(env.Main(), "data"), "x", "x");
  EXPECT_FALSE(check.Reduce());
  EXPECT_TRUE(fs::is_regular_file(env.Root() / "data"));
  std::ifstream in(log.EventLogPath());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("A file stands where the release has a folder: " + (env.Root() / "data").string()),
            std::string::npos)
      << text;

  if (::geteuid() != 0) GTEST_SKIP() << "giving the root to another group needs root";
  TCheckEnv loose;
  ASSERT_EQ(::chown(loose.Root().c_str(), ::geteuid(), 4242), 0);
  ASSERT_EQ(::chmod(loose.Root().c_str(), 0775), 0);
  AddFile(AddFolder(loose.Main(), "newfolder"), "x", "x");
  EXPECT_FALSE(loose.Check->Reduce());
  EXPECT_FALSE(fs::exists(loose.Root() / "newfolder"));
}

}  // namespace
