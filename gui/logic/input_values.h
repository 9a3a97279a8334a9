// What each input id reads from and writes into the project model, without any control: the number a
// number control shows (a quantity in its display unit), check states, the choice lists of the drop-down
// boxes with the value each item stands for, and the texts of the project information. The page
// binders call these; so do the table tests.
// Threads: the interface thread (quantities read the process-wide display units).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/model/anchor_position.h"
#include "core/app/model/project_info.h"
#include "gui/logic/input_ids.h"

namespace gui {

// The display of a number control: decimals and unit suffix of the quantity's display unit.
struct TNumberFormat {
  int FDecimals = 0;
  std::string FSuffix;
};
TNumberFormat NumberFormatOf(TQuantityKind aQuantity);

// The number a control shows for aId: the quantity in its display unit, the restraint as it is, the
// rotation in degrees; nullopt for an id that is no number input.
std::optional<double> ModelNumber(const core::TAnchorPosition& aPosition, std::int32_t aId);
// Whether aShown differs from the model once both are rounded to the decimals the control shows; a
// value the control cannot show any differently is no change.
bool DiffersFromModel(const core::TAnchorPosition& aPosition, std::int32_t aId, double aShown);
// Writes aShown (a number of the display unit) into aId's value when it differs as above: a quantity
// takes the display unit as its unit, the group position moves the anchors with it. The rotation is
// written by WriteRotation. Answers whether anything was written.
bool WriteNumber(core::TAnchorPosition& aPosition, std::int32_t aId, double aShown);
// The rotation step of the spin edit: ±360 counts as 0; answers the angle to show afterwards and sets
// aChanged when the group was turned.
double WriteRotation(core::TAnchorPosition& aPosition, double aShown, bool& aChanged);

// Check states; nullopt for an id that is no check box.
std::optional<bool> ModelFlag(const core::TAnchorPosition& aPosition, std::int32_t aId);
// Writes the state (always for 10000, else only when it differs); answers whether it was written. The
// anchor plate (2015) is written by WritePlateVisible.
bool WriteFlag(core::TAnchorPosition& aPosition, std::int32_t aId, bool aChecked);
// The plate present or not; an absent plate also takes the single anchor, puts the group and the
// profile at 0 and clears the three moments. Answers whether anything changed.
bool WritePlateVisible(core::TAnchorPosition& aPosition, bool aVisible);

// One item of a drop-down list: the enumeration value it stands for and its text.
struct TChoiceItem {
  int FValue = 0;
  std::string FText;
};
using TTextOf = std::function<std::string(std::int32_t aTextId)>;
// The items of aId's drop-down for this position, in their order; empty for an id that has none.
std::vector<TChoiceItem> ChoiceItems(const core::TAnchorPosition& aPosition, std::int32_t aId,
                                     const TTextOf& aText);
// The enumeration value aId's drop-down stands for in the model; nullopt for no drop-down.
std::optional<int> ModelChoice(const core::TAnchorPosition& aPosition, std::int32_t aId);
// Writes the value (1002 always, the others when different); the seismic category C1 also moves a
// design option b to a1. Answers whether it was written.
bool WriteChoice(core::TAnchorPosition& aPosition, std::int32_t aId, int aValue);
// The place of aValue in aItems, -1 when no item stands for it.
int IndexOfChoice(const std::vector<TChoiceItem>& aItems, int aValue);

// The project-information text of aId, or null for an id without text (5002 is the date).
std::string* InfoText(core::TProjectInfo& aInfo, std::int32_t aId);

// The date an empty date edit stands for (no deadline).
inline constexpr double cNullDate = -700000.0;

}  // namespace gui
