/*
 * Builds the messages of the formula errors: a fixed beginning, then the position and the two
 * halves of the text with an arrow between them, so that a reader sees where the parse stopped.
 */
#include "report/equations/equation_errors.h"

#include <utility>

namespace equations {

namespace {

std::string Marked(int aPosition, const std::string& aParsed, const std::string& aUnparsed) {
  return "at Position " + std::to_string(aPosition) + " (marked with \u21D2): " + aParsed + " \u21D2" +
         aUnparsed;
}

}  // namespace

// The base is initialised before the members, so Marked reads both texts before they are moved
// from.
ESyntaxError::ESyntaxError(int aPosition, std::string aParsedText, std::string aUnparsedText)
    : EEquationError("Parsing: Error: Syntax Error " + Marked(aPosition, aParsedText, aUnparsedText)),
      FPosition(aPosition),
      FParsedText(std::move(aParsedText)),
      FUnparsedText(std::move(aUnparsedText)) {}

ESyntaxError::ESyntaxError(const std::string& aMessage, int aPosition, std::string aParsedText,
                           std::string aUnparsedText)
    : EEquationError(aMessage),
      FPosition(aPosition),
      FParsedText(std::move(aParsedText)),
      FUnparsedText(std::move(aUnparsedText)) {}

// Hands a finished message to the protected constructor, because the public one would begin it
// with "Syntax Error".
EFormulaTooDeep::EFormulaTooDeep(int aPosition, const std::string& aParsedText,
                                 const std::string& aUnparsedText)
    : ESyntaxError("Parsing: Error: Formula nested deeper than " + std::to_string(cMaxNestingDepth) +
                       " levels " + Marked(aPosition, aParsedText, aUnparsedText),
                   aPosition, aParsedText, aUnparsedText) {}

}  // namespace equations
