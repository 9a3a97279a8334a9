/*
 * Checks the JSON form of parameter classes with two small sample classes, one nested in the
 * other. Each lists its fields in DvDescribe, and both JSON and SetJSON work from that
 * description. The last test pins names, counts and positions of enumerations used by the real
 * parameters.
 */
#include "core/app/model/custom_parameter.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/model/anchor_types.h"
#include "core/app/model/common_types.h"
#include "persistence/xpersistence_errors.h"

namespace core {
namespace {

class TSampleNested : public TCustomParameter {
 public:
  std::int32_t FCount = 0;
  void Init() override { FCount = 3; }
  DV_CLASS(TSampleNested, TCustomParameter, "CustomParameterTest")
  static void DvDescribe(persistence::TClassBuilder<TSampleNested>& c) { c.Field(DV_FIELD(FCount)); }
};

// Has one field of each kind under test: a text, an enumeration and an owned object that starts as
// null. The order of the Field calls is the order of the keys in the JSON text.
class TSampleParameter : public TCustomParameter {
 public:
  std::string FName;
  TLangloch FLangloch = TLangloch::llNone;
  std::unique_ptr<TSampleNested> FNested;
  void Init() override {}
  DV_CLASS(TSampleParameter, TCustomParameter, "CustomParameterTest")
  static void DvDescribe(persistence::TClassBuilder<TSampleParameter>& c) {
    c.Field(DV_FIELD(FName));
    c.Field(DV_FIELD(FLangloch));
    c.Field(DV_FIELD(FNested));
  }
};

TEST(TCustomParameter, JsonIsTheCompactTextOfTheActualClass) {
  TSampleParameter p;
  // Holds a quote and a slash, as both are escaped in the output: a"b/ becomes a\"b\/.
  p.FName = "a\"b/";
  p.FLangloch = TLangloch::llVertical;
  p.FNested = std::make_unique<TSampleNested>();
  p.FNested->FCount = 7;
  // The call goes through the base class, yet the fields of the derived class must be written.
  const TCustomParameter& base = p;
  EXPECT_EQ(base.JSON(), R"({"FName":"a\"b\/","FLangloch":"llVertical","FNested":{"FCount":7}})");
}

TEST(TCustomParameter, SetJsonCreatesMissingObjectsAndKeepsAbsentKeys) {
  TSampleParameter p;
  p.FName = "kept";
  // FNested is still null here, so SetJSON must create the object before it can set FCount to 5;
  // FName is left out of the text and keeps its value.
  p.SetJSON(R"({"FLangloch":"llHorizontal","FNested":{"FCount":5}})");
  EXPECT_EQ(p.FName, "kept");
  EXPECT_EQ(p.FLangloch, TLangloch::llHorizontal);
  ASSERT_NE(p.FNested, nullptr);
  EXPECT_EQ(p.FNested->FCount, 5);
}

TEST(TCustomParameter, SetJsonRefusesTextThatIsNoObjectAndChangesNothing) {
  TSampleParameter p;
  p.FName = "kept";
  // The third text breaks off right after the key FName, so a reader that cleared the field before
  // it met the error would lose "kept".
  for (const char* text : {"", "[1]", "{\"FName\":", "nonsense"})
    EXPECT_THROW(p.SetJSON(text), persistence::xPersistence::EJsonPersistError) << text;
  EXPECT_EQ(p.FName, "kept");
}

TEST(TCustomParameter, EnumerationsCarryTheirModuleAndOrder) {
  // Positions count from 0, so with 15 values the last one is at 14. A value inserted or moved in
  // the enumeration shifts these positions and fails the test.
  EXPECT_EQ(persistence::EnumInfoOf<TAnchorArrangement>().Count(), 15);
  EXPECT_EQ(persistence::EnumInfoOf<TAnchorArrangement>().NameOf(14), "da8_0");
  // The prefix is the module name the enumeration was declared with, not the C++ namespace core.
  EXPECT_EQ(persistence::EnumInfoOf<TLoadProjectStatus>().QualifiedName(), "CommonTypes.TLoadProjectStatus");
  EXPECT_EQ(persistence::EnumInfoOf<TDesignMethodACI318Type>().NameOf(3), "dmACI318_14");
  EXPECT_EQ(persistence::EnumInfoOf<TInfoTyp>().NameOf(3), "itPlaner");
}

}  // namespace
}  // namespace core
