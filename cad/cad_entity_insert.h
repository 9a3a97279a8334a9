// The insert (TInsert_, kind 9): a reference to a named block of the document's block list, drawn
// at its insertion point P1, scaled, turned by Angle (radians) and placed in its own object
// coordinate system, repeated as a grid of Flag70 columns and Flag71 rows spaced Flag44 and Flag45
// apart in block coordinates, with an optional list of attributes drawn after the block. Its hit
// tests, snaps and intersections ask the block's entities under the insert's transformation.
//
// The block is observed: it is looked up by name and cached; the cache is dropped when the name
// changes and checked against the block list before every use, so a block taken out of the list or
// freed is never reached (the insert then behaves as if its block were missing), and a block added
// after the insert is found. A block that inserts itself (directly or through other blocks) is
// drawn, measured and tested once per level only: the inner reference to a block being worked on
// is skipped. Inserts nest at most cMaxInsertNesting deep (a block holding an insert of a block
// holding an insert ...): deeper levels are neither drawn, measured nor tested, so a hostile drawing
// cannot exhaust the stack. An insert without columns or rows (Flag70 or Flag71 0) draws nothing of
// its block, and its block adds nothing to its extents. The attribute list is owned. Lengths in drawing
// units; interface thread only; nothing thrown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cad/cad_entity_point.h"

namespace cad {

class TCAD_Block;

class TInsert_ : public TPoint_ {
 public:
  static constexpr int cMaxInsertNesting = 256;

  TInsert_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, double Thickness_,
           const foundation::TPoint3D& p_1, const foundation::TPoint3D& ScaleFactor, double Rotation_,
           double Flag44_, double Flag45_, std::uint8_t Flag66_, std::uint8_t flag70_, std::uint8_t Flag71_,
           const std::string& BlockName_, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const std::string& Entityhandle);
  ~TInsert_() override;

  // The referenced block, nullptr when the document's block list has none of that name.
  TCAD_Block* Block();

  // Empty: the insert draws in DoRender.
  void BuildList(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) override;
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates aParentDrawStates) override;
  // The entity's notification, then every entity of the block hears that its structure changed.
  void NotifyChange(void* aSender) override;
  void RebuildExtents() override;
  void ResetOCS() override;
  // Scale, rotation, translation to P1, translation by the block's negated base point, then the
  // arbitrary-axis frame of the extrusion.
  void init_OCS_WCS_matrix(const foundation::TPoint3D& OCSaxis) override;
  // The point's fields, then the insert's through the setters, copies of the source's attributes
  // and the source's block.
  void Assign(const TGLQMVSceneObject& Source) override;
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  // Records the block entities' crossings in Fangresult; the answer is always false.
  bool IsIntersection(foundation::TPoint& P, int inx, TFangContextInfo& FCI,
                      TFangResult& Fangresult) override;
  int SortOrder() const override { return 1; }
  // Stores the rotation (radians) and notifies without comparing.
  void SetAngle(double Value) override;

  // Setters: a different value is stored, then NotifyChange and NotifyEntityDataChange.
  const std::string& BlockName() const { return FBlockName; }
  // Also drops the cached block.
  void SetBlockName(const std::string& aValue);
  const foundation::TPoint3D& Scale() const { return FScale; }
  void SetScale(const foundation::TPoint3D& aValue);  // within 1e-10 per coordinate counts as equal
  double Flag44() const { return FFlag44; }
  void SetFlag44(double aValue);
  double Flag45() const { return FFlag45; }
  void SetFlag45(double aValue);
  std::uint8_t Flag66() const { return FFlag66; }
  void SetFlag66(std::uint8_t aValue);
  // Column count (the line-type interface reads it as a wider integer).
  std::int32_t Flag70() const override { return FFlag70; }
  void SetFlag70(std::uint8_t aValue);
  std::uint8_t Flag71() const { return FFlag71; }
  void SetFlag71(std::uint8_t aValue);

  // The attributes (owned), nullptr when the insert has none.
  TCAD_EntityList* AttribList() const { return FAttribList.get(); }
  // The attribute list, made empty (type eltBlock, the owning list's document) when there is none.
  TCAD_EntityList& EnsureAttribList();

 private:
  // The hit-test matrix: the OCS-to-world matrix, then the context's OCS when it has one.
  foundation::Matrix HitMatrix(const TFangContextInfo& FCI);
  // Translation of the grid cell (column, row) in block coordinates.
  foundation::Matrix CellMatrix(int aColumn, int aRow) const;
  // The block unless the insert is already being worked on further up (a block inserting itself).
  TCAD_Block* BlockToVisit();
  void RenderAttributes(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);
  // The insert's colour index, or its layer's for 256 (by layer) when the layer exists.
  std::int32_t BlockColour() const;
  // Block colour, material and the owning list's draw style for the block's entities.
  void PrepareBlockList(TCAD_EntityList& aEntities);

  std::string FBlockName;
  foundation::TPoint3D FScale;
  TCAD_Block* FBlockPtr = nullptr;
  double FFlag44;
  double FFlag45;
  std::uint8_t FFlag66;
  std::uint8_t FFlag70;
  std::uint8_t FFlag71;
  std::unique_ptr<TCAD_EntityList> FAttribList;
  bool FVisiting = false;
  // Being worked on already, or as deep as inserts may nest.
  bool TooDeep() const;

  friend class TInsertVisit;
};

}  // namespace cad
