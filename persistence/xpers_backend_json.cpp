// JSON back ends of the calculation-document persistence: printing value trees, parsing JSON text
// (RapidJSON's SAX reader feeds the tree directly) and the compressed-or-plain container.

// The reader is built here with its SSE2 scans of strings and white space (every x86-64 processor has
// SSE2), in a namespace of its own: other files build the same header without them, and two different
// bodies of one inline function under one name would leave the linker to pick either.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#define RAPIDJSON_NAMESPACE dovetta_json_reader
#define RAPIDJSON_NAMESPACE_BEGIN namespace dovetta_json_reader {
#define RAPIDJSON_NAMESPACE_END }

#include "persistence/xpers_backend_json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/atomic_save.h"
#include "persistence/shared_container.h"
#include "persistence/shared_number_text.h"
#include "persistence/shared_utf8.h"

namespace persistence::xPers {
namespace {

namespace rj = ::dovetta_json_reader;
using shared::cContainerSignature;
// Deeper nesting is refused as invalid text (the documents nest fewer than 20 levels).
constexpr std::size_t cMaxNestingDepth = 512;
constexpr std::size_t cScanPadding = 16;
constexpr std::string_view cBinaryPrefix = "data:;base64,";

// ---- parsing ----

// Builds the value tree from the reader's events. Strict follows the parameter and result reader,
// which leaves integers beyond the signed 64-bit range out.
template <bool Strict>
class TTreeBuilder : public rj::BaseReaderHandler<rj::UTF8<>, TTreeBuilder<Strict>> {
 public:
  explicit TTreeBuilder(TPersist& aPersist) : fPersist(aPersist) {}

  bool Null() { return Add(fPersist.NewNode<TPersistValue_Null>()); }
  bool Bool(bool b) { return Add(fPersist.NewNode<TPersistValue_Boolean>(b)); }
  bool Int(int i) { return Number(static_cast<double>(i)); }
  bool Uint(unsigned u) { return Number(static_cast<double>(u)); }
  bool Int64(std::int64_t i) { return Number(static_cast<double>(i)); }
  bool Uint64(std::uint64_t u) {
    if (Strict && u > static_cast<std::uint64_t>(INT64_MAX)) return SkipUnlessChecked(static_cast<double>(u));
    return Number(static_cast<double>(u));
  }
  bool Double(double d) { return Number(d); }
  // Numbers arrive as their text (RapidJSON's own conversion has undefined behaviour on some texts,
  // such as 0E308) and are converted exactly, by the nearest double. Where the text lies beyond the
  // doubles the shared rules apply; a number beyond the largest double stays an infinity, as a double
  // member holds it, and never makes the document unreadable.
  bool RawNumber(const char* str, rj::SizeType length, bool) {
    std::string_view text(str, length);
    if (const std::string* original = shared::BlankedNumberAt(fBlanked, fNextBlanked, OffsetOf(str)))
      text = *original;
    double d = 0;
    if (!shared::ReadNumberText(text, d)) return false;
    if (Strict && d >= 0x1p63 && IsBeyondInt64(text)) return SkipUnlessChecked(d);
    return Number(d);
  }
  // The parse of a text whose oversized numbers were blanked: aText is the start of the parsed copy.
  void UseBlankedNumbers(const char* aText, std::vector<shared::TBlankedNumber> aBlanked) {
    fText = aText;
    fBlanked = std::move(aBlanked);
    fNextBlanked = 0;
  }
  bool String(const char* str, rj::SizeType length, bool) {
    std::string_view text(str, length);
    if (text.starts_with(cBinaryPrefix)) {
      auto binary = fPersist.NewNode<TPersistValue_Binary>();
      std::vector<std::uint8_t> bytes;
      TPersist::TUtils::LoadStreamFromBase64String(text, bytes);
      binary->SetValue(std::move(bytes));
      return Add(std::move(binary));
    }
    return Add(fPersist.NewNode<TPersistValue_String>(text));
  }
  // The name stays in the parsed copy (decoded in place) until its value arrives.
  bool Key(const char* str, rj::SizeType length, bool) {
    fKey = std::string_view(str, length);
    return true;
  }
  bool StartObject() { return Open(fPersist.NewNode<TPersistValue_Object>()); }
  bool EndObject(rj::SizeType) { return Close(); }
  bool StartArray() { return Open(fPersist.NewNode<TPersistValue_Array>()); }
  bool EndArray(rj::SizeType) { return Close(); }

