// update-sign: the publisher's side of the setup scripts' signatures.
//   update-sign keygen PRIVATE_KEY_FILE   makes a key pair; writes the private key (hex, mode 0600,
//                                         never over an existing file) and prints the public key,
//                                         the content of every client's update-public-key file
//   update-sign sign PRIVATE_KEY_FILE FILE  writes FILE.sig (64 raw bytes) beside FILE
//   update-sign verify PUBLIC_KEY_HEX FILE  exit status 0 when FILE.sig is FILE's signature
// A server tree made by "update-pack tree" is complete once every "<key>.zml" and "<key>.manifest" is
// signed.
#include <sys/random.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/atomic_save.h"
#include "update/signature.h"

namespace {

using namespace update;

std::optional<std::string> ReadWhole(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<TEd25519Key> ReadPrivateKey(const std::filesystem::path& aFile) {
  auto text = ReadWhole(aFile);
  if (!text) return std::nullopt;
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  return ParseEd25519Key(*text);
}

int Usage() {
  std::fprintf(stderr,
               "usage: update-sign keygen PRIVATE_KEY_FILE\n"
               "       update-sign sign PRIVATE_KEY_FILE FILE\n"
               "       update-sign verify PUBLIC_KEY_HEX FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view command = argv[1];
  try {
    if (command == "keygen" && argc == 3) {
      TEd25519Key seed{};
      if (::getrandom(seed.data(), seed.size(), 0) != static_cast<ssize_t>(seed.size())) {
        std::perror("update-sign: no random bytes");
        return 1;
      }
      const std::string hex =
          ToHex(std::string_view(reinterpret_cast<const char*>(seed.data()), seed.size()));
      foundation::AtomicSaveFile(argv[2], hex + "\n", {.FReplaceExisting = false, .FNewFileMode = 0600});
      const TEd25519Key publicKey = Ed25519PublicKey(seed);
      std::printf(
          "%s\n",
          ToHex(std::string_view(reinterpret_cast<const char*>(publicKey.data()), publicKey.size())).c_str());
      return 0;
    }
    if (command == "sign" && argc == 4) {
      const auto key = ReadPrivateKey(argv[2]);
      const auto bytes = ReadWhole(argv[3]);
      if (!key || !bytes) {
        std::fprintf(stderr, "update-sign: cannot read the key or the file\n");
        return 1;
      }
      foundation::AtomicSaveFile(ScriptSignaturePath(argv[3]), Ed25519Sign(*key, *bytes),
                                 {.FNewFileMode = 0644});
      return 0;
    }
    if (command == "verify" && argc == 4) {
      const auto key = ParseEd25519Key(argv[2]);
      if (!key) return Usage();
      const bool good = VerifyFileSignature(*key, argv[3]);
      std::printf("%s\n", good ? "good signature" : "BAD signature");
      return good ? 0 : 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "update-sign: %s\n", error.what());
    return 1;
  }
  return Usage();
}
