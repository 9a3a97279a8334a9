// The pictures of the view bar's buttons (14 x 14 pixels), by the name of their glyph resource.
#pragma once

namespace cad {

// The picture in XPM form, nullptr for a name that has none (the button then shows no picture).
const char* const* CADViewGlyph(const char* aName);

}  // namespace cad
