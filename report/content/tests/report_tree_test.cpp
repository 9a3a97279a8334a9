// The three trees a report hands to the print library, read back from the version-17 streams the client
// writes and compared as readable dumps with trees written out by hand from the tree rules: modules and
// containers numbered 1, 2, … on their level, fields by position, static keys -1 and values -2, one short
// value per record under the record number, the type marker under -1.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/app/texts/language_resources.h"
#include "report/content/custom_report.h"
#include "report/content/report_tree_dump.h"
#include "test_support/temp_dir.h"

namespace report {
namespace {

std::filesystem::path StandIn(const char* aBehaviour) {
  return std::filesystem::path(DOVETTA_PRINT_STAND_IN_DIR) / aBehaviour / "lib";
}

// A report of a few standard sub-reports, with the calls that must be dropped mixed in.
class TSampleReport : public TCustomTovoReport {
 public:
  // The hook captures this, so a report must stay at the address where it was constructed; the
  // tests keep it as a local variable.
  TSampleReport(const std::filesystem::path& aLibraryFolder, std::filesystem::path aDisclaimer)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(aLibraryFolder)), FDisclaimer(std::move(aDisclaimer)) {
    PrintDLL().OnTree = [this](const std::string& aEntry, const std::vector<std::uint8_t>& aStream) {
      FDumps[aEntry] = DumpReportTree(aStream);
    };
  }
  // Holds the readable dump of each tree under the name of the library entry it was sent to. A
  // second tree for the same entry would replace the first.
  std::map<std::string, std::string> FDumps;
  // Keeps the result of the AddToContainer call made after the container was closed; the test
  // expects -2.
  int FMoveWithoutContainer = 0;

 protected:
  void BuildStaticData() override {
    // Static text needs a module to belong to. This one comes before AddModule, so it must be
    // missing from the AssignStaticValues dump, where Header_Projekt is field 1.
    StaticData().AddText("Header_Lost", "no module yet");
    StaticData().AddModule("Master");
    StaticData().AddText("Header_Projekt", "Bridge 7");
    StaticData().AddText("Footer_CompanyName", "Fenwa");
  }
  void BuildPipelines() override {
    TPipeDataContainer& data = PipeData();
    // The same rule for pipelines: without a sub-report there is nothing to hold the text, and
    // "Lost" must not show up in the dump.
    data.SetStaticText("Lost", "no sub-report yet");
    // From here to CloseContainer each finished sub-report is moved into the container by its own
    // AddToContainer call. Sub-reports added after the close stay on the top level and are
    // numbered on from the container, so Add_NachweisOk becomes Common #2.
    data.OpenContainer("Common");
    Add_H1("Material");
    data.AddToContainer();
    Add_Eingabewerte();
    data.AddValues({"Hormig\u00f3n", "Espesor", "h", "200", "mm"});
    // The row has five fields, so the sixth value is dropped. The empty formula adds no value
    // either: EingabeWerte_Formel has record 0 only, while its neighbours have records 0 and 1.
    data.AddValues({"Anclaje", "Rotaci\u00f3n", "", "30", "\u00b0", "surplus value"});
    // An empty row must not use up a record number; no field in the dump has a record 2.
    data.AddValues({});
    data.AddToContainer();
    data.CloseContainer();
    FMoveWithoutContainer = data.AddToContainer();
    Add_NachweisOk();
    // An empty note still makes a record: Hinweise_Text shows an empty text under 0 as well as the
    // type marker under -1.
    Add_Hinweise("");
    Add_PageBreak();
    Add_Disclaimer(FDisclaimer);
  }

