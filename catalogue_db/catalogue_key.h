// The catalogue key: a setting of the installation, 64 characters of the Base64 alphabet, kept in a
// key file beside the database. The text decodes to 48 bytes, of which the first 32 are the AES-256
// page key handed to SQLCipher as a raw key (the text is already random, so no password stretching
// is applied). Header-only so that the build-time catalogue builder can use it without the catalogue
// libraries (it needs only foundation's atomic save).
// Key texts are secrets: nothing here prints or logs them, and error messages never contain them.
#pragma once

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "catalogue/catalogue_error.h"
#include "foundation/atomic_save.h"

namespace catalogue {

inline constexpr std::size_t cCatalogueKeyLength = 64;
inline constexpr std::string_view cCatalogueKeyFileName = "FenwaAnchor.key";
// Environment variable naming another key file (tests, installations with the key elsewhere).
inline constexpr const char* cCatalogueKeyFileVariable = "DOVETTA_CATALOGUE_KEY_FILE";

namespace catalogue_key_detail {
constexpr std::string_view cAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int Sextet(char c) {
  const std::size_t at = cAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}
}  // namespace catalogue_key_detail

// True for exactly 64 characters of the Base64 alphabet (no padding, no blanks).
inline bool IsValidCatalogueKey(std::string_view key) {
  if (key.size() != cCatalogueKeyLength) return false;
  for (char c : key)
    if (catalogue_key_detail::Sextet(c) < 0) return false;
  return true;
}

// The SQLCipher key pragma argument for a key text: "x'<64 hex digits>'" (raw 256-bit key).
// Throws ECatalogueError("Invalid catalogue key") for a text that is not a valid key.
inline std::string CatalogueRawKey(std::string_view key) {
  if (!IsValidCatalogueKey(key)) throw ECatalogueError("Invalid catalogue key");
  std::array<unsigned char, 48> bytes{};
  for (std::size_t group = 0; group < 16; ++group) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = (value << 6) | static_cast<unsigned>(catalogue_key_detail::Sextet(key[group * 4 + i]));
    bytes[group * 3] = static_cast<unsigned char>(value >> 16);
    bytes[group * 3 + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    bytes[group * 3 + 2] = static_cast<unsigned char>(value & 0xFF);
  }
  static constexpr char cHex[] = "0123456789ABCDEF";
  std::string raw = "x'";
  for (std::size_t i = 0; i < 32; ++i) {
    raw.push_back(cHex[bytes[i] >> 4]);
    raw.push_back(cHex[bytes[i] & 0x0F]);
  }
  raw += "'";
  return raw;
}

// A fresh key from the system's random source. Throws ECatalogueError when it cannot be read.
inline std::string GenerateCatalogueKey() {
  std::ifstream random("/dev/urandom", std::ios::binary);
  std::array<unsigned char, 48> bytes{};
  if (!random.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
    throw ECatalogueError("Cannot read the system's random source");
  std::string key;
  for (std::size_t group = 0; group < 16; ++group) {
    const unsigned value = (static_cast<unsigned>(bytes[group * 3]) << 16) |
                           (static_cast<unsigned>(bytes[group * 3 + 1]) << 8) | bytes[group * 3 + 2];
    for (int shift = 18; shift >= 0; shift -= 6)
      key.push_back(catalogue_key_detail::cAlphabet[(value >> shift) & 0x3F]);
  }
  return key;
}

// Reads a key file: the key text, optionally followed by one line break. Throws ECatalogueError
// "Catalogue key file <path> not found." (code ecKeyFileMissing) only when there is no file at the
// path (also behind a dangling symbolic link); "Catalogue key file <path> cannot be read." or
// "Catalogue key file <path> is invalid." (code ecKeyFileInvalid) when a file is there but gives no
// valid key: a key that exists is never taken for a missing one. A valid key in a file that every user
// may write, or that every user may read and root does not own (an installed program's key is root's
// and readable by all), is refused too ("… may be read or written by every user; …", ecKeyFileInvalid).
inline std::string ReadCatalogueKeyFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(path, error).type();
  if (type == std::filesystem::file_type::not_found)
    throw ECatalogueError("Catalogue key file " + path.string() + " not found.",
                          foundation::TErrorCode::ecKeyFileMissing);
  std::ifstream in;
  if (type == std::filesystem::file_type::regular) in.open(path, std::ios::binary);
  const std::string key = in.is_open() ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
  if (!in.is_open() || in.bad())
    throw ECatalogueError("Catalogue key file " + path.string() + " cannot be read.",
                          foundation::TErrorCode::ecKeyFileInvalid);
  std::string_view text = key;
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (!IsValidCatalogueKey(text))
    throw ECatalogueError("Catalogue key file " + path.string() + " is invalid.",
                          foundation::TErrorCode::ecKeyFileInvalid);
  // One every user may write can be swapped. One every user may read is no secret, which is right
  // only for the program's own key that every copy of the installation holds, installed by root; a
  // user's own key file left readable to all is refused.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & S_IWOTH) != 0 ||
      ((info.st_mode & S_IROTH) != 0 && info.st_uid != 0))
    throw ECatalogueError("Catalogue key file " + path.string() +
                              " may be read or written by every user; make it its owner's alone (chmod 600).",
                          foundation::TErrorCode::ecKeyFileInvalid);
  return std::string(text);
}

// Creates a key file holding the key and a line break. The file is private (mode 0600) from its
// first byte on, written beside its final name and linked there only when complete; an existing
// file at the path (or where its symbolic link points) is never replaced. Throws
// ECatalogueError("Invalid catalogue key") for a text that is no key, foundation::EAtomicSaveError
// (code ecFileCreate) when the file cannot be created, also because one exists.
inline void WriteCatalogueKeyFile(const std::filesystem::path& path, std::string_view key) {
  if (!IsValidCatalogueKey(key)) throw ECatalogueError("Invalid catalogue key");
  foundation::TAtomicSaveOptions options;
  options.FReplaceExisting = false;
  options.FNewFileMode = 0600;
  foundation::AtomicSaveFile(path, std::string(key) + "\n", options);
}

}  // namespace catalogue
