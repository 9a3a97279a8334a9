// The user's program settings by name: language, folders, window size, report print options, and the
// country, design method, ACI 318 edition and unit system the next project starts with, plus the
// supervisor switch. Each property reads or writes one value of the settings store (platform/settings.h)
// and answers its default when the value is absent.
//
// Callers make an object, use it and drop it; every access opens and closes the store. Values of the
// key "Software\Fenwa" (language and configuration file) always live under that key; the folder, window
// and print settings live under FKey, which TAnchorRegistryUtils sets to the product key.
// Errors: platform::ESettingsError when a value holds another kind than its property reads (reaches the
// caller) or a write fails. An enumeration ordinal outside its enumeration answers the default.
// Threads: interface thread; objects hold no shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "catalogue/duebel_types.h"
#include "core/app/model/anchor_types.h"
#include "core/app/model/common_types.h"
#include "core/app/texts/language_setting.h"
#include "platform/settings.h"

namespace core {

inline constexpr const char* cRegistryKeyProduct = "Software\\Fenwa\\Merovan inches";
inline constexpr const char* cRegistryKeySupervisor = "Software\\Fenwa\\Merovan inches Supervisor";
inline constexpr std::int32_t cDefaultLanguageID = 1033;  // English, United States

// The language the program speaks for the stored language id aStoredLanguageID (recoded as
// GetRecodedLanguageID does): its index among the catalogue's languages of the ids aLanguageIDs, the
// first one when none matches; 0 for an empty list.
std::size_t StoredLanguageIndex(std::int32_t aStoredLanguageID, std::span<const std::int32_t> aLanguageIDs);

class TCommonRegistryUtils {
 public:
  TCommonRegistryUtils();
  virtual ~TCommonRegistryUtils() = default;

  // The user's choice; when absent, the machine-wide value; when that is absent too, 1033.
  std::int32_t LanguageID() const;
  void SetLanguageID(std::int32_t aValue) const;
  // A bare library file name; an absent or empty value answers "Language.en_US.so".
  std::string LanguageDll() const;
  void SetLanguageDll(const std::string& aValue) const;
  std::string ConfigFile() const;
  void SetConfigFile(const std::string& aValue) const;

  // Initial folders of the open and save dialogs; default the user's documents folder.
  std::string OpenProjectPath() const;
  void SetOpenProjectPath(const std::string& aValue) const;
  std::string SaveProjectPath() const;
  void SetSaveProjectPath(const std::string& aValue) const;
  // Main window size in pixels (default 1024 × 768) and whether it is maximised.
  std::int32_t WindowWidth() const;
  void SetWindowWidth(std::int32_t aValue) const;
  std::int32_t WindowHeight() const;
  void SetWindowHeight(std::int32_t aValue) const;
  bool WindowMaximized() const;
  void SetWindowMaximized(bool aValue) const;

  // The report date as a day count since 1899-12-30 (the fraction is the time of day); default today.
  double PrintOptionsDate() const;
  void SetPrintOptionsDate(double aValue) const;
  TDateType PrintOptionsDateType() const;
  void SetPrintOptionsDateType(TDateType aValue) const;
  bool PrintOptionsPrintProjectInfo() const;
  void SetPrintOptionsPrintProjectInfo(bool aValue) const;

  // 2057 and 4105 (English of the United Kingdom and Canada) become 1033, 3084 (French of Canada)
  // becomes 1036, 2058 (the Spanish the earlier versions stored) becomes 3082; every other id stays.
  static std::int32_t GetRecodedLanguageID(std::int32_t aLanguageID);
  // Whether the user's store holds "LanguageID" (the machine-wide value does not count).
  bool UserLanguageIDAvailable() const;
  bool HasUserSelectedLanguage() const { return UserLanguageIDAvailable(); }

 protected:
  explicit TCommonRegistryUtils(std::string aKey);
  std::string PrintOptionsKey() const { return FKey + "\\PrintOptions"; }
  std::int32_t ReadInteger(const std::string& aKey, const char* aName, std::int32_t aDefault) const;

  platform::TSettingsFile FRegistry;
  std::string FKey;  // key of the folder, window and print settings
};

class TAnchorRegistryUtils : public TCommonRegistryUtils {
 public:
  TAnchorRegistryUtils();

  // ISO 3166 numeric code of the country; −1 when none was chosen.
  std::int32_t CountryID() const;
  void SetCountryID(std::int32_t aValue) const;
  catalogue::TVerfahrenSelect DesignMethod() const;  // default veACI318
  void SetDesignMethod(catalogue::TVerfahrenSelect aValue) const;
  TDesignMethodACI318Type DesignMethodACI318() const;  // default dmACI318_11
  void SetDesignMethodACI318(TDesignMethodACI318Type aValue) const;
  catalogue::TUnitSystem UnitSystem() const;  // default usImperial
  void SetUnitSystem(catalogue::TUnitSystem aValue) const;
};

// The switch, set outside the program, that shows the anchors reserved for supervisors.
class TSupervisorUtils {
 public:
  TSupervisorUtils();
  // True only when "EnableScrewAnchors" exists and is not 0.
  bool ShowSupervisorAnchors() const;

 private:
  platform::TSettingsFile FRegistry;
  std::string FRegistryKey;
};

}  // namespace core
