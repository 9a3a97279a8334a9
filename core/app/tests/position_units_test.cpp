#include "core/app/model/position_units.h"

#include <gtest/gtest.h>

#include "foundation/quantity_values.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TUnitSystem;
using namespace foundation;

TEST(SwitchUnitSystem, ExpressesEveryQuantityInTheNewUnitsKeepingItsSize) {
  test_support::UnitStateGuard units;
  TAnchorPosition position;
  position.SetUnitSystem(TUnitSystem::usMetric, true);
  position.Init();
  position.Geometry().AnchorGroup().SetArrangement(TAnchorArrangement::da2_0);
  position.Geometry().Concrete().FThickness.SetValueAndUnit(254, lu_mm, true);
  position.Loads().FN_u.SetValueAndUnit(4.448222, fu_kN, true);
  position.Profile().FPositionZ.SetValueAndUnit(25.4, lu_mm, true);
  position.Seismic().FDLSShearEU.SetValueAndUnit(12.7, lu_mm, true);
  const double anchorY = position.Geometry().AnchorGroup().Positions()[1]->FPositionY.GetValueIn(lu_mm);

  SwitchUnitSystem(position, TUnitSystem::usImperial, true);

  // 254 mm = 10 in; 4.448222 kN = 1000 lbf (1 lbf = 4.448222 N); 25.4 mm = 1 in; 12.7 mm = 0.5 in.
  EXPECT_EQ(position.Geometry().Concrete().FThickness.InternalUnit(), lu_in);
  EXPECT_NEAR(position.Geometry().Concrete().FThickness.GetValueIn(lu_in), 10.0, 1e-12);
  EXPECT_EQ(position.Loads().FN_u.InternalUnit(), fu_lbf);
  EXPECT_NEAR(position.Loads().FN_u.GetValueIn(fu_lbf), 1000.0, 1e-3);
  EXPECT_EQ(position.Profile().FPositionZ.InternalUnit(), lu_in);
  EXPECT_NEAR(position.Profile().FPositionZ.GetValueIn(lu_in), 1.0, 1e-12);
  EXPECT_NEAR(position.Seismic().FDLSShearEU.GetValueIn(lu_in), 0.5, 1e-12);
  const auto& anchor = position.Geometry().AnchorGroup().Positions()[1]->FPositionY;
  EXPECT_EQ(anchor.InternalUnit(), lu_in);
  EXPECT_NEAR(anchor.GetValueIn(lu_mm), anchorY, 1e-9);
  EXPECT_EQ(position.Material().FMaxShortTermTemperature.InternalUnit(), tu_GradFahrenheit);
  // 43 °C = 43 × 9 / 5 + 32 = 109.4 °F.
  EXPECT_NEAR(position.Material().FMaxShortTermTemperature.GetValueIn(tu_GradFahrenheit), 109.4, 1e-9);
}

}  // namespace
}  // namespace core
