#include "gui/logic/page_switching.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

TEST(PageSwitching, TabsAndRibbonTabsShowTheirPages) {
  const int tabPages[] = {4, 5, 6, 7, 8, 9, 10};
  for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(TabToPage(tab), tabPages[tab]);
  EXPECT_EQ(TabToPage(-1), pnNone);
  EXPECT_EQ(TabToPage(7), pnNone);
  EXPECT_EQ(RibbonTabToPage(rtStart), pnMaterial);
  EXPECT_EQ(RibbonTabToPage(rtResultOverview), pnResult);
  EXPECT_EQ(RibbonTabToPage(rtPrintPreview), pnReport);
  EXPECT_EQ(RibbonTabToPage(3), pnNone);
}

TEST(PageSwitching, AnInputPageDiscardsTheResultAndTheResultPageRecalculates) {
  // reset, picture, calculate, report, input width
  EXPECT_EQ(PageLayout(pnProjectInfo), (TPageLayout{true, false, false, false, false}));
  for (int page : {pnMaterial, pnGeometry, pnAnchorPlate, pnLoads}) {
    EXPECT_EQ(PageLayout(page), (TPageLayout{true, true, false, false, true})) << page;
  }
  EXPECT_EQ(PageLayout(pnResult), (TPageLayout{false, false, true, false, false}));
  EXPECT_EQ(PageLayout(pnReport), (TPageLayout{false, false, false, true, false}));
}

TEST(PageSwitching, WidthsAreScaledToTheScreenAndRoundedUp) {
  // 325 px at 96 dpi is 325; at 120 dpi 325 * 120 / 96 = 406.25, taken up to 407.
  EXPECT_EQ(ScaleToScreen(325, 96), 325);
  EXPECT_EQ(ScaleToScreen(325, 120), 407);
  EXPECT_EQ(ScaleToScreen(10, 144), 15);
  // A narrow page gets the minimum; a wide one its width plus 10 (13 at 120 dpi: 12.5 taken up).
  EXPECT_EQ(InputColumnWidth(200, 96), 325);
  EXPECT_EQ(InputColumnWidth(400, 96), 410);
  EXPECT_EQ(InputColumnWidth(400, 120), 413);
  // 312.6 rounds to 313, plus 40 at 144 dpi = 60.
  EXPECT_EQ(NavigationColumnWidth(312.6, 144), 373);
}

}  // namespace
}  // namespace gui
