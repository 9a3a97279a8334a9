// The printers of the calculation documents: value trees as JSON text, the number text and the escapes.
#include "persistence/xpers_printer.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "persistence/shared_base64.h"
#include "persistence/shared_number_text.h"
#include "persistence/shared_utf8.h"

namespace persistence::xPers {

void AppendJsonNumber(std::string& aText, double aValue) {
  shared::AppendNumberText(aText, aValue);
}

std::string FormatJsonNumber(double aValue) {
  std::string text;
  AppendJsonNumber(text, aValue);
  return text;
}

// ---- printing ----

namespace {

// What each byte of a text needs: nothing, an escape, or (from 0x80 on) a check of its UTF-8 sequence.
enum : std::uint8_t { cPlain, cEscape, cSequence };
constexpr auto cByteKind = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 0x20; ++c) kinds[c] = cEscape;
  kinds['"'] = kinds['\\'] = cEscape;
  for (int c = 0x80; c < 0x100; ++c) kinds[c] = cSequence;
  return kinds;
}();

// The escape of one character that needs one, written at aOut; returns the end.
char* WriteEscape(char* aOut, unsigned char aCharacter) {
  static constexpr char cHex[] = "0123456789abcdef";
  *aOut++ = '\\';
  switch (aCharacter) {
    case '\\':
      *aOut++ = '\\';
      break;
    case '"':
      *aOut++ = '"';
      break;
    case '\b':
      *aOut++ = 'b';
      break;
    case '\f':
      *aOut++ = 'f';
      break;
    case '\n':
      *aOut++ = 'n';
      break;
    case '\r':
      *aOut++ = 'r';
      break;
    case '\t':
      *aOut++ = 't';
      break;
    default:
      // Other control characters would make the text unreadable for every strict reader.
      std::memcpy(aOut, "u00", 3);
      aOut[3] = cHex[(aCharacter >> 4) & 0xF];
      aOut[4] = cHex[aCharacter & 0xF];
      aOut += 5;
  }
  return aOut;
}

// The top bit of each byte of the word that needs a look: one below 0x20, a quote, a backslash or one
// from 0x80 on.
template <class Word>
[[gnu::always_inline]] inline Word SpecialBytes(Word aWord) {
  constexpr Word cOnes = static_cast<Word>(0x0101010101010101ULL);
  constexpr Word cHigh = static_cast<Word>(0x8080808080808080ULL);
  const auto hasZero = [](Word v) { return static_cast<Word>((v - cOnes) & ~v & cHigh); };
  return hasZero(aWord & static_cast<Word>(0xE0E0E0E0E0E0E0E0ULL)) | hasZero(aWord ^ (cOnes * '"')) |
         hasZero(aWord ^ (cOnes * '\\')) | (aWord & cHigh);
}

// A plain text of four to sixteen bytes (most member names) in one go: its first and its last word of
// four or eight bytes, which may overlap, decide it and are stored as they are. Null when the text is
// longer or shorter or a byte needs a look.
#if defined(__SSE2__)
// The bytes that need a look among sixteen, as bits of a mask; as signed bytes, those below 0x20 and
// those from 0x80 on are both less than 0x20.
[[gnu::always_inline]] inline int SpecialMask(__m128i aBytes) {
  return _mm_movemask_epi8(_mm_or_si128(
      _mm_cmplt_epi8(aBytes, _mm_set1_epi8(0x20)),
      _mm_or_si128(_mm_cmpeq_epi8(aBytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(aBytes, _mm_set1_epi8('\\')))));
}
#endif

template <class Word>
[[gnu::always_inline]] inline char* WritePlainWords(char* aOut, std::string_view aString) {
  const std::size_t n = aString.size();
  Word first, last;
  std::memcpy(&first, aString.data(), sizeof(Word));
  std::memcpy(&last, aString.data() + n - sizeof(Word), sizeof(Word));
#if defined(__SSE2__)
  // Both words side by side in one register take one round of byte comparisons; of two four-byte
  // words only the low eight bytes count (the zeros above them would all count as special).
  if constexpr (sizeof(Word) == 8) {
    if (SpecialMask(_mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first))))
      return nullptr;
  } else {
    const auto both = static_cast<long long>(first | (static_cast<std::uint64_t>(last) << 32));
    if (SpecialMask(_mm_cvtsi64_si128(both)) & 0xFF) return nullptr;
  }
