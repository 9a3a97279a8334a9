// The picture library bin/lib/ReportPicture.so as dovetta-calc uses it, without X display or Qt
// application: the picture it draws for a position is the picture this process draws for the same
// position, pixel for pixel, in metric and imperial units and with the caller's own display settings;
// bad input comes back as the library's reason; a missing library leaves the report without its picture
// and says so.
#include "report/anchor/picture_library.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "foundation/format_settings.h"
#include "foundation/quantity_values.h"
#include "foundation/unit_tables.h"
#include "picture/gl/picture_bitmap.h"
#include "report/anchor/picture_display_settings.h"
#include "report/anchor/picture_library_abi.h"
#include "test_support/command_output.h"
#include "test_support/surfaceless_egl.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace report {
namespace {

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
const std::filesystem::path cProgram = DOVETTA_PROGRAM_DIR;
const std::filesystem::path cStandIns = DOVETTA_PICTURE_STAND_IN_DIR;

// Puts the process-wide number format back when it goes.
class TFormatGuard {
 public:
  TFormatGuard() : FSaved(foundation::FormatSettings()) {}
  ~TFormatGuard() { foundation::FormatSettings() = FSaved; }
  TFormatGuard(const TFormatGuard&) = delete;
  TFormatGuard& operator=(const TFormatGuard&) = delete;

 private:
  foundation::TFormatSettings FSaved;
};

// The number of pixels in which two pictures of one size differ; -1 when their sizes differ.
long DifferingPixels(const QImage& aLeft, const QImage& aRight) {
  if (aLeft.size() != aRight.size()) return -1;
  const QImage left = aLeft.convertToFormat(QImage::Format_RGB32);
  const QImage right = aRight.convertToFormat(QImage::Format_RGB32);
  long differing = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x)
      differing += (left.pixel(x, y) & 0xFFFFFFU) != (right.pixel(x, y) & 0xFFFFFFU);
  return differing;
}

class TPictureLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!test_support::HasSurfacelessEgl())
      GTEST_SKIP() << "This machine has no EGL driver with Mesa's surfaceless platform";
  }
  test_support::UnitStateGuard FUnits;
  TFormatGuard FFormat;
  test_support::TempDir FTemp;
};

// The position as the window and the report show it: its project loaded, its unit system the display's.
struct TShownProject {
  explicit TShownProject(const std::filesystem::path& aFile) {
    if (Project.LoadFromFile(aFile) != core::TLoadProjectStatus::lpSuccess)
      throw std::runtime_error("The sample " + aFile.string() + " does not load: " + Project.LastLoadError());
  }
  core::TAnchorPosition& Shown(std::size_t aIndex) {
    core::TAnchorPosition& position = *Project.Positions()[aIndex];
    position.SetUnitSystem(position.GetUnitSystem(), false);
    return position;
  }
  core::TAnchorProject Project;
};

QImage LibraryPicture(TReportPictureLibrary& aLibrary, const core::TAnchorPosition& aPosition, QSize aSize) {
  const auto png = aLibrary.DrawPosition(aPosition, aSize.width(), aSize.height());
  if (!png) return {};
  return QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
}

// Every position of the metric and the imperial samples, at half the report's size (the report asks
// for 4 × 510 by 4 × 300 points) and once at the report's own size. The program's pixels are what
// picture::DrawPositionBitmap draws here with the same position, size, seed 1 and 4 samples.
TEST_F(TPictureLibraryTest, DrawsThePixelsTheProgramDrawsForEverySamplePosition) {
  TReportPictureLibrary library(cProgram / "lib");
  ASSERT_TRUE(library.IsReady()) << ::testing::PrintToString(library.Messages());
  const struct {
    const char* FProject;
    std::size_t FPosition;
    QSize FSize;
  } cCases[] = {{"metric_single.json", 0, {1020, 600}},      {"mechanical_edge.json", 0, {1020, 600}},
                {"mechanical_edge.json", 1, {2040, 1200}},   {"mechanical_edge.json", 2, {1020, 600}},
                {"adhesive_sustained.json", 0, {1020, 600}}, {"seismic_sdc_d.json", 0, {1020, 600}}};
  for (const auto& c : cCases) {
    SCOPED_TRACE(std::string(c.FProject) + " position " + std::to_string(c.FPosition + 1));
    TShownProject project(cProjects / c.FProject);
    const core::TAnchorPosition& position = project.Shown(c.FPosition);
    const QImage own = picture::DrawPositionBitmap(position, c.FSize);
    ASSERT_FALSE(own.isNull());
    const QImage fromLibrary = LibraryPicture(library, position, c.FSize);
    ASSERT_FALSE(fromLibrary.isNull()) << ::testing::PrintToString(library.Messages());
    EXPECT_EQ(DifferingPixels(own, fromLibrary), 0);
  }
  EXPECT_TRUE(library.Messages().empty()) << ::testing::PrintToString(library.Messages());
}

