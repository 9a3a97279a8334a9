// The calculation runs of the window: each start supersedes the run before it, and only the last
// started run's result is taken; the progress window shows from the first start and closes once, when
// the last run ends. The runs themselves go on on the calculation thread; this class only decides.
// Threads: the interface thread only (finished runs are reported there as queued events).
#pragma once

#include <cstdint>

namespace gui {

class TCalcRuns {
 public:
  // A new run; the one before it (if any) is superseded. Answers the run's number.
  std::uint64_t Start();
  // The run aRun ended. True when its result is to be shown (it is the last started one); a
  // superseded run answers false and changes nothing.
  bool Finished(std::uint64_t aRun);
  // Forget every run (a reset of the result): a run still going is superseded.
  void Cancel();
  bool IsRunning() const { return FCurrent != 0; }
  std::uint64_t Current() const { return FCurrent; }

 private:
  std::uint64_t FLastStarted = 0;
  std::uint64_t FCurrent = 0;  // 0: idle
};

}  // namespace gui
