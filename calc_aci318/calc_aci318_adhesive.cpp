/*
 * Designs adhesive anchors by searching for an embedment depth at which the proofs stay within the
 * permitted utilisation, and supplies the bond quantities of the editions. Calc refuses input that
 * cannot be searched, then RunPass takes the combinations through CalcLoadCombination, which
 * deepens step by step and calls CalcProofs at each depth. A depth given by the user gets a second
 * pass without a search. The combinations share FEinschraubtiefe, which never falls during the
 * search. Proofs go into lists of the caller's result through FCurNachweisList and
 * FCurrentBetonkantenList, so these must be set before a combination is computed.
 */
#include "calc_aci318/calc_aci318_adhesive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "calc_aci318/calc_aci318_adhesive_bond.h"
#include "calc_aci318/calc_aci318_outcome.h"
#include "core/calc/described_assign.h"
#include "core/calc/duebel_plausibility.h"
#include "core/calc/minimum_length.h"
#include "foundation/tolerance.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;

// A set holding copies of the anchors of aSource that pass aKeep (sets own their anchors).
template <class Keep>
std::unique_ptr<core::TSchnittkraefte> SelectAnchors(const core::TSchnittkraefte& aSource, Keep aKeep) {
  // Only the anchors are taken over. Data that belong to the set as a whole stay at their
  // defaults, which is why CalcProofs afterwards copies the tension data or the set type across.
  auto set = std::make_unique<core::TSchnittkraefte>();
  for (const auto& anchor : aSource) {
    if (aKeep(*anchor)) set->Add(std::make_unique<core::TSchnittkraft>(*anchor));
  }
  return set;
}

// Carries over the set-wide results of the tension side: compression and tension resultants with
// their flags, concrete force and neutral axis. They describe the whole plate and are not
// recomputed for a selection of its anchors.
void CopyTensionData(const core::TSchnittkraefte& aSource, core::TSchnittkraefte& aTarget) {
  aTarget.FHasSchwerpunktDruck = aSource.FHasSchwerpunktDruck;
  aTarget.FSchwerpunktDruck = aSource.FSchwerpunktDruck;
  aTarget.SetBetonkraft(aSource);
  aTarget.FNulllinienPunkt1 = aSource.FNulllinienPunkt1;
  aTarget.FNulllinienPunkt2 = aSource.FNulllinienPunkt2;
  aTarget.FHasSchwerpunktZug = aSource.FHasSchwerpunktZug;
  aTarget.FSchwerpunktZug = aSource.FSchwerpunktZug;
}

// A length as the shortest text that reads back to it (never through the C locale).
std::string NumberText(double aValue) {
  // The shortest form of a double needs far fewer than 64 characters, so the error code is not
  // looked at. The shorter of fixed and exponent notation wins: 7.375 gives "7.375" and 10000
  // gives "10000", but 100000 gives "1e+05".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), aValue);
  return std::string(buffer, result.ptr);
}

// More steps than this between h_ef,min and the largest depth is no anchor of a catalogue (10 m in
// millimetre steps): the search is refused instead of running for hours.
constexpr double cMaxSearchSteps = 10000;

// The load types proved with the ordinary proofs. CalcProofs makes no proof for a type that is
// neither one of these nor seismic.
bool IsNormalLoadType(TLoadType aLoadType) {
  return aLoadType == TLoadType::ltNormal || aLoadType == TLoadType::ltStaendig ||
         aLoadType == TLoadType::ltVeraenderlich;
}

}  // namespace

// ---- the whole design ------------------------------------------------------------------------------------

const core::TCalcDuebelACI318_Adhesive& TCalcACI318_Adhesive::Duebel() const {
  const auto* anchor = dynamic_cast<const core::TCalcDuebelACI318_Adhesive*>(&Anchor());
  if (anchor == nullptr) throw EACI318CalcError("The anchor is not an adhesive anchor");
  return *anchor;
}

