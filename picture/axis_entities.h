// The entities of the picture's coordinate axes (arrows, foot caps and letters) made with the CAD
// engine's own entity lists, and the letters turned to the camera. Interface thread only.
#pragma once

#include "cad/cad_coordinate_axes.h"

namespace picture {

class TAxisEntities : public cad::ICADAxisEntities {
 public:
  // Nothing for a list that is not the engine's own entity list.
  void AddEntity(cad::ICADTreeEntityList& aList, const cad::TAxisEntitySpec& aSpec) override;
  void TurnTexts(
      cad::ICADTreeEntityList& aList,
      const std::function<cad::TAxisTextPlacement(const foundation::TPoint3D& aP1,
                                                  const foundation::TPoint3D& aExtrusion)>& aTurn) override;
};

}  // namespace picture
