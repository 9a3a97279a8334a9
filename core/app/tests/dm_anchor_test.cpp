#include "core/app/session/dm_anchor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "catalogue/duebel_aci318.h"
#include "catalogue/land.h"
#include "catalogue_db/catalogue_key.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TCustomDuebel;
using catalogue::TDuebel_ACI318_Mechanical;
using catalogue::TGruppe;

// The mapper hook as a load calls it, with the identities the load has already handed out.
class TExposedMapper : public TTovoDuebelACI318MechanicalMapper {
 public:
  void Load(TCustomDuebel& aDuebel) {
    AfterLoadDuebel(aDuebel);
    FIDMap.emplace(aDuebel.ID(), &aDuebel);
  }
};

struct TAnchorFixture {
  TGruppe Groups[4];
  TDuebel_ACI318_Mechanical Anchors[4];
  TAnchorFixture() {
    const std::int32_t ids[][2] = {{1, 100007}, {2, 7}, {21475, 30}, {12, 7}};  // group, database ID
    for (int i = 0; i < 4; ++i) {
      Groups[i].SetID(ids[i][0]);
      Anchors[i].SetID(ids[i][1]);
      Anchors[i].SetGruppe(&Groups[i]);
    }
  }
  ~TAnchorFixture() {
    for (auto& anchor : Anchors) anchor.SetGruppe(nullptr);
  }
};

// -(1 × 100000 + 100007) = -200007 = -(2 × 100000 + 7): the second anchor would take the first's
// identity; 21475 × 100000 + 30 does not fit 32 bits; -(12 × 100000 + 7) = -1200007 is fine. Both
// colliding anchors and the overflowing one are refused, each with an error entry; the load goes on.
TEST(TdmAnchorIdentities, RefusesCollidingAndOverflowingIdentitiesWithAnErrorEach) {
  TAnchorFixture fixture;
  TExposedMapper mapper;
  for (auto& anchor : fixture.Anchors) mapper.Load(anchor);
  EXPECT_EQ(fixture.Anchors[0].ID(), -200007);
  EXPECT_EQ(fixture.Anchors[1].ID(), 7);  // refused: keeps its database ID
  EXPECT_EQ(fixture.Anchors[2].ID(), 30);
  EXPECT_EQ(fixture.Anchors[3].ID(), -1200007);

  catalogue::TDuebelList<TCustomDuebel> list;
  for (auto& anchor : fixture.Anchors) list.Add(&anchor);
  TCustomPlausibilityList<TPlausibilityItem> errors;
  const auto refused = RefusedAnchors(list, errors);
  EXPECT_EQ(refused,
            (std::set<const TCustomDuebel*>{&fixture.Anchors[0], &fixture.Anchors[1], &fixture.Anchors[2]}));
  ASSERT_EQ(errors.Count(), 3u);
  EXPECT_TRUE(errors.HasError());
  EXPECT_NE(errors[0]->Text().find("group 21475"), std::string::npos);
  EXPECT_NE(errors[1]->Text().find("-200007 is not unique"), std::string::npos);
}

// Anchors of two mappers (adhesive and mechanical) are checked together after the load.
TEST(TdmAnchorIdentities, RefusesTheSameIdentityFromTwoMappers) {
  TAnchorFixture fixture;
  fixture.Anchors[0].SetID(-1200007);
  fixture.Anchors[3].SetID(-1200007);
  catalogue::TDuebelList<TCustomDuebel> list;
  list.Add(&fixture.Anchors[0]);
  list.Add(&fixture.Anchors[3]);
  TCustomPlausibilityList<TPlausibilityItem> errors;
  EXPECT_EQ(RefusedAnchors(list, errors).size(), 2u);
  EXPECT_EQ(errors.Count(), 2u);
}

// What the mappers of a set of design methods read, in their order.
std::vector<std::string> MapperKinds(const catalogue::TVerfahrenSet& aMethods) {
  std::vector<std::string> kinds;
  for (const catalogue::TDuebelDBMapperClass& mapperClass : GetMapperClasses(aMethods)) {
    const auto mapper = mapperClass.Create();
    if (dynamic_cast<TTovoDuebelTR029Mapper*>(mapper.get()))
      kinds.push_back("TR029");
    else if (dynamic_cast<TTovoDuebelACI318AdhesiveMapper*>(mapper.get()))
      kinds.push_back("ACI 318 adhesive");
    else if (dynamic_cast<TTovoDuebelACI318MechanicalMapper*>(mapper.get()))
      kinds.push_back("ACI 318 mechanical");
    else
      kinds.push_back("other");
  }
  return kinds;
}

