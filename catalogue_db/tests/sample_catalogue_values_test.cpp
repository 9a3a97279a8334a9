// The engineering values of the sample catalogue (data/catalogue_sample.sql, written by
// tools/catalogue_sample_gen.py) as the program reads them from the built FenwaAnchor.db: steel
// strengths against their labels, the tension section of the wedge anchors, the inspection flags and
// condition factors of the bonded anchors and the pry-out factor over the embedment depth. Expected
// values are hand calculations (shown beside them) from the rules in data/README.md.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/duebel_aci318.h"
#include "catalogue/temperaturbereich.h"
#include "catalogue_db/catalogue_session.h"
#include "catalogue_db/duebel_reader_aci318.h"
#include "catalogue_db/tests/catalogue_test_db.h"

namespace catalogue {
namespace {

constexpr double cMillimetresPerInch = 25.4;

// The anchors of the North American range (all 128) by name, loaded as the program loads them.
class SampleCatalogueValues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session =
        TCatalogueSession::Open({catalogue_test::SampleCatalogue(), catalogue_test::SampleCatalogueKeyFile()},
                                DefaultDuebelMapperClasses());
    ASSERT_TRUE(session->LoadTables(840)) << session->LastLoadError();
    list = session->ReaderACI()->GetAllDuebelAmericaList();
  }
  static void TearDownTestSuite() {
    list.reset();
    session.reset();
  }

  static std::vector<TCustomDuebel_ACI318*> Anchors() {
    std::vector<TCustomDuebel_ACI318*> anchors;
    for (TCustomDuebelAmerica* duebel : *list)
      if (auto* aci = dynamic_cast<TCustomDuebel_ACI318*>(duebel)) anchors.push_back(aci);
    return anchors;
  }
  template <class Duebel>
  static Duebel* Named(const std::string& aName) {
    for (TCustomDuebel_ACI318* duebel : Anchors())
      if (duebel->Bezeichnung() == aName) return dynamic_cast<Duebel*>(duebel);
    ADD_FAILURE() << "no anchor " << aName;
    return nullptr;
  }
  static std::vector<TDuebel_ACI318_Adhesive*> Bonded() {
    std::vector<TDuebel_ACI318_Adhesive*> bonded;
    for (TCustomDuebel_ACI318* duebel : Anchors())
      if (auto* adhesive = dynamic_cast<TDuebel_ACI318_Adhesive*>(duebel)) bonded.push_back(adhesive);
    return bonded;
  }

  static inline std::unique_ptr<TCatalogueSession> session;
  static inline std::shared_ptr<const IDuebelAmericaList<TCustomDuebelAmerica>> list;
};

TEST_F(SampleCatalogueValues, WedgeAnchorsReachTheirSteelStrengthAtTheNeckUnderTheCone) {
  struct Case {
    const char* name;
    double nsaLbf;  // imperial record, written in whole lbf
    double nsaKN;   // metric record, written with 3 decimals
  };
  // Ase,N = π/4 × d_neck², N_sa = Ase,N × futa, 1 lbf = 4.4482216 N:
  // 1/2 in carbon (A449): π/4 × 0.355² = 0.098980 in² × 120000 psi = 11877.6 lbf = 52.834 kN
  //   (the thread's stress area would give 0.1419 × 120000 = 17028 lbf, 43 % more);
  // 3/8 in carbon: π/4 × 0.263² = 0.054325 in² × 120000 = 6519.0 lbf = 28.998 kN;
  // 3/4 in stainless (F593 CW2): π/4 × 0.545² = 0.233283 in² × 85000 psi = 19829.1 lbf = 88.204 kN;
  // 5/8 in stainless (F593 CW): π/4 × 0.45² = 0.159043 in² × 100000 psi = 15904.3 lbf = 70.746 kN;
  // M12 8.8: π/4 × 8.7² = 59.4468 mm² × 800 N/mm² = 47557 N = 47.557 kN = 10691.3 lbf;
  // M20 A4-70: π/4 × 14.8² = 172.0336 mm² × 700 N/mm² = 120424 N = 120.424 kN = 27072.3 lbf.
  const std::vector<Case> cases = {
      {"FWA 1/2\" x 3-1/4\" carbon steel", 11877.6, 52.834},
      {"FWA 3/8\" x 1-1/2\" carbon steel", 6519.0, 28.998},
      {"FWA 3/4\" x 4-3/4\" stainless steel", 19829.1, 88.204},
      {"FWA 5/8\" x 4\" stainless steel", 15904.3, 70.746},
      {"FWA M12 x 70 carbon steel", 10691.3, 47.557},
      {"FWA M20 x 120 stainless steel", 27072.3, 120.424},
  };
  for (const Case& c : cases) {
    auto* wedge = Named<TDuebel_ACI318_Mechanical>(c.name);
    ASSERT_NE(wedge, nullptr) << c.name;
    EXPECT_NEAR(wedge->Imperial()->N_sa(), c.nsaLbf, 0.5) << c.name;
    EXPECT_NEAR(wedge->Metric()->N_sa(), c.nsaKN, 0.0015) << c.name;
    // V_sa = 0.5·N_sa (the tested share of the neck strength), within the rounding of the records.
    EXPECT_NEAR(wedge->Imperial()->V_sa(), 0.5 * c.nsaLbf, 0.5) << c.name;
    EXPECT_NEAR(wedge->Metric()->V_sa(), 0.5 * c.nsaKN, 0.0015) << c.name;
  }
}

