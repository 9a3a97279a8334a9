// The tables that name a proof by its kind, tied to the kinds the ACI 318 proof classes set: the
// heading of the result list and the report (anchor_types_to_str.cpp, with the lever-arm fallback of
// design_run.cpp) and the family of the property check (property_kinds.cpp). A kind one of them lacks
// would be shown by its declared name, or compared as no proof of its family, without a word; so a new
// kind fails here by name until each table has it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/app/session/design_run.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/custom_calc_nachweise.h"
#include "persistence/type_info.h"
#include "tools/property_kinds.h"

namespace tools::property_check {
namespace {

std::string NameOf(TNachweisKind aKind) {
  return std::string(persistence::EnumInfoOf<TNachweisKind>().NameOf(static_cast<int>(aKind)));
}

bool Names(TNachweisKind aKind, std::string_view aPart) {
  return NameOf(aKind).find(aPart) != std::string::npos;
}

// The kind of every creatable proof class of the ACI 318 proof module, as its own constructor sets it.
std::set<TNachweisKind> KindsOfTheProofClasses() {
  std::set<TNachweisKind> kinds;
  for (const persistence::TClassInfo* c : core::GetNachweisClasses()) {
    if (!c->CanCreate() || !c->QualifiedName().starts_with("CalcNachweiseACI318.")) continue;
    core::TNachweisList list;
    const core::TCustomNachweis* proof = list.AddNew(*c);
    if (proof != nullptr && proof->NachweisKind() != TNachweisKind::nkNone)
      kinds.insert(proof->NachweisKind());
  }
  return kinds;
}

// The kinds the library sets: those named "ACI318" (never the A23.3 ones).
std::set<TNachweisKind> Aci318Kinds() {
  std::set<TNachweisKind> kinds;
  const auto& info = persistence::EnumInfoOf<TNachweisKind>();
  for (int i = 0; i < info.Count(); ++i)
    if (info.NameOf(i).find("ACI318") != std::string_view::npos) kinds.insert(static_cast<TNachweisKind>(i));
  return kinds;
}

// Each ACI 318 kind has its proof class and each proof class an ACI 318 kind, so the tables below see
// every kind a result document can carry.
TEST(ProofKindTables, TheAci318KindsAreTheKindsOfTheProofClasses) {
  const std::set<TNachweisKind> classes = KindsOfTheProofClasses();
  for (TNachweisKind kind : Aci318Kinds())
    EXPECT_TRUE(classes.contains(kind)) << NameOf(kind) << " has no proof class";
  for (TNachweisKind kind : classes)
    EXPECT_TRUE(Names(kind, "ACI318")) << NameOf(kind) << " is no ACI 318 kind";
}

TEST(ProofKindTables, EveryAci318KindHasAHeading) {
  const core::TLanguageResources english(std::filesystem::path(DOVETTA_PROGRAM_DIR) / "lib",
                                         core::cDefaultLanguageLibrary);
  for (TNachweisKind kind : KindsOfTheProofClasses()) {
    const std::string heading = core::ProofName(kind);
    EXPECT_NE(heading, NameOf(kind)) << "no heading in TToStr::NachweisKind nor a fallback";
    EXPECT_NE(heading, "?") << NameOf(kind);
  }
}

TEST(ProofKindTables, EveryAci318KindHasItsFamilyInThePropertyCheck) {
  for (TNachweisKind kind : KindsOfTheProofClasses()) {
    SCOPED_TRACE(NameOf(kind));
    const TKindInfo info = InfoOf(kind);
    EXPECT_NE(info.Family, TFamily::faOther) << "no family in property_kinds.cpp";
    EXPECT_EQ(info.Seismic, Names(kind, "Seismic"));
    const bool pryout = info.Family == TFamily::faPryoutGroup || info.Family == TFamily::faPryoutAnchor;
    EXPECT_EQ(info.Adhesive, pryout && Names(kind, "Adhesive"));
    if (info.Family != TFamily::faPryoutGroup) continue;
    // The group's pry-out names the single anchor's of the same edition, calculator and load type.
    const TNachweisKind anchor = AnchorPryoutKindOf(kind);
    EXPECT_EQ(NameOf(anchor), std::string(NameOf(kind)).replace(NameOf(kind).find("Group"), 5, "Anchor"));
  }
}

}  // namespace
}  // namespace tools::property_check
