// A design as the calculation libraries leave it (proofs by kind, anchor forces, loads), read from
// the result document, and the designer that gets it through the program's own design run.
// Forces and lengths in the calculation's units unless a name says mm. One design at a time per designer.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/app/session/design_run.h"
#include "platform/program_paths.h"
#include "tools/property_kinds.h"
#include "tools/property_project_text.h"

namespace tools::property_check {

// One proof of a result document: found by its kind and family, never by its class name (Class names it
// in a failure's text only). Eta in percent; Demand and Capacity in the calculation's force unit.
struct TProof {
  std::string Class;
  TNachweisKind Kind = TNachweisKind::nkNone;
  TFamily Family = TFamily::faOther;
  bool Adhesive = false;  // a pry-out proof of the adhesive calculators
  int Edge = -1;
  int Count = 0;
  std::string Anchors;
  bool Performed = false;
  double Eta = 0, Demand = 0, Capacity = 0;
  std::map<std::string, double> Numbers;
  double Number(const std::string& aKey, double aDefault = 0) const {
    const auto found = Numbers.find(aKey);
    return found == Numbers.end() ? aDefault : found->second;
  }
};

struct TAnchorForce {
  double N = 0, Vy = 0, Vz = 0;
  double X = 0, Y = 0;  // the anchor's place on the plate
};

struct TCombination {
  std::vector<TProof> Proofs;
  std::vector<TProof> EdgeProofs;
  std::map<int, TAnchorForce> Forces;
  std::array<double, 6> Loads{};  // N, Vy, Vz, Mx, My, Mz in the calculation's units
};

struct TDesign {
  bool Loaded = false;      // the project file loads
  bool Designable = false;  // the project-wide check lets the position be designed
  bool Offered = false;     // the position offers the anchor
  bool Calculated = false;
  bool Passed = false;
  double MaxEta = 0;
  double HefMm = 0;
  bool Metric = false;
  bool Slotted = false;               // some anchor sits in a slotted hole
  std::vector<std::string> Messages;  // the position's and the anchor's errors
  std::vector<TCombination> Combinations;
};

class TDesigner {
 public:
  // aScratch: an existing folder the designer writes its project file into.
  TDesigner(const platform::TProgramPaths& aPaths, fs::path aScratch)
      : FSession(aPaths), FRun(FSession), FScratch(std::move(aScratch)) {}

  core::TdmAnchor& DataModule() { return FRun.DataModule(); }

  // The anchors a project text offers (empty when the position cannot be designed).
  std::vector<std::string> Anchors(const std::string& aJson);

  // The project text designed with the anchor of that catalogue name.
  TDesign Design(const std::string& aJson, const std::string& aAnchor);

 private:
  void Open(const std::string& aJson);

  core::TDesignSession FSession;
  core::TDesignRun FRun;
  fs::path FScratch;
};

}  // namespace tools::property_check
