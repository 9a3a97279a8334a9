// Our report library Print.so as the program uses it: trees built by a report, handed over by the print
// client, pages laid out and written as a PDF that poppler's tools read back. The checks are what an
// engineer sees: the texts of every sub-report kind, the header on every page, "n / m" page numbers,
// the paper size, a container kept on one page, a page break, fonts embedded, formulas typeset in rows of
// their height and a formula the formula language refuses shown as its text. Hostile trees go to the
// entries directly and must come back as a readable error.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"
#include "platform/dynamic_library.h"
#include "report/content/custom_report.h"
#include "report/print/page_metrics.h"
#include "test_support/pdf_foot_text.h"
#include "test_support/pdf_words.h"
#include "test_support/temp_dir.h"

namespace report {
namespace {

using TWord = test_support::TPdfWord;

std::string Shell(const std::string& aCommand) {
  std::string output;
  if (FILE* pipe = popen((aCommand + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

bool HasPoppler() {
  return Shell("command -v pdftotext && command -v pdfinfo && command -v pdffonts").find("pdffonts") !=
         std::string::npos;
}

// A report of every sub-report kind; aFillerRows rows of an input table come before a kept-together
// container, so that for some counts the container would straddle a page end.
class TKindsReport : public TCustomTovoReport {
 public:
  TKindsReport(int aFillerRows, std::int32_t aPaperSize)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)),
        FFillerRows(aFillerRows),
        FPaperSize(aPaperSize) {}

  bool Build() override {
    PrintDLL().Options().SetPaperSize(FPaperSize);
    PrintDLL().Options().SetHeadlineBGColor(0x653800);
    return TCustomTovoReport::Build();
  }

 protected:
  void BuildStaticData() override {
    TStaticDataContainer& data = StaticData();
    data.AddModule("Master");
    data.AddText("Header_ProjektLabel", "Proyecto");
    data.AddText("Header_Projekt", "Bridge7");
    data.AddText("Header_Beschreibung", "Wedge anchor FWA 1/2");
    data.AddText("Footer_CompanyName", "Fenwa Anchors");
  }
  void BuildPipelines() override {
    TPipeDataContainer& data = PipeData();
    Add_NachweisOk();
    Add_H1("Filler");
    Add_Eingabewerte();
    for (int row = 0; row < FFillerRows; ++row)
      data.AddValues({"Group", "Filler row " + std::to_string(row), "", std::to_string(row), "mm"});
    data.OpenContainer("Common");
    Add_H1("KeepBlock");
    data.AddToContainer();
    Add_Eingabewerte();
    for (int row = 0; row < 30; ++row)
      data.AddValues(
          {"Kept", "Kept row " + std::to_string(row), "{h}_{ef}", "1" + std::to_string(row), "in"});
    data.AddToContainer();
    data.CloseContainer();
    Add_NachweisTabelle();
    data.SetFormel("NachweisTabelle_HeadFormelzeichen2", "{Z}_{qq}");
    data.AddValues({"0.51", "4.20", "8.10", "0.65", "0.52", "OK"});
    Add_PageBreak();
    Add_H2("AfterBreak");
    Add_Hinweise("Consult the approval.\r\nSecond note line.");
    Add_Projektdaten();
    data.AddValues({"Proyecto", "Nombre", "Bridge7"});
    Add_NachweisNichtOk();
  }

 private:
  int FFillerRows;
  std::int32_t FPaperSize;
};

class TPrintLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasPoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts) are not installed";
  }

  // The report's PDF in the temporary folder; fails the test when a step fails. The layout tests look
  // at the content pages alone, so the title page that Init asks for is left out unless aTitlePage.
  std::string Pdf(TCustomTovoReport& aReport, bool aTitlePage = false) {
    aReport.Init();
    aReport.SetShowTitlePage(aTitlePage);
    EXPECT_TRUE(aReport.Build()) << (aReport.Messages().empty() ? "" : aReport.Messages().front());
    std::vector<std::uint8_t> pdf;
    EXPECT_EQ(aReport.PrintDLL().ArchiveToPdf(aReport.Stream(), "Design report", pdf), prOk);
    const auto file = FTemp.Path() / ("report" + std::to_string(FFiles++) + ".pdf");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
    if (const char* keep = std::getenv("DOVETTA_KEEP_REPORT_PDF"))
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return file.string();
  }

  static int Pages(const std::string& aPdf) {
    std::smatch match;
    const std::string info = Shell("pdfinfo " + aPdf);
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
  }

