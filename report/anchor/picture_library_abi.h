// The contract between the program and its picture library bin/lib/ReportPicture.so, which draws the
// report's anchor picture off screen (OpenGL through EGL) so that the program that asks for it needs
// neither Qt Gui nor OpenGL. Both ends are ours; this header depends on nothing so the library includes
// it without the rest of the program.
//
// One call draws one picture: the position travels as a project file's JSON text with the place of the
// position in it, beside the display settings it is shown with (picture_display_settings.h); back comes
// a PNG the library allocates, freed through ReportPictureFreeMemory. Text is UTF-8. Every entry catches
// everything: no exception crosses. The library draws one picture at a time (a second caller waits).
#pragma once

#include <cstddef>
#include <cstdint>

namespace report {

// What ReportPictureVersion answers for this contract; a library of another version is not called.
inline constexpr std::int32_t cReportPictureVersion = 1;

// Results of the entries: 0 success, otherwise one of these, with the library's own text of the last
// failure through ReportPictureGetLastErrorText.
enum TReportPictureResult : std::int32_t {
  rprOk = 0,
  rprBadArgument = -1,   // a null pointer, a size outside 1..cReportPictureMaxSide, samples outside 0..16
  rprDamagedInput = -2,  // the project or the display settings do not read, or no position at that place
  rprNoDriver = -3,      // no OpenGL driver can be had on this machine
  rprInternal = -4       // out of memory or any other failure inside the library
};

// The longest side of a picture the library draws, in pixels.
inline constexpr std::int32_t cReportPictureMaxSide = 16384;

extern "C" {
using TReportPictureGetVersion = std::int32_t (*)();
// Draws the standard view of position aPositionIndex (0-based) of the project aProject (aProjectSize
// bytes of a project file's JSON text) with the display settings aDisplay (aDisplaySize bytes of JSON)
// into aWidth × aHeight pixels, smoothed by aSamples-fold multisampling: *aPng (freed with
// ReportPictureFreeMemory) of *aPngSize bytes, both null/0 on failure.
using TReportPictureDrawPosition = std::int32_t (*)(const char* aProject, std::size_t aProjectSize,
                                                    std::int32_t aPositionIndex, const char* aDisplay,
                                                    std::size_t aDisplaySize, std::int32_t aWidth,
                                                    std::int32_t aHeight, std::int32_t aSamples,
                                                    std::uint8_t** aPng, std::size_t* aPngSize);
// The text of the last failure, empty when none (*aText freed with ReportPictureFreeMemory).
using TReportPictureGetLastErrorText = std::int32_t (*)(char** aText);
using TReportPictureFreeMemory = void (*)(void* aMemory);
}

}  // namespace report
