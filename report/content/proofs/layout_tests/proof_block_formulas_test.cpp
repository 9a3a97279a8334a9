// Every formula line and column heading the proof blocks write parses in the report's formula language
// and lays out with the report's settings: for every proof class of the library that has a block, in both
// unit systems, cracked and uncracked concrete, with κ equal to and different from 1, and for both
// pull-out forms.
#include <gtest/gtest.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/edge_proofs.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/custom_calc_nachweise.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/shared_resistance_blocks.h"
#include "report/content/proofs/tests/proof_test_host.h"
#include "report/equations/equation_errors.h"
#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"
#include "report/equations/paint/tests/gui_application.h"
#include "test_support/anchor_builders.h"

namespace report {
namespace {

// Tries both bond classes, since the proof arrives as its base type; a failed pointer cast gives
// null, so a proof of neither class is left as it was. Call it before FillReport, which reads the
// proof as it stands.
void SetKappa(core::TCustomNachweis& aProof, double aKappa) {
  if (auto* bond = dynamic_cast<calc_aci318::TCustomBondStrengthFailure_ACI318*>(&aProof))
    bond->FKappa = aKappa;
  if (auto* sustained = dynamic_cast<calc_aci318::TCustomBonsdStrengthSustained_ACI318*>(&aProof))
    sustained->FKappa = aKappa;
}

// The shared writers called directly, so the forms only other blocks reach are laid out as well.
void WriteSharedBlocks(test::TProofTestHost& aHost, double aKappa) {
  // The quantities are metric, matching the TFixedDisplayUnits(false) the caller holds while this
  // runs. The numbers below are only fill: the test checks the formula texts, not a computed
  // value.
  const TProofQuantities quantities(catalogue::TUnitSystem::usMetric);
  const TBasicBreakoutValues breakout{.k_c = 7, .Lambda = 1, .f_c = 28, .h_ef = 100, .N_b = 37};
  const TBreakoutValues areas{.A_Nc = 1, .A_Nc0 = 1, .psi_ecN = 1, .psi_edN = 1, .psi_cN = 1, .psi_cpN = 1};
  // Kappa is the one bond value that varies: the caller passes 1.0 and then 0.9, so the formulas
  // are written for κ equal to 1 and for κ different from 1.
  const TBasicBondValues bond{.Lambda_a = 1,
                              .k_sust = 1,
                              .Tau = 8,
                              .Kappa = aKappa,
                              .Alpha_n = 0.8,
                              .d = 12,
                              .h_ef = 100,
                              .N_basic = 30};
  // The copy differs from breakout only in its Reduced flag, so each basic breakout writer runs
  // once for the full depth and once for the reduced depth.
  TBasicBreakoutValues reduced = breakout;
  reduced.Reduced = true;
  for (const TBasicBreakoutValues& values : {breakout, reduced}) {
    WriteBasicBreakout_08(aHost, quantities, values);
    WriteBasicBreakout_11_14(aHost, quantities, values);
  }
  WriteBreakoutWithEccentricity(aHost, quantities, areas);
  WriteBreakoutWithoutEccentricity(aHost, quantities, areas);
  WriteBasicBond_08(aHost, quantities, bond);
  WriteBasicBondSeismic_08(aHost, quantities, bond);
  WriteBasicBond_11_14(aHost, quantities, bond);
  WriteBasicBondSeismic_11_14(aHost, quantities, bond);
  WriteBasicBondWithoutSustained_11_14(aHost, quantities, bond);
}

// Collects each distinct text once, in the order first seen: the set decides whether a text is
// new, the vector keeps the order. The catalogue is declared first because the hosts hold plain
// pointers to its anchors, so it has to outlive them.
std::vector<std::string> BlockFormulaTexts() {
  test_support::TAnchorCatalogue catalogue;
  // Both anchors share one family and differ in the concrete factor switch, which gives the two
  // pull-out forms.
  auto* wedge = catalogue.Gruppe("Wedge", catalogue.Familie("Wedge", false));
  auto* plain = catalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("W 12", wedge);
  auto* withFactor = catalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("W 16", wedge);
  withFactor->SetPullOutUsesConcreteFactor(true);
  std::set<std::string> seen;
  std::vector<std::string> texts;
  // Each κ gets its own host, so FormulaTexts() returns the texts of that pass alone.
  for (const double kappa : {1.0, 0.9}) {
    const test::TFixedDisplayUnits units(false);
    test::TProofTestHost host;
    WriteSharedBlocks(host, kappa);
    for (const std::string& text : host.FormulaTexts())
      if (seen.insert(text).second) texts.push_back(text);
  }
  for (const bool imperial : {false, true}) {
    const test::TFixedDisplayUnits units(imperial);
    for (const persistence::TClassInfo* info : core::GetNachweisClasses()) {
      // Classes outside the ACI 318 namespace are skipped, as are entries that cannot be created,
      // because CreateNachweis below needs a class it can make.
      if (!info->QualifiedName().starts_with("CalcNachweiseACI318.") || !info->CanCreate()) continue;
      for (const bool cracked : {false, true}) {
        // Two crack states, two κ values and two anchors give 8 runs per class in one unit system,
        // 16 over both. Many runs repeat the same formulas, which the set filters out.
        for (const double kappa : {1.0, 0.9}) {
          for (const catalogue::TCustomDuebel_ACI318* anchor : {plain, withFactor}) {
            test::TProofTestHost host;
            // The design method is tied to the unit system, not crossed with it: imperial runs use
            // dmACI318_08 and metric runs dmACI318_14, while proof classes of every edition pass
            // through both.
            host.FPosition.FDesignMethodACI318 = imperial ? core::TDesignMethodACI318Type::dmACI318_08
                                                          : core::TDesignMethodACI318Type::dmACI318_14;
            host.FPosition.FMaterial.FIsCracked = cracked;
            host.FAnchor = anchor;
            const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(info->QualifiedName());
            // The proof's own unit system follows the same flag as the display units, so values
            // are taken and shown in one system.
            proof->FUnitSystem =
                imperial ? catalogue::TUnitSystem::usImperial : catalogue::TUnitSystem::usMetric;
            SetKappa(*proof, kappa);
            // The result is ignored on purpose: a class whose kind has no row in the block table
            // returns false and adds no text, which is no failure here.
            FillReport(*proof, host);
            for (const std::string& text : host.FormulaTexts())
              if (seen.insert(text).second) texts.push_back(text);
          }
        }
      }
    }
  }
  // The edge blocks with the anchors of their terms: across the edge, along it, and an inclined shear with
  // both terms, ordinary and seismic.
  for (const char* edgeClass : {"TConcreteEdgeFailure_ACI318_14", "TConcreteEdgeFailure_Seismic_ACI318_14",
                                "TConcreteEdgeFailure_ACI318_08"}) {
    // The angles are radians: 0, an inclined 0.5 and π/2. Three classes by three angles give 9
    // further reports.
    for (const double alpha : {0.0, 0.5, 1.5707963267948966}) {
      const test::TFixedDisplayUnits units(false);
      test::TProofTestHost host;
      const std::unique_ptr<core::TCustomNachweis> proof =
          core::CreateNachweis(std::string("CalcNachweiseACI318.") + edgeClass);
      // The cast to a reference throws std::bad_cast when the created proof is of another class,
      // so a wrong name ends the test instead of quietly losing these formulas.
      auto& edge = dynamic_cast<calc_aci318::TCustomConcreteEdgeFailure_ACI318&>(*proof);
      edge.FAlpha_V = alpha;
      edge.fn = 2;
      // The proof was never calculated, so its list of anchor shares has to be filled by hand
      // before FillReport.
      edge.FDuebelAnteile.Emplace<core::TSchnittkraft>()->FVsenkRand = 1;
      // Exact comparison works because 0.5 is the very literal from the loop and has an exact
      // binary form. Only this inclined case also fills the parallel share, so both terms appear
      // together.
      if (alpha == 0.5) {
        edge.FDuebelAnteilePar.Emplace<core::TSchnittkraft>()->FVparRand = 1;
        edge.FV_cbPar = 1;
      }
      // Of the three class names only the second contains "Seismic", so only that proof gets the
      // factor 0.75, again before the block is written.
      if (std::string(edgeClass).find("Seismic") != std::string::npos)
        calc_aci318::SetEdgeSeismicFactor(edge, 0.75);
      FillReport(*proof, host);
      for (const std::string& text : host.FormulaTexts())
        if (seen.insert(text).second) texts.push_back(text);
    }
  }
  return texts;
}

TEST(ProofBlockFormulas, EveryFormulaAndColumnHeadingOfTheBlocksParsesAndLaysOut) {
  equations::test::EnsureGuiApplication();
  // Loaded before the blocks run, because they take their texts from the language library, and
  // kept as a named local so that it lives until the test ends.
  const core::TLanguageResources languageTexts(std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                               "Language.es_ES.so");
  const std::vector<std::string> texts = BlockFormulaTexts();
  // Guards against an empty pass: the loops below would succeed on an empty list. At least 61
  // distinct texts are needed, and ASSERT stops the test here otherwise.
  ASSERT_GT(texts.size(), 60U);
  // Saves one picture, of the first text that begins with N_b and contains the primed h, then
  // leaves the loop. When no text matches, no picture is written and the test goes on.
  for (const std::string& text : texts) {
    if (text.find("h\\\u00B4_") == std::string::npos || !text.starts_with("N_b")) continue;
    equations::TEquationSettings settings;
    equations::MakeReportFormulaSettings(settings, text);
    // Left in the build folder to be looked at: the prime of h'_ef stands over its subscript.
    equations::SaveFormulaPng(
        settings, std::filesystem::path(DOVETTA_TEST_PICTURES) / "reduced_depth_formula.png", 192);
    break;
  }
  for (const std::string& text : texts) {
    // The try stands inside the loop so that a formula that throws is reported with its own text
    // and the remaining ones are still checked.
    try {
      // Settings are built anew for each text, so nothing carries over from the formula before.
      equations::TEquationSettings settings;
      equations::MakeReportFormulaSettings(settings, text);
      const equations::TFormulaLayout layout(settings);
      EXPECT_GT(layout.Size().width(), 0) << text;
      EXPECT_GT(layout.Size().height(), 0) << text;
    } catch (const std::exception& e) {
      ADD_FAILURE() << text << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace report
