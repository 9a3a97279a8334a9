// One adhesive anchor far from the edges through a whole calculator call (metric): d_a = 12 mm,
// τ_cr = 10 N/mm², τ_uncr = 15 N/mm², κ = 1, k_sust = 1, bond φ 0.65, k_cr = 7, k_uncr = 10,
// N_sa = 50 kN, V_sa = 30 kN, k_cp = 2, cracked concrete f'c = 17.24 N/mm² (2500 psi), member 300 mm,
// h_min = h_ef + 30; the search runs from h_ef,min = 100 mm in 1 mm steps up to h_ef,max = 200 mm. One
// ultimate-limit-state combination with N = 10 kN and V = 2 kN (V_y) on the anchor, or, made with
// aDefaultLoad false, with no anchor force yet (the test adds its own to FForces).
#pragma once

#include <gtest/gtest.h>

#include "calc_aci318/calc_aci318_adhesive.h"
#include "core/calc/calc_result.h"

namespace calc_aci318::test {

template <class Calculator, class Parameter = core::TCalcParameterACI318_11>
struct TAdhesiveBench {
  Parameter FParameter;
  core::TCalcDuebelACI318_Adhesive FAnchor;
  core::TDuebelResult FResult;
  core::TLastKombination* FCombination = nullptr;
  core::TSchnittkraefte* FForces = nullptr;

  explicit TAdhesiveBench(bool aDefaultLoad = true) {
    FParameter.FUnitSystem = catalogue::TUnitSystem::usMetric;
    FParameter.FGeometry.FMember.FThickness = 300.0;
    FParameter.FMaterial.FCracked = true;
    FParameter.FMaterial.FCompressiveStrength = {17.236893, foundation::TStressUnit::su_N_mm2};
    FAnchor.Fd = 12.0;
    FAnchor.Fh_ef_min = 100.0;
    FAnchor.Fh_ef_max = 200.0;
    FAnchor.Fh_min = "hef+30";
    FAnchor.FTau_cr = 10.0;
    FAnchor.FTau_uncr = 15.0;
    FAnchor.Fk_phi_bondstrength = 1.0;
    FAnchor.Fk_sust = 1.0;
    FAnchor.FConditionPhi = 0.65;
    FAnchor.Fk_cr = 7.0;
    FAnchor.Fk_ucr = 10.0;
    FAnchor.FN_sa = 50.0;
    FAnchor.FV_sa = 30.0;
    FAnchor.Fk_cp = "2";
    FAnchor.FIsPostInstalledAnchor = true;
    FCombination = FResult.LastKombinationen().template Emplace<core::TLastKombination>();
    FCombination->FGrenzZustand = catalogue::TGrenzZustandType::gzTragfaehigkeit;
    FCombination->FLoadType = catalogue::TLoadType::ltNormal;
    FForces =
        FCombination->FLastfallResultList[0]->SchnittkraftList().template Emplace<core::TSchnittkraefte>();
    if (!aDefaultLoad) return;
    auto* force = FForces->template Emplace<core::TSchnittkraft>();
    force->FN = 10.0;
    force->FVyiVy = 2.0;
    force->FDuebelIndex = 1;
  }
  core::TNachweisList& Run() {
    Calculator calculator;
    EXPECT_TRUE(calculator.Calc(FParameter, FAnchor, FResult));
    return FCombination->FLastfallResultList[0]->Nachweise();
  }
};

}  // namespace calc_aci318::test
