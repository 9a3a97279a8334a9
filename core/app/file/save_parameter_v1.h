// The records of project file version 1: the root TSaveParameter1 with its positions, the current
// position's place and the project information, and one record per part of a position. Their classes
// and field names are the file's keys ("FMaxLongTermTermparature" and "FEngeneer" included), so they
// stay as they are even where the model's names differ. Interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "catalogue/duebel_types.h"
#include "core/app/file/custom_save_parameter.h"
#include "core/app/model/anchor_types.h"
#include "core/app/model/common_types.h"
#include "foundation/quantity_values.h"
#include "persistence/generic_lists.h"
#include "persistence/quantity_descriptions.h"
#include "persistence/xpersistence_attributes.h"

namespace core {

class TMaterial_IOV1 : public TCustomParameter_IO {
 public:
  catalogue::TACI_ConcreteCompressiveStrength FACI_CompressiveStrength{};
  catalogue::TMemberStrengthClassType FEC_CompressiveStrength{};
  bool FIsCracked = false;
  bool FIsReinforcementTension = false;
  bool FIsReinforcementShear = false;
  bool FIsReinforcementShearStirrups = false;
  bool FIsReinforcementSplitting = false;
  foundation::TTemperatureValue FMaxShortTermTemperature;
  foundation::TTemperatureValue FMaxLongTermTermparature;
  catalogue::TACI_Inspection FACI_Inspection{};
  catalogue::TACI_ConcreteCondition FACI_ConcreteCondition{};
  catalogue::TAnchorInstallDirection FInstallDirection{};
  catalogue::TFlaechenbewehrungType FConcreteReinforcement{};
  catalogue::TRandbewehrungType FEdgeReinforcement{};
  bool FDoNotEvaluateConcreteTension = false;
  bool FDoNotEvaluateConcreteShear = false;

  DV_CLASS(TMaterial_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TMaterial_IOV1>& c) {
    c.Field(DV_FIELD(FACI_CompressiveStrength));
    c.Field(DV_FIELD(FEC_CompressiveStrength));
    c.Field(DV_FIELD(FIsCracked));
    c.Field(DV_FIELD(FIsReinforcementTension));
    c.Field(DV_FIELD(FIsReinforcementShear));
    c.Field(DV_FIELD(FIsReinforcementShearStirrups));
    c.Field(DV_FIELD(FIsReinforcementSplitting));
    c.Field(DV_FIELD(FMaxShortTermTemperature));
    c.Field(DV_FIELD(FMaxLongTermTermparature));
    c.Field(DV_FIELD(FACI_Inspection));
    c.Field(DV_FIELD(FACI_ConcreteCondition));
    c.Field(DV_FIELD(FInstallDirection));
    c.Field(DV_FIELD(FConcreteReinforcement));
    c.Field(DV_FIELD(FEdgeReinforcement));
    c.Field(DV_FIELD(FDoNotEvaluateConcreteTension));
    c.Field(DV_FIELD(FDoNotEvaluateConcreteShear));
  }
};

class TConcrete_IOV1 : public TCustomParameter_IO {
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

