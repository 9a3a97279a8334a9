// A compiled PCRE2 pattern of the formula language (UTF-8, Unicode properties) and the UTF-8 helpers the
// parser needs. Subjects must be valid UTF-8 cut at character boundaries: the text is checked once by
// CheckFormulaText, so the single matches do not check it again (which would make a parse quadratic).
// A compiled pattern is immutable and may be used from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace equations {

class TRegexPattern {
 public:
  // Throws std::logic_error when the pattern does not compile (the patterns are the program's own).
  TRegexPattern(std::string_view aPattern, bool aCaseless);
  ~TRegexPattern();
  TRegexPattern(const TRegexPattern&) = delete;
  TRegexPattern& operator=(const TRegexPattern&) = delete;

  // The length of a non-empty match that starts at the first byte of aText, or nothing.
  std::optional<std::size_t> MatchAtStart(std::string_view aText) const;

  // The first match at or after aOffset in aSubject (lookbehinds see the bytes before aOffset): its start
  // and end and those of its groups (group 0 first), or nothing. Throws EEquationError when the
  // library gives up (match limits), which the formulas of this system never reach.
  struct TMatch {
    std::size_t Start = 0;
    std::size_t End = 0;
    std::string_view Group(std::string_view aSubject, int aIndex) const;
    std::size_t GroupBounds[2 * 10] = {};
    int GroupCount = 0;
  };
  std::optional<TMatch> Find(std::string_view aSubject, std::size_t aOffset) const;

 private:
  pcre2_real_code_8* FCode = nullptr;
};

// Throws EFormulaRefused for a text longer than cMaxFormulaLength or not valid UTF-8.
void CheckFormulaText(std::string_view aText);

// Throws EFormulaRefused for a text that is not valid UTF-8 (overlong forms and surrogates included).
void CheckUtf8(std::string_view aText);

// The number of characters (code points) of valid UTF-8 text.
int CharacterCount(std::string_view aText);

// The byte length of the first character of valid UTF-8 text (0 for an empty text).
std::size_t FirstCharacterLength(std::string_view aText);

// The text without every character up to U+0020 at both ends.
std::string_view Trim(std::string_view aText);

}  // namespace equations
