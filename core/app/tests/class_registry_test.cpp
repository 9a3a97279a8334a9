/*
 * Exercises a registry that maps a base class to what Construct builds for it: a registered
 * subclass, the result of a factory, or the base class itself while nothing is registered. It is
 * reached through static calls, so a registration outlives the test that made it, and the fixture
 * removes those of the three base types after each test. The tests cover replacing a registration,
 * passing arguments to a factory, calls that must be refused and, last, look-ups that run while
 * another thread registers.
 */
#include "core/app/session/class_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace core {
namespace {

// Stand-ins for the display-text object and the result page with its owner.
class TToStr {
 public:
  virtual ~TToStr() = default;
  virtual std::string Name() const { return "plain"; }
  // The registry's error text names a type by this unit name and DvTypeName joined with a dot,
  // here "ToStr.TToStr".
  static constexpr std::string_view DvUnitName() { return "ToStr"; }
  static constexpr std::string_view DvTypeName() { return "TToStr"; }
};

class TFenwaToStr : public TToStr {
 public:
  std::string Name() const override { return "fenwa"; }
};

class TOtherToStr : public TToStr {
 public:
  std::string Name() const override { return "other"; }
};

struct TComponent {
  int FTag = 0;
};

class TfrmResult {
 public:
  explicit TfrmResult(TComponent* aOwner = nullptr) : FOwner(aOwner) {}
  virtual ~TfrmResult() = default;
  TComponent* FOwner;
  static constexpr std::string_view DvUnitName() { return "ResultForm"; }
  static constexpr std::string_view DvTypeName() { return "TfrmResult"; }
};

// Cannot be built itself, so Construct has nothing to fall back on until a subclass is registered.
class TAbstractEditors {
 public:
  virtual ~TAbstractEditors() = default;
  virtual int Kind() const = 0;
};

class TClassRegistryTest : public testing::Test {
 protected:
  // Runs for all three types after each test, although a test registers only some of them or none,
  // so Unregister is also called for types without a registration.
  void TearDown() override {
    TClassRegistry::Unregister<TToStr>();
    TClassRegistry::Unregister<TfrmResult>();
    TClassRegistry::Unregister<TAbstractEditors>();
  }
};

// Compares the whole message, so a refusal that names the wrong type fails too. An exception of
// another class is not caught here and fails the test through GoogleTest.
void ExpectNotRegistered(auto aConstruct, const std::string& aName) {
  try {
    aConstruct();
    ADD_FAILURE() << "no error raised";
  } catch (const EClassRegistryError& e) {
    EXPECT_EQ(std::string(e.what()), "TClassRegistry.Construct: No type registered for " + aName);
  }
}

TEST_F(TClassRegistryTest, BuildsTheBaseClassUntilASubclassIsRegistered) {
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->Name(), "plain");
  TClassRegistry::Register<TToStr, TFenwaToStr>();
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->Name(), "fenwa");
  TClassRegistry::Register<TToStr, TOtherToStr>();  // registering again replaces
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->Name(), "other");
}

TEST_F(TClassRegistryTest, CallsAFactoryWithTheArgumentsGiven) {
  TClassRegistry::Register<TfrmResult>([](const TClassArgs& aArgs) {
    return std::make_unique<TfrmResult>(TClassRegistry::Arg<TComponent*>(aArgs, 0));
  });
  TComponent owner;
  EXPECT_EQ(TClassRegistry::Construct<TfrmResult>(&owner)->FOwner, &owner);
  // A ready-made TClassArgs is passed on as the argument list itself. Were it wrapped as a single
  // argument, position 0 would hold a list and not a TComponent*, and the cast would fail.
  EXPECT_EQ(TClassRegistry::Construct<TfrmResult>(TClassArgs{&owner})->FOwner, &owner);
  // An argument of another type, or none where the factory reads one, is an invalid cast, never a
  // read beyond the arguments.
  EXPECT_THROW(TClassRegistry::Construct<TfrmResult>(42), EInvalidCast);
  EXPECT_THROW(TClassRegistry::Construct<TfrmResult>(), EInvalidCast);
}

TEST_F(TClassRegistryTest, CallsAFactoryWithoutArgumentsAndKeepsOnlyTheLastRegistration) {
  TClassRegistry::Register<TToStr>([] { return std::unique_ptr<TToStr>(std::make_unique<TOtherToStr>()); });
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->Name(), "other");
  // A factory's null result is handed to the caller as it is; Construct does not fall back on the
  // base class.
  TClassRegistry::Register<TToStr>([] { return std::unique_ptr<TToStr>(); });
  EXPECT_EQ(TClassRegistry::Construct<TToStr>(), nullptr);
}

TEST_F(TClassRegistryTest, RefusesArgumentsThatNoRegistrationTakes) {
  TComponent owner;
  // The constructor of TfrmResult could take this owner, but with nothing registered Construct
  // only builds without arguments.
  ExpectNotRegistered([&] { TClassRegistry::Construct<TfrmResult>(&owner); }, "ResultForm.TfrmResult");
  TClassRegistry::Register<TToStr, TFenwaToStr>();
  ExpectNotRegistered([&] { TClassRegistry::Construct<TToStr>(&owner); }, "ToStr.TToStr");
  TClassRegistry::Register<TToStr>([] { return std::make_unique<TToStr>(); });
  ExpectNotRegistered([&] { TClassRegistry::Construct<TToStr>(1, 2); }, "ToStr.TToStr");
}

TEST_F(TClassRegistryTest, RefusesAnAbstractBaseWithNothingRegistered) {
  EXPECT_THROW(TClassRegistry::Construct<TAbstractEditors>(), EClassRegistryError);
  struct TEditors : TAbstractEditors {
    int Kind() const override { return 7; }
  };
  TClassRegistry::Register<TAbstractEditors, TEditors>();
  EXPECT_EQ(TClassRegistry::Construct<TAbstractEditors>()->Kind(), 7);
}

// The readers only count in atomics, and the result is checked once after the join: 3 readers ×
// 2000 look-ups must give 6000 known names. "plain" counts as well, since a reader may look up
// before the first registration.
TEST_F(TClassRegistryTest, LooksUpWhileAnotherThreadRegisters) {
  constexpr int cReaders = 3;
  constexpr int cLookUps = 2000;
  std::atomic<int> done{0};
  std::atomic<int> built{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < cReaders; ++i)
    readers.emplace_back([&] {
      for (int n = 0; n < cLookUps; ++n) {
        const std::string name = TClassRegistry::Construct<TToStr>()->Name();
        if (name == "plain" || name == "fenwa" || name == "other") ++built;
      }
      ++done;
    });
  // Keeps switching between the two subclasses until the last reader has raised done, so that
  // registrations go on for as long as there are look-ups.
  for (int i = 0; done < cReaders; ++i) {
    if (i % 2 == 0)
      TClassRegistry::Register<TToStr, TFenwaToStr>();
    else
      TClassRegistry::Register<TToStr, TOtherToStr>();
  }
  for (auto& t : readers) t.join();
  EXPECT_EQ(built.load(), cReaders * cLookUps);
}

}  // namespace
}  // namespace core
