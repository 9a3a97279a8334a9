/*
 * Checks how anchors travel from a small SQLite database through the mapper classes into the
 * loader's list and into the groups of a fake lookup. A test composes SQL rows, hands them to
 * TLoad and loads; the expected identities, record numbers and messages follow from those rows.
 * The mapper subclasses override hooks of the load: some rewrite the anchor's identity, others
 * count or log the calls. The lookup owns the groups and outlives the loader, so several tests
 * look at what a failed load, a second load or the loader's end leaves in them.
 */
#include "catalogue_db/duebel_mapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/produktpalette.h"
#include "catalogue_db/duebel_aci318_mapper.h"
#include "catalogue_db/tests/duebel_mapper_test_db.h"

using namespace catalogue;
using namespace duebel_mapper_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The application core's mappers: the identity of an anchor becomes -(group × 100000 + anchor).
class TCoreAdhesiveMapper : public TDuebelACI318AdhesiveMapper {
 protected:
  // The inherited hook runs first. The identity is then computed from the plain database ID and
  // the group, so the group must already be set and the hook may run only once per object: anchor
  // 7 in group 12 becomes -1200007.
  void AfterLoadDuebel(TCustomDuebel& aDuebel) override {
    TDuebelACI318AdhesiveMapper::AfterLoadDuebel(aDuebel);
    aDuebel.SetID(GenerateUniqueAnchorId(aDuebel));
  }
};

class TCoreMechanicalMapper : public TDuebelACI318MechanicalMapper {
 protected:
  // Same rule for the mechanical kind: anchor 30 in group 20 becomes -2000030, the form in which
  // the tests below look anchors up.
  void AfterLoadDuebel(TCustomDuebel& aDuebel) override {
    TDuebelACI318MechanicalMapper::AfterLoadDuebel(aDuebel);
    aDuebel.SetID(GenerateUniqueAnchorId(aDuebel));
  }
};

// Counts the calls of FinishLoadDuebel.
class TCountingMechanicalMapper : public TDuebelACI318MechanicalMapper {
 public:
  // Static because the loader creates the mapper from its class and the tests hold no instance.
  // The value survives from test to test, so a test sets it to 0 before loading.
  static inline int finished = 0;
  bool FinishLoadDuebel() override {
    ++finished;
    return TDuebelACI318MechanicalMapper::FinishLoadDuebel();
  }
};

// One database with its loader. The loader works on *data.db and is declared last, so it is
// destroyed before the database and before this reference to the lookup.
struct TLoad {
  std::shared_ptr<TFakeBaseLookup> lookup = std::make_shared<TFakeBaseLookup>();
  TAnchorDatabase data;
  std::unique_ptr<TAllDuebelDBMapper> loader;

  explicit TLoad(
      const std::string& rows,
      std::vector<TDuebelDBMapperClass> classes = {TDuebelDBMapperClass::Of<TCoreAdhesiveMapper>(),
                                                   TDuebelDBMapperClass::Of<TCoreMechanicalMapper>()})
      : data(rows) {
    // These are the groups that FrameSql inserts, with the flag choosing the bonded family. A test
    // that uses a further group has to add it both to the database and here.
    lookup->AddGruppe(12, true);
    lookup->AddGruppe(20, false);
    lookup->AddGruppe(21, false);
    loader = std::make_unique<TAllDuebelDBMapper>(*data.db, nullptr, lookup, classes);
  }
  // Turns the outcome of a load into text, so that a load that unexpectedly succeeds shows up as
  // "no failure" in the comparison. The loaded list is dropped; only the loader and the groups
  // keep the result.
  std::string Failure() {
    try {
      loader->LoadAllFromDB();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no failure";
  }
};

std::vector<std::string> Names(const IDuebelList<TCustomDuebel>& list) {
  std::vector<std::string> names;
  for (const TCustomDuebel* duebel : list) names.push_back(duebel->Bezeichnung());
  return names;
}

}  // namespace

