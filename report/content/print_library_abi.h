// The contract between the program and its report library bin/lib/Print.so: the C entries, their
// result codes and the picture encodings inside the trees. Both ends are ours; this header depends on
// nothing so the library includes it without the rest of the program.
//
// Calling order for one report: SetMasterReportID; SetOptions (options tree); AssignStaticValues (static
// values tree); any number of GetPictureDimensions; CreatePipelines (pipelines tree); GetReport; then,
// for a PDF, ArchiveToPdf with the archive GetReport gave. Each
// tree is a universal-object stream of version 17 handed over as bytes the library copies (the caller
// keeps its buffer). Text is UTF-8. What the library allocates (the report archive, texts) the caller
// gives back through PrintFreeMemory. Every entry catches everything: no exception crosses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace report {

// Results of the entries: 0 success, otherwise one of these, with the library's own text of the last
// failure through PrintGetLastErrorText.
enum TPrintResult : std::int32_t {
  prOk = 0,
  prDamagedTree = -1,    // the tree's stream does not read or holds what no report is made of
  prBadArgument = -2,    // a null pointer or a name that is no text
  prInternal = -3,       // out of memory or any other failure inside the library
  prWrongOrder = -4,     // an entry called before the trees it needs
  prUnknownPicture = -5  // GetPictureDimensions: no picture component of that name in that module
};

// The kinds of the picture blocks inside the trees (the blocks' graphic kind, 1 to 4).
enum TReportPictureKind : std::uint8_t {
  rpkPng = 1,            // a PNG file's bytes
  rpkFormulaSource = 2,  // a formula of the report's formula language, UTF-8, typeset by the library
  rpkImageFile = 3,      // a JPEG, GIF or BMP file's bytes, decoded by the library
};

// The value IDs of the options tree, written by the program and read by the library.
inline constexpr std::int32_t cOptionShowPageNumbers = 10;    // Boolean
inline constexpr std::int32_t cOptionPrintProjectInfo = 11;   // Boolean
inline constexpr std::int32_t cOptionDate = 14;               // Double, days since 1899-12-30
inline constexpr std::int32_t cOptionHeadlineColor = 15;      // LongInt, 0x00BBGGRR
inline constexpr std::int32_t cOptionStartPageNumber = 20;    // LongInt
inline constexpr std::int32_t cOptionPrintOnLastPage = 21;    // Boolean
inline constexpr std::int32_t cOptionDisplayTitelblatt = 22;  // Boolean
inline constexpr std::int32_t cOptionPaperSize = 30;          // LongInt, a TReportPaperSize

// The report archive's paper sizes (options tree, LongInt under cOptionPaperSize).
enum TReportPaperSize : std::int32_t { rpsA4 = 0, rpsLetter = 1 };

extern "C" {
using TPrintSetMasterReportID = void (*)(std::int32_t aMasterReportID);
// SetOptions, AssignStaticValues, CreatePipelines: aData/aSize the tree's stream.
using TPrintTreeEntry = std::int32_t (*)(const std::uint8_t* aData, std::size_t aSize);
// The size of picture component aPicture of module aModule in points (1/72 inch).
using TPrintGetPictureDimensions = std::int32_t (*)(const char* aModule, const char* aPicture,
                                                    std::int32_t* aHeight, std::int32_t* aWidth);
// The report archive: *aData (freed with PrintFreeMemory) of *aSize bytes.
using TPrintGetReport = std::int32_t (*)(std::uint8_t** aData, std::size_t* aSize);
// The PDF of a report archive (fonts embedded, pages vector): *aPdf (freed with PrintFreeMemory).
using TPrintArchiveToPdf = std::int32_t (*)(const std::uint8_t* aArchive, std::size_t aSize,
                                            const char* aTitle, std::uint8_t** aPdf, std::size_t* aPdfSize);
using TPrintCreateConstFile = std::int32_t (*)(const char* aModule, const char* aFilePath);
// The modules the library lays out, one a line (*aText freed with PrintFreeMemory).
using TPrintGetModuleList = std::int32_t (*)(char** aText);
// The text of the last failure, empty when none (*aText freed with PrintFreeMemory).
using TPrintGetLastErrorText = std::int32_t (*)(char** aText);
using TPrintFreeMemory = void (*)(void* aMemory);
}

}  // namespace report