// Display settings the caller chose reach the library's labels: a decimal comma on a plate 10.5 in
// wide (its chain reads "10,5" instead of "10.5"), and the metric sample shown in centimetres (its
// 250 mm plate reads 25). Each changes the picture, and the library draws it as this process does.
TEST_F(TPictureLibraryTest, DrawsWithTheCallersNumberFormatAndDisplayUnits) {
  TReportPictureLibrary library(cProgram / "lib");
  ASSERT_TRUE(library.IsReady()) << ::testing::PrintToString(library.Messages());
  const QSize size(1020, 600);
  const struct {
    const char* FName;
    const char* FProject;
    std::function<void(core::TAnchorPosition&)> FPrepare;
    std::function<void()> FChange;
  } cCases[] = {
      {"decimal comma", "mechanical_edge.json",
       [](core::TAnchorPosition& aPosition) {
         aPosition.Geometry().AnchorPlate().FWidth.SetValueAndUnit(10.5, foundation::TLengthUnit::lu_in,
                                                                   true);
       },
       [] {
         foundation::FormatSettings() = {U',', U'.', U';'};
       }},
      {"centimetres", "metric_single.json", [](core::TAnchorPosition&) {},
       [] { foundation::TLengthValue::SetGlobalUnit(foundation::TLengthUnit::lu_cm); }},
  };
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FName);
    const TFormatGuard format;
    TShownProject project(cProjects / c.FProject);
    core::TAnchorPosition& position = project.Shown(0);
    c.FPrepare(position);
    const QImage before = picture::DrawPositionBitmap(position, size);
    c.FChange();
    const QImage own = picture::DrawPositionBitmap(position, size);
    EXPECT_GT(DifferingPixels(before, own), 0) << "the change shows nowhere in the picture";
    const QImage fromLibrary = LibraryPicture(library, position, size);
    ASSERT_FALSE(fromLibrary.isNull()) << ::testing::PrintToString(library.Messages());
    EXPECT_EQ(DifferingPixels(own, fromLibrary), 0);
  }
}

// What the library refuses comes back with its reason, and nothing is drawn.
TEST_F(TPictureLibraryTest, RefusesBadInputWithTheLibrarysReason) {
  TReportPictureLibrary library(cProgram / "lib");
  ASSERT_TRUE(library.IsReady()) << ::testing::PrintToString(library.Messages());
  TShownProject project(cProjects / "metric_single.json");
  const std::string position = core::TAnchorFileIOUtils::PositionToJSON(project.Shown(0));
  const std::string display = DisplaySettingsToJSON();
  const struct {
    const char* FName;
    std::string FProject;
    int FIndex;
    std::string FDisplay;
    int FWidth, FSamples;
    const char* FReason;
  } cCases[] = {
      {"no JSON", "{\"FVersion\":", 0, display, 100, 4, "The project file cannot be read"},
      {"no position there", position, 1, display, 100, 4,
       "The project has no position at place 1 (it holds 1)"},
      {"negative place", position, -1, display, 100, 4, "no position at place -1"},
      {"display settings of nothing", position, 0, "{}", 100, 4, "The display settings have no \"FFormat\""},
      {"display settings cut short", position, 0, display.substr(0, display.size() / 2), 100, 4,
       "The display settings do not read"},
      {"empty picture", position, 0, display, 0, 4, "The picture size 0 x 60 lies outside 1..16384"},
      {"too many samples", position, 0, display, 100, 17, "The sample count 17 lies outside 0..16"},
  };
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FName);
    const std::size_t before = library.Messages().size();
    EXPECT_FALSE(library.DrawProject(c.FProject, c.FIndex, c.FDisplay, c.FWidth, 60, c.FSamples));
    ASSERT_EQ(library.Messages().size(), before + 1);
    EXPECT_NE(library.Messages().back().find(c.FReason), std::string::npos) << library.Messages().back();
  }
  // The library is still good for the next picture.
  EXPECT_TRUE(library.DrawProject(position, 0, display, 100, 60, 0));
}

