// Which parts of the input pages show for a position: the rules of the material, geometry, anchor
// plate and loads pages, computed from the model alone so that they test without a display. A hidden
// input keeps its value, and never acts: the calculation reads it as its neutral value, or the page
// shows it wherever the calculation uses it.
// Threads: the interface thread (the rules read quantities in their display units).
#pragma once

#include "core/app/model/anchor_position.h"

namespace gui {

struct TMaterialVisibility {
  bool FReinforcementTension = false;
  bool FReinforcementShear = false;
  bool FReinforcementShearStirrups = false;
  bool FConcreteReinforcement = false;
  bool FEdgeReinforcement = false;
  bool FReinforcementSplitting = false;
  bool FNotEvaluateConcreteBreakout = false;  // both boxes
  bool FTemperatureRange = false;
  bool FInspection = false;
  bool FInstallDirection = false;
};
// aHasTemperatureRanges: the current anchors offer at least one temperature range.
TMaterialVisibility MaterialVisibility(const core::TAnchorPosition& aPosition, bool aHasTemperatureRanges);

struct TSpacingVisibility {
  bool FY1 = false;
  bool FY2 = false;
  bool FZ1 = false;
  bool FZ2 = false;
  bool Any() const { return FY1 || FY2 || FZ1 || FZ2; }
};
// The spacings an arrangement shows at its rotation (straight: exactly 0, 180 or -180 degrees); none
// for a value outside the arrangements.
TSpacingVisibility SpacingVisibility(core::TAnchorArrangement aArrangement, double aRotationAngle);

struct TGeometryVisibility {
  bool FEdgeDistanceLeft = false;
  bool FEdgeDistanceRight = false;
  bool FEdgeDistanceTop = false;
  bool FEdgeDistanceBottom = false;
  bool FRotation = false;
  bool FGroupEccentricity = false;  // the group position and the profile position
  TSpacingVisibility FSpacings;
};
TGeometryVisibility GeometryVisibility(const core::TAnchorPosition& aPosition);

struct TPlateVisibility {
  bool FShape = false;
  bool FWidth = false;
  bool FLength = false;
  bool FDiameter = false;
  bool FThickness = false;
  bool FStandOff = false;
  bool FStandOffDistance = false;  // and the restraint
};
TPlateVisibility PlateVisibility(const core::TAnchorPosition& aPosition);

struct TLoadsVisibility {
  bool FVuy = false;
  bool FVuz = false;
  bool FMux = false;
  bool FMuy = false;  // and M_uz
  bool FMomentsHeadline = false;
  bool FAciLoadConditions = false;  // the tension and shear condition headlines and boxes
  bool FLoadCombination = false;
  bool FSeismicCategoryCDEF = false;
  bool FIsSeismicEU = false;
  bool FSeismicCategory = false;  // and the 20 % box
  bool FSeismicDesignOptions = false;
  bool FSeismicCondition = false;
  bool FDisplacementLimits = false;
};
TLoadsVisibility LoadsVisibility(const core::TAnchorPosition& aPosition);

}  // namespace gui
