/*
 * Drives the input pages through their own controls and checks what an edit leaves behind: the
 * value stored in the position or project, the change items queued and the project's modified
 * mark. A test prepares the model in FContext, builds a page on it, calls Init and then types or
 * chooses with helpers that emit the signals a user's action would cause. Where a page has to
 * react to the items its own edits cause, Deliver connects it to the change manager before Init.
 * Model values written directly reach a page when the test reloads it or sends it an item.
 */
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include "gui/logic/change_items.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/input_values.h"
#include "gui/pages/anchor_plate_page.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/loads_page.h"
#include "gui/pages/material_page.h"
#include "gui/pages/project_info_page.h"
#include "gui/pages/tests/page_fixture.h"

namespace gui {
namespace {

// A picture for a look goes into the test's build folder, wherever the test program runs.
QString PicturePath(const char* aName) {
  return QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aName).string());
}

using core::TAnchorArrangement;
using foundation::lu_in;
using foundation::lu_mm;
using Items = std::vector<std::int32_t>;

// What leaving a number edit after typing does.
void Type(QWidget* aEdit, const char* aText) {
  auto* edit = qobject_cast<TNumberEdit*>(aEdit);
  // A failed ASSERT returns from this helper alone; the calling test runs on, marked as failed.
  ASSERT_NE(edit, nullptr);
  edit->setText(QString::fromUtf8(aText));
  // setText() moves no focus, so both steps of leaving are done by hand, in this order: Commit()
  // reads the text, and Left then reports an edit whose value is settled.
  edit->Commit();
  emit edit->Left();
}

void Choose(QWidget* aBox, int aIndex) {
  auto* box = qobject_cast<QComboBox*>(aBox);
  ASSERT_NE(box, nullptr);
  box->setCurrentIndex(aIndex);
  // Qt emits activated for a user's choice and not for setCurrentIndex(), so a page that listens
  // for the user's choice would otherwise miss it.
  emit box->activated(aIndex);
}

// GoogleTest builds a new fixture for each test, so the model, the queue and the modified mark do
// not carry over from one test to the next.
class InputPages : public ::testing::Test {
 protected:
  // FContext is already constructed when this body runs; the pages are created later, in the
  // tests, when the application exists.
  InputPages() { TestApplication(); }
  // The main window's reaction to a delivered item that the pages need: item 3 re-binds them.
  template <typename Page>
  void Deliver(Page& aPage) {
    // The listener holds the page by reference and is not removed here, so the page must stay
    // alive as long as items are delivered. The visibilities come after NotifyChange, so they are
    // worked out from the state the item left.
    FContext.Project().NotifyChangeManager().AddListener([&aPage](std::int32_t aItem, bool) {
      aPage.NotifyChange(aItem);
      aPage.UpdateVisibilities();
    });
  }
  TTestPageContext FContext;
};

// Each text typed into the member thickness (metric, 0 to 1000 mm), left in turn: what the edit then
// shows, what is stored, and the message it shows beside it (the English texts).
TEST_F(InputPages, ANumberEditReadsWhatWasTypedClampsItSaysSoAndRefusesTheRest) {
  TfrmGeometry page(FContext);
  page.Init();
  auto* thickness = qobject_cast<TNumberEdit*>(page.Control(iiConcreteThickness));
  struct TCase {
    const char* Typed;
    const char* Shown;
    double Stored;
    const char* Message;
  } const cases[] = {
      {"1500", "1000.0 mm", 1000,
       "1500.0 mm is outside the range 0.0 mm to 1000.0 mm; the value was set to 1000.0 mm."},
      {"abc", "1000.0 mm", 1000, "\"abc\" is not a number; the field keeps 1000.0 mm."},
      {"2*4", "1000.0 mm", 1000, "\"2*4\" is not a number; the field keeps 1000.0 mm."},
      {"8,5", "1000.0 mm", 1000,
       "\"8,5\" is not a number: the decimal separator is \".\". The field keeps 1000.0 mm."},
      {"8 kN", "1000.0 mm", 1000, "\"kN\" is not a unit of this value; the field keeps 1000.0 mm."},
      {"", "1000.0 mm", 1000, "The field is empty; it keeps 1000.0 mm."},
      {"-5", "0.0 mm", 0, "-5.0 mm is outside the range 0.0 mm to 1000.0 mm; the value was set to 0.0 mm."},
      {"312.25", "312.3 mm", 312.25, ""},  // kept as typed, shown rounded half up
      {"10 in", "254.0 mm", 254, ""},      // 10 × 25.4
      {"1'-2\"", "355.6 mm", 355.6, ""},   // 14 × 25.4
  };
  // The cases build on each other: "1500" leaves 1000, the five refused texts after it keep that
  // 1000, and "-5" then leaves 0. Reordering them changes the expected texts and messages.
  for (const TCase& c : cases) {
    Type(thickness, c.Typed);
    EXPECT_EQ(thickness->text().toStdString(), c.Shown) << c.Typed;
    // The tolerance is for conversions such as 14 × 25.4, which need not give exactly 355.6 in
    // floating point.
    EXPECT_NEAR(FContext.Position().Geometry().Concrete().FThickness.GetValueIn(lu_mm), c.Stored, 1e-9)
        << c.Typed;
    // A hidden label counts as no message, whatever text it may still hold; the last three cases
    // expect that.
    EXPECT_EQ(thickness->MessageLabel()->isVisible() ? thickness->MessageLabel()->text().toStdString() : "",
              c.Message)
        << c.Typed;
  }
  EXPECT_TRUE(FContext.Project().Changed());
}

