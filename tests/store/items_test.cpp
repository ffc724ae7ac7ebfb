/*
 * Holds the reader and the writer of stored items to one text format: quoted text, integers,
 * #TRUE# and #FALSE#, and dates between number signs, parted by commas and line ends. Items carry
 * no names, so they must be read in the order and by the kind they were written. The reader takes
 * either a whole string or a file descriptor read in pieces, and both must give the same results
 * and the same errors. Writer tests feed the output back through the reader to show that nothing
 * is lost.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "store/itemreader.h"
#include "store/itemwriter.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

// CR LF, a lone LF and a lone CR each end an item as a comma does, but inside quotes they belong
// to the text. Whatever follows a closing quote up to the next separator is dropped, so "x" with
// junk behind it reads as x.
TEST(ItemReader, ReadsEveryKindAcrossCommasAndLineEnds) {
  ItemReader in(
      "\"a, b\",7,-1,#TRUE#,#FALSE#\r\n"
      "#2026-12-13 08:09:10#,#2026-12-13#,#00:00:00#\n"
      "  \"x\"junk after,bare text  \r"
      "bare \"quoted\"\r\n"
      "\"two\r\nlines\xE9\xFF\",,\r\n"
      "\"last\"");
  EXPECT_EQ(in.ReadText(), "a, b");
  EXPECT_EQ(in.ReadInt(), 7);
  EXPECT_EQ(in.ReadInteger(), -1);
  EXPECT_TRUE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_EQ(in.ReadDate(), MakeDateTime(2026, 12, 13, 8, 9, 10));
  EXPECT_EQ(in.ReadDate(), MakeDateTime(2026, 12, 13));
  EXPECT_EQ(in.ReadDate(), 0.0);
  EXPECT_EQ(in.ReadText(), "x");
  EXPECT_EQ(in.ReadText(), "bare text");
  EXPECT_EQ(in.ReadText(), "bare 'quoted'");  // no stored text holds a double quote
  EXPECT_EQ(in.ReadText(), "two\r\nlines\xE9\xFF");
  // Two commas and a line end follow the text before, which makes two empty items: one between the
  // commas, one between the second comma and the line end.
  EXPECT_EQ(in.ReadText(), "");
  EXPECT_EQ(in.ReadText(), "");
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.ReadText(), "last");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_THROW(in.ReadText(), ReadError);
}

TEST(ItemReader, RefusesItemsOfTheWrongKind) {
  struct Case {
    const char* input;
    const char* kind;
  };
  // The number 99999999999 is refused as an int yet is listed under that kind alone, while the
  // 20-digit one is past even a 64-bit integer. February 29 fails for 2026, not a leap year, and
  // for 2100, a century not divisible by 400.
  const Case cases[] = {
      {"7x", "integer"},
      {"", "integer"},
      {",", "integer"},
      {"\"7\"", "integer"},
      {"99999999999", "int"},
      {"99999999999999999999", "integer"},
      {"#YES#", "bool"},
      {"#true#", "bool"},
      {"1", "bool"},
      {"#2026-13-01#", "date"},
      {"#2026-02-30#", "date"},
      {"#2026-02-29 00:00:00#", "date"},
      {"#2100-02-29#", "date"},
      {"#2026-04-31#", "date"},
      {"#2026-12-32#", "date"},
      {"#2026-00-10#", "date"},
      {"#10000-01-01#", "date"},
      {"#24:00:00#", "date"},
      {"2026-01-01", "date"},
      {"#2026-01-01 1:2:3#", "date"},
      {"#2026-02-04#x", "date"},
      {"#2026-02-04", "date"},
      {"##", "date"},
      {"#", "date"},
      {"\"open", "text"},
      {"", "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " from [" + c.input + "]");
    ItemReader in(c.input);
    const std::string kind = c.kind;
    // Casting each result to void gives all the returns one type, which the lambda needs. A kind
    // not matched by name falls through to reading text.
    const auto read = [&] {
      if (kind == "integer") return void(in.ReadInteger());
      if (kind == "int") return void(in.ReadInt());
      if (kind == "bool") return void(in.ReadBool());
      if (kind == "date") return void(in.ReadDate());
      in.ReadText();
    };
    EXPECT_THROW(read(), ReadError);
  }
}

// What each read of a script gives, errors included, until the input ends.
std::vector<std::string> ReadScript(ItemReader& in) {
  std::vector<std::string> seen;
  // The cap ends the loop even if reads should stop moving forward.
  for (unsigned step = 0; step < 400 && !in.AtEnd(); ++step) {
    try {
      // The kind depends on the step alone, so two readers are asked the same questions: steps 0
      // to 3 give 0, 2, 4, 2, that is text, bool, text, bool. Many reads therefore meet an item of
      // the wrong kind.
      switch ((step * 7 + step / 3) % 5) {
        case 0:
          seen.push_back("T" + in.ReadText());
          break;
        case 1:
          seen.push_back("I" + std::to_string(in.ReadInteger()));
          break;
        case 2:
          seen.push_back(in.ReadBool() ? "B1" : "B0");
          break;
        case 3:
          seen.push_back("D" + std::to_string(in.ReadDate()));
          break;
        default:
          seen.push_back("T" + in.ReadText());
          break;
      }
    } catch (const ReadError& error) {
      // The error's wording is recorded and reading goes on, so a comparison also covers where the
      // reader stands after a failure.
      seen.push_back(std::string("E") + error.what());
    }
  }
  return seen;
}

TEST(ItemReader, AFileReadInPiecesGivesWhatTheWholeTextGives) {
  std::vector<std::string> texts = {
      "\"a, b\",7,-1,#TRUE#,#FALSE#\r\n#2026-12-13 08:09:10#,#2026-12-13#\n  \"x\"junk,bare  "
      "\r\"two\r\nlines\"",
      "  \"never closed, 12,#TRUE#\r\n",
      "1,2\r3\n4\r\n\r\n,,  ,\"\"\r",
      "\"q\"junk,after\r\n#FALSE#,-,#2026-02-30#,99999999999999999999\r",
  };
  // Text of every kind the reader meets, cut anywhere.
  unsigned seed = 7;
  const std::string alphabet = "\",\r\n #TRUEFALS0123456789-:ab\xE9";
  for (int n = 0; n < 40; ++n) {
    std::string text;
    for (int k = 0; k < 20 + n * 7; ++k) {
      // Unsigned arithmetic wraps by definition, so the texts are the same on each run. The upper
      // bits are used because the low bits of such a generator repeat quickly.
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % alphabet.size()];
    }
    texts.push_back(text);
  }
  // Items longer than the bytes the reader moves to the front of its room, in a text of
  // several of its largest pieces.
  std::string longItems;
  // Lengths run from 3000 to 13500 characters, about 132000 in total, which is just over eight
  // pieces of 16384.
  for (int n = 0; n < 16; ++n)
    longItems += "\"" + std::string(3000 + 700 * n, static_cast<char>('a' + n)) + "\",12,#TRUE#\r\n7,";
  texts.push_back(longItems);
  TempDir dir;
  for (const std::string& text : texts) {
    ItemReader whole(text);
    const std::vector<std::string> expected = ReadScript(whole);
    const std::string path = dir.Write("items", text);
    // A piece of one byte puts a cut between any two neighbours, even inside CR LF or between a
    // quote and what follows it.
    for (const std::size_t piece : {1, 2, 3, 5, 8, 64, 4096, 16384}) {
      // Opened anew for each size, because reading moves the descriptor's position. The test
      // closes it itself once the reader is done.
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ItemReader parts(fd, piece);
      EXPECT_EQ(ReadScript(parts), expected) << "piece " << piece << " of " << testing::PrintToString(text);
      EXPECT_EQ(parts.ReadFailure(), 0);
      close(fd);
    }
  }
}

// Opening for writing alone succeeds, but reading from that descriptor fails with EBADF. AtEnd is
// true here just as for an empty file, so a caller has to ask ReadFailure to tell the two apart.
TEST(ItemReader, AFileThatCannotBeReadEndsTheInputAndSaysWhy) {
  TempDir dir;
  const std::string path = dir.Write("items", "\"a\",1\r\n");
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ItemReader in(fd, 16);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadFailure(), EBADF);
  EXPECT_THROW(in.ReadText(), ReadError);
  close(fd);
}

TEST(ItemWriter, WritesDatesInTheShortestOfTheThreeForms) {
  struct Case {
    DateTime stamp;
    const char* written;
  };
  // Day zero is 1899-12-30: a stamp on it is written as a time alone, one at midnight of another
  // day as a date alone, and the rest with both. The last case lies one second before day zero and
  // still needs its date.
  const Case cases[] = {
      {0.0, "#00:00:00#"},
      {MakeDateTime(1899, 12, 30, 13, 5, 9), "#13:05:09#"},
      {MakeDateTime(2026, 2, 3), "#2026-02-03#"},
      {MakeDateTime(1996, 1, 1, 0, 1, 0), "#1996-01-01 00:01:00#"},
      {MakeDateTime(1899, 12, 29, 23, 59, 59), "#1899-12-29 23:59:59#"},
  };
  for (const Case& c : cases) {
    ItemWriter out;
    out.Date(c.stamp);
    EXPECT_EQ(out.Contents(), c.written);
    ItemReader in(out.Contents());
    EXPECT_EQ(in.ReadDate(), c.stamp) << c.written;
  }
}

TEST(ItemWriter, EveryStorableDayReadsBackAsWritten) {
  // Days of the four-digit years, each at another time of day, written as a site file holds
  // them and read back: every day of the first and last century of the range and of the two
  // around the present (leap days of all kinds among them), and every 13th day in between.
  const auto dayOf = [](int year) { return DayNumber(MakeDateTime(year, 1, 1)); };
  const auto first = dayOf(kFirstStorableYear);
  const auto last = DayNumber(MakeDateTime(kLastStorableYear, 12, 31));
  const auto stampOf = [first](std::int64_t day) {
    // Each day moves the time on by 7919 seconds, so the first day is at midnight and the second
    // at 02:11:59. Counting from the first day keeps the remainder from being negative.
    return static_cast<double>(day) +
           static_cast<double>((day - first) * 7919 % kSecondsPerDay) / kSecondsPerDay;
  };
  const auto step = [&](std::int64_t day) {
    const bool everyDay = day < dayOf(100) || (day >= dayOf(1900) && day < dayOf(2100)) || day >= dayOf(9900);
    return everyDay ? 1 : 13;
  };
  std::vector<std::int64_t> days;
  for (auto day = first; day <= last; day += step(day)) days.push_back(day);
  ItemWriter out;
  for (const auto day : days) out.Date(stampOf(day));
  ItemReader in(out.Contents());
  for (const auto day : days) {
    // Stops at the first mismatch, since the items are read in sequence and one misread could put
    // all later ones out of step.
    ASSERT_TRUE(IsStorableDate(stampOf(day))) << FormatIso(stampOf(day));
    ASSERT_EQ(in.ReadDate(), stampOf(day)) << FormatIso(stampOf(day));
  }
  // The last century is walked day by day, so the loop lands on the final day instead of jumping
  // past it.
  EXPECT_EQ(days.back(), last);
  // The days on either side of the range are what the reader refuses.
  EXPECT_FALSE(IsStorableDate(MakeDateTime(kLastStorableYear + 1, 1, 1)));
  // One second before the first storable day is already outside the range.
  EXPECT_FALSE(IsStorableDate(MakeDateTime(kFirstStorableYear, 1, 1) - 1.0 / kSecondsPerDay));
  EXPECT_TRUE(IsStorableDate(MakeDateTime(kLastStorableYear, 12, 31, 23, 59, 59)));
}

// A double quote would end the text early, so it is written as a single one and does not come back
// on reading. Line breaks and other bytes inside a text go out unchanged. No comma stands before a
// line end or at the start of the next line.
TEST(ItemWriter, SeparatesItemsByCommasAndEndsLinesWithCrLf) {
  ItemWriter out;
  out.Text("say \"hi\"\r\n\x80").Integer(-12).Bool(true).Bool(false).EndLine();
  out.Text("").EndLine();
  EXPECT_EQ(out.Contents(), "\"say 'hi'\r\n\x80\",-12,#TRUE#,#FALSE#\r\n\"\"\r\n");
}

}  // namespace
}  // namespace tessarin
