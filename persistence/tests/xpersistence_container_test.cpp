// Text writers, number text, parser front end, container and Base64 of the project-file persistence.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_printer.h"
#include "persistence/xpersistence_utils.h"
#include "test_support/temp_dir.h"

using namespace persistence::xPersistence;

namespace {

std::unique_ptr<TJSONObject> MakeABObject() {
  auto object = std::make_unique<TJSONObject>();
  object->AddPair("a", TJSONNumber::FromInt64(1));
  auto array = std::make_unique<TJSONArray>();
  array->Add(TJSONNumber::FromInt64(1));
  array->Add(TJSONNumber::FromInt64(2));
  object->AddPair("b", std::move(array));
  return object;
}

std::string Bytes(std::initializer_list<unsigned char> aBytes) {
  return std::string(aBytes.begin(), aBytes.end());
}

std::string ZlibCompress(const std::string& aText) {
  uLongf size = compressBound(aText.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(aText.data()),
            aText.size(), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

std::string Signature() {
  return std::string(kCompressedSignature.begin(), kCompressedSignature.end());
}

// 1 MiB of zeros deflated and ended by a full flush forms a block that depends on nothing before it;
// after the zlib header, 300 copies of that block inflate to 300 MiB, past the cap, without the cost of
// compressing 300 MiB here: a container of less than a megabyte.
std::string CompressionBomb() {
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
  std::string zeros(1 << 20, '\0');
  std::string out(1 << 16, '\0');
  auto flushBlock = [&] {
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
    EXPECT_EQ(stream.avail_in, 0u);
    return out.substr(0, out.size() - stream.avail_out);
  };
  const std::string first = flushBlock();  // zlib header and the first block
  const std::string block = flushBlock();
  deflateEnd(&stream);
  EXPECT_EQ(first.substr(2), block);
  std::string bomb = Signature() + first;
  for (int mib = 1; mib < 300; ++mib) bomb += block;
  EXPECT_LT(bomb.size(), 1000000u);
  return bomb;
}

// The peak resident memory of this process so far, and its resident memory now, in KiB.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

TEST(TJsonPrinters, WriteEmptyObjectsAndArraysAsTwoBrackets) {
  TJSONObject empty;
  EXPECT_EQ(TJsonCompactPrinter(&empty).ToString(), "{}");
  EXPECT_EQ(TJsonPrettyPrinter(&empty).ToString(), "{}");
  TJSONArray emptyArray;
  EXPECT_EQ(TJsonCompactPrinter(&emptyArray).ToString(), "[]");
  EXPECT_EQ(TJsonPrettyPrinter(&emptyArray).ToString(), "[]");
  EXPECT_EQ(TJsonPrettyPrinter(nullptr).ToString(), "");
  EXPECT_EQ(JsonObjectToText(nullptr, false), "");
}

TEST(TJsonPrinters, WriteTheSevenLineIndentedLayoutAndTheCompactLayout) {
  const auto object = MakeABObject();
  EXPECT_EQ(JsonObjectToText(object.get(), false), "{\"a\":1,\"b\":[1,2]}");
  EXPECT_EQ(JsonObjectToText(object.get(), true),
            "{\r\n"
            "  \"a\" : 1,\r\n"
            "  \"b\" : [\r\n"
            "    1,\r\n"
            "    2\r\n"
            "  ]\r\n"
            "}");
}

TEST(TJsonPrinters, IndentNestedEmptyContainersOnTheMemberLine) {
  TJSONObject object;
  object.AddPair("o", std::make_unique<TJSONObject>());
  auto inner = std::make_unique<TJSONObject>();
  inner->AddPair("x", std::make_unique<TJSONNull>());
  auto array = std::make_unique<TJSONArray>();
  array->Add(std::move(inner));
  object.AddPair("l", std::move(array));
  EXPECT_EQ(JsonObjectToText(&object, true),
            "{\r\n  \"o\" : {},\r\n  \"l\" : [\r\n    {\r\n      \"x\" : null\r\n    }\r\n  ]\r\n}");
}

// The eight characters with escapes of their own, and every other control character as \u00XX (RFC
// 8259 allows none of them raw).
TEST(EscapeJsonString, EscapesTheEightCharactersAndEveryOtherControlCharacter) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a/b", "a\\/b"},
      {"\\", "\\\\"},
      {"\"q\"", "\\\"q\\\""},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {"\x01\x1f", "\\u0001\\u001f"},  // other control characters as \u00XX
      {std::string("\0", 1), "\\u0000"},
      {"\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},  // é and € unchanged
      {"\\/", "\\\\\\/"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeJsonString(c.in), c.out) << c.in;
}

TEST(TJsonPrinters, WriteMemberNamesUnescaped) {
  TJSONObject object;
  object.AddPair("we\"ird/", std::make_unique<TJSONString>("x/y"));
  EXPECT_EQ(JsonObjectToText(&object, false), "{\"we\"ird/\":\"x\\/y\"}");
}

TEST(FloatToJsonText, UsesFifteenSignificantDigitsAndTheGeneralForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},  // 15 significant digits
      {2.0 / 3.0, "0.666666666666667"},  // rounded in the 15th digit
      {3.0, "3"},
      {-12.5, "-12.5"},
      {1e20, "1E20"},
      {1.5e-7, "1.5E-7"},
      {0.000001, "1E-6"},
      {0.00001, "0.00001"},                    // exponent -5 is still plain
      {123456789012345.0, "123456789012345"},  // 15 digits before the point: plain
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},  // rounds up to 16 digits, so exponent form
      {1234567890123456789.0, "1.23456789012346E18"},
      {-2.5e-10, "-2.5E-10"},
      {0.0, "0"},
      {1099511627776.0, "1099511627776"},  // 2^40
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToJsonText(c.value), c.text) << c.value;
}

