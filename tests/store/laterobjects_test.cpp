/*
 * Checks that a site file can be read from somewhere in its middle without changing the result.
 * FindObjectLine picks a line where an object begins, LaterObjects reads from a given place to the
 * end, and ReadSite uses a threshold to decide whether to split the work. The broadest test
 * generates site files, partly damaged, reads each with and without splitting, and compares
 * everything left behind as one string.
 */
#include "store/laterobjects.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <random>
#include <tuple>

#include "store/sitereader.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

// The two ends of the range of splitFrom, which make Reading take one way or the other whatever
// the file's length.
constexpr std::uint64_t kNeverSplit = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kAlwaysSplit = 0;

// Sixteen items, with dates from the tenth to the fourteenth. The comma in "A, b" lies inside
// quotes and must not count as a separator. The items 1,0,1 announce one child, no parent and one
// attribute, matching the two lines that the last test puts after it.
const std::string kObject =
    "\"Page\",\"A, b\",\"a.tpl\",\"$A\",\"<a>\",1,0,1,\"e\",#2026-01-02#,#2026-01-03#,#00:00:00#,"
    "#1996-01-01#,#1996-01-01#,0,\"\"";

TEST(FindObjectLine, TakesTheFirstWholeLineThatBeginsAsAnObject) {
  struct Case {
    const char* label;
    std::string text;
    std::size_t expected;
  };
  const std::size_t none = std::string_view::npos;
  // Also sixteen items, so only the 0 in place of the first date can rule it out.
  const std::string undated = "\"Page\",\"A\",\"a.tpl\",\"$A\",\"<a>\",1,0,1,\"e\",0,0,0,0,0,0,\"\"";
  // The expected place is the offset of the object's first byte. In the second case 3 bytes for x
  // and its line end, 6 for the link line and 9 for the attribute line make 18.
  const Case cases[] = {
      {"after the rest of a line", "0,\"\"\r\n" + kObject + "\r\n", 6},
      {"after link and attribute lines", "x\r\n\"$B\"\r\n\"n\",\"v\"\r\n" + kObject + "\r\n", 18},
      {"after a lone line feed", "x\n" + kObject + "\n", 2},
      {"not at the very start, which may lie inside a line", kObject + "\r\n" + kObject + "\r\n",
       kObject.size() + 2},
      {"not where the tenth item is no date", "x\r\n" + undated + "\r\n", none},
      {"not a line of more items", "x\r\n" + kObject + ",\"more\"\r\n", none},
      {"not where the window ends inside the line", "x\r\n" + kObject.substr(0, 40), none},
      {"not where a quoted text runs past the line",
       "x\r\n\"Page\",\"A\r\n" + kObject.substr(kObject.find(',', 8)) + "\r\n", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FindObjectLine(c.text, 16), c.expected);
  }
  EXPECT_EQ(FindObjectLine("x\r\n" + kObject, 15), none);
}

// One object of a site file as a writer or a damaged disk may leave it: texts with commas
// and line breaks (one ending right before its closing quote, so that the next line begins
// with a quote), any kind of line end, and now and then an item that cannot be read or the
// failed-read mark.
class SiteText {
 public:
  explicit SiteText(unsigned seed) : rng_(seed) {}

  std::string File(bool version10, int objects) {
    // Version 1.0 has no N, U, 7 and 3 among its settings, and its objects carry four dates
    // instead of five, so File and Object must be given the same version.
    std::string text = version10 ? "\"Tessarin\",1,0,0" : "\"Tessarin\",1,1,1";
    text += End();
    text += version10 ? "\"t\",\"s\",\"u\",#FALSE#,\"n\",\"\",\"m\""
                      : "\"t\",\"s\",\"u\",\"N\",\"U\",7,3,#FALSE#,\"n\",\"\",\"m\"";
    text += End();
    for (int i = 0; i < objects; ++i) text += Object(version10, i);
    return text;
  }

 private:
  // Gives 0 to sides - 1. The standard leaves the algorithm of this distribution to the library,
  // so one seed may give other files elsewhere.
  int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(rng_); }
  std::string End() {
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    return kEnds[Roll(5)];
  }
  std::string Text() {
    static const char* const kPieces[] = {"a", "Page", "b, c", "#", " x ", "\r\n", "\n", "1,2,3", "%url%"};
    std::string text;
    for (int n = Roll(4); n > 0; --n) text += kPieces[Roll(9)];
    return "\"" + text + "\"";
  }
  std::string Number(int value) { return Roll(400) == 0 ? "x" : std::to_string(value); }
  std::string Date() {
    return Roll(500) == 0 ? "#2026-02-30#" : "#2026-01-0" + std::to_string(1 + Roll(9)) + "#";
  }

  std::string Object(bool version10, int index) {
    // The counts are rolled before the line is built, because the same numbers decide how many
    // link and attribute lines follow. Where Number writes x instead, those lines are still there
    // and the count cannot be read.
    const int children = Roll(4);
    const int parents = Roll(3);
    const int attribs = Roll(3);
    std::string ref = Roll(300) == 0 ? "\"FATAL:ERROR\"" : "\"$R" + std::to_string(index) + "\"";
    std::string text = Text() + "," + Text() + "," + Text() + "," + ref + "," + Text() + "," +
                       Number(children) + "," + Number(parents) + "," + Number(attribs) + "," + Text();
    for (int d = version10 ? 4 : 5; d > 0; --d) text += "," + Date();
    text += "," + Number(Roll(1000)) + "," + Text() + End();
    for (int i = 0; i < children + parents; ++i) text += "\"$R" + std::to_string(Roll(50)) + "\"" + End();
    for (int i = 0; i < attribs; ++i) text += Text() + "," + Text() + End();
    return text;
  }

  std::mt19937 rng_;
};

