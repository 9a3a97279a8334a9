/*
 * Puts a layer over the general anchor texts: each override asks IsNonAssessed and either changes
 * the wording or passes on what TToStr answers. It takes effect only for text objects built
 * through the class registry after the registration at the end has run.
 */
#include "core/app/model/fenwa_anchor_types_to_str.h"

#include "catalogue/duebel.h"
#include "core/app/session/class_registry.h"

namespace core {
namespace {

constexpr const char* cNonAssessed = "non-assessed";
constexpr const char* cNoApproval = "no current approval / report available";

}  // namespace

// An anchor without a group counts as assessed and keeps the general texts.
bool TFenwaAnchorTypesToStr::IsNonAssessed(const catalogue::TCustomDuebel& aAnchor) {
  const catalogue::TGruppe* gruppe = aAnchor.Gruppe();
  return gruppe != nullptr && gruppe->Name() == cNonAssessedGroup;
}

std::string TFenwaAnchorTypesToStr::AnchorApprovalName(const catalogue::TCustomDuebel& aAnchor) const {
  if (IsNonAssessed(aAnchor)) return "";
  return TToStr::AnchorApprovalName(aAnchor);
}

std::string TFenwaAnchorTypesToStr::AnchorApprovalNone(const catalogue::TCustomDuebel& aAnchor) const {
  if (IsNonAssessed(aAnchor)) return std::string(cNonAssessed) + " (" + cNoApproval + ")";
  return TToStr::AnchorApprovalNone(aAnchor);
}

// The base text is built first and only extended, so an anchor shown as "A 10" becomes "A 10
// (non-assessed)".
std::string TFenwaAnchorTypesToStr::AnchorNameForResult(const catalogue::TCustomDuebel& aAnchor) const {
  std::string name = TToStr::AnchorNameForResult(aAnchor);
  if (IsNonAssessed(aAnchor)) name += std::string(" (") + cNonAssessed + ")";
  return name;
}

std::string TFenwaAnchorTypesToStr::AnchorNameForSelection(const catalogue::TCustomDuebel& aAnchor) const {
  std::string name = TToStr::AnchorNameForSelection(aAnchor);
  if (IsNonAssessed(aAnchor)) return "* " + name;
  return name;
}

void RegisterFenwaAnchorTypesToStr() {
  TClassRegistry::Register<TToStr, TFenwaAnchorTypesToStr>();
}

}  // namespace core
