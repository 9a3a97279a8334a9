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
inline constexpr std::uint8_t cIntegerDoubleListKind = 23;
inline constexpr std::uint8_t cDoubleListKind = 24;
inline constexpr std::uint8_t cDoubleList2DKind = 25;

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

using TDoubleList = std::vector<double>;

// u8 24, i32 count, count × f64.
void WriteDoubleList(TUniStreamWriter& aStream, const TDoubleList& aList);
void ReadDoubleList(TUniStreamReader& aStream, TDoubleList& aList);

struct TIntegerDoubleItem {
  std::int32_t FIntValue = 0;
  double FDblValue = 0.0;
  friend bool operator==(const TIntegerDoubleItem&, const TIntegerDoubleItem&) = default;
};
using TIntegerDoubleList = std::vector<TIntegerDoubleItem>;

// u8 23, i32 count, count × (i32, 4 bytes padding written as zeros and skipped on reading, f64).
void WriteIntegerDoubleList(TUniStreamWriter& aStream, const TIntegerDoubleList& aList);
void ReadIntegerDoubleList(TUniStreamReader& aStream, TIntegerDoubleList& aList);

struct TDoubleList2D {
  std::int32_t FColCount = 0;
  bool FSorted = false;
  bool FDuplicates = true;
  std::vector<TDoubleList> FRows;
  friend bool operator==(const TDoubleList2D&, const TDoubleList2D&) = default;
};

// u8 25, the header of the integer table, rows in the double-list form.
void WriteDoubleList2D(TUniStreamWriter& aStream, const TDoubleList2D& aTable);
void ReadDoubleList2D(TUniStreamReader& aStream, TDoubleList2D& aTable);

}  // namespace uniobject
