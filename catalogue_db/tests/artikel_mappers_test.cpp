#include "catalogue_db/artikel_mappers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue_db/tests/master_mapper_chain.h"
#include "test_support/test_helpers.h"

using namespace catalogue;
using catalogue_test::TMapperChain;
using catalogue_test::TMasterDataDB;
using test_support::ErrorOf;
using test_support::Ids;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

template <class List>
std::vector<std::int32_t> ArtikelIds(const List& list) {
  std::vector<std::int32_t> ids;
  for (const auto* item : list) ids.push_back(item->ArtikelID());
  return ids;
}

// Articles 100, 101 anchor articles; 102, 103, 107 accessories; 104 a cartridge; 105 a screw; 106 in
// no product range. Enumeration rows used: Zubehoertyp 1 zatReinigungsbuerste, 10 zatStatikmischer;
// Montageart 1 maDurchsteck, 2 maVorsteck, 3 maAuto; Material 5 matHCR, 8 matCarbonSteel_ASTM_A_193;
// Festigkeitsklasse 10 fkt8_8; MoertelArtikelTyp 1 matKartusche.
const char* const cRows =
    "INSERT INTO Bild (ID, Name, BildTyp_ID) VALUES (1, 'brush', 1);"
    "INSERT INTO Artikel VALUES (100, 0, 'A-100', 'FWA 3/8 x 3', 10, 500, 0.05, 'res100'),"
    " (101, 0, 'A-101', 'FWA M10', 10, 501, NULL, NULL), (102, 1, 'Z-102', 'Brush', 1, 0, NULL, NULL),"
    " (103, 1, 'Z-103', 'Mixer', 1, 0, NULL, NULL), (104, 3, 'M-104', 'FIA 500 300ml', 12, 0, NULL, NULL),"
    " (105, 2, 'S-105', 'Screw', 100, 0, NULL, NULL), (106, 0, 'A-106', 'Elsewhere', 1, 0, NULL, NULL),"
    " (107, 1, 'Z-107', 'Blow pump', 1, 0, NULL, NULL);"
    "INSERT INTO Artikel_Produktpalette VALUES (100, 1), (100, 2), (101, 2), (102, 1), (103, 1), (104, 1),"
    " (105, 1), (107, 2);"
    "INSERT INTO DuebelKopfform VALUES (1, 'Hex nut', NULL, NULL, 0, 2, 4, 1);"
    "INSERT INTO DuebelArtikel VALUES (20, 100, 19.05, NULL, 76.2, 3.0, 0.0, NULL, NULL, NULL, NULL, NULL, "
    "1),"
    " (21, 101, 20, 5, 90, 2, 1, 10, 11, 12, 13, 14, NULL), (22, 106, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, NULL);"
    "UPDATE Zubehoertyp SET Groesse = 14 WHERE ZubehoerTypID = 1;"
    "INSERT INTO ZubehoerArtikel VALUES (30, 102, 1, 8, 12, 'M', 2.5, NULL), (31, 103, 10, 0, 0, '', NULL, "
    "NULL),"
    " (32, 107, 1, 0, 0, '', NULL, NULL);"
    "INSERT INTO ZubehoerArtikel_Bild VALUES (1, 102), (1, 30);"
    "INSERT INTO Montageart VALUES (4, 9, 'beyond');"
    "INSERT INTO Artikel_Montageart VALUES (102, 1), (102, 1), (102, 2), (102, 4), (105, 3);"
    "INSERT INTO ZubehoerArtikel_ZubehoerArtikel VALUES (103, 102), (103, 999);"
    "INSERT INTO DuebelArtikel_ZubehoerArtikel VALUES (102, 100), (102, 20);"
    "INSERT INTO Artikel_Duebel VALUES (100, 50), (101, 50), (102, 50), (107, 51), (106, 52);"
    "INSERT INTO AnschlussgewindeDurchmesser VALUES (1, 20, 'M8'), (2, 21, 'M10'), (3, 99, 'M12');"
    "INSERT INTO MoertelFamilie VALUES (1, 'FIA 500', 0, NULL, NULL, NULL);"
    "INSERT INTO MoertelArtikel VALUES (40, 104, 0, '', 300, 90, 1, 1);"
    "INSERT INTO SchraubenFamilie VALUES (1, 'DIN 933', NULL, NULL);"
    "INSERT INTO SchraubenArtikel VALUES (60, 105, 8, 'M', 5, 1, 10, 25);"
    "INSERT INTO Familie VALUES (1, 'FIA', 1, 0, 5, NULL, NULL);"
    "INSERT INTO Gruppe VALUES (1, 'FIA rods', 0, NULL, 1, NULL);"
    "INSERT INTO AnkerstangeDurchmesser VALUES (2, 1, 'M12', 9.85, 84.3, 67.4, 33.7, 105.0, NULL, 12),"
    " (1, 1, 'M10', 8.16, 58.0, 46.4, 23.2, 59.8, NULL, 10), (3, 3, 'M16', 13.5, 157, 125.6, 62.8, 266, "
    "NULL, 16);"
    "INSERT INTO Artikel_AnkerstangeDurchmesser VALUES (100, 1), (102, 1), (999, 1), (100, 9);"
    "INSERT INTO Ankerstange VALUES (1, 'Threaded rod 8.8', 1, 8, 10), (2, 'Loose rod', 99, 5, 10);"
    "INSERT INTO Ankerstange_Produktpalette VALUES (1, 2), (1, 9);"
    "INSERT INTO Ankerstange_Bild VALUES (1, 1), (1, 2);"
    "INSERT INTO Duebel_Ankerstange VALUES (50, 1), (50, 2), (52, 9);";

}  // namespace

