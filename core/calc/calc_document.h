// How the three calculation documents (parameters, calculation anchor, anchor result) become JSON text
// and back: compact, uncompressed, every field with nested objects, "@Type" on list items. One place,
// so that the program and both calculation libraries speak exactly the same form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/calc/calc_document_problem.h"
#include "persistence/xpers_backend_json.h"

namespace core {

// The document text of an object (its dynamic class decides the fields). Infinity and not-a-number
// are written as null.
template <class C>
std::string CalcDocumentToJson(const C& aObject) {
  return persistence::xPers::TPersist_Json_Jdo::Object_SaveToJsonString(aObject);
}

// Reads the parameters or the anchor result into an existing object, as it stands: a value of the
// wrong kind, an unknown, misspelt or duplicated key, an unknown enumeration name, a number where a
// name belongs, a fraction for an integer, an integer beyond what its field holds (2^63 and up) or a
// number beyond the doubles raises
// persistence::xPers::EDocumentContentError naming the key path. Keys that are absent leave their
// fields as they are (their paths go to aAbsent when given); list items replace a list's contents.
// Text that is not JSON raises persistence::xPers::EJsonParserError; false when the text is JSON but
// not an object. Null for an object the class holds in place is refused; null for a number (the
// writer's form of a non-finite value) is refused in a document whose class declares
// cDocumentNumbersFinite, since its writer never has a non-finite number to write.
template <class C>
bool CalcDocumentFromJson(std::string_view aText, C& aTarget, std::vector<std::string>* aAbsent = nullptr) {
  RegisterCalcDocumentClasses();
  constexpr bool finite = requires {
    requires C::cDocumentNumbersFinite;
  };
  return persistence::xPers::TPersist_Json_Jdo::Object_LoadFromJsonStringChecked(aText, aTarget, aAbsent,
                                                                                 finite);
}

// Reads the calculation anchor the same way, except that text which is not JSON gives false instead of
// raising.
template <class C>
bool CalcAnchorDocumentFromJson(std::string_view aText, C& aTarget,
                                std::vector<std::string>* aAbsent = nullptr) {
  RegisterCalcDocumentClasses();
  return persistence::xPers::TPersist_Json::Object_LoadFromJsonStringChecked(aText, aTarget, aAbsent);
}

}  // namespace core
