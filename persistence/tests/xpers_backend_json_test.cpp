/*
 * Checks that an object tree turns into one exact JSON text and that two readers, one lenient and
 * one strict, bring the values back. Number texts are compared with a reference computed
 * separately, and escaped texts with forms put together by hand. Whole documents go from filled
 * object to text, are compared with the golden document, and are loaded into a fresh object whose
 * fields are checked. TPersist::DefaultOptions() is state shared by the whole process, so a test
 * that switches an option on must put the old value back before the next test runs.
 */
#include "persistence/xpers_backend_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "test_support/xpers_test_model.h"

namespace {

using namespace persistence::xPers;
using namespace xpers_test;

// Written by hand from the document rules: own fields before inherited ones, the list's items under
// "@Items" with "@Type" last and its Persist field after them, 15 significant digits, NaN and
// infinity as null, the set as a bracketed text, dates and times as texts (the date-time with a space
// between date and time), the GUID braced in upper case, FCache left out.
const char* const cGoldenDocument =
    R"({"FUnitSystem":"usMetric",)"
    R"("FPlate":{"FThickness":12.5,"FName":"P \"1\""},)"
    R"("FPoints":{"@Items":[{"FX":-40,"FY":0.1,"@Type":"CalcParameter.TPoint2D"},)"
    R"({"FSlot":2.5,"FHorizontal":true,"FX":40,"FY":1E-6,"@Type":"CalcParameter.TSlottedPoint"}],"FTag":7},)"
    R"("FValues":[0.333333333333333,null,null],)"
    R"("FEdges":"[ekFinite,ekFree]",)"
    R"("FLimit":1E20,)"
    R"("FCount":-2,)"
    R"("FBig":9.00719925474099E15,)"
    R"("FText":"a/b\tc",)"
    R"("FDate":"2019-05-03",)"
    R"("FTime":"12:30:05.250",)"
    R"("FStamp":"2024-02-29 08:15:00.125",)"
    R"("FGuid":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}",)"
    R"("FOffset":{"Dx":1.5,"Dy":-0.25},)"
    R"("FIds":{"@Items":[4,5]},)"
    R"("FSpare":null,)"
    R"("FVersion":3})";

// The default option word gives the form that the golden document shows. Tests that want another
// form pass their own word, and the object type is deduced, so the same call serves a document, a
// plate or a list.
std::string Save(const auto& object, std::uint32_t options = cCalculationDocumentOptions) {
  return _TPersist_Json_Abstract::Object_SaveToJsonString(object, options);
}

// ---- printing ----

TEST(FormatJsonNumber, WritesFifteenSignificantDigitsInPlainOrExponentForm) {
  // The rows sit on both sides of the switches between the two forms: 0.00001 is still plain while
  // 0.000001 becomes 1E-6, and 123456789012345 is plain while 1e15 becomes 1E15. The exponent has
  // no plus sign and no leading zeros, and negative zero loses its sign.
  struct TCase {
    double Value;
    const char* Text;
  } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {1e20, "1E20"},
      {0.000001, "1E-6"},
      {0.00001, "0.00001"},
      {-1.5e-7, "-1.5E-7"},
      {3.0, "3"},
      {-0.0, "0"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},             // rounds up into the exponent form
      {123456789012344.5, "123456789012345"},  // a tie rounds away from zero
      {0.1 + 0.2, "0.3"},
      {1234.5678, "1234.5678"},
      {-40.0, "-40"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatJsonNumber(c.Value), c.Text) << c.Text;
}

// Reference for the number text, from the exact decimal expansion that printf gives (glibc prints
// doubles exactly): 15 significant digits, halves away from zero, then the plain or exponent form.
std::string ReferenceNumberText(double value) {
  // Zero has no leading digit to scale from, so it is answered first. Negative zero compares equal
  // to 0 and takes this way too, which is why no "-0" comes out.
  if (value == 0) return "0";
  // The sign is removed before printing, so the longest text is one digit, the point, 80 digits
  // and an exponent such as "e-308": 87 characters and the closing zero.
  char buffer[128];
  // Printing far more than 15 digits matters: a shorter format would let printf round first, and
  // the 16th digit read below would no longer be the true one.
  std::snprintf(buffer, sizeof buffer, "%.80e", std::fabs(value));
  std::string text(buffer);
  const std::size_t e = text.find('e');
  // Joins the digit before the point with those after it, so that an index counts significant
  // digits. For "1.25e+01" the 'e' is at 4, the second part is two characters long and the result
  // is "125".
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  // stoi takes the sign and the leading zeros of the printed exponent, so "+01" gives 1 and "-06"
  // gives -6.
  int exponent = std::stoi(text.substr(e + 1));
  std::string kept = digits.substr(0, 15);
  // The 16th digit alone decides: 5 or more means at least half a unit of the 15th, and as the
  // sign is set aside, rounding up here is rounding away from zero. 123456789012344.5 has a 5
  // there and ends in 345.
  if (digits[15] >= '5') {
    // The carry runs from the 15th digit to the left: each 9 turns into 0 until a smaller digit
    // takes the one. If no digit does, i ends at -1.
    int i = 14;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      // All 15 digits were nines. For 999999999999999.9 they have become zeros, so the text is now
      // "1" and 14 zeros and the exponent goes from 14 to 15, which leads to 1E15 below.
      kept = "1" + kept.substr(0, 14);
      ++exponent;
    } else {
      // The first digit from the right that is not 9 takes the carry, and the digits before it
      // stay as they are.
      ++kept[i];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  std::string result = value < 0 ? "-" : "";
  // Counted after the trailing zeros are gone, because the place of the point and the need for
  // padding depend on the digits that are really written.
  const int n = static_cast<int>(kept.size());
  // The form is chosen from the exponent after rounding. With the exponent from before it,
  // 999999999999999.9 would be written as a plain 16-digit number instead of 1E15.
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      // Zeros that were dropped as trailing digits but stand before the point have to come back:
      // 1200 is kept as "12" with exponent 3 and gets two zeros. With more digits than places the
      // point goes in between, as for "12345678" with exponent 3, which gives 1234.5678.
      if (n <= exponent + 1)
        result += kept + std::string(exponent + 1 - n, '0');
      else
        result += kept.substr(0, exponent + 1) + "." + kept.substr(exponent + 1);
    } else {
      // For 0.00001 the exponent is -5, so four zeros follow the point before the digit 1.
      result += "0." + std::string(-exponent - 1, '0') + kept;
    }
    return result;
  }
  // One digit stands before the point, and the point is written only if more follow: -1.5e-7 gives
  // "-1.5E-7" but 1e20 gives "1E20".
  result += kept.substr(0, 1);
  if (n > 1) result += "." + kept.substr(1);
  return result + "E" + std::to_string(exponent);
}

// Each group of three values mixes a random mantissa, an exact tie and a scaled 15-digit integer.
// Because the sign changes with every step, each of the three kinds meets both signs within six
// steps.
TEST(FormatJsonNumber, AgreesWithTheExactDecimalExpansionOnRandomValuesAndTies) {
  // The fixed seed makes a failure repeatable: the same library draws the same values on the next
  // run.
  std::mt19937_64 random(20240229);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  // The range reaches past both ends of the plain form, which covers decimal exponents -5 to 14.
  std::uniform_int_distribution<int> exponent(-8, 18);
  // Integers of exactly 15 digits. They are below 2^50, so a double has at least three bits left
  // for a fraction and the added 0.5 in the loop is held exactly.
  std::uniform_int_distribution<std::int64_t> big(100000000000000LL, 999999999999999LL);
  for (int i = 0; i < 20000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    if (i % 3 == 0) value = static_cast<double>(big(random)) + 0.5;  // an exact tie at the 16th digit
    // Dividing by 10^0 to 10^19 moves the point through and in front of the 15 digits, so the
    // values run from just below 1E15 down to about 1E-5.
    if (i % 3 == 1) value = static_cast<double>(big(random)) / std::pow(10.0, i % 20);
    if (i % 2) value = -value;
    // The hexfloat text names the exact double that failed, which a rounded decimal would not.
    // ASSERT stops at the first difference instead of reporting thousands.
    ASSERT_EQ(FormatJsonNumber(value), ReferenceNumberText(value)) << std::hexfloat << value;
  }
}

