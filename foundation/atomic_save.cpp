#include "foundation/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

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

// A short name whatever the target's length: a target name the file system just accepts must not be
// refused because its temporary is longer. The leading part of the target's name (cut at a character
// boundary) tells whose temporary a file left by a crash was.
std::string TemporaryName(const std::filesystem::path& aFinal) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  constexpr std::size_t cNameBytes = 16;
  std::string stem = aFinal.filename().string();
  if (stem.size() > cNameBytes) {
    std::size_t cut = cNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  constexpr char cDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // The process id keeps a forked child, which inherits the generator's state, off its parent's names.
  std::uint64_t bits = random() ^ (static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u);
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + std::string in optimised builds.
  std::string name(1, '.');
  name += stem;
  name += '.';
  for (int i = 0; i < 10; ++i, bits /= 36) name += cDigits[bits % 36];
  name += ".tmp";
  return name;
}

void SyncFolder(const std::filesystem::path& aFolder) {
  // A folder that cannot be synchronised does not undo a save that is already in place.
  const int fd = ::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(const std::filesystem::path& aTarget, const TAtomicSaveOptions& aOptions)
    : FTarget(aTarget), FOptions(aOptions) {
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
  if (exists && S_ISREG(existing.st_mode) &&
      ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(FFinal.c_str(), W_OK) != 0))
    Fail(std::generic_category().message(EACCES));
  for (int attempt = 0; attempt < 100 && FFd < 0; ++attempt) {
    FTemporary = folder / TemporaryName(FFinal);
    FFd = ::open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 FOptions.FNewFileMode);
    if (FFd < 0 && errno != EEXIST) {
      const int error = errno;
      FTemporary.clear();
      Fail(std::generic_category().message(error));
    }
  }
  if (FFd < 0) {
    FTemporary.clear();
    Fail("No temporary file name is free");
  }
  // The replacement keeps the permissions of the file it replaces.
  if (exists && S_ISREG(existing.st_mode) && ::fchmod(FFd, existing.st_mode & 07777) != 0) FailErrno(errno);
}

TAtomicFileWriter::~TAtomicFileWriter() {
  Discard();
}

void TAtomicFileWriter::Write(std::string_view aBytes) {
  if (FFd < 0) Fail("The file is already closed");
  std::size_t written = 0;
  while (written < aBytes.size()) {
    const ssize_t n = ::write(FFd, aBytes.data() + written, aBytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno);
    }
    written += static_cast<std::size_t>(n);
  }
}

void TAtomicFileWriter::Commit() {
  if (FFd < 0) Fail("The file is already closed");
  if (::fsync(FFd) != 0) FailErrno(errno);
  const int closeResult = ::close(FFd);
  FFd = -1;
  if (closeResult != 0) FailErrno(errno);
  if (FOptions.FReplaceExisting) {
    if (::rename(FTemporary.c_str(), FFinal.c_str()) != 0) FailErrno(errno);
  } else {
    // link() refuses an existing name, so a file that appeared meanwhile is never replaced.
    if (::link(FTemporary.c_str(), FFinal.c_str()) != 0) FailErrno(errno);
    ::unlink(FTemporary.c_str());
  }
  FCommitted = true;
  FTemporary.clear();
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
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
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
