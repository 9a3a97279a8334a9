#include "core/app/model/anchor_utils.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>

#include "core/app/model/anchor_position.h"
#include "core/app/model/parameter_material.h"
#include "core/app/session/anchor_result_converter.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/core_error.h"
#include "foundation/quantity_values.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TACI_ConcreteCompressiveStrength;
using catalogue::TDokumentType;

// One approval with a Spanish and an English file, and a data sheet whose only file has the path under
// test; the objects live as long as the fixture.
class GetDocumentTest : public ::testing::Test {
 protected:
  GetDocumentTest() {
    FSpanish.SetSprachfamilie(&FSpanishFamily);
    FEnglish.SetSprachfamilie(&FEnglishFamily);
    FGerman.SetSprachfamilie(&FGermanFamily);
    FApproval.SetDokumentTyp(TDokumentType::dtZulassung);
    AddFile(FApproval, FApprovalEs, &FSpanish, "Zulassungen\\ETA-12_es.pdf");
    AddFile(FApproval, FApprovalEn, &FEnglish, "Zulassungen\\ETA-12_en.pdf");
    FSheet.SetDokumentTyp(TDokumentType::dtProduktDatenblatt);
    AddFile(FSheet, FSheetFile, &FEnglish, "");
    FList = std::make_unique<catalogue::TDokumentNummerList>(
        std::vector<catalogue::TDokumentNummer*>{&FApproval, &FSheet});
  }
  static void AddFile(catalogue::TDokumentNummer& aNummer, catalogue::TDokumentDatei& aDatei,
                      catalogue::TSprache* aSprache, const std::string& aPfad) {
    aDatei.SetSprache(aSprache);
    aDatei.SetPfad(aPfad);
    aDatei.SetDokumentNummer(&aNummer);
  }
  std::string SheetPath(const std::string& aPfad) {
    FSheetFile.SetPfad(aPfad);
    return TAnchorUtils::GetDocument(*FList, TDokumentType::dtProduktDatenblatt, &FEnglish, Doc());
  }
  std::filesystem::path Doc() const { return FFolder.Path() / "doc"; }

  test_support::TempDir FFolder;
  catalogue::TSprachFamilie FSpanishFamily, FEnglishFamily, FGermanFamily;
  catalogue::TSprache FSpanish, FEnglish, FGerman;
  catalogue::TDokumentNummer FApproval, FSheet;
  catalogue::TDokumentDatei FApprovalEs, FApprovalEn, FSheetFile;
  std::unique_ptr<catalogue::TDokumentNummerList> FList;
};

TEST_F(GetDocumentTest, TakesTheFileInTheLanguageElseTheFirstFileElseNothing) {
  const std::string doc = Doc().string();
  EXPECT_EQ(TAnchorUtils::GetDocument(*FList, TDokumentType::dtZulassung, &FEnglish, Doc()),
            doc + "/Zulassungen/ETA-12_en.pdf");
  EXPECT_EQ(TAnchorUtils::GetDocument(*FList, TDokumentType::dtZulassung, &FGerman, Doc()),
            doc + "/Zulassungen/ETA-12_es.pdf");
  EXPECT_EQ(TAnchorUtils::GetDocument(*FList, TDokumentType::dtKatalog, &FEnglish, Doc()), "");
}

TEST_F(GetDocumentTest, KeepsDatabasePathsInsideTheDocFolder) {
  std::filesystem::create_directories(Doc());
  std::filesystem::create_symlink("/etc", Doc() / "outside");
  const std::string doc = Doc().string();
  struct TCase {
    const char* FPfad;
    std::string FExpected;
  };
  const TCase cases[] = {
      {"Data sheets\\HX-12.pdf", doc + "/Data sheets/HX-12.pdf"},
      {"a/./b/../c.pdf", doc + "/a/c.pdf"},
      {"a/../../doc/c.pdf", doc + "/c.pdf"},  // out and back in by name: its normal form is inside
      {"..\\..\\etc\\passwd", ""},
      {"/etc/passwd", ""},
      {"C:\\Docs\\x.pdf", ""},
      {"http://example.com/x.pdf", ""},
      {"outside/passwd", ""},  // a symbolic link out of the folder
      {".", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetPath(c.FPfad), c.FExpected) << c.FPfad;
}

TEST(TAnchorUtils, GivesTheStrengthClassesInPsi) {
  // 2500 psi rising by 500 per class to 8500 psi: every class the enumeration has.
  using S = TACI_ConcreteCompressiveStrength;
  const std::pair<S, double> cases[] = {{S::ccs2500, 2500.0}, {S::ccs3000, 3000.0}, {S::ccs3500, 3500.0},
                                        {S::ccs4000, 4000.0}, {S::ccs4500, 4500.0}, {S::ccs5000, 5000.0},
                                        {S::ccs5500, 5500.0}, {S::ccs6000, 6000.0}, {S::ccs6500, 6500.0},
                                        {S::ccs7000, 7000.0}, {S::ccs7500, 7500.0}, {S::ccs8000, 8000.0},
                                        {S::ccs8500, 8500.0}};
  static_assert(std::size(cases) == catalogue::cEnumCount<S>);
  for (const auto& [strength, psi] : cases)
    EXPECT_EQ(TAnchorUtils::GetCompressiveStrengthPsiValue(strength), psi) << static_cast<int>(strength);
}

// A class past ccs8500 can only be a programming error: it is refused, never a number to design with,
// by the rule itself and by everything that reads f'c through it.
TEST(TAnchorUtils, RefusesAStrengthClassOutsideTheEnumeration) {
  for (const int ordinal : {13, 255}) {
    const auto strength = static_cast<TACI_ConcreteCompressiveStrength>(ordinal);
    EXPECT_THROW(TAnchorUtils::GetCompressiveStrengthPsiValue(strength), ECoreError) << ordinal;
    EXPECT_THROW(TAnchorUtils::GetCompressiveStrengthByConcreteQualityAsString(
                     strength, catalogue::TUnitSystem::usImperial),
                 ECoreError)
        << ordinal;
    TMaterial material;
    material.FACI_CompressiveStrength = strength;
    EXPECT_THROW(material.GetEcm(catalogue::TVerfahrenSelect::veACI318, catalogue::TUnitSystem::usImperial),
                 ECoreError)
        << ordinal;
    TAnchorPosition position;
    position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
    position.Init();
    position.Material().FACI_CompressiveStrength = strength;
    TCalcParameterACI318_14 parameter;
    EXPECT_THROW(TAnchorResultConverter(position).Convert_ACI318(&parameter), ECoreError) << ordinal;
  }
}

TEST(TAnchorUtils, WritesTheStrengthInPsiAndInTheMetricDisplayUnit) {
  test_support::UnitStateGuard units;
  // 4000 psi × 0.00689476 N/mm² per psi = 27.579 N/mm², 27.6 to one decimal.
  foundation::TStressValue::Class().SetGlobalUnit(foundation::TStressUnit::su_N_mm2);
  EXPECT_EQ(TAnchorUtils::GetCompressiveStrengthByConcreteQualityAsString(
                TACI_ConcreteCompressiveStrength::ccs4000, catalogue::TUnitSystem::usMetric),
            "4000 psi (27.6 N/mm²)");
  foundation::TStressValue::Class().SetGlobalUnit(foundation::TStressUnit::su_psi);
  EXPECT_EQ(TAnchorUtils::GetCompressiveStrengthByConcreteQualityAsString(
                TACI_ConcreteCompressiveStrength::ccs4000, catalogue::TUnitSystem::usImperial),
            "4000 psi");
}

}  // namespace
}  // namespace core
