// The report's anchor picture drawn as a server draws it: no X display, no Qt application; ctest runs
// these with DISPLAY unset and without xvfb-run. The drawer over the real picture, the report built
// over the real libraries and report library, and dovetta-calc --report writing the PDF.
#include "report/picture/report_picture.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_run.h"
#include "report/anchor/anchor_report_output.h"
#include "report/content/print_library_abi.h"
#include "test_support/command_output.h"
#include "test_support/surfaceless_egl.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace report {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
const std::filesystem::path cProgram = DOVETTA_PROGRAM_DIR;

// The imperial samples print on Letter, 612 points wide; the report library gives the picture field
// the body's width, 612 - 85 = 527 points, and 300 points of height. The report asks for four times
// that: 2108 by 1200.
constexpr int cPictureWidth = 4 * 527;
constexpr int cPictureHeight = 4 * 300;

QImage Decoded(const uniobject::TUniPicture& aPicture) {
  return QImage::fromData(aPicture.FData.data(), static_cast<int>(aPicture.FData.size()), "PNG");
}

// Pixels whose every channel is below 100: the picture's lines and labels on its light ground.
int DarkPixels(const QImage& aImage) {
  int dark = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QRgb c = aImage.pixel(x, y);
      dark += qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100 ? 1 : 0;
    }
  return dark;
}

TEST(TPngPicture, CarriesEveryPixelAndRefusesANullImage) {
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                              {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(12, 34, 56)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, colours[y][x]);
  const auto picture = PngPicture(image);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->FGraphicKind, rpkPng);
  const QImage back = Decoded(*picture);
  ASSERT_EQ(back.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(back.pixel(x, y) & 0xFFFFFFU, colours[y][x] & 0xFFFFFFU) << x << "," << y;
  EXPECT_FALSE(PngPicture(QImage()));
}

class TReportPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!test_support::HasSurfacelessEgl())
      GTEST_SKIP() << "This machine has no EGL driver with Mesa's surfaceless platform";
  }
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FTemp;
};

// The wedge group near an edge, combination 2: the report asks for the picture at four times the field
// the library gives, the picture is drawn (no note in its place) and the PDF carries it at that size.
TEST_F(TReportPictureTest, PutsThePositionsPictureIntoTheReportAtFourTimesItsField) {
  core::TDesignSession session{platform::TProgramPaths(DOVETTA_PROGRAM_DIR)};
  core::TDesignRun run{session};
  run.SetKeepResults(true);
  run.Open(cProjects / "mechanical_edge.json");
  ASSERT_TRUE(run.DesignPosition(2, std::nullopt).Designed());

  int askedWidth = 0, askedHeight = 0;
  std::optional<uniobject::TUniPicture> drawn;
  TAnchorReportRequest request;
  request.FLibraryFolder = session.Paths().LibraryFolder();
  request.FDataFolder = session.Paths().DataFolder();
  request.FTreeDumps = true;
  request.FPictureDrawer = [&](const core::TAnchorPosition& aPosition, int aWidth, int aHeight) {
    askedWidth = aWidth, askedHeight = aHeight;
    drawn = AnchorPictureDrawer()(aPosition, aWidth, aHeight);
    return drawn;
  };
  const TAnchorReportOutput made = MakeAnchorReport(session, request);
  ASSERT_TRUE(made.Built()) << ::testing::PrintToString(made.FMessages);
  EXPECT_EQ(askedWidth, cPictureWidth);
  EXPECT_EQ(askedHeight, cPictureHeight);
  ASSERT_TRUE(drawn);
  const QImage image = Decoded(*drawn);
  EXPECT_EQ(image.size(), QSize(cPictureWidth, cPictureHeight));
  EXPECT_GT(DarkPixels(image), 500);
  const std::string& pipelines = made.FTreeDumps.at("CreatePipelines");
  EXPECT_EQ(pipelines.find(cPictureNotAvailableText), std::string::npos);
  EXPECT_NE(pipelines.find("Bild_Bild"), std::string::npos);

  const std::filesystem::path pdf = FTemp.Path() / "report.pdf";
  SaveReportPdf(pdf, made.FPdf);
  const std::string images = test_support::CommandOutput("pdfimages -list " + test_support::Quoted(pdf));
  EXPECT_TRUE(std::regex_search(images, std::regex(R"(\s2108\s+1200\s)"))) << images;
  EXPECT_EQ(test_support::CommandOutput("pdftotext " + test_support::Quoted(pdf) + " -")
                .find(cPictureNotAvailableText),
            std::string::npos);
}

