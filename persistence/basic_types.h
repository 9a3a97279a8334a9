// Value types that the persisted models share with both JSON frameworks: dates and times (days since
// 1899-12-30 as a double, the fraction being the time of day), colours and GUIDs. They are distinct
// types so that a field's description knows how its value is written.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace persistence {

// Calendar date; Value holds whole days since 1899-12-30 (a time part is ignored when written).
struct TDate {
  double Value = 0.0;
  friend bool operator==(const TDate&, const TDate&) = default;
};

// Time of day; Value is the fraction of a day (0.5 = noon).
struct TTime {
  double Value = 0.0;
  friend bool operator==(const TTime&, const TTime&) = default;
};

// Date and time; Value is days since 1899-12-30 plus the fraction of the day.
struct TDateTime {
  double Value = 0.0;
  friend bool operator==(const TDateTime&, const TDateTime&) = default;
};

// Colour as red + green * 256 + blue * 65536 (red in the lowest byte).
struct TColor {
  std::int32_t Value = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  bool IsEmpty() const { return *this == TGUID{}; }
  friend bool operator==(const TGUID&, const TGUID&) = default;
  friend auto operator<=>(const TGUID&, const TGUID&) = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
std::string GuidToString(const TGUID& guid);
// Parses exactly the braced form (digits in either case); nullopt for anything else.
std::optional<TGUID> GuidFromString(std::string_view text);

// Days and fraction of a date-time from its parts; nullopt for an impossible date or time.
std::optional<double> EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                     int second = 0, int millisecond = 0);
struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
// The parts of a date-time, rounded to the millisecond; nullopt for NaN, infinity or a value outside
// the years 1..9999.
std::optional<TDateTimeParts> DecodeDateTime(double value);

}  // namespace persistence
