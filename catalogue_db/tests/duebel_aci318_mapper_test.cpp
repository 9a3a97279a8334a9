/*
 * Checks the mappers that turn ACI 318 rows into adhesive and mechanical anchors, from the SQL
 * they build to the finished objects. TLoad makes a small database from SQL rows, supplies groups
 * through a fake lookup and runs the loader, so one test can change a single row and watch the
 * result or the error text. The last two tests use the sample catalogue with the real base mapper
 * instead. There the base tables have to be loaded before the anchors, which are linked to its
 * groups and families.
 */
#include "catalogue_db/duebel_aci318_mapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/produktpalette.h"
#include "catalogue_db/catalogue_key.h"
#include "catalogue_db/db_mapper.h"
#include "catalogue_db/tests/duebel_mapper_test_db.h"

using namespace catalogue;
using namespace duebel_mapper_test;
using ::testing::HasSubstr;

namespace {

// These mappers leave the identity as it stands in the database, so tests using TLoad look anchors
// up under plain numbers such as 7 or 30.
std::vector<TDuebelDBMapperClass> AciClasses() {
  return {TDuebelDBMapperClass::Of<TDuebelACI318AdhesiveMapper>(),
          TDuebelDBMapperClass::Of<TDuebelACI318MechanicalMapper>()};
}

struct TLoad {
  // Declared first and therefore destroyed last, after the loader and the database, so the groups
  // outlive the loader that enrols anchors in them.
  std::shared_ptr<TFakeBaseLookup> lookup = std::make_shared<TFakeBaseLookup>();
  TAnchorDatabase data;
  std::unique_ptr<TAllDuebelDBMapper> loader;

  explicit TLoad(const std::string& rows) : data(rows) {
    // An anchor's group must be known to the lookup before the load. The adhesive rows belong to
    // group 12 and the mechanical rows to group 20.
    lookup->AddGruppe(12, true);
    lookup->AddGruppe(20, false);
    lookup->AddGruppe(21, false);
    loader = std::make_unique<TAllDuebelDBMapper>(*data.db, nullptr, lookup, AciClasses());
  }
  std::shared_ptr<IDuebelList<TCustomDuebel>> Load() { return loader->LoadAllFromDB(); }
  std::string Failure() {
    try {
      Load();
    } catch (const std::exception& e) {
      return e.what();
    }
    // Returned as text so that an unexpected success fails the comparison with a readable message.
    return "no failure";
  }
};

// The application core's mappers, which give every anchor the identity -(group × 100000 + anchor).
class TCoreAdhesive : public TDuebelACI318AdhesiveMapper {
 protected:
  // Worked through: anchor 4 of group 1 becomes -(1 × 100000 + 4) = -100004, and anchor 121 of
  // group 17 becomes -1700121. The sample tests look anchors up under these numbers, so the list
  // has to answer to the identity set here and not to the one from the database.
  void AfterLoadDuebel(TCustomDuebel& aDuebel) override { aDuebel.SetID(GenerateUniqueAnchorId(aDuebel)); }
};
class TCoreMechanical : public TDuebelACI318MechanicalMapper {
 protected:
  void AfterLoadDuebel(TCustomDuebel& aDuebel) override { aDuebel.SetID(GenerateUniqueAnchorId(aDuebel)); }
};

template <class Duebel>
Duebel* Find(const IDuebelList<TCustomDuebel>& list, std::int32_t id) {
  // Null means either that no anchor has this identity or that it is of another kind, so one check
  // for null covers both.
  return dynamic_cast<Duebel*>(list.GetDuebelByID(id));
}

std::vector<double> Kurzzeit(const TTemperaturbereichACI318List& ranges) {
  std::vector<double> values;
  // Keeps the order of the list, so a comparison with the result also checks how the ranges are
  // sorted.
  for (const TTemperaturbereichACI318* range : ranges) values.push_back(range->KurzzeitTemperatur());
  return values;
}

}  // namespace

