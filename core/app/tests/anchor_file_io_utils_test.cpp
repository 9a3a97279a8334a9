#include "core/app/file/anchor_file_io_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/app/file/save_parameter_v1.h"
#include "core/app/model/anchor_project.h"
#include "core/app/tests/project_test_data_module.h"
#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/temp_dir.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

namespace xp = persistence::xPersistence;
using foundation::TLengthUnit;
using test_support::ReadFile;
using test_support::WriteFile;

// A file of version 1 written by hand from the file layout: a metric position (ACI 318-14, two anchors
// moved off their generated places, a slot, a circular plate, edges left and top) and an imperial one,
// the second current. Read and written again it must come back byte for byte.
std::string Anchor(int aId, const char* aY, const char* aZ, const char* aUnit, const char* aSlot) {
  return std::string(R"({"@Type":"SaveParameter_V1.TAnchorPositionItem_IOV1","FID":)") + std::to_string(aId) +
         R"(,"FPositionY":{"FValue":)" + aY + R"(,"FUnit":")" + aUnit + R"("},"FPositionZ":{"FValue":)" + aZ +
         R"(,"FUnit":")" + aUnit + R"("},"FLangloch":")" + aSlot + R"("})";
}

std::string Length(const char* aValue, const char* aUnit) {
  return std::string(R"({"FValue":)") + aValue + R"(,"FUnit":")" + aUnit + R"("})";
}

const std::string kMetricPosition =
    R"({"@Type":"SaveParameter_V1.TDuebelPosition_IOV1","FAnchorID":-1200007,"FDesignMethod":"veACI318",)"
    R"("FDesignMethodACI318":"dmACI318_14","FCountryID":840,"FUnitSystem":"usMetric",)"
    R"("FMaterial":{"FACI_CompressiveStrength":"ccs4000","FEC_CompressiveStrength":"C30_37","FIsCracked":true,)"
    R"("FIsReinforcementTension":false,"FIsReinforcementShear":true,"FIsReinforcementShearStirrups":false,)"
    R"("FIsReinforcementSplitting":false,"FMaxShortTermTemperature":{"FValue":43,"FUnit":"tu_GradCelsius"},)"
    R"("FMaxLongTermTermparature":{"FValue":20,"FUnit":"tu_GradCelsius"},"FACI_Inspection":"inContinuous",)"
    R"("FACI_ConcreteCondition":"ccWaterSaturated","FInstallDirection":"aid_Overhead",)"
    R"("FConcreteReinforcement":"fbtNormal","FEdgeReinforcement":"rbtNone","FDoNotEvaluateConcreteTension":false,)"
    R"("FDoNotEvaluateConcreteShear":true},)"
    R"("FConcrete":{"FThickness":)" +
    Length("250", "lu_mm") + R"(,"FEdgeDistanceLeft":)" + Length("100", "lu_mm") +
    R"(,"FEdgeDistanceRight":)" + Length("250", "lu_mm") + R"(,"FEdgeDistanceBottom":)" +
    Length("250", "lu_mm") + R"(,"FEdgeDistanceTop":)" + Length("12.5", "lu_cm") +
    R"(,"FEdgeLeft":true,"FEdgeRight":false,"FEdgeBottom":false,"FEdgeTop":true},)"
    R"("FAnchorGroup":{"FArrangement":"da2_0","FPositions":{"@Items":[)" +
    Anchor(0, "-80", "5", "lu_mm", "llNone") + "," + Anchor(1, "75", "0", "lu_mm", "llHorizontal") +
    R"(]},"FPositionY":)" + Length("0", "lu_mm") + R"(,"FPositionZ":)" + Length("0", "lu_mm") +
    R"(,"FRotationAngle":0,"FSy1":)" + Length("155", "lu_mm") + R"(,"FSy2":)" + Length("0", "lu_mm") +
    R"(,"FSz1":)" + Length("5", "lu_mm") + R"(,"FSz2":)" + Length("0", "lu_mm") + "}," +
    R"("FAnchorPlate":{"FShape":"apsKreis","FWidth":)" + Length("300", "lu_mm") + R"(,"FLength":)" +
    Length("200", "lu_mm") + R"(,"FThickness":)" + Length("15", "lu_mm") +
    R"(,"FVisible":true,"FStandOffType":"dbtNone","FStandOffDistance":)" + Length("25", "lu_mm") +
    R"(,"FStandOffRestraint":2},"FProfile":{"FPositionY":)" + Length("10", "lu_mm") + R"(,"FPositionZ":)" +
    Length("-20", "lu_mm") + "}," +
    R"("FLoads":{"FACI_LoadFactor":"lfACI318_Section_9_2","FBuiltUpGroutPads":false,"FSustainedLoad":true,)"
    R"("FThroughHoleOk":true,"FNu":{"FValue":12.5,"FUnit":"fu_kN"},"FVuy":{"FValue":-3,"FUnit":"fu_kN"},)"
    R"("FVuz":{"FValue":0,"FUnit":"fu_kN"},"FMux":{"FValue":0,"FUnit":"mu_kNm"},)"
    R"("FMuy":{"FValue":1.25,"FUnit":"mu_kNm"},"FMuz":{"FValue":0,"FUnit":"mu_kNm"}},)"
    R"("FSeismic":{"FCategoryACI":"scC","FIsSeismicEU":false,"FPerformanceCategoryEU":"elktC1",)"
    R"("FLoadLessThan20PercentEU":false,"FDesignOptionsEU":"elatA1","FSourceOfDLSValuesEU":"evtETA",)"
    R"("FDLSTensionEU":)" +
    Length("0", "lu_mm") + R"(,"FDLSShearEU":)" + Length("0", "lu_mm") + "}," +
    R"("FFilter":{"FIsMechanical":true,"FIsAdhesive":false,"FIsRebar":true,"FIsThreadedRod":true,)"
    R"("FDiameterType":"adMetric"}})";

