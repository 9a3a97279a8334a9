#include "catalogue_db/familie_mappers.h"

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

// Product ranges 1 and 2 come with the frame. Krafteinleitung 3 is Kraftkontrolliert, WasherUsageType
// 2 Erlaubt, DuebelKopfformTyp 4 hv_Z, BildTyp 3 btAuswahl (enumeration tables).
const char* const cRows =
    "INSERT INTO Bild (ID, Name, BildTyp_ID) VALUES (1, 'fam', 1), (2, 'grp', 1), (3, 'kopf', 3);"
    "INSERT INTO Artikel VALUES (100, 1, 'Z-100', 'Brush', 1, 0, NULL, NULL);"
    "INSERT INTO Artikel_Produktpalette VALUES (100, 1);"
    "INSERT INTO ZubehoerArtikel VALUES (10, 100, 1, 8.0, 12.0, 'M', NULL, NULL);"
    "INSERT INTO Familie VALUES (1, 'FWA', 0, 0, 3, 'FWA wedge', NULL), (2, 'FIA', 1, 1, 99, NULL, NULL);"
    "INSERT INTO Familie_Bild VALUES (1, 1), (9, 1), (1, 8);"
    "INSERT INTO Familie_Produktpalette VALUES (1, 1, 2, 0), (1, 2, 1, 1), (2, 1, 1, 1), (5, 1, 1, 1), (1, "
    "9, 1, 1);"
    "INSERT INTO Artikel_Familie VALUES (100, 2), (999, 1);"
    "INSERT INTO Gruppe VALUES (1, 'FWA 3/8', 1, 'Wedge 3/8', 1, NULL), (2, 'FIA rods', NULL, NULL, 2, NULL);"
    "INSERT INTO Gruppe_Bild VALUES (2, 1), (2, 9);"
    "INSERT INTO DokumentNummer VALUES (1, 'FER-1', 1, 1, NULL, NULL, 0);"
    "INSERT INTO DokumentNummer_Gruppe VALUES (1, 1), (2, 77);"
    "INSERT INTO MoertelFamilie VALUES (1, 'FIA 500', 1, 'FIA 500 display', 'FIA500FIRE', NULL);"
    "INSERT INTO MoertelFamilie_Produktpalette VALUES (1, 2, 5, 0);"
    "INSERT INTO Artikel_Moertelfamilie VALUES (100, 1), (100, 4);"
    "INSERT INTO SchraubenFamilie VALUES (1, 'DIN 933', NULL, NULL);"
    "INSERT INTO SchraubenFamilie_Bild VALUES (1, 1);"
    "INSERT INTO Duebel_Schraubenfamilie VALUES (50, 1), (50, 1), (51, 9);"
    "INSERT INTO DuebelKopfform VALUES (1, 'Hex nut', NULL, NULL, 0, 2, 4, 1), (2, 'Flat', NULL, NULL, 0, 9, "
    "1, 0);"
    "INSERT INTO DuebelKopfform_Produktpalette VALUES (1, 1, 3), (2, 1, 1);"
    "INSERT INTO DuebelKopfform_Bild VALUES (3, 1);"
    "INSERT INTO Duebel_DuebelKopfform VALUES (50, 1), (51, 1), (50, 2);";

}  // namespace

TEST(TFamilieMapper, ReadsFamiliesWithForceIntroductionPicturesRangesAndAccessories) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  EXPECT_EQ(chain.familien.GetSelectQuery()->SQL(),
            "SELECT Familie.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Familie ORDER "
            "BY Name;");

  EXPECT_THAT(Ids(*chain.familien.ItemList()), ElementsAre(2, 1));  // by name: FIA, FWA
  const TFamilie* fwa = chain.familien.GetItem(1);
  EXPECT_EQ(fwa->Name(), "FWA");
  EXPECT_EQ(fwa->NameTranslated(), "FWA");
  EXPECT_EQ(fwa->DisplayName(), "FWA wedge");
  EXPECT_FALSE(fwa->IsVerbund());
  EXPECT_EQ(fwa->Krafteinleitung(), TKrafteinleitungType::Kraftkontrolliert);
  EXPECT_THAT(Ids(*fwa->Bilder()), ElementsAre(1));
  EXPECT_THAT(Ids(*fwa->Produktpaletten()), ElementsAre(1, 2));
  const TProduktpalette* northAmerica = chain.frame.paletten.GetItem(1);
  EXPECT_EQ(fwa->Sortorder().Get(northAmerica), 2);
  EXPECT_FALSE(fwa->GetUseForAutoCalculation(northAmerica));
  EXPECT_TRUE(fwa->GetUseForAutoCalculation(chain.frame.paletten.GetItem(2)));
  EXPECT_TRUE(!fwa->Zubehoerartikel() || fwa->Zubehoerartikel()->IsEmpty());  // article 999 is not loaded

  const TFamilie* fia = chain.familien.GetItem(2);
  EXPECT_TRUE(fia->IsVerbund());
  EXPECT_TRUE(fia->IsInnengewinde());
  EXPECT_EQ(fia->Krafteinleitung(), TKrafteinleitungType::None);  // 99 names no force introduction
  ASSERT_TRUE(fia->Zubehoerartikel());
  EXPECT_THAT(Ids(*fia->Zubehoerartikel()), ElementsAre(10));
}