// Everything a reading leaves: its outcome, the options, each object with its links and
// attributes, and what the check saw at each call.
std::string Reading(const std::string& path, std::uint64_t splitFrom, int declineAt) {
  SiteSettings options;
  ObjectList objects;
  objects.Init();
  std::string seen;
  const SiteRead read = ReadSite(
      path, options, objects,
      [&](WebObj& entry, int n) {
        // Noted before the answer, so the declined object is on record too, with the length of the
        // list at that moment.
        seen += std::to_string(n) + ":" + entry.RefName + "/" + std::to_string(objects.NoOfObjects()) + " ";
        return n != declineAt;
      },
      splitFrom);
  std::string all = std::to_string(static_cast<int>(read.end)) + " " + std::to_string(read.objectNo) + " " +
                    std::to_string(read.error) + " " + std::to_string(read.messages.size()) + "\n" + seen +
                    "\n";
  all += options.TargetDir + "|" + options.SrcDir + "|" + options.BaseUrl + "|" + options.NewToken + "|" +
         options.Machine + "|" + std::to_string(options.NewDays) + "\n";
  for (int i = 1; i <= objects.NoOfObjects(); ++i) {
    const WebObj& obj = objects.Item(i);
    all += obj.ObjType + "|" + obj.Name + "|" + obj.Filename + "|" + obj.RefName + "|" + obj.RefVal + "|" +
           obj.AttribExpr + "|" + obj.InstanceOf + "|" + std::to_string(obj.CrDate) + "|" +
           std::to_string(obj.Updated) + "|" + std::to_string(obj.GenFileSize);
    for (const std::string& child : obj.Children()) all += "|c" + child;
    for (const std::string& parent : obj.Parents()) all += "|p" + parent;
    for (int a = 1; a <= obj.NoOfAttribs(); ++a) all += "|a" + obj.GetAttrib(a) + "=" + obj.GetAttribValue(a);
    all += "\n";
  }
  return all;
}

TEST(ReadSite, ReadingTheLaterObjectsOnASecondThreadChangesNothing) {
  TempDir dir;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    SiteText site(seed);
    const bool version10 = seed % 7 == 0;
    // The file is written once and both readings use it, so the comparison holds whatever text the
    // generator makes.
    const std::string path = dir.Write("site.site", site.File(version10, 1 + static_cast<int>(seed % 60)));
    // Every fifth seed declines an object, and -1 stands for none. Seed 5 has 6 objects and
    // declines at 5; seed 65 also has 6 but would decline at 15, which lies past its end.
    const int declineAt = seed % 5 == 0 ? static_cast<int>(seed % 50) : -1;
    EXPECT_EQ(Reading(path, kAlwaysSplit, declineAt), Reading(path, kNeverSplit, declineAt));
  }
}

TEST(LaterObjects, ReadsFromItsPlaceToTheEndOrTellsThatItCouldNot) {
  TempDir dir;
  const std::string objectLines = kObject + "\r\n\"$B\"\r\n\"n\",\"v\"\r\n";
  const std::string good = dir.Write("good.site", "x\r\n" + objectLines + objectLines);
  // Thirty bytes end inside the fifth item, after "<a, so its quote is never closed. Finish must
  // then report failure although the object before it was whole.
  const std::string cut = dir.Write("cut.site", "x\r\n" + objectLines + kObject.substr(0, 30));
  const auto readObject = [](WebObj& obj, ItemReader& in, std::vector<std::string>&) {
    obj.ObjType = in.ReadText();
    // With ObjType this makes 19 reads: sixteen items of the object line, one link and two for the
    // attribute. Fewer would leave the next object starting in the wrong place.
    for (int i = 0; i < 18; ++i) in.ReadText();
    return true;
  };
  for (const auto& [path, complete, objects] : {std::tuple{good, true, 2}, std::tuple{cut, false, 0}}) {
    SCOPED_TRACE(path);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      // Starts at byte 3, behind x and its line end. The inner block destroys the reader before
      // the descriptor is closed, so it cannot outlive what it reads from.
      LaterObjects later(fd, 4096, 3, readObject);
      EXPECT_EQ(later.Finish(), complete);
      if (complete) {
        ASSERT_EQ(later.Objects().size(), static_cast<std::size_t>(objects));
        EXPECT_EQ(later.Objects()[1]->ObjType, "Page");
      }
    }
    close(fd);
  }
}

}  // namespace
}  // namespace tessarin
