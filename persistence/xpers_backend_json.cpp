// JSON back ends of the calculation-document persistence: printing value trees, parsing JSON text
// (RapidJSON's SAX reader feeds the tree directly) and the compressed-or-plain container.
#include "persistence/xpers_backend_json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <system_error>

namespace persistence::xPers {
namespace {

constexpr std::array<unsigned char, 4> cSignature = {0xDC, 0x7F, 0x41, 0x02};
// A calculation document is a few hundred kilobytes; far beyond that the data is damaged or hostile.
constexpr std::size_t cMaxInflatedBytes = std::size_t{256} * 1024 * 1024;
// Deeper nesting is refused as invalid text (the documents nest fewer than 20 levels).
constexpr std::size_t cMaxNestingDepth = 512;
constexpr std::string_view cBinaryPrefix = "data:;base64,";

// ---- number text ----

void AppendDigits(std::string& text, bool negative, std::string_view digits, int exponent) {
  // digits: significant digits without trailing zeros; the value is d1.d2d3... * 10^exponent.
  if (negative) text += '-';
  const int n = static_cast<int>(digits.size());
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      if (n <= exponent + 1) {
        text.append(digits);
        text.append(static_cast<std::size_t>(exponent + 1 - n), '0');
      } else {
        text.append(digits.substr(0, static_cast<std::size_t>(exponent + 1)));
        text += '.';
        text.append(digits.substr(static_cast<std::size_t>(exponent + 1)));
      }
    } else {
      text += "0.";
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text.append(digits);
    }
    return;
  }
  text += digits[0];
  if (n > 1) {
    text += '.';
    text.append(digits.substr(1));
  }
  text += 'E';
  if (exponent < 0) text += '-';
  text += std::to_string(exponent < 0 ? -exponent : exponent);
}

// ---- UTF-8 ----

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Runs of plain ASCII, eight bytes at a time.
    while (i + 8 <= s.size()) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07;
    else
      return false;
    if (i + static_cast<std::size_t>(len) > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(len);
  }
  return true;
}

// ---- parsing ----

// The power of ten of a JSON number's leading digit (0 for zero), for telling overflow from
// underflow; the exponent is clamped, so that absurd exponents cannot overflow the sum.
long long DecimalMagnitude(std::string_view text) {
  std::size_t i = text.front() == '-' ? 1 : 0;
  long long position = 0;  // digits before the point, from the first non-zero one
  bool seen = false, afterPoint = false;
  long long leadingZerosAfterPoint = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
    } else if (text[i] != '0' || seen) {
      if (!seen && afterPoint) position = -leadingZerosAfterPoint - 1;
      seen = true;
      if (!afterPoint) ++position;
    } else if (afterPoint) {
      ++leadingZerosAfterPoint;
    }
  }
  if (!seen) return 0;
  long long exponent = 0;
  if (i < text.size()) {
    std::string_view digits = text.substr(i + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1000000);
    if (negative) exponent = -exponent;
  }
  return position + exponent;
}

// Builds the value tree from the reader's events. Strict follows the parameter and result reader,
// which leaves integers beyond the signed 64-bit range out.
template <bool Strict>
class TTreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TTreeBuilder<Strict>> {
 public:
  explicit TTreeBuilder(TPersist& aPersist) : fPersist(aPersist) {}

