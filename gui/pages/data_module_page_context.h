// The input pages' context in the running program: the data module's project, the texts of the
// current language and the temperature ranges of the current adhesive anchors.
// Ownership: observes the data module, which must outlive the pages. Threads: the interface thread.
#pragma once

#include <functional>

#include "core/app/session/dm_anchor.h"
#include "gui/pages/anchor_editors.h"

namespace gui {

// The (short-term, long-term) temperature pairs the material page offers for aPosition, as numbers of
// the temperature display unit: for ACI 318 the ranges of the current record of every adhesive anchor
// of aAci (the record of the position's unit system, so its numbers are already in the display unit);
// for TR029 the ranges of every TR029 anchor of aEU (held in °C, converted); none for any other design
// method. Either list may be null. Repeated pairs stay; the page's list drops them.
std::vector<std::pair<double, double>> AdhesiveTemperatureRanges(
    const core::TAnchorPosition& aPosition,
    const catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>* aAci,
    const catalogue::TDuebelEUList<catalogue::TCustomDuebelEU>* aEU);

class TDataModulePageContext : public IInputPageContext {
 public:
  // aText answers a text id in the current language.
  TDataModulePageContext(core::TdmAnchor& aDataModule, std::function<std::string(std::int32_t)> aText)
      : FDataModule(aDataModule), FText(std::move(aText)) {}

  core::TAnchorProject& Project() override { return *FDataModule.Project(); }
  std::string Text(std::int32_t aId) const override { return FText(aId); }
  // Rebuilds the current anchor lists, then AdhesiveTemperatureRanges of the current position over them.
  std::vector<std::pair<double, double>> TemperatureRanges() override;
  const catalogue::TSprache* CurrentLanguage() const override { return FDataModule.CurrentLanguage(); }

 private:
  core::TdmAnchor& FDataModule;
  std::function<std::string(std::int32_t)> FText;
};

}  // namespace gui
