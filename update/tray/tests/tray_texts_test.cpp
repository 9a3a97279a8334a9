#include "update/tray/tray_texts.h"

#include <gtest/gtest.h>

#include <ctime>

#include "update/tray/tests/tray_fixture.h"

namespace {

using update::TUpdateProgress;
using update::TUpdateStatus;

update::TTimePoint Local(int aYear, int aMonth, int aDay, int aHour, int aMinute) {
  std::tm tm{};
  tm.tm_year = aYear - 1900;
  tm.tm_mon = aMonth - 1;
  tm.tm_mday = aDay;
  tm.tm_hour = aHour;
  tm.tm_min = aMinute;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST(TTrayTexts, FillsPlaceholdersInOrderWithoutPrintf) {
  EXPECT_EQ(update::FillText("%d of %d files", {"3", "7"}), "3 of 7 files");
  EXPECT_EQ(update::FillText("%s at %s", {"Today", "14:05"}), "Today at 14:05");
  // A library's pattern with more placeholders than arguments, or printf directives, stays harmless.
  EXPECT_EQ(update::FillText("%s %s %n %x 100%%", {"a"}), "a  %n %x 100%");
}

TEST(TTrayTexts, DownloadProgressInKilobytesOrMegabytes) {
  const struct {
    std::int64_t FDone, FTotal;
    char FSeparator;
    int FPosition, FMaximum;
    const char* FText;
  } cases[] = {
      // 524288 / 1024 = 512 KB of 1048576 / 1024 = 1024 KB; 1024 KB is not above 1024: KB.
      {524288, 1048576, '.', 512, 1024, "2 of 5 files downloaded (512 / 1024 KB)"},
      // 1048576 B = 1024 KB = 1.00 MB of 3145728 B = 3072 KB = 3.00 MB; the user's separator.
      {1048576, 3145728, ',', 1024, 3072, "2 of 5 files downloaded (1,00 / 3,00 MB)"},
      {1048576, 3145728, '.', 1024, 3072, "2 of 5 files downloaded (1.00 / 3.00 MB)"},
      // 2560 B = 2.5 KB rounds half to even: 2 KB; 1537 KB of total = 1.50 MB (1537/1024 = 1.5009...).
      {2560, 1573888, '.', 2, 1537, "2 of 5 files downloaded (0.00 / 1.50 MB)"},
  };
  for (const auto& c : cases) {
    TUpdateProgress progress{TUpdateStatus::usDownloading, 2, 5, c.FDone, c.FTotal};
    const auto view = update::DownloadProgressView(progress, tray_test::Text, c.FSeparator);
    EXPECT_FALSE(view.FMarquee);
    EXPECT_TRUE(view.FCounting);
    EXPECT_EQ(view.FPosition, c.FPosition);
    EXPECT_EQ(view.FMaximum, c.FMaximum);
    EXPECT_EQ(view.FText, c.FText);
  }
}

TEST(TTrayTexts, ProgressFallsBackToFilesThenMarquee) {
  const auto byFiles =
      update::DownloadProgressView({TUpdateStatus::usDownloading, 1, 4, 0, 0}, tray_test::Text, '.');
  EXPECT_EQ(byFiles.FText, "1 of 4 files downloaded");
  EXPECT_EQ(byFiles.FMaximum, 4);
  EXPECT_TRUE(update::DownloadProgressView({TUpdateStatus::usDownloading, 0, 0, 0, 0}, tray_test::Text, '.')
                  .FMarquee);
  EXPECT_TRUE(
      update::FileCheckProgressView({TUpdateStatus::usFileChecking, 0, 0, 0, 0}, tray_test::Text).FMarquee);
  EXPECT_EQ(update::FileCheckProgressView({TUpdateStatus::usFileChecking, 3, 9, 0, 0}, tray_test::Text).FText,
            "3 of 9 files checked");
  EXPECT_EQ(update::InstallProgressView({TUpdateStatus::usInstalling, 1, 2, 0, 0}, tray_test::Text).FText,
            "1 of 2 files copied");
  // Every file copied: the post-install step, no numbers.
  EXPECT_TRUE(
      update::InstallProgressView({TUpdateStatus::usInstalling, 2, 2, 0, 0}, tray_test::Text).FMarquee);
}

TEST(TTrayTexts, UpdateTimeSaysTodayYesterdayOrHowManyDaysAgo) {
  const auto now = Local(2026, 6, 10, 9, 30);
  const auto format = update::IsoDateTimeFormat();
  const struct {
    update::TTimePoint FTime;
    const char* FText;
  } cases[] = {
      {Local(2026, 6, 10, 0, 5), "Today at 00:05"},
      {Local(2026, 6, 9, 14, 5), "Yesterday at 14:05"},
      // Calendar days count, not 24-hour spans: 7 June 23:59 is three days before 10 June.
      {Local(2026, 6, 7, 23, 59), "2026-06-07 at 23:59 (3 days ago)"},
      {Local(2026, 5, 31, 8, 0), "2026-05-31 at 08:00 (10 days ago)"},
      // Ahead of the clock (a clock set back): later today is today; a later day is only its date and
      // time, never a negative number of days.
      {Local(2026, 6, 10, 18, 0), "Today at 18:00"},
      {Local(2026, 6, 11, 8, 0), "2026-06-11 at 08:00"},
      {Local(2026, 7, 10, 8, 0), "2026-07-10 at 08:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(update::FormatUpdateTime(c.FTime, now, tray_test::Text, format), c.FText);
}

TEST(TTrayTexts, StartPageOffersWhatTheStateAllows) {
  const auto now = Local(2026, 6, 10, 12, 0);
  const auto checked = [&](int aHoursAgo) {
    update::TUpdateState state;
    const double when = update::ToDateTime(now - std::chrono::hours(aHoursAgo));
    state.fFileCheck = {when, when, false};
    return state;
  };
  update::TUpdateState downloadable;
  downloadable.SetCanDownload(true);
  downloadable.SetCanInstall(true);
  update::TUpdateState installable;
  installable.SetCanInstall(true);
  // An installation that failed (a new service rolled back among them) after a check that found
  // nothing else: not "up to date" until the next check.
  update::TUpdateState failed = checked(1);
  failed.fInstall = {update::ToDateTime(now), update::ToDateTime(now), true};
  // One whose service alone was not replaced says what stayed; a replacement that failed before this
  // installation began is an older one's.
  update::TUpdateState serviceKept = failed;
  serviceKept.fServiceReplacement = {update::ToDateTime(now), update::ToDateTime(now), true};
  update::TUpdateState olderKept = failed;
  olderKept.fServiceReplacement = {update::ToDateTime(now - std::chrono::hours(2)),
                                   update::ToDateTime(now - std::chrono::hours(2)), true};
  update::TUpdateState done = checked(1);
  done.fInstall = {update::ToDateTime(now), update::ToDateTime(now), false};
  const struct {
    update::TUpdateState FState;
    std::int32_t FCaption, FInfo, FButton;
  } cases[] = {
      {downloadable, 20000475, 20000509, 20000508},
      {installable, 20000475, 20000514, 20000513},
      {checked(35), 20000477, 20000478, 0},
      {failed, 20000489, 20000500, 0},
      {serviceKept, 20000489, 20000570, 0},
      {olderKept, 20000489, 20000500, 0},
      {done, 20000477, 20000478, 0},
      // A check 37 hours back no longer says "up to date": the product title and the start info.
      {checked(37), 0, 20000476, 0},
      {update::TUpdateState{}, 0, 20000476, 0},
  };
  for (const auto& c : cases) {
    const auto view = update::StartPageView(c.FState, now);
    EXPECT_EQ(view.FCaption, c.FCaption);
    EXPECT_EQ(view.FInfo, c.FInfo);
    EXPECT_EQ(view.FDoItButton, c.FButton);
  }
}

}  // namespace