TEST_F(SampleCatalogueValues, SteelLabelsCarryTheStrengthsOfTheirStandard) {
  // futa / fya in psi: ASTM A449 120/92 ksi (to 1 in), A193 B7 125/105 ksi, F593 condition CW
  // 100/65 ksi below 3/4 in and CW2 85/45 ksi from 3/4 in, A615 Grade 60 90/60 ksi.
  struct Strength {
    double futa;
    double fya;
  };
  std::map<TMaterialType, int> checked;
  for (TCustomDuebel_ACI318* duebel : Anchors()) {
    const TCustomAnchorData_ACI318* imperial = duebel->Imperial();
    ASSERT_NE(imperial, nullptr) << duebel->Bezeichnung();
    Strength expected{};
    switch (duebel->Material()) {
      case TMaterialType::matCarbonSteel_ASTM_A_449:
        expected = {120000.0, 92000.0};
        EXPECT_LE(imperial->d(), 1.0) << duebel->Bezeichnung();
        break;
      case TMaterialType::matCarbonSteel_ASTM_A_193:
        expected = {125000.0, 105000.0};
        EXPECT_EQ(duebel->Festigkeitsklasse(), TFestigkeitsklasseType::fktGradeB7) << duebel->Bezeichnung();
        break;
      case TMaterialType::matStainlessSteel_F593: {
        const bool cw2 = imperial->d() >= 0.75 - 1e-9;
        expected = cw2 ? Strength{85000.0, 45000.0} : Strength{100000.0, 65000.0};
        EXPECT_EQ(duebel->Festigkeitsklasse(),
                  cw2 ? TFestigkeitsklasseType::fktCW2 : TFestigkeitsklasseType::fktCW)
            << duebel->Bezeichnung();
        break;
      }
      case TMaterialType::matCarbonSteel_ASTM_A_615:
        expected = {90000.0, 60000.0};
        break;
      default:
        continue;
    }
    ++checked[duebel->Material()];
    EXPECT_DOUBLE_EQ(imperial->fut(), expected.futa) << duebel->Bezeichnung();
    EXPECT_DOUBLE_EQ(imperial->fy(), expected.fya) << duebel->Bezeichnung();
  }
  // 20 inch wedge anchors are A449 or F593 (10 each), 16 inch undercut anchors B7 or F593 (8 each),
  // 12 inch rods B7 or F593 (6 each), 6 A615 bars.
  EXPECT_EQ(checked[TMaterialType::matCarbonSteel_ASTM_A_449], 10);
  EXPECT_EQ(checked[TMaterialType::matCarbonSteel_ASTM_A_193], 8 + 6);
  EXPECT_EQ(checked[TMaterialType::matStainlessSteel_F593], 10 + 8 + 6);
  EXPECT_EQ(checked[TMaterialType::matCarbonSteel_ASTM_A_615], 6);
}

TEST_F(SampleCatalogueValues, BondedAnchorsAskForContinuousInspectionInWallsAndOverhead) {
  // Horizontal and upwardly inclined adhesive anchors under sustained tension are continuously
  // inspected (ACI 318-14 17.8.2.4, 318-11 D.9.2.4): every range of every record says so.
  const auto bonded = Bonded();
  ASSERT_EQ(bonded.size(), 34u);
  for (const TDuebel_ACI318_Adhesive* duebel : bonded) {
    for (const TAnchorData_ACI318_Adhesive* record : {duebel->Imperial(), duebel->Metric()}) {
      ASSERT_NE(record, nullptr) << duebel->Bezeichnung();
      ASSERT_EQ(record->Temperaturbereiche().Count(), 2u) << duebel->Bezeichnung();
      for (const TTemperaturbereichACI318* range : record->Temperaturbereiche().Items()) {
        EXPECT_TRUE(range->AllowedInWall() && range->AllowedOverhead()) << duebel->Bezeichnung();
        EXPECT_TRUE(range->ContinousInspectionRequiredForInWallInstallation()) << duebel->Bezeichnung();
        EXPECT_TRUE(range->ContinousInspectionRequiredForOverheadInstallation()) << duebel->Bezeichnung();
      }
    }
  }
}

