// project-file-mutations: damages the keys of project files one at a time and checks that no damage
// changes the design without a word. Each mutation (a key deleted, misspelt, doubled before or after
// itself with another value, its value made null or of another type) is loaded as the program loads a
// file; it must be refused, or loaded with a warning, or give the same model as the file itself, or at
// least the same design. A mutation that loads silently into another design is a finding.
//   project-file-mutations [--limit N] [--seed S] [--families a,b,...] PROJECT...
// The program's libraries and catalogue are those installed beside the tool (bin/lib, bin/data).
// --limit picks N mutations at random (with the seed) from all of them; 0 or none: every mutation.
// Exit status: 0 no finding, 1 findings (each printed with its key path and what changed), 2 bad use.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/design_run.h"
#include "platform/program_paths.h"

namespace {

namespace fs = std::filesystem;
using TDocument = rapidjson::Document;
using TValue = rapidjson::Value;

const char* const cFamilies[] = {"delete", "misspell",         "null",
                                 "retype", "duplicate-before", "duplicate-after"};

// One mutation: which member of which object (by its place in a walk of the document) and how.
struct TMutation {
  std::size_t Member;  // the n-th object member met in document order
  std::string Family;
  std::string Path;  // for the report
};

std::string Text(const TValue& aValue) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  aValue.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

// Every object member of the document in document order, with its key path.
void CollectPaths(const TValue& aValue, const std::string& aPath, std::vector<std::string>& aPaths) {
  if (aValue.IsObject()) {
    for (const auto& member : aValue.GetObject()) {
      const std::string path = (aPath.empty() ? "" : aPath + ".") + member.name.GetString();
      aPaths.push_back(path);
      CollectPaths(member.value, path, aPaths);
    }
  } else if (aValue.IsArray()) {
    for (rapidjson::SizeType i = 0; i < aValue.Size(); ++i)
      CollectPaths(aValue[i], aPath + "[" + std::to_string(i) + "]", aPaths);
  }
}

// Another value of a different type: a number becomes its text, a text a number, a Boolean its text,
// an object or array the number 1.
TValue Retyped(const TValue& aValue, TDocument::AllocatorType& aAllocator) {
  if (aValue.IsNumber()) return TValue(Text(aValue).c_str(), aAllocator);
  if (aValue.IsString()) return TValue(0.5);
  if (aValue.IsBool()) return TValue(aValue.GetBool() ? "true" : "false", aAllocator);
  if (aValue.IsNull()) return TValue(0);
  return TValue(1);
}

// A value of the same type that differs: a number doubled and raised by one, a text with a letter more,
// a Boolean negated, an object or array emptied.
TValue Changed(const TValue& aValue, TDocument::AllocatorType& aAllocator) {
  if (aValue.IsNumber()) return TValue(aValue.GetDouble() * 2 + 1);
  if (aValue.IsString()) return TValue((std::string(aValue.GetString()) + "x").c_str(), aAllocator);
  if (aValue.IsBool()) return TValue(!aValue.GetBool());
  if (aValue.IsObject()) return TValue(rapidjson::kObjectType);
  if (aValue.IsArray()) return TValue(rapidjson::kArrayType);
  return TValue(1);
}

// Applies aMutation to the member it names; true once done.
bool Apply(TValue& aValue, const TMutation& aMutation, std::size_t& aSeen,
           TDocument::AllocatorType& aAllocator) {
  if (aValue.IsArray()) {
    for (auto& item : aValue.GetArray())
      if (Apply(item, aMutation, aSeen, aAllocator)) return true;
    return false;
  }
  if (!aValue.IsObject()) return false;
  for (auto member = aValue.MemberBegin(); member != aValue.MemberEnd(); ++member) {
    if (aSeen++ != aMutation.Member) {
      if (Apply(member->value, aMutation, aSeen, aAllocator)) return true;
      continue;
    }
    const std::string& family = aMutation.Family;
    if (family == "delete") {
      aValue.EraseMember(member);
    } else if (family == "misspell") {
      member->name.SetString((std::string(member->name.GetString()) + "x").c_str(), aAllocator);
    } else if (family == "null") {
      member->value.SetNull();
    } else if (family == "retype") {
      member->value = Retyped(member->value, aAllocator);
    } else {
      // The object rebuilt with the doubled member before or after the original.
      TValue rebuilt(rapidjson::kObjectType);
      const bool before = family == "duplicate-before";
      for (auto other = aValue.MemberBegin(); other != aValue.MemberEnd(); ++other) {
        const bool target = other == member;
        if (target && before)
          rebuilt.AddMember(TValue(other->name, aAllocator), Changed(other->value, aAllocator), aAllocator);
        rebuilt.AddMember(TValue(other->name, aAllocator), TValue(other->value, aAllocator), aAllocator);
        if (target && !before)
          rebuilt.AddMember(TValue(other->name, aAllocator), Changed(other->value, aAllocator), aAllocator);
      }
      aValue = rebuilt;
    }
    return true;
  }
  return false;
}

// What a loaded project holds for the design: each position as the program passes it on.
std::string ModelText(core::TDesignRun& aRun) {
  std::string text;
  for (const auto& position : aRun.DataModule().Project()->Positions())
    text += core::TAnchorFileIOUtils::PositionToJSON(*position) + "\n";
  return text;
}

// The design as dovetta-calc would print it, and the messages it gave.
struct TDesign {
  std::string Lines;
  std::set<std::string> Messages;
};

TDesign Design(core::TDesignRun& aRun) {
  TDesign design;
  for (int number = 1; number <= aRun.PositionCount(); ++number) {
    const core::TPositionOutcome position = aRun.DesignPosition(number, std::nullopt);
    design.Lines += "Position " + std::to_string(number) + " " + position.Edition + "\n";
    for (const auto& list : {position.GlobalErrors, position.GlobalWarnings})
      design.Messages.insert(list.begin(), list.end());
    for (const core::TAnchorOutcome& anchor : position.Anchors) {
      char eta[32];
      const auto end = std::to_chars(eta, eta + sizeof eta, anchor.MaxEta).ptr;
      design.Lines += anchor.Name + " | " + anchor.Hef + " | " + std::to_string(anchor.Calculated) +
                      std::to_string(anchor.Passed) + " | " + std::string(eta, end) + " | " +
                      anchor.Governing + "\n";
      for (const auto& list : {anchor.Errors, anchor.Warnings})
        design.Messages.insert(list.begin(), list.end());
    }
  }
  return design;
}

struct TOptions {
  std::size_t Limit = 0;
  unsigned Seed = 1;
  std::set<std::string> Families{std::begin(cFamilies), std::end(cFamilies)};
  std::vector<fs::path> Projects;
};

std::set<std::string> FamiliesOf(const std::string& aList) {
  std::set<std::string> families;
  std::stringstream stream(aList);
  for (std::string name; std::getline(stream, name, ',');) {
    if (std::find(std::begin(cFamilies), std::end(cFamilies), name) == std::end(cFamilies))
      throw std::invalid_argument("unknown family " + name);
    families.insert(name);
  }
  return families;
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool value = i + 1 < argc;
    if (arg == "--limit" && value) {
      options.Limit = std::stoul(argv[++i]);
    } else if (arg == "--seed" && value) {
      options.Seed = static_cast<unsigned>(std::stoul(argv[++i]));
    } else if (arg == "--families" && value) {
      options.Families = FamiliesOf(argv[++i]);
    } else if (arg.starts_with("-")) {
      throw std::invalid_argument("unknown option " + arg);
    } else {
      options.Projects.emplace_back(arg);
    }
  }
  if (options.Projects.empty()) throw std::invalid_argument("no project file");
  return options;
}

