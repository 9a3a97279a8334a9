#include "catalogue_db/base_material_mappers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue_db/tests/master_mapper_chain.h"
#include "test_support/test_helpers.h"

using namespace catalogue;
using catalogue_test::TMapperChain;
using catalogue_test::TMasterDataDB;
using test_support::ErrorOf;
using test_support::Ids;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Enumeration rows used: MaterialType 2 mmt_ConcreteNormalCr, 5 mmt_SolidClay; StrengthClass 3 C16_20,
// 21 LC35_38; VerankerungsgrundMaterial 3 Ziegel; VerankerungsgrundTyp 2 Gerissen, 3 Vollstein;
// Bohrverfahren 2 bvtDiamantbohren, 4 bvtHohlbohren; Reinigungstyp 2 rtPremium.
const char* const cRows =
    "INSERT INTO Bild (ID, Name, BildTyp_ID) VALUES (1, 'masonry', 1);"
    "INSERT INTO BaseMaterial VALUES (1, 'Concrete cracked', 9001, 'ACI 318', 2, 0, 0, 0, 0, 0, 0, 1, 2, 0),"
    " (2, 'Clay brick', 9002, 'EN 771-1', 5, 240, 115, 113, 1, 1, 0, 3, 3, 10);"
    "INSERT INTO BaseMaterial_Picture VALUES (2, 1), (2, 9), (7, 1);"
    "INSERT INTO BaseMaterial_Strength VALUES (11, 1, 21, 1800), (10, 1, 3, 2400), (12, 2, 3, 1600),"
    " (13, 3, 3, 0);"
    "INSERT INTO Duebel_BaseMaterial_Strength VALUES (50, 10, 1.0, 7.0, 8.0, 9.0, 10.0),"
    " (50, 99, 2.0, 0, 0, 0, 0), (50, 11, 1.1, NULL, NULL, NULL, NULL), (51, 12, 0.9, 1, 2, 3, 4);"
    "INSERT INTO Duebel_Bohrverfahren VALUES (1, 50, 2), (2, 50, 4), (3, 51, 99), (4, 52, 1);"
    "INSERT INTO Duebel_Bohrverfahren_Reinigung VALUES (70, 1, 2, 1.0, 1.5, 1.8, 1.9, 1.2, 1.6, 2.0, 2.1),"
    " (71, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1), (72, 3, 99, 0, 0, 0, 0, 0, 0, 0, 0);";

}  // namespace

TEST(TBaseMaterialStrengthMapper, ReadsStrengthsPerMaterialAndTheFactorsPerAnchor) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  EXPECT_EQ(
      chain.strengths.SelectStatement(),
      "SELECT BaseMaterial_Strength.*, StrengthClass.* FROM BaseMaterial_Strength, StrengthClass  WHERE "
      "BaseMaterial_Strength.\"StrengthClass_ID\"=StrengthClass.\"StrengthClassID\"   ORDER BY ID;");
  chain.Load();
  const TDBBaseMaterialStrength* c16 = chain.strengths.GetItem(10);
  EXPECT_EQ(c16->BaseMaterial_ID(), 1);
  EXPECT_EQ(c16->StrengthClass(), TMemberStrengthClassType::C16_20);
  EXPECT_EQ(c16->Density(), 2400.0);
  EXPECT_EQ(chain.strengths.GetItem(11)->StrengthClass(), TMemberStrengthClassType::LC35_38);

  ASSERT_NE(chain.strengths.GetMaterialStrenghList(1), nullptr);
  EXPECT_THAT(Ids(*chain.strengths.GetMaterialStrenghList(1)), ElementsAre(10, 11));  // row order
  EXPECT_EQ(chain.strengths.GetMaterialStrenghList(4), nullptr);

  const auto anchor = chain.strengths.GetDuebelMaterialStrenghList(50);
  ASSERT_EQ(anchor->Count(), 2u);  // strength 99 is not loaded
  const TBaseMaterialStrengthInfo& first = anchor->GetItem(0);
  EXPECT_EQ(first.BaseMaterialStrength(), c16);
  EXPECT_EQ(first.PsiValue(), 1.0);
  EXPECT_EQ(first.KbValue(), 7.0);
  EXPECT_EQ(first.Kb_SeisValue(), 8.0);
  EXPECT_EQ(first.Kb_100YValue(), 9.0);
  EXPECT_EQ(first.Kb_Seis_100YValue(), 10.0);
  EXPECT_EQ(anchor->GetItem(1).PsiValue(), 1.1);
  EXPECT_EQ(anchor->GetItem(1).KbValue(), 0.0);
  EXPECT_THAT(Ids(*anchor->GetBaseMaterialStrengthList()), ElementsAre(10, 11));

  const auto none = chain.strengths.GetDuebelMaterialStrenghList(99);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->IsEmpty());
}

