#include "catalogue_db/master_mappers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue_db/tests/master_data_test_db.h"
#include "catalogue_db/value_table_mappers.h"
#include "test_support/test_helpers.h"

using namespace catalogue;
using catalogue_test::TFrameMappers;
using catalogue_test::TMasterDataDB;
using test_support::ErrorOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {}  // namespace

// ---- pictures ----

TEST(TBildMapper, ReadsNameTypeImagesAndMaterialOfPicturesWithAType) {
  // BildTyp 2 has Value 1 (btMontage), Material 5 has Value 4 (matHCR) in the enumeration tables.
  TMasterDataDB data(
      "INSERT INTO Bild (ID, Name, Data, Data_Klein, BildTyp_ID, Material_ID) VALUES"
      " (3, 'montage', X'00010203', NULL, 2, 5),"
      " (1, 'plain', NULL, NULL, 1, 999),"
      " (2, 'untyped', NULL, NULL, 77, NULL);",
      false);
  TMaterialMapper materialien(*data.db);
  TBildMapper mapper(*data.db, materialien);
  EXPECT_EQ(
      mapper.SelectStatement(),
      "SELECT Bild.*, BildTyp.* FROM Bild, BildTyp  WHERE Bild.\"BildTyp_ID\"=BildTyp.\"ID\"   ORDER BY ID;");
  materialien.LoadFromDB();
  mapper.LoadFromDB();

  ASSERT_EQ(mapper.ItemList()->Count(), 2u);  // the picture without type row is not read
  const TBild* plain = mapper.ItemList()->GetItem(0);
  const TBild* montage = mapper.ItemList()->GetItem(1);
  EXPECT_EQ(plain->ID(), 1);
  EXPECT_EQ(plain->Name(), "plain");
  EXPECT_EQ(plain->BildTyp(), TBildType::btDuebel);
  EXPECT_EQ(plain->Material(), TMaterialType::matOther);  // Material_ID names no material: default
  EXPECT_EQ(montage->BildTyp(), TBildType::btMontage);
  EXPECT_EQ(montage->Material(), TMaterialType::matHCR);
  EXPECT_EQ(montage->Image(), nullptr);  // unreadable blob: no picture, no error
  EXPECT_EQ(montage->ImageSmall(), nullptr);
  EXPECT_EQ(mapper.GetItem(2), nullptr);
}

TEST(TBildMapper, KeepsTheDefaultMaterialWithoutMaterialColumnAndRefusesAnUnknownPictureType) {
  TMasterDataDB data("INSERT INTO Bild (ID, Name, BildTyp_ID) VALUES (1, 'a', 7);", false,
                     "DROP TABLE Bild; CREATE TABLE Bild (ID INTEGER PRIMARY KEY, Name TEXT, Data BLOB, "
                     "Data_Klein BLOB, BildTyp_ID INTEGER);");
  TMaterialMapper materialien(*data.db);
  TBildMapper mapper(*data.db, materialien);
  materialien.LoadFromDB();
  mapper.LoadFromDB();
  ASSERT_EQ(mapper.ItemList()->Count(), 1u);
  EXPECT_EQ(mapper.GetItem(1)->Material(), TMaterialType::matOther);
  EXPECT_EQ(mapper.GetItem(1)->BildTyp(), TBildType::btMontageAac);

  // A type row whose value lies outside the picture types is a damaged row.
  data.Exec("UPDATE BildTyp SET Value = 40 WHERE ID = 7;");
  EXPECT_THAT(ErrorOf([&] { mapper.LoadFromDB(); }), HasSubstr("Invalid ordinal 40 of TBildType (Bild 1)"));
  EXPECT_TRUE(mapper.ItemList()->IsEmpty());
}

// ---- profiles ----

