// Measuring and placing the lines of a formatted 3D text (cad/cad_space_text.h). Sizes are in
// drawing units: a run of height h draws its glyphs with the em scaled to h, so a line's width is
// the sum of the glyph advances times the run heights, its height the highest glyph top and its
// bottom the lowest glyph bottom (negative below the baseline). The box of a text of n lines is
// W = the widest line, H = h0 + (n - 1) * a - dn with h0 the first line's height, dn the last line's
// bottom and a = 5/3 * h0 * the line-spacing value the line advance; the lines are placed so that
// their glyphs fill exactly this box: line i has its baseline at y = -dn + (n - 1 - i) * a and starts
// at x = 0 (left), (W - its width) / 2 (centre) or W - its width (right).
// The alignment then moves the box (top: down by H, centre: by H/2; right: left by W, centre: by
// W/2), scales x by Scale and turns it about z by Rotation (radians, counter-clockwise).
// Font files that cannot be opened raise foundation::EDovettaError. Interface thread only.
#pragma once

#include <string>
#include <vector>

#include "cad/cad_space_text.h"
#include "cad/scene_object.h"
#include "foundation/matrix.h"

namespace cad {

// Where one run's pen starts on its baseline, in box coordinates, and its height.
struct TTextRunPlacement {
  int Line = 0;
  int Run = 0;
  double X = 0.0;
  double Y = 0.0;
  double Height = 0.0;
};

struct TTextLayout {
  double Width = 0.0;   // W
  double Height = 0.0;  // H
  std::vector<double> LineWidths;
  std::vector<TTextRunPlacement> Runs;
  // Box coordinates to the text's own coordinates (alignment, x scale, rotation), row vectors.
  foundation::Matrix Adjust = foundation::IdentityMatrix;
};

// A line-spacing value that is not a positive number counts as 1.
TTextLayout LayoutTextLines(const TGLTextLines& aLines, const TGLTextAdjust& aAdjust, double aRotation,
                            double aScale, double aSpaceValue, TGlyphFaceCache& aFaces);

// Widens aMax and aMin (the caller starts them at -2147483647 and 2147483647) by the corners of
// the box of Text parsed with the start height TextHeight. Nothing when Adjust is nullptr. The
// faces are taken from FontManager, or opened for this call when it is nullptr.
void GetTextExtents(TAffineVector& aMax, TAffineVector& aMin, const TGLTextAdjust* Adjust, double TextHeight,
                    double Rotation, double Scale, TGLTextLineSpaceStyle SpaceStyle,
                    TGLTextLineSpaceType SpaceType, double SpaceValue, const std::string& Text,
                    TFontManager* FontManager);

// Draws laid-out lines in the current model-view coordinates: each run is prepared, then drawn
// scaled by its height at its place, moved by aLayout.Adjust (the matrix is restored after each run).
// A caller that compiles this into a display list prepares the runs first (TGLTextLines::PrepareAll
// outside the list): a glyph list cannot be made while another list is being compiled.
void RenderTextLines(TRenderContextInfo& rci, TGLTextLines& aLines, const TTextLayout& aLayout);

}  // namespace cad
