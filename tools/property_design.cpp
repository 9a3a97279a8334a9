/*
 * Designs a project text with one anchor and turns the result document into plain values that two
 * designs can be compared by. The text goes through a scratch file into the design run; the
 * document that comes back is walked from load combinations to their results, and from there to
 * proofs and anchor forces. Optional numbers fall back to defaults, while the lists that frame the
 * document are taken as present. The flags of TDesign are set stage by stage, so an early return
 * shows how far the project got, with the reasons in Messages.
 */
#include "tools/property_design.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "tools/position_generator.h"
#include "tools/property_design.h"
#include "tools/property_kinds.h"
#include "tools/property_project_text.h"

namespace tools::property_check {

namespace {

// A null or a text counts as missing too. A caller to whom null means something, as for FEta, has
// to test for it first.
double NumberOr(const TValue& aObject, const char* aKey, double aDefault) {
  if (!aObject.IsObject() || !aObject.HasMember(aKey) || !aObject[aKey].IsNumber()) return aDefault;
  return aObject[aKey].GetDouble();
}

// A count or index of the result document; aDefault for anything but a small whole number.
int WholeOr(const TValue& aObject, const char* aKey, int aDefault) {
  // The bound of 1e6 keeps the cast within int. 3.0 gives 3, while 2.5 or 4e9 gives aDefault.
  const double value = NumberOr(aObject, aKey, aDefault);
  return std::fabs(value) < 1e6 && value == std::trunc(value) ? static_cast<int>(value) : aDefault;
}

// aValue must be an object. Without a kind text the proof keeps nkNone and faOther, so searches by
// kind or family pass it by.
TProof ReadProof(const TValue& aValue) {
  TProof proof;
  proof.Class = aValue.HasMember("@Type") ? aValue["@Type"].GetString() : "";
  if (aValue.HasMember("FNachweisKind") && aValue["FNachweisKind"].IsString()) {
    proof.Kind = KindOfName(aValue["FNachweisKind"].GetString());
    const TKindInfo info = InfoOf(proof.Kind);
    proof.Family = info.Family;
    proof.Adhesive = info.Adhesive;
  }
  proof.Edge = WholeOr(aValue, "FEdgeIndex", -1);
  // Keys are case-sensitive: "fn" wins where it is a whole number, then "Fn", then 0.
  proof.Count = WholeOr(aValue, "fn", WholeOr(aValue, "Fn", 0));
  if (aValue.HasMember("FMassgebendeDuebel") && aValue["FMassgebendeDuebel"].IsString())
    proof.Anchors = aValue["FMassgebendeDuebel"].GetString();
  proof.Performed = aValue.HasMember("FNachweisGefuehrt") && aValue["FNachweisGefuehrt"].GetBool();
  // An infinite utilisation travels as null.
  proof.Eta = aValue.HasMember("FEta") && aValue["FEta"].IsNull() ? INFINITY : NumberOr(aValue, "FEta", 0);
  proof.Capacity = NumberOr(aValue, "FCapacity", 0);
  // FN_ua wins over FV_ua where a proof has both.
  proof.Demand = NumberOr(aValue, "FN_ua", NumberOr(aValue, "FV_ua", 0));
  // Every numeric member is also kept under its own key, which is what TProof::Number looks up.
  // Null members are left out, so an infinite utilisation is found in Eta and not under "FEta".
  for (const auto& member : aValue.GetObject())
    if (member.value.IsNumber()) proof.Numbers[member.name.GetString()] = member.value.GetDouble();
  return proof;
}

std::vector<TProof> ReadProofs(const TValue& aList) {
  std::vector<TProof> proofs;
  if (aList.IsObject() && aList.HasMember("@Items"))
    for (const auto& item : aList["@Items"].GetArray()) proofs.push_back(ReadProof(item));
  return proofs;
}

// Takes the first set of type skDefault and stops there; without one, Forces stays empty.
void ReadForces(const TValue& aSets, TCombination& aCombination) {
  for (const auto& set : aSets["@Items"].GetArray()) {
    if (std::string(set["FSKType"]["FSKNachweisType"].GetString()) != "skDefault") continue;
    for (const auto& anchor : set["@Items"].GetArray()) {
      TAnchorForce& force = aCombination.Forces[WholeOr(anchor, "FDuebelIndex", 0)];
      force.N = NumberOr(anchor, "FN", 0);
      force.X = NumberOr(anchor, "Fx", 0);
      force.Y = NumberOr(anchor, "Fy", 0);
      // An anchor's shear along an axis is the sum of three signed shares: 2, 0.5 and -0.3 give
      // 2.2. A missing share counts as 0.
      force.Vy =
          NumberOr(anchor, "FVyiVy", 0) + NumberOr(anchor, "FVyiEx", 0) + NumberOr(anchor, "FVyiMx", 0);
      force.Vz =
          NumberOr(anchor, "FVziVz", 0) + NumberOr(anchor, "FVziEx", 0) + NumberOr(anchor, "FVziMx", 0);
    }
    return;
  }
}

// The program proves every anchor under shear alone for pry-out and drops that proof where its
// utilisation equals the governing group's (a one-anchor group: the report prints one proof for both).
// The dropped proof is the group's utilisation: it stands in, so that a design whose single anchor
// governs by a hair is compared with one whose group and anchor proofs coincide (the rounding of the two
// unit systems alone decides between bond and breakout there).
void RestoreDroppedAnchorPryout(TCombination& aCombination) {
  // Collected apart, because adding to Proofs inside the loop could reallocate it and invalidate
  // both the iteration and the reference to the current proof.
  std::vector<TProof> standIns;
  for (const TProof& proof : aCombination.Proofs) {
    const TNachweisKind anchorKind = AnchorPryoutKindOf(proof.Kind);
    if (anchorKind == TNachweisKind::nkNone || !proof.Performed) continue;
    if (std::any_of(aCombination.Proofs.begin(), aCombination.Proofs.end(),
                    [&](const TProof& aOther) { return aOther.Kind == anchorKind; }))
      continue;
    // The copy keeps the group's utilisation, demand, capacity and numbers. The anchor list is
    // emptied, as it names the group's anchors.
    TProof standIn = proof;
    standIn.Kind = anchorKind;
    standIn.Family = TFamily::faPryoutAnchor;
    standIn.Anchors.clear();
    standIns.push_back(std::move(standIn));
  }
  for (TProof& standIn : standIns) aCombination.Proofs.push_back(std::move(standIn));
}

// A document that cannot be parsed or has no FLastkombinationen leaves aDesign as it was, so
// Calculated alone does not promise any Combinations.
void ReadResult(const std::string& aDocument, TDesign& aDesign) {
  TDocument document;
  document.Parse(aDocument.c_str());
  if (document.HasParseError() || !document.IsObject() || !document.HasMember("FLastkombinationen")) return;
  if (document.HasMember("FHefOptimiert") && document["FHefOptimiert"].IsObject())
    aDesign.HefMm =
        Quantity(document["FHefOptimiert"]) * FactorOf(document["FHefOptimiert"]["FUnit"].GetString());
  for (const auto& combination : document["FLastkombinationen"]["@Items"].GetArray()) {
    // Each result becomes an entry of its own: two combinations with three results each give six.
    // Comparisons pair these entries by index, so the document's order must be kept.
    for (const auto& result : combination["FLastfallResultList"]["@Items"].GetArray()) {
      TCombination read;
      read.Proofs = ReadProofs(result["FNachweise"]);
      read.EdgeProofs = ReadProofs(result["FBetonkantenNachweise"]);
      ReadForces(result["FSchnittkraftList"], read);
      // Needs read.Proofs filled. EdgeProofs are not touched.
      RestoreDroppedAnchorPryout(read);
      // The loads come from the combination's first item and are the same for all its results. The
      // keys stand in the order of TCombination::Loads; without items the loads stay 0.
      const TValue& items = combination["FLastfallItemList"]["@Items"];
      if (!items.Empty()) {
        const char* keys[] = {"FN", "FVy", "FVz", "FMx", "FMy", "FMz"};
        for (std::size_t i = 0; i < 6; ++i) read.Loads[i] = NumberOr(items[0], keys[i], 0);
      }
      aDesign.Combinations.push_back(std::move(read));
    }
  }
}

}  // namespace

// A design run error from Open reaches the caller here, whereas Design turns it into a message.
std::vector<std::string> TDesigner::Anchors(const std::string& aJson) {
  Open(aJson);
  std::vector<std::string> names;
  for (const core::TAnchorOutcome& anchor : FRun.ListAnchors(1).Anchors) names.push_back(anchor.Name);
  return names;
}

// Errors of the design run end up in Messages instead of being thrown. Other exceptions pass
// through.
TDesign TDesigner::Design(const std::string& aJson, const std::string& aAnchor) {
  TDesign design;
  try {
    Open(aJson);
  } catch (const core::EDesignRunError& e) {
    design.Messages.push_back(e.what());
    return design;
  }
  design.Loaded = true;
  // A plain text search: the quoted word anywhere in the project text sets the flag.
  design.Slotted = aJson.find("\"llHorizontal\"") != std::string::npos ||
                   aJson.find("\"llVertical\"") != std::string::npos;
  design.Metric = FRun.DataModule().Project()->Positions()[0]->GetUnitSystem() == TUnitSystem::usMetric;
  core::TPositionOutcome position;
  try {
    position = FRun.DesignPosition(1, aAnchor, true);
  } catch (const core::EDesignRunError& e) {
    // The position does not offer the anchor.
    design.Designable = true;
    design.Messages.push_back(e.what());
    return design;
  }
  design.Designable = position.Designed();
  design.Messages = position.GlobalErrors;
  if (position.Anchors.empty()) return design;
  // One anchor name was asked for, so only the first outcome is read. Its errors are added after
  // those of the position.
  const core::TAnchorOutcome& anchor = position.Anchors.front();
  design.Offered = true;
  design.Calculated = anchor.Calculated;
  design.Passed = anchor.Passed;
  design.MaxEta = anchor.MaxEta;
  design.Messages.insert(design.Messages.end(), anchor.Errors.begin(), anchor.Errors.end());
  if (anchor.Calculated) ReadResult(anchor.ResultDocument, design);
  return design;
}

// The stream is a temporary that ends with its statement, so the file is written and closed before
// the run opens it. Truncating removes the previous project, since every call uses the same file
// name; binary mode keeps the bytes of the text unchanged.
void TDesigner::Open(const std::string& aJson) {
  const fs::path file = FScratch / "position.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << aJson;
  FRun.Open(file);
}

}  // namespace tools::property_check
