// A whole position typed into the pages as a new user would, saved to a project file and opened again:
// every value comes back as typed.
#include <QComboBox>

#include "core/app/session/dm_anchor.h"
#include "gui/logic/change_items.h"
#include "gui/logic/input_ids.h"
#include "gui/pages/anchor_plate_page.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/loads_page.h"
#include "gui/pages/material_page.h"
#include "gui/pages/project_info_page.h"
#include "gui/pages/tests/page_fixture.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using core::TAnchorArrangement;

// Builds fresh options on each call, so the data module that saves and the one that loads start
// from the same catalogue folder and country.
core::TdmAnchorOptions SampleCatalogue() {
  core::TdmAnchorOptions options;
  options.DataDirectory = DOVETTA_SAMPLE_CATALOGUE_DIR;
  options.CountryID = 840;
  return options;
}

// The five pages over the data module's project, re-bound and re-checked after every delivered item
// as the main window does.
struct TPages {
  // All five pages share one context and so edit the same project. They are initialised before the
  // listener is added, so a delivered change meets only bound pages. The listener captures this
  // and stays registered, so a TPages has to remain in place for as long as its project delivers
  // changes.
  explicit TPages(IInputPageContext& aContext)
      : FMaterial(aContext), FGeometry(aContext), FPlate(aContext), FLoads(aContext), FInfo(aContext) {
    for (TfrmCustom* page : All()) page->Init();
    aContext.Project().NotifyChangeManager().AddListener([this](std::int32_t aItem, bool) {
      for (TfrmCustom* page : All()) page->NotifyChange(aItem);
      // A second loop, so that no page works out its visibilities before every page has been
      // re-bound to the changed item.
      for (TfrmCustom* page : All()) page->UpdateVisibilities();
    });
  }
  // Returns pointers to the members, which stay owned by the struct.
  std::vector<TfrmCustom*> All() { return {&FMaterial, &FGeometry, &FPlate, &FLoads, &FInfo}; }
  TfrmMaterial FMaterial;
  TfrmGeometry FGeometry;
  TfrmAnchorPlate FPlate;
  TfrmLoads FLoads;
  TfrmProjectInfo FInfo;
};

// Enters text the way a user leaves a field. setText alone does not emit editingFinished, so the
// signals that hand the value on are sent by hand. The number edit is tried first because it takes
// its value through Commit and Left instead.
void Type(QWidget* aControl, const char* aText) {
  if (auto* edit = qobject_cast<TNumberEdit*>(aControl)) {
    edit->setText(QString::fromUtf8(aText));
    edit->Commit();
    emit edit->Left();
  } else if (auto* line = qobject_cast<QLineEdit*>(aControl)) {
    line->setText(QString::fromUtf8(aText));
    emit line->editingFinished();
  } else {
    // FAIL marks the test as failed but returns from this helper only; the calling test goes on
    // with its next line.
    FAIL() << "no edit";
  }
}

// Toggles the box, so the result depends on its state before the call: a second click undoes the
// first. The control must be a QCheckBox, as the cast is used without a check.
void Click(QWidget* aControl) {
  qobject_cast<QCheckBox*>(aControl)->click();
}

// Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
// sent here after the index has been set.
void Choose(QWidget* aControl, int aIndex) {
  auto* box = qobject_cast<QComboBox*>(aControl);
  box->setCurrentIndex(aIndex);
  emit box->activated(aIndex);
}

// Gives a comparable text for the three kinds of control it knows and a null string for other
// kinds. The collecting loop skips null strings but keeps empty ones, so an empty edit is still
// compared.
QString Shown(QWidget* aControl) {
  if (auto* edit = qobject_cast<QLineEdit*>(aControl)) return edit->text();
  if (auto* box = qobject_cast<QComboBox*>(aControl)) return box->currentText();
  if (auto* check = qobject_cast<QCheckBox*>(aControl)) return check->isChecked() ? "checked" : "unchecked";
  return {};
}

