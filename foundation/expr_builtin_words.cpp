// Routines of the built-in words. Arithmetic faults give infinities and NaN (floating-point exceptions are
// masked); only "div" and "mod" by zero raise, as integer division does.
#include "foundation/expr_builtin_words.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace foundation {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

inline double A(const TExpressionRec* r, int i) {
  return *r->Args[static_cast<size_t>(i)];
}

// The generator behind "random" and "randg": one per thread, so that parsers on different threads never
// share state; seeded once from the system's entropy source.
std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

void FuncFactorial(TExpressionRec* r) {
  const double a = A(r, 0);
  if (std::isnan(a)) {
    r->Res = NaN;
    return;
  }
  // 171! exceeds the Double range; stopping there keeps huge arguments from running for ages.
  if (a > 170.5) {
    r->Res = std::numeric_limits<double>::infinity();
    return;
  }
  long long n = 0;
  if (!TryRoundToInt64(a, n) || n <= 1) {  // only very negative values fail to round here
    r->Res = 1.0;
    return;
  }
  long double product = 1.0L;
  for (long long i = n; i >= 2; --i) product *= static_cast<long double>(i);
  r->Res = static_cast<double>(product);
}

void FuncPercent(TExpressionRec* r) {
  r->Res = A(r, 0) * 0.01;
}
void FuncNegate(TExpressionRec* r) {
  r->Res = -A(r, 0);
}
void FuncPlus(TExpressionRec* r) {
  r->Res = A(r, 0);
}

void FuncPower(TExpressionRec* r) {
  r->Res =
      static_cast<double>(std::pow(static_cast<long double>(A(r, 0)), static_cast<long double>(A(r, 1))));
}

void FuncIntPower(TExpressionRec* r) {
  const double base = A(r, 0);
  long long n = 0;
  if (!TryRoundToInt64(A(r, 1), n) || n > std::numeric_limits<int>::max() ||
      n < std::numeric_limits<int>::min()) {
    // An exponent outside the 32-bit range (or NaN): the real power of the rounded exponent.
    r->Res = std::isnan(A(r, 1)) ? NaN : static_cast<double>(std::pow(base, std::nearbyint(A(r, 1))));
    return;
  }
  // Binary exponentiation: at most 32 squarings whatever the exponent.
  unsigned long long e = n < 0 ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
  long double result = 1.0L;
  long double factor = base;
  while (e != 0) {
    if (e & 1U) result *= factor;
    factor *= factor;
    e >>= 1U;
  }
  if (n < 0) result = 1.0L / result;
  r->Res = static_cast<double>(result);
}

void FuncMultiply(TExpressionRec* r) {
  r->Res = A(r, 0) * A(r, 1);
}
void FuncDivide(TExpressionRec* r) {
  r->Res = A(r, 0) / A(r, 1);
}

// Integer division of rounded operands; NaN when an operand is not a 64-bit integer after rounding.
void IntDivision(TExpressionRec* r, bool aWantRemainder) {
  long long a = 0;
  long long b = 0;
  const bool aValid = TryRoundToInt64(A(r, 0), a);
  const bool bValid = TryRoundToInt64(A(r, 1), b);
  if (bValid && b == 0) throw EParserDivByZero("Division by zero");
  if (!aValid || !bValid) {
    r->Res = NaN;
    return;
  }
  if (a == std::numeric_limits<long long>::min() && b == -1) {
    // The quotient 2^63 is outside the 64-bit range; as a Double it is exact.
    r->Res = aWantRemainder ? 0.0 : 9223372036854775808.0;
    return;
  }
  r->Res = static_cast<double>(aWantRemainder ? a % b : a / b);
}

void FuncDiv(TExpressionRec* r) {
  IntDivision(r, false);
}
void FuncMod(TExpressionRec* r) {
  IntDivision(r, true);
}

void FuncAdd(TExpressionRec* r) {
  r->Res = A(r, 0) + A(r, 1);
}
void FuncSubtract(TExpressionRec* r) {
  r->Res = A(r, 0) - A(r, 1);
}

void FuncGreater(TExpressionRec* r) {
  r->Res = A(r, 0) > A(r, 1) ? 1.0 : 0.0;
}
void FuncGreaterEqual(TExpressionRec* r) {
  r->Res = A(r, 0) + 1e-30 >= A(r, 1) ? 1.0 : 0.0;
}
void FuncLessEqual(TExpressionRec* r) {
  r->Res = A(r, 0) <= A(r, 1) + 1e-30 ? 1.0 : 0.0;
}
void FuncLess(TExpressionRec* r) {
  r->Res = A(r, 0) < A(r, 1) ? 1.0 : 0.0;
}
void FuncNotEqual(TExpressionRec* r) {
  r->Res = std::fabs(A(r, 0) - A(r, 1)) > 1e-30 ? 1.0 : 0.0;
}
void FuncEqual(TExpressionRec* r) {
  r->Res = std::fabs(A(r, 0) - A(r, 1)) < 1e-30 ? 1.0 : 0.0;
}