TEST(TJSONNumber, HasNoJsonNumberForNanOrInfinity) {
  EXPECT_EQ(TJSONNumber::FromDouble(std::numeric_limits<double>::quiet_NaN()), nullptr);
  EXPECT_EQ(TJSONNumber::FromDouble(std::numeric_limits<double>::infinity()), nullptr);
  EXPECT_EQ(TJSONNumber::FromDouble(-std::numeric_limits<double>::infinity()), nullptr);
}

TEST(TJSONNumber, ConvertsItsTextToIntegersWithoutLosingDigitsAndGuardsTheRange) {
  EXPECT_EQ(TJSONNumber::FromValidatedText("9007199254740993")->AsInt64(), 9007199254740993LL);  // 2^53 + 1
  EXPECT_EQ(TJSONNumber::FromValidatedText("-3.9")->AsInt64(), -3);
  EXPECT_EQ(TJSONNumber::FromValidatedText("1e300")->AsInt64(), std::nullopt);
  EXPECT_EQ(TJSONNumber::FromValidatedText("99999999999999999999")->AsInt64(), std::nullopt);
  EXPECT_EQ(TJSONNumber::FromValidatedText("1e400")->AsDouble(), std::nullopt);
  EXPECT_EQ(TJSONNumber::FromValidatedText("2.5E-3")->AsDouble(), 0.0025);
}

TEST(TPersistUtilsParse, AcceptsExactlyOneJsonObject) {
  struct Case {
    std::string text;
    bool object;
  };
  const Case cases[] = {
      {"{\"a\":1}", true},
      {" \t\r\n{\"a\":1} \r\n", true},
      {"\xEF\xBB\xBF{\"a\":1}", true},  // byte-order mark skipped
      {"[1,2]", false},
      {"3", false},
      {"{\"a\":1} x", false},
      {"{\"a\":1}{}", false},
      {"{\"a\":", false},
      {"", false},
      {std::string("{\"a\":1}\0{", 9), false},
      {"{\"a\":\"\xC3\x28\"}", false},  // invalid UTF-8
      {"{'a':1}", false},
      {"{\"a\":01}", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TPersistUtils::_TryParseJsonObject(c.text) != nullptr, c.object) << c.text;
}

// Which of two equal names counts would be a guess: such a text is refused, with the key's path.
TEST(TPersistUtilsParse, RefusesDuplicateMembersAndNamesTheirPath) {
  EXPECT_EQ(TPersistUtils::_TryParseJsonObject("{\"a\":1,\"b\":2,\"a\":3}"), nullptr);
  std::string why;
  EXPECT_EQ(ParseJsonValue(R"({"l":{"@Items":[{},{"x":{"a":1,"a":{}}}]}})", kMaxJsonValues, &why), nullptr);
  EXPECT_NE(why.find(R"(it holds the key "l[1].x.a" twice)"), std::string::npos) << why;
  // An object of many keys is read in linear time, and its repeated key is found all the same.
  std::string many = "{";
  for (int i = 0; i < 100000; ++i) many += "\"k" + std::to_string(i) + "\":0,";
  EXPECT_NE(ParseJsonValue(many + "\"end\":0}"), nullptr);
  EXPECT_EQ(ParseJsonValue(many + "\"k5\":0}", kMaxJsonValues, &why), nullptr);
  EXPECT_NE(why.find(R"(it holds the key "k5" twice)"), std::string::npos) << why;
  const auto object = TPersistUtils::_TryParseJsonObject("{\"a\":1,\"A\":2}");  // names are case-sensitive
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<const TJSONNumber*>(object->GetValue("a"))->Text(), "1");
  EXPECT_EQ(JsonObjectToText(object.get(), false), "{\"a\":1,\"A\":2}");
}