const std::string kImperialPosition =
    R"({"@Type":"SaveParameter_V1.TDuebelPosition_IOV1","FAnchorID":0,"FDesignMethod":"veACI318",)"
    R"("FDesignMethodACI318":"dmACI318_11","FCountryID":484,"FUnitSystem":"usImperial",)"
    R"("FMaterial":{"FACI_CompressiveStrength":"ccs2500","FEC_CompressiveStrength":"C20_25","FIsCracked":false,)"
    R"("FIsReinforcementTension":false,"FIsReinforcementShear":false,"FIsReinforcementShearStirrups":false,)"
    R"("FIsReinforcementSplitting":false,"FMaxShortTermTemperature":{"FValue":110,"FUnit":"tu_GradFahrenheit"},)"
    R"("FMaxLongTermTermparature":{"FValue":68,"FUnit":"tu_GradFahrenheit"},"FACI_Inspection":"inPeriodic",)"
    R"("FACI_ConcreteCondition":"ccDry","FInstallDirection":"aid_Down","FConcreteReinforcement":"fbtNormal",)"
    R"("FEdgeReinforcement":"rbtNone","FDoNotEvaluateConcreteTension":false,"FDoNotEvaluateConcreteShear":false},)"
    R"("FConcrete":{"FThickness":)" +
    Length("10", "lu_in") + R"(,"FEdgeDistanceLeft":)" + Length("10", "lu_in") + R"(,"FEdgeDistanceRight":)" +
    Length("10", "lu_in") + R"(,"FEdgeDistanceBottom":)" + Length("10", "lu_in") + R"(,"FEdgeDistanceTop":)" +
    Length("10", "lu_in") +
    R"(,"FEdgeLeft":false,"FEdgeRight":false,"FEdgeBottom":false,"FEdgeTop":false},)"
    R"("FAnchorGroup":{"FArrangement":"da1_0","FPositions":{"@Items":[)" +
    Anchor(0, "0", "0", "lu_in", "llNone") + R"(]},"FPositionY":)" + Length("0", "lu_in") +
    R"(,"FPositionZ":)" + Length("0", "lu_in") + R"(,"FRotationAngle":0,"FSy1":)" + Length("0", "lu_in") +
    R"(,"FSy2":)" + Length("0", "lu_in") + R"(,"FSz1":)" + Length("0", "lu_in") + R"(,"FSz2":)" +
    Length("0", "lu_in") + "}," + R"("FAnchorPlate":{"FShape":"apsViereck","FWidth":)" +
    Length("10", "lu_in") + R"(,"FLength":)" + Length("10", "lu_in") + R"(,"FThickness":)" +
    Length("0.375", "lu_in") + R"(,"FVisible":true,"FStandOffType":"dbtNone","FStandOffDistance":)" +
    Length("1", "lu_in") + R"(,"FStandOffRestraint":2},"FProfile":{"FPositionY":)" + Length("0", "lu_in") +
    R"(,"FPositionZ":)" + Length("0", "lu_in") + "}," +
    R"("FLoads":{"FACI_LoadFactor":"lfACI318_Section_9_2","FBuiltUpGroutPads":false,"FSustainedLoad":false,)"
    R"("FThroughHoleOk":true,"FNu":{"FValue":2000,"FUnit":"fu_lbf"},"FVuy":{"FValue":0,"FUnit":"fu_lbf"},)"
    R"("FVuz":{"FValue":0,"FUnit":"fu_lbf"},"FMux":{"FValue":0,"FUnit":"mu_lbf_ft"},)"
    R"("FMuy":{"FValue":0,"FUnit":"mu_lbf_ft"},"FMuz":{"FValue":0,"FUnit":"mu_lbf_ft"}},)"
    R"("FSeismic":{"FCategoryACI":"scA","FIsSeismicEU":false,"FPerformanceCategoryEU":"elktC1",)"
    R"("FLoadLessThan20PercentEU":false,"FDesignOptionsEU":"elatA1","FSourceOfDLSValuesEU":"evtETA",)"
    R"("FDLSTensionEU":)" +
    Length("0", "lu_mm") + R"(,"FDLSShearEU":)" + Length("0", "lu_mm") + "}," +
    R"("FFilter":{"FIsMechanical":true,"FIsAdhesive":true,"FIsRebar":true,"FIsThreadedRod":true,)"
    R"("FDiameterType":"adFractional"}})";

const std::string kProjectInfo =
    R"("FProjectInfo":{"FName":"Pump base","FNummer":"P-17","FDeadline":"2026-03-15",)"
    R"("FComment":"Line 1\nLine 2 \"quoted\" a\/b \\ done",)"
    R"("FContractor":{"FInfoTyp":"itFirma","FName":"Ferro Bau","FContact":"M. Ruiz","FAddress":"Calle 5, Málaga",)"
    R"("FPhone":"+34 1","FFax":"","FEMail":"m@ferro.es"},)"
    R"("FSubcontractor":{"FInfoTyp":"itBauherr","FName":"Port Authority","FContact":"","FAddress":"",)"
    R"("FPhone":"","FFax":"","FEMail":""},)"
    R"("FEngeneer":{"FInfoTyp":"itPlaner","FName":"Ing. Lenz","FContact":"","FAddress":"","FPhone":"",)"
    R"("FFax":"+49 2","FEMail":"lenz@example.org"}})";

// The version this program writes: a file of it is what a save writes today (the hand-written texts gain
// each key a later version adds, as a save would write it).
const std::string kVersion = "\"FVersion\":" + std::to_string(cProjectFileVersion);

const std::string kHeader =
    R"("FSoftwareGUID":"{7A540C75-8F9D-4492-B20F-F5C339ED6047}","FSoftware":"stDovetta",)" + kVersion;

std::string ProjectText(const std::string& aPositions, int aCurrent = 1,
                        const std::string& aHeader = kHeader) {
  return R"({"FPositions":{"@Items":[)" + aPositions + R"(]},"FCurrentPositionID":)" +
         std::to_string(aCurrent) + "," + kProjectInfo + "," + aHeader + "}";
}

const std::string kProject = ProjectText(kMetricPosition + "," + kImperialPosition);

std::string Replaced(std::string aText, const std::string& aFrom, const std::string& aTo) {
  const auto at = aText.find(aFrom);
  EXPECT_NE(at, std::string::npos) << aFrom;
  if (at != std::string::npos) aText.replace(at, aFrom.size(), aTo);
  return aText;
}

std::string Signature() {
  return std::string("\xDC\x7F\x41\x02", 4);
}

