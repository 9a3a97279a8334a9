#include "gui/pages/input_pages.h"

#include "gui/pages/anchor_plate_page.h"
#include "gui/pages/geometry_page.h"
#include "gui/pages/loads_page.h"
#include "gui/pages/material_page.h"

namespace gui {

std::vector<TfrmCustom*> CreateInputPages(IInputPageContext& aContext, QWidget* aParent) {
  return {new TfrmMaterial(aContext, aParent), new TfrmGeometry(aContext, aParent),
          new TfrmAnchorPlate(aContext, aParent), new TfrmLoads(aContext, aParent)};
}

}  // namespace gui
