// What the core keeps of the catalogue across a change of country: lists derived from the readers'
// lists by queries, and single anchors, must stay readable after their source list is dropped and
// the anchors are loaded again for another country (and the master data reloaded). Run under
// AddressSanitizer, a list or handle that does not keep its load reads freed anchors here.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "catalogue/catalogue_handle.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/temperaturbereich.h"
#include "catalogue_db/catalogue_session.h"
#include "catalogue_db/tests/catalogue_fixtures.h"

using namespace catalogue;

namespace {

std::unique_ptr<TCatalogueSession> OpenSampleFor(std::int32_t aLandISONumber) {
  auto session =
      TCatalogueSession::Open({catalogue_test::SampleCatalogue(), catalogue_test::SampleCatalogueKeyFile()},
                              DefaultDuebelMapperClasses());
  if (session && !session->LoadTables(aLandISONumber)) ADD_FAILURE() << session->LastLoadError();
  return session;
}

// A change of country as the core makes it, then a reload of the master data as well, so that
// neither the anchors nor the groups, families and head forms of the first load are still held by
// the readers.
void ChangeCountryAndReloadEverything(TCatalogueSession& aSession) {
  ASSERT_TRUE(aSession.ReloadAnchors(484)) << aSession.LastLoadError();
  ASSERT_TRUE(aSession.Reader()->LoadBaseTables()) << aSession.Reader()->LastLoadError();
  ASSERT_TRUE(aSession.ReloadAnchors(276)) << aSession.LastLoadError();
}

// Reads what a calculation reads of an anchor: its kind, name, group and family, and its records.
void ExpectReadable(const TCustomDuebel* aDuebel) {
  ASSERT_NE(aDuebel, nullptr);
  EXPECT_FALSE(aDuebel->Bezeichnung().empty());  // read here first: the sanitizer checks this code
  const auto* aci = dynamic_cast<const TCustomDuebel_ACI318*>(aDuebel);
  ASSERT_NE(aci, nullptr);
  ASSERT_NE(aci->Gruppe(), nullptr);
  ASSERT_NE(aci->Familie(), nullptr);
  EXPECT_FALSE(aci->Familie()->Name().empty());
  ASSERT_NE(aci->Imperial(), nullptr);
  ASSERT_NE(aci->Metric(), nullptr);
  EXPECT_GT(aci->Imperial()->d(), 0.0);
  EXPECT_GT(aci->Metric()->d(), aci->Imperial()->d());  // mm against inches
}

// The readers hand out their shared lists for reading only.
using TAllDuebelList = decltype(std::declval<TDuebelDBReader&>().AllDuebelList());
using TAllAmericaList = decltype(std::declval<TDuebelDBReaderACIDecorator&>().GetAllDuebelAmericaList());
using TLaender = decltype(std::declval<TDuebelDBReader&>().Laender());
static_assert(std::is_const_v<TAllDuebelList::element_type>);
static_assert(std::is_const_v<TAllAmericaList::element_type>);
static_assert(std::is_const_v<TLaender::element_type>);

TEST(TCatalogueLifetime, TheMechanicalListOfTheAci318ListOutlivesItsSourceAndAChangeOfCountry) {
  const auto session = OpenSampleFor(840);
  auto aci = session->ReaderACI()->GetAllDuebelAmericaList();
  const auto mechanical = aci->GetByIsMechanical(true);
  aci.reset();
  ChangeCountryAndReloadEverything(*session);
  // data/README.md: 94 of the sample's 128 anchors are mechanical.
  ASSERT_EQ(mechanical->Count(), 94u);
  for (const TCustomDuebelAmerica* duebel : *mechanical) {
    ExpectReadable(duebel);
    EXPECT_TRUE(duebel->IsMechanicalAnchor());
  }
}

TEST(TCatalogueLifetime, EveryStepOfTheCoresFilterChainKeepsTheAnchorsOfItsLoad) {
  const auto session = OpenSampleFor(840);
  TProduktpalette* palette = session->ChooseProduktpalette(840);
  ASSERT_NE(palette, nullptr);
  auto aci = session->ReaderACI()->GetAllDuebelAmericaList();
  // The chain the data module narrows the catalogue with, each step on the result of the last.
  const auto current = aci->GetDuebelByProduktpalette(palette)
                           ->GetByNotSupervisorOnly()
                           ->GetDuebelByNotSupervisor()
                           ->GetVisible()
                           ->GetDuebelByBetonType(TBetonType::btGerissen)
                           ->GetDuebelByMontagetyp(TMontageTypeSet{TMontageType::mtVerbund})
                           ->GetByDiameterType(TAnchorDiameterType::adFractional)
                           ->SortByWVorgabe(palette, true)
                           ->Where([](const TCustomDuebelAmerica* d) { return d->IsAdhesiveAnchor(); });
  const auto familien = current->GetFamilien();
  const auto kopfformen = current->GetDuebelkopfformen();
  const auto byName = session->ReaderACI()->GetDuebelList()->Ordered(
      [](const TCustomDuebel* a, const TCustomDuebel* b) { return a->Bezeichnung() < b->Bezeichnung(); });
  aci.reset();
  ChangeCountryAndReloadEverything(*session);

  ASSERT_FALSE(current->IsEmpty());
  for (const TCustomDuebelAmerica* duebel : *current) {
    ExpectReadable(duebel);
    EXPECT_TRUE(duebel->IsAdhesiveAnchor());
  }
  ASSERT_FALSE(familien->IsEmpty());
  for (const TFamilie* familie : *familien) EXPECT_TRUE(familie->IsVerbund());
  for (const TDuebelKopfform* kopfform : *kopfformen) EXPECT_FALSE(kopfform->Name().empty());
  ASSERT_EQ(byName->Count(), 128u);
  for (const TCustomDuebel* duebel : *byName) ExpectReadable(duebel);
}

TEST(TCatalogueLifetime, AHandleKeepsItsAnchorWithRecordsAndRangesAfterEveryListIsGone) {
  const auto session = OpenSampleFor(840);
  TDuebelAmericaHandle first;
  TDuebelAmericaHandle adhesive;
  {
    const auto aci = session->ReaderACI()->GetAllDuebelAmericaList();
    first = aci->HandleAt(0);
    const auto adhesives = aci->GetByIsAdhesive(true);
    adhesive = adhesives->HandleOf(adhesives->Last());
    EXPECT_FALSE(aci->HandleOf(nullptr));
  }
  const std::string firstName = first->Bezeichnung();
  // The calculation thread takes its snapshot as a copy; the main thread may drop its own.
  const TDuebelHandle snapshot = first;
  first.Reset();
  ChangeCountryAndReloadEverything(*session);

  ExpectReadable(snapshot.Get());
  EXPECT_EQ(snapshot->Bezeichnung(), firstName);
  const auto bonded = HandleCast<TDuebel_ACI318_Adhesive>(adhesive);
  ASSERT_TRUE(bonded);
  ExpectReadable(bonded.Get());
  ASSERT_NE(bonded->Imperial(), nullptr);
  // Every adhesive anchor of the sample has two temperature ranges per unit system.
  ASSERT_EQ(bonded->Imperial()->Temperaturbereiche().Count(), 2u);
  EXPECT_GT(bonded->Imperial()->Temperaturbereiche().GetItem(0)->KurzzeitTemperatur(), 0.0);
  // A handle made from a bare pointer while a handle keeps the object alive keeps it as well.
  const auto gruppe = TCatalogueHandle<TGruppe>::Of(bonded->Gruppe());
  EXPECT_NE(gruppe.Generation(), nullptr);
  EXPECT_FALSE(gruppe->Name().empty());
}

}  // namespace