// A spacing typed negative would build the pair mirrored (anchor 1 on the right) and show its size:
// the sign is refused, the layout and what the edit shows stay, and nothing is queued.
TEST_F(InputPages, ANegativeSpacingIsRefusedAndTheAnchorsKeepTheirSides) {
  TfrmGeometry page(FContext);
  Deliver(page);
  page.Init();
  page.ChooseArrangement(static_cast<int>(TAnchorArrangement::da2_0));
  // Choosing the arrangement is itself an edit that marks the project and queues items. Both are
  // reset, so the checks below see the effect of the spacing alone.
  FContext.Project().SetChanged(false);
  FContext.FQueued.clear();
  const core::TAnchorGroup& group = FContext.Position().Geometry().AnchorGroup();
  auto* spacing = qobject_cast<TNumberEdit*>(page.Control(iiSpacingY1));
  Type(spacing, "-80");
  EXPECT_EQ(spacing->text().toStdString(), "150.0 mm");
  EXPECT_EQ(spacing->MessageLabel()->text().toStdString(),
            "An anchor spacing cannot be negative; the field keeps 150.0 mm.");
  EXPECT_LT(group.Positions()[0]->Y(), group.Positions()[1]->Y());  // anchor 1 still on the left
  EXPECT_FALSE(FContext.Project().Changed());
  EXPECT_TRUE(FContext.FQueued.empty());
  Type(spacing, "80");
  EXPECT_EQ(spacing->text().toStdString(), "80.0 mm");
  // The accepted 80 moves the anchors themselves and not just the text: their distance along y is
  // now 80 mm.
  EXPECT_DOUBLE_EQ(group.Positions()[1]->Y() - group.Positions()[0]->Y(), 80.0);
}

TEST_F(InputPages, LeavingAnEditUnchangedQueuesNothingAndMarksNothing) {
  // Stored in millimetres but shown in inches, so the shown text is a rounded form of the stored
  // value.
  FContext.Position().Geometry().Concrete().FThickness.SetValueAndUnit(200, lu_mm, true);
  FContext.Position().SetUnitSystem(catalogue::TUnitSystem::usImperial, true);
  TfrmGeometry page(FContext);
  page.Init();
  auto* thickness = qobject_cast<TNumberEdit*>(page.Control(iiConcreteThickness));
  EXPECT_EQ(thickness->text().toStdString(), "7.874 in");  // 200 / 25.4 = 7.87401...
  // Read as a new value, 7.874 in would be 199.9996 mm. The thickness would drift from 200 mm and
  // the project would be marked, although the engineer changed nothing.
  Type(thickness, "7.874 in");
  EXPECT_FALSE(FContext.Project().Changed());
  EXPECT_TRUE(FContext.FQueued.empty());
  Type(thickness, "8");
  // A number typed without a unit takes the shown one, so 8 is stored as inches and the stored
  // unit changes from mm to in.
  EXPECT_EQ(FContext.Position().Geometry().Concrete().FThickness.InternalUnit(), lu_in);
  EXPECT_EQ(FContext.FQueued, (Items{iiConcreteThickness, 11}));
  EXPECT_TRUE(FContext.Project().Changed());
}

TEST_F(InputPages, BindingWithTagZeroKeepsTheTagAndFillingIsNoEdit) {
  TfrmLoads page(FContext);
  page.Init();
  auto* nu = qobject_cast<TNumberEdit*>(page.Control(iiNu));
  // The page has already bound this edit under iiNu; the 0 must not overwrite that id.
  page.Editors().BindNumber(nu, 0);
  EXPECT_EQ(TAnchorEditors::InputId(nu), iiNu);
  // Fills the edits from the model again; the two checks below fail if this is taken for a user's
  // edit.
  page.InitEditors();
  EXPECT_TRUE(FContext.FQueued.empty());
  EXPECT_FALSE(FContext.Project().Changed());
}

// A direction outside the three never reaches the page: the project file reader refuses it (see the
// file tests' "direction by number"). What the page meets is one of the three, shown as it is stored.
TEST_F(InputPages, EveryStoredInstallDirectionShowsItsOwnItemAndIsNoEdit) {
  using catalogue::TAnchorInstallDirection;
  const struct {
    TAnchorInstallDirection FDirection;
    int FItem;  // downward, horizontal, upward
  } cCases[] = {{TAnchorInstallDirection::aid_Down, 0},
                {TAnchorInstallDirection::aid_Horizontal, 1},
                {TAnchorInstallDirection::aid_Overhead, 2}};
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FItem);
    FContext.Position().Material().FInstallDirection = c.FDirection;
    // A new page for each direction, so that Init meets the stored value as it does after loading
    // and no earlier choice is left in the box.
    TfrmMaterial page(FContext);
    page.Init();
    auto* combo = qobject_cast<QComboBox*>(page.Control(iiInstallDirection));
    EXPECT_EQ(combo->currentIndex(), c.FItem);
    // The item carries the enum's number as its data, checked apart from its place in the list,
    // since the two need not be equal.
    EXPECT_EQ(combo->currentData().toInt(), static_cast<int>(c.FDirection));
    EXPECT_EQ(FContext.Position().Material().FInstallDirection, c.FDirection);
    EXPECT_FALSE(FContext.Project().Changed());
  }
}

