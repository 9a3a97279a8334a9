// Options of the quantity formatter (FormatValue): unit suffix, shortest form, absolute value,
// thousands grouping, and the separators to use.
#pragma once

#include "foundation/format_settings.h"

namespace foundation {

struct TCustomUnitFormatSettings {
  bool WithUnit = false;       // append a blank and the unit's suffix
  bool Shortest = false;       // general form (at most 15 significant digits) instead of fixed decimals
  bool AbsoluteValue = false;  // format the absolute value
  bool WithSeparator = false;  // group thousands

  // A zero-filled record: no flags, and separators taken from the process-wide settings at format time.
  TCustomUnitFormatSettings() : FFormatSettings(TFormatSettings::Zero()) {}
  // The flags, with a copy of the process-wide settings of this moment.
  TCustomUnitFormatSettings(bool aWithUnit, bool aShortest, bool aAbsoluteValue, bool aWithSeparator)
      : TCustomUnitFormatSettings(aWithUnit, aShortest, aAbsoluteValue, aWithSeparator, FormatSettings()) {}
  // The flags, with a copy of the given settings.
  TCustomUnitFormatSettings(bool aWithUnit, bool aShortest, bool aAbsoluteValue, bool aWithSeparator,
                            const TFormatSettings& aFormatSettings)
      : WithUnit(aWithUnit),
        Shortest(aShortest),
        AbsoluteValue(aAbsoluteValue),
        WithSeparator(aWithSeparator),
        FFormatSettings(aFormatSettings) {}

  // The separators the formatter uses: the record's own when it has a decimal separator, otherwise
  // (a zero-filled record) the process-wide settings.
  const TFormatSettings& SettingsInUse() const {
    return FFormatSettings.DecimalSeparator != U'\0' ? FFormatSettings : FormatSettings();
  }

 private:
  TFormatSettings FFormatSettings;
};

}  // namespace foundation
