// The plain text of the rich-text documents the program ships (the disclaimer): paragraphs, line
// breaks, tabs, hexadecimal and Unicode characters; groups of fonts, colours, styles and document
// information and every other control word are left out. Not a general RTF reader: a document of
// another kind gives its visible characters and nothing worse. Input is bounded by the caller; nesting
// beyond cMaxRtfDepth is cut off. Pure and thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace print {

inline constexpr int cMaxRtfDepth = 64;

// UTF-8 text with '\n' between paragraphs. aRtf is read as Windows-1252 bytes where \'hh escapes say so.
std::string RtfToText(std::string_view aRtf);

}  // namespace print
