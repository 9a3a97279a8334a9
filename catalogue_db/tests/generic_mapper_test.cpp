#include "catalogue_db/generic_mapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ranges>

#include "catalogue/duebel_types.h"
#include "catalogue/einheit.h"
#include "catalogue_db/tests/catalogue_test_db.h"
#include "test_support/temp_dir.h"

using namespace catalogue;
using catalogue_test::CreateDatabase;
using catalogue_test::TestKey;
using ::testing::ElementsAre;

namespace {

// A mapper of a small table of unit-system rows that publishes every row, with hooks for the tests:
// a row whose Name is "boom" fails after it was published.
class TTestMapper : public TGenericMapper<TEinheit, IEinheitList, TEinheitList> {
 public:
  TTestMapper(TDuebelDB& db, std::string table = "Einheit", std::string order = "ID", std::string group = "",
              TForeignKeyDescriptions joins = {})
      : TGenericMapper(db, std::move(table), std::move(order), std::move(group), "ID", std::move(joins)) {}
  int zuordnungen = 0;
  std::vector<std::string> calls;

  bool enumerationsDamaged = false;

  void CheckEnumerations() override {
    calls.push_back("CheckEnumerations");
    if (enumerationsDamaged) throw EDuebelDBError("Enumeration comparison Error");
  }
  void ClearZuordnungen() override { calls.push_back("ClearZuordnungen"); }
  void LoadZuordnungen() override {
    TGenericMapper::LoadZuordnungen();
    calls.push_back("LoadZuordnungen");
    ++zuordnungen;
  }

 protected:
  std::int32_t ReadItem(TEinheit& item, TLiteQuery& query) override {
    const std::int32_t key = TGenericMapper::ReadItem(item, query);
    item.SetName(query.FieldByName("Name").AsString());
    FList->Add(&item);
    if (item.Name() == "boom") throw ECatalogueError("damaged row");
    return key;
  }
};

struct Database {
  test_support::TempDir dir;
  std::unique_ptr<TDuebelDB> db;
  explicit Database(const std::string& rows) {
    CreateDatabase(dir.File("m.db"), "CREATE TABLE Einheit (ID INTEGER, Value INTEGER, Name TEXT);" + rows);
    db = std::make_unique<TDuebelDB>(dir.File("m.db"), TestKey());
  }
};

std::vector<std::string> Names(const IEinheitList& list) {
  std::vector<std::string> names;
  for (const TEinheit* item : list) names.push_back(item->Name());
  return names;
}

}  // namespace

TEST(TCustomMapper, BuildsTheSelectStatementWithItsBlanks) {
  Database data("");
  TTestMapper plain(*data.db, "T", "ID");
  EXPECT_EQ(plain.SelectStatement(), "SELECT T.* FROM T    ORDER BY ID;");
  TTestMapper profil(*data.db, "Profil", "Name", "", {{"Profil", "Profiltyp_ID", "Profiltyp", "ID"}});
  EXPECT_EQ(
      profil.SelectStatement(),
      "SELECT Profil.*, Profiltyp.* FROM Profil, Profiltyp  WHERE Profil.\"Profiltyp_ID\"=Profiltyp.\"ID\"   "
      "ORDER BY Name;");
  TTestMapper grouped(*data.db, "T", "", "ID");
  EXPECT_EQ(grouped.SelectStatement(), "SELECT T.* FROM T   Group BY T.ID ;");
}

TEST(TCustomMapper, PrefixesAGroupColumnWithTheTableOnlyWhenItHasNone) {
  Database data("");
  struct Case {
    const char* table;
    const char* group;
    const char* expected;
  } cases[] = {
      {"Sprachfamilie", "ID", "Sprachfamilie.ID"}, {"T", "X.Y", "X.Y"}, {"", "Y", "Y"}, {"T", "", ""}};
  for (const Case& c : cases) {
    TTestMapper mapper(*data.db, c.table, "ID", c.group);
    EXPECT_EQ(mapper.GroupByFieldName(), c.expected) << c.table << " " << c.group;
  }
}

