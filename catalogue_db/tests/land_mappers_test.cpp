#include "catalogue_db/land_mappers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue_db/tests/master_data_test_db.h"
#include "test_support/test_helpers.h"

using namespace catalogue;
using catalogue_test::TFrameMappers;
using catalogue_test::TMasterDataDB;
using test_support::ErrorOf;
using test_support::Ids;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {}  // namespace

TEST(TLandMappers, BuildTheStatementsOfTheProgramme) {
  TMasterDataDB data("");
  TFrameMappers m(*data.db);
  EXPECT_EQ(m.einheiten.SelectStatement(), "SELECT Einheit.* FROM Einheit    ORDER BY ID;");
  EXPECT_EQ(
      m.sprachFamilien.SelectStatement(),
      "SELECT Sprachfamilie.*, Land_Sprachfamilie.*, Land_Sprachfamilie_SprachDLL.*, SprachDLL.*, "
      "Programm_SprachDLL.* FROM Sprachfamilie, Land_Sprachfamilie, Land_Sprachfamilie_SprachDLL, SprachDLL, "
      "Programm_SprachDLL  WHERE  Programm_SprachDLL.Programm_ID in (SELECT ID FROM Programm WHERE Name in "
      "(\"Fenwa Dovetta\")) AND Sprachfamilie.\"ID\"=Land_Sprachfamilie.\"Sprachfamilie_ID\" AND "
      "Land_Sprachfamilie.\"ID\"=Land_Sprachfamilie_SprachDLL.\"Land_Sprachfamilie_ID\" AND "
      "Land_Sprachfamilie_SprachDLL.\"SprachDLL_ID\"=SprachDLL.\"ID\" AND "
      "SprachDLL.\"ID\"=Programm_SprachDLL.\"SprachDLL_ID\"  Group BY Sprachfamilie.ID  ORDER BY Name;");
  EXPECT_EQ(
      m.paletten.SelectStatement(),
      "SELECT Produktpalette.*, Programm_Produktpalette.*, Programm.* FROM Produktpalette, "
      "Programm_Produktpalette, Programm  WHERE  Programm_Produktpalette.Programm_ID in (SELECT ID FROM "
      "Programm WHERE Name in (\"Fenwa Dovetta\")) AND "
      "Produktpalette.\"ID\"=Programm_Produktpalette.\"Produktpalette_ID\" AND "
      "Programm_Produktpalette.\"Programm_ID\"=Programm.\"ID\"   ORDER BY ID;");
  EXPECT_EQ(
      m.sprachen.SelectStatement(),
      "SELECT Land_Sprachfamilie.*, Land_Sprachfamilie_SprachDLL.*, SprachDLL.*, Programm_SprachDLL.* FROM "
      "Land_Sprachfamilie, Land_Sprachfamilie_SprachDLL, SprachDLL, Programm_SprachDLL  WHERE  "
      "Programm_SprachDLL.Programm_ID in (SELECT ID FROM Programm WHERE Name in (\"Fenwa Dovetta\")) AND "
      "Land_Sprachfamilie.\"ID\"=Land_Sprachfamilie_SprachDLL.\"Land_Sprachfamilie_ID\" AND "
      "Land_Sprachfamilie_SprachDLL.\"SprachDLL_ID\"=SprachDLL.\"ID\" AND "
      "SprachDLL.\"ID\"=Programm_SprachDLL.\"SprachDLL_ID\"  Group BY Land_Sprachfamilie.ID  ORDER BY Name;");
  EXPECT_EQ(m.laender.SelectStatement(), "SELECT Land.* FROM Land    ORDER BY ID;");
}

