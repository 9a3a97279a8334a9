// The editor binder of the input pages: it ties each control to its input id (kept in the control's
// "InputId" property), formats and fills the control from the current position of the project, and on
// a user edit writes the value back through the input table, marks the project modified and queues the
// id and the row's further change items. Filling a control never looks like an edit: every setter is
// silent (QSignalBlocker). The binder works on the position that is current when the event arrives.
// Ownership: the binder observes the context and the controls. The page owns the binder and its
// controls; the controls' connections end with either of them, so no event reaches a binder that is gone.
// Threads: the interface thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/app/model/anchor_project.h"
#include "gui/logic/input_values.h"
#include "gui/pages/input_editors.h"

namespace catalogue {
class TSprache;
}

namespace gui {

// What the input pages need of the running program.
class IInputPageContext {
 public:
  virtual ~IInputPageContext() = default;
  // The open project; its current position is what the pages show.
  virtual core::TAnchorProject& Project() = 0;
  // The text of aId in the current language.
  virtual std::string Text(std::int32_t aId) const = 0;
  // The (short-term, long-term) temperature pairs the current adhesive anchors of the position's design
  // method are approved for, as plain numbers of the temperature display unit; repeated pairs allowed.
  virtual std::vector<std::pair<double, double>> TemperatureRanges() = 0;
  // The program's language now (null: none chosen); the calendars follow it.
  virtual const catalogue::TSprache* CurrentLanguage() const { return nullptr; }
};

class TAnchorEditors : public QObject {
  Q_OBJECT
 public:
  explicit TAnchorEditors(IInputPageContext& aContext, QObject* aParent = nullptr);

  // A binder that the class registry builds has no context yet: the page gives it its own before the
  // first binding.
  void SetContext(IInputPageContext& aContext) { FContext = &aContext; }
  core::TAnchorProject& Project() const { return FContext->Project(); }
  core::TAnchorPosition& Position() const { return *FContext->Project().CurrentPosition(); }
  IInputPageContext& Context() const { return *FContext; }

  // Each stores aId on the control (0 keeps the id it has), formats and fills it silently from the
  // model, and hooks its edit events once.
  void BindNumber(TNumberEdit* aEdit, std::int32_t aId);
  void BindCheck(QCheckBox* aBox, std::int32_t aId);
  // Refills the items; a stored value that is none of them shows no selection and stays stored.
  void BindCombo(QComboBox* aBox, std::int32_t aId);
  // The same with the items given (a binder that offers its own list).
  void BindComboItems(QComboBox* aBox, std::int32_t aId, const std::vector<TChoiceItem>& aItems);
  void BindAngle(TAngleSpin* aSpin, std::int32_t aId);
  void BindText(QLineEdit* aEdit, std::int32_t aId);
  void BindMemo(QPlainTextEdit* aMemo, std::int32_t aId);
  void BindDate(TNullableDateEdit* aEdit, std::int32_t aId);

  // The id as the project's last changed item, the project modified (which queues the id) and the
  // row's further change items in their order.
  void ReportChange(std::int32_t aId);
  // The project modified under aId (queues aId only).
  void MarkModified(std::int32_t aId);

  static std::int32_t InputId(const QObject* aControl);

 protected:
  TAnchorEditors() = default;

 private:
  // Stores the id; true the first time the control is bound (then the caller hooks its events).
  bool Tag(QWidget* aControl, std::int32_t& aId);
  void FillCombo(QComboBox* aBox, std::int32_t aId, const std::vector<TChoiceItem>& aItems);
  void NumberLeft(TNumberEdit* aEdit);
  void CheckClicked(QCheckBox* aBox);
  void ComboChanged(QComboBox* aBox);
  void AngleChanged(TAngleSpin* aSpin);
  void InfoTextLeft(std::int32_t aId, const QString& aText);
  void DateLeft(TNullableDateEdit* aEdit);

  IInputPageContext* FContext = nullptr;
};

// Days since 1899-12-30 and back; cNullDate is the invalid date.
QDate DateOfDays(double aDays);
double DaysOfDate(const QDate& aDate);

}  // namespace gui
