// The direct reader of ordinary JSON text against the general reader: whatever text the direct one
// takes must give the very tree the general one gives, and everything unusual must be left to the
// general one.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/shared_number_text.h"
#include "persistence/xpers_backend_json.h"

namespace {

using namespace persistence::xPers;

// The difference between two trees as a path and what differs there; empty when they are equal
// (numbers bit for bit, so that -0 and 0 differ).
std::string Difference(const TPersistValue& a, const TPersistValue& b, const std::string& path) {
  if (a.Kind() != b.Kind()) return path + ": kinds differ";
  switch (a.Kind()) {
    case TPersistValueKind::pvkObject: {
      const auto& ma = static_cast<const TPersistValue_Object&>(a).Members();
      const auto& mb = static_cast<const TPersistValue_Object&>(b).Members();
      if (ma.size() != mb.size()) return path + ": member counts differ";
      for (std::size_t i = 0; i < ma.size(); ++i) {
        if (ma[i].Key != mb[i].Key) return path + ": names differ at " + std::to_string(i);
        const std::string inner = Difference(*ma[i].Value, *mb[i].Value, path + "." + std::string(ma[i].Key));
        if (!inner.empty()) return inner;
      }
      return {};
    }
    case TPersistValueKind::pvkArray: {
      const auto& aa = static_cast<const TPersistValue_Array&>(a);
      const auto& ab = static_cast<const TPersistValue_Array&>(b);
      if (aa.Count() != ab.Count()) return path + ": element counts differ";
      for (std::size_t i = 0; i < aa.Count(); ++i) {
        const std::string inner =
            Difference(*aa.Get_Value(i), *ab.Get_Value(i), path + "[" + std::to_string(i) + "]");
        if (!inner.empty()) return inner;
      }
      return {};
    }
    case TPersistValueKind::pvkString:
      return static_cast<const TPersistValue_String&>(a).Value() ==
                     static_cast<const TPersistValue_String&>(b).Value()
                 ? std::string()
                 : path + ": texts differ";
    case TPersistValueKind::pvkNumber:
      return std::bit_cast<std::uint64_t>(static_cast<const TPersistValue_Number&>(a).Value()) ==
                     std::bit_cast<std::uint64_t>(static_cast<const TPersistValue_Number&>(b).Value())
                 ? std::string()
                 : path + ": numbers differ";
    case TPersistValueKind::pvkBoolean:
      return static_cast<const TPersistValue_Boolean&>(a).Value() ==
                     static_cast<const TPersistValue_Boolean&>(b).Value()
                 ? std::string()
                 : path + ": booleans differ";
    case TPersistValueKind::pvkNull:
      return {};
    case TPersistValueKind::pvkBinary:
      return static_cast<const TPersistValue_Binary&>(a).Value() ==
                     static_cast<const TPersistValue_Binary&>(b).Value()
                 ? std::string()
                 : path + ": bytes differ";
  }
  return path + ": unknown kind";
}

// What the two ways make of a text under both number rules: whether the direct way took it, and
// whether the general way read it. A text the direct way takes must read alike both ways.
struct TOutcome {
  bool Direct = false;
  bool General = false;
};

TOutcome Compare(std::string_view aText, bool aStrict) {
  TPersist persist;
  const TPersistValuePtr direct = ReadJsonTree_Ordinary(aText, persist, aStrict);
  const TPersistValuePtr general = ReadJsonTree_General(aText, persist, aStrict);
  if (direct) {
    EXPECT_TRUE(general) << "taken directly but invalid: " << aText;
    if (general) {
      EXPECT_EQ(Difference(*direct, *general, "$"), "") << aText;
    }
  }
  return {direct != nullptr, general != nullptr};
}

std::string Nested(int aLevels) {
  return std::string(static_cast<std::size_t>(aLevels), '[') +
         std::string(static_cast<std::size_t>(aLevels), ']');
}

TEST(JsonReadingWays, TakeOrdinaryTextsAlikeAndLeaveTheRestToTheGeneralReader) {
  struct TCase {
    std::string Text;
    bool Direct;   // the direct way takes it
    bool General;  // the text is valid
  } cases[] = {
      // Shapes: empty containers, blanks everywhere, the indented form, scalars as the root.
      {"{}", true, true},
      {"[]", true, true},
      {" \t\r\n{ \r\n } \n", true, true},
      {"{\r\n  \"a\" : 1,\r\n  \"b\" : [\r\n    true,\r\n    null\r\n  ],\r\n  \"c\" : {}\r\n}", true, true},
      {R"({"a":{"b":{"c":[[],[{}],[1,[2,[3]]]]}}})", true, true},
      {"1", true, true},
      {R"("x")", true, true},
      {"null", true, true},
      // Names: duplicates (the later one wins in the tree), empty names and texts, UTF-8 of two to
      // four bytes.
      {R"({"a":1,"a":2,"b":3,"a":"x"})", true, true},
      {R"({"":""})", true, true},
      {"{\"\xC3\xA4\":\"\xE2\x82\xAC\xF0\x9F\x98\x80\"}", true, true},
      {R"({"b":"data:;base64,AAEC/w=="})", true, true},
      // Escapes of every kind are left to the general reader, which decodes them.
      {R"({"a":"b\"c"})", false, true},
      {R"({"a\\":1})", false, true},
      {R"({"a":"\u00e4\ud83d\ude00\/\b\f\n\r\t"})", false, true},
      {R"({"a":"\ud800"})", false, false},  // a lone surrogate
      {R"({"a":"\x"})", false, false},
      // Raw control characters, a NUL, invalid UTF-8 (a stray byte, an encoded surrogate, an overlong
      // form) and a text cut short.
      {"{\"a\":\"b\tc\"}", false, false},
      {std::string("{\"a\":\"b\0c\"}", 11), false, false},
      {std::string("{}\0", 3), false, true},  // a NUL ends the text for the general reader
      {std::string("{}\0x", 4), false, true},
      {"{\"a\":\"\xFF\"}", false, false},
      {"{\"a\":\"\xED\xA0\x80\"}", false, false},
      {"{\"a\":\"\xC0\xAF\"}", false, false},
      {"{\"a\":\"\xF4\x90\x80\x80\"}", false, false},
      {"{\"a\":\"\xE2\x82\"}", false, false},
      {"{\"a\":\"\xE2\x82", false, false},
      {"{\"a\":1}\xC3\xA4", false, false},  // UTF-8 outside strings
      {"[\xC3\xA4]", false, false},
      {"\xEF\xBB\xBF{}", false, false},  // a byte order mark, which the callers take off
      {R"({"a":"b)", false, false},
      {R"({"a")", false, false},
      {"", false, false},
      {"  ", false, false},
      // Broken structure.
      {R"({"a":1,})", false, false},
      {"[1,]", false, false},
      {R"({"a" 1})", false, false},
      {R"({"a":})", false, false},
      {"{,}", false, false},
      {"[1 2]", false, false},
      {"{} x", false, false},
      {"{}{}", false, false},
      {"{1:2}", false, false},
      {"{'a':1}", false, false},
      {"[tru]", false, false},
      {"[nul]", false, false},
      {"[truex]", false, false},
      {"[True]", false, false},
      {"}", false, false},
      {"[", false, false},
      // Numbers: zeros of both signs, the writers' forms, the limits of the direct way (18 integer
      // digits, two exponent digits) and beyond them, and what is no JSON number.
      {"[0,-0,0.0,-0.0,0e0,-0E-0]", true, true},
      {"[1.5E-7,-40,0.333333333333333,9.00719925474099E15,1E20,0.1]", true, true},
      {"[1e22,1E99,1e-99,123456789012345678,-123456789012345678.5e+12]", true, true},
      {"[1.7976931348623157e308,4.9e-324,2.2250738585072014e-308]", false, true},
      {"[1e100]", false, true},
      {"[1234567890123456789]", false, true},
      {"[9223372036854775808]", false, true},   // beyond int64: left out under the strict rules
      {"[18446744073709551616]", false, true},  // beyond uint64
      {"[1e400,-1e400,0e400,1e-400]", false, true},
      {"[1.79769313486232E308]", false, true},
      {"[-]", false, false},
      {"[01]", false, false},
      {"[-01]", false, false},
      {"[1.]", false, false},
      {"[.5]", false, false},
      {"[1e]", false, false},
      {"[1e+]", false, false},
      {"[+1]", false, false},
      {"[NaN]", false, false},
      {"[Infinity]", false, false},
      {"[-Infinity]", false, false},
      {"[0x10]", false, false},
      {"1 ", true, true},
      {"-", false, false},
      // Nesting: the builder refuses more than 512 levels.
      {Nested(512), true, true},
      {Nested(513), false, false},
  };
  for (const bool strict : {false, true}) {
    for (const TCase& c : cases) {
      const TOutcome outcome = Compare(c.Text, strict);
      EXPECT_EQ(outcome.Direct, c.Direct) << c.Text;
      EXPECT_EQ(outcome.General, c.General) << c.Text;
    }
  }
}

