#include "report/equations/equation_settings.h"

#include <cctype>
#include <utility>

namespace equations {

TEquationFont GetDefaultSymbolFont() {
  return TEquationFont{.Name = "Times New Roman"};
}

bool IsDefaultFont(const TEquationFont* aFont) {
  if (aFont == nullptr) return true;
  const TEquationFont d = GetDefaultSymbolFont();
  return aFont->Name == d.Name && aFont->Size == d.Size && aFont->Bold == d.Bold &&
         aFont->Italic == d.Italic && aFont->Underline == d.Underline;
}

void TEquationSettings::Assign(const TEquationSettings& aSource) {
  FFormula = aSource.FFormula;
  FStrictSyntax = aSource.FStrictSyntax;
  FAlignmentHorizontal = aSource.FAlignmentHorizontal;
  FAlignmentVertical = aSource.FAlignmentVertical;
  FScaleFactor = aSource.FScaleFactor;
  FScriptSize = aSource.FScriptSize;
  FScriptScriptSize = aSource.FScriptScriptSize;
  FShowDebugRect = aSource.FShowDebugRect;
  FSymbolFont = aSource.FSymbolFont;
  FTextFont = aSource.FTextFont;
  Notify({TSettingProperty::spUnknown, TSettingProperty::spFormula, TSettingProperty::spStrictSyntax});
}

namespace {

// Where the argument of a "\\Text{" at aAt (the formula language reads commands in either case) ends:
// the index just after its closing brace, or npos when there is no such command at aAt.
std::size_t TextArgumentEnd(std::string_view aFormula, std::size_t aAt) {
  constexpr std::string_view cCommand = "\\text{";
  if (aFormula.size() - aAt < cCommand.size()) return std::string_view::npos;
  for (std::size_t k = 0; k < cCommand.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(aFormula[aAt + k])) != cCommand[k])
      return std::string_view::npos;
  int depth = 0;
  for (std::size_t i = aAt + cCommand.size() - 1; i < aFormula.size(); ++i) {
    if (aFormula[i] == '{') ++depth;
    if (aFormula[i] == '}' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void TEquationSettings::SetFormula(std::string_view aFormula) {
  std::string text;
  text.reserve(aFormula.size());
  // A "\\Text{…}" argument is printed as it stands: its "²" and "³" are the text's own (the unit "in²"),
  // not exponents, which would print there as "^2".
  std::size_t textEnd = 0;
  for (std::size_t i = 0; i < aFormula.size(); ++i) {
    const std::string_view rest = aFormula.substr(i);
    if (i >= textEnd)
      if (const std::size_t end = TextArgumentEnd(aFormula, i); end != std::string_view::npos) textEnd = end;
    const bool inText = i < textEnd;
    if (rest.starts_with("\u00A0")) {
      text += ' ';
    } else if (!inText && rest.starts_with("\u00B2")) {
      text += "^2";
    } else if (!inText && rest.starts_with("\u00B3")) {
      text += "^3";
    } else {
      text += aFormula[i];
      continue;
    }
    ++i;  // each of the three is two bytes long
  }
  FFormula = std::move(text);
  Notify({TSettingProperty::spFormula});
}

void TEquationSettings::SetStrictSyntax(bool aStrictSyntax) {
  FStrictSyntax = aStrictSyntax;
  Notify({TSettingProperty::spStrictSyntax});
}

void TEquationSettings::Notify(TSettingProperties aChangedProperties) {
  if (FObserver != nullptr) FObserver->NotifySettingsChanged(aChangedProperties);
}

}  // namespace equations
