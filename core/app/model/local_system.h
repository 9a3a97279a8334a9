// Facts of the machine the input model reads: today's date and the name of the logged-on user.
// Any thread.
#pragma once

#include <string>

#include "persistence/basic_types.h"

namespace core {

// Today in the local time zone, as whole days since 1899-12-30.
persistence::TDate Today();
// The login name of the user the program runs as (the password database's entry of the effective
// user, else $LOGNAME or $USER); empty when none can be read.
std::string LoggedOnUserName();

}  // namespace core
