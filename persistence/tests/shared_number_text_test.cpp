// The number text both JSON formats share: the 15-digit writer, the reader's rules beyond the doubles,
// and that the calculation documents and the project file write and read such numbers alike.
#include "persistence/shared_number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "foundation/number_format.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpersistence_utils.h"

namespace shared_number_text_test {

namespace xp = persistence::xPersistence;
namespace xPers = persistence::xPers;
namespace shared = persistence::shared;

constexpr double cMax = std::numeric_limits<double>::max();
constexpr double cInf = std::numeric_limits<double>::infinity();

class TLimits {
 public:
  virtual ~TLimits() = default;
  double FLimit = 5;
  std::int32_t FCount = 0;
  DV_CLASS(TLimits, void, "SharedNumberTest")
  static void DvDescribe(persistence::TClassBuilder<TLimits>& c) {
    c.Field(DV_FIELD(FLimit));
    c.Field(DV_FIELD(FCount));
  }
};

const xp::TPersistInstanceOptions cProjectSave =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord);
const xp::TPersistInstanceOptions cProjectLoad =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileLoadOptionsWord);

std::string SaveDocument(const TLimits& aLimits) {
  return xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(aLimits);
}

std::string SaveProject(const TLimits& aLimits) {
  return xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(const_cast<TLimits&>(aLimits)),
                                          cProjectSave, {});
}

bool LoadProject(const std::string& aText, TLimits& aLimits) {
  return xp::TPersistUtils::Object_LoadFromJson(aText, persistence::InstanceOf(aLimits), cProjectLoad);
}

// ---- writing ----

TEST(NumberText, RoundsHalvesAwayFromZeroAndWritesNoNegativeZeroInBothFormats) {
  // Each tie is exact in binary: 123456789012344.5 lies below 2^47, where doubles step by 1/64, and
  // 12345678901234.25 below 2^44 (steps of 1/512); the 16th significant digit is the 5 that is cut.
  struct TCase {
    double Value;
    const char* Text;
  } cases[] = {
      {123456789012344.5, "123456789012345"},
      {-123456789012344.5, "-123456789012345"},
      {12345678901234.25, "12345678901234.3"},
      {-0.0, "0"},
      {0.0, "0"},
      {cMax, "1.79769313486232E308"},
      {-cMax, "-1.79769313486232E308"},
      {5e-324, "4.94065645841247E-324"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xp::FloatToJsonText(c.Value), c.Text) << c.Text;
    EXPECT_EQ(xPers::FormatJsonNumber(c.Value), c.Text) << c.Text;
  }
  TLimits negativeZero;
  negativeZero.FLimit = -0.0;
  EXPECT_EQ(SaveProject(negativeZero), R"({"FLimit":0,"FCount":0})");
  EXPECT_EQ(SaveDocument(negativeZero), R"({"FLimit":0,"FCount":0})");
}

TEST(NumberText, IsTheProgramsOwnGeneralNumberText) {
  // foundation's FloatToStr works from the exact decimal expansion by another way; the file texts must
  // be the same text with "." as separator.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  const foundation::TFormatSettings invariant = foundation::TFormatSettings::Invariant();
  for (int i = 0; i < 5000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    if (i % 4 == 0) value = std::round(value * 1e3) / 1e3 + 0.0005;  // near a tie at the third decimal
    if (i % 2) value = -value;
    ASSERT_EQ(shared::NumberText(value), foundation::FloatToStr(value, invariant)) << std::hexfloat << value;
  }
}

// Integers of up to four digits are written from a table of digit pairs, longer ones by the library:
// every integer up to 100000 (across each change in the number of digits), both signs, and integers
// of every length up to 15 digits must read as std::to_string gives them; 1E15 and beyond take the
// exponent form (1E15 is "1" followed by the exponent 15).
TEST(NumberText, WritesIntegersAsTheirDigits) {
  for (std::int64_t i = 0; i <= 100000; ++i) {
    ASSERT_EQ(shared::NumberText(static_cast<double>(i)), std::to_string(i));
    if (i > 0) {
      ASSERT_EQ(shared::NumberText(static_cast<double>(-i)), std::to_string(-i));
    }
  }
  std::mt19937_64 random(15);
  for (int digits = 1; digits <= 15; ++digits) {
    std::int64_t low = 1;
    for (int i = 1; i < digits; ++i) low *= 10;
    std::uniform_int_distribution<std::int64_t> draw(low, low * 10 - 1);
    for (int i = 0; i < 200; ++i) {
      const std::int64_t value = draw(random);
      ASSERT_EQ(shared::NumberText(static_cast<double>(value)), std::to_string(value));
      ASSERT_EQ(shared::NumberText(static_cast<double>(-value)), std::to_string(-value));
    }
  }
  EXPECT_EQ(shared::NumberText(999999999999999.0), "999999999999999");
  EXPECT_EQ(shared::NumberText(1e15), "1E15");
  EXPECT_EQ(shared::NumberText(-1e15), "-1E15");
}

// ---- reading ----

TEST(ReadNumberText, ReadsTheWrittenLargestDoubleAsItAndLargerNumbersAsInfinity) {
  const std::string largestAsInteger = "179769313486232" + std::string(294, '0');  // 1.79769313486232E308
  struct TCase {
    std::string Text;
    double Expected;
  } cases[] = {
      {"1.79769313486232E308", cMax},
      {"-1.79769313486232e+308", -cMax},
      {"1.7976931348623157e308", cMax},
      {largestAsInteger, cMax},
      {"0.179769313486232E309", cMax},
      {"1.797693134862320000E308", cMax},
      {"1.7976931348623201E308", cInf},  // beyond what the rounding to 15 digits explains
      {"1.79769313486233E308", cInf},
      {"1e309", cInf},
      {"-123e307", -cInf},
      {"1e99999999999999999999", cInf},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0e400", 0.0},
      {"0.1", 0.1},
  };
  for (const auto& c : cases) {
    double value = 42;
    ASSERT_TRUE(shared::ReadNumberText(c.Text, value)) << c.Text;
    EXPECT_EQ(value, c.Expected) << c.Text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.Expected)) << c.Text;
  }
  double untouched = 42;
  EXPECT_FALSE(shared::ReadNumberText("1.5x", untouched));
  EXPECT_FALSE(shared::ReadNumberText("", untouched));
  EXPECT_EQ(untouched, 42);
}

