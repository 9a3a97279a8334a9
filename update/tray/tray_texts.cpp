/*
 * Turns progress counts, times and the update state into what the tray's pages show. Texts are
 * looked up by id through the caller's function, and FillText puts numbers already turned into
 * strings into their patterns. The progress functions join such a text to a bar position, while
 * the start page is returned as text ids for the dialog to look up. Nothing is kept between calls;
 * only the local time zone comes from outside the arguments.
 */
#include "update/tray/tray_texts.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "update/tray/command_line.h"

namespace update {

namespace {

std::string Number(std::int64_t aValue) {
  return std::to_string(aValue);
}

// aValue with two decimals (or none) and the user's decimal separator, never through the C locale.
std::string Fixed(double aValue, int aDecimals, char aDecimalSeparator) {
  char buffer[64];
  // to_chars writes no terminating zero, so result.ptr marks the end of the text. The largest
  // value passed in is 2147483647 / 1024, written as 2097152.00, which fits the buffer easily.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::fixed, aDecimals);
  std::string text(buffer, result.ptr);
  for (char& c : text)
    if (c == '.') c = aDecimalSeparator;
  return text;
}

// Whole KB of a byte count, rounded half to even; guarded so no conversion overflows an int.
int WholeKB(std::int64_t aBytes) {
  // In the default rounding mode 1536 bytes (1.5) give 2 KB and 2560 bytes (2.5) also give 2.
  const double kb = std::nearbyint(static_cast<double>(aBytes) / 1024.0);
  // Negative counts end here, and so do up to 512 bytes, since 0.5 rounds to 0.
  if (!(kb > 0)) return 0;
  return kb >= 2147483647.0 ? 2147483647 : static_cast<int>(kb);
}

// localtime_r fills the caller's own struct, so threads do not share a static result as they would
// with localtime.
std::tm LocalTm(TTimePoint aTime) {
  const std::time_t t = std::chrono::system_clock::to_time_t(aTime);
  std::tm local{};
  ::localtime_r(&t, &local);
  return local;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::tm aDate) {
  // std::tm counts years from 1900 and months from 0, hence the two offsets.
  const std::chrono::year_month_day ymd{std::chrono::year{aDate.tm_year + 1900},
                                        std::chrono::month{static_cast<unsigned>(aDate.tm_mon + 1)},
                                        std::chrono::day{static_cast<unsigned>(aDate.tm_mday)}};
  return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

std::string Strftime(TTimePoint aTime, const char* aFormat) {
  const std::tm local = LocalTm(aTime);
  char buffer[64];
  // strftime returns 0 when the text does not fit; the result is then empty and the buffer is not
  // read.
  const std::size_t length = std::strftime(buffer, sizeof buffer, aFormat, &local);
  return std::string(buffer, length);
}

}  // namespace

std::string FillText(std::string_view aPattern, const std::vector<std::string>& aArguments) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < aPattern.size(); ++i) {
    const char c = aPattern[i];
    // The zero stands for "no next character", so a "%" at the end of the pattern is copied as it
    // is.
    const char following = i + 1 < aPattern.size() ? aPattern[i + 1] : '\0';
    if (c == '%' && (following == 's' || following == 'd')) {
      // Arguments are appended without being scanned again, so a "%s" inside one stays literal.
      // "%d of %d" with 3 and 8 gives "3 of 8".
      if (next < aArguments.size()) text += aArguments[next];
      ++next;
      ++i;
    } else if (c == '%' && following == '%') {
      text += '%';
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

std::string ProductTitle(const TTextLookup& aTexts) {
  return std::string(ProductCaption) + " - " + aTexts(tray_text::Update);
}

TProgressView DownloadProgressView(const TUpdateProgress& aProgress, const TTextLookup& aTexts,
                                   char aDecimalSeparator) {
  TProgressView view;
  const std::string files = FillText(aTexts(tray_text::FilesDownloaded),
                                     {Number(aProgress.FilesDone), Number(aProgress.FilesTotal)});
  if (aProgress.BytesTotal > 0) {
    const int doneKB = WholeKB(aProgress.BytesDone);
    const int totalKB = WholeKB(aProgress.BytesTotal);
    view = {false, totalKB, doneKB, files, true};
    // Exactly 1024 KB still shows as KB. With 512 of 1536 KB done the label ends in " (0.50 / 1.50
    // MB)", while the bar itself keeps counting in KB.
    if (totalKB > 1024)
      view.FText += " (" + Fixed(doneKB / 1024.0, 2, aDecimalSeparator) + " / " +
                    Fixed(totalKB / 1024.0, 2, aDecimalSeparator) + " MB)";
    else
      view.FText += " (" + Number(doneKB) + " / " + Number(totalKB) + " KB)";
  } else if (aProgress.FilesTotal >= 1) {
    view = {false, aProgress.FilesTotal, aProgress.FilesDone, files, true};
  }
  // With neither total known this is still the default view: marquee, no text, no counting.
  return view;
}

TProgressView FileCheckProgressView(const TUpdateProgress& aProgress, const TTextLookup& aTexts) {
  if (aProgress.FilesTotal <= 0) return {};
  return {
      false, aProgress.FilesTotal, aProgress.FilesDone,
      FillText(aTexts(tray_text::FilesChecked), {Number(aProgress.FilesDone), Number(aProgress.FilesTotal)}),
      true};
}

TProgressView InstallProgressView(const TUpdateProgress& aProgress, const TTextLookup& aTexts) {
  // 0 of 0 is equal too, so the bar is also a marquee while no file count is known.
  if (aProgress.FilesDone == aProgress.FilesTotal) return {};
  return {
      false, aProgress.FilesTotal, aProgress.FilesDone,
      FillText(aTexts(tray_text::FilesCopied), {Number(aProgress.FilesDone), Number(aProgress.FilesTotal)}),
      true};
}

TDateTimeFormat IsoDateTimeFormat() {
  return {[](TTimePoint aTime) { return Strftime(aTime, "%Y-%m-%d"); },
          [](TTimePoint aTime) { return Strftime(aTime, "%H:%M"); }};
}

// Compares dates, not elapsed hours: 23:50 to 00:10 the next day is 1, and 00:10 to 23:50 on one
// day is 0. The result is negative when aTime falls on a later date.
int LocalDaysBetween(TTimePoint aTime, TTimePoint aNow) {
  return static_cast<int>(DaysFromCivil(LocalTm(aNow)) - DaysFromCivil(LocalTm(aTime)));
}

std::string FormatUpdateTime(TTimePoint aTime, TTimePoint aNow, const TTextLookup& aTexts,
                             const TDateTimeFormat& aFormat) {
  const std::string time = aFormat.FShortTime(aTime);
  const int days = LocalDaysBetween(aTime, aNow);
  if (days == 0) return FillText(aTexts(tray_text::DayAtTime), {aTexts(tray_text::Today), time});
  if (days == 1) return FillText(aTexts(tray_text::DayAtTime), {aTexts(tray_text::Yesterday), time});
  // A time ahead of the clock (a clock set back, another machine's clock) is no number of days ago.
  if (days < 0) return FillText(aTexts(tray_text::DayAtTime), {aFormat.FShortDate(aTime), time});
  return FillText(aTexts(tray_text::DayAtTime), {aFormat.FShortDate(aTime), time}) + " (" +
         FillText(aTexts(tray_text::DaysAgo), {Number(days)}) + ")";
}

// The first match wins, so an update ready to download or install hides an earlier failed
// installation.
TStartPageView StartPageView(const TUpdateState& aState, TTimePoint aNow) {
  if (aState.CanDownload())
    return {tray_text::UpdatesAvailableCaption, tray_text::Downloadable, tray_text::DownloadButton};
  if (aState.CanInstall())
    return {tray_text::UpdatesAvailableCaption, tray_text::Installable, tray_text::InstallButton};
  // A failed installation (also a new service that did not start and was rolled back) stays in sight
  // until a new check: the service's state keeps it until then.
  if (aState.fInstall.EndTime > 0 && aState.fInstall.Error) {
    // A failed service replacement counts only if it ended no earlier than this installation
    // began. With a start at 100, an end at 130 gives ServiceKept; an end at 90 belongs to an
    // earlier run and gives ErrorInstall.
    const bool serviceKept = aState.fServiceReplacement.EndTime > 0 && aState.fServiceReplacement.Error &&
                             aState.fServiceReplacement.EndTime >= aState.fInstall.StartTime;
    return {tray_text::ErrorCaption, serviceKept ? tray_text::ServiceKept : tray_text::ErrorInstall, 0};
  }
  if (aState.fFileCheck.IsFinishedAndNotExpired(aNow))
    return {tray_text::NoUpdatesCaption, tray_text::UpToDateInfo, 0};
  // Also reached when the last check has expired: product title, start text and no button.
  return {};
}

}  // namespace update
