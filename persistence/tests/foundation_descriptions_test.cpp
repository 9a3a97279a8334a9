// The JSON shape of foundation's quantities, points and point lists in both frameworks: the texts a
// document with such fields must produce (written by hand from the shapes the descriptions promise),
// and the stored numbers coming back bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "persistence/quantity_descriptions.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpersistence_utils.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/unit_state_guard.h"

namespace foundation_descriptions_test {

namespace xPers = persistence::xPers;
namespace xp = persistence::xPersistence;
using namespace foundation;

class THolder {
 public:
  virtual ~THolder() = default;
  TLengthValue FLength;
  std::unique_ptr<TForceValue> FForce = std::make_unique<TForceValue>();
  TStressValueRecord FStrength;
  TPosition3DValue FPosition;
  TPoint2D FCorner;
  TDblRect FBox;
  TPoint3DList FOutline;
  TGeometryPoints2D<> FPlate;
  TPointList2D FPolygon;
  DV_CLASS(THolder, void, "DescriptionTest")
  static void DvDescribe(persistence::TClassBuilder<THolder>& c) {
    c.Field(DV_FIELD(FLength));
    c.Field(DV_FIELD(FForce));
    c.Field(DV_FIELD(FStrength));
    c.Field(DV_FIELD(FPosition));
    c.Field(DV_FIELD(FCorner));
    c.Field(DV_FIELD(FBox));
    c.Field(DV_FIELD(FOutline));
    c.Field(DV_FIELD(FPlate));
    c.Field(DV_FIELD(FPolygon));
  }
};

void Fill(THolder& h) {
  h.FLength.SetValueAndUnit(2.5, lu_in, true);
  h.FForce->SetValueAndUnit(12.5, fu_kN, true);
  h.FStrength.SetValueAndUnit(2500, su_psi, true);
  h.FPosition.SetValueAndUnit(TPoint3D{1.5, -2, 0.25}, lu_cm, true);
  h.FCorner = {-40, 0.1};
  h.FBox = {0, 5, 10, 0};
  h.FOutline.Add(0, 0, 0);
  h.FOutline.Add(100, 50, -1);
  h.FPlate.New(-40, 25.4, lu_mm);
  h.FPolygon = {{1, 2}};
}

// Each quantity as its stored number and unit; points as their coordinates; lists in the list form.
const std::string cQuantities =
    R"("FLength":{"FValue":2.5,"FUnit":"lu_in"},"FForce":{"FValue":12.5,"FUnit":"fu_kN"},)"
    R"("FStrength":{"FValue":2500,"FUnit":"su_psi"},)"
    R"("FPosition":{"FValue":{"x":1.5,"y":-2,"z":0.25},"FUnit":"lu_cm"},)";
const std::string cPoints = R"("FCorner":{"x":-40,"y":0.1},"FBox":{"Left":0,"Top":5,"Right":10,"Bottom":0},)"
                            R"("FOutline":{"@Items":[{"x":0,"y":0,"z":0},{"x":100,"y":50,"z":-1}]},)";
const std::string cPlatePoint = R"("FX":{"FValue":-40,"FUnit":"lu_mm"},"FY":{"FValue":25.4,"FUnit":"lu_mm"})";
const std::string cPolygon = R"("FPolygon":[{"x":1,"y":2}])";
// The calculation documents end an item with its type, the project file begins with it.
const std::string cCalculationDocument = "{" + cQuantities + cPoints + R"("FPlate":{"@Items":[{)" +
                                         cPlatePoint + R"(,"@Type":"CustomPoints.TGeometryPoint2D"}]},)" +
                                         cPolygon + "}";
const std::string cProjectFile = "{" + cQuantities + cPoints +
                                 R"("FPlate":{"@Items":[{"@Type":"CustomPoints.TGeometryPoint2D",)" +
                                 cPlatePoint + "}]}," + cPolygon + "}";

const xp::TPersistInstanceOptions cProjectSave =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord);
const xp::TPersistInstanceOptions cProjectLoad =
    xp::TPersistInstanceOptions::FromWord(xp::kProjectFileLoadOptionsWord);
const xp::TPersistSaveOptions cCompact{xp::TPersistSaveCompressed::pscUncompressed,
                                       xp::TPersistSaveOutput::psoCompact};

std::string SaveDocument(const THolder& h) {
  return xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(h);
}
bool LoadDocument(const std::string& text, THolder& h) {
  return xPers::TPersist_Json_Jdo::Object_LoadFromJsonString(text, h);
}
std::string SaveProject(const THolder& h) {
  return xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(h), cProjectSave, cCompact);
}
bool LoadProject(const std::string& text, THolder& h) {
  return xp::TPersistUtils::Object_LoadFromJson(text, persistence::InstanceOf(h), cProjectLoad);
}

