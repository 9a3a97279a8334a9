// Per-product-range values of a catalogue object (sort position, use in the automatic calculation),
// kept beside the object's product-range list. Keys are observed ranges, never owned.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "catalogue/catalogue_error.h"

namespace catalogue {

class TProduktpalette;

template <class Value>
class TProduktpaletteMap {
 public:
  // Adds the value for a range; raises ECatalogueError("Duplicates not allowed") when the range
  // is already there (nothing changes then).
  void Add(const TProduktpalette* palette, Value value) {
    if (!FValues.emplace(palette, value).second) throw ECatalogueError("Duplicates not allowed");
  }
  void Remove(const TProduktpalette* palette) { FValues.erase(palette); }
  void Clear() { FValues.clear(); }
  bool Contains(const TProduktpalette* palette) const { return FValues.count(palette) != 0; }
  std::optional<Value> Get(const TProduktpalette* palette) const {
    const auto found = FValues.find(palette);
    if (found == FValues.end()) return std::nullopt;
    return found->second;
  }
  std::size_t Count() const { return FValues.size(); }

 private:
  std::unordered_map<const TProduktpalette*, Value> FValues;
};

}  // namespace catalogue