TEST(TPersistUtilsParse, KeepsNumberTextsAndStringEscapesExactly) {
  const auto object = TPersistUtils::_TryParseJsonObject(
      "{\"n\":1.50,\"e\":-2E+3,\"s\":\"a\\/b\\u00e9\\n\",\"t\":true,\"f\":false,\"z\":null}");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<const TJSONNumber*>(object->GetValue("n"))->Text(), "1.50");
  EXPECT_EQ(static_cast<const TJSONNumber*>(object->GetValue("e"))->Text(), "-2E+3");
  EXPECT_EQ(static_cast<const TJSONString*>(object->GetValue("s"))->Value(), "a/b\xC3\xA9\n");
  EXPECT_EQ(object->GetValue("t")->Kind(), TJSONKind::True);
  EXPECT_EQ(object->GetValue("f")->Kind(), TJSONKind::False);
  EXPECT_TRUE(object->GetValue("z")->IsNull());
}

TEST(TPersistUtilsParse, ReadsBackControlCharactersTheWriterEscapes) {
  TJSONObject object;
  object.AddPair("s", std::make_unique<TJSONString>(std::string("a\x01z\0b", 5)));
  const std::string text = JsonObjectToText(&object, false);
  EXPECT_EQ(text, R"({"s":"a\u0001z\u0000b"})");
  const auto parsed = TPersistUtils::_TryParseJsonObject(text);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(static_cast<const TJSONString*>(parsed->GetValue("s"))->Value(), std::string("a\x01z\0b", 5));
}

TEST(TPersistUtilsParse, RefusesNestingBeyondTheDepthLimit) {
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_EQ(TPersistUtils::_TryParseJsonObject(deep), nullptr);
  const std::string fine = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_NE(TPersistUtils::_TryParseJsonObject(fine), nullptr);
}

TEST(TPersistUtilsContainer, WritesTheFourFormsOfTheSaveOptions) {
  const auto object = MakeABObject();
  auto save = [&](TPersistSaveCompressed aCompression, TPersistSaveOutput aText) {
    std::ostringstream out;
    TPersistUtils::Json_SaveToStream(object.get(), &out, TPersistSaveOptions::Create(aCompression, aText));
    return out.str();
  };
  const std::string compressedCompact =
      save(TPersistSaveCompressed::pscCompressed, TPersistSaveOutput::psoCompact);
  ASSERT_GE(compressedCompact.size(), 5u);
  EXPECT_EQ(compressedCompact.substr(0, 5), Bytes({0xDC, 0x7F, 0x41, 0x02, 0x78}));
  // The bytes after the signature are a standard zlib stream at the default level: the same bytes zlib's
  // own one-shot compression gives.
  EXPECT_EQ(compressedCompact.substr(4), ZlibCompress("{\"a\":1,\"b\":[1,2]}"));
  EXPECT_EQ(save(TPersistSaveCompressed::pscUncompressed, TPersistSaveOutput::psoCompact),
            "{\"a\":1,\"b\":[1,2]}");
  const std::string pretty =
      save(TPersistSaveCompressed::pscUncompressed, TPersistSaveOutput::psoPrettyPrint);
  EXPECT_EQ(pretty.substr(0, 3), "{\r\n");
  const std::string compressedPretty =
      save(TPersistSaveCompressed::pscCompressed, TPersistSaveOutput::psoPrettyPrint);
  EXPECT_EQ(compressedPretty.substr(4), ZlibCompress(pretty));
  // Byte values outside the enumerations: nothing written.
  EXPECT_EQ(save(static_cast<TPersistSaveCompressed>(2), TPersistSaveOutput::psoCompact), "");
  EXPECT_EQ(TPersistUtils::_JsonObjectToString(object.get(), static_cast<TPersistSaveOutput>(7)), "");
}