TEST_F(InputPages, ChoosingAFourAnchorGroupWithoutPlateSwitchesThePlateOnAndQueuesInOrder) {
  // Four anchors need a plate, so the choice below has to switch it back on.
  FContext.Position().Geometry().AnchorPlate().FVisible = false;
  TfrmGeometry page(FContext);
  page.Init();
  page.ChooseArrangement(static_cast<int>(TAnchorArrangement::da4_0));
  // The whole queue is compared, so a missing, additional or reordered item fails the test.
  EXPECT_EQ(FContext.FQueued, (Items{3, 12, iiArrangement, 11}));
  EXPECT_TRUE(FContext.Position().Geometry().AnchorPlate().FVisible);
  EXPECT_EQ(FContext.Position().Geometry().AnchorGroup().Count(), 4);
  EXPECT_TRUE(FContext.Project().Changed());  // a new arrangement is never lost on closing
  FContext.FQueued.clear();
  // Choosing the arrangement that is already set is no edit: nothing is queued and its picture
  // stays checked.
  page.ChooseArrangement(static_cast<int>(TAnchorArrangement::da4_0));
  EXPECT_TRUE(FContext.FQueued.empty());
  EXPECT_EQ(page.Arrangement()->Gallery()->Checked(), static_cast<int>(TAnchorArrangement::da4_0));
}

TEST_F(InputPages, TheGalleryHoldsFifteenArrangementsInSixGroups) {
  // Indexed by the arrangement's number. The six groups hold 1, 3, 3, 3, 4 and 1 arrangements,
  // together 15.
  const int groups[cArrangementCount] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5};
  for (int value = 0; value < cArrangementCount; ++value) {
    EXPECT_EQ(ArrangementGroup(value), groups[value]) << value;
    EXPECT_FALSE(ArrangementPicture(value, 32).isNull()) << value;
  }
  // 15 is the first number past the list; it gives a null picture.
  EXPECT_TRUE(ArrangementPicture(15, 32).isNull());
  TfrmGeometry page(FContext);
  page.Init();
  page.LoadResStrings();
  // Number 9 is the last of group 3 in the table above, the group of the four-anchor arrangements.
  EXPECT_EQ(page.Arrangement()->Gallery()->Item(9)->toolTip().toStdString(),
            "Group of four with slotted holes");
  // A stored arrangement outside the list checks nothing and shows an empty item.
  FContext.Position().Geometry().AnchorGroup().FArrangement = static_cast<TAnchorArrangement>(15);
  // FArrangement was written directly, not through ChooseArrangement, so the page takes it over
  // with this item.
  page.NotifyChange(ciReloadEditors);
  EXPECT_EQ(page.Arrangement()->Gallery()->Checked(), -1);
  EXPECT_TRUE(page.Arrangement()->text().isEmpty());
}

// One anchor is an "Anchor", two and more are "Anchors".
TEST_F(InputPages, TheGallerysGroupsCountTheirAnchorsInTheSingularAndThePlural) {
  TfrmGeometry page(FContext);
  page.Init();
  page.LoadResStrings();
  page.Arrangement()->OpenDropDown();
  QStringList captions;
  // A caption is told from the gallery's other labels by its leading digit. The test for empty
  // text must come first, because at(0) may not be called on an empty string.
  for (const QLabel* label : page.Arrangement()->Gallery()->findChildren<QLabel*>())
    if (!label->text().isEmpty() && label->text().at(0).isDigit()) captions << label->text();
  // The list is compared in order, so the groups must also have been created from the smallest
  // count to the largest.
  EXPECT_EQ(captions,
            (QStringList{"1 Anchor", "2 Anchors", "3 Anchors", "4 Anchors", "6 Anchors", "8 Anchors"}));
  page.Arrangement()->CloseDropDown();
}

