/*
 * Checks a TR 029 anchor through its public interface: the concrete factor psi, the seismic
 * answers, the concrete state and copying. The psi values stored per strength class decide which
 * curve the lookups follow, and the psi steps share one anchor, so stored values carry over until
 * they are cleared. The seismic record and the base material are attached by pointer.
 */
#include "catalogue/duebel_beton_ec.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/base_material.h"
#include "catalogue/duebel_tr029.h"
#include "catalogue/temperaturbereich.h"

namespace catalogue {
namespace {

using S = TMemberStrengthClassType;

TEST(TCustomDuebelBetonEC, PsiOfACubeStrengthFollowsTheStoredClassValues) {
  TDuebel_TR029 duebel;
  // 1.55 is about √(60 / 25), and the expected value lies on that root curve.
  duebel.SetPsiValue(S::C50_60, 1.55);
  EXPECT_DOUBLE_EQ(duebel.GetPsiBeton(36), 1.2);  // (36 / 25)^0.5

  duebel.SetPsiValue(S::C50_60, 1.0);
  EXPECT_DOUBLE_EQ(duebel.GetPsiBeton(45), 1.0);
  duebel.SetPsiValue(S::C20_25, 1.0);
  // Cylinder strengths up to 20 interpolate even then: √0.6 + (1 − √0.6) × (16 − 12) / 8.
  EXPECT_NEAR(duebel.GetPsiBetonfck(16), 0.8872983346207417, 1e-12);

  // The 1.0 stored for C20/25 above is still in the map when these two values join it.
  duebel.SetPsiValue(S::C50_60, 1.5);
  duebel.SetPsiValue(S::C25_30, 1.1);
  EXPECT_DOUBLE_EQ(duebel.GetPsiBeton(27.5), 1.05);  // halfway between 1 (25) and 1.1 (30)
  EXPECT_DOUBLE_EQ(duebel.GetPsiBeton(25), 1.0);
  EXPECT_DOUBLE_EQ(duebel.GetPsiBeton(70), 1.5);  // above C50/60 the table's last value holds

  // 1.58 is about √(50 / 20), the root curve over cylinder strength.
  duebel.SetPsiValue(S::C50_60, 1.58);
  EXPECT_DOUBLE_EQ(duebel.GetPsiBetonfck(45), 1.5);  // (45 / 20)^0.5
  duebel.ClearPsiValues();
  EXPECT_EQ(duebel.GetPsiValue(S::C50_60), 0.0);
}

TEST(TDuebel_TR029, SeismicAnswersNeedTheSeismicRecord) {
  TDuebel_TR029 duebel;
  EXPECT_FALSE(duebel.GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType::elktC1));
  EXPECT_TRUE(duebel.GetSeismicBohrverfahren().IsEmpty());
  TSeismicTR029 seismic;
  seismic.GeeignetFuerSeismicC2 = true;
  seismic.Bohrverfahren = {TBohrverfahrenType::bvtDiamantbohren};
  duebel.SetSeismic(&seismic);
  // Suitability for C2 does not imply C1; the categories are answered separately.
  EXPECT_FALSE(duebel.GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType::elktC1));
  EXPECT_TRUE(duebel.GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType::elktC2));
  EXPECT_TRUE(duebel.GetSeismicBohrverfahren().Contains(TBohrverfahrenType::bvtDiamantbohren));
  EXPECT_EQ(duebel.Verfahren(), TVerfahrenSelect::veTR029);
  EXPECT_EQ(duebel.GetVerfahrenAsString(), "TR 029");
  // The record is declared after the anchor and so destroyed before it; detaching leaves no
  // dangling pointer.
  duebel.SetSeismic(nullptr);
}

TEST(TDuebel_TR029, ConcreteStateFollowsTheBaseMaterial) {
  TDuebel_TR029 duebel;
  TDBBaseMaterial light;
  light.SetMaterialType(TMemberMaterialType::mmt_ConcreteLightCr);
  duebel.SetBaseMaterial(&light);
  EXPECT_EQ(duebel.Betontype(), TBetonType::btGerissen);
  // The material changes after it was attached, so the anchor must read it anew on each call.
  light.SetMaterialType(TMemberMaterialType::mmt_ConcreteLightUcr);
  EXPECT_EQ(duebel.Betontype(), TBetonType::btUngerissen);
  duebel.SetBaseMaterial(nullptr);
  EXPECT_EQ(duebel.Betontype(), TBetonType::btUngerissen);
}

TEST(TDuebel_TR029, AssignSharesTheRangesAndCopiesThePsiMap) {
  TDuebel_TR029 source;
  TTemperaturbereichTR029 range;
  source.Temperaturbereiche().Add(&range);
  source.SetPsiValue(S::C30_37, 1.22);
  source.Sethef(90);
  TDuebel_TR029 copy;
  copy.SetPsiValue(S::C40_50, 1.4);
  copy.Assign(source);
  EXPECT_EQ(copy.Temperaturbereiche().Items(), source.Temperaturbereiche().Items());
  EXPECT_DOUBLE_EQ(copy.GetPsiValue(S::C30_37), 1.22);
  EXPECT_EQ(copy.GetPsiValue(S::C40_50), 0.0);  // the map was emptied first
  EXPECT_DOUBLE_EQ(copy.hef(), 90);
}

}  // namespace
}  // namespace catalogue
