#include "gui/pages/input_pages.h"

#include "gui/pages/anchor_plate_page.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/loads_page.h"
#include "gui/pages/material_page.h"
#include "gui/pages/project_info_page.h"

namespace gui {
namespace {

template <class TPage>
TPageFactory PageOf(IInputPageContext& aContext) {
  return
      [&aContext](IWindowSession&, QWidget* aParent) -> TfrmCustom* { return new TPage(aContext, aParent); };
}

}  // namespace

TPageFactories InputPageFactories(IInputPageContext& aContext) {
  return {{TPageSlot::psMaterial, PageOf<TfrmMaterial>(aContext)},
          {TPageSlot::psGeometry, PageOf<TfrmGeometry>(aContext)},
          {TPageSlot::psAnchorPlate, PageOf<TfrmAnchorPlate>(aContext)},
          {TPageSlot::psLoads, PageOf<TfrmLoads>(aContext)},
          {TPageSlot::psProjectInfo, PageOf<TfrmProjectInfo>(aContext)}};
}

}  // namespace gui