// A display unit of every quantity in the model other than the stored one: the text must not change.
void SwitchDisplayUnits() {
  TLengthValue::SetGlobalUnit(lu_ft);
  TForceValue::SetGlobalUnit(fu_lbf);
  TStressValue::SetGlobalUnit(su_N_mm2);
  TPosition3DValue::SetGlobalUnit(lu_in);
}

}  // namespace foundation_descriptions_test

using namespace foundation_descriptions_test;

TEST(FoundationDescriptions, WriteTheStoredNumberAndUnitWhateverTheDisplayUnits) {
  test_support::UnitStateGuard guard;
  SwitchDisplayUnits();
  THolder holder;
  Fill(holder);
  EXPECT_EQ(SaveDocument(holder), cCalculationDocument);
  EXPECT_EQ(SaveProject(holder), cProjectFile);
}

TEST(FoundationDescriptions, LoadingReplacesValuesUnitsAndPoints) {
  test_support::UnitStateGuard guard;
  struct Case {
    const char* name;
    const std::string& text;
    bool (*load)(const std::string&, THolder&);
    std::string (*save)(const THolder&);
  };
  const Case cases[] = {{"calculation document", cCalculationDocument, &LoadDocument, &SaveDocument},
                        {"project file", cProjectFile, &LoadProject, &SaveProject}};
  for (const Case& c : cases) {
    THolder holder;  // other values, other units and more points than the text holds
    holder.FLength.SetValueAndUnit(7, lu_m, true);
    holder.FStrength.SetValueAndUnit(30, su_N_mm2, true);
    holder.FOutline.Add(1, 1, 1);
    holder.FOutline.Add(2, 2, 2);
    holder.FOutline.Add(3, 3, 3);
    holder.FPlate.New(1, 1, lu_in);
    holder.FPlate.New(2, 2, lu_in);
    SwitchDisplayUnits();
    ASSERT_TRUE(c.load(c.text, holder)) << c.name;
    EXPECT_EQ(holder.FLength.InternalUnit(), lu_in) << c.name;
    EXPECT_EQ(holder.FLength.GetValueIn(lu_in), 2.5) << c.name;
    EXPECT_EQ(holder.FOutline.Count(), 2) << c.name;
    ASSERT_EQ(holder.FPlate.Count(), 1) << c.name;
    EXPECT_EQ(holder.FPlate.Items(0).X().GetValueIn(lu_mm), -40) << c.name;
    EXPECT_EQ(c.save(holder), c.text) << c.name;
  }
}

TEST(FoundationDescriptions, GiveBackTheStoredDoubleBitForBit) {
  // Values of up to 15 significant digits, as typed in or taken from a table, across the range.
  const double values[] = {0.1,  25.4,          -3.3333333333333, 123456789.012345,
                           1e-7, 6.02214076e23, 2.5e-310,         1.7976931348623e308};
  struct Framework {
    const char* name;
    bool (*load)(const std::string&, THolder&);
    std::string (*save)(const THolder&);
  };
  const Framework frameworks[] = {{"calculation document", &LoadDocument, &SaveDocument},
                                  {"project file", &LoadProject, &SaveProject}};
  for (const Framework& f : frameworks)
    for (double value : values) {
      THolder source;
      source.FLength.SetValueAndUnit(value, lu_m, true);
      source.FPosition.SetValueAndUnit(TPoint3D{value, -value, 0}, lu_m, true);
      THolder loaded;
      ASSERT_TRUE(f.load(f.save(source), loaded)) << f.name << " " << value;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(loaded.FLength.GetValueIn(lu_m)),
                std::bit_cast<std::uint64_t>(value))
          << f.name << " " << value;
      EXPECT_EQ(loaded.FLength.InternalUnit(), lu_m);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(loaded.FPosition.GetValueIn(lu_m).y),
                std::bit_cast<std::uint64_t>(-value))
          << f.name << " " << value;
    }
}

TEST(FoundationDescriptions, CoverEveryMemberAndGiveBackEveryField) {
  test_support::ExpectEveryFieldRoundTrips<THolder>();
}