std::string ReadAll(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TBaseline {
  fs::path Project;
  std::string Json;
  std::string Model;
  std::optional<TDesign> Design;  // made when a mutation first needs it
};

class TProbe {
 public:
  TProbe(const fs::path& aScratch) : FScratch(aScratch) {}

  // Checks one mutation of aBaseline; true when it changed the design without a word.
  bool Check(TBaseline& aBaseline, const TMutation& aMutation, std::ostream& aOut) {
    TDocument document;
    document.Parse(aBaseline.Json.c_str());
    std::size_t seen = 0;
    Apply(document, aMutation, seen, document.GetAllocator());
    const fs::path file = FScratch / "mutated.json";
    std::ofstream(file, std::ios::binary) << Text(document);
    try {
      FRun.Open(file);
    } catch (const std::exception&) {
      ++FRefused;
      return false;
    }
    if (!FRun.DataModule().Project()->LastLoadWarnings().empty()) {
      ++FWarned;
      return false;
    }
    const std::string model = ModelText(FRun);
    if (model == aBaseline.Model) {
      ++FSame;
      return false;
    }
    // Many damages give the same model (a key whose default is the stored value elsewhere): designed once.
    auto cached = FDesigns.find(model);
    if (cached == FDesigns.end()) cached = FDesigns.emplace(model, Design(FRun)).first;
    const TDesign& mutated = cached->second;
    if (!aBaseline.Design) {
      FRun.Open(aBaseline.Project);
      aBaseline.Design = Design(FRun);
    }
    const bool said = !std::includes(aBaseline.Design->Messages.begin(), aBaseline.Design->Messages.end(),
                                     mutated.Messages.begin(), mutated.Messages.end());
    if (said || mutated.Lines == aBaseline.Design->Lines) {
      ++FSameDesign;
      return false;
    }
    aOut << "silent change: " << aBaseline.Project.filename().string() << " " << aMutation.Family << " "
         << aMutation.Path << "\n  was:\n"
         << aBaseline.Design->Lines << "  became:\n"
         << mutated.Lines;
    return true;
  }

  void Summary(std::size_t aFindings, std::ostream& aOut) const {
    aOut << "mutations: " << FRefused + FWarned + FSame + FSameDesign + aFindings << " (refused " << FRefused
         << ", loaded with a warning " << FWarned << ", same model " << FSame << ", same design or said "
         << FSameDesign << ", silent changes " << aFindings << ")\n";
  }

  core::TDesignRun& Run() { return FRun; }

 private:
  fs::path FScratch;
  core::TDesignSession FSession{platform::TProgramPaths::Current()};
  core::TDesignRun FRun{FSession};
  std::map<std::string, TDesign> FDesigns;  // by model text
  std::size_t FRefused = 0, FWarned = 0, FSame = 0, FSameDesign = 0;
};

int Main(const TOptions& aOptions) {
  core::RegisterFenwaAnchorTypesToStr();
  const fs::path scratch =
      fs::temp_directory_path() / ("project-file-mutations-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  TProbe probe(scratch);
  std::vector<TBaseline> baselines;
  std::vector<std::pair<std::size_t, TMutation>> all;
  for (const fs::path& project : aOptions.Projects) {
    TBaseline baseline{project, ReadAll(project), {}, {}};
    probe.Run().Open(project);
    baseline.Model = ModelText(probe.Run());
    TDocument document;
    document.Parse(baseline.Json.c_str());
    std::vector<std::string> paths;
    CollectPaths(document, "", paths);
    for (std::size_t i = 0; i < paths.size(); ++i)
      for (const char* family : cFamilies)
        if (aOptions.Families.contains(family))
          all.push_back({baselines.size(), TMutation{i, family, paths[i]}});
    baselines.push_back(std::move(baseline));
  }
  if (aOptions.Limit > 0 && aOptions.Limit < all.size()) {
    std::mt19937 random(aOptions.Seed);
    std::shuffle(all.begin(), all.end(), random);
    all.resize(aOptions.Limit);
  }
  std::size_t findings = 0;
  for (const auto& [project, mutation] : all)
    findings += probe.Check(baselines[project], mutation, std::cout);
  probe.Summary(findings, std::cout);
  fs::remove_all(scratch);
  return findings == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const usage =
      "usage: project-file-mutations [--limit N] [--seed S] [--families a,b,...] PROJECT...\n";
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::cout << usage;
      return 0;
    }
  TOptions options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "project-file-mutations: " << e.what() << "\n" << usage;
    return 2;
  }
  try {
    return Main(options);
  } catch (const std::exception& e) {
    std::cerr << "project-file-mutations: " << e.what() << "\n";
    return 2;
  }
}