// The expected text runs from the programme filter straight into the join condition, so a range
// condition between the two would break the match.
TEST(TCustomDuebelMapper, LeavesTheProductRangeOutOfTheStatementWithoutOne) {
  TLoad load("");
  TDuebelACI318AdhesiveMapper mapper;
  TDuebelOptionMappers options;
  mapper.Attach(*load.data.db, load.lookup.get(), options, nullptr);
  EXPECT_THAT(
      mapper.SelectStatement(),
      HasSubstr(
          "WHERE Name in (\"Fenwa Dovetta\"))  ))) AND Duebel.\"ID\"=Duebel_Gruppe.\"Duebel_ID\" AND "));
  // Without programme names the programme filter matches nothing.
  load.lookup->Names.clear();
  // The mapper stays attached while the lookup changes, which shows that the statement takes the
  // names afresh at each call.
  EXPECT_THAT(mapper.SelectStatement(), HasSubstr("WHERE Name in ()))"));
}

TEST(TAllDuebelDBMapper, LoadsTheAnchorKindsInTheOrderOfTheMapperClasses) {
  // The rows of the two kinds are inserted alternately and begin with a mechanical one, so neither
  // insertion order nor ID order can produce the expected sequence by chance.
  TLoad load(MechanicalSql(30, "FWA b", 20) + AdhesiveSql(7, "FIA z") + MechanicalSql(31, "FWA a", 21) +
             AdhesiveSql(8, "FIA y"));
  const auto list = load.loader->LoadAllFromDB();
  const std::vector<std::string> names = Names(*list);
  ASSERT_EQ(names.size(), 4u);
  // Inside one kind the order carries no meaning.
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 2),
              ::testing::UnorderedElementsAre("FIA y", "FIA z"));
  EXPECT_THAT(std::vector<std::string>(names.begin() + 2, names.end()),
              ::testing::UnorderedElementsAre("FWA a", "FWA b"));
  EXPECT_EQ(Names(*load.loader->AllDuebelList()), names);
}

TEST(TAllDuebelDBMapper, ReadsOnlyTheAnchorsOfTheProgrammeAndOfTheProductRange) {
  // Anchor 31 sits in group 21 of family 2, which belongs to both ranges, so only its move to
  // programme 2 can keep it out.
  TLoad load(MechanicalSql(30, "FWA", 20) + AdhesiveSql(7, "FIA") + MechanicalSql(31, "Other programme", 21) +
             "UPDATE Duebel_Programm SET Programm_ID = 2 WHERE Duebel_ID = 31;");
  EXPECT_THAT(Names(*load.loader->LoadAllFromDB()), ElementsAre("FIA", "FWA"));
  // Range 4 holds the mechanical family only.
  TProduktpalette international;
  // The ID is all the range needs here. FrameSql links range 4 to family 2 alone, so "FIA" in
  // group 12 of family 1 drops out.
  international.SetID(4);
  EXPECT_THAT(Names(*load.loader->LoadAllFromDB(&international)), ElementsAre("FWA"));
}

TEST(TAllDuebelDBMapper, GivesEveryGroupOfAnAnchorItsOwnObjectThroughTheCoreHook) {
  // The second Duebel_Gruppe row makes the join deliver anchor 7 twice, once per group. The hook
  // gives the two objects different identities, so they do not collide.
  TLoad load(AdhesiveSql(7, "FIA") + "INSERT INTO Duebel_Gruppe VALUES (7, 20);");
  const auto list = load.loader->LoadAllFromDB();
  // -(12 × 100000 + 7) and -(20 × 100000 + 7).
  ASSERT_EQ(list->Count(), 2u);
  TCustomDuebel* inRods = list->GetDuebelByID(-1200007);
  TCustomDuebel* inWedges = list->GetDuebelByID(-2000007);
  ASSERT_NE(inRods, nullptr);
  ASSERT_NE(inWedges, nullptr);
  EXPECT_EQ(inRods->Gruppe(), load.lookup->Gruppen[12]);
  EXPECT_EQ(inWedges->Gruppe(), load.lookup->Gruppen[20]);
  EXPECT_EQ(load.lookup->Gruppen[12]->DuebelList()->Count(), 1u);
  // Both read the records of anchor 7.
  EXPECT_EQ(dynamic_cast<TDuebel_ACI318_Adhesive*>(inRods)->Metric()->ID(), 72);
  // 72 is 7 × 10 + 2, the metric record of AdhesiveSql. It is found by database ID 7, because the
  // options are read before the hook changes the identity.
  EXPECT_EQ(dynamic_cast<TDuebel_ACI318_Adhesive*>(inWedges)->Metric()->ID(), 72);
}

