/*
 * Builds the rows of the plate and stand-off groups and keeps them by name, so that they can be
 * shown or hidden later. The constructor only creates controls; they get their values when
 * ciReloadEditors arrives and InitEditors binds them. Later change items re-bind just the edits
 * whose value they affect.
 */
#include "gui/pages/anchor_plate_page.h"

#include <QHBoxLayout>

#include "gui/logic/change_items.h"
#include "gui/logic/input_ids.h"

namespace gui {

namespace {

// Puts the symbol before the row's last layout item: in a layout of three items it becomes the
// third. The cast is unchecked, so aRow must have a QHBoxLayout.
QWidget* WithSymbol(QWidget* aRow, const char* aSymbol) {
  auto* symbol = NewFormulaLabel(aRow, QString::fromUtf8(aSymbol));
  auto* layout = static_cast<QHBoxLayout*>(aRow->layout());
  layout->insertWidget(layout->count() - 1, symbol);
  return aRow;
}

}  // namespace

TfrmAnchorPlate::TfrmAnchorPlate(IInputPageContext& aContext, QWidget* aParent)
    : TInputPage(aContext, aParent) {
  QGroupBox* dimensions = AddGroup(20000015);
  FRows["visible"] = AddCheck(dimensions, 20000647, iiPlateVisible);
  FRows["shape"] = AddRow(dimensions, 20000864, new QComboBox(this), iiPlateShape);
  FRows["width"] = WithSymbol(AddRow(dimensions, 20000156, new TNumberEdit(this), iiPlateWidth), "y");
  FRows["length"] = WithSymbol(AddRow(dimensions, 20000157, new TNumberEdit(this), iiPlateLength), "z");
  FRows["diameter"] = AddRow(dimensions, 20000865, new TNumberEdit(this), iiPlateDiameter);
  FRows["thickness"] = AddRow(dimensions, 20000258, new TNumberEdit(this), iiPlateThickness);
  QGroupBox* standOff = AddGroup(20000808);
  // The whole group box is kept as a row, so hiding it also hides the type combo, which has no
  // entry of its own.
  FRows["standOff"] = standOff;
  AddRow(standOff, 20000808, new QComboBox(this), iiStandOffType);
  FRows["standOffDistance"] = AddRow(standOff, 20000814, new TNumberEdit(this), iiStandOffDistance);
  FRows["standOffRestraint"] = AddRow(standOff, 20000815, new TNumberEdit(this), iiStandOffRestraint);
  Finish();
}

void TfrmAnchorPlate::Init() {
  TInputPage::Init();
}

void TfrmAnchorPlate::InitEditors() {
  // Each cast must name the class the constructor created for that id; another class gives null,
  // which the binder dereferences.
  FEditors.BindCheck(qobject_cast<QCheckBox*>(Control(iiPlateVisible)), iiPlateVisible);
  FEditors.BindCombo(qobject_cast<QComboBox*>(Control(iiPlateShape)), iiPlateShape);
  for (std::int32_t id : {iiPlateWidth, iiPlateLength, iiPlateDiameter, iiPlateThickness})
    FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(id)), id);
  FEditors.BindCombo(qobject_cast<QComboBox*>(Control(iiStandOffType)), iiStandOffType);
  for (std::int32_t id : {iiStandOffDistance, iiStandOffRestraint})
    FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(id)), id);
}

void TfrmAnchorPlate::NotifyChange(std::int32_t aLastChangedItem) {
  switch (aLastChangedItem) {
    // Everything is bound again, which also refills the combo items and renews number formats and
    // limits.
    case ciReloadEditors:
      InitEditors();
      break;
    case iiPlateWidth:
    case iiPlateDiameter:
      // Both show the one width of the plate.
      for (std::int32_t id : {iiPlateWidth, iiPlateDiameter})
        FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(id)), id);
      break;
    case iiPlateLength:
      FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(iiPlateLength)), iiPlateLength);
      break;
    default:
      break;
  }
}

void TfrmAnchorPlate::UpdateVisibilities() {
  const TPlateVisibility v = PlateVisibility(Position());
  // The names must match those used in the constructor: operator[] adds a null pointer for an
  // unknown name, and setVisible would then be called on it.
  FRows["shape"]->setVisible(v.FShape);
  FRows["width"]->setVisible(v.FWidth);
  FRows["length"]->setVisible(v.FLength);
  FRows["diameter"]->setVisible(v.FDiameter);
  FRows["thickness"]->setVisible(v.FThickness);
  FRows["standOff"]->setVisible(v.FStandOff);
  FRows["standOffDistance"]->setVisible(v.FStandOffDistance);
  // The restraint shares the distance's flag, so the two rows appear and disappear together.
  FRows["standOffRestraint"]->setVisible(v.FStandOffDistance);
}

}  // namespace gui
