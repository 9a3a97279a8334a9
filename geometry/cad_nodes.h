// TGLPolyLineNode and TGLPolyLineNodes: the vertex nodes of a polyline in the scene, each with the
// polyline's start and end width (drawing units) at that vertex. A width change tells the owning
// scene object to rebuild its display list. The scene's thread only.
#pragma once

#include <memory>

#include "geometry/gl_nodes.h"

namespace geometry {

class TGLPolyLineNode : public TGLNode {
 public:
  explicit TGLPolyLineNode(TGLNodes* aCollection) : TGLNode(aCollection) {}

  // From another polyline node the widths too; from a plain node only the coordinates.
  void Assign(const TGLNode& aSource) override;

  double StartWidth() const { return FStartWidth; }
  double EndWidth() const { return FEndWidth; }
  // A value equal to the stored one (exactly) changes nothing and notifies no one.
  void SetStartWidth(double aValue);
  void SetEndWidth(double aValue);

 private:
  double FStartWidth = 1.0;
  double FEndWidth = 1.0;
};

class TGLPolyLineNodes : public TGLNodes {
 public:
  explicit TGLPolyLineNodes(IGLNodesOwner* aOwner) : TGLNodes(aOwner) {}

  TGLPolyLineNode& Items(int aIndex) const { return static_cast<TGLPolyLineNode&>(TGLNodes::Items(aIndex)); }

 protected:
  std::unique_ptr<TGLNode> CreateNode() override { return std::make_unique<TGLPolyLineNode>(this); }
};

}  // namespace geometry
