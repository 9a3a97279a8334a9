// The forces calculator of a freely arranged anchor group under a rigid plate (TFreieDuebelCalc): set up
// once per anchor position, then per load combination the tension of every anchor for the design and the
// sustained loads, the compression and tension centroids, the neutral line, the concrete stress and
// force, and the shear sets of the group and of every finite concrete edge (standard or screw-anchor
// distribution). Problems are collected as flags, with the numbers of the combinations they hit.
//
// Units: the results are in the parameters' unit system (mm, kN, kNm, N/mm² metric; in, lbf, lbf·in, psi
// imperial), the concrete stress and force included. Inside, the shear distribution works in mm, the
// plate model in cm and the shear's lever arm in m; solver_units.h holds every factor between them. A
// combination whose plate model fails gets not-a-number forces (null in the document), never values that
// look usable. Nothing here throws except std::bad_alloc; one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "calc_forces/anchor_plate.h"
#include "calc_forces/freie_duebel_anordnung.h"
#include "calc_forces/solver_units.h"
#include "catalogue/duebel_plausibility_type.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"

namespace calc_forces {

using catalogue::TDuebelPlausibilityType;

// The screw-anchor distribution tries every subset of one and of two anchors, then larger subsets while
// none fits, but no more than this many larger subsets per combination.
inline constexpr int cMaxSchraubAnkerSubsets = 4096;

class TFreieDuebelCalc {
 public:
  TFreieDuebelCalc();
  virtual ~TFreieDuebelCalc() = default;

  // Prepares one anchor position; the core diameter is in the parameters' length unit.
  void InitPosition(const core::TCalcParameterForces& CalcParameterForces, double aDuebelKerndurchmesser);
  // Replaces the combination's load-case results by the computed ones.
  void CalcSchnittkraefte(core::TLastKombination& aLastKombination);

  bool HasPlausibilities() const {
    return !FPlausibilities.empty() || !FSlotRefusals[0].empty() || !FSlotRefusals[1].empty() ||
           !FTorsionSlotRefusals.empty() || !FEccentricitySlotRefusals.empty();
  }
  bool HasPlausibilities(TDuebelPlausibilityType aType) const { return FPlausibilities.count(aType) > 0; }
  // The numbers of the combinations that raised a flag, in the order they were calculated.
  const std::vector<std::int32_t>& FailedCombinations(TDuebelPlausibilityType aType) const;
  // The concrete modulus was zero or the ratio of the moduli not finite: no tension was computed.
  bool ModuliInvalid() const { return FModuliInvalid; }
  // The combinations, in the order they were calculated, with a shear along y (Vy, aAlongY) or along z
  // (Vz) that no anchor can take because every anchor sits in a hole slotted along it. Such a
  // combination raises no ptCalcSchnittkraftQuer flag for the shear itself.
  const std::vector<std::int32_t>& SlotRefusals(bool aAlongY) const { return FSlotRefusals[aAlongY ? 0 : 1]; }
  // The combinations, in the order they were calculated, with a torsion M_x that the anchors taking shear
  // cannot share because their slots leave them no lever arm about the torsion centre, where the same
  // anchors without slots could. Such a combination raises no ptCalcSchnittkraftQuer flag for it.
  const std::vector<std::int32_t>& TorsionSlotRefusals() const { return FTorsionSlotRefusals; }
  // The same for the torsion of a shear whose line of action misses the torsion centre (the shear through
  // the centre would fit). Such a combination raises no ptCalcSchnittkraftQuer flag for it either.
  const std::vector<std::int32_t>& EccentricitySlotRefusals() const { return FEccentricitySlotRefusals; }
  // The numbers (from 1) of the anchors in slotted holes of the last combination, in order.
  std::vector<int> SlottedAnchors() const;
  // The screw-anchor distribution gave up at cMaxSchraubAnkerSubsets without a fitting subset.
  bool SchraubAnkerLimitReached() const { return FSchraubAnkerLimitReached; }

  // Read-only views for tests and the driver.
  const TAP& AP() const { return FAP; }
  double ScaleToKN() const { return FScaleToKN; }
  double ScaleToMM() const { return FScaleToMM; }
  double ScaleToKNM() const { return FScaleToKNM; }

