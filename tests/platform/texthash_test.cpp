#include "platform/texthash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace tessarin {
namespace {

TEST(TextHash, NamesThatDifferInOneByteAnywhereSpreadOverATablesPlaces) {
  // Names of every length up to 24 that differ only at their start, middle or end, and
  // numbered names, as a site's names often are: every name gets its own hash, and the low
  // bits a table indexes by take about as many values as random numbers would.
  std::set<std::string> names;
  for (std::size_t length = 1; length <= 24; ++length) {
    for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
      for (int value = 0; value < 256; ++value) {
        std::string name(length, 'p');
        name[at] = static_cast<char>(value);
        names.insert(name);
      }
    }
  }
  char numbered[16];
  for (int i = 0; i < 20000; ++i) {
    std::snprintf(numbered, sizeof numbered, "$P%06d", i);
    names.insert(numbered);
  }
  std::set<std::uint64_t> hashes;
  std::set<std::uint64_t> low;
  for (const std::string& name : names) {
    hashes.insert(TextHash(name));
    low.insert(TextHash(name) & 0xFFFF);
  }
  EXPECT_EQ(hashes.size(), names.size());
  const double random = 65536.0 * (1.0 - std::exp(-static_cast<double>(names.size()) / 65536.0));
  EXPECT_GT(static_cast<double>(low.size()), 0.95 * random);
  EXPECT_NE(TextHash(std::string_view("a\0", 2)), TextHash("a"));
}

}  // namespace
}  // namespace tessarin
