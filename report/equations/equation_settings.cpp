#include "report/equations/equation_settings.h"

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

void TEquationSettings::SetFormula(std::string_view aFormula) {
  std::string text;
  text.reserve(aFormula.size());
  for (std::size_t i = 0; i < aFormula.size(); ++i) {
    const std::string_view rest = aFormula.substr(i);
    if (rest.starts_with("\u00A0")) {
      text += ' ';
    } else if (rest.starts_with("\u00B2")) {
      text += "^2";
    } else if (rest.starts_with("\u00B3")) {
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
