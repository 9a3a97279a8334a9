// A compact text form of a token tree for the tests: "Root(Char[x]^{Sup(Exp(Num[2]))} Sp4 Op[+])".
// Literals show their text in brackets (automatic spaces have none); commands list their children in
// parentheses; a token that a closing delimiter ends is followed by that delimiter's text in brackets
// ("[]" when the formula ended first); scripts follow their base as _{...} and ^{...}.
#pragma once

#include <memory>
#include <string>

#include "report/equations/token_classes.h"

namespace equations {

std::string DumpTokens(const TCustomToken& aToken);

// Parses the formula as a fresh viewer would (settings with the formula and the syntax mode).
std::unique_ptr<TRootToken> ParseEquation(const std::string& aFormula, bool aStrictSyntax = false);

}  // namespace equations
