// The numbered change items as the main window and its result page react to them, the items a change
// of unit system, design method, language or country queues, and the dispatcher that runs one
// delivered item through the window: its own reaction, then the pages, the project-wide check and the
// caption. The window is reached through IChangeTarget, so the order is tested with a recording fake.
// Threads: the interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gui {

enum TChangeItem : std::int32_t {
  ciReloadEditors = 3,
  ciRebuildPicture = 11,
  ciUpdateVisibilities = 12,
  ciCalculate = 15,
  ciLoadResStrings = 21,
  ciClearColumnFilters = 23,
  ciResultRowSelected = 28,
  ciRebuildReport = 29,
};

// Input ids are the numbers above 1000; the concrete zone and the result page's anchor filter.
inline constexpr std::int32_t cInputConcreteZone = 1002;
inline constexpr std::int32_t cInputFilterMechanical = 7001;
inline constexpr std::int32_t cInputFilterAdhesive = 7002;
inline constexpr std::int32_t cInputFilterDiameterUnit = 7003;
inline constexpr std::int32_t cInputFilterRebar = 7005;
inline constexpr std::int32_t cInputFilterThreadedRod = 7006;

constexpr bool IsInputId(std::int32_t aItem) {
  return aItem > 1000;
}

enum class TWindowReaction {
  wrNone,
  wrShowUnitSystemAndDesignMethod,
  wrRebuildPicture,
  wrUpdateVisibilities,
  wrCalculate,
  wrLoadResStrings
};
TWindowReaction WindowReaction(std::int32_t aItem);

enum class TResultPageReaction {
  rpNone,
  rpInitEditors,
  rpClearColumnFilters,
  rpRefillAnchorListAndClearResult
};
TResultPageReaction ResultPageReaction(std::int32_t aItem);

// What a change of setting queues, in order, and the tab it selects first (the report tab moves to
// the result overview, which then recalculates because the result page has become visible).
struct TSettingChange {
  std::vector<std::int32_t> FItems;
  std::optional<int> FSelectTab;
  bool FRebuildReport = false;
};
TSettingChange UnitSystemChanged(int aSelectedTab, bool aResultPageVisible);
TSettingChange DesignMethodChanged(int aSelectedTab, bool aResultPageVisible);
// The catalogue reload of a country change queues item 3 itself; these are the window's own items.
TSettingChange LanguageChanged(int aSelectedTab, bool aResultPageVisible);
TSettingChange CountryChanged(bool aResultPageVisible);

// The window as the dispatcher drives it.
class IChangeTarget {
 public:
  virtual ~IChangeTarget() = default;
  virtual void ShowUnitSystemAndDesignMethod() = 0;
  virtual void RebuildPicture() = 0;
  virtual void UpdateVisibilities() = 0;
  virtual void CalcAnchor() = 0;
  virtual void LoadResStrings() = 0;
  // NotifyChange of every page, in page order.
  virtual void NotifyPages(std::int32_t aItem) = 0;
  virtual void CheckGlobalPlausibility() = 0;
  virtual void UpdateCaption() = 0;
};

// One delivered item: the window's reaction, then the pages, the project-wide check and the caption.
void DispatchChange(IChangeTarget& aTarget, std::int32_t aItem);

}  // namespace gui
