#include "core/calc/nachweis_types.h"

#include <gtest/gtest.h>

#include <string>

#include "core/calc/calc_document.h"
#include "core/calc/custom_calc_nachweise.h"
#include "persistence/type_info.h"

namespace core {
namespace {

int Ordinal(TNachweisKind aKind) {
  return static_cast<int>(aKind);
}

TEST(TNachweisKind, HoldsTheOrdinalsTheResultDocumentsShare) {
  const auto& info = persistence::EnumInfoOf<TNachweisKind>();
  EXPECT_EQ(info.Count(), 371);
  EXPECT_EQ(sizeof(TNachweisKind), 2U);
  EXPECT_EQ(Ordinal(TNachweisKind::nkPryoutGroup_Mechanical_ACI318_08), 310);
  EXPECT_EQ(Ordinal(TNachweisKind::nkStahlversagenLeverArmShear_ACI318_11), 255);
  EXPECT_EQ(Ordinal(TNachweisKind::nkMultipleFastenings_EN1992_4), 370);
  // First ordinals of families named with the list: steel 247, interaction 342..345, timber 346.
  EXPECT_EQ(Ordinal(TNachweisKind::nkStahlversagen_ACI318_08), 247);
  EXPECT_EQ(Ordinal(TNachweisKind::nkInteraktion_Seismic_A23_3), 345);
  EXPECT_EQ(Ordinal(TNachweisKind::nkTimberZug), 346);
  EXPECT_EQ(info.NameOf(370), "nkMultipleFastenings_EN1992_4");
}

TEST(TNachweisKind, NamesSeventyThreeAci318Kinds) {
  // Per block of four editions three carry "ACI318": 24 blocks of four (72) less the lever-arm block of
  // three editions (−1), plus nkInteraktion_ACI318 and nkInteraktion_Seismic_ACI318: 71 + 2 = 73.
  const auto& info = persistence::EnumInfoOf<TNachweisKind>();
  int count = 0;
  for (int i = 0; i < info.Count(); ++i)
    if (info.NameOf(i).find("ACI318") != std::string::npos) {
      ++count;
      EXPECT_GE(i, 247);
      EXPECT_LE(i, 345);
    }
  EXPECT_EQ(count, 73);
}

TEST(TNachweisKind, NoTwoNamesDifferOnlyInCase) {
  // Documents are read without regard to case: such a pair would read back as the first of the two.
  const auto& info = persistence::EnumInfoOf<TNachweisKind>();
  for (int i = 0; i < info.Count(); ++i) EXPECT_EQ(info.OrdinalOf(info.NameOf(i)), i) << info.NameOf(i);
}

TEST(ProofEnumerations, HaveTheirValuesInOrder) {
  EXPECT_EQ(persistence::EnumInfoOf<TNachweisType>().Count(), 10);
  EXPECT_EQ(persistence::EnumInfoOf<TNachweisType>().NameOf(9), "nwtSandwich");
  EXPECT_EQ(persistence::EnumInfoOf<TFailureKind>().Count(), 6);
  EXPECT_EQ(persistence::EnumInfoOf<TFailureKind>().NameOf(5), "fkSandwich");
  EXPECT_EQ(persistence::EnumInfoOf<TPeriodType>().NameOf(1), "ptShort");
  EXPECT_EQ(persistence::EnumInfoOf<TReportFormat>().NameOf(1), "rfTR054");
  EXPECT_EQ(persistence::EnumInfoOf<TLineType>().Count(), 45);
  EXPECT_EQ(persistence::EnumInfoOf<TLineType>().NameOf(44), "ltCSAA23_3");
  EXPECT_EQ(persistence::EnumInfoOf<TNachweisKind>().QualifiedName(), "CustomCalcNachweise.TNachweisKind");
}

TEST(TNachweisKind, IsWrittenAndReadByNameAboveTheOneByteRange) {
  TCustomNachweis nachweis;
  nachweis.FNachweisKind = TNachweisKind::nkPullout_Seismic_ACI318_14;  // ordinal 272, beyond one byte
  const std::string text = CalcDocumentToJson(nachweis);
  EXPECT_NE(text.find(R"("FNachweisKind":"nkPullout_Seismic_ACI318_14")"), std::string::npos) << text;
  TCustomNachweis read;
  ASSERT_TRUE(CalcDocumentFromJson(text, read));
  EXPECT_EQ(read.FNachweisKind, TNachweisKind::nkPullout_Seismic_ACI318_14);
}

}  // namespace
}  // namespace core
