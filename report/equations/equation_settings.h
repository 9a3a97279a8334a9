// The settings of one typeset formula and how a change reaches its observer (the root token re-parses
// on a change of the formula or of the syntax mode): the formula, the syntax mode, and what the layout
// (report/equations/paint) reads: fonts, script sizes, scale factor, alignment, debug frames. Fonts are
// plain values here so the parser stays free of any graphics library.
// Not thread-safe: a settings object and its observer belong to one thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace equations {

enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment : std::uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

// A font as the settings hold it. Size in points (whole points, as the script sizes); Color is 0xAARRGGBB.
// The layout draws the Windows names with their metric-compatible Liberation faces.
struct TEquationFont {
  std::string Name;
  int Size = 10;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::uint32_t Color = 0xFF000000;
  bool operator==(const TEquationFont&) const = default;
};

// The default font of both settings fonts: "Times New Roman", 10 points (13 pixels at 96 dpi), upright.
TEquationFont GetDefaultSymbolFont();
// True for nullptr or a font whose name, size and style are the default ones (the colour is no part of it).
bool IsDefaultFont(const TEquationFont* aFont);

enum class TSettingProperty : std::uint8_t { spUnknown, spFormula, spStrictSyntax, spFont };

// A set of TSettingProperty.
class TSettingProperties {
 public:
  TSettingProperties() = default;
  TSettingProperties(std::initializer_list<TSettingProperty> aProperties) {
    for (const TSettingProperty p : aProperties) FBits |= Bit(p);
  }
  bool Contains(TSettingProperty aProperty) const { return (FBits & Bit(aProperty)) != 0; }
  bool operator==(const TSettingProperties&) const = default;

 private:
  static std::uint8_t Bit(TSettingProperty aProperty) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(aProperty));
  }
  std::uint8_t FBits = 0;
};

class ISettingsObserver {
 public:
  virtual ~ISettingsObserver() = default;
  // May throw (a formula that does not parse raises ESyntaxError out of the setter that changed it).
  virtual void NotifySettingsChanged(TSettingProperties aChangedProperties) = 0;
};

class TEquationSettings {
 public:
  TEquationSettings() = default;
  TEquationSettings(const TEquationSettings&) = delete;
  TEquationSettings& operator=(const TEquationSettings&) = delete;

  // Copies every setting and notifies [spUnknown, spFormula, spStrictSyntax]; the observer stays.
  void Assign(const TEquationSettings& aSource);

  const std::string& Formula() const { return FFormula; }
  // Stores the text with each no-break space made a blank and "²", "³" written as "^2", "^3".
  void SetFormula(std::string_view aFormula);

  // False (the default) lets the loose-syntax preprocessor run before the parse.
  bool StrictSyntax() const { return FStrictSyntax; }
  void SetStrictSyntax(bool aStrictSyntax);

  TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
  void SetAlignmentHorizontal(TAlignment aValue) { Store(FAlignmentHorizontal, aValue); }
  TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TVerticalAlignment aValue) { Store(FAlignmentVertical, aValue); }
  // Multiplies every font and script size (each product truncated to whole points).
  double ScaleFactor() const { return FScaleFactor; }
  void SetScaleFactor(double aValue) { Store(FScaleFactor, aValue); }
  // Points of the first-level scripts and of deeper ones; 0 lets the layout compute them.
  int ScriptSize() const { return FScriptSize; }
  void SetScriptSize(int aValue) { Store(FScriptSize, aValue); }
  int ScriptScriptSize() const { return FScriptScriptSize; }
  void SetScriptScriptSize(int aValue) { Store(FScriptScriptSize, aValue); }
  // Frames every token and marks its baseline origin in red.
  bool ShowDebugRect() const { return FShowDebugRect; }
  void SetShowDebugRect(bool aValue) { Store(FShowDebugRect, aValue); }
  // The font of symbols, numbers and signs; \text takes name and style of the text font.
  const TEquationFont& SymbolFont() const { return FSymbolFont; }
  void SetSymbolFont(const TEquationFont& aValue) { Store(FSymbolFont, aValue); }
  const TEquationFont& TextFont() const { return FTextFont; }
  void SetTextFont(const TEquationFont& aValue) { Store(FTextFont, aValue); }

  // Not owned; nullptr for none. Setting it notifies nothing.
  ISettingsObserver* Observer() const { return FObserver; }
  void SetObserver(ISettingsObserver* aObserver) { FObserver = aObserver; }

 private:
  void Notify(TSettingProperties aChangedProperties);
  template <class Value>
  void Store(Value& aField, const Value& aValue) {
    aField = aValue;
    Notify({TSettingProperty::spUnknown});
  }

  std::string FFormula;
  bool FStrictSyntax = false;
  TAlignment FAlignmentHorizontal = TAlignment::taLeftJustify;
  TVerticalAlignment FAlignmentVertical = TVerticalAlignment::taAlignTop;
  double FScaleFactor = 1.0;
  int FScriptSize = 0;
  int FScriptScriptSize = 0;
  bool FShowDebugRect = false;
  TEquationFont FSymbolFont = GetDefaultSymbolFont();
  TEquationFont FTextFont = GetDefaultSymbolFont();
  ISettingsObserver* FObserver = nullptr;
};

}  // namespace equations
