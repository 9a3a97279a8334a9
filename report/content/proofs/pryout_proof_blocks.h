// The proof blocks of the ACI 318 pry-out proofs: a single anchor and a group, mechanical and adhesive,
// ordinary and seismic, edition 08 and editions 11/14 (the edition is that of the proof's kind). A block
// shows the breakout part (N_b and N_cb or N_cbg), for adhesive anchors the bond part (N_a0 or N_ba, then
// N_a or N_ag), the pry-out strength V_cp or V_cpg and the utilisation β_V. Each writer returns false,
// writing nothing, when the proof is not of the class its kind's block reads. Threads: the interface
// thread.
#pragma once

#include "report/content/proofs/proof_report.h"

namespace report {

// nkPryoutAnchor_Mechanical_ACI318_08 … _14 and their seismic kinds.
bool WritePryoutAnchorMechanicalBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkPryoutAnchor_Adhesive_ACI318_08 … _14 and their seismic kinds.
bool WritePryoutAnchorAdhesiveBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkPryoutGroup_Mechanical_ACI318_08 … _14 and their seismic kinds.
bool WritePryoutGroupMechanicalBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// nkPryoutGroup_Adhesive_ACI318_08 … _14 and their seismic kinds.
bool WritePryoutGroupAdhesiveBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);

}  // namespace report