std::string Compressed(const std::string& aText) {
  uLongf size = compressBound(aText.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(aText.data()),
            aText.size(), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return Signature() + out;
}

// 1 MiB of zeros ended by a full flush is a block that depends on nothing before it: 300 of them inflate
// to 300 MiB, beyond the loader's cap, from a file under a megabyte.
std::string CompressionBomb() {
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string zeros(1 << 20, '\0');
  std::string out(1 << 16, '\0');
  auto flushBlock = [&] {
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    return out.substr(0, out.size() - stream.avail_out);
  };
  std::string bomb = Signature() + flushBlock();
  const std::string block = flushBlock();
  deflateEnd(&stream);
  for (int mib = 1; mib < 300; ++mib) bomb += block;
  return bomb;
}

// What a failed open must leave as it was.
struct TSnapshot {
  std::vector<const TAnchorPosition*> Positions;
  const TAnchorPosition* Current = nullptr;
  std::vector<std::string> Json;
  std::string Info;
  TLengthUnit DisplayLength{};

  explicit TSnapshot(const TAnchorProject& aProject)
      : Current(aProject.CurrentPosition()),
        Info(aProject.ProjectInfo().GetJSON()),
        DisplayLength(foundation::TLengthValue::GetGlobalUnit()) {
    for (const auto& position : aProject.Positions()) {
      Positions.push_back(position.get());
      Json.push_back(position->GetJSON());
    }
  }
  bool operator==(const TSnapshot&) const = default;
};

class TProjectFileTest : public ::testing::Test {
 protected:
  test_support::UnitStateGuard FUnits;
  test::TTestDataModule FDataModule;
  test_support::TempDir FDir;
  TAnchorProject FProject{&FDataModule};
  catalogue::TLand* FUsa = nullptr;
  catalogue::TLand* FMexico = nullptr;

  void SetUp() override {
    FDataModule.FProject = &FProject;
    FUsa = FDataModule.AddCountry(840, "USA");
    FMexico = FDataModule.AddCountry(484, "Mexico");
    FProject.New();
  }

  // The text of a saved file, inflated.
  std::string SavedText(const TAnchorProject& aProject, const std::string& aName) {
    const auto file = FDir.File(aName);
    aProject.SaveToFile(file);
    return xp::TPersistUtils::_LoadJsonString(file);
  }

  TLoadProjectStatus LoadText(TAnchorProject& aProject, const std::string& aBytes) {
    const auto file = FDir.File("in.qorvat");
    WriteFile(file, aBytes);
    return aProject.LoadFromFile(file);
  }
};

// Two open projects each ask their own data module: the same file gives each the anchor ids and the
// countries of its own catalogue, whichever was made last.
TEST_F(TProjectFileTest, TwoProjectsLoadWithTheirOwnDataModules) {
  test::TTestDataModule otherModule;
  TAnchorProject other{&otherModule};
  otherModule.FProject = &other;
  catalogue::TLand* otherMexico = otherModule.AddCountry(484, "Mexico");
  FDataModule.FUniqueIds[7] = -1200007;
  otherModule.FUniqueIds[7] = -3400007;
  const std::string text = Replaced(kProject, "\"FAnchorID\":0", "\"FAnchorID\":7");
  ASSERT_EQ(LoadText(FProject, text), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  ASSERT_EQ(LoadText(other, text), TLoadProjectStatus::lpSuccess) << other.LastLoadError();
  EXPECT_EQ(FProject.Positions()[1]->FAnchorID, -1200007);
  EXPECT_EQ(other.Positions()[1]->FAnchorID, -3400007);
  EXPECT_EQ(FProject.Positions()[1]->Country(), FMexico);
  EXPECT_EQ(other.Positions()[1]->Country(), otherMexico);
  // Each position's parts follow the current position of its own project.
  EXPECT_EQ(FollowedPosition(other.Positions()[0]->Material()), other.CurrentPosition());
  EXPECT_EQ(FollowedPosition(FProject.Positions()[0]->Material()), FProject.CurrentPosition());
}

TEST_F(TProjectFileTest, HandWrittenFileComesBackByteForByte) {
  ASSERT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  EXPECT_EQ(FProject.LastLoadError(), "");
  EXPECT_EQ(SavedText(FProject, "out.qorvat"), kProject);

  // The same text compressed loads alike; the program writes the compressed form.
  TAnchorProject compressed{&FDataModule};
  ASSERT_EQ(LoadText(compressed, Compressed(kProject)), TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(SavedText(compressed, "out2.qorvat"), kProject);
  const std::string bytes = ReadFile(FDir.File("out2.qorvat"));
  ASSERT_GT(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 4), Signature());
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x78);  // zlib header
}

TEST_F(TProjectFileTest, LoadedModelHoldsTheStoredValues) {
  ASSERT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess);
  ASSERT_EQ(FProject.Positions().Count(), 2u);
  EXPECT_EQ(FProject.CurrentPosition(), FProject.Positions()[1]);
  const TAnchorPosition& metric = *FProject.Positions()[0];
  EXPECT_EQ(metric.FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(metric.Country(), FUsa);
  EXPECT_EQ(metric.FAnchorID, -1200007);
  EXPECT_EQ(metric.FMaterial.FEC_CompressiveStrength, catalogue::TMemberStrengthClassType::C30_37);
  EXPECT_EQ(metric.FGeometry.FConcrete.FEdgeDistanceTop.GetValueIn(TLengthUnit::lu_mm), 125);
  EXPECT_EQ(metric.FLoads.FN_u.GetValueIn(foundation::TForceUnit::fu_kN), 12.5);
  EXPECT_EQ(metric.FFilter.FDiameterType, catalogue::TAnchorDiameterType::adMetric);
  // The stored anchors win over the layout the arrangement generates (-75 | 75).
  const TAnchorGroup& group = metric.FGeometry.FAnchorGroup;
  EXPECT_EQ(group.FArrangement, TAnchorArrangement::da2_0);
  ASSERT_EQ(group.Count(), 2);
  EXPECT_EQ(group.FPositions[0]->FPositionY.GetValueIn(TLengthUnit::lu_mm), -80);
  EXPECT_EQ(group.FPositions[0]->FPositionZ.GetValueIn(TLengthUnit::lu_mm), 5);
  EXPECT_EQ(group.FPositions[1]->FLangloch, TLangloch::llHorizontal);
  EXPECT_EQ(group.FSy1.GetValueIn(TLengthUnit::lu_mm), 155);
  const TAnchorPosition& imperial = *FProject.Positions()[1];
  EXPECT_EQ(imperial.Country(), FMexico);
  EXPECT_EQ(imperial.FLoads.FN_u.GetValueIn(foundation::TForceUnit::fu_lbf), 2000);
  // The display units are those of the current position, not of the position read last.
  EXPECT_EQ(foundation::TLengthValue::GetGlobalUnit(), TLengthUnit::lu_in);
  const TProjectInfo& info = FProject.ProjectInfo();
  EXPECT_EQ(info.FComment, "Line 1\nLine 2 \"quoted\" a/b \\ done");
  EXPECT_EQ(info.FDeadline.Value, 46096);  // 2026-03-15 is day 46096 after 1899-12-30
  EXPECT_EQ(info.FFirma.FAddress, "Calle 5, M\u00e1laga");
  EXPECT_EQ(info.FBauherr.FName, "Port Authority");
  EXPECT_EQ(info.FPlaner.FEMail, "lenz@example.org");
}

TEST_F(TProjectFileTest, TwoPositionProjectSavesAndLoadsByteExact) {
  TAnchorPosition& first = *FProject.CurrentPosition();
  first.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
  first.Init();
  first.FGeometry.FAnchorGroup.SetArrangement(TAnchorArrangement::da4_4);
  first.FGeometry.FAnchorGroup.SetRotationAngle(30);
  first.FLoads.FM_uz.SetValueAndUnit(1.0 / 3.0, foundation::TMomentUnit::mu_kNm, true);
  TAnchorPosition& second = *FProject.Positions().AddPosition();
  second.SetUnitSystem(catalogue::TUnitSystem::usImperial, true);
  second.Init();
  second.SetCountry(484, &FDataModule);
  second.FAnchorID = -300002;
  FProject.SetCurrentPosition(&second);
  FProject.ProjectInfo().FName = "Two";

  const std::string saved = SavedText(FProject, "a.qorvat");
  TAnchorProject loaded{&FDataModule};
  ASSERT_EQ(loaded.LoadFromFile(FDir.File("a.qorvat")), TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(SavedText(loaded, "b.qorvat"), saved);
  EXPECT_EQ(ReadFile(FDir.File("b.qorvat")), ReadFile(FDir.File("a.qorvat")));
  ASSERT_EQ(loaded.Positions().Count(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(loaded.Positions()[i]->GetJSON(), FProject.Positions()[i]->GetJSON());
  EXPECT_EQ(loaded.CurrentPosition(), loaded.Positions()[1]);
  EXPECT_EQ(loaded.ProjectInfo().GetJSON(), FProject.ProjectInfo().GetJSON());
  EXPECT_EQ(loaded.Positions()[0]->FGeometry.FAnchorGroup.Count(), 4);
}

// Every described field of a position's parts and of the project information, each given a value of its
// own, comes back from the file: a field the file records leave out, or copy into the wrong field,
// shows up by its path.
TEST_F(TProjectFileTest, EveryFieldOfAPositionSurvivesSaveAndLoad) {
  TAnchorPosition& position = *FProject.CurrentPosition();
  position.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
  position.Init();
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(TDesignMethodACI318Type::dmACI318_11);
  position.SetCountry(484, &FDataModule);
  position.FAnchorID = -300002;
  position.FGeometry.FAnchorGroup.SetArrangement(TAnchorArrangement::da4_4);
  const auto parts = [](TAnchorPosition& aPosition) {
    return std::vector<persistence::TInstance>{persistence::InstanceOf(aPosition.FMaterial),
                                               persistence::InstanceOf(aPosition.FGeometry.FConcrete),
                                               persistence::InstanceOf(aPosition.FGeometry.FAnchorPlate),
                                               persistence::InstanceOf(aPosition.FGeometry.FAnchorGroup),
                                               persistence::InstanceOf(aPosition.FProfile),
                                               persistence::InstanceOf(aPosition.FLoads),
                                               persistence::InstanceOf(aPosition.FSeismic),
                                               persistence::InstanceOf(aPosition.FFilter)};
  };
  for (const persistence::TInstance part : parts(position)) test_support::FillDescribedFields(part, true);
  test_support::FillDescribedFields(persistence::InstanceOf(FProject.ProjectInfo()), true);

  FProject.SaveToFile(FDir.File("every.qorvat"));
  TAnchorProject loaded{&FDataModule};
  ASSERT_EQ(loaded.LoadFromFile(FDir.File("every.qorvat")), TLoadProjectStatus::lpSuccess)
      << loaded.LastLoadError();
  TAnchorPosition& back = *loaded.CurrentPosition();
  EXPECT_EQ(back.FDesignMethod, catalogue::TVerfahrenSelect::veACI318);
  EXPECT_EQ(back.FDesignMethodACI318, TDesignMethodACI318Type::dmACI318_11);
  EXPECT_EQ(back.FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(back.Country(), FMexico);
  EXPECT_EQ(back.FAnchorID, -300002);
  test_support::round_trip_detail::TComparer comparer(true);
  const std::vector<persistence::TInstance> saved = parts(position);
  const std::vector<persistence::TInstance> read = parts(back);
  for (std::size_t i = 0; i < saved.size(); ++i)
    comparer.Object(saved[i], read[i], nullptr, saved[i].Class->Name());
  comparer.Object(persistence::InstanceOf(FProject.ProjectInfo()),
                  persistence::InstanceOf(loaded.ProjectInfo()), nullptr, "TProjectInfo");
  EXPECT_EQ(comparer.Differences, std::vector<std::string>());
}

// One position alone as plain JSON text (how it travels to the picture library): every field of it
// comes back, in a project of its own whose current position it is, and the project it was taken from
// stays as it was.
TEST_F(TProjectFileTest, APositionTravelsAloneAsPlainJSONText) {
  ASSERT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  TAnchorPosition& metric = *FProject.Positions()[0];  // not the current one
  for (const persistence::TInstance part :
       {persistence::InstanceOf(metric.FMaterial), persistence::InstanceOf(metric.FGeometry.FConcrete),
        persistence::InstanceOf(metric.FGeometry.FAnchorPlate), persistence::InstanceOf(metric.FProfile),
        persistence::InstanceOf(metric.FLoads), persistence::InstanceOf(metric.FSeismic)})
    test_support::FillDescribedFields(part, true);
  const TSnapshot before(FProject);
  const std::string text = TAnchorFileIOUtils::PositionToJSON(metric);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '{');  // plain text, not the file's compressed form
  EXPECT_EQ(TSnapshot(FProject), before);

  TAnchorProject alone{&FDataModule};
  TAnchorFileIOUtils io(alone);
  ASSERT_EQ(io.LoadFromJSON(text), TLoadProjectStatus::lpSuccess) << io.LastError();
  ASSERT_EQ(alone.Positions().Count(), 1u);
  EXPECT_EQ(alone.CurrentPosition(), alone.Positions()[0]);
  EXPECT_EQ(alone.CurrentPosition()->GetJSON(), metric.GetJSON());
  EXPECT_EQ(alone.CurrentPosition()->FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(alone.CurrentPosition()->Country(), FUsa);
}

// Text that is no project is refused as a damaged file is, and the project stays as it was.
TEST_F(TProjectFileTest, ProjectTextThatDoesNotReadIsRefusedAndChangesNothing) {
  ASSERT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  const TSnapshot before(FProject);
  const struct {
    const char* FName;
    std::string FText;
    const char* FError;
  } cCases[] = {
      {"cut short", kProject.substr(0, kProject.size() / 2), "The project file cannot be read: "},
      {"empty", "", "The project file cannot be read: "},
      {"no position", ProjectText(""), "The project file holds no position."},
      // An install direction that is none of the three (by name or by number) never reaches a
      // position, so the window's combo box always finds its item.
      {"unknown direction", Replaced(kProject, "\"aid_Down\"", "\"aid_Sideways\""),
       "The project file cannot be read: "},
      {"direction by number", Replaced(kProject, "\"aid_Down\"", "7"), "The project file cannot be read: "}};
  for (const auto& c : cCases) {
    SCOPED_TRACE(c.FName);
    TAnchorFileIOUtils io(FProject);
    EXPECT_EQ(io.LoadFromJSON(c.FText), TLoadProjectStatus::lpError_InvalidFile);
    EXPECT_EQ(io.LastError().rfind(c.FError, 0), 0u) << io.LastError();
    // Plain words first: the persistence layer's own wording is only the detail after them.
    const std::string first = io.LastError().substr(0, io.LastError().find('\n'));
    EXPECT_EQ(first.find("xPersistence"), std::string::npos) << io.LastError();
    EXPECT_EQ(TSnapshot(FProject), before);
  }
}

// A new project saved under a ".json" name is the plain JSON text such a name promises; under the
// program's own name it is compressed; and a file saved over keeps the form it has, whatever its name (a
// compressed file named ".json" stays compressed). Each reads back.
TEST_F(TProjectFileTest, TheFormOfASavedFileFollowsItsNameAndTheFileItReplaces) {
  const auto plain = [](const std::filesystem::path& aFile) { return ReadFile(aFile).rfind("{\"", 0) == 0; };
  const struct {
    const char* FName;
    const char* FBefore;  // what the file held before the save, nullptr for a new file
    bool FPlain;
  } cases[] = {{"new.json", nullptr, true},
               {"NEW.JSON", nullptr, true},
               {"new.qorvat", nullptr, false},
               {"was-plain.qorvat", "{\"FVersion\":1}", true},
               {"was-plain-with-blanks.qorvat", "  \n{}", true},
               {"was-text.json", "[1, 2, \"no project\"]", true},
               {"was-text.qorvat", "plain words, no project", true},
               {"was-text-with-bom.qorvat", "\xEF\xBB\xBF{\"FVersion\":1}", true},
               {"was-utf8-text.qorvat", "Zapata de bomba, Málaga", true},
               {"was-signed.json", "\xDC\x7F\x41\x02 signature and zlib stream", false},
               {"was-compressed.qorvat", "x\x9c compressed bytes", false},
               {"was-compressed.json", "x\x9c compressed bytes", false},
               {"WAS-COMPRESSED.JSON", "x\x9c", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FName);
    const auto file = FDir.File(c.FName);
    if (c.FBefore) WriteFile(file, c.FBefore);
    FProject.SaveToFile(file);
    EXPECT_EQ(plain(file), c.FPlain);
    EXPECT_EQ(FProject.LoadFromFile(file), TLoadProjectStatus::lpSuccess);
    // Saved again, the file keeps the form it has now.
    FProject.SaveToFile(file);
    EXPECT_EQ(plain(file), c.FPlain);
  }
}

// A plain project file that begins with a UTF-8 byte-order mark (as some editors save JSON text) loads as
// the same file without it, and saved over it stays plain text, now without the mark.
TEST_F(TProjectFileTest, APlainFileWithAByteOrderMarkLoadsAndStaysPlainWhenSavedOver) {
  const auto file = FDir.File("with-bom.qorvat");
  WriteFile(file, "\xEF\xBB\xBF" + kProject);
  ASSERT_EQ(FProject.LoadFromFile(file), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  ASSERT_EQ(FProject.Positions().Count(), 2u);
  FProject.SaveToFile(file);
  EXPECT_EQ(ReadFile(file), kProject);
}

// The form of a file saved over is read from its first block, not byte by byte: saved over a text of
// 50 MB of blanks, the project is plain JSON (the blanks are text).
TEST_F(TProjectFileTest, TheFormOfALongTextFileIsReadFromItsFirstBlock) {
  const auto file = FDir.File("blanks.qorvat");
  WriteFile(file, std::string(std::size_t{50} << 20, ' '));
  FProject.SaveToFile(file);
  EXPECT_EQ(ReadFile(file).rfind("{\"", 0), 0u);
  EXPECT_EQ(FProject.LoadFromFile(file), TLoadProjectStatus::lpSuccess);
}

// A key a later version of the file adds is no part of a file written before it: the reader takes its
// default there, while a file of the version that writes the key must hold it. Told with a table of one
// key added in version 2, as a grout thickness of the anchor plate would be.
TEST(ProjectFileVersions, AKeyAddedLaterMayLackOnlyInFilesWrittenBeforeIt) {
  const TAddedProjectKey added[] = {{"FPositions.FAnchorPlate.FGroutThickness", 2}};
  const struct {
    const char* Path;
    std::uint32_t FileVersion;
    bool MayLack;
  } cases[] = {{"FPositions[0].FAnchorPlate.FGroutThickness", 1, true},
               {"FPositions[12].FAnchorPlate.FGroutThickness", 1, true},
               {"FPositions[0].FAnchorPlate.FGroutThickness", 2, false},
               {"FPositions[0].FAnchorPlate.FGroutThickness", 3, false},
               {"FPositions[0].FAnchorPlate.FThickness", 1, false},
               {"FPositions[0].FConcrete.FGroutThickness", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " in version " + std::to_string(c.FileVersion));
    EXPECT_EQ(IsAddedAfterVersion(c.Path, c.FileVersion, added), c.MayLack);
  }
  // The program's own table: each key came with a version after the first and no later than the one it
  // writes.
  for (const TAddedProjectKey& key : cAddedProjectKeys) {
    SCOPED_TRACE(std::string(key.Path));
    EXPECT_GT(key.Version, 1u);
    EXPECT_LE(key.Version, cProjectFileVersion);
  }
}

// The sample project as version 1 wrote it (data/projects/metric_single.json of that version), frozen:
// every later version of the program opens it, with the values its text holds.
TEST_F(TProjectFileTest, AFrozenFileOfAnEarlierVersionKeepsOpening) {
  ASSERT_EQ(FProject.LoadFromFile(DOVETTA_FROZEN_PROJECT_FILE), TLoadProjectStatus::lpSuccess)
      << FProject.LastLoadError();
  ASSERT_EQ(FProject.Positions().Count(), 1u);
  const TAnchorPosition& position = *FProject.Positions()[0];
  EXPECT_EQ(position.FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(position.FDesignMethodACI318, TDesignMethodACI318Type::dmACI318_08);
  EXPECT_DOUBLE_EQ(position.Geometry().Concrete().FThickness.GetValueIn(foundation::lu_mm), 200);
  EXPECT_DOUBLE_EQ(position.Loads().FN_u.GetValueIn(foundation::fu_kN), 10);
  EXPECT_DOUBLE_EQ(position.Loads().FV_uy.GetValueIn(foundation::fu_kN), 4);
}

// Only a regular file is saved over. A named pipe without a writer would hold a read of its first byte
// for good (and the window with it): it is refused by name at once and stays a pipe, as a folder does.
TEST_F(TProjectFileTest, ASaveOverAnythingButARegularFileIsRefusedWithoutWaiting) {
  const auto pipe = FDir.File("pipe.json");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto folder = FDir.File("folder.qorvat");
  std::filesystem::create_directory(folder);
  for (const auto& target : {pipe, folder}) {
    SCOPED_TRACE(target.string());
    try {
      FProject.SaveToFile(target);
      ADD_FAILURE() << "saved over a file that is not regular";
    } catch (const EAnchorProjectError& error) {
      EXPECT_NE(std::string(error.what()).find("is no regular file"), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(TProjectFileTest, SavingMakesTheFolderAndAFailedSaveKeepsTheOldFile) {
  const auto nested = FDir.Path() / "new" / "folder" / "p.qorvat";
  FProject.SaveToFile(nested);
  EXPECT_EQ(FProject.LoadFromFile(nested), TLoadProjectStatus::lpSuccess);

  const auto blocker = FDir.File("blocker");
  WriteFile(blocker, "a file where a folder should be");
  EXPECT_THROW(FProject.SaveToFile(blocker / "p.qorvat"), xp::EFileCreateError);
  EXPECT_EQ(ReadFile(blocker), "a file where a folder should be");
}

TEST_F(TProjectFileTest, OlderNamesIdsAndPlacesAreReadAsTheirCurrentMeaning) {
  // An old strength name reads as the current value and is written with the current name.
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, "\"C30_37\"", "\"bfktC30_37\"")),
            TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(FProject.Positions()[0]->FMaterial.FEC_CompressiveStrength,
            catalogue::TMemberStrengthClassType::C30_37);
  EXPECT_EQ(SavedText(FProject, "out.qorvat"), kProject);
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, "\"C20_25\"", "\"bfktLC80_88\"")),
            TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(FProject.Positions()[1]->FMaterial.FEC_CompressiveStrength,
            catalogue::TMemberStrengthClassType::LC80_88);

  // A database id of an older file becomes the run's unique id; a negative id stays.
  FDataModule.FUniqueIds[7] = -1200007;
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, "\"FAnchorID\":0", "\"FAnchorID\":7")),
            TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(FProject.Positions()[1]->FAnchorID, -1200007);
  EXPECT_EQ(FProject.Positions()[0]->FAnchorID, -1200007);

  // A current place outside the list falls back to the first position.
  for (int place : {-1, 2, 1000}) {
    ASSERT_EQ(LoadText(FProject, ProjectText(kMetricPosition + "," + kImperialPosition, place)),
              TLoadProjectStatus::lpSuccess);
    EXPECT_EQ(FProject.CurrentPosition(), FProject.Positions()[0]) << place;
  }

  // No country: the one kept in the settings, else the catalogue's first.
  FDataModule.FStoredCountryID = 484;
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, "\"FCountryID\":840", "\"FCountryID\":0")),
            TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(FProject.Positions()[0]->Country(), FMexico);
  FDataModule.FStoredCountryID = 0;
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, "\"FCountryID\":484", "\"FCountryID\":0")),
            TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(FProject.Positions()[1]->Country(), FUsa);
}

TEST_F(TProjectFileTest, RefusedFilesLeaveTheOpenProjectUntouched) {
  ASSERT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess);
  const std::string deep = "{\"FComment\":" + std::string(600, '[') + std::string(600, ']') + "}";
  const std::string foreignGuid = Replaced(kProject, "{7A540C75", "{7A540C76");
  struct TCase {
    const char* Name;
    std::string Bytes;
    TLoadProjectStatus Status;
    const char* Reason;  // a part of the message
  };
  const TCase cases[] = {
      {"not JSON", "Pump base", TLoadProjectStatus::lpError_InvalidFile, "cannot be read"},
      {"damaged container", Signature() + "garbage that is no zlib stream",
       TLoadProjectStatus::lpError_InvalidFile, "cannot be read"},
      {"cut short", Compressed(kProject).substr(0, 200), TLoadProjectStatus::lpError_InvalidFile,
       "cannot be read"},
      {"array", "[" + kProject + "]", TLoadProjectStatus::lpError_InvalidFile, "cannot be read"},
      {"over-deep", deep, TLoadProjectStatus::lpError_InvalidFile, "cannot be read"},
      {"bomb", CompressionBomb(), TLoadProjectStatus::lpError_InvalidFile, "inflates to more than"},
      {"foreign GUID", foreignGuid, TLoadProjectStatus::lpError_InvalidFile, "not a project file"},
      {"no GUID", Replaced(kProject, "\"FSoftwareGUID\"", "\"FSoftwareGuid\""),
       TLoadProjectStatus::lpError_InvalidFile, "not a project file"},
      {"foreign software", Replaced(kProject, "stDovetta", "stNone"), TLoadProjectStatus::lpError_InvalidFile,
       "not a project file"},
      {"newer version",
       Replaced(kProject, kVersion, "\"FVersion\":" + std::to_string(cProjectFileVersion + 1)),
       TLoadProjectStatus::lpError_TooNew, "newer version"},
      {"version 0", "{" + Replaced(kHeader, kVersion, "\"FVersion\":0") + "}",
       TLoadProjectStatus::lpError_TooOld, "version 0"},
      {"version 0 with positions", Replaced(kProject, kVersion, "\"FVersion\":0"),
       TLoadProjectStatus::lpError_TooOld, "version 0"},
      {"no version", Replaced(kProject, "," + kVersion, ""), TLoadProjectStatus::lpError_TooOld,
       "no \"FVersion\""},
      {"no position", ProjectText("", -1), TLoadProjectStatus::lpError_InvalidFile, "no position"},
      {"foreign position class",
       Replaced(kProject, "SaveParameter_V1.TDuebelPosition_IOV1", "ParameterPosition.TAnchorPosition"),
       TLoadProjectStatus::lpError_InvalidFile, "ParameterPosition.TAnchorPosition"},
      {"foreign anchor class",
       Replaced(kProject, "SaveParameter_V1.TAnchorPositionItem_IOV1", "SaveParameter_V1.TSaveParameter1"),
       TLoadProjectStatus::lpError_InvalidFile, "SaveParameter_V1.TSaveParameter1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSnapshot before(FProject);
    EXPECT_EQ(LoadText(FProject, c.Bytes), c.Status);
    EXPECT_NE(FProject.LastLoadError().find(c.Reason), std::string::npos) << FProject.LastLoadError();
    EXPECT_TRUE(TSnapshot(FProject) == before);
  }
  const TSnapshot before(FProject);
  EXPECT_EQ(FProject.LoadFromFile(FDir.File("missing.qorvat")), TLoadProjectStatus::lpError_InvalidFile);
  EXPECT_TRUE(TSnapshot(FProject) == before);
  // A value that does not fit its field is thrown, and leaves the project too.
  EXPECT_THROW(LoadText(FProject, Replaced(kProject, "{7A540C75-8F9D-4492-B20F-F5C339ED6047}", "{7A54}")),
               xp::EConvertError);
  EXPECT_TRUE(TSnapshot(FProject) == before);
  EXPECT_EQ(FProject.LastLoadError(), "");
  // A failure while the positions are built (the metric one has set millimetres for display already).
  FDataModule.FFailingId = 99;
  EXPECT_THROW(LoadText(FProject, Replaced(kProject, "\"FAnchorID\":0", "\"FAnchorID\":99")),
               std::runtime_error);
  EXPECT_TRUE(TSnapshot(FProject) == before);
}

// A damaged file says what is wrong with it and where, so that it can be mended or reported.
TEST_F(TProjectFileTest, DamagedFilesSayWhatIsWrongAndWhere) {
  const std::size_t pump = kProject.find("Pump base");
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string Reason;
  };
  const TCase cases[] = {
      {"empty", "", "the file is empty"},
      {"blanks only", " \r\n", "the text is empty"},
      {"cut short", kProject.substr(0, 300), "no valid JSON"},
      {"compressed, cut short", Compressed(kProject).substr(0, 200),
       "compressed data is damaged or cut short"},
      {"compressed, its header only", Compressed(kProject).substr(0, 4),
       "the header of a compressed project file and holds no data"},
      {"compressed, bytes after it", Compressed(kProject) + "more",
       "bytes follow the end of its compressed data"},
      {"not UTF-8", Replaced(kProject, "Pump base", "Pump \xFF base"),
       "not UTF-8 (byte offset " + std::to_string(pump + 5) + ")"},
      {"compressed, not UTF-8", Compressed(Replaced(kProject, "Pump base", "Pump \xC0 base")),
       "inflated text is not UTF-8 (byte offset " + std::to_string(pump + 5) + ")"},
      {"too deep", "{\"FComment\":" + std::string(600, '[') + std::string(600, ']') + "}",
       "nests deeper than 512 levels (byte offset"},
      {"no object", "[" + kProject + "]", "no object"},
      {"two objects", kProject + kProject, "byte offset " + std::to_string(kProject.size())},
      {"misspelt literal", Replaced(kProject, "\"FEdgeLeft\":true", "\"FEdgeLeft\":ture"),
       "no valid JSON: Invalid value"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LoadText(FProject, c.Bytes), TLoadProjectStatus::lpError_InvalidFile);
    EXPECT_NE(FProject.LastLoadError().find(c.Reason), std::string::npos) << FProject.LastLoadError();
  }
}