namespace foundation_descriptions_test {

// The quantity members of THolder, each with a number that is not its old one and a unit that is not its
// old one, written in the shape a damage gives them. The old values are whole numbers, exact in binary.
struct TQuantityTexts {
  std::string Length, Force, Strength, Position;
};

void FillOld(THolder& h, int& changes) {
  h.FLength.SetValueAndUnit(1, lu_in, true);
  h.FLength.SetOnChange([&changes] { ++changes; });
  h.FForce->SetValueAndUnit(2, fu_kN, true);
  h.FStrength.SetValueAndUnit(3, su_ksi, true);
  h.FStrength.FOnChange = [&changes] { ++changes; };
  h.FPosition.SetValueAndUnit(TPoint3D{4, 5, 6}, lu_cm, true);
}

void ExpectOld(const THolder& h, const std::string& context) {
  EXPECT_EQ(h.FLength.InternalUnit(), lu_in) << context;
  EXPECT_EQ(h.FLength.GetValueIn(lu_in), 1) << context;
  EXPECT_EQ(h.FForce->InternalUnit(), fu_kN) << context;
  EXPECT_EQ(h.FForce->GetValueIn(fu_kN), 2) << context;
  EXPECT_EQ(h.FStrength.FUnit, su_ksi) << context;
  EXPECT_EQ(h.FStrength.FValue, 3) << context;
  EXPECT_EQ(h.FPosition.InternalUnit(), lu_cm) << context;
  const TPoint3D position = h.FPosition.GetValueIn(lu_cm);
  EXPECT_EQ(position.x, 4) << context;
  EXPECT_EQ(position.y, 5) << context;
  EXPECT_EQ(position.z, 6) << context;
}

std::string DocumentOf(const TQuantityTexts& t) {
  return R"({"FLength":)" + t.Length + R"(,"FForce":)" + t.Force + R"(,"FStrength":)" + t.Strength +
         R"(,"FPosition":)" + t.Position + "}";
}

struct TFramework {
  const char* name;
  bool (*load)(const std::string&, THolder&);
};
const TFramework cFrameworks[] = {{"calculation document", &LoadDocument}, {"project file", &LoadProject}};

}  // namespace foundation_descriptions_test

// A number is only meaningful with its unit: a damaged quantity whose number or unit cannot be read must
// not mix the new number with the old unit (25.4 meant in millimetres would become 25.4 inches) or the old
// number with a new unit. It keeps its old value and unit, as other unreadable members are kept.
TEST(FoundationDescriptions, KeepAQuantityWhoseNumberOrUnitCannotBeRead) {
  test_support::UnitStateGuard guard;
  const std::string point = R"({"x":25.4,"y":25.4,"z":25.4})";
  const struct {
    const char* damage;
    TQuantityTexts texts;
  } cases[] = {
      {"unknown unit name",
       {R"({"FValue":25.4,"FUnit":"lu_bogus"})", R"({"FValue":25.4,"FUnit":"fu_bogus"})",
        R"({"FValue":25.4,"FUnit":"su_bogus"})", R"({"FValue":)" + point + R"(,"FUnit":"lu_bogus"})"}},
      {"unit ordinal out of range",
       {R"({"FValue":25.4,"FUnit":99})", R"({"FValue":25.4,"FUnit":99})", R"({"FValue":25.4,"FUnit":-1})",
        R"({"FValue":)" + point + R"(,"FUnit":99})"}},
      {"unit missing",
       {R"({"FValue":25.4})", R"({"FValue":25.4})", R"({"FValue":25.4})", R"({"FValue":)" + point + "}"}},
      {"value missing",
       {R"({"FUnit":"lu_mm"})", R"({"FUnit":"fu_N"})", R"({"FUnit":"su_psi"})", R"({"FUnit":"lu_mm"})"}},
      {"value a string",
       {R"({"FValue":"25.4","FUnit":"lu_mm"})", R"({"FValue":"25.4","FUnit":"fu_N"})",
        R"({"FValue":"25.4","FUnit":"su_psi"})", R"({"FValue":"25.4","FUnit":"lu_mm"})"}},
      {"value of another kind, a coordinate a string",
       {R"({"FValue":true,"FUnit":"lu_mm"})", R"({"FValue":{},"FUnit":"fu_N"})",
        R"({"FValue":[25.4],"FUnit":"su_psi"})",
        R"({"FValue":{"x":25.4,"y":"25.4","z":25.4},"FUnit":"lu_mm"})"}},
  };
  for (const TFramework& f : cFrameworks)
    for (const auto& c : cases) {
      const std::string context = std::string(f.name) + ", " + c.damage;
      THolder holder;
      int changes = 0;
      FillOld(holder, changes);
      ASSERT_TRUE(f.load(DocumentOf(c.texts), holder)) << context;
      ExpectOld(holder, context);
      EXPECT_EQ(changes, 0) << context;
    }
}

