// The report's value texts and input-value rows with the Spanish language library bound. Expected texts
// are the Spanish wording the program's description quotes for each id; numbers are worked by hand in
// the comments (1 psi = 6.894757 kPa; sixteenths of an inch).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "core/app/texts/language_resources.h"
#include "foundation/format_settings.h"
#include "foundation/quantity_values.h"
#include "report/content/report_string_utils.h"
#include "report/content/report_utils.h"
#include "test_support/unit_state_guard.h"

namespace report {
namespace {

class TReportValuesTest : public ::testing::Test {
 protected:
  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  test_support::UnitStateGuard FUnits;
};

TEST(TInchFractionText, WritesExactSixteenthsAsFractionsAndAnyOtherValueAsADecimal) {
  struct TCase {
    bool FWithSign;
    int FDecimals;
    double FValue;
    const char* FText;
  };
  const TCase cases[] = {
      {true, -1, 3.25, "3 1/4\u2033"},       // 0.25 × 10000 = 2500: a quarter
      {true, -1, 0.375, "3/8\u2033"},        // below one inch: no whole part, no leading zero
      {true, -1, 0.37499, "0.37499\u2033"},  // 3749.9 truncates to 3749: no sixteenth
      {true, -1, 2.0, "2\u2033"},            // a whole number takes the %g path
      {true, -1, 1.0, "1\u2033"},            // no blank before the sign
      {true, -1, 0.3, "0.3\u2033"},
      {true, -1, 0.0625, "1/16\u2033"},
      {true, -1, 5.9375, "5 15/16\u2033"},
      {true, -1, 12.5, "12 1/2\u2033"},
      {false, -1, 3.25, "3 1/4"},
      {false, 2, 0.37499, "0.37"},  // fixed decimals when they are asked for
      {false, -1, -0.5, "-0.5"},    // a negative length is no fraction
  };
  for (const auto& c : cases)
    EXPECT_EQ(InchFractionText(c.FWithSign, c.FDecimals, c.FValue), c.FText) << c.FValue;
}

TEST(TInchFractionText, WritesDecimalsWithTheUsersSeparator) {
  const auto saved = foundation::FormatSettings();
  foundation::FormatSettings().DecimalSeparator = U',';
  EXPECT_EQ(InchFractionText(true, -1, 0.3), "0,3\u2033");
  foundation::FormatSettings() = saved;
}

TEST_F(TReportValuesTest, WritesLengthsInTheGlobalUnitOrAsInchFractions) {
  foundation::TLengthValue::SetGlobalUnit(foundation::lu_in);
  EXPECT_EQ(LengthText(true, true, 3.25), "3.250 in");  // inches carry three decimals
  EXPECT_EQ(LengthText(true, false, 3.25), "3 1/4\u2033");
  foundation::TLengthValue::SetGlobalUnit(foundation::lu_mm);
  EXPECT_EQ(LengthText(true, true, 150.0), "150 mm");
  EXPECT_EQ(TReportUtils::LengthValueText(150.0), "150");
}

TEST_F(TReportValuesTest, GivesTheLanguageTextOfEachEnumerationValueAndEmptyForOthers) {
  EXPECT_EQ(YesNoText(true), "S\u00ed");
  EXPECT_EQ(YesNoText(false), "No");
  EXPECT_EQ(InspectionText(catalogue::TACI_Inspection::inPeriodic), "Periódico");
  EXPECT_EQ(InstallDirectionText(catalogue::TAnchorInstallDirection::aid_Overhead), "Hacia arriba");
  EXPECT_EQ(InstallDirectionText(static_cast<catalogue::TAnchorInstallDirection>(7)), "");
  EXPECT_EQ(ConcreteConditionText(catalogue::TACI_ConcreteCondition::ccWaterFilledHoles), "Taladro inundado");
  EXPECT_EQ(LoadFactorText(catalogue::TAmerica_LoadFactors::lfACI318_Appendix_C), "ACI 318 Anexo C");
  EXPECT_EQ(LoadFactorText(catalogue::TAmerica_LoadFactors::lfCSA_23_3), "");
  EXPECT_EQ(AnchorArrangementText(core::TAnchorArrangement::da2_1), "Par de anclajes con agujero ranurado");
  EXPECT_EQ(AnchorArrangementText(static_cast<core::TAnchorArrangement>(40)), "");
  EXPECT_EQ(TensionHeaderText("[kN]"), "Tracci\u00f3n [kN]");
  EXPECT_EQ(ShearHeaderText("[kN]"), "Cortante [kN]");
}

TEST_F(TReportValuesTest, DatesTheReportByItsSetting) {
  // Day 45000 after 1899-12-30 is 2023-03-15 (the spreadsheet serial of that day).
  EXPECT_EQ(ReportDateText(core::TDateType::dtNone, 45000.0, 45001.0), "");
  EXPECT_EQ(ReportDateText(core::TDateType::dtSelected, 45000.0, 45001.0), "2023-03-15");
  EXPECT_EQ(ReportDateText(core::TDateType::dtCurrent, 45000.0, 45001.0), "2023-03-16");
  EXPECT_EQ(ReportDateText(core::TDateType::dtSelected, std::nan(""), 0.0), "");
}

TEST_F(TReportValuesTest, DatesTheReportInTheShortDateTheProgramInstalls) {
  // The day handed to the formatter is the calendar day: 45000 is 2023-03-15, 44929 is 71 days
  // earlier, 2023-01-03 (14 days back to March 1, 28 to February 1, 29 to January 3).
  SetShortDateFormatter([](int aYear, int aMonth, int aDay) {
    return std::to_string(aMonth) + "/" + std::to_string(aDay) + "/" + std::to_string(aYear % 100);
  });
  EXPECT_EQ(ReportDateText(core::TDateType::dtSelected, 45000.0, 0.0), "3/15/23");
  EXPECT_EQ(ReportDateText(core::TDateType::dtCurrent, 0.0, 44929.0), "1/3/23");
  EXPECT_EQ(ReportDateText(core::TDateType::dtSelected, std::nan(""), 0.0), "");
  SetShortDateFormatter({});
  EXPECT_EQ(ReportDateText(core::TDateType::dtSelected, 45000.0, 0.0), "2023-03-15");
}

TEST_F(TReportValuesTest, WritesTheCompressiveStrengthAsPsiInBothUnitSystems) {
  using catalogue::TUnitSystem;
  const TReportRow imperial = TReportUtils::GetConcreteCompressiveStrengthACI(
      catalogue::TACI_ConcreteCompressiveStrength::ccs4000, TUnitSystem::usImperial);
  EXPECT_EQ(imperial, (TReportRow{"Hormig\u00f3n (peso normal)",
                                  "Resistencia a compresi\u00f3n del hormig\u00f3n", "", "4000", "psi"}));
  // 4000 psi × 6.894757 kPa = 27 579 kPa = 27.579 N/mm², written with one decimal.
  const TReportRow metric = TReportUtils::GetConcreteCompressiveStrengthACI(
      catalogue::TACI_ConcreteCompressiveStrength::ccs4000, TUnitSystem::usMetric);
  EXPECT_EQ(metric[3], "4000 psi (27.6 N/mm\u00b2)");
  EXPECT_EQ(metric[4], "");
}

TEST_F(TReportValuesTest, LeavesOutSpacingsOfZeroAndEdgesThatDoNotExist) {
  EXPECT_TRUE(TReportUtils::GetAchsabstand_sy1(0.0).empty());
  const TReportRow tiny = TReportUtils::GetAchsabstand_sz2(1e-6);
  ASSERT_EQ(tiny.size(), 5U);
  EXPECT_EQ(tiny[2], "{z}_{2}");
  EXPECT_EQ(tiny[4], "mm");
  EXPECT_TRUE(TReportUtils::GetEdgeDistance_Top(false, 100.0).empty());
  EXPECT_EQ(TReportUtils::GetEdgeDistance_Left(true, 100.0),
            (TReportRow{"Distancias de bordes / Espesor del hormig\u00f3n", "Distancia al borde izquierdo",
                        "", "100", "mm"}));
}

TEST_F(TReportValuesTest, BuildsLoadRowsWithTheirFormulaSymbols) {
  EXPECT_EQ(TReportUtils::GetNormalkraft_Nu(12.5, "u"),
            (TReportRow{"Carga", "Tracci\u00f3n", "{N}_{u}", "12.50", "kN"}));
  EXPECT_EQ(TReportUtils::GetBiegemoment_Muy(1.0, "yd")[2], "{M}_{yd}");
  EXPECT_EQ(TReportUtils::GetRotationAngle(29.6),
            (TReportRow{"Anclaje", "Rotaci\u00f3n", "", "30", "\u00b0"}));
}

TEST_F(TReportValuesTest, PutsTensionBeforeShearInTheSectionForceRow) {
  // The builder receives V first and N second; the row reads anchor, N, V.
  EXPECT_EQ(TReportUtils::GetSchnittkraefte(3, 4.0, 12.5), (TReportRow{"3", "12.50 kN", "4.00 kN"}));
}

TEST(TUnitSystemGate, BuildsOnlyWhereTheLengthUnitBelongsToThePositionsUnitSystem) {
  using catalogue::TUnitSystem;
  using namespace foundation;
  constexpr auto metric = TUnitSystem::usMetric;
  constexpr auto imperial = TUnitSystem::usImperial;
  struct TCase {
    bool FACI318;
    TUnitSystem FPosition;
    std::optional<TUnitSystem> FAnchor;
    TLengthUnit FLength;
    bool FConsistent;
  };
  const TCase cases[] = {
      {true, metric, metric, lu_mm, true},        {true, metric, metric, lu_m, true},
      {true, metric, imperial, lu_mm, false},  // an inch anchor in a metric report
      {true, metric, std::nullopt, lu_mm, false}, {true, metric, metric, lu_in, false},
      {true, imperial, metric, lu_in, true},  // the anchor's own system is not compared
      {true, imperial, imperial, lu_ft, true},    {true, imperial, imperial, lu_mm, false},
      {false, metric, std::nullopt, lu_cm, true}, {false, metric, imperial, lu_mm, true},
      {false, imperial, imperial, lu_in, false},  {false, metric, metric, lu_km, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUnitSystemConsistent(c.FACI318, c.FPosition, c.FAnchor, c.FLength), c.FConsistent)
        << c.FACI318 << " " << static_cast<int>(c.FPosition) << " " << static_cast<int>(c.FLength);
    EXPECT_EQ(UnitSystemMismatchText(c.FACI318, c.FPosition, c.FAnchor, c.FLength).empty(), c.FConsistent);
  }
  EXPECT_EQ(
      UnitSystemMismatchText(true, metric, imperial, lu_mm),
      "The report is not built: the position is in metric units, the anchor's data are imperial and lengths "
      "are shown in mm");
}

}  // namespace
}  // namespace report