#else
  if (SpecialBytes(first) | SpecialBytes(last)) return nullptr;
#endif
  std::memcpy(aOut, &first, sizeof(Word));
  std::memcpy(aOut + n - sizeof(Word), &last, sizeof(Word));
  return aOut + n;
}

#if defined(__SSE2__)
// The same for a text of sixteen to thirty-two bytes (longer names, type names, enumeration values)
// with its first and its last sixteen bytes.
[[gnu::always_inline]] inline char* WritePlainHalves(char* aOut, std::string_view aString) {
  const std::size_t n = aString.size();
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aString.data()));
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aString.data() + n - 16));
  if (SpecialMask(first) | SpecialMask(last)) return nullptr;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + n - 16), last);
  return aOut + n;
}
#endif

// The escaped text (as EscapeString describes it) written at aOut, which has room for six characters
// per byte of aString; returns the end. A stray byte would make the whole document
// unreadable for both readers: it becomes U+FFFD.
char* WriteEscaped(char* aOut, std::string_view aString) {
  const std::size_t n = aString.size();
#if defined(__SSE2__)
  if (n > 16 && n <= 32) {
    if (char* end = WritePlainHalves(aOut, aString)) return end;
  }
#endif
  if (n >= 8 && n <= 16) {
    if (char* end = WritePlainWords<std::uint64_t>(aOut, aString)) return end;
  } else if (n >= 4 && n < 8) {
    if (char* end = WritePlainWords<std::uint32_t>(aOut, aString)) return end;
  }
  const char* p = aString.data();
  const char* const end = p + aString.size();
  while (p != end) {
    // Eight bytes at a time while none needs a look (most texts are plain names): a byte below 0x20,
    // a quote, a backslash or one from 0x80 on sets its top bit in the mask.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t special = SpecialBytes(word);
      if (special) break;
      std::memcpy(aOut, p, 8);
      aOut += 8;
      p += 8;
    }
    // The last few bytes of a text of eight or more: the eight that end it decide them all at once
    // (those before were plain already).
    if (p != end && end - p < 8 && aString.size() >= 8) {
      std::uint64_t word;
      std::memcpy(&word, end - 8, 8);
      const std::uint64_t special = SpecialBytes(word);
      if (!special) {
        // Plain bytes come out one for one, so the output just before the cursor holds the bytes
        // just before p: the eight are copied over them in one go.
        const std::size_t rest = static_cast<std::size_t>(end - p);
        std::memcpy(aOut - (8 - rest), end - 8, 8);
        return aOut + rest;
      }
    }
    // Plain characters are copied as they are scanned: the texts are mostly short names.
    while (p != end && cByteKind[static_cast<unsigned char>(*p)] == cPlain) *aOut++ = *p++;
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p);
    if (cByteKind[c] == cEscape) {
      aOut = WriteEscape(aOut, c);
      ++p;
      continue;
    }
    const std::size_t sequence =
        shared::Utf8SequenceLength(aString, static_cast<std::size_t>(p - aString.data()));
    if (sequence == 0) {
      std::memcpy(aOut, shared::cReplacementCharacter.data(), shared::cReplacementCharacter.size());
      aOut += shared::cReplacementCharacter.size();
      ++p;
    } else {
      std::memcpy(aOut, p, sequence);
      aOut += sequence;
      p += sequence;
    }
  }
  return aOut;
}

