// The date-time numbers of the update system's files and machine values: days since 30 December
// 1899, the fraction being the time of day, in local time (0 = never).
// Thread safety: pure functions.
#pragma once

#include <chrono>
#include <optional>

namespace update {

using TTimePoint = std::chrono::system_clock::time_point;

double ToDateTime(TTimePoint aTime);
// nullopt for 0 (never) and for numbers that are no date (NaN, infinite, out of range).
std::optional<TTimePoint> FromDateTime(double aDateTime);

}  // namespace update
