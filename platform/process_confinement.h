// A process's confinement of itself, for a root service that may be started without a service manager
// that confines it (by hand, by its updater): every capability given up, no new privileges, and
// writes limited to named folders with Landlock where the kernel has it.
// Threads: call both from the process's only thread, before it starts any other; each holds for the
// calling thread and everything it starts afterwards (threads and programs), and cannot be undone.
// Errors: nothing throws; each answers what it did and, when it failed, why.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct TPrivilegeDrop {
  bool Ok = false;      // no capability is left in any set and no-new-privileges is on
  std::string Problem;  // why not, when not
};

// Clears the bounding, ambient, inheritable, permitted and effective capability sets (the bounding
// set first, while the right to shrink it is still held) and sets no-new-privileges, so no program
// the process starts gains a capability or another user through its file (set-user-id, file
// capabilities, a root uid's implicit capabilities).
TPrivilegeDrop DropAllPrivileges();

struct TWriteConfinement {
  int LandlockAbi = 0;         // the Landlock version in force; 0 when the kernel has none (nothing limited)
  bool Ok = false;             // in force, or the kernel has no Landlock at all
  bool SignalsScoped = false;  // signals and abstract sockets reach no process outside (ABI 6 and later)
  std::string Problem;         // why not, when not Ok; what is missing, when the kernel has no Landlock
};

// Limits every write of the process (making, writing, truncating, renaming, linking, removing files
// and folders) to aFolders and what lies below them, and opening aWritableFiles for writing (each a
// file, /dev/null say); reading and running programs stay as they are. Where the kernel's Landlock is
// new enough the process can no longer send a signal to a process outside its confinement nor reach
// an abstract socket one made. A folder that does not exist is skipped (nothing below it is
// writable). Needs no-new-privileges (DropAllPrivileges) or the right to administer the system.
TWriteConfinement RestrictWritesTo(const std::vector<std::filesystem::path>& aFolders,
                                   const std::vector<std::filesystem::path>& aWritableFiles);

}  // namespace platform