// Small numbers down to 1E-13 (rounding noise of the calculations) take the exact integer way, below
// that the general one: both sides of each power of ten from 1E-16 to 1E-3, the largest doubles that
// still round down below it, and random values of every exponent in between.
TEST(FormatJsonNumber, AgreesWithTheExactDecimalExpansionForSmallNumbers) {
  std::vector<double> values;
  for (int exponent = -16; exponent <= -3; ++exponent) {
    // pow need not return the double nearest to the power of ten. That does no harm, since the
    // function and the reference are both given the same double.
    const double power = std::pow(10.0, exponent);
    double below = power, above = power;
    // Eight doubles on each side are enough to cross the rounding limit below the power: it lies
    // 5E-16 of the power away, and eight steps cover at least 8.8E-16 of it. Nearer values print
    // as the power itself, farther ones as a row of nines.
    for (int step = 0; step < 8; ++step) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1.0);
      values.insert(values.end(), {below, above});
    }
    values.push_back(power);
    values.push_back(9.99999999999999e-1 * power);   // 15 nines: stays below the power
    values.push_back(9.999999999999995e-1 * power);  // rounds up into the power's digit or stays
  }
  std::mt19937_64 random(19670451);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  // The draw starts at -17, so some values are smaller than the powers in the loop above and take
  // the general way.
  std::uniform_int_distribution<int> exponent(-17, -3);
  for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  // Both signs of each value are compared, as the sign must not change the digits or the choice of
  // the form.
  for (const double value : values) {
    ASSERT_EQ(FormatJsonNumber(value), ReferenceNumberText(value)) << std::hexfloat << value;
    ASSERT_EQ(FormatJsonNumber(-value), ReferenceNumberText(-value)) << std::hexfloat << -value;
  }
}

// The trailing zeros of the 15 digits are dropped: decimals of every count of significant digits from
// 1 to 15 (the last one no zero), at every place of the point, so that the last kept digit falls on
// every one of the 15 places.
TEST(FormatJsonNumber, DropsTrailingZerosAfterEveryCountOfDigits) {
  std::mt19937_64 random(1500750);
  // For three digits low becomes 100 and the draw runs from 100 to 999. For fifteen it ends at
  // 999999999999999, which a double still holds exactly.
  for (int digits = 1; digits <= 15; ++digits) {
    std::int64_t low = 1;
    for (int i = 1; i < digits; ++i) low *= 10;
    std::uniform_int_distribution<std::int64_t> draw(low, low * 10 - 1);
    // The scale moves the point from just before the last digit to far in front of the first, so
    // both the plain and the exponent form see each count of digits: one digit at scale 20 is near
    // 1E-20, fifteen at scale 1 are far above 1.
    for (int scale = 1; scale <= 20; ++scale)
      for (int i = 0; i < 50; ++i) {
        std::int64_t significand = draw(random);
        if (significand % 10 == 0) ++significand;  // 10^digits - 1 ends in 9, so this stays in range
        const double value = static_cast<double>(significand) / std::pow(10.0, scale);
        ASSERT_EQ(FormatJsonNumber(value), ReferenceNumberText(value)) << std::hexfloat << value;
      }
  }
}

// The option word 0x0001 selects the compact form and 0x0101 the indented one. An object without
// members must not get a line break between its braces in the indented form.
TEST(TCustomPrinter, PrintsEmptyObjectsAsTwoBracesInBothForms) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  EXPECT_EQ(
      _TPersist_Json_Abstract::PersistObject_SaveToJsonString(root, TPersistSaveOptions::FromWord(0x0001)),
      "{}");
  EXPECT_EQ(
      _TPersist_Json_Abstract::PersistObject_SaveToJsonString(root, TPersistSaveOptions::FromWord(0x0101)),
      "{}");
  // With this word an empty root gives no text at all, not even the braces.
  EXPECT_EQ(
      _TPersist_Json_Abstract::PersistObject_SaveToJsonString(root, TPersistSaveOptions::FromWord(0x0201)),
      "");
  // A null root is a valid argument here: it yields an empty text and no exception.
  EXPECT_EQ(_TPersist_Json_Abstract::PersistObject_SaveToJsonString(nullptr, TPersistSaveOptions{}), "");
}

// The same tree is printed in both forms. Indented, each level adds two spaces, lines end in CR
// LF, a space stands on both sides of the colon, and the empty object "c" stays on its line.
TEST(TCustomPrinter, PrintsCompactAndIndentedLayouts) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("a", 1);
  TPersistValue_Array* b = root->Add_Array("b");
  b->Add_Number(1);
  b->Add_Number(2);
  root->Add_Object("c");
  EXPECT_EQ(
      _TPersist_Json_Abstract::PersistObject_SaveToJsonString(root, TPersistSaveOptions::FromWord(0x0001)),
      R"({"a":1,"b":[1,2],"c":{}})");
  EXPECT_EQ(
      _TPersist_Json_Abstract::PersistObject_SaveToJsonString(root, TPersistSaveOptions::FromWord(0x0101)),
      "{\r\n  \"a\" : 1,\r\n  \"b\" : [\r\n    1,\r\n    2\r\n  ],\r\n  \"c\" : {}\r\n}");
}

// Members otherwise come out in the order they were added, as the golden document shows. Sorting
// treats runs of digits as numbers: plain text order would put k10 before k9, because '1' is less
// than '9'.
TEST(TCustomPrinter, SortsMembersOnlyWhenTheMetaAsks) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_Number("k10", 1);
  root->Add_Number("k9", 2);
  root->Meta_Add("SortObjectKeys", "");
  EXPECT_EQ(TCompactPrinter(root).Print(), R"({"k9":2,"k10":1})");
}

TEST(EscapeString, EscapesTheSevenCharactersAndOtherControlsButNotTheSlash) {
  EXPECT_EQ(_TPersist_Json_Abstract::EscapeString("a/b"), "a/b");
  EXPECT_EQ(_TPersist_Json_Abstract::EscapeString("\"\t\\\b\f\n\r"), R"(\"\t\\\b\f\n\r)");
  EXPECT_EQ(_TPersist_Json_Abstract::EscapeString(std::string("\x01\x1f", 2)), R"(\u0001\u001f)");
  EXPECT_EQ(_TPersist_Json_Abstract::EscapeString("\xC3\xBC"), "\xC3\xBC");  // UTF-8 stays as it is
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  // Member names go through the same escaping as values, so a line break in a name cannot split
  // the printed line.
  root->Add_Null("line\nbreak");
  EXPECT_EQ(TCompactPrinter(root).Print(), R"({"line\nbreak":null})");
}