// Returns false only when the result has no combinations. A refused depth also returns true, with
// the reason in the plausibility list and no proof made, so a caller must read that list and not
// rely on the return value.
bool TCalcACI318_Adhesive::Calc(const core::TCustomCalcParameter& aCalcParameter,
                                const core::TCustomCalcDuebelACI318& aDuebel, core::TDuebelResult& aResult) {
  const auto* adhesive = dynamic_cast<const core::TCalcDuebelACI318_Adhesive*>(&aDuebel);
  if (adhesive == nullptr) throw EACI318CalcError("The anchor is not an adhesive anchor");
  // Evaluation reports give one anchor category for bond and breakout of an installation condition;
  // the condition's bond φ names it, and the breakout φ follows from the copy's category.
  FConditionDuebel = std::make_unique<core::TCalcDuebelACI318_Adhesive>();
  // The category is changed on a copy, so the caller's anchor stays as it was. The base only
  // observes the anchor it is given, so the copy is held in a member and not in a local variable.
  core::AssignDescribed(*FConditionDuebel, *adhesive);
  FConditionDuebel->HoldFormulasAs(*adhesive);
  FConditionDuebel->FfAnchorCategory =
      CategoryFromConditionPhi(adhesive->FConditionPhi, adhesive->FfAnchorCategory);
  TCustomCalcACI318::Calc(aCalcParameter, *FConditionDuebel, aResult);
  if (aResult.LastKombinationen().IsEmpty()) return false;
  FResult = &aResult;
  FMessages.clear();

  // Both refusals need the parameters and the anchor stored by the base's Calc, and FResult for
  // their messages. They come before the first pass so that no proof is made at a depth that will
  // be rejected.
  if (const std::string problem = DepthSearchProblem(); !problem.empty()) {
    aResult.PlausibilityList().AddError(problem, core::TDuebelPlausibilityType::ptNone);
    FResult = nullptr;
    return true;
  }
  if (RefuseUserDepthOutsideApproval()) {
    FResult = nullptr;
    return true;
  }
  FFesteEinschraubtiefe = false;
  FEinschraubtiefe = Duebel().Fh_ef_min;
  // One entry per combination: the depth at which it was last computed. As h_ef,min was just
  // checked to be positive, -1 matches no depth, and RunPass computes each ultimate limit state
  // combination at least once.
  std::vector<double> lastDepth(aResult.LastKombinationen().Count(), -1.0);
  RunPass(aResult, lastDepth);
  WriteDepth(aResult.FHefOptimiert, FEinschraubtiefe);
  // Must come before the user's depth is handled: SearchPassed reads the proofs now in the result,
  // and the warning prints FEinschraubtiefe, and the second pass replaces both.
  if (!SearchPassed(aResult)) ReportNoDepthFound();
  const core::TCalcParameterAnchorGroup& group = Parameter().FGeometry.FAnchorGroup;
  if (group.FIsUserEinbindetiefe) {
    FFesteEinschraubtiefe = true;
    FEinschraubtiefe = group.FHefNutzerdefiniert;
    // The same lastDepth is passed on, so a combination already computed at the user's depth keeps
    // its proofs. If the search ended at 95, a user depth of 95 recomputes nothing, while 110
    // recomputes the ultimate limit state combinations.
    RunPass(aResult, lastDepth);
    WriteDepth(aResult.fHefNutzerdefiniert, group.FHefNutzerdefiniert);
  } else {
    // Without a user's depth both depth fields of the result hold the searched depth.
    WriteDepth(aResult.fHefNutzerdefiniert, FEinschraubtiefe);
  }
  for (const std::string& message : FMessages) {
    aResult.PlausibilityList().AddError(message, core::TDuebelPlausibilityType::ptNone);
  }
  if (FOverstrengthUsed)
    aResult.PlausibilityList().AddNote(OverstrengthNote(), core::TDuebelPlausibilityType::ptNone);
  // Only the proofs kept at the final depth say why the anchor fails; the shallower depths the search
  // passed through leave no message.
  for (const auto& combination : aResult.LastKombinationen()) {
    for (const auto& loadCase : combination->FLastfallResultList) {
      AddMissingCapacityMessages(loadCase->Nachweise(), aResult.PlausibilityList());
    }
  }
  // These pointers lead into the caller's result, which the calculator does not own, so they are
  // not kept beyond the call.
  FCurNachweisList = nullptr;
  FCurrentBetonkantenList = nullptr;
  FResult = nullptr;
  return true;
}

