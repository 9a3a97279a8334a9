// design-run-samples: writes the sample projects of data/projects/ with the program's own project writer
// over the catalogue installed beside it, then stores each as the plain JSON text inside the container.
// Run from the build: bin/design-run-samples data/projects (the folder to write to).
//   mechanical_edge.json   4 wedge-size anchors at 6 in spacing, 4 in from the left edge of a 12 in
//                          slab, cracked 4000 psi, ACI 318-14; three positions are its three load
//                          combinations: tension; tension and shear; tension, shear and bending.
//   adhesive_sustained.json  one bonded anchor far from edges, cracked 2500 psi, sustained tension,
//                          continuous inspection, dry hole, ACI 318-14.
//   seismic_sdc_d.json     one mechanical anchor far from edges, cracked 4000 psi, seismic design
//                          category D, ACI 318-14, tension.
//   metric_single.json     one metric mechanical anchor far from edges in Germany, metric units,
//                          uncracked 4000 psi, 200 mm slab, ACI 318-08, tension 10 kN and shear 4 kN.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_session.h"
#include "core/app/session/dm_anchor.h"
#include "foundation/atomic_save.h"
#include "persistence/shared_container.h"
#include "platform/program_paths.h"

namespace {

using catalogue::TUnitSystem;
using foundation::TForceUnit;
using foundation::TLengthUnit;
using foundation::TMomentUnit;
namespace fs = std::filesystem;

struct TLoadSet {
  double N = 0, Vy = 0, Vz = 0, My = 0;  // lbf and lbf·in
};

// A US position of ACI 318-14 with every anchor kind offered and its defaults initialised.
core::TAnchorPosition& NewPosition(core::TAnchorProject& aProject, bool aFirst) {
  core::TAnchorPosition& position = aFirst ? *aProject.Positions()[0] : *aProject.Positions().AddPosition();
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_14);
  position.SetUnitSystem(TUnitSystem::usImperial, true);
  position.SetCountry(840, aProject.DataModule());
  position.Init();
  return position;
}

void SetSlab(core::TAnchorPosition& aPosition, double aThickness, double aLeftEdge) {
  core::TConcrete& concrete = aPosition.Geometry().Concrete();
  concrete.FThickness.SetValueAndUnit(aThickness, TLengthUnit::lu_in, true);
  concrete.FEdgeLeft = aLeftEdge > 0;
  if (aLeftEdge > 0) concrete.FEdgeDistanceLeft.SetValueAndUnit(aLeftEdge, TLengthUnit::lu_in, true);
}

void SetLoads(core::TAnchorPosition& aPosition, const TLoadSet& aLoads) {
  core::TLoads& loads = aPosition.Loads();
  loads.FN_u.SetValueAndUnit(aLoads.N, TForceUnit::fu_lbf, true);
  loads.FV_uy.SetValueAndUnit(aLoads.Vy, TForceUnit::fu_lbf, true);
  loads.FV_uz.SetValueAndUnit(aLoads.Vz, TForceUnit::fu_lbf, true);
  loads.FM_uy.SetValueAndUnit(aLoads.My, TMomentUnit::mu_lbf_in, true);
}

void MechanicalEdge(core::TAnchorProject& aProject) {
  const TLoadSet combinations[] = {{6000, 0, 0, 0}, {3000, -1500, 0, 0}, {4000, 0, 1200, 6000}};
  bool first = true;
  for (const TLoadSet& loads : combinations) {
    core::TAnchorPosition& position = NewPosition(aProject, first);
    first = false;
    core::TAnchorGroup& group = position.Geometry().AnchorGroup();
    group.SetArrangement(core::TAnchorArrangement::da4_0);
    group.Achsabstand_Sy1().SetValueAndUnit(6, TLengthUnit::lu_in, false);
    group.Achsabstand_Sz1().SetValueAndUnit(6, TLengthUnit::lu_in, false);
    SetSlab(position, 12, 4);
    position.Material().FIsCracked = true;
    position.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
    position.Filter().FIsAdhesive = position.Filter().FIsRebar = position.Filter().FIsThreadedRod = false;
    SetLoads(position, loads);
  }
}