// Texts are scanned many bytes at a time when written and read: a character that needs a look is
// placed at every position of texts of every length up to 40 bytes, so that it falls at every place of
// a scanned block and in the short tail after one. The escaped form is put together by hand from the
// rules above; reading it back (as a member name and as a value) must give the text again, a stray
// byte as U+FFFD.
TEST(EscapeString, EscapesAndReadsBackASpecialCharacterAtEveryPositionOfTextsOfEveryLength) {
  // Escaped is what must stand in the JSON text and ReadBack what a load must give. They are
  // separate because a stray byte does not come back as it went in: in the last row 0x80 is
  // written and read as U+FFFD.
  struct TCase {
    std::string Character, Escaped, ReadBack;
  };
  const TCase cases[] = {{"\"", R"(\")", "\""},
                         {"\\", R"(\\)", "\\"},
                         {"\n", R"(\n)", "\n"},
                         {std::string("\x01", 1), R"(\u0001)", "\x01"},
                         {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},
                         {"\x80", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}};
  for (const TCase& c : cases)
    for (std::size_t length = 0; length <= 40; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        // Letters in lower case before the character and upper case after it, each chosen by its
        // position, make a lost, doubled or shifted byte visible. There are 861 pairs of length
        // and position for each character.
        std::string before, after;
        for (std::size_t i = 0; i < at; ++i) before.push_back(static_cast<char>('a' + i % 26));
        for (std::size_t i = at; i < length; ++i) after.push_back(static_cast<char>('A' + i % 26));
        const std::string text = before + c.Character + after;
        const std::string escaped = before + c.Escaped + after;
        ASSERT_EQ(_TPersist_Json_Abstract::EscapeString(text), escaped) << length << " " << at;
        // The same text without the special character must pass unchanged, so that the scan
        // neither invents an escape nor drops the tail.
        const std::string plain = before + after;
        ASSERT_EQ(_TPersist_Json_Abstract::EscapeString(plain), plain) << length << " " << at;
        TPersist persist;
        TPersistValue_Object* root = nullptr;
        // The document is put together from the expected escaped text, not from a printer's
        // result, so an error shared by writer and reader cannot cancel out.
        const std::string document = "{\"" + escaped + "\":\"" + escaped + "\",\"p\":\"" + plain + "\"}";
        ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromJsonString(document, &persist, root)) << document;
        const std::string expected = before + c.ReadBack + after;
        // Two members are certain, because the first name holds a special character and can never
        // be "p". A second member of the same name would replace the first and leave one.
        ASSERT_EQ(root->Count(), 2U) << document;
        EXPECT_EQ(std::string(root->Members()[0].Key), expected) << document;
        // The lookup uses the decoded name, so it succeeds only if the name was stored without its
        // escapes.
        const TPersistValue_String* value = root->Get_String(expected);
        ASSERT_NE(value, nullptr) << document;
        EXPECT_EQ(std::string(value->Value()), expected) << document;
        const TPersistValue_String* plainValue = root->Get_String("p");
        ASSERT_NE(plainValue, nullptr) << document;
        EXPECT_EQ(std::string(plainValue->Value()), plain) << document;
      }
}

// The printers decide short plain texts at the place they print them and leave the rest to the general
// escaping: every text of the table above, as a member name and as a value, in both forms, must come
// out as EscapeString gives it and as it is put together by hand.
TEST(TCustomPrinter, PrintsNamesAndTextsOfEveryLengthAsEscapeStringDoes) {
  const std::string cases[] = {"\"",
                               "\\",
                               "\n",
                               std::string("\x01", 1),
                               std::string("\x7F", 1),
                               "\xC3\xA9",
                               "\x80",
                               "\xF0\x9F\x98\x80"};
  // A second source for the expected text. Comparing the printers only with EscapeString would
  // miss an error that both have.
  const auto escapedByHand = [](const std::string& aCharacter) -> std::string {
    if (aCharacter == "\"") return R"(\")";
    if (aCharacter == "\\") return R"(\\)";
    if (aCharacter == "\n") return R"(\n)";
    if (aCharacter == std::string("\x01", 1)) return R"(\u0001)";
    if (aCharacter == "\x80") return "\xEF\xBF\xBD";
    return aCharacter;  // DEL and well-formed UTF-8 stay as they are
  };
  for (const std::string& character : cases)
    for (std::size_t length = 0; length <= 40; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        std::string before, after;
        for (std::size_t i = 0; i < at; ++i) before.push_back(static_cast<char>('a' + i % 26));
        for (std::size_t i = at; i < length; ++i) after.push_back(static_cast<char>('A' + i % 26));
        for (const std::string& text : {before + character + after, before + after}) {
          // The length tells the two texts apart: each special character is at least one byte
          // long, so only the text without it has exactly the chosen length. At length 0 that text
          // is empty and is printed as an empty name and an empty value.
          const std::string escaped =
              text.size() == length ? text : before + escapedByHand(character) + after;
          ASSERT_EQ(_TPersist_Json_Abstract::EscapeString(text), escaped);
          TPersist persist;
          TPersistValue_Object* root = persist.CreateRootObject();
          root->Add_String(text, text);
          // The array prints the text in a third place, as an element without a name, where only
          // the indentation and the comma come before it.
          root->Add_Array("_")->Add_String(text);  // "_" is never one of the texts
          EXPECT_EQ(TCompactPrinter(root).Print(),
                    "{\"" + escaped + "\":\"" + escaped + "\",\"_\":[\"" + escaped + "\"]}")
              << length << " " << at;
          EXPECT_EQ(TPrettyPrinter(root).Print(), "{\r\n  \"" + escaped + "\" : \"" + escaped +
                                                      "\",\r\n  \"_\" : [\r\n    \"" + escaped +
                                                      "\"\r\n  ]\r\n}")
              << length << " " << at;
        }
      }
}

// The printed text grows far beyond the first buffer (64 KiB) and every piece asks for room only as
// it prints: a long list of small objects, texts of 5000 bytes (printed in pieces of 4096, the cut
// moved off a UTF-8 sequence that spans it) and a nesting of 600 levels must all come out whole.
TEST(TCustomPrinter, PrintsTextsFarBeyondItsFirstBuffer) {
  // The expected texts of both forms grow next to the tree, piece by piece, so each step below
  // must add to the tree, to compact and to pretty alike.
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  TPersistValue_Array* list = root->Add_Array("list");
  std::string compact = R"({"list":[)";
  std::string pretty = "{\r\n  \"list\" : [\r\n";
  for (int i = 0; i < 5000; ++i) {
    TPersistValue_Object* item = list->Add_Object();
    item->Add_Number("n", i);
    item->Add_Boolean("b", i % 2 == 0);
    item->Add_Null("z");
    const std::string n = std::to_string(i), b = i % 2 == 0 ? "true" : "false";
    // The compact text puts the comma before each item but the first, while the indented one below
    // puts it after each item but the last, as its line break follows the comma.
    compact += (i ? "," : "") + ("{\"n\":" + n + ",\"b\":" + b + ",\"z\":null}");
    pretty += "    {\r\n      \"n\" : " + n + ",\r\n      \"b\" : " + b + ",\r\n      \"z\" : null\r\n    }" +
              (i + 1 < 5000 ? ",\r\n" : "\r\n");
  }
  compact += "],";
  pretty += "  ],\r\n";
  // 4095 plain bytes, then "é" (C3 A9) across the cut at 4096, then quotes that become two bytes each.
  const std::string longText = std::string(4095, 'x') + "\xC3\xA9" + std::string(903, '"');
  // The text is 4095 + 2 + 903 = 5000 bytes long. Only the quotes grow, so the escaped form has
  // 4097 + 1806 = 5903 bytes.
  std::string longEscaped = std::string(4095, 'x') + "\xC3\xA9";
  for (int i = 0; i < 903; ++i) longEscaped += "\\\"";
  // Used as name and as value, so the printing in pieces is tested in both places.
  root->Add_String(longText, longText);
  compact += "\"" + longEscaped + "\":\"" + longEscaped + "\",";
  pretty += "  \"" + longEscaped + "\" : \"" + longEscaped + "\",\r\n";
  TPersistValue_Object* nested = root->Add_Object("deep");
  std::string deepCompact, deepPretty, indent = "  ";
  // Each pass goes one object deeper and adds one opening. The innermost object stays empty, and
  // 600 closing braces follow it.
  for (int level = 0; level < 600; ++level) {
    nested = nested->Add_Object("d");
    deepCompact += R"({"d":)";
  }
  deepCompact += "{}";
  for (int level = 0; level < 600; ++level) deepCompact += "}";
  compact += "\"deep\":" + deepCompact + "}";
  EXPECT_EQ(TCompactPrinter(root).Print(), compact);
  // The indented form of the nesting, built level by level: "{", a line break, the deeper indentation,
  // "\"d\" : " and the next level, then a line break, this level's indentation and "}".
  std::string deep = "{}";
  // Built from the inside out, starting at the empty object. At level 1 the member is indented by
  // 4 spaces and the closing brace by 2, which is where "deep" itself stands. The indentation
  // alone comes to 722,400 spaces, more than eleven times the first buffer.
  for (int level = 600; level >= 1; --level) {
    const std::string inner(2 * (level + 1), ' '), outer(2 * level, ' ');
    deep = "{\r\n" + inner + "\"d\" : " + deep + "\r\n" + outer + "}";
  }
  pretty += "  \"deep\" : " + deep + "\r\n}";
  EXPECT_EQ(TPrettyPrinter(root).Print(), pretty);
}

