// What a proof is: its type, its particular kind (failure mode, design document, edition), the failing
// material, the period of a displacement proof and the layout of its report lines. The value names are
// written into the result document and their order is fixed: ordinals are shared by every deliverable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/enum_set.h"
#include "persistence/type_info.h"

namespace core {

DV_ENUM(TNachweisType, "CustomCalcNachweise", nwtNone, nwtTension, nwtShear, nwtInteraktion, nwtVerschiebung,
        nwtTensionShear, nwtMultipleFastenings, nwtAnkerplattendicke, nwtSpaltzugbewehrung, nwtSandwich)

DV_ENUM(TFailureKind, "CustomCalcNachweise", fkNone, fkSteel, fkConcrete, fkReinforcement, fkTimber,
        fkSandwich)
using TFailureKindSet = persistence::TEnumSet<TFailureKind>;

// Long-term and short-term displacement.
DV_ENUM(TPeriodType, "CustomCalcNachweise", ptLong, ptShort)

// The design report asks for rfDefault.
DV_ENUM(TReportFormat, "CustomCalcNachweise", rfDefault, rfTR054)

// The particular proof, 371 values in two bytes (ordinals 0 to 370). The ACI 318 family runs from
// nkStahlversagen_ACI318_08 (247) to nkInteraktion_Seismic_A23_3 (345) in blocks of the editions 08, 11, 14
// and the Canadian variant; the ACI 318 library sets only the 73 values whose names contain "ACI318".
// Declared like DV_ENUM, but DV_ENUM's enumerations are one byte wide.
#define CORE_NACHWEIS_KIND_NAMES(...)                                    \
  enum class TNachweisKind : std::uint16_t { __VA_ARGS__ };              \
  static_assert(::persistence::detail::EnumNamesArePlain(#__VA_ARGS__)); \
  constexpr std::string_view EnumNameList(TNachweisKind) {               \
    return #__VA_ARGS__;                                                 \
  }                                                                      \
  constexpr std::string_view EnumTypeName(TNachweisKind) {               \
    return "TNachweisKind";                                              \
  }                                                                      \
  constexpr std::string_view EnumUnitName(TNachweisKind) {               \
    return "CustomCalcNachweise";                                        \
  }

CORE_NACHWEIS_KIND_NAMES(
    nkNone, nkStahlversagenETAG001A, nkStahlversagenTR029, nkStahlversagenCenTS, nkStahlversagenSATS101_Mech,
    nkStahlversagenSATS101_Chem, nkStahlversagenFireETAG001A, nkStahlversagenFireCenTS,
    nkStahlversagenSeismicETAG001A, nkStahlversagenSeismicEN1992_4_Mech, nkStahlversagenSeismicEN1992_4_Chem,
    nkStahlversagenSeismicTR029, nkStahlversagenSeismicCenTS, nkStahlversagenETAG029A,
    nkStahlversagenEN1992_4_Mech, nkStahlversagenEN1992_4_Chem, nkStahlversagenFireEN1992_4_Mech,
    nkStahlversagenFireEN1992_4_Chem, nkStahlversagenDynamicEN1992_4_Mech, nkHerausziehenETAG001A,
    nkHerausziehenCenTS, nkHerausziehenSATS101_Mech, nkHerausziehenFireETAG001A, nkHerausziehenFireCenTS,
    nkHerausziehenFireEN1992_4_Mech, nkHerausziehenFireEN1992_4_Chem, nkHerausziehenDynamicEN1992_4_Mech,
    nkHerausziehenSeismicETAG001A, nkHerausziehenSeismicEN1992_4_Mech, nkHerausziehenSeismicCenTS,
    nkHerausziehenGerissenETAG001A, nkHerausziehenGerissenCenTS, nkHerausziehenGerissenSATS101_Mech,
    nkHerausziehenETAG029A, nkHerausziehenETAG020, nkHerausziehenEN1992_4_Mech,
    nkHerausziehenGerissenEN1992_4_Mech, nkHerausziehenBetonausbruchTR029,
    nkHerausziehenBetonausbruchSATS101_Chem, nkHerausziehenBetonausbruchSeismicTR029,
    nkHerausziehenBetonausbruchSeismicEN1992_4_Chem, nkHerausziehenBetonausbruchGerissenTR029,
    nkHerausziehenBetonausbruchGerissenSATS101_Chem, nkHerausziehenBetonausbruchSeismicGerissenTR029,
    nkHerausziehenBetonausbruchEN1992_4_Chem, nkHerausziehenBetonausbruchGerissenEN1992_4_Chem,
    nkHerausziehenBetonausbruchGerissenSeismicEN1992_4_Chem, nkBetonausbruchETAG001A, nkBetonausbruchTR029,
    nkBetonausbruchCenTS, nkBetonausbruchSATS101_Mech, nkBetonausbruchSATS101_Chem,
    nkBetonausbruchFireETAG001A, nkBetonausbruchFireCenTS, nkBetonausbruchFireEN1992_4_mech,
    nkBetonausbruchFireEN1992_4_chem, nkBetonausbruchDynamicEN1992_4_mech,
    nkBetonausbruchGerissenDynamicEN1992_4_mech, nkBetonausbruchSeismicETAG001A,
    nkBetonausbruchSeismicEN1992_4_Mech, nkBetonausbruchSeismicEN1992_4_Chem, nkBetonausbruchSeismicTR029,
    nkBetonausbruchSeismicCenTS, nkBetonausbruchGerissenETAG001A, nkBetonausbruchGerissenTR029,
    nkBetonausbruchGerissenCenTS, nkBetonausbruchGerissenSATS101_Mech, nkBetonausbruchGerissenSATS101_Chem,
    nkBetonausbruchGerissenSeismicETAG001A, nkBetonausbruchGerissenSeismicEN1992_4_Mech,
    nkBetonausbruchGerissenSeismicEN1992_4_Chem, nkBetonausbruchGerissenSeismicTR029,
    nkBetonausbruchGerissenSeismicCenTS, nkBetonausbruchETAG020, nkBetonausbruchEN1992_4_Mech,
    nkBetonausbruchEN1992_4_Chem, nkBetonausbruchGerissenEN1992_4_Mech, nkBetonausbruchGerissenEN1992_4_Chem,
    nkSpaltenETAG001A, nkSpaltenTR029, nkSpaltenCenTS, nkSpaltenSATS101_Mech, nkSpaltenSATS101_Chem,
    nkSpaltenFireETAG001A, nkSpaltenFireEN1992_4_Mech, nkSpaltenFireEN1992_4_Chem, nkSpaltenFireCenTS,
    nkSpaltenSeismicETAG001A, nkSpaltenSeismicEN1992_4_Mech, nkSpaltenSeismicEN1992_4_Chem,
    nkSpaltenSeismicTR029, nkSpaltenSeismicCenTS, nkSpaltenEN1992_4_Mech, nkSpaltenDynamicEN1992_4_Mech,
    nkSpaltenEN1992_4_Chem, nkBetonausbruchLokalEN1992_4_Mech, nkSpaltzugbewehrungSATS101,
    nkSpaltzugbewehrungEN1992_4, nkMultipleFastenings_ETAG020, nkMultipleFastenings_ETAG001B,
    nkMultipleFastenings_ETAG029, nkStahlversagenVETAG001A, nkStahlversagenVETAG001A_TC,
    nkStahlversagenVTR029, nkStahlversagenVCenTS, nkStahlversagenVSATS101_Mech, nkStahlversagenVSATS101_Chem,
    nkStahlversagenVFireETAG001A, nkStahlversagenVFireCenTS, nkStahlversagenVSeismicETAG001A,
    nkStahlversagenVSeismicEN1992_4_Mech, nkStahlversagenVSeismicEN1992_4_Chem, nkStahlversagenVSeismicTR029,
    nkStahlversagenVSeismicCenTS, nkStahlversagenV_ETAG029A, nkStahlversagenV_ETAG020,
    nkStahlversagenVEN1992_4_Mech, nkStahlversagenVEN1992_4_Chem, nkStahlversagenVFireEN1992_4_Mech,
    nkStahlversagenVFireEN1992_4_Chem, nkStahlversagenVDynamicEN1992_4_Mech, nkStahlversagenVHETAG001A,
    nkStahlversagenVHETAG001B, nkStahlversagenVHTR029, nkStahlversagenVHCenTS, nkStahlversagenVHSATS101_Mech,
    nkStahlversagenVHSATS101_Chem, nkStahlversagenVHFireETAG001A, nkStahlversagenVHFireETAG001B,
    nkStahlversagenVHFireCenTS, nkStahlversagenVHFireEN1992_4_Mech, nkStahlversagenVHFireEN1992_4_Chem,
    nkStahlversagenVH_ETAG029A, nkStahlversagenVH_ETAG020, nkStahlversagenVHEN1992_4_Mech,
    nkStahlversagenVHEN1992_4_Chem, nkStahlversagenVHEN1992_4_G2, nkStahlversagenVHEN1992_4_G3,
    nkPryoutDuebelETAG001A, nkPryoutDuebelETAG001A_TC, nkPryoutDuebelTR029, nkPryoutDuebelCenTS,
    nkPryoutDuebelSATS101_Mech, nkPryoutDuebelSATS101_Chem, nkPryoutDuebelFireETAG001A,
    nkPryoutDuebelFireEN1992_4_Mech, nkPryoutDuebelFireEN1992_4_Chem, nkPryoutDuebelDynamicEN1992_4_Mech,
    nkPryoutDuebelFireCenTS, nkPryoutDuebelSeismicETAG001A, nkPryoutDuebelSeismicEN1992_4_Mech,
    nkPryoutDuebelSeismicEN1992_4_Chem, nkPryoutDuebelSeismicTR029, nkPryoutDuebelSeismicCenTS,
    nkPryoutDuebelEN1992_4_Mech, nkPryoutDuebelEN1992_4_Chem, nkPryoutGruppeETAG001A,
    nkPryoutGruppeETAG001A_TC, nkPryoutGruppeTR029, nkPryoutGruppeCenTS, nkPryoutGruppeSATS101_Mech,
    nkPryoutGruppeSATS101_Chem, nkPryoutGruppeFireETAG001A, nkPryoutGruppeFireEN1992_4_Mech,
    nkPryoutGruppeFireEN1992_4_Chem, nkPryoutGruppeDynamicEN1992_4_Mech, nkPryoutGruppeFireCenTS,
    nkPryoutGruppeSeismicETAG001A, nkPryoutGruppeSeismicEN1992_4_Mech, nkPryoutGruppeSeismicEN1992_4_Chem,
    nkPryoutGruppeSeismicTR029, nkPryoutGruppeSeismicCenTS, nkPryoutGruppeEN1992_4_Mech,
    nkPryoutGruppeEN1992_4_Chem, nkBetonkantenbruchETAG001A, nkBetonkantenbruchETAG001A_TC,
    nkBetonkantenbruchTR029, nkBetonkantenbruchCenTS, nkBetonkantenbruchSATS101,
    nkBetonkantenbruchFireETAG001A, nkBetonkantenbruchFireEN1992_4_Mech, nkBetonkantenbruchFireEN1992_4_Chem,
    nkBetonkantenbruchDynamicEN1992_4_Mech, nkBetonkantenbruchFireCenTS, nkBetonkantenbruchSeismicETAG001A,
    nkBetonkantenbruchSeismicEN1992_4_Mech, nkBetonkantenbruchSeismicEN1992_4_Chem,
    nkBetonkantenbruchSeismicTR029, nkBetonkantenbruchSeismicCenTS, nkBetonkantenbruchETAG020,
    nkBetonkantenbruchEN1992_4_Mech, nkBetonkantenbruchEN1992_4_Chem, nkStahlbruchVBewehrungEN1992_4_Mech,
    nkInteraktionETAG001A, nkInteraktionTR029, nkInteraktionCenTS, nkInteraktionSATS101,
    nkInteraktionFireETAG001A, nkInteraktionFireCenTS, nkInteraktionSeismicETAG001A,
    nkInteraktionSeismicEN1992_4Stahl, nkInteraktionSeismicEN1992_4Beton, nkInteraktionSeismicTR029,
    nkInteraktionSeismicCenTS, nkInteraktionETAG029, nkInteraktionETAG020, nkInteraktionEN1992_4Stahl,
    nkInteraktionEN1992_4Beton, nkInteraktionBewehrungEN1992_4, nkInteraktionCenTSStahl,
    nkInteraktionCenTSBeton, nkInteraktionFireEN1992_4Stahl, nkInteraktionFireEN1992_4Beton,
    nkInteraktionDynamicEN1992_4Stahl, nkInteraktionDynamicEN1992_4Beton, nkKurzzeitVerschiebungETAG001,
    nkLangzeitVerschiebungETAG001, nkKurzzeitVerschiebungTR029, nkLangzeitVerschiebungTR029,
    nkKurzzeitVerschiebungCenTS, nkLangzeitVerschiebungCenTS, nkKurzzeitVerschiebungSATS101_Mech,
    nkLangzeitVerschiebungSATS101_Mech, nkKurzzeitVerschiebungSATS101_Chem,
    nkLangzeitVerschiebungSATS101_Chem, nkKurzzeitVerschiebungETAG029, nkLangzeitVerschiebungETAG029,
    nkKurzzeitVerschiebungETAG020, nkLangzeitVerschiebungETAG020, nkKurzzeitVerschiebungEN1992_4_Mech,
    nkLangzeitVerschiebungEN1992_4_Mech, nkKurzzeitVerschiebungEN1992_4_Chem,
    nkLangzeitVerschiebungEN1992_4_Chem, nkStahlversagenZugCenTS2, nkHerausziehenCenTS2,
    nkHerausziehenGerissenCenTS2, nkBetonausbruchZugCenTS2, nkBetonausbruchZugGerissenCenTS2, nkSpaltenCenTS2,
    nkBetonausbruchZugLokalCenTS2, nkStahlversagenQuerCenTS2, nkStahlversagenQuerHebelarmCenTS2,
    nkBetonausbruchQuerCenTS2, nkBetonausbruchQuerEinzelCenTS2, nkBetonkantenbruchCenTS2,
    nkStahlversagenQuerBewehrungCenTS2, nkInteraktionCenTS2, nkStahlversagen_ACI318_08,
    nkStahlversagen_ACI318_11, nkStahlversagen_ACI318_14, nkStahlversagen_A23_3,
    nkStahlversagen_Seismic_ACI318_08, nkStahlversagen_Seismic_ACI318_11, nkStahlversagen_Seismic_ACI318_14,
    nkStahlversagen_Seismic_A23_3, nkStahlversagenLeverArmShear_ACI318_11,
    nkStahlversagenLeverArmShear_ACI318_14, nkStahlversagenLeverArmShear_A23_3, nkConcreteBreakout_ACI318_08,
    nkConcreteBreakout_ACI318_11, nkConcreteBreakout_ACI318_14, nkConcreteBreakout_A23_3,
    nkConcreteBreakout_Seismic_ACI318_08, nkConcreteBreakout_Seismic_ACI318_11,
    nkConcreteBreakout_Seismic_ACI318_14, nkConcreteBreakout_Seismic_A23_3, nkPullout_ACI318_08,
    nkPullout_ACI318_11, nkPullout_ACI318_14, nkPullout_A23_3, nkPullout_Seismic_ACI318_08,
    nkPullout_Seismic_ACI318_11, nkPullout_Seismic_ACI318_14, nkPullout_Seismic_A23_3,
    nkBondStrength_ACI318_08, nkBondStrength_ACI318_11, nkBondStrength_ACI318_14, nkBondStrength_A23_3,
    nkBondStrength_Seismic_ACI318_08, nkBondStrength_Seismic_ACI318_11, nkBondStrength_Seismic_ACI318_14,
    nkBondStrength_Seismic_A23_3, nkBondStrengthSustained_ACI318_08, nkBondStrengthSustained_ACI318_11,
    nkBondStrengthSustained_ACI318_14, nkBondStrengthSustained_A23_3,
    nkBondStrengthSustained_Seismic_ACI318_08, nkBondStrengthSustained_Seismic_ACI318_11,
    nkBondStrengthSustained_Seismic_ACI318_14, nkBondStrengthSustained_Seismic_A23_3,
    nkStahlversagenShear_ACI318_08, nkStahlversagenShear_ACI318_11, nkStahlversagenShear_ACI318_14,
    nkStahlversagenShear_A23_3, nkStahlversagenShear_Mechanical_Seismic_ACI318_08,
    nkStahlversagenShear_Mechanical_Seismic_ACI318_11, nkStahlversagenShear_Mechanical_Seismic_ACI318_14,
    nkStahlversagenShear_Mechanical_Seismic_A23_3, nkStahlversagenShear_Adhesive_Seismic_ACI318_08,
    nkStahlversagenShear_Adhesive_Seismic_ACI318_11, nkStahlversagenShear_Adhesive_Seismic_ACI318_14,
    nkStahlversagenShear_Adhesive_Seismic_A23_3, nkConcreteEdgeFailure_ACI318_08,
    nkConcreteEdgeFailure_ACI318_11, nkConcreteEdgeFailure_ACI318_14, nkConcreteEdgeFailure_A23_3,
    nkConcreteEdgeFailure_Seismic_ACI318_08, nkConcreteEdgeFailure_Seismic_ACI318_11,
    nkConcreteEdgeFailure_Seismic_ACI318_14, nkConcreteEdgeFailure_Seismic_A23_3,
    nkPryoutGroup_Mechanical_ACI318_08, nkPryoutGroup_Mechanical_ACI318_11,
    nkPryoutGroup_Mechanical_ACI318_14, nkPryoutGroup_Mechanical_A23_3,
    nkPryoutGroup_Mechanical_Seismic_ACI318_08, nkPryoutGroup_Mechanical_Seismic_ACI318_11,
    nkPryoutGroup_Mechanical_Seismic_ACI318_14, nkPryoutGroup_Mechanical_Seismic_A23_3,
    nkPryoutGroup_Adhesive_ACI318_08, nkPryoutGroup_Adhesive_ACI318_11, nkPryoutGroup_Adhesive_ACI318_14,
    nkPryoutGroup_Adhesive_A23_3, nkPryoutGroup_Adhesive_Seismic_ACI318_08,
    nkPryoutGroup_Adhesive_Seismic_ACI318_11, nkPryoutGroup_Adhesive_Seismic_ACI318_14,
    nkPryoutGroup_Adhesive_Seismic_A23_3, nkPryoutAnchor_Mechanical_ACI318_08,
    nkPryoutAnchor_Mechanical_ACI318_11, nkPryoutAnchor_Mechanical_ACI318_14, nkPryoutAnchor_Mechanical_A23_3,
    nkPryoutAnchor_Mechanical_Seismic_ACI318_08, nkPryoutAnchor_Mechanical_Seismic_ACI318_11,
    nkPryoutAnchor_Mechanical_Seismic_ACI318_14, nkPryoutAnchor_Mechanical_Seismic_A23_3,
    nkPryoutAnchor_Adhesive_ACI318_08, nkPryoutAnchor_Adhesive_ACI318_11, nkPryoutAnchor_Adhesive_ACI318_14,
    nkPryoutAnchor_Adhesive_A23_3, nkPryoutAnchor_Adhesive_Seismic_ACI318_08,
    nkPryoutAnchor_Adhesive_Seismic_ACI318_11, nkPryoutAnchor_Adhesive_Seismic_ACI318_14,
    nkPryoutAnchor_Adhesive_Seismic_A23_3, nkInteraktion_ACI318, nkInteraktion_A23_3,
    nkInteraktion_Seismic_ACI318, nkInteraktion_Seismic_A23_3, nkTimberZug, nkTimberZugTc, nkTimberQuer,
    nkTimberQuerTc, nkTimberInteraktion, nkSandwichZug, nkSandwichQuer, nkBrickBreakoutSingle_ETAG029A,
    nkBrickBreakoutGroup_ETAG029A, nkPullOutOfOneBrick_ETAG029A, nkLocalBrickFailureSingle_ETAG029A,
    nkLocalBrickFailureGroup_ETAG029A, nkBrickEdgeFailureSingle_ETAG029A, nkBrickEdgeFailureGroup_ETAG029A,
    nkPushingOutOfOneBrick_ETAG029A, nkTensionShear_ETAG020, nkTensionShear_ETAG001B,
    nkTensionShearFire_ETAG001B, nkExpansionElement_ETAG020, nkAnkerplattendickeLochleibung,
    nkSchraegzugEN1992_4_G2, nkSchraegzugEN1992_4_G3, nkBullDogQuer, nkFenster, nkMultipleFastenings_EN1992_4)
#undef CORE_NACHWEIS_KIND_NAMES

inline constexpr std::size_t cNachweisKindCount = persistence::cEnumValueCount<TNachweisKind>;
static_assert(cNachweisKindCount == 371);

}  // namespace core
