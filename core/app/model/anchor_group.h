// The anchor group of a position: which standard layout the anchors follow, the group's reference point,
// its rotation, the four axis spacings and the anchors that result, with their slotted holes. The group
// keeps spacings and anchors in step: assigning a spacing rebuilds the anchors, and every rebuild, move
// or turn measures the spacings again from the anchors.
//
// Units: the reference point, the anchor coordinates, the spacings and Left/Right/Bottom/Top are read
// and written as numbers in the display length unit (foundation::TLengthValue's global unit); where a
// name says millimetres, it is millimetres. Angles are in degrees, positive clockwise in the frame
// y to the right, z upwards. The group owns its anchors. Interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/app/model/anchor_group_layout.h"
#include "core/app/model/anchor_types.h"
#include "core/app/model/custom_parameter.h"
#include "foundation/point.h"
#include "foundation/quantity_values.h"
#include "persistence/generic_lists.h"
#include "persistence/quantity_descriptions.h"
#include "persistence/xpersistence_attributes.h"

namespace core {

// One anchor of a group.
class TAnchorPositionItem : public TCustomParameter {
 public:
  std::int32_t FID = 0;                 // 0, 1, 2, ... in the order the group generated its anchors
  foundation::TLengthValue FPositionY;  // absolute, in the plate's frame (origin at the plate centre)
  foundation::TLengthValue FPositionZ;
  TLangloch FLangloch = TLangloch::llNone;

  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue) { FID = aValue; }
  double Y() const { return FPositionY.Value(); }
  void SetY(double aValue) { FPositionY.SetValueInGlobalUnit(aValue, true); }
  double Z() const { return FPositionZ.Value(); }
  void SetZ(double aValue) { FPositionZ.SetValueInGlobalUnit(aValue, true); }
  TLangloch Langloch() const { return FLangloch; }
  void SetLangloch(TLangloch aValue) { FLangloch = aValue; }

  // Both coordinates := 0 mm.
  void Init() override;
  // Y := aPoint.x, Z := aPoint.y, both in millimetres.
  void SetPoint(const foundation::TPoint2D& aPoint);
  // (Y, Z) in aLengthUnit.
  foundation::TPoint2D ToPoint2D(foundation::TLengthUnit aLengthUnit) const;
  // The direction of the slot: 90 for a vertical slot, 0 otherwise.
  double LanglochAngleInDeg() const;

  DV_CLASS(TAnchorPositionItem, TCustomParameter, "ParameterAnchorGroup")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPositionItem>& c) {
    c.Field(DV_FIELD(FID));
    c.Field(DV_FIELD(FPositionY));
    c.Field(DV_FIELD(FPositionZ));
    c.Field(DV_FIELD(FLangloch));
  }
};

using TAnchorPositionItems = persistence::TObjectList<TAnchorPositionItem>;

class TAnchorGroup : public TCustomParameter {
 public:
  // Empty anchor list, reference point and spacings zero; each spacing rebuilds the anchors when it is
  // assigned without the silent flag. Nothing is initialised: call Init.
  TAnchorGroup();

  TAnchorArrangement FArrangement = TAnchorArrangement::da1_0;
  TAnchorPositionItems FPositions;      // the anchors, in generation order
  foundation::TLengthValue FPositionY;  // reference point of the group; no callback
  foundation::TLengthValue FPositionZ;
  double FRotationAngle = 0.0;    // degrees
  foundation::TLengthValue FSy1;  // horizontal spacings
  foundation::TLengthValue FSy2;
  foundation::TLengthValue FSz1;  // vertical spacings
  foundation::TLengthValue FSz2;

  TAnchorArrangement Arrangement() const { return FArrangement; }
  // Nothing when aValue is the current arrangement and the anchors are its layout's (IsItsLayout).
  // Otherwise the group turns back to 0 degrees, takes the arrangement and its default spacings and
  // rebuilds.
  void SetArrangement(TAnchorArrangement aValue);
  TAnchorPositionItems& Positions() { return FPositions; }
  const TAnchorPositionItems& Positions() const { return FPositions; }
  double RotationAngle() const { return FRotationAngle; }
  // Turns the existing anchors about the reference point to aValue, then sets the slots and measures the
  // spacings. A NaN or infinite angle is ignored.
  void SetRotationAngle(double aValue);
  double PositionY() const { return FPositionY.Value(); }
  double PositionZ() const { return FPositionZ.Value(); }
  // Moves the reference point and every anchor with it (nothing when the value is unchanged or not
  // finite), then measures the spacings.
  void SetPositionY(double aValue);
  void SetPositionZ(double aValue);
  // The spacings; assigning one (not silently) rebuilds the anchors, unless they are not the layout's
  // (IsItsLayout): a spacing measures a layout, and no edit of one adds, drops or moves anchors a file
  // placed otherwise; the spacings then stay measured from the anchors. Choosing an arrangement (again)
  // builds its layout.
  foundation::TLengthValue& Achsabstand_Sy1() { return FSy1; }
  foundation::TLengthValue& Achsabstand_Sy2() { return FSy2; }
  foundation::TLengthValue& Achsabstand_Sz1() { return FSz1; }
  foundation::TLengthValue& Achsabstand_Sz2() { return FSz2; }
  const foundation::TLengthValue& Achsabstand_Sy1() const { return FSy1; }
  const foundation::TLengthValue& Achsabstand_Sy2() const { return FSy2; }
  const foundation::TLengthValue& Achsabstand_Sz1() const { return FSz1; }
  const foundation::TLengthValue& Achsabstand_Sz2() const { return FSz2; }

