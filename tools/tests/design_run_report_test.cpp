// The report dovetta-calc writes: in the language the program was last used in or the one --language
// names, with the dates as the window's report writes them, read back from the PDF through pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/session/registry_utils.h"
#include "test_support/command_output.h"
#include "test_support/pdf_text.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"
#include "tools/design_run.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

const fs::path cProgram = DOVETTA_PROGRAM_DIR;
const fs::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

TRun Command(std::vector<std::string> aArguments) {
  std::ostringstream out, err;
  const int status = RunDesignCommand(aArguments, platform::TProgramPaths(cProgram), out, err);
  return {status, out.str(), err.str()};
}

// Today's day, month and year on this computer's calendar, as the report's "today" is.
struct TDay {
  int Year, Month, Day;
};
TDay Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The settings the program was last used with live in a folder of the test's own.
class TDesignReportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old) FOldConfigHome = old;
    ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
  }
  void TearDown() override {
    FOldConfigHome ? ::setenv("XDG_CONFIG_HOME", FOldConfigHome->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  }

  test_support::UnitStateGuard FUnits;
  test_support::TempDir FConfig;
  test_support::TempDir FFolder;
  std::optional<std::string> FOldConfigHome;
};

// The stored language decides unless --language names one (in any case); the report's headings and its
// date follow it: English month first, Spanish day first, both with four-digit years, never the
// "yyyy-mm-dd" form the command wrote before.
TEST_F(TDesignReportCommandTest, WritesTheReportInTheStoredOrTheChosenLanguage) {
  const TDay today = Today();
  const std::string english =
      std::to_string(today.Month) + "/" + std::to_string(today.Day) + "/" + std::to_string(today.Year);
  const std::string spanish =
      std::to_string(today.Day) + "/" + std::to_string(today.Month) + "/" + std::to_string(today.Year);
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", today.Year, today.Month, today.Day);
  const struct {
    const char* Name;
    int StoredLanguageId;  // 1033 English (United States), 3082 Spanish (Spain), the catalogue's ids
    std::vector<std::string> Option;
    bool Spanish;
  } cases[] = {
      {"stored English", 1033, {}, false},
      {"stored Spanish", 3082, {}, true},
      {"stored Spanish, --language English", 3082, {"--language", "English"}, false},
      {"stored English, --language spanish", 1033, {"--language", "spanish"}, true},
      {"stored English, --language SPANISH", 1033, {"--language", "SPANISH"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    core::TCommonRegistryUtils().SetLanguageID(c.StoredLanguageId);
    const fs::path pdf = FFolder.Path() / "report.pdf";
    std::vector<std::string> arguments = {(cProjects / "seismic_sdc_d.json").string(), "--report",
                                          pdf.string()};
    arguments.insert(arguments.end(), c.Option.begin(), c.Option.end());
    const TRun run = Command(arguments);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string text = test_support::PdfText(pdf, true);
    ASSERT_FALSE(text.empty());
    // The proofs' heading (text 20000213) and the notes' heading (text 20000212).
    EXPECT_EQ(text.find(c.Spanish ? "Verificaciones" : "Verifications") != std::string::npos, true) << text;
    EXPECT_EQ(text.find(c.Spanish ? "Sugerencias" : "Notes") != std::string::npos, true) << text;
    EXPECT_EQ(text.find(c.Spanish ? "Verifications" : "Verificaciones"), std::string::npos);
    EXPECT_NE(text.find(c.Spanish ? spanish : english), std::string::npos) << text;
    EXPECT_EQ(text.find(iso), std::string::npos) << text;
    // Nothing of it is written back: the next start still finds the stored language.
    EXPECT_EQ(core::TCommonRegistryUtils().LanguageID(), c.StoredLanguageId);
  }
}

// The project file with aFrom replaced by aTo, in the test's folder.
fs::path SampleWith(const fs::path& aFolder, const std::string& aFrom, const std::string& aTo) {
  std::string text = test_support::ReadFile(cProjects / "seismic_sdc_d.json");
  const std::size_t at = text.find(aFrom);
  if (at != std::string::npos) text.replace(at, aFrom.size(), aTo);
  const fs::path file = aFolder / "project.json";
  test_support::WriteFile(file, text);
  return file;
}

// The load factors the report names are those the design used: under ACI 318-14 its one set (5.3)
// whatever the file keeps (the sample keeps the set of the earlier editions, 9.2); under 318-11 and
// 318-08 the set the file keeps.
TEST_F(TDesignReportCommandTest, NamesTheLoadFactorsTheDesignUsed) {
  const std::string edition = R"("FDesignMethodACI318":"dmACI318_14")";
  const std::string factors = R"("FACI_LoadFactor":"lfACI318_Section_9_2")";
  const struct {
    const char* Name;
    std::string From, To;
    const char* Printed;
    std::vector<const char*> NotPrinted;
  } cases[] = {
      {"318-14 keeping 9.2", edition, edition, "ACI 318 Section 5.3", {"Section 9.2", "Appendix C"}},
      {"318-14 keeping Appendix C",
       factors,
       R"("FACI_LoadFactor":"lfACI318_Appendix_C")",
       "ACI 318 Section 5.3",
       {"Section 9.2", "Appendix C"}},
      {"318-11 keeping 9.2",
       edition,
       R"("FDesignMethodACI318":"dmACI318_11")",
       "ACI 318 Section 9.2",
       {"Section 5.3", "Appendix C"}},
      {"318-08 keeping 9.2",
       edition,
       R"("FDesignMethodACI318":"dmACI318_08")",
       "ACI 318 Section 9.2",
       {"Section 5.3", "Appendix C"}},
  };
  core::TCommonRegistryUtils().SetLanguageID(1033);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path project = SampleWith(FFolder.Path(), c.From, c.To);
    const fs::path pdf = FFolder.Path() / "factors.pdf";
    const TRun run = Command({project.string(), "--report", pdf.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string text = test_support::PdfText(pdf, true);
    EXPECT_NE(text.find(c.Printed), std::string::npos) << text;
    for (const char* other : c.NotPrinted) EXPECT_EQ(text.find(other), std::string::npos) << other;
  }
}

// The Spanish report writes the factors of its seismic note with the separator its tables use (the
// program's number format, a point here), not with the comma the Spanish text would have.
TEST_F(TDesignReportCommandTest, TheSpanishReportWritesItsFactorsAsItsTablesDo) {
  const fs::path pdf = FFolder.Path() / "sismo.pdf";
  const TRun run = Command(
      {(cProjects / "seismic_sdc_d.json").string(), "--report", pdf.string(), "--language", "Spanish"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string text = test_support::PdfText(pdf);
  EXPECT_NE(text.find("factor 0.75"), std::string::npos) << text;
  EXPECT_EQ(text.find("0,75"), std::string::npos) << text;
}

// The report names the approval's temperature row the design took: the sample adhesive has the rows
// 130 / 110 °F and 176 / 122 °F, so a stored 150 / 115 °F (above the first row's short-term maximum) is
// designed with 176 / 122 °F and a stored 43 / 20 °C (109.4 / 68 °F) with 130 / 110 °F; in Spanish as well.
TEST_F(TDesignReportCommandTest, NamesTheTemperatureRowOfTheApprovalThatWasApplied) {
  const std::string sample = test_support::ReadFile(cProjects / "adhesive_sustained.json");
  const std::string stored =
      R"("FMaxShortTermTemperature":{"FValue":43,"FUnit":"tu_GradCelsius"},"FMaxLongTermTermparature":{"FValue":20,"FUnit":"tu_GradCelsius"})";
  ASSERT_NE(sample.find(stored), std::string::npos);
  const struct {
    const char* Temperatures;
    const char* Language;
    const char* Printed;
  } cases[] = {
      {R"("FMaxShortTermTemperature":{"FValue":150,"FUnit":"tu_GradFahrenheit"},"FMaxLongTermTermparature":{"FValue":115,"FUnit":"tu_GradFahrenheit"})",
       "English", "Temperature range of the approval applied"},
      {stored.c_str(), "English", "Temperature range of the approval applied"},
      {R"("FMaxShortTermTemperature":{"FValue":150,"FUnit":"tu_GradFahrenheit"},"FMaxLongTermTermparature":{"FValue":115,"FUnit":"tu_GradFahrenheit"})",
       "Spanish", "Rango de temperatura de la homologación aplicado"},
  };
  const char* const rows[] = {"176 / 122", "130 / 110", "176 / 122"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.Temperatures);
    std::string text = sample;
    text.replace(text.find(stored), stored.size(), c.Temperatures);
    const fs::path project = FFolder.Path() / "temperatures.json";
    test_support::WriteFile(project, text);
    const fs::path pdf = FFolder.Path() / "temperatures.pdf";
    const TRun run = Command({project.string(), "--report", pdf.string(), "--language", c.Language});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string printed = test_support::PdfText(pdf, true);
    const std::size_t label = printed.find(c.Printed);
    ASSERT_NE(label, std::string::npos) << printed;
    const std::string line = printed.substr(label, printed.find('\n', label) - label);
    const std::size_t row = line.find(std::string(" ") + rows[i] + " ");
    EXPECT_NE(row, std::string::npos) << line;
    EXPECT_NE(line.find("°F", row), std::string::npos) << line;
  }
}

TEST_F(TDesignReportCommandTest, RefusesALanguageItHasNotAndALanguageWithoutAReport) {
  const std::string project = (cProjects / "seismic_sdc_d.json").string();
  const std::string pdf = (FFolder.Path() / "refused.pdf").string();
  const struct {
    std::vector<std::string> Arguments;
    const char* Message;
  } cases[] = {
      {{project, "--report", pdf, "--language", "German"}, "--language takes English or Spanish"},
      {{project, "--report", pdf, "--language"}, "--language needs a value"},
      {{project, "--language", "Spanish"}, "--language goes with --report"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRun run = Command(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(pdf));
  }
}

}  // namespace
}  // namespace tools