// By the methods' enumeration order (veTR029 comes before veACI318); a method without anchors of its
// own in this program adds no mapper.
TEST(TdmAnchorMappers, GivesTheMapperClassesOfTheDesignMethods) {
  using catalogue::TVerfahrenSelect;
  using TKinds = std::vector<std::string>;
  EXPECT_EQ(MapperKinds({TVerfahrenSelect::veACI318}), (TKinds{"ACI 318 adhesive", "ACI 318 mechanical"}));
  EXPECT_EQ(MapperKinds({TVerfahrenSelect::veTR029}), (TKinds{"TR029"}));
  EXPECT_EQ(MapperKinds({TVerfahrenSelect::veACI318, TVerfahrenSelect::veTR029}),
            (TKinds{"TR029", "ACI 318 adhesive", "ACI 318 mechanical"}));
  EXPECT_TRUE(MapperKinds({TVerfahrenSelect::veETAG020, TVerfahrenSelect::veA23_3}).empty());
}

// A European anchor read by the TR029 mapper takes the program's identity as an ACI 318 one does:
// group 12, database ID 7 gives -(12 × 100000 + 7) = -1200007.
TEST(TdmAnchorIdentities, GivesEuropeanAnchorsTheProgramsIdentity) {
  class TExposedTR029Mapper : public TTovoDuebelTR029Mapper {
   public:
    void Load(TCustomDuebel& aDuebel) { AfterLoadDuebel(aDuebel); }
  };
  TGruppe group;
  group.SetID(12);
  catalogue::TDuebel_TR029 anchor;
  anchor.SetID(7);
  anchor.SetGruppe(&group);
  TExposedTR029Mapper().Load(anchor);
  EXPECT_EQ(anchor.ID(), -1200007);
  anchor.SetGruppe(nullptr);
}

class TdmAnchorTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test_support::TempDir FDir;

  static TdmAnchorOptions Options(const std::filesystem::path& aDataDirectory, std::int32_t aCountry = 840) {
    TdmAnchorOptions options;
    options.DataDirectory = aDataDirectory;
    options.CountryID = aCountry;
    return options;
  }
  // A copy of the sample catalogue with its key, changed by aSql.
  std::filesystem::path ChangedCatalogue(const std::string& aSql) {
    const std::filesystem::path sample = DOVETTA_SAMPLE_CATALOGUE_DIR;
    std::filesystem::copy_file(sample / "FenwaAnchor.db", FDir.Path() / "FenwaAnchor.db");
    std::filesystem::copy_file(sample / "FenwaAnchor.key", FDir.Path() / "FenwaAnchor.key");
    catalogue::TLiteConnection connection;
    connection.Database = FDir.Path() / "FenwaAnchor.db";
    connection.SetEncryptionKey(catalogue::ReadCatalogueKeyFile(FDir.Path() / "FenwaAnchor.key"));
    connection.Connect();
    connection.ExecSQL(aSql);
    connection.Disconnect();
    return FDir.Path();
  }
};

// The sample catalogue: anchor 1 of group 1 is -(1 × 100000 + 1) = -100001, and its old GUID is
// {21144135-3E2B-578E-8E49-8E8111805126} (the table DuebelGuid of the sample).
TEST_F(TdmAnchorTest, StartsOnTheSampleCatalogueAndConvertsOldIds) {
  TdmAnchor dm(Options(DOVETTA_SAMPLE_CATALOGUE_DIR));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  EXPECT_EQ(dm.Project()->DataModule(), &dm);
  ASSERT_NE(dm.Project(), nullptr);
  EXPECT_EQ(dm.CurrentPosition(), dm.Project()->CurrentPosition());
  EXPECT_TRUE(dm.CatalogueErrors().IsEmpty());
  ASSERT_NE(dm.Laender(), nullptr);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(1), -100001);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(0), 0);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(-5), -5);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(99999), 99999);
  EXPECT_EQ(dm.GetAnchorIdFromOldGuid(*persistence::GuidFromString("{21144135-3E2B-578E-8E49-8E8111805126}")),
            1);
  EXPECT_EQ(dm.GetAnchorIdFromOldGuid(persistence::TGUID{}), -1);
  for (const TCustomDuebel* duebel : dm.DuebelDBReader()->AllDuebelList()->Items())
    EXPECT_LT(duebel->ID(), 0);
}