TEST_F(InputPages, TheGeometryPageShowsTheSpacingsOfTheArrangementAndTheSetEdges) {
  TfrmGeometry page(FContext);
  // This test does not call UpdateVisibilities itself; the listener does so when an item is
  // delivered, and the row checks below rely on it.
  Deliver(page);
  page.Init();
  // isVisible() is false for every child of a page that is not shown, so without this the checks
  // for visible rows would fail.
  page.show();
  page.ChooseArrangement(static_cast<int>(TAnchorArrangement::da2_0));
  EXPECT_TRUE(page.Row("y1")->isVisible());
  EXPECT_FALSE(page.Row("z1")->isVisible());
  // A quarter turn: the pair now lies along z.
  qobject_cast<TAngleSpin*>(page.Control(iiRotationAngle))->Step(1);
  EXPECT_EQ(FContext.Position().Geometry().AnchorGroup().RotationAngle(), 90);
  EXPECT_TRUE(page.Row("z1")->isVisible());
  EXPECT_FALSE(page.Row("y1")->isVisible());
  // The second quarter turn makes 180 degrees: the pair lies along y again and its spacing returns
  // to the y1 row.
  qobject_cast<TAngleSpin*>(page.Control(iiRotationAngle))->Step(1);
  EXPECT_TRUE(page.Row("y1")->isVisible());
  EXPECT_FALSE(page.Row("edgeLeft")->isVisible());
  // click() toggles the box: this one sets the edge and shows its distance, the next one takes
  // both away again.
  qobject_cast<QCheckBox*>(page.Control(iiEdgeLeft))->click();
  EXPECT_TRUE(page.Row("edgeLeft")->isVisible());
  qobject_cast<QCheckBox*>(page.Control(iiEdgeLeft))->click();
  EXPECT_FALSE(page.Row("edgeLeft")->isVisible());
  EXPECT_EQ(FContext.Position().Geometry().Concrete().FEdgeDistanceLeft.GetValueIn(lu_mm), 250);  // kept
}

TEST_F(InputPages, TheRotationFrom270UpIsSetBackToZero) {
  TfrmGeometry page(FContext);
  page.Init();
  page.ChooseArrangement(static_cast<int>(TAnchorArrangement::da2_0));
  auto* spin = qobject_cast<TAngleSpin*>(page.Control(iiRotationAngle));
  spin->Step(3);
  EXPECT_EQ(spin->Value(), 270);
  // 270 + 90 gives 360, which the spinner itself allows as its limit. The page turns it into 0, in
  // the spinner and in the stored angle alike.
  spin->Step(1);
  EXPECT_EQ(spin->Value(), 0);
  EXPECT_EQ(FContext.Position().Geometry().AnchorGroup().RotationAngle(), 0);
}

TEST_F(InputPages, UncheckingThePlateLeavesOnlyTheBoxAndQueuesInOrder) {
  // Four anchors are set up in the model before the page exists, so that removing the plate has an
  // arrangement to reset.
  FContext.Position().Geometry().AnchorGroup().SetArrangement(TAnchorArrangement::da4_0);
  TfrmAnchorPlate page(FContext);
  Deliver(page);
  page.Init();
  page.show();
  page.NotifyChange(ciReloadEditors);
  page.UpdateVisibilities();
  EXPECT_TRUE(page.Row("width")->isVisible());
  EXPECT_FALSE(page.Row("standOff")->isVisible());  // ACI 318
  qobject_cast<QCheckBox*>(page.Control(iiPlateVisible))->click();
  // The queue was not cleared after the page was filled, so this also shows that filling it queued
  // nothing.
  EXPECT_EQ(FContext.FQueued, (Items{iiPlateVisible, 3, 12, 11}));
  // Without a plate the group of four cannot stay; it falls back to the single anchor.
  EXPECT_EQ(FContext.Position().Geometry().AnchorGroup().Arrangement(), TAnchorArrangement::da1_0);
  for (const char* row : {"shape", "width", "length", "diameter", "thickness", "standOff"})
    EXPECT_FALSE(page.Row(row)->isVisible()) << row;
  // The box itself must remain, or the plate could not be switched on again from this page.
  EXPECT_TRUE(page.Row("visible")->isVisible());
}

TEST_F(InputPages, TheCircleShowsTheWidthAsDiameterAndTheRestraintIsClamped) {
  // Under ACI 318 the stand-off row is hidden, as the test above shows; the steps below need a
  // method that offers a stand-off.
  FContext.Position().SetDesignMethod(catalogue::TVerfahrenSelect::veTR029);
  TfrmAnchorPlate page(FContext);
  Deliver(page);
  page.Init();
  page.show();
  page.NotifyChange(ciReloadEditors);
  Choose(page.Control(iiPlateShape), 1);  // rectangle, circle, ellipse
  EXPECT_EQ(FContext.Position().Geometry().AnchorPlate().FShape, catalogue::TAnchorPlateShape::apsKreis);
  EXPECT_TRUE(page.Row("diameter")->isVisible());
  EXPECT_FALSE(page.Row("width")->isVisible());
  // The plate has one stored width. For a circle the same 250 mm appears in the diameter row in
  // place of the width row.
  EXPECT_EQ(qobject_cast<TNumberEdit*>(page.Control(iiPlateDiameter))->text().toStdString(), "250.0 mm");
  EXPECT_FALSE(page.Row("standOffDistance")->isVisible());
  Choose(page.Control(iiStandOffType), 2);  // stand-off with clamping
  EXPECT_TRUE(page.Row("standOffDistance")->isVisible());
  Type(page.Control(iiStandOffRestraint), "2.5");
  // The restraint runs from 1 to 2 and has no unit: 2.5 is set to 2.00, and the 0 typed next to
  // 1.00.
  EXPECT_EQ(qobject_cast<TNumberEdit*>(page.Control(iiStandOffRestraint))->text().toStdString(), "2.00");
  Type(page.Control(iiStandOffRestraint), "0");
  EXPECT_EQ(qobject_cast<TNumberEdit*>(page.Control(iiStandOffRestraint))->text().toStdString(), "1.00");
}

