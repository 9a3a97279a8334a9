#include "gui/pages/geometry_page.h"

#include <QCoreApplication>
#include <QHBoxLayout>

#include "core/app/model/anchor_types_to_str.h"
#include "gui/logic/change_items.h"
#include "gui/logic/input_ids.h"

namespace gui {

namespace {

constexpr std::int32_t cTextAnchor = 20000049;
constexpr std::int32_t cTextAnchors = 20012340;
const int cGroupCounts[] = {1, 2, 3, 4, 6, 8};

}  // namespace

TfrmGeometry::TfrmGeometry(IInputPageContext& aContext, QWidget* aParent)
    : TInputPage(aContext, aParent), FArrangement(new TArrangementCombo(this)) {
  QGroupBox* anchor = AddGroup(cTextAnchor);
  AddRow(anchor, 0, FArrangement);
  FRows["eccentricityHeadline"] = AddLabel(anchor, 20000215);
  FRows["groupY"] = AddSymbolRow(anchor, "y", iiGroupPositionY);
  FRows["groupZ"] = AddSymbolRow(anchor, "z", iiGroupPositionZ);
  FRows["spacingHeadline"] = AddLabel(anchor, 20000629);
  FRows["y1"] = AddSymbolRow(anchor, QStringLiteral("{y}_{1}"), iiSpacingY1);
  FRows["y2"] = AddSymbolRow(anchor, QStringLiteral("{y}_{2}"), iiSpacingY2);
  FRows["z1"] = AddSymbolRow(anchor, QStringLiteral("{z}_{1}"), iiSpacingZ1);
  FRows["z2"] = AddSymbolRow(anchor, QStringLiteral("{z}_{2}"), iiSpacingZ2);
  FRows["rotationHeadline"] = AddLabel(anchor, 20000134);
  FRows["rotation"] = AddRow(anchor, 20000134, new TAngleSpin(this), iiRotationAngle);
  QGroupBox* edges = AddGroup(20000133);
  AddEdgeRow(edges, 20000106, iiEdgeLeft, iiEdgeDistanceLeft, "edgeLeft");
  AddEdgeRow(edges, 20000107, iiEdgeRight, iiEdgeDistanceRight, "edgeRight");
  AddEdgeRow(edges, 20000109, iiEdgeTop, iiEdgeDistanceTop, "edgeTop");
  AddEdgeRow(edges, 20000108, iiEdgeBottom, iiEdgeDistanceBottom, "edgeBottom");
  AddRow(edges, 20000038, new TNumberEdit(this), iiConcreteThickness);
  QGroupBox* profile = AddGroup(20000628);
  FRows["profile"] = profile;
  AddLabel(profile, 20000101);
  AddSymbolRow(profile, "y", iiProfilePositionY);
  AddSymbolRow(profile, "z", iiProfilePositionZ);
  Finish();
  connect(FArrangement->Gallery(), &TArrangementGallery::ItemClicked, this, &TfrmGeometry::ChooseArrangement);
  connect(FArrangement, &TArrangementCombo::DropDownOpening, this, &TfrmGeometry::FillGallery);
}

QWidget* TfrmGeometry::AddSymbolRow(QGroupBox* aGroup, const QString& aSymbol, std::int32_t aId) {
  QWidget* row = AddRow(aGroup, 0, new TNumberEdit(this), aId);
  static_cast<QHBoxLayout*>(row->layout())->insertWidget(0, NewFormulaLabel(row, aSymbol));
  return row;
}

QWidget* TfrmGeometry::AddEdgeRow(QGroupBox* aGroup, std::int32_t aTextId, std::int32_t aCheckId,
                                  std::int32_t aEditId, const std::string& aName) {
  auto* row = new QWidget(aGroup);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new QCheckBox(row);
  box->setProperty("InputId", aCheckId);
  Caption([box](const QString& aText) { box->setText(aText); }, aTextId);
  auto* edit = new TNumberEdit(row);
  edit->setProperty("InputId", aEditId);
  edit->setMinimumWidth(110);
  layout->addWidget(box, 1);
  layout->addWidget(edit);
  aGroup->layout()->addWidget(row);
  FRows[aName] = edit;
  return row;
}

void TfrmGeometry::Init() {
  TInputPage::Init();
  InitEditors();
}

void TfrmGeometry::InitEditors() {
  for (std::int32_t id : {iiEdgeLeft, iiEdgeRight, iiEdgeTop, iiEdgeBottom})
    FEditors.BindCheck(qobject_cast<QCheckBox*>(Control(id)), id);
  for (std::int32_t id : {iiGroupPositionY, iiGroupPositionZ, iiSpacingY1, iiSpacingY2, iiSpacingZ1,
                          iiSpacingZ2, iiEdgeDistanceLeft, iiEdgeDistanceRight, iiEdgeDistanceTop,
                          iiEdgeDistanceBottom, iiConcreteThickness, iiProfilePositionY, iiProfilePositionZ})
    FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(id)), id);
  FEditors.BindAngle(qobject_cast<TAngleSpin*>(Control(iiRotationAngle)), iiRotationAngle);
  FillGallery();
}