TEST(TFamilieMapper, WithoutTheOptionalColumnsKeepsTheDefaultsAndUsesEveryRangeForAutoCalculation) {
  TMasterDataDB data(
      "INSERT INTO Familie VALUES (1, 'FWA', 0, 0, NULL);"
      "INSERT INTO Familie_Produktpalette VALUES (1, 1, 4);",
      true,
      "DROP TABLE Familie; CREATE TABLE Familie (ID INTEGER PRIMARY KEY, Name TEXT, IsVerbund INTEGER, "
      "IsInnengewinde INTEGER, Bild_ID INTEGER);"
      "DROP TABLE Familie_Produktpalette; CREATE TABLE Familie_Produktpalette (Familie_ID INTEGER, "
      "Produktpalette_ID INTEGER, SORTORDER INTEGER);");
  TMapperChain chain(*data.db);
  chain.Load();
  const TFamilie* fwa = chain.familien.GetItem(1);
  EXPECT_EQ(fwa->Krafteinleitung(), TKrafteinleitungType::None);
  EXPECT_EQ(fwa->DisplayName(), "");
  const TProduktpalette* palette = chain.frame.paletten.GetItem(1);
  EXPECT_EQ(fwa->Sortorder().Get(palette), 4);  // column names match without regard to case
  EXPECT_TRUE(fwa->GetUseForAutoCalculation(palette));
}

TEST(TFamilieMapper, ARangeGivenTwiceFailsTheLoad) {
  TMasterDataDB data(std::string(cRows) + "INSERT INTO Familie_Produktpalette VALUES (2, 1, 7, 1);");
  TMapperChain chain(*data.db);
  EXPECT_EQ(ErrorOf([&] { chain.Load(); }), "Duplicates not allowed");
}

TEST(TGruppeMapper, ReadsGroupsIntoTheirFamiliesWithPicturesAndDocuments) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  EXPECT_EQ(
      chain.gruppen.GetSelectQuery()->SQL(),
      "SELECT Gruppe.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Gruppe ORDER BY Name;");
  EXPECT_THAT(Ids(*chain.gruppen.ItemList()), ElementsAre(2, 1));
  const TGruppe* wedge = chain.gruppen.GetItem(1);
  EXPECT_EQ(wedge->Name(), "FWA 3/8");
  EXPECT_EQ(wedge->NameTranslated(), "FWA 3/8");
  EXPECT_EQ(wedge->DisplayName(), "Wedge 3/8");
  EXPECT_TRUE(wedge->IsSupervisor());
  EXPECT_EQ(wedge->Familie(), chain.familien.GetItem(1));
  EXPECT_THAT(Ids(*chain.familien.GetItem(1)->Gruppen()), ElementsAre(1));
  EXPECT_THAT(Ids(*wedge->Bilder()), ElementsAre(2));
  EXPECT_THAT(Ids(*wedge->Dokumente()), ElementsAre(1));
  const TGruppe* rods = chain.gruppen.GetItem(2);
  EXPECT_FALSE(rods->IsSupervisor());
  EXPECT_THAT(Ids(*rods->Dokumente()), IsEmpty());  // document number 77 is not loaded
}

TEST(TGruppeMapper, AGroupOfAFamilyThatIsNotLoadedFailsTheLoad) {
  TMasterDataDB data(std::string(cRows) + "INSERT INTO Gruppe VALUES (3, 'Orphan', 0, NULL, 7, NULL);");
  TMapperChain chain(*data.db);
  EXPECT_EQ(ErrorOf([&] { chain.Load(); }), "Item not found: Familie 7");
  for (const TFamilie* familie : *chain.familien.ItemList())
    for (const TGruppe* gruppe : *familie->Gruppen()) EXPECT_NE(gruppe->Name(), "Orphan");
}

