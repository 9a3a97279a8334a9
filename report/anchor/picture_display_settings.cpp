/*
 * Turns the display unit tables and the three number separators into compact JSON and back.
 * Writing walks the live settings straight into one buffer; reading passes each value through
 * small checking helpers that throw at the first one of a wrong kind or range. What is read
 * gathers in local copies, and the live settings are touched only at the end. Key names and value
 * forms are spelled out on both sides, so a change to one needs the same change to the other.
 */
#include "report/anchor/picture_display_settings.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/format_settings.h"
#include "foundation/unit_errors.h"
#include "foundation/unit_tables.h"

namespace report {

namespace {

using TWriter = rapidjson::Writer<rapidjson::StringBuffer>;
using EError = EPictureDisplaySettingsError;

// A double as its shortest text that reads back to the same double (NaN and infinities included).
std::string ExactText(double aValue) {
  // The longest such text, as in -1.7976931348623157e+308, has 24 characters, so 64 suffice and
  // the result needs no error check.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
  return std::string(buffer, result.ptr);
}

double ExactValue(std::string_view aText) {
  double value = 0;
  const auto result = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  // from_chars stops quietly at the first character it cannot use: "25.4mm" gives 25.4 with the
  // pointer left on the "m", so the end is checked beside the error code, which catches an
  // overflow such as "1e999".
  if (result.ec != std::errc() || result.ptr != aText.data() + aText.size())
    throw EError("The display settings hold the unit size \"" + std::string(aText) +
                 "\", which is no number");
  return value;
}

void WriteTable(TWriter& aWriter, const foundation::TUnitTableState& aTable) {
  aWriter.StartObject();
  aWriter.Key("FGlobalUnit");
  aWriter.Int(aTable.GlobalUnit);
  aWriter.Key("FDecimalPlaces");
  aWriter.StartArray();
  for (const int places : aTable.DecimalPlaces) aWriter.Int(places);
  aWriter.EndArray();
  aWriter.Key("FUnitSuffix");
  aWriter.StartArray();
  for (const std::string& suffix : aTable.UnitSuffix)
    aWriter.String(suffix.data(), static_cast<rapidjson::SizeType>(suffix.size()));
  aWriter.EndArray();
  aWriter.Key("FUnitSIValue");
  aWriter.StartArray();
  // Sizes go out as strings because JSON has no NaN or infinity, and RapidJSON's default number
  // parsing may miss the last bits of a double.
  for (const double size : aTable.UnitSIValue) aWriter.String(ExactText(size).c_str());
  aWriter.EndArray();
  aWriter.EndObject();
}

const rapidjson::Value& Member(const rapidjson::Value& aObject, const char* aName) {
  // RapidJSON asserts on a lookup in a non-object or of an absent key, so both are tested first.
  // The returned reference points into the document and must not outlive it.
  if (!aObject.IsObject() || !aObject.HasMember(aName))
    throw EError(std::string("The display settings have no \"") + aName + "\"");
  return aObject[aName];
}

const rapidjson::Value& ArrayMember(const rapidjson::Value& aObject, const char* aName) {
  const rapidjson::Value& value = Member(aObject, aName);
  if (!value.IsArray()) throw EError(std::string("The display settings' \"") + aName + "\" is no list");
  return value;
}

int IntMember(const rapidjson::Value& aValue, const char* aName, int aLow, int aHigh) {
  // IsInt is false for text, for 2.0 and for numbers beyond int, so these get the range message
  // too.
  if (!aValue.IsInt() || aValue.GetInt() < aLow || aValue.GetInt() > aHigh)
    throw EError(std::string("The display settings' \"") + aName + "\" lies outside " + std::to_string(aLow) +
                 ".." + std::to_string(aHigh));
  return aValue.GetInt();
}

char32_t CodePoint(const rapidjson::Value& aFormat, const char* aName, bool aMayBeNone) {
  const int value = IntMember(Member(aFormat, aName), aName, aMayBeNone ? 0 : 1, 0x10FFFF);
  // UTF-16 surrogate halves lie inside the allowed range but are no characters; 0xD7FF and 0xE000
  // beside them pass.
  if (value >= 0xD800 && value <= 0xDFFF)
    throw EError(std::string("The display settings' \"") + aName + "\" is no character");
  return static_cast<char32_t>(value);
}

foundation::TUnitTableState ReadTable(const rapidjson::Value& aTable) {
  foundation::TUnitTableState table;
  for (const auto& places : ArrayMember(aTable, "FDecimalPlaces").GetArray())
    table.DecimalPlaces.push_back(IntMember(places, "FDecimalPlaces", 0, 20));
  for (const auto& suffix : ArrayMember(aTable, "FUnitSuffix").GetArray()) {
    if (!suffix.IsString()) throw EError("The display settings hold a unit suffix that is no text");
    table.UnitSuffix.emplace_back(suffix.GetString(), suffix.GetStringLength());
  }
  for (const auto& size : ArrayMember(aTable, "FUnitSIValue").GetArray()) {
    if (!size.IsString()) throw EError("The display settings hold a unit size that is no text");
    const double value = ExactValue(std::string_view(size.GetString(), size.GetStringLength()));
    // ExactValue lets "nan" and "inf" through, since from_chars reads both; they are turned away
    // here. A size of 0 passes.
    if (!std::isfinite(value) || value < 0) throw EError("The display settings hold a unit size below 0");
    table.UnitSIValue.push_back(value);
  }
  const int units = static_cast<int>(table.DecimalPlaces.size());
  // Read after the lists because their length sets the range: three entries allow 0..2. An empty
  // list leaves 0..-1, which no value meets, so a table without units is refused.
  table.GlobalUnit = IntMember(Member(aTable, "FGlobalUnit"), "FGlobalUnit", 0, units - 1);
  return table;
}

}  // namespace

std::string DisplaySettingsToJSON() {
  rapidjson::StringBuffer buffer;
  TWriter writer(buffer);
  const foundation::TFormatSettings& format = foundation::FormatSettings();
  writer.StartObject();
  writer.Key("FFormat");
  writer.StartObject();
  writer.Key("FDecimalSeparator");
  writer.Uint(static_cast<unsigned>(format.DecimalSeparator));
  writer.Key("FThousandSeparator");
  writer.Uint(static_cast<unsigned>(format.ThousandSeparator));
  writer.Key("FListSeparator");
  writer.Uint(static_cast<unsigned>(format.ListSeparator));
  writer.EndObject();
  writer.Key("FUnitTables");
  writer.StartArray();
  // The record names no quantity class, so a table is known only by its place in this list.
  for (const foundation::TUnitTableState& table : foundation::SaveUnitTables()) WriteTable(writer, table);
  writer.EndArray();
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

void InstallDisplaySettings(const std::string& aText) {
  rapidjson::Document document;
  document.Parse<rapidjson::kParseValidateEncodingFlag>(aText.data(), aText.size());
  if (document.HasParseError())
    throw EError(std::string("The display settings do not read: ") +
                 rapidjson::GetParseError_En(document.GetParseError()) + " at byte " +
                 std::to_string(document.GetErrorOffset()));
  const rapidjson::Value& format = Member(document, "FFormat");
  foundation::TFormatSettings settings;
  settings.DecimalSeparator = CodePoint(format, "FDecimalSeparator", false);
  settings.ThousandSeparator = CodePoint(format, "FThousandSeparator", true);
  settings.ListSeparator = CodePoint(format, "FListSeparator", true);
  std::vector<foundation::TUnitTableState> tables;
  for (const auto& table : ArrayMember(document, "FUnitTables").GetArray())
    tables.push_back(ReadTable(table));
  try {
    foundation::RestoreUnitTables(tables);
  } catch (const foundation::EUnitError& e) {
    throw EError(std::string("The display settings do not fit this program's units: ") + e.what());
  }
  // Assigned after the tables, so that tables refused above do not leave the new separators in
  // force beside the old units.
  foundation::FormatSettings() = settings;
}

}  // namespace report