  bool Null() { return Add(fPersist.NewNode<TPersistValue_Null>()); }
  bool Bool(bool b) { return Add(fPersist.NewNode<TPersistValue_Boolean>(b)); }
  bool Int(int i) { return Number(static_cast<double>(i)); }
  bool Uint(unsigned u) { return Number(static_cast<double>(u)); }
  bool Int64(std::int64_t i) { return Number(static_cast<double>(i)); }
  bool Uint64(std::uint64_t u) {
    if (Strict && u > static_cast<std::uint64_t>(INT64_MAX)) return Skip();
    return Number(static_cast<double>(u));
  }
  bool Double(double d) { return Number(d); }
  // Numbers arrive as their text (RapidJSON's own conversion has undefined behaviour on some texts,
  // such as 0E308) and are converted exactly, by the nearest double.
  bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
    const std::string_view text(str, length);
    bool integral = true;
    for (char c : text) integral = integral && c != '.' && c != 'e' && c != 'E';
    if (integral && text.front() != '-') {
      std::uint64_t u = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), u);
      if (ec == std::errc() && end == text.data() + text.size()) return Uint64(u);
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
      if (DecimalMagnitude(text) > 0) return false;  // beyond the largest double: no number
      d = text.front() == '-' ? -0.0 : 0.0;          // below the smallest: zero
    } else if (ec != std::errc()) {
      return false;
    }
    return Number(d);
  }
  bool String(const char* str, rapidjson::SizeType length, bool) {
    std::string_view text(str, length);
    if (text.starts_with(cBinaryPrefix)) {
      auto binary = fPersist.NewNode<TPersistValue_Binary>();
      std::vector<std::uint8_t> bytes;
      TPersist::TUtils::LoadStreamFromBase64String(text, bytes);
      binary->SetValue(std::move(bytes));
      return Add(std::move(binary));
    }
    return Add(fPersist.NewNode<TPersistValue_String>(std::string(text)));
  }
  bool Key(const char* str, rapidjson::SizeType length, bool) {
    fKey = std::string(str, length);
    return true;
  }
  bool StartObject() { return Open(fPersist.NewNode<TPersistValue_Object>()); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(fPersist.NewNode<TPersistValue_Array>()); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

  TPersistValuePtr TakeRoot() { return std::move(fRoot); }

 private:
  bool Number(double d) {
    // Through the float rule, as the tree's Add_Number does (every parsed number is finite).
    return Add(fPersist.FromFloat(d));
  }
  bool Skip() { return true; }
  bool Add(TPersistValuePtr value) {
    if (fStack.empty()) {
      fRoot = std::move(value);
      return true;
    }
    TPersistValue* top = fStack.back();
    if (auto* object = top->As<TPersistValue_Object>())
      object->Add_PersistValue(std::move(fKey), std::move(value));
    else
      static_cast<TPersistValue_Array*>(top)->Add_PersistValue(std::move(value));
    return true;
  }
  bool Open(TPersistValuePtr container) {
    if (fStack.size() >= cMaxNestingDepth) return false;
    TPersistValue* raw = container.get();
    if (fStack.empty()) {
      fRoot = std::move(container);
    } else {
      TPersistValue* top = fStack.back();
      if (auto* object = top->As<TPersistValue_Object>())
        object->Add_PersistValue(std::move(fKey), std::move(container));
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

  TPersist& fPersist;
  TPersistValuePtr fRoot;
  std::vector<TPersistValue*> fStack;
  std::string fKey;
};

// The parsed root; null for invalid text (Strict: raises) and for a valid value that is no object.
template <bool Strict>
TPersistNodePtr<TPersistValue_Object> ParseObject(std::string_view aText, TPersist& aPersist) {
  TTreeBuilder<Strict> builder(aPersist);
  rapidjson::Reader reader;
  // The text is checked for UTF-8 in one fast pass before parsing, instead of by the reader, and then
  // parsed in a copy, in which the reader decodes strings and finds numbers in place (a NUL character
  // ends the copy, as it ends the text for the reader). The copy is kept per thread for the next text
  // unless it grew large. The reader recurses per level, which the builder stops at cMaxNestingDepth.
  constexpr unsigned cFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;
  rapidjson::ParseResult result(rapidjson::kParseErrorStringInvalidEncoding, 0);
  if (IsValidUtf8(aText)) {
    thread_local std::string buffer;
    buffer.assign(aText);
    rapidjson::InsituStringStream stream(buffer.data());
    result = reader.Parse<cFlags>(stream, builder);
    if (buffer.capacity() > (std::size_t{1} << 20)) std::string().swap(buffer);
  }
  if (result.IsError()) {
    if constexpr (Strict) {
      throw EJsonParserError(std::string(rapidjson::GetParseError_En(result.Code())) + " at offset " +
                             std::to_string(result.Offset()));
    }
    return nullptr;
  }
  TPersistValuePtr root = builder.TakeRoot();
  if (!root || root->Kind() != TPersistValueKind::pvkObject) return nullptr;
  return TPersistNodePtr<TPersistValue_Object>(static_cast<TPersistValue_Object*>(root.release()));
}

// ---- container ----

std::string ReadAll(std::istream& stream) {
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Inflates a zlib stream; false for damaged data or more than the cap.
bool Inflate(std::string_view compressed, std::string& text) {
  text.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  std::array<char, 65536> buffer;
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    text.append(buffer.data(), buffer.size() - z.avail_out);
    if (text.size() > cMaxInflatedBytes) {
      status = Z_MEM_ERROR;
      break;
    }
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      status = Z_DATA_ERROR;  // truncated stream
      break;
    }
  }
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

std::string Deflate(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw EPersistError("Compression of the document failed");
  out.resize(size);
  return out;
}

std::string_view WithoutBom(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

}  // namespace

namespace {

// Significant digits (at most 40, no point) and decimal exponent of a number.
struct TDigits {
  char Text[48];
  int Count = 0;
  int Exponent = 0;
};

// The digits of a scientific to_chars text ("d.ddde+xx").
void SplitScientific(const char* first, const char* last, TDigits& digits) {
  digits.Count = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p)
    if (*p != '.' && digits.Count < 40) digits.Text[digits.Count++] = *p;
  digits.Exponent = 0;
  if (p != last) {
    ++p;
    if (p != last && *p == '+') ++p;
    std::from_chars(p, last, digits.Exponent);
  }
}

void Scientific(double magnitude, int precision, TDigits& digits) {
  char buffer[64];
  const auto result =
      precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific)
                    : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                    precision);
  SplitScientific(buffer, result.ptr, digits);
}