// A library folder without a usable picture library: the client says why, the drawer draws nothing
// and tells it once however many pictures are asked for.
TEST_F(TPictureLibraryTest, SaysWhyThereIsNoPictureWithoutAUsableLibrary) {
  const std::filesystem::path missing = FTemp.Path() / "missing";
  const std::filesystem::path damaged = FTemp.Path() / "damaged";
  std::filesystem::create_directories(missing);
  std::filesystem::create_directories(damaged);
  test_support::WriteFile(damaged / "ReportPicture.so", "no shared library");
  const struct {
    std::filesystem::path FFolder;
    std::string FMessage;
  } cCases[] = {{missing, "The picture library " + (missing / "ReportPicture.so").string() + " is missing"},
                {damaged, "The picture library does not load: "},
                {cStandIns / "old_version" / "lib",
                 "The picture library " + (cStandIns / "old_version" / "lib" / "ReportPicture.so").string() +
                     " is of version 2, this program needs version 1"},
                {cStandIns / "no_entry" / "lib",
                 "The picture library " + (cStandIns / "no_entry" / "lib" / "ReportPicture.so").string() +
                     " has no entry ReportPictureDrawPosition"}};
  TShownProject project(cProjects / "metric_single.json");
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FFolder.string());
    TReportPictureLibrary library(c.FFolder);
    EXPECT_FALSE(library.IsReady());
    ASSERT_EQ(library.Messages().size(), 1U);
    EXPECT_EQ(library.Messages()[0].rfind(c.FMessage, 0), 0U) << library.Messages()[0];
    EXPECT_FALSE(library.DrawPosition(project.Shown(0), 100, 60));

    std::vector<std::string> told;
    const TReportPictureDrawer drawer =
        LibraryPictureDrawer(c.FFolder, [&](const std::string& aMessage) { told.push_back(aMessage); });
    EXPECT_FALSE(drawer(project.Shown(0), 100, 60));
    EXPECT_FALSE(drawer(project.Shown(0), 100, 60));
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0], library.Messages()[0]);
  }
}

// A library that fails to draw: its own text is told, each time it fails, and nothing is drawn.
TEST_F(TPictureLibraryTest, TellsTheLibrarysOwnTextWhenItCannotDraw) {
  TShownProject project(cProjects / "metric_single.json");
  std::vector<std::string> told;
  const TReportPictureDrawer drawer = LibraryPictureDrawer(
      cStandIns / "fail" / "lib", [&](const std::string& aMessage) { told.push_back(aMessage); });
  EXPECT_FALSE(drawer(project.Shown(0), 100, 60));
  EXPECT_FALSE(drawer(project.Shown(0), 100, 60));
  const std::string text =
      "The picture library could not draw the anchor picture: no OpenGL driver on this stand-in";
  EXPECT_EQ(told, (std::vector<std::string>{text, text}));
}