TEST(TAllDuebelDBMapper, FailsOnAnAnchorInTwoGroupsWithoutTheHookAndKeepsNoAnchor) {
  // Without the hook both rows of anchor 30 keep the identity 30, and the second is a duplicate.
  // The adhesive class comes first, so anchor 7 has been read by then and the checks below also
  // cover a kind that had loaded without error.
  TLoad load(
      MechanicalSql(30, "FWA", 20) + AdhesiveSql(7, "FIA") + "INSERT INTO Duebel_Gruppe VALUES (30, 21);",
      {TDuebelDBMapperClass::Of<TDuebelACI318AdhesiveMapper>(),
       TDuebelDBMapperClass::Of<TDuebelACI318MechanicalMapper>()});
  EXPECT_EQ(load.Failure(), "Duplicates not allowed");
  EXPECT_TRUE(load.loader->AllDuebelList()->IsEmpty());
  for (const auto& [id, gruppe] : load.lookup->Gruppen) EXPECT_TRUE(gruppe->DuebelList()->IsEmpty()) << id;
}

TEST(TAllDuebelDBMapper, RefusesAnIdentityThatDoesNotFit32Bits) {
  // 21475 × 100000 + 7 = 2147500007 > 2147483647.
  TLoad load(MechanicalSql(30, "FWA", 20) +
             "INSERT INTO Gruppe (ID, Name, Familie_ID) VALUES (21475, 'Big', 2);"
             "UPDATE Duebel_Gruppe SET Gruppe_ID = 21475 WHERE Duebel_ID = 30;");
  // The lookup must know the group, otherwise the load would fail because the group is not loaded
  // and never show the range error.
  load.lookup->AddGruppe(21475, false);
  EXPECT_EQ(load.Failure(), "Anchor identity out of range: group 21475, anchor 30");
  EXPECT_TRUE(load.lookup->Gruppen[21475]->DuebelList()->IsEmpty());
}

TEST(GenerateUniqueAnchorId, NegatesGroupAndAnchorAndRefusesWhatWouldWrap) {
  TFakeBaseLookup lookup;
  TDuebel_ACI318_Mechanical duebel;
  duebel.SetID(7);
  // An anchor without a group has no unique identity, so the call throws instead of counting the
  // group as 0.
  EXPECT_THROW(GenerateUniqueAnchorId(duebel), ECatalogueError);
  duebel.SetGruppe(lookup.AddGruppe(12, false));
  EXPECT_EQ(GenerateUniqueAnchorId(duebel), -1200007);
  // -(21474 × 100000 + 83648) = -2147483648 is the smallest 32-bit number; one more does not fit.
  duebel.SetGruppe(lookup.AddGruppe(21474, false));
  duebel.SetID(83648);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the negated literal
  // would have a wider type.
  EXPECT_EQ(GenerateUniqueAnchorId(duebel), -2147483647 - 1);
  duebel.SetID(83649);
  EXPECT_THROW(GenerateUniqueAnchorId(duebel), ECatalogueError);
  duebel.SetGruppe(nullptr);
}