// Keeps 15 digits, rounding up when asked (with the carry into a new leading digit).
void RoundTo15(TDigits& digits, bool roundUp) {
  digits.Count = 15;
  if (!roundUp) return;
  int i = 14;
  while (i >= 0 && digits.Text[i] == '9') digits.Text[i--] = '0';
  if (i >= 0) {
    ++digits.Text[i];
    return;
  }
  digits.Text[0] = '1';  // 999…9 became 1000…0: one digit more before the point
  ++digits.Exponent;
}

// The value rounded to 15 significant digits, halves away from zero, for 1E-5 <= value < 1E15, in
// exact integer arithmetic: value = m * 2^q with a 53-bit m, so value * 10^k = m * 5^k * 2^(k + q),
// where m * 5^k stays below 2^102 for the k needed here (at most 21). False outside that range.
bool FastDigits15(double magnitude, TDigits& digits) {
  static constexpr auto cPowersOf5 = [] {
    std::array<std::uint64_t, 22> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
  }();
  if (!(magnitude >= 1e-5 && magnitude < 1e15)) return false;
  // magnitude = mantissa * 2^q, read from the bits (a normal number in this range).
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = biased - 1075;
  const int binaryExponent = q + 53;  // magnitude = fraction * 2^binaryExponent, fraction in [0.5, 1)
  // log10 from the binary exponent: off by at most one, which the loop corrects.
  int exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 14 - exponent;
    if (k < 0 || k > 21) return false;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * cPowersOf5[k];
    const int shift = k + q;
    std::uint64_t n;
    if (shift >= 0) {
      if (shift > 20) return false;  // cannot happen below 1E15; kept as a guard for the shift
      n = static_cast<std::uint64_t>(product << shift);
    } else {
      if (-shift >= 120) return false;
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-shift - 1);
      const unsigned __int128 remainder = product & ((half << 1) - 1);
      n = static_cast<std::uint64_t>(product >> -shift) + (remainder >= half ? 1 : 0);
    }
    if (n < 100000000000000ULL) {
      --exponent;
      continue;
    }
    if (n > 1000000000000000ULL) {
      ++exponent;
      continue;
    }
    if (n == 1000000000000000ULL) {  // rounding carried into a new digit
      n = 100000000000000ULL;
      ++exponent;
    }
    static constexpr char cPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int count = 15;  // significant digits without trailing zeros (n has 15 digits, the first not 0)
    while (n % 10 == 0) {
      n /= 10;
      --count;
    }
    int i = count - 1;
    for (; i >= 1; i -= 2) {  // two digits at a time, from the end
      const auto pair = static_cast<std::size_t>(n % 100) * 2;
      digits.Text[i - 1] = cPairs[pair];
      digits.Text[i] = cPairs[pair + 1];
      n /= 100;
    }
    if (i == 0) digits.Text[0] = static_cast<char>('0' + n);
    digits.Count = count;
    digits.Exponent = exponent;
    return true;
  }
  return false;
}

}  // namespace

void AppendJsonNumber(std::string& aText, double aValue) {
  if (!std::isfinite(aValue)) {  // never reaches the printer: the tree holds only finite numbers
    aText += "null";
    return;
  }
  if (aValue == 0.0) {
    aText += '0';
    return;
  }
  // Integers of up to 15 digits print as they are.
  if (std::fabs(aValue) < 1e15 && aValue == std::trunc(aValue)) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(aValue));
    aText.append(buffer, result.ptr);
    return;
  }
  const bool negative = aValue < 0;
  const double magnitude = std::fabs(aValue);
  TDigits digits;
  if (!FastDigits15(magnitude, digits)) {
    // 17 correctly rounded digits decide the rounding at 15 unless they end in exactly 50, where only
    // the exact expansion (up to 40 digits) tells a tie, which rounds away from zero, from the rest.
    Scientific(magnitude, 16, digits);
    const std::string_view tail(digits.Text + 15, 2);
    if (tail == "50") {
      Scientific(magnitude, 39, digits);
      RoundTo15(digits, digits.Text[15] >= '5');
    } else {
      RoundTo15(digits, tail > "50");
    }
  }
  while (digits.Count > 1 && digits.Text[digits.Count - 1] == '0') --digits.Count;
  AppendDigits(aText, negative, std::string_view(digits.Text, static_cast<std::size_t>(digits.Count)),
               digits.Exponent);
}