void AdhesiveSustained(core::TAnchorProject& aProject) {
  core::TAnchorPosition& position = NewPosition(aProject, true);
  position.Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da1_0);
  SetSlab(position, 12, 0);
  position.Material().FIsCracked = true;
  position.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs2500;
  position.Material().FACI_Inspection = catalogue::TACI_Inspection::inContinuous;
  position.Material().FACI_ConcreteCondition = catalogue::TACI_ConcreteCondition::ccDry;
  position.Filter().FIsMechanical = position.Filter().FIsRebar = false;
  position.Loads().FSustainedLoad = true;
  SetLoads(position, {1000, 0, 0, 0});
}

void SeismicSdcD(core::TAnchorProject& aProject) {
  core::TAnchorPosition& position = NewPosition(aProject, true);
  position.Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da1_0);
  SetSlab(position, 12, 0);
  position.Material().FIsCracked = true;
  position.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
  position.Seismic().FCategoryACI = catalogue::TACI_SeismicCategory::scD;
  position.Filter().FIsAdhesive = position.Filter().FIsRebar = position.Filter().FIsThreadedRod = false;
  SetLoads(position, {1500, 0, 0, 0});
}

void MetricSingle(core::TAnchorProject& aProject) {
  core::TAnchorPosition& position = *aProject.Positions()[0];
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_08);
  position.SetUnitSystem(TUnitSystem::usMetric, true);
  position.SetCountry(276, aProject.DataModule());
  position.Init();
  position.Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da1_0);
  position.Geometry().Concrete().FThickness.SetValueAndUnit(200, TLengthUnit::lu_mm, true);
  position.Material().FIsCracked = false;
  position.Material().FACI_CompressiveStrength = catalogue::TACI_ConcreteCompressiveStrength::ccs4000;
  position.Filter().FIsAdhesive = position.Filter().FIsRebar = position.Filter().FIsThreadedRod = false;
  position.Filter().FDiameterType = catalogue::TAnchorDiameterType::adMetric;
  core::TLoads& loads = position.Loads();
  loads.FN_u.SetValueAndUnit(10, TForceUnit::fu_kN, true);
  loads.FV_uy.SetValueAndUnit(4, TForceUnit::fu_kN, true);
}

// The project written by the program's writer, kept as the JSON text inside its container.
void Write(core::TdmAnchor& aDataModule, void (*aBuild)(core::TAnchorProject&), const fs::path& aFile) {
  core::TAnchorProject& project = *aDataModule.Project();
  project.New();
  aBuild(project);
  project.SetCurrentPosition(project.Positions()[0]);
  const fs::path container = fs::path(aFile).replace_extension(".container");
  project.SaveToFile(container);
  std::ifstream in(container, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  fs::remove(container);
  const std::size_t signature = persistence::shared::cContainerSignature.size();
  std::string text;
  if (bytes.size() < signature ||
      persistence::shared::Inflate(std::string_view(bytes).substr(signature), text) !=
          persistence::shared::TInflateResult::irDone)
    throw core::EDesignRunError("the project writer gave no container for " + aFile.string());
  foundation::AtomicSaveFile(aFile, text);
}

}  // namespace

int main(int argc, char** argv) {
  const char* const usage = "usage: design-run-samples FOLDER\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout
        << usage
        << "Writes the sample projects mechanical_edge.json, adhesive_sustained.json, seismic_sdc_d.json "
           "and metric_single.json into FOLDER.\n";
    return 0;
  }
  // No folder is named like an option: "--help" mistyped is no place to write four projects to.
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << usage;
    return 2;
  }
  try {
    core::TdmAnchorOptions options;
    options.DataDirectory = platform::TProgramPaths::Current().DataFolder();
    options.CountryID = 840;
    core::TdmAnchor dataModule(options);
    if (dataModule.Terminated()) throw core::EDesignRunError(dataModule.LoadError());
    const fs::path folder = argv[1];
    Write(dataModule, MechanicalEdge, folder / "mechanical_edge.json");
    Write(dataModule, AdhesiveSustained, folder / "adhesive_sustained.json");
    Write(dataModule, SeismicSdcD, folder / "seismic_sdc_d.json");
    Write(dataModule, MetricSingle, folder / "metric_single.json");
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "design-run-samples: " << e.what() << "\n";
    return 1;
  }
}
