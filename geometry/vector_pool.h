// TVectorPool: a paged pool of fixed-size raw records for the polygon tessellation of hatch fills.
// Entries are handed out without a per-entry allocation and never move, because the tessellator
// keeps their addresses; they stay valid, uninitialised until written, until the pool is destroyed.
// Sizes below 1 (or a page beyond the address range) throw EGeometryError; allocation failure
// throws std::bad_alloc. One thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace geometry {

class TVectorPool {
 public:
  // aPageSize entries per page of aEntrySize bytes each; the first page is allocated at once.
  TVectorPool(int aPageSize, int aEntrySize);
  ~TVectorPool();
  TVectorPool(const TVectorPool&) = delete;
  TVectorPool& operator=(const TVectorPool&) = delete;

  // The next free entry (aEntrySize bytes); a full page is followed by a new one.
  void GetNewVector(void*& aVector);
  int PageCount() const { return static_cast<int>(FPages.size()); }

 private:
  int FEntrySize;
  int FPageSize;
  std::size_t FArrSize;  // bytes per page
  int FUsedEntries = 0;
  std::vector<std::unique_ptr<std::byte[]>> FPages;  // the last is the current page
};

}  // namespace geometry
