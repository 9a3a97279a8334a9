// The class registry: code that needs an object asks for its base class, and gets whatever the program
// registered for it at start (a maker-specific subclass, or a factory with or without arguments), or the
// base class itself when nothing is registered. Registering a base class again replaces its entry.
//
//   TClassRegistry::Register<TToStr, TFenwaAnchorTypesToStr>();              // a subclass
//   TClassRegistry::Register<TfrmResult>([](const TClassArgs& a) {            // a factory with arguments
//     return std::make_unique<TfrmResult>(TClassRegistry::Arg<TComponent*>(a, 0)); });
//   auto toStr = TClassRegistry::Construct<TToStr>();
//   auto page = TClassRegistry::Construct<TfrmResult>(owner);
//
// Ownership: Construct hands the new object to the caller. Errors: EClassRegistryError (message
// "TClassRegistry.Construct: No type registered for <Unit.TClass>") when arguments are given that no
// registration takes, or a base class without parameterless constructor is asked for with nothing
// registered; EInvalidCast when a factory reads an argument of another type than it holds (or one
// beyond the arguments given). Threads: registrations are meant for program start; look-ups and
// registrations are nevertheless safe from any thread (a shared lock guards the table, and a factory
// runs outside it, so a factory may construct other registered classes).
#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/calc/invalid_cast.h"
#include "foundation/dovetta_error.h"

namespace core {

// The arguments of Construct: values that carry their own type.
using TClassArgs = std::vector<std::any>;

class EClassRegistryError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

class TClassRegistry {
 public:
  // A registration for TBase: exactly one of the three is set.
  template <class TBase>
  struct TRegistration {
    std::function<std::unique_ptr<TBase>()>
        DescendantClass;  // builds the subclass by its parameterless constructor
    std::function<std::unique_ptr<TBase>()> ConstructFunc;
    std::function<std::unique_ptr<TBase>(const TClassArgs&)> ConstructFuncWithArgs;
  };

  // Construct<TBase>() builds TDerived by its parameterless constructor.
  template <class TBase, class TDerived>
  requires std::derived_from<TDerived, TBase> && std::default_initializable<TDerived>
  static void Register() {
    TRegistration<TBase> r;
    r.DescendantClass = [] { return std::unique_ptr<TBase>(std::make_unique<TDerived>()); };
    Store<TBase>(std::move(r));
  }

  // A factory without arguments: Construct<TBase>() calls it.
  template <class TBase, class Factory>
  requires std::is_invocable_r_v<std::unique_ptr<TBase>, Factory>
  static void Register(Factory aFactory) {
    TRegistration<TBase> r;
    r.ConstructFunc = std::move(aFactory);
    Store<TBase>(std::move(r));
  }

  // A factory with arguments: Construct<TBase>(args…) calls it with the arguments (possibly none).
  template <class TBase, class Factory>
  requires std::is_invocable_r_v < std::unique_ptr<TBase>, Factory,
  const TClassArgs& > static void Register(Factory aFactory) {
    TRegistration<TBase> r;
    r.ConstructFuncWithArgs = std::move(aFactory);
    Store<TBase>(std::move(r));
  }

  // Forgets the registration of TBase (for tests and for a program that unloads a variant).
  template <class TBase>
  static void Unregister() {
    std::unique_lock lock(Mutex());
    Table().erase(std::type_index(typeid(TBase)));
  }

  // A new object of what is registered for TBase, or of TBase itself when nothing is; null only when a
  // factory answers null.
  template <class TBase>
  static std::unique_ptr<TBase> Construct(const TClassArgs& aArgs = {}) {
    if (auto r = Find<TBase>()) {
      if (r->ConstructFunc && aArgs.empty()) return r->ConstructFunc();
      if (r->ConstructFuncWithArgs) return r->ConstructFuncWithArgs(aArgs);
      if (r->DescendantClass && aArgs.empty()) return r->DescendantClass();
      throw NotRegistered<TBase>();
    }
    if constexpr (std::default_initializable<TBase> && !std::is_abstract_v<TBase>) {
      if (aArgs.empty()) return std::make_unique<TBase>();
    }
    throw NotRegistered<TBase>();
  }
  template <class TBase, class... Args>
  requires(sizeof...(Args) > 0 &&
           !(sizeof...(Args) == 1 && (std::same_as<std::decay_t<Args>, TClassArgs> &&
                                      ...))) static std::unique_ptr<TBase> Construct(Args&&... aArgs) {
    TClassArgs args;
    args.reserve(sizeof...(Args));
    (args.emplace_back(std::forward<Args>(aArgs)), ...);
    return Construct<TBase>(args);
  }

  // Argument aIndex of a factory's arguments as a Value; EInvalidCast when it is missing or of
  // another type.
  template <class Value>
  static Value Arg(const TClassArgs& aArgs, std::size_t aIndex) {
    if (aIndex >= aArgs.size()) throw EInvalidCast();
    if (const Value* v = std::any_cast<Value>(&aArgs[aIndex])) return *v;
    throw EInvalidCast();
  }

  // The name a message gives a class: "Unit.TClass" for a described class, else the C++ name.
  template <class C>
  static std::string QualifiedName() {
    if constexpr (requires {
                    C::DvUnitName();
                    C::DvTypeName();
                  }) {
      // Appended rather than joined with operator+, which GCC 12 misreads as writing out of bounds.
      std::string name(C::DvUnitName());
      name += '.';
      name += C::DvTypeName();
      return name;
    } else {
      return CppName(typeid(C));
    }
  }

 private:
  using TTable = std::unordered_map<std::type_index, std::shared_ptr<const void>>;
  static TTable& Table();
  static std::shared_mutex& Mutex();
  static std::string CppName(const std::type_info& aType);

  template <class TBase>
  static void Store(TRegistration<TBase> aRegistration) {
    auto entry = std::make_shared<const TRegistration<TBase>>(std::move(aRegistration));
    std::unique_lock lock(Mutex());
    Table()[std::type_index(typeid(TBase))] = std::move(entry);
  }

  // A copy of the entry's owner, so the factory runs after the lock is released.
  template <class TBase>
  static std::shared_ptr<const TRegistration<TBase>> Find() {
    std::shared_lock lock(Mutex());
    auto it = Table().find(std::type_index(typeid(TBase)));
    if (it == Table().end()) return nullptr;
    return std::static_pointer_cast<const TRegistration<TBase>>(it->second);
  }

  template <class TBase>
  static EClassRegistryError NotRegistered() {
    return EClassRegistryError("TClassRegistry.Construct: No type registered for " + QualifiedName<TBase>());
  }
};

}  // namespace core