TEST(TProfilMapper, ReadsProfilesByNameWithTheirTypeAndSectionValues) {
  // Profiltyp 3 is ptHEA (ordinal 2), 6 is ptIPE (ordinal 5) in the enumeration tables.
  TMasterDataDB data(
      "INSERT INTO Profil VALUES (1, 3, 'HEA 120', 114.0, 120.0, 5.0, 2534.0, 106000.0, 38500.0, "
      "6060000.0, 2310000.0, 1.5), (2, 6, 'IPE 100', 100.0, 55.0, 4.1, 1032.0, 34200.0, 5790.0, "
      "1710000.0, 159000.0, 0.0), (3, 3, 'HEA 100', 96.0, 100.0, 5.0, NULL, NULL, NULL, NULL, NULL, "
      "NULL);",
      false);
  TProfilMapper mapper(*data.db);
  EXPECT_EQ(mapper.SelectStatement(),
            "SELECT Profil.*, Profiltyp.* FROM Profil, Profiltyp  WHERE "
            "Profil.\"Profiltyp_ID\"=Profiltyp.\"ID\"   ORDER BY Name;");
  mapper.LoadFromDB();
  std::vector<std::string> names;
  for (const TDBProfil* profil : *mapper.ItemList()) names.push_back(profil->Name());
  EXPECT_THAT(names, ElementsAre("HEA 100", "HEA 120", "IPE 100"));
  const TDBProfil* hea = mapper.GetItem(1);
  EXPECT_EQ(std::string(EnumName(hea->Typ())), "ptHEA");
  EXPECT_EQ(hea->Hoehe(), 114.0);
  EXPECT_EQ(hea->Breite(), 120.0);
  EXPECT_EQ(hea->Dicke(), 5.0);
  EXPECT_EQ(hea->A(), 2534.0);
  EXPECT_EQ(hea->Wy(), 106000.0);
  EXPECT_EQ(hea->Wz(), 38500.0);
  EXPECT_EQ(hea->Iy(), 6060000.0);
  EXPECT_EQ(hea->Iz(), 2310000.0);
  EXPECT_EQ(hea->ey(), 1.5);
  EXPECT_EQ(std::string(EnumName(mapper.GetItem(2)->Typ())), "ptIPE");
}

TEST(TProfilMapper, LoadsWithoutTheOptionalSectionColumns) {
  TMasterDataDB data("INSERT INTO Profil VALUES (1, 3, 'HEA 100', 96.0, 100.0, 5.0);", false,
                     "DROP TABLE Profil; CREATE TABLE Profil (ID INTEGER PRIMARY KEY, Profiltyp_ID INTEGER, "
                     "Name TEXT, Hoehe REAL, Breite REAL, Dicke REAL);");
  TProfilMapper mapper(*data.db);
  mapper.LoadFromDB();
  const TDBProfil* profil = mapper.GetItem(1);
  ASSERT_NE(profil, nullptr);
  EXPECT_EQ(profil->Hoehe(), 96.0);
  for (double value : {profil->A(), profil->Wy(), profil->Wz(), profil->Iy(), profil->Iz(), profil->ey()})
    EXPECT_EQ(value, 0.0);
}

TEST(TProfilMapper, AProfileTypeTableThatDisagreesWithTheProgramFailsBeforeAnyRow) {
  TMasterDataDB data(
      "INSERT INTO Profil VALUES (1, 3, 'HEA 100', 96.0, 100.0, 5.0, 0, 0, 0, 0, 0, 0);"
      "UPDATE Profiltyp SET Name = 'ptHEB' WHERE ID = 3;",
      false);
  TProfilMapper mapper(*data.db);
  EXPECT_EQ(ErrorOf([&] { mapper.LoadFromDB(); }), "Enumeration comparison Error");
  EXPECT_EQ(mapper.GetItem(1), nullptr);
}

// ---- document numbers and files ----