// The escaped text as WriteEscaped writes it, for the printer: plain texts of up to thirty-two bytes
// (nearly every member name, type name and enumeration value) are decided and copied here, inline at
// the call, so that only texts that need a look pay for the call of the general loop.
[[gnu::always_inline]] inline char* WriteEscapedInline(char* aOut, std::string_view aString) {
  const std::size_t n = aString.size();
  char* end = nullptr;
  if (n >= 8) {
    if (n <= 16) end = WritePlainWords<std::uint64_t>(aOut, aString);
#if defined(__SSE2__)
    else if (n <= 32)
      end = WritePlainHalves(aOut, aString);
#endif
  } else if (n >= 4) {
    end = WritePlainWords<std::uint32_t>(aOut, aString);
  } else if (n > 0) {
    // One to three bytes: the first, the middle and the last byte are all of them.
    const auto first = static_cast<unsigned char>(aString[0]);
    const auto middle = static_cast<unsigned char>(aString[n / 2]);
    const auto last = static_cast<unsigned char>(aString[n - 1]);
    if ((cByteKind[first] | cByteKind[middle] | cByteKind[last]) == cPlain) {
      aOut[0] = static_cast<char>(first);
      aOut[n / 2] = static_cast<char>(middle);
      aOut[n - 1] = static_cast<char>(last);
      return aOut + n;
    }
  } else {
    return aOut;
  }
  return end ? end : WriteEscaped(aOut, aString);
}

}  // namespace

// The text being printed, in a buffer that grows in large steps. The writer keeps its cursor in a
// local variable and passes it along, so that each piece costs a store or a copy rather than a call of
// a string's own append and the cursor need not be reloaded after every byte it stores. Every cursor
// handed back has room for 16 more characters, which the comma and line break behind a member or an
// element may use unchecked, as the next piece asks for room again. The buffer is kept per thread for the
// next text unless it grew large.
class TCustomPrinter::TOutput {
 public:
  TOutput() {
    TScratch& scratch = Scratch();
    if (!scratch.InUse) {
      fScratch = &scratch;
      fScratch->InUse = true;
    } else {
      fScratch = &fOwn;  // a printer printing from within a print
    }
    if (fScratch->Capacity < cInitialCapacity) Reallocate(cInitialCapacity, 0);
    fEnd = fScratch->Data.get() + fScratch->Capacity;
  }
  ~TOutput() {
    if (fScratch != &Scratch()) return;
    fScratch->InUse = false;
    if (fScratch->Capacity > cKeptCapacity) *fScratch = TScratch();
  }
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  char* Begin() const { return fScratch->Data.get(); }
  // The cursor, moved when the buffer grows, with room for aCount characters (and 16 more for copies
  // of fixed length).
  [[gnu::always_inline]] char* Room(char* aCursor, std::size_t aCount) {
    if (static_cast<std::size_t>(fEnd - aCursor) < aCount + 16) [[unlikely]]
      return Grow(aCursor, aCount + 16);
    return aCursor;
  }
  std::string Text(const char* aCursor) const {
    return std::string(Begin(), static_cast<std::size_t>(aCursor - Begin()));
  }

  // Texts longer than this are escaped in pieces, so that the room asked for stays small.
  static constexpr std::size_t cPiece = 4096;

 private:
  static constexpr std::size_t cInitialCapacity = std::size_t{64} << 10;
  static constexpr std::size_t cKeptCapacity = std::size_t{1} << 20;
  struct TScratch {
    std::unique_ptr<char[]> Data;
    std::size_t Capacity = 0;
    bool InUse = false;
  };
  static TScratch& Scratch() {
    thread_local TScratch scratch;
    return scratch;
  }
  void Reallocate(std::size_t aCapacity, std::size_t aUsed) {
    std::unique_ptr<char[]> data(new char[aCapacity]);
    if (aUsed > 0) std::memcpy(data.get(), fScratch->Data.get(), aUsed);
    fScratch->Data = std::move(data);
    fScratch->Capacity = aCapacity;
  }
  [[gnu::noinline]] char* Grow(char* aCursor, std::size_t aCount) {
    const auto used = static_cast<std::size_t>(aCursor - fScratch->Data.get());
    Reallocate(std::max(fScratch->Capacity * 2, used + aCount), used);
    fEnd = fScratch->Data.get() + fScratch->Capacity;
    return fScratch->Data.get() + used;
  }
  TScratch* fScratch;
  TScratch fOwn;
  char* fEnd;
};

// The walk over the tree, one for each form, so that the form is decided once per print rather than
// at every piece.
template <bool Compact>
class TCustomPrinter::TWriter {
 public:
  explicit TWriter(TOutput& aOut) : fOut(aOut) {}

