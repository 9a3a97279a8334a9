// The entity list of the CAD engine (TCAD_EntityList): it owns the entities of one owner (a
// construction of the object tree, a block, a paper space, an entity's line-type pattern, a hatch's
// pattern, a dimension), is the only factory of entities (by kind with NewItem, or through one
// builder per entity type that fills in the document's current colour, layer and line type and a
// handle from the document's handle seed), renders them by layer visibility and render pass,
// collects extents, forwards snap requests and moves, copies entities and whole lists, resolves the
// effective line type and line width of an entity and notifies its owner of changes.
//
// Kinds: every entity family has a maker for its kinds. Makers named by the list's own kind table
// (the point, texts, light and arrows) are in any program that makes entities; other families register
// theirs (RegisterEntityKind, usually through a TEntityKindRegistrar at namespace scope in the
// family's source file), and programs that make those by kind link the cad archive whole. NewItem
// and the builders make a kind through its maker; a kind the table lists whose family is not
// registered, and a kind the table does not list, is made by nothing: nullptr is returned, nothing
// is added, and a listed kind leaves one entry in FactoryErrors(). The list never holds a nil entity.
//
// Ownership: the list owns its entities (std::unique_ptr semantics, freed by Clear, RemoveEntity
// with DoDeleteEntity, SetItem, assign and the destructor); pointers it hands out observe. The
// document is observed. Interface thread only; range errors give nullptr or are ignored as stated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_entity.h"
#include "cad/cad_table_interfaces.h"
#include "cad/cad_tree_interfaces.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace foundation {
class TPoint3DList;
class TVertexList;
}  // namespace foundation

namespace pugi {
class xml_node;
}  // namespace pugi

