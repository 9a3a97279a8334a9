// The texts that the input pages, the result page and the report show for catalogue anchors and the
// domain enumerations: anchor names, approval names, materials and strength classes, design methods,
// diameters and embedment depths (metric, or inch fractions in sixteenths), arrangements, document
// kinds and proof headings. Language texts come through GetLanguageText (language_resources.h), so
// they follow the current language; some designations are fixed. A value without a text gives "?".
//
// The nine virtual operations may be changed by a maker's subclass; the program builds its shared
// instance with TClassRegistry::Construct<TToStr>(). Lengths: h_ef in the record's own unit (inches
// for the imperial record, millimetres for the metric one). Threads: the interface thread (the
// language lookup is not locked).
#pragma once

#include <string>
#include <string_view>

#include "catalogue/db_base_types.h"
#include "catalogue/duebel_types.h"
#include "core/app/model/anchor_types.h"
#include "core/calc/nachweis_types.h"

namespace catalogue {
class TCustomDuebel;
class TCustomDuebel_ACI318;
class TDokumentNummer;
}  // namespace catalogue

namespace core {

class TToStr {
 public:
  virtual ~TToStr() = default;
  // The qualified name the class registry reports.
  static constexpr std::string_view DvUnitName() { return "AnchorTypesToStr"; }
  static constexpr std::string_view DvTypeName() { return "TToStr"; }

  // The nine operations a maker's variant may change.
  virtual std::string AnchorNameForSelection(const catalogue::TCustomDuebel& aAnchor) const;
  virtual std::string AnchorNameForResult(const catalogue::TCustomDuebel& aAnchor) const;
  virtual std::string AnchorNameForReportProductInfo(const catalogue::TCustomDuebel& aAnchor) const;
  virtual std::string AnchorNameForReportHeader(const catalogue::TCustomDuebel& aAnchor) const;
  // The name of the last approval document of the anchor's group, in list order; empty without one.
  virtual std::string AnchorApprovalName(const catalogue::TCustomDuebel& aAnchor) const;
  virtual std::string AnchorApprovalNone(const catalogue::TCustomDuebel& aAnchor) const;
  virtual std::string Material(catalogue::TMaterialType aMaterial,
                               catalogue::TFestigkeitsklasseType aFestigkeitsklasse) const;
  virtual std::string Festigkeitsklasse(catalogue::TFestigkeitsklasseType aFestigkeitsklasse) const;
  virtual std::string Designmethod(catalogue::TVerfahrenSelect aVerfahren,
                                   TDesignMethodACI318Type aDesignmethoACI318) const;

  // The display name of the anchor's group (empty without a group).
  static std::string ShortAnchorName(const catalogue::TCustomDuebel& aAnchor);
  // "<group name> - <material>", with the material text of aToStr (a variant's text is used).
  static std::string AnchorName(const TToStr& aToStr, const catalogue::TCustomDuebel& aAnchor);

  static std::string AnchorArrangement(TAnchorArrangement aAnchorArrangement);
  static std::string Abstandsmontage(catalogue::TDuebelBiegungType aValue);
  static std::string AnchorPlateShape(catalogue::TAnchorPlateShape aValue);
  // The drilling methods in enumeration order joined by "; "; empty for an empty set.
  static std::string Bohrverfahren(const catalogue::TBohrverfahrenTypeSet& aBohrverfahren);
  static std::string ConcreteReinforcement(catalogue::TFlaechenbewehrungType aFlaechenbewehrung);
  static std::string ConcreteStrengthClassEN(catalogue::TMemberStrengthClassType aValue);
  static std::string EdgeReinforcement(catalogue::TRandbewehrungType aValue);
  static std::string ErdbebenLastermittlungsartType(catalogue::TErdbebenLastermittlungsArtType aValue);
  static std::string ErdbebenLeistungskategorieType(catalogue::TErdbebenLeistungskategorieType aValue);
  static std::string ErdbebenVerfahrenType(catalogue::TErdbebenVerfahrenType aValue);
  static std::string NachweisKind(TNachweisKind aNachweisKind);
  // The text of the document's type, a blank and aName; aName alone for a type without text.
  static std::string DokumentNummer(const catalogue::TDokumentNummer& aDokumentNummer,
                                    const std::string& aName);

  // "Ø12", "#5", "M12" or "5/8″" from the record of the anchor's diameter type.
  static std::string Diameter(const catalogue::TCustomDuebel_ACI318& aDuebel);
  // A length in inches as a mixed fraction in sixteenths ("1 1/16", "3/8"); any other value as "%g".
  static std::string Fraction(double aValue);
  // An embedment depth: imperial, aHef in inches as a fraction with "″"; metric, aHef in millimetres
  // in the display length unit with its suffix. The unit system is the current position's.
  static std::string Hef(double aHef, catalogue::TUnitSystem aUnitSystem);
  // h_ef of a mechanical anchor, "h_ef_min - h_ef_max" of an adhesive one, from the record of
  // aUnitSystem; "-" for any other anchor.
  static std::string Hef(const catalogue::TCustomDuebel_ACI318& aDuebel, catalogue::TUnitSystem aUnitSystem);
};

}  // namespace core
