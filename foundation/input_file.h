// Reading a file the user named (a project, a calculation document) in one go: what is not a regular
// file is refused before it is opened, so a FIFO never blocks and a device never streams without end,
// and every refusal names the file and says what it is.
// Errors: EInputFileError, its message "<aWhat> \"<file>\" <what is wrong>" (for instance "The project
// file \"a/b.json\" is a folder, not a file").
// Thread safety: independent reads may run on any threads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/foundation_error.h"

namespace foundation {

class EInputFileError : public EFoundationError {
 public:
  using EFoundationError::EFoundationError;
};

// Why aFile cannot be read as a regular file ("is a folder, not a file", "does not exist", "is a loop
// of symbolic links", "cannot be read: Permission denied", …), or nothing when it can be opened for
// reading. Never opens anything but a regular file.
std::optional<std::string> InputFileProblem(const std::filesystem::path& aFile);

// The whole content of aFile. aWhat names the file in messages ("The project file"). Throws
// EInputFileError for an empty name, anything InputFileProblem reports and a file of more than
// aMaxBytes bytes.
std::string ReadInputFile(const std::filesystem::path& aFile, std::size_t aMaxBytes,
                          const std::string& aWhat);

}  // namespace foundation
