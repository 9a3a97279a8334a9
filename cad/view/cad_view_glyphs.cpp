#include "cad/view/cad_view_glyphs.h"

#include <cstring>

namespace cad {

namespace {

// Black outlines, the acting part in dark blue.
// "ZoomAlles"
const char* const cZoomAlles[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                  "r c #C00000",    "              ", "##############", "#            #",
                                  "#            #", "#  bbbbbbbb  #", "#  bbbbbbbb  #", "#  bbbbbbbb  #",
                                  "#  bbbbbbbb  #", "#  bbbbbbbb  #", "#  bbbbbbbb  #", "#            #",
                                  "#            #", "##############", "              "};
// "ZoomVorher"
const char* const cZoomVorher[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                   "r c #C00000",    "              ", "      # # # # ", "     #       #",
                                   "              ", "     #       #", "    b         ", "   b #       #",
                                   "  b           ", " bbbbbbbb    #", "  b   # # # # ", "   b          ",
                                   "    b         ", "              ", "              "};
// "ZoomFenster"
const char* const cZoomFenster[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                    "r c #C00000",    "              ", "              ", " ## # # # # # ",
                                    "              ", " #          # ", "              ", " #          # ",
                                    "       bbbb   ", " #     bb   # ", "       b b    ", " #     b  b # ",
                                    "  # # # # #b# ", "            b ", "              "};
// "ZoomGroesser"
const char* const cZoomGroesser[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                     "r c #C00000",    "              ", "   #####      ", "  ##   ##     ",
                                     " ##  b  ##    ", " #   b   #    ", " # bbbbb #    ", " #   b   #    ",
                                     " ##  b  ##    ", "  ##   ###    ", "   ##### ##   ", "          ##  ",
                                     "           ## ", "            ##", "              "};
// "ZoomKleiner"
const char* const cZoomKleiner[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                    "r c #C00000",    "              ", "   #####      ", "  ##   ##     ",
                                    " ##     ##    ", " #       #    ", " # bbbbb #    ", " #       #    ",
                                    " ##     ##    ", "  ##   ###    ", "   ##### ##   ", "          ##  ",
                                    "           ## ", "            ##", "              "};
// "Pan"
const char* const cPan[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                            "r c #C00000",    "      b       ", "     bbb      ", "    b b b     ",
                            "      b       ", "  b   b    b  ", " b    b     b ", "bbbbbbbbbbbbbb",
                            " b    b     b ", "  b   b    b  ", "      b       ", "      b       ",
                            "    b b b     ", "     bbb      ", "      b       "};
// "ZOOMROTATENEU"
const char* const cZOOMROTATENEU[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                      "r c #C00000",    "          #   ", "          #   ", "    ##### #   ",
                                      "   ##   ######", "  #       #   ", " ##           ", " #            ",
                                      " #         #  ", " #         #  ", " ##       ##  ", "  #       #   ",
                                      "   ##   ##    ", "    #####     ", "              "};
// "ZOOMORIGIN"
const char* const cZOOMORIGIN[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                   "r c #C00000",    "              ", " #            ", " #            ",
                                   " #            ", " #       b    ", " #      b     ", " #     b      ",
                                   " #    b       ", " #   b        ", " #  b         ", " # b          ",
                                   " rr           ", " rr########## ", "              "};
// "ZoomSpecial"
const char* const cZoomSpecial[] = {"14 14 4 1",      "  c None",       "# c #000000",    "b c #000080",
                                    "r c #C00000",    "              ", " ############ ", " #          # ",
                                    " # bb    bb # ", " # bb    bb # ", " #          # ", " #          # ",
                                    " #          # ", " #          # ", " # bb    bb # ", " # bb    bb # ",
                                    " #          # ", " ############ ", "              "};

struct TGlyph {
  const char* Name;
  const char* const* Picture;
};
const TGlyph cGlyphs[] = {
    {"ZoomAlles", cZoomAlles},         {"ZoomVorher", cZoomVorher},   {"ZoomFenster", cZoomFenster},
    {"ZoomGroesser", cZoomGroesser},   {"ZoomKleiner", cZoomKleiner}, {"Pan", cPan},
    {"ZOOMROTATENEU", cZOOMROTATENEU}, {"ZOOMORIGIN", cZOOMORIGIN},   {"ZoomSpecial", cZoomSpecial}};

}  // namespace

const char* const* CADViewGlyph(const char* aName) {
  if (aName == nullptr) return nullptr;
  for (const TGlyph& g : cGlyphs)
    if (std::strcmp(g.Name, aName) == 0) return g.Picture;
  return nullptr;
}

}  // namespace cad