TEST(TPersistSaveOptions, ReadsTheLowByteAsCompressionAndTheHighByteAsText) {
  EXPECT_EQ(TPersistSaveOptions::FromWord(0).Compression, TPersistSaveCompressed::pscCompressed);
  EXPECT_EQ(TPersistSaveOptions::FromWord(0).Text, TPersistSaveOutput::psoCompact);
  EXPECT_EQ(TPersistSaveOptions::FromWord(1).Compression, TPersistSaveCompressed::pscUncompressed);
  EXPECT_EQ(TPersistSaveOptions::FromWord(0x0100).Text, TPersistSaveOutput::psoPrettyPrint);
  EXPECT_EQ(TPersistSaveOptions::FromWord(0x0101).AsWord(), 0x0101);
}

TEST(TPersistUtilsContainer, RoundTripsNonAsciiTextInBothForms) {
  TJSONObject object;
  object.AddPair("s", std::make_unique<TJSONString>("\xC3\xA9\xE2\x82\xAC/"));
  for (auto compression : {TPersistSaveCompressed::pscCompressed, TPersistSaveCompressed::pscUncompressed}) {
    std::stringstream stream;
    TPersistUtils::Json_SaveToStream(&object, &stream, {compression, TPersistSaveOutput::psoCompact});
    if (compression == TPersistSaveCompressed::pscUncompressed) {
      EXPECT_EQ(stream.str(), "{\"s\":\"\xC3\xA9\xE2\x82\xAC\\/\"}");
    }
    stream.seekg(0);
    const std::string text = TPersistUtils::_LoadJsonString(&stream);
    EXPECT_EQ(text, "{\"s\":\"\xC3\xA9\xE2\x82\xAC\\/\"}");
  }
}

TEST(TPersistUtilsContainer, RecognisesTheSignatureOnlyInStreamsOfAtLeastFiveBytes) {
  {
    std::istringstream four(Signature());
    EXPECT_FALSE(TPersistUtils::_IsCompressed(&four, false));
    EXPECT_EQ(four.tellg(), 0);  // nothing read
  }
  {
    std::istringstream five(Signature() + "x");
    EXPECT_TRUE(TPersistUtils::_IsCompressed(&five, false));
    EXPECT_EQ(five.tellg(), 4);
    EXPECT_FALSE(TPersistUtils::_IsCompressed(&five, true));  // the bytes at position 4 are no signature
    EXPECT_EQ(five.tellg(), 0);
  }
  {
    std::istringstream plain("{\"a\":1}");
    EXPECT_FALSE(TPersistUtils::_IsCompressed(&plain, true));
    EXPECT_EQ(plain.tellg(), 0);
  }
  EXPECT_FALSE(TPersistUtils::_IsCompressed(nullptr, true));
  test_support::TempDir dir;
  EXPECT_FALSE(TPersistUtils::_IsCompressed(dir.File("missing")));
  test_support::WriteFile(dir.File("c"), Signature() + ZlibCompress("{}"));
  EXPECT_TRUE(TPersistUtils::_IsCompressed(dir.File("c")));
}

