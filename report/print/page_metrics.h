// Where the report library lays out every page, in points (1/72 in), y downwards: the margins, the
// header and footer bands and the gaps between them and the body. Held here, without Qt, for the
// layout and for the tests that check where a report put its texts.
#pragma once

namespace print {

inline constexpr double cMarginLeft = 42.5;  // 15 mm
inline constexpr double cMarginRight = 42.5;
inline constexpr double cMarginTop = 34.0;
inline constexpr double cMarginBottom = 34.0;
inline constexpr double cHeaderHeight = 70.0;
inline constexpr double cFooterHeight = 52.0;
inline constexpr double cBandGap = 10.0;

// The body's top on every page: below the header band and its gap.
inline constexpr double cBodyTop = cMarginTop + cHeaderHeight + cBandGap;

// The body's height on a page aPageHeight points high: above the footer band and its gap.
constexpr double BodyHeight(double aPageHeight) {
  return aPageHeight - cBodyTop - cMarginBottom - cFooterHeight - cBandGap;
}

// The body's width on a page aPageWidth points wide.
constexpr double BodyWidth(double aPageWidth) {
  return aPageWidth - cMarginLeft - cMarginRight;
}

}  // namespace print