TEST(TDuebelACI318AdhesiveMapper, BuildsTheAnchorStatementOfOneProductRange) {
  // No rows are needed, because the test compares the text of the statement and does not run it.
  TLoad load("");
  TProduktpalette palette;
  palette.SetID(3);
  TDuebelACI318AdhesiveMapper mapper;
  TDuebelOptionMappers options;
  // The product range given here is what puts the condition on Produktpalette_ID = 3 into the
  // innermost subquery; the test of the mechanical statement passes null instead.
  mapper.Attach(*load.data.db, load.lookup.get(), options, &palette);
  // Material and Festigkeitsklasse both have a column called Value, so each gets an alias before
  // the star adds the remaining columns. The tables are joined by equalities in WHERE, which means
  // that an anchor without a partner row in any one of them drops out of the result.
  EXPECT_EQ(
      mapper.SelectStatement(),
      "SELECT Duebel.ID,  Duebel.Name,  Duebel_Gruppe.Gruppe_ID,  Material.Value AS Material_Value,  "
      "Festigkeitsklasse.Value AS Fkl_Value,   *   FROM Duebel_Gruppe, Material, Festigkeitsklasse, Duebel, "
      "ACIAnchorCategory, AnchorDiameterType, SteelDuctility, DuebelACI318, DuebelACI318Adhesive WHERE "
      "Duebel.\"ID\" "
      "in (SELECT Duebel_ID FROM Duebel_Programm WHERE Programm_ID = (SELECT ID FROM Programm WHERE Name in "
      "(\"Fenwa "
      "Dovetta\"))) AND Duebel_Gruppe.\"Gruppe_ID\" IN(SELECT \"ID\" FROM Gruppe WHERE \"Familie_ID\" IN "
      "(SELECT "
      "\"Familie_ID\" FROM Familie_Produktpalette WHERE \"Produktpalette_ID\" IN (SELECT "
      "\"Produktpalette_ID\" FROM "
      "Programm_Produktpalette WHERE \"Programm_ID\" = (SELECT \"ID\" FROM Programm WHERE Name in (\"Fenwa "
      "Dovetta\"))  "
      "AND \"Produktpalette_ID\" = 3  ))) AND Duebel.\"ID\"=Duebel_Gruppe.\"Duebel_ID\" AND "
      "Duebel.\"Material_ID\"=Material.\"ID\" AND Duebel.\"Festigkeitsklasse_ID\"=Festigkeitsklasse.\"ID\" "
      "AND "
      "DuebelACI318.\"Duebel_ID\"=Duebel.\"ID\" AND "
      "DuebelACI318.\"DuebelACI318-ACIAnchorCategory_ACIAnchorCategoryID\"=ACIAnchorCategory."
      "\"ACIAnchorCategoryID\" "
      "AND DuebelACI318.\"DuebelACI318-AnchorDiameterType_AnchorDiameterTypeID\"=AnchorDiameterType."
      "\"AnchorDiameterTypeID\" AND "
      "DuebelACI318.\"DuebelACI318-SteelDuctility_SteelDuctilityID\"=SteelDuctility."
      "\"SteelDuctilityID\" AND DuebelACI318Adhesive.\"Duebel_ID\"=DuebelACI318.\"Duebel_ID\" ORDER BY Name");
}

TEST(TDuebelACI318MechanicalMapper, JoinsItsTypeTableAndTheInstallationType) {
  TLoad load("");
  TDuebelACI318MechanicalMapper mapper;
  TDuebelOptionMappers options;
  mapper.Attach(*load.data.db, load.lookup.get(), options, nullptr);
  const std::string statement = mapper.SelectStatement();
  EXPECT_THAT(statement,
              HasSubstr(" FROM Duebel_Gruppe, Material, Festigkeitsklasse, Duebel, ACIAnchorCategory, "
                        "AnchorDiameterType, SteelDuctility, DuebelACI318, ACIInstallationType, "
                        "DuebelACI318Mechanical WHERE "));
  // The type table and then its own enumeration are joined after the conditions common to both
  // anchor kinds, and the sorting has to stay at the very end.
  EXPECT_THAT(
      statement,
      ::testing::EndsWith(
          "\"SteelDuctilityID\" AND DuebelACI318Mechanical.\"Duebel_ID\"=DuebelACI318.\"Duebel_ID\" AND "
          "DuebelACI318Mechanical.\"DuebelACI318Mechanical-InstallationType_ID\"=ACIInstallationType."
          "\"InstallationTypeID\" ORDER BY Name"));
}

