// The class-wide tables (GlobalUnit, decimal places, suffixes, SI factors) of all quantity classes as a
// whole: filled with the start-up values at first use of any quantity class on a thread, and saved,
// restored or reset as one (tests restore what they change; see test_support/unit_state_guard.h).
// Every thread has its own set: a thread starts with the start-up values, and what one thread switches
// (a session's unit system) no other thread sees. A thread that works for another one installs the
// tables that one saved (the calculation thread, from its snapshot). No lock is needed.
// One set of tables per copy of the foundation: a calculation library that links it statically keeps
// its own, so the program's unit switch never reaches into the library. That holds only while the
// library exports nothing but its entries (built with dovetta_shared_library: hidden visibility, the
// modules' symbols hidden) and the program is not linked with -rdynamic; otherwise the dynamic linker may
// bind the library's references to the program's tables.
#pragma once

#include <vector>

#include "foundation/custom_unit.h"

namespace foundation {

// Copies of the tables of every quantity class, in a fixed order.
std::vector<TUnitTableState> SaveUnitTables();
// Writes back tables taken by SaveUnitTables; EUnitError when the saved set does not fit.
void RestoreUnitTables(const std::vector<TUnitTableState>& aSaved);
// Writes the start-up values into every table again.
void ResetUnitTables();

}  // namespace foundation
