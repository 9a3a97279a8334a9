// Two design sessions in one process, as the window with a second project or a report made in the
// background will have them: each keeps its own project, catalogue and result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/model/anchor_project.h"
#include "core/app/session/design_run.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

namespace fs = std::filesystem;

const fs::path cProgram = DOVETTA_PROGRAM_DIR;
const fs::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;

// What a design says of one position, one line per anchor with everything the command prints.
std::string Described(const TPositionOutcome& aPosition) {
  std::string text = "Position " + std::to_string(aPosition.Number) + "\n";
  for (const std::string& error : aPosition.GlobalErrors) text += "  error " + error + "\n";
  for (const std::string& warning : aPosition.GlobalWarnings) text += "  warning " + warning + "\n";
  for (const TAnchorOutcome& anchor : aPosition.Anchors) {
    text += "  " + anchor.Name + " | " + anchor.Hef + " | " + std::to_string(anchor.MaxEta) + " | " +
            anchor.Governing + " | " + anchor.GoverningValues;
    for (const std::string& error : anchor.Errors) text += " | " + error;
    text += "\n";
  }
  return text;
}

std::string Alone(const char* aFile) {
  TDesignSession session{platform::TProgramPaths(cProgram)};
  TDesignRun run{session};
  std::string text;
  for (const TPositionOutcome& position : run.DesignProject({cProjects / aFile, {}, {}, false, false}))
    text += Described(position);
  return text;
}

// Both sessions are open with a project each; their positions are designed in turn, so each run
// starts where the other session's position was current a moment ago.
TEST(TDesignSessions, TwoOpenSessionsDesignTheirOwnProjectsInTurnAsEachAlone) {
  test_support::UnitStateGuard units;
  const std::string mechanical = Alone("mechanical_edge.json");
  const std::string adhesive = Alone("adhesive_sustained.json");
  ASSERT_NE(mechanical.find(" | "), std::string::npos);  // anchors were designed

  TDesignSession first{platform::TProgramPaths(cProgram)};
  TDesignSession second{platform::TProgramPaths(cProgram)};
  TDesignRun firstRun{first};
  TDesignRun secondRun{second};
  firstRun.Open(cProjects / "mechanical_edge.json");
  secondRun.Open(cProjects / "adhesive_sustained.json");
  EXPECT_NE(&first.Project(), &second.Project());
  EXPECT_EQ(first.Project().DataModule(), &first.DataModule());
  EXPECT_EQ(second.Project().DataModule(), &second.DataModule());
  std::string firstText, secondText;
  for (int number = 1; number <= std::max(firstRun.PositionCount(), secondRun.PositionCount()); ++number) {
    if (number <= firstRun.PositionCount()) firstText += Described(firstRun.DesignPosition(number, {}));
    if (number <= secondRun.PositionCount()) secondText += Described(secondRun.DesignPosition(number, {}));
  }
  EXPECT_EQ(firstText, mechanical);
  EXPECT_EQ(secondText, adhesive);
}

}  // namespace
}  // namespace core
