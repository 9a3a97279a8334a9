// The aligned dimension (TDimensionAligned_, kind 41): the true distance between P2 and P3, its
// dimension line parallel to P2–P3 through LineDefPoint (the point on the extension line from P3).
// It is laid out with the linear dimension's pieces (cad_entity_dimlinear.h) without the
// horizontal/vertical choice or a reversed orientation, and its text always reads from left to
// right. Lengths in drawing units; interface thread only; nothing thrown.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity_dimension.h"

namespace cad {

class TDimensionAligned_ : public TDimension_ {
 public:
  TDimensionAligned_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr,
                     std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                     const std::string& Entityhandle);

  TDimLayout Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const override;
  double GetDimensionValue() const override;
  double GetDimesionSpacing() const override { return GetDimensionValue(); }
  foundation::TPoint3D GetExtensionDirection() const override;
  foundation::TPoint3D GetDimensionDirection() const override;
  foundation::TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const override;
  int SortOrder() const override { return 91; }

  // The point of the dimension line on the extension line from P2.
  foundation::TPoint3D FirstLinePoint() const;
  // Degrees, 0 to below 360.
  double GetDirectionDegrees() const;

  double GetTextOffsetX(const TCAD_DimStyle& Style, bool& aBreak, double aT, const TDimFit& aFit,
                        const TDimArrowSpace& aSpace) const;
  double GetTextOffsetY(const TCAD_DimStyle& Style, bool& aBreak) const;
  foundation::TPoint3D GetTextPosition(const TDimTextOffset& aOffset) const;

 private:
  void AddDimensionLines(TDimLayout& L, const TCAD_DimStyle& Style) const;
  void GapEnds(const TDimLayout& L, const TCAD_DimStyle& Style, foundation::TPoint3D& O,
               foundation::TPoint3D& N) const;
};

}  // namespace cad
