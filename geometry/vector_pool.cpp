#include "geometry/vector_pool.h"

#include <limits>
#include <string>

#include "geometry/geometry_error.h"

namespace geometry {

TVectorPool::TVectorPool(int aPageSize, int aEntrySize) : FEntrySize(aEntrySize), FPageSize(aPageSize) {
  if (aPageSize < 1 || aEntrySize < 1) {
    throw EGeometryError("Vector pool sizes must be at least 1 (page " + std::to_string(aPageSize) +
                         ", entry " + std::to_string(aEntrySize) + ")");
  }
  const auto entries = static_cast<std::size_t>(aPageSize);
  const auto bytes = static_cast<std::size_t>(aEntrySize);
  if (entries > std::numeric_limits<std::size_t>::max() / bytes)
    throw EGeometryError("Vector pool page too large");
  FArrSize = entries * bytes;
  FPages.push_back(std::make_unique_for_overwrite<std::byte[]>(FArrSize));
}

TVectorPool::~TVectorPool() {
  while (!FPages.empty()) FPages.pop_back();  // the last page first
}

void TVectorPool::GetNewVector(void*& aVector) {
  if (FUsedEntries >= FPageSize) {
    FPages.push_back(std::make_unique_for_overwrite<std::byte[]>(FArrSize));
    FUsedEntries = 0;
  }
  aVector =
      FPages.back().get() + static_cast<std::size_t>(FUsedEntries) * static_cast<std::size_t>(FEntrySize);
  ++FUsedEntries;
}

}  // namespace geometry