TEST(TAdhesiveAnchorDataMetricMapper, ReadsTheTypeTableJoinedWithTheBaseRecordOfItsUnitSystem) {
  TLoad load("");
  // The join needs both the unit system and the anchor. An anchor has one base record per unit
  // system, so with the anchor alone its metric type record would pair with both base records and
  // give two rows instead of one. The unit system is found by its value and not by its identity,
  // as the two differ: metric has value 1 but identity 2, imperial value 0 but identity 1, as the
  // damaged-data cases below show.
  EXPECT_EQ(
      TAdhesiveAnchorDataMetricMapper(*load.data.db).SelectStatement(),
      "SELECT AdhesiveAnchorData.*, BaseAnchorData.* FROM AdhesiveAnchorData, BaseAnchorData  WHERE  "
      "AdhesiveAnchorData.\"AdhesiveAnchorData-UnitSystem_UnitSystemID\" in (SELECT UnitSystemID FROM "
      "UnitSystem "
      "WHERE UnitSystemValue = 1) AND AdhesiveAnchorData.\"AdhesiveAnchorData-UnitSystem_UnitSystemID\"="
      "BaseAnchorData.\"BaseAnchorData-UnitSystem_UnitSystemID\" AND "
      "AdhesiveAnchorData.\"Duebel_ID\"=BaseAnchorData.\"Duebel_ID\"  ;");
  EXPECT_THAT(
      TMechanicalAnchorDataImperialMapper(*load.data.db).SelectStatement(),
      HasSubstr(
          "FROM MechanicalAnchorData, BaseAnchorData  WHERE  MechanicalAnchorData.\"MechanicalAnchorData-"
          "UnitSystem_UnitSystemID\" in (SELECT UnitSystemID FROM UnitSystem WHERE UnitSystemValue = 0)"));
  // A range row carries the unit system and points to its custom row by identity, so the unit
  // condition stands on the range table alone and the join needs one key.
  EXPECT_EQ(
      TTemperaturBereichAci318MetricMapper(*load.data.db).SelectStatement(),
      "SELECT TemperaturBereichAci318.*, CustomTemperaturBereichAci318.* FROM TemperaturBereichAci318, "
      "CustomTemperaturBereichAci318  WHERE  TemperaturBereichAci318.\"TemperaturbereichACI318-UnitSystem_"
      "UnitSystemID\" in (SELECT UnitSystemID FROM UnitSystem WHERE UnitSystemValue = 1) AND "
      "TemperaturBereichAci318.\"TemperaturbereichACI318-CustomTemperaturbereichACI318_"
      "CustomTemperaturbereichACI318ID\"=CustomTemperaturBereichAci318.\"CustomTemperaturbereichACI318ID\"  "
      ";");
}

