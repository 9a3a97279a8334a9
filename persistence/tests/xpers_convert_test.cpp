// The value converters: a double member takes a shorter way to and from its node than the other float
// members; both ways must give the same nodes and the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "persistence/xpers.h"

namespace xpers_convert_test {

using namespace persistence::xPers;
using persistence::TFloatFlavour;
using persistence::TypeInfoOf;

constexpr double cInf = std::numeric_limits<double>::infinity();
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

// Finite values of every kind, the largest and smallest, a subnormal, negative zero and the non-finite.
const double cDoubles[] = {0.0,      -0.0, 1.5,   -2.25, 1e300, -1e-300, std::numeric_limits<double>::max(),
                           4.9e-324, cInf, -cInf, cNaN};

// The text of a node, for comparing two nodes: kind, then the number's bits or the text.
std::string Describe(const TPersistValue* aNode) {
  if (!aNode) return "none";
  if (const auto* number = aNode->As<TPersistValue_Number>()) {
    const double value = number->Value();
    return "number " + std::to_string(std::signbit(value)) + " " + std::to_string(value);
  }
  if (const auto* text = aNode->As<TPersistValue_String>()) return "text " + std::string(text->Value());
  if (aNode->As<TPersistValue_Null>()) return "null";
  return "other";
}

TEST(TPersistConvert, WritesADoubleMemberAsFromDoubleWritesItsValue) {
  for (const bool asString : {false, true}) {
    for (const double value : cDoubles) {
      TPersist persist;
      persist.Options().PersistInfinityAsString = asString;
      persist.Options().PersistNanAsString = asString;
      const TPersistValuePtr member = persist.FromValue(&value, TypeInfoOf<double>(), nullptr);
      const TPersistValuePtr general = persist.FromFloat(value, TFloatFlavour::Double);
      EXPECT_EQ(Describe(member.get()), Describe(general.get())) << value << " as string " << asString;
    }
  }
  // Hand-checked anchors of the table: 1.5 stays a number, infinity is null unless written as text.
  TPersist persist;
  const double oneAndAHalf = 1.5;
  EXPECT_EQ(Describe(persist.FromValue(&oneAndAHalf, TypeInfoOf<double>(), nullptr).get()),
            "number 0 " + std::to_string(1.5));
  EXPECT_EQ(Describe(persist.FromValue(&cInf, TypeInfoOf<double>(), nullptr).get()), "null");
}

TEST(TPersistConvert, ReadsADoubleMemberAsToFloatDirectReadsItsNode) {
  TPersist persist;
  persist.Options().PersistInfinityAsString = true;
  persist.Options().PersistNanAsString = true;
  std::vector<TPersistValuePtr> nodes;
  for (const double value : cDoubles) nodes.push_back(persist.NewNode<TPersistValue_Number>(value));
  nodes.push_back(persist.FromNull());
  nodes.push_back(persist.FromString("Infinity"));
  nodes.push_back(persist.FromString("NaN"));
  nodes.push_back(persist.FromString("2.5"));  // not taken: untyped loading is off
  nodes.push_back(persist.FromBoolean(true));
  nodes.push_back(nullptr);
  for (const TPersistValuePtr& node : nodes) {
    double member = 7.0, general = 7.0;
    const bool memberTaken = persist.TryToValue(node.get(), TypeInfoOf<double>(), &member, nullptr);
    const bool generalTaken = persist.ToFloatDirect(node.get(), TFloatFlavour::Double, general);
    EXPECT_EQ(memberTaken, generalTaken) << Describe(node.get());
    if (std::isnan(general)) {
      EXPECT_TRUE(std::isnan(member)) << Describe(node.get());
    } else {
      EXPECT_EQ(member, general) << Describe(node.get());
      EXPECT_EQ(std::signbit(member), std::signbit(general)) << Describe(node.get());
    }
  }
  // Hand-checked anchors: a number node is taken as it is, null is NaN, a boolean is refused.
  double value = 7.0;
  ASSERT_TRUE(persist.TryToValue(nodes[3].get(), TypeInfoOf<double>(), &value, nullptr));
  EXPECT_EQ(value, -2.25);
  ASSERT_TRUE(persist.TryToValue(persist.FromNull().get(), TypeInfoOf<double>(), &value, nullptr));
  EXPECT_TRUE(std::isnan(value));
  value = 7.0;
  EXPECT_FALSE(persist.TryToValue(persist.FromBoolean(true).get(), TypeInfoOf<double>(), &value, nullptr));
  EXPECT_EQ(value, 7.0);
}

}  // namespace xpers_convert_test