std::string FormatJsonNumber(double aValue) {
  std::string text;
  AppendJsonNumber(text, aValue);
  return text;
}

// ---- printing ----

std::string TCustomPrinter::Print() {
  fStringBuilder.clear();
  fStringBuilder.reserve(4096);
  fIndentString.clear();
  if (fValue) WriteValue(*fValue, false);
  return std::move(fStringBuilder);
}

void TCustomPrinter::WriteValue(const TPersistValue& aValue, bool aIndentFirst) {
  if (aIndentFirst && !fCompact) AppendIndent();
  switch (aValue.Kind()) {
    case TPersistValueKind::pvkObject: {
      const auto& object = static_cast<const TPersistValue_Object&>(aValue);
      fStringBuilder += '{';
      fIndentString += "  ";
      if (object.Count() > 0 && !fCompact) AppendLineBreak();
      auto writeMember = [&](const std::string& key, const TPersistValue& value, bool last) {
        if (!fCompact) AppendIndent();
        fStringBuilder += '"';
        AppendEscaped(fStringBuilder, key);
        fStringBuilder += '"';
        if (!fCompact) AppendSpace();
        fStringBuilder += ':';
        if (!fCompact) AppendSpace();
        WriteValue(value, false);
        if (!last) fStringBuilder += ',';
        if (!fCompact) AppendLineBreak();
      };
      if (object.Meta_HasKey("SortObjectKeys")) {
        const auto pairs = object.GetAllPairs_Value(true);
        for (std::size_t i = 0; i < pairs.size(); ++i)
          writeMember(pairs[i].first, *pairs[i].second, i + 1 == pairs.size());
      } else {
        const auto& members = object.Members();
        for (std::size_t i = 0; i < members.size(); ++i)
          writeMember(members[i].Key, *members[i].Value, i + 1 == members.size());
      }
      fIndentString.resize(fIndentString.size() - 2);
      if (object.Count() > 0 && !fCompact) AppendIndent();
      fStringBuilder += '}';
      break;
    }
    case TPersistValueKind::pvkArray: {
      const auto& array = static_cast<const TPersistValue_Array&>(aValue);
      fStringBuilder += '[';
      fIndentString += "  ";
      if (array.Count() > 0 && !fCompact) AppendLineBreak();
      for (std::size_t i = 0; i < array.Count(); ++i) {
        WriteValue(*array.Get_Value(i), true);
        if (i + 1 < array.Count()) fStringBuilder += ',';
        if (!fCompact) AppendLineBreak();
      }
      fIndentString.resize(fIndentString.size() - 2);
      if (array.Count() > 0 && !fCompact) AppendIndent();
      fStringBuilder += ']';
      break;
    }
    case TPersistValueKind::pvkString:
      fStringBuilder += '"';
      AppendEscaped(fStringBuilder, static_cast<const TPersistValue_String&>(aValue).Value());
      fStringBuilder += '"';
      break;
    case TPersistValueKind::pvkNumber:
      AppendJsonNumber(fStringBuilder, static_cast<const TPersistValue_Number&>(aValue).Value());
      break;
    case TPersistValueKind::pvkBoolean:
      fStringBuilder += static_cast<const TPersistValue_Boolean&>(aValue).Value() ? "true" : "false";
      break;
    case TPersistValueKind::pvkNull:
      fStringBuilder += "null";
      break;
    case TPersistValueKind::pvkBinary:
      fStringBuilder += '"';
      AppendEscaped(fStringBuilder, TPersist::TUtils::SaveStreamToBase64String(
                                        static_cast<const TPersistValue_Binary&>(aValue).Value(), true, ""));
      fStringBuilder += '"';
      break;
  }
}

