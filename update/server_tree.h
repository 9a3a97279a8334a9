// Builds an update server's tree from a folder tree: every file packed (zlib_handler.h) below
// <server>/<main entry name>/, and the setup script that describes them, packed as
// <server>/<program key>.zml, with the release manifest (release_manifest.h) that names it,
// <server>/<program key>.manifest; both are signed afterwards ("update-sign sign"). Tests of the update
// system serve such trees; people use it through "update-pack tree". Errors: ESetupScriptError when a file
// cannot be packed, a name is unsafe, or the script cannot be written. Thread safety: one build per thread.
#pragma once

#include <cstdint>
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
  std::uint64_t FRelease = 0;  // the manifest's release number; 0 is refused
  std::int64_t FExpires = 0;   // the manifest's expiry, seconds since 1970 UTC
};

void BuildServerTree(const std::filesystem::path& aSource, const std::filesystem::path& aServer,
                     const TServerTreeOptions& aOptions = {});

}  // namespace update