  static std::string PageText(const std::string& aPdf, int aPage) {
    return Shell("pdftotext -layout -f " + std::to_string(aPage) + " -l " + std::to_string(aPage) + " " +
                 aPdf + " -");
  }

  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  test_support::TempDir FTemp;
  int FFiles = 0;
};

TEST_F(TPrintLibraryTest, WritesEverySubReportWithHeaderFooterAndPageNumbersOnEachPage) {
  TKindsReport report(10, rpsA4);
  const std::string pdf = Pdf(report);
  const int pages = Pages(pdf);
  ASSERT_GE(pages, 2);
  std::string all;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = PageText(pdf, page);
    EXPECT_NE(text.find("Proyecto: Bridge7"), std::string::npos) << "page " << page;
    EXPECT_NE(text.find("Fenwa Anchors"), std::string::npos) << "page " << page;
    // pdftotext drops the blanks around the slash of "n / m".
    const std::regex number("\\b" + std::to_string(page) + "\\s*/\\s*" + std::to_string(pages) + "\\b");
    EXPECT_TRUE(std::regex_search(text, number)) << "page " << page;
    all += text;
  }
  for (const char* expected :
       {"El anclaje seleccionado es adecuado", "El anclaje seleccionado no es adecuado", "Filler row 9",
        "KeepBlock", "Kept row 29", "129", "4.20", "qq", "AfterBreak", "Second note line.", "Bridge7",
        "Wedge anchor FWA 1/2"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected;
  EXPECT_NE(Shell("pdfinfo " + pdf).find("pts (A4)"), std::string::npos);
}

TEST_F(TPrintLibraryTest, EmbedsEveryFontItUses) {
  TKindsReport report(0, rpsA4);
  const std::string fonts = Shell("pdffonts " + Pdf(report));
  // Below the two heading lines every font line names "yes" in the column "emb".
  std::istringstream lines(fonts);
  std::string line;
  int fontLines = 0;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2 || line.empty()) continue;
    ++fontLines;
    EXPECT_NE(line.find("Liberation"), std::string::npos) << line;
    EXPECT_TRUE(std::regex_search(line, std::regex("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")))
        << line;
  }
  EXPECT_GT(fontLines, 0) << fonts;
}

// A container (heading and a table of 30 rows) that does not fit below the filler goes whole to the
// next page only from a page already three quarters full; on an emptier page it starts there and runs
// on, its heading with its first row. A page break starts a page.
TEST_F(TPrintLibraryTest, KeepsAContainerTogetherOnlyWhereThatLeavesNoPageHalfEmpty) {
  // The letter page's body, 792 pt high.
  constexpr double cBodyTop = print::cBodyTop, cBodyHeight = print::BodyHeight(792);
  int moved = 0, ranOn = 0;
  for (const int filler : {20, 30, 40, 50, 60, 70, 80}) {
    SCOPED_TRACE(std::to_string(filler) + " filler rows");
    TKindsReport report(filler, rpsLetter);
    const std::string pdf = Pdf(report);
    const int pages = Pages(pdf);
    int headingPage = 0, firstRowPage = 0, lastRowPage = 0, fillerPage = 0, breakPage = 0, tablePage = 0;
    int widowPage = 0;
    double fillerBottom = 0;
    const std::string lastFiller = "Filler row " + std::to_string(filler - 1);
    for (int page = 1; page <= pages; ++page) {
      const std::string text = PageText(pdf, page);
      if (text.find("KeepBlock") != std::string::npos) headingPage = page;
      if (text.find("Kept row 0") != std::string::npos && firstRowPage == 0) firstRowPage = page;
      if (text.find("Kept row 29") != std::string::npos) lastRowPage = page;
      if (text.find("Kept row 27") != std::string::npos) widowPage = page;
      if (text.find(lastFiller) != std::string::npos) fillerPage = page;
      if (text.find("AfterBreak") != std::string::npos) breakPage = page;
      if (text.find("4.20") != std::string::npos) tablePage = page;
    }
    ASSERT_GT(fillerPage, 0);
    // Where the last filler row ends on its page: the lowest of the words "Filler" there.
    for (const test_support::TPdfPage& page : test_support::PdfPages(pdf, fillerPage, fillerPage))
      for (const TWord& word : page.FWords)
        if (word.FText == "Filler") fillerBottom = std::max(fillerBottom, word.FYMax);
    const double fill = (fillerBottom - cBodyTop) / cBodyHeight;
    EXPECT_EQ(headingPage, firstRowPage);
    if (headingPage > fillerPage) {
      ++moved;
      EXPECT_GE(fill, 0.72) << "moved whole from a page filled " << fill;
      EXPECT_EQ(headingPage, lastRowPage);
    } else {
      ++ranOn;
      EXPECT_EQ(headingPage, fillerPage);
      // The block's end takes at least its last three rows to a page.
      EXPECT_EQ(widowPage, lastRowPage);
    }
    EXPECT_EQ(breakPage, tablePage + 1);
    EXPECT_NE(Shell("pdfinfo " + pdf).find("612 x 792 pts (letter)"), std::string::npos);
  }
  // Both cases occur among the filler counts.
  EXPECT_GT(moved, 0);
  EXPECT_GT(ranOn, 0);
}

