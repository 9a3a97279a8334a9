/*
 * Checks the mapper that loads the catalogue's master data: the statements it sends and their
 * order, what it answers for unknown identities, and how it copes with absent tables and columns,
 * damaged rows and a second load. TLoadedBase builds a fixture, optionally changed by SQL edits,
 * opens it and creates the mapper, but reads no master data until Load is called. Tests on the
 * statements themselves watch them through a recorder.
 */
#include "catalogue_db/db_mapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/base_material.h"
#include "catalogue/db_profil.h"
#include "catalogue/duebel.h"
#include "catalogue/land.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/product_lists.h"
#include "catalogue/sprache.h"
#include "catalogue_db/base_material_mappers.h"
#include "catalogue_db/duebel_db.h"
#include "catalogue_db/tests/catalogue_fixtures.h"

using namespace catalogue;
using catalogue_test::KeepOnlyColumns;
using catalogue_test::TCatalogueFixture;
using catalogue_test::TestKey;
using catalogue_test::TStatementRecorder;
using ::testing::ElementsAre;

namespace {

// A base mapper over one fixture, loaded the way the base reader loads it.
struct TLoadedBase {
  // Members are destroyed in reverse order, so the mapper goes before the database it was built
  // on, and the database before the fixture that holds its file. The order of these three lines
  // matters for that reason.
  TCatalogueFixture fixture;
  std::unique_ptr<TDuebelDB> db;
  std::unique_ptr<TDBMapper> mapper;
  explicit TLoadedBase(const std::string& edits = {}) : fixture(edits) {
    db = std::make_unique<TDuebelDB>(fixture.Database(), TestKey());
    mapper = std::make_unique<TDBMapper>(*db, "Fenwa Dovetta", false);
  }
  // The transaction ends in a rollback on both paths, since a load has nothing to commit. Ending
  // it after a failure too leaves the connection free for a further Load, and the exception still
  // reaches the test.
  void Load() {
    db->StartTransaction();
    try {
      mapper->LoadFromDB();
    } catch (...) {
      db->Rollback();
      throw;
    }
    db->Rollback();
  }
};

TEST(TDBMapper, LoadsTheMasterDataInDependencyOrderWithTheStandardLanguagesLast) {
  TStatementRecorder recorder;
  TLoadedBase base;
  // Creating the mapper already sends statements, namely the probes for the optional tables.
  // Clearing here leaves just those of the load itself.
  recorder.Clear();
  base.Load();
  // The load order: each table is read after every table it resolves identities through.
  const std::vector<std::string> order = {
      "SELECT Krafteinleitung.*",
      "SELECT Material.*",
      "SELECT Festigkeitsklasse.*",
      "SELECT Profil.*",
      "SELECT Bild.*",
      "SELECT Einheit.*",
      "SELECT Sprachfamilie.*",
      "SELECT Land.*",
      "SELECT Land_Sprachfamilie.*",
      "SELECT DokumentNummer.*",
      "SELECT Dokument.*",
      "SELECT Produktpalette.*",
      "SELECT DuebelKopfform.*",
      "SELECT Artikel.*",
      "SELECT ZubehoerArtikel.*",
      "SELECT AnschlussgewindeDurchmesser.*",
      "SELECT DuebelArtikel.*",
      "SELECT MoertelFamilie.*",
      "SELECT SchraubenFamilie.*",
      "SELECT SchraubenArtikel.*",
      "SELECT MoertelArtikel.*",
      "SELECT Familie.*",
      "SELECT Gruppe.*",
      "SELECT AnkerstangeDurchmesser.*",
      "SELECT Ankerstange.*",
      "SELECT VerankerungsgrundMaterial.*",
      "SELECT VerankerungsgrundTyp.*",
      "SELECT MaterialType.*",
      "SELECT BaseMaterial_Strength.*",
      "SELECT BaseMaterial.*",
      "SELECT DP.Duebel_ID, P.Name FROM Duebel_Programm AS DP JOIN Programm AS P on DP.Programm_ID = P.ID",
      "SELECT DB.ID, B.Value FROM Bohrverfahren B",
      "SELECT Duebel_Bohrverfahren_Reinigung.*",
      "SELECT Sprachfamilie_ID,Land_ID FROM Land_StandardSprachfamilie",
  };
  int previous = -1;
  // Starting at -1 lets the first marker stand at index 0. Keeping the maximum means one early
  // statement does not lower the bar for those after it: with positions 5, 3, 4 both 3 and 4 are
  // reported against 5.
  for (const std::string& marker : order) {
    const int at = recorder.IndexOf(marker);
    EXPECT_GT(at, previous) << marker;
    previous = std::max(previous, at);
  }
}

TEST(TDBMapper, ProbesBothOptionalTablesWhenItIsCreated) {
  TCatalogueFixture fixture;
  TStatementRecorder recorder;
  TDuebelDB db(fixture.Database(), TestKey());
  // Cleared after the database is open, because ElementsAre accepts exactly the two probes, in
  // this order, and nothing before or after them.
  recorder.Clear();
  TDBMapper mapper(db, "Fenwa Dovetta", false);
  // The names stand in double quotes, which the engine takes as text because no such column exists.
  EXPECT_THAT(
      recorder.Statements(),
      ElementsAre(
          "SELECT name FROM sqlite_master WHERE type=\"table\" AND name=\"AnschlussgewindeDurchmesser\"",
          "SELECT name FROM sqlite_master WHERE type=\"table\" AND "
          "name=\"Duebel_Bohrverfahren_Reinigung\""));
  EXPECT_NE(mapper.AnschlussgewindeDurchmesserMapper(), nullptr);
  EXPECT_NE(mapper.Bohrverfahren_ReinigungstypMapper(), nullptr);
}

TEST(TDBMapper, LoadsWithoutTheOptionalTablesAndAnswersNothingForThem) {
  TLoadedBase base("DROP TABLE AnschlussgewindeDurchmesser; DROP TABLE Duebel_Bohrverfahren_Reinigung;");
  EXPECT_EQ(base.mapper->AnschlussgewindeDurchmesserMapper(), nullptr);
  EXPECT_EQ(base.mapper->Bohrverfahren_ReinigungstypMapper(), nullptr);
  ASSERT_NO_THROW(base.Load());
  EXPECT_EQ(base.mapper->Laender()->Count(), 4u);
  // Without its table the look-up has to answer null for an anchor instead of failing on a mapper
  // that was not created.
  for (std::int32_t duebel = 1; duebel <= 120; ++duebel)
    EXPECT_EQ(base.mapper->GetBohrverfahren_ReinigungstypByDuebelID(duebel), nullptr) << duebel;
}

TEST(TDBMapper, AProfileTableWithoutSectionValuesLoadsThemAsZero) {
  // A and Iy are among the columns dropped here. Hoehe is kept and must stay above zero, which
  // shows that the zeros come from the absent columns and not from rows that were left unread.
  TLoadedBase base(KeepOnlyColumns("Profil", {"ID", "Profiltyp_ID", "Name", "Hoehe", "Breite", "Dicke"}));
  ASSERT_NO_THROW(base.Load());
  const auto profiles = base.mapper->AllProfiles();
  ASSERT_EQ(profiles->Count(), 3u);
  for (const TDBProfil* profil : *profiles) {
    EXPECT_EQ(profil->A(), 0.0);
    EXPECT_EQ(profil->Iy(), 0.0);
    EXPECT_GT(profil->Hoehe(), 0.0);
  }
}

TEST(TDBMapper, AnswersTheLookUpsByAnchorAndByIdentity) {
  TLoadedBase base;
  base.Load();
  const TDBMapper& mapper = *base.mapper;
  // Every sample anchor is released for the one programme.
  ASSERT_NE(mapper.GetProgrammeByDuebelID(1), nullptr);
  EXPECT_THAT(mapper.GetProgrammeByDuebelID(1)->Items(), ElementsAre("Fenwa Dovetta"));
  EXPECT_EQ(mapper.GetProgrammeByDuebelID(99999), nullptr);
  // No strengths: a new empty list, never nothing.
  const auto strengths = mapper.GetBaseMaterialStrengthByDuebelID(99999);
  ASSERT_NE(strengths, nullptr);
  EXPECT_EQ(strengths->Count(), 0u);
  EXPECT_EQ(mapper.GetDuebelKopfformByDuebelID(99999), nullptr);
  EXPECT_EQ(mapper.GetSchraubenFamilienByDuebelID(99999), nullptr);
  EXPECT_EQ(mapper.GetAnkerstangenByDuebelID(99999), nullptr);
  // This look-up returns a structure by value, so the absence shows in the pointer inside it.
  EXPECT_EQ(mapper.GetDuebelartikelByDuebelID(99999).DuebelArtikel, nullptr);
  EXPECT_EQ(mapper.GetGruppeByID(99999), nullptr);
  EXPECT_EQ(mapper.GetMoertelfamilieByID(99999), nullptr);
  EXPECT_EQ(mapper.GetBaseMaterialByID(99999), nullptr);
  ASSERT_NE(mapper.GetMoertelfamilieByID(1), nullptr);
  EXPECT_EQ(mapper.GetMoertelfamilieByID(1)->Name(), "FIA 500");
  ASSERT_NE(mapper.GetBaseMaterials(), nullptr);
  EXPECT_EQ(mapper.GetBaseMaterials()->Count(), 2u);
  ASSERT_NE(mapper.GetBaseMaterialByID(1), nullptr);
  // Compares pointers: the look-up by identity hands out the same object as the list, not an equal
  // copy.
  EXPECT_EQ(mapper.GetBaseMaterialByID(1), mapper.GetBaseMaterials()->GetByID(1));
}

TEST(TDBMapper, AFailedLoadLeavesEveryListEmptyInsteadOfHalfALoad) {
  // A damaged drilling combination: one of the last steps fails, after almost everything was read.
  TLoadedBase base("UPDATE Duebel_Bohrverfahren_Reinigung SET Gamma_Mc = 'high' WHERE ID = 1;");
  try {
    base.Load();
    FAIL() << "the load succeeded";
  } catch (const ECatalogueError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Gamma_Mc"));
  }
  // The lists themselves still exist and can be asked; they are just empty. The look-ups by
  // identity must agree with them and answer null, or a caller could reach objects of the broken
  // load.
  EXPECT_TRUE(base.mapper->Laender()->IsEmpty());
  EXPECT_TRUE(base.mapper->Gruppen()->IsEmpty());
  EXPECT_TRUE(base.mapper->Artikel()->IsEmpty());
  EXPECT_EQ(base.mapper->GetGruppeByID(1), nullptr);
  EXPECT_EQ(base.mapper->GetProgrammeByDuebelID(1), nullptr);
}

TEST(TDBMapper, AReloadReplacesEveryObjectAndFreesThePreviousLoad) {
  TLoadedBase base;
  base.Load();
  const auto laender = base.mapper->Laender();
  // A weak pointer, because a shared one would keep the first load alive and the check for its
  // release below could not succeed.
  const std::weak_ptr<TLoadGeneration> first = base.db->Generation();
  // After the second load this pointer may be compared but not followed, since the object went
  // with its generation.
  const TLand* firstUsa = laender->GetByISONumber(840);
  base.Load();
  EXPECT_TRUE(first.expired());
  // The list object stays the same and is refilled, so a caller who holds it sees the new
  // countries. Pointers to single countries, however, do not outlast the reload.
  EXPECT_EQ(base.mapper->Laender(), laender);
  ASSERT_EQ(laender->Count(), 4u);
  EXPECT_NE(laender->GetByISONumber(840), firstUsa);
  EXPECT_EQ(laender->GetByISONumber(840)->Name(), "United States");
}

}  // namespace
