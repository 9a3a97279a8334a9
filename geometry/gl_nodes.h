// TGLNode and TGLNodes: the scene layer's vertex nodes, a point in drawing units, and the owning
// collection of them that tells its owner (a scene object, through IGLNodesOwner) when a node
// changed, so that the object builds its display list again. Subclasses make their own node kind
// through CreateNode. Index errors throw foundation::EListError. The scene's thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/point.h"

namespace geometry {

// What a node collection needs of the scene object that owns it; the scene object implements it.
class IGLNodesOwner {
 public:
  virtual ~IGLNodesOwner() = default;
  // The object's structure changed: rebuild its display list on the next render.
  virtual void StructureChanged() = 0;
};

class TGLNodes;

class TGLNode {
 public:
  // aCollection: the collection the node belongs to (not owned; may be null).
  explicit TGLNode(TGLNodes* aCollection) : FCollection(aCollection) {}
  virtual ~TGLNode() = default;
  TGLNode(const TGLNode&) = delete;
  TGLNode& operator=(const TGLNode&) = delete;

  // Copies the coordinates (subclasses add their own fields first).
  virtual void Assign(const TGLNode& aSource);

  const foundation::TPoint3D& AsVector() const { return FCoords; }
  // A changed point notifies the collection.
  void SetAsVector(const foundation::TPoint3D& aValue);
  double X() const { return FCoords.x; }
  double Y() const { return FCoords.y; }
  double Z() const { return FCoords.z; }
  TGLNodes* Collection() const { return FCollection; }

 protected:
  void Changed();

 private:
  TGLNodes* FCollection;
  foundation::TPoint3D FCoords;
};

class TGLNodes {
 public:
  // aOwner: the scene object told of changes (not owned; may be null).
  explicit TGLNodes(IGLNodesOwner* aOwner) : FOwner(aOwner) {}
  virtual ~TGLNodes() = default;
  TGLNodes(const TGLNodes&) = delete;
  TGLNodes& operator=(const TGLNodes&) = delete;

  // A new node of the collection's kind at the origin, appended.
  TGLNode& Add();
  TGLNode& AddNode(const foundation::TPoint3D& aValue);
  int Count() const { return static_cast<int>(FItems.size()); }
  TGLNode& Items(int aIndex) const;
  void Delete(int aIndex);
  void Clear();
  IGLNodesOwner* Owner() const { return FOwner; }
  // Tells the owner, when there is one, that its structure changed.
  virtual void NotifyChange();

 protected:
  virtual std::unique_ptr<TGLNode> CreateNode() { return std::make_unique<TGLNode>(this); }

 private:
  IGLNodesOwner* FOwner;
  std::vector<std::unique_ptr<TGLNode>> FItems;
};

}  // namespace geometry
