/*
 * Ties the result page's filter controls to the session's anchor filter. Each Init method tags a
 * control with its input id, connects it on the first call and then fills it with its signals
 * blocked, so a fill can be repeated after a reset or a language change. An edit changes a copy of
 * the filter state, and Store passes the copy on if the write helper accepted the change.
 */
#include "gui/window/result_editors.h"

#include <QSignalBlocker>
#include <QVariant>

namespace gui {

namespace {

constexpr const char* cInputIdProperty = "InputId";

}  // namespace

TResultEditors::TResultEditors(IWindowSession& aSession, QObject* aParent)
    : QObject(aParent), FSession(aSession) {}

// Gives 0 for a null control and for one without the property. An id of 0 would therefore look
// unbound on each call and be connected again.
std::int32_t TResultEditors::InputId(const QObject* aControl) {
  return aControl ? aControl->property(cInputIdProperty).toInt() : 0;
}

bool TResultEditors::Tag(QObject* aControl, std::int32_t aId) {
  const bool first = InputId(aControl) == 0;
  aControl->setProperty(cInputIdProperty, aId);
  return first;
}

void TResultEditors::InitCxCheckBox(QCheckBox* aBox, std::int32_t aId) {
  if (Tag(aBox, aId)) connect(aBox, &QCheckBox::toggled, this, [this, aBox] { CheckBoxValueChanged(aBox); });
  const QSignalBlocker silent(aBox);
  aBox->setChecked(FilterFlag(FSession.AnchorFilter(), aId).value_or(false));
}

void TResultEditors::InitFilterDiameterUnit(QComboBox* aBox, std::int32_t aId) {
  if (Tag(aBox, aId)) {
    connect(aBox, &QComboBox::currentIndexChanged, this, [this, aBox] { ComboBoxValueChanged(aBox); });
  }
  const QSignalBlocker silent(aBox);
  aBox->clear();
  for (const TChoiceItem& item :
       DiameterUnitItems([this](std::int32_t aText) { return FSession.Text(aText); }))
    aBox->addItem(QString::fromStdString(item.FText), item.FValue);
  aBox->setCurrentIndex(aBox->findData(FSession.AnchorFilter().FDiameterType));
}

void TResultEditors::CheckBoxValueChanged(QCheckBox* aBox) {
  const std::int32_t id = InputId(aBox);
  TAnchorFilterState state = FSession.AnchorFilter();
  if (WriteFilterFlag(state, id, aBox->isChecked())) Store(state, id);
}

void TResultEditors::ComboBoxValueChanged(QComboBox* aBox) {
  const std::int32_t id = InputId(aBox);
  TAnchorFilterState state = FSession.AnchorFilter();
  // Index -1 means no entry is selected, as when findData met no match.
  if (aBox->currentIndex() >= 0 && WriteDiameterType(state, aBox->currentData().toInt())) Store(state, id);
}

void TResultEditors::Store(const TAnchorFilterState& aState, std::int32_t aId) {
  // Stored before the queuing, so a listener that runs inside QueueChange already reads the new
  // state.
  FSession.SetAnchorFilter(aState, aId);
  for (const std::int32_t item : FilterEditItems(aId)) FSession.QueueChange(item);
}

}  // namespace gui
