// The dispatch table against the ACI 318 library's proof classes: every kind a class of the library
// performs has a block that writes for a proof of that class (the kinds whose blocks are still to come are
// listed by name, so the test says exactly what is missing), no kind appears twice, no row names a kind no
// class performs, and kinds without a block write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/language_resources.h"
#include "core/calc/custom_calc_nachweise.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tests/proof_test_host.h"
#include "test_support/anchor_builders.h"

namespace report {
namespace {

using core::TNachweisKind;
using enum core::TNachweisKind;

std::string KindName(TNachweisKind aKind) {
  const std::string_view names = EnumNameList(TNachweisKind{});
  std::size_t begin = 0;
  for (int i = 0; i < static_cast<int>(aKind); ++i) begin = names.find(',', begin) + 1;
  while (begin < names.size() && names[begin] == ' ') ++begin;
  const std::size_t end = names.find(',', begin);
  return std::string(names.substr(begin, end == std::string_view::npos ? names.npos : end - begin));
}

// Kinds whose blocks are still to come, each listed by name so the test says exactly what is missing. A
// kind leaves this list when its row is added; every kind the library performs has its row now.
const std::set<TNachweisKind> cKindsOfTheShearAndPryoutBlocks = {};

// Every creatable proof class of the ACI 318 library with the kind its constructor gives, by class name.
std::map<std::string, TNachweisKind> LibraryKinds() {
  std::map<std::string, TNachweisKind> kinds;
  for (const persistence::TClassInfo* info : core::GetNachweisClasses()) {
    if (!info->QualifiedName().starts_with("CalcNachweiseACI318.") || !info->CanCreate()) continue;
    const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(info->QualifiedName());
    if (proof->FNachweisKind != nkNone) kinds[info->QualifiedName()] = proof->FNachweisKind;
  }
  return kinds;
}

class TProofDispatchTest : public ::testing::Test {
 protected:
  TProofDispatchTest() {
    FHost.FPosition.FDesignMethodACI318 = core::TDesignMethodACI318Type::dmACI318_11;
    auto* gruppe = FCatalogue.Gruppe("Wedge", FCatalogue.Familie("Wedge", false));
    FHost.FAnchor = FCatalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("W 12", gruppe);
  }

  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  test::TFixedDisplayUnits FUnits{false};
  test_support::TAnchorCatalogue FCatalogue;
  test::TProofTestHost FHost;
};

TEST_F(TProofDispatchTest, EveryKindTheLibraryPerformsHasABlockThatWritesForItsClass) {
  const std::map<std::string, TNachweisKind> kinds = LibraryKinds();
  ASSERT_GE(kinds.size(), 73U);  // every ACI 318 kind has at least one class
  for (const auto& [name, kind] : kinds) {
    if (cKindsOfTheShearAndPryoutBlocks.contains(kind)) continue;
    SCOPED_TRACE(name + " / " + KindName(kind));
    ASSERT_NE(FindProofBlockWriter(kind), nullptr) << "no block";
    test::TProofTestHost host;
    host.FPosition.FDesignMethodACI318 = FHost.FPosition.FDesignMethodACI318;
    host.FAnchor = FHost.FAnchor;
    const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(name);
    EXPECT_TRUE(FillReport(*proof, host));
    ASSERT_FALSE(host.FParts.empty());
    EXPECT_EQ(host.FParts.front().Kind, "H2");
    EXPECT_EQ(host.UnmovedParts(), 0);
  }
}

TEST_F(TProofDispatchTest, TheKindsStillWithoutABlockAreExactlyTheListedOnes) {
  const std::map<std::string, TNachweisKind> kinds = LibraryKinds();
  std::set<TNachweisKind> performed;
  for (const auto& entry : kinds) performed.insert(entry.second);
  for (const TNachweisKind kind : cKindsOfTheShearAndPryoutBlocks) {
    EXPECT_TRUE(performed.contains(kind)) << KindName(kind) << " is performed by no class";
    EXPECT_EQ(FindProofBlockWriter(kind), nullptr)
        << KindName(kind) << " has its block now: drop it from the list";
  }
}

TEST_F(TProofDispatchTest, EveryRowIsAKindTheLibraryPerformsAndAppearsOnce) {
  std::set<TNachweisKind> performed;
  for (const auto& entry : LibraryKinds()) performed.insert(entry.second);
  std::set<TNachweisKind> seen;
  for (const TProofBlockRow& row : ProofBlockTable()) {
    EXPECT_TRUE(seen.insert(row.Kind).second) << KindName(row.Kind) << " twice";
    EXPECT_TRUE(performed.contains(row.Kind)) << KindName(row.Kind) << " is performed by no class";
    EXPECT_NE(row.Writer, nullptr) << KindName(row.Kind);
  }
}

TEST_F(TProofDispatchTest, KindsWithoutABlockWriteNothing) {
  for (const TNachweisKind kind :
       {nkNone, nkStahlversagen_A23_3, nkConcreteBreakout_A23_3, nkBondStrength_Seismic_A23_3}) {
    SCOPED_TRACE(KindName(kind));
    EXPECT_EQ(FindProofBlockWriter(kind), nullptr);
    core::TCustomNachweis proof;
    proof.FNachweisKind = kind;
    EXPECT_FALSE(FillReport(proof, FHost));
  }
  EXPECT_TRUE(FHost.FParts.empty());
}

// A damaged result document may pair a kind with another class: the block never reads the fields of a
// class the proof is not, it writes nothing.
TEST_F(TProofDispatchTest, AProofWhoseClassDoesNotFitItsKindWritesNothing) {
  const std::unique_ptr<core::TCustomNachweis> bond =
      core::CreateNachweis("CalcNachweiseACI318.TBondStrengthFailure_ACI318_11");
  for (const TNachweisKind kind :
       {nkStahlversagen_ACI318_11, nkConcreteBreakout_Seismic_ACI318_14, nkPullout_ACI318_08,
        nkBondStrength_ACI318_08, nkBondStrength_Seismic_ACI318_11, nkBondStrengthSustained_ACI318_14}) {
    bond->FNachweisKind = kind;
    EXPECT_FALSE(FillReport(*bond, FHost)) << KindName(kind);
  }
  EXPECT_TRUE(FHost.FParts.empty());
}

}  // namespace
}  // namespace report
