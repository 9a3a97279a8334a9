/*
 * Packs and unpacks files through TZlibHandler and checks the 352-byte header that stands in front
 * of the zlib stream. Some packed files come from the handler itself; others are built by hand,
 * where HeaderFor describes the content, Deflate makes the stream and HandPacked fits the packed
 * size and checksum to it. A test can so spoil one thing and see which stage refuses it: the input
 * check, the inflating or the check of the output. The fixture keeps one handler and one temporary
 * folder for a test, so handler settings and files carry over from call to call. A refused file
 * must leave the target as it was.
 */
#include "update/zlib_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <ctime>
#include <string>

#include "test_support/temp_dir.h"
#include "update/packed_file_info.h"

namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using update::TZlibCompressionLevel;
using update::TZlibHandler;
using update::TZlibResult;
using update::TZPackedFileInfo;

// Text that compresses but not to nothing, longer than several buffers.
std::string SampleContent(std::size_t aSize) {
  std::string text;
  // The numbers run 0, 919, 838, 757 and so on. As 7919 and 1000 share no factor, they repeat only
  // after 1000 lines, and the same size gives the same text every time.
  for (std::size_t i = 0; text.size() < aSize; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  text.resize(aSize);
  return text;
}

std::string Deflate(const std::string& aBytes, int aLevel = Z_DEFAULT_COMPRESSION) {
  // compressBound gives the worst case, so compress2 has room enough. It takes size as the
  // capacity and returns the real length there, to which the string is cut afterwards.
  uLongf size = compressBound(static_cast<uLong>(aBytes.size()));
  std::string packed(size, '\0');
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(aBytes.data()),
                static_cast<uLong>(aBytes.size()), aLevel),
      Z_OK);
  packed.resize(size);
  return packed;
}

// A packed file put together by hand: a header with consistent packed size and packed checksum in
// front of aBody, so only what a test changes on purpose is wrong.
std::string HandPacked(TZPackedFileInfo aInfo, const std::string& aBody) {
  // These two fields are set last, so a change a test made to them is lost; damage to the packed
  // size or checksum has to be done on the finished bytes. The header is a copy, and the caller's
  // stays as it was.
  aInfo.PackedSize = static_cast<std::int32_t>(aBody.size());
  aInfo.PackedCRC = update::StreamCRC(aBody);
  return aInfo.Encode() + aBody;
}

TZPackedFileInfo HeaderFor(const std::string& aContent) {
  TZPackedFileInfo info;
  // Reset comes first because it fills the fields not set here, among them the identifier and the
  // version that unpacking checks. Size and CRC describe the unpacked content, not the body.
  info.Reset();
  info.FileName = "sample.txt";
  info.Size = static_cast<std::int32_t>(aContent.size());
  info.CRC = update::StreamCRC(aContent);
  info.Attr = update::FileAttributeArchive;
  return info;
}

class TZlibHandlerTest : public ::testing::Test {
 protected:
  // Leaves the result in source.pak, where tests read it or hand it to Unpack. The level is set on
  // each call; other settings, such as the buffer size, stay as the test left them.
  TZlibResult Pack(const std::string& aContent,
                   TZlibCompressionLevel aLevel = TZlibCompressionLevel::zlDefault) {
    WriteFile(FDir.File("source.bin"), aContent);
    FHandler.SetCompressionLevel(aLevel);
    FHandler.SetInput(FDir.File("source.bin"));
    FHandler.SetOutput(FDir.File("source.pak"));
    return FHandler.Compress();
  }
  TZlibResult Unpack(const std::filesystem::path& aPacked, const std::filesystem::path& aOutput) {
    FHandler.SetInput(aPacked);
    FHandler.SetOutput(aOutput);
    // The path reported back is dropped here; a test that needs it calls UnCompress itself.
    std::filesystem::path written;
    return FHandler.UnCompress(written);
  }
  // Overwrites given.pak but does not touch the target, so a test can put an old file there first
  // and see whether it survives.
  TZlibResult UnpackBytes(const std::string& aPacked) {
    WriteFile(FDir.File("given.pak"), aPacked);
    return Unpack(FDir.File("given.pak"), Target());
  }
  std::filesystem::path Target() const { return FDir.File("target.bin"); }

  test_support::TempDir FDir;
  // Declared after FDir and therefore destroyed before it.
  TZlibHandler FHandler;
};