// Computes combinations until none has a recorded depth that differs from the current one.
// Example: A passes at 80 and B then needs 95. A's recorded 80 no longer matches, so A is computed
// again starting at 95; if it passes there, both records are 95 and the pass ends.
void TCalcACI318_Adhesive::RunPass(core::TDuebelResult& aResult, std::vector<double>& aLastDepth) {
  auto& combinations = aResult.LastKombinationen();
  const auto next = [&]() -> std::size_t {
    for (std::size_t i = 0; i < combinations.Count(); ++i) {
      // Only ultimate limit state combinations are designed; the others neither start a
      // computation nor influence the depth.
      if (combinations[i]->FGrenzZustand != catalogue::TGrenzZustandType::gzTragfaehigkeit) continue;
      if (!foundation::SameValue(aLastDepth[i], FEinschraubtiefe)) return i;
    }
    return combinations.Count();
  };
  // The depth only rises, so the loop ends once every combination was computed at the final depth; the
  // count guards against a depth that is not a number (never equal to itself).
  std::size_t guard = 0;
  const std::size_t guardLimit = 4 * combinations.Count() + 1000000;
  for (std::size_t i = next(); i < combinations.Count() && guard < guardLimit; i = next(), ++guard) {
    core::TLastKombination& combination = *combinations[i];
    for (const auto& loadCase : combination.FLastfallResultList) {
      // CalcLoadCombination clears and fills the lists behind these two pointers, so they have to
      // point at this load case before the call.
      FCurNachweisList = &loadCase->Nachweise();
      FCurrentBetonkantenList = &loadCase->BetonkantenNachweise();
      CalcLoadCombination(loadCase->SchnittkraftList(), combination.FLoadType,
                          combination.FLastanteilKleiner20Prozent);
    }
    aLastDepth[i] = FEinschraubtiefe;
    if (!std::isfinite(FEinschraubtiefe)) break;
  }
}

// Stores the depth in the unit the calculation runs in, without conversion. For any other unit
// system the target is left untouched.
void TCalcACI318_Adhesive::WriteDepth(foundation::TLengthValueRecord& aTarget, double aValue) const {
  if (UnitSystem() == catalogue::TUnitSystem::usImperial) {
    aTarget.SetValueAndUnit(aValue, foundation::TLengthUnit::lu_in, false);
  } else if (UnitSystem() == catalogue::TUnitSystem::usMetric) {
    aTarget.SetValueAndUnit(aValue, foundation::TLengthUnit::lu_mm, false);
  }
}

// ---- the search of one combination ---------------------------------------------------------------------

void TCalcACI318_Adhesive::CalcLoadCombination(const core::TSchnittkraftList& aSchnittkraftList,
                                               TLoadType aLoadType, bool aLastanteilKleiner20Prozent) {
  // Sets the seismic waiver and the Ω0 factors of this combination. CalcProofs depends on them
  // through DesignForces and SeismicTensionProofs, so with a later call the proofs would use the
  // state of the previous combination.
  BeginCombination(aLoadType, aLastanteilKleiner20Prozent);
  const auto clearLists = [this] {
    FCurNachweisList->Clear();
    if (FCurrentBetonkantenList != nullptr) FCurrentBetonkantenList->Clear();
  };
  if (FFesteEinschraubtiefe) {
    clearLists();
    CalcProofs(aSchnittkraftList, aLoadType);
    return;
  }
  const double step = GetSearchStep();
  const double hMax = Calc_hef_max();
  // Starts from the depth that earlier combinations already needed, not from h_ef,min. This keeps
  // the depth from falling and lets RunPass come to an end.
  double h = FEinschraubtiefe;
  for (double steps = 0; steps <= cMaxSearchSteps; ++steps) {
    // Each depth starts with empty lists. Otherwise the failing proofs of a shallower depth would
    // remain, and ExceedsLimit would reject every deeper one.
    clearLists();
    // Set before the proofs because formulas read the depth from this member and not from an
    // argument, for example Calc_scrNa of the 2008 edition. After the loop it holds the last depth
    // tried, whether that passed or not.
    FEinschraubtiefe = h;
    CalcProofs(aSchnittkraftList, aLoadType);
    // A utilisation of +infinity (a missing strength) exceeds the limit, NaN counts as +infinity.
    if (!ExceedsLimit(*FCurNachweisList) || !(step > 0.0)) break;
    // The largest depth is tried itself where the next step would pass over it: in inches the step after
    // 7 3/8 in, 7 1/2 in, lies beyond a largest depth of 7.46 in, which the search would otherwise never
    // reach although the millimetre steps of the same rod come within 1 mm of it.
    if (!(h < hMax)) break;
    h = std::min(h + step, hMax);
  }
}

