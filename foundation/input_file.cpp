/*
 * Checks that a path names a readable regular file and reads its whole content into a string under
 * a size limit. The check yields a sentence fragment such as "does not exist", or nothing when no
 * problem was found. Reading runs that check first, then repeats the kind test on the opened
 * descriptor, because the path may name something else by then. Problems found while reading are
 * thrown as EInputFileError, built from aWhat, the quoted path and the fragment.
 */
#include "foundation/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"

namespace foundation {

namespace {

std::string ErrnoText(int aError) {
  return std::generic_category().message(aError);
}

// What a file of this kind is, when it is no regular file.
std::optional<std::string> KindProblem(mode_t aMode) {
  if (S_ISREG(aMode)) return std::nullopt;
  if (S_ISDIR(aMode)) return "is a folder, not a file";
  if (S_ISFIFO(aMode)) return "is a FIFO (named pipe), not a file";
  if (S_ISSOCK(aMode)) return "is a socket, not a file";
  if (S_ISCHR(aMode) || S_ISBLK(aMode)) return "is a device, not a file";
  return "is not a regular file";
}

// ENOTDIR arises for a path like "a.txt/b" where a.txt is a plain file.
std::string StatProblem(int aError) {
  switch (aError) {
    case ENOENT:
      return "does not exist";
    case ENOTDIR:
      return "does not exist (a part of its path is no folder)";
    case ELOOP:
      return "is a loop of symbolic links";
    default:
      return "cannot be read: " + ErrnoText(aError);
  }
}

}  // namespace

std::optional<std::string> InputFileProblem(const std::filesystem::path& aFile) {
  if (aFile.empty()) return "has no name";
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file is accepted and a dangling one "does
  // not exist".
  if (::stat(aFile.c_str(), &status) != 0) return StatProblem(errno);
  // Tested before the access rights, so a folder is reported as a folder even when it is
  // unreadable too.
  if (auto problem = KindProblem(status.st_mode)) return problem;
  if (::access(aFile.c_str(), R_OK) != 0) return "cannot be read: " + ErrnoText(errno);
  return std::nullopt;
}

std::string ReadInputFile(const std::filesystem::path& aFile, std::size_t aMaxBytes,
                          const std::string& aWhat) {
  if (aFile.empty()) throw EInputFileError(aWhat + " has no name: no file was given");
  // Always throws; the code after each call relies on it not returning.
  const auto fail = [&](const std::string& aProblem) {
    throw EInputFileError(aWhat + " \"" + aFile.string() + "\" " + aProblem);
  };
  if (const auto problem = InputFileProblem(aFile)) fail(*problem);
  // O_NONBLOCK: a file replaced by a FIFO since the check must not hang the open.
  const TFileDescriptor file(::open(aFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.Valid()) fail(StatProblem(errno));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) fail(StatProblem(errno));
  if (auto problem = KindProblem(status.st_mode)) fail(*problem);
  const auto tooLarge = [&] {
    fail("is larger than " + std::to_string(aMaxBytes) + " bytes, more than such a file can hold");
  };
  // Refuses an oversized file before reading it. Exactly aMaxBytes is still allowed: with a limit
  // of 1000, 1000 bytes pass and 1001 fail.
  if (static_cast<unsigned long long>(status.st_size) > aMaxBytes) tooLarge();
  std::string text;
  // A file that grows while it is read is held to the same bound.
  const auto read = ReadToEnd(file.Get(), text, aMaxBytes);
  if (read.FError != 0) fail("cannot be read: " + ErrnoText(read.FError));
  if (read.FTooLarge) tooLarge();
  return text;
}

}  // namespace foundation
