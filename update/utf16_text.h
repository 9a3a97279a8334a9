// UTF-8 text to the UTF-16LE bytes the update messages carry, and back. Bytes that are no valid
// UTF-8, and unpaired surrogates on the way back, become U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace update {

// UTF-16LE bytes, two or four per character, no terminator.
std::string Utf8ToUtf16LE(std::string_view aText);
// aBytes must hold an even number of bytes; a last odd byte is ignored.
std::string Utf16LEToUtf8(std::string_view aBytes);

}  // namespace update