  int Count() const { return static_cast<int>(FPositions.Count()); }
  bool IsSingleAnchor() const;
  bool IsZweierOderDreierGruppe() const;  // two or three in a row
  bool HasLangloecher() const;            // an arrangement with slotted holes
  // Whether the anchors are the group the arrangement names: as many as it has, each in the slot it gives
  // that anchor at the group's angle (at an angle the layout has no slots for, a slotted one in any
  // direction). A project file may hold another group under a layout's name; the design takes the anchors.
  bool IsItsLayout() const;
  // Extreme coordinates of the anchors; 0 for an empty list.
  double Left() const;
  double Right() const;
  double Bottom() const;
  double Top() const;
  double MaxAchsabstandY() const;
  double MaxAchsabstandZ() const;
  // Those of Sy1, Sy2, Sz1, Sz2 that are not zero, in this order; the pointers observe the group's own.
  std::vector<const foundation::TLengthValue*> Achsabstaende() const;
  // The first anchor with that ID, or null; the group keeps ownership.
  TAnchorPositionItem* GetPositionById(int aId) const;
  // The reference point.
  foundation::TPoint2D ToPoint2D() const;
  // Centre of the anchors' bounding box in millimetres, z = 0; (0, 0, 0) for an empty list.
  foundation::TPoint3D GetCenter() const;

  // Reference point (0, 0), one anchor at (0, 0) without slot, angle 0, all spacings 0.
  void Init() override;

  DV_CLASS(TAnchorGroup, TCustomParameter, "ParameterAnchorGroup")
  static void DvDescribe(persistence::TClassBuilder<TAnchorGroup>& c) {
    c.Field(DV_FIELD(FArrangement));
    c.Field(DV_FIELD(FPositions), persistence::xPersistence::PersistObjectList(true));
    c.Field(DV_FIELD(FPositionY));
    c.Field(DV_FIELD(FPositionZ));
    c.Field(DV_FIELD(FRotationAngle));
    c.Field(DV_FIELD(FSy1));
    c.Field(DV_FIELD(FSy2));
    c.Field(DV_FIELD(FSz1));
    c.Field(DV_FIELD(FSz2));
    c.Omit(DV_FIELD(FChoosingLayout));
  }

 private:
  // Empties the list and generates the arrangement's anchors from the spacings at the whole angle. At an
  // angle the layouts have no table for, the anchors are generated at 0 degrees with their slots and
  // turned to the angle, as if the group had been built at 0 and then turned; the current spacings are
  // then read as the spacings at 0 degrees.
  void BuildPositions();
  void SpacingChanged();
  void GenerateAt(int aQuarterTurns);
  void AddAnchor(TLangloch aSlot, double aDY, double aDZ);
  std::int32_t NextFreeId() const;
  void SetDefaultSpacings();
  void SetSlottedHoles();
  void UpdateSpacings();
  void MovePositions(double aDY, double aDZ);
  void RotatePositions(double aAngle);
  TAnchorSpacings Spacings() const;

  bool FChoosingLayout = false;  // an arrangement is being built: its spacings rebuild the anchors
};

// The anchors of aGroup in slotted holes where its layout has none (a project file may hold them; the
// design takes them): numbered from 1 with the slot's direction, "#1 (y), #3 (z)"; empty for a layout
// with slotted holes or anchors without any.
std::string SlottedAnchorsAgainstLayout(const TAnchorGroup& aGroup);

// Every anchor of aGroup in a slotted hole, "#1 (y), #3 (z)" as above; empty when none is.
std::string SlottedAnchors(const TAnchorGroup& aGroup);

// The number of anchors the arrangement places.
int LayoutAnchorCount(TAnchorArrangement aArrangement);

}  // namespace core