TEST(TCustomMapper, RefusesNamesThatCouldBreakTheStatement) {
  Database data("");
  TTestMapper table(*data.db, "T; DROP TABLE Einheit", "ID");
  EXPECT_THROW(table.SelectStatement(), EDuebelDBError);
  TTestMapper order(*data.db, "T", "ID DESC");
  EXPECT_THROW(order.SelectStatement(), EDuebelDBError);
  EXPECT_EQ(BuildJoinCondition("", "A", "x\"y", "B", "ID"), "A.\"x\"\"y\"=B.\"ID\"");
  EXPECT_THROW(BuildJoinCondition("", "A B", "x", "B", "ID"), EDuebelDBError);
}

TEST(MapperTexts, JoinListsAndConditionsAsTheStatementsNeedThem) {
  EXPECT_EQ(JoinFieldList("", "B.*"), "B.*");
  EXPECT_EQ(JoinFieldList("A.*", "B.*"), "A.*, B.*");
  EXPECT_EQ(QuotedNameList({"A", "B"}, true), "(\"A\", \"B\")");
  EXPECT_EQ(QuotedNameList({"Fenwa Dovetta"}, true), "(\"Fenwa Dovetta\")");
  EXPECT_EQ(QuotedNameList({"A", "B"}, false), "\"A\", \"B\"");
  EXPECT_EQ(QuotedNameList({}, false), "");
  EXPECT_EQ(QuotedNameList({}, true), "()");
  EXPECT_EQ(QuotedNameList({"a\"b"}, false), "\"a\"\"b\"");
  EXPECT_EQ(IntegerKeysToText(std::vector<std::int32_t>{}), "");
  EXPECT_EQ(IntegerKeysToText(std::map<std::int32_t, int>{{2, 0}, {1, 0}}), "1, 2");
  EXPECT_EQ(BuildJoinCondition("", "A", "B_ID", "B", "ID"), "A.\"B_ID\"=B.\"ID\"");
  EXPECT_EQ(BuildJoinCondition("x = 1", "A", "B_ID", "B", "ID"), "x = 1 AND A.\"B_ID\"=B.\"ID\"");
}

TEST(MapperTexts, TableExistsTakesTheNameAsAValue) {
  Database data("");
  EXPECT_TRUE(TableExists(*data.db, "Einheit"));
  EXPECT_FALSE(TableExists(*data.db, "Missing"));
  EXPECT_FALSE(TableExists(*data.db, "Einheit' OR '1'='1"));
}

