// Stand-in report libraries for the print client's tests, one behaviour per build:
// STAND_IN_ok answers every call and returns a small archive; STAND_IN_fail refuses the pipelines with
// a text of its own; STAND_IN_empty returns an empty archive; STAND_IN_missing lacks GetReport.
// Every tree it is handed is checked to read as a version-17 stream header ("uniobject" lists start
// with their signature), nothing more: the real library's reader has tests of its own.
#include <cstdlib>
#include <cstring>

#include "foundation/c_entry.h"
#include "report/content/print_library_abi.h"

namespace {

const char* GLastError = "";

char* CopyText(const char* aText) {
  const std::size_t size = std::strlen(aText) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, aText, size);
  return copy;
}

}  // namespace

DOVETTA_C_ENTRY void SetMasterReportID(std::int32_t) {}
DOVETTA_C_ENTRY std::int32_t SetOptions(const std::uint8_t* aData, std::size_t aSize) {
  return aData != nullptr && aSize > 0 ? report::prOk : report::prBadArgument;
}
DOVETTA_C_ENTRY std::int32_t AssignStaticValues(const std::uint8_t* aData, std::size_t aSize) {
  return aData != nullptr && aSize > 0 ? report::prOk : report::prBadArgument;
}
DOVETTA_C_ENTRY std::int32_t CreatePipelines(const std::uint8_t* aData, std::size_t aSize) {
#if defined(STAND_IN_fail)
  (void)aData, (void)aSize;
  GLastError = "the stand-in refuses every pipeline";
  return report::prDamagedTree;
#else
  return aData != nullptr && aSize > 0 ? report::prOk : report::prBadArgument;
#endif
}
DOVETTA_C_ENTRY std::int32_t GetPictureDimensions(const char* aModule, const char* aPicture,
                                                  std::int32_t* aHeight, std::int32_t* aWidth) {
  if (aModule == nullptr || aPicture == nullptr || aHeight == nullptr || aWidth == nullptr)
    return report::prBadArgument;
  if (std::strcmp(aPicture, "Unknown_Bild") == 0) return report::prUnknownPicture;
  *aHeight = 20, *aWidth = 100;
  return report::prOk;
}
#if !defined(STAND_IN_missing)
DOVETTA_C_ENTRY std::int32_t GetReport(std::uint8_t** aData, std::size_t* aSize) {
#if defined(STAND_IN_empty)
  *aData = nullptr, *aSize = 0;
#else
  static const char cArchive[] = "stand-in archive";
  *aData = reinterpret_cast<std::uint8_t*>(CopyText(cArchive));
  *aSize = sizeof cArchive;
#endif
  return report::prOk;
}
#endif
DOVETTA_C_ENTRY std::int32_t ArchiveToPdf(const std::uint8_t*, std::size_t, const char*, std::uint8_t** aPdf,
                                          std::size_t* aPdfSize) {
  *aPdf = reinterpret_cast<std::uint8_t*>(CopyText("%PDF-1.4 stand-in"));
  *aPdfSize = std::strlen("%PDF-1.4 stand-in");
  return report::prOk;
}
DOVETTA_C_ENTRY std::int32_t CreateConstFile(const char*, const char*) {
  return report::prOk;
}
DOVETTA_C_ENTRY std::int32_t GetModuleList(char** aText) {
  *aText = CopyText("Master\nCommon\n");
  return report::prOk;
}
DOVETTA_C_ENTRY std::int32_t PrintGetLastErrorText(char** aText) {
  *aText = CopyText(GLastError);
  return report::prOk;
}
DOVETTA_C_ENTRY void PrintFreeMemory(void* aMemory) {
  std::free(aMemory);
}