TEST(TBaseMaterialStrengthMapper, WithoutTheKbColumnReadsPsiOnly) {
  TMasterDataDB data(cRows);
  data.Exec(
      "CREATE TABLE Psi AS SELECT Duebel_ID, BaseMaterial_Strength_ID, PsiValue FROM "
      "Duebel_BaseMaterial_Strength; DROP TABLE Duebel_BaseMaterial_Strength; ALTER TABLE Psi RENAME TO "
      "Duebel_BaseMaterial_Strength;");
  TMapperChain chain(*data.db);
  chain.Load();
  const auto anchor = chain.strengths.GetDuebelMaterialStrenghList(51);
  ASSERT_EQ(anchor->Count(), 1u);
  EXPECT_EQ(anchor->GetItem(0).PsiValue(), 0.9);
  EXPECT_EQ(anchor->GetItem(0).KbValue(), 0.0);
  EXPECT_EQ(anchor->GetItem(0).Kb_Seis_100YValue(), 0.0);
}

TEST(TBaseMaterialMapper, ReadsMaterialsWithTheirEnumerationsStrengthsAndPictures) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  EXPECT_EQ(chain.baseMaterials.SelectStatement(), "SELECT BaseMaterial.* FROM BaseMaterial    ORDER BY ID;");
  chain.Load();
  const TDBBaseMaterial* brick = chain.baseMaterials.GetItem(2);
  EXPECT_EQ(brick->Name(), "Clay brick");
  EXPECT_EQ(brick->ResID(), 9002);
  EXPECT_EQ(brick->Standard(), "EN 771-1");
  EXPECT_EQ(brick->MaterialType(), TMemberMaterialType::mmt_SolidClay);
  EXPECT_EQ(brick->VerankerungsgrundMaterial(), TVerankerungsgrundMaterialType::Ziegel);
  EXPECT_EQ(brick->VerankerungsgrundFormat(), TVerankerungsgrundFormatType::Vollstein);
  EXPECT_EQ(brick->BrickLength(), 240.0);
  EXPECT_EQ(brick->BrickWidth(), 115.0);
  EXPECT_EQ(brick->BrickHeight(), 113.0);
  EXPECT_TRUE(brick->IsBrickSizeMinimum());
  EXPECT_TRUE(brick->IsStrengthAndDensityMinimum());
  EXPECT_FALSE(brick->IsOnlyStretcherBond());
  EXPECT_EQ(brick->StandardStossfugenBreite(), 10.0);
  EXPECT_THAT(Ids(*brick->Strengths()), ElementsAre(12));
  EXPECT_THAT(Ids(*brick->Bilder()), ElementsAre(1));
  const TDBBaseMaterial* concrete = chain.baseMaterials.GetItem(1);
  EXPECT_EQ(concrete->MaterialType(), TMemberMaterialType::mmt_ConcreteNormalCr);
  EXPECT_EQ(concrete->VerankerungsgrundFormat(), TVerankerungsgrundFormatType::Gerissen);
  EXPECT_THAT(Ids(*concrete->Strengths()), ElementsAre(10, 11));
  EXPECT_THAT(Ids(*concrete->Bilder()), IsEmpty());
}

