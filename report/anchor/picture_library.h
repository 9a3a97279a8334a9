// The client of the picture library bin/lib/ReportPicture.so (picture_library_abi.h): loads it only
// from the program's lib/ folder, checks its version, binds its entries by name and has it draw the
// report's anchor picture of a position, which travels as a project file's JSON text with the calling
// thread's display settings (picture_display_settings.h). So a program that only writes reports (the
// command line) draws the picture without linking Qt Gui or OpenGL itself.
//
// Every failure leaves a readable line in Messages(): a missing library, one that does not load, lacks
// an entry or is of another version, and a picture the library could not draw (with the library's own
// text). A client whose library is not ready draws nothing; the report then says in the picture's place
// that there is none. Ownership: what the library allocates it frees. Threads: one picture at a time,
// on the thread whose display settings the picture shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"
#include "report/anchor/anchor_report.h"

namespace core {
class TAnchorPosition;
}  // namespace core

namespace report {

class TReportPictureLibrary {
 public:
  static constexpr const char* cLibraryName = "ReportPicture.so";

  // Loads aLibraryFolder/ReportPicture.so, checks its version and binds every entry; IsReady() says
  // whether all of that went through.
  explicit TReportPictureLibrary(const std::filesystem::path& aLibraryFolder);
  ~TReportPictureLibrary();
  TReportPictureLibrary(const TReportPictureLibrary&) = delete;
  TReportPictureLibrary& operator=(const TReportPictureLibrary&) = delete;

  bool IsReady() const { return FReady; }
  // Every failure so far, in order.
  const std::vector<std::string>& Messages() const { return FMessages; }

  // The PNG of the standard view of aPosition in aWidth × aHeight pixels (aSamples-fold multisampling,
  // 4 as the report draws), drawn with the calling thread's display settings; nothing, and a line in
  // Messages(), when it cannot be drawn.
  std::optional<std::vector<std::uint8_t>> DrawPosition(const core::TAnchorPosition& aPosition, int aWidth,
                                                        int aHeight, int aSamples = 4);
  // The same for position aPositionIndex (0-based) of a project file's JSON text, with display settings
  // as DisplaySettingsToJSON writes them.
  std::optional<std::vector<std::uint8_t>> DrawProject(const std::string& aProject, int aPositionIndex,
                                                       const std::string& aDisplaySettings, int aWidth,
                                                       int aHeight, int aSamples = 4);

 private:
  struct TEntries;

  bool FReady = false;
  std::optional<platform::TDynamicLibrary> FLibrary;
  std::unique_ptr<TEntries> FEntries;
  std::vector<std::string> FMessages;
};

// A report picture drawer over the picture library of aLibraryFolder, loaded at the first picture asked
// for (a run that writes no report loads nothing). Each failure is told to aOnMessage (may be empty)
// once as it happens; the drawer then gives nothing, and the report goes out with the note in the
// picture's place.
TReportPictureDrawer LibraryPictureDrawer(std::filesystem::path aLibraryFolder,
                                          std::function<void(const std::string& aMessage)> aOnMessage);

}  // namespace report
