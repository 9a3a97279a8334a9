#include "update/release_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "update/update_config.h"

namespace {

using namespace update;
namespace fs = std::filesystem;

TEST(ReleaseManifest, WritesAndReadsItsFixedForm) {
  // 2000-03-01: 946684800 s at 2000-01-01 plus (31 + 29) days of 86400 s = 951868800.
  EXPECT_EQ(ParseUtcTime("2000-03-01T00:00:00Z"), 951868800);
  EXPECT_EQ(FormatUtcTime(951868800 + 3600 + 62), "2000-03-01T01:01:02Z");
  for (const char* bad : {"2023-02-29T00:00:00Z", "2000-03-01T24:00:00Z", "2000-03-01 00:00:00Z",
                          "2000-03-01T00:00:00", "2000-3-01T00:00:00Z", "+000-03-01T00:00:00Z"})
    EXPECT_FALSE(ParseUtcTime(bad)) << bad;

  const std::string digest(64, 'a');
  const TReleaseManifest manifest{"Merovan", 12, 951868800, digest};
  const std::string text = FormatReleaseManifest(manifest);
  EXPECT_EQ(text,
            "DovettaReleaseManifest=1\nProgram=Merovan\nRelease=12\nExpires=2000-03-01T00:00:00Z\nScript=" +
                digest + "\n");
  EXPECT_EQ(ParseReleaseManifest(text), manifest);
  // Every other form is refused: order, a missing or extra line, zero, signs, a short digest, a NUL.
  const std::string tail = "Expires=2000-03-01T00:00:00Z\nScript=" + digest + "\n";
  for (const std::string& bad : std::vector<std::string>{
           "Program=Merovan\nDovettaReleaseManifest=1\nRelease=12\n" + tail,
           "DovettaReleaseManifest=2\nProgram=Merovan\nRelease=12\n" + tail,
           "DovettaReleaseManifest=1\nProgram=Merovan\nRelease=0\n" + tail,
           "DovettaReleaseManifest=1\nProgram=Merovan\nRelease=-1\n" + tail,
           "DovettaReleaseManifest=1\nProgram=Merovan\nRelease=+5\n" + tail,
           "DovettaReleaseManifest=1\nProgram=Merovan\nRelease=99999999999999999999\n" + tail,
           "DovettaReleaseManifest=1\nProgram=Merovan\n" + tail,
           "DovettaReleaseManifest=1\nProgram=Merovan\nRelease=12\n" + tail + "Extra=1\n",
           std::string("DovettaReleaseManifest=1\nProgram=Merovan\nRelease=12\nExpires=2000-03-01T00:00:"
                       "00Z\nScript=abc\n"),
           std::string("DovettaReleaseManifest=1\nProgram=Mero\0van\nRelease=12\n", 53) + tail})
    EXPECT_FALSE(ParseReleaseManifest(bad)) << bad;
}

TEST(ReleaseManifest, TheAcceptedReleaseOnlyRises) {
  test_support::TempDir dir;
  TUpdateConfig config;
  config.FRoot = dir.Path();
  EXPECT_EQ(ReadAcceptedRelease(config, "Merovan"), 0u);
  EXPECT_TRUE(RaiseAcceptedRelease(config, "Merovan", 5));
  EXPECT_TRUE(RaiseAcceptedRelease(config, "Extra", 2));
  EXPECT_TRUE(RaiseAcceptedRelease(config, "Merovan", 4));
  EXPECT_EQ(ReadAcceptedRelease(config, "Merovan"), 5u);
  EXPECT_EQ(ReadAcceptedRelease(config, "Extra"), 2u);
  // A damaged file is no floor of zero: nothing reads and nothing is raised over it.
  test_support::WriteFile(config.DataDir() / AcceptedReleasesFileName, "Merovan=5\nExtra\n");
  EXPECT_FALSE(ReadAcceptedRelease(config, "Merovan"));
  EXPECT_FALSE(RaiseAcceptedRelease(config, "Merovan", 9));
}

// A file whose lines could each be read but that names a floor twice, or names it under a key no
// program has, would let the lower floor win: it is refused as a damaged one, and nothing is raised
// over it. A floor kept in another case still holds for the key.
TEST(ReleaseManifest, AnAcceptedReleasesFileThatCouldLowerTheFloorIsRefused) {
  test_support::TempDir dir;
  TUpdateConfig config;
  config.FRoot = dir.Path();
  const fs::path file = config.DataDir() / AcceptedReleasesFileName;
  fs::create_directories(config.DataDir());
  for (const std::string damaged :
       {"Merovan=9\nMerovan=1\n", "Merovan=9\nmerovan=1\n", "MEROVAN=1\nMerovan=9\n",
        "\xEF\xBB\xBFMerovan=9\n", "Merovan=9\n=1\n", "Mero van=9\n"}) {
    SCOPED_TRACE(damaged);
    test_support::WriteFile(file, damaged);
    EXPECT_FALSE(ReadAcceptedRelease(config, "Merovan"));
    EXPECT_FALSE(RaiseAcceptedRelease(config, "Merovan", 10));
    EXPECT_EQ(test_support::ReadFile(file), damaged);
  }
  test_support::WriteFile(file, "merovan=9\nExtra=2\n");
  EXPECT_EQ(ReadAcceptedRelease(config, "Merovan"), 9u);
  EXPECT_TRUE(RaiseAcceptedRelease(config, "Merovan", 8));
  EXPECT_EQ(ReadAcceptedRelease(config, "Merovan"), 9u);
}

}  // namespace
