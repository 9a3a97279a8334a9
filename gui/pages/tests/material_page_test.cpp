// The material page's binder from the class registry (the maker's installation conditions), the
// temperature ranges of the European TR029 anchors, and sorting the range table by its headers.
#include "gui/pages/material_page.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTest>
#include <type_traits>

#include "core/app/session/class_registry.h"
#include "gui/logic/change_items.h"
#include "gui/logic/input_ids.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/material_editors.h"
#include "gui/pages/tests/page_fixture.h"
#include "test_support/anchor_builders.h"

namespace gui {
namespace {

using catalogue::TVerfahrenSelect;
using core::TDesignMethodACI318Type;

class MaterialPage : public ::testing::Test {
 protected:
  MaterialPage() { TestApplication(); }
  ~MaterialPage() override { core::TClassRegistry::Unregister<TMaterialEditors>(); }

  QComboBox* Conditions(TfrmMaterial& aPage) {
    return qobject_cast<QComboBox*>(aPage.Control(iiInstallationCondition));
  }
  static std::vector<int> Values(const QComboBox& aBox) {
    std::vector<int> values;
    for (int i = 0; i < aBox.count(); ++i) values.push_back(aBox.itemData(i).toInt());
    return values;
  }
  static QStringList Texts(const QComboBox& aBox) {
    QStringList texts;
    for (int i = 0; i < aBox.count(); ++i) texts << aBox.itemText(i);
    return texts;
  }

  TTestPageContext FContext;
};

// Both binders over ACI 318 (each edition) and TR029: the maker's list never has the submerged hole.
TEST_F(MaterialPage, EachBinderOffersItsInstallationConditionsPerDesignMethod) {
  const QStringList three = {"Dry", "Water-saturated", "Water-filled hole"};
  const QStringList four = {"Dry", "Water-saturated", "Water-filled hole", "Submerged hole"};
  struct TCase {
    bool FMaker;
    TVerfahrenSelect FMethod;
    TDesignMethodACI318Type FEdition;
    QStringList FTexts;
  };
  const TCase cases[] = {
      {false, TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_08, four},
      {false, TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_14, four},
      {false, TVerfahrenSelect::veTR029, TDesignMethodACI318Type::dmACI318_None, three},
      {false, TVerfahrenSelect::veCCEuropa, TDesignMethodACI318Type::dmACI318_None, {}},
      {true, TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_08, three},
      {true, TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_14, three},
      {true, TVerfahrenSelect::veTR029, TDesignMethodACI318Type::dmACI318_None, three},
      {true, TVerfahrenSelect::veCCEuropa, TDesignMethodACI318Type::dmACI318_None, {}},
  };
  for (const TCase& c : cases) {
    if (c.FMaker)
      RegisterMaterialEditors();
    else
      core::TClassRegistry::Unregister<TMaterialEditors>();
    FContext.Position().SetDesignMethod(c.FMethod);
    FContext.Position().SetDesignMethodACI318(c.FEdition);
    FContext.Position().Material().FACI_ConcreteCondition =
        catalogue::TACI_ConcreteCondition::ccWaterSaturated;
    TfrmMaterial page(FContext);
    page.Init();
    const std::string name = std::string(c.FMaker ? "maker " : "general ") +
                             std::to_string(static_cast<int>(c.FMethod)) + "/" +
                             std::to_string(static_cast<int>(c.FEdition));
    EXPECT_EQ(dynamic_cast<TFenwaMaterialEditors*>(&page.MaterialEditors()) != nullptr, c.FMaker) << name;
    QComboBox* box = Conditions(page);
    EXPECT_EQ(Texts(*box), c.FTexts) << name;
    std::vector<int> values;
    for (int v = 0; v < c.FTexts.size(); ++v)
      values.push_back(v);  // dry 0, saturated 1, filled 2, submerged 3
    EXPECT_EQ(Values(*box), values) << name;
    // The stored water-saturated condition is selected where it is offered, silently.
    EXPECT_EQ(box->currentIndex(), c.FTexts.isEmpty() ? -1 : 1) << name;
    EXPECT_FALSE(FContext.Project().Changed()) << name;
  }
  EXPECT_TRUE(FContext.FQueued.empty());
}

// A position of an older file stored with the submerged hole: the maker's box shows no entry and keeps
// the stored value until the user chooses one.
TEST_F(MaterialPage, AStoredSubmergedHoleStaysStoredInTheMakersBox) {
  RegisterMaterialEditors();
  FContext.Position().SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_14);
  core::TMaterial& material = FContext.Position().Material();
  material.FACI_ConcreteCondition = catalogue::TACI_ConcreteCondition::ccSubmerged;
  TfrmMaterial page(FContext);
  page.Init();
  QComboBox* box = Conditions(page);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(material.FACI_ConcreteCondition, catalogue::TACI_ConcreteCondition::ccSubmerged);
  EXPECT_FALSE(FContext.Project().Changed());
  EXPECT_TRUE(FContext.FQueued.empty());
  // Re-binding on change item 3 (as a unit switch does) keeps it too.
  page.NotifyChange(ciReloadEditors);
  EXPECT_EQ(material.FACI_ConcreteCondition, catalogue::TACI_ConcreteCondition::ccSubmerged);
  EXPECT_FALSE(FContext.Project().Changed());
  // The user's choice is written and queued like any other.
  box->setCurrentIndex(2);
  emit box->activated(2);
  EXPECT_EQ(material.FACI_ConcreteCondition, catalogue::TACI_ConcreteCondition::ccWaterFilledHoles);
  EXPECT_TRUE(FContext.Project().Changed());
  EXPECT_EQ(FContext.FQueued, std::vector<std::int32_t>{iiInstallationCondition});
}

// An in-memory catalogue: two ACI 318 adhesive anchors (one sharing a range), a mechanical one, and two
// European TR029 anchors whose ranges are held in °C.
class TemperatureRangeSources : public MaterialPage {
 protected:
  TemperatureRangeSources() {
    catalogue::TGruppe* group = FCatalogue.Gruppe("G", FCatalogue.Familie("F", true));
    auto* first = FCatalogue.Aci<catalogue::TDuebel_ACI318_Adhesive>("A1", group);
    auto* second = FCatalogue.Aci<catalogue::TDuebel_ACI318_Adhesive>("A2", group);
    auto* mechanical = FCatalogue.Aci<catalogue::TDuebel_ACI318_Mechanical>("M1", group);
    AddRange(first->Current()->Temperaturbereiche(), 43, 24);
    AddRange(first->Current()->Temperaturbereiche(), 80, 50);
    AddRange(second->Current()->Temperaturbereiche(), 80, 50);
    FAci = std::make_unique<catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>>(
        std::vector<catalogue::TCustomDuebelAmerica*>{first, mechanical, second});
    auto* bonded = FCatalogue.TR029("E1", group);
    auto* other = FCatalogue.TR029("E2", group);
    AddRange(bonded->Temperaturbereiche(), 40, 24);
    AddRange(bonded->Temperaturbereiche(), 80, 50);
    AddRange(other->Temperaturbereiche(), 120, 72);
    FEU = std::make_unique<catalogue::TDuebelEUList<catalogue::TCustomDuebelEU>>(
        std::vector<catalogue::TCustomDuebelEU*>{bonded, other});
  }
  template <class List>
  void AddRange(List& aList, double aShortTerm, double aLongTerm) {
    using TRange = std::remove_pointer_t<typename std::decay_t<decltype(aList.Items())>::value_type>;
    auto* range = FCatalogue.Make<TRange>();
    range->SetKurzzeitTemperatur(aShortTerm);
    range->SetLangzeitTemperatur(aLongTerm);
    aList.Add(range);
  }
  std::vector<std::pair<double, double>> Ranges() {
    return AdhesiveTemperatureRanges(FContext.Position(), FAci.get(), FEU.get());
  }

