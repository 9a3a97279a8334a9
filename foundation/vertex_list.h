// Polyline vertices as the DXF format describes them (point, widths, bulge, flags) and their
// owning list, which expands a polyline into plain points with every bulge arc approximated.
// Points are in the polyline's object coordinate system; widths in the owning entity's unit.
// Index errors throw EListError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/foundation_error.h"
#include "foundation/point.h"

namespace foundation {

// Base of the CAD engine's lists: two numbers free for the owner's use.
class TCAD_List {
 public:
  virtual ~TCAD_List() = default;
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue) { FID = aValue; }
  std::int32_t ParentID() const { return FParentID; }
  void SetParentID(std::int32_t aValue) { FParentID = aValue; }

 private:
  std::int32_t FID = 0;
  std::int32_t FParentID = 0;
};

// One polyline vertex. A plain construction leaves everything zero or empty, the extrusion
// included; TVertexList::NewItem sets the extrusion to (0, 0, 1).
class TTKVertex {
 public:
  // Flag70 value of a spline frame control point; Flag70 value 1 of a polyline means closed.
  static constexpr std::int32_t cSplineFrameFlag = 16;

  const TPoint3D& P() const { return FP; }
  void SetP(const TPoint3D& aValue) { FP = aValue; }
  double X() const { return FP.x; }
  void SetX(double aValue) { FP.x = aValue; }
  double Y() const { return FP.y; }
  void SetY(double aValue) { FP.y = aValue; }
  double Z() const { return FP.z; }
  void SetZ(double aValue) { FP.z = aValue; }
  const std::string& handle() const { return FHandle; }
  void Sethandle(const std::string& aValue) { FHandle = aValue; }
  double Startwidth() const { return FStartwidth; }
  void SetStartwidth(double aValue) { FStartwidth = aValue; }
  double Endwidth() const { return FEndwidth; }
  void SetEndwidth(double aValue) { FEndwidth = aValue; }
  // Tangent of a quarter of the arc's included angle; 0 straight, positive counter-clockwise.
  double Bulge() const { return FBulge; }
  void SetBulge(double aValue) { FBulge = aValue; }
  double Tangente() const { return FTangente; }
  void SetTangente(double aValue) { FTangente = aValue; }
  const TPoint3D& Extrusion() const { return FExtrusion; }
  void SetExtrusion(const TPoint3D& aValue) { FExtrusion = aValue; }
  std::int32_t Flag70() const { return FFlag70; }
  void SetFlag70(std::int32_t aValue) { FFlag70 = aValue; }
  std::int32_t Flag71() const { return FFlag71; }
  void SetFlag71(std::int32_t aValue) { FFlag71 = aValue; }
  std::int32_t Flag72() const { return FFlag72; }
  void SetFlag72(std::int32_t aValue) { FFlag72 = aValue; }
  std::int32_t Flag73() const { return FFlag73; }
  void SetFlag73(std::int32_t aValue) { FFlag73 = aValue; }
  std::int32_t Flag74() const { return FFlag74; }
  void SetFlag74(std::int32_t aValue) { FFlag74 = aValue; }

  // Copies every field.
  void assign(const TTKVertex& aSource) { *this = aSource; }

 private:
  TPoint3D FP;
  std::string FHandle;
  double FStartwidth = 0.0;
  double FEndwidth = 0.0;
  double FBulge = 0.0;
  double FTangente = 0.0;
  TPoint3D FExtrusion;
  std::int32_t FFlag70 = 0;
  std::int32_t FFlag71 = 0;
  std::int32_t FFlag72 = 0;
  std::int32_t FFlag73 = 0;
  std::int32_t FFlag74 = 0;
};

// Owns its vertices: deleting, clearing or destroying the list frees them.
class TVertexList : public TCAD_List {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // aIndex outside 0 .. Count - 1 throws EListError.
  TTKVertex& Items(int aIndex);
  const TTKVertex& Items(int aIndex) const;

  // A new vertex with the extrusion (0, 0, 1), appended; the list owns it.
  TTKVertex& NewItem();
  // NewItem with point P and the bulge; false when that fails.
  bool AddPoint(const TPoint3D& P, double aBulge);
  // Takes ownership; an index outside 0 .. Count (or a null vertex) throws EListError.
  void Insert(int aIndex, std::unique_ptr<TTKVertex> aVertex);
  void Delete(int aIndex);
  void Clear() { FItems.clear(); }
  // Deep copy of every source vertex; a null source leaves the list empty.
  void Assign(const TVertexList* source);

  void Move(const TPoint3D& vector);
  // Counter-clockwise about the z axis through the origin.
  void Rotate(double angleInDeg);
  void FromOcsToWcs(const TPoint3D& aOcsAxis);
  void FromWcsToOcs(const TPoint3D& aOcsAxis);
  TPointList ToPointList() const;
  TBulgeList ToBulgeList() const;

  // The outline with every bulge arc expanded; aSegments is the count a full circle would get.
  // aFlag70 value 1 closes the polyline. An empty list throws EListError.
  TPointList GetPolylinePoints(std::int32_t aFlag70, std::uint8_t aSegments) const;
  // The same, where vertices flagged as spline frame control points (aFlag70 value 16) contribute
  // their point only when aSPLFrame is true, and only an exactly zero bulge counts as straight.
  TPointList GetPolylinePoints(std::uint8_t aFlag70, bool aSPLFrame, std::uint8_t aSegments) const;

 private:
  void AppendArc(TPointList& aPoints, const TTKVertex& aFrom, const TTKVertex& aTo,
                 std::uint8_t aSegments) const;

  std::vector<std::unique_ptr<TTKVertex>> FItems;
};

}  // namespace foundation