TEST_F(TZlibHandlerTest, RoundTripsAtEveryLevel) {
  const std::string content = SampleContent(200000);
  const std::pair<TZlibCompressionLevel, int> levels[] = {{TZlibCompressionLevel::zlNone, 0},
                                                          {TZlibCompressionLevel::zlFastest, 1},
                                                          {TZlibCompressionLevel::zlDefault, 6},
                                                          {TZlibCompressionLevel::zlMax, 9}};
  // 200000 bytes take 50 input buffers of this size.
  FHandler.SetBufferSize(4000);  // many buffers in both directions
  for (const auto& [level, zlibLevel] : levels) {
    SCOPED_TRACE(zlibLevel);
    ASSERT_EQ(Pack(content, level), TZlibResult::zrOK);
    const std::string packed = ReadFile(FDir.File("source.pak"));
    // zlib is deterministic: the body is what zlib itself makes at that level. Stored blocks (level 0)
    // are cut where the buffers end, so there only the size shows that nothing was compressed.
    const std::string body = packed.substr(TZPackedFileInfo::HeaderSize);
    // Stored blocks carry the bytes unchanged plus some framing, so the body is longer than the
    // content.
    if (zlibLevel == 0)
      EXPECT_GT(body.size(), content.size());
    else
      EXPECT_TRUE(body == Deflate(content, zlibLevel));
    const auto info = TZPackedFileInfo::Decode(packed);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ID, "QMVZLIBFILE");
    EXPECT_EQ(info->Version, 1);
    EXPECT_EQ(info->FileName, "source.bin");
    EXPECT_EQ(info->Size, 200000);
    EXPECT_EQ(info->PackedSize, static_cast<std::int32_t>(packed.size() - 352));
    EXPECT_EQ(info->ExAttr, 0);
    ASSERT_EQ(Unpack(FDir.File("source.pak"), Target()), TZlibResult::zrOK);
    EXPECT_TRUE(ReadFile(Target()) == content);
  }
}

TEST_F(TZlibHandlerTest, PacksAnEmptyFileToSizeZeroAndTheStartValue) {
  ASSERT_EQ(Pack(""), TZlibResult::zrOK);
  EXPECT_EQ(FHandler.FileInfo().Size, 0);
  // With no bytes to add, the checksum stays at its start value, the same one Reset puts into a
  // header.
  EXPECT_EQ(FHandler.FileInfo().CRC, 0x7FFFFFFFu);
  ASSERT_EQ(Unpack(FDir.File("source.pak"), Target()), TZlibResult::zrOK);
  EXPECT_EQ(ReadFile(Target()), "");
}

TEST_F(TZlibHandlerTest, UnpackedFileTakesTheHeadersTime) {
  // 2021-06-15 13:45:20 local time, hand-packed: date (41 << 9 | 6 << 5 | 15), time (13 << 11 | 45 << 5 |
  // 10).
  TZPackedFileInfo info = HeaderFor("x");
  // Years count from 1980 (2021 gives 41) and seconds in steps of two (20 gives 10). The date half
  // is 0x52CF and the time half 0x6DAA, together 0x52CF6DAA, which still fits a signed 32-bit
  // value.
  info.Date =
      static_cast<std::int32_t>((((41u << 9) | (6u << 5) | 15u) << 16) | ((13u << 11) | (45u << 5) | 10u));
  ASSERT_EQ(UnpackBytes(HandPacked(info, Deflate("x"))), TZlibResult::zrOK);
  std::tm local{};
  // Here years count from 1900 and months from 0, and -1 lets mktime find out whether summer time
  // applies.
  local.tm_year = 121, local.tm_mon = 5, local.tm_mday = 15, local.tm_hour = 13, local.tm_min = 45,
  local.tm_sec = 20, local.tm_isdst = -1;
  struct stat written {};
  ASSERT_EQ(::stat(Target().c_str(), &written), 0);
  EXPECT_EQ(written.st_mtime, std::mktime(&local));
  // The way back is exact only because 20 is even; an odd second has no place in the packed form.
  EXPECT_EQ(update::DateTimeToFileDate(std::mktime(&local)), info.Date);
}

// FChange is a plain function pointer, which a lambda without captures converts to. It alters a
// valid header before HandPacked completes it.
struct THeaderCase {
  const char* FWhat;
  void (*FChange)(TZPackedFileInfo&);
  TZlibResult FExpected;
};

