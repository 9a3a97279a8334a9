// The lines in which a proof or a site-test result writes itself into the design report: one line per
// symbol with its relation, formula or input value, result value, kind of line and suffix (clause or
// equation). Display text only, UTF-8; no value is read back from it. Not thread-safe.
#pragma once

#include <string>

#include "persistence/generic_lists.h"
#include "persistence/type_info.h"

namespace core {

// The kind of a report line: ltInput a value the user entered, ltApproval (and the other ltApproval…
// values) a value from the anchor's approval data, ltGeneral a result line, the values named after a
// document or design code a formula line of that document. The design report decides how each is shown.
DV_ENUM(TLineType, "ProofReportResult", ltGeneral, ltApproval, ltInput, ltETAG001C, ltTR029, ltAuslastung,
        ltBeton, ltBemessungswert, ltTR020, ltTR045, ltDuebelnummer, ltMassgebendeDuebel, ltKante,
        ltFinalResult, ltCenTS2, ltEC5, ltETAG029B, ltETAG029C, ltETAG020, ltApprovalETAG001C, ltETAG001_6,
        ltSATS101, ltAS4100, ltApprovalSATS101, ltDIBt, ltTR054, ltEN1992_4, ltEN1992_1, ltEN1992_1_1, ltD525,
        ltAS5216, ltApprovalAS5216, ltACI318_11, ltACI318_14, ltApprovalACI, ltEN1992_1_2, ltHeft615,
        ltGutachten, ltEC3, ltEN1995_1_1, ltEN1995_1_1NAD, ltEN1992_4_G2, ltDIBT2019, ltApprovalCSA_A23_3,
        ltCSAA23_3)

// One report line. A line with every text empty and type ltGeneral serves as a blank line.
class TProofReportLine {
 public:
  virtual ~TProofReportLine() = default;

  std::string FZeichen;             // the symbol, "N_Rk1" or "β"
  std::string FVergleichsOperator;  // "=", "≥", "≤"
  std::string FFormel;              // the formula, or the formatted input or approval value
  std::string FErgebnis;            // the formatted result value of a result line
  TLineType FZeilenTyp = TLineType::ltGeneral;
  std::string FZeilenZusatz;  // the equation or clause reference, "(B.3.1)"
  std::string FDescription;   // never set by the report-line operations

  const std::string& Zeichen() const { return FZeichen; }
  const std::string& VergleichsOperator() const { return FVergleichsOperator; }
  const std::string& Formel() const { return FFormel; }
  const std::string& Ergebnis() const { return FErgebnis; }
  TLineType ZeilenTyp() const { return FZeilenTyp; }
  const std::string& ZeilenZusatz() const { return FZeilenZusatz; }
  const std::string& Description() const { return FDescription; }

  DV_CLASS(TProofReportLine, void, "ProofReportResult")
  static void DvDescribe(persistence::TClassBuilder<TProofReportLine>& c);
};

// The lines of one proof, owned, in the order of AddLine.
class TProofReportResult : public persistence::TObjectList<TProofReportLine> {
 public:
  // Appends a line with these values (description empty); returns its index, counted from 0.
  int AddLine(const std::string& aZeichen, const std::string& aVergleichsOperator, const std::string& aFormel,
              const std::string& aErgebnis, TLineType aZeilenTyp, const std::string& aZeilenZusatz);
  // Becomes a copy of aSource's lines through AddLine (descriptions are not copied); assigning a list
  // to itself leaves it as it is.
  void Assign(const TProofReportResult& aSource);

  DV_CLASS(TProofReportResult, persistence::TObjectList<TProofReportLine>, "ProofReportResult")
  static void DvDescribe(persistence::TClassBuilder<TProofReportResult>&) {}
};

}  // namespace core