TEST(TDuebelACI318AdhesiveMapper, FillsTheAnchorItsTwoDataRecordsAndTheirRanges) {
  TLoad load(AdhesiveSql(7, "FIA 1/2"));
  const auto list = load.Load();
  auto* duebel = Find<TDuebel_ACI318_Adhesive>(*list, 7);
  ASSERT_NE(duebel, nullptr);
  EXPECT_EQ(duebel->Bezeichnung(), "FIA 1/2");
  EXPECT_EQ(duebel->Material(), TMaterialType::matCarbonSteel_ASTM_A_193);
  EXPECT_EQ(duebel->Festigkeitsklasse(), TFestigkeitsklasseType::fkt8_8);
  EXPECT_EQ(duebel->AnchorCategory(), TACI_AnchorCategory::acPostInstalled_Cat1);
  EXPECT_EQ(duebel->DiameterType(), TAnchorDiameterType::adFractional);
  EXPECT_EQ(duebel->SteelDuctility(), TSteelDuctility::sdDuctile);
  EXPECT_EQ(duebel->Hint(), "See ESR");
  EXPECT_EQ(duebel->DrillBitName(), "1/2 in bit");
  EXPECT_TRUE(duebel->AllowedInCrackedConcrete());
  EXPECT_FALSE(duebel->AllowedInSandLightweightConcrete());
  EXPECT_DOUBLE_EQ(duebel->Lambda_Concrete(), 1.0);
  EXPECT_DOUBLE_EQ(duebel->alpha_N_seis(), 0.8);
  EXPECT_DOUBLE_EQ(duebel->n_uncr(), 0.13);
  EXPECT_DOUBLE_EQ(duebel->Phi_dry_ci(), 0.65);
  EXPECT_DOUBLE_EQ(duebel->kappa_dry_pi(), 0.95);
  EXPECT_DOUBLE_EQ(duebel->kappa_sub_pi(), 0.85);
  EXPECT_TRUE(duebel->WassergefuelltesBohrloch());

  TAnchorData_ACI318_Adhesive* imperial = duebel->Imperial();
  TAnchorData_ACI318_Adhesive* metric = duebel->Metric();
  ASSERT_NE(imperial, nullptr);
  ASSERT_NE(metric, nullptr);
  // The record is found under the anchor identity but keeps its own.
  EXPECT_EQ(imperial->ID(), 71);
  EXPECT_EQ(metric->ID(), 72);
  // The figures fit together: 0.6 × 17737.5 = 10642.5 for V_sa, and 17737.5 lbf × 4.4482 N = 78.90
  // kN, the metric N_sa. Both records are nevertheless read from rows of their own, so a change to
  // one does not carry over to the other.
  EXPECT_DOUBLE_EQ(imperial->N_sa(), 17737.5);
  EXPECT_DOUBLE_EQ(imperial->V_sa(), 10642.5);
  EXPECT_DOUBLE_EQ(imperial->k_cr(), 17.0);
  EXPECT_DOUBLE_EQ(metric->k_uncr(), 10.0);
  EXPECT_DOUBLE_EQ(metric->N_sa(), 78.90);
  EXPECT_DOUBLE_EQ(imperial->Kerndurchmesser(), 0.4001);
  EXPECT_DOUBLE_EQ(imperial->fut(), 125000.0);
  EXPECT_EQ(imperial->DiameterName(), "1/2\"");
  EXPECT_DOUBLE_EQ(imperial->h_ef_min(), 2.5);
  EXPECT_DOUBLE_EQ(metric->h_ef_max(), 254.0);
  // The formulas evaluate: h_min = hef + 1.25 in at hef 4 in; c_min = 6·d = 3 in.
  EXPECT_DOUBLE_EQ(imperial->Get_h_min(4.0), 5.25);
  EXPECT_DOUBLE_EQ(imperial->Get_c_min(4.0), 3.0);
  // 76.2 mm is 3 in × 25.4, the same length as the imperial c_min above.
  EXPECT_DOUBLE_EQ(metric->Get_s_min(100.0), 76.2);

  // The limits are stored for each unit system and not converted: 80 °C is 80 × 1.8 + 32 = 176 °F,
  // but 54 °C would be 129.2 °F where the imperial record has 130.
  EXPECT_EQ(Kurzzeit(metric->Temperaturbereiche()), (std::vector<double>{54, 80}));
  EXPECT_EQ(Kurzzeit(imperial->Temperaturbereiche()), (std::vector<double>{130, 176}));
  const TTemperaturbereichACI318* rangeA = imperial->Temperaturbereiche().GetItem(0);
  EXPECT_EQ(rangeA->ID(), 73);
  EXPECT_DOUBLE_EQ(rangeA->LangzeitTemperatur(), 110);
  // The paired strengths differ by one, 1050 and 1051, then 1800 and 1801, so that two columns
  // read in the wrong places would show.
  EXPECT_DOUBLE_EQ(rangeA->Tau_Rk_cr_dry_pi(), 1050);
  EXPECT_DOUBLE_EQ(rangeA->Tau_Rk_cr_dry_ci(), 1051);
  EXPECT_DOUBLE_EQ(rangeA->Tau_Rk_ucr_dry_pi(), 1800);
  EXPECT_DOUBLE_EQ(rangeA->Tau_Rk_ucr_dry_ci(), 1801);
  EXPECT_DOUBLE_EQ(rangeA->Tau_Rk_ucr_wf_pi(), 1530);
  EXPECT_DOUBLE_EQ(rangeA->Ksust(), 0.55);
  EXPECT_TRUE(rangeA->AllowedOverhead());
  EXPECT_FALSE(rangeA->ContinousInspectionRequiredForInWallInstallation());

  // The core chooses the unit system later; then Current follows it.
  duebel->SetUnitSystem(TUnitSystem::usMetric);
  EXPECT_EQ(duebel->Current(), metric);
  // The call names no unit, so it has to come after the switch to metric. 60 lies between the
  // metric limits 54 and 80 but below both imperial ones, 130 and 176.
  EXPECT_EQ(duebel->GetTemperaturbereich(60)->ID(), 75);
}