  test_support::TAnchorCatalogue FCatalogue;
  std::unique_ptr<catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>> FAci;
  std::unique_ptr<catalogue::TDuebelEUList<catalogue::TCustomDuebelEU>> FEU;
};

TEST_F(TemperatureRangeSources, EachDesignMethodTakesTheRangesOfItsOwnAnchors) {
  using TPairs = std::vector<std::pair<double, double>>;
  FContext.Position().SetDesignMethod(TVerfahrenSelect::veACI318);
  // The ACI 318 records hold the numbers of their unit system; repeated pairs are the page's to drop.
  EXPECT_EQ(Ranges(), (TPairs{{43, 24}, {80, 50}, {80, 50}}));
  FContext.Position().SetDesignMethod(TVerfahrenSelect::veTR029);
  EXPECT_EQ(Ranges(), (TPairs{{40, 24}, {80, 50}, {120, 72}}));
  // In °F: 40 °C × 1.8 + 32 = 104, 24 °C → 75.2, 80 °C → 176, 50 °C → 122, 120 °C → 248, 72 °C → 161.6.
  foundation::TTemperatureValue::SetGlobalUnit(foundation::tu_GradFahrenheit);
  const TPairs fahrenheit = Ranges();
  const TPairs expected = {{104, 75.2}, {176, 122}, {248, 161.6}};
  ASSERT_EQ(fahrenheit.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(fahrenheit[i].first, expected[i].first, 1e-9) << i;
    EXPECT_NEAR(fahrenheit[i].second, expected[i].second, 1e-9) << i;
  }
  foundation::TTemperatureValue::SetGlobalUnit(foundation::tu_GradCelsius);
  FContext.Position().SetDesignMethod(TVerfahrenSelect::veCCEuropa);
  EXPECT_TRUE(Ranges().empty());
  FContext.Position().SetDesignMethod(TVerfahrenSelect::veTR029);
  EXPECT_TRUE(AdhesiveTemperatureRanges(FContext.Position(), FAci.get(), nullptr).empty());
}

// A TR029 position offers the European ranges, and the stored range that matches none takes the first.
TEST_F(TemperatureRangeSources, ATR029PositionShowsTheEuropeanRanges) {
  FContext.Position().SetDesignMethod(TVerfahrenSelect::veTR029);
  FContext.FRanges = Ranges();
  core::TMaterial& material = FContext.Position().Material();
  material.FMaxShortTermTemperature.SetValueAndUnit(43, foundation::tu_GradCelsius, true);
  material.FMaxLongTermTermparature.SetValueAndUnit(20, foundation::tu_GradCelsius, true);
  TfrmMaterial page(FContext);
  page.Init();
  page.show();
  page.UpdateVisibilities();
  ASSERT_EQ(page.TemperatureRanges().Count(), 3u);
  EXPECT_TRUE(page.TemperatureRange()->parentWidget()->isVisible());
  // 43 / 20 °C is none of the rows: it stays, and no row of a lower short-term temperature replaces it.
  EXPECT_EQ(page.TemperatureRange()->text().toStdString(), "43 °C | 20 °C");
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 43);
}