TEST(TLandMappers, LoadTheFrameWithUnitsLanguagesAndRangesOfEveryCountry) {
  TMasterDataDB data("");
  TFrameMappers m(*data.db);
  m.Load();
  m.laender.SetStandardsprachen(*m.sprachen.ItemList());

  EXPECT_THAT(Ids(*m.sprachFamilien.ItemList()), ElementsAre(41, 42));  // English, Spanish by name
  // Languages by name: English (Canada), English (United States), Spanish (Mexico).
  EXPECT_THAT(Ids(*m.sprachen.ItemList()), ElementsAre(2, 1, 4));
  const TSprache* us = m.sprachen.GetSpracheById(1);
  EXPECT_EQ(us->LCID(), 1033);
  EXPECT_EQ(us->SprachDllName(), "Language.en_US.dll");
  EXPECT_EQ(us->ANSICodepage(), 1252);
  EXPECT_EQ(us->OEMCodepage(), 437);
  EXPECT_EQ(us->Sprachfamilie(), m.sprachFamilien.GetItem(41));
  EXPECT_EQ(us->Land(), m.laender.GetItem(1));
  EXPECT_EQ(m.sprachen.GetSpracheById(3), nullptr);  // French (Canada) has no library

  // Filter off: every country, sorted by name; Land_Programm gives USA and Canada imperial units,
  // a NULL unit keeps the standard unit (identity 1).
  EXPECT_THAT(Ids(*m.laender.ItemList()), ElementsAre(2, 4, 3, 1));
  EXPECT_EQ(m.laender.GetItem(1)->Einheit(), m.einheiten.GetItem(2));
  EXPECT_EQ(m.laender.GetItem(2)->Einheit(), m.einheiten.GetItem(2));
  EXPECT_EQ(m.laender.GetItem(3)->Einheit(), m.einheiten.GetItem(1));
  EXPECT_EQ(m.laender.GetItem(4)->Einheit(), m.einheiten.GetItem(1));
  EXPECT_EQ(m.laender.GetItem(4)->NameTranslated(), "Alemania");
  EXPECT_THAT(Ids(*m.laender.GetItem(2)->Sprachen()), ElementsAre(2));

  // Standard languages: the country's own language of its standard family; Germany's family 43 is
  // not loaded, so it takes the first English language of all (English (Canada), by name).
  EXPECT_EQ(m.laender.GetItem(1)->StandardSprache(), m.sprachen.GetSpracheById(1));
  EXPECT_EQ(m.laender.GetItem(2)->StandardSprache(), m.sprachen.GetSpracheById(2));
  EXPECT_EQ(m.laender.GetItem(3)->StandardSprache(), m.sprachen.GetSpracheById(4));
  EXPECT_EQ(m.laender.GetItem(4)->StandardSprache(), m.sprachen.GetSpracheById(2));
  EXPECT_THAT(Ids(*m.laender.GetItem(3)->SprachFamilien()), ElementsAre(42, 42));

  // Product ranges: range 1 is the programme's standard; each carries its countries.
  ASSERT_THAT(Ids(*m.paletten.ItemList()), ElementsAre(1, 2));
  EXPECT_TRUE(m.paletten.GetItem(1)->IsStandard());
  EXPECT_FALSE(m.paletten.GetItem(2)->IsStandard());
  EXPECT_EQ(m.paletten.GetItem(1)->ResID(), 41001);
  EXPECT_THAT(Ids(*m.paletten.GetItem(1)->Laender()), UnorderedElementsAre(1, 2));
  EXPECT_THAT(Ids(*m.paletten.GetItem(2)->Laender()), UnorderedElementsAre(3, 4));

  // A repeated load rebuilds every relation from scratch.
  m.Load();
  EXPECT_THAT(Ids(*m.laender.GetItem(2)->Sprachen()), ElementsAre(2));
  EXPECT_THAT(Ids(*m.paletten.GetItem(1)->Laender()), UnorderedElementsAre(1, 2));
}