TEST(TPersist_Json, WritesStrayBytesAsTheReplacementCharacterSoTheDocumentStaysReadable) {
  // "a", a lone continuation byte, "b", a truncated two-byte sequence, an encoded surrogate (three bad
  // bytes), then a four-byte sequence and "é" that are well-formed: each bad byte becomes U+FFFD
  // (EF BF BD), in values and in member names alike. Without this neither reader takes the document.
  const std::string repaired =
      "a\xEF\xBF\xBD"
      "b\xEF\xBF\xBD"
      "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
      "\xF0\x9F\x98\x80\xC3\xA9";
  TCalcDocument document;
  // The literal is cut into pieces because a hex escape takes all hex digits that follow it: in
  // one piece, the letter b would be read as part of \x80.
  document.FText =
      "a\x80"
      "b\xC3"
      "\xED\xA0\x80"
      "\xF0\x9F\x98\x80\xC3\xA9";
  const std::string text = Save(document);
  EXPECT_NE(text.find("\"FText\":\"" + repaired + "\""), std::string::npos) << text;
  // Two separate objects, one for each reader, so that neither result can hide a failure of the
  // other.
  TCalcDocument loaded, strictlyLoaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded));
  ASSERT_TRUE(TPersist_Json_Jdo::Object_LoadFromJsonString(text, strictlyLoaded));
  EXPECT_EQ(loaded.FText, repaired);
  EXPECT_EQ(strictlyLoaded.FText, repaired);
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  // 0xFF can never occur in UTF-8, so even as the last byte of a name it is replaced and not taken
  // for the start of a sequence.
  root->Add_String("n\xFF", "x");
  EXPECT_EQ(TCompactPrinter(root).Print(), "{\"n\xEF\xBF\xBD\":\"x\"}");
}

TEST(TCustomPrinter, WritesBinariesAsDataUriTexts) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  // Three bytes make exactly four base64 characters without padding. No media type stands between
  // "data:" and ";base64".
  root->Add_Binary("b", {'M', 'a', 'n'});
  EXPECT_EQ(TCompactPrinter(root).Print(), R"({"b":"data:;base64,TWFu"})");
}

// ---- writing objects ----

TEST(TPersist_Json, WritesTheDocumentByteForByte) {
  TCalcDocument document;
  FillDocument(document);
  EXPECT_EQ(Save(document), cGoldenDocument);
}

// The option word moves "@Type" to the front and writes it for the root, for a plain nested object
// and for the list too. With the default word it stands last in the list items and is missing from
// the root.
TEST(TPersist_Json, WritesTheTypeFirstInEveryObjectWithAlwaysSaveType) {
  TCalcDocument document;
  // Without an item the list would have nothing to show, and the nested "@Type" inside "@Items"
  // could not be checked.
  document.FPoints.Emplace<TPoint2D>();
  const std::string text = Save(document, 0x01000101);
  EXPECT_TRUE(text.starts_with(R"({"@Type":"CalcParameter.TCalcDocument","FUnitSystem")")) << text;
  EXPECT_NE(text.find(R"("FPlate":{"@Type":"CalcParameter.TPlate","FThickness")"), std::string::npos) << text;
  EXPECT_NE(
      text.find(
          R"("FPoints":{"@Type":"CalcParameter.TPoints","@Items":[{"@Type":"CalcParameter.TPoint2D","FX")"),
      std::string::npos)
      << text;
}

// A plate has only plain members, so leaving out nested objects still writes it whole. In the
// document the members FPlate and FPoints vanish with their names instead of appearing as null.
TEST(TPersist_Json, WritesNoNestedObjectsWhenTheyAreExcluded) {
  TPlate plate;
  plate.FThickness = 4;
  EXPECT_EQ(Save(plate, 0x00000101), R"({"FThickness":4,"FName":""})");
  TCalcDocument document;
  const std::string text = Save(document, 0x00000001);
  EXPECT_EQ(text.find("FPlate"), std::string::npos);
  EXPECT_EQ(text.find("FPoints"), std::string::npos);
  EXPECT_EQ(Save(document, 0x02000100), "{}");  // pidNone
}

TEST(TPersist_Json, WritesInfinityAndNaNAsTextsWhenAsked) {
  TCalcDocument document;
  document.FValues = {INFINITY, -INFINITY, NAN};
  // A copy of the shared options, taken before the first change. It is put back right after each
  // call and before the checks, since a failed ASSERT leaves the function at once and would carry
  // the options into later tests.
  TPersist::TOptions saved = TPersist::DefaultOptions();
  TPersist::DefaultOptions().PersistInfinityAsString = true;
  TPersist::DefaultOptions().PersistNanAsString = true;
  const std::string text = Save(document);
  TPersist::DefaultOptions() = saved;
  EXPECT_NE(text.find(R"("FValues":["Infinity","-Infinity","NaN"])"), std::string::npos) << text;
  TCalcDocument loaded;
  // Loading is run with the same two options as saving, so that the three texts are taken as
  // numbers again.
  TPersist::DefaultOptions().PersistInfinityAsString = true;
  TPersist::DefaultOptions().PersistNanAsString = true;
  EXPECT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded));
  TPersist::DefaultOptions() = saved;
  ASSERT_EQ(loaded.FValues.size(), 3u);
  EXPECT_EQ(loaded.FValues[0], INFINITY);
  EXPECT_EQ(loaded.FValues[1], -INFINITY);
  EXPECT_TRUE(std::isnan(loaded.FValues[2]));
}

// ---- round trips ----

