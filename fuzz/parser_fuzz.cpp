// Fuzz target of the expression parser: the input, line by line, is compiled and evaluated as formulas
// with the catalogue's separators ("," decimal, ";" arguments) and with the decimal point. Errors of the
// parser are expected; anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/expression_parser.h"

namespace {

using foundation::EFoundationError;
using foundation::TExpressionParser;

void Exercise(TExpressionParser& AParser, const std::vector<std::string_view>& ALines) {
  double hef = 50;
  double d0 = 12;
  std::string text = "steel";
  try {
    AParser.DefineVariable("hef", &hef);
    AParser.DefineVariable("d0", &d0);
    AParser.DefineStringVariable("mat", &text);
  } catch (const EFoundationError&) {
  }
  for (std::string_view line : ALines) {
    try {
      const int index = AParser.AddExpression(line);
      AParser.GetResults(index);
      hef = 1e300;
      d0 = -0.0;
      AParser.GetResults(index);
      AParser.GetExprSize(index);
      if (index >= 0) {
        AParser.GetAsString(index);
        AParser.GetAsBoolean(index);
      }
    } catch (const EFoundationError&) {
    }
  }
  // Bind every generated name afterwards: compiled expressions are redirected to the new Doubles.
  try {
    std::vector<foundation::TGeneratedVariable*> generated;
    AParser.GetGeneratedVars(generated);
    std::vector<std::string> names;
    for (const auto* word : generated) names.push_back(word->Name());
    for (const auto& name : names) AParser.DefineVariable(name, &hef);
    for (int i = 0; i < static_cast<int>(ALines.size()); ++i) AParser.GetResults(i);
  } catch (const EFoundationError&) {
  }
  try {
    AParser.SetAutoDefineVariables(!AParser.AutoDefineVariables());
    AParser.EvaluateCurrent();
    AParser.ClearExpressions();
    for (std::string_view line : ALines) AParser.Evaluate(line);
  } catch (const EFoundationError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= input.size() && lines.size() < 8) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.emplace_back(std::string_view(input).substr(start, end - start));
    start = end + 1;
  }
  for (const bool comma : {true, false}) {
    TExpressionParser parser((flags & 1U) != 0);
    parser.SetOptimize((flags & 2U) == 0);
    parser.SetFullArgsCheck((flags & 4U) == 0);
    foundation::TFormatSettings settings = parser.FormatSettings();
    settings.DecimalSeparator = comma ? U',' : U'.';
    settings.ThousandSeparator = comma ? U'.' : U',';
    parser.SetFormatSettings(settings);
    parser.SetArgSeparator(comma ? ';' : ((flags & 8U) != 0 ? ',' : ';'));
    Exercise(parser, lines);
  }
  return 0;
}