// The display settings come back exactly: a metric display with changed decimals and suffix and a
// decimal comma read back into reset tables give the tables and separators that were written.
TEST(TPictureDisplaySettings, ComeBackExactlyAndABadTextChangesNothing) {
  const test_support::UnitStateGuard units;
  const TFormatGuard format;
  foundation::TLengthValue::SetGlobalUnit(foundation::TLengthUnit::lu_cm);
  foundation::TLengthValue::SetDecimalPlaces(foundation::TLengthUnit::lu_cm, 3);
  foundation::TLengthValue::SetUnitSuffix(foundation::TLengthUnit::lu_cm, "cm\u00B2?");
  foundation::FormatSettings() = {U',', U'\u00A0', U';'};
  const std::vector<foundation::TUnitTableState> written = foundation::SaveUnitTables();
  const std::string text = DisplaySettingsToJSON();
  foundation::ResetUnitTables();
  foundation::FormatSettings() = foundation::TFormatSettings::Invariant();
  InstallDisplaySettings(text);
  const std::vector<foundation::TUnitTableState> read = foundation::SaveUnitTables();
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].GlobalUnit, written[i].GlobalUnit) << i;
    EXPECT_EQ(read[i].DecimalPlaces, written[i].DecimalPlaces) << i;
    EXPECT_EQ(read[i].UnitSuffix, written[i].UnitSuffix) << i;
    EXPECT_EQ(read[i].UnitSIValue, written[i].UnitSIValue) << i;  // exact, not near
  }
  EXPECT_EQ(foundation::TLengthValue::GetGlobalUnit(), foundation::TLengthUnit::lu_cm);
  EXPECT_EQ(foundation::FormatSettings(), (foundation::TFormatSettings{U',', U'\u00A0', U';'}));

  // A text that does not read or does not fit changes nothing: the centimetres and the decimal comma
  // read back above stay.
  const auto first = [&](const char* aPattern, const char* aBy) {
    return std::regex_replace(text, std::regex(aPattern), aBy, std::regex_constants::format_first_only);
  };
  const struct {
    const char* FName;
    std::string FText;
    const char* FReason;
  } cBad[] = {
      {"no tables", std::regex_replace(text, std::regex(R"("FUnitTables":\[.*\])"), "\"FUnitTables\":[]"),
       "do not fit this program's units"},
      {"display unit beyond its table", first(R"("FGlobalUnit":[0-9]+)", "\"FGlobalUnit\":99"),
       "\"FGlobalUnit\" lies outside"},
      {"no decimal separator", first(R"("FDecimalSeparator":[0-9]+)", "\"FDecimalSeparator\":0"),
       "\"FDecimalSeparator\" lies outside 1..1114111"},
      {"unit size no number", first(R"("FUnitSIValue":\["[^"]*")", "\"FUnitSIValue\":[\"1e\""),
       "the unit size \"1e\", which is no number"},
      {"not JSON", text.substr(0, 20), "The display settings do not read"},
  };
  for (const auto& bad : cBad) {
    SCOPED_TRACE(bad.FName);
    ASSERT_NE(bad.FText, text);
    try {
      InstallDisplaySettings(bad.FText);
      ADD_FAILURE() << "installed";
    } catch (const EPictureDisplaySettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.FReason), std::string::npos) << e.what();
    }
    EXPECT_EQ(foundation::TLengthValue::GetGlobalUnit(), foundation::TLengthUnit::lu_cm);
    EXPECT_EQ(foundation::TLengthValue::GetDecimalPlaces(foundation::TLengthUnit::lu_cm), 3);
    EXPECT_EQ(foundation::FormatSettings(), (foundation::TFormatSettings{U',', U'\u00A0', U';'}));
  }
}

// dovetta-calc in an install without the picture library: the report is written, a valid PDF with
// the note in the picture's place and no picture, and stderr says why.
TEST_F(TPictureLibraryTest, DovettaCalcWritesTheReportWithoutItsPictureWhenTheLibraryIsMissing) {
  const std::filesystem::path bin = FTemp.Path() / "bin";
  std::filesystem::create_directories(bin / "lib");
  std::filesystem::copy_file(cProgram / "dovetta-calc", bin / "dovetta-calc");
  std::filesystem::permissions(bin / "dovetta-calc", std::filesystem::perms::owner_all);
  std::filesystem::create_directory_symlink(cProgram / "data", bin / "data");
  for (const auto& library : std::filesystem::directory_iterator(cProgram / "lib"))
    if (library.path().filename() != "ReportPicture.so")
      std::filesystem::create_symlink(library.path(), bin / "lib" / library.path().filename());
  const std::filesystem::path pdf = FTemp.Path() / "report.pdf";
  const std::filesystem::path err = FTemp.Path() / "stderr.txt";
  const std::string output = test_support::CommandOutput(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + test_support::Quoted(bin / "dovetta-calc") + " " +
      test_support::Quoted(cProjects / "metric_single.json") + " --report " + test_support::Quoted(pdf) +
      " 2>" + test_support::Quoted(err));
  EXPECT_NE(output.find(" pages | "), std::string::npos) << output;
  // Told once, as the first line (Qt may add lines of its own after it).
  const std::string told = "dovetta-calc: the report goes without its anchor picture: The picture library " +
                           (bin / "lib" / "ReportPicture.so").string() + " is missing\n";
  const std::string errors = test_support::ReadFile(err);
  EXPECT_EQ(errors.rfind(told, 0), 0U) << errors;
  EXPECT_EQ(errors.find(told, 1), std::string::npos) << errors;
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(test_support::CommandOutput("pdfinfo " + test_support::Quoted(pdf)).find("Pages:"),
            std::string::npos);
  EXPECT_NE(test_support::CommandOutput("pdftotext " + test_support::Quoted(pdf) + " -")
                .find(cPictureNotAvailableText),
            std::string::npos);
  EXPECT_FALSE(std::regex_search(test_support::CommandOutput("pdfimages -list " + test_support::Quoted(pdf)),
                                 std::regex(R"(\s2040\s+1200\s)")));
}

}  // namespace
}  // namespace report
