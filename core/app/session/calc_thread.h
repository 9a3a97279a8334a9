// The calculation thread: designs every candidate anchor of a position (or the chosen one) with the two
// calculation libraries, off the interface thread, and hands back one TResult.
//
// A run works on its own snapshot, taken on the interface thread when the run is made: a copy of the
// position, the candidate anchors as handles that keep their catalogue load alive, a private copy of
// each ACI 318 anchor in the position's unit system (the interface switches the unit system of the
// catalogue's anchors in place), the interface thread's display-unit tables (the worker installs them
// as its own, see foundation/unit_tables.h), and the library binding. A superseded run may therefore finish
// its current anchor while the interface already edits the project, reloads the catalogue or frees its lists:
// it never reads any of them. At the end of a run the results refer to the catalogue's own anchors again.
//
// An anchor whose libraries are missing, answer an error code or throw is left dcsFailed with an error
// entry in its plausibility list saying why, so it never passes and is never chosen; the run goes on with
// the next anchor.
// Threads: make, start, supersede and read a TCalcThread on the interface thread; the callbacks run
// through the synchronizer it is given (the interface's event queue; without one, on the worker).
// A synchronizer may queue its calls and run them after the thread was superseded or freed: a queued
// call holds the callbacks' own shared state, never the thread, and does nothing once the thread is
// superseded or freed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "catalogue/catalogue_handle.h"
#include "core/calc/calc_result.h"
#include "foundation/custom_unit.h"

namespace core {

class TAnchorPosition;
class TdmAnchor;
class TCalcLibraries;
class TCustomCalcParameterACI318;
class TCalcParameterForces;
class TCalcParameterTR029;
template <class CalcParameter>
class TParameterDocument;

// ctSingle: the chosen anchor only; ctAll: every candidate; ctFirstPossible: every candidate up to the
// first that passes.
enum class TCalcType { ctSingle, ctAll, ctFirstPossible };

// The edition's checks around the library calls (the local plausibility checks). Called on the worker
// thread with the run's own parameters and anchor results; an implementation reads nothing else that the
// interface may change.
class ICalcLocalChecks {
 public:
  virtual ~ICalcLocalChecks() = default;
  virtual void CheckBeforCalc(const TCustomCalcParameterACI318& aParameter, TDuebelResult& aResult) const = 0;
  virtual void DoCheckAfterCalcForces(TDuebelPlausibilityList& aList) const = 0;
  virtual void CheckAfterCalc(const TCustomCalcParameterACI318& aParameter, TDuebelResult& aResult) const = 0;
  // The European (TR029) checks before and after the calculation; the ACI 318 checks have none.
  virtual void CheckBeforCalcTR029(const TCalcParameterTR029& /*aParameter*/,
                                   TDuebelResult& /*aResult*/) const {}
  virtual void CheckAfterCalcTR029(const TCalcParameterTR029& /*aParameter*/,
                                   TDuebelResult& /*aResult*/) const {}
};

// What a run reads, owned by the run. Made on the interface thread; afterwards read by the worker only.
class TCalcSnapshot {
 public:
  // Copies aPosition; keeps aAnchors (the candidates in list order; for ctSingle the chosen anchor alone,
  // or none) and makes the private copies of the ACI 318 anchors among them.
  TCalcSnapshot(const TAnchorPosition& aPosition, const std::vector<catalogue::TDuebelHandle>& aAnchors);
  ~TCalcSnapshot();
  TCalcSnapshot(const TCalcSnapshot&) = delete;
  TCalcSnapshot& operator=(const TCalcSnapshot&) = delete;

  const TAnchorPosition& Position() const { return *FPosition; }
  std::size_t Count() const { return FAnchors.size(); }
  // The catalogue's anchor and the run's own copy of it (the anchor itself when it was not copied).
  const catalogue::TDuebelHandle& CatalogueAnchor(std::size_t aIndex) const { return FAnchors[aIndex]; }
  const catalogue::TDuebelHandle& RunAnchor(std::size_t aIndex) const { return FRunAnchors[aIndex]; }
  // Makes the display-unit tables of the snapshot's moment the calling thread's (the worker's) own.
  void InstallUnitTables() const;

 private:
  std::vector<foundation::TUnitTableState> FUnitTables;
  std::unique_ptr<TAnchorPosition> FPosition;
  std::vector<catalogue::TDuebelHandle> FAnchors;
  std::vector<catalogue::TDuebelHandle> FRunAnchors;
};

// The snapshot of a calculation the data module asks for: its current position and, for ctSingle, its
// current anchor (none when there is none), else every anchor of its current list of the position's design
// method (ACI 318 or European) in list order. Null without a current position. Interface thread.
std::unique_ptr<TCalcSnapshot> TakeCalcSnapshot(const TdmAnchor& aDataModule, TCalcType aCalcType);

class TCalcThread {
 public:
  using TProgress = std::function<void(int)>;
  using TNotify = std::function<void()>;
  // Runs a callback on the interface thread (and returns once it ran, or once it is queued).
  using TSynchronize = std::function<void(std::function<void()>)>;