void AppendEscaped(std::string& aText, std::string_view aString) {
  static constexpr char cHex[] = "0123456789abcdef";
  std::size_t run = 0;  // start of the characters not yet appended
  for (std::size_t i = 0; i < aString.size(); ++i) {
    const auto c = static_cast<unsigned char>(aString[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    aText.append(aString.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '\\':
        aText += "\\\\";
        break;
      case '"':
        aText += "\\\"";
        break;
      case '\b':
        aText += "\\b";
        break;
      case '\f':
        aText += "\\f";
        break;
      case '\n':
        aText += "\\n";
        break;
      case '\r':
        aText += "\\r";
        break;
      case '\t':
        aText += "\\t";
        break;
      default:
        // Other control characters would make the text unreadable for every strict reader.
        aText += "\\u00";
        aText += cHex[(c >> 4) & 0xF];
        aText += cHex[c & 0xF];
    }
  }
  aText.append(aString.data() + run, aString.size() - run);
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
  const std::string text = PersistObject_SaveToJsonString(aSourcePersistObject, aSaveOptions);
  if (aSaveOptions.Compression == TPersistSaveCompressed::pscCompressed) {
    aStream->write(reinterpret_cast<const char*>(cSignature.data()), cSignature.size());
    const std::string compressed = Deflate(text);
    aStream->write(compressed.data(), static_cast<std::streamsize>(compressed.size()));
  } else if (aSaveOptions.Compression == TPersistSaveCompressed::pscUncompressed) {
    aStream->write(text.data(), static_cast<std::streamsize>(text.size()));
  }
}

void _TPersist_Json_Abstract::Object_SaveToStream(TInstance aSourceObject, std::ostream* aStream,
                                                  TPersistInstanceOptions aInstanceOptions,
                                                  TPersistSaveOptions aSaveOptions) {
  std::unique_ptr<TPersist> persist = MakePersist();
  TPersistValue_Object* root = persist->CreateRootObject();
  Object_SaveToPersistObject(aSourceObject, root, aInstanceOptions);
  PersistObject_SaveToStream(root, aStream, aSaveOptions);
}

namespace {

// Creates the folders, writes a temporary file beside the target and renames it over the target, so
// that a failed write never leaves a damaged file behind.
template <class Write>
void WriteFileReplacing(const std::filesystem::path& aFile, Write&& write) {
  std::error_code error;
  if (aFile.has_parent_path()) std::filesystem::create_directories(aFile.parent_path(), error);
  std::filesystem::path temporary = aFile;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw EPersistError("Cannot create file " + temporary.string());
    write(out);
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      throw EPersistError("Cannot write file " + temporary.string());
    }
  }
  std::filesystem::rename(temporary, aFile, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw EPersistError("Cannot replace file " + aFile.string());
  }
}

}  // namespace

void _TPersist_Json_Abstract::Object_SaveToFile(TInstance aSourceObject, const std::filesystem::path& aFile,
                                                TPersistInstanceOptions aInstanceOptions,
                                                TPersistSaveOptions aSaveOptions) {
  WriteFileReplacing(aFile, [&](std::ostream& out) {
    Object_SaveToStream(aSourceObject, &out, aInstanceOptions, aSaveOptions);
  });
}

void _TPersist_Json_Abstract::PersistObject_SaveToFile(const TPersistValue* aSourcePersistObject,
                                                       const std::filesystem::path& aFile,
                                                       TPersistSaveOptions aSaveOptions) {
  WriteFileReplacing(aFile, [&](std::ostream& out) {
    PersistObject_SaveToStream(aSourcePersistObject, &out, aSaveOptions);
  });
}

void _TPersist_Json_Abstract::SaveStringToFile(const std::filesystem::path& aFile, std::string_view aString) {
  WriteFileReplacing(aFile, [&](std::ostream& out) {
    out.write(aString.data(), static_cast<std::streamsize>(aString.size()));
  });
}

std::string _TPersist_Json_Abstract::LoadStringFromFile(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return std::string();
  return ReadAll(in);
}

bool _TPersist_Json_Abstract::IsCompressed(std::istream* aStream, bool aResetPosition) {
  if (!aStream || !*aStream) return false;
  const std::streampos start = aStream->tellg();
  std::array<char, 4> bytes{};
  aStream->read(bytes.data(), 4);
  const bool complete = aStream->gcount() == 4;
  const bool match =
      complete && std::equal(bytes.begin(), bytes.end(), cSignature.begin(),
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
std::string TPersist_JsonReader<Strict>::Json_TextFromStream(std::istream* aStream) {
  if (!aStream) return std::string();
  if (IsCompressed(aStream, false)) {
    const std::string compressed = ReadAll(*aStream);
    std::string text;
    if (Inflate(compressed, text) && IsValidUtf8(text)) {
      TPersist probe;
      if (ParseObject<false>(WithoutBom(text), probe)) return std::string(WithoutBom(text));
    }
  }
  aStream->clear();
  aStream->seekg(0);
  std::string text = ReadAll(*aStream);
  if (!IsValidUtf8(text)) return std::string();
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
