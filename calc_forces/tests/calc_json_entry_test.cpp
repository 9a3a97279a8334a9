// The library's C entry, loaded from the built Dovetta.ResultingForces.so as the program loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "calc_forces/tests/forces_fixture.h"
#include "core/calc/calc_duebel_forces.h"

namespace calc_forces {
namespace {

using TCalcJson = int (*)(const char*, const char*, const char*, char**, char**);
using TCalcFreeText = void (*)(char*);

class CalcJsonEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    FHandle = dlopen(DOVETTA_RESULTING_FORCES_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(FHandle, nullptr) << dlerror();
    FCalcJson = reinterpret_cast<TCalcJson>(dlsym(FHandle, "CalcJson"));
    FFree = reinterpret_cast<TCalcFreeText>(dlsym(FHandle, "CalcFreeText"));
    ASSERT_NE(FCalcJson, nullptr);
    ASSERT_NE(FFree, nullptr);
  }
  void TearDown() override {
    if (FHandle != nullptr) dlclose(FHandle);
  }

  // Calls the entry; the texts it hands out are copied and freed by the library's own function.
  int Call(const std::string& aParam, const std::string& aAnchor, const char* aResult) {
    char* out = nullptr;
    char* error = nullptr;
    const int code = FCalcJson(aParam.c_str(), aAnchor.c_str(), aResult, &out, &error);
    FOut = out != nullptr ? out : "";
    FError = error != nullptr ? error : "";
    FHadOut = out != nullptr;
    FFree(out);
    FFree(error);
    return code;
  }

  static std::string AnchorDoc(double aKern) {
    core::TCalcDuebelForces anchor;
    anchor.FCoreDiameter = aKern;
    return anchor.ToJson();
  }