void TfrmGeometry::Rebind(std::int32_t aId) {
  QWidget* control = Control(aId);
  if (auto* edit = qobject_cast<TNumberEdit*>(control)) FEditors.BindNumber(edit, aId);
  if (auto* box = qobject_cast<QCheckBox*>(control)) FEditors.BindCheck(box, aId);
  if (auto* spin = qobject_cast<TAngleSpin*>(control)) FEditors.BindAngle(spin, aId);
}

void TfrmGeometry::FillGallery() {
  std::vector<QString> groups;
  for (const int count : cGroupCounts)
    groups.push_back(QString::number(count) + ' ' + Text(count == 1 ? cTextAnchor : cTextAnchors));
  std::vector<QString> items;
  for (int value = 0; value < cArrangementCount; ++value)
    items.push_back(QString::fromStdString(
        core::TToStr::AnchorArrangement(static_cast<core::TAnchorArrangement>(value))));
  const int current = static_cast<int>(Position().Geometry().AnchorGroup().Arrangement());
  const bool known = current >= 0 && current < cArrangementCount;
  FArrangement->Gallery()->Fill(groups, items, known ? current : -1);
  FArrangement->ShowItem(known ? current : -1, known ? items[static_cast<std::size_t>(current)] : QString());
}

void TfrmGeometry::ChooseArrangement(int aValue) {
  FArrangement->CloseDropDown();
  FArrangement->setFocus();
  core::TAnchorGroup& group = Position().Geometry().AnchorGroup();
  // The current arrangement chosen again builds its layout where the anchors are another group (a file
  // may hold one): the way back to the layout the name promises.
  if (aValue < 0 || aValue >= cArrangementCount ||
      (aValue == static_cast<int>(group.Arrangement()) && group.IsItsLayout())) {
    FillGallery();
    return;
  }
  const auto arrangement = static_cast<core::TAnchorArrangement>(aValue);
  group.SetArrangement(arrangement);
  FillGallery();
  core::TAnchorProject& project = FEditors.Project();
  if (arrangement != core::TAnchorArrangement::da1_0 && !Position().Geometry().AnchorPlate().FVisible) {
    Position().Geometry().AnchorPlate().FVisible = true;
    project.QueueNotifyChange(ciReloadEditors);
    project.QueueNotifyChange(12);
  }
  // A new arrangement is an edit of the position like any other: closing must ask to save it.
  FEditors.MarkModified(iiArrangement);
  project.QueueNotifyChange(11);
}

void TfrmGeometry::NotifyChange(std::int32_t aLastChangedItem) {
  switch (aLastChangedItem) {
    case ciReloadEditors:
      InitEditors();
      break;
    case iiConcreteThickness:
    case iiEdgeLeft:
    case iiEdgeDistanceLeft:
    case iiEdgeRight:
    case iiEdgeDistanceRight:
    case iiEdgeBottom:
    case iiEdgeDistanceBottom:
    case iiEdgeTop:
    case iiEdgeDistanceTop:
    case iiSpacingY1:
    case iiSpacingY2:
    case iiSpacingZ1:
    case iiSpacingZ2:
      Rebind(aLastChangedItem);
      break;
    case iiArrangement:
      for (std::int32_t id : {iiSpacingY1, iiSpacingY2, iiSpacingZ1, iiSpacingZ2, iiRotationAngle})
        Rebind(id);
      break;
    default:
      break;
  }
}

void TfrmGeometry::LoadResStrings() {
  TInputPage::LoadResStrings();
  FillGallery();
}

void TfrmGeometry::UpdateVisibilities() {
  const TGeometryVisibility v = GeometryVisibility(Position());
  FRows["edgeLeft"]->setVisible(v.FEdgeDistanceLeft);
  FRows["edgeRight"]->setVisible(v.FEdgeDistanceRight);
  FRows["edgeTop"]->setVisible(v.FEdgeDistanceTop);
  FRows["edgeBottom"]->setVisible(v.FEdgeDistanceBottom);
  FRows["rotationHeadline"]->setVisible(v.FRotation);
  FRows["rotation"]->setVisible(v.FRotation);
  FRows["eccentricityHeadline"]->setVisible(v.FGroupEccentricity);
  FRows["groupY"]->setVisible(v.FGroupEccentricity);
  FRows["groupZ"]->setVisible(v.FGroupEccentricity);
  FRows["profile"]->setVisible(v.FGroupEccentricity);
  FRows["y1"]->setVisible(v.FSpacings.FY1);
  FRows["y2"]->setVisible(v.FSpacings.FY2);
  FRows["z1"]->setVisible(v.FSpacings.FZ1);
  FRows["z2"]->setVisible(v.FSpacings.FZ2);
  FRows["spacingHeadline"]->setVisible(v.FSpacings.Any());
}

}  // namespace gui
