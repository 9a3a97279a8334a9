#include "gui/app/window_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "core/app/registry_utils.h"

namespace gui {

TWindowPlacement PlaceWindow(int aStoredWidth, int aStoredHeight, bool aStoredMaximized, int aWorkAreaWidth,
                             int aWorkAreaHeight) {
  TWindowPlacement placement;
  placement.FWidth = std::max(aStoredWidth, 1);
  placement.FHeight = std::max(aStoredHeight, 1);
  placement.FMaximized = aStoredMaximized;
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

void RestoreWindowSize(QMainWindow& aWindow) {
  const core::TCommonRegistryUtils settings;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const TWindowPlacement placement = PlaceWindow(settings.WindowWidth(), settings.WindowHeight(),
                                                 settings.WindowMaximized(), area.width(), area.height());
  aWindow.setMinimumSize(placement.FMinimumWidth, placement.FMinimumHeight);
  aWindow.resize(placement.FWidth, placement.FHeight);
  if (placement.FMaximized) aWindow.setWindowState(aWindow.windowState() | Qt::WindowMaximized);
}

void SaveWindowSettings(const QMainWindow& aWindow, const IWindowSession& aSession) {
  const core::TAnchorRegistryUtils settings;
  const auto countries = aSession.Countries();
  const int country = aSession.CurrentCountry();
  if (country >= 0 && static_cast<std::size_t>(country) < countries.size())
    settings.SetCountryID(countries[static_cast<std::size_t>(country)].FIsoNumber);
  settings.SetUnitSystem(static_cast<catalogue::TUnitSystem>(aSession.UnitSystem()));
  settings.SetDesignMethod(static_cast<catalogue::TVerfahrenSelect>(aSession.DesignMethod()));
  settings.SetDesignMethodACI318(static_cast<core::TDesignMethodACI318Type>(aSession.Edition()));
  settings.SetWindowMaximized(aWindow.isMaximized());
  if (!settings.WindowMaximized()) {
    settings.SetWindowWidth(aWindow.width());
    settings.SetWindowHeight(aWindow.height());
  }
}

}  // namespace gui
