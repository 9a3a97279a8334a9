// Every list a query makes, and every handle, keeps the load of its objects alive; the load goes
// with the last of them (a list inside an object of the load must not keep it, or it would never go).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/base_material.h"
#include "catalogue/catalogue_handle.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/duebel_america_list.h"
#include "catalogue/duebel_eu_list.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/duebel_tr029.h"
#include "catalogue/load_generation.h"
#include "catalogue/product_lists.h"

namespace catalogue {
namespace {

using TAmericaList = TDuebelAmericaList<TCustomDuebelAmerica>;
using TEUList = TDuebelEUList<TCustomDuebelEU>;

// Two loads as the readers make them: master data (a family, a group, a head form, a base
// material), and anchors that refer to it, in a load that depends on the master data. The readers'
// published lists hold the anchor load; the test keeps only weak references to both loads.
struct TTwoLoads {
  std::shared_ptr<TLoadGeneration> base = std::make_shared<TLoadGeneration>();
  std::shared_ptr<TLoadGeneration> anchors = std::make_shared<TLoadGeneration>();
  TFamilie* familie = base->Make<TFamilie>();
  TGruppe* gruppe = base->Make<TGruppe>();
  TDuebelKopfform* kopfform = base->Make<TDuebelKopfform>();
  TDBBaseMaterial* material = base->Make<TDBBaseMaterial>();
  std::shared_ptr<TAmericaList> aci = std::make_shared<TAmericaList>();
  std::shared_ptr<TEUList> eu = std::make_shared<TEUList>();

  TTwoLoads() {
    familie->SetName("Wedge");
    gruppe->SetName("Wedge anchors");
    gruppe->SetFamilie(familie);
    kopfform->SetName("Hex nut");
    anchors->DependOn(base);
    for (const char* name : {"W 1/2", "W 3/8"}) {
      auto* duebel = anchors->Make<TDuebel_ACI318_Mechanical>();
      duebel->SetBezeichnung(name);
      duebel->SetVisible(true);
      duebel->CreateAnchorData();
      duebel->SetGruppe(gruppe);
      // A list inside an anchor, filled as the mappers fill it: it holds no load of its own.
      duebel->SetDuebelKopfformen(std::make_shared<TDuebelKopfformList>());
      duebel->DuebelKopfformen()->Add(kopfform);
      aci->Add(duebel);
    }
    auto* tr029 = anchors->Make<TDuebel_TR029>();
    tr029->SetBezeichnung("V M12");
    tr029->SetGruppe(gruppe);
    tr029->SetBaseMaterial(material);
    eu->Add(tr029);
    aci->KeepAlive(anchors);
    eu->KeepAlive(anchors);
  }