TEST(TDuebelACI318MechanicalMapper, FillsTheAnchorAndLeavesAMissingRecordEmpty) {
  // The last argument decides whether the rows include a metric record. A mechanical anchor may
  // lack one and then answers null, whereas an adhesive anchor without it fails the whole load.
  TLoad load(MechanicalSql(30, "FWA 1/2 x 3-1/4", 20, false) + MechanicalSql(31, "FWA 1/2 metric", 20, true));
  const auto list = load.Load();
  auto* duebel = Find<TDuebel_ACI318_Mechanical>(*list, 30);
  ASSERT_NE(duebel, nullptr);
  EXPECT_EQ(duebel->InstallationType(), TInstallationType::itExpansion);
  EXPECT_TRUE(duebel->PullOutUsesConcreteFactor());
  EXPECT_TRUE(duebel->AllowedOverhead());
  EXPECT_FALSE(duebel->AllowedInWall());
  EXPECT_DOUBLE_EQ(duebel->n_cr(), 0.5);
  EXPECT_EQ(duebel->Metric(), nullptr);
  const TAnchorData_ACI318_Mechanical* imperial = duebel->Imperial();
  ASSERT_NE(imperial, nullptr);
  EXPECT_DOUBLE_EQ(imperial->N_sa(), 16318.5);
  EXPECT_DOUBLE_EQ(imperial->h_ef(), 3.25);
  EXPECT_DOUBLE_EQ(imperial->h_0(), 3.75);
  EXPECT_DOUBLE_EQ(imperial->N_p_cr(), 4233.1);
  EXPECT_DOUBLE_EQ(imperial->N_p_uncr(), 5976.2);
  EXPECT_DOUBLE_EQ(imperial->V_eq(), 6119.4);
  // The factors stay text with a decimal comma. They follow the square root of the strength over
  // 2500: √(3000/2500) = √1.2 = 1.0954 and √(8500/2500) = √3.4 = 1.8439.
  EXPECT_EQ(imperial->ConcreteFactor_2500(), "1");
  EXPECT_EQ(imperial->ConcreteFactor_3000(), "1,0954");
  EXPECT_EQ(imperial->ConcreteFactor_8500(), "1,8439");
  // h_min = max(1.5·hef; 4) = max(4.875; 4).
  EXPECT_DOUBLE_EQ(imperial->Get_h_min(imperial->h_ef()), 4.875);
  auto* metric = Find<TDuebel_ACI318_Mechanical>(*list, 31)->Metric();
  ASSERT_NE(metric, nullptr);
  // 4233.1 lbf, the imperial value of the other anchor, × 4.4482 N = 18.830 kN.
  EXPECT_DOUBLE_EQ(metric->N_p_cr(), 18.830);
}

TEST(TCustomDuebelACI318Mapper, ReadsDrillingMethodsAndSeismicCategoriesPerAnchor) {
  // Anchor 8 gets no option rows. Its empty sets show that options are assigned by anchor and that
  // having none is no error. The identities given to anchor 7 leave gaps, 1 and 3 then 1 and 4, so
  // a set filled as a run from the first value would not match.
  TLoad load(
      AdhesiveSql(7, "A") + AdhesiveSql(8, "B") +
      "INSERT INTO Duebel_Bohrverfahren (Duebel_ID, Bohrverfahren_ID) VALUES (7, 1), (7, 3);"
      "INSERT INTO DuebelACI318_ACISeismicCategory (Duebel_ID,"
      " \"DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID\") VALUES (7, 1), (7, 4);");
  const auto list = load.Load();
  auto* a = Find<TDuebel_ACI318_Adhesive>(*list, 7);
  auto* b = Find<TDuebel_ACI318_Adhesive>(*list, 8);
  EXPECT_EQ(a->BohrverfahrenTypeSet(),
            (TBohrverfahrenTypeSet{TBohrverfahrenType::bvtHammerbohren, TBohrverfahrenType::bvtDrehbohren}));
  EXPECT_TRUE(b->BohrverfahrenTypeSet().IsEmpty());
  EXPECT_EQ(a->AllowedSeismicCategories(),
            (TACI_SeismicCategories{TACI_SeismicCategory::scA, TACI_SeismicCategory::scD}));
  EXPECT_TRUE(b->AllowedSeismicCategories().IsEmpty());
}