class TypedPosition : public ::testing::Test {
 protected:
  // Widgets need a QApplication; the first call creates it, and later tests in the process reuse
  // it.
  TypedPosition() { TestApplication(); }
  test_support::UnitStateGuard FUnits;
  // Fixture members outlive the objects local to a test, so the text callbacks that capture this
  // stay valid.
  core::TLanguageResources FTexts{DOVETTA_LANGUAGE_DIR, "Language.en_US.so"};
  test_support::TempDir FDir;
};

TEST_F(TypedPosition, TheMaterialPageOffersTheRangesOfTheSampleAdhesiveAnchors) {
  core::TdmAnchor dm(SampleCatalogue());
  core::TAnchorPosition& position = *dm.Project()->CurrentPosition();
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_11);
  position.SetUnitSystem(catalogue::TUnitSystem::usImperial, true);
  position.Init();
  TDataModulePageContext context(dm, [this](std::int32_t aId) { return FTexts.GetRes(aId); });
  // Stops here when the catalogue gives no ranges, since the checks on the page below would then
  // say nothing about it.
  ASSERT_FALSE(context.TemperatureRanges().empty());
  TfrmMaterial page(context);
  page.Init();
  EXPECT_GE(page.TemperatureRanges().Count(), 1u);
  EXPECT_FALSE(page.TemperatureRange()->text().isEmpty());
}

