#include "foundation/atomic_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include "test_support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

mode_t ModeOf(const fs::path& aPath) {
  struct stat st {};
  EXPECT_EQ(::stat(aPath.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Everything but the target itself: a failed or finished save leaves no temporary behind.
int OtherEntries(const fs::path& aFolder, const std::string& aKeep) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(aFolder))
    if (entry.path().filename() != aKeep) ++count;
  return count;
}

TEST(AtomicSaveFile, CreatesANewFileWithTheRequestedModeAndMissingFolders) {
  TempDir dir;
  const fs::path target = dir.Path() / "a" / "b" / "key";
  AtomicSaveFile(target, "secret", {.FReplaceExisting = true, .FNewFileMode = 0600});
  EXPECT_EQ(ReadFile(target), "secret");
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_EQ(OtherEntries(target.parent_path(), "key"), 0);
}

TEST(AtomicSaveFile, ReplacesAFileAndKeepsItsPermissions) {
  TempDir dir;
  const fs::path target = dir.File("doc.json");
  WriteFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  AtomicSaveFile(target, "new");  // the default mode for new files would be 0644 under umask 022
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);
}

TEST(AtomicSaveFile, RefusesAReadOnlyFileAndLeavesItAsItWas) {
  TempDir dir;
  const fs::path target = dir.File("doc.json");
  WriteFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  try {
    AtomicSaveFile(target, "new");
    FAIL() << "a read-only file was replaced";
  } catch (const EDovettaError& error) {  // one root catches it, and the code says what failed
    EXPECT_EQ(error.Code(), TErrorCode::ecFileCreate);
    EXPECT_NE(std::string(error.what()).find("Cannot create file \"" + target.string() + "\"."),
              std::string::npos);
  }
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(OtherEntries(dir.Path(), "doc.json"), 0);
}

