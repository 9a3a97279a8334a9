/*
 * Extracts the visible text of a rich-text string as UTF-8 in a single forward pass. Read drives
 * Step until the input is used up; Step handles braces and plain characters and hands whatever
 * follows a backslash to ControlWord, which passes it on to ControlSymbol or Apply. They share the
 * read position, the output text and a stack of groups, whose top entry decides whether characters
 * are emitted. Position and text are never reset, so a reader serves one string.
 */
#include "report/print/tree/rtf_text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace print {
namespace {

// The Windows-1252 characters 0x80–0x9F as code points (0 where the code page has none).
constexpr std::array<char32_t, 32> cCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to four bytes depending on the range: 0x20AC becomes E2 82 AC. It does not check for
// surrogates or values above 0x10FFFF; Apply sorts those out first.
void AppendUtf8(char32_t aCode, std::string& aText) {
  if (aCode < 0x80) {
    aText += static_cast<char>(aCode);
  } else if (aCode < 0x800) {
    aText += static_cast<char>(0xC0 | (aCode >> 6));
    aText += static_cast<char>(0x80 | (aCode & 0x3F));
  } else if (aCode < 0x10000) {
    aText += static_cast<char>(0xE0 | (aCode >> 12));
    aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
    aText += static_cast<char>(0x80 | (aCode & 0x3F));
  } else {
    aText += static_cast<char>(0xF0 | (aCode >> 18));
    aText += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
    aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
    aText += static_cast<char>(0x80 | (aCode & 0x3F));
  }
}

char32_t FromCp1252(unsigned aByte) {
  // Only 0x80 to 0x9F need the table, and its gaps become '?'. Every other byte equals its code
  // point, such as 0xE4 for ä.
  if (aByte >= 0x80 && aByte < 0xA0) return cCp1252High[aByte - 0x80] != 0 ? cCp1252High[aByte - 0x80] : U'?';
  return aByte;
}

int HexDigit(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

bool IsAlpha(char aChar) {
  return (aChar >= 'a' && aChar <= 'z') || (aChar >= 'A' && aChar <= 'Z');
}

// Groups whose text is no part of the document's body.
bool IsHiddenDestination(std::string_view aWord) {
  static constexpr std::array<std::string_view, 9> cHidden = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "listtable", "generator"};
  for (const auto hidden : cHidden)
    if (aWord == hidden) return true;
  return false;
}

class TRtfReader {
 public:
  explicit TRtfReader(std::string_view aRtf) : FRtf(aRtf) {}

  // Line breaks and spaces at the end are trimmed, so a closing \par leaves no empty line.
  std::string Read() {
    while (FPos < FRtf.size()) Step();
    while (!FText.empty() && (FText.back() == '\n' || FText.back() == ' ')) FText.pop_back();
    return FText;
  }

 private:
  struct TGroup {
    bool FHidden = false;
    int FSkipAfterUnicode = 1;
  };

  bool Hidden() const { return !FGroups.empty() && FGroups.back().FHidden; }
  void Emit(char32_t aCode) {
    if (!Hidden()) AppendUtf8(aCode, FText);
  }

  void Step() {
    const char c = FRtf[FPos++];
    if (c == '{') {
      // A new group starts as a copy of its parent, so everything nested in a hidden group is
      // hidden too, and the closing brace brings the parent's state back.
      FGroups.push_back(FGroups.empty() ? TGroup{} : FGroups.back());
      // The group is pushed even beyond the limit, so that closing braces still pair up; the 65th
      // open group and all inside it stay silent.
      if (FGroups.size() > static_cast<std::size_t>(cMaxRtfDepth)) FGroups.back().FHidden = true;
    } else if (c == '}') {
      if (!FGroups.empty()) FGroups.pop_back();
    } else if (c == '\\') {
      ControlWord();
    } else if (c != '\r' && c != '\n') {
      // The cast keeps bytes from 0x80 up from turning into huge code points where char is signed.
      Emit(static_cast<unsigned char>(c));
    }
  }