TEST(TPersistUtilsContainer, ReadsDamagedOrShortContainersLeniently) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const std::string good = ZlibCompress("{\"a\":1}");
  const Case cases[] = {
      {"the signature alone is read as plain text, and DC is no UTF-8", Signature(), ""},
      {"truncated zlib data falls back to plain bytes, which are no UTF-8",
       Signature() + good.substr(0, good.size() - 3), ""},
      {"garbage after the signature falls back to plain bytes", Signature() + "garbage", ""},
      {"bytes after the zlib stream, which no writer leaves, give nothing", Signature() + good + "xyz", ""},
      {"a plain file beginning with the signature is read plain", Signature() + "{}", ""},
      {"compressed bytes that are no UTF-8 fall back", Signature() + ZlibCompress("\xFF\xFE"), ""},
      {"plain bytes that are no UTF-8 give nothing", "{\"a\":\"\xFF\"}", ""},
      {"an empty stream gives nothing", "", ""},
      {"a byte-order mark stays in the text", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF{}"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    EXPECT_EQ(TPersistUtils::_LoadJsonString(&in), c.text) << c.what;
  }
  EXPECT_EQ(TPersistUtils::_LoadJsonString(static_cast<std::istream*>(nullptr)), "");
  test_support::TempDir dir;
  EXPECT_EQ(TPersistUtils::_LoadJsonString(dir.File("missing")), "");
  EXPECT_EQ(TPersistUtils::_LoadJsonString(dir.Path()), "");  // a folder is no file
}

TEST(TPersistUtilsParse, ReadsRawControlCharactersAnywhereInStringsAndNamesAndTheValuesAfterThem) {
  // Older files hold these unescaped; the reader hands them over as the characters they are, and what
  // follows (escapes, numbers, further members) reads as it would without them.
  struct TCase {
    std::string Text;
    std::string Name;
    std::string Value;
  } cases[] = {
      {std::string("{\"s\":\"\x01x\"}"), "s", "\x01x"},
      {std::string("{\"s\":\"x\n\"}"), "s", "x\n"},
      {std::string("{\"s\":\"\\\\\x02\\\"\t\"}"), "s", "\\\x02\"\t"},
      {std::string("{\"a\x1f\":\"\0\x1f\"}", 11), "a\x1f", std::string("\0\x1f", 2)},
      {std::string("{\"s\":\"\r\n\",\"n\":12.50,\"t\":\"\\u00e9\x03\"}"), "s", "\r\n"},
  };
  for (const auto& c : cases) {
    const auto parsed = TPersistUtils::_TryParseJsonObject(c.Text);
    ASSERT_NE(parsed, nullptr) << c.Text;
    ASSERT_NE(parsed->GetValue(c.Name), nullptr) << c.Text;
    EXPECT_EQ(static_cast<const TJSONString*>(parsed->GetValue(c.Name))->Value(), c.Value) << c.Text;
  }
  const auto last = TPersistUtils::_TryParseJsonObject(cases[4].Text);
  EXPECT_EQ(static_cast<const TJSONNumber*>(last->GetValue("n"))->Text(), "12.50");
  EXPECT_EQ(static_cast<const TJSONString*>(last->GetValue("t"))->Value(), "\xC3\xA9\x03");
  // A zero byte outside a string still ends nothing silently: the text is refused.
  EXPECT_EQ(TPersistUtils::_TryParseJsonObject(std::string("{\"s\":\"\x01\"}\0{", 11)), nullptr);
}

TEST(TPersistUtilsLoad, HoldsNoMoreThanTheTextAndItsObjectModelForAStringOfControlCharacters) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer keeps freed memory, so the peak says nothing about the load";
#endif
  // A string of 64 MiB of raw control characters in a container of some 64 KiB: the load holds the
  // inflated text and the object model's string, 2 x 64 MiB, and never a copy of the text with every
  // control character written out as a six-byte escape (6 x 64 MiB). Measured in a process of its own,
  // whose peak resident memory starts afresh.
  constexpr std::size_t cLength = std::size_t{64} << 20;
  constexpr long cLengthKiB = static_cast<long>(cLength / 1024);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string container;
        {
          const std::string text = "{\"s\":\"" + std::string(cLength, '\x01') + "\"}";
          container = MakeJsonContainer(text, {});
        }
        std::istringstream in(container);
        const long before = ResidentKiB();
        std::unique_ptr<TJSONObject> object;
        const bool loaded = TPersistUtils::Json_LoadFromStream(&in, object);
        const long grown = PeakResidentKiB() - before;
        const TJSONValue* value = loaded ? object->GetValue("s") : nullptr;
        const bool intact = value && value->IsString() &&
                            static_cast<const TJSONString*>(value)->Value() == std::string(cLength, '\x01');
        std::fprintf(stderr, "loaded %d, intact %d, peak grew by %ld KiB for a text of %ld KiB\n", loaded,
                     intact, grown, cLengthKiB);
        std::_Exit(loaded && intact && grown < 3 * cLengthKiB ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TPersistUtilsContainer, RefusesACompressionBombWithAClearError) {
  std::istringstream in(CompressionBomb());
  try {
    TPersistUtils::_LoadJsonString(&in);
    ADD_FAILURE() << "no error";
  } catch (const EJsonContainerTooLarge& error) {
    EXPECT_STREQ(error.what(), "xPersistence: The compressed data inflates to more than 268435456 bytes");
  }
}

