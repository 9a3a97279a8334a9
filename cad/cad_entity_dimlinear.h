// The linear dimension (TDimensionLinear_, kind 27): the horizontal or vertical distance between P2
// and P3 in its object coordinate system, horizontal when LineDefPoint lies above or below both
// points, vertical otherwise. LineDefPoint is the point of the dimension line on the extension line
// from P3. Its layout gives the text, the definition points, two extension lines, two arrowheads
// (filled triangles, arrow blocks or ticks) and the dimension line with its gap for the text, laid
// out by the style's DIMTAD, DIMJUST, DIMTMOVE, DIMATFIT and friends. Bit 128 of DimensionType keeps
// the user's TextMidPoint. Lengths in drawing units; interface thread only; nothing thrown.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity_dimension.h"

namespace cad {

class TDimensionLinear_ : public TDimension_ {
 public:
  TDimensionLinear_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr,
                    std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                    TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                    const std::string& Entityhandle);

  TDimLayout Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const override;
  double GetDimensionValue() const override;
  double GetDimesionSpacing() const override { return GetDimensionValue(); }
  foundation::TPoint3D GetExtensionDirection() const override;
  foundation::TPoint3D GetDimensionDirection() const override;
  foundation::TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const override;
  void Assign(const TGLQMVSceneObject& Source) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  bool LoadFromXML(pugi::xml_node aEntityNode) override;
  int SortOrder() const override { return 92; }

  // True when LineDefPoint lies above or below both definition points.
  bool IsHorizontal() const;
  // The point of the dimension line on the extension line from P2.
  foundation::TPoint3D FirstLinePoint() const;
  // Radians: 0 or π/2.
  double GetDirectionAngle() const;
  double AngleLines() const { return FAngleLines; }
  void SetAngleLines(double aValue) { FAngleLines = aValue; }

  // The layout's steps, public so each can be checked on its own.
  double GetTextOffsetX(const TCAD_DimStyle& Style, bool& aBreak, double aT, const TDimFit& aFit,
                        const TDimArrowSpace& aSpace) const;
  double GetTextOffsetY(const TCAD_DimStyle& Style, bool& aBreak) const;
  foundation::TPoint3D GetTextPosition(const TCAD_DimStyle& Style, const TDimTextOffset& aOffset,
                                       const TDimFit& aFit) const;

 protected:
  void PlaceText(const TDimLayout& aLayout) override;
  // Without block content the text frame still counts: its points once laid out, else a frame of
  // length 1 grown by the text height, so the text has room before the first layout.
  void DefinitionPointExtents(foundation::TPoint3D& aMax, foundation::TPoint3D& aMin) const override;

 private:
  double FAngleLines = 0.0;

  // True when d is the X axis and P2.x > P3.x, or d is the Y axis and P2.y > P3.y.
  bool Reversed() const;
  void AddDimensionLines(TDimLayout& L, const TCAD_DimStyle& Style, const TDimFit& aFit) const;
  // The gap ends O (towards the first line point) and N (towards LineDefPoint) of the text.
  void GapEnds(const TDimLayout& L, const TCAD_DimStyle& Style, bool aTextOutside, foundation::TPoint3D& O,
               foundation::TPoint3D& N) const;
};

// The dimension-line run of the linear and aligned dimensions: the line points w (first extension
// line) and v (LineDefPoint), the arrow vector A and run-out vector K along the line, the gap ends O
// and N, the run-out ends Ps and Pe, the arrows outside (R), the break flag, flat arrowheads,
// suppressed halves (DIMSD1, DIMSD2), the inner line (DIMTOFL or one half suppressed), DIMJUST 1
// and the reversed orientation (linear only).
struct TDimLineRun {
  foundation::TPoint3D w, v, A, K, O, N, Ps, Pe;
  bool R, Break, F1, F2, S1, S2, Inner, Just1, Reversed;
  std::int16_t Color;
};
// The dimension line with the text between the extension lines.
void AddLinesTextInside(TDimLayout& L, const TDimLineRun& r);
// The dimension line with the text outside; aUnbrokenEnd ends the inner line when nothing is broken.
void AddLinesTextOutside(TDimLayout& L, const TDimLineRun& r, const foundation::TPoint3D& aUnbrokenEnd);

// The pieces both linear and aligned dimensions end with: with a non-zero DIMDLE the dimension line
// runs on beyond both ends by aRunOn.
void AddDimensionLineRunOn(TDimLayout& L, const foundation::TPoint3D& w, const foundation::TPoint3D& v,
                           double aRunOn, std::int16_t aColor);

}  // namespace cad
