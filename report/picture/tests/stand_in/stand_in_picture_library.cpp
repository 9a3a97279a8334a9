// Stand-ins of bin/lib/ReportPicture.so for the client's tests, one behaviour each (STAND_IN_…):
// another version of the contract, an entry missing, and a drawing that fails with the library's text.
#include <cstdlib>
#include <cstring>

#include "foundation/c_entry.h"
#include "report/anchor/picture_library_abi.h"

namespace {
constexpr char cFailure[] = "no OpenGL driver on this stand-in";
}  // namespace

DOVETTA_C_ENTRY std::int32_t ReportPictureVersion() {
#ifdef STAND_IN_old_version
  return report::cReportPictureVersion + 1;
#else
  return report::cReportPictureVersion;
#endif
}

#ifndef STAND_IN_no_entry
DOVETTA_C_ENTRY std::int32_t ReportPictureDrawPosition(const char*, std::size_t, std::int32_t, const char*,
                                                       std::size_t, std::int32_t, std::int32_t, std::int32_t,
                                                       std::uint8_t** aPng, std::size_t* aPngSize) {
  *aPng = nullptr, *aPngSize = 0;
  return report::rprNoDriver;
}
#endif

DOVETTA_C_ENTRY std::int32_t ReportPictureGetLastErrorText(char** aText) {
  *aText = static_cast<char*>(std::malloc(sizeof cFailure));
  if (*aText == nullptr) return report::rprInternal;
  std::memcpy(*aText, cFailure, sizeof cFailure);
  return report::rprOk;
}

DOVETTA_C_ENTRY void ReportPictureFreeMemory(void* aMemory) {
  std::free(aMemory);
}
