// The input pages' context in the running program: the data module's project, the texts of the
// current language and the temperature ranges of the current adhesive anchors.
// Ownership: observes the data module, which must outlive the pages. Threads: the interface thread.
#pragma once

#include <functional>

#include "core/app/session/dm_anchor.h"
#include "gui/pages/anchor_editors.h"

namespace gui {

class TDataModulePageContext : public IInputPageContext {
 public:
  // aText answers a text id in the current language.
  TDataModulePageContext(core::TdmAnchor& aDataModule, std::function<std::string(std::int32_t)> aText)
      : FDataModule(aDataModule), FText(std::move(aText)) {}

  core::TAnchorProject& Project() override { return *FDataModule.Project(); }
  std::string Text(std::int32_t aId) const override { return FText(aId); }
  // Rebuilds the current anchor lists, then the ranges of every ACI 318 adhesive anchor among them in
  // the current unit system's record (°F imperial, °C metric, the temperature display unit).
  std::vector<std::pair<double, double>> TemperatureRanges() override;

 private:
  core::TdmAnchor& FDataModule;
  std::function<std::string(std::int32_t)> FText;
};

}  // namespace gui
