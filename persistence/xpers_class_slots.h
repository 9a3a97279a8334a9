// A fixed table of slots that finds, without a lock, an answer kept per class description: the walk's
// plan of a class, the interceptor a class is written through. Descriptions live as long as the process,
// so a description's address names its class for good. A slot holds an immutable answer that names its
// class; two classes that share a slot take turns in it. Whoever keeps the answers fills a slot, under
// a lock of its own, after a look-up here found none.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "persistence/type_info.h"

namespace persistence::xPers {

// Answer has a member Class, the description it answers for.
template <class Answer, int SlotBits>
class TClassSlots {
 public:
  static std::size_t SlotOf(const TClassInfo& aClass) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(&aClass) * 0x9E3779B97F4A7C15u) >>
                                    (sizeof(std::uintptr_t) * 8 - SlotBits));
  }
  // The answer in aClass's slot when it is aClass's, else null.
  const Answer* Find(const TClassInfo& aClass, std::size_t aSlot) const {
    const Answer* answer = fSlots[aSlot].load(std::memory_order_acquire);
    return answer && answer->Class == &aClass ? answer : nullptr;
  }
  // aAnswer must stay alive for the rest of the process.
  void Publish(std::size_t aSlot, const Answer* aAnswer) {
    fSlots[aSlot].store(aAnswer, std::memory_order_release);
  }

 private:
  std::array<std::atomic<const Answer*>, std::size_t{1} << SlotBits> fSlots{};
};

}  // namespace persistence::xPers
