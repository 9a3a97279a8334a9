/*
 * Decides from an anchor position's arrangement, coordinates and rotation which loads it can take.
 * Both shear questions run through IsShearPossible, which is written once and gets what differs
 * between the directions from a TShearAxis: cAlongY reads z coordinates and cAlongZ reads y
 * coordinates. The twist question needs the arrangement alone. TLoadPositionRules hands the same
 * shear answers to the project-wide check.
 */
#include "core/app/model/load_positions.h"

#include <vector>

#include "foundation/custom_unit.h"

namespace core {

namespace {

using foundation::lu_mm;

// The two axes a shear can act along; everything of the rule that differs between them.
struct TShearAxis {
  // The load point's coordinate across the shear (z for V_uy, y for V_uz).
  const foundation::TLengthValue& (*LoadPoint)(const TAnchorPosition&);
  // The accessors return references into the position, so nothing is copied and the position must
  // outlive the comparison.
  const foundation::TLengthValue& (*AnchorCoordinate)(const TAnchorPositionItem&);
  const foundation::TLengthValue& (*GroupPosition)(const TAnchorGroup&);
  // da2_2 compares with the last anchor for V_uy and with the first for V_uz.
  bool UseLastAnchor;
  // The exact angles at which da4_4's slots leave this shear to its anchors.
  std::vector<double> SlotAngles;
};

bool SameCoordinate(const foundation::TLengthValue& aLeft, const foundation::TLengthValue& aRight) {
  return foundation::unit_math::Equal(aLeft.GetValueIn(lu_mm), aRight.GetValueIn(lu_mm));
}

// The load point must lie at the average of the anchor coordinates: with anchors at 0, 0, 100 and
// 100 mm that is 50 mm.
bool IsAtMean(const TShearAxis& aAxis, const TAnchorPosition& aPosition) {
  const TAnchorPositionItems& anchors = aPosition.Geometry().AnchorGroup().Positions();
  // Without anchors there is nothing to compare with; the project-wide check names the empty group.
  if (anchors.IsEmpty()) return true;
  double sum = 0;
  for (std::size_t i = 0; i < anchors.Count(); ++i)
    sum += aAxis.AnchorCoordinate(*anchors[i]).GetValueIn(lu_mm);
  const double mean = sum / static_cast<double>(anchors.Count());
  return foundation::unit_math::Equal(aAxis.LoadPoint(aPosition).GetValueIn(lu_mm), mean);
}

bool IsShearPossible(const TShearAxis& aAxis, const TAnchorPosition& aPosition) {
  const TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  const TAnchorPositionItems& anchors = group.Positions();
  switch (group.Arrangement()) {
    // One particular anchor takes the shear here. With the first anchor at z = 0 and the last at z
    // = 200 mm, V_uy needs the load point at z = 200 mm.
    case TAnchorArrangement::da2_2: {
      if (anchors.IsEmpty()) return true;
      const TAnchorPositionItem& anchor = aAxis.UseLastAnchor ? *anchors[anchors.Count() - 1] : *anchors[0];
      return SameCoordinate(aAxis.LoadPoint(aPosition), aAxis.AnchorCoordinate(anchor));
    }
    // Both conditions must hold: the group stands at one of the axis's slot angles, and the load
    // point lies on the group's own position, not on the anchors' mean.
    case TAnchorArrangement::da4_4: {
      bool turned = false;
      for (double angle : aAxis.SlotAngles) turned = turned || group.RotationAngle() == angle;
      return turned && SameCoordinate(aAxis.LoadPoint(aPosition), aAxis.GroupPosition(group));
    }
    case TAnchorArrangement::da2_0:
    case TAnchorArrangement::da2_1:
    case TAnchorArrangement::da3_0:
    case TAnchorArrangement::da3_1:
    case TAnchorArrangement::da3_2:
      return true;
    case TAnchorArrangement::da1_0:
    case TAnchorArrangement::da4_2:
    case TAnchorArrangement::da6_2:
    case TAnchorArrangement::da6_3:
    case TAnchorArrangement::da6_4:
      return IsAtMean(aAxis, aPosition);
    // An arrangement not listed above puts no condition on the load point, so a new one that needs
    // a condition must be given its own case.
    default:
      return true;
  }
}

// The four values are two directions, each with its positive and negative spelling, since angles
// are compared without being reduced to one turn: 450 would not match 90. At 90 degrees da4_4 can
// take V_uy but not V_uz.
const TShearAxis cAlongY{
    [](const TAnchorPosition& p) -> const foundation::TLengthValue& { return p.Profile().FPositionZ; },
    [](const TAnchorPositionItem& a) -> const foundation::TLengthValue& { return a.FPositionZ; },
    [](const TAnchorGroup& g) -> const foundation::TLengthValue& { return g.FPositionZ; },
    true,
    {90.0, -270.0, 270.0, -90.0}};

const TShearAxis cAlongZ{
    [](const TAnchorPosition& p) -> const foundation::TLengthValue& { return p.Profile().FPositionY; },
    [](const TAnchorPositionItem& a) -> const foundation::TLengthValue& { return a.FPositionY; },
    [](const TAnchorGroup& g) -> const foundation::TLengthValue& { return g.FPositionY; },
    false,
    {0.0, 180.0, -180.0}};

}  // namespace

// The arrangements refused here are the same ones for which IsShearPossible sets a condition on
// the load point; keep the two lists in mind together when adding one.
bool IsMuxPossible(TAnchorArrangement aArrangement) {
  switch (aArrangement) {
    case TAnchorArrangement::da1_0:
    case TAnchorArrangement::da2_2:
    case TAnchorArrangement::da4_2:
    case TAnchorArrangement::da4_4:
    case TAnchorArrangement::da6_2:
    case TAnchorArrangement::da6_3:
    case TAnchorArrangement::da6_4:
      return false;
    default:
      return true;
  }
}

bool IsVuyPossible(const TAnchorPosition& aPosition) {
  return IsShearPossible(cAlongY, aPosition);
}

bool IsVuzPossible(const TAnchorPosition& aPosition) {
  return IsShearPossible(cAlongZ, aPosition);
}

// The core:: prefix is needed, as the plain name would find this member and call it again without
// end.
bool TLoadPositionRules::IsVuyPossible(const TAnchorPosition& aPosition) const {
  return core::IsVuyPossible(aPosition);
}

bool TLoadPositionRules::IsVuzPossible(const TAnchorPosition& aPosition) const {
  return core::IsVuzPossible(aPosition);
}

}  // namespace core
