// The main window over the real design session on the sample catalogue, on Qt's offscreen platform,
// with the whole process pinned to one core (the calculation thread and the interface share it):
//   - InputChangeToResultList: a load value changes as its editor stores it, the change item reaches
//     the window, which is on the result page and so recalculates every offered anchor of the sample
//     position; timed until the result list shows the new result (target under 100 ms);
//   - EventLoopStallDuringCalculation: the longest gap between two turns of the event loop from the
//     start of a calculation to the filled result list (counter stall_ms; target under 16 ms), and the
//     longest turn by the interface thread's own processor time (stall_thread_ms), which leaves out
//     what other processes of a busy machine took from the shared core meanwhile;
//   - StartToDesignedWindow: session (catalogue, libraries, texts), window, the project file, the
//     calculation and the filled result list, from nothing (target under 2 s).
// Run from the build: bin/bench_main_window (it finds lib/ and data/ beside itself).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "gui/logic/command_rules.h"
#include "gui/widgets/qt_dialogs.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "platform/program_paths.h"

namespace {

const std::filesystem::path& SampleProject() {
  static const std::filesystem::path path =
      platform::TProgramPaths::Current().DataFolder() / "projects" / "mechanical_edge.json";
  return path;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_main_window";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings of the run stay in a folder of its own.
    const auto folder = std::filesystem::temp_directory_path() / "dovetta-bench-main-window";
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof(one), &one);
    return new QApplication(argc, argv);
  }();
  return *app;
}

class TSilentDialogs : public gui::IWindowDialogs {
 public:
  gui::TAskResult AskYesNoCancel(const std::string&) override { return gui::TAskResult::arNo; }
  void ShowError(const std::string&) override {}
  void ShowWarning(const std::string&) override {}
  void ShowInformation(const std::string&) override {}
  std::optional<std::filesystem::path> AskOpenFileName(const gui::TFileDialogSpec&) override { return {}; }
  std::optional<std::filesystem::path> AskSaveFileName(const gui::TFileDialogSpec&) override { return {}; }
  bool AskPrint(QPrinter&) override { return false; }
};

struct TWindowFixture {
  gui::TDesignWindowSession FSession{platform::TProgramPaths::Current(), std::vector<std::string>{}};
  TSilentDialogs FDialogs;
  gui::TfrmFenwaAnchorMain FWindow{FSession, FDialogs};
};

bool Designed(TWindowFixture& aFixture) {
  return aFixture.FSession.RunningCount() == 0 && !aFixture.FWindow.ProgressWindow()->isVisible() &&
         aFixture.FWindow.ResultPage()->ResultModel()->rowCount() > 0;
}

// The interface thread's own processor time in nanoseconds: a turn's work without the time the
// (shared) machine gave to other processes meanwhile.
qint64 ThreadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest turn of the event loop in milliseconds, by the clock and by the thread's own time.
struct TStall {
  double FWall = 0;
  double FThread = 0;
};

// Turns the event loop until the result list shows a result.
TStall AwaitResult(TWindowFixture& aFixture) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 lastThread = ThreadTime();
  TStall stall;
  while (!Designed(aFixture)) {
    QApplication::processEvents(QEventLoop::AllEvents);
    const qint64 now = clock.nsecsElapsed();
    const qint64 nowThread = ThreadTime();
    stall.FWall = std::max(stall.FWall, static_cast<double>(now - last) / 1e6);
    stall.FThread = std::max(stall.FThread, static_cast<double>(nowThread - lastThread) / 1e6);
    last = now;
    lastThread = nowThread;
  }
  return stall;
}

void InputChangeToResultList(benchmark::State& aState) {
  App();
  TWindowFixture fixture;
  fixture.FWindow.LoadProject(SampleProject());
  fixture.FWindow.show();
  fixture.FWindow.ActButtonExecute(gui::ctCalculate);
  AwaitResult(fixture);
  auto& loads = fixture.FSession.Session().Project().CurrentPosition()->Loads();
  const double tension = loads.FN_u.Value();
  int step = 0;
  for (auto _ : aState) {
    // As the loads page's binder does: the value, the project changed, the input's change item; the
    // window is on the result page, so the page change's calculation item follows.
    loads.FN_u.SetValueInGlobalUnit(tension * (1.0 + 0.01 * (++step % 5)), false);
    fixture.FSession.Session().Project().SetChanged(true);
    fixture.FSession.QueueChange(3001);
    fixture.FSession.QueueChange(15);
    AwaitResult(fixture);
  }
  aState.counters["anchors"] = fixture.FWindow.ResultPage()->ResultModel()->rowCount();
}
BENCHMARK(InputChangeToResultList)->Unit(benchmark::kMillisecond)->UseRealTime();

void EventLoopStallDuringCalculation(benchmark::State& aState) {
  App();
  TWindowFixture fixture;
  fixture.FWindow.LoadProject(SampleProject());
  fixture.FWindow.show();
  TStall worst;
  for (auto _ : aState) {
    fixture.FWindow.ActButtonExecute(gui::ctCalculate);
    const TStall stall = AwaitResult(fixture);
    worst.FWall = std::max(worst.FWall, stall.FWall);
    worst.FThread = std::max(worst.FThread, stall.FThread);
  }
  aState.counters["stall_ms"] = worst.FWall;
  aState.counters["stall_thread_ms"] = worst.FThread;
}
BENCHMARK(EventLoopStallDuringCalculation)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartToDesignedWindow(benchmark::State& aState) {
  App();
  for (auto _ : aState) {
    TWindowFixture fixture;
    fixture.FWindow.LoadProject(SampleProject());
    fixture.FWindow.show();
    fixture.FWindow.ActButtonExecute(gui::ctCalculate);
    AwaitResult(fixture);
  }
}
BENCHMARK(StartToDesignedWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
