// The basic edge breakout strength of the adhesive calculators: the mechanical anchors' formula with the
// adhesive calculators' λ_a for concrete failure.
#include "calc_aci318/anchor_design_formulas.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/proofs/edge_proofs.h"

namespace calc_aci318 {
namespace {

template <class Proof>
Proof& EdgeProof(core::TCustomNachweis& aProof) {
  // The cast goes through a pointer, so a proof of another edition gives null and is reported as
  // EACI318CalcError, not as std::bad_cast.
  auto* proof = dynamic_cast<Proof*>(&aProof);
  if (proof == nullptr) throw EACI318CalcError("The edge proof class does not fit its edition");
  return *proof;
}

}  // namespace

double TCalcACI318_Adhesive_08::Calc_V_b(core::TCustomNachweis& aEdgeProof) const {
  // Fh_ef, Fd, Ff_c and Fc_a1 are read from the proof, so the caller must fill them first. λ_a and
  // k1 are written back so that the proof shows the values used.
  auto& proof = EdgeProof<TConcreteEdgeFailure_ACI318_08>(aEdgeProof);
  proof.Flambda = Get_Lambda_a(true);
  proof.Fk1 = Get_k1();
  // The 2008 edition has no second coefficient and passes 0.0 where the later editions pass k2.
  return BasicEdgeBreakoutStrength(proof.Fk1, 0.0, proof.Fh_ef, proof.Fd, proof.Flambda, proof.Ff_c,
                                   proof.Fc_a1);
}

double TCustomCalcACI318_Adhesive_11_14::Calc_V_b(core::TCustomNachweis& aEdgeProof) const {
  auto& proof = EdgeProof<TCustomConcreteEdgeFailure_ACI318_11_14>(aEdgeProof);
  proof.Flambda = Get_Lambda_a(true);
  proof.Fk1 = Get_k1();
  proof.Fk2 = Get_k2();
  return BasicEdgeBreakoutStrength(proof.Fk1, proof.Fk2, proof.Fh_ef, proof.Fd, proof.Flambda, proof.Ff_c,
                                   proof.Fc_a1);
}

}  // namespace calc_aci318
