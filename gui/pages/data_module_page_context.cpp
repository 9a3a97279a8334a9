/*
 * Collects the short-term and long-term temperature pairs that the input pages offer for adhesive
 * anchors. The context brings the data module's anchor lists up to date and hands them to a free
 * function, which picks the list that fits the position's design method.
 */
#include "gui/pages/data_module_page_context.h"

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/duebel_tr029.h"
#include "catalogue/temperaturbereich.h"
#include "foundation/quantity_values.h"

namespace gui {

std::vector<std::pair<double, double>> AdhesiveTemperatureRanges(
    const core::TAnchorPosition& aPosition,
    const catalogue::TDuebelAmericaList<catalogue::TCustomDuebelAmerica>* aAci,
    const catalogue::TDuebelEUList<catalogue::TCustomDuebelEU>* aEU) {
  // Stays empty for any other design method and when the matching list is null; pairs are added in
  // list order without removing repeats.
  std::vector<std::pair<double, double>> ranges;
  const catalogue::TVerfahrenSelect method = aPosition.DesignMethod();
  if (method == catalogue::TVerfahrenSelect::veACI318 && aAci) {
    for (catalogue::TCustomDuebelAmerica* anchor : aAci->Items()) {
      const auto* adhesive = dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(anchor);
      // The list can hold anchors that are not adhesive, and an adhesive one without a current
      // record has no ranges to read.
      if (!adhesive || !adhesive->Current()) continue;
      for (const catalogue::TTemperaturbereichACI318* range :
           adhesive->Current()->Temperaturbereiche().Items())
        ranges.emplace_back(range->KurzzeitTemperatur(), range->LangzeitTemperatur());
    }
  } else if (method == catalogue::TVerfahrenSelect::veTR029 && aEU) {
    // European records hold °C whatever the unit system: a range must not be read as °F.
    const auto& temperatures = foundation::TTemperatureValue::Class();
    for (catalogue::TCustomDuebelEU* anchor : aEU->Items()) {
      // Tested for each anchor, so one of another method in the European list adds no ranges.
      if (anchor->Verfahren() != catalogue::TVerfahrenSelect::veTR029) continue;
      const auto* bonded = dynamic_cast<const catalogue::TDuebel_TR029*>(anchor);
      if (!bonded) continue;
      for (const catalogue::TTemperaturbereichTR029* range : bonded->Temperaturbereiche().Items())
        ranges.emplace_back(
            temperatures.ConvertedValue(range->KurzzeitTemperatur(), foundation::tu_GradCelsius),
            temperatures.ConvertedValue(range->LangzeitTemperatur(), foundation::tu_GradCelsius));
    }
  }
  return ranges;
}

std::vector<std::pair<double, double>> TDataModulePageContext::TemperatureRanges() {
  const core::TAnchorPosition* position = Project().CurrentPosition();
  if (!position) return {};
  // Must run before the lists are fetched below, or the ranges could belong to an earlier state of
  // the position.
  FDataModule.UpdateCurrentAnchorLists();
  return AdhesiveTemperatureRanges(*position, FDataModule.CurrentAnchorList_ACI().get(),
                                   FDataModule.CurrentAnchorList_EU().get());
}

}  // namespace gui
