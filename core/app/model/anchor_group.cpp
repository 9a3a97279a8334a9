#include "core/app/model/anchor_group.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace core {

namespace {

using foundation::TLengthUnit;

TAnchorFamily FamilyOf(TAnchorArrangement aArrangement) {
  switch (aArrangement) {
    case TAnchorArrangement::da1_0:
      return TAnchorFamily::afSingle;
    case TAnchorArrangement::da2_0:
    case TAnchorArrangement::da2_1:
    case TAnchorArrangement::da2_2:
      return TAnchorFamily::afTwo;
    case TAnchorArrangement::da3_0:
    case TAnchorArrangement::da3_1:
    case TAnchorArrangement::da3_2:
      return TAnchorFamily::afThree;
    case TAnchorArrangement::da4_0:
    case TAnchorArrangement::da4_2:
    case TAnchorArrangement::da4_4:
      return TAnchorFamily::afFour;
    case TAnchorArrangement::da6_0:
    case TAnchorArrangement::da6_2:
    case TAnchorArrangement::da6_3:
    case TAnchorArrangement::da6_4:
      return TAnchorFamily::afSix;
    case TAnchorArrangement::da8_0:
      return TAnchorFamily::afEight;
  }
  return TAnchorFamily::afSingle;
}

// Which anchors of an arrangement carry a slot. At a multiple of 90 degrees each listed anchor gets the
// slot along the row (S: horizontal at 0 and 180, vertical at 90 and 270) or across it (O, the other);
// at any other angle the listed anchors lose their slots or keep them, as the arrangement says.
struct TSlot {
  int Index;
  bool Across;
};

struct TSlotRule {
  TAnchorArrangement Arrangement;
  std::initializer_list<TSlot> Slots;
  bool ClearedWhenTurnedOffAxis;
};

constexpr bool S = false, O = true;

const TSlotRule kSlotRules[] = {
    {TAnchorArrangement::da2_1, {{0, S}}, false},
    {TAnchorArrangement::da2_2, {{0, S}, {1, O}}, false},
    {TAnchorArrangement::da3_1, {{0, S}}, true},
    {TAnchorArrangement::da3_2, {{0, S}, {1, S}}, true},
    {TAnchorArrangement::da4_2, {{0, S}, {2, S}}, false},
    {TAnchorArrangement::da4_4, {{0, S}, {1, S}, {2, O}, {3, O}}, false},
    {TAnchorArrangement::da6_2, {{0, S}, {3, S}}, true},
    {TAnchorArrangement::da6_3, {{0, O}, {1, O}, {2, O}}, true},
    {TAnchorArrangement::da6_4, {{0, S}, {1, S}, {3, S}, {4, S}}, true},
};

const TSlotRule* SlotRuleOf(TAnchorArrangement aArrangement) {
  for (const TSlotRule& rule : kSlotRules)
    if (rule.Arrangement == aArrangement) return &rule;
  return nullptr;
}

void SetSilently(foundation::TLengthValue& aValue, double aDisplayValue) {
  aValue.SetValueInGlobalUnit(aDisplayValue, true);
}

}  // namespace

// ---- TAnchorPositionItem --------------------------------------------------------------------------

void TAnchorPositionItem::Init() {
  FPositionY.SetValueAndUnit(0.0, TLengthUnit::lu_mm, true);
  FPositionZ.SetValueAndUnit(0.0, TLengthUnit::lu_mm, true);
}

void TAnchorPositionItem::SetPoint(const foundation::TPoint2D& aPoint) {
  FPositionY.SetValueAndUnit(aPoint.x, TLengthUnit::lu_mm, true);
  FPositionZ.SetValueAndUnit(aPoint.y, TLengthUnit::lu_mm, true);
}

foundation::TPoint2D TAnchorPositionItem::ToPoint2D(foundation::TLengthUnit aLengthUnit) const {
  return {FPositionY.GetValueIn(aLengthUnit), FPositionZ.GetValueIn(aLengthUnit)};
}

double TAnchorPositionItem::LanglochAngleInDeg() const {
  return FLangloch == TLangloch::llVertical ? 90.0 : 0.0;
}

// ---- TAnchorGroup: state and queries ---------------------------------------------------------------

TAnchorGroup::TAnchorGroup()
    : FSy1([this] { SpacingChanged(); }),
      FSy2([this] { SpacingChanged(); }),
      FSz1([this] { SpacingChanged(); }),
      FSz2([this] { SpacingChanged(); }) {}

