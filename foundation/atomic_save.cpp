#include "foundation/atomic_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/descriptor_io.h"

namespace foundation {

namespace {

// Links are followed by hand, not with canonical(), so a dangling link still names the file it would
// create, and the link itself is never replaced by the rename. A chain that does not end within the
// system's own bound (a loop) answers ELOOP, and a link that cannot be read its error: renaming over
// such a link would replace the link by a regular file.
std::filesystem::path ResolveLinks(const std::filesystem::path& aTarget, std::error_code& aError) {
  std::filesystem::path path = std::filesystem::absolute(aTarget);
  for (int hop = 0; hop < 40; ++hop) {
    if (!std::filesystem::is_symlink(path, aError)) {
      aError.clear();
      return path;
    }
    std::filesystem::path next = std::filesystem::read_symlink(path, aError);
    if (aError) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  aError = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return path;
}

constexpr char cDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t cRandomDigits = 10;
constexpr std::string_view cTemporaryEnd = ".tmp";

// The leading part of the target's name (cut at a character boundary) that its temporaries carry.
std::string TemporaryStem(const std::filesystem::path& aFinal) {
  constexpr std::size_t cNameBytes = 16;
  std::string stem = aFinal.filename().string();
  if (stem.size() > cNameBytes) {
    std::size_t cut = cNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  return stem;
}

// Whether aName is a temporary name TemporaryName gives for a target of this stem.
bool IsTemporaryNameOf(std::string_view aName, const std::string& aStem) {
  const std::size_t head = 1 + aStem.size() + 1;
  if (aName.size() != head + cRandomDigits + cTemporaryEnd.size()) return false;
  if (aName[0] != '.' || aName.substr(1, aStem.size()) != aStem || aName[head - 1] != '.') return false;
  if (!aName.ends_with(cTemporaryEnd)) return false;
  const std::string_view digits = aName.substr(head, cRandomDigits);
  return digits.find_first_not_of(cDigits) == std::string_view::npos;
}

// A short name whatever the target's length: a target name the file system just accepts must not be
// refused because its temporary is longer. The leading part of the target's name tells whose temporary
// a file left by a crash was.
std::string TemporaryName(const std::filesystem::path& aFinal) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string stem = TemporaryStem(aFinal);
  // The process id keeps a forked child, which inherits the generator's state, off its parent's names.
  std::uint64_t bits = random() ^ (static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u);
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + std::string in optimised builds.
  std::string name(1, '.');
  name += stem;
  name += '.';
  for (std::size_t i = 0; i < cRandomDigits; ++i, bits /= 36) name += cDigits[bits % 36];
  name += cTemporaryEnd;
  return name;
}

// Removes the temporaries of aFinal that a killed save left behind. A save in progress holds a lock on
// its temporary for its whole life (the kernel drops it when the process dies), so only a temporary
// whose lock can be taken is an orphan; files of other users, links and other kinds are never touched.
void RemoveOrphanedTemporaries(const std::filesystem::path& aFinal) {
  const std::string stem = TemporaryStem(aFinal);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(aFinal.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporaryNameOf(name, stem)) continue;
    const TFileDescriptor fd(::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) continue;
    struct stat status {};
    if (::fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
      ::unlink(entry.path().c_str());
  }
}

// Whether aPath still names the file open as aFd: another save's clean-up may have removed a temporary
// between its creation and its lock.
bool StillNamed(const std::filesystem::path& aPath, int aFd) {
  struct stat byPath {
  }, byFd{};
  return ::stat(aPath.c_str(), &byPath) == 0 && ::fstat(aFd, &byFd) == 0 && byPath.st_dev == byFd.st_dev &&
         byPath.st_ino == byFd.st_ino;
}

void SyncFolder(const std::filesystem::path& aFolder) {
  // A folder that cannot be synchronised does not undo a save that is already in place.
  const TFileDescriptor fd(::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(const std::filesystem::path& aTarget, const TAtomicSaveOptions& aOptions)
    : FTarget(aTarget), FOptions(aOptions) {
  if (aTarget.empty()) Fail("No file name was given");
  std::error_code ec;
  FFinal = ResolveLinks(aTarget, ec);
  if (ec) Fail(ec.message());
  const std::filesystem::path folder = FFinal.parent_path();
  if (FOptions.FCreateFolders) {
    std::filesystem::create_directories(folder, ec);
    if (ec) Fail(ec.message());
  }
  struct stat existing {};
  const bool exists = ::stat(FFinal.c_str(), &existing) == 0;
  if (exists && !FOptions.FReplaceExisting) Fail(std::generic_category().message(EEXIST));
  // A folder, pipe, socket or device is never replaced by a regular file.
  if (exists && !S_ISREG(existing.st_mode)) Fail("It is not a regular file");
  // Renaming over a file needs only the folder's permission; a file marked read-only (no write
  // permission for anyone) or not writable by us must refuse the save as writing it in place would.
  // A read-only file system says so ("Read-only file system"), not "Permission denied".
  if (exists && S_ISREG(existing.st_mode) && ::access(FFinal.c_str(), W_OK) != 0)
    Fail(std::generic_category().message(errno));
  if (exists && S_ISREG(existing.st_mode) && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    Fail(std::generic_category().message(EACCES));
  RemoveOrphanedTemporaries(FFinal);
  for (int attempt = 0; attempt < 100 && !FFd.Valid(); ++attempt) {
    FTemporary = folder / TemporaryName(FFinal);
    FFd.Reset(::open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     FOptions.FNewFileMode));
    if (!FFd.Valid() && errno != EEXIST) {
      const int error = errno;
      FTemporary.clear();
      Fail(std::generic_category().message(error));
    }
    // The lock marks the temporary as in use until the descriptor closes.
    if (FFd.Valid() && ::flock(FFd.Get(), LOCK_EX) != 0) {
      const int error = errno;
      ::unlink(FTemporary.c_str());
      FFd.Reset();
      FTemporary.clear();
      Fail(std::generic_category().message(error));
    }
    if (FFd.Valid() && !StillNamed(FTemporary, FFd.Get())) FFd.Reset();
  }
  if (!FFd.Valid()) {
    FTemporary.clear();
    Fail("No temporary file name is free");
  }
  // The replacement keeps the permissions of the file it replaces.
  if (exists && S_ISREG(existing.st_mode) && ::fchmod(FFd.Get(), existing.st_mode & 07777) != 0)
    FailErrno(errno);
}

TAtomicFileWriter::~TAtomicFileWriter() {
  Discard();
}

void TAtomicFileWriter::Write(std::string_view aBytes) {
  if (!FFd.Valid()) Fail("The file is already closed");
  if (const int error = WriteAll(FFd.Get(), aBytes)) FailErrno(error);
}

void TAtomicFileWriter::Commit() {
  if (!FFd.Valid()) Fail("The file is already closed");
  if (::fsync(FFd.Get()) != 0) FailErrno(errno);
  // The descriptor, and with it the lock, stays open until the temporary's name is gone: closed before
  // the rename, a finished temporary would look orphaned to the next save of the same target, which
  // would remove it under this one's rename.
  if (FOptions.FReplaceExisting) {
    if (::rename(FTemporary.c_str(), FFinal.c_str()) != 0) FailErrno(errno);
  } else {
    // link() refuses an existing name, so a file that appeared meanwhile is never replaced.
    if (::link(FTemporary.c_str(), FFinal.c_str()) != 0) FailErrno(errno);
    ::unlink(FTemporary.c_str());
  }
  FCommitted = true;
  FTemporary.clear();
  // The bytes are on disk (fsync above) and in place; a close that reports an error changes neither.
  FFd.Reset();
  SyncFolder(FFinal.parent_path());
}

void TAtomicFileWriter::Fail(const std::string& aReason) const {
  throw EAtomicSaveError("Cannot create file \"" + FTarget.string() + "\". " + aReason);
}

void TAtomicFileWriter::FailErrno(int aError) {
  Discard();
  Fail(std::generic_category().message(aError));
}

void TAtomicFileWriter::Discard() noexcept {
  FFd.Reset();
  if (!FCommitted && !FTemporary.empty()) ::unlink(FTemporary.c_str());
  FTemporary.clear();
}

void AtomicSaveFile(const std::filesystem::path& aTarget, std::string_view aBytes,
                    const TAtomicSaveOptions& aOptions) {
  TAtomicFileWriter writer(aTarget, aOptions);
  writer.Write(aBytes);
  writer.Commit();
}

}  // namespace foundation