  TPersistValuePtr TakeRoot() { return std::move(fRoot); }

 private:
  // A number node as it is: the float rule, which writes NaN and infinity as null, is for values the
  // program sets; a number beyond the largest double read from a text stays the infinity it rounds to,
  // as a double member then holds it.
  bool Number(double d) { return Add(fPersist.NewNode<TPersistValue_Number>(d)); }
  // A checked load reads the number as it stands, so that an integer member refuses it with its key
  // path instead of keeping its value as if the key were absent.
  bool SkipUnlessChecked(double d) { return fPersist.CheckedLoad() ? Number(d) : true; }
  bool Add(TPersistValuePtr value) {
    if (fStack.empty()) {
      fRoot = std::move(value);
      return true;
    }
    TPersistValue* top = fStack.back();
    if (auto* object = top->As<TPersistValue_Object>())
      AddMember(*object, std::move(value));
    else
      static_cast<TPersistValue_Array*>(top)->Add_PersistValue(std::move(value));
    return true;
  }
  // A second member of a name replaces the first in the tree; a checked load refuses it instead, since
  // which of the two counts is a guess.
  void AddMember(TPersistValue_Object& aObject, TPersistValuePtr aValue) {
    const std::size_t count = aObject.Count();
    aObject.Add_PersistValue(fKey, std::move(aValue));
    if (aObject.Count() == count && fPersist.CheckedLoad()) RaiseDuplicate();
  }
  // The path of the key being read (list places in brackets, the lists' "@Items" left out), found from
  // the open containers: it is needed only for the message.
  [[noreturn, gnu::noinline]] void RaiseDuplicate() const {
    std::string path;
    for (std::size_t level = 1; level < fStack.size(); ++level) {
      const TPersistValue* child = fStack[level];
      if (const auto* parent = fStack[level - 1]->As<TPersistValue_Object>()) {
        for (const TPersistValue_Object::TMember& member : *parent)
          if (member.Value.get() == child) path += (path.empty() ? "" : ".") + std::string(member.Key);
        continue;
      }
      const auto* array = static_cast<const TPersistValue_Array*>(fStack[level - 1]);
      std::size_t index = 0;
      while (index < array->Count() && array->Get_Value(index) != child) ++index;
      if (path.ends_with(".@Items"))
        path.resize(path.size() - 7);
      else if (path == "@Items")
        path.clear();
      path += "[" + std::to_string(index) + "]";
    }
    path += (path.empty() ? "" : ".") + std::string(fKey);
    throw EDocumentContentError("the document holds the key \"" + path + "\" twice");
  }
  bool Open(TPersistValuePtr container) {
    if (fStack.size() >= cMaxNestingDepth) return false;
    TPersistValue* raw = container.get();
    if (fStack.empty()) {
      fRoot = std::move(container);
    } else {
      TPersistValue* top = fStack.back();
      if (auto* object = top->As<TPersistValue_Object>())
        AddMember(*object, std::move(container));
      else
        static_cast<TPersistValue_Array*>(top)->Add_PersistValue(std::move(container));
    }
    fStack.push_back(raw);
    return true;
  }
  bool Close() {
    fStack.pop_back();
    return true;
  }

  // A plain integer text from 2^63 to 2^64 - 1, which the parameter and result reader leaves out.
  static bool IsBeyondInt64(std::string_view aText) {
    std::uint64_t u = 0;
    const auto [end, ec] = std::from_chars(aText.data(), aText.data() + aText.size(), u);
    return ec == std::errc() && end == aText.data() + aText.size() &&
           u > static_cast<std::uint64_t>(INT64_MAX);
  }
  std::size_t OffsetOf(const char* aNumber) const {
    return fText ? static_cast<std::size_t>(aNumber - fText) : std::size_t(-1);
  }

  TPersist& fPersist;
  TPersistValuePtr fRoot;
  std::vector<TPersistValue*> fStack;
  std::string_view fKey;
  const char* fText = nullptr;
  std::vector<shared::TBlankedNumber> fBlanked;
  std::size_t fNextBlanked = 0;
};

// The direct reader of ordinary text: compact or indented documents without escapes, with numbers of
// at most 18 integer digits and exponents of at most two digits. It feeds the builder the events the
// general reader would, from the text itself (no copy), and leaves everything else to the general
// reader by returning false: invalid text, escapes and control characters in strings, a NUL, any
// number that reader might refuse as too big, and a builder that stops. The caller runs the general
// reader afresh then, so that errors and their offsets stay the general reader's.
template <bool Strict>
class TOrdinaryReader {
 public:
  TOrdinaryReader(std::string_view aText, TTreeBuilder<Strict>& aBuilder)
      : fP(aText.data()), fEnd(aText.data() + aText.size()), fBuilder(aBuilder) {}