TEST_F(TPrintLibraryTest, NumbersThePagesFromTheFirstPageNumber) {
  // Init asks for the title page, which carries no number: the first content page, page 2 of the
  // file, is number 3, and the last number counts the content pages alone (3 + contents - 1).
  TKindsReport report(0, rpsA4);
  report.Init();
  report.SetFirstPageNumber(3);
  ASSERT_TRUE(report.Build());
  std::vector<std::uint8_t> pdf;
  ASSERT_EQ(report.PrintDLL().ArchiveToPdf(report.Stream(), "", pdf), prOk);
  const auto file = FTemp.Path() / "numbered.pdf";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  const int contents = Pages(file.string()) - 1;
  ASSERT_GE(contents, 1);
  EXPECT_FALSE(std::regex_search(test_support::PdfFootText(file, 1), test_support::PageNumberPattern()));
  EXPECT_TRUE(std::regex_search(test_support::PdfFootText(file, 2), test_support::PageNumberPattern()));
  EXPECT_TRUE(std::regex_search(PageText(file.string(), 2),
                                std::regex("\\b3\\s*/\\s*" + std::to_string(contents + 2) + "\\b")));
}

// The title page: the report's heading as title and the project data of the "Master" texts, before
// content pages that stay exactly what they are without it (their text page by page, their numbers).
TEST_F(TPrintLibraryTest, PutsATitlePageBeforeContentPagesThatStayAsTheyAre) {
  TKindsReport without(10, rpsA4);
  const std::string plain = Pdf(without, false);
  TKindsReport with(10, rpsA4);
  const std::string titled = Pdf(with, true);
  const int pages = Pages(plain);
  ASSERT_GE(pages, 2);
  ASSERT_EQ(Pages(titled), pages + 1);
  const std::string title = PageText(titled, 1);
  for (const char* expected : {"Wedge anchor FWA 1/2", "Proyecto", "Bridge7", "Fenwa Anchors"})
    EXPECT_NE(title.find(expected), std::string::npos) << expected << "\n" << title;
  // No page number and none of the content on the cover.
  EXPECT_FALSE(std::regex_search(test_support::PdfFootText(titled, 1), test_support::PageNumberPattern()))
      << test_support::PdfFootText(titled, 1);
  EXPECT_TRUE(std::regex_search(test_support::PdfFootText(titled, 2), test_support::PageNumberPattern()))
      << test_support::PdfFootText(titled, 2);
  EXPECT_EQ(title.find("Filler row"), std::string::npos);
  EXPECT_NE(PageText(plain, 1).find("Proyecto: Bridge7"), std::string::npos);
  for (int page = 1; page <= pages; ++page)
    EXPECT_EQ(PageText(titled, page + 1), PageText(plain, page)) << "content page " << page;
  // The cover as it looks, in the build folder.
  std::filesystem::create_directories(DOVETTA_PRINT_OUTPUT_DIR);
  EXPECT_EQ(std::system(
                ("pdftoppm -r 60 -png -f 1 -l 1 " + titled + " " DOVETTA_PRINT_OUTPUT_DIR "/title").c_str()),
            0);
}

// A note of one word 300 000 characters long is broken into lines within the page, quickly: a
// hostile text must not stall the report.
class TLongWordReport : public TCustomTovoReport {
 public:
  TLongWordReport() : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override { Add_Hinweise(std::string(300000, 'W')); }
};

TEST_F(TPrintLibraryTest, BreaksAHugeWordIntoLinesWithoutStalling) {
  TLongWordReport report;
  report.Init();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(report.Build()) << (report.Messages().empty() ? "" : report.Messages().front());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  std::vector<std::uint8_t> pdf;
  ASSERT_EQ(report.PrintDLL().ArchiveToPdf(report.Stream(), "", pdf), prOk);
  const auto file = FTemp.Path() / "long.pdf";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  EXPECT_GT(Pages(file.string()), 10);  // thousands of lines of some sixty W's each
}

// A formula line between two headings, so the headings' places on the page show the line's height.
class TFormulaReport : public TCustomTovoReport {
 public:
  explicit TFormulaReport(std::string aFormula)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)),
        FFormula(std::move(aFormula)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    Add_H2("Above");
    Add_Formel(FFormula);
    Add_H2("Below");
  }

 private:
  std::string FFormula;
};