TEST(TLandMapper, WithTheFilterListsOnlyTheProgrammesCountriesButKeepsThoseReachedByLanguage) {
  // France (5) is not in Land_Programm but has an English language with the programme's library.
  TMasterDataDB data(
      "INSERT INTO Land (ID, Name, ISONumber) VALUES (5, 'France', 250), (6, 'Italy', 380);"
      "INSERT INTO Land_Sprachfamilie (ID, lcid, Sprachfamilie_ID, Land_ID, Name) VALUES (6, 2057, 41, 5, "
      "'English (France)');"
      "INSERT INTO Land_Sprachfamilie_SprachDLL VALUES (6, 1);");
  TEinheitMapper einheiten(*data.db);
  TSprachFamilieMapper familien(*data.db, {"Fenwa Dovetta"});
  TLandMapper laender(*data.db, {"Fenwa Dovetta"}, einheiten, familien, true);
  EXPECT_EQ(
      laender.SelectStatement(),
      "SELECT Land.* FROM Land  WHERE (ID in (SELECT Land_ID FROM LAND_PROGRAMM WHERE PROGRAMM_ID in (SELECT "
      "ID "
      "FROM Programm WHERE Name in (\"Fenwa Dovetta\"))))  OR (ID in (SELECT Land_ID FROM "
      "Programm_SprachDLL, "
      "Land_Sprachfamilie_SprachDLL, Land_Sprachfamilie WHERE  Programm_SprachDLL.Programm_ID in (SELECT ID "
      "FROM Programm WHERE Name in (\"Fenwa Dovetta\")) AND Land_Sprachfamilie_SprachDLL.SprachDLL_ID = "
      "Programm_SprachDLL.SprachDLL_ID AND  Land_Sprachfamilie.ID = "
      "Land_Sprachfamilie_SprachDLL.Land_Sprachfamilie_ID))   ORDER BY ID;");
  einheiten.LoadFromDB();
  familien.LoadFromDB();
  laender.LoadFromDB();
  EXPECT_THAT(Ids(*laender.ItemList()), ElementsAre(2, 4, 3, 1));
  ASSERT_NE(laender.GetItem(5), nullptr);
  EXPECT_EQ(laender.GetItem(5)->Einheit(), einheiten.GetItem(1));
  EXPECT_EQ(laender.GetItem(6), nullptr);
}

TEST(TLandMappers, FailTheLoadWithTheirMessages) {
  {
    SCOPED_TRACE("a language whose country is not loaded");
    TMasterDataDB data(
        "INSERT INTO Land_Sprachfamilie (ID, lcid, Sprachfamilie_ID, Land_ID, Name) VALUES "
        "(7, 1, 41, 99, 'Nowhere'); INSERT INTO Land_Sprachfamilie_SprachDLL VALUES (7, 1);");
    TFrameMappers m(*data.db);
    EXPECT_EQ(ErrorOf([&] { m.Load(); }), "DB Error - Country not assigned");
    EXPECT_EQ(m.sprachen.ItemList()->Contains(nullptr), false);
    for (const TSprache* sprache : *m.sprachen.ItemList()) EXPECT_NE(sprache->ID(), 7);
  }
  {
    SCOPED_TRACE("no standard unit system");
    TMasterDataDB data("DELETE FROM Einheit WHERE ID = 1;");
    TFrameMappers m(*data.db);
    EXPECT_EQ(ErrorOf([&] { m.Load(); }), "Item not found: Einheit 1");
  }
  {
    SCOPED_TRACE("a unit of Land_Programm that does not exist");
    TMasterDataDB data("UPDATE Land_Programm SET Einheit_ID = 9 WHERE Land_ID = 3;");
    TFrameMappers m(*data.db);
    EXPECT_EQ(ErrorOf([&] { m.Load(); }), "Item not found: Einheit 9");
  }
  {
    SCOPED_TRACE("a listed country without standard language when family 41 has no language");
    TMasterDataDB data("");
    TFrameMappers m(*data.db);
    m.Load();
    TSprachList none;
    EXPECT_EQ(ErrorOf([&] { m.laender.SetStandardsprachen(none); }), "Standardlanguage not available.");
  }
}
