// The print client against stand-in report libraries: it loads Print.so only from the folder it is
// given, binds every entry, and turns each failure (no library, a missing entry, a refused tree, an
// empty archive) into a readable message and an empty report, never into a stale or partial one.
#include <gtest/gtest.h>

#include "core/app/texts/language_resources.h"
#include "report/content/custom_report.h"
#include "test_support/temp_dir.h"

namespace report {
namespace {

std::filesystem::path StandIn(const char* aBehaviour) {
  return std::filesystem::path(DOVETTA_PRINT_STAND_IN_DIR) / aBehaviour / "lib";
}

class THeadingReport : public TCustomTovoReport {
 public:
  using TCustomTovoReport::TCustomTovoReport;
  // Counts the trees handed to OnTree: 3 after a full build, 0 when the library was never ready.
  int FEntriesSeen = 0;

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override { Add_H1("Material"); }
};

std::unique_ptr<THeadingReport> BuiltReport(const std::filesystem::path& aFolder) {
  auto report = std::make_unique<THeadingReport>(std::make_unique<TPrintDLL>(aFolder));
  // The hook has to be in place before Init and Build, or trees sent by then would go uncounted.
  // Capturing the raw pointer is enough because the report owns the client, and returning the
  // unique_ptr does not move the object.
  report->PrintDLL().OnTree = [r = report.get()](const std::string&, const std::vector<std::uint8_t>&) {
    ++r->FEntriesSeen;
  };
  report->Init();
  report->Build();
  return report;
}

TEST(TPrintDLL, BuildsTheReportThroughEveryEntryOfACompleteLibrary) {
  const auto report = BuiltReport(StandIn("ok"));
  EXPECT_TRUE(report->PrintDLL().IsReady());
  EXPECT_EQ(report->PrintDLL().ErrorCode(), TErrorCode::ecNone);
  EXPECT_TRUE(report->Messages().empty());
  // One tree each for SetOptions, AssignStaticValues and CreatePipelines.
  EXPECT_EQ(report->FEntriesSeen, 3);
  const std::string archive(report->Stream().begin(), report->Stream().end());
  EXPECT_EQ(archive, std::string("stand-in archive", sizeof "stand-in archive"));
}

TEST(TPrintDLL, SaysWhyTheReportIsEmpty) {
  test_support::TempDir empty;
  struct TCase {
    std::filesystem::path FFolder;
    TErrorCode FErrorCode;
    const char* FMessage;
  };
  // The error code tells only how loading went. A library that loads and then refuses a tree or
  // returns nothing keeps ecNone, so in the last two rows the message alone carries the failure.
  const TCase cases[] = {
      {empty.Path(), TErrorCode::ecFileNotFound, "Print.so is missing"},
      {StandIn("missing"), TErrorCode::ecBadDLL, "has no entry GetReport"},
      {StandIn("fail"), TErrorCode::ecNone,
       "The report library failed in CreatePipelines: the stand-in refuses every pipeline"},
      {StandIn("empty"), TErrorCode::ecNone, "The report library returned an empty report"},
  };
  for (const auto& c : cases) {
    const auto report = BuiltReport(c.FFolder);
    EXPECT_EQ(report->PrintDLL().ErrorCode(), c.FErrorCode) << c.FMessage;
    // This must be an ASSERT, since front() below is undefined on an empty list.
    ASSERT_FALSE(report->Messages().empty()) << c.FMessage;
    EXPECT_NE(report->Messages().front().find(c.FMessage), std::string::npos) << report->Messages().front();
    EXPECT_TRUE(report->Stream().empty()) << c.FMessage;
  }
}

TEST(TPrintDLL, CallsNoEntryOfALibraryThatIsNotReady) {
  const auto report = BuiltReport(StandIn("missing"));
  EXPECT_FALSE(report->PrintDLL().IsReady());
  EXPECT_EQ(report->FEntriesSeen, 0);
  std::int32_t height = -7, width = -7;
  EXPECT_NE(report->PrintDLL().GetPictureDimensions("Common", "Bild_Bild", height, width), 0);
  EXPECT_EQ(height, -7);
}

TEST(TPrintDLL, StartsANewOptionListAfterTheOptionsWereHandedOver) {
  TPrintDLL client(StandIn("ok"));
  client.Options().SetStartPageNumber(3);
  EXPECT_EQ(client.SetOptions(), prOk);
  EXPECT_EQ(client.SetOptions(), prWrongOrder);  // nothing left to send
  client.Options().SetDisplayTitelblatt(false);
  EXPECT_EQ(client.SetOptions(), prOk);
}

TEST(TPrintDLL, ReadsTheModuleListAndAnswersPictureSizes) {
  TPrintDLL client(StandIn("ok"));
  std::vector<std::string> modules;
  ASSERT_EQ(client.GetModuleList(modules), prOk);
  // The library sends "Master\nCommon\n"; the newline at the end must not add an empty third name.
  EXPECT_EQ(modules, (std::vector<std::string>{"Master", "Common"}));
  std::int32_t height = 0, width = 0;
  EXPECT_EQ(client.GetPictureDimensions("Common", "Bild_Bild", height, width), prOk);
  EXPECT_EQ(std::pair(height, width), std::pair(20, 100));
  EXPECT_EQ(client.GetPictureDimensions("Common", "Unknown_Bild", height, width), prUnknownPicture);
  EXPECT_TRUE(client.Messages().empty());  // an unknown picture is an answer, not a failure
}

}  // namespace
}  // namespace report