// The words of page 1.
std::vector<TWord> Words(const std::string& aPdf) {
  const std::vector<test_support::TPdfPage> pages = test_support::PdfPages(aPdf, 1, 1);
  return pages.empty() ? std::vector<TWord>{} : pages.front().FWords;
}
const TWord* Find(const std::vector<TWord>& aWords, const std::string& aText) {
  for (const TWord& word : aWords)
    if (word.FText.find(aText) != std::string::npos) return &word;
  return nullptr;
}

// Project data whose address has two lines, between a name and a phone number.
class TAddressReport : public TCustomTovoReport {
 public:
  TAddressReport() : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    Add_Projektdaten();
    PipeData().AddValues({"Contractor", "Name", "Fenwa"});
    PipeData().AddValues({"Contractor", "Address", "1200 Quarry Road\r\nMillbrook OH"});
    PipeData().AddValues({"Contractor", "Phone", "6145550142"});
  }
};

TEST_F(TPrintLibraryTest, GivesEachLineOfATwoLineAddressARowOfItsOwn) {
  TAddressReport report;
  const std::vector<TWord> words = Words(Pdf(report));
  const TWord* name = Find(words, "Fenwa");
  const TWord* label = Find(words, "Address");
  const TWord* first = Find(words, "Quarry");
  const TWord* second = Find(words, "Millbrook");
  const TWord* phone = Find(words, "6145550142");
  ASSERT_TRUE(name && label && first && second && phone);
  // Top to bottom, no two of them sharing height on the page: name, the address's first line beside its
  // label, its second line, the phone number.
  EXPECT_LE(name->FYMax, first->FYMin + 0.5);
  EXPECT_NEAR(label->FYMin, first->FYMin, 1.0);
  EXPECT_LE(first->FYMax, second->FYMin + 0.5);
  EXPECT_LE(second->FYMax, phone->FYMin + 0.5);
}

// A heading and a project name far too long for the cover are cut at the edge of their room: nothing
// runs into the project data or the company block below.
class TLongTitleReport : public TCustomTovoReport {
 public:
  TLongTitleReport() : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)) {}

 protected:
  void BuildStaticData() override {
    TStaticDataContainer& data = StaticData();
    data.AddModule("Master");
    std::string heading, name;
    for (int i = 0; i < 60; ++i) heading += "Heading" + std::to_string(i) + " ";
    for (int i = 0; i < 60; ++i) name += "Name" + std::to_string(i) + " ";
    data.AddText("Header_ProjektLabel", "Project");
    data.AddText("Header_Projekt", name);
    data.AddText("Header_ProjektnummerLabel", "Project no.");
    data.AddText("Header_Projektnummer", "P-17");
    data.AddText("Header_Beschreibung", heading);
    data.AddText("Footer_CompanyName", "Fenwa Anchors");
  }
  void BuildPipelines() override { Add_H2("Content"); }
};

TEST_F(TPrintLibraryTest, CutsATitleAndAProjectNameTooLongForTheCoverAboveWhatFollowsThem) {
  TLongTitleReport report;
  const std::vector<TWord> words = Words(Pdf(report, true));
  const TWord* firstHeading = Find(words, "Heading0");
  const TWord* lastHeading = Find(words, "Heading59");
  const TWord* label = Find(words, "Project");
  const TWord* lastName = Find(words, "Name59");
  const TWord* number = Find(words, "P-17");
  const TWord* company = Find(words, "Fenwa");
  ASSERT_TRUE(firstHeading && label && number && company);
  EXPECT_EQ(lastHeading, nullptr);
  EXPECT_EQ(lastName, nullptr);
  double lowestTitle = 0.0, lowestName = 0.0;
  for (const TWord& word : words) {
    if (word.FText.rfind("Heading", 0) == 0) lowestTitle = std::max(lowestTitle, word.FYMax);
    if (word.FText.rfind("Name", 0) == 0) lowestName = std::max(lowestName, word.FYMax);
  }
  EXPECT_LT(lowestTitle, label->FYMin);
  EXPECT_LT(lowestName, number->FYMin);
  EXPECT_LT(number->FYMax, company->FYMin);
}

// Two input tables side by side under their headings, and a JPEG picture set from the working folder's
// Images/.
class THorizontalReport : public TCustomTovoReport {
 public:
  THorizontalReport() : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    Add_EingabewerteHor();
    Set_HeaderEingabewerteHor("Tension", "Shear");
    PipeData().AddValues({"Load", "N_{ua}", "1500", "lbf", "", "Load", "V_{ua}", "300", "lbf", ""});
    PipeData().AddValues({"Lever", "", "", "", "not applicable", "Edge", "c_{a1}", "4.000", "in", ""});
    Add_ProduktInfo("Wedge", std::nullopt);
    Set_Picture("ProduktInfo_Bild", "wedge.jpg");
    Set_Picture("ProduktInfo_Bild", "missing.jpg");
  }
};