TEST(TAllDuebelDBMapper, FailsWithAClearMessageWhenTheGroupOfAnAnchorIsNotLoaded) {
  // Group 22 exists in the database with a family of the range, so the query delivers the anchor,
  // but TLoad registers only 12, 20 and 21 in the lookup.
  TLoad load(MechanicalSql(30, "FWA", 20) +
             "INSERT INTO Gruppe (ID, Name, Familie_ID) VALUES (22, 'Unloaded', 2);"
             "UPDATE Duebel_Gruppe SET Gruppe_ID = 22;");
  EXPECT_EQ(load.Failure(), "Group 22 of anchor 30 (FWA) is not loaded");
}

TEST(TAllDuebelDBMapper, KeepsTheAnchorsOfAnEarlierLoadAliveForItsListsAndOutOfTheGroups) {
  TLoad load(MechanicalSql(30, "FWA", 20));
  const auto first = load.loader->LoadAllFromDB();
  TCustomDuebel* old = first->GetItem(0);
  const auto second = load.loader->LoadAllFromDB();
  // The old list still reads its anchor (it keeps the first load's objects alive) …
  EXPECT_EQ(old->Bezeichnung(), "FWA");
  // The records attached to an anchor live as long as the anchor: 3.25 is h_ef in inches from the
  // imperial row of MechanicalSql.
  EXPECT_EQ(dynamic_cast<TDuebel_ACI318_Mechanical*>(old)->Imperial()->h_ef(), 3.25);
  // … while the group lists only the anchor of the second load.
  EXPECT_THAT(load.lookup->Gruppen[20]->DuebelList()->Items(), ElementsAre(second->GetItem(0)));
  EXPECT_NE(second->GetItem(0), old);
  // A failed reload empties the loader and the groups, and the lists of before stay readable.
  load.data.db->Connection().ExecSQL("UPDATE DuebelACI318 SET \"DuebelACI318-lambda\" = NULL;");
  // The column is mandatory: NULL makes the load throw, and the message names the column.
  EXPECT_THAT(load.Failure(), HasSubstr("DuebelACI318-lambda"));
  EXPECT_TRUE(load.lookup->Gruppen[20]->DuebelList()->IsEmpty());
  EXPECT_TRUE(load.loader->AllDuebelList()->IsEmpty());
  EXPECT_EQ(second->GetItem(0)->Bezeichnung(), "FWA");
}

TEST(TAllDuebelDBMapper, TakesItsAnchorsOutOfTheGroupsWhenItGoes) {
  TLoad load(MechanicalSql(30, "FWA", 20));
  const auto list = load.loader->LoadAllFromDB();
  // The groups belong to the lookup and stay, so the loader has to unlist its anchors as it goes;
  // otherwise the groups would point to objects that only the returned list still keeps alive.
  load.loader.reset();
  EXPECT_TRUE(load.lookup->Gruppen[20]->DuebelList()->IsEmpty());
  EXPECT_EQ(list->GetItem(0)->Bezeichnung(), "FWA");
}

TEST(TCustomDuebelMapper, ReadsVisibilityNegatedAndTheOptionalRemovableFlag) {
  // The column works as a hidden flag: 1 gives Visible() false, while 0 (anchor 31, the default of
  // DuebelSql) and NULL both give true.
  TLoad load(MechanicalSql(30, "Hidden", 20) + MechanicalSql(31, "Shown", 20) +
             MechanicalSql(32, "Null", 20) +
             "UPDATE Duebel SET Visible = 1, IsDemontierbar = 1 WHERE ID = 30;"
             "UPDATE Duebel SET Visible = NULL, IsDemontierbar = 0 WHERE ID = 32;");
  const auto list = load.loader->LoadAllFromDB();
  EXPECT_FALSE(list->GetDuebelByID(-2000030)->Visible());
  EXPECT_TRUE(list->GetDuebelByID(-2000031)->Visible());
  EXPECT_TRUE(list->GetDuebelByID(-2000032)->Visible());
  EXPECT_TRUE(list->GetDuebelByID(-2000030)->IsDemontierbar());
  EXPECT_FALSE(list->GetDuebelByID(-2000032)->IsDemontierbar());

  // Rebuilds Duebel without the IsDemontierbar column. The load must still succeed and report
  // false, although DuebelSql had written 1.
  TLoad without(
      MechanicalSql(30, "FWA", 20) +
      "CREATE TABLE D2 AS SELECT ID, Name, IsSupervisorOnly, Visible, Material_ID, Festigkeitsklasse_ID,"
      " MoerteFamilie_ID, IsWassergefuelltesBohrloch FROM Duebel;"
      "DROP TABLE Duebel; ALTER TABLE D2 RENAME TO Duebel;");
  EXPECT_FALSE(without.loader->LoadAllFromDB()->GetItem(0)->IsDemontierbar());
}

