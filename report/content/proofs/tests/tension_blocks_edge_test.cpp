// Edge cases of the tension blocks: the user's decimal separator inside formulas and cells, κ within the
// tolerance of 1, an infinite utilisation, the N_b form chosen by the position's edition, and a pull-out
// block without an ACI 318 anchor.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/breakout_pullout_proofs.h"
#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "core/app/texts/language_resources.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tests/proof_test_host.h"

namespace report {
namespace {

using namespace calc_aci318;

// Fixture for blocks whose inputs lie at a limit. A test fills a proof's fields by hand, lets
// FillReport write the block into a host, and then reads the host's FParts: each part has a Kind,
// a Text, and for tables Headings and Cells. The tests that loop over cases build a new host for
// each one, because they address parts by index and leftovers from the previous case would shift
// them.
class TTensionBlocksEdgeTest : public ::testing::Test {
 protected:
  // Edition 11 applies to FHost alone. Hosts created inside a test keep their own default until
  // the test sets an edition.
  TTensionBlocksEdgeTest() {
    FHost.FPosition.FDesignMethodACI318 = core::TDesignMethodACI318Type::dmACI318_11;
  }

  // Both strings must match exactly, but the part may stand anywhere in the block.
  bool HasPart(const std::string& aKind, const std::string& aText) const {
    for (const auto& part : FHost.FParts)
      if (part.Kind == aKind && part.Text == aText) return true;
    return false;
  }

