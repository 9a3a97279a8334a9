/*
 * Ties each editing control to one input id and carries values both ways between the control and
 * the open project. A Bind call stores the id on the control, hooks its event the first time only,
 * then fills the control from the model with its signals held back. When the user edits or leaves
 * the control, the handler reads the id back from it, writes the value and reports a change only
 * if the model took one. Numbers, flags, choices and angles go through the current position; texts
 * and the deadline go to the project information.
 */
#include "gui/pages/anchor_editors.h"

#include <QSignalBlocker>
#include <cmath>

#include "gui/logic/input_values.h"
#include "gui/logic/number_input.h"
#include "persistence/xpersistence_persist.h"

namespace gui {

namespace {

// Dynamic properties on the control itself, so the binder needs no list of controls; a control
// without the property reads as id 0.
constexpr const char* cIdProperty = "InputId";
constexpr const char* cBoundProperty = "InputBound";

const QDate cDayZero(1899, 12, 30);

}  // namespace

// The empty date edit is the project file's empty date: a cleared deadline saves and opens again.
static_assert(cNullDate == persistence::xPersistence::cEmptyDate);

QDate DateOfDays(double aDays) {
  // The bound comes before the cast because converting a double that does not fit the integer type
  // is undefined.
  if (!std::isfinite(aDays) || aDays == cNullDate || std::abs(aDays) > 3.0e6) return {};
  // Rounds down to the day, so a time of day is dropped: 2.75 gives 1900-01-01, and -0.25 gives
  // 1899-12-29.
  return cDayZero.addDays(static_cast<qint64>(std::floor(aDays)));
}

double DaysOfDate(const QDate& aDate) {
  return aDate.isValid() ? static_cast<double>(cDayZero.daysTo(aDate)) : cNullDate;
}

TAnchorEditors::TAnchorEditors(IInputPageContext& aContext, QObject* aParent)
    : QObject(aParent), FContext(&aContext) {}

std::int32_t TAnchorEditors::InputId(const QObject* aControl) {
  return aControl ? aControl->property(cIdProperty).toInt() : 0;
}

// aId goes both ways: a non-zero id is stored, and 0 is replaced by the id already on the control.
// The handlers look the id up when the event comes, so a control bound again under another id
// reports the new one through its single connection.
bool TAnchorEditors::Tag(QWidget* aControl, std::int32_t& aId) {
  if (aId != 0) aControl->setProperty(cIdProperty, aId);
  aId = InputId(aControl);
  if (aControl->property(cBoundProperty).toBool()) return false;
  aControl->setProperty(cBoundProperty, true);
  return true;
}

void TAnchorEditors::ReportChange(std::int32_t aId) {
  // Comes first so that aId is queued ahead of the row's further items.
  MarkModified(aId);
  if (const TInputItem* item = FindInputItem(aId))
    for (std::int32_t further : item->FFurther) Project().QueueNotifyChange(further);
}

void TAnchorEditors::MarkModified(std::int32_t aId) {
  // The id must be set before SetChanged, which queues the last changed item.
  Project().SetLastChangedItem(aId);
  Project().SetChanged(true);
}

void TAnchorEditors::BindNumber(TNumberEdit* aEdit, std::int32_t aId) {
  if (Tag(aEdit, aId)) connect(aEdit, &TNumberEdit::Left, this, [this, aEdit] { NumberLeft(aEdit); });
  const TInputItem* item = FindInputItem(aId);
  const std::optional<double> value = ModelNumber(Position(), aId);
  // An id without a number keeps the edit bound but neither formatted nor filled.
  if (!item || !value) return;
  // Format and limits are worked out anew at each binding, because the limits depend on the
  // position's unit system.
  const TNumberFormat format = NumberFormatOf(item->FQuantity);
  aEdit->SetFormat(format.FDecimals, format.FSuffix, LimitsOf(item->FLimits, Position().GetUnitSystem()),
                   item->FQuantity);
  aEdit->SetValueSilently(*value);
}

void TAnchorEditors::NumberLeft(TNumberEdit* aEdit) {
  const std::int32_t id = InputId(aEdit);
  // Taken before the write: the change items re-bind the edit.
  const std::string message =
      EntryMessage(aEdit->LastEntry(), aEdit->LastText(), aEdit->Format(), aEdit->Limits(),
                   [this](std::int32_t aText) { return FContext->Text(aText); });
  // Set even when the write below changes nothing: leaving an edit untouched makes it the last
  // changed item without marking the project modified.
  Project().SetLastChangedItem(id);
  if (WriteNumber(Position(), id, aEdit->Value())) ReportChange(id);
  if (!message.empty()) aEdit->ShowMessage(QString::fromStdString(message));
}

void TAnchorEditors::BindCheck(QCheckBox* aBox, std::int32_t aId) {
  // clicked comes from the user's click and not from setChecked, so filling the box cannot start a
  // write.
  if (Tag(aBox, aId)) connect(aBox, &QCheckBox::clicked, this, [this, aBox] { CheckClicked(aBox); });
  const QSignalBlocker blocker(aBox);
  aBox->setChecked(ModelFlag(Position(), aId).value_or(false));
}

void TAnchorEditors::CheckClicked(QCheckBox* aBox) {
  const std::int32_t id = InputId(aBox);
  Project().SetLastChangedItem(id);
  if (WriteFlag(Position(), id, aBox->isChecked())) ReportChange(id);
}

void TAnchorEditors::BindCombo(QComboBox* aBox, std::int32_t aId) {
  if (Tag(aBox, aId))
    connect(aBox, qOverload<int>(&QComboBox::activated), this, [this, aBox](int) { ComboChanged(aBox); });
  FillCombo(aBox, aId,
            ChoiceItems(Position(), aId, [this](std::int32_t aText) { return FContext->Text(aText); }));
}

void TAnchorEditors::BindComboItems(QComboBox* aBox, std::int32_t aId,
                                    const std::vector<TChoiceItem>& aItems) {
  if (Tag(aBox, aId))
    connect(aBox, qOverload<int>(&QComboBox::activated), this, [this, aBox](int) { ComboChanged(aBox); });
  FillCombo(aBox, aId, aItems);
}

void TAnchorEditors::FillCombo(QComboBox* aBox, std::int32_t aId, const std::vector<TChoiceItem>& aItems) {
  // Adding the first item to an empty combo box selects it and emits currentIndexChanged; the
  // blocker keeps listeners from taking that for a choice.
  const QSignalBlocker blocker(aBox);
  aBox->clear();
  // The value travels as item data, so ComboChanged depends neither on the item's position nor on
  // its translated text.
  for (const TChoiceItem& item : aItems) aBox->addItem(QString::fromStdString(item.FText), item.FValue);
  const std::optional<int> value = ModelChoice(Position(), aId);
  // Always set, also to -1, since otherwise the first item would stay selected and show a value
  // the model does not hold.
  aBox->setCurrentIndex(value ? IndexOfChoice(aItems, *value) : -1);
}

void TAnchorEditors::ComboChanged(QComboBox* aBox) {
  const std::int32_t id = InputId(aBox);
  Project().SetLastChangedItem(id);
  // Without a selection currentData().toInt() would yield 0, which would be written as if it had
  // been chosen.
  if (aBox->currentIndex() < 0) return;
  if (WriteChoice(Position(), id, aBox->currentData().toInt())) ReportChange(id);
}

void TAnchorEditors::BindAngle(TAngleSpin* aSpin, std::int32_t aId) {
  if (Tag(aSpin, aId)) connect(aSpin, &TAngleSpin::Changed, this, [this, aSpin] { AngleChanged(aSpin); });
  aSpin->SetValueSilently(ModelNumber(Position(), aId).value_or(0));
}

void TAnchorEditors::AngleChanged(TAngleSpin* aSpin) {
  const std::int32_t id = InputId(aSpin);
  Project().SetLastChangedItem(id);
  bool changed = false;
  // WriteRotation returns the angle to show, which may differ from the one entered; it goes back
  // silently so that the spin does not report its own correction.
  aSpin->SetValueSilently(WriteRotation(Position(), aSpin->Value(), changed));
  if (changed) ReportChange(id);
}

void TAnchorEditors::BindText(QLineEdit* aEdit, std::int32_t aId) {
  if (Tag(aEdit, aId)) {
    // editingFinished comes on Enter and again when the focus leaves; the second call finds the
    // text equal in InfoTextLeft and does nothing.
    connect(aEdit, &QLineEdit::editingFinished, this,
            [this, aEdit] { InfoTextLeft(InputId(aEdit), aEdit->text()); });
    new TSelectOnFirstClick(aEdit);
  }
  const QSignalBlocker blocker(aEdit);
  const std::string* text = InfoText(Project().ProjectInfo(), aId);
  aEdit->setText(text ? QString::fromStdString(*text) : QString());
}

void TAnchorEditors::BindMemo(QPlainTextEdit* aMemo, std::int32_t aId) {
  if (Tag(aMemo, aId)) {
    // A memo has no leave signal of its own: its focus-out is watched by the page's filter below.
    class TLeaveFilter : public QObject {
     public:
      TLeaveFilter(TAnchorEditors* aEditors, QPlainTextEdit* aMemo)
          : QObject(aMemo), FEditors(aEditors), FMemo(aMemo) {}
      // Returns false for every event, so the memo still handles its own focus change. The class
      // is local to this member function, which gives it access to the private InfoTextLeft.
      bool eventFilter(QObject*, QEvent* aEvent) override {
        if (aEvent->type() == QEvent::FocusOut) FEditors->InfoTextLeft(InputId(FMemo), FMemo->toPlainText());
        return false;
      }

     private:
      TAnchorEditors* FEditors;
      QPlainTextEdit* FMemo;
    };
    aMemo->installEventFilter(new TLeaveFilter(this, aMemo));
  }
  const QSignalBlocker blocker(aMemo);
  const std::string* text = InfoText(Project().ProjectInfo(), aId);
  aMemo->setPlainText(text ? QString::fromStdString(*text) : QString());
}

void TAnchorEditors::InfoTextLeft(std::int32_t aId, const QString& aText) {
  std::string* field = InfoText(Project().ProjectInfo(), aId);
  const std::string text = aText.toStdString();
  // An id without an information text is ignored, and an equal text returns early, so merely
  // passing through a field does not make the project modified.
  if (!field || *field == text) return;
  *field = text;
  // The project information belongs to the saved project: closing must ask to save it.
  MarkModified(aId);
}

void TAnchorEditors::BindDate(TNullableDateEdit* aEdit, std::int32_t aId) {
  if (Tag(aEdit, aId)) connect(aEdit, &TNullableDateEdit::Left, this, [this, aEdit] { DateLeft(aEdit); });
  // The deadline is the only date bound here; aId decides what is reported, not what is read.
  aEdit->SetDateSilently(DateOfDays(Project().ProjectInfo().FDeadline.Value));
}

void TAnchorEditors::DateLeft(TNullableDateEdit* aEdit) {
  const double days = DaysOfDate(aEdit->Date());
  persistence::TDate& deadline = Project().ProjectInfo().FDeadline;
  // A stored value may carry a fraction the edit cannot show: with 2.75 stored and 1900-01-01
  // displayed, days is 2, yet the day is the same and the value stays. The validity test keeps two
  // invalid dates from counting as equal, so an empty edit replaces an unusable stored number with
  // cNullDate.
  if (deadline.Value == days || (DateOfDays(deadline.Value) == aEdit->Date() && aEdit->Date().isValid()))
    return;
  deadline.Value = days;
  MarkModified(InputId(aEdit));
}

}  // namespace gui
