// The language, country, design method, edition and unit system the window starts with, chosen from
// the stored settings and the catalogue's languages. A pure function: the caller reads the settings,
// applies the choice to the session and writes it back.
// Threads: any.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace gui {

inline constexpr int cCountryCanada = 124;
inline constexpr int cCountryUSA = 840;

enum class TStartupLoadFactor { lfACI318_Section_9_2, lfACI318_Section_5_3 };

// One language of the catalogue: its Windows language id and the ISO number of its country.
struct TStartupLanguage {
  int FLCID = 0;
  int FCountryIso = 0;
};

// The stored settings; FLanguageId already fell back to the machine value and then 1033.
struct TStoredStartupSettings {
  int FLanguageId = 1033;
  std::optional<int> FCountryId;  // none: never stored (a first start)
  int FDesignMethod = 14;
  int FEdition = 2;
  int FUnitSystem = 0;
};

struct TStartupChoice {
  std::size_t FLanguageIndex = 0;  // into the catalogue's languages
  int FCountryId = 0;              // ISO number asked for; the session keeps its own when none matches
  int FDesignMethod = 14;
  int FEdition = 1;
  int FUnitSystem = 0;
  TStartupLoadFactor FLoadFactor = TStartupLoadFactor::lfACI318_Section_9_2;
  friend bool operator==(const TStartupChoice&, const TStartupChoice&) = default;
};

// The stored language id is recoded as the settings recode it (TCommonRegistryUtils::GetRecodedLanguageID).
// std::nullopt when the catalogue has no language at all.
std::optional<TStartupChoice> ChooseStartupSettings(const TStoredStartupSettings& aStored,
                                                    std::span<const TStartupLanguage> aLanguages);

}  // namespace gui