bool TAnchorGroup::IsItsLayout() const {
  if (Count() != LayoutAnchorCount(FArrangement)) return false;
  const TSlotRule* rule = SlotRuleOf(FArrangement);
  const std::optional<int> turns = QuarterTurns(WholeAngle(FRotationAngle));
  const bool upright = turns && (*turns % 2 == 1);
  const TLangloch along = upright ? TLangloch::llVertical : TLangloch::llHorizontal;
  const TLangloch across = upright ? TLangloch::llHorizontal : TLangloch::llVertical;
  for (int i = 0; i < Count(); ++i) {
    const TLangloch slot = FPositions[static_cast<std::size_t>(i)]->FLangloch;
    const TSlot* listed = nullptr;
    if (rule != nullptr)
      for (const TSlot& s : rule->Slots)
        if (s.Index == i) listed = &s;
    if (listed == nullptr || (!turns && rule->ClearedWhenTurnedOffAxis)) {
      if (slot != TLangloch::llNone) return false;
    } else if (!turns) {
      if (slot == TLangloch::llNone) return false;  // the slots turned with the layout, whichever way
    } else if (slot != (listed->Across ? across : along)) {
      return false;
    }
  }
  return true;
}

bool TAnchorGroup::IsSingleAnchor() const {
  return FArrangement == TAnchorArrangement::da1_0;
}

bool TAnchorGroup::IsZweierOderDreierGruppe() const {
  const TAnchorFamily family = FamilyOf(FArrangement);
  return family == TAnchorFamily::afTwo || family == TAnchorFamily::afThree;
}

bool TAnchorGroup::HasLangloecher() const {
  return SlotRuleOf(FArrangement) != nullptr;
}

double TAnchorGroup::Left() const {
  double result = FPositions.IsEmpty() ? 0.0 : FPositions[0]->Y();
  for (const auto& anchor : FPositions) result = std::min(result, anchor->Y());
  return result;
}

double TAnchorGroup::Right() const {
  double result = FPositions.IsEmpty() ? 0.0 : FPositions[0]->Y();
  for (const auto& anchor : FPositions) result = std::max(result, anchor->Y());
  return result;
}

double TAnchorGroup::Bottom() const {
  double result = FPositions.IsEmpty() ? 0.0 : FPositions[0]->Z();
  for (const auto& anchor : FPositions) result = std::min(result, anchor->Z());
  return result;
}

double TAnchorGroup::Top() const {
  double result = FPositions.IsEmpty() ? 0.0 : FPositions[0]->Z();
  for (const auto& anchor : FPositions) result = std::max(result, anchor->Z());
  return result;
}

double TAnchorGroup::MaxAchsabstandY() const {
  return std::max(FSy1.Value(), FSy2.Value());
}

double TAnchorGroup::MaxAchsabstandZ() const {
  return std::max(FSz1.Value(), FSz2.Value());
}

std::vector<const foundation::TLengthValue*> TAnchorGroup::Achsabstaende() const {
  std::vector<const foundation::TLengthValue*> result;
  for (const foundation::TLengthValue* spacing : {&FSy1, &FSy2, &FSz1, &FSz2})
    if (spacing->Value() != 0.0) result.push_back(spacing);
  return result;
}

TAnchorPositionItem* TAnchorGroup::GetPositionById(int aId) const {
  for (const auto& anchor : FPositions)
    if (anchor->FID == aId) return anchor.get();
  return nullptr;
}

foundation::TPoint2D TAnchorGroup::ToPoint2D() const {
  return {PositionY(), PositionZ()};
}