TEST_F(SampleCatalogueValues, BondedAnchorsReduceTheBondStrengthOfAnInstallationConditionOnceThroughKappa) {
  // κ of each installation condition: 1.0 dry and water-saturated, 0.85 water-filled, 0.75 submerged,
  // times 0.95 under periodic inspection (0.95, 0.95, 0.8075, 0.7125). The bond-strength columns hold
  // the characteristic bond strength of the temperature range in every condition, so that the
  // reduction counts once: 1/2 in rod, range A, water-filled hole, continuous inspection:
  // 1050 psi × 0.85 = 892.5 psi (not 1050 × 0.85 × 0.9 = 803 psi).
  using I = TACI_Inspection;
  using C = TACI_ConcreteCondition;
  struct Case {
    I inspection;
    C condition;
    double kappa;
  };
  const std::vector<Case> cases = {
      {I::inContinuous, C::ccDry, 1.0},
      {I::inContinuous, C::ccWaterSaturated, 1.0},
      {I::inContinuous, C::ccWaterFilledHoles, 0.85},
      {I::inContinuous, C::ccSubmerged, 0.75},
      {I::inPeriodic, C::ccDry, 0.95},
      {I::inPeriodic, C::ccWaterSaturated, 0.95},
      {I::inPeriodic, C::ccWaterFilledHoles, 0.8075},
      {I::inPeriodic, C::ccSubmerged, 0.7125},
  };
  for (const TDuebel_ACI318_Adhesive* duebel : Bonded()) {
    for (const Case& c : cases) {
      EXPECT_DOUBLE_EQ(duebel->GetConditionKappa(c.inspection, c.condition), c.kappa)
          << duebel->Bezeichnung();
      for (const TAnchorData_ACI318_Adhesive* record : {duebel->Imperial(), duebel->Metric()}) {
        for (const TTemperaturbereichACI318* range : record->Temperaturbereiche().Items()) {
          const double dryCr = range->GetTau_Rk_cr(I::inContinuous, C::ccDry);
          const double dryUcr = range->GetTau_Rk_ucr(I::inContinuous, C::ccDry);
          EXPECT_GT(dryCr, 0.0) << duebel->Bezeichnung();
          EXPECT_DOUBLE_EQ(range->GetTau_Rk_cr(c.inspection, c.condition), dryCr) << duebel->Bezeichnung();
          EXPECT_DOUBLE_EQ(range->GetTau_Rk_ucr(c.inspection, c.condition), dryUcr) << duebel->Bezeichnung();
        }
      }
    }
  }
  const auto* rod = Named<TDuebel_ACI318_Adhesive>("FIA 500 FIA-R 1/2\" carbon steel");
  ASSERT_NE(rod, nullptr);
  const TTemperaturbereichACI318* rangeA = rod->Imperial()->Temperaturbereiche().GetItem(0);
  EXPECT_DOUBLE_EQ(rangeA->GetTau_Rk_cr(I::inContinuous, C::ccWaterFilledHoles) *
                       rod->GetConditionKappa(I::inContinuous, C::ccWaterFilledHoles),
                   892.5);
}

TEST_F(SampleCatalogueValues, PryOutFactorFollowsTheEmbedmentDepthInBothUnitSystems) {
  // k_cp = 1.0 for hef < 2.5 in (63.5 mm) and 2.0 from there on (ACI 318-14 17.5.3.1, 318-11
  // D.6.3.1), for every anchor at any depth the program asks for: 2.0 in = 50.8 mm, 3.0 in = 76.2 mm,
  // and the limit itself.
  struct Case {
    double hefIn;
    double kcp;
  };
  const std::vector<Case> cases = {{2.0, 1.0}, {2.49, 1.0}, {2.5, 2.0}, {3.0, 2.0}, {12.0, 2.0}};
  for (TCustomDuebel_ACI318* duebel : Anchors()) {
    for (const Case& c : cases) {
      EXPECT_EQ(duebel->Imperial()->Get_k_cp(c.hefIn), c.kcp)
          << duebel->Bezeichnung() << " at " << c.hefIn << " in";
      EXPECT_EQ(duebel->Metric()->Get_k_cp(c.hefIn * cMillimetresPerInch), c.kcp)
          << duebel->Bezeichnung() << " at " << c.hefIn * cMillimetresPerInch << " mm";
    }
  }
}

}  // namespace
}  // namespace catalogue
