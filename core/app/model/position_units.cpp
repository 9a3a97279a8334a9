/*
 * Re-expresses the quantities of a position in the current display units without changing their
 * size. The fields are named one by one, part by part, so a new quantity field is converted only
 * once it is added here. The display units are process-wide and have to be set before the
 * conversion runs.
 */
#include "core/app/model/position_units.h"

namespace core {

namespace {

// Value() is already in the display unit, so number and unit match: 10 in becomes 254 mm when
// millimetres are displayed.
template <typename Quantity>
void ToDisplayUnit(Quantity& aValue) {
  aValue.SetValueAndUnit(aValue.Value(), Quantity::GetGlobalUnit(), true);
}

template <typename... Quantity>
void AllToDisplayUnit(Quantity&... aValues) {
  (ToDisplayUnit(aValues), ...);
}

}  // namespace

void ConvertToDisplayUnits(TAnchorPosition& aPosition) {
  TMaterial& m = aPosition.Material();
  AllToDisplayUnit(m.FMaxShortTermTemperature, m.FMaxLongTermTermparature);
  TConcrete& c = aPosition.Geometry().Concrete();
  AllToDisplayUnit(c.FThickness, c.FEdgeDistanceLeft, c.FEdgeDistanceRight, c.FEdgeDistanceBottom,
                   c.FEdgeDistanceTop);
  TAnchorPlate& p = aPosition.Geometry().AnchorPlate();
  AllToDisplayUnit(p.FWidth, p.FLength, p.FThickness, p.FStandOffDistance);
  TAnchorGroup& g = aPosition.Geometry().AnchorGroup();
  AllToDisplayUnit(g.FPositionY, g.FPositionZ, g.FSy1, g.FSy2, g.FSz1, g.FSz2);
  for (std::size_t i = 0; i < g.FPositions.Count(); ++i)
    AllToDisplayUnit(g.FPositions[i]->FPositionY, g.FPositions[i]->FPositionZ);
  AllToDisplayUnit(aPosition.Profile().FPositionY, aPosition.Profile().FPositionZ);
  TLoads& l = aPosition.Loads();
  AllToDisplayUnit(l.FN_u, l.FV_uy, l.FV_uz, l.FM_ux, l.FM_uy, l.FM_uz);
  AllToDisplayUnit(aPosition.Seismic().FDLSTensionEU, aPosition.Seismic().FDLSShearEU);
}

void SwitchUnitSystem(TAnchorPosition& aPosition, catalogue::TUnitSystem aUnitSystem,
                      bool aSetDiameterUnitSystem) {
  // Must come first, as it sets the display units; the other way round the values would be
  // converted to the old ones.
  aPosition.SetUnitSystem(aUnitSystem, aSetDiameterUnitSystem);
  ConvertToDisplayUnits(aPosition);
}

}  // namespace core
