#include "update/date_time.h"

#include <cmath>
#include <ctime>

namespace update {

namespace {

using namespace std::chrono;

constexpr sys_days Epoch = sys_days(year(1899) / December / 30);

}  // namespace

double ToDateTime(TTimePoint aTime) {
  const std::time_t t = system_clock::to_time_t(aTime);
  std::tm local{};
  localtime_r(&t, &local);
  const sys_days day = sys_days(year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                                static_cast<unsigned>(local.tm_mday));
  const auto subsecond = duration_cast<milliseconds>(aTime.time_since_epoch()) % 1000;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         static_cast<double>(subsecond.count()) / 1000.0;
  return static_cast<double>((day - Epoch).count()) + seconds / 86400.0;
}

std::optional<TTimePoint> FromDateTime(double aDateTime) {
  // Years 1 to 9999, as the date-time numbers allow.
  if (!std::isfinite(aDateTime) || aDateTime == 0 || aDateTime < -693593 || aDateTime > 2958466)
    return std::nullopt;
  const double wholeDays = std::floor(aDateTime);
  const year_month_day date{Epoch + days(static_cast<long>(wholeDays))};
  const long milliseconds = std::lround((aDateTime - wholeDays) * 86400000.0);
  std::tm local{};
  local.tm_year = static_cast<int>(date.year()) - 1900;
  local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  local.tm_sec = static_cast<int>(milliseconds / 1000);
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return system_clock::from_time_t(t) + std::chrono::milliseconds(milliseconds % 1000);
}

}  // namespace update
