// Set of the values of one catalogue enumeration (a bit set over the enumeration's range), the
// counterpart of the set types that the catalogue and the calculation model share. Values outside
// the enumeration (only reachable through a bad cast) raise ECatalogueError on Include.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "catalogue/enum_names.h"

namespace catalogue {

template <NamedEnum Enum>
class TEnumSet {
public:
  using TElement = Enum;
  static constexpr std::size_t cCapacity = cEnumCount<Enum>;

  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<Enum> values) {
    for (Enum value : values) Include(value);
  }

  // Every value of the enumeration.
  static constexpr TEnumSet All() {
    TEnumSet result;
    for (std::size_t i = 0; i < cCapacity; ++i) result.FWords[i / 64] |= std::uint64_t{1} << (i % 64);
    return result;
  }

  constexpr bool Contains(Enum value) const {
    const auto ordinal = static_cast<std::size_t>(Ordinal(value));
    if (ordinal >= cCapacity) return false;
    return (FWords[ordinal / 64] >> (ordinal % 64)) & 1U;
  }
  constexpr void Include(Enum value) {
    const auto ordinal = static_cast<std::size_t>(Ordinal(value));
    if (ordinal >= cCapacity) ThrowInvalidOrdinal(value);
    FWords[ordinal / 64] |= std::uint64_t{1} << (ordinal % 64);
  }
  constexpr void Exclude(Enum value) {
    const auto ordinal = static_cast<std::size_t>(Ordinal(value));
    if (ordinal >= cCapacity) return;
    FWords[ordinal / 64] &= ~(std::uint64_t{1} << (ordinal % 64));
  }
  constexpr bool IsEmpty() const {
    for (std::uint64_t word : FWords)
      if (word != 0) return false;
    return true;
  }
  constexpr std::size_t Count() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < cCapacity; ++i) count += Contains(static_cast<Enum>(i)) ? 1 : 0;
    return count;
  }
  // The members in ordinal order.
  std::vector<Enum> Values() const {
    std::vector<Enum> values;
    for (std::size_t i = 0; i < cCapacity; ++i)
      if (Contains(static_cast<Enum>(i))) values.push_back(static_cast<Enum>(i));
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
  static constexpr std::size_t cWords = (cCapacity + 63) / 64;
  std::array<std::uint64_t, cWords> FWords{};
};

}  // namespace catalogue
