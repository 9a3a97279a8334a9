/*
 * Turns catalogue values, design enumerations and proof kinds into the texts shown to the
 * engineer. Most functions hold a constant table of value and text id, find the id with a linear
 * search or by ordinal, and fetch the words through Text at the moment of the call, so nothing is
 * cached here and a language change takes effect on the next call. Anchor names are composed in
 * steps: AnchorName joins the group name with Material, which in turn appends Festigkeitsklasse;
 * both are virtual calls, so an override of either shows up in the composed name. Lengths pass
 * through Fraction for inches or TUnitHelper for millimetres. What an unlisted value gives differs
 * by function: "?", an empty text or "-".
 */
#include "core/app/model/anchor_types_to_str.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "catalogue/dokument.h"
#include "catalogue/duebel.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/enum_names.h"
#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"
#include "foundation/unit_helper.h"

namespace core {
namespace {

using namespace catalogue;

// The visible mark for a value without a text. Functions for which no text is a normal outcome,
// such as Designmethod and Diameter, return an empty string instead.
constexpr const char* cUnknown = "?";
constexpr const char* cInch = "\u2033";  // double prime

// Text ids of the materials' steel kinds.
constexpr std::int32_t cCarbonSteel = 20000185;
constexpr std::int32_t cStainlessSteel = 20000186;
constexpr std::int32_t cSteel = 20000179;
constexpr std::int32_t cHardenedCarbonSteel = 20012308;

// Every text id used below is resolved here, so this is the one place where the language lookup
// enters.
std::string Text(std::int32_t aID) {
  return GetLanguageText(aID);
}

// The language text of aValue in a table of (value, id) pairs, "?" when it is not listed.
template <typename Enum, std::size_t Count>
std::string TextOf(Enum aValue, const std::array<std::pair<Enum, std::int32_t>, Count>& aTable) {
  // The first matching pair wins, so a value listed twice would take the id of its earlier entry.
  for (const auto& [value, id] : aTable)
    if (value == aValue) return Text(id);
  return cUnknown;
}

// The integer part of a finite value that fits, as text ("12" for 12.7).
std::string TruncText(double aValue) {
  // Converting a double outside the range of long long is undefined behaviour, so callers must
  // have tested the value with FitsTrunc first. Truncation goes toward zero.
  return std::to_string(static_cast<long long>(std::trunc(aValue)));
}

// Rejects NaN and infinity as well as large magnitudes. The limit of 1e15 lies far below the
// largest long long, about 9.2e18, so the cast in TruncText is defined for every value that
// passes.
bool FitsTrunc(double aValue) {
  return std::isfinite(aValue) && std::fabs(aValue) < 1e15;
}

}  // namespace

// Selection and result show the group name alone; the two report variants below add the material.
std::string TToStr::AnchorNameForSelection(const TCustomDuebel& aAnchor) const {
  return ShortAnchorName(aAnchor);
}

std::string TToStr::AnchorNameForResult(const TCustomDuebel& aAnchor) const {
  return ShortAnchorName(aAnchor);
}

// Handing over *this lets the static AnchorName reach a subclass's Material and Festigkeitsklasse
// through virtual dispatch.
std::string TToStr::AnchorNameForReportProductInfo(const TCustomDuebel& aAnchor) const {
  return AnchorName(*this, aAnchor);
}

std::string TToStr::AnchorNameForReportHeader(const TCustomDuebel& aAnchor) const {
  return AnchorName(*this, aAnchor);
}

std::string TToStr::AnchorApprovalName(const TCustomDuebel& aAnchor) const {
  const TGruppe* gruppe = aAnchor.Gruppe();
  // An anchor without a group, or a group without a document list, counts as having no approval
  // and gives an empty text.
  if (gruppe == nullptr || gruppe->Dokumente() == nullptr) return "";
  const auto approvals = gruppe->Dokumente()->GetByTyp(TDokumentType::dtZulassung);
  // The empty list has to be caught here because back() on an empty container is undefined.
  if (approvals == nullptr || approvals->Count() == 0) return "";
  return approvals->Items().back()->Name();
}

// The base version gives an empty text for every anchor; it exists as an operation a subclass can
// fill.
std::string TToStr::AnchorApprovalNone(const TCustomDuebel& /*aAnchor*/) const {
  return "";
}

// Picks one of three ways to join steel kind, grade and strength class, or a fixed designation.
// With class 8.8, matGV gives the carbon steel text followed by " 8.8", and matFV the same text
// followed by " HDG 8.8".
std::string TToStr::Material(TMaterialType aMaterial, TFestigkeitsklasseType aFestigkeitsklasse) const {
  // A virtual call: a subclass that changes only the strength class texts changes every material
  // text that carries one. It is empty for fktNone, which the astm helper below relies on.
  const std::string fk = Festigkeitsklasse(aFestigkeitsklasse);
  // The class is appended directly, so aGrade must bring its own blanks on both sides, as " F1554
  // " does.
  const auto steel = [&](std::int32_t aSteel, const char* aGrade) { return Text(aSteel) + aGrade + fk; };
  // The grades below name their standard; the strength class follows only where there is one.
  const auto astm = [&](std::int32_t aSteel, const char* aStandard) {
    // The blank belongs to the class and goes away with it: matASTM_A706 with class 60 ends in "
    // A706 60", without a class in " A706". Standards passed here therefore carry no trailing
    // blank.
    return Text(aSteel) + aStandard + (fk.empty() ? "" : " " + fk);
  };
  // The grade ends in a hyphen that only makes sense before a class, as in " A4-70". Without a
  // class the grade is dropped together with the hyphen and only the stainless steel text remains.
  const auto stainless = [&](const char* aGrade) {
    return aFestigkeitsklasse == TFestigkeitsklasseType::fktNone ? Text(cStainlessSteel)
                                                                 : Text(cStainlessSteel) + aGrade + fk;
  };
  switch (aMaterial) {
    case TMaterialType::matFV:
      return steel(cCarbonSteel, " HDG ");
    case TMaterialType::matGV:
      return steel(cCarbonSteel, " ");
    case TMaterialType::matR:
      return stainless(" A4-");
    // A fixed designation in every language; the strength class is not shown for it.
    case TMaterialType::matHCR:
      return "HCR";
    case TMaterialType::matBSt:
      return "BSt " + fk;
    case TMaterialType::matCarbonSteel_ASTM_F_1554:
      return steel(cCarbonSteel, " F1554 ");
    case TMaterialType::matCarbonSteel_ASTM_A_193:
      return steel(cCarbonSteel, " A193 ");
    case TMaterialType::matStainlessSteel_F593:
      return steel(cStainlessSteel, " F593 ");
    case TMaterialType::matCarbonSteel_ASTM_A307:
      return steel(cCarbonSteel, " A307 ");
    case TMaterialType::matCarbonSteel_ASTM_A_615:
      return steel(cCarbonSteel, " A615 ");
    case TMaterialType::matCAN_CSA_G30_18:
      return "CAN/CSA-G30.18-" + fk;
    case TMaterialType::matZincDiffusionCoating:
      return steel(cCarbonSteel, " ZDC ");
    case TMaterialType::matA2:
      return stainless(" A2-");
    // The ASTM grades the catalogue's North American anchors are made of: a report that named the
    // material "?" would leave the engineer guessing what the steel strengths belong to.
    case TMaterialType::matCarbonSteel_ASTM_A_449:
      return astm(cCarbonSteel, " A449");
    case TMaterialType::matCarbonSteel_F568M:
      return astm(cCarbonSteel, " F568M");
    case TMaterialType::matStainlessSteel_ASTM_A_193_A_193M:
      return astm(cStainlessSteel, " A193/A193M");
    case TMaterialType::matASTM_A706:
      return astm(cCarbonSteel, " A706");
    case TMaterialType::matASTM_A767:
      return astm(cCarbonSteel, " A767");
    case TMaterialType::matASTM_A996:
      return astm(cCarbonSteel, " A996");
    case TMaterialType::matASTM_B633_SC1_type3:
      return astm(cCarbonSteel, " B633 SC1 Type III");
    case TMaterialType::matA5:
      return stainless(" A5-");
    // The hardened carbon steel of concrete screws.
    case TMaterialType::matZlcs:
      // With an empty standard the result is the steel text, followed by a blank and the class if
      // there is one.
      return astm(cHardenedCarbonSteel, "");
    // Steels the catalogue names only by their code: the code at least tells the engineer which one.
    case TMaterialType::matDP:
      return astm(cSteel, " DP");
    case TMaterialType::matDV:
      return astm(cSteel, " DV");
    case TMaterialType::matOther:
      return astm(cSteel, "");
    // A material added to the catalogue shows as "?" until it gets a case above.
    default:
      return cUnknown;
  }
}

// Looks the class up by position: the table starts at the value after fktNone, so ordinal 1,
// fkt3_6, reads entry 0, "3.6", and ordinal 32, fkt600, reads entry 31, "600".
std::string TToStr::Festigkeitsklasse(TFestigkeitsklasseType aFestigkeitsklasse) const {
  // fkt3_6 to fkt600, in enumeration order.
  static constexpr std::array<const char*, 32> cClasses = {
      "3.6",  "4.6", "4.8", "5.6",    "5.8",    "6.6", "6.8", "6.9",     "8.8", "10.9", "12.9",
      "14.9", "50",  "70",  "80",     "400",    "500", "550", "A",       "B7",  "A36",  "40",
      "60",   "CW",  "SH",  "1.4529", "1.4565", "55",  "105", "B8/B8M2", "CW2", "600"};
  // Stops the build when the enumeration grows or shrinks without the table. It compares counts
  // only, so a reordering of the enumeration still has to be carried over by hand.
  static_assert(cClasses.size() + 1 == cEnumCount<TFestigkeitsklasseType>);
  const auto ordinal = static_cast<std::size_t>(aFestigkeitsklasse);
  // No class is a valid choice and gives an empty text rather than "?", since Material tests for
  // emptiness and appends the result to its own text.
  if (aFestigkeitsklasse == TFestigkeitsklasseType::fktNone) return "";
  // The bounds test keeps a number that is no enumeration value, for instance one cast from an
  // integer, from reading outside the table.
  return ordinal >= 1 && ordinal <= cClasses.size() ? cClasses[ordinal - 1] : cUnknown;
}

// The edition counts only for veACI318; for veTR029 it is ignored. Other methods, and ACI 318
// without an edition, give an empty text.
std::string TToStr::Designmethod(TVerfahrenSelect aVerfahren,
                                 TDesignMethodACI318Type aDesignmethoACI318) const {
  if (aVerfahren == TVerfahrenSelect::veTR029) return "EOTA TR 029";
  if (aVerfahren != TVerfahrenSelect::veACI318) return "";
  switch (aDesignmethoACI318) {
    case TDesignMethodACI318Type::dmACI318_08:
      return "ACI 318-08 (IBC 2009)";
    case TDesignMethodACI318Type::dmACI318_11:
      return "ACI 318-11 (IBC 2012)";
    case TDesignMethodACI318Type::dmACI318_14:
      return "ACI 318-14 (IBC 2015)";
    default:
      return "";
  }
}

// The guard makes a missing group an empty name instead of a null dereference; AnchorName builds
// on this result.
std::string TToStr::ShortAnchorName(const TCustomDuebel& aAnchor) {
  return aAnchor.Gruppe() != nullptr ? aAnchor.Gruppe()->DisplayName() : "";
}

// Static, so it needs the instance passed in to call the virtual Material. The anchor supplies
// both material and strength class.
std::string TToStr::AnchorName(const TToStr& aToStr, const TCustomDuebel& aAnchor) {
  return ShortAnchorName(aAnchor) + " - " + aToStr.Material(aAnchor.Material(), aAnchor.Festigkeitsklasse());
}

// Builds the text from two parts, the size of the group and its holes. The ordinal is the index:
// da2_1 is ordinal 2 and reads {pair, oneHole}. Arrangements that differ only in where the holes
// lie share a text, as da4_2 and da4_4 do, so the result does not identify the arrangement.
std::string TToStr::AnchorArrangement(TAnchorArrangement aAnchorArrangement) {
  constexpr std::int32_t single = 20000072, pair = 20000062, three = 20000063, four = 20000126,
                         six = 20000114, eight = 20000165;
  constexpr std::int32_t noHole = 20000161, noHoles = 20000163, oneHole = 20000162, holes = 20000164;
  // Group text and hole text of each arrangement, in enumeration order.
  static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 15> cTexts = {{
      {single, noHole},
      {pair, noHoles},
      {pair, oneHole},
      {pair, holes},
      {three, noHoles},
      {three, oneHole},
      {three, holes},
      {four, noHoles},
      {four, holes},
      {four, holes},
      {six, noHoles},
      {six, holes},
      {six, holes},
      {six, holes},
      {eight, noHoles},
  }};
  const auto ordinal = static_cast<std::size_t>(aAnchorArrangement);
  // The table relies on the order of TAnchorArrangement and no compile-time check ties the two
  // together; a value added at the end gives "?" until the table is extended.
  if (ordinal >= cTexts.size()) return cUnknown;
  return Text(cTexts[ordinal].first) + " " + Text(cTexts[ordinal].second);
}

// The text id for dbtNone, 20000129, is also used for no concrete reinforcement and no edge
// reinforcement below, so a new wording for it must fit all three.
std::string TToStr::Abstandsmontage(TDuebelBiegungType aValue) {
  using enum TDuebelBiegungType;
  return TextOf(aValue, std::array<std::pair<TDuebelBiegungType, std::int32_t>, 4>{
                            {{dbtNone, 20000129},
                             {dbtUnterfuetterung, 20000810},
                             {dbtAbstandOhneKlemmung, 20000808},
                             {dbtAbstandMitKlemmung, 20000809}}});
}

std::string TToStr::AnchorPlateShape(TAnchorPlateShape aValue) {
  using enum TAnchorPlateShape;
  return TextOf(aValue, std::array<std::pair<TAnchorPlateShape, std::int32_t>, 3>{
                            {{apsViereck, 20000866}, {apsKreis, 20000867}, {apsEllipse, 20000868}}});
}

// The separator is written before each member except the first, so one method stands alone and two
// give "first; second". A member without a text still takes its place in the list, as "?".
std::string TToStr::Bohrverfahren(const TBohrverfahrenTypeSet& aBohrverfahren) {
  std::string result;
  for (const TBohrverfahrenType member : aBohrverfahren.Values()) {
    if (!result.empty()) result += "; ";
    result += member == TBohrverfahrenType::bvtHammerbohren ? Text(20000875)
              : member == TBohrverfahrenType::bvtDrehbohren ? Text(20000876)
                                                            : std::string(cUnknown);
  }
  return result;
}

std::string TToStr::ConcreteReinforcement(TFlaechenbewehrungType aFlaechenbewehrung) {
  using enum TFlaechenbewehrungType;
  return TextOf(aFlaechenbewehrung, std::array<std::pair<TFlaechenbewehrungType, std::int32_t>, 3>{
                                        {{fbtNone, 20000129}, {fbtNormal, 20000618}, {fbtDicht, 20000619}}});
}

// Derives the text from the enumeration's value name instead of a table, so renaming a value
// changes what the user reads. These class names are the same in every language; only msc_Custom
// has a language text.
std::string TToStr::ConcreteStrengthClassEN(TMemberStrengthClassType aValue) {
  if (aValue == TMemberStrengthClassType::msc_Custom) return Text(20000811);
  // msc_Custom is handled before this point because its name is not a strength class. Ordinals 1
  // to 27 are the values whose names can be shown after the replacement.
  const auto ordinal = static_cast<std::size_t>(aValue);
  // C12_15 to C90_105 and LC12_13 to LC80_88: the name with "/" for "_".
  if (ordinal < 1 || ordinal > 27) return cUnknown;
  // A copy of the name, since the characters are changed in place: C12_15 becomes "C12/15" and
  // LC12_13 becomes "LC12/13".
  std::string name(EnumName(aValue));
  for (char& c : name)
    if (c == '_') c = '/';
  return name;
}

std::string TToStr::EdgeReinforcement(TRandbewehrungType aValue) {
  using enum TRandbewehrungType;
  return TextOf(aValue, std::array<std::pair<TRandbewehrungType, std::int32_t>, 3>{
                            {{rbtNone, 20000129}, {rbtGerade, 20000812}, {rbtAufhaenge, 20000813}}});
}

std::string TToStr::ErdbebenLastermittlungsartType(TErdbebenLastermittlungsArtType aValue) {
  using enum TErdbebenLastermittlungsArtType;
  return TextOf(aValue, std::array<std::pair<TErdbebenLastermittlungsArtType, std::int32_t>, 3>{
                            {{elatA1, 20000654}, {elatA2, 20000655}, {elatB, 20000656}}});
}

std::string TToStr::ErdbebenLeistungskategorieType(TErdbebenLeistungskategorieType aValue) {
  using enum TErdbebenLeistungskategorieType;
  return TextOf(aValue, std::array<std::pair<TErdbebenLeistungskategorieType, std::int32_t>, 2>{
                            {{elktC1, 20000604}, {elktC2, 20000605}}});
}

// evtCustom uses the same text id, 20000811, as the custom concrete class in
// ConcreteStrengthClassEN.
std::string TToStr::ErdbebenVerfahrenType(TErdbebenVerfahrenType aValue) {
  using enum TErdbebenVerfahrenType;
  return TextOf(aValue, std::array<std::pair<TErdbebenVerfahrenType, std::int32_t>, 3>{
                            {{evtETA, 20000609}, {evtTR045, 20000610}, {evtCustom, 20000811}}});
}

namespace {

// "Single anchor" for a single-anchor pry-out kind, "Anchor group" for a group pry-out kind, else 0.
std::int32_t PryoutMemberText(TNachweisKind aKind) {
  using enum TNachweisKind;
  // Works as a filter for NachweisKind: 0 means that no suffix is added. A new pry-out kind needs
  // a case here and an entry in the heading table; without the case it would appear with the bare
  // heading.
  switch (aKind) {
    case nkPryoutDuebelTR029:
    case nkPryoutDuebelSeismicTR029:
    case nkPryoutAnchor_Mechanical_ACI318_08:
    case nkPryoutAnchor_Mechanical_ACI318_11:
    case nkPryoutAnchor_Mechanical_ACI318_14:
    case nkPryoutAnchor_Mechanical_Seismic_ACI318_08:
    case nkPryoutAnchor_Mechanical_Seismic_ACI318_11:
    case nkPryoutAnchor_Mechanical_Seismic_ACI318_14:
    case nkPryoutAnchor_Adhesive_ACI318_08:
    case nkPryoutAnchor_Adhesive_ACI318_11:
    case nkPryoutAnchor_Adhesive_ACI318_14:
    case nkPryoutAnchor_Adhesive_Seismic_ACI318_08:
    case nkPryoutAnchor_Adhesive_Seismic_ACI318_11:
    case nkPryoutAnchor_Adhesive_Seismic_ACI318_14:
      // The same id that AnchorArrangement uses for a single anchor.
      return 20000072;
    case nkPryoutGruppeTR029:
    case nkPryoutGruppeSeismicTR029:
    case nkPryoutGroup_Mechanical_ACI318_08:
    case nkPryoutGroup_Mechanical_ACI318_11:
    case nkPryoutGroup_Mechanical_ACI318_14:
    case nkPryoutGroup_Mechanical_Seismic_ACI318_08:
    case nkPryoutGroup_Mechanical_Seismic_ACI318_11:
    case nkPryoutGroup_Mechanical_Seismic_ACI318_14:
    case nkPryoutGroup_Adhesive_ACI318_08:
    case nkPryoutGroup_Adhesive_ACI318_11:
    case nkPryoutGroup_Adhesive_ACI318_14:
    case nkPryoutGroup_Adhesive_Seismic_ACI318_08:
    case nkPryoutGroup_Adhesive_Seismic_ACI318_11:
    case nkPryoutGroup_Adhesive_Seismic_ACI318_14:
      return 20000224;
    default:
      return 0;
  }
}

}  // namespace

// Finds the shared heading of a proof kind and, for pry-out, adds whether it concerns one anchor
// or the group. A kind missing from the table comes out as "?". The declared size must change with
// the entries: with too few entries the rest of the array would be zeroed pairs, which still
// compile and could match the kind of value 0.
std::string TToStr::NachweisKind(TNachweisKind aNachweisKind) {
  // The heading of each proof kind; every kind not listed (the A23.3 kinds among them) has none.
  static constexpr std::array<std::pair<TNachweisKind, std::int32_t>, 94> cHeadings = {{
      {TNachweisKind::nkStahlversagenTR029, 20000111},
      {TNachweisKind::nkStahlversagenSeismicTR029, 20000111},
      {TNachweisKind::nkStahlversagen_ACI318_08, 20000111},
      {TNachweisKind::nkStahlversagen_ACI318_11, 20000111},
      {TNachweisKind::nkStahlversagen_ACI318_14, 20000111},
      {TNachweisKind::nkStahlversagen_Seismic_ACI318_08, 20000111},
      {TNachweisKind::nkStahlversagen_Seismic_ACI318_11, 20000111},
      {TNachweisKind::nkStahlversagen_Seismic_ACI318_14, 20000111},
      {TNachweisKind::nkHerausziehenBetonausbruchTR029, 20000652},
      {TNachweisKind::nkHerausziehenBetonausbruchSeismicTR029, 20000652},
      {TNachweisKind::nkHerausziehenBetonausbruchGerissenTR029, 20000652},
      {TNachweisKind::nkHerausziehenBetonausbruchSeismicGerissenTR029, 20000652},
      {TNachweisKind::nkBetonausbruchTR029, 20000028},
      {TNachweisKind::nkBetonausbruchSeismicTR029, 20000028},
      {TNachweisKind::nkBetonausbruchGerissenTR029, 20000028},
      {TNachweisKind::nkBetonausbruchGerissenSeismicTR029, 20000028},
      {TNachweisKind::nkConcreteBreakout_ACI318_08, 20000028},
      {TNachweisKind::nkConcreteBreakout_ACI318_11, 20000028},
      {TNachweisKind::nkConcreteBreakout_ACI318_14, 20000028},
      {TNachweisKind::nkConcreteBreakout_Seismic_ACI318_08, 20000028},
      {TNachweisKind::nkConcreteBreakout_Seismic_ACI318_11, 20000028},
      {TNachweisKind::nkConcreteBreakout_Seismic_ACI318_14, 20000028},
      {TNachweisKind::nkSpaltenTR029, 20000650},
      {TNachweisKind::nkSpaltenSeismicTR029, 20000650},
      {TNachweisKind::nkPullout_ACI318_08, 20000080},
      {TNachweisKind::nkPullout_ACI318_11, 20000080},
      {TNachweisKind::nkPullout_ACI318_14, 20000080},
      {TNachweisKind::nkPullout_Seismic_ACI318_08, 20000080},
      {TNachweisKind::nkPullout_Seismic_ACI318_11, 20000080},
      {TNachweisKind::nkPullout_Seismic_ACI318_14, 20000080},
      {TNachweisKind::nkBondStrength_ACI318_08, 20000210},
      {TNachweisKind::nkBondStrength_ACI318_11, 20000210},
      {TNachweisKind::nkBondStrength_ACI318_14, 20000210},
      {TNachweisKind::nkBondStrength_Seismic_ACI318_08, 20000210},
      {TNachweisKind::nkBondStrength_Seismic_ACI318_11, 20000210},
      {TNachweisKind::nkBondStrength_Seismic_ACI318_14, 20000210},
      {TNachweisKind::nkBondStrengthSustained_ACI318_08, 20000626},
      {TNachweisKind::nkBondStrengthSustained_ACI318_11, 20000626},
      {TNachweisKind::nkBondStrengthSustained_ACI318_14, 20000626},
      {TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_08, 20000626},
      {TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_11, 20000626},
      {TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_14, 20000626},
      {TNachweisKind::nkStahlversagenVTR029, 20000112},
      {TNachweisKind::nkStahlversagenVSeismicTR029, 20000112},
      {TNachweisKind::nkStahlversagenShear_ACI318_08, 20000112},
      {TNachweisKind::nkStahlversagenShear_ACI318_11, 20000112},
      {TNachweisKind::nkStahlversagenShear_ACI318_14, 20000112},
      {TNachweisKind::nkStahlversagenShear_Mechanical_Seismic_ACI318_08, 20000112},
      {TNachweisKind::nkStahlversagenShear_Mechanical_Seismic_ACI318_11, 20000112},
      {TNachweisKind::nkStahlversagenShear_Mechanical_Seismic_ACI318_14, 20000112},
      {TNachweisKind::nkStahlversagenShear_Adhesive_Seismic_ACI318_08, 20000112},
      {TNachweisKind::nkStahlversagenShear_Adhesive_Seismic_ACI318_11, 20000112},
      {TNachweisKind::nkStahlversagenShear_Adhesive_Seismic_ACI318_14, 20000112},
      {TNachweisKind::nkStahlversagenVHTR029, 20000651},
      {TNachweisKind::nkPryoutDuebelTR029, 20000099},
      {TNachweisKind::nkPryoutDuebelSeismicTR029, 20000099},
      {TNachweisKind::nkPryoutGruppeTR029, 20000099},
      {TNachweisKind::nkPryoutGruppeSeismicTR029, 20000099},
      {TNachweisKind::nkPryoutGroup_Mechanical_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutGroup_Mechanical_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutGroup_Adhesive_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutGroup_Adhesive_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutGroup_Adhesive_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_14, 20000099},
      {TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_08, 20000099},
      {TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_11, 20000099},
      {TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_14, 20000099},
      {TNachweisKind::nkBetonkantenbruchTR029, 20000029},
      {TNachweisKind::nkBetonkantenbruchSeismicTR029, 20000029},
      {TNachweisKind::nkConcreteEdgeFailure_ACI318_08, 20000029},
      {TNachweisKind::nkConcreteEdgeFailure_ACI318_11, 20000029},
      {TNachweisKind::nkConcreteEdgeFailure_ACI318_14, 20000029},
      {TNachweisKind::nkConcreteEdgeFailure_Seismic_ACI318_08, 20000029},
      {TNachweisKind::nkConcreteEdgeFailure_Seismic_ACI318_11, 20000029},
      {TNachweisKind::nkConcreteEdgeFailure_Seismic_ACI318_14, 20000029},
      {TNachweisKind::nkInteraktionTR029, 20000087},
      {TNachweisKind::nkInteraktionSeismicTR029, 20000087},
      {TNachweisKind::nkInteraktion_ACI318, 20000087},
      {TNachweisKind::nkInteraktion_Seismic_ACI318, 20000087},
  }};
  const std::string heading = TextOf(aNachweisKind, cHeadings);
  // The single-anchor and the group pry-out share their heading text: the row says which it is, as the
  // report's block headings do.
  const std::int32_t member = PryoutMemberText(aNachweisKind);
  // For nkPryoutGruppeTR029 this joins the texts 20000099 and 20000224 with " - ". An empty
  // heading is returned as it is, so the row never starts with the separator.
  return member == 0 || heading.empty() ? heading : heading + " - " + Text(member);
}

std::string TToStr::DokumentNummer(const catalogue::TDokumentNummer& aDokumentNummer,
                                   const std::string& aName) {
  using enum TDokumentType;
  static constexpr std::array<std::pair<TDokumentType, std::int32_t>, 7> cTypes = {{
      {dtZulassung, 20000128},
      {dtFlyer, 20000181},
      {dtKatalog, 20000180},
      {dtInstallationsAnleitung, 20000634},
      {dtProduktDatenblatt, 20000635},
      {dtSicherheitsDatenblatt, 20000636},
      {dtTechnischesDatenblatt, 20000637},
  }};
  // Searches by hand instead of using TextOf because a type without a text must leave the name
  // alone, not put "?" in front of it.
  for (const auto& [type, id] : cTypes)
    if (type == aDokumentNummer.DokumentTyp()) return Text(id) + " " + aName;
  return aName;
}

// The diameter type decides the record, and rebar or not decides the notation: a metric d of 12
// gives "M12" or, for rebar, the diameter sign and 12; an imperial d of 0.625 gives 5/8 with the
// inch mark or, for rebar, "#5".
std::string TToStr::Diameter(const TCustomDuebel_ACI318& aDuebel) {
  const bool metric = aDuebel.DiameterType() == TAnchorDiameterType::adMetric;
  const TCustomAnchorData_ACI318* record = metric ? aDuebel.Metric() : aDuebel.Imperial();
  // A missing record or an unusable diameter gives an empty text. The product is tested too
  // because the bar size switch below converts it to an integer.
  if (record == nullptr || !FitsTrunc(record->d()) || !FitsTrunc(1000.0 * record->d())) return "";
  const double d = record->d();
  if (metric) return (aDuebel.IsRebar() ? "\u00D8" : "M") + TruncText(d);
  if (!aDuebel.IsRebar()) return Fraction(d) + cInch;
  // Bar sizes by eighths of an inch: #3 is 3/8″ and so on; #9 is no size the catalogue carries.
  switch (static_cast<long long>(std::trunc(1000.0 * d))) {
    // Eighths of an inch are exact in binary, so 0.375 gives exactly 375 and truncation does not
    // slip to 374. Digits beyond the thousandths are ignored.
    case 375:
      return "#3";
    case 500:
      return "#4";
    case 625:
      return "#5";
    case 750:
      return "#6";
    case 875:
      return "#7";
    case 1000:
      return "#8";
    case 1250:
      return "#10";
    // Any other diameter, such as 1.125 with key 1125, gives an empty text rather than a guessed
    // size.
    default:
      return "";
  }
}

// Writes a value as whole part and sixteenths when its fraction is a sixteenth, else as a decimal
// number. For 1.0625 the whole part is "1 " and the fraction 0.0625 gives 625 ten-thousandths,
// entry 0, hence "1 1/16".
std::string TToStr::Fraction(double aValue) {
  static constexpr std::array<const char*, 15> cSixteenths = {"1/16",  "1/8",  "3/16",  "1/4",  "5/16",
                                                              "3/8",   "7/16", "1/2",   "9/16", "5/8",
                                                              "11/16", "3/4",  "13/16", "7/8",  "15/16"};
  // NaN, infinity and very large values must leave here, before TruncText converts them to an
  // integer.
  if (!FitsTrunc(aValue)) return foundation::Format("%g", {aValue});
  // Below 1 the whole part is left out, so 0.375 reads "3/8" and not "0 3/8". The trailing blank
  // separates it from the fraction.
  const std::string whole = aValue < 1 ? "" : TruncText(aValue) + " ";
  double integral = 0;
  const double fraction = std::modf(aValue, &integral);
  // One sixteenth is 0.0625, or 625 ten-thousandths, so working in this unit turns the test into
  // an integer remainder. Truncation also accepts a value slightly above a sixteenth, such as
  // 0.37505, as that sixteenth.
  const auto tenThousandths = static_cast<long long>(std::trunc(fraction * 10000.0));
  // The fraction is below 1, so the largest multiple is 9375 and the index ends at 14, the last
  // entry. Zero is excluded, which sends whole numbers to the decimal form: 2 gives "2". Negative
  // values fail the test as well and keep their sign there.
  if (tenThousandths > 0 && tenThousandths % 625 == 0)
    return whole + cSixteenths[static_cast<std::size_t>(tenThousandths / 625 - 1)];
  // Reached by fractions that are no sixteenth: 2.7 gives 7000, which 625 does not divide, and so
  // "2.7".
  return foundation::Format("%g", {aValue});
}

// Nothing is converted between the unit systems here: aHef must already be in the unit that
// aUnitSystem implies. An imperial 2.75 gives "2 3/4" with the inch mark.
std::string TToStr::Hef(double aHef, TUnitSystem aUnitSystem) {
  if (aUnitSystem == TUnitSystem::usImperial) return Fraction(aHef) + cInch;
  return foundation::TUnitHelper::MMValueToString(aHef, true);
}

// Takes the record by the requested unit system, not by the anchor's diameter type as Diameter
// does, so the wanted record can be missing; that gives "-".
std::string TToStr::Hef(const TCustomDuebel_ACI318& aDuebel, TUnitSystem aUnitSystem) {
  const bool imperial = aUnitSystem == TUnitSystem::usImperial;
  if (const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(&aDuebel)) {
    const auto* record = imperial ? mechanical->Imperial() : mechanical->Metric();
    return record != nullptr ? Hef(record->h_ef(), aUnitSystem) : "-";
  }
  // An adhesive anchor has a range of depths instead of one value. An imperial record with 2.375
  // and 7.5 gives "2 3/8" and "7 1/2", each with the inch mark, joined by " - ".
  if (const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(&aDuebel)) {
    const auto* record = imperial ? adhesive->Imperial() : adhesive->Metric();
    if (record == nullptr) return "-";
    if (imperial)
      return foundation::Format("%s\u2033 - %s\u2033",
                                {Fraction(record->h_ef_min()), Fraction(record->h_ef_max())});
    return foundation::Format("%s - %s",
                              {foundation::TUnitHelper::MMValueToString(record->h_ef_min(), true),
                               foundation::TUnitHelper::MMValueToString(record->h_ef_max(), true)});
  }
  // Reached by an anchor that is neither mechanical nor adhesive, since both casts then give null.
  return "-";
}

}  // namespace core
