// Speed of the expression parser on a catalogue formula: a fresh parser per formula as the catalogue
// does, and evaluating an already compiled formula again after the bound Double changed.
#include <benchmark/benchmark.h>

#include "foundation/expression_parser.h"

namespace {

using foundation::TExpressionParser;

void SetupCatalogueParser(TExpressionParser& aParser) {
  foundation::TFormatSettings settings = aParser.FormatSettings();
  settings.DecimalSeparator = U',';
  settings.ThousandSeparator = U'.';
  aParser.SetFormatSettings(settings);
  aParser.SetArgSeparator(';');
}

// What one catalogue look-up costs: create, set up, bind, compile, evaluate, destroy.
void BM_CreateParseEvaluate(benchmark::State& state) {
  double hef = 50;
  double d0 = 10;
  for (auto _ : state) {
    TExpressionParser parser;
    SetupCatalogueParser(parser);
    parser.DefineVariable("hef", &hef);
    parser.DefineVariable("d0", &d0);
    benchmark::DoNotOptimize(parser.GetResults(parser.AddExpression("max(1,5*hef;100)")));
  }
}
BENCHMARK(BM_CreateParseEvaluate);

// Compiling into a parser that already exists (cache emptied each time).
void BM_ParseEvaluate(benchmark::State& state) {
  double hef = 50;
  TExpressionParser parser;
  SetupCatalogueParser(parser);
  parser.DefineVariable("hef", &hef);
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser.Evaluate("max(1,5*hef;100)"));
    parser.ClearExpressions();
  }
}
BENCHMARK(BM_ParseEvaluate);

// The hot path: a compiled formula evaluated again with a new value of the bound variable.
void BM_Reevaluate(benchmark::State& state) {
  double hef = 50;
  TExpressionParser parser;
  SetupCatalogueParser(parser);
  parser.DefineVariable("hef", &hef);
  const int index = parser.AddExpression("max(1,5*hef;100)");
  for (auto _ : state) {
    hef += 1;
    if (hef > 200) hef = 50;
    benchmark::DoNotOptimize(parser.GetResults(index));
  }
}
BENCHMARK(BM_Reevaluate);

// A longer formula: interpolation, a condition and a power.
void BM_ReevaluateLonger(benchmark::State& state) {
  double hef = 50;
  double d0 = 10;
  TExpressionParser parser;
  SetupCatalogueParser(parser);
  parser.DefineVariable("hef", &hef);
  parser.DefineVariable("d0", &d0);
  const int index = parser.AddExpression(
      "if(hef>100;interpol(hef;100;2*d0;300;6*d0);max3(1,5*hef;3*d0;40))+sqrt(hef)^2/hef");
  for (auto _ : state) {
    hef += 1;
    if (hef > 400) hef = 50;
    benchmark::DoNotOptimize(parser.GetResults(index));
  }
}
BENCHMARK(BM_ReevaluateLonger);

}  // namespace

BENCHMARK_MAIN();