// A value that is there but cannot be read, or a missing key that decides the design, refuses the file
// and names the key path (and the text found); the lenient reading beneath would have left a zero or a
// default in its place (a load dropped, uncracked concrete, the lowest strength).
TEST_F(TProjectFileTest, UnreadableOrMissingDesignValuesRefuseTheFile) {
  ASSERT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess);
  const std::string shear = R"("FVuy":{"FValue":-3,"FUnit":"fu_kN"})";
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Path;
    const char* Found;  // a part of the message: the text found, or "is missing"
  };
  const TCase cases[] = {
      {"load as text", Replaced(kProject, shear, R"("FVuy":{"FValue":"-3","FUnit":"fu_kN"})"),
       "\"FPositions[0].FLoads.FVuy\"", R"({"FValue":"-3","FUnit":"fu_kN"})"},
      {"misspelt unit", Replaced(kProject, shear, R"("FVuy":{"FValue":-3,"FUnit":"fu_kNN"})"),
       "\"FPositions[0].FLoads.FVuy\"", "fu_kNN"},
      {"bare number", Replaced(kProject, shear, R"("FVuy":-3)"), "\"FPositions[0].FLoads.FVuy\"",
       "holds -3,"},
      {"beyond the doubles", Replaced(kProject, shear, R"("FVuy":{"FValue":-1e309,"FUnit":"fu_kN"})"),
       "\"FPositions[0].FLoads.FVuy\"", "-1e309"},
      {"no number", Replaced(kProject, shear, R"("FVuy":{"FValue":null,"FUnit":"fu_kN"})"),
       "\"FPositions[0].FLoads.FVuy\"", "null"},
      {"load missing", Replaced(kProject, shear + ",", ""), "\"FPositions[0].FLoads.FVuy\"", "is missing"},
      {"Boolean as text", Replaced(kProject, R"("FIsCracked":true)", R"("FIsCracked":"true")"),
       "\"FPositions[0].FMaterial.FIsCracked\"", R"(holds "true")"},
      {"cracking missing", Replaced(kProject, R"("FIsCracked":false,)", ""),
       "\"FPositions[1].FMaterial.FIsCracked\"", "is missing"},
      {"unknown strength", Replaced(kProject, "\"ccs4000\"", "\"ccs4100\""),
       "\"FPositions[0].FMaterial.FACI_CompressiveStrength\"", "\"ccs4100\""},
      {"strength missing", Replaced(kProject, R"("FACI_CompressiveStrength":"ccs2500",)", ""),
       "\"FPositions[1].FMaterial.FACI_CompressiveStrength\"", "is missing"},
      {"anchor place as text", Replaced(kProject, R"("FValue":-80,)", R"("FValue":"-80",)"),
       "\"FPositions[0].FAnchorGroup.FPositions[0].FPositionY\"", "\"-80\""},
      {"member thickness missing",
       Replaced(kProject, R"("FConcrete":{"FThickness":{"FValue":10,"FUnit":"lu_in"},)", R"("FConcrete":{)"),
       "\"FPositions[1].FConcrete.FThickness\"", "is missing"},
      {"loads record of another kind",
       Replaced(kProject,
                R"("FLoads":{"FACI_LoadFactor":"lfACI318_Section_9_2","FBuiltUpGroutPads":false,)"
                R"("FSustainedLoad":true,)",
                R"("FLoads":7,"FUnused":{"FSustainedLoad":true,)"),
       "\"FPositions[0].FLoads\"", "holds 7,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSnapshot before(FProject);
    EXPECT_EQ(LoadText(FProject, c.Bytes), TLoadProjectStatus::lpError_InvalidFile);
    const std::string& message = FProject.LastLoadError();
    EXPECT_NE(message.find(c.Path), std::string::npos) << message;
    EXPECT_NE(message.find(c.Found), std::string::npos) << message;
    EXPECT_TRUE(TSnapshot(FProject) == before);
  }
}