TEST(TArtikelMapper, ReadsTheArticlesOfTheLoadedRangesWithTheirRanges) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.frame.Load();
  EXPECT_EQ(chain.artikel.SelectStatement(),
            "SELECT Artikel.* FROM Artikel  WHERE  Artikel.ArtikelID in (SELECT Artikel_ID FROM "
            "Artikel_Produktpalette WHERE Produktpalette_ID in (1, 2))   ORDER BY ArtikelID;");
  chain.Load();
  EXPECT_THAT(Ids(*chain.artikel.ItemList()), ElementsAre(100, 101, 102, 103, 104, 105, 107));
  const TArtikel* artikel = chain.artikel.GetItem(100);
  EXPECT_EQ(artikel->ArtikelID(), 100);
  EXPECT_EQ(artikel->ArtikelTyp(), TArtikelType::atDuebelartikel);
  EXPECT_EQ(artikel->ArtikelNummer(), "A-100");
  EXPECT_EQ(artikel->Name(), "FWA 3/8 x 3");
  EXPECT_EQ(artikel->VE(), 10);
  EXPECT_EQ(artikel->ResID(), 500);
  EXPECT_EQ(artikel->Gewicht(), 0.05);
  EXPECT_EQ(artikel->ResName(), "res100");
  EXPECT_THAT(Ids(*artikel->Produktpaletten()), ElementsAre(1, 2));
  EXPECT_EQ(chain.artikel.GetItem(104)->ArtikelTyp(), TArtikelType::atMoertelartikel);
}

TEST(TArtikelMapper, WithoutLoadedRangesReadsNoArticle) {
  TMasterDataDB data(std::string(cRows) + "DELETE FROM Programm_Produktpalette;");
  TMapperChain chain(*data.db);
  chain.Load();
  EXPECT_EQ(chain.artikel.SelectStatement(),
            "SELECT Artikel.* FROM Artikel  WHERE  Artikel.ArtikelID in (SELECT Artikel_ID FROM "
            "Artikel_Produktpalette WHERE Produktpalette_ID in ())   ORDER BY ArtikelID;");
  EXPECT_TRUE(chain.artikel.ItemList()->IsEmpty());
  EXPECT_TRUE(chain.duebelArtikel.ItemList()->IsEmpty());
}