// Returns an empty text when the search can run, otherwise the reason why it cannot. The step is
// tested first because the range is divided by it later.
std::string TCalcACI318_Adhesive::DepthSearchProblem() const {
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  const std::string unit = IsMetric() ? " mm" : " in";
  const double step = GetSearchStep();
  if (!(step > 0.0) || !std::isfinite(step))
    return "The embedment depth cannot be searched: the calculation's unit system is neither metric nor "
           "imperial, so there is no depth step";
  if (!(anchor.Fh_ef_min > 0.0) || !std::isfinite(anchor.Fh_ef_min))
    return "The embedment depth cannot be searched: the anchor's smallest embedment depth h_ef,min = " +
           NumberText(anchor.Fh_ef_min) + unit + " is not a positive length";
  const double largest = std::min(Parameter().FGeometry.FMember.FThickness, anchor.Fh_ef_max);
  // Example with a step of 1: from 40 to 20040 would take 20000 steps, more than the 10000
  // allowed, and is refused. An infinite largest depth is not refused here; the step counter in
  // CalcLoadCombination bounds that search.
  if (std::isfinite(largest) && (largest - anchor.Fh_ef_min) / step > cMaxSearchSteps)
    return "The embedment depth cannot be searched: from h_ef,min = " + NumberText(anchor.Fh_ef_min) + unit +
           " to " + NumberText(largest) + unit + " it would take more than " + NumberText(cMaxSearchSteps) +
           " steps of " + NumberText(step) + unit;
  return {};
}

// The program's check holds a user's depth to the approval before it calculates; a document gets the same
// errors, with the same lengths, instead of a design at a depth no approval covers.
bool TCalcACI318_Adhesive::RefuseUserDepthOutsideApproval() {
  const core::TCalcParameterAnchorGroup& group = Parameter().FGeometry.FAnchorGroup;
  if (!group.FIsUserEinbindetiefe) return false;
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  const double hef = group.FHefNutzerdefiniert;
  const std::string unit = IsMetric() ? " mm" : " in";
  const foundation::TLengthUnit lengthUnit = IsMetric() ? foundation::lu_mm : foundation::lu_in;
  bool refused = false;
  const auto refuse = [&](core::TPlausibilityMessage aMessage, double aBound) {
    const std::string args[] = {NumberText(hef) + unit, NumberText(aBound) + unit};
    core::AddPlausibilityMessage(FResult->PlausibilityList(), aMessage, args,
                                 {core::TPlausibilityValue::Length(hef, lengthUnit),
                                  core::TPlausibilityValue::Length(aBound, lengthUnit)});
    refused = true;
  };
  if (core::IsBelowMinimumLength(hef, anchor.Fh_ef_min, UnitSystem()))
    refuse(core::TPlausibilityMessage::pmHefKleinerZulassung, anchor.Fh_ef_min);
  // The arguments are swapped to test the upper bound with the same function: the depth is too
  // large when h_ef,max lies below it.
  if (core::IsBelowMinimumLength(anchor.Fh_ef_max, hef, UnitSystem()))
    refuse(core::TPlausibilityMessage::pmHefGroesserZulassung, anchor.Fh_ef_max);
  return refused;
}

// CompareValue compares with a tolerance, so a utilisation equal to the limit still passes: with a
// limit of 100, a value of 100 does not cause another step.
bool TCalcACI318_Adhesive::ExceedsLimit(const core::TNachweisList& aProofs) const {
  // A utilisation of +infinity (a missing strength) exceeds the limit, NaN counts as +infinity.
  const double maxEta = aProofs.MaxEta();
  return std::isnan(maxEta) || foundation::CompareValue(maxEta, Parameter().FUtilisationMax) > 0;
}