// Each entry alters one field, so the result can be laid to it. A size off by one shows only once
// the content is inflated, while a negative one is refused with the input.
const THeaderCase headerCases[] = {
    {"identifier in small letters", [](TZPackedFileInfo& i) { i.ID = "qmvzlibfile"; }, TZlibResult::zrOK},
    {"other identifier", [](TZPackedFileInfo& i) { i.ID = "QMVZLIBFILX"; }, TZlibResult::zrIdentFailed},
    {"version 2", [](TZPackedFileInfo& i) { i.Version = 2; }, TZlibResult::zrVersionFailed},
    {"unpacked checksum wrong", [](TZPackedFileInfo& i) { i.CRC ^= 1; }, TZlibResult::zrCheckOutputFailed},
    {"size one short", [](TZPackedFileInfo& i) { i.Size -= 1; }, TZlibResult::zrCheckOutputFailed},
    {"size one more", [](TZPackedFileInfo& i) { i.Size += 1; }, TZlibResult::zrCheckOutputFailed},
    {"negative size", [](TZPackedFileInfo& i) { i.Size = -1; }, TZlibResult::zrCheckInputFailed},
};

TEST_F(TZlibHandlerTest, ChecksTheHeaderAndLeavesTheTargetAloneOnFailure) {
  const std::string content = SampleContent(5000);
  for (const THeaderCase& c : headerCases) {
    SCOPED_TRACE(c.FWhat);
    // Written anew for each case, because the accepted case replaces it with the content.
    WriteFile(Target(), "old");
    TZPackedFileInfo info = HeaderFor(content);
    c.FChange(info);
    EXPECT_EQ(UnpackBytes(HandPacked(info, Deflate(content))), c.FExpected);
    EXPECT_EQ(ReadFile(Target()), c.FExpected == TZlibResult::zrOK ? content : "old");
  }
  // Nothing but the packed file and the target is left in the folder (no temporaries).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir.Path()), {}), 2);
}

TEST_F(TZlibHandlerTest, RefusesADamagedBodyBeforeWritingAnything) {
  const std::string content = SampleContent(5000);
  const std::string good = HandPacked(HeaderFor(content), Deflate(content));
  std::string flipped = good;
  // The header takes bytes 0 to 351, so byte 400 is byte 48 of the body. The flip comes after
  // HandPacked, so the stored checksum belongs to the old bytes.
  flipped[400] ^= 0x10;  // packed checksum no longer fits
  // The extra bytes are covered by the packed size and checksum, so only the stream ending before
  // the body does gives them away.
  std::string trailing = HandPacked(HeaderFor(content), Deflate(content) + "junk");
  std::string broken = Deflate(content);
  broken[20] ^= 0x55;  // checksum fits, the stream itself is damaged
  const auto stream = TZlibResult::zrUnCompressionFailed;
  // A damaged stream may show as a stream error or as an output of the wrong size or checksum.
  const auto streamOrOutput = ::testing::AnyOf(stream, TZlibResult::zrCheckOutputFailed);
  // One byte short of the packed size in the header; the next case, at 300 bytes, does not even
  // hold a whole header.
  EXPECT_EQ(UnpackBytes(good.substr(0, good.size() - 1)), TZlibResult::zrCheckInputFailed);
  EXPECT_EQ(UnpackBytes(good.substr(0, 300)), TZlibResult::zrCheckInputFailed);
  EXPECT_EQ(UnpackBytes(flipped), TZlibResult::zrCheckInputFailed);
  EXPECT_EQ(UnpackBytes(trailing), stream);
  EXPECT_THAT(UnpackBytes(HandPacked(HeaderFor(content), broken)), streamOrOutput);
  // Size and checksum fit the shortened body, so the fault appears only when the stream stops
  // before its end.
  EXPECT_EQ(UnpackBytes(HandPacked(HeaderFor(content), Deflate(content).substr(0, 100))), stream);
  // One look at the end covers all the calls above, since the target did not exist before them.
  EXPECT_FALSE(std::filesystem::exists(Target()));
}

