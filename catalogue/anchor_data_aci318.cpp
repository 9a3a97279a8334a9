#include "catalogue/anchor_data_aci318.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "catalogue/duebel_aci318.h"
#include "catalogue/temperaturbereich.h"
#include "foundation/expression_parser.h"
#include "foundation/tolerance.h"

namespace catalogue {
namespace {

// Building a parser and compiling a formula cost far more than evaluating it, and the same few formula
// texts come back for every anchor, every check and every run. So each thread keeps a parser per variable
// set (hef with d0, hef alone) with the formulas it compiled, bound to its own hef and d0: the calculation
// thread and the interface never share one. What a fresh parser would give stays so: names it does not
// know become NaN words either way, a formula that assigns (":=") could leave a value behind and gets a
// fresh parser, and a parser that threw is replaced.
class TFormulaEvaluator {
 public:
  explicit TFormulaEvaluator(bool aWithD0) : FWithD0(aWithD0) {}

  double Evaluate(const std::string& aFormula, double aHef, double aD0) {
    if (aFormula.find(':') != std::string::npos) return EvaluateOnce(aFormula, aHef, aD0);
    if (!FParser || FCompiled >= cMaxFormulas) Reset();
    FHef = aHef;
    FD0 = aD0;
    try {
      const int index = FParser->AddExpression(aFormula);
      FCompiled = std::max(FCompiled, index + 1);
      return FParser->GetResults(index);
    } catch (...) {
      FParser.reset();
      throw;
    }
  }

 private:
  // Enough for every formula of a catalogue; beyond it the parser starts afresh.
  static constexpr int cMaxFormulas = 256;

  void Reset() {
    FParser = std::make_unique<foundation::TExpressionParser>();
    Setup(*FParser, FWithD0, &FHef, &FD0);
    FCompiled = 0;
  }

  static void Setup(foundation::TExpressionParser& aParser, bool aWithD0, double* aHef, double* aD0) {
    TCustomDuebel_ACI318::SetupParser(aParser);
    aParser.DefineVariable("hef", aHef);
    if (aWithD0) aParser.DefineVariable("d0", aD0);
  }

  double EvaluateOnce(const std::string& aFormula, double aHef, double aD0) const {
    foundation::TExpressionParser parser;
    Setup(parser, FWithD0, &aHef, &aD0);
    return parser.GetResults(parser.AddExpression(aFormula));
  }

  bool FWithD0;
  std::unique_ptr<foundation::TExpressionParser> FParser;
  int FCompiled = 0;
  double FHef = 0;
  double FD0 = 0;
};

// The formula may name hef and (unless withD0 is false) d0.
double EvaluateFormula(const std::string& formula, double hef, bool withD0, double d0) {
  thread_local TFormulaEvaluator withBit(true);
  thread_local TFormulaEvaluator hefOnly(false);
  return (withD0 ? withBit : hefOnly).Evaluate(formula, hef, d0);
}

}  // namespace

void TCustomAnchorData_ACI318::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomAnchorData_ACI318*>(&aSource);
  if (source == nullptr) return;
  fDiameterName = source->fDiameterName;
  fd = source->fd;
  fd_bit = source->fd_bit;
  fc_min = source->fc_min;
  fs_min = source->fs_min;
  fc_min2 = source->fc_min2;
  fs_min2 = source->fs_min2;
  fh_min = source->fh_min;
  fKerndurchmesser = source->Kerndurchmesser();
  fdfVorsteck = source->fdfVorsteck;
  fdfDurchsteck = source->fdfDurchsteck;
  fN_sa = source->fN_sa;
  fk_uncr = source->fk_uncr;
  fk_cr = source->fk_cr;
  fV_sa = source->fV_sa;
  fk_cp = source->fk_cp;
  ff_c_min = source->ff_c_min;
  ff_c_max = source->ff_c_max;
  ffy = source->ffy;
  ffut = source->ffut;
}

