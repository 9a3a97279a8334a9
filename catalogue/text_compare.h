// Text comparisons of the catalogue's look-ups and sorts. Only the ASCII letters are folded; every
// other byte of the UTF-8 text compares by value. Pure functions; nothing throws.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ascii_text.h"

namespace catalogue {

// The text with A-Z lowered to a-z, everything else unchanged.
using foundation::AsciiLowerCase;

// Case-insensitive ordinal comparison (a-z folded onto A-Z): -1, 0 or 1.
int CompareText(std::string_view left, std::string_view right);

// CompareText(left, right) == 0.
bool SameText(std::string_view left, std::string_view right);

}  // namespace catalogue
