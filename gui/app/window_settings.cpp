/*
 * Fits the stored window size to the screen, applies it to the main window and later writes the
 * window's state back. RestoreWindowSize gathers the stored values and the screen's work area,
 * lets PlaceWindow do the arithmetic and applies the result. SaveWindowSettings takes the opposite
 * path, from window, dialogs and session to the settings.
 */
#include "gui/app/window_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "core/app/model/anchor_project.h"
#include "core/app/model/report_options.h"
#include "core/app/session/registry_utils.h"

namespace gui {

TWindowPlacement PlaceWindow(int aStoredWidth, int aStoredHeight, bool aStoredMaximized, int aWorkAreaWidth,
                             int aWorkAreaHeight) {
  TWindowPlacement placement;
  // A stored zero or negative size becomes 1; the minimum size set on the window then enlarges it.
  placement.FWidth = std::max(aStoredWidth, 1);
  placement.FHeight = std::max(aStoredHeight, 1);
  placement.FMaximized = aStoredMaximized;
  // The minimum must shrink with the work area, or it would force the window past the screen.
  // Stored 1200 x 900 on a 1366 x 728 area gives minimum 1024 x 728, size 1200 x 728, maximised.
  placement.FMinimumWidth = std::min(placement.FMinimumWidth, aWorkAreaWidth);
  placement.FMinimumHeight = std::min(placement.FMinimumHeight, aWorkAreaHeight);
  // A window larger than the screen takes the screen's size and is maximised.
  if (aWorkAreaHeight < placement.FHeight) {
    placement.FHeight = aWorkAreaHeight;
    placement.FMaximized = true;
  } else if (aWorkAreaWidth < placement.FWidth) {
    placement.FWidth = aWorkAreaWidth;
    placement.FMaximized = true;
  }
  return placement;
}

void RestoreWindowSize(TfrmFenwaAnchorMain& aWindow) {
  // The window's values live under the product's key, as the rest of the window's settings.
  const core::TAnchorRegistryUtils settings;
  TProjectCommands& commands = aWindow.ProjectCommands();
  // Only an empty folder is filled, so one already set on the dialog is kept.
  if (commands.OpenDialog().FInitialFolder.empty())
    commands.OpenDialog().FInitialFolder = settings.OpenProjectPath();
  if (commands.SaveDialog().FInitialFolder.empty())
    commands.SaveDialog().FInitialFolder = settings.SaveProjectPath();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const TWindowPlacement placement = PlaceWindow(settings.WindowWidth(), settings.WindowHeight(),
                                                 settings.WindowMaximized(), area.width(), area.height());
  aWindow.setMinimumSize(placement.FMinimumWidth, placement.FMinimumHeight);
  aWindow.resize(placement.FWidth, placement.FHeight);
  // OR-ing the flag in keeps the window's other state bits.
  if (placement.FMaximized) aWindow.setWindowState(aWindow.windowState() | Qt::WindowMaximized);
}

void SaveWindowSettings(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession) {
  const core::TAnchorRegistryUtils settings;
  const auto countries = aSession.Countries();
  const int country = aSession.CurrentCountry();
  // With no valid selection the stored country stays as it was.
  if (country >= 0 && static_cast<std::size_t>(country) < countries.size())
    settings.SetCountryID(countries[static_cast<std::size_t>(country)].FIsoNumber);
  settings.SetUnitSystem(static_cast<catalogue::TUnitSystem>(aSession.UnitSystem()));
  settings.SetDesignMethod(static_cast<catalogue::TVerfahrenSelect>(aSession.DesignMethod()));
  settings.SetDesignMethodACI318(static_cast<core::TDesignMethodACI318Type>(aSession.Edition()));
  settings.SetWindowMaximized(aWindow.isMaximized());
  // Reads back the flag just written, so that call must come first. A maximised window's size is
  // not stored, which keeps the last normal size for later.
  if (!settings.WindowMaximized()) {
    settings.SetWindowWidth(aWindow.width());
    settings.SetWindowHeight(aWindow.height());
  }
  const core::TReport& report = aSession.Session().Project().Report();
  settings.SetPrintOptionsDate(report.FCurrentDate.Value);
  settings.SetPrintOptionsDateType(report.FDateType);
  settings.SetPrintOptionsPrintProjectInfo(report.FPrintProjectInfo);
  settings.SetOpenProjectPath(aWindow.ProjectCommands().OpenDialog().FInitialFolder.string());
  settings.SetSaveProjectPath(aWindow.ProjectCommands().SaveDialog().FInitialFolder.string());
}

}  // namespace gui