  DV_CLASS(TConcrete_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TConcrete_IOV1>& c) {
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

class TAnchorPositionItem_IOV1 : public TCustomParameter_IO {
 public:
  std::int32_t FID = 0;
  foundation::TLengthValue FPositionY;
  foundation::TLengthValue FPositionZ;
  TLangloch FLangloch = TLangloch::llNone;

  DV_CLASS(TAnchorPositionItem_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPositionItem_IOV1>& c) {
    c.Field(DV_FIELD(FID));
    c.Field(DV_FIELD(FPositionY));
    c.Field(DV_FIELD(FPositionZ));
    c.Field(DV_FIELD(FLangloch));
  }
};

class TAnchorPositionItemList_IOV1 : public persistence::TObjectList<TAnchorPositionItem_IOV1> {
 public:
  DV_CLASS(TAnchorPositionItemList_IOV1, persistence::TObjectList<TAnchorPositionItem_IOV1>,
           "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPositionItemList_IOV1>& c) {
    c.ClassAttributes(persistence::xPersistence::PersistObjectList(true));
  }
};

class TAnchorGroup_IOV1 : public TCustomParameter_IO {
 public:
  TAnchorArrangement FArrangement = TAnchorArrangement::da1_0;
  TAnchorPositionItemList_IOV1 FPositions;
  foundation::TLengthValue FPositionY;
  foundation::TLengthValue FPositionZ;
  double FRotationAngle = 0;  // degrees
  foundation::TLengthValue FSy1;
  foundation::TLengthValue FSy2;
  foundation::TLengthValue FSz1;
  foundation::TLengthValue FSz2;

  DV_CLASS(TAnchorGroup_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TAnchorGroup_IOV1>& c) {
    c.Field(DV_FIELD(FArrangement));
    c.Field(DV_FIELD(FPositions));
    c.Field(DV_FIELD(FPositionY));
    c.Field(DV_FIELD(FPositionZ));
    c.Field(DV_FIELD(FRotationAngle));
    c.Field(DV_FIELD(FSy1));
    c.Field(DV_FIELD(FSy2));
    c.Field(DV_FIELD(FSz1));
    c.Field(DV_FIELD(FSz2));
  }
};

class TAnchorPlate_IOV1 : public TCustomParameter_IO {
 public:
  catalogue::TAnchorPlateShape FShape = catalogue::TAnchorPlateShape::apsViereck;
  foundation::TLengthValue FWidth;
  foundation::TLengthValue FLength;
  foundation::TLengthValue FThickness;
  bool FVisible = false;
  catalogue::TDuebelBiegungType FStandOffType{};
  foundation::TLengthValue FStandOffDistance;
  double FStandOffRestraint = 0;

  DV_CLASS(TAnchorPlate_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TAnchorPlate_IOV1>& c) {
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

class TProfile_IOV1 : public TCustomParameter_IO {
 public:
  foundation::TLengthValue FPositionY;
  foundation::TLengthValue FPositionZ;

  DV_CLASS(TProfile_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TProfile_IOV1>& c) {
    c.Field(DV_FIELD(FPositionY));
    c.Field(DV_FIELD(FPositionZ));
  }
};

// The loads lose the underscore of the model's names.
class TLoads_IOV1 : public TCustomParameter_IO {
 public:
  catalogue::TAmerica_LoadFactors FACI_LoadFactor{};
  bool FBuiltUpGroutPads = false;
  bool FSustainedLoad = false;
  bool FThroughHoleOk = false;
  foundation::TForceValue FNu;
  foundation::TForceValue FVuy;
  foundation::TForceValue FVuz;
  foundation::TMomentValue FMux;
  foundation::TMomentValue FMuy;
  foundation::TMomentValue FMuz;

  DV_CLASS(TLoads_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TLoads_IOV1>& c) {
    c.Field(DV_FIELD(FACI_LoadFactor));
    c.Field(DV_FIELD(FBuiltUpGroutPads));
    c.Field(DV_FIELD(FSustainedLoad));
    c.Field(DV_FIELD(FThroughHoleOk));
    c.Field(DV_FIELD(FNu));
    c.Field(DV_FIELD(FVuy));
    c.Field(DV_FIELD(FVuz));
    c.Field(DV_FIELD(FMux));
    c.Field(DV_FIELD(FMuy));
    c.Field(DV_FIELD(FMuz));
  }
};

class TSeismic_IOV1 : public TCustomParameter_IO {
 public:
  catalogue::TACI_SeismicCategory FCategoryACI{};
  bool FIsSeismicEU = false;
  catalogue::TErdbebenLeistungskategorieType FPerformanceCategoryEU{};
  bool FLoadLessThan20PercentEU = false;
  catalogue::TErdbebenLastermittlungsArtType FDesignOptionsEU{};
  catalogue::TErdbebenVerfahrenType FSourceOfDLSValuesEU{};
  foundation::TLengthValue FDLSTensionEU;
  foundation::TLengthValue FDLSShearEU;

  DV_CLASS(TSeismic_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TSeismic_IOV1>& c) {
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

class TFilter_IOV1 : public TCustomParameter_IO {
 public:
  bool FIsMechanical = false;
  bool FIsAdhesive = false;
  bool FIsRebar = false;
  bool FIsThreadedRod = false;
  catalogue::TAnchorDiameterType FDiameterType{};

  DV_CLASS(TFilter_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TFilter_IOV1>& c) {
    c.Field(DV_FIELD(FIsMechanical));
    c.Field(DV_FIELD(FIsAdhesive));
    c.Field(DV_FIELD(FIsRebar));
    c.Field(DV_FIELD(FIsThreadedRod));
    c.Field(DV_FIELD(FDiameterType));
  }
};

class TDuebelPosition_IOV1 : public TCustomParameter_IO {
 public:
  std::int32_t FAnchorID = 0;
  catalogue::TVerfahrenSelect FDesignMethod{};
  TDesignMethodACI318Type FDesignMethodACI318 = TDesignMethodACI318Type::dmACI318_None;
  std::int32_t FCountryID = 0;  // ISO 3166 number, 0 for none
  catalogue::TUnitSystem FUnitSystem{};
  TMaterial_IOV1 FMaterial;
  TConcrete_IOV1 FConcrete;
  TAnchorGroup_IOV1 FAnchorGroup;
  TAnchorPlate_IOV1 FAnchorPlate;
  TProfile_IOV1 FProfile;
  TLoads_IOV1 FLoads;
  TSeismic_IOV1 FSeismic;
  TFilter_IOV1 FFilter;

  DV_CLASS(TDuebelPosition_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TDuebelPosition_IOV1>& c) {
    c.Field(DV_FIELD(FAnchorID));
    c.Field(DV_FIELD(FDesignMethod));
    c.Field(DV_FIELD(FDesignMethodACI318));
    c.Field(DV_FIELD(FCountryID));
    c.Field(DV_FIELD(FUnitSystem));
    c.Field(DV_FIELD(FMaterial));
    c.Field(DV_FIELD(FConcrete));
    c.Field(DV_FIELD(FAnchorGroup));
    c.Field(DV_FIELD(FAnchorPlate));
    c.Field(DV_FIELD(FProfile));
    c.Field(DV_FIELD(FLoads));
    c.Field(DV_FIELD(FSeismic));
    c.Field(DV_FIELD(FFilter));
  }
};

class TDuebelPositionList_IOV1 : public persistence::TObjectList<TDuebelPosition_IOV1> {
 public:
  DV_CLASS(TDuebelPositionList_IOV1, persistence::TObjectList<TDuebelPosition_IOV1>, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TDuebelPositionList_IOV1>& c) {
    c.ClassAttributes(persistence::xPersistence::PersistObjectList(true));
  }
};

class TCustomInfo_IOV1 : public TCustomParameter_IO {
 public:
  explicit TCustomInfo_IOV1(TInfoTyp aInfoTyp = TInfoTyp::itNone) : FInfoTyp(aInfoTyp) {}

  TInfoTyp FInfoTyp;
  std::string FName;
  std::string FContact;
  std::string FAddress;
  std::string FPhone;
  std::string FFax;
  std::string FEMail;

  DV_CLASS(TCustomInfo_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TCustomInfo_IOV1>& c) {
    c.Field(DV_FIELD(FInfoTyp));
    c.Field(DV_FIELD(FName));
    c.Field(DV_FIELD(FContact));
    c.Field(DV_FIELD(FAddress));
    c.Field(DV_FIELD(FPhone));
    c.Field(DV_FIELD(FFax));
    c.Field(DV_FIELD(FEMail));
  }
};

// The contacts: FContractor is the model's Firma, FSubcontractor its Bauherr, FEngeneer its Planer.
class TProjectInfo_IOV1 : public TCustomParameter_IO {
 public:
  std::string FName;
  std::string FNummer;
  persistence::TDate FDeadline;
  std::string FComment;
  TCustomInfo_IOV1 FContractor{TInfoTyp::itFirma};
  TCustomInfo_IOV1 FSubcontractor{TInfoTyp::itBauherr};
  TCustomInfo_IOV1 FEngeneer{TInfoTyp::itPlaner};

  DV_CLASS(TProjectInfo_IOV1, TCustomParameter_IO, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TProjectInfo_IOV1>& c) {
    c.Field(DV_FIELD(FName));
    c.Field(DV_FIELD(FNummer));
    c.Field(DV_FIELD(FDeadline));
    c.Field(DV_FIELD(FComment));
    c.Field(DV_FIELD(FContractor));
    c.Field(DV_FIELD(FSubcontractor));
    c.Field(DV_FIELD(FEngeneer));
  }
};

// A key a later version of the project file added, with the version that first wrote it; aPath is its
// path without list places ("FPositions.FAnchorPlate.FGroutThickness").
struct TAddedProjectKey {
  std::string_view Path;
  std::uint32_t Version;
};

// The version of the project file this program writes. A new key raises it by one and enters its path
// with the new version in cAddedProjectKeys, so that a file written before it opens with the key's
// default while a file of the new version must hold it.
inline constexpr std::uint32_t cProjectFileVersion = 1;
inline constexpr std::array<TAddedProjectKey, 0> cAddedProjectKeys{};

// True when the key at aPath (list places in brackets, as the reader names a missing key:
// "FPositions[2].FAnchorPlate.FGroutThickness") is one of aKeys added after aFileVersion, so that a file
// of that version may lack it.
bool IsAddedAfterVersion(std::string_view aPath, std::uint32_t aFileVersion,
                         std::span<const TAddedProjectKey> aKeys = cAddedProjectKeys);

// The root record of the version 1 layout, written as cProjectFileVersion; files of version 1 up to it
// are read by their keys (the keys added after a file's version keep their defaults).
class TSaveParameter1 : public TSaveParameter_V0 {
 public:
  TSaveParameter1() { TSaveParameter1::SetVersion(); }

  TDuebelPositionList_IOV1 FPositions;
  std::int32_t FCurrentPositionID = -1;  // list place of the current position, -1 for none
  TProjectInfo_IOV1 FProjectInfo;

  // Loads a file of version 1 up to below cProjectFileVersion by its keys (Version() then is the
  // file's); a version-0 file into a version-0 record, taken over (ConvertFromPrevious), and
  // lpError_TooOld when that leaves no position (a version-0 record never holds one).
  TLoadProjectStatus LoadOlderVersion(const persistence::xPersistence::TJSONObject& aObject) override;
  // Takes over the fields of a record of the previous version, through its JSON text.
  virtual bool ConvertFromPrevious(const TSaveParameter_V0& aPrevious);

  DV_CLASS(TSaveParameter1, TSaveParameter_V0, "SaveParameter_V1")
  static void DvDescribe(persistence::TClassBuilder<TSaveParameter1>& c) {
    c.Field(DV_FIELD(FPositions));
    c.Field(DV_FIELD(FCurrentPositionID));
    c.Field(DV_FIELD(FProjectInfo));
  }

 protected:
  void SetVersion() override { FVersion = cProjectFileVersion; }
};

}  // namespace core
