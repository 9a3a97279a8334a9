// The set type of the persisted models: a set of the values of one described enumeration (DV_ENUM, the
// catalogue's DOVETTA_ENUM or foundation's unit enumerations), one bit per value and as many 64-bit
// words as the enumeration needs, so sets over enumerations longer than 32 or 64 values hold every
// member. Both JSON frameworks describe it as "set of <enumeration>".
// Errors: Include of a value outside its enumeration (only reachable through a bad cast) raises
// EPersistenceError (or the error the enumeration's own module declares, see ThrowInvalidOrdinal);
// Contains and Exclude answer false or do nothing for such a value. The catalogue's sets are this type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "persistence/persistence_error.h"
#include "persistence/type_info.h"

namespace persistence {

// The number of values of a described enumeration.
template <class Enum>
requires detail::DescribedEnum<Enum>
inline constexpr std::size_t cEnumValueCount = detail::EnumNameCount(EnumNameList(Enum{}));

// The error of a value outside its enumeration. A module whose enumerations raise an error of their own
// (the catalogue's ECatalogueError) declares a more constrained ThrowInvalidOrdinal beside them, which
// argument-dependent lookup prefers, so one set type serves every module.
template <class Enum>
[[noreturn]] void ThrowInvalidOrdinal(Enum value) {
  throw EPersistenceError(
      "Invalid ordinal " +
      std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<Enum>>(value))) + " of " +
      std::string(EnumTypeName(value)));
}

template <class Enum>
class TEnumSet {
  static_assert(detail::DescribedEnum<Enum>, "a set needs a described enumeration (DV_ENUM)");

 public:
  using TElement = Enum;
  static constexpr std::size_t cCapacity = cEnumValueCount<Enum>;

  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<Enum> values) {
    for (Enum value : values) Include(value);
  }

  // Every value of the enumeration.
  static constexpr TEnumSet All() {
    TEnumSet result;
    for (std::size_t i = 0; i < cCapacity; ++i) result.FWords[i / 64] |= Bit(i);
    return result;
  }

  constexpr bool Contains(Enum value) const {
    const std::size_t ordinal = Ordinal(value);
    return ordinal < cCapacity && (FWords[ordinal / 64] & Bit(ordinal)) != 0;
  }
  constexpr void Include(Enum value) {
    const std::size_t ordinal = Ordinal(value);
    if (ordinal >= cCapacity) ThrowInvalidOrdinal(value);
    FWords[ordinal / 64] |= Bit(ordinal);
  }
  constexpr void Exclude(Enum value) {
    const std::size_t ordinal = Ordinal(value);
    if (ordinal < cCapacity) FWords[ordinal / 64] &= ~Bit(ordinal);
  }
  constexpr bool IsEmpty() const { return *this == TEnumSet(); }
  constexpr std::size_t Count() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < cCapacity; ++i) count += (FWords[i / 64] & Bit(i)) != 0 ? 1 : 0;
    return count;
  }
  // The members in ordinal order.
  std::vector<Enum> Values() const {
    std::vector<Enum> values;
    for (std::size_t i = 0; i < cCapacity; ++i)
      if ((FWords[i / 64] & Bit(i)) != 0) values.push_back(FromOrdinal(i));
    return values;
  }

  friend constexpr TEnumSet operator+(TEnumSet a, const TEnumSet& b) {
    for (std::size_t i = 0; i < cWords; ++i) a.FWords[i] |= b.FWords[i];
    return a;
  }
  friend constexpr TEnumSet operator*(TEnumSet a, const TEnumSet& b) {
    for (std::size_t i = 0; i < cWords; ++i) a.FWords[i] &= b.FWords[i];
    return a;
  }
  friend constexpr TEnumSet operator-(TEnumSet a, const TEnumSet& b) {
    for (std::size_t i = 0; i < cWords; ++i) a.FWords[i] &= ~b.FWords[i];
    return a;
  }
  // a <= b: every member of a is a member of b.
  friend constexpr bool operator<=(const TEnumSet& a, const TEnumSet& b) { return (a - b).IsEmpty(); }
  friend constexpr bool operator==(const TEnumSet&, const TEnumSet&) = default;

 private:
  using TRaw = std::underlying_type_t<Enum>;
  static constexpr std::size_t cWords = (cCapacity + 63) / 64;

  static constexpr std::uint64_t Bit(std::size_t ordinal) { return std::uint64_t{1} << (ordinal % 64); }
  // A negative value (a bad cast of a signed enumeration) counts as beyond the enumeration.
  static constexpr std::size_t Ordinal(Enum value) {
    const TRaw raw = static_cast<TRaw>(value);
    if constexpr (std::is_signed_v<TRaw>)
      if (raw < 0) return cCapacity;
    return static_cast<std::size_t>(raw);
  }
  static constexpr Enum FromOrdinal(std::size_t ordinal) {
    return static_cast<Enum>(static_cast<TRaw>(ordinal));
  }

  std::array<std::uint64_t, cWords> FWords{};
};

}  // namespace persistence
