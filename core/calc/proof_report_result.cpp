/*
 * Builds the ordered list of text lines in which a proof appears in the design report. AddLine
 * fills a fresh line and moves it into the owning list. Assign empties its list and replays the
 * source's lines through AddLine, so positions match the source.
 */
#include "core/calc/proof_report_result.h"

#include <memory>

namespace core {

void TProofReportLine::DvDescribe(persistence::TClassBuilder<TProofReportLine>& c) {
  c.Field(DV_FIELD(FZeichen));
  c.Field(DV_FIELD(FVergleichsOperator));
  c.Field(DV_FIELD(FFormel));
  c.Field(DV_FIELD(FErgebnis));
  c.Field(DV_FIELD(FZeilenTyp));
  c.Field(DV_FIELD(FZeilenZusatz));
  c.Field(DV_FIELD(FDescription));
}

int TProofReportResult::AddLine(const std::string& aZeichen, const std::string& aVergleichsOperator,
                                const std::string& aFormel, const std::string& aErgebnis,
                                TLineType aZeilenTyp, const std::string& aZeilenZusatz) {
  auto line = std::make_unique<TProofReportLine>();
  line->FZeichen = aZeichen;
  line->FVergleichsOperator = aVergleichsOperator;
  line->FFormel = aFormel;
  line->FErgebnis = aErgebnis;
  line->FZeilenTyp = aZeilenTyp;
  line->FZeilenZusatz = aZeilenZusatz;
  // The list takes the line over here, so the index comes from the count: the first line gives 1 -
  // 1 = 0.
  Add(std::move(line));
  return static_cast<int>(Count()) - 1;
}

void TProofReportResult::Assign(const TProofReportResult& aSource) {
  // Clearing first would empty the source as well.
  if (&aSource == this) return;
  Clear();
  for (const auto& line : aSource)
    AddLine(line->FZeichen, line->FVergleichsOperator, line->FFormel, line->FErgebnis, line->FZeilenTyp,
            line->FZeilenZusatz);
}

}  // namespace core
