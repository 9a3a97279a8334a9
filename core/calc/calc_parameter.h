// The calculation parameters every calculation library reads: the geometry of one anchor position
// (anchor group, anchor plate, concrete member with its edges) and the common base of the parameter
// documents, with the geometric queries the libraries ask of them.
//
// Units: every length and coordinate of one document is in the unit its FUnitSystem says (mm for
// usMetric, in for usImperial); x runs horizontally and y vertically in the concrete surface. Angles
// are in degrees. Objects own their nested objects and list items; nothing here is shared between
// threads (one thread builds, writes or reads a document at a time). Queries never throw except for
// an edge that names an outline point that does not exist (ECalcParameterError, a damaged document)
// and a list index out of range (std::out_of_range).
// A coordinate read back from null is not-a-number; every distance query it takes part in answers
// not-a-number rather than passing it over.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/duebel_types.h"
#include "foundation/dovetta_error.h"
#include "foundation/point.h"
#include "foundation/point_list.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"

namespace core {

// A parameter document that contradicts itself (an edge naming a missing outline point).
class ECalcParameterError : public foundation::EDovettaError {
 public:
  using EDovettaError::EDovettaError;
};

inline constexpr double cCalcParameterInfinity = std::numeric_limits<double>::infinity();

// A point of an outline.
class TCalcParameterPoint2D {
 public:
  TCalcParameterPoint2D() = default;
  TCalcParameterPoint2D(double aX, double aY) : Fx(aX), Fy(aY) {}
  virtual ~TCalcParameterPoint2D() = default;

  double Fx = 0;
  double Fy = 0;

  // Copies the fields of this object's class from aSource, which must be of that class or below
  // (EInvalidCast otherwise): a plain point takes x and y of any point, an anchor point only an anchor.
  virtual void Assign(const TCalcParameterPoint2D& aSource);
  foundation::TPoint2D AsPoint2D() const { return {Fx, Fy}; }
  foundation::TPoint3D AsPoint3D() const { return {Fx, Fy, 0.0}; }

  DV_CLASS(TCalcParameterPoint2D, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterPoint2D>& c) {
    c.Field(DV_FIELD(Fx));
    c.Field(DV_FIELD(Fy));
  }
};

// An anchor of the group, possibly in a slotted hole of the plate.
class TCalcParameterAnchorPoint2D : public TCalcParameterPoint2D {
 public:
  using TCalcParameterPoint2D::TCalcParameterPoint2D;
  TCalcParameterAnchorPoint2D(double aX, double aY, bool aIsSlottedHole, double aHoleAngle)
      : TCalcParameterPoint2D(aX, aY), FIsSlottedHole(aIsSlottedHole), FHoleAngle(aHoleAngle) {}

  bool FIsSlottedHole = false;
  double FHoleAngle = 0;  // direction of the slot in degrees

  // Slotted hole along x (angle 0 or 180, modulo 180: -180, 360, ...) or along y (90 modulo 180: -90,
  // 270, 450, ...); other angles are neither (the libraries refuse such a slot, calc_document_domain.h).
  bool IsSlottedHoleDirY() const;
  bool IsSlottedHoleDirZ() const;

