// Filling the calculation anchor from the catalogue: the choices of the adhesive part and the anchors
// that lack a part the routines read (no anchor, no family, no data record).
#include "core/calc/calc_duebel_converter.h"

#include <gtest/gtest.h>

#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/tests/calc_duebel_test_anchors.h"

namespace core {
namespace {

using namespace catalogue;

TEST(FillCalcAnchor, LeavesTheConstructorsValuesWithoutACatalogueAnchor) {
  TCalcDuebelForces forces;
  FillCalcAnchorForces(forces, nullptr);
  EXPECT_EQ(forces.ToJson(), TCalcDuebelForces().ToJson());
  TCalcDuebelACI318_Mechanic mechanic;
  FillCalcAnchorACI318Mechanic(mechanic, nullptr);
  EXPECT_EQ(mechanic.ToJson(), TCalcDuebelACI318_Mechanic().ToJson());
  TCalcDuebelACI318_Adhesive adhesive;
  FillCalcAnchorACI318Adhesive(adhesive, nullptr, TUnitSystem::usMetric, true, 20, 40,
                               TACI_ConcreteCondition::ccDry, TACI_Inspection::inContinuous);
  EXPECT_EQ(adhesive.ToJson(), TCalcDuebelACI318_Adhesive().ToJson());
}

TEST(FillCalcAnchor, GivesNoLoadTransferForAnAnchorWithoutFamily) {
  test_support::TAnchorCatalogue catalogue;
  auto* withoutGroup = catalogue.Aci<TDuebel_ACI318_Adhesive>("no group", nullptr);
  auto* withoutFamily = catalogue.Aci<TDuebel_ACI318_Adhesive>("no family", catalogue.Gruppe("G", nullptr));
  for (const TCustomDuebel* duebel :
       {static_cast<TCustomDuebel*>(withoutGroup), static_cast<TCustomDuebel*>(withoutFamily)}) {
    TCalcDuebelForces anchor;
    anchor.FKrafteinleitung = TKrafteinleitungType::Kopfbolzen;
    anchor.FIsBonded = true;
    FillCalcAnchor(anchor, duebel);
    EXPECT_EQ(anchor.FKrafteinleitung, TKrafteinleitungType::None);
    EXPECT_FALSE(anchor.FIsBonded);
  }
}

// An ACI 318 anchor whose data records were never made (or whose unit system was never set) has no
// current record: the anchor's own values are filled, the record's stay, and nothing raises.
TEST(FillCalcAnchor, FillsAnAnchorWithoutCurrentRecordFromTheAnchorAlone) {
  test_support::TAnchorCatalogue catalogue;
  auto* mechanical = catalogue.Make<TDuebel_ACI318_Mechanical>();
  mechanical->SetAnchorCategory(TACI_AnchorCategory::acCastIn);
  mechanical->SetInstallationType(TInstallationType::itUndercut);
  TCalcDuebelACI318_Mechanic mechanic;
  mechanic.Fd = 3;
  FillCalcAnchorACI318Mechanic(mechanic, mechanical);
  EXPECT_EQ(mechanic.FfAnchorCategory, TACI_AnchorCategory::acCastIn);
  EXPECT_FALSE(mechanic.FIsPostInstalledAnchor);
  EXPECT_EQ(mechanic.FInstallationType, TInstallationType::itUndercut);
  EXPECT_EQ(mechanic.Fd, 3);

  TCalcDuebelForces forces;
  EXPECT_NO_THROW(FillCalcAnchorForces(forces, mechanical));
  EXPECT_EQ(forces.FCoreDiameter, 0);

  auto* bonded = catalogue.Make<TDuebel_ACI318_Adhesive>();
  bonded->Setalpha_N_seis(0.85);
  TCalcDuebelACI318_Adhesive adhesive;
  FillCalcAnchorACI318Adhesive(adhesive, bonded, TUnitSystem::usMetric, true, 43, 60,
                               TACI_ConcreteCondition::ccDry, TACI_Inspection::inContinuous);
  EXPECT_EQ(adhesive.FAlpha_n_seis, 0.85);
  EXPECT_EQ(adhesive.FTau_uncr, 0);
}

TEST(FillCalcAnchorForces, TakesTheCoreDiameterOfTheCatalogueAnchor) {
  test_support::TAnchorCatalogue catalogue;
  TCalcDuebelForces forces;
  FillCalcAnchorForces(forces, calc_duebel_test::MakeExpansionAnchor(catalogue));
  EXPECT_EQ(forces.FCoreDiameter, 0.5);  // no core diameter stored: the record's d, 1/2"
  EXPECT_EQ(forces.FKrafteinleitung, TKrafteinleitungType::Kraftkontrolliert);

  auto* tr029 = catalogue.TR029("TR029 M10", catalogue.Gruppe("T", catalogue.Familie("Bonded", true)));
  tr029->SetKerndurchmesser(8.2);
  FillCalcAnchorForces(forces, tr029);
  EXPECT_EQ(forces.FCoreDiameter, 8.2);
  EXPECT_TRUE(forces.FIsBonded);
}

// The adhesive anchor of calc_duebel_test_anchors.h; its metric ranges (short/long-term °C, k_sust,
// τ_cr and τ_uncr for dry concrete under continuous inspection, one less each when water-saturated):
// 120/72: 0.5, 5.1, 9.4; 80/50: 0.62, 7.2, 13.1; 54.4/43.3: 0.7, 8.3, 15.2. No bond strength is given
// for periodic inspection. Its imperial record gets one range 176/122 °F with τ_cr 1044 psi only.
TEST(FillCalcAnchorACI318Adhesive, ChoosesBondValuesByConditionInspectionAndTemperatures) {
  using enum TACI_ConcreteCondition;
  using enum TACI_Inspection;
  const auto metric = TUnitSystem::usMetric;
  const auto imperial = TUnitSystem::usImperial;
  struct {
    TUnitSystem Units;
    bool Cracked;
    double LongTerm, ShortTerm;
    TACI_ConcreteCondition Condition;
    TACI_Inspection Inspection;
    double Phi, Kappa, KSust, TauCr, TauUncr;
  } const cases[] = {
      {metric, true, 43, 60, ccDry, inContinuous, 0.65, 1, 0.62, 7.2, 13.1},
      {metric, false, 43, 60, ccWaterSaturated, inContinuous, 0.45, 0.8, 0.62, 6.2, 12.1},
      {metric, true, 43, 100, ccDry, inContinuous, 0.65, 1, 0.5, 5.1, 9.4},    // 80 °C is too cool
      {metric, true, 43, 54.4, ccDry, inContinuous, 0.65, 1, 0.7, 8.3, 15.2},  // the coolest range fits
      {metric, true, 75, 60, ccDry, inContinuous, 0.65, 1, 0, 0, 0},           // no range: 72 < 75
      {metric, true, 43, 130, ccDry, inContinuous, 0.65, 1, 0, 0, 0},          // no range: 120 < 130
      {metric, true, 43, 60, ccDry, inPeriodic, 0.55, 0.9, 0.62, 0, 6.89476},  // 1000 psi in N/mm²
      {metric, false, 43, 60, ccDry, inPeriodic, 0.55, 0.9, 0.62, 0, 0},       // uncracked: stays 0
      {imperial, true, 110, 140, ccDry, inContinuous, 0.65, 1, 0.55, 1044, 1000},
      {imperial, false, 110, 140, ccDry, inContinuous, 0.65, 1, 0.55, 1044, 0},
  };
  for (const auto& c : cases) {
    test_support::TAnchorCatalogue catalogue;
    TDuebel_ACI318_Adhesive* duebel = calc_duebel_test::MakeAdhesiveAnchor(catalogue);
    auto* bereich = catalogue.Make<TTemperaturbereichACI318>();
    bereich->SetKurzzeitTemperatur(176);
    bereich->SetLangzeitTemperatur(122);
    bereich->SetKsust(0.55);
    bereich->SetTau_Rk_cr_dry_ci(1044);
    duebel->Imperial()->Temperaturbereiche().Add(bereich);
    duebel->SetUnitSystem(c.Units);
    TCalcDuebelACI318_Adhesive anchor;
    FillCalcAnchorACI318Adhesive(anchor, duebel, c.Units, c.Cracked, c.LongTerm, c.ShortTerm, c.Condition,
                                 c.Inspection);
    const std::string label = std::to_string(c.LongTerm) + "/" + std::to_string(c.ShortTerm) + " " +
                              std::to_string(static_cast<int>(c.Condition)) +
                              std::to_string(static_cast<int>(c.Inspection)) + (c.Cracked ? " cracked" : "");
    EXPECT_EQ(anchor.FConditionPhi, c.Phi) << label;
    EXPECT_EQ(anchor.Fk_phi_bondstrength, c.Kappa) << label;
    EXPECT_EQ(anchor.Fk_sust, c.KSust) << label;
    EXPECT_EQ(anchor.FTau_cr, c.TauCr) << label;
    EXPECT_EQ(anchor.FTau_uncr, c.TauUncr) << label;
    // The rest of the adhesive part does not depend on a range.
    EXPECT_EQ(anchor.FAlpha_n_seis, 0.85) << label;
    EXPECT_EQ(anchor.Fh_ef_min, c.Units == metric ? 60 : 2.375) << label;
  }
}

}  // namespace
}  // namespace core
