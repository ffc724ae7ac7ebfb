#include "store/objectswriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/sitefile.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// Objects of uneven length, some with double quotes to be cleaned, a few with children,
// parents and attributes, so that blocks differ in size and content.
void AddObjects(TestSite& site, int count) {
  for (int i = 1; i <= count; ++i) {
    WebObj& obj = site.Add("R" + std::to_string(i), "f" + std::to_string(i) + ".tpl");
    obj.Name = i % 7 == 0 ? "a \"quoted\" name" : "Object " + std::to_string(i);
    obj.RefVal = std::string(static_cast<std::size_t>(i % 300), 'v');
    obj.Generated = MakeDateTime(2026, 1 + i % 12, 1 + i % 28);
    if (i % 5 == 0) obj.AddAttrib("class", "c\"" + std::to_string(i));
    if (i % 11 == 0) obj.AddChild("R" + std::to_string(i - 1));
    if (i % 13 == 0) obj.AddParent("R1");
  }
}

// What the objects' lines are when written one after another by one writer.
std::string OneByOne(TestSite& site) {
  ItemWriter out;
  for (int i = 1; i <= site.state.SiteObjects.NoOfObjects(); ++i)
    WriteObj(site.state.SiteObjects.Item(i), out);
  return out.TakeContents();
}

TEST(ObjectsWriter, WritesTheSameTextAsOneWriterWouldWhateverTheCount) {
  // Below the count that takes a second thread, at it, and ending in either thread's block.
  for (const int count : {10, 4095, 4096, 5000, 5120, 6144, 7000}) {
    SCOPED_TRACE(count);
    TestSite site;
    AddObjects(site, count);
    ItemWriter whole;
    WriteObjects(site.state.SiteObjects, whole, nullptr);
    const std::string expected = OneByOne(site);
    EXPECT_EQ(whole.TakeContents(), expected);

    // Handed to a sink in pieces, the pieces join up to the same text.
    std::string joined;
    ItemWriter pieces([&joined](std::string_view piece) { joined += piece; }, 64 * 1024);
    WriteObjects(site.state.SiteObjects, pieces, nullptr);
    pieces.Finish();
    EXPECT_EQ(joined, expected);

    // Every object was cleaned, whichever thread wrote it.
    for (int i = 7; i <= count; i += 7) ASSERT_EQ(site.state.SiteObjects.Item(i).Name, "a 'quoted' name");
  }
}

TEST(ObjectsWriter, StopsSoonAfterTheSinkSaysSo) {
  TestSite site;
  AddObjects(site, 20000);
  const std::string expected = OneByOne(site);
  for (const std::size_t stopAfter : {std::size_t{1}, std::size_t{300000}, expected.size() / 2}) {
    SCOPED_TRACE(stopAfter);
    bool stop = false;
    std::string joined;
    ItemWriter out(
        [&](std::string_view piece) {
          joined += piece;
          stop = joined.size() >= stopAfter;
        },
        4096);
    WriteObjects(site.state.SiteObjects, out, &stop);
    out.Finish();
    EXPECT_TRUE(stop);
    EXPECT_EQ(expected.compare(0, joined.size(), joined), 0);
    // No more than a block of objects and a piece past the stop.
    EXPECT_LT(joined.size(), stopAfter + expected.size() / 4);
  }
}

}  // namespace
}  // namespace tessarin