// Single digits and zeros are read and printed without the general number conversion: both ways
// must give what the general one gives (-0 reads as the negative zero and prints as "0").
TEST(JsonReadingWays, ReadAndPrintDigitsAndZerosAsTheGeneralNumberText) {
  const std::string text = "[0,1,2,3,4,5,6,7,8,9,-0,-7,0.0,10]";
  const double values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -0.0, -7, 0, 10};
  for (const bool strict : {false, true}) {
    TPersist persist;
    const TPersistValuePtr root = ReadJsonTree_Ordinary(text, persist, strict);
    ASSERT_TRUE(root && root->Kind() == TPersistValueKind::pvkArray);
    const auto& array = static_cast<const TPersistValue_Array&>(*root);
    ASSERT_EQ(array.Count(), std::size(values));
    for (std::size_t i = 0; i < array.Count(); ++i) {
      const double read = static_cast<const TPersistValue_Number&>(*array.Get_Value(i)).Value();
      EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(values[i])) << i;
      double general = 1;
      ASSERT_TRUE(persistence::shared::ReadNumberText(std::to_string(static_cast<int>(values[i])), general));
      EXPECT_EQ(read, general) << i;
    }
  }
  TPersist persist;
  auto* root = persist.CreateRootArray();
  std::string expected = "[";
  for (const double value : {0.0, -0.0, 5e-324, -5e-324, 1.0, 1e-300}) {
    root->Add_PersistValue(persist.NewNode<TPersistValue_Number>(value));
    if (expected.size() > 1) expected += ',';
    expected += persistence::shared::NumberText(value);
  }
  expected += "]";
  EXPECT_EQ(TCompactPrinter(root).Print(), expected);
  EXPECT_EQ(expected, "[0,0,4.94065645841247E-324,-4.94065645841247E-324,1,1E-300]");
}

