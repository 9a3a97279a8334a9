// The number lists the universal-object stream embeds: the integer list (identifier lists of the
// property kinds) and the integer table (the property-source table of every property), with their
// memory-stream forms. Reading checks every count against the bytes left before reserving.
#pragma once

#include <cstdint>
#include <vector>

namespace uniobject {

class TUniStreamWriter;
class TUniStreamReader;

inline constexpr std::uint8_t cIntegerListKind = 21;
inline constexpr std::uint8_t cIntegerList2DKind = 22;

using TIntegerList = std::vector<std::int32_t>;

// u8 21, i32 count, count × i32.
void WriteIntegerList(TUniStreamWriter& aStream, const TIntegerList& aList);
// Reads after the kind byte; appends to aList.
void ReadIntegerList(TUniStreamReader& aStream, TIntegerList& aList);

// Rows of ColCount integers.
struct TIntegerList2D {
  std::int32_t FColCount = 0;
  bool FSorted = false;
  bool FDuplicates = true;
  std::vector<TIntegerList> FRows;

  // Column aColumn of the row whose column 0 is aKey, nullptr when there is none.
  std::int32_t* Find(std::int32_t aKey, int aColumn);
  // Counted from the rows held: the column count read from a stream may promise other widths.
  std::size_t SaveSize() const;
  friend bool operator==(const TIntegerList2D&, const TIntegerList2D&) = default;
};

// u8 22, i32 ColCount, u8 Sorted, u8 Duplicates, i32 RowCount, rows in the integer-list form.
void WriteIntegerList2D(TUniStreamWriter& aStream, const TIntegerList2D& aTable);
// Reads after the kind byte into an empty table.
void ReadIntegerList2D(TUniStreamReader& aStream, TIntegerList2D& aTable);

}  // namespace uniobject
