// The text cipher of the proxy settings: the published PC1 stream cipher with a 128-bit key (eight
// 16-bit key-schedule words, multiplier 20021, addend 346, plain-text feedback into the key), each
// text enciphered from a fresh state and written as upper-case hexadecimal digit pairs.
// This hides texts from a casual look only; the files that hold enciphered texts are root-only.
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace update {

// aKey: 16 characters (one byte each; a shorter key is padded with blanks, a longer one cut).
// Texts are taken one byte per character (Latin-1; other characters become '?').
std::string EncipherText(std::string_view aText, std::string_view aKey);
// Reads hexadecimal pairs from the start (a pair that is not hexadecimal gives the byte 0, a last
// single digit is ignored) and deciphers them.
std::string DecipherText(std::string_view aHex, std::string_view aKey);

}  // namespace update
