// The packing and password layers of universal-object streams.
#include "uniobject/uni_stream_layers.h"

#include <nettle/blowfish.h>
#include <nettle/cfb.h>

#include <array>
#include <span>

#include "uniobject/uni_packers.h"
#include "uniobject/uni_text.h"
#include "uniobject/uniobject_error.h"

namespace uniobject {

namespace {

constexpr std::uint32_t cSignature = 0x4EF4AD45;
const char* const cLayerFailure = "Beim Entschlüsseln bzw. Entpacken des Streams ist ein Fehler aufgetreten.";

std::uint32_t UInt32At(const TUniStreamBytes& aStream, std::size_t aAt) {
  if (aStream.size() < aAt + 4) return 0;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(aStream[aAt + i]) << (8 * i);
  return value;
}

std::string KeyBytes(const std::string& aPassword) {
  std::string key = Utf8ToWindows1252(aPassword);
  if (key.size() > BLOWFISH_MAX_KEY_SIZE) key.resize(BLOWFISH_MAX_KEY_SIZE);
  return key;
}

// Blowfish in CFB mode over the whole stream, so its length stays; the IV is fixed (zero).
void BlowfishCfb(TUniStreamBytes& aStream, const std::string& aPassword, bool aEncipher) {
  if (aStream.empty()) return;
  const std::string key = KeyBytes(aPassword);
  blowfish_ctx context;
  // A weak key (answer 0) still keys the cipher; the layer promises no strength.
  blowfish_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
  std::array<std::uint8_t, BLOWFISH_BLOCK_SIZE> iv{};
  auto* const cipher = reinterpret_cast<nettle_cipher_func*>(&blowfish_encrypt);
  if (aEncipher)
    cfb_encrypt(&context, cipher, BLOWFISH_BLOCK_SIZE, iv.data(), aStream.size(), aStream.data(),
                aStream.data());
  else
    cfb_decrypt(&context, cipher, BLOWFISH_BLOCK_SIZE, iv.data(), aStream.size(), aStream.data(),
                aStream.data());
}

bool LooksLikeStreamOrPack(const TUniStreamBytes& aStream) {
  return UInt32At(aStream, 1) == cSignature || IsPackedStream(aStream);
}

}  // namespace

std::uint32_t PasswordCheckValue(const std::string& aPassword) {
  if (aPassword.empty()) return 0;
  std::uint32_t hash = 2166136261u;  // FNV-1a over the key bytes
  for (const char c : KeyBytes(aPassword)) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash == 0 ? 1 : hash;
}

void LegacyUnscrambleStream(TUniStreamBytes& aStream, const std::string& aPassword) {
  if (aPassword.empty()) return;
  std::string key = aPassword;
  if (key.size() == 1) key.push_back('#');
  const std::size_t length = key.size();
  std::size_t position = 0;  // zero-based character position
  int direction = 1;
  for (std::uint8_t& byte : aStream) {
    byte ^= static_cast<std::uint8_t>(key[position]);
    if (position + 1 == length && direction > 0)
      direction = -1;
    else if (position == 0 && direction < 0)
      direction = 1;
    position = static_cast<std::size_t>(static_cast<long long>(position) + direction);
  }
}

void PackAndEncipherStream(TUniStreamBytes& aStream, bool aUsePacker, const std::string& aPassword) {
  try {
    if (aUsePacker) aStream = PackStream(aStream, UniListPackerMode());
    if (!aPassword.empty()) BlowfishCfb(aStream, aPassword, true);
  } catch (const std::exception& e) {
    throw EUniListWriteError(std::string(cLayerFailure) + "\n" + e.what());
  }
}

void DecipherAndUnpackStream(TUniStreamBytes& aStream, const std::string& aPassword) {
  try {
    if (!aPassword.empty()) {
      BlowfishCfb(aStream, aPassword, false);
      if (!LooksLikeStreamOrPack(aStream)) {
        BlowfishCfb(aStream, aPassword, true);
        LegacyUnscrambleStream(aStream, aPassword);
      }
    }
    if (IsPackedStream(aStream)) aStream = UnpackStream(aStream);
  } catch (const std::exception& e) {
    throw EUniListReadError(std::string(cLayerFailure) + "\n" + e.what());
  }
}

}  // namespace uniobject