 private:
  std::filesystem::path FDisclaimer;
};

class TReportTreeTest : public ::testing::Test {
 protected:
  // The language library has to be bound before a report is built, because some values, such as
  // the NachweisOk sentence, are taken from it. As a fixture member it lives for the whole test.
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  test_support::TempDir FTemp;
};

TEST_F(TReportTreeTest, HandsTheLibraryTheOptionsStaticValuesAndPipelinesInTheirTreeForm) {
  const auto disclaimer = FTemp.Path() / "disclaimer.rtf";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the report reads the file.
  std::ofstream(disclaimer) << "{\\rtf1 Fenwa}";
  TSampleReport report(StandIn("ok"), disclaimer);
  report.Init();
  ASSERT_TRUE(report.Build());
  EXPECT_EQ(report.FMoveWithoutContainer, -2);

  // Compared as one text, the dump also fixes the order of the options: 22 comes before 20.
  EXPECT_EQ(report.FDumps["SetOptions"],
            "OptionsData #1\n"
            "  22: boolean true\n"
            "  20: longint 1\n");
  EXPECT_EQ(report.FDumps["AssignStaticValues"],
            "Master #1\n"
            "  Header_Projekt #1\n"
            "    1: text \"Bridge 7\"\n"
            "  Footer_CompanyName #2\n"
            "    1: text \"Fenwa\"\n");
  // Keys and values of static texts are paired by position, 0 under StaticKeys with 0 under
  // StaticValues. Both sub-reports in the container read Common #2 because each stood second on
  // the top level, after the container, when it was moved, and it keeps that number.
  EXPECT_EQ(report.FDumps["CreatePipelines"],
            "Common #1\n"
            "  SubReport_Container #1\n"
            "    Common #2\n"
            "      SubReport_H1 #1\n"
            "        StaticKeys #-1\n"
            "          0: text \"H1_Text\"\n"
            "        StaticValues #-2\n"
            "          0: text \"Material\"\n"
            "    Common #2\n"
            "      SubReport_Eingabewerte #1\n"
            "        Eingabewerte_Header #0\n"
            "          -1: text \"\"\n"
            "          0: text \"Hormig\u00f3n\"\n"
            "          1: text \"Anclaje\"\n"
            "        Eingabewerte_Label #1\n"
            "          -1: text \"\"\n"
            "          0: text \"Espesor\"\n"
            "          1: text \"Rotaci\u00f3n\"\n"
            "        EingabeWerte_Formel #2\n"
            "          -1: picture (empty)\n"
            "          0: formula \"h\"\n"
            "        Eingabewerte_Wert #3\n"
            "          -1: text \"\"\n"
            "          0: text \"200\"\n"
            "          1: text \"30\"\n"
            "        Eingabewerte_Einheit #4\n"
            "          -1: text \"\"\n"
            "          0: text \"mm\"\n"
            "          1: text \"\u00b0\"\n"
            "Common #2\n"
            "  SubReport_NachweisOk #1\n"
            "    StaticKeys #-1\n"
            "      0: text \"NachweisOk_Label\"\n"
            "    StaticValues #-2\n"
            "      0: text \"El anclaje seleccionado es adecuado\"\n"
            "Common #3\n"
            "  SubReport_Hinweise #1\n"
            "    Hinweise_Text #0\n"
            "      -1: text \"\"\n"
            "      0: text \"\"\n"
            "Common #4\n"
            "  SubReport_PageBreak #1\n"
            "Common #5\n"
            "  SubReport_Disclaimer #1\n"
            "    StaticKeys #-1\n"
            "      0: text \"Disclaimer_RTF\"\n"
            "    StaticValues #-2\n"
            "      0: text \"{\\rtf1 Fenwa}\"\n");
}

TEST_F(TReportTreeTest, KeepsTwoStaticValuesOfOneNameAndGivesUnknownFormulaFieldsNoValue) {
  TPrintDLL client(StandIn("ok"));
  TPipeDataContainer& data = client.PipeData();
  data.AddSubReport("Common", "SubReport_Test");
  data.SetStaticText("ProduktInfo_hefLabel", "h_ef");
  data.SetStaticText("ProduktInfo_hefLabel", "h_ef (design)");
  data.AddField("Unknown_Bild", TFieldDataType::dtFormula);
  data.AddField("Known_Bild", TFieldDataType::dtFormula);
  data.AddValues({"x", "y"});
  data.AddValues({"x", "z"});
  EXPECT_EQ(DumpReportTree(data.UniList()),
            "Common #1\n"
            "  SubReport_Test #1\n"
            "    StaticKeys #-1\n"
            "      0: text \"ProduktInfo_hefLabel\"\n"
            "      1: text \"ProduktInfo_hefLabel\"\n"
            "    StaticValues #-2\n"
            "      0: text \"h_ef\"\n"
            "      1: text \"h_ef (design)\"\n"
            "    Unknown_Bild #0\n"
            "      -1: picture (empty)\n"
            "    Known_Bild #1\n"
            "      -1: picture (empty)\n"
            "      0: formula \"y\"\n"
            "      1: formula \"z\"\n");
}

TEST_F(TReportTreeTest, AddsPicturesOnlyToAPictureFieldFoundWhateverItsLetterCase) {
  TPrintDLL client(StandIn("ok"));
  TPipeDataContainer& data = client.PipeData();
  data.AddSubReport("Common", "SubReport_Test");
  data.AddField("Test_Text", TFieldDataType::dtText);
  data.AddField("Test_Bild", TFieldDataType::dtPicture);
  const uniobject::TUniPicture png{{0x89, 'P', 'N', 'G'}, rpkPng};
  // The missing picture in the middle still takes record 1, so the third one lands on record 2 and
  // stays in line with the other fields of its row. "TEST_bild" must find Test_Bild.
  data.AddPictures("TEST_bild",
                   {png, std::nullopt, uniobject::TUniPicture{{0xFF, 0xD8, 0xFF}, rpkImageFile}});
  // Neither call may change the tree: the first names a text field, the second a field that does
  // not exist.
  data.AddPictures("Test_Text", {png});
  data.AddPictures("Absent", {png});
  EXPECT_EQ(DumpReportTree(data.UniList()),
            "Common #1\n"
            "  SubReport_Test #1\n"
            "    Test_Text #0\n"
            "      -1: text \"\"\n"
            "    Test_Bild #1\n"
            "      -1: picture (empty)\n"
            "      0: png 4 bytes\n"
            "      1: picture (empty)\n"
            "      2: image file 3 bytes\n");
}

// A missing document costs only the text. The sub-report keeps its place as Common #5, and neither
// the build nor the sub-reports before it are affected.
TEST_F(TReportTreeTest, AddsTheDisclaimerSubReportWithoutTextWhenTheDocumentIsMissing) {
  TSampleReport report(StandIn("ok"), FTemp.Path() / "absent.rtf");
  report.Init();
  ASSERT_TRUE(report.Build());
  const std::string& pipelines = report.FDumps["CreatePipelines"];
  EXPECT_NE(pipelines.find("Common #5\n  SubReport_Disclaimer #1\n"), std::string::npos);
  EXPECT_EQ(pipelines.find("Disclaimer_RTF"), std::string::npos);
}

// Unreadable bytes give a fixed text instead of an exception, so a bad stream shows up in a test
// as a plain mismatch.
TEST(TReportTreeDump, NamesAStreamThatDoesNotRead) {
  const std::uint8_t bytes[] = {1, 2, 3};
  EXPECT_EQ(DumpReportTree(bytes), "damaged stream\n");
}

}  // namespace
}  // namespace report