// Judges the proofs stored in the result and computes nothing itself, so the answer holds for the
// pass that ran last.
bool TCalcACI318_Adhesive::SearchPassed(const core::TDuebelResult& aResult) const {
  for (const auto& combination : aResult.LastKombinationen()) {
    if (combination->FGrenzZustand != catalogue::TGrenzZustandType::gzTragfaehigkeit) continue;
    for (const auto& loadCase : combination->FLastfallResultList) {
      if (ExceedsLimit(loadCase->Nachweise())) return false;
    }
  }
  return true;
}

// A warning and not an error: the depth and its failing proofs stay in the result for the user to
// see.
void TCalcACI318_Adhesive::ReportNoDepthFound() {
  FResult->PlausibilityList().AddWarning(
      "No depth found: no embedment depth up to h_ef = " + NumberText(FEinschraubtiefe) +
          (IsMetric() ? " mm" : " in") +
          " passes every proof. The searched depth is the deepest depth tried, shown with its failing "
          "proofs, not a design.",
      core::TDuebelPlausibilityType::ptNone);
}

void TCalcACI318_Adhesive::CalcProofs(const core::TSchnittkraftList& aSchnittkraftList, TLoadType aLoadType) {
  // DesignForces returns either the given list or this local one, so amplified has to live as long
  // as forceList is used.
  core::TSchnittkraftList amplified;
  const core::TSchnittkraftList& forceList = DesignForces(aSchnittkraftList, amplified);
  const core::TSchnittkraefte* forces = forceList.GetDefaultSchnittkraft();
  if (forces == nullptr) {
    AddMessage("A load combination has no anchor forces to check");
    return;
  }
  const bool seismic = aLoadType == TLoadType::ltSeismic;
  if (!seismic && !IsNormalLoadType(aLoadType)) return;
  // Steel is proved for anchors in tension and in compression, breakout and bond only for those in
  // tension. With forces of 5, -3 and 0, and a threshold below 3, steelTension gets two anchors
  // and tension gets one. A selection may be empty, and the proofs are called with it all the
  // same.
  auto steelTension = SelectAnchors(*forces, [](const auto& a) { return std::fabs(a.FN) > cNoLoadForce; });
  auto tension = SelectAnchors(*forces, [](const auto& a) { return a.FN > cNoLoadForce; });
  auto shear = SelectAnchors(*forces, [](const auto& a) { return std::fabs(a.V()) > cNoLoadForce; });
  CopyTensionData(*forces, *steelTension);
  CopyTensionData(*forces, *tension);
  shear->SKType().Assign(forces->SKType());

  // Not the same question as seismic: where the small earthquake share waives the seismic tension
  // requirements, a seismic combination takes the ordinary tension proofs. The shear side still
  // receives the load type itself.
  if (SeismicTensionProofs(aLoadType)) {
    CalcSteelTension_Seismic(*steelTension);
    CalcConcreteBreakout_Seismic(*tension);
    CalcBondStrength_Seismic(*tension);
    CalcBondStrengthSustained_Seismic(*tension);
  } else {
    CalcSteelTension(*steelTension);
    CalcConcreteBreakout(*tension);
    CalcBondStrength(*tension);
    CalcBondStrengthSustained(*tension);
  }
  // Has to follow the tension proofs, because the interaction proofs are built from what the
  // current proof list holds by then. The whole force list is passed as well, since the edge
  // proofs need its edge sets.
  CalcShearAndInteraction(forceList, *shear, aLoadType);
}

// Besides returning the deepest depth to try, this reports a member that is too thin when
// MaxSearchDepth sets bounded. It is therefore not a pure query and has a side effect on the
// result.
double TCalcACI318_Adhesive::Calc_hef_max() {
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  const double h = Parameter().FGeometry.FMember.FThickness;
  bool bounded = false;
  const double result = MaxSearchDepth(
      h, anchor.Fh_ef_min, anchor.Fh_ef_max, GetHefMaxStep(),
      [&anchor](double c) { return anchor.Get_h_min(c); }, bounded);
  if (bounded) ReportMemberTooThin();
  return result;
}

