// Builds an update server's tree from a folder tree: every file packed (zlib_handler.h) below
// <server>/<main entry name>/, and the setup script that describes them, packed as
// <server>/<program key>.zml. Tests of the update system serve such trees; people use it through
// "update-pack tree".
// Errors: ESetupScriptError when a file cannot be packed, a name is unsafe, or the script cannot
// be written. Thread safety: one build per thread.
#pragma once

#include <filesystem>
#include <string>

#include "update/zlib_handler.h"

namespace update {

struct TServerTreeOptions {
  std::string FProgramKey = "Merovan";     // the script is <key>.zml
  std::string FMainName = "app";           // the main entry's folder on the server
  std::string FSpecialDir = "[FenwaDir]";  // where the main entry installs
  std::string FMainURL;                    // the script's MainURL (empty: the job's address)
  std::string FPackedSuffix = ".qz";       // packed name = file name + suffix
  TZlibCompressionLevel FLevel = TZlibCompressionLevel::zlMax;
};

void BuildServerTree(const std::filesystem::path& aSource, const std::filesystem::path& aServer,
                     const TServerTreeOptions& aOptions = {});

}  // namespace update
