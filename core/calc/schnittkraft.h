// Forces on the anchors of one load case as the resulting-forces library writes them and the proofs read
// them: one anchor (TSchnittkraft), one force set of the group with its centroids and neutral line
// (TSchnittkraefte), and the default and edge sets of a load-case result (TSchnittkraftList).
//
// Units follow the result: forces in kN (metric) or lbf (imperial), positions and distances in mm or in,
// stresses in N/mm² or psi. A positive N is tension. Zero and equality checks use the 1e-12 rule of
// foundation/tolerance.h; the edge counting alone compares with 1e-16 (IsBelowEdgeLimit).
// The lists own their items. Nothing here throws or locks; one thread at a time per object.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/point.h"
#include "foundation/point_list.h"
#include "persistence/generic_lists.h"
#include "persistence/point_descriptions.h"
#include "persistence/type_info.h"
#include "persistence/xpers_types.h"

namespace core {

DV_ENUM(TSKNachweisType, "CalcResult", skDefault, skEdge)

// True when the distance d lies below the limit D and is not equal to it within
// max(min(|d|, |D|) · 1e-16, 1e-16): the edge test of GetAnzahlRaender.
bool IsBelowEdgeLimit(double d, double D);

// The forces on one anchor of a group.
class TSchnittkraft {
 public:
  TSchnittkraft() = default;
  TSchnittkraft(const TSchnittkraft&) = default;
  TSchnittkraft& operator=(const TSchnittkraft&) = default;
  virtual ~TSchnittkraft() = default;

  double FVziMx = 0;  // shear in z from the torsion moment Mx
  double FVyiMx = 0;  // shear in y from Mx
  double FVziVz = 0;  // shear in z from the shear force Vz
  double FVyiVy = 0;  // shear in y from the shear force Vy
  double FVziEx = 0;  // shear in z from the eccentricity
  double FVyiEx = 0;  // shear in y from the eccentricity
  double FN = 0;      // normal force, tension positive
  double FN_sus = 0;  // sustained part of FN
  double Fx = 0;      // anchor position
  double Fy = 0;
  double FVsenkRand = 0;                // shear perpendicular to the governing edge
  double FVparRand = 0;                 // shear parallel to the governing edge
  double FAbstandRand = 0;              // edge distance used with FVparRand
  double FAbstandP1 = 0;                // distance used with FVsenkRand
  bool FVollTragfaehig = false;         // the anchor takes full shear
  std::int32_t FDuebelIndex = 0;        // number of the anchor in the group, from 1
  bool FIsSlottedHoleVertical = false;  // slotted hole perpendicular to the edge
  bool FIsSlottedHoleParallel = false;  // slotted hole parallel to the edge

  void Assign(const TSchnittkraft& aSource) { *this = aSource; }

  double VziMx() const { return FVziMx; }
  void SetVziMx(double aValue) { FVziMx = aValue; }
  double VyiMx() const { return FVyiMx; }
  void SetVyiMx(double aValue) { FVyiMx = aValue; }
  double VziVz() const { return FVziVz; }
  void SetVziVz(double aValue) { FVziVz = aValue; }
  double VyiVy() const { return FVyiVy; }
  void SetVyiVy(double aValue) { FVyiVy = aValue; }
  double VziEx() const { return FVziEx; }
  void SetVziEx(double aValue) { FVziEx = aValue; }
  double VyiEx() const { return FVyiEx; }
  void SetVyiEx(double aValue) { FVyiEx = aValue; }
  double N() const { return FN; }
  void SetN(double aValue) { FN = aValue; }
  double N_sus() const { return FN_sus; }
  void SetN_sus(double aValue) { FN_sus = aValue; }
  double x() const { return Fx; }
  void Setx(double aValue) { Fx = aValue; }
  double y() const { return Fy; }
  void Sety(double aValue) { Fy = aValue; }
  double VsenkRand() const { return FVsenkRand; }
  void SetVsenkRand(double aValue) { FVsenkRand = aValue; }
  double VparRand() const { return FVparRand; }
  void SetVparRand(double aValue) { FVparRand = aValue; }
  double AbstandRand() const { return FAbstandRand; }
  void SetAbstandRand(double aValue) { FAbstandRand = aValue; }
  double AbstandP1() const { return FAbstandP1; }
  void SetAbstandP1(double aValue) { FAbstandP1 = aValue; }
  bool VollTragfaehig() const { return FVollTragfaehig; }
  void SetVollTragfaehig(bool aValue) { FVollTragfaehig = aValue; }
  std::int32_t DuebelIndex() const { return FDuebelIndex; }
  void SetDuebelIndex(std::int32_t aValue) { FDuebelIndex = aValue; }
  bool IsSlottedHoleVertical() const { return FIsSlottedHoleVertical; }
  void SetIsSlottedHoleVertical(bool aValue) { FIsSlottedHoleVertical = aValue; }
  bool IsSlottedHoleParallel() const { return FIsSlottedHoleParallel; }
  void SetIsSlottedHoleParallel(bool aValue) { FIsSlottedHoleParallel = aValue; }

