#include "update/service_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct TLockFolders {
  test_support::TempDir Dir;
  update::TUpdateConfig Config;
  fs::path LockFile;

  TLockFolders() {
    Config.FRoot = Dir.Path();
    const fs::path locks = Config.DataDir() / update::ServiceLockFolderName;
    fs::create_directories(locks);
    fs::permissions(locks, fs::perms::owner_all);
    LockFile = locks / update::ServiceLockFileName;
  }
};

// What another account could leave at the data folder's lock file while it could enter its lock
// folder: a FIFO, or a second name of a file it keeps elsewhere (through which it could open the file
// and hold the lock). The service refuses both, naming the file; a plain file of its own it takes.
TEST(TServiceLock, RefusesALockFileThatIsNoPlainFileWithOneName) {
  {
    TLockFolders folders;
    ASSERT_EQ(::mkfifo(folders.LockFile.c_str(), 0600), 0);
    const update::TServiceLock lock(folders.Config);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Problem().find(folders.LockFile.string() + " is not a file of this service"),
              std::string::npos)
        << lock.Problem();
  }
  {
    TLockFolders folders;
    const fs::path kept = folders.Dir.Path() / "kept-elsewhere";
    test_support::WriteFile(kept, "");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(kept, folders.LockFile);
    const update::TServiceLock lock(folders.Config);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Problem().find(folders.LockFile.string() + " has another name"), std::string::npos)
        << lock.Problem();
    // Once the second name is gone the same file is the service's alone.
    fs::remove(kept);
    const update::TServiceLock again(folders.Config);
    EXPECT_TRUE(again.Held()) << again.Problem();
  }
}

}  // namespace