TEST(TPersistUtilsLoad, ReturnsFalseWithTheReasonForAFileBeyondTheCapOrABomb) {
  test_support::TempDir dir;
  const auto huge = dir.File("huge.qorvat");
  test_support::WriteFile(huge, "{}");
  std::filesystem::resize_file(huge, kMaxInflatedJsonBytes + 1);  // sparse: nothing is stored or read
  const auto bomb = dir.File("bomb.qorvat");
  test_support::WriteFile(bomb, CompressionBomb());
  const std::string tooLarge = "xPersistence: The file is larger than 268435456 bytes";
  const std::string inflatesTooLarge =
      "xPersistence: The compressed data inflates to more than 268435456 bytes";
  struct TCase {
    std::filesystem::path File;
    std::string Reason;
  } cases[] = {{huge, tooLarge}, {bomb, inflatesTooLarge}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.filename().string());
    // The project file's loader (a proxy of a file) and the stream beneath every other load.
    TJsonPersist persist;
    TJsonObjectProxy* proxy = nullptr;
    EXPECT_FALSE(TPersistUtils::Json_LoadFromFile(c.File, &persist, proxy));
    EXPECT_EQ(TPersistUtils::LastLoadError(), c.Reason);
    EXPECT_EQ(proxy, nullptr);
    std::ifstream stream(c.File, std::ios::binary);
    std::unique_ptr<TJSONObject> object;
    EXPECT_FALSE(TPersistUtils::Json_LoadFromStream(&stream, object));
    EXPECT_EQ(TPersistUtils::LastLoadError(), c.Reason);
    EXPECT_EQ(object, nullptr);
  }
  // A load that succeeds leaves no reason; a missing file names itself.
  std::istringstream good("{}");
  std::unique_ptr<TJSONObject> object;
  EXPECT_TRUE(TPersistUtils::Json_LoadFromStream(&good, object));
  EXPECT_EQ(TPersistUtils::LastLoadError(), "");
  EXPECT_FALSE(TPersistUtils::Json_LoadFromFile(dir.File("missing.qorvat"), object));
  EXPECT_EQ(TPersistUtils::LastLoadError(),
            "xPersistence: The file \"" + dir.File("missing.qorvat").string() + "\" does not exist");
  // What stands in the file's place is said as such, not as a missing file.
  std::filesystem::create_directory(dir.File("folder.qorvat"));
  std::filesystem::create_symlink(dir.File("loop.qorvat"), dir.File("loop.qorvat"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.qorvat").c_str(), 0600), 0);
  const std::pair<const char*, const char*> kinds[] = {{"folder.qorvat", "is a folder, not a file"},
                                                       {"loop.qorvat", "is a loop of symbolic links"},
                                                       {"fifo.qorvat", "is a FIFO (named pipe), not a file"},
                                                       {"", "has no name"}};
  for (const auto& [name, says] : kinds) {
    const std::filesystem::path file = *name ? dir.File(name) : std::filesystem::path();
    EXPECT_FALSE(TPersistUtils::Json_LoadFromFile(file, object));
    EXPECT_EQ(TPersistUtils::LastLoadError(), "xPersistence: The file \"" + file.string() + "\" " + says);
  }
}

TEST(TPersistUtilsBase64, BreaksLinesAfterSeventySixCharactersAndRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i * 7));
  std::istringstream in(bytes);
  in.seekg(50);  // the whole stream counts, whatever its position
  const std::string text = TPersistUtils::Stream_SaveToBase64String(&in);
  // 100 bytes give ceil(100 / 3) * 4 = 136 characters: 76, CR LF, 60.
  ASSERT_EQ(text.size(), 76u + 2u + 60u);
  EXPECT_EQ(text.substr(76, 2), "\r\n");
  // The last byte alone: 99 * 7 = 693, mod 256 = 181 = 0b10110101 -> 101101 (45, t), 01 0000 (16, Q), "==".
  EXPECT_EQ(text.substr(134), "tQ==");
  std::ostringstream out;
  EXPECT_TRUE(TPersistUtils::Stream_LoadFromBase64String(text, &out));
  EXPECT_EQ(out.str(), bytes);
  EXPECT_EQ(TPersistUtils::Stream_SaveToBase64String(nullptr), "");
}

