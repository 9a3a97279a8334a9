// The input pages of the main window in the order of its navigation bar (material, geometry, anchor
// plate, loads), and the project information page, made over one context.
// Threads: the interface thread only.
#pragma once

#include <vector>

#include "gui/pages/anchor_editors.h"
#include "gui/window/pages.h"

namespace gui {

// The four docked input pages, children of aParent.
std::vector<TfrmCustom*> CreateInputPages(IInputPageContext& aContext, QWidget* aParent);

}  // namespace gui
