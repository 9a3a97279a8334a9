/*
 * Checks the filters, sorts and lookups of the European anchor list against a small catalogue of
 * three TR 029 anchors. The fixture builds the anchors and the list anew for each test; a test
 * then changes the anchors and compares the names a query returns, in order. The list holds
 * pointers, so changes made to an anchor after the list was built are seen by the next query.
 * Queries return a new list, which allows them to be chained and leaves the source order as it
 * was.
 */
#include "catalogue/duebel_eu_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ankerstange.h"
#include "catalogue/artikel.h"
#include "catalogue/base_material.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/catalogue_error.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/temperaturbereich.h"
#include "test_support/anchor_builders.h"

namespace catalogue {
namespace {

using test_support::TAnchorCatalogue;
using TEUList = TDuebelEUList<TCustomDuebelEU>;
using TNames = std::vector<std::string>;

// Reduces a list to its designations in list order, so one comparison checks content, order and
// duplicates together.
TNames Names(const IExtendedList<TCustomDuebelEU>& list) {
  TNames names;
  for (const TCustomDuebelEU* d : list) names.push_back(d->Bezeichnung());
  return names;
}

// A European anchor approved under the multiple-use rules (the only EU class of that method here).
class TEtag020Duebel : public TCustomDuebelEU {
 public:
  // The multiple-use filter is expected to treat anchors of this method differently from TR 029
  // anchors, so this override is what that test depends on.
  TVerfahrenSelect Verfahren() const override { return TVerfahrenSelect::veETAG020; }
  std::string GetVerfahrenAsString() const override { return "ETAG 020"; }
};

// GoogleTest creates a new fixture object for each test, so changes to anchors, families or
// materials never reach another test. The three anchors differ in diameter, depth and base
// material, which lets one filter value single out one anchor.
class EUCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    familie = cat.Familie("Injection", true);
    gruppe = cat.Gruppe("Rods", familie, 7);
    cracked = cat.BaseMaterial(TMemberMaterialType::mmt_ConcreteNormalCr,
                               TVerankerungsgrundFormatType::Gerissen, 1);
    uncracked = cat.BaseMaterial(TMemberMaterialType::mmt_ConcreteNormalUcr,
                                 TVerankerungsgrundFormatType::Ungerissen, 2);
    brick = cat.BaseMaterial(TMemberMaterialType::mmt_SolidClay, TVerankerungsgrundFormatType::Vollstein, 3);
    brick->SetVerankerungsgrundMaterial(TVerankerungsgrundMaterialType::Ziegel);

    m10 = Anchor("V M10", "M10", 90, cracked);
    m12 = Anchor("V M12", "M12", 110, uncracked);
    m8 = Anchor("V M8", "M8", 80, brick);
    // The order M10, M12, M8 is neither ascending nor descending, and neither are the depths 90,
    // 110, 80. A query that sorted by accident, or a sort that did nothing, would therefore show
    // up.
    source = std::make_shared<TEUList>(std::vector<TCustomDuebelEU*>{m10, m12, m8});
  }

  // Adds an anchor in the shared group. The counter is raised before use, so the numbers run 1, 2,
  // 3 in creation order and anchors added later by a test continue from 4.
  TDuebel_TR029* Anchor(const std::string& name, const std::string& durchmesser, double hef,
                        TDBBaseMaterial* material) {
    auto* d = cat.TR029(name, gruppe, ++lastId);
    d->SetDurchmesser(durchmesser);
    d->Sethef(hef);
    d->SetBaseMaterial(material);
    return d;
  }

  // Declared first and therefore destroyed last, after the list that points to the anchors built
  // through it.
  TAnchorCatalogue cat;
  std::int32_t lastId = 0;
  TFamilie* familie = nullptr;
  TGruppe* gruppe = nullptr;
  TDBBaseMaterial* cracked = nullptr;
  TDBBaseMaterial* uncracked = nullptr;
  TDBBaseMaterial* brick = nullptr;
  TDuebel_TR029* m10 = nullptr;
  TDuebel_TR029* m12 = nullptr;
  TDuebel_TR029* m8 = nullptr;
  std::shared_ptr<TEUList> source;
};

