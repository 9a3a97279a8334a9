// The parts of a position besides its material and geometry: the concrete member around the group, the
// anchor plate, the attached profile, the design loads, the seismic data and the anchor filter. Lengths,
// forces and moments keep the unit they were entered in; the defaults Init sets follow the unit system
// of the data module's current position. Interface thread only.
#pragma once

#include <vector>

#include "catalogue/duebel_types.h"
#include "core/app/model/custom_parameter.h"
#include "foundation/point.h"
#include "foundation/quantity_values.h"
#include "persistence/quantity_descriptions.h"

namespace core {

// The concrete member. An edge distance counts from the outermost anchor on that side and matters only
// when the edge flag is set.
class TConcrete : public TCustomParameter {
 public:
  foundation::TLengthValue FThickness;
  foundation::TLengthValue FEdgeDistanceLeft;
  foundation::TLengthValue FEdgeDistanceRight;
  foundation::TLengthValue FEdgeDistanceBottom;
  foundation::TLengthValue FEdgeDistanceTop;
  bool FEdgeLeft = false;
  bool FEdgeRight = false;
  bool FEdgeBottom = false;
  bool FEdgeTop = false;

  // Thickness and edge distances 10 in (imperial) or 250 mm (metric); no edge set.
  void Init() override;
  // The edge distances of the edges that are set, in the order left, right, bottom, top (pointers into
  // this object).
  std::vector<const foundation::TLengthValue*> EdgeDistances() const;
  bool HasEdges() const { return FEdgeLeft || FEdgeRight || FEdgeBottom || FEdgeTop; }

  DV_CLASS(TConcrete, TCustomParameter, "ParameterConcrete")
  static void DvDescribe(persistence::TClassBuilder<TConcrete>& c) {
    c.Field(DV_FIELD(FThickness));
    c.Field(DV_FIELD(FEdgeDistanceLeft));
    c.Field(DV_FIELD(FEdgeDistanceRight));
    c.Field(DV_FIELD(FEdgeDistanceBottom));
    c.Field(DV_FIELD(FEdgeDistanceTop));
    c.Field(DV_FIELD(FEdgeLeft));
    c.Field(DV_FIELD(FEdgeRight));
    c.Field(DV_FIELD(FEdgeBottom));
    c.Field(DV_FIELD(FEdgeTop));
  }
};

class TAnchorPlate : public TCustomParameter {
 public:
  catalogue::TAnchorPlateShape FShape{};
  foundation::TLengthValue FWidth;
  foundation::TLengthValue FLength;
  foundation::TLengthValue FThickness;
  bool FVisible = false;
  catalogue::TDuebelBiegungType FStandOffType{};
  foundation::TLengthValue FStandOffDistance;
  double FStandOffRestraint = 0;  // no unit

  // A visible rectangle 10 × 10 × 0.375 in or 250 × 250 × 10 mm without stand-off (distance 1 in or
  // 25 mm, restraint 2.0).
  void Init() override;
  // The outline about the plate centre in aUnit, x horizontal and y vertical, z = 0: 32 points for a
  // circle (of the width) or an ellipse, starting at the left; else the 4 corners of the width-by-length
  // rectangle counter-clockwise from the bottom left. A side of zero length gives coordinates 0 along it.
  foundation::TPointList GetPoints(foundation::TLengthUnit aUnit) const;

  DV_CLASS(TAnchorPlate, TCustomParameter, "ParameterAnchorPlate")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPlate>& c) {
    c.Field(DV_FIELD(FShape));
    c.Field(DV_FIELD(FWidth));
    c.Field(DV_FIELD(FLength));
    c.Field(DV_FIELD(FThickness));
    c.Field(DV_FIELD(FVisible));
    c.Field(DV_FIELD(FStandOffType));
    c.Field(DV_FIELD(FStandOffDistance));
    c.Field(DV_FIELD(FStandOffRestraint));
  }
};

// Where the attached profile sits on the plate.
class TProfile : public TCustomParameter {
 public:
  foundation::TLengthValue FPositionY;
  foundation::TLengthValue FPositionZ;

