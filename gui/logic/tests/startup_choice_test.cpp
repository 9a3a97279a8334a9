#include "gui/logic/startup_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace gui {
namespace {

// A catalogue with English (USA), Spanish (Spain) and French (France): LCID and country ISO number.
const std::vector<TStartupLanguage> cLanguages = {{1033, 840}, {3082, 724}, {1036, 250}};

TEST(ChooseStartupSettings, FollowsTheStartUpTable) {
  using L = TStartupLoadFactor;
  struct TCase {
    const char* FName;
    TStoredStartupSettings FStored;
    TStartupChoice FExpected;
  };
  const TCase cases[] = {
      // First starts: no country stored. Canadian locales choose Canada whatever their language.
      {"English (Canada)", {4105, std::nullopt}, {0, 124, 14, 2, 0, L::lfACI318_Section_9_2}},
      {"French (Canada)", {3084, std::nullopt}, {2, 124, 14, 2, 0, L::lfACI318_Section_9_2}},
      {"English (USA)", {1033, std::nullopt}, {0, 840, 14, 2, 0, L::lfACI318_Section_9_2}},
      {"English (UK) reads as USA", {2057, std::nullopt}, {0, 840, 14, 2, 0, L::lfACI318_Section_9_2}},
      {"Spanish: ACI 318-08, metric", {3082, std::nullopt}, {1, 724, 14, 1, 1, L::lfACI318_Section_9_2}},
      {"unknown language: the first", {1041, std::nullopt}, {0, 840, 14, 2, 0, L::lfACI318_Section_9_2}},
      // Stored choices: a method other than ACI 318 becomes it, an edition outside 1..3 the first.
      {"stored TR029", {3082, 724, 8, 0, 1}, {1, 724, 14, 1, 1, L::lfACI318_Section_9_2}},
      {"stored edition 4", {1033, 840, 14, 4, 0}, {0, 840, 14, 1, 0, L::lfACI318_Section_9_2}},
      {"stored ACI 318-14", {1033, 840, 14, 3, 1}, {0, 840, 14, 3, 1, L::lfACI318_Section_5_3}},
      {"stored -1 is a first start", {3082, -1, 14, 3, 0}, {1, 724, 14, 1, 1, L::lfACI318_Section_9_2}},
      {"stored unit system 7", {1033, 840, 14, 2, 7}, {0, 840, 14, 2, 0, L::lfACI318_Section_9_2}},
  };
  for (const auto& c : cases) {
    const auto choice = ChooseStartupSettings(c.FStored, cLanguages);
    ASSERT_TRUE(choice) << c.FName;
    EXPECT_EQ(*choice, c.FExpected) << c.FName;
  }
}

TEST(ChooseStartupSettings, AnEmptyCatalogueGivesNoChoice) {
  EXPECT_FALSE(ChooseStartupSettings({}, {}));
}

}  // namespace
}  // namespace gui
