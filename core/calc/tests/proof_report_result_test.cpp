/*
 * Checks the list of report lines that a proof writes: adding, copying and the JSON form. AddLine
 * takes the texts and the line type but no description, which has to be set on the line afterwards
 * and is not carried over by Assign. The document form does hold it, so writing and reading keeps
 * what a copy drops.
 */
#include "core/calc/proof_report_result.h"

#include <gtest/gtest.h>

#include <string>

#include "core/calc/calc_document.h"
#include "test_support/persistence_round_trip.h"

namespace core {
namespace {

TEST(TProofReportResult, AddLineReturnsTheIndexOfTheNewLine) {
  TProofReportResult lines;
  EXPECT_EQ(lines.AddLine("", "", "", "", TLineType::ltGeneral, ""), 0);
  lines.AddLine("N_Rk,s", "=", "A_s · f_uk", "78,50 kN", TLineType::ltApproval, "");
  lines.AddLine("φ", "=", "0,75", "", TLineType::ltACI318_14, "(17.3.3)");
  // Indexes count from 0 and the line of empty texts added first counts too, so this fourth line
  // gets 3.
  EXPECT_EQ(lines.AddLine("β", "≤", "1", "0,63", TLineType::ltFinalResult, ""), 3);
  const TProofReportLine& line = *lines[2];
  EXPECT_EQ(line.Zeichen(), "φ");
  EXPECT_EQ(line.ZeilenTyp(), TLineType::ltACI318_14);
  EXPECT_EQ(line.ZeilenZusatz(), "(17.3.3)");
  EXPECT_EQ(line.Description(), "");
}

TEST(TProofReportResult, AssignCopiesTheLinesButNotTheirDescriptions) {
  TProofReportResult source;
  source.AddLine("N_ua", "≥", "β·N_sa", "12,5 kN", TLineType::ltInput, "(D-1)");
  source.AddLine("", "", "", "", TLineType::ltGeneral, "");
  // Set directly because AddLine has no parameter for it; a non-empty text is needed to show that
  // Assign leaves it behind.
  source[0]->FDescription = "said only here";
  TProofReportResult copy;
  copy.AddLine("old", "", "", "", TLineType::ltGeneral, "");
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 2U);
  EXPECT_EQ(copy[0]->FZeichen, "N_ua");
  EXPECT_EQ(copy[0]->FVergleichsOperator, "≥");
  EXPECT_EQ(copy[0]->FFormel, "β·N_sa");
  EXPECT_EQ(copy[0]->FErgebnis, "12,5 kN");
  EXPECT_EQ(copy[0]->FZeilenTyp, TLineType::ltInput);
  EXPECT_EQ(copy[0]->FZeilenZusatz, "(D-1)");
  EXPECT_EQ(copy[0]->FDescription, "");
  EXPECT_NE(copy[0], source[0]);
}

TEST(TProofReportResult, AssignToItselfKeepsTheLines) {
  TProofReportResult lines;
  lines.AddLine("β_N", "=", "0,5", "", TLineType::ltGeneral, "");
  // Emptying the target before copying would lose the line here, since source and target are the
  // same list.
  lines.Assign(lines);
  ASSERT_EQ(lines.Count(), 1U);
  EXPECT_EQ(lines[0]->FZeichen, "β_N");
}

TEST(TProofReportResult, IsWrittenAsItemsWithEveryKeyAndItsType) {
  TProofReportResult lines;
  lines.AddLine("β", "≤", "Σ ψ", "0,63", TLineType::ltACI318_11, "(D-41)");
  const std::string expected =
      R"({"@Items":[{"FZeichen":"β","FVergleichsOperator":"≤","FFormel":"Σ ψ","FErgebnis":"0,63",)"
      R"x("FZeilenTyp":"ltACI318_11","FZeilenZusatz":"(D-41)","FDescription":"",)x"
      R"("@Type":"ProofReportResult.TProofReportLine"}]})";
  // Compared as a whole string, so the order of the keys and the empty FDescription are part of
  // the format.
  EXPECT_EQ(CalcDocumentToJson(lines), expected);
  TProofReportResult read;
  ASSERT_TRUE(CalcDocumentFromJson(expected, read));
  EXPECT_EQ(CalcDocumentToJson(read), expected);
  EXPECT_EQ(read[0]->FFormel, "Σ ψ");
}

TEST(TProofReportLine, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TProofReportLine>();
  test_support::ExpectEveryFieldRoundTrips<TProofReportResult>();
}

}  // namespace
}  // namespace core