TEST_F(TPrintLibraryTest, LaysOutTheHorizontalInputTableAndAPictureFileFromImages) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(FTemp.Path() / "Images");
  std::filesystem::copy_file(DOVETTA_SAMPLE_PICTURE, FTemp.Path() / "Images" / "wedge.jpg");
  std::filesystem::current_path(FTemp.Path());
  THorizontalReport report;
  const std::string pdf = Pdf(report);
  std::filesystem::current_path(before);
  const std::vector<TWord> words = Words(pdf);
  const TWord* left = Find(words, "Tension");
  const TWord* right = Find(words, "Shear");
  const TWord* leftValue = Find(words, "1500");
  const TWord* rightValue = Find(words, "300");
  const TWord* text = Find(words, "applicable");
  const TWord* edge = Find(words, "4.000");
  ASSERT_TRUE(left && right && leftValue && rightValue && text && edge);
  // The headings on one line, the right one in the right half of the 510-point body (from 42.5 pt).
  EXPECT_NEAR(left->FYMin, right->FYMin, 0.5);
  EXPECT_LT(left->FXMax, print::cMarginLeft + 255);
  EXPECT_GT(right->FXMin, print::cMarginLeft + 255);
  // Each row holds both sides; a value text stands in the value's place.
  EXPECT_NEAR(leftValue->FYMin, rightValue->FYMin, 1.0);
  EXPECT_NEAR(text->FYMin, edge->FYMin, 1.0);
  EXPECT_GT(leftValue->FYMin, left->FYMax - 0.5);
  EXPECT_GT(text->FYMin, leftValue->FYMax - 0.5);
  // The JPEG (200 × 320 pixels) is in the PDF once: the missing file set nothing.
  const std::string images = Shell("pdfimages -list " + pdf);
  EXPECT_TRUE(std::regex_search(images, std::regex(R"(\s200\s+320\s)"))) << images;
  // The page as it looks, in the build folder.
  std::filesystem::create_directories(DOVETTA_PRINT_OUTPUT_DIR);
  EXPECT_EQ(
      std::system(
          ("pdftoppm -r 60 -png -f 1 -l 1 " + pdf + " " DOVETTA_PRINT_OUTPUT_DIR "/horizontal").c_str()),
      0);
}

// A proof table whose fourth heading is far wider than a sixth of the body.
class TWideHeadingReport : public TCustomTovoReport {
 public:
  TWideHeadingReport() : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    TPipeDataContainer& data = PipeData();
    Add_NachweisTabelle();
    data.SetFormel("NachweisTabelle_HeadFormelzeichen4",
                   R"(Wide * Wider * Widest * Broad * Broader \Quad \Text{[lbf]})");
    data.SetFormel("NachweisTabelle_HeadFormelzeichen5", "Next");
    data.AddValues({"1", "2", "3", "4", "5", "6"});
  }
};

TEST_F(TPrintLibraryTest, SetsAHeadingWiderThanItsColumnSmallerInsideItsColumn) {
  TWideHeadingReport report;
  const std::vector<TWord> words = Words(Pdf(report));
  const TWord* first = Find(words, "Wide");
  const TWord* last = Find(words, "lbf");
  const TWord* next = Find(words, "Next");
  ASSERT_TRUE(first && last && next);
  // A4: the body is 595 - 85 = 510 points wide from the left margin, so each of the six columns is 85
  // points; the fourth heading ends 4 points before the fifth column starts, where "Next" stands
  // right-aligned.
  const double column = 510.0 / 6;
  EXPECT_LT(last->FXMax, next->FXMin);
  EXPECT_LE(last->FXMax - first->FXMin, column);
}

// A proof table whose fifth heading fits its column only without its unit, as the pull-out table's
// "Φ · (f'c / 2500)^0.5 · N_p [lbf]" does, beside a heading that fits as it is.
class TUnitLineHeadingReport : public TCustomTovoReport {
 public:
  TUnitLineHeadingReport() : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    TPipeDataContainer& data = PipeData();
    Add_NachweisTabelle();
    data.SetFormel("NachweisTabelle_HeadFormelzeichen4", R"(Ok \quad \Text{[lbf]})");
    data.SetFormel("NachweisTabelle_HeadFormelzeichen5", R"(Wide * Wider * Np \quad \Text{[kip]})");
    data.AddValues({"1", "2", "3", "4", "5", "6"});
  }
};

