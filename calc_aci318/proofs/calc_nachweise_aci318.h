// The common base of the ACI 318 proof classes (module "CalcNachweiseACI318") and the conventions every
// proof's report lines share: the edition's line type and clause labels, the clause of ϕ for a load-factor
// set, and the value texts (forces, lengths, areas, stresses, moments in the proof's unit system).
//
// Units of every proof: kN, mm, mm², N/mm², kNm for usMetric; lbf, in, in², psi, lbf·in for usImperial;
// factors and exponents are plain numbers; eta in percent; angles in radians. Fields are public data
// members named as the result document's keys; the properties of the same names without the F read and
// write them. Report texts are display text only (UTF-8), never read back. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/duebel_types.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/proof_report_result.h"

// A property over its public field F<Name>: Name() reads it, SetName() writes it.
#define ACI318_PROPERTY(Type, Name) \
  Type Name() const {               \
    return F##Name;                 \
  }                                 \
  void Set##Name(Type aValue) {     \
    F##Name = aValue;               \
  }

namespace calc_aci318 {

class TACI318ReportLines;

// Root of every ACI 318 proof class except the interaction classes. Unit system usMetric, load type
// ltNormal, failure kind fkNone after construction.
class TCustomNachweis_ACI318 : public core::TCustomNachweis {
 public:
  TCustomNachweis_ACI318();

  DV_CLASS(TCustomNachweis_ACI318, core::TCustomNachweis, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweis_ACI318>&) {}

 protected:
  // The family's own lines, for the edition aLines names; the edition classes of 318-11 and 318-14 call
  // it from UpdateReport (ACI318_REPORTING_EDITION_CLASS). Writes nothing here.
  virtual void WriteLines(TACI318ReportLines& aLines) { (void)aLines; }
};

// Base of the tension proofs: type nwtTension.
class TCustomNachweis_Tension_ACI318 : public TCustomNachweis_ACI318 {
 public:
  TCustomNachweis_Tension_ACI318();

  DV_CLASS(TCustomNachweis_Tension_ACI318, TCustomNachweis_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweis_Tension_ACI318>&) {}
};

// Base of the shear proofs: type nwtShear.
class TCustomNachweis_Shear_ACI318 : public TCustomNachweis_ACI318 {
 public:
  TCustomNachweis_Shear_ACI318();

  DV_CLASS(TCustomNachweis_Shear_ACI318, TCustomNachweis_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweis_Shear_ACI318>&) {}
};

// ---- Report conventions -----------------------------------------------------------------------------

// The editions that write report lines (an edition-08 proof keeps an empty line list): ACI 318-11
// Appendix D and ACI 318-14 chapter 17.
enum class TReportEdition { re11, re14 };

// ltACI318_11 or ltACI318_14.
core::TLineType EditionLineType(TReportEdition aEdition);

// The clause label of ϕ: edition 11 "D.4.3" (load factors of section 9.2), "D.4.4" (appendix C), empty
// otherwise; edition 14 always "17.3.3".
std::string LoadFactorClause(catalogue::TAmerica_LoadFactors aLoadFactor, TReportEdition aEdition);

// number(x): x with two decimals and no unit, through the program's format settings ("0.75").
std::string NumberText(double aValue);
// x with aDecimals (1 or 2) decimals, no unit (the ψ factors "%.2f", the exponents "%.1f").
std::string FixedText(double aValue, int aDecimals);
// An angle in radians shown in degrees with two decimals and the degree sign, which the report's formula
// language takes only as text ("30.00\text{°}").
std::string DegreeText(double aRadians);
// The utilisation of the last line: eta / 100 as number(), or "∞" when eta is +infinity or not a
// number (an infinite eta travels as null and comes back NaN).
std::string EtaText(double aEta);

// Appends the lines of one proof. Creating it runs the base UpdateReport of aNachweis, so the proof has
// an empty line list; every line has the relation "=". aNachweis must outlive the writer.
class TACI318ReportLines {
 public:
  TACI318ReportLines(core::TCustomNachweis& aNachweis, TReportEdition aEdition);

  TReportEdition Edition() const { return FEdition; }
  core::TLineType EditionType() const { return EditionLineType(FEdition); }
  // The label of the proof's edition: aClause11 for edition 11, aClause14 for edition 14.
  std::string Clause(std::string_view aClause11, std::string_view aClause14) const;

  void Line(std::string_view aZeichen, std::string_view aFormel, std::string_view aErgebnis,
            core::TLineType aZeilenTyp, std::string_view aZeilenZusatz);
  // First line: the utilisation symbol and its formula (ltAuslastung).
  void Utilisation(std::string_view aSymbol, std::string_view aFormula);
  // Second line: the design load as a force in the result (ltBemessungswert).
  void DesignLoad(std::string_view aSymbol, double aForce);
  // "ϕ" = number(aPhi), the edition's type, the load-factor clause.
  void Phi(double aPhi, catalogue::TAmerica_LoadFactors aLoadFactor);
  // A formula or value with the edition's type and the edition's clause label.
  void EditionLine(std::string_view aSymbol, std::string_view aFormula, std::string_view aClause11,
                   std::string_view aClause14);
  // The design strength: force(Capacity) in the result, the edition's type and clause.
  void DesignStrength(std::string_view aSymbol, std::string_view aClause11, std::string_view aClause14);
  // Last line: EtaText(Eta) in the result (ltFinalResult).
  void FinalResult(std::string_view aSymbol);

  // Value texts in the unit of the proof's unit system, shown in the display unit with its symbol.
  std::string Force(double aValue) const;
  std::string Length(double aValue) const;
  std::string Area(double aValue) const;
  std::string Stress(double aValue) const;
  std::string Moment(double aValue) const;

 private:
  core::TCustomNachweis& FNachweis;
  TReportEdition FEdition;
};

// An edition class that only sets its kind (the 318-08 classes, whose line list stays empty).
#define ACI318_EDITION_CLASS(Cls, Parent, Kind)                   \
  class Cls : public Parent {                                     \
   public:                                                        \
    Cls() { FNachweisKind = ::core::TNachweisKind::Kind; }        \
    DV_CLASS(Cls, Parent, "CalcNachweiseACI318")                  \
    static void DvDescribe(::persistence::TClassBuilder<Cls>&) {} \
  };

// An edition class of 318-11 (Edition re11) or 318-14 (re14): sets its kind, and its UpdateReport runs
// the base UpdateReport, then writes the family's lines (WriteLines) for that edition.
#define ACI318_REPORTING_EDITION_CLASS(Cls, Parent, Kind, Edition)            \
  class Cls : public Parent {                                                 \
   public:                                                                    \
    Cls() { FNachweisKind = ::core::TNachweisKind::Kind; }                    \
    void UpdateReport(::core::TReportFormat aReportFormat) override {         \
      Parent::UpdateReport(aReportFormat);                                    \
      ::calc_aci318::TACI318ReportLines lines(*this, ::calc_aci318::Edition); \
      WriteLines(lines);                                                      \
    }                                                                         \
    DV_CLASS(Cls, Parent, "CalcNachweiseACI318")                              \
    static void DvDescribe(::persistence::TClassBuilder<Cls>&) {}             \
  };

// Registers the three bases; each family's file registers its own classes at start-up.
void RegisterNachweiseACI318Base();

}  // namespace calc_aci318
