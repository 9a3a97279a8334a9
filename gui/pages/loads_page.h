// The loads page: the factored loads N, V_y, V_z, M_x, M_y, M_z of the current position, the ACI 318
// load conditions and load factors, and the seismic data (input ids 3001-3009, 10000-10007). Loads the
// arrangement and load point cannot take are hidden (load_positions.h); a hidden load keeps its value.
// Threads: the interface thread only.
#pragma once

#include <map>
#include <string>

#include "gui/logic/input_visibility.h"
#include "gui/pages/input_page.h"

namespace gui {

class TfrmLoads : public TInputPage {
  Q_OBJECT
 public:
  explicit TfrmLoads(IInputPageContext& aContext, QWidget* aParent = nullptr);

  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  void UpdateVisibilities() override;
  void InitEditors();
  QWidget* Row(const std::string& aName) const { return FRows.at(aName); }
  // The formula shown before a load's edit ("{N}_{u}" under ACI 318, "{N}_{d}" otherwise).
  QString Symbol(const std::string& aName) const;

 private:
  QWidget* AddLoadRow(QGroupBox* aGroup, const std::string& aName, std::int32_t aId);

  std::map<std::string, QWidget*> FRows;
  std::map<std::string, TFormelEditor*> FSymbols;
};

}  // namespace gui
