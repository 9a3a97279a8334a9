// eqrender 'TEXT' out.png [out.svg] [--dpi N]: lays out one formula with the design report's settings and
// writes it as PNG (and SVG). Runs without a display (the offscreen platform is the default).
// Exit codes: 0 written, 1 the formula does not parse or a file cannot be written, 2 wrong arguments.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "report/equations/equation_errors.h"
#include "report/equations/paint/formula_picture.h"

namespace {

int Usage() {
  std::fputs("usage: eqrender 'TEXT' out.png [out.svg] [--dpi N]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int dpi = 96;
  if (args.size() >= 2 && args[args.size() - 2] == "--dpi") {
    dpi = std::atoi(args.back().c_str());
    args.resize(args.size() - 2);
  }
  if (args.size() < 2 || args.size() > 3 || dpi < 1 || dpi > 9600) return Usage();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    equations::TEquationSettings settings;
    equations::MakeReportFormulaSettings(settings, args[0]);
    equations::SaveFormulaPng(settings, args[1], dpi);
    if (args.size() == 3) equations::SaveFormulaSvg(settings, args[2], dpi);
  } catch (const equations::ESyntaxError& e) {
    std::fprintf(stderr, "eqrender: %s (position %d, parsed \"%s\")\n", e.what(), e.Position(),
                 e.ParsedText().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "eqrender: %s\n", e.what());
    return 1;
  }
  return 0;
}
