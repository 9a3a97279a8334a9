// The input pages of the main window in the order of its navigation bar (material, geometry, anchor
// plate, loads), and the project information page, made over one context.
// Threads: the interface thread only.
#pragma once

#include "gui/pages/anchor_editors.h"
#include "gui/window/pages.h"

namespace gui {

// The main window's slots this module fills: the four docked pages and the page of the
// project-information dialog, each made over aContext, which must outlive the window.
TPageFactories InputPageFactories(IInputPageContext& aContext);

}  // namespace gui