template <class Reader>
void ExpectRoundTrip() {
  // Reader is a template parameter so that both readers have to pass the same checks on the same
  // text. It only needs a static Object_LoadFromJsonString that takes a text and an object.
  TCalcDocument document;
  FillDocument(document);
  const std::string text = Save(document);
  TCalcDocument loaded;
  // The target is not left fresh on purpose: an item already in the list shows whether loading
  // replaces or appends, and the text in FCache shows whether a member missing from the document
  // is left alone.
  loaded.FPoints.Emplace<TPoint2D>()->FX = 1000;  // replaced by the document's items
  loaded.FCache = "kept";
  ASSERT_TRUE(Reader::Object_LoadFromJsonString(text, loaded));
  EXPECT_EQ(loaded.FVersion, 3);
  EXPECT_EQ(loaded.FUnitSystem, TUnitSystem::usMetric);
  EXPECT_EQ(loaded.FPlate->FName, "P \"1\"");
  ASSERT_EQ(loaded.FPoints.Count(), 2u);
  // typeid asks for the exact class. A cast would also accept a descendant and not notice a wrong
  // "@Type".
  EXPECT_EQ(typeid(*loaded.FPoints[0]), typeid(TPoint2D));
  auto* slotted = dynamic_cast<TSlottedPoint*>(loaded.FPoints[1]);
  ASSERT_NE(slotted, nullptr);
  EXPECT_EQ(slotted->FSlot, 2.5);
  EXPECT_TRUE(slotted->FHorizontal);
  EXPECT_EQ(slotted->FY, 1e-6);
  EXPECT_EQ(loaded.FPoints.FTag, 7);
  EXPECT_EQ(loaded.FPoints.FHidden, 0);
  ASSERT_EQ(loaded.FValues.size(), 3u);
  // The text keeps 15 digits, so the value that comes back is the decimal in the document and is
  // compared exactly with it. FBig shows the same: 9.00719925474099E15 reads as 9007199254740990.
  EXPECT_EQ(loaded.FValues[0], 0.333333333333333);
  EXPECT_TRUE(std::isnan(loaded.FValues[1]));  // null reads as NaN
  EXPECT_TRUE(std::isnan(loaded.FValues[2]));
  EXPECT_EQ(loaded.FEdges, (TEdgeKinds{TEdgeKind::ekFinite, TEdgeKind::ekFree}));
  EXPECT_EQ(loaded.FLimit, 1e20);
  EXPECT_EQ(loaded.FBig, 9007199254740990LL);
  EXPECT_EQ(loaded.FText, "a/b\tc");
  EXPECT_EQ(loaded.FDate.Value, 43588);
  // Times are compared with a tolerance because their texts go no finer than milliseconds. The
  // date before them is a whole number and needs none.
  EXPECT_NEAR(loaded.FTime.Value, document.FTime.Value, 1e-9);
  EXPECT_NEAR(loaded.FStamp.Value, document.FStamp.Value, 1e-9);
  EXPECT_EQ(loaded.FGuid, document.FGuid);
  EXPECT_EQ(loaded.FOffset.Dy, -0.25);
  EXPECT_EQ(loaded.FIds.Items(), (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(loaded.FSpare, nullptr);  // never created
  EXPECT_EQ(loaded.FCache, "kept");
  // Saving the loaded object must give the same text again: whatever the first save rounded, a
  // second pass changes nothing more.
  EXPECT_EQ(Save(loaded), text);
}

TEST(TPersist_Json, ReadsBackWhatItWrote) {
  ExpectRoundTrip<TPersist_Json>();
}
TEST(TPersist_Json_Jdo, ReadsBackWhatItWrote) {
  ExpectRoundTrip<TPersist_Json_Jdo>();
}

// An unknown member such as FUnknown is passed over without an error. FCount is set beforehand so
// that an untouched value can be told from one reset to zero.
TEST(TPersist_Json, LeavesAbsentMembersAsTheConstructorMadeThem) {
  TCalcDocument loaded;
  loaded.FCount = 5;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FVersion":1,"FUnknown":2})", loaded));
  EXPECT_EQ(loaded.FVersion, 1);
  EXPECT_EQ(loaded.FCount, 5);
}

TEST(TPersist_Json, CreatesNullMembersFromTheirTypeOnlyWithCreateIfNil) {
  // "@Type" stands last in the object, yet the class must be known before the members are set:
  // FYield is reached below only through TSteelPlate.
  const char* text = R"({"FSpare":{"FThickness":8,"FYield":355,"@Type":"CalcParameter.TSteelPlate"}})";
  TCalcDocument neverCreate;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, neverCreate));
  EXPECT_EQ(neverCreate.FSpare, nullptr);
  TCalcDocument createIfNil;
  // The same text is loaded with another option word, and only now does the null member get an
  // object. Its class comes from "@Type", not just from the declared type of the member.
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, createIfNil, 0x02010101));
  auto* steel = dynamic_cast<TSteelPlate*>(createIfNil.FSpare.get());
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ(steel->FYield, 355);
  EXPECT_EQ(steel->FThickness, 8);
}

// ---- "@Type" ----

TEST(TPersist_Json, CreatesListItemsOnlyOfTheItemClassOrItsDescendants) {
  struct TCase {
    const char* Type;
    const std::type_info& Expected;
  } cases[] = {
      {"CalcParameter.TSlottedPoint", typeid(TSlottedPoint)},
      {"calcparameter.tslottedpoint", typeid(TSlottedPoint)},  // names compare without regard to case
      {"CalcParameter.TMissing", typeid(TPoint2D)},            // unknown: the declared item class
      {"CalcParameter.TForeign", typeid(TPoint2D)},            // not a point: the declared item class
      {"CalcParameter.TPlate", typeid(TPoint2D)},
      {"", typeid(TPoint2D)},
  };
  // A refused type name does not cost the item: it is created as TPoint2D and its FX is still
  // loaded, so the count and the value are the same in every row.
  for (const auto& c : cases) {
    TCalcDocument loaded;
    const std::string text =
        std::string(R"({"FPoints":{"@Items":[{"FX":5,"FSecret":1,"@Type":")") + c.Type + R"("}]}})";
    ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded)) << c.Type;
    ASSERT_EQ(loaded.FPoints.Count(), 1u) << c.Type;
    EXPECT_EQ(typeid(*loaded.FPoints[0]), c.Expected) << c.Type;
    EXPECT_EQ(loaded.FPoints[0]->FX, 5) << c.Type;
  }
}

// Elements that are no objects leave no gap and no empty item, so the fourth element of the text
// becomes item 0.
TEST(TPersist_Json, SkipsListItemsThatAreNoObjects) {
  TCalcDocument loaded;
  ASSERT_TRUE(
      TPersist_Json::Object_LoadFromJsonString(R"({"FPoints":{"@Items":[null,1,"x",{"FX":2}]}})", loaded));
  ASSERT_EQ(loaded.FPoints.Count(), 1u);
  EXPECT_EQ(loaded.FPoints[0]->FX, 2);
}

TEST(TPersist_Json, RaisesTypeNotFoundOnlyUnderItsDiagnostic) {
  TPersist::TOptions saved = TPersist::DefaultOptions();
  // Without this option the same type name quietly gives the declared item class, as
  // CreatesListItemsOnlyOfTheItemClassOrItsDescendants shows. The path in the message names the
  // root class and the member, not the index of the item.
  TPersist::DefaultOptions().Diag_TypeNotFound = true;
  TCalcDocument loaded;
  try {
    TPersist_Json::Object_LoadFromJsonString(R"({"FPoints":{"@Items":[{"@Type":"CalcParameter.TMissing"}]}})",
                                             loaded);
    ADD_FAILURE();
  } catch (const ETypeNotFound& e) {
    EXPECT_STREQ(e.what(),
                 "xPersistence: Type not found CalcParameter.TMissing\r\nCurrent path: "
                 "CalcParameter.TCalcDocument: FPoints");
  }
  TPersist::DefaultOptions() = saved;
}

// ---- lenient loading ----

