// The shared vocabulary of domain enumerations and sets of the catalogue, the project model and the
// calculation libraries. Ordinals (from 0, in declaration order) are what the anchor database stores,
// value names are what the calculation documents carry: neither order nor names may change.
#pragma once

#include "catalogue/enum_names.h"
#include "catalogue/enum_set.h"

namespace catalogue {

// Base materials, members and concrete
DOVETTA_ENUM(TMemberCategoryType, mc_Concrete, mc_SolidMasonry, mc_PerforatedMasonry, mc_AacMasonry)
DOVETTA_ENUM(TMemberMaterialType, mmt_ConcreteNormalUcr, mmt_ConcreteNormalCr, mmt_ConcreteLightUcr,
             mmt_ConcreteLightCr, mmt_SolidClay, mmt_SolidCalciumSilicate, mmt_SolidConcreteNormal,
             mmt_SolidConcreteLight, mmt_PerforatedClay, mmt_PerforatedCalciumSilicate,
             mmt_PerforatedConcreteNormal, mmt_PerforatedConcreteLight, mmt_AacUnreinforced,
             mmt_AacReinforced, mmt_MaterialTypeDataField_Not_Used)
DOVETTA_ENUM(TMemberStrengthClassType, msc_Custom, C12_15, C16_20, C20_25, C25_30, C30_37, C35_45, C40_50,
             C45_55, C50_60, C55_67, C60_75, C70_85, C80_95, C90_105, LC12_13, LC16_18, LC20_22, LC25_28,
             LC30_33, LC35_38, LC40_44, LC45_50, LC50_55, LC55_60, LC60_66, LC70_77, LC80_88, SFK1_6, SFK2,
             SFK3, SFK4, SFK5, SFK6, SFK7, SFK8, SFK10, SFK12, SFK16, SFK20, SFK28, SFK36, SFK48, SFK60, B25,
             B35, B45, B55, SFK9, SFK14, SFK27, MPa15, MPa20, MPa25, MPa28, MPa30, MPa32, MPa35, MPa40, MPa50,
             MPa60, MPa70, SFK2_7, B15, B20, B30, B40, B50, B60, PSI2500, PSI3000, PSI3500, PSI4000, PSI4500,
             PSI5000, PSI5500, PSI6000, PSI6500, PSI7000, PSI7500, PSI8000, PSI8500, SFK2_5, M15, M20, M25,
             M30, M35, M40, M45, M50, M55, M60, M65, M70, M75, M80, SFK3_1, SFK5_2, SFK12_5, SFK25, SFK35,
             SFK45, SFK54_81, SFK33_7, SFK31_07, SFK27_18, SFK15, SFK6_3, SFK8_4, SFK10_5, SFK13_02, SFK7_5,
             SFK9_43, SFK10_12, SFK7_94, SFK14_24, SFK10_09, SFK6_54, SFK9_54, SFK6_84, SFK6_09, SFK8_23,
             SFK10_11, SFK13_53, SFK11_91, SFK9_4, SFK9_7, SFK10_36, SFK8_99, SFK14_39, SFK10_86, SFK10_47,
             SFK7_38, SFK14_81, SFK6_24, SFK8_65, SFK7_8, SFK9_15, SFK19_18, SFK16_57, SFK8_03, SFK12_7,
             SFK8_89, SFK9_08, SFK8_42, SFK7_62, SFK10_21, SFK8_01, SFK10_55, SFK14_31, SFK8_3, SFK16_7,
             SFK17_32, SFK11, SFK10_73, SFK5_59, SFK13_75, SFK9_36, SFK6_83)
DOVETTA_ENUM(TVerankerungsgrundMaterialType, Normalbeton, Leichtbeton, Ziegel, Kalksandstein, Porenbeton,
             PorenbetonBewehrt)
DOVETTA_ENUM(TVerankerungsgrundFormatType, Ungerissen, Gerissen, Vollstein, Lochstein)
DOVETTA_ENUM(TBetonType, btGerissen, btUngerissen)
DOVETTA_ENUM(TWuerfelZylinderType, wzt200_200_200, wzt150_150_150, wzt150_300, wzt100_200)
DOVETTA_ENUM(TACI_ConcreteCompressiveStrength, ccs2500, ccs3000, ccs3500, ccs4000, ccs4500, ccs5000, ccs5500,
             ccs6000, ccs6500, ccs7000, ccs7500, ccs8000, ccs8500)
DOVETTA_ENUM(TACI_ConcreteType, Normalbeton, Sand_lightweightConcrete, All_lightweightConcrete)
DOVETTA_ENUM(TACI_ConcreteCondition, ccDry, ccWaterSaturated, ccWaterFilledHoles, ccSubmerged)

// Articles, pictures and head forms
DOVETTA_ENUM(TArtikelType, atDuebelartikel, atZubehoerartikel, atSchraubenartikel, atMoertelartikel)
DOVETTA_ENUM(TMoertelartikelType, matKartusche, matPatrone)
DOVETTA_ENUM(TZubehoerartikelType, zatReinigungsbuerste, zatMaschinenaufnahmeSechskant,
             zatMaschinenaufnahmeSDSPlus, zatVerlaengerungReinigungsbuerste, zatBuerstenschablone,
             zatMaschinensetzwerkzeug, zatReduzierstueck, zatAusblaspumpe, zatAuspresspistole,
             zatStatikmischer, zatMischerverlaengerung, zatInjektionsadapter, zatNone, zatSchraube,
             zatAuspresspistolePneumatisch, zatDrehmomentschluessel, zatBohrerSDSplus, zatBohrerSDSmax,
             zatSiebhuelse, zatSystemkoffer, zatVerfuellset, zatAuspresspistoleElektrisch, zatHutmutter,
             zatAbsaugglocke, zatHandgriff, zatAkkuBohrhammer, zatDruckluftschlauch, zatHandschiebeventil,
             zatDruckluftduese, zatSchlauchschelle)
DOVETTA_ENUM(TBildType, btDuebel, btMontage, btAuswahl, btMontageConcrete, btMontageSolid,
             btMontagePerforated, btMontageAac)
DOVETTA_ENUM(TVerbindungType, vtNone, vtGewinde, vtBewehrung)
DOVETTA_ENUM(TMontageType, mtMechanisch, mtVerbund)
DOVETTA_ENUM(TMontageArt, maDurchsteck, maVorsteck, maAuto)
DOVETTA_ENUM(TWasherUsageType, NichtErlaubt, Erlaubt, Erforderlich)
DOVETTA_ENUM(THeadVersions, hv_None, hv_S, hv_SS, hv_Z, hv_SK_F, hv_P, hv_L, hv_ST_B, hv_ST_S, hv_ST_SK, hv_H,
             hv_I)
DOVETTA_ENUM(TKrafteinleitungType, None, Wegkontrolliert, Kraftkontrolliert, Betonschraube, Verbundanker,
             Kopfbolzen)

// Steel, rods and diameters
DOVETTA_ENUM(TMaterialType, matOther, matFV, matGV, matR, matHCR, matBSt, matCarbonSteel_ASTM_F_1554,
             matCarbonSteel_ASTM_A_193, matStainlessSteel_F593, matCarbonSteel_ASTM_A307,
             matCarbonSteel_ASTM_A_615, matCAN_CSA_G30_18, matZlcs, matDP, matZincDiffusionCoating, matA2,
             matDV, matCarbonSteel_ASTM_A_449, matCarbonSteel_F568M, matStainlessSteel_ASTM_A_193_A_193M,
             matASTM_A767, matASTM_A996, matASTM_A706, matASTM_B633_SC1_type3, matA5)
DOVETTA_ENUM(TFestigkeitsklasseType, fktNone, fkt3_6, fkt4_6, fkt4_8, fkt5_6, fkt5_8, fkt6_6, fkt6_8, fkt6_9,
             fkt8_8, fkt10_9, fkt12_9, fkt14_9, fkt50, fkt70, fkt80, fkt400, fkt500, fkt550, fktGradeA,
             fktGradeB7, fktGrade36, fktGrade40, fktGrade60, fktCW, fktSH, fkt1_4529, fkt1_4565, fktGrade55,
             fktGrade105, fktGradeB8_B8M2, fktCW2, fkt600)
DOVETTA_ENUM(TSteelDuctility, sdDuctile, sdBrittle)
DOVETTA_ENUM(TAnchorDiameterType, adFractional, adMetric)
DOVETTA_ENUM(TUnitSystem, usImperial, usMetric)

// Drilling, cleaning and installation
DOVETTA_ENUM(TBohrverfahrenType, bvtHammerbohren, bvtDiamantbohren, bvtDrehbohren, bvtHohlbohren,
             bvtPressluftbohren, bvtSchlagbohren, bvtHammerbohrenMitPorenbetonstoeszel, bvtSaugbohren,
             bvtKernbohren)
DOVETTA_ENUM(TReinigungsType, rtStandard, rtPremium, rtNone, rtAuto)
DOVETTA_ENUM(TBohrlochType, bltTrocken, bltFeucht, bltWassergefuellt, bltUnterWasser)
DOVETTA_ENUM(TInstallationType, itOther, itExpansion, itUndercut)
DOVETTA_ENUM(TAnchorInstallDirection, aid_Down, aid_Horizontal, aid_Overhead)
DOVETTA_ENUM(TACI_Inspection, inContinuous, inPeriodic)

// Design methods, approvals and calculation
DOVETTA_ENUM(TVerfahrenSelect, veAll, veKappa, veCCDeutsch, veCCEuropa, veCCEuropaB, veCCEuropaC,
             veOhneZulassung, veETAG020, veTR029, veCenTS_1992_4_4A, veETAG029A, veNone, veCenTS_1992_4_2,
             veCenTS_1992_4_5, veACI318, veSA_TS_101_Mechanisch, veSA_TS_101_Chemisch, veEN1992_4Mechanisch,
             veEN1992_4Chemisch, veRebar, veEN1992_4_G2, veEN1992_4_G3, veApproval, veA23_3)
DOVETTA_ENUM(TBemessungsmethodeType, Default, Li, Buhler)
DOVETTA_ENUM(TCalcType, ctNone, ctSingle, ctFirstPossible, ctAll, ctAuto)
DOVETTA_ENUM(TWiderstandsermittlungType, ETAG029, DIBt, DIbt2019)
DOVETTA_ENUM(TAmerica_LoadFactors, lfACI318_Section_9_2, lfACI318_Appendix_C, lfACI318_Section_5_3,
             lfCSA_23_3)
DOVETTA_ENUM(TACI_AnchorCategory, acPostInstalled_Cat1, acPostInstalled_Cat2, acPostInstalled_Cat3, acCastIn)
DOVETTA_ENUM(TNutzungsdauer, nd50Jahre, nd100Jahre, nd50_100Jahre)
DOVETTA_ENUM(TDynamicType, dtschwellend, dtwechselnd)

// Loads and limit states
DOVETTA_ENUM(TLoadType, ltNormal, ltStaendig, ltVeraenderlich, ltFire, ltSeismic, ltDynamic,
             ltAussergewoehnlich)
DOVETTA_ENUM(TGrenzZustandType, gzNone, gzTragfaehigkeit, gzGebrauchKurz, gzGebrauchLang)
DOVETTA_ENUM(TLoadKind, lkNone, lkEigengewicht, lkZusatzlast, lkWind, lkSchneeUnter1000, lkSchneeUeber1000,
             lkSonstige, lkA, lkB, lkC, lkD, lkE, lkF, lkG, lkH, lkBlumenkastenlast, lkAuflehnlast,
             lkHolmachslastPositiv, lkHolmachslastNegativ, lkHorizontaleNutzlastNachAussen,
             lkHorizontaleNutzlastNachInnen, lkWinddruckD, lkWindsogE, lkWindsogAB,
             lkWinddruckDWindsogEPositive, lkWinddruckDWindsogENegative)

// Seismic and fire
DOVETTA_ENUM(TErdbebenLeistungskategorieType, elktC1, elktC2)
DOVETTA_ENUM(TErdbebenLastermittlungsArtType, elatA1, elatA2, elatB)
DOVETTA_ENUM(TErdbebenVerfahrenType, evtETA, evtTR045, evtCustom)
DOVETTA_ENUM(TACI_SeismicCategory, scA, scB, scC, scD, scE, scF)
DOVETTA_ENUM(TACI_SeismicTensionType, sta, stb, stC, stD, stNone, stLegacy)
DOVETTA_ENUM(TACI_SeismicShearType, ssa, ssb, ssC, ssNone, ssLegacy)
DOVETTA_ENUM(TFeuerwiderstandsklasseType, fwtR30, fwtR60, fwtR90, fwtR120, fwtR180, fwtR240)
DOVETTA_ENUM(TFeuerArtType, fatEinseitig, fatMehrseitig)
DOVETTA_ENUM(TFeuerwiderstand, feuNone, feuR30, feuR60, feuR90, feuR120, feuR180, feuR240)

// Geometry, plate and reinforcement
DOVETTA_ENUM(TProfilType, ptCustom, ptI, ptHEA, ptHEB, ptHEM, ptIPE, ptIPEo, ptIPEv, ptHD, ptFl, ptVierkant,
             ptRohr, ptRechteckHohl, ptQuadratHohl, ptUPE, ptU, ptL, ptZ, ptQuadratHohlKalt,
             ptQuadratHohlWarm, ptRechteckHohlKalt, ptRechteckHohlWarm, ptKreisVoll, ptQuadratVoll,
             ptDoppelFlachstahl, ptT, ptUserDefined, ptUC)
DOVETTA_ENUM(TAnchorPlateShape, apsCustom, apsViereck, apsRhombus, apsKreis, apsDreieck, apsAchteck,
             apsEllipse, apsSechseckHoch, apsSechseckQuer, apsNone)
DOVETTA_ENUM(TAnchorGroupLayout, agl_Custom, agl_1, agl_2, agl_3, agl_3C, agl_3C2, agl_4, agl_4C, agl_6,
             agl_6C, agl_8, agl_8C, agl_9)
DOVETTA_ENUM(TDuebelBiegungType, dbtNone, dbtUnterfuetterung, dbtAbstandOhneKlemmung, dbtAbstandMitKlemmung,
             dbtOhneUnterfuetterung, dbtBiegung, dbtAbstandOhneBiegung, dbtNichttragendeZwischenschicht)
DOVETTA_ENUM(TSlottedHoleSizeType, shtshort, sht2, sht3, shtlarge)
DOVETTA_ENUM(TFlaechenbewehrungType, fbtNone, fbtNormal, fbtDicht)
DOVETTA_ENUM(TRandbewehrungType, rbtNone, rbtGerade, rbtAufhaenge)
DOVETTA_ENUM(TZusatzbewehrungType, zbt_None, zbt_Zug, zbt_Quer, zbt_ZugQuer)
DOVETTA_ENUM(TZusatzbewehrungQuerType, zqt_None, zqt_Flaeche, zqt_Steg, zqt_Schlaufe)

// Plausibility entries of the core and the resulting-forces library
DOVETTA_ENUM(
    TDuebelPlausibilityType, ptNone, ptAllLoadsZero, ptAnchorSr, ptAnchorSrSlottedHole, ptAnchorOutsideAP,
    ptAnchorOutsideConcrete, ptProfilOutsideAnchorPlate, ptNoSeismicAndAbstand, ptSeismicDeltaValue,
    ptAnchorTemperature, ptAnchorCminSmin, ptAnchorCmin, ptAnchorCminhef, ptAnchorC2min, ptAnchorSmin,
    ptAnchorsminhef, ptAnchorSminPar, ptAnchorSminPerp, ptAnchorHmin, ptAnchorHminAusserhalbZulassung,
    ptAnchorFireR30, ptAnchorFireR60, ptAnchorFireR90, ptAnchorFireR120, ptAnchorKlemmungNichtGeeignet,
    ptAnchorAbstandsmontageNichtGeeignet, ptAnchorAbstandsmontageMontagearten, ptAnchorSeismicC1,
    ptAnchorSeismicC2, ptConcreteCompressiveStrength_ACI, ptDistanceAnchorProfile, ptHefKleinerZulassung,
    ptAnchorKerndurchmesser, ptCalcSchnittkraftZug, ptCalcSchnittkraftQuer, ptDuebelListEmpty,
    ptAnchorBohrverfahrenNichtGeeignet, ptSeismicBohrverfahren, ptAnchorCondition, ptSeismicCategory,
    ptAnchorInstallDirection, ptSeismicConcreteCondition, ptConcreteCondition,
    ptContinousInspectionRequired_ACI, ptMechanical_NoBreakoutTension, ptHefGroesserZulassung,
    ptArticle_tfixmax, ptTimber_AnbauteilMaterialTc, ptTimber_BulldogTc, ptTimber_DickeZwischenschicht,
    ptTimber_MinFestigkeitsklasse, ptTimber_tfixmin, ptTimber_AnchorSpacing, ptTimber_PlateEdgeDistance1,
    ptTimber_PlateEdgeDistance2, ptTimber_WasherDiameter, ptSeismicNoShear, ptSeismicDesignOptionB,
    ptConditionWW, ptConditionWD, ptConditionDD, ptAnchorLayoutETAG029, ptWLZ4Nordsee, ptFireAndTimber,
    ptSeismicAndTimber, ptAnchorcminPerp, ptAnchorLayoutETAG020, ptTimberMinWidth, ptSeismicAndUncracked,
    ptReinforcementOutsideConcrete, ptCalcSchnittkraftZug_Sus, ptAnchorMontageartDurchsteck,
    ptAnchorMontageartVorsteck, ptDrillHoleCondition, ptAbstandsmontageAmRand, ptAbstandsmontageDruck,
    ptStrictEdgeCondition, ptStrictEdgeConditionEN1992_4, ptSeismicTensionTypeA, ptPlateLayerStrength,
    ptSeismichefmin, ptAnchorCminSminDetail, ptFatiquetfixmin, ptSplittingNotAvailableForCrackedConcrete,
    ptSeismicVRKs, ptSpannlitzenlcmin, ptSpannlitzenapmin, ptSpannlitzenlpmin, ptStrictEdgeConditionDynamic,
    ptAlphaJV, ptJoints, ptAnchorCminETAG029_V2, ptAnchorSminParETAG029_V2, ptAnchorSminPerpETAG029_V2,
    ptHollowMasonry, ptDistanceTopETAG029_V2, ptWiderstandBaustellenversucheETAG029_V2,
    ptProbelastMinETAG029_V2, ptProbelastNppminDibt2019, ptProbelastVpminDibt2019, ptAbnahmelastMinETAG029_V2,
    ptAbnahmelastReqETAG029_V2, ptAnchorShearLoadETAG029_V2, ptAnchorGammaWaterfilledIsZero,
    ptAnchorSeismicBohrverfahren, ptHangerReinforcementRequired_ETAG001A, ptHangerReinforcementRequired_TR029,
    ptHangerReinforcementRequired_EN1992_4, ptHangerReinforcementRequired_CenTS, ptWorkingLife,
    ptSeismicUnterfuetterung, ptSandwichMinThickness, ptSandwichTfix, ptBattensWidthNotEnough,
    ptBattensThicknessNotEnough, ptSminBetweenBattens, ptStaticallyIndeterminate, ptAnchorCBst,
    ptAnchorSBstPar, ptAnchorSBstPerp, ptAnchorhefBst)

// Sets of enumeration values.
using TMemberCategoryTypeSet = TEnumSet<TMemberCategoryType>;
using TMemberMaterialTypeSet = TEnumSet<TMemberMaterialType>;
using TBildTypeSet = TEnumSet<TBildType>;
using TMontageTypeSet = TEnumSet<TMontageType>;
using TMaterialTypeSet = TEnumSet<TMaterialType>;
using TFestigkeitsklasseTypeSet = TEnumSet<TFestigkeitsklasseType>;
using TProfilTypes = TEnumSet<TProfilType>;
using TBetonTypeSet = TEnumSet<TBetonType>;
using TBohrverfahrenTypeSet = TEnumSet<TBohrverfahrenType>;
using TBohrlochTypeSet = TEnumSet<TBohrlochType>;
using TLoadTypeSet = TEnumSet<TLoadType>;
using TGrenzZustandTypeSet = TEnumSet<TGrenzZustandType>;
using TErdbebenLeistungskategorieTypeSet = TEnumSet<TErdbebenLeistungskategorieType>;
using TFeuerwiderstaende = TEnumSet<TFeuerwiderstand>;
using TMontageArten = TEnumSet<TMontageArt>;
using TNutzungsdauerSet = TEnumSet<TNutzungsdauer>;
using TVerfahrenSet = TEnumSet<TVerfahrenSelect>;
using TVerankerungsgrundMaterialTypeSet = TEnumSet<TVerankerungsgrundMaterialType>;
using TVerankerungsgrundFormatTypeSet = TEnumSet<TVerankerungsgrundFormatType>;
using TACI_SeismicCategories = TEnumSet<TACI_SeismicCategory>;

// The one rule of seismic design: a structure of seismic design category C, D, E or F calls for it
// (ACI 318-08 and -11 D.3.3, ACI 318-14 17.2.3); A and B do not.
constexpr bool IsSeismicDesignCategory(TACI_SeismicCategory aCategory) {
  // Names the categories that call for seismic design one by one instead of comparing ordinals, so
  // the answer does not depend on their order.
  switch (aCategory) {
    case TACI_SeismicCategory::scC:
    case TACI_SeismicCategory::scD:
    case TACI_SeismicCategory::scE:
    case TACI_SeismicCategory::scF:
      return true;
    // Takes in scA and scB, and also a value cast from a number outside the enumeration. A
    // category added later would land here and count as non-seismic until it gets its own case.
    default:
      return false;
  }
}
// Whether aCategories holds a category that calls for seismic design (aSeismic) or one that does not.
constexpr bool HoldsCategoryOfSeismicDesign(const TACI_SeismicCategories& aCategories, bool aSeismic) {
  // Walks the ordinals 0 to 5 and stops at the first category that is in the set and of the wanted
  // kind. The set {scA, scC} answers true for aSeismic = false at ordinal 0 and for aSeismic =
  // true at ordinal 2, so the two questions are not opposites. An empty set answers false to both.
  for (int i = 0; i < static_cast<int>(cEnumCount<TACI_SeismicCategory>); ++i) {
    // The cast is valid because the ordinals run from 0 without gaps.
    const auto category = static_cast<TACI_SeismicCategory>(i);
    if (aCategories.Contains(category) && IsSeismicDesignCategory(category) == aSeismic) return true;
  }
  return false;
}

// The set of plausibility kinds that the application core collects (not one of the twenty above).
using TDuebelPlausibilityTypeSet = TEnumSet<TDuebelPlausibilityType>;

// The number of values of each enumeration is part of the database and document formats.
static_assert(cEnumCount<TMemberCategoryType> == 4);
// The last value, mmt_MaterialTypeDataField_Not_Used, counts too: 14 materials at ordinals 0 to 13
// and this one at 14. The materials stand in the order of TMemberCategoryType: concrete 0 to 3,
// solid masonry 4 to 7, perforated masonry 8 to 11, aerated concrete 12 and 13.
static_assert(cEnumCount<TMemberMaterialType> == 15);
// Ordinals do not rank strength, so they must not be compared to find the stronger class: SFK8 is
// 35 and SFK10 is 36, but SFK9 is 48. The C classes hold 1 to 14 and the LC classes 15 to 27; the
// other families are partly scattered, so a range test on ordinals does not find all SFK classes.
static_assert(cEnumCount<TMemberStrengthClassType> == 160);
static_assert(cEnumCount<TVerankerungsgrundMaterialType> == 6);
// Uncracked comes first here (Ungerissen 0, Gerissen 1), the reverse of TBetonType.
static_assert(cEnumCount<TVerankerungsgrundFormatType> == 4);
// btGerissen is 0 and btUngerissen is 1. Converting to or from TVerankerungsgrundFormatType by
// ordinal would swap cracked and uncracked, so the values have to be mapped by name.
static_assert(cEnumCount<TBetonType> == 2);
static_assert(cEnumCount<TWuerfelZylinderType> == 4);
// The names rise in steps of 500, so the number in a name is 2500 + 500 × ordinal: ordinal 4 is
// ccs4500, and (8500 − 2500) / 500 + 1 gives the 13 values. The same steps appear in
// TMemberStrengthClassType as PSI2500 to PSI8500, but at ordinals 69 to 81.
static_assert(cEnumCount<TACI_ConcreteCompressiveStrength> == 13);
// Shares the value name Normalbeton with TVerankerungsgrundMaterialType. A name read from a
// document can therefore be resolved only when its enumeration is known.
static_assert(cEnumCount<TACI_ConcreteType> == 3);
static_assert(cEnumCount<TACI_ConcreteCondition> == 4);
static_assert(cEnumCount<TArtikelType> == 4);
// Its values share the prefix mat with those of TMaterialType, so the prefix does not tell which
// enumeration a name belongs to.
static_assert(cEnumCount<TMoertelartikelType> == 2);
// zatNone is ordinal 12, not 0, because later accessories were placed after it. A zeroed variable
// therefore means zatReinigungsbuerste, and "no accessory" has to be set explicitly.
static_assert(cEnumCount<TZubehoerartikelType> == 30);
// TDuebelKopfform::BildKopf picks its picture by btAuswahl.
static_assert(cEnumCount<TBildType> == 7);
static_assert(cEnumCount<TVerbindungType> == 3);
// MatchesMontagetyp knows exactly these two: a family is either bonded or it counts as mechanical.
// A third value would match no anchor there until that rule is extended.
static_assert(cEnumCount<TMontageType> == 2);
static_assert(cEnumCount<TMontageArt> == 3);
// NichtErlaubt is ordinal 0 and also the value a new TDuebelKopfform starts with.
static_assert(cEnumCount<TWasherUsageType> == 3);
// hv_None is ordinal 0 and the starting value of a head form, so 11 real head versions remain.
static_assert(cEnumCount<THeadVersions> == 12);
static_assert(cEnumCount<TKrafteinleitungType> == 6);
// matOther is ordinal 0, so a zeroed field reads as some other material, not as an error.
static_assert(cEnumCount<TMaterialType> == 25);
// New classes belong at the end, whatever their strength: fkt400, fkt500 and fkt550 are 16 to 18,
// while fkt600 is 32. Putting fkt600 next to fkt550 would move the 13 values from fktGradeA to
// fktCW2 up by one, and stored ordinals would then mean other classes.
static_assert(cEnumCount<TFestigkeitsklasseType> == 33);
static_assert(cEnumCount<TSteelDuctility> == 2);
static_assert(cEnumCount<TAnchorDiameterType> == 2);
static_assert(cEnumCount<TUnitSystem> == 2);
// A set of these values describes the drilling methods of a seismic record; TDuebel_TR029 returns
// it empty when there is no record.
static_assert(cEnumCount<TBohrverfahrenType> == 9);
// rtNone is ordinal 2, so a zeroed value means standard cleaning, not none.
static_assert(cEnumCount<TReinigungsType> == 4);
static_assert(cEnumCount<TBohrlochType> == 4);
static_assert(cEnumCount<TInstallationType> == 3);
static_assert(cEnumCount<TAnchorInstallDirection> == 3);
static_assert(cEnumCount<TACI_Inspection> == 2);
// Ordinal 0 is veAll and veNone is 11, so a zeroed selection means all methods, not none.
// TDuebel_TR029 reports veTR029, ordinal 8.
static_assert(cEnumCount<TVerfahrenSelect> == 24);
static_assert(cEnumCount<TBemessungsmethodeType> == 3);
static_assert(cEnumCount<TCalcType> == 5);
// DIBt and DIbt2019 differ in the case of the b. The spelling is part of the document format, so
// it must not be evened out.
static_assert(cEnumCount<TWiderstandsermittlungType> == 3);
static_assert(cEnumCount<TAmerica_LoadFactors> == 4);
// Post-installed categories 1 to 3 have the ordinals 0 to 2, so the category number is ordinal +
// 1. acCastIn, ordinal 3, has no such number and must be handled before that step.
static_assert(cEnumCount<TACI_AnchorCategory> == 4);
// nd50_100Jahre is a value of its own. In a TNutzungsdauerSet it is a different member from
// nd50Jahre and nd100Jahre, so a test for one of those does not find it.
static_assert(cEnumCount<TNutzungsdauer> == 3);
static_assert(cEnumCount<TDynamicType> == 2);
static_assert(cEnumCount<TLoadType> == 7);
// gzNone takes ordinal 0, which leaves three real limit states.
static_assert(cEnumCount<TGrenzZustandType> == 4);
// lkNone also takes a place, so there are 25 real load kinds at ordinals 1 to 25.
static_assert(cEnumCount<TLoadKind> == 26);
// The switch in TDuebel_TR029::GetIsGeeignetFuerSeismicKategorie handles both values by name. A
// third one would drop out of it and be reported as unsuitable.
static_assert(cEnumCount<TErdbebenLeistungskategorieType> == 2);
static_assert(cEnumCount<TErdbebenLastermittlungsArtType> == 3);
static_assert(cEnumCount<TErdbebenVerfahrenType> == 3);
// HoldsCategoryOfSeismicDesign takes its loop bound from this count, so it would visit a new
// category by itself, but IsSeismicDesignCategory would still have to classify it.
static_assert(cEnumCount<TACI_SeismicCategory> == 6);
// The first two names are written sta and stb, the next two stC and stD. The mixed case is part of
// the names in the documents and must stay.
static_assert(cEnumCount<TACI_SeismicTensionType> == 6);
// One value fewer than the tension types, as there is no counterpart to stD. From there the
// ordinals differ: ssNone is 3 but stNone is 4, and ssLegacy is 4 but stLegacy is 5. A cast from
// one type to the other would turn stNone into ssLegacy.
static_assert(cEnumCount<TACI_SeismicShearType> == 5);
// Has no value for "no fire resistance": fwtR30 is already ordinal 0.
static_assert(cEnumCount<TFeuerwiderstandsklasseType> == 6);
static_assert(cEnumCount<TFeuerArtType> == 2);
// feuNone at 0 shifts the classes by one against TFeuerwiderstandsklasseType: R90 is 3 here but 2
// there. Converting from that type means adding 1, and feuNone has no counterpart to convert back
// to.
static_assert(cEnumCount<TFeuerwiderstand> == 7);
// Its values share the prefix pt with TDuebelPlausibilityType, so a name starting with pt may be a
// profile or a plausibility entry. ptCustom (0) and ptUserDefined (26) are separate values.
static_assert(cEnumCount<TProfilType> == 28);
// apsNone comes last, at ordinal 9, and apsCustom is 0, so a zeroed value means a custom plate,
// not a missing one.
static_assert(cEnumCount<TAnchorPlateShape> == 10);
// The ordinal equals the number in the name only up to agl_3. After that the C variants shift it:
// agl_4 is 6 and agl_9 is 12, so the number of anchors cannot be read from the ordinal.
static_assert(cEnumCount<TAnchorGroupLayout> == 13);
static_assert(cEnumCount<TDuebelBiegungType> == 8);
static_assert(cEnumCount<TSlottedHoleSizeType> == 4);
static_assert(cEnumCount<TFlaechenbewehrungType> == 3);
static_assert(cEnumCount<TRandbewehrungType> == 3);
static_assert(cEnumCount<TZusatzbewehrungType> == 4);
static_assert(cEnumCount<TZusatzbewehrungQuerType> == 4);
// A count notices an added or removed value but not two swapped ones. For this enumeration
// duebel_plausibility_type.h therefore also pins ordinals 32 to 34, and an entry inserted before
// them breaks the build there even if another is dropped to keep 121.
static_assert(cEnumCount<TDuebelPlausibilityType> == 121);
// Equals the number of count assertions above, one for each enumeration. It is a plain number that
// nothing here derives, so a new enumeration needs its own assertion and a change here.
inline constexpr int cDuebelTypesEnumerationCount = 61;
// Counts the set aliases listed together above; TDuebelPlausibilityTypeSet, declared apart from
// them, is left out and would make 21.
inline constexpr int cDuebelTypesSetCount = 20;

// A point of the anchor layout in the plane of the anchor plate (x, y in mm), as the project model
// and the calculation documents carry it.
struct TDuebelpoint2d {
  // Both coordinates start at 0, so a default point is the origin of the plate's plane and cannot
  // be told from an anchor placed there.
  double x = 0.0;
  double y = 0.0;
  // Compares both coordinates exactly, without a tolerance. Points computed in different ways can
  // differ in the last digit and count as unequal, as 0.1 + 0.2 and 0.3 do, and a NaN coordinate
  // makes a point unequal even to itself.
  friend constexpr bool operator==(const TDuebelpoint2d&, const TDuebelpoint2d&) = default;
};

}  // namespace catalogue
