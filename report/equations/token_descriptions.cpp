/*
 * Builds the palette rows of a command token class: the recursion climbs from the class to an
 * ancestor without a parent, and each class adds its own rows on the way back, so inherited rows
 * come before own ones. The collection holds its groups as a vector of pairs, and a row joins the
 * group it names. Classes are told apart by the address of their class reference, so each ClassRef
 * has to return the same object on every call.
 */
#include "report/equations/token_descriptions.h"

#include <algorithm>

#include "report/equations/command_token_classes.h"

namespace equations {

// Equal descriptions are not merged: adding one twice gives two items.
void TTokenClassDescriptions::AddDescription(const TTokenDescription& aLiteralDescription) {
  const auto group = std::find_if(FGroups.begin(), FGroups.end(), [&](const auto& entry) {
    return entry.first == aLiteralDescription.Group;
  });
  if (group != FGroups.end()) {
    group->second.push_back(aLiteralDescription);
  } else {
    FGroups.emplace_back(aLiteralDescription.Group, std::vector<TTokenDescription>{aLiteralDescription});
  }
}

// GetItems returns a copy that lives through the loop, so a collection added to itself is doubled
// without disturbing the iteration.
void TTokenClassDescriptions::AddDescriptions(const ITokenClassDescriptions& aTokenClassDescription) {
  for (const TTokenDescription& description : aTokenClassDescription.GetItems()) AddDescription(description);
}

std::vector<std::string> TTokenClassDescriptions::GetGroupNames() const {
  std::vector<std::string> names;
  for (const auto& entry : FGroups) names.push_back(entry.first);
  // Sorts only the copied names; FGroups keeps its order, so an index into this list does not fit
  // GetGroups.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<TTokenDescription> TTokenClassDescriptions::GetItems() const {
  std::vector<TTokenDescription> items;
  for (const auto& entry : FGroups) items.insert(items.end(), entry.second.begin(), entry.second.end());
  return items;
}

namespace {

const char* const cOperations = "Operationen";
const char* const cFormat = "Format";
const char* const cBrackets = "Gro\u00DFe Klammern";

// The rows a class adds to those of its parent class.
std::vector<TTokenDescription> OwnRows(const TTokenClass& aClass) {
  using D = TTokenDescription;
  // These tests compare identity, not InheritsFrom: a derived class gets its parent's rows through
  // the recursion and would otherwise receive them twice.
  if (&aClass == &TFracOperationToken::ClassRef()) {
    return {D::Create("/", cOperations, "Bruch", "\\frac{Z\u00E4hler}{Nenner}")};
  }
  if (&aClass == &TOverOperationToken::ClassRef()) {
    return {D::Create("\u2215", cOperations, "Bruch (deprecated)", "{ Z\u00E4hler / Nenner }")};
  }
  if (&aClass == &TBinomOperationToken::ClassRef())
    return {D::Create("/", cOperations, "Binom", "\\binom{n}{k}")};
  if (&aClass == &TSqrtOperationToken::ClassRef()) {
    return {D::Create("\u221A", cOperations, "Quadratwurzel", "\\sqrt{Radikant}"),
            D::Create("\u207F\u221A", cOperations, "Wurzel mit Exponent", "\\sqrt[Exponent]{Radikant}")};
  }
  if (&aClass == &TLeftOperationToken::ClassRef()) {
    return {D::Create("( )", cBrackets, "Gro\u00DFes rundes Klammernpaar", "\\left ( Inhalt \\right )"),
            D::Create("[ ]", cBrackets, "Gro\u00DFes eckiges Klammernpaar", "\\left [ Inhalt \\right ]"),
            D::Create("{ }", cBrackets, "Gro\u00DFes spitzes Klammernpaar", "\\left \\{ Inhalt \\right \\}")};
  }
  if (&aClass == &TSuperScriptCommandToken::ClassRef()) {
    return {D::Create("^", cOperations, "Hochstellung", "^{Exponent}")};
  }
  if (&aClass == &TSubScriptCommandToken::ClassRef())
    return {D::Create("_", cOperations, "Tiefstellung", "_{Index}")};
  if (&aClass == &TTextCommandToken::ClassRef()) {
    return {D::Create("Text", cOperations, "Text in Textschriftart", "\\text{Anzeigetext}")};
  }
  if (&aClass == &TItalicCommandToken::ClassRef()) return {D::Create("K", cFormat, "Kursiv", "\\it{Kursiv}")};
  if (&aClass == &TNormalCommandToken::ClassRef())
    return {D::Create("N", cFormat, "Normal", "\\normal{Normal}")};
  if (&aClass == &TBoldCommandToken::ClassRef()) return {D::Create("F", cFormat, "Fett", "\\bold{Fett}")};
  if (&aClass == &TUnderlineCommandToken::ClassRef()) {
    return {D::Create("U", cFormat, "Unterstreichung", "\\underline{Unterstreichung}")};
  }
  if (&aClass == &TMathCommandToken::ClassRef()) {
    // One row per function name, read from the class's own pattern: the names between its last "(" and
    // the ")" after it.
    const std::string& symbol = aClass.GetSymbol();
    // Needs a pattern whose last "(" opens the plain list of names; another group after or inside
    // that list would be taken instead.
    const std::size_t open = symbol.rfind('(');
    const std::size_t close = symbol.find(')', open);
    const std::string names = symbol.substr(open + 1, close - open - 1);
    std::vector<TTokenDescription> rows;
    std::size_t start = 0;
    while (start <= names.size()) {
      // For "sin|cos" the first bar is at 3, giving "sin" and start 4; the next search finds none,
      // so min yields the size 7, giving "cos" and start 8, which ends the loop.
      const std::size_t bar = std::min(names.find('|', start), names.size());
      const std::string name = names.substr(start, bar - start);
      rows.push_back(D::Create(name, "Mathematische Funktionen", name, "\\" + name));
      start = bar + 1;
    }
    return rows;
  }
  return {};
}

}  // namespace

std::unique_ptr<ITokenClassDescriptions> GetTokenClassDescriptions(const TTokenClass& aClass) {
  std::unique_ptr<ITokenClassDescriptions> descriptions;
  // The second condition cuts the recursion short, so this class starts from an empty collection.
  if (aClass.Parent() == nullptr || &aClass == &TOverOperationToken::ClassRef()) {
    descriptions = std::make_unique<TTokenClassDescriptions>();
  } else {
    // Each call returns a collection of its own, so the rows added below never reach another
    // class's result.
    descriptions = GetTokenClassDescriptions(*aClass.Parent());
  }
  for (const TTokenDescription& row : OwnRows(aClass)) descriptions->AddDescription(row);
  return descriptions;
}

}  // namespace equations