  bool Read() {
    SkipBlanks();
    if (!Value()) return false;
    SkipBlanks();
    return fP == fEnd;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  static bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }
  // Compact text has no blanks: one comparison sees any character above the space.
  [[gnu::always_inline]] void SkipBlanks() {
    while (fP != fEnd && static_cast<unsigned char>(*fP) <= ' ' && IsBlank(*fP)) ++fP;
  }

  bool Value() {
    if (fP == fEnd) return false;
    switch (*fP) {
      case '{':
        return Object();
      case '[':
        return Array();
      case '"': {
        std::string_view text;
        return Text(text) && fBuilder.String(text.data(), static_cast<rj::SizeType>(text.size()), false);
      }
      case 't':
        return Word("true") && fBuilder.Bool(true);
      case 'f':
        return Word("false") && fBuilder.Bool(false);
      case 'n':
        return Word("null") && fBuilder.Null();
      default:
        return Number();
    }
  }

  bool Word(std::string_view aWord) {
    if (static_cast<std::size_t>(fEnd - fP) < aWord.size() ||
        std::memcmp(fP, aWord.data(), aWord.size()) != 0)
      return false;
    fP += aWord.size();
    return true;
  }

  // The members up to the closing brace; fP is at the opening one.
  bool Object() {
    ++fP;
    if (!fBuilder.StartObject()) return false;
    SkipBlanks();
    rj::SizeType count = 0;
    if (fP != fEnd && *fP == '}') {
      ++fP;
      return fBuilder.EndObject(count);
    }
    for (;;) {
      std::string_view key;
      if (fP == fEnd || *fP != '"' || !Text(key)) return false;
      if (!fBuilder.Key(key.data(), static_cast<rj::SizeType>(key.size()), false)) return false;
      SkipBlanks();
      if (fP == fEnd || *fP != ':') return false;
      ++fP;
      SkipBlanks();
      if (!Value()) return false;
      ++count;
      bool closed = false;
      if (!NextOrClose('}', closed)) return false;
      if (closed) return fBuilder.EndObject(count);
    }
  }

  // The elements up to the closing bracket; fP is at the opening one.
  bool Array() {
    ++fP;
    if (!fBuilder.StartArray()) return false;
    SkipBlanks();
    rj::SizeType count = 0;
    if (fP != fEnd && *fP == ']') {
      ++fP;
      return fBuilder.EndArray(count);
    }
    for (;;) {
      if (!Value()) return false;
      ++count;
      bool closed = false;
      if (!NextOrClose(']', closed)) return false;
      if (closed) return fBuilder.EndArray(count);
    }
  }

  // Behind a member or an element: a comma, then blanks (aClosed false), or the closing aClose
  // (aClosed true); false for anything else.
  [[gnu::always_inline]] bool NextOrClose(char aClose, bool& aClosed) {
    SkipBlanks();
    if (fP == fEnd) return false;
    if (*fP == ',') {
      ++fP;
      SkipBlanks();
      aClosed = false;
      return true;
    }
    if (*fP != aClose) return false;
    ++fP;
    aClosed = true;
    return true;
  }

  // A string without escapes or control characters, as it stands in the text; fP is at its opening
  // quote and ends behind the closing one. Its bytes from 0x80 on must form well-formed UTF-8
  // sequences: the rest of an ordinary text is ASCII, so that the whole text is then valid UTF-8.
  // (Kept inline: it runs for every name.)
  [[gnu::always_inline]] bool Text(std::string_view& aText) {
    const char* const start = fP + 1;
    const char* p = start;
    for (;;) {
#if defined(__SSE2__)
      // Sixteen bytes at a time: a quote, a backslash or a byte below 0x20 or from 0x80 on (both
      // below 0x20 as signed bytes) stops the scan.
      const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
      while (fEnd - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                         _mm_cmplt_epi8(bytes, space));
        if (const int mask = _mm_movemask_epi8(stop)) {
          p += std::countr_zero(static_cast<unsigned>(mask));
          break;
        }
        p += 16;
      }
#endif
      while (p != fEnd && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) - 0x20u < 0x60u) ++p;
      if (p == fEnd) return false;
      if (static_cast<unsigned char>(*p) < 0x80) break;
      p = PastSequence(p);
      if (!p) return false;
    }
    if (*p != '"') return false;
    aText = std::string_view(start, static_cast<std::size_t>(p - start));
    fP = p + 1;
    return true;
  }