TEST_F(InputPages, TheLoadsPageHidesLoadsTheAnchorsCannotTake) {
  // Without a plate a single anchor carries the load, and it can take neither bending nor torsion.
  FContext.Position().Geometry().AnchorPlate().FVisible = false;
  TfrmLoads page(FContext);
  Deliver(page);
  page.Init();
  page.LoadResStrings();
  page.show();
  page.UpdateVisibilities();
  EXPECT_EQ(page.Symbol("Nu"), "{N}_{u}");
  EXPECT_TRUE(page.Row("Vuy")->isVisible() && page.Row("Vuz")->isVisible());
  // Joined with "or" under one EXPECT_FALSE: a single visible row of the three is enough to fail.
  EXPECT_FALSE(page.Row("Mux")->isVisible() || page.Row("Muy")->isVisible() ||
               page.Row("momentsHeadline")->isVisible());
  // With the profile 50 mm off along z, a shear along y would bring a torsion, which the single
  // anchor cannot take; a shear along z would not.
  FContext.Position().Profile().FPositionZ.SetValueAndUnit(50, lu_mm, true);
  page.UpdateVisibilities();
  EXPECT_FALSE(page.Row("Vuy")->isVisible());
  EXPECT_TRUE(page.Row("Vuz")->isVisible());
  EXPECT_TRUE(page.Row("combination")->isVisible());  // ACI 318-11
  FContext.Position().SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_14);
  page.UpdateVisibilities();
  EXPECT_FALSE(page.Row("combination")->isVisible());
  // A torsion the single anchor cannot take, from a file: its field stays until the engineer clears it.
  FContext.Position().Loads().FM_ux.SetValueAndUnit(5, foundation::mu_kNm, true);
  // The moment was written into the model directly; Init fills the edits again, so that the Mux
  // field holds the 5 kNm before it is cleared.
  page.Init();
  page.UpdateVisibilities();
  // The stored torsion alone keeps this row visible. Were it hidden, the engineer could neither
  // see nor remove the load, and typing into it below would prove nothing.
  ASSERT_TRUE(page.Row("Mux")->isVisible());
  Type(page.Control(iiMux), "0");
  EXPECT_EQ(FContext.Position().Loads().FM_ux.GetValueIn(foundation::mu_kNm), 0);
  // With the moment at 0 nothing holds the row any longer, so it disappears like the other
  // moments.
  page.UpdateVisibilities();
  EXPECT_FALSE(page.Row("Mux")->isVisible());
}

TEST_F(InputPages, LoadsAcceptTheirLimitsAndTheDisplacementLimitsAreLengths) {
  TfrmLoads page(FContext);
  page.Init();
  // The limit holds for the size in both directions: -2500 becomes -1000 and keeps its sign.
  Type(page.Control(iiNu), "-2500");
  EXPECT_EQ(qobject_cast<TNumberEdit*>(page.Control(iiNu))->text().toStdString(), "-1000.00 kN");
  Type(page.Control(iiDisplacementLimitTension), "3000");
  EXPECT_EQ(qobject_cast<TNumberEdit*>(page.Control(iiDisplacementLimitTension))->text().toStdString(),
            "1000.0 mm");
  // A clamped entry is still an edit and is queued once. The load is followed by item 11, the
  // displacement limit is not.
  EXPECT_EQ(FContext.FQueued, (Items{iiNu, 11, iiDisplacementLimitTension}));
}

TEST_F(InputPages, ChoosingCategoryC1ResetsDesignOptionB) {
  FContext.Position().SetDesignMethod(catalogue::TVerfahrenSelect::veTR029);
  core::TSeismic& seismic = FContext.Position().Seismic();
  seismic.FIsSeismicEU = true;
  // Category C2 with option b is a stored combination that the options box cannot show; it stays
  // without a current item.
  seismic.FPerformanceCategoryEU = catalogue::TErdbebenLeistungskategorieType::elktC2;
  seismic.FDesignOptionsEU = catalogue::TErdbebenLastermittlungsArtType::elatB;
  TfrmLoads page(FContext);
  Deliver(page);
  page.Init();
  EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(iiSeismicDesignOptions))->currentIndex(),
            -1);  // b is not offered
  // Item 0 is C1. Choosing it replaces the stored option b by a1, and the options box goes from no
  // item to item 0.
  Choose(page.Control(iiSeismicCategory), 0);
  EXPECT_EQ(seismic.FDesignOptionsEU, catalogue::TErdbebenLastermittlungsArtType::elatA1);
  EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(iiSeismicDesignOptions))->currentIndex(), 0);
}

