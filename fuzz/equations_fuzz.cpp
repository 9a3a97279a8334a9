// Fuzz target of the formula language: the input (after its first byte) is parsed as a report formula,
// strict or loose as the first byte says, then parsed again in the other mode on the same root. Errors of
// the language (EEquationError) are expected; anything else (a crash, a sanitizer report, another
// exception, a tree that breaks its own invariants) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/equations/equation_errors.h"
#include "report/equations/token_classes.h"

namespace {

using equations::TCustomToken;

// Every child names its parent, sits at its parent's depth plus one and within the bound; the walk asks
// the questions the automatic spaces ask.
void Check(const TCustomToken& aToken, int aDepth) {
  if (aToken.Depth() != aDepth || aDepth > equations::cMaxNestingDepth) std::abort();
  aToken.GetOuterRightToken();
  aToken.GetScriptLevel();
  for (const auto& child : aToken.ChildList()) {
    if (child->Parent() != &aToken) std::abort();
    aToken.GetOuterLeftToken(*child);
    Check(*child, aDepth + 1);
  }
  if (aToken.SubScriptToken() != nullptr) Check(*aToken.SubScriptToken(), aDepth + 1);
  if (aToken.SuperScriptToken() != nullptr) Check(*aToken.SuperScriptToken(), aDepth + 1);
}

void Parse(equations::TRootToken& aRoot, const std::string& aFormula, bool aStrict) {
  try {
    aRoot.OwnSettings().SetStrictSyntax(aStrict);
  } catch (const equations::EEquationError&) {
  }
  try {
    aRoot.OwnSettings().SetFormula(aFormula);
  } catch (const equations::EEquationError&) {
  }
  Check(aRoot, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool strict = (data[0] & 1) != 0;
  const std::string formula(reinterpret_cast<const char*>(data + 1), size - 1);
  equations::TEquationSettings settings;
  const auto root = equations::TRootToken::CreateRootnode(settings);
  Parse(*root, formula, strict);
  Parse(*root, formula, !strict);
  return 0;
}