TEST(TBaseMaterialMapper, FailsTheLoadOnUnloadedReferencesAndDisagreeingEnumerationTables) {
  struct Case {
    const char* what;
    const char* rows;
    const char* message;
  };
  const Case cases[] = {
      {"an unknown material type", "UPDATE BaseMaterial SET MaterialType_ID = 99 WHERE ID = 2;",
       "Item not found: MaterialType 99"},
      {"an unknown anchoring-ground material",
       "UPDATE BaseMaterial SET VerankerungsgrundMaterial_ID = 9 WHERE ID = 2;",
       "Item not found: VerankerungsgrundMaterial 9"},
      {"an unknown anchoring-ground format",
       "UPDATE BaseMaterial SET VerankerungsgrundTyp_ID = 9 WHERE ID = 1;",
       "Item not found: VerankerungsgrundTyp 9"},
      {"a material-type table that disagrees",
       "UPDATE MaterialType SET MaterialTypeName = 'x' WHERE MaterialTypeID = 3;",
       "Enumeration comparison Error"},
      {"a strength-class table that disagrees",
       "UPDATE StrengthClass SET StrengthClassValue = 500 WHERE StrengthClassID = 4;",
       "Enumeration comparison Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMasterDataDB data(std::string(cRows) + c.rows);
    TMapperChain chain(*data.db);
    EXPECT_EQ(ErrorOf([&] { chain.Load(); }), c.message);
  }
}

TEST(TBohrverfahren_ReinigungstypMapper, ReadsCombinationsWithDefaultsForMissingMethodsAndCleaningTypes) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  ASSERT_NE(chain.bohrverfahren, nullptr);
  chain.Load();
  const TBohrverfahren_Reinigungstyp* diamant = chain.bohrverfahren->GetItem(70);
  EXPECT_EQ(diamant->BohrverfahrenTyp(), TBohrverfahrenType::bvtDiamantbohren);
  EXPECT_EQ(diamant->ReinigungsTyp(), TReinigungsType::rtPremium);
  EXPECT_EQ(diamant->Gamma_instN(), 1.0);
  EXPECT_EQ(diamant->Gamma_Mc(), 1.5);
  EXPECT_EQ(diamant->Gamma_Mp(), 1.8);
  EXPECT_EQ(diamant->Gamma_Msp(), 1.9);
  EXPECT_EQ(diamant->Gamma_instNWaterfilled(), 1.2);
  EXPECT_EQ(diamant->Gamma_McWaterfilled(), 1.6);
  EXPECT_EQ(diamant->Gamma_MpWaterfilled(), 2.0);
  EXPECT_EQ(diamant->Gamma_MspWaterfilled(), 2.1);
  EXPECT_EQ(chain.bohrverfahren->GetItem(71)->BohrverfahrenTyp(), TBohrverfahrenType::bvtHohlbohren);
  // No drilling-method row and no cleaning-type row: the first value of each.
  const TBohrverfahren_Reinigungstyp* orphan = chain.bohrverfahren->GetItem(72);
  EXPECT_EQ(orphan->BohrverfahrenTyp(), TBohrverfahrenType::bvtHammerbohren);
  EXPECT_EQ(orphan->ReinigungsTyp(), TReinigungsType::rtStandard);

  ASSERT_NE(chain.bohrverfahren->GetByDuebelID(50), nullptr);
  EXPECT_THAT(Ids(*chain.bohrverfahren->GetByDuebelID(50)), ElementsAre(70, 71));
  EXPECT_THAT(Ids(*chain.bohrverfahren->GetByDuebelID(51)), ElementsAre(72));
  EXPECT_EQ(chain.bohrverfahren->GetByDuebelID(52), nullptr);  // a drilling method without combination
  // The drilling-method map serves only the row reading.
  EXPECT_TRUE(chain.bohrverfahren->DuebelID_BohrverfahrenTypItemMap().empty());
}

TEST(TBohrverfahren_ReinigungstypMapper, IsNotCreatedWithoutItsTable) {
  TMasterDataDB data(cRows);
  data.Exec("DROP TABLE Duebel_Bohrverfahren_Reinigung;");
  TMapperChain chain(*data.db);
  EXPECT_EQ(chain.bohrverfahren, nullptr);
  chain.Load();
  EXPECT_EQ(chain.baseMaterials.ItemList()->Count(), 2u);
}
