/*
 * Loads the picture library, calls it through bound function pointers and turns its results into
 * owned byte vectors or message lines. The constructor must get through every step before FReady
 * is set, and both drawing methods give nothing without it. DrawPosition only prepares texts for
 * DrawProject, which makes the actual call. LibraryPictureDrawer wraps one lazily made client in a
 * callable and passes on the messages that gather in it.
 */
#include "report/anchor/picture_library.h"

#include "core/app/file/anchor_file_io_utils.h"
#include "report/anchor/picture_display_settings.h"
#include "report/anchor/picture_library_abi.h"
#include "report/content/print_library_abi.h"

namespace report {

// Defined before the destructor below, because the unique_ptr in the class can delete only a
// complete type. The pointers are usable only while FLibrary stays loaded.
struct TReportPictureLibrary::TEntries {
  TReportPictureGetVersion FGetVersion = nullptr;
  TReportPictureDrawPosition FDrawPosition = nullptr;
  TReportPictureGetLastErrorText FGetLastErrorText = nullptr;
  TReportPictureFreeMemory FFreeMemory = nullptr;
};

namespace {

// How the messages name this library.
constexpr const char* cWhat = "The picture library";

}  // namespace

TReportPictureLibrary::TReportPictureLibrary(const std::filesystem::path& aLibraryFolder)
    : FEntries(std::make_unique<TEntries>()) {
  const auto path = platform::LibraryInFolder(aLibraryFolder, cLibraryName);
  // With an error code, is_regular_file answers false for a path it cannot examine instead of
  // throwing, so that case also ends in the message.
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) {
    FMessages.push_back("The picture library " + (aLibraryFolder / cLibraryName).string() + " is missing");
    return;
  }
  try {
    FLibrary.emplace(*path);
  } catch (const platform::EDynamicLibraryError& e) {
    FMessages.push_back(std::string("The picture library does not load: ") + e.what());
    return;
  }
  const std::size_t before = FMessages.size();
  platform::BindEntry(*FLibrary, "ReportPictureVersion", FEntries->FGetVersion, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "ReportPictureDrawPosition", FEntries->FDrawPosition, FMessages, cWhat);
  platform::BindEntry(*FLibrary, "ReportPictureGetLastErrorText", FEntries->FGetLastErrorText, FMessages,
                      cWhat);
  platform::BindEntry(*FLibrary, "ReportPictureFreeMemory", FEntries->FFreeMemory, FMessages, cWhat);
  // All four entries are tried before this check, so the messages can list every one that is
  // absent. It must come before the version call, which would otherwise go through a null pointer.
  if (FMessages.size() != before) return;
  if (const std::int32_t version = FEntries->FGetVersion(); version != cReportPictureVersion) {
    FMessages.push_back("The picture library " + path->string() + " is of version " +
                        std::to_string(version) + ", this program needs version " +
                        std::to_string(cReportPictureVersion));
    return;
  }
  FReady = true;
}

TReportPictureLibrary::~TReportPictureLibrary() = default;

std::optional<std::vector<std::uint8_t>> TReportPictureLibrary::DrawPosition(
    const core::TAnchorPosition& aPosition, int aWidth, int aHeight, int aSamples) {
  if (!FReady) return std::nullopt;
  // The settings first: writing the position touches no display table, but they are the caller's now.
  const std::string display = DisplaySettingsToJSON();
  // The text is made from this one position, hence index 0.
  return DrawProject(core::TAnchorFileIOUtils::PositionToJSON(aPosition), 0, display, aWidth, aHeight,
                     aSamples);
}

std::optional<std::vector<std::uint8_t>> TReportPictureLibrary::DrawProject(
    const std::string& aProject, int aPositionIndex, const std::string& aDisplaySettings, int aWidth,
    int aHeight, int aSamples) {
  // Tested here too, since callers can come directly and the entry pointers may still be null.
  if (!FReady) return std::nullopt;
  std::uint8_t* png = nullptr;
  std::size_t size = 0;
  const std::int32_t result =
      FEntries->FDrawPosition(aProject.data(), aProject.size(), aPositionIndex, aDisplaySettings.data(),
                              aDisplaySettings.size(), aWidth, aHeight, aSamples, &png, &size);
  // Takes over the PNG before the result is looked at, so each return below releases it through
  // the library's own free function. The vector at the end is copied out before that happens.
  platform::TLibraryMemory<TReportPictureFreeMemory> owner{FEntries->FFreeMemory, png};
  if (result != rprOk) {
    char* text = nullptr;
    std::string reason;
    if (FEntries->FGetLastErrorText(&text) == rprOk) {
      platform::TLibraryMemory<TReportPictureFreeMemory> textOwner{FEntries->FFreeMemory, text};
      // Copied into reason, which outlives textOwner; the library's text is freed at the end of
      // this block.
      if (text != nullptr) reason = text;
    }
    // Without a text the number has to do: rprNoDriver reads "result -3".
    if (reason.empty()) reason = "result " + std::to_string(result);
    FMessages.push_back("The picture library could not draw the anchor picture: " + reason);
    return std::nullopt;
  }
  if (png == nullptr || size == 0) {
    FMessages.push_back("The picture library returned an empty picture");
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(png, png + size);
}

TReportPictureDrawer LibraryPictureDrawer(std::filesystem::path aLibraryFolder,
                                          std::function<void(const std::string& aMessage)> aOnMessage) {
  // Held through a shared_ptr because std::function needs a copyable callable and the unique_ptr
  // is not copyable. Copies of the drawer therefore share one client and one count of messages
  // told.
  struct TState {
    std::filesystem::path FFolder;
    std::function<void(const std::string&)> FOnMessage;
    std::unique_ptr<TReportPictureLibrary> FLibrary;
    std::size_t FTold = 0;
  };
  auto state = std::make_shared<TState>(TState{std::move(aLibraryFolder), std::move(aOnMessage), nullptr, 0});
  return [state](const core::TAnchorPosition& aPosition, int aWidth,
                 int aHeight) -> std::optional<uniobject::TUniPicture> {
    // A client that failed to load is kept as well, so the load is not tried again for the next
    // picture.
    if (!state->FLibrary) state->FLibrary = std::make_unique<TReportPictureLibrary>(state->FFolder);
    std::optional<std::vector<std::uint8_t>> png;
    if (aWidth > 0 && aHeight > 0) png = state->FLibrary->DrawPosition(aPosition, aWidth, aHeight);
    const std::vector<std::string>& messages = state->FLibrary->Messages();
    // FTold is the index of the first message not yet passed on. If pictures 1 and 3 fail to draw,
    // it goes from 0 to 1, stays there for picture 2 and then goes to 2. It advances even without
    // a callback.
    for (; state->FTold < messages.size(); ++state->FTold)
      if (state->FOnMessage) state->FOnMessage(messages[state->FTold]);
    if (!png) return std::nullopt;
    return uniobject::TUniPicture{std::move(*png), rpkPng};
  };
}

}  // namespace report