  // A run of aCalcType over aSnapshot with the libraries of aLibraries (which the run keeps alive);
  // aChecks may be null (no local checks). Not started. Makes the run's anchor results here, on the
  // interface thread: a new anchor result reads the display unit, which the interface may switch while
  // the run goes.
  TCalcThread(TCalcType aCalcType, std::unique_ptr<TCalcSnapshot> aSnapshot,
              std::shared_ptr<const TCalcLibraries> aLibraries,
              std::shared_ptr<const ICalcLocalChecks> aChecks);
  // Tells a running run to stop and waits until it has ended.
  ~TCalcThread();
  TCalcThread(const TCalcThread&) = delete;
  TCalcThread& operator=(const TCalcThread&) = delete;

  // Set before Start. OnInitProgress gets the number of anchor results, OnUpdateProgress the number of
  // anchors done after each one, OnTerminate is called once the run has ended. None of them is called
  // any more once the run is superseded or the thread freed, also when the synchronizer had queued it.
  void SetSynchronize(TSynchronize aSynchronize) { FSynchronize = std::move(aSynchronize); }
  void SetOnInitProgress(TProgress aHandler) { FCallbacks->FOnInitProgress = std::move(aHandler); }
  void SetOnUpdateProgress(TProgress aHandler) { FCallbacks->FOnUpdateProgress = std::move(aHandler); }
  void SetOnTerminate(TNotify aHandler) { FCallbacks->FOnTerminate = std::move(aHandler); }

  void Start();
  // The run stops before its next anchor.
  void Terminate() { FTerminated = true; }
  // Drops the run: HasResult becomes false, no callback is called any more (a queued one neither), and
  // the run stops before its next anchor. Its current library call still completes.
  void Supersede();
  // Waits until the run has ended (returns at once when it never started).
  void WaitFor();

  // The interface may take CalcResult (after the run has ended).
  bool HasResult() const { return FHasResult; }
  TResult& CalcResult() { return FResult; }
  const TResult& CalcResult() const { return FResult; }

  // The run itself, on the calling thread (Start runs it on the worker).
  void Execute();

 private:
  // On the worker, before Execute: the snapshot's display units.
  void InstallUnitTables();
  template <class Parameter>
  void DoCalcACI318();
  void DoCalcTR029();
  // The position's method and edition are calculated at all (else the result stays empty).
  bool IsCalculated() const;
  void MakeDuebelResults();
  void PrepareDuebelResults(const TCustomCalcParameterACI318& aParameter);
  void PrepareDuebelResultsTR029();
  // The loop over the anchor results with progress and the first-possible stop; aCalcAnchor designs one.
  template <class CalcOne>
  void CalcDuebelResults(CalcOne&& aCalcAnchor);
  void InitLoadCombinations(TDuebelResult& aResult) const;
  bool CalcAnchor(TDuebelResult& aResult, const TParameterDocument<TCalcParameterForces>& aForces,
                  const TParameterDocument<TCustomCalcParameterACI318>& aParameter);
  bool CalcAnchorTR029(TDuebelResult& aResult, const TCalcParameterForces& aForces,
                       const TCalcParameterTR029& aParameter);
  void RestoreCatalogueAnchors();
  // Hands aCall to the synchronizer (or runs it) unless the callbacks were dropped by then.
  template <class Call>
  void Synchronized(Call aCall) const;

  // The handlers and whether they may still run, shared by the thread and every call it handed to the
  // synchronizer: a call that runs after the thread was freed finds this alive and dropped.
  struct TCallbacks {
    TProgress FOnInitProgress;
    TProgress FOnUpdateProgress;
    TNotify FOnTerminate;
    std::atomic<bool> FDropped{false};
  };

  TCalcType FCalcType;
  std::unique_ptr<TCalcSnapshot> FSnapshot;
  std::shared_ptr<const TCalcLibraries> FLibraries;
  std::shared_ptr<const ICalcLocalChecks> FChecks;
  TResult FResult;
  std::atomic<bool> FHasResult{true};
  std::atomic<bool> FTerminated{false};
  TSynchronize FSynchronize;
  std::shared_ptr<TCallbacks> FCallbacks = std::make_shared<TCallbacks>();
  std::thread FThread;
};

}  // namespace core
