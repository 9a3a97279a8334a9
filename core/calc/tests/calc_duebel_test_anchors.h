// Two catalogue anchors for the calculation-anchor tests, with numbers of the kind an approval
// tabulates: a 1/2" expansion anchor calculated in imperial units and an M12 adhesive anchor
// calculated in metric units. Each record of the other unit system holds numbers that must never
// reach a document, so a value read from the wrong record shows.
#pragma once

#include "catalogue/duebel_aci318.h"
#include "catalogue/temperaturbereich.h"
#include "test_support/anchor_builders.h"

namespace calc_duebel_test {

using namespace catalogue;

inline TDuebel_ACI318_Mechanical* MakeExpansionAnchor(test_support::TAnchorCatalogue& aCatalogue) {
  TFamilie* familie = aCatalogue.Familie("Expansion", false);
  familie->SetKrafteinleitung(TKrafteinleitungType::Kraftkontrolliert);
  auto* duebel = aCatalogue.Aci<TDuebel_ACI318_Mechanical>("Expansion 1/2", aCatalogue.Gruppe("E", familie));
  duebel->SetMontagearten({TMontageArt::maDurchsteck, TMontageArt::maVorsteck});
  duebel->SetAnchorCategory(TACI_AnchorCategory::acPostInstalled_Cat1);
  duebel->SetSteelDuctility(TSteelDuctility::sdDuctile);
  duebel->SetLambda_Concrete(1);
  duebel->SetInstallationType(TInstallationType::itExpansion);
  duebel->Setn_cr(0.5);
  duebel->Setn_uncr(0.25);
  TAnchorData_ACI318_Mechanical& inch = *duebel->Imperial();
  inch.Setd(0.5);
  inch.Setd_bit(0.5);
  inch.Seth_min("max(1,5*hef;4)");
  inch.Setk_cp("1");
  inch.Setk_uncr(24);
  inch.Setk_cr(17);
  inch.SetN_sa(6765);
  inch.SetV_sa(4060);
  inch.Setfut(125000);
  inch.Setc_cr(4.5);
  inch.Seth_ef(2);
  inch.SetN_eq(2270);
  inch.SetN_p_cr(2275);
  inch.SetN_p_uncr(3000);
  inch.SetV_eq(1985);
  duebel->Metric()->Setd(12.7);
  duebel->Metric()->Seth_ef(51);
  duebel->SetUnitSystem(TUnitSystem::usImperial);
  return duebel;
}

// Metric record with three temperature ranges (°C, N/mm²), listed hottest first: 120/72 covers every
// request of the tests, 80/50 covers a short-term 60 °C and long-term 43 °C, 54.4/43.3 does not.
inline TDuebel_ACI318_Adhesive* MakeAdhesiveAnchor(test_support::TAnchorCatalogue& aCatalogue) {
  TFamilie* familie = aCatalogue.Familie("Injection", true);
  familie->SetKrafteinleitung(TKrafteinleitungType::Verbundanker);
  auto* duebel = aCatalogue.Aci<TDuebel_ACI318_Adhesive>("Injection M12", aCatalogue.Gruppe("I", familie));
  duebel->SetMontagearten({TMontageArt::maVorsteck});
  duebel->SetAnchorCategory(TACI_AnchorCategory::acPostInstalled_Cat2);
  duebel->SetLambda_Concrete(1);
  duebel->Setalpha_N_seis(0.85);
  duebel->Setalpha_V_seis(0.7);
  duebel->Setn_cr(0.24);
  duebel->Setn_uncr(0.15);
  duebel->SetLambda_BondStrength(1);
  duebel->SetPhi_dry_ci(0.65);
  duebel->Setkappa_dry_ci(1);
  duebel->SetPhi_dry_pi(0.55);
  duebel->Setkappa_dry_pi(0.9);
  duebel->SetPhi_sat_ci(0.45);
  duebel->Setkappa_sat_ci(0.8);
  TAnchorData_ACI318_Adhesive& mm = *duebel->Metric();
  mm.Setd(12);
  mm.Setd_bit(14);
  mm.Seth_min("hef+30");
  mm.Setk_cp("2");
  mm.Setk_uncr(10);
  mm.Setk_cr(7);
  mm.SetN_sa(56.2);
  mm.SetV_sa(33.7);
  mm.Setfut(800);
  mm.Seth_ef_min(60);
  mm.Seth_ef_max(240);
  auto range = [&](double kurz, double lang, double ksust, double tauCr, double tauUcr) {
    auto* bereich = aCatalogue.Make<TTemperaturbereichACI318>();
    bereich->SetKurzzeitTemperatur(kurz);
    bereich->SetLangzeitTemperatur(lang);
    bereich->SetKsust(ksust);
    bereich->SetTau_Rk_cr_dry_ci(tauCr);
    bereich->SetTau_Rk_ucr_dry_ci(tauUcr);
    bereich->SetTau_Rk_cr_sat_ci(tauCr - 1);
    bereich->SetTau_Rk_ucr_sat_ci(tauUcr - 1);
    mm.Temperaturbereiche().Add(bereich);
  };
  range(120, 72, 0.5, 5.1, 9.4);
  range(80, 50, 0.62, 7.2, 13.1);
  range(54.4, 43.3, 0.7, 8.3, 15.2);
  duebel->Imperial()->Setd(0.5);
  duebel->Imperial()->Seth_ef_min(2.375);
  duebel->SetUnitSystem(TUnitSystem::usMetric);
  return duebel;
}

}  // namespace calc_duebel_test