TEST_F(InputPages, ChoosingATemperatureRangeAppliesItAndMarksTheProjectModified) {
  // Unsorted and with a duplicate on purpose: the list must merge the two 43 / 24 entries and put
  // the lower range first, which makes two rows.
  FContext.FRanges = {{80, 50}, {43, 24}, {43, 24}};
  core::TMaterial& material = FContext.Position().Material();
  material.FMaxShortTermTemperature.SetValueAndUnit(43, foundation::tu_GradCelsius, true);
  material.FMaxLongTermTermparature.SetValueAndUnit(24, foundation::tu_GradCelsius, true);
  TfrmMaterial page(FContext);
  page.Init();
  ASSERT_EQ(page.TemperatureRanges().Count(), 2u);
  EXPECT_EQ(page.TemperatureRange()->text().toStdString(), "43 °C | 24 °C");
  // The stored 43 / 24 °C matches row 0, so that row is marked; marking it must not count as an
  // edit.
  EXPECT_EQ(page.TemperatureRange()->Grid()->currentRow(), 0);
  EXPECT_FALSE(FContext.Project().Changed());
  // Row 1 is 80 / 50 °C, although it came first in FRanges: rows are counted in the shown order.
  page.TemperatureRange()->ChooseRow(1);
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 80);
  EXPECT_EQ(page.TemperatureRange()->text().toStdString(), "80 °C | 50 °C");
  EXPECT_TRUE(FContext.Project().Changed());
}

// A stored range that matches no row (a service temperature of 65 °C short and 46 °C long term, which
// only the 80 / 50 °C range covers) is kept, so that the design takes the covering range and not the
// first row's 43 / 24 °C with its higher bond strength; the project stays unchanged. The first row is
// focused, and choosing it applies it.
TEST_F(InputPages, AStoredRangeThatMatchesNoRowIsKeptAsItIs) {
  FContext.FRanges = {{80, 50}, {43, 24}};
  core::TMaterial& material = FContext.Position().Material();
  material.FMaxShortTermTemperature.SetValueAndUnit(65, foundation::tu_GradCelsius, true);
  material.FMaxLongTermTermparature.SetValueAndUnit(46, foundation::tu_GradCelsius, true);
  TfrmMaterial page(FContext);
  page.Init();
  ASSERT_EQ(page.TemperatureRanges().Count(), 2u);
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 65);
  EXPECT_EQ(material.FMaxLongTermTermparature.GetValueIn(foundation::tu_GradCelsius), 46);
  EXPECT_EQ(page.TemperatureRange()->text().toStdString(), "65 °C | 46 °C");
  EXPECT_EQ(page.TemperatureRange()->Grid()->currentRow(), 0);
  EXPECT_FALSE(FContext.Project().Changed());
  // Row 0 is already the current row, so applying a choice must not depend on the current row
  // changing.
  page.TemperatureRange()->ChooseRow(0);
  EXPECT_EQ(material.FMaxShortTermTemperature.GetValueIn(foundation::tu_GradCelsius), 43);
  EXPECT_EQ(page.TemperatureRange()->text().toStdString(), "43 °C | 24 °C");
  EXPECT_TRUE(FContext.Project().Changed());
}

TEST_F(InputPages, WithoutAdhesiveAnchorsTheTemperatureRowDisappears) {
  // FRanges is left empty here, which stands for a selection without adhesive anchors.
  TfrmMaterial page(FContext);
  page.Init();
  page.show();
  page.UpdateVisibilities();
  EXPECT_EQ(page.TemperatureRange()->text(), QString());
  // The widget around the button is checked: the row has to go as a whole and not just the button
  // in it.
  EXPECT_FALSE(page.TemperatureRange()->parentWidget()->isVisible());
  EXPECT_TRUE(page.Control(iiReinforcementSplitting)->isVisible());  // ACI 318-11
  // ACI 318-08 knows splitting reinforcement too (D.5.2.7) and the calculation applies it.
  FContext.Position().SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_08);
  page.UpdateVisibilities();
  EXPECT_TRUE(page.Control(iiReinforcementSplitting)->isVisible());
}

TEST_F(InputPages, ProjectInformationIsStoredOnLeavingAndMarksTheProjectModified) {
  TfrmProjectInfo page(FContext);
  page.Init();
  auto* name = qobject_cast<QLineEdit*>(page.Control(cInfoContractor));
  name->setText("Fenwa Site Works");
  // QLineEdit emits editingFinished when the user presses Return or leaves the field, not after
  // setText(), so the test emits it.
  emit name->editingFinished();
  EXPECT_EQ(FContext.Project().ProjectInfo().FFirma.FName, "Fenwa Site Works");
  EXPECT_TRUE(FContext.Project().Changed());
  // Loading another project refills every field, the empty ones too, without marking it.
  FContext.Project().SetChanged(false);
  // Written into the model behind the page's back, as loading does. The emptied name shows whether
  // the reload also clears a field that held text.
  FContext.Project().ProjectInfo().FFirma.FName.clear();
  FContext.Project().ProjectInfo().FComment = "line 1\nline 2";
  page.NotifyChange(ciReloadEditors);
  EXPECT_EQ(name->text(), QString());
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(page.Control(iiProjectComment))->toPlainText(), "line 1\nline 2");
  EXPECT_FALSE(FContext.Project().Changed());
}

