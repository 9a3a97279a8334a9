// Saving a file so that it is either the old file or the whole new one, never a half-written mix:
// every writer of the program (project files, calculation documents, the catalogue key and database)
// goes through this one helper.
//
// The bytes go to a temporary file in the target's own folder (so the final rename never crosses a
// file system), which is synchronised to disk and renamed over the target; the folder is synchronised
// after the rename. On any failure the previous file is left untouched and the temporary is removed.
// - A target that is a symbolic link (also a dangling one) is saved where the link points; the link
//   stays a link. A loop of links is refused ("Too many levels of symbolic links").
// - An existing target that is not a regular file (a folder, a pipe, a socket, a device) is refused.
// - The temporary's name is at most 32 bytes, so any name the file system takes can be saved.
// - A save holds a lock on its temporary while it lives, until its rename is done; the temporaries of
//   the same target that no save holds (left by a killed process) are removed when the next save of
//   the target begins.
// - A replaced file keeps its permission bits; a new file gets TAtomicSaveOptions::FNewFileMode
//   (less the process umask).
// - A target nobody may write (no write bit) or that this process may not write is refused, as
//   writing it in place would be.
// - With FReplaceExisting false, an existing target is never replaced (the save fails instead).
// Errors: EAtomicSaveError "Cannot create file \"<target>\". <reason>", code ecFileCreate.
// Thread safety: independent saves may run on any threads; two saves of one target race as two
// renames do (the last one wins, both complete).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "foundation/file_descriptor.h"
#include "foundation/foundation_error.h"

namespace foundation {

class EAtomicSaveError : public EFoundationError {
 public:
  explicit EAtomicSaveError(const std::string& aMessage)
      : EFoundationError(aMessage, TErrorCode::ecFileCreate) {}
};

struct TAtomicSaveOptions {
  bool FReplaceExisting = true;  // false: an existing target makes the save fail, it is never replaced
  mode_t FNewFileMode = 0666;    // permission bits of a new file, before the umask
  bool FCreateFolders = true;    // create missing folders of the target
};

// One save in progress: the temporary file exists from construction on; Commit() puts it in place.
// Destroying an uncommitted writer removes the temporary. A caller that lets another library write
// the file (SQLite) may write to TemporaryPath() itself and then call Commit().
class TAtomicFileWriter {
 public:
  explicit TAtomicFileWriter(const std::filesystem::path& aTarget, const TAtomicSaveOptions& aOptions = {});
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  // The file the bytes go to until Commit().
  const std::filesystem::path& TemporaryPath() const { return FTemporary; }
  // The file that Commit() replaces: the target, or where its symbolic links lead.
  const std::filesystem::path& FinalPath() const { return FFinal; }

  // Appends bytes to the temporary file.
  void Write(std::string_view aBytes);
  // Synchronises the temporary to disk and renames it over the final path. Once only.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& aReason) const;
  [[noreturn]] void FailErrno(int aError);
  void Discard() noexcept;

  std::filesystem::path FTarget;     // as the caller named it, for messages
  std::filesystem::path FFinal;      // the symbolic links resolved
  std::filesystem::path FTemporary;  // in the final path's folder
  TAtomicSaveOptions FOptions;
  TFileDescriptor FFd;
  bool FCommitted = false;
};

// Saves aBytes to aTarget in one step (see above).
void AtomicSaveFile(const std::filesystem::path& aTarget, std::string_view aBytes,
                    const TAtomicSaveOptions& aOptions = {});

}  // namespace foundation