foundation::TPoint3D TAnchorGroup::GetCenter() const {
  if (FPositions.IsEmpty()) return {0.0, 0.0, 0.0};
  foundation::TPoint2D low = FPositions[0]->ToPoint2D(TLengthUnit::lu_mm), high = low;
  for (const auto& anchor : FPositions) {
    const foundation::TPoint2D p = anchor->ToPoint2D(TLengthUnit::lu_mm);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return {(low.x + high.x) / 2, (low.y + high.y) / 2, 0.0};
}

// ---- TAnchorGroup: editing -------------------------------------------------------------------------

void TAnchorGroup::Init() {
  SetPositionY(0.0);
  SetPositionZ(0.0);
  FArrangement = TAnchorArrangement::da1_0;
  SetRotationAngle(0.0);
  FChoosingLayout = true;
  SetDefaultSpacings();
  BuildPositions();
  FChoosingLayout = false;
}

void TAnchorGroup::SetArrangement(TAnchorArrangement aValue) {
  if (aValue == FArrangement && IsItsLayout()) return;
  SetRotationAngle(0.0);
  FArrangement = aValue;
  FChoosingLayout = true;
  SetDefaultSpacings();
  BuildPositions();
  FChoosingLayout = false;
}

void TAnchorGroup::SetRotationAngle(double aValue) {
  if (!std::isfinite(aValue)) return;
  RotatePositions(aValue);
  SetSlottedHoles();
  UpdateSpacings();
}

void TAnchorGroup::SetPositionY(double aValue) {
  if (!std::isfinite(aValue) || aValue == PositionY()) return;
  MovePositions(aValue - PositionY(), 0.0);
  SetSilently(FPositionY, aValue);
  UpdateSpacings();
}

void TAnchorGroup::SetPositionZ(double aValue) {
  if (!std::isfinite(aValue) || aValue == PositionZ()) return;
  MovePositions(0.0, aValue - PositionZ());
  SetSilently(FPositionZ, aValue);
  UpdateSpacings();
}

// ---- TAnchorGroup: layout --------------------------------------------------------------------------

TAnchorSpacings TAnchorGroup::Spacings() const {
  return {FSy1.Value(), FSy2.Value(), FSz1.Value(), FSz2.Value()};
}

void TAnchorGroup::SpacingChanged() {
  if (FChoosingLayout || IsItsLayout()) {
    BuildPositions();
  } else {
    UpdateSpacings();
  }
}

void TAnchorGroup::BuildPositions() {
  FPositions.Clear();
  const std::optional<int> turns = QuarterTurns(WholeAngle(FRotationAngle));
  if (turns) {
    GenerateAt(*turns);
  } else {
    // No layout for this angle: build at 0 degrees, then turn there as SetRotationAngle would.
    const double angle = std::isfinite(FRotationAngle) ? FRotationAngle : 0.0;
    FRotationAngle = 0.0;
    GenerateAt(0);
    SetSlottedHoles();
    RotatePositions(angle);
  }
  SetSlottedHoles();
  UpdateSpacings();
}

void TAnchorGroup::GenerateAt(int aQuarterTurns) {
  for (const TAnchorOffset& offset : LayoutOffsets(FamilyOf(FArrangement), aQuarterTurns, Spacings()))
    AddAnchor(TLangloch::llNone, offset.dY, offset.dZ);
}

void TAnchorGroup::AddAnchor(TLangloch aSlot, double aDY, double aDZ) {
  auto anchor = std::make_unique<TAnchorPositionItem>();
  anchor->FID = NextFreeId();
  anchor->FLangloch = aSlot;
  anchor->SetY(PositionY() + aDY);
  anchor->SetZ(PositionZ() + aDZ);
  FPositions.Add(std::move(anchor));
}

std::int32_t TAnchorGroup::NextFreeId() const {
  std::int32_t count = 0;
  for (const auto& anchor : FPositions) {
    if (anchor->FID != count) break;
    ++count;
  }
  return count;
}

void TAnchorGroup::SetDefaultSpacings() {
  // Every assignment goes through the spacing's callback; the last rebuild leaves the default layout.
  for (foundation::TLengthValue* spacing : {&FSy1, &FSy2, &FSz1, &FSz2})
    spacing->SetValueAndUnit(0.0, TLengthUnit::lu_mm, false);
  // 6 in is stored as 152.4 mm.
  const double d = UnitSystem() == catalogue::TUnitSystem::usImperial ? 152.4 : 150.0;
  const auto set = [](foundation::TLengthValue& aSpacing, double aMillimetres) {
    aSpacing.SetValueAndUnit(aMillimetres, TLengthUnit::lu_mm, false);
  };
  switch (FamilyOf(FArrangement)) {
    case TAnchorFamily::afSingle:
      break;
    case TAnchorFamily::afTwo:
      set(FSy1, d);
      break;
    case TAnchorFamily::afThree:
      set(FSy1, d / 2);
      set(FSy2, d / 2);
      break;
    case TAnchorFamily::afFour:
      set(FSy1, d);
      set(FSz1, d);
      break;
    case TAnchorFamily::afSix:
      set(FSy1, d / 2);
      set(FSy2, d / 2);
      set(FSz1, d);
      break;
    case TAnchorFamily::afEight:
      for (foundation::TLengthValue* spacing : {&FSy1, &FSy2, &FSz1, &FSz2}) set(*spacing, d / 2);
      break;
  }
}

void TAnchorGroup::SetSlottedHoles() {
  const TSlotRule* rule = SlotRuleOf(FArrangement);
  if (rule == nullptr) return;
  const std::optional<int> turns = QuarterTurns(WholeAngle(FRotationAngle));
  if (!turns && !rule->ClearedWhenTurnedOffAxis) return;
  const bool upright = turns && (*turns % 2 == 1);
  const TLangloch along = upright ? TLangloch::llVertical : TLangloch::llHorizontal;
  const TLangloch across = upright ? TLangloch::llHorizontal : TLangloch::llVertical;
  // A list shorter than the arrangement (a stored layout) leaves the missing anchors alone.
  for (const TSlot& slot : rule->Slots) {
    if (slot.Index >= Count()) continue;
    FPositions[slot.Index]->FLangloch = !turns ? TLangloch::llNone : (slot.Across ? across : along);
  }
}

void TAnchorGroup::UpdateSpacings() {
  for (foundation::TLengthValue* spacing : {&FSy1, &FSy2, &FSz1, &FSz2})
    spacing->SetValueAndUnit(0.0, TLengthUnit::lu_mm, true);
  if (FPositions.IsEmpty()) return;
  const double y = PositionY(), z = PositionZ();
  const auto spans = [&] {
    SetSilently(FSy1, std::fabs(Right() - Left()));
    SetSilently(FSz1, std::fabs(Top() - Bottom()));
  };
  const auto fromReference = [&] {
    SetSilently(FSy1, std::fabs(Left() - y));
    SetSilently(FSy2, std::fabs(y - Right()));
    SetSilently(FSz1, std::fabs(Top() - z));
    SetSilently(FSz2, std::fabs(z - Bottom()));
  };
  switch (FamilyOf(FArrangement)) {
    case TAnchorFamily::afSingle:
      break;
    case TAnchorFamily::afTwo:
    case TAnchorFamily::afFour:
      spans();
      break;
    case TAnchorFamily::afThree:
    case TAnchorFamily::afEight:
      fromReference();
      break;
    case TAnchorFamily::afSix:
      if (FRotationAngle == 0.0 || FRotationAngle == 180.0 || FRotationAngle == -180.0) {
        SetSilently(FSy1, std::fabs(Left() - y));
        SetSilently(FSy2, std::fabs(y - Right()));
        SetSilently(FSz1, std::fabs(Top() - Bottom()));
      } else {
        SetSilently(FSy1, std::fabs(Right() - Left()));
        SetSilently(FSz1, std::fabs(Top() - z));
        SetSilently(FSz2, std::fabs(z - Bottom()));
      }
      break;
  }
}

void TAnchorGroup::MovePositions(double aDY, double aDZ) {
  for (const auto& anchor : FPositions) {
    anchor->SetY(anchor->Y() + aDY);
    anchor->SetZ(anchor->Z() + aDZ);
  }
}

void TAnchorGroup::RotatePositions(double aAngle) {
  const double delta = aAngle - FRotationAngle;
  const double refY = FPositionY.GetValueIn(TLengthUnit::lu_mm),
               refZ = FPositionZ.GetValueIn(TLengthUnit::lu_mm);
  for (const auto& anchor : FPositions) {
    const foundation::TPoint2D p = anchor->ToPoint2D(TLengthUnit::lu_mm);
    const TAnchorOffset turned = TurnClockwise({p.x - refY, p.y - refZ}, delta);
    anchor->SetPoint({refY + turned.dY, refZ + turned.dZ});
  }
  FRotationAngle = aAngle;
}

int LayoutAnchorCount(TAnchorArrangement aArrangement) {
  switch (FamilyOf(aArrangement)) {
    case TAnchorFamily::afSingle:
      return 1;
    case TAnchorFamily::afTwo:
      return 2;
    case TAnchorFamily::afThree:
      return 3;
    case TAnchorFamily::afFour:
      return 4;
    case TAnchorFamily::afSix:
      return 6;
    case TAnchorFamily::afEight:
      break;
  }
  return 8;
}

std::string SlottedAnchorsAgainstLayout(const TAnchorGroup& aGroup) {
  if (aGroup.HasLangloecher()) return {};
  return SlottedAnchors(aGroup);
}

std::string SlottedAnchors(const TAnchorGroup& aGroup) {
  std::string anchors;
  for (int i = 0; i < aGroup.Count(); ++i) {
    const TLangloch slot = aGroup.Positions()[static_cast<std::size_t>(i)]->Langloch();
    if (slot == TLangloch::llNone) continue;
    anchors += (anchors.empty() ? "#" : ", #") + std::to_string(i + 1) +
               (slot == TLangloch::llHorizontal ? " (y)" : " (z)");
  }
  return anchors;
}

}  // namespace core
