/*
 * Rebuilds the reason a calculation document failed to read and makes the document classes known
 * to the persistence layer. CalcDocumentMessage has CalcDocumentProblem parse the text a second
 * time; an empty answer means the JSON itself is sound, so the reader's own message is used.
 * Registration is independent of that path and keeps no state beyond a once-only flag.
 */
#include "core/calc/calc_document_problem.h"

#include <exception>

#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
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
    // Handlers are tried in order, so the parser's own exception has to stand before
    // std::exception to keep its wording.
    return std::string("is not JSON: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("cannot be read: ") + e.what();
  }
}

void RegisterCalcDocumentClasses() {
  // The initialiser of a function-local static runs once even when several threads arrive
  // together; later calls just test it.
  static const bool registered = [] {
    persistence::ClassInfoOf<TCalcParameterForces>();
    persistence::ClassInfoOf<TCalcParameterACI318_08>();
    persistence::ClassInfoOf<TCalcParameterACI318_11>();
    persistence::ClassInfoOf<TCalcParameterACI318_14>();
    persistence::ClassInfoOf<TCalcDuebelForces>();
    persistence::ClassInfoOf<TCalcDuebelACI318_Mechanic>();
    persistence::ClassInfoOf<TCalcDuebelACI318_Adhesive>();
    persistence::ClassInfoOf<TDuebelResult>();
    return true;
  }();
  (void)registered;
}

std::string CalcDocumentMessage(std::string_view aName, std::string_view aText, std::string_view aFallback) {
  std::string problem = CalcDocumentProblem(aText);
  // With aName "anchor" and readable JSON this gives "The anchor document cannot be read: "
  // followed by aFallback.
  if (problem.empty()) problem = "cannot be read: " + std::string(aFallback);
  return "The " + std::string(aName) + " document " + problem;
}

}  // namespace core
