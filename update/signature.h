// Authenticity of what the update server sends: SHA-256 of every installed file and a detached
// Ed25519 signature (SHA-512 variant) of every setup script, both over nettle. The public key of the
// server (64 hex digits) lies in a file of its own in the machine folder, "update-public-key",
// which the service only reads (setup_manager.h).
// A setup script "<key>.zml" is signed over its packed bytes; the signature, 64 raw bytes, lies
// beside it as "<key>.zml.sig" (ScriptSignaturePath), on the server and in the download folder; its
// release manifest is signed the same way (release_manifest.h).
// Errors: nothing throws; a missing file, a malformed key or a wrong signature answers false.
// Thread safety: free functions without shared state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace update {

inline constexpr std::size_t Ed25519KeySize = 32;
inline constexpr std::size_t Ed25519SignatureSize = 64;
inline constexpr std::string_view PublicKeyFileName = "update-public-key";
inline constexpr std::string_view SignatureSuffix = ".sig";

using TEd25519Key = std::array<std::uint8_t, Ed25519KeySize>;

// 64 lower-case hex digits.
std::string Sha256Hex(std::string_view aBytes);
// The digest of a file's content; nullopt when it cannot be read.
std::optional<std::string> Sha256FileHex(const std::filesystem::path& aFile);
// Compares two hex digests ignoring case; false when either is not 64 hex digits.
bool SameSha256(std::string_view aLeft, std::string_view aRight);

// Lower-case hex of the bytes, and back (nullopt for an odd length or a non-hex digit).
std::string ToHex(std::string_view aBytes);
std::optional<std::string> FromHex(std::string_view aHex);
// A key from 64 hex digits; nullopt otherwise.
std::optional<TEd25519Key> ParseEd25519Key(std::string_view aHex);

// The public key of a 32-byte private key (the seed of RFC 8032).
TEd25519Key Ed25519PublicKey(const TEd25519Key& aPrivateKey);
// The 64-byte signature of aMessage.
std::string Ed25519Sign(const TEd25519Key& aPrivateKey, std::string_view aMessage);
// False for a signature of another length or one that does not match.
bool Ed25519Verify(const TEd25519Key& aPublicKey, std::string_view aMessage, std::string_view aSignature);

// "<file>.sig" beside aFile.
std::filesystem::path ScriptSignaturePath(const std::filesystem::path& aFile);
// Reads aFile and its signature file and verifies them; false when either is missing or too large.
bool VerifyFileSignature(const TEd25519Key& aPublicKey, const std::filesystem::path& aFile);

}  // namespace update
