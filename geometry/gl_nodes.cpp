#include "geometry/gl_nodes.h"

#include "foundation/foundation_error.h"

namespace geometry {

void TGLNode::Assign(const TGLNode& aSource) {
  SetAsVector(aSource.FCoords);
}

void TGLNode::SetAsVector(const foundation::TPoint3D& aValue) {
  if (FCoords.x == aValue.x && FCoords.y == aValue.y && FCoords.z == aValue.z) return;
  FCoords = aValue;
  Changed();
}

void TGLNode::Changed() {
  if (FCollection != nullptr) FCollection->NotifyChange();
}

TGLNode& TGLNodes::Add() {
  FItems.push_back(CreateNode());
  NotifyChange();
  return *FItems.back();
}

TGLNode& TGLNodes::AddNode(const foundation::TPoint3D& aValue) {
  TGLNode& node = Add();
  node.SetAsVector(aValue);
  return node;
}

TGLNode& TGLNodes::Items(int aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) throw foundation::EListError(aIndex);
  return *FItems[static_cast<std::size_t>(aIndex)];
}

void TGLNodes::Delete(int aIndex) {
  Items(aIndex);
  FItems.erase(FItems.begin() + aIndex);
  NotifyChange();
}

void TGLNodes::Clear() {
  FItems.clear();
  NotifyChange();
}

void TGLNodes::NotifyChange() {
  if (FOwner != nullptr) FOwner->StructureChanged();
}

}  // namespace geometry