  char* Value(char* aCursor, const TPersistValue& aValue) {
    switch (aValue.Kind()) {
      case TPersistValueKind::pvkObject:
        return Object(aCursor, static_cast<const TPersistValue_Object&>(aValue));
      case TPersistValueKind::pvkArray:
        return Array(aCursor, static_cast<const TPersistValue_Array&>(aValue));
      case TPersistValueKind::pvkString:
        return Quoted(aCursor, static_cast<const TPersistValue_String&>(aValue).Value());
      case TPersistValueKind::pvkBinary: {
        const std::vector<std::uint8_t>& bytes = static_cast<const TPersistValue_Binary&>(aValue).Value();
        return Quoted(aCursor, shared::Base64DataUri(bytes.data(), bytes.size(), ""));
      }
      default:
        return Simple(fOut.Room(aCursor, cSimpleLength), aValue);
    }
  }

 private:
  // The longest text of a number, a Boolean or null.
  static constexpr std::size_t cSimpleLength = shared::cMaxNumberTextLength;

  static bool IsSimple(TPersistValueKind aKind) {
    return aKind == TPersistValueKind::pvkNumber || aKind == TPersistValueKind::pvkBoolean ||
           aKind == TPersistValueKind::pvkNull;
  }
  // A number, a Boolean or null at aCursor, which has room for cSimpleLength characters.
  [[gnu::always_inline]] static char* Simple(char* aCursor, const TPersistValue& aValue) {
    switch (aValue.Kind()) {
      case TPersistValueKind::pvkNumber: {
        // Most numbers of the documents are zeros, which print as "0" with either sign.
        const double number = static_cast<const TPersistValue_Number&>(aValue).Value();
        if (number == 0.0) {
          *aCursor = '0';
          return aCursor + 1;
        }
        return shared::WriteNumberText(aCursor, number);
      }
      case TPersistValueKind::pvkBoolean:
        if (static_cast<const TPersistValue_Boolean&>(aValue).Value()) {
          std::memcpy(aCursor, "true", 4);
          return aCursor + 4;
        }
        std::memcpy(aCursor, "false", 5);
        return aCursor + 5;
      default:
        std::memcpy(aCursor, "null", 4);
        return aCursor + 4;
    }
  }

  // The text quoted and escaped; long texts in pieces, never cut inside a UTF-8 sequence.
  char* Quoted(char* aCursor, std::string_view aText) {
    if (aText.size() <= TOutput::cPiece) {
      char* p = fOut.Room(aCursor, 6 * aText.size() + 2);
      *p++ = '"';
      p = WriteEscapedInline(p, aText);
      *p++ = '"';
      return p;
    }
    return QuotedInPieces(aCursor, aText);
  }
  [[gnu::noinline]] char* QuotedInPieces(char* aCursor, std::string_view aText) {
    char* p = fOut.Room(aCursor, 1);
    *p++ = '"';
    while (aText.size() > TOutput::cPiece) {
      std::size_t cut = TOutput::cPiece;
      while (cut > TOutput::cPiece - 4 && (static_cast<unsigned char>(aText[cut]) & 0xC0) == 0x80) --cut;
      p = WriteEscaped(fOut.Room(p, 6 * cut), aText.substr(0, cut));
      aText.remove_prefix(cut);
    }
    p = WriteEscaped(fOut.Room(p, 6 * aText.size() + 1), aText);
    *p++ = '"';
    return p;
  }

  char* Put(char* aCursor, std::string_view aText) {
    char* p = fOut.Room(aCursor, aText.size());
    std::memcpy(p, aText.data(), aText.size());
    return p + aText.size();
  }