// The direct way turns short literals into their doubles as it scans them and hands the rest over as
// text: literals on both sides of each of its limits (2^53 for the digits, 22 for the power of ten,
// 19 digits, 2^63 under the strict rules, two exponent digits) and thousands of random ones must read
// to the same double both ways, and to the correctly rounded one that std::from_chars gives.
TEST(JsonReadingWays, ReadShortAndLongNumberLiteralsAlike) {
  std::vector<std::string> literals = {"0",
                                       "-0",
                                       "0.0",
                                       "-0.0",
                                       "-0e0",
                                       "0e-22",
                                       "5",
                                       "-7",
                                       "10",
                                       "0.5",
                                       "-0.375",
                                       "1500",
                                       "0.000001",
                                       "9007199254740992",
                                       "9007199254740993",
                                       "-9007199254740993",
                                       "900719925474099.3",
                                       "90071992547409.93e1",
                                       "1e22",
                                       "1e-22",
                                       "1E+22",
                                       "1e23",
                                       "1e-23",
                                       "10e22",
                                       "0.1e-21",
                                       "0.01e-21",
                                       "123456789012345678",
                                       "123456789012345678e1",
                                       "12345678901234567.8",
                                       "1234567890123456789e-5",
                                       "0.1234567890123456789",
                                       "0.00000000000000000001",
                                       "0.000000000000000000001",
                                       "9223372036854775807",
                                       "922337203685477580.7e1",
                                       "9.223372036854775808e18",
                                       "9.3e18",
                                       "-9.3e18",
                                       "18446744073709551615",
                                       "1.8446744073709551616e19",
                                       "4.35E-05",
                                       "1.99670451816756E-13",
                                       "-3.99340903633512E-13",
                                       "390.700787401575",
                                       "1e99",
                                       "1e-99"};
  std::mt19937_64 random(20261218);
  const auto digitsOf = [&random](int aCount, bool aLeadingZeroAllowed) {
    std::string text;
    for (int i = 0; i < aCount; ++i)
      text.push_back(
          static_cast<char>('0' + (i == 0 && !aLeadingZeroAllowed ? 1 + random() % 9 : random() % 10)));
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string literal = random() % 2 ? "-" : "";
    const int integerDigits = static_cast<int>(random() % 19);  // 0 stands for a single zero
    literal += integerDigits == 0 ? "0" : digitsOf(integerDigits, false);
    if (random() % 4 != 0) literal += "." + digitsOf(1 + static_cast<int>(random() % 22), true);
    if (random() % 2) {
      literal += random() % 2 ? "e" : "E";
      const auto sign = random() % 3;
      literal += sign == 0 ? "" : sign == 1 ? "-" : "+";
      literal += digitsOf(1 + static_cast<int>(random() % 2), true);
    }
    literals.push_back(literal);
  }
  for (const std::string& literal : literals) {
    double expected = 0;
    const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), expected);
    ASSERT_TRUE(ec == std::errc() && end == literal.data() + literal.size()) << literal;
    for (const bool strict : {false, true}) {
      const std::string text = "[" + literal + "]";
      const TOutcome outcome = Compare(text, strict);
      ASSERT_TRUE(outcome.General) << text;
      TPersist persist;
      const TPersistValuePtr root = ReadJsonTree_General(text, persist, strict);
      const auto& array = static_cast<const TPersistValue_Array&>(*root);
      if (array.Count() == 0) {
        // Left out only under the strict rules, and only integers from 2^63 on.
        EXPECT_TRUE(strict && expected >= 0x1p63) << literal;
        continue;
      }
      const double read = static_cast<const TPersistValue_Number&>(*array.Get_Value(0)).Value();
      EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << literal;
    }
  }
}