TEST(TPersist_Json, LoadsPlainMembersLeniently) {
  // Each row changes one member and checks both, so a load that touches the wrong one is seen.
  // Fractions are cut toward zero (3.9 gives 3, -3.9 gives -3), and null sets an integer to 0 but
  // leaves a text alone.
  struct TCase {
    const char* Json;
    std::int32_t Count;  // FCount starts at 11
    const char* Text;    // FText starts at "t"
  } cases[] = {
      {R"({"FCount":3.9})", 3, "t"},
      {R"({"FCount":-3.9})", -3, "t"},
      {R"({"FCount":null})", 0, "t"},
      {R"({"FCount":1e300})", 11, "t"},  // beyond the integer range: left alone
      {R"({"FCount":-2147483649})", 11, "t"},
      {R"({"FCount":"7"})", 11, "t"},  // texts only with AllowLoadFromUntyped
      {R"({"FCount":true})", 11, "t"},
      {R"({"FText":5})", 11, "t"},
      {R"({"FText":null})", 11, "t"},
      {R"({"FText":"data:;base64,TWFu"})", 11, "t"},  // a binary is no text
      {R"({"FText":{"a":1}})", 11, "t"},
  };
  for (const auto& c : cases) {
    TCalcDocument loaded;
    // The starting values differ from 0 and from the empty text, so "left alone" and "reset"
    // cannot be confused.
    loaded.FCount = 11;
    loaded.FText = "t";
    ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(c.Json, loaded)) << c.Json;
    EXPECT_EQ(loaded.FCount, c.Count) << c.Json;
    EXPECT_EQ(loaded.FText, c.Text) << c.Json;
  }
}

TEST(TPersist_Json, LoadsEnumerationsByNameInAnyCaseOrByOrdinalInRange) {
  // Numbers are cut to an ordinal, so 2.7 becomes 2, which is ekFree; 3 is already out of range.
  // Names are compared without regard to case. Anything that cannot be converted leaves the
  // starting value.
  struct TCase {
    const char* Json;
    TEdgeKind Expected;  // starts at ekInfinite
  } cases[] = {
      {R"("EKFREE")", TEdgeKind::ekFree},
      {"0", TEdgeKind::ekFinite},
      {"2.7", TEdgeKind::ekFree},
      {"3", TEdgeKind::ekInfinite},
      {"99", TEdgeKind::ekInfinite},
      {"-1", TEdgeKind::ekInfinite},
      {R"("ekNone")", TEdgeKind::ekInfinite},
      {"null", TEdgeKind::ekInfinite},
      {"1e300", TEdgeKind::ekInfinite},
  };
  for (const auto& c : cases) {
    TPersist persist;
    TPersistValue_Object* root = nullptr;
    ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromJsonString(std::string(R"({"e":)") + c.Json + "}",
                                                                &persist, root));
    TEdgeKind value = TEdgeKind::ekInfinite;
    // The conversion is called directly on one value node, without an object around it. Only the
    // variable is checked afterwards, not the returned result.
    persist.TryToValue(root->Get_Value("e"), persistence::TypeInfoOf<TEdgeKind>(), &value, nullptr);
    EXPECT_EQ(value, c.Expected) << c.Json;
  }
}

TEST(TPersist_Json, ReadsAliasNamesOfRenamedEnumerationValues) {
  // The alias goes into the shared type information of the enumeration, where the load below finds
  // it. Ordinal 1 is usMetric, and the name in the text differs in case from the alias.
  persistence::EnumInfoOf<TUnitSystem>().AddAlias("usSI", 1);
  TCalcDocument loaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FUnitSystem":"ussi"})", loaded));
  EXPECT_EQ(loaded.FUnitSystem, TUnitSystem::usMetric);
}

TEST(TPersist_Json, LoadsSetsFromBracketedTextsAndNameArrays) {
  // A set is replaced and never merged, which the two empty rows prove against the values put in
  // below. A single name without brackets counts as a set of one, and the number 3 in the array is
  // skipped like the unknown name.
  struct TCase {
    const char* Json;
    TEdgeKinds Expected;
  } cases[] = {
      {R"("[ekFinite,ekFree]")", {TEdgeKind::ekFinite, TEdgeKind::ekFree}},
      {R"("ekfree")", {TEdgeKind::ekFree}},
      {R"(["ekInfinite","ekNone",3])", {TEdgeKind::ekInfinite}},  // unknown names are skipped
      {R"("[]")", {}},
      {R"([])", {}},
  };
  for (const auto& c : cases) {
    TCalcDocument loaded;
    loaded.FEdges = {TEdgeKind::ekInfinite, TEdgeKind::ekFree};
    ASSERT_TRUE(
        TPersist_Json::Object_LoadFromJsonString(std::string(R"({"FEdges":)") + c.Json + "}", loaded));
    EXPECT_EQ(loaded.FEdges, c.Expected) << c.Json;
  }
}

TEST(TPersist_Json, AcceptsTextsForNumbersAndArraysFromObjectsWhenUntypedLoadingIsAllowed) {
  TPersist::TOptions saved = TPersist::DefaultOptions();
  // Under this option "42.9" is read as a number and then cut to 42, a text that is no number
  // gives NaN for a floating-point member, and "1" is taken as an ordinal.
  TPersist::DefaultOptions().AllowLoadFromUntyped = true;
  TCalcDocument loaded;
  // The object loads as an array in the order of its sorted names, not as written: V1, v9, v10,
  // compared without regard to case and with digits as numbers, which gives 1, 2, 3.
  const bool ok = TPersist_Json::Object_LoadFromJsonString(
      R"({"FCount":"42.9","FLimit":"x","FUnitSystem":"1","FValues":{"v10":3,"v9":2,"V1":1}})", loaded);
  TPersist::DefaultOptions() = saved;
  ASSERT_TRUE(ok);
  EXPECT_EQ(loaded.FCount, 42);
  EXPECT_TRUE(std::isnan(loaded.FLimit));
  EXPECT_EQ(loaded.FUnitSystem, TUnitSystem::usMetric);
  EXPECT_EQ(loaded.FValues, (std::vector<double>{1, 2, 3}));
}

TEST(TPersist_Json, ReadsGuidsAndGivesTheZeroGuidForEmptyOrNonTexts) {
  for (const char* json : {R"({"FGuid":""})", R"({"FGuid":7})", R"({"FGuid":null})"}) {
    TCalcDocument loaded;
    // Makes the GUID differ from the zero GUID first, so the check proves that the load cleared it
    // and did not merely skip the member.
    loaded.FGuid.D1 = 5;
    ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(json, loaded));
    EXPECT_TRUE(loaded.FGuid.IsEmpty()) << json;
  }
  TCalcDocument loaded;
  // A text that is not empty but no GUID raises EConvertError and is not turned into a false
  // result.
  EXPECT_THROW(TPersist_Json::Object_LoadFromJsonString(R"({"FGuid":"{1234}"})", loaded), EConvertError);
}

// ---- malformed input ----

TEST(TPersist_Json, ReportsTextsThatAreNoJsonObjectByFalse) {
  // 100,000 open brackets must end in an ordinary refusal, so the reader has to limit its depth
  // before the call stack runs out.
  const std::string deep(100000, '[');
  // Besides broken JSON the list holds an array as root, text after the closing brace, the byte C3
  // without its continuation byte, and NaN, which JSON does not know.
  for (const std::string& text : {std::string("[1,2]"), std::string("{\"FCount\":1"), std::string("nonsense"),
                                  std::string(""), std::string("{\"FCount\":1} x"), deep,
                                  std::string("{\"FText\":\"\xC3\x28\"}"), std::string("{\"FCount\":NaN}")}) {
    TCalcDocument loaded;
    loaded.FCount = 11;
    EXPECT_FALSE(TPersist_Json::Object_LoadFromJsonString(text, loaded)) << text.substr(0, 20);
    // The object keeps its value even where a valid FCount stands before the error: the text must
    // be read to its end before the first member is set.
    EXPECT_EQ(loaded.FCount, 11);
  }
}

