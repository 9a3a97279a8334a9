// The base of the dimension entities (TDimension_, kinds 27 and 41): definition points, text, the
// dimension style it is drawn with, and the anonymous block ("D1", "D2", ...) of the document's block
// list that holds its visible pieces (text, lines, points, filled arrowheads, arrow-block inserts,
// arcs). The dimension draws only that block. The geometry of the pieces is laid out by the
// subclasses into a plain list of TDimPiece (Layout), which the rebuild turns into block entities;
// the layout reads nothing but the dimension's points and the style, so it is tested without a block.
//
// The block is found by its name in the document's block list on every use (never through a kept
// pointer), so whichever of the dimension and the block list is cleared first, the block is freed
// exactly once. Geometric setters mark the block for a rebuild at the next render; Assign copies the
// block content into the copy's own block, P4 included. A DIMTAD outside 0..3 counts as 0. The XML
// form adds to the base entity's the type ("FDimensionType", which the list's reader makes the class
// by), the points, TextAngle, Text and StyleHandle; the block is not written but rebuilt at the first
// render, and the text frame goes with it.
// Points in the dimension's object coordinate system (its extrusion's OCS) except TextMidPoint, which
// is in world coordinates. Lengths in drawing units; TextAngle in radians. Interface thread only;
// nothing thrown of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_entity.h"

namespace cad {

class TCAD_Block;
class TCAD_BlockList;
class TCAD_DimStyle;
class TMText_;
struct TEntityBuildArgs;

// Dimension type flags (DXF group 70, DimensionType): the kind in the low bits, user text position.
inline constexpr std::int16_t cDimTypeAligned = 1;
inline constexpr std::int16_t cDimTypeAngular = 2;
inline constexpr std::int16_t cDimTypeAngular3Point = 5;
inline constexpr std::int16_t cDimTypeUserText = 128;

enum TDimensionOption : std::uint8_t { doDimensionDirty = 1 };
using TDimensionOptions = std::uint8_t;

// Room both arrowheads take along the dimension line; Flat1/Flat2: that arrowhead takes none.
struct TDimArrowSpace {
  double Length = 0.0;
  bool Flat1 = false;
  bool Flat2 = false;
};

struct TDimFit {
  bool ArrowsOutside = false;
  bool TextOutside = false;
};

// Offset of the text centre along (X) and across (Y) the dimension line.
struct TDimTextOffset {
  double X = 0.0;
  double Y = 0.0;
};

// One visible piece of a dimension, in object coordinates. Lines use P[0..1], points P[0], solids
// P[0..3] in corner order; an arrow block is inserted at P[0] scaled by Scale and turned by Rotation
// (radians); an arc is centred at P[0] with Radius from StartAngle to EndAngle (radians).
struct TDimPiece {
  enum TKind : std::uint8_t { dpLine, dpPoint, dpSolid, dpArrowBlock, dpArc };
  TKind Kind = dpLine;
  foundation::TPoint3D P[4]{};
  std::int16_t Color = 0;
  foundation::TPoint3D Scale{};
  double Rotation = 0.0;
  std::string BlockName;
  double Radius = 0.0, StartAngle = 0.0, EndAngle = 0.0;
};

// What a layout gives: the pieces in drawing order, the text's centre (object coordinates), the
// text frame corners (moved to the text centre) and the decisions made on the way.
struct TDimLayout {
  std::vector<TDimPiece> Pieces;
  foundation::TPoint3D TextPosition{};
  // Direction of the text's base line (object coordinates).
  foundation::TPoint3D TextDirection{1, 0, 0};
  std::vector<foundation::TPoint3D> Frame;
  TDimTextOffset Offset;
  TDimFit Fit;
  TDimArrowSpace ArrowSpace;
  bool BreakFlag = false;
  double TextLength = 0.0;
};

// The text measures a layout starts from (drawing units): the first line's width (1.25 times the sum
// of the advances) and its ascent.
struct TDimTextMeasure {
  double Width = 0.0;
  double Height = 0.0;
};

// Appends a line piece.
void AddPieceLine(TDimLayout& L, const foundation::TPoint3D& A, const foundation::TPoint3D& B,
                  std::int16_t aColor);

// --- pure helpers -----------------------------------------------------------------------------
// DIMTAD as the dimensions use it: values outside 0..3 count as 0 (centred in the line).
int EffectiveDimTad(int aDimTad);
// Rounds half away from zero to aDecimals decimals (negative counts as 0).
double RoundDimensionValue(double aValue, int aDecimals);
// The measurement: the number in the general form (15 digits, the format settings' separator) with
// DIMPOST around it ("pre<>post" gives "pre number post", otherwise number then DIMPOST), and "°"
// last for an angle.
std::string DimensionMeasurementText(double aRounded, const std::string& aDimPost, bool aAngular);
// The text shown: the measurement for an empty override, else the override with its first "<>"
// replaced by the measurement.
std::string DimensionDisplayText(const std::string& aOverride, const std::string& aMeasurement);
// The fit decision for text length aT and arrow length aA in the room aSpacing; may set aBreak.
TDimFit CalcTextArrowFit(const TCAD_DimStyle& Style, double aSpacing, bool& aBreak, double aT, double aA);
// The four frame corners around the origin for text length aL, turned to aDirection's angle.
std::vector<foundation::TPoint3D> BuildTextFrame(const TCAD_DimStyle& Style, double aL,
                                                 const foundation::TPoint3D& aDirection);
// The largest distance between the frame corners projected onto the line along aDirection.
double TextFrameExtent(const std::vector<foundation::TPoint3D>& aFrame,
                       const foundation::TPoint3D& aDirection);

class TDimension_ : public TCAD_Entity {
 public:
  // Creates and names the dimension's block in the document's block list (none without document).
  TDimension_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Extr, std::int16_t ColIndex,
              std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
              std::uint8_t EntityKind_, const std::string& Entityhandle);
  // Takes the block out of the document's block list and frees it, when the list still holds it.
  ~TDimension_() override;

