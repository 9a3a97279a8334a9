// The mechanical calculators' edition tables: which proof class each proof operation makes in 2008,
// 2011 and 2014, and the one set of operations that makes them.
#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"

namespace calc_aci318 {

using core::TNachweisKind;

#define ACI318_MECHANICAL_PROOF_CLASSES(Edition, LeverArmClass)                          \
  TMechanicalProofClasses {                                                              \
    &TSteelFailureTension_ACI318_##Edition::ClassInfo,                                   \
        &TSteelFailureSeismicTension_ACI318_##Edition::ClassInfo,                        \
        &TConcreteBreakoutTension_ACI318_##Edition::ClassInfo,                           \
        &TConcreteBreakoutSeismicTension_ACI318_##Edition::ClassInfo,                    \
        &TPulloutFailureTension_ACI318_##Edition::ClassInfo,                             \
        &TPulloutFailure_Seismic_ACI318_##Edition::ClassInfo,                            \
        &TSteelFailureShear_ACI318_##Edition::ClassInfo,                                 \
        &TSteelFailure_Mechanic_SeismicShear_ACI318_##Edition::ClassInfo, LeverArmClass, \
        &TConcreteEdgeFailure_ACI318_##Edition::ClassInfo,                               \
        &TConcreteEdgeFailure_Seismic_ACI318_##Edition::ClassInfo,                       \
        &TPryoutFailure_Anchor_Mechanical_ACI318_##Edition::ClassInfo,                   \
        &TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_##Edition::ClassInfo,           \
        &TPryoutFailure_Group_Mechanical_ACI318_##Edition::ClassInfo,                    \
        &TPryoutFailure_Group_Mechanical_Seismic_ACI318_##Edition::ClassInfo,            \
        TNachweisKind::nkPryoutGroup_Mechanical_ACI318_##Edition,                        \
        TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_##Edition,                       \
        TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_##Edition,                \
        TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_##Edition                \
  }

const TMechanicalProofClasses cMechanicalProofClasses_08 = ACI318_MECHANICAL_PROOF_CLASSES(08, nullptr);
const TMechanicalProofClasses cMechanicalProofClasses_11 =
    ACI318_MECHANICAL_PROOF_CLASSES(11, &TSteelFailureLeverArmShear_ACI318_11::ClassInfo);
const TMechanicalProofClasses cMechanicalProofClasses_14 =
    ACI318_MECHANICAL_PROOF_CLASSES(14, &TSteelFailureLeverArmShear_ACI318_14::ClassInfo);

#undef ACI318_MECHANICAL_PROOF_CLASSES

template <class Base>
void TMechanicalEditionProofs<Base>::RemoveDuplicatePryout(catalogue::TLoadType aLoadType) {
  (void)aLoadType;
  this->RemoveDuplicatePryoutKinds(FClasses.PryoutGroupKind, FClasses.PryoutAnchorKind);
  this->RemoveDuplicatePryoutKinds(FClasses.PryoutGroupSeismicKind, FClasses.PryoutAnchorSeismicKind);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcSteelTension(const core::TSchnittkraefte& aSet) {
  this->CalcSteelTensionProof(aSet, FClasses.SteelTension(), false);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcSteelTension_Seismic(const core::TSchnittkraefte& aSet) {
  this->CalcSteelTensionProof(aSet, FClasses.SteelTensionSeismic(), true);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcConcreteBreakout(const core::TSchnittkraefte& aSet) {
  if (this->Parameter().FProofs.FDoNotEvaluateConcreteTension) return;
  this->CalcBreakoutProofs(aSet, FClasses.Breakout(), false);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcConcreteBreakout_Seismic(const core::TSchnittkraefte& aSet) {
  if (this->Parameter().FProofs.FDoNotEvaluateConcreteTension) return;
  this->CalcBreakoutProofs(aSet, FClasses.BreakoutSeismic(), true);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcPullout(const core::TSchnittkraefte& aSet) {
  this->CalcPulloutProof(aSet, FClasses.Pullout(), false);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcPullout_Seismic(const core::TSchnittkraefte& aSet) {
  this->CalcPulloutProof(aSet, FClasses.PulloutSeismic(), true);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcSteelShear(const core::TSchnittkraefte& aSet) {
  this->CalcSteelShearProof(aSet, FClasses.SteelShear());
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcSteelShear_Seismic(const core::TSchnittkraefte& aSet) {
  this->CalcSteelShearProof_Seismic(aSet, FClasses.SteelShearSeismic());
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcSteelShearLeverArm(const core::TSchnittkraefte& aSet) {
  if (FClasses.LeverArm != nullptr && this->LeverArmProofApplies())
    this->CalcLeverArmProofs(aSet, FClasses.LeverArm());
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcConcreteEdge(const core::TSchnittkraftList& aSchnittkraftList) {
  if (this->Parameter().FProofs.FDoNotEvaluateConcreteShear) return;
  this->CalcEdgeProofs(aSchnittkraftList, FClasses.Edge(), false);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcConcreteEdge_Seismic(
    const core::TSchnittkraftList& aSchnittkraftList) {
  if (this->Parameter().FProofs.FDoNotEvaluateConcreteShear) return;
  this->CalcEdgeProofs(aSchnittkraftList, FClasses.EdgeSeismic(), true);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcPryoutAnchor(const core::TSchnittkraefte& aSet) {
  this->ProvePryoutAnchorsAlone(aSet, FClasses.PryoutAnchor(), false);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcPryoutAnchor_Seismic(const core::TSchnittkraefte& aSet) {
  this->ProvePryoutAnchorsAlone(aSet, FClasses.PryoutAnchorSeismic(), true);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcPryoutGroup(const core::TSchnittkraefte& aSet) {
  this->ProvePryoutGroups(aSet, FClasses.PryoutGroup(), false);
}

template <class Base>
void TMechanicalEditionProofs<Base>::CalcPryoutGroup_Seismic(const core::TSchnittkraefte& aSet) {
  this->ProvePryoutGroups(aSet, FClasses.PryoutGroupSeismic(), true);
}

template class TMechanicalEditionProofs<TCalcACI318_Mechanical>;
template class TMechanicalEditionProofs<TCustomCalcACI318_Mechanical_11_14>;

}  // namespace calc_aci318