TEST_F(TdmAnchorTest, StartsWithoutTheOldGuidTable) {
  TdmAnchor dm(Options(ChangedCatalogue("DROP TABLE DuebelGuid;")));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  EXPECT_TRUE(dm.CatalogueErrors().IsEmpty());
  EXPECT_EQ(dm.GetAnchorIdFromOldGuid(*persistence::GuidFromString("{21144135-3E2B-578E-8E49-8E8111805126}")),
            -1);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(1), -100001);
}

// A GUID listed for two anchor IDs (here anchor 1 and an anchor no longer in the catalogue) names neither.
TEST_F(TdmAnchorTest, DropsAnOldGuidListedTwiceWithAnErrorEntry) {
  TdmAnchor dm(
      Options(ChangedCatalogue("INSERT INTO DuebelGuid (Duebel_ID, \"DuebelGuid-GUID\") VALUES (9999, "
                               "'{21144135-3E2B-578E-8E49-8E8111805126}');")));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  EXPECT_EQ(dm.GetAnchorIdFromOldGuid(*persistence::GuidFromString("{21144135-3E2B-578E-8E49-8E8111805126}")),
            -1);
  EXPECT_EQ(dm.GetAnchorIdFromOldGuid(*persistence::GuidFromString("{D8979737-9761-53D1-A00A-18199F8EE562}")),
            2);
  ASSERT_EQ(dm.CatalogueErrors().Count(), 1u);
  EXPECT_TRUE(dm.CatalogueErrors().HasError());
}

// An anchor moved to group 21475 cannot take an identity: it is left out with an error entry and the
// rest of the catalogue loads.
TEST_F(TdmAnchorTest, LeavesOutAnAnchorWhoseIdentityOverflows) {
  TdmAnchor dm(Options(ChangedCatalogue(
      "INSERT INTO Gruppe (ID, Name, IsSupervisor, DisplayName, Familie_ID, Bild_ID) "
      "SELECT 21475, Name, IsSupervisor, DisplayName, Familie_ID, Bild_ID FROM Gruppe WHERE ID = 1;"
      "UPDATE Duebel_Gruppe SET Gruppe_ID = 21475 WHERE Duebel_ID = 1;")));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  ASSERT_EQ(dm.CatalogueErrors().Count(), 1u);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(1), 1);
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(2), -100002);
  dm.CurrentPosition()->Init();
  dm.UpdateCurrentAnchorLists();
  for (const auto* duebel : dm.CurrentAnchorList_ACI()->Items()) EXPECT_LT(duebel->ID(), 0);
}

TEST_F(TdmAnchorTest, EndsTheStartWhenTheCatalogueIsMissing) {
  TdmAnchor dm(Options(FDir.Path()));
  EXPECT_TRUE(dm.Terminated());
  EXPECT_EQ(dm.Project(), nullptr);
  EXPECT_TRUE(dm.LoadError().starts_with("Database load error"));
  EXPECT_EQ(dm.ConvertAnchorIdToUniqueAnchorId(1), 1);
  EXPECT_EQ(dm.Laender(), nullptr);
}

// A folder, a pipe or a device under the catalogue's name is said as what it is, not as a missing file.
TEST_F(TdmAnchorTest, SaysWhatStandsInThePlaceOfTheCatalogue) {
  const std::filesystem::path database = FDir.Path() / "FenwaAnchor.db";
  {
    TdmAnchor dm(Options(FDir.Path()));
    EXPECT_EQ(dm.LoadError(), "Database load error: Catalogue " + database.string() + " not found");
  }
  std::filesystem::create_directory(database);
  {
    TdmAnchor dm(Options(FDir.Path()));
    EXPECT_TRUE(dm.Terminated());
    EXPECT_EQ(dm.LoadError(),
              "Database load error: Catalogue " + database.string() + " is a folder, not a catalogue file");
  }
  std::filesystem::remove(database);
  ASSERT_EQ(::mkfifo(database.c_str(), 0600), 0);
  {
    TdmAnchor dm(Options(FDir.Path()));
    EXPECT_EQ(dm.LoadError(), "Database load error: Catalogue " + database.string() +
                                  " is a named pipe, not a catalogue file");
  }
  std::filesystem::remove(database);
  std::filesystem::create_symlink("/dev/null", database);
  {
    TdmAnchor dm(Options(FDir.Path()));
    EXPECT_EQ(dm.LoadError(),
              "Database load error: Catalogue " + database.string() + " is a device, not a catalogue file");
  }
}