  // Lets go of everything but the weak references.
  void DropAllButWeak() {
    aci.reset();
    eu.reset();
    anchors.reset();
    base.reset();
  }
};

struct TLifetimeCase {
  const char* query;
  // The derived list (or handle) as an owner of unknown type, made from a fresh pair of loads.
  std::function<std::shared_ptr<const void>(TTwoLoads&)> derive;
  // Whether it keeps the anchor load too; every case keeps the master data it refers to.
  bool keepsAnchors = true;
};

std::shared_ptr<const void> Keep(TCatalogueHandle<TCustomDuebel> aHandle) {
  return std::make_shared<TCatalogueHandle<TCustomDuebel>>(std::move(aHandle));
}

const TLifetimeCase cCases[] = {
    {"GetByIsMechanical", [](TTwoLoads& l) { return l.aci->GetByIsMechanical(true); }},
    {"Where", [](TTwoLoads& l) { return l.aci->Where([](const TCustomDuebelAmerica*) { return true; }); }},
    {"a chain of filters and a sort",
     [](TTwoLoads& l) {
       return l.aci->GetVisible()->GetDuebelByNotSupervisor()->GetByIsMechanical(true)->SortByWVorgabe(
           nullptr, true);
     }},
    {"IExtendedList::Where on the interface",
     [](TTwoLoads& l) {
       const IExtendedList<TCustomDuebelAmerica>& list = *l.aci;
       return list.Where([](const TCustomDuebelAmerica*) { return true; });
     }},
    {"Ordered", [](TTwoLoads& l) { return l.aci->Ordered([](auto* a, auto* b) { return a < b; }); }},
    {"GetGruppen (master data of the anchors)", [](TTwoLoads& l) { return l.aci->GetGruppen(); }},
    {"GetDuebelkopfformen", [](TTwoLoads& l) { return l.aci->GetDuebelkopfformen(); }},
    {"a sort of the head forms of the anchors",
     [](TTwoLoads& l) { return l.aci->GetDuebelkopfformen()->SortByName(); }},
    {"a query on a list inside an anchor (of head forms of the master data)",
     [](TTwoLoads& l) { return l.aci->First()->DuebelKopfformen()->SortByName(); }, false},
    {"a query on a list inside a group (anchors of another load)",
     [](TTwoLoads& l) { return l.aci->First()->Gruppe()->DuebelList()->GetVisible(); }},
    {"EU GetDuebelByName", [](TTwoLoads& l) { return l.eu->GetDuebelByName("V M12"); }},
    {"EU SortByHef", [](TTwoLoads& l) { return l.eu->SortByHef(true); }},
    {"EU GetBaseMaterials", [](TTwoLoads& l) { return l.eu->GetBaseMaterials(); }},
    {"HandleAt", [](TTwoLoads& l) { return Keep(l.aci->HandleAt(1)); }},
    {"HandleOf", [](TTwoLoads& l) { return Keep(l.eu->HandleOf(l.eu->First())); }},
    {"a handle of a bare pointer", [](TTwoLoads& l) { return Keep(TDuebelHandle::Of(l.aci->Last())); }},
};

TEST(TLoadGeneration, EveryQueryResultAndHandleKeepsBothLoadsUntilItIsDropped) {
  for (const TLifetimeCase& c : cCases) {
    SCOPED_TRACE(c.query);
    TTwoLoads loads;
    const std::weak_ptr<TLoadGeneration> base = loads.base;
    const std::weak_ptr<TLoadGeneration> anchors = loads.anchors;
    std::shared_ptr<const void> derived = c.derive(loads);
    loads.DropAllButWeak();
    EXPECT_EQ(anchors.expired(), !c.keepsAnchors);
    EXPECT_FALSE(base.expired());
    derived.reset();
    EXPECT_TRUE(anchors.expired());
    EXPECT_TRUE(base.expired());
  }
}

TEST(TLoadGeneration, LoadsDropWithTheirLastPublishedListWhenNothingWasDerived) {
  TTwoLoads loads;
  const std::weak_ptr<TLoadGeneration> base = loads.base;
  loads.DropAllButWeak();
  EXPECT_TRUE(base.expired());
}

TEST(TLoadGeneration, AResultOfAListWithItemsOfTwoLoadsKeepsBoth) {
  auto first = std::make_shared<TLoadGeneration>();
  auto second = std::make_shared<TLoadGeneration>();
  TDuebelKopfformList mixed;  // holds no load of its own, like a list inside an object
  mixed.Add(first->Make<TDuebelKopfform>());
  mixed.Add(second->Make<TDuebelKopfform>());
  const std::weak_ptr<TLoadGeneration> firstAlive = first, secondAlive = second;
  std::shared_ptr<IDuebelKopfformList> sorted = mixed.SortByName();
  first.reset();
  second.reset();
  EXPECT_FALSE(firstAlive.expired());
  EXPECT_FALSE(secondAlive.expired());
  sorted.reset();
  EXPECT_TRUE(firstAlive.expired());
  EXPECT_TRUE(secondAlive.expired());
}

TEST(TCatalogueHandle, ReadsItsObjectAndConvertsAlongTheClassTree) {
  TTwoLoads loads;
  const TDuebelAmericaHandle handle = loads.aci->HandleAt(0);
  loads.DropAllButWeak();
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->Bezeichnung(), "W 1/2");
  const TDuebelHandle general = handle;  // derived to base
  EXPECT_EQ(general, handle);
  EXPECT_EQ(general.Generation(), handle.Generation());
  const auto mechanical = HandleCast<TDuebel_ACI318_Mechanical>(general);
  ASSERT_TRUE(mechanical);
  EXPECT_NE(mechanical->Imperial(), nullptr);
  EXPECT_FALSE(HandleCast<TDuebel_ACI318_Adhesive>(general));
  EXPECT_EQ(HandleCast<TDuebel_ACI318_Adhesive>(general).Generation(), nullptr);
}

TEST(TCatalogueHandle, IsEmptyForAnObjectNotInTheListAndKeepsNothingForObjectsNoLoadMade) {
  TTwoLoads loads;
  TDuebel_ACI318_Mechanical stranger;
  EXPECT_FALSE(loads.aci->HandleOf(&stranger));
  EXPECT_FALSE(loads.aci->HandleOf(nullptr));
  EXPECT_EQ(TDuebelHandle::Of(nullptr), nullptr);
  TAmericaList own(std::vector<TCustomDuebelAmerica*>{&stranger});
  const TDuebelAmericaHandle handle = own.HandleAt(0);
  EXPECT_EQ(handle.Get(), &stranger);
  EXPECT_EQ(handle.Generation(), nullptr);
  EXPECT_THROW(own.HandleAt(1), ECatalogueError);
}

}  // namespace
}  // namespace catalogue
