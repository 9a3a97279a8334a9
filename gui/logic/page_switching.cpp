/*
 * Turns tabs into page numbers, page numbers into the effects of showing them, and 96-dpi pixels
 * into column widths. Nothing is stored; a tab function's answer can go straight into PageLayout.
 */
#include "gui/logic/page_switching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gui {

int TabToPage(int aTab) {
  return aTab >= 0 && aTab <= 6 ? pnProjectInfo + aTab : pnNone;
}

int RibbonTabToPage(int aRibbonTab) {
  switch (aRibbonTab) {
    case rtStart:
      return pnMaterial;
    case rtResultOverview:
      return pnResult;
    case rtPrintPreview:
      return pnReport;
    default:
      return pnNone;
  }
}

TPageLayout PageLayout(int aPage) {
  switch (aPage) {
    case pnProjectInfo:
      return {true, false, false, false, false};
    case pnMaterial:
    case pnGeometry:
    case pnAnchorPlate:
    case pnLoads:
      return {true, true, false, false, true};
    case pnResult:
      return {false, false, true, false, false};
    case pnReport:
      return {false, false, false, true, false};
    default:
      // The member defaults apply, so pnNone keeps the picture column visible.
      return {};
  }
}

int ScaleToScreen(int aPixels, int aDotsPerInch) {
  // Integer arithmetic: the ceiling of a product of whole numbers needs no floating point.
  const std::int64_t product = static_cast<std::int64_t>(aPixels) * aDotsPerInch;
  // Division truncates toward zero, already the ceiling for negatives; 10 pixels at 120 dpi give
  // 1295 / 96 = 13.
  const std::int64_t scaled = product >= 0 ? (product + 95) / 96 : product / 96;
  return static_cast<int>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX));
}

int InputColumnWidth(int aUsualWidth, int aDotsPerInch) {
  // aUsualWidth is not scaled here, so it must already be in screen pixels.
  return std::max(aUsualWidth + ScaleToScreen(10, aDotsPerInch), ScaleToScreen(325, aDotsPerInch));
}

int NavigationColumnWidth(double aWidestUsualWidth, int aDotsPerInch) {
  const double rounded = std::isfinite(aWidestUsualWidth) ? std::round(aWidestUsualWidth) : 0.0;
  // Clamped before the cast, because converting a double beyond the int range is undefined.
  const int width = static_cast<int>(std::clamp(rounded, 0.0, 1.0e6));
  return width + ScaleToScreen(40, aDotsPerInch);
}

}  // namespace gui