  DV_CLASS(TCalcParameterAnchorPoint2D, TCalcParameterPoint2D, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterAnchorPoint2D>& c) {
    c.Field(DV_FIELD(FIsSlottedHole));
    c.Field(DV_FIELD(FHoleAngle));
  }
};

// An outline (plate, member or profile). PointInside uses the crossing rule with half-open sides: a
// point on a lower horizontal side is inside, on an upper one outside.
class TCalcParameterPoint2DList : public persistence::TObjectList<TCalcParameterPoint2D> {
 public:
  TCalcParameterPoint2D* NewPoint(double aX, double aY);
  void FromList(const foundation::TPointList& aList);  // z is dropped
  void ToList2D(foundation::TPoint2DList& aList) const;
  foundation::TPointList2D AsPointList2D() const;
  void Assign(const TCalcParameterPoint2DList& aSource);
  // Bounding box; all four 0 for an empty list.
  void GetExtrema(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const;
  bool PointInside(double aX, double aY) const;

  DV_CLASS(TCalcParameterPoint2DList, persistence::TObjectList<TCalcParameterPoint2D>, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterPoint2DList>&) {}
};

// Several outlines (the profile's).
class TCalcParameterPoint2DPolyList : public persistence::TObjectList<TCalcParameterPoint2DList> {
 public:
  void Assign(const TCalcParameterPoint2DPolyList& aSource);
  // Bounding box over the outlines that have points; all four 0 when none has.
  void GetExtrema(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const;
  bool PointInside(double aX, double aY) const;  // inside any outline

  DV_CLASS(TCalcParameterPoint2DPolyList, persistence::TObjectList<TCalcParameterPoint2DList>,
           "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterPoint2DPolyList>&) {}
};

// The anchors of the group.
class TCalcParameterDuebelPoint2DList : public persistence::TObjectList<TCalcParameterAnchorPoint2D> {
 public:
  TCalcParameterAnchorPoint2D* NewPoint(double aX, double aY, bool aIsSlottedHole = false,
                                        double aHoleAngle = 0);
  void FromList(const foundation::TPointList& aList);  // anchors without slotted hole, z dropped
  foundation::TPointList2D AsPointList2D() const;
  bool HasSlottedHole() const;
  void Assign(const TCalcParameterDuebelPoint2DList& aSource);

  DV_CLASS(TCalcParameterDuebelPoint2DList, persistence::TObjectList<TCalcParameterAnchorPoint2D>,
           "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterDuebelPoint2DList>&) {}
};

// One side of the member outline, from point number FP1 to FP2 (counted from 0).
class TCalcEdge {
 public:
  TCalcEdge() = default;
  TCalcEdge(std::int32_t aP1, std::int32_t aP2, bool aIsInfinite)
      : FP1(aP1), FP2(aP2), FIsInfinite(aIsInfinite) {}
  virtual ~TCalcEdge() = default;

  std::int32_t FP1 = 0;
  std::int32_t FP2 = 1;
  bool FIsInfinite = true;  // the member goes on without limit beyond this edge
  // Working fields of the calculators; nothing fills them, yet the documents carry them.
  std::vector<double> BreakPointsTop;
  std::vector<double> BreakPointsBottom;
  std::vector<std::vector<std::uint8_t>> BreakMatrix;

  DV_CLASS(TCalcEdge, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcEdge>& c) {
    c.Field(DV_FIELD(FP1));
    c.Field(DV_FIELD(FP2));
    c.Field(DV_FIELD(FIsInfinite));
    c.Field(DV_FIELD(BreakPointsTop));
    c.Field(DV_FIELD(BreakPointsBottom));
    c.Field(DV_FIELD(BreakMatrix));
  }
};

// The member's edges in outline order. EdgeLeft/EdgeRight are cyclic; an index outside the list
// throws std::out_of_range.
class TCalcEdgeList : public persistence::TObjectList<TCalcEdge> {
 public:
  int New(std::int32_t aP1, std::int32_t aP2, bool aIsInfinite);  // the new edge's position
  TCalcEdge* EdgeLeft(std::size_t aIndex) const;
  TCalcEdge* EdgeRight(std::size_t aIndex) const;
  bool EdgeIsInfinitLeft(std::size_t aIndex) const { return EdgeLeft(aIndex)->FIsInfinite; }
  bool EdgeIsInfinitRight(std::size_t aIndex) const { return EdgeRight(aIndex)->FIsInfinite; }
  void Assign(const TCalcEdgeList& aSource);

  DV_CLASS(TCalcEdgeList, persistence::TObjectList<TCalcEdge>, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcEdgeList>&) {}
};

// The concrete member: a counter-clockwise outline with one edge per side.
class TCalcParameterMember {
 public:
  virtual ~TCalcParameterMember() = default;

  TCalcParameterPoint2DList FPoints;
  TCalcEdgeList FEdges;
  double FThickness = 0;
  double FBevelWidth = 0;

  // The end points of an edge (ECalcParameterError when it names a point the outline lacks).
  foundation::TPoint2D EdgeStart(const TCalcEdge& aEdge) const;
  foundation::TPoint2D EdgeEnd(const TCalcEdge& aEdge) const;
  // The first edge lying wholly on the smallest / largest x or y of the outline; null when none does
  // (an outline that is not an axis-parallel rectangle may have none).
  TCalcEdge* GetEdgeMinX() const;
  TCalcEdge* GetEdgeMaxX() const;
  TCalcEdge* GetEdgeMinY() const;
  TCalcEdge* GetEdgeMaxY() const;
  // How many of those four extreme edges exist and are infinite; FiniteEdgesCount is 4 minus it.
  int InifiniteEdgesCount() const;
  int FiniteEdgesCount() const { return 4 - InifiniteEdgesCount(); }
  // The region at least aDistanceToEdge inside the finite axis-parallel edges; sides without a
  // finite edge stay infinite (Left -inf, Right +inf, Bottom -inf, Top +inf).
  foundation::TDblRect GetMemberRect(double aDistanceToEdge) const;

  DV_CLASS(TCalcParameterMember, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterMember>& c) {
    c.Field(DV_FIELD(FPoints));
    c.Field(DV_FIELD(FEdges));
    c.Field(DV_FIELD(FThickness));
    c.Field(DV_FIELD(FBevelWidth));
  }

 private:
  TCalcEdge* FindEdge(bool aAlongX, bool aLargest) const;
};

// The anchor group. Distances are Euclidean in the document unit, +infinity when there is no pair.
class TCalcParameterAnchorGroup {
 public:
  virtual ~TCalcParameterAnchorGroup() = default;

  catalogue::TAnchorGroupLayout FLayout = catalogue::TAnchorGroupLayout::agl_Custom;
  TCalcParameterDuebelPoint2DList FPoints;
  catalogue::TDuebelBiegungType FDuebelBiegung = catalogue::TDuebelBiegungType::dbtNone;
  bool FConstructiveMeasures = false;
  bool FRingspalt = false;
  double FMountingDistance = 0;
  double FAlphaM = 1.0;
  double FMortarStrength = 60.0;
  bool FIsUserEinbindetiefe = false;
  double FHefNutzerdefiniert = 0;
  catalogue::TSlottedHoleSizeType FSlottedHoleSizeType = catalogue::TSlottedHoleSizeType::sht2;
  double FFaktorRandabstandRundloch = 1.2;
  double FFaktorRandabstandLangloch = 1.5;
  bool FCalcDuebelbiegung = true;
  double FWasherThickness = 0;

  double GetMinS() const;
  // From aPoint (an anchor of this group, recognised by identity) to every other anchor.
  double GetMinS(const TCalcParameterAnchorPoint2D* aPoint) const;
  // Smallest |dx| to the anchors on the same y with another x; GetMinSy the same with x and y swapped.
  double GetMinSx(const TCalcParameterAnchorPoint2D* aPoint) const;
  double GetMinSy(const TCalcParameterAnchorPoint2D* aPoint) const;
  double GetMinS_horizontal() const;            // smallest |dx| over the pairs whose x differ
  double GetMinS_vertikal() const;              // smallest |dy| over the pairs whose y differ
  foundation::TPoint2D GetSchwerpunkt() const;  // mean of the anchors; (0, 0) without anchors
  bool HasDefaultLayout() const;

  DV_CLASS(TCalcParameterAnchorGroup, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterAnchorGroup>& c);
};

// The anchor plate.
class TCalcParameterAnchorPlate {
 public:
  virtual ~TCalcParameterAnchorPlate() = default;

  TCalcParameterPoint2DList FPoints;
  double FThickness = 0;
  double FHeight = 0;
  double FEccentricityUp = 0;
  TCalcParameterPoint2D FLastangriffspunkt;  // where the load acts
  bool FIsVisible = true;
  double Fdf = 0;  // clearance-hole diameter

  DV_CLASS(TCalcParameterAnchorPlate, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterAnchorPlate>& c) {
    c.Field(DV_FIELD(FPoints));
    c.Field(DV_FIELD(FThickness));
    c.Field(DV_FIELD(FHeight));
    c.Field(DV_FIELD(FEccentricityUp));
    c.Field(DV_FIELD(FLastangriffspunkt));
    c.Field(DV_FIELD(FIsVisible));
    c.Field(DV_FIELD(Fdf));
  }
};

// Anchor group, plate and member, and the queries that need more than one of them. +infinity where
// nothing qualifies.
class TCalcParameterGeometry {
 public:
  virtual ~TCalcParameterGeometry() = default;

  TCalcParameterAnchorGroup FAnchorGroup;
  TCalcParameterAnchorPlate FAnchorPlate;
  TCalcParameterMember FMember;

  // Distance from the anchor to the edge's segment; +infinity for an infinite edge.
  double GetMinC(const TCalcParameterPoint2D& aAnchor, const TCalcEdge& aEdge) const;
  // Smallest GetMinC of the anchors to the edge; the first anchor at that distance is assigned into
  // aResultAnchor when one is given (left alone when no anchor is a finite distance away, or when a
  // distance is not-a-number).
  double GetMinC_Edge(const TCalcEdge& aEdge, TCalcParameterAnchorPoint2D* aResultAnchor = nullptr) const;
  double GetMinC(const TCalcParameterPoint2D& aAnchor) const;  // to all edges
  double GetMinC() const;                                      // whole group
  double GetMinC_vertikal() const;                             // over the finite edges whose ends share y
  double GetMinC_horizontal() const;                           // over the finite edges whose ends share x
  // Distance from the anchor to the sides of the plate outline (the last side closes the ring).
  double GetMinSe(const TCalcParameterPoint2D& aAnchorPoint) const;
  double GetMinSe() const;
  // Smallest signed distance (positive inside the plate) of the anchor, or of both extreme positions
  // in its slot, to the plate outline. aDf and adnom: hole and nominal diameter; aUnitSystem: the
  // document's, which the short slot's millimetre steps need.
  double GetMinsr(const TCalcParameterAnchorPoint2D& aAnchorPoint, double aDf, double adnom,
                  catalogue::TUnitSystem aUnitSystem = catalogue::TUnitSystem::usMetric) const;
  double GetTfix() const;  // clamping thickness
  // Edges whose smallest anchor distance is below aCLimit; aMaxC the largest such distance (0: none).
  int GetAnzahlRaender(double aCLimit) const;
  int GetAnzahlRaender(double aCLimit, double& aMaxC) const;

  DV_CLASS(TCalcParameterGeometry, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterGeometry>& c) {
    c.Field(DV_FIELD(FAnchorGroup));
    c.Field(DV_FIELD(FAnchorPlate));
    c.Field(DV_FIELD(FMember));
  }
};

// European reinforcement data (only inside the European concrete parameters).
class TCalcParameterReinforcement {
 public:
  virtual ~TCalcParameterReinforcement() = default;

  catalogue::TFlaechenbewehrungType FAreaReinforcement = catalogue::TFlaechenbewehrungType::fbtNone;
  catalogue::TRandbewehrungType FEdgeReinforcement = catalogue::TRandbewehrungType::rbtNone;
  catalogue::TZusatzbewehrungType FSuppReinforcement = catalogue::TZusatzbewehrungType::zbt_None;
  bool FReinforcementSplitting = false;
  double FZugfestigkeit = 0;
  double FBetondeckung = 0;
  double FZusatzZugfestigkeit = 0;
  double FZusatzBetondeckung = 0;
  double FZusatzDurchmesser = 0;
  std::int32_t FZusatzStabanzahl = 0;
  catalogue::TZusatzbewehrungQuerType FZusatzQuerForm = catalogue::TZusatzbewehrungQuerType::zqt_None;
  double FZusatzNeigung = 0;

  DV_CLASS(TCalcParameterReinforcement, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterReinforcement>& c);
};

class TCalcParameterInstallationsbedingung {
 public:
  virtual ~TCalcParameterInstallationsbedingung() = default;

  catalogue::TBohrlochType FBohrlochType = catalogue::TBohrlochType::bltTrocken;
  catalogue::TBohrverfahrenType FDrillingKind = catalogue::TBohrverfahrenType::bvtHammerbohren;
  catalogue::TReinigungsType FReinigungsType = catalogue::TReinigungsType::rtStandard;
  catalogue::TAnchorInstallDirection FInstallDirection = catalogue::TAnchorInstallDirection::aid_Down;

  DV_CLASS(TCalcParameterInstallationsbedingung, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterInstallationsbedingung>& c) {
    c.Field(DV_FIELD(FBohrlochType));
    c.Field(DV_FIELD(FDrillingKind));
    c.Field(DV_FIELD(FReinigungsType));
    c.Field(DV_FIELD(FInstallDirection));
  }
};

class TCustomCalcParameterBelastung {
 public:
  virtual ~TCustomCalcParameterBelastung() = default;

  bool FBemessungslasten = false;  // the loads are design loads

  DV_CLASS(TCustomCalcParameterBelastung, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCustomCalcParameterBelastung>& c) {
    c.Field(DV_FIELD(FBemessungslasten));
  }
};

// The base of every parameter document.
class TCustomCalcParameter {
 public:
  TCustomCalcParameter() = default;
  TCustomCalcParameter(const TCustomCalcParameter&) = delete;
  TCustomCalcParameter& operator=(const TCustomCalcParameter&) = delete;
  virtual ~TCustomCalcParameter() = default;

  TCalcParameterGeometry FGeometry;
  catalogue::TBemessungsmethodeType FBemessungsmethode = catalogue::TBemessungsmethodeType::Default;
  bool FConsiderDisplacement = true;
  catalogue::TUnitSystem FUnitSystem = catalogue::TUnitSystem::usMetric;
  catalogue::TMontageArt FInstallationType = catalogue::TMontageArt::maAuto;
  double FUtilisationMax = 100.0;  // per cent
  catalogue::TNutzungsdauer FNutzungsdauer = catalogue::TNutzungsdauer::nd50Jahre;

  // The parameters are filled from what the window accepts, finite numbers only: a document that
  // holds null for a number (a corner, a load, a modulus) was not written by the program.
  static constexpr bool cDocumentNumbersFinite = true;

  // The document of the object with its actual class: compact JSON, UTF-8.
  std::string ToJson() const;
  // Fills this object from a document: missing keys keep the current values, list items replace the
  // lists; content that cannot be read as it stands raises EDocumentContentError (core/calc/calc_document.h).
  // Text that is not a JSON object raises persistence::xPers::EJsonParserError, leaving the object unchanged.
  void FromJson(std::string_view aValue);

  DV_CLASS(TCustomCalcParameter, void, "CalcParameter")
  static void DvDescribe(persistence::TClassBuilder<TCustomCalcParameter>& c) {
    c.Field(DV_FIELD(FGeometry));
    c.Field(DV_FIELD(FBemessungsmethode));
    c.Field(DV_FIELD(FConsiderDisplacement));
    c.Field(DV_FIELD(FUnitSystem));
    c.Field(DV_FIELD(FInstallationType));
    c.Field(DV_FIELD(FUtilisationMax));
    c.Field(DV_FIELD(FNutzungsdauer));
  }
};

}  // namespace core