// Keys that do not decide the design may be missing (defaults are the answer there), and keys this
// version does not know are passed over with a warning the caller can show, not in silence.
TEST_F(TProjectFileTest, UnknownKeysAreWarnedAboutAndKeysThatDecideNothingMayBeMissing) {
  const std::string extra = Replaced(
      Replaced(kProject, R"("FSustainedLoad":true,)", R"("FSustainedLoad":true,"FDeadLoadFactor":1.2,)"),
      R"("FComment":)", R"("FRevision":3,"FComment":)");
  ASSERT_EQ(LoadText(FProject, extra), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  ASSERT_EQ(FProject.LastLoadWarnings().size(), 2u);
  EXPECT_NE(FProject.LastLoadWarnings()[0].find("\"FPositions[0].FLoads.FDeadLoadFactor\""),
            std::string::npos)
      << FProject.LastLoadWarnings()[0];
  EXPECT_NE(FProject.LastLoadWarnings()[1].find("\"FProjectInfo.FRevision\""), std::string::npos)
      << FProject.LastLoadWarnings()[1];
  EXPECT_EQ(FProject.Positions()[0]->FLoads.FV_uy.GetValueIn(foundation::TForceUnit::fu_kN), -3);

  const std::string lean = Replaced(
      Replaced(Replaced(kProject, R"("FEC_CompressiveStrength":"C30_37",)", ""), R"(,"FEMail":""})", "}"),
      R"("FAnchorID":0,)", "");
  ASSERT_EQ(LoadText(FProject, lean), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  EXPECT_TRUE(FProject.LastLoadWarnings().empty());
  EXPECT_EQ(LoadText(FProject, kProject), TLoadProjectStatus::lpSuccess);
  EXPECT_TRUE(FProject.LastLoadWarnings().empty());
}

// The texts of the project information, each with a pointer into the model.
std::vector<std::string*> InfoTexts(TProjectInfo& aInfo) {
  std::vector<std::string*> texts = {&aInfo.FName, &aInfo.FNummer, &aInfo.FComment};
  for (TCustomInfo* contact : {&aInfo.FFirma, &aInfo.FBauherr, &aInfo.FPlaner})
    for (std::string* text : {&contact->FName, &contact->FContact, &contact->FAddress, &contact->FPhone,
                              &contact->FFax, &contact->FEMail})
      texts.push_back(text);
  return texts;
}

// What the window writes into the project information is saved and opens again: every field empty
// (the deadline edit cleared gives the empty date) and every field filled, a control character too.
TEST_F(TProjectFileTest, EveryProjectInformationFieldEmptyOrFilledOpensAgain) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "filled" : "empty");
    TProjectInfo& info = FProject.ProjectInfo();
    const std::vector<std::string*> texts = InfoTexts(info);
    for (std::size_t i = 0; i < texts.size(); ++i)
      *texts[i] = filled ? "Text " + std::to_string(i) + " \x01 end" : "";
    info.FDeadline.Value = filled ? 46446 : persistence::xPersistence::cEmptyDate;  // 46446: 2027-02-28
    const std::string saved = SavedText(FProject, "info.qorvat");
    // Strict JSON: the control character is escaped, the empty date written as the reader reads it.
    EXPECT_EQ(saved.find('\x01'), std::string::npos);
    EXPECT_NE(saved.find(filled ? R"("FDeadline":"2027-02-28")" : R"("FDeadline":null)"), std::string::npos);
    if (filled) {
      EXPECT_NE(saved.find(R"(\u0001)"), std::string::npos);
    }

    std::vector<std::string> expected;
    for (const std::string* text : texts) expected.push_back(*text);
    const double deadline = info.FDeadline.Value;
    FProject.New();
    ASSERT_EQ(FProject.LoadFromFile(FDir.File("info.qorvat")), TLoadProjectStatus::lpSuccess)
        << FProject.LastLoadError();
    EXPECT_TRUE(FProject.LastLoadWarnings().empty());
    const std::vector<std::string*> back = InfoTexts(FProject.ProjectInfo());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(*back[i], expected[i]) << i;
    EXPECT_EQ(FProject.ProjectInfo().FDeadline.Value, deadline);
  }
}