TEST_F(TZlibHandlerTest, ABombStopsAtTheHeadersSize) {
  // 64 MiB of zeros deflate to about 64 KiB; the header claims 1000 bytes.
  const std::string zeros(64u << 20, '\0');
  // Size and checksum are right for the first 1000 zeros, so the output is wrong only in going on
  // beyond them.
  TZPackedFileInfo info = HeaderFor(zeros.substr(0, 1000));
  std::size_t largest = 0;
  // The progress callback serves as a probe: it measures the files while unpacking runs, because a
  // temporary file would be gone afterwards. The packed file of about 64 KiB is measured too,
  // hence a limit of 1 MiB and not of 1000 bytes.
  FHandler.OnUnCompressProgress = [&](int) {
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path()))
      largest = std::max<std::size_t>(largest, entry.is_regular_file() ? entry.file_size() : 0);
  };
  EXPECT_EQ(UnpackBytes(HandPacked(info, Deflate(zeros))), TZlibResult::zrCheckOutputFailed);
  EXPECT_FALSE(std::filesystem::exists(Target()));
  EXPECT_LT(largest, std::size_t{1} << 20);  // nothing near the bomb's size was ever written

  // A header claiming more than the cap is refused before inflating.
  FHandler.SetMaxUnpackedSize(999);
  // Header and body agree on 1000 bytes here, so the cap of 999 is the only ground for refusing.
  EXPECT_EQ(UnpackBytes(HandPacked(info, Deflate(zeros.substr(0, 1000)))), TZlibResult::zrCheckInputFailed);
}

TEST_F(TZlibHandlerTest, PlacesTheFileWhereTheCallerSaysNeverByTheHeadersName) {
  TZPackedFileInfo info = HeaderFor("content");
  info.FileName = "../../escaped.txt";
  WriteFile(FDir.File("given.pak"), HandPacked(info, Deflate("content")));
  std::filesystem::create_directories(FDir.Path() / "a" / "b");
  FHandler.SetInput(FDir.File("given.pak"));
  std::filesystem::path written;
  // Neither an empty output nor a folder with a closing slash names a file. Both must fail, since
  // the only name left to use would be the one in the header.
  for (const std::string& folder : {std::string(), (FDir.Path() / "a" / "b").string() + "/"}) {
    FHandler.SetOutput(folder);
    EXPECT_EQ(FHandler.UnCompress(written), TZlibResult::zrOutputFailed) << folder;
  }
  // Seen from a/b, the header's name leads up two levels to this path.
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "escaped.txt"));
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "a" / "escaped.txt"));
  FHandler.SetOutput(FDir.Path() / "a" / "b" / "named.txt");
  ASSERT_EQ(FHandler.UnCompress(written), TZlibResult::zrOK);
  // The path handed back is the caller's, with nothing of the header's name in it.
  EXPECT_EQ(written, FDir.Path() / "a" / "b" / "named.txt");
  EXPECT_EQ(ReadFile(written), "content");
}

TEST_F(TZlibHandlerTest, MakesOneMissingFolderLevelOnly) {
  ASSERT_EQ(Pack("abc"), TZlibResult::zrOK);
  // Two levels are missing here, new and deeper. This call has to come first, while new does not
  // exist; the next one lacks only new.
  EXPECT_EQ(Unpack(FDir.File("source.pak"), FDir.Path() / "new" / "deeper" / "x"),
            TZlibResult::zrOutputFailed);
  EXPECT_EQ(Unpack(FDir.File("source.pak"), FDir.Path() / "new" / "x"), TZlibResult::zrOK);
}

TEST_F(TZlibHandlerTest, ReplacesAReadOnlyTargetAndGivesItTheHeadersAttributes) {
  for (const std::int32_t attr :
       {update::FileAttributeArchive | update::FileAttributeReadOnly, update::FileAttributeArchive}) {
    SCOPED_TRACE(attr);
    // Writing here in the second pass depends on the chmod that closes the loop, because the first
    // pass leaves a file without write permission.
    WriteFile(Target(), "old");
    ASSERT_EQ(::chmod(Target().c_str(), 0444), 0);
    TZPackedFileInfo info = HeaderFor("new");
    info.Attr = attr;
    ASSERT_EQ(UnpackBytes(HandPacked(info, Deflate("new"))), TZlibResult::zrOK);
    EXPECT_EQ(ReadFile(Target()), "new");
    struct stat written {};
    ASSERT_EQ(::stat(Target().c_str(), &written), 0);
    // The owner's write bit must be the opposite of the read-only attribute. In the second pass
    // the old file was 0444 and the new one must be writable, so the mode comes from the header
    // and not from the file replaced.
    EXPECT_EQ((written.st_mode & S_IWUSR) != 0, (attr & update::FileAttributeReadOnly) == 0);
    ::chmod(Target().c_str(), 0644);
  }
}