TEST_F(EUCatalogue, QueriesTheCoreRunsKeepSourceOrderAndLeaveTheListAlone) {
  m12->SetSupervisorOnly(true);
  m10->SetMaterial(TMaterialType::matGV);
  m12->SetMaterial(TMaterialType::matR);
  m8->SetMaterial(TMaterialType::matGV);
  // Both anchors get a partner, so the concrete state matters for both; m8 has none and skips that
  // check.
  m10->SetPartnerDuebel(m12);
  m12->SetPartnerDuebel(m10);
  const TNames before = Names(*source);

  // The core's current EU list: not supervisor-only, TR029, the position's materials, and
  // anchors with a partner only in the concrete state of the position (cracked here).
  const bool positionCracked = true;
  // m12 drops out at the first step as supervisor-only. m10 has a partner but sits in cracked
  // concrete, which equals the position's state, so it stays. m8 passes through the null check on
  // the partner, and its brick is never asked for a concrete state.
  const auto current = source->GetDuebelByNotSupervisorOnly()
                           ->GetDuebelByVerfahren({TVerfahrenSelect::veTR029})
                           ->GetDuebelByMaterial(TMaterialTypeSet{TMaterialType::matGV, TMaterialType::matR})
                           ->Where([&](const TCustomDuebelEU* d) {
                             return d->PartnerDuebel() == nullptr || d->IsBetonGerissen() == positionCracked;
                           });
  EXPECT_EQ(Names(*current), (TNames{"V M10", "V M8"}));
  // The lookup searches only the filtered list: m12 still exists in the source but gives null
  // here.
  EXPECT_EQ(current->GetDuebelByID(m8->ID()), m8);
  EXPECT_EQ(current->GetDuebelByID(m12->ID()), nullptr);
  EXPECT_EQ(Names(*source), before);

  // Queries on an empty list must return an empty list rather than null, since the results are
  // dereferenced at once.
  TEUList empty;
  EXPECT_TRUE(empty.GetDuebelByMaterial(TMaterialType::matOther)->IsEmpty());
  EXPECT_TRUE(empty.SortByWAlphabet(true)->IsEmpty());
  EXPECT_TRUE(empty.GetBaseMaterials()->IsEmpty());
}

