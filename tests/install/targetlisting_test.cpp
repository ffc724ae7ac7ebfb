/*
 * Runs one listing through SafeListing and checks that names with dot or empty segments, a slash
 * at either end, a backslash or a control character are dropped, while a space and the byte 0xE9
 * pass.
 */
#include "install/targetlisting.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(TargetListing, OnlyPlainRelativeNamesAreKept) {
  const std::vector<ListedFile> listing{
      {"index.htm", 1},
      {"news/story.htm", 2},
      {"caf\xE9 menu.gif", 3},
      {"../x", 4},
      {"a/../../x", 5},
      {"/etc/passwd", 6},
      {"./a", 7},
      {"a//b", 8},
      {"a\\b", 9},
      {"bad\x01.htm", 10},
      {"bad\x7f", 11},
      {"", 12},
      {"dir/", 13},
      {"..", 14},
      {"line\nbreak", 15},
  };
  EXPECT_EQ(SafeListing(listing),
            (std::vector<ListedFile>{{"index.htm", 1}, {"news/story.htm", 2}, {"caf\xE9 menu.gif", 3}}));
}

}  // namespace
}  // namespace tessarin