TEST(TMoertelfamilieMapper, ReadsNamesRangesAndAccessories) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  const TMoertelFamilie* fia = chain.moertelFamilien.GetItem(1);
  EXPECT_EQ(fia->Name(), "FIA 500");
  EXPECT_EQ(fia->DisplayName(), "FIA 500 display");
  EXPECT_EQ(fia->NameInDB(), "FIA500FIRE");
  EXPECT_TRUE(fia->IsSupervisor());
  const TProduktpalette* international = chain.frame.paletten.GetItem(2);
  EXPECT_THAT(Ids(*fia->Produktpaletten()), ElementsAre(2));
  EXPECT_EQ(fia->Sortorder().Get(international), 5);
  EXPECT_FALSE(fia->GetUseForAutoCalculation(international));
  EXPECT_THAT(Ids(*fia->ZubehoerArtikel()), ElementsAre(10));
  EXPECT_EQ(chain.moertelFamilien.GetItem(4), nullptr);
}

TEST(TSchraubenfamilieMapper, ListsTheFamiliesOfAnAnchorOncePerRelationRow) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  EXPECT_EQ(chain.schraubenFamilien.GetItem(1)->Name(), "DIN 933");
  EXPECT_THAT(Ids(*chain.schraubenFamilien.GetItem(1)->Bilder()), ElementsAre(1));
  const auto familien = chain.schraubenFamilien.GetByDuebelID(50);
  ASSERT_NE(familien, nullptr);
  EXPECT_THAT(Ids(*familien), ElementsAre(1, 1));
  EXPECT_EQ(chain.schraubenFamilien.GetByDuebelID(51), nullptr);  // family 9 is not loaded
}

TEST(TDuebelKopfformMapper, ReadsHeadFormsWithTheirJoinedTypesRangesPicturesAndAnchors) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  EXPECT_EQ(
      chain.kopfformen.SelectStatement(),
      "SELECT DuebelKopfform.*, WasherUsageType.*, DuebelKopfformTyp.* FROM DuebelKopfform, WasherUsageType, "
      "DuebelKopfformTyp  WHERE DuebelKopfform.\"WasherUsageType_ID\"=WasherUsageType.\"ID\" AND "
      "DuebelKopfform.\"DuebelKopfformTyp_ID\"=DuebelKopfformTyp.\"ID\"   ORDER BY ID;");
  chain.Load();
  EXPECT_THAT(Ids(*chain.kopfformen.ItemList()), ElementsAre(1));  // head form 2 has no washer row
  const TDuebelKopfform* hex = chain.kopfformen.GetItem(1);
  EXPECT_EQ(hex->Name(), "Hex nut");
  EXPECT_EQ(hex->WasherUsage(), TWasherUsageType::Erlaubt);
  EXPECT_EQ(hex->Typ(), THeadVersions::hv_Z);
  EXPECT_TRUE(hex->IsStandard());
  EXPECT_THAT(Ids(*hex->Produktpaletten()), ElementsAre(1));
  EXPECT_EQ(hex->Sortorder().Get(chain.frame.paletten.GetItem(1)), 3);
  EXPECT_THAT(Ids(*hex->Bilder()), ElementsAre(3));
  ASSERT_NE(chain.kopfformen.GetByDuebelID(50), nullptr);
  EXPECT_THAT(Ids(*chain.kopfformen.GetByDuebelID(50)), ElementsAre(1));
  EXPECT_THAT(Ids(*chain.kopfformen.GetByDuebelID(51)), ElementsAre(1));
  EXPECT_EQ(chain.kopfformen.GetByDuebelID(52), nullptr);
}

TEST(TDuebelKopfformMapper, WithoutASortOrderColumnGivesNoHeadFormARange) {
  TMasterDataDB data(cRows);
  data.Exec(
      "DROP TABLE DuebelKopfform_Produktpalette; CREATE TABLE DuebelKopfform_Produktpalette "
      "(DuebelKopfform_ID INTEGER, Produktpalette_ID INTEGER); INSERT INTO DuebelKopfform_Produktpalette "
      "VALUES (1, 1);");
  TMapperChain chain(*data.db);
  chain.Load();
  EXPECT_THAT(Ids(*chain.kopfformen.GetItem(1)->Produktpaletten()), IsEmpty());
}

TEST(TDuebelKopfformMapper, AnAnchorsListHandedOutBeforeAReloadKeepsItsHeadFormsAlive) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  std::shared_ptr<IDuebelKopfformList> kept = chain.kopfformen.GetByDuebelID(50);
  std::weak_ptr<TLoadGeneration> first = chain.kopfformen.Generation();
  chain.Load();
  EXPECT_NE(chain.kopfformen.GetByDuebelID(50), kept);
  EXPECT_FALSE(first.expired());
  EXPECT_EQ(kept->GetItem(0)->Name(), "Hex nut");
  EXPECT_NE(kept->GetItem(0), chain.kopfformen.GetItem(1));
  kept.reset();
  EXPECT_TRUE(first.expired());
}