// The heading keeps the size of its neighbours: its unit goes on a line of its own below it, right-
// aligned in the column like the rest, instead of the whole heading being set smaller.
TEST_F(TPrintLibraryTest, PutsTheUnitOfAHeadingTooWideForItsColumnOnALineOfItsOwn) {
  TUnitLineHeadingReport report;
  const std::vector<TWord> words = Words(Pdf(report));
  const TWord* ok = Find(words, "Ok");
  const TWord* wide = Find(words, "Wider");
  const TWord* kip = Find(words, "kip");
  const TWord* lbf = Find(words, "lbf");
  const TWord* np = Find(words, "Np");
  ASSERT_TRUE(ok && wide && kip && lbf && np);
  EXPECT_NEAR(wide->FYMax - wide->FYMin, ok->FYMax - ok->FYMin, 0.5) << "the same size as its neighbour";
  EXPECT_NEAR(kip->FYMax - kip->FYMin, lbf->FYMax - lbf->FYMin, 0.5);
  EXPECT_GT(kip->FYMin, wide->FYMax - 1) << "the unit on the line below";
  EXPECT_NEAR(kip->FYMax, lbf->FYMax, 1.0) << "both units on the table's last heading line";
  // Both lines right-aligned in the fifth column, one column (A4: 510 / 6 = 85 points) right of the
  // fourth heading's unit.
  EXPECT_NEAR(kip->FXMax, np->FXMax, 3);
  EXPECT_NEAR(kip->FXMax - lbf->FXMax, 510.0 / 6, 3);
}

// aFillerRows input rows, then a heading of its own and a kept-together block after it.
class THeadingReport : public TCustomTovoReport {
 public:
  explicit THeadingReport(int aFillerRows)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)), FFillerRows(aFillerRows) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    TPipeDataContainer& data = PipeData();
    Add_Eingabewerte();
    for (int row = 0; row < FFillerRows; ++row)
      data.AddValues({"Group", "Filler row " + std::to_string(row), "", std::to_string(row), "mm"});
    Add_H1("Lonely");
    data.OpenContainer("Common");
    Add_H2("Follower");
    data.AddToContainer();
    Add_Formel("N_{ua} + N_{cb}");
    data.AddToContainer();
    data.CloseContainer();
  }

 private:
  int FFillerRows;
};

TEST_F(TPrintLibraryTest, NeverLeavesAHeadingAloneAtThePageEnd) {
  // From a few rows to well over a page of them: somewhere the heading falls on the last line of a page.
  for (int rows = 30; rows <= 70; rows += 2) {
    THeadingReport report(rows);
    const std::string pdf = Pdf(report);
    const int pages = Pages(pdf);
    int headingPage = 0, followerPage = 0;
    for (int page = 1; page <= pages; ++page) {
      const std::string text = PageText(pdf, page);
      if (text.find("Lonely") != std::string::npos) headingPage = page;
      if (text.find("Follower") != std::string::npos) followerPage = page;
    }
    EXPECT_NE(headingPage, 0) << rows;
    EXPECT_EQ(headingPage, followerPage) << rows << " filler rows";
  }
}

// aFillerRows input rows, then a proof block too tall for any page: its heading, its formula and then
// more value rows than a page holds.
class TTallBlockReport : public TCustomTovoReport {
 public:
  explicit TTallBlockReport(int aFillerRows)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)), FFillerRows(aFillerRows) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    TPipeDataContainer& data = PipeData();
    Add_Eingabewerte();
    for (int row = 0; row < FFillerRows; ++row)
      data.AddValues({"Group", "Filler row " + std::to_string(row), "", std::to_string(row), "mm"});
    data.OpenContainer("Common");
    Add_H2("Headed");
    data.AddToContainer();
    Add_Formel("N_{ua} + N_{cb}");
    data.AddToContainer();
    Add_Eingabewerte();
    for (int row = 0; row < 80; ++row)
      data.AddValues({"", "Value row " + std::to_string(row), "", "1", "mm"});
    data.AddToContainer();
    data.CloseContainer();
  }

 private:
  int FFillerRows;
};

TEST_F(TPrintLibraryTest, NeverEndsAPageWithABlocksHeadingAndFormulaAlone) {
  // Filler counts a row apart put the block's start at every height near the page's foot.
  for (int rows = 36; rows <= 56; ++rows) {
    TTallBlockReport report(rows);
    const std::string pdf = Pdf(report);
    int headingPage = 0, formulaPage = 0, firstRowPage = 0;
    for (int page = 1, pages = Pages(pdf); page <= pages; ++page) {
      const std::string text = PageText(pdf, page);
      if (text.find("Headed") != std::string::npos) headingPage = page;
      if (text.find("cb") != std::string::npos && formulaPage == 0) formulaPage = page;
      if (text.find("Value row 0") != std::string::npos) firstRowPage = page;
    }
    EXPECT_NE(headingPage, 0) << rows;
    EXPECT_EQ(headingPage, formulaPage) << rows << " filler rows";
    EXPECT_EQ(headingPage, firstRowPage) << rows << " filler rows";
  }
}