TEST(TCustomDuebelMapper, AttachesMountingTypesAccessoriesAndTheGUID) {
  TLoad load(MechanicalSql(30, "FWA", 20) + MechanicalSql(31, "Bare", 20) +
             "INSERT INTO Duebel_Montageart VALUES (30, 1), (30, 3);"
             "INSERT INTO Artikel_Duebel VALUES (500, 30), (501, 30), (502, 30);"
             "INSERT INTO DuebelGuid VALUES (30, '{21144135-3E2B-578E-8E49-8E8111805126}');");
  // Only 500 and 502 are known to the lookup. For 501 it returns null, and that article is left
  // out of the list.
  TZubehoerArtikel* brush = load.lookup->AddZubehoer(500);
  TZubehoerArtikel* pump = load.lookup->AddZubehoer(502);
  const auto list = load.loader->LoadAllFromDB();
  TCustomDuebel* duebel = list->GetDuebelByID(-2000030);
  EXPECT_EQ(duebel->Montagearten(), (TMontageArten{TMontageArt::maDurchsteck, TMontageArt::maAuto}));
  ASSERT_NE(duebel->GetCustomDuebelZubehoerArtikelList(), nullptr);
  EXPECT_THAT(duebel->GetCustomDuebelZubehoerArtikelList()->Items(), ElementsAre(brush, pump));
  EXPECT_EQ(GUIDToText(duebel->GUID()), "{21144135-3E2B-578E-8E49-8E8111805126}");
  TCustomDuebel* bare = list->GetDuebelByID(-2000031);
  EXPECT_TRUE(bare->Montagearten().IsEmpty());
  // Without accessory rows the list is null, not empty, so callers must test the pointer.
  // Programmeignungen is set even here, because it comes from the lookup.
  EXPECT_EQ(bare->GetCustomDuebelZubehoerArtikelList(), nullptr);
  EXPECT_EQ(bare->GUID(), TDuebelGUID{});
  ASSERT_NE(bare->Programmeignungen(), nullptr);
  EXPECT_TRUE(bare->Programmeignungen()->Contains("Fenwa Dovetta"));
}

TEST(TAllDuebelDBMapper, ReadsAKindOnceWhenItsClassIsGivenTwiceAndSkipsAKindWithoutRows) {
  TCountingMechanicalMapper::finished = 0;
  TLoad load(AdhesiveSql(7, "FIA"), {TDuebelDBMapperClass::Of<TCoreAdhesiveMapper>(),
                                     TDuebelDBMapperClass::Of<TCountingMechanicalMapper>(),
                                     TDuebelDBMapperClass::Of<TCoreAdhesiveMapper>()});
  // Three classes give two mappers: the repeated class is dropped, so anchor 7 is not read a
  // second time.
  EXPECT_EQ(load.loader->Mappers().size(), 2u);
  EXPECT_THAT(Names(*load.loader->LoadAllFromDB()), ElementsAre("FIA"));
  // The mechanical class was registered but found no rows, and for such a kind the finishing step
  // is not called.
  EXPECT_EQ(TCountingMechanicalMapper::finished, 0);
}

