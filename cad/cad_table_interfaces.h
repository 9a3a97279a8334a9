// The smallest interfaces through which the document globals, the layer, text-style and line-type
// tables reach the document, the entities and their lists, which are built in their own files: the
// document implements ICADTablesDocument, an entity whose line type is expanded ICADLTypeEntity,
// and an entity list that receives the pieces (and clears its entities' cached piece lists)
// ICADLTypeEntityList. Interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/cad_dialogs.h"
#include "foundation/matrix.h"
#include "foundation/point.h"

namespace cad {

class TCAD_Globals;
class TCAD_Layer;
class TCAD_LayerList;
class TCAD_LType;
class TCAD_LTypeList;
class TCAD_Style;
class TCAD_StyleList;
class TUniversalCADList;

enum class TEntityListType : unsigned char {
  eltStandard,
  eltBlock,
  eltLinetype,
  eltHatchlist,
  eltDimension,
  eltAttrib
};

// Kind bytes of the entities the line-type expansion knows.
inline constexpr std::uint8_t cEntityLine = 2;
inline constexpr std::uint8_t cEntityCircle = 3;
inline constexpr std::uint8_t cEntityArc = 4;
inline constexpr std::uint8_t cEntityEllipse = 8;
inline constexpr std::uint8_t cEntityLWPolyline = 12;
inline constexpr std::uint8_t cEntityRay = 18;
inline constexpr std::uint8_t cEntitySpline = 19;
inline constexpr std::uint8_t cEntityPolyline = 21;
inline constexpr std::uint8_t cEntityXLine = 37;
inline constexpr std::uint8_t cEntityLWCircle = 38;
inline constexpr std::uint8_t cEntityDisc = 39;

// One piece an entity list made (for the dots of a line, which carry the line's width).
class ICADLTypePiece {
 public:
  virtual ~ICADLTypePiece() = default;
  virtual void SetLineWidth(std::uint8_t aValue) = 0;
};

// The receiving list. Every Add… makes an ordinary entity with the document's current colour,
// layer, line type and entity handle (a new handle from the handle seed when that is empty).
// Visibility_ is the DXF invisibility code: 0 means visible. Lengths in drawing units, angles in
// degrees for texts.
class ICADLTypeEntityList {
 public:
  virtual ~ICADLTypeEntityList() = default;
  virtual void SetListType(TEntityListType aValue) = 0;
  virtual void Clear() = 0;
  virtual ICADLTypePiece* AddLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                  const foundation::TPoint3D& Extrusion_, double Thickness_,
                                  const foundation::TPoint3D& P1_, const foundation::TPoint3D& P2_) = 0;
  virtual ICADLTypePiece* AddPoint(double LineTypeScale_, std::uint8_t Visibility_,
                                   const foundation::TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                   const foundation::TPoint3D& P1_) = 0;
  // Adds nothing (nullptr) for an empty text.
  virtual ICADLTypePiece* AddText(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                  const foundation::TPoint3D& Extr, double Thickness_, double Rotation_,
                                  const foundation::TPoint3D& StartPoint_,
                                  const foundation::TPoint3D& AlignmentPoint_, const std::string& TextString_,
                                  const std::string& TextStyle_, double TextHeight_, double XScale_,
                                  double ObliqueAngle_, int Flag71_, int Hor_Align, int Flag73_) = 0;
  // Frees the cached line-type piece list of every entity of the list.
  virtual void ClearAllLtypeELists() = 0;
};

class ICADTablesDocument;

// What the expansion reads of an entity. Geometry an entity kind does not have answers empty.
class ICADLTypeEntity {
 public:
  virtual ~ICADLTypeEntity() = default;
  // The document of the entity's list; nullptr when the list has none.
  virtual ICADTablesDocument* Document() const = 0;
  virtual std::uint8_t EntityKind() const = 0;
  virtual std::int16_t ColIndex() const = 0;
  virtual std::int32_t LayerID() const = 0;
  virtual double LineTypeScale() const = 0;
  virtual std::uint8_t LineWidth() const = 0;
  virtual bool Visibility() const = 0;
  virtual double Thickness() const { return 0.0; }
  virtual foundation::TPoint3D Extrusion() const { return foundation::AxisZ3D; }
  virtual foundation::Matrix OCS_WCS() const { return foundation::IdentityMatrix; }
  virtual std::int32_t TKFlag() const { return 0; }
  // Lines: end points; rays and xlines: the computed points (world coordinates).
  virtual foundation::TPoint3D P1() const { return {}; }
  virtual foundation::TPoint3D P2() const { return {}; }
  virtual foundation::TPoint3D CalculatedP1() const { return P1(); }
  virtual foundation::TPoint3D CalculatedP2() const { return P2(); }
  // Circles, arcs, ellipses, LW circles, discs, LW polylines (object coordinates).
  virtual foundation::TPointList VirtualPoints() const { return {}; }
  virtual foundation::TPointList InnerPoints() const { return {}; }
  virtual double Angle() const { return 0.0; }
  virtual double Radius() const { return 0.0; }
  virtual double TopRadius() const { return 0.0; }
  virtual std::uint8_t Segments() const { return 0; }
  // Polylines (object coordinates) and their closed bit (value 1).
  virtual foundation::TPointList PolyPoints() const { return {}; }
  virtual std::int32_t Flag70() const { return 0; }
};

class ICADTablesDocument {
 public:
  virtual ~ICADTablesDocument() = default;
  virtual TCAD_Globals& Globals() = 0;
  virtual TCAD_LayerList& Layers() = 0;
  virtual TCAD_StyleList& Styles() = 0;
  virtual TCAD_LTypeList& LTypes() = 0;
  virtual ICADDialogs& Dialogs() = 0;

  virtual std::int16_t CurrentColIndex() const = 0;
  virtual void SetCurrentColIndex(std::int16_t aValue) = 0;
  virtual std::string CurrentEntityhandle() const = 0;
  virtual void SetCurrentEntityhandle(const std::string& aValue) = 0;
  virtual TCAD_Layer* CurrentLayer() const = 0;
  virtual void SetCurrentLayer(TCAD_Layer* aValue) = 0;
  virtual TCAD_Style* CurrentStyle() const = 0;
  virtual void SetCurrentStyle(TCAD_Style* aValue) = 0;
  virtual TCAD_LType* CurrentLType() const = 0;
  virtual void SetCurrentLType(TCAD_LType* aValue) = 0;

  // The floor tree (nullptr while there is none) and the entity lists of the blocks.
  virtual TUniversalCADList* Floors() const = 0;
  virtual std::vector<ICADLTypeEntityList*> BlockEntityLists() const = 0;
  virtual bool BlocksUseLayer(std::int32_t LayerID_) const = 0;
  virtual bool BlocksUseStyle(const std::string& Stylename_) const = 0;
};

}  // namespace cad
