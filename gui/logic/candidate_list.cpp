/*
 * Orders and filters the candidate anchors and carries the anchor filter between core::TFilter and
 * the plain values the controls show. CandidateCells supplies the row texts that both the text
 * sort and the column filter read. FilterStateOf copies the core filter into a TAnchorFilterState,
 * the Write functions change that copy and report whether anything changed, and ApplyFilterState
 * copies it back.
 */
#include "gui/logic/candidate_list.h"

#include <algorithm>

#include "catalogue/duebel_db_utils.h"
#include "core/app/model/position_parts.h"
#include "gui/logic/change_items.h"
#include "gui/logic/command_rules.h"

namespace gui {

namespace {

constexpr std::int32_t cTextDiameterInch = 20000175;
constexpr std::int32_t cTextDiameterMetric = 20000176;

// Null means that aId has no flag; the diameter unit is such an id, since its value is a choice.
// Both callers test for it.
bool* FlagOf(TAnchorFilterState& aState, std::int32_t aId) {
  switch (aId) {
    case cInputFilterMechanical:
      return &aState.FIsMechanical;
    case cInputFilterAdhesive:
      return &aState.FIsAdhesive;
    case cInputFilterRebar:
      return &aState.FIsRebar;
    case cInputFilterThreadedRod:
      return &aState.FIsThreadedRod;
    default:
      return nullptr;
  }
}

}  // namespace

// The order must match TCandidateColumn, because CompareCandidates uses the column number as the
// index into this vector.
std::vector<std::string> CandidateCells(const TCandidateAnchor& aAnchor) {
  return {aAnchor.FName, aAnchor.FSteel, aAnchor.FDiameter, aAnchor.FHef};
}

int CompareCandidates(const TCandidateAnchor& aLeft, const TCandidateAnchor& aRight, int aColumn) {
  // Compared as numbers because text order misplaces fractions: by its first digits 1″ would come
  // before 5/8″, although 1 > 0.625.
  if (aColumn == ccDiameter) {
    if (aLeft.FDiameterValue < aRight.FDiameterValue) return -1;
    return aRight.FDiameterValue < aLeft.FDiameterValue ? 1 : 0;
  }
  const auto left = CandidateCells(aLeft);
  const auto right = CandidateCells(aRight);
  // An unknown column makes every pair equal, so the stable sort leaves the list as it was.
  if (aColumn < 0 || aColumn >= ccCount) return 0;
  const auto column = static_cast<std::size_t>(aColumn);
  return catalogue::TDuebelDBUtils::CompareNatural(left[column], right[column]);
}

void SortCandidates(std::vector<TCandidateAnchor>& aAnchors, int aColumn) {
  // Stability keeps the previous order among equal rows, so sorting by steel and then by name
  // leaves equal names ordered by steel.
  std::stable_sort(aAnchors.begin(), aAnchors.end(),
                   [aColumn](const TCandidateAnchor& aLeft, const TCandidateAnchor& aRight) {
                     return CompareCandidates(aLeft, aRight, aColumn) < 0;
                   });
}

std::vector<std::int32_t> AnchorsToCalculate(const std::vector<TCandidateAnchor>& aAnchors,
                                             const TColumnValueFilter& aFilter) {
  std::vector<std::int32_t> ids;
  for (const TCandidateAnchor& anchor : aAnchors)
    if (aFilter.Accepts(CandidateCells(anchor))) ids.push_back(anchor.FAnchorId);
  return ids;
}

TAnchorFilterState FilterStateOf(const core::TFilter& aFilter) {
  return {aFilter.FIsMechanical, aFilter.FIsAdhesive, aFilter.FIsRebar, aFilter.FIsThreadedRod,
          aFilter.FDiameterType == catalogue::TAnchorDiameterType::adMetric ? 1 : 0};
}

void ApplyFilterState(core::TFilter& aFilter, const TAnchorFilterState& aState) {
  aFilter.FIsMechanical = aState.FIsMechanical;
  aFilter.FIsAdhesive = aState.FIsAdhesive;
  aFilter.FIsRebar = aState.FIsRebar;
  aFilter.FIsThreadedRod = aState.FIsThreadedRod;
  aFilter.FDiameterType = aState.FDiameterType == 1 ? catalogue::TAnchorDiameterType::adMetric
                                                    : catalogue::TAnchorDiameterType::adFractional;
}

bool IsFiltered(const TAnchorFilterState& aState) {
  // Starting from a default filter, only the five fields of aState can make it count as filtered;
  // the rule itself stays in core::TFilter.
  core::TFilter filter;
  ApplyFilterState(filter, aState);
  return filter.Filtered();
}

std::optional<bool> FilterFlag(const TAnchorFilterState& aState, std::int32_t aId) {
  // FlagOf hands out a mutable pointer, so it works on a copy of the const state.
  TAnchorFilterState copy = aState;
  const bool* flag = FlagOf(copy, aId);
  return flag ? std::optional<bool>(*flag) : std::nullopt;
}

bool WriteFilterFlag(TAnchorFilterState& aState, std::int32_t aId, bool aChecked) {
  bool* flag = FlagOf(aState, aId);
  if (!flag || *flag == aChecked) return false;
  *flag = aChecked;
  return true;
}

std::vector<TChoiceItem> DiameterUnitItems(const TTextOf& aText) {
  return {{0, aText(cTextDiameterInch)}, {1, aText(cTextDiameterMetric)}};
}

bool WriteDiameterType(TAnchorFilterState& aState, int aValue) {
  if ((aValue != 0 && aValue != 1) || aValue == aState.FDiameterType) return false;
  aState.FDiameterType = aValue;
  return true;
}

std::vector<std::int32_t> FilterEditItems(std::int32_t aId) {
  // Clearing comes first because AnchorsToCalculate passes on just the anchors that the column
  // filter accepts.
  if (aId == cInputFilterDiameterUnit) return {ciClearColumnFilters, ciCalculate};
  return {ciCalculate};
}

TResultPageVisibility ResultPageVisibilities(const TResultPageState& aState) {
  TResultPageVisibility visible;
  const bool aci318 = aState.FDesignMethod == cDesignMethodACI318;
  visible.FMechanicalAndAdhesive = aci318 && aState.FCatalogueHasMechanicalAnchors;
  visible.FDiameterUnit = aci318;
  // Either filter alone brings up the reset: the position's anchor filter or the list's column
  // filter.
  visible.FResetFilter = aState.FAnchorFilterFiltered || aState.FColumnFilterActive;
  visible.FSelectedAnchor = aState.FHasFocusedCandidate;
  visible.FApproval = aState.FApprovalEntries > 0;
  visible.FDocument = aState.FDocumentEntries > 0;
  return visible;
}

}  // namespace gui