// A value of the project information decides nothing: one that cannot be read (an impossible date,
// a text of the wrong kind, a date of another kind) is left empty with a warning, and the design opens.
TEST_F(TProjectFileTest, UnreadableProjectInformationLoadsWithAWarning) {
  struct TCase {
    const char* Name;
    std::string From, To;
    const char* Path;
  };
  const TCase cases[] = {
      {"impossible date", R"("2026-03-15")", R"("2026-02-30")", "\"FProjectInfo.FDeadline\""},
      {"date as Boolean", R"("2026-03-15")", "true", "\"FProjectInfo.FDeadline\""},
      {"name as number", R"("FName":"Pump base")", R"("FName":17)", "\"FProjectInfo.FName\""},
      {"contact as list", R"("FName":"Ing. Lenz")", R"("FName":["Ing. Lenz"])",
       "\"FProjectInfo.FEngeneer.FName\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(LoadText(FProject, Replaced(kProject, c.From, c.To)), TLoadProjectStatus::lpSuccess)
        << FProject.LastLoadError();
    ASSERT_EQ(FProject.LastLoadWarnings().size(), 1u);
    EXPECT_NE(FProject.LastLoadWarnings()[0].find(c.Path), std::string::npos)
        << FProject.LastLoadWarnings()[0];
    EXPECT_EQ(FProject.Positions().Count(), 2u);
  }
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, R"("2026-03-15")", R"("2026-02-30")")),
            TLoadProjectStatus::lpSuccess);
  EXPECT_EQ(FProject.ProjectInfo().FDeadline.Value, persistence::xPersistence::cEmptyDate);
  // A file written with an empty deadline before it was read as one.
  ASSERT_EQ(LoadText(FProject, Replaced(kProject, R"("2026-03-15")", "null")), TLoadProjectStatus::lpSuccess)
      << FProject.LastLoadError();
  EXPECT_TRUE(FProject.LastLoadWarnings().empty());
  EXPECT_EQ(FProject.ProjectInfo().FDeadline.Value, persistence::xPersistence::cEmptyDate);
}

