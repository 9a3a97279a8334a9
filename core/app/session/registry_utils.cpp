/*
 * Reads and writes the program's stored settings, kept per user, with a fallback for each value
 * that is missing. The key given to the constructor decides where window size and folder paths go,
 * so the anchor variant keeps its own set, while language and configuration file stay under the
 * common key for both. Getters and setters go straight to the settings store and keep no copy
 * here. Enumerations are stored as ordinals and checked when read back. The supervisor switch has
 * a separate reader and no setter.
 */
#include "core/app/session/registry_utils.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "catalogue/enum_names.h"

namespace core {

namespace {

// Today at midnight, local time, as a day count since 1899-12-30 (day 25569 is 1970-01-01).
double Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(unsigned(local.tm_mon + 1)),
                                         std::chrono::day(unsigned(local.tm_mday))};
  // The local calendar date is counted as if it were UTC, so no time zone offset can shift the
  // day: 2 January 1970 gives 1 + 25569 = 25570.
  return double(std::chrono::sys_days(date).time_since_epoch().count()) + 25569.0;
}

// A stored ordinal outside the enumeration answers the default.
template <class Enum>
Enum EnumOr(std::int32_t aOrdinal, Enum aDefault) {
  return catalogue::EnumFromOrdinal<Enum>(aOrdinal).value_or(aDefault);
}

}  // namespace

TCommonRegistryUtils::TCommonRegistryUtils() : TCommonRegistryUtils(cRegistryKeyCommon) {}

TCommonRegistryUtils::TCommonRegistryUtils(std::string aKey)
    : FRegistry(platform::TSettingsFile::CurrentUser()), FKey(std::move(aKey)) {}

std::int32_t TCommonRegistryUtils::ReadInteger(const std::string& aKey, const char* aName,
                                               std::int32_t aDefault) const {
  return FRegistry.ReadInteger(aKey, aName).value_or(aDefault);
}

std::int32_t TCommonRegistryUtils::LanguageID() const {
  // The user's own value wins, then the machine-wide one, then the built-in default. The test is
  // for presence, so a stored 0 counts as a choice. The code is returned unrecoded;
  // StoredLanguageIndex does the recoding.
  if (auto user = FRegistry.ReadInteger(cRegistryKeyCommon, "LanguageID")) return *user;
  return platform::TSettingsFile::LocalMachine()
      .ReadInteger(cRegistryKeyCommon, "LanguageID")
      .value_or(cDefaultLanguageID);
}

void TCommonRegistryUtils::SetLanguageID(std::int32_t aValue) const {
  FRegistry.WriteInteger(cRegistryKeyCommon, "LanguageID", aValue);
}

std::string TCommonRegistryUtils::LanguageDll() const {
  const auto value = FRegistry.ReadString(cRegistryKeyCommon, "LanguageDll");
  // An empty stored text counts as missing here, so the result falls back to the default library
  // name.
  return value && !value->empty() ? *value : cDefaultLanguageDll;
}

void TCommonRegistryUtils::SetLanguageDll(const std::string& aValue) const {
  FRegistry.WriteString(cRegistryKeyCommon, "LanguageDll", aValue);
}

std::string TCommonRegistryUtils::ConfigFile() const {
  // A missing entry and an empty one look the same to the caller.
  return FRegistry.ReadString(cRegistryKeyCommon, "ConfigFile").value_or("");
}

void TCommonRegistryUtils::SetConfigFile(const std::string& aValue) const {
  FRegistry.WriteString(cRegistryKeyCommon, "ConfigFile", aValue);
}

std::string TCommonRegistryUtils::OpenProjectPath() const {
  // Only a missing entry leads to the documents folder; a stored path is returned without checking
  // that it still exists.
  return FRegistry.ReadString(FKey, "OpenProjectPath").value_or(platform::DocumentsFolder().string());
}

void TCommonRegistryUtils::SetOpenProjectPath(const std::string& aValue) const {
  FRegistry.WriteString(FKey, "OpenProjectPath", aValue);
}

std::string TCommonRegistryUtils::SaveProjectPath() const {
  return FRegistry.ReadString(FKey, "SaveProjectPath").value_or(platform::DocumentsFolder().string());
}

void TCommonRegistryUtils::SetSaveProjectPath(const std::string& aValue) const {
  FRegistry.WriteString(FKey, "SaveProjectPath", aValue);
}

std::int32_t TCommonRegistryUtils::WindowWidth() const {
  return ReadInteger(FKey, "WindowWidth", 1024);
}

void TCommonRegistryUtils::SetWindowWidth(std::int32_t aValue) const {
  FRegistry.WriteInteger(FKey, "WindowWidth", aValue);
}

std::int32_t TCommonRegistryUtils::WindowHeight() const {
  return ReadInteger(FKey, "WindowHeight", 768);
}

void TCommonRegistryUtils::SetWindowHeight(std::int32_t aValue) const {
  FRegistry.WriteInteger(FKey, "WindowHeight", aValue);
}

bool TCommonRegistryUtils::WindowMaximized() const {
  return FRegistry.ReadBool(FKey, "WindowMaximized").value_or(false);
}

void TCommonRegistryUtils::SetWindowMaximized(bool aValue) const {
  FRegistry.WriteBool(FKey, "WindowMaximized", aValue);
}

