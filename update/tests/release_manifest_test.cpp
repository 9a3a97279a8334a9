#include "update/release_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "update/update_config.h"

namespace {

using namespace update;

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
  test_support::WriteFile(config.MachineDir() / AcceptedReleasesFileName, "Merovan=5\nExtra\n");
  EXPECT_FALSE(ReadAcceptedRelease(config, "Merovan"));
  EXPECT_FALSE(RaiseAcceptedRelease(config, "Merovan", 9));
}

}  // namespace