TEST(TDuebelartikelMapper, KeysAnchorArticlesByArticleAndCopiesTheArticleData) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.frame.Load();
  EXPECT_EQ(
      chain.duebelArtikel.SelectStatement(),
      "SELECT DuebelArtikel.* FROM DuebelArtikel  WHERE  DuebelArtikel.Artikel_ID in (SELECT Artikel_ID FROM "
      "Artikel_Produktpalette WHERE Produktpalette_ID in (1, 2))   ORDER BY DuebelArtikelID;");
  chain.Load();
  EXPECT_THAT(Ids(*chain.duebelArtikel.ItemList()), ElementsAre(20, 21));  // 22 belongs to no loaded range
  const TDuebelArtikel* first = chain.duebelArtikel.GetItem(100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ID(), 20);
  EXPECT_EQ(first->ArtikelID(), 100);
  EXPECT_EQ(first->ArtikelNummer(), "A-100");
  EXPECT_EQ(first->Name(), "FWA 3/8 x 3");
  EXPECT_EQ(first->VE(), 10);
  EXPECT_EQ(first->ResName(), "res100");
  EXPECT_EQ(first->Gewicht(), 0.0);  // not copied
  EXPECT_THAT(Ids(*first->Produktpaletten()), ElementsAre(1, 2));
  EXPECT_EQ(first->tfix(), 19.05);
  EXPECT_EQ(first->l(), 76.2);
  EXPECT_EQ(first->MSU(), 3.0);
  EXPECT_EQ(first->Kopfform(), chain.kopfformen.GetItem(1));
  EXPECT_THAT(Ids(*first->ZubehoerArtikelList()),
              ElementsAre(30));  // DuebelArtikel_ZubehoerArtikel by article

  const TDuebelArtikel* second = chain.duebelArtikel.GetItem(101);
  EXPECT_EQ(second->Kopfform(), nullptr);
  EXPECT_EQ(second->tfix_min(), 5.0);
  EXPECT_EQ(second->AnforderungErfuelltAb(), 1.0);
  EXPECT_EQ(second->l_th(), 10.0);
  EXPECT_EQ(second->l_sdmin(), 11.0);
  EXPECT_EQ(second->DurchmesserUScheibe(), 12.0);
  EXPECT_EQ(second->HoeheUScheibe(), 13.0);
  EXPECT_EQ(second->dh(), 14.0);
  EXPECT_EQ(chain.duebelArtikel.GetItem(20), nullptr);  // the own identity is no key

  // Connection threads by the anchor article's own identity.
  ASSERT_NE(chain.anschlussgewinde, nullptr);
  std::vector<std::string> threads;
  for (const auto* durchmesser : *first->AnschlussgewindeDurchmesserList())
    threads.push_back(durchmesser->Durchmesser());
  EXPECT_THAT(threads, ElementsAre("M8"));
  EXPECT_EQ(second->AnschlussgewindeDurchmesserList()->Count(), 1u);
}

TEST(TDuebelartikelMapper, AnswersTheArticlesAndSpecialAccessoriesOfAnAnchor) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  const auto anchor = chain.duebelArtikel.GetByDuebelID(50);
  ASSERT_TRUE(anchor.DuebelArtikel && anchor.SpezialZubehoerArtikel);
  EXPECT_THAT(ArtikelIds(*anchor.DuebelArtikel), ElementsAre(100, 101));
  EXPECT_THAT(ArtikelIds(*anchor.SpezialZubehoerArtikel), ElementsAre(102));
  // Only accessories: an empty article list, not none.
  const auto accessoriesOnly = chain.duebelArtikel.GetByDuebelID(51);
  ASSERT_TRUE(accessoriesOnly.DuebelArtikel && accessoriesOnly.SpezialZubehoerArtikel);
  EXPECT_TRUE(accessoriesOnly.DuebelArtikel->IsEmpty());
  EXPECT_THAT(ArtikelIds(*accessoriesOnly.SpezialZubehoerArtikel), ElementsAre(107));
  const auto none = chain.duebelArtikel.GetByDuebelID(52);  // article 106 is not loaded
  EXPECT_EQ(none.DuebelArtikel, nullptr);
  EXPECT_EQ(none.SpezialZubehoerArtikel, nullptr);
  EXPECT_EQ(chain.duebelArtikel.DuebelArikelMap().size(), 2u);
  EXPECT_EQ(chain.duebelArtikel.DuebelArikelMap().at(21)->ArtikelID(), 101);
}

