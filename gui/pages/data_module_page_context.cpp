#include "gui/pages/data_module_page_context.h"

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/temperaturbereich.h"

namespace gui {

std::vector<std::pair<double, double>> TDataModulePageContext::TemperatureRanges() {
  std::vector<std::pair<double, double>> ranges;
  const core::TAnchorPosition* position = Project().CurrentPosition();
  // Only the ACI 318 anchors are loaded and calculated; the European lists stay empty.
  if (!position || position->DesignMethod() != catalogue::TVerfahrenSelect::veACI318) return ranges;
  FDataModule.UpdateCurrentAnchorLists();
  const auto& anchors = FDataModule.CurrentAnchorList_ACI();
  if (!anchors) return ranges;
  for (catalogue::TCustomDuebelAmerica* anchor : anchors->Items()) {
    const auto* adhesive = dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(anchor);
    if (!adhesive || !adhesive->Current()) continue;
    for (const catalogue::TTemperaturbereichACI318* range : adhesive->Current()->Temperaturbereiche().Items())
      ranges.emplace_back(range->KurzzeitTemperatur(), range->LangzeitTemperatur());
  }
  return ranges;
}

}  // namespace gui