TEST_F(TPrintLibraryTest, TypesetsAFormulaLineAsTallAsItsLayoutBetweenTheLinesAroundIt) {
  // The fraction stacks N_ua over N_cb: two script-carrying lines and a bar, against one for the plain
  // formula, so its row is taller by at least the denominator's letters (10 pt type).
  double heights[2] = {0, 0};
  const char* const formulas[2] = {"N_{ua} + N_{cb}", R"(\frac{N_{ua}}{N_{cb}})"};
  for (int i = 0; i < 2; ++i) {
    TFormulaReport report(formulas[i]);
    const std::vector<TWord> words = Words(Pdf(report));
    const TWord* above = Find(words, "Above");
    const TWord* below = Find(words, "Below");
    const TWord* numerator = Find(words, "ua");
    const TWord* denominator = Find(words, "cb");
    ASSERT_TRUE(above && below && numerator && denominator) << formulas[i];
    heights[i] = below->FYMin - above->FYMax;
    // The formula's ink lies in its row, between the two headings.
    for (const TWord* letters : {numerator, denominator}) {
      EXPECT_GT(letters->FYMin, above->FYMax) << formulas[i];
      EXPECT_LT(letters->FYMax, below->FYMin) << formulas[i];
    }
    if (i == 1) {
      EXPECT_GT(denominator->FYMin, numerator->FYMax - 1) << "the denominator stands below";
    }
  }
  EXPECT_GT(heights[1], heights[0] + 7) << heights[0] << " " << heights[1];
}

TEST_F(TPrintLibraryTest, PutsTheFormulasLettersIntoThePdfAndDrawsAnUnreadableFormulaAsItsText) {
  TFormulaReport fraction(R"(\frac{V_{sa}}{W_{xyz}})");
  const std::string text = PageText(Pdf(fraction), 1);
  for (const char* letters : {"V", "sa", "W", "xyz", "Below"})
    EXPECT_NE(text.find(letters), std::string::npos) << letters;

  // A closing brace nothing opened: the formula language refuses it, the report goes on and shows it.
  TFormulaReport broken("Q_{xk} } + 1");
  const std::string brokenPdf = Pdf(broken);
  EXPECT_EQ(Pages(brokenPdf), 1);
  const std::string brokenText = PageText(brokenPdf, 1);
  for (const char* expected : {"Q_{xk} } + 1", "Above", "Below"})
    EXPECT_NE(brokenText.find(expected), std::string::npos) << expected << "\n" << brokenText;
}

// Verdict boxes and notes, one after the other: the texts are given whole.
class TVerdictReport : public TCustomTovoReport {
 public:
  TVerdictReport(std::vector<std::string> aVerdicts, std::vector<std::string> aNotes)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_LIBRARY_DIR)),
        FVerdicts(std::move(aVerdicts)),
        FNotes(std::move(aNotes)) {}

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    for (const std::string& verdict : FVerdicts) Add_NachweisOk(verdict);
    Add_NachweisNichtOk();
    for (const std::string& note : FNotes) Add_Hinweise(note);
  }

 private:
  std::vector<std::string> FVerdicts, FNotes;
};

std::string WithoutBlanks(const std::string& aText) {
  std::string result;
  for (const char c : aText)
    if (c != ' ' && c != '\n' && c != '\r') result += c;
  return result;
}

