#include "update/tests/update_fixture.h"

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

#include "foundation/atomic_save.h"
#include "test_support/temp_dir.h"
#include "update/machine_values.h"
#include "update/release_manifest.h"
#include "update/server_tree.h"
#include "update/zlib_handler.h"

namespace update_test {

TUpdateFixture::TUpdateFixture() {
  std::random_device random;
  for (auto& byte : FPrivateKey) byte = static_cast<std::uint8_t>(random());
  FPublicKey = update::Ed25519PublicKey(FPrivateKey);
}

std::string TUpdateFixture::PublicKeyHex() const {
  return update::ToHex(std::string_view(reinterpret_cast<const char*>(FPublicKey.data()), FPublicKey.size()));
}

std::map<std::string, std::string> TUpdateFixture::Files(int aVersion) {
  if (aVersion == 1)
    return {{"bin/FenwaApp", "#!/bin/sh\necho version 1\n"},
            {"data/readme.txt", "Read me, unchanged from version 1 on.\n"}};
  return {{"bin/FenwaApp", "#!/bin/sh\necho version 2, a little longer\n"},
          {"data/new.txt", "Added in version 2.\n"},
          {"data/readme.txt", "Read me, unchanged from version 1 on.\n"}};
}

void TUpdateFixture::WriteSourceTree(int aVersion, const std::filesystem::path& aFolder) {
  WriteSourceTree(Files(aVersion), aFolder);
}

void TUpdateFixture::WriteSourceTree(const std::map<std::string, std::string>& aFiles,
                                     const std::filesystem::path& aFolder) {
  for (const auto& [path, content] : aFiles)
    foundation::AtomicSaveFile(aFolder / path, content, {.FNewFileMode = 0644});
}

void TUpdateFixture::WriteServer(int aVersion, const std::filesystem::path& aServer,
                                 const std::string& aProgramKey) const {
  WriteServerFiles(Files(aVersion), aServer, aProgramKey, static_cast<std::uint64_t>(aVersion));
}

void TUpdateFixture::RewriteScript(const std::filesystem::path& aServer,
                                   const std::function<void(std::string&)>& aEdit,
                                   const std::string& aProgramKey) const {
  const std::filesystem::path packed = aServer / (aProgramKey + ".zml");
  const std::filesystem::path xml = aServer / (aProgramKey + ".xml");
  update::TZlibHandler unpacker;
  unpacker.SetInput(packed);
  unpacker.SetOutput(xml);
  std::filesystem::path unpacked;
  if (unpacker.UnCompress(unpacked) != update::TZlibResult::zrOK)
    throw std::runtime_error("Cannot unpack the script");
  std::ifstream in(unpacked, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  aEdit(text);
  foundation::AtomicSaveFile(xml, text);
  if (unpacked != xml) std::filesystem::remove(unpacked);
  update::TZlibHandler packer;
  packer.SetInput(xml);
  packer.SetOutput(packed);
  const update::TZlibResult result = packer.Compress();
  std::filesystem::remove(xml);
  if (result != update::TZlibResult::zrOK) throw std::runtime_error("Cannot pack the script");
  Sign(packed);
  const auto manifest = update::ParseReleaseManifest(
      test_support::ReadFile(aServer / (aProgramKey + std::string(update::ReleaseManifestSuffix))));
  if (!manifest) throw std::runtime_error("The tree has no manifest");
  WriteManifest(aServer, aProgramKey, manifest->Release, manifest->Expires);
}

void TUpdateFixture::WriteManifest(const std::filesystem::path& aServer, const std::string& aProgramKey,
                                   std::uint64_t aRelease, std::int64_t aExpires) const {
  const std::filesystem::path file = aServer / (aProgramKey + std::string(update::ReleaseManifestSuffix));
  const auto digest = update::Sha256FileHex(aServer / (aProgramKey + ".zml"));
  if (!digest) throw std::runtime_error("Cannot read the script");
  foundation::AtomicSaveFile(file, update::FormatReleaseManifest({aProgramKey, aRelease, aExpires, *digest}),
                             {.FNewFileMode = 0644});
  Sign(file);
}

std::int64_t TUpdateFixture::NextYear() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch() + std::chrono::days(365))
      .count();
}

void TUpdateFixture::WriteServerFiles(const std::map<std::string, std::string>& aFiles,
                                      const std::filesystem::path& aServer, const std::string& aProgramKey,
                                      std::uint64_t aRelease) const {
  const std::filesystem::path source = aServer.parent_path() / (aServer.filename().string() + ".source");
  std::filesystem::remove_all(source);
  WriteSourceTree(aFiles, source);
  update::TServerTreeOptions options;
  options.FProgramKey = aProgramKey;
  options.FRelease = aRelease;
  options.FExpires = NextYear();
  update::BuildServerTree(source, aServer, options);
  std::filesystem::remove_all(source);
  Sign(aServer / (aProgramKey + ".zml"));
  Sign(aServer / (aProgramKey + std::string(update::ReleaseManifestSuffix)));
}

void TUpdateFixture::TrustKey(const update::TUpdateConfig& aConfig) const {
  foundation::AtomicSaveFile(aConfig.MachineDir() / update::PublicKeyFileName, PublicKeyHex() + "\n",
                             {.FNewFileMode = 0644});
}

void TUpdateFixture::Sign(const std::filesystem::path& aFile) const {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + aFile.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  foundation::AtomicSaveFile(update::ScriptSignaturePath(aFile), update::Ed25519Sign(FPrivateKey, bytes),
                             {.FNewFileMode = 0644});
}

}  // namespace update_test