  void* FHandle = nullptr;
  TCalcJson FCalcJson = nullptr;
  TCalcFreeText FFree = nullptr;
  std::string FOut;
  std::string FError;
  bool FHadOut = false;
};

// The entry over live objects is not offered: objects cannot cross a boundary that hides every class.
TEST_F(CalcJsonEntry, OffersNoEntryOverLiveObjects) {
  EXPECT_EQ(dlsym(FHandle, "Calc"), nullptr);
}

TEST_F(CalcJsonEntry, ReturnsTheResultWithTheForces) {
  core::TDuebelResult r;
  test::AddKombi(r, 1, 40, 0, 0, 0, 0, 0);
  const std::string resultDoc = r.ToJson();
  ASSERT_EQ(Call(test::MakeParameter2x2()->ToJson(), AnchorDoc(16), resultDoc.c_str()), 0) << FError;
  core::TDuebelResult back;
  ASSERT_TRUE(back.FromJson(FOut));
  const auto& set = *back.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList[0];
  ASSERT_EQ(set.Count(), 4u);
  for (const auto& s : set) EXPECT_NEAR(s->FN, 10.0, 1e-9);  // 40 kN / 4
}

TEST_F(CalcJsonEntry, ReadsEachCallsOwnParametersWhenTheyChangeBetweenCalls) {
  // N = 40 kN on the centred group: 40/4 = 10 kN per anchor of the 2×2 group, 40/2 = 20 kN per anchor of
  // a pair on the x axis; a parameter text that does not read answers 2 whatever was read before.
  core::TDuebelResult r;
  test::AddKombi(r, 1, 40, 0, 0, 0, 0, 0);
  const std::string resultDoc = r.ToJson();
  const std::string group = test::MakeParameter2x2()->ToJson();
  auto pairParameter = test::MakeParameter2x2();
  pairParameter->FGeometry.FAnchorGroup.FPoints.Clear();
  pairParameter->FGeometry.FAnchorGroup.FPoints.NewPoint(-75, 0);
  pairParameter->FGeometry.FAnchorGroup.FPoints.NewPoint(75, 0);
  const std::string pair = pairParameter->ToJson();
  const struct {
    const std::string* Parameters;
    std::size_t Anchors;  // 0: the call fails
  } calls[] = {{&group, 4}, {&pair, 2}, {&group, 4}, {nullptr, 0}, {&group, 4}, {&pair, 2}, {&pair, 2}};
  for (const auto& c : calls) {
    if (c.Parameters == nullptr) {
      EXPECT_EQ(Call("{not json", AnchorDoc(16), resultDoc.c_str()), 2);
      continue;
    }
    ASSERT_EQ(Call(*c.Parameters, AnchorDoc(16), resultDoc.c_str()), 0) << FError;
    core::TDuebelResult back;
    ASSERT_TRUE(back.FromJson(FOut));
    const auto& set = *back.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList[0];
    ASSERT_EQ(set.Count(), c.Anchors);
    for (const auto& s : set) EXPECT_NEAR(s->FN, 40.0 / c.Anchors, 1e-9);
  }
}

// A slot is a line: its angle counts modulo 180°. Anchor 1 of the 2 × 2 group in a slot along x takes
// no V_y (the other three share 12 kN, 4 kN each) and a slot along y takes no V_z: −180°, 180° and
// 360° run along x as 0° does, −90°, 270° and 450° along y as 90° does. An oblique slot is refused
// naming the anchor, as the ACI 318 library refuses it.
TEST_F(CalcJsonEntry, ReadsASlotAngleModulo180AndRefusesAnObliqueSlotNamingTheAnchor) {
  const auto anchor1 = [&](double aAngle, double aVy, double aVz) {
    auto p = test::MakeParameter2x2();
    p->FBemessungsmethode = catalogue::TBemessungsmethodeType::Default;
    p->FGeometry.FAnchorGroup.FRingspalt = true;
    p->FGeometry.FAnchorGroup.FPoints[0]->FIsSlottedHole = true;
    p->FGeometry.FAnchorGroup.FPoints[0]->FHoleAngle = aAngle;
    core::TDuebelResult r;
    test::AddKombi(r, 1, 0, aVy, aVz, 0, 0, 0);
    const std::string resultDoc = r.ToJson();
    EXPECT_EQ(Call(p->ToJson(), AnchorDoc(16), resultDoc.c_str()), 0) << FError;
    core::TDuebelResult back;
    EXPECT_TRUE(back.FromJson(FOut));
    const auto& set = *back.FLastkombinationen[0]->FLastfallResultList[0]->FSchnittkraftList[0];
    return std::pair{set[0]->FVyiVy, set[0]->FVziVz};
  };
  for (const double angle : {0.0, 180.0, -180.0, 360.0}) {
    SCOPED_TRACE(angle);
    EXPECT_NEAR(anchor1(angle, 12, 0).first, 0.0, 1e-12);
    EXPECT_NEAR(anchor1(angle, 0, 12).second, 3.0, 1e-12);
  }
  for (const double angle : {90.0, -90.0, 270.0, 450.0}) {
    SCOPED_TRACE(angle);
    EXPECT_NEAR(anchor1(angle, 12, 0).first, 3.0, 1e-12);
    EXPECT_NEAR(anchor1(angle, 0, 12).second, 0.0, 1e-12);
  }
  auto p = test::MakeParameter2x2();
  p->FGeometry.FAnchorGroup.FPoints[2]->FIsSlottedHole = true;
  p->FGeometry.FAnchorGroup.FPoints[2]->FHoleAngle = 45;
  core::TDuebelResult r;
  test::AddKombi(r, 1, 0, 12, 0, 0, 0, 0);
  const std::string resultDoc = r.ToJson();
  EXPECT_EQ(Call(p->ToJson(), AnchorDoc(16), resultDoc.c_str()), 2);
  EXPECT_NE(FError.find("The parameter document cannot be read: the key "
                        "\"FGeometry.FAnchorGroup.FPoints[2].FHoleAngle\" holds 45, which makes the slotted "
                        "hole of anchor 3 oblique"),
            std::string::npos)
      << FError;
}

TEST_F(CalcJsonEntry, AnswersOneWithTheEntriesInTheResult) {
  core::TDuebelResult r;
  test::AddKombi(r, 1, 40, 0, 0, 0, 0, 0);
  const std::string resultDoc = r.ToJson();
  ASSERT_EQ(Call(test::MakeParameter2x2()->ToJson(), AnchorDoc(0), resultDoc.c_str()), 1);
  core::TDuebelResult back;
  ASSERT_TRUE(back.FromJson(FOut));
  EXPECT_EQ(back.FPlausibilityList.Count(), 2u);
}

TEST_F(CalcJsonEntry, TurnsAnyErrorIntoCodeTwoWithAMessage) {
  core::TDuebelResult r;
  const std::string resultDoc = r.ToJson();
  const std::string before = resultDoc;
  EXPECT_EQ(Call("{not json", AnchorDoc(16), resultDoc.c_str()), 2);
  EXPECT_FALSE(FError.empty());
  EXPECT_FALSE(FHadOut);
  EXPECT_EQ(resultDoc, before);
  EXPECT_EQ(Call(test::MakeParameter2x2()->ToJson(), AnchorDoc(16), "[1, 2]"), 2);
  EXPECT_FALSE(FError.empty());
  EXPECT_EQ(FCalcJson(nullptr, nullptr, nullptr, nullptr, nullptr), 2);
}

// A document the entry cannot read is named in the message, with the byte offset where its text stops
// being JSON (after the brace of "{not json", at once for "]]").
TEST_F(CalcJsonEntry, NamesTheDocumentItCannotReadAndWhereItsTextFails) {
  const std::string parameters = test::MakeParameter2x2()->ToJson();
  const std::string anchor = AnchorDoc(16);
  const std::string result = core::TDuebelResult().ToJson();
  const struct {
    const char* Name;
    std::string Parameters;
    std::string Anchor;
    std::string Result;
    const char* Message;
  } cases[] = {
      {"parameters", "{not json", anchor, result,
       "The parameter document is not JSON: Missing a name for object member. at offset 1"},
      {"anchor", parameters, "]]", result, "The anchor document is not JSON: Invalid value. at offset 0"},
      {"result", parameters, anchor, "{not json",
       "The result document is not JSON: Missing a name for object member. at offset 1"},
      {"anchor not an object", parameters, "[1, 2]", result, "The anchor document is not a JSON object"},
      {"result not an object", parameters, anchor, "[1, 2]", "The result document is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Call(c.Parameters, c.Anchor, c.Result.c_str()), 2);
    EXPECT_NE(FError.find(c.Message), std::string::npos) << FError;
  }
}

}  // namespace
}  // namespace calc_forces
