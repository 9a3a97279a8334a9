#include "cad/cad_space_text_layout.h"

#include <algorithm>
#include <cmath>

namespace cad {

namespace {

using foundation::Matrix;
using foundation::TMatrixUtils;

struct TLineMeasure {
  double Width = 0.0;
  double Top = 0.0;
  double Bottom = 0.0;
  std::vector<double> RunWidths;
};

TLineMeasure MeasureLine(const TGLTextItemList& aLine, TGlyphFaceCache& aFaces) {
  TLineMeasure line;
  for (int r = 0; r < aLine.Count(); ++r) {
    const TGLTextItem& run = *aLine.GetItem(r);
    const TGLTextDescription& d = run.TextDescription();
    TGlyphFace& face = aFaces.Face(d.Fontname(), d.TextStyle());
    const double h = d.TextHeight();
    double width = 0.0;
    for (char32_t c : DecodeUtf8(run.Text())) {
      const TGlyphMetricsFloat m = face.Metrics(c);
      width += m.gmfCellIncX * h;
      line.Top = std::max(line.Top, m.gmfptGlyphOriginY * h);
      line.Bottom = std::min(line.Bottom, (m.gmfptGlyphOriginY - m.gmfBlackBoxY) * h);
    }
    line.RunWidths.push_back(width);
    line.Width += width;
  }
  return line;
}

Matrix AdjustMatrix(const TGLTextAdjust& aAdjust, double W, double H, double aRotation, double aScale) {
  Matrix m = foundation::IdentityMatrix;
  if (aAdjust.Vert() == TGLTextVertAdjust::vaCenter)
    m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix({0, -H / 2, 0}));
  if (aAdjust.Vert() == TGLTextVertAdjust::vaTop)
    m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix({0, -H, 0}));
  if (aAdjust.Horz() == TGLTextHorzAdjust::haRight)
    m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix({-W, 0, 0}));
  if (aAdjust.Horz() == TGLTextHorzAdjust::haCenter)
    m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix({-W / 2, 0, 0}));
  m = m.MatrixMultiply(TMatrixUtils::ScaleMatrix(foundation::TPoint3D{aScale, 1, 1}));
  return m.MatrixMultiply(TMatrixUtils::RotateMatrix(aRotation, {0, 0, 1}));
}

double LineStart(TGLTextHorzAdjust aHorz, double W, double aLineWidth) {
  if (aHorz == TGLTextHorzAdjust::haCenter) return (W - aLineWidth) / 2;
  if (aHorz == TGLTextHorzAdjust::haRight) return W - aLineWidth;
  return 0.0;
}

}  // namespace

TTextLayout LayoutTextLines(const TGLTextLines& aLines, const TGLTextAdjust& aAdjust, double aRotation,
                            double aScale, double aSpaceValue, TGlyphFaceCache& aFaces) {
  TTextLayout layout;
  std::vector<TLineMeasure> lines;
  for (int i = 0; i < aLines.Count(); ++i) lines.push_back(MeasureLine(*aLines.GetItem(i), aFaces));
  if (lines.empty()) return layout;
  const double spacing = aSpaceValue > 0.0 && std::isfinite(aSpaceValue) ? aSpaceValue : 1.0;
  const double h0 = lines.front().Top;
  const double dn = lines.back().Bottom;
  const double advance = 5.0 / 3.0 * h0 * spacing;
  const int n = static_cast<int>(lines.size());
  for (const TLineMeasure& line : lines) {
    layout.Width = std::max(layout.Width, line.Width);
    layout.LineWidths.push_back(line.Width);
  }
  layout.Height = h0 + (n - 1) * advance - dn;
  for (int i = 0; i < n; ++i) {
    double x = LineStart(aAdjust.Horz(), layout.Width, lines[static_cast<std::size_t>(i)].Width);
    const double y = -dn + (n - 1 - i) * advance;
    const TGLTextItemList& line = *aLines.GetItem(i);
    for (int r = 0; r < line.Count(); ++r) {
      layout.Runs.push_back({i, r, x, y, line.GetItem(r)->TextDescription().TextHeight()});
      x += lines[static_cast<std::size_t>(i)].RunWidths[static_cast<std::size_t>(r)];
    }
  }
  layout.Adjust = AdjustMatrix(aAdjust, layout.Width, layout.Height, aRotation, aScale);
  return layout;
}

void GetTextExtents(TAffineVector& aMax, TAffineVector& aMin, const TGLTextAdjust* Adjust, double TextHeight,
                    double Rotation, double Scale, TGLTextLineSpaceStyle, TGLTextLineSpaceType,
                    double SpaceValue, const std::string& Text, TFontManager* FontManager) {
  if (Adjust == nullptr) return;
  TGLTextLines lines(FontManager);
  TGLTextACTextParser parser(FontManager);
  parser.Parse(Text, TextHeight, &lines);
  TGlyphFaceCache ownFaces;
  TGlyphFaceCache& faces = FontManager != nullptr ? FontManager->Faces() : ownFaces;
  const TTextLayout layout = LayoutTextLines(lines, *Adjust, Rotation, Scale, SpaceValue, faces);
  const double W = layout.Width, H = layout.Height;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{W, 0.0}, std::pair{W, H}, std::pair{0.0, H}}) {
    TAffineVector corner;
    TransformPointProjective({static_cast<float>(x), static_cast<float>(y), 0.0f}, layout.Adjust, corner);
    AccumulateMaxPoint(aMax, corner);
    AccumulateMinPoint(aMin, corner);
  }
}

void RenderTextLines(TRenderContextInfo& rci, TGLTextLines& aLines, const TTextLayout& aLayout) {
  if (rci.Renderer == nullptr) return;
  IGLRenderer& gl = *rci.Renderer;
  for (const TTextRunPlacement& place : aLayout.Runs) {
    TGLTextItemList* line = aLines.GetItem(place.Line);
    TGLTextItem* run = line != nullptr ? line->GetItem(place.Run) : nullptr;
    if (run == nullptr) continue;
    run->Prepare(rci);
    const Matrix placeRun = TMatrixUtils::ScaleMatrix(place.Height)
                                .MatrixMultiply(TMatrixUtils::TranslateMatrix({place.X, place.Y, 0}))
                                .MatrixMultiply(aLayout.Adjust);
    gl.PushMatrix();
    gl.MultMatrix(placeRun);
    run->BuildList(rci);
    gl.PopMatrix();
  }
}

}  // namespace cad