TEST(TCustomDuebelACI318Mapper, TakesTheOptionalColumnsAsAbsentWhenTheDatabaseLacksThem) {
  // The engine of the catalogue has no DROP COLUMN: copy the tables without the optional columns.
  TLoad load(
      AdhesiveSql(7, "A") +
      "CREATE TABLE C2 AS SELECT CustomTemperaturbereichACI318ID, Duebel_ID,"
      " \"CustomTemperaturbereichACI318-AllowedOverhead\", \"CustomTemperaturbereichACI318-AllowedInWall\","
      " \"CustomTemperaturbereichACI318-ContInspReqForOverheadInstall\","
      " \"CustomTemperaturbereichACI318-ContInspReqForInWallInstall\" FROM CustomTemperaturBereichAci318;"
      "DROP TABLE CustomTemperaturBereichAci318; ALTER TABLE C2 RENAME TO CustomTemperaturBereichAci318;"
      "CREATE TABLE B2 AS SELECT BaseAnchorDataID, Duebel_ID, \"BaseAnchorData-UnitSystem_UnitSystemID\","
      " \"BaseAnchorData-d\", \"BaseAnchorData-d_bit\", \"BaseAnchorData-N_sa\", \"BaseAnchorData-k_uncr\","
      " \"BaseAnchorData-k_cr\", \"BaseAnchorData-V_sa\", \"BaseAnchorData-f_c_min\", "
      "\"BaseAnchorData-f_c_max\","
      " \"BaseAnchorData-Kerndurchmesser\", \"BaseAnchorData-dfVorsteck\", \"BaseAnchorData-dfDurchsteck\","
      " \"BaseAnchorData-c_min_text\", \"BaseAnchorData-s_min_text\", \"BaseAnchorData-h_min\","
      " \"BaseAnchorData-k_cp\", \"BaseAnchorData-f_y\", \"BaseAnchorData-s_min2_text\","
      " \"BaseAnchorData-DiameterName\" FROM BaseAnchorData;"
      "DROP TABLE BaseAnchorData; ALTER TABLE B2 RENAME TO BaseAnchorData;");
  const auto list = load.Load();
  auto* duebel = Find<TDuebel_ACI318_Adhesive>(*list, 7);
  ASSERT_NE(duebel, nullptr);
  // Three optional columns are gone: an absent number reads as 0 and an absent text as empty. This
  // holds for a missing column only; a NULL in a required column that exists fails the load. The
  // fy check shows that the columns still present are read as before.
  EXPECT_DOUBLE_EQ(duebel->Imperial()->Temperaturbereiche().GetItem(0)->Ksust(), 0.0);
  EXPECT_EQ(duebel->Imperial()->c_min2(), "");
  EXPECT_DOUBLE_EQ(duebel->Imperial()->fut(), 0.0);
  EXPECT_DOUBLE_EQ(duebel->Imperial()->fy(), 105000.0);
}

TEST(TCustomDuebelACI318Mapper, LeavesOutAnAnchorWithoutItsJoinedRows) {
  TLoad load(AdhesiveSql(7, "A") + AdhesiveSql(8, "B") +
             "UPDATE DuebelACI318 SET \"DuebelACI318-ACIAnchorCategory_ACIAnchorCategoryID\" = 99 WHERE "
             "Duebel_ID = 8;");
  // Category 99 has no row, so the join yields nothing for anchor 8. It is left out without an
  // error and anchor 7 loads as usual.
  const auto list = load.Load();
  EXPECT_NE(list->GetDuebelByID(7), nullptr);
  EXPECT_EQ(list->GetDuebelByID(8), nullptr);
}

