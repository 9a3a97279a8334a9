// Two design sessions in one process, as the window with a second project or a report made in the
// background will have them: each keeps its own project, catalogue, result, language and display units,
// also while both design at the same time on two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/app/model/anchor_project.h"
#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/class_registry.h"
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
            anchor.Governing + " | " + anchor.GoverningName + " | " + anchor.GoverningValues;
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

// A session names anchors with whatever text object the program registered at start, the maker's
// one in both programs, and with the general one where none is registered.
TEST(TDesignSessions, NameAnchorsWithTheRegisteredTextObject) {
  {
    TDesignSession session{platform::TProgramPaths(cProgram)};
    ASSERT_NE(session.DataModule().ToStr(), nullptr);
    EXPECT_EQ(dynamic_cast<const TFenwaAnchorTypesToStr*>(session.DataModule().ToStr()), nullptr);
  }
  RegisterFenwaAnchorTypesToStr();
  TDesignSession session{platform::TProgramPaths(cProgram)};
  EXPECT_NE(dynamic_cast<const TFenwaAnchorTypesToStr*>(session.DataModule().ToStr()), nullptr);
  TClassRegistry::Unregister<TToStr>();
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

// A session of its own speaking aLanguage designs every position of aFile in aUnits (the anchor filter
// keeps the file's diameters, so both unit systems are offered the same anchors).
struct TSessionJob {
  const char* File;
  const char* Language;
  catalogue::TUnitSystem Units;
};

std::string Designed(const TSessionJob& aJob) {
  TdmAnchorOptions options;
  options.LanguageDll = aJob.Language;
  TDesignSession session{platform::TProgramPaths(cProgram), options};
  TDesignRun run{session};
  run.Open(cProjects / aJob.File);
  for (const auto& position : session.Project().Positions()) position->SetUnitSystem(aJob.Units, false);
  std::string text;
  for (int number = 1; number <= run.PositionCount(); ++number)
    text += Described(run.DesignPosition(number, {}));
  return text;
}

// Two sessions with different languages and unit systems design at the same time, each on its own
// thread: each gives what it gives alone. Display units and language bindings are the thread's own, so
// neither run formats in the other's units or words in the other's language (run under
// ThreadSanitizer as well).
TEST(TDesignSessions, TwoSessionsDesigningAtOnceOnTwoThreadsGiveWhatEachGivesAlone) {
  test_support::UnitStateGuard units;
  const TSessionJob english{"mechanical_edge.json", "Language.en_US.so", catalogue::TUnitSystem::usImperial};
  const TSessionJob spanish{"mechanical_edge.json", "Language.es_ES.so", catalogue::TUnitSystem::usMetric};
  const std::string englishAlone = Designed(english);
  const std::string spanishAlone = Designed(spanish);
  ASSERT_NE(englishAlone.find(" | "), std::string::npos);  // anchors were designed
  // The two differ in their units (forces in lbf against kN) and their proof headings.
  ASSERT_NE(englishAlone, spanishAlone);
  EXPECT_NE(englishAlone.find(" lbf"), std::string::npos);
  EXPECT_EQ(englishAlone.find(" kN"), std::string::npos);
  EXPECT_NE(spanishAlone.find(" kN"), std::string::npos);
  EXPECT_EQ(spanishAlone.find(" lbf"), std::string::npos);

  for (int round = 0; round < 2; ++round) {
    std::string englishText, spanishText;
    std::thread first([&] { englishText = Designed(english); });
    std::thread second([&] { spanishText = Designed(spanish); });
    first.join();
    second.join();
    EXPECT_EQ(englishText, englishAlone) << "round " << round;
    EXPECT_EQ(spanishText, spanishAlone) << "round " << round;
  }
}

}  // namespace
}  // namespace core
