// The base of the anchor picture: one builder per kind of picture element (lines, polylines,
// circles, anchors, nuts, slotted holes, arrows, solids, texts, dimension chains, groups and
// constructions) over a CAD document, the camera and selection set-up, texts kept facing the camera,
// and hover and click reduced to one current construction. It draws nothing by itself: TGrafik
// (picture/grafik.h) builds the anchor position with it.
//
// The document is observed (the host form of the page or a TPictureDocument owns it) and must have
// a view. Builders add to the document's current construction after setting the document's current
// colour; they return the new entity (observed; the construction owns it) or nullptr when it cannot
// be made. Points in picture coordinates (millimetres). Interface thread only; nothing here throws
// but the engine's own programming errors.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_document.h"
#include "foundation/point.h"
#include "picture/axis_entities.h"

namespace cad {
class TCAD_Entity;
class TCAD_EntityList;
}  // namespace cad

namespace picture {

using TFourPoints3D = std::array<foundation::TPoint3D, 4>;

// A headless CAD document for the picture: its entity lists make the engine's entities, a view of
// the given size in device pixels, a new drawing with the standard entries, white background.
class TPictureDocument {
 public:
  TPictureDocument(int aWidth, int aHeight);
  cad::TCAD_Document& Document() { return FDocument; }

 private:
  cad::TCAD_Document FDocument;
};

class TCustomGrafik {
 public:
  // Sets up camera, selection and mouse interaction of aDocument's view and shows the standard
  // view. aDocument must outlive the picture.
  explicit TCustomGrafik(cad::TCAD_Document& aDocument);
  // Unhooks the document's events, which call into the picture.
  virtual ~TCustomGrafik();
  TCustomGrafik(const TCustomGrafik&) = delete;
  TCustomGrafik& operator=(const TCustomGrafik&) = delete;

  cad::TCAD_Document& Doc() const { return FDoc; }

  // --- tree -------------------------------------------------------------------------------------
  cad::TUniversalCADObject* AddGroup(const std::string& aGroupName, bool aShellFang);
  cad::TUniversalCADObject* AddConstruction(const std::string& aName, std::int32_t aSortOrder);

  // --- builders (the first argument is the colour number) ----------------------------------------
  cad::TCAD_Entity* AddLine(std::int16_t aColour, const foundation::TPoint3D& aP1,
                            const foundation::TPoint3D& aP2, bool aEnableLightning);
  cad::TCAD_Entity* AddLWPolyline(std::int16_t aColour, const foundation::TPointList& aPoints,
                                  const foundation::TBulgeList& aBulges, double aThickness, double aFlag38,
                                  const std::string& aBrush);
  cad::TCAD_Entity* AddLangloch(std::int16_t aColour, const foundation::TPoint3D& aCenter,
                                const foundation::TPointList& aPoints, const foundation::TBulgeList& aBulges);
  cad::TCAD_Entity* AddMutter(std::int16_t aColour, const foundation::TPointList& aPoints, double aThickness);
  cad::TCAD_Entity* AddDuebel(std::int16_t aColour, const foundation::TPoint3D& aCenter, double aRadius,
                              double aThickness);
  cad::TCAD_Entity* AddCircle(std::int16_t aColour, const foundation::TPoint3D& aCenter, double aRadius,
                              double aThickness);
  // aP1 in the object coordinates of aExtrusion (the arrow's direction).
  cad::TCAD_Entity* AddPfeil(std::int16_t aColour, const foundation::TPoint3D& aP1,
                             const foundation::TPoint3D& aExtrusion, double aLength);
  cad::TCAD_Entity* AddPfeil_rund(std::int16_t aColour, const foundation::TPoint3D& aP1,
                                  const foundation::TPoint3D& aExtrusion);
  cad::TCAD_Entity* AddSolid(std::int16_t aColour, const TFourPoints3D& aPoints,
                             const foundation::TPoint3D& aExtrusion);
  cad::TCAD_Entity* AddSolid_with_Brush(std::int16_t aColour, const TFourPoints3D& aPoints,
                                        const foundation::TPoint3D& aExtrusion, const std::string& aBrush);
  // Attachment aParam71 1..9 (1 top left ... 9 bottom right), rotation in degrees, lighting off.
  cad::TCAD_Entity* AddText(std::int16_t aColour, const foundation::TPoint3D& aP1, const std::string& aText,
                            double aHeight, double aRotation, int aParam71);
  // A dimension chain from aP1 to aP2 labelled with aValue (display unit, "%.4g"): the text in the
  // current construction, the line and end marks in a companion construction (name + "_", not
  // pickable) that stays current.
  void AddMasskette(const foundation::TPoint3D& aP1, const foundation::TPoint3D& aP2, double aValue,
                    bool aOppositeSide, bool aHighlight);

  // --- view ---------------------------------------------------------------------------------------
  // Matrix reset, turned 60 degrees about x and -30 about z, zoomed to all: the standard view.
  void ResetView(bool aDoResetAngles);
  // Every multi-line text of the picture lies in the screen plane, the screen's x as its baseline,
  // keeping its world position.
  void TurnTextsToCamera();
  // The named construction becomes the only selected one (none: the selection is emptied).
  void HighlightConstruction(const std::string& aName);

  // --- hover and click ----------------------------------------------------------------------------
  // The construction under view pixel (x, y): the first selectable one, else none.
  virtual void DoMouseMove(int aX, int aY);
  // After a click chose constructions: a chain or load wins, else the first.
  virtual void DoConstructionsSelected();
  cad::TUniversalCADObject* CurConstruction() const { return fCurConstruction; }
  foundation::TPoint AktMousePoint() const { return fAktMousePoint; }
  bool IsZoomed() const { return fIsZoomed; }
  // The axes in the view's corner (the design axes: x along the anchor, y and z in the surface).
  cad::TCoordinateAxes& CoordinateAxes() { return *FCoordinateAxes; }

 protected:
  void InitMouseInteraction();
  cad::TCAD_EntityList* CurrentList() const;
  cad::TUniversalCADObject* ConstructionByID(std::int32_t aID) const;
  // Removes every group of the current floor; no current construction afterwards.
  void ClearPicture();

  cad::TCAD_Document& FDoc;
  foundation::TPoint fAktMousePoint{};
  bool fIsZoomed = false;
  cad::TUniversalCADObject* fCurConstruction = nullptr;

 private:
  TAxisEntities FAxisEntities;
  std::unique_ptr<cad::TCoordinateAxes> FCoordinateAxes;

  void InitCamera();
  void InitAxes();
  void InitSelection();
  void AddEndMarks(const foundation::TPoint3D& aP1, const foundation::TPoint3D& aP2, bool aVertical);
};

}  // namespace picture
