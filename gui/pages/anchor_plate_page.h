// The anchor plate page: whether there is a plate, its shape, width and length or diameter, thickness
// and, for the European method, the stand-off installation (input ids 2010-2015, 2025-2027).
// Threads: the interface thread only.
#pragma once

#include <map>
#include <string>

#include "gui/logic/input_visibility.h"
#include "gui/pages/input_page.h"

namespace gui {

class TfrmAnchorPlate : public TInputPage {
  Q_OBJECT
 public:
  explicit TfrmAnchorPlate(IInputPageContext& aContext, QWidget* aParent = nullptr);

  // Binds nothing: the controls are bound when item 3 arrives.
  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void UpdateVisibilities() override;
  void InitEditors();
  QWidget* Row(const std::string& aName) const { return FRows.at(aName); }

 private:
  std::map<std::string, QWidget*> FRows;
};

}  // namespace gui