// Texts of every length around the sixteen-byte scan, with the closing quote, an escape, a control
// character or a UTF-8 sequence (well-formed or not) at every position.
TEST(JsonReadingWays, AgreeOnTextsOfEveryLengthAndStopCharacter) {
  struct TStop {
    std::string Bytes;
    bool Plain;  // the direct way takes the text with it
  } stops[] = {
      {"\"", false},
      {"\\", false},
      {"\x1F", false},
      {"\x01", false},
      {std::string(1, '\0'), false},
      {"\x7F", true},
      {"a", true},
      {"\xC3\xA4", true},               // U+00E4
      {"\xE2\x82\xAC", true},           // U+20AC
      {"\xF0\x9F\x98\x80", true},       // U+1F600
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF, the last code point
      {"\xC3", false},                  // cut short
      {"\xE2\x82", false},              // cut short
      {"\xA4", false},                  // a continuation byte alone
      {"\xC0\x80", false},              // overlong
      {"\xE0\x9F\xBF", false},          // overlong
      {"\xED\xA0\x80", false},          // an encoded surrogate
      {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},  // five bytes
      {"\xFF", false},
  };
  for (std::size_t length = 0; length <= 40; ++length) {
    for (const TStop& stop : stops) {
      for (std::size_t at = 0; at <= length; ++at) {
        const std::string text =
            std::string(at, 'x') + (at < length ? stop.Bytes : "") + std::string(length - at, 'x');
        const std::string document = "{\"" + text + "\":\"" + text + "\"}";
        const TOutcome outcome = Compare(document, false);
        EXPECT_EQ(outcome.Direct, at == length || stop.Plain) << document;
        // Right behind the opening quote of the last string and at the end of the text.
        const std::string tail = "[\"" + text;
        EXPECT_FALSE(Compare(tail, false).Direct) << tail;
      }
    }
  }
}

// Random damage to ordinary documents: every text the direct way still takes must read alike both
// ways (a differential check of the two readers, with a fixed seed).
TEST(JsonReadingWays, AgreeOnDamagedDocuments) {
  const std::string seeds[] = {
      R"({"FUnitSystem":"usMetric","FPlate":{"FThickness":12.5,"FName":"P 1"},"FPoints":{"@Items":[{"FX":-40,"FY":0.1,"@Type":"CalcParameter.TPoint2D"},{"FSlot":2.5,"FHorizontal":true,"FX":40,"FY":1E-6}],"FTag":7},"FValues":[0.333333333333333,null,null],"FLimit":1E20,"FCount":-2,"FBig":9.00719925474099E15,"FText":"a/b","FSpare":null,"FVersion":3,"FEmpty":{},"FNone":[],"FBytes":"data:;base64,AAEC"})",
      "{\r\n  \"a\" : [\r\n    1,\r\n    -0.5E-3,\r\n    \"\xC3\xA4\xE2\x82\xAC\"\r\n  ],\r\n  \"b\" : {\r\n "
      "   \"c\" : false\r\n  }\r\n}",
  };
  const std::string inserts[] = {"\"",     "\\",   ",",     ":",
                                 "{",      "}",    "[",     "]",
                                 "-",      "0",    "9",     ".",
                                 "e",      "E",    "+",     " ",
                                 "\t",     "\n",   "\x01",  std::string(1, '\0'),
                                 "\xFF",   "\xC3", "\xA4",  "true",
                                 "null",   "1e99", "1e100", "12345678901234567890",
                                 "\\u0041"};
  std::mt19937 random(20241218);
  int taken = 0, valid = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[static_cast<std::size_t>(round) % std::size(seeds)];
    const int damages = 1 + static_cast<int>(random() % 3);
    for (int d = 0; d < damages; ++d) {
      const std::size_t at = random() % (text.size() + 1);
      switch (random() % 4) {
        case 0:
          text.insert(at, inserts[random() % std::size(inserts)]);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1 + random() % 4);
          break;
        case 2:
          if (at < text.size()) text[at] = static_cast<char>(random());
          break;
        case 3: {
          const std::size_t from = random() % text.size();
          text.insert(at, text.substr(from, random() % 12));
          break;
        }
      }
    }
    const TOutcome outcome = Compare(text, round % 2 == 1);
    taken += outcome.Direct;
    valid += outcome.General;
  }
  // The damage leaves many texts ordinary, so that the comparison above has met many of them.
  EXPECT_GT(taken, 2000);
  EXPECT_GT(valid, taken);
}

}  // namespace
