// The base of every drawing entity of the CAD engine (TCAD_Entity): the properties all entities
// share in DXF vocabulary (kind, handle, layer, colour index, line type and scale, line width,
// thickness, extrusion), the object coordinate system derived from the extrusion, the world extents,
// the shared colour and the named material, the render protocol every entity runs (polygon mode,
// material and colour by highlight state, line width, material passes), line-type and extruded-side
// helpers, the snap comparison and the change chain towards the owning list.
// An entity belongs to exactly one TCAD_EntityList (cad/cad_entity_list.h), which owns and frees it;
// the entity observes its list and, through it, the document. Lengths in drawing units, angles in
// degrees unless a name says radians. Interface thread only; entities throw nothing of their own.
//
// Setter convention: a setter compares (points within 1e-10 per coordinate, numbers exactly), stores,
// then calls NotifyChange(this) and NotifyEntityDataChange(this); an equal value changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "cad/cad_fang.h"
#include "cad/cad_table_interfaces.h"
#include "cad/cad_tree_interfaces.h"
#include "cad/scene_colors.h"
#include "cad/scene_object.h"
#include "cad/scene_render.h"
#include "foundation/cad_utilities.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace pugi {
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace cad {

class TCAD_Document;
class TCAD_EntityList;
class TCAD_LType;
struct TEntityBuildArgs;
struct TGLLibMaterial;
class TGLMaterialLibrary;

// Entity state bits (TEntityOptions is a set of them).
enum TEntityOption : std::uint8_t { eoExtentsDirty = 1, eoOCSWCSDirty = 2, eoNoLightning = 4 };
using TEntityOptions = std::uint8_t;

// The snap-mode bits under the names the entities use (the same values as cad_fang.h's).
inline constexpr std::int32_t osmEndpoint = cOsEndPoint;
inline constexpr std::int32_t osmMidpoint = cOsMidPoint;
inline constexpr std::int32_t osmCenter = cOsCenter;
inline constexpr std::int32_t osmNode = cOsNode;
inline constexpr std::int32_t osmQuadrant = cOsQuadrant;
inline constexpr std::int32_t osmIntersection = cOsIntersection;
inline constexpr std::int32_t osmInsertion = cOsInsertion;
inline constexpr std::int32_t osmPerpendicular = cOsPerpendicular;

// Bit of TKFlag that marks a chosen entity.
inline constexpr std::int32_t cTKFlagChoosed = 0x200;

// The bound material: the library and its material of the entity's PrivateBrush name (observed,
// owned by the document; LibMaterial is nullptr when the name is not in the library).
struct TMaterialInfo {
  const TGLMaterialLibrary* MaterialLibrary = nullptr;
  const TGLLibMaterial* LibMaterial = nullptr;
};

// Empty extents: the maximum at -(2^31 - 1), the minimum at +(2^31 - 1).
inline constexpr double cEmptyExtent = 2147483647.0;

class TCAD_Entity : public TGLQMVSceneObject,
                    public ICADTreeEntity,
                    public ICADFangEntity,
                    public ICADLTypeEntity,
                    public ICADLTypePiece {
 public:
  using TNotifyEvent = std::function<void(TCAD_Entity* aSender)>;

  // The entity's line-type scale 0 is stored as 1; the extrusion is stored as given (not
  // normalised); ColIndex goes through its setter (a shared colour is taken unless it is 0).
  TCAD_Entity(std::uint8_t LineWidth_, double LineTypeScale_, bool Visibility_,
              const foundation::TPoint3D& Extr_, std::int16_t ColIndex_, std::int32_t LayerID_,
              std::int32_t LinetypeID_, double Thickness_, TCAD_EntityList* ParentEntityList_,
              std::uint8_t EntityKind_, const std::string& Entityhandle_);
  // Returns the shared colour whatever was torn down first (list, document or colour table).
  ~TCAD_Entity() override;

  // --- virtual operations in slot order ---------------------------------------------------------
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates aParentDrawStates) override;
  // Drops the line-type cache and raises OnChange unless aSender is a material or face properties;
  // marks extents and OCS dirty and the structure changed.
  void NotifyChange(void* aSender) override;
  virtual TGLPolygonMode GetPolygonMode() const;
  // Widens FMaxExtent/FMinExtent by the entity's world points and clears eoExtentsDirty.
  virtual void RebuildExtents() = 0;
  virtual void ResetOCS();
  virtual void ApplyMaterial(TRenderContextInfo& rci);
  // True when the material asks for one more pass.
  virtual bool UnApplyMaterial(TRenderContextInfo& rci);
  // Binds the material's texture for the entity's surfaces; true when it did (DoRender unbinds it).
  bool ApplyTexture(TRenderContextInfo& rci);
  virtual void ApplyLineWidth(TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);
  virtual const TGLLibMaterial* GetMaterial() const;
  virtual void RenderExtrudedSegment(TRenderContextInfo& rci, const foundation::TPoint3D& P1,
                                     const foundation::TPoint3D& P2, bool BothSides);
  // From another entity: its base fields (not kind, handle, line width, tag, stacks, extents), then
  // the scene-object part and NotifyChange; any other source: the scene-object part alone.
  void Assign(const TGLQMVSceneObject& Source) override;
  virtual void NotifyEntityDataChange(TCAD_Entity* aSender);
  virtual void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                             TFangResult& Fangresult) = 0;
  virtual void init_OCS_WCS_matrix(const foundation::TPoint3D& OCSaxis);
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override = 0;
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override = 0;
  void Move_(foundation::TPoint3D& Relativ_dPoint) override;
  virtual void EnableLightning(bool Value);
  bool IsIntersection(foundation::TPoint& P, int inx, TFangContextInfo& FCI,
                      TFangResult& Fangresult) override;
  virtual bool IsBlended() const;
  virtual int SortOrder() const = 0;
  // What the factory needs beyond the kind to make a copy of this entity's class (a dimension's
  // type); most entities add nothing. CopyItem then assigns the rest.
  virtual void FillCopyArgs(TEntityBuildArgs& /*aArgs*/) const {}
  // The XML form (cad/cad_xml.h). LoadFromXML: false for a missing element, one not named "entity"
  // or one of another kind (nothing read); otherwise the named base values go straight into the
  // fields (no setter, no notification; a value that does not fit its field, such as a colour index
  // beyond 16 bits, gives the field's default), the shared colour and the material are bound to the
  // loaded index and name, the line-type cache is dropped and OCS and extents are marked dirty.
  // Throws ECADXMLError for a "kind" that is no entity kind. SaveToXML appends an "entity" element
  // (kept in FEntityXMLNode for the subclasses' own values) with the name when given, the kind and the
  // base values; false only without a parent node.
  virtual bool LoadFromXML(pugi::xml_node aEntityNode);
  virtual bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);

  // --- properties -------------------------------------------------------------------------------
  std::uint8_t EntityKind() const override { return FEntityKind; }
  TCAD_EntityList* ParentEntityList() const { return FParentEntityList; }
  void SetParentEntityList(TCAD_EntityList* aValue);
  std::int16_t ColIndex() const override { return FColIndex; }
  void SetColIndex(std::int16_t aValue);
  std::int32_t LayerID() const override { return FLayerID; }
  void SetLayerID(std::int32_t aValue);
  std::int32_t LineTypeID() const override { return FLineTypID; }
  void SetLineTypeID(std::int32_t aValue);
  double LineTypeScale() const override { return FLineTypScale; }
  void SetLineTypeScale(double aValue);
  bool Visibility() const override { return FVisibility; }
  void SetVisibility(bool aValue);
  // Drawn in front of everything else in its frame, whatever lies nearer the eye (a label that must
  // not hide behind a solid plate). Copied by Assign; not part of the XML form.
  bool DrawOnTop() const { return FDrawOnTop; }
  void SetDrawOnTop(bool aValue) { FDrawOnTop = aValue; }
  std::uint8_t LineWidth() const override { return FLineWidth; }
  void SetLineWidth(std::uint8_t aValue) override;
  std::string Entityhandle() const override { return FEntityHandle; }
  void SetEntityhandle(const std::string& aValue);
  foundation::TPoint3D Extrusion() const override { return FExtrusion; }
  void SetExtrusion(const foundation::TPoint3D& aValue);
  std::int32_t TKFlag() const override { return FTKFlag; }
  void SetTKFlag(std::int32_t aValue);
  double Thickness() const override { return FThickness; }
  void SetThickness(double aValue);
  bool Choosed() const { return (FTKFlag & cTKFlagChoosed) != 0; }
  void SetChoosed(bool aValue) override;
  const std::string& PrivateBrush() const { return FPrivateBrush; }
  void SetPrivateBrush(const std::string& aValue);
  std::int32_t Stacks() const { return FStacks; }
  void SetStacks(std::int32_t aValue);
  std::int32_t Tag = 0;
  TMaterialInfo MaterialInfo;
  TNotifyEvent OnChange;
  TNotifyEvent OnDataChange;
  TEntityOptions EntityOptions() const { return FEntityOptions; }
  void SetEntityOptions(TEntityOptions aValue) { FEntityOptions = aValue; }
  // The OCS-to-world matrix, rebuilt first when eoOCSWCSDirty is set.
  const foundation::Matrix& GetOCS_WCS();
  foundation::Matrix OCS_WCS() const override;
  const foundation::TPoint3D& MaxExtent() const { return FMaxExtent; }
  const foundation::TPoint3D& MinExtent() const { return FMinExtent; }
  // The shared colour the entity holds (nullptr for colour index 0 or when the table is gone).
  TQMVCADColor* EntityGLColor() const { return FEntityGLColor.Color(); }
  // The GL selection name of the entity in the picking draw state (unique in the process).
  std::uint32_t PickName() const { return FPickName; }

  // --- non-virtual operations -------------------------------------------------------------------
  // The owning list's document, nullptr without list or document.
  TCAD_Document* CADDocument() const;
  ICADTablesDocument* Document() const override;
  bool InBlockList() const override;
  bool IsLayerVisible() const override;
  // Widens eMax/eMin by the entity's extents; false (nothing widened) when hidden or without extents.
  bool Max_Min_Extents(foundation::TPoint3D& eMax, foundation::TPoint3D& eMin);
  void ResetExtents();
  // Offers aPoint as snap candidate at the screen point aOwnPoint; an equal distance keeps the
  // earlier candidate. True when taken (the caller then names itself in aFangResult.Entity).
  bool Check_closest_vertex(const foundation::TPoint& aOwnPoint, const foundation::TPoint& aSearchPoint,
                            TFangResult& aFangResult, std::int32_t aOsmodeflag,
                            const foundation::TPoint3D& aPoint);
  void DeleteLineTypeEntityList();
  TCAD_EntityList* LineTypeEntityList() const { return FLTypeElist.get(); }
  void RenderLineType(TCAD_LType& LType, TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);
  // The wall over P1-P2 in FStacks bands; texture s runs along it from S1 at P1 (P1 projected on the
  // wall's direction when S1 is NaN) and t is the height. The reverse face keeps the s of each point,
  // so a wall's two faces show the same picture.
  void RenderExtrudedStrip(TRenderContextInfo& rci, foundation::TPoint3D P1, foundation::TPoint3D P2,
                           bool Reverse, double S1 = std::numeric_limits<double>::quiet_NaN());
  // The shared-colour index to draw with, or -2 for the entity's own material or colour; Lit may be
  // cleared (flat colours).
  int ResolveColorIndex(bool& Lit) const;
  void RebindMaterial();
  // Applies a shared colour to both faces (lit: its face properties; flat: its emission with black
  // ambient, diffuse and specular). Nothing for nullptr.
  void ApplyEntityColor(TRenderContextInfo& rci, TQMVCADColor* C, bool aLit) const;
  // The snap mask of the document's globals (0 without document).
  std::int32_t DocumentOSMode() const;

 protected:
  // The list gives handles and binds its own change handler without running the setters' chain.
  friend class TCAD_EntityList;

  std::uint8_t FEntityKind;
  TCAD_EntityList* FParentEntityList;
  std::int16_t FColIndex = 0;
  std::int32_t FLayerID;
  std::int32_t FLineTypID;
  double FLineTypScale;
  bool FVisibility;
  bool FDrawOnTop = false;
  std::uint8_t FLineWidth;
  std::string FEntityHandle;
  foundation::TPoint3D FExtrusion;
  std::int32_t FTKFlag = 0;
  std::unique_ptr<TCAD_EntityList> FLTypeElist;
  TEntityOptions FEntityOptions = eoExtentsDirty | eoOCSWCSDirty;
  TQMVCADColorUse FEntityGLColor;
  double FThickness;
  std::string FPrivateBrush;
  std::int32_t FStacks = 1;
  std::unique_ptr<foundation::Matrix> FOCS_WCS;
  foundation::TPoint3D FMaxExtent{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent};
  foundation::TPoint3D FMinExtent{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  std::uint32_t FPickName;
  // The element of the last SaveToXML (a node of the caller's XML document; nullptr before).
  pugi::xml_node_struct* FEntityXMLNode = nullptr;

  // Widens the entity's extents by one world point (strictly greater / smaller per coordinate); a
  // point with a coordinate that is not finite (NaN, +-Inf) is left out.
  void WidenExtents(const foundation::TPoint3D& aWorldPoint);
  // The colour table of the document, nullptr without document.
  TQMVCADColors* ColorTable() const;
  // FEntityXMLNode as a node (a null node before the first SaveToXML).
  pugi::xml_node EntityXMLNode() const;
  // Reads the base value of that name from aElement into its field; other names change nothing.
  void ReadXMLBaseValue(const std::string& aName, pugi::xml_node aElement);
};

}  // namespace cad