TEST_F(InputPages, TheDeadlineMayBeEmptyAndAWrongDateLeavesItEmpty) {
  TfrmProjectInfo page(FContext);
  page.Init();
  auto* date = qobject_cast<TNullableDateEdit*>(page.Control(iiProjectDeadline));
  date->setText("2027-02-30");
  // February has no 30th day, so the text gives no date and the deadline is stored as the null
  // date.
  date->Commit();
  emit date->Left();
  EXPECT_FALSE(date->IsValidDate());
  EXPECT_EQ(FContext.Project().ProjectInfo().FDeadline.Value, cNullDate);
  date->setText("2027-01-15");
  date->Commit();
  emit date->Left();
  // 1899-12-30 to 2027-01-15: 46402 days (2027-01-15 is serial date 46402).
  EXPECT_EQ(FContext.Project().ProjectInfo().FDeadline.Value, 46402);
  // A day chosen in the calendar: one day later, 46403.
  emit date->Calendar()->clicked(QDate(2027, 1, 16));
  // Stored by the calendar's click alone; the test calls no Commit() and emits no Left for it.
  EXPECT_EQ(FContext.Project().ProjectInfo().FDeadline.Value, 46403);
}

// The deadline is written as the calendar beside it and the report write dates, the locale's short date
// with four digits of the year (en_US month/day/year, es_ES day/month/year), and read back in that form
// or in ISO.
TEST_F(InputPages, TheDeadlineIsWrittenAndReadAsTheLocalesShortDate) {
  TfrmProjectInfo page(FContext);
  page.Init();
  auto* date = qobject_cast<TNullableDateEdit*>(page.Control(iiProjectDeadline));
  const struct {
    QLocale FLocale;
    const char* FShown;  // 2027-01-16
    const char* FTyped;  // 2027-01-15 in the locale's form
  } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "1/16/2027", "1/15/2027"},
               {QLocale(QLocale::Spanish, QLocale::Spain), "16/1/2027", "15/1/2027"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FShown);
    date->SetDisplayLocale(c.FLocale);
    // Sets the 16th first, so that the typed 15th has to change the stored date from 46403 to
    // 46402.
    emit date->Calendar()->clicked(QDate(2027, 1, 16));
    EXPECT_EQ(date->text(), c.FShown);
    EXPECT_EQ(date->Calendar()->locale(), c.FLocale);
    // 1899-12-30 to 2027-01-15: serial date 46402.
    for (const char* typed : {c.FTyped, "2027-01-15"}) {
      // "15/1/2027" tells the two orders apart: read with the month first it would be no date, as
      // there is no month 15.
      date->setText(typed);
      date->Commit();
      emit date->Left();
      EXPECT_EQ(FContext.Project().ProjectInfo().FDeadline.Value, 46402) << typed;
    }
  }
}

// A text edit of the project information selects its whole text at the first click after it took the
// focus and places the caret at the next; the date edit opens its calendar when it is entered (not again
// when the closed calendar hands the focus back) and a click selects its date.
TEST_F(InputPages, ProjectInformationEditsSelectTheirTextAndTheDateOpensItsCalendar) {
  FContext.Project().ProjectInfo().FName = "Bridge over the Fenwa";
  FContext.Project().ProjectInfo().FDeadline.Value = 46402;  // 2027-01-15
  TfrmProjectInfo page(FContext);
  page.Init();
  page.resize(1000, 600);
  page.show();
  page.activateWindow();
  // Without an active window the clicks would give no edit the focus, and the selection checks
  // below would say nothing about the page.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  auto* name = qobject_cast<QLineEdit*>(page.Control(iiProjectName));
  const QPoint left(4, name->height() / 2);
  QTest::mouseClick(name, Qt::LeftButton, {}, left);
  // Runs the event loop for a moment, so that anything the click put off until later has happened
  // before the selection is read.
  QTest::qWait(20);
  EXPECT_EQ(name->selectedText(), "Bridge over the Fenwa");
  QTest::mouseClick(name, Qt::LeftButton, {}, left);
  QTest::qWait(20);
  EXPECT_TRUE(name->selectedText().isEmpty()) << "the second click selected again";

  auto* date = qobject_cast<TNullableDateEdit*>(page.Control(iiProjectDeadline));
  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
  QTest::qWait(20);
  EXPECT_TRUE(date->Calendar()->isVisible());
  const QString shown = date->text();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(date->selectedText(), shown);
  date->Calendar()->hide();
  // This is the reason Qt gives when a closing pop-up hands the focus back. The edit must tell it
  // from being entered by the user, or closing the calendar would open it again.
  date->setFocus(Qt::PopupFocusReason);
  EXPECT_FALSE(date->Calendar()->isVisible()) << "the calendar opened again";
  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
  EXPECT_EQ(date->selectedText(), shown);
  // Opening, closing and selecting are no edits; the stored date is the one set at the start.
  EXPECT_EQ(FContext.Project().ProjectInfo().FDeadline.Value, 46402);
}

TEST_F(InputPages, TheFourTopGroupsShareTheWidth) {
  TfrmProjectInfo page(FContext);
  page.Init();
  page.resize(1000, 600);
  page.show();
  // Lets the resize and the layout take effect before the widths are read.
  QApplication::processEvents();
  // 1000 / 4 = 250 exactly, so neither page margins nor gaps between the groups may take any of
  // the width.
  for (QGroupBox* group : page.TopGroups()) EXPECT_EQ(group->width(), 250);
}