TEST(TCustomDuebelACI318Mapper, FailsTheLoadWithAClearMessageOnDamagedData) {
  // change is SQL that runs after the rows of a sound anchor 7, and message is a part of the error
  // text the load must give.
  struct Case {
    std::string change;
    std::string message;
  };
  // The cases cover a missing record of either unit system, NULL in required columns, a second
  // metric record for one anchor, text in a numeric column, an identity beyond 32 bits and an
  // enumeration table that disagrees with the program. That last one has to stop the load, because
  // otherwise anchors would silently take on another meaning.
  const std::vector<Case> cases = {
      {"DELETE FROM AdhesiveAnchorData WHERE \"AdhesiveAnchorData-UnitSystem_UnitSystemID\" = 2;",
       "ACI 318 adhesive anchor 7 (A) has no metric data record"},
      {"DELETE FROM BaseAnchorData WHERE \"BaseAnchorData-UnitSystem_UnitSystemID\" = 1;",
       "ACI 318 adhesive anchor 7 (A) has no imperial data record"},
      {"UPDATE DuebelACI318 SET \"DuebelACI318-lambda\" = NULL;",
       "Column DuebelACI318-lambda of anchor 7 is NULL"},
      {"UPDATE BaseAnchorData SET \"BaseAnchorData-N_sa\" = NULL WHERE BaseAnchorDataID = 72;",
       "Column BaseAnchorData-N_sa of BaseAnchorData of anchor 7 is NULL"},
      {"UPDATE TemperaturBereichAci318 SET \"TemperaturbereichACI318-MaxShortTermTemp\" = NULL WHERE "
       "TemperaturbereichACI318ID = 73;",
       "Column TemperaturbereichACI318-MaxShortTermTemp of temperature range 73 is NULL"},
      {"INSERT INTO AdhesiveAnchorData VALUES (99, 7, 2, 60, 200);", "Duplicates not allowed"},
      {"UPDATE BaseAnchorData SET \"BaseAnchorData-d\" = 'half an inch';", "BaseAnchorData-d"},
      // 4294967308 = 2^32 + 12 must not be taken for group 12.
      {"INSERT INTO Gruppe (ID, Name, Familie_ID) VALUES (4294967308, 'Wrap', 1);"
       "UPDATE Duebel_Gruppe SET Gruppe_ID = 4294967308;",
       "Gruppe_ID"},
      {"UPDATE SteelDuctility SET SteelDuctilityName = 'sdBrittle' WHERE SteelDuctilityValue = 0;",
       "Enumeration comparison Error"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new database, so one damage cannot hide another.
    TLoad load(AdhesiveSql(7, "A") + c.change);
    EXPECT_THAT(load.Failure(), HasSubstr(c.message)) << c.change;
    EXPECT_TRUE(load.loader->AllDuebelList()->IsEmpty()) << c.change;
    // Anchors are also entered in the list of their group. A failed load has to take them out
    // there as well, or the group would point to anchors that the main list no longer has.
    EXPECT_TRUE(load.lookup->Gruppen[12]->DuebelList()->IsEmpty()) << c.change;
  }
}

TEST(TDuebelACI318Mappers, LoadEveryAnchorOfTheSampleCatalogue) {
  TDuebelDB db(catalogue_test::SampleCatalogue(),
               ReadCatalogueKeyFile(catalogue_test::SampleCatalogueKeyFile()));
  // One transaction spans the base load and the anchor load, so both read the same state of the
  // catalogue.
  db.StartTransaction();
  TDBMapper base(db, "Fenwa Dovetta", false);
  base.LoadFromDB();
  TAllDuebelDBMapper loader(
      db, nullptr, &base,
      {TDuebelDBMapperClass::Of<TCoreAdhesive>(), TDuebelDBMapperClass::Of<TCoreMechanical>()});
  // Loads for one product range only. As both ranges carry every family, the counts below are
  // still those of the whole sample.
  const auto list = loader.LoadAllFromDB(base.Produktpaletten()->GetItem(0));
  db.Rollback();
  // A failed statement does not have to raise an exception, so the log is checked as well as the
  // result.
  EXPECT_TRUE(db.ErrorLog().empty());

  // The sample holds 34 adhesive and 94 mechanical anchors (40 wedge + 32 undercut + 14 carbon and
  // 8 stainless screws), each in one group of a family that both product ranges carry.
  std::size_t adhesive = 0;
  std::size_t mechanical = 0;
  for (TCustomDuebel* duebel : *list) {
    if (auto* a = dynamic_cast<TDuebel_ACI318_Adhesive*>(duebel)) {
      ++adhesive;
      // Names the anchor on failure and ends the test there, since the next lines follow the
      // pointer.
      ASSERT_NE(a->Metric(), nullptr) << a->Bezeichnung();
      ASSERT_NE(a->Imperial(), nullptr) << a->Bezeichnung();
      EXPECT_EQ(a->Metric()->Temperaturbereiche().Count(), 2u) << a->Bezeichnung();
      EXPECT_EQ(a->Imperial()->Temperaturbereiche().Count(), 2u) << a->Bezeichnung();
    } else if (dynamic_cast<TDuebel_ACI318_Mechanical*>(duebel) != nullptr) {
      ++mechanical;
    }
    // Identities in the database are positive, so a negative one shows that the hook of the core
    // mappers ran for this anchor.
    EXPECT_LT(duebel->ID(), 0) << duebel->Bezeichnung();
    EXPECT_NE(duebel->GUID(), TDuebelGUID{}) << duebel->Bezeichnung();
  }
  EXPECT_EQ(adhesive, 34u);
  EXPECT_EQ(mechanical, 94u);

  // FWA 1/2" x 3-1/4" carbon steel (anchor 4 of group 1), A449 (futa 120 ksi), failing at the neck
  // under the cone: N_sa = Ase,N·futa = π/4 × 0.355² in² × 120000 psi = 0.098980 × 120000 =
  // 11877.6 lbf, written in whole lbf; k_cr 17 imperial and 7 metric.
  auto* wedge = dynamic_cast<TDuebel_ACI318_Mechanical*>(list->GetDuebelByID(-100004));
  ASSERT_NE(wedge, nullptr);
  EXPECT_EQ(wedge->Bezeichnung(), "FWA 1/2\" x 3-1/4\" carbon steel");
  ASSERT_NE(wedge->Imperial(), nullptr);
  ASSERT_NE(wedge->Metric(), nullptr);
  // The tolerance covers the rounding to whole pounds: 11878 differs from 11877.6 by 0.4.
  EXPECT_NEAR(wedge->Imperial()->N_sa(), 11877.6, 0.5);
  EXPECT_DOUBLE_EQ(wedge->Imperial()->h_ef(), 3.25);
  EXPECT_DOUBLE_EQ(wedge->Imperial()->k_cr(), 17.0);
  EXPECT_DOUBLE_EQ(wedge->Metric()->k_cr(), 7.0);
  // The link has to work both ways: the anchor points to the very group object the base mapper
  // hands out, and that group lists the anchor.
  EXPECT_EQ(wedge->Gruppe(), base.GetGruppeByID(1));
  EXPECT_TRUE(wedge->Gruppe()->DuebelList()->Contains(wedge));

  // FSA 3/8" x 1-5/8" stainless steel (anchor 121 of group 17), a screw like the carbon ones but of
  // stainless steel: N_sa = π/4 × 0.295² in² × 100000 psi = 6834.9 lbf, written 6835 lbf; metric
  // 6834.9 × 4.4482 N = 30.403 kN.
  auto* screw = dynamic_cast<TDuebel_ACI318_Mechanical*>(list->GetDuebelByID(-1700121));
  ASSERT_NE(screw, nullptr);
  EXPECT_EQ(screw->Bezeichnung(), "FSA 3/8\" x 1-5/8\" stainless steel");
  EXPECT_TRUE(screw->IsEdelstahl());
  EXPECT_EQ(screw->SteelDuctility(), TSteelDuctility::sdBrittle);
  ASSERT_NE(screw->Familie(), nullptr);
  EXPECT_EQ(screw->Familie()->Name(), "FSA Screw Anchor");
  ASSERT_NE(screw->Imperial(), nullptr);
  ASSERT_NE(screw->Metric(), nullptr);
  EXPECT_NEAR(screw->Imperial()->N_sa(), 6834.9, 0.5);
  // The metric value is held to 0.001 kN, finer than the imperial one, because it is written with
  // three decimals and not in whole units.
  EXPECT_NEAR(screw->Metric()->N_sa(), 30.403, 0.001);
}

TEST(TDuebelACI318Mappers, KeepTheMasterDataOfTheirAnchorsAliveAcrossAReloadOfTheBaseTables) {
  TDuebelDB db(catalogue_test::SampleCatalogue(),
               ReadCatalogueKeyFile(catalogue_test::SampleCatalogueKeyFile()));
  db.StartTransaction();
  TDBMapper base(db, "Fenwa Dovetta", false);
  base.LoadFromDB();
  TAllDuebelDBMapper loader(
      db, nullptr, &base,
      {TDuebelDBMapperClass::Of<TCoreAdhesive>(), TDuebelDBMapperClass::Of<TCoreMechanical>()});
  // Kept to the end of the test on purpose: wedge and oldGruppe are plain pointers that are still
  // followed after the second load, and this list is what holds their objects here.
  const auto first = loader.LoadAllFromDB();
  TCustomDuebel* wedge = first->GetDuebelByID(-100004);
  ASSERT_NE(wedge, nullptr);
  const TGruppe* oldGruppe = wedge->Gruppe();
  // The base tables load again into a new generation; the anchors of the first load still reach
  // their group, family and articles.
  base.LoadFromDB();
  // The old group is still alive at this point, so different addresses prove that there are two
  // separate objects.
  EXPECT_NE(base.GetGruppeByID(1), oldGruppe);
  EXPECT_EQ(wedge->Gruppe()->Name(), "FWA wedge, carbon steel (inch)");
  EXPECT_FALSE(wedge->Familie()->IsVerbund());
  // The next anchor load enrols its anchors in the new groups and takes the old ones out of theirs.
  const auto second = loader.LoadAllFromDB();
  db.Rollback();
  TCustomDuebel* again = second->GetDuebelByID(-100004);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Gruppe(), base.GetGruppeByID(1));
  // Entries in the old group are removed although the old anchor itself lives on, so wedge still
  // knows its group while the group no longer lists it.
  EXPECT_FALSE(oldGruppe->DuebelList()->Contains(wedge));
  EXPECT_TRUE(base.GetGruppeByID(1)->DuebelList()->Contains(again));
  EXPECT_EQ(wedge->Bezeichnung(), again->Bezeichnung());
}