TEST(TPersist_Json, ReadsNumbersExactlyAndNumbersBeyondTheDoubleRangeAsInfinity) {
  // The rows cover the ends of the double range: the smallest and the largest value, one just
  // below the normal range, one too small that becomes 0, and integers that no longer fit 64 bits
  // and are rounded to the nearest double.
  struct TCase {
    const char* Json;
    double Expected;
  } cases[] = {
      {"0E308", 0.0},  // found by the fuzzer: the reader's own conversion failed on it
      {"-0.0", -0.0},
      {"1e-400", 0.0},
      {"4.9e-324", 4.9e-324},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"0.1", 0.1},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"-9223372036854775809", -9223372036854775808.0},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
  };
  for (const auto& c : cases) {
    TPersist persist;
    TPersistValue_Object* root = nullptr;
    ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromJsonString(std::string(R"({"n":)") + c.Json + "}",
                                                                &persist, root))
        << c.Json;
    ASSERT_NE(root->Get_Number("n"), nullptr) << c.Json;
    EXPECT_EQ(root->Get_Number("n")->Value(), c.Expected) << c.Json;
    // 0.0 and -0.0 compare equal, so the sign has to be checked on its own.
    EXPECT_EQ(std::signbit(root->Get_Number("n")->Value()), std::signbit(c.Expected)) << c.Json;
  }
  // A number beyond the largest double is valid JSON: it reads as the infinity it rounds to instead of
  // making the whole document unreadable.
  TCalcDocument loaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FLimit":1e400})", loaded));
  EXPECT_EQ(loaded.FLimit, std::numeric_limits<double>::infinity());
  // -123e307 is -1.23E309, beyond the largest double of about 1.8E308 although its exponent alone
  // looks small enough.
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(R"({"FLimit":-123e307})", loaded));
  EXPECT_EQ(loaded.FLimit, -std::numeric_limits<double>::infinity());
  // Clears what the earlier loads left, so the infinity below can only come from the other reader.
  loaded.FLimit = 0;
  ASSERT_TRUE(TPersist_Json_Jdo::Object_LoadFromJsonString(R"({"FLimit":1e400})", loaded));
  EXPECT_EQ(loaded.FLimit, std::numeric_limits<double>::infinity());
}

// The two readers differ here: text that is no JSON raises EJsonParserError in this one, while
// TPersist_Json returns false. Valid JSON whose root is no object gives false in both.
TEST(TPersist_Json_Jdo, RaisesForInvalidTextAndReturnsFalseForOtherValues) {
  TCalcDocument loaded;
  EXPECT_THROW(TPersist_Json_Jdo::Object_LoadFromJsonString("{\"FCount\":", loaded), EJsonParserError);
  EXPECT_THROW(TPersist_Json_Jdo::Object_LoadFromJsonString(std::string(100000, '{'), loaded),
               EJsonParserError);
  EXPECT_FALSE(TPersist_Json_Jdo::Object_LoadFromJsonString("[1]", loaded));
  EXPECT_FALSE(TPersist_Json_Jdo::Object_LoadFromJsonString("\"text\"", loaded));
}

TEST(TPersist_Json_Jdo, LeavesOutIntegersBeyondTheSigned64BitRange) {
  TPersist jdoEngine, jsonEngine;
  TPersistValue_Object* jdo = nullptr;
  TPersistValue_Object* json = nullptr;
  // The number is 2^64 - 1. As a double it rounds to 2^64, so TPersist_Json keeps the member with
  // a rounded value, while the other reader drops it from the object.
  const char* text = R"({"a":18446744073709551615,"b":1})";
  ASSERT_TRUE(TPersist_Json_Jdo::PersistObject_LoadFromJsonString(text, &jdoEngine, jdo));
  ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromJsonString(text, &jsonEngine, json));
  EXPECT_FALSE(jdo->HasKey("a"));
  EXPECT_EQ(json->Get_Number("a")->Value(), 18446744073709551615.0);
}

