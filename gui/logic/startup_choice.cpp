#include "gui/logic/startup_choice.h"

#include <cstdint>
#include <vector>

#include "core/app/session/registry_utils.h"

namespace gui {

namespace {

bool IsNorthAmerica(int aCountry) {
  return aCountry == cCountryCanada || aCountry == cCountryUSA;
}

}  // namespace

std::optional<TStartupChoice> ChooseStartupSettings(const TStoredStartupSettings& aStored,
                                                    std::span<const TStartupLanguage> aLanguages) {
  if (aLanguages.empty()) return std::nullopt;
  std::vector<std::int32_t> ids;
  for (const TStartupLanguage& language : aLanguages) ids.push_back(language.FLCID);
  TStartupChoice choice;
  choice.FLanguageIndex = core::StoredLanguageIndex(aStored.FLanguageId, ids);

  if (aStored.FCountryId && *aStored.FCountryId != -1) {
    choice.FCountryId = *aStored.FCountryId;
    choice.FDesignMethod = aStored.FDesignMethod;
    choice.FEdition = aStored.FEdition;
    choice.FUnitSystem = aStored.FUnitSystem;
  } else {
    // A first start: the raw id of the Canadian locales decides before the language's country does.
    const bool canadian = aStored.FLanguageId == 4105 || aStored.FLanguageId == 3084;
    choice.FCountryId = canadian ? cCountryCanada : aLanguages[choice.FLanguageIndex].FCountryIso;
    const bool northAmerica = IsNorthAmerica(choice.FCountryId);
    choice.FDesignMethod = northAmerica ? 14 : 8;
    choice.FEdition = northAmerica ? 2 : 0;
    choice.FUnitSystem = northAmerica ? 0 : 1;
  }
  // Only ACI 318 is offered: any other method, or an edition it does not have, falls back to its first.
  if (choice.FDesignMethod != 14) choice.FDesignMethod = 14;
  if (choice.FEdition < 1 || choice.FEdition > 3) choice.FEdition = 1;
  if (choice.FUnitSystem != 0 && choice.FUnitSystem != 1) choice.FUnitSystem = 0;
  choice.FLoadFactor = choice.FEdition == 3 ? TStartupLoadFactor::lfACI318_Section_5_3
                                            : TStartupLoadFactor::lfACI318_Section_9_2;
  return choice;
}

}  // namespace gui