double TCustomAnchorData_ACI318::Kerndurchmesser() const {
  return foundation::IsZero(fKerndurchmesser) ? fd : fKerndurchmesser;
}

double TCustomAnchorData_ACI318::Get_h_min(double h_ef) const {
  return EvaluateFormula(fh_min, h_ef, true, fd_bit);
}

double TCustomAnchorData_ACI318::LargerOf(const std::string& first, const std::string& second,
                                          double h_ef) const {
  const double a = EvaluateFormula(first, h_ef, true, fd_bit);
  if (second.empty()) return a;
  const double b = EvaluateFormula(second, h_ef, true, fd_bit);
  return a > b ? a : b;  // b when either is NaN
}

double TCustomAnchorData_ACI318::SmallerOf(const std::string& first, const std::string& second,
                                           double h_ef) const {
  const double a = EvaluateFormula(first, h_ef, true, fd_bit);
  if (second.empty()) return a;
  const double b = EvaluateFormula(second, h_ef, true, fd_bit);
  return a >= b ? b : a;  // a when either is NaN
}

double TCustomAnchorData_ACI318::Get_c_min(double h_ef) const {
  return LargerOf(fc_min, fc_min2, h_ef);
}
double TCustomAnchorData_ACI318::Get_c_min2(double h_ef) const {
  return SmallerOf(fc_min, fc_min2, h_ef);
}
double TCustomAnchorData_ACI318::Get_s_min(double h_ef) const {
  return SmallerOf(fs_min, fs_min2, h_ef);
}
double TCustomAnchorData_ACI318::Get_s_min2(double h_ef) const {
  return LargerOf(fs_min, fs_min2, h_ef);
}
double TCustomAnchorData_ACI318::Get_k_cp(double h_ef) const {
  return EvaluateFormula(fk_cp, h_ef, false, 0.0);
}

TAnchorData_ACI318_Mechanical::TAnchorData_ACI318_Mechanical() {
  fConcreteFactor.fill("0");
}

void TAnchorData_ACI318_Mechanical::Assign(const TDBObject& aSource) {
  TCustomAnchorData_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TAnchorData_ACI318_Mechanical*>(&aSource);
  if (source == nullptr) return;
  fh_0 = source->fh_0;
  fT_inst = source->fT_inst;
  fh_ef = source->fh_ef;
  fh_ef_inst = source->fh_ef_inst;
  fh_nom = source->fh_nom;
  fc_cr = source->fc_cr;
  fN_p_uncr = source->fN_p_uncr;
  fN_p_cr = source->fN_p_cr;
  fN_eq = source->fN_eq;
  fV_eq = source->fV_eq;
  fConcreteFactor = source->fConcreteFactor;
}

const std::string& TAnchorData_ACI318_Mechanical::ConcreteFactor(
    TACI_ConcreteCompressiveStrength aStrength) const {
  return fConcreteFactor.at(static_cast<std::size_t>(aStrength));
}

void TAnchorData_ACI318_Mechanical::SetConcreteFactor(TACI_ConcreteCompressiveStrength aStrength,
                                                      const std::string& aValue) {
  fConcreteFactor.at(static_cast<std::size_t>(aStrength)) = aValue;
}

TAnchorData_ACI318_Adhesive::TAnchorData_ACI318_Adhesive()
    : fTemperatureRanges(std::make_unique<TTemperaturbereichACI318List>()) {}

TAnchorData_ACI318_Adhesive::~TAnchorData_ACI318_Adhesive() = default;

void TAnchorData_ACI318_Adhesive::Assign(const TDBObject& aSource) {
  TCustomAnchorData_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TAnchorData_ACI318_Adhesive*>(&aSource);
  if (source == nullptr) return;
  fh_ef_min = source->fh_ef_min;
  fh_ef_max = source->fh_ef_max;
  if (source == this) return;
  fTemperatureRanges->Clear();
  for (auto* range : *source->fTemperatureRanges) fTemperatureRanges->Add(range);
}

}  // namespace catalogue