TEST(TPersistUtilsBase64, DecodesTheStandardAlphabetAndSkipsEverythingElse) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"TWFu", "Man"},       {"TWE=", "Ma"}, {"TQ==", "M"},
      {"T W\r\nF u", "Man"}, {"", ""},       {"SGVsbG8sIFdvcmxkIQ==", "Hello, World!"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_TRUE(TPersistUtils::Stream_LoadFromBase64String(c.text, &out));
    EXPECT_EQ(out.str(), c.bytes) << c.text;
  }
  EXPECT_FALSE(TPersistUtils::Stream_LoadFromBase64String("TWFu", nullptr));
  std::istringstream man("Man");
  EXPECT_EQ(TPersistUtils::Stream_SaveToBase64String(&man), "TWFu");
}

TEST(TPersistUtilsFile, SavesThroughATemporaryFileAndCreatesMissingFolders) {
  test_support::TempDir dir;
  const auto object = MakeABObject();
  const auto file = dir.Path() / "a" / "b" / "project.qorvat";
  TPersistUtils::Json_SaveToFile(object.get(), file,
                                 {TPersistSaveCompressed::pscUncompressed, TPersistSaveOutput::psoCompact});
  EXPECT_EQ(test_support::ReadFile(file), "{\"a\":1,\"b\":[1,2]}");
  TPersistUtils::Json_SaveToFile(object.get(), file, {});
  EXPECT_TRUE(TPersistUtils::_IsCompressed(file));
  EXPECT_EQ(TPersistUtils::_LoadJsonString(file), "{\"a\":1,\"b\":[1,2]}");
  // Only the file itself is left in its folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(TPersistUtilsFile, KeepsThePermissionsOfTheFileItReplaces) {
  test_support::TempDir dir;
  const auto file = dir.File("config.dat");
  test_support::WriteFile(file, "old");
  std::filesystem::permissions(file,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  TPersistUtils::Json_SaveToFile(MakeABObject().get(), file, {});
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(TPersistUtils::_IsCompressed(file));
}

TEST(TPersistUtilsFile, AFailedSaveLeavesThePreviousFileIntact) {
  test_support::TempDir dir;
  const auto file = dir.File("project.qorvat");
  test_support::WriteFile(file, "previous");
  auto big = std::make_unique<TJSONObject>();
  big->AddPair("s", std::make_unique<TJSONString>(std::string(100000, 'x')));
  // A file size limit makes the write fail part-way, as a full disk would.
  struct sigaction ignore {};
  struct sigaction previousAction {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previousAction);
  rlimit previousLimit{};
  getrlimit(RLIMIT_FSIZE, &previousLimit);
  rlimit limit = previousLimit;
  limit.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_THROW(
      TPersistUtils::Json_SaveToFile(
          big.get(), file, {TPersistSaveCompressed::pscUncompressed, TPersistSaveOutput::psoCompact}),
      EFileCreateError);
  setrlimit(RLIMIT_FSIZE, &previousLimit);
  sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_EQ(test_support::ReadFile(file), "previous");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST(TPersistUtilsFile, ReportsFoldersThatCannotBeMadeAndTargetsThatCannotBeReplaced) {
  test_support::TempDir dir;
  test_support::WriteFile(dir.File("plain"), "x");
  const auto object = MakeABObject();
  // A folder path running through a regular file cannot be created.
  EXPECT_THROW(TPersistUtils::Json_SaveToFile(object.get(), dir.Path() / "plain" / "p.qorvat", {}),
               EFileCreateError);
  // A folder in the place of the target cannot be replaced by the renamed file.
  std::filesystem::create_directories(dir.Path() / "target" / "inner");
  EXPECT_THROW(TPersistUtils::Json_SaveToFile(object.get(), dir.Path() / "target", {}), EFileCreateError);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "target" / "inner"));
  // Save options that are no options would replace the file by an empty one: refused.
  EXPECT_THROW(
      TPersistUtils::Json_SaveToFile(object.get(), dir.File("plain"), TPersistSaveOptions::FromWord(0x0200)),
      EJsonPersistError);
  EXPECT_THROW(
      TPersistUtils::Json_SaveToFile(object.get(), dir.File("plain"), TPersistSaveOptions::FromWord(0x0002)),
      EJsonPersistError);
  EXPECT_EQ(test_support::ReadFile(dir.File("plain")), "x");
}