// A country the catalogue does not know loads the standard product range.
TEST_F(TdmAnchorTest, LoadsTheStandardRangeForAnUnknownCountry) {
  TdmAnchor dm(Options(DOVETTA_SAMPLE_CATALOGUE_DIR, 999));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  EXPECT_FALSE(dm.DuebelDBReader()->AllDuebelList()->IsEmpty());
}

// Adhesive anchors are offered only as rebar or threaded rods; supervisor anchors only with the switch;
// each offered anchor reads the record of the position's unit system.
TEST_F(TdmAnchorTest, OffersTheAnchorsTheFilterSelects) {
  TdmAnchor dm(Options(DOVETTA_SAMPLE_CATALOGUE_DIR));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  TAnchorPosition& position = *dm.CurrentPosition();
  position.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
  position.Init();
  position.Filter().FDiameterType = catalogue::TAnchorDiameterType::adFractional;
  auto offered = [&](bool aMechanical, bool aAdhesive, bool aRebar, bool aRod) {
    TFilter& filter = position.Filter();
    filter.FIsMechanical = aMechanical;
    filter.FIsAdhesive = aAdhesive;
    filter.FIsRebar = aRebar;
    filter.FIsThreadedRod = aRod;
    dm.UpdateCurrentAnchorLists();
    return dm.CurrentAnchorList_ACI()->Items();
  };
  const auto mechanical = offered(true, false, false, false);
  EXPECT_EQ(offered(true, true, false, false), mechanical);
  const auto rods = offered(false, true, false, true);
  const auto all = offered(true, true, true, true);
  EXPECT_FALSE(mechanical.empty());
  EXPECT_FALSE(rods.empty());
  EXPECT_EQ(all.size(), mechanical.size() + rods.size() + offered(false, true, true, false).size());
  offered(true, true, true, true);
  for (const auto* duebel : dm.CurrentAnchorList_ACI()->Items()) {
    const auto* aci = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(duebel);
    ASSERT_NE(aci, nullptr);
    EXPECT_FALSE(aci->SupervisorOnly());
    EXPECT_EQ(aci->Current(), aci->Metric());
    EXPECT_TRUE(aci->IsMechanicalAnchor() || aci->IsRebar() || aci->IsThreadedRod());
  }
}

// An edition that lists one anchor family offers that family's anchors only, in both lists; one that
// lists none offers no anchor. Without a configuration (the program's case) every family is offered.
TEST_F(TdmAnchorTest, AnEditionConfigurationOffersOnlyTheFamiliesItLists) {
  TdmAnchor dm(Options(DOVETTA_SAMPLE_CATALOGUE_DIR));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  EXPECT_EQ(dm.Config(), nullptr);
  TFilter& filter = dm.CurrentPosition()->Filter();
  filter.FIsMechanical = filter.FIsAdhesive = filter.FIsRebar = filter.FIsThreadedRod = true;
  dm.UpdateCurrentAnchorLists();
  const std::vector<catalogue::TCustomDuebelAmerica*> all = dm.CurrentAnchorList_ACI()->Items();
  ASSERT_FALSE(all.empty());
  const std::int32_t family = all.back()->Familie()->ID();
  std::vector<catalogue::TCustomDuebelAmerica*> ofFamily;
  for (auto* duebel : all)
    if (duebel->Familie()->ID() == family) ofFamily.push_back(duebel);
  ASSERT_LT(ofFamily.size(), all.size()) << "the sample holds anchors of one family only";

  auto config = std::make_unique<TConfigParameters>();
  config->FDovettaProducts.Add(family);
  dm.SetConfig(std::move(config));
  dm.UpdateCurrentAnchorLists();
  EXPECT_EQ(dm.CurrentAnchorList_ACI()->Items(), ofFamily);
  if (const auto& european = dm.CurrentAnchorList_EU()) {
    for (const auto* duebel : european->Items()) EXPECT_EQ(duebel->Familie()->ID(), family);
  }

  dm.SetConfig(std::make_unique<TConfigParameters>());
  dm.UpdateCurrentAnchorLists();
  EXPECT_TRUE(dm.CurrentAnchorList_ACI()->Items().empty());
  EXPECT_TRUE(!dm.CurrentAnchorList_EU() || dm.CurrentAnchorList_EU()->Items().empty());
  dm.SetConfig(nullptr);
  dm.UpdateCurrentAnchorLists();
  EXPECT_EQ(dm.CurrentAnchorList_ACI()->Items(), all);
}

