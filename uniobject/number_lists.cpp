#include "uniobject/number_lists.h"

#include "uniobject/uni_stream.h"

namespace uniobject {

void WriteIntegerList(TUniStreamWriter& aStream, const TIntegerList& aList) {
  aStream.WriteUInt8(cIntegerListKind);
  aStream.WriteInt32(static_cast<std::int32_t>(aList.size()));
  for (std::int32_t value : aList) aStream.WriteInt32(value);
}

void ReadIntegerList(TUniStreamReader& aStream, TIntegerList& aList) {
  const std::int32_t count = aStream.ReadInt32();
  aStream.CheckCount(count, 4, "Die Länge der Zahlenliste");
  aList.reserve(aList.size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) aList.push_back(aStream.ReadInt32());
}

std::int32_t* TIntegerList2D::Find(std::int32_t aKey, int aColumn) {
  for (TIntegerList& row : FRows)
    if (!row.empty() && row[0] == aKey && aColumn >= 0 && aColumn < static_cast<int>(row.size()))
      return &row[aColumn];
  return nullptr;
}

std::size_t TIntegerList2D::SaveSize() const {
  std::size_t size = 11;
  for (const TIntegerList& row : FRows) size += 5 + 4 * row.size();
  return size;
}

void WriteIntegerList2D(TUniStreamWriter& aStream, const TIntegerList2D& aTable) {
  aStream.WriteUInt8(cIntegerList2DKind);
  aStream.WriteInt32(aTable.FColCount);
  aStream.WriteBool(aTable.FSorted);
  aStream.WriteBool(aTable.FDuplicates);
  aStream.WriteInt32(static_cast<std::int32_t>(aTable.FRows.size()));
  for (const TIntegerList& row : aTable.FRows) WriteIntegerList(aStream, row);
}

void ReadIntegerList2D(TUniStreamReader& aStream, TIntegerList2D& aTable) {
  aTable.FColCount = aStream.ReadInt32();
  aTable.FSorted = aStream.ReadBool();
  aTable.FDuplicates = aStream.ReadBool();
  const std::int32_t rowCount = aStream.ReadInt32();
  aStream.CheckCount(rowCount, 5, "Die Zeilenzahl der Zahlentabelle");
  aTable.FRows.assign(static_cast<std::size_t>(rowCount), {});
  for (TIntegerList& row : aTable.FRows) {
    aStream.ReadUInt8();  // the row's kind byte is not tested
    ReadIntegerList(aStream, row);
  }
}

void WriteDoubleList(TUniStreamWriter& aStream, const TDoubleList& aList) {
  aStream.WriteUInt8(cDoubleListKind);
  aStream.WriteInt32(static_cast<std::int32_t>(aList.size()));
  for (double value : aList) aStream.WriteDouble(value);
}

void ReadDoubleList(TUniStreamReader& aStream, TDoubleList& aList) {
  const std::int32_t count = aStream.ReadInt32();
  aStream.CheckCount(count, 8, "Die Länge der Zahlenliste");
  aList.reserve(aList.size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) aList.push_back(aStream.ReadDouble());
}

void WriteIntegerDoubleList(TUniStreamWriter& aStream, const TIntegerDoubleList& aList) {
  aStream.WriteUInt8(cIntegerDoubleListKind);
  aStream.WriteInt32(static_cast<std::int32_t>(aList.size()));
  for (const TIntegerDoubleItem& item : aList) {
    aStream.WriteInt32(item.FIntValue);
    aStream.WriteInt32(0);
    aStream.WriteDouble(item.FDblValue);
  }
}

void ReadIntegerDoubleList(TUniStreamReader& aStream, TIntegerDoubleList& aList) {
  const std::int32_t count = aStream.ReadInt32();
  aStream.CheckCount(count, 16, "Die Länge der Zahlenliste");
  aList.reserve(aList.size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    TIntegerDoubleItem item;
    item.FIntValue = aStream.ReadInt32();
    aStream.Skip(4);
    item.FDblValue = aStream.ReadDouble();
    aList.push_back(item);
  }
}

void WriteDoubleList2D(TUniStreamWriter& aStream, const TDoubleList2D& aTable) {
  aStream.WriteUInt8(cDoubleList2DKind);
  aStream.WriteInt32(aTable.FColCount);
  aStream.WriteBool(aTable.FSorted);
  aStream.WriteBool(aTable.FDuplicates);
  aStream.WriteInt32(static_cast<std::int32_t>(aTable.FRows.size()));
  for (const TDoubleList& row : aTable.FRows) WriteDoubleList(aStream, row);
}

void ReadDoubleList2D(TUniStreamReader& aStream, TDoubleList2D& aTable) {
  aTable.FColCount = aStream.ReadInt32();
  aTable.FSorted = aStream.ReadBool();
  aTable.FDuplicates = aStream.ReadBool();
  const std::int32_t rowCount = aStream.ReadInt32();
  aStream.CheckCount(rowCount, 5, "Die Zeilenzahl der Zahlentabelle");
  aTable.FRows.assign(static_cast<std::size_t>(rowCount), {});
  for (TDoubleList& row : aTable.FRows) {
    aStream.ReadUInt8();  // the row's kind byte is not tested
    ReadDoubleList(aStream, row);
  }
}

}  // namespace uniobject