TEST(TZubehoerartikelMapper, ReadsAccessoriesWithTypeSizeMountingTypesPicturesAndChains) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  const TZubehoerArtikel* brush = chain.zubehoer.GetItem(102);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->ID(), 30);
  EXPECT_EQ(brush->Name(), "Brush");
  EXPECT_EQ(brush->ZubehoerTyp(), TZubehoerartikelType::zatReinigungsbuerste);
  EXPECT_EQ(brush->Groesse(), 14.0);
  EXPECT_EQ(brush->DurchmesserMin(), 8.0);
  EXPECT_EQ(brush->DurchmesserMax(), 12.0);
  EXPECT_EQ(brush->DurchmesserPrefix(), "M");
  EXPECT_EQ(brush->ScheibenDicke(), 2.5);
  EXPECT_THAT(Ids(*brush->Bilder()), ElementsAre(1));  // the row naming accessory 30 names no article
  // The repeated row gives maDurchsteck once; the value 9 lies beyond the mounting types.
  EXPECT_TRUE(brush->MontageArten() == (TMontageArten{TMontageArt::maDurchsteck, TMontageArt::maVorsteck}));
  const TZubehoerArtikel* mixer = chain.zubehoer.GetItem(103);
  EXPECT_EQ(mixer->ZubehoerTyp(), TZubehoerartikelType::zatStatikmischer);
  EXPECT_THAT(ArtikelIds(*mixer->ZubehoerartikelList()), ElementsAre(102));
}

TEST(TArtikelMappers, ReadMortarAndScrewArticlesIntoTheirFamilies) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  const TMoertelArtikel* cartridge = chain.moertelArtikel.GetItem(104);
  ASSERT_NE(cartridge, nullptr);
  EXPECT_EQ(cartridge->ID(), 40);
  EXPECT_EQ(cartridge->Volumen(), 300.0);
  EXPECT_EQ(cartridge->hef(), 90.0);
  EXPECT_EQ(cartridge->MoertelTyp(), TMoertelartikelType::matKartusche);
  EXPECT_EQ(cartridge->MoertelFamilie(), chain.moertelFamilien.GetItem(1));
  EXPECT_THAT(ArtikelIds(*chain.moertelFamilien.GetItem(1)->MoertelArtikel()), ElementsAre(104));

  const TSchraubenArtikel* screw = chain.schraubenArtikel.GetItem(105);
  ASSERT_NE(screw, nullptr);
  EXPECT_EQ(screw->Material(), TMaterialType::matHCR);
  EXPECT_EQ(screw->Durchmesser(), 8.0);
  EXPECT_EQ(screw->tfix(), 10.0);
  EXPECT_EQ(screw->TInst(), 25.0);
  EXPECT_EQ(screw->Name(), "Screw");
  EXPECT_TRUE(screw->MontageArten() == TMontageArten{TMontageArt::maAuto});
  EXPECT_THAT(ArtikelIds(*chain.schraubenFamilien.GetItem(1)->SchraubenArtikel()), ElementsAre(105));
}