TEST_F(TZlibHandlerTest, ADamagedBodyLeavesAReadOnlyTargetReadOnly) {
  WriteFile(Target(), "old");
  ASSERT_EQ(::chmod(Target().c_str(), 0444), 0);
  TZPackedFileInfo info = HeaderFor("new");
  // A wrong checksum of the content shows only after inflating, the latest point of refusal. Even
  // then the old file must have kept its mode, so write permission may not be given to it ahead of
  // the check.
  info.CRC ^= 1;
  EXPECT_EQ(UnpackBytes(HandPacked(info, Deflate("new"))), TZlibResult::zrCheckOutputFailed);
  struct stat kept {};
  ASSERT_EQ(::stat(Target().c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 0777, 0444u);
  EXPECT_EQ(ReadFile(Target()), "old");
}

TEST_F(TZlibHandlerTest, ReportsAMissingInputAndAnUncreatableOutput) {
  FHandler.SetInput(FDir.File("missing"));
  FHandler.SetOutput(FDir.File("out.pak"));
  EXPECT_EQ(FHandler.Compress(), TZlibResult::zrInputFailed);
  std::filesystem::path written;
  EXPECT_EQ(FHandler.UnCompress(written), TZlibResult::zrInputFailed);
  WriteFile(FDir.File("in"), "abc");
  FHandler.SetInput(FDir.File("in"));
  // A path below a regular file cannot be created, whatever rights the test runs with.
  FHandler.SetOutput(FDir.File("in") / "below-a-file.pak");
  EXPECT_EQ(FHandler.Compress(), TZlibResult::zrOutputFailed);
  // The mode is back at zmNone although the last call failed.
  EXPECT_EQ(FHandler.Mode(), update::TZlibMode::zmNone);
}

TEST(TZPackedFileInfo, LaysOutTheHeaderByteForByte) {
  TZPackedFileInfo info;
  info.Reset();
  info.FileName = "Grüße.dll";  // ü and ß are one byte each in the header
  info.Size = 0x01020304;
  info.PackedCRC = 0xA0B0C0D0;
  info.BuildNumber = 7;
  const std::string bytes = info.Encode();
  ASSERT_EQ(bytes.size(), 352u);
  // A length byte of 11, the 11 letters and a zero make 13 bytes, which puts the version at offset
  // 13. The explicit length is needed because a plain literal would end at the zero.
  EXPECT_EQ(bytes.substr(0, 13), std::string("\x0bQMVZLIBFILE\0", 13));
  EXPECT_EQ(bytes.substr(13, 4), std::string("\x01\0\0\0", 4));
  // The length byte counts 9 characters, one byte each. The literal is split because the e after
  // \xDF would be read as another hex digit.
  EXPECT_EQ(bytes.substr(17, 10), std::string("\x09Gr\xFC\xDF"
                                              "e.dll"));
  // Numbers are stored with the lowest byte first. The name field before this one takes 256 bytes,
  // from 17 to 272.
  EXPECT_EQ(bytes.substr(273, 4), "\x04\x03\x02\x01");
  EXPECT_EQ(bytes.substr(289, 4), "\xFF\xFF\xFF\x7F");  // CRC start value after a reset
  EXPECT_EQ(bytes.substr(297, 4), "\xD0\xC0\xB0\xA0");
  EXPECT_EQ(bytes.substr(313, 4), std::string("\x07\0\0\0", 4));
  // The last 35 bytes, 317 to 351, are zero.
  EXPECT_EQ(bytes.substr(317), std::string(35, '\0'));
  const auto back = TZPackedFileInfo::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FileName, "Grüße.dll");
  EXPECT_EQ(back->PackedCRC, 0xA0B0C0D0u);
  // Encoding the decoded header again shows that no field is lost on the way, including those not
  // compared one by one.
  EXPECT_EQ(back->Encode(), bytes);
}

TEST(TZlibResult, HasTheLogTexts) {
  // Log texts are compared literally, as they do not follow the enumerator names: zrIdentFailed
  // reads as a header error.
  EXPECT_EQ(update::ZlibResultText(TZlibResult::zrCheckInputFailed), "Input Check Error");
  EXPECT_EQ(update::ZlibResultText(TZlibResult::zrIdentFailed), "File Header Error");
  EXPECT_EQ(update::ZlibResultText(TZlibResult::zrUnCompressionFailed), "UnCompression Error");
}

}  // namespace