namespace cad {

class TCAD_Document;
class TCAD_LType;

// Entity kind bytes (the numbering every entity's EntityKind uses).
namespace ek {
inline constexpr std::uint8_t Point = 1, Line = 2, Circle = 3, Arc = 4, Text = 5, Attrib = 6, Attdef = 7,
                              Ellipse = 8, Insert = 9, LWPolyline = 12, Face3D = 13, Solid = 14,
                              PolyfaceMesh = 15, PolygonMesh = 16, MText = 17, Ray = 18, Spline = 19,
                              Hatch = 20, Polyline = 21, RoundArrow = 24, Arrow = 25, Light = 26,
                              Dimension = 27, Viewport = 29, Leader = 31, LensFlare = 33, Plane = 34,
                              ShadowPlane = 35, Sphere = 36, XLine = 37, LWCircle = 38, Disc = 39,
                              DimensionAligned = 41;
}  // namespace ek

// Which kinds the factory lists: NewItem makes these (and only these) when their family is registered.
bool IsNewItemKind(std::uint8_t aKind);

// Light styles of AddLight.
enum class TLightStyle : unsigned char { lsSpot, lsOmni, lsParallel };

// Everything a builder hands to the maker of a kind. NewItem passes the construction defaults below
// (line width 1, scale 1, visible, colour index 0, layer 0, line type 0, empty handle, thickness 0,
// points at the origin, extrusion (0, 0, 1), numbers 0, texts empty, insert scale (1, 1, 1)); a maker
// reads the fields its constructor takes. Angles as the entity's Part states (texts, arrows in
// degrees; arcs, ellipses, inserts in radians).
struct TEntityBuildArgs {
  std::uint8_t LineWidth = 1;
  double LineTypeScale = 1.0;
  bool Visible = true;
  foundation::TPoint3D Extrusion{0, 0, 1};
  double Thickness = 0.0;
  std::int16_t ColIndex = 0;
  std::int32_t LayerID = 0;
  std::int32_t LinetypeID = 0;
  std::string Entityhandle;
  // Geometry.
  foundation::TPoint3D P1{}, P2{}, P3{}, P4{};
  double Angle = 0.0;
  double EndAngle = 0.0;
  double Radius = 0.0;
  double InnerRadius = 0.0;
  double Ratio = 0.0;
  int Segments = 0;
  // Texts, attributes and inserts.
  double Rotation = 0.0;
  foundation::TPoint3D AlignmentPoint{};
  std::string TextString, TextStyle, TagStr, PromptStr, Blockname, Name;
  double TextHeight = 0.0;
  double XScale = 0.0;
  double ObliqueAngle = 0.0;
  double Flag42 = 0.0, Flag43 = 0.0, Flag44 = 0.0, Flag45 = 0.0;
  int Flag66 = 0, Flag70 = 0, Flag71 = 0, Flag72 = 0, Flag73 = 0, Flag74 = 0, Flag75 = 0, HorAlign = 0;
  foundation::TPoint3D Scale{1, 1, 1};
  // Polylines and meshes (observed; the maker copies what it keeps).
  const foundation::TVertexList* VertexList = nullptr;
  foundation::TPointList Points;
  foundation::TBulgeList Bulges;
  double StartWidth = 0.0, EndWidth = 0.0, Flag38 = 0.0;
  int PointCount = 0, FaceCount = 0;
  // Splines and hatches.
  std::uint8_t SplineFlag = 0;
  int Degree = 0;
  std::uint8_t Solidfill = 0;
  // Arrows.
  double RadiusSchaft = 0.0, RadiusSpitze = 0.0, LengthSpitze = 0.0, LengthSchaft = 0.0;
  // Lights (Windows colours 0x00BBGGRR).
  bool Shining = true;
  float LinearAttenuation = 0, QuadraticAttenuation = 0, SpotCutOff = 180, SpotExponent = 0,
        ConstAttenuation = 1;
  std::int32_t Specular = 0, Diffuse = 0, Ambient = 0;
  TLightStyle LightStyle = TLightStyle::lsOmni;
  foundation::TPoint3D SpotDirection{0, 0, -1};
};

// Makes one entity of the kind for aList (which must be its ParentEntityList); may throw.
using TEntityMaker = std::unique_ptr<TCAD_Entity> (*)(TCAD_EntityList& aList, std::uint8_t aKind,
                                                      const TEntityBuildArgs& aArgs);
// Registers (or replaces) the maker of a kind; process-wide, for start-up objects.
void RegisterEntityKind(std::uint8_t aKind, TEntityMaker aMaker);
// The registered maker, nullptr when none.
TEntityMaker EntityKindMaker(std::uint8_t aKind);
struct TEntityKindRegistrar {
  TEntityKindRegistrar(std::uint8_t aKind, TEntityMaker aMaker) { RegisterEntityKind(aKind, aMaker); }
};

// Draw order: true when A belongs before B (ascending SortOrder).
bool CompareEntitiesBySortOrder(const ICADFangEntity* A, const ICADFangEntity* B);

class TCAD_EntityList : public ICADTreeEntityList, public ICADLTypeEntityList {
 public:
  using TNotifyEvent = std::function<void(void* aSender)>;

  explicit TCAD_EntityList(TCAD_Document* Document_, TEntityListType ListType = TEntityListType::eltStandard);
  ~TCAD_EntityList() override;
  TCAD_EntityList(const TCAD_EntityList&) = delete;
  TCAD_EntityList& operator=(const TCAD_EntityList&) = delete;

  // --- content ----------------------------------------------------------------------------------
  int Count() const override { return static_cast<int>(FEntities.size()); }
  // nullptr outside 0..Count-1.
  TCAD_Entity* GetItem(int Index) const override;
  // Replaces the entry at a valid index and frees the entity it held (unless it is Item itself);
  // the list takes ownership of Item. An invalid index frees Item and changes nothing.
  void SetItem(int Index, std::unique_ptr<TCAD_Entity> Item);
  // Frees every entity; an empty list raises nothing.
  void Clear() override;
  // Takes every entity out without freeing it and hands them to the caller, last first.
  std::vector<std::unique_ptr<TCAD_Entity>> ClearListOnly();
  // Takes the first occurrence out; frees it when DoDeleteEntity, else the caller owns it from now
  // on (and frees it with delete). False when not in the list.
  bool RemoveEntity(TCAD_Entity* Entity, bool DoDeleteEntity);
  // Takes the first occurrence out and hands it to the caller, who from now on owns it and hears
  // its changes (the list no longer does); nullptr when not in the list.
  std::unique_ptr<TCAD_Entity> TakeEntity(TCAD_Entity* Entity);
  bool RemoveEntity(ICADTreeEntity* aEntity, bool aDoDeleteEntity) override;
  // Appends and owns; gives a handle from the seed when the entity has none.
  bool AddEntity(std::unique_ptr<TCAD_Entity> Entity);
  bool AddEntityWithParent(std::unique_ptr<TCAD_Entity> Entity);
  // The new entity (construction defaults), or nullptr for a kind that cannot be made.
  TCAD_Entity* NewItem(std::uint8_t EntityKind_);
  TCAD_Entity* CopyItem(const TCAD_Entity& SourceItem);
  void CopyEntityList(const TCAD_EntityList* SourceList);
  // Frees the previous entities, then copies Source (nullptr leaves the list empty).
  void assign(const TCAD_EntityList* Source);
  void AssignFrom(const ICADTreeEntityList& aSource) override;
  bool ReserveCapacity(std::uint16_t ItemCount_ToReserve);
  void ResetCapacity() { FEntities.shrink_to_fit(); }
  void BeginWrite() const { ++accessflag; }
  void EndWrite() const { --accessflag; }
  std::int32_t AccessFlag() const { return accessflag; }

