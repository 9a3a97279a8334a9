// The angular dimension (TDimensionAngular_, kind 27 with DimensionType 2): the angle between the
// line P2–P3 and the line LineDefPoint–P4, measured at their crossing in the sector that holds
// AcrDefPoint and drawn as an arc through that point with filled arrowheads and the angle in whole
// degrees followed by "°". Lines that do not meet put the centre at the origin. The arc's centre,
// radius and angles follow from the points whenever they are asked for. Its text position is always
// computed. Angles in degrees unless a name says radians; interface thread only; nothing thrown.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity_dimension.h"

namespace cad {

// An angle in degrees brought into [-180, 180] the way the angular dimension compares angles: in
// single precision, whole turns taken off (the count truncated), then one turn added or taken.
float DimAngleInRange(double aDegrees);
// The angle difference in whole degrees: aEnd - aStart rounded in single precision (ties to even),
// plus 360 when negative.
double DimAngleValue(float aStart, float aEnd);

class TDimensionAngular_ : public TDimension_ {
 public:
  TDimensionAngular_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr,
                     std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                     const std::string& Entityhandle);

  // The value is already whole degrees; DIMDEC is not used.
  double GetRoundedDimensionValue(const TCAD_DimStyle& Style) const override;
  TDimLayout Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const override;
  double GetDimensionValue() const override;
  // The arc length of the value.
  double GetDimesionSpacing() const override;
  foundation::TPoint3D GetExtensionDirection() const override;
  foundation::TPoint3D GetDimensionDirection() const override;
  // Across the line from the centre to TextMidPoint, reading from left to right.
  foundation::TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const override;
  void Assign(const TGLQMVSceneObject& Source) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  bool LoadFromXML(pugi::xml_node aEntityNode) override;
  // TextMidPoint is the only snap point (osmInsertion).
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;

  // Stores P4 and the arc point without notifying (for the factory).
  void InitArc(const foundation::TPoint3D& aP4, const foundation::TPoint3D& aArcDefPoint);
  const foundation::TPoint3D& AcrDefPoint() const { return Farcdefpt; }
  void SetAcrDefPoint(const foundation::TPoint3D& aValue);
  // The crossing of the two lines (the origin when they do not meet).
  foundation::TPoint3D Center() const;
  double Radius() const;
  float StartAngle() const;
  float EndAngle() const;

  double GetTextOffsetY(const TCAD_DimStyle& Style, bool& aBreak) const;
  foundation::TPoint3D GetTextPosition(const TDimTextOffset& aOffset) const;

 protected:
  void DefinitionPointExtents(foundation::TPoint3D& aMax, foundation::TPoint3D& aMin) const override;

 private:
  foundation::TPoint3D Farcdefpt{};

  struct TArcGeometry {
    foundation::TPoint3D Center;
    double Radius = 0.0;
    float Start = 0.0F, End = 0.0F;
  };
  TArcGeometry Arc() const;
  foundation::TPoint3D TextDirectionAt(const foundation::TPoint3D& aTextMid) const;
  void AddArrowHeads(TDimLayout& L, const TCAD_DimStyle& Style, bool aOutside) const;
  void AddDimensionArcs(TDimLayout& L, const TCAD_DimStyle& Style) const;
};

}  // namespace cad
