// What the tests of blocks of library-calculated proofs share: the block of one proof of a result
// written afresh into a recording host, and the cell under a column heading. Spanish texts, imperial
// display units.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "calc_aci318/tests/worked_examples_fixture.h"
#include "core/app/texts/language_resources.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tests/proof_test_host.h"

namespace report::test {

class TLibraryBlocksFixture : public ::testing::Test {
 protected:
  // The block of the proof of aClass in aResult, written afresh.
  void Write(const core::TDuebelResult& aResult, const std::string& aClass) {
    FHost.FParts.clear();
    const core::TCustomNachweis* proof = calc_aci318::test::ExampleProof(aResult, aClass);
    ASSERT_NE(proof, nullptr) << aClass;
    ASSERT_TRUE(FillReport(*proof, FHost)) << aClass;
  }
  // The cell under the first column headed aHeading, "(none)" without such a column.
  std::string Cell(const std::string& aHeading) const {
    for (const auto& part : FHost.FParts)
      for (std::size_t i = 0; i < part.Headings.size() && i < part.Cells.size(); ++i)
        if (part.Headings[i] == aHeading) return part.Cells[i];
    return "(none)";
  }

  core::TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                  "Language.es_ES.so"};
  TFixedDisplayUnits FUnits{true};
  TProofTestHost FHost;
};

}  // namespace report::test
