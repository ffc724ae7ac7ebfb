#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/texthash.h"

namespace tessarin::detail {

// Finds names kept elsewhere by their 1-based places: an open-addressing table of each
// name's hash and place. A hit is checked against the name at its place (`nameAt(place)`),
// so the table holds no text of its own and costs eight bytes a place.
class NamePlaces {
 public:
  // Empties the table and makes room for `count` names.
  void Reset(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, Slot{});
  }

  // The place entered for a name equal to `name`, or 0.
  template <class NameAt>
  std::size_t Find(std::string_view name, const NameAt& nameAt) const {
    if (slots_.empty()) return 0;
    const std::uint32_t hash = HashOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].place != 0; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && nameAt(slots_[at].place) == name) return slots_[at].place;
    }
    return 0;
  }

  // Enters `place` for `name` unless a name equal to it is entered already; false then.
  // Needs the room Reset made: never more places than its count.
  template <class NameAt>
  bool Enter(std::string_view name, std::size_t place, const NameAt& nameAt) {
    return Enter(name, HashOf(name), place, nameAt);
  }
  // The same, for a name whose HashOf is known.
  template <class NameAt>
  bool Enter(std::string_view name, std::uint32_t hash, std::size_t place, const NameAt& nameAt) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].place != 0; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && nameAt(slots_[at].place) == name) return false;
    }
    slots_[at] = Slot{hash, static_cast<std::uint32_t>(place)};
    return true;
  }

  // Asks the processor to fetch the slot a name of this hash is looked for first. Entering
  // many names, each kPrefetchAhead names after its hash was prefetched, overlaps their
  // slots' cache misses instead of waiting for one after the other.
  void Prefetch(std::uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  static constexpr std::size_t kPrefetchAhead = 8;

  static std::uint32_t HashOf(std::string_view name) { return static_cast<std::uint32_t>(TextHash(name)); }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t place = 0;  // 0: empty
  };

  std::vector<Slot> slots_;
};

}  // namespace tessarin::detail
