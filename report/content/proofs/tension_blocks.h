// The blocks of the ACI 318 tension proofs: steel failure, concrete breakout, pull-out, bond and
// sustained-load bond, each with its seismic variant. Every writer is a TProofBlockWriter: it returns
// false and writes nothing when the proof is not of the class it reads. Threads: the interface thread.
#pragma once

#include "report/content/proofs/proof_report.h"

namespace report {

// Steel failure in tension, ordinary and seismic (TSteelFailureTension_ACI318).
bool WriteSteelTensionBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// Concrete breakout (TConcreteBreakout_ACI318), seismic (TConcreteBreakout_Seismic_ACI318). The N_b form
// follows the current position's edition.
bool WriteConcreteBreakoutBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
bool WriteConcreteBreakoutSeismicBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// Pull-out (TPulloutFailure_ACI318), seismic (TPulloutFailure_Seismic_ACI318): the concrete-factor form for
// a mechanical current anchor whose pull-out uses the concrete factor, else the strength form.
bool WritePulloutBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
bool WritePulloutSeismicBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// Bond: edition 08 (TBondStrengthFailure_ACI318_08), edition 08 seismic
// (TBondStrengthFailure_Seismic_ACI318_08), editions 11 and 14 (TCustomBondStrengthFailure_ACI318_11_14),
// editions 11 and 14 seismic (TCustomBondStrengthFailure_Seismic_ACI318_11_14).
bool WriteBondBlock_08(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
bool WriteBondSeismicBlock_08(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
bool WriteBondBlock_11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
bool WriteBondSeismicBlock_11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// Sustained-load bond, ordinary and seismic alike: edition 08 (TBondStrengthSustainedFailure_ACI318_08),
// editions 11 and 14 (TCustomBondStrengthSustainedFailure_ACI318_11_14).
bool WriteSustainedBondBlock_08(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
bool WriteSustainedBondBlock_11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport);

}  // namespace report