// Clicking the headers of the drop-down table re-orders its rows; a row chosen afterwards is still the
// range it shows, and the focused range stays focused.
TEST_F(MaterialPage, ClickingAColumnHeaderSortsTheRangeTable) {
  FContext.FRanges = {{80, 50}, {43, 24}, {120, 72}, {43, 20}};
  core::TMaterial& material = FContext.Position().Material();
  material.FMaxShortTermTemperature.SetValueAndUnit(80, foundation::tu_GradCelsius, true);
  material.FMaxLongTermTermparature.SetValueAndUnit(50, foundation::tu_GradCelsius, true);
  TfrmMaterial page(FContext);
  page.Init();
  TTemperatureRangeEdit& edit = *page.TemperatureRange();
  edit.resize(300, 30);
  edit.show();
  edit.OpenDropDown();
  QTableWidget* grid = edit.Grid();
  const auto column = [grid](int aColumn) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row) texts << grid->item(row, aColumn)->text();
    return texts;
  };
  const auto click = [grid](int aColumn) {
    QHeaderView* header = grid->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(aColumn) + header->sectionSize(aColumn) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  };
  // As filled: short term, then long term, ascending; 120 after 80 although "1" < "8" as text.
  EXPECT_EQ(column(0), (QStringList{"43 °C", "43 °C", "80 °C", "120 °C"}));
  EXPECT_EQ(column(1), (QStringList{"20 °C", "24 °C", "50 °C", "72 °C"}));
  EXPECT_EQ(grid->currentRow(), 2);
  click(0);
  EXPECT_EQ(column(0), (QStringList{"120 °C", "80 °C", "43 °C", "43 °C"}));
  EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(grid->currentRow(), 1);  // 80/50 is still the focused range
  click(1);
  EXPECT_EQ(column(1), (QStringList{"20 °C", "24 °C", "50 °C", "72 °C"}));
  click(1);
  EXPECT_EQ(column(1), (QStringList{"72 °C", "50 °C", "24 °C", "20 °C"}));
  EXPECT_EQ(column(0), (QStringList{"120 °C", "80 °C", "43 °C", "43 °C"}));
  EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 1);
  // Sorting applies nothing; choosing the shown row 2 applies 43/24.
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 80);
  EXPECT_FALSE(FContext.Project().Changed());
  edit.ChooseRow(2);
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 43);
  EXPECT_EQ(material.FMaxLongTermTermparature.GetValueIn(foundation::tu_GradCelsius), 24);
  EXPECT_EQ(edit.text().toStdString(), "43 °C | 24 °C");
  EXPECT_FALSE(grid->isVisible());
}

// The open pop-up closes on Escape and on a press anywhere outside it (here the page beside it and
// the drop-down's own button), choosing nothing; a press inside it keeps it open.
TEST_F(MaterialPage, TheRangePopUpClosesOnEscapeAndOnAClickOutside) {
  FContext.FRanges = {{80, 50}, {43, 24}};
  core::TMaterial& material = FContext.Position().Material();
  material.FMaxShortTermTemperature.SetValueAndUnit(80, foundation::tu_GradCelsius, true);
  material.FMaxLongTermTermparature.SetValueAndUnit(50, foundation::tu_GradCelsius, true);
  TfrmMaterial page(FContext);
  page.Init();
  page.resize(400, 600);
  page.show();
  TTemperatureRangeEdit& edit = *page.TemperatureRange();
  QTableWidget* grid = edit.Grid();
  edit.OpenDropDown();
  ASSERT_TRUE(grid->isVisible());
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(grid->isVisible());

  edit.OpenDropDown();
  ASSERT_TRUE(grid->isVisible());
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(grid->isVisible());
  QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(5, 595));
  EXPECT_FALSE(grid->isVisible());

  edit.OpenDropDown();
  QTest::mouseClick(&edit, Qt::LeftButton);
  EXPECT_FALSE(grid->isVisible());
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 80);
  EXPECT_FALSE(FContext.Project().Changed());
}

}  // namespace
}  // namespace gui