  // A member: its name, the separator and its value. Room for a name and a number, a Boolean or null
  // behind it (and the comma) is asked for once.
  [[gnu::always_inline]] char* Member(char* aCursor, std::string_view aKey, const TPersistValue& aValue) {
    char* p = aCursor;
    if (aKey.size() > TOutput::cPiece) [[unlikely]] {
      if constexpr (!Compact) p = Put(p, fIndent);
      p = Quoted(p, aKey);
      p = Put(p, Compact ? ":" : " : ");
      return Value(p, aValue);
    }
    constexpr std::size_t cSeparatorLength = Compact ? 1 : 3;
    if constexpr (Compact) {
      p = fOut.Room(p, 6 * aKey.size() + 2 + cSeparatorLength + cSimpleLength + 1);
    } else {
      p = fOut.Room(p, fIndent.size() + 6 * aKey.size() + 2 + cSeparatorLength + cSimpleLength + 1);
      std::memcpy(p, fIndent.data(), fIndent.size());
      p += fIndent.size();
    }
    *p++ = '"';
    p = WriteEscapedInline(p, aKey);
    if constexpr (Compact) {
      p[0] = '"';
      p[1] = ':';
    } else {
      std::memcpy(p, "\" : ", 4);
    }
    p += 1 + cSeparatorLength;
    return IsSimple(aValue.Kind()) ? Simple(p, aValue) : Value(p, aValue);
  }

  // Behind every member or element but the last a comma; in the indented form a line break behind
  // each. The cursor has room for 16 characters.
  [[gnu::always_inline]] static char* Behind(char* aCursor, bool aLast) {
    char* p = aCursor;
    if (!aLast) *p++ = ',';
    if constexpr (!Compact) {
      std::memcpy(p, "\r\n", 2);
      p += 2;
    }
    return p;
  }

  // The opening bracket, the indentation one level deeper and the first line break.
  char* Open(char* aCursor, char aBracket, bool aEmpty) {
    char* p = fOut.Room(aCursor, 3);
    *p++ = aBracket;
    if constexpr (!Compact) {
      fIndent += "  ";
      if (!aEmpty) {
        std::memcpy(p, "\r\n", 2);
        p += 2;
      }
    }
    return p;
  }
  char* Close(char* aCursor, char aBracket, bool aEmpty) {
    char* p = aCursor;
    if constexpr (!Compact) {
      fIndent.resize(fIndent.size() - 2);
      if (!aEmpty) p = Put(p, fIndent);
    }
    p = fOut.Room(p, 1);
    *p++ = aBracket;
    return p;
  }

  char* Object(char* aCursor, const TPersistValue_Object& aObject) {
    const bool empty = aObject.Count() == 0;
    char* p = Open(aCursor, '{', empty);
    if (aObject.Meta_HasKey("SortObjectKeys")) {
      const auto pairs = aObject.GetAllPairs_Value(true);
      for (std::size_t i = 0; i < pairs.size(); ++i)
        p = Behind(Member(p, pairs[i].first, *pairs[i].second), i + 1 == pairs.size());
    } else {
      const auto members = aObject.Members();
      for (std::size_t i = 0; i < members.size(); ++i)
        p = Behind(Member(p, members[i].Key, *members[i].Value), i + 1 == members.size());
    }
    return Close(p, '}', empty);
  }

  char* Array(char* aCursor, const TPersistValue_Array& aArray) {
    const std::size_t count = aArray.Count();
    char* p = Open(aCursor, '[', count == 0);
    for (std::size_t i = 0; i < count; ++i) {
      const TPersistValue& element = *aArray.Get_Value(i);
      if constexpr (!Compact) p = Put(p, fIndent);
      p = IsSimple(element.Kind()) ? Simple(fOut.Room(p, cSimpleLength + 1), element) : Value(p, element);
      p = Behind(p, i + 1 == count);
    }
    return Close(p, ']', count == 0);
  }

  TOutput& fOut;
  std::string fIndent;  // of the indented form
};

std::string TCustomPrinter::Print() {
  TOutput out;
  char* end = out.Begin();
  if (fValue) {
    if (fCompact)
      end = TWriter<true>(out).Value(end, *fValue);
    else
      end = TWriter<false>(out).Value(end, *fValue);
  }
  return out.Text(end);
}

void AppendEscaped(std::string& aText, std::string_view aString) {
  const std::size_t start = aText.size();
  aText.resize(start + 6 * aString.size() + 16);
  char* const end = WriteEscaped(aText.data() + start, aString);
  aText.resize(static_cast<std::size_t>(end - aText.data()));
}

}  // namespace persistence::xPers