  void ControlWord() {
    if (FPos >= FRtf.size()) return;
    const char c = FRtf[FPos];
    if (!IsAlpha(c)) return ControlSymbol();
    const std::size_t start = FPos;
    while (FPos < FRtf.size() && IsAlpha(FRtf[FPos])) ++FPos;
    const std::string_view word = FRtf.substr(start, FPos - start);
    long long number = 0;
    bool negative = false, hasNumber = false;
    if (FPos < FRtf.size() && FRtf[FPos] == '-') negative = true, ++FPos;
    while (FPos < FRtf.size() && FRtf[FPos] >= '0' && FRtf[FPos] <= '9') {
      // Further digits are consumed but ignored, so the number stays below 10^10 and cannot
      // overflow.
      if (number < 1000000000) number = number * 10 + (FRtf[FPos] - '0');
      hasNumber = true, ++FPos;
    }
    // One space after a control word is its delimiter, not text; a second space would be emitted.
    if (FPos < FRtf.size() && FRtf[FPos] == ' ') ++FPos;
    Apply(word, negative ? -number : number, hasNumber);
  }

  void ControlSymbol() {
    const char c = FRtf[FPos++];
    if (c == '\'') {
      const int high = FPos < FRtf.size() ? HexDigit(FRtf[FPos]) : -1;
      const int low = FPos + 1 < FRtf.size() ? HexDigit(FRtf[FPos + 1]) : -1;
      // Only the backslash and quote are dropped here; the characters after them are then read as
      // ordinary input.
      if (high < 0 || low < 0) return;
      FPos += 2;
      Emit(FromCp1252(static_cast<unsigned>(high * 16 + low)));
    } else if (c == '*') {
      if (!FGroups.empty()) FGroups.back().FHidden = true;  // an ignorable destination
    } else if (c == '~') {
      Emit(0xA0);
    } else if (c == '\\' || c == '{' || c == '}') {
      Emit(static_cast<unsigned char>(c));
    } else if (c == '\r' || c == '\n') {
      Emit('\n');
    }
  }

  void Apply(std::string_view aWord, long long aNumber, bool aHasNumber) {
    if (IsHiddenDestination(aWord)) {
      if (!FGroups.empty()) FGroups.back().FHidden = true;
    } else if (aWord == "par" || aWord == "line") {
      Emit('\n');
    } else if (aWord == "tab") {
      Emit('\t');
    } else if (aWord == "uc" && aHasNumber && !FGroups.empty()) {
      // Held to 0 to 4, and kept in the group so that its end restores the outer count.
      FGroups.back().FSkipAfterUnicode = static_cast<int>(aNumber < 0 ? 0 : aNumber > 4 ? 4 : aNumber);
    } else if (aWord == "u" && aHasNumber) {
      // RTF writes the number as signed 16-bit, so upper code points come out negative: -3913 +
      // 65536 = 61623, which is U+F0B7.
      const long long code = aNumber < 0 ? aNumber + 65536 : aNumber;
      Emit(code > 0 && code < 0x110000 && !(code >= 0xD800 && code < 0xE000) ? static_cast<char32_t>(code)
                                                                             : U'?');
      SkipFallback();
    }
  }

  // The characters a reader without Unicode shows instead of \uN.
  void SkipFallback() {
    int skip = FGroups.empty() ? 1 : FGroups.back().FSkipAfterUnicode;
    // A brace ends the skipping early, as swallowing one would unbalance the group stack.
    while (skip > 0 && FPos < FRtf.size() && FRtf[FPos] != '{' && FRtf[FPos] != '}') {
      if (FRtf[FPos] == '\\' && FPos + 1 < FRtf.size() && FRtf[FPos + 1] == '\'')
        FPos = std::min(FRtf.size(), FPos + 4);
      else
        ++FPos;
      --skip;
    }
  }

  // A view, not a copy: the caller's characters must outlive the reader, which RtfToText ensures
  // by finishing within one expression.
  std::string_view FRtf;
  std::size_t FPos = 0;
  std::vector<TGroup> FGroups;
  std::string FText;
};

}  // namespace

std::string RtfToText(std::string_view aRtf) {
  return TRtfReader(aRtf).Read();
}

}  // namespace print
