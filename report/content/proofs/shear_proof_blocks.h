// The proof blocks of the ACI 318 shear proofs: steel failure in shear (also with a lever arm and for
// adhesive anchors under seismic load), concrete edge failure and the tension-shear interaction. Each
// writer reads the proof's fields and writes heading, formula lines and value tables into the open
// container of aReport (proof_block_parts.h); it returns false, writing nothing, when the proof is not of
// the class its kind's block reads. Threads: the interface thread.
#pragma once

#include "report/content/proofs/proof_report.h"

namespace report {

// nkStahlversagenShear_ACI318_08 … _14 and nkStahlversagenShear_Mechanical_Seismic_ACI318_08 … _14.
bool WriteSteelShearBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkStahlversagenShear_Adhesive_Seismic_ACI318_08 … _14.
bool WriteSteelShearAdhesiveSeismicBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkStahlversagenLeverArmShear_ACI318_11, _14: the reduced flexural resistance, the shear strength with
// the lever arm and the utilisation.
bool WriteLeverArmShearBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkConcreteEdgeFailure_ACI318_08 and its seismic kind (V_b of one expression, λ).
bool WriteConcreteEdgeBlock08(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkConcreteEdgeFailure_ACI318_11, _14 and their seismic kinds (V_b the smaller of two expressions, λ_a).
bool WriteConcreteEdgeBlock11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkInteraktion_ACI318 and nkInteraktion_Seismic_ACI318.
bool WriteInteractionBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);

}  // namespace report
