// The left half of the result page without any control: the candidate anchors as the list shows
// them and their order, which of them the next calculation designs, the anchor filter's check boxes
// and diameter-unit choice with the change items an edit queues, and which parts of the page show.
// Threads: any; pure functions over the values given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/logic/column_filter.h"
#include "gui/logic/input_values.h"

namespace core {
class TFilter;
}

namespace gui {

// One candidate anchor of the catalogue for the current position.
struct TCandidateAnchor {
  std::int32_t FAnchorId = 0;  // the catalogue anchor's ID, as the result rows name it
  std::string FName;           // selection name
  std::string FSteel;          // material and strength class
  std::string FDiameter;       // "5/8″", "M12", "#5"
  std::string FHef;            // embedment depth text
  double FDiameterValue = 0;   // nominal diameter of the anchor's current record (in or mm)
};

enum TCandidateColumn : int { ccName, ccSteel, ccDiameter, ccHef, ccCount };

// The four cell texts by column.
std::vector<std::string> CandidateCells(const TCandidateAnchor& aAnchor);
// Ascending order of aColumn, negative when aLeft comes first: the diameter column by the numeric
// diameter, the others by natural comparison of their texts (case-insensitive, digit runs by value).
int CompareCandidates(const TCandidateAnchor& aLeft, const TCandidateAnchor& aRight, int aColumn);
// A stable sort of aAnchors by aColumn, ascending.
void SortCandidates(std::vector<TCandidateAnchor>& aAnchors, int aColumn);
// The ids of the anchors that pass aFilter, in the order given: what the next calculation designs.
std::vector<std::int32_t> AnchorsToCalculate(const std::vector<TCandidateAnchor>& aAnchors,
                                             const TColumnValueFilter& aFilter);

// The position's anchor filter as the check boxes and the diameter-unit combo box show it.
struct TAnchorFilterState {
  bool FIsMechanical = true;
  bool FIsAdhesive = true;
  bool FIsRebar = true;
  bool FIsThreadedRod = true;
  int FDiameterType = 0;  // 0 fractional inch diameters, 1 metric
  friend bool operator==(const TAnchorFilterState&, const TAnchorFilterState&) = default;
};
TAnchorFilterState FilterStateOf(const core::TFilter& aFilter);
void ApplyFilterState(core::TFilter& aFilter, const TAnchorFilterState& aState);
// Any kind switched off, or metric diameters (the defaults are every kind, fractional diameters).
bool IsFiltered(const TAnchorFilterState& aState);

// The flag a check box of 7001, 7002, 7005 or 7006 shows; nullopt for another id.
std::optional<bool> FilterFlag(const TAnchorFilterState& aState, std::int32_t aId);
// Sets that flag when it differs; answers whether it changed.
bool WriteFilterFlag(TAnchorFilterState& aState, std::int32_t aId, bool aChecked);
// The two entries of the diameter-unit box (7003): 0 fractional inch, 1 metric.
std::vector<TChoiceItem> DiameterUnitItems(const TTextOf& aText);
// Sets the diameter type when it differs and is one of the entries; answers whether it changed.
bool WriteDiameterType(TAnchorFilterState& aState, int aValue);
// What an edit of aId queues after the id itself: a calculation; a new diameter unit first clears
// the candidate list's column filters (item 23).
std::vector<std::int32_t> FilterEditItems(std::int32_t aId);

// What decides the page's visible parts.
struct TResultPageState {
  int FDesignMethod = 0;
  bool FCatalogueHasMechanicalAnchors = false;
  bool FAnchorFilterFiltered = false;
  bool FColumnFilterActive = false;
  bool FHasFocusedCandidate = false;
  int FApprovalEntries = 0;
  int FDocumentEntries = 0;
};
struct TResultPageVisibility {
  bool FMechanicalAndAdhesive = false;  // the two kind check boxes
  bool FDiameterUnit = false;
  bool FResetFilter = false;
  bool FSelectedAnchor = false;
  bool FApproval = false;
  bool FDocument = false;
  friend bool operator==(const TResultPageVisibility&, const TResultPageVisibility&) = default;
};
TResultPageVisibility ResultPageVisibilities(const TResultPageState& aState);

}  // namespace gui
