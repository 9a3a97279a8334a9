// Value names and ordinals of the catalogue enumerations. The database stores an enumeration value
// as its ordinal and the calculation documents as its value name, so each enumeration is declared
// once with DOVETTA_ENUM: the enumerators and the name table come from the same list and cannot
// drift apart. Look-ups by ordinal or name return std::nullopt for unknown input; EnumName throws
// ECatalogueError for a value outside its enumeration (only reachable through a bad cast).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "catalogue/catalogue_error.h"

namespace catalogue {
namespace enum_detail {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Number of comma-separated names in the stringised enumerator list.
constexpr std::size_t CountNames(std::string_view list) {
  std::size_t count = 1;
  for (char c : list)
    if (c == ',') ++count;
  return count;
}

template <std::size_t Count>
constexpr std::array<std::string_view, Count> SplitNames(std::string_view list) {
  std::array<std::string_view, Count> names{};
  std::size_t index = 0;
  while (index < Count) {
    std::size_t comma = list.find(',');
    names[index++] = Trim(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace enum_detail

// Declares a scoped one-byte enumeration whose ordinals count from 0 in the order given, together
// with the functions that the look-ups below find by argument-dependent lookup.
#define DOVETTA_ENUM(EnumType, ...)                   \
  enum class EnumType : std::uint8_t { __VA_ARGS__ }; \
  constexpr std::string_view EnumNameList(EnumType) { \
    return #__VA_ARGS__;                              \
  }                                                   \
  constexpr std::string_view EnumTypeName(EnumType) { \
    return #EnumType;                                 \
  }

// An enumeration declared with DOVETTA_ENUM (in any namespace).
template <class Enum>
concept NamedEnum = std::is_enum_v<Enum> && requires(Enum value) {
  { EnumNameList(value) } -> std::convertible_to<std::string_view>;
  { EnumTypeName(value) } -> std::convertible_to<std::string_view>;
};

template <NamedEnum Enum>
inline constexpr std::size_t cEnumCount = enum_detail::CountNames(EnumNameList(Enum{}));

// The value names in ordinal order.
template <NamedEnum Enum>
inline constexpr std::array<std::string_view, cEnumCount<Enum>> cEnumNames =
    enum_detail::SplitNames<cEnumCount<Enum>>(EnumNameList(Enum{}));

template <NamedEnum Enum>
constexpr int Ordinal(Enum value) {
  return static_cast<int>(static_cast<std::uint8_t>(value));
}

template <NamedEnum Enum>
constexpr std::optional<Enum> EnumFromOrdinal(std::int64_t ordinal) {
  if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(cEnumCount<Enum>)) return std::nullopt;
  return static_cast<Enum>(static_cast<std::uint8_t>(ordinal));
}

// Exact, case-sensitive match of a value name.
template <NamedEnum Enum>
constexpr std::optional<Enum> EnumFromName(std::string_view name) {
  for (std::size_t i = 0; i < cEnumCount<Enum>; ++i)
    if (cEnumNames<Enum>[i] == name) return static_cast<Enum>(static_cast<std::uint8_t>(i));
  return std::nullopt;
}

// Raises the error of a value outside its enumeration.
template <NamedEnum Enum>
[[noreturn]] void ThrowInvalidOrdinal(Enum value) {
  throw ECatalogueError("Invalid ordinal " + std::to_string(Ordinal(value)) + " of " +
                        std::string(EnumTypeName(value)));
}

template <NamedEnum Enum>
constexpr std::string_view EnumName(Enum value) {
  const int ordinal = Ordinal(value);
  if (ordinal >= static_cast<int>(cEnumCount<Enum>)) ThrowInvalidOrdinal(value);
  return cEnumNames<Enum>[static_cast<std::size_t>(ordinal)];
}

template <NamedEnum Enum>
constexpr std::string_view EnumTypeName() {
  return EnumTypeName(Enum{});
}

}  // namespace catalogue
