// The one table of the input ids of an anchor position and of the project information: for every id
// the control that edits it, the kind of control, the quantity it shows, its limits, how a change is
// written back and which further change items the write queues. The page binders bind and write back
// through this table, and a table test runs over every row.
// Threads: any; the table is immutable.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/duebel_types.h"

namespace gui {

enum class TInputKind {
  ikCurrencyEdit,
  ikSpinEdit,
  ikCheckBox,
  ikComboBox,
  ikImageComboBox,
  ikTextEdit,
  ikMemo,
  ikDateEdit,
  ikPage
};

// What a number control shows: a length, force or moment in its display unit, or a plain number.
enum class TQuantityKind { qkNone, qkLength, qkForce, qkMoment, qkPlain, qkAngle };

// The limits of a number control. L and F follow the unit system: 40 in or 1000 mm, 1 000 000 lbf
// (lbf·ft) or 1000 kN (kNm).
enum class TLimitKind {
  lkNone,
  lkZeroToL,
  lkPlusMinusL,
  lkSpacing,  // 0 .. L, and a negative number is refused rather than clamped (see LimitsOf)
  lkPlusMinusF,
  lkZeroToF,  // the seismic displacement limits: a length (see LimitsOf)
  lkRestraint,
  lkAngle
};

enum class TWriteBack {
  wbCompare,      // written and marked modified only when the shown value differs from the model
  wbAlways,       // written and marked modified on every change event
  wbProjectInfo,  // text of the project: written on leaving, marks modified, queues nothing else
  wbPage          // written by the page itself
};

struct TInputItem {
  std::int32_t FId;
  std::string_view FControl;
  TInputKind FKind;
  TQuantityKind FQuantity;
  TLimitKind FLimits;
  TWriteBack FWriteBack;
  // Change items queued after the id itself, in this order.
  std::vector<std::int32_t> FFurther;
};

struct TNumberLimits {
  double FMin = 0;
  double FMax = 0;
  // A negative number is refused (the old value stays) instead of being clamped to FMin.
  bool FRefuseNegative = false;
};

// Every row, ordered by id.
std::span<const TInputItem> InputItems();
// The row of aId, or null.
const TInputItem* FindInputItem(std::int32_t aId);
// The limits of a row in the unit system, as numbers of the control's display unit. The seismic
// displacement limits (lkZeroToF) are lengths: their maximum is L, never the force limit. An anchor
// spacing (lkSpacing) is a distance between anchors: the group builds a mirrored layout from a negative
// one and keeps only its size, so the sign is refused rather than taken.
TNumberLimits LimitsOf(TLimitKind aLimits, catalogue::TUnitSystem aUnitSystem);

// Ids the pages name.
enum TInputId : std::int32_t {
  iiCompressiveStrength = 1001,
  iiZone = 1002,
  iiInspection = 1005,
  iiInstallationCondition = 1006,
  iiReinforcementTension = 1007,
  iiReinforcementShear = 1008,
  iiReinforcementShearStirrups = 1009,
  iiReinforcementSplitting = 1010,
  iiInstallDirection = 1011,
  iiConcreteReinforcement = 1012,
  iiEdgeReinforcement = 1013,
  iiNotEvaluateConcreteTension = 1014,
  iiNotEvaluateConcreteShear = 1015,
  iiConcreteThickness = 2001,
  iiEdgeLeft = 2002,
  iiEdgeDistanceLeft = 2003,
  iiEdgeRight = 2004,
  iiEdgeDistanceRight = 2005,
  iiEdgeBottom = 2006,
  iiEdgeDistanceBottom = 2007,
  iiEdgeTop = 2008,
  iiEdgeDistanceTop = 2009,
  iiPlateShape = 2010,
  iiPlateWidth = 2011,
  iiPlateLength = 2012,
  iiPlateDiameter = 2013,
  iiPlateThickness = 2014,
  iiPlateVisible = 2015,
  iiArrangement = 2016,
  iiSpacingY1 = 2018,
  iiSpacingY2 = 2019,
  iiSpacingZ1 = 2020,
  iiSpacingZ2 = 2021,
  iiRotationAngle = 2022,
  iiGroupPositionY = 2023,
  iiGroupPositionZ = 2024,
  iiStandOffType = 2025,
  iiStandOffDistance = 2026,
  iiStandOffRestraint = 2027,
  iiLoadFactor = 3001,
  iiNu = 3002,
  iiVuy = 3003,
  iiVuz = 3004,
  iiMux = 3005,
  iiMuy = 3006,
  iiMuz = 3007,
  iiBuiltUpGroutPads = 3008,
  iiSustainedTension = 3009,
  iiProfilePositionY = 4001,
  iiProfilePositionZ = 4002,
  iiProjectName = 5000,
  iiProjectNumber = 5001,
  iiProjectDeadline = 5002,
  iiProjectComment = 5003,
  iiSeismicCategoryCDEF = 10000,
  iiIsSeismicEU = 10001,
  iiSeismicCategory = 10002,
  iiLoadLessThan20Percent = 10003,
  iiSeismicDesignOptions = 10004,
  iiSeismicCondition = 10005,
  iiDisplacementLimitTension = 10006,
  iiDisplacementLimitShear = 10007,
};

// The first id of the contractor's, sub-contractor's and engineer's six rows (name, contact, address,
// telephone, fax, e-mail).
inline constexpr std::int32_t cInfoContractor = 5021;
inline constexpr std::int32_t cInfoSubContractor = 5031;
inline constexpr std::int32_t cInfoEngineer = 5041;

}  // namespace gui