// Which of two equal keys counts would be a guess: a load appended by hand, or an edition written
// twice, refuses the file and names the key.
TEST_F(TProjectFileTest, ADuplicatedKeyRefusesTheFileAndIsNamed) {
  const std::string shear = R"("FVuy":{"FValue":-3,"FUnit":"fu_kN"})";
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Path;
  };
  const TCase cases[] = {
      {"load appended", Replaced(kProject, shear, shear + R"(,"FVuy":{"FValue":30,"FUnit":"fu_kN"})"),
       "\"FPositions[0].FLoads.FVuy\""},
      {"edition twice",
       Replaced(kProject, R"("FDesignMethodACI318":"dmACI318_14",)",
                R"("FDesignMethodACI318":"dmACI318_14","FDesignMethodACI318":"dmACI318_08",)"),
       "\"FPositions[0].FDesignMethodACI318\""},
      {"unit twice", Replaced(kProject, shear, R"("FVuy":{"FValue":-3,"FUnit":"fu_kN","FUnit":"fu_N"})"),
       "\"FPositions[0].FLoads.FVuy.FUnit\""},
      {"anchor key twice", Replaced(kProject, R"("FID":1,)", R"("FID":1,"FID":1,)"),
       "\"FPositions[0].FAnchorGroup.FPositions[1].FID\""},
      {"header twice", kProject.substr(0, kProject.size() - 1) + "," + kVersion + "}", "\"FVersion\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSnapshot before(FProject);
    EXPECT_EQ(LoadText(FProject, c.Bytes), TLoadProjectStatus::lpError_InvalidFile);
    const std::string& message = FProject.LastLoadError();
    EXPECT_NE(message.find(c.Path), std::string::npos) << message;
    EXPECT_NE(message.find("twice"), std::string::npos) << message;
    EXPECT_TRUE(TSnapshot(FProject) == before);
  }
}

