/*
 * Matches compiled PCRE2 patterns against UTF-8 text and checks, counts and trims such text byte
 * by byte. MatchAtStart and Find both borrow the thread's match data, run through RunMatch and
 * copy the offsets out before they return, because the next match on that thread overwrites them.
 * RunMatch turns the library's own UTF check off, so text has to pass CheckUtf8 before it reaches
 * a pattern.
 */
#include "report/equations/regex_pattern.h"

// Must stand before pcre2.h, which uses it to map the generic names to the 8-bit functions;
// offsets therefore count bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "report/equations/equation_errors.h"

namespace equations {

namespace {

struct TMatchDataDeleter {
  void operator()(pcre2_match_data* aData) const { pcre2_match_data_free(aData); }
};
using TMatchData = std::unique_ptr<pcre2_match_data, TMatchDataDeleter>;

// Runs one match; the data holds the groups afterwards. False when there is no match.
bool RunMatch(const pcre2_code* aCode, std::string_view aSubject, std::size_t aOffset, uint32_t aOptions,
              pcre2_match_data* aData) {
  const int rc = pcre2_match(aCode, reinterpret_cast<PCRE2_SPTR>(aSubject.data()), aSubject.size(), aOffset,
                             aOptions | PCRE2_NO_UTF_CHECK, aData, nullptr);
  // PCRE2_ERROR_NOMATCH is itself negative, so it has to be sorted out before the test for real
  // errors below.
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // 0: matched, with more groups than the match data holds (the whole match is still there).
  if (rc < 0) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    throw EEquationError(std::string("Parsing: Error: ") + reinterpret_cast<const char*>(message));
  }
  return true;
}

// One match data per thread, reused by every match: a fresh one per match would also allocate the
// library's backtracking frames anew each time. Matches never nest; their results are copied out at once.
pcre2_match_data* ThreadMatchData() {
  // Created at a thread's first match and freed when the thread ends. The 16 offset pairs are more
  // than the 10 that Find copies.
  thread_local const TMatchData data(pcre2_match_data_create(16, nullptr));
  if (!data) throw std::bad_alloc();
  return data.get();
}

}  // namespace

TRegexPattern::TRegexPattern(std::string_view aPattern, bool aCaseless) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  const uint32_t options = PCRE2_UTF | PCRE2_UCP | (aCaseless ? PCRE2_CASELESS : 0);
  FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(aPattern.data()), aPattern.size(), options, &error,
                        &offset, nullptr);
  // The destructor does not run when a constructor throws, but FCode is null here, so there is
  // nothing to free.
  if (FCode == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw EEquationError("The pattern " + std::string(aPattern) +
                         " does not compile: " + reinterpret_cast<const char*>(message));
  }
}

TRegexPattern::~TRegexPattern() {
  pcre2_code_free(FCode);
}

std::optional<std::size_t> TRegexPattern::MatchAtStart(std::string_view aText) const {
  pcre2_match_data* data = ThreadMatchData();
  if (!RunMatch(FCode, aText, 0, PCRE2_ANCHORED, data)) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  // An empty match counts as none, so a caller that advances by the result moves on: a* on "b"
  // matches from 0 to 0 and gives nothing. The start can differ from 0 despite the anchor when a
  // pattern uses \K.
  if (ovector[0] != 0 || ovector[1] == 0) return std::nullopt;
  return ovector[1];
}

std::optional<TRegexPattern::TMatch> TRegexPattern::Find(std::string_view aSubject,
                                                         std::size_t aOffset) const {
  pcre2_match_data* data = ThreadMatchData();
  // An offset past the end would make the library report an error, which RunMatch throws; here it
  // simply means no match. An offset equal to the size is allowed and can still match emptily.
  if (aOffset > aSubject.size() || !RunMatch(FCode, aSubject, aOffset, 0, data)) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  TMatch match;
  match.Start = ovector[0];
  match.End = ovector[1];
  // This is the room in the match data, not the number of groups in the pattern: min(10, 16) gives
  // 10, which fits the 20 entries of GroupBounds.
  match.GroupCount = std::min(10, static_cast<int>(pcre2_get_ovector_count(data)));
  for (int i = 0; i < 2 * match.GroupCount; ++i) match.GroupBounds[i] = ovector[i];
  return match;
}

std::string_view TRegexPattern::TMatch::Group(std::string_view aSubject, int aIndex) const {
  if (aIndex < 0 || aIndex >= GroupCount) return {};
  const std::size_t start = GroupBounds[2 * aIndex];
  const std::size_t end = GroupBounds[2 * aIndex + 1];
  // A group that took no part in the match reads as empty, just like one that matched nothing. The
  // bounds are plain offsets, so aSubject has to be the text that was given to Find.
  if (start == PCRE2_UNSET || end == PCRE2_UNSET || end < start) return {};
  return aSubject.substr(start, end - start);
}

void CheckFormulaText(std::string_view aText) {
  if (aText.size() > cMaxFormulaLength) {
    throw EFormulaRefused("Parsing: Error: Formula longer than " + std::to_string(cMaxFormulaLength) +
                          " bytes (" + std::to_string(aText.size()) + " bytes)");
  }
  CheckUtf8(aText);
}

void CheckUtf8(std::string_view aText) {
  // A UTF-8 check of our own: no overlong forms, no surrogates, nothing above U+10FFFF.
  std::size_t i = 0;
  while (i < aText.size()) {
    const auto lead = static_cast<unsigned char>(aText[i]);
    // A length of 0 marks a byte that cannot start a character: a continuation byte (0x80 to 0xBF)
    // or 0xF8 and above. The smallest code each length may carry goes into min, which exposes
    // overlong forms.
    std::size_t length = 0;
    char32_t min = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, code = lead & 0x07;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused without
    // reading past it.
    bool valid = length != 0 && i + length <= aText.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(aText[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // C3 A9 gives 3 << 6 | 0x29 = 0xE9 and passes; C0 80 gives 0, below 0x80, and ED A0 80 gives
    // the surrogate 0xD800, so both are refused.
    if (!valid || code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      throw EFormulaRefused("Parsing: Error: Formula is not valid UTF-8 (byte " + std::to_string(i + 1) +
                            ")");
    }
    i += length;
  }
}

int CharacterCount(std::string_view aText) {
  int count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once, by
  // its lead byte.
  for (const char c : aText) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::size_t FirstCharacterLength(std::string_view aText) {
  if (aText.empty()) return 0;
  std::size_t length = 1;
  while (length < aText.size() && (static_cast<unsigned char>(aText[length]) & 0xC0) == 0x80) ++length;
  return length;
}

std::string_view Trim(std::string_view aText) {
  std::size_t first = 0;
  std::size_t last = aText.size();
  while (first < last && static_cast<unsigned char>(aText[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(aText[last - 1]) <= ' ') --last;
  return aText.substr(first, last - first);
}

}  // namespace equations