TEST(CheckEnumTable, AcceptsMatchingRowsIgnoringLetterCaseAndRefusesOthers) {
  struct Case {
    const char* rows;
    bool ok;
  } cases[] = {
      {"", true},
      {"(1, 0, 'usImperial'), (2, 1, 'usMetric')", true},
      {"(1, 0, 'USIMPERIAL'), (2, 1, 'usmetric')", true},
      {"(1, 1, 'usImperial')", false},
      {"(1, 0, 'usImperiall')", false},
      {"(1, 2, 'usOther')", false},
      {"(1, -1, '')", false},
      {"(1, 0, NULL)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    test_support::TempDir dir;
    std::string sql =
        "CREATE TABLE UnitSystem (UnitSystemID INTEGER, UnitSystemValue INTEGER, UnitSystemName TEXT);";
    if (*c.rows != '\0') sql += std::string("INSERT INTO UnitSystem VALUES ") + c.rows + ";";
    CreateDatabase(dir.File("e.db"), sql);
    TDuebelDB db(dir.File("e.db"), TestKey());
    if (c.ok) {
      EXPECT_NO_THROW(CheckEnumTable<TUnitSystem>(db, "UnitSystemValue", "UnitSystemName", "UnitSystem"));
    } else {
      try {
        CheckEnumTable<TUnitSystem>(db, "UnitSystemValue", "UnitSystemName", "UnitSystem");
        ADD_FAILURE() << "no error";
      } catch (const ECatalogueError& error) {
        EXPECT_STREQ(error.what(), "Enumeration comparison Error");
      }
    }
  }
}

TEST(TGenericMapper, LoadsRowsInTheFixedOrderAndReleasesItsSelectQuery) {
  Database data("INSERT INTO Einheit VALUES (2, 1, 'Imperial'), (1, 0, 'Metric');");
  TTestMapper mapper(*data.db);
  mapper.LoadFromDB();
  EXPECT_THAT(mapper.calls, ElementsAre("CheckEnumerations", "ClearZuordnungen", "LoadZuordnungen"));
  EXPECT_THAT(Names(*mapper.ItemList()), ElementsAre("Metric", "Imperial"));
  ASSERT_NE(mapper.GetItem(2), nullptr);
  EXPECT_EQ(mapper.GetItem(2)->Name(), "Imperial");
  EXPECT_EQ(mapper.GetItem(3), nullptr);
  EXPECT_EQ(data.db->QueryList().Find(mapper.SelectStatement()), nullptr);
}

TEST(TGenericMapper, AnEmptyTableLeavesEmptyListsAndStillReadsRelations) {
  Database data("");
  TTestMapper mapper(*data.db);
  mapper.LoadFromDB();
  EXPECT_TRUE(mapper.ItemList()->IsEmpty());
  EXPECT_TRUE(mapper.IDMap().empty());
  EXPECT_EQ(mapper.zuordnungen, 1);
}

TEST(TGenericMapper, ADuplicateKeyStopsTheLoadAndTheItemIsNotPublished) {
  Database data("INSERT INTO Einheit VALUES (1, 0, 'first'), (1, 1, 'second'), (2, 1, 'never');");
  TTestMapper mapper(*data.db);
  try {
    mapper.LoadFromDB();
    FAIL() << "no error";
  } catch (const EDuebelDBError& error) {
    EXPECT_STREQ(error.what(), "Duplicates not allowed");
  }
  EXPECT_THAT(Names(*mapper.ItemList()), ElementsAre("first"));
  EXPECT_EQ(mapper.zuordnungen, 0);
}

TEST(TGenericMapper, ADamagedRowStopsTheLoadWithoutLeavingItsItemInTheList) {
  struct Case {
    const char* rows;
    std::vector<std::string> published;
  } cases[] = {
      {"INSERT INTO Einheit VALUES (1, 0, 'ok'), (2, 0, 'boom');", {"ok"}},
      {"INSERT INTO Einheit VALUES (1, 0, 'ok'), ('x', 0, 'text id');", {"ok"}},
      {"INSERT INTO Einheit VALUES (4294967296, 0, 'wide id');", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Database data(c.rows);
    TTestMapper mapper(*data.db);
    EXPECT_ANY_THROW(mapper.LoadFromDB());
    EXPECT_EQ(Names(*mapper.ItemList()), c.published);
  }
}

TEST(TGenericMapper, ARowThatThrowsStillReleasesTheSelectQueryAndItsTable) {
  Database data("INSERT INTO Einheit VALUES (1, 0, 'ok'), (2, 0, 'boom'), (3, 0, 'after');");
  TTestMapper mapper(*data.db);
  EXPECT_THROW(mapper.LoadFromDB(), ECatalogueError);
  EXPECT_EQ(data.db->QueryList().Find(mapper.SelectStatement()), nullptr);
  // A statement left half-walked would hold its table ("database table is locked").
  EXPECT_NO_THROW(data.db->Connection().ExecSQL("DROP TABLE Einheit;"));
  data.db->Connection().ExecSQL(
      "CREATE TABLE Einheit (ID INTEGER, Value INTEGER, Name TEXT);"
      "INSERT INTO Einheit VALUES (1, 0, 'Metric');");
  mapper.LoadFromDB();
  EXPECT_THAT(Names(*mapper.ItemList()), ElementsAre("Metric"));
}

TEST(TGenericMapper, AMissingTableFailsTheLoad) {
  Database data("");
  TTestMapper mapper(*data.db, "Missing");
  EXPECT_THROW(mapper.LoadFromDB(), EDuebelDBError);
}

TEST(TGenericMapper, ReloadingYieldsTheSameContentsAndFreesTheFirstLoadOnceNothingKeepsIt) {
  Database data("INSERT INTO Einheit VALUES (1, 0, 'Metric'), (2, 1, 'Imperial');");
  TTestMapper mapper(*data.db);
  data.db->BeginGeneration();
  mapper.LoadFromDB();
  // Holding the first load while reloading keeps its memory from being reused, so a differing address
  // really means a new object and not the allocator handing the freed block out again.
  std::shared_ptr<const TLoadGeneration> heldFirst = mapper.Generation();
  std::weak_ptr<const TLoadGeneration> first = heldFirst;
  const TEinheit* firstMetric = mapper.GetItem(1);
  data.db->BeginGeneration();
  mapper.LoadFromDB();
  EXPECT_NE(mapper.GetItem(1), firstMetric);
  EXPECT_EQ(firstMetric->Name(), "Metric");
  heldFirst.reset();
  EXPECT_TRUE(first.expired());
  EXPECT_THAT(Names(*mapper.ItemList()), ElementsAre("Metric", "Imperial"));
}

TEST(TGenericMapper, AListKeptAcrossAFailedReloadOrTheMappersEndNeverPointsAtFreedItems) {
  test_support::TempDir dir;
  CreateDatabase(dir.File("good.db"),
                 "CREATE TABLE Einheit (ID INTEGER, Value INTEGER, Name TEXT);"
                 "INSERT INTO Einheit VALUES (1, 0, 'Metric'), (2, 1, 'Imperial');");
  auto db = std::make_unique<TDuebelDB>(dir.File("good.db"), TestKey());
  auto mapper = std::make_unique<TTestMapper>(*db);
  db->BeginGeneration();
  mapper->LoadFromDB();
  const auto kept = mapper->ItemList();
  const auto snapshot = kept->Where([](const TEinheit*) { return true; });

  // The table is damaged for the second load: it fails half-way.
  db->Connection().ExecSQL("INSERT INTO Einheit VALUES (3, 0, 'boom');");
  db->BeginGeneration();
  EXPECT_ANY_THROW(mapper->LoadFromDB());
  EXPECT_THAT(Names(*kept), ElementsAre("Metric", "Imperial"));
  for (const TEinheit* item : mapper->IDMap() | std::views::values) EXPECT_FALSE(item->Name().empty());

  mapper.reset();
  db.reset();
  EXPECT_THAT(Names(*kept), ElementsAre("Metric", "Imperial"));
}

TEST(TGenericMapper, AReloadFailingItsEnumerationCheckLeavesTheListEmptyNotListingFreedItems) {
  Database data("INSERT INTO Einheit VALUES (1, 0, 'Metric'), (2, 1, 'Imperial');");
  TTestMapper mapper(*data.db);
  data.db->BeginGeneration();
  mapper.LoadFromDB();
  const auto kept = mapper.ItemList();
  std::weak_ptr<TLoadGeneration> first = mapper.Generation();

  mapper.enumerationsDamaged = true;
  data.db->BeginGeneration();
  EXPECT_THROW(mapper.LoadFromDB(), EDuebelDBError);
  // The first load's objects are gone; the published list must not name them any more.
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(kept->IsEmpty());
  EXPECT_EQ(mapper.GetItem(1), nullptr);
}

TEST(TGenericMapper, ClearForgetsEveryItem) {
  Database data("INSERT INTO Einheit VALUES (1, 0, 'Metric');");
  TTestMapper mapper(*data.db);
  mapper.LoadFromDB();
  mapper.Clear();
  EXPECT_EQ(mapper.GetItem(1), nullptr);
  EXPECT_TRUE(mapper.ItemList()->IsEmpty());
}
