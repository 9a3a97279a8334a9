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
void Twice(TExpressionRec* ARec) {
  ARec->Res = 2.0 * *ARec->Args[0];
}
void Half(TExpressionRec* ARec) {
  ARec->Res = *ARec->Args[0] / 2.0;
}
void Sum2(TExpressionRec* ARec) {
  ARec->Res = *ARec->Args[0] + *ARec->Args[1];
}
void Sum5(TExpressionRec* ARec) {
  double sum = 0.0;
  for (double* arg : ARec->Args) sum += *arg;
  ARec->Res = sum;
}

void Probe(TExpressionParser& AParser, int AIndex) {
  AParser.GetResults(AIndex);
  AParser.GetExprSize(AIndex);
  if (AIndex >= 0) {
    AParser.GetExpression(AIndex);
    AParser.GetAsString(AIndex);
    try {
      AParser.GetAsHexadecimal(AIndex);
    } catch (const EFoundationError&) {
    }
    AParser.GetAsBoolean(AIndex);
  }
}

void Exercise(TExpressionParser& AParser, unsigned AFlags, const std::vector<std::string_view>& ALines) {
  double hef = 50;
  double d0 = 12;
  double other = 7;
  std::string text = "steel";
  auto define = [&] {
    try {
      AParser.DefineVariable("hef", &hef);
      AParser.DefineVariable("d0", &d0);
      AParser.DefineStringVariable("mat", &text);
      AParser.DefineFunction("twice", &Twice, 1);
      AParser.DefineFunction("sum5", &Sum5, 5);
    } catch (const EFoundationError&) {
    }
  };
  define();
  std::vector<int> indices;
  for (size_t i = 0; i < ALines.size(); ++i) {
    if ((AFlags & cRebuildMidway) != 0 && i == ALines.size() / 2) {
      AParser.SetArgSeparator((AFlags & cDecimalPoint) != 0 ? ',' : ';');
      define();
      for (int index : indices) {
        try {
          AParser.GetResults(index);  // the cache is gone: a range error, never a stale record
        } catch (const EFoundationError&) {
        }
      }
      indices.clear();
    }
    try {
      const int index = AParser.AddExpression(ALines[i]);
      indices.push_back(index);
      Probe(AParser, index);
      hef = 1e300;
      d0 = -0.0;
      Probe(AParser, index);
    } catch (const EFoundationError&) {
    }
  }
  if ((AFlags & cReplaceWords) != 0) {
    try {
      AParser.DefineVariable("hef", &other);
      AParser.DefineFunction("twice", &Half, 1);
      AParser.ReplaceFunction("max", std::make_unique<foundation::TFunction>("max", &Sum2, 2));
      AParser.ReplaceFunction("*", std::make_unique<foundation::TFunction>("*", &Sum2, 2, true, 30));
      AParser.ReplaceFunction("sum5", std::make_unique<foundation::TFunction>("five", &Sum5, 5));
    } catch (const EFoundationError&) {
    }
  }
  if ((AFlags & cStringForHef) != 0) {
    try {
      AParser.DefineStringVariable("hef", &text);
      AParser.DefineVariable("mat", &other);
    } catch (const EFoundationError&) {
    }
  }
  // Bind every generated name afterwards: compiled expressions are redirected to the new Doubles.
  try {
    std::vector<foundation::TGeneratedVariable*> generated;
    AParser.GetGeneratedVars(generated);
    std::vector<std::string> names;
    for (const auto* word : generated) names.push_back(word->Name());
    for (const auto& name : names) AParser.DefineVariable(name, &other);
  } catch (const EFoundationError&) {
  }
  for (int index : indices) {
    try {
      Probe(AParser, index);
    } catch (const EFoundationError&) {
    }
  }
  try {
    AParser.SetAutoDefineVariables(!AParser.AutoDefineVariables());
    AParser.EvaluateCurrent();
    for (int index : indices) AParser.GetResults(index);
  } catch (const EFoundationError&) {
  }
  try {
    AParser.ClearExpressions();
    AParser.EvaluateCurrent();
    for (std::string_view line : ALines) AParser.Evaluate(line);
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
