// The one place where the store's texts change encoding. Texts are UTF-8 in memory; streams of
// version 17 carry them as UTF-16LE code units, streams up to version 16 as Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace uniobject {

// Every byte becomes its Windows-1252 character; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as Windows does.
std::string Windows1252ToUtf8(std::string_view aBytes);
// Characters outside Windows-1252 (and malformed UTF-8) become '?', as the ANSI conversion writes them.
std::string Utf8ToWindows1252(std::string_view aText);

// Malformed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view aText);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view aText);

}  // namespace uniobject
