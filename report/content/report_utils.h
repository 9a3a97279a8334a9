// The rows of the report's input-value table and section-force table. An input-value row holds five
// texts (group heading, label, formula in the report's formula language or empty, value, unit suffix or
// empty); an empty row means the value does not apply and no record is added. Values are doubles in
// the current display (global) unit of their quantity; labels come from the language library.
// Threads: the interface thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/duebel_types.h"
#include "core/app/model/anchor_types.h"
#include "foundation/units.h"

namespace report {

using TReportRow = std::vector<std::string>;

// Whether the report's numbers can be written in the display length unit: an ACI 318 position in
// metric units with a metric anchor and a metric length unit (mm, cm, m), or an imperial position with
// inches or feet (the anchor's own unit system is not compared then); any other design method in
// metric units with a metric length unit. aAnchorUnitSystem: the selected anchor's, when there is one.
bool IsUnitSystemConsistent(bool aIsACI318, catalogue::TUnitSystem aPositionUnitSystem,
                            std::optional<catalogue::TUnitSystem> aAnchorUnitSystem,
                            foundation::TLengthUnit aGlobalLengthUnit);
// The readable reason a report is not built for that combination; empty when it is consistent.
std::string UnitSystemMismatchText(bool aIsACI318, catalogue::TUnitSystem aPositionUnitSystem,
                                   std::optional<catalogue::TUnitSystem> aAnchorUnitSystem,
                                   foundation::TLengthUnit aGlobalLengthUnit);

class TReportUtils {
 public:
  // Plain value texts in the global unit, without suffix.
  static std::string LengthValueText(double aValue);
  static std::string ForceValueText(double aValue);
  static std::string MomentValueText(double aValue);

  // Material.
  static TReportRow GetConcreteCompressiveStrengthACI(catalogue::TACI_ConcreteCompressiveStrength aClass,
                                                      catalogue::TUnitSystem aUnitSystem);
  static TReportRow GetConcreteCompressiveStrengthEU(catalogue::TMemberStrengthClassType aClass);
  static TReportRow GetConcreteCracked(bool aValue);
  static TReportRow GetReinforcementTension(bool aValue);
  static TReportRow GetReinforcementShear(bool aValue);
  static TReportRow GetReinforcementShearStirrups(bool aValue);
  static TReportRow GetReinforcementSplitting(bool aValue);
  static TReportRow GetEvaluateConcreteBreakoutTension(bool aValue);
  static TReportRow GetEvaluateConcreteBreakoutShear(bool aValue);
  static TReportRow GetReinforcementArea(catalogue::TFlaechenbewehrungType aValue);
  static TReportRow GetReinforcementEdge(catalogue::TRandbewehrungType aValue);
  static TReportRow GetMaxShortTermTemperature(double aTemperature);
  static TReportRow GetMaxLongTermTemperature(double aTemperature);
  // The temperature range of the approval the design took: its short-term / long-term maxima, given in
  // aUnit (the record's unit), shown in the display unit.
  static TReportRow GetAppliedTemperatureRange(double aShortTerm, double aLongTerm,
                                               foundation::TTemperatureUnit aUnit);
  static TReportRow GetInspection(catalogue::TACI_Inspection aValue);
  static TReportRow GetInstallationCondition(catalogue::TACI_ConcreteCondition aValue);
  static TReportRow GetInstallDirection(catalogue::TAnchorInstallDirection aValue);

  // Geometry.
  static TReportRow GetAnchorArrangement(core::TAnchorArrangement aValue);
  // The group designed where the anchors are not the layout's: "Group of 3 anchors".
  static TReportRow GetAnchorGroupOf(int aCount);
  // The anchors in slotted holes of a layout that has none, or of a group that is not its layout's
  // ("#1 (y), #3 (z)").
  static TReportRow GetSlottedAnchors(const std::string& aAnchors);
  static TReportRow GetRotationAngle(double aDegrees);
  static TReportRow GetExzentrizitaet_y(double aLength);
  static TReportRow GetExzentrizitaet_z(double aLength);
  // Empty for a spacing of exactly zero.
  static TReportRow GetAchsabstand_sy1(double aLength);
  static TReportRow GetAchsabstand_sy2(double aLength);
  static TReportRow GetAchsabstand_sz1(double aLength);
  static TReportRow GetAchsabstand_sz2(double aLength);
  // Empty when the edge does not exist.
  static TReportRow GetEdgeDistance_Left(bool aEdgeExists, double aLength);
  static TReportRow GetEdgeDistance_Right(bool aEdgeExists, double aLength);
  static TReportRow GetEdgeDistance_Bottom(bool aEdgeExists, double aLength);
  static TReportRow GetEdgeDistance_Top(bool aEdgeExists, double aLength);
  static TReportRow GetConcreteThickness(double aLength);
  static TReportRow GetAnchorplateShape(catalogue::TAnchorPlateShape aValue);
  static TReportRow GetAnchorplateWidth(double aLength);
  static TReportRow GetAnchorplateLength(double aLength);
  static TReportRow GetAnchorplateDiameter(double aLength);
  static TReportRow GetAnchorplateThickness(double aLength);

  // Loads; aSubscript is the formula's subscript ("u", "uy", … or the European "d", "yd", …).
  static TReportRow GetNormalkraft_Nu(double aForce, const std::string& aSubscript);
  static TReportRow GetQuerkraft_Vuy(double aForce, const std::string& aSubscript);
  static TReportRow GetQuerkraft_Vuz(double aForce, const std::string& aSubscript);
  static TReportRow GetBiegemoment_Mux(double aMoment, const std::string& aSubscript);
  static TReportRow GetBiegemoment_Muy(double aMoment, const std::string& aSubscript);
  static TReportRow GetBiegemoment_Muz(double aMoment, const std::string& aSubscript);
  static TReportRow GetSustainedTension(bool aValue);
  static TReportRow GetBuiltUpGroutPads(bool aValue);
  static TReportRow GetLoadFactor(catalogue::TAmerica_LoadFactors aValue);
  static TReportRow GetSeismicCategoryCDEorF(bool aValue);

  // The section-force row: anchor number, tension N with unit, shear V with unit (in that order,
  // whatever order the arguments come in).
  static TReportRow GetSchnittkraefte(int aAnchorNumber, double aShearV, double aTensionN);
};

}  // namespace report