TEST(TAnkerstangenMappers, ReadRodsWithDiametersArticlesRangesPicturesAndAnchors) {
  TMasterDataDB data(cRows);
  TMapperChain chain(*data.db);
  chain.Load();
  const TAnkerstangeDurchmesser* m10 = chain.stangenDurchmesser.GetItem(1);
  EXPECT_EQ(m10->AnkerstangeID(), 1);
  EXPECT_EQ(m10->Durchmesser(), "M10");
  EXPECT_EQ(m10->Kerndurchmesser(), 8.16);
  EXPECT_EQ(m10->Spannungsquerschnitt(), 58.0);
  EXPECT_EQ(m10->NRks(), 46.4);
  EXPECT_EQ(m10->VRks(), 23.2);
  EXPECT_EQ(m10->MRks(), 59.8);
  EXPECT_EQ(m10->dnom(), 10.0);
  EXPECT_THAT(ArtikelIds(*m10->DuebelArtikel()), ElementsAre(100));
  EXPECT_THAT(ArtikelIds(*m10->Zubehoerartikel()), ElementsAre(102));

  const TAnkerstange* rod = chain.stangen.GetItem(1);
  EXPECT_EQ(rod->Name(), "Threaded rod 8.8");
  EXPECT_EQ(rod->Material(), TMaterialType::matCarbonSteel_ASTM_A_193);
  EXPECT_EQ(rod->Festigkeitsklasse(), TFestigkeitsklasseType::fkt8_8);
  EXPECT_EQ(rod->Gruppe(), chain.gruppen.GetItem(1));
  EXPECT_THAT(Ids(*rod->Durchmesser()), ElementsAre(1, 2));  // in the order of the diameter list
  EXPECT_THAT(Ids(*rod->Produktpaletten()), ElementsAre(2));
  EXPECT_THAT(Ids(*rod->Bilder()), ElementsAre(1));
  const TAnkerstange* loose = chain.stangen.GetItem(2);
  EXPECT_EQ(loose->Gruppe(), nullptr);
  EXPECT_THAT(Ids(*loose->Durchmesser()), IsEmpty());

  ASSERT_NE(chain.stangen.GetByDuebelID(50), nullptr);
  EXPECT_THAT(Ids(*chain.stangen.GetByDuebelID(50)), ElementsAre(1, 2));
  EXPECT_EQ(chain.stangen.GetByDuebelID(52), nullptr);
}

TEST(TArtikelMappers, LoadWithoutTheOptionalTables) {
  TMasterDataDB data(cRows);
  data.Exec(
      "DROP TABLE ZubehoerArtikel_ZubehoerArtikel; DROP TABLE Ankerstange_Produktpalette; "
      "DROP TABLE AnschlussgewindeDurchmesser;");
  TMapperChain chain(*data.db);
  EXPECT_EQ(chain.anschlussgewinde, nullptr);
  chain.Load();
  EXPECT_TRUE(chain.zubehoer.GetItem(103)->ZubehoerartikelList()->IsEmpty());
  EXPECT_TRUE(chain.stangen.GetItem(1)->Produktpaletten()->IsEmpty());
  EXPECT_TRUE(chain.duebelArtikel.GetItem(100)->AnschlussgewindeDurchmesserList()->IsEmpty());
}

TEST(TArtikelMappers, FailTheLoadOnReferencesThatMustBeLoadedAndOnDuplicateArticles) {
  struct Case {
    const char* what;
    const char* rows;
    const char* message;
  };
  const Case cases[] = {
      {"a kind row whose article row is missing",
       "INSERT INTO Artikel_Produktpalette VALUES (555, 1); INSERT INTO MoertelArtikel VALUES (41, 555, 0, "
       "'', 1, "
       "NULL, NULL, 1);",
       "Item not found: Artikel 555"},
      {"an anchor article of a head form that is not loaded",
       "UPDATE DuebelArtikel SET DuebelKopfform_ID = 9 WHERE DuebelArtikelID = 21;",
       "Item not found: DuebelKopfform 9"},
      {"a rod of a material that is not loaded", "UPDATE Ankerstange SET Material_ID = 999 WHERE ID = 2;",
       "Item not found: Material 999"},
      {"two accessory rows of one article",
       "INSERT INTO ZubehoerArtikel VALUES (33, 102, 1, 0, 0, '', NULL, NULL);", "Duplicates not allowed"},
      {"an article type outside the enumeration",
       "UPDATE Artikel SET ArtikelTyp_ID = 7 WHERE ArtikelID = 105;",
       "Invalid ordinal 7 of TArtikelType (Artikel 105)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMasterDataDB data(std::string(cRows) + c.rows);
    TMapperChain chain(*data.db);
    EXPECT_EQ(ErrorOf([&] { chain.Load(); }), c.message);
  }
}