namespace {

// Records the steps of a load and what the hook sees.
class TRecordingMapper : public TDuebelACI318AdhesiveMapper {
 public:
  // Shared by all instances, since the loader creates its own; the test clears it before loading.
  static inline std::vector<std::string> log;
  void LoadOptionTables() override {
    log.push_back("LoadOptionTables");
    TDuebelACI318AdhesiveMapper::LoadOptionTables();
  }
  bool FinishLoadDuebel() override {
    // Logged before the inherited call with the size of the identity map, so "1" proves that the
    // anchor was entered before finishing began.
    log.push_back("FinishLoadDuebel " + std::to_string(IDMap().size()));
    return TDuebelACI318AdhesiveMapper::FinishLoadDuebel();
  }

 protected:
  void ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TDuebelACI318AdhesiveMapper::ReadDuebel(aDuebel, aDataSet);
    // Logged after the inherited call, when the row has been read and the ID is known.
    log.push_back("ReadDuebel " + std::to_string(aDuebel.ID()));
  }
  void ReadDuebelOptions(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) override {
    TDuebelACI318AdhesiveMapper::ReadDuebelOptions(aDuebel, aDataSet);
    // The ID is still the database's 7 here, which the option records refer to.
    log.push_back("ReadDuebelOptions " + std::to_string(aDuebel.ID()));
  }
  // Checks at hook time what later code may rely on. The two temperature ranges are A and B of
  // AdhesiveSql, and the GUID is there only because the test inserts a row for it. A different
  // anchor kind would make the reference cast throw.
  void AfterLoadDuebel(TCustomDuebel& aDuebel) override {
    auto& adhesive = dynamic_cast<TDuebel_ACI318_Adhesive&>(aDuebel);
    // Everything both readers attach is in place; the anchor is not yet in the identity map.
    const bool ready = adhesive.Gruppe() != nullptr && adhesive.Metric() != nullptr &&
                       adhesive.Imperial() != nullptr &&
                       adhesive.Metric()->Temperaturbereiche().Count() == 2 &&
                       adhesive.GUID() != TDuebelGUID{} && !IDMap().contains(aDuebel.ID());
    log.push_back(std::string("AfterLoadDuebel ") + (ready ? "ready" : "incomplete"));
    aDuebel.SetID(aDuebel.ID() + 1000);
  }
};

}  // namespace

TEST(TCustomDuebelMapper, RunsTheStepsOfALoadInOrderAndKeysTheAnchorByTheHookedIdentity) {
  TRecordingMapper::log.clear();
  TLoad load(
      AdhesiveSql(7, "FIA") + "INSERT INTO DuebelGuid VALUES (7, '{21144135-3E2B-578E-8E49-8E8111805126}');",
      {TDuebelDBMapperClass::Of<TRecordingMapper>(), TDuebelDBMapperClass::Of<TCoreMechanicalMapper>()});
  const auto list = load.loader->LoadAllFromDB();
  EXPECT_THAT(TRecordingMapper::log, ElementsAre("LoadOptionTables", "ReadDuebel 7", "ReadDuebelOptions 7",
                                                 "AfterLoadDuebel ready", "FinishLoadDuebel 1"));
  ASSERT_EQ(list->Count(), 1u);
  // 7 + 1000 from the hook: the list holds the changed identity, not the database's.
  EXPECT_EQ(list->GetItem(0)->ID(), 1007);
  // The property mappers are registered in the order of the mapper classes; the second seismic
  // category mapper replaced the first in its place.
  EXPECT_THAT(
      load.loader->DuebelOptionMappers().Names(),
      ElementsAre("TSeismicAciMapper", "TAdhesiveAnchorDataMetricMapper", "TAdhesiveAnchorDataImperialMapper",
                  "TTemperaturBereichAci318MetricMapper", "TTemperaturBereichAci318ImperialMapper",
                  "TMechanicalAnchorDataMetricMapper", "TMechanicalAnchorDataImperialMapper"));
}
