// The tiles of a metafile print: one metafile (QPicture) per page tile, row by row, each sized by
// its bounding rectangle before the document draws into them (TCAD_Document::DrawMetafile).
#pragma once

#include <QPicture>
#include <cstdint>
#include <vector>

#include "cad/cad_document.h"

namespace cad {

struct TMetafilePrint {
  std::vector<QPicture> mfiles;
  std::uint8_t mcols = 0;
  std::uint8_t mrows = 0;
};

}  // namespace cad