TEST_F(TypedPosition, ComesBackFromTheProjectFileAsTyped) {
  const std::filesystem::path file = FDir.Path() / "typed.qorvat";
  // Each control with what was typed or chosen, and what it shows afterwards.
  struct TEntry {
    std::int32_t Id;
    QString Shown;
  };
  // Declared outside the block because, apart from the file, it is all that passes from the first
  // data module to the second.
  std::vector<TEntry> expected;
  {
    core::TdmAnchor dm(SampleCatalogue());
    core::TAnchorPosition& position = *dm.Project()->CurrentPosition();
    position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
    position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_11);
    position.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
    position.Init();
    dm.Project()->ProjectInfo().Init();
    TDataModulePageContext context(dm, [this](std::int32_t aId) { return FTexts.GetRes(aId); });
    TPages pages(context);
    dm.Project()->QueueNotifyChange(ciReloadEditors);  // what the window delivers at the end of its start
    // Chosen before the spacings are typed, because an arrangement brings spacings of its own.
    pages.FGeometry.ChooseArrangement(static_cast<int>(TAnchorArrangement::da4_0));  // 2 × 2 anchors
    TfrmGeometry& g = pages.FGeometry;
    Type(g.Control(iiConcreteThickness), "300");
    Click(g.Control(iiEdgeLeft));
    Type(g.Control(iiEdgeDistanceLeft), "175");
    Click(g.Control(iiEdgeBottom));
    // A fraction that binary floating point holds exactly, so the model can later be compared with
    // 220.5 without a tolerance.
    Type(g.Control(iiEdgeDistanceBottom), "220.5");
    Type(g.Control(iiSpacingY1), "160");
    Type(g.Control(iiSpacingZ1), "120");
    TfrmAnchorPlate& p = pages.FPlate;
    Type(p.Control(iiPlateWidth), "260");
    Type(p.Control(iiPlateLength), "220");
    Type(p.Control(iiPlateThickness), "15");
    TfrmLoads& l = pages.FLoads;
    Type(l.Control(iiNu), "12.5");
    Type(l.Control(iiVuy), "-3");
    Type(l.Control(iiVuz), "4.25");
    Type(l.Control(iiMuy), "1.5");
    Click(l.Control(iiSustainedTension));
    Click(l.Control(iiSeismicCategoryCDEF));
    Choose(l.Control(iiLoadFactor), 1);
    TfrmMaterial& m = pages.FMaterial;
    Choose(m.Control(iiCompressiveStrength), 3);  // 4000 psi
    Choose(m.Control(iiZone), 0);                 // cracked
    Click(m.Control(iiReinforcementShear));
    TfrmProjectInfo& i = pages.FInfo;
    Type(i.Control(iiProjectName), "Loading dock");
    Type(i.Control(cInfoEngineer), "R. Quist");
    // Shows that the entries reached the project and did not just change the text on screen.
    EXPECT_TRUE(dm.Project()->Changed());
    // Collected only after the last entry, so the list holds the final display, including controls
    // nobody typed into. An input id of 0 marks a widget that is no input.
    for (TfrmCustom* page : pages.All())
      for (QWidget* control : page->findChildren<QWidget*>())
        if (const std::int32_t id = TAnchorEditors::InputId(control); id != 0 && !Shown(control).isNull())
          expected.push_back({id, Shown(control)});
    dm.Project()->SaveToFile(file);
  }
  core::TdmAnchor dm(SampleCatalogue());
  ASSERT_EQ(dm.Project()->LoadFromFile(file), core::TLoadProjectStatus::lpSuccess)
      << dm.Project()->LastLoadError();
  // Cleared before the pages are built, so the check below fails if binding or reloading them
  // writes anything back to the project.
  dm.Project()->SetChanged(false);
  TDataModulePageContext context(dm, [this](std::int32_t aId) { return FTexts.GetRes(aId); });
  TPages pages(context);
  dm.Project()->QueueNotifyChange(ciReloadEditors);  // what the window delivers after opening a project
  EXPECT_FALSE(dm.Project()->Changed());
  const core::TAnchorPosition& position = *dm.Project()->CurrentPosition();
  EXPECT_EQ(position.Geometry().AnchorGroup().Arrangement(), TAnchorArrangement::da4_0);
  EXPECT_EQ(position.Geometry().AnchorGroup().Count(), 4);
  // Guards the loop below against passing on a nearly empty list: at least 41 controls must have
  // been recorded.
  ASSERT_GT(expected.size(), 40u);
  for (const TEntry& e : expected) {
    // The search runs on to the end, so the last control with the id wins; controls sharing an id
    // would all be compared with that one.
    QWidget* control = nullptr;
    for (TfrmCustom* page : pages.All())
      for (QWidget* child : page->findChildren<QWidget*>())
        if (TAnchorEditors::InputId(child) == e.Id) control = child;
    ASSERT_NE(control, nullptr) << e.Id;
    EXPECT_EQ(Shown(control).toStdString(), e.Shown.toStdString()) << e.Id;
    // Empty text is accepted only for the project number and for ids from 5000 up: an empty
    // control with id 4999 fails, one with id 5000 passes.
    EXPECT_FALSE(e.Shown.isEmpty() && e.Id != iiProjectNumber && e.Id < 5000) << e.Id;
  }
  // Spot checks of what was typed, read from the model.
  EXPECT_EQ(position.Geometry().Concrete().FThickness.GetValueIn(foundation::lu_mm), 300);
  EXPECT_EQ(position.Geometry().Concrete().FEdgeDistanceBottom.GetValueIn(foundation::lu_mm), 220.5);
  EXPECT_EQ(position.Geometry().AnchorPlate().FWidth.GetValueIn(foundation::lu_mm), 260);
  EXPECT_EQ(position.Geometry().AnchorPlate().FThickness.GetValueIn(foundation::lu_mm), 15);
  EXPECT_EQ(position.Material().FACI_CompressiveStrength,
            catalogue::TACI_ConcreteCompressiveStrength::ccs4000);
  EXPECT_TRUE(position.Material().FIsCracked);
  EXPECT_EQ(position.Loads().FV_uy.GetValueIn(foundation::fu_kN), -3);
  EXPECT_EQ(position.Loads().FM_uy.GetValueIn(foundation::mu_kNm), 1.5);
  // The single click on the combined check box is stored as category C.
  EXPECT_EQ(position.Seismic().FCategoryACI, catalogue::TACI_SeismicCategory::scC);
  EXPECT_EQ(dm.Project()->ProjectInfo().FPlaner.FName, "R. Quist");
}

}  // namespace
}  // namespace gui