namespace {

// Two numbers: 1 with standard language 1 (English, US), 2 whose standard language is not a
// language of the programme (5: German has no library) and a NULL mortar family.
const char* const cDokumente =
    "INSERT INTO DokumentNummer VALUES (1, 'FER-3101', 1, 1, '2028-06-30', '2025-07-01 12:00', 7),"
    " (2, 'FER-3102', 2, 5, NULL, 45000.25, NULL), (3, 'untyped', 99, NULL, NULL, NULL, 0);"
    "INSERT INTO Dokument VALUES (10, 'FER-3101.pdf', 'docs/en/FER-3101.pdf', 1, 1, '2'),"
    " (11, 'FER-3101_es.pdf', 'docs/es/FER-3101.pdf', 1, 4, NULL),"
    " (12, 'loose.pdf', 'http://example.invalid/loose.pdf', NULL, NULL, '1');";

struct TDokumentMappers {
  TFrameMappers frame;
  TDokumentNummerMapper nummern;
  TDokumentDateiMapper dateien;
  explicit TDokumentMappers(TDuebelDB& db)
      : frame(db), nummern(db, frame.sprachen), dateien(db, nummern, frame.sprachen) {}
  void Load() {
    frame.Load();
    nummern.LoadFromDB();
    dateien.LoadFromDB();
  }
};

}  // namespace

TEST(TDokumentNummerMapper, ReadsNumbersWithTypeDatesAndStandardLanguage) {
  TMasterDataDB data(cDokumente);
  TDokumentMappers mappers(*data.db);
  EXPECT_EQ(mappers.nummern.SelectStatement(),
            "SELECT DokumentNummer.*, DokumentTyp.* FROM DokumentNummer, DokumentTyp  WHERE "
            "DokumentNummer.\"Typ_ID\"=DokumentTyp.\"ID\"   ORDER BY ID;");
  mappers.Load();

  ASSERT_EQ(mappers.nummern.ItemList()->Count(), 2u);  // number 3 has no type row
  const TDokumentNummer* first = mappers.nummern.GetItem(1);
  EXPECT_EQ(first->Name(), "FER-3101");
  EXPECT_EQ(first->DokumentTyp(), TDokumentType::dtZulassung);  // DokumentTyp 1 holds ordinal 0
  // 2028-06-30: 2000-01-01 is day 36526; + 28 years with 7 leap days (10227) + 181 days into 2028.
  EXPECT_EQ(first->GueltigBis(), 46934.0);
  // 2025-07-01: 36526 + 25 × 365 + 7 leap days (2000 … 2024) + 181 days into 2025; noon adds 0.5.
  EXPECT_EQ(first->GueltigVon(), 45839.5);
  EXPECT_EQ(first->MoertelfamilieID(), 7);
  EXPECT_EQ(first->StandardSprache(), mappers.frame.sprachen.GetSpracheById(1));

  const TDokumentNummer* second = mappers.nummern.GetItem(2);
  EXPECT_EQ(static_cast<int>(second->DokumentTyp()), 1);
  EXPECT_EQ(second->GueltigBis(), 0.0);
  EXPECT_EQ(second->GueltigVon(), 45000.25);
  EXPECT_EQ(second->MoertelfamilieID(), 0);
  EXPECT_EQ(second->StandardSprache(), nullptr);  // language 5 is not loaded
}

TEST(TDokumentNummerMapper, ADateThatIsNoDateFailsTheLoad) {
  TMasterDataDB data("INSERT INTO DokumentNummer VALUES (1, 'FER-3101', 1, 1, '2028-02-30', NULL, 0);");
  TDokumentMappers mappers(*data.db);
  mappers.frame.Load();
  EXPECT_THAT(ErrorOf([&] { mappers.nummern.LoadFromDB(); }), HasSubstr("'2028-02-30' is not a valid date"));
  EXPECT_TRUE(mappers.nummern.ItemList()->IsEmpty());
}