TEST(ReadNumberText, ReadsEveryTextAsTheCorrectlyRoundedDouble) {
  // std::from_chars (the general conversion, correctly rounded) is the reference; the texts are the
  // writers' 15 digits, shorter and longer ones, integers and exponent forms, with runs of eight
  // digits and more that the reader takes eight at a time.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_int_distribution<int> precision(0, 19);
  for (int i = 0; i < 20000; ++i) {
    const double value = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
    char buffer[64];
    const auto format = i % 3 == 0 ? std::chars_format::scientific : std::chars_format::general;
    const std::string text(
        buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format, precision(random)).ptr);
    const std::string written = shared::NumberText(value);
    for (const std::string& t : {text, written}) {
      double expected = 0, read = 0;
      std::from_chars(t.data(), t.data() + t.size(), expected);
      ASSERT_TRUE(shared::ReadNumberText(t, read)) << t;
      ASSERT_EQ(read, expected) << t;
    }
  }
  for (const char* text : {"12345678", "123456789012345678", "0.0000000012345678", "9007199254740993",
                           "1234567890123456789", "12345678.12345678e-3", "0.12345678901234567890"}) {
    double expected = 0, read = 0;
    std::from_chars(text, text + std::strlen(text), expected);
    ASSERT_TRUE(shared::ReadNumberText(text, read)) << text;
    EXPECT_EQ(read, expected) << text;
  }
}

TEST(BlankOversizedNumbers, BlanksOnlyValidLiteralsTheReaderWouldRefuseOutsideStrings) {
  const std::string big(309, '1');
  std::string text = R"({"a":1e309,"b":"1e309","c":[)" + big + R"(,-0E400,1e308,1e-999,1.e309]})";
  const std::vector<shared::TBlankedNumber> blanked = shared::BlankOversizedNumbers(text.data(), text.size());
  ASSERT_EQ(blanked.size(), 3u);
  EXPECT_EQ(blanked[0].Text, "1e309");
  EXPECT_EQ(text.substr(blanked[0].Offset, 5), "0    ");
  EXPECT_EQ(blanked[1].Text, big);
  EXPECT_EQ(blanked[2].Text, "-0E400");
  EXPECT_EQ(text.substr(blanked[2].Offset, 6), "0     ");
  EXPECT_NE(text.find(R"("b":"1e309")"), std::string::npos);       // inside a string
  EXPECT_NE(text.find("1e308,1e-999,1.e309"), std::string::npos);  // in range, or no valid literal
}

// ---- both formats ----

TEST(BothFormats, ReadTheLargestDoubleBackAsTheyWroteIt) {
  for (double limit : {cMax, -cMax}) {
    TLimits source;
    source.FLimit = limit;
    const std::string document = SaveDocument(source);
    const std::string project = SaveProject(source);
    EXPECT_NE(document.find("1.79769313486232E308"), std::string::npos) << document;
    EXPECT_NE(project.find("1.79769313486232E308"), std::string::npos) << project;
    TLimits fromDocument, fromStrictReader, fromProject;
    ASSERT_TRUE(xPers::TPersist_Json::Object_LoadFromJsonString(document, fromDocument)) << document;
    ASSERT_TRUE(xPers::TPersist_Json_Jdo::Object_LoadFromJsonString(document, fromStrictReader)) << document;
    ASSERT_TRUE(LoadProject(project, fromProject)) << project;
    EXPECT_EQ(fromDocument.FLimit, limit);
    EXPECT_EQ(fromStrictReader.FLimit, limit);
    EXPECT_EQ(fromProject.FLimit, limit);
  }
}

TEST(BothFormats, ReadTheRestOfADocumentAroundANumberBeyondTheDoubles) {
  // The calculation documents hold such a number as the infinity it rounds to; the project file leaves
  // the member as it was, as it does for every number the member cannot hold.
  // 1.79769313486232E308 and one more unit in the 309th digit: just beyond the rounding rule.
  const std::string justBeyond = "179769313486232" + std::string(293, '0') + "1";
  for (const std::string& limit : {std::string("1e309"), std::string("-1.5E400"), justBeyond}) {
    const std::string text = R"({"FLimit":)" + limit + R"(,"FCount":3})";
    const double expected = limit[0] == '-' ? -cInf : cInf;
    TLimits fromDocument, fromStrictReader, fromProject;
    ASSERT_TRUE(xPers::TPersist_Json::Object_LoadFromJsonString(text, fromDocument)) << limit;
    ASSERT_TRUE(xPers::TPersist_Json_Jdo::Object_LoadFromJsonString(text, fromStrictReader)) << limit;
    ASSERT_TRUE(LoadProject(text, fromProject)) << limit;
    EXPECT_EQ(fromDocument.FLimit, expected);
    EXPECT_EQ(fromStrictReader.FLimit, expected);
    EXPECT_EQ(fromProject.FLimit, 5);
    EXPECT_EQ(fromDocument.FCount, 3);
    EXPECT_EQ(fromStrictReader.FCount, 3);
    EXPECT_EQ(fromProject.FCount, 3);
  }
}

}  // namespace shared_number_text_test