// "not" and "if" take 0 as false and any other integer as true; a NaN operand gives NaN.
void FuncNot(TExpressionRec* r) {
  long long a = 0;
  if (!TryRoundToInt64(A(r, 0), a)) {
    r->Res = std::isnan(A(r, 0)) ? NaN : 0.0;
    return;
  }
  r->Res = a == 0 ? 1.0 : 0.0;
}

template <class Op>
void Bitwise(TExpressionRec* r, Op op) {
  long long a = 0;
  long long b = 0;
  if (!TryRoundToInt64(A(r, 0), a) || !TryRoundToInt64(A(r, 1), b)) {
    r->Res = NaN;
    return;
  }
  r->Res = static_cast<double>(op(a, b));
}
void FuncOr(TExpressionRec* r) {
  Bitwise(r, [](long long a, long long b) { return a | b; });
}
void FuncAnd(TExpressionRec* r) {
  Bitwise(r, [](long long a, long long b) { return a & b; });
}
void FuncXor(TExpressionRec* r) {
  Bitwise(r, [](long long a, long long b) { return a ^ b; });
}

void FuncAssign(TExpressionRec* r) {
  const double b = A(r, 1);
  *r->Args[0] = b;
  r->Res = b;
}

void FuncRandom(TExpressionRec* r) {
  r->Res = std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

void FuncRandG(TExpressionRec* r) {
  // Marsaglia's polar method: no distribution object, so a standard deviation of 0 or below is allowed.
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  double u = 0.0;
  double s = 0.0;
  do {
    u = uniform(Generator());
    const double v = uniform(Generator());
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  r->Res = A(r, 0) + A(r, 1) * u * std::sqrt(-2.0 * std::log(s) / s);
}

template <long double (*F)(long double)>
void Real1(TExpressionRec* r) {
  r->Res = static_cast<double>(F(static_cast<long double>(A(r, 0))));
}

void FuncIf(TExpressionRec* r) {
  long long a = 0;
  if (!TryRoundToInt64(A(r, 0), a)) {
    r->Res = std::isnan(A(r, 0)) ? NaN : A(r, 1);
    return;
  }
  r->Res = a != 0 ? A(r, 1) : A(r, 2);
}

void FuncSqr(TExpressionRec* r) {
  r->Res = A(r, 0) * A(r, 0);
}
void FuncAbs(TExpressionRec* r) {
  r->Res = std::fabs(A(r, 0));
}

void FuncRound(TExpressionRec* r) {
  long long n = 0;
  // Values beyond the 64-bit range are integers already; NaN and infinities stay as they are.
  r->Res = TryRoundToInt64(A(r, 0), n) ? static_cast<double>(n) : A(r, 0);
}

void FuncTrunc(TExpressionRec* r) {
  r->Res = std::trunc(A(r, 0));
}

void FuncLogN(TExpressionRec* r) {
  r->Res = static_cast<double>(std::log(static_cast<long double>(A(r, 1))) /
                               std::log(static_cast<long double>(A(r, 0))));
}

void FuncMax(TExpressionRec* r) {
  r->Res = A(r, 0) >= A(r, 1) ? A(r, 0) : A(r, 1);
}
void FuncMin(TExpressionRec* r) {
  r->Res = A(r, 0) <= A(r, 1) ? A(r, 0) : A(r, 1);
}

template <int N>
void FuncMaxN(TExpressionRec* r) {
  double result = A(r, 0);
  for (int i = 1; i < N; ++i)
    if (A(r, i) > result) result = A(r, i);
  r->Res = result;
}

void FuncArcTan2(TExpressionRec* r) {
  r->Res =
      static_cast<double>(std::atan2(static_cast<long double>(A(r, 0)), static_cast<long double>(A(r, 1))));
}

void FuncDegToRad(TExpressionRec* r) {
  r->Res = static_cast<double>(static_cast<long double>(A(r, 0)) * 0.017453292519943295769L);
}
void FuncRadToDeg(TExpressionRec* r) {
  r->Res = static_cast<double>(static_cast<long double>(A(r, 0)) * 57.295779513082320877L);
}

// interpol(x; x1; y1; x2; y2): the line through both points, extrapolated outside [x1, x2].
void FuncInterpol(TExpressionRec* r) {
  const double x = A(r, 0);
  const double x1 = A(r, 1);
  const double y1 = A(r, 2);
  const double x2 = A(r, 3);
  const double y2 = A(r, 4);
  const double m =
      static_cast<double>((static_cast<long double>(y2) - y1) / (static_cast<long double>(x2) - x1));
  const double intercept =
      static_cast<double>(static_cast<long double>(y2) - static_cast<long double>(m) * x2);
  r->Res = static_cast<double>(static_cast<long double>(m) * x + intercept);
}

long double Exp(long double x) {
  return std::exp(x);
}
long double Sqrt(long double x) {
  return std::sqrt(x);
}
long double Ln(long double x) {
  return std::log(x);
}
long double Log10(long double x) {
  return std::log10(x);
}
long double Sin(long double x) {
  return std::sin(x);
}
long double Cos(long double x) {
  return std::cos(x);
}
long double Tan(long double x) {
  return std::tan(x);
}
long double ArcSin(long double x) {
  return std::asin(x);
}
long double ArcCos(long double x) {
  return std::acos(x);
}
long double Sinh(long double x) {
  return std::sinh(x);
}
long double Cosh(long double x) {
  return std::cosh(x);
}
long double Tanh(long double x) {
  return std::tanh(x);
}
long double ArcSinh(long double x) {
  return std::asinh(x);
}
long double ArcCosh(long double x) {
  return std::acosh(x);
}
long double ArcTanh(long double x) {
  return std::atanh(x);
}

}  // namespace

bool TryRoundToInt64(double aValue, long long& aResult) {
  if (std::isnan(aValue)) return false;
  double rounded = std::floor(aValue);
  const double fraction = aValue - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return false;
  aResult = static_cast<long long>(rounded);
  return true;
}

void AddBuiltInWords(TExpressList& aWordTable) {
  // Every parser builds its table at least once: collected first and sorted once.
  std::vector<std::unique_ptr<TExprWord>> words;
  words.reserve(64);
  auto oper = [&](const char* name, TDoubleFunc func, int args, int prec) {
    words.push_back(std::make_unique<TFunction>(name, func, args, true, prec));
  };
  auto booleanOper = [&](const char* name, TDoubleFunc func, int args, int prec) {
    words.push_back(std::make_unique<TBooleanFunction>(name, func, args, true, prec));
  };
  auto function = [&](const char* name, TDoubleFunc func, int args) {
    words.push_back(std::make_unique<TFunction>(name, func, args));
  };

  words.push_back(TDoubleConstant::CreateAsDouble("pi", 3.141592653589793));

  oper("!", &FuncFactorial, 1, 10);
  oper("%", &FuncPercent, 1, 10);
  oper("-@", &FuncNegate, 1, 10);
  oper("+@", &FuncPlus, 1, 10);
  oper("^", &FuncPower, 2, 20);
  oper("^@", &FuncIntPower, 2, 20);
  oper("*", &FuncMultiply, 2, 30);
  oper("/", &FuncDivide, 2, 30);
  oper("div", &FuncDiv, 2, 30);
  oper("mod", &FuncMod, 2, 30);
  oper("+", &FuncAdd, 2, 40);
  oper("-", &FuncSubtract, 2, 40);
  booleanOper(">", &FuncGreater, 2, 50);
  booleanOper(">=", &FuncGreaterEqual, 2, 50);
  booleanOper("<=", &FuncLessEqual, 2, 50);
  booleanOper("<", &FuncLess, 2, 50);
  booleanOper("<>", &FuncNotEqual, 2, 50);
  booleanOper("=", &FuncEqual, 2, 50);
  booleanOper("in", &FuncEqual, 2, 10);
  booleanOper("not", &FuncNot, 1, 60);
  booleanOper("or", &FuncOr, 2, 70);
  booleanOper("and", &FuncAnd, 2, 70);
  booleanOper("xor", &FuncXor, 2, 70);
  oper(":=", &FuncAssign, 2, 200);

  words.push_back(std::make_unique<TVaryingFunction>("random", &FuncRandom, 0));
  words.push_back(std::make_unique<TVaryingFunction>("randg", &FuncRandG, 2));
  function("exp", &Real1<Exp>, 1);
  function("if", &FuncIf, 3);
  function("sqr", &FuncSqr, 1);
  function("sqrt", &Real1<Sqrt>, 1);
  function("abs", &FuncAbs, 1);
  function("round", &FuncRound, 1);
  function("trunc", &FuncTrunc, 1);
  function("ln", &Real1<Ln>, 1);
  function("log10", &Real1<Log10>, 1);
  function("logn", &FuncLogN, 2);
  function("power", &FuncPower, 2);
  function("pow", &FuncPower, 2);
  function("intpower", &FuncIntPower, 2);
  function("max", &FuncMax, 2);
  function("min", &FuncMin, 2);
  function("max3", &FuncMaxN<3>, 3);
  function("max4", &FuncMaxN<4>, 4);
  function("max5", &FuncMaxN<5>, 5);
  function("sin", &Real1<Sin>, 1);
  function("cos", &Real1<Cos>, 1);
  function("tan", &Real1<Tan>, 1);
  function("arcsin", &Real1<ArcSin>, 1);
  function("arccos", &Real1<ArcCos>, 1);
  function("arctan2", &FuncArcTan2, 2);
  function("sinh", &Real1<Sinh>, 1);
  function("cosh", &Real1<Cosh>, 1);
  function("tanh", &Real1<Tanh>, 1);
  function("arcsinh", &Real1<ArcSinh>, 1);
  function("arccosh", &Real1<ArcCosh>, 1);
  function("arctanh", &Real1<ArcTanh>, 1);
  function("degtorad", &FuncDegToRad, 1);
  function("radtodeg", &FuncRadToDeg, 1);
  function("interpol", &FuncInterpol, 5);
  aWordTable.AddAll(std::move(words));
}

}  // namespace foundation
