// The value texts of the proof blocks: fixed decimals with the user's separator, degrees, the utilisation
// with its infinity sign, the governing-anchor suffix, the bond stress symbol, decimals inside formulas,
// "equal to 1", and quantities converted from the proof's unit system into the display unit.
#include "report/content/proofs/proof_value_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/app/language_resources.h"
#include "report/content/proofs/tests/proof_test_host.h"

namespace report {
namespace {

// Each test gets its own instance, so the language resources are loaded before the body runs and
// released after it. The Spanish suffix texts expected below depend on them. Display units are not
// part of the fixture: a test whose texts contain numbers creates its own guard.
class TProofValueTextsTest : public ::testing::Test {
 protected:
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
};

TEST_F(TProofValueTextsTest, FactorsKeepTheirDecimalsAndTheUsersSeparator) {
  const test::TFixedDisplayUnits units(false);
  EXPECT_EQ(FactorText(0.75), "0.75");
  EXPECT_EQ(FactorText(1), "1.00");
  // PsiText keeps three decimals where FactorText keeps two and WholeFactorText none, so 0.8333333
  // becomes 0.833.
  EXPECT_EQ(PsiText(0.85), "0.850");
  EXPECT_EQ(PsiText(0.8333333), "0.833");
  EXPECT_EQ(WholeFactorText(7), "7");
  EXPECT_EQ(WholeFactorText(24), "24");
  EXPECT_EQ(DecimalText("1", "5"), "1.5");
  // This guard lives inside the scope of the first one. Destruction runs in reverse order, so the
  // point comes back first and the separator from before the test last.
  const test::TFixedDisplayUnits comma(false, U',');
  EXPECT_EQ(FactorText(0.75), "0,75");
  EXPECT_EQ(PsiText(0.85), "0,850");
  EXPECT_EQ(DecimalText("1", "5"), "1,5");
  EXPECT_EQ(DecimalText("0", "2"), "0,2");
}

TEST_F(TProofValueTextsTest, AnglesInRadiansAreShownInDegrees) {
  const test::TFixedDisplayUnits units(false);
  EXPECT_EQ(DegreesText(std::numbers::pi / 6), "30.00");  // 30°
  EXPECT_EQ(DegreesText(std::numbers::pi / 2), "90.00");
  EXPECT_EQ(DegreesText(0), "0.00");
}

TEST_F(TProofValueTextsTest, AnInfiniteUtilisationShowsTheInfinitySign) {
  const test::TFixedDisplayUnits units(false);
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(UtilisationText(inf), "\u221E");
  // The sign of the infinity is dropped, so both directions give the same text.
  EXPECT_EQ(UtilisationText(-inf), "\u221E");
  // An infinite eta travels as null in the result document and comes back NaN.
  EXPECT_EQ(UtilisationText(std::numeric_limits<double>::quiet_NaN()), "\u221E");
  EXPECT_EQ(UtilisationText(0), "0.00");
  EXPECT_EQ(UtilisationText(65.1522), "65.15");
}

// The suffix starts with a blank because it is appended directly to a heading, and an empty list
// yields no suffix at all. Singular or plural depends on the number of listed anchors: "12" is one
// anchor, "1, 2" is two.
TEST_F(TProofValueTextsTest, TheGoverningAnchorSuffixCountsTheAnchorsNotTheCharacters) {
  struct TCase {
    const char* Anchors;
    const char* Suffix;
  };
  const TCase cases[] = {
      {"", ""},
      {"3", " (Anclaje de control: 3)"},
      {"12", " (Anclaje de control: 12)"},  // one anchor, two digits
      {"1, 2", " (Anclajes de control: 1, 2)"},
      {"1, 2, 3, 4", " (Anclajes de control: 1, 2, 3, 4)"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GoverningAnchorSuffix(c.Anchors), c.Suffix) << c.Anchors;
}

TEST_F(TProofValueTextsTest, TheBondStressSymbolFollowsCracking) {
  EXPECT_EQ(BondStressSymbol(true), "\u03C4_{k,cr}");
  EXPECT_EQ(BondStressSymbol(false), "\u03C4_{k,uncr}");
}

// The tolerance lies between 1e-13, which still counts as one, and 1e-3, which does not. NaN is
// not equal to one.
TEST_F(TProofValueTextsTest, EqualToOneIsWithinTheRuntimesTolerance) {
  EXPECT_TRUE(IsOne(1.0));
  EXPECT_TRUE(IsOne(1.0 + 1e-13));
  EXPECT_TRUE(IsOne(1.0 - 1e-13));
  EXPECT_FALSE(IsOne(1.001));
  EXPECT_FALSE(IsOne(0.98));
  EXPECT_FALSE(IsOne(std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(TProofValueTextsTest, QuantitiesAreShownInTheDisplayUnitWhateverTheProofsUnitSystem) {
  // Both objects are made before any display unit is set, yet the two blocks below expect
  // different texts from them. The display unit must therefore be looked up when a value is
  // formatted, not when the object is built.
  const TProofQuantities metric(catalogue::TUnitSystem::usMetric);
  const TProofQuantities imperial(catalogue::TUnitSystem::usImperial);
  {
    const test::TFixedDisplayUnits units(false);
    EXPECT_EQ(metric.Force(23.61333), "23.61");
    EXPECT_EQ(metric.Force(23.61333, true), "23.61 kN");
    EXPECT_EQ(metric.Length(100), "100.0");
    EXPECT_EQ(metric.Area(67500), "67500");
    EXPECT_EQ(metric.Stress(28), "28.00");
    // For a stress the second argument drops the trailing zeros, so 28.00 becomes 28 and 27.5
    // keeps its decimal. For a force the same argument appends the unit.
    EXPECT_EQ(metric.Stress(28, true), "28");
    EXPECT_EQ(metric.Stress(27.5, true), "27.5");
    EXPECT_EQ(metric.Moment(1.5), "1.50");
    // 1000 lbf × 4.4482216 N/lbf = 4448.22 N = 4.45 kN; 4 in × 25.4 = 101.6 mm.
    EXPECT_EQ(imperial.Force(1000), "4.45");
    EXPECT_EQ(imperial.Length(4), "101.6");
    EXPECT_EQ(ForceSuffix(), "kN");
    EXPECT_EQ(LengthSuffix(), "mm");
    EXPECT_EQ(AreaSuffix(), "mm\u00B2");
    EXPECT_EQ(StressSuffix(), "N/mm\u00B2");
  }
  {
    // The braces end the metric guard first, so this one saves and later restores the state from
    // before the test.
    const test::TFixedDisplayUnits units(true);
    EXPECT_EQ(imperial.Force(8601.3952), "8601");
    EXPECT_EQ(imperial.Force(8601.3952, true), "8601 lbf");
    EXPECT_EQ(imperial.Length(4), "4.00");
    EXPECT_EQ(imperial.Area(144), "144.00");
    EXPECT_EQ(imperial.Stress(4000, true), "4000");
    // 10 kN / 4.4482216 N/lbf = 2248.09 lbf; 100 mm / 25.4 = 3.937 in.
    EXPECT_EQ(metric.Force(10), "2248");
    EXPECT_EQ(metric.Length(100), "3.94");
    EXPECT_EQ(ForceSuffix(), "lbf");
    EXPECT_EQ(StressSuffix(), "psi");
  }
}

}  // namespace
}  // namespace report
