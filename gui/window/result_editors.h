// The editor binder of the result page's anchor filter: the check boxes of 7001, 7002, 7005 and 7006
// show the position's filter flags, the combo box of 7003 its diameter unit. Filling never looks like
// an edit (the setters are silent). A user edit that changes the filter stores it through the
// session, which marks the project changed under the input id (queuing it); then the edit's further
// items are queued (a calculation; for the diameter unit first item 23).
// Ownership: the binder observes the session and the controls; the page owns all of them.
// Threads: the interface thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QObject>
#include <cstdint>

#include "gui/window/window_session.h"

namespace gui {

class TResultEditors : public QObject {
  Q_OBJECT
 public:
  explicit TResultEditors(IWindowSession& aSession, QObject* aParent = nullptr);

  // Stores aId on the control, shows the model's value silently and hooks the edit event once.
  void InitCxCheckBox(QCheckBox* aBox, std::int32_t aId);
  void InitFilterDiameterUnit(QComboBox* aBox, std::int32_t aId);

  static std::int32_t InputId(const QObject* aControl);

 private:
  // True the first time the control is bound.
  bool Tag(QObject* aControl, std::int32_t aId);
  void CheckBoxValueChanged(QCheckBox* aBox);
  void ComboBoxValueChanged(QComboBox* aBox);
  void Store(const TAnchorFilterState& aState, std::int32_t aId);

  IWindowSession& FSession;
};

}  // namespace gui
