// The main window's commands, told apart by their tag, and the rules that show, enable and check them
// after every command and change item. Pure functions of a plain state record: the window copies its
// state in, applies the answer to its actions, and the rules are tested without a display.
// Threads: any; nothing is shared.
#pragma once

#include <array>
#include <map>
#include <span>

#include "core/calc/custom_plausibility.h"

namespace gui {

// The tags of the window's actions; one handler dispatches on them.
enum TCommandTag : int {
  ctProjectInfo = 4,
  ctNextTab = 13,
  ctPrevTab = 14,
  ctCalculate = 15,
  ctUnitSystemMetric = 16,
  ctUnitSystemImperial = 17,
  ctDesignMethodACI318_08 = 18,
  ctDesignMethodACI318_11 = 19,
  ctDesignMethodTR029 = 20,
  ctInfo = 22,
  ctNewProject = 24,
  ctSaveProject = 25,
  ctSaveProjectAs = 26,
  ctOpenProject = 27,
  ctUpdate = 30,
  ctLanguage = 31,
  ctCountry = 32,
  ctDesignMethod = 33,
  ctUnitSystem = 34,
  ctHelp = 35,
  ctDesignMethodACI318_14 = 36,
};

inline constexpr int cDesignMethodACI318 = 14;
inline constexpr int cDesignMethodTR029 = 8;
inline constexpr int cUnitSystemImperial = 0;
inline constexpr int cUnitSystemMetric = 1;
inline constexpr int cTabCount = 7;  // project information … print preview

// A calculation may start only while the project-wide plausibility list holds no entry of severity
// Error or Fatal: a Fatal entry is the more serious of the two and must block at least as much.
bool CanCalculate(std::span<const core::TSeverityType> aSeverities);

// What the rules read of the window and its project.
struct TWindowState {
  int FSelectedTab = 1;
  bool FCanCalculate = false;
  bool FHasCurrentAnchorResult = false;
  bool FHelpDocumentExists = false;
  int FDesignMethod = cDesignMethodACI318;
  int FEdition = 2;  // 1 ACI 318-08, 2 ACI 318-11, 3 ACI 318-14
  int FUnitSystem = cUnitSystemImperial;
  int FCountryMenuEntries = 1;
};

struct TCommandState {
  bool FVisible = true;
  bool FEnabled = true;
  bool FChecked = false;
  friend bool operator==(const TCommandState&, const TCommandState&) = default;
};

struct TCommandStates {
  std::map<int, TCommandState> FCommands;  // by tag; a tag not listed keeps its state
  std::array<bool, cTabCount> FTabEnabled{};
  bool FResultOverviewVisible = false;  // the ribbon's result-overview tab
  bool FPrintPreviewVisible = false;    // the ribbon's print-preview tab

  TCommandState Command(int aTag) const;
};

TCommandStates UpdateVisibilities(const TWindowState& aState);

}  // namespace gui
