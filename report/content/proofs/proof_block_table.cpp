// The dispatch table of FillReport: proof kind → block writer. Rows are appended; their order means
// nothing, but a kind appears once.
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/pryout_proof_blocks.h"
#include "report/content/proofs/shear_proof_blocks.h"
#include "report/content/proofs/tension_blocks.h"

namespace report {
namespace {

using enum core::TNachweisKind;

// One writer may serve several kinds: the three pull-out editions share WritePulloutBlock, while
// bond strength has one writer for 08 and another for 11 and 14, and the seismic edge kinds use
// the same writers as the ordinary ones. FindProofBlockWriter takes the first row that matches, so
// a second row for a kind would never be reached. A kind without a row makes FillReport return
// false, and its proof then has no block in the report. A writer receives the proof as its base
// type, so a new row must pair the kind with a writer that checks for that kind's class.
const TProofBlockRow cProofBlockRows[] = {
    // Tension.
    {nkStahlversagen_ACI318_08, WriteSteelTensionBlock},
    {nkStahlversagen_ACI318_11, WriteSteelTensionBlock},
    {nkStahlversagen_ACI318_14, WriteSteelTensionBlock},
    {nkStahlversagen_Seismic_ACI318_08, WriteSteelTensionBlock},
    {nkStahlversagen_Seismic_ACI318_11, WriteSteelTensionBlock},
    {nkStahlversagen_Seismic_ACI318_14, WriteSteelTensionBlock},
    {nkConcreteBreakout_ACI318_08, WriteConcreteBreakoutBlock},
    {nkConcreteBreakout_ACI318_11, WriteConcreteBreakoutBlock},
    {nkConcreteBreakout_ACI318_14, WriteConcreteBreakoutBlock},
    {nkConcreteBreakout_Seismic_ACI318_08, WriteConcreteBreakoutSeismicBlock},
    {nkConcreteBreakout_Seismic_ACI318_11, WriteConcreteBreakoutSeismicBlock},
    {nkConcreteBreakout_Seismic_ACI318_14, WriteConcreteBreakoutSeismicBlock},
    {nkPullout_ACI318_08, WritePulloutBlock},
    {nkPullout_ACI318_11, WritePulloutBlock},
    {nkPullout_ACI318_14, WritePulloutBlock},
    {nkPullout_Seismic_ACI318_08, WritePulloutSeismicBlock},
    {nkPullout_Seismic_ACI318_11, WritePulloutSeismicBlock},
    {nkPullout_Seismic_ACI318_14, WritePulloutSeismicBlock},
    {nkBondStrength_ACI318_08, WriteBondBlock_08},
    {nkBondStrength_ACI318_11, WriteBondBlock_11_14},
    {nkBondStrength_ACI318_14, WriteBondBlock_11_14},
    {nkBondStrength_Seismic_ACI318_08, WriteBondSeismicBlock_08},
    {nkBondStrength_Seismic_ACI318_11, WriteBondSeismicBlock_11_14},
    {nkBondStrength_Seismic_ACI318_14, WriteBondSeismicBlock_11_14},
    {nkBondStrengthSustained_ACI318_08, WriteSustainedBondBlock_08},
    {nkBondStrengthSustained_Seismic_ACI318_08, WriteSustainedBondBlock_08},
    {nkBondStrengthSustained_ACI318_11, WriteSustainedBondBlock_11_14},
    {nkBondStrengthSustained_ACI318_14, WriteSustainedBondBlock_11_14},
    {nkBondStrengthSustained_Seismic_ACI318_11, WriteSustainedBondBlock_11_14},
    {nkBondStrengthSustained_Seismic_ACI318_14, WriteSustainedBondBlock_11_14},
    // Steel shear, also with a lever arm (performed, and it may govern, so it is shown like every other).
    {nkStahlversagenShear_ACI318_08, WriteSteelShearBlock},
    {nkStahlversagenShear_ACI318_11, WriteSteelShearBlock},
    {nkStahlversagenShear_ACI318_14, WriteSteelShearBlock},
    {nkStahlversagenShear_Mechanical_Seismic_ACI318_08, WriteSteelShearBlock},
    {nkStahlversagenShear_Mechanical_Seismic_ACI318_11, WriteSteelShearBlock},
    {nkStahlversagenShear_Mechanical_Seismic_ACI318_14, WriteSteelShearBlock},
    {nkStahlversagenShear_Adhesive_Seismic_ACI318_08, WriteSteelShearAdhesiveSeismicBlock},
    {nkStahlversagenShear_Adhesive_Seismic_ACI318_11, WriteSteelShearAdhesiveSeismicBlock},
    {nkStahlversagenShear_Adhesive_Seismic_ACI318_14, WriteSteelShearAdhesiveSeismicBlock},
    {nkStahlversagenLeverArmShear_ACI318_11, WriteLeverArmShearBlock},
    {nkStahlversagenLeverArmShear_ACI318_14, WriteLeverArmShearBlock},
    // Concrete edge failure and interaction.
    {nkConcreteEdgeFailure_ACI318_08, WriteConcreteEdgeBlock08},
    {nkConcreteEdgeFailure_Seismic_ACI318_08, WriteConcreteEdgeBlock08},
    {nkConcreteEdgeFailure_ACI318_11, WriteConcreteEdgeBlock11_14},
    {nkConcreteEdgeFailure_ACI318_14, WriteConcreteEdgeBlock11_14},
    {nkConcreteEdgeFailure_Seismic_ACI318_11, WriteConcreteEdgeBlock11_14},
    {nkConcreteEdgeFailure_Seismic_ACI318_14, WriteConcreteEdgeBlock11_14},
    {nkInteraktion_ACI318, WriteInteractionBlock},
    {nkInteraktion_Seismic_ACI318, WriteInteractionBlock},
    // Pry-out.
    {nkPryoutAnchor_Mechanical_ACI318_08, WritePryoutAnchorMechanicalBlock},
    {nkPryoutAnchor_Mechanical_ACI318_11, WritePryoutAnchorMechanicalBlock},
    {nkPryoutAnchor_Mechanical_ACI318_14, WritePryoutAnchorMechanicalBlock},
    {nkPryoutAnchor_Mechanical_Seismic_ACI318_08, WritePryoutAnchorMechanicalBlock},
    {nkPryoutAnchor_Mechanical_Seismic_ACI318_11, WritePryoutAnchorMechanicalBlock},
    {nkPryoutAnchor_Mechanical_Seismic_ACI318_14, WritePryoutAnchorMechanicalBlock},
    {nkPryoutAnchor_Adhesive_ACI318_08, WritePryoutAnchorAdhesiveBlock},
    {nkPryoutAnchor_Adhesive_ACI318_11, WritePryoutAnchorAdhesiveBlock},
    {nkPryoutAnchor_Adhesive_ACI318_14, WritePryoutAnchorAdhesiveBlock},
    {nkPryoutAnchor_Adhesive_Seismic_ACI318_08, WritePryoutAnchorAdhesiveBlock},
    {nkPryoutAnchor_Adhesive_Seismic_ACI318_11, WritePryoutAnchorAdhesiveBlock},
    {nkPryoutAnchor_Adhesive_Seismic_ACI318_14, WritePryoutAnchorAdhesiveBlock},
    {nkPryoutGroup_Mechanical_ACI318_08, WritePryoutGroupMechanicalBlock},
    {nkPryoutGroup_Mechanical_ACI318_11, WritePryoutGroupMechanicalBlock},
    {nkPryoutGroup_Mechanical_ACI318_14, WritePryoutGroupMechanicalBlock},
    {nkPryoutGroup_Mechanical_Seismic_ACI318_08, WritePryoutGroupMechanicalBlock},
    {nkPryoutGroup_Mechanical_Seismic_ACI318_11, WritePryoutGroupMechanicalBlock},
    {nkPryoutGroup_Mechanical_Seismic_ACI318_14, WritePryoutGroupMechanicalBlock},
    {nkPryoutGroup_Adhesive_ACI318_08, WritePryoutGroupAdhesiveBlock},
    {nkPryoutGroup_Adhesive_ACI318_11, WritePryoutGroupAdhesiveBlock},
    {nkPryoutGroup_Adhesive_ACI318_14, WritePryoutGroupAdhesiveBlock},
    {nkPryoutGroup_Adhesive_Seismic_ACI318_08, WritePryoutGroupAdhesiveBlock},
    {nkPryoutGroup_Adhesive_Seismic_ACI318_11, WritePryoutGroupAdhesiveBlock},
    {nkPryoutGroup_Adhesive_Seismic_ACI318_14, WritePryoutGroupAdhesiveBlock},
};

}  // namespace

// Gives other source files their access to the table, which is local to this one. The span takes
// its length from the array, so an appended row is seen without a count to update. It refers to
// the array itself and copies nothing; the array lives as long as the program, so callers may keep
// the span.
std::span<const TProofBlockRow> ProofBlockTable() {
  return cProofBlockRows;
}

}  // namespace report
