// Which page a tab of the tab strip or of the ribbon shows, what showing a page does to the result,
// the picture column and the calculation, and the widths of the input column. Pure functions.
// Threads: any.
#pragma once

namespace gui {

enum TPageNumber : int {
  pnNone = 0,
  pnProjectInfo = 4,
  pnMaterial = 5,
  pnGeometry = 6,
  pnAnchorPlate = 7,
  pnLoads = 8,
  pnResult = 9,
  pnReport = 10,
};

// Tabs 0 to 6 show pages 4 to 10; any other tab hides every page.
int TabToPage(int aTab);
// The ribbon: start (the input pages docked, which shows the material page), result overview, print
// preview; any other tab hides every page.
enum TRibbonTab : int { rtStart = 0, rtResultOverview = 1, rtPrintPreview = 2 };
int RibbonTabToPage(int aRibbonTab);

struct TPageLayout {
  bool FResetsResult = false;   // the current result is discarded
  bool FPictureVisible = true;  // the picture column beside the input column
  bool FQueuesCalculation = false;
  bool FBuildsReport = false;
  bool FSetsInputWidth = false;  // the input column takes the page's usual width
  friend bool operator==(const TPageLayout&, const TPageLayout&) = default;
};
TPageLayout PageLayout(int aPage);

// aPixels at 96 dots per inch on a screen of aDotsPerInch, rounded up to a whole pixel.
int ScaleToScreen(int aPixels, int aDotsPerInch);
// The input column for a page of usual width aUsualWidth: that width plus a margin, at least 325
// pixels, both scaled to the screen.
int InputColumnWidth(int aUsualWidth, int aDotsPerInch);
// The navigation column of the ribbon window: the widest input page plus a margin.
int NavigationColumnWidth(double aWidestUsualWidth, int aDotsPerInch);

}  // namespace gui
