#include "core/calc/calc_document_problem.h"

#include <exception>

#include "persistence/xpers.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpers_errors.h"

namespace core {

std::string CalcDocumentProblem(std::string_view aText) {
  // The strict reader of the parameters and results names the parse error and its offset.
  try {
    persistence::xPers::TPersist probe;
    persistence::xPers::TPersistValue_Object* root = nullptr;
    if (persistence::xPers::TPersist_Json_Jdo::PersistObject_LoadFromJsonString(aText, &probe, root))
      return {};
    return "is not a JSON object";
  } catch (const persistence::xPers::EJsonParserError& e) {
    return std::string("is not JSON: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("cannot be read: ") + e.what();
  }
}

std::string CalcDocumentMessage(std::string_view aName, std::string_view aText, std::string_view aFallback) {
  std::string problem = CalcDocumentProblem(aText);
  if (problem.empty()) problem = "cannot be read: " + std::string(aFallback);
  return "The " + std::string(aName) + " document " + problem;
}

}  // namespace core