// The first "a" is removed instead of being overwritten in place, so the name moves behind "b" and
// takes the position of its last occurrence.
TEST(TPersist_Json, KeepsTheLastOfTwoMembersOfTheSameNameWhereItStood) {
  TPersist persist;
  TPersistValue_Object* root = nullptr;
  ASSERT_TRUE(TPersist_Json::PersistObject_LoadFromJsonString(R"({"a":1,"b":2,"a":3})", &persist, root));
  EXPECT_EQ(root->Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(root->Get_Number("a")->Value(), 3);
}

// ---- diagnostics ----

class TDiagnostics : public ::testing::Test {
 protected:
  // The options are saved before each test and put back in TearDown, which GoogleTest also runs
  // after a failed one. The tests of this fixture can therefore set options without restoring
  // them.
  void SetUp() override { fSaved = TPersist::DefaultOptions(); }
  void TearDown() override { TPersist::DefaultOptions() = fSaved; }
  // Turns the outcome of a load into a text, so a test can compare the full message in one line.
  // "no error" stands for a load without an exception; other exception types pass through and fail
  // the test.
  static std::string LoadError(const char* json) {
    TCalcDocument loaded;
    try {
      TPersist_Json::Object_LoadFromJsonString(json, loaded);
    } catch (const EPersistError& e) {
      return e.what();
    }
    return "no error";
  }
  TPersist::TOptions fSaved;
};

// FVersion is missing from the list of keys because the object has read it. Only names that no
// member asked for are reported.
TEST_F(TDiagnostics, ReportUnusedMembersByName) {
  TPersist::DefaultOptions().Validation_NoUnusedData = true;
  EXPECT_EQ(LoadError(R"({"FVersion":1,"FExtra":2})"),
            "xPersistence: Unused data\r\nKeys: FExtra\r\nClass: CalcParameter.TCalcDocument"
            "\r\nCurrent path: CalcParameter.TCalcDocument");
  // "@Type" of nested objects and list items counts as read.
  EXPECT_EQ(LoadError(R"({"FPoints":{"@Items":[{"FX":1,"@Type":"CalcParameter.TPoint2D"}]}})"), "no error");
}

TEST_F(TDiagnostics, ReportMissingMembersUnlessTheyCarryDoNotValidate) {
  TPersist::DefaultOptions().Validation_AllFieldsOrPropsRequired = true;
  TPlate plate;
  // LoadError always loads a TCalcDocument, so the plate needs its own try block. It also pins
  // down the exact exception type, and ADD_FAILURE catches the case that nothing is thrown.
  try {
    TPersist_Json::Object_LoadFromJsonString(R"({"FThickness":1})", plate);
    ADD_FAILURE();
  } catch (const EMissingDataForFieldOrProp& e) {
    EXPECT_STREQ(
        e.what(),
        "xPersistence: Required field or prop is missing or of wrong type\r\nClass: CalcParameter.TPlate"
        "\r\nField or property: FName\r\nCurrent path: CalcParameter.TPlate: FName");
  }
}

TEST_F(TDiagnostics, PrefixConversionErrorsWithClassAndMember) {
  // Without this option a null for FCount simply gives 0. With it the conversion raises, and the
  // message then gains the class and member in front and the path at the end.
  TPersist::DefaultOptions().Diag_NumberConvertError = true;
  EXPECT_EQ(
      LoadError(R"({"FCount":null})"),
      "CalcParameter.TCalcDocument.FCount: TPersist.ToIntegerDirect: null could not be converted to Integer"
      "\r\nCurrent path: CalcParameter.TCalcDocument: FCount");
}

// An unknown name is turned into ordinal -1 before the range is checked, so the message shows -1
// and not the name from the document.
TEST_F(TDiagnostics, ReportInvalidEnumerationValues) {
  TPersist::DefaultOptions().Diag_EnumConvertError = true;
  EXPECT_EQ(LoadError(R"({"FUnitSystem":"usNone"})"),
            "CalcParameter.TCalcDocument.FUnitSystem: TPersist.ToEnumerationDirect: Invalid value -1 for "
            "TUnitSystem"
            "\r\nCurrent path: CalcParameter.TCalcDocument: FUnitSystem");
}

// Combines a null integer, an unused member, an unknown enumeration name and an unknown type. Each
// of them is reported once its own option is on, as the other tests show.
TEST_F(TDiagnostics, StayQuietWithEveryOptionOff) {
  EXPECT_EQ(
      LoadError(
          R"({"FCount":null,"FExtra":1,"FUnitSystem":"usNone","FPoints":{"@Items":[{"@Type":"X.TY"}]}})"),
      "no error");
}

TEST_F(TDiagnostics, ShowTheJsonNameOfARenamedMemberAsAlias) {
  TPersist persist;
  // The path is set by hand because Diag_Trace is called here without a load, which would
  // otherwise build it up.
  persist.Path_Init("U.TA");
  const std::string name = "x", member = "FX";
  // Each part of the trace starts with a line break, so it can be appended to a message as it is.
  // With a null first argument there is no class line.
  EXPECT_EQ(persist.Diag_Trace(nullptr, &name, &member),
            "\r\nField or property: FX alias x\r\nCurrent path: U.TA");
}

// ---- lists ----

TEST(TPersist_Json, WritesCompactListsAsBareArrays) {
  TCalcDocument document;
  document.FIds.Add(1);
  document.FPoints.Emplace<TPoint2D>();
  TPersist::TOptions saved = TPersist::DefaultOptions();
  TPersist::DefaultOptions().AutoList_Compact = true;
  const std::string text = Save(document);
  TCalcDocument loaded;
  // Loaded while the option is still on. The result is kept in a variable so that the options are
  // restored before a failed check can leave the test.
  const bool ok = TPersist_Json::Object_LoadFromJsonString(text, loaded);
  TPersist::DefaultOptions() = saved;
  EXPECT_NE(text.find(R"("FIds":[1])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("FPoints":[{"FX":0,"FY":0,"@Type":"CalcParameter.TPoint2D"}])"), std::string::npos)
      << text;
  ASSERT_TRUE(ok);
  EXPECT_EQ(loaded.FIds.Count(), 1u);
  EXPECT_EQ(loaded.FPoints.Count(), 1u);
}

// As the root the list keeps the object form with "@Items" first and its own member FTag after it.
// The members of the item's own class come before the inherited FX and FY.
TEST(TPersist_Json, WritesAListAsTheRootObject) {
  TPoints points;
  points.Emplace<TSlottedPoint>()->FSlot = 1;
  points.FTag = 2;
  const std::string text = Save(points);
  EXPECT_EQ(
      text,
      R"({"@Items":[{"FSlot":1,"FHorizontal":false,"FX":0,"FY":0,"@Type":"CalcParameter.TSlottedPoint"}],"FTag":2})");
  TPoints loaded;
  ASSERT_TRUE(TPersist_Json::Object_LoadFromJsonString(text, loaded));
  ASSERT_EQ(loaded.Count(), 1u);
  EXPECT_NE(dynamic_cast<TSlottedPoint*>(loaded[0]), nullptr);
  EXPECT_EQ(loaded.FTag, 2);
}

// ---- colours ----

struct TPainted {
  persistence::TColor FColor;
  // The field has to be handed to the builder in DvDescribe for the engine to see it; the "FColor"
  // member read in the test below comes from there.
  DV_RECORD(TPainted, "Paint")
  static void DvDescribe(persistence::TRecordBuilder<TPainted>& c) { c.Field(DV_FIELD(FColor)); }
};

// The lowest byte of the value is red, but the text starts with red: 0x0000FF is written as
// #FF0000, and #00ff80 (red 00, green FF, blue 80) is read as 0x80FF00. Hex digits in lower case
// are accepted.
TEST(TPersist, WritesColoursAsHexTextsAndRefusesMalformedOnes) {
  TPersist persist;
  const TPainted red{persistence::TColor{0x0000FF}};
  auto node = persist.FromValue(&red, persistence::TypeInfoOf<TPainted>(), nullptr);
  TPersistValue_Object* object = node->As<TPersistValue_Object>();
  EXPECT_EQ(object->Get_String("FColor")->Value(), "#FF0000");
  // Adding a name that is already there replaces its value, and the load below therefore sees the
  // new colour.
  object->Add_String("FColor", "#00ff80");
  TPainted loaded;
  ASSERT_TRUE(persist.TryToValue(object, persistence::TypeInfoOf<TPainted>(), &loaded, nullptr));
  EXPECT_EQ(loaded.FColor.Value, 0x80FF00);
  // Four hex digits are too few for three colour parts. The load raises EColorError and does not
  // return false.
  object->Add_String("FColor", "#FF00");
  EXPECT_THROW(persist.TryToValue(object, persistence::TypeInfoOf<TPainted>(), &loaded, nullptr),
               EColorError);
}

// ---- container ----

TEST(TPersist_Json, WritesAndReadsTheCompressedContainer) {
  TCalcDocument document;
  FillDocument(document);
  // One stream serves for writing and reading: a stringstream keeps separate positions for both,
  // so after the save the reading still starts at 0.
  std::stringstream stream;
  _TPersist_Json_Abstract::Object_SaveToStream(persistence::InstanceOf(document), &stream,
                                               TPersistInstanceOptions::FromWord(cCalculationDocumentOptions),
                                               TPersistSaveOptions::FromWord(0x0000));
  const std::string bytes = stream.str();
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xDC\x7F\x41\x02", 4));
  // The check has to read the first bytes to decide. The test expects the position back at the
  // start, because the load that follows reads from where the stream stands.
  EXPECT_TRUE(_TPersist_Json_Abstract::IsCompressed(&stream, true));
  EXPECT_EQ(stream.tellg(), std::streampos(0));
  TCalcDocument loaded;
  ASSERT_TRUE(
      TPersist_Json::Object_LoadFromStream(&stream, persistence::InstanceOf(loaded),
                                           TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
  // Comparing the saved text of the loaded object with the golden document covers every written
  // member at once.
  EXPECT_EQ(Save(loaded), cGoldenDocument);
}

TEST(TPersist_Json, ReadsPlainContainersAndSurvivesDamagedOnes) {
  // The same load call takes a stream with plain JSON, so a caller need not find out first which
  // form it holds.
  std::stringstream plain(R"({"FCount":4})");
  TCalcDocument loaded;
  ASSERT_TRUE(
      TPersist_Json::Object_LoadFromStream(&plain, persistence::InstanceOf(loaded),
                                           TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
  EXPECT_EQ(loaded.FCount, 4);
  // The length is given so that the text is exactly the 4 leading bytes and the 7 letters. The
  // start is that of a container but the content cannot be unpacked, which must end in false and
  // not in an exception.
  std::stringstream damaged(std::string("\xDC\x7F\x41\x02garbage", 11));
  EXPECT_FALSE(
      TPersist_Json::Object_LoadFromStream(&damaged, persistence::InstanceOf(loaded),
                                           TPersistInstanceOptions::FromWord(cCalculationDocumentOptions)));
  std::stringstream shortStream("abc");
  // Only two bytes remain from here, fewer than the four leading bytes. The position must return
  // to 1, not to the start, and the stream must be usable again, since tellg gives -1 while a
  // failed read is still marked.
  shortStream.seekg(1);
  EXPECT_FALSE(_TPersist_Json_Abstract::IsCompressed(&shortStream, true));
  EXPECT_EQ(shortStream.tellg(), std::streampos(1));
}

}  // namespace
