// Test helper: an update server's tree for version 1 and version 2 of a small installation, each
// with its setup script packed as "<key>.zml", signed with a key pair made at test time
// ("<key>.zml.sig"), its signed release manifest ("<key>.manifest", release = the version, expiring
// in a year), and every file carrying its SHA-256. Tests serve these trees, install them
// into a temporary root and compare the root with Files(version).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "update/signature.h"
#include "update/update_config.h"

namespace update_test {

class TUpdateFixture {
 public:
  // A fresh key pair from random bytes.
  TUpdateFixture();

  const update::TEd25519Key& PublicKey() const { return FPublicKey; }
  const update::TEd25519Key& PrivateKey() const { return FPrivateKey; }
  std::string PublicKeyHex() const;

  // The installed files of a version (1 or 2): path relative to the install root -> content.
  // Version 2 changes "bin/FenwaApp", adds "data/new.txt" and keeps "data/readme.txt" unchanged.
  static std::map<std::string, std::string> Files(int aVersion);

  // Writes the server tree of aVersion into aServer: "<aServer>/<key>.zml", its ".sig" and the
  // packed files below "<aServer>/app/". The main entry installs into "[FenwaDir]".
  void WriteServer(int aVersion, const std::filesystem::path& aServer,
                   const std::string& aProgramKey = "Merovan") const;
  // The same for any set of files (path relative to the install root -> content) as release aRelease.
  void WriteServerFiles(const std::map<std::string, std::string>& aFiles,
                        const std::filesystem::path& aServer, const std::string& aProgramKey = "Merovan",
                        std::uint64_t aRelease = 1) const;
  // Unpacks the setup script of a written tree, lets aEdit change its XML text, packs and signs it
  // again, and names it in a signed manifest of the same release: a script the publisher really
  // signed, with whatever the test needs in it.
  void RewriteScript(const std::filesystem::path& aServer, const std::function<void(std::string&)>& aEdit,
                     const std::string& aProgramKey = "Merovan") const;
  // Writes the machine folder's "update-public-key" so that the configuration trusts this fixture's key.
  void TrustKey(const update::TUpdateConfig& aConfig) const;
  // Signs (again) a file with the fixture's key: writes "<aFile>.sig".
  void Sign(const std::filesystem::path& aFile) const;
  // Writes and signs "<aServer>/<key>.manifest" for the tree's current script.
  void WriteManifest(const std::filesystem::path& aServer, const std::string& aProgramKey,
                     std::uint64_t aRelease, std::int64_t aExpires) const;
  // A year from now, in seconds since 1970 UTC.
  static std::int64_t NextYear();
  // Writes the files of aVersion below aFolder.
  static void WriteSourceTree(int aVersion, const std::filesystem::path& aFolder);
  static void WriteSourceTree(const std::map<std::string, std::string>& aFiles,
                              const std::filesystem::path& aFolder);

 private:
  update::TEd25519Key FPrivateKey{};
  update::TEd25519Key FPublicKey{};
};

}  // namespace update_test
