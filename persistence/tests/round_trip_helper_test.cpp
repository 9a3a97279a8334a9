// The round-trip helper the persisted classes are tested with: it passes for described models of both
// frameworks, and it fails for a field that does not come back and for a member a description forgets.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "test_support/persistence_round_trip.h"
#include "test_support/xpers_test_model.h"
#include "test_support/xpersistence_test_model.h"

namespace round_trip_helper_test {

namespace xPers = persistence::xPers;
namespace xp = persistence::xPersistence;

// Two fields under one JSON name: the readers give both the first one's value.
class TClashing {
 public:
  virtual ~TClashing() = default;
  std::int32_t FFirst = 0;
  std::int32_t FSecond = 0;
  DV_CLASS(TClashing, void, "RoundTripTest")
  static void DvDescribe(persistence::TClassBuilder<TClashing>& c) {
    c.Field(DV_FIELD(FFirst), xPers::Persist("Same"), xp::Persist("Same"));
    c.Field(DV_FIELD(FSecond), xPers::Persist("Same"), xp::Persist("Same"));
  }
};

// A description that forgets a member, held by a class whose own description is complete.
class TForgetful {
 public:
  virtual ~TForgetful() = default;
  double FKept = 0;
  double FForgotten = 0;
  DV_CLASS(TForgetful, void, "RoundTripTest")
  static void DvDescribe(persistence::TClassBuilder<TForgetful>& c) { c.Field(DV_FIELD(FKept)); }
};

class TOwner {
 public:
  virtual ~TOwner() = default;
  std::unique_ptr<TForgetful> FPart;
  DV_CLASS(TOwner, void, "RoundTripTest")
  static void DvDescribe(persistence::TClassBuilder<TOwner>& c) { c.Field(DV_FIELD(FPart)); }
};

}  // namespace round_trip_helper_test

using namespace round_trip_helper_test;

TEST(ExpectEveryFieldRoundTrips, PassesForTheTestModelsOfBothFrameworks) {
  test_support::ExpectEveryFieldRoundTrips<xpers_test::TCalcDocument>();
  test_support::ExpectEveryFieldRoundTrips<xpersistence_test::TRoot>();
}

TEST(ExpectEveryFieldRoundTrips, NamesAFieldThatDoesNotComeBackInEitherFramework) {
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    test_support::ExpectEveryFieldRoundTrips<TClashing>();
  }
  // The documents keep the later of two equal names, so one field comes back with the other's value,
  // which the text alone hides; the project file refuses the text with two equal names.
  int document = 0, project = 0;
  for (int i = 0; i < failures.size(); ++i) {
    const std::string message = failures.GetTestPartResult(i).message();
    const bool differs = message.find("FFirst differs") != std::string::npos ||
                         message.find("FSecond differs") != std::string::npos;
    document += differs && message.find("through the calculation document") != std::string::npos ? 1 : 0;
    project += message.find("framework.Load") != std::string::npos &&
                       message.find("through the project file") != std::string::npos
                   ? 1
                   : 0;
  }
  EXPECT_EQ(document, 1);
  EXPECT_EQ(project, 1);
}

TEST(FindUndescribedMembers, ReportsAMemberForgottenInAHeldObject) {
  TOwner owner;
  test_support::FillDescribedFields(persistence::InstanceOf(owner), true);
  ASSERT_NE(owner.FPart, nullptr);
  const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&owner.FPart->FForgotten) -
                                               reinterpret_cast<const char*>(owner.FPart.get()));
  EXPECT_EQ(test_support::FindUndescribedMembers(persistence::InstanceOf(owner)),
            std::vector<std::string>{"RoundTripTest.TForgetful: 8 bytes at offset " + std::to_string(offset) +
                                     " after FKept are no described or omitted member"});
}