double TCommonRegistryUtils::PrintOptionsDate() const {
  const auto value = FRegistry.ReadFloat(PrintOptionsKey(), "Date");
  // Today is computed only when no date is stored, so without a stored date the answer moves on
  // with the calendar.
  return value ? *value : Today();
}

void TCommonRegistryUtils::SetPrintOptionsDate(double aValue) const {
  FRegistry.WriteFloat(PrintOptionsKey(), "Date", aValue);
}

TDateType TCommonRegistryUtils::PrintOptionsDateType() const {
  // Two fallbacks apply: ordinal 1 when nothing is stored, dtCurrent when the stored number is
  // outside the enumeration. The other enumeration getters below work the same way.
  return EnumOr(ReadInteger(PrintOptionsKey(), "DateType", 1), TDateType::dtCurrent);
}

void TCommonRegistryUtils::SetPrintOptionsDateType(TDateType aValue) const {
  // The ordinal is what persists, so reordering the enumeration would change the meaning of
  // settings already stored.
  FRegistry.WriteInteger(PrintOptionsKey(), "DateType", catalogue::Ordinal(aValue));
}

bool TCommonRegistryUtils::PrintOptionsPrintProjectInfo() const {
  return FRegistry.ReadBool(PrintOptionsKey(), "PrintProjectInfo").value_or(false);
}

void TCommonRegistryUtils::SetPrintOptionsPrintProjectInfo(bool aValue) const {
  FRegistry.WriteBool(PrintOptionsKey(), "PrintProjectInfo", aValue);
}

// Recodes the stored language first, then searches the offered ones: 2057 against {1031, 1033}
// becomes 1033 and gives index 1. An unknown language gives 0, and so does an empty list, so the
// caller must make sure there is an entry before using the index.
std::size_t StoredLanguageIndex(std::int32_t aStoredLanguageID, std::span<const std::int32_t> aLanguageIDs) {
  const std::int32_t id = TCommonRegistryUtils::GetRecodedLanguageID(aStoredLanguageID);
  const auto found = std::find(aLanguageIDs.begin(), aLanguageIDs.end(), id);
  return found == aLanguageIDs.end() ? 0 : static_cast<std::size_t>(found - aLanguageIDs.begin());
}

std::int32_t TCommonRegistryUtils::GetRecodedLanguageID(std::int32_t aLanguageID) {
  // Folds regional language codes into the one offered for that language: British and Canadian
  // English into US English, Canadian French into French. No result is itself a case label, so
  // recoding twice changes nothing.
  switch (aLanguageID) {
    case 2057:
    case 4105:
      return 1033;
    case 3084:
      return 1036;
    case 2058:  // the Spanish of the earlier versions, whose catalogue row now has 3082
      return 3082;
    default:
      return aLanguageID;
  }
}

bool TCommonRegistryUtils::UserLanguageIDAvailable() const {
  // Looks at the user's settings only; LanguageID cannot answer this because it silently
  // substitutes the machine-wide value or the default.
  return FRegistry.ValueExists(cRegistryKeyCommon, "LanguageID");
}

TAnchorRegistryUtils::TAnchorRegistryUtils() : TCommonRegistryUtils(cRegistryKeyProduct) {}

std::int32_t TAnchorRegistryUtils::CountryID() const {
  // -1 means that no country is stored, which keeps it distinct from a stored 0.
  return ReadInteger(FKey, "CountryID", -1);
}

void TAnchorRegistryUtils::SetCountryID(std::int32_t aValue) const {
  FRegistry.WriteInteger(FKey, "CountryID", aValue);
}

catalogue::TVerfahrenSelect TAnchorRegistryUtils::DesignMethod() const {
  return EnumOr(ReadInteger(FKey, "DesignMethod", 14), catalogue::TVerfahrenSelect::veACI318);
}

void TAnchorRegistryUtils::SetDesignMethod(catalogue::TVerfahrenSelect aValue) const {
  FRegistry.WriteInteger(FKey, "DesignMethod", catalogue::Ordinal(aValue));
}

TDesignMethodACI318Type TAnchorRegistryUtils::DesignMethodACI318() const {
  return EnumOr(ReadInteger(FKey, "DesignMethodACI318", 2), TDesignMethodACI318Type::dmACI318_11);
}

void TAnchorRegistryUtils::SetDesignMethodACI318(TDesignMethodACI318Type aValue) const {
  FRegistry.WriteInteger(FKey, "DesignMethodACI318", catalogue::Ordinal(aValue));
}

catalogue::TUnitSystem TAnchorRegistryUtils::UnitSystem() const {
  return EnumOr(ReadInteger(FKey, "UnitSystem", 0), catalogue::TUnitSystem::usImperial);
}

void TAnchorRegistryUtils::SetUnitSystem(catalogue::TUnitSystem aValue) const {
  FRegistry.WriteInteger(FKey, "UnitSystem", catalogue::Ordinal(aValue));
}

TSupervisorUtils::TSupervisorUtils()
    : FRegistry(platform::TSettingsFile::CurrentUser()), FRegistryKey(cRegistryKeySupervisor) {}

bool TSupervisorUtils::ShowSupervisorAnchors() const {
  return FRegistry.ReadBool(FRegistryKey, "EnableScrewAnchors").value_or(false);
}

}  // namespace core