  // Behind the well-formed UTF-8 sequence at aAt; null when there is none. Out of the way of the
  // ASCII names.
  [[gnu::noinline]] const char* PastSequence(const char* aAt) const {
    const std::size_t sequence =
        shared::Utf8SequenceLength(std::string_view(aAt, static_cast<std::size_t>(fEnd - aAt)), 0);
    return sequence == 0 ? nullptr : aAt + sequence;
  }

  // A number of the JSON grammar that the general reader never refuses as too big. Its digits are
  // gathered while it is scanned, so that a short literal (most of them) becomes its double here, by
  // the same exact way the number text takes; any other is handed over as its text. (More than 19
  // digits may wrap the gathered sum, which is unsigned and then not used.)
  bool Number() {
    const char* const start = fP;
    const char* p = fP;
    const bool negative = *p == '-';
    if (negative && ++p == fEnd) return false;
    const char* const integerStart = p;
    std::uint64_t digits = 0;
    if (*p == '0') {
      ++p;
    } else {
      for (; p != fEnd && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
      if (p == integerStart || p - integerStart > 18) return false;
    }
    std::ptrdiff_t count = p - integerStart;
    long scale = 0;
    if (p != fEnd && *p == '.') {
      const char* const fractionStart = ++p;
      for (; p != fEnd && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
      if (p == fractionStart) return false;
      scale = -(p - fractionStart);
      count += p - fractionStart;
    }
    if (p != fEnd && (*p == 'e' || *p == 'E')) {
      const bool negativeExponent = ++p != fEnd && *p == '-';
      if (p != fEnd && (*p == '-' || *p == '+')) ++p;
      const char* const exponentStart = p;
      long exponent = 0;
      // A third digit is enough to refuse the literal (and keeps the sum from growing).
      for (; p != fEnd && IsDigit(*p) && p - exponentStart < 3; ++p) exponent = exponent * 10 + (*p - '0');
      if (p == exponentStart || p - exponentStart > 2) return false;
      scale += negativeExponent ? -exponent : exponent;
    }
    fP = p;
    double value = 0;
    // The strict rules leave out integers from 2^63 on, which only the text tells apart.
    if (shared::ReadShortNumberParts(negative, digits, count, scale, value) && (!Strict || value < 0x1p63))
      return fBuilder.Double(value);
    return fBuilder.RawNumber(start, static_cast<rj::SizeType>(p - start), false);
  }

  const char* fP;
  const char* const fEnd;
  TTreeBuilder<Strict>& fBuilder;
};

// The tree of ordinary text (see TOrdinaryReader) in aRoot; false, with aRoot empty, when the text is
// left to the general reader (invalid UTF-8 included).
template <bool Strict>
bool ReadOrdinary(std::string_view aText, TPersist& aPersist, TPersistValuePtr& aRoot) {
  // The reader's events count string lengths in 32 bits.
  if (aText.size() >= std::numeric_limits<rj::SizeType>::max()) return false;
  TTreeBuilder<Strict> builder(aPersist);
  const bool read = TOrdinaryReader<Strict>(aText, builder).Read();
  TPersistValuePtr root = builder.TakeRoot();
  if (read) aRoot = std::move(root);
  return read;
}

// The tree of any text by the general reader in aRoot, and the reader's result.
template <bool Strict>
rj::ParseResult ReadGeneral(std::string_view aText, TPersist& aPersist, TPersistValuePtr& aRoot) {
  // The text is checked for UTF-8 in one fast pass before parsing, instead of by the reader, and then
  // parsed in a copy, in which the reader decodes strings and finds numbers in place (a NUL character
  // ends the copy, as it ends the text for the reader). The copy is kept per thread for the next text
  // unless it grew large. The reader recurses per level, which the builder stops at cMaxNestingDepth.
  // A number the reader refuses as too big is valid JSON: the text is then parsed once more with such
  // numbers blanked out of the copy and handed to the builder beside it.
  // The reader's scans load 16 aligned bytes at a time up to the NUL that ends the text: 16 NULs behind
  // the copy keep every load inside the copy's own memory and every byte loaded defined.
  constexpr unsigned cFlags = rj::kParseNumbersAsStringsFlag | rj::kParseInsituFlag;
  rj::ParseResult result(rj::kParseErrorStringInvalidEncoding, 0);
  if (shared::IsValidUtf8(aText)) {
    thread_local std::string buffer;
    auto parse = [&](bool aBlankOversizedNumbers) {
      buffer.assign(aText);
      buffer.append(cScanPadding, '\0');
      TTreeBuilder<Strict> builder(aPersist);
      if (aBlankOversizedNumbers)
        builder.UseBlankedNumbers(buffer.data(), shared::BlankOversizedNumbers(buffer.data(), aText.size()));
      rj::InsituStringStream stream(buffer.data());
      rj::Reader reader;
      result = reader.Parse<cFlags>(stream, builder);
      aRoot = builder.TakeRoot();
    };
    parse(false);
    if (result.Code() == rj::kParseErrorNumberTooBig) parse(true);
    if (buffer.capacity() > (std::size_t{1} << 20)) std::string().swap(buffer);
  }
  return result;
}

// The parsed root; null for invalid text (Strict: raises) and for a valid value that is no object.
// Ordinary text is read directly; the general reader reads the rest.
template <bool Strict>
TPersistNodePtr<TPersistValue_Object> ParseObject(std::string_view aText, TPersist& aPersist) {
  TPersistValuePtr root;
  rj::ParseResult result;
  if (!ReadOrdinary<Strict>(aText, aPersist, root)) result = ReadGeneral<Strict>(aText, aPersist, root);
  if (result.IsError()) {
    if constexpr (Strict) {
      throw EJsonParserError(std::string(rj::GetParseError_En(result.Code())) + " at offset " +
                             std::to_string(result.Offset()));
    }
    return nullptr;
  }
  if (!root || root->Kind() != TPersistValueKind::pvkObject) return nullptr;
  return TPersistNodePtr<TPersistValue_Object>(static_cast<TPersistValue_Object*>(root.release()));
}

// ---- container ----

std::string_view WithoutBom(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

// The container bytes of a printed document: the text, or the signature and its zlib stream; nothing
// for a Compression option that is none of the two.
std::string ContainerBytes(std::string aText, TPersistSaveOptions aSaveOptions) {
  switch (aSaveOptions.Compression) {
    case TPersistSaveCompressed::pscCompressed: {
      std::optional<std::string> compressed = shared::Deflate(aText);
      if (!compressed) throw EPersistError("Compression of the document failed");
      std::string bytes(reinterpret_cast<const char*>(cContainerSignature.data()),
                        cContainerSignature.size());
      bytes += *compressed;
      return bytes;
    }
    case TPersistSaveCompressed::pscUncompressed:
      return aText;
  }
  return std::string();
}

// Every file goes through the program's one atomic save: a temporary file beside the target, synced
// and renamed over it; the previous file's permissions, a read-only file and symbolic links are
// respected, and a failed save leaves the previous file and no temporary behind.
void SaveFile(const std::filesystem::path& aFile, std::string_view aBytes) {
  try {
    foundation::AtomicSaveFile(aFile, aBytes);
  } catch (const foundation::EAtomicSaveError& error) {
    throw EPersistError(error.what(), error.Code());
  }
}

}  // namespace

TPersistValuePtr ReadJsonTree_Ordinary(std::string_view aText, TPersist& aPersist, bool aStrict) {
  TPersistValuePtr root;
  if (aStrict)
    ReadOrdinary<true>(aText, aPersist, root);
  else
    ReadOrdinary<false>(aText, aPersist, root);
  return root;
}

TPersistValuePtr ReadJsonTree_General(std::string_view aText, TPersist& aPersist, bool aStrict) {
  TPersistValuePtr root;
  const rj::ParseResult result =
      aStrict ? ReadGeneral<true>(aText, aPersist, root) : ReadGeneral<false>(aText, aPersist, root);
  if (result.IsError()) root.reset();
  return root;
}

std::string _TPersist_Json_Abstract::EscapeString(std::string_view aString) {
  std::string result;
  result.reserve(aString.size() + 8);
  AppendEscaped(result, aString);
  return result;
}

// ---- writing ----

std::string _TPersist_Json_Abstract::Object_SaveToJsonString(TInstance aSourceObject,
                                                             TPersistInstanceOptions aInstanceOptions,
                                                             TPersistSaveOptions aSaveOptions) {
  std::unique_ptr<TPersist> persist = MakePersist();
  TPersistValue_Object* root = persist->CreateRootObject();
  Object_SaveToPersistObject(aSourceObject, root, aInstanceOptions);
  return PersistObject_SaveToJsonString(root, aSaveOptions);
}

std::string _TPersist_Json_Abstract::PersistObject_SaveToJsonString(const TPersistValue* aSourcePersistObject,
                                                                    TPersistSaveOptions aSaveOptions) {
  if (!aSourcePersistObject) return std::string();
  switch (aSaveOptions.Text) {
    case TPersistSaveOutput::psoCompact:
      return TCompactPrinter(aSourcePersistObject).Print();
    case TPersistSaveOutput::psoPrettyPrint:
      return TPrettyPrinter(aSourcePersistObject).Print();
  }
  return std::string();
}

void _TPersist_Json_Abstract::PersistObject_SaveToStream(const TPersistValue* aSourcePersistObject,
                                                         std::ostream* aStream,
                                                         TPersistSaveOptions aSaveOptions) {
  if (!aSourcePersistObject || !aStream) return;
  const std::string bytes =
      ContainerBytes(PersistObject_SaveToJsonString(aSourcePersistObject, aSaveOptions), aSaveOptions);
  aStream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void _TPersist_Json_Abstract::Object_SaveToStream(TInstance aSourceObject, std::ostream* aStream,
                                                  TPersistInstanceOptions aInstanceOptions,
                                                  TPersistSaveOptions aSaveOptions) {
  std::unique_ptr<TPersist> persist = MakePersist();
  TPersistValue_Object* root = persist->CreateRootObject();
  Object_SaveToPersistObject(aSourceObject, root, aInstanceOptions);
  PersistObject_SaveToStream(root, aStream, aSaveOptions);
}

void _TPersist_Json_Abstract::Object_SaveToFile(TInstance aSourceObject, const std::filesystem::path& aFile,
                                                TPersistInstanceOptions aInstanceOptions,
                                                TPersistSaveOptions aSaveOptions) {
  std::unique_ptr<TPersist> persist = MakePersist();
  TPersistValue_Object* root = persist->CreateRootObject();
  Object_SaveToPersistObject(aSourceObject, root, aInstanceOptions);
  PersistObject_SaveToFile(root, aFile, aSaveOptions);
}

void _TPersist_Json_Abstract::PersistObject_SaveToFile(const TPersistValue* aSourcePersistObject,
                                                       const std::filesystem::path& aFile,
                                                       TPersistSaveOptions aSaveOptions) {
  // No node writes an empty file, as an empty stream would be.
  std::string bytes;
  if (aSourcePersistObject)
    bytes = ContainerBytes(PersistObject_SaveToJsonString(aSourcePersistObject, aSaveOptions), aSaveOptions);
  SaveFile(aFile, bytes);
}

void _TPersist_Json_Abstract::SaveStringToFile(const std::filesystem::path& aFile, std::string_view aString) {
  SaveFile(aFile, aString);
}

std::string _TPersist_Json_Abstract::LoadStringFromFile(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  std::string text;
  if (!in || !shared::ReadStreamRest(in, text)) return std::string();
  return text;
}

bool _TPersist_Json_Abstract::IsCompressed(std::istream* aStream, bool aResetPosition) {
  if (!aStream || !*aStream) return false;
  const std::streampos start = aStream->tellg();
  std::array<char, 4> bytes{};
  aStream->read(bytes.data(), 4);
  const bool complete = aStream->gcount() == 4;
  const bool match =
      complete && std::equal(bytes.begin(), bytes.end(), cContainerSignature.begin(),
                             [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
  if (!complete || aResetPosition) {
    // Fewer than four bytes are not consumed.
    aStream->clear();
    aStream->seekg(start);
  }
  return match;
}

bool _TPersist_Json_Abstract::IsCompressed(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return false;
  return IsCompressed(&in, true);
}

// ---- reading ----

template <bool Strict>
bool TPersist_JsonReader<Strict>::PersistObject_LoadFromJsonString(
    std::string_view aSourceJson, TPersist* aPersist, TPersistValue_Object*& aTargetPersistObject) {
  aTargetPersistObject = nullptr;
  if (!aPersist) return false;
  TPersistNodePtr<TPersistValue_Object> parsed = ParseObject<Strict>(aSourceJson, *aPersist);
  if (!parsed) return false;
  aTargetPersistObject = aPersist->AdoptRootObject(std::move(parsed));
  return true;
}

template <bool Strict>
bool TPersist_JsonReader<Strict>::Object_LoadFromJsonString(std::string_view aSourceJson,
                                                            TInstance aTargetObject,
                                                            TPersistInstanceOptions aInstanceOptions) {
  std::unique_ptr<TPersist> persist = MakePersist();
  TPersistValue_Object* root = nullptr;
  if (!PersistObject_LoadFromJsonString(aSourceJson, persist.get(), root)) return false;
  return Object_LoadFromPersistObject(root, aTargetObject, aInstanceOptions);
}

template <bool Strict>
bool TPersist_JsonReader<Strict>::Object_LoadFromJsonStringChecked(std::string_view aSourceJson,
                                                                   TInstance aTargetObject,
                                                                   TPersistInstanceOptions aInstanceOptions,
                                                                   std::vector<std::string>* aAbsent,
                                                                   bool aFiniteNumbers) {
  std::unique_ptr<TPersist> persist = MakePersist();
  persist->SetCheckedLoad(aAbsent, aFiniteNumbers);
  TPersistValue_Object* root = nullptr;
  if (!PersistObject_LoadFromJsonString(aSourceJson, persist.get(), root)) return false;
  return Object_LoadFromPersistObject(root, aTargetObject, aInstanceOptions);
}

template <bool Strict>
std::string TPersist_JsonReader<Strict>::Json_TextFromStream(std::istream* aStream) {
  if (!aStream) return std::string();
  // Neither form is read beyond the container cap.
  if (IsCompressed(aStream, false)) {
    std::string compressed, text;
    if (shared::ReadStreamRest(*aStream, compressed) &&
        shared::Inflate(compressed, text) == shared::TInflateResult::irDone && shared::IsValidUtf8(text)) {
      TPersist probe;
      if (ParseObject<false>(WithoutBom(text), probe)) return std::string(WithoutBom(text));
    }
  }
  aStream->clear();
  aStream->seekg(0);
  std::string text;
  if (!shared::ReadStreamRest(*aStream, text) || !shared::IsValidUtf8(text)) return std::string();
  return std::string(WithoutBom(text));
}

template <bool Strict>
bool TPersist_JsonReader<Strict>::PersistObject_LoadFromStream(std::istream* aStream, TPersist* aPersist,
                                                               TPersistValue_Object*& aTargetPersistObject) {
  aTargetPersistObject = nullptr;
  if (!aStream || !aPersist) return false;
  // An empty stream, or one whose bytes are no UTF-8 text, holds no document (false from both readers).
  const std::string text = Json_TextFromStream(aStream);
  if (text.empty()) return false;
  return PersistObject_LoadFromJsonString(text, aPersist, aTargetPersistObject);
}

template <bool Strict>
bool TPersist_JsonReader<Strict>::Object_LoadFromStream(std::istream* aStream, TInstance aTargetObject,
                                                        TPersistInstanceOptions aInstanceOptions) {
  std::unique_ptr<TPersist> persist = MakePersist();
  TPersistValue_Object* root = nullptr;
  if (!PersistObject_LoadFromStream(aStream, persist.get(), root)) return false;
  return Object_LoadFromPersistObject(root, aTargetObject, aInstanceOptions);
}

template <bool Strict>
bool TPersist_JsonReader<Strict>::PersistObject_LoadFromFile(const std::filesystem::path& aFile,
                                                             TPersist* aPersist,
                                                             TPersistValue_Object*& aTargetPersistObject) {
  aTargetPersistObject = nullptr;
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return false;
  return PersistObject_LoadFromStream(&in, aPersist, aTargetPersistObject);
}

template <bool Strict>
bool TPersist_JsonReader<Strict>::Object_LoadFromFile(const std::filesystem::path& aFile,
                                                      TInstance aTargetObject,
                                                      TPersistInstanceOptions aInstanceOptions) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return false;
  return Object_LoadFromStream(&in, aTargetObject, aInstanceOptions);
}

template class TPersist_JsonReader<false>;
template class TPersist_JsonReader<true>;

}  // namespace persistence::xPers
