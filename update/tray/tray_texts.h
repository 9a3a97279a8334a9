// The texts the tray client shows that are built from several pieces: filling the language
// library's patterns, the progress line of a download in KB or MB, the time of the last check or
// installation ("Yesterday at 14:05"), and the captions of the update dialog's start page.
// Patterns come from a language library, which is outside input: they are filled by plain
// substitution of "%s" and "%d" in order, never handed to printf.
// Thread safety: pure functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "update/date_time.h"
#include "update/update_types.h"

namespace update {

using TTextLookup = std::function<std::string(std::int32_t aID)>;

// The text ids of the tray client.
namespace tray_text {
inline constexpr std::int32_t Version = 20000125;
inline constexpr std::int32_t Yes = 20000270;
inline constexpr std::int32_t No = 20000271;
inline constexpr std::int32_t OpenUpdate = 20000468;
inline constexpr std::int32_t Exit = 20000469;
inline constexpr std::int32_t Update = 20000470;
inline constexpr std::int32_t OptionsCaption = 20000471;
inline constexpr std::int32_t OK = 20000472;
inline constexpr std::int32_t Cancel = 20000473;
inline constexpr std::int32_t CheckForUpdates = 20000474;
inline constexpr std::int32_t UpdatesAvailableCaption = 20000475;
inline constexpr std::int32_t StartInfo = 20000476;
inline constexpr std::int32_t NoUpdatesCaption = 20000477;
inline constexpr std::int32_t UpToDateInfo = 20000478;
inline constexpr std::int32_t Options = 20000479;
inline constexpr std::int32_t LastCheckLabel = 20000480;
inline constexpr std::int32_t LastInstallLabel = 20000481;
inline constexpr std::int32_t NotSpecified = 20000482;
inline constexpr std::int32_t Today = 20000483;
inline constexpr std::int32_t Yesterday = 20000484;
inline constexpr std::int32_t DayAtTime = 20000485;
inline constexpr std::int32_t DaysAgo = 20000486;
inline constexpr std::int32_t AutoUpdatesOn = 20000487;
inline constexpr std::int32_t AutoUpdatesOff = 20000488;
inline constexpr std::int32_t ErrorCaption = 20000489;
inline constexpr std::int32_t ErrorOccurred = 20000490;
inline constexpr std::int32_t OnlyAfterErrorFixed = 20000491;
inline constexpr std::int32_t ErrorDetails = 20000492;
inline constexpr std::int32_t ServiceUnavailable = 20000493;
inline constexpr std::int32_t BITSUnavailable = 20000494;
inline constexpr std::int32_t BITSVersion = 20000495;
inline constexpr std::int32_t NoInternetConnection = 20000496;
inline constexpr std::int32_t ProxyAuthRequired = 20000497;
inline constexpr std::int32_t ErrorFileCheck = 20000498;
inline constexpr std::int32_t ErrorDownload = 20000499;
inline constexpr std::int32_t ErrorInstall = 20000500;
inline constexpr std::int32_t UpdatesAvailable = 20000501;
inline constexpr std::int32_t AnErrorOccurred = 20000502;
inline constexpr std::int32_t ClickForDetails = 20000503;
inline constexpr std::int32_t FileCheckCaption = 20000504;
inline constexpr std::int32_t Connecting = 20000505;
inline constexpr std::int32_t CheckingLocalFiles = 20000506;
inline constexpr std::int32_t FilesChecked = 20000507;
inline constexpr std::int32_t DownloadButton = 20000508;
inline constexpr std::int32_t Downloadable = 20000509;
inline constexpr std::int32_t DownloadCaption = 20000510;
inline constexpr std::int32_t FilesDownloaded = 20000511;
inline constexpr std::int32_t InstallButton = 20000513;
inline constexpr std::int32_t Installable = 20000514;
inline constexpr std::int32_t InstallQuestion = 20000515;
inline constexpr std::int32_t ProgramsMustEnd = 20000516;
inline constexpr std::int32_t CloseProgramsAndOK = 20000517;
inline constexpr std::int32_t InstallCaption = 20000518;
inline constexpr std::int32_t CopyingFiles = 20000519;
inline constexpr std::int32_t InstalledCaption = 20000521;
inline constexpr std::int32_t InstalledText = 20000522;
inline constexpr std::int32_t FilesCopied = 20000523;
// Why a request of this user is not made: it needs an operator (or an administrator), or an
// administrator of the update service.
inline constexpr std::int32_t NeedsOperator = 20000512;
inline constexpr std::int32_t NeedsAdministrator = 20000520;
// The installation has no publisher key (its path for %s): no release can be trusted.
inline constexpr std::int32_t UpdatesOff = 20000569;
// An installation whose other files are in while the update service could not be replaced.
inline constexpr std::int32_t ServiceKept = 20000570;
}  // namespace tray_text

// aPattern with each "%s" or "%d" replaced by the next of aArguments ("%%" is one "%"); a
// placeholder without an argument becomes empty, other "%" sequences stay as they are.
std::string FillText(std::string_view aPattern, const std::vector<std::string>& aArguments);
// The product title: the product caption, " - " and the text "Update".
std::string ProductTitle(const TTextLookup& aTexts);

// What a progress bar shows: marquee (no numbers) or a position within a maximum.
struct TProgressView {
  bool FMarquee = true;
  int FMaximum = 0;
  int FPosition = 0;
  std::string FText;       // the progress label
  bool FCounting = false;  // the dialog keeps asking for progress
};

// The download page: by bytes when the total is known (KB, or MB with two decimals above 1024 KB,
// aDecimalSeparator between the digits), else by files, else marquee.
TProgressView DownloadProgressView(const TUpdateProgress& aProgress, const TTextLookup& aTexts,
                                   char aDecimalSeparator);
// The file-check page: by files once their total is known.
TProgressView FileCheckProgressView(const TUpdateProgress& aProgress, const TTextLookup& aTexts);
// The install page: by files until all are copied; then the post-install step (marquee).
TProgressView InstallProgressView(const TUpdateProgress& aProgress, const TTextLookup& aTexts);

// How the update dialog shows a date and a time in the user's short formats.
struct TDateTimeFormat {
  std::function<std::string(TTimePoint)> FShortDate;
  std::function<std::string(TTimePoint)> FShortTime;
};
// A plain default: "YYYY-MM-DD" and "HH:MM" in local time.
TDateTimeFormat IsoDateTimeFormat();
// Whole local calendar days from aTime's date to aNow's date.
int LocalDaysBetween(TTimePoint aTime, TTimePoint aNow);
// "Today at 14:05", "Yesterday at 14:05", or "<date> at <time> (3 days ago)"; a day after today
// has no days-ago part.
std::string FormatUpdateTime(TTimePoint aTime, TTimePoint aNow, const TTextLookup& aTexts,
                             const TDateTimeFormat& aFormat);

// The start page of the update dialog: what can be downloaded or installed, else a failed
// installation (one whose service alone was not replaced says what stayed), else whether the last
// check found the program up to date.
struct TStartPageView {
  std::int32_t FCaption = 0;  // 0: the product title
  std::int32_t FInfo = tray_text::StartInfo;
  std::int32_t FDoItButton = 0;  // 0: the download/install button is hidden
};
TStartPageView StartPageView(const TUpdateState& aState, TTimePoint aNow);

}  // namespace update
