// The maker's wording of anchor names and approvals. The maker's injection line "Fenwa VIRELO" is sold
// without an approval or evaluation report, so wherever an engineer picks or reads one of its anchors
// the name says so: a star in the candidate list, "(non-assessed)" in the result list, and no approval
// name but the reason in the report. Every other anchor keeps the general texts.
//
// The programs call RegisterFenwaAnchorTypesToStr at start, so the design session's text object is
// this one. Threads: as TToStr.
#pragma once

#include <string>
#include <string_view>

#include "core/app/model/anchor_types_to_str.h"

namespace core {

class TFenwaAnchorTypesToStr : public TToStr {
 public:
  static constexpr std::string_view DvUnitName() { return "FenwaAnchorTypesToStr"; }
  static constexpr std::string_view DvTypeName() { return "TFenwaAnchorTypesToStr"; }

  // The group name that marks the line; compared exactly (case and blanks count).
  static constexpr std::string_view cNonAssessedGroup = "Fenwa VIRELO";

  std::string AnchorApprovalName(const catalogue::TCustomDuebel& aAnchor) const override;
  std::string AnchorApprovalNone(const catalogue::TCustomDuebel& aAnchor) const override;
  std::string AnchorNameForResult(const catalogue::TCustomDuebel& aAnchor) const override;
  std::string AnchorNameForSelection(const catalogue::TCustomDuebel& aAnchor) const override;

  // True when the anchor belongs to the group named cNonAssessedGroup.
  static bool IsNonAssessed(const catalogue::TCustomDuebel& aAnchor);
};

// Registers TFenwaAnchorTypesToStr as the class built wherever a TToStr is asked of the class registry.
void RegisterFenwaAnchorTypesToStr();

}  // namespace core
