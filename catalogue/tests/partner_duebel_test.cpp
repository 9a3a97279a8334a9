/*
 * Exercises UpdatePartnerDuebel on an EU and an American anchor list, which links each anchor to
 * its twin for the other concrete state and to the same anchor at other embedment depths. Each
 * fixture builds anchors that agree in everything but the parameters of its Anchor helper, so a
 * test varies just the property that should decide the match. The lists are built from raw
 * pointers, and the results are read back from the anchors themselves. Links live on the anchors,
 * so a second run starts from what the first one left there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue_error.h"
#include "catalogue/duebel_america_list.h"
#include "catalogue/duebel_eu_list.h"
#include "catalogue/duebel_kopfform.h"
#include "test_support/anchor_builders.h"

namespace catalogue {
namespace {

using test_support::TAnchorCatalogue;

// Holds one group and three base materials that the anchors of a test share. GoogleTest builds a
// new fixture for each test, so links set in one test cannot reach another.
class EUPartners : public ::testing::Test {
 protected:
  void SetUp() override {
    gruppe = cat.Gruppe("Rods", cat.Familie("Injection", true), 5);
    cracked = cat.BaseMaterial(TMemberMaterialType::mmt_ConcreteNormalCr,
                               TVerankerungsgrundFormatType::Gerissen, 1);
    uncracked = cat.BaseMaterial(TMemberMaterialType::mmt_ConcreteNormalUcr,
                                 TVerankerungsgrundFormatType::Ungerissen, 2);
    brick = cat.BaseMaterial(TMemberMaterialType::mmt_SolidClay, TVerankerungsgrundFormatType::Vollstein, 3);
  }

  // Group and diameter are the same for each anchor made here, so name, material and depth alone
  // decide who matches whom. A test that needs another diameter overwrites it afterwards, as the
  // M16 anchor does.
  TDuebel_TR029* Anchor(const std::string& name, TDBBaseMaterial* material, double hef = 90) {
    auto* d = cat.TR029(name, gruppe, ++lastId);
    d->SetDurchmesser("M12");
    d->Sethef(hef);
    d->SetBaseMaterial(material);
    return d;
  }

  TAnchorCatalogue cat;
  // Incremented before use, so the first anchor gets id 1 and no two anchors of a test share an
  // id.
  std::int32_t lastId = 0;
  TGruppe* gruppe = nullptr;
  TDBBaseMaterial* cracked = nullptr;
  TDBBaseMaterial* uncracked = nullptr;
  TDBBaseMaterial* brick = nullptr;
};

TEST_F(EUPartners, CrackedAndUncrackedEntriesOfOneAnchorBecomeTwins) {
  auto* a = Anchor("V M12", cracked);
  auto* b = Anchor("V M12", uncracked);
  auto* other = Anchor("W M12", uncracked);  // another designation: another twin group
  // The anchor with the other designation stands between the twins and the cracked one comes last,
  // so pairing cannot depend on neighbouring positions or on the cracked entry coming first.
  TDuebelEUList<TCustomDuebelEU> list(std::vector<TCustomDuebelEU*>{b, other, a});
  list.UpdatePartnerDuebel();
  EXPECT_EQ(a->PartnerDuebel(), b);
  EXPECT_EQ(b->PartnerDuebel(), a);
  EXPECT_EQ(other->PartnerDuebel(), nullptr);
  // Same depth-key group (group, diameter, strength, method, base material differ): a and b are
  // on different base materials, so neither lists the other as another depth.
  EXPECT_TRUE(a->PartnerDuebelVerankerungstiefe().empty());
}

TEST_F(EUPartners, MasonryAnchorsAreNeverGrouped) {
  // Depths 90 and 110 on the same material would list each other if the material were uncracked
  // concrete, so the empty lists below come from the masonry material.
  auto* a = Anchor("V M12", brick, 90);
  auto* b = Anchor("V M12", brick, 110);
  a->SetPartnerDuebel(b);  // a stale link from an earlier run is cleared
  a->PartnerDuebelVerankerungstiefe().push_back(b);
  TDuebelEUList<TCustomDuebelEU> list(std::vector<TCustomDuebelEU*>{a, b});
  list.UpdatePartnerDuebel();
  EXPECT_EQ(a->PartnerDuebel(), nullptr);
  EXPECT_TRUE(a->PartnerDuebelVerankerungstiefe().empty());
  EXPECT_TRUE(b->PartnerDuebelVerankerungstiefe().empty());
}

TEST_F(EUPartners, ACrackedAnchorWithoutTwinRaisesWithItsDesignation) {
  auto* a = Anchor("V M12", cracked);
  auto* b = Anchor("V M12", uncracked);
  // The twin must share a head form with the cracked entry.
  auto* hex = cat.Make<TDuebelKopfform>();
  // Name, group, diameter and depth agree, so the differing head forms are the one thing that
  // keeps these two apart.
  auto* countersunk = cat.Make<TDuebelKopfform>();
  auto formsA = std::make_shared<TDuebelKopfformList>();
  formsA->Add(hex);
  auto formsB = std::make_shared<TDuebelKopfformList>();
  formsB->Add(countersunk);
  a->SetDuebelKopfformen(formsA);
  b->SetDuebelKopfformen(formsB);
  TDuebelEUList<TCustomDuebelEU> list(std::vector<TCustomDuebelEU*>{a, b});
  try {
    list.UpdatePartnerDuebel();
    FAIL() << "no exception";
  } catch (const ECatalogueError& e) {
    EXPECT_STREQ(e.what(), "Partnerduebel for V M12 not assigned");
  }
  // The anchor holds the same list object as formsB, so adding the shared form here changes what
  // the next run sees without another SetDuebelKopfformen. One common form is enough: b now has
  // countersunk and hex, a has just hex.
  formsB->Add(hex);
  list.UpdatePartnerDuebel();
  EXPECT_EQ(a->PartnerDuebel(), b);
}

// The depths 70, 110 and 90 are deliberately not ascending in the list. The expected vectors
// follow list order, not depth, and leave out the anchor itself. Uncracked entries without a twin
// do not raise, unlike cracked ones.
TEST_F(EUPartners, EveryDepthListsTheOtherDepthsInGroupOrder) {
  auto* d1 = Anchor("V M12", uncracked, 70);
  auto* d2 = Anchor("V M12", uncracked, 110);
  auto* d3 = Anchor("V M12", uncracked, 90);
  auto* m16 = Anchor("V M16", uncracked, 90);
  m16->SetDurchmesser("M16");
  TDuebelEUList<TCustomDuebelEU> list(std::vector<TCustomDuebelEU*>{d1, m16, d2, d3});
  list.UpdatePartnerDuebel();
  EXPECT_EQ(d1->PartnerDuebelVerankerungstiefe(), (std::vector<TCustomDuebelEU*>{d2, d3}));
  EXPECT_EQ(d2->PartnerDuebelVerankerungstiefe(), (std::vector<TCustomDuebelEU*>{d1, d3}));
  EXPECT_EQ(d3->PartnerDuebelVerankerungstiefe(), (std::vector<TCustomDuebelEU*>{d1, d2}));
  EXPECT_TRUE(m16->PartnerDuebelVerankerungstiefe().empty());
}

class ACIPartners : public ::testing::Test {
 protected:
  void SetUp() override { gruppe = cat.Gruppe("Wedges", cat.Familie("Wedge", false), 4); }

  // The two flags take the place of the base material used by the EU fixture: they say which
  // concrete states the entry covers. Diameter 12 is preset, so anchors differ in depth group only
  // if a test calls Setd again.
  TDuebel_ACI318_Mechanical* Anchor(const std::string& name, bool crackedOk, bool uncrackedOk,
                                    double hef = 50) {
    auto* d = cat.Aci<TDuebel_ACI318_Mechanical>(name, gruppe, ++lastId);
    d->SetAllowedInCrackedConcrete(crackedOk);
    d->SetAllowedInUncrackedConcrete(uncrackedOk);
    d->Metric()->Setd(12);
    d->Metric()->Seth_ef(hef);
    return d;
  }

  TAnchorCatalogue cat;
  std::int32_t lastId = 0;
  TGruppe* gruppe = nullptr;
};

// Being approved for cracked concrete, this anchor needs a partner, and since it covers uncracked
// concrete as well it can fill that role itself instead of raising.
TEST_F(ACIPartners, AnAnchorForBothConcreteStatesAloneInItsGroupIsItsOwnPartner) {
  auto* both = Anchor("KB 1/2", true, true);
  TDuebelAmericaList<TCustomDuebelAmerica> list(std::vector<TCustomDuebelAmerica*>{both});
  list.UpdatePartnerDuebel();
  EXPECT_EQ(both->PartnerDuebel(), both);
}

TEST_F(ACIPartners, CrackedAndUncrackedEntriesPairOnlyWithinOneAnchorCategory) {
  auto* cr = Anchor("KB 1/2", true, false);
  auto* ucr = Anchor("KB 1/2", false, true);
  TDuebelAmericaList<TCustomDuebelAmerica> list(std::vector<TCustomDuebelAmerica*>{ucr, cr});
  list.UpdatePartnerDuebel();
  EXPECT_EQ(cr->PartnerDuebel(), ucr);
  EXPECT_EQ(ucr->PartnerDuebel(), cr);

  // Changed after a successful run on purpose: both anchors still carry links from it, so the null
  // checks below show that old links are removed before the search that throws.
  ucr->SetAnchorCategory(TACI_AnchorCategory::acPostInstalled_Cat2);
  EXPECT_THROW(list.UpdatePartnerDuebel(), ECatalogueError);
  // The run stopped at the cracked anchor: links were cleared, the depth lists stay empty.
  EXPECT_EQ(cr->PartnerDuebel(), nullptr);
  EXPECT_EQ(ucr->PartnerDuebel(), nullptr);
}

TEST_F(ACIPartners, DepthsShareTheMetricDiameterAndTheGroup) {
  auto* d1 = Anchor("KB 1/2", false, true, 50);
  auto* d2 = Anchor("KB 1/2", false, true, 80);
  auto* d3 = Anchor("KB 1/2", false, true, 100);
  auto* thicker = Anchor("KB 5/8", false, true, 80);
  thicker->Metric()->Setd(16);
  // The deepest anchor comes first, so d1 must list d3 before d2. The 16 mm anchor has the same
  // depth as d2 but stays out of each depth list because its diameter differs.
  TDuebelAmericaList<TCustomDuebelAmerica> list(std::vector<TCustomDuebelAmerica*>{d3, thicker, d1, d2});
  list.UpdatePartnerDuebel();
  EXPECT_EQ(d1->PartnerDuebelVerankerungstiefe(), (std::vector<TCustomDuebel_ACI318*>{d3, d2}));
  EXPECT_EQ(d3->PartnerDuebelVerankerungstiefe(), (std::vector<TCustomDuebel_ACI318*>{d1, d2}));
  EXPECT_TRUE(thicker->PartnerDuebelVerankerungstiefe().empty());
  EXPECT_EQ(d1->PartnerDuebel(), nullptr);
}

}  // namespace
}  // namespace catalogue
