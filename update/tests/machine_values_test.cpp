#include "update/machine_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "test_support/temp_dir.h"

namespace {

update::TTimePoint Local(int aYear, int aMonth, int aDay, int aHour, int aMinute) {
  std::tm local{};
  local.tm_year = aYear - 1900, local.tm_mon = aMonth - 1, local.tm_mday = aDay;
  local.tm_hour = aHour, local.tm_min = aMinute, local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST(DateTime, CountsDaysSinceTheEndOf1899) {
  // 2000-01-01 is day 36526 of the date-time numbers (the published serial of that date);
  // 1899-12-31 12:00 is one day and a half after the start.
  EXPECT_DOUBLE_EQ(update::ToDateTime(Local(2000, 1, 1, 0, 0)), 36526.0);
  EXPECT_DOUBLE_EQ(update::ToDateTime(Local(1899, 12, 31, 12, 0)), 1.5);
  EXPECT_EQ(update::FromDateTime(36526.25), Local(2000, 1, 1, 6, 0));
  EXPECT_FALSE(update::FromDateTime(0));
  EXPECT_FALSE(update::FromDateTime(std::nan("")));
  EXPECT_FALSE(update::FromDateTime(1e300));
}

class TMachineValuesTest : public ::testing::Test {
 protected:
  TMachineValuesTest() { FConfig.FRoot = FDir.Path(); }
  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
};

// The values are state the service writes: they lie with its other state below /var/lib, not with
// the configuration in /etc.
TEST_F(TMachineValuesTest, LieInTheDataFolderNotTheMachineFolder) {
  ASSERT_TRUE(update::RegWriteString(FConfig, update::FenwaKey, "InstallDir", "/opt/dovetta/"));
  EXPECT_TRUE(std::filesystem::is_regular_file(FConfig.DataDir() / update::MachineValuesFileName));
  EXPECT_FALSE(std::filesystem::exists(FConfig.MachineDir() / update::MachineValuesFileName));
}

TEST_F(TMachineValuesTest, WritesAndReadsValuesByKeyAndName) {
  using namespace update;
  std::string text;
  double number = 0;
  bool flag = false;
  EXPECT_FALSE(RegTryReadString(FConfig, FenwaKey, "LastRemind", text));
  ASSERT_TRUE(RegWriteString(FConfig, FenwaKey, "LastRemind", "17.12.2026"));
  ASSERT_TRUE(RegWriteDateTime(FConfig, FenwaKey, "LastUpdateCheck", 46000.5));
  ASSERT_TRUE(RegWriteBool(FConfig, UpdateKey, "NoModules", true));
  ASSERT_TRUE(RegTryReadString(FConfig, FenwaKey, "LastRemind", text));
  EXPECT_EQ(text, "17.12.2026");
  ASSERT_TRUE(RegTryReadDateTime(FConfig, FenwaKey, "LastUpdateCheck", number));
  EXPECT_EQ(number, 46000.5);
  EXPECT_FALSE(RegTryReadBool(FConfig, FenwaKey, "LastRemind", flag));  // a text is no Boolean
  EXPECT_FALSE(ModulesEnabled(FConfig));
  EXPECT_EQ(ReadLastUpdateCheck(FConfig), FromDateTime(46000.5));
  EXPECT_FALSE(ReadLastUpdateInstalled(FConfig));

  EXPECT_TRUE(RegDeleteValue(FConfig, UpdateKey, "NoModules"));
  EXPECT_TRUE(RegDeleteValue(FConfig, UpdateKey, "NoModules"));   // already gone
  EXPECT_FALSE(RegDeleteValue(FConfig, "Software\\Other", "X"));  // no such key
  EXPECT_TRUE(ModulesEnabled(FConfig));
  EXPECT_EQ(GetInstallDir(FConfig), (FDir.Path() / "opt/dovetta").string() + "/");
}

}  // namespace
