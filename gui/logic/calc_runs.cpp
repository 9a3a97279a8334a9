/*
 * Tells the latest run from superseded ones by comparing run numbers that only count upward.
 */
#include "gui/logic/calc_runs.h"

namespace gui {

std::uint64_t TCalcRuns::Start() {
  FCurrent = ++FLastStarted;
  return FCurrent;
}

bool TCalcRuns::Finished(std::uint64_t aRun) {
  if (aRun == 0 || aRun != FCurrent) return false;
  FCurrent = 0;
  return true;
}

void TCalcRuns::Cancel() {
  // FLastStarted stays, so a cancelled run's number is not issued again.
  FCurrent = 0;
}

}  // namespace gui