 private:
  void InitGeometrie(const core::TCalcParameterForces& aParameter);
  void InitAP(const core::TCalcParameterForces& aParameter, double aKern);
  void Flag(TDuebelPlausibilityType aType);
  void RotateToProfil(double& a, double& b) const;
  void CalcZugkraefte(core::TSchnittkraefte& aSet, const core::TLastKombination& aKombi);
  void CalcZugkraefteSus(core::TSchnittkraefte& aSet, const core::TLastKombination& aKombi);
  void MarkTensionUnusable(core::TSchnittkraefte& aSet) const;
  void ReadShear(const core::TLastKombination& aKombi, double& Vy, double& Vz, double& Mx) const;
  void CalcQuerkraefte(core::TLastKombination& aKombi);
  void CalcRandnahTorsion(core::TLastKombination& aKombi, const core::TSchnittkraefte& aSet,
                          const TFreieDuebelEdge& aEdge, double x);
  void CalcQuerkraefteSchraubAnker(core::TLastKombination& aKombi, const core::TSchnittkraefte& aDefault);
  bool EvaluateAnordnung(core::TLastKombination& aKombi, const core::TSchnittkraefte& aDefault,
                         const std::vector<int>& aSubset);
  // The anchors bearing towards aEdge in an edge set of aAnordnung (null: every anchor).
  const TIntList* BearingTowards(const TFreieDuebelEdge& aEdge,
                                 const TFreieDuebelAnordnung& aAnordnung) const;
  // Notes the current combination under SlotRefusals when its shear along y (aVy) or z (aVz) is there
  // and every anchor is slotted along it (aAllSlottedY, aAllSlottedZ); true when it did.
  bool RefuseForSlots(double aVy, double aVz, bool aAllSlottedY, bool aAllSlottedZ);
  // Notes the current combination under TorsionSlotRefusals when aMx is there, aWithSlots cannot hold it
  // and the group's anchors without their slots could; true when it did.
  bool RefuseTorsionForSlots(const TFreieDuebelAnordnung& aWithSlots, double aMx);
  // Notes the current combination under EccentricitySlotRefusals when aWithSlots cannot take the shear
  // (aVy, aVz) at its point of application but could through its torsion centre, and the group's anchors
  // without their slots could hold the torsion; true when it did. aSet is the set the shear goes to.
  bool RefuseEccentricityForSlots(const TFreieDuebelAnordnung& aWithSlots, const core::TSchnittkraefte& aSet,
                                  double aVy, double aVz);
  // Whether the group's anchors without their slots hold a torsion.
  bool HoldsTorsionWithoutSlots() const;
  void AddIfEdgeLoaded(core::TLastKombination& aKombi, const core::TSchnittkraefte& aSet);
  void ScaleBack(core::TSchnittkraefte& aSet) const;

  // Factors from the parameters' units into the solver's (the metric ones here); FScaleStress turns the
  // plate model's kN/cm² into the document's stress unit.
  double FScaleToCM = MillimetresToCentimetres(1.0);
  double FScaleToMM = 1.0;
  double FScaleToKN = 1.0;
  double FScaleToKNM = 1.0;
  double FScaleStress = KNPerCm2ToNPerMm2(1.0);
  core::TCalcParameterDuebelPoint2DList FDuebelGruppe;
  TFreieDuebelAnordnung FDefaultKombi;
  std::vector<std::unique_ptr<TFreieDuebelEdge>> FRaender;
  double FHebelQuerkraft = 0;  // m
  bool FRingspalt = false;
  bool FRandnahExtra = false;
  bool FCalcAsSchraubAnker = false;
  TAP FAP;
  foundation::TPoint2D FLastangriffspunkt;  // mm
  double FWinkelCos = 0;
  double FWinkelSin = 0;
  bool FModuliInvalid = false;
  bool FKernInvalid = false;  // no core diameter: the anchors have no stiffness
  bool FInInit = false;       // flags raised while setting up name no combination
  bool FSchraubAnkerLimitReached = false;
  std::int32_t FKombiNummer = 0;
  std::vector<int> FSlottedY;  // anchor numbers from 1
  std::vector<int> FSlottedZ;
  std::map<TDuebelPlausibilityType, std::vector<std::int32_t>> FPlausibilities;
  std::vector<std::int32_t> FSlotRefusals[2];  // along y, along z
  std::vector<std::int32_t> FTorsionSlotRefusals;
  std::vector<std::int32_t> FEccentricitySlotRefusals;
};

}  // namespace calc_forces