TEST(AtomicSaveFile, SavesThroughASymbolicLinkAndKeepsTheLink) {
  TempDir dir;
  fs::create_directory(dir.File("real"));
  const fs::path real = dir.File("real") / "doc.json";
  const fs::path link = dir.File("link.json");
  WriteFile(real, "old");
  fs::create_symlink("real/doc.json", link);  // relative, as users make them
  AtomicSaveFile(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
}

TEST(AtomicSaveFile, SavesThroughADanglingLinkAndKeepsTheLink) {
  TempDir dir;
  const fs::path real = dir.File("later.json");
  const fs::path link = dir.File("link.json");
  fs::create_symlink(real, link);
  AtomicSaveFile(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
}

TEST(AtomicSaveFile, WithoutReplacingNeverOverwritesAnExistingFile) {
  TempDir dir;
  const fs::path target = dir.File("key");
  WriteFile(target, "first");
  EXPECT_THROW(AtomicSaveFile(target, "second", {.FReplaceExisting = false}), EAtomicSaveError);
  EXPECT_EQ(ReadFile(target), "first");
  EXPECT_EQ(OtherEntries(dir.Path(), "key"), 0);
}

TEST(AtomicSaveFile, AFolderInPlaceOfTheTargetFailsWithoutATemporaryLeftBehind) {
  TempDir dir;
  fs::create_directories(dir.File("target") / "inside");
  EXPECT_THROW(AtomicSaveFile(dir.File("target"), "bytes"), EAtomicSaveError);
  EXPECT_TRUE(fs::is_directory(dir.File("target")));
  EXPECT_EQ(OtherEntries(dir.Path(), "target"), 0);
}

// A loop of links and a named pipe are refused, each with its reason, and stay what they were; neither
// becomes a regular file holding the bytes.
TEST(AtomicSaveFile, RefusesALoopOfLinksAndATargetThatIsNoRegularFile) {
  TempDir dir;
  fs::create_symlink("b", dir.File("a"));
  fs::create_symlink("a", dir.File("b"));
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const struct {
    const char* FName;
    const char* FReason;
    fs::file_type FType;
  } cases[] = {
      {"a", "Too many levels of symbolic links", fs::file_type::symlink},
      {"pipe", "It is not a regular file", fs::file_type::fifo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FName);
    try {
      AtomicSaveFile(dir.File(c.FName), "bytes");
      ADD_FAILURE() << "reported saved";
    } catch (const EAtomicSaveError& error) {
      EXPECT_NE(std::string(error.what()).find(c.FReason), std::string::npos) << error.what();
    }
    EXPECT_EQ(fs::symlink_status(dir.File(c.FName)).type(), c.FType);
  }
  EXPECT_EQ(fs::read_symlink(dir.File("a")), "b");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
}

// A file name of the longest length the folder takes is saved, and replaced, like any other.
TEST(AtomicSaveFile, SavesAFileWhoseNameHasTheLongestLengthTheFolderTakes) {
  TempDir dir;
  const long longest = ::pathconf(dir.Path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 40);
  // Two-byte characters up to the limit, so that a cut temporary name must keep whole characters.
  std::string name;
  while (name.size() + 2 <= static_cast<std::size_t>(longest)) name += "\xC3\xA9";
  name.resize(static_cast<std::size_t>(longest), 'x');
  const fs::path target = dir.File(name);
  AtomicSaveFile(target, "first");
  AtomicSaveFile(target, "second");
  EXPECT_EQ(ReadFile(target), "second");
  EXPECT_EQ(OtherEntries(dir.Path(), name), 0);
}

// A save killed half-way leaves its temporary; the next save of the same target removes it, while the
// temporary of a save still in progress (locked by it) and files of other names stay.
TEST(TAtomicFileWriter, TheNextSaveRemovesTheTemporaryOfAKilledSave) {
  TempDir dir;
  const fs::path target = dir.Path() / "project.qorvat";
  WriteFile(target, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TAtomicFileWriter writer(target);
    writer.Write("half a proj");
    ::kill(::getpid(), SIGKILL);  // no destructor runs, as in a crash
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(OtherEntries(dir.Path(), "project.qorvat"), 1);  // the orphan
  WriteFile(dir.Path() / ".project.qorvat.notmine.tmp", "someone else's");
  WriteFile(dir.Path() / ".other.abcdefghij.tmp", "another target's");

  TAtomicFileWriter living(target);  // removes the orphan, keeps the rest
  EXPECT_EQ(OtherEntries(dir.Path(), "project.qorvat"), 3);
  AtomicSaveFile(target, "new");  // leaves the living save's temporary alone
  EXPECT_TRUE(fs::exists(living.TemporaryPath()));
  living.Write("newest");
  living.Commit();
  EXPECT_EQ(ReadFile(target), "newest");
  EXPECT_EQ(OtherEntries(dir.Path(), "project.qorvat"), 2);
  EXPECT_TRUE(fs::exists(dir.Path() / ".project.qorvat.notmine.tmp"));
  EXPECT_TRUE(fs::exists(dir.Path() / ".other.abcdefghij.tmp"));
}

// An empty name is said as such, not as the library's "filesystem error: cannot make absolute path".
TEST(AtomicSaveFile, AnEmptyFileNameIsSaidAsSuch) {
  try {
    AtomicSaveFile("", "bytes");
    FAIL() << "saved";
  } catch (const EAtomicSaveError& error) {
    EXPECT_STREQ(error.what(), "Cannot create file \"\". No file name was given");
  }
}

TEST(TAtomicFileWriter, DroppedWithoutCommitLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const fs::path target = dir.File("catalogue.db");
  WriteFile(target, "old");
  {
    TAtomicFileWriter writer(target);
    writer.Write("half");
    EXPECT_TRUE(fs::exists(writer.TemporaryPath()));
    EXPECT_EQ(writer.TemporaryPath().parent_path(), dir.Path());
    // A hidden name that starts with the target's own, cut at a character boundary.
    const std::string temporary = writer.TemporaryPath().filename().string();
    EXPECT_TRUE(temporary.starts_with(".catalogue.db.")) << temporary;
    EXPECT_LE(temporary.size(), 32u);
  }
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(OtherEntries(dir.Path(), "catalogue.db"), 0);
}

}  // namespace
}  // namespace foundation

namespace foundation {
namespace {

// Four processes save one file 100 times each: every save lands, none takes another's finished
// temporary for an orphan between its close and its rename, and the file is always one whole save.
TEST(AtomicSaveFile, ConcurrentSavesOfOneFileAllComplete) {
  TempDir dir;
  const fs::path target = dir.Path() / "shared.qorvat";
  WriteFile(target, "old");
  constexpr int cProcesses = 4;
  constexpr int cSaves = 100;
  pid_t children[cProcesses] = {};
  for (int p = 0; p < cProcesses; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      int failed = 0;
      for (int i = 0; i < cSaves; ++i) {
        try {
          AtomicSaveFile(target,
                         "save " + std::to_string(p) + " " + std::to_string(i) + std::string(4096, 'x'));
        } catch (const EAtomicSaveError&) {
          ++failed;
        }
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string last = ReadFile(target);
  EXPECT_TRUE(last.starts_with("save ") && last.ends_with(std::string(4096, 'x')));
  EXPECT_EQ(OtherEntries(dir.Path(), "shared.qorvat"), 0);
}

}  // namespace
}  // namespace foundation
