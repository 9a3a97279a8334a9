// The dispatch table of FillReport: proof kind → block writer. Rows are appended; their order means
// nothing, but a kind appears once.
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tension_blocks.h"

namespace report {
namespace {

using enum core::TNachweisKind;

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
    // Shear, interaction and pry-out rows follow here.
};

}  // namespace

std::span<const TProofBlockRow> ProofBlockTable() {
  return cProofBlockRows;
}

}  // namespace report
