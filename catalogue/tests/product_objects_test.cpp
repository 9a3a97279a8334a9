/*
 * Covers single catalogue objects rather than lists of them: derived values such as the largest
 * fixture thickness, names and numeric diameters, the effect of Assign, and the links between
 * families, articles, ranges and pictures. Rule tables are written as arrays of cases run in a
 * loop, with a fresh object per case so that no value carries over. The linked objects are locals
 * passed by address, and the tests compare those addresses to see who refers to whom.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/ankerstange.h"
#include "catalogue/artikel.h"
#include "catalogue/bild.h"
#include "catalogue/db_lookup_rows.h"
#include "catalogue/db_profil.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/produktpalette.h"
#include "catalogue/schrauben_familie.h"
#include "catalogue/siebhuelse.h"

namespace catalogue {
namespace {

struct TfixCase {
  // Inputs are plain doubles in this order, so a swapped pair in a row would still compile.
  double l, msu, tfix, hef, washer;
  double expectedMax;         // GetTfixmax(hef)
  double expectedWithWasher;  // GetTfixmax_WithWasher(hef, washer)
  const char* why;
};

// Taken together the rows give this rule: l - hef - MSU applies if l and hef are set and either
// MSU is positive or no tfix is stated; otherwise the stated tfix is the answer. The washer is
// subtracted from the result in both branches, for example 12 - 3 = 9 without a length.
TEST(TDuebelArtikel, DerivesTheLargestFixtureThickness) {
  const TfixCase cases[] = {
      // l - hef - MSU = 100 - 60 - 5 = 35; minus washer 4 = 31
      {100, 5, 0, 60, 4, 35, 31, "MSU given, no stated tfix"},
      // MSU given wins over a stated tfix: 100 - 60 - 5 = 35
      {100, 5, 20, 60, 0, 35, 35, "MSU given, stated tfix"},
      // no MSU: the stated value wins
      {100, 0, 20, 60, 2, 20, 18, "stated tfix, no MSU"},
      // neither MSU nor tfix: 100 - 60 - 0 = 40
      {100, 0, 0, 60, 0, 40, 40, "no clamping data"},
      // no length: tfix whatever MSU is; the washer is still subtracted
      {0, 5, 12, 60, 3, 12, 9, "no length"},
      {100, 5, 12, 0, 3, 12, 9, "no depth"},
      // a negative MSU counts as none: stated tfix
      {100, -1, 20, 60, 0, 20, 20, "negative MSU"},
  };
  for (const TfixCase& c : cases) {
    TDuebelArtikel artikel;
    artikel.Setl(c.l);
    artikel.SetMSU(c.msu);
    artikel.Settfix(c.tfix);
    // The reason text is printed on failure, since the row itself would not be identifiable from
    // the numbers in the message.
    EXPECT_DOUBLE_EQ(artikel.GetTfixmax(c.hef), c.expectedMax) << c.why;
    EXPECT_DOUBLE_EQ(artikel.GetTfixmax_WithWasher(TVerankerungstiefe(c.hef), TScheibendicke(c.washer)),
                     c.expectedWithWasher)
        << c.why;
  }
}

TEST(TDuebelArtikel, TakesAnyLengthAskedFor) {
  TDuebelArtikel artikel;
  artikel.Setl(100);
  artikel.SetMSU(5);
  // The second argument replaces the article's own l of 100, which would give 35.
  EXPECT_DOUBLE_EQ(artikel.GetTfixmax(60, 150), 85);  // 150 - 60 - 5
  // A negative length does not fall back to the stored 100. It counts as no length, so the unset
  // tfix of 0 comes back.
  EXPECT_DOUBLE_EQ(artikel.GetTfixmax(60, -1), 0);    // tfix
}

TEST(TDuebelArtikel, AcceptsAFixtureUpToTheLargestThickness) {
  TDuebelArtikel artikel;
  artikel.Setl(100);
  artikel.SetMSU(5);
  // The maximum is 100 - 60 - 5 = 35 and is itself allowed. The small tolerance keeps rounding in
  // such differences from rejecting a fixture that fits exactly, but 0.1 more is refused.
  EXPECT_TRUE(artikel.IsPossible(35, 60));
  EXPECT_TRUE(artikel.IsPossible(35 + 1e-13, 60));  // within the tolerance
  EXPECT_FALSE(artikel.IsPossible(35.1, 60));
  EXPECT_TRUE(artikel.IsPossible(0, 60));
}

TEST(TDBProfil, StartsAsAnHebProfileWithIdZero) {
  TDBProfil profil;
  EXPECT_EQ(profil.ID(), 0);
  EXPECT_EQ(profil.Typ(), TProfilType::ptHEB);
  EXPECT_EQ(profil.Name(), "");
}

// The prefix comes from the caller and not from the type, which is why ptUC also yields "HEB200".
// Pipes and flats show the bare name, and the last three types return an empty string even though
// a name is set.
TEST(TDBProfil, NamesItselfByType) {
  struct Case {
    TProfilType typ;
    const char* expected;
  };
  const Case cases[] = {
      {TProfilType::ptHEB, "HEB200"},   {TProfilType::ptUC, "HEB200"}, {TProfilType::ptRohr, "200"},
      {TProfilType::ptFl, "200"},       {TProfilType::ptCustom, ""},   {TProfilType::ptQuadratHohlKalt, ""},
      {TProfilType::ptUserDefined, ""},
  };
  for (const Case& c : cases) {
    TDBProfil profil;
    profil.SetTyp(c.typ);
    profil.SetName("200");
    EXPECT_EQ(profil.GetName("HEB"), c.expected) << EnumName(c.typ);
  }
}

// Each field gets a value that no other field has, apart from the height and the name, so a
// forgotten or exchanged assignment shows up as a mismatch.
TEST(TDBProfil, AssignCopiesEveryField) {
  TDBProfil source, target;
  source.SetID(4);
  source.SetTyp(TProfilType::ptIPE);
  source.SetName("240");
  source.SetBreite(120);
  source.SetHoehe(240);
  source.SetDicke(6.2);
  source.SetA(3910);
  source.SetWy(324000);
  source.SetWz(47300);
  source.SetIy(38920000);
  source.SetIz(2840000);
  source.Setey(60);
  target.Assign(source);
  EXPECT_EQ(target.ID(), 4);
  EXPECT_EQ(target.Typ(), TProfilType::ptIPE);
  EXPECT_EQ(target.Name(), "240");
  EXPECT_EQ(target.Breite(), 120);
  EXPECT_EQ(target.Hoehe(), 240);
  EXPECT_EQ(target.Dicke(), 6.2);
  EXPECT_EQ(target.A(), 3910);
  EXPECT_EQ(target.Wy(), 324000);
  EXPECT_EQ(target.Wz(), 47300);
  EXPECT_EQ(target.Iy(), 38920000);
  EXPECT_EQ(target.Iz(), 2840000);
  EXPECT_EQ(target.ey(), 60);
}

TEST(TMoertelFamilie, KeepsSortPositionAndAutomaticFlagPerRange) {
  TProduktpalette europe, america, asia;
  TMoertelFamilie familie;
  familie.AddProduktpalette(&europe, 3, true);
  familie.AddProduktpalette(&america, 1, false);
  familie.AddProduktpalette(nullptr, 9, true);  // ignored
  // Ranges are listed in the order they were added: europe with position 3 stands before america
  // with position 1. Sort positions are kept beside the list and do not reorder it.
  EXPECT_EQ(familie.Produktpaletten()->Items(), (std::vector<TProduktpalette*>{&europe, &america}));
  EXPECT_EQ(familie.Sortorder().Get(&europe), 3);
  EXPECT_TRUE(familie.GetUseForAutoCalculation(&europe));
  EXPECT_FALSE(familie.GetUseForAutoCalculation(&america));
  // False for a range that was not added as well as for one added without the flag, so this result
  // does not tell whether the range belongs to the family.
  EXPECT_FALSE(familie.GetUseForAutoCalculation(&asia));
  // Removal has to drop the list entry, the sort position and the flag together; a leftover
  // position or flag would describe a range the family no longer has.
  familie.RemoveProduktpalette(&europe);
  EXPECT_FALSE(familie.GetUseForAutoCalculation(&europe));
  EXPECT_FALSE(familie.Sortorder().Get(&europe).has_value());
  familie.ClearProduktpaletten();
  EXPECT_TRUE(familie.Produktpaletten()->IsEmpty());
  EXPECT_EQ(familie.Sortorder().Count(), 0U);
}

TEST(TMoertelFamilie, RefusesARangeAddedTwiceWithoutChangingAnything) {
  TProduktpalette europe;
  TMoertelFamilie familie;
  familie.AddProduktpalette(&europe, 3, true);
  // The second call brings a different position and flag on purpose. Position 3 and the flag true
  // survive, so the duplicate is detected before anything is written.
  EXPECT_THROW(familie.AddProduktpalette(&europe, 5, false), ECatalogueError);
  EXPECT_EQ(familie.Produktpaletten()->Count(), 1U);
  EXPECT_EQ(familie.Sortorder().Get(&europe), 3);
  EXPECT_TRUE(familie.GetUseForAutoCalculation(&europe));
}

// Pictures are chosen by type, not by position: the btAuswahl picture is returned by BildKopf
// although it was added second, and Bild returns the btDuebel one. A null picture is skipped,
// leaving two, and a kind with no picture gives null.
TEST(TDuebelKopfform, RefusesARangeAddedTwiceAndShowsItsSelectionPicture) {
  TProduktpalette europe;
  TDuebelKopfform kopfform;
  EXPECT_FALSE(kopfform.IsStandard());
  kopfform.AddProduktpalette(&europe, 2);
  EXPECT_THROW(kopfform.AddProduktpalette(&europe, 2), ECatalogueError);
  EXPECT_EQ(kopfform.Produktpaletten()->Count(), 1U);

  TBild produkt, auswahl;
  produkt.SetBildTyp(TBildType::btDuebel);
  auswahl.SetBildTyp(TBildType::btAuswahl);
  EXPECT_EQ(kopfform.BildKopf(), nullptr);
  kopfform.AddBild(&produkt);
  kopfform.AddBild(&auswahl);
  kopfform.AddBild(nullptr);
  EXPECT_EQ(kopfform.Bilder()->Count(), 2U);
  EXPECT_EQ(kopfform.BildKopf(), &auswahl);
  EXPECT_EQ(kopfform.Bild(), &produkt);
  EXPECT_EQ(kopfform.Montagebild(), nullptr);
}

// The setter keeps both sides in step: it takes the article out of the old family's list and
// enters it in the new one. Setting the same family again must not enter it twice, and null
// detaches it without a successor.
TEST(TMoertelArtikel, MovesBetweenTheArticleListsOfItsFamilies) {
  TMoertelFamilie first, second;
  TMoertelArtikel artikel;
  artikel.SetMoertelFamilie(&first);
  artikel.SetMoertelFamilie(&first);
  EXPECT_EQ(first.MoertelArtikel()->Items(), std::vector<TMoertelArtikel*>{&artikel});
  artikel.SetMoertelFamilie(&second);
  EXPECT_TRUE(first.MoertelArtikel()->IsEmpty());
  EXPECT_EQ(second.MoertelArtikel()->Items(), std::vector<TMoertelArtikel*>{&artikel});
  artikel.SetMoertelFamilie(nullptr);
  EXPECT_TRUE(second.MoertelArtikel()->IsEmpty());
}

// Same two-sided move as for mortar articles; an article that stayed in the first list would
// belong to two families at once.
TEST(TSchraubenArtikel, MovesBetweenTheArticleListsOfItsFamilies) {
  TSchraubenFamilie first, second;
  TSchraubenArtikel artikel;
  EXPECT_EQ(artikel.Material(), TMaterialType::matOther);
  artikel.SetSchraubenFamilie(&first);
  artikel.SetSchraubenFamilie(&second);
  EXPECT_TRUE(first.SchraubenArtikel()->IsEmpty());
  EXPECT_EQ(second.SchraubenArtikel()->Items(), std::vector<TSchraubenArtikel*>{&artikel});
}

// Assign treats the two kinds of data differently: name and sizes are overwritten, while list
// items are added behind those already there, hence a1 before a2. The items are shared by pointer,
// and the source keeps its own entry.
TEST(TSiebhuelse, AssignAppendsTheSourceListsWithoutEmptyingItsOwn) {
  TArtikel a1, a2;
  TBild bild;
  TProduktpalette palette;
  TSiebhuelse source, target;
  source.SetName("-");
  source.SetAussendurchmesser(16);
  source.SetLaenge(85);
  source.Artikel()->Add(&a2);
  source.Bilder()->Add(&bild);
  source.Produktpaletten()->Add(&palette);
  target.Artikel()->Add(&a1);
  target.Assign(source);
  EXPECT_EQ(target.Name(), "-");
  EXPECT_EQ(target.Aussendurchmesser(), 16);
  EXPECT_EQ(target.Laenge(), 85);
  EXPECT_EQ(target.Artikel()->Items(), (std::vector<TArtikel*>{&a1, &a2}));
  EXPECT_EQ(target.Bilder()->Items(), std::vector<TBild*>{&bild});
  EXPECT_EQ(target.Produktpaletten()->Items(), std::vector<TProduktpalette*>{&palette});
  EXPECT_EQ(source.Artikel()->Count(), 1U);
}

// Follows the same rule as TSiebhuelse: scalar fields are replaced, and the diameters already in
// the target stay in front of the appended ones.
TEST(TAnkerstange, AssignCopiesTheRodAndAppendsItsLists) {
  TAnkerstangeDurchmesser m12, m16;
  TAnkerstange source, target;
  source.SetName("Rod");
  source.SetMaterial(TMaterialType::matA2);
  source.SetFestigkeitsklasse(TFestigkeitsklasseType::fkt70);
  source.Durchmesser()->Add(&m16);
  target.Durchmesser()->Add(&m12);
  target.Assign(source);
  EXPECT_EQ(target.Name(), "Rod");
  EXPECT_EQ(target.Material(), TMaterialType::matA2);
  EXPECT_EQ(target.Festigkeitsklasse(), TFestigkeitsklasseType::fkt70);
  EXPECT_EQ(target.Durchmesser()->Items(), (std::vector<TAnkerstangeDurchmesser*>{&m12, &m16}));
}

// A leading M is dropped, and comma and point both work as decimal separator. Empty or malformed
// text gives 0 instead of an exception, so a caller cannot tell "1.2.3" from a missing
// designation.
TEST(TAnkerstangeDurchmesser, ReadsItsDesignationAsANumber) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {{"M8", 8}, {"", 0}, {"M12", 12}, {"12,5", 12.5}, {"12.5", 12.5}, {"1.2.3", 0}};
  for (const Case& c : cases) {
    TAnkerstangeDurchmesser durchmesser;
    durchmesser.SetDurchmesser(c.text);
    EXPECT_DOUBLE_EQ(durchmesser.DurchmesserAsFloat(), c.expected) << c.text;
  }
}

TEST(TDBEnumRow, ChecksTheStoredOrdinal) {
  TDBMaterial material;
  material.SetValue(15);
  EXPECT_EQ(material.AsEnum(), TMaterialType::matA2);
  // Ordinals outside the enumeration, above or below, give an empty optional rather than an
  // invalid enum value, so callers must test the result before using it.
  material.SetValue(25);
  EXPECT_EQ(material.AsEnum(), std::nullopt);
  material.SetValue(-1);
  EXPECT_EQ(material.AsEnum(), std::nullopt);
  TKrafteinleitung krafteinleitung;
  krafteinleitung.Value = 4;
  krafteinleitung.Name = "Verbundanker";
  EXPECT_EQ(krafteinleitung.AsEnum(), TKrafteinleitungType::Verbundanker);
  TKrafteinleitung copy;
  copy.Assign(krafteinleitung);
  EXPECT_EQ(copy.Value, 4);
  EXPECT_EQ(copy.Name, "Verbundanker");
}

}  // namespace
}  // namespace catalogue
