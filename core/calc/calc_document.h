// How the three calculation documents (parameters, calculation anchor, anchor result) become JSON text
// and back: compact, uncompressed, every field with nested objects, "@Type" on list items. One place,
// so that the program and both calculation libraries speak exactly the same form.
#pragma once

#include <string>
#include <string_view>

#include "persistence/xpers_backend_json.h"

namespace core {

// The document text of an object (its dynamic class decides the fields). Infinity and not-a-number
// are written as null.
template <class C>
std::string CalcDocumentToJson(const C& aObject) {
  return persistence::xPers::TPersist_Json_Jdo::Object_SaveToJsonString(aObject);
}

// Reads the parameters or the anchor result into an existing object: missing keys leave fields as
// they are, unknown keys are ignored, list items replace a list's contents. Text that is not JSON
// raises persistence::xPers::EJsonParserError; false when the text is JSON but not an object.
template <class C>
bool CalcDocumentFromJson(std::string_view aText, C& aTarget) {
  return persistence::xPers::TPersist_Json_Jdo::Object_LoadFromJsonString(aText, aTarget);
}

// Reads the calculation anchor, whose reader never raises for bad text: false instead.
template <class C>
bool CalcAnchorDocumentFromJson(std::string_view aText, C& aTarget) {
  return persistence::xPers::TPersist_Json::Object_LoadFromJsonString(aText, aTarget);
}

}  // namespace core