  // Both 0 in (imperial) or 0 mm (metric).
  void Init() override;
  // (PositionY, PositionZ) in the display length unit.
  foundation::TPoint2D ToPoint2D() const;

  DV_CLASS(TProfile, TCustomParameter, "ParameterProfil")
  static void DvDescribe(persistence::TClassBuilder<TProfile>& c) {
    c.Field(DV_FIELD(FPositionY));
    c.Field(DV_FIELD(FPositionZ));
  }
};

// Design loads at the profile position.
class TLoads : public TCustomParameter {
 public:
  catalogue::TAmerica_LoadFactors FACI_LoadFactor{};
  bool FBuiltUpGroutPads = false;
  bool FSustainedLoad = false;
  bool FThroughHoleOk = false;
  foundation::TForceValue FN_u;
  foundation::TForceValue FV_uy;
  foundation::TForceValue FV_uz;
  foundation::TMomentValue FM_ux;
  foundation::TMomentValue FM_uy;
  foundation::TMomentValue FM_uz;

  // Load factors of section 9.2, through holes allowed, every load 0 lbf and lbf·ft (imperial) or kN
  // and kNm (metric).
  void Init() override;

  DV_CLASS(TLoads, TCustomParameter, "ParameterLoads")
  static void DvDescribe(persistence::TClassBuilder<TLoads>& c) {
    c.Field(DV_FIELD(FACI_LoadFactor));
    c.Field(DV_FIELD(FBuiltUpGroutPads));
    c.Field(DV_FIELD(FSustainedLoad));
    c.Field(DV_FIELD(FThroughHoleOk));
    c.Field(DV_FIELD(FN_u));
    c.Field(DV_FIELD(FV_uy));
    c.Field(DV_FIELD(FV_uz));
    c.Field(DV_FIELD(FM_ux));
    c.Field(DV_FIELD(FM_uy));
    c.Field(DV_FIELD(FM_uz));
  }
};

class TSeismic : public TCustomParameter {
 public:
  catalogue::TACI_SeismicCategory FCategoryACI{};
  bool FIsSeismicEU = false;
  catalogue::TErdbebenLeistungskategorieType FPerformanceCategoryEU{};
  bool FLoadLessThan20PercentEU = false;
  catalogue::TErdbebenLastermittlungsArtType FDesignOptionsEU{};
  catalogue::TErdbebenVerfahrenType FSourceOfDLSValuesEU{};
  foundation::TLengthValue FDLSTensionEU;
  foundation::TLengthValue FDLSShearEU;

  // Category A, no European seismic design (C1, A1, values of the approval, displacements 0 mm).
  void Init() override;

  DV_CLASS(TSeismic, TCustomParameter, "ParameterSeismic")
  static void DvDescribe(persistence::TClassBuilder<TSeismic>& c) {
    c.Field(DV_FIELD(FCategoryACI));
    c.Field(DV_FIELD(FIsSeismicEU));
    c.Field(DV_FIELD(FPerformanceCategoryEU));
    c.Field(DV_FIELD(FLoadLessThan20PercentEU));
    c.Field(DV_FIELD(FDesignOptionsEU));
    c.Field(DV_FIELD(FSourceOfDLSValuesEU));
    c.Field(DV_FIELD(FDLSTensionEU));
    c.Field(DV_FIELD(FDLSShearEU));
  }
};

// Which anchors the position offers.
class TFilter : public TCustomParameter {
 public:
  bool FIsMechanical = false;
  bool FIsAdhesive = false;
  bool FIsRebar = false;
  bool FIsThreadedRod = false;
  catalogue::TAnchorDiameterType FDiameterType{};

  // Every kind, fractional diameters.
  void Init() override;
  // Any kind is off, or the diameters are not fractional.
  bool Filtered() const;

  DV_CLASS(TFilter, TCustomParameter, "ParameterFilter")
  static void DvDescribe(persistence::TClassBuilder<TFilter>& c) {
    c.Field(DV_FIELD(FIsMechanical));
    c.Field(DV_FIELD(FIsAdhesive));
    c.Field(DV_FIELD(FIsRebar));
    c.Field(DV_FIELD(FIsThreadedRod));
    c.Field(DV_FIELD(FDiameterType));
  }
};

}  // namespace core
