// Test helper: saves the class-wide unit tables of every quantity class (global units, decimals,
// suffixes, factors) and writes them back when it goes, so a test may switch units freely.
#pragma once

#include <vector>

#include "foundation/unit_tables.h"

namespace test_support {

class UnitStateGuard {
 public:
  UnitStateGuard() : FSaved(foundation::SaveUnitTables()) {}
  ~UnitStateGuard() { foundation::RestoreUnitTables(FSaved); }
  UnitStateGuard(const UnitStateGuard&) = delete;
  UnitStateGuard& operator=(const UnitStateGuard&) = delete;

 private:
  std::vector<foundation::TUnitTableState> FSaved;
};

}  // namespace test_support
