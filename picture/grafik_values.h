// The values the picture's in-place editor edits, by input id: the concrete thickness and edge
// distances, the plate's width, length and diameter, the four spacings and the six loads of the
// current position, read and written as numbers in the display unit of their quantity (a written
// value takes that unit). Writing marks the project changed and queues the input id as change item.
// Interface thread only.
#pragma once

#include <cstdint>
#include <optional>

namespace core {
class TAnchorPosition;
class TAnchorProject;
}  // namespace core

namespace picture {

// The value of aInputId in its display unit; none for an id the picture does not edit.
std::optional<double> GrafikValue(const core::TAnchorPosition& aPosition, std::int32_t aInputId);

// Stores aValue (display unit) under aInputId in aProject's current position. A length below 0 is
// taken as 0; a value that is not finite, or an id the picture does not edit, changes nothing and
// gives false.
bool SetGrafikValue(core::TAnchorProject& aProject, std::int32_t aInputId, double aValue);

}  // namespace picture
