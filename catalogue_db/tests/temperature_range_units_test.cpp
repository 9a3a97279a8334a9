// The temperatures of an ACI 318 temperature range are in the unit system of its record: °F in the
// imperial record, °C in the metric one, as the sample catalogue stores them and the mapper reads
// them. A design temperature is put to each record in that record's unit.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/duebel_aci318.h"
#include "catalogue/temperaturbereich.h"
#include "catalogue_db/catalogue_session.h"
#include "catalogue_db/tests/catalogue_fixtures.h"

using namespace catalogue;

namespace {

TEST(TTemperaturbereichACI318, AnImperialRecordChoosesItsRangeInFahrenheitAndAMetricOneInCelsius) {
  const auto session =
      TCatalogueSession::Open({catalogue_test::SampleCatalogue(), catalogue_test::SampleCatalogueKeyFile()},
                              DefaultDuebelMapperClasses());
  ASSERT_TRUE(session->LoadTables(840)) << session->LastLoadError();
  // One service temperature, 150 °F = (150 − 32) / 1.8 = 65.56 °C. data/README.md: every adhesive
  // has range A (130 °F = 54.4 °C short term) and range B (176 °F = 80 °C) with three quarters of
  // A's bond strength (1/2 in rod: 1050 psi = 7.24 N/mm² and 788 psi = 5.43 N/mm²). 150 °F lies
  // above A, so B.
  const double fahrenheit = 150.0;
  const double celsius = (fahrenheit - 32.0) / 1.8;
  const auto adhesives = session->ReaderACI()->GetAllDuebelAmericaList()->GetByIsAdhesive(true);
  for (TCustomDuebelAmerica* duebel : *adhesives) {
    SCOPED_TRACE(duebel->Bezeichnung());
    auto* adhesive = dynamic_cast<TDuebel_ACI318_Adhesive*>(duebel);
    ASSERT_NE(adhesive, nullptr);

    adhesive->SetUnitSystem(TUnitSystem::usImperial);
    const TTemperaturbereichACI318* imperial = adhesive->GetTemperaturbereich(fahrenheit);
    ASSERT_NE(imperial, nullptr);
    EXPECT_DOUBLE_EQ(imperial->KurzzeitTemperatur(), 176.0);
    // The same number taken as °C would put the anchor into range A: cooler, and a higher bond
    // strength than the service temperature allows.
    const TTemperaturbereichACI318* misread = adhesive->GetTemperaturbereich(celsius);
    ASSERT_NE(misread, nullptr);
    EXPECT_DOUBLE_EQ(misread->KurzzeitTemperatur(), 130.0);
    EXPECT_GT(misread->Tau_Rk_cr_dry_ci(), imperial->Tau_Rk_cr_dry_ci());

    adhesive->SetUnitSystem(TUnitSystem::usMetric);
    const TTemperaturbereichACI318* metric = adhesive->GetTemperaturbereich(celsius);
    ASSERT_NE(metric, nullptr);
    EXPECT_DOUBLE_EQ(metric->KurzzeitTemperatur(), 80.0);
    // Both records chose the same range (1 psi = 0.00689476 N/mm², the metric record rounded to
    // 0.01 N/mm²): 788 psi × 0.00689476 = 5.433 N/mm² for the 1/2 in rod.
    EXPECT_NEAR(imperial->Tau_Rk_cr_dry_ci() * 0.00689476, metric->Tau_Rk_cr_dry_ci(), 0.01);
    // And its limits agree: 176 °F = 80 °C, 122 °F = 50 °C.
    EXPECT_NEAR((imperial->KurzzeitTemperatur() - 32.0) / 1.8, metric->KurzzeitTemperatur(), 0.05);
    EXPECT_NEAR((imperial->LangzeitTemperatur() - 32.0) / 1.8, metric->LangzeitTemperatur(), 0.05);
  }
  EXPECT_EQ(adhesives->Count(), 34u);  // data/README.md: 34 of the 128 anchors are adhesive
}

}  // namespace
