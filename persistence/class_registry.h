// Every class the descriptions registered, for the few questions about all of them at once (which keys
// the classes of one family of documents have). Process-wide per copy of this module, as the registry
// of type_info.h is; the list is a copy, taken under the registry's lock.
#pragma once

#include <vector>

#include "persistence/type_info.h"

namespace persistence {

// Every registered class, in no particular order.
std::vector<const TClassInfo*> RegisteredClasses();

}  // namespace persistence