// Switching a position between imperial and metric shows the other records through the list's own
// copies: the catalogue's anchors keep the unit system and record they had, and a list taken before the
// switch (a calculation's or another position's) still reads the records it was taken with.
TEST_F(TdmAnchorTest, ShowsTheUnitSystemWithoutChangingTheCatalogueAnchors) {
  TdmAnchor dm(Options(DOVETTA_SAMPLE_CATALOGUE_DIR));
  ASSERT_FALSE(dm.Terminated()) << dm.LoadError();
  using TState = std::pair<catalogue::TUnitSystem, const catalogue::TCustomAnchorData_ACI318*>;
  const auto state = [](const catalogue::TCustomDuebelAmerica* aDuebel) {
    const auto* aci318 = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(aDuebel);
    return TState(aDuebel->UnitSystem(), aci318 ? aci318->Current() : nullptr);
  };
  const auto catalogueAnchors = dm.DuebelDBReaderACI()->GetAllDuebelAmericaList();
  std::vector<TState> before;
  for (const auto* duebel : catalogueAnchors->Items()) before.push_back(state(duebel));
  TAnchorPosition& position = *dm.CurrentPosition();
  position.Init();
  std::shared_ptr<catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>> imperial;
  for (const auto unitSystem : {catalogue::TUnitSystem::usImperial, catalogue::TUnitSystem::usMetric}) {
    position.SetUnitSystem(unitSystem, true);
    dm.UpdateCurrentAnchorLists();
    const auto& offered = dm.CurrentAnchorList_ACI();
    ASSERT_FALSE(offered->IsEmpty());
    for (const auto* duebel : offered->Items()) {
      const auto* aci318 = dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(duebel);
      ASSERT_NE(aci318, nullptr);
      EXPECT_EQ(aci318->Current(),
                unitSystem == catalogue::TUnitSystem::usMetric ? aci318->Metric() : aci318->Imperial());
    }
    if (unitSystem == catalogue::TUnitSystem::usImperial) imperial = offered;
    std::vector<TState> now;
    for (const auto* duebel : catalogueAnchors->Items()) now.push_back(state(duebel));
    EXPECT_EQ(now, before);
  }
  for (const auto* duebel : imperial->Items()) {
    const auto* aci318 = static_cast<const catalogue::TCustomDuebel_ACI318*>(duebel);
    EXPECT_EQ(aci318->Current(), aci318->Imperial());
  }
  // Back in imperial the position is offered the same anchors again, so a chosen anchor stays offered.
  position.SetUnitSystem(catalogue::TUnitSystem::usImperial, true);
  dm.UpdateCurrentAnchorLists();
  EXPECT_EQ(dm.CurrentAnchorList_ACI()->Items(), imperial->Items());
}

// The main window hands the data module a maker's variant of the display texts; every reader of the
// module gets that variant's wording, and a later assignment replaces it.
TEST_F(TdmAnchorTest, KeepsTheDisplayTextsTheMainWindowAssigns) {
  struct TMakerToStr : TToStr {
    std::string AnchorApprovalNone(const catalogue::TCustomDuebel&) const override { return "maker"; }
  };
  TdmAnchor dm(Options(FDir.Path()));
  EXPECT_EQ(dm.ToStr(), nullptr);
  const TDuebel_ACI318_Mechanical anchor;
  dm.SetToStr(std::make_unique<TMakerToStr>());
  EXPECT_EQ(dm.ToStr()->AnchorApprovalNone(anchor), "maker");
  dm.SetToStr(std::make_unique<TToStr>());
  EXPECT_NE(dm.ToStr()->AnchorApprovalNone(anchor), "maker");
}

}  // namespace
}  // namespace core