// The command line on a server: the seismic adhesive sample's report with its picture, no display.
TEST_F(TReportPictureTest, DovettaCalcWritesTheReportWithItsPictureWithoutADisplay) {
  const std::filesystem::path pdf = FTemp.Path() / "seismic.pdf";
  const std::string output = test_support::CommandOutput(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + test_support::Quoted(cProgram / "dovetta-calc") + " " +
      test_support::Quoted(cProjects / "seismic_sdc_d.json") + " --report " + test_support::Quoted(pdf) +
      " 2>&1");
  ASSERT_TRUE(std::filesystem::exists(pdf)) << output;
  EXPECT_NE(output.find(" pages | "), std::string::npos) << output;
  const std::string images = test_support::CommandOutput("pdfimages -list " + test_support::Quoted(pdf));
  EXPECT_TRUE(std::regex_search(images, std::regex(R"(\s2108\s+1200\s)"))) << images;
  EXPECT_EQ(test_support::CommandOutput("pdftotext " + test_support::Quoted(pdf) + " -")
                .find(cPictureNotAvailableText),
            std::string::npos);
}

// The pages an engineer looks at, with the picture, as PNG in the build folder: the adhesive sample in
// seismic design category D (its anchor's seismic bond and breakout proofs) and the wedge group near
// an edge (combination 2). Each page of the PDF is one picture.
TEST_F(TReportPictureTest, RendersTheSeismicAdhesiveAndTheMechanicalReportToPagesToLookAt) {
  const std::filesystem::path pages = DOVETTA_REPORT_PAGES_DIR;
  std::filesystem::create_directories(pages);
  std::string adhesive = test_support::ReadFile(cProjects / "adhesive_sustained.json");
  const std::string categoryA = "\"FCategoryACI\":\"scA\"";
  ASSERT_NE(adhesive.find(categoryA), std::string::npos);
  adhesive.replace(adhesive.find(categoryA), categoryA.size(), "\"FCategoryACI\":\"scD\"");
  test_support::WriteFile(FTemp.File("seismic_adhesive.json"), adhesive);
  const struct {
    std::filesystem::path FProject;
    int FPosition;
    const char* FName;
  } cReports[] = {{FTemp.File("seismic_adhesive.json"), 1, "seismic_adhesive"},
                  {cProjects / "mechanical_edge.json", 2, "mechanical"}};
  for (const auto& report : cReports) {
    SCOPED_TRACE(report.FName);
    const std::filesystem::path pdf = pages / (std::string(report.FName) + ".pdf");
    const std::string output = test_support::CommandOutput(
        test_support::Quoted(cProgram / "dovetta-calc") + " " + test_support::Quoted(report.FProject) +
        " --position " + std::to_string(report.FPosition) + " --report " + test_support::Quoted(pdf) +
        " 2>&1");
    std::smatch count;
    ASSERT_TRUE(std::regex_search(output, count, std::regex(R"(\| ([0-9]+) pages \|)"))) << output;
    for (const auto& old : std::filesystem::directory_iterator(pages))
      if (old.path().filename().string().rfind(std::string(report.FName) + "-page", 0) == 0)
        std::filesystem::remove(old.path());
    const std::string stem = (pages / (std::string(report.FName) + "-page")).string();
    ASSERT_EQ(std::system(("pdftoppm -r 100 -png " + test_support::Quoted(pdf) + " '" + stem + "'").c_str()),
              0);
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(pages))
      pictures += file.path().filename().string().rfind(std::string(report.FName) + "-page", 0) == 0 ? 1 : 0;
    EXPECT_EQ(pictures, std::stoi(count[1]));
  }
  // The seismic adhesive report carries the seismic factor of its bond and breakout blocks.
  const std::string text =
      test_support::CommandOutput("pdftotext " + test_support::Quoted(pages / "seismic_adhesive.pdf") + " -");
  EXPECT_NE(text.find("Bond failure - Tension"), std::string::npos);
  EXPECT_NE(text.find("seismic"), std::string::npos);
}

}  // namespace
}  // namespace report