  // --- layout (abstract parts supplied by each dimension) ----------------------------------------
  // The rounded measurement (DIMDEC decimals).
  virtual double GetRoundedDimensionValue(const TCAD_DimStyle& Style) const;
  // All pieces of the dimension for the measured text; reads only the points and the style.
  virtual TDimLayout Layout(const TCAD_DimStyle& Style, const TDimTextMeasure& aText) const = 0;
  virtual double GetDimensionValue() const = 0;
  virtual double GetDimesionSpacing() const = 0;
  virtual foundation::TPoint3D GetExtensionDirection() const = 0;
  virtual foundation::TPoint3D GetDimensionDirection() const = 0;
  virtual foundation::TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const = 0;
  double DimensionValue() const { return GetDimensionValue(); }
  double DimesionSpacing() const { return GetDimesionSpacing(); }

  // --- entity operations ---------------------------------------------------------------------
  // Rebuilds the block first when it is marked, then draws the block under the OCS.
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                TParentDrawStates aParentDrawStates) override;
  void NotifyChange(void* aSender) override;
  // The block's box under the OCS (a block still to be built is laid out first, with its texts
  // measured); without block content the definition points.
  void RebuildExtents() override;
  // The base fields, the dimension's points, texts and style, and a copy of the source's block content.
  void Assign(const TGLQMVSceneObject& Source) override;
  // Never: a window must not select a dimension by containing it.
  bool IsInsideRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                      foundation::TPoint& RectP2) override;
  bool IsTouchRect3D(TFangContextInfo& FangContext, foundation::TPoint& RectP1,
                     foundation::TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const foundation::TPoint& aPoint, TFangContextInfo& FangContext) override;
  // Snaps LineDefPoint, TextMidPoint, P2 and P3 under osmInsertion.
  void ClosestVertex(const foundation::TPoint& P_, const TFangContextInfo& FCI,
                     TFangResult& Fangresult) override;
  void EnableLightning(bool Value) override;
  int SortOrder() const override { return 90; }
  bool HasExtendedData() const { return false; }
  const std::string* DimStyleHandle() const override { return &FStylehandle; }
  // The dimension type, so a copy is made as the same class.
  void FillCopyArgs(TEntityBuildArgs& aArgs) const override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  // Marks the block for a rebuild.
  bool LoadFromXML(pugi::xml_node aEntityNode) override;

  // Empties the block and builds it anew (text measured in rci's renderer when it has one).
  void RebuildDimension(TRenderContextInfo* rci);

  // --- block -----------------------------------------------------------------------------------
  // The dimension's block, looked up by name (nullptr without document or when it is gone).
  TCAD_Block* Block() const;
  TCAD_EntityList* BlockEntities() const;
  // The style by StyleHandle, else the document globals' default style (nullptr without document).
  const TCAD_DimStyle* GetDimStyle() const;
  // The text shown for this style.
  std::string GetDimensionText(const TCAD_DimStyle& Style) const;
  // False for an arrow block that draws no head (a tick, a dot, none); true for "00" and unknown.
  bool ArrowTakesRoom(const std::string& aBlockHandle) const;
  TDimArrowSpace GetArrowSpace(const TCAD_DimStyle& Style) const;
  // The name of the block of that handle, empty when none.
  std::string ArrowBlockName(const std::string& aBlockHandle) const;

  // --- properties ----------------------------------------------------------------------------
  const foundation::TPoint3D& LineDefPoint() const { return Flinedefpt; }
  void SetLineDefPoint(const foundation::TPoint3D& aValue);
  const foundation::TPoint3D& TextMidPoint() const { return Ftextmidpt; }
  void SetTextMidPoint(const foundation::TPoint3D& aValue);
  const foundation::TPoint3D& CloneInsertionPoint() const { return Fcloneinspt; }
  void SetCloneInsertionPoint(const foundation::TPoint3D& aValue);
  foundation::TPoint3D P2() const override { return Fp2; }
  void SetP2(const foundation::TPoint3D& aValue);
  const foundation::TPoint3D& P3() const { return Fp3; }
  void SetP3(const foundation::TPoint3D& aValue);
  const foundation::TPoint3D& P4() const { return Fp4; }
  void SetP4(const foundation::TPoint3D& aValue);
  double TextAngle() const { return FTextAngle; }
  void SetTextAngle(double aValue);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& aValue);
  // The name of the dimension's block.
  const std::string& BlockHandle() const { return FBlockhandle; }
  const std::string& StyleHandle() const { return FStylehandle; }
  void SetStyleHandle(const std::string& aValue);
  std::int16_t DimensionType() const { return FDimensionType; }
  void SetDimensionType(std::int16_t aValue);
  const std::vector<foundation::TPoint3D>& TextFramePoints() const { return FTextFramePoints; }
  TDimensionOptions DimOptions() const { return FDimOptions; }
  bool DimensionDirty() const { return (FDimOptions & doDimensionDirty) != 0; }

  // Stores the points without notifying (the list's builders use it before they notify once).
  void InitPoints(const foundation::TPoint3D& aLineDefPoint, const foundation::TPoint3D& aP2,
                  const foundation::TPoint3D& aP3);

 protected:
  foundation::TPoint3D Flinedefpt{};
  foundation::TPoint3D Ftextmidpt{};
  foundation::TPoint3D Fcloneinspt{};
  foundation::TPoint3D Fp2{};
  foundation::TPoint3D Fp3{};
  foundation::TPoint3D Fp4{};
  double FTextAngle = 0.0;
  std::string FText;
  std::string FBlockhandle;
  std::string FStylehandle;
  std::int16_t FDimensionType = 0;
  std::vector<foundation::TPoint3D> FTextFramePoints;
  TDimensionOptions FDimOptions = doDimensionDirty;
  // Set while RebuildExtents lays the block out, so the layout's own extents do not start it again.
  bool FInLayoutForExtents = false;

  // A geometric change: notify and rebuild the block at the next render.
  void GeometryChanged();
  // Writes the text position of a finished layout back (world TextMidPoint unless the dimension
  // keeps a user position).
  virtual void PlaceText(const TDimLayout& aLayout);
  // The box of the definition points when the block has no content.
  virtual void DefinitionPointExtents(foundation::TPoint3D& aMax, foundation::TPoint3D& aMin) const;

  // Piece makers for the subclasses' layouts.
  static void AddLine(TDimLayout& L, const foundation::TPoint3D& A, const foundation::TPoint3D& B,
                      std::int16_t aColor);
  static void AddPoint(TDimLayout& L, const foundation::TPoint3D& A, std::int16_t aColor);
  static void AddSolid(TDimLayout& L, const foundation::TPoint3D& A, const foundation::TPoint3D& B,
                       const foundation::TPoint3D& C, const foundation::TPoint3D& D, std::int16_t aColor);
  static void AddArrowBlock(TDimLayout& L, const foundation::TPoint3D& aAt,
                            const foundation::TPoint3D& aScale, std::int16_t aColor, double aRotation,
                            const std::string& aBlockName);
  // Lines around the text frame when DIMGAP is negative.
  static void AddTextFrame(TDimLayout& L, const TCAD_DimStyle& Style);
  // The two extension lines of the linear and aligned dimensions: from P3 to LineDefPoint v and from
  // P2 to the first line point w, each starting DIMEXO off its point and running DIMEXE past the line.
  void AddExtensionLinePair(TDimLayout& L, const TCAD_DimStyle& Style, const foundation::TPoint3D& w,
                            const foundation::TPoint3D& v) const;
  // Their two arrowheads (filled triangles, arrow blocks or ticks) at w and v, pointing inwards or,
  // flipped, outwards. aRotation is the direction of the dimension line and aRotationBack the opposite
  // one (radians, each as the dimension computes it); an arrow block is scaled by DIMASZ in x and y
  // and by DIMASZ times aBlockScaleZ in z.
  void AddArrowHeadPair(TDimLayout& L, const TCAD_DimStyle& Style, const foundation::TPoint3D& w,
                        const foundation::TPoint3D& v, bool aFlip, double aRotation, double aRotationBack,
                        double aBlockScaleZ) const;

 private:
  TCAD_BlockList* BlockList() const;
  void CreateOwnBlock();
  void FreeOwnBlock();
  // Adds the pieces to the block's entity list with the dimension's layer and lighting.
  void EmitPieces(TCAD_EntityList& aList, const TDimLayout& aLayout);
  TMText_* AddDimText(TCAD_EntityList& aList, const TCAD_DimStyle& Style, const std::string& aText);
  TDimTextMeasure MeasureText(TMText_& aText, TRenderContextInfo* rci) const;
};

// Kind 27 makes the angular dimension for an angular type in Flag70, else the linear one; kind 41
// the aligned one. LineDefPoint from P1, P2 to P4 as they are, the angular arc point from
// AlignmentPoint (the construction defaults put them all at the origin).
std::unique_ptr<TCAD_Entity> MakeDimensionEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                                 const TEntityBuildArgs& aArgs);

}  // namespace cad
