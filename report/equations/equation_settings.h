// The settings of one typeset formula and how a change reaches its observer (the root token re-parses
// on a change of the formula or of the syntax mode). For now the settings hold what the parse reads;
// fonts, script sizes, scale and alignment join them with the layout.
// Not thread-safe: a settings object and its observer belong to one thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace equations {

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

  // Not owned; nullptr for none. Setting it notifies nothing.
  ISettingsObserver* Observer() const { return FObserver; }
  void SetObserver(ISettingsObserver* aObserver) { FObserver = aObserver; }

 private:
  void Notify(TSettingProperties aChangedProperties);

  std::string FFormula;
  bool FStrictSyntax = false;
  ISettingsObserver* FObserver = nullptr;
};

}  // namespace equations
