// The optional layers between a universal-object stream and its file: packing (uni_packers.h) and
// a password. THE PASSWORD LAYER IS WEAK BY DESIGN and protects nothing worth protecting: Blowfish
// in CFB mode keyed directly by the password's bytes, with a fixed initial vector and no salt, no key
// stretching and no authentication, and a 32-bit password check value in the clear header. It is
// there so that streams of older writers that used it can be read; the program writes no password
// and no packing (both are off unless a caller asks for them).
// Errors: a failure of either layer raises EUniListWriteError (writing) or EUniListReadError
// (reading) with the store's layer message, a line break and the failure's text.
#pragma once

#include <cstdint>
#include <string>

#include "uniobject/uni_stream.h"

namespace uniobject {

// The header's 32-bit check value of a password; 0 for none, never 0 for a non-empty one.
std::uint32_t PasswordCheckValue(const std::string& aPassword);

// Packs the whole stream (with aUsePacker, by UniListPackerMode()) and then enciphers it in place
// (with a non-empty aPassword, UTF-8, keyed by its Windows-1252 bytes).
void PackAndEncipherStream(TUniStreamBytes& aStream, bool aUsePacker, const std::string& aPassword);
// The read side, before the header check: deciphers with a non-empty password (falling back to the
// old scrambling when the deciphered start is neither a stream nor a packed block), then unpacks a
// packed block.
void DecipherAndUnpackStream(TUniStreamBytes& aStream, const std::string& aPassword);
// Undoes the old scrambling: every byte combined by exclusive or with one password character, the
// position running 1, 2, …, L, L-1, …, 1, 2, …; a one-character password is padded with '#'. The
// scrambling is its own inverse, so this also produces such streams (for tests).
void LegacyUnscrambleStream(TUniStreamBytes& aStream, const std::string& aPassword);

}  // namespace uniobject
