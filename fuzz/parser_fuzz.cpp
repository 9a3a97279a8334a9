// Fuzz target of the expression parser: the input, line by line, is compiled and evaluated as formulas.
// The first byte chooses the parser's options and which words are entered, replaced or dropped while
// compiled expressions still refer to them. Errors of the parser are expected; anything else (a crash, a
// sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/expression_parser.h"

namespace {

using foundation::EFoundationError;
using foundation::TExpressionParser;
using foundation::TExpressionRec;

// The first byte of the input.
enum : unsigned {
  cAutoDefine = 1U << 0,
  cNoOptimize = 1U << 1,
  cNoFullArgsCheck = 1U << 2,
  cDecimalPoint = 1U << 3,   // "." decimal and "," between arguments instead of the catalogue's "," and ";"
  cReplaceWords = 1U << 4,   // replace a variable, a function and an operator between compilations
  cRebuildMidway = 1U << 5,  // rebuild the word table after the first half of the lines
  cStringForHef = 1U << 6,   // rebind hef to a string after compiling
  cOtherHexChar = 1U << 7,
};

// Each routine reads exactly the slots of its argument count.
void Twice(TExpressionRec* aRec) {
  aRec->Res = 2.0 * *aRec->Args[0];
}
void Half(TExpressionRec* aRec) {
  aRec->Res = *aRec->Args[0] / 2.0;
}
void Sum2(TExpressionRec* aRec) {
  aRec->Res = *aRec->Args[0] + *aRec->Args[1];
}
void Sum5(TExpressionRec* aRec) {
  double sum = 0.0;
  for (double* arg : aRec->Args) sum += *arg;
  aRec->Res = sum;
}

void Probe(TExpressionParser& aParser, int aIndex) {
  aParser.GetResults(aIndex);
  aParser.GetExprSize(aIndex);
  if (aIndex >= 0) {
    aParser.GetExpression(aIndex);
    aParser.GetAsString(aIndex);
    try {
      aParser.GetAsHexadecimal(aIndex);
    } catch (const EFoundationError&) {
    }
    aParser.GetAsBoolean(aIndex);
  }
}

void Exercise(TExpressionParser& aParser, unsigned aFlags, const std::vector<std::string_view>& aLines) {
  double hef = 50;
  double d0 = 12;
  double other = 7;
  std::string text = "steel";
  auto define = [&] {
    try {
      aParser.DefineVariable("hef", &hef);
      aParser.DefineVariable("d0", &d0);
      aParser.DefineStringVariable("mat", &text);
      aParser.DefineFunction("twice", &Twice, 1);
      aParser.DefineFunction("sum5", &Sum5, 5);
    } catch (const EFoundationError&) {
    }
  };
  define();
  std::vector<int> indices;
  for (size_t i = 0; i < aLines.size(); ++i) {
    if ((aFlags & cRebuildMidway) != 0 && i == aLines.size() / 2) {
      aParser.SetArgSeparator((aFlags & cDecimalPoint) != 0 ? ',' : ';');
      define();
      for (int index : indices) {
        try {
          aParser.GetResults(index);  // the cache is gone: a range error, never a stale record
        } catch (const EFoundationError&) {
        }
      }
      indices.clear();
    }
    try {
      const int index = aParser.AddExpression(aLines[i]);
      indices.push_back(index);
      Probe(aParser, index);
      hef = 1e300;
      d0 = -0.0;
      Probe(aParser, index);
    } catch (const EFoundationError&) {
    }
  }
  if ((aFlags & cReplaceWords) != 0) {
    try {
      aParser.DefineVariable("hef", &other);
      aParser.DefineFunction("twice", &Half, 1);
      aParser.ReplaceFunction("max", std::make_unique<foundation::TFunction>("max", &Sum2, 2));
      aParser.ReplaceFunction("*", std::make_unique<foundation::TFunction>("*", &Sum2, 2, true, 30));
      aParser.ReplaceFunction("sum5", std::make_unique<foundation::TFunction>("five", &Sum5, 5));
    } catch (const EFoundationError&) {
    }
  }
  if ((aFlags & cStringForHef) != 0) {
    try {
      aParser.DefineStringVariable("hef", &text);
      aParser.DefineVariable("mat", &other);
    } catch (const EFoundationError&) {
    }
  }
  // Bind every generated name afterwards: compiled expressions are redirected to the new Doubles.
  try {
    std::vector<foundation::TGeneratedVariable*> generated;
    aParser.GetGeneratedVars(generated);
    std::vector<std::string> names;
    for (const auto* word : generated) names.push_back(word->Name());
    for (const auto& name : names) aParser.DefineVariable(name, &other);
  } catch (const EFoundationError&) {
  }
  for (int index : indices) {
    try {
      Probe(aParser, index);
    } catch (const EFoundationError&) {
    }
  }
  try {
    aParser.SetAutoDefineVariables(!aParser.AutoDefineVariables());
    aParser.EvaluateCurrent();
    for (int index : indices) aParser.GetResults(index);
  } catch (const EFoundationError&) {
  }
  try {
    aParser.ClearExpressions();
    aParser.EvaluateCurrent();
    for (std::string_view line : aLines) aParser.Evaluate(line);
  } catch (const EFoundationError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= input.size() && lines.size() < 8) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.emplace_back(std::string_view(input).substr(start, end - start));
    start = end + 1;
  }
  const bool point = (flags & cDecimalPoint) != 0;
  TExpressionParser parser((flags & cAutoDefine) != 0);
  parser.SetOptimize((flags & cNoOptimize) == 0);
  parser.SetFullArgsCheck((flags & cNoFullArgsCheck) == 0);
  foundation::TFormatSettings settings = parser.FormatSettings();
  settings.DecimalSeparator = point ? U'.' : U',';
  settings.ThousandSeparator = point ? U',' : U'.';
  parser.SetFormatSettings(settings);
  parser.SetArgSeparator(point ? ',' : ';');
  if ((flags & cOtherHexChar) != 0) parser.SetHexChar('#');
  Exercise(parser, flags, lines);
  return 0;
}