  // Shear components and the resulting shear.
  double Vy() const { return FVyiMx + FVyiVy + FVyiEx; }
  double Vz() const { return FVziMx + FVziVz + FVziEx; }
  double V() const;
  // FVsenkRand and FVparRand from Vy and Vz for an edge of outward unit normal aNormal: the share
  // towards the edge (positive) and the share along it.
  void SetEdgeShares(const foundation::TPoint2D& aNormal) {
    const double vy = Vy();
    const double vz = Vz();
    FVsenkRand = aNormal.x * vy + aNormal.y * vz;
    FVparRand = aNormal.x * vz - aNormal.y * vy;
  }
  bool HasShearHorizontal() const;  // Vy not zero
  bool HasShearVertikal() const;    // Vz not zero

  // Direction of the shear in degrees, in [0, 360): 90 or 270 (or 0 without shear) when Vy is zero,
  // else atan2(Vz, Vy); an angle within 1e-12 of 0 gives 0.
  double GetAlpha() const;

  // Number of member edges of aConcreteRect (Top, Left, Right, Bottom) closer to the anchor than
  // aDistance (IsBelowEdgeLimit); cmax receives the largest of those distances, 0 when none counts.
  int GetAnzahlRaender(double aDistance, const foundation::TDblRect& aConcreteRect) const;
  int GetAnzahlRaender(double aDistance, const foundation::TDblRect& aConcreteRect, double& cmax) const;

  DV_CLASS(TSchnittkraft, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TSchnittkraft>& c);
};

// The kind of a force set: the default set of the whole group or the set of one edge.
class TSKType {
 public:
  TSKType() = default;
  TSKType(const TSKType&) = default;
  TSKType& operator=(const TSKType&) = default;
  virtual ~TSKType() = default;

  TSKNachweisType FSKNachweisType = TSKNachweisType::skDefault;
  std::int32_t FEdgeIndex = 0;   // the library writes -1 for the default set, the edge number otherwise
  bool FForRandnahOnly = false;  // the set holds the near-edge anchors only

  void Assign(const TSKType& aSource) { *this = aSource; }
  TSKNachweisType SKNachweisType() const { return FSKNachweisType; }
  void SetSKNachweisType(TSKNachweisType aValue) { FSKNachweisType = aValue; }
  std::int32_t EdgeIndex() const { return FEdgeIndex; }
  void SetEdgeIndex(std::int32_t aValue) { FEdgeIndex = aValue; }
  bool ForRandnahOnly() const { return FForRandnahOnly; }
  void SetForRandnahOnly(bool aValue) { FForRandnahOnly = aValue; }

  DV_CLASS(TSKType, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TSKType>& c);
};

// One force set: the anchors of the group in anchor order (owned) and the set's own values, which are
// written beside "@Items" in the order declared here. The kind and the compression points are held by
// value, so a document can never leave them missing.
class TSchnittkraefte : public persistence::TObjectList<TSchnittkraft> {
 public:
  TSKType FSKType;
  foundation::TPoint2D FSchwerpunktDruck;  // centroid of the compression zone
  bool FHasSchwerpunktDruck = false;
  foundation::TPoint2DList FInPointsDruck;  // points of the compression zone
  foundation::TPoint2D FSchwerpunktZug;     // centroid of the tension forces
  bool FHasSchwerpunktZug = false;
  foundation::TPoint2D FNulllinienPunkt1;  // two points of the neutral line
  foundation::TPoint2D FNulllinienPunkt2;
  double FSigmaB = 0;      // concrete compressive stress
  double FBetonKraft = 0;  // concrete compression force (negative or 0), set by SetBetonkraft

  // Deep copy of every described field (core/calc/described_assign.h): new anchors, points and kind;
  // the source keeps its own objects.
  void Assign(const TSchnittkraefte& aSource);