// Raises a depth below h_ef,min to h_ef,min; a depth that is not a number ends there too. Example:
// 55 with a minimum of 60 gives 60, and if that depth needs a member of 100 but the member has 90,
// the message is added. An unknown h_min counts as too thin.
double TCalcACI318_Adhesive::NotBelowMinimumDepth(double aDepth) {
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  if (aDepth >= anchor.Fh_ef_min) return aDepth;
  const double h_min = anchor.Get_h_min(anchor.Fh_ef_min);
  if (std::isnan(h_min) ||
      core::IsBelowMinimumLength(Parameter().FGeometry.FMember.FThickness, h_min, UnitSystem())) {
    ReportMemberTooThin();
  }
  return anchor.Fh_ef_min;
}

void TCalcACI318_Adhesive::ReportMemberTooThin() {
  // FResult is set only while Calc runs; at other times there is no list to receive the message.
  if (FResult == nullptr) return;
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  const std::string args[] = {NumberText(Parameter().FGeometry.FMember.FThickness),
                              NumberText(anchor.Get_h_min(anchor.Fh_ef_min))};
  core::AddPlausibilityMessage(FResult->PlausibilityList(), core::TPlausibilityMessage::pmAnchorHmin, args);
}

// ---- proof outcome ---------------------------------------------------------------------------------------

void TCalcACI318_Adhesive::Finish(core::TCustomNachweis& aProof, double aDemand, double aCapacity) {
  FinishProof(aProof, aDemand, aCapacity);
}

// The search may meet the same problem at every depth and in several combinations, so each text is
// kept once. Calc passes the collected texts on as errors after the last pass.
void TCalcACI318_Adhesive::AddMessage(std::string aMessage) {
  if (std::find(FMessages.begin(), FMessages.end(), aMessage) == FMessages.end()) {
    FMessages.push_back(std::move(aMessage));
  }
}

// ---- shared bond quantities ------------------------------------------------------------------------------

double TCalcACI318_Adhesive::Get_tau_uncr() const {
  // Takes the concrete strength as given in the parameters, not Get_f_c, which limits it by the
  // anchor category and is used for the upper bound in Get_tau_max. The unit has to match the unit
  // system passed below.
  const double fc = Parameter().FMaterial.FCompressiveStrength.GetValueIn(
      IsMetric() ? foundation::TStressUnit::su_N_mm2 : foundation::TStressUnit::su_psi);
  return AdjustedBondStress(Duebel().FTau_uncr, Duebel().Fn_uncr, fc, UnitSystem());
}

double TCalcACI318_Adhesive::Get_tau_cr() const {
  const double fc = Parameter().FMaterial.FCompressiveStrength.GetValueIn(
      IsMetric() ? foundation::TStressUnit::su_N_mm2 : foundation::TStressUnit::su_psi);
  return AdjustedBondStress(Duebel().FTau_cr, Duebel().Fn_cr, fc, UnitSystem());
}

double TCalcACI318_Adhesive::Get_tau() const {
  return Parameter().FMaterial.FCracked ? Get_tau_cr() : Get_tau_uncr();
}

// The crack state is an argument because Get_c_ac needs the uncracked value even when the member
// is cracked.
double TCalcACI318_Adhesive::Get_tau_max(bool aCracked, double h_ef) const {
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  return BondStressMax(aCracked ? anchor.Fk_cr : anchor.Fk_ucr, h_ef, Get_f_c(), anchor.Fd);
}

double TCalcACI318_Adhesive::Get_kappa() const {
  return Duebel().Fk_phi_bondstrength;
}

// The factor applies only where the loads are marked as sustained; 1.0 leaves the strength
// unchanged.
double TCalcACI318_Adhesive::Get_ksust() const {
  return Parameter().FLoads.FSustainedLoad ? Duebel().Fk_sust : 1.0;
}

double TCalcACI318_Adhesive::Get_phi_bond() const {
  return Duebel().FConditionPhi;
}