TEST(TJsonPrinters, WriteStrayBytesAsTheReplacementCharacterSoTheFileStaysReadable) {
  // "a", a lone continuation byte, "b", a truncated two-byte sequence: each bad byte becomes U+FFFD
  // (EF BF BD); the name is repaired the same way. Without this the reader would refuse the whole file.
  TJSONObject object;
  object.AddPair("n\xFF", std::make_unique<TJSONString>("a\x80"
                                                        "b\xC3"));
  const std::string expected =
      "{\"n\xEF\xBF\xBD\":\"a\xEF\xBF\xBD"
      "b\xEF\xBF\xBD\"}";
  EXPECT_EQ(JsonObjectToText(&object, false), expected);
  std::stringstream stream;
  TPersistUtils::Json_SaveToStream(&object, &stream, {});
  stream.seekg(0);
  EXPECT_EQ(TPersistUtils::_LoadJsonString(&stream), expected);
  // Well-formed text, four-byte sequences included, passes unchanged.
  EXPECT_EQ(ToValidUtf8("\xF0\x9F\x98\x80 \xC3\xA9"), "\xF0\x9F\x98\x80 \xC3\xA9");
  EXPECT_EQ(ToValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // an encoded surrogate
}

TEST(TPersistUtilsContainer, RefusesAFileBeyondTheCapWithoutReadingIt) {
  test_support::TempDir dir;
  const auto file = dir.File("huge.qorvat");
  test_support::WriteFile(file, "{}");
  // A sparse file: its length counts, nothing is allocated on disk or read.
  std::filesystem::resize_file(file, kMaxInflatedJsonBytes + 1);
  EXPECT_THROW(TPersistUtils::_LoadJsonString(file), EJsonContainerTooLarge);
  // The loading functions answer false with the reason instead (see ReturnsFalseWithTheReason…).
  std::unique_ptr<TJSONObject> object;
  EXPECT_FALSE(TPersistUtils::Json_LoadFromFile(file, object));
}

TEST(TPersistUtilsParse, RefusesDocumentsWithMoreValuesThanTheLimit) {
  // {"a":[0,0,0]} holds five values: the object, the array and three numbers.
  EXPECT_NE(ParseJsonValue("{\"a\":[0,0,0]}", 5), nullptr);
  EXPECT_EQ(ParseJsonValue("{\"a\":[0,0,0]}", 4), nullptr);
  EXPECT_EQ(ParseJsonValue("{\"a\":[0,0,0,0]}", 5), nullptr);
  // The limit the readers use leaves room for a large project: a million values.
  EXPECT_GE(kMaxJsonValues, 1000000u);
}

TEST(TPersistUtilsFile, ReplacesAFileReachedThroughALinkWhereItLies) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "real");
  const auto real = dir.Path() / "real" / "project.qorvat";
  test_support::WriteFile(real, "old");
  const auto link = dir.File("link.qorvat");
  std::filesystem::create_symlink(real, link);
  TPersistUtils::Json_SaveToFile(MakeABObject().get(), link,
                                 {TPersistSaveCompressed::pscUncompressed, TPersistSaveOutput::psoCompact});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test_support::ReadFile(real), "{\"a\":1,\"b\":[1,2]}");
}

TEST(TPersistUtilsFile, RefusesToReplaceAReadOnlyFile) {
  test_support::TempDir dir;
  const auto file = dir.File("project.qorvat");
  test_support::WriteFile(file, "previous");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  try {
    TPersistUtils::Json_SaveToFile(MakeABObject().get(), file, {});
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const EFileCreateError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + file.string() + "\". Permission denied");
  }
  EXPECT_EQ(test_support::ReadFile(file), "previous");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}
