#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessarin {

// A hash for the short texts that tables of names and date items look up: a multiply and a
// shift per eight bytes, inlined where it is used. The tables check every hit against the
// text itself, so the hash only has to spread, not to resist a chosen text.
inline std::uint64_t TextHash(std::string_view text) {
  constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;
  constexpr std::uint64_t kMix = 0xBF58476D1CE4E5B9ULL;
  std::uint64_t hash = text.size() * kSpread;
  const char* at = text.data();
  std::size_t left = text.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    hash = (hash ^ word) * kMix;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  if (left > 0) std::memcpy(&tail, at, left);
  hash = (hash ^ tail) * kSpread;
  return hash ^ (hash >> 32);
}

}  // namespace tessarin
