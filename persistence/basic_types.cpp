// GUID texts and the calendar arithmetic of date-time values.
#include "persistence/basic_types.h"

#include <cmath>

namespace persistence {
namespace {

constexpr char cHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendHex(std::string& text, std::uint64_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += cHexDigits[(value >> shift) & 0xF];
}

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

const std::int64_t cDelphiEpoch = DaysFromCivil(1899, 12, 30);
constexpr std::int64_t cMSecsPerDay = 86400000;

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

std::string GuidToString(const TGUID& guid) {
  std::string text = "{";
  AppendHex(text, guid.D1, 8);
  text += '-';
  AppendHex(text, guid.D2, 4);
  text += '-';
  AppendHex(text, guid.D3, 4);
  text += '-';
  AppendHex(text, guid.D4[0], 2);
  AppendHex(text, guid.D4[1], 2);
  text += '-';
  for (int i = 2; i < 8; ++i) AppendHex(text, guid.D4[i], 2);
  text += '}';
  return text;
}

std::optional<TGUID> GuidFromString(std::string_view text) {
  // {8-4-4-4-12}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return std::nullopt;
  auto read = [&](std::size_t pos, int digits, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
      const int v = HexValue(text[pos + static_cast<std::size_t>(i)]);
      if (v < 0) return false;
      value = value * 16 + static_cast<std::uint64_t>(v);
    }
    return true;
  };
  TGUID guid;
  std::uint64_t v = 0;
  if (!read(1, 8, v)) return std::nullopt;
  guid.D1 = static_cast<std::uint32_t>(v);
  if (!read(10, 4, v)) return std::nullopt;
  guid.D2 = static_cast<std::uint16_t>(v);
  if (!read(15, 4, v)) return std::nullopt;
  guid.D3 = static_cast<std::uint16_t>(v);
  static constexpr std::size_t positions[] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!read(positions[i], 2, v)) return std::nullopt;
    guid.D4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  }
  return guid;
}

std::optional<double> EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                     int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return std::nullopt;
  const double days = static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - cDelphiEpoch);
  const double time = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) /
                      static_cast<double>(cMSecsPerDay);
  // Before the epoch the fraction counts forward from the (negative) day, as the original values do.
  return days >= 0 ? days + time : days - time;
}

std::optional<TDateTimeParts> DecodeDateTime(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return std::nullopt;
  double whole = std::trunc(value);
  std::int64_t ms = std::llround(std::fabs(value - whole) * static_cast<double>(cMSecsPerDay));
  if (ms >= cMSecsPerDay) {
    ms -= cMSecsPerDay;
    whole += value >= 0 ? 1.0 : -1.0;
  }
  TDateTimeParts parts;
  CivilFromDays(static_cast<std::int64_t>(whole) + cDelphiEpoch, parts.Year, parts.Month, parts.Day);
  if (parts.Year < 1 || parts.Year > 9999) return std::nullopt;
  parts.Millisecond = static_cast<int>(ms % 1000);
  parts.Second = static_cast<int>((ms / 1000) % 60);
  parts.Minute = static_cast<int>((ms / 60000) % 60);
  parts.Hour = static_cast<int>(ms / 3600000);
  return parts;
}

}  // namespace persistence
