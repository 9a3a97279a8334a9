// The entries of bin/lib/ReportPicture.so (report/anchor/picture_library_abi.h): the report's anchor
// picture drawn off screen (OpenGL through EGL on Mesa's surfaceless platform, no display and no Qt
// application), so that the command line writes reports with their picture without linking Qt Gui or
// OpenGL. The library keeps its own display unit tables and number format (it links the modules
// statically and exports only these entries); each picture installs the caller's first. One picture at
// a time under the library's lock; every entry catches everything and leaves the text of a failure for
// ReportPictureGetLastErrorText.
#include <QImage>
#include <QSize>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "foundation/c_entry.h"
#include "picture/gl/picture_bitmap.h"
#include "report/anchor/picture_display_settings.h"
#include "report/anchor/picture_library_abi.h"
#include "report/picture/report_picture.h"

namespace {

foundation::TCEntryLastError& Entry() {
  static foundation::TCEntryLastError entry;
  return entry;
}

// A failure of one entry with the result code it answers.
class EPictureFailure : public foundation::EDovettaError {
 public:
  EPictureFailure(std::int32_t aResult, const std::string& aText) : EDovettaError(aText), FResult(aResult) {}
  std::int32_t Result() const { return FResult; }

 private:
  std::int32_t FResult;
};

// Runs aBody under the library's lock; every exception becomes the entry's result and its text.
template <typename Body>
std::int32_t Guarded(Body&& aBody) {
  return Entry().Run([&]() -> std::int32_t { return aBody(); },
                     [](std::string_view, const std::exception* aError) -> std::int32_t {
                       if (const auto* failure = dynamic_cast<const EPictureFailure*>(aError))
                         return failure->Result();
                       if (dynamic_cast<const report::EPictureDisplaySettingsError*>(aError) != nullptr)
                         return report::rprDamagedInput;
                       return report::rprInternal;
                     },
                     std::int32_t{report::rprInternal});
}

void CheckArguments(const char* aProject, const char* aDisplay, std::int32_t aWidth, std::int32_t aHeight,
                    std::int32_t aSamples, std::uint8_t** aPng, std::size_t* aPngSize) {
  if (aProject == nullptr || aDisplay == nullptr || aPng == nullptr || aPngSize == nullptr)
    throw EPictureFailure(report::rprBadArgument, "A null pointer was handed to the picture library");
  if (aWidth < 1 || aHeight < 1 || aWidth > report::cReportPictureMaxSide ||
      aHeight > report::cReportPictureMaxSide)
    throw EPictureFailure(report::rprBadArgument, "The picture size " + std::to_string(aWidth) + " x " +
                                                      std::to_string(aHeight) + " lies outside 1.." +
                                                      std::to_string(report::cReportPictureMaxSide));
  if (aSamples < 0 || aSamples > 16)
    throw EPictureFailure(report::rprBadArgument,
                          "The sample count " + std::to_string(aSamples) + " lies outside 0..16");
}

// Reads the project; the position at aIndex of it, which aProject keeps.
const core::TAnchorPosition& LoadedPosition(core::TAnchorProject& aProject, const char* aText,
                                            std::size_t aSize, std::int32_t aIndex) {
  core::TAnchorFileIOUtils io(aProject);
  if (io.LoadFromJSON(std::string(aText, aSize)) != core::TLoadProjectStatus::lpSuccess)
    throw EPictureFailure(report::rprDamagedInput, io.LastError());
  const std::size_t count = aProject.Positions().Count();
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= count)
    throw EPictureFailure(report::rprDamagedInput, "The project has no position at place " +
                                                       std::to_string(aIndex) + " (it holds " +
                                                       std::to_string(count) + ")");
  return *aProject.Positions()[static_cast<std::size_t>(aIndex)];
}

QImage Drawn(const core::TAnchorPosition& aPosition, std::int32_t aWidth, std::int32_t aHeight,
             std::int32_t aSamples) {
  try {
    return picture::DrawPositionBitmap(aPosition, QSize(aWidth, aHeight), picture::TPictureView::pvStandard,
                                       1, nullptr, aSamples);
  } catch (const foundation::EDovettaError& e) {
    throw EPictureFailure(report::rprNoDriver, e.what());
  }
}

}  // namespace

DOVETTA_C_ENTRY std::int32_t ReportPictureVersion() {
  return report::cReportPictureVersion;
}

DOVETTA_C_ENTRY std::int32_t ReportPictureDrawPosition(const char* aProject, std::size_t aProjectSize,
                                                       std::int32_t aPositionIndex, const char* aDisplay,
                                                       std::size_t aDisplaySize, std::int32_t aWidth,
                                                       std::int32_t aHeight, std::int32_t aSamples,
                                                       std::uint8_t** aPng, std::size_t* aPngSize) {
  return Guarded([&]() -> std::int32_t {
    CheckArguments(aProject, aDisplay, aWidth, aHeight, aSamples, aPng, aPngSize);
    *aPng = nullptr, *aPngSize = 0;
    core::TAnchorProject project;
    const core::TAnchorPosition& position = LoadedPosition(project, aProject, aProjectSize, aPositionIndex);
    // After the load, which shows the project's current position in its own units.
    report::InstallDisplaySettings(std::string(aDisplay, aDisplaySize));
    const auto png = report::PngPicture(Drawn(position, aWidth, aHeight, aSamples));
    if (!png) throw EPictureFailure(report::rprInternal, "The picture could not be written as PNG");
    *aPng = reinterpret_cast<std::uint8_t*>(foundation::CheckedMallocCopy(
        std::string_view(reinterpret_cast<const char*>(png->FData.data()), png->FData.size())));
    *aPngSize = png->FData.size();
    return report::rprOk;
  });
}

DOVETTA_C_ENTRY std::int32_t ReportPictureGetLastErrorText(char** aText) {
  return Entry().HandOut(aText, std::int32_t{report::rprOk}, std::int32_t{report::rprBadArgument},
                         std::int32_t{report::rprInternal});
}

DOVETTA_C_ENTRY void ReportPictureFreeMemory(void* aMemory) {
  std::free(aMemory);
}
