// The program's own walk through its window for the automatic interface test (the switch
// "--screenshots FOLDER"): shows every page, calculates twice in a row, and saves a picture of each
// page as PNG into FOLDER (the report page once more with the result's report; the material page with
// its temperature-range table open, "page_material_temperatures", when the position offers ranges), with
// "result_list.txt" (the result list as shown: name, utilisation, verdict, one row a line, then the
// proofs of the current anchor) and "texts_<language>.txt" (the ribbon's captions). Switches to
// Spanish and saves the window again. Ends the event loop with 0, or with 1 when the calculation does
// not end within a minute.
// Threads: the interface thread only.
#pragma once

#include <QString>

#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"

namespace gui {

// Starts the walk once the event loop runs; aWindow and aSession must outlive it.
void StartScreenshotTour(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession,
                         const QString& aFolder);

}  // namespace gui
