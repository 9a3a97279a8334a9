#include "geometry/cad_nodes.h"

namespace geometry {

void TGLPolyLineNode::Assign(const TGLNode& aSource) {
  if (const auto* node = dynamic_cast<const TGLPolyLineNode*>(&aSource)) {
    const bool changed = FStartWidth != node->FStartWidth || FEndWidth != node->FEndWidth;
    FStartWidth = node->FStartWidth;
    FEndWidth = node->FEndWidth;
    if (changed) Changed();
  }
  TGLNode::Assign(aSource);
}

void TGLPolyLineNode::SetStartWidth(double aValue) {
  if (aValue == FStartWidth) return;
  FStartWidth = aValue;
  Changed();
}

void TGLPolyLineNode::SetEndWidth(double aValue) {
  if (aValue == FEndWidth) return;
  FEndWidth = aValue;
  Changed();
}

}  // namespace geometry