TEST(FoundationDescriptions, LoadAWholeQuantityWithoutCallingItsCallback) {
  test_support::UnitStateGuard guard;
  const TQuantityTexts valid{R"({"FValue":25.4,"FUnit":"lu_mm"})", R"({"FValue":0.5,"FUnit":"fu_N"})",
                             R"({"FValue":2500,"FUnit":"su_psi"})",
                             R"({"FValue":{"x":-1,"y":0.25,"z":7},"FUnit":"lu_mm"})"};
  for (const TFramework& f : cFrameworks) {
    THolder holder;
    int changes = 0;
    FillOld(holder, changes);
    ASSERT_TRUE(f.load(DocumentOf(valid), holder)) << f.name;
    EXPECT_EQ(holder.FLength.InternalUnit(), lu_mm) << f.name;
    EXPECT_EQ(holder.FLength.GetValueIn(lu_mm), 25.4) << f.name;
    EXPECT_EQ(holder.FForce->InternalUnit(), fu_N) << f.name;
    EXPECT_EQ(holder.FForce->GetValueIn(fu_N), 0.5) << f.name;
    EXPECT_EQ(holder.FStrength.FUnit, su_psi) << f.name;
    EXPECT_EQ(holder.FStrength.FValue, 2500) << f.name;
    EXPECT_EQ(holder.FPosition.InternalUnit(), lu_mm) << f.name;
    const TPoint3D position = holder.FPosition.GetValueIn(lu_mm);
    EXPECT_EQ(position.x, -1) << f.name;
    EXPECT_EQ(position.y, 0.25) << f.name;
    EXPECT_EQ(position.z, 7) << f.name;
    EXPECT_EQ(changes, 0) << f.name;
  }
}

namespace foundation_descriptions_test {

// Whether the general conversion takes the node for a value of the type (into a value of its own).
bool GenerallyTaken(xPers::TPersist& aPersist, const xPers::TPersistValue* aNode,
                    const persistence::TTypeInfo& aType) {
  void* value = aType.NewValue();
  const bool taken = aPersist.TryToValue(aNode, aType, value, nullptr);
  aType.DeleteValue(value);
  return taken;
}

}  // namespace foundation_descriptions_test

// Whether a quantity can be read is asked of its number and unit before either is stored; the number and
// the unit are checked on a shorter way than the conversion that stores them. Under every option that
// changes what the conversion takes, a quantity is loaded exactly when the conversion takes both.
TEST(FoundationDescriptions, LoadAQuantityExactlyWhenItsNumberAndUnitConvert) {
  test_support::UnitStateGuard guard;
  const char* values[] = {"25.4", "-0", "null", R"("25.4")", R"("NaN")", R"("Infinity")", "true", "{}"};
  const char* units[] = {R"("su_psi")", R"("SU_PSI")", "1",          "1.9", "99",
                         "-1",          R"("1")",      R"("bogus")", "null"};
  const persistence::TRecordInfo& record = persistence::RecordInfoOf<TStressValueRecord>();
  const persistence::TTypeInfo* valueType = nullptr;
  const persistence::TTypeInfo* unitType = nullptr;
  for (const persistence::TFieldInfo& field : record.Fields())
    (field.Name == "FValue" ? valueType : unitType) = field.Type;
  ASSERT_NE(valueType, nullptr);
  ASSERT_NE(unitType, nullptr);
  const xPers::TPersist::TOptions saved = xPers::TPersist::DefaultOptions();
  for (const bool lenient : {false, true}) {
    xPers::TPersist::DefaultOptions().AllowLoadFromUntyped = lenient;
    xPers::TPersist::DefaultOptions().PersistNanAsString = lenient;
    xPers::TPersist::DefaultOptions().PersistInfinityAsString = lenient;
    for (const char* value : values)
      for (const char* unit : units) {
        const std::string member = std::string(R"({"FValue":)") + value + R"(,"FUnit":)" + unit + "}";
        const std::string context = member + (lenient ? " lenient" : " strict");
        xPers::TPersist persist;
        xPers::TPersistValue_Object* nodes = nullptr;
        ASSERT_TRUE(xPers::TPersist_Json_Jdo::PersistObject_LoadFromJsonString(member, &persist, nodes))
            << context;
        const bool expected = GenerallyTaken(persist, nodes->Get_Value("FValue"), *valueType) &&
                              GenerallyTaken(persist, nodes->Get_Value("FUnit"), *unitType);
        THolder holder;
        holder.FStrength.SetValueAndUnit(3, su_ksi, true);
        ASSERT_TRUE(LoadDocument(R"({"FStrength":)" + member + "}", holder)) << context;
        EXPECT_EQ(holder.FStrength.FUnit != su_ksi || holder.FStrength.FValue != 3, expected) << context;
      }
  }
  xPers::TPersist::DefaultOptions() = saved;
  // Hand-checked anchors: 25.4 psi is taken under either option set, a text number only when lenient.
  THolder holder;
  ASSERT_TRUE(LoadDocument(R"({"FStrength":{"FValue":25.4,"FUnit":"su_psi"}})", holder));
  EXPECT_EQ(holder.FStrength.FValue, 25.4);
  EXPECT_EQ(holder.FStrength.FUnit, su_psi);
  holder.FStrength.SetValueAndUnit(3, su_ksi, true);
  ASSERT_TRUE(LoadDocument(R"({"FStrength":{"FValue":"25.4","FUnit":"su_psi"}})", holder));
  EXPECT_EQ(holder.FStrength.FValue, 3);
}