double TCalcACI318_Adhesive::Get_c_ac(double h_ef, double h) const {
  const double kappa = Get_kappa();
  // The uncracked stress is used whatever the state of the concrete, and the same factor scales
  // both candidates. With a factor of 0.8, a bond stress of 15 and an upper bound of 12, the
  // result is min(12, 9.6) = 9.6.
  const double tauPrime = std::min(kappa * Get_tau_uncr(), kappa * Get_tau_max(false, h_ef));
  return CriticalEdgeDistanceBond(h_ef, h, tauPrime, UnitSystem());
}

double TCalcACI318_Adhesive::Calc_psi_gNa(const core::TSchnittkraefte& aGroup, double h_ef,
                                          double s_Na) const {
  const int n = static_cast<int>(aGroup.Count());
  // A single anchor has no spacing to a neighbour, so there is no group effect.
  if (n <= 1) return 1.0;
  const double tauMax = Get_tau_max(Parameter().FMaterial.FCracked, h_ef);
  foundation::TPointList2D points;
  for (const auto& anchor : aGroup) points.push_back({anchor->Fx, anchor->Fy});
  return GroupFactorBond08(n, Get_tau(), tauMax, BondGroupSpacing08(points, s_Na), s_Na);
}

double TCalcACI318_Adhesive::Calc_psi_pNa(const core::TSchnittkraefte& aGroup, double h_ef,
                                          double c_Na) const {
  const double h = Parameter().FGeometry.FMember.FThickness;
  return SplittingFactorBond08(Parameter().FMaterial.FCracked, Get_c_a_min(aGroup), c_Na, Get_c_ac(h_ef, h));
}

double TCalcACI318_Adhesive::Calc_psi_cpNa(const core::TSchnittkraefte& aGroup, double h_ef,
                                           double c_Na) const {
  const core::TCalcParameterMaterial& material = Parameter().FMaterial;
  const double h = Parameter().FGeometry.FMember.FThickness;
  // Cracked concrete or splitting reinforcement needs no reduction. Past this line both conditions
  // are false, which is why the call below passes two literal false values.
  if (material.FCracked || material.FReinforcementSplitting) return 1.0;
  return SplittingFactorBond11(false, false, Get_c_a_min(aGroup), c_Na, Get_c_ac(h_ef, h));
}

double TCalcACI318_Adhesive::GetSearchStep() const {
  return SearchStep(UnitSystem());
}

double TCalcACI318_Adhesive::GetHefMaxStep() const {
  return HefMaxStep(UnitSystem());
}

// ---- edition formulas
// --------------------------------------------------------------------------------------

// The influence area of bond is set by the characteristic uncracked bond stress itself: the factors that
// reduce the bond strength (installation κ, k_sust, α_N,seis) would shrink the area and overstate capacity.
double TCalcACI318_Adhesive_08::Calc_scrNa() const {
  const double t = Get_tau_uncr();
  // In this edition the spacing also depends on the embedment depth, so it changes with each step
  // of the search; the later editions' version below does not use the depth.
  return CriticalSpacingBond08(Duebel().Fd, t, FEinschraubtiefe, UnitSystem());
}

double TCustomCalcACI318_Adhesive_11_14::Calc_scrNa() const {
  const double t = Get_tau_uncr();
  return CriticalSpacingBond11(Duebel().Fd, t, UnitSystem());
}

double TCustomCalcACI318_Adhesive_11_14::Get_Lambda_a(bool aConcreteFailure) const {
  const core::TCalcParameterMaterial& material = Parameter().FMaterial;
  if (!material.IsLightWeightConcrete()) return 1.0;
  const core::TCalcDuebelACI318_Adhesive& anchor = Duebel();
  // A factor stated for the anchor takes precedence; zero or less counts as not stated. The
  // fallback then depends on the failure mode: with λ = 0.75, concrete failure gets 0.8 · 0.75 =
  // 0.6 and bond failure 0.6 · 0.75 = 0.45.
  if (aConcreteFailure) return anchor.FLambda_Concrete > 0.0 ? anchor.FLambda_Concrete : 0.8 * Get_Lambda();
  return anchor.FLambda_BondStrength > 0.0 ? anchor.FLambda_BondStrength : 0.6 * Get_Lambda();
}

}  // namespace calc_aci318
