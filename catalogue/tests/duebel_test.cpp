/*
 * Tests what anchors work out from their group, family, head forms, mortar and sleeve, and how the
 * links between these objects are kept. An anchor reaches its family through its group, so the
 * tests create the family first, then the group, then the anchor. TAnchorCatalogue builds such
 * connected objects, while tests that need no connections use plain local ones. Several answers
 * are computed when asked, so a test often changes one link or field and asks again.
 */
#include "catalogue/duebel.h"

#include <gtest/gtest.h>

#include "catalogue/base_material.h"
#include "catalogue/bild.h"
#include "catalogue/catalogue_error.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/duebel_list.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/produktpalette.h"
#include "catalogue/siebhuelse.h"
#include "test_support/anchor_builders.h"

namespace catalogue {
namespace {

using test_support::TAnchorCatalogue;

// The flag passed to Familie decides the answer: true makes the anchors below it adhesive, false
// mechanical. The anchor finds it by way of its group.
TEST(TCustomDuebel, AdhesiveOrMechanicalFollowsTheFamily) {
  TAnchorCatalogue cat;
  auto* bonded = cat.Gruppe("G", cat.Familie("Bonded", true));
  auto* mechanical = cat.Gruppe("H", cat.Familie("Wedge", false));
  auto* adhesive = cat.Aci<TDuebel_ACI318_Adhesive>("A", bonded);
  auto* wedge = cat.Aci<TDuebel_ACI318_Mechanical>("W", mechanical);
  // Without a group there is no family to ask, and both questions answer false. The two are
  // therefore not opposites, and code must not take "not adhesive" to mean mechanical.
  auto* orphan = cat.Aci<TDuebel_ACI318_Mechanical>("O", nullptr);
  EXPECT_TRUE(adhesive->IsAdhesiveAnchor());
  EXPECT_FALSE(adhesive->IsMechanicalAnchor());
  EXPECT_TRUE(wedge->IsMechanicalAnchor());
  EXPECT_FALSE(wedge->IsAdhesiveAnchor());
  EXPECT_FALSE(orphan->IsAdhesiveAnchor());
  EXPECT_FALSE(orphan->IsMechanicalAnchor());

  // The EU anchor reads the family at each call: the same object turns from false to true once it
  // gets a bonded group.
  auto* eu = cat.TR029("E", nullptr);
  EXPECT_FALSE(eu->IsVerbund());
  eu->SetGruppe(bonded);
  EXPECT_TRUE(eu->IsVerbund());
}

// SetGruppe keeps both sides in step: it takes the anchor out of the old group's list and enters
// it in the new one.
TEST(TCustomDuebel, SettingTheGroupMovesTheAnchorBetweenGroupLists) {
  TAnchorCatalogue cat;
  auto* familie = cat.Familie("F", false);
  auto* first = cat.Gruppe("G1", familie);
  auto* second = cat.Gruppe("G2", familie);
  auto* duebel = cat.Aci<TDuebel_ACI318_Mechanical>("D", first);
  EXPECT_TRUE(first->DuebelList()->Contains(duebel));

  duebel->SetGruppe(second);
  EXPECT_FALSE(first->DuebelList()->Contains(duebel));
  EXPECT_EQ(second->DuebelList()->Count(), 1U);
  // Setting the group it already has must not enter the anchor a second time, so the count stays
  // 1.
  duebel->SetGruppe(second);
  EXPECT_EQ(second->DuebelList()->Count(), 1U);
  EXPECT_EQ(familie->Gruppen()->Count(), 2U);
}

// The long name is mortar, then group and diameter, then sleeve, with " + " only between parts
// that exist. A name passed in replaces the group name. The short name leaves out the diameter and
// uses the family name when none is passed in.
TEST(TCustomDuebelEU, GetNameJoinsMortarFamilyGroupDiameterAndSleeve) {
  TAnchorCatalogue cat;
  auto* duebel = cat.TR029("X", cat.Gruppe("G", cat.Familie("Fam", true)));
  duebel->SetDurchmesser("M10");
  EXPECT_EQ(duebel->GetName(""), "G M10");
  EXPECT_EQ(duebel->GetName("Own"), "Own M10");
  EXPECT_EQ(duebel->GetShortName(""), "Fam");

  auto* moertel = cat.Make<TMoertelFamilie>();
  moertel->SetName("F");
  auto* sleeve = cat.Make<TSiebhuelse>();
  sleeve->SetName("S");
  duebel->SetMoertelFamilie(moertel);
  duebel->SetSiebhuelse(sleeve);
  EXPECT_EQ(duebel->GetName(""), "F + G M10 + S");
  EXPECT_EQ(duebel->GetShortName("N"), "F + N + S");
  // A display name of the mortar family takes precedence over its name, so "F" becomes "FD" in the
  // joined text.
  moertel->SetDisplayName("FD");
  EXPECT_EQ(duebel->GetName(""), "FD + G M10 + S");

  // A sleeve named "-" counts as no sleeve: both the name and its " + " disappear.
  sleeve->SetName("-");
  EXPECT_EQ(duebel->GetName(""), "FD + G M10");
}

// For 8.8 and 4.6 the second value follows from the class: 0.8 * 800 = 640 and 0.6 * 400 = 240.
// The other classes have values of their own, such as 525 and 500 for fkt500. A class without
// strengths gives 0 for both, so callers must be ready for zero.
TEST(TCustomDuebelEU, SteelStrengthsFollowTheStrengthClass) {
  struct Case {
    TFestigkeitsklasseType klasse;
    double fuk;
    double fyk;
  } cases[] = {
      {TFestigkeitsklasseType::fkt8_8, 800, 640}, {TFestigkeitsklasseType::fkt4_6, 400, 240},
      {TFestigkeitsklasseType::fkt70, 700, 450},  {TFestigkeitsklasseType::fkt500, 525, 500},
      {TFestigkeitsklasseType::fkt600, 648, 600}, {TFestigkeitsklasseType::fkt1_4529, 650, 300},
      {TFestigkeitsklasseType::fktGradeA, 0, 0},  {TFestigkeitsklasseType::fktNone, 0, 0},
  };
  TDuebel_TR029 duebel;
  for (const auto& c : cases) {
    duebel.SetFestigkeitsklasse(c.klasse);
    EXPECT_EQ(duebel.fuk(), c.fuk) << EnumName(c.klasse);
    EXPECT_EQ(duebel.fyk(), c.fyk) << EnumName(c.klasse);
  }
  duebel.SetFestigkeitsklasse(TFestigkeitsklasseType::fkt10_9);
  EXPECT_EQ(duebel.FestigkeitsklasseToString(), "10.9");
  // A class without a text gives an empty string and raises nothing.
  duebel.SetFestigkeitsklasse(TFestigkeitsklasseType::fktGradeB7);
  EXPECT_EQ(duebel.FestigkeitsklasseToString(), "");
}

// Text and stainless flag are independent of each other: matA2 is stainless yet has an empty text,
// so the flag cannot be derived from the text.
TEST(TCustomDuebel, MaterialTextsAndStainlessSteel) {
  struct Case {
    TMaterialType material;
    const char* text;
    bool stainless;
  } cases[] = {
      {TMaterialType::matOther, "Other", false}, {TMaterialType::matFV, "./F", false},
      {TMaterialType::matGV, "./S", false},      {TMaterialType::matR, "./A4", true},
      {TMaterialType::matHCR, "./HCR", true},    {TMaterialType::matBSt, "Bst", false},
      {TMaterialType::matA2, "", true},          {TMaterialType::matCarbonSteel_ASTM_F_1554, "", false},
  };
  TDuebel_TR029 duebel;
  for (const auto& c : cases) {
    duebel.SetMaterial(c.material);
    EXPECT_EQ(duebel.MaterialToString(), c.text);
    EXPECT_EQ(duebel.IsEdelstahl(), c.stainless);
  }
}

// The search goes from the head form passed in, to the anchor's first own head form, to the group,
// to the family, and stops at the first level with a matching picture. The test fills the levels
// from the last to the first, so each new picture hides the one found before.
TEST(TCustomDuebel, GetFirstBildListFallsBackFromHeadFormToGroupToFamily) {
  TAnchorCatalogue cat;
  auto* familie = cat.Familie("F", false);
  auto* gruppe = cat.Gruppe("G", familie);
  auto* duebel = cat.TR029("D", gruppe);
  auto* familyPicture = cat.Make<TBild>();
  familie->AddBild(familyPicture);
  EXPECT_EQ(duebel->GetFirstBild(nullptr, TBildType::btDuebel), familyPicture);
  // The new picture answers to btDuebel without its type being set. For btMontage no level has
  // one, and the result is null, not an empty list, so callers have to check it.
  EXPECT_EQ(duebel->GetFirstBildList(nullptr, TBildType::btMontage), nullptr);

  auto* groupPicture = cat.Make<TBild>();
  gruppe->AddBild(groupPicture);
  EXPECT_EQ(duebel->GetFirstBild(nullptr, TBildType::btDuebel), groupPicture);

  // A head form the anchor does not have is skipped even though it has a picture.
  auto* foreign = cat.Make<TDuebelKopfform>();
  // Distinct IDs, 7 here and 8 below, keep the two head forms apart by ID as well as by pointer.
  foreign->SetID(7);
  auto* foreignPicture = cat.Make<TBild>();
  foreign->AddBild(foreignPicture);
  auto kopfformen = std::make_shared<TDuebelKopfformList>();
  duebel->SetDuebelKopfformen(kopfformen);
  EXPECT_EQ(duebel->GetFirstBild(foreign, TBildType::btDuebel), groupPicture);

  // The anchor's own first head form comes before the group.
  auto* own = cat.Make<TDuebelKopfform>();
  own->SetID(8);
  auto* ownPicture = cat.Make<TBild>();
  auto* ownSteelPicture = cat.Make<TBild>();
  ownSteelPicture->SetMaterial(TMaterialType::matR);
  own->AddBild(ownPicture);
  own->AddBild(ownSteelPicture);
  // The anchor refers to this same list, so adding to it now takes effect without calling
  // SetDuebelKopfformen again.
  kopfformen->Add(own);
  EXPECT_EQ(duebel->GetFirstBild(foreign, TBildType::btDuebel), ownPicture);

  // GetBild prefers the anchor's material, else the first picture.
  EXPECT_EQ(duebel->GetBild(nullptr, TBildType::btDuebel), ownPicture);
  duebel->SetMaterial(TMaterialType::matR);
  EXPECT_EQ(duebel->GetBild(nullptr, TBildType::btDuebel), ownSteelPicture);
}

TEST(TCustomDuebel, AssignSharesListsAndTakesTheMergedAccessoriesButNotTheGroupList) {
  TAnchorCatalogue cat;
  auto* familie = cat.Familie("F", false);
  auto* gruppe = cat.Gruppe("G", familie);
  auto* source = cat.TR029("Src", gruppe);
  auto* familyAccessory = cat.Make<TZubehoerArtikel>();
  auto* ownAccessory = cat.Make<TZubehoerArtikel>();
  familie->AddZubehoerArtikel(familyAccessory);
  auto own = std::make_shared<TZubehoerartikelList>();
  own->Add(ownAccessory);
  source->AddDuebelZubehoerArtikelList(own);
  auto artikel = std::make_shared<TDuebelartikelList>();
  source->SetDuebelArtikel(artikel);
  source->SetDurchmesser("M12");
  source->SetdfVorsteck(14);

  // The copy is a local object that names the group but is not entered in the group's list, whose
  // count stays at the one source anchor.
  TDuebel_TR029 copy;
  copy.Assign(*source);
  // This compares pointers: both anchors refer to one article list, so a change made through one
  // shows in the other.
  EXPECT_EQ(copy.DuebelArtikel(), artikel);
  EXPECT_EQ(copy.Gruppe(), gruppe);
  EXPECT_EQ(gruppe->DuebelList()->Count(), 1U);
  EXPECT_EQ(copy.Durchmesser(), "M12");
  EXPECT_EQ(copy.dfVorsteck(), 14);
  // The merged list puts the family's accessories before the anchor's own.
  const auto merged = source->ZubehoerArtikel();
  EXPECT_EQ(merged->Items(), (std::vector<TZubehoerArtikel*>{familyAccessory, ownAccessory}));
}

TEST(TFamilie, AddsAProductRangeOnceAndAnswersItsFlags) {
  TFamilie familie;
  TProduktpalette palette, other;
  familie.AddProduktpalette(&palette, 3, true);
  // The refused second call changes nothing: the range keeps order 3 and its true flag, not the 4
  // and false given here. A range the family does not have answers false.
  EXPECT_THROW(familie.AddProduktpalette(&palette, 4, false), ECatalogueError);
  EXPECT_EQ(familie.Produktpaletten()->Count(), 1U);
  EXPECT_TRUE(familie.GetUseForAutoCalculation(&palette));
  EXPECT_FALSE(familie.GetUseForAutoCalculation(&other));
  EXPECT_EQ(familie.Sortorder().Get(&palette), 3);
  familie.SetName("Name");
  // With no translation set, the plain name is returned.
  EXPECT_EQ(familie.NameTranslated(), "Name");
}

// The group walks its anchors in list order: A brings k2, then B brings k1 and repeats k2, which
// gives k2, k1. Anchor C never gets a head form list and must not disturb the walk.
TEST(TGruppe, HeadFormsOfTheAnchorsComeOnceInOrderOfFirstAppearance) {
  TAnchorCatalogue cat;
  auto* gruppe = cat.Gruppe("G", cat.Familie("F", false));
  auto* k1 = cat.Make<TDuebelKopfform>();
  auto* k2 = cat.Make<TDuebelKopfform>();
  auto first = std::make_shared<TDuebelKopfformList>();
  first->Add(k2);
  auto second = std::make_shared<TDuebelKopfformList>();
  second->Add(k1);
  second->Add(k2);
  cat.TR029("A", gruppe)->SetDuebelKopfformen(first);
  cat.TR029("B", gruppe)->SetDuebelKopfformen(second);
  cat.TR029("C", gruppe);
  EXPECT_EQ(gruppe->DuebelKopfformen()->Items(), (std::vector<TDuebelKopfform*>{k2, k1}));
  EXPECT_FALSE(gruppe->IsVerbund());
}

}  // namespace
}  // namespace catalogue