TEST_F(InputPages, TheWheelNeverTurnsAClosedComboBox) {
  TfrmMaterial page(FContext);
  page.Init();
  page.show();
  auto* box = qobject_cast<QComboBox*>(page.Control(iiInspection));
  const int before = box->currentIndex();
  QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // The test installs no event filter of its own; the page has to see to it that the wheel is
  // ignored.
  QApplication::sendEvent(box, &wheel);
  EXPECT_EQ(box->currentIndex(), before);
}

TEST_F(InputPages, ValuesChangedElsewhereReachThePageWithTheirItem) {
  TfrmLoads loads(FContext);
  loads.Init();
  FContext.Position().Loads().FN_u.SetValueAndUnit(7.5, foundation::fu_kN, true);  // typed in the picture
  // The edit does not watch the model; it shows the 7.5 kN after the item with its own id arrives.
  loads.NotifyChange(iiNu);
  EXPECT_EQ(qobject_cast<TNumberEdit*>(loads.Control(iiNu))->text().toStdString(), "7.50 kN");
  TfrmAnchorPlate plate(FContext);
  plate.Init();
  // Fills the edits once, so that the thickness edit starts with the 10.0 mm it still shows after
  // its own item below.
  plate.NotifyChange(ciReloadEditors);
  FContext.Position().Geometry().AnchorPlate().FWidth.SetValueAndUnit(300, lu_mm, true);
  FContext.Position().Geometry().AnchorPlate().FThickness.SetValueAndUnit(12, lu_mm, true);
  plate.NotifyChange(iiPlateWidth);
  plate.NotifyChange(iiPlateThickness);
  // Width and diameter show the one width; the thickness waits for the next item 3.
  EXPECT_EQ(qobject_cast<TNumberEdit*>(plate.Control(iiPlateWidth))->text().toStdString(), "300.0 mm");
  EXPECT_EQ(qobject_cast<TNumberEdit*>(plate.Control(iiPlateDiameter))->text().toStdString(), "300.0 mm");
  EXPECT_EQ(qobject_cast<TNumberEdit*>(plate.Control(iiPlateThickness))->text().toStdString(), "10.0 mm");
  plate.NotifyChange(ciReloadEditors);
  EXPECT_EQ(qobject_cast<TNumberEdit*>(plate.Control(iiPlateThickness))->text().toStdString(), "12.0 mm");
}

TEST_F(InputPages, TheLoadSymbolsFollowTheDesignMethod) {
  TfrmLoads page(FContext);
  page.Init();
  page.LoadResStrings();
  EXPECT_EQ(page.Symbol("Muz"), "{M}_{uz}");
  FContext.Position().SetDesignMethod(catalogue::TVerfahrenSelect::veTR029);
  // The symbols are made together with the texts, so a new design method shows after they are
  // loaded again. The subscript changes from u before the axis (uz) to d after it (yd).
  page.LoadResStrings();
  EXPECT_EQ(page.Symbol("Nu"), "{N}_{d}");
  EXPECT_EQ(page.Symbol("Vuy"), "{V}_{yd}");
}

TEST_F(InputPages, ScreenshotsOfEveryPage) {
  // Ranges, a four-anchor group and a set left edge bring out rows that would otherwise be missing
  // from the pictures.
  FContext.FRanges = {{43, 24}, {80, 50}};
  FContext.Position().Geometry().AnchorGroup().SetArrangement(TAnchorArrangement::da4_0);
  FContext.Position().Geometry().Concrete().FEdgeLeft = true;
  TfrmMaterial material(FContext);
  TfrmGeometry geometry(FContext);
  TfrmAnchorPlate plate(FContext);
  TfrmLoads loads(FContext);
  TfrmProjectInfo info(FContext);
  // All five pages stand on the one context and so show the same model. The visibilities come
  // last, after the page is filled and shown.
  for (TfrmCustom* page : std::vector<TfrmCustom*>{&material, &geometry, &plate, &loads, &info}) {
    page->Init();
    page->NotifyChange(ciReloadEditors);
    page->LoadResStrings();
    page->show();
    page->UpdateVisibilities();
  }
  SaveScreenshot(material, "page_material.png");
  SaveScreenshot(geometry, "page_geometry.png");
  SaveScreenshot(plate, "page_anchor_plate.png");
  SaveScreenshot(loads, "page_loads.png");
  SaveScreenshot(info, "page_project_info.png", 1000);
  geometry.Arrangement()->OpenDropDown();
  // Lets the opened pop-up be laid out before its size is taken for the image.
  QApplication::processEvents();
  QImage gallery(geometry.Arrangement()->Gallery()->size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; the white also lies under whatever the gallery leaves
  // transparent.
  gallery.fill(Qt::white);
  geometry.Arrangement()->Gallery()->render(&gallery);
  // save() returns false when the file cannot be written, for example because the folder does not
  // exist, and that fails the test.
  EXPECT_TRUE(gallery.save(PicturePath("page_geometry_gallery.png")));
}

}  // namespace
}  // namespace gui
