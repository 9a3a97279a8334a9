// The main window's size and state in the settings file: restored when the window is first shown,
// written back when it closes, with the language, country, design method, edition and unit system of
// the session (the menus store language and country at once; the rest is stored only here).
// Threads: the interface thread only. Errors: a settings file that cannot be written is reported to
// the caller as platform::ESettingsError.
#pragma once

#include <QMainWindow>

#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"

namespace gui {

// The size to show at: the stored one (1024 x 768 by default), shrunk to a work area smaller than it,
// with the window maximised when it does not fit or was maximised. Pure, for the tests.
struct TWindowPlacement {
  int FWidth = 1024;
  int FHeight = 768;
  int FMinimumWidth = 1024;
  int FMinimumHeight = 768;
  bool FMaximized = false;
  friend bool operator==(const TWindowPlacement&, const TWindowPlacement&) = default;
};
TWindowPlacement PlaceWindow(int aStoredWidth, int aStoredHeight, bool aStoredMaximized, int aWorkAreaWidth,
                             int aWorkAreaHeight);

// Reads the stored placement and applies it to aWindow (before its first show), and the folders the
// open and save dialogs start in.
void RestoreWindowSize(TfrmFenwaAnchorMain& aWindow);
// Writes the window's placement, the dialogs' folders, the session's choices and the report's print
// options (date, date type, project information).
void SaveWindowSettings(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession);

}  // namespace gui
