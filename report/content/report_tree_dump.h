// A readable dump of a report tree (one of the three version-17 streams handed to the print library):
// one line per object, "name #id", its short values below it as "id: kind value", children indented.
// Used by the golden tests and to look at what a report hands over. Threads: any.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "uniobject/universal_list.h"

namespace report {

std::string DumpReportTree(const uniobject::TUniversalList& aTree);
// The stream read first; a stream that does not read gives "damaged stream".
std::string DumpReportTree(std::span<const std::uint8_t> aStream);

}  // namespace report
