// The host interface implemented over the report builder's standard sub-reports, as the anchor report does:
// a block lands in the open container as its sub-reports in order, the heading and formulas as static
// values, the column headings as formula pictures and the row as the table's record. The print library is
// the client tests' stand-in.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "calc_aci318/proofs/steel_proofs.h"
#include "core/app/anchor_position.h"
#include "core/app/language_resources.h"
#include "report/content/custom_report.h"
#include "report/content/proofs/proof_report.h"
#include "report/content/proofs/tests/proof_test_host.h"
#include "report/content/report_tree_dump.h"

namespace report {
namespace {

class TTovoProofReport : public TCustomTovoReport, public IProofReportHost {
 public:
  explicit TTovoProofReport(const core::TCustomNachweis& aProof)
      : TCustomTovoReport(std::make_unique<TPrintDLL>(DOVETTA_PRINT_STAND_IN_OK_LIB)), FProof(aProof) {
    PrintDLL().OnTree = [this](const std::string& aEntry, const std::vector<std::uint8_t>& aStream) {
      FDumps[aEntry] = DumpReportTree(aStream);
    };
  }

  uniobject::TUniversalObject* Add_H2(const std::string& aText) override {
    return TCustomTovoReport::Add_H2(aText);
  }
  uniobject::TUniversalObject* Add_Formel(const std::string& aFormel) override {
    return TCustomTovoReport::Add_Formel(aFormel);
  }
  uniobject::TUniversalObject* Add_NachweisTabelle() override {
    return TCustomTovoReport::Add_NachweisTabelle();
  }
  void SetFormel(const std::string& aComponentName, const std::string& aFormel) override {
    PipeData().SetFormel(aComponentName, aFormel);
  }
  void AddValues(const std::vector<std::string>& aValues) override { PipeData().AddValues(aValues); }
  int AddToContainer() override { return PipeData().AddToContainer(); }
  const core::TAnchorPosition& GetCurrentposition() const override { return FPosition; }
  const core::TMaterial& GetCurrentMaterial() const override { return FPosition.FMaterial; }
  const catalogue::TCustomDuebel_ACI318& GetCurrentAnchorACI() const override {
    throw std::runtime_error("no anchor in this report");
  }

  std::map<std::string, std::string> FDumps;
  bool FWritten = false;

 protected:
  void BuildStaticData() override { StaticData().AddModule("Master"); }
  void BuildPipelines() override {
    PipeData().OpenContainer("Common");
    FWritten = FillReport(FProof, *this);
    PipeData().CloseContainer();
  }

 private:
  const core::TCustomNachweis& FProof;
  core::TAnchorPosition FPosition;
};

TEST(TProofReportHost, ABlockLandsInTheOpenContainerAsItsSubReportsInOrder) {
  const core::TLanguageResources texts(std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(),
                                       "Language.es_ES.so");
  const test::TFixedDisplayUnits units(false);
  // The metric steel proof of the golden test: N_ua = 20 kN, ϕ = 0.75, N_sa = 80 kN, ϕN_sa = 60 kN, 33.33 %.
  calc_aci318::TSteelFailureTension_ACI318_11 proof;
  proof.FN_ua = 20, proof.FPhi = 0.75, proof.FN_sa = 80, proof.FCapacity = 60, proof.FEta = 100.0 * 20 / 60;
  TTovoProofReport report(proof);
  report.Init();
  ASSERT_TRUE(report.Build()) << (report.Messages().empty() ? "" : report.Messages().front());
  EXPECT_TRUE(report.FWritten);
  const std::string& pipelines = report.FDumps["CreatePipelines"];
  // One container; the heading, the formula and the table are its children, in that order.
  const std::size_t container = pipelines.find("Common #1\n  SubReport_Container #1\n");
  const std::size_t heading = pipelines.find("      SubReport_H2 #1\n");
  const std::size_t formula = pipelines.find("      SubReport_Formel #1\n");
  const std::size_t table = pipelines.find("      SubReport_NachweisTabelle #1\n");
  ASSERT_NE(container, std::string::npos) << pipelines;
  ASSERT_NE(heading, std::string::npos) << pipelines;
  ASSERT_NE(formula, std::string::npos) << pipelines;
  ASSERT_NE(table, std::string::npos) << pipelines;
  EXPECT_LT(container, heading);
  EXPECT_LT(heading, formula);
  EXPECT_LT(formula, table);
  EXPECT_EQ(pipelines.find("\nCommon #2"), std::string::npos) << "a sub-report outside the container";
  EXPECT_NE(pipelines.find("text \"Capacidad total por fallo del acero\""), std::string::npos);
  EXPECT_NE(
      pipelines.find("formula \"{\\beta_N={N_{ua}/\\Phi N_{sa}}= {\\Text{20.00 kN} / \\Text{60.00 kN}}\""),
      std::string::npos);
  EXPECT_NE(pipelines.find("text \"NachweisTabelle_HeadFormelzeichen1\""), std::string::npos);
  EXPECT_NE(pipelines.find("formula \"N_{ua} \\quad [\\Text{kN}]\""), std::string::npos);
  EXPECT_NE(pipelines.find("formula \"\u03B2_N \\quad \\Text{[%]}\""), std::string::npos);
  for (const char* cell : {"20.00", "0.75", "80.00", "60.00", "33.33"})
    EXPECT_NE(pipelines.find(std::string("0: text \"") + cell + "\""), std::string::npos) << cell;
}

}  // namespace
}  // namespace report