  TSKType& SKType() { return FSKType; }
  const TSKType& SKType() const { return FSKType; }
  foundation::TPoint2D SchwerpunktDruck() const { return FSchwerpunktDruck; }
  void SetSchwerpunktDruck(const foundation::TPoint2D& aValue) { FSchwerpunktDruck = aValue; }
  foundation::TPoint2D SchwerpunktZug() const { return FSchwerpunktZug; }
  void SetSchwerpunktZug(const foundation::TPoint2D& aValue) { FSchwerpunktZug = aValue; }
  bool HasSchwerpunktDruck() const { return FHasSchwerpunktDruck; }
  void SetHasSchwerpunktDruck(bool aValue) { FHasSchwerpunktDruck = aValue; }
  bool HasSchwerpunktZug() const { return FHasSchwerpunktZug; }
  void SetHasSchwerpunktZug(bool aValue) { FHasSchwerpunktZug = aValue; }
  foundation::TPoint2D NulllinienPunkt1() const { return FNulllinienPunkt1; }
  void SetNulllinienPunkt1(const foundation::TPoint2D& aValue) { FNulllinienPunkt1 = aValue; }
  foundation::TPoint2D NulllinienPunkt2() const { return FNulllinienPunkt2; }
  void SetNulllinienPunkt2(const foundation::TPoint2D& aValue) { FNulllinienPunkt2 = aValue; }
  foundation::TPoint2DList& InPointsDruck() { return FInPointsDruck; }
  const foundation::TPoint2DList& InPointsDruck() const { return FInPointsDruck; }
  double SigmaB() const { return FSigmaB; }
  void SetSigmaB(double aValue) { FSigmaB = aValue; }
  void SetBetonkraft(double aValue) { FBetonKraft = aValue; }
  void SetBetonkraft(const TSchnittkraefte& aSchnittkrafte) { FBetonKraft = aSchnittkrafte.FBetonKraft; }

  // Sums and extremes over the anchors; each starts from 0, so an empty set gives 0.
  double Nsdg() const;            // sum of N > 0
  double Nsdg_sus() const;        // sum of N_sus > 0
  double Nsdh() const;            // largest N, at least 0
  double Nsdh_sus() const;        // largest N_sus, at least 0
  double Nsdh_abs() const;        // largest |N|
  double Vsdh() const;            // largest V
  double VSdg() const;            // length of the summed shear vector
  double VSdg_Abs() const;        // sum of V
  double VSdg_Senkrecht() const;  // sum of VsenkRand
  double VSdg_Parallel() const;   // sum of VparRand
  double Fsdh() const;            // largest sqrt(V² + N²)
  double Fsdg() const;            // sqrt(Nsdg² + VSdg²)
  double GetSum_Vy() const;
  double GetSum_Vz() const;
  double GetSum_VyiMx() const;
  double GetSum_VziMx() const;
  double GetSum_VyiVy() const;       // VyiVy + VyiEx
  double GetSum_VziVz() const;       // VziVz + VziEx
  double GetMaxShearLenght() const;  // largest anchor shear
  // The concrete force plus the compression (N < 0) of the anchors.
  double GesamtDruckKraft() const;
  int CountZugkraft() const;   // anchors with N > 0 within tolerance
  int CountQuerkraft() const;  // anchors with V not zero

  // Centroid of the tension forces (N > 0) weighted by N. A set without an anchor in tension has no
  // tension centroid: the origin (0, 0) then, as TPolygon::Schwerpunkt answers for an empty area.
  foundation::TPoint2D GetZugschwerpunkt() const;
  // Bounding rectangle of the anchor positions (Top the largest y); an empty set gives Left and Bottom
  // +infinity, Right and Top -infinity.
  foundation::TDblRect GetExtents() const;
  // As TSchnittkraft::GetAnzahlRaender with the group's extents in place of the anchor position.
  int GetAnzahlRaender(double aDistance, const foundation::TDblRect& aConcreteRect) const;
  int GetAnzahlRaender(double aDistance, const foundation::TDblRect& aConcreteRect, double& cmax) const;
  // True when the Vy include one below and one above 0 (within tolerance), else the same for Vz.
  bool GetIsShearAlternating() const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;
  // Anchor numbers in list order joined by ", "; the second only of the anchors with VollTragfaehig.
  std::string GetDuebelIndicesAsString() const;
  std::string GetDuebelVolltragendIndicesAsString() const;

  DV_CLASS(TSchnittkraefte, persistence::TObjectList<TSchnittkraft>, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TSchnittkraefte>& c);
};

// The force sets of one load-case result: one default set and any number of edge sets (owned).
class TSchnittkraftList : public persistence::TObjectList<TSchnittkraefte> {
 public:
  // Deep copy of every set, through the description.
  void Assign(const TSchnittkraftList& aSource);
  // The first set of kind skDefault; null when none.
  TSchnittkraefte* GetDefaultSchnittkraft() const;
  // The last set of kind skEdge; null when none.
  TSchnittkraefte* GetBetonkantenSchnittkraefte() const;
  // True when that very anchor object belongs to one of the sets (identity, not equal values).
  bool ContainsSchnittkraft(const TSchnittkraft* aSchnittkraft) const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;

  DV_CLASS(TSchnittkraftList, persistence::TObjectList<TSchnittkraefte>, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TSchnittkraftList>& c) { (void)c; }
};

}  // namespace core
