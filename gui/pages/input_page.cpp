#include "gui/pages/input_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPalette>

namespace gui {

QColor InputPageColour() {
  // 11250603 = 0xABAAAB read as the bytes red, green, blue of a Delphi colour.
  constexpr int colour = 11250603;
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

TFormelEditor* NewFormulaLabel(QWidget* aParent, const QString& aFormula) {
  auto* label = new TFormelEditor(aParent);
  label->SetAutoSize(true);
  label->SetAlignment(TAlignment::taLeftJustify);
  label->SetSubscriptSize(0.99);
  label->SetSupscriptSize(0.99);
  label->SetFormel(aFormula);
  return label;
}

TInputPage::TInputPage(IInputPageContext& aContext, QWidget* aParent)
    : TInputPage(aContext, std::make_unique<TAnchorEditors>(aContext), aParent) {}

TInputPage::TInputPage(IInputPageContext& aContext, std::unique_ptr<TAnchorEditors> aEditors,
                       QWidget* aParent)
    : TfrmCustom(aParent),
      FContext(aContext),
      FOwnedEditors(aEditors ? std::move(aEditors) : std::make_unique<TAnchorEditors>(aContext)),
      FEditors(*FOwnedEditors),
      FColumn(new QVBoxLayout(this)),
      FFilter(new TInputEventFilter(this)) {
  FEditors.SetContext(aContext);
  FColumn->setContentsMargins(6, 6, 6, 6);
}

void TInputPage::Init() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, InputPageColour());
  setPalette(palette);
  setAutoFillBackground(true);
}

void TInputPage::LoadResStrings() {
  for (const auto& [setter, id] : FCaptions) setter(Text(id));
}

QWidget* TInputPage::Control(std::int32_t aId) const {
  for (QWidget* child : findChildren<QWidget*>())
    if (TAnchorEditors::InputId(child) == aId) return child;
  return nullptr;
}

QString TInputPage::Text(std::int32_t aId) const {
  return QString::fromStdString(FContext.Text(aId));
}

void TInputPage::Caption(std::function<void(const QString&)> aSetter, std::int32_t aTextId) {
  if (aTextId != 0) FCaptions.emplace_back(std::move(aSetter), aTextId);
}

QGroupBox* TInputPage::AddGroup(std::int32_t aTextId) {
  auto* group = new QGroupBox(this);
  new QVBoxLayout(group);
  Caption([group](const QString& aText) { group->setTitle(aText); }, aTextId);
  FColumn->addWidget(group);
  return group;
}

QWidget* TInputPage::AddRow(QGroupBox* aGroup, std::int32_t aTextId, QWidget* aControl, std::int32_t aId) {
  auto* row = new QWidget(aGroup);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  if (aTextId != 0) {
    auto* caption = new QLabel(row);
    caption->setWordWrap(true);
    Caption([caption](const QString& aText) { caption->setText(aText); }, aTextId);
    layout->addWidget(caption, 1);
  } else {
    layout->addStretch(1);
  }
  aControl->setParent(row);
  aControl->setMinimumWidth(110);
  // A box's items change with the language, the unit system and the edition; its width follows them,
  // not the items it had when it was first shown.
  if (auto* box = qobject_cast<QComboBox*>(aControl)) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  layout->addWidget(aControl);
  if (aId != 0) aControl->setProperty("InputId", aId);
  aGroup->layout()->addWidget(row);
  return row;
}

QLabel* TInputPage::AddLabel(QGroupBox* aGroup, std::int32_t aTextId) {
  auto* label = new QLabel(aGroup);
  label->setWordWrap(true);
  Caption([label](const QString& aText) { label->setText(aText); }, aTextId);
  aGroup->layout()->addWidget(label);
  return label;
}

QCheckBox* TInputPage::AddCheck(QGroupBox* aGroup, std::int32_t aTextId, std::int32_t aId) {
  auto* box = new QCheckBox(aGroup);
  box->setProperty("InputId", aId);
  Caption([box](const QString& aText) { box->setText(aText); }, aTextId);
  aGroup->layout()->addWidget(box);
  return box;
}

void TInputPage::Finish() {
  FColumn->addStretch(1);
  FFilter->InstallOn(this);
}

}  // namespace gui
