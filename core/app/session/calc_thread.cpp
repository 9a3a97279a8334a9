#include "core/app/session/calc_thread.h"

#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/duebel_aci318.h"
#include "catalogue/load_generation.h"
#include "core/app/checks/global_plausibility.h"
#include "core/app/model/anchor_position.h"
#include "core/app/session/anchor_result_converter.h"
#include "core/app/session/calc_library_binding.h"
#include "core/app/session/dm_anchor.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_parameter_tr029.h"
#include "core/calc/described_assign.h"
#include "foundation/unit_tables.h"
#include "platform/thread_priority.h"

namespace core {

namespace {

using catalogue::TUnitSystem;

// A copy of an ACI 318 anchor in aUnitSystem, owned by a generation of its own that keeps the anchor's
// load (its records' ranges, articles and family) alive; any other anchor is kept as it is.
template <class Duebel>
catalogue::TDuebelHandle CopyAs(const Duebel& aSource, const catalogue::TDuebelHandle& aHandle,
                                TUnitSystem aUnitSystem) {
  auto generation = std::make_shared<catalogue::TLoadGeneration>();
  generation->DependOn(aHandle.Generation());
  Duebel* copy = generation->template Make<Duebel>();
  copy->CreateAnchorData();
  copy->Assign(aSource);
  copy->SetUnitSystem(aUnitSystem);
  return catalogue::TDuebelHandle(std::move(generation), copy);
}

catalogue::TDuebelHandle RunCopy(const catalogue::TDuebelHandle& aHandle, TUnitSystem aUnitSystem) {
  if (const auto* mechanical = dynamic_cast<const catalogue::TDuebel_ACI318_Mechanical*>(aHandle.Get()))
    return CopyAs(*mechanical, aHandle, aUnitSystem);
  if (const auto* adhesive = dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(aHandle.Get()))
    return CopyAs(*adhesive, aHandle, aUnitSystem);
  return aHandle;
}

// What the check after the forces may change in a result's entries: how many there are, and their
// severities, types and texts.
std::vector<std::tuple<TSeverityType, TDuebelPlausibilityType, std::string>> CheckedEntries(
    const TDuebelPlausibilityList& aList) {
  std::vector<std::tuple<TSeverityType, TDuebelPlausibilityType, std::string>> entries;
  for (const auto& item : aList) entries.emplace_back(item->FSeverity, item->FType, item->FText);
  return entries;
}

// The anchor is not calculated, and its list says why.
bool Fail(TDuebelResult& aResult, const std::string& aMessage) {
  aResult.SetCalcState(TDuebelCalcState::dcsFailed);
  aResult.PlausibilityList().AddError(aMessage);
  return false;
}

// The same after the forces library refused: its own entries say why, worded in the user's language by
// the check after the forces; the binding's general line stands only where none of them does.
bool FailForces(TDuebelResult& aResult, const TCalcCall& aCall) {
  if (aCall.FMessage != cForcesFailedMessage || !aResult.PlausibilityList().HasErrorOrHigher())
    return Fail(aResult, aCall.FMessage);
  aResult.SetCalcState(TDuebelCalcState::dcsFailed);
  return false;
}

}  // namespace

// ---- TCalcSnapshot ------------------------------------------------------------------------------

TCalcSnapshot::TCalcSnapshot(const TAnchorPosition& aPosition,
                             const std::vector<catalogue::TDuebelHandle>& aAnchors)
    : FUnitTables(foundation::SaveUnitTables()),
      FPosition(std::make_unique<TAnchorPosition>()),
      FAnchors(aAnchors) {
  AssignDescribed(*FPosition, aPosition);
  FRunAnchors.reserve(FAnchors.size());
  for (const catalogue::TDuebelHandle& anchor : FAnchors)
    FRunAnchors.push_back(RunCopy(anchor, FPosition->GetUnitSystem()));
}

TCalcSnapshot::~TCalcSnapshot() = default;

void TCalcSnapshot::InstallUnitTables() const {
  foundation::RestoreUnitTables(FUnitTables);
}

std::unique_ptr<TCalcSnapshot> TakeCalcSnapshot(const TdmAnchor& aDataModule, TCalcType aCalcType) {
  const TAnchorPosition* position = aDataModule.CurrentPosition();
  if (position == nullptr) return nullptr;
  std::vector<catalogue::TDuebelHandle> anchors;
  if (aCalcType == TCalcType::ctSingle) {
    if (aDataModule.CurrentAnchor()) anchors.push_back(aDataModule.CurrentAnchor());
  } else if (position->DesignMethod() == catalogue::TVerfahrenSelect::veTR029) {
    if (const auto& list = aDataModule.CurrentAnchorList_EU())
      for (std::size_t i = 0; i < list->Count(); ++i) anchors.push_back(list->HandleAt(i));
  } else if (const auto& list = aDataModule.CurrentAnchorList_ACI()) {
    for (std::size_t i = 0; i < list->Count(); ++i) anchors.push_back(list->HandleAt(i));
  }
  return std::make_unique<TCalcSnapshot>(*position, anchors);
}

// ---- TCalcThread --------------------------------------------------------------------------------

TCalcThread::TCalcThread(TCalcType aCalcType, std::unique_ptr<TCalcSnapshot> aSnapshot,
                         std::shared_ptr<const TCalcLibraries> aLibraries,
                         std::shared_ptr<const ICalcLocalChecks> aChecks)
    : FCalcType(aCalcType),
      FSnapshot(std::move(aSnapshot)),
      FLibraries(std::move(aLibraries)),
      FChecks(std::move(aChecks)) {
  if (IsCalculated()) MakeDuebelResults();
}

TCalcThread::~TCalcThread() {
  FCallbacks->FDropped = true;
  Terminate();
  WaitFor();
}

void TCalcThread::Start() {
  FThread = std::thread([this] {
    // A run may compute for seconds; the window answers meanwhile even on one busy core.
    platform::LowerCurrentThreadPriority();
    // A new thread starts with the start-up display units; the run formats in those of its start.
    InstallUnitTables();
    Execute();
    Synchronized([](TCallbacks& aCallbacks) {
      if (aCallbacks.FOnTerminate) aCallbacks.FOnTerminate();
    });
  });
}

void TCalcThread::Supersede() {
  FCallbacks->FDropped = true;
  FHasResult = false;
  Terminate();
}

void TCalcThread::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

template <class Call>
void TCalcThread::Synchronized(Call aCall) const {
  // The call keeps the shared callbacks alive and reads nothing of the thread.
  auto call = [callbacks = FCallbacks, aCall = std::move(aCall)] {
    if (!callbacks->FDropped) aCall(*callbacks);
  };
  if (FSynchronize)
    FSynchronize(std::move(call));
  else
    call();
}

bool TCalcThread::IsCalculated() const {
  if (!FSnapshot) return false;
  const TAnchorPosition& position = FSnapshot->Position();
  switch (position.DesignMethod()) {
    case catalogue::TVerfahrenSelect::veACI318:
      return position.DesignMethodACI318() == TDesignMethodACI318Type::dmACI318_08 ||
             position.DesignMethodACI318() == TDesignMethodACI318Type::dmACI318_11 ||
             position.DesignMethodACI318() == TDesignMethodACI318Type::dmACI318_14;
    case catalogue::TVerfahrenSelect::veTR029:
      return true;
    default:
      return false;
  }
}

void TCalcThread::MakeDuebelResults() {
  for (std::size_t i = 0; i < FSnapshot->Count(); ++i) {
    TDuebelResult* result = FResult.NewDuebelResult();
    result->SetCustomDuebel(FSnapshot->RunAnchor(i));
    InitLoadCombinations(*result);
  }
}

void TCalcThread::InstallUnitTables() {
  if (!FSnapshot) return;
  try {
    FSnapshot->InstallUnitTables();
  } catch (const std::exception& e) {
    // Tables saved by this program always fit; should they not, the run stops before any anchor.
    FResult.PlausibilityGlobalList().AddError(std::string("The calculation stopped: ") + e.what());
    FTerminated = true;
  }
}

void TCalcThread::Execute() {
  try {
    if (IsCalculated() && FSnapshot->Position().DesignMethod() == catalogue::TVerfahrenSelect::veTR029) {
      DoCalcTR029();
    } else if (IsCalculated()) {
      switch (FSnapshot->Position().DesignMethodACI318()) {
        case TDesignMethodACI318Type::dmACI318_08:
          DoCalcACI318<TCalcParameterACI318_08>();
          break;
        case TDesignMethodACI318Type::dmACI318_11:
          DoCalcACI318<TCalcParameterACI318_11>();
          break;
        default:
          DoCalcACI318<TCalcParameterACI318_14>();
          break;
      }
    }
  } catch (const std::exception& e) {
    // The anchors done so far stay; the rest were never calculated and cannot pass.
    FResult.PlausibilityGlobalList().AddError(std::string("The calculation stopped: ") + e.what());
  } catch (...) {
    FResult.PlausibilityGlobalList().AddError("The calculation stopped");
  }
  RestoreCatalogueAnchors();
}

template <class CalcOne>
void TCalcThread::CalcDuebelResults(CalcOne&& aCalcAnchor) {
  const int count = static_cast<int>(FResult.DuebelResultList().Count());
  Synchronized([count](TCallbacks& aCallbacks) {
    if (aCallbacks.FOnInitProgress) aCallbacks.FOnInitProgress(count);
  });
  int done = 0;
  for (const auto& result : FResult.DuebelResultList()) {
    if (FTerminated) break;
    if (!result->PlausibilityList().HasErrorOrHigher() && aCalcAnchor(*result) &&
        FCalcType == TCalcType::ctFirstPossible && result->IsAcceptable())
      break;
    ++done;
    Synchronized([done](TCallbacks& aCallbacks) {
      if (aCallbacks.FOnUpdateProgress) aCallbacks.FOnUpdateProgress(done);
    });
  }
}

template <class Parameter>
void TCalcThread::DoCalcACI318() {
  Parameter parameter;
  TCalcParameterForces forces;
  const TAnchorResultConverter converter(FSnapshot->Position());
  converter.Convert_ACI318(&parameter);
  converter.Convert_Forces(&forces);
  PrepareDuebelResults(parameter);
  // The parameters are the same for every anchor: their documents are written once for the run.
  const TParameterDocument<TCalcParameterForces> forcesDocument(forces);
  const TParameterDocument<TCustomCalcParameterACI318> parameterDocument(parameter);
  CalcDuebelResults(
      [&](TDuebelResult& aResult) { return CalcAnchor(aResult, forcesDocument, parameterDocument); });
}

void TCalcThread::DoCalcTR029() {
  TCalcParameterTR029 parameter;
  TCalcParameterForces forces;
  const TAnchorResultConverter converter(FSnapshot->Position());
  converter.Convert_TR029(&parameter);
  converter.Convert_Forces(&forces);
  PrepareDuebelResultsTR029();
  CalcDuebelResults([&](TDuebelResult& aResult) { return CalcAnchorTR029(aResult, forces, parameter); });
}

void TCalcThread::PrepareDuebelResults(const TCustomCalcParameterACI318& aParameter) {
  if (!FChecks) return;
  for (const auto& result : FResult.DuebelResultList()) FChecks->CheckBeforCalc(aParameter, *result);
}

void TCalcThread::PrepareDuebelResultsTR029() {
  if (!FChecks) return;
  TCalcParameterTR029 parameter;
  TAnchorResultConverter(FSnapshot->Position()).Convert_TR029(&parameter);
  using catalogue::TBohrverfahrenType;
  for (const auto& result : FResult.DuebelResultList()) {
    // The checks look at the first drilling method the anchor allows, core drilling when it allows none.
    const auto* duebel = dynamic_cast<const catalogue::TCustomDuebelEU*>(result->CustomDuebel());
    TBohrverfahrenType drilling = TBohrverfahrenType::bvtKernbohren;
    for (int i = static_cast<int>(TBohrverfahrenType::bvtHammerbohren);
         i <= static_cast<int>(TBohrverfahrenType::bvtSaugbohren); ++i) {
      if (duebel && duebel->BohrverfahrenTypeSet().Contains(static_cast<TBohrverfahrenType>(i))) {
        drilling = static_cast<TBohrverfahrenType>(i);
        break;
      }
    }
    parameter.FInst.FDrillingKind = drilling;
    FChecks->CheckBeforCalcTR029(parameter, *result);
  }
}

void TCalcThread::InitLoadCombinations(TDuebelResult& aResult) const {
  const TAnchorPosition& position = FSnapshot->Position();
  const TLoads& loads = position.Loads();
  const bool metric = position.GetUnitSystem() == TUnitSystem::usMetric;
  const auto force = metric ? foundation::TForceUnit::fu_kN : foundation::TForceUnit::fu_lbf;
  const auto moment = metric ? foundation::TMomentUnit::mu_kNm : foundation::TMomentUnit::mu_lbf_in;
  // Each design method has its own seismic switch: the ACI 318 category or the European flag.
  const catalogue::TVerfahrenSelect method = position.DesignMethod();
  const bool seismic = method == catalogue::TVerfahrenSelect::veTR029
                           ? position.Seismic().FIsSeismicEU
                           : method == catalogue::TVerfahrenSelect::veACI318 &&
                                 catalogue::IsSeismicDesignCategory(position.Seismic().FCategoryACI);
  const catalogue::TLoadType loadType =
      seismic ? catalogue::TLoadType::ltSeismic : catalogue::TLoadType::ltNormal;
  aResult.LastKombinationen().Clear();
  TLastKombination* combination = aResult.LastKombinationen().NewLastkombination();
  combination->SetLoadType(loadType);
  combination->SetGrenzzustand(catalogue::TGrenzZustandType::gzTragfaehigkeit);
  combination->SetLastkombinationsnummer(1);
  combination->Init(
      loads.FN_u.GetValueIn(force), loads.FV_uy.GetValueIn(force), loads.FV_uz.GetValueIn(force),
      // An M_ux the arrangement cannot take is left out here, not in the user's input (the project-wide
      // check says so on every run).
      CarriesMux(position) ? loads.FM_ux.GetValueIn(moment) : 0.0, loads.FM_uy.GetValueIn(moment),
      loads.FM_uz.GetValueIn(moment), catalogue::TLoadKind::lkNone, loadType, 1, 1.0, false, 1.0, false, 1.0,
      false, 1.0, false);
}

bool TCalcThread::CalcAnchor(TDuebelResult& aResult, const TParameterDocument<TCalcParameterForces>& aForces,
                             const TParameterDocument<TCustomCalcParameterACI318>& aParameter) {
  if (!FLibraries) return Fail(aResult, "No calculation library is bound");
  try {
    // The forces answer goes on to the ACI 318 library as it is, unless the check words an entry of it:
    // writing the result again would give the same text, at a good part of the cost of a design run.
    std::string forcesAnswer;
    const TCalcCall forcesCall = FLibraries->CalcForces(aForces, aResult, &forcesAnswer);
    if (FChecks) {
      const auto before = CheckedEntries(aResult.PlausibilityList());
      FChecks->DoCheckAfterCalcForces(aResult.PlausibilityList());
      if (CheckedEntries(aResult.PlausibilityList()) != before) forcesAnswer.clear();
    }
    if (!forcesCall.Succeeded()) return FailForces(aResult, forcesCall);
    const TCalcCall proofCall = FLibraries->CalcACI318(aParameter, aResult, std::move(forcesAnswer));
    // -1: no library ran (none bound, or none for this anchor), so there is no embedment depth or proof
    // the after-checks could judge; they would only report the depth the library never chose.
    if (FChecks && proofCall.FCode != -1) FChecks->CheckAfterCalc(aParameter.Parameter(), aResult);
    if (!proofCall.Succeeded()) return Fail(aResult, proofCall.FMessage);
  } catch (const std::exception& e) {
    return Fail(aResult, std::string("The calculation failed: ") + e.what());
  } catch (...) {
    return Fail(aResult, "The calculation failed");
  }
  aResult.SetCalcState(TDuebelCalcState::dcsCalculated);
  return true;
}

bool TCalcThread::CalcAnchorTR029(TDuebelResult& aResult, const TCalcParameterForces& aForces,
                                  const TCalcParameterTR029& aParameter) {
  if (!FLibraries) return Fail(aResult, "No calculation library is bound");
  try {
    const TCalcCall forcesCall = FLibraries->CalcForces(aForces, aResult);
    if (FChecks) FChecks->DoCheckAfterCalcForces(aResult.PlausibilityList());
    if (!forcesCall.Succeeded()) return FailForces(aResult, forcesCall);
    const TCalcCall proofCall = FLibraries->CalcTR029(aParameter, aResult);
    // Without proofs the after-checks would only find the embedment depth the library never chose.
    if (!proofCall.Succeeded()) return Fail(aResult, proofCall.FMessage);
    if (FChecks) FChecks->CheckAfterCalcTR029(aParameter, aResult);
  } catch (const std::exception& e) {
    return Fail(aResult, std::string("The calculation failed: ") + e.what());
  } catch (...) {
    return Fail(aResult, "The calculation failed");
  }
  aResult.SetCalcState(TDuebelCalcState::dcsCalculated);
  return true;
}

void TCalcThread::RestoreCatalogueAnchors() {
  if (!FSnapshot) return;
  auto& results = FResult.DuebelResultList();
  for (std::size_t i = 0; i < results.Count() && i < FSnapshot->Count(); ++i)
    results[i]->SetCustomDuebel(FSnapshot->CatalogueAnchor(i));
}

}  // namespace core