TEST_F(EUCatalogue, MaterialOtherMatchesEveryAnchorOnlyInTheSingleValueForm) {
  // Only m12 gets a material. m10 and m8 keep their initial value, which the set form below
  // matches as matOther.
  m12->SetMaterial(TMaterialType::matR);
  // As a single value matOther means no restriction, so m12 with matR is returned too. Inside a
  // set it is an ordinary value and m12 is left out.
  EXPECT_EQ(source->GetDuebelByMaterial(TMaterialType::matOther)->Count(), 3U);
  EXPECT_EQ(Names(*source->GetDuebelByMaterial(TMaterialTypeSet{TMaterialType::matOther})),
            (TNames{"V M10", "V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByMaterial(TMaterialType::matR)), (TNames{"V M12"}));
}

TEST_F(EUCatalogue, FixtureHoleFitsPrePositionedAndPushThroughInstallationIndependently) {
  // M10: DurchmesserAsFloat 10, clearance holes 12 (pre-positioned) and 14 (push-through), drill 12.
  m10->SetdfVorsteck(12);
  m10->SetdfDurchsteck(14);
  m10->SetBohrernenndurchmesser(12);
  struct Case {
    double d;
    TMontageArten arten;
    // With a filled hole, 13 passes the pre-positioned check although it is above 12, so both
    // checks add the anchor.
    bool verfuellt;
    // Expected number of entries, not of different anchors: an anchor that passes both
    // installation checks is listed twice.
    std::size_t times;
  };
  // An empty set of installation types runs both checks, as maAuto does. At 15 both upper limits,
  // 12 and 14, are exceeded.
  const Case cases[] = {
      {12, {}, false, 2},                         // 10 <= 12 <= 12 and 12 <= 12 <= 14
      {12, {TMontageArt::maVorsteck}, false, 1},  // only the pre-positioned check runs
      {12, {TMontageArt::maAuto}, false, 2},
      {13, {}, false, 1},  // 13 > dfVorsteck 12: only push-through
      {13, {}, true, 2},   // a filled hole drops the upper limits
      {15, {}, false, 0},
      {9.5, {}, false, 0},  // smaller than the anchor and than the drill
  };
  for (const auto& c : cases) {
    const auto result = source->GetDuebelByAnbauteilLochDurchmesser(c.d, c.arten, c.verfuellt);
    EXPECT_EQ(result->Count(), c.times) << "d = " << c.d;
    for (const TCustomDuebelEU* d : *result) EXPECT_EQ(d, m10);
  }
}

TEST_F(EUCatalogue, MultipleUseFilterTreatsEtag020AnchorsByTheArgumentAlone) {
  // The multiple-use flag is left unset on this anchor. It is returned for true and dropped for
  // false, whereas m10 and m12 are judged by their own flags.
  auto* etag = cat.Make<TEtag020Duebel>();
  etag->SetBezeichnung("E");
  m10->SetIsMehrfachbefestigung(true);
  TEUList list(std::vector<TCustomDuebelEU*>{etag, m10, m12});
  EXPECT_EQ(Names(*list.GetDuebelByMehrfachbefestigung(true)), (TNames{"E", "V M10"}));
  EXPECT_EQ(Names(*list.GetDuebelByMehrfachbefestigung(false)), (TNames{"V M12"}));
}

TEST_F(EUCatalogue, NamePatternsExcludeByPerlRegularExpression) {
  m10->SetBezeichnung("Ab12");
  m12->SetBezeichnung("AB12");
  m8->SetBezeichnung("xAB");
  // AB12 is dropped, while Ab12 differs in case and xAB has the letters only after another
  // character, so both stay.
  EXPECT_EQ(Names(*source->ExcludeBrastelDuebel()), (TNames{"Ab12", "xAB"}));
  EXPECT_EQ(Names(*source->ExcludeByName("B1")), (TNames{"Ab12", "xAB"}));  // unanchored, case-sensitive
  EXPECT_EQ(Names(*source->ExcludeByName("(")),
            (TNames{"Ab12", "AB12", "xAB"}));  // a bad pattern drops nothing
}

// Ascending order is alphabetical except that names beginning with A or a move behind the rest:
// Beta, Charlie, then Alpha, alpha2. Descending is the exact reverse, so the A names come first
// there.
TEST_F(EUCatalogue, SortByWAlphabetPutsDesignationsStartingWithAAtTheEnd) {
  m10->SetBezeichnung("Beta");
  m12->SetBezeichnung("Alpha");
  m8->SetBezeichnung("alpha2");
  auto* c = Anchor("Charlie", "M16", 0, cracked);
  TEUList list(std::vector<TCustomDuebelEU*>{m12, c, m8, m10});
  EXPECT_EQ(Names(*list.SortByWAlphabet(true)), (TNames{"Beta", "Charlie", "Alpha", "alpha2"}));
  EXPECT_EQ(Names(*list.SortByWAlphabet(false)), (TNames{"alpha2", "Alpha", "Charlie", "Beta"}));
}

TEST_F(EUCatalogue, DiameterQueriesByTextListNumberAndArray) {
  auto* blank = Anchor("blank", "", 0, cracked);
  // m10 is entered twice and one anchor has no diameter. The diameter query must list M10 once and
  // keep the empty text, which sorts first; M8 comes before M10 because numbers compare by value.
  TEUList list(std::vector<TCustomDuebelEU*>{m12, blank, m10, m8, m10});
  EXPECT_EQ(list.GetDurchmesser()->Items(), (TNames{"", "M8", "M10", "M12"}));
  // An empty list of diameters matches nothing; it does not mean "no restriction".
  EXPECT_TRUE(source->GetDuebelByDurchmesserList({})->IsEmpty());
  // All three anchors come back although none of them has the diameter M99.
  EXPECT_EQ(source->GetDuebelByDurchmesserList({"M99", "0"})->Count(), 3U);
  EXPECT_EQ(Names(*source->GetDuebelByDurchmesserList({"M8", "M10"})), (TNames{"V M10", "V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByDurchmesser(std::string_view("M12"))), (TNames{"V M12"}));
  // The number differs from 12 by about 1.2e-12, so this lookup must compare with a tolerance
  // instead of exactly.
  EXPECT_EQ(Names(*source->GetDuebelByDurchmesser(12.0 * (1 + 1e-13))), (TNames{"V M12"}));
  // The array's duplicates count: 10 occurs twice, so M10 is returned twice. The entries follow
  // the source order, not the array, otherwise M12 would stand between them.
  EXPECT_EQ(Names(*source->IncludeByDurchmesser({10, 12, 10})), (TNames{"V M10", "V M10", "V M12"}));
  EXPECT_EQ(Names(*source->SortByDurchmesser(true)), (TNames{"V M8", "V M10", "V M12"}));
  EXPECT_EQ(Names(*source->SortByDurchmesser(false)), (TNames{"V M12", "V M10", "V M8"}));
}

TEST_F(EUCatalogue, BaseMaterialQueries) {
  // Materials appear in the order in which the anchors first bring them up.
  EXPECT_EQ(source->GetBaseMaterials()->Items(), (std::vector<TDBBaseMaterial*>{cracked, uncracked, brick}));
  // The brick anchor m8 appears under neither concrete state.
  EXPECT_EQ(Names(*source->GetDuebelByBetonType(TBetonType::btGerissen)), (TNames{"V M10"}));
  EXPECT_EQ(Names(*source->GetDuebelByBetonType(TBetonType::btUngerissen)), (TNames{"V M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByBaseMaterialCategories({TMemberCategoryType::mc_Concrete})),
            (TNames{"V M10", "V M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByBaseMaterialCategories({TMemberCategoryType::mc_SolidMasonry})),
            (TNames{"V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByBaseMaterialFormat(TVerankerungsgrundFormatType::Vollstein)),
            (TNames{"V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByBaseMaterialMaterial(TVerankerungsgrundMaterialType::Ziegel)),
            (TNames{"V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByBaseMaterial(uncracked)), (TNames{"V M12"}));

  // The strength is attached to m8 alone and the query is given the same object.
  auto* strength = cat.Make<TDBBaseMaterialStrength>();
  m8->BaseMaterialStrengths()->Add(strength);
  EXPECT_EQ(Names(*source->GetDuebelByBaseMaterialStrength(strength)), (TNames{"V M8"}));

  m12->SetBaseMaterial(nullptr);  // an anchor without base material matches no base-material rule
  // A TR 029 anchor without base material reports btUngerissen by itself, so the filter has to
  // check for the material before it asks for the state. Otherwise m12 would still be returned
  // here.
  EXPECT_TRUE(source->GetDuebelByBetonType(TBetonType::btUngerissen)->IsEmpty());
  // Even the full category set does not admit m12 now; m10 and m8 remain, and the missing material
  // adds no null entry to the material list below.
  EXPECT_EQ(source->GetDuebelByBaseMaterialCategories(TMemberCategoryTypeSet::All())->Count(), 2U);
  EXPECT_EQ(source->GetBaseMaterials()->Count(), 2U);
}

TEST_F(EUCatalogue, StandOffAndBendingSituationsReadClampingAndStandOffApproval) {
  // m10 has only clamping, m12 only the stand-off approval and m8 neither. Each expected list thus
  // shows which property a situation reads; the first three situations read none and keep all
  // anchors.
  m10->SetIsKlemmung(true);
  m12->SetGeeignetFuerAbstandsMontage(true);
  struct Case {
    TDuebelBiegungType type;
    TNames expected;
  };
  const Case cases[] = {
      {TDuebelBiegungType::dbtNone, {"V M10", "V M12", "V M8"}},
      {TDuebelBiegungType::dbtUnterfuetterung, {"V M10", "V M12", "V M8"}},
      {TDuebelBiegungType::dbtOhneUnterfuetterung, {"V M10", "V M12", "V M8"}},
      {TDuebelBiegungType::dbtAbstandMitKlemmung, {"V M10"}},
      {TDuebelBiegungType::dbtAbstandOhneKlemmung, {"V M12"}},
      {TDuebelBiegungType::dbtBiegung, {"V M12"}},
      {TDuebelBiegungType::dbtAbstandOhneBiegung, {"V M12"}},
      {TDuebelBiegungType::dbtNichttragendeZwischenschicht, {"V M12"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(*source->GetDuebelByDuebelbiegungType(c.type)), c.expected) << static_cast<int>(c.type);
}

TEST_F(EUCatalogue, DrillingAndCleaningUseTheCombinationListWhenThereIsOne) {
  auto kombinationen = std::make_shared<TBohrverfahren_ReinigungstypList>();
  auto* diamondPremium = cat.Make<TBohrverfahren_Reinigungstyp>();
  diamondPremium->SetBohrverfahrenTyp(TBohrverfahrenType::bvtDiamantbohren);
  diamondPremium->SetReinigungsTyp(TReinigungsType::rtPremium);
  kombinationen->Add(diamondPremium);
  // m10 has a combination list with the single pair diamond drilling and premium cleaning. m12 has
  // no such list, so its drilling set and its own cleaning type are used instead. m8 has neither
  // and matches no drilling query.
  m10->SetBohrverfahren_Reinigungstyp(kombinationen);
  m10->SetBohrverfahrenTypeSet({TBohrverfahrenType::bvtHammerbohren});  // ignored: the list decides
  m12->SetBohrverfahrenTypeSet({TBohrverfahrenType::bvtHammerbohren, TBohrverfahrenType::bvtDiamantbohren});
  m12->SetReinigungsTyp(TReinigungsType::rtStandard);

  EXPECT_EQ(Names(*source->GetDuebelByBohrverfahren(TBohrverfahrenType::bvtDiamantbohren)),
            (TNames{"V M10", "V M12"}));
  // m10 is absent although its own set names hammer drilling, because its combination list does
  // not contain it.
  EXPECT_EQ(Names(*source->GetDuebelByBohrverfahren(TBohrverfahrenType::bvtHammerbohren)), (TNames{"V M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByBohrverfahrenReinigungstyp(TBohrverfahrenType::bvtDiamantbohren,
                                                                 TReinigungsType::rtPremium)),
            (TNames{"V M10"}));
  // Drilling and cleaning must fit within one combination: m10 offers diamond drilling only with
  // premium cleaning, so standard cleaning leaves m12.
  EXPECT_EQ(Names(*source->GetDuebelByBohrverfahrenReinigungstyp(TBohrverfahrenType::bvtDiamantbohren,
                                                                 TReinigungsType::rtStandard)),
            (TNames{"V M12"}));
  // m10 passes although its only combination is premium, so this filter does not go by the
  // combination list. m8 passes without any cleaning type having been set.
  EXPECT_EQ(Names(*source->GetDuebelByReinigungsTyp(TReinigungsType::rtStandard)),
            (TNames{"V M10", "V M12", "V M8"}));

  m8->SetWassergefuelltesBohrloch(true);
  EXPECT_EQ(Names(*source->GetDuebelByBohrlochType({TBohrlochType::bltWassergefuellt})), (TNames{"V M8"}));
  // Damp holes need no flag: all three pass, while the water-filled query above found only the
  // flagged m8.
  EXPECT_EQ(source->GetDuebelByBohrlochType({TBohrlochType::bltFeucht})->Count(), 3U);
}

TEST_F(EUCatalogue, InstallationFireSeismicAndTemperatureFilters) {
  m10->SetMontagearten({TMontageArt::maVorsteck, TMontageArt::maDurchsteck});
  m12->SetMontagearten({TMontageArt::maDurchsteck});
  EXPECT_EQ(Names(*source->GetDuebelByMontageArt(TMontageArt::maVorsteck)), (TNames{"V M10"}));
  // One shared installation type is enough: m12 has push-through only and still matches. An empty
  // set shares nothing and so returns nothing.
  EXPECT_EQ(Names(*source->GetDuebelByMontageArten({TMontageArt::maVorsteck, TMontageArt::maDurchsteck})),
            (TNames{"V M10", "V M12"}));
  EXPECT_TRUE(source->GetDuebelByMontageArten({})->IsEmpty());

  m12->SetFeuerwiderstaende({TFeuerwiderstand::feuR30, TFeuerwiderstand::feuR90});
  EXPECT_EQ(Names(*source->GetDuebelByFeuerwiderstand(TFeuerwiderstand::feuR90)), (TNames{"V M12"}));
  // Ratings are matched one by one. m12 lists R30 and R90, and the higher one does not cover R60.
  EXPECT_TRUE(source->GetDuebelByFeuerwiderstand(TFeuerwiderstand::feuR60)->IsEmpty());

  TSeismicTR029 seismic;
  seismic.GeeignetFuerSeismicC1 = true;
  seismic.Bohrverfahren = {TBohrverfahrenType::bvtHammerbohren};
  // Both anchors point to the same record, so any difference in the results comes from the
  // approval flag set on m10 alone.
  m10->SetSeismic(&seismic);
  m12->SetSeismic(&seismic);
  m10->SetGeeignetFuerSeismic(true);  // m12 has the record but is not approved
  EXPECT_EQ(Names(*source->GetDuebelBySeismic()), (TNames{"V M10"}));
  EXPECT_EQ(Names(*source->GetDuebelBySeismicKategorie(TErdbebenLeistungskategorieType::elktC1)),
            (TNames{"V M10"}));
  EXPECT_TRUE(source->GetDuebelBySeismicKategorie(TErdbebenLeistungskategorieType::elktC2)->IsEmpty());
  // The drilling query reads only the record and not the approval, so m12 is returned here
  // although the two seismic queries above leave it out.
  EXPECT_EQ(Names(*source->GetDuebelBySeismicBohrverfahren(TBohrverfahrenType::bvtHammerbohren)),
            (TNames{"V M10", "V M12"}));

  TTemperaturbereichTR029 range;
  range.SetKurzzeitTemperatur(72);
  range.SetLangzeitTemperatur(43);
  m8->Temperaturbereiche().Add(&range);
  // The limit itself counts: 72 matches a range of 72, and 73 does not. Anchors without a
  // temperature range are not returned.
  EXPECT_EQ(Names(*source->GetDuebelByMaxShortTimeTemperature(72)), (TNames{"V M8"}));
  EXPECT_TRUE(source->GetDuebelByMaxShortTimeTemperature(73)->IsEmpty());
  // The record is local to this test while the anchors belong to the fixture and outlive it, so
  // the pointers are cleared before the record goes out of scope.
  m10->SetSeismic(nullptr);
  m12->SetSeismic(nullptr);
}

TEST_F(EUCatalogue, FamilyAndMortarQueries) {
  auto* moertel = cat.Make<TMoertelFamilie>();
  moertel->SetName("Vinyl");
  m12->SetMoertelFamilie(moertel);
  EXPECT_EQ(source->GetDuebelByFamilie(familie)->Count(), 3U);
  EXPECT_EQ(source->GetDuebelByFamilie(familie->ID())->Count(), 3U);
  // The family is named "Injection", so by default the name is matched without regard to case.
  // With true as second argument the same text returns nothing.
  EXPECT_EQ(Names(*source->GetDuebelByFamilienName({"INJECTION"})), (TNames{"V M10", "V M12", "V M8"}));
  EXPECT_TRUE(source->GetDuebelByFamilienName({"INJECTION"}, true)->IsEmpty());
  // Anchors without mortar family always pass the mortar name filter.
  EXPECT_EQ(Names(*source->GetDuebelByMoertelfamilieName({"epoxy"})), (TNames{"V M10", "V M8"}));
  EXPECT_EQ(source->GetDuebelByMoertelfamilieName({"vinyl"})->Count(), 3U);
  // Unlike the name filter, the query by mortar object does not let anchors without a mortar
  // family through.
  EXPECT_EQ(Names(*source->GetDuebelByMoertelfamilie(moertel)), (TNames{"V M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByGruppe(gruppe)), (TNames{"V M10", "V M12", "V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByName("V M8")), (TNames{"V M8"}));
  EXPECT_EQ(Names(*source->GetDuebelByHef(110)), (TNames{"V M12"}));
}

TEST_F(EUCatalogue, ArticleAvailabilityNeedsAnchorAndMortarArticlesInTheRange) {
  auto* de = cat.Palette("DE");
  auto* at = cat.Palette("AT");
  auto* artikel = cat.Make<TDuebelArtikel>();
  artikel->Produktpaletten()->Add(de);
  artikel->Produktpaletten()->Add(at);
  auto articles = std::make_shared<TDuebelartikelList>();
  articles->Add(artikel);
  // m10 and m12 share an article sold in both ranges; m8 has no article and is therefore never
  // available.
  m10->SetDuebelArtikel(articles);
  m12->SetDuebelArtikel(articles);
  auto* moertel = cat.Make<TMoertelFamilie>();
  auto* kartusche = cat.Make<TMoertelArtikel>();
  kartusche->Produktpaletten()->Add(de);
  moertel->AddMoertelArtikel(kartusche);
  // From here on m12 also needs a mortar article in the range. Its cartridge is only in DE, so m12
  // drops out for AT, while m10 without mortar depends on its own article alone.
  m12->SetMoertelFamilie(moertel);
  EXPECT_EQ(Names(*source->GetDuebelByArtikelVerfuegbarkeit(de)), (TNames{"V M10", "V M12"}));
  EXPECT_EQ(Names(*source->GetDuebelByArtikelVerfuegbarkeit(at)), (TNames{"V M10"}));
}

TEST_F(EUCatalogue, RodRangeFilterAcceptsARodWithAnEmptyRangeList) {
  auto* de = cat.Palette("DE");
  auto* at = cat.Palette("AT");
  auto* openRod = cat.Make<TAnkerstange>();
  auto* deRod = cat.Make<TAnkerstange>();
  deRod->Produktpaletten()->Add(de);
  auto rods10 = std::make_shared<TAnkerstangeList>();
  rods10->Add(openRod);
  auto rods12 = std::make_shared<TAnkerstangeList>();
  rods12->Add(deRod);
  m10->SetAnkerstangen(rods10);
  m12->SetAnkerstangen(rods12);
  // The rod of m10 lists no range and so fits any, the rod of m12 is limited to DE, and m8 has no
  // rods at all, which also passes.
  EXPECT_EQ(Names(*source->GetDuebelByAnkerstangenProduktpalette(at)), (TNames{"V M10", "V M8"}));
  EXPECT_EQ(source->GetDuebelByAnkerstangenProduktpalette(de)->Count(), 3U);
}

TEST_F(EUCatalogue, SortsByFamilyPositionMaterialStrengthAndDepth) {
  auto* de = cat.Palette("DE");
  auto* otherFamily = cat.Familie("Mechanical", false);
  // m8 moves to a second family, which gets position 1 in DE, ahead of the first family at
  // position 2. The family position is compared before the diameter, and descending order reverses
  // both.
  m8->SetGruppe(cat.Gruppe("Wedges", otherFamily, 8));
  familie->AddProduktpalette(de, 2, true);
  otherFamily->AddProduktpalette(de, 1, true);
  EXPECT_EQ(Names(*source->SortByFamilySortorderAndDurchmesser(de, true)),
            (TNames{"V M8", "V M10", "V M12"}));
  EXPECT_EQ(Names(*source->SortByFamilySortorderAndDurchmesser(de, false)),
            (TNames{"V M12", "V M10", "V M8"}));
  // Only the front is checked, because m10 and m12 share a family and tie in this sort.
  EXPECT_EQ(Names(*source->SortByFamilySortorder(de, true)).front(), "V M8");
  auto* at = cat.Palette("AT");
  // Neither family has a position in AT, and the sort throws instead of assuming one.
  EXPECT_THROW(source->SortByFamilySortorderAndDurchmesser(at, true), ECatalogueError);

  // Material ranks ./S, ./A4, ./F; equal materials fall back to the strength-class text.
  m10->SetMaterial(TMaterialType::matFV);
  m12->SetMaterial(TMaterialType::matGV);
  m12->SetFestigkeitsklasse(TFestigkeitsklasseType::fkt8_8);
  m8->SetMaterial(TMaterialType::matGV);
  m8->SetFestigkeitsklasse(TFestigkeitsklasseType::fkt5_8);
  // m8 and m12 have the same material, so only the last place is certain here. The next sort
  // separates them by strength class, 5.8 before 8.8.
  EXPECT_EQ(Names(*source->SortByMaterial(true)).back(), "V M10");
  EXPECT_EQ(Names(*source->SortByMaterialAndFestigkeitsklasse(true)), (TNames{"V M8", "V M12", "V M10"}));
  EXPECT_EQ(Names(*source->SortByHef(false)), (TNames{"V M12", "V M10", "V M8"}));

  // SortByWVorgabe: equal diameters fall through family, material and strength to the depth.
  m12->SetDurchmesser("M10");
  m12->SetMaterial(TMaterialType::matFV);
  // Clears the 8.8 set above, since the strength class is compared before the depth. With
  // diameter, family, material and strength equal, depth 60 puts m12 before m10 with 90.
  m12->SetFestigkeitsklasse(TFestigkeitsklasseType::fktNone);
  m12->Sethef(60);
  EXPECT_EQ(Names(*source->SortByWVorgabe(de, true)), (TNames{"V M8", "V M12", "V M10"}));
}

}  // namespace
}  // namespace catalogue