// The program writes names and whole numbers: a number where a name belongs (a unit, a strength) or a
// fraction where an integer belongs refuses the file instead of being read as another value.
TEST_F(TProjectFileTest, NumbersWhereNamesOrIntegersBelongRefuseTheFile) {
  const std::string shear = R"("FVuy":{"FValue":-3,"FUnit":"fu_kN"})";
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Path;
  };
  const TCase cases[] = {
      // Read as ordinal 0 this was fu_N: 3 N instead of 3 kN.
      {"unit as number", Replaced(kProject, shear, R"("FVuy":{"FValue":-3,"FUnit":0.5})"),
       "\"FPositions[0].FLoads.FVuy\""},
      {"strength as number", Replaced(kProject, "\"ccs4000\"", "-0.5"),
       "\"FPositions[0].FMaterial.FACI_CompressiveStrength\""},
      {"edition as ordinal", Replaced(kProject, "\"dmACI318_14\"", "2"),
       "\"FPositions[0].FDesignMethodACI318\""},
      {"anchor id as fraction", Replaced(kProject, R"("FID":1,)", R"("FID":1.5,)"),
       "\"FPositions[0].FAnchorGroup.FPositions[1].FID\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LoadText(FProject, c.Bytes), TLoadProjectStatus::lpError_InvalidFile);
    EXPECT_NE(FProject.LastLoadError().find(c.Path), std::string::npos) << FProject.LastLoadError();
  }
  // A version that is no whole number is no version this program reads.
  EXPECT_NE(LoadText(FProject, Replaced(kProject, kVersion, kVersion + ".5")), TLoadProjectStatus::lpSuccess);
}

// A list object holds its items: a key beside them would be dropped by the next save, so it is warned
// about as every unknown key is.
TEST_F(TProjectFileTest, KeysBesideTheItemsOfAListAreWarnedAbout) {
  const std::string text =
      Replaced(kProject, R"({"FPositions":{"@Items":[)", R"({"FPositions":{"FNote":"x","@Items":[)");
  ASSERT_EQ(LoadText(FProject, text), TLoadProjectStatus::lpSuccess) << FProject.LastLoadError();
  ASSERT_EQ(FProject.LastLoadWarnings().size(), 1u);
  EXPECT_NE(FProject.LastLoadWarnings()[0].find("\"FPositions.FNote\""), std::string::npos)
      << FProject.LastLoadWarnings()[0];
}

}  // namespace
}  // namespace core
