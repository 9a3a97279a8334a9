// The report library's tree reader on trees written by the program's own containers, and on damaged and
// hostile streams: every prefix of a stream, every byte overwritten, unknown names and shapes. Each gives
// a tree or an EPrintTreeError, never a crash (run under the sanitizers by scripts/test-sanitized).
#include "report/print/tree/print_tree.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "report/content/print_data.h"
#include "report/content/print_library_abi.h"

namespace print {
namespace {

// The library's failures share the program's error root, so one catch at an entry serves them all.
static_assert(std::is_base_of_v<foundation::EDovettaError, EPrintTreeError>);

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so do not compile in a
// function that returns one.
std::vector<std::uint8_t> Stream(uniobject::TUniversalList& aTree) {
  uniobject::TUniStreamBytes bytes;
  EXPECT_TRUE(aTree.SaveTo_ExternMemoryStream(bytes, false, "", 17));
  return bytes;
}

// Two blocks: a container with a heading and an input table, then a verdict on its own.
std::vector<std::uint8_t> SamplePipelines() {
  report::TPipeDataContainer data(nullptr);
  data.OpenContainer("Common");
  data.AddSubReport("Common", "SubReport_H1");
  data.SetStaticText("H1_Text", "Material");
  data.AddToContainer();
  data.AddSubReport("Common", "SubReport_Eingabewerte");
  data.AddField("Eingabewerte_Label", report::TFieldDataType::dtText);
  data.AddField("Eingabewerte_Wert", report::TFieldDataType::dtText);
  data.AddValues({"Espesor", "200"});
  // One value for two fields: record 1 gets a label but no entry in Eingabewerte_Wert, which gives
  // the tests a missing value to look for.
  data.AddValues({"Anchura"});
  data.AddToContainer();
  data.CloseContainer();
  data.AddSubReport("Common", "SubReport_NachweisOk");
  data.SetStaticText("NachweisOk_Label", "ok");
  // A picture among the static values, so that both kinds ReadValue accepts go through
  // ReadStatics.
  data.SetStaticPicture("Extra", report::FormulaPicture("a"));
  return Stream(data.UniList());
}

class TPrintTreeTest : public ::testing::Test {
 protected:
  // Runs before every test, but only the first call installs anything; the rest rely on the early
  // return.
  void SetUp() override { InstallPrintTreeMessageSink(); }
};

TEST_F(TPrintTreeTest, ReadsTheProgramsPipelinesIntoBlocksOfSubReports) {
  const std::vector<TPrintBlock> blocks = ReadPipelines(SamplePipelines());
  ASSERT_EQ(blocks.size(), 2U);
  EXPECT_TRUE(blocks[0].FKeepTogether);
  ASSERT_EQ(blocks[0].FSubReports.size(), 2U);
  EXPECT_EQ(blocks[0].FSubReports[0].StaticText("H1_Text"), "Material");
  const TPrintSubReport& table = blocks[0].FSubReports[1];
  // The label field alone brings the count to 2, since the other field ends at record 0. The next
  // two checks show the same gap from both sides: a text in one field, nullptr in the other.
  EXPECT_EQ(table.FRecordCount, 2);
  EXPECT_EQ(table.Text("Eingabewerte_Label", 1), "Anchura");
  EXPECT_EQ(table.Value("Eingabewerte_Wert", 1), nullptr);
  EXPECT_FALSE(blocks[1].FKeepTogether);
  const TPrintValue* extra = blocks[1].FSubReports[0].Static("Extra");
  // An ASSERT, because the following lines dereference the pointer.
  ASSERT_NE(extra, nullptr);
  ASSERT_TRUE(extra->IsPicture());
  EXPECT_EQ(extra->FPicture->FGraphicKind, report::rpkFormulaSource);
}

TEST_F(TPrintTreeTest, ReadsOptionsAndTheMasterModule) {
  report::TOptionList options;
  options.SetHeadlineBGColor(0x653800);
  options.SetStartPageNumber(4);
  options.SetPaperSize(report::rpsLetter);
  const TPrintOptions read = ReadOptions(Stream(options.UniList()));
  EXPECT_EQ(read.FHeadlineColor, 0x653800);
  EXPECT_EQ(read.FStartPageNumber, 4);
  EXPECT_EQ(read.FPaperSize, report::rpsLetter);
  // Without option 22 there is no title page; with it, as the option says.
  EXPECT_FALSE(read.FDisplayTitelblatt);
  for (const bool shown : {true, false}) {
    // The same option list is set twice, so the second round also shows that a later false takes
    // the place of the earlier true.
    options.SetDisplayTitelblatt(shown);
    EXPECT_EQ(ReadOptions(Stream(options.UniList())).FDisplayTitelblatt, shown);
  }

  report::TStaticDataContainer statics(nullptr);
  statics.AddModule("Master");
  statics.AddText("Header_Projekt", "Bridge 7");
  const auto modules = ReadStaticValues(Stream(statics.UniList()));
  ASSERT_EQ(modules.size(), 1U);
  EXPECT_EQ(modules[0].Text("Header_Projekt"), "Bridge 7");
}

TEST_F(TPrintTreeTest, RefusesUnknownNamesAndShapesWithTheirName) {
  // A part of the message is enough, so each case can name just the words that tell its failure
  // from the others. Reaching ADD_FAILURE means the stream was read without a throw.
  auto expectRefused = [](std::vector<std::uint8_t> aStream, const std::string& aText) {
    try {
      ReadPipelines(aStream);
      ADD_FAILURE() << "read: " << aText;
    } catch (const EPrintTreeError& e) {
      EXPECT_NE(std::string(e.what()).find(aText), std::string::npos) << e.what();
    }
  };
  {
    report::TPipeDataContainer data(nullptr);
    data.AddSubReport("Common", "SubReport_Unheard");
    expectRefused(Stream(data.UniList()), "Unknown sub-report \"SubReport_Unheard\"");
  }
  {
    report::TPipeDataContainer data(nullptr);
    // A module without a sub-report has no children, which ReadModule refuses just as it would
    // two.
    data.AddModule("Common");
    expectRefused(Stream(data.UniList()), "does not hold exactly one sub-report");
  }
  {
    report::TPipeDataContainer data(nullptr);
    data.OpenContainer("Common");
    data.OpenContainer("Inner");
    // The second container starts out as a top-level object and is moved by hand into the list
    // that ReadContainer walks, the children of the first container's inner object. That gives a
    // tree whose parts are each valid and only the nesting is wrong.
    uniobject::TUniversalList& outer = data.UniList().Get(0)->ChildList()->Get(0)->PrepareChildList();
    ASSERT_TRUE(data.UniList().MoveObjectIntoOtherChildList(data.UniList().Get(1), &outer));
    expectRefused(Stream(data.UniList()), "container inside a container");
  }
  report::TStaticDataContainer statics(nullptr);
  statics.AddModule("Elsewhere");
  EXPECT_THROW(ReadStaticValues(Stream(statics.UniList())), EPrintTreeError);
}

TEST_F(TPrintTreeTest, RefusesEveryTruncationOfAStream) {
  const std::vector<std::uint8_t> stream = SamplePipelines();
  // Covers every length from 0 to one byte short of the whole. Each must throw, so a cut stream
  // can never pass for a shorter but valid tree.
  for (std::size_t size = 0; size < stream.size(); ++size)
    EXPECT_THROW(ReadPipelines(std::span(stream.data(), size)), EPrintTreeError) << size;
}

TEST_F(TPrintTreeTest, SurvivesEveryByteOfAStreamOverwritten) {
  const std::vector<std::uint8_t> stream = SamplePipelines();
  for (std::size_t at = 0; at < stream.size(); ++at) {
    // The lowest byte, the highest positive signed byte and all bits set, which push counts,
    // lengths and IDs towards their extremes.
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
      // A fresh copy each time, so exactly one position is overwritten per attempt.
      std::vector<std::uint8_t> damaged = stream;
      damaged[at] = value;
      try {
        // The result is not checked: a byte changed inside a text can still give a readable tree.
        // Both outcomes pass, while any other exception escapes the catch and fails the test.
        ReadPipelines(damaged);
      } catch (const EPrintTreeError&) {
      }
    }
  }
}

}  // namespace
}  // namespace print