TEST(TDokumentDateiMapper, AttachesFilesToTheirNumberWithLanguageAndVersion) {
  TMasterDataDB data(cDokumente);
  TDokumentMappers mappers(*data.db);
  EXPECT_EQ(mappers.dateien.SelectStatement(), "SELECT Dokument.* FROM Dokument    ORDER BY ID;");
  mappers.Load();

  const TDokumentNummer* nummer = mappers.nummern.GetItem(1);
  std::vector<std::string> files;
  for (const TDokumentDatei* datei : *nummer->DokumentDateien()) files.push_back(datei->Name());
  EXPECT_THAT(files, ElementsAre("FER-3101.pdf", "FER-3101_es.pdf"));

  const TDokumentDatei* english = mappers.dateien.GetItem(10);
  EXPECT_EQ(english->Pfad(), "docs/en/FER-3101.pdf");
  EXPECT_EQ(english->Version(), "2");
  EXPECT_EQ(english->Sprache(), mappers.frame.sprachen.GetSpracheById(1));
  EXPECT_EQ(english->DokumentNummer(), nummer);
  EXPECT_EQ(mappers.dateien.GetItem(11)->Sprache(), mappers.frame.sprachen.GetSpracheById(4));
  EXPECT_EQ(mappers.dateien.GetItem(11)->Version(), "");

  const TDokumentDatei* loose = mappers.dateien.GetItem(12);
  EXPECT_EQ(loose->DokumentNummer(), nullptr);
  EXPECT_EQ(loose->Sprache(), nullptr);
  EXPECT_EQ(mappers.dateien.ItemList()->Count(), 3u);
}

TEST(TDokumentDateiMapper, AFileOfANumberThatIsNotLoadedFailsTheLoadWithoutTouchingOtherNumbers) {
  TMasterDataDB data(std::string(cDokumente) +
                     "INSERT INTO Dokument VALUES (13, 'x.pdf', 'x.pdf', 3, 1, '1');");
  TDokumentMappers mappers(*data.db);
  mappers.frame.Load();
  mappers.nummern.LoadFromDB();
  EXPECT_EQ(ErrorOf([&] { mappers.dateien.LoadFromDB(); }), "Item not found: DokumentNummer 3");
  EXPECT_EQ(mappers.dateien.ItemList()->Count(), 3u);
  for (const TDokumentDatei* datei : *mappers.dateien.ItemList()) EXPECT_NE(datei->ID(), 13);
}

TEST(TDokumentDateiMapper, LoadsWithoutTheVersionColumn) {
  TMasterDataDB data(
      "INSERT INTO Dokument VALUES (10, 'a.pdf', 'a.pdf', NULL, 1);", true,
      "DROP TABLE Dokument; CREATE TABLE Dokument (ID INTEGER PRIMARY KEY, Name TEXT, Pfad TEXT, "
      "DokumentNummer_ID INTEGER, Land_Sprachfamilie_ID INTEGER);");
  TDokumentMappers mappers(*data.db);
  mappers.Load();
  ASSERT_NE(mappers.dateien.GetItem(10), nullptr);
  EXPECT_EQ(mappers.dateien.GetItem(10)->Version(), "");
}

TEST(TProfilMapper, ItsListNeverHoldsFreedProfilesAfterAReloadFailsOnTheProfileTypes) {
  TMasterDataDB data("INSERT INTO Profil VALUES (1, 3, 'HEA 100', 96.0, 100.0, 5.0, 0, 0, 0, 0, 0, 0);",
                     false);
  TProfilMapper mapper(*data.db);
  data.db->BeginGeneration();
  mapper.LoadFromDB();
  const auto kept = mapper.ItemList();
  std::weak_ptr<TLoadGeneration> first = mapper.Generation();

  data.Exec("UPDATE Profiltyp SET Name = 'ptHEB' WHERE ID = 3;");
  data.db->BeginGeneration();
  EXPECT_EQ(ErrorOf([&] { mapper.LoadFromDB(); }), "Enumeration comparison Error");
  // Either the list still keeps the first load alive or it no longer lists its profiles.
  EXPECT_TRUE(kept->IsEmpty() || !first.expired());
  for (const TDBProfil* profil : *kept) EXPECT_EQ(profil->Name(), "HEA 100");
}
