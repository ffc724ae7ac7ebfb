/*
 * Checks which relative names are accepted as staying below a directory, with slash and backslash
 * both as separators. Only a whole part of two dots counts: "a..b" passes, while "sub\.." is
 * refused although it climbs no higher than the start.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(StaysInside, AbsoluteNamesAndDotDotPartsLeadOutside) {
  struct Case {
    std::string name;
    bool inside;
  };
  const Case cases[] = {
      {"index.htm", true},         {"sub\\page.htm", true}, {"sub/page.htm", true}, {"..data.htm", true},
      {"a..b\\c.htm", true},       {".hidden", true},       {"..", false},          {"..\\up.htm", false},
      {"sub/../../up.htm", false}, {"sub\\..", false},      {"/etc/passwd", false}, {"\\root.htm", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StaysInside(c.name), c.inside) << c.name;
}

}  // namespace
}  // namespace tessarin
