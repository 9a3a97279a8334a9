// Small helpers the tests of several modules share: the message of an expected error and the
// identities of a catalogue list in list order.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The message of the exception action raises; "(no error)" when it raises none.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// The ID() of every item of a list of pointers, in list order.
template <class List>
std::vector<std::int32_t> Ids(const List& list) {
  std::vector<std::int32_t> ids;
  for (const auto* item : list) ids.push_back(item->ID());
  return ids;
}

}  // namespace test_support