// Every verdict and note of the seismic designs, in both languages and with the longest values they take
// (318-08's D.3.3.6 utilisation, the 318-14 note with its shear paragraph): each is printed whole, by the
// words pdftotext reads back, and every word lies inside the box, whose frame is the body's width.
TEST_F(TPrintLibraryTest, PrintsEveryVerdictAndNoteWholeInsideItsBox) {
  const struct {
    const char* FLibrary;
    const char* FPoint;
  } languages[] = {{DOVETTA_LANGUAGE_ES_ES, ","}, {DOVETTA_LANGUAGE_EN_US, "."}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.FLibrary);
    const std::filesystem::path library(language.FLibrary);
    const core::TLanguageResources texts(library.parent_path(), library.filename().string());
    const std::string point = language.FPoint;
    const auto text = [&](std::int32_t aId, std::initializer_list<foundation::TFormatArg> aArgs) {
      return foundation::FormatOrAppend(core::GetLanguageText(aId), aArgs);
    };
    const std::string reduced = "0" + point + "4", seismic = "0" + point + "75";
    const std::string utilisation = "181" + point + "94 %";
    std::vector<std::string> verdicts = {text(20012443, {reduced, utilisation}),
                                         text(20012442, {reduced, utilisation})};
    for (std::int32_t id = 20012444; id <= 20012445; ++id) verdicts.push_back(text(id, {}));
    for (std::int32_t id = 20012564; id <= 20012567; ++id) verdicts.push_back(text(id, {}));
    const std::string category = text(20012441, {});
    const std::string reasons = text(20012347, {}) + "; " + text(20012348, {}) + "; " + text(20012349, {});
    const std::vector<std::string> notes = {
        text(20012341, {category, seismic, reduced, ""}),
        text(20012342, {category, text(20012561, {seismic}), " " + text(20012446, {})}),
        text(20012343, {category, text(20012561, {seismic}), " " + text(20012447, {})}),
        text(20012344, {reasons, reduced}), text(20012346, {reasons})};
    TVerdictReport report(verdicts, notes);
    const std::string pdf = Pdf(report);
    std::string words;
    for (const test_support::TPdfPage& page : test_support::PdfPages(pdf)) {
      const double left = print::cMarginLeft, right = page.FWidth - print::cMarginRight;
      for (const TWord& word : page.FWords) {
        if (word.FYMin < print::cBodyTop ||
            word.FYMax > page.FHeight - print::cMarginBottom - print::cFooterHeight)
          continue;
        words += word.FText;
        EXPECT_GE(word.FXMin, left - 0.5) << word.FText;
        EXPECT_LE(word.FXMax, right + 0.5) << word.FText << " on page " << page.FNumber;
      }
    }
    for (const std::string& verdict : verdicts)
      EXPECT_NE(words.find(WithoutBlanks(verdict)), std::string::npos) << verdict;
    for (const std::string& note : notes)
      EXPECT_NE(words.find(WithoutBlanks(note)), std::string::npos) << note;
  }
}

// The entries themselves, with hostile input.
class TPrintEntriesTest : public ::testing::Test {
 protected:
  platform::TDynamicLibrary FLibrary{std::filesystem::path(DOVETTA_PRINT_LIBRARY_DIR) / "Print.so"};
  TPrintTreeEntry FCreatePipelines = FLibrary.Entry<TPrintTreeEntry>("CreatePipelines");
  TPrintGetReport FGetReport = FLibrary.Entry<TPrintGetReport>("GetReport");
  TPrintSetMasterReportID FSetMaster = FLibrary.Entry<TPrintSetMasterReportID>("SetMasterReportID");
  TPrintArchiveToPdf FArchiveToPdf = FLibrary.Entry<TPrintArchiveToPdf>("ArchiveToPdf");
  TPrintGetLastErrorText FLastError = FLibrary.Entry<TPrintGetLastErrorText>("PrintGetLastErrorText");
  TPrintFreeMemory FFree = FLibrary.Entry<TPrintFreeMemory>("PrintFreeMemory");

  std::string LastError() {
    char* text = nullptr;
    EXPECT_EQ(FLastError(&text), prOk);
    std::string result = text != nullptr ? text : "";
    FFree(text);
    return result;
  }
};

TEST_F(TPrintEntriesTest, AnswersDamagedTreesAndWrongOrderWithAReadableError) {
  FSetMaster(0);
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(FGetReport(&data, &size), prWrongOrder);
  EXPECT_NE(LastError().find("No pipelines"), std::string::npos);

  TPipeDataContainer good(nullptr);
  good.AddSubReport("Common", "SubReport_H1");
  good.SetStaticText("H1_Text", "x");
  uniobject::TUniStreamBytes stream;
  ASSERT_TRUE(good.UniList().SaveTo_ExternMemoryStream(stream, false, "", 17));
  EXPECT_EQ(FCreatePipelines(stream.data(), stream.size() / 2), prDamagedTree);
  EXPECT_NE(LastError().find("does not read"), std::string::npos);

  TPipeDataContainer unknown(nullptr);
  unknown.AddSubReport("Common", "SubReport_Macro");
  stream.clear();
  ASSERT_TRUE(unknown.UniList().SaveTo_ExternMemoryStream(stream, false, "", 17));
  EXPECT_EQ(FCreatePipelines(stream.data(), stream.size()), prDamagedTree);
  EXPECT_NE(LastError().find("SubReport_Macro"), std::string::npos);
  EXPECT_EQ(FCreatePipelines(nullptr, 10), prDamagedTree);

  const std::uint8_t junk[] = {'D', 'V', 'R', 'A', 0, 0, 0, 1};
  EXPECT_EQ(FArchiveToPdf(junk, sizeof junk, "", &data, &size), prDamagedTree);
  EXPECT_EQ(data, nullptr);
}

}  // namespace
}  // namespace report