  // Declared before FHost, so the texts are loaded first and released last.
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  test::TProofTestHost FHost;
};

TEST_F(TTensionBlocksEdgeTest, ACommaSeparatorReachesTheExponentAndEveryNumber) {
  // A named local, so the comma stays in force until the test has read its last cell.
  const test::TFixedDisplayUnits units(false, U',');
  TConcreteBreakoutTension_ACI318_11 proof;
  // N_b = 37.0405 kN, N_cb = 0.6375 · N_b = 23.6133 kN (the single anchor of the golden test).
  proof.Fk_c = 7, proof.FLambda = 1, proof.Ff_c = 27.5, proof.Fh_ef_ = 100, proof.FN_b = 37.040518;
  // 67500 / 90000 = 0.75, and 0.75 · 0.85 gives the 0.6375 above.
  proof.FA_Nc = 67500, proof.FA_Nc0 = 90000, proof.Fpsi_edN = 0.85, proof.Fpsi_ecN = 1, proof.Fpsi_cN = 1;
  // The capacity already contains Φ: 0.65 · 23.61333 = 15.348665.
  proof.Fpsi_cpN = 1, proof.FN_cb = 23.61333, proof.FPhi = 0.65, proof.FN_ua = 10,
  proof.FCapacity = 15.348665;
  // A percentage, not a ratio: 100 · 10 / 15.348665.
  proof.FEta = 65.1522;
  // ASSERT, since the checks below index into FParts and would read past its end if no block had
  // been written.
  ASSERT_TRUE(FillReport(proof, FHost));
  // The exponent 1,5 is part of the formula's text and not a cell, so the separator has to be
  // applied there as well.
  EXPECT_TRUE(
      HasPart("Formel", "N_b=k_c * \\lambda_a * \\sqrt{\\,f\\\u00B4_{\\!\\!\\!\\!\\!\\!c}} * h_{ef}^{1,5}"));
  EXPECT_TRUE(HasPart("Formel", "\u03B2_N={N_{ua} / \u03A6 N_{cb}}={\\Text{10,00 kN} / \\Text{15,35 kN}}"));
  // Part 0 is the heading, 1 the N_b formula, 2 its table, 3 the N_cb formula and 4 the table of
  // areas and ψ factors.
  const std::vector<std::string> basic = FHost.FParts[2].Cells;
  // 27.5 is printed with its decimal; a whole strength such as 28 appears without one and would
  // not show the separator.
  EXPECT_EQ(basic, (std::vector<std::string>{"7", "1,00", "27,5", "100,0", "37,04"}));
  // Cell 3 is ψ_ed,N; ψ factors have three decimals.
  EXPECT_EQ(FHost.FParts[4].Cells[3], "0,850");
  EXPECT_EQ(FHost.FParts.back().Cells,
            (std::vector<std::string>{"10,00", "0,65", "23,61", "15,35", "65,15"}));
}

TEST_F(TTensionBlocksEdgeTest, AKappaWithinTheToleranceOfOneDropsItsColumnAndAThousandthKeepsIt) {
  const test::TFixedDisplayUnits units(false);
  struct TCase {
    double Kappa;
    bool Shown;
  };
  // 1 ± 1e-13 are doubles distinct from 1, so an exact comparison would keep the column. 1.001
  // lies outside the tolerance and keeps it.
  for (const TCase c :
       {TCase{1.0 + 1e-13, false}, TCase{1.0 - 1e-13, false}, TCase{1.001, true}, TCase{0.98, true}}) {
    test::TProofTestHost host;
    TBondStrengthFailure_ACI318_08 proof;
    proof.FKappa = c.Kappa, proof.FTau = 8, proof.Fd = 12, proof.Fh_ef = 100;
    ASSERT_TRUE(FillReport(proof, host));
    const auto& formula = host.FParts[1];
    const auto& table = host.FParts[2];
    EXPECT_EQ(formula.Text.find("\\kappa") != std::string::npos, c.Shown) << c.Kappa;
    EXPECT_EQ(table.Headings[1] == "\\kappa", c.Shown) << c.Kappa;
    // With κ the columns are τ, κ, d, h_ef and N_a0; without it four remain.
    EXPECT_EQ(table.Cells.size(), c.Shown ? 5U : 4U) << c.Kappa;
    if (c.Shown) {
      // 1.001 is rounded to 1.00, so a κ column may legitimately read 1.00.
      EXPECT_EQ(table.Cells[1], c.Kappa > 1 ? "1.00" : "0.98");
    }
  }
}

TEST_F(TTensionBlocksEdgeTest, AnInfiniteUtilisationShowsTheInfinitySign) {
  const test::TFixedDisplayUnits units(false);
  // All three non-finite values, NaN and minus infinity included, end as the same sign.
  for (const double eta : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
    test::TProofTestHost host;
    TSteelFailureTension_ACI318_14 proof;
    proof.FN_ua = 20, proof.FPhi = 0.75, proof.FN_sa = 0, proof.FEta = eta;
    ASSERT_TRUE(FillReport(proof, host));
    EXPECT_EQ(host.FParts.back().Cells.back(), "\u221E");
  }
  // A proof with no field set has a finite utilisation, so it prints a number and not the sign.
  test::TProofTestHost host;
  TSteelFailureTension_ACI318_14 proof;
  ASSERT_TRUE(FillReport(proof, host));
  EXPECT_EQ(host.FParts.back().Cells.back(), "0.00");
}

TEST_F(TTensionBlocksEdgeTest, TheBreakoutStrengthFormFollowsThePositionsEdition) {
  const test::TFixedDisplayUnits units(false);
  struct TCase {
    core::TDesignMethodACI318Type Edition;
    const char* Lambda;
  };
  using enum core::TDesignMethodACI318Type;
  for (const TCase c : {TCase{dmACI318_08, "\\lambda"}, TCase{dmACI318_11, "\\lambda_a"},
                        TCase{dmACI318_14, "\\lambda_a"}, TCase{dmACI318_None, "\\lambda"}}) {
    test::TProofTestHost host;
    // The proof class stays _11 in all four cases; only the position's edition changes, and it
    // alone decides between λ and λ_a.
    host.FPosition.FDesignMethodACI318 = c.Edition;
    TConcreteBreakoutSeismicTension_ACI318_11 proof;
    ASSERT_TRUE(FillReport(proof, host));
    EXPECT_EQ(host.FParts[2].Headings[1], c.Lambda);
  }
}

// A 5 in anchor at a beam end breaks out at the reduced depth h'_ef = 4 in: the block names it h'_ef in
// the formula and in the table, so the 4.000 is not read as the anchor's h_ef. At the designed depth, or
// without a calculated result, it stays h_ef.
TEST_F(TTensionBlocksEdgeTest, TheReducedDepthOfANarrowMemberIsPrintedUnderItsOwnName) {
  const test::TFixedDisplayUnits units(true);
  const std::string reduced = "h\\\u00B4_{\\!\\!\\!\\!\\!\\!ef}";
  struct TCase {
    double Designed;
    double Used;
    bool Reduced;
  };
  // 4 against 5 is a real reduction; 5 - 1e-9 counts as equal to 5; a designed depth of 0 stands
  // for no calculated result.
  for (const TCase c :
       {TCase{5, 4, true}, TCase{5, 5, false}, TCase{5, 5 - 1e-9, false}, TCase{0, 4, false}}) {
    SCOPED_TRACE(testing::Message() << "designed " << c.Designed << " used " << c.Used);
    const std::string depth = c.Reduced ? reduced : "h_{ef}";
    test::TProofTestHost host;
    host.FPosition.FDesignMethodACI318 = core::TDesignMethodACI318Type::dmACI318_14;
    // The designed depth comes from the host, the used depth from the proof; the block compares
    // the two.
    host.FEmbedmentDepth = c.Designed;
    TConcreteBreakoutTension_ACI318_14 breakout;
    breakout.FUnitSystem = catalogue::TUnitSystem::usImperial;
    breakout.Fk_c = 17, breakout.FLambda = 1, breakout.Ff_c = 4000, breakout.Fh_ef_ = c.Used;
    ASSERT_TRUE(FillReport(breakout, host));
    EXPECT_EQ(host.FParts[1].Text,
              "N_b=k_c * \\lambda_a * \\sqrt{\\,f\\\u00B4_{\\!\\!\\!\\!\\!\\!c}} * " + depth + "^{1.5}");
    EXPECT_EQ(host.FParts[2].Headings[3], depth + " \\quad \\Text{[in]}");
    test::TProofTestHost pryoutHost;
    pryoutHost.FPosition.FDesignMethodACI318 = core::TDesignMethodACI318Type::dmACI318_14;
    pryoutHost.FEmbedmentDepth = c.Designed;
    TPryoutFailure_Group_Mechanical_ACI318_14 pryout;
    pryout.FUnitSystem = catalogue::TUnitSystem::usImperial;
    pryout.Fh_ef = c.Used;
    ASSERT_TRUE(FillReport(pryout, pryoutHost));
    // The pry-out formula is searched for in all parts, so the test does not depend on its
    // position in the block.
    bool named = false;
    for (const auto& part : pryoutHost.FParts)
      named =
          named || (part.Kind == "Formel" && part.Text.find(" * " + depth + "^{1.5}") != std::string::npos);
    EXPECT_TRUE(named) << pryoutHost.Dump();
  }
}

// The exception must leave FillReport: it is neither swallowed nor turned into a false result.
TEST_F(TTensionBlocksEdgeTest, APulloutBlockWithoutAnAciAnchorPassesTheAccessorsErrorOn) {
  TPulloutFailureTension_ACI318_11 proof;
  EXPECT_THROW(FillReport(proof, FHost), std::runtime_error);
}

}  // namespace
}  // namespace report
