// The tray client's reading of the user's settings store (platform/settings.h), which a person may
// edit by hand. The tray never ends over such an edit: a value the store cannot read (a line without
// its type prefix, a value of another kind, a bad number) answers the default, and one line on the log
// names the value, the file and why.
// Threads: any; every call reads the store anew.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace update {

// The text value aName of aKey in aStore; aDefault when it is absent, empty or cannot be read (then
// logged to aLog).
std::string ReadTraySettingText(const platform::TSettingsFile& aStore, std::string_view aKey,
                                std::string_view aName, std::string_view aDefault, std::ostream& aLog);

}  // namespace update
