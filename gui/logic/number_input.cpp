#include "gui/logic/number_input.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "foundation/format_settings.h"
#include "foundation/format_text.h"
#include "foundation/number_format.h"
#include "foundation/quantity_values.h"

namespace gui {

namespace {

using foundation::TLengthUnit;

// The text with the look-alike signs a user pastes from documents made the plain ones.
std::string Plain(std::string_view aText) {
  static const std::pair<std::string_view, std::string_view> cSigns[] = {
      {"\u2212", "-"}, {"\u2033", "\""}, {"\u2032", "'"}, {"\u00A0", " "}, {"\t", " "}};
  std::string text;
  for (std::size_t i = 0; i < aText.size();) {
    bool replaced = false;
    for (const auto& [from, to] : cSigns)
      if (aText.substr(i, from.size()) == from) {
        text += to;
        i += from.size();
        replaced = true;
        break;
      }
    if (!replaced) text += aText[i++];
  }
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A cursor over the plain text.
class TScanner {
 public:
  explicit TScanner(std::string_view aText) : FText(aText) {}
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek(std::size_t aAhead = 0) const {
    return FPos + aAhead < FText.size() ? FText[FPos + aAhead] : '\0';
  }
  void SkipBlanks() {
    while (Peek() == ' ') ++FPos;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++FPos;
    return true;
  }
  bool TakeText(std::string_view aText) {
    if (FText.substr(FPos, aText.size()) != aText) return false;
    FPos += aText.size();
    return true;
  }
  std::size_t Pos() const { return FPos; }
  void SetPos(std::size_t aPos) { FPos = aPos; }
  std::string_view From(std::size_t aStart) const { return FText.substr(aStart, FPos - aStart); }
  std::string_view Rest() const { return FText.substr(FPos); }

 private:
  std::string_view FText;
  std::size_t FPos = 0;
};

std::size_t SkipDigits(TScanner& s) {
  const std::size_t start = s.Pos();
  while (IsDigit(s.Peek())) s.SetPos(s.Pos() + 1);
  return s.Pos() - start;
}

// A number without sign in the settings' form: digits, the decimal separator with digits, an exponent.
// Answers whether it was a whole number (no separator, no exponent).
std::optional<double> ScanDecimal(TScanner& s, const std::string& aSeparator, bool& aWhole) {
  const std::size_t start = s.Pos();
  std::size_t digits = SkipDigits(s);
  aWhole = true;
  if (s.Rest().substr(0, aSeparator.size()) == aSeparator && !aSeparator.empty()) {
    const std::size_t beforeSeparator = s.Pos();
    s.SetPos(s.Pos() + aSeparator.size());
    const std::size_t fraction = SkipDigits(s);
    if (digits + fraction == 0) s.SetPos(beforeSeparator);
    digits += fraction;
    aWhole = false;
  }
  if (digits == 0) {
    s.SetPos(start);
    return std::nullopt;
  }
  // An "e" is an exponent only when digits follow it; else it starts a unit.
  if (s.Peek() == 'e' || s.Peek() == 'E') {
    const std::size_t mark = s.Pos();
    s.SetPos(s.Pos() + 1);
    if (s.Peek() == '+' || s.Peek() == '-') s.SetPos(s.Pos() + 1);
    if (SkipDigits(s) == 0)
      s.SetPos(mark);
    else
      aWhole = false;
  }
  return foundation::TryStrToFloat(s.From(start), foundation::FormatSettings());
}

// "N/D" after a whole number N already read; the scanner stays where it was when there is none.
std::optional<double> ScanFractionTail(TScanner& s, double aNumerator) {
  const std::size_t mark = s.Pos();
  if (!s.Take('/')) return std::nullopt;
  const std::size_t start = s.Pos();
  if (SkipDigits(s) == 0) {
    s.SetPos(mark);
    return std::nullopt;
  }
  const auto denominator = foundation::TryStrToFloat(s.From(start));
  if (!denominator || *denominator == 0) return std::nullopt;
  return aNumerator / *denominator;
}

struct TMagnitude {
  double Value = 0;
  bool Fraction = false;
};

enum class TScan { sOk, sNone, sBroken };

// A magnitude without sign: a decimal number, "N/D", or a whole number followed by blanks or one
// hyphen and "N/D" ("7 1/2", "7-1/2").
TScan ScanMagnitude(TScanner& s, const std::string& aSeparator, TMagnitude& aResult) {
  bool whole = false;
  const std::optional<double> first = ScanDecimal(s, aSeparator, whole);
  if (!first) return TScan::sNone;
  aResult = {*first, false};
  if (!whole) return TScan::sOk;
  if (s.Peek() == '/') {
    const std::optional<double> fraction = ScanFractionTail(s, *first);
    if (!fraction) return TScan::sBroken;
    aResult = {*fraction, true};
    return TScan::sOk;
  }
  const std::size_t mark = s.Pos();
  s.SkipBlanks();
  s.Take('-');
  s.SkipBlanks();
  const std::size_t numeratorStart = s.Pos();
  if (SkipDigits(s) > 0 && s.Peek() == '/') {
    const auto numerator = foundation::TryStrToFloat(s.From(numeratorStart));
    const std::optional<double> fraction = ScanFractionTail(s, numerator.value_or(0));
    if (!fraction) return TScan::sBroken;
    aResult = {*first + *fraction, true};
    return TScan::sOk;
  }
  s.SetPos(mark);
  return TScan::sOk;
}

// A unit as typed: a single foot or inch mark, or letters joined by "·", "-", "*" or ".".
std::string ScanUnit(TScanner& s) {
  const std::size_t start = s.Pos();
  if (s.Take('\'') || s.Take('"')) return std::string(s.From(start));
  if (!IsLetter(s.Peek()) && !s.TakeText("\u00B0")) return {};
  while (true) {
    if (IsLetter(s.Peek())) {
      s.SetPos(s.Pos() + 1);
      continue;
    }
    const std::size_t joint = s.Pos();
    if (s.TakeText("\u00B7") || s.Take('-') || s.Take('*') || s.Take('.')) {
      if (IsLetter(s.Peek())) continue;
      s.SetPos(joint);
    }
    break;
  }
  return std::string(s.From(start));
}

// The unit without case and joints: "kipf·ft" and "kip-ft" become "kipfft" and "kipft".
std::string Compact(std::string_view aUnit) {
  std::string compact;
  for (std::size_t i = 0; i < aUnit.size(); ++i) {
    if (aUnit.substr(i, 2) == "\u00B7") {
      ++i;
      continue;
    }
    const char c = aUnit[i];
    if (c == '-' || c == '*' || c == '.' || c == ' ') continue;
    compact += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return compact;
}

// The names a unit is typed with besides its own suffix.
template <typename Unit>
struct TAlias {
  std::string_view Name;
  Unit Value;
};

// The unit of aClass whose suffix or alias is aCompact; none when the quantity knows no such unit.
template <typename Unit>
std::optional<Unit> FindUnit(const foundation::TNumberUnitClass<Unit>& aClass, const std::string& aCompact,
                             std::initializer_list<TAlias<Unit>> aAliases) {
  for (int u = 0; u < aClass.UnitCount(); ++u) {
    const Unit unit = static_cast<Unit>(u);
    if (aClass.GetUnitSIValue(unit) != 0 && !aClass.GetUnitSuffix(unit).empty() &&
        Compact(aClass.GetUnitSuffix(unit)) == aCompact)
      return unit;
  }
  for (const TAlias<Unit>& alias : aAliases)
    if (alias.Name == aCompact) return alias.Value;
  return std::nullopt;
}

std::optional<TLengthUnit> LengthUnit(const std::string& aCompact) {
  using namespace foundation;
  return FindUnit<TLengthUnit>(
      TLengthValue::Class(), aCompact,
      {{"\"", lu_in}, {"inch", lu_in}, {"inches", lu_in}, {"'", lu_ft}, {"foot", lu_ft}, {"feet", lu_ft}});
}

// aValue given in aUnitText, in the display unit of aQuantity; none for a unit the quantity does not
// know. An empty unit text is the display unit.
std::optional<double> InDisplayUnit(double aValue, const std::string& aUnitText, TQuantityKind aQuantity) {
  using namespace foundation;
  if (aUnitText.empty()) return aValue;
  const std::string compact = Compact(aUnitText);
  switch (aQuantity) {
    case TQuantityKind::qkLength:
      if (const auto unit = LengthUnit(compact))
        return TLengthValue::Class().ConvertValue(aValue, *unit, TLengthValue::GetGlobalUnit());
      break;
    case TQuantityKind::qkForce:
      if (const auto unit =
              FindUnit<TForceUnit>(TForceValue::Class(), compact,
                                   {{"lb", fu_lbf}, {"lbs", fu_lbf}, {"kip", fu_kipf}, {"kips", fu_kipf}}))
        return TForceValue::Class().ConvertValue(aValue, *unit, TForceValue::GetGlobalUnit());
      break;
    case TQuantityKind::qkMoment:
      if (const auto unit = FindUnit<TMomentUnit>(TMomentValue::Class(), compact,
                                                  {{"lbft", mu_lbf_ft},
                                                   {"lbsft", mu_lbf_ft},
                                                   {"ftlb", mu_lbf_ft},
                                                   {"ftlbf", mu_lbf_ft},
                                                   {"lbin", mu_lbf_in},
                                                   {"lbsin", mu_lbf_in},
                                                   {"inlb", mu_lbf_in},
                                                   {"inlbf", mu_lbf_in},
                                                   {"kipft", mu_kipfft},
                                                   {"kipsft", mu_kipfft},
                                                   {"ftkip", mu_kipfft},
                                                   {"ftkips", mu_kipfft}}))
        return TMomentValue::Class().ConvertValue(aValue, *unit, TMomentValue::GetGlobalUnit());
      break;
    case TQuantityKind::qkAngle:
      if (aUnitText == "\u00B0") return aValue;
      break;
    case TQuantityKind::qkPlain:
    case TQuantityKind::qkNone:
      break;
  }
  return std::nullopt;
}

// Whether a length typed in aUnitText (empty: the display unit) is in inches or feet, where
// fractions are written.
bool InInchesOrFeet(const std::string& aUnitText, TQuantityKind aQuantity) {
  if (aQuantity != TQuantityKind::qkLength) return false;
  const std::optional<TLengthUnit> unit = aUnitText.empty()
                                              ? std::optional(foundation::TLengthValue::GetGlobalUnit())
                                              : LengthUnit(Compact(aUnitText));
  return unit == TLengthUnit::lu_in || unit == TLengthUnit::lu_ft;
}

TTypedNumber Refused(TNumberRefusal aRefusal, std::string aUnit = {}) {
  return {std::nullopt, aRefusal, std::move(aUnit)};
}

// The text holds the separator the settings do not use between digits ("8,5" where the point is
// the decimal separator): the likely slip, worth naming.
bool HasOtherSeparator(std::string_view aText, const std::string& aSeparator) {
  for (std::size_t i = 1; i + 1 < aText.size(); ++i) {
    const char c = aText[i];
    if ((c == ',' || c == '.') && std::string(1, c) != aSeparator && IsDigit(aText[i - 1]) &&
        IsDigit(aText[i + 1]))
      return true;
  }
  return false;
}

// The inches after a feet mark: blanks, at most one hyphen, the inches, an optional inch unit.
std::optional<double> ScanInchesAfterFeet(TScanner& s, const std::string& aSeparator) {
  s.SkipBlanks();
  s.Take('-');
  s.SkipBlanks();
  TMagnitude inches;
  if (ScanMagnitude(s, aSeparator, inches) != TScan::sOk) return std::nullopt;
  s.SkipBlanks();
  const std::string unit = ScanUnit(s);
  if (!unit.empty() && LengthUnit(Compact(unit)) != TLengthUnit::lu_in) return std::nullopt;
  s.SkipBlanks();
  if (!s.AtEnd()) return std::nullopt;
  return inches.Value;
}

// A message text filled in; a text whose placeholders do not fit (a slip in a language table) is
// shown as it stands rather than failing the edit.
std::string Fill(const std::string& aText, std::initializer_list<foundation::TFormatArg> aArgs) {
  try {
    return foundation::Format(aText, aArgs);
  } catch (const foundation::EFormatError&) {
    return aText;
  }
}

}  // namespace

namespace {

// The number of a text whose magnitude (sign apart) was read: its unit, for feet the inches after
// them, converted to the display unit. aBroken is the refusal of a text that is no number.
TTypedNumber ReadAfterMagnitude(TScanner& s, TMagnitude aMagnitude, bool aNegative, TQuantityKind aQuantity,
                                const std::string& aSeparator, const TTypedNumber& aBroken) {
  s.SkipBlanks();
  const std::size_t unitStart = s.Pos();
  const std::string unit = ScanUnit(s);
  if (unit.empty() && !s.AtEnd()) return aBroken;
  std::string valueUnit = unit;
  s.SkipBlanks();
  if (!s.AtEnd()) {
    // Only feet may be followed by more: the inches.
    if (aQuantity != TQuantityKind::qkLength || LengthUnit(Compact(unit)) != TLengthUnit::lu_ft) {
      if (InDisplayUnit(1.0, unit, aQuantity)) return aBroken;
      s.SetPos(unitStart);
      return Refused(TNumberRefusal::nrUnknownUnit, std::string(s.Rest()));
    }
    const std::optional<double> inches = ScanInchesAfterFeet(s, aSeparator);
    if (!inches) return aBroken;
    aMagnitude = {aMagnitude.Value * 12.0 + *inches, false};
    valueUnit = "in";
  }
  if (aMagnitude.Fraction && !InInchesOrFeet(unit, aQuantity)) return aBroken;
  const std::optional<double> shown =
      InDisplayUnit(aNegative ? -aMagnitude.Value : aMagnitude.Value, valueUnit, aQuantity);
  if (!shown) return Refused(TNumberRefusal::nrUnknownUnit, unit);
  if (!std::isfinite(*shown)) return Refused(TNumberRefusal::nrNoNumber);
  return {*shown, TNumberRefusal::nrNone, {}};
}

}  // namespace

TTypedNumber ReadTypedNumber(std::string_view aText, TQuantityKind aQuantity) {
  const std::string text = Plain(aText);
  const std::string separator = foundation::Utf8(foundation::FormatSettings().DecimalSeparator);
  TScanner s(text);
  s.SkipBlanks();
  if (s.AtEnd()) return Refused(TNumberRefusal::nrEmpty);
  const TTypedNumber broken =
      Refused(HasOtherSeparator(text, separator) ? TNumberRefusal::nrSeparator : TNumberRefusal::nrNoNumber);
  const bool negative = s.Take('-');
  if (!negative) s.Take('+');
  s.SkipBlanks();
  TMagnitude magnitude;
  if (ScanMagnitude(s, separator, magnitude) != TScan::sOk) return broken;
  return ReadAfterMagnitude(s, magnitude, negative, aQuantity, separator, broken);
}

double ClampToLimits(double aValue, const TNumberLimits& aLimits) {
  if (std::isnan(aValue)) return aLimits.FMin;
  if (aValue < aLimits.FMin) return aLimits.FMin;
  if (aValue > aLimits.FMax) return aLimits.FMax;
  return aValue;
}

TNumberEntry EnterNumber(std::string_view aText, TQuantityKind aQuantity, const TNumberLimits& aLimits,
                         double aOldValue) {
  const TTypedNumber typed = ReadTypedNumber(aText, aQuantity);
  TNumberEntry entry;
  entry.FValue = aOldValue;
  entry.FRefusal = typed.FRefusal;
  entry.FUnit = typed.FUnit;
  if (!typed.FValue) return entry;
  entry.FTyped = *typed.FValue;
  if (aLimits.FRefuseNegative && *typed.FValue < 0) {
    entry.FRefusal = TNumberRefusal::nrNegative;
    return entry;
  }
  entry.FValue = ClampToLimits(*typed.FValue, aLimits);
  entry.FClamped = entry.FValue != *typed.FValue;
  return entry;
}

std::string EntryMessage(const TNumberEntry& aEntry, std::string_view aText, const TNumberFormat& aFormat,
                         const TNumberLimits& aLimits, const TTextOf& aTexts) {
  const auto shown = [&](double aValue) { return ShownText(aValue, aFormat.FDecimals, aFormat.FSuffix); };
  const std::string typed = Plain(aText);
  const std::string kept = shown(aEntry.FValue);
  switch (aEntry.FRefusal) {
    case TNumberRefusal::nrEmpty:
      return Fill(aTexts(cTextNumberEmpty), {kept});
    case TNumberRefusal::nrNoNumber:
      return Fill(aTexts(cTextNumberNoNumber), {typed, kept});
    case TNumberRefusal::nrSeparator:
      return Fill(aTexts(cTextNumberSeparator),
                  {typed, foundation::Utf8(foundation::FormatSettings().DecimalSeparator), kept});
    case TNumberRefusal::nrUnknownUnit:
      return Fill(aTexts(cTextNumberUnknownUnit), {aEntry.FUnit, kept});
    case TNumberRefusal::nrNegative:
      return Fill(aTexts(cTextNumberNegative), {kept});
    case TNumberRefusal::nrNone:
      break;
  }
  if (!aEntry.FClamped) return {};
  return Fill(aTexts(cTextNumberClamped),
              {shown(aEntry.FTyped), shown(aLimits.FMin), shown(aLimits.FMax), kept});
}

std::string ShownText(double aValue, int aDecimals, std::string_view aSuffix) {
  foundation::TFormatSettings settings = foundation::FormatSettings();
  settings.ThousandSeparator = U'\0';
  std::string text = foundation::FormatFixed(aValue, aDecimals, settings);
  if (!aSuffix.empty()) text += " " + std::string(aSuffix);
  return text;
}

}  // namespace gui