  // --- per-entity services ----------------------------------------------------------------------
  TCAD_Entity* GetEntityByHandle(const std::string& ahandle) const;
  TCAD_LType* GetEntityLType(const TCAD_Entity& Entity) const;
  std::uint8_t GetEntityLineWidth(const TCAD_Entity& Entity, TParentDrawStates aParentDrawStates) const;
  bool GetEntityVisible(const TCAD_Entity& aEntity) const;
  void ChooseAll(bool aChoosed);
  void ClearAllLtypeELists() override;
  void GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID, std::int32_t& LinetypeID,
                             std::string& Entityhandle) const;

  // --- builders (Visibility_ is the DXF invisible flag: 0 visible) --------------------------------
  // Each returns the new entity, or nullptr when its kind cannot be made (nothing added).
  TCAD_Entity* AddPoint(double LineTypeScale_, std::uint8_t Visibility_,
                        const foundation::TPoint3D& Extrusion_, double Thickness_, double Angle_,
                        const foundation::TPoint3D& P1_) override;
  TCAD_Entity* AddLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                       const foundation::TPoint3D& Extrusion_, double Thickness_,
                       const foundation::TPoint3D& P1_, const foundation::TPoint3D& P2_) override;
  TCAD_Entity* AddRay(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                      const foundation::TPoint3D& Extrusion_, double Thickness_,
                      const foundation::TPoint3D& P1_, const foundation::TPoint3D& P2_);
  TCAD_Entity* AddXLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                        const foundation::TPoint3D& Extrusion_, double Thickness_,
                        const foundation::TPoint3D& P1_, const foundation::TPoint3D& P2_);
  TCAD_Entity* AddCircle(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                         const foundation::TPoint3D& Extrusion_, double Thickness_, double Angle_,
                         const foundation::TPoint3D& P1_, double Radius_);
  TCAD_Entity* AddArc(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                      const foundation::TPoint3D& Extrusion_, double Thickness_, double Angle_,
                      double EndAngle_, const foundation::TPoint3D& P1_, double Radius_);
  TCAD_Entity* AddEllipse(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                          const foundation::TPoint3D& Extrusion_, double Thickness_, double Angle_,
                          double EndAngle_, const foundation::TPoint3D& P1_, const foundation::TPoint3D& P2_,
                          double Ratio_);
  TCAD_Entity* AddLWCircle(const foundation::TPoint3D& Extrusion_, const foundation::TPoint3D& P1_,
                           double Radius_);
  TCAD_Entity* AddDisc(const foundation::TPoint3D& Extrusion_, const foundation::TPoint3D& P1_,
                       double Radius_, double InnerRadius_);
  TCAD_Entity* AddSphere(std::uint8_t Visibility_, const foundation::TPoint3D& Extrusion_,
                         const foundation::TPoint3D& P1_, double Radius_);
  TCAD_Entity* AddPlane(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                        const foundation::TPoint3D& Extrusion_, double Thickness_, double Angle_,
                        const foundation::TPoint3D& P1_);
  // nullptr for an empty text.
  TCAD_Entity* AddText(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                       const foundation::TPoint3D& Extr, double Thickness_, double Rotation_,
                       const foundation::TPoint3D& StartPoint_, const foundation::TPoint3D& AlignmentPoint_,
                       const std::string& TextString_, const std::string& TextStyle_, double TextHeight_,
                       double XScale_, double ObliqueAngle_, int Flag71_, int Hor_Align,
                       int Flag73_) override;
  TCAD_Entity* AddMText(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                        const foundation::TPoint3D& Extr, double Thickness_, double Rotation_,
                        const foundation::TPoint3D& StartPoint_, const foundation::TPoint3D& AlignmentPoint_,
                        const std::string& TextString_, const std::string& TextStyle_, double TextHeight_,
                        double XScale_, double Flag42_, double Flag43_, double Flag44_, double ObliqueAngle_,
                        int Flag71_, int Hor_Align, int Flag73_);
  TCAD_Entity* AddAttrib(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                         const foundation::TPoint3D& Extr, double Thickness_, double Rotation_,
                         const foundation::TPoint3D& StartPoint_, const foundation::TPoint3D& AlignmentPoint_,
                         const std::string& TextString_, const std::string& TagStr_,
                         const std::string& TextStyle_, double TextHeight_, double XScale_,
                         double ObliqueAngle_, int Flag70_, int Flag71_, int Hor_Align, int Flag73_,
                         int Flag74_);
  TCAD_Entity* AddAttdef(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                         const foundation::TPoint3D& Extr, double Thickness_, double Rotation_,
                         const foundation::TPoint3D& StartPoint_, const foundation::TPoint3D& AlignmentPoint_,
                         const std::string& TextString_, const std::string& TagStr_,
                         const std::string& Promptstr_, const std::string& TextStyle_, double TextHeight_,
                         double XScale_, double ObliqueAngle_, int Flag70_, int Flag71_, int Hor_Align,
                         int Flag73_, int Flag74_);
  TCAD_Entity* AddInsert(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                         const foundation::TPoint3D& Extr, double Thickness_, double Rotation_,
                         const std::string& Blockname_, const foundation::TPoint3D& StartPoint_,
                         const foundation::TPoint3D& Scale_, double Flag44_, double Flag45_, int Flag66_,
                         int Flag70_, int Flag71_);
  TCAD_Entity* AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                           const foundation::TPoint3D& Extr, const foundation::TPoint3D& P1_,
                           double Thickness_, const foundation::TVertexList& VertexList_, double StartWidth_,
                           double EndWidth_, int Flag70_);
  TCAD_Entity* AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                           const foundation::TPoint3D& Extr, const foundation::TPoint3D& P1_,
                           double Thickness_, const foundation::TPoint3DList& Points_, double StartWidth_,
                           double EndWidth_, int Flag70_);
  TCAD_Entity* AddLWPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                             const foundation::TPoint3D& Extr, double Thickness_,
                             const foundation::TPointList& Points_, const foundation::TBulgeList& Bulges_,
                             std::uint8_t Flag70_, double Flag38_, double Flag43_);
  TCAD_Entity* AddPolygon_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                               const foundation::TPoint3D& Extr, const foundation::TPoint3D& P1_,
                               const foundation::TVertexList& VertexList_, std::uint8_t Flag70_,
                               std::uint8_t Flag71_, std::uint8_t Flag72_, std::uint8_t Flag73_,
                               std::uint8_t Flag74_, std::uint8_t Flag75_);
  TCAD_Entity* AddPolyFace_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                const foundation::TPoint3D& Extr, const foundation::TVertexList& VertexList_,
                                double StartWidth_, double EndWidth_, int Flag70_, int PointCount,
                                int FaceCount);
  // Unlike its neighbours it takes the extrusion before the visibility; callers pass them in this order.
  TCAD_Entity* Add3DFace(std::uint8_t LW, double LineTypeScale_, const foundation::TPoint3D& Extr_,
                         std::uint8_t Visibility_, const foundation::TPoint3D& P1_,
                         const foundation::TPoint3D& P2_, const foundation::TPoint3D& P3_,
                         const foundation::TPoint3D& P4_, int Flag70_);
  // A trap: P1_ .. P4_ run around the outline, as a 3D face's do, not in the DXF file's order 1, 2,
  // 4, 3; a flat solid (Thickness_ 0) whose corners cross each other fills nothing.
  TCAD_Entity* AddSolid(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                        const foundation::TPoint3D& P1_, const foundation::TPoint3D& P2_,
                        const foundation::TPoint3D& P3_, const foundation::TPoint3D& P4_,
                        const foundation::TPoint3D& Extrusion_, double Thickness_);
  TCAD_Entity* AddSpline(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                         const foundation::TPoint3D& Extr, const foundation::TPoint3D& P3_,
                         const foundation::TPoint3D& P4_, std::uint8_t SplineFlag_, int Degree_);
  TCAD_Entity* AddHatch(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                        const foundation::TPoint3D& Extrusion_, const std::string& Namestr, double Angle_,
                        const foundation::TPoint3D& P1_, std::uint8_t Solidfill_);
  // The three below return nullptr also when construction or adding fails.
  TCAD_Entity* AddRoundArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                             const foundation::TPoint3D& Extr, int aSegments, double aStartAngle,
                             double aEndAngle, double aRadius, double aRadiusSchaft, double aRadiusSpitze,
                             double aLengthSpitze, const foundation::TPoint3D& P1_);
  TCAD_Entity* AddArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                        const foundation::TPoint3D& Extr, int aSegments, double aRadiusSchaft,
                        double aRadiusSpitze, double aLengthSpitze, double aLengthSchaft,
                        const foundation::TPoint3D& P1_);
  TCAD_Entity* AddLight(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                        const foundation::TPoint3D& P1_, bool aShining, float aLinearAttenuation,
                        float aQuadraticAttenuation, float aSpotCutOff, float aSpotExponent,
                        float aConstAttenuation, std::int32_t aSpecular, std::int32_t aDiffuse,
                        std::int32_t aAmbient, TLightStyle aLightStyle,
                        const foundation::TPoint3D& aSpotDirection);
  TCAD_Entity* AddViewport(double LineTypeScale_, std::uint8_t Visibility_,
                           const foundation::TPoint3D& Extrusion_, const std::string& name);
  TCAD_Entity* AddLeader(double LineTypeScale_, std::uint8_t Visibility_,
                         const foundation::TPoint3D& Extrusion_);
  TCAD_Entity* AddLensflare(std::uint8_t Visibility_, const foundation::TPoint3D& Position_);
  // Line width 1, scale 1, visible, extrusion +Z; LineDefPoint_ is the point of the dimension line,
  // P1_ and P2_ become the dimension's P2 and P3 (the angular one's first line; LineDefPoint_ and
  // P3_ its second line, ArcDefPoint the point of its arc).
  // Two traps: a linear dimension's LineDefPoint_ must lie on the extension line from P2_ (the second
  // point): x = P2_.x when it measures horizontally (LineDefPoint_ above or below both points),
  // y = P2_.y otherwise; anywhere else its extension lines slant towards it. And the dimensions made
  // here take the document globals' default style, not CurrentDimStyle: give them another with
  // TDimension_::SetStyleHandle.
  TCAD_Entity* AddDimensionLinear(const foundation::TPoint3D& LineDefPoint_, const foundation::TPoint3D& P1_,
                                  const foundation::TPoint3D& P2_);
  TCAD_Entity* AddDimensionAligned(const foundation::TPoint3D& LineDefPoint_, const foundation::TPoint3D& P1_,
                                   const foundation::TPoint3D& P2_);
  TCAD_Entity* AddDimensionAngular(const foundation::TPoint3D& LineDefPoint_, const foundation::TPoint3D& P1_,
                                   const foundation::TPoint3D& P2_, const foundation::TPoint3D& P3_,
                                   const foundation::TPoint3D& ArcDefPoint);

  // --- rendering, extents, snap and move ---------------------------------------------------------
  void Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle,
                         TParentDrawStates aParentDrawStates) override;
  bool max_min_extents(foundation::TPoint3D& emax, foundation::TPoint3D& emin) const override;
  bool ClosestVertex(foundation::TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  void Move_AllEntities(const foundation::TPoint3D& Relativ_dPoint);

  // --- notifications and settings ----------------------------------------------------------------
  void EntityChanged(TCAD_Entity* Entity);
  void EntitiesChanged(const TCAD_EntityList& aEntities);
  void EntitiesChanged() override { EntitiesChanged(*this); }
  void Changed(void* Sender);
  void DataChanged(void* Sender);
  TNotifyEvent OnChange;
  TNotifyEvent OnDataChange;

  TCAD_Document* Document() const { return FDocument; }
  TSelectDrawStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TSelectDrawStyle aValue);
  TEntityListType ListType() const { return FListType; }
  void SetListType(TEntityListType aValue) override { FListType = aValue; }
  std::int32_t BlockColInx() const { return FBlockcolinx; }
  void SetBlockColInx(std::int32_t aValue);
  const TMaterialInfo& BlockMaterialInfo() const { return FBlockMaterialInfo; }
  void SetBlockMaterialInfo(const TMaterialInfo& aValue) { FBlockMaterialInfo = aValue; }
  std::int32_t ListFlag = 0;
  TUniversalCADObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TUniversalCADObject* aObject) override;
  const foundation::Matrix& parentMatrix() const { return FParentmatrix; }
  void SetParentMatrix(const foundation::Matrix& aValue) { FParentmatrix = aValue; }
  // Windows colour towards which the list blends; 0x1FFFFFFF = none.
  std::int32_t BlendColor = cNoBlendColor;
  std::uint8_t BlendIntensity = 0;
  bool Blends() const { return BlendIntensity > 0 && BlendColor != cNoBlendColor; }
  static constexpr std::int32_t cNoBlendColor = 0x1FFFFFFF;

  // --- XML form (cad/cad_xml.h) -----------------------------------------------------------------
  // Appends "entitylist" (named when aName is given) with the list values and every entity's own
  // element in list order; the conjunction of the entities' results (true for an empty list).
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // Replaces the entities and list values by those of an "entitylist" element: each unnamed
  // "entity" child with a kind becomes a new entity of that kind (construction defaults, then its
  // LoadFromXML, its OCS and its extents rebuilt from its own points; a handle from the document's
  // seed only when the element brings none); named children set BlockColInx, ListFlag, DrawStyle and
  // ListType (a value outside the enumeration gives its first value; the write-bracket depth is never
  // taken from a file); other children are ignored. Everything is read before anything is replaced:
  // false for a missing or foreign element or when an entity's LoadFromXML fails, and ECADXMLError
  // for an entity of a kind NewItem does not make or a "kind" that is no entity kind; in every such
  // case the list keeps its previous entities and values.
  bool LoadFromXML(pugi::xml_node aEntityListNode);

  // Kinds the factory was asked for but could not make (one text per request, in order).
  const std::vector<std::string>& FactoryErrors() const { return FFactoryErrors; }

 private:
  // Makes and adds an entity of the kind from aArgs (document defaults already filled in).
  TCAD_Entity* Build(std::uint8_t aKind, TEntityBuildArgs& aArgs);
  TEntityBuildArgs BuilderArgs(std::uint8_t Visibility_, std::uint8_t aLineWidth, double aLineTypeScale,
                               const foundation::TPoint3D& aExtrusion, double aThickness) const;
  // The entity of the kind with aArgs, not yet added; nullptr (and an error entry) when the kind
  // has no maker.
  std::unique_ptr<TCAD_Entity> Make(std::uint8_t aKind, const TEntityBuildArgs& aArgs);
  void BindEntity(TCAD_Entity& aEntity);
  // A new entity of the kind, not yet added, read from aElement (aLoaded: its LoadFromXML result);
  // throws ECADXMLError for a kind NewItem does not make.
  std::unique_ptr<TCAD_Entity> ReadXMLEntity(std::uint8_t aKind, pugi::xml_node aElement, bool& aLoaded);

  std::vector<std::unique_ptr<TCAD_Entity>> FEntities;
  mutable std::int32_t accessflag = 0;
  TCAD_Document* FDocument;
  TSelectDrawStyle FDrawStyle = TSelectDrawStyle::sdLayer;
  TEntityListType FListType;
  std::int32_t FBlockcolinx = 0;
  TMaterialInfo FBlockMaterialInfo;
  TUniversalCADObject* FParentObject = nullptr;
  foundation::Matrix FParentmatrix = foundation::IdentityMatrix;
  std::vector<std::string> FFactoryErrors;
};

// Lets the document's new constructions get entity lists of this module.
void InstallEntityListFactory(TCAD_Document& aDocument);

}  // namespace cad
